// Filling folders and sub-folders by clicks and keys, on the sample database
// and the fixture database.
#include "tests/explorer/ExplorerFixture.h"

#include <stdexcept>

#include "platform/ado/AdoRecordset.h"
#include "platform/com/ClassRegistry.h"

namespace explorertest {
namespace {

// The tree is filled and pumped in SetUp, so each test starts with the top-level nodes in place
// and no folder filled yet.
class ExplorerExpandTest : public ExplorerTest {
protected:
    void SetUp() override
    {
        ExplorerTest::SetUp();
        frame->FillDatabaseTree();
        Pump();
    }

    // Clicks every node on the path from the database down, as a user opens them.
    HTREEITEM Open(std::initializer_list<const char*> path)
    {
        // The callback clicks each node as the path is walked, so a level is filled before its
        // child is looked up.
        return OpenTreePath(Tree(), path, [this](HTREEITEM hItem) { ClickNode(hItem); });
    }

    HTREEITEM FindPath(const std::vector<const char*>& steps) { return FindTreePath(Tree(), steps); }
};

struct ExpandCase {
    const char* name;
    std::vector<const char*> path;  // from the database down to the node clicked last
    std::vector<std::string> entries;
    // A value of -1 skips the image check; it is used when the node is expected to have no
    // entries.
    int image;  // of the entries; -1 when there are none
};

void PrintTo(const ExpandCase& c, std::ostream* os) { *os << c.name; }

class ExpansionTableTest : public ExplorerExpandTest, public ::testing::WithParamInterface<ExpandCase> {};

// The path is clicked one prefix at a time, because a folder's entries only exist after it is
// clicked. Looking up the full path first would fail at the first unfilled level.
TEST_P(ExpansionTableTest, AClickFillsTheNodeWithItsEntries)
{
    const ExpandCase& c = GetParam();
    HTREEITEM hItem = nullptr;
    {
        std::vector<const char*> steps;
        for (const char* text : c.path) {
            steps.push_back(text);
            hItem = FindPath(steps);
            ASSERT_NE(hItem, nullptr) << "no node " << text;
            ClickNode(hItem);
        }
    }
    EXPECT_EQ(Children(hItem), c.entries);
    // The streamed message is evaluated only when the expectation fails, so front() is read only
    // when boxes is not empty.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    if (c.image >= 0) {
        for (HTREEITEM hChild = Tree().GetChildItem(hItem); hChild != nullptr;
             hChild = Tree().GetNextSiblingItem(hChild))
            EXPECT_EQ(ImageOf(hChild), c.image) << Tree().GetItemText(hChild);
    }
    // A second click changes nothing.
    ClickNode(hItem);
    EXPECT_EQ(Children(hItem), c.entries);
}

// These are the six sub-folders each table node carries, listed in the order the tree shows them.
const std::vector<std::string> kTableSubFolders = {"Columns", "Index", "Restriction", "Depend", "Trigger", "Foreign Key"};

// Two cases expect no entries under master: the standard Procedure folder is empty because the
// extended procedures are listed only under "Extend Procedure".
INSTANTIATE_TEST_SUITE_P(
    Fixture, ExpansionTableTest,
    ::testing::Values(
        ExpandCase{"UserTables", {"ExplorerFix", "User Table"},
                   {"dbo.Odd ]'Name", "dbo.Orders", "dbo.Parts", "mara.Parts"}, OBJTREE_IMG_TABLE},
        ExpandCase{"TableSubFolders", {"ExplorerFix", "User Table", "mara.Parts"}, kTableSubFolders,
                   OBJTREE_IMG_FOLDER},
        ExpandCase{"Views", {"ExplorerFix", "View"}, {"dbo.Odd ]'View", "dbo.PartList"}, OBJTREE_IMG_VIEW},
        ExpandCase{"Procedures", {"ExplorerFix", "Procedure"}, {"dbo.usp_Parts", "mara.usp_Parts"},
                   OBJTREE_IMG_PROCEDURE},
        ExpandCase{"Functions", {"ExplorerFix", "Function"}, {"dbo.fn_Weight"}, OBJTREE_IMG_FUNCTION},
        ExpandCase{"ExtendedProcedures", {"master", "Extend Procedure"}, {"dbo.xp_cmdshell"},
                   OBJTREE_IMG_XPROCEDURE},
        ExpandCase{"StandardProceduresLeaveTheExtendedOut", {"master", "Procedure"}, {}, -1},
        ExpandCase{"Columns", {"ExplorerFix", "User Table", "dbo.Parts", "Columns"},
                   {"PartID (int, Not NULL)", "Code (nvarchar(40), Not NULL)", "Weight (float(53), NULL)",
                    "Price (decimal(10.2), NULL)", "Note (varchar(50), NULL)"},
                   OBJTREE_IMG_COLUMN},
        ExpandCase{"ColumnsOfTheOtherOwner", {"ExplorerFix", "User Table", "mara.Parts", "Columns"},
                   {"Label (nvarchar(100), NULL)", "Shelf (int, Not NULL)"}, OBJTREE_IMG_COLUMN},
        ExpandCase{"OddNameColumns", {"ExplorerFix", "User Table", "dbo.Odd ]'Name", "Columns"},
                   {"a col (int, NULL)"}, OBJTREE_IMG_COLUMN},
        ExpandCase{"OddNameRestrictions", {"ExplorerFix", "User Table", "dbo.Odd ]'Name", "Restriction"},
                   {"CK odd ]'x"}, OBJTREE_IMG_CONSTRAINT},
        ExpandCase{"OddNameIndexes", {"ExplorerFix", "User Table", "dbo.Odd ]'Name", "Index"}, {}, -1},
        ExpandCase{"OddNameDependents", {"ExplorerFix", "User Table", "dbo.Odd ]'Name", "Depend"}, {"Odd ]'View"},
                   OBJTREE_IMG_DEPEND},
        ExpandCase{"ForeignKeysOnly", {"ExplorerFix", "User Table", "dbo.Orders", "Foreign Key"},
                   {"FK_Orders_Parts"}, OBJTREE_IMG_FOREIGNKEY},
        ExpandCase{"PrimaryAndUniqueKeysAreNoForeignKeys", {"ExplorerFix", "User Table", "dbo.Parts", "Foreign Key"},
                   {}, -1},
        ExpandCase{"Restrictions", {"ExplorerFix", "User Table", "dbo.Orders", "Restriction"},
                   {"DF_Orders_State", "CK_Orders_Qty"}, OBJTREE_IMG_CONSTRAINT},
        ExpandCase{"RestrictionsOfTheOtherOwner", {"ExplorerFix", "User Table", "mara.Parts", "Restriction"}, {},
                   -1},
        ExpandCase{"Triggers", {"ExplorerFix", "User Table", "dbo.Orders", "Trigger"}, {"trg_Orders"},
                   OBJTREE_IMG_TRIGGER},
        ExpandCase{"NoTriggers", {"ExplorerFix", "User Table", "dbo.Parts", "Trigger"}, {}, -1},
        ExpandCase{"Indexes", {"ExplorerFix", "User Table", "dbo.Orders", "Index"},
                   {"PK_Orders", "IX_Orders_PartID"}, OBJTREE_IMG_INDEX},
        ExpandCase{"NoIndexesOfTheOtherOwner", {"ExplorerFix", "User Table", "mara.Parts", "Index"}, {}, -1},
        ExpandCase{"ViewIndexStaysEmpty", {"ExplorerFix", "View", "dbo.PartList", "Index"}, {}, -1},
        ExpandCase{"TableDependents", {"ExplorerFix", "User Table", "dbo.Parts", "Depend"},
                   {"PartList", "usp_Parts"}, OBJTREE_IMG_DEPEND},
        ExpandCase{"ViewDependsOn", {"ExplorerFix", "View", "dbo.PartList", "Depend"}, {"Parts"},
                   OBJTREE_IMG_DEPEND},
        ExpandCase{"OddViewDependsOn", {"ExplorerFix", "View", "dbo.Odd ]'View", "Depend"}, {"Odd ]'Name"},
                   OBJTREE_IMG_DEPEND},
        ExpandCase{"Parameters", {"ExplorerFix", "Procedure", "dbo.usp_Parts", "Parameter"},
                   {"@RETURN_VALUE (int, Not Null, Return Value)", "@Code (nvarchar (20), Null, In)",
                    "@Weight (float (53.), Null, In)", "@Limit (decimal (10.2), Null, InOut)",
                    "@Who (nvarchar (128), Null, In)"},
                   OBJTREE_IMG_COLUMN},
        ExpandCase{"ParametersOfTheOtherOwner", {"ExplorerFix", "Procedure", "mara.usp_Parts", "Parameter"},
                   {"@RETURN_VALUE (int, Not Null, Return Value)", "@Shelf (int, Null, In)"}, OBJTREE_IMG_COLUMN},
        ExpandCase{"FunctionParameters", {"ExplorerFix", "Function", "dbo.fn_Weight", "Parameter"},
                   {"@RETURN_VALUE (float (53.), Null, Return Value)", "@w (float (53.), Null, In)"},
                   OBJTREE_IMG_COLUMN},
        ExpandCase{"DllName", {"master", "Extend Procedure", "dbo.xp_cmdshell", "DLL Name"}, {"xplog70.dll"},
                   OBJTREE_IMG_COLUMN},
        ExpandCase{"SampleColumns", {"TarnSample", "User Table", "dbo.Order Details", "Columns"},
                   {"OrderID (int, Not NULL)", "ProductID (int, Not NULL)", "UnitPrice (money, Not NULL)",
                    "Quantity (smallint, Not NULL)", "Discount (real(24), Not NULL)"},
                   OBJTREE_IMG_COLUMN}),
    [](const ::testing::TestParamInfo<ExpandCase>& info) { return std::string(info.param.name); });

// Clicking a database, an object or an entry fills nothing.
TEST_F(ExplorerExpandTest, ClicksOnDatabasesObjectsAndEntriesFillNothing)
{
    // Open clicks the database, the folder and the table. The checks below confirm that only the
    // folder's click added nodes.
    HTREEITEM hTable = Open({"ExplorerFix", "User Table", "dbo.Orders"});
    ASSERT_NE(hTable, nullptr);
    // The database node keeps exactly five children after being clicked, so the click on the
    // database added nothing.
    EXPECT_EQ(Children({"ExplorerFix"}).size(), 5u);
    // Columns was never clicked, so it still holds only the placeholder that gives it an expand
    // button.
    EXPECT_EQ(Children(Find({"ExplorerFix", "User Table", "dbo.Orders", "Columns"})),
              std::vector<std::string>{OBJTREE_DUMMY_ITEM});
    HTREEITEM hColumns = Open({"ExplorerFix", "User Table", "dbo.Orders", "Columns"});
    HTREEITEM hEntry = Tree().GetChildItem(hColumns);
    ASSERT_NE(hEntry, nullptr);
    // A column entry is a leaf: clicking it must not give it any children.
    ClickNode(hEntry);
    EXPECT_FALSE(Tree().ItemHasChildren(hEntry));
}

// The expand button of an unfilled folder fills it before it opens; the
// keyboard opens a node as a click does: the placeholder never shows.
TEST_F(ExplorerExpandTest, TheButtonAndTheKeyboardFillBeforeOpening)
{
    CObjectBrowseTreeCtrl& tree = Tree();
    HTREEITEM hFolder = Find({"ExplorerFix", "Function"});
    ASSERT_NE(hFolder, nullptr);
    // The database is expanded first so that the Function folder is visible and GetItemRect can
    // return its label rectangle.
    tree.Expand(Find({"ExplorerFix"}), TVE_EXPAND);
    Pump();
    CRect rect;
    ASSERT_TRUE(tree.GetItemRect(hFolder, rect, TRUE));
    // The button sits one indent to the left of the label's picture.
    Click(tree.GetSafeHwnd(), rect.left - 16 - tree.GetIndent() / 2, rect.CenterPoint().y);
    EXPECT_TRUE(tree.GetItemState(hFolder, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(Children(hFolder), std::vector<std::string>{"dbo.fn_Weight"});

    HTREEITEM hViews = Find({"ExplorerFix", "View"});
    tree.SelectItem(hViews);
    tree.SetFocus();
    Pump();
    // The right arrow expands the selected node. The folder must arrive filled, with no
    // placeholder entry left in it.
    Key(VK_RIGHT);
    Pump();
    EXPECT_TRUE(tree.GetItemState(hViews, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(Children(hViews), (std::vector<std::string>{"dbo.Odd ]'View", "dbo.PartList"}));

    HTREEITEM hDepend = Find({"ExplorerFix", "View", "dbo.PartList", "Depend"});
    tree.Expand(Find({"ExplorerFix", "View", "dbo.PartList"}), TVE_EXPAND);
    tree.SelectItem(hDepend);
    Pump();
    // VK_ADD is the keypad plus key, which also expands the selected node. It must fill Depend the
    // same way a click does.
    Key(VK_ADD);
    Pump();
    EXPECT_EQ(Children(hDepend), std::vector<std::string>{"Parts"});
    EXPECT_TRUE(boxes.empty());
}

// A folder whose database went away shows the server's error once and keeps
// the folder empty; nothing else is asked of the server.
TEST_F(ExplorerExpandTest, AFailingFillShowsTheErrorOnce)
{
    // The database is taken offline only around the click and brought back online before any
    // ASSERT can end the test. This keeps the database available whatever the outcome.
    RunOnServer("ALTER DATABASE ExplorerFix SET OFFLINE");
    ClickNode(Find({"ExplorerFix", "User Table"}));
    RunOnServer("ALTER DATABASE ExplorerFix SET ONLINE");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes.front().empty());
    EXPECT_TRUE(Children({"ExplorerFix", "User Table"}).empty());
    // Filled (if empty) it stays so until it is refreshed.
    ClickNode(Find({"ExplorerFix", "User Table"}));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(Children({"ExplorerFix", "User Table"}).empty());
}

// Recordsets that fail on their move to the second row: with an error that
// has no text of its own, and with one that is no COM error at all.
class SilentComFailureRecordset : public tw::ado::RecordsetObject {
public:
    // E_FAIL is returned from the move, after the first row has been read, so the fill fails
    // part-way through.
    HRESULT raw_MoveNext() override { return E_FAIL; }
};
class UnforeseenFailureRecordset : public tw::ado::RecordsetObject {
public:
    // The exception thrown here is a standard one, not a COM error, so it exercises the fill's
    // catch path for unknown failures.
    HRESULT raw_MoveNext() override { throw std::runtime_error("unforeseen"); }
};

// A fill that fails part-way tells the user once: a COM error without a
// description by its code rather than in an empty box, any other failure
// with the request for feedback; the tree paints again either way.
TEST_F(ExplorerExpandTest, AFillFailingPartWayIsToldOnceAndTheTreePaintsAgain)
{
    struct Case {
        const char* name;
        tw::com::ClassFactory factory;
        const char* prefix;
    } const cases[] = {
        {"no description", tw::com::ClassRegistry::FactoryOf<SilentComFailureRecordset>(), "HRESULT: 0x80004005"},
        {"no COM error", tw::com::ClassRegistry::FactoryOf<UnforeseenFailureRecordset>(), "Error!Feedback to "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tree is refilled for each case so that Columns is unfilled again and the second case
        // clicks a fresh folder.
        frame->FillDatabaseTree();
        Pump();
        boxes.clear();
        Open({"ExplorerFix", "User Table", "dbo.Parts"});
        HTREEITEM hFolder = FindPath({"ExplorerFix", "User Table", "dbo.Parts", "Columns"});
        ASSERT_NE(hFolder, nullptr);
        // The failing class is registered under the recordset's CLSID and both ProgIDs, so the
        // fill gets a failing recordset whichever name it uses to create one.
        tw::com::ClassRegistry::Instance().Register(ADODB::CLSID_Recordset, {"ADODB.Recordset", "ADODB.Recordset.2.8"},
                                                    c.factory);
        ClickNode(hFolder);
        // The normal ADO classes are registered again right after the click, before any ASSERT can
        // end the case early.
        tw::ado::RegisterClasses();
        ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
        // rfind with position 0 equals 0 only when the box text starts with the prefix.
        EXPECT_EQ(boxes.front().rfind(c.prefix, 0), 0u) << boxes.front();
        CObjectBrowseTreeCtrl& tree = Tree();
        // Invalidating the tree and then finding a non-empty update region shows that painting was
        // turned back on after the failure.
        tree.Invalidate();
        CRect update;
        EXPECT_TRUE(::GetUpdateRect(tree.GetSafeHwnd(), &update, FALSE)) << "the tree takes paints again";
    }
}

// A database whose name holds "]", "'" and blanks is filled like any other.
TEST_F(ExplorerExpandTest, ADatabaseWithAnOddNameIsFilled)
{
    // The database name holds "]", "'" and a blank, so both the folder fill and the column fill
    // must quote that name correctly.
    ClickNode(Find({"Odd ]'Db", "User Table"}));
    EXPECT_EQ(Children({"Odd ]'Db", "User Table"}), std::vector<std::string>{"dbo.My Table"});
    ClickNode(Find({"Odd ]'Db", "User Table", "dbo.My Table", "Columns"}));
    EXPECT_EQ(Children({"Odd ]'Db", "User Table", "dbo.My Table", "Columns"}),
              std::vector<std::string>{"Its ]'Col (nvarchar(10), Not NULL)"});
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
}  // namespace explorertest
