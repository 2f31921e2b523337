/*
 * Builds a call to the server's sp_MSobjsearch from the search form and hands it to the main
 * frame. DoDataExchange moves the form's controls into members. OnFind checks the row limit and
 * the object type group, then stores the statement from BuildSearchStatement and the list from
 * CheckedObjectTypes on the frame. Only after that does it call OpenObjectSearcher. The helpers
 * turn a blank entry or "All" into N'%' and bracket LIKE's special characters. The database box is
 * refilled from sysdatabases on init and each time it drops down.
 */
#include "explorer/ObjectSearchDlg.h"

#include "app/MainFrame.h"
#include "explorer/ExplorerErrors.h"
#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CWinApp.h"
#include "sqleditor/SqlNames.h"

BEGIN_MESSAGE_MAP(CObjectSearchDlg, CScrollDialog)
    ON_BN_CLICKED(1896, OnFind)
    ON_BN_CLICKED(1897, OnStop)
    ON_BN_CLICKED(1898, OnReset)
    ON_BN_CLICKED(1908, OnObjectTypesClicked)
    ON_BN_CLICKED(1909, OnExtendedPropertyClicked)
    ON_CBN_DROPDOWN(1891, FillDatabaseList)
END_MESSAGE_MAP()

namespace {

// "All" and nothing both mean every value.
BOOL ObjectSearchIsAll(const CString& text)
{
    CString trimmed = text;
    trimmed.Trim();
    // A trimmed copy is tested, so " all ", "ALL" and an all-space entry each count as every
    // value.
    return trimmed.IsEmpty() || trimmed.CompareNoCase("All") == 0;
}

// A Unicode literal of the text, or of "%" for every value.
CString ObjectSearchPattern(const CString& text)
{
    return ObjectSearchIsAll(text) ? CString("N'%'") : SqlQuoteUnicodeLiteral(text);
}

// The name typed is looked for anywhere in the names, as a search box finds
// "Cust" in "Customers". It is a name, not a pattern: the characters LIKE
// gives a meaning ([, % and _) are each put in a set of their own.
CString ObjectSearchNamePattern(const CString& text)
{
    if (ObjectSearchIsAll(text))
        return ObjectSearchPattern(text);
    CString literal;
    for (int i = 0; i < text.GetLength(); i++) {
        const char c = text[i];
        // Each special character is put in a set of its own, so "a_b" becomes "a[_]b" and then the
        // pattern "%a[_]b%".
        if (c == '[' || c == '%' || c == '_')
            literal += CString('[') + c + "]";
        else
            literal += c;
    }
    return ObjectSearchPattern("%" + literal + "%");
}

BOOL ObjectSearchIsNumber(const CString& text)
{
    // Only 1 to 9 digits pass, so the value fits in 32 bits; signs, spaces and decimal points are
    // rejected.
    if (text.IsEmpty() || text.GetLength() > 9)
        return FALSE;
    for (int i = 0; i < text.GetLength(); i++)
        if (text[i] < '0' || text[i] > '9')
            return FALSE;
    return TRUE;
}

}  // namespace

CObjectSearchDlg::CObjectSearchDlg(CWnd* pParent) : CScrollDialog(IDD, pParent) {}

BOOL CObjectSearchDlg::OnInitDialog()
{
    CScrollDialog::OnInitDialog();
    FillDatabaseList();
    return TRUE;
}

void CObjectSearchDlg::FillDatabaseList()
{
    const HWND box = ::GetDlgItem(GetSafeHwnd(), 1891);
    // With no window or no combo box there is nothing to fill.
    if (box == nullptr)
        return;
    CString typed;
    // The typed text is saved because CB_RESETCONTENT clears the edit field; it is put back at the
    // end.
    GetDlgItemText(1891, typed);
    std::vector<CString> names;
    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    // The query runs only when a server with a name is connected; otherwise the list holds just
    // "All".
    if (pFrame != nullptr && pFrame->m_SQLServer != nullptr && pFrame->m_SQLServer->GetName().length() > 0) {
        try {
            SQLDMO::_QueryResultsPtr rows =
                pFrame->m_SQLServer->ExecuteWithResults("select name from master.dbo.sysdatabases order by name");
            // DMO result rows and columns count from 1.
            for (long r = 1; r <= rows->GetRows(); ++r)
                names.emplace_back(static_cast<const char*>(rows->GetColumnString(r, 1)));
        } catch (const _com_error& error) {
            // After an error the list is still rebuilt, with any names read before the failure.
            ShowExplorerComError(error);
        }
    }
    ::SendMessage(box, CB_RESETCONTENT, 0, 0);
    ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("All"));
    for (const CString& name : names)
        ::SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(name)));
    SetDlgItemText(1891, typed);
}

