// Keys typed one at a time into the query window on the X desktop: a row
// break inside a string puts no indent blanks into the value, and a
// completion entry never goes in over a word the caret was moved back into.
#include <fstream>

#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopTypingKeysTest : public DesktopHarnessTest {};

TEST_F(DesktopTypingKeysTest, ReturnInAStringOrInAWordKeepsWhatWasTyped)
{
    const fs::path script = folder / "keys.sql";
    std::ofstream(script, std::ios::binary).flush();
    const DesktopRun run = Run(Steps(Steps(kLogOn, OpenScript(script)),
                                     {"type   select len(N'ab", "key Return", "type cd') as l", "key Return",
                                      "type select Custom", "see focus: ListBox", "key Left", "key Left", "key Left",
                                      "shot inword.xwd", "key Return", "gone focus: ListBox", "type x",
                                      "shot keys.xwd", "key ctrl+s", "see query window: keys.sql", "close", "end"}));
    ASSERT_EQ("0\n", run.exit) << Report(run);

    std::string saved = DesktopFileText(script);
    for (size_t at = saved.find("\r\n"); at != std::string::npos; at = saved.find("\r\n", at))
        saved.erase(at, 1);
    EXPECT_EQ(saved, "  select len(N'ab\ncd') as l\nselect Cus\nxtom");
    ExpectOnScreen("inword.xwd");
    ExpectOnScreen("keys.xwd");
    ExpectPaintClean(run);
}

}  // namespace
}  // namespace tw::desktoptest
