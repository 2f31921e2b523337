/*
 * Implements the name dialog: data exchange binds the label and the name edit, capped at kMaxName
 * characters, and OK runs CheckName before it closes the dialog. CheckName refuses empty, blank or
 * backslash names, then uses the mode to choose the registry key whose sub-keys are the siblings,
 * and asks NameTaken whether the name clashes with one. The siblings are read from the registry
 * afresh at each OK.
 */
#include "scripts/SnippetNameDlg.h"

#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CWinApp.h"
#include "scripts/SnippetStore.h"
#include "ui/frames/KtvPRegistry.h"

namespace {
constexpr const char* kNameDuplicate = "This name has been existed!";

// The sub-key names of the key; empty when it cannot be opened.
void SnippetNameSiblings(const CString& strKey, CStringArray& names)
{
    CKtvPRegistry registry(FALSE, TRUE);
    // When the key cannot be opened the array is left as the caller passed it, which here is
    // empty, so CheckName finds no clash.
    if (registry.Open(strKey))
        registry.ReadSubKeys(names);
}
}  // namespace

CSnippetNameDlg::CSnippetNameDlg(CWnd* pParent) : CKtvPDialog(IDD, pParent) {}

void CSnippetNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CKtvPDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LABEL, m_wndLabel);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, kMaxName);
    DDX_Text(pDX, IDC_LABEL, m_strLabel);
}

BOOL CSnippetNameDlg::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    // The edit stops typing past kMaxName, and DDV_MaxChars checks the same bound again when OK
    // exchanges data.
    if (CWnd* pEdit = GetDlgItem(IDC_NAME))
        pEdit->SendMessage(EM_LIMITTEXT, kMaxName, 0);
    // Puts the name and label the caller set before DoModal into the controls.
    UpdateData(FALSE);
    return TRUE;
}

CString CSnippetNameDlg::CheckName(const CString& strName, int nMode, const CString& strContext,
                                   const CString& strPage)
{
    // Tested before trimming so that an empty edit gets its own message.
    if (strName.IsEmpty())
        return "Input the name in the edit,please";
    // The trimmed copy only decides whether the name is blank; the name itself keeps its spaces
    // and tabs.
    CString trimmed = strName;
    trimmed.Trim(' ');
    trimmed.Trim('\t');
    if (trimmed.IsEmpty())
        return "The name is space or tab,this is invalid,please";
    // A "\" would make a key path of its own under the parent.
    if (strName.Find('\\') >= 0)
        return "The name can not include \\,please";
    CString key;
    // kFolder, an unknown mode, or a rename that keeps the old name leaves the key empty, so no
    // siblings are read. Renaming item "a" of page "P" to "b" uses PageKey("P").
    switch (nMode) {
    case kNewPage: key = snippets::kRootKey; break;
    case kNewItem: key = snippets::PageKey(strContext); break;
    case kRenameItem:
        if (strName != strContext)
            key = snippets::PageKey(strPage);
        break;
    case kRenamePage:
        if (strName != strContext)
            key = snippets::kRootKey;
        break;
    default: break;
    }
    if (key.IsEmpty())
        return CString();
    CStringArray siblings;
    SnippetNameSiblings(key, siblings);
    // The old name is passed only for renames, so that a rename that changes only letter case, say
    // "abc" to "ABC", is not refused because of its own key "abc".
    const CString oldName = nMode == kRenameItem || nMode == kRenamePage ? strContext : CString();
    return NameTaken(siblings, strName, oldName) ? CString(kNameDuplicate) : CString();
}

// With siblings {"abc", "Def"}, renaming "abc" to "ABC" matches "abc" only without case and that
// is the old name, so the name is free; a new name "def" matches "Def" without case and is
// refused.
BOOL CSnippetNameDlg::NameTaken(const CStringArray& names, const CString& strName, const CString& strOldName)
{
    for (INT_PTR i = 0; i < names.GetSize(); i++)
        if (names[i] == strName || (names[i].CompareNoCase(strName) == 0 && names[i] != strOldName))
            return TRUE;
    return FALSE;
}

void CSnippetNameDlg::OnOK()
{
    // A failed DDV check leaves the dialog open with its own message.
    if (!UpdateData(TRUE))
        return;
    const CString message = CheckName(m_strName, m_nMode, m_strContext, m_strPage);
    if (!message.IsEmpty()) {
        // The duplicate message is recognised by its text and is the only one shown with the error
        // icon.
        AfxMessageBox(message, message == kNameDuplicate ? MB_OK | MB_ICONERROR : MB_OK);
        return;
    }
    // EndDialog is called directly because the data has already been exchanged above.
    EndDialog(IDOK);
}
