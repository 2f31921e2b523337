/*
 * Helpers behind the source-control command tests: whole-file reads and writes, scratch git
 * repositories, stored settings aimed at one of them, and a dialog's tree driven by clicks where a
 * user would click. SetUp clears the "vcs-commands" folder and the stored source-control settings.
 * A test therefore builds its repository with MakeRepository and Commit, then points the program
 * at it with UseFolder before it runs a command. Command sends a menu command and pumps messages,
 * and PumpUntil keeps pumping, moving a frozen clock, until a condition holds. Every tree helper
 * finds its node through TreeNode, which opens each collapsed project on the way by clicking its
 * button.
 */
#include "tests/scripts/SourceControlTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/mfc/CTreeCtrl.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "ui/frames/KtvPRegistry.h"

namespace scriptstest {

namespace sc = sourcecontrol;
namespace fs = std::filesystem;

// Binary mode returns line endings exactly as they were written.
std::string WholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The parent folders are created first, and trunc replaces any earlier text. The temporary stream
// closes the file before the statement ends.
void PutFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void SourceControlCommandTest::SetUp()
{
    MainWindowTest::SetUp();
    fs::create_directories("data");
    root = fs::absolute("vcs-commands");
    std::error_code error;
    // Files got read-only by an earlier run are removed with their folder.
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, error);
    // The error_code overloads keep a first run, where root does not exist yet, from throwing.
    fs::remove_all(root, error);
    fs::create_directories(root);
    // With the key gone, each test starts from default settings until UseFolder stores a folder.
    CKtvPRegistry(FALSE, FALSE).DeleteKey(sc::kSettingsKey);
}

std::string SourceControlCommandTest::Git(const fs::path& folder, const std::vector<std::string>& args)
{
    const sc::Result result = sc::RunTool("git", args, folder.string());
    // args.front() names the git subcommand in the failure, so args must not be empty.
    EXPECT_TRUE(result.Succeeded()) << args.front() << ": " << result.Message();
    // The output is returned even after a failure, so the caller carries on past the failed
    // expectation.
    return result.output;
}

// HOME and XDG_CONFIG_HOME pointed at the given folder hide the user's global git configuration,
// and GIT_CONFIG_NOSYSTEM hides the system's. The single GIT_CONFIG_COUNT pair turns on
// user.useConfigOnly, so git will not guess an identity from the machine's names.
NoIdentity::NoIdentity(const fs::path& home)
{
    fs::create_directories(home);
    const std::pair<const char*, std::string> values[] = {
        {"HOME", home.string()},
        {"XDG_CONFIG_HOME", home.string()},
        {"GIT_CONFIG_NOSYSTEM", "1"},
        {"GIT_CONFIG_COUNT", "1"},
        {"GIT_CONFIG_KEY_0", "user.useConfigOnly"},
        {"GIT_CONFIG_VALUE_0", "true"},
    };
    for (const auto& [name, value] : values) {
        // Each old value, or the fact that there was none, is saved before it is overwritten, so
        // the destructor can restore it exactly.
        const char* old = ::getenv(name);
        saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    }
}

// A variable that had no value before is unset again, not left set to an empty string.
NoIdentity::~NoIdentity()
{
    for (const auto& [name, value] : saved_)
        value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
}

void SourceControlCommandTest::MakeRepository(const fs::path& folder)
{
    fs::create_directories(folder);
    Git(folder, {"init", "-q"});
    Git(folder, {"config", "user.name", "Tester"});
    Git(folder, {"config", "user.email", "tester@example.org"});
}

void SourceControlCommandTest::Commit(const fs::path& folder, const std::vector<std::string>& files,
                                      const std::string& message)
{
    // "--" stops a file name that begins with a dash from being read as an option.
    std::vector<std::string> add = {"add", "--"};
    add.insert(add.end(), files.begin(), files.end());
    Git(folder, add);
    // The commit takes everything staged, not only the files just added.
    Git(folder, {"commit", "-q", "-m", message});
}

// Saving stores the folder, so commands run afterwards load it; every other value stays at its
// default.
void SourceControlCommandTest::UseFolder(const fs::path& folder)
{
    sc::Settings settings;
    settings.folder = folder.string().c_str();
    ASSERT_TRUE(settings.Save());
}

// SendMessage with BN_CLICKED and the button's own handle imitates a click, and it returns only
// after the handler has run.
void SourceControlCommandTest::Press(HWND hDlg, int nID)
{
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, nID)));
}

void SourceControlCommandTest::Command(UINT nID)
{
    // The command is sent as a menu sends it, with notification code 0, and the pending messages
    // are then pumped.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
    Pump();
}

