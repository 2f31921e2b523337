// The shell tree and shell list over a folder tree the test makes: the
// desktop root, expanding and collapsing, the context menu, and the tree and
// the list following each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/shell/ShellLauncher.h"
#include "platform/win32/kernel/GlobalMemory.h"
#include "tests/support/ui/KtvControlTest.h"
#include "tests/support/ui/KtvUiTestSetup.h"
#include "tests/support/window/RecordingSpawner.h"
#include "ui/controls/KtvPShellList.h"
#include "ui/controls/KtvPShellTree.h"
#include "ui/frames/KtvPCodes.h"
#include "ui/frames/KtvPShellManager.h"

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using tw::display::MouseButton;

// Builds real folders under the working directory and puts a shell tree on the left and a shell
// list on the right of the host window.
class ShellTreeListTest : public tw::test::KtvControlTest {
protected:
    void SetUp() override
    {
        KtvControlTest::SetUp();
        KtvPrepareUiTest();
        // The manager is created before the controls and reset only after TearDown has destroyed
        // them.
        shell = std::make_unique<CKtvPShellManager>();
        // Each test gets its own folder, named after the test, holding docs/reports,
        // docs/plan.sql, empty and notes.txt.
        base = (fs::current_path() / ::testing::UnitTest::GetInstance()->current_test_info()->name()).string();
        fs::create_directories(base + "/docs/reports");
        fs::create_directories(base + "/empty");
        // The temporary stream writes its text and closes the file at the end of the statement.
        std::ofstream(base + "/notes.txt") << "some notes";
        std::ofstream(base + "/docs/plan.sql") << "select 1";
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                                CRect(0, 0, 200, 300), &host, 101));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(200, 0, 500, 300), &host, 102));
        Pump();
    }
    void TearDown() override
    {
        // Undoes SetProcessSpawner for the tests that installed a recording spawner.
        tw::shell::SetProcessSpawner(nullptr);
        // A test's answer reads the test's own locals, gone by now; the
        // controls' ends still notify the parent.
        answer = nullptr;
        // The controls go before the shell manager.
        tree.DestroyWindow();
        list.DestroyWindow();
        shell.reset();
        KtvControlTest::TearDown();
    }

    // Lists the item's children as they currently sit in the tree, so a collapsed item whose
    // children were dropped gives an empty list.
    Names Children(HTREEITEM item)
    {
        Names names;
        for (HTREEITEM child = tree.GetChildItem(item); child; child = tree.GetNextSiblingItem(child))
            names.emplace_back(tree.GetItemText(child));
        return names;
    }
    // Reads the first column of each row, top to bottom.
    Names ListNames()
    {
        Names names;
        for (int i = 0; i < list.GetItemCount(); ++i)
            names.emplace_back(list.GetItemText(i, 0));
        return names;
    }
    // The path of the selected tree item, as the tests use it.
    std::string TreeSelection()
    {
        CString path;
        tree.GetItemPath(path);
        return std::string(path);
    }
    HTREEITEM Selected() { return tree.GetSelectedItem(); }
    // Uses the centre of the item's text rectangle (TRUE) in screen coordinates, which is what
    // input.Click takes.
    POINT ItemCentre(HTREEITEM item)
    {
        CRect rect;
        tree.GetItemRect(item, rect, TRUE);
        return ScreenPointOf(tree.GetSafeHwnd(), rect.CenterPoint().x, rect.CenterPoint().y);
    }
    // Opens the tree's context menu from the keyboard, with keys queued for it.
    void ContextMenuKeys(std::initializer_list<UINT> keys)
    {
        // The keys are queued before the menu opens, so the menu's own loop consumes them. A
        // WM_CONTEXTMENU whose position is (-1, -1) is the keyboard form of the request.
        for (UINT vk : keys)
            input.KeyStroke(vk);
        tree.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree.GetSafeHwnd()), MAKELPARAM(-1, -1));
        Pump();
    }

    std::unique_ptr<CKtvPShellManager> shell;
    CKtvPShellTree tree;
    CKtvPShellList list;
    std::string base;
};

