// Go To on a result grid, driven through its dialog as a user fills it in.
#include "session/GoToDlg.h"
#include "session/QueryWindowMessages.h"
#include "tests/session/editmode/EditModeFixture.h"

namespace querytest {
namespace {

using ResultGridGoTo = EditModeTest;

// A result grid takes the number as typed, up to its last row.
TEST_F(ResultGridGoTo, GoToOnAResultGridStopsAtTheLastRow)
{
    RunBatch(window, "select 1 as n union all select 2 union all select 3");
    CVelQryResultGridView* pGrid = ResultGrids(window).at(0);
    auto* control = dynamic_cast<tw::grid::GridControlObject*>(pGrid->m_Grid.GetControlUnknown());
    ASSERT_NE(control, nullptr);
    const std::pair<const char*, int> cases[] = {{"2", 1}, {"3", 2}, {"0", 0}, {"32567", 2}, {"1", 0}};
    for (auto [typed, row] : cases) {
        SCOPED_TRACE(typed);
        Then(TypeAndPress(CGoToDlg::IDC_LINE, typed, IDOK));
        pGrid->SendMessage(WM_COMMAND, ID_RESULT_GOTO);
        EXPECT_EQ(StepsLeft(), 0u);
        EXPECT_EQ(control->Model()->Selection().Focused(), row);
    }
    // Past 32567 the dialog refuses with the standard message and stays open.
    Then(TypeAndPress(CGoToDlg::IDC_LINE, "32568", IDOK));
    Then(Press(IDOK));
    Then(Press(IDCANCEL));
    const size_t boxesBefore = BoxTexts().size();
    pGrid->SendMessage(WM_COMMAND, ID_RESULT_GOTO);
    EXPECT_EQ(StepsLeft(), 0u);
    EXPECT_EQ(BoxTexts().size(), boxesBefore + 1);
    EXPECT_EQ(control->Model()->Selection().Focused(), 0);
}

}  // namespace
}  // namespace querytest