void CObjectSearchDlg::DoDataExchange(CDataExchange* pDX)
{
    CScrollDialog::DoDataExchange(pDX);
    DDX_Control(pDX, 1893, m_wndPropertyName);
    DDX_Control(pDX, 1894, m_wndPropertyValue);
    DDX_Control(pDX, 1908, m_wndObjectTypes);
    DDX_Control(pDX, 1909, m_wndExtendedProperty);
    DDX_Text(pDX, 1880, m_strObjectName);
    DDV_MaxChars(pDX, m_strObjectName, kMaxName);
    DDX_Check(pDX, 1895, m_bCaseSensitive);
    DDX_CBString(pDX, 1891, m_strDatabase);
    DDV_MaxChars(pDX, m_strDatabase, kMaxDatabase);
    DDX_CBString(pDX, 1892, m_strRowLimit);
    // Binding each box through a reference lets one loop exchange all of the check boxes.
    const struct {
        int id;
        int& state;
    } boxes[] = {{1881, m_bSystemTable},     {1882, m_bUserTable},       {1883, m_bView},
                 {1884, m_bStoreProcedure},  {1907, m_bLog},             {1890, m_bExtendedStoreProcedure},
                 {1885, m_bCustomizeFunction}, {1886, m_bColumn},        {1887, m_bIndex},
                 {1888, m_bTrigger},         {1889, m_bDefault},         {1899, m_bFullIndex},
                 {1900, m_bCheckConstraint}, {1901, m_bRule},            {1902, m_bUser},
                 {1903, m_bRole},            {1904, m_bPrimaryKey},      {1905, m_bForeignKey},
                 {1906, m_bCustomizeDataType}};
    for (const auto& box : boxes)
        DDX_Check(pDX, box.id, box.state);
    DDX_CBString(pDX, 1893, m_strPropertyName);
    DDV_MaxChars(pDX, m_strPropertyName, kMaxName);
    DDX_CBString(pDX, 1894, m_strPropertyValue);
    DDV_MaxChars(pDX, m_strPropertyValue, kMaxName);
    // The two group boxes' own checks are read and written through their controls, not through
    // DDX_Check.
    if (pDX->m_bSaveAndValidate) {
        m_bObjectTypes = m_wndObjectTypes.GetCheck() == BST_CHECKED;
        m_bExtendedProperty = m_wndExtendedProperty.GetCheck() == BST_CHECKED;
    } else {
        m_wndObjectTypes.SetCheck(m_bObjectTypes ? BST_CHECKED : BST_UNCHECKED);
        m_wndExtendedProperty.SetCheck(m_bExtendedProperty ? BST_CHECKED : BST_UNCHECKED);
    }
}

CString CObjectSearchDlg::BuildSearchStatement() const
{
    CString statement = "exec master.dbo.sp_MSobjsearch ";
    // A name of "Cust" sends @searchkey = the literal of "%Cust%". The object type is always sent
    // as 1.
    statement += "@searchkey = " + ObjectSearchNamePattern(m_strObjectName) + ", @objecttype = ";
    statement += "1";
    statement += ", @dbname = " + ObjectSearchPattern(m_strDatabase);
    statement += m_bCaseSensitive ? ", @casesensitive = 1, @hitlimit = " : ", @casesensitive = 0, @hitlimit = ";
    CString limit = m_strRowLimit;
    limit.Trim();
    // A limit of "All" or blank sends 0. Any other trimmed text is spliced in as written, so
    // OnFind's digit check has to pass before this runs.
    statement += ObjectSearchIsAll(limit) ? CString("0") : limit;
    if (m_bExtendedProperty)
        statement += ", @status = 1, @extpropname = " + ObjectSearchPattern(m_strPropertyName) +
                     ", @extpropvalue = " + ObjectSearchPattern(m_strPropertyValue);
    else
        statement += ", @status = 1, @extpropname = NULL, @extpropvalue = NULL";
    return statement;
}

