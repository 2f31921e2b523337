// The Tools "Source Control" commands through the main window on temporary
// git repositories: Check Out opening the chosen files, Get Latest Version
// per "Replace writable" choice, History with its details and Get, and
// Differences of a working file.
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/controls/compare/CompareControl.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/CMenu.h"
#include "editctrl/KtvPEditCtrl.h"
#include "scripts/DiffOptionsDlg.h"
#include "scripts/RepositoryFile.h"
#include "scripts/SourceControlDlgs.h"
#include "scripts/SourceControlTree.h"
#include "tests/scripts/DialogSteps.h"
#include "tests/scripts/SourceControlTestSupport.h"
#include "tests/session/LogonTestSupport.h"

namespace scriptstest {
namespace {

namespace fs = std::filesystem;
using logontest::MessageBoxes;


std::string Caption(HWND hWnd)
{
    char text[256] = {};
    ::GetWindowText(hWnd, text, sizeof text);
    return text;
}

class SourceControlCommandsTest : public SourceControlCommandTest {
protected:
    // A working folder with "Sample/dbo.a.sql" and "Sample/dbo.b.sql" committed.
    fs::path MakeWorkingFolder(const char* name = "work")
    {
        const fs::path folder = root / name;
        MakeRepository(folder);
        PutFile(folder / "Sample" / "dbo.a.sql", "select 1\r\n");
        PutFile(folder / "Sample" / "dbo.b.sql", "select 2\r\n");
        Commit(folder, {"Sample/dbo.a.sql", "Sample/dbo.b.sql"}, "first");
        return folder;
    }

    std::vector<std::string> RepositoryWindowTitles()
    {
        std::vector<std::string> titles;
        for (HWND h = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
            if (dynamic_cast<CChildRepositoryFrame*>(CWnd::FromHandlePermanent(h)) != nullptr)
                titles.push_back(Caption(h));
        std::sort(titles.begin(), titles.end());
        return titles;
    }
};

// Tools holds a "Source Control" sub-menu with the six commands, each with
// its status-bar prompt and its tip named as the menu names it.
TEST_F(SourceControlCommandsTest, ToolsHasASourceControlSubMenu)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(131));
    CMenu* pSourceControl = nullptr;
    for (UINT i = 0; i < menu.GetMenuItemCount(); i++) {
        CString label;
        menu.GetMenuString(i, label, MF_BYPOSITION);
        if (label != "&Tools")
            continue;
        CMenu* pTools = menu.GetSubMenu(static_cast<int>(i));
        for (UINT j = 0; pTools != nullptr && j < pTools->GetMenuItemCount(); j++) {
            pTools->GetMenuString(j, label, MF_BYPOSITION);
            if (label == "Source Control")
                pSourceControl = pTools->GetSubMenu(static_cast<int>(j));
        }
    }
    ASSERT_NE(pSourceControl, nullptr);
    std::vector<std::string> items;
    for (UINT i = 0; i < pSourceControl->GetMenuItemCount(); i++) {
        CString label;
        pSourceControl->GetMenuString(i, label, MF_BYPOSITION);
        const UINT nID = pSourceControl->GetMenuItemID(static_cast<int>(i));
        items.push_back(std::to_string(nID) + " " + std::string(label));
        CString prompt;
        EXPECT_TRUE(prompt.LoadString(nID)) << nID << " has no prompt";
        const int nTip = prompt.Find('\n');
        EXPECT_GT(nTip, 0) << static_cast<LPCTSTR>(prompt);
        CString name = label;
        name.Replace("...", "");
        EXPECT_STREQ(prompt.Mid(nTip + 1), name);
    }
    EXPECT_EQ(items, (std::vector<std::string>{"40310 Put Scripts Under Source Control...", "40311 Check Out...",
                                               "40315 Check In...", "40312 Get Latest Version...", "40313 History...",
                                               "40314 Differences..."}));
}

TEST_F(SourceControlCommandsTest, CommandsWithoutAWorkingFolderSaySoAndOpenNothing)
{
    for (UINT nID : {kCheckOut, kCheckIn, kGetLatest, kHistory, kDifferences}) {
        MessageBoxes boxes;
        DialogSteps dialogs;
        Command(nID);
        ASSERT_EQ(boxes.texts.size(), 1u) << nID;
        EXPECT_NE(boxes.texts[0].find("No working folder"), std::string::npos) << boxes.texts[0];
        EXPECT_TRUE(dialogs.captions.empty()) << nID;
    }
    UseFolder(root / "gone");
    MessageBoxes boxes;
    DialogSteps dialogs;
    Command(kGetLatest);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("does not exist"), std::string::npos) << boxes.texts[0];
}

