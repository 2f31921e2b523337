/*
 * Edits the names file of extended-property names and their default descriptions. The list holds
 * one row per Name record, and the Caption and Describe boxes show the selected row. Each read
 * opens the recordset, walks it and closes it again, on success or error. Save and Delete write
 * through the names-file helpers and then change the list; Add and the moves change only the list.
 * Buttons and toolbar commands share the same handlers.
 */
#include "servertools/CustomPropDlg.h"

#include "explorer/ExplorerErrors.h"
#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "servertools/ExtPropNamesFile.h"
#include "servertools/ExtPropToolBar.h"

BEGIN_MESSAGE_MAP(CCustomizePropertiesDlg, CKtvPDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_TW_CUSTOMPROP_LIST, OnNameListItemChanged)
    ON_EN_CHANGE(IDC_TW_CUSTOMPROP_CAPTION, OnCaptionChange)
    ON_BN_CLICKED(IDC_TW_CUSTOMPROP_ADD, OnAdd)
    ON_BN_CLICKED(IDC_TW_CUSTOMPROP_SAVE, OnSave)
    ON_BN_CLICKED(IDC_TW_CUSTOMPROP_DELETE, OnDelete)
    ON_COMMAND(ID_TW_CUSTOMPROP_ADD, OnAdd)
    ON_COMMAND(ID_TW_CUSTOMPROP_DELETE, OnDelete)
    ON_COMMAND(ID_TW_CUSTOMPROP_SAVE, OnSave)
    ON_COMMAND(ID_TW_CUSTOMPROP_UP, OnMoveUp)
    ON_COMMAND(ID_TW_CUSTOMPROP_DOWN, OnMoveDown)
    ON_COMMAND(ID_TW_CUSTOMPROP_EXIT, OnExit)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CCustomizePropertiesDlg::CCustomizePropertiesDlg(CWnd* pParent) : CKtvPDialog(IDD, pParent)
{
    try {
        m_pRecordset = ADODB::_RecordsetPtr("ADODB.Recordset");
    } catch (const _com_error&) {
        // Each operation makes one when it finds none.
    }
}

CCustomizePropertiesDlg::~CCustomizePropertiesDlg()
{
    ExtPropCloseNamesFile(m_pRecordset);
}

void CCustomizePropertiesDlg::DoDataExchange(CDataExchange* pDX)
{
    CKtvPDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TW_CUSTOMPROP_LIST, m_NameList);
    DDX_Control(pDX, IDC_TW_CUSTOMPROP_BAR_PLACE, m_wndToolBarPlace);
    DDX_Text(pDX, IDC_TW_CUSTOMPROP_CAPTION, m_Caption);
    // A caption longer than kExtPropNameLimit makes UpdateData(TRUE) fail, so OnSave and
    // OnCaptionChange stop before they use it.
    DDV_MaxChars(pDX, m_Caption, kExtPropNameLimit);
    DDX_Text(pDX, IDC_TW_CUSTOMPROP_DESCRIBE, m_Describe);
    DDV_MaxChars(pDX, m_Describe, kExtPropDescribeLimit);
}

BOOL CCustomizePropertiesDlg::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();
    ExtPropPlaceToolBar(m_wndToolBar, this, IDR_TW_CUSTOMPROP_BAR, m_wndToolBarPlace);
    CenterWindow();
    m_NameList.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    CRect rectList;
    m_NameList.GetClientRect(rectList);
    // There is one column, as wide as the list's client area.
    m_NameList.InsertColumn(0, "Caption", LVCFMT_CENTER, rectList.Width());
    FillNameList();
    return TRUE;
}

LRESULT CCustomizePropertiesDlg::OnKickIdle(WPARAM, LPARAM)
{
    // A dialog gets no idle update of command UI, so the toolbar's buttons are updated here on
    // each WM_KICKIDLE.
    if (m_wndToolBar.GetSafeHwnd())
        m_wndToolBar.OnUpdateCmdUI(reinterpret_cast<CFrameWnd*>(this), TRUE);
    return 0;
}

