// Rows added and removed in the Edit-Mode grid, and what Save and Execute do
// when the server refuses: the server's own words in a box, the user's edits
// still in the grid.
#include "tests/session/editmode/EditModeFixture.h"

namespace querytest {
namespace {

const EditRows kThreeRows = {{"1", "a", "10"}, {"2", "b", "20"}, {"3", "c", "30"}};

TEST_F(EditModeTest, AnAppendedRowTypedInReachesTheTableOnSave)
{
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    Command(pView, CVelQryEditModeView::ID_EDIT_NEW_ROW);
    ASSERT_EQ(GridRows(pView).size(), 4u);
    EXPECT_EQ(Model(pView).Selection().Focused(), 3);
    EditCell(pView, 3, "id", "4");
    EditCell(pView, 3, "name", "d");
    EditCell(pView, 3, "qty", "40");
    EXPECT_EQ(GridRows(pView)[3], (std::vector<std::string>{"4", "d", "40"}));
    EXPECT_EQ(SeenByAnotherConnection(), kThreeRows);

    Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
    EditRows expected = kThreeRows;
    expected.push_back({"4", "d", "40"});
    EXPECT_EQ(SeenByAnotherConnection(), expected);
    EXPECT_TRUE(seen.empty());
    // Saved once: a second Save adds nothing.
    Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
    EXPECT_EQ(SeenByAnotherConnection(), expected);
}

// A new row after a cell of the last column was edited: typing starts at the
// row's first cell, and Tab takes each value to the next, none typed over.
TEST_F(EditModeTest, ANewRowIsTypedFromItsFirstCellWhateverColumnWasEditedLast)
{
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    EditCell(pView, 0, "qty", "11");
    ASSERT_EQ(GridWindow(pView).FocusedColumn(), Model(pView).Columns().IndexByFieldName("qty"));
    Command(pView, CVelQryEditModeView::ID_EDIT_NEW_ROW);
    EXPECT_EQ(GridWindow(pView).FocusedColumn(), Model(pView).Columns().IndexByFieldName("id"));
    ::SetFocus(Control(pView)->GridWindow());
    TypeKeys("4");
    GridKey(pView, VK_TAB);
    TypeKeys("d");
    GridKey(pView, VK_TAB);
    TypeKeys("40");
    GridKey(pView, VK_RETURN);
    ASSERT_EQ(GridRows(pView).size(), 4u);
    EXPECT_EQ(GridRows(pView)[3], (std::vector<std::string>{"4", "d", "40"}));
}

TEST_F(EditModeTest, AnAppendedRowLeavesUntypedColumnsToTheTablesDefaultsAndIdentity)
{
    table += "_auto";
    RunOnServer("create table " + table + " (id int identity(1,1), name varchar(20), qty int default 7)\n" +
                "insert into " + table + " (name, qty) values ('a', 10)");
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    Command(pView, CVelQryEditModeView::ID_EDIT_NEW_ROW);
    EditCell(pView, 1, "name", "typed");
    Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(SeenByAnotherConnection(), (EditRows{{"1", "a", "10"}, {"2", "typed", "7"}}));
    // The grid shows what the table gave the row, and the row can be changed again at once.
    ASSERT_EQ(GridRows(pView).size(), 2u);
    EXPECT_EQ(GridRows(pView)[1], (std::vector<std::string>{"2", "typed", "7"}));
    EXPECT_EQ(Model(pView).Selection().Focused(), 1);
    EditCell(pView, 1, "qty", "8");
    Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    EXPECT_EQ(SeenByAnotherConnection(), (EditRows{{"1", "a", "10"}, {"2", "typed", "8"}}));
}

// Return ends the edit of the last cell and adds no row: a row is added by
// New Row. A new row nobody typed into is not sent to the table, and neither
// keeps the rows typed or changed from being saved nor is taken for unsaved
// work; a new row typed into is saved.
TEST_F(EditModeTest, OnlyRowsTypedIntoAreSavedAndANewRowLeftEmptyStopsNothing)
{
    table += "_keyed";
    RunOnServer("create table " + table + " (id int primary key, name varchar(20), qty int)\n" + "insert into " +
                table + " values (1, 'a', 10)\ninsert into " + table + " values (2, 'b', 20)\ninsert into " + table +
                " values (3, 'c', 30)");
    const auto typeNewRow = [this](CVelQryEditModeView* pView, const char* id) {
        Command(pView, CVelQryEditModeView::ID_EDIT_NEW_ROW);
        ::SetFocus(Control(pView)->GridWindow());
        TypeKeys(id);
        GridKey(pView, VK_TAB);
        TypeKeys("n");
        GridKey(pView, VK_TAB);
        TypeKeys("5");
        GridKey(pView, VK_RETURN);
    };
    const struct {
        const char* name;
        std::function<void(CVelQryEditModeView*)> work;
        bool unsaved;     // whether the work counts as unsaved
        EditRows grid;    // the grid after Save
        EditRows table;   // the table after Save
    } cases[] = {
        {"Return in the last cell, then again",
         [&](CVelQryEditModeView* pView) {
             Model(pView).MoveTo(2);
             GridWindow(pView).SetFocusedColumn(Model(pView).Columns().IndexByFieldName("qty"));
             ::SetFocus(Control(pView)->GridWindow());
             TypeKeys("33");
             GridKey(pView, VK_RETURN);
             GridKey(pView, VK_RETURN);
         },
         true, {{"1", "a", "10"}, {"2", "b", "20"}, {"3", "c", "33"}}, {{"1", "a", "10"}, {"2", "b", "20"}, {"3", "c", "33"}}},
        {"a new row typed into", [&](CVelQryEditModeView* pView) { typeNewRow(pView, "4"); }, true,
         {{"1", "a", "10"}, {"2", "b", "20"}, {"3", "c", "30"}, {"4", "n", "5"}},
         {{"1", "a", "10"}, {"2", "b", "20"}, {"3", "c", "30"}, {"4", "n", "5"}}},
        {"a new row left empty after an edited row",
         [&](CVelQryEditModeView* pView) {
             EditCell(pView, 0, "qty", "11");
             Command(pView, CVelQryEditModeView::ID_EDIT_NEW_ROW);
         },
         true, {{"1", "a", "11"}, {"2", "b", "20"}, {"3", "c", "30"}}, {{"1", "a", "11"}, {"2", "b", "20"}, {"3", "c", "30"}}},
        {"a new row left empty before a typed one",
         [&](CVelQryEditModeView* pView) {
             Command(pView, CVelQryEditModeView::ID_EDIT_NEW_ROW);
             typeNewRow(pView, "5");
         },
         true, {{"1", "a", "10"}, {"2", "b", "20"}, {"3", "c", "30"}, {"5", "n", "5"}},
         {{"1", "a", "10"}, {"2", "b", "20"}, {"3", "c", "30"}, {"5", "n", "5"}}},
        {"nothing but a new row left empty",
         [&](CVelQryEditModeView* pView) { Command(pView, CVelQryEditModeView::ID_EDIT_NEW_ROW); }, false,
         {{"1", "a", "10"}, {"2", "b", "20"}, {"3", "c", "30"}}, {{"1", "a", "10"}, {"2", "b", "20"}, {"3", "c", "30"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunOnServer("delete from " + table + " where id > 3\nupdate " + table + " set qty = id * 10");
        seen.clear();
        CVelQryEditModeView* pView = OpenTable();
        ASSERT_NE(pView, nullptr);
        c.work(pView);
        EXPECT_EQ(pView->HasUnsavedChanges() != FALSE, c.unsaved);
        Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
        EXPECT_EQ(GridRows(pView), c.grid);
        EXPECT_EQ(SeenByAnotherConnection(), c.table);
        EXPECT_FALSE(pView->HasUnsavedChanges());
    }
}

// Esc takes back a new row nobody has typed into, as Delete would; a cell
// being edited is given up first, and a row typed into or read from the table
// stays.
TEST_F(EditModeTest, EscTakesBackANewRowNobodyTypedInto)
{
    const struct {
        const char* name;
        std::function<void(CVelQryEditModeView*)> work;
        EditRows grid;   // the grid after the keys
        int focused;     // the row focused then
        EditRows saved;  // the table after Save
    } cases[] = {
        {"Esc on a new row",
         [&](CVelQryEditModeView* pView) {
             Command(pView, CVelQryEditModeView::ID_EDIT_NEW_ROW);
             GridKey(pView, VK_ESCAPE);
         },
         kThreeRows, 2, kThreeRows},
        {"Esc while a cell of the new row is edited, then again",
         [&](CVelQryEditModeView* pView) {
             Command(pView, CVelQryEditModeView::ID_EDIT_NEW_ROW);
             ::SetFocus(Control(pView)->GridWindow());
             TypeKeys("4");
             GridKey(pView, VK_ESCAPE);
             EXPECT_EQ(GridRows(pView), (EditRows{{"1", "a", "10"}, {"2", "b", "20"}, {"3", "c", "30"}, {"NULL", "NULL", "NULL"}}));
             GridKey(pView, VK_ESCAPE);
         },
         kThreeRows, 2, kThreeRows},
        {"Esc on a new row typed into",
         [&](CVelQryEditModeView* pView) {
             Command(pView, CVelQryEditModeView::ID_EDIT_NEW_ROW);
             ::SetFocus(Control(pView)->GridWindow());
             TypeKeys("4");
             GridKey(pView, VK_RETURN);
             GridKey(pView, VK_ESCAPE);
         },
         {{"1", "a", "10"}, {"2", "b", "20"}, {"3", "c", "30"}, {"4", "NULL", "NULL"}}, 3,
         {{"1", "a", "10"}, {"2", "b", "20"}, {"3", "c", "30"}, {"4", "NULL", "NULL"}}},
        {"Esc on a row read from the table",
         [&](CVelQryEditModeView* pView) {
             ClickRow(pView, 1);
             GridKey(pView, VK_ESCAPE);
         },
         kThreeRows, 1, kThreeRows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunOnServer("delete from " + table + " where id > 3 or id is null");
        seen.clear();
        CVelQryEditModeView* pView = OpenTable();
        ASSERT_NE(pView, nullptr);
        c.work(pView);
        EXPECT_EQ(GridRows(pView), c.grid);
        EXPECT_EQ(Model(pView).Selection().Focused(), c.focused);
        EXPECT_EQ(std::string(window->m_strResultInfo),
                  "Results Grid #1 of 1; " + std::to_string(c.grid.size()) + " row(s); 3 col(s)");
        // The window stays open and the rows stay in it.
        EXPECT_TRUE(::IsWindow(pView->GetSafeHwnd()));
        Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
        EXPECT_EQ(SeenByAnotherConnection(), c.saved);
    }
}

// Keys that leave one, two or no rows selected, then Delete.
struct DeleteCase {
    const char* name;
    std::vector<std::pair<UINT, UINT>> keys;  // key, modifier held
    int answer;                               // the question's answer; 0 when no question comes
    const char* question;
    EditRows left;
};

TEST_F(EditModeTest, DeleteRemovesTheSelectedRowsOrAsksBeforeRemovingAll)
{
    const DeleteCase cases[] = {
        {"one selected", {{VK_DOWN, 0}}, 0, "", {{"1", "a", "10"}, {"3", "c", "30"}}},
        {"two selected", {{VK_DOWN, VK_SHIFT}}, 0, "", {{"3", "c", "30"}}},
        {"none selected, Yes", {{VK_SPACE, VK_CONTROL}}, IDYES, "Delete all 3 rows?", {}},
        {"none selected, No", {{VK_SPACE, VK_CONTROL}}, IDNO, "Delete all 3 rows?", kThreeRows},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunOnServer("delete from " + table + "\ninsert into " + table + " values (1, 'a', 10)\ninsert into " +
                    table + " values (2, 'b', 20)\ninsert into " + table + " values (3, 'c', 30)");
        seen.clear();
        CVelQryEditModeView* pView = OpenTable();
        ASSERT_NE(pView, nullptr);
        for (auto [vk, modifier] : c.keys)
            GridKey(pView, vk, modifier);
        if (c.answer != 0)
            Then(Press(c.answer));
        Command(pView, CVelQryEditModeView::ID_EDIT_DELETE);
        EXPECT_EQ(StepsLeft(), 0u);
        EXPECT_EQ(BoxTexts(), c.answer != 0 ? std::vector<std::string>{c.question} : std::vector<std::string>{});
        EXPECT_EQ(GridRows(pView), c.left);
        // Nothing reaches the table before Save.
        EXPECT_EQ(SeenByAnotherConnection(), kThreeRows);
        Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
        EXPECT_EQ(SeenByAnotherConnection(), c.left);
    }
}

TEST_F(EditModeTest, DeleteAllOnAnEmptyGridAsksNothing)
{
    CVelQryEditModeView* pView = ExecuteEditMode("select * from " + table + " where id = 0");
    ASSERT_NE(pView, nullptr);
    Command(pView, CVelQryEditModeView::ID_EDIT_DELETE);
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(GridRows(pView).empty());
}

TEST_F(EditModeTest, ARefusedSaveShowsTheServersMessageAndKeepsTheEditsForTheNextSave)
{
    table += "_checked";
    RunOnServer("create table " + table + " (id int, name varchar(20), qty int check (qty < 100))\n" +
                "insert into " + table + " values (1, 'a', 10)\ninsert into " + table + " values (2, 'b', 20)");
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    EditCell(pView, 0, "qty", "15");
    EditCell(pView, 1, "qty", "500");
    Then(Press(IDOK));
    ClearOutput();
    Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_NE(BoxTexts()[0].find("CHECK constraint"), std::string::npos) << BoxTexts()[0];
    EXPECT_TRUE(OutputLines().empty()) << "a refused save told as saved";
    const EditRows edited = {{"1", "a", "15"}, {"2", "b", "500"}};
    EXPECT_EQ(GridRows(pView), edited);
    EXPECT_NE(SeenByAnotherConnection()[1][2], "500");

    // The user mends the refused value; the next Save takes every edit.
    EditCell(pView, 1, "qty", "50");
    Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
    EXPECT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(SeenByAnotherConnection(), (EditRows{{"1", "a", "15"}, {"2", "b", "50"}}));
}

// Four rows typed in; the server refuses the third. What it holds, what it
// refused and what was not sent show in the grid and in the box, and the
// next Save sends only what the table does not hold yet.
struct RefusedRowCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> typed;  // id, name of rows 1 to 4
    const char* reason;
    std::pair<std::string, std::string> mended;  // row 3 as the user mends it
};

TEST_F(EditModeTest, ASaveRefusedAtOneRowShowsWhatTheTableHoldsAndSendsNothingTwice)
{
    using tw::grid::RowSaveState;
    const std::string tooLong(61, 'x');
    const RefusedRowCase cases[] = {
        {"too long", {{"1", "a"}, {"2", "b"}, {"3", tooLong}, {"4", "d"}}, "String or binary data would be truncated.",
         {"3", "c"}},
        {"duplicate key", {{"1", "a"}, {"2", "b"}, {"1", "c"}, {"4", "d"}}, "Cannot insert duplicate key", {"3", "c"}},
    };
    int tables = 0;
    for (const RefusedRowCase& c : cases) {
        SCOPED_TRACE(c.name);
        table = table.substr(0, table.find("_keyed")) + "_keyed" + std::to_string(++tables);
        RunOnServer("create table " + table + " (id int primary key, name nvarchar(60))");
        seen.clear();
        CVelQryEditModeView* pView = OpenTable();
        ASSERT_NE(pView, nullptr);
        for (size_t row = 0; row < c.typed.size(); ++row) {
            Command(pView, CVelQryEditModeView::ID_EDIT_NEW_ROW);
            EditCell(pView, int(row), "id", c.typed[row].first);
            EditCell(pView, int(row), "name", c.typed[row].second);
        }
        ASSERT_EQ(GridRows(pView).size(), 4u);
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(Model(pView).SaveState(row), RowSaveState::Pending) << row;

        Then(Press(IDOK));
        Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
        ASSERT_EQ(BoxTexts().size(), 1u);
        const std::string box = BoxTexts()[0];
        EXPECT_EQ(box.rfind("Row 3 was not saved: ", 0), 0u) << box;
        EXPECT_NE(box.find(c.reason), std::string::npos) << box;
        EXPECT_NE(box.find("Rows 1 and 2 were saved. Row 4 was not sent yet."), std::string::npos) << box;
        EXPECT_EQ(SeenByAnotherConnection("id, name"), (EditRows{{"1", "a"}, {"2", "b"}}));
        const RowSaveState expected[] = {RowSaveState::Saved, RowSaveState::Saved, RowSaveState::Refused,
                                         RowSaveState::Pending};
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(Model(pView).SaveState(row), expected[row]) << row;
        EXPECT_EQ(Model(pView).Selection().Focused(), 2);
        EXPECT_TRUE(pView->HasUnsavedChanges());

        // Mended, the next Save sends rows 3 and 4 only: rows 1 and 2 again would be refused as duplicates.
        EditCell(pView, 2, "id", c.mended.first);
        EditCell(pView, 2, "name", c.mended.second);
        Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
        EXPECT_EQ(BoxTexts().size(), 1u) << BoxTexts().back();
        EXPECT_EQ(SeenByAnotherConnection("id, name"), (EditRows{{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}}));
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(Model(pView).SaveState(row), RowSaveState::Saved) << row;
        EXPECT_FALSE(pView->HasUnsavedChanges());
    }
}

TEST_F(EditModeTest, RowsThatCannotBeSavedSayWhyWhenTheyOpenAndTakeNoChange)
{
    RunOnServer("create table " + table + "_price (id int, price int)\ninsert into " + table +
                "_price values (1, 5)\ninsert into " + table + "_price values (2, 6)\ninsert into " + table +
                "_price values (3, 7)");
    RunOnServer("create view " + table + "_joined as select s.id, s.qty, p.price from " + table + " s join " +
                table + "_price p on p.id = s.id");
    RunOnServer("create view " + table + "_plain as select id, qty from " + table);
    const std::pair<std::string, const char*> cases[] = {
        {"select * from " + table + "_joined order by id", "come from a view of more than one table"},
        {"select * from " + table + "_plain order by id",
         "come from a view, and the embedded server changes no rows through a view"},
        {"select a.id, b.qty from " + table + " a join " + table + " b on a.id = b.id order by a.id",
         "come from more than one table"},
        {"select id, qty from " + table + " where id < 3 union select id, qty from " + table + " where id = 3",
         "come from more than one query"},
        {"select id, sum(qty) as qty from " + table + " group by id", "are groups of rows, not a table's own rows"},
    };
    for (const auto& [query, reason] : cases) {
        SCOPED_TRACE(query);
        ClearOutput();
        CVelQryEditModeView* pView = ExecuteEditMode(query);
        ASSERT_NE(pView, nullptr);
        ASSERT_EQ(GridRows(pView).size(), 3u);
        EXPECT_EQ(OutputLines(), std::vector<std::string>{std::string("The rows cannot be changed: they ") + reason +
                                                          ". They are shown read-only."});
        const EditRows shown = GridRows(pView);
        // Typing on a cell opens no editor; F2 neither.
        EditCell(pView, 0, "qty", "11");
        GridKey(pView, '7');
        EXPECT_EQ(GridRows(pView), shown);
        EXPECT_FALSE(Enabled(pView, CVelQryEditModeView::ID_EDIT_NEW_ROW));
        EXPECT_FALSE(Enabled(pView, CVelQryEditModeView::ID_EDIT_DELETE));
        EXPECT_FALSE(Enabled(pView, CVelQryEditModeView::ID_EDIT_SAVE));
        Command(pView, CVelQryEditModeView::ID_EDIT_NEW_ROW);
        Command(pView, CVelQryEditModeView::ID_EDIT_DELETE);
        EXPECT_EQ(GridRows(pView), shown);
        EXPECT_TRUE(seen.empty());
    }
    EXPECT_EQ(SeenByAnotherConnection(), kThreeRows);
    // The rows of one table stay editable and say nothing.
    ClearOutput();
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(OutputLines().empty());
    EXPECT_TRUE(Enabled(pView, CVelQryEditModeView::ID_EDIT_NEW_ROW));
    EditCell(pView, 0, "qty", "11");
    EXPECT_EQ(GridRows(pView)[0][2], "11");
    Then(Press(IDNO));
    Command(pView, CVelQryEditModeView::ID_EDIT_REFRESH);
    EXPECT_EQ(GridRows(pView)[0][2], "10");
}

TEST_F(EditModeTest, AStatementThatChangesRowsSaysHowManyInOutput)
{
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"update " + table + " set qty = qty + 1 where id < 3", {"2 row(s) affected"}},
        {"delete from " + table + " where id = 0", {"0 row(s) affected"}},
        {"declare @n int", {}},
    };
    for (const auto& [statement, told] : cases) {
        SCOPED_TRACE(statement);
        seen.clear();
        ClearOutput();
        Then(Press(IDOK));
        CVelQryEditModeView* pView = ExecuteEditMode(statement);
        ASSERT_NE(pView, nullptr);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"The query returned no rows to edit."});
        EXPECT_EQ(OutputLines(), told);
    }
    EXPECT_EQ(SeenByAnotherConnection(), (EditRows{{"1", "a", "11"}, {"2", "b", "21"}, {"3", "c", "30"}}));
}

TEST_F(EditModeTest, MoneyShowsItsFourDecimalsAsInTheBatchGridAlsoAfterAnEdit)
{
    table += "_priced";
    RunOnServer("create table " + table + " (id int, price money, small smallmoney)\n" + "insert into " + table +
                " values (1, 70.99, 2.5)\ninsert into " + table + " values (2, -3, null)");
    const std::string query = "select * from " + table + " order by id";
    RunBatchAsIs(window, query);
    ASSERT_EQ(ResultGrids(window).size(), 1u);
    const auto batchCells = Cells(ResultGrids(window)[0]);
    EXPECT_EQ(batchCells, (EditRows{{"1", "70.9900", "2.5000"}, {"2", "-3.0000", "NULL"}}));
    CVelQryEditModeView* pView = ExecuteEditMode(query);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(GridRows(pView), batchCells);
    EditCell(pView, 0, "price", "12.5");
    EditCell(pView, 1, "small", "7");
    EXPECT_EQ(GridRows(pView), (EditRows{{"1", "12.5000", "2.5000"}, {"2", "-3.0000", "7.0000"}}));
    Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
    EXPECT_EQ(SeenByAnotherConnection("id, price, small"),
              (EditRows{{"1", "12.5", "2.5"}, {"2", "-3", "7"}}));
}

TEST_F(EditModeTest, AQueryWithNothingToEditIsToldInABoxAndLeavesTheGridEmpty)
{
    const std::pair<const char*, const char*> cases[] = {
        {"select * from NoSuchTable", "Invalid object name 'NoSuchTable'."},
        {"declare @n int", "The query returned no rows to edit."},
    };
    for (auto [query, told] : cases) {
        SCOPED_TRACE(query);
        seen.clear();
        Then(Press(IDOK));
        CVelQryEditModeView* pView = ExecuteEditMode(query);
        ASSERT_NE(pView, nullptr);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{told});
        EXPECT_TRUE(GridRows(pView).empty());
        EXPECT_EQ(pView->m_pConnection, nullptr);
        EXPECT_FALSE(Enabled(pView, ID_RESULT_SAVE_TEXT));
        // The grid's commands on an empty grid say nothing and change nothing.
        for (UINT nID : {CVelQryEditModeView::ID_EDIT_NEW_ROW, CVelQryEditModeView::ID_EDIT_SAVE,
                         CVelQryEditModeView::ID_EDIT_DELETE, CVelQryEditModeView::ID_EDIT_REFRESH})
            Command(pView, nID);
        EXPECT_EQ(seen.size(), 1u);
        EXPECT_TRUE(GridRows(pView).empty());
    }
}

