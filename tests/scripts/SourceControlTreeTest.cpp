// The file trees of the source-control commands over working folders of
// every shape: a link to the folder itself and to its parent, a folder that
// cannot be read, a deep tree, the file system's root. Each dialog opens with
// only the top level read; a project is read when the user opens it.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/mfc/CTreeCtrl.h"
#include "scripts/SourceControlDlgs.h"
#include "scripts/SourceControlTree.h"
#include "tests/scripts/DialogSteps.h"
#include "tests/scripts/SourceControlTestSupport.h"
#include "tests/session/LogonTestSupport.h"

namespace scriptstest {
namespace {

namespace fs = std::filesystem;
namespace sc = sourcecontrol;
using logontest::MessageBoxes;

constexpr int kDeepLevels = 200;

// While it lives, this thread reads folders as a plain user does: an
// administrator's right to read any folder is set aside, so that a folder
// without permissions cannot be read here either.
class PlainUserReads {
public:
    PlainUserReads()
    {
        if (Get(saved_)) {
            __user_cap_data_struct data[2] = {saved_[0], saved_[1]};
            data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
            changed_ = Set(data);
        }
    }
    ~PlainUserReads()
    {
        if (changed_)
            Set(saved_);
    }

private:
    static bool Get(__user_cap_data_struct* data)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &header, data) == 0;
    }
    static bool Set(__user_cap_data_struct* data)
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &header, data) == 0;
    }
    __user_cap_data_struct saved_[2] = {};
    bool changed_ = false;
};

class SourceControlTreeTest : public SourceControlCommandTest {
protected:
    // Sample/dbo.a.sql, loop -> ., up -> .., locked (no permissions, one
    // file inside) and a deep chain of folders with a file at its end.
    fs::path MakeShapes()
    {
        const fs::path work = root / "shapes";
        PutFile(work / "Sample" / "dbo.a.sql", "select 1\r\n");
        PutFile(work / "locked" / "hidden.sql", "select 2\r\n");
        fs::path deep = work / "deep";
        for (int i = 0; i < kDeepLevels; i++)
            deep /= "d";
        PutFile(deep / "leaf.sql", "select 3\r\n");
        fs::create_directory_symlink(".", work / "loop");
        fs::create_directory_symlink("..", work / "up");
        fs::permissions(work / "locked", fs::perms::none);
        return work;
    }

    void TearDown() override
    {
        std::error_code error;
        fs::permissions(root / "shapes" / "locked", fs::perms::owner_all, error);
        SourceControlCommandTest::TearDown();
    }

    static CTreeCtrl& Tree(HWND hTree) { return *dynamic_cast<CTreeCtrl*>(CWnd::FromHandlePermanent(hTree)); }

    // The node of the path among the nodes read so far, opening nothing.
    static HTREEITEM Loaded(HWND hTree, const std::string& path)
    {
        CTreeCtrl& tree = Tree(hTree);
        HTREEITEM hNode = tree.GetRootItem();
        size_t start = 0;
        while (hNode != nullptr && start <= path.size()) {
            const size_t slash = std::min(path.find('/', start), path.size());
            const std::string part = path.substr(start, slash - start);
            HTREEITEM hChild = tree.GetChildItem(hNode);
            while (hChild != nullptr && std::string(tree.GetItemText(hChild)) != part)
                hChild = tree.GetNextSiblingItem(hChild);
            hNode = hChild;
            start = slash + 1;
        }
        return hNode;
    }

    static std::vector<std::string> Children(HWND hTree, HTREEITEM hNode)
    {
        std::vector<std::string> labels;
        CTreeCtrl& tree = Tree(hTree);
        for (HTREEITEM h = tree.GetChildItem(hNode); h != nullptr; h = tree.GetNextSiblingItem(h))
            labels.emplace_back(tree.GetItemText(h));
        return labels;
    }
};