TEST_F(ShellTreeListTest, TheRootIsTheDesktopWithHomeAndTheFileSystem)
{
    HTREEITEM root = tree.GetRootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(std::string(tree.GetItemText(root)), "Desktop");
    EXPECT_EQ(Children(root), (Names{"Home", "File System"}));
    EXPECT_EQ(tree.GetNextSiblingItem(root), nullptr);
    // The list starts on the desktop too.
    EXPECT_EQ(ListNames(), (Names{"Home", "File System"}));
}

// Shows that the folder is read again on each expansion.
TEST_F(ShellTreeListTest, CollapsingDropsChildrenAndExpandingReadsTheFolderAfresh)
{
    ASSERT_TRUE(tree.SelectPath(base.c_str()));
    HTREEITEM folder = Selected();
    ASSERT_NE(folder, nullptr);
    tree.Expand(folder, TVE_EXPAND);
    EXPECT_EQ(Children(folder), (Names{"docs", "empty"}));

    tree.SetFocus();
    // Left collapses the selected folder; a folder created while it is collapsed then appears once
    // Right expands it again.
    Key(VK_LEFT);
    EXPECT_EQ(tree.GetChildItem(folder), nullptr) << "a collapse drops the children";
    fs::create_directories(base + "/Added");
    Key(VK_RIGHT);
    EXPECT_EQ(Children(folder), (Names{"Added", "docs", "empty"}));
}

TEST_F(ShellTreeListTest, AFolderWithoutSubfoldersLosesItsButtonWhenExpanded)
{
    ASSERT_TRUE(tree.SelectPath(base.c_str()));
    HTREEITEM folder = Selected();
    tree.Expand(folder, TVE_EXPAND);
    HTREEITEM docs = tree.GetChildItem(folder);
    HTREEITEM empty = tree.GetNextSiblingItem(docs);
    ASSERT_EQ(std::string(tree.GetItemText(empty)), "empty");
    EXPECT_TRUE(tree.ItemHasChildren(docs));
    // The scan found no subfolder in "empty", so it shows no button.
    EXPECT_FALSE(tree.ItemHasChildren(empty)) << "no subfolder found by the scan";

    // A folder whose subfolder went since the scan loses its button at expansion.
    fs::remove(base + "/docs/reports");
    // reports was removed after the scan, and plan.sql is a file that does not count as a child,
    // so docs ends up with no children and no button.
    tree.Expand(docs, TVE_EXPAND);
    EXPECT_EQ(tree.GetChildItem(docs), nullptr);
    EXPECT_FALSE(tree.ItemHasChildren(docs));
}

TEST_F(ShellTreeListTest, ARightClickSelectsTheItemBeforeTheMenuOpens)
{
    ASSERT_TRUE(tree.SelectPath(base.c_str()));
    HTREEITEM folder = Selected();
    tree.Expand(folder, TVE_EXPAND);
    HTREEITEM empty = tree.GetNextSiblingItem(tree.GetChildItem(folder));
    tree.EnsureVisible(empty);
    Pump();
    const POINT at = ItemCentre(empty);
    input.Click(MouseButton::Right, at.x, at.y);
    input.KeyStroke('P');  // the menu's Copy Path
    Pump();
    // The right click has moved the selection to the clicked item, and 'P' in its menu has copied
    // that item's path.
    EXPECT_EQ(Selected(), empty);
    EXPECT_EQ(TreeSelection(), base + "/empty");
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE text = GetClipboardData(CF_TEXT);
    ASSERT_NE(text, nullptr) << "the right click opened the item's menu";
    // The clipboard's CF_TEXT block is locked to read its text and unlocked afterwards.
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(text))), base + "/empty");
    GlobalUnlock(text);
    CloseClipboard();
}

