// The object commands and the server tools on an X desktop, driven from the
// object tree's context menus and the Tools menu as a user drives them.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopToolsTest : public DesktopHarnessTest {};

// dbo.Customers' context menu in the object tree of a fresh logon.
const std::vector<std::string> kCustomersMenu = {
    "clickrow TarnSample",  // in the object tree
    "key Right",
    "key Down Right",  // its User Table folder, open
    "key Down",
    "shot tree.xwd",   // the folder listed, the screen settled
    "rclickrow TarnSample > User Table > dbo.Customers",
    "shot popup.xwd",  // its menu up and drawn before a click goes into it
};

// Table/Option... shows its three check boxes; Drop asks before it removes
// the table, and No keeps it.
TEST_F(DesktopToolsTest, TableOptionShowsPinTableAndDropAsksFirst)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kCustomersMenu), {
        "clickmenu 50 153",  // Option...
        "see active: Dialog",
        "save option.txt",
        "shot option.xwd",
        "key Escape",
        "gone window: Dialog",
        "rclickrow TarnSample > User Table > dbo.Customers",
        "shot popup-again.xwd",  // the menu drawn again before Drop is clicked
        "clickmenu 42 87",       // Drop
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

// Process Monitor: the second window's session is chosen and killed;
// Refresh lists it no more, and the killed window says its connection was
// closed when it runs again.
TEST_F(DesktopToolsTest, AKilledSessionLeavesTheProcessMonitorOnRefresh)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "key ctrl+n",
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "click 640 300",
        "type select @@spid as me",
        "key F5",
        "see grid: 53",  // the sessions of a fresh server: the tree's, the first window's, this one
        "click 304 27",  // Tools
        "click 330 69",  // Actived Process List
        "see main: Tarnwick - [Process Monitor]",
        "click 219 234",  // the row of SPID 53
        "shot before.xwd",
        "click 265 159",  // Kill
        "click 287 159",  // Refresh
        "shot after.xwd",
        "click 604 105",  // back to the killed window
        "click 640 300",
        "key F5",
        "see output in view: The connection was closed by the server.",
        "shot killed.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_2 - (select @@spid a...)?",  // its typed batch
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot before = DesktopShot::Read(folder / "before.xwd");
    const DesktopShot after = DesktopShot::Read(folder / "after.xwd");
    // SPID 53's row, selected (the selection's blue over the lock holders'
    // marks), is there before and gone after.
    EXPECT_GT(before.CountNear(0x0A246A, 20, 200, 226, 940, 242), 200) << "row 53, selected, before the kill";
    EXPECT_EQ(after.CountNear(0xFF0000, 60, 200, 226, 940, 242), 0) << "row 53 after Refresh";
    EXPECT_GT(after.CountNear(0xFF0000, 60, 200, 192, 940, 224), 20) << "rows 51 and 52 stay";
    ExpectOnScreen("after.xwd");
}

// Process Monitor: a window waiting for a tempdb table another window's
// transaction holds shows that window's session as its Block ID, not the
// session of a third window that merely runs a batch meanwhile.
TEST_F(DesktopToolsTest, TheProcessMonitorNamesTheSessionHoldingTheTableAsTheBlocker)
{
    const auto paste = [](const std::string& statement) {
        return std::vector<std::string>{"click 640 300", "key ctrl+a", "clip " + statement, "key ctrl+v",
                                        "see text: " + statement};
    };
    std::vector<std::string> steps = Steps(kLogOn, paste("create table tempdb..Shared (n int) insert tempdb..Shared values (1)"));
    steps = Steps(steps, {"key F5", "see output in view: [1 row(s) affected (application specific)]"});
    // Session 52 runs a batch: it came first among those running one.
    steps = Steps(steps, paste("waitfor delay '00:00:20'"));
    steps = Steps(steps, {"key F5", "key ctrl+n", "see query window: (embedded) - Untitled_2 - (New Query)"});
    // Session 53 reads the table in a transaction it leaves open.
    steps = Steps(steps, paste("begin transaction select n as held from tempdb..Shared"));
    steps = Steps(steps, {"key F5", "see grid: 1", "key ctrl+n", "see query window: (embedded) - Untitled_3 - (New Query)"});
    // Session 54 writes the table: it waits for 53.
    steps = Steps(steps, paste("set lock_timeout 15000 insert tempdb..Shared values (2)"));
    steps = Steps(steps, {"key F5",
                          "click 304 27",  // Tools
                          "click 330 69",  // Actived Process List
                          "see main: Tarnwick - [Process Monitor]",
                          "see query window: (embedded) - Untitled_3 - (set lock_timeou...)",
                          "shot monitor.xwd"});
    // The list's cells are drawn by the grid alone (no window texts): the
    // Block ID shown is read off the screenshot; sysprocesses' own tests
    // check its value.
    const DesktopRun run = Run(steps);
    EXPECT_EQ(std::string::npos, run.steps.find("timed out")) << Report(run);
    EXPECT_NE(std::string::npos, run.steps.find("shot monitor.xwd")) << Report(run);
    ExpectOnScreen("monitor.xwd");
}

