/*
 * A dialog that lists the MDI client's child windows in an owner-drawn multi-selection list box
 * and applies activate, save, close, cascade, tile and minimise to the selected ones.
 * FillWindowList rebuilds the list, storing each child's HWND as its item data and noting children
 * that have no system menu or whose Close command is disabled. SelectActive then selects only the
 * active child, and UpdateButtons enables the actions that fit the selection. Save, close and
 * minimise re-run these three steps in that order afterwards; cascade and tile leave the list as
 * it is.
 */
#include "ui/frames/KtvPWindowsManagerDlg.h"

#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "resources/resource.h"
#include "ui/frames/KtvPCodes.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPMDIFrameWnd.h"
#include "platform/mfc/CMDIFrameWnd.h"

#include <vector>

namespace {

// Minimise animation off for the life of the object; the setting comes back
// however the handler is left.
class CMinimizeAnimationOff {
public:
    // The previous animation setting is captured here and put back in the destructor, so it
    // returns even on an early exit.
    CMinimizeAnimationOff()
    {
        ANIMATIONINFO info{sizeof(ANIMATIONINFO), 0};
        if (::SystemParametersInfo(SPI_GETANIMATION, sizeof(info), &info, 0)) {
            // Only a successful read is restored later, so a failed read leaves the system setting
            // untouched in both directions.
            m_bRead = TRUE;
            m_bWasOn = info.iMinAnimate != 0;
            info.iMinAnimate = 0;
            ::SystemParametersInfo(SPI_SETANIMATION, sizeof(info), &info, 0);
        }
    }
    ~CMinimizeAnimationOff()
    {
        if (!m_bRead)
            return;
        ANIMATIONINFO info{sizeof(ANIMATIONINFO), m_bWasOn ? 1 : 0};
        ::SystemParametersInfo(SPI_SETANIMATION, sizeof(info), &info, 0);
    }
    CMinimizeAnimationOff(const CMinimizeAnimationOff&) = delete;
    CMinimizeAnimationOff& operator=(const CMinimizeAnimationOff&) = delete;

private:
    BOOL m_bRead = FALSE;
    BOOL m_bWasOn = FALSE;
};

std::vector<int> SelectedItems(const CListBox& list)
{
    // GetSelCount gives a negative error value for a single-selection list, and clamping it to 0
    // turns that into an empty result. GetSelItems returns the indices in ascending order, which
    // the reverse loops below rely on.
    std::vector<int> items(static_cast<size_t>(std::max(list.GetSelCount(), 0)));
    if (!items.empty())
        list.GetSelItems(static_cast<int>(items.size()), items.data());
    return items;
}

}  // namespace

BEGIN_MESSAGE_MAP(CKtvPWindowsManagerDlg, CDialog)
    ON_BN_CLICKED(IDC_KTVP_WINDOWS_ACTIVATE, OnActivate)
    ON_LBN_DBLCLK(IDC_KTVP_WINDOWS_LIST, OnActivate)
    ON_BN_CLICKED(IDC_KTVP_WINDOWS_SAVE, OnSave)
    ON_BN_CLICKED(IDC_KTVP_WINDOWS_CLOSE, OnCloseWindows)
    ON_BN_CLICKED(IDC_KTVP_WINDOWS_CASCADE, OnCascade)
    ON_BN_CLICKED(IDC_KTVP_WINDOWS_TILE_HORZ, OnTileHorz)
    ON_BN_CLICKED(IDC_KTVP_WINDOWS_TILE_VERT, OnTileVert)
    ON_BN_CLICKED(IDC_KTVP_WINDOWS_MINIMIZE, OnMinimize)
    ON_LBN_SELCHANGE(IDC_KTVP_WINDOWS_LIST, OnSelChange)
    ON_BN_CLICKED(ID_HELP, OnHelpButton)
    ON_MESSAGE(WM_HELP, OnHelpMessage)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CKtvPWindowsManagerDlg::CKtvPWindowsManagerDlg(CMDIFrameWnd* pMDIFrame, BOOL bShowHelp)
    : CDialog(IDD_KTVP_WINDOWS, pMDIFrame),
      m_pMDIFrame(pMDIFrame),
      m_bShowHelp(bShowHelp),
      m_bMDIActions(TRUE),
      m_lstCloseDisabled(10)
{
}

CKtvPWindowsManagerDlg::~CKtvPWindowsManagerDlg() = default;

void CKtvPWindowsManagerDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Binds m_wndList to the dialog's list control; every later list call depends on it, so base
    // OnInitDialog must run before FillWindowList.
    DDX_Control(pDX, IDC_KTVP_WINDOWS_LIST, m_wndList);
}

