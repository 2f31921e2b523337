// A result's cells reach a recordset as views of the server's own storage:
// each must come out as exactly the VARIANT the general conversion makes of
// the server's value, for every type, over several pages, written over rows
// of other values, whether the rows are streamed or kept whole.
#include <cstring>
#include <string>
#include <vector>

#include "platform/ado/ValueMapping.h"
#include <sqlite3.h>

#include <filesystem>

#include "platform/server/BufferedSink.h"
#include "platform/server/Server.h"
#include "platform/server/SqlFunctions.h"
#include "tests/platform/ado/AdoTestSupport.h"
#include "tests/platform/ado/SameVariant.h"

using namespace ADODB;

namespace adostreamtypes {

// Used both as the embedded database to open and, with ".db" added, as the name of its file in the
// server's data directory.
constexpr const char* kDatabase = "TarnSample";
constexpr int kBaseRows = 6;
// Query orders by copy then base row, so streamed row r is base row r % 6 of copy r / 6: row 7,
// for example, is base row 1 of copy 1.
constexpr int kCopies = 100; // 600 rows: several pages

// A column and the six values of its base rows, as T-SQL literals.
struct Column {
    const char* name;
    const char* type;
    // Indexed by the base row's n, from 0 to 5; the literal is put as it stands into an insert, so
    // "NULL" stores a null.
    const char* values[kBaseRows];
};

// The recordset's field i + 1 is kColumns[i], since n comes first in both the table and Query.
const Column kColumns[] = {
    {"i", "int", {"0", "-2147483648", "2147483647", "NULL", "7", "42"}},
    {"bi", "bigint", {"5000000000", "-1", "NULL", "0", "-9223372036854775807", "12"}},
    {"si", "smallint", {"-32768", "300", "NULL", "0", "1", "32767"}},
    {"ti", "tinyint", {"255", "0", "NULL", "1", "17", "200"}},
    {"bt", "bit", {"1", "0", "NULL", "1", "0", "1"}},
    {"r", "real", {"1.5", "NULL", "-0.25", "3.4e38", "0", "0.1"}},
    {"f", "float", {"0.1", "1e300", "NULL", "-2.5", "0", "123456789.125"}},
    {"m", "money", {"12.34", "-0.0001", "922337203685477.5807", "NULL", "0", "5"}},
    {"sm", "smallmoney", {"1.5", "NULL", "-214748.3648", "0.01", "0", "99"}},
    {"d", "decimal(9,2)", {"12.5", "12.25", "0", "-0.01", "NULL", "1234567.89"}},
    {"dz", "decimal(5,0)", {"7", "-12345", "NULL", "0", "99999", "1"}},
    {"dl", "decimal(38,10)",
     {"12345678901234567890.0123456789", "-1", "NULL", "0.0000000001", "12345678901234567890.5", "-9999999999999999999.9999999999"}},
    {"nm", "numeric(18,4)", {"99999999999999.9999", "0.1", "-3", "NULL", "0", "1.2345"}},
    // Eighteen digits and nineteen, with a sign, below one, and zero.
    {"de", "decimal(19,2)",
     {"-9999999999999999.99", "0.05", "99999999999999999.99", "-0.50", "NULL", "0"}},
    {"dt", "datetime",
     {"'2024-01-05 10:07:00'", "'1753-01-01'", "'1899-12-29 23:59:59.997'", "NULL", "'9999-12-31 23:59:59.997'",
      "'1900-01-01 00:00:00.003'"}},
    {"df", "datetime",
     {"'2003-04-05 10:20:30.123'", "'2024-01-05 10:07:00.5'", "NULL", "'1899-12-30 00:00:00'",
      "'1753-01-01 00:00:00.007'", "'2079-06-06 23:59:00.01'"}},
    {"sd", "smalldatetime", {"'2024-02-29 12:30'", "NULL", "'1900-01-01'", "'2079-06-06'", "'1999-12-31 23:59'",
                             "'2000-01-01'"}},
    {"ch", "char(6)", {"'ab'", "NULL", "''", "'abcdef'", "'x y'", "'1'"}},
    {"nc", "nchar(4)", {"N'\u00e9'", "N''", "NULL", "N'abcd'", "N'\u65e5\u672c'", "N'z'"}},
    {"vc", "varchar(40)",
     {"'customer 42'", "''", "'0123456789012345678901234567890123456789'", "NULL", "'a'", "'true'"}},
    {"nv", "nvarchar(30)", {"N'na\u00efve'", "N'\u65e5\u672c\u8a9e'", "NULL", "N''", "N'ascii again'", "N'\u00ff'"}},
    {"tx", "text", {"'a long text value'", "NULL", "''", "'x'", "'another'", "'last text'"}},
    {"nt", "ntext", {"N'\u00e9t\u00e9'", "N'plain'", "NULL", "N''", "N'\u4e2d'", "N'ok'"}},
    {"bn", "binary(4)", {"0x0102", "NULL", "0xFFFFFFFF", "0x00", "0x", "0xABCDEF01"}},
    {"vb", "varbinary(10)", {"0x", "0xFF00FF", "NULL", "0x00000000000000000001", "0x41", "0x4142"}},
    {"g", "uniqueidentifier",
     {"'6F9619FF-8B86-D011-B42D-00C04FC964FF'", "NULL", "'00000000-0000-0000-0000-000000000000'",
      "'6F9619FF-8B86-D011-B42D-00C04FC964FE'", "NULL", "'A0000000-0000-0000-0000-00000000000A'"}},
};

using adotest::SameVariant;

class StreamedTypes : public testing::Test {
protected:
    // The tables are dropped first so that each run starts from only the rows made here, even if a
    // database file already exists.
    void SetUp() override
    {
        connection = adotest::OpenEmbedded(kDatabase);
        Run("if object_id('TypeRows') is not null drop table TypeRows");
        Run("if object_id('Copies') is not null drop table Copies");
        // n is the base row number, which the inserts below give as 0 to 5.
        std::string create = "create table TypeRows (n int primary key";
        for (const Column& c : kColumns)
            create += std::string(", ") + c.name + " " + c.type + " null";
        Run(create + ")");
        for (int row = 0; row < kBaseRows; ++row) {
            std::string insert = "insert into TypeRows values (" + std::to_string(row);
            for (const Column& c : kColumns)
                insert += std::string(", ") + c.values[row];
            Run(insert + ")");
        }
        // This must follow the inserts, since it updates rows 0 and 4 that must already exist, and
        // come before the reads so those rows carry the short text.
        StoreShortDecimalText();
        Run("create table Copies (k int)");
        for (int k = 0; k < kCopies; ++k)
            Run("insert into Copies values (" + std::to_string(k) + ")");
    }

