// The extended property editor's texts: tree nodes to the object they name,
// grid rows to the four scripts, and the statements a Save sends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/ado/AdoInterfaces.h"
#include "servertools/ExtPropNamesFile.h"
#include "servertools/ExtPropScripts.h"
#include "tests/servertools/ExtPropFixture.h"

namespace {

// Assigns up to six texts in order to server, database, folder, object, subfolder and entry, and
// sets the depth to the index of the last one, so four texts give depth 3. Owner and bare name are
// split from the object text, and the name stays empty above object depth.
CObjectTreeNode ExtPropTestNode(std::initializer_list<const char*> path)
{
    CObjectTreeNode node;
    CString* levels[] = {&node.strServer, &node.strDatabase, &node.strFolder, &node.strObject, &node.strSubFolder,
                         &node.strEntry};
    int i = 0;
    for (const char* text : path)
        *levels[i++] = text;
    node.nDepth = i - 1;
    node.strText = *levels[i - 1];
    node.strOwner = ObjectTreeOwner(node.strObject);
    node.strName = node.nDepth >= OBJTREE_DEPTH_OBJECT ? ObjectTreeBareName(node.strObject) : CString();
    return node;
}

// One expected outcome per node: the level ExtPropTargetFromNode reports, its level arguments,
// read query and display name; a null query or shown text skips that check.
struct NodeCase {
    std::initializer_list<const char*> path;
    int level;
    const char* arguments;
    const char* query;
    const char* shown;
};

TEST(ExtPropTarget, NodesGiveTheLevelArgumentsAndTheReadQuery)
{
    // A column or parameter name is the entry text before its parenthesis, trailing space kept, as
    // 'OrderID ' and '@Code ' show; a six-text path reports level 6.
    const NodeCase cases[] = {
        {{"(local)", "Shop", "User Table", "dbo.Orders"}, 4, "'user','dbo','table','Orders'",
         "SELECT name,cast(value as nvarchar(4000)) as value FROM ::fn_listextendedproperty(NULL,'user','dbo','table',"
         "'Orders',DEFAULT,DEFAULT);",
         "dbo.Orders"},
        {{"(local)", "Shop", "User Table", "dbo.Orders", "Columns", "OrderID (int, not null)"}, 6,
         "'user','dbo','table','Orders','column','OrderID '",
         "SELECT name,cast(value as nvarchar(4000)) as value FROM ::fn_listextendedproperty(NULL,'user','dbo','table',"
         "'Orders','column','OrderID ');",
         "dbo.Orders.OrderID"},
        {{"(local)", "Shop", "View", "mara.Lists"}, 4, "'user','mara','view','Lists'", nullptr, "mara.Lists"},
        {{"(local)", "Shop", "Function", "dbo.fn_Weight"}, 4, "'user','dbo','function','fn_Weight'", nullptr, nullptr},
        {{"(local)", "Shop", "Procedure", "dbo.usp_Parts", "Parameter", "@Code (nvarchar(20), Input)"}, 6,
         "'user','dbo','procedure','usp_Parts','Parameter','@Code '", nullptr, nullptr},
        // A folder that takes no properties leaves the types empty; the server decides.
        {{"(local)", "Shop", "System Table", "dbo.sysobjects"}, 4, "'user','dbo','','sysobjects'", nullptr, nullptr},
        // Quotes are doubled, non-ASCII names become Unicode literals.
        {{"(local)", "Shop", "User Table", "dbo.Odd ]'Name"}, 4, "'user','dbo','table','Odd ]''Name'", nullptr,
         nullptr},
        {{"(local)", "Shop", "User Table", "dbo.Größe"}, 4, "'user','dbo','table',N'Größe'", nullptr, nullptr},
        // An entry without type details has no name.
        {{"(local)", "Shop", "View", "dbo.V", "Columns", "Plain"}, 6, "'user','dbo','view','V','column',''", nullptr,
         nullptr},
    };
    // SCOPED_TRACE labels every failure with the node's text, since all cases share one loop.
    for (const NodeCase& c : cases) {
        const CObjectTreeNode node = ExtPropTestNode(c.path);
        SCOPED_TRACE(static_cast<LPCTSTR>(node.strText));
        CExtPropTarget target;
        ASSERT_TRUE(ExtPropTargetFromNode(node, target));
        EXPECT_EQ(target.nNodeDepth, c.level);
        EXPECT_EQ(target.strDatabase, "Shop");
        EXPECT_EQ(target.strLevelArguments, c.arguments);
        if (c.query) {
            EXPECT_EQ(target.strReadQuery, c.query);
        }
        if (c.shown) {
            EXPECT_EQ(target.strDisplayName, c.shown);
        }
    }
}

// Nodes above an object return false and leave a target bound earlier untouched, while
// ExtPropNodeLevel still reports their level.
TEST(ExtPropTarget, OtherNodesKeepTheLastObject)
{
    CExtPropTarget target;
    ASSERT_TRUE(ExtPropTargetFromNode(ExtPropTestNode({"(local)", "Shop", "User Table", "dbo.Orders"}), target));
    const std::initializer_list<const char*> others[] = {
        {"(local)"}, {"(local)", "Shop"}, {"(local)", "Shop", "View"}, {"(local)", "Shop", "View", "dbo.V", "Columns"}};
    // The levels pair with `others` by index, and the loop bound 4 is their count.
    const int levels[] = {1, 2, 3, 5};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FALSE(ExtPropTargetFromNode(ExtPropTestNode(others[i]), target));
        EXPECT_EQ(ExtPropNodeLevel(ExtPropTestNode(others[i])), levels[i]);
        EXPECT_EQ(target.nNodeDepth, 4);
        EXPECT_EQ(target.strLevelArguments, "'user','dbo','table','Orders'");
        EXPECT_EQ(target.strDatabase, "Shop");
    }
    CObjectTreeNode none;
    EXPECT_FALSE(ExtPropTargetFromNode(none, target));
    // A default-constructed node reports 9 and sets nothing.
    EXPECT_EQ(ExtPropNodeLevel(none), 9);
    EXPECT_EQ(ExtPropNodeLevel(ExtPropTestNode({"s", "Shop", "View", "dbo.V", "Columns", "A (int)"})), 6);
}

