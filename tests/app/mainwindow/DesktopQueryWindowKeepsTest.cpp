// What the user typed and what the server returned, kept as they are on the
// real program's desktop: Edit-Mode's Refresh asks before it drops changed
// rows, a view named with its database opens read-only at once, a result
// grid takes no typing, a very long message line is drawn in Output, a
// UTF-16 script without its mark opens as its text and is saved back byte
// for byte, and a script open in two windows is not saved over the other
// window's save without a question.
#include <fstream>

#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopQueryWindowKeepsTest : public DesktopHarnessTest {};

// The Output pane's list, at the bottom of the main window.
constexpr int kKeepsOutputLeft = 210, kKeepsOutputTop = 925, kKeepsOutputRight = 1270, kKeepsOutputBottom = 1000;
constexpr const char* kKeepsRefreshButton = "click 463 526";  // the last button of the Edit-Mode toolbar
const std::string kKeepsQuestion = "see   Save changes to the rows of the Edit-Mode tab?";
const std::string kKeepsQuestionGone = "gone   Save changes to the rows of the Edit-Mode tab?";

// The Customers table opened from the Edit-Mode tab, its grid holding the keys.
const std::vector<std::string> kKeepsCustomersInEditMode = {
    "hover 458 496",  // the Edit-Mode tab under the editor
    "click 458 496",
    "clip select CustomerID, CompanyName from Customers where CustomerID <= 2 order by CustomerID",
    "key ctrl+v",
    "key F5",
    "see focus: TwDataGrid",
};

// The Edit-Mode grid's focused row copied and pasted over the Edit-Mode
// editor's text, so the window texts show it.
std::vector<std::string> KeepsRowShown(const std::string& row)
{
    return {"key ctrl+c", "click 700 300", "key ctrl+a", "key ctrl+v", "see text: " + row,
            "key ctrl+a", "type --", "see text: --"};
}

constexpr const char* kKeepsCompanyOfFirstRow = "click 350 572";

// The window closed, the Edit-Mode editor's text not kept, then the program.
const std::vector<std::string> kKeepsEditorTextLetGo = {
        "key ctrl+F4",
        "see   The text of the Edit-Mode tab has not been saved. Save it to a file before closing? "
        "Yes saves it, No lets it go, Cancel keeps the window open.",
        "key n",
        "see connections: Total # of connections: 0",
        "close",
        "end",
};

// A value the query works out from a column shows, after Save, what the
// server gives for the saved value, with no Refresh; the grid keeps its row.
TEST_F(DesktopQueryWindowKeepsTest, EditModeSaveShowsTheWorkedOutCellsOfTheSavedRow)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "hover 458 496",  // the Edit-Mode tab under the editor
        "click 458 496",
        "clip select OrderID, Freight, Freight + 1 as More from Orders where OrderID <= 2 order by OrderID",
        "key ctrl+v",
        "key F5",
        "see focus: TwDataGrid",
        "key Down Right",  // the second order's freight
        "type 7",
        "key Return",
        "shot typed.xwd",
        "click 243 526",  // the Edit-Mode toolbar's Save
        "see output in view: The changes were saved to the database.",
        "shot saved.xwd",
    }), Steps(KeepsRowShown("2\t7.0000\t8.0000"), kKeepsEditorTextLetGo)));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("saved.xwd");
}