std::vector<CString> CObjectSearchDlg::CheckedObjectTypes() const
{
    std::vector<CString> types;
    if (!m_bObjectTypes)
        return types;
    const struct {
        int state;
        const char* type;
    } kinds[] = {{m_bSystemTable, "system table"},
                 {m_bUserTable, "user table"},
                 {m_bView, "view"},
                 {m_bStoreProcedure, "stored procedure"},
                 {m_bExtendedStoreProcedure, "extended stored proc"},
                 {m_bCustomizeFunction, "scalar function"},
                 {m_bCustomizeFunction, "inline function"},
                 {m_bTrigger, "trigger"},
                 {m_bDefault, "default"},
                 {m_bRule, "rule"},
                 {m_bCheckConstraint, "check cns"},
                 {m_bPrimaryKey, "primary key cns"},
                 {m_bForeignKey, "foreign key cns"}};
    for (const auto& kind : kinds)
        if (kind.state)
            types.emplace_back(kind.type);
    return types;
}

void CObjectSearchDlg::OnFind()
{
    if (!UpdateData(TRUE))
        return;
    CString limit = m_strRowLimit;
    limit.Trim();
    // "10" or "All" pass; "ten" or "-5" show the message and move focus to the limit box.
    if (!ObjectSearchIsAll(limit) && !ObjectSearchIsNumber(limit)) {
        AfxMessageBox("Restrict rows takes a number of rows or All.", MB_OK | MB_ICONEXCLAMATION);
        if (CWnd* pLimit = GetDlgItem(1892))
            pLimit->SetFocus();
        return;
    }
    // The group ticked with no kind the search finds ticked would find nothing.
    const std::vector<CString> types = CheckedObjectTypes();
    // An empty list with the group on stops here. An empty list with the group off means every
    // kind.
    if (m_bObjectTypes && types.empty()) {
        AfxMessageBox("Tick the kinds of object to find under \"All Object type:\" (tables, views, procedures, "
                      "functions, triggers or defaults), or clear \"All Object type:\" to find objects of every kind.",
                      MB_OK | MB_ICONEXCLAMATION);
        m_wndObjectTypes.SetFocus();
        return;
    }
    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    // With no main frame, Find does nothing.
    if (pFrame == nullptr)
        return;
    pFrame->m_strObjectSearchSQL = BuildSearchStatement();
    pFrame->m_ObjectSearchTypes = types;
    // The statement and types are stored first, so the searcher sees them when it opens.
    pFrame->OpenObjectSearcher();
}

void CObjectSearchDlg::OnStop() {}

void CObjectSearchDlg::OnReset()
{
    // Only the listed boxes are cleared; the others keep their states.
    for (int* pState : {&m_bColumn, &m_bCustomizeFunction, &m_bDefault, &m_bExtendedStoreProcedure, &m_bIndex, &m_bLog,
                        &m_bSystemTable, &m_bUserTable, &m_bView, &m_bUser, &m_bTrigger, &m_bStoreProcedure})
        *pState = 0;
    m_strObjectName = "All";
    m_strDatabase = "All";
    m_strRowLimit = "All";
    // The group checks are read from their controls first, so UpdateData(FALSE) writes them back
    // unchanged.
    m_bObjectTypes = m_wndObjectTypes.GetCheck() == BST_CHECKED;
    m_bExtendedProperty = m_wndExtendedProperty.GetCheck() == BST_CHECKED;
    UpdateData(FALSE);
}

void CObjectSearchDlg::OnObjectTypesClicked() { m_wndObjectTypes.EnableWindow(TRUE); }

void CObjectSearchDlg::OnExtendedPropertyClicked() { m_wndExtendedProperty.EnableWindow(TRUE); }