int CCustomizePropertiesDlg::SelectedRow() const
{
    return m_NameList.GetNextItem(-1, LVNI_SELECTED);
}

void CCustomizePropertiesDlg::SelectRow(int nRow)
{
    // Selecting a row raises LVN_ITEMCHANGED, and OnNameListItemChanged loads that row's caption
    // and description into the boxes.
    m_NameList.SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_NameList.EnsureVisible(nRow, FALSE);
}

void CCustomizePropertiesDlg::FillNameList()
{
    m_NameList.DeleteAllItems();
    try {
        ExtPropOpenNamesFile(m_pRecordset);
        if (m_pRecordset->GetRecordCount() >= 1) {
            bool bFirst = true;
            for (m_pRecordset->MoveFirst(); !m_pRecordset->GetadoEOF(); m_pRecordset->MoveNext()) {
                m_NameList.InsertItem(m_NameList.GetItemCount(), ExtPropNamesField(m_pRecordset, "Name"));
                // Only the first record's description is set here; the SelectRow(0) below brings
                // in the matching caption too.
                if (bFirst) {
                    m_Describe = ExtPropNamesField(m_pRecordset, "Describe");
                    UpdateData(FALSE);
                    bFirst = false;
                }
            }
        }
        ExtPropCloseNamesFile(m_pRecordset);
    } catch (const _com_error& error) {
        ExtPropCloseNamesFile(m_pRecordset);
        ShowExplorerComError(error);
    }
    if (m_NameList.GetItemCount() > 0)
        SelectRow(0);
}

void CCustomizePropertiesDlg::OnNameListItemChanged(NMHDR*, LRESULT* pResult)
{
    if (pResult != nullptr)
        *pResult = 0;
    const int nRow = SelectedRow();
    // LVN_ITEMCHANGED also comes when a row loses its selection; with no row selected the boxes
    // keep their values.
    if (m_NameList.GetItemCount() == 0 || nRow < 0)
        return;
    const CString strName = m_NameList.GetItemText(nRow, 0);
    try {
        ExtPropOpenNamesFile(m_pRecordset);
        if (m_pRecordset->GetRecordCount() >= 1) {
            for (m_pRecordset->MoveFirst(); !m_pRecordset->GetadoEOF(); m_pRecordset->MoveNext()) {
                // The first record with the row's name wins. A new, unsaved row matches none, so
                // the boxes keep what they hold.
                if (ExtPropNamesField(m_pRecordset, "Name") == strName) {
                    m_Caption = strName;
                    m_Describe = ExtPropNamesField(m_pRecordset, "Describe");
                    UpdateData(FALSE);
                    break;
                }
            }
        }
        ExtPropCloseNamesFile(m_pRecordset);
    } catch (const _com_error& error) {
        ExtPropCloseNamesFile(m_pRecordset);
        ShowExplorerComError(error);
    }
}

void CCustomizePropertiesDlg::OnCaptionChange()
{
    // When OnDelete empties the boxes, the change must not reach the empty-list branch below,
    // which would add a row.
    if (m_bFilling)
        return;
    if (!UpdateData(TRUE))
        return;
    int nRow = SelectedRow();
    if (nRow < 0) {
        if (m_NameList.GetItemCount() != 0)
            return;
        // The first character typed into an empty list starts a new row that
        // keeps what was typed.
        const CString strTyped = m_Caption;
        // OnAdd empties m_Caption and the box, so the typed text is kept and put back. EM_SETSEL
        // puts the caret after it, so typing goes on. The re-entered handler now finds the row
        // selected and only sets its text.
        OnAdd();
        m_Caption = strTyped;
        nRow = SelectedRow();
        if (GetDlgItem(IDC_TW_CUSTOMPROP_CAPTION) != nullptr) {
            SetDlgItemText(IDC_TW_CUSTOMPROP_CAPTION, strTyped);
            SendDlgItemMessage(IDC_TW_CUSTOMPROP_CAPTION, EM_SETSEL, strTyped.GetLength(), strTyped.GetLength());
        }
    }
    // The row follows the caption as it is typed; the file is unchanged until Save.
    if (nRow >= 0)
        m_NameList.SetItemText(nRow, 0, m_Caption);
}

