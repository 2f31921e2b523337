// The pages that change nothing on the server (permissions, properties)
// accept nothing that would be lost: their add, delete and save buttons are
// grey (the statistics page's update excepted) and their lists disabled. The
// check, foreign key and trigger pages take edits, which Save makes; the
// foreign key's parent table is the key's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/TableDesignIds.h"
#include "tabledesign/TableDesignPages.h"
#include "tests/tabledesign/TableDesignFixture.h"

namespace tw::test {
namespace {

class TableDesignShowOnly : public TableDesignTest {
protected:
    void SetUp() override
    {
        TableDesignTest::SetUp();
        SQLDMO::_DatabasePtr db = frame->m_SQLServer->GetDatabases()->Item("TarnSample");
        for (const char* batch :
             {"if object_id('dbo.TdShown') is not null drop table dbo.TdShown",
              "if object_id('dbo.TdShownParent') is not null drop table dbo.TdShownParent",
              "create table dbo.TdShownParent (id int not null constraint PK_TdShownParent primary key)",
              "create table dbo.TdShown (n int null constraint CK_TdShown check (n > 0), "
              "p int null constraint FK_TdShown references dbo.TdShownParent (id))",
              "create trigger TdShownTrigger on dbo.TdShown for insert as\nselect 1"})
            db->ExecuteImmediate(batch);
        view = Open("dbo.TdShown");
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(boxes.empty()) << boxes.front();
    }
    template <class T>
    T* PageAt(int index)
    {
        return dynamic_cast<T*>(view->GetTabControl().GetTabWnd(index));
    }

    CTableView* view = nullptr;
};

TEST_F(TableDesignShowOnly, EachPageOffersTheCommandsItTakes)
{
    struct PageCase {
        int tab;
        std::vector<UINT> enabled;
    };
    const std::vector<UINT> edits = {CTableDesignPage::kCommandAdd, CTableDesignPage::kCommandDelete,
                                     CTableDesignPage::kCommandSave};
    const PageCase cases[] = {{1, edits},
                              {2, edits},
                              {3, {CTableDesignPage::kCommandSave}},
                              {4, edits},
                              {5, {CTableDesignPage::kCommandSave}}};
    for (const PageCase& c : cases) {
        auto* page = PageAt<CTableDesignPage>(c.tab);
        ASSERT_NE(page, nullptr) << c.tab;
        ClickTab(view, c.tab);
        EXPECT_EQ(EnabledCommands(page), c.enabled) << "tab " << c.tab;
    }
}

// The check page has no idle update: its buttons take their state once, when
// it is made, and an idle pass leaves whatever state they have. Its commands
// add and delete constraints, and the expression and the two boxes take input.
TEST_F(TableDesignShowOnly, TheCheckPageKeepsItsButtonsWithoutAnIdleUpdateAndTakesEdits)
{
    auto* page = PageAt<CTableDesignCheck>(1);
    ASSERT_NE(page, nullptr);
    const std::vector<UINT> edits = {CTableDesignPage::kCommandAdd, CTableDesignPage::kCommandDelete,
                                     CTableDesignPage::kCommandSave};
    EXPECT_EQ(EnabledCommands(page), edits);
    CKtvPToolBar& bar = page->m_wndToolBar;
    bar.SetButtonStyle(0, bar.GetButtonStyle(0) | TBBS_DISABLED);
    ClickTab(view, 1);
    EXPECT_EQ(EnabledCommands(page), (std::vector<UINT>{CTableDesignPage::kCommandDelete,
                                                        CTableDesignPage::kCommandSave}));

    auto* list = dynamic_cast<CTableDesignChkGridView*>(page->m_pListView);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->m_wndGrid.GetCount(), 1);
    names = {"CK_TdShown_more"};
    page->SendMessage(WM_COMMAND, CTableDesignPage::kCommandAdd, 0);
    Pump();
    EXPECT_EQ(list->m_wndGrid.GetCount(), 2);
    page->SendMessage(WM_COMMAND, CTableDesignPage::kCommandDelete, 0);
    Pump();
    EXPECT_EQ(list->m_wndGrid.GetCount(), 1);

