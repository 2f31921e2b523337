// Keys typed one at a time into the query window on the X desktop: a row
// break inside a string puts no indent blanks into the value, and a
// completion entry never goes in over a word the caret was moved back into;
// Tab puts a tab into every editor, and what is typed in the Command tab
// away from its input row goes into that row.
#include <fstream>

#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopTypingKeysTest : public DesktopHarnessTest {};

// A saved script's text with its rows' carriage returns taken out.
std::string SavedRows(const fs::path& script)
{
    std::string saved = DesktopFileText(script);
    for (size_t at = saved.find("\r\n"); at != std::string::npos; at = saved.find("\r\n", at))
        saved.erase(at, 1);
    return saved;
}

TEST_F(DesktopTypingKeysTest, ReturnInAStringOrInAWordKeepsWhatWasTyped)
{
    const fs::path script = folder / "keys.sql";
    std::ofstream(script, std::ios::binary).flush();
    const DesktopRun run = Run(Steps(Steps(kLogOn, OpenScript(script)),
                                     {"type   select len(N'ab", "key Return", "type cd') as l", "key Return",
                                      "type select Custom", "see focus: ListBox", "key Left", "key Left", "key Left",
                                      "shot inword.xwd", "key Return", "gone focus: ListBox", "type x",
                                      "shot keys.xwd", "key ctrl+s", "see query window: (embedded) - keys.sql", "close", "end"}));
    ASSERT_EQ("0\n", run.exit) << Report(run);

    const std::string saved = SavedRows(script);
    EXPECT_EQ(saved, "  select len(N'ab\ncd') as l\nselect Cus\nxtom");
    ExpectOnScreen("inword.xwd");
    ExpectOnScreen("keys.xwd");
    ExpectPaintClean(run);
}

// Tab in the Batch editor, after a word and at a row's start, then in the
// Edit-Mode editor: each tab is in the text, and the saved file holds
// exactly what was typed.
TEST_F(DesktopTypingKeysTest, TabGoesIntoTheBatchAndEditModeEditors)
{
    const fs::path script = folder / "tabs.sql";
    std::ofstream(script, std::ios::binary).flush();
    const DesktopRun run = Run(Steps(Steps(kLogOn, OpenScript(script)),
                                     {"type tabulations", "key Tab", "type et", "key Return", "key Tab", "type x",
                                      "shot batchtabs.xwd", "key ctrl+s",
                                      "see query window: (embedded) - tabs.sql",
                                      "click 458 494",  // the Edit-Mode tab
                                      "see text: ", "type select", "key Tab", "type 1", "shot editmodetabs.xwd",
                                      "save editmode.txt", "close", "see   &No", "key n", "end"}));
    ASSERT_EQ("0\n", run.exit) << Report(run);

    const std::string saved = SavedRows(script);
    EXPECT_EQ(saved, "tabulations\tet\n\tx");
    const std::string editMode = DesktopFileText(folder / "editmode.txt");
    EXPECT_TRUE(DesktopHasLine(editMode, "text: select\t1")) << editMode;
    ExpectOnScreen("batchtabs.xwd");
    ExpectOnScreen("editmodetabs.xwd");
    ExpectPaintClean(run);
}

// The Command tab: Tab goes into the statement; after it ran, Ctrl+End from
// an output row, a click on an earlier row and a click below the text each
// leave what is typed next in the input row.
TEST_F(DesktopTypingKeysTest, TheConsoleKeepsTabsAndWhatIsTypedAwayFromItsInput)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 360 494",  // the Command tab
        "see text: SQL> ",
        "type select 1 as",
        "key Tab",
        "type c1;",
        "key Return",
        "see text: --Query batch completed",
        "click 400 159",  // on the output row
        "key ctrl+End",
        "type 12",
        "see caret after: SQL> 12",
        "click 300 132",  // on the statement's row
        "type 3",
        "see caret after: SQL> 123",
        "click 600 380",  // below the text
        "type 4",
        "see caret after: SQL> 1234",
        "save tabconsole.txt",
        "shot tabconsole.xwd",
    }), kDisconnectAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string console = DesktopFileText(folder / "tabconsole.txt");
    EXPECT_TRUE(DesktopHasLine(console, "text: SQL> select 1 as\tc1;")) << console;
    EXPECT_TRUE(DesktopHasLine(console, "text: SQL> 1234")) << console;
    ExpectOnScreen("tabconsole.xwd");
}

}  // namespace
}  // namespace tw::desktoptest