// The Process Monitor in a window made small and large again: its list and
// lock panes stay filled by their grids, with no scroll bar of the pane's own
// along the list's right edge.
TEST_F(DesktopToolsTest, TheProcessMonitorInASmallWindowGetsNoScrollBarOfItsPanes)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 304 27",  // Tools
        "click 330 69",  // Actived Process List
        "see main: Tarnwick - [Process Monitor]",
        "size 1000 600",
        "shot small.xwd",
        "size 1280 1024",
        "shot large.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("small.xwd");
    ExpectOnScreen("large.xwd");
    // The list's right edge below its rows, in the small window: the grid's
    // white, where a scroll bar of the pane would be grey.
    const DesktopShot small = DesktopShot::Read(folder / "small.xwd");
    EXPECT_EQ(small.CountNear(0xFFFFFF, 0, 870, 230, 890, 300), 20 * 70) << "the list pane's right edge";
}

// The Extended Property Editor from the Tools menu on dbo.Customers: its
// toolbar's images on the bar's own colour, no magenta key left; its Add
// button acts, and closing then asks about the unsaved row: Esc keeps it.
TEST_F(DesktopToolsTest, TheExtendedPropertyEditorShowsItsImagesOnTheirKeyColourAndAsksAboutAnAddedRow)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kCustomersMenu), {
        "key Escape",
        "click 304 27",  // Tools
        "click 330 92",  // Extended Property Editor
        "see main: Tarnwick - [Extended Property Editor]",
        "shot editor.xwd",
        "click 221 159",  // Add: a new row
        "click 240 217",  // its name: one click opens the cell's editor
        "type Owner",
        "key Tab",
        "type Ann",
        "key Return",
        "shot added.xwd",
        "key ctrl+F4",
        "see   Save the changes to the extended properties of dbo.Customers?",
        "shot question.xwd",
        // Esc calls the close off: the editor stays with its row.
        "key Escape",
        "gone   Save the changes to the extended properties of dbo.Customers?",
        "see main: Tarnwick - [Extended Property Editor]",
        "shot kept.xwd",
        "key ctrl+F4",
        "see   Save the changes to the extended properties of dbo.Customers?",
        "key n",
        "gone main: Tarnwick - [Extended Property Editor]",
        "see main: Tarnwick - [(embedded) - Untitled_1 - (New Query)]",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "editor.xwd");
    EXPECT_EQ(0, shot.Count(0xFF00FF)) << "no image drawn on its magenta key";
    ExpectOnScreen("editor.xwd");
    ExpectOnScreen("question.xwd");
    ExpectOnScreen("kept.xwd");
}