bool SourceControlCommandTest::PumpUntil(const std::function<bool()>& done)
{
    // The bound is sixty seconds of real time, whatever the program's clock does.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        // The test's clock stands still unless moved: time passes as for a
        // user who waits.
        if (tw::ProcessClock::IsFrozen())
            tw::ProcessClock::Advance(10);
        Pump();
        // A short real sleep gives child processes time to progress between pumps.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

namespace {

CTreeCtrl& TreeOf(HWND hTree)
{
    // Only an MFC tree object attached to the handle is found; a handle without one is reported by
    // the expectation.
    auto* pTree = dynamic_cast<CTreeCtrl*>(CWnd::FromHandlePermanent(hTree));
    EXPECT_NE(pTree, nullptr);
    return *pTree;
}

}  // namespace

// Walks from the root one '/'-separated label at a time and returns null as soon as a label is
// missing. For "Sample/dbo.a.sql", the root is opened if collapsed and then "Sample" is found.
// "Sample" is opened in turn, and its child "dbo.a.sql" is returned.
HTREEITEM SourceControlCommandTest::TreeNode(HWND hTree, const std::string& path)
{
    CTreeCtrl& tree = TreeOf(hTree);
    HTREEITEM hNode = tree.GetRootItem();
    std::stringstream parts(path);
    std::string part;
    while (hNode != nullptr && std::getline(parts, part, '/')) {
        if (tree.ItemHasChildren(hNode) && !(tree.GetItemState(hNode, TVIS_EXPANDED) & TVIS_EXPANDED))
            ClickButton(hTree, hNode);
        HTREEITEM hChild = tree.GetChildItem(hNode);
        // A label must match exactly, letter case included.
        while (hChild != nullptr && std::string(tree.GetItemText(hChild)) != part)
            hChild = tree.GetNextSiblingItem(hChild);
        hNode = hChild;
    }
    return hNode;
}

void SourceControlCommandTest::ClickButton(HWND hTree, HTREEITEM hNode)
{
    CTreeCtrl& tree = TreeOf(hTree);
    // Scrolling the node into view first gives its row a rectangle that hit testing can use.
    tree.EnsureVisible(hNode);
    CRect row;
    // TRUE asks for the label's rectangle alone, so row.left is where the label begins.
    ASSERT_TRUE(tree.GetItemRect(hNode, &row, TRUE));
    // The button lies left of the node's box and picture.
    for (int x = row.left; x >= 0; x--) {
        UINT flags = 0;
        if (tree.HitTest(CPoint(x, row.CenterPoint().y), &flags) == hNode && (flags & TVHT_ONITEMBUTTON)) {
            const UINT before = tree.GetItemState(hNode, TVIS_EXPANDED) & TVIS_EXPANDED;
            Click(hTree, x, row.CenterPoint().y);
            // The expanded state must flip, which shows the click really reached the button.
            EXPECT_NE(tree.GetItemState(hNode, TVIS_EXPANDED) & TVIS_EXPANDED, before)
                << "a click on the button of " << tree.GetItemText(hNode);
            return;
        }
    }
    // Reached when no pixel of the row hit a button, for example on a node without children.
    ADD_FAILURE() << "no button beside " << tree.GetItemText(hNode);
}

namespace {

// The node scrolled into view, and its label's rectangle.
bool ShowNodeLabel(HWND hTree, HTREEITEM hNode, CRect& label)
{
    CTreeCtrl& tree = TreeOf(hTree);
    if (hNode == nullptr)
        return false;
    tree.EnsureVisible(hNode);
    return tree.GetItemRect(hNode, &label, TRUE) != FALSE;
}

}  // namespace

void SourceControlCommandTest::SelectNode(HWND hTree, const std::string& path)
{
    CRect label;
    const HTREEITEM hNode = TreeNode(hTree, path);
    ASSERT_TRUE(ShowNodeLabel(hTree, hNode, label)) << path;
    Click(hTree, label.CenterPoint().x, label.CenterPoint().y);
    // The click must leave this node selected.
    EXPECT_EQ(TreeOf(hTree).GetSelectedItem(), hNode) << "a click on the label of " << path;
}

void SourceControlCommandTest::ToggleNode(HWND hTree, const std::string& path)
{
    CRect label;
    ASSERT_TRUE(ShowNodeLabel(hTree, TreeNode(hTree, path), label)) << path;
    // The box is the state image, left of the node's image and its label.
    int cxState = 0, cyState = 0, cxImage = 0, cyImage = 0;
    const auto images = [hTree](WPARAM which) {
        return reinterpret_cast<HIMAGELIST>(::SendMessage(hTree, TVM_GETIMAGELIST, which, 0));
    };
    ASSERT_TRUE(ImageList_GetIconSize(images(TVSIL_STATE), &cxState, &cyState)) << "no boxes";
    ImageList_GetIconSize(images(TVSIL_NORMAL), &cxImage, &cyImage);
    // The click lands at the centre of the state box. From the label's left edge, subtract the
    // normal image's width plus one pixel when there is such an image, then half the box's width.
    // With label.left 60, 16-pixel images and 16-pixel boxes: 60 - 17 - 8 = 35.
    const int boxX = label.left - (cxImage > 0 ? cxImage + 1 : 0) - cxState / 2;
    const bool before = NodeChecked(hTree, path);
    Click(hTree, boxX, label.CenterPoint().y);
    // The checked state must flip, which shows the click hit the box.
    EXPECT_NE(NodeChecked(hTree, path), before) << "a click on the box of " << path;
}

bool SourceControlCommandTest::NodeChecked(HWND hTree, const std::string& path)
{
    const HTREEITEM hNode = TreeNode(hTree, path);
    // A tree-view check box shows as state image 2 when ticked; a missing node counts as unticked.
    return hNode != nullptr &&
           (TreeOf(hTree).GetItemState(hNode, TVIS_STATEIMAGEMASK) & TVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}

int SourceControlCommandTest::NodeImage(HWND hTree, const std::string& path)
{
    const HTREEITEM hNode = TreeNode(hTree, path);
    int nImage = -1, nSelected = -1;
    // Gives -1 for a missing node or a failed query; otherwise the normal image, not the selected
    // one.
    if (hNode == nullptr || !TreeOf(hTree).GetItemImage(hNode, nImage, nSelected))
        return -1;
    return nImage;
}

}  // namespace scriptstest
