// Bitmaps from and to BMP files, LoadImage and CopyImage.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/win32/gdi/DibFormat.h"
#include "platform/win32/gdi/GdiObjects.h"
#include "platform/win32/gdi/ResourceImages.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/resource/ResourceLoader.h"
#include "platform/win32/gdi/windraw.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/SpecialFiles.h"

using tw::gdi::BitmapObject;
using tw::gdi::DibFormat;

namespace {

// The largest bitmap file read: a pipe, a device or a huge file in its place
// would hold the caller up or take all its memory.
constexpr uint64_t kImageFileBound = uint64_t(256) << 20;

// Reads the whole file, up to kImageFileBound bytes, into bytes. A missing file sets
// ERROR_FILE_NOT_FOUND; a refused read, or any outcome not listed, sets ERROR_OPEN_FAILED. On
// failure bytes is left untouched.
bool ImageReadFile(const char* path, std::vector<uint8_t>& bytes)
{
    std::string read, why;
    switch (tw::ReadFileWithin(path, kImageFileBound, read, why)) {
    case tw::FileReadOutcome::Read:
        bytes.assign(read.begin(), read.end());
        return true;
    case tw::FileReadOutcome::Missing:
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    case tw::FileReadOutcome::Refused:
        break;
    }
    SetLastError(ERROR_OPEN_FAILED);
    return false;
}

// The grey shades of old 3-D images, swapped for the current system colours.
uint32_t ImageMap3D(uint32_t rgb)
{
    auto toPixel = [](COLORREF c) { return tw::gdi::ColorToPixel(c); };
    // Only the low 24 bits are compared, so a value with its top byte set still matches; the
    // default case returns the value unchanged, top byte included.
    switch (rgb & 0xFFFFFF) {
    case 0x808080: return toPixel(GetSysColor(COLOR_3DSHADOW));
    case 0xC0C0C0: return toPixel(GetSysColor(COLOR_3DFACE));
    case 0xDFDFDF: return toPixel(GetSysColor(COLOR_3DLIGHT));
    default: return rgb;
    }
}

// Parses a BMP file held in memory into a new bitmap object, or returns null when any header or
// size check fails. The flags select DIB-section output, 3-D colour mapping and a transparent
// background.
std::shared_ptr<BitmapObject> ImageDecodeBmp(const std::vector<uint8_t>& bytes, UINT flags)
{
    // Both fixed headers must fit in the buffer before either is copied out.
    if (bytes.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER))
        return nullptr;
    BITMAPFILEHEADER file;
    std::memcpy(&file, bytes.data(), sizeof(file));
    // The type field must hold the BMP signature, and the pixel offset must land inside the
    // buffer.
    if (file.bfType != 0x4D42 || file.bfOffBits >= bytes.size())
        return nullptr;
    // The header follows the 14-byte file header, so it is read by copy, never in place.
    BITMAPINFOHEADER infoHeader;
    std::memcpy(&infoHeader, bytes.data() + sizeof(BITMAPFILEHEADER), sizeof(infoHeader));
    // biSize may be larger for newer header versions but never smaller, and the whole declared
    // header must lie in the buffer.
    if (infoHeader.biSize < sizeof(BITMAPINFOHEADER) || sizeof(BITMAPFILEHEADER) + infoHeader.biSize > bytes.size())
        return nullptr;
    // The pixels cannot start inside the headers.
    if (file.bfOffBits < sizeof(BITMAPFILEHEADER) + infoHeader.biSize)
        return nullptr;
    // The colour table is read from a copy, so a short file cannot be read past.
    std::vector<uint8_t> header(bytes.begin() + sizeof(BITMAPFILEHEADER), bytes.begin() + file.bfOffBits);
    // Zero padding up to a full 256-entry table means Parse and the colour mapping below always
    // read a complete table, even when the file's table is shorter or absent.
    header.resize(std::max<size_t>(header.size(), sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)), 0);
    auto* headerInfo = reinterpret_cast<BITMAPINFO*>(header.data());
    // biSize is rewritten to the basic size so that Parse sees the layout it expects once the
    // table is moved up behind the header.
    headerInfo->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // For a 124-byte header with a 256-entry table, bfOffBits is 14 + 124 + 1024 = 1162. The copy
    // then holds 1148 bytes, and the 1024 table bytes move from offset 124 down to offset 40.
    if (infoHeader.biSize > sizeof(BITMAPINFOHEADER)) {
        // Newer headers: keep the common part, with the table after the full header.
        std::memmove(header.data() + sizeof(BITMAPINFOHEADER), header.data() + infoHeader.biSize,
                     header.size() - infoHeader.biSize);
    }
    DibFormat format;
    if (!format.Parse(headerInfo, DIB_RGB_COLORS))
        return nullptr;
    // Bytes of pixel data the format needs. BMP rows pad to four bytes, so at 24 bits, width 3 and
    // height 2, each 9-byte row is stored as 12 and 24 bytes must follow bfOffBits.
    const size_t needed = format.RowBytes() * size_t(format.Height());
    // bfOffBits was checked to be below bytes.size(), so this subtraction cannot wrap.
    if (bytes.size() - file.bfOffBits < needed)
        return nullptr;
    // Only colour tables are mapped: images of more than 8 bits keep their greys.
    if ((flags & LR_LOADMAP3DCOLORS) && format.BitCount() <= 8) {
        // The table sits right after the basic header in the copy, and thanks to the padding above
        // all 2, 16 or 256 entries exist.
        auto* quads = reinterpret_cast<RGBQUAD*>(header.data() + sizeof(BITMAPINFOHEADER));
        for (int i = 0; i < (1 << format.BitCount()); ++i) {
            const uint32_t mapped =
                ImageMap3D((uint32_t(quads[i].rgbRed) << 16) | (uint32_t(quads[i].rgbGreen) << 8) | quads[i].rgbBlue);
            // RGBQUAD stores blue first, so the low byte of the 0xRRGGBB result goes to rgbBlue.
            quads[i] = RGBQUAD{uint8_t(mapped), uint8_t(mapped >> 8), uint8_t(mapped >> 16), 0};
        }
        // Parse runs again so that the format's colours reflect the rewritten table before any
        // pixels are read.
        format.Parse(headerInfo, DIB_RGB_COLORS);
    }
    // A 1-bit file becomes a 1-bit bitmap only without LR_CREATEDIBSECTION; every other case is
    // built at 32 bits.
    const bool mono = format.BitCount() == 1 && !(flags & LR_CREATEDIBSECTION);
    auto bitmap = tw::gdi::MakeBitmap(format.Width(), format.Height(), mono ? 1 : 32);
    if (flags & LR_CREATEDIBSECTION) {
        // A DIB section keeps the file's depth, colour table and alpha.
        bitmap->isDibSection = true;
        bitmap->topDown = false;
        // Four bytes per pixel: width 10 and height 4 give 160 zeroed bytes, which the surface
        // below fills.
        bitmap->dibBits.assign(size_t(format.Width()) * format.Height() * 4, 0);
        bitmap->pixels.clear();
        bitmap->dibBitsReported = format.BitCount();
        bitmap->colorTable = format.Colors();
        if (format.BitCount() <= 8) {
            // For images with a colour table, one table index per pixel is kept beside the
            // colours.
            bitmap->tableIndices.resize(size_t(format.Width()) * format.Height());
            for (int y = 0; y < format.Height(); ++y)
                format.ReadRowIndices(format.RowAt(bytes.data() + file.bfOffBits, y),
                                      &bitmap->tableIndices[size_t(y) * format.Width()]);
        }
    }
    const tw::gdi::Surface surface = bitmap->GetSurface();
    std::vector<uint32_t> row(format.Width());
    const uint8_t* bits = bytes.data() + file.bfOffBits;
    for (int y = 0; y < format.Height(); ++y) {
        // Only a 32-bit DIB section keeps the file's alpha; every other image is read without it.
        if (bitmap->isDibSection && format.BitCount() == 32)
            format.ReadRowWithAlpha(format.RowAt(bits, y), row.data());
        else
            format.ReadRow(format.RowAt(bits, y), row.data());
        for (int x = 0; x < format.Width(); ++x) {
            uint32_t p = row[x];
            // For a mono bitmap, each colour is reduced to its nearest mono pixel.
            surface.At(x, y) = mono ? tw::gdi::NearestMonoPixel(p) : p;
        }
    }
    if (flags & LR_LOADTRANSPARENT) {
        // The colour of the first pixel becomes the window colour.
        const uint32_t key = surface.At(0, 0) & 0xFFFFFF;
        const uint32_t window = tw::gdi::ColorToPixel(GetSysColor(COLOR_WINDOW));
        for (int y = 0; y < format.Height(); ++y)
            for (int x = 0; x < format.Width(); ++x)
                if ((surface.At(x, y) & 0xFFFFFF) == key)
                    surface.At(x, y) = window;
    }
    return bitmap;
}

