// ANSI_PADDING and ANSI_WARNINGS as they change what a column stores: with
// padding off a variable-length value loses its trailing blanks (a binary one
// its trailing zero bytes); with warnings off a value too long for its column
// is cut to the column's length instead of being refused.
#include "ServerFixture.h"

namespace tw::server::test {

namespace {

struct StorageCase {
    const char* options;
    const char* statement;
    const char* stored;  // "value|datalength" of each column, or "" when refused
};

} // namespace

using AnsiStorageOptionsTest = ServerTest;

TEST_F(AnsiStorageOptionsTest, PaddingAndWarningsOffChangeWhatAColumnKeeps)
{
    const StorageCase rows[] = {
        {"", "INSERT t (v) VALUES ('abcdefgh')", ""},
        {"", "INSERT t (v, n, b) VALUES ('ab  ', N'x  ', 0x0100)", "ab  |4 x  |6 0x0100|2"},
        {"SET ANSI_WARNINGS OFF", "INSERT t (v) VALUES ('abcdefgh')", "abcde|5 NULL|NULL NULL|NULL"},
        {"SET ANSI_WARNINGS OFF", "INSERT t (v, n) SELECT 'abcdefgh', N'Grüße, Welt'",
         "abcde|5 Grüße|10 NULL|NULL"},
        {"SET ANSI_WARNINGS OFF", "INSERT t (v) VALUES ('ab') UPDATE t SET v = 'xyzxyzxyz'",
         "xyzxy|5 NULL|NULL NULL|NULL"},
        {"SET ANSI_WARNINGS OFF", "INSERT t (b) VALUES (0x0102030405)", "NULL|NULL NULL|NULL 0x010203|3"},
        {"SET ANSI_WARNINGS OFF", "INSERT t (c) VALUES ('abcdefgh')", "NULL|NULL NULL|NULL NULL|NULL"},
        {"SET ANSI_PADDING OFF", "INSERT t (v, n, b) VALUES ('ab  ', N'x  ', 0x0100)", "ab|2 x|2 0x01|1"},
        {"SET ANSI_PADDING OFF", "INSERT t (v) VALUES ('abcdefgh')", ""},
        {"SET ANSI_PADDING OFF", "INSERT t (v) VALUES ('ab') UPDATE t SET v = 'cd   '", "cd|2 NULL|NULL NULL|NULL"},
        {"SET ANSI_DEFAULTS OFF", "INSERT t (v) VALUES ('abcdef   ')", "abcde|5 NULL|NULL NULL|NULL"},
    };
    for (const StorageCase& row : rows) {
        Run("IF OBJECT_ID('t') IS NOT NULL DROP TABLE t");
        ASSERT_FALSE(Run("CREATE TABLE t (v varchar(5) NULL, n nvarchar(5) NULL, b varbinary(3) NULL, "
                         "c text NULL)").HasError());
        const BufferedSink sink = Run(std::string(row.options) + "\n" + row.statement);
        Run("SET ANSI_DEFAULTS ON SET IMPLICIT_TRANSACTIONS OFF SET CURSOR_CLOSE_ON_COMMIT OFF");
        if (*row.stored == '\0') {
            ASSERT_TRUE(sink.HasError()) << row.options << " / " << row.statement;
            EXPECT_EQ(sink.FirstError()->number, 8152) << row.statement;
            continue;
        }
        ASSERT_FALSE(sink.HasError()) << row.options << " / " << row.statement << "\n" << Describe(sink);
        const ResultSet stored = Query("SELECT TOP 1 v, DATALENGTH(v), n, DATALENGTH(n), b, DATALENGTH(b) FROM t");
        ASSERT_EQ(stored.rows.size(), 1u) << row.statement;
        std::string text;
        for (size_t i = 0; i < 6; i += 2)
            text += (i ? " " : "") + stored.rows[0][i].ToText() + "|" + stored.rows[0][i + 1].ToText();
        EXPECT_EQ(text, row.stored) << row.options << " / " << row.statement;
    }
}

} // namespace tw::server::test
