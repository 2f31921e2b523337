// Rows of a view open read-only with the reason in Output however the view
// is named (with its database, its owner, in brackets or quotes) and from
// whichever database the window is in; a table named the same ways stays
// editable and its edits are saved.
#include "tests/session/editmode/EditModeFixture.h"

namespace querytest {
namespace {

const std::string kViewOfTwoTables =
    "The rows cannot be changed: they come from a view of more than one table. They are shown read-only.";

class EditModeNames : public EditModeTest {
protected:
    void SetUp() override
    {
        EditModeTest::SetUp();
        // A database of the window's own beside the one the rows are in.
        RunOnServerOnce("if db_id('EditNamesElsewhere') is null create database EditNamesElsewhere");
    }
    void TearDown() override
    {
        RunBatch(window, "use TarnSample");
        EditModeTest::TearDown();
    }
};

TEST_F(EditModeNames, AViewOpensReadOnlyHoweverItIsNamed)
{
    const struct {
        const char* database;  // the window's
        const char* name;
    } cases[] = {
        {"EditNamesElsewhere", "TarnSample..OrderTotals"},
        {"EditNamesElsewhere", "TarnSample.dbo.OrderTotals"},
        {"EditNamesElsewhere", "[TarnSample]..[OrderTotals]"},
        {"EditNamesElsewhere", "[TarnSample].[dbo].[OrderTotals]"},
        {"master", "TarnSample..OrderTotals"},
        {"TarnSample", "TarnSample..OrderTotals"},
        {"TarnSample", "OrderTotals"},
        {"TarnSample", "dbo.OrderTotals"},
        {"TarnSample", "[dbo].[OrderTotals]"},
        {"TarnSample", "\"OrderTotals\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + c.database);
        RunBatch(window, std::string("use ") + c.database);
        ClearOutput();
        CVelQryEditModeView* pView =
            ExecuteEditMode(std::string("select * from ") + c.name);
        ASSERT_NE(pView, nullptr);
        ASSERT_FALSE(GridRows(pView).empty());
        const std::vector<std::string> output = OutputLines();
        ASSERT_EQ(output.size(), 1u);
        EXPECT_EQ(output[0].find("The rows cannot be changed: they "), 0u) << output[0];
        if (std::string(c.name) != "\"OrderTotals\"") {
            EXPECT_EQ(output[0], kViewOfTwoTables);
        }
        EXPECT_FALSE(Enabled(pView, CVelQryEditModeView::ID_EDIT_NEW_ROW));
        EXPECT_FALSE(Enabled(pView, CVelQryEditModeView::ID_EDIT_SAVE));
        const EditRows shown = GridRows(pView);
        GridKey(pView, '7');
        EXPECT_EQ(GridRows(pView), shown);
        EXPECT_TRUE(seen.empty());
    }
}

TEST_F(EditModeNames, ATableOfAnotherDatabaseStaysEditableAndIsSaved)
{
    const std::string names[] = {"TarnSample.." + table, "TarnSample.dbo." + table, "[TarnSample]..[" + table + "]"};
    int qty = 11;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        RunBatch(window, "use EditNamesElsewhere");
        ClearOutput();
        CVelQryEditModeView* pView = ExecuteEditMode("select * from " + name + " order by id");
        ASSERT_NE(pView, nullptr);
        EXPECT_TRUE(OutputLines().empty());
        EXPECT_TRUE(Enabled(pView, CVelQryEditModeView::ID_EDIT_SAVE));
        EditCell(pView, 0, "qty", std::to_string(qty));
        Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
        EXPECT_TRUE(seen.empty());
        RunBatch(window, "use TarnSample");
        EXPECT_EQ(SeenByAnotherConnection()[0][2], std::to_string(qty));
        ++qty;
    }
}

}  // namespace
}  // namespace querytest
