// The Edit-Mode tab of a query window: Execute opens the rows in an editable
// grid on a connection of its own; edits, appends and deletes reach the
// server only when saved.
#include "session/QueryWindowMessages.h"
#include "tests/app/mainwindow/ToolbarsPageEntries.h"
#include "tests/session/editmode/EditModeFixture.h"

#include <functional>

namespace querytest {
namespace {

using Rows = EditRows;

const Rows kStartRows = {{"1", "a", "10"}, {"2", "b", "20"}, {"3", "c", "30"}};

TEST_F(EditModeTest, ExecuteOnTheEditModeTabShowsTheRowsInOneEditGridTab)
{
    // Whatever ran before, a script of several batches included, and however
    // often Execute is pressed on the Edit-Mode tab, one tab shows its rows.
    const struct {
        const char* before;
        size_t grids;
    } cases[] = {{"select 1 as n", 1}, {"select 1 as a\ngo\nselect 2 as b", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        RunBatch(window, c.before);
        ASSERT_EQ(ResultGrids(window).size(), c.grids);
        for (int run = 1; run <= 2; ++run) {
            CVelQryEditModeView* pView = OpenTable();
            ASSERT_NE(pView, nullptr);
            EXPECT_TRUE(ResultGrids(window).empty());
            EXPECT_EQ(window->m_pResultView->GetTabControl().GetTabsNum(), 1) << "run " << run;
            EXPECT_EQ(GridRows(pView), kStartRows);
            EXPECT_EQ(std::string(window->m_strResultInfo), "Results Grid #1 of 1; 3 row(s); 3 col(s)");
            // The toolbar keeps twelve buttons: Go To is the Result menu's only.
            EXPECT_EQ(pView->m_wndToolBar.GetCount(), 12);
        }
    }
}

// Edit-Mode works in the database the window is in, as its Batch tab does.
TEST_F(EditModeTest, TheRowsComeFromTheDatabaseTheWindowIsIn)
{
    RunOnServer("if db_id('EditElsewhere') is null create database EditElsewhere\n"
                "if object_id('EditElsewhere.dbo.only_there') is null "
                "create table EditElsewhere.dbo.only_there (id int, what varchar(10))\n"
                "delete from EditElsewhere.dbo.only_there\n"
                "insert into EditElsewhere.dbo.only_there values (7, 'there')");
    RunBatch(window, "use EditElsewhere");
    ASSERT_EQ(std::string(window->m_strCurrentDatabase), "EditElsewhere");
    CVelQryEditModeView* pView = ExecuteEditMode("select id, what from only_there");
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(GridRows(pView), (Rows{{"7", "there"}}));
    RunBatch(window, "use TarnSample");
}

TEST_F(EditModeTest, AnEditedCellReachesTheServerOnlyOnSave)
{
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    EditCell(pView, 1, "qty", "25");
    EXPECT_EQ(GridRows(pView)[1][2], "25");
    EXPECT_EQ(SeenByAnotherConnection(), kStartRows);
    ClearOutput();
    Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
    EXPECT_EQ(SeenByAnotherConnection(), (Rows{{"1", "a", "10"}, {"2", "b", "25"}, {"3", "c", "30"}}));
    // The user learns that the rows were stored.
    EXPECT_EQ(OutputLines(), (std::vector<std::string>{"The changes were saved to the database."}));
}

TEST_F(EditModeTest, RefreshDropsUnsavedDeletesAndShowsOtherConnectionsChanges)
{
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    Control(pView)->Model()->MoveTo(0);
    Command(pView, CVelQryEditModeView::ID_EDIT_DELETE);
    ASSERT_EQ(GridRows(pView).size(), 2u);
    RunOnServer("update " + table + " set qty = 99 where id = 3");
    // The delete not saved is asked about first; No lets it go.
    Then(Press(IDNO));
    Command(pView, CVelQryEditModeView::ID_EDIT_REFRESH);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Save changes to the rows of the Edit-Mode tab?"});
    EXPECT_EQ(GridRows(pView), (Rows{{"1", "a", "10"}, {"2", "b", "20"}, {"3", "c", "99"}}));
    Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
    EXPECT_EQ(SeenByAnotherConnection().size(), 3u);
}

// The grid as the user reads it: the columns' captions, then each row's
// cells under them (a column showing no field of the rows reads NULL).
EditRows ShownGrid(tw::grid::GridModel& model)
{
    const tw::grid::GridColumns& columns = model.Columns();
    EditRows shown(1);
    for (int c = 0; c < columns.Count(); ++c)
        shown[0].push_back(columns.Item(c)->caption);
    const tw::grid::GridDataset& dataset = model.Dataset();
    for (int r = 0; r < dataset.RowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < columns.Count(); ++c) {
            const int field = model.FieldOfColumn(c);
            row.emplace_back(field < 0 || dataset.IsNull(r, field) ? "NULL" : dataset.Text(r, field));
        }
        shown.push_back(row);
    }
    return shown;
}

// Another session changes the table's columns under the rows shown: read
// again (Refresh, or Execute on the Edit-Mode tab), the grid shows what the
// server returns now under the columns' names now, and a cell typed then is
// saved to the column it was typed under, nothing else.
TEST_F(EditModeTest, RowsReadAgainAfterTheTableChangedShowTheColumnsAsTheyAreNow)
{
    const struct {
        const char* name;
        std::string change;
        EditRows shown;           // captions, then rows
        const char* typedUnder;   // the column a cell is typed in afterwards
        std::string serverNow;    // the table's columns as another connection reads them
        EditRows savedRows;       // after "5" typed in the first row and saved
    } cases[] = {
        {"a column renamed", "exec sp_rename '" + table + ".qty', 'amount', 'COLUMN'",
         {{"id", "name", "amount"}, {"1", "a", "10"}, {"2", "b", "20"}, {"3", "c", "30"}}, "amount",
         "id, name, amount", {{"1", "a", "5"}, {"2", "b", "20"}, {"3", "c", "30"}}},
        {"a column dropped", "alter table " + table + " drop column name",
         {{"id", "qty"}, {"1", "10"}, {"2", "20"}, {"3", "30"}}, "qty", "id, qty", {{"1", "5"}, {"2", "20"}, {"3", "30"}}},
        {"a column added", "alter table " + table + " add note varchar(10)\nupdate " + table + " set note = 'n' + name",
         {{"id", "name", "qty", "note"}, {"1", "a", "10", "na"}, {"2", "b", "20", "nb"}, {"3", "c", "30", "nc"}},
         "note", "id, name, qty, note", {{"1", "a", "10", "5"}, {"2", "b", "20", "nb"}, {"3", "c", "30", "nc"}}},
        {"a column's type changed", "alter table " + table + " alter column qty varchar(10)",
         {{"id", "name", "qty"}, {"1", "a", "10"}, {"2", "b", "20"}, {"3", "c", "30"}}, "qty", "id, name, qty",
         {{"1", "a", "5"}, {"2", "b", "20"}, {"3", "c", "30"}}},
    };
    for (const bool bRefresh : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bRefresh ? ", Refresh" : ", Execute"));
            RunOnServer("if object_id('" + table + "') is not null drop table " + table + "\ncreate table " + table +
                        " (id int, name varchar(20), qty int)\ninsert into " + table + " values (1, 'a', 10)\n" +
                        "insert into " + table + " values (2, 'b', 20)\ninsert into " + table + " values (3, 'c', 30)");
            CVelQryEditModeView* pView = OpenTable();
            ASSERT_NE(pView, nullptr);
            ASSERT_EQ(ShownGrid(Model(pView)),
                      (EditRows{{"id", "name", "qty"}, {"1", "a", "10"}, {"2", "b", "20"}, {"3", "c", "30"}}));
            RunOnServer(c.change);
            seen.clear();
            if (bRefresh)
                Command(pView, CVelQryEditModeView::ID_EDIT_REFRESH);
            else
                pView = OpenTable();
            ASSERT_NE(pView, nullptr);
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
            EXPECT_EQ(ShownGrid(Model(pView)), c.shown);
            EditCell(pView, 0, c.typedUnder, "5");
            Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
            EXPECT_EQ(SeenByAnotherConnection(c.serverNow), c.savedRows);
        }
    }
}

