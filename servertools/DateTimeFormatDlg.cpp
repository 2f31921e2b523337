/*
 * Fills a list box with the current local date and time written in each short date, long date and
 * time format that the user's default locale enumerates, listing each resulting text once. A
 * double click closes the dialog as OK, and data exchange then stores the chosen line in
 * m_Selected. The enumeration callbacks take no context, so OnInitDialog parks the list, the time
 * and the locale in file-scope variables before the three enumerations and clears the list pointer
 * afterwards.
 */
#include "servertools/DateTimeFormatDlg.h"

#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/kernel/Locale.h"
#include "platform/win32/kernel/Time.h"

namespace {

// What the format callbacks work with while the dialog initialises.
CListBox* s_pDateTimeList = nullptr;
SYSTEMTIME s_DateTimeNow{};
LCID s_DateTimeLocale = 0;

void AddDateTimeText(LPCSTR lpszText)
{
    // Two formats that render the same text would otherwise add duplicate lines.
    if (s_pDateTimeList != nullptr && s_pDateTimeList->FindStringExact(-1, lpszText) == LB_ERR)
        s_pDateTimeList->AddString(lpszText);
}

BOOL CALLBACK AddDateFormat(LPSTR lpszFormat)
{
    char text[256] = {};
    if (::GetDateFormat(s_DateTimeLocale, 0, &s_DateTimeNow, lpszFormat, text, sizeof text) > 0)
        AddDateTimeText(text);
    // TRUE keeps the enumeration going, so a format that fails to render is only skipped.
    return TRUE;
}

BOOL CALLBACK AddTimeFormat(LPSTR lpszFormat)
{
    char text[256] = {};
    if (::GetTimeFormat(s_DateTimeLocale, 0, &s_DateTimeNow, lpszFormat, text, sizeof text) > 0)
        AddDateTimeText(text);
    return TRUE;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDateTimeFormatDlg, CDialog)
    ON_LBN_DBLCLK(IDC_TW_DATETIME_LIST, OnDblClkFormatList)
END_MESSAGE_MAP()

CDateTimeFormatDlg::CDateTimeFormatDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CDateTimeFormatDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TW_DATETIME_LIST, m_FormatList);
    DDX_LBString(pDX, IDC_TW_DATETIME_LIST, m_Selected);
}

BOOL CDateTimeFormatDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    s_pDateTimeList = &m_FormatList;
    ::GetLocalTime(&s_DateTimeNow);
    s_DateTimeLocale = ::GetUserDefaultLCID();
    ::EnumDateFormats(AddDateFormat, s_DateTimeLocale, DATE_SHORTDATE);
    ::EnumDateFormats(AddDateFormat, s_DateTimeLocale, DATE_LONGDATE);
    ::EnumTimeFormats(AddTimeFormat, s_DateTimeLocale, 0);
    // With the pointer cleared, a callback run outside this method adds nothing.
    s_pDateTimeList = nullptr;
    m_FormatList.SetCurSel(0);
    return TRUE;
}

void CDateTimeFormatDlg::OnDblClkFormatList()
{
    // OnOK runs data exchange, which copies the double-clicked line into m_Selected.
    OnOK();
}
