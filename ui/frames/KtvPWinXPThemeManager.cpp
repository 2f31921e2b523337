/*
 * Loads UxTheme.dll at construction, resolves its entry points by name, and opens one theme handle
 * for each window class in s_slots against the main window. UpdateSystemColors closes and reopens
 * all the handles, CleanUp closes them, and the destructor closes them and frees the library. Each
 * Draw method first checks the handle it needs and returns FALSE when that handle is not open, so
 * the caller can draw by its own means. TRUE means the themed drawing has been done.
 */
#include "ui/frames/KtvPWinXPThemeManager.h"

#include "platform/mfc/CDC.h"
#include "platform/mfc/CWinThread.h"
#include "platform/win32/kernel/Modules.h"
#include "ui/controls/KtvPButton.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPVisualManager.h"

namespace {

// Parts and states of the themed drawings.
constexpr int kPushButtonPart = 1;
constexpr int kPushButtonNormal = 1;
constexpr int kPushButtonHot = 2;
constexpr int kPushButtonPressed = 3;
constexpr int kPushButtonDisabled = 4;
constexpr int kProgressBarPart = 1;
constexpr int kProgressChunkPart = 3;
constexpr int kComboDropButtonPart = 1;

// When the name is not exported, pfn becomes null; UpdateSystemColors tests the resolved pointers
// before it opens any handle.
template <typename F>
void Resolve(HMODULE hModule, LPCSTR lpszName, F& pfn)
{
    // Through the generic function type: the entry's own type is the caller's to know.
    pfn = reinterpret_cast<F>(reinterpret_cast<void (*)()>(::GetProcAddress(hModule, lpszName)));
}

}  // namespace

// Each entry pairs a pointer to a handle member with the class name passed to OpenThemeData.
// UpdateSystemColors and CleanUp both walk this table, so a handle added here is opened and closed
// with the rest.
const CKtvPWinXPThemeManager::ThemeSlot CKtvPWinXPThemeManager::s_slots[15] = {
    {&CKtvPWinXPThemeManager::m_hThemeToolBar, u"TOOLBAR"},
    {&CKtvPWinXPThemeManager::m_hThemeButton, u"BUTTON"},
    {&CKtvPWinXPThemeManager::m_hThemeStatusBar, u"STATUS"},
    {&CKtvPWinXPThemeManager::m_hThemeWindow, u"WINDOW"},
    {&CKtvPWinXPThemeManager::m_hThemeRebar, u"REBAR"},
    {&CKtvPWinXPThemeManager::m_hThemeComboBox, u"COMBOBOX"},
    {&CKtvPWinXPThemeManager::m_hThemeProgress, u"PROGRESS"},
    {&CKtvPWinXPThemeManager::m_hThemeHeader, u"HEADER"},
    {&CKtvPWinXPThemeManager::m_hThemeScrollBar, u"SCROLLBAR"},
    {&CKtvPWinXPThemeManager::m_hThemeExplorerBar, u"EXPLORERBAR"},
    {&CKtvPWinXPThemeManager::m_hThemeTree, u"TREEVIEW"},
    {&CKtvPWinXPThemeManager::m_hThemeStartPanel, u"STARTPANEL"},
    {&CKtvPWinXPThemeManager::m_hThemeTaskBand, u"TASKBAND"},
    {&CKtvPWinXPThemeManager::m_hThemeTaskBar, u"TASKBAR"},
    {&CKtvPWinXPThemeManager::m_hThemeSpin, u"SPIN"},
};

CKtvPWinXPThemeManager::CKtvPWinXPThemeManager()
{
    // Without the library the constructor returns before any handle is opened, and
    // UpdateSystemColors and the destructor then do nothing.
    m_hThemeDLL = ::LoadLibrary("UxTheme.dll");
    if (m_hThemeDLL == nullptr)
        return;
    Resolve(m_hThemeDLL, "OpenThemeData", m_pfOpenThemeData);
    Resolve(m_hThemeDLL, "CloseThemeData", m_pfCloseThemeData);
    Resolve(m_hThemeDLL, "DrawThemeBackground", m_pfDrawThemeBackground);
    Resolve(m_hThemeDLL, "GetThemeColor", m_pfGetThemeColor);
    Resolve(m_hThemeDLL, "GetThemeSysColor", m_pfGetThemeSysColor);
    Resolve(m_hThemeDLL, "GetCurrentThemeName", m_pfGetCurrentThemeName);
    Resolve(m_hThemeDLL, "GetWindowTheme", m_pfGetWindowTheme);
    // Opens the handles at once, so the Draw methods work before any colour change is reported.
    UpdateSystemColors();
}

CKtvPWinXPThemeManager::~CKtvPWinXPThemeManager()
{
    if (m_hThemeDLL == nullptr)
        return;
    CleanUp();
    ::FreeLibrary(m_hThemeDLL);
}

