/*
 * A customize-sheet page that lists the frame's toolbars with a check box each, plus a small
 * dialog that asks for a toolbar name. Each list item carries its toolbar pointer as item data;
 * checking or double-clicking an item shows or hides that bar, and OnSelchangeToolbarList enables
 * Reset, Delete, Rename and Text labels from the selected bar's abilities. New, rename and delete
 * go through the name dialog and the parent frame's KTVM_CREATETOOLBAR and KTVM_DELETETOOLBAR
 * messages, then rebuild the item concerned. m_pSelectedToolbar is the bar the buttons act on and
 * is refreshed each time the selection handler runs.
 */
#include "ui/commandbars/KtvPToolbarsPage.h"

#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "resources/CustomizeIds.h"
#include "resources/resource.h"
#include "ui/commandbars/KtvPCommandManager.h"
#include "ui/commandbars/KtvPDropDownToolBar.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/commandbars/KtvPToolbarCustomize.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "ui/frames/KtvPCodes.h"

// --- the Toolbar Name dialog ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CKtvPToolbarNameDlg, CDialog)
    ON_EN_UPDATE(IDC_KTVP_TOOLBAR_NAME, OnUpdateToolbarName)
END_MESSAGE_MAP()

CKtvPToolbarNameDlg::CKtvPToolbarNameDlg(CWnd* pParent) : CDialog(IDD_KTVP_TOOLBAR_NAME, pParent) {}

CKtvPToolbarNameDlg::~CKtvPToolbarNameDlg() = default;

void CKtvPToolbarNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOk);
    // DDX_Text puts a preset name into the edit when the dialog opens and pulls the typed text
    // back on each UpdateData().
    DDX_Text(pDX, IDC_KTVP_TOOLBAR_NAME, m_strToolbarName);
}

BOOL CKtvPToolbarNameDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A name preset by the caller, as rename does, enables OK at once; an empty one keeps it off.
    m_btnOk.EnableWindow(!m_strToolbarName.IsEmpty());
    return TRUE;
}

void CKtvPToolbarNameDlg::OnUpdateToolbarName()
{
    // Each edit update pulls the text in, so OK stays disabled whenever the field is empty.
    UpdateData();
    m_btnOk.EnableWindow(!m_strToolbarName.IsEmpty());
}

// --- the page ------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CKtvPToolbarsPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CKtvPToolbarsPage, CPropertyPage)
    ON_LBN_SELCHANGE(IDC_KTVP_TOOLBAR_LIST, OnSelchangeToolbarList)
    ON_LBN_DBLCLK(IDC_KTVP_TOOLBAR_LIST, OnDblclkToolbarList)
    ON_BN_CLICKED(IDC_KTVP_TOOLBAR_RESET, OnResetToolbar)
    ON_BN_CLICKED(IDC_KTVP_TOOLBAR_RESET_ALL, OnResetAllToolbars)
    ON_BN_CLICKED(IDC_KTVP_TOOLBAR_NEW, OnNewToolbar)
    ON_BN_CLICKED(IDC_KTVP_TOOLBAR_RENAME, OnRenameToolbar)
    ON_BN_CLICKED(IDC_KTVP_TOOLBAR_DELETE, OnDeleteToolbar)
    ON_BN_CLICKED(IDC_KTVP_TOOLBAR_TEXT_LABELS, OnTextLabels)
END_MESSAGE_MAP()

namespace {

// A bar with no window title is listed, and named in prompts, as the untitled string.
CString ToolbarsPageName(const CKtvPToolBar* pToolBar)
{
    CString strName;
    pToolBar->GetWindowText(strName);
    if (strName.IsEmpty())
        strName.LoadString(IDS_KTVP_UNTITLED);
    return strName;
}

int ToolbarsPageAsk(UINT nIDPrompt, const CString& strName)
{
    CString strFormat;
    strFormat.LoadString(nIDPrompt);
    CString strPrompt;
    // The prompt resource is a format with one string slot that receives the name.
    strPrompt.Format(strFormat, static_cast<LPCTSTR>(strName));
    return AfxMessageBox(strPrompt, MB_YESNO | MB_ICONQUESTION);
}

}  // namespace

CKtvPToolbarsPage::CKtvPToolbarsPage(CFrameWnd* pParentFrame)
    : CPropertyPage(IDD_KTVP_TOOLBARS_PAGE), m_pParentFrame(pParentFrame)
{
}

CKtvPToolbarsPage::~CKtvPToolbarsPage() = default;

void CKtvPToolbarsPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KTVP_TOOLBAR_TEXT_LABELS, m_bntTextLabels);
    DDX_Control(pDX, IDC_KTVP_TOOLBAR_RENAME, m_bntRenameToolbar);
    DDX_Control(pDX, IDC_KTVP_TOOLBAR_NEW, m_btnNewToolbar);
    DDX_Control(pDX, IDC_KTVP_TOOLBAR_DELETE, m_btnDelete);
    DDX_Control(pDX, IDC_KTVP_TOOLBAR_RESET, m_btnReset);
    DDX_Control(pDX, IDC_KTVP_TOOLBAR_LIST, m_wndToolbarList);
    DDX_Check(pDX, IDC_KTVP_TOOLBAR_TEXT_LABELS, m_bTextLabels);
}

BOOL CKtvPToolbarsPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Without user-defined toolbars New, Delete and Rename are hidden, and New is disabled as
    // well.
    if (!m_bUserDefinedToolbars) {
        m_btnNewToolbar.EnableWindow(FALSE);
        m_btnNewToolbar.ShowWindow(SW_HIDE);
        m_btnDelete.ShowWindow(SW_HIDE);
        m_bntRenameToolbar.ShowWindow(SW_HIDE);
    }

    // Only bars under the same top-level frame as the parent frame are listed; with no parent
    // frame that means bars whose top-level frame is null.
    CFrameWnd* pTopFrame = m_pParentFrame != nullptr ? m_pParentFrame->GetTopLevelFrame() : nullptr;
    const CObList& toolbars = CKtvPToolBar::GetAllToolbars();
    for (POSITION pos = toolbars.GetHeadPosition(); pos != nullptr;) {
        auto* pToolBar = static_cast<CKtvPToolBar*>(toolbars.GetNext(pos));
        // Dead windows, drop-down toolbars and bars that refuse the list are skipped.
        if (pToolBar == nullptr || !::IsWindow(pToolBar->GetSafeHwnd()) ||
            pToolBar->IsKindOf(RUNTIME_CLASS(CKtvPDropDownToolBar)) || pToolBar->GetTopLevelFrame() != pTopFrame ||
            !pToolBar->AllowShowOnList())
            continue;
        const int iItem = m_wndToolbarList.AddString(ToolbarsPageName(pToolBar));
        // Every handler reaches the bar through this item data, so it is set on the index
        // AddString has just returned.
        m_wndToolbarList.SetItemDataPtr(iItem, pToolBar);
        m_wndToolbarList.SetCheck(iItem, (pToolBar->GetStyle() & WS_VISIBLE) ? 1 : 0);
        // A bar that can't be closed gets a disabled item.
        m_wndToolbarList.EnableItem(iItem, pToolBar->CanBeClosed());
    }

    // The Text labels box stays only when the customize sheet asked for it in its flags; a parent
    // that is not such a sheet leaves it shown.
    auto* pSheet = dynamic_cast<CKtvPToolbarCustomize*>(GetParent());
    if (pSheet != nullptr && !(pSheet->m_uiFlags & KTVCUSTOMIZE_TEXT_LABELS))
        m_bntTextLabels.ShowWindow(SW_HIDE);
    return TRUE;
}

int CKtvPToolbarsPage::FindToolbarItem(const CKtvPToolBar* pToolBar) const
{
    // Before the page's window exists there is no list to search, so a caller such as
    // OnToolbarShown gets -1 and does nothing.
    if (!::IsWindow(m_wndToolbarList.GetSafeHwnd()))
        return -1;
    for (int i = 0; i < m_wndToolbarList.GetCount(); i++) {
        if (m_wndToolbarList.GetItemDataPtr(i) == pToolBar)
            return i;
    }
    return -1;
}

// Keeps the check in step when a bar is shown or hidden from outside the page; bars not on the
// list are ignored.
void CKtvPToolbarsPage::OnToolbarShown(CKtvPToolBar* pToolBar, BOOL bShow)
{
    const int iItem = FindToolbarItem(pToolBar);
    if (iItem >= 0)
        m_wndToolbarList.SetCheck(iItem, bShow ? 1 : 0);
}