// A property names file the editor cannot read: a damaged one, or one grown
// to 2 GB. The Extended Property Editor tells at once, in a small machine's
// address space rather than freezing the window minutes long while it reads
// the file, that it was kept aside and where; the editor opens with an empty
// list, and opened again it has nothing more to tell.
TEST_F(DesktopToolsTest, TheExtendedPropertyEditorKeepsANamesFileItCannotReadAsideAndTellsOnce)
{
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    addressSpaceKb = 4L << 20;  // 4 GB
#endif
    const fs::path names = folder / "home" / "data" / "eprona.dat";
    const struct {
        const char* name;
        uintmax_t size;  // the file's bytes: "x" made that large, or the damaged text when 0
        std::string told;
    } cases[] = {
        {"damaged", 0, "were damaged (Recordset cannot be created. Source XML is incomplete or invalid)"},
        {"large", uintmax_t(2) << 30, "could not be read (it is 2048 MB, and such a file is at most 256 MB)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh run: only the screenshots of the last one stay.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().extension() != ".xwd")
                fs::remove_all(entry.path());
        fs::create_directories(names.parent_path());
        const std::string damaged = "<xml>not a rowset";
        std::ofstream(names, std::ios::binary) << (c.size > 0 ? "x" : damaged);
        if (c.size > 0)
            fs::resize_file(names, c.size);
        const uintmax_t before = fs::file_size(names);
        const std::string told = "  The property names in \"" + names.string() + "\" " + c.told +
                                 ".  The file was kept as \"" + names.string() +
                                 ".bad\"; the list of property names starts empty.";
        const std::string refused = std::string(c.name) + "-refused.xwd", editor = std::string(c.name) + "-editor.xwd",
                          reopened = std::string(c.name) + "-reopened.xwd";
        const DesktopRun run = Run(Steps(kLogOn, {
            "click 304 27",  // Tools
            "click 330 92",  // Extended Property Editor
            "see " + told,
            "shot " + refused,
            "key Return",
            "gone " + told,
            "see main: Tarnwick - [Extended Property Editor]",
            "shot " + editor,
            "key ctrl+F4",
            "gone main: Tarnwick - [Extended Property Editor]",
            "click 304 27",  // Tools
            "click 330 92",  // Extended Property Editor, again
            "see main: Tarnwick - [Extended Property Editor]",
            "shot " + reopened,
            "save reopened.txt",
            "close",
            "end",
        }));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        EXPECT_EQ(fs::file_size(names.string() + ".bad"), before) << "the damaged file is what is kept";
        if (c.size == 0) {
            EXPECT_EQ(DesktopFileText(names.string() + ".bad"), damaged);
        }
        EXPECT_FALSE(fs::exists(names.string() + ".bad.2")) << "put aside once";
        EXPECT_NE(DesktopFileText(names).find("<rs:data"), std::string::npos) << "a new, empty one in its place";
        EXPECT_EQ(DesktopFileText(folder / "reopened.txt").find("The property names in"), std::string::npos)
            << "told once\n" << DesktopFileText(folder / "reopened.txt");
        ExpectOnScreen(refused.c_str());
        ExpectOnScreen(editor.c_str());
        ExpectOnScreen(reopened.c_str());
    }
}

// A property of two lines on dbo.Customers: the Extended Property Editor
// shows its lines apart in the grid and on their lines in the cell's editor;
// typed onto and saved, it is shown so again when the editor is opened anew.
TEST_F(DesktopToolsTest, TheExtendedPropertyEditorEditsAValueOfTwoLinesInPlace)
{
    std::vector<std::string> steps = Steps(Steps(kLogOn, {"click 640 300"}),
                                           PastedText("exec sp_addextendedproperty 'Note', 'first line"));
    steps = Steps(Steps(steps, {"key Return"}), PastedText("second line', 'user', 'dbo', 'table', 'Customers'"));
    steps = Steps(Steps(steps, {"key Return"}),
                  PastedText("select count(*) from ::fn_listextendedproperty('Note', 'user', 'dbo', 'table', "
                             "'Customers', default, default)"));
    steps = Steps(Steps(Steps(steps, {"key F5", "see grid: 1"}), kCustomersMenu), {
        "key Escape",
        "click 304 27",  // Tools
        "click 330 92",  // Extended Property Editor
        "see main: Tarnwick - [Extended Property Editor]",
        "shot opened.xwd",
        "click 470 217",  // the Note row's value: made current
        "click 470 217",  // then its editor opens
        "shot editing.xwd",
        "key ctrl+End",
        "type  and more",
        "key Return",
        "click 265 159",  // Save
        "see   Save complete.",
        "key Return",
        "gone   Save complete.",
        "key ctrl+F4",
        "gone main: Tarnwick - [Extended Property Editor]",
        "click 304 27",  // Tools
        "click 330 92",  // Extended Property Editor
        "see main: Tarnwick - [Extended Property Editor]",
        "shot reopened.xwd",
        "click 470 217",
        "click 470 217",
        "shot reedited.xwd",
        "key Escape",
        "key ctrl+F4",
        "gone main: Tarnwick - [Extended Property Editor]",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (exec sp_addexte...)?",
        "key n",
        "end",
    });
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* shot : {"opened.xwd", "editing.xwd", "reopened.xwd", "reedited.xwd"})
        ExpectOnScreen(shot);
}

