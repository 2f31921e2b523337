// Batches typed into a query window and run with F5: result tabs, their
// grids, the Output pane and the window's status.
#include "tests/session/querywindow/QueryWindowFixture.h"

#include <memory>

#include "platform/controls/grid/GridAutomation.h"
#include "session/FetchThreads.h"

namespace querytest {
namespace {

using Lines = std::vector<std::string>;

class QueryWindowRun : public QueryWindowTest {};

TEST_F(QueryWindowRun, TwoSelectsAndAPrintGiveTwoResultTabsAndTheirLinesInOrder)
{
    RunBatch(window, "select 1 as a, 'x' as b\nprint 'hello'\nselect 2 as c union all select 3\n");

    const auto grids = ResultGrids(window);
    ASSERT_EQ(grids.size(), 2u);
    EXPECT_EQ(Captions(grids[0]), (Lines{"a", "b"}));
    EXPECT_EQ(Cells(grids[0]), (std::vector<Lines>{{"1", "x"}}));
    EXPECT_EQ(Captions(grids[1]), (Lines{"c"}));
    EXPECT_EQ(Cells(grids[1]), (std::vector<Lines>{{"2"}, {"3"}}));
    EXPECT_EQ(OutputLines(), (Lines{"[1 row(s) affected (application specific)]", "hello",
                                    "[2 row(s) affected (application specific)]"}));
    EXPECT_EQ(window->m_strStatus, "Query batch completed");
}

// A grid that answers every call with a failure of its own, as a grid out
// of memory or in a broken state does.
class FailingGrid : public IDispatch {
public:
    HRESULT QueryInterface(REFIID, void** ppv) override
    {
        *ppv = this;
        return S_OK;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT* pctinfo) override
    {
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO* pExcepInfo, UINT*) override
    {
        if (pExcepInfo == nullptr)
            return E_FAIL;
        *pExcepInfo = {};
        pExcepInfo->bstrDescription = ::SysAllocString(u"The grid cannot add a column.");
        pExcepInfo->scode = E_FAIL;
        return DISP_E_EXCEPTION;
    }
};

// A call on the grid that fails while a result's columns are made does not
// escape the window's message loop: the setup keeps its text, for the fetch
// to end with.
TEST_F(QueryWindowRun, AGridFailingWhileItsColumnsAreMadeGivesItsTextToTheFetch)
{
    ADODB::_RecordsetPtr rows = window->m_pConnection->Execute("select 1 as a, 2 as b", nullptr, ADODB::adCmdText);
    ADODB::FieldsPtr fields = rows->GetFields();
    FailingGrid grid;
    ResultColumnsSetup setup{&grid, std::addressof(fields), nullptr, S_OK, {}};
    EXPECT_NO_THROW(SetupResultColumns(setup));
    EXPECT_EQ(std::string(setup.strGridFailure), "The grid cannot add a column.");
    rows->Close();
}

}  // namespace
}  // namespace querytest