    void Run(const std::string& text) { connection->Execute(text.c_str(), nullptr, adCmdText); }

    // Decimal text with fewer decimals than its column's scale, as a file
    // written by other means may hold, straight into the table's file.
    void StoreShortDecimalText()
    {
        // The file is opened with sqlite directly, beside the open ADO connection, so the values
        // bypass the server's own conversion on insert.
        const std::filesystem::path file =
            std::filesystem::path(tw::server::Server::Shared()->DataDirectory()) / (std::string(kDatabase) + ".db");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK) << file;
        // The server's SQL functions are registered on this handle too, so the updates run with
        // the functions the server provides.
        tw::server::SqlFunctions::Register(db, nullptr);
        char* error = nullptr;
        // Each value has fewer decimals than its column's scale: d (scale 2) gets '12.5', nm
        // (scale 4) gets '-3', and dl (scale 10) gets one decimal.
        const int rc = sqlite3_exec(db,
                                    "UPDATE TypeRows SET d = '12.5', nm = '-3' WHERE n = 0; "
                                    "UPDATE TypeRows SET dl = '12345678901234567890.5' WHERE n = 4",
                                    nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_stmt* check = nullptr;
        // typeof reports "text" for each column only if the update stored a string; "texttext"
        // shows both d and nm in row 0 kept their short text rather than a number.
        sqlite3_prepare_v2(db, "SELECT typeof(d) || typeof(nm) FROM TypeRows WHERE n = 0", -1, &check, nullptr);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "texttext");
        sqlite3_finalize(check);
        sqlite3_close(db);
    }

