// The refresh commands: the whole tree, a folder at once, or a node's
// folders and sub-folders put back unfilled.
#include "tests/explorer/ExplorerFixture.h"
#include "ui/frames/KtvPWorkspace.h"

namespace explorertest {
namespace {

class ExplorerRefreshTest : public ExplorerTest {
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        frame->FillDatabaseTree();
        Pump();
    }
};

struct RefreshCase {
    const char* name;
    std::vector<const char*> path;
    UINT command;
    std::vector<std::string> children;
    int placeholderImage;  // of the children's placeholders; -1: the children are filled
};

void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }

class RefreshTableTest : public ExplorerRefreshTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(RefreshTableTest, TheCommandPutsBackTheNodesChildren)
{
    const RefreshCase& c = GetParam();
    HTREEITEM hItem = Filled(c.path);
    ASSERT_NE(hItem, nullptr);
    // Something below is filled first, so the refresh has something to undo.
    if (HTREEITEM hChild = Tree().GetChildItem(hItem))
        Tree().OnExpandItem(hChild);
    RunCommand(hItem, c.command);
    EXPECT_EQ(Children(hItem), c.children);
    EXPECT_TRUE(boxes.empty());
    for (HTREEITEM hChild = Tree().GetChildItem(hItem); hChild != nullptr; hChild = Tree().GetNextSiblingItem(hChild)) {
        if (c.placeholderImage < 0)
            continue;
        EXPECT_EQ(ImageOf(hChild), OBJTREE_IMG_FOLDER);
        EXPECT_EQ(Children(hChild), std::vector<std::string>{OBJTREE_DUMMY_ITEM});
        EXPECT_EQ(ImageOf(Tree().GetChildItem(hChild)), c.placeholderImage);
    }
}

const std::vector<std::string> kDatabaseFolders = {"User Table", "System Table", "View", "Procedure", "Function"};

INSTANTIATE_TEST_SUITE_P(
    Table, RefreshTableTest,
    ::testing::Values(
        RefreshCase{"DatabaseMaster", {"master"}, 40004,
                    {"User Table", "System Table", "View", "Procedure", "Extend Procedure", "Function"},
                    OBJTREE_IMG_SERVER},
        RefreshCase{"Database", {"ExplorerFix"}, 40004, kDatabaseFolders, OBJTREE_IMG_SERVER},
        RefreshCase{"DatabaseOnAFolderDoesNothing", {"ExplorerFix", "Function"}, 40004, {"dbo.fn_Weight"}, -1},
        RefreshCase{"Table", {"ExplorerFix", "User Table", "dbo.Orders"}, 40022,
                    {"Columns", "Index", "Restriction", "Depend", "Trigger", "Foreign Key"}, OBJTREE_IMG_FOLDER},
        RefreshCase{"View", {"ExplorerFix", "View", "dbo.PartList"}, 40052, {"Columns", "Index", "Depend"},
                    OBJTREE_IMG_FOLDER},
        RefreshCase{"Procedure", {"ExplorerFix", "Procedure", "mara.usp_Parts"}, 40080, {"Parameter", "Depend"},
                    OBJTREE_IMG_FOLDER},
        RefreshCase{"ExtendedProcedure", {"master", "Extend Procedure", "dbo.xp_cmdshell"}, 40080, {"DLL Name"},
                    OBJTREE_IMG_FOLDER},
        RefreshCase{"Function", {"ExplorerFix", "Function", "dbo.fn_Weight"}, 40102, {"Parameter", "Depend"},
                    OBJTREE_IMG_FOLDER},
        RefreshCase{"FolderRefilledAtOnce", {"ExplorerFix", "Function"}, 40008, {"dbo.fn_Weight"}, -1}),
    [](const ::testing::TestParamInfo<RefreshCase>& info) { return std::string(info.param.name); });

