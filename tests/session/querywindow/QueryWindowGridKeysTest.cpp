// The keys that move through a result grid once a click has given it the
// keyboard: on a million rows while they are being read (the read paused
// part-way) and once they are all in. Each move shows at once: the focused
// row is in view and drawn selected.
#include "tests/session/querywindow/QueryWindowFixture.h"

#include "platform/controls/grid/GridAutomation.h"
#include "platform/controls/grid/GridView.h"
#include "tests/platform/controls/grid/SelectedRows.h"

namespace querytest {
namespace {

class QueryWindowGridKeys : public StreamingQueryWindowTest {
protected:
    tw::grid::GridView* Grid()
    {
        const auto grids = ResultGrids(window);
        return grids.empty() ? nullptr : tw::grid::GridView::FromHandle(grids[0]->m_Grid.GetSafeHwnd());
    }
    void ClickFirstCell()
    {
        const auto grids = ResultGrids(window);
        ASSERT_FALSE(grids.empty());
        CRect rect;
        grids[0]->m_Grid.GetWindowRect(rect);
        input.Click(tw::display::MouseButton::Left, rect.left + 5, rect.top + Grid()->HeaderHeight() + 5);
        PumpApp();
        ASSERT_EQ(::GetFocus(), grids[0]->m_Grid.GetSafeHwnd());
    }
    // The key, then: the focused row and column, the row in view and drawn
    // in the selection's colour (a pixel of its second cell that no text or
    // focus outline covers).
    void ExpectKeyGoesTo(UINT vk, bool control, int row, int column)
    {
        PressKey(vk, control);
        tw::grid::GridView* grid = Grid();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->Selection().Focused(), row);
        EXPECT_EQ(SelectedRows(grid->Selection()), std::vector<int>{row});
        EXPECT_EQ(grid->FocusedColumn(), column);
        EXPECT_GE(row, grid->TopRow());
        EXPECT_LT(row, grid->TopRow() + grid->PageRows());
        const RECT cell = grid->CellRect(row, column == 1 ? 2 : 1);
        EXPECT_EQ(ScreenPixel(grid->Handle(), cell.right - 1, (cell.top + cell.bottom) / 2),
                  GetSysColor(COLOR_HIGHLIGHT));
    }
};

TEST_F(QueryWindowGridKeys, EndHomeAndPageDownMoveWhileRowsArriveAndOnceAllAreIn)
{
    StartLongSelect();
    PauseUntilSettled([&] { return long(GridRows()); });
    ClickFirstCell();
    const int arrived = GridRows();
    ASSERT_GT(arrived, Grid()->PageRows() * 2);
    {
        SCOPED_TRACE("paused part-way");
        ExpectKeyGoesTo(VK_END, false, arrived - 1, 0);
        ExpectKeyGoesTo(VK_HOME, false, 0, 0);
        ExpectKeyGoesTo(VK_NEXT, false, Grid()->PageRows(), 0);
        ExpectKeyGoesTo(VK_END, true, arrived - 1, 5);
        ExpectKeyGoesTo(VK_HOME, true, 0, 0);
    }
    Command(ID_QUERY_PAUSE);
    ASSERT_TRUE(WaitForCompletion(window));
    PumpApp();
    ASSERT_EQ(GridRows(), kLongSelectRows);
    {
        SCOPED_TRACE("all rows in");
        ExpectKeyGoesTo(VK_END, false, kLongSelectRows - 1, 0);
        EXPECT_EQ(Grid()->TopRow(), kLongSelectRows - Grid()->PageRows());
        ExpectKeyGoesTo(VK_PRIOR, false, kLongSelectRows - 1 - Grid()->PageRows(), 0);
        ExpectKeyGoesTo(VK_HOME, false, 0, 0);
        ExpectKeyGoesTo(VK_NEXT, false, Grid()->PageRows(), 0);
        ExpectKeyGoesTo(VK_END, true, kLongSelectRows - 1, 5);
        ExpectKeyGoesTo(VK_HOME, true, 0, 0);
    }
}

}  // namespace
}  // namespace querytest
