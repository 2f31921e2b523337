/*
 * Keeps one record per pane, built by SetIndicators, holding text, tooltip, an image list that may
 * hold animation frames, colours and progress state. RecalcLayout turns the pane widths into
 * rectangles across the client area, gives spare width to the first stretching pane and places a
 * size grip after the last pane. DoPaint then draws each pane and the grip through the visual
 * manager. Text and tooltips are heap copies freed when replaced, at OnDestroy or by the
 * destructor; animation frames advance on a timer whose ID is the pane's ID. Window-text messages
 * use the pane with ID 0, and CKtvPStatusCmdUI maps command-UI calls onto pane styles and text.
 */
#include "ui/commandbars/KtvPStatusBar.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/afxmsg.h"
#include "ui/commandbars/KtvPMemDC.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/docking/KtvPGlobalUtils.h"
#include "ui/frames/KtvPFrameHooks.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPVisualManager.h"

IMPLEMENT_DYNAMIC(CKtvPStatusBar, CKtvPControlBar)

BEGIN_MESSAGE_MAP(CKtvPStatusBar, CKtvPControlBar)
    ON_WM_CREATE()
    ON_WM_NCHITTEST()
    ON_WM_SYSCOMMAND()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
    ON_WM_SETTINGCHANGE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_STYLECHANGED, OnStyleChanged)
END_MESSAGE_MAP()

namespace {

// Gap between a pane's text and its image, and the border ring a pane adds.
constexpr int kImageTextGap = 4;
constexpr int kPaneBorders = 4;
// Text is drawn on one line, centred vertically, with '&' shown as it is rather than underlining a
// mnemonic.
constexpr UINT kDrawTextFlags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

// The width a pane was given: text and image, with the gap between them when both are there.
int ContentWidth(const CKtvPStatusBarPaneInfo& pane)
{
    // Example: text 60 and icon 16 give 60 + 16 + 4 = 80; text 0 and icon 16 give only 16.
    int cx = pane.cxText + pane.cxIcon;
    if (pane.cxText > 0 && pane.cxIcon > 0) {
        cx += kImageTextGap;
    }
    return cx;
}

// Returns a malloc'd copy that is released with std::free, as ReleasePaneData and SetPaneText do;
// nullptr when allocation fails. The input must not be null.
LPTSTR CopyText(LPCTSTR lpszText)
{
    const size_t len = std::strlen(lpszText);
    auto* copy = static_cast<LPTSTR>(std::malloc(len + 1));
    if (copy != nullptr) {
        std::memcpy(copy, lpszText, len + 1);
    }
    return copy;
}

// Null and "" count the same, so clearing with either one frees the text and stores nullptr.
BOOL IsEmptyText(LPCTSTR lpszText) { return lpszText == nullptr || lpszText[0] == '\0'; }

}  // namespace

CKtvPStatusBar::CKtvPStatusBar()
{
    // Borders are 4 on the left and 2 on top; the grip rectangle stays empty until RecalcLayout
    // places one.
    m_cxLeftBorder = 4;
    m_cxRightBorder = 0;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 0;
    m_rectSizeBox.SetRectEmpty();
}

// A window's panes are released at WM_DESTROY; a bar that never had one still
// owns what SetIndicators gave its panes.
CKtvPStatusBar::~CKtvPStatusBar()
{
    // After OnDestroy the text, tooltip and image handles are already null, so a second release
    // here frees nothing twice.
    for (int i = 0; i < m_nCount; i++) {
        ReleasePaneData(GetPanes()[i]);
    }
}

// Only owned resources and the animation counters are reset; the ID, style and widths stay.
void CKtvPStatusBar::ReleasePaneData(CKtvPStatusBarPaneInfo& pane)
{
    std::free(pane.lpszText);
    pane.lpszText = nullptr;
    std::free(pane.lpszToolTip);
    pane.lpszToolTip = nullptr;
    if (pane.hImage != nullptr) {
        ImageList_Destroy(pane.hImage);
        pane.hImage = nullptr;
    }
    pane.nFrameCount = 0;
    pane.nCurrFrame = 0;
}

// Example: a bordered pane at (10,2,90,20) gives (11,3,89,19); a borderless one gives
// (10,1,90,20).
CRect CKtvPStatusBar::ContentRect(const CKtvPStatusBarPaneInfo& pane)
{
    CRect rect(pane.rect);
    if (pane.nStyle & SBPS_NOBORDERS) {
        rect.top -= 1;
    } else {
        rect.DeflateRect(1, 1);
    }
    return rect;
}

// --- creation ------------------------------------------------------------------------------------

BOOL CKtvPStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // Create is CreateEx with no control style.
    return CreateEx(pParentWnd, 0, dwStyle, nID);
}