void CKtvPToolbarsPage::OnSelchangeToolbarList()
{
    const int iSel = m_wndToolbarList.GetCurSel();
    // No selection: the pointer is cleared and every per-bar button is disabled.
    if (iSel < 0) {
        m_pSelectedToolbar = nullptr;
        m_btnReset.EnableWindow(FALSE);
        m_btnDelete.EnableWindow(FALSE);
        m_bntRenameToolbar.EnableWindow(FALSE);
        m_bntTextLabels.EnableWindow(FALSE);
        return;
    }
    m_pSelectedToolbar = static_cast<CKtvPToolBar*>(m_wndToolbarList.GetItemDataPtr(iSel));
    // Only user-defined bars can be deleted or renamed.
    m_btnReset.EnableWindow(m_pSelectedToolbar->CanBeRestored());
    const BOOL bUserDefined = m_pSelectedToolbar->IsUserDefined();
    m_btnDelete.EnableWindow(bUserDefined);
    m_bntRenameToolbar.EnableWindow(bUserDefined);
    m_bntTextLabels.EnableWindow(m_pSelectedToolbar->AllowShowTextLabels());
    // The box shows the selected bar's own setting; UpdateData(FALSE) pushes it to the control.
    m_bTextLabels = m_pSelectedToolbar->m_bTextLabels;
    UpdateData(FALSE);
}