void CKtvPWinXPThemeManager::UpdateSystemColors()
{
    if (m_hThemeDLL == nullptr)
        return;
    // Closes the old handles first, so a repeated call after a theme change leaks nothing and gets
    // fresh handles.
    CleanUp();
    // Handles are opened only when open, close and draw are all resolved, so an open handle means
    // DrawThemeBackground can be called; the Draw methods rely on this without testing it.
    if (m_pfOpenThemeData == nullptr || m_pfCloseThemeData == nullptr || m_pfDrawThemeBackground == nullptr)
        return;
    CWnd* pMainWnd = AfxGetMainWnd();
    // With no main window, the themes are opened for a null window.
    const HWND hwnd = pMainWnd != nullptr ? pMainWnd->GetSafeHwnd() : nullptr;
    for (const ThemeSlot& slot : s_slots)
        this->*slot.handle = m_pfOpenThemeData(hwnd, slot.className);
}

void CKtvPWinXPThemeManager::CleanUp()
{
    for (const ThemeSlot& slot : s_slots) {
        HTHEME& hTheme = this->*slot.handle;
        // The handle is set to null even when it cannot be closed, so later Draw calls treat it as
        // not open.
        if (hTheme != nullptr && m_pfCloseThemeData != nullptr)
            m_pfCloseThemeData(hTheme);
        hTheme = nullptr;
    }
}

BOOL CKtvPWinXPThemeManager::DrawPushButton(CDC* pDC, CRect rect, CKtvPButton* pButton, UINT)
{
    if (m_hThemeButton == nullptr || pButton == nullptr)
        return FALSE;
    // The states are checked in this order: disabled, then pressed (pushed while hot, or checked),
    // then hot, else normal. For example, a checked button that is not under the mouse still draws
    // pressed.
    int nState = kPushButtonNormal;
    if (!pButton->IsWindowEnabled())
        nState = kPushButtonDisabled;
    else if ((pButton->IsPushed() && pButton->IsHighlighted()) || pButton->SendMessage(BM_GETCHECK) != 0)
        nState = kPushButtonPressed;
    else if (pButton->IsHighlighted())
        nState = kPushButtonHot;
    // The parent's background is painted first, so any part of the rectangle that the themed image
    // leaves uncovered shows the parent.
    globalData.DrawParentBackground(pButton, pDC);
    m_pfDrawThemeBackground(m_hThemeButton, pDC->GetSafeHdc(), kPushButtonPart, nState, &rect, nullptr);
    return TRUE;
}

BOOL CKtvPWinXPThemeManager::DrawStatusBarProgress(CDC* pDC, CKtvPStatusBar*, CRect rectProgress, int nProgressTotal,
                                                   int nProgressCurr, COLORREF, COLORREF, COLORREF,
                                                   BOOL bProgressText)
{
    if (m_hThemeProgress == nullptr)
        return FALSE;
    m_pfDrawThemeBackground(m_hThemeProgress, pDC->GetSafeHdc(), kProgressBarPart, 0, &rectProgress, nullptr);
    // With a zero total only the empty track is drawn, and the percentage helpers are never
    // called.
    if (nProgressTotal == 0)
        return TRUE;
    CRect rectChunk = rectProgress;
    // The chunk is inset 3 pixels on each side, and its width comes from the inner width. For
    // example, a 100-pixel bar gives the helper 94 pixels to fill.
    rectChunk.DeflateRect(3, 3);
    rectChunk.right = rectChunk.left + KtvProgressFilledWidth(rectChunk.Width(), nProgressTotal, nProgressCurr);
    m_pfDrawThemeBackground(m_hThemeProgress, pDC->GetSafeHdc(), kProgressChunkPart, 0, &rectChunk, nullptr);
    if (bProgressText) {
        CString strText;
        // The percentage is centred over the whole bar, not just over the filled chunk.
        strText.Format("%d%%", KtvProgressPercent(nProgressTotal, nProgressCurr));
        const COLORREF clrOld = pDC->SetTextColor(globalData.clrBtnText);
        pDC->DrawText(strText, rectProgress, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        pDC->SetTextColor(clrOld);
    }
    return TRUE;
}

BOOL CKtvPWinXPThemeManager::DrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
                                                 BOOL bIsHighlighted)
{
    if (m_hThemeComboBox == nullptr)
        return FALSE;
    // The same order as the push button: disabled beats dropped, and dropped beats hot.
    const int nState = bDisabled ? 4 : bIsDropped ? 3 : bIsHighlighted ? 2 : 1;
    m_pfDrawThemeBackground(m_hThemeComboBox, pDC->GetSafeHdc(), kComboDropButtonPart, nState, &rect, nullptr);
    return TRUE;
}

BOOL CKtvPWinXPThemeManager::DrawComboBorder(CDC* pDC, CRect rect, BOOL, BOOL bIsDropped, BOOL bIsHighlighted)
{
    if (m_hThemeWindow == nullptr)
        return FALSE;
    // A highlight frame is drawn only when dropped or hot, one pixel inside the rectangle.
    // Otherwise nothing is drawn, yet TRUE still tells the caller the border is done. The disabled
    // flag is ignored.
    if (bIsDropped || bIsHighlighted) {
        rect.DeflateRect(1, 1);
        pDC->Draw3dRect(rect, globalData.clrHilite, globalData.clrHilite);
    }
    return TRUE;
}
