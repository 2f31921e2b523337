// Source control on the X desktop: a git working folder set in the stored
// settings, its commands chosen from Tools/Source Control with the mouse.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

// The Differences window of Sample/dbo.a.sql, from the Differences dialog
// that Tools/Source Control opened, through Difference Options.
const std::string kDifferencesOfA =
    "window: Differences: Sample/dbo.a.sql as it is here (left), the version last checked in (right)";
const std::vector<std::string> kCompareA = {
    "see active: Differences",
    "click 570 445",  // dbo.a.sql
    "key Return",
    "see active: Difference Options",
    "key Return",
    "see " + kDifferencesOfA,
};

class DesktopSourceControlTest : public DesktopHarnessTest {
protected:
    // A repository with Sample/dbo.a.sql and Sample/dbo.b.sql committed,
    // chosen as the working folder in the settings the program starts with;
    // the working folder may lie below the repository's top.
    fs::path MakeWorkingFolder(const char* below = "")
    {
        const fs::path top = folder / "work";
        const fs::path work = *below != 0 ? top / below : top;
        fs::create_directories(work / "Sample");
        std::ofstream(work / "Sample" / "dbo.a.sql", std::ios::binary) << "select 1\r\n";
        std::ofstream(work / "Sample" / "dbo.b.sql", std::ios::binary) << "select 2\r\n";
        const std::string git = "git -C " + Quoted(top.string()) + " ";
        for (const char* args : {"init -q", "config user.name Tester", "config user.email tester@example.org",
                                 "add .", "commit -q -m first"})
            EXPECT_EQ(std::system((git + args).c_str()), 0) << args;
        std::ofstream(folder / "registry.reg")
            << "Tarnwick Registry 1\n\n[HKEY_CURRENT_USER]\n\n[HKEY_CURRENT_USER\\Software]\n\n"
               "[HKEY_CURRENT_USER\\Software\\Corvane]\n\n[HKEY_CURRENT_USER\\Software\\Corvane\\Tarnwick]\n\n"
               "[HKEY_CURRENT_USER\\Software\\Corvane\\Tarnwick\\SourceControl]\n\"Folder\"=\""
            << work.string() << "\"\n";
        return work;
    }

    // A remote the working folder tracks, holding a newer version of
    // dbo.b.sql than the folder has, and of dbo.a.sql too when asked; the
    // working folder lies where it lies below the repository's top.
    void MakeNewerRemote(const fs::path& work, bool bothFiles, const char* below = "")
    {
        const fs::path remote = folder / "remote.git";
        const fs::path other = folder / "other";
        const std::string git = "git -C " + Quoted(work.string()) + " ";
        const std::string otherGit = "git -C " + Quoted(other.string()) + " ";
        for (const std::string& command :
             {"git init -q --bare " + Quoted(remote.string()), git + "remote add origin " + Quoted(remote.string()),
              git + "push -q -u origin HEAD", "git clone -q " + Quoted(remote.string()) + " " + Quoted(other.string()),
              otherGit + "config user.name Other", otherGit + "config user.email other@example.org"})
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const fs::path otherWork = *below != 0 ? other / below : other;
        if (bothFiles)
            std::ofstream(otherWork / "Sample" / "dbo.a.sql", std::ios::binary) << "select 10\r\n";
        std::ofstream(otherWork / "Sample" / "dbo.b.sql", std::ios::binary) << "select 20\r\n";
        for (const char* args : {"commit -q -a -m newer", "push -q"})
            ASSERT_EQ(std::system((otherGit + args).c_str()), 0) << args;
    }

    std::string Git(const fs::path& work, const std::string& args)
    {
        const std::string out = (folder / "git.txt").string();
        std::system(("git -C " + Quoted(work.string()) + " " + args + " >" + Quoted(out) + " 2>&1").c_str());
        return DesktopFileText(out);
    }
};

// Tools/Source Control's item at the position (1 the first) chosen with the
// mouse; the menus open at these places on the 1280 x 1024 screen.
std::vector<std::string> SourceControlItem(int nPosition)
{
    // Each click is rested on first a pixel beside it: a move to where the
    // pointer already is would keep the driver waiting for it to happen.
    // Each menu is let settle before the pointer goes into it: one still
    // unfolding on a loaded machine does not take clicks yet.
    const std::string y = std::to_string(137 + 22 * (nPosition - 1));
    return {
        "hover 304 27", "click 305 27",    // Tools
        "shot tools.xwd",
        "hover 349 136", "click 350 136",  // Source Control
        "shot menu.xwd",
        "hover 529 " + y, "click 530 " + y,
    };
}

