// Typing SQL on a fresh home, on the X desktop, keys typed as a user types
// them: the editors colour SQL, completion leaves plain typing alone, text
// another program copied pastes, the console and the Output pane behave.
// The editor's text is read back from the window-texts file ("text: " rows
// of the focused editor), its colours from the screenshots.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

constexpr uint32_t kKeywordBlue = 0x0000FF;
constexpr uint32_t kStringDarkRed = 0x800000;
constexpr uint32_t kCommentDarkGreen = 0x008000;

// The Batch editor's first row on the maximised query window.
constexpr int kFirstRow[] = {220, 110, 800, 145};

class DesktopEditorTest : public DesktopHarnessTest {};

// A fresh home colours SQL, and typing ordinary statements keeps them as
// typed: a list may open and follow, but only Tab or Enter (or a blank after
// the user moved in the list) puts an item in.
TEST_F(DesktopEditorTest, AFreshHomeColoursSqlAndCompletionLeavesTypedStatementsAlone)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 640 300",  // into the Batch editor
        "type select 'text' -- note",
        "see text: select 'text' -- note",
        "shot colours.xwd",
        "key Escape Return",  // Enter would take an entry of an open list
        "type create table t1 (a int)",
        "key Escape Return",  // Enter would take an entry of an open list
        "type UPDATE t SET a = 1",
        "key Escape Return",  // Enter would take an entry of an open list
        "type exec sp_help",
        "key Escape Return",  // Enter would take an entry of an open list
        "type create view v as select 1",
        "key Escape Return",  // Enter would take an entry of an open list
        "type select * from t order by a",
        "key Escape Return",  // Enter would take an entry of an open list
        "type comm int",
        "key Escape Return",  // Enter would take an entry of an open list
        "type set",
        "key Escape Return",  // Enter would take an entry of an open list
        "see text: set",
        "type upd",
        "key Tab",
        "see text: updatetext",
        "save typed.txt",
        "shot typed.xwd",
    }), kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_TRUE(fs::exists(folder / "home" / "data" / "DazoRer.dat")) << "made at the first start";
    const std::string typed = DesktopFileText(folder / "typed.txt");
    for (const char* line : {"text: select 'text' -- note", "text: create table t1 (a int)", "text: UPDATE t SET a = 1",
                             "text: exec sp_help", "text: create view v as select 1",
                             "text: select * from t order by a", "text: comm int", "text: set",
                             "text: updatetext"})
        EXPECT_TRUE(DesktopHasLine(typed, line)) << line << "\n" << typed;

    const DesktopShot shot = DesktopShot::Read(folder / "colours.xwd");
    EXPECT_GT(shot.CountNear(kKeywordBlue, 48, kFirstRow[0], kFirstRow[1], kFirstRow[2], kFirstRow[3]), 20) << "the keyword is blue";
    EXPECT_GT(shot.CountNear(kStringDarkRed, 48, kFirstRow[0], kFirstRow[1], kFirstRow[2], kFirstRow[3]), 20) << "the string is dark red";
    EXPECT_GT(shot.CountNear(kCommentDarkGreen, 48, kFirstRow[0], kFirstRow[1], kFirstRow[2], kFirstRow[3]), 20) << "the comment is green";
}

// A bracketed name is one name, and GO is the batch separator only alone on
// its line: the first row holds no keyword colour, the GO below it does.
TEST_F(DesktopEditorTest, GoAloneOnItsLineIsColouredAndNamesAreNot)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 640 300",  // into the Batch editor
        "type x.go [Order Details] [select] 'go' /* go */",
        "key Escape Return",  // Enter would take an entry of an open list
        "type go",
        "key Escape",
        "see text: go",
        "shot colours.xwd",
    }), kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "colours.xwd");
    const int rowHeight = kFirstRow[3] - kFirstRow[1];
    EXPECT_EQ(shot.CountNear(kKeywordBlue, 48, kFirstRow[0], kFirstRow[1], kFirstRow[2], kFirstRow[3]), 0)
        << "a name on the first row took the keyword colour";
    EXPECT_GT(shot.CountNear(kStringDarkRed, 48, kFirstRow[0], kFirstRow[1], kFirstRow[2], kFirstRow[3]), 20);
    EXPECT_GT(shot.CountNear(kKeywordBlue, 48, kFirstRow[0], kFirstRow[3], kFirstRow[2], kFirstRow[3] + rowHeight), 20)
        << "GO on its own line is not coloured";
}

