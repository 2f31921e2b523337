/*
 * Holds the single process-wide drawing state that the library's windows share: system colours,
 * solid brushes and pens, the menu and tooltip fonts, text heights, cursors and platform flags.
 * KtvInitGlobalData registers the library's messages and then fills it all in. UpdateSysColors and
 * UpdateFonts can run again at any time; each deletes the objects it owns and recreates them.
 * KtvCleanUp deletes every owned GDI object, frees the theme library and then runs the registered
 * cleanup steps, while the destructor only detaches whatever is left. KtvGetParentFrame walks up
 * from a window to its frame and crosses floating mini frames through their owner.
 */
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPCodes.h"
#include "ui/frames/KtvPVisualManager.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/gdi/windraw.h"
#include "platform/win32/kernel/CrtCompat.h"
#include "platform/win32/kernel/Modules.h"
#include "platform/win32/user/winuser.h"

// Every part of the library reads this one instance; its GDI objects exist only between
// KtvInitGlobalData and KtvCleanUp.
CKtvPGlobalData globalData;

const char* const strKtvTahomaFont = "Tahoma";
const char* const strKtvMSSansSerifFont = "MS Sans Serif";
const char* const strKtvArialFont = "Arial";
const char* const strKtvMarlettFont = "Marlett";

namespace ktvgd {

// A function-local static, so the list is built on its first use, whatever order the globals are
// initialised in.
std::vector<KtvCleanUpStep>& CleanUpSteps()
{
    static std::vector<KtvCleanUpStep> steps;
    return steps;
}

// Called at the end of every UpdateSysColors; when it is null, no hook runs.
KtvCleanUpStep g_sysColorsChangedHook = nullptr;

// Resource ids of the lazily loaded cursors and the tool icon.
constexpr UINT kSplitHorzCursor = 30980;
constexpr UINT kSplitVertCursor = 30981;
constexpr UINT kHandCursor = 16919;
constexpr UINT kDefaultToolIcon = 16931;

// EnumFontFamilies stops when the callback returns 0 and passes that 0 back, so UpdateFonts gets 0
// exactly when a Tahoma face was enumerated.
int CALLBACK StopAtTahoma(const LOGFONT* plf, const TEXTMETRIC*, DWORD, LPARAM)
{
    return _stricmp(plf->lfFaceName, strKtvTahomaFont) == 0 ? 0 : 1;
}

void SetFaceName(LOGFONT& lf, const char* face)
{
    // snprintf cuts the name to the face-name buffer and always ends it with a terminator.
    snprintf(lf.lfFaceName, sizeof(lf.lfFaceName), "%s", face);
}

void RecreateSolidBrush(CBrush& brush, COLORREF clr)
{
    // The old handle is released before the new one is made, so each colour update replaces the
    // object.
    brush.DeleteObject();
    brush.CreateSolidBrush(clr);
}

void RecreatePen(CPen& pen, COLORREF clr)
{
    pen.DeleteObject();
    pen.CreatePen(PS_SOLID, 1, clr);
}

int TextHeightWith(HDC hdc, CFont& font)
{
    // A font without a handle gives a height of 0.
    if (font.GetSafeHandle() == nullptr)
        return 0;
    HGDIOBJ old = SelectObject(hdc, font.GetSafeHandle());
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    // Two pixels are added to the font's height: a tmHeight of 14 gives 16.
    return tm.tmHeight + 2;
}

}  // namespace ktvgd

CKtvPGlobalData::~CKtvPGlobalData()
{
    // At process exit the drawing layer may already be gone: whatever
    // KtvCleanUp did not release is left to the end of the process.
    for (CGdiObject* object : AllOwnedObjects())
        object->Detach();
}

// Lists the brushes, pens and fonts this object creates, so that CleanUp and the destructor treat
// the same set; the hbr handles are not in it because they come from GetSysColorBrush and belong
// to the system.
std::vector<CGdiObject*> CKtvPGlobalData::AllOwnedObjects()
{
    return {&brBtnFace,    &brHilite,     &brLight,      &brBtnDkShadow, &brActiveCaption,  &brInactiveCaption,
            &brWindow,     &brBarFace,    &penHilite,    &penBarFace,    &penBarShadow,     &fontRegular,
            &fontTooltip,  &fontBold,     &fontGuiBold,  &fontUnderline, &fontGuiUnderline, &fontVertDown,
            &fontVertUp,   &fontMarlett};
}