// Every shape at once in the tree of each command: the dialog opens with the
// top level and the first level below each of its projects only; links are
// files that do not open; the locked folder says why it shows nothing. Check
// In opens the deep chain down to its changed file, which comes ticked.
TEST_F(SourceControlTreeTest, EachCommandsTreeOpensAnyFolderShapeOneLevelAtATime)
{
    const fs::path work = MakeShapes();
    MakeRepository(work);
    std::string deepLeaf = "deep";
    for (int i = 0; i < kDeepLevels; i++)
        deepLeaf += "/d";
    deepLeaf += "/leaf.sql";
    Commit(work, {"Sample/dbo.a.sql", deepLeaf}, "first");
    PutFile(work / deepLeaf, "select 4\r\n");
    UseFolder(work);
    PlainUserReads plain;
    struct Case {
        const char* name;
        UINT nCommand;
        int nTree;
        bool deepOpened;
    } cases[] = {
        {"Check Out", kCheckOut, CScCheckOutDlg::IDC_TREE, false},
        {"Check In", kCheckIn, CScCheckInDlg::IDC_TREE, true},
        {"Get Latest", kGetLatest, CScGetLatestDlg::IDC_TREE, false},
        {"History", kHistory, CScChooseFileDlg::IDC_TREE, false},
        {"Differences", kDifferences, CScChooseFileDlg::IDC_TREE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> top;
        UINT nOpened = 0;
        std::vector<std::string> locked;
        std::vector<int> linkChildren;
        bool deepTicked = false;
        MessageBoxes boxes;
        DialogSteps dialogs({[&](HWND hDlg) {
            const HWND hTree = ::GetDlgItem(hDlg, c.nTree);
            CTreeCtrl& tree = Tree(hTree);
            nOpened = tree.GetCount();
            top = Children(hTree, tree.GetRootItem());
            const HTREEITEM hDeep = Loaded(hTree, deepLeaf);
            deepTicked = hDeep != nullptr && (tree.GetItemState(hDeep, TVIS_STATEIMAGEMASK) & TVIS_STATEIMAGEMASK) ==
                                                 INDEXTOSTATEIMAGEMASK(2);
            const HTREEITEM hLocked = TreeNode(hTree, "locked");
            ClickButton(hTree, hLocked);
            locked = Children(hTree, hLocked);
            for (const char* link : {"loop", "up"}) {
                const HTREEITEM hLink = TreeNode(hTree, link);
                linkChildren.push_back(hLink == nullptr ? -1 : tree.ItemHasChildren(hLink) ? 1 : 0);
            }
            DialogSteps::Press(hDlg, IDCANCEL);
        }});
        Command(c.nCommand);
        ASSERT_EQ(dialogs.captions.size(), 1u) << "the dialog did not open";
        EXPECT_EQ(top, (std::vector<std::string>{"deep", "locked", "Sample", "loop", "up"}));
        // The root and its five, Sample's file, deep's first level and the
        // locked folder's reason; Check In also each level down to its file.
        EXPECT_EQ(nOpened, c.deepOpened ? 8u + kDeepLevels + 1u : 9u);
        EXPECT_EQ(deepTicked, c.deepOpened);
        ASSERT_EQ(locked.size(), 1u);
        EXPECT_EQ(locked[0], "Cannot be read: Permission denied");
        EXPECT_EQ(linkChildren, (std::vector<int>{0, 0})) << "a link does not open";
        EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    }
}

// A ticked project that was never opened holds its files; the line of an
// unreadable folder is neither ticked nor handed back.
TEST_F(SourceControlTreeTest, ATickedProjectHoldsItsFilesBeforeItIsOpened)
{
    const fs::path work = MakeShapes();
    MakeRepository(work);
    UseFolder(work);
    PlainUserReads plain;
    std::vector<std::string> chosen;
    bool lockedLineTicked = true;
    MessageBoxes boxes;
    DialogSteps dialogs({[&](HWND hDlg) {
        const HWND hTree = ::GetDlgItem(hDlg, CScCheckOutDlg::IDC_TREE);
        ToggleNode(hTree, "Sample");
        const HTREEITEM hLine = TreeNode(hTree, "locked/Cannot be read: Permission denied");
        ToggleNode(hTree, "locked");
        lockedLineTicked = hLine != nullptr && Tree(hTree).GetItemState(hLine, TVIS_STATEIMAGEMASK) != 0;
        ToggleNode(hTree, "up");
        auto* pDlg = dynamic_cast<CScCheckOutDlg*>(CWnd::FromHandlePermanent(hDlg));
        chosen = pDlg->m_wndTree.CheckedFiles().files;
        DialogSteps::Press(hDlg, IDCANCEL);
    }});
    Command(kCheckOut);
    EXPECT_EQ(chosen, (std::vector<std::string>{"Sample/dbo.a.sql", "up"}));
    EXPECT_FALSE(lockedLineTicked);
}

// Select All over folders of every shape: the files below ticked projects
// are read whether opened or not, links are not followed, and the walk stops
// at its limit (what the tree shows counts, what is read below unopened
// projects too) and says so, with the first files in tree order.
TEST_F(SourceControlTreeTest, SelectAllTakesTheFilesBelowUntilTheLimit)
{
    const fs::path shapes = MakeShapes();
    const fs::path wide = root / "wide";
    const fs::path nested = root / "nested";
    for (int i = 0; i < 30; i++) {
        const std::string name = "f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".sql";
        PutFile(wide / "w" / name, "");
        PutFile(nested / "n" / "wide" / name, "");
    }
    std::string deepLeaf = "deep";
    for (int i = 0; i < kDeepLevels; i++)
        deepLeaf += "/d";
    deepLeaf += "/leaf.sql";
    const std::vector<std::string> firstTen = {"w/f00.sql", "w/f01.sql", "w/f02.sql", "w/f03.sql", "w/f04.sql",
                                               "w/f05.sql", "w/f06.sql", "w/f07.sql", "w/f08.sql", "w/f09.sql"};
    struct Case {
        const char* name;
        fs::path folder;
        size_t limit;
        bool bTooMany;
        // Left out where the folder is not the test's own.
        std::optional<std::vector<std::string>> files;
    } const cases[] = {
        {"every shape", shapes, sc::kCheckedFilesLimit, false,
         std::vector<std::string>{deepLeaf, "Sample/dbo.a.sql", "loop", "up"}},
        {"a chain deeper than the limit", shapes, kDeepLevels / 2, true, std::vector<std::string>{}},
        {"an opened project wider than the limit", wide, 10, true, firstTen},
        {"an unopened project wider than the limit", nested, 12, true, [] {
             std::vector<std::string> files;
             for (int i = 0; i < 12; i++)
                 files.push_back("n/wide/f" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".sql");
             return files;
         }()},
        {"the file system's root", "/", sc::kCheckedFilesLimit, true, std::nullopt},
    };
    PlainUserReads plain;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseFolder(c.folder);
        sc::CheckedFileList checked;
        checked.bTooMany = !c.bTooMany;
        DialogSteps dialogs({[&](HWND hDlg) {
            Press(hDlg, CScCheckOutDlg::IDC_SELECT_ALL);
            auto* pDlg = dynamic_cast<CScCheckOutDlg*>(CWnd::FromHandlePermanent(hDlg));
            checked = pDlg->m_wndTree.CheckedFiles(c.limit);
            DialogSteps::Press(hDlg, IDCANCEL);
        }});
        Command(kCheckOut);
        ASSERT_EQ(dialogs.captions.size(), 1u) << "the dialog did not open";
        EXPECT_EQ(checked.bTooMany, c.bTooMany);
        if (c.files) {
            EXPECT_EQ(checked.files, *c.files);
        }
    }
}