// The words that join and test conditions take the keyword colour: the
// first row holds no other keyword.
TEST_F(DesktopEditorTest, TheOperatorWordsAreColouredAsKeywords)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 640 300",  // into the Batch editor
        "type x AND y",
        "key Escape Return",  // Enter would take an entry of an open list
        "type where a In (1) or not b Between 1 and 2 or exists (select 1)",
        "key Escape",
        "see text: where a In (1) or not b Between 1 and 2 or exists (select 1)",
        "shot operator-words.xwd",
    }), kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "operator-words.xwd");
    EXPECT_GT(shot.CountNear(kKeywordBlue, 48, kFirstRow[0], kFirstRow[1], kFirstRow[2], kFirstRow[3]), 20)
        << "AND on the first row is not coloured";
}

// The reserved words typed every day take the keyword colour, each alone
// between two plain names on the first row; in a bracketed name, a string or
// a comment they do not.
TEST_F(DesktopEditorTest, TheEverydayReservedWordsAreColouredAsKeywords)
{
    const struct {
        const char* text;
        bool blue;
    } rowsOfWords[] = {
        {"x CASE y", true},    {"x when y", true},    {"x then y", true},   {"x else y", true},
        {"x end y", true},     {"x join y", true},    {"x Left y", true},   {"x right y", true},
        {"x cross y", true},   {"x convert y", true}, {"x coalesce y", true}, {"x nullif y", true},
        {"x [case] 'join' -- left", false},
    };
    std::vector<std::string> steps = {"click 640 300"};  // into the Batch editor
    for (size_t i = 0; i < std::size(rowsOfWords); ++i) {
        steps.push_back(std::string("type ") + rowsOfWords[i].text);
        steps.push_back("key Escape");  // a list opened by typing
        steps.push_back(std::string("see text: ") + rowsOfWords[i].text);
        steps.push_back("shot words-" + std::to_string(i) + ".xwd");
        steps.push_back("key ctrl+a Delete");
    }
    const DesktopRun run = Run(Steps(Steps(kLogOn, steps), kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (size_t i = 0; i < std::size(rowsOfWords); ++i) {
        SCOPED_TRACE(rowsOfWords[i].text);
        const DesktopShot shot = DesktopShot::Read(folder / ("words-" + std::to_string(i) + ".xwd"));
        const int blue = shot.CountNear(kKeywordBlue, 48, kFirstRow[0], kFirstRow[1], kFirstRow[2], kFirstRow[3]);
        if (rowsOfWords[i].blue)
            EXPECT_GT(blue, 20) << "the word is not coloured";
        else
            EXPECT_EQ(blue, 0) << "a word in a name, a string or a comment took the keyword colour";
    }
}

// The Command tab: Enter ends the row as typed; keys while a
// statement runs leave its waiting row alone; "view;" runs sp_help.
TEST_F(DesktopEditorTest, TheConsoleRunsWhatWasTypedAndKeepsItsWaitingRow)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 360 494",  // the Command tab
        "see text: SQL> ",
        "type select 1 as c1",  // too short a word for a list: Enter ends the row
        "key Return",
        "see text:    > ",
        "type ;",
        "key Return",
        "see text: --Query batch completed",  // typing waits for the prompt after it
        "type view;",
        // The semicolon ended the word: the list that followed it is gone
        // and the keyboard is back in the console, so Enter runs the row.
        "see caret after: SQL> view;",
        "gone focus: ListBox",
        "key Return",
        "see output in view: [22 row(s) affected (application specific)]",
        "see caret after: SQL> ",
        "save view.txt",
        "type waitfor delay '00:00:03';",
        "key Return",
        "see text: ---Please waiting...",
        "key Up Up x y Down BackSpace",
        "gone text: ---Please waiting...",
        "key Up",
        "type  --again",
        "see text: SQL> waitfor delay '00:00:03'; --again",
        "save console.txt",
        "shot console.xwd",
    }), kDisconnectAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string console = DesktopFileText(folder / "console.txt");
    EXPECT_TRUE(DesktopHasLine(console, "text: SQL> select 1 as c1")) << console;
    EXPECT_TRUE(DesktopHasLine(console, "text:    > ;")) << console;
    EXPECT_TRUE(DesktopHasLine(console, "text: SQL> view;")) << console;
    EXPECT_EQ(std::string::npos, console.find("---Pl")) << "no key wrote over the waiting row\n" << console;
    EXPECT_EQ(std::string::npos, console.find("Incorrect syntax")) << console;
    // sp_help's list of objects is a result of many rows.
    const std::string view = DesktopFileText(folder / "view.txt");
    EXPECT_NE(std::string::npos, view.find("output in view: [22 row(s) affected")) << view;
}

