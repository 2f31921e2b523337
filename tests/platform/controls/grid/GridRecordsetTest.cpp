// A grid bound to a keyset recordset of the embedded server edits it live and
// sends the changes in one batch when saved, as the edit-mode grid uses it.
#include <gtest/gtest.h>

#include "platform/com/Bstr.h"
#include "tests/platform/ado/AdoTestSupport.h"
#include "tests/platform/controls/grid/GridControlFixture.h"
#include "tests/platform/controls/grid/GridEditingFixture.h"

namespace tw::grid {
namespace {

using namespace tw::grid::testing;
using namespace ADODB;

// Each test binds a new three-row table through a keyset recordset opened with
// adLockBatchOptimistic, so ADO keeps changes in the recordset until a batch update sends them.
class GridRecordsetTest : public GridEditingFixture {
protected:
    void SetUp() override
    {
        GridEditingFixture::SetUp();
        // The server's files outlive a test: each test has its own table.
        static int tables = 0;
        // The static counter gives tables Stock1, Stock2, and so on within one run, since earlier
        // tests' tables remain on the server.
        table = "Stock" + std::to_string(++tables);
        writer = adotest::OpenEmbedded();
        Run("create table " + table + " (id int, name varchar(20), qty int)");
        // One statement text holds three inserts: ids 1, 2, 3 with qty 10, 20, 30.
        Run("insert into " + table + " values (1, 'a', 10) insert into " + table + " values (2, 'b', 20) " +
            "insert into " + table + " values (3, 'c', 30)");
        recordset = _RecordsetPtr("ADODB.Recordset");
        // Ordered by id, so grid row r holds id r + 1 until rows are deleted.
        recordset->Open(("select * from " + table + " order by id").c_str(), _variant_t(static_cast<IDispatch*>(writer)), adOpenKeyset,
                        adLockBatchOptimistic, adCmdText);
        // The edit-mode grid's sequence: the recordset, Active, then columns for its fields.
        Call(Object(Get(controlDispatch, 1)), 317);
        // The recordset is passed by reference (DISPATCH_PROPERTYPUTREF) as an IUnknown, handing
        // the grid the recordset object itself.
        tw::com::InvokeOrRaise(controlDispatch, 55, DISPATCH_PROPERTYPUTREF,
                               {_variant_t(static_cast<IUnknown*>(recordset))});
        dataset = Object(Get(controlDispatch, 19));
        Put(dataset, 1001, {true});
        Call(Object(Get(controlDispatch, 1)), 332);
        settings = Object(Get(dataset, 1053));
        for (auto [id, value] : {std::pair{1104, 1}, {1105, 0}, {1106, 4}})
            Put(settings, id, {value});
        Pump();
    }

    // Runs on the writer connection, the same one the recordset was opened on.
    void Run(const std::string& statement) { writer->Execute(statement.c_str(), nullptr, adCmdText); }

    // Opens a new connection on every call and returns (id, qty) pairs in id order, so the result
    // shows only what the server holds, not the recordset's unsent changes.
    std::vector<std::pair<long, long>> SeenByAnotherConnection()
    {
        _ConnectionPtr reader = adotest::OpenEmbedded();
        _RecordsetPtr rows = reader->Execute(("select id, qty from " + table + " order by id").c_str(), nullptr, adCmdText);
        std::vector<std::pair<long, long>> seen;
        for (; !rows->GetEOF(); rows->MoveNext())
            seen.emplace_back(long(rows->GetCollect(0L)), long(rows->GetCollect(1L)));
        return seen;
    }

    // Column bound to the named field, matched ignoring case, or -1.
    int Column(const char* field) { return Model().Columns().IndexByFieldName(field); }