namespace querytest {
namespace {

struct BatchCase {
    const char* name;
    std::string batch;
    size_t resultTabs;
    std::vector<std::string> output;
    const char* status;
};

class QueryWindowBatches : public QueryWindowTest {};

TEST_F(QueryWindowBatches, EachBatchGivesItsResultTabsOutputAndStatus)
{
    const std::string affected1 = "[1 row(s) affected (application specific)]";
    const BatchCase cases[] = {
        {"nothing comes back", "declare @x int\n", 0, {"The command(s) completed successfully."}, "Query batch completed"},
        {"an empty result", "select name from sysobjects where 1 = 0\n", 0,
         {"[0 row(s) affected (application specific)]"}, "Query batch completed"},
        {"a print alone", "print 'only this'\n", 0, {"only this"}, "Query batch completed"},
        {"a failing statement does not hide what follows",
         "select 1 as a\nselect 1/0 as z\nprint 'after'\n", 1,
         {affected1, "Divide by zero error encountered.", "after"}, "Query batch completed with errors"},
        {"errors and prints come in the order their statements ran",
         "select 1/0\nprint 'z1'\nselect 1/0\nprint 'z2'\n", 0,
         {"Divide by zero error encountered.", "z1", "Divide by zero error encountered.", "z2"},
         "Query batch completed with errors"},
        {"a statement a duplicate key ends is said to be terminated, before what follows",
         "set nocount on\ncreate table #k (a int constraint pk_k primary key)\ninsert #k values (1)\n"
         "insert #k values (1)\nprint 'z1'\ninsert #k values (1)\nprint 'z2'\ndrop table #k\n",
         0,
         {"Violation of PRIMARY KEY constraint 'pk_k'. Cannot insert duplicate key in object 'dbo.#k'. The duplicate key value is (1).",
          "The statement has been terminated.", "z1",
          "Violation of PRIMARY KEY constraint 'pk_k'. Cannot insert duplicate key in object 'dbo.#k'. The duplicate key value is (1).",
          "The statement has been terminated.", "z2"},
         "Query batch completed with errors"},
        {"an unknown table ends the batch", "select * from NoSuchTable\nprint 'never'\n", 0,
         {"Invalid object name 'NoSuchTable'."}, "Query batch completed with errors"},
        {"a row that breaks a foreign key names the key and where it conflicts",
         "insert into [Order Details] values ((select min(OrderID) from Orders), 9999, 1, 1, 0)\n", 0,
         {"The INSERT statement conflicted with the FOREIGN KEY constraint \"FK_OrderDetails_Products\". The "
          "conflict occurred in database \"TarnSample\", table \"dbo.Products\", column 'ProductID'.",
          "The statement has been terminated."},
         "Query batch completed with errors"},
        {"a refusal and the errors that lead to it give a row each, with no empty row between",
         "alter table Products drop column Discontinued\n", 0,
         {"The object 'DF_Products_Discontinued' is dependent on column 'Discontinued'.",
          "ALTER TABLE DROP COLUMN Discontinued failed because one or more objects access this column."},
         "Query batch completed with errors"},
        {"a message of two lines gives two rows", "print 'one' + char(10) + 'two'\n", 0, {"one", "two"},
         "Query batch completed"},
        {"empty lines inside a message keep their rows", "print 'first' + char(10) + char(10) + 'third'\n", 0,
         {"first", "", "third"}, "Query batch completed"},
        {"the break that ends a message opens no row", "print 'last' + char(13) + char(10)\n", 0, {"last"},
         "Query batch completed"},
        {"an empty message keeps its row", "print 'aa'\nprint ''\nprint 'bb'\n", 0, {"aa", "", "bb"},
         "Query batch completed"},
        {"a change of database is said once", "use master\nuse TarnSample\n", 0,
         {"Changed database context to 'master'.", "Changed database context to 'TarnSample'."},
         "Query batch completed"},
    };
    for (const BatchCase& c : cases) {
        ClearOutput();
        RunBatch(window, c.batch);
        EXPECT_EQ(ResultGrids(window).size(), c.resultTabs) << c.name;
        EXPECT_EQ(OutputLines(), c.output) << c.name;
        EXPECT_EQ(std::string(window->m_strStatus), c.status) << c.name;
    }
}

TEST_F(QueryWindowBatches, CellsShowNullBinaryAndLongTextWhole)
{
    const std::string longText(300, 'w');
    RunBatch(window, "select 'short' as t, null as n, cast('ab' as varbinary(2)) as b\nunion all select '" +
                         longText + "', 5, null\n");
    const auto grids = ResultGrids(window);
    ASSERT_EQ(grids.size(), 1u);
    const auto cells = Cells(grids[0]);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0], (Lines{"short", "NULL", "(...)<Binary>/<Raw>"}));
    EXPECT_EQ(cells[1][0], longText);
    EXPECT_EQ(cells[1][1], "5");
}