// A table name typed at speed after "from ": the completion list opens and
// stays while the name is typed through it, and the caret is drawn after
// the last letter typed, not where the list opened. A character that ends
// the name closes the list.
TEST_F(DesktopEditorTest, TheCaretFollowsANameTypedThroughTheCompletionList)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 640 300",  // into the Batch editor
        "type select * from Orders",
        "see text: select * from Orders",
        "see focus: ListBox",  // the list is still open
        "see caret after: select * from Orders",
        "shot typed.xwd",
        "key Escape",
        "gone focus: ListBox",
        // A semicolon typed through the list ends the word and the list:
        // Enter then starts a new row.
        "type , Ord",
        "see focus: ListBox",
        "type ers;",
        "see caret after: select * from Orders, Orders;",
        "gone focus: ListBox",
        "key Return",
        "see caret after: ",
        "shot ended.xwd",
    }), kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
}

// A query typed row by row, Return after each: a name typed whole through
// the completion list (a table, then a column after an alias) ends its row
// with Return and keeps the letters as typed; a part of a name taken with
// Return is written as the catalogue spells it.
TEST_F(DesktopEditorTest, ReturnAfterANameTypedWholeEndsTheRowAndKeepsTheName)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 640 300",  // into the Batch editor
        "type select *",
        "key Return",
        "type from Customers",
        "see focus: ListBox",  // the list is open on the whole name
        "key Return",
        "gone focus: ListBox",
        "type where City = 'London'",
        "key Escape Return",
        "type select * from customers c where c.City",
        "see focus: ListBox",  // the member list after "c."
        "key Return",
        "gone focus: ListBox",
        "type and 1 = 1",
        "key Escape Return",
        "type select * from custo",
        "see focus: ListBox",
        "key Return",  // a part of a name: the entry is taken
        "gone focus: ListBox",
        "see caret after: select * from Customers",
        "save typed.txt",
        "shot typed.xwd",
    }), kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string typed = DesktopFileText(folder / "typed.txt");
    for (const char* line : {"text: select *", "text: from Customers", "text: where City = 'London'",
                             "text: select * from customers c where c.City", "text: and 1 = 1",
                             "text: select * from Customers"})
        EXPECT_TRUE(DesktopHasLine(typed, line)) << line << "\n" << typed;
}

// Find without Match case finds a name in other capitals, accented letters
// too: "łódź" typed in the Find dialog selects "Łódź" in the Batch editor.
TEST_F(DesktopEditorTest, FindWithoutMatchCaseFindsAccentedCapitals)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 640 300",  // into the Batch editor
        "clip select 'lodz', '\xC5\x81\xC3\xB3" "d\xC5\xBA' as city",
        "key ctrl+v",
        "see text: select 'lodz', '\xC5\x81\xC3\xB3" "d\xC5\xBA' as city",
        "key ctrl+Home",
        "key ctrl+f",
        "see active: Find",
        "clip \xC5\x82\xC3\xB3" "d\xC5\xBA",  // the find text pasted: the US layout has no ł
        "key ctrl+v",
        "see   \xC5\x82\xC3\xB3" "d\xC5\xBA",
        "key Return",  // Find Next
        "key Escape",
        "gone window: Find",
        "see caret after: select 'lodz', '\xC5\x81\xC3\xB3" "d\xC5\xBA",
        "shot found.xwd",
    }), kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectPaintClean(run);
}

// Text another program copied pastes at once with Ctrl+V.
TEST_F(DesktopEditorTest, TextCopiedInAnotherProgramPastesAtOnce)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "clip select 42 as answer",
        "click 640 300",
        "key ctrl+v",
        "see text: select 42 as answer",
    }), kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
}

// Parse answers with the statement's own error; the Output pane shows its
// newest line as lines come and scrolls under the wheel.
TEST_F(DesktopEditorTest, ParseSaysTheSyntaxErrorAndTheOutputPaneFollowsItsNewestLine)
{
    std::string prints;
    for (int i = 1; i <= 12; ++i)
        prints += "print 'p" + std::to_string(i) + "' ";
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 640 300",
        "type selec 1 frm",
        "key ctrl+F5",
        "shot parse.xwd",
        "save parse.txt",
        "key ctrl+a Delete",
        "type " + prints,
        "key F5",
        "see output in view: p12",
        "shot output.xwd",
        "wheel 600 960 up",
        "gone output in view: p12",
    }), kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string parse = DesktopFileText(folder / "parse.txt");
    EXPECT_NE(std::string::npos, parse.find("output in view: Incorrect syntax")) << parse;
    EXPECT_EQ(std::string::npos, parse.find("Changed database context")) << parse;
}

