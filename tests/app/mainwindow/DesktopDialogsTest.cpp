// Every dialog the main window's menus open, on the real program's desktop
// with a query window connected: reached through its menu by the keyboard,
// drawn whole and in front with its caption, centred on the main window (it
// fills the screen), then closed with Esc, leaving the screen as it was and
// the main window active again. The paint self-check stays clean throughout.
//
// Menu items that open no dialog of the program's are left out: Date... and
// Insert description... put their text into the editor at once; Contents,
// Send Feedback and View Lastest Version hand a page to the desktop's
// browser; the other items run commands or open windows.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

constexpr const char kMainWithNewQuery[] = "Tarnwick - [(embedded) - Untitled_1 - (New Query)]";

struct MenuDialog {
    const char* name;   // the screenshots' name
    const char* menu;   // the keys that open its menu
    const char* item;   // the keys that choose the item in the open menu
    const char* title;  // its caption ("" for the logon dialog, drawn without one)
};

// The menu, the item, the dialog up and shot, Esc, the dialog gone and the
// main window active again, shot again.
std::vector<std::string> OpenAndClose(const std::vector<MenuDialog>& dialogs, const std::string& mainTitle)
{
    std::vector<std::string> steps;
    for (const MenuDialog& dialog : dialogs) {
        const std::string name = dialog.name;
        steps = Steps(steps, {
            std::string("key ") + dialog.menu,
            "see window: ",  // the menu is up
            std::string("key ") + dialog.item,
            std::string("see active: ") + dialog.title,
            "see window: " + std::string(dialog.title),
            "shot " + name + ".xwd",
            "key Escape",
            "gone window: " + std::string(dialog.title),
            "see active: " + mainTitle,
            "shot " + name + "-closed.xwd",
        });
    }
    return steps;
}

// Each dialog in front and centred, drawn without black or magenta areas,
// and after Esc nothing of it left: where it was, the screen is again as it
// was before it opened (`before`, then each dialog's closed screen). A
// dialog is at least `minHeight` pixels high.
void ExpectCentredAndGone(const fs::path& folder, const std::vector<MenuDialog>& dialogs, std::string before,
                          int minHeight = 100)
{
    for (const MenuDialog& dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        const std::string name = dialog.name;
        const DesktopShot open = DesktopShot::Read(folder / (name + ".xwd"));
        const DesktopShot closed = DesktopShot::Read(folder / (name + "-closed.xwd"));
        const DesktopShot earlier = DesktopShot::Read(folder / before);
        before = name + "-closed.xwd";
        ASSERT_EQ(1280, open.width);
        ASSERT_EQ(1280, closed.width);
        const DesktopArea area = ShownArea(open, closed);
        ASSERT_FALSE(area.Empty()) << "the dialog was not drawn";
        EXPECT_GT(area.right - area.left, 150);
        EXPECT_GT(area.bottom - area.top, minHeight);
        EXPECT_NEAR(area.CentreX(), 640, 4) << "left " << area.left << ", right " << area.right;
        EXPECT_NEAR(area.CentreY(), 512, 4) << "top " << area.top << ", bottom " << area.bottom;
        const int pixels = (area.right - area.left) * (area.bottom - area.top);
        if (*dialog.title != '\0') {
            EXPECT_GT(open.CountNear(kActiveCaption, 0, area.left, area.top, area.right, area.top + 30), 20)
                << "its caption, active";
        }
        EXPECT_EQ(0, open.CountNear(0xFF00FF, 0, area.left, area.top, area.right, area.bottom)) << "magenta";
        EXPECT_LT(open.CountNear(0x000000, 0, area.left, area.top, area.right, area.bottom), pixels / 5) << "black";
        int changed = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                changed += closed.pixels[size_t(y) * 1280 + size_t(x)] != earlier.pixels[size_t(y) * 1280 + size_t(x)];
        EXPECT_EQ(0, changed) << "pixels where the dialog was differ from the screen before it";
    }
}

// The logon, what the walk needs first, each dialog opened and closed, then
// the steps that end the program; the checks above afterwards.
class DesktopDialogsTest : public DesktopHarnessTest {
protected:
    void Walk(const std::vector<std::string>& first, const std::vector<MenuDialog>& dialogs,
              const std::string& mainTitle, const std::vector<std::string>& last)
    {
        const std::vector<std::string> walk = Steps({"shot start.xwd"}, OpenAndClose(dialogs, mainTitle));
        const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, first), walk), last));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectCentredAndGone(folder, dialogs, "start.xwd");
        ExpectPaintClean(run);
    }
};