// The Edit-Mode tab opens one query on its text: a script of several batches
// typed there is refused by the server, whose words are told, and nothing of
// the script is made.
TEST_F(EditModeTest, AScriptOfSeveralBatchesIsRefusedWithTheServersWordsAndMakesNothing)
{
    const std::string zero = table + "_zero";
    const std::string gadgets = table + "_gadgets";
    Then(Press(IDOK));
    CVelQryEditModeView* pView = ExecuteEditMode("create default " + zero + " as 0\ngo\ncreate table " + gadgets +
                                                 " (id int, n int)\ngo\nexec sp_bindefault '" + zero + "', '" +
                                                 gadgets + ".n'\ninsert " + gadgets + " (id) values (1)\nselect * from " +
                                                 gadgets + "\n");
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Incorrect syntax near 'go'."});
    EXPECT_TRUE(GridRows(pView).empty());
    RunBatchAsIs(window, "select count(*) from sysobjects where name in ('" + zero + "', '" + gadgets + "')");
    ASSERT_EQ(ResultGrids(window).size(), 1u);
    EXPECT_EQ(Cells(ResultGrids(window)[0]), (EditRows{{"0"}}));
}

// Another session holds the table, or, writing to another table, the
// database (the store has one writer) until it ends its transaction: Save
// waits for it no longer than a moment, names that session in the words the
// table designer's save uses, and keeps the edits for the Save that goes
// through once that session lets go.
TEST_F(EditModeTest, ASaveWhileAnotherSessionHoldsTheDatabaseNamesThatSessionAndKeepsTheEdits)
{
    struct Hold {
        std::string update;
        std::string locked;  // what the refusal names
    };
    const Hold holds[] = {
        {"update dbo.Customers set City = City where CustomerID = 1", "the database TarnSample"},
        {"update " + table + " set qty = qty where id = 3", "the table " + table},
    };
    ADODB::_ConnectionPtr holder("ADODB.Connection");
    holder->Open(kSampleConnection, "", "", -1);
    const long spid = long(holder->Execute("select @@spid", nullptr, ADODB::adCmdText)->GetCollect(0L));
    std::string qty = "15";
    for (const Hold& hold : holds) {
        SCOPED_TRACE(hold.locked);
        CVelQryEditModeView* pView = OpenTable();
        ASSERT_NE(pView, nullptr);
        const EditRows before = SeenByAnotherConnection();
        holder->Execute(("begin tran " + hold.update).c_str(), nullptr, ADODB::adCmdText);
        EditCell(pView, 0, "qty", qty);
        Then(Press(IDOK));
        ClearOutput();
        Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
        ASSERT_EQ(BoxTexts().size(), 1u);
        EXPECT_EQ(BoxTexts()[0], "Nothing was saved: " + hold.locked + " is locked by session " +
                                     std::to_string(spid) +
                                     " (login sa, host localhost).\n\nYour changes are kept: save again when that "
                                     "session has ended its transaction.");
        EXPECT_TRUE(OutputLines().empty()) << "a refused save told as saved";
        EXPECT_EQ(GridRows(pView)[0][2], qty);

        // The rows are read once the holder lets go: the holder's own are held till then.
        holder->Execute("rollback", nullptr, ADODB::adCmdText);
        EXPECT_EQ(SeenByAnotherConnection(), before);
        Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
        EXPECT_EQ(BoxTexts().size(), 1u);
        EXPECT_EQ(SeenByAnotherConnection()[0][2], qty);
        seen.clear();
        qty = "16";
    }
}