// The status bar counts the rows the grid shows, whichever command changed
// them: a row appended, typed, saved, read again with another session's row,
// deleted.
TEST_F(EditModeTest, TheStatusCountsTheRowsTheGridShowsAfterEachCommand)
{
    CVelQryEditModeView* pView = nullptr;
    struct Step {
        const char* name;
        std::function<void()> act;
        size_t rows;
    };
    const Step steps[] = {
        {"the select", [&] { pView = OpenTable(); }, 3},
        {"New Row", [&] { Command(pView, CVelQryEditModeView::ID_EDIT_NEW_ROW); }, 4},
        {"the new row typed",
         [&] {
             EditCell(pView, 3, "id", "4");
             EditCell(pView, 3, "name", "d");
             EditCell(pView, 3, "qty", "40");
         },
         4},
        {"Save", [&] { Command(pView, CVelQryEditModeView::ID_EDIT_SAVE); }, 4},
        {"Refresh", [&] { Command(pView, CVelQryEditModeView::ID_EDIT_REFRESH); }, 4},
        {"Refresh after another session added a row",
         [&] {
             RunOnServer("insert into " + table + " values (5, 'e', 50)");
             Command(pView, CVelQryEditModeView::ID_EDIT_REFRESH);
         },
         5},
        {"a row deleted",
         [&] {
             ClickRow(pView, 0);
             Command(pView, CVelQryEditModeView::ID_EDIT_DELETE);
         },
         4},
        {"the delete saved", [&] { Command(pView, CVelQryEditModeView::ID_EDIT_SAVE); }, 4},
        {"a second New Row", [&] { Command(pView, CVelQryEditModeView::ID_EDIT_NEW_ROW); }, 5},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        ASSERT_NE(pView, nullptr);
        ASSERT_EQ(GridRows(pView).size(), step.rows);
        EXPECT_EQ(std::string(window->m_strResultInfo),
                  "Results Grid #1 of 1; " + std::to_string(step.rows) + " row(s); 3 col(s)");
    }
    EXPECT_TRUE(seen.empty());
}