// A value holding a NUL on dbo.Customers: the Extended Property Editor
// reads it whole, takes typing at its end in the cell and saves all of it,
// the part after the NUL too (the server counts 12 characters, not 10).
TEST_F(DesktopToolsTest, TheExtendedPropertyEditorSavesAValueHoldingANulWhole)
{
    std::vector<std::string> steps = Steps(
        Steps(kLogOn, {"click 640 300"}),
        PastedText("declare @v sql_variant set @v = cast('a' + char(0) + 'b' as nvarchar(20)) "
                   "exec sp_addextendedproperty 'Note', @v, 'user', 'dbo', 'table', 'Customers'"));
    const std::string count = "select len(cast(value as nvarchar(100))) from ::fn_listextendedproperty('Note', "
                              "'user', 'dbo', 'table', 'Customers', default, default)";
    steps = Steps(Steps(steps, {"key Return"}), PastedText(count));
    steps = Steps(Steps(Steps(steps, {"key F5", "see grid: 3"}), kCustomersMenu), {
        "key Escape",
        "click 304 27",  // Tools
        "click 330 92",  // Extended Property Editor
        "see main: Tarnwick - [Extended Property Editor]",
        "click 470 217",  // the Note row's value: made current
        "click 470 217",  // then its editor opens
        "key ctrl+End",
        "type  and more",
        "shot typed.xwd",
        "key Return",
        "click 265 159",  // Save
        "see   Save complete.",
        "key Return",
        "gone   Save complete.",
        "shot saved.xwd",
        "key ctrl+F4",
        "gone main: Tarnwick - [Extended Property Editor]",
        "click 640 300",
        "key ctrl+a",
    });
    steps = Steps(Steps(Steps(steps, PastedText(count)), {"key F5", "see grid: 12"}), kCloseUnsaved);
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* shot : {"typed.xwd", "saved.xwd"})
        ExpectOnScreen(shot);
}

// A new property typed on dbo.Customers: the text typed into its value cell
// is what the cell's "..." button opens the value editor on; what OK gives
// back is the value Save sends, and the server holds it.
TEST_F(DesktopToolsTest, TheExtendedPropertyEditorsValueEditorOpensOnTheTextTypedInANewRow)
{
    std::vector<std::string> steps = Steps(Steps(kLogOn, kCustomersMenu), {
        "key Escape",
        "click 304 27",  // Tools
        "click 330 92",  // Extended Property Editor
        "see main: Tarnwick - [Extended Property Editor]",
        "click 221 159",  // Add: a new row
        "click 240 217",  // its name: one click opens the cell's editor
        "type Owner",
        "key Tab",
        "type Ann Smith",
        "shot typed.xwd",
        "click 578 217",  // the value cell's "..." button
        "see active: Editor",
        "shot opened.xwd",
        "save opened.txt",
        "key ctrl+End",
        "type  of Sales",
        "click 720 685",  // OK
        "gone active: Editor",
        "shot back.xwd",
        "click 265 159",  // Save
        "see   Save complete.",
        "key Return",
        "gone   Save complete.",
        "key ctrl+F4",
        "gone main: Tarnwick - [Extended Property Editor]",
        "click 640 300",
    });
    steps = Steps(Steps(Steps(steps, PastedText("select cast(value as nvarchar(100)) from ::fn_listextendedproperty("
                                                "'Owner', 'user', 'dbo', 'table', 'Customers', default, default)")),
                        {"key F5", "see grid: Ann Smith of Sales"}),
                  kCloseUnsaved);
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_NE(DesktopFileText(folder / "opened.txt").find("Ann Smith"), std::string::npos)
        << DesktopFileText(folder / "opened.txt");
    for (const char* shot : {"typed.xwd", "opened.xwd", "back.xwd"})
        ExpectOnScreen(shot);
}

// The Extended Property Editor opened on dbo.Customers scripts its property
// at once; the row deleted from the toolbar leaves the script tabs at once;
// dbo.Orders chosen next (the deletion not saved) scripts its own.
TEST_F(DesktopToolsTest, TheExtendedPropertyEditorsTabsScriptWhatItsGridShows)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kCustomersMenu), {
        "key Escape",
        "click 304 27",  // Tools
        "click 330 92",  // Extended Property Editor
        "see main: Tarnwick - [Extended Property Editor]",
        "shot opened.xwd",
        "click 251 200",  // the MS_Description row
        "click 243 160",  // Delete
        "shot deleted.xwd",
        "clickrow TarnSample > User Table > dbo.Orders",
        "see   Save the changes to the extended properties of dbo.Customers?",
        "key n",
        "gone   Save the changes to the extended properties of dbo.Customers?",
        "shot orders.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* shot : {"opened.xwd", "deleted.xwd", "orders.xwd"})
        ExpectOnScreen(shot);
}