void CKtvPGlobalData::Initialize()
{
    // The lazily loaded handles are cleared, so each getter loads its handle on first request.
    hcurSplitHorz = hcurSplitVert = hcurHand = hcurSizeAll = nullptr;
    hiconDefaultTool = nullptr;
    m_hUxTheme = nullptr;
    UpdateSysColors();
    UpdateFonts();
    ReadSmallIconSize();
    ReadPlatformFlags();
    m_bInitialized = TRUE;
}

void CKtvPGlobalData::ReadSystemColors()
{
    // Each bar colour starts out equal to its button colour; the visual manager can lay its own
    // over them in UpdateSysColors.
    clrBtnFace = clrBarFace = GetSysColor(COLOR_BTNFACE);
    clrBtnShadow = clrBarShadow = GetSysColor(COLOR_BTNSHADOW);
    clrBtnDkShadow = clrBarDkShadow = GetSysColor(COLOR_3DDKSHADOW);
    clrBtnLight = clrBarLight = GetSysColor(COLOR_3DLIGHT);
    clrBtnHilite = clrBarHilite = GetSysColor(COLOR_BTNHIGHLIGHT);
    clrBtnText = clrBarText = GetSysColor(COLOR_BTNTEXT);
    clrGrayedText = GetSysColor(COLOR_GRAYTEXT);
    clrWindowFrame = GetSysColor(COLOR_WINDOWFRAME);
    clrHilite = GetSysColor(COLOR_HIGHLIGHT);
    clrTextHilite = GetSysColor(COLOR_HIGHLIGHTTEXT);
    clrWindow = clrBarWindow = GetSysColor(COLOR_WINDOW);
    clrWindowText = GetSysColor(COLOR_WINDOWTEXT);
    clrCaptionText = GetSysColor(COLOR_CAPTIONTEXT);
    clrMenuText = GetSysColor(COLOR_MENUTEXT);
    clrActiveCaption = GetSysColor(COLOR_ACTIVECAPTION);
    clrInactiveCaption = GetSysColor(COLOR_INACTIVECAPTION);
    clrActiveBorder = GetSysColor(COLOR_ACTIVEBORDER);
    clrInactiveBorder = GetSysColor(COLOR_INACTIVEBORDER);
    clrInactiveCaptionText = GetSysColor(COLOR_INACTIVECAPTIONTEXT);
    // Hot text is a fixed pure blue, not a system colour.
    clrHotText = RGB(0, 0, 255);
}

void CKtvPGlobalData::RebuildSolidObjects()
{
    ktvgd::RecreateSolidBrush(brBtnFace, clrBtnFace);
    ktvgd::RecreateSolidBrush(brBarFace, clrBarFace);
    ktvgd::RecreateSolidBrush(brActiveCaption, clrActiveCaption);
    ktvgd::RecreateSolidBrush(brInactiveCaption, clrInactiveCaption);
    ktvgd::RecreateSolidBrush(brHilite, clrHilite);
    ktvgd::RecreateSolidBrush(brBtnDkShadow, clrBtnDkShadow);
    ktvgd::RecreateSolidBrush(brWindow, clrWindow);
    ktvgd::RecreatePen(penHilite, clrHilite);
    ktvgd::RecreatePen(penBarFace, clrBarFace);
    ktvgd::RecreatePen(penBarShadow, clrBarShadow);
}

void CKtvPGlobalData::UpdateSysColors()
{
    ReadSystemColors();
    hbrBtnShadow = GetSysColorBrush(COLOR_BTNSHADOW);
    hbrBtnHilite = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
    hbrWindow = GetSysColorBrush(COLOR_WINDOW);
    RebuildSolidObjects();

    HWND desktop = GetDesktopWindow();
    HDC hdc = GetDC(desktop);
    // The screen's colour depth decides in RebuildLightBrush between a blended colour and a dither
    // pattern, so it has to be read first.
    m_nBitsPerPixel = GetDeviceCaps(hdc, BITSPIXEL);
    ReleaseDC(desktop, hdc);

    RebuildLightBrush();

    // The colours just read are the system's; the look in use lays its own bar
    // colours over them again, so that whoever reads the colours afresh during
    // the run (a window made later, a colour change) leaves the bars, sliders
    // and panes drawn after it in that look. A manager asking for the system
    // colours while it applies its own is not asked again.
    static bool s_bLookApplying = false;
    CKtvPVisualManager* pLook = CKtvPVisualManager::m_pVisManager;
    if (pLook != nullptr && !s_bLookApplying) {
        s_bLookApplying = true;
        pLook->OnUpdateSystemColors();
        s_bLookApplying = false;
    }
    // The hook runs after any visual manager has applied its colours.
    if (ktvgd::g_sysColorsChangedHook != nullptr)
        ktvgd::g_sysColorsChangedHook();
}