// After a table is dropped from the side, Refresh on its folder shows the
// folder without it; its sub-folders come back unfilled.
TEST_F(ExplorerRefreshTest, FolderRefreshShowsADroppedTableGone)
{
    RunOnServer("CREATE TABLE dbo.Scratch (x int)", kFixtureDatabase);
    HTREEITEM hFolder = Filled({"ExplorerFix", "User Table"});
    ASSERT_NE(Find({"ExplorerFix", "User Table", "dbo.Scratch"}), nullptr);
    RunOnServer("DROP TABLE dbo.Scratch", kFixtureDatabase);
    RunCommand(hFolder, 40008);
    EXPECT_EQ(Children(hFolder), (std::vector<std::string>{"dbo.Odd ]'Name", "dbo.Orders", "dbo.Parts", "mara.Parts"}));
    EXPECT_EQ(Children({"ExplorerFix", "User Table", "dbo.Parts", "Columns"}),
              std::vector<std::string>{OBJTREE_DUMMY_ITEM});
}

// Refresh on the server removes every node, filled or not, and rebuilds the
// databases and the list of their names; the folders stay unfilled.
TEST_F(ExplorerRefreshTest, ServerRefreshRebuildsTheUpperLevels)
{
    Filled({"ExplorerFix", "User Table", "dbo.Parts", "Columns"});
    RunOnServer("CREATE DATABASE Arrived");
    frame->m_DatabaseList.RemoveAll();
    RunCommand(Tree().GetRootItem(), 40008);
    EXPECT_NE(Find({"Arrived"}), nullptr);
    EXPECT_EQ(Children({"ExplorerFix", "User Table"}), std::vector<std::string>{OBJTREE_DUMMY_ITEM});
    EXPECT_NE(frame->m_DatabaseList.Find("Arrived"), nullptr);
    EXPECT_EQ(frame->m_DatabaseList.GetHead(), CString("master"));
    RunOnServer("DROP DATABASE Arrived");
}

// Database/Refresh puts "System Table" back even while system objects are
// hidden, and leaves a database that is not online alone.
TEST_F(ExplorerRefreshTest, DatabaseRefreshIgnoresTheHidingAndOfflineDatabases)
{
    dynamic_cast<CKtvPWorkspace*>(AfxGetApp())->WriteSectionInt("HideSysObj", "EnvironmentGeneral", 1);
    RunOnServer("ALTER DATABASE ExplorerFix SET OFFLINE");
    frame->FillDatabaseTree();
    RunOnServer("ALTER DATABASE ExplorerFix SET ONLINE");
    HTREEITEM hSample = Find({"TarnSample"});
    EXPECT_EQ(Children(hSample), (std::vector<std::string>{"User Table", "View", "Procedure", "Function"}));
    RunCommand(hSample, 40004);
    EXPECT_EQ(Children(hSample), kDatabaseFolders);
    HTREEITEM hOffline = Find({"ExplorerFix(OFFLINE)"});
    ASSERT_NE(hOffline, nullptr);
    RunCommand(hOffline, 40004);
    EXPECT_TRUE(Children(hOffline).empty());
    EXPECT_TRUE(boxes.empty());
}

// A database dropped from the side: whichever of its nodes is refreshed, the
// databases are read again, its node goes with one word naming it, the other
// databases and their folders stay, and a click where it was shows nothing.
struct GoneCase {
    const char* name;
    std::vector<const char*> path;  // the node refreshed, under the database Gone
    UINT command;
};

void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }

// The database Gone with an object of each kind, dropped from the side once
// the node on the path under it is filled, as the user left it.
class DroppedDatabaseTest : public ExplorerRefreshTest {
protected:
    // The node on the path under Gone, or null; `where` is Gone's label. The
    // node on the path `shown` under Gone, when given, is opened to before the drop.
    HTREEITEM MakeFillAndDrop(const std::vector<const char*>& under, const std::vector<const char*>& shown = {})
    {
        RunOnServer("CREATE DATABASE Gone");
        UndoAfterwards("DROP DATABASE Gone");  // when the test stopped before its own drop
        RunOnServer("CREATE TABLE dbo.Kept (x int NOT NULL CONSTRAINT PK_Kept PRIMARY KEY)", "Gone");
        RunOnServer("CREATE VIEW dbo.KeptView AS SELECT x FROM dbo.Kept", "Gone");
        RunOnServer("CREATE PROCEDURE dbo.usp_Kept AS SELECT 1", "Gone");
        RunOnServer("CREATE FUNCTION dbo.fn_Kept () RETURNS int AS BEGIN RETURN 1 END", "Gone");
        frame->FillDatabaseTree();
        Pump();
        std::vector<const char*> path = {"Gone"};
        path.insert(path.end(), under.begin(), under.end());
        HTREEITEM hItem = Filled(path);
        if (hItem == nullptr)
            return nullptr;
        if (!shown.empty()) {
            std::vector<const char*> shownPath = {"Gone"};
            shownPath.insert(shownPath.end(), shown.begin(), shown.end());
            HTREEITEM hShown = FindTreePath(Tree(), shownPath);
            if (hShown == nullptr)
                return nullptr;
            Tree().EnsureVisible(hShown);
        }
        HTREEITEM hGone = Find({"Gone"});
        Tree().EnsureVisible(hGone);
        Pump();
        if (!Tree().GetItemRect(hGone, where, TRUE) || frame->m_DatabaseList.Find("Gone") == nullptr)
            return nullptr;
        // The tree's own link read the database last and stands in it; it goes
        // back to master, as a read of the databases takes it, so that another
        // connection may drop the database.
        frame->m_SQLServer->ExecuteWithResults("use master;select 1");
        RunOnServer("DROP DATABASE Gone");
        return hItem;
    }

    // Gone's node has left the tree with one word naming it; the other
    // databases and their folders stay, and a click where it was shows nothing.
    void ExpectTakenOut()
    {
        EXPECT_EQ(Find({"Gone"}), nullptr);
        EXPECT_EQ(boxes, std::vector<std::string>{
                             "The database Gone is no longer on the server: it has been taken out of the tree."});
        EXPECT_EQ(frame->m_DatabaseList.Find("Gone"), nullptr);
        EXPECT_EQ(Children({"TarnSample"}), kDatabaseFolders);
        boxes.clear();
        Click(Tree().GetSafeHwnd(), where.left + 3, where.CenterPoint().y);
        Pump();
        EXPECT_TRUE(boxes.empty());
    }

    CRect where;
};

class GoneDatabaseTest : public DroppedDatabaseTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(GoneDatabaseTest, ARefreshTakesADroppedDatabaseOutOfTheTree)
{
    const GoneCase& c = GetParam();
    HTREEITEM hItem = MakeFillAndDrop(c.path);
    ASSERT_NE(hItem, nullptr);
    RunCommand(hItem, c.command);
    ExpectTakenOut();
}

INSTANTIATE_TEST_SUITE_P(
    Table, GoneDatabaseTest,
    ::testing::Values(GoneCase{"Database", {}, 40004}, GoneCase{"Folder", {"User Table"}, 40008},
                      GoneCase{"Table", {"User Table", "dbo.Kept"}, 40022},
                      GoneCase{"View", {"View", "dbo.KeptView"}, 40052},
                      GoneCase{"Procedure", {"Procedure", "dbo.usp_Kept"}, 40080},
                      GoneCase{"Function", {"Function", "dbo.fn_Kept"}, 40102}),
    [](const ::testing::TestParamInfo<GoneCase>& info) { return std::string(info.param.name); });

// Every other road into a database dropped from the side does what its
// Refresh does: the node opened (its button, the key, a double click), one of
// its folders or sub-folders opened, a command of a node's menu.
enum class GoneRoad { Button, RightKey, DoubleClick, LabelClick, Command };

struct GoneRoadCase {
    const char* name;
    std::vector<const char*> path;  // the node taken, under the database Gone
    GoneRoad road;
    UINT command;  // for GoneRoad::Command
};

void PrintTo(const GoneRoadCase& c, std::ostream* os) { *os << c.name; }

class GoneDatabaseRoadTest : public DroppedDatabaseTest, public ::testing::WithParamInterface<GoneRoadCase> {};