// The window's own Batch tab left a transaction open: the Edit-Mode rows
// have a connection of their own, so that transaction holds them as another
// session's would. The box names the session and says it is this window's,
// and what ends it.
TEST_F(EditModeTest, ATransactionLeftOpenInTheWindowsOwnBatchTabIsNamedAsTheWindowsOwn)
{
    RunBatchAsIs(window, "select @@spid");
    ASSERT_EQ(ResultGrids(window).size(), 1u);
    const std::string spid = Cells(ResultGrids(window)[0])[0][0];
    const std::string own = "Session " + spid +
                            " is this query window's own connection: a transaction begun in its Batch tab is still "
                            "open and holds it. Run COMMIT or ROLLBACK in the Batch tab, then ";
    struct OwnHold {
        const char* road;
        std::string update;  // run in the window's Batch tab
        std::string box;
    };
    const OwnHold holds[] = {
        {"save", "update dbo.Customers set City = City where CustomerID = 1",
         "Nothing was saved: the database TarnSample is locked by session " + spid +
             " (login sa, host localhost).\n\n" + own + "save again. Your changes are kept."},
        {"read", "update " + table + " set qty = qty where id = 3",
         "The rows of " + table + " cannot be read now: the table is locked by session " + spid +
             " (login sa, host localhost).\n\n" + own + "read them again."},
    };
    for (const OwnHold& hold : holds) {
        SCOPED_TRACE(hold.road);
        seen.clear();
        RunBatchAsIs(window, "begin tran " + hold.update);
        Then(Press(IDOK));
        CVelQryEditModeView* pView = OpenTable();
        ASSERT_NE(pView, nullptr);
        if (std::string(hold.road) == "save") {
            ASSERT_EQ(BoxTexts(), std::vector<std::string>{});
            EditCell(pView, 0, "qty", "15");
            Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
        }
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{hold.box});
        // The rows' edit is dropped when the Batch tab ends the transaction.
        if (std::string(hold.road) == "save")
            Then(Press(IDNO));
        RunBatchAsIs(window, "rollback");
        EXPECT_EQ(StepsLeft(), 0u);
    }
}