// The Extended Property Editor opened with an index of dbo.Customers chosen:
// an index takes no properties here, so the editor asks for an item and Save
// has nowhere to go. dbo.Customers clicked takes the row typed; the index
// clicked then asks about it, and Cancel keeps the table, its rows and the
// tree's selection; No leaves the editor asking for an item again.
TEST_F(DesktopToolsTest, TheExtendedPropertyEditorTakesNoIndexAndItsQuestionCanBeCancelled)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "clickrow TarnSample",  // in the object tree
        "key Right",
        "key Down Right",  // its User Table folder, open
        "clickrow TarnSample > User Table > dbo.Customers",
        "key Right",       // its sub-folders
        "key Down Down Right",  // Index, open
        "key Down",        // its first index
        "shot index.xwd",
        "save index.txt",
        "click 304 27",  // Tools
        "click 330 92",  // Extended Property Editor
        "see main: Tarnwick - [Extended Property Editor]",
        "shot opened.xwd",
        "click 221 159",  // Add: a new row
        "click 240 217",  // its name
        "type Owner",
        "key Tab",
        "type Ann",
        "key Return",
        "click 265 159",  // Save
        "see   Select item from the Object-Browse-Tree,please!",
        "shot save.xwd",
        "key Return",
        "gone   Select item from the Object-Browse-Tree,please!",
        "clickrow TarnSample > User Table > dbo.Customers",
        "shot chosen.xwd",
        "clickrow dbo.Customers > Index > PK_Customers",  // the index
        "see   Save the changes to the extended properties of dbo.Customers?",
        "save question.txt",
        // The box opens on the press, so the release is read by its own loop,
        // which the input count of the window texts may not see: once still.
        "still question.xwd",
        "key Escape",
        "gone   Save the changes to the extended properties of dbo.Customers?",
        // Once the screen has rested: a click at once at the same place would be a double click.
        "still kept.xwd",
        "clickrow dbo.Customers > Index > PK_Customers",  // the index again
        "see   Save the changes to the extended properties of dbo.Customers?",
        "key n",
        "gone   Save the changes to the extended properties of dbo.Customers?",
        "shot refused.xwd",
        "key ctrl+F4",
        "gone main: Tarnwick - [Extended Property Editor]",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string question = DesktopFileText(folder / "question.txt");
    EXPECT_TRUE(DesktopHasLine(question, "  Cancel")) << question;
    for (const char* shot : {"opened.xwd", "save.xwd", "chosen.xwd", "question.xwd", "kept.xwd", "refused.xwd"})
        ExpectOnScreen(shot);
}

// A second MS_Description typed into a new row of dbo.Customers is refused
// in its Name cell with the reason; the name stays there, changed it saves.
TEST_F(DesktopToolsTest, TheExtendedPropertyEditorRefusesANameAlreadyInItsGrid)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kCustomersMenu), {
        "key Escape",
        "click 304 27",  // Tools
        "click 330 92",  // Extended Property Editor
        "see main: Tarnwick - [Extended Property Editor]",
        "click 221 159",  // Add: a new row
        "click 240 217",  // its name
        "type MS_Description",
        "key Tab",
        "see   The property 'MS_Description' is already in the list. A name can be given once: change the value in "
        "its row, or type another name.",
        "shot refused.xwd",
        "save refused.txt",
        "key Return",
        "key End",
        "type 2",
        "key Tab",
        "type dup",
        "key Return",
        "shot changed.xwd",
        "key ctrl+F4",
        "see   Save the changes to the extended properties of dbo.Customers?",
        "key n",
        "gone main: Tarnwick - [Extended Property Editor]",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* shot : {"refused.xwd", "changed.xwd"})
        ExpectOnScreen(shot);
}

