/*
 * Loads toolbar button images, either from bitmap resources or from a bitmap file, into one
 * horizontal strip with one cell per image. It adds, replaces, recolours and draws those cells,
 * and saves the strip back to its file. Each instance keeps three bitmaps: the strip that is
 * drawn, an unmapped original that retinting and saving start from, and an optional faded copy for
 * inactive images. All instances share two memory DCs and an optional AlphaBlend entry point,
 * which SetUpShared creates on first use and CleanUpShared frees. A paint must run
 * PrepareDrawImage, then any number of Draw calls, then EndDrawImage, because Draw uses the glyph
 * DC and buffers that PrepareDrawImage selected.
 */
#include "ui/commandbars/KtvPToolBarImages.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/mfc/CException.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWinThread.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/gdi/windraw.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/GlobalMemory.h"
#include "platform/win32/kernel/Modules.h"
#include "platform/win32/user/winuser.h"
#include "resources/resource.h"
#include "ui/frames/KtvPDrawManager.h"
#include "ui/frames/KtvPGlobalData.h"

// The file header is copied into the output straight from memory, so its in-memory size must match
// the size the file format expects.
static_assert(sizeof(BITMAPFILEHEADER) == 14, "the file header is written as it is laid out");

// Both DCs are shared by every instance: PrepareDrawImage selects the strip into the glyph DC and
// a mask bitmap into the mono DC, and EndDrawImage restores them.
HDC CKtvPToolBarImages::m_hDCGlyphs = nullptr;
HDC CKtvPToolBarImages::m_hDCMono = nullptr;
// These stay null when the platform checks in SetUpShared fail or the library has no such export;
// alpha images then draw as plain copies.
HINSTANCE CKtvPToolBarImages::m_hinstMsimg32 = nullptr;
CKtvPToolBarImages::AlphaBlendFn CKtvPToolBarImages::m_pfnAlphaBlend = nullptr;
// Cleared again by CleanUpShared, so a later SetUpShared builds the shared objects anew.
BOOL CKtvPToolBarImages::m_bSharedSetUpDone = FALSE;
// When this is null, disabled images always get the embossed highlight; when it is set, its return
// value decides.
BOOL (*CKtvPToolBarImages::m_pfnEmbossDisabled)() = nullptr;

