// Numbers typed into the column property view and saved straight from the
// toolbar, the focus still in the box: what Save scripts and the catalogue
// then holds, or the refusal naming the box, with the focus put back there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/TableDesignIds.h"
#include "tabledesign/TableDesignPages.h"
#include "tests/tabledesign/TableDesignEditFixture.h"

namespace tw::test {
namespace {

using Strings = std::vector<std::string>;

constexpr const char* kTypedTable =
    "if object_id('dbo.TdTyped') is not null drop table dbo.TdTyped; "
    "create table dbo.TdTyped (id int not null, amount decimal(9,2) null)";

struct Typed {
    int box;           // the property box typed into
    const char* text;  // what is typed after its old text is rubbed out
};

struct TypedCase {
    const char* name;
    // The column shown: a new one added with this type (identity on for
    // int), or "amount", the existing decimal(9,2).
    const char* newType;
    std::vector<Typed> typed;  // in order; the focus stays in the last
    std::string script;        // what Save scripts, or
    std::string refusal;       // what it says instead, the focus then in the last box typed
    // The catalogue afterwards: "xprec xscale" of the column or
    // "seed increment" of the table's identity.
    std::string catalogue;
};

class TableDesignTypedTest : public TableDesignEditTest {
protected:
    void SetUp() override
    {
        TableDesignEditTest::SetUp();
        Run(kTypedTable);
        OpenOn("dbo.TdTyped");
        props = dynamic_cast<CTableDesignColPropertyView*>(page->m_pDetailView);
        ASSERT_NE(props, nullptr);
    }

    // A click into the box, its text rubbed out key by key, the new typed.
    void TypeInto(int id, const std::string& text)
    {
        HWND box = ::GetDlgItem(props->GetSafeHwnd(), id);
        ASSERT_TRUE(::IsWindowEnabled(box)) << id;
        Click(box, 5, 5);
        Pump();
        ASSERT_EQ(::GetFocus(), box);
        Key(VK_END);
        for (int i = 0; i < 12; ++i)
            Key(VK_BACK);
        TypeKeys(text);
        Pump();
    }

    CTableDesignColPropertyView* props = nullptr;
};

class TableDesignTyped : public TableDesignTypedTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TableDesignTyped, SaveFromTheToolbarTakesWhatIsTyped)
{
    const TypedCase& c = GetParam();
    const bool added = c.newType != nullptr;
    const char* column = added ? "extra" : "amount";
    if (added)
        AddRow(column, c.newType, "");
    gridWindow->FocusRow(RowOf(column));
    Pump();
    ASSERT_EQ(std::string((LPCTSTR)props->m_strShown), column);
    if (added && std::string(c.newType) == "int") {
        props->m_wndIdentity.SetCurSel(props->m_wndIdentity.FindStringExact(-1, "Yes"));
        props->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TW_TD_IDENTITY, CBN_SELENDOK),
                           reinterpret_cast<LPARAM>(props->m_wndIdentity.GetSafeHwnd()));
        Pump();
    }
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    for (const Typed& t : c.typed)
        TypeInto(t.box, t.text);
    const HWND last = ::GetDlgItem(props->GetSafeHwnd(), c.typed.back().box);
    ASSERT_EQ(::GetFocus(), last);
    const Strings before = ServerColumns("dbo.TdTyped");

    // No first: the SQL Text page then shows what Yes runs.
    answer = IDNO;
    ClickToolButton(page, CTableDesignPage::kCommandSave);
    if (!c.refusal.empty()) {
        EXPECT_EQ(boxes, Strings{c.refusal});
        EXPECT_EQ(::GetFocus(), last) << "the refused box has the focus";
        EXPECT_EQ(ServerColumns("dbo.TdTyped"), before);
        return;
    }
    EXPECT_EQ(boxes, Strings{"Apply these changes to dbo.TdTyped?"});
    EXPECT_NE(SqlText().find(c.script), std::string::npos) << SqlText();
    EXPECT_EQ(ServerColumns("dbo.TdTyped"), before);
    boxes.clear();
    answer = IDYES;
    ClickToolButton(page, CTableDesignPage::kCommandSave);
    EXPECT_EQ(boxes, (Strings{"Apply these changes to dbo.TdTyped?", "The changes to dbo.TdTyped were saved."}));
    const std::string catalogue =
        added && std::string(c.newType) == "int"
            ? Scalar("select cast(ident_seed('dbo.TdTyped') as varchar(10)) + ' ' + "
                     "cast(ident_incr('dbo.TdTyped') as varchar(10))")
            : Scalar(std::string("select cast(xprec as varchar(5)) + ' ' + cast(xscale as varchar(5)) from syscolumns "
                                 "where id = object_id('dbo.TdTyped') and name = '") + column + "'");
    EXPECT_EQ(catalogue, c.catalogue);
}