// The tree shows the projects and files, a changed file as checked out;
// Select All toggles with its caption; OK opens each checked file for editing.
TEST_F(SourceControlCommandsTest, CheckOutOpensTheCheckedFilesInRepositoryWindows)
{
    const fs::path folder = MakeWorkingFolder();
    PutFile(folder / "Sample" / "dbo.b.sql", "select 22\r\n");
    UseFolder(folder);

    std::vector<int> images;
    std::vector<std::string> captions;
    bool allChecked = false, noneChecked = false;
    MessageBoxes boxes;
    DialogSteps dialogs({[&](HWND hDlg) {
                             const HWND hTree = ::GetDlgItem(hDlg, CScCheckOutDlg::IDC_TREE);
                             images = {NodeImage(hTree, "Sample"), NodeImage(hTree, "Sample/dbo.a.sql"),
                                       NodeImage(hTree, "Sample/dbo.b.sql")};
                             // Nothing checked: OK is refused with a message.
                             Press(hDlg, IDOK);
                             Press(hDlg, CScCheckOutDlg::IDC_SELECT_ALL);
                             captions.push_back(DialogSteps::Text(hDlg, CScCheckOutDlg::IDC_SELECT_ALL));
                             allChecked = NodeChecked(hTree, "") && NodeChecked(hTree, "Sample/dbo.b.sql");
                             Press(hDlg, CScCheckOutDlg::IDC_SELECT_ALL);
                             captions.push_back(DialogSteps::Text(hDlg, CScCheckOutDlg::IDC_SELECT_ALL));
                             noneChecked = !NodeChecked(hTree, "") && !NodeChecked(hTree, "Sample/dbo.a.sql");
                             // Advance shows its options and changes nothing here.
                             Press(hDlg, CScCheckOutDlg::IDC_ADVANCE);
                             ToggleNode(hTree, "Sample/dbo.b.sql");
                             DialogSteps::SetText(hDlg, CScCheckOutDlg::IDC_COMMENT, "editing b");
                             Press(hDlg, IDOK);
                         },
                         [&](HWND hAdvanced) { Press(hAdvanced, IDOK); }});
    Command(kCheckOut);
    EXPECT_EQ(dialogs.captions, (std::vector<std::string>{"Check Out file(s)", "Advanced Check Out Options"}));
    EXPECT_EQ(images, (std::vector<int>{sourcecontrol::kProjectImage, sourcecontrol::kFileImage,
                                        sourcecontrol::kCheckedOutImage}));
    EXPECT_EQ(captions, (std::vector<std::string>{"Deselect All", "Select All"}));
    EXPECT_TRUE(allChecked);
    EXPECT_TRUE(noneChecked);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Choose the files to check out."});
    ASSERT_EQ(RepositoryWindowTitles(), std::vector<std::string>{"Repository File - dbo.b.sql"});
    auto* pView = dynamic_cast<CRepositoryEditView*>(frame->MDIGetActive()->GetActiveView());
    ASSERT_NE(pView, nullptr);
    CString text = pView->GetEditCtrl()->GetText();
    text.Replace("\r\n", "\n");
    EXPECT_STREQ(text, "select 22\n") << "the working copy, as changed here";
}

// Get with each "Replace writable" choice on a copy whose dbo.a.sql was
// changed here while dbo.b.sql changed upstream: only checked files are
// replaced or got, Ask asks about each; the root checked gets everything.
TEST_F(SourceControlCommandsTest, GetLatestVersionPerReplaceWritableChoice)
{
    const fs::path origin = MakeWorkingFolder("origin");
    struct Case {
        const char* name;
        int advanced;  // entry chosen in Advanced Get Options; -1: not opened (Ask)
        bool onlyB;    // only dbo.b.sql checked
        int answer;    // to the question, when asked
        std::string a;
        std::vector<std::string> boxes;
        bool onlyA = false;  // only dbo.a.sql checked
        std::string b = "select 2, 3\r\n";
    } cases[] = {
        {"replace", 1, false, 0, "select 1\r\n", {"2 file(s) brought to the latest version."}},
        {"replace-b-only", 1, true, 0, "mine\r\n", {"1 file(s) brought to the latest version."}},
        {"replace-a-only", 1, false, 0, "select 1\r\n", {"1 file(s) brought to the latest version."}, true,
         "select 2\r\n"},
        {"skip", 2, false, 0, "mine\r\n", {"1 file(s) brought to the latest version."}},
        {"merge", 3, false, 0, "mine\r\n", {"1 file(s) brought to the latest version."}},
        {"ask-yes", -1, false, IDYES, "select 1\r\n",
         {"\"Sample/dbo.a.sql\" has been changed here. Replace it with the latest version?",
          "2 file(s) brought to the latest version."}},
        {"ask-no", 0, false, IDNO, "mine\r\n",
         {"\"Sample/dbo.a.sql\" has been changed here. Replace it with the latest version?",
          "1 file(s) brought to the latest version."}},
    };
    for (const Case& c : cases)
        Git(root, {"clone", "-q", origin.string(), c.name});
    PutFile(origin / "Sample" / "dbo.b.sql", "select 2, 3\r\n");
    Commit(origin, {"Sample/dbo.b.sql"}, "second");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path copy = root / c.name;
        PutFile(copy / "Sample" / "dbo.a.sql", "mine\r\n");
        UseFolder(copy);
        int replaceFlag = 0;
        std::string advancedStart;
        std::deque<DialogSteps::Step> steps = {[&](HWND hDlg) {
            const HWND hTree = ::GetDlgItem(hDlg, CScGetLatestDlg::IDC_TREE);
            if (c.onlyB || c.onlyA)
                ToggleNode(hTree, c.onlyB ? "Sample/dbo.b.sql" : "Sample/dbo.a.sql");
            else
                Press(hDlg, CScGetLatestDlg::IDC_SELECT_ALL);
            if (c.advanced >= 0)
                Press(hDlg, CScGetLatestDlg::IDC_ADVANCE);
            replaceFlag = dynamic_cast<CScGetLatestDlg*>(CWnd::FromHandlePermanent(hDlg))->m_nReplaceFlag;
            Press(hDlg, IDOK);
        }};
        if (c.advanced >= 0)
            steps.push_back([&](HWND hAdvanced) {
                const HWND hCombo = ::GetDlgItem(hAdvanced, CScAdvancedGetDlg::IDC_REPLACE);
                advancedStart = std::to_string(::SendMessage(hCombo, CB_GETCURSEL, 0, 0));
                ::SendMessage(hCombo, CB_SETCURSEL, static_cast<WPARAM>(c.advanced), 0);
                Press(hAdvanced, IDOK);
            });
        MessageBoxes boxes(c.answer != 0 ? std::deque<int>{c.answer} : std::deque<int>{});
        DialogSteps dialogs(std::move(steps));
        Command(kGetLatest);
        EXPECT_EQ(boxes.texts, c.boxes);
        EXPECT_EQ(WholeFile(copy / "Sample" / "dbo.a.sql"), c.a);
        EXPECT_EQ(WholeFile(copy / "Sample" / "dbo.b.sql"), c.b);
        // What was got is the branch's own: nothing shows as changed here
        // but the file kept.
        EXPECT_EQ(Git(copy, {"status", "--porcelain"}), c.a == "mine\r\n" ? " M Sample/dbo.a.sql\n" : "");
        if (c.advanced >= 0) {
            EXPECT_EQ(advancedStart, "1") << "the advanced options start on Replace";
            const int flags[] = {kReplaceAsk, kReplaceReplace, kReplaceSkip, kReplaceMerge};
            EXPECT_EQ(replaceFlag, flags[c.advanced]);
        } else {
            EXPECT_EQ(replaceFlag, kReplaceAsk);
        }
    }
}