HWND CKtvPWindowsManagerDlg::GetMDIClient() const
{
    // m_pMDIFrame is dereferenced without a check, so the dialog must be built with a non-null MDI
    // frame.
    return m_pMDIFrame->m_hWndMDIClient;
}

BOOL CKtvPWindowsManagerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    // The list is filled first because filling recomputes m_bMDIActions, overwriting the TRUE set
    // by the constructor.
    FillWindowList();
    if (!m_bMDIActions) {
        // When any child lacks a system menu, the arrange and minimise buttons are hidden rather
        // than just disabled.
        for (UINT uiID : {IDC_KTVP_WINDOWS_TILE_HORZ, IDC_KTVP_WINDOWS_TILE_VERT, IDC_KTVP_WINDOWS_CASCADE,
                          IDC_KTVP_WINDOWS_MINIMIZE})
            ::ShowWindow(::GetDlgItem(GetSafeHwnd(), static_cast<int>(uiID)), SW_HIDE);
    }
    SelectActive();
    UpdateButtons();
    ::ShowWindow(::GetDlgItem(GetSafeHwnd(), ID_HELP), m_bShowHelp ? SW_SHOW : SW_HIDE);
    return TRUE;
}

void CKtvPWindowsManagerDlg::FillWindowList()
{
    m_wndList.SendMessage(WM_SETREDRAW, FALSE);
    m_wndList.ResetContent();
    m_bMDIActions = TRUE;
    m_lstCloseDisabled.RemoveAll();

    for (HWND hwndChild = ::GetWindow(GetMDIClient(), GW_CHILD); hwndChild != nullptr;
         hwndChild = ::GetWindow(hwndChild, GW_HWNDNEXT)) {
        // The buffer is one character longer than the count passed and starts zeroed, so the title
        // is always terminated; longer titles are cut at 256 characters.
        TCHAR szText[256 + 1] = {};
        ::GetWindowText(hwndChild, szText, 256);
        const int nItem = m_wndList.AddString(szText);
        // The stored handle can go stale if the child closes while the dialog is open, which is
        // why activation and drawing check IsWindow.
        m_wndList.SetItemData(nItem, reinterpret_cast<DWORD_PTR>(hwndChild));

        HMENU hSysMenu = (::GetWindowLong(hwndChild, GWL_STYLE) & WS_SYSMENU) ? ::GetSystemMenu(hwndChild, FALSE)
                                                                               : nullptr;
        if (hSysMenu == nullptr) {
            // A single child without a system menu turns off the MDI actions for the whole dialog,
            // not just for that child.
            m_bMDIActions = FALSE;
            continue;
        }
        MENUITEMINFO mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_STATE;
        // If the Close item's state cannot be read, the child is treated as not closable.
        if (!::GetMenuItemInfo(hSysMenu, SC_CLOSE, FALSE, &mii) || (mii.fState & (MFS_DISABLED | MFS_GRAYED)))
            m_lstCloseDisabled.AddTail(hwndChild);
    }

    m_wndList.SendMessage(WM_SETREDRAW, TRUE);
}

void CKtvPWindowsManagerDlg::SelectActive()
{
    const int nCount = m_wndList.GetCount();
    if (nCount <= 0)
        return;

    m_wndList.SendMessage(WM_SETREDRAW, FALSE);
    // A range whose first index is greater than its last deselects it. With 3 items this passes 2
    // and 0, which clears items 0 to 2 before the active one is selected.
    m_wndList.SendMessage(LB_SELITEMRANGEEX, static_cast<WPARAM>(nCount - 1), 0);

    // If there is no active child, no item matches and the list is left with nothing selected.
    const HWND hwndActive = reinterpret_cast<HWND>(::SendMessage(GetMDIClient(), WM_MDIGETACTIVE, 0, 0));
    for (int i = 0; i < nCount; i++) {
        if (reinterpret_cast<HWND>(m_wndList.GetItemData(i)) == hwndActive) {
            m_wndList.SetSel(i, TRUE);
            break;
        }
    }
    m_wndList.SendMessage(WM_SETREDRAW, TRUE);
}