// Refresh with a changed cell asks first: Cancel keeps the change, No lets
// it go and the rows are read again; a cell still being typed is asked about too.
TEST_F(DesktopQueryWindowKeepsTest, EditModeRefreshAsksBeforeItDropsChangedRows)
{
    const DesktopRun run = Run(Steps(Steps(Steps(Steps(kLogOn, kKeepsCustomersInEditMode), {
        "key Right",  // the company's name
        "type Zed",
        "key Return",
        kKeepsRefreshButton,
        kKeepsQuestion,
        "shot question.xwd",
        "key Escape",
        kKeepsQuestionGone,
        "key ctrl+Home",
    }), Steps(KeepsRowShown("1\tZed"), {
        kKeepsCompanyOfFirstRow,
        kKeepsRefreshButton,
        kKeepsQuestion,
        "key n",
        kKeepsQuestionGone,
        "shot dropped.xwd",
    })), Steps(Steps(KeepsRowShown("1\tCompany 1"), {
        // Typed and not yet entered: the cell's text is a change too.
        kKeepsCompanyOfFirstRow,
        "type Yon",
        kKeepsRefreshButton,
        kKeepsQuestion,
        "key n",
        kKeepsQuestionGone,
    }),
        // The rows have nothing left to ask about; the row pasted over the
        // Edit-Mode editor's text is asked about, and let go.
        Steps(KeepsRowShown("1\tCompany 1"), kKeepsEditorTextLetGo))));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("question.xwd");
    ExpectOnScreen("dropped.xwd");
    ExpectPaintClean(run);
}

// From another database, a view named with its database opens read-only and
// Output says why as the rows open.
TEST_F(DesktopQueryWindowKeepsTest, AViewNamedWithItsDatabaseOpensReadOnly)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 640 300",
        "clip if db_id('Shop') is null create database Shop",
        "key ctrl+v",
        "key F5",
        "see query status: Query batch completed | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "key ctrl+a",
        "clip use Shop",
        "key ctrl+v",
        "key F5",
        "see database: Shop",
        "hover 458 496",  // the Edit-Mode tab
        "click 458 496",
        "clip select * from TarnSample..OrderTotals",
        "key ctrl+v",
        "key F5",
        "see focus: TwDataGrid",
        "see output in view: The rows cannot be changed: they come from a view of more than one table. They are "
        "shown read-only.",
        "type 999",
        "key Return",
        "shot read-only.xwd",
    }), kDisconnectUnsavedAndClose));  // the rows took no change: only the script is asked about
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("read-only.xwd");
    ExpectPaintClean(run);
}

// A result grid shows the server's values: typing on a cell changes none,
// and Ctrl+C copies the value as read.
TEST_F(DesktopQueryWindowKeepsTest, AResultGridTakesNoTyping)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type select CustomerID, City from Customers where CustomerID <= 3 order by CustomerID",
        "key F5",
        "see grid: 3 | Lyon",
        "click 295 551",  // London, the first row
        "see focus: TwDataGrid",
        "type zzz",
        "key Return",
        "key Up",
        "save typed.txt",
        "shot typed.xwd",
        "key ctrl+c",
        "click 640 300",
        "key ctrl+a",
        "key ctrl+v",
        "see text: 1\tLondon",
        "close",
        "see   &No",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("typed.xwd");
    const std::string typed = DesktopFileText(folder / "typed.txt");
    EXPECT_TRUE(DesktopHasLine(typed, "grid: 1 | London")) << typed;
    EXPECT_EQ(typed.find("zzz"), std::string::npos) << typed;
    ExpectPaintClean(run);
}

// A message of 6,000 characters is drawn in Output like a short one.
TEST_F(DesktopQueryWindowKeepsTest, AVeryLongMessageIsDrawnInOutput)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "type print replicate('W', 6000)",
        "key F5",
        "see query status: Query batch completed | Results Grid #0 of 0; 0 row(s); 0 col(s)",
        "save printed.txt",
        "shot printed.xwd",
        "close",
        "see   &No",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("printed.xwd");
    const std::string printed = DesktopFileText(folder / "printed.txt");
    EXPECT_NE(printed.find(std::string(6000, 'W')), std::string::npos) << "the line is in the list";
    const DesktopShot shot = DesktopShot::Read(folder / "printed.xwd");
    ASSERT_EQ(1280, shot.width);
    // The Output pane's rows: the line's letters in black across its width.
    EXPECT_GT(shot.CountNear(0x000000, 90, kKeepsOutputLeft, kKeepsOutputTop, kKeepsOutputRight, kKeepsOutputBottom), 1500);
    ExpectPaintClean(run);
}

