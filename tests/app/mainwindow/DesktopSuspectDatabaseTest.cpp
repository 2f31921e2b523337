// A database whose file is damaged, in the real program on an X desktop: the
// program starts, the logon and the object tree show it SUSPECT, and choosing
// it is refused with the reason.
#include "tests/app/mainwindow/DesktopHarness.h"

#include "platform/server/BufferedSink.h"
#include "platform/server/Server.h"
#include "platform/server/Session.h"

namespace tw::desktoptest {
namespace {

class DesktopSuspectDatabaseTest : public DesktopHarnessTest {
protected:
    // The program's embedded server with a database Shop whose file is then
    // overwritten with bytes that are no database.
    void DamageShop()
    {
        std::string error;
        std::unique_ptr<server::Server> server = server::Server::Open((folder / "home").string(), &error);
        ASSERT_NE(server, nullptr) << error;
        server::BufferedSink sink;
        ASSERT_TRUE(server->Connect({})->Execute("CREATE DATABASE Shop", sink));
        server.reset();
        std::ofstream(folder / "home" / "data" / "server" / "Shop.db", std::ios::binary | std::ios::trunc)
            << std::string(8192, 'x');
    }
};

// The logon's list shows Shop SUSPECT and refuses it, moving to master; the
// object tree shows it SUSPECT; the query window's database box refuses it
// and the window stays in master.
TEST_F(DesktopSuspectDatabaseTest, ADamagedDatabaseIsShownSuspectAndRefused)
{
    DamageShop();
    const DesktopRun run = Run({
        "see   Connect",
        "click 778 620",  // the Initial Catalog's arrow: the list is read from the server
        "see     item: Shop(SUSPECT)",
        "shot list.xwd",
        "click 625 652",  // Shop(SUSPECT)
        "see   Select other database,beause this database is suspected,please!",
        "shot logon-refused.xwd",
        "key Return",
        "gone   Select other database,beause this database is suspected,please!",
        "shot logon-master.xwd",
        "key Return",  // Connect
        "see query window: (embedded) - Untitled_1 - (New Query)",
        "see active: Tutorial...",
        "key Escape",
        "gone window: Tutorial...",
        "see database: master",
        "shot tree.xwd",
        "click 150 76",  // the database box's arrow
        "shot box.xwd",
        "click 26 110",  // Shop
        "see   The database is suspected,you need resolve this problem!",
        "shot box-refused.xwd",
        "key Return",
        "gone   The database is suspected,you need resolve this problem!",
        "see database: master",
        "shot after.xwd",
        "close",
        "end",
    });
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_NE(run.errors.find("marked database 'Shop' SUSPECT"), std::string::npos) << run.errors;
    // The logon went on in master, the entry its refusal moved to.
    EXPECT_TRUE(DesktopHasLine(run.texts, "database: master")) << run.texts;
    for (const char* shot : {"logon-refused.xwd", "box-refused.xwd"})
        EXPECT_GT(DesktopShot::Read(folder / shot).Count(kActiveCaption), 20) << shot << ": the message is in front";
    ExpectPaintClean(run);
}

// Master's own file overwritten with bytes that are no database: the logon's
// Connect says which file cannot be used and why (it said only "Statement(s)
// could not be prepared."), the file is left as it was, and Cancel leaves
// the program running without a connection.
TEST_F(DesktopSuspectDatabaseTest, ADamagedMasterIsNamedWithWhyAtTheLogon)
{
    {
        std::string error;
        ASSERT_NE(server::Server::Open((folder / "home").string(), &error), nullptr) << error;
    }
    const fs::path master = folder / "home" / "data" / "server" / "master.db";
    for (const char* log : {"-wal", "-shm"})
        fs::remove(master.string() + log);
    const std::string damaged(8192, 'x');
    std::ofstream(master, std::ios::binary | std::ios::trunc) << damaged;
    const std::string told = "  The embedded server could not start: the master database cannot be used: its file " +
                             fs::absolute(master).lexically_normal().string() +
                             " cannot be read (file is not a database); the file is left as it is.";
    const DesktopRun run = Run({
        "see   Connect",
        "key Return",
        "see " + told,
        "shot master-refused.xwd",
        "key Escape",  // Cancel
        "gone " + told,
        "see active: Tutorial...",  // a fresh home's, over the desktop without a connection
        "key Escape",
        "gone window: Tutorial...",
        "see connections: Total # of connections: 0",
        "shot after.xwd",
        "close",
        "end",
    });
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(DesktopFileText(master), damaged);
    EXPECT_GT(DesktopShot::Read(folder / "master-refused.xwd").Count(kActiveCaption), 20) << "the message is in front";
    ExpectOnScreen("after.xwd");
}

}  // namespace
}  // namespace tw::desktoptest