BOOL CKtvPStatusBar::CreateEx(CWnd* pParentWnd, DWORD /*dwCtrlStyle*/, DWORD dwStyle, UINT nID)
{
    SetBarAlignment(dwStyle & CBRS_ALL);
    // CS_DBLCLKS is needed for OnLButtonDblClk to receive double clicks at all.
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                            (HBRUSH)(COLOR_BTNFACE + 1), nullptr);

    // The grip style is added in PreCreateWindow: given here it would also
    // land in the bar style, where the same bit means a left border.
    // Docking style 0: the bar never floats, auto-hides, resizes or closes.
    if (!CKtvPControlBar::CreateEx(0, lpszClass, dwStyle | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), pParentWnd, nID, 0)) {
        return FALSE;
    }

    // Inside a hooked frame the bar joins that frame's bar list; under a dialog only a global flag
    // is set instead.
    if (CKtvPFrameHooks* pHooks = KtvGetFrameHooks(pParentWnd)) {
        pHooks->AddControlBar(this, TRUE);
    } else if (pParentWnd != nullptr && pParentWnd->IsKindOf(RUNTIME_CLASS(CDialog))) {
        globalUtils.m_bDialogParent = TRUE;
    }
    return TRUE;
}

BOOL CKtvPStatusBar::PreCreateWindow(CREATESTRUCT& cs)
{
    // A bottom bar draws no border line of its own.
    if ((m_dwStyle & 0xFF00) == CBRS_BOTTOM) {
        m_dwStyle &= ~0x0F80u;
    }
    // The grip style is added only when the parent has a resizable frame.
    if (cs.hwndParent != nullptr && (::GetWindowLong(cs.hwndParent, GWL_STYLE) & WS_THICKFRAME) != 0) {
        cs.style |= SBARS_SIZEGRIP;
    }
    return CKtvPControlBar::PreCreateWindow(cs);
}

int CKtvPStatusBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKtvPControlBar::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    // Tooltips start here only when the bar style asks for them; SetPaneTipText turns them on
    // later.
    if (GetBarStyle() & CBRS_TOOLTIPS) {
        EnableToolTips(TRUE);
    }
    return 0;
}

// The dock manager never puts another bar in front of the status bar.
BOOL CKtvPStatusBar::AllowsInsertBefore() const { return FALSE; }

// --- panes ---------------------------------------------------------------------------------------

int CKtvPStatusBar::GetPaneIndex(int nIndex) const
{
    // Before SetIndicators there is no pane array, so every index is invalid.
    if (m_pData == nullptr) {
        return -1;
    }
    // Index 255 resolves to the first pane with SBPS_STRETCH, or -1 when none stretches. With 255
    // or more panes it is an ordinary index.
    if (nIndex == 255 && m_nCount < 255) {
        for (int i = 0; i < m_nCount; i++) {
            if (GetPanes()[i].nStyle & SBPS_STRETCH) {
                return i;
            }
        }
        return -1;
    }
    return nIndex >= 0 && nIndex < m_nCount ? nIndex : -1;
}

CKtvPStatusBarPaneInfo* CKtvPStatusBar::GetPaneByIndex(int nIndex) const
{
    const int i = GetPaneIndex(nIndex);
    return i < 0 ? nullptr : &GetPanes()[i];
}

BOOL CKtvPStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    // Old text, icons, running animation timers and tooltips are released before the array is
    // sized anew.
    for (int i = 0; i < m_nCount; i++) {
        SetPaneText(i, nullptr, FALSE);
        SetPaneIcon(i, nullptr, FALSE);
        std::free(GetPanes()[i].lpszToolTip);
        GetPanes()[i].lpszToolTip = nullptr;
    }
    // On failure FALSE is returned and the old panes have already been emptied.
    if (!AllocElements(nIDCount, sizeof(CKtvPStatusBarPaneInfo))) {
        return FALSE;
    }

    BOOL bResult = TRUE;
    if (lpIDArray != nullptr) {
        // Widths are measured with the bar's own font on a screen DC, so they fit the window's
        // font before the window exists.
        HDC hdcScreen = ::GetDC(nullptr);
        HGDIOBJ hOldFont = ::SelectObject(hdcScreen, GetBarFont());
        for (int i = 0; i < nIDCount && bResult; i++) {
            CKtvPStatusBarPaneInfo& pane = GetPanes()[i];
            pane.nID = lpIDArray[i];
            // (COLORREF)-1 means "use the default colour", which OnDrawPane checks; a progress
            // total of -1 means no progress bar is drawn.
            pane.clrText = (COLORREF)-1;
            pane.clrBackground = (COLORREF)-1;
            pane.nProgressTotal = -1;
            pane.clrProgressBar = (COLORREF)-1;
            pane.clrProgressBarDest = (COLORREF)-1;
            pane.clrProgressText = (COLORREF)-1;
            if (pane.nID == 0) {
                // An ID-0 pane loads no string and gets a quarter of the screen width, e.g. 480 on
                // a 1920-pixel screen; as the first pane it also becomes borderless and
                // stretching.
                pane.cxText = ::GetSystemMetrics(SM_CXSCREEN) / 4;
                if (i == 0) {
                    pane.nStyle |= SBPS_NOBORDERS | SBPS_STRETCH;
                }
                continue;
            }
            CString strText;
            // A missing string resource ends the loop with FALSE, and later panes are not filled.
            if (!strText.LoadString(pane.nID)) {
                bResult = FALSE;
                break;
            }
            SIZE size{};
            ::GetTextExtentPoint32(hdcScreen, strText, strText.GetLength(), &size);
            pane.cxText = size.cx;
            bResult = SetPaneText(i, strText, FALSE);
        }
        ::SelectObject(hdcScreen, hOldFont);
        ::ReleaseDC(nullptr, hdcScreen);
    }
    // RecalcLayout does nothing before the window exists; OnSize lays the panes out then.
    RecalcLayout();
    return bResult;
}