    std::string table;
    _ConnectionPtr writer;
    _RecordsetPtr recordset;
    IDispatchPtr dataset, settings;
};

// The three fields become three columns captioned with the field names; cell (2, qty) is id 3's
// 30.
TEST_F(GridRecordsetTest, TheRecordsetsFieldsAndRowsAreShown)
{
    ASSERT_EQ(Model().Columns().Count(), 3);
    EXPECT_EQ(Model().Columns().Item(1)->caption, "name");
    // Expects 3, the number of rows SetUp inserted.
    EXPECT_EQ(int(Get(controlDispatch, 9)), 3);
    EXPECT_EQ(Cell(2, Column("qty")), "30");
}

// A container's budget bounds what the rows read in take: the read stops at
// the first row refused and says so, each read lets the rows before go first,
// and without the budget the next read takes every row again.
TEST_F(GridRecordsetTest, ABudgetStopsTheReadAtTheFirstRowItRefuses)
{
    // The budget accepts two Take calls and refuses the third. Release resets the count, so each
    // read has room for two rows again, and releases counts how many reads began.
    struct TwoRows : GridLoadBudget {
        int rows = 0;
        int releases = 0;
        void Release() override
        {
            rows = 0;
            ++releases;
        }
        bool Take(int64_t bytes) override
        {
            EXPECT_GT(bytes, 0);
            // With rows at 2 the && short-circuits to false; otherwise ++rows > 0 is always true,
            // so the first two calls return true.
            return rows < 2 && ++rows > 0;
        }
    };
    IGridLoadBoundPtr bound(controlDispatch);
    ASSERT_NE(bound, nullptr);
    // S_FALSE before any cut read; after the read the budget stops, S_OK.
    EXPECT_EQ(bound->LastLoadCut(), S_FALSE);
    auto budget = std::make_shared<TwoRows>();
    bound->SetLoadBudget(budget);
    Call(settings, 1111);
    EXPECT_EQ(int(Get(controlDispatch, 9)), 2);
    EXPECT_EQ(bound->LastLoadCut(), S_OK);
    EXPECT_EQ(budget->releases, 1);
    EXPECT_EQ(Cell(1, Column("qty")), "20");
    // A second read under the same budget is cut again at 2 rows and calls Release once more.
    Call(settings, 1111);
    EXPECT_EQ(int(Get(controlDispatch, 9)), 2);
    EXPECT_EQ(budget->releases, 2);

    // Without the budget the next read takes all three rows and LastLoadCut returns to S_FALSE.
    bound->SetLoadBudget(nullptr);
    Call(settings, 1111);
    EXPECT_EQ(int(Get(controlDispatch, 9)), 3);
    EXPECT_EQ(bound->LastLoadCut(), S_FALSE);
}

// The grid edits id 1 to 11, adds id 4 and removes id 2. Another connection still sees the
// original three rows until Call(settings, 1113). After that call the other connection sees the
// new values.
TEST_F(GridRecordsetTest, EditsAppendsAndDeletesAreSeenByASecondConnectionOnlyAfterSave)
{
    EditWithF2(0, Column("qty"));
    Type("11");
    Key(VK_RETURN);
    ASSERT_EQ(grid->Editor(), nullptr);
    Call(dataset, 1024);
    Put(dataset, 1064, {"id", 4L});
    Put(dataset, 1064, {"name", "d"});
    Put(dataset, 1064, {"qty", 40L});
    Call(dataset, 1046);
    Call(dataset, 1039, {_variant_t(2L)});
    Call(dataset, 1027);

    using Rows = std::vector<std::pair<long, long>>;
    EXPECT_EQ(SeenByAnotherConnection(), (Rows{{1, 10}, {2, 20}, {3, 30}}));
    Call(settings, 1113, {0L});
    EXPECT_EQ(SeenByAnotherConnection(), (Rows{{1, 11}, {3, 30}, {4, 40}}));

    // Row 1 holds id 3 now that id 2 is gone, so the writer's 99 must show there after the next
    // read.
    Run("update " + table + " set qty = 99 where id = 3");
    Call(settings, 1111);
    EXPECT_EQ(int(Get(controlDispatch, 9)), 3);
    EXPECT_EQ(Cell(1, Column("qty")), "99");
}

// "lots" can't be stored in the int qty field. Return leaves the editor open and the cell at 20,
// and Escape abandons the edit, so the save leaves the server at 20.
TEST_F(GridRecordsetTest, AValueTheFieldCannotHoldKeepsTheEditorOpen)
{
    EditWithF2(1, Column("qty"));
    Type("lots");
    Key(VK_RETURN);
    EXPECT_NE(grid->Editor(), nullptr);
    EXPECT_EQ(Cell(1, Column("qty")), "20");
    Key(VK_ESCAPE);
    Call(settings, 1113, {0L});
    EXPECT_EQ(SeenByAnotherConnection()[1].second, 20);
}

// The writer changes id 1 after the recordset read it, and the server refuses the batch save under
// optimistic locking. The call raises DISP_E_EXCEPTION, and the cell keeps the typed 12, not the
// server's 15.
TEST_F(GridRecordsetTest, ASaveTheServerRefusesIsReportedAndKeepsTheEdits)
{
    EditWithF2(0, Column("qty"));
    Type("12");
    Key(VK_RETURN);
    Run("update " + table + " set qty = 15 where id = 1");  // changed meanwhile
    EXPECT_EQ(Failure(settings, 1113, DISPATCH_METHOD, {0L}), DISP_E_EXCEPTION);
    EXPECT_EQ(Cell(0, Column("qty")), "12");
}

// A bit shows as 1 and 0, as the results grid shows it; an edit stores 1 or 0, and NULL stays NULL.
TEST_F(GridRecordsetTest, ABitShowsAndStoresAsOneAndZero)
{
    // A separate table, suffixed b, is bound the same way SetUp binds, leaving the fixture's table
    // alone.
    Run("create table " + table + "b (id int, flag bit)");
    Run("insert into " + table + "b values (1, 1) insert into " + table + "b values (2, 0) insert into " + table +
        "b values (3, NULL)");
    _RecordsetPtr bits("ADODB.Recordset");
    bits->Open(("select * from " + table + "b order by id").c_str(), _variant_t(static_cast<IDispatch*>(writer)),
               adOpenKeyset, adLockBatchOptimistic, adCmdText);
    Call(Object(Get(controlDispatch, 1)), 317);
    tw::com::InvokeOrRaise(controlDispatch, 55, DISPATCH_PROPERTYPUTREF, {_variant_t(static_cast<IUnknown*>(bits))});
    Call(Object(Get(controlDispatch, 1)), 332);
    Pump();
    const int flag = Column("flag");
    ASSERT_GE(flag, 0);
    EXPECT_EQ(Cell(0, flag), "1");
    EXPECT_EQ(Cell(1, flag), "0");
    // Row 2's NULL must be a null dataset cell, not text; FieldOfColumn maps the column to its
    // field.
    EXPECT_TRUE(Model().Dataset().IsNull(2, Model().FieldOfColumn(flag)));

    EditWithF2(0, flag);
    Type("0");
    Key(VK_RETURN);
    EditWithF2(1, flag);
    Type("1");
    Key(VK_RETURN);
    ASSERT_EQ(grid->Editor(), nullptr);
    Call(settings, 1113, {0L}); // saves
    _ConnectionPtr reader = adotest::OpenEmbedded();
    // Each row reads back as "set:<value>" or "null", so a stored 0 is told apart from NULL.
    _RecordsetPtr rows = reader->Execute(
        ("select cast(flag as int), case when flag is null then 'null' else 'set' end from " + table + "b order by id")
            .c_str(),
        nullptr, adCmdText);
    std::vector<std::string> seen;
    for (; !rows->GetEOF(); rows->MoveNext())
        seen.push_back(std::string(_bstr_t(rows->GetCollect(1L))) +
                       (rows->GetCollect(0L).vt == VT_NULL ? "" : ":" + std::to_string(long(rows->GetCollect(0L)))));
    EXPECT_EQ(seen, (std::vector<std::string>{"set:0", "set:1", "null"}));
    EXPECT_EQ(Cell(0, flag), "0");
    EXPECT_EQ(Cell(1, flag), "1");
}

// A decimal, numeric or money value shows every place of its column's
// scale, as the results grid shows it: when read, when typed with fewer
// places, after the save, and read again; the server holds what is shown.
TEST_F(GridRecordsetTest, ExactNumbersShowTheirColumnsScale)
{
    Run("create table " + table + "x (id int, d decimal(9,2), n numeric(9,3), m money)");
    Run("insert into " + table + "x values (1, 1.50, 1.5, 1.5) insert into " + table +
        "x values (2, -0.3, 2.25, 7) insert into " + table + "x values (3, NULL, NULL, NULL)");
    _RecordsetPtr exact("ADODB.Recordset");
    exact->Open(("select * from " + table + "x order by id").c_str(), _variant_t(static_cast<IDispatch*>(writer)),
                adOpenKeyset, adLockBatchOptimistic, adCmdText);
    Call(Object(Get(controlDispatch, 1)), 317);
    tw::com::InvokeOrRaise(controlDispatch, 55, DISPATCH_PROPERTYPUTREF, {_variant_t(static_cast<IUnknown*>(exact))});
    Call(Object(Get(controlDispatch, 1)), 332);
    Pump();
    struct Case {
        const char* field;
        std::string read[2];  // rows 1 and 2 as read
        std::string typed;    // into row 1
        std::string shown;    // what the cell and the server then hold
    };
    // The cases run in order on the same row 1, so the fourth starts from the 2.50 the first one
    // saved; 4.125 typed into decimal(9,2) becomes 4.13 in the cell and on the server.
    const Case cases[] = {
        {"d", {"1.50", "-0.30"}, "2.5", "2.50"},
        {"n", {"1.500", "2.250"}, "2.5", "2.500"},
        {"m", {"1.5000", "7.0000"}, "2.5", "2.5000"},
        {"d", {"2.50", "-0.30"}, "4.125", "4.13"},
    };
    // Reads id 1's value as text through a new connection, converted with style 2, for comparison
    // with the cell.
    const auto serverText = [&](const char* field) {
        _RecordsetPtr rows = adotest::OpenEmbedded()->Execute(
            ("select convert(varchar(30), " + std::string(field) + ", 2) from " + table + "x where id = 1").c_str(),
            nullptr, adCmdText);
        // A missing row yields "no row", so the comparison fails instead of GetCollect being
        // called at EOF.
        return rows->GetEOF() ? std::string("no row") : std::string(_bstr_t(rows->GetCollect(0L)));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " typed " + c.typed);
        const int column = Column(c.field);
        ASSERT_GE(column, 0);
        EXPECT_EQ(Cell(0, column), c.read[0]);
        EXPECT_EQ(Cell(1, column), c.read[1]);
        EXPECT_TRUE(Model().Dataset().IsNull(2, Model().FieldOfColumn(column)));
        EditWithF2(0, column);
        Type(c.typed);
        Key(VK_RETURN);
        ASSERT_EQ(grid->Editor(), nullptr);
        EXPECT_EQ(Cell(0, column), c.shown) << "typed";
        Call(settings, 1113, {0L});
        EXPECT_EQ(Cell(0, column), c.shown) << "saved";
        EXPECT_EQ(serverText(c.field), c.shown);
        Call(settings, 1111);
        EXPECT_EQ(Cell(0, column), c.shown) << "read again";
        EXPECT_EQ(Cell(1, column), c.read[1]) << "read again";
    }
}

// A text holding a NUL is shown, edited and saved whole: the characters
// after the NUL are neither hidden in the cell and its editor nor lost when
// the edited text goes back to the server.
TEST_F(GridRecordsetTest, ATextHoldingANulIsEditedAndSavedWhole)
{
    using namespace std::string_literals;
    struct Case {
        const char* name;
        UINT key;  // where the caret goes before typing
        std::string typed;
        std::string saved;
    };
    // The s literals keep the embedded NUL that a C string would end at. End types after "cd" and
    // Home before "a", so text on both sides of the NUL is edited.
    const Case cases[] = {
        {"typed at the end", VK_END, "Z", "ab\0cdZ"s},
        {"typed at the start", VK_HOME, "Y", "Yab\0cd"s},
    };
    const int name = Column("name");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case resets id 2's name and reads again, so the second case doesn't start from the
        // text the first one saved.
        Run("update " + table + " set name = 'ab' + char(0) + 'cd' where id = 2");
        Call(settings, 1111);
        EXPECT_EQ(Cell(1, name), "ab\0cd"s);
        EditWithF2(1, name);
        ASSERT_NE(grid->Editor(), nullptr);
        EXPECT_EQ(grid->Editor()->Text(), "ab\0cd"s);
        Key(c.key);
        Type(c.typed);
        Key(VK_RETURN);
        ASSERT_EQ(grid->Editor(), nullptr);
        EXPECT_EQ(Cell(1, name), c.saved);
        Call(settings, 1113, {0L});
        _RecordsetPtr rows = adotest::OpenEmbedded()->Execute(
            ("select name from " + table + " where id = 2").c_str(), nullptr, adCmdText);
        ASSERT_FALSE(rows->GetEOF());
        const _variant_t stored = rows->GetCollect(0L);
        ASSERT_EQ(stored.vt, VT_BSTR);
        // The stored BSTR is converted to UTF-8 and compared whole, NUL and following characters
        // included.
        EXPECT_EQ(tw::BstrToUtf8(stored.bstrVal), c.saved);
    }
}

// A grid never given a recordset raises DISP_E_EXCEPTION for both calls.
TEST(GridRecordsetUnbound, RefreshAndSaveWithoutARecordsetFail)
{
    IDispatchPtr grid = CreateGridControl();
    IDispatchPtr settings = Object(Get(Object(Get(grid, 19)), 1053));
    EXPECT_EQ(Failure(settings, 1111, DISPATCH_METHOD), DISP_E_EXCEPTION);
    EXPECT_EQ(Failure(settings, 1113, DISPATCH_METHOD, {0L}), DISP_E_EXCEPTION);
}

}  // namespace
}  // namespace tw::grid