// Another of the program's query windows holds the database in a
// transaction its Batch tab left open: the box names that window by its
// title, and where the transaction is ended.
TEST_F(EditModeTest, ASaveHeldByAnotherQueryWindowsTransactionNamesThatWindow)
{
    CChildFrame* own = window;
    CChildFrame* other = OpenQueryWindow();
    ASSERT_NE(other, nullptr);
    RunBatchAsIs(other, "select @@spid");
    ASSERT_EQ(ResultGrids(other).size(), 1u);
    const std::string spid = Cells(ResultGrids(other)[0])[0][0];
    RunBatchAsIs(other, "begin tran update dbo.Customers set City = City where CustomerID = 1");
    CString title;
    other->GetWindowText(title);
    own->MDIActivate();
    Pump();
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    EditCell(pView, 0, "qty", "15");
    seen.clear();
    Then(Press(IDOK));
    Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Nothing was saved: the database TarnSample is locked by session " +
                                                    spid + " (login sa, host localhost), the connection of the query "
                                                    "window \"" + std::string(title) + "\".\n\nYour changes are "
                                                    "kept: save again when that window has ended its transaction "
                                                    "(COMMIT or ROLLBACK in its Batch tab)."});
    other->m_pConnection->Execute("rollback", nullptr, ADODB::adCmdText);
    seen.clear();
    Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(SeenByAnotherConnection()[0][2], "15");
    other->GetActiveDocument()->SetModifiedFlag(FALSE);
    other->SendMessage(WM_CLOSE);
    Pump();
}