void CKtvPGlobalData::RebuildLightBrush()
{
    brLight.DeleteObject();
    // Above 8 bits per pixel, each channel lies halfway between face and highlight: a face of 192
    // and a highlight of 255 give 192 + 63/2 = 223.
    if (m_nBitsPerPixel > 8) {
        auto mid = [](int face, int hilite) { return face + (hilite - face) / 2; };
        brLight.CreateSolidBrush(RGB(mid(GetRValue(clrBtnFace), GetRValue(clrBtnHilite)),
                                     mid(GetGValue(clrBtnFace), GetGValue(clrBtnHilite)),
                                     mid(GetBValue(clrBtnFace), GetBValue(clrBtnHilite))));
        return;
    }
    // At 8 bits per pixel or fewer, a checkered pattern of face and highlight pixels takes the
    // place of the blended colour.
    HWND desktop = GetDesktopWindow();
    HDC hdc = GetDC(desktop);
    HBITMAP dither = CreateDitherBitmap(hdc);
    ReleaseDC(desktop, hdc);
    // When the bitmap cannot be made, brLight is left without a handle.
    if (dither == nullptr)
        return;
    CBitmap bitmap;
    bitmap.Attach(dither);
    brLight.CreatePatternBrush(&bitmap);
    // The pattern brush keeps its own copy of the bitmap, so the bitmap is deleted right away.
    bitmap.DeleteObject();
}

HBITMAP CKtvPGlobalData::CreateDitherBitmap(HDC hdc)
{
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    // An 8x8 DIB with one bit per pixel: bit 0 selects colors[0] (the face) and bit 1 selects
    // colors[1] (the highlight).
    info.header.biWidth = 8;
    info.header.biHeight = 8;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;

    // The highlight is read from the system at this point instead of from clrBtnHilite.
    const COLORREF hilite = GetSysColor(COLOR_BTNHIGHLIGHT);
    info.colors[0] = RGBQUAD{GetBValue(clrBtnFace), GetGValue(clrBtnFace), GetRValue(clrBtnFace), 0};
    info.colors[1] = RGBQUAD{GetBValue(hilite), GetGValue(hilite), GetRValue(hilite), 0};

    // DIB rows are padded to 32 bits, so each row is a DWORD; 0xAA (10101010) and 0x55 (01010101)
    // take turns, so neighbouring pixels differ across and down, which makes a checkerboard.
    DWORD rows[8];
    for (int i = 0; i < 8; i++)
        rows[i] = (i % 2 == 0) ? 0xAA : 0x55;
    return CreateDIBitmap(hdc, &info.header, CBM_INIT, rows, reinterpret_cast<BITMAPINFO*>(&info),
                          DIB_RGB_COLORS);
}

void CKtvPGlobalData::DeleteAllFonts()
{
    // These are the fonts named in AllOwnedObjects.
    for (CFont* font : {&fontRegular, &fontTooltip, &fontBold, &fontGuiBold, &fontUnderline, &fontGuiUnderline,
                        &fontVertDown, &fontVertUp, &fontMarlett})
        font->DeleteObject();
}