// The logon dialog: Tab leaves the Nickname box for the server, and opening
// the Nickname's list keeps its text in view.
TEST_F(DesktopEditorTest, TabLeavesTheNicknameAndItsListKeepsTheText)
{
    const DesktopRun run = Run({
        "see   Connect",
        "key Tab",
        "type zz",
        "see   zz",
        "save tab.txt",
        "key shift+Tab",
        "key alt+Down",
        "shot dropped.xwd",
        "key Escape",
        "close",
        "end",
    });
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string texts = DesktopFileText(folder / "tab.txt");
    EXPECT_NE(std::string::npos, texts.find("  Nickname:\n  Embedded\n")) << "the nickname stays\n" << texts;
    EXPECT_NE(std::string::npos, texts.find("  SQL Server:\n  zz\n")) << "the keys went to the server\n" << texts;
    // The Nickname's field (inside its frame) still shows its text, selected
    // as the list opened (the highlight behind it).
    const DesktopShot shot = DesktopShot::Read(folder / "dropped.xwd");
    EXPECT_GT(shot.CountNear(kActiveCaption, 30, 585, 415, 740, 430), 20);
}

// How many rows of the Batch editor's first line, below its border, hold the
// typed text's ink (more than the two pixels of the caret). The border's last
// row is 119 under a menu bar of one 19-pixel row.
int InkRows(const DesktopShot& shot)
{
    int rows = 0;
    for (int y = 120; y < kFirstRow[3] + 25; ++y)
        rows += shot.CountNear(0x000000, 90, kFirstRow[0], y, kFirstRow[2], y + 1) > 3;
    return rows;
}

// Tools > Options opened by its keys, on Script Editor > Fonts and Colors.
const std::vector<std::string> kOpenFontsPage = {
    "key alt+t",
    "see window: ",  // the Tools menu is up
    "key o",
    "see active: Options",
    "click 363 360",         // the tree's Script Editor opened
    "drag 455 377 455 377",  // Fonts and Colors, held as a hand clicks
    "see   Font(bold type indicates fixed-width fonts):",
};

// Size 12 chosen in Options > Script Editor > Fonts and Colors: the next
// query window shows a 12-point face, smaller than the 16 points of the window
// already open, which keeps its own.
TEST_F(DesktopEditorTest, TheEditorSizeChosenInOptionsIsTheNextEditors)
{
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, {
        "click 640 300",
        "type WWWW",
        "see text: WWWW",
        "shot start.xwd",
    }), Steps(kOpenFontsPage, {
        "click 881 370",            // the size box's list
        "key Up Up Return",         // 16 to 14 to 12
        "shot options.xwd",
        "click 804 692",            // OK
        "gone window: Options",
        "shot open.xwd",
        "key ctrl+n",
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "type WWWW",
        "see text: WWWW",
        "shot new.xwd",
    })), {"key alt+F4", "see   &No", "key n", "see   &No", "key n",
         "see connections: Total # of connections: 0", "close", "end"}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const int start = InkRows(DesktopShot::Read(folder / "start.xwd"));
    const int open = InkRows(DesktopShot::Read(folder / "open.xwd"));
    const int opened = InkRows(DesktopShot::Read(folder / "new.xwd"));
    EXPECT_EQ(open, start) << "the window open at OK keeps its size";
    EXPECT_LT(opened, start) << "the next window takes the smaller size";
    EXPECT_GE(opened, 10) << "capitals of a 12-point face are about 11 pixels high";
}

// Text selected in the query window, then OK on Options > Fonts and Colors
// with nothing changed: the selection is still drawn in the selection's
// colours, so the user sees what Delete would remove.
TEST_F(DesktopEditorTest, OkOnTheFontsPageLeavesTheSelectionVisible)
{
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, {
        "click 640 300",
        "type select * from Orders",
        "see text: select * from Orders",
        "key ctrl+a",
    }), kOpenFontsPage), {
        "click 804 692",  // OK
        "gone window: Options",
        "shot selected.xwd",
        "key alt+F4", "see   &No", "key n",
        "see connections: Total # of connections: 0", "close", "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "selected.xwd");
    EXPECT_GT(shot.CountNear(0x052579, 40, kFirstRow[0], kFirstRow[1], kFirstRow[2], kFirstRow[3]), 300)
        << "the selected row keeps the selection's colour";
}

