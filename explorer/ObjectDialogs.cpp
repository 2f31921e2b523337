/*
 * Holds the data exchange and OK handling for four small dialogs: a row count, an object rename,
 * table options and a read-only object property list. Each dialog moves its control values to and
 * from members in DoDataExchange. The OK handlers call UpdateData(TRUE) first and end the dialog
 * only when that succeeds. The property dialog takes no input; it fills a two-column list from
 * members holding the object's details and sets the window title.
 */
#include "explorer/ObjectDialogs.h"

#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CWinApp.h"

void CReturnRowsDlg::DoDataExchange(CDataExchange* pDX)
{
    CKtvPDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1104, m_nRows);
    // A count outside 0..kMaxRows fails validation, so UpdateData(TRUE) returns FALSE and the
    // dialog stays open.
    DDV_MinMaxUInt(pDX, m_nRows, 0, kMaxRows);
}

void CRenameObjectDlg::DoDataExchange(CDataExchange* pDX)
{
    CKtvPDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1107, m_strNewName);
    DDV_MaxChars(pDX, m_strNewName, kMaxName);
}

void CRenameObjectDlg::OnOK()
{
    // The name goes as typed: the server judges it, a blank one included.
    if (!UpdateData(TRUE))
        return;
    // The result is copied only after validation passes, so a dialog closed another way never
    // touches m_strResult.
    m_strResult = m_strNewName;
    EndDialog(IDOK);
}

void CTableOptionDlg::DoDataExchange(CDataExchange* pDX)
{
    CKtvPDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1112, m_nTextInRow);
    DDX_Check(pDX, 1109, m_bPinTable);
    DDX_Check(pDX, 1111, m_bTextInRow);
    DDX_Check(pDX, 1110, m_bTableLockOnBulkLoad);
}

void CTableOptionDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // An in-range size is accepted with the text-in-row box left as the user set it.
    if (m_nTextInRow >= kMinTextInRow && m_nTextInRow <= kMaxTextInRow) {
        EndDialog(IDOK);
        return;
    }
    // Zero is the one value outside the range that is accepted, and it clears the text-in-row box;
    // any other value falls through to the message and the dialog stays open.
    if (m_nTextInRow == 0) {
        // No limit: the option is switched off whatever the box says.
        m_bTextInRow = FALSE;
        EndDialog(IDOK);
        return;
    }
    AfxMessageBox("Text in row must be between 24 and 7000,input,please!", MB_OK);
}

void CObjectPropertiesDlg::DoDataExchange(CDataExchange* pDX)
{
    CKtvPDialog::DoDataExchange(pDX);
    DDX_Control(pDX, 1103, m_PropList);
}

namespace {

const char* ObjectDialogOnOff(VARIANT_BOOL value) { return value == VARIANT_TRUE ? "On" : "Off"; }

const char* ObjectDialogProcType(long nType)
{
    static const char* const kNames[] = {"Unknown", "Standard", "Extended", "Macro", "ReplicationFilter"};
    // Only 0 to 4 index the table; -1, 5 or anything else reads as "Unknown" instead of outside
    // the array.
    return nType >= 0 && nType < 5 ? kNames[nType] : "Unknown";
}

CString ObjectDialogText(const _bstr_t& value)
{
    const char* text = static_cast<const char*>(value);
    // An empty _bstr_t converts to a null pointer, which becomes an empty CString here.
    return text != nullptr ? CString(text) : CString();
}

}  // namespace

BOOL CObjectPropertiesDlg::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();
    m_PropList.InsertColumn(0, "Property List", LVCFMT_LEFT, 145);
    m_PropList.InsertColumn(1, "Value", LVCFMT_LEFT, 150);
    CString id;
    id.Format("%u", m_nID);
    struct Row {
        const char* name;
        CString value;
    };
    const Row rows[] = {
        {"ID", id},
        {"Owner", ObjectDialogText(m_bstrOwner)},
        {"Ansi_Nulls", ObjectDialogOnOff(m_bAnsiNulls)},
        {"Quoted_Identifier", ObjectDialogOnOff(m_bQuotedIdentifier)},
        {"Create Date", ObjectDialogText(m_bstrCreateDate)},
        {"System Object", m_bSystemObject == VARIANT_TRUE ? "Yes" : "No"},
        {"Type", ObjectDialogProcType(m_nProcType)},
        {"Autorun with database is started", ObjectDialogOnOff(m_bStartup)},
    };
    // When the object has no procedure type, only the first six rows are shown, and Type and
    // Autorun are left out.
    const int nRows = m_nProcType == kNoProcType ? 6 : 8;
    for (int i = 0; i < nRows; ++i) {
        const int nItem = m_PropList.InsertItem(i, rows[i].name);
        // Each item keeps its index in rows as item data.
        m_PropList.SetItemData(nItem, static_cast<DWORD_PTR>(i));
        m_PropList.SetItemText(nItem, 1, rows[i].value);
    }
    m_PropList.SetExtendedStyle(0x121);
    SetWindowText(m_strTitle);
    return TRUE;
}
