// A forward-only result read over many pages: the provider writes each new
// row over one the reader is done with, so a cell must never keep what the
// row before held (a NULL after text, a short text after a long one, fewer
// values after more).
#include <string>
#include <vector>

#include "tests/platform/ado/AdoTestSupport.h"

using namespace ADODB;
using adotest::OpenEmbedded;

namespace adostreamvalues {

constexpr const char* kDatabase = "TarnSample";

// Fixture that rebuilds its tables before each test; Run sends batch text, and ExpectedLabel
// repeats the SQL label formula so the tests can check any row.
class StreamedValues : public testing::Test {
protected:
    // Drops before it creates, so every test starts from the same 6000 rows whatever an earlier
    // run left behind.
    void SetUp() override
    {
        connection = OpenEmbedded(kDatabase);
        // A CommandTimeout of 0 makes ADO wait without limit, so the long inserts and scans are
        // never cut off.
        connection->PutCommandTimeout(0);
        Run("if object_id('ValueRows') is not null drop table ValueRows");
        Run("if object_id('Digits') is not null drop table Digits");
        // Ten digits, cross-joined four times below, give every n from 0 to 9999; the filter keeps
        // 0 to 5999.
        Run("create table Digits (t int)");
        for (int t = 0; t < 10; ++t)
            Run(("insert into Digits values (" + std::to_string(t) + ")").c_str());
        Run("create table ValueRows (n int primary key, label varchar(40) null, price decimal(9,2) null, "
            "added datetime null)");
        // Each column is NULL on its own rhythm, and the label's length changes every row.
        Run("insert into ValueRows select n, "
            "case when n % 3 = 0 then null else 'row ' + cast(n as varchar(10)) + substring('abcdefghij', 1, n % 11) end, "
            "case when n % 5 = 2 then null else n * 0.25 end, "
            "case when n % 4 = 1 then null else dateadd(day, n % 28, '2024-02-01') end "
            "from (select a.t * 1000 + b.t * 100 + c.t * 10 + d.t as n from Digits a, Digits b, Digits c, Digits d) s "
            "where n < 6000");
    }

    void Run(const char* text) { connection->Execute(text, nullptr, adCmdText); }

    // Mirrors substring('abcdefghij', 1, n % 11): n = 13 gives 13 % 11 = 2, so "row 13ab"; n = 22
    // gives 0 letters, so "row 22". Rows with n % 3 == 0 are NULL in the table and never reach
    // this.
    static std::string ExpectedLabel(long n)
    {
        return "row " + std::to_string(n) + std::string("abcdefghij").substr(0, size_t(n % 11));
    }

