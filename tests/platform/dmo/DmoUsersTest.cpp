#include <gtest/gtest.h>

#include "tests/platform/dmo/DmoTestSupport.h"

namespace dmousers {

using namespace SQLDMO;
using dmotest::Text;

// Users added through the object model, in a database of their own, and the
// collections a database keeps once read.
class DmoUsers : public dmotest::ScriptFixture {
protected:
    void SetUp() override
    {
        Login();
        server->ExecuteImmediate("if db_id('DmoUsers') is not null drop database DmoUsers");
        server->ExecuteImmediate("create database DmoUsers");
        for (const char* login : {"erin", "O'Hara", "fred"})
            server->ExecuteImmediate(("if not exists (select * from master..syslogins where name = N'" +
                                      Doubled(login) + "') exec sp_addlogin N'" + Doubled(login) + "'")
                                         .c_str());
        OpenDatabase("DmoUsers");
    }

    void TearDown() override
    {
        if (server)
            server->ExecuteImmediate("use master; drop database DmoUsers");
    }

    static _UserPtr NewUser(const char* name, const char* login)
    {
        _UserPtr user;
        user.CreateInstance(CLSID_User);
        user->PutName(name);
        if (login)
            user->PutLogin(login);
        return user;
    }
};

TEST_F(DmoUsers, AddedUserBelongsToTheDatabaseAndItsCollection)
{
    UsersPtr users = database->GetUsers();
    const long before = users->GetCount();
    _UserPtr user = NewUser("Erin's ]Reports", "erin");
    users->Add(user);

    // The same object now stands for the new user, and is listed without Refresh.
    EXPECT_EQ(Text(user->GetLogin()), "erin");
    EXPECT_GT(user->GetID(), 4);
    EXPECT_FALSE(user->GetSystemObject());
    EXPECT_EQ(users->GetCount(), before + 1);
    EXPECT_EQ(Text(users->Item("Erin's ]Reports")->GetLogin()), "erin");
    _QueryResultsPtr rows = database->ExecuteWithResults("select name from sysusers where name = N'Erin''s ]Reports'");
    EXPECT_EQ(rows->GetRows(), 1);

    // A user with no login set takes the login of its name.
    _UserPtr named = NewUser("O'Hara", nullptr);
    users->Add(named);
    EXPECT_EQ(Text(named->GetLogin()), "O'Hara");

    // Its script grants the access again after a removal.
    const std::string script = Text(user->Script());
    user->Remove();
    EXPECT_EQ(users->GetCount(), before + 1);
    RunScript(script);
    users->Refresh();
    EXPECT_EQ(Text(users->Item("Erin's ]Reports")->GetLogin()), "erin");
}

TEST_F(DmoUsers, RefusedAdditionsRaiseAndChangeNothing)
{
    UsersPtr users = database->GetUsers();
    users->Add(NewUser("fred", nullptr));
    const long count = users->GetCount();

    // Each login has one user in a database; the server's message comes back.
    try {
        users->Add(NewUser("fred again", "fred"));
        ADD_FAILURE() << "a second user for one login was added";
    } catch (const _com_error& error) {
        EXPECT_NE(Text(error.Description()).find("already has an account"), std::string::npos);
    }
    EXPECT_THROW(users->Add(NewUser("ghost", "no such login")), _com_error);
    EXPECT_THROW(users->Add(NewUser("", "erin")), _com_error);
    // An object that already stands for a user cannot be added again, nor change its login.
    _UserPtr fred = users->Item("fred");
    EXPECT_THROW(users->Add(fred), _com_error);
    EXPECT_THROW(fred->PutLogin("erin"), _com_error);
    users->Refresh();
    EXPECT_EQ(users->GetCount(), count);
}

// What another session does to the server, and how a collection of this
// login names the object afterwards.
struct ForeignChange {
    const char* what;
    const char* batch;        // run by the other session in DmoUsers
    const char* collection;   // "Users", "Tables", "Views", "StoredProcedures", "UserDefinedFunctions"
    const char* foundAfter;   // a name the collection must now find, or ""
    const char* goneAfter;    // a name it must no longer find, or ""
    int countChange;
};

void PrintTo(const ForeignChange& change, std::ostream* os) { *os << change.what; }

class DmoCollectionsFollow : public DmoUsers, public ::testing::WithParamInterface<ForeignChange> {
protected:
    long Count(const std::string& kind)
    {
        if (kind == "Users") return database->GetUsers()->GetCount();
        if (kind == "Tables") return database->GetTables()->GetCount();
        if (kind == "Views") return database->GetViews()->GetCount();
        if (kind == "StoredProcedures") return database->GetStoredProcedures()->GetCount();
        return database->GetUserDefinedFunctions()->GetCount();
    }

