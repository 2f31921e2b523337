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
// Connect tells once that it was kept aside and a new master made (it said
// the file was left as it is, and no logon could ever get in), the logon goes
// on, and the rows the user had in the sample database are there.
TEST_F(DesktopSuspectDatabaseTest, ADamagedMasterIsKeptAsideAndTheLogonGoesOn)
{
    {
        std::string error;
        std::unique_ptr<server::Server> server = server::Server::Open((folder / "home").string(), &error);
        ASSERT_NE(server, nullptr) << error;
        server::LoginInfo login;
        login.database = server::Server::kSampleDatabase;
        server::BufferedSink sink;
        ASSERT_TRUE(server->Connect(login)->Execute(
            "CREATE TABLE Marker (said varchar(20)); INSERT INTO Marker VALUES ('kept by the user')", sink));
    }
    const fs::path master = folder / "home" / "data" / "server" / "master.db";
    for (const char* log : {"-wal", "-shm"})
        fs::remove(master.string() + log);
    const std::string damaged(8192, 'x');
    std::ofstream(master, std::ios::binary | std::ios::trunc) << damaged;
    const std::string path = fs::absolute(master).lexically_normal().string();
    const std::string told =
        "The embedded server's master database could not be used: its file " + path +
        " cannot be read (file is not a database). It was kept as " + path +
        ".bad and a new master database was made, listing again the databases whose files are in " +
        fs::absolute(master.parent_path()).lexically_normal().string() +
        "; the logins and server settings made before are only in that copy.";
    const DesktopRun run = Run({
        "see   Connect",
        "key Return",
        "see   " + told,
        "shot kept.xwd",
        "key Return",  // OK
        "gone   " + told,
        "see query window: (embedded) - Untitled_1 - (New Query)",
        "see active: Tutorial...",
        "key Escape",
        "gone window: Tutorial...",
        "click 640 300",
        "type select said from TarnSample.dbo.Marker",
        "key F5",
        "see grid: kept by the user",
        "shot marker.xwd",
        "close",
        "see   Save changes to (embedded) - Untitled_1 - (select said fro...)?",
        "key n",
        "end",
    });
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(DesktopFileText(fs::path(master.string() + ".bad")), damaged);
    EXPECT_EQ(run.errors.find(told), run.errors.rfind(told)) << "told more than once on the standard error";
    EXPECT_GT(DesktopShot::Read(folder / "kept.xwd").Count(kActiveCaption), 20) << "the message is in front";
    ExpectOnScreen("marker.xwd");
}

}  // namespace
}  // namespace tw::desktoptest