// The window's own transaction holds the rows the Edit-Mode tab would save:
// the Batch and Command tabs still run the COMMIT or ROLLBACK that ends it.
// Yes to the rows' question, refused for that transaction, runs the batch
// and keeps the rows unsaved in their grid, saved by the next Save; No lets
// them go and runs it; Cancel runs nothing.
TEST_F(EditModeTest, TheWindowsOwnTransactionIsEndedWithTheRowsKeptToSaveAfterwards)
{
    enum class Tab { Batch, Command };
    const struct {
        const char* name;
        Tab tab;
        const char* end;
        int answer;
    } cases[] = {
        {"Batch tab, COMMIT, Yes", Tab::Batch, "commit;", IDYES},
        {"Batch tab, ROLLBACK, Yes", Tab::Batch, "rollback;", IDYES},
        {"Command tab, COMMIT, Yes", Tab::Command, "commit;", IDYES},
        {"Batch tab, COMMIT, No", Tab::Batch, "commit;", IDNO},
        {"Command tab, ROLLBACK, No", Tab::Command, "rollback;", IDNO},
        {"Batch tab, COMMIT, Cancel", Tab::Batch, "commit;", IDCANCEL},
    };
    const auto openTransactions = [&] {
        return long(window->m_pConnection->Execute("select @@TRANCOUNT", nullptr, ADODB::adCmdText)->GetCollect(0L));
    };
    const std::string rowsQuestion = "Save changes to the rows of the Edit-Mode tab?";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunBatchAsIs(window, "select 1");
        const EditRows before = SeenByAnotherConnection();
        RunBatchAsIs(window, "begin tran update dbo.Customers set City = City where CustomerID = 1");
        ASSERT_EQ(openTransactions(), 1);
        CVelQryEditModeView* pView = OpenTable();
        ASSERT_NE(pView, nullptr);
        EditCell(pView, 0, "qty", "15");
        seen.clear();
        Then(Press(c.answer));
        if (c.answer == IDYES)
            Then(Press(IDOK));
        if (c.tab == Tab::Batch) {
            window->m_pQueryView->SetActiveView(window->m_pQueryView->m_nBatchTab);
            CKtvPEditCtrl* pEdit = window->m_pQueryView->GetBatchView()->GetEditCtrl();
            pEdit->SetText(c.end);
            pEdit->SetFocus();
            Pump();
            PressKey(VK_F5);
        } else {
            window->m_pQueryView->SetActiveView(window->m_pQueryView->m_nCommandTab);
            CKtvPEditCtrl* pConsole = window->m_pQueryView->GetCommandView()->GetEditCtrl();
            pConsole->EnableIntelliSense(FALSE);
            pConsole->SetFocus();
            Pump();
            TypeKeys(c.end);
            input.KeyStroke(VK_RETURN);
        }
        PumpApp();
        ASSERT_TRUE(WaitForCompletion(window));
        PumpApp();
        EXPECT_EQ(StepsLeft(), 0u);
        const std::vector<std::string> boxes = BoxTexts();
        ASSERT_EQ(boxes.size(), c.answer == IDYES ? 2u : 1u);
        EXPECT_EQ(boxes[0], rowsQuestion);
        if (c.answer == IDYES) {
            EXPECT_NE(boxes[1].find("is this query window's own connection"), std::string::npos) << boxes[1];
        }
        if (c.answer == IDCANCEL) {
            EXPECT_EQ(openTransactions(), 1) << "nothing ran";
            ASSERT_EQ(window->GetEditModeGrid(), pView);
            EXPECT_EQ(GridRows(pView)[0][2], "15");
            Then(Press(IDNO));
            RunBatchAsIs(window, "rollback");
            EXPECT_EQ(openTransactions(), 0);
            continue;
        }
        EXPECT_EQ(openTransactions(), 0) << "the batch ended the transaction";
        EXPECT_EQ(SeenByAnotherConnection(), before) << "nothing was saved yet";
        if (c.answer == IDNO) {
            EXPECT_EQ(window->GetEditModeGrid(), nullptr) << "No lets the rows go";
            continue;
        }
        // The rows are still there, unsaved, and their Save goes through now.
        ASSERT_EQ(window->GetEditModeGrid(), pView);
        EXPECT_EQ(GridRows(pView)[0][2], "15");
        EXPECT_TRUE(pView->HasUnsavedChanges());
        seen.clear();
        Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
        EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
        EXPECT_EQ(SeenByAnotherConnection()[0][2], "15");
        RunOnServer("update " + table + " set qty = " + before[0][2] + " where id = " + before[0][0]);
    }
}