// A UTF-16 script saved without its mark (and with a lone CR) opens as its
// text, runs, and a save after an edit taken back writes the same bytes.
TEST_F(DesktopQueryWindowKeepsTest, AUtf16ScriptWithoutItsMarkOpensRunsAndIsSavedAsItCame)
{
    const fs::path script = folder / "nomark.sql";
    std::string bytes;
    for (const char c : std::string("select 'M") + '\xFC' + "ller' as name,\r1 as n\r\n") {
        bytes += c;
        bytes += '\0';
    }
    std::ofstream(script, std::ios::binary) << bytes;
    const DesktopRun run = Run(Steps(Steps(kLogOn, OpenScript(script)), {
        "see text: select 'M\xC3\xBCller' as name,",
        "see text: 1 as n",
        "key F5",
        "see grid: M\xC3\xBCller | 1",
        "shot opened.xwd",
        "key ctrl+End",
        "type x",
        "key BackSpace",
        "key ctrl+s",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("opened.xwd");
    EXPECT_EQ(DesktopFileText(script), bytes) << "the file as it was";
    ExpectPaintClean(run);
}

// A script with a NUL character opened and run with F5: nothing runs, and
// Output says where the NUL is.
TEST_F(DesktopQueryWindowKeepsTest, AScriptHoldingANulRunsNothingAndOutputSaysWhere)
{
    const fs::path script = folder / "nul.sql";
    using namespace std::string_literals;
    std::ofstream(script, std::ios::binary) << "select 1 as first\r\nselect 'a\0b' as x\r\nselect 3 as third\r\n"s;
    const DesktopRun run = Run(Steps(Steps(kLogOn, OpenScript(script)), {
        "key F5",
        "see output in view: Line 2, column 10 holds a NUL character (code 0), which no batch can carry to the "
        "server: nothing was run. Remove it and try again.",
        "see text: select 'a\\0b' as x",  // the editor holds the line whole
        "shot told.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(run.texts.find("grid: "), std::string::npos) << "a statement ran";
    ExpectOnScreen("told.xwd");
}

// A NUL is drawn as a box holding its code with the rest of its line after
// it, in an opened script and in text pasted from another program: the paste
// keeps what follows the NUL, and F5 then says where the first NUL is.
TEST_F(DesktopQueryWindowKeepsTest, ANulOpenedOrPastedIsDrawnWithTheRestOfItsLine)
{
    const fs::path script = folder / "nul-drawn.sql";
    using namespace std::string_literals;
    std::ofstream(script, std::ios::binary) << "select 'a\0b' as opened\r\n"s;
    const fs::path pasted = folder / "pasted.txt";
    std::ofstream(pasted, std::ios::binary) << "select 'c\0d' as pasted\r\nselect 2 as after"s;
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, OpenScript(script)), {
        "see text: select 'a\\0b' as opened",
        "key ctrl+End",
        "clipfile " + pasted.string(),
        "key ctrl+v",
        "see text: select 'c\\0d' as pasted",
        "see text: select 2 as after",
        "key F5",
        "see output in view: Line 1, column 10 holds a NUL character (code 0), which no batch can carry to the "
        "server: nothing was run. Remove it and try again.",
        "shot drawn.xwd",
    }), kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("drawn.xwd");
}

// A script holding a NUL copied whole: another program pasting gets every
// character but the NUL, the rest of its line and the lines after it too,
// and the editor's own paste still holds the NUL.
TEST_F(DesktopQueryWindowKeepsTest, ANulCopiedOutLeavesTheRestOfTheTextWhole)
{
    const fs::path script = folder / "nul-copied.sql";
    using namespace std::string_literals;
    std::ofstream(script, std::ios::binary) << "select 'a\0b' as x -- after it\r\nselect 2 as y\r\n"s;
    const fs::path pasted = folder / "pasted.txt";
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, OpenScript(script)), {
        "click 640 300",
        "key ctrl+a",
        "key ctrl+c",
        "shot copied.xwd",
        "paste " + pasted.string(),
        "key ctrl+End",
        "type --",  // the pasted first line then differs from the one already there
        "key ctrl+v",
        "see text: --select 'a\\0b' as x -- after it",
        "save own.txt",
        "shot pasted.xwd",
    }), kDisconnectUnsavedAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ("select 'ab' as x -- after it\r\nselect 2 as y\r\n", DesktopFileText(pasted));
    const std::string own = DesktopFileText(folder / "own.txt");
    size_t lines = 0;
    for (size_t at = own.find("select 'a\\0b' as x -- after it\n"); at != std::string::npos;
         at = own.find("select 'a\\0b' as x -- after it\n", at + 1))
        ++lines;
    EXPECT_EQ(2u, lines) << own;
    for (const char* name : {"copied.xwd", "pasted.xwd"})
        ExpectOnScreen(name);
    ExpectPaintClean(run);
}

// One script opened in two windows, each changed: the second window's save
// stands; the first window's Save, and its save when the program is closed,
// ask before they write over it, and No leaves the file as the other saved it.
TEST_F(DesktopQueryWindowKeepsTest, AScriptSavedInAnotherWindowIsNotSavedOverWithoutAsking)
{
    const fs::path script = folder / "shared.sql";
    std::ofstream(script, std::ios::binary) << "select 1";
    const std::string question =
        "  " + script.string() +
        " was changed on disk after this window read or saved it: another window or program saved it since.  "
        "Save over it, losing what was saved there?";
    // A script open in a window already is not opened twice: the second
    // window comes to hold it by saving over it.
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, OpenScript(script)), {
        "key ctrl+n",
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "click 640 300",
        "type select 1",
    }), Steps(Steps(SaveOverScript(script), {"see query window: (embedded) - shared.sql:2"}), {
        "click 640 300",
        "key ctrl+End",
        "type  -- two",
        "see text: select 1 -- two",
        "key ctrl+s",
        "key ctrl+F6",
        "see text: select 1",
        "key ctrl+End",
        "type  -- one",
        "see text: select 1 -- one",
        "key ctrl+s",
        "see " + question,
        "shot asked.xwd",
        "key n",
        "gone " + question,
        "shot refused.xwd",
        "close",
        "see   Save changes to (embedded) - shared.sql?",
        "key y",
        "see " + question,
        "key n",
        "gone " + question,
        "see text: select 1 -- one",
        "close",
        "see   Save changes to (embedded) - shared.sql?",
        "key n",
        "end",
    })));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(DesktopFileText(script), "select 1 -- two") << "the other window's save was written over";
    ExpectOnScreen("asked.xwd");
    ExpectPaintClean(run);
}