const std::vector<MenuDialog> kFileEditSessionQuery = {
    {"open", "alt+f", "o", "Open"},
    {"save-as", "alt+f", "a", "Save As"},
    {"print", "alt+f", "p", "Print"},
    {"print-setup", "alt+f", "r", "Print"},
    {"find", "alt+e", "f", "Find"},
    {"replace", "alt+e", "e", "Replace"},
    // Session and Query have no mnemonic: the menu bar is walked from View.
    {"connect", "alt+v Right", "t", ""},
    {"user-configuration", "alt+v Right", "Down Down Down Return", "Configurate logon history"},
    {"session-properties", "alt+v Right", "Down Down Down Down Return", "Connect Properties"},
    {"select-database", "alt+v Right Right", "Return", "Select database - (embedded)"},
};

TEST_F(DesktopDialogsTest, FileEditSessionAndQueryMenus)
{
    Walk({}, kFileEditSessionQuery, kMainWithNewQuery, {"close", "end"});
}

const std::vector<MenuDialog> kToolsHelp = {
    {"script-file-executor", "alt+t", "Return", "Script File Executor"},
    {"snippet-setup", "alt+t", "Down Down Down Return", "Snippets Setup Editor"},
    {"options", "alt+t", "o", "Options"},
    {"customize", "alt+t", "c", "Customize"},
    {"tutorial", "alt+h", "Down Return", "Tutorial..."},
    {"keyboard-map", "alt+h", "Down Down Return", "Help Keyboard"},
    {"about", "alt+h", "a", "About Tarnwick"},
};

TEST_F(DesktopDialogsTest, ToolsAndHelpMenus)
{
    Walk({}, kToolsHelp, kMainWithNewQuery, {"close", "end"});
}

// The Result menu's dialogs want a result of more than one row; the menu
// opens with none of its items chosen (the first ones are for the grid's
// rows), so Up walks from its end.
const std::vector<MenuDialog> kResult = {
    {"go-to", "alt+v Right Right Right", "Up Up Up Up Up Return", "Go To"},
    {"save-html", "alt+v Right Right Right", "Up Up Up Up Return", "Save As"},
    {"save-text", "alt+v Right Right Right", "Up Up Up Return", "Save As"},
    {"save-excel", "alt+v Right Right Right", "Up Up Return", "Save As"},
    {"save-xml", "alt+v Right Right Right", "Up Return", "Save As"},
};

TEST_F(DesktopDialogsTest, ResultMenu)
{
    Walk(
        {
            "click 640 300",  // into the Batch editor
            "type select 1 as a union all select 2",
            "key F5",
            "see grid: 2",
        },
        kResult, "Tarnwick - [(embedded) - Untitled_1 - (select 1 as a u...)]",
        {"close", "see   &No", "key n", "end"});
}

// The Toolbar Name dialog over the Customize sheet's Toolbars page: New...
// by its key opens it centred and whole, Esc closes it leaving the sheet
// as it was; New... by a click opens it again, and a name typed and OK
// make a new toolbar, listed on the page and floating in front, that stays
// when the sheet is closed.
TEST_F(DesktopDialogsTest, TheToolbarNameDialogOpensOverTheCustomizeSheetAndMakesAToolbar)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "key alt+t",
        "see window: ",
        "key c",
        "see active: Customize",
        "key ctrl+Tab",  // the Toolbars page
        "see   Rena&me...",
        "shot toolbars.xwd",
        "key alt+n",
        "see active: Toolbar Name",
        "shot toolbar-name.xwd",
        "key Escape",
        "gone window: Toolbar Name",
        "see active: Customize",
        "shot toolbar-name-closed.xwd",
        "click 755 499",  // New...
        "see active: Toolbar Name",
        "type Results",
        "key Return",
        "gone window: Toolbar Name",
        "see     item: Results",
        "see active: Customize",  // the new bar floats in sight; the sheet keeps the keys
        "shot created.xwd",
        "click 813 659",  // Close
        "gone window: Customize",
        "see window: Results",
        "shot customize-closed.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    // Centred on the sheet, itself centred on the main window; a low one.
    ExpectCentredAndGone(folder, {{"toolbar-name", "", "", "Toolbar Name"}}, "toolbars.xwd", 90);
    ExpectPaintClean(run);
}