void CKtvPGlobalData::UpdateFonts()
{
    // Every font is dropped first, so the method can run again; a font that is not recreated below
    // stays without a handle, such as the four based on the GUI font when that font cannot be
    // read.
    DeleteAllFonts();

    NONCLIENTMETRICS info{};
    info.cbSize = sizeof(info);
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, info.cbSize, &info, 0);

    HWND desktop = GetDesktopWindow();
    HDC hdc = GetDC(desktop);
    LOGFONT lf{};
    // The character set comes from the font currently selected in the screen DC, not from the menu
    // font.
    lf.lfCharSet = BYTE(GetTextCharsetInfo(hdc, nullptr, 0));
    lf.lfHeight = info.lfMenuFont.lfHeight;
    lf.lfWeight = info.lfMenuFont.lfWeight;
    lf.lfItalic = info.lfMenuFont.lfItalic;
    ktvgd::SetFaceName(lf, info.lfMenuFont.lfFaceName);

    // For the ANSI, default and symbol character sets the face becomes Tahoma, or MS Sans Serif
    // when Tahoma is not installed; any other character set keeps the menu font's face.
    if (info.lfMenuFont.lfCharSet <= SYMBOL_CHARSET) {
        // Only the one family is asked for: going through every installed
        // face would measure each of them first.
        const bool tahomaFound = EnumFontFamilies(hdc, strKtvTahomaFont, ktvgd::StopAtTahoma, 0) == 0;
        ktvgd::SetFaceName(lf, tahomaFound ? strKtvTahomaFont : strKtvMSSansSerifFont);
    }
    ReleaseDC(desktop, hdc);

    fontRegular.CreateFontIndirect(&lf);

    // The tooltip font keeps the menu face and height but takes the status font's weight and
    // italic setting.
    lf.lfWeight = info.lfStatusFont.lfWeight;
    lf.lfItalic = info.lfStatusFont.lfItalic;
    fontTooltip.CreateFontIndirect(&lf);

    // Weight and italic go back to the menu font's values for the underlined and bold variants.
    lf.lfWeight = info.lfMenuFont.lfWeight;
    lf.lfItalic = info.lfMenuFont.lfItalic;
    lf.lfUnderline = 1;
    fontUnderline.CreateFontIndirect(&lf);

    lf.lfUnderline = 0;
    lf.lfWeight = FW_BOLD;
    fontBold.CreateFontIndirect(&lf);

    // Marlett is made as a symbol font, as tall as the menu check mark less one pixel, with weight
    // 0 (FW_DONTCARE); the saved character set is put back afterwards.
    const BYTE charSet = lf.lfCharSet;
    lf.lfCharSet = SYMBOL_CHARSET;
    lf.lfWeight = 0;
    lf.lfHeight = GetSystemMetrics(SM_CYMENUCHECK) - 1;
    ktvgd::SetFaceName(lf, strKtvMarlettFont);
    fontMarlett.CreateFontIndirect(&lf);
    lf.lfCharSet = charSet;

    HGDIOBJ guiFont = GetStockObject(DEFAULT_GUI_FONT);
    LOGFONT guiLf{};
    if (guiFont != nullptr && GetObject(guiFont, sizeof(guiLf), &guiLf) != 0) {
        LOGFONT vert = guiLf;
        vert.lfHeight = info.lfMenuFont.lfHeight;
        vert.lfWeight = info.lfMenuFont.lfWeight;
        vert.lfItalic = info.lfMenuFont.lfItalic;
        // Escapement is in tenths of a degree: 2700 makes text run downward and 900 upward, while
        // both fonts keep an orientation of 900.
        vert.lfOrientation = 900;
        vert.lfEscapement = 2700;
        ktvgd::SetFaceName(vert, strKtvArialFont);
        fontVertDown.CreateFontIndirect(&vert);
        vert.lfEscapement = 900;
        fontVertUp.CreateFontIndirect(&vert);

        // The underlined and bold GUI fonts keep the stock GUI font's own size.
        guiLf.lfUnderline = 1;
        fontGuiUnderline.CreateFontIndirect(&guiLf);
        guiLf.lfUnderline = 0;
        guiLf.lfWeight = FW_BOLD;
        fontGuiBold.CreateFontIndirect(&guiLf);
    }

    // The text heights depend on the fonts just made, so they are measured last.
    UpdateTextMetrics();
    // Toolbars re-lay themselves out here once the toolbar class keeps its list.
}

void CKtvPGlobalData::UpdateTextMetrics()
{
    HWND desktop = GetDesktopWindow();
    HDC hdc = GetDC(desktop);
    m_nTextHeight = ktvgd::TextHeightWith(hdc, fontRegular);
    m_nVertTextHeight = ktvgd::TextHeightWith(hdc, fontVertDown);
    ReleaseDC(desktop, hdc);
}