// A script opened through a symbolic link is saved into the file the link
// leads to and the link stays a link; a window on the file by its own name
// sees that save, and the link's window is asked before it writes over the
// other's save.
TEST_F(DesktopQueryWindowKeepsTest, AScriptOpenedThroughALinkIsSavedIntoItsFileAndTheLinkStays)
{
    const fs::path real = folder / "rapport_\xC3\xA9.sql";
    const fs::path link = folder / "link.sql";
    std::ofstream(real, std::ios::binary) << "select 1";
    fs::create_symlink(real.filename(), link);
    const std::string question =
        "  " + real.string() +
        " was changed on disk after this window read or saved it: another window or program saved it since.  "
        "Save over it, losing what was saved there?";
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, OpenScript(link)), {
        "click 640 300",
        "key ctrl+End",
        "type  -- one",
        "key ctrl+s",
        "key ctrl+n",
        "see query window: (embedded) - Untitled_2 - (New Query)",
    }), {
        // The file open already is not opened twice: the second window comes
        // to hold it by saving over it by its own name. Pasted: the typing of
        // the desktop driver has no key for the accented letter.
        "click 640 300",
        "type select 1 -- one",
        "key Escape",
        "key ctrl+s",
        "see active: Save As",
        "key ctrl+a",
        "clip " + real.string(),
        "key ctrl+v",
        "key Return",
        "see   " + real.filename().string() + " already exists. Do you want to replace it?",
        "key y",
        "gone active: Save As",
        // The second window on the one file, as two windows on one name are numbered.
        "see query window: (embedded) - " + real.filename().string() + ":2",
        "see text: select 1 -- one",
        "click 640 300",
        "key ctrl+End",
        "type  -- two",
        "key ctrl+s",
        "shot real-saved.xwd",
        "key ctrl+F6",
        "see text: select 1 -- one",
        "key ctrl+End",
        "type  -- three",
        "key ctrl+s",
        "see " + question,
        "shot asked.xwd",
        "key n",
        "gone " + question,
        "close",
        "see   Save changes to (embedded) - link.sql?",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_TRUE(fs::is_symlink(link)) << "the save replaced the link with a file";
    EXPECT_EQ(DesktopFileText(real), "select 1 -- one -- two");
    ExpectOnScreen("real-saved.xwd");
    ExpectOnScreen("asked.xwd");
    ExpectPaintClean(run);
}