// Of an object's entries only columns and parameters take properties here:
// any other entry would be sent as a column of no name. It leaves the editor
// with no object, whatever it had.
TEST(ExtPropTarget, EntriesOtherThanColumnsAndParametersChooseNoObject)
{
    const std::initializer_list<const char*> entries[] = {
        {"(local)", "Shop", "User Table", "dbo.Orders", "Index", "IX_Orders_Date"},
        {"(local)", "Shop", "User Table", "dbo.Orders", "Restriction", "DF_Orders_Date"},
        {"(local)", "Shop", "User Table", "dbo.Orders", "Depend", "OrderTotals"},
        {"(local)", "Shop", "User Table", "dbo.Orders", "Trigger", "trOrders"},
        {"(local)", "Shop", "User Table", "dbo.Orders", "Foreign Key", "FK_Orders_Customers"},
        {"(local)", "Shop", "View", "dbo.V", "Index", "IX_V"},
        {"(local)", "Shop", "Procedure", "dbo.usp_Parts", "Depend", "Parts"},
        {"(local)", "Shop", "Extend Procedure", "dbo.xp_Tool", "DLL Name", "tool.dll"},
    };
    for (const auto& path : entries) {
        const CObjectTreeNode node = ExtPropTestNode(path);
        SCOPED_TRACE(static_cast<LPCTSTR>(node.strText));
        CExtPropTarget target;
        // The target is bound to dbo.Orders first, so the test shows the entry clears an earlier
        // object rather than leaving a fresh target empty.
        ASSERT_TRUE(ExtPropTargetFromNode(ExtPropTestNode({"(local)", "Shop", "User Table", "dbo.Orders"}), target));
        // Unlike nodes above an object, these return true, yet leave the target unbound with empty
        // arguments and display name.
        EXPECT_TRUE(ExtPropTargetFromNode(node, target));
        EXPECT_FALSE(target.IsBound());
        EXPECT_TRUE(target.strLevelArguments.IsEmpty());
        EXPECT_TRUE(target.strDisplayName.IsEmpty());
    }
}

