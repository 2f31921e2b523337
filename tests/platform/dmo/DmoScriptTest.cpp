/*
 * Tests scripting, catalogue reading and removal against a database whose objects have names with
 * "]", "'" and blanks. SetUp builds the database fresh for each test and TearDown drops it, so
 * every test may change or remove objects. In SQL, a "]" inside brackets is written twice, e.g.
 * [Par]]ent] for Par]ent, and a "'" inside a string literal is written twice, while Item lookups
 * take the plain names. Most tests read a script, remove the object, run the script through
 * RunScript and then compare what the catalogue reports.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/dmo/DmoTestSupport.h"

namespace dmoscript {

using namespace SQLDMO;
using dmotest::Text;

// A database with a table holding keys, an index, defaults and checks, a
// view, a procedure, a function and a trigger, named with "]", "'" and
// blanks.
class DmoScripts : public dmotest::ScriptFixture {
protected:
    void SetUp() override
    {
        Login();
        server->ExecuteImmediate("if db_id('DmoScripts') is null create database DmoScripts");
        OpenDatabase("DmoScripts");
        // This batch makes both tables and both indexes; the primary key adds a third index,
        // PK_Lines.
        database->ExecuteImmediate(
            "create table [Par]]ent] (id int not null constraint [PK Par]]ent] primary key, label nvarchar(20) null)\n"
            "create table [O'Brien Lines] (line int identity(1,1) not null constraint PK_Lines primary key, "
            "parent int not null constraint [FK O'Brien] references [Par]]ent] (id), "
            "qty smallint null constraint [DF qty] default (1) constraint [CK qty] check (qty > 0), "
            "price decimal(10, 2) not null, note varchar(30) null)\n"
            "create index [IX O'Brien]]] on [O'Brien Lines] (parent, qty)\n"
            "create unique index [UX note] on [O'Brien Lines] (note, price)");
        // CREATE VIEW, PROCEDURE, FUNCTION and TRIGGER must each start their own batch, so each
        // one is sent in a separate call.
        database->ExecuteImmediate("create view [Line View] as select line, qty from [O'Brien Lines]");
        database->ExecuteImmediate("create procedure [Get 'Lines'] @p int as select * from [O'Brien Lines] "
                                   "where parent = @p");
        database->ExecuteImmediate("create function [Twice]]] (@v int) returns int as begin return @v * 2 end");
        database->ExecuteImmediate("create trigger [Keep Qty] on [O'Brien Lines] for update as "
                                   "if exists (select * from inserted where qty > 1000) rollback transaction");
    }

    void TearDown() override
    {
        if (server)
            server->ExecuteImmediate("use master; drop database DmoScripts");
    }
};

TEST_F(DmoScripts, ModulesScriptDropAndComeBackTheSame)
{
    // The lookups use several name forms, owner-qualified, bracketed with the owner, or bare, and
    // each must resolve.
    ExpectScriptRecreates(_ViewPtr(database->GetViews()->Item("dbo.Line View")), "Line View");
    ExpectScriptRecreates(_StoredProcedurePtr(database->GetStoredProcedures()->Item("[dbo].[Get 'Lines']")),
                          "Get 'Lines'");
    ExpectScriptRecreates(_UserDefinedFunctionPtr(database->GetUserDefinedFunctions()->Item("Twice]")), "Twice]");
    _TablePtr lines = database->GetTables()->Item("O'Brien Lines");
    ExpectScriptRecreates(_TriggerPtr(lines->GetTriggers()->Item("Keep Qty")), "Keep Qty");
}

TEST_F(DmoScripts, TablesScriptDropAndComeBackTheSame)
{
    // The triggers bit makes the Keep Qty trigger come back with its table.
    ExpectScriptRecreates(_TablePtr(database->GetTables()->Item("dbo.O'Brien Lines")), "O'Brien Lines",
                          SQLDMOScript_Default | SQLDMOScript_Triggers);
    // The parent goes once nothing refers to it.
    _TablePtr(database->GetTables()->Item("O'Brien Lines"))->Remove();
    ExpectScriptRecreates(_TablePtr(database->GetTables()->Item("Par]ent")), "Par]ent");
}

TEST_F(DmoScripts, AForeignKeysCascadesComeBackWithItsTable)
{
    // The key is dropped and added again with both cascades, in one batch.
    database->ExecuteImmediate("alter table [O'Brien Lines] drop constraint [FK O'Brien]\n"
                               "alter table [O'Brien Lines] add constraint [FK O'Brien] foreign key (parent) "
                               "references [Par]]ent] (id) on delete cascade on update cascade");
    _TablePtr lines = database->GetTables()->Item("O'Brien Lines");
    const std::string script = Text(lines->Script(SQLDMOScript_Default, vtMissing, 4));
    // Inside the script the referenced name keeps its "]" doubled.
    EXPECT_NE(script.find("REFERENCES [dbo].[Par]]ent] ([id]) ON DELETE CASCADE ON UPDATE CASCADE"), std::string::npos)
        << script;
    lines->Remove();
    RunScript(script);
    // In the SQL literal the quote is doubled, and object_id then reads the bracketed name [FK
    // O'Brien].
    _QueryResultsPtr state = database->ExecuteWithResults(
        "select OBJECTPROPERTY(object_id('[FK O''Brien]'), 'CnstIsDeleteCascade'), "
        "OBJECTPROPERTY(object_id('[FK O''Brien]'), 'CnstIsUpdateCascade')");
    // A value of 1 means that cascade is set on the rebuilt key.
    EXPECT_EQ(state->GetColumnLong(1, 1), 1);
    EXPECT_EQ(state->GetColumnLong(1, 2), 1);
}

// A default and a rule made on their own and bound to a column are no
// constraints of the table: its script binds them again after making it.
TEST_F(DmoScripts, BoundDefaultsAndRulesComeBackBound)
{
    database->ExecuteImmediate("create default [D O'Zero] as 0");
    database->ExecuteImmediate("create rule [R Positive] as @v >= 0");
    // Binding attaches the standalone default and rule to the price column without adding any
    // table constraint.
    database->ExecuteImmediate("exec sp_bindefault '[D O''Zero]', '[O''Brien Lines].price'\n"
                               "exec sp_bindrule '[R Positive]', '[O''Brien Lines].price'");
    _TablePtr lines = database->GetTables()->Item("O'Brien Lines");
    const std::string script = Text(lines->Script(SQLDMOScript_Default, vtMissing, 4));
    // The bound default must not be written as a constraint of the table.
    EXPECT_EQ(script.find("CONSTRAINT [D O'Zero]"), std::string::npos) << script;
    ExpectScriptRecreates(lines, "O'Brien Lines", SQLDMOScript_Default | SQLDMOScript_Triggers);
    // In syscolumns, cdefault and domain hold the ids of the bound default and rule; object_name
    // turns them back into names.
    _QueryResultsPtr bound = database->ExecuteWithResults(
        "select object_name(cdefault), object_name(domain) from syscolumns "
        "where id = object_id('[O''Brien Lines]') and name = 'price'");
    EXPECT_EQ(Text(bound->GetColumnString(1, 1)), "D O'Zero");
    EXPECT_EQ(Text(bound->GetColumnString(1, 2)), "R Positive");
}

// With the extended-property bit an object's script adds its properties and
// those of its columns or parameters again; without it there are none.
TEST_F(DmoScripts, ExtendedPropertiesComeBackWithTheirObjectWhenAskedFor)
{
    database->ExecuteImmediate("create default [D O'Zero] as 0");
    // The object's script with the second bits given, and its removal.
    struct Acts {
        std::function<std::string(long)> script;
        std::function<void()> remove;
    };
    // The generic lambda stores a getter and calls it on every script and remove, so each act
    // fetches the object afresh by name.
    auto acts = [](auto item) {
        return Acts{[item](long bits) { return Text(item()->Script(SQLDMOScript_Default, vtMissing, bits)); },
                    [item] { item()->Remove(); }};
    };
    struct Case {
        const char* name;
        Acts object;
        const char* type;
        const char* entryType;
        const char* entry;
    } const cases[] = {
        {"O'Brien Lines", acts([&] { return database->GetTables()->Item("O'Brien Lines"); }), "table", "column", "qty"},
        {"Line View", acts([&] { return database->GetViews()->Item("Line View"); }), "view", "column", "qty"},
        {"Get 'Lines'", acts([&] { return database->GetStoredProcedures()->Item("Get 'Lines'"); }), "procedure",
         "parameter", "@p"},
        {"Twice]", acts([&] { return database->GetUserDefinedFunctions()->Item("Twice]"); }), "function",
         "parameter", "@v"},
        {"D O'Zero", acts([&] { return database->GetDefaults()->Item("D O'Zero"); }), "default", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The level-0 and level-1 arguments name the object; the name passes through Doubled
        // before it goes into the N'' literal.
        const std::string place = "'user', 'dbo', '" + std::string(c.type) + "', N'" + Doubled(c.name) + "'";
        database->ExecuteImmediate(("exec sp_addextendedproperty N'It''s', N'What it''s for.', " + place).c_str());
        // Without an entry the place becomes the object level again, so for the default both
        // queries in properties() list the same rows, once in before and once after.
        const std::string entryPlace =
            c.entryType != nullptr ? place + ", '" + c.entryType + "', '" + c.entry + "'" : place + ", NULL, NULL";
        if (c.entryType != nullptr)
            database->ExecuteImmediate(("exec sp_addextendedproperty 'Caption', N'Menge', " + entryPlace).c_str());
        // Rows are written as "objname|name|value" lines, object-level rows first and then
        // entry-level rows, so before and after compare as plain strings.
        auto properties = [&] {
            std::string rows;
            for (const std::string& at : {place + ", NULL, NULL", entryPlace}) {
                _QueryResultsPtr results = database->ExecuteWithResults(
                    ("select objname, name, cast(value as nvarchar(4000)) from ::fn_listextendedproperty(NULL, " +
                     at + ")").c_str());
                for (long r = 1; r <= results->GetRows(); ++r)
                    rows += Text(results->GetColumnString(r, 1)) + "|" + Text(results->GetColumnString(r, 2)) + "|" +
                            Text(results->GetColumnString(r, 3)) + "\n";
            }
            return rows;
        };
        const std::string before = properties();
        // With no second bits the script must leave out every sp_addextendedproperty call.
        EXPECT_EQ(c.object.script(0).find("sp_addextendedproperty"), std::string::npos);
        const std::string script = c.object.script(SQLDMOScript2_ExtendedProperty);
        c.object.remove();
        // Removing the object takes its properties with it, so after RunScript any properties
        // found must have come from the script.
        EXPECT_EQ(properties(), "") << "the properties went with their object";
        RunScript(script);
        EXPECT_EQ(properties(), before) << script;
    }
}

TEST_F(DmoScripts, TableMembersReadFromTheCatalogue)
{
    _TablePtr lines = database->GetTables()->Item("O'Brien Lines");
    EXPECT_EQ(Text(lines->GetOwner()), "dbo");
    EXPECT_FALSE(lines->GetSystemObject());
    KeysPtr keys = lines->GetKeys();
    // Only PK_Lines and FK O'Brien count as keys; the default and the check are not keys.
    ASSERT_EQ(keys->GetCount(), 2);
    _KeyPtr foreign = keys->Item("FK O'Brien");
    EXPECT_EQ(foreign->GetType(), SQLDMOKey_Foreign);
    EXPECT_EQ(Text(foreign->GetKeyColumns()->Item(1)), "parent");
    EXPECT_EQ(Text(foreign->GetReferencedColumns()->Item(1)), "id");
    EXPECT_EQ(Text(foreign->GetReferencedTable()), "[dbo].[Par]]ent]");
    EXPECT_EQ(keys->Item("PK_Lines")->GetType(), SQLDMOKey_Primary);
    ChecksPtr checks = lines->GetChecks();
    ASSERT_EQ(checks->GetCount(), 1);
    // 1L picks the first check by position.
    EXPECT_NE(Text(checks->Item(1L)->GetText()).find("qty"), std::string::npos);
    EXPECT_NE(Text(lines->GetTriggers()->Item(1L)->GetText()).find("rollback"), std::string::npos);
    lines->RecalcSpaceUsage();
    IndexesPtr indexes = lines->GetIndexes();
    // The index is looked up by its plain name, with a single "]".
    _IndexPtr index = indexes->Item("IX O'Brien]");
    // Indexed columns come back bracketed, in index order, separated by ", ".
    EXPECT_EQ(Text(index->GetIndexedColumns()), "[parent], [qty]");
    EXPECT_EQ(lines->ListPermissions(SQLDMOPriv_Select | SQLDMOPriv_Insert)->GetCount(), 0);
}

TEST_F(DmoScripts, ProcedureTypesAndProperties)
{
    _StoredProcedurePtr procedure = database->GetStoredProcedures()->Item("Get 'Lines'");
    EXPECT_EQ(procedure->GetType(), SQLDMOProc_Standard);
    // A standard procedure has bit 2 of its type clear, unlike the extended one below.
    EXPECT_EQ(procedure->GetType() & 2, 0);
    EXPECT_FALSE(procedure->GetStartup());
    EXPECT_TRUE(procedure->GetAnsiNullsStatus());
    EXPECT_GT(procedure->GetID(), 0);
    // Twice] is the only function, so position 1 finds it.
    EXPECT_EQ(_UserDefinedFunctionPtr(database->GetUserDefinedFunctions()->Item(1L))->GetType(), SQLDMOUDF_Scalar);
}

TEST_F(DmoScripts, ADropAndCreateScriptRunsTwice)
{
    _ViewPtr view = database->GetViews()->Item("Line View");
    // Drops together with PrimaryObject gives a guarded DROP followed by the CREATE.
    const std::string script = Text(view->Script(SQLDMOScript_Drops | SQLDMOScript_PrimaryObject));
    EXPECT_NE(script.find("DROP VIEW [dbo].[Line View]"), std::string::npos);
    EXPECT_NE(script.find("object_id(N'[dbo].[Line View]')"), std::string::npos);
    RunScript(script);
    // The second run succeeds because the DROP, guarded by object_id, removes the view the first
    // run made.
    RunScript(script);
    EXPECT_EQ(database->GetViews()->GetCount(), 1);
    const std::string dropOnly = Text(database->GetViews()->Item(1L)->Script(SQLDMOScript_Drops));
    // With Drops alone no CREATE is written; the search uses lower-case "create view" because the
    // stored text is written that way.
    EXPECT_EQ(dropOnly.find("create view"), std::string::npos);
}

// An object's script read back, run, and scripted again reads the same each
// round: the text as written, one line break and GO. The server keeps the batch
// as sent, the line break before GO included.
TEST_F(DmoScripts, AScriptRunAndScriptedAgainReadsTheSame)
{
    struct Case {
        const char* kind;
        const char* name;
        std::vector<const char*> lines;
    };
    // Each kind is written once with CRLF and once with LF line ends.
    const std::vector<Case> cases = {
        {"procedure", "Round P", {"create procedure [Round P] @p int as", "select * from [O'Brien Lines]",
                                  "where parent = @p"}},
        {"view", "Round V", {"create view [Round V] as", "select line, qty", "from [O'Brien Lines]"}},
        {"function", "Round F", {"create function [Round F] (@v int) returns int as", "begin",
                                 "    return @v + 1", "end"}},
        {"trigger", "Round T", {"create trigger [Round T] on [Par]]ent] for insert as",
                                "if exists (select * from inserted where id < 0) rollback transaction"}},
    };
    _TablePtr parent = database->GetTables()->Item("Par]ent");
    auto scriptOf = [&](const Case& c) -> std::string {
        const std::string kind = c.kind;
        if (kind == "procedure")
            return Text(_StoredProcedurePtr(database->GetStoredProcedures()->Item(c.name))->Script());
        if (kind == "view")
            return Text(_ViewPtr(database->GetViews()->Item(c.name))->Script());
        if (kind == "function")
            return Text(_UserDefinedFunctionPtr(database->GetUserDefinedFunctions()->Item(c.name))->Script());
        return Text(_TriggerPtr(parent->GetTriggers()->Item(c.name))->Script());
    };
    for (const Case& c : cases) {
        for (const std::string eol : {"\r\n", "\n"}) {
            SCOPED_TRACE(std::string(c.kind) + (eol == "\n" ? " LF" : " CRLF"));
            std::string written;
            for (const char* line : c.lines)
                written += (written.empty() ? "" : eol) + line;
            // The user's batch: the lines written, each ended, up to GO.
            database->ExecuteImmediate((written + eol).c_str());
            for (int round = 1; round <= 3; ++round) {
                SCOPED_TRACE("round " + std::to_string(round));
                const std::string script = scriptOf(c);
                // For both line ends, the script must end with the written text, then CRLF, GO and
                // CRLF.
                ASSERT_EQ(script, written + "\r\nGO\r\n");
                // Run again as the query window sends it: all before the GO line.
                database->ExecuteImmediate(("drop " + std::string(c.kind) + " [" + c.name + "]").c_str());
                // Cutting off the four characters "GO\r\n" leaves the text and its CRLF, so rounds
                // 2 and 3 check that the script stays the same after a rebuild from its own text.
                database->ExecuteImmediate(script.substr(0, script.size() - std::string("GO\r\n").size()).c_str());
            }
            // The object is dropped after the last round, so the other line end can create it
            // again.
            database->ExecuteImmediate(("drop " + std::string(c.kind) + " [" + c.name + "]").c_str());
        }
    }
}

// A view over a column renamed since is still listed and scripted with the
// text it was written with, while reading it is refused as it no longer binds.
TEST_F(DmoScripts, AViewOverARenamedColumnScriptsItsOwnText)
{
    // The view still refers to qty, which no longer exists after this rename.
    database->ExecuteImmediate("exec sp_rename 'O''Brien Lines.qty', 'amount', 'COLUMN'");
    _ViewPtr view = database->GetViews()->Item("Line View");
    EXPECT_NE(Text(view->Script()).find("create view [Line View] as select line, qty from [O'Brien Lines]"),
              std::string::npos)
        << Text(view->Script());
    try {
        database->ExecuteWithResults("select * from [Line View]");
        FAIL() << "the view read a column no longer there";
    } catch (const _com_error& error) {
        // Selecting from the view is expected to fail with the server's binding-error message.
        EXPECT_NE(Text(error.Description()).find("Could not use view or function 'Line View' because of binding errors."),
                  std::string::npos)
            << Text(error.Description());
    }
}

TEST_F(DmoScripts, NoDriLeavesKeysAndChecksOut)
{
    _TablePtr lines = database->GetTables()->Item("O'Brien Lines");
    // NoDRI drops the key and the check, but the DEFAULT constraint and the index are still
    // written.
    const std::string bare = Text(lines->Script(SQLDMOScript_Default | SQLDMOScript_NoDRI));
    EXPECT_EQ(bare.find("CONSTRAINT [PK_Lines]"), std::string::npos);
    EXPECT_EQ(bare.find("CHECK"), std::string::npos);
    EXPECT_NE(bare.find("CONSTRAINT [DF qty] DEFAULT"), std::string::npos);
    EXPECT_NE(bare.find("CREATE INDEX [IX O'Brien]]]"), std::string::npos);
    // The default script does include the check.
    EXPECT_NE(Text(lines->Script()).find("CONSTRAINT [CK qty] CHECK"), std::string::npos);
}

// DRI bits keep only the constraints they name.
TEST_F(DmoScripts, DriBitsKeepTheConstraintsTheyName)
{
    _TablePtr lines = database->GetTables()->Item("O'Brien Lines");
    struct Case {
        long bits;
        bool key, check, byDefault;
    } const cases[] = {
        {SQLDMOScript_DRI_PrimaryKey, true, false, false},
        {SQLDMOScript_DRI_Checks | SQLDMOScript_DRI_Defaults, false, true, true},
        {SQLDMOScript_DRI_ForeignKeys, false, false, false},
        {0, true, true, true},
    };
    for (const Case& c : cases) {
        const std::string text = Text(lines->Script(SQLDMOScript_Default | c.bits));
        EXPECT_EQ(text.find("CONSTRAINT [PK_Lines]") != std::string::npos, c.key) << c.bits << "\n" << text;
        EXPECT_EQ(text.find("CONSTRAINT [CK qty] CHECK") != std::string::npos, c.check) << c.bits << "\n" << text;
        EXPECT_EQ(text.find("CONSTRAINT [DF qty] DEFAULT") != std::string::npos, c.byDefault) << c.bits << "\n" << text;
        EXPECT_NE(text.find("CREATE INDEX [IX O'Brien]]]"), std::string::npos) << "indexes are not constraints";
    }
}

// Object permissions follow the creation: grants, a grant with its grant
// option and a denial, each to its user.
TEST_F(DmoScripts, ObjectPermissionsFollowTheCreation)
{
    // Logins are server-wide and survive the database drop in TearDown, so bob is created only
    // when missing.
    server->ExecuteImmediate("if not exists (select * from master..syslogins where name = 'bob') "
                             "exec sp_addlogin 'bob'");
    database->ExecuteImmediate("exec sp_adduser 'bob'");
    database->ExecuteImmediate("GRANT SELECT ON [dbo].[O'Brien Lines] TO bob");
    database->ExecuteImmediate("GRANT UPDATE ON [dbo].[O'Brien Lines] TO bob WITH GRANT OPTION");
    database->ExecuteImmediate("DENY DELETE ON [dbo].[O'Brien Lines] TO bob");
    _TablePtr lines = database->GetTables()->Item("O'Brien Lines");
    const std::string text = Text(lines->Script(SQLDMOScript_Default | SQLDMOScript_ObjectPermissions));
    // Each statement must end with CRLF and GO, and the user is bracketed as [bob] even though it
    // was granted as bob.
    for (const char* statement : {"GRANT SELECT ON [dbo].[O'Brien Lines] TO [bob]\r\nGO",
                                  "GRANT UPDATE ON [dbo].[O'Brien Lines] TO [bob] WITH GRANT OPTION\r\nGO",
                                  "DENY DELETE ON [dbo].[O'Brien Lines] TO [bob]\r\nGO"})
        EXPECT_NE(text.find(statement), std::string::npos) << statement << "\n" << text;
    EXPECT_EQ(Text(lines->Script()).find("GRANT"), std::string::npos) << "only when asked for";
}

TEST_F(DmoScripts, AScriptGoesToTheFileNamedToo)
{
    _TablePtr parent = database->GetTables()->Item("Par]ent");
    // The file name is relative to the working directory; it is read back in binary mode so the
    // CRLF characters compare exactly.
    const std::string script = Text(parent->Script(SQLDMOScript_Default, "parent.sql"));
    std::ifstream file("parent.sql", std::ios::binary);
    std::stringstream written;
    written << file.rdbuf();
    EXPECT_EQ(written.str(), script);
    // A path inside a folder that does not exist must raise a _com_error.
    EXPECT_THROW(parent->Script(SQLDMOScript_Default, "no/such/folder/parent.sql"), _com_error);
}

TEST_F(DmoScripts, RemovedObjectLeavesItsCollectionAtOnce)
{
    StoredProceduresPtr procedures = database->GetStoredProcedures();
    // SetUp made exactly one procedure.
    ASSERT_EQ(procedures->GetCount(), 1);
    procedures->Item(1L)->Remove();
    // The same collection pointer must count 0 right away, without a Refresh.
    EXPECT_EQ(procedures->GetCount(), 0);
    EXPECT_EQ(database->GetStoredProcedures()->GetCount(), 0);
    _TablePtr lines = database->GetTables()->Item("O'Brien Lines");
    lines->GetTriggers()->Item("Keep Qty")->Remove();
    EXPECT_EQ(lines->GetTriggers()->GetCount(), 0);
}

TEST_F(DmoScripts, KeysAndChecksDropAsConstraints)
{
    _TablePtr lines = database->GetTables()->Item("O'Brien Lines");
    try {
        lines->GetKeys()->Item("FK O'Brien")->Remove();
    } catch (const _com_error& error) {
        // The extra failure names the likely cause, and rethrowing still ends the test with the
        // original error.
        if (Text(error.Description()).find("not supported") != std::string::npos)
            ADD_FAILURE() << "the embedded server refused ALTER TABLE ... DROP CONSTRAINT";
        throw;
    }
    // Only PK_Lines is left.
    EXPECT_EQ(lines->GetKeys()->GetCount(), 1);
    lines->GetChecks()->Item("CK qty")->Remove();
    EXPECT_EQ(lines->GetChecks()->GetCount(), 0);
}

TEST_F(DmoScripts, IndexesDropByTableAndName)
{
    _TablePtr lines = database->GetTables()->Item("O'Brien Lines");
    _IndexPtr index = lines->GetIndexes()->Item("IX O'Brien]");
    // IX O'Brien] is neither unique nor clustered.
    EXPECT_EQ(index->GetType() & (SQLDMOIndex_Unique | SQLDMOIndex_Clustered), 0);
    // The DROP INDEX names the index as owner, table and index.
    EXPECT_NE(Text(index->Script(SQLDMOScript_Drops)).find("DROP INDEX [dbo].[O'Brien Lines].[IX O'Brien]]]"),
              std::string::npos);
    EXPECT_EQ(_IndexPtr(lines->GetIndexes()->Item("UX note"))->GetType(), SQLDMOIndex_Unique);
    _IndexPtr primary = lines->GetIndexes()->Item("PK_Lines");
    // The primary-key index carries the clustered, unique and DRI primary-key flags together.
    EXPECT_EQ(primary->GetType(), SQLDMOIndex_Clustered | SQLDMOIndex_Unique | SQLDMOIndex_DRIPrimaryKey);
    index->Remove();
    lines->GetIndexes()->Refresh();
    // Of the three indexes, two remain after the removal.
    EXPECT_EQ(lines->GetIndexes()->GetCount(), 2);
}

TEST_F(DmoScripts, StartupCannotBeSetWithoutTheServersProcedureOption)
{
    // The embedded server has no sp_procoption: the put fails with the
    // server's error rather than pretending.
    _StoredProcedurePtr procedure = database->GetStoredProcedures()->Item("Get 'Lines'");
    EXPECT_THROW(procedure->PutStartup(VARIANT_TRUE), _com_error);
    // After the failed put, Startup still reads false.
    EXPECT_FALSE(procedure->GetStartup());
}

TEST_F(DmoScripts, ColumnsCarryTheirShapes)
{
    ColumnsPtr columns = _TablePtr(database->GetTables()->Item("O'Brien Lines"))->GetColumns();
    // The five columns are line, parent, qty, price and note, with line first by position.
    ASSERT_EQ(columns->GetCount(), 5);
    _ColumnPtr line = columns->Item(1L);
    EXPECT_EQ(Text(line->GetName()), "line");
    EXPECT_TRUE(line->GetIdentity());
    EXPECT_FALSE(line->GetAllowNulls());
    _ColumnPtr price = columns->Item("price");
    EXPECT_EQ(Text(price->GetDatatype()), "decimal");
    EXPECT_EQ(price->GetNumericPrecision(), 10);
    EXPECT_EQ(price->GetNumericScale(), 2);
    EXPECT_EQ(columns->Item("note")->GetLength(), 30);
}

TEST_F(DmoScripts, UsersDefaultsAndRulesOfTheDatabase)
{
    UsersPtr users = database->GetUsers();
    ASSERT_GE(users->GetCount(), 1);
    EXPECT_EQ(Text(users->Item("dbo")->GetName()), "dbo");
    // A column's DEFAULT constraint belongs to its table, not to Defaults.
    EXPECT_EQ(database->GetDefaults()->GetCount(), 0);
    EXPECT_EQ(database->GetRules()->GetCount(), 0);
}

TEST_F(DmoScripts, ObjectsOfOneNameUnderTwoOwnersStayTwo)
{
    // As with bob, the login is server-wide and is created only when missing.
    server->ExecuteImmediate("if not exists (select * from master..syslogins where name = 'ann') "
                             "exec sp_addlogin 'ann'");
    database->ExecuteImmediate("exec sp_adduser 'ann'");
    database->ExecuteImmediate("create table ann.[Par]]ent] (other int null)");
    TablesPtr tables = database->GetTables();
    tables->Refresh();
    EXPECT_EQ(Text(_TablePtr(tables->Item("ann.Par]ent"))->GetOwner()), "ann");
    EXPECT_EQ(Text(_TablePtr(tables->Item("[dbo].[Par]]ent]"))->GetOwner()), "dbo");
    // The column counts tell the tables apart: ann's has one column, and dbo's has two, id and
    // label.
    EXPECT_EQ(_TablePtr(tables->Item("ann.Par]ent"))->GetColumns()->GetCount(), 1);
    EXPECT_EQ(_TablePtr(tables->Item("dbo.Par]ent"))->GetColumns()->GetCount(), 2);
}

TEST_F(DmoScripts, ExtendedProcedureType)
{
    // The extended procedure is registered in master through the server connection before master
    // is opened.
    server->ExecuteImmediate("exec sp_addextendedproc 'xp_dmo probe', 'dmoprobe.dll'");
    OpenDatabase("master");
    StoredProceduresPtr procedures = database->GetStoredProcedures();
    _StoredProcedurePtr probe = procedures->Item("xp_dmo probe");
    // The tree tells an extended procedure by bit 2 of its type.
    EXPECT_EQ(probe->GetType(), SQLDMOProc_Extended);
    EXPECT_TRUE(probe->GetType() & 2);
    EXPECT_EQ(procedures->Item("dbo.xp_cmdshell")->GetType(), SQLDMOProc_Extended);
    // The procedure's script must name its DLL.
    EXPECT_NE(Text(probe->Script(SQLDMOScript_Default, vtMissing, 4)).find("'dmoprobe.dll'"), std::string::npos);
    ExpectScriptRecreates(probe, "xp_dmo probe");
    _QueryResultsPtr help = database->ExecuteWithResults("exec sp_helpextendedproc N'xp_dmo probe'");
    ASSERT_EQ(help->GetRows(), 1);
    EXPECT_EQ(Text(help->GetColumnString(1, 2)), "dmoprobe.dll");
    // The collection is refreshed after the rebuild, before the procedure is removed again.
    procedures->Refresh();
    _StoredProcedurePtr(procedures->Item("xp_dmo probe"))->Remove();
    // After removal, sp_helpextendedproc returns no row.
    EXPECT_EQ(database->ExecuteWithResults("exec sp_helpextendedproc N'xp_dmo probe'")->GetRows(), 0);
}

} // namespace dmoscript