// Without a remote, or on a branch that follows no branch of its remotes,
// there is nothing to get: Get says which before it asks about anything,
// naming the branch and the remotes as the repository has them (the working
// folder is no repository of its own), and the changed file stays as it is.
TEST_F(SourceControlCommandsTest, GetLatestVersionWithNowhereToGetFromSaysWhy)
{
    const fs::path alone = MakeWorkingFolder();
    const fs::path origin = MakeWorkingFolder("origin");
    Git(root, {"clone", "-q", origin.string(), "unfollowing"});
    const fs::path unfollowing = root / "unfollowing";
    std::string branch = Git(unfollowing, {"symbolic-ref", "--short", "HEAD"});
    branch = branch.substr(0, branch.find('\n'));
    Git(unfollowing, {"branch", "--unset-upstream"});
    // A new branch of a clone with a second remote, the working folder below the repository's top.
    Git(root, {"clone", "-q", origin.string(), "twoRemotes"});
    const fs::path twoRemotes = root / "twoRemotes";
    Git(twoRemotes, {"remote", "add", "backup", origin.string()});
    Git(twoRemotes, {"checkout", "-q", "-b", "feature"});
    // A clone on a version, not on a branch.
    Git(root, {"clone", "-q", origin.string(), "detached"});
    const fs::path detached = root / "detached";
    Git(detached, {"checkout", "-q", "--detach"});
    struct Case {
        fs::path folder;
        std::string box;
    } const cases[] = {
        {alone, "There is nothing to get: the repository of \"" + alone.string() + "\" has no remote to get from."},
        {unfollowing,
         "There is nothing to get: the branch \"" + branch + "\" follows no branch of the remote \"origin\"."},
        {twoRemotes / "Sample",
         "There is nothing to get: the branch \"feature\" follows no branch of the remotes \"backup\" and "
         "\"origin\"."},
        {detached,
         "There is nothing to get: no branch is checked out, so none follows a branch of the remote \"origin\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string());
        const fs::path changed = c.folder / (fs::exists(c.folder / "Sample") ? "Sample/dbo.a.sql" : "dbo.a.sql");
        PutFile(changed, "mine\r\n");
        UseFolder(c.folder);
        MessageBoxes boxes;
        DialogSteps dialogs({[&](HWND hDlg) {
            Press(hDlg, CScGetLatestDlg::IDC_SELECT_ALL);
            Press(hDlg, IDOK);
        }});
        Command(kGetLatest);
        EXPECT_EQ(boxes.texts, std::vector<std::string>{c.box});
        EXPECT_EQ(WholeFile(changed), "mine\r\n");
    }
}

// Upstream changed both files; only one is ticked: getting it alone would
// leave it looking like a change made here, so Get says what to tick and
// changes nothing. With everything ticked both come, and nothing shows as
// changed here.
TEST_F(SourceControlCommandsTest, GetLatestVersionOfSomeFilesMovesTheBranchOrSaysWhatToTick)
{
    const fs::path origin = MakeWorkingFolder("origin");
    Git(root, {"clone", "-q", origin.string(), "copy"});
    const fs::path copy = root / "copy";
    PutFile(origin / "Sample" / "dbo.a.sql", "select 10\r\n");
    PutFile(origin / "Sample" / "dbo.b.sql", "select 20\r\n");
    Commit(origin, {"Sample/dbo.a.sql", "Sample/dbo.b.sql"}, "newer");
    UseFolder(copy);
    struct Case {
        const char* name;
        const char* tick;  // a file, or empty for Select All
        std::string box;
        std::string a, b;
    } cases[] = {
        {"one of two", "Sample/dbo.b.sql",
         "The remote repository changed other files together with the chosen ones: tick \"$/\" to get the latest "
         "version of every file.",
         "select 1\r\n", "select 2\r\n"},
        {"all", "", "2 file(s) brought to the latest version.", "select 10\r\n", "select 20\r\n"},
        {"again", "", "The files are already the latest version.", "select 10\r\n", "select 20\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxes boxes;
        DialogSteps dialogs({[&](HWND hDlg) {
            if (*c.tick != 0)
                ToggleNode(::GetDlgItem(hDlg, CScGetLatestDlg::IDC_TREE), c.tick);
            else
                Press(hDlg, CScGetLatestDlg::IDC_SELECT_ALL);
            Press(hDlg, IDOK);
        }});
        Command(kGetLatest);
        EXPECT_EQ(boxes.texts, std::vector<std::string>{c.box});
        EXPECT_EQ(WholeFile(copy / "Sample" / "dbo.a.sql"), c.a);
        EXPECT_EQ(WholeFile(copy / "Sample" / "dbo.b.sql"), c.b);
        EXPECT_EQ(Git(copy, {"status", "--porcelain"}), "");
    }
}

// A file changed here and on the remote that the user keeps (No to the
// question, or Skip) cannot be kept over the remote's version without its
// lines looking like the user's undoing of them: nothing is got, nothing
// moves, and the user is told so. The next Check In then commits only the
// user's change, and joining the two keeps the colleague's line and the
// user's. The working folder lies two levels below the repository's top.
TEST_F(SourceControlCommandsTest, GetLatestVersionKeepingAFileChangedOnBothSidesMovesNothing)
{
    const std::string refused =
        "The latest version was not got: \"Sample/dbo.pTest.sql\" has been changed both here and in the remote "
        "repository, and it was not replaced. Nothing was changed: the files and the branch are as they were. To get "
        "the latest version, get again and replace it (keep a copy of your changes first), or check it in and join "
        "your changes with the remote's (for example with git pull in the working folder).";
    const std::string question = "\"Sample/dbo.pTest.sql\" has been changed here. Replace it with the latest version?";
    struct Case {
        const char* name;
        bool skip;  // Skip chosen in the advanced options, else Ask answered No
        std::vector<std::string> boxes;
    } const cases[] = {
        {"ask-no", false, {question, refused}},
        {"skip", true, {refused}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path top = root / c.name / "repo";
        const fs::path work = top / "sql scripts" / "db";
        const fs::path remote = root / c.name / "remote.git";
        const fs::path other = root / c.name / "other";
        MakeRepository(top);
        PutFile(work / "Sample" / "dbo.pTest.sql", "create procedure dbo.pTest\r\nas\r\nselect 1\r\nselect 2\r\n");
        PutFile(work / "Sample" / "dbo.b.sql", "select 2\r\n");
        Commit(top, {"sql scripts/db/Sample/dbo.pTest.sql", "sql scripts/db/Sample/dbo.b.sql"}, "first");
        Git(root, {"init", "-q", "--bare", remote.string()});
        Git(top, {"remote", "add", "origin", remote.string()});
        Git(top, {"push", "-q", "-u", "origin", "HEAD"});
        Git(root, {"clone", "-q", remote.string(), other.string()});
        Git(other, {"config", "user.name", "Colleague"});
        Git(other, {"config", "user.email", "colleague@example.org"});
        const fs::path otherWork = other / "sql scripts" / "db";
        PutFile(otherWork / "Sample" / "dbo.pTest.sql",
                "create procedure dbo.pTest\r\nas\r\nselect 1\r\nselect 2\r\n-- the colleague's line\r\n");
        PutFile(otherWork / "Sample" / "dbo.b.sql", "select 20\r\n");
        Commit(other, {"sql scripts/db/Sample/dbo.pTest.sql", "sql scripts/db/Sample/dbo.b.sql"}, "colleague");
        Git(other, {"push", "-q"});
        const std::string before = Git(top, {"rev-parse", "HEAD"});
        const std::string mine = "create procedure dbo.pTest\r\nas\r\nselect 1 -- mine\r\nselect 2\r\n";
        PutFile(work / "Sample" / "dbo.pTest.sql", mine);
        UseFolder(work);
        {
            std::deque<DialogSteps::Step> steps = {[&](HWND hDlg) {
                Press(hDlg, CScGetLatestDlg::IDC_SELECT_ALL);
                if (c.skip)
                    Press(hDlg, CScGetLatestDlg::IDC_ADVANCE);
                Press(hDlg, IDOK);
            }};
            if (c.skip)
                steps.push_back([&](HWND hAdvanced) {
                    ::SendMessage(::GetDlgItem(hAdvanced, CScAdvancedGetDlg::IDC_REPLACE), CB_SETCURSEL, 2, 0);
                    Press(hAdvanced, IDOK);
                });
            MessageBoxes boxes(c.skip ? std::deque<int>{} : std::deque<int>{IDNO});
            DialogSteps dialogs(std::move(steps));
            Command(kGetLatest);
            EXPECT_EQ(boxes.texts, c.boxes);
        }
        EXPECT_EQ(WholeFile(work / "Sample" / "dbo.pTest.sql"), mine);
        EXPECT_EQ(WholeFile(work / "Sample" / "dbo.b.sql"), "select 2\r\n");
        EXPECT_EQ(Git(top, {"rev-parse", "HEAD"}), before) << "the branch moved";

        MessageBoxes checkedIn;
        DialogSteps checkIn({[&](HWND hDlg) {
            DialogSteps::SetText(hDlg, CScCheckInDlg::IDC_COMMENT, "mine");
            Press(hDlg, IDOK);
        }});
        Command(kCheckIn);
        EXPECT_EQ(checkedIn.texts, std::vector<std::string>{"1 file(s) checked in."});
        // The check-in takes away only the line the user changed.
        std::vector<std::string> removed;
        std::istringstream diff(Git(top, {"show", "--format=", "HEAD"}));
        bool bInHunk = false;
        for (std::string line; std::getline(diff, line);) {
            bInHunk = bInHunk || line.rfind("@@", 0) == 0;
            if (bInHunk && line.rfind("-", 0) == 0)
                removed.push_back(line);
        }
        EXPECT_EQ(removed, std::vector<std::string>{"-select 1\r"});
        // Joined as the message says, both sides' lines are there.
        Git(top, {"pull", "-q", "--no-rebase", "--no-edit"});
        EXPECT_EQ(WholeFile(work / "Sample" / "dbo.pTest.sql"),
                  "create procedure dbo.pTest\r\nas\r\nselect 1 -- mine\r\nselect 2\r\n-- the colleague's line\r\n");
        EXPECT_EQ(WholeFile(work / "Sample" / "dbo.b.sql"), "select 20\r\n");
    }
}

// Several files changed here, two of them on the remote too: each is asked
// about in turn. Yes to every file the remote changed gets the latest
// version, a file only changed here keeping its change over it. No to a
// file the remote changed ends the questions with nothing changed, files
// answered Yes before it included; Cancel does the same silently and leaves
// the Get dialog open.
TEST_F(SourceControlCommandsTest, GetLatestVersionAsksAboutEachFileUntilAnAnswerStopsIt)
{
    const fs::path origin = MakeWorkingFolder("origin");
    PutFile(origin / "Sample" / "dbo.c.sql", "select 3\r\n");
    Commit(origin, {"Sample/dbo.c.sql"}, "c");
    auto question = [](const char* file) {
        return "\"Sample/" + std::string(file) + "\" has been changed here. Replace it with the latest version?";
    };
    const std::string refusedB =
        "The latest version was not got: \"Sample/dbo.b.sql\" has been changed both here and in the remote "
        "repository, and it was not replaced. Nothing was changed: the files and the branch are as they were. To get "
        "the latest version, get again and replace it (keep a copy of your changes first), or check it in and join "
        "your changes with the remote's (for example with git pull in the working folder).";
    struct Case {
        const char* name;
        std::deque<int> answers;  // to the questions about dbo.a.sql, dbo.b.sql and dbo.c.sql, in turn
        std::vector<std::string> boxes;
        bool got;        // a and b have the remote's version and the branch moved
        bool stillOpen;  // the Get dialog stays open
    } const cases[] = {
        {"yes-yes-no", {IDYES, IDYES, IDNO},
         {question("dbo.a.sql"), question("dbo.b.sql"), question("dbo.c.sql"),
          "2 file(s) brought to the latest version."},
         true, false},
        {"yes-no", {IDYES, IDNO}, {question("dbo.a.sql"), question("dbo.b.sql"), refusedB}, false, false},
        {"cancel", {IDCANCEL}, {question("dbo.a.sql")}, false, true},
        {"yes-cancel", {IDYES, IDCANCEL}, {question("dbo.a.sql"), question("dbo.b.sql")}, false, true},
    };
    for (const Case& c : cases)
        Git(root, {"clone", "-q", origin.string(), c.name});
    PutFile(origin / "Sample" / "dbo.a.sql", "select 10\r\n");
    PutFile(origin / "Sample" / "dbo.b.sql", "select 20\r\n");
    Commit(origin, {"Sample/dbo.a.sql", "Sample/dbo.b.sql"}, "upstream");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path copy = root / c.name;
        for (const char* file : {"dbo.a.sql", "dbo.b.sql", "dbo.c.sql"})
            PutFile(copy / "Sample" / file, std::string("mine ") + file + "\r\n");
        const std::string before = Git(copy, {"rev-parse", "HEAD"});
        UseFolder(copy);
        bool stillOpen = false;
        MessageBoxes boxes(c.answers);
        DialogSteps dialogs({[&](HWND hDlg) {
            Press(hDlg, CScGetLatestDlg::IDC_SELECT_ALL);
            Press(hDlg, IDOK);
            stillOpen = CWnd::FromHandlePermanent(hDlg)->ContinueModal() != FALSE;
        }});
        Command(kGetLatest);
        EXPECT_EQ(boxes.texts, c.boxes);
        EXPECT_EQ(stillOpen, c.stillOpen);
        EXPECT_EQ(WholeFile(copy / "Sample" / "dbo.a.sql"), c.got ? "select 10\r\n" : "mine dbo.a.sql\r\n");
        EXPECT_EQ(WholeFile(copy / "Sample" / "dbo.b.sql"), c.got ? "select 20\r\n" : "mine dbo.b.sql\r\n");
        EXPECT_EQ(WholeFile(copy / "Sample" / "dbo.c.sql"), "mine dbo.c.sql\r\n");
        EXPECT_EQ(Git(copy, {"rev-parse", "HEAD"}) == before, !c.got);
    }
}

// The branch has a commit of its own and upstream one of its own: Get Latest
// says so in plain words and changes nothing here, before it asks about a
// file changed here: a Yes would lose the change for nothing.
TEST_F(SourceControlCommandsTest, GetLatestVersionOfABranchThatWentApartSaysWhyInPlainWords)
{
    const fs::path origin = MakeWorkingFolder("origin-apart");
    Git(root, {"clone", "-q", origin.string(), "apart"});
    const fs::path copy = root / "apart";
    PutFile(origin / "Sample" / "dbo.b.sql", "select 20\r\n");
    Commit(origin, {"Sample/dbo.b.sql"}, "upstream");
    PutFile(copy / "Sample" / "dbo.a.sql", "select 11\r\n");
    Commit(copy, {"Sample/dbo.a.sql"}, "here");
    PutFile(copy / "Sample" / "dbo.a.sql", "select 111\r\n");
    UseFolder(copy);
    // Esc closes the message; a question asked instead shows among the boxes.
    MessageBoxes boxes({IDCANCEL});
    DialogSteps dialogs({[&](HWND hDlg) {
        Press(hDlg, CScGetLatestDlg::IDC_SELECT_ALL);
        Press(hDlg, IDOK);
    }});
    Command(kGetLatest);
    EXPECT_EQ(WholeFile(copy / "Sample" / "dbo.a.sql"), "select 111\r\n");
    EXPECT_EQ(WholeFile(copy / "Sample" / "dbo.b.sql"), "select 2\r\n");
    ASSERT_EQ(boxes.texts.size(), 1u) << boxes.texts.front();
    EXPECT_EQ(boxes.texts[0].rfind("The latest version cannot be got: this working folder has checked-in changes", 0),
              0u)
        << boxes.texts[0];
    EXPECT_EQ(boxes.texts[0].find("fast-forward"), std::string::npos) << boxes.texts[0];
}

TEST_F(SourceControlCommandsTest, GetLatestVersionShowsTheToolsOwnWordsWhenItFails)
{
    // A copy whose remote has gone: the tool cannot fetch from it.
    const fs::path origin = MakeWorkingFolder("origin");
    Git(root, {"clone", "-q", origin.string(), "copy"});
    fs::remove_all(origin);
    UseFolder(root / "copy");
    MessageBoxes boxes;
    DialogSteps dialogs({[&](HWND hDlg) {
        ToggleNode(::GetDlgItem(hDlg, CScGetLatestDlg::IDC_TREE), "Sample/dbo.a.sql");
        Press(hDlg, IDOK);
    }});
    Command(kGetLatest);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("origin"), std::string::npos) << boxes.texts[0];
}

// Check Out, edit and save in the window, Check In: the changed file comes
// ticked, a comment is asked for, and the change is committed with it.
TEST_F(SourceControlCommandsTest, EditsMadeAfterCheckOutAreCheckedIn)
{
    const fs::path folder = MakeWorkingFolder();
    UseFolder(folder);
    {
        DialogSteps dialogs({[&](HWND hDlg) {
            ToggleNode(::GetDlgItem(hDlg, CScCheckOutDlg::IDC_TREE), "Sample/dbo.b.sql");
            Press(hDlg, IDOK);
        }});
        Command(kCheckOut);
    }
    auto* pView = dynamic_cast<CRepositoryEditView*>(frame->MDIGetActive()->GetActiveView());
    ASSERT_NE(pView, nullptr);
    pView->GetEditCtrl()->SetText("select 20\r\n");
    pView->GetDocument()->SetModifiedFlag(TRUE);
    {
        DialogSteps dialogs;
        frame->MDIGetActive()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
        Pump();
        EXPECT_TRUE(dialogs.captions.empty()) << "a checked-out file is saved where it lies";
    }
    EXPECT_EQ(WholeFile(folder / "Sample" / "dbo.b.sql"), "select 20\r\n");
    EXPECT_STREQ(pView->GetDocument()->GetTitle(), "Repository File - dbo.b.sql");

    std::vector<bool> ticked;
    MessageBoxes boxes;
    DialogSteps dialogs({[&](HWND hDlg) {
        const HWND hTree = ::GetDlgItem(hDlg, CScCheckInDlg::IDC_TREE);
        ticked = {NodeChecked(hTree, "Sample/dbo.a.sql"), NodeChecked(hTree, "Sample/dbo.b.sql")};
        Press(hDlg, IDOK);  // no comment yet
        DialogSteps::SetText(hDlg, CScCheckInDlg::IDC_COMMENT, "b returns twenty");
        Press(hDlg, IDOK);
    }});
    Command(kCheckIn);
    EXPECT_EQ(dialogs.captions, std::vector<std::string>{"Check In file(s)"});
    EXPECT_EQ(ticked, (std::vector<bool>{false, true}));
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Enter a comment for the check-in.", "1 file(s) checked in."}));
    EXPECT_EQ(Git(folder, {"log", "--format=%s"}), "b returns twenty\nfirst\n");
    EXPECT_EQ(Git(folder, {"status", "--porcelain"}), "");

    // Nothing changed now: said, nothing committed.
    MessageBoxes again;
    DialogSteps none({[&](HWND hDlg) {
        Press(hDlg, CScCheckInDlg::IDC_SELECT_ALL);
        DialogSteps::SetText(hDlg, CScCheckInDlg::IDC_COMMENT, "again");
        Press(hDlg, IDOK);
    }});
    Command(kCheckIn);
    EXPECT_EQ(again.texts, std::vector<std::string>{"The chosen files have no changes to check in."});
    EXPECT_EQ(Git(folder, {"log", "--format=%s"}), "b returns twenty\nfirst\n");
}

// Where git knows nobody, Check In says in one sentence what to set before
// anything is chosen, and the working folder stays as it was.
TEST_F(SourceControlCommandsTest, CheckInWithoutAnIdentitySaysWhatToSetAndChangesNothing)
{
    const fs::path folder = MakeWorkingFolder();
    Git(folder, {"config", "--unset", "user.name"});
    Git(folder, {"config", "--unset", "user.email"});
    PutFile(folder / "Sample" / "dbo.b.sql", "select 22\r\n");
    UseFolder(folder);
    std::vector<std::string> texts;
    std::vector<std::string> captions;
    {
        NoIdentity nobody(root / "home");
        MessageBoxes boxes;
        DialogSteps dialogs({[&](HWND hDlg) { Press(hDlg, IDCANCEL); }});
        Command(kCheckIn);
        texts = boxes.texts;
        captions = dialogs.captions;
    }
    EXPECT_EQ(texts, std::vector<std::string>{
                         "Commits need your name and e-mail address: set them with git config --global user.name "
                         "\"Your Name\" and git config --global user.email you@example.org, then try again."});
    EXPECT_TRUE(captions.empty()) << "the dialog opened: " << captions.front();
    EXPECT_EQ(Git(folder, {"log", "--format=%s"}), "first\n");
    EXPECT_EQ(Git(folder, {"status", "--porcelain"}), " M Sample/dbo.b.sql\n");
}

// History lists the versions newest first; the details walk them with Next
// and Previous; Get writes a chosen version where the user says.
TEST_F(SourceControlCommandsTest, HistoryListsWalksAndGetsVersions)
{
    const fs::path folder = MakeWorkingFolder();
    for (const char* version : {"select 12\r\n", "select 123\r\n"}) {
        PutFile(folder / "Sample" / "dbo.a.sql", version);
        Commit(folder, {"Sample/dbo.a.sql"}, std::string("now ") + version);
    }
    UseFolder(folder);
    const fs::path got = root / "old.sql";

    std::string historyCaption;
    std::vector<std::string> rows;
    std::vector<std::string> walk;
    auto details = [&](HWND hDetails) {
        auto seen = [&] {
            walk.push_back(DialogSteps::Text(hDetails, CScHistoryDetailsDlg::IDC_COMMENT) + "|" +
                           (::IsWindowEnabled(::GetDlgItem(hDetails, CScHistoryDetailsDlg::IDC_NEXT)) ? "n" : "") +
                           (::IsWindowEnabled(::GetDlgItem(hDetails, CScHistoryDetailsDlg::IDC_PREVIOUS)) ? "p" : ""));
        };
        EXPECT_EQ(DialogSteps::Text(hDetails, CScHistoryDetailsDlg::IDC_FILE), "Sample/dbo.a.sql");
        EXPECT_EQ(DialogSteps::Text(hDetails, CScHistoryDetailsDlg::IDC_USER), "Tester");
        seen();
        for (int nID : {CScHistoryDetailsDlg::IDC_NEXT, CScHistoryDetailsDlg::IDC_NEXT,
                        CScHistoryDetailsDlg::IDC_PREVIOUS}) {
            Press(hDetails, nID);
            seen();
        }
        Press(hDetails, IDCANCEL);
    };
    MessageBoxes boxes;
    DialogSteps dialogs({[&](HWND hChoose) {
                             SelectNode(::GetDlgItem(hChoose, CScChooseFileDlg::IDC_TREE), "Sample/dbo.a.sql");
                             Press(hChoose, IDOK);
                         },
                         [&](HWND hHistory) {
                             historyCaption = Caption(hHistory);
                             auto* pList = dynamic_cast<CListCtrl*>(
                                 CWnd::FromHandlePermanent(::GetDlgItem(hHistory, CScHistoryDlg::IDC_VERSIONS)));
                             ASSERT_NE(pList, nullptr);
                             for (int i = 0; i < pList->GetItemCount(); i++)
                                 rows.push_back(std::string(pList->GetItemText(i, 1)) + "|" +
                                                std::string(pList->GetItemText(i, 3)));
                             Press(hHistory, CScHistoryDlg::IDC_DETAILS);
                             // The oldest version, got to a file of its own, read-only.
                             pList->SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                             Press(hHistory, CScHistoryDlg::IDC_GET);
                             Press(hHistory, IDCANCEL);
                         },
                         details,
                         [&](HWND hGet) {
                             EXPECT_EQ(DialogSteps::Text(hGet, CScGetVersionDlg::IDC_TO),
                                       (folder / "Sample" / "dbo.a.sql").string());
                             DialogSteps::SetText(hGet, CScGetVersionDlg::IDC_TO, got.string());
                             ::SendMessage(::GetDlgItem(hGet, CScGetVersionDlg::IDC_MAKE_WRITABLE), BM_CLICK, 0, 0);
                             Press(hGet, IDOK);
                         }});
    Command(kHistory);
    EXPECT_EQ(dialogs.captions, (std::vector<std::string>{"Dialog", "History", "History Details", "Get "}));
    EXPECT_EQ(historyCaption, "History of Sample/dbo.a.sql");
    EXPECT_EQ(rows, (std::vector<std::string>{"Tester|now select 123", "Tester|now select 12", "Tester|first"}));
    EXPECT_EQ(walk, (std::vector<std::string>{"now select 123|n", "now select 12|np", "first|p", "now select 12|np"}));
    EXPECT_EQ(WholeFile(got), "select 1\r\n");
    EXPECT_EQ(fs::status(got).permissions() & fs::perms::owner_write, fs::perms::none) << "not made writable";
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(SourceControlCommandsTest, HistoryOfAFileNeverCommittedSaysSo)
{
    const fs::path folder = MakeWorkingFolder();
    PutFile(folder / "Sample" / "dbo.new.sql", "select 3\r\n");
    UseFolder(folder);
    MessageBoxes boxes;
    DialogSteps dialogs({[&](HWND hChoose) {
        // Neither selected nor checked: asked to choose; then the new file checked.
        Press(hChoose, IDOK);
        ToggleNode(::GetDlgItem(hChoose, CScChooseFileDlg::IDC_TREE), "Sample/dbo.new.sql");
        Press(hChoose, IDOK);
    }});
    Command(kHistory);
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Choose a file.",
                                                     "\"Sample/dbo.new.sql\" has no committed versions."}));
    EXPECT_EQ(dialogs.captions, std::vector<std::string>{"Dialog"});
}