// The rows kept past a batch that ended the window's own transaction stay in
// their tab, but the pane under the Batch tab shows what that batch brought
// back (nothing but its message, or its rows); the rows show under the
// Edit-Mode tab, and each tab keeps showing its own as the user goes between
// them, until the rows are saved from their grid.
TEST_F(EditModeTest, RowsKeptPastTheWindowsCommitShowUnderTheirTabAndTheBatchsResultsUnderTheBatchTab)
{
    const struct {
        const char* name;
        const char* end;
        size_t grids;  // the batch's result grids
    } cases[] = {
        {"COMMIT alone", "commit", 0},
        {"COMMIT and a select", "commit select 5 as five", 1},
    };
    CVelQryView* pQuery = window->m_pQueryView;
    const auto clickEditorTab = [&](int iTab) {
        CKtvPTabWnd& tabs = pQuery->GetTabControl();
        CRect tab;
        ASSERT_TRUE(tabs.GetTabRect(iTab, tab));
        Click(tabs.GetSafeHwnd(), tab.CenterPoint().x, tab.CenterPoint().y);
        PumpApp();
    };
    const auto batchResultsShown = [&] {
        size_t shown = 0;
        for (CVelQryResultGridView* pGrid : ResultGrids(window))
            shown += pGrid->IsWindowVisible() ? 1 : 0;
        return shown;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunBatchAsIs(window, "begin tran update dbo.Customers set City = City where CustomerID = 1");
        CVelQryEditModeView* pView = OpenTable();
        ASSERT_NE(pView, nullptr);
        EditCell(pView, 0, "qty", "15");
        seen.clear();
        // Yes to the rows: refused for the window's own transaction, told, and the batch runs.
        Then(Press(IDYES));
        Then(Press(IDOK));
        clickEditorTab(pQuery->m_nBatchTab);
        CKtvPEditCtrl* pEdit = pQuery->GetBatchView()->GetEditCtrl();
        pEdit->SetText(c.end);
        pEdit->SetFocus();
        Pump();
        PressKey(VK_F5);
        ASSERT_TRUE(WaitForCompletion(window));
        PumpApp();
        EXPECT_EQ(StepsLeft(), 0u);
        ASSERT_EQ(window->GetEditModeGrid(), pView) << "the rows are kept";
        ASSERT_EQ(ResultGrids(window).size(), c.grids);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "after the batch" : "back from the Edit-Mode tab");
            EXPECT_FALSE(pView->IsWindowVisible()) << "the Batch tab shows its own results, not the rows";
            EXPECT_EQ(batchResultsShown(), c.grids);
            clickEditorTab(pQuery->m_nEditModeTab);
            EXPECT_TRUE(pView->IsWindowVisible()) << "the Edit-Mode tab shows its rows";
            EXPECT_EQ(batchResultsShown(), 0u);
            EXPECT_EQ(GridRows(pView)[0][2], "15");
            clickEditorTab(pQuery->m_nBatchTab);
        }
        // Saved from their own tab, with the grid's Save.
        clickEditorTab(pQuery->m_nEditModeTab);
        seen.clear();
        Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
        EXPECT_EQ(SeenByAnotherConnection()[0][2], "15");
        RunOnServer("update " + table + " set qty = 10 where id = 1");
    }
}