// The status says what the Edit-Mode run did, not what the batch run before it did.
TEST_F(EditModeTest, TheStatusTellsHowTheEditModeRunEnded)
{
    const struct {
        const char* before;  // run on the Batch tab first
        std::string text;    // then run on the Edit-Mode tab
        int box;             // the box the run shows, 0 for none
        const char* status;
        const char* grids;  // the result pane of the status bar: no grid when no rows were read
    } cases[] = {
        {"select * from no_such_table_here", "select * from " + table + " order by id", 0, "Query batch completed",
         "Results Grid #1 of 1; 3 row(s); 3 col(s)"},
        {"select 1 as n", "select * from no_such_table_here", IDOK, "Query batch completed with errors",
         "Results Grid #0 of 0; 0 row(s); 0 col(s)"},
        {"select * from no_such_table_here", "update " + table + " set qty = qty where id = 0", IDOK,
         "Query batch completed", "Results Grid #0 of 0; 0 row(s); 0 col(s)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RunBatch(window, c.before);
        ASSERT_NE(std::string(window->m_strStatus), c.status);
        if (c.box != 0)
            Then(Press(c.box));
        ExecuteEditMode(c.text);
        EXPECT_EQ(StepsLeft(), 0u);
        EXPECT_EQ(std::string(window->m_strStatus), c.status);
        EXPECT_EQ(std::string(window->m_strResultInfo), c.grids);
    }
}

TEST_F(EditModeTest, NavigationNeedsTwoRowsAndExportsOne)
{
    struct Case {
        const char* where;
        bool moves;
        bool exports;
    } cases[] = {{"id > 0", true, true}, {"id = 1", false, true}, {"id = 0", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        CVelQryEditModeView* pView = ExecuteEditMode("select * from " + table + " where " + c.where);
        ASSERT_NE(pView, nullptr);
        for (UINT nID : {ID_RESULT_FIRST, ID_RESULT_NEXT, ID_RESULT_PREVIOUS, ID_RESULT_LAST, ID_RESULT_GOTO})
            EXPECT_EQ(Enabled(pView, nID), c.moves) << nID;
        for (UINT nID : {ID_RESULT_SAVE_HTML, ID_RESULT_SAVE_TEXT, ID_RESULT_SAVE_EXCEL, ID_RESULT_SAVE_XML})
            EXPECT_EQ(Enabled(pView, nID), c.exports) << nID;
    }
}

TEST_F(EditModeTest, TheMovesWalkTheRows)
{
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    tw::grid::GridModel& model = *Control(pView)->Model();
    const std::pair<UINT, int> steps[] = {{ID_RESULT_LAST, 2}, {ID_RESULT_PREVIOUS, 1}, {ID_RESULT_FIRST, 0},
                                          {ID_RESULT_NEXT, 1}};
    for (auto [nID, row] : steps) {
        Command(pView, nID);
        EXPECT_EQ(model.Selection().Focused(), row) << nID;
    }
}

// After Execute on the Edit-Mode tab the keys go where the user can use them:
// into the grid when its rows opened (Down moves to the next row), back to the
// Edit-Mode editor when the server refused the query and a box said so.
TEST_F(EditModeTest, TheKeysGoToTheOpenedRowsOrBackToTheEditorAfterARefusal)
{
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    const HWND grid = Control(pView)->GridWindow();
    EXPECT_EQ(::GetFocus(), grid);
    PressKey(VK_DOWN);
    Pump();
    EXPECT_EQ(Model(pView).Selection().Focused(), 1) << "Down in the grid";

    Then(Press(IDOK));
    pView = ExecuteEditMode("select * from NoSuchTable");
    ASSERT_NE(pView, nullptr);
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{"Invalid object name 'NoSuchTable'."});
    CKtvPEditCtrl* pEdit = window->m_pQueryView->GetEditModeView()->GetEditCtrl();
    EXPECT_EQ(::GetFocus(), pEdit->GetSafeHwnd());
    PressKey(VK_END);
    TypeKeys("x");
    Pump();
    EXPECT_EQ(std::string(pEdit->GetText()), "select * from NoSuchTablex");
}

TEST_F(EditModeTest, TheSecondConnectionClosesWhenTheGridGoes)
{
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    ADODB::_ConnectionPtr held = pView->m_pConnection;
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetState(), ADODB::adStateOpen);
    RunBatch(window, "select 1 as n");
    EXPECT_EQ(window->GetEditModeGrid(), nullptr);
    EXPECT_EQ(held->GetState(), ADODB::adStateClosed);
}