// Options > Script Editor > Fonts and Colors: a size chosen and then another
// face, or a face and then a size. The Size box goes on showing the size, the
// list shows the fixed-width faces in bold, and each next query window draws
// the face at the size chosen.
TEST_F(DesktopEditorTest, TheFaceAndSizeChosenInEitherOrderAreTheNextEditors)
{
    const std::vector<std::string> sizeFirst = {
        "click 881 370",     // the size box's list
        "key Up Up Return",  // 16 to 14 to 12
        "click 700 370",     // the font box's list, from Courier New
        "shot faces.xwd",
        "key Down Down Down Return",  // DejaVu Sans Mono
        "save size-first.txt",
        "click 804 692",  // OK
        "gone window: Options",
        "key ctrl+n",
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "type WWWW",
        "see text: WWWW",
        "shot size-first.xwd",
    };
    const std::vector<std::string> faceFirst = {
        "click 700 370",
        "key Down Down Return",       // Liberation Mono
        "click 881 370",
        "key Down Down Down Down Return",  // 12 to 20
        "save face-first.txt",
        "shot options.xwd",
        "click 804 692",
        "gone window: Options",
        "key ctrl+n",
        "see query window: (embedded) - Untitled_3 - (New Query)",
        "type WWWW",
        "see text: WWWW",
        "shot face-first.xwd",
    };
    const DesktopRun run = Run(Steps(Steps(Steps(Steps(Steps(kLogOn, kOpenFontsPage), sizeFirst), kOpenFontsPage), faceFirst),
                                     {"key alt+F4", "see   &No", "key n", "see   &No", "key n",
                                      "see connections: Total # of connections: 0", "close", "end"}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const auto& [file, face, size] : {std::tuple{"size-first.txt", "DejaVu Sans Mono", "12"},
                                          std::tuple{"face-first.txt", "Liberation Mono", "20"}}) {
        const std::string texts = DesktopFileText(folder / file);
        const std::string shown = std::string("  Font(bold type indicates fixed-width fonts):\n  ") + face + "\n";
        EXPECT_NE(std::string::npos, texts.find(shown)) << texts;
        EXPECT_NE(std::string::npos, texts.find(std::string("  Size:\n  ") + size + "\n"))
            << "the Size box shows the size in force\n" << texts;
    }
    // "DejaVu Sans" in the dropped list, regular, and the same letters that
    // begin "DejaVu Sans Mono" in the row below, in bold: more ink.
    const DesktopShot faces = DesktopShot::Read(folder / "faces.xwd");
    const int regular = faces.CountNear(0x000000, 100, 537, 417, 600, 433);
    const int bold = faces.CountNear(0x000000, 100, 537, 433, 600, 449);
    EXPECT_GT(bold, regular + regular / 5) << "the fixed-width face is bold";
    const int twelve = InkRows(DesktopShot::Read(folder / "size-first.xwd"));
    const int twenty = InkRows(DesktopShot::Read(folder / "face-first.xwd"));
    EXPECT_GE(twelve, 10) << "capitals of a 12-point face are about 11 pixels high";
    EXPECT_LE(twelve, 13);
    EXPECT_GE(twenty, 17) << "capitals of a 20-point face are about 18 pixels high";
}

}  // namespace
}  // namespace tw::desktoptest

namespace tw::desktoptest {
namespace {

// With the Tutorial switched off, the logon is the last box of the start:
// the keys then go straight into the new window's editor and the Edit
// toolbar's editor buttons are live, without a click into the editor first.
TEST_F(DesktopEditorTest, AfterTheLogonTheEditorTakesTheKeysAndItsButtonsAreLive)
{
    std::ofstream(folder / "registry.reg") << "Tarnwick Registry 1\n\n"
                                              "[HKEY_CURRENT_USER\\Software\\Corvane\\Tarnwick\\Configure]\n"
                                              "\"StartupDispHow\"=\"NSD\"\n";
    const DesktopRun run = Run(Steps({
        "see   Connect",
        "key Return",
        "see query window: (embedded) - Untitled_1 - (New Query)",
        "shot started.xwd",
        "type select 1",
        "see text: select 1",
    }, kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("Tutorial")) << "the Tutorial stayed away";
    const DesktopShot shot = DesktopShot::Read(folder / "started.xwd");
    ASSERT_EQ(1280, shot.width);
    // Toggle Bookmark, the Edit toolbar's first button, in the top row.
    EXPECT_GT(shot.CountColoured(228, 44, 246, 62), 20) << "Toggle Bookmark is enabled";
}

// A right click in the editor shows its Edit menu as every other menu of the
// chosen look shows (the library's popup, its images beside the items);
// Select All picked there selects the batch, which typing then replaces.
TEST_F(DesktopEditorTest, TheEditorsContextMenuFollowsTheLookAndRunsItsCommands)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 640 300",  // into the Batch editor
        "type select 1",
        "see text: select 1",
        "rclick 620 200",
        "shot menu.xwd",
        "hover 670 339",
        "click 671 339",  // Select All
        "type go",
        "see text: go",
    }), kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "menu.xwd");
    ASSERT_EQ(1280, shot.width);
    // The items' images, in the column at the menu's left: coloured pixels
    // a plain menu never has.
    EXPECT_GT(shot.CountColoured(622, 200, 642, 370), 100) << "the menu shows its items' images";
}