// A NULL cell is told from the text 'NULL': it is a null cell of the grid
// (which draws the word in the grey of disabled text), the text a text.
TEST_F(QueryWindowBatches, ANullCellIsANullCellOfTheGridAndTheTextNullIsText)
{
    RunBatch(window, "select null as n, 'NULL' as t");
    const auto grids = ResultGrids(window);
    ASSERT_EQ(grids.size(), 1u);
    auto* control = dynamic_cast<tw::grid::GridControlObject*>(grids[0]->m_Grid.GetControlUnknown());
    ASSERT_NE(control, nullptr);
    const tw::grid::GridDataset& dataset = control->Model()->Dataset();
    EXPECT_TRUE(dataset.IsNull(0, 0));
    EXPECT_FALSE(dataset.IsNull(0, 1));
    EXPECT_EQ(std::string(dataset.Text(0, 1)), "NULL");
}

// Fifteen characters show whole; a sixteenth is cut with "...". A character
// is cut whole, however many bytes it takes (two for an accented letter, four
// for one beyond the first 65536, a surrogate pair in UTF-16).
TEST_F(QueryWindowBatches, TheTitleShowsTheStartOfTheRunningBatch)
{
    struct Case {
        const char* batch;
        const char* shown;
    };
    const Case cases[] = {
        {"select 12345678", "select 12345678)"},
        {"select 123456789", "select 12345678...)"},
        {"select '\xC3\xA9\xC3\xA8\xC3\xA0\xC3\xA7' as x",
         "select '\xC3\xA9\xC3\xA8\xC3\xA0\xC3\xA7' a...)"},
        {"select '\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9'",
         "select '\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9')"},
        {"\xF0\x9D\x84\x9E select 1", "\xF0\x9D\x84\x9E select 1)"},
        {"select '\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D"
         "\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E'",
         "select '\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84"
         "\x9E\xF0\x9D\x84\x9E...)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.batch);
        RunBatchAsIs(window, c.batch);
        EXPECT_EQ(std::string(window->GetActiveDocument()->GetTitle()),
                  std::string("(embedded) - Untitled_1 - (") + c.shown);
    }
}


// Thousands of rows over many of the provider's pages, the last of them short,
// read into the grid in runs: every row once and in order. A row that cannot
// be read after them leaves the rows before it, and the Output says how many
// came and why they stopped.
class QueryWindowStreamedRows : public StreamingQueryWindowTest {};

TEST_F(QueryWindowStreamedRows, EveryRowArrivesInOrderUpToTheEndOrTheRowThatFails)
{
    const std::string number = "(a.d * 1000 + b.d * 100 + c.d * 10 + e.d)";
    const std::string from = " from Digits a, Digits b, Digits c, Digits e";
    struct Case {
        const char* name;
        std::string batch;
        int rows;
        Lines output;
    };
    const Case cases[] = {
        {"to the end", "select " + number + " as n, 10 / (" + number + " + 1) as q" + from + " where " + number +
                           " < 4321 order by n",
         4321, {"[4321 row(s) affected (application specific)]"}},
        // Unsorted, so that the rows before the failing one are sent first:
        // the joined tables are read in the order their rows were written.
        {"to a row that fails", "select " + number + " as n, 10 / (" + number + " - 4321) as q" + from,
         4321, {"[4321 row(s) affected (application specific)]", "Divide by zero error encountered."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearOutput();
        RunBatchAsIs(window, c.batch);
        EXPECT_EQ(OutputLines(), c.output);
        const auto grids = ResultGrids(window);
        ASSERT_EQ(grids.size(), 1u);
        const auto cells = Cells(grids[0]);
        ASSERT_EQ(int(cells.size()), c.rows);
        const bool failing = c.output.size() > 1;
        for (int n = 0; n < c.rows; ++n) {
            ASSERT_EQ(cells[size_t(n)].size(), 2u);
            ASSERT_EQ(cells[size_t(n)][0], std::to_string(n));
            ASSERT_EQ(cells[size_t(n)][1], std::to_string(failing ? 10 / (n - 4321) : 10 / (n + 1))) << n;
        }
    }
}

}  // namespace
}  // namespace querytest