// Differences: the chosen working file against its committed text, in a
// comparison window that stays open until Esc.
TEST_F(SourceControlCommandsTest, DifferencesCompareTheChosenFileWithItsCommittedText)
{
    const fs::path folder = MakeWorkingFolder();
    PutFile(folder / "Sample" / "dbo.b.sql", "select 3\r\n");
    UseFolder(folder);
    DialogSteps dialogs({[&](HWND hChoose) {
                             SelectNode(::GetDlgItem(hChoose, CScChooseFileDlg::IDC_TREE), "Sample/dbo.b.sql");
                             Press(hChoose, IDOK);
                         },
                         [&](HWND hOptions) {
                             ::SendMessage(::GetDlgItem(hOptions, CDiffOptionsDlg::IDC_UNIX), BM_CLICK, 0, 0);
                             DialogSteps::Press(hOptions, IDOK);
                         }});
    MessageBoxes boxes;
    Command(kDifferences);
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    EXPECT_EQ(dialogs.captions, (std::vector<std::string>{"Dialog", "Difference Options"}));
    // The comparison is a window of its own on the desktop, found as any
    // other, naming its two sides and centred over the main window.
    const char* kCaption =
        "Differences: Sample/dbo.b.sql as it is here (left), the version last checked in (right)";
    const HWND hWindow = ::FindWindow(tw::compare::CompareView::kClassName, kCaption);
    ASSERT_NE(hWindow, nullptr);
    EXPECT_TRUE(::IsWindowVisible(hWindow));
    EXPECT_EQ(::GetWindow(hWindow, GW_OWNER), frame->GetSafeHwnd());
    CRect window, main;
    ::GetWindowRect(hWindow, &window);
    frame->GetWindowRect(main);
    EXPECT_LE(std::abs(window.CenterPoint().x - main.CenterPoint().x), 1);
    EXPECT_LE(std::abs(window.CenterPoint().y - main.CenterPoint().y), 1);
    auto* pWindow = dynamic_cast<CDiffWindow*>(CWnd::FromHandlePermanent(hWindow));
    ASSERT_NE(pWindow, nullptr);
    const std::string text(pWindow->GetText());
    EXPECT_NE(text.find("-select 3"), std::string::npos) << text;
    EXPECT_NE(text.find("+select 2"), std::string::npos) << text;
    // It has the keyboard as it opens, and Esc closes it as it closes a dialog.
    EXPECT_EQ(::GetFocus(), hWindow);
    input.KeyStroke(VK_ESCAPE);
    // Through the program's own loop, which offers keys to their windows first.
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && tw::test::App().PumpMessage()) {
    }
    EXPECT_EQ(::FindWindow(tw::compare::CompareView::kClassName, kCaption), nullptr);
}

}  // namespace
}  // namespace scriptstest
