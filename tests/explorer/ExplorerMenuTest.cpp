// The context menu a right click on each kind of node shows, with the
// commands that remain.
#include "tests/app/mainwindow/PopupMenuItems.h"
#include "tests/explorer/ExplorerFixture.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPToolbarButton.h"

namespace explorertest {
namespace {

// The tree is filled before each test, and any popup still open is closed before teardown.
class ExplorerMenuTest : public ExplorerTest {
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        // Pump lets the tree's fill messages settle before the test reads it.
        frame->FillDatabaseTree();
        Pump();
    }

    void TearDown() override
    {
        // Closed before the base class tears the program down, so no popup outlives its test.
        CloseMenu();
        ExplorerTest::TearDown();
    }

    // A right click on the node's label: the menu it opens, or null.
    CKtvPPopupMenu* RightClick(HTREEITEM hItem)
    {
        // Any menu left from an earlier click is closed first, so the pointer returned comes from
        // this click.
        CloseMenu();
        CObjectBrowseTreeCtrl& tree = Tree();
        tree.EnsureVisible(hItem);
        Pump();
        CRect rect;
        // EXPECT_TRUE rather than ASSERT_TRUE, because ASSERT_ cannot be used in a function that
        // returns a pointer.
        EXPECT_TRUE(tree.GetItemRect(hItem, rect, TRUE));
        // The point 3 pixels in from the label's left edge, at mid-height, is turned into screen
        // coordinates for real mouse input.
        const POINT pt = ScreenPointOf(tree.GetSafeHwnd(), rect.left + 3, rect.CenterPoint().y);
        input.Click(tw::display::MouseButton::Right, pt.x, pt.y);
        Pump();
        // The popup class's static active-menu pointer is how the menu is found; null means no
        // menu opened.
        return CKtvPPopupMenu::m_pActivePopupMenu;
    }

