// sp_recompile finds its object as the server resolves names: an
// owner-qualified name names that owner's object, a bare one the caller's or
// dbo's; a name that finds nothing is an error that names it.
#include "ServerFixture.h"

namespace tw::server::test {
namespace {

class RecompileOwnerTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        Run("IF NOT EXISTS (SELECT 1 FROM master..syslogins WHERE name = 'tw_recomp') "
            "EXEC sp_addlogin 'tw_recomp', 'x'");
        Run("IF NOT EXISTS (SELECT 1 FROM sysusers WHERE name = 'tw_recomp') EXEC sp_adduser 'tw_recomp'");
        Run("IF object_id('tw_recomp.usp_Owned') IS NULL "
            "EXEC ('CREATE PROCEDURE tw_recomp.usp_Owned AS SELECT 1 AS one')");
        Run("IF object_id('dbo.usp_DboOwned') IS NULL EXEC ('CREATE PROCEDURE dbo.usp_DboOwned AS SELECT 1 AS one')");
    }
    // Other tests list the database's users and procedures.
    void TearDown() override
    {
        const BufferedSink gone = Run("DROP PROCEDURE tw_recomp.usp_Owned DROP PROCEDURE dbo.usp_DboOwned "
                                      "EXEC sp_dropuser 'tw_recomp' EXEC sp_droplogin 'tw_recomp'");
        EXPECT_FALSE(gone.HasError()) << Describe(gone);
    }
};

TEST_F(RecompileOwnerTest, NamesResolveByOwner)
{
    const struct {
        const char* batch;
        int error;  // 0: marked for recompilation
        const char* text;
    } cases[] = {
        {"EXEC sp_recompile 'tw_recomp.usp_Owned'", 0,
         "Object 'tw_recomp.usp_Owned' was successfully marked for recompilation."},
        {"EXEC sp_recompile usp_DboOwned", 0, "Object 'usp_DboOwned' was successfully marked for recompilation."},
        {"EXEC sp_recompile 'dbo.usp_DboOwned'", 0,
         "Object 'dbo.usp_DboOwned' was successfully marked for recompilation."},
        {"EXEC sp_recompile 'dbo.usp_Owned'", 15009, nullptr},
        {"EXEC sp_recompile usp_Owned", 15009, nullptr},
    };
    for (const auto& c : cases) {
        BufferedSink sink = Run(c.batch);
        if (c.error == 0) {
            ASSERT_FALSE(sink.HasError()) << c.batch << ": " << Describe(sink);
            ASSERT_FALSE(sink.messages.empty()) << c.batch;
            EXPECT_EQ(sink.messages.back().text, c.text);
        } else {
            ASSERT_TRUE(sink.HasError()) << c.batch;
            EXPECT_EQ(sink.FirstError()->number, c.error) << c.batch;
        }
    }
}

}  // namespace
}  // namespace tw::server::test