// Three rows give one statement per row in each script, each ending in ";\r\n", with quotes in
// values doubled and a non-ASCII value prefixed with N. Update and drop add ",NULL,NULL" for the
// two trailing level arguments an object path leaves unused.
TEST(ExtPropScripts, RowsGiveTheFourScriptsOfAnObject)
{
    CExtPropTarget target;
    ASSERT_TRUE(ExtPropTargetFromNode(ExtPropTestNode({"s", "Shop", "User Table", "dbo.Orders"}), target));
    const CExtPropScripts scripts = BuildExtPropScripts(target, {{"A", "1"}, {"B", "it's"}, {"C", "Größe"}});
    const char* L = "'user','dbo','table','Orders'";
    EXPECT_EQ(scripts.strAdd, CString("EXEC sp_addextendedproperty 'A','1',") + L + ";\r\n" +
                                  "EXEC sp_addextendedproperty 'B','it''s'," + L + ";\r\n" +
                                  "EXEC sp_addextendedproperty 'C',N'Größe'," + L + ";\r\n");
    EXPECT_EQ(scripts.strUpdate, CString("EXEC sp_updateextendedproperty 'A','1',") + L + ",NULL,NULL;\r\n" +
                                     "EXEC sp_updateextendedproperty 'B','it''s'," + L + ",NULL,NULL;\r\n" +
                                     "EXEC sp_updateextendedproperty 'C',N'Größe'," + L + ",NULL,NULL;\r\n");
    EXPECT_EQ(scripts.strDrop, CString("EXEC sp_dropextendedproperty 'A',") + L + ",NULL,NULL;\r\n" +
                                   "EXEC sp_dropextendedproperty 'B'," + L + ",NULL,NULL;\r\n" +
                                   "EXEC sp_dropextendedproperty 'C'," + L + ",NULL,NULL;\r\n");
    // Each name gets its own listing, and a final listing of every property closes the script with
    // ";" but no line break.
    EXPECT_EQ(scripts.strDisplay,
              CString("SELECT objtype,objname,name,value FROM ::fn_listextendedproperty('A',") + L +
                  ",DEFAULT,DEFAULT);\r\n" + "SELECT objtype,objname,name,value FROM ::fn_listextendedproperty('B'," +
                  L + ",DEFAULT,DEFAULT);\r\n" +
                  "SELECT objtype,objname,name,value FROM ::fn_listextendedproperty('C'," + L +
                  ",DEFAULT,DEFAULT);\r\n" + "SELECT * FROM ::fn_listextendedproperty(NULL," + L + ",DEFAULT,DEFAULT);");
}

// A column's six level arguments fill every level, so nothing follows them. Zero rows leave add,
// update and drop empty and display with only the full listing.
TEST(ExtPropScripts, AColumnsScriptsHaveNoTrailingLevelAndNoRowsLeaveOnlyTheListing)
{
    CExtPropTarget target;
    ASSERT_TRUE(ExtPropTargetFromNode(
        ExtPropTestNode({"s", "Shop", "User Table", "dbo.Orders", "Columns", "OrderID (int)"}), target));
    const char* L = "'user','dbo','table','Orders','column','OrderID '";
    const CExtPropScripts one = BuildExtPropScripts(target, {{"A", "x"}});
    EXPECT_EQ(one.strUpdate, CString("EXEC sp_updateextendedproperty 'A','x',") + L + ";\r\n");
    EXPECT_EQ(one.strDrop, CString("EXEC sp_dropextendedproperty 'A',") + L + ";\r\n");
    EXPECT_EQ(one.strDisplay, CString("SELECT objtype,objname,name,value FROM ::fn_listextendedproperty('A',") + L +
                                  ");\r\nSELECT * FROM ::fn_listextendedproperty(NULL," + L + ");");
    const CExtPropScripts none = BuildExtPropScripts(target, {});
    EXPECT_EQ(none.strAdd, "");
    EXPECT_EQ(none.strUpdate, "");
    EXPECT_EQ(none.strDrop, "");
    EXPECT_EQ(none.strDisplay, CString("SELECT * FROM ::fn_listextendedproperty(NULL,") + L + ");");
}