// Rename... on the Toolbars page: a name another toolbar has ("Standard")
// is taken without a word, both toolbars listed under it; a longer name then
// floats the toolbar in a frame that shows it.
TEST_F(DesktopDialogsTest, ARenameToANameInUseIsTakenAndALongerOneFitsItsFrame)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "key alt+t",
        "see window: ",
        "key c",
        "see active: Customize",
        "key ctrl+Tab",  // the Toolbars page
        "see   Rena&me...",
        "key alt+n",
        "see active: Toolbar Name",
        "type Mine",
        "key Return",
        "see     item: Mine",
        "see active: Customize",
        "see window: Mine",
        "shot created.xwd",
        "key alt+m",
        "see active: Toolbar Name",
        "key End BackSpace BackSpace BackSpace BackSpace",
        "type Standard",
        "key Return",
        "gone     item: Mine",
        "gone window: Toolbar Name",
        "see active: Customize",
        "save renamed.txt",
        "shot renamed-standard.xwd",
        "key alt+m",
        "see active: Toolbar Name",
        "key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace",
        "type Results of the long queries",
        "key Return",
        "see     item: Results of the long queries",
        "see window: Results of the long queries",
        "see active: Customize",
        "shot renamed.xwd",
        "click 813 659",  // Close
        "gone window: Customize",
        "shot closed.xwd",  // the renamed toolbar floats on, as wide as its name
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("already exists")) << "no name is refused";
    const std::string renamed = DesktopFileText(folder / "renamed.txt");
    size_t listedStandard = 0;
    for (size_t at = renamed.find("    item: Standard\n"); at != std::string::npos;
         at = renamed.find("    item: Standard\n", at + 1))
        listedStandard++;
    EXPECT_EQ(listedStandard, 2u) << renamed;
    ExpectOnScreen("renamed-standard.xwd");
    ExpectOnScreen("closed.xwd");
    ExpectPaintClean(run);
}

// New... on the Toolbars page, typed key by key: "standard" (another's name
// but for case) and "  Mine" (blanks before it) make toolbars of just those
// names, and a name of blanks alone is a name too.
TEST_F(DesktopDialogsTest, ANewToolbarTakesAnyNameThatIsNotEmptyAsTyped)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "key alt+t",
        "see window: ",
        "key c",
        "see active: Customize",
        "key ctrl+Tab",  // the Toolbars page
        "see   Rena&me...",
        "key alt+n",
        "see active: Toolbar Name",
        "type standard",
        "key Return",
        "see     item: standard",
        "see window: standard",
        "see active: Customize",
        "key alt+n",
        "see active: Toolbar Name",
        "type   Mine",
        "key Return",
        "see     item:   Mine",
        "see window:   Mine",
        "see active: Customize",
        "shot created.xwd",
        "key alt+n",
        "see active: Toolbar Name",
        "type    ",
        "shot blanks.xwd",
        "key Return",
        "gone window: Toolbar Name",
        "see active: Customize",
        "click 813 659",  // Close
        "gone window: Customize",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("already exists")) << "no name is refused";
    ExpectOnScreen("created.xwd");
    ExpectOnScreen("blanks.xwd");
    ExpectPaintClean(run);
}

// Save to EXCEL over a workbook of the same name: the dialog asks about the
// file named, and Yes replaces that very file; no other name is written.
TEST_F(DesktopDialogsTest, SaveToExcelReplacesTheFileNamedAndWritesNoOther)
{
    const fs::path older = folder / "out.xls";
    std::ofstream(older) << "older";
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type select 1 as a union all select 2",
        "key F5",
        "see grid: 2",
        "key alt+v Right Right Right",
        "key Up Up Return",
        "see active: Save As",
        "shot excel-dialog.xwd",
        "key alt+n",
        "type " + older.string(),
        "key Return",
        "see   out.xls already exists. Do you want to replace it?",
        "shot replace.xwd",
        "key y",
        "gone active: Save As",
        "see active: Tarnwick - [(embedded) - Untitled_1 - (select 1 as a u...)]",
        "close",
        "see   &No",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(DesktopFileText(older).substr(0, 2), "PK") << "the workbook replaced the file named";
    EXPECT_FALSE(fs::exists(folder / "out.xlsx"));
    ExpectOnScreen("excel-dialog.xwd");
    ExpectOnScreen("replace.xwd");
    ExpectPaintClean(run);
}

}  // namespace
}  // namespace tw::desktoptest