    auto* detail = dynamic_cast<CTableDesignChkExpressView*>(page->m_pDetailView);
    ASSERT_NE(detail, nullptr);
    detail->ShowCheck("CK_TdShown");
    EXPECT_TRUE((detail->m_wndExpression.GetStyle() & ES_READONLY) == 0);
    EXPECT_TRUE(detail->m_wndCheckExisting.IsWindowEnabled());
    EXPECT_TRUE(detail->m_wndReplication.IsWindowEnabled());
    CString shown;
    detail->m_wndExpression.GetWindowText(shown);
    EXPECT_NE(std::string((LPCTSTR)shown).find("n > 0"), std::string::npos) << (LPCTSTR)shown;
}

TEST_F(TableDesignShowOnly, TheForeignKeyShowsItsParentAndKeyInListsThatTakeAChoice)
{
    auto* page = PageAt<CTableDesignForeign>(2);
    ASSERT_NE(page, nullptr);
    auto* detail = dynamic_cast<CTableDesignForeignPropertyView*>(page->m_pDetailView);
    ASSERT_NE(detail, nullptr);
    detail->ShowForeignKey("FK_TdShown");
    CString parent, key;
    ASSERT_GE(detail->m_wndParentTable.GetCurSel(), 0);
    detail->m_wndParentTable.GetLBText(detail->m_wndParentTable.GetCurSel(), parent);
    ASSERT_GE(detail->m_wndReferenceKey.GetCurSel(), 0);
    detail->m_wndReferenceKey.GetLBText(detail->m_wndReferenceKey.GetCurSel(), key);
    EXPECT_EQ(std::string((LPCTSTR)parent), "TdShownParent");
    EXPECT_EQ(std::string((LPCTSTR)key), "PK_TdShownParent");
    EXPECT_TRUE(detail->m_wndParentTable.IsWindowEnabled());
    EXPECT_TRUE(detail->m_wndReferenceKey.IsWindowEnabled());
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// The owner and file groups are chosen from their lists; the Check list only
// shows the table's checks, which their own page edits.
TEST_F(TableDesignShowOnly, OfThePropertiesListsTheCheckListAloneTakesNoChoice)
{
    auto* page = PageAt<CTableDesignProperty>(6);
    ASSERT_NE(page, nullptr);
    const struct {
        int id;
        bool enabled;
        const char* shown;
    } lists[] = {{IDC_TW_TD_TABLE_OWNER, true, "dbo"},
                 {IDC_TW_TD_TABLE_CHECK, false, nullptr},
                 {IDC_TW_TD_TABLE_FILEGROUP, true, "PRIMARY"},
                 {IDC_TW_TD_TABLE_TEXTFILEGROUP, true, "PRIMARY"}};
    for (const auto& list : lists) {
        CWnd* box = page->GetDlgItem(list.id);
        ASSERT_NE(box, nullptr) << list.id;
        EXPECT_EQ(box->IsWindowEnabled() != FALSE, list.enabled) << list.id;
        CString shown;
        box->GetWindowText(shown);
        if (list.shown != nullptr) {
            EXPECT_EQ(std::string((LPCTSTR)shown), list.shown) << list.id;
        }
    }
}

// The designer keeps a login of its own: after the main window's login ends
// (the last query window closed) and after it logs on again, its pages still
// read the server and the columns page keeps its buttons.
TEST_F(TableDesignShowOnly, ThePagesReadOnAndKeepTheirButtonsWhenTheMainLoginEndsAndComesBack)
{
    auto* columns = ColumnsPage(view);
    ASSERT_NE(columns, nullptr);
    auto* keys = dynamic_cast<CTableDesignForeignPropertyView*>(PageAt<CTableDesignForeign>(2)->m_pDetailView);
    ASSERT_NE(keys, nullptr);
    const std::vector<UINT> offered = {CTableDesignPage::kCommandAdd, CTableDesignPage::kCommandDelete,
                                       CTableDesignPage::kCommandSave, 32780};
    for (const bool loggedOn : {false, true}) {
        if (loggedOn)
            frame->m_SQLServer->Connect("(embedded)", "sa", "");
        else
            frame->m_SQLServer->DisConnect();
        keys->ShowForeignKey("FK_TdShown");
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        CString parent;
        keys->m_wndParentTable.GetWindowText(parent);
        EXPECT_EQ(std::string((LPCTSTR)parent), "TdShownParent");
        Idle();
        EXPECT_EQ(EnabledCommands(columns), offered) << (loggedOn ? "logged on again" : "logged off");
    }
}

}  // namespace
}  // namespace tw::test
