// Parse on the real program's desktop, by its key and by the Query menu: the
// server's answer in Output, nothing of the text run, and the next F5 in the
// window brings its rows.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopParseTest : public DesktopHarnessTest {};

// The server's answer to "selec 1 frm", its driver's prefix cut.
constexpr const char kParseSyntaxError[] = "Incorrect syntax near 'frm'.";

// The statement pasted over the Batch editor's text (typing would open
// completion lists that take keys).
std::vector<std::string> Paste(const std::string& statement)
{
    return {"click 640 300", "key ctrl+a", "clip " + statement, "key ctrl+v", "see text: " + statement};
}

TEST_F(DesktopParseTest, ParseAnswersRunsNothingAndTheNextExecuteBringsRows)
{
    std::vector<std::string> steps = Steps(kLogOn, {"see database: TarnSample"});
    // A switch of the text's own does not end the check: the RAISERROR stays unrun.
    steps = Steps(steps, Paste("set [parseonly] off raiserror('Parse ran this statement', 16, 1)"));
    steps = Steps(steps, {"key ctrl+F5", "see output in view: No error.", "shot parsed-by-key.xwd"});
    steps = Steps(steps, Paste("select 7 as seven"));
    steps = Steps(steps, {"key F5", "see grid: 7"});
    // A switch glued to the number before it is a statement to the server: it
    // ends no check either, and the DELETE after it stays unrun.
    steps = Steps(steps, Paste("print 1set parseonly off delete from [Order Details]"));
    steps = Steps(steps, {"key ctrl+F5", "see output in view: No error.", "shot parsed-glued.xwd"});
    steps = Steps(steps, Paste("select count(*) as details from [Order Details]"));
    steps = Steps(steps, {"key F5", "see grid: 400"});
    // The Query menu's Parse: the server's own words.
    steps = Steps(steps, Paste("selec 1 frm"));
    steps = Steps(steps, {
        "click 211 26",  // Query
        "key p",         // Parse
        "see output in view: " + std::string(kParseSyntaxError),
        "shot parsed-by-menu.xwd",
    });
    steps = Steps(steps, Paste("select 8 as eight"));
    steps = Steps(steps, {"key F5", "see grid: 8", "shot executed.xwd", "key alt+F4", "see   &No", "key n",
                          "see connections: Total # of connections: 0", "close", "end"});
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"parsed-by-key.xwd", "parsed-glued.xwd", "parsed-by-menu.xwd", "executed.xwd"}) {
        SCOPED_TRACE(name);
        const DesktopShot shot = DesktopShot::Read(folder / name);
        EXPECT_EQ(1280, shot.width);
        EXPECT_GT(shot.Count(kActiveCaption), 20) << "the program's windows are on the X screen";
    }
    ExpectPaintClean(run);
}

}  // namespace
}  // namespace tw::desktoptest