// The batch selected whole, a right click below its last line (past the
// selection's end) keeps the selection: Copy in the context menu copies it,
// and pasted at the end it follows itself.
TEST_F(DesktopEditorTest, ARightClickPastTheSelectionKeepsItForCopy)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 640 300",  // into the Batch editor
        "type select 1",
        "see text: select 1",
        "key ctrl+a",
        "rclick 620 200",
        "shot menu.xwd",
        "hover 662 287",
        "click 663 287",  // Copy
        "key ctrl+End",
        "key ctrl+v",
        "see text: select 1select 1",
    }), kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    // Cut's red scissors in the menu's picture column: the selection's
    // commands are enabled (a disabled item's picture is grey).
    EXPECT_GT(DesktopShot::Read(folder / "menu.xwd").CountColoured(622, 257, 642, 276), 10);
}

}  // namespace
}  // namespace tw::desktoptest

namespace tw::desktoptest {
namespace {

// A row typed past 2,048 characters stays one row: no line break is put into
// it, and Home and End go to its two ends. Its first 2,048 characters are
// pasted, the rest typed across that length.
TEST_F(DesktopEditorTest, ARowTypedPast2048CharactersStaysOneRow)
{
    const std::string pasted = "select '" + std::string(2040, 'x');
    const std::string typed = std::string(20, 'x') + "'";
    const DesktopRun run = Run(Steps(Steps(kLogOn, Steps({"click 600 300"}, PastedText(pasted))), {  // the editor
        "type " + typed,
        "see text: " + pasted + typed,
        "key Home",
        "shot home.xwd",
        "key End",
        "shot end.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (New Query)?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("home.xwd");
    ExpectOnScreen("end.xwd");
}

// A click on Output's newest line selects it; the next batch's lines then
// come into view as the batch writes them: the pane follows to the new end,
// whether the batch runs by F5 in the editor clicked again or by the
// toolbar's Execute with the keyboard still in Output.
TEST_F(DesktopEditorTest, OutputFollowsTheNextBatchAfterAClickOnItsNewestLine)
{
    const auto prints = [](const char* prefix) {
        std::string text;
        for (int i = 1; i <= 12; ++i)
            text += "print '" + std::string(prefix) + std::to_string(i) + "' ";
        return text;
    };
    const std::string kNewestOutputLine = "click 260 997";
    std::vector<std::string> steps = Steps(Steps(kLogOn, {"click 640 300"}), PastedText(prints("a")));
    steps = Steps(steps, {
        "key F5",
        "see output in view: a12",
        kNewestOutputLine,
        "see focus: ListBox",
        "shot clicked.xwd",
        "click 640 300",
        "key ctrl+a",
    });
    steps = Steps(Steps(steps, PastedText(prints("b"))), {
        "key F5",
        "see output in view: b12",
        "shot followed.xwd",
        "key ctrl+a",
    });
    steps = Steps(Steps(steps, PastedText(prints("c"))), {
        kNewestOutputLine,
        "see focus: ListBox",
        "click 275 79",  // Execute, on the toolbar
        "see output in view: c12",
        "shot followed-again.xwd",
        "save followed-again.txt",
    });
    const DesktopRun run = Run(Steps(steps, kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string texts = DesktopFileText(folder / "followed-again.txt");
    EXPECT_TRUE(DesktopHasLine(texts, "output above: c11")) << texts;
    for (const char* shot : {"clicked.xwd", "followed.xwd", "followed-again.xwd"})
        ExpectOnScreen(shot);
}

}  // namespace
}  // namespace tw::desktoptest
