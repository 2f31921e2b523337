// The precision and scale sp_sproc_columns reports per parameter type: the
// program's parameter tips show both numbers, and a floating-point type has
// no scale at all (NULL), where an exact numeric type always has one.
#include "ServerFixture.h"

namespace tw::server::test {

namespace sproc_scale_detail {

// The PRECISION and SCALE cells of one parameter's row as "precision|scale".
std::string PrecisionAndScale(const ResultSet& r, const std::string& parameter)
{
    size_t name = r.columns.size(), precision = name, scale = name;
    for (size_t i = 0; i < r.columns.size(); ++i) {
        name = r.columns[i].name == "COLUMN_NAME" ? i : name;
        precision = r.columns[i].name == "PRECISION" ? i : precision;
        scale = r.columns[i].name == "SCALE" ? i : scale;
    }
    for (const Row& row : r.rows) {
        if (name < row.size() && row[name].ToText() == parameter)
            return row[precision].ToText() + "|" + (row[scale].IsNull() ? "NULL" : row[scale].ToText());
    }
    return "(no row " + parameter + ")";
}

} // namespace sproc_scale_detail

TEST_F(ServerTest, SprocColumnsGivesFloatingPointParametersNoScale)
{
    const BufferedSink made = Run("EXEC('CREATE PROCEDURE scale_kinds @f float, @r real, @d decimal(18, 2), "
                                  "@n numeric(9), @m money, @i int AS SELECT 1')");
    ASSERT_FALSE(made.HasError()) << Describe(made);
    const ResultSet r = Query("EXEC sp_sproc_columns scale_kinds");
    const struct {
        const char* parameter;
        const char* expected;
    } rows[] = {
        {"@f", "53|NULL"}, {"@r", "24|NULL"}, {"@d", "18|2"}, {"@n", "9|0"}, {"@m", "19|4"}, {"@i", "10|0"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(sproc_scale_detail::PrecisionAndScale(r, row.parameter), row.expected) << row.parameter;
    Run("DROP PROCEDURE scale_kinds");
}

} // namespace tw::server::test