// One Save scenario: the names loaded from the server, the grid rows, and the expected changes as
// "add X", "update X" or "drop X" in the order PlanExtPropSave returns them.
struct SaveCase {
    const char* title;
    std::vector<std::pair<const char*, const char*>> loaded;
    std::vector<CExtPropRow> rows;
    std::vector<const char*> statements;  // "add X", "update X", "drop X"
};

TEST(ExtPropSave, OnlyChangedRowsAddedNamesAndRemovedNamesAreSent)
{
    // In "changed, added, removed", A goes from 1 to 9 and is updated, C is new and added, and B
    // is missing and dropped, last. Of repeated names only the first row is compared, so A=2 after
    // A=1 sends nothing. A row with an empty name is skipped along with its value.
    const SaveCase cases[] = {
        {"nothing changed", {{"A", "1"}, {"B", "2"}}, {{"A", "1"}, {"B", "2"}}, {}},
        {"changed, added, removed", {{"A", "1"}, {"B", "2"}}, {{"A", "9"}, {"C", "3"}}, {"update A", "add C", "drop B"}},
        {"empty names are skipped", {}, {{"", ""}, {"", "lost"}, {"N", "v"}}, {"add N"}},
        {"a repeated name counts once", {{"A", "1"}}, {{"A", "1"}, {"A", "2"}}, {}},
        {"everything removed", {{"A", "1"}}, {{"", ""}}, {"drop A"}},
        {"names compare exactly", {{"a", "1"}}, {{"A", "1"}}, {"add A", "drop a"}},
    };
    CExtPropTarget target;
    ASSERT_TRUE(ExtPropTargetFromNode(ExtPropTestNode({"s", "Shop", "User Table", "dbo.Orders"}), target));
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.title);
        CMapStringToString loaded;
        for (const auto& [name, value] : c.loaded)
            loaded.SetAt(name, value);
        const std::vector<CExtPropChange> changes = PlanExtPropSave(target, loaded, c.rows);
        std::vector<std::string> got;
        for (const CExtPropChange& change : changes) {
            // The lookup relies on Add, Update and Drop being 0, 1 and 2 in that order.
            static const char* const kinds[] = {"add ", "update ", "drop "};
            got.push_back(kinds[change.kind] + std::string(change.strName));
            const CExtPropRow row{change.strName, change.strValue};
            // Each planned statement must match what the single-statement builders give for that
            // name and value; a drop is built from the name alone.
            const CString expected = change.kind == CExtPropChange::Add      ? ExtPropAddStatement(target, row)
                                     : change.kind == CExtPropChange::Update ? ExtPropUpdateStatement(target, row)
                                                                             : ExtPropDropStatement(target, row.strName);
            EXPECT_EQ(change.strStatement, expected);
        }
        EXPECT_EQ(got, std::vector<std::string>(c.statements.begin(), c.statements.end()));
        // Once applied, the same rows send nothing.
        for (const CExtPropChange& change : changes)
            ApplyExtPropChange(loaded, change);
        // After ApplyExtPropChange brings the loaded map in line with each change, planning the
        // same rows again must find nothing, so one Save settles every case.
        EXPECT_TRUE(PlanExtPropSave(target, loaded, c.rows).empty());
    }
}