// Nearest-neighbour resize: destination (x, y) takes source (x * source.width / width, y *
// source.height / height), so halving a 4-pixel row keeps source columns 0 and 2. The result is a
// fresh bitmap at the source depth, filled through its pixels vector.
std::shared_ptr<BitmapObject> ImageScaled(const BitmapObject& source, int width, int height)
{
    auto scaled = tw::gdi::MakeBitmap(width, height, source.bitsPixel);
    // The const_cast only serves the GetSurface call; the source is only read.
    auto& from = const_cast<BitmapObject&>(source);
    const tw::gdi::Surface s = from.GetSurface();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            scaled->pixels[size_t(y) * width + x] = s.At(x * source.width / width, y * source.height / height);
    return scaled;
}

// A copy of the icon or cursor at cx x cy (a zero keeps that side), its
// mask and image stretched alike and its hot spot moved with them.
HICON ImageIconScaled(HICON h, int cx, int cy)
{
    auto icon = tw::gdi::FindObjectAs<tw::gdi::IconObject>(h, tw::gdi::kObjIcon);
    // A negative size fails, while a zero size keeps that side.
    if (!icon || cx < 0 || cy < 0)
        return nullptr;
    const int width = icon->mask->width;
    // Without a colour bitmap, the mask bitmap holds the mask above the image, so the icon is half
    // its height: a 32x64 mask gives a 32x32 icon.
    const int height = icon->color ? icon->mask->height : icon->mask->height / 2;
    if (width <= 0 || height <= 0)
        return nullptr;
    const int newWidth = cx ? cx : width;
    const int newHeight = cy ? cy : height;
    // The copy starts from every field of the original; only the mask, the colour bitmap and the
    // hot spot are replaced below.
    auto copy = std::make_shared<tw::gdi::IconObject>(*icon);
    // A monochrome icon keeps its image under its mask in the one bitmap.
    copy->mask = ImageScaled(*icon->mask, newWidth, icon->color ? newHeight : 2 * newHeight);
    if (icon->color)
        copy->color = ImageScaled(*icon->color, newWidth, newHeight);
    // The hot spot scales in proportion: hotX 16 on a 32-wide icon stretched to 48 becomes 24.
    copy->hotX = DWORD(icon->hotX * newWidth / width);
    copy->hotY = DWORD(icon->hotY * newHeight / height);
    // The copy is registered as a new handle, and the original handle is left as it was.
    return HICON(tw::gdi::AddObject(copy));
}

}  // namespace