void CKtvPGlobalData::ReadSmallIconSize()
{
    // The shell's small image list is sized from the same metrics here.
    m_sizeSmallIcon = CSize(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
}

void CKtvPGlobalData::ReadPlatformFlags()
{
    OSVERSIONINFO version{};
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionEx(&version);
    const bool isNT = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    // Set only for NT before major version 5.
    bIsOldNT = isNT && version.dwMajorVersion < 5;
    bIsWin9x = version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;

    m_nDragFrameWidthDocked = 3;
    m_nDragFrameWidthFloating = 4;
    m_nAutoHideStripGap = 14;
    m_nAutoHideStripMargin = 4;
    m_nMaxDockedSizePercent = 50;
    bIsRemoteSession = FALSE;
    // SM_REMOTESESSION is asked for only on NT 5 or later; on every other platform the flag stays
    // FALSE.
    if (isNT && version.dwMajorVersion >= 5)
        bIsRemoteSession = GetSystemMetrics(SM_REMOTESESSION);
    m_nTooltipMaxWidth = -1;
}

void CKtvPGlobalData::CleanUp()
{
    // Everything owned goes here, not only the light brush and the text fonts:
    // the destructor runs too late to reach the drawing layer.
    for (CGdiObject* object : AllOwnedObjects())
        object->DeleteObject();
    // UxTheme is loaded lazily by DrawParentBackground and freed here.
    if (m_hUxTheme != nullptr) {
        FreeLibrary(m_hUxTheme);
        m_hUxTheme = nullptr;
    }
    // From here on, Initialize has to run again before the objects can be used.
    m_bInitialized = FALSE;
}

BOOL CKtvPGlobalData::DrawParentBackground(CWnd* pWnd, CDC* pDC, LPRECT rectClip)
{
    if (pWnd == nullptr || pDC == nullptr)
        return FALSE;
    HDC hdc = pDC->GetSafeHdc();
    // SelectClipRgn selects a copy of the region, so the region can be deleted straight away.
    if (rectClip != nullptr) {
        HRGN clip = CreateRectRgnIndirect(rectClip);
        SelectClipRgn(hdc, clip);
        DeleteObject(clip);
    }

    HWND hwnd = pWnd->GetSafeHwnd();
    HWND parent = GetParent(hwnd);
    BOOL result = FALSE;
    bool drawnByTheme = false;
    // UxTheme is loaded on the first call and kept until CleanUp.
    if (m_hUxTheme == nullptr)
        m_hUxTheme = LoadLibrary("UxTheme.dll");
    if (m_hUxTheme != nullptr) {
        using DrawThemeParentBackgroundFn = HRESULT(WINAPI*)(HWND, HDC, const RECT*);
        auto fn = reinterpret_cast<DrawThemeParentBackgroundFn>(
            reinterpret_cast<void (*)()>(GetProcAddress(m_hUxTheme, "DrawThemeParentBackground")));
        // Only an S_OK result counts as drawn.
        drawnByTheme = fn != nullptr && fn(hwnd, hdc, rectClip) == S_OK;
        result = drawnByTheme;
    }
    // When the theme did not draw, the DC origin is shifted by the child's position in its parent,
    // so the parent's WM_ERASEBKGND paints its own area under the child: a child at (10,20) has
    // parent point (10,20) land on its (0,0).
    if (!drawnByTheme && parent != nullptr) {
        POINT origin{0, 0};
        MapWindowPoints(hwnd, parent, &origin, 1);
        POINT old{};
        OffsetWindowOrgEx(hdc, origin.x, origin.y, &old);
        result = BOOL(SendMessage(parent, WM_ERASEBKGND, WPARAM(hdc), 0));
        SetWindowOrgEx(hdc, old.x, old.y, nullptr);
    }
    // Any clip region on the DC is removed here, including one the caller set before the call.
    SelectClipRgn(hdc, nullptr);
    return result;
}

COLORREF CKtvPGlobalData::GetColor(int nColorIndex)
{
    // The listed indices return the cached values from the last update, including any overrides
    // the visual manager applied; every other index is asked of the system.
    switch (nColorIndex) {
    case COLOR_ACTIVECAPTION: return clrActiveCaption;
    case COLOR_INACTIVECAPTION: return clrInactiveCaption;
    case COLOR_WINDOW: return clrWindow;
    case COLOR_WINDOWFRAME: return clrWindowFrame;
    case COLOR_MENUTEXT: return clrMenuText;
    case COLOR_WINDOWTEXT: return clrWindowText;
    case COLOR_CAPTIONTEXT: return clrCaptionText;
    case COLOR_ACTIVEBORDER: return clrActiveBorder;
    case COLOR_INACTIVEBORDER: return clrInactiveBorder;
    case COLOR_HIGHLIGHT: return clrHilite;
    case COLOR_HIGHLIGHTTEXT: return clrTextHilite;
    case COLOR_BTNFACE: return clrBtnFace;
    case COLOR_BTNSHADOW: return clrBtnShadow;
    case COLOR_GRAYTEXT: return clrGrayedText;
    case COLOR_BTNTEXT: return clrBtnText;
    case COLOR_INACTIVECAPTIONTEXT: return clrInactiveCaptionText;
    case COLOR_BTNHIGHLIGHT: return clrBtnHilite;
    case COLOR_3DDKSHADOW: return clrBtnDkShadow;
    case COLOR_3DLIGHT: return clrBtnLight;
    default: return GetSysColor(nColorIndex);
    }
}

HCURSOR CKtvPGlobalData::GetSplitHorzCursor()
{
    // The cursor is loaded on first request from the resource module; a failed load leaves it
    // null, so the next call tries again.
    if (hcurSplitHorz == nullptr)
        hcurSplitHorz = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(ktvgd::kSplitHorzCursor));
    return hcurSplitHorz;
}

