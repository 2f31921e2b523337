/*
 * Supplies the system's stock icons. Only IDI_APPLICATION exists; it is drawn in code as a 32x32
 * window picture with an AND mask, built on the first request, and the same handle is returned to
 * every later call.
 */
#include <mutex>
#include <vector>

#include "platform/win32/gdi/ResourceImages.h"
#include "platform/win32/gdi/windraw.h"
#include "platform/win32/kernel/KernelObjects.h"

namespace tw::gdi {

namespace {

constexpr int kStockIconSize = 32;

// The application icon: a small window with a blue title bar.
HICON MakeApplicationIcon()
{
    const int n = kStockIconSize;
    std::vector<uint32_t> pixels(static_cast<size_t>(n * n), 0);
    // The AND mask uses 1 bit per pixel, so a 32-pixel row takes 4 bytes. It starts all ones
    // (transparent), and put clears a pixel's bit as it colours it, so only drawn pixels are
    // opaque.
    std::vector<BYTE> mask(static_cast<size_t>(n * 4), 0xFF);
    auto put = [&](int x, int y, uint32_t rgb) {
        pixels[static_cast<size_t>(y * n + x)] = rgb;
        mask[static_cast<size_t>(y * 4 + x / 8)] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
    };
    const int left = 2, top = 4, right = 29, bottom = 27;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const bool edge = x == left || x == right || y == top || y == bottom;
            uint32_t rgb = 0xFFFFFF;
            if (edge)
                rgb = 0x404040;
            else if (y <= top + 5)
                rgb = x >= right - 5 && x <= right - 2 && y >= top + 2 && y <= top + 3 ? 0xFFFFFF : 0x0A246A;
            put(x, y, rgb);
        }
    }
    // A shadow down the right and along the bottom.
    for (int y = top + 2; y <= bottom + 2 && y < n; ++y)
        for (int x = right + 1; x <= right + 2 && x < n; ++x)
            put(x, y, 0x808080);
    for (int x = left + 2; x <= right + 2 && x < n; ++x)
        for (int y = bottom + 1; y <= bottom + 2 && y < n; ++y)
            put(x, y, 0x808080);

    HBITMAP color = CreateBitmap(n, n, 1, 32, pixels.data());
    if (!color)
        return nullptr;
    HBITMAP monochrome = CreateBitmap(n, n, 1, 1, mask.data());
    ICONINFO icon{TRUE, 0, 0, monochrome, color};
    HICON made = CreateIconIndirect(&icon);
    // Both bitmaps are deleted once CreateIconIndirect returns, whether or not it made the icon.
    DeleteObject(monochrome);
    DeleteObject(color);
    return made;
}

}  // namespace

HICON StockIcon(LPCSTR id)
{
    if (id != IDI_APPLICATION) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    static std::once_flag once;
    static HICON application = nullptr;
    // call_once ensures concurrent first callers build the icon only once.
    std::call_once(once, [] { application = MakeApplicationIcon(); });
    return application;
}

}  // namespace tw::gdi