    // Every column of the base rows, once a copy, so that each cell is
    // written over a cell of another value.
    static std::string Query()
    {
        std::string select = "select t.n";
        for (const Column& c : kColumns)
            select += std::string(", t.") + c.name;
        // Because of the ordering, each cell follows the same column's cell from the previous base
        // row, which holds another value or a null.
        return select + " from TypeRows t, Copies c order by c.k, t.n";
    }

    // What the general conversion makes of the server's values, row by row.
    std::vector<std::vector<_variant_t>> Expected()
    {
        // Expected asks a session of the shared server directly, skipping ADO, and buffers the
        // whole result in the sink.
        tw::server::LoginInfo login;
        login.database = kDatabase;
        auto session = tw::server::Server::Shared()->Connect(login);
        tw::server::BufferedSink sink;
        session->Execute(Query(), sink);
        EXPECT_FALSE(sink.HasError());
        std::vector<std::vector<_variant_t>> rows;
        // Anything other than one result set yields no rows, and the test's size check then fails.
        if (sink.resultSets.size() != 1)
            return rows;
        const tw::server::ResultSet& result = sink.resultSets[0];
        for (const tw::server::Row& row : result.rows) {
            std::vector<_variant_t> values;
            for (size_t i = 0; i < row.size(); ++i)
                values.push_back(tw::ado::VariantFromValue(row[i], tw::ado::FieldFromColumn(result.columns[i])));
            rows.push_back(std::move(values));
        }
        return rows;
    }

    _ConnectionPtr connection;
};

TEST_F(StreamedTypes, EveryTypeComesOutAsTheGeneralConversionMakesIt)
{
    const std::vector<std::vector<_variant_t>> expected = Expected();
    // 6 base rows times 100 copies gives 600 rows.
    ASSERT_EQ(expected.size(), size_t(kBaseRows * kCopies));
    const struct {
        const char* name;
        CursorTypeEnum cursor;
    } reads[] = {{"streamed", adOpenForwardOnly}, {"kept whole", adOpenStatic}};
    for (const auto& read : reads) {
        SCOPED_TRACE(read.name);
        _RecordsetPtr rs("ADODB.Recordset");
        // The client location is set first and then replaced by the server location for the
        // forward-only read only.
        rs->PutCursorLocation(adUseClient);
        if (read.cursor == adOpenForwardOnly)
            rs->PutCursorLocation(adUseServer);
        rs->Open(Query().c_str(), _variant_t(static_cast<IDispatch*>(connection)), read.cursor, adLockReadOnly,
                 adCmdText);
        FieldsPtr fields = rs->GetFields();
        // n plus the 26 columns gives 27 fields.
        ASSERT_EQ(fields->GetCount(), long(std::size(kColumns) + 1));
        size_t row = 0;
        // row counts the rows read, so the check after the loop compares it with the expected
        // count.
        for (; !rs->GetEOF(); rs->MoveNext(), ++row) {
            // This stops the test if the recordset gives more rows than the server returned.
            ASSERT_LT(row, expected.size());
            for (long i = 0; i < fields->GetCount(); ++i) {
                const _variant_t value = fields->GetItem(i)->GetValue();
                const char* column = i == 0 ? "n" : kColumns[i - 1].name;
                // SameVariant compares doubles and dates bit for bit, so a conversion that rounds
                // differently still fails here; the message gives the row, column name, variant
                // types and both values as SQL literals.
                ASSERT_TRUE(SameVariant(expected[row][size_t(i)], value))
                    << "row " << row << " column " << column << ": " << expected[row][size_t(i)].vt << " "
                    << tw::ado::SqlLiteral(expected[row][size_t(i)]) << " against " << value.vt << " "
                    << tw::ado::SqlLiteral(value);
            }
        }
        // This catches a recordset that reached EOF before giving every row.
        EXPECT_EQ(row, expected.size());
    }
}

} // namespace adostreamtypes
