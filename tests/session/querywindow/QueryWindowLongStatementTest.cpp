// A SELECT of a megabyte typed or opened in a query window runs with F5 like
// any other: its rows in a grid, the program still there.
#include "tests/platform/ado/LongStatements.h"
#include "tests/session/querywindow/QueryWindowFixture.h"

namespace querytest {
namespace {

using Lines = std::vector<std::string>;

class QueryWindowLongStatement : public QueryWindowTest {};

TEST_F(QueryWindowLongStatement, EachShapeOfAMegabyteSelectGivesItsRows)
{
    RunOnServer("create table Wide (id int)\ninsert into Wide values (0)\ninsert into Wide values (1)");
    for (const adotest::LongStatement& statement : adotest::LongStatements("Wide")) {
        ClearOutput();
        window->m_pQueryView->SetActiveView(window->m_pQueryView->m_nBatchTab);
        CKtvPEditCtrl* pEdit = window->m_pQueryView->GetBatchView()->GetEditCtrl();
        pEdit->SetText(statement.text.c_str());
        pEdit->SetFocus();
        Pump();
        PressKey(VK_F5);
        ASSERT_TRUE(WaitForCompletion(window)) << statement.shape << " did not complete";
        Pump();
        const auto grids = ResultGrids(window);
        ASSERT_EQ(grids.size(), 1u) << statement.shape;
        EXPECT_EQ(Cells(grids[0]), (std::vector<Lines>{{"0"}, {"1"}})) << statement.shape;
        EXPECT_EQ(OutputLines(), (Lines{"[2 row(s) affected (application specific)]"})) << statement.shape;
        EXPECT_EQ(std::string(window->m_strStatus), "Query batch completed") << statement.shape;
    }
}

}  // namespace
}  // namespace querytest