int CKtvPStatusBar::CommandToIndex(UINT nIDFind) const
{
    // The m_pData test makes a bar with no pane array report -1.
    for (int i = 0; i < m_nCount && m_pData != nullptr; i++) {
        if (GetPanes()[i].nID == nIDFind) {
            return i;
        }
    }
    return -1;
}

UINT CKtvPStatusBar::GetPaneStyle(int nIndex) const
{
    const CKtvPStatusBarPaneInfo* pPane = GetPaneByIndex(nIndex);
    return pPane != nullptr ? pPane->nStyle : 0;
}

void CKtvPStatusBar::SetPaneStyle(int nIndex, UINT nStyle)
{
    CKtvPStatusBarPaneInfo* pPane = GetPaneByIndex(nIndex);
    // An unchanged style causes no repaint.
    if (pPane == nullptr || pPane->nStyle == nStyle) {
        return;
    }
    pPane->nStyle = nStyle;
    // Before the window exists the style is only stored.
    if (GetSafeHwnd() != nullptr) {
        InvalidateRect(&pPane->rect, FALSE);
        UpdateWindow();
    }
}

// The width reported is the one the pane was given, so that it goes back
// through SetPaneInfo unchanged, whether or not the bar has been laid out.
void CKtvPStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const
{
    const CKtvPStatusBarPaneInfo* pPane = GetPaneByIndex(nIndex);
    if (pPane == nullptr) {
        return;
    }
    nID = pPane->nID;
    nStyle = pPane->nStyle;
    cxWidth = ContentWidth(*pPane);
}

void CKtvPStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    CKtvPStatusBarPaneInfo* pPane = GetPaneByIndex(nIndex);
    if (pPane == nullptr) {
        return;
    }
    pPane->nID = nID;
    // Each setter repaints only when its value actually changes.
    SetPaneStyle(nIndex, nStyle);
    SetPaneWidth(nIndex, cxWidth);
}

void CKtvPStatusBar::SetPaneWidth(int nIndex, int cx)
{
    CKtvPStatusBarPaneInfo* pPane = GetPaneByIndex(nIndex);
    if (pPane == nullptr) {
        return;
    }
    // cx covers the icon and the gap. Example: cx 100 with a 16-pixel icon leaves 80 for text; cx
    // 10 with that icon leaves 0.
    const int cxText = std::max(0, cx - pPane->cxIcon - (pPane->cxIcon > 0 ? kImageTextGap : 0));
    // A relayout also happens when the laid-out width differs from the one asked for, even if
    // cxText stays the same.
    const BOOL bChanged = cxText != pPane->cxText || cx != CRect(pPane->rect).Width() - kPaneBorders;
    pPane->cxText = cxText;
    if (bChanged) {
        RelayoutAndRepaint();
    }
}

BOOL CKtvPStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate)
{
    const int i = GetPaneIndex(nIndex);
    if (i < 0) {
        return FALSE;
    }
    CKtvPStatusBarPaneInfo& pane = GetPanes()[i];
    // Identical text returns TRUE with no redraw; any other text frees the old copy first.
    if (pane.lpszText != nullptr) {
        if (lpszNewText != nullptr && std::strcmp(pane.lpszText, lpszNewText) == 0) {
            return TRUE;
        }
        std::free(pane.lpszText);
        pane.lpszText = nullptr;
    } else if (IsEmptyText(lpszNewText)) {
        return TRUE;
    }

    BOOL bResult = TRUE;
    if (!IsEmptyText(lpszNewText)) {
        // FALSE when the copy fails, and the pane is left without text.
        pane.lpszText = CopyText(lpszNewText);
        bResult = pane.lpszText != nullptr;
    }
    if (bUpdate) {
        RedrawPaneContent(i);
    }
    return bResult;
}