// The tree asks for its menu on the right click itself, so the system tree's
// own request after the click must not come too: one menu per click.
TEST_F(ShellTreeListTest, ARightClickOpensOneMenu)
{
    // The subclass procedure must be a lambda without captures, which the unary + turns into a
    // plain function pointer, so its state lives in statics that are reset each run.
    static int s_requests = 0;
    static WNDPROC s_treeProc = nullptr;
    s_requests = 0;
    // SetWindowLongPtr returns the previous procedure, and every message is passed on to it.
    s_treeProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(
        tree.GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            s_requests += message == WM_CONTEXTMENU ? 1 : 0;
            return ::CallWindowProc(s_treeProc, hwnd, message, wParam, lParam);
        })));
    ASSERT_TRUE(tree.SelectPath((base + "/docs").c_str()));
    Pump();
    const POINT at = ItemCentre(Selected());
    input.Click(MouseButton::Right, at.x, at.y);
    input.KeyStroke(VK_ESCAPE);
    Pump();
    ::SetWindowLongPtr(tree.GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_treeProc));
    EXPECT_EQ(s_requests, 1);
}

TEST_F(ShellTreeListTest, TheContextMenuOpensAndCopiesTheItemsPath)
{
    auto spawner = std::make_shared<tw::test::RecordingSpawner>();
    tw::shell::SetProcessSpawner(spawner);
    ASSERT_TRUE(tree.SelectPath((base + "/docs").c_str()));

    // Down then Return choose the menu entry that the test expects to run xdg-open on the folder;
    // the spawner records the command instead of running it.
    ContextMenuKeys({VK_DOWN, VK_RETURN});
    ASSERT_EQ(spawner->runs.size(), 1u);
    EXPECT_EQ(spawner->runs[0], (Names{"xdg-open", base + "/docs"}));

    ContextMenuKeys({'P'});
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE text = GetClipboardData(CF_TEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(text))), base + "/docs");
    GlobalUnlock(text);
    CloseClipboard();
    // The count is still 1 after the copy.
    EXPECT_EQ(spawner->runs.size(), 1u) << "copying starts nothing";
}

TEST_F(ShellTreeListTest, WithoutTheShellMenuTheDefaultHandlingRuns)
{
    tree.EnableShellContextMenu(FALSE);
    ASSERT_TRUE(tree.SelectPath((base + "/docs").c_str()));
    int requests = 0;
    // The parent's answer counts context-menu requests and returns false, so the request still
    // gets its default handling.
    answer = [&](UINT message, WPARAM, LPARAM, LRESULT&) {
        requests += message == WM_CONTEXTMENU ? 1 : 0;
        return false;
    };
    ContextMenuKeys({'P'});
    EXPECT_EQ(requests, 1) << "the request goes on to the parent";
    EXPECT_TRUE(OpenClipboard(nullptr));
    // With no shell menu open, the queued 'P' copied nothing.
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "no shell menu took a key";
    CloseClipboard();
}

TEST_F(ShellTreeListTest, TheListFollowsTheTreeAndTheTreeFollowsTheList)
{
    tree.SetRelatedList(&list);
    ASSERT_TRUE(tree.SelectPath(base.c_str()));
    // SelectPath does not drive the list; a user's selection does.
    HTREEITEM folder = Selected();
    // Selecting the parent and then the folder makes a real selection change, which is what drives
    // the list.
    tree.SelectItem(tree.GetParentItem(folder));
    tree.SelectItem(folder);
    EXPECT_EQ(ListNames(), (Names{"docs", "empty", "notes.txt"}));
    // notes.txt holds the 10 bytes "some notes", shown in the size column as "1 KB".
    EXPECT_EQ(std::string(list.GetItemText(2, CKtvPShellList::kColumnSize)), "1 KB");
    EXPECT_EQ(std::string(list.GetItemText(0, CKtvPShellList::kColumnType)), "File Folder");

    // Registers the library's messages so that KTVPM_CHANGE_CURRENT_FOLDER can be received and
    // counted.
    KtvRegisterLibraryMessages();
    ClearReceived();
    // Opening row 0 (docs) shows it in the list; the list then notifies once, the tree selects
    // docs, and the list stays on docs.
    list.DoDefault(0);
    Pump();
    EXPECT_EQ(ListNames(), (Names{"reports", "plan.sql"}));
    EXPECT_EQ(TreeSelection(), base + "/docs") << "the tree selects the folder the list shows";
    EXPECT_EQ(Received(KTVPM_CHANGE_CURRENT_FOLDER).size(), 1u);
    CString shown;
    ASSERT_TRUE(list.GetCurrentFolder(shown));
    EXPECT_EQ(std::string(shown), base + "/docs") << "and does not drive the list back";
}