namespace {

// LR_SHARED images: one handle per module, name, type and size for the whole run.
struct ImageSharedKey {
    HINSTANCE module;
    std::string name;  // "#id" for an integer resource
    UINT type;
    // cx and cy are keyed as passed, so a zero and the explicit system size make different
    // entries.
    int cx, cy;
    bool operator<(const ImageSharedKey& o) const
    {
        return std::tie(module, name, type, cx, cy) < std::tie(o.module, o.name, o.type, o.cx, o.cy);
    }
};

// One process-wide map, touched only under the GDI lock in LoadImage; nothing here ever removes an
// entry.
std::map<ImageSharedKey, HANDLE>& ImageSharedCache()
{
    static std::map<ImageSharedKey, HANDLE> cache;
    return cache;
}

std::string ImageResourceKey(LPCSTR name)
{
    // Integer ids are keyed by number and string names by their text: MAKEINTRESOURCE(101) keys as
    // "#101".
    return IS_INTRESOURCE(name) ? "#" + std::to_string(LOWORD(name)) : std::string(name);
}

HANDLE ImageFromBmpBytes(const std::vector<uint8_t>& bytes, int cx, int cy, UINT fuLoad)
{
    auto bitmap = ImageDecodeBmp(bytes, fuLoad);
    if (!bitmap)
        return nullptr;
    // Scaling happens only when a positive size differs from the bitmap's; a zero or matching size
    // keeps the decoded bitmap.
    if ((cx > 0 && cx != bitmap->width) || (cy > 0 && cy != bitmap->height))
        bitmap = ImageScaled(*bitmap, cx > 0 ? cx : bitmap->width, cy > 0 ? cy : bitmap->height);
    return tw::gdi::AddObject(bitmap);
}

// Bitmap resources decode like BMP files, icons and cursors go to ResourceIcon, and any other type
// fails.
HANDLE ImageFromResource(HINSTANCE module, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad)
{
    if (type == IMAGE_BITMAP) {
        const std::vector<uint8_t> bytes = tw::gdi::ResourceBitmapFile(module, name);
        // An empty byte vector means no bitmap resource was found.
        return bytes.empty() ? nullptr : ImageFromBmpBytes(bytes, cx, cy, fuLoad);
    }
    if (type != IMAGE_ICON && type != IMAGE_CURSOR)
        return nullptr;
    if (fuLoad & LR_DEFAULTSIZE) {
        const bool icon = type == IMAGE_ICON;
        // LR_DEFAULTSIZE fills only the zero sides from system metrics; a nonzero side is kept.
        cx = cx ? cx : GetSystemMetrics(icon ? SM_CXICON : SM_CXCURSOR);
        cy = cy ? cy : GetSystemMetrics(icon ? SM_CYICON : SM_CYCURSOR);
    }
    return tw::gdi::ResourceIcon(module, name, type == IMAGE_CURSOR, cx, cy);
}

}  // namespace

