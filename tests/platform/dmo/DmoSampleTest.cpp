/*
 * Checks the object model against the server's sample database TarnSample. It rebuilds a view,
 * procedure, function, trigger and table from their scripts, walks tables and keys, reads database
 * figures and checks result column types. The fixture logs in and opens TarnSample and has no
 * TearDown, so a test that adds objects also drops them itself. The identity tests use EXPECT and
 * not ASSERT, so the DROP at their end runs even when a check fails.
 */
#include <gtest/gtest.h>

#include "tests/platform/dmo/DmoTestSupport.h"

namespace dmosample {

using namespace SQLDMO;
using dmotest::Text;

// The embedded server's own sample database: each object is scripted,
// dropped and made again from its script.
class DmoSample : public dmotest::ScriptFixture {
protected:
    void SetUp() override
    {
        Login();
        OpenDatabase("TarnSample");
    }
};

TEST_F(DmoSample, EveryKindOfObjectComesBackTheSame)
{
    // The lookup uses the owner-qualified name, while the helper is given the bare object name.
    ExpectScriptRecreates(_ViewPtr(database->GetViews()->Item("dbo.OrderTotals")), "OrderTotals");
    ExpectScriptRecreates(_StoredProcedurePtr(database->GetStoredProcedures()->Item("dbo.usp_CustomerOrders")),
                          "usp_CustomerOrders");
    ExpectScriptRecreates(_UserDefinedFunctionPtr(database->GetUserDefinedFunctions()->Item("dbo.fn_LineTotal")),
                          "fn_LineTotal");
    _TablePtr products = database->GetTables()->Item("dbo.Products");
    // A trigger is reached through the Triggers collection of its table, not through the database.
    ExpectScriptRecreates(_TriggerPtr(products->GetTriggers()->Item("trg_Products_NoNegativeStock")),
                          "trg_Products_NoNegativeStock");
    // Nothing refers to the order lines: the table with a two-column key,
    // two foreign keys, a check, a default and an index can go and return.
    ExpectScriptRecreates(_TablePtr(database->GetTables()->Item("dbo.Order Details")), "Order Details");
}

TEST_F(DmoSample, TheTreeWalkOfTheExplorer)
{
    TablesPtr tables = database->GetTables();
    tables->Refresh();
    long userTables = 0;
    // Collections are 1-based, so the loop runs from 1 to Count inclusive.
    for (long i = 1; i <= tables->GetCount(); ++i) {
        _TablePtr table = tables->Item(i);
        // System tables are skipped, so only user tables are counted and checked.
        if (table->GetSystemObject())
            continue;
        ++userTables;
        const std::string full = Text(table->GetOwner()) + "." + Text(table->GetName());
        // Looking a table up by "owner.name" must give the same object (same ID) as looking it up
        // by position.
        EXPECT_EQ(_TablePtr(tables->Item(full.c_str()))->GetID(), table->GetID()) << full;
    }
    EXPECT_EQ(userTables, 4);
    _TablePtr orders = tables->Item("Orders");
    orders->RecalcSpaceUsage();
    EXPECT_EQ(orders->GetIndexes()->GetCount(), 2);
    KeysPtr keys = orders->GetKeys();
    long foreign = 0;
    for (long i = 1; i <= keys->GetCount(); ++i)
        foreign += (keys->Item(i)->GetType() & 3) == 3 ? 1 : 0;
    EXPECT_EQ(foreign, 1);
    // This checks the row count after RecalcSpaceUsage; the sample's Orders table holds 200 rows.
    EXPECT_EQ(orders->GetRows(), 200);
    _ViewPtr view = database->GetViews()->Item("dbo.OrderTotals");
    EXPECT_FALSE(view->GetSystemObject());
    EXPECT_TRUE(view->GetQuotedIdentifierStatus());
    EXPECT_FALSE(Text(view->GetCreateDate()).empty());
}

TEST_F(DmoSample, FiguresOfTheDatabaseReport)
{
    EXPECT_EQ(Text(database->GetName()), "TarnSample");
    EXPECT_FALSE(Text(database->GetOwner()).empty());
    EXPECT_GE(database->GetSize(), 0);
    EXPECT_GT(database->GetVersion(), 0);
    // The sample's tables hold rows, so their pages count; every index holds some too.
    EXPECT_GT(database->GetDataSpaceUsage(), 0.0f);
    EXPECT_GT(database->GetIndexSpaceUsage(), 0.0f);
    EXPECT_GE(database->GetSpaceAvailable(), 0);
    EXPECT_FALSE(database->GetSystemObject());
    // The database script is exactly one CREATE DATABASE line and GO, each ended with CRLF.
    EXPECT_EQ(Text(database->Script()), "CREATE DATABASE [TarnSample]\r\nGO\r\n");
}

TEST_F(DmoSample, KeysListTheirColumnsInKeyOrder)
{
    _TablePtr details = database->GetTables()->Item("Order Details");
    _KeyPtr primary = details->GetKeys()->Item("PK_Order_Details");
    EXPECT_EQ(primary->GetType(), SQLDMOKey_Primary);
    // The column text joins the names with ", " in key order, OrderID before ProductID.
    EXPECT_EQ(Text(primary->GetKeyColumns()->GetText()), "OrderID, ProductID");
    // A primary key refers to nothing, so it has no referenced columns and an empty referenced
    // table.
    EXPECT_EQ(primary->GetReferencedColumns()->GetCount(), 0);
    EXPECT_EQ(Text(primary->GetReferencedTable()), "");
    _KeyPtr toProducts = details->GetKeys()->Item("FK_OrderDetails_Products");
    // The referenced table comes back bracketed and owner-qualified, while a referenced column
    // comes back bare.
    EXPECT_EQ(Text(toProducts->GetReferencedTable()), "[dbo].[Products]");
    EXPECT_EQ(Text(toProducts->GetReferencedColumns()->Item(1)), "ProductID");
    EXPECT_EQ(details->ListUserPermissions("public")->GetCount(), 0);
}

TEST_F(DmoSample, ResultColumnsReportTheirServerTypes)
{
    _QueryResultsPtr results = database->ExecuteWithResults(
        "select top 1 CustomerID, CompanyName, OrderDate = getdate(), Freight = cast(1.5 as money) from Customers");
    // Result columns are 1-based; CompanyName, column 2, is not checked.
    EXPECT_EQ(results->GetColumnType(1), SQLDMO_DTypeInt4);
    EXPECT_EQ(results->GetColumnType(3), SQLDMO_DTypeDateTime);
    EXPECT_EQ(results->GetColumnType(4), SQLDMO_DTypeMoney);
    // Dates read as the server writes them, not in the local format.
    const std::string date = Text(results->GetColumnString(1, 3));
    // A date in the form yyyy-mm-dd hh:mi:ss.mmm has 23 characters, with '-' at index 4 and '.' at
    // index 19.
    ASSERT_EQ(date.size(), 23u);
    EXPECT_EQ(date[4], '-');
    EXPECT_EQ(date[19], '.');
}

} // namespace dmosample