    // The name the collection gives the object it finds by `name`, or "" when it finds none.
    std::string Find(const std::string& kind, const char* name)
    {
        try {
            if (kind == "Users") return Text(database->GetUsers()->Item(name)->GetName());
            if (kind == "Tables") return Text(database->GetTables()->Item(name)->GetName());
            if (kind == "Views") return Text(database->GetViews()->Item(name)->GetName());
            if (kind == "StoredProcedures") return Text(database->GetStoredProcedures()->Item(name)->GetName());
            return Text(database->GetUserDefinedFunctions()->Item(name)->GetName());
        } catch (const _com_error&) {
            return {};
        }
    }
};

TEST_P(DmoCollectionsFollow, ChangesMadeByAnotherSessionAreSeenWithoutRefresh)
{
    const ForeignChange& change = GetParam();
    database->ExecuteImmediate("create table Old (a int null)");
    database->ExecuteImmediate("create view OldView as select a from Old");
    database->ExecuteImmediate("create procedure OldProc as select 1");
    database->ExecuteImmediate("create function OldFn() returns int as begin return 1 end");
    database->ExecuteImmediate("exec sp_grantdbaccess N'fred'");
    // Read once before the change, as the tree reads them at logon.
    const long before = Count(change.collection);
    ASSERT_GT(before, 0);

    _SQLServerPtr other;
    other.CreateInstance(CLSID_SQLServer);
    other->Connect("(embedded)", "sa", "");
    other->GetDatabases()->Item("DmoUsers")->ExecuteImmediate(change.batch);

    if (*change.foundAfter) {
        EXPECT_FALSE(Find(change.collection, change.foundAfter).empty()) << change.what;
    }
    if (*change.goneAfter) {
        EXPECT_EQ(Find(change.collection, change.goneAfter), "") << change.what;
    }
    EXPECT_EQ(Count(change.collection), before + change.countChange) << change.what;
    other->DisConnect();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DmoCollectionsFollow,
    ::testing::Values(
        ForeignChange{"user added", "exec sp_grantdbaccess N'erin'", "Users", "erin", "", 1},
        ForeignChange{"user dropped", "exec sp_revokedbaccess N'fred'", "Users", "", "fred", -1},
        ForeignChange{"table made", "create table Made (a int null)", "Tables", "Made", "", 1},
        ForeignChange{"table renamed", "exec sp_rename 'Old', 'Renamed'", "Tables", "dbo.Renamed", "Old", 0},
        ForeignChange{"table dropped", "drop table Old", "Tables", "", "Old", -1},
        ForeignChange{"view made", "create view MadeView as select 1 as a", "Views", "MadeView", "", 1},
        ForeignChange{"view dropped", "drop view OldView", "Views", "", "OldView", -1},
        ForeignChange{"procedure renamed", "exec sp_rename 'OldProc', 'NewProc'", "StoredProcedures", "NewProc",
                      "OldProc", 0},
        ForeignChange{"function made", "create function MadeFn() returns int as begin return 2 end",
                      "UserDefinedFunctions", "MadeFn", "", 1}),
    [](const ::testing::TestParamInfo<ForeignChange>& info) { return "case" + std::to_string(info.index); });

TEST_F(DmoUsers, CollectionsFollowChangesOfTheirOwnLogin)
{
    UsersPtr users = database->GetUsers();
    EXPECT_EQ(static_cast<Users*>(database->GetUsers()), static_cast<Users*>(users));
    const long count = users->GetCount();
    database->ExecuteImmediate("exec sp_grantdbaccess N'erin'");
    EXPECT_EQ(users->GetCount(), count + 1);

    // A walk by position stays on the snapshot its count read.
    TablesPtr tables = database->GetTables();
    const long tableCount = tables->GetCount();
    database->ExecuteImmediate("create table kept (a int null)");
    EXPECT_NO_THROW(tables->Item(tableCount));
    EXPECT_THROW(tables->Item(tableCount + 1), _com_error);
    _TablePtr kept = tables->Item("kept");
    EXPECT_EQ(tables->GetCount(), tableCount + 1);
    kept->Remove();
    EXPECT_THROW(database->GetTables()->Item("kept"), _com_error);
    EXPECT_EQ(tables->GetCount(), tableCount);

    // A database made after the first read is found by name, with its objects.
    DatabasesPtr databases = server->GetDatabases();
    const long databaseCount = databases->GetCount();
    server->ExecuteImmediate("if db_id('DmoUsersMade') is not null drop database DmoUsersMade");
    server->ExecuteImmediate("create database DmoUsersMade");
    _DatabasePtr made = databases->Item("DmoUsersMade");
    made->ExecuteImmediate("create table inMade (a int null)");
    EXPECT_EQ(Text(made->GetTables()->Item("inMade")->GetName()), "inMade");
    EXPECT_EQ(databases->GetCount(), databaseCount + 1);
    server->ExecuteImmediate("use master; drop database DmoUsersMade");
    EXPECT_THROW(databases->Item("DmoUsersMade"), _com_error);
}

} // namespace dmousers