HCURSOR CKtvPGlobalData::GetSplitVertCursor()
{
    if (hcurSplitVert == nullptr)
        hcurSplitVert = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(ktvgd::kSplitVertCursor));
    return hcurSplitVert;
}

HCURSOR CKtvPGlobalData::GetHandCursor()
{
    if (hcurHand == nullptr)
        hcurHand = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(ktvgd::kHandCursor));
    return hcurHand;
}

HCURSOR CKtvPGlobalData::GetSizeAllCursor()
{
    // A system cursor, loaded without a module handle.
    if (hcurSizeAll == nullptr)
        hcurSizeAll = LoadCursor(nullptr, IDC_SIZEALL);
    return hcurSizeAll;
}

HICON CKtvPGlobalData::GetDefaultToolIcon()
{
    // The icon is sized by m_sizeSmallIcon, so Initialize has to have run first.
    if (hiconDefaultTool == nullptr)
        hiconDefaultTool = static_cast<HICON>(LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(ktvgd::kDefaultToolIcon),
                                                        IMAGE_ICON, m_sizeSmallIcon.cx, m_sizeSmallIcon.cy, 0));
    return hiconDefaultTool;
}

void KtvInitGlobalData()
{
    // The library's messages are registered before the drawing data is built.
    KtvRegisterLibraryMessages();
    globalData.Initialize();
}

void KtvAddCleanUpStep(KtvCleanUpStep step)
{
    auto& steps = ktvgd::CleanUpSteps();
    // A step that is already registered is ignored, so each step runs once per KtvCleanUp, in the
    // order it was added.
    for (KtvCleanUpStep existing : steps)
        if (existing == step)
            return;
    steps.push_back(step);
}

void KtvSetSysColorsChangedHook(KtvCleanUpStep hook)
{
    // Replaces any earlier hook; null removes it.
    ktvgd::g_sysColorsChangedHook = hook;
}

void KtvCleanUp()
{
    // The global drawing objects go first, and only then do the registered steps run.
    globalData.CleanUp();
    for (KtvCleanUpStep step : ktvgd::CleanUpSteps())
        step();
}

namespace ktvgd {

// The docking library's floating frame, known by its class name so that this
// layer need not include it.
bool IsFloatingMiniFrame(const CWnd* pWnd)
{
    // The runtime-class chain is walked by name, so classes derived from the mini frame match too.
    for (const CRuntimeClass* rc = pWnd->GetRuntimeClass(); rc != nullptr; rc = rc->m_pBaseClass)
        if (strcmp(rc->m_lpszClassName, "CKtvPMiniFrameWnd") == 0)
            return true;
    return false;
}

}  // namespace ktvgd

CWnd* KtvGetParentFrame(CWnd* pWnd)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return nullptr;
    for (CWnd* wnd = pWnd; wnd != nullptr && wnd->GetSafeHwnd() != nullptr;) {
        if (wnd->IsFrameWnd())
            return wnd;
        // A floating mini frame hands the walk to its owner, or to its parent when it has none;
        // FromHandlePermanent gives null for a window without a permanent object, and that ends
        // the walk with null.
        if (ktvgd::IsFloatingMiniFrame(wnd)) {
            HWND owner = ::GetWindow(wnd->GetSafeHwnd(), GW_OWNER);
            wnd = CWnd::FromHandlePermanent(owner != nullptr ? owner : ::GetParent(wnd->GetSafeHwnd()));
        } else {
            // When the walk reaches a window without a parent, the loop ends and null is returned.
            wnd = CWnd::FromHandle(::GetParent(wnd->GetSafeHwnd()));
        }
    }
    return nullptr;
}