void CCustomizePropertiesDlg::OnAdd()
{
    const int nCount = m_NameList.GetItemCount();
    const int nRow = m_NameList.InsertItem(nCount, "");
    if (nCount > 0) {
        CRect rectRow;
        m_NameList.GetItemRect(0, rectRow, LVIR_BOUNDS);
        // The list scrolls down so the new last row shows. For example, 5 rows of 17 px scroll by
        // 85 px.
        m_NameList.Scroll(CSize(0, nCount * rectRow.Height()));
    }
    SelectRow(nRow);
    m_Caption.Empty();
    m_Describe.Empty();
    UpdateData(FALSE);
}

void CCustomizePropertiesDlg::OnSave()
{
    if (!UpdateData(TRUE))
        return;
    // Only spaces are trimmed, so a caption of "  " counts as empty.
    m_Caption.TrimLeft(' ');
    m_Caption.TrimRight(' ');
    if (m_Caption.IsEmpty()) {
        AfxMessageBox("Input caption,please!", MB_OK);
        return;
    }
    try {
        ExtPropWriteName(m_pRecordset, m_Caption, m_Describe);
    } catch (const _com_error& error) {
        ExtPropCloseNamesFile(m_pRecordset);
        ShowExplorerComError(error);
        return;
    }
    AfxMessageBox("Save successed.", MB_OK | MB_ICONINFORMATION);
    // The list is rebuilt from the file, so added rows never saved are gone, and the first row is
    // selected again.
    FillNameList();
}

void CCustomizePropertiesDlg::OnDelete()
{
    const int nRow = SelectedRow();
    if (m_NameList.GetItemCount() == 0 || nRow < 0)
        return;
    try {
        ExtPropDeleteName(m_pRecordset, m_NameList.GetItemText(nRow, 0));
    } catch (const _com_error& error) {
        // The row stays while its record is still in the file.
        ExtPropCloseNamesFile(m_pRecordset);
        ShowExplorerComError(error);
        return;
    }
    m_NameList.DeleteItem(nRow);
    // The boxes showed the deleted name: kept there, the next Save would write
    // it back. No row is selected now, so they show none.
    m_Caption.Empty();
    m_Describe.Empty();
    // m_bFilling stays set while UpdateData(FALSE) empties the caption box, so OnCaptionChange
    // ignores that change.
    m_bFilling = TRUE;
    UpdateData(FALSE);
    m_bFilling = FALSE;
}

void CCustomizePropertiesDlg::MoveRow(int nStep)
{
    const int nRow = SelectedRow();
    if (nRow < 0) {
        AfxMessageBox("Select a row in the list,please!", MB_OK);
        return;
    }
    const CString strText = m_NameList.GetItemText(nRow, 0);
    const int nTarget = nRow + nStep;
    // Empty rows do not move, and neither do steps past either end: row 0 moved up gives a target
    // of -1.
    if (strText.IsEmpty() || nTarget < 0 || nTarget >= m_NameList.GetItemCount())
        return;
    // After the delete the rows below shift up, so inserting at nRow + 1 moves the row down by
    // one. A, B, C with A moved down gives B, A, C. Only the list changes; the next FillNameList
    // shows the file's order again.
    m_NameList.DeleteItem(nRow);
    m_NameList.InsertItem(nTarget, strText);
    SelectRow(nTarget);
}

void CCustomizePropertiesDlg::OnMoveUp()
{
    MoveRow(-1);
}

void CCustomizePropertiesDlg::OnMoveDown()
{
    MoveRow(1);
}

void CCustomizePropertiesDlg::OnExit()
{
    // Exit closes the dialog without saving the boxes.
    EndDialog(IDOK);
}
