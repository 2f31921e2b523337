// What a query window's results hold goes with the window when it closes,
// not when some later control is made or another window's next batch runs.
#include <memory>

#include "platform/controls/grid/GridAutomation.h"
#include "platform/controls/grid/GridRowPage.h"
#include "tests/session/querywindow/QueryWindowFixture.h"

namespace querytest {
namespace {

class QueryWindowMemory : public QueryWindowTest {};

// About forty megabytes of text, in rows of ten thousand characters.
constexpr const char* kLargeSelect =
    "select a.CompanyName + replicate('x', 10000) as wide from Customers a, Customers b";

TEST_F(QueryWindowMemory, ALargeResultRunAgainFillsThePagesTheClearedOneHeld)
{
    CChildFrame* pWindow = OpenQueryWindow();
    ASSERT_NE(pWindow, nullptr);
    RunBatch(pWindow, kLargeSelect);
    ASSERT_EQ(ResultGrids(pWindow).size(), 1u);
    const size_t madeByTheFirst = tw::grid::LargePagesMade();

    RunBatch(pWindow, kLargeSelect);
    ASSERT_EQ(ResultGrids(pWindow).size(), 1u);
    auto* grid = dynamic_cast<tw::grid::GridControlObject*>(ResultGrids(pWindow)[0]->m_Grid.GetControlUnknown());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Model()->Dataset().RowCount(), 3600);
    EXPECT_EQ(tw::grid::LargePagesMade(), madeByTheFirst)
        << "the second run's rows went to memory asked of the system anew";
    // Once the batch is over nothing waits for rows that are not coming.
    EXPECT_EQ(tw::grid::SpareLargePageBytes(), 0u);

    pWindow->m_pQueryView->GetDocument()->SetModifiedFlag(FALSE);
    pWindow->SendMessage(WM_CLOSE);
    PumpApp();
    EXPECT_EQ(tw::grid::SpareLargePageBytes(), 0u);
}

TEST_F(QueryWindowMemory, ClosingAWindowOfLargeResultsFreesTheirRows)
{
    // The window the test starts with keeps the program's other windows in
    // place; a second one fetches about forty megabytes of text.
    CChildFrame* pLarge = OpenQueryWindow();
    ASSERT_NE(pLarge, nullptr);
    RunBatch(pLarge, kLargeSelect);
    ASSERT_EQ(ResultGrids(pLarge).size(), 1u);
    auto* grid = dynamic_cast<tw::grid::GridControlObject*>(ResultGrids(pLarge)[0]->m_Grid.GetControlUnknown());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Model()->Dataset().RowCount(), 3600);
    const std::weak_ptr<tw::grid::GridModel> rows = grid->Model();

    pLarge->m_pQueryView->GetDocument()->SetModifiedFlag(FALSE);
    pLarge->SendMessage(WM_CLOSE);
    PumpApp();
    EXPECT_TRUE(rows.expired()) << "the grid's rows outlive its window";
    EXPECT_EQ(tw::grid::SpareLargePageBytes(), 0u) << "the closed grid's pages are kept for a grid to come";
}

}  // namespace
}  // namespace querytest
