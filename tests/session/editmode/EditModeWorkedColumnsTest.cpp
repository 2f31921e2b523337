// A query that mixes the table's columns with values it works out: the
// worked-out cells take no typing, the table's own cells are saved, also
// under an alias.
#include "tests/session/editmode/EditModeFixture.h"

namespace querytest {
namespace {

struct WorkedColumnCase {
    const char* selectList;   // before " from <table> order by id"
    const char* worked;       // a field the query works out: typing on it changes nothing
    const char* shownWorked;  // its first row's cell, before and after the typing
    const char* edited;       // a field of the table, under the name the query gives it
    EditRows saved;           // id, name, qty as a second connection reads them after Save
};

TEST_F(EditModeTest, CellsTheQueryWorksOutTakeNoTypingAndTheRowsOtherCellsAreSaved)
{
    const WorkedColumnCase cases[] = {
        {"select id, name, qty * 2 as tc", "tc", "20", "name", {{"1", "typed", "10"}, {"2", "b", "20"}}},
        {"select id, 'fixed' as lit, qty", "lit", "fixed", "qty", {{"1", "a", "77"}, {"2", "b", "20"}}},
        {"select id, upper(name) as big, name", "big", "A", "name", {{"1", "typed", "10"}, {"2", "b", "20"}}},
        {"select id, case when qty > 15 then 'many' else 'few' end as much, qty", "much", "few", "qty",
         {{"1", "a", "77"}, {"2", "b", "20"}}},
        {"select *, qty + 1 as more", "more", "11", "qty", {{"1", "a", "77"}, {"2", "b", "20"}}},
        {"select id, name as label, total = qty - 1", "total", "9", "label", {{"1", "typed", "10"}, {"2", "b", "20"}}},
        // A column shown twice is written through its first cell only: typed into both, one value would be lost.
        {"select id, name, name as again, qty", "again", "a", "name", {{"1", "typed", "10"}, {"2", "b", "20"}}},
        {"select id, name as first, qty, NAME", "NAME", "a", "first", {{"1", "typed", "10"}, {"2", "b", "20"}}},
    };
    for (const WorkedColumnCase& c : cases) {
        const std::string query = std::string(c.selectList) + " from " + table + " order by id";
        SCOPED_TRACE(query);
        RunOnServer("delete from " + table + "\ninsert into " + table + " values (1, 'a', 10)\ninsert into " + table +
                    " values (2, 'b', 20)");
        seen.clear();
        ClearOutput();
        CVelQryEditModeView* pView = ExecuteEditMode(query);
        ASSERT_NE(pView, nullptr);
        // The rows are one table's: nothing says they are read-only as a whole.
        EXPECT_TRUE(OutputLines().empty());
        EXPECT_TRUE(Enabled(pView, CVelQryEditModeView::ID_EDIT_NEW_ROW));
        const int worked = Model(pView).Columns().IndexByFieldName(c.worked);
        ASSERT_GE(worked, 0);
        EditCell(pView, 0, c.worked, "5");
        EXPECT_EQ(GridRows(pView)[0][size_t(worked)], c.shownWorked);
        EditCell(pView, 0, c.edited, std::string(c.edited) == "qty" ? "77" : "typed");
        Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
        EXPECT_EQ(SeenByAnotherConnection(), c.saved);
        EXPECT_FALSE(pView->HasUnsavedChanges());
        // The rows read again after Save keep the cell read-only.
        const EditRows saved = GridRows(pView);
        EditCell(pView, 0, c.worked, "6");
        EXPECT_EQ(GridRows(pView), saved);
        EXPECT_FALSE(pView->HasUnsavedChanges());
    }
}

// An identity is the table's to give: its cell takes no typing, under its
// own name or an alias, and the row's other cells are saved.
TEST_F(EditModeTest, AnIdentityCellTakesNoTypingAndTheRowsOtherCellsAreSaved)
{
    table += "_counted";
    RunOnServer("create table " + table + " (id int identity(1,1), name varchar(20), qty int)\n" + "insert into " +
                table + " (name, qty) values ('a', 10)");
    const std::pair<const char*, const char*> cases[] = {
        {"select id, name, qty", "id"},
        {"select id as number, name, qty", "number"},
        {"select *", "id"},
    };
    for (const auto& [selectList, identity] : cases) {
        const std::string query = std::string(selectList) + " from " + table;
        SCOPED_TRACE(query);
        RunOnServer("update " + table + " set name = 'a'");
        seen.clear();
        CVelQryEditModeView* pView = ExecuteEditMode(query);
        ASSERT_NE(pView, nullptr);
        EditCell(pView, 0, identity, "9");
        EXPECT_EQ(GridRows(pView)[0][0], "1");
        EditCell(pView, 0, "name", "typed");
        Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
        EXPECT_EQ(SeenByAnotherConnection(), (EditRows{{"1", "typed", "10"}}));
    }
}

}  // namespace
}  // namespace querytest

namespace querytest {
namespace {

struct WorkedAfterSaveCase {
    const char* selectList;  // before " from <table> order by id"
    std::vector<std::pair<int, const char*>> typed;  // rows and the text typed into `edited`
    const char* edited;
    EditRows shown;  // the grid after Save
};

// A saved row's cells the query works out show what the server gives for the
// saved values, with no Refresh; the focus stays on its row and column.
TEST_F(EditModeTest, CellsTheQueryWorksOutShowTheSavedValuesAfterSave)
{
    const WorkedAfterSaveCase cases[] = {
        {"select id, qty, qty + 1 as more", {{0, "77"}}, "qty", {{"1", "77", "78"}, {"2", "20", "21"}}},
        {"select id, name, upper(name) as big", {{1, "typed"}}, "name", {{"1", "a", "A"}, {"2", "typed", "TYPED"}}},
        {"select id, qty * 2 as tc, qty", {{0, "7"}, {1, "8"}}, "qty", {{"1", "14", "7"}, {"2", "16", "8"}}},
        {"select id, case when qty > 15 then 'many' else 'few' end as much, qty", {{0, "30"}}, "qty",
         {{"1", "many", "30"}, {"2", "many", "20"}}},
    };
    for (const WorkedAfterSaveCase& c : cases) {
        const std::string query = std::string(c.selectList) + " from " + table + " order by id";
        SCOPED_TRACE(query);
        RunOnServer("delete from " + table + "\ninsert into " + table + " values (1, 'a', 10)\ninsert into " + table +
                    " values (2, 'b', 20)");
        seen.clear();
        CVelQryEditModeView* pView = ExecuteEditMode(query);
        ASSERT_NE(pView, nullptr);
        for (const auto& [row, text] : c.typed)
            EditCell(pView, row, c.edited, text);
        const int focusedRow = Model(pView).Selection().Focused();
        const int focusedColumn = GridWindow(pView).FocusedColumn();
        Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
        EXPECT_EQ(GridRows(pView), c.shown);
        EXPECT_EQ(Model(pView).Selection().Focused(), focusedRow);
        EXPECT_EQ(GridWindow(pView).FocusedColumn(), focusedColumn);
        EXPECT_FALSE(pView->HasUnsavedChanges());
    }
}

}  // namespace
}  // namespace querytest