void CKtvPStatusBar::SetPaneIcon(int nIndex, HICON hIcon, BOOL bUpdate)
{
    const int i = GetPaneIndex(nIndex);
    if (i < 0) {
        return;
    }
    // Setting an icon first ends any animation, which also kills its timer.
    SetPaneAnimation(i, nullptr, 0, FALSE);
    CKtvPStatusBarPaneInfo& pane = GetPanes()[i];
    if (pane.hImage != nullptr) {
        ImageList_Destroy(pane.hImage);
        pane.hImage = nullptr;
    }
    if (hIcon == nullptr) {
        // The image's size stays, so its place stays reserved.
        if (bUpdate) {
            RedrawPaneContent(i);
        }
        return;
    }

    ICONINFO info{};
    // GetIconInfo hands back bitmaps that the caller must delete, which the lines below do.
    if (!::GetIconInfo(hIcon, &info)) {
        return;
    }
    BITMAP bmp{};
    if (info.hbmColor != nullptr) {
        ::GetObject(info.hbmColor, sizeof bmp, &bmp);
    } else if (info.hbmMask != nullptr) {
        // A monochrome icon keeps its image and its mask in one bitmap twice as high.
        ::GetObject(info.hbmMask, sizeof bmp, &bmp);
        bmp.bmHeight /= 2;
    }
    if (info.hbmColor != nullptr) {
        ::DeleteObject(info.hbmColor);
    }
    if (info.hbmMask != nullptr) {
        ::DeleteObject(info.hbmMask);
    }

    // The icon size reserves width: a 16x16 icon moves the text right by 16 + 4 = 20.
    pane.cxIcon = bmp.bmWidth;
    pane.cyIcon = bmp.bmHeight;
    // A single icon is kept in a one-image list so OnDrawPane draws images and frames the same
    // way.
    pane.hImage = ImageList_Create(pane.cxIcon, pane.cyIcon, ILC_MASK | ILC_COLORDDB, 1, 0);
    if (pane.hImage != nullptr) {
        ImageList_AddIcon(pane.hImage, hIcon);
    }
    RecalcLayout();
    if (bUpdate) {
        RedrawPaneContent(i);
    }
}

void CKtvPStatusBar::SetPaneAnimation(int nIndex, HIMAGELIST hImageList, UINT nFrameRate, BOOL bUpdate)
{
    const int i = GetPaneIndex(nIndex);
    if (i < 0) {
        return;
    }
    CKtvPStatusBarPaneInfo& pane = GetPanes()[i];
    // The animation timer's ID is the pane's ID, and OnTimer finds the pane by that ID.
    if (pane.nFrameCount > 0 && GetSafeHwnd() != nullptr) {
        KillTimer(pane.nID);
    }
    if (pane.hImage != nullptr) {
        ImageList_Destroy(pane.hImage);
        pane.hImage = nullptr;
    }
    pane.nCurrFrame = 0;
    pane.nFrameCount = 0;

    // The frames are copied as icons into a list the pane owns; the caller's list is not kept.
    const int nFrames = hImageList != nullptr ? ImageList_GetImageCount(hImageList) : 0;
    if (nFrames > 0) {
        ImageList_GetIconSize(hImageList, &pane.cxIcon, &pane.cyIcon);
        pane.hImage = ImageList_Create(pane.cxIcon, pane.cyIcon, ILC_MASK | ILC_COLORDDB, 1, 1);
        for (int frame = 0; frame < nFrames && pane.hImage != nullptr; frame++) {
            HICON hFrame = ImageList_GetIcon(hImageList, frame, ILD_TRANSPARENT);
            if (hFrame != nullptr) {
                ImageList_AddIcon(pane.hImage, hFrame);
                ::DestroyIcon(hFrame);
            }
        }
        // The frame count is what was actually copied, and 0 when the list could not be created.
        pane.nFrameCount = pane.hImage != nullptr ? ImageList_GetImageCount(pane.hImage) : 0;
        RecalcLayout();
    }
    if (bUpdate) {
        RedrawPaneContent(i);
    }
    if (pane.nFrameCount > 0 && GetSafeHwnd() != nullptr) {
        // nFrameRate is the timer interval in milliseconds; a timer starts only with at least one
        // frame and an existing window.
        SetTimer(pane.nID, nFrameRate, nullptr);
    }
}

void CKtvPStatusBar::SetPaneTipText(int nIndex, LPCTSTR pszTipText)
{
    CKtvPStatusBarPaneInfo* pPane = GetPaneByIndex(nIndex);
    if (pPane == nullptr) {
        return;
    }
    // The tip counts as the same when the strings are equal or when both are empty.
    const BOOL bSame = pPane->lpszToolTip != nullptr ? (pszTipText != nullptr &&
                                                        std::strcmp(pPane->lpszToolTip, pszTipText) == 0)
                                                     : IsEmptyText(pszTipText);
    if (bSame) {
        return;
    }
    std::free(pPane->lpszToolTip);
    pPane->lpszToolTip = IsEmptyText(pszTipText) ? nullptr : CopyText(pszTipText);
    // Even clearing a tip turns on CBRS_TOOLTIPS.
    SetBarStyle(GetBarStyle() | CBRS_TOOLTIPS);
    if (GetSafeHwnd() != nullptr) {
        EnableToolTips(TRUE);
    }
}