// Registers the ADO classes and deletes the names file before each test, so each one starts with
// no file.
class ExtPropNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        tw::ado::RegisterClasses();
        std::filesystem::remove(EXTPROP_NAMES_FILE);
    }
    // Returns the whole file text, or an empty string when the file cannot be opened.
    static std::string FileText()
    {
        std::ifstream in(EXTPROP_NAMES_FILE);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// Reading a missing file empties the given map, dropping "stale", and creates the file. The new
// rowset has no records and exactly the Name and Describe fields at their defined limits, and the
// saved text holds "rs:data", the element ADO persists rows under.
TEST_F(ExtPropNames, AMissingFileIsCreatedEmptyWithItsTwoTextFields)
{
    CMapStringToString names;
    names.SetAt("stale", "x");
    ExtPropReadNames(names);
    EXPECT_EQ(names.GetCount(), 0);
    ASSERT_TRUE(std::filesystem::exists(EXTPROP_NAMES_FILE));
    ADODB::_RecordsetPtr pRecordset;
    ExtPropOpenNamesFile(pRecordset);
    EXPECT_EQ(pRecordset->GetRecordCount(), 0);
    ADODB::FieldsPtr fields = pRecordset->GetFields();
    ASSERT_EQ(fields->GetCount(), 2);
    EXPECT_EQ(fields->GetItem("Name")->GetDefinedSize(), kExtPropNameLimit);
    EXPECT_EQ(fields->GetItem("Describe")->GetDefinedSize(), kExtPropDescribeLimit);
    ExtPropCloseNamesFile(pRecordset);
    EXPECT_NE(FileText().find("rs:data"), std::string::npos);
}

// Writing a known name replaces its value, a value of exactly kExtPropDescribeLimit characters
// survives whole, and XML-special and non-ASCII text round-trips; "caption" finds nothing because
// it differs from "Caption" in case.
TEST_F(ExtPropNames, WritesUpdateTheFirstRecordOrAppendAndDeletesRemoveOne)
{
    ADODB::_RecordsetPtr pRecordset;
    const std::string longText(kExtPropDescribeLimit, 'd');
    ExtPropWriteName(pRecordset, "Caption", "A heading");
    ExtPropWriteName(pRecordset, "Owner", "Größe & <tags> \"quoted\"");
    ExtPropWriteName(pRecordset, "Long", longText.c_str());
    ExtPropWriteName(pRecordset, "Caption", "Changed");
    EXPECT_FALSE(ExtPropDeleteName(pRecordset, "caption"));  // names compare exactly
    CMapStringToString names;
    ExtPropReadNames(names);
    ASSERT_EQ(names.GetCount(), 3);
    CString value;
    EXPECT_TRUE(names.Lookup("Caption", value));
    EXPECT_EQ(value, "Changed");
    EXPECT_TRUE(names.Lookup("Owner", value));
    EXPECT_EQ(value, "Größe & <tags> \"quoted\"");
    EXPECT_TRUE(names.Lookup("Long", value));
    EXPECT_EQ(value.GetLength(), kExtPropDescribeLimit);
    // The changed record kept its place.
    ExtPropOpenNamesFile(pRecordset);
    // After four writes of three names, Caption is still the first record.
    pRecordset->MoveFirst();
    EXPECT_EQ(ExtPropNamesField(pRecordset, "Name"), "Caption");
    ExtPropCloseNamesFile(pRecordset);

    EXPECT_TRUE(ExtPropDeleteName(pRecordset, "Owner"));
    ExtPropReadNames(names);
    EXPECT_EQ(names.GetCount(), 2);
    EXPECT_FALSE(names.Lookup("Owner", value));
}

// Two records named Twin: the reader keeps the later value, while a write changes and a delete
// removes the earlier record, so "second" stays visible until the second delete.
TEST_F(ExtPropNames, OfTwoRecordsOfOneNameWritesAndDeletesTakeTheFirstAndReadersTheLast)
{
    ADODB::_RecordsetPtr pRecordset;
    ExtPropOpenNamesFile(pRecordset);
    // The twin records are added straight to the rowset, and the file is saved before the readers
    // open it.
    pRecordset->AddNew(ExtPropVariantPair("Name", "Describe"), ExtPropVariantPair("Twin", "first"));
    pRecordset->AddNew(ExtPropVariantPair("Name", "Describe"), ExtPropVariantPair("Twin", "second"));
    ExtPropSaveNamesFile(pRecordset);
    CMapStringToString names;
    ExtPropReadNames(names);
    CString value;
    ASSERT_TRUE(names.Lookup("Twin", value));
    EXPECT_EQ(value, "second");
    ExtPropWriteName(pRecordset, "Twin", "changed");
    ExtPropReadNames(names);
    EXPECT_TRUE(names.Lookup("Twin", value));
    EXPECT_EQ(value, "second");
    EXPECT_TRUE(ExtPropDeleteName(pRecordset, "Twin"));
    ExtPropReadNames(names);
    EXPECT_TRUE(names.Lookup("Twin", value));
    EXPECT_EQ(value, "second");
    EXPECT_TRUE(ExtPropDeleteName(pRecordset, "Twin"));
    ExtPropReadNames(names);
    EXPECT_EQ(names.GetCount(), 0);
}

}  // namespace

