// The name dialog run modally: what OK refuses in each mode, with the message
// shown, and the name handed back as typed.
#include <string>

#include "scripts/SnippetNameDlg.h"
#include "scripts/SnippetStore.h"
#include "tests/session/LogonTestSupport.h"
#include "tests/app/mainwindow/MainWindowFixture.h"
#include "ui/frames/KtvPRegistry.h"

namespace scriptstest {
namespace {

using logontest::MessageBoxes;
using NameScripted = logontest::Scripted<CSnippetNameDlg>;

// Checks the snippet name dialog in two ways: a table of names run through the static CheckName in
// each mode, and a modal run driven by scripted steps. The fixture deletes the snippet root key,
// then creates page Tables with items Create and Drop, plus an empty page Views, so the duplicate
// checks have names to clash with. CheckName returns the refusal text for a bad name, and the test
// expects an empty text when a name passes. In the modal run, a refused OK shows that text in a
// message box and leaves the dialog open for the next step.
class SnippetNameDlgTest : public tw::test::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Deleting the root first means each test sees only the three keys created below, whatever
        // an earlier run left.
        CKtvPRegistry(FALSE, FALSE).DeleteKey(snippets::kRootKey);
        for (const CString& key : {snippets::ItemKey("Tables", "Create"), snippets::ItemKey("Tables", "Drop"),
                                   snippets::PageKey("Views")})
            ASSERT_TRUE(CKtvPRegistry(FALSE, FALSE).CreateKey(key)) << static_cast<LPCTSTR>(key);
    }
};

TEST_F(SnippetNameDlgTest, TheCheckRefusesEmptyBlankBackslashedAndDuplicateNames)
{
    const std::string empty = "Input the name in the edit,please";
    const std::string blank = "The name is space or tab,this is invalid,please";
    const std::string slash = "The name can not include \\,please";
    const std::string dup = "This name has been existed!";
    // As the cases use it, context holds the page for kNewItem and the current name for both
    // rename modes; page is filled only for kRenameItem.
    struct Case {
        const char* name;
        int mode;
        const char* context;
        const char* page;
        std::string refused;
    } cases[] = {
        {"", CSnippetNameDlg::kNewPage, "", "", empty},
        {"   ", CSnippetNameDlg::kNewPage, "", "", blank},
        {"\t\t", CSnippetNameDlg::kNewPage, "", "", blank},
        {"  \t", CSnippetNameDlg::kNewPage, "", "", blank},
        {"\t  ", CSnippetNameDlg::kNewPage, "", "", blank},
        {"\t \t", CSnippetNameDlg::kNewPage, "", "", ""},  // spaces go before tabs: one space stays
        {" Reports ", CSnippetNameDlg::kNewPage, "", "", ""},
        {"Tables", CSnippetNameDlg::kNewPage, "", "", dup},
        // The registry ignores letter case: such a name would be the same key.
        {"tables", CSnippetNameDlg::kNewPage, "", "", dup},
        {"TABLES", CSnippetNameDlg::kNewPage, "", "", dup},
        {"drop", CSnippetNameDlg::kNewItem, "Tables", "", dup},
        {"drop", CSnippetNameDlg::kNewItem, "tables", "", dup},
        {"CREATE", CSnippetNameDlg::kRenameItem, "Drop", "Tables", dup},
        {"DROP", CSnippetNameDlg::kRenameItem, "Drop", "Tables", ""},  // its own name in other case
        {"views", CSnippetNameDlg::kRenamePage, "Tables", "", dup},
        {"VIEWS", CSnippetNameDlg::kRenamePage, "Views", "", ""},
        {"a\\b", CSnippetNameDlg::kFolder, "", "", slash},
        {"a\\b", CSnippetNameDlg::kNewItem, "Tables", "", slash},
        {"Tables", CSnippetNameDlg::kFolder, "", "", ""},
        {"Drop", CSnippetNameDlg::kNewItem, "Tables", "", dup},
        {"Drop", CSnippetNameDlg::kNewItem, "Views", "", ""},
        {"Drop", CSnippetNameDlg::kRenameItem, "Drop", "Tables", ""},
        {"Drop", CSnippetNameDlg::kRenameItem, "Create", "Tables", dup},
        {"Views", CSnippetNameDlg::kRenamePage, "Views", "", ""},
        {"Views", CSnippetNameDlg::kRenamePage, "Tables", "", dup},
        {"Views", 7, "", "", ""},
    };
    // A mode outside the named ones is not refused for a duplicate: "Views" exists as a page, yet
    // mode 7 accepts it, just as kFolder accepts "Tables".
    for (const Case& c : cases)
        EXPECT_EQ(std::string(CSnippetNameDlg::CheckName(c.name, c.mode, c.context, c.page)), c.refused)
            << "'" << c.name << "' mode " << c.mode;
}

// A refused name keeps the dialog open with its message; the next OK with
// a good name closes it and hands the name back with its blanks.
TEST_F(SnippetNameDlgTest, ARefusedNameKeepsTheDialogOpen)
{
    // Only one box is expected: the refusal of "Drop", answered with OK.
    MessageBoxes boxes({IDOK});
    NameScripted dlg;
    dlg.m_nMode = CSnippetNameDlg::kNewItem;
    dlg.m_strContext = "Tables";
    dlg.m_strCaption = "Insert new item in the [Tables]";
    dlg.m_strLabel = "New snippet item name:";
    std::string caption;
    std::string label;
    // The first step types "Drop", already an item of Tables, so OK is refused; the second step
    // runs against the same open dialog.
    dlg.steps = {
        [&](NameScripted& d) {
            char text[256] = {};
            d.GetWindowText(text, sizeof text);
            caption = text;
            // Caption and label are read back from the windows to show that the fields set before
            // DoModal reach them.
            label = d.Text(CSnippetNameDlg::IDC_LABEL);
            ::SetWindowText(d.Item(CSnippetNameDlg::IDC_NAME), "Drop");
            d.Press(IDOK);
        },
        [](NameScripted& d) {
            ::SetWindowText(d.Item(CSnippetNameDlg::IDC_NAME), " Truncate ");
            d.Press(IDOK);
        },
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(caption, "Insert new item in the [Tables]");
    EXPECT_EQ(label, "New snippet item name:");
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"This name has been existed!"});
    // m_strName holds the text exactly as typed, surrounding spaces included.
    EXPECT_STREQ(dlg.m_strName, " Truncate ");
}

}  // namespace
}  // namespace scriptstest