void CKtvPStatusBar::RedrawPaneContent(int nIndex)
{
    const CKtvPStatusBarPaneInfo* pPane = GetPaneByIndex(nIndex);
    if (pPane == nullptr || GetSafeHwnd() == nullptr) {
        return;
    }
    // Only the pane's interior is invalidated, so its border is not redrawn.
    const CRect rect = ContentRect(*pPane);
    InvalidateRect(rect, FALSE);
    UpdateWindow();
}

CKtvPStatusBarPaneInfo* CKtvPStatusBar::PaneFromPoint(CPoint pt)
{
    // Panes pushed past the right edge have empty rectangles and never match.
    for (int i = 0; i < m_nCount; i++) {
        CKtvPStatusBarPaneInfo& pane = GetPanes()[i];
        if (CRect(pane.rect).PtInRect(pt)) {
            return &pane;
        }
    }
    return nullptr;
}

HFONT CKtvPStatusBar::GetBarFont() const
{
    // Without a font from WM_SETFONT, the global regular font is used.
    return m_hFont != nullptr ? m_hFont : (HFONT)globalData.fontRegular.GetSafeHandle();
}

// --- layout --------------------------------------------------------------------------------------

void CKtvPStatusBar::RelayoutAndRepaint()
{
    RecalcLayout();
    if (GetSafeHwnd() != nullptr) {
        Invalidate(TRUE);
        UpdateWindow();
    }
}

void CKtvPStatusBar::RecalcLayout()
{
    if (GetSafeHwnd() == nullptr) {
        return;
    }
    CRect rect;
    GetClientRect(rect);
    CalcInsideRect(rect, TRUE);

    // The grip is the scroll-bar width plus one, capped by the inner height: 17 gives 18 at height
    // 20, and 12 at height 12.
    m_cxSizeBox = std::max(0, std::min(::GetSystemMetrics(SM_CXVSCROLL) + 1, rect.Height()));
    CWnd* pFrame = KtvGetParentFrame(this);
    // There is no grip when the frame is maximised or the bar lacks SBARS_SIZEGRIP.
    if ((pFrame != nullptr && pFrame->IsZoomed()) || (GetStyle() & SBARS_SIZEGRIP) == 0) {
        m_cxSizeBox = 0;
    }
    rect.right -= m_cxSizeBox;
    // Without a grip, panes may reach one pixel into the right border.
    const int xLimit = m_cxSizeBox > 0 ? rect.right : rect.right + m_cxRightBorder + 1;

    // Starts one gap ahead because n panes need only n - 1 gaps. Example: width 500, gap 2,
    // contents 100 and 80 give 502 - 106 - 86 = 310 spare.
    int cxSpare = rect.Width() + m_cxDefaultGap;
    for (int i = 0; i < m_nCount; i++) {
        const CKtvPStatusBarPaneInfo& pane = GetPanes()[i];
        cxSpare -= pane.cxText + pane.cxIcon + m_cxDefaultGap + kPaneBorders;
        if (pane.cxText > 0 && pane.cxIcon > 0) {
            cxSpare -= kImageTextGap;
        }
    }

    int x = rect.left;
    int xLastPane = -1;
    for (int i = 0; i < m_nCount; i++) {
        CKtvPStatusBarPaneInfo& pane = GetPanes()[i];
        // Panes that start at or past the limit get an empty rectangle, so they are neither drawn
        // nor hit.
        if (x >= xLimit) {
            ::SetRectEmpty(&pane.rect);
            continue;
        }
        int cx = ContentWidth(pane);
        // Only the first stretching pane takes the spare width, and negative spare is never taken
        // away from a pane.
        if ((pane.nStyle & SBPS_STRETCH) && cxSpare > 0) {
            cx += cxSpare;
            cxSpare = 0;
        }
        // The last visible pane is clipped at the limit.
        pane.rect = CRect(x, rect.top, std::min(x + cx + kPaneBorders, xLimit), rect.bottom);
        xLastPane = pane.rect.right;
        x = pane.rect.right + m_cxDefaultGap;
    }

    // The grip follows the last pane placed (the corner with a stretching pane).
    if (m_cxSizeBox > 0) {
        // The grip sits right after the last placed pane, so with a stretching pane it reaches the
        // corner.
        const int cxBox = std::min(m_cxSizeBox, m_cyTopBorder + rect.Height());
        const int xBox = xLastPane >= 0 ? xLastPane : rect.right;
        m_rectSizeBox.SetRect(xBox, rect.top, xBox + cxBox, rect.bottom);
    } else {
        m_rectSizeBox.SetRectEmpty();
    }
}

