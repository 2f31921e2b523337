// A column the server will not change while something holds it (its
// default, a check naming it, an index or unique key over it): Save still
// makes the change the user asked for, taking what holds the column off
// before its statement and putting it back after, in the one transaction.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tabledesign/TableDesignPages.h"
#include "tests/tabledesign/TableDesignEditFixture.h"

namespace tw::test {
namespace {

using Strings = std::vector<std::string>;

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
    std::function<void(TableDesignEditTest&)> edit;
    std::string script;
    Strings columns;  // "name type nullable" afterwards, from the catalogue
};

class TableDesignHeldColumn : public TableDesignEditTest, public ::testing::WithParamInterface<HeldCase> {
public:
    using TableDesignEditTest::RowOf;
    using TableDesignEditTest::TickCell;
    using TableDesignEditTest::TypeCell;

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
    c.edit(*this);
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
    {"NotNullOnAColumnWithADefault",
     [](TableDesignEditTest& t) {
         auto& e = static_cast<TableDesignHeldColumn&>(t);
         e.TickCell(e.RowOf("amount"), 4);
     },
     "Alter table dbo.TdHeld drop constraint DF_TdHeld_amount;\r\n"
     "Alter table dbo.TdHeld alter column amount int not null;\r\n"
     "Alter table dbo.TdHeld add constraint DF_TdHeld_amount default (0) for amount;\r\n",
     With(1, "amount int 0")},
    {"ANewTypeForAColumnWithADefault",
     [](TableDesignEditTest& t) {
         auto& e = static_cast<TableDesignHeldColumn&>(t);
         e.TypeCell(e.RowOf("amount"), 2, "bigint");
     },
     "Alter table dbo.TdHeld drop constraint DF_TdHeld_amount;\r\n"
     "Alter table dbo.TdHeld alter column amount bigint null;\r\n"
     "Alter table dbo.TdHeld add constraint DF_TdHeld_amount default (0) for amount;\r\n",
     With(1, "amount bigint 1")},
    {"ANewTypeForAColumnACheckNames",
     [](TableDesignEditTest& t) {
         auto& e = static_cast<TableDesignHeldColumn&>(t);
         e.TypeCell(e.RowOf("qty"), 2, "bigint");
     },
     "Alter table dbo.TdHeld drop constraint CK_TdHeld_qty;\r\n"
     "Alter table dbo.TdHeld alter column qty bigint null;\r\n"
     "Alter table dbo.TdHeld add constraint CK_TdHeld_qty check (qty >= 0);\r\n",
     With(2, "qty bigint 1")},
    {"ALongerIndexedColumn",
     [](TableDesignEditTest& t) {
         auto& e = static_cast<TableDesignHeldColumn&>(t);
         e.TypeCell(e.RowOf("code"), 3, "20");
     },
     "Drop index dbo.TdHeld.IX_TdHeld_code;\r\n"
     "Alter table dbo.TdHeld alter column code varchar(20) null;\r\n"
     "Create index IX_TdHeld_code on dbo.TdHeld (code);\r\n",
     With(3, "code varchar 1")},
    {"NotNullOnAUniqueKeysColumn",
     [](TableDesignEditTest& t) {
         auto& e = static_cast<TableDesignHeldColumn&>(t);
         e.TickCell(e.RowOf("tag"), 4);
     },
     "Alter table dbo.TdHeld drop constraint UQ_TdHeld_tag;\r\n"
     "Alter table dbo.TdHeld alter column tag varchar(10) not null;\r\n"
     "Alter table dbo.TdHeld add constraint UQ_TdHeld_tag unique (tag);\r\n",
     With(4, "tag varchar 0")},
};

INSTANTIATE_TEST_SUITE_P(Held, TableDesignHeldColumn, ::testing::ValuesIn(kHeldCases),
                         [](const ::testing::TestParamInfo<HeldCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tw::test