// Another session's open transaction holds rows of the table: opening them
// for editing, or reading them again, waits for it no longer than a moment
// (the window stays drawn), and the box names that session in the words the
// save uses. Once it lets go, the same road reads the rows.
TEST_F(EditModeTest, RowsAnotherSessionHoldsAreNotWaitedForAndTheBoxNamesThatSession)
{
    ADODB::_ConnectionPtr holder("ADODB.Connection");
    holder->Open(kSampleConnection, "", "", -1);
    const long spid = long(holder->Execute("select @@spid", nullptr, ADODB::adCmdText)->GetCollect(0L));
    const std::string hold = "begin tran update " + table + " set qty = qty where id = 3";
    struct Road {
        const char* name;
        std::string query;  // what the grid opens
        std::string named;  // the table as the box names it
        bool bRefresh;      // read again by Refresh rather than opened
    };
    const Road roads[] = {
        {"opening", "select * from " + table + " order by id", table, false},
        {"opening as the object tree's Return All Rows writes it",
         "use [TarnSample];\r\nSelect * From [dbo].[" + table + "];", "[dbo].[" + table + "]", false},
        {"Refresh", "select * from " + table + " order by id", table, true},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        seen.clear();
        CVelQryEditModeView* pView = nullptr;
        if (road.bRefresh) {
            pView = ExecuteEditMode(road.query);
            ASSERT_NE(pView, nullptr);
        }
        holder->Execute(hold.c_str(), nullptr, ADODB::adCmdText);
        Then(Press(IDOK));
        if (road.bRefresh)
            Command(pView, CVelQryEditModeView::ID_EDIT_REFRESH);
        else
            pView = ExecuteEditMode(road.query);
        ASSERT_NE(pView, nullptr);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{"The rows of " + road.named +
                                                        " cannot be read now: the table is locked by session " +
                                                        std::to_string(spid) +
                                                        " (login sa, host localhost).\n\nRead them again when that "
                                                        "session has ended its transaction."});
        if (!road.bRefresh) {
            // Nothing half-opened is left: an empty grid whose commands do nothing.
            EXPECT_TRUE(GridRows(pView).empty());
            EXPECT_EQ(pView->m_pConnection, nullptr);
        }

        holder->Execute("rollback", nullptr, ADODB::adCmdText);
        if (road.bRefresh)
            Command(pView, CVelQryEditModeView::ID_EDIT_REFRESH);
        else
            pView = ExecuteEditMode(road.query);
        ASSERT_NE(pView, nullptr);
        EXPECT_EQ(BoxTexts().size(), 1u) << "the rows read once the holder let go";
        EXPECT_EQ(GridRows(pView), kThreeRows);
    }
}