// Only the height matters; width 32767 lets the bar span whatever width it is given.
CSize CKtvPStatusBar::CalcFixedLayout(BOOL /*bStretch*/, BOOL bHorz)
{
    HDC hdcScreen = ::GetDC(nullptr);
    HGDIOBJ hOldFont = ::SelectObject(hdcScreen, GetBarFont());
    TEXTMETRIC tm{};
    ::GetTextMetrics(hdcScreen, &tm);
    ::SelectObject(hdcScreen, hOldFont);
    ::ReleaseDC(nullptr, hdcScreen);

    int cyContent = tm.tmHeight;
    for (int i = 0; i < m_nCount; i++) {
        // The tallest pane image can raise the height above the font height, e.g. a 20-pixel icon
        // over 16-pixel text.
        cyContent = std::max(cyContent, GetPanes()[i].cyIcon);
    }
    CRect rectBorders(0, 0, 0, 0);
    // The height of the inside rect of an empty rect is taken away here so the bar's borders are
    // counted in the height.
    CalcInsideRect(rectBorders, bHorz);
    return CSize(32767, cyContent - rectBorders.Height() + 4);
}

// --- painting ------------------------------------------------------------------------------------

void CKtvPStatusBar::DoPaint(CDC* pDCPaint)
{
    CRect rectClip;
    // The clip box is read from the real DC before the memory DC replaces it.
    const int nClip = pDCPaint->GetClipBox(rectClip);
    CKtvPMemDC memDC(*pDCPaint, this);
    CDC* pDC = &memDC.GetDC();
    if (memDC.IsMemDC() && nClip == SIMPLEREGION) {
        // Panes outside what is being painted are skipped in the memory DC too.
        pDC->IntersectClipRect(rectClip);
    }

    // The base draws the background first, and the panes are drawn over it.
    CKtvPControlBar::DoPaint(pDC);

    CFont* pOldFont = pDC->SelectObject(CFont::FromHandle(GetBarFont()));
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOldText = pDC->SetTextColor(globalData.clrBtnText);
    const COLORREF clrOldBk = pDC->SetBkColor(globalData.clrBtnFace);

    for (int i = 0; i < m_nCount; i++) {
        OnDrawPane(pDC, &GetPanes()[i]);
    }

    pDC->SelectObject(pOldFont);
    // The grip is drawn after the panes so it lies on top of them.
    if (!m_rectSizeBox.IsRectEmpty()) {
        CKtvPVisualManager::GetInstance()->OnDrawStatusBarSizeBox(pDC, this, m_rectSizeBox);
    }
    pDC->SetTextColor(clrOldText);
    pDC->SetBkColor(clrOldBk);
    pDC->SetBkMode(nOldMode);
}

void CKtvPStatusBar::OnDrawPane(CDC* pDC, CKtvPStatusBarPaneInfo* pPane)
{
    CRect rect(pPane->rect);
    // Panes that are hidden or outside the clip region are skipped.
    if (rect.IsRectEmpty() || !pDC->RectVisible(rect)) {
        return;
    }
    // Only a custom background is filled; otherwise the bar's background shows through.
    if (pPane->clrBackground != (COLORREF)-1) {
        CBrush brush(pPane->clrBackground);
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        pDC->PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATCOPY);
        pDC->SelectObject(pOldBrush);
    }
    CKtvPVisualManager::GetInstance()->OnDrawStatusBarPaneBorder(pDC, this, rect, pPane->nID, pPane->nStyle);
    if ((pPane->nStyle & SBPS_NOBORDERS) == 0) {
        // Content sits 2 pixels in from the sides and 1 from top and bottom of a bordered pane.
        rect.DeflateRect(2, 1);
    }

    if (pPane->hImage != nullptr && pPane->cxIcon > 0) {
        // The image is centred vertically, and nCurrFrame selects the animation frame.
        const int y = rect.top + std::max(0, (rect.Height() - pPane->cyIcon) / 2);
        ImageList_DrawEx(pPane->hImage, pPane->nCurrFrame, pDC->GetSafeHdc(), rect.left, y, pPane->cxIcon,
                         pPane->cyIcon, CLR_NONE, CLR_DEFAULT, ILD_NORMAL);
    }

    CRect rectText(rect);
    if (pPane->cxIcon > 0) {
        rectText.left += pPane->cxIcon + kImageTextGap;
    }

    // A progress bar takes the place of the text completely.
    if (pPane->nProgressTotal > 0) {
        CRect rectProgress(rectText);
        rectProgress.DeflateRect(1, 1);
        const COLORREF clrBar =
            pPane->clrProgressBar == (COLORREF)-1 ? globalData.clrHilite : pPane->clrProgressBar;
        CKtvPVisualManager::GetInstance()->OnDrawStatusBarProgress(
            pDC, this, rectProgress, pPane->nProgressTotal, pPane->nProgressCurr, clrBar,
            pPane->clrProgressBarDest, pPane->clrProgressText, pPane->bProgressText);
        return;
    }

    // Text goes wherever there is room for it, also in a pane that was given
    // no text width of its own but stretches.
    if (pPane->lpszText == nullptr || rectText.IsRectEmpty()) {
        return;
    }
    // SBPS_DISABLED overrides a custom text colour.
    COLORREF clrText = pPane->clrText != (COLORREF)-1 ? pPane->clrText : globalData.clrBtnText;
    if (pPane->nStyle & SBPS_DISABLED) {
        clrText = globalData.clrGrayedText;
    }
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    pDC->DrawText(pPane->lpszText, -1, rectText, kDrawTextFlags);
    pDC->SetTextColor(clrOld);
}