void CKtvPWindowsManagerDlg::UpdateButtons()
{
    const std::vector<int> selected = SelectedItems(m_wndList);
    const int nSel = static_cast<int>(selected.size());

    // Close needs at least one selected window, and it is disabled as soon as any selected window
    // cannot be closed.
    BOOL bCloseEnabled = nSel > 0;
    for (int nItem : selected) {
        if (m_lstCloseDisabled.Find(reinterpret_cast<HWND>(m_wndList.GetItemData(nItem))) != nullptr) {
            bCloseEnabled = FALSE;
            break;
        }
    }

    const HWND hwndDlg = GetSafeHwnd();
    ::EnableWindow(::GetDlgItem(hwndDlg, IDC_KTVP_WINDOWS_CLOSE), bCloseEnabled);
    ::EnableWindow(::GetDlgItem(hwndDlg, IDC_KTVP_WINDOWS_SAVE), nSel > 0);
    ::EnableWindow(::GetDlgItem(hwndDlg, IDC_KTVP_WINDOWS_TILE_HORZ), m_bMDIActions && nSel > 1);
    ::EnableWindow(::GetDlgItem(hwndDlg, IDC_KTVP_WINDOWS_TILE_VERT), m_bMDIActions && nSel > 1);
    ::EnableWindow(::GetDlgItem(hwndDlg, IDC_KTVP_WINDOWS_CASCADE), m_bMDIActions && nSel > 1);
    ::EnableWindow(::GetDlgItem(hwndDlg, IDC_KTVP_WINDOWS_MINIMIZE), m_bMDIActions && nSel > 0);
    ::EnableWindow(::GetDlgItem(hwndDlg, IDC_KTVP_WINDOWS_ACTIVATE), nSel == 1);
}

// Redrawing of the parent is suspended while a child is restored and activated, and it is turned
// back on and forced on every path out.
void CKtvPWindowsManagerDlg::OnActivate()
{
    CWnd* pParent = GetParent();
    if (pParent != nullptr)
        pParent->SendMessage(WM_SETREDRAW, FALSE);

    const std::vector<int> selected = SelectedItems(m_wndList);
    // Acts only on exactly one selection. The dialog closes with IDOK only when that window still
    // exists; otherwise it stays open.
    if (selected.size() == 1) {
        const HWND hwnd = reinterpret_cast<HWND>(m_wndList.GetItemData(selected[0]));
        if (::IsWindow(hwnd)) {
            WINDOWPLACEMENT wp{};
            wp.length = sizeof(wp);
            ::GetWindowPlacement(hwnd, &wp);
            // A minimised child is restored before it is made active.
            if (wp.showCmd == SW_SHOWMINIMIZED)
                ::ShowWindow(hwnd, SW_RESTORE);
            ::SendMessage(GetMDIClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hwnd), 0);
            EndDialog(IDOK);
        }
    }

    if (pParent != nullptr) {
        pParent->SendMessage(WM_SETREDRAW, TRUE);
        pParent->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}

