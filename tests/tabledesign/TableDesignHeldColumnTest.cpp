// A column the server will not change while something holds it (its
// default, a check naming it, an index or unique key over it): Save still
// makes the change the user asked for, taking what holds the column off
// before its statement and putting it back after, in the one transaction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tabledesign/TableDesignPages.h"
#include "tests/tabledesign/TableDesignEditFixture.h"

namespace tw::test {
namespace {

using Strings = std::vector<std::string>;

// Each case of a table is named by its own name.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

constexpr const char* kHeldTable =
    "if object_id('dbo.TdHeld') is not null drop table dbo.TdHeld; "
    "create table dbo.TdHeld (id int not null constraint PK_TdHeld primary key, "
    "amount int null constraint DF_TdHeld_amount default (0), "
    "qty int null constraint CK_TdHeld_qty check (qty >= 0), "
    "code varchar(10) null, tag varchar(10) null constraint UQ_TdHeld_tag unique); "
    "create index IX_TdHeld_code on dbo.TdHeld (code); "
    "insert into dbo.TdHeld (id, amount, qty, code, tag) values (1, 5, 2, 'a', 'x')";

struct HeldCase {
    const char* name;
    // The cell of the column's row the user changes: the Not Null box (4)
    // ticked, or the text typed into Data Type (2) or Length (3).
    const char* column;
    int cell;
    const char* typed;
    std::string script;
    Strings columns;  // "name type nullable" afterwards, from the catalogue
};

class TableDesignHeldColumn : public TableDesignEditTest, public ::testing::WithParamInterface<HeldCase> {
protected:
    Strings Columns()
    {
        return ServerRows("select c.name + ' ' + t.name + ' ' + cast(c.isnullable as varchar(1)) from syscolumns c "
                          "join systypes t on t.xusertype = c.xusertype where c.id = object_id('dbo.TdHeld') "
                          "order by c.colid");
    }
    // What holds the table's columns, each with its text or its columns.
    Strings Held()
    {
        Strings held = ServerRows("select o.name + ' ' + coalesce(m.text, '') from sysobjects o left join syscomments "
                                  "m on m.id = o.id where o.parent_obj = object_id('dbo.TdHeld') order by o.name");
        for (const std::string& index :
             ServerRows("select i.name + ' ' + col_name(i.id, k.colid) from sysindexes i join sysindexkeys k on "
                        "k.id = i.id and k.indid = i.indid where i.id = object_id('dbo.TdHeld') order by i.name"))
            held.push_back("index " + index);
        return held;
    }
};

TEST_P(TableDesignHeldColumn, SaveTakesOffWhatHoldsTheColumnAndPutsItBack)
{
    const HeldCase& c = GetParam();
    Run(kHeldTable);
    const Strings held = Held();
    OpenOn("dbo.TdHeld");
    ChangeCell(c.column, c.cell, c.typed);
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(std::string((LPCTSTR)page->BuildChangeScript()), c.script);
    Save(IDYES);
    ASSERT_EQ(boxes.size(), 2u) << boxes.back();
    EXPECT_EQ(boxes[1], "The changes to dbo.TdHeld were saved.");
    EXPECT_EQ(Columns(), c.columns);
    EXPECT_EQ(Held(), held);
    // The default still fills the column, the check still stands guard.
    Run("insert into dbo.TdHeld (id, qty, code, tag) values (2, 1, 'b', 'y')");
    EXPECT_EQ(ServerRows("select cast(amount as varchar(10)) from dbo.TdHeld where id = 2"), Strings{"0"});
    EXPECT_EQ(ServerRows("select count(*) from dbo.TdHeld"), Strings{"2"});
    EXPECT_TRUE(page->BuildChangeScript().IsEmpty()) << page->BuildChangeScript();
}

const Strings kColumnsBefore = {"id int 0", "amount int 1", "qty int 1", "code varchar 1", "tag varchar 1"};

Strings With(size_t at, const char* column)
{
    Strings columns = kColumnsBefore;
    columns[at] = column;
    return columns;
}

const HeldCase kHeldCases[] = {
    {"NotNullOnAColumnWithADefault", "amount", 4, nullptr,
     "Alter table dbo.TdHeld drop constraint DF_TdHeld_amount;\r\n"
     "Alter table dbo.TdHeld alter column amount int not null;\r\n"
     "Alter table dbo.TdHeld add constraint DF_TdHeld_amount default (0) for amount;\r\n",
     With(1, "amount int 0")},
    {"ANewTypeForAColumnWithADefault", "amount", 2, "bigint",
     "Alter table dbo.TdHeld drop constraint DF_TdHeld_amount;\r\n"
     "Alter table dbo.TdHeld alter column amount bigint null;\r\n"
     "Alter table dbo.TdHeld add constraint DF_TdHeld_amount default (0) for amount;\r\n",
     With(1, "amount bigint 1")},
    {"ANewTypeForAColumnACheckNames", "qty", 2, "bigint",
     "Alter table dbo.TdHeld drop constraint CK_TdHeld_qty;\r\n"
     "Alter table dbo.TdHeld alter column qty bigint null;\r\n"
     "Alter table dbo.TdHeld add constraint CK_TdHeld_qty check (qty >= 0);\r\n",
     With(2, "qty bigint 1")},
    {"ALongerIndexedColumn", "code", 3, "20",
     "Drop index dbo.TdHeld.IX_TdHeld_code;\r\n"
     "Alter table dbo.TdHeld alter column code varchar(20) null;\r\n"
     "Create index IX_TdHeld_code on dbo.TdHeld (code);\r\n",
     With(3, "code varchar 1")},
    {"NotNullOnAUniqueKeysColumn", "tag", 4, nullptr,
     "Alter table dbo.TdHeld drop constraint UQ_TdHeld_tag;\r\n"
     "Alter table dbo.TdHeld alter column tag varchar(10) not null;\r\n"
     "Alter table dbo.TdHeld add constraint UQ_TdHeld_tag unique (tag);\r\n",
     With(4, "tag varchar 0")},
};

INSTANTIATE_TEST_SUITE_P(Held, TableDesignHeldColumn, ::testing::ValuesIn(kHeldCases),
                         CaseName<HeldCase>);

// A column renamed and given a new type at once: the checks naming it come
// back naming it by its new name, in the form the check wrote it (bare or
// bracketed); a check that only names a column starting with the same
// letters, or holds them in a literal, is left alone.
constexpr const char* kRenamedTable =
    "if object_id('dbo.TdRenamed') is not null drop table dbo.TdRenamed; "
    "create table dbo.TdRenamed (id int not null primary key, "
    "qty int null constraint CK_TdRenamed_qty check (qty >= 0), qtyMax int null, "
    "constraint CK_TdRenamed_range check ([qty] <= [qtyMax] and qty <> 99), "
    "constraint CK_TdRenamed_max check (qtyMax < 1000 and 'qty' <> '')); "
    "insert into dbo.TdRenamed (id, qty, qtyMax) values (1, 2, 3)";

struct RenamedCase {
    const char* name;
    const char* renamed;
    std::string script;
    Strings checks;  // "name text" of each check afterwards
};

class TableDesignRenamedHeldColumn : public TableDesignEditTest, public ::testing::WithParamInterface<RenamedCase> {};

TEST_P(TableDesignRenamedHeldColumn, ChecksComeBackNamingTheNewName)
{
    const RenamedCase& c = GetParam();
    Run(kRenamedTable);
    OpenOn("dbo.TdRenamed");
    TypeCell(RowOf("qty"), 1, c.renamed);
    TypeCell(RowOf(c.renamed), 2, "bigint");
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(std::string((LPCTSTR)page->BuildChangeScript()), c.script);
    SaveAccepted(page, "dbo.TdRenamed");
    EXPECT_EQ(ServerRows("select o.name + ' ' + m.text from sysobjects o join syscomments m on m.id = o.id where "
                         "o.parent_obj = object_id('dbo.TdRenamed') and o.xtype = 'C' order by o.name"),
              c.checks);
    EXPECT_EQ(ServerRows("select c.name + ' ' + t.name from syscolumns c join systypes t on t.xusertype = "
                         "c.xusertype where c.id = object_id('dbo.TdRenamed') and c.colid = 2"),
              Strings{std::string(c.renamed) + " bigint"});
    // The checks still stand guard over the renamed column.
    EXPECT_ANY_THROW(Run("insert into dbo.TdRenamed values (2, -1, 3)"));
    EXPECT_ANY_THROW(Run("update dbo.TdRenamed set qtyMax = 1 where id = 1"));
    EXPECT_EQ(ServerRows("select cast(qtyMax as varchar(10)) from dbo.TdRenamed"), Strings{"3"});
    EXPECT_TRUE(page->BuildChangeScript().IsEmpty()) << page->BuildChangeScript();
}

const RenamedCase kRenamedCases[] = {
    {"APlainName", "Quantity",
     "Alter table dbo.TdRenamed drop constraint CK_TdRenamed_qty;\r\n"
     "Alter table dbo.TdRenamed drop constraint CK_TdRenamed_range;\r\n"
     "EXEC sp_rename 'dbo.TdRenamed.qty', 'Quantity', 'COLUMN';\r\n"
     "Alter table dbo.TdRenamed alter column Quantity bigint null;\r\n"
     "Alter table dbo.TdRenamed add constraint CK_TdRenamed_qty check (Quantity >= 0);\r\n"
     "Alter table dbo.TdRenamed add constraint CK_TdRenamed_range check ([Quantity] <= [qtyMax] and Quantity <> 99);"
     "\r\n",
     {"CK_TdRenamed_max (qtyMax < 1000 and 'qty' <> '')", "CK_TdRenamed_qty (Quantity >= 0)",
      "CK_TdRenamed_range ([Quantity] <= [qtyMax] and Quantity <> 99)"}},
    {"ANameThatNeedsBrackets", "On Hand]",
     "Alter table dbo.TdRenamed drop constraint CK_TdRenamed_qty;\r\n"
     "Alter table dbo.TdRenamed drop constraint CK_TdRenamed_range;\r\n"
     "EXEC sp_rename 'dbo.TdRenamed.qty', 'On Hand]', 'COLUMN';\r\n"
     "Alter table dbo.TdRenamed alter column [On Hand]]] bigint null;\r\n"
     "Alter table dbo.TdRenamed add constraint CK_TdRenamed_qty check ([On Hand]]] >= 0);\r\n"
     "Alter table dbo.TdRenamed add constraint CK_TdRenamed_range check ([On Hand]]] <= [qtyMax] and [On Hand]]] <> "
     "99);\r\n",
     {"CK_TdRenamed_max (qtyMax < 1000 and 'qty' <> '')", "CK_TdRenamed_qty ([On Hand]]] >= 0)",
      "CK_TdRenamed_range ([On Hand]]] <= [qtyMax] and [On Hand]]] <> 99)"}},
};

INSTANTIATE_TEST_SUITE_P(Held, TableDesignRenamedHeldColumn, ::testing::ValuesIn(kRenamedCases),
                         CaseName<RenamedCase>);

// Foreign keys over a changed column, the table's own (the child's side) or
// another table's referring to it (the parent's side): each goes before the
// change, and before the key it refers to, and comes back after, with its
// columns and its state (one made WITH NOCHECK, not for replication and
// switched off, over a row that breaks it).
constexpr const char* kKeyTables =
    "if object_id('dbo.TdKeyChild') is not null drop table dbo.TdKeyChild; "
    "if object_id('dbo.TdKeyParent') is not null drop table dbo.TdKeyParent; "
    "create table dbo.TdKeyParent (id int null constraint UQ_TdKeyParent_id unique, "
    "code varchar(10) not null constraint PK_TdKeyParent primary key); "
    "create table dbo.TdKeyChild (id int not null primary key, "
    "parentId int null constraint FK_TdKeyChild_id references dbo.TdKeyParent (id), parentCode varchar(10) null); "
    "alter table dbo.TdKeyChild with nocheck add constraint FK_TdKeyChild_code foreign key (parentCode) "
    "references dbo.TdKeyParent (code) not for replication; "
    "alter table dbo.TdKeyChild nocheck constraint FK_TdKeyChild_code; "
    "insert into dbo.TdKeyParent values (1, 'a'); "
    "insert into dbo.TdKeyChild values (1, 1, 'a'); "
    "insert into dbo.TdKeyChild values (2, 1, 'zz')";

struct KeyCase {
    const char* name;
    const char* table;
    const char* column;
    int cell;              // Not Null (4) ticked, or Length (3) typed
    const char* typed;
    std::string script;
    std::string after;     // "name type length nullable" of the column afterwards
};

class TableDesignHeldForeignKey : public TableDesignEditTest, public ::testing::WithParamInterface<KeyCase> {
protected:
    // Each key of the child: its name, its state (not trusted, not for
    // replication, switched off) and its column pair.
    Strings Keys()
    {
        return ServerRows(
            "select o.name + ' ' + cast(objectproperty(o.id, 'CnstIsNotTrusted') as varchar(1)) + "
            "cast(objectproperty(o.id, 'CnstIsNotRepl') as varchar(1)) + cast(objectproperty(o.id, "
            "'CnstIsDisabled') as varchar(1)) + ' ' + col_name(k.fkeyid, k.fkey) + ' > ' + object_name(k.rkeyid) + "
            "'.' + col_name(k.rkeyid, k.rkey) from sysobjects o join sysforeignkeys k on k.constid = o.id where "
            "o.parent_obj = object_id('dbo.TdKeyChild') order by o.name");
    }
};

TEST_P(TableDesignHeldForeignKey, SaveTakesTheKeysOffAndPutsThemBack)
{
    const KeyCase& c = GetParam();
    Run(kKeyTables);
    const Strings keys = Keys();
    ASSERT_EQ(keys, (Strings{"FK_TdKeyChild_code 111 parentCode > TdKeyParent.code",
                             "FK_TdKeyChild_id 000 parentId > TdKeyParent.id"}));
    OpenOn(c.table);
    ChangeCell(c.column, c.cell, c.typed);
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(std::string((LPCTSTR)page->BuildChangeScript()), c.script);
    SaveAccepted(page, c.table);
    EXPECT_EQ(ServerRows(std::string("select c.name + ' ' + t.name + ' ' + cast(c.length as varchar(5)) + ' ' + "
                                     "cast(c.isnullable as varchar(1)) from syscolumns c join systypes t on "
                                     "t.xusertype = c.xusertype where c.id = object_id('") +
                         c.table + "') and c.name = '" + c.column + "'"),
              Strings{c.after});
    EXPECT_EQ(Keys(), keys);
    // The enforced key still refuses a child without its parent; the one
    // switched off still lets it in.
    EXPECT_ANY_THROW(Run("insert into dbo.TdKeyChild values (3, 9, 'a')"));
    Run("insert into dbo.TdKeyChild values (4, 1, 'none')");
    EXPECT_EQ(ServerRows("select count(*) from dbo.TdKeyChild"), Strings{"3"});
    EXPECT_TRUE(page->BuildChangeScript().IsEmpty()) << page->BuildChangeScript();
}

const KeyCase kKeyCases[] = {
    {"NotNullOnTheChildsColumn", "dbo.TdKeyChild", "parentId", 4, nullptr,
     "Alter table dbo.TdKeyChild drop constraint FK_TdKeyChild_id;\r\n"
     "Alter table dbo.TdKeyChild alter column parentId int not null;\r\n"
     "Alter table dbo.TdKeyChild add constraint FK_TdKeyChild_id foreign key (parentId) references "
     "dbo.TdKeyParent (id);\r\n",
     "parentId int 4 0"},
    {"NotNullOnTheChildsColumnOfAKeySwitchedOff", "dbo.TdKeyChild", "parentCode", 4, nullptr,
     "Alter table dbo.TdKeyChild drop constraint FK_TdKeyChild_code;\r\n"
     "Alter table dbo.TdKeyChild alter column parentCode varchar(10) not null;\r\n"
     "Alter table dbo.TdKeyChild with nocheck add constraint FK_TdKeyChild_code foreign key (parentCode) "
     "references dbo.TdKeyParent (code) not for replication;\r\n"
     "Alter table dbo.TdKeyChild nocheck constraint FK_TdKeyChild_code;\r\n",
     "parentCode varchar 10 0"},
    {"NotNullOnTheParentsUniqueKey", "dbo.TdKeyParent", "id", 4, nullptr,
     "Alter table dbo.TdKeyChild drop constraint FK_TdKeyChild_id;\r\n"
     "Alter table dbo.TdKeyParent drop constraint UQ_TdKeyParent_id;\r\n"
     "Alter table dbo.TdKeyParent alter column id int not null;\r\n"
     "Alter table dbo.TdKeyParent add constraint UQ_TdKeyParent_id unique (id);\r\n"
     "Alter table dbo.TdKeyChild add constraint FK_TdKeyChild_id foreign key (parentId) references "
     "dbo.TdKeyParent (id);\r\n",
     "id int 4 0"},
};

INSTANTIATE_TEST_SUITE_P(Held, TableDesignHeldForeignKey, ::testing::ValuesIn(kKeyCases),
                         CaseName<KeyCase>);

// A key's column given a length its other side does not have: the server
// refuses the key put back (its columns are no longer of one type), the box
// says why, and nothing of the save stays.
TEST_F(TableDesignHeldForeignKey, ALengthThatNoLongerMatchesTheOtherSideOfAKeyIsRefused)
{
    Run(kKeyTables);
    const Strings keys = Keys();
    OpenOn("dbo.TdKeyParent");
    ChangeCell("code", 3, "20");
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    const CString script = page->BuildChangeScript();
    EXPECT_EQ(std::string((LPCTSTR)script),
              "Alter table dbo.TdKeyChild drop constraint FK_TdKeyChild_code;\r\n"
              "Alter table dbo.TdKeyParent drop constraint PK_TdKeyParent;\r\n"
              "Alter table dbo.TdKeyParent alter column code varchar(20) not null;\r\n"
              "Alter table dbo.TdKeyParent add constraint PK_TdKeyParent primary key (code);\r\n"
              "Alter table dbo.TdKeyChild with nocheck add constraint FK_TdKeyChild_code foreign key (parentCode) "
              "references dbo.TdKeyParent (code) not for replication;\r\n"
              "Alter table dbo.TdKeyChild nocheck constraint FK_TdKeyChild_code;\r\n");
    Save(IDYES);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "Column 'TdKeyParent.code' is not the same data type as referencing column "
                        "'TdKeyChild.parentCode' in foreign key 'FK_TdKeyChild_code'.\n"
                        "Could not create constraint or index. See previous errors.");
    EXPECT_EQ(ServerRows("select c.name + ' ' + t.name + ' ' + cast(c.length as varchar(5)) from syscolumns c join "
                         "systypes t on t.xusertype = c.xusertype where c.id = object_id('dbo.TdKeyParent') and "
                         "c.name = 'code'"),
              Strings{"code varchar 10"});
    EXPECT_EQ(Keys(), keys);
    EXPECT_EQ(ServerRows("select count(*) from sysobjects where name = 'PK_TdKeyParent'"), Strings{"1"});
    // The edit stays in the designer, to be mended or undone.
    EXPECT_EQ(page->BuildChangeScript(), script);
}

// A column change the rows already there refuse, saved from the grid: the box
// gives the server's reason naming the user's table and column, never the
// work table the server rebuilds it through, and the table stays as it was.
struct RefusedCase {
    const char* name;
    const char* column;
    int cell;  // Primary (0, ticked), Data Type (2), Length (3), Not Null (4, ticked)
    const char* typed;
    const char* reason;
};

const RefusedCase kRefusedCases[] = {
    {"NotNullOverNulls", "ship", 4, nullptr,
     "Cannot insert the value NULL into column 'ship', table 'TarnSample.dbo.TdRefused'; column does not allow "
     "nulls. UPDATE fails."},
    {"LengthShorterThanTheText", "code", 3, "3", "String or binary data would be truncated."},
    {"TypeTheTextIsNot", "code", 2, "int", "Conversion failed when converting the varchar value 'abcdef' to data type int."},
    {"PrimaryKeyOverRepeatedValues", "id", 0, nullptr,
     "The CREATE UNIQUE INDEX statement terminated because a duplicate key was found for the object name "
     "'dbo.TdRefused' and the index name 'PK_TdRefused'. The duplicate key value is (1).\n"
     "Could not create constraint or index. See previous errors."},
};

class TableDesignRefusedColumn : public TableDesignEditTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(TableDesignRefusedColumn, SaveSaysWhyNamingTheUsersTable)
{
    const RefusedCase& c = GetParam();
    Run("if object_id('dbo.TdRefused') is not null drop table dbo.TdRefused; "
        "create table dbo.TdRefused (id int not null, code varchar(10) null, ship datetime null); "
        "insert into dbo.TdRefused values (1, 'abcdef', null); "
        "insert into dbo.TdRefused values (1, 'x', '20240101')");
    OpenOn("dbo.TdRefused");
    ChangeCell(c.column, c.cell, c.typed);
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    Save(IDYES);
    ASSERT_EQ(boxes.size(), 2u) << boxes.back();
    EXPECT_EQ(boxes[1], c.reason);
    EXPECT_EQ(ServerColumns("dbo.TdRefused"), (Strings{"id int", "code varchar", "ship datetime"}));
    EXPECT_EQ(ServerRows("select code + '|' + coalesce(convert(varchar(8), ship, 112), 'NULL') from dbo.TdRefused "
                         "order by code"),
              (Strings{"abcdef|NULL", "x|20240101"}));
    EXPECT_EQ(ServerRows("select count(*) from syscolumns where id = object_id('dbo.TdRefused') and isnullable = 1"),
              Strings{"2"});
    EXPECT_EQ(ServerRows("select count(*) from sysobjects where parent_obj = object_id('dbo.TdRefused')"),
              Strings{"0"});
}

INSTANTIATE_TEST_SUITE_P(Rows, TableDesignRefusedColumn, ::testing::ValuesIn(kRefusedCases), CaseName<RefusedCase>);

}  // namespace
}  // namespace tw::test