    _ConnectionPtr connection;
};

TEST_F(StreamedValues, EveryCellIsItsOwnRowsValueAcrossPages)
{
    _RecordsetPtr rs("ADODB.Recordset");
    rs->Open("select n, label, price, added from ValueRows order by n",
             _variant_t(static_cast<IDispatch*>(connection)), adOpenForwardOnly, adLockReadOnly, adCmdText);
    // Fetched once and reused for every row, so each read must show the current row's values, not
    // values held from an earlier page.
    FieldsPtr fields = rs->GetFields();
    long expected = 0;
    // expected advances with MoveNext, so a skipped or repeated row fails the next check on n.
    for (; !rs->GetEOF(); rs->MoveNext(), ++expected) {
        const long n = static_cast<long>(fields->GetItem(0L)->GetValue());
        ASSERT_EQ(n, expected);
        const _variant_t label = fields->GetItem(1L)->GetValue();
        if (n % 3 == 0)
            ASSERT_EQ(label.vt, VT_NULL) << n;
        else
            ASSERT_EQ(adotest::Text(label), ExpectedLabel(n)) << n;
        const _variant_t price = fields->GetItem(2L)->GetValue();
        // Every value is a multiple of 0.25, at most 1499.75, which decimal(9,2) and a double both
        // hold exactly, so an exact comparison is sound.
        if (n % 5 == 2)
            ASSERT_EQ(price.vt, VT_NULL) << n;
        else
            ASSERT_DOUBLE_EQ(static_cast<double>(price), n * 0.25) << n;
        const _variant_t added = fields->GetItem(3L)->GetValue();
        // A NULL here, after a date in the row before, must come back as VT_NULL and not as the
        // earlier date.
        if (n % 4 == 1) {
            ASSERT_EQ(added.vt, VT_NULL) << n;
        } else {
            ASSERT_EQ(added.vt, VT_DATE) << n;
            SYSTEMTIME parts{};
            ASSERT_TRUE(VariantTimeToSystemTime(added.date, &parts));
            // n % 28 adds at most 27 days to the base day, which stays in the same month, so the
            // yyyymmdd number is the base plus n % 28 (n = 30 adds 2).
            ASSERT_EQ(parts.wYear * 10000 + parts.wMonth * 100 + parts.wDay, 20240201 + n % 28) << n;
        }
    }
    // 6000 here means the loop reached EOF only after the last row.
    EXPECT_EQ(expected, 6000);
}

// One result after another on the same connection: the second's rows are
// never written over the first's, whose shape differs.
TEST_F(StreamedValues, ResultsOfAnotherShapeFollowOnTheSameConnection)
{
    // The second round proves the connection takes a new batch once both results of the first are
    // read.
    for (int round = 0; round < 2; ++round) {
        _RecordsetPtr rs("ADODB.Recordset");
        rs->Open("select n, label from ValueRows where n % 2 = 0 order by n; select n from ValueRows order by n desc",
                 _variant_t(static_cast<IDispatch*>(connection)), adOpenForwardOnly, adLockReadOnly, adCmdText);
        long rows = 0;
        for (; !rs->GetEOF(); rs->MoveNext(), ++rows) {
            ASSERT_EQ(rs->GetFields()->GetCount(), 2);
            const long n = static_cast<long>(rs->GetFields()->GetItem(0L)->GetValue());
            ASSERT_EQ(n, rows * 2);
            const _variant_t label = rs->GetFields()->GetItem(1L)->GetValue();
            // The "(null)" marker puts NULL and text into one comparison, so a stale label and a
            // missing NULL fail the same way.
            ASSERT_EQ(n % 3 == 0 ? std::string("(null)") : ExpectedLabel(n),
                      label.vt == VT_NULL ? std::string("(null)") : adotest::Text(label));
        }
        // Even n from 0 to 5998 make 3000 rows.
        EXPECT_EQ(rows, 3000);
        _variant_t affected;
        _RecordsetPtr next = rs->NextRecordset(&affected);
        ASSERT_NE(next, nullptr);
        ASSERT_EQ(next->GetFields()->GetCount(), 1);
        // The second result runs from 5999 down to 0; after 6000 rows expected ends at -1.
        long expected = 5999;
        for (; !next->GetEOF(); next->MoveNext(), --expected)
            ASSERT_EQ(static_cast<long>(next->GetFields()->GetItem(0L)->GetValue()), expected);
        EXPECT_EQ(expected, -1);
    }
}

// A Fields object and its Field objects kept across results: each result's
// fields by number, their types, and a number past the last refused.
TEST_F(StreamedValues, FieldsKeptAcrossResultsAnswerForTheCurrentOne)
{
    struct Shape {
        std::vector<DataTypeEnum> types;
    };
    // One entry per statement of the batch, in order: int, varchar, decimal and datetime map to
    // these ADO types.
    const Shape shapes[] = {
        {{adInteger, adVarChar, adNumeric, adDBTimeStamp}},
        {{adVarChar}},
        {{adDBTimeStamp, adInteger}},
    };
    _RecordsetPtr rs("ADODB.Recordset");
    rs->Open("select n, label, price, added from ValueRows where n < 3; select label from ValueRows where n = 1; "
             "select added, n from ValueRows where n = 2",
             _variant_t(static_cast<IDispatch*>(connection)), adOpenForwardOnly, adLockReadOnly, adCmdText);
    FieldsPtr fields = rs->GetFields();
    // These four Field objects come from the first result and are never fetched again, so later
    // checks see whether they follow the current result.
    std::vector<FieldPtr> kept;
    for (long i = 0; i < 4; ++i)
        kept.push_back(fields->GetItem(i));
    for (const Shape& shape : shapes) {
        // The column counts 4, 1 and 2 differ, so the trace names the result that failed.
        SCOPED_TRACE(shape.types.size());
        ASSERT_EQ(fields->GetCount(), long(shape.types.size()));
        for (long i = 0; i < 4; ++i) {
            if (i < long(shape.types.size())) {
                EXPECT_EQ(fields->GetItem(i)->GetType(), shape.types[size_t(i)]) << i;
                EXPECT_EQ(kept[size_t(i)]->GetType(), shape.types[size_t(i)]) << i;
            } else {
                // An index past the current result's last column must fail for a fresh lookup and
                // for a kept Field alike.
                EXPECT_THROW(fields->GetItem(i), _com_error) << i;
                EXPECT_THROW(kept[size_t(i)]->GetType(), _com_error) << i;
            }
        }
        _variant_t affected;
        rs = rs->NextRecordset(&affected);
        // A null next result ends the walk early; otherwise the loop stops after the third shape.
        if (!rs)
            break;
        fields = rs->GetFields();
    }
}

// Text cells written over one another through many pages: longer, shorter,
// empty, NULL and not ASCII, each read back as its own row's text.
TEST_F(StreamedValues, TextOfAnyLengthOrScriptReplacesTheRowBefore)
{
    Run("if object_id('TextRows') is not null drop table TextRows");
    Run("create table TextRows (n int primary key, t nvarchar(60) null)");
    // n % 6 picks NULL, empty, non-ASCII, n % 50 x's, digits, or 50 - n % 50 y's (n = 53 gives 47
    // y's), so lengths rise and fall from row to row.
    Run("insert into TextRows select n, case n % 6 when 0 then null when 1 then N'' "
        "when 2 then N'na\u00efve ' + cast(n as nvarchar(10)) when 3 then replicate(N'x', n % 50) "
        "when 4 then cast(n as nvarchar(10)) else replicate(N'y', 50 - n % 50) end "
        "from (select a.t * 1000 + b.t * 100 + c.t * 10 + d.t as n from Digits a, Digits b, Digits c, Digits d) s "
        "where n < 3000");
    auto expected = [](long n) -> std::string {
        switch (n % 6) {
        case 0: return "(null)";
        // Empty text must stay distinct from the "(null)" marker, so an empty cell is never read
        // as NULL.
        case 1: return "";
        case 2: return "na\u00efve " + std::to_string(n);
        case 3: return std::string(size_t(n % 50), 'x');
        case 4: return std::to_string(n);
        default: return std::string(size_t(50 - n % 50), 'y');
        }
    };
    _RecordsetPtr rs("ADODB.Recordset");
    rs->Open("select n, t from TextRows order by n", _variant_t(static_cast<IDispatch*>(connection)),
             adOpenForwardOnly, adLockReadOnly, adCmdText);
    long n = 0;
    for (; !rs->GetEOF(); rs->MoveNext(), ++n) {
        ASSERT_EQ(static_cast<long>(rs->GetFields()->GetItem(0L)->GetValue()), n);
        const _variant_t text = rs->GetFields()->GetItem(1L)->GetValue();
        ASSERT_EQ(text.vt == VT_NULL ? std::string("(null)") : adotest::Text(text), expected(n)) << n;
    }
    // n counts rows read; 3000 means none was lost or repeated.
    EXPECT_EQ(n, 3000);
}

} // namespace adostreamvalues