void CKtvPWindowsManagerDlg::OnSave()
{
    // Only items whose window has a permanent CFrameWnd object and an active document are saved.
    // Saving goes through the document's SaveModified.
    for (int nItem : SelectedItems(m_wndList)) {
        const HWND hwnd = reinterpret_cast<HWND>(m_wndList.GetItemData(nItem));
        CWnd* pWnd = CWnd::FromHandlePermanent(hwnd);
        if (pWnd == nullptr || !pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            continue;
        if (CDocument* pDoc = static_cast<CFrameWnd*>(pWnd)->GetActiveDocument())
            pDoc->SaveModified();
    }
    // The list is rebuilt so any changes that saving made to window titles show.
    FillWindowList();
    SelectActive();
    UpdateButtons();
}

void CKtvPWindowsManagerDlg::OnCloseWindows()
{
    if (m_wndList.GetCount() > 0) {
        m_wndList.SendMessage(WM_SETREDRAW, FALSE);
        const std::vector<int> selected = SelectedItems(m_wndList);
        std::vector<HWND> children;
        // The handles are collected, highest index first, before any window is closed, so closing
        // cannot shift the indices still to be read.
        for (auto it = selected.rbegin(); it != selected.rend(); ++it)
            children.push_back(reinterpret_cast<HWND>(m_wndList.GetItemData(*it)));
        // The library's frame lets the application close them its own way.
        if (auto* pFrame = dynamic_cast<CKtvPMDIFrameWnd*>(m_pMDIFrame))
            pFrame->CloseMDIChildren(children);
        else
            CKtvPMDIFrameWnd::CloseMDIChildrenInTurn(GetMDIClient(), children);
        m_wndList.SendMessage(WM_SETREDRAW, TRUE);
    }
    FillWindowList();
    SelectActive();
    UpdateButtons();
}

void CKtvPWindowsManagerDlg::OnMinimize()
{
    // Turns animation off for the loop below; it comes back when the handler returns.
    CMinimizeAnimationOff animationOff;

    m_wndList.SendMessage(WM_SETREDRAW, FALSE);
    const std::vector<int> selected = SelectedItems(m_wndList);
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        ::ShowWindow(reinterpret_cast<HWND>(m_wndList.GetItemData(*it)), SW_MINIMIZE);
    m_wndList.SendMessage(WM_SETREDRAW, TRUE);

    FillWindowList();
    SelectActive();
    UpdateButtons();
}

// Restores every selected child and minimises every other one, then sends the arrange message, so
// only the selected windows are tiled or cascaded. For example, with four items of which 1 and 3
// are selected, items 0 and 2 are minimised and items 1 and 3 are arranged.
void CKtvPWindowsManagerDlg::MDIMessage(UINT uMsg, WPARAM wParam)
{
    CWaitCursor wait;
    CMinimizeAnimationOff animationOff;

    const int nCount = m_wndList.GetCount();
    // The early return comes before LockWindowUpdate, so no lock is left behind; the wait cursor
    // and animation objects still undo themselves.
    if (nCount <= 0)
        return;

    ::LockWindowUpdate(GetMDIClient());
    for (int i = nCount - 1; i >= 0; i--) {
        const HWND hwnd = reinterpret_cast<HWND>(m_wndList.GetItemData(i));
        ::ShowWindow(hwnd, m_wndList.GetSel(i) > 0 ? SW_RESTORE : SW_MINIMIZE);
    }
    ::SendMessage(GetMDIClient(), uMsg, wParam, 0);
    ::LockWindowUpdate(nullptr);
}

void CKtvPWindowsManagerDlg::OnCascade()
{
    MDIMessage(WM_MDICASCADE, 0);
}

void CKtvPWindowsManagerDlg::OnTileHorz()
{
    MDIMessage(WM_MDITILE, MDITILE_HORIZONTAL);
}

void CKtvPWindowsManagerDlg::OnTileVert()
{
    MDIMessage(WM_MDITILE, MDITILE_VERTICAL);
}

void CKtvPWindowsManagerDlg::OnSelChange()
{
    UpdateButtons();
}

void CKtvPWindowsManagerDlg::OnHelpButton()
{
    CWinThread* pThread = AfxGetThread();
    CWnd* pMainWnd = pThread != nullptr ? pThread->m_pMainWnd : nullptr;
    if (pMainWnd != nullptr)
        pMainWnd->SendMessage(KTVM_WINDOW_HELP, 0, reinterpret_cast<LPARAM>(this));
}

LRESULT CKtvPWindowsManagerDlg::OnHelpMessage(WPARAM, LPARAM)
{
    // The F1 help message is handled like the Help button.
    OnHelpButton();
    return FALSE;
}

void CKtvPWindowsManagerDlg::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDIS)
{
    // Owner-drawn controls other than the list go to the base handler.
    if (nIDCtl != IDC_KTVP_WINDOWS_LIST) {
        CDialog::OnDrawItem(nIDCtl, lpDIS);
        return;
    }
    // An item ID of -1 means the list is empty; nothing is drawn, not even a focus rectangle.
    if (static_cast<int>(lpDIS->itemID) == -1)
        return;

    const BOOL bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
    HBRUSH hBrush = ::GetSysColorBrush(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    const COLORREF clrText = bSelected ? globalData.clrTextHilite : globalData.clrWindowText;
    const HDC hdc = lpDIS->hDC;
    const CRect rectItem(lpDIS->rcItem);

    // The background is filled only for a full draw or a selection change; a focus-only action
    // leaves it and still redraws the text and icon.
    if (lpDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))
        ::FillRect(hdc, &rectItem, hBrush);

    const COLORREF clrTextOld = ::SetTextColor(hdc, clrText);
    const int nBkModeOld = ::SetBkMode(hdc, TRANSPARENT);

    CString strText;
    m_wndList.GetText(static_cast<int>(lpDIS->itemID), strText);
    CRect rectText = rectItem;
    // The text starts after a square icon cell as wide as the item is tall, plus 4 pixels. For
    // example, a 16-pixel item puts the icon at left+2 and the text at left+20.
    rectText.left += rectItem.Height() + 4;
    ::DrawText(hdc, strText, strText.GetLength(), &rectText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);

    const HWND hwndChild = reinterpret_cast<HWND>(lpDIS->itemData);
    if (::IsWindow(hwndChild)) {
        // Uses the window class's small icon; a class without one shows text only.
        const HICON hIcon = reinterpret_cast<HICON>(::GetClassLongPtr(hwndChild, GCLP_HICONSM));
        if (hIcon != nullptr)
            ::DrawIconEx(hdc, rectItem.left + 2, rectItem.top, hIcon, rectItem.Height(), rectItem.Height(), 0,
                         nullptr, DI_NORMAL);
    }

    ::SetTextColor(hdc, clrTextOld);
    ::SetBkMode(hdc, nBkModeOld);

    // The focus rectangle is drawn last and XOR-drawn, so drawing it again on the next focus
    // change removes it.
    if (lpDIS->itemAction & ODA_FOCUS)
        ::DrawFocusRect(hdc, &rectItem);
}