// Select All and OK on the file system's root: each command that takes the
// ticked files says at once what to do instead, and does nothing else.
TEST_F(SourceControlTreeTest, TheWholeDiskTickedIsRefusedWithWhatToDo)
{
    UseFolder("/");
    struct Case {
        const char* name;
        UINT nCommand;
        int nSelectAll;
        int nComment;
    } const cases[] = {
        {"Check Out", kCheckOut, CScCheckOutDlg::IDC_SELECT_ALL, CScCheckOutDlg::IDC_COMMENT},
        {"Check In", kCheckIn, CScCheckInDlg::IDC_SELECT_ALL, CScCheckInDlg::IDC_COMMENT},
        {"Get Latest", kGetLatest, CScGetLatestDlg::IDC_SELECT_ALL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxes boxes;
        DialogSteps dialogs({[&](HWND hDlg) {
            if (c.nComment != 0)
                DialogSteps::SetText(hDlg, c.nComment, "everything");
            Press(hDlg, c.nSelectAll);
            Press(hDlg, IDOK);
            DialogSteps::Press(hDlg, IDCANCEL);
        }});
        Command(c.nCommand);
        ASSERT_EQ(dialogs.captions.size(), 1u) << "the dialog did not open";
        EXPECT_EQ(boxes.texts, (std::vector<std::string>{
                                   "The ticked projects hold more files than can be taken at once: tick fewer "
                                   "projects, or choose a smaller working folder with Put Scripts Under Source "
                                   "Control."}));
    }
}

// The listing itself: links are files, hidden names are left out, names are
// in a reader's order (letter case aside), a limit counts what it leaves
// out, and a folder that is not there says so.
TEST_F(SourceControlTreeTest, AFolderIsListedOneLevelWithoutFollowingLinks)
{
    const fs::path work = MakeShapes();
    for (int i = 0; i < 4; i++)
        PutFile(work / ("f" + std::to_string(i) + ".sql"), "");
    PutFile(work / "G.sql", "");
    PutFile(work / ".hidden", "");
    struct Case {
        fs::path folder;
        bool bFiles;
        size_t limit;
        std::vector<std::string> names;
        size_t omitted;
        bool error;
    } cases[] = {
        {work,
         true,
         100,
         {"deep/", "locked/", "Sample/", "f0.sql", "f1.sql", "f2.sql", "f3.sql", "G.sql", "loop", "up"},
         0,
         false},
        {work, false, 100, {"deep/", "locked/", "Sample/"}, 0, false},
        {work, true, 5, {"deep/", "locked/", "Sample/", "f0.sql", "f1.sql"}, 5, false},
        {work / "missing", true, 100, {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string() + (c.bFiles ? " with files" : "") + " limit " + std::to_string(c.limit));
        const sc::FolderListing listing = sc::ListFolder(c.folder.string(), c.bFiles, c.limit);
        std::vector<std::string> names;
        for (const auto& entry : listing.entries)
            names.push_back(entry.name + (entry.folder ? "/" : ""));
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(listing.omitted, c.omitted);
        EXPECT_EQ(!listing.error.empty(), c.error) << listing.error;
    }
}

// The file system's root as the working folder: the dialog opens on its top
// level, and the system's link of a folder to itself is a file there.
TEST_F(SourceControlTreeTest, TheFileSystemsRootOpensOnItsTopLevel)
{
    UseFolder("/");
    std::vector<std::string> top;
    int x11Children = -1;
    MessageBoxes boxes;
    DialogSteps dialogs({[&](HWND hDlg) {
        const HWND hTree = ::GetDlgItem(hDlg, CScCheckOutDlg::IDC_TREE);
        top = Children(hTree, Tree(hTree).GetRootItem());
        std::error_code error;
        if (fs::is_symlink("/usr/bin/X11", error))
            if (const HTREEITEM hLink = TreeNode(hTree, "usr/bin/X11"))
                x11Children = Tree(hTree).ItemHasChildren(hLink) ? 1 : 0;
        DialogSteps::Press(hDlg, IDCANCEL);
    }});
    Command(kCheckOut);
    ASSERT_EQ(dialogs.captions.size(), 1u);
    EXPECT_NE(std::find(top.begin(), top.end(), "usr"), top.end());
    EXPECT_NE(std::find(top.begin(), top.end(), "tmp"), top.end());
    std::error_code error;
    if (fs::is_symlink("/usr/bin/X11", error)) {
        EXPECT_EQ(x11Children, 0);
    }
}

}  // namespace
}  // namespace scriptstest