HANDLE LoadImage(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad)
{
    // A null name fails before the lock is taken.
    if (!name)
        return nullptr;
    std::lock_guard lock(tw::gdi::GdiLock());
    // File loads are checked first, so they never enter the shared cache, even with LR_SHARED set.
    if (fuLoad & LR_LOADFROMFILE) {
        // Only BMP files are read from disk; icon and cursor files are not.
        if (IS_INTRESOURCE(name) || type != IMAGE_BITMAP)
            return nullptr;
        std::vector<uint8_t> bytes;
        // ImageReadFile has already set the last error when it fails.
        if (!ImageReadFile(tw::MapPath(name).c_str(), bytes))
            return nullptr;
        return ImageFromBmpBytes(bytes, cx, cy, fuLoad);
    }
    if (!(fuLoad & LR_SHARED))
        return ImageFromResource(hInst, name, type, cx, cy, fuLoad);
    // A null module is keyed as the program instance, so null and that handle share entries.
    // fuLoad is not part of the key, so a later call with other flags gets the first handle.
    const ImageSharedKey key{hInst ? hInst : tw::ProgramInstance(), ImageResourceKey(name), type, cx, cy};
    auto& cache = ImageSharedCache();
    if (auto found = cache.find(key); found != cache.end())
        return found->second;
    HANDLE image = ImageFromResource(hInst, name, type, cx, cy, fuLoad);
    // Failures are not cached, so a later call tries the load again.
    if (image)
        cache.emplace(key, image);
    return image;
}

HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR lpBitmapName)
{
    return static_cast<HBITMAP>(LoadImage(hInstance, lpBitmapName, IMAGE_BITMAP, 0, 0, 0));
}

HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName)
{
    // Without a module, the name picks a stock icon rather than a resource.
    if (!hInstance)
        return tw::gdi::StockIcon(lpIconName);
    // Loaded shared at the default icon size, so repeated calls return the same handle.
    return static_cast<HICON>(LoadImage(hInstance, lpIconName, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HANDLE CopyImage(HANDLE h, UINT type, int cx, int cy, UINT flags)
{
    std::lock_guard lock(tw::gdi::GdiLock());
    if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
        // Any nonzero side scales through ImageIconScaled, which keeps a zero side; both sides
        // zero gives an exact CopyIcon.
        HICON copy = (cx || cy) ? ImageIconScaled(static_cast<HICON>(h), cx, cy) : CopyIcon(static_cast<HICON>(h));
        // The original is destroyed only when the copy succeeded.
        if (copy && (flags & LR_COPYDELETEORG))
            DestroyIcon(static_cast<HICON>(h));
        return copy;
    }
    if (type != IMAGE_BITMAP)
        return nullptr;
    auto bitmap = tw::gdi::FindObjectAs<BitmapObject>(h, OBJ_BITMAP);
    if (!bitmap)
        return nullptr;
    std::shared_ptr<BitmapObject> copy;
    if ((cx > 0 && cx != bitmap->width) || (cy > 0 && cy != bitmap->height))
        copy = ImageScaled(*bitmap, cx > 0 ? cx : bitmap->width, cy > 0 ? cy : bitmap->height);
    else
        copy = tw::gdi::CopyBitmap(*bitmap);
    if (flags & LR_MONOCHROME) {
        // LR_MONOCHROME drops the copy to 1 bit after any scaling, mapping each pixel's low 24
        // bits to its nearest mono value.
        copy->bitsPixel = 1;
        for (uint32_t& p : copy->pixels)
            p = tw::gdi::NearestMonoPixel(p & 0xFFFFFF);
    }
    // Bitmaps that are already DIB sections, and mono bitmaps, are not converted.
    if (flags & LR_CREATEDIBSECTION && !copy->isDibSection && !copy->IsMono()) {
        copy->isDibSection = true;
        copy->topDown = false;
        copy->dibBits.assign(copy->pixels.size() * 4, 0);
        auto* words = reinterpret_cast<uint32_t*>(copy->dibBits.data());
        // pixels runs top-down and the DIB runs bottom-up, so row y goes to row height-1-y: with 3
        // rows, row 0 lands last.
        for (int y = 0; y < copy->height; ++y)
            std::memcpy(words + size_t(copy->height - 1 - y) * copy->width, &copy->pixels[size_t(y) * copy->width],
                        size_t(copy->width) * 4);
        copy->pixels.clear();
    }
    HANDLE result = tw::gdi::AddObject(copy);
    // Reached only once the copy is registered, so a failed copy never deletes the original.
    if (flags & LR_COPYDELETEORG)
        DeleteObject(h);
    return result;
}

namespace tw::gdi {

// Writes the bitmap as an uncompressed bottom-up BMP: 1 bit with a black-and-white table for mono
// bitmaps, 24 bits otherwise.
bool SaveBitmapFile(HBITMAP handle, const char* path)
{
    std::lock_guard lock(GdiLock());
    auto bitmap = FindObjectAs<BitmapObject>(handle, OBJ_BITMAP);
    if (!bitmap || !path)
        return false;
    const int bitCount = bitmap->IsMono() ? 1 : 24;
    // Rows pad to four bytes. Width 10 needs 30 bytes at 24 bits, stored as 32, and 2 bytes at 1
    // bit, stored as 4.
    const size_t rowBytes = DibFormat::RowBytesFor(bitmap->width, bitCount);
    const size_t tableBytes = bitCount == 1 ? 2 * sizeof(RGBQUAD) : 0;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    // Pixels start right after both headers and the table: 14 + 40 + 8 = 62 for mono, and 54 at 24
    // bits.
    file.bfOffBits = DWORD(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + tableBytes);
    file.bfSize = DWORD(file.bfOffBits + rowBytes * bitmap->height);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = bitmap->width;
    info.biHeight = bitmap->height;
    info.biPlanes = 1;
    info.biBitCount = WORD(bitCount);
    info.biCompression = BI_RGB;
    info.biSizeImage = DWORD(rowBytes * bitmap->height);
    info.biXPelsPerMeter = info.biYPelsPerMeter = 3780;  // 96 DPI
    std::vector<uint8_t> out(file.bfSize);
    std::memcpy(out.data(), &file, sizeof(file));
    std::memcpy(out.data() + sizeof(file), &info, sizeof(info));
    if (tableBytes) {
        // Index 0 is black and index 1 is white.
        const RGBQUAD table[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        std::memcpy(out.data() + sizeof(file) + sizeof(info), table, sizeof(table));
    }
    const Surface surface = bitmap->GetSurface();
    for (int y = 0; y < bitmap->height; ++y) {
        // File row 0 holds the bitmap's bottom row, matching the positive biHeight.
        const uint32_t* row = surface.Row(bitmap->height - 1 - y);
        DibFormat::WriteRow(row, bitmap->width, bitCount, out.data() + file.bfOffBits + size_t(y) * rowBytes);
    }
    // Written beside the target and renamed over it, so a failure leaves the old file whole.
    return tw::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(out.data()), out.size())) != FALSE;
}

}  // namespace tw::gdi