namespace extproptest {
namespace {

// Uses the full program fixture so message boxes raised by the names-file code land in `boxes`.
class ExtPropNamesDamage : public ExtPropTest {};

// Every reader and writer that meets a file it cannot read keeps it aside,
// names the copy by its full path once, and goes on with an empty list: a
// second damage is kept beside the first one, never over it.
TEST_F(ExtPropNamesDamage, EveryReaderAndWriterKeepsTheFileAsideAndGoesOnWithAnEmptyList)
{
    // Each road is one way into the names file together with the names it should hold afterwards;
    // only Save leaves one, writing "A" into the fresh list.
    const struct {
        const char* name;
        std::function<void()> use;
        std::vector<std::string> left;  // the file's names after it
    } roads[] = {
        {"the editor's pick list",
         [] {
             CMapStringToString names;
             names.SetAt("stale", "x");
             ExtPropReadNames(names);
             EXPECT_EQ(names.GetCount(), 0);
         },
         {}},
        {"Save",
         [] {
             ADODB::_RecordsetPtr pRecordset;
             ExtPropWriteName(pRecordset, "A", "b");
         },
         {"A"}},
        {"Delete",
         [] {
             ADODB::_RecordsetPtr pRecordset;
             EXPECT_FALSE(ExtPropDeleteName(pRecordset, "A"));
         },
         {}},
    };
    // The message quotes the absolute path, built from the working directory and the relative
    // name; stale aside copies are removed so the first damage lands on ".bad".
    const std::string full = std::filesystem::current_path().string() + "/data/eprona.dat";
    for (const char* aside : {"data/eprona.dat.bad", "data/eprona.dat.bad.2"})
        std::filesystem::remove(aside);
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        // Each road damages the file twice: the first copy goes to ".bad", and the second, with
        // ".bad" still there, goes to ".bad.2".
        for (const char* suffix : {".bad", ".bad.2"}) {
            std::filesystem::create_directories("data");
            // The damaged text carries the suffix so the kept copy can be matched to its round.
            std::ofstream(EXTPROP_NAMES_FILE) << "not a rowset " << suffix;
            // Cleared each round so exactly one message is expected from the road and the read
            // after it.
            boxes.clear();
            road.use();
            EXPECT_EQ(boxes, std::vector<std::string>{"The property names in \"" + full +
                                                      "\" were damaged (Recordset cannot be created. Source XML "
                                                      "is incomplete or invalid).\n\nThe file was kept as \"" +
                                                      full + suffix + "\"; the list of property names starts empty."});
            // The kept copy must hold the damaged text unchanged.
            std::ifstream kept(EXTPROP_NAMES_FILE + std::string(suffix));
            std::string text;
            std::getline(kept, text);
            EXPECT_EQ(text, std::string("not a rowset ") + suffix);
            std::vector<std::string> left;
            CMapStringToString names;
            // This read must raise no second box, since the damaged file is no longer in place.
            ExtPropReadNames(names);
            for (POSITION pos = names.GetStartPosition(); pos != nullptr;) {
                CString name, describe;
                names.GetNextAssoc(pos, name, describe);
                left.emplace_back(name);
            }
            EXPECT_EQ(left, road.left);
            EXPECT_EQ(boxes.size(), 1u) << "told once";
        }
        // The aside copies are removed after each road, so the next road again starts at ".bad".
        for (const char* aside : {"data/eprona.dat.bad", "data/eprona.dat.bad.2"})
            std::filesystem::remove(aside);
    }
}

}  // namespace
}  // namespace extproptest