TEST_F(ShellTreeListTest, OpeningAFileFromTheListStartsTheDesktopOpener)
{
    auto spawner = std::make_shared<tw::test::RecordingSpawner>();
    tw::shell::SetProcessSpawner(spawner);
    ASSERT_EQ(list.DisplayFolder(base.c_str()), S_OK);
    ASSERT_EQ(ListNames(), (Names{"docs", "empty", "notes.txt"}));
    // Row 2 is notes.txt, which is handed to xdg-open.
    list.DoDefault(2);
    ASSERT_EQ(spawner->runs.size(), 1u);
    EXPECT_EQ(spawner->runs[0], (Names{"xdg-open", base + "/notes.txt"}));
}

TEST_F(ShellTreeListTest, TheListsMenuOpensAFolderInPlaceAndFilesWithTheOpener)
{
    auto spawner = std::make_shared<tw::test::RecordingSpawner>();
    tw::shell::SetProcessSpawner(spawner);
    ASSERT_EQ(list.DisplayFolder(base.c_str()), S_OK);
    struct MenuCase {
        int item;
        Names shownAfter;
        size_t runs;
    };
    // notes.txt opens through the opener; docs opens in the list itself.
    const MenuCase cases[] = {{2, {"docs", "empty", "notes.txt"}, 1}, {0, {"reports", "plan.sql"}, 1}};
    for (const auto& c : cases) {
        // Item -1 clears the selection from every row, so only the case's row is selected.
        list.SetItemState(-1, 0, LVIS_SELECTED);
        list.SetItemState(c.item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // Down and Return are queued for the menu that the keyboard-form WM_CONTEXTMENU opens
        // next.
        input.KeyStroke(VK_DOWN);
        input.KeyStroke(VK_RETURN);
        list.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.GetSafeHwnd()), MAKELPARAM(-1, -1));
        Pump();
        EXPECT_EQ(ListNames(), c.shownAfter) << c.item;
        EXPECT_EQ(spawner->runs.size(), c.runs) << c.item;
    }
}

// A picture of the tree beside its list over the test folder, for a person
// to look at (shell-screenshot.png next to the test program).
TEST_F(ShellTreeListTest, AScreenshotOfTheTreeBesideItsList)
{
    tree.SetRelatedList(&list);
    ASSERT_TRUE(tree.SelectPath((base + "/docs").c_str()));
    HTREEITEM docs = Selected();
    tree.SelectItem(tree.GetParentItem(docs));
    tree.EnsureVisible(tree.GetParentItem(docs));
    // Everything is repainted before the capture so the saved pixels show the current state.
    host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    // The rectangle covers both controls, in host client coordinates before conversion to screen.
    CRect rect(0, 0, 500, 300);
    host.ClientToScreen(rect);
    const std::string path =
        (std::filesystem::canonical("/proc/self/exe").parent_path() / "shell-screenshot.png").string();
    ASSERT_TRUE(tw::display::Display::Instance().GetScreen().SavePng(path, &rect)) << path;
    // Selecting the parent of docs has driven the list to show the test folder.
    EXPECT_EQ(ListNames(), (Names{"docs", "empty", "notes.txt"}));
}

}  // namespace