// --- tooltips and command update ----------------------------------------------------------------

INT_PTR CKtvPStatusBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    // Tools from the base class win; pane tips are looked up only when no tool was hit, with the
    // pane ID as the hit code.
    INT_PTR nHit = CKtvPControlBar::OnToolHitTest(point, pTI);
    if (nHit == -1) {
        const CKtvPStatusBarPaneInfo* pPane = const_cast<CKtvPStatusBar*>(this)->PaneFromPoint(point);
        if (pPane != nullptr && pPane->lpszToolTip != nullptr) {
            nHit = pPane->nID;
            if (pTI != nullptr) {
                // The tooltip gets its own heap copy of the tip text.
                pTI->lpszText = CopyText(pPane->lpszToolTip);
                pTI->rect = pPane->rect;
                pTI->hwnd = m_hWnd;
                pTI->uId = 0;
            }
        }
    }
    // The thread's tooltip window is given the tooltip font on every hit test.
    HWND hToolTip = tw::mfc::CurrentThreadState().hToolTip;
    if (hToolTip != nullptr && ::IsWindow(hToolTip)) {
        ::SendMessage(hToolTip, WM_SETFONT, (WPARAM)globalData.fontTooltip.GetSafeHandle(), FALSE);
    }
    return nHit;
}

void CKtvPStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CKtvPStatusCmdUI state;
    // m_pOther lets the CmdUI methods reach this bar; each pane is offered to the command target
    // under its own ID.
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)m_nCount;
    for (int i = 0; i < m_nCount; i++) {
        state.m_nIndex = (UINT)i;
        state.m_nID = GetPanes()[i].nID;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    // Controls that are child windows of the bar are updated afterwards.
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CKtvPStatusCmdUI::Enable(BOOL bOn)
{
    // m_bEnableChanged tells the update that a handler acted, so the pane is not disabled for lack
    // of one.
    m_bEnableChanged = TRUE;
    auto* pBar = static_cast<CKtvPStatusBar*>(m_pOther);
    const UINT nStyle = pBar->GetPaneStyle((int)m_nIndex) & ~SBPS_DISABLED;
    pBar->SetPaneStyle((int)m_nIndex, bOn ? nStyle : nStyle | SBPS_DISABLED);
}

void CKtvPStatusCmdUI::SetCheck(int nCheck)
{
    auto* pBar = static_cast<CKtvPStatusBar*>(m_pOther);
    // A checked pane is drawn with SBPS_POPOUT.
    const UINT nStyle = pBar->GetPaneStyle((int)m_nIndex) & ~SBPS_POPOUT;
    pBar->SetPaneStyle((int)m_nIndex, nCheck != 0 ? nStyle | SBPS_POPOUT : nStyle);
}

void CKtvPStatusCmdUI::SetText(LPCTSTR lpszText)
{
    // The text is repainted at once.
    static_cast<CKtvPStatusBar*>(m_pOther)->SetPaneText((int)m_nIndex, lpszText, TRUE);
}

// --- messages ------------------------------------------------------------------------------------

LRESULT CKtvPStatusBar::OnNcHitTest(CPoint point)
{
    if (m_cxSizeBox > 0) {
        CRect rect;
        GetClientRect(rect);
        CalcInsideRect(rect, TRUE);
        // The hot area is the right end of the inside rect, one pixel narrower than the grip and
        // no wider than the height; HTBOTTOMRIGHT makes dragging there a resize.
        rect.left = rect.right - std::min(m_cxSizeBox - 1, rect.Height());
        CPoint ptClient(point);
        ScreenToClient(&ptClient);
        if (rect.PtInRect(ptClient)) {
            return HTBOTTOMRIGHT;
        }
    }
    return CKtvPControlBar::OnNcHitTest(point);
}

void CKtvPStatusBar::OnSysCommand(UINT nID, LPARAM lParam)
{
    // The low four bits of a system command are masked off before it is compared with SC_SIZE;
    // while a grip is shown, the resize goes to the frame.
    if ((nID & 0xFFF0) == SC_SIZE && m_cxSizeBox > 0) {
        if (CWnd* pFrame = KtvGetParentFrame(this)) {
            pFrame->SendMessage(WM_SYSCOMMAND, (WPARAM)nID, lParam);
            return;
        }
    }
    CKtvPControlBar::OnSysCommand(nID, lParam);
}

void CKtvPStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CKtvPBaseControlBar::OnSize(nType, cx, cy);
    // Every size change lays the panes out and repaints them.
    RelayoutAndRepaint();
}