BOOL CKtvPToolbarsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // CLBN_CHKCHANGE comes from the list as a WM_COMMAND with the code in the high word; the
    // message map has no entry for it, so it is caught here.
    if (LOWORD(wParam) == IDC_KTVP_TOOLBAR_LIST && HIWORD(wParam) == CLBN_CHKCHANGE) {
        OnCheckChanged();
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

void CKtvPToolbarsPage::OnCheckChanged()
{
    // A click on a box toggles it without selecting its item: the item whose
    // check no longer matches its toolbar is the one to act on.
    for (int i = 0; i < m_wndToolbarList.GetCount(); ++i) {
        auto* pToolBar = static_cast<CKtvPToolBar*>(m_wndToolbarList.GetItemDataPtr(i));
        const BOOL bChecked = m_wndToolbarList.GetCheck(i) != 0;
        // Items that already match their bar are skipped, so one pass finds the toggled one.
        if (pToolBar == nullptr || bChecked == pToolBar->IsWindowVisible())
            continue;
        if (pToolBar->CanBeClosed()) {
            pToolBar->ShowControlBar(bChecked, FALSE, TRUE);
        } else if (!bChecked) {
            // A bar that can't be closed has its check put back, with a beep.
            m_wndToolbarList.SetCheck(i, 1);
            ::MessageBeep((UINT)-1);
        }
    }
}

void CKtvPToolbarsPage::OnDblclkToolbarList()
{
    const int iSel = m_wndToolbarList.GetCurSel();
    if (iSel >= 0) {
        m_pSelectedToolbar = static_cast<CKtvPToolBar*>(m_wndToolbarList.GetItemDataPtr(iSel));
        if (m_pSelectedToolbar->CanBeClosed()) {
            // The double click toggles the check itself, then the bar follows the new state.
            m_wndToolbarList.SetCheck(iSel, !m_wndToolbarList.GetCheck(iSel));
            m_pSelectedToolbar->ShowControlBar(m_wndToolbarList.GetCheck(iSel) != 0, FALSE, TRUE);
        } else {
            ::MessageBeep((UINT)-1);
        }
    }
    // Runs even with no selection so the buttons match the list.
    OnSelchangeToolbarList();
}

void CKtvPToolbarsPage::OnReset()
{
    if (m_pSelectedToolbar == nullptr)
        return;
    // The prompt names the toolbar as the list shows it.
    if (ToolbarsPageAsk(IDS_KTVP_RESET_TOOLBAR_PROMPT, ToolbarsPageName(m_pSelectedToolbar)) != IDYES)
        return;
    m_pSelectedToolbar->RestoreOriginalState();
}

void CKtvPToolbarsPage::OnResetAllToolbars()
{
    CString strPrompt;
    strPrompt.LoadString(IDS_KTVP_RESET_ALL_PROMPT);
    if (AfxMessageBox(strPrompt, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The standard images come back before the bars are rebuilt from them.
    GetCmdMgr()->ClearAllCmdImages();
    // Every command-to-image pair kept in m_DefaultImages is handed back to the command manager.
    for (POSITION pos = CKtvPToolBar::m_DefaultImages.GetStartPosition(); pos != nullptr;) {
        UINT uiCmd = 0;
        int iImage = 0;
        CKtvPToolBar::m_DefaultImages.GetNextAssoc(pos, uiCmd, iImage);
        GetCmdMgr()->SetCmdImage(uiCmd, iImage, FALSE);
    }
    // Only bars on this page's list are restored, and only those that say they can be.
    for (int i = 0; i < m_wndToolbarList.GetCount(); i++) {
        auto* pToolBar = static_cast<CKtvPToolBar*>(m_wndToolbarList.GetItemDataPtr(i));
        if (pToolBar->CanBeRestored())
            pToolBar->RestoreOriginalState();
    }
}

int CKtvPToolbarsPage::AddToolbarItem(CKtvPToolBar* pToolBar, const CString& strName)
{
    // AddString returns the index the item really got, which need not be the last one if the list
    // sorts; every later call uses that index.
    const int iItem = m_wndToolbarList.AddString(strName);
    m_wndToolbarList.SetItemDataPtr(iItem, pToolBar);
    m_wndToolbarList.SetCheck(iItem, (pToolBar->GetStyle() & WS_VISIBLE) ? 1 : 0);
    m_wndToolbarList.EnableItem(iItem, pToolBar->CanBeClosed());
    // The new item is selected and scrolled to the top, and the buttons are refreshed for it.
    m_wndToolbarList.SetCurSel(iItem);
    m_wndToolbarList.SetTopIndex(iItem);
    OnSelchangeToolbarList();
    return iItem;
}

void CKtvPToolbarsPage::OnNewToolbar()
{
    CKtvPToolbarNameDlg dlg(this);
    // Cancel or an empty name leaves everything as it was.
    if (dlg.DoModal() != IDOK || dlg.m_strToolbarName.IsEmpty())
        return;
    const CString strName = dlg.m_strToolbarName;
    if (m_pParentFrame == nullptr) {
        ::MessageBeep(MB_ICONASTERISK);
        return;
    }
    // The frame gets the name in lParam and returns the new bar as the result, or 0 when it makes
    // none.
    auto* pNew = reinterpret_cast<CKtvPToolBar*>(m_pParentFrame->SendMessage(
        KTVM_CREATETOOLBAR, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(strName))));
    if (pNew == nullptr)
        return;
    const int iItem = AddToolbarItem(pNew, strName);
    // The item is checked whatever visible style AddToolbarItem read from the bar.
    m_wndToolbarList.SetCheck(iItem, 1);
}

void CKtvPToolbarsPage::OnRenameToolbar()
{
    if (m_pSelectedToolbar == nullptr)
        return;
    CKtvPToolBar* pToolBar = m_pSelectedToolbar;
    CKtvPToolbarNameDlg dlg(this);
    // The dialog opens with the current title, so OK starts enabled.
    pToolBar->GetWindowText(dlg.m_strToolbarName);
    if (dlg.DoModal() != IDOK || dlg.m_strToolbarName.IsEmpty())
        return;
    const CString strName = dlg.m_strToolbarName;
    pToolBar->SetWindowText(strName);
    // A floating bar's name is also its mini frame's caption, which needs its own text and a frame
    // redraw.
    if (pToolBar->IsFloating()) {
        if (CKtvPMiniFrameWnd* pMiniFrame = pToolBar->GetParentMiniFrame(TRUE)) {
            // The frame keeps its size: a long name shows cut in its caption.
            pMiniFrame->SetWindowText(strName);
            pMiniFrame->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        }
    }
    // The item is replaced rather than edited: the old one is removed and the bar added again
    // under the new name, which also selects it.
    const int iOld = FindToolbarItem(pToolBar);
    if (iOld >= 0)
        m_wndToolbarList.DeleteString(iOld);
    AddToolbarItem(pToolBar, strName);
}

void CKtvPToolbarsPage::OnDeleteToolbar()
{
    if (m_pSelectedToolbar == nullptr)
        return;
    if (m_pParentFrame == nullptr) {
        ::MessageBeep(MB_ICONASTERISK);
        return;
    }
    CString strName;
    m_pSelectedToolbar->GetWindowText(strName);
    if (ToolbarsPageAsk(IDS_KTVP_DELETE_TOOLBAR, strName) != IDYES)
        return;
    CKtvPToolBar* pToolBar = m_pSelectedToolbar;
    // The index is taken while the bar still exists; once the frame deletes it, m_pSelectedToolbar
    // points at nothing until OnSelchangeToolbarList resets it.
    const int iItem = FindToolbarItem(pToolBar);
    // A zero result means the frame refused, and the list is left alone.
    if (!m_pParentFrame->SendMessage(KTVM_DELETETOOLBAR, 0, reinterpret_cast<LPARAM>(pToolBar))) {
        ::MessageBeep(MB_ICONASTERISK);
        return;
    }
    if (iItem >= 0)
        m_wndToolbarList.DeleteString(iItem);
    // The first item becomes selected; if the list is now empty the selection stays -1, so
    // OnSelchangeToolbarList clears the pointer and disables the buttons.
    m_wndToolbarList.SetCurSel(0);
    OnSelchangeToolbarList();
}

void CKtvPToolbarsPage::OnTextLabels()
{
    // Reads the check into m_bTextLabels before passing it to the selected bar.
    UpdateData();
    if (m_pSelectedToolbar != nullptr)
        m_pSelectedToolbar->EnableTextLabels(m_bTextLabels);
}
