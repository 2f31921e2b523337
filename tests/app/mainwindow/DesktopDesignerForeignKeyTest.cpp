// A foreign key added on the table designer's Foreign Keys page in the real
// program on an X desktop: Add asks its name, the parent table and the
// table's column are chosen, Save on the toolbar makes it, and the catalogue
// has it afterwards.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopDesignerForeignKeyTest : public DesktopHarnessTest {};

// Typed into a query window: each key of dbo.AaChild, its column, parent table and parent column.
constexpr const char* kTypeAaChildKeys =
    "type select o.name, c.name, object_name(f.rkeyid), r.name from sysforeignkeys f "
    "join sysobjects o on o.id = f.constid join syscolumns c on c.id = f.fkeyid and c.colid = f.fkey "
    "join syscolumns r on r.id = f.rkeyid and r.colid = f.rkey where f.fkeyid = object_id('dbo.AaChild')";

// In the query window: the keys read back (the grid's one row expected), a
// shot of them, and the program closed without saving the query.
std::vector<std::string> ReadKeysAndClose(const std::string& row)
{
    return {"click 640 300", "key ctrl+a", kTypeAaChildKeys, "key F5", "see grid: " + row, "shot catalogue.xwd",
            "close", "see   Save changes to (embedded) - Untitled_1 - (select o.name, ...)?", "key n", "end"};
}

TEST_F(DesktopDesignerForeignKeyTest, AKeyAddedIsSavedFromTheToolbar)
{
    const std::vector<std::string> design =
        DesignOwnTable("create table dbo.AaChild (id int not null, cust int null)", "dbo.AaChild");
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, design), {
        "click 467 132",  // Foreign Keys
        "shot keys.xwd",
        "click 230 154",  // Add
        "see active: New foreign key",
        "shot name.xwd",
        "key Return",
        "gone active: New foreign key",
        "shot added.xwd",
        "click 440 393",  // the parent table's list opened
        "key Down",  // Customers, after AaChild
        "shot moved.xwd",
        "key Return",
        "click 264 442",  // the pair's Foreign Key Column cell
        "type cust",
        "key Return",
        "shot pair.xwd",
        "click 276 154",  // Save changes
        "see   Apply these changes to dbo.AaChild?",
        "shot question.xwd",
        "key y",
        "gone   Apply these changes to dbo.AaChild?",
        "see   The changes to dbo.AaChild were saved.",
        "key Return",
        "gone   The changes to dbo.AaChild were saved.",
        "shot saved.xwd",
        "click 368 105",  // the query window's tab
        "see document in front: (embedded) - Untitled_1 - (create table db...)",
    }), ReadKeysAndClose("FK_AaChild | cust | Customers | CustomerID")));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"added.xwd", "pair.xwd", "question.xwd", "saved.xwd", "catalogue.xwd"}) {
        const DesktopShot shot = DesktopShot::Read(folder / name);
        EXPECT_EQ(1280, shot.width) << name;
        EXPECT_GT(shot.Count(kActiveCaption), 20) << name << ": the active window is on the X screen";
    }
}


// A table made by a query while a designer shows its Foreign Keys page is
// offered by the Parent table list once the designer is back in front (a
// click on its tab), without reopening it; a key on it is saved.
TEST_F(DesktopDesignerForeignKeyTest, ATableMadeByAQueryIsOfferedOnceTheDesignerIsBack)
{
    const std::vector<std::string> design =
        DesignOwnTable("create table dbo.AaChild (id int not null, cust int null)", "dbo.AaChild");
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, design), {
        "click 467 132",  // Foreign Keys
        "click 368 105",  // the query window's tab
        "see document in front: (embedded) - Untitled_1 - (create table db...)",
        "click 640 300",
        "key ctrl+a",
        "type create table dbo.AaMade (id int not null constraint PK_AaMade primary key) "
        "select name from sysobjects where name = 'AaMade'",
        "key F5",
        "see grid: AaMade",
        "click 520 105",  // the designer's tab
        "see document in front: Table Designer - dbo.AaChild",
        "click 230 154",  // Add
        "see active: New foreign key",
        "key Return",
        "gone active: New foreign key",
        "click 440 393",  // the parent table's list opened
        "shot offered.xwd",
        "key Down",  // AaMade, after AaChild
        "key Return",
        "click 264 442",  // the pair's Foreign Key Column cell
        "type cust",
        "key Return",
        "click 276 154",  // Save changes
        "see   Apply these changes to dbo.AaChild?",
        "key y",
        "gone   Apply these changes to dbo.AaChild?",
        "see   The changes to dbo.AaChild were saved.",
        "key Return",
        "gone   The changes to dbo.AaChild were saved.",
        "click 368 105",
        "see document in front: (embedded) - Untitled_1 - (create table db...)",
    }), ReadKeysAndClose("FK_AaChild | cust | AaMade | id")));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"offered.xwd", "catalogue.xwd"})
        ExpectOnScreen(name);
}

}  // namespace
}  // namespace tw::desktoptest