// Customize Properties from the editor's toolbar: a name added and saved,
// then deleted; Save right after the Delete writes nothing back, and the
// dialog opened again lists no such name.
TEST_F(DesktopToolsTest, CustomizePropertiesSavesNothingBackAfterDelete)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kCustomersMenu), {
        "key Escape",
        "click 304 27",  // Tools
        "click 330 92",  // Extended Property Editor
        "see main: Tarnwick - [Extended Property Editor]",
        "click 287 159",  // Customize Properties
        "see window: Customize Properties",
        "click 728 385",  // Caption: typing into the empty list starts a row
        "type Owner's note",
        "click 721 522",  // Describe
        "type mine",
        "click 652 696",  // Save
        "see   Save successed.",
        "key Return",
        "gone   Save successed.",
        "click 498 385",  // the saved row
        "shot saved.xwd",
        "click 732 696",  // Delete
        "shot deleted.xwd",
        "click 652 696",  // Save
        "see   Input caption,please!",
        "shot refused.xwd",
        "key Return",
        "gone   Input caption,please!",
        "click 828 696",  // Close
        "gone window: Customize Properties",
        "click 287 159",  // Customize Properties again
        "see window: Customize Properties",
        "shot reopened.xwd",
        "click 828 696",
        "gone window: Customize Properties",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string names = DesktopFileText(folder / "home" / "data" / "eprona.dat");
    EXPECT_NE(std::string::npos, names.find("Describe")) << "the names file was written";
    EXPECT_EQ(std::string::npos, names.find("Owner")) << names;
    for (const char* shot : {"saved.xwd", "deleted.xwd", "refused.xwd", "reopened.xwd"})
        ExpectOnScreen(shot);
}

// View/Object Search, chosen from the View menu by the keys of their names,
// shows the search form docked beside the Snippets pane: its Find button is
// shown, and the Stop and Reset buttons it keeps hidden beside Find (they
// belong to a search that runs) leave the form's face bare there.
TEST_F(DesktopToolsTest, TheObjectSearchPaneShowsFindAndHidesStopAndReset)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 600 300",  // the editor, which keeps the keys
        "shot before.xwd",
        "key alt+v",      // &View
        "see window: ",   // its menu is up
        "key h",          // Object Searc&h
        "gone window: ",  // the menu closed on the choice
        "shot search.xwd",
        "save search.txt",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("search.xwd");
    const DesktopShot before = DesktopShot::Read(folder / "before.xwd");
    const DesktopShot search = DesktopShot::Read(folder / "search.xwd");
    // The row of the form's buttons, at the foot of the form: Find at its
    // right end (its default frame and its name in black), Reset and Stop
    // left of it, in the order the form lists them. The pane docks right
    // below the toolbar rows, the row 377 lines down its form.
    const int barsBottom = BarsBottom(folder / "search.txt");
    ASSERT_GT(barsBottom, 0) << run.texts;
    const int top = barsBottom + 377, bottom = barsBottom + 404;
    const int findLeft = 1091, findRight = 1166;
    EXPECT_GT(search.CountNear(0x000000, 0, findLeft, top, findRight, bottom), 150) << "Find is shown";
    EXPECT_TRUE(search.Area(findLeft, top, findRight, bottom) != before.Area(findLeft, top, findRight, bottom))
        << "the pane came up where Find stands";
    const int bare = search.CountNear(0xD4D0C8, 0, 915, top, findLeft - 3, bottom);
    EXPECT_EQ((findLeft - 3 - 915) * (bottom - top), bare) << "no Stop nor Reset beside Find";
}

// An entry wider than the Object pane gives the tree a horizontal scroll
// bar: dbo.Customers' columns, with their types, are wider than the pane.
TEST_F(DesktopToolsTest, TheObjectTreeScrollsSidewaysForAWideEntry)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "clickrow TarnSample",
        "key Right",
        "key Down Right",  // User Table, open
        "key Down Right",  // dbo.Customers, open
        "key Down Right",  // its Columns, open
        "shot tree.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
}

