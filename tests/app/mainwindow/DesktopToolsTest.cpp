// The object commands and the server tools on an X desktop, driven from the
// object tree's context menus and the Tools menu as a user drives them.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopToolsTest : public DesktopHarnessTest {
protected:
    void ExpectOnScreen(const char* name)
    {
        const DesktopShot shot = DesktopShot::Read(folder / name);
        EXPECT_EQ(1280, shot.width) << name;
        EXPECT_GT(shot.Count(kActiveCaption), 20) << name << ": the active window is on the X screen";
    }
};

// dbo.Customers' context menu in the object tree of a fresh logon.
const std::vector<std::string> kCustomersMenu = {
    "click 90 175",  // TarnSample in the object tree
    "key Right",
    "key Down Right",  // its User Table folder, open
    "key Down",
    "rclick 140 210",  // dbo.Customers
};

// Table/Option... shows its three check boxes; Drop asks before it removes
// the table, and No keeps it.
TEST_F(DesktopToolsTest, TableOptionShowsPinTableAndDropAsksFirst)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kCustomersMenu), {
        "click 190 363",  // Option...
        "see active: Dialog",
        "save option.txt",
        "shot option.xwd",
        "key Escape",
        "gone window: Dialog",
        "rclick 140 210",
        "click 182 297",  // Drop
        "see   Drop the table dbo.Customers? This cannot be undone.",
        "shot drop.xwd",
        "key n",
        "gone   Drop the table dbo.Customers? This cannot be undone.",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string option = DesktopFileText(folder / "option.txt");
    for (const char* box : {"  Pin Table(Stay at cache).", "  Table lock on bulk load.", "  Text in row:"})
        EXPECT_TRUE(DesktopHasLine(option, box)) << box << "\n" << option;
    EXPECT_EQ(std::string::npos, run.texts.find("Successed to remove")) << Report(run);
    ExpectOnScreen("option.xwd");
    ExpectOnScreen("drop.xwd");
}

}  // namespace
}  // namespace tw::desktoptest
