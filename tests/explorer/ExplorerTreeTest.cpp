// The tree's two upper levels, its context menus and the clicks that fill it.
#include <algorithm>
#include <filesystem>

#include "platform/display/Display.h"

#include "tests/explorer/ExplorerFixture.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPToolbarButton.h"
#include "ui/frames/KtvPWorkspace.h"

namespace explorertest {
namespace {

std::vector<std::string> ListTexts(const CStringList& list)
{
    std::vector<std::string> texts;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        texts.emplace_back(static_cast<LPCTSTR>(list.GetNext(pos)));
    return texts;
}

const std::vector<std::string> kMasterFolders = {"User Table", "System Table", "View",
                                                 "Procedure",  "Extend Procedure", "Function"};
const std::vector<std::string> kFolders = {"User Table", "System Table", "View", "Procedure", "Function"};
const std::vector<std::string> kFoldersHidden = {"User Table", "View", "Procedure", "Function"};

struct FillCase {
    const char* name;
    int hideSysObj;
    bool fixtureOffline;
    std::vector<std::string> databases;      // the root's children
    std::vector<std::string> fixtureFolders; // the children of the fixture database's node
    std::vector<std::string> databaseList;   // m_DatabaseList
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillDatabaseTreeTest : public ExplorerTest, public ::testing::WithParamInterface<FillCase> {
protected:
    void TearDown() override
    {
        if (GetParam().fixtureOffline)
            RunOnServer("ALTER DATABASE ExplorerFix SET ONLINE");
        ExplorerTest::TearDown();
    }
};

TEST_P(FillDatabaseTreeTest, FillsTheServerAndItsDatabasesWithUnfilledFolders)
{
    const FillCase& c = GetParam();
    dynamic_cast<CKtvPWorkspace*>(AfxGetApp())->WriteSectionInt("HideSysObj", "EnvironmentGeneral", c.hideSysObj);
    if (c.fixtureOffline)
        RunOnServer("ALTER DATABASE ExplorerFix SET OFFLINE");
    frame->m_DatabaseList.RemoveAll();
    frame->m_DatabaseList.AddTail("left from before");
    frame->FillDatabaseTree();
    Pump();

    CObjectBrowseTreeCtrl& tree = Tree();
    HTREEITEM hRoot = tree.GetRootItem();
    ASSERT_NE(hRoot, nullptr);
    EXPECT_EQ(tree.GetNextSiblingItem(hRoot), nullptr) << "one root";
    EXPECT_EQ(tree.GetItemText(hRoot), CString(static_cast<LPCTSTR>(frame->m_SQLServer->GetName())));
    EXPECT_EQ(ImageOf(hRoot), OBJTREE_IMG_SERVER);
    EXPECT_TRUE(tree.GetItemState(hRoot, TVIS_EXPANDED) & TVIS_EXPANDED) << "the databases show";
    EXPECT_EQ(Children(hRoot), c.databases);
    EXPECT_EQ(Children({c.databases[c.databases.size() - 2].c_str()}), c.fixtureFolders);
    EXPECT_EQ(ListTexts(frame->m_DatabaseList), c.databaseList);

    for (HTREEITEM hDb = tree.GetChildItem(hRoot); hDb != nullptr; hDb = tree.GetNextSiblingItem(hDb)) {
        EXPECT_EQ(ImageOf(hDb), OBJTREE_IMG_DATABASE);
        EXPECT_FALSE(tree.GetItemState(hDb, TVIS_EXPANDED) & TVIS_EXPANDED);
        for (HTREEITEM hFolder = tree.GetChildItem(hDb); hFolder != nullptr;
             hFolder = tree.GetNextSiblingItem(hFolder)) {
            EXPECT_EQ(ImageOf(hFolder), OBJTREE_IMG_FOLDER);
            EXPECT_EQ(Children(hFolder), std::vector<std::string>{OBJTREE_DUMMY_ITEM});
            EXPECT_EQ(ImageOf(tree.GetChildItem(hFolder)), OBJTREE_IMG_SERVER);
        }
    }
    if (c.hideSysObj == 0) {
        EXPECT_EQ(Children({"master"}), kMasterFolders);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FillDatabaseTreeTest,
    ::testing::Values(
        FillCase{"AllShown", 0, false, {"master", "tempdb", "TarnSample", "ExplorerFix", "Odd ]'Db"}, kFolders,
                 {"master", "tempdb", "TarnSample", "ExplorerFix", "Odd ]'Db"}},
        FillCase{"SystemHidden", 1, false, {"TarnSample", "ExplorerFix", "Odd ]'Db"}, kFoldersHidden,
                 {"master", "tempdb", "TarnSample", "ExplorerFix", "Odd ]'Db"}},
        FillCase{"Offline", 0, true, {"master", "tempdb", "TarnSample", "ExplorerFix(OFFLINE)", "Odd ]'Db"}, {},
                 {"master", "tempdb", "TarnSample", "Odd ]'Db"}},
        FillCase{"OfflineAndHidden", 1, true, {"TarnSample", "ExplorerFix(OFFLINE)", "Odd ]'Db"}, {},
                 {"master", "tempdb", "TarnSample", "Odd ]'Db"}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// The Object pane after a logon, with the sample database's tables and the
// columns of one of them open (object-tree.png beside the test program). The
// pane keeps a one-pixel frame in the button-shadow colour around the tree.
TEST_F(ExplorerTest, ObjectPaneShowsTheSampleDatabaseTree)
{
    frame->FillDatabaseTree();
    CObjectBrowseTreeCtrl& tree = Tree();
    HTREEITEM hTables = Find({"TarnSample", "User Table"});
    ASSERT_NE(hTables, nullptr);
    tree.OnExpandItem(hTables);
    tree.Expand(Find({"TarnSample"}), TVE_EXPAND);
    tree.Expand(hTables, TVE_EXPAND);
    HTREEITEM hTable = Find({"TarnSample", "User Table", "dbo.Customers"});
    ASSERT_NE(hTable, nullptr);
    tree.Expand(hTable, TVE_EXPAND);
    HTREEITEM hColumns = Find({"TarnSample", "User Table", "dbo.Customers", "Columns"});
    tree.OnExpandItem(hColumns);
    tree.Expand(hColumns, TVE_EXPAND);
    tree.SelectItem(hColumns);
    tree.SelectSetFirstVisible(tree.GetRootItem());
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    EXPECT_EQ(Children({"TarnSample", "User Table"}),
              (std::vector<std::string>{"dbo.Customers", "dbo.Order Details", "dbo.Orders", "dbo.Products"}));
    EXPECT_TRUE(boxes.empty());

    CRect treeRect;
    tree.GetWindowRect(treeRect);
    CObjectBrowseBar& bar = frame->m_wndObjectBar;
    bar.ScreenToClient(treeRect);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    EXPECT_EQ(ScreenPixel(bar.GetSafeHwnd(), treeRect.left - 1, treeRect.CenterPoint().y), shadow);
    EXPECT_EQ(ScreenPixel(bar.GetSafeHwnd(), treeRect.right, treeRect.CenterPoint().y), shadow);
    EXPECT_EQ(ScreenPixel(bar.GetSafeHwnd(), treeRect.CenterPoint().x, treeRect.top - 1), shadow);
    EXPECT_EQ(ScreenPixel(bar.GetSafeHwnd(), treeRect.CenterPoint().x, treeRect.bottom), shadow);

    CRect pane;
    bar.GetWindowRect(pane);
    const auto path = std::filesystem::canonical("/proc/self/exe").parent_path() / "object-tree.png";
    EXPECT_TRUE(tw::display::Display::Instance().GetScreen().SavePng(path.string(), &pane)) << path;
}

}  // namespace
}  // namespace explorertest

namespace explorertest {
namespace {

// More databases than one server connection attaches at once: every one is in
// the tree and the database list, and each opens and fills on a click.
TEST_F(ExplorerTest, EveryDatabaseOfAManyDatabaseServerFillsOnAClick)
{
    constexpr int kMany = 14;
    const auto name = [](int i) { return "TreeMany" + std::to_string(100 + i); };
    for (int i = 0; i < kMany; ++i) {
        RunOnServer("CREATE DATABASE " + name(i));
        RunOnServer("CREATE TABLE dbo.Shelf" + std::to_string(i) + " (a int)", name(i).c_str());
    }
    for (int i = 0; i < kMany; ++i)
        UndoAfterwards("DROP DATABASE " + name(i));
    frame->FillDatabaseTree();
    for (int i = 0; i < kMany; ++i) {
        EXPECT_EQ(Children({name(i).c_str()}),
                  (std::vector<std::string>{"User Table", "System Table", "View", "Procedure", "Function"}))
            << name(i);
        EXPECT_NE(frame->m_DatabaseList.Find(name(i).c_str()), nullptr) << name(i);
    }
    // Last, first, and back and forth: each click reads another database.
    for (int i : {kMany - 1, 0, 7, kMany - 1, 3, 12, 1}) {
        HTREEITEM hFolder = Find({name(i).c_str(), "User Table"});
        ASSERT_NE(hFolder, nullptr);
        ClickNode(hFolder);
        EXPECT_EQ(Children(hFolder), std::vector<std::string>{"dbo.Shelf" + std::to_string(i)}) << name(i);
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // The tree's connection leaves the last database it read, so that it can be dropped.
    frame->m_SQLServer->ExecuteImmediate("use master");
}

}  // namespace
}  // namespace explorertest

#include "platform/ado/AdoRecordset.h"
#include "platform/com/ClassRegistry.h"

namespace explorertest {
namespace {

// A recordset whose move to the second row fails, as a lost connection or a
// full memory would make it fail mid-way.
class SecondRowFailsRecordset : public tw::ado::RecordsetObject {
public:
    HRESULT raw_MoveNext() override { return E_FAIL; }
};

// The database list failing after its first row: the error is said once,
// and the tree still paints (its redraw was switched off for the fill).
TEST_F(ExplorerTest, AFillThatFailsOnARowLeavesTheTreePainting)
{
    frame->FillDatabaseTree();
    Pump();
    auto& registry = tw::com::ClassRegistry::Instance();
    registry.Register(ADODB::CLSID_Recordset, {"ADODB.Recordset", "ADODB.Recordset.2.8"},
                      tw::com::ClassRegistry::FactoryOf<SecondRowFailsRecordset>());
    CObjectBrowseTreeCtrl& tree = Tree();
    tree.SelectItem(tree.GetRootItem());
    frame->SendMessage(WM_COMMAND, 40008);  // Refresh on the server's node
    Pump();
    tw::ado::RegisterClasses();
    EXPECT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
    ASSERT_NE(tree.GetRootItem(), nullptr) << "the server's node and the first database stay";
    tree.Invalidate();
    CRect update;
    EXPECT_TRUE(::GetUpdateRect(tree.GetSafeHwnd(), &update, FALSE)) << "the tree takes paints again";
    // A filling that fails where the profile logs on is caught there: the
    // tree paints all the same.
    registry.Register(ADODB::CLSID_Recordset, {"ADODB.Recordset", "ADODB.Recordset.2.8"},
                      tw::com::ClassRegistry::FactoryOf<SecondRowFailsRecordset>());
    EXPECT_ANY_THROW(frame->FillDatabaseTree());
    tw::ado::RegisterClasses();
    Pump();
    tree.Invalidate();
    EXPECT_TRUE(::GetUpdateRect(tree.GetSafeHwnd(), &update, FALSE));
}

}  // namespace
}  // namespace explorertest

#include "explorer/ToolBoxBar.h"
#include "platform/mfc/CString.h"

namespace explorertest {
namespace {

// The tool box pane, which the program never shows: three pages, each
// with a tool per picture of its strip (the strip holds one, so the first
// label, Pointer, is each page's one tool), the first tool chosen.
TEST_F(ExplorerTest, TheToolBoxHasItsThreePagesEachStartingWithThePointer)
{
    auto box = std::make_unique<CToolBoxBar>();
    ASSERT_TRUE(box->Create("Toolbox", frame, CRect(0, 0, 200, 300), TRUE, 0xE8F0,
                            WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, 0));
    Pump();
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        CKtvPToolBoxPage* pPage = box->GetPage(i);
        ASSERT_NE(pPage, nullptr);
        ASSERT_EQ(pPage->GetToolsCount(), 1);
        CString text;
        pPage->GetButton(0)->GetWindowText(text);
        EXPECT_EQ(text, "Pointer");
        EXPECT_EQ(pPage->GetSelected(), 0);
    }
    EXPECT_EQ(box->GetPage(3), nullptr);
    box->DestroyWindow();
}

}  // namespace
}  // namespace explorertest