namespace dmosample {

// An identity column reports the seed and step it was made with; any other
// column reports zero for both.
TEST_F(DmoSample, ColumnsReportTheirIdentitySeedAndStep)
{
    // With IDENTITY(100, 5), 100 is the seed and 5 is the step.
    database->ExecuteImmediate("CREATE TABLE dbo.SeedProbe (id int IDENTITY(100, 5) NOT NULL, note varchar(10) NULL)");
    _TablePtr table = database->GetTables()->Item("dbo.SeedProbe");
    ColumnsPtr columns = table->GetColumns();
    _ColumnPtr id = columns->Item("id");
    _ColumnPtr note = columns->Item("note");
    EXPECT_TRUE(id->GetIdentity());
    EXPECT_EQ(id->GetIdentitySeed(), 100);
    EXPECT_EQ(id->GetIdentityIncrement(), 5);
    EXPECT_FALSE(id->GetNotForRepl());
    EXPECT_FALSE(note->GetIdentity());
    EXPECT_EQ(note->GetIdentitySeed(), 0);
    EXPECT_EQ(note->GetIdentityIncrement(), 0);
    EXPECT_FALSE(note->GetNotForRepl());
    database->ExecuteImmediate("DROP TABLE dbo.SeedProbe");
}

// An identity NOT FOR REPLICATION says so, and its table's script keeps it.
TEST_F(DmoSample, AnIdentityNotForReplicationIsReportedAndScripted)
{
    // NOT FOR REPLICATION is placed between IDENTITY and NOT NULL, as the script is expected to
    // write it.
    database->ExecuteImmediate(
        "CREATE TABLE dbo.ReplProbe (id int IDENTITY(7, 2) NOT FOR REPLICATION NOT NULL, note varchar(10) NULL)");
    _TablePtr table = database->GetTables()->Item("dbo.ReplProbe");
    _ColumnPtr id = table->GetColumns()->Item("id");
    EXPECT_TRUE(id->GetIdentity());
    EXPECT_TRUE(id->GetNotForRepl());
    EXPECT_EQ(id->GetIdentitySeed(), 7);
    const std::string script = Text(table->Script());
    // The script writes a space after IDENTITY and a space after the comma, unlike the CREATE text
    // above.
    EXPECT_NE(script.find("[id] [int] IDENTITY (7, 2) NOT FOR REPLICATION NOT NULL"), std::string::npos) << script;
    database->ExecuteImmediate("DROP TABLE dbo.ReplProbe");
}

}  // namespace dmosample
