// Data exchange with combo and list boxes: by prefix, by exact text and by
// index, both ways.
#include <string>

#include "platform/win32/resource/DialogTemplate.h"
#include "tests/platform/mfc/windows/WindowTestFixture.h"

namespace tw::mfc::test {
namespace {

constexpr int IDC_DROPLIST = 200;
constexpr int IDC_DROPDOWN = 201;
constexpr int IDC_NAMES = 202;

// Builds the dialog in memory: three controls stacked at x 10, each 120 wide, one under the other
// at y 5, 25 and 45; the fixture keeps the returned bytes, and CreateIndirect reads the template
// from them.
std::vector<BYTE> ListTemplate()
{
    tw::res::DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION;
    dialog.cx = 200;
    dialog.cy = 150;
    auto item = [&](const char* cls, int id, DWORD style, short y, short cy) {
        tw::res::DialogItemTemplate it;
        it.style = style | WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        it.x = 10;
        it.y = y;
        it.cx = 120;
        it.cy = cy;
        it.id = static_cast<DWORD>(id);
        // The control's class goes in as an ordinal got from its class name, not as text.
        it.windowClass = tw::res::NameOrOrdinal::FromOrdinal(tw::res::AtomOfClassName(cls));
        it.title = tw::res::NameOrOrdinal::FromText("");
        dialog.items.push_back(it);
    };
    // The drop list has no edit field, so its text can only be one of its items; the drop-down has
    // an edit field that can hold text matching no item.
    item("ComboBox", IDC_DROPLIST, CBS_DROPDOWNLIST, 5, 60);
    item("ComboBox", IDC_DROPDOWN, CBS_DROPDOWN | CBS_AUTOHSCROLL, 25, 60);
    item("ListBox", IDC_NAMES, LBS_NOTIFY | WS_BORDER, 45, 60);
    return tw::res::WriteDialogTemplate(dialog);
}

class ListDialog : public CDialog {
public:
    CString dropList;
    CString dropDown;
    int dropListIndex = -1;
    CString listText;
    int listIndex = -1;
    bool exact = false;
    int maxChars = 0;

protected:
    // The items are added to all three controls before CDialog::OnInitDialog runs its exchange, so
    // that exchange finds them; no sort style is set, so master, model and tempdb keep the indexes
    // 0, 1 and 2.
    BOOL OnInitDialog() override
    {
        for (const char* name : {"master", "model", "tempdb"}) {
            SendDlgItemMessage(IDC_DROPLIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
            SendDlgItemMessage(IDC_DROPDOWN, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
            SendDlgItemMessage(IDC_NAMES, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        }
        return CDialog::OnInitDialog();
    }
    // When showing, only the two combo texts are put into the controls; indexes and the list box
    // are read back only when saving.
    void DoDataExchange(CDataExchange* pDX) override
    {
        if (exact)
            DDX_CBStringExact(pDX, IDC_DROPDOWN, dropDown);
        else
            DDX_CBString(pDX, IDC_DROPDOWN, dropDown);
        if (maxChars > 0)
            DDV_MaxChars(pDX, dropDown, maxChars);
        DDX_CBString(pDX, IDC_DROPLIST, dropList);
        // Showing stops here, so dropListIndex, listText and listIndex stay as the test set them,
        // and the list box is left with no selection.
        if (!pDX->m_bSaveAndValidate)
            return;
        DDX_CBIndex(pDX, IDC_DROPLIST, dropListIndex);
        DDX_LBString(pDX, IDC_NAMES, listText);
        DDX_LBIndex(pDX, IDC_NAMES, listIndex);
    }
};

class ListExchange : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        bytes = ListTemplate();
    }
    bool Make(ListDialog& dlg)
    {
        return dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), nullptr);
    }
    // At most 63 characters are read; longer text comes back cut short.
    static std::string Text(HWND hwnd)
    {
        char text[64] = {};
        ::GetWindowText(hwnd, text, sizeof text);
        return text;
    }
    std::vector<BYTE> bytes;
};

// "te" selects tempdb, index 2, as the first item that begins with it; "pubs" begins no item, so
// nothing is selected and the edit field shows it.
TEST_F(ListExchange, ShowingSelectsByPrefixOrKeepsTheTextInTheEditField)
{
    ListDialog dlg;
    dlg.dropList = "te";        // the first item starting with it
    dlg.dropDown = "pubs";      // no such item: the edit field holds it
    ASSERT_TRUE(Make(dlg));
    EXPECT_EQ(dlg.SendDlgItemMessage(IDC_DROPLIST, CB_GETCURSEL), 2);
    EXPECT_EQ(Text(dlg.GetDlgItem(IDC_DROPDOWN)->m_hWnd), "pubs");
    EXPECT_EQ(dlg.SendDlgItemMessage(IDC_DROPDOWN, CB_GETCURSEL), CB_ERR);
}

// "mod" begins "model", yet the exact form selects nothing; once the text is the whole "model",
// UpdateData(FALSE) selects index 1.
TEST_F(ListExchange, ExactFormNeverTakesAPrefix)
{
    ListDialog dlg;
    dlg.exact = true;
    dlg.dropDown = "mod";
    ASSERT_TRUE(Make(dlg));
    EXPECT_EQ(dlg.SendDlgItemMessage(IDC_DROPDOWN, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(Text(dlg.GetDlgItem(IDC_DROPDOWN)->m_hWnd), "mod");
    dlg.dropDown = "model";
    dlg.UpdateData(FALSE);
    EXPECT_EQ(dlg.SendDlgItemMessage(IDC_DROPDOWN, CB_GETCURSEL), 1);
}

// A most length checked on a combo box's text also limits its edit field,
// so that typing or pasting there takes no more, in both forms of the exchange.
TEST_F(ListExchange, AMostLengthLimitsTheComboBoxsEditField)
{
    for (const bool exact : {false, true}) {
        SCOPED_TRACE(exact);
        ListDialog dlg;
        dlg.exact = exact;
        dlg.maxChars = 4;
        ASSERT_TRUE(Make(dlg));
        // The combo box's edit field is taken as its first child window.
        const HWND edit = ::GetWindow(dlg.GetDlgItem(IDC_DROPDOWN)->m_hWnd, GW_CHILD);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(::SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 4);
        ::SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("tempdb"));
        EXPECT_EQ(Text(dlg.GetDlgItem(IDC_DROPDOWN)->m_hWnd), "temp");
        dlg.DestroyWindow();
    }
}

TEST_F(ListExchange, SavingReadsTextsAndIndexes)
{
    ListDialog dlg;
    ASSERT_TRUE(Make(dlg));
    dlg.SendDlgItemMessage(IDC_DROPLIST, CB_SETCURSEL, 1);
    dlg.SendDlgItemMessage(IDC_NAMES, LB_SETCURSEL, 2);
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_STREQ(dlg.dropList, "model");
    EXPECT_EQ(dlg.dropListIndex, 1);
    EXPECT_STREQ(dlg.listText, "tempdb");
    EXPECT_EQ(dlg.listIndex, 2);

    // An index of -1 clears the selection, which saving reads as empty text and LB_ERR.
    dlg.SendDlgItemMessage(IDC_NAMES, LB_SETCURSEL, static_cast<WPARAM>(-1));
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_STREQ(dlg.listText, "");
    EXPECT_EQ(dlg.listIndex, LB_ERR);
}

}  // namespace
}  // namespace tw::mfc::test