    void CloseMenu()
    {
        if (CKtvPPopupMenu::m_pActivePopupMenu != nullptr) {
            CKtvPPopupMenu::m_pActivePopupMenu->CloseMenu();
            // Pump lets the close be processed before the next step.
            Pump();
        }
    }
};

// One row of the table: the instance name, the labels from the root down to the node, and the
// expected menu lines as PopupMenuItems formats them, with "-" entries between groups.
struct MenuCase {
    const char* name;
    std::vector<const char*> path;
    std::vector<std::string> items;  // empty: no menu
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class ExplorerMenuTableTest : public ExplorerMenuTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(ExplorerMenuTableTest, ARightClickShowsThePopupOfTheNodesKind)
{
    const MenuCase& c = GetParam();
    // Starts at the root, so an empty path (the Server row) right-clicks the root itself.
    HTREEITEM hItem = Tree().GetRootItem();
    // Every folder on the way is opened, as a user reaches the node.
    for (const char* text : c.path) {
        // Both calls are made on each node along the way, so its children are in the tree and
        // shown before TreeChildNamed looks among them.
        Tree().OnExpandItem(hItem);
        Tree().Expand(hItem, TVE_EXPAND);
        hItem = TreeChildNamed(Tree(), hItem, text);
        // A failure prints the label that could not be found.
        ASSERT_NE(hItem, nullptr) << text;
    }
    CKtvPPopupMenu* pPopup = RightClick(hItem);
    // Checked even when no menu is expected.
    EXPECT_EQ(Tree().GetSelectedItem(), hItem) << "the right click selects the node";
    // An empty items list means no menu may open. Examples are the Columns sub-folder and every
    // leaf entry except triggers and indexes.
    if (c.items.empty()) {
        EXPECT_EQ(pPopup, nullptr);
        return;
    }
    ASSERT_NE(pPopup, nullptr);
    // The whole list is compared, including order and separators.
    EXPECT_EQ(tw::test::PopupMenuItems(pPopup), c.items);
}

// Shared by the Server and Folder rows; the Database row expects a different ID with the same
// word.
const std::vector<std::string> kRefreshMenu = {"40008 Refresh"};

// The last argument names each instance by MenuCase::name, for example
// Table/ExplorerMenuTableTest.ARightClickShowsThePopupOfTheNodesKind/UserTable.
INSTANTIATE_TEST_SUITE_P(
    Table, ExplorerMenuTableTest,
    ::testing::Values(
        MenuCase{"Server", {}, kRefreshMenu},
        MenuCase{"Database", {"ExplorerFix"}, {"40004 Refresh"}},
        MenuCase{"Folder", {"ExplorerFix", "View"}, kRefreshMenu},
        MenuCase{"TableFolder", {"ExplorerFix", "User Table"}, {"40032 New Table...", "-", "40008 Refresh"}},
        MenuCase{"UserTable",
                 {"ExplorerFix", "User Table", "dbo.Parts"},
                 {"40023 Return All Rows", "40024 Return Top...", "-", "40020 Design", "40021 Drop",
                  "40031 Check Table", "40030 Rename Table", "40029 Option...", "40032 New Table...", "-",
                  "40022 Refresh"}},
        MenuCase{"SystemTable",
                 {"master", "System Table", "dbo.sysobjects"},
                 {"40023 Return All Rows", "40024 Return Top...", "-", "40021 Drop", "40031 Check Table",
                  "40030 Rename Table", "40029 Option...", "-", "40022 Refresh"}},
        MenuCase{"Procedure",
                 {"ExplorerFix", "Procedure", "dbo.usp_Parts"},
                 {"40086 Execute", "40083 Edit", "40085 Drop", "-", "40087 Rename", "40084 Rebuild", "-",
                  "40081 Auto Run", "40088 Properties", "-", "40080 Refresh"}},
        MenuCase{"ExtendedProcedure",
                 {"master", "Extend Procedure", "dbo.xp_cmdshell"},
                 {"40086 Execute", "40083 Edit", "40085 Drop", "-", "40087 Rename", "40084 Rebuild", "-",
                  "40081 Auto Run", "40082 Unload", "40088 Properties", "-", "40080 Refresh"}},
        MenuCase{"View",
                 {"ExplorerFix", "View", "dbo.PartList"},
                 {"40053 Return All Rows", "40057 Return Top...", "-", "40050 Design", "40056 Drop", "-",
                  "40058 Rebuild", "40054 Rename", "40051 Properties", "-", "40052 Refresh"}},
        MenuCase{"Function",
                 {"ExplorerFix", "Function", "dbo.fn_Weight"},
                 {"40100 Edit", "40101 Drop", "40102 Refresh"}},
        MenuCase{"TriggerEntry",
                 {"ExplorerFix", "User Table", "dbo.Orders", "Trigger", "trg_Orders"},
                 {"40095 Edit", "40096 Drop", "40097 Refresh"}},
        MenuCase{"IndexEntry",
                 {"ExplorerFix", "User Table", "dbo.Orders", "Index", "IX_Orders_PartID"},
                 {"40071 Edit", "40070 Drop", "40072 Rebuild Index", "40073 Refresh"}},
        MenuCase{"SubFolder", {"ExplorerFix", "User Table", "dbo.Orders", "Columns"}, {}},
        MenuCase{"ColumnEntry", {"ExplorerFix", "User Table", "dbo.Orders", "Columns", "Qty (int, Not NULL)"}, {}},
        MenuCase{"RestrictionEntry",
                 {"ExplorerFix", "User Table", "dbo.Orders", "Restriction", "CK_Orders_Qty"},
                 {}},
        MenuCase{"ForeignKeyEntry",
                 {"ExplorerFix", "User Table", "dbo.Orders", "Foreign Key", "FK_Orders_Parts"},
                 {}},
        MenuCase{"DependEntry", {"ExplorerFix", "View", "dbo.PartList", "Depend", "Parts"}, {}},
        MenuCase{"ParameterEntry",
                 {"ExplorerFix", "Function", "dbo.fn_Weight", "Parameter", "@w (float (53.), Null, In)"},
                 {}},
        MenuCase{"DllEntry", {"master", "Extend Procedure", "dbo.xp_cmdshell", "DLL Name", "xplog70.dll"}, {}}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

// The keyboard's context menu keys (Shift+F10, the menu key) show the menu of
// the selected node, under its label; with nothing selected, none.
TEST_F(ExplorerMenuTest, TheKeyboardShowsTheMenuOfTheSelectedNode)
{
    CObjectBrowseTreeCtrl& tree = Tree();
    HTREEITEM hDatabase = Find({"ExplorerFix"});
    ASSERT_NE(hDatabase, nullptr);
    // Each round closes the previous menu and sets the selection and focus again before its key is
    // pressed.
    for (const bool shiftF10 : {true, false}) {
        SCOPED_TRACE(shiftF10 ? "Shift+F10" : "the menu key");
        CloseMenu();
        tree.SelectItem(hDatabase);
        tree.SetFocus();
        Pump();
        if (shiftF10) {
            // Shift is held down around the F10 stroke.
            input.KeyDown(VK_SHIFT);
            input.KeyStroke(VK_F10);
            input.KeyUp(VK_SHIFT);
        } else {
            input.KeyStroke(VK_APPS);
        }
        Pump();
        CKtvPPopupMenu* pPopup = CKtvPPopupMenu::m_pActivePopupMenu;
        ASSERT_NE(pPopup, nullptr);
        // The same list the table's Database row expects.
        EXPECT_EQ(tw::test::PopupMenuItems(pPopup), std::vector<std::string>{"40004 Refresh"});
        CRect label;
        ASSERT_TRUE(tree.GetItemRect(hDatabase, label, TRUE));
        // Turned into screen coordinates so it can be compared with the menu's window rectangle.
        tree.ClientToScreen(label);
        CRect menu;
        pPopup->GetWindowRect(menu);
        // A gap of up to 2 pixels either way passes; for example, a label ending at y=120 accepts
        // a menu top from 118 to 122.
        EXPECT_LE(std::abs(menu.top - label.bottom), 2) << "the menu opens under the node's label";
        EXPECT_EQ(tree.GetSelectedItem(), hDatabase);
    }
}

// A right click on empty space leaves the selection and shows nothing.
TEST_F(ExplorerMenuTest, EmptySpaceShowsNothingAndKeepsTheSelection)
{
    CObjectBrowseTreeCtrl& tree = Tree();
    HTREEITEM hDatabase = Find({"TarnSample"});
    tree.SelectItem(hDatabase);
    Pump();
    CRect client;
    tree.GetClientRect(client);
    // Half the client width, 4 pixels above the client bottom: a point where the test takes no
    // node to be.
    const POINT pt = ScreenPointOf(tree.GetSafeHwnd(), client.Width() / 2, client.bottom - 4);
    input.Click(tw::display::MouseButton::Right, pt.x, pt.y);
    Pump();
    // No menu opens, and the selection set before the click stays.
    EXPECT_EQ(CKtvPPopupMenu::m_pActivePopupMenu, nullptr);
    EXPECT_EQ(tree.GetSelectedItem(), hDatabase);
}

// The Project pane's tree is empty and offers no menu.
TEST_F(ExplorerMenuTest, TheProjectTreeIsEmptyAndShowsNoMenu)
{
    CTreeCtrl& project = frame->m_wndProjectBar.m_wndTree;
    ASSERT_NE(project.GetSafeHwnd(), nullptr);
    EXPECT_EQ(project.GetCount(), 0u);
    // The pane's tree and the pane are checked by their control IDs, and the snippet pane must not
    // share the pane's ID.
    EXPECT_EQ(project.GetDlgCtrlID(), 2);
    EXPECT_EQ(frame->m_wndProjectBar.GetDlgCtrlID(), 40267);
    EXPECT_NE(frame->m_wndSnippets.GetDlgCtrlID(), 40267);
    // Sent straight to the pane, bypassing the mouse, with the tree as the window and the point
    // (100, 100).
    frame->m_wndProjectBar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(project.GetSafeHwnd()),
                                       MAKELPARAM(100, 100));
    Pump();
    EXPECT_EQ(CKtvPPopupMenu::m_pActivePopupMenu, nullptr);
}

}  // namespace
}  // namespace explorertest