TEST_F(EditModeTest, TheGridKeepsItsTopAndFillsTheViewToOnePixelFromItsEdges)
{
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    CRect before;
    pView->m_wndGrid.GetWindowRect(&before);
    for (CSize size : {CSize(420, 260), CSize(700, 380)}) {
        pView->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Pump();
        CRect view, grid;
        pView->GetWindowRect(&view);
        pView->m_wndGrid.GetWindowRect(&grid);
        EXPECT_EQ(grid.TopLeft(), before.TopLeft());
        EXPECT_EQ(grid.right, view.right - 1);
        EXPECT_EQ(grid.bottom, view.bottom - 1);
    }
    // The toolbar stays where it was placed, above the grid.
    CRect bar, grid;
    pView->m_wndToolBar.GetWindowRect(&bar);
    pView->m_wndGrid.GetWindowRect(&grid);
    EXPECT_LE(bar.bottom, grid.top);
}

// The grid's toolbar belongs to its tab: the Toolbars page of Customize,
// which lists the frame's toolbars, does not offer it.
TEST_F(EditModeTest, TheCustomizeSheetDoesNotListTheGridsToolbar)
{
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(::IsWindow(pView->m_wndToolBar.GetSafeHwnd()));
    tw::test::ExpectToolbarsPageListsNoneOf(*frame, {&pView->m_wndToolBar}, [this] { Pump(); });
}

}  // namespace
}  // namespace querytest