// Rows that could not be read for another session's lock are read by the
// grid's Refresh once it lets go, and Refresh while it holds them says so
// again; a read again that fails (Refresh, or Execute on the Edit-Mode tab)
// keeps the rows the grid shows.
TEST_F(EditModeTest, RowsNotReadForALockAreReadByRefreshOnceItGoesAndAFailedReadKeepsTheRows)
{
    ADODB::_ConnectionPtr holder("ADODB.Connection");
    holder->Open(kSampleConnection, "", "", -1);
    const std::string hold = "begin tran update " + table + " set qty = qty where id = 3";
    const std::string query = "select * from " + table + " order by id";
    enum class Read { Refresh, Execute };
    struct Road {
        const char* name;
        bool bOpenedBeforeTheLock;
        Read whileLocked;  // the read tried while the rows are held
        Read afterwards;   // the read once the holder let go
    };
    const Road roads[] = {
        {"opened while locked, Refresh while locked and after", false, Read::Refresh, Read::Refresh},
        {"opened while locked, Execute again, Refresh after", false, Read::Execute, Read::Refresh},
        {"shown, Execute again while locked, Refresh after", true, Read::Execute, Read::Refresh},
        {"shown, Refresh while locked and after", true, Read::Refresh, Read::Refresh},
        {"shown, Execute again while locked and after", true, Read::Execute, Read::Execute},
    };
    const auto read = [&](Read how, CVelQryEditModeView* pView) {
        if (how == Read::Refresh) {
            Command(pView, CVelQryEditModeView::ID_EDIT_REFRESH);
            return pView;
        }
        return ExecuteEditMode(query);
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // A batch's results take the place of the rows of the road before.
        RunBatchAsIs(window, "select 1");
        ASSERT_EQ(window->GetEditModeGrid(), nullptr);
        seen.clear();
        CVelQryEditModeView* pView = nullptr;
        if (road.bOpenedBeforeTheLock) {
            pView = ExecuteEditMode(query);
            ASSERT_NE(pView, nullptr);
            ASSERT_EQ(GridRows(pView), kThreeRows);
        }
        holder->Execute(hold.c_str(), nullptr, ADODB::adCmdText);
        if (!road.bOpenedBeforeTheLock) {
            Then(Press(IDOK));
            pView = ExecuteEditMode(query);
            ASSERT_NE(pView, nullptr);
        }
        Then(Press(IDOK));
        pView = read(road.whileLocked, pView);
        ASSERT_NE(pView, nullptr);
        const std::vector<std::string> boxes = BoxTexts();
        ASSERT_EQ(boxes.size(), road.bOpenedBeforeTheLock ? 1u : 2u) << "each read while locked is told";
        EXPECT_NE(boxes.back().find(" cannot be read now: the table is locked by session "), std::string::npos)
            << boxes.back();
        EXPECT_EQ(GridRows(pView), road.bOpenedBeforeTheLock ? kThreeRows : EditRows{})
            << "a failed read keeps the rows shown";

        holder->Execute("rollback", nullptr, ADODB::adCmdText);
        pView = read(road.afterwards, pView);
        ASSERT_NE(pView, nullptr);
        EXPECT_EQ(BoxTexts().size(), boxes.size()) << "the rows read once the holder let go";
        EXPECT_EQ(GridRows(pView), kThreeRows);
        // The rows read are the grid's to edit and save.
        EXPECT_NE(pView->m_pConnection, nullptr);
    }
}

// The lock time-out the user set in the window is in force after an
// Edit-Mode save, also one that waited for another session's lock: the save
// waits no longer than a moment on the rows' own connection, and each
// connection keeps the time-out it had.
TEST_F(EditModeTest, ASaveLeavesTheLockTimeOutTheUserSet)
{
    const auto lockTimeOut = [](const ADODB::_ConnectionPtr& connection) {
        return long(connection->Execute("select @@lock_timeout", nullptr, ADODB::adCmdText)->GetCollect(0L));
    };
    RunBatch(window, "set lock_timeout 5000");
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    const long nRowsBefore = lockTimeOut(pView->m_pConnection);
    ADODB::_ConnectionPtr holder("ADODB.Connection");
    holder->Open(kSampleConnection, "", "", -1);
    for (const bool bHeld : {true, false}) {
        SCOPED_TRACE(bHeld ? "a save that waited for a lock" : "a save that went through");
        if (bHeld)
            holder->Execute("begin tran update dbo.Customers set City = City where CustomerID = 1", nullptr,
                            ADODB::adCmdText);
        EditCell(pView, 0, "qty", bHeld ? "15" : "16");
        if (bHeld)
            Then(Press(IDOK));
        Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
        EXPECT_EQ(BoxTexts().size(), bHeld ? 1u : 0u);
        if (bHeld)
            holder->Execute("rollback", nullptr, ADODB::adCmdText);
        seen.clear();
        EXPECT_EQ(lockTimeOut(window->m_pConnection), 5000) << "the window's connection";
        EXPECT_EQ(lockTimeOut(pView->m_pConnection), nRowsBefore) << "the rows' own connection";
    }
}

}  // namespace
}  // namespace querytest
