// The current database of a query window as its user changes it: a choice in
// the database box or a USE in a batch moves the window and its editors, the
// editors then complete the new database's tables, and databases whose names
// hold "]", "'" and blanks are listed, chosen and used like any other.
#include "tests/session/querywindow/QueryWindowFixture.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "editctrl/KtvPBaseIntelliSenseLB.h"
#include "editctrl/KtvPIntelliSenseData.h"
#include "editctrl/KtvPIntelliSenseWnd.h"
#include "sqleditor/CustomerEditCtrl.h"
#include "tests/support/DisguisedProvider.h"

namespace querytest {
namespace {

using Lines = std::vector<std::string>;

class QueryWindowDatabaseNames : public QueryWindowTest {
protected:
    void SetUp() override
    {
        QueryWindowTest::SetUp();
        ASSERT_TRUE(frame->m_SQLServer);
        frame->m_SQLServer->Connect("(embedded)", "sa", "");
        window = OpenQueryWindow();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        if (frame != nullptr && frame->m_SQLServer)
            frame->m_SQLServer->DisConnect();
        QueryWindowTest::TearDown();
    }

    // A database of that name holding one table of two columns, made once
    // per process (the embedded server attaches only a few databases).
    void MakeDatabase(const std::string& quoted, const std::string& table)
    {
        RunOnServer("if db_id(" + Literal(quoted) + ") is null create database " + quoted + "\n" +
                    "if object_id(" + Literal(quoted + ".dbo." + table) + ") is null create table " + quoted +
                    ".dbo." + table + " (first_col int, second_col int)");
        ASSERT_TRUE(window->FillDatabaseCombo());
    }
    static std::string Literal(const std::string& text)
    {
        std::string literal = "'";
        for (char c : text)
            literal += c == '\'' ? std::string("''") : std::string(1, c);
        return literal + "'";
    }

    // The box's choice, as a click on one of its items makes it.
    void ChooseInBox(const std::string& text)
    {
        CKtvPToolbarComboBoxButton* pBox = CMainFrame::GetDatabaseCombo();
        ASSERT_NE(pBox, nullptr);
        ASSERT_TRUE(pBox->SelectItemByText(text.c_str())) << text << " is not listed";
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_QUERY_SELECT_DATABASE, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(pBox->GetHwnd()));
        PumpApp();
    }
    static std::string BoxText()
    {
        CKtvPToolbarComboBoxButton* pBox = CMainFrame::GetDatabaseCombo();
        return pBox != nullptr && pBox->GetItem(-1) != nullptr ? pBox->GetItem(-1) : "";
    }
    static Lines BoxItems()
    {
        Lines items;
        CKtvPToolbarComboBoxButton* pBox = CMainFrame::GetDatabaseCombo();
        for (int i = 0; pBox != nullptr && i < pBox->GetCount(); ++i)
            items.emplace_back(pBox->GetItem(i));
        return items;
    }
    // The database the window's own connection is in.
    std::string ServerDatabase()
    {
        RunBatchAsIs(window, "select db_name() as current_db");
        const auto grids = ResultGrids(window);
        return grids.empty() || Cells(grids[0]).empty() ? "(none)" : Cells(grids[0])[0][0];
    }

