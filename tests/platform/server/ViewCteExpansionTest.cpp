// Views that hold CTEs, and CTEs that name views holding CTEs: what they copy
// into a statement is measured through every level, so one that would fill
// the memory is refused at once in SQL Server's words (8623).
#include "tests/platform/server/ServerFixture.h"

#include <functional>

namespace tw::server::test {
namespace {

struct NestingCase {
    const char* name;
    // The view of a level, given its own name and the one below.
    std::function<std::string(const std::string&, const std::string&)> view;
};

class ViewCteExpansionTest : public ServerTest, public ::testing::WithParamInterface<NestingCase> {};

TEST_P(ViewCteExpansionTest, AChainThatWouldExplodeIsRefusedEarlyAndNamed)
{
    const NestingCase& c = GetParam();
    const std::string prefix = std::string("Vx") + c.name;
    for (int i = 16; i >= 0; --i)
        Run("IF OBJECT_ID('" + prefix + std::to_string(i) + "') IS NOT NULL DROP VIEW " + prefix + std::to_string(i));
    ASSERT_FALSE(Run("CREATE VIEW " + prefix + "0 AS SELECT 1 AS a").HasError());
    int made = 0;
    BufferedSink refused;
    for (int i = 1; i <= 16 && !refused.HasError(); ++i) {
        const std::string view = prefix + std::to_string(i), below = prefix + std::to_string(i - 1);
        refused = Run(c.view(view, below));
        made = refused.HasError() ? made : i;
    }
    ASSERT_TRUE(refused.HasError()) << "sixteen levels, each tripling the one below, were all made";
    EXPECT_EQ(refused.FirstError()->number, 8623) << Describe(refused);
    EXPECT_GE(made, 6);
    EXPECT_EQ(Outcome(Run("SELECT count(*) FROM " + prefix + "4")), "1");
    for (int i = made; i >= 0; --i)
        Run("DROP VIEW " + prefix + std::to_string(i));
}

INSTANTIATE_TEST_SUITE_P(
    Nestings, ViewCteExpansionTest,
    ::testing::Values(
        // Each view's CTE names the view below, and the view names the CTE twice.
        NestingCase{"CteInView",
                    [](const std::string& view, const std::string& below) {
                        return "CREATE VIEW " + view + " AS WITH q AS (SELECT a FROM " + below +
                               ") SELECT x.a FROM q x, q y";
                    }},
        // Two CTEs, the second naming the first twice; the view names the second once.
        NestingCase{"CteOnCteInView",
                    [](const std::string& view, const std::string& below) {
                        return "CREATE VIEW " + view + " AS WITH p AS (SELECT a FROM " + below +
                               "), q AS (SELECT x.a FROM p x, p y) SELECT a FROM q";
                    }},
        // The view's CTE names the view below twice, through a derived table.
        NestingCase{"ViewsInCteInView",
                    [](const std::string& view, const std::string& below) {
                        return "CREATE VIEW " + view + " AS WITH q AS (SELECT x.a FROM " + below + " x, (SELECT a FROM " +
                               below + ") y) SELECT a FROM q";
                    }}),
    [](const ::testing::TestParamInfo<NestingCase>& info) { return std::string(info.param.name); });

// A statement's own CTE naming such a view twice is measured the same way.
TEST_F(ServerTest, AStatementsCteOverViewsHoldingCtesIsMeasured)
{
    for (int i = 12; i >= 0; --i)
        Run("IF OBJECT_ID('Vs" + std::to_string(i) + "') IS NOT NULL DROP VIEW Vs" + std::to_string(i));
    ASSERT_FALSE(Run("CREATE VIEW Vs0 AS SELECT 1 AS a").HasError());
    int made = 0;
    for (int i = 1; i <= 12; ++i) {
        const std::string below = "Vs" + std::to_string(i - 1);
        if (Run("CREATE VIEW Vs" + std::to_string(i) + " AS WITH q AS (SELECT a FROM " + below +
                ") SELECT x.a FROM q x, q y").HasError())
            break;
        made = i;
    }
    ASSERT_GE(made, 6);
    const std::string deepest = "Vs" + std::to_string(made);
    const BufferedSink sink = Run("WITH w AS (SELECT a FROM " + deepest + ") SELECT count(*) FROM w a, w b, w c, w d");
    EXPECT_TRUE(sink.HasError() && sink.FirstError()->number == 8623) << Describe(sink);
    for (int i = made; i >= 0; --i)
        Run("DROP VIEW Vs" + std::to_string(i));
}

} // namespace
} // namespace tw::server::test