// The Edit-Mode toolbar's New Row and Save, its first two buttons.
constexpr const char* kKeepsNewRowButton = "click 213 526";
constexpr const char* kKeepsSaveButton = "click 243 526";

// Four rows typed into an empty table, the third too long for its column:
// Save names that row with the server's reason, the two rows the table holds
// lose their marks and the two it does not keep them; mended, the next Save
// sends those two only, and the table holds the four once each.
TEST_F(DesktopQueryWindowKeepsTest, ASaveRefusedAtOneRowNamesItAndMarksTheRowsNotSaved)
{
    std::vector<std::string> steps = {
        "click 640 300",
        "clip create table Keyed (id int primary key, name nvarchar(60))",
        "key ctrl+v",
        "key F5",
        "see output in view: The command(s) completed successfully.",
        "hover 458 496",  // the Edit-Mode tab
        "click 458 496",
        "clip select id, name from Keyed order by id",
        "key ctrl+v",
        "key F5",
        "see focus: TwDataGrid",
    };
    const std::pair<const char*, std::string> rows[] = {{"1", "a"}, {"2", "b"}, {"3", std::string(61, 'x')}, {"4", "d"}};
    for (const auto& [id, name] : rows)
        steps = Steps(steps, {kKeepsNewRowButton, std::string("type ") + id, "key Tab", "type " + name, "key Return"});
    const std::string refused = "  Row 3 was not saved: String or binary data would be truncated.  Rows 1 and 2 were "
                                "saved. Row 4 was not sent yet. The rows not saved yet are marked in the grid; Save "
                                "sends them.";
    steps = Steps(steps, {
        "shot typed.xwd",
        kKeepsSaveButton,
        "see " + refused,
        "shot refused.xwd",
        "key Return",
        "gone " + refused,
        "shot marked.xwd",
        "click 355 605",  // the refused row's name
        "type c",
        "key Return",
        "click 243 526",  // the Edit-Mode toolbar's Save
        "see output in view: The changes were saved to the database.",
        "shot saved.xwd",
        // The table as the Batch tab reads it: each row once.
        "click 277 496",
        "click 640 300",
        "key ctrl+a",
        "clip select id, name from Keyed order by id",
        "key ctrl+v",
        "key F5",
        "see grid: 1 | a",
        "see grid: 2 | b",
        "see grid: 3 | c",
        "see grid: 4 | d",
        "see query status: Query batch completed | Results Grid #1 of 1; 4 row(s); 2 col(s)",
    });
    const DesktopRun run = Run(Steps(Steps(kLogOn, steps), {"close", "see   &No", "key n", "end"}));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("refused.xwd");
    ExpectOnScreen("marked.xwd");
    ExpectOnScreen("saved.xwd");
    ExpectPaintClean(run);
}

}  // namespace
}  // namespace tw::desktoptest
