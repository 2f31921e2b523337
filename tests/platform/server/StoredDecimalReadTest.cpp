// Decimal and money cells read back with their column's scale, whichever way
// the value was stored: the read path pads plain stored text itself and
// leaves every other form to the full parse, and both must agree.
#include "tests/platform/server/ServerFixture.h"

namespace tw::server::test {

TEST_F(ServerTest, StoredDecimalsReadBackWithTheirColumnsScale)
{
    ASSERT_FALSE(Run("CREATE TABLE ScaledReads (id int, small decimal(12,2), wide decimal(38,10), "
                     "whole numeric(5,0), cash money)")
                     .HasError());
    const struct {
        const char* values;
        const char* expected;
    } cases[] = {
        {"1, 0, 0, 0, 0", "1|0.00|0.0000000000|0|0.0000"},
        {"2, -0.5, -0.5, -7, -0.5", "2|-0.50|-0.5000000000|-7|-0.5000"},
        {"3, 12, 12345678901234567890.5, 42, 1.2345", "3|12.00|12345678901234567890.5000000000|42|1.2345"},
        {"4, 9999999999.99, -1234567890123456789012345678.0123456789, 99999, 922337203685477.5807",
         "4|9999999999.99|-1234567890123456789012345678.0123456789|99999|922337203685477.5807"},
        {"5, 0.01, 0.0000000001, 0, -922337203685477.5808", "5|0.01|0.0000000001|0|-922337203685477.5808"},
        {"6, NULL, NULL, NULL, NULL", "6|NULL|NULL|NULL|NULL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values);
        ASSERT_FALSE(Run(std::string("INSERT INTO ScaledReads VALUES (") + c.values + ")").HasError());
        const std::string id = std::string(c.values).substr(0, 1);
        EXPECT_EQ(Rows(Query("SELECT id, small, wide, whole, cash FROM ScaledReads WHERE id = " + id)),
                  (std::vector<std::string>{c.expected}));
    }
}

} // namespace tw::server::test