namespace ktvtbi {

// RGB always leaves the high byte zero, so this all-ones value can never equal a real colour and
// serves as "no colour".
constexpr COLORREF kNone = (COLORREF)-1;
constexpr DWORD kRopBrushWhereMaskIsClear = 0xB8074A;

// Links a stock colour found in images to the system colour index that replaces it;
// MapFromSysColor tries the rows in order, so when two system colours are equal the earlier row
// wins.
struct StandardColor {
    COLORREF standard;
    int sysColor;
};
const StandardColor kStandardColors[] = {
    {RGB(0x00, 0x00, 0x00), COLOR_BTNTEXT},
    {RGB(0x80, 0x80, 0x80), COLOR_BTNSHADOW},
    {RGB(0xC0, 0xC0, 0xC0), COLOR_BTNFACE},
    {RGB(0xFF, 0xFF, 0xFF), COLOR_BTNHIGHLIGHT},
};

// The greys a shallow image's colour table follows on load.
COLORREF Map3DColor(COLORREF clr)
{
    // Colours outside these three greys are returned unchanged.
    switch (clr) {
    case RGB(0x80, 0x80, 0x80): return GetSysColor(COLOR_3DSHADOW);
    case RGB(0xC0, 0xC0, 0xC0): return GetSysColor(COLOR_3DFACE);
    case RGB(0xDF, 0xDF, 0xDF): return GetSysColor(COLOR_3DLIGHT);
    default: return clr;
    }
}

// Converts between COLORREF order and colour-table (RGBQUAD) order; applying it twice gives back
// the input.
COLORREF SwapRedBlue(COLORREF clr)
{
    return RGB(GetBValue(clr), GetGValue(clr), GetRValue(clr));
}

// On a null handle or a failed query, width and height are zero, so callers only need to test
// bmWidth <= 0.
BITMAP BitmapInfoOf(HBITMAP hbmp)
{
    BITMAP bm{};
    if (hbmp == nullptr || GetObject(hbmp, sizeof(bm), &bm) == 0)
        bm.bmWidth = bm.bmHeight = 0;
    return bm;
}

// A memory DC with one bitmap selected for the lifetime of the object.
class SelectedBitmap {
public:
    // The DC can exist while selection failed, so callers check Ok rather than Dc.
    SelectedBitmap(HDC compatibleWith, HBITMAP bitmap) : dc_(CreateCompatibleDC(compatibleWith))
    {
        if (dc_ != nullptr && bitmap != nullptr)
            old_ = SelectObject(dc_, bitmap);
    }
    // The previous object is selected back before the DC is deleted, which leaves the bitmap free
    // to be selected elsewhere or deleted.
    ~SelectedBitmap()
    {
        if (old_ != nullptr)
            SelectObject(dc_, old_);
        if (dc_ != nullptr)
            DeleteDC(dc_);
    }
    SelectedBitmap(const SelectedBitmap&) = delete;
    SelectedBitmap& operator=(const SelectedBitmap&) = delete;
    bool Ok() const { return old_ != nullptr; }
    HDC Dc() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

// Pre-multiplies the colour channels of a 32-bit DIB section by its alpha.
void PremultiplyAlpha(HBITMAP hbmp, const BITMAP& bm)
{
    // Only DIB sections report a full DIBSECTION with a bits pointer; other bitmaps are left
    // untouched.
    DIBSECTION ds{};
    if (GetObject(hbmp, sizeof(ds), &ds) != int(sizeof(ds)) || ds.dsBm.bmBits == nullptr)
        return;
    auto* bytes = static_cast<BYTE*>(ds.dsBm.bmBits);
    // Assumes four bytes per pixel with no row padding, which holds for a 32-bit DIB.
    const long count = long(bm.bmWidth) * bm.bmHeight;
    for (long i = 0; i < count; i++) {
        BYTE* pixel = bytes + i * 4;
        const int alpha = pixel[3];
        for (int c = 0; c < 3; c++)
            pixel[c] = BYTE(pixel[c] * alpha / 255);
    }
}

}  // namespace ktvtbi

// --- lifetime ------------------------------------------------------------------------------------

CKtvPToolBarImages::CKtvPToolBarImages()
{
    // With no strip yet, OnSysColorChange below only refreshes this value.
    m_clrShadow = globalData.clrBtnShadow;
    m_mapResFirstImage.InitHashTable(17);
    // The shared DCs and the blend entry wait for the first use: the toolbar's
    // class-wide strips are built before main, when no display exists yet.
    OnSysColorChange();
}

void CKtvPToolBarImages::SetUpShared()
{
    // Repeated calls do nothing until CleanUpShared clears the flag.
    if (m_bSharedSetUpDone)
        return;
    m_hDCGlyphs = CreateCompatibleDC(nullptr);
    m_hDCMono = CreateCompatibleDC(nullptr);
    // Either both DCs exist or neither does; on failure a CException is thrown, which
    // CopyImageToClipboard catches.
    if (m_hDCGlyphs == nullptr || m_hDCMono == nullptr) {
        if (m_hDCGlyphs != nullptr)
            DeleteDC(m_hDCGlyphs);
        if (m_hDCMono != nullptr)
            DeleteDC(m_hDCMono);
        m_hDCGlyphs = m_hDCMono = nullptr;
        AfxThrowResourceException();
    }
    // AlphaBlend is looked up only on platforms that pass both checks; elsewhere alpha images fall
    // back to plain blits.
    if (!globalData.bIsWin9x && !globalData.bIsOldNT) {
        m_hinstMsimg32 = LoadLibrary("msimg32.dll");
        if (m_hinstMsimg32 != nullptr)
            m_pfnAlphaBlend = reinterpret_cast<AlphaBlendFn>(
                reinterpret_cast<void (*)()>(GetProcAddress(m_hinstMsimg32, "AlphaBlend")));
    }
    m_bSharedSetUpDone = TRUE;
    // The cleanup is registered only when setup finishes, so it runs once for each successful
    // setup.
    KtvAddCleanUpStep(CleanUpShared);
}

CKtvPToolBarImages::~CKtvPToolBarImages()
{
    // A shared instance borrows another instance's strip handle (see CopyTemp), so it must not
    // delete it.
    if (!m_bShared)
        DeleteStrips();
}

void CKtvPToolBarImages::CleanUpShared()
{
    if (m_hDCGlyphs != nullptr)
        DeleteDC(m_hDCGlyphs);
    if (m_hDCMono != nullptr)
        DeleteDC(m_hDCMono);
    if (m_hinstMsimg32 != nullptr)
        FreeLibrary(m_hinstMsimg32);
    m_hDCGlyphs = m_hDCMono = nullptr;
    m_hinstMsimg32 = nullptr;
    m_pfnAlphaBlend = nullptr;
    m_bSharedSetUpDone = FALSE;
}

void CKtvPToolBarImages::DeleteStrips()
{
    // Each handle is set to null after deletion, so a second call is harmless.
    for (HBITMAP* bitmap : {&m_hbmStrip, &m_hbmFaded, &m_hbmOriginal}) {
        if (*bitmap != nullptr)
            DeleteObject(*bitmap);
        *bitmap = nullptr;
    }
}

void CKtvPToolBarImages::Clear()
{
    // A shared instance owns nothing and keeps its borrowed state.
    if (m_bShared)
        return;
    DeleteStrips();
    m_lstResIds.RemoveAll();
    m_lstResInstances.RemoveAll();
    m_mapResFirstImage.RemoveAll();
    m_strFilePath.Empty();
    m_bFromFile = FALSE;
    m_nCount = 0;
    m_bModified = FALSE;
    // Images loaded later have no faded copy yet: the next paint must make one.
    m_clrLastFace = (COLORREF)-1;
}

void CKtvPToolBarImages::UpdateCount()
{
    if (m_hbmStrip == nullptr || m_sizeImage.cx <= 0) {
        m_nCount = 0;
        return;
    }
    // Example: a strip 160 pixels wide with 16-pixel cells holds 10 images; a partial cell at the
    // end is not counted.
    m_nCount = ktvtbi::BitmapInfoOf(m_hbmStrip).bmWidth / m_sizeImage.cx;
}

COLORREF CKtvPToolBarImages::GetEffectiveTransparentColor() const
{
    // The AlphaBlend pointer is only filled in by SetUpShared, so it has to run before the test.
    SetUpShared();
    // Per-pixel alpha replaces colour keying, so 32-bit images with AlphaBlend available have no
    // transparent colour.
    if (m_nBitsPerPixel == 32 && m_pfnAlphaBlend != nullptr)
        return ktvtbi::kNone;
    return m_clrTransparent;
}

int CKtvPToolBarImages::GetResourceOffset(UINT uiResID) const
{
    int first = -1;
    // Returns -1 for an id with no recorded first image.
    return m_mapResFirstImage.Lookup(uiResID, first) ? first : -1;
}

HBITMAP CKtvPToolBarImages::CopyBitmap(HBITMAP hbmp)
{
    // The copy is a separate DIB section, so the caller owns it and the source is unchanged.
    return hbmp == nullptr ? nullptr : static_cast<HBITMAP>(CopyImage(hbmp, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

// --- loading -------------------------------------------------------------------------------------

BOOL CKtvPToolBarImages::Load(UINT uiResID, HINSTANCE hinst, BOOL bAppend)
{
    // A shared instance only borrows its strip and cannot load into it.
    if (m_bShared)
        return FALSE;
    // A fresh load drops all earlier images and resource records.
    if (!bAppend) {
        DeleteStrips();
        m_lstResIds.RemoveAll();
        m_lstResInstances.RemoveAll();
        m_mapResFirstImage.RemoveAll();
    } else if (m_lstResIds.Find(uiResID) != nullptr) {
        return TRUE;
    }
    if (hinst == nullptr)
        hinst = AfxGetResourceHandle();
    // Only the low word of the id names the resource; this copy has its 3D greys mapped for
    // display.
    HBITMAP loaded = static_cast<HBITMAP>(
        LoadImage(hinst, MAKEINTRESOURCE(LOWORD(uiResID)), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS));
    if (loaded == nullptr)
        return FALSE;
    BITMAP bm{};
    if (GetObject(loaded, sizeof(bm), &bm) == 0) {
        DeleteObject(loaded);
        return FALSE;
    }
    // A second, unmapped copy becomes the original that retinting and saving start from; it may be
    // null, and the load still succeeds.
    HBITMAP original = static_cast<HBITMAP>(
        LoadImage(hinst, MAKEINTRESOURCE(LOWORD(uiResID)), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (bm.bmBitsPixel >= 32)
        ktvtbi::PremultiplyAlpha(loaded, bm);
    // The depth only grows, so one 32-bit resource makes the whole strip take the alpha path.
    m_nBitsPerPixel = std::max<int>(m_nBitsPerPixel, bm.bmBitsPixel);

    if (bAppend) {
        // Records the cell index where this resource's images begin, e.g. 10 when the strip
        // already held 10 images.
        m_mapResFirstImage[uiResID] = m_nCount;
        const BOOL wasModified = m_bModified;
        AppendImages(loaded, original);
        m_bModified = wasModified;  // resource images are not user changes
        m_lstResIds.AddTail(uiResID);
        m_lstResInstances.AddTail(hinst);
        // AppendImages copies the pixels into new strips, so the loaded bitmaps are freed here; in
        // the non-append branch the instance keeps them instead.
        DeleteObject(loaded);
        if (original != nullptr)
            DeleteObject(original);
    } else {
        m_hbmStrip = loaded;
        m_hbmOriginal = original;
    }
    // Mid-depth strips get the standard greys, black and white replaced by the current system
    // colours; shallow strips were already mapped by LR_LOADMAP3DCOLORS and 32-bit strips keep
    // their colours.
    if (m_nBitsPerPixel > 8 && m_nBitsPerPixel < 32)
        MapColors(FALSE);
    UpdateCount();
    CreateFadedImages();
    return TRUE;
}

BOOL CKtvPToolBarImages::LoadFromFile(LPCTSTR lpszPath)
{
    if (m_bShared || lpszPath == nullptr)
        return FALSE;
    DeleteStrips();
    m_nCount = 0;

    CString path = lpszPath;
    // A bare file name with no separator or drive is resolved against the executable's folder,
    // e.g. "tools.bmp" next to app.exe becomes "<exe folder>\tools.bmp".
    if (path.FindOneOf("\\/:") < 0) {
        char module[MAX_PATH] = {};
        GetModuleFileName(nullptr, module, MAX_PATH);
        std::string folder = module;
        const size_t slash = folder.find_last_of("\\/");
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
        path = CString(folder.c_str()) + lpszPath;
    }
    HBITMAP loaded = static_cast<HBITMAP>(LoadImage(AfxGetInstanceHandle(), path, IMAGE_BITMAP, 0, 0,
                                                    LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS | LR_LOADFROMFILE));
    if (loaded == nullptr)
        return FALSE;
    BITMAP bm{};
    if (GetObject(loaded, sizeof(bm), &bm) == 0) {
        DeleteObject(loaded);
        return FALSE;
    }
    m_hbmStrip = loaded;
    // As in Load, a second unmapped copy keeps the file's own colours for RetintFromOriginal and
    // Save.
    m_hbmOriginal = static_cast<HBITMAP>(
        LoadImage(AfxGetInstanceHandle(), path, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE));
    m_bFromFile = TRUE;
    m_strFilePath = path;
    const DWORD attributes = GetFileAttributes(path);
    // A read-only file makes Save refuse to write; attributes that cannot be read count as
    // writable.
    m_bFileReadOnly = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    m_nBitsPerPixel = bm.bmBitsPixel;
    // Per-pixel alpha is blended pre-multiplied, as resource images are; the
    // unmapped copy keeps the file's own values for saving.
    if (m_nBitsPerPixel >= 32)
        ktvtbi::PremultiplyAlpha(m_hbmStrip, bm);
    if (m_nBitsPerPixel > 8 && m_nBitsPerPixel < 32)
        MapColors(FALSE);
    UpdateCount();
    CreateFadedImages();
    return TRUE;
}

HBITMAP CKtvPToolBarImages::AppendBitmap(HBITMAP hbmStrip, HBITMAP hbmNew)
{
    // Neither input bitmap is changed; the caller owns the result.
    const BITMAP strip = ktvtbi::BitmapInfoOf(hbmStrip), added = ktvtbi::BitmapInfoOf(hbmNew);
    if (added.bmWidth <= 0)
        return nullptr;
    // The first image in an empty strip becomes an independent copy of the new bitmap.
    if (hbmStrip == nullptr)
        return CopyBitmap(hbmNew);
    ktvtbi::SelectedBitmap source(nullptr, hbmStrip);
    if (!source.Ok())
        return nullptr;
    // Created on the DC that holds the strip, so the new bitmap has the strip's format. Example:
    // 160x15 plus 16x15 gives 176x15; the new part is clipped to the strip's height.
    HBITMAP combined = CreateCompatibleBitmap(source.Dc(), strip.bmWidth + added.bmWidth, strip.bmHeight);
    if (combined == nullptr)
        return nullptr;
    ktvtbi::SelectedBitmap target(nullptr, combined);
    ktvtbi::SelectedBitmap extra(nullptr, hbmNew);
    if (!target.Ok() || !extra.Ok() ||
        !BitBlt(target.Dc(), 0, 0, strip.bmWidth, strip.bmHeight, source.Dc(), 0, 0, SRCCOPY) ||
        !BitBlt(target.Dc(), strip.bmWidth, 0, added.bmWidth, strip.bmHeight, extra.Dc(), 0, 0, SRCCOPY)) {
        DeleteObject(combined);
        return nullptr;
    }
    return combined;
}

int CKtvPToolBarImages::AddImage(HBITMAP hbmp)
{
    return AppendImages(hbmp, hbmp);
}

int CKtvPToolBarImages::AppendImages(HBITMAP hbmp, HBITMAP hbmpOriginal)
{
    // A shared instance or an empty bitmap yields -1.
    if (m_bShared || ktvtbi::BitmapInfoOf(hbmp).bmWidth <= 0)
        return -1;
    // AddImage passes the same bitmap as both, so edited images have identical display and
    // original pixels.
    if (hbmpOriginal == nullptr)
        hbmpOriginal = hbmp;
    HBITMAP strip = AppendBitmap(m_hbmStrip, hbmp);
    if (strip == nullptr)
        return -1;
    // The old bitmaps are freed only after both grown copies exist, so a failure leaves the strip
    // as it was.
    HBITMAP original = AppendBitmap(m_hbmOriginal, hbmpOriginal);
    if (original == nullptr) {
        DeleteObject(strip);
        return -1;
    }
    if (m_hbmStrip != nullptr)
        DeleteObject(m_hbmStrip);
    if (m_hbmOriginal != nullptr)
        DeleteObject(m_hbmOriginal);
    m_hbmStrip = strip;
    m_hbmOriginal = original;
    m_bModified = TRUE;
    UpdateCount();
    CreateFadedImages();
    // The index of the last cell: appending one 16-pixel image to a 160-pixel strip makes 11
    // images and returns 10.
    return m_nCount - 1;
}

int CKtvPToolBarImages::AddIcon(HICON hIcon)
{
    HDC screen = GetDC(nullptr);
    // A screen-compatible cell of the current image size; the icon is drawn into it over button
    // face.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, m_sizeImage.cx, m_sizeImage.cy);
    ReleaseDC(nullptr, screen);
    if (bitmap == nullptr)
        return -1;
    {
        ktvtbi::SelectedBitmap target(nullptr, bitmap);
        const RECT cell{0, 0, m_sizeImage.cx, m_sizeImage.cy};
        FillRect(target.Dc(), &cell, static_cast<HBRUSH>(globalData.brBtnFace.GetSafeHandle()));
        if (hIcon != nullptr)
            DrawState(target.Dc(), nullptr, nullptr, LPARAM(hIcon), 0, 0, 0, m_sizeImage.cx, m_sizeImage.cy, DST_ICON);
    }
    const int index = AddImage(bitmap);
    // AddImage copied the pixels, so this temporary bitmap can go.
    DeleteObject(bitmap);
    return index;
}

BOOL CKtvPToolBarImages::UpdateImage(int iImage, HBITMAP hbmp)
{
    // Only file-backed, non-shared strips can have a cell replaced.
    if (!m_bFromFile || m_bShared || m_hbmStrip == nullptr || hbmp == nullptr)
        return FALSE;
    if (iImage < 0 || iImage >= m_nCount)
        return FALSE;
    ktvtbi::SelectedBitmap source(nullptr, hbmp);
    if (!source.Ok())
        return FALSE;
    for (HBITMAP target : {m_hbmStrip, m_hbmOriginal}) {
        ktvtbi::SelectedBitmap dest(nullptr, target);
        if (dest.Ok())
            BitBlt(dest.Dc(), iImage * m_sizeImage.cx, 0, m_sizeImage.cx, m_sizeImage.cy, source.Dc(), 0, 0, SRCCOPY);
    }
    m_bModified = TRUE;
    // The faded copy is rebuilt so inactive drawing shows the new pixels.
    CreateFadedImages();
    return TRUE;
}

BOOL CKtvPToolBarImages::CopyTo(CKtvPToolBarImages& dest)
{
    if (dest.m_bShared)
        return FALSE;
    // Any previous bitmaps of the destination are freed before they are replaced.
    if (dest.m_hbmStrip != nullptr)
        dest.Clear();
    dest.m_sizeImage = m_sizeImage;
    dest.m_sizeDest = m_sizeDest;
    dest.m_bFromFile = m_bFromFile;
    dest.m_strFilePath = m_strFilePath;
    dest.m_bModified = m_bModified;
    dest.m_nCount = m_nCount;
    dest.m_clrTransparent = m_clrTransparent;
    dest.m_bFileReadOnly = m_bFileReadOnly;
    // Deep copies: each instance owns and later frees its own bitmaps.
    dest.m_hbmStrip = CopyBitmap(m_hbmStrip);
    dest.m_hbmOriginal = CopyBitmap(m_hbmOriginal);
    POSITION pos = m_lstResIds.GetHeadPosition();
    while (pos != nullptr) {
        const UINT id = m_lstResIds.GetNext(pos);
        dest.m_lstResIds.AddTail(id);
        int first = 0;
        if (m_mapResFirstImage.Lookup(id, first))
            dest.m_mapResFirstImage[id] = first;
    }
    return TRUE;
}

BOOL CKtvPToolBarImages::CopyTemp(CKtvPToolBarImages& dest)
{
    // The destination borrows this strip's handle without copying it; m_bShared stops it from
    // deleting, editing or saving that strip, and it must not outlive this instance's strip.
    dest.Clear();
    dest.m_bShared = TRUE;
    dest.m_sizeImage = m_sizeImage;
    dest.m_sizeDest = m_sizeDest;
    dest.m_hbmStrip = m_hbmStrip;
    dest.m_bFromFile = m_bFromFile;
    dest.m_nCount = m_nCount;
    dest.m_bFileReadOnly = TRUE;
    return TRUE;
}

// --- colours -------------------------------------------------------------------------------------

COLORREF CKtvPToolBarImages::MapToSysColor(COLORREF clr, BOOL bSwapChannels)
{
    // Only the four stock colours are replaced; with the swap flag the system colour is returned
    // in colour-table order.
    for (const ktvtbi::StandardColor& row : ktvtbi::kStandardColors) {
        if (clr != row.standard)
            continue;
        const COLORREF sys = globalData.GetColor(row.sysColor);
        return bSwapChannels ? ktvtbi::SwapRedBlue(sys) : sys;
    }
    return clr;
}

COLORREF CKtvPToolBarImages::MapFromSysColor(COLORREF clr, BOOL bSwapChannels)
{
    // Inverse of MapToSysColor, used when saving so that files hold stock colours whatever the
    // current scheme.
    for (const ktvtbi::StandardColor& row : ktvtbi::kStandardColors) {
        COLORREF sys = globalData.GetColor(row.sysColor);
        if (bSwapChannels)
            sys = ktvtbi::SwapRedBlue(sys);
        if (clr == sys)
            return bSwapChannels ? ktvtbi::SwapRedBlue(row.standard) : row.standard;
    }
    return clr;
}

// A strip in colour is read, mapped and written back whole rather than pixel
// by pixel (each pixel keeps its own colour, whatever the strip's depth); a
// pixel the mapping changes loses its alpha, as one set on its own does, and
// the others keep theirs. False when it cannot be: a monochrome strip is left
// to the pixel calls, which bring each colour to black or white.
template <class Map>
static bool MapColorsAtOnce(HBITMAP hbmp, const BITMAP& bm, Map&& map)
{
    // Monochrome, empty or unreadable strips return false so the caller falls back to pixel calls.
    if (bm.bmBitsPixel < 2 || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = bm.bmWidth;
    // A negative height asks for top-down rows, so index i is row i / width, column i % width.
    info.bmiHeader.biHeight = -bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> bits(size_t(bm.bmWidth) * size_t(bm.bmHeight));
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr)
        return false;
    bool done = GetDIBits(dc, hbmp, 0, UINT(bm.bmHeight), bits.data(), &info, DIB_RGB_COLORS) == bm.bmHeight;
    bool changed = false;
    for (size_t i = 0; done && i < bits.size(); ++i) {
        const uint32_t v = bits[i];
        // A 32-bit BI_RGB pixel holds blue in its low byte, so the channels are rebuilt into
        // COLORREF order.
        const COLORREF pixel = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
        const COLORREF result = map(pixel);
        if (result == pixel)
            continue;
        bits[i] = (uint32_t(GetRValue(result)) << 16) | (uint32_t(GetGValue(result)) << 8) | GetBValue(result);
        changed = true;
    }
    // Nothing is written back when no pixel changed.
    if (done && changed)
        done = SetDIBits(dc, hbmp, 0, UINT(bm.bmHeight), bits.data(), &info, DIB_RGB_COLORS) == bm.bmHeight;
    DeleteDC(dc);
    return done;
}

BOOL CKtvPToolBarImages::MapColors(BOOL bSwapChannels, COLORREF clrFrom, COLORREF clrTo)
{
    if (m_hbmStrip == nullptr)
        return FALSE;
    // A from-colour without a to-colour is rejected.
    if (clrFrom != ktvtbi::kNone && clrTo == ktvtbi::kNone)
        return FALSE;
    const BITMAP bm = ktvtbi::BitmapInfoOf(m_hbmStrip);
    // The mapping works on a copy and swaps it in only on success, so a failure leaves the strip
    // unchanged.
    HBITMAP mapped = CopyBitmap(m_hbmStrip);
    if (mapped == nullptr)
        return FALSE;
    // Pixels read back as COLORREFs; the swap flag describes colour-table order,
    // so a pixel is mapped in that order and turned back before it is stored.
    auto toTableOrder = [bSwapChannels](COLORREF clr) { return bSwapChannels ? ktvtbi::SwapRedBlue(clr) : clr; };
    // With no from-colour, the stock colours map to system colours; otherwise only exact matches
    // of clrFrom, compared in table order, become clrTo.
    auto map = [&](COLORREF pixel) {
        if (clrFrom == ktvtbi::kNone)
            return toTableOrder(MapToSysColor(toTableOrder(pixel), bSwapChannels));
        return toTableOrder(pixel) == clrFrom ? toTableOrder(clrTo) : pixel;
    };
    if (!MapColorsAtOnce(mapped, bm, map)) {
        ktvtbi::SelectedBitmap pixels(nullptr, mapped);
        if (!pixels.Ok()) {
            DeleteObject(mapped);
            return FALSE;
        }
        for (int x = 0; x < bm.bmWidth; x++) {
            for (int y = 0; y < bm.bmHeight; y++) {
                const COLORREF pixel = GetPixel(pixels.Dc(), x, y);
                const COLORREF result = map(pixel);
                if (result != pixel)
                    SetPixel(pixels.Dc(), x, y, result);
            }
        }
    }
    // The old strip is freed only after the mapped copy is complete.
    DeleteObject(m_hbmStrip);
    m_hbmStrip = mapped;
    return TRUE;
}

BOOL CKtvPToolBarImages::CreateFadedImages()
{
    // Any old faded copy is always dropped, so it cannot show stale pixels.
    if (m_hbmFaded != nullptr) {
        DeleteObject(m_hbmFaded);
        m_hbmFaded = nullptr;
    }
    // On palette displays or Win9x no faded copy is made; this still counts as success, and
    // drawing then uses the normal strip.
    if (m_hbmStrip == nullptr || globalData.m_nBitsPerPixel <= 8 || globalData.bIsWin9x)
        return TRUE;
    const BITMAP bm = ktvtbi::BitmapInfoOf(m_hbmStrip);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = bm.bmWidth;
    info.bmiHeader.biHeight = bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = DWORD(bm.bmWidth * bm.bmHeight);
    void* bits = nullptr;
    HBITMAP faded = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (faded == nullptr)
        return FALSE;
    {
        // Copies the strip into a 32-bit DIB section and lightens it there, keeping the
        // transparent colour, or button face for alpha images, so keying still works on the faded
        // copy.
        ktvtbi::SelectedBitmap source(nullptr, m_hbmStrip);
        ktvtbi::SelectedBitmap target(nullptr, faded);
        if (!source.Ok() || !target.Ok() ||
            !BitBlt(target.Dc(), 0, 0, bm.bmWidth, bm.bmHeight, source.Dc(), 0, 0, SRCCOPY)) {
            DeleteObject(faded);
            return FALSE;
        }
        CDC dc;
        dc.Attach(target.Dc());
        CKtvPDrawManager dm(dc);
        const COLORREF keep = GetEffectiveTransparentColor();
        dm.HighlightRect(CRect(0, 0, bm.bmWidth, bm.bmHeight), 130, keep == ktvtbi::kNone ? globalData.clrBtnFace : keep);
        // The DC belongs to the SelectedBitmap, so it is detached before CDC's destructor could
        // delete it.
        dc.Detach();
    }
    m_hbmFaded = faded;
    return TRUE;
}

void CKtvPToolBarImages::RetintFromOriginal()
{
    const BITMAP bm = ktvtbi::BitmapInfoOf(m_hbmOriginal);
    if (bm.bmWidth <= 0)
        return;
    HBITMAP fresh = nullptr;
    // Deep strips are a plain copy of the original, premultiplied again when they carry alpha.
    if (m_nBitsPerPixel > 8) {
        fresh = CopyBitmap(m_hbmOriginal);
        if (fresh != nullptr && m_nBitsPerPixel >= 32)
            ktvtbi::PremultiplyAlpha(fresh, ktvtbi::BitmapInfoOf(fresh));
    } else {
        // Shallow images had their colour table mapped at load: the same
        // mapping, pixel by pixel, on a screen-depth copy.
        ktvtbi::SelectedBitmap source(nullptr, m_hbmOriginal);
        HDC screen = GetDC(nullptr);
        fresh = CreateCompatibleBitmap(screen, bm.bmWidth, bm.bmHeight);
        ReleaseDC(nullptr, screen);
        ktvtbi::SelectedBitmap target(nullptr, fresh);
        if (!source.Ok() || !target.Ok()) {
            if (fresh != nullptr)
                DeleteObject(fresh);
            return;
        }
        BitBlt(target.Dc(), 0, 0, bm.bmWidth, bm.bmHeight, source.Dc(), 0, 0, SRCCOPY);
        for (int x = 0; x < bm.bmWidth; x++)
            for (int y = 0; y < bm.bmHeight; y++) {
                const COLORREF pixel = GetPixel(target.Dc(), x, y);
                const COLORREF mapped = ktvtbi::Map3DColor(pixel);
                if (mapped != pixel)
                    SetPixel(target.Dc(), x, y, mapped);
            }
    }
    // Any failure above leaves the current strip in place.
    if (fresh == nullptr)
        return;
    if (m_hbmStrip != nullptr)
        DeleteObject(m_hbmStrip);
    m_hbmStrip = fresh;
}

void CKtvPToolBarImages::OnSysColorChange()
{
    if (m_bShared)
        return;
    if (m_hbmStrip != nullptr) {
        // From the pixels as loaded or added: neither the file nor the
        // resources are read again, so this run's edits stay.
        RetintFromOriginal();
        // Then the same steps as after a load: cell count, system-colour mapping for mid depths,
        // and a new faded copy.
        UpdateCount();
        if (m_nBitsPerPixel > 8 && m_nBitsPerPixel < 32)
            MapColors(FALSE);
        CreateFadedImages();
    }
    m_clrShadow = globalData.clrBtnShadow;
}

// --- drawing -------------------------------------------------------------------------------------

BOOL CKtvPToolBarImages::PrepareDrawImage(CKtvPDrawState& ds, CSize sizeDest, BOOL bFadeInactive)
{
    // May throw a resource exception if the shared DCs cannot be created.
    SetUpShared();
    if (m_hbmStrip == nullptr)
        return FALSE;
    m_bStretch = FALSE;
    // The faded strip is chosen only when it exists and the strip is 1 to 4 bits per pixel.
    m_bFadeActive = bFadeInactive && m_hbmFaded != nullptr && m_nBitsPerPixel >= 1 && m_nBitsPerPixel <= 4;

    ds.hbmGlyphsOld = SelectObject(m_hDCGlyphs, m_bFadeActive ? m_hbmFaded : m_hbmStrip);
    // The mask is two pixels larger than a cell, which leaves room for the one-pixel offset shadow
    // and emboss.
    ds.hbmMono = CreateBitmap(m_sizeImage.cx + 2, m_sizeImage.cy + 2, 1, 1, nullptr);
    ds.hbmMonoOld = ds.hbmMono != nullptr ? SelectObject(m_hDCMono, ds.hbmMono) : nullptr;
    // Any partial selection is undone and the state is reset, so EndDrawImage after a failed
    // prepare does nothing harmful.
    if (ds.hbmGlyphsOld == nullptr || ds.hbmMono == nullptr || ds.hbmMonoOld == nullptr) {
        if (ds.hbmGlyphsOld != nullptr)
            SelectObject(m_hDCGlyphs, ds.hbmGlyphsOld);
        if (ds.hbmMono != nullptr)
            DeleteObject(ds.hbmMono);
        ds = CKtvPDrawState{};
        m_bFadeActive = FALSE;
        return FALSE;
    }

    m_sizeDest = (sizeDest.cx > 0 && sizeDest.cy > 0) ? sizeDest : m_sizeImage;
    // An unstretched draw with no colour key goes straight to the caller's DC, so no buffer is
    // made.
    if (m_sizeDest == m_sizeImage && GetEffectiveTransparentColor() == ktvtbi::kNone)
        return TRUE;

    m_bStretch = m_sizeDest != m_sizeImage;
    m_dcMem.CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    // A screen-compatible cell buffer with the same two-pixel margin; Draw composes into it and
    // keys it onto the target.
    m_bmpMem.Attach(CreateCompatibleBitmap(screen, m_sizeImage.cx + 2, m_sizeImage.cy + 2));
    ReleaseDC(nullptr, screen);
    m_pOldMemBitmap = m_dcMem.SelectObject(&m_bmpMem);
    return TRUE;
}

void CKtvPToolBarImages::EndDrawImage(CKtvPDrawState& ds)
{
    if (ds.hbmMonoOld != nullptr)
        SelectObject(m_hDCMono, ds.hbmMonoOld);
    if (ds.hbmMono != nullptr)
        DeleteObject(ds.hbmMono);
    if (ds.hbmGlyphsOld != nullptr)
        SelectObject(m_hDCGlyphs, ds.hbmGlyphsOld);
    // Resets the state and draw size so the next PrepareDrawImage starts fresh.
    ds = CKtvPDrawState{};
    m_sizeDest = CSize(0, 0);
    // The buffer exists only when PrepareDrawImage needed it.
    if (m_dcMem.GetSafeHdc() != nullptr) {
        m_dcMem.SelectObject(m_pOldMemBitmap);
        m_bmpMem.DeleteObject();
        m_dcMem.DeleteDC();
        m_pOldMemBitmap = nullptr;
    }
    m_bStretch = FALSE;
    m_bFadeActive = FALSE;
}

void CKtvPToolBarImages::CreateMask(int iImage, BOOL bHighlightToo, BOOL bOffsetAnd)
{
    SetUpShared();
    const int cx = m_sizeImage.cx, cy = m_sizeImage.cy;
    // Starts all white; the colour-to-mono blit below turns pixels that match the glyph DC's
    // background colour white and every other pixel black.
    PatBlt(m_hDCMono, 0, 0, cx + 2, cy + 2, WHITENESS);
    const COLORREF transparent = GetEffectiveTransparentColor();
    SetBkColor(m_hDCGlyphs, transparent == ktvtbi::kNone ? globalData.clrBtnFace : transparent);
    BitBlt(m_hDCMono, 0, 0, cx, cy, m_hDCGlyphs, iImage * cx, 0, SRCCOPY);
    // Highlight pixels are OR'd in as white, so they too count as background in the mask.
    if (bHighlightToo) {
        SetBkColor(m_hDCGlyphs, globalData.clrBtnHilite);
        BitBlt(m_hDCMono, 0, 0, cx, cy, m_hDCGlyphs, iImage * cx, 0, SRCPAINT);
    }
    // ANDing the mask with itself shifted by one pixel grows every black shape one pixel down and
    // right.
    if (bOffsetAnd)
        BitBlt(m_hDCMono, 1, 1, cx + 1, cy + 1, m_hDCMono, 0, 0, SRCAND);
}

BOOL CKtvPToolBarImages::Draw(CDC* pDC, int x, int y, int iImage, BOOL bDisabled, BOOL bShadow, BOOL bInactive)
{
    if (pDC == nullptr || iImage < 0 || iImage >= m_nCount)
        return FALSE;
    // Shadows are skipped on palette displays, and this still counts as success.
    if (bShadow && globalData.m_nBitsPerPixel <= 8)
        return TRUE;
    SetUpShared();

    HGDIOBJ glyphsBefore = nullptr;
    // PrepareDrawImage may have selected the faded strip; an active image swaps the normal strip
    // in for this call and restores the faded one at the end.
    if (m_bFadeActive && !bInactive)
        glyphsBefore = SelectObject(m_hDCGlyphs, m_hbmStrip);

    const int cx = m_sizeImage.cx, cy = m_sizeImage.cy;
    const COLORREF transparent = GetEffectiveTransparentColor();
    const bool throughMemory = m_bStretch || transparent != ktvtbi::kNone;
    HDC target = pDC->GetSafeHdc();
    int drawX = x, drawY = y;
    // Keyed or stretched drawing composes into the buffer cell at 0,0, filled with the key colour
    // so TransparentBlt can remove it afterwards.
    if (throughMemory && m_dcMem.GetSafeHdc() != nullptr) {
        target = m_dcMem.GetSafeHdc();
        drawX = drawY = 0;
        const RECT cell{0, 0, cx, cy};
        if (transparent != ktvtbi::kNone && transparent != globalData.clrBtnFace) {
            HBRUSH brush = CreateSolidBrush(transparent);
            FillRect(target, &cell, brush);
            DeleteObject(brush);
        } else {
            FillRect(target, &cell, static_cast<HBRUSH>(globalData.brBtnFace.GetSafeHandle()));
        }
    }

    bool grey = false;
    // Deep images show as disabled by greying or half-alpha blending instead of the embossed mask.
    if (bDisabled && m_nBitsPerPixel >= 24) {
        bDisabled = FALSE;
        grey = true;
    }
    // Alpha images never get the mask shadow.
    if (m_nBitsPerPixel == 32 && m_pfnAlphaBlend != nullptr)
        bShadow = FALSE;

    if (!bDisabled && !bShadow) {
        bool blended = false;
        if (m_nBitsPerPixel == 32 && m_pfnAlphaBlend != nullptr) {
            // A constant alpha of 127 draws a disabled alpha image at about half strength.
            BLENDFUNCTION blend{AC_SRC_OVER, 0, BYTE(grey ? 127 : 255), AC_SRC_ALPHA};
            blended = m_pfnAlphaBlend(target, drawX, drawY, cx, cy, m_hDCGlyphs, iImage * cx, 0, cx, cy, blend);
        }
        // If AlphaBlend is missing or fails, a plain copy is drawn, greyed when disabled.
        if (!blended) {
            BitBlt(target, drawX, drawY, cx, cy, m_hDCGlyphs, iImage * cx, 0, SRCCOPY);
            if (grey) {
                CDC dc;
                dc.Attach(target);
                CKtvPDrawManager dm(dc);
                // Only the image's own cell: a caller's pixels beside it stay.
                dm.GrayRect(CRect(drawX, drawY, drawX + cx, drawY + cy), -1, transparent);
                dc.Detach();
            }
        }
    } else {
        // Disabled and shadow images are drawn from the mono mask with brushes, not from the glyph
        // pixels.
        CreateMask(iImage, TRUE, FALSE);
        // The mask's ink must read as all-zero bits so the brush shows unmixed;
        // a grey text colour would AND the shadow into whatever lies beneath.
        SetTextColor(target, RGB(0, 0, 0));
        SetBkColor(target, RGB(255, 255, 255));
        const bool emboss = m_pfnEmbossDisabled == nullptr || m_pfnEmbossDisabled();
        if (bDisabled && emboss && globalData.hbrBtnHilite != nullptr) {
            HGDIOBJ old = SelectObject(target, globalData.hbrBtnHilite);
            // The highlight is drawn one pixel down and right, then the shadow on top at the
            // origin, which gives the embossed look.
            BitBlt(target, drawX + 1, drawY + 1, cx + 2, cy + 2, m_hDCMono, 0, 0, ktvtbi::kRopBrushWhereMaskIsClear);
            SelectObject(target, old);
        }
        if (globalData.hbrBtnShadow != nullptr) {
            HGDIOBJ old = SelectObject(target, globalData.hbrBtnShadow);
            BitBlt(target, drawX, drawY, cx + 2, cy + 2, m_hDCMono, 0, 0, ktvtbi::kRopBrushWhereMaskIsClear);
            SelectObject(target, old);
        }
    }

    if (throughMemory && m_dcMem.GetSafeHdc() != nullptr) {
        // Stretched draws come out at the destination size, e.g. a 16x15 cell drawn at 24x23.
        const COLORREF key = transparent == ktvtbi::kNone ? globalData.clrBtnFace : transparent;
        if (m_bStretch)
            TransparentBlt(pDC->GetSafeHdc(), x, y, cx, cy, &m_dcMem, 0, 0, key, m_sizeDest.cx, m_sizeDest.cy);
        else
            TransparentBlt(pDC->GetSafeHdc(), x, y, cx, cy, &m_dcMem, 0, 0, key, -1, -1);
    }
    if (glyphsBefore != nullptr)
        SelectObject(m_hDCGlyphs, glyphsBefore);
    return TRUE;
}

void CKtvPToolBarImages::TransparentBlt(HDC hdcDest, int x, int y, int cx, int cy, CDC* pSrc, int xSrc, int ySrc,
                                        COLORREF clrTransparent, int cxDest, int cyDest)
{
    if (pSrc == nullptr)
        return;
    // Stretching happens only with a positive destination size that differs from the source;
    // otherwise the copy is made one to one.
    const bool stretch = cxDest > 0 && cyDest > 0 && (cxDest != cx || cyDest != cy);
    const int outCx = (cxDest > 0 && cyDest > 0) ? cxDest : cx;
    const int outCy = (cxDest > 0 && cyDest > 0) ? cyDest : cy;

    HBITMAP image = CreateCompatibleBitmap(hdcDest, outCx, outCy);
    HBITMAP mask = CreateBitmap(outCx, outCy, 1, 1, nullptr);
    if (image == nullptr || mask == nullptr) {
        if (image != nullptr)
            DeleteObject(image);
        if (mask != nullptr)
            DeleteObject(mask);
        return;
    }
    {
        ktvtbi::SelectedBitmap imageDc(hdcDest, image);
        ktvtbi::SelectedBitmap maskDc(hdcDest, mask);
        if (stretch)
            StretchBlt(imageDc.Dc(), 0, 0, outCx, outCy, pSrc->GetSafeHdc(), xSrc, ySrc, cx, cy, SRCCOPY);
        else
            BitBlt(imageDc.Dc(), 0, 0, outCx, outCy, pSrc->GetSafeHdc(), xSrc, ySrc, SRCCOPY);
        SetBkColor(imageDc.Dc(), clrTransparent);
        // Colour-to-mono copy: pixels equal to the key become white in the mask, all others black.
        BitBlt(maskDc.Dc(), 0, 0, outCx, outCy, imageDc.Dc(), 0, 0, SRCCOPY);
        SetBkColor(imageDc.Dc(), RGB(0, 0, 0));
        SetTextColor(imageDc.Dc(), RGB(255, 255, 255));
        // Mono to colour turns mask white into black and mask black into white, so this AND blacks
        // out the key pixels in the image.
        BitBlt(imageDc.Dc(), 0, 0, outCx, outCy, maskDc.Dc(), 0, 0, SRCAND);
        const COLORREF oldBk = SetBkColor(hdcDest, RGB(255, 255, 255));
        const COLORREF oldText = SetTextColor(hdcDest, RGB(0, 0, 0));
        // Here mask white keeps the destination and mask black clears it; the OR then paints the
        // image only where it was cleared.
        BitBlt(hdcDest, x, y, outCx, outCy, maskDc.Dc(), 0, 0, SRCAND);
        BitBlt(hdcDest, x, y, outCx, outCy, imageDc.Dc(), 0, 0, SRCPAINT);
        // The caller's DC colours are restored.
        SetBkColor(hdcDest, oldBk);
        SetTextColor(hdcDest, oldText);
    }
    DeleteObject(image);
    DeleteObject(mask);
}

// --- saving --------------------------------------------------------------------------------------

BOOL CKtvPToolBarImages::Save(LPCTSTR lpszPath)
{
    // Only a writable, file-backed strip can be saved.
    if (!m_bFromFile || m_hbmStrip == nullptr || m_bFileReadOnly)
        return FALSE;
    const CString target = lpszPath != nullptr ? CString(lpszPath) : m_strFilePath;
    // An unmodified strip saved to its own path succeeds without writing.
    if (!m_bModified && target == m_strFilePath)
        return TRUE;
    // Images without an alpha channel are written without one: a 32-bit file
    // would read back as alpha images, all transparent.
    HANDLE dib = CopyBitmapToDIB(m_hbmOriginal != nullptr ? m_hbmOriginal : m_hbmStrip, BI_RGB,
                                 m_nBitsPerPixel >= 32 ? 32 : 24);
    if (dib == nullptr)
        return FALSE;
    const BOOL written = WriteBitmapFile(target, dib);
    GlobalFree(dib);
    if (!written)
        return FALSE;
    // The modified flag is cleared only after a successful write, so a failed save can be retried.
    m_bModified = FALSE;
    return TRUE;
}

HANDLE CKtvPToolBarImages::CopyBitmapToDIB(HBITMAP hbmp, DWORD dwCompression)
{
    // The default cap of 32 bits keeps the bitmap's own depth for everything up to 32 bits.
    return CopyBitmapToDIB(hbmp, dwCompression, 32);
}

HANDLE CKtvPToolBarImages::CopyBitmapToDIB(HBITMAP hbmp, DWORD dwCompression, int nMaxBitCount)
{
    // BI_BITFIELDS is refused, as is a null bitmap; the caller owns a non-null result and frees it
    // with GlobalFree.
    if (dwCompression == BI_BITFIELDS || hbmp == nullptr)
        return nullptr;
    BITMAP bm{};
    if (GetObject(hbmp, sizeof(bm), &bm) == 0)
        return nullptr;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = bm.bmWidth;
    header.biHeight = bm.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = WORD(std::min(bm.bmPlanes * bm.bmBitsPixel, nMaxBitCount));
    header.biCompression = dwCompression;
    // Depths up to 8 bits carry a full colour table, e.g. 256 entries or 1024 bytes at 8 bits;
    // deeper ones carry none.
    const DWORD tableEntries = header.biBitCount <= 8 ? (1u << header.biBitCount) : 0;
    const size_t tableBytes = tableEntries * sizeof(RGBQUAD);

    HGLOBAL block = GlobalAlloc(GMEM_FIXED, header.biSize + tableBytes);
    if (block == nullptr)
        return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    auto* info = static_cast<BITMAPINFO*>(GlobalLock(block));
    info->bmiHeader = header;
    // The first call has no bits buffer; it only fills in the header and colour table, which tells
    // how large the pixel block must be.
    GetDIBits(dc, hbmp, 0, UINT(bm.bmHeight), nullptr, info, DIB_RGB_COLORS);
    header = info->bmiHeader;
    if (header.biSizeImage == 0) {
        // Rows are padded to four bytes: width 20 at 24 bits gives (480+31)/32*4 = 60 bytes per
        // row, 960 bytes for 16 rows; compressed formats get half as much again.
        header.biSizeImage = DWORD((bm.bmWidth * header.biBitCount + 31) / 32 * 4 * bm.bmHeight);
        if (dwCompression != BI_RGB)
            header.biSizeImage = header.biSizeImage * 3 / 2;
    }
    GlobalUnlock(block);
    // The block is grown to hold the header, the table and the pixels.
    HGLOBAL grown = GlobalReAlloc(block, header.biSize + tableBytes + header.biSizeImage, GMEM_MOVEABLE);
    if (grown == nullptr) {
        GlobalFree(block);
        DeleteDC(dc);
        return nullptr;
    }
    block = grown;
    info = static_cast<BITMAPINFO*>(GlobalLock(block));
    info->bmiHeader = header;
    BYTE* bits = reinterpret_cast<BYTE*>(info) + header.biSize + tableBytes;
    const int lines = GetDIBits(dc, hbmp, 0, UINT(bm.bmHeight), bits, info, DIB_RGB_COLORS);
    DeleteDC(dc);
    // With no lines copied, the block is freed and null is returned.
    if (lines == 0) {
        GlobalUnlock(block);
        GlobalFree(block);
        return nullptr;
    }
    // Stored files hold the standard greys whatever the current system colours.
    auto* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(info) + header.biSize);
    for (DWORD i = 0; i < tableEntries; i++) {
        // The entry is built with red and blue swapped, matching the swap flag passed to
        // MapFromSysColor.
        COLORREF entry = RGB(table[i].rgbBlue, table[i].rgbGreen, table[i].rgbRed);  // RGBQUAD order
        entry = MapFromSysColor(entry, TRUE);
        table[i].rgbBlue = GetRValue(entry);
        table[i].rgbGreen = GetGValue(entry);
        table[i].rgbRed = GetBValue(entry);
    }
    GlobalUnlock(block);
    return block;
}

BOOL CKtvPToolBarImages::WriteBitmapFile(LPCTSTR lpszPath, HANDLE hDib)
{
    if (lpszPath == nullptr || hDib == nullptr)
        return FALSE;
    // The whole DIB block (header, table and pixels) follows the file header.
    const SIZE_T size = GlobalSize(hDib);
    auto* dib = static_cast<const BYTE*>(GlobalLock(hDib));
    if (dib == nullptr)
        return FALSE;
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib);
    const DWORD tableEntries = header->biBitCount <= 8 ? (1u << header->biBitCount) : 0;
    BITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = 0x4D42;
    fileHeader.bfSize = DWORD(size + sizeof(BITMAPFILEHEADER));
    // Pixels start after the file header, the info header and the table: 14+40 = 54 for 24 bits,
    // or 14+40+1024 = 1078 for 8 bits.
    fileHeader.bfOffBits = DWORD(sizeof(BITMAPFILEHEADER) + header->biSize + tableEntries * sizeof(RGBQUAD));

    // Written beside the file and renamed over it: a save that fails or is
    // cut short leaves the old file whole.
    std::string bytes(reinterpret_cast<const char*>(&fileHeader), sizeof(fileHeader));
    bytes.append(reinterpret_cast<const char*>(dib), size);
    GlobalUnlock(hDib);
    return tw::WriteFileAtomically(lpszPath, bytes);
}

BOOL CKtvPToolBarImages::CopyImageToClipboard(int iImage)
{
    // Any CException from the copy, such as the resource exception from SetUpShared, is reported
    // to the user and turns into FALSE.
    try {
        return CopyImageToClipboardUnguarded(iImage);
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox(IDS_KTVP_INTERNAL_ERROR);
        return FALSE;
    }
}

BOOL CKtvPToolBarImages::CopyImageToClipboardUnguarded(int iImage)
{
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bitmap = mem != nullptr ? CreateCompatibleBitmap(screen, m_sizeImage.cx, m_sizeImage.cy) : nullptr;
    ReleaseDC(nullptr, screen);
    if (bitmap == nullptr) {
        if (mem != nullptr)
            DeleteDC(mem);
        AfxMessageBox(IDS_KTVP_CANNOT_COPY_IMAGE);
        return FALSE;
    }
    HGDIOBJ old = SelectObject(mem, bitmap);
    const RECT cell{0, 0, m_sizeImage.cx, m_sizeImage.cy};
    // The cell is filled with button face first, so transparent parts show the face colour on the
    // clipboard.
    FillRect(mem, &cell, static_cast<HBRUSH>(globalData.brBtnFace.GetSafeHandle()));
    CKtvPDrawState ds;
    // The same prepare, draw and end order as any paint, so the shared DCs are left as they were.
    if (PrepareDrawImage(ds)) {
        CDC dc;
        dc.Attach(mem);
        Draw(&dc, 0, 0, iImage);
        dc.Detach();
        EndDrawImage(ds);
    }
    // The bitmap is deselected and the DC deleted before the bitmap is handed to the clipboard.
    SelectObject(mem, old);
    DeleteDC(mem);

    CWnd* main = AfxGetMainWnd();
    if (!OpenClipboard(main != nullptr ? main->GetSafeHwnd() : nullptr)) {
        DeleteObject(bitmap);
        AfxMessageBox(IDS_KTVP_CANNOT_COPY_IMAGE);
        return FALSE;
    }
    if (!EmptyClipboard() || SetClipboardData(CF_BITMAP, bitmap) == nullptr) {
        CloseClipboard();
        DeleteObject(bitmap);  // the clipboard did not take it
        AfxMessageBox(IDS_KTVP_CANNOT_COPY_IMAGE);
        return FALSE;
    }
    // After SetClipboardData succeeds the clipboard owns the bitmap, so it is not deleted here.
    CloseClipboard();
    return TRUE;
}