// A decimal added in the grid starts at the usual precision 18, scale 0, and
// its Length cell (the bytes the server keeps) follows each precision typed
// below as soon as the box is left for the next; Save makes it so.
TEST_F(TableDesignTypedTest, ANewDecimalStartsAtPrecision18AndItsLengthFollowsThePrecisionTyped)
{
    AddRow("extra", "decimal", "");
    const int row = RowOf("extra");
    ASSERT_GE(row, 0);
    gridWindow->FocusRow(row);
    Pump();
    ASSERT_EQ(std::string((LPCTSTR)props->m_strShown), "extra");
    auto shown = [&] {
        CString precision, scale;
        props->GetDlgItemText(IDC_TW_TD_PRECISION, precision);
        props->GetDlgItemText(IDC_TW_TD_SCALE, scale);
        return std::string((LPCTSTR)grid->m_wndGrid.GetNode(row).GetCellText(3)) + " " + (LPCTSTR)precision + " " +
               (LPCTSTR)scale;
    };
    EXPECT_EQ(shown(), "9 18 0");
    struct Step {
        const char* precision;
        const char* shown;  // the Length cell and the boxes once the box is left
    } const steps[] = {{"5", "5 5 0"}, {"25", "13 25 0"}, {"38", "17 38 0"}, {"12", "9 12 0"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.precision);
        TypeInto(IDC_TW_TD_PRECISION, step.precision);
        Click(::GetDlgItem(props->GetSafeHwnd(), IDC_TW_TD_SCALE), 5, 5);
        Pump();
        EXPECT_EQ(shown(), step.shown);
    }
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    answer = IDYES;
    ClickToolButton(page, CTableDesignPage::kCommandSave);
    EXPECT_EQ(boxes, (Strings{"Apply these changes to dbo.TdTyped?", "The changes to dbo.TdTyped were saved."}));
    EXPECT_EQ(Scalar("select cast(xprec as varchar(5)) + ' ' + cast(xscale as varchar(5)) + ' ' + "
                     "cast(length as varchar(5)) from syscolumns where id = object_id('dbo.TdTyped') and name = 'extra'"),
              "12 0 9");
}

const TypedCase kTypedCases[] = {
    {"PrecisionOfANewDecimal", "decimal", {{IDC_TW_TD_PRECISION, "9"}},
     "Alter table dbo.TdTyped add extra decimal(9) null;", "", "9 0"},
    {"ScaleOfANewDecimal", "decimal", {{IDC_TW_TD_PRECISION, "12"}, {IDC_TW_TD_SCALE, "3"}},
     "Alter table dbo.TdTyped add extra decimal(12,3) null;", "", "12 3"},
    {"IdentitySeed", "int", {{IDC_TW_TD_SEED, "100"}},
     "Alter table dbo.TdTyped add extra int identity(100,1) not null;", "", "100 1"},
    {"IdentityIncrement", "int", {{IDC_TW_TD_INCREMENT, "5"}},
     "Alter table dbo.TdTyped add extra int identity(1,5) not null;", "", "1 5"},
    {"PrecisionOfAnExistingColumn", nullptr, {{IDC_TW_TD_PRECISION, "12"}},
     "Alter table dbo.TdTyped alter column amount decimal(12,2) null;", "", "12 2"},
    {"APrecisionAbove38IsRefused", "decimal", {{IDC_TW_TD_PRECISION, "39"}}, "",
     "Column 'extra': the Precision of a decimal must be a number from 1 to 38.", ""},
    {"AnEmptyPrecisionIsRefused", nullptr, {{IDC_TW_TD_PRECISION, ""}}, "",
     "Column 'amount': the Precision of a decimal must be a number from 1 to 38.", ""},
    {"AScaleAboveThePrecisionIsRefused", nullptr, {{IDC_TW_TD_SCALE, "10"}}, "",
     "Column 'amount': the Scale (10) must be a number from 0 to the Precision (9).", ""},
    {"AnIncrementOf0IsRefused", "int", {{IDC_TW_TD_INCREMENT, "0"}}, "",
     "Column 'extra': the Identity Increment must be a number other than 0, up to 2147483647.", ""},
    {"ASeedTooLargeIsRefused", "int", {{IDC_TW_TD_SEED, "99999999999"}}, "",
     "Column 'extra': the Identity Seed must be a number up to 2147483647.", ""},
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Boxes, TableDesignTyped, ::testing::ValuesIn(kTypedCases),
                         [](const ::testing::TestParamInfo<TypedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tw::test