LRESULT CKtvPStatusBar::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    // The font is only stored, not owned; a nonzero lParam asks for an immediate redraw.
    m_hFont = (HFONT)wParam;
    RecalcLayout();
    if (lParam != 0) {
        Invalidate(TRUE);
        UpdateWindow();
    }
    return 0;
}

LRESULT CKtvPStatusBar::OnGetFont(WPARAM, LPARAM) { return (LRESULT)GetBarFont(); }

LRESULT CKtvPStatusBar::OnSetText(WPARAM, LPARAM lParam)
{
    // Window text always means the text of the pane with ID 0; without one, FALSE is returned.
    const int i = CommandToIndex(0);
    if (i < 0) {
        return FALSE;
    }
    return SetPaneText(i, reinterpret_cast<LPCTSTR>(lParam), TRUE) ? TRUE : FALSE;
}

// The window-text contract: the characters copied, at most the buffer size
// less the terminator, never half a UTF-8 sequence.
LRESULT CKtvPStatusBar::OnGetText(WPARAM wParam, LPARAM lParam)
{
    const size_t cchBuffer = (size_t)wParam;
    auto* lpszBuffer = reinterpret_cast<LPTSTR>(lParam);
    if (cchBuffer == 0 || lpszBuffer == nullptr) {
        return 0;
    }
    const int i = CommandToIndex(0);
    LPCTSTR lpszText = i >= 0 ? GetPanes()[i].lpszText : nullptr;
    size_t cch = lpszText != nullptr ? std::strlen(lpszText) : 0;
    // Truncation backs off over UTF-8 continuation bytes: "abé" (a b C3 A9) in a 4-character
    // buffer gives cch 3, lands on A9 and copies only "ab".
    if (cch > cchBuffer - 1) {
        cch = cchBuffer - 1;
        while (cch > 0 && (static_cast<unsigned char>(lpszText[cch]) & 0xC0) == 0x80) {
            cch--;
        }
    }
    if (cch > 0) {
        std::memcpy(lpszBuffer, lpszText, cch);
    }
    lpszBuffer[cch] = '\0';
    return (LRESULT)cch;
}

LRESULT CKtvPStatusBar::OnGetTextLength(WPARAM, LPARAM)
{
    const int i = CommandToIndex(0);
    if (i < 0 || GetPanes()[i].lpszText == nullptr) {
        return 0;
    }
    return (LRESULT)std::strlen(GetPanes()[i].lpszText);
}

void CKtvPStatusBar::OnSettingChange(UINT, LPCTSTR) { RecalcLayout(); }

void CKtvPStatusBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (m_bPaneDoubleClick) {
        if (const CKtvPStatusBarPaneInfo* pPane = PaneFromPoint(point)) {
            CWnd* pOwner = GetOwner();
            if (pOwner == nullptr) {
                pOwner = GetParent();
            }
            if (pOwner != nullptr) {
                pOwner->PostMessage(WM_COMMAND, pPane->nID, 0);
            }
        }
    }
    CKtvPControlBar::OnLButtonDblClk(nFlags, point);
}

void CKtvPStatusBar::OnTimer(UINT_PTR nIDEvent)
{
    // The default handling comes first; only timers matching an animated pane move frames.
    Default();
    const int i = CommandToIndex((UINT)nIDEvent);
    if (i < 0 || GetPanes()[i].nFrameCount <= 0) {
        return;
    }
    CKtvPStatusBarPaneInfo& pane = GetPanes()[i];
    // Frames wrap around: with 4 frames, frame 3 goes back to 0.
    pane.nCurrFrame = (pane.nCurrFrame + 1) % pane.nFrameCount;

    CRect rect = ContentRect(pane);
    // Only the image area is invalidated, so the text does not flicker.
    rect.right = rect.left + pane.cxIcon;
    InvalidateRect(rect, FALSE);
    UpdateWindow();
    ClientToScreen(rect);
    // Popup menu shadows over this area are refreshed so they do not show an old frame.
    CKtvPPopupMenu::UpdateAllShadows(rect);
}

void CKtvPStatusBar::OnDestroy()
{
    // Resources are released while the window still exists, so SetPaneIcon can still kill the
    // animation timers.
    for (int i = 0; i < m_nCount; i++) {
        SetPaneText(i, nullptr, FALSE);
        SetPaneTipText(i, nullptr);
        SetPaneIcon(i, nullptr, FALSE);
    }
    CKtvPControlBar::OnDestroy();
}

LRESULT CKtvPStatusBar::OnStyleChanged(WPARAM wParam, LPARAM lParam)
{
    Default();
    const auto* pStyles = reinterpret_cast<const STYLESTRUCT*>(lParam);
    // A relayout happens when SBARS_SIZEGRIP is newly added to the window style, so room is made
    // for the grip.
    if ((int)wParam == GWL_STYLE && pStyles != nullptr && (pStyles->styleNew & SBARS_SIZEGRIP) != 0 &&
        (pStyles->styleOld & SBARS_SIZEGRIP) == 0) {
        RecalcLayout();
    }
    return 0;
}