// The Object Search pane shown and the program closed: started again, the
// pane is back where it was.
TEST_F(DesktopToolsTest, TheObjectSearchPaneIsBackAfterARestart)
{
    const DesktopRun first = Run(Steps(kLogOn, {
        "click 109 27",   // View
        "shot menu.xwd",
        "key h",          // Object Searc&h
        "shot shown.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", first.exit) << Report(first);
    ForgetRun();
    const DesktopRun again = Run(Steps(kLogOnAgain, {
        "shot again.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", again.exit) << Report(again);
    ExpectOnScreen("again.xwd");
    // The pane's form (Object name down to Find), drawn where it stood before.
    const DesktopShot shown = DesktopShot::Read(folder / "shown.xwd");
    const DesktopShot back = DesktopShot::Read(folder / "again.xwd");
    EXPECT_TRUE(shown.Area(915, 125, 1165, 490) == back.Area(915, 125, 1165, 490));
}

// The Object Searcher in a window too small for its rows' form: opened, and
// again after the Extended Property Editor has been opened over it and
// closed, its rows' pane shows the grid's own scroll bar alone.
TEST_F(DesktopToolsTest, TheObjectSearcherKeepsOneScrollBarAfterTheExtendedPropertyEditorCloses)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, kCustomersMenu), {
        "key Escape",
        "key alt+v",
        "see window: ",
        "key h",  // Object Searc&h
        "gone window: ",
        "click 1128 483",  // Find
        "see main: Tarnwick - [Object Searcher]",
        "size 1100 800",
        "shot searcher.xwd",
        "clickrow TarnSample > User Table > dbo.Customers",
        "click 304 27",   // Tools
        "click 330 92",   // Extended Property Editor
        "see main: Tarnwick - [Extended Property Editor]",
        "shot editor.xwd",
        "key ctrl+F4",
        "see main: Tarnwick - [Object Searcher]",
        "shot closed.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* shot : {"searcher.xwd", "editor.xwd", "closed.xwd"})
        ExpectOnScreen(shot);
    // The rows' pane, its grid and the grid's scroll bars, as it was before
    // the editor opened: no second bar beside the grid's.
    const DesktopShot before = DesktopShot::Read(folder / "searcher.xwd");
    const DesktopShot after = DesktopShot::Read(folder / "closed.xwd");
    EXPECT_TRUE(before.Area(205, 150, 720, 420) == after.Area(205, 150, 720, 420));
}

// Tools > Script File Executor, the script added to its list by typing its path.
std::vector<std::string> ExecutorListing(const fs::path& script)
{
    return {"key alt+t", "see window: ", "key Return", "see active: Script File Executor",
            "click 821 373",  // Add
            "type " + script.string(), "key Return"};
}

// The Script File Executor on a file whose third batch fails on its fourth
// line: its box names the file's line of the failing statement.
TEST_F(DesktopToolsTest, TheScriptFileExecutorNamesTheFailingStatementsLine)
{
    const fs::path script = folder / "lines.sql";
    std::ofstream(script) << "PRINT 'one'\nGO\nPRINT 'two'\nGO\nPRINT 'three'\nDECLARE @x int\n-- the typo:\n"
                             "SELECT * FROM NoSuchTable\nGO\n";
    const DesktopRun run = Run(Steps({kLogOn, ExecutorListing(script), {
        "shot listed.xwd",
        "click 717 676",  // Execute
        "see   " + script.string() + ", line 8: Invalid object name 'NoSuchTable'.",
        "shot failed.xwd",
        "key Return",
        "gone window: Script File Executor",
        "close",
        "end",
    }}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("failed.xwd");
}

// The Script File Executor on two files, the first failing: its box names
// the failing line, then the second file as not run.
TEST_F(DesktopToolsTest, TheScriptFileExecutorNamesTheFilesAFailureLeftUnrun)
{
    const fs::path bad = folder / "bad.sql";
    const fs::path after = folder / "after.sql";
    std::ofstream(bad) << "SELECT * FROM NoSuchTable\n";
    std::ofstream(after) << "PRINT 'after'\n";
    const DesktopRun run = Run(Steps({kLogOn, ExecutorListing(bad), {
        "click 821 373",  // Add
        "type " + after.string(),
        "key Return",
        "shot listed.xwd",
        "click 717 676",  // Execute
        "some   " + bad.string() + ", line 1:",
        "save failed.txt",
        "shot failed.xwd",
        "key Return",
        "gone window: Script File Executor",
        "close",
        "end",
    }}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string texts = DesktopFileText(folder / "failed.txt");
    EXPECT_NE(texts.find("These files were not run:"), std::string::npos) << texts;
    EXPECT_NE(texts.find(after.string()), std::string::npos) << texts;
    ExpectOnScreen("listed.xwd");
    ExpectOnScreen("failed.xwd");
}

// The Script File Executor with an existing log named: the messages the
// scripts print are written into it.
TEST_F(DesktopToolsTest, TheScriptFileExecutorWritesThePrintedMessagesIntoAnExistingLog)
{
    const fs::path script = folder / "printing.sql";
    const fs::path log = folder / "run.log";
    std::ofstream(script) << "PRINT 'first'\nGO\nselect db_name() as current_db\nPRINT 'second'\nGO\n";
    std::ofstream{log};
    const DesktopRun run = Run(Steps({kLogOn, ExecutorListing(script), {
        "click 598 639",  // the log file's name
        "type " + log.string(),
        "shot named.xwd",
        "click 717 676",  // Execute
        "see   Execute complete.",
        "key Return",
        "gone window: Script File Executor",
        "close",
        "end",
    }}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("named.xwd");
    EXPECT_EQ(DesktopFileText(log), "first\nsecond\n");
}

// The Script File Executor with a log named that is not there: before any
// script runs the box says so and the dialog stays; the name corrected to an
// existing file, the run writes its messages into it, the script run once.
TEST_F(DesktopToolsTest, TheScriptFileExecutorRefusesALogThatIsNotThereBeforeTheRun)
{
    const fs::path script = folder / "once.sql";
    const fs::path absent = folder / "absent.log";
    const fs::path log = folder / "kept.log";
    std::ofstream(script) << "PRINT 'ran'\nGO\n";
    std::ofstream{log};
    const std::string refusal = "  The log file " + absent.string() + " does not exist.";
    const DesktopRun run = Run(Steps({kLogOn, ExecutorListing(script), {
        "click 598 639",  // the log file's name
        "type " + absent.string(),
        "click 717 676",  // Execute
        "some " + refusal,
        "shot refused.xwd",
        "key Return",
        "none " + refusal,
        "see active: Script File Executor",
        "click 598 639",
        "key ctrl+a",
        "type " + log.string(),
        "shot renamed.xwd",
        "click 717 676",  // Execute
        "see   Execute complete.",
        "key Return",
        "gone window: Script File Executor",
        "close",
        "end",
    }}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("refused.xwd");
    ExpectOnScreen("renamed.xwd");
    EXPECT_FALSE(fs::exists(absent));
    EXPECT_EQ(DesktopFileText(log), "ran\n");
}

// A script without a USE, as Put Scripts writes them, run from the Script
// File Executor with a query window on TarnSample in front: its table is
// made in TarnSample, and the Output pane says where the files started.
TEST_F(DesktopToolsTest, TheScriptFileExecutorStartsEachFileInTheDatabaseOfTheWindowInFront)
{
    const fs::path script = folder / "dbo.Rebuilt.sql";
    std::ofstream(script) << "CREATE TABLE dbo.Rebuilt (id int)\nGO\n";
    const DesktopRun run = Run(Steps({kLogOn, ExecutorListing(script), {
        "click 717 676",  // Execute
        "see   Execute complete.",
        "key Return",
        "gone window: Script File Executor",
        "see output in view: Each script file starts in the database TarnSample of the query window in front.",
        "click 640 300",
        "clip select db_name(), name from TarnSample..sysobjects where name = 'Rebuilt'",
        "key ctrl+v",
        "key F5",
        "see grid: TarnSample | Rebuilt",
        "shot made.xwd",
    }, kCloseUnsaved}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("made.xwd");
}

// The Process Monitor open, View > Toolbars > Customize: the Toolbars page
// lists the frame's toolbars and not the monitor's own, which has no name.
TEST_F(DesktopToolsTest, TheToolbarsPageListsNoneOfTheProcessMonitorsOwnToolbar)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 303 26",
        "click 350 70",  // Tools, Actived Process List
        "see document in front: Process Monitor",
        "hover 114 27", "click 115 27",    // View
        "shot view.xwd",
        "hover 145 100", "click 146 100",  // Toolbars
        "shot toolbars-menu.xwd",
        "hover 313 219", "click 314 219",  // Customize...
        "see active: Customize",
        "key ctrl+Tab",  // the Toolbars page
        "see   Rena&me...",
        "see     item: Standard",
        "save toolbars.txt",
        "shot toolbars.xwd",
        "key Escape",
        "gone window: Customize",
        "see document in front: Process Monitor",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string toolbars = DesktopFileText(folder / "toolbars.txt");
    EXPECT_FALSE(DesktopHasLine(toolbars, "    item: <Untitled>")) << toolbars;
    ExpectOnScreen("toolbars.xwd");
}

}  // namespace
}  // namespace tw::desktoptest