    CCustomerEditCtrl* BatchEditor()
    {
        return window->m_pQueryView->GetBatchView()->GetSqlEdit();
    }
    // The completion list of the Batch editor after typing the text.
    Lines ListAfterTyping(const std::string& text)
    {
        TypeBatch(window, text);
        Lines texts;
        CCustomerEditCtrl* pEdit = BatchEditor();
        if (pEdit->m_pIntelliSenseWnd == nullptr || pEdit->m_pIntelliSenseWnd->m_pListBox == nullptr)
            return texts;
        CKtvPBaseIntelliSenseLB& list = *pEdit->m_pIntelliSenseWnd->m_pListBox;
        for (int i = 0; i < list.GetCount(); ++i) {
            const auto* item = reinterpret_cast<const CKtvPIntelliSenseData*>(list.GetItemData(i));
            texts.emplace_back(item != nullptr ? static_cast<const char*>(item->m_strText) : "");
        }
        pEdit->m_pIntelliSenseWnd->SendMessage(WM_CLOSE);
        Pump();
        return texts;
    }
};

// Whether the list offers both columns of the made table.
bool HasColumns(const Lines& list)
{
    auto has = [&](const char* column) { return std::find(list.begin(), list.end(), column) != list.end(); };
    return has("first_col") && has("second_col");
}

TEST_F(QueryWindowDatabaseNames, ATableOfTheNewDatabaseOpensItsColumnList)
{
    MakeDatabase("SwitchPlace", "only_there");
    const struct {
        const char* how;
        std::function<void()> move;
    } roads[] = {
        {"the box", [&] { ChooseInBox("SwitchPlace"); }},
        {"a USE", [&] { RunBatchAsIs(window, "use SwitchPlace"); }},
        {"a USE ended by a semicolon", [&] { RunBatchAsIs(window, "USE SwitchPlace;"); }},
        {"a USE on its own line after a tab", [&] { RunBatchAsIs(window, "select 1\nuse\tSwitchPlace"); }},
        {"a script that ends in a USE", [&] { RunBatchAsIs(window, "select 1 as a\ngo\nselect 2 as b\ngo\nuse \"SwitchPlace\""); }},
    };
    for (const auto& road : roads) {
        ChooseInBox("TarnSample");
        ASSERT_EQ(std::string(window->m_strCurrentDatabase), "TarnSample");
        EXPECT_TRUE(ListAfterTyping("select * from only_there.").empty()) << road.how;
        road.move();
        ASSERT_EQ(std::string(window->m_strCurrentDatabase), "SwitchPlace") << road.how;
        EXPECT_TRUE(HasColumns(ListAfterTyping("select * from only_there."))) << road.how;
        EXPECT_TRUE(HasColumns(ListAfterTyping("select x.first_col from only_there x where x."))) << road.how;
    }
    ChooseInBox("TarnSample");
}

// F5 pressed while a member list is open runs the batch and ends the list:
// the keyboard is back in the text, so Enter then starts a new line instead
// of putting the list's item in, and the window closes when asked.
TEST_F(QueryWindowDatabaseNames, RunningTheBatchEndsTheOpenList)
{
    MakeDatabase("SwitchPlace", "only_there");
    ChooseInBox("SwitchPlace");
    const std::string text = "select x.first_col from only_there x order by x.";
    TypeBatch(window, text);
    CCustomerEditCtrl* pEdit = BatchEditor();
    ASSERT_NE(pEdit->m_pIntelliSenseWnd, nullptr) << "the member list is open";
    PressKey(VK_F5);
    ASSERT_TRUE(WaitForCompletion(window));
    Pump();
    EXPECT_EQ(pEdit->m_pIntelliSenseWnd, nullptr) << "the list is gone once the batch runs";
    EXPECT_EQ(::GetFocus(), pEdit->GetSafeHwnd()) << "the keyboard is back in the text";
    PressKey(VK_RETURN);
    CString typed = pEdit->GetText();
    typed.Replace("\r\n", "\n");
    EXPECT_EQ(std::string(typed), text + "\n");
    ChooseInBox("TarnSample");
}

TEST_F(QueryWindowDatabaseNames, NamesWithBracketsQuotesAndBlanksAreListedChosenAndUsed)
{
    const struct {
        const char* quoted; // as T-SQL writes it
        const char* name;   // as the server names it
        const char* box;    // as the box lists it
    } cases[] = {
        {"[it's a]]db]", "it's a]db", "[it's a]db]"},
        {"[odd]]name]", "odd]name", "odd]name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDatabase(c.quoted, "inner_table");
        const Lines items = BoxItems();
        EXPECT_NE(std::find(items.begin(), items.end(), c.box), items.end());

        WindowAnswers answers;
        ChooseInBox(c.box);
        EXPECT_EQ(answers.shown, 0) << "the choice was refused";
        EXPECT_EQ(std::string(window->m_strCurrentDatabase), c.box);
        EXPECT_EQ(ServerDatabase(), c.name);
        EXPECT_TRUE(HasColumns(ListAfterTyping("select * from inner_table.")));

        ChooseInBox("TarnSample");
        EXPECT_EQ(ServerDatabase(), "TarnSample");
        RunBatchAsIs(window, std::string("use ") + c.quoted);
        EXPECT_EQ(BoxText(), c.box) << "the box follows a USE";
        EXPECT_EQ(std::string(window->m_strCurrentDatabase), c.box);
        EXPECT_TRUE(HasColumns(ListAfterTyping("select * from inner_table.")));
        EXPECT_EQ(answers.shown, 0);
        ChooseInBox("TarnSample");
    }
}

// The box is the program's own question: the switches its user set on the
// window's session for the batches do not shorten or suppress its list.
TEST_F(QueryWindowDatabaseNames, TheBoxListsEveryDatabaseWhateverTheUsersSwitches)
{
    const Lines whole = BoxItems();
    ASSERT_NE(std::find(whole.begin(), whole.end(), "master"), whole.end());
    ASSERT_NE(std::find(whole.begin(), whole.end(), "TarnSample"), whole.end());
    CChildFrame* pOther = OpenQueryWindow();
    ASSERT_NE(pOther, nullptr);
    for (const char* set : {"set rowcount 1", "set nocount on", "set noexec on", "set parseonly on"}) {
        SCOPED_TRACE(set);
        frame->MDIActivate(window);
        PumpApp();
        RunBatchAsIs(window, set);
        // Away to the other window and back, as Ctrl+F6 goes.
        frame->MDIActivate(pOther);
        PumpApp();
        frame->MDIActivate(window);
        PumpApp();
        EXPECT_EQ(BoxItems(), whole);
        EXPECT_EQ(BoxText(), "TarnSample");
        RunBatchAsIs(window, "set noexec off set parseonly off set rowcount 0 set nocount off");
    }
}

// A database the object tree marks suspect is refused with a message; the
// window stays in its database, and the box says so.
TEST_F(QueryWindowDatabaseNames, ASuspectDatabaseIsRefused)
{
    CTreeCtrl& tree = frame->GetObjectTree();
    HTREEITEM hRoot = tree.GetRootItem();
    const bool madeRoot = hRoot == nullptr;
    if (madeRoot)
        hRoot = tree.InsertItem("(embedded)");
    HTREEITEM hSuspect = tree.InsertItem("master(SUSPECT)", hRoot);
    ASSERT_NE(hSuspect, nullptr);
    WindowAnswers answers;
    ChooseInBox("master");
    tree.DeleteItem(madeRoot ? hRoot : hSuspect);
    EXPECT_EQ(answers.shown, 1);
    EXPECT_EQ(std::string(window->m_strCurrentDatabase), "TarnSample");
    EXPECT_STREQ(CMainFrame::GetDatabaseCombo()->GetItem(-1), "TarnSample");
}

// A switch the provider fails with a fault of its own, whatever it throws,
// is reported in a box; the box and the window stay in the database they
// were in, and the window goes on running batches there.
TEST_F(QueryWindowDatabaseNames, ASwitchTheProviderFailsLeavesTheWindowWhereItWas)
{
    const struct {
        const char* what;
        std::function<void()> raise;
        const char* shown;
    } faults[] = {
        {"a standard exception", [] { throw std::runtime_error("The catalog is offline."); },
         "The catalog is offline."},
        {"anything else", [] { throw 42; }, "Errors occurred."},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.what);
        tw::test::DisguisedProvider provider("Tarnwick.Faulty", {{}, {}, [&](const std::string& batch) {
                                                                     if (batch.rfind("use ", 0) == 0 &&
                                                                         batch.find("tempdb") != std::string::npos)
                                                                         fault.raise();
                                                                 }});
        window = OpenQueryWindow("Provider=Tarnwick.Faulty;Initial Catalog=TarnSample");
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(BoxText(), "TarnSample");
        WindowAnswers answers;
        ChooseInBox("tempdb");
        EXPECT_EQ(answers.texts, Lines{fault.shown});
        EXPECT_EQ(BoxText(), "TarnSample");
        EXPECT_EQ(std::string(window->m_strCurrentDatabase), "TarnSample");
        EXPECT_EQ(ServerDatabase(), "TarnSample");
    }
}

// A window on a data source that speaks no Transact-SQL (an ODBC driver of
// another kind) has no databases to choose: the box says "<Not supported>"
// whenever the window is active, choosing that entry sends nothing, and the
// window still runs its batches; the other window gets its list back.
TEST_F(QueryWindowDatabaseNames, AServerWithoutTransactSqlHasNoDatabasesToChoose)
{
    const Lines whole = BoxItems();
    CChildFrame* pPlain = OpenQueryWindow("Provider=MSDASQL;Driver={SQLite3};Database=plain-odbc.db");
    ASSERT_NE(pPlain, nullptr);
    EXPECT_FALSE(pPlain->m_bTransactSql);
    EXPECT_EQ(std::string(pPlain->m_strDataSource), "ODBC");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        frame->MDIActivate(pPlain);
        PumpApp();
        EXPECT_EQ(BoxItems(), Lines{"<Not supported>"});
        EXPECT_EQ(BoxText(), "<Not supported>");
        ChooseInBox("<Not supported>");
        EXPECT_EQ(BoxText(), "<Not supported>");
        frame->MDIActivate(window);
        PumpApp();
        EXPECT_EQ(BoxItems(), whole);
        EXPECT_EQ(BoxText(), "TarnSample");
    }
    frame->MDIActivate(pPlain);
    PumpApp();
    RunBatchAsIs(pPlain, "select 6 * 7 as answer");
    const std::vector<CVelQryResultGridView*> grids = ResultGrids(pPlain);
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(Cells(grids[0]), std::vector<Lines>{{"42"}});
}

// F5 with the completion list open ends the list with the typing that
// opened it, and the next keys go on into the editor.
TEST_F(QueryWindowDatabaseNames, ACompletionListEndsWithTheBatch)
{
    MakeDatabase("SwitchPlace", "only_there");
    ChooseInBox("SwitchPlace");
    TypeBatch(window, "select * from only_there.");
    CCustomerEditCtrl* pEdit = BatchEditor();
    ASSERT_NE(pEdit->m_pIntelliSenseWnd, nullptr);

    PressKey(VK_F5);
    ASSERT_TRUE(WaitForCompletion(window));
    PumpApp();
    EXPECT_EQ(pEdit->m_pIntelliSenseWnd, nullptr);
    TypeKeys(" x");
    Pump();
    EXPECT_EQ(std::string(pEdit->GetText()), "select * from only_there. x");
    ChooseInBox("TarnSample");
}

}  // namespace
}  // namespace querytest
