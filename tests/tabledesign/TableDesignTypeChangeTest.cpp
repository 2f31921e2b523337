// A column given another type in the grid: its Length cell and the Precision
// and Scale boxes below show the new type's values at once, the values a
// column of that type has on the server, and Save makes the column that is
// shown: after the save the designer shows the same values again.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "resources/TableDesignIds.h"
#include "tests/tabledesign/TableDesignEditFixture.h"

namespace tw::test {
namespace {

using Strings = std::vector<std::string>;

constexpr const char* kRetypeTable =
    "if object_id('dbo.TdRetype') is not null drop table dbo.TdRetype; "
    "create table dbo.TdRetype (id int not null primary key, n int null, v varchar(20) null, "
    "d decimal(10,2) null)";

struct TypeChangeCase {
    const char* name;
    const char* column;
    Strings types;  // typed into the column's Data Type cell, in turn
    // What the Length cell and the Precision and Scale boxes show then.
    std::string length, precision, scale;
    std::string script;        // the statement Save runs
    std::string catalogued;    // "type length precision scale" on the server afterwards
};

void PrintTo(const TypeChangeCase& c, std::ostream* os) { *os << c.name; }

class TableDesignTypeChange : public TableDesignEditTest, public ::testing::WithParamInterface<TypeChangeCase> {
protected:
    // "length precision scale" as the column's row and the boxes below show them.
    std::string Shown(const std::string& column)
    {
        const int row = RowOf(column);
        if (row < 0)
            return "no row " + column;
        gridWindow->FocusRow(row);
        Pump();
        CWnd* detail = page->m_pDetailView;
        CString precision, scale;
        detail->GetDlgItemText(IDC_TW_TD_PRECISION, precision);
        detail->GetDlgItemText(IDC_TW_TD_SCALE, scale);
        return std::string((LPCTSTR)grid->m_wndGrid.GetNode(row).GetCellText(3)) + " " + (LPCTSTR)precision + " " +
               (LPCTSTR)scale;
    }
};

TEST_P(TableDesignTypeChange, TheRowShowsTheNewTypesSizesAndSaveMakesThem)
{
    const TypeChangeCase& c = GetParam();
    Run(kRetypeTable);
    OpenOn("dbo.TdRetype");
    for (const std::string& type : c.types)
        TypeCell(RowOf(c.column), 2, type);
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    const std::string shown = c.length + " " + c.precision + " " + c.scale;
    EXPECT_EQ(Shown(c.column), shown);
    EXPECT_EQ(std::string((LPCTSTR)page->BuildChangeScript()), c.script);
    SaveAccepted(page, "dbo.TdRetype");
    EXPECT_EQ(ServerRows("select t.name + ' ' + cast(c.length as varchar(10)) + ' ' + cast(c.xprec as varchar(10)) + "
                         "' ' + cast(c.xscale as varchar(10)) from syscolumns c join systypes t on t.xusertype = "
                         "c.xusertype where c.id = object_id('dbo.TdRetype') and c.name = '" +
                         std::string(c.column) + "'"),
              Strings{c.catalogued});
    // Read back from the server, the column shows what it showed before the save.
    EXPECT_EQ(Shown(c.column), shown);
    EXPECT_TRUE(page->BuildChangeScript().IsEmpty()) << page->BuildChangeScript();
}

const TypeChangeCase kTypeChangeCases[] = {
    {"IntToBigint", "n", {"bigint"}, "8", "19", "0", "Alter table dbo.TdRetype alter column n bigint null;\r\n",
     "bigint 8 19 0"},
    {"IntToDecimal", "n", {"decimal"}, "9", "18", "0",
     "Alter table dbo.TdRetype alter column n decimal(18) null;\r\n", "decimal 9 18 0"},
    {"IntToDatetime", "n", {"datetime"}, "8", "0", "0", "Alter table dbo.TdRetype alter column n datetime null;\r\n",
     "datetime 8 23 3"},
    {"IntToVarchar", "n", {"varchar"}, "50", "0", "0",
     "Alter table dbo.TdRetype alter column n varchar(50) null;\r\n", "varchar 50 50 0"},
    {"VarcharToInt", "v", {"int"}, "4", "10", "0", "Alter table dbo.TdRetype alter column v int null;\r\n",
     "int 4 10 0"},
    {"VarcharToNcharKeepsItsLength", "v", {"nchar"}, "20", "0", "0",
     "Alter table dbo.TdRetype alter column v nchar(20) null;\r\n", "nchar 40 20 0"},
    {"DecimalToMoney", "d", {"money"}, "8", "19", "4", "Alter table dbo.TdRetype alter column d money null;\r\n",
     "money 8 19 4"},
};

INSTANTIATE_TEST_SUITE_P(Retyped, TableDesignTypeChange, ::testing::ValuesIn(kTypeChangeCases),
                         [](const ::testing::TestParamInfo<TypeChangeCase>& info) { return info.param.name; });

// A column given another type and then its own again shows its own sizes
// again, and leaves nothing to save.
TEST_F(TableDesignTypeChange, ATypeChangedBackShowsTheColumnAsItIs)
{
    Run(kRetypeTable);
    OpenOn("dbo.TdRetype");
    TypeCell(RowOf("d"), 2, "int");
    TypeCell(RowOf("d"), 2, "decimal");
    TypeCell(RowOf("v"), 2, "int");
    TypeCell(RowOf("v"), 2, "varchar");
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(Shown("d"), "9 10 2");
    EXPECT_EQ(Shown("v"), "20 0 0");
    EXPECT_TRUE(page->BuildChangeScript().IsEmpty()) << page->BuildChangeScript();
}

}  // namespace
}  // namespace tw::test
