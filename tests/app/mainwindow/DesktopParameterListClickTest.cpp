// The Parameter List after a value was refused, in the real program on an X
// desktop: once the value is mended, the first click on Execute runs it,
// however the refused cell was left.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

struct LeftBy {
    const char* name;
    std::vector<std::string> steps;  // leave the cell holding "abc"
};

void PrintTo(const LeftBy& c, std::ostream* os) { *os << c.name; }

class DesktopParameterListClickTest : public DesktopHarnessTest, public ::testing::WithParamInterface<LeftBy> {};

const std::string kRefused =
    "  'abc' is not a valid value for @CustomerID (int).  Type a whole number from -2147483648 to 2147483647, or "
    "press Esc in the cell to take back what was typed.";

// Letters typed for dbo.usp_CustomerOrders' customer number and the cell
// left: the refusal is told, the letters mended to 5 in their cell, and one
// click on Execute runs the procedure for customer 5.
TEST_P(DesktopParameterListClickTest, TheFirstClickOnExecuteRunsTheMendedValue)
{
    std::vector<std::string> steps = Steps(kLogOn, {
                                                       "clickrow TarnSample",
                                                       "key Right",
                                                       "clickrow TarnSample > Procedure",  // open
                                                       "key Right",
                                                       "rclickrow TarnSample > Procedure > dbo.usp_CustomerOrders",
                                                       "clickmenu 50 13",  // Execute
                                                       "see active: Parameter List --- [dbo.usp_CustomerOrders]",
                                                       "click 728 352",  // @CustomerID's value
                                                       "type abc",
                                                   });
    steps = Steps(steps, GetParam().steps);
    steps = Steps(steps, {
                             "see " + kRefused,
                             "shot refused.xwd",
                             "key Return",
                             "gone " + kRefused,
                             "see active: Parameter List --- [dbo.usp_CustomerOrders]",
                             "key BackSpace BackSpace BackSpace",
                             "type 5",
                             "shot mended.xwd",
                             "click 737 702",  // Execute, once
                             "see text:  Execute dbo.usp_CustomerOrders 5, @OrderCount OUTPUT",
                             "see grid: 3",
                             "shot ran.xwd",
                             "close",
                             "see   Save changes to (embedded) - Untitled_2 - (use TarnSample;...)?",
                             "key n",
                             "end",
                         });
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("was not supplied")) << Report(run);
    ExpectOnScreen("refused.xwd");
    ExpectOnScreen("mended.xwd");
    ExpectOnScreen("ran.xwd");
}

INSTANTIATE_TEST_SUITE_P(Refusals, DesktopParameterListClickTest,
                         ::testing::Values(LeftBy{"ByAClickOnTheScript", {"click 600 620"}},
                                           LeftBy{"ByTab", {"key Tab"}},
                                           LeftBy{"ByEnter", {"key Return"}}),
                         [](const ::testing::TestParamInfo<LeftBy>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tw::desktoptest