// Check Out opens the chosen file; Save writes it where it lies.
TEST_F(DesktopSourceControlTest, CheckOutOpensTheFileAndSaveWritesItWhereItLies)
{
    const fs::path work = MakeWorkingFolder();
    const DesktopRun run = Run(Steps(Steps(kLogOn, SourceControlItem(2)), {
        "see active: Check Out file(s)",
        "click 521 438",  // dbo.b.sql's box
        "shot checkout.xwd",
        "key Return",
        "see document in front: Repository File - dbo.b.sql",
        "key ctrl+End",
        "type -- edited",
        "see text: -- edited",
        "key ctrl+s",
        "shot saved.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(DesktopFileText(work / "Sample" / "dbo.b.sql"), "select 2\r\n-- edited");
}

// Ctrl+F4 closes the repository window as it closes any document window,
// asking first about the edit not saved: No leaves the file as it was.
TEST_F(DesktopSourceControlTest, CtrlF4AsksAboutAnEditNotSavedAndNoKeepsTheFile)
{
    const fs::path work = MakeWorkingFolder();
    const DesktopRun run = Run(Steps(Steps(kLogOn, SourceControlItem(2)), {
        "see active: Check Out file(s)",
        "click 521 438",  // dbo.b.sql's box
        "key Return",
        "see document in front: Repository File - dbo.b.sql",
        "key ctrl+End",
        "type -- edited",
        "see text: -- edited",
        "key ctrl+F4",
        "see   Save changes to dbo.b.sql?",
        "shot ask.xwd",
        "key n",
        "gone document in front: Repository File - dbo.b.sql",
        "shot closed.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("ask.xwd");
    EXPECT_EQ(DesktopFileText(work / "Sample" / "dbo.b.sql"), "select 2\r\n");
}

// Check In offers the changed file ticked and commits it with the comment
// typed, and nothing is left staged: with the working folder at the
// repository's top, and below it.
TEST_F(DesktopSourceControlTest, CheckInCommitsTheChangedFileWithTheComment)
{
    for (const char* below : {"", "sql scripts"}) {
        SCOPED_TRACE(std::string("working folder below the top: \"") + below + "\"");
        // Each run starts as the first: a fresh home and repository.
        fs::remove_all(folder);
        fs::create_directories(folder / "home");
        const fs::path work = MakeWorkingFolder(below);
        std::ofstream(work / "Sample" / "dbo.b.sql", std::ios::binary) << "select 2\r\n-- edited";
        const DesktopRun run = Run(Steps(Steps(kLogOn, SourceControlItem(3)), {
            "see active: Check In file(s)",
            "key Tab Tab",
            "type edited b",
            "shot checkin.xwd",
            "key Tab Return",
            "see   1 file(s) checked in.",
            "shot checkedin.xwd",
            "key Return",
            "gone   1 file(s) checked in.",
            "close",
            "end",
        }));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        ExpectOnScreen("checkin.xwd");
        EXPECT_EQ(Git(work, "log --format=%s"), "edited b\nfirst\n");
        EXPECT_EQ(Git(work, "status --porcelain"), "");
    }
}

// Get Latest Version with one file ticked: the remote's newer version of it
// comes in when the remote changed only that file; when the remote's commit
// changed others too, the user is told to get them all and nothing changes,
// since a file taken alone would later show as the user's own edit.
TEST_F(DesktopSourceControlTest, GetLatestGetsTheTickedFileOnlyWithTheRestOfItsCommit)
{
    const std::string kRefused = "  The remote repository changed other files together with the chosen ones: tick \"$/\" "
                                 "to get the latest version of every file.";
    struct Case {
        bool remoteChangedBoth;
        const char* expectedA;
        const char* expectedB;
    };
    for (const Case& c : {Case{false, "select 1\r\n", "select 20\r\n"}, Case{true, "select 1\r\n", "select 2\r\n"}}) {
        SCOPED_TRACE(c.remoteChangedBoth ? "the remote changed both files" : "the remote changed the ticked file");
        fs::remove_all(folder);
        fs::create_directories(folder / "home");
        const fs::path work = MakeWorkingFolder();
        MakeNewerRemote(work, c.remoteChangedBoth);
        std::vector<std::string> steps = Steps(kLogOn, SourceControlItem(4));
        steps = Steps(steps, {
            "see active: Get Latest Version",
            "click 521 462",  // dbo.b.sql's box
            "shot getlatest.xwd",
            "key Return",
            "gone active: Get Latest Version",
        });
        if (c.remoteChangedBoth)
            steps = Steps(steps, {"see " + kRefused, "shot refused.xwd", "key Return", "gone " + kRefused});
        const DesktopRun run = Run(Steps(steps, {"shot got.xwd", "close", "end"}));
        ASSERT_EQ("0\n", run.exit) << Report(run);
        EXPECT_EQ(DesktopFileText(work / "Sample" / "dbo.a.sql"), c.expectedA);
        EXPECT_EQ(DesktopFileText(work / "Sample" / "dbo.b.sql"), c.expectedB);
        EXPECT_EQ(Git(work, "status --porcelain"), "");
    }
}

// Get Latest Version on a new branch that follows no branch of the remote:
// the message names the branch and the remote as the repository has them,
// and nothing changes.
TEST_F(DesktopSourceControlTest, GetLatestOnABranchWithoutUpstreamNamesTheBranchAndTheRemote)
{
    const fs::path work = MakeWorkingFolder();
    MakeNewerRemote(work, false);
    Git(work, "checkout -q -b feature");
    const std::string told =
        "  There is nothing to get: the branch \"feature\" follows no branch of the remote \"origin\".";
    const DesktopRun run = Run(Steps(Steps(kLogOn, SourceControlItem(4)), {
        "see active: Get Latest Version",
        "click 521 445",  // dbo.a.sql's box
        "key Return",
        "see " + told,
        "shot told.xwd",
        "key Return",
        "gone " + told,
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("told.xwd");
    EXPECT_EQ(DesktopFileText(work / "Sample" / "dbo.b.sql"), "select 2\r\n");
    EXPECT_EQ(Git(work, "status --porcelain"), "");
}

// A file changed here and on the remote, the working folder two levels
// below the repository's top. Cancel at the question goes back to the file
// list with nothing changed; No gets nothing, moves nothing and says so; the
// Check In that follows commits the user's change over the version it was
// made on, so the colleague's change is not undone.
TEST_F(DesktopSourceControlTest, GetLatestAnsweredNoMovesNothingAndCheckInKeepsTheRemotesChange)
{
    const fs::path work = MakeWorkingFolder("sql scripts/db");
    MakeNewerRemote(work, true, "sql scripts/db");
    std::ofstream(work / "Sample" / "dbo.a.sql", std::ios::binary) << "select 1 -- mine\r\n";
    const std::string question = "  \"Sample/dbo.a.sql\" has been changed here. Replace it with the latest version?";
    std::vector<std::string> steps = Steps(kLogOn, SourceControlItem(4));
    steps = Steps(steps, {
        "see active: Get Latest Version",
        "click 521 445",  // dbo.a.sql's box
        "click 521 462",  // dbo.b.sql's box
        "key Return",
        "see " + question,
        "shot asked.xwd",
        "key Escape",
        "gone " + question,
        "see active: Get Latest Version",
        "shot cancelled.xwd",
        "key Return",
        "see " + question,
        "key n",
        "gone " + question,
        "see active: Tarnwick",
        "shot told.xwd",
        "save told.txt",
        "key Return",
        "gone active: Tarnwick",
        "gone active: Get Latest Version",
    });
    steps = Steps(Steps(steps, SourceControlItem(3)), {
        "see active: Check In file(s)",
        "key Tab Tab",
        "type mine",
        "key Tab Return",
        "see   1 file(s) checked in.",
        "key Return",
        "gone   1 file(s) checked in.",
        "close",
        "end",
    });
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* shot : {"asked.xwd", "cancelled.xwd", "told.xwd"})
        ExpectOnScreen(shot);
    const std::string told = DesktopFileText(folder / "told.txt");
    EXPECT_NE(told.find("  The latest version was not got: \"Sample/dbo.a.sql\" has been changed both here and in "
                        "the remote repository"),
              std::string::npos)
        << told;
    EXPECT_EQ(DesktopFileText(work / "Sample" / "dbo.b.sql"), "select 2\r\n");
    // The remote's commit is not below the user's: joining them keeps both.
    EXPECT_EQ(Git(work, "log --format=%s"), "mine\nfirst\n");
    EXPECT_EQ(Git(work, "status --porcelain"), "");
}

// Difference Options names the side compared against as the user knows it:
// the file, checked in, and its revision, not the copy the program keeps of it.
TEST_F(DesktopSourceControlTest, TheDifferenceOptionsNameTheCheckedInVersionByItsFileAndRevision)
{
    const fs::path work = MakeWorkingFolder();
    std::ofstream(work / "Sample" / "dbo.a.sql", std::ios::binary) << "select 1 -- changed\r\n";
    std::string revision;
    if (FILE* git = popen(("git -C " + Quoted(work.string()) + " rev-parse --short HEAD").c_str(), "r")) {
        char line[64] = {};
        if (fgets(line, sizeof line, git) != nullptr)
            revision = line;
        pclose(git);
    }
    revision.erase(revision.find_last_not_of("\r\n") + 1);
    ASSERT_FALSE(revision.empty());
    const DesktopRun run = Run(Steps(Steps(kLogOn, SourceControlItem(6)), {
        "see active: Differences",
        "click 570 445",  // dbo.a.sql
        "key Return",
        "see active: Difference Options",
        "see   Sample/dbo.a.sql, the version last checked in (" + revision + ")",
        "shot options.xwd",
        "key Return",
        "see " + kDifferencesOfA,
        "key Escape",
        "gone " + kDifferencesOfA,
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("options.xwd");
    EXPECT_EQ(std::string::npos, run.texts.find(".committed")) << Report(run);
}

// The Differences window closes with Esc and, opened again from the
// sub-menu, with one click on its close box.
TEST_F(DesktopSourceControlTest, TheDifferencesWindowClosesWithEscOrOneClickOnItsCloseBox)
{
    const fs::path work = MakeWorkingFolder();
    std::ofstream(work / "Sample" / "dbo.a.sql", std::ios::binary) << "select 1 -- changed\r\n";
    const DesktopRun run = Run(Steps(Steps(Steps(Steps(kLogOn, SourceControlItem(6)), kCompareA), {
        "shot diff.xwd",
        "key Escape",
        "gone " + kDifferencesOfA,
        "hover 304 27", "click 305 27",  // Tools
        "shot tools-again.xwd",
        "hover 349 136", "click 350 136",  // Source Control
        "shot source-control-again.xwd",
        "hover 529 247", "click 530 247",  // Differences again: every item shows, in its place
    }), Steps(kCompareA, {
        "shot diff-again.xwd",
        "click 945 284",  // the close box, once
        "gone " + kDifferencesOfA,
        "shot closed.xwd",
        "close",
        "end",
    })));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("diff.xwd");
    ExpectOnScreen("closed.xwd");
}

// Side by side, a line of the working file longer than its half stops at
// the divider: the right pane shows only the checked-in line.
TEST_F(DesktopSourceControlTest, TheDifferencesWindowKeepsALongLineInItsOwnPane)
{
    const fs::path work = MakeWorkingFolder();
    std::ofstream(work / "Sample" / "dbo.a.sql", std::ios::binary) << "select 1 -- " << std::string(150, 'W') << "\r\n";
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, SourceControlItem(6)), kCompareA), {
        "shot long.xwd",
        "key Escape",
        "gone " + kDifferencesOfA,
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("long.xwd");
    // The changed row's right half past "select 1": no ink of the left line.
    const DesktopShot shot = DesktopShot::Read(folder / "long.xwd");
    ASSERT_GT(shot.width, 0);
    EXPECT_GT(shot.CountNear(0x000000, 80, 330, 296, 630, 312), 20) << "the left line is drawn";
    EXPECT_EQ(shot.CountNear(0x000000, 80, 720, 296, 940, 312), 0) << "the left line runs into the right pane";
}

// A 5,400-character line changed at its end: End brings the change into
// view on both sides, Home takes it back; the window then moved by its
// caption leaves nothing of itself behind.
TEST_F(DesktopSourceControlTest, TheDifferencesWindowScrollsSidewaysToAChangeAtTheEndOfALongLine)
{
    const fs::path work = MakeWorkingFolder();
    const std::string common(5400, 'W');
    // Checked in ending "there", changed here to end "here".
    std::ofstream(work / "Sample" / "dbo.a.sql", std::ios::binary) << "select 1 -- " << common << " there\r\n";
    ASSERT_EQ(std::system(("git -C " + Quoted(work.string()) + " commit -q -a -m long").c_str()), 0);
    std::ofstream(work / "Sample" / "dbo.a.sql", std::ios::binary) << "select 1 -- " << common << " here\r\n";
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, SourceControlItem(6)), kCompareA), {
        "shot start.xwd",
        "key End",
        "shot end.xwd",
        "key Home",
        "shot home.xwd",
        "drag 600 284 500 200",  // the caption
        "shot moved.xwd",
        "drag 500 200 900 200",  // over the edge between the document area and the pane beside it
        "drag 900 200 400 200",  // and away again
        "shot moved-back.xwd",
        "key Escape",
        "gone " + kDifferencesOfA,
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* shot : {"start.xwd", "end.xwd", "home.xwd", "moved.xwd", "moved-back.xwd"})
        ExpectOnScreen(shot);
}

// Enter on the wizard's first page, as it opens, goes on to the next page:
// Previous has nowhere to go there and is not the button Enter presses.
TEST_F(DesktopSourceControlTest, EnterOnTheWizardsFirstPageGoesToTheNextPage)
{
    const DesktopRun run = Run(Steps(Steps(kLogOn, SourceControlItem(1)), {
        "see active: Put Scripts Under Source Control",
        "see   Specify a Database Server",
        "shot first.xwd",
        "key Return",
        "see     item: TarnSample",
        "shot databases.xwd",
        "key Escape",
        "gone active: Put Scripts Under Source Control",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("first.xwd");
    ExpectOnScreen("databases.xwd");
}

// The wizard's Folder box takes a path typed key by key, "/" first: each
// folder's top level shows at once and nothing below it is read; a working
// folder's links to itself and to its parent are leaves; a deep chain opens
// one level per expansion.
// The program stays up throughout and ends when closed.
TEST_F(DesktopSourceControlTest, APathTypedIntoTheWizardsFolderFillsTheTreeOneLevelAtATime)
{
    const fs::path shapes = folder / "shapes";
    fs::path deep = shapes / "deep";
    for (int i = 0; i < 30; ++i)
        deep /= "d";
    fs::create_directories(deep);
    std::ofstream(deep / "leaf.sql") << "select 1\r\n";
    fs::create_directories(shapes / "Sample");
    std::ofstream(shapes / "Sample" / "dbo.a.sql") << "select 2\r\n";
    fs::create_directory_symlink(".", shapes / "loop");
    fs::create_directory_symlink("..", shapes / "up");
    const DesktopRun run = Run(Steps(Steps(kLogOn, SourceControlItem(1)), {
        "see active: Put Scripts Under Source Control",
        "hover 748 365", "click 749 365",  // the Project tab
        "see   Create Project:",
        "click 669 400",  // into Folder
        "key ctrl+a",
        "key BackSpace",
        "type /",
        "see     node: $/ > usr",
        "shot root.xwd",
        "key ctrl+a",
        "type " + shapes.string(),
        "see     node: $/ > loop",
        "see     node: $/ > up",
        "see     node: $/ > deep",
        "shot shapes.xwd",
        "click 500 499",  // the tree's "deep", first below the root
        "key Right",
        "see     node: $/ > deep > d",
        "shot deep.xwd",
        "save expanded.txt",
        "key Escape",  // from the tree
        "gone active: Put Scripts Under Source Control",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string expanded = DesktopFileText(folder / "expanded.txt");
    EXPECT_FALSE(DesktopHasLine(expanded, "    node: $/ > deep > d > d")) << "a level below the one opened was read";
    EXPECT_FALSE(DesktopHasLine(expanded, "    node: $/ > loop > loop")) << "a link was followed";
    EXPECT_FALSE(DesktopHasLine(expanded, "    node: $/ > usr")) << "the tree still shows the file system's root";
}

// Put Scripts' wizard: every database, every page passed, then Finish.
const std::vector<std::string> kPutScriptsWalk = {
    "see active: Put Scripts Under Source Control",
    "key alt+n",
    "see     item: TarnSample",
    "click 810 418",  // Select All
    "key alt+n",
    "key alt+n",
    "see   Specify Database Object Types:",
    "see     item: Rules",
    "shot objects.xwd",
    "key alt+f",
};

// Put Scripts twice into the working folder, a hand edit checked in
// between: the second run asks about the edited script, and No keeps it as
// it is and checked in. A table made first with a unique key is scripted
// with it.
TEST_F(DesktopSourceControlTest, PutScriptsAgainAsksBeforeReplacingAScriptEditedByHand)
{
    const fs::path work = MakeWorkingFolder();
    const std::vector<std::string> keyed = Steps(Steps({"click 640 300"},
        PastedText("create table Keyed (KeyedID int not null primary key, Code nvarchar(12) not null unique)")), {
        "key F5",
        "see query status: Query batch completed | Results Grid #0 of 0; 0 row(s); 0 col(s)",
    });
    const std::vector<std::string>& walk = kPutScriptsWalk;
    const DesktopRun first = Run(Steps({kLogOn, keyed, SourceControlItem(1), walk, {
        "see   8 scripts put under source control in \"" + work.string() + "\".",
        "shot done.xwd",
        "key Return",
        "gone active: Put Scripts Under Source Control",
    }, kCloseUnsaved}));
    ASSERT_EQ("0\n", first.exit) << Report(first);
    const std::string keyedScript = DesktopFileText(work / "TarnSample" / "dbo.Keyed.sql");
    EXPECT_NE(keyedScript.find("UNIQUE NONCLUSTERED ([Code])"), std::string::npos) << keyedScript;
    const fs::path orders = work / "TarnSample" / "dbo.Orders.sql";
    const std::string edited = DesktopFileText(orders) + "-- by hand\r\n";
    std::ofstream(orders, std::ios::binary) << edited;
    EXPECT_EQ(Git(work, "commit -q -m 'by hand' -- TarnSample/dbo.Orders.sql"), "");

    ForgetRun();
    const DesktopRun second = Run(Steps(Steps(Steps(kLogOnAgain, SourceControlItem(1)), walk), {
        "see   \"TarnSample/dbo.Orders.sql\" has been changed since Put Scripts last wrote it. Replace it with the "
        "new script?",
        "shot question.xwd",
        "key n",
        "see   The 7 scripts in \"" + work.string() + "\" are already under source control and unchanged. 1 "
        "script(s) changed since Put Scripts last wrote them kept as they are.",
        "shot kept.xwd",
        "key Return",
        "gone active: Put Scripts Under Source Control",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", second.exit) << Report(second);
    EXPECT_EQ(DesktopFileText(orders), edited);
    EXPECT_EQ(Git(work, "log -1 --format=%s"), "by hand\n");
}

// Put Scripts again after a table was dropped: its checked-in script is
// asked about before it goes, and No keeps it, checked in as it was.
TEST_F(DesktopSourceControlTest, PutScriptsAgainAsksBeforeRemovingTheScriptOfADroppedTable)
{
    const fs::path work = MakeWorkingFolder();
    const std::vector<std::string> made = Steps(Steps({"click 640 300"},
        PastedText("create table Dropped (DroppedID int not null primary key)")), {
        "key F5",
        "see query status: Query batch completed | Results Grid #0 of 0; 0 row(s); 0 col(s)",
    });
    const DesktopRun first = Run(Steps({kLogOn, made, SourceControlItem(1), kPutScriptsWalk, {
        "see   8 scripts put under source control in \"" + work.string() + "\".",
        "key Return",
        "gone active: Put Scripts Under Source Control",
    }, kCloseUnsaved}));
    ASSERT_EQ("0\n", first.exit) << Report(first);
    const fs::path dropped = work / "TarnSample" / "dbo.Dropped.sql";
    const std::string script = DesktopFileText(dropped);
    ASSERT_FALSE(script.empty());

    ForgetRun();
    const std::string question = "  \"TarnSample/dbo.Dropped.sql\" is under source control, and its object is no "
                                 "longer in the database. Remove it?";
    const std::vector<std::string> drop = Steps(Steps({"click 640 300"}, PastedText("drop table Dropped")), {
        "key F5",
        "see query status: Query batch completed | Results Grid #0 of 0; 0 row(s); 0 col(s)",
    });
    const DesktopRun second = Run(Steps({kLogOnAgain, drop, SourceControlItem(1), kPutScriptsWalk, {
        "see " + question,
        "shot question.xwd",
        "key n",
        "gone " + question,
        "see   0 scripts put under source control in \"" + work.string() + "\". 1 script(s) of objects no longer "
        "in the database kept.",
        "shot kept.xwd",
        "key Return",
        "gone active: Put Scripts Under Source Control",
    }, kCloseUnsaved}));
    ASSERT_EQ("0\n", second.exit) << Report(second);
    ExpectOnScreen("question.xwd");
    EXPECT_EQ(DesktopFileText(dropped), script);
    EXPECT_EQ(Git(work, "status --porcelain -- TarnSample/dbo.Dropped.sql"), "");
}

}  // namespace
}  // namespace tw::desktoptest