TEST_P(GoneDatabaseRoadTest, OpeningADroppedDatabaseTakesItOutOfTheTree)
{
    const GoneRoadCase& c = GetParam();
    // The node's parent stands open, so that the node itself shows.
    std::vector<const char*> parent(c.path.begin(), c.path.end());
    if (!parent.empty())
        parent.pop_back();
    ASSERT_NE(MakeFillAndDrop(parent, c.path), nullptr);
    std::vector<const char*> path = {"Gone"};
    path.insert(path.end(), c.path.begin(), c.path.end());
    HTREEITEM hItem = FindTreePath(Tree(), path);
    ASSERT_NE(hItem, nullptr);
    CRect label;
    ASSERT_TRUE(Tree().GetItemRect(hItem, label, TRUE));
    const int y = label.CenterPoint().y;
    switch (c.road) {
    case GoneRoad::Button:
        // The button sits one indent to the left of the label's picture.
        Click(Tree().GetSafeHwnd(), label.left - 16 - Tree().GetIndent() / 2, y);
        break;
    case GoneRoad::RightKey:
        ClickNode(hItem);
        ASSERT_TRUE(boxes.empty());
        Tree().SetFocus();
        Pump();
        Key(VK_RIGHT);
        break;
    case GoneRoad::DoubleClick:
        DoubleClick(Tree().GetSafeHwnd(), label.left + 3, y);
        break;
    case GoneRoad::LabelClick:
        ClickNode(hItem);
        break;
    case GoneRoad::Command:
        RunCommand(hItem, c.command);
        break;
    }
    Pump();
    ExpectTakenOut();
}

INSTANTIATE_TEST_SUITE_P(
    Table, GoneDatabaseRoadTest,
    ::testing::Values(GoneRoadCase{"DatabaseButton", {}, GoneRoad::Button, 0},
                      GoneRoadCase{"DatabaseRightKey", {}, GoneRoad::RightKey, 0},
                      GoneRoadCase{"DatabaseDoubleClick", {}, GoneRoad::DoubleClick, 0},
                      GoneRoadCase{"FolderClick", {"User Table"}, GoneRoad::LabelClick, 0},
                      GoneRoadCase{"FolderButton", {"View"}, GoneRoad::Button, 0},
                      GoneRoadCase{"SubFolderClick", {"User Table", "dbo.Kept", "Columns"}, GoneRoad::LabelClick, 0},
                      GoneRoadCase{"TableReturnAllRows", {"User Table", "dbo.Kept"}, GoneRoad::Command, 40023},
                      GoneRoadCase{"TableDesign", {"User Table", "dbo.Kept"}, GoneRoad::Command, 40020},
                      GoneRoadCase{"ViewReturnAllRows", {"View", "dbo.KeptView"}, GoneRoad::Command, 40053},
                      GoneRoadCase{"ProcedureEdit", {"Procedure", "dbo.usp_Kept"}, GoneRoad::Command, 40083},
                      GoneRoadCase{"FunctionEdit", {"Function", "dbo.fn_Kept"}, GoneRoad::Command, 40100},
                      GoneRoadCase{"IndexEdit", {"User Table", "dbo.Kept", "Index", "PK_Kept"}, GoneRoad::Command,
                                   40071}),
    [](const ::testing::TestParamInfo<GoneRoadCase>& info) { return std::string(info.param.name); });

// A database still on the server keeps its node whatever refreshes it.
TEST_F(ExplorerRefreshTest, ARefreshKeepsADatabaseStillThere)
{
    RunCommand(Find({"TarnSample"}), 40004);
    EXPECT_EQ(Children({"TarnSample"}), kDatabaseFolders);
    EXPECT_TRUE(boxes.empty());
}

// A server that cannot answer: Refresh on the root says why once and keeps
// the root it could make.
TEST_F(ExplorerRefreshTest, ServerRefreshShowsAFailureOnce)
{
    frame->m_SQLServer->DisConnect();
    RunCommand(Tree().GetRootItem(), 40008);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes.front().empty());
    EXPECT_LE(Tree().GetCount(), 1u);
}

}  // namespace
}  // namespace explorertest
