// Save changes on the columns page: the statements built from the user's
// edits, the question, the change on the server, and a refused change that
// leaves the server and the designer as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "tabledesign/TableDesignPages.h"
#include "tests/tabledesign/TableDesignEditFixture.h"

namespace tw::test {
namespace {

constexpr const char* kOddTable = "dbo.Td Odd]'s";
constexpr const char* kOddTableSql = "dbo.[Td Odd]]'s]";

class TableDesignSaveTest : public TableDesignEditTest {
protected:
    void SetUp() override
    {
        TableDesignEditTest::SetUp();
        Run(std::string("if object_id('") + "dbo.[Td Odd]]''s]" + "') is not null drop table " + kOddTableSql);
        Run(std::string("create table ") + kOddTableSql +
            " ([Col One] int null, [Q]]x] int null, [it's] varchar(10) null, Other int null)");
        Run(std::string("insert into ") + kOddTableSql + " values (1, 2, 'three', 4)");
    }

    std::vector<std::string> ServerColumns() { return TableDesignEditTest::ServerColumns("dbo.[Td Odd]]''s]"); }
    void OpenOdd() { OpenOn(kOddTable); }
};

TEST_F(TableDesignSaveTest, TheEditsBecomeStatementsAndYesChangesTheTable)
{
    OpenOdd();
    TypeCell(RowOf("Col One"), 1, "Col 1");
    TypeCell(RowOf("Q]x"), 2, "bigint");
    DeleteRow(RowOf("it's"));
    AddRow("New ]'col", "varchar", "20");
    ASSERT_TRUE(boxes.empty()) << boxes.front();

    const std::string expected = std::string("Alter table ") + kOddTableSql + " drop column [it's];\r\n" +
                                 "EXEC sp_rename 'dbo.[Td Odd]]''s].[Col One]', 'Col 1', 'COLUMN';\r\n" +
                                 "Alter table " + kOddTableSql + " alter column [Q]]x] bigint null;\r\n" +
                                 "Alter table " + kOddTableSql + " add [New ]]'col] varchar(20) null;\r\n";
    EXPECT_EQ(std::string((LPCTSTR)page->BuildChangeScript()), expected);

    answer = IDYES;
    page->SendMessage(WM_COMMAND, 32783, 0);
    Pump();
    ASSERT_EQ(boxes.size(), 2u) << boxes.back();
    EXPECT_EQ(boxes[0], std::string("Apply these changes to ") + kOddTable + "?");
    EXPECT_EQ(boxes[1], std::string("The changes to ") + kOddTable + " were saved.");
    EXPECT_EQ(ServerColumns(),
              (std::vector<std::string>{"Col 1 int", "Q]x bigint", "Other int", "New ]'col varchar"}));
    // The designer starts again from the table as it now is.
    EXPECT_EQ(page->m_AddedColumns.GetCount(), 1);
    EXPECT_EQ(page->m_DeletedColumns.GetCount(), 1);
    EXPECT_EQ(grid->m_wndGrid.GetCount(), 4);
    EXPECT_TRUE(page->BuildChangeScript().IsEmpty());
    // The SQL text shows the table as it now is, with nothing waiting.
    EXPECT_NE(SqlText().find("[New ]]'col] [varchar] (20)"), std::string::npos) << SqlText();
    EXPECT_EQ(SqlText().find("[it's]"), std::string::npos) << SqlText();
    boxes.clear();
    page->SendMessage(WM_COMMAND, 32783, 0);
    Pump();
    EXPECT_EQ(boxes, std::vector<std::string>{"No change to save."});
}

// A change that makes the table anew (an identity column added) on the table
// whose name holds a blank, a bracket and an apostrophe: saved under its own
// name, its rows kept and numbered.
// The table renamed by another window while its designer is open: Save
// alters it under its new name, and the designer takes that name.
TEST_F(TableDesignSaveTest, ATableRenamedElsewhereIsSavedUnderItsNewName)
{
    OpenOdd();
    Run("EXEC sp_rename 'dbo.[Td Odd]]''s]', 'Td [New]'' one'");
    AddRow("Added", "int", "4");
    answer = IDYES;
    page->SendMessage(WM_COMMAND, 32783, 0);
    Pump();
    ASSERT_EQ(boxes.size(), 2u) << boxes.back();
    EXPECT_EQ(boxes[0], "Apply these changes to dbo.Td [New]' one?");
    EXPECT_EQ(boxes[1], "The changes to dbo.Td [New]' one were saved.");
    EXPECT_EQ(TableDesignEditTest::ServerColumns("dbo.[Td [New]]'' one]"),
              (std::vector<std::string>{"Col One int", "Q]x int", "it's varchar", "Other int", "Added int"}));
    EXPECT_EQ(std::string((LPCTSTR)view->GetDocument()->GetTitle()), "Table Designer - dbo.Td [New]' one");
    Run("drop table dbo.[Td [New]]' one]");
}

TEST_F(TableDesignSaveTest, AnIdentityColumnIsAddedToTheTableWithAnOddName)
{
    OpenOdd();
    AddRow("counter", "int", "");
    auto* props = dynamic_cast<CTableDesignColPropertyView*>(page->m_pDetailView);
    ASSERT_NE(props, nullptr);
    gridWindow->FocusRow(RowOf("counter"));
    Pump();
    ChooseByKeys(props->m_wndIdentity, "Yes");
    ::SetFocus(grid->m_wndGrid.GetSafeHwnd());
    Pump();
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(std::string((LPCTSTR)page->BuildChangeScript()),
              std::string("Alter table ") + kOddTableSql + " add counter int identity(1,1) not null;\r\n");
    answer = IDYES;
    page->SendMessage(WM_COMMAND, 32783, 0);
    Pump();
    ASSERT_EQ(boxes.size(), 2u) << boxes.back();
    EXPECT_EQ(boxes[1], std::string("The changes to ") + kOddTable + " were saved.");
    EXPECT_EQ(ServerColumns(), (std::vector<std::string>{"Col One int", "Q]x int", "it's varchar", "Other int",
                                                         "counter int"}));
    EXPECT_EQ(ServerRows("select [it's] from dbo.[Td Odd]]'s] where counter = 1"), std::vector<std::string>{"three"});
}

TEST_F(TableDesignSaveTest, NoLeavesTheTableAndShowsTheChangesOnTheSqlText)
{
    OpenOdd();
    AddRow("Extra", "varchar", "9");
    answer = IDNO;
    page->SendMessage(WM_COMMAND, 32783, 0);
    Pump();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(ServerColumns().size(), 4u);
    // The page shows exactly what Yes would have run (its editor keeps lines by "\n").
    auto lines = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        return text;
    };
    const std::string run = lines((LPCTSTR)TdTransactionScript(page->BuildChangeScript()));
    EXPECT_EQ(run, std::string("BEGIN TRANSACTION\nAlter table ") + kOddTableSql +
                       " add Extra varchar(9) null;\nCOMMIT TRANSACTION\n");
    EXPECT_NE(lines(SqlText()).find(run), std::string::npos) << SqlText();
}

TEST_F(TableDesignSaveTest, ARefusedScriptIsRolledBackAndKeepsEveryEdit)
{
    OpenOdd();
    DeleteRow(RowOf("Q]x"));
    // The server's names ignore case: this rename is refused there.
    TypeCell(RowOf("Other"), 1, "col one");
    const CString script = page->BuildChangeScript();
    ASSERT_FALSE(script.IsEmpty());
    answer = IDYES;
    page->SendMessage(WM_COMMAND, 32783, 0);
    Pump();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(boxes[1].empty());
    EXPECT_EQ(ServerColumns(), (std::vector<std::string>{"Col One int", "Q]x int", "it's varchar", "Other int"}))
        << "the drop before the failing rename is rolled back";
    EXPECT_EQ(page->BuildChangeScript(), script);
    EXPECT_EQ(page->m_DeletedColumns.GetCount(), 2);
    EXPECT_EQ(RowOf("col one"), 2);
    SQLDMO::_DatabasePtr db = frame->m_SQLServer->GetDatabases()->Item("TarnSample");
    EXPECT_EQ(db->ExecuteWithResults("select @@trancount")->GetColumnLong(1, 1), 0);
}

// Another session holds the table in a transaction it has not ended (or,
// where a writer locks its whole database, another table of the database):
// Save says so at once, naming that session, changes nothing, and keeps
// every edit, so that the same Save goes through once the session lets go.
TEST_F(TableDesignSaveTest, ATableAnotherSessionHoldsNamesThatSessionAndKeepsTheEdits)
{
    struct Hold {
        const char* update;
        std::string locked;  // what the refusal names
    };
    const Hold holds[] = {
        {"update dbo.[Td Odd]]'s] set Other = 5", std::string("the table ") + kOddTable},
        {"update dbo.Customers set City = City", "the database TarnSample"},
    };
    ServerColumns();
    SQLDMO::_DatabasePtr holder = other->GetDatabases()->Item("TarnSample");
    const long spid = holder->ExecuteWithResults("select @@spid")->GetColumnLong(1, 1);
    std::string type = "bigint";
    for (const Hold& hold : holds) {
        holder->ExecuteImmediate((std::string("begin tran ") + hold.update).c_str());
        OpenOdd();
        TypeCell(RowOf("Other"), 2, type);
        const CString script = page->BuildChangeScript();
        ASSERT_FALSE(script.IsEmpty());

        Save(IDYES);
        ASSERT_EQ(boxes.size(), 2u) << boxes.back();
        EXPECT_EQ(boxes[1], "Nothing was saved: " + hold.locked + " is locked by session " + std::to_string(spid) +
                                " (login sa, host localhost).\n\nYour changes are kept: save again when that "
                                "session has ended its transaction.");
        EXPECT_EQ(page->BuildChangeScript(), script);
        SQLDMO::_DatabasePtr db = frame->m_SQLServer->GetDatabases()->Item("TarnSample");
        EXPECT_EQ(db->ExecuteWithResults("select @@trancount")->GetColumnLong(1, 1), 0);

        holder->ExecuteImmediate("rollback");
        boxes.clear();
        Save(IDYES);
        ASSERT_EQ(boxes.size(), 2u) << boxes.back();
        EXPECT_EQ(boxes[1], std::string("The changes to ") + kOddTable + " were saved.");
        EXPECT_EQ(ServerColumns().back(), "Other " + type);
        boxes.clear();
        type = "smallint";
    }
}

// Precision and scale typed in the property view reach the statement when the
// box loses focus, and the server gets the column so.
TEST_F(TableDesignSaveTest, PrecisionAndScaleTypedBelowTheGridGoIntoTheStatement)
{
    OpenOdd();
    AddRow("Amount", "decimal", "9");
    auto* props = dynamic_cast<CTableDesignColPropertyView*>(page->m_pDetailView);
    ASSERT_NE(props, nullptr);
    gridWindow->FocusRow(RowOf("Amount"));
    Pump();
    ASSERT_EQ(std::string((LPCTSTR)props->m_strShown), "Amount");
    for (CEdit* box : {&props->m_wndPrecision, &props->m_wndScale}) {
        ::SetFocus(box->GetSafeHwnd());
        box->SetSel(0, -1);
        TypeKeys(box == &props->m_wndPrecision ? "12" : "3");
        Pump();
    }
    ::SetFocus(grid->m_wndGrid.GetSafeHwnd());
    Pump();
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(std::string((LPCTSTR)page->BuildChangeScript()),
              std::string("Alter table ") + kOddTableSql + " add Amount decimal(12,3) null;\r\n");
    answer = IDYES;
    page->SendMessage(WM_COMMAND, 32783, 0);
    Pump();
    EXPECT_EQ(ServerColumns(), (std::vector<std::string>{"Col One int", "Q]x int", "it's varchar", "Other int",
                                                         "Amount decimal"}));
    SQLDMO::_QueryResultsPtr shape = other->GetDatabases()->Item("TarnSample")->ExecuteWithResults(
        "select xprec, xscale from syscolumns where id = object_id('dbo.[Td Odd]]''s]') and name = 'Amount'");
    ASSERT_EQ(shape->GetRows(), 1);
    EXPECT_EQ(shape->GetColumnLong(1, 1), 12);
    EXPECT_EQ(shape->GetColumnLong(1, 2), 3);
}

// A row deleted is gone from what Save runs, whatever was still being typed
// in it: a new row's name typed but not yet stored, a new row renamed after it
// was stored, a column renamed in its cell. Only the deletes of the server's
// columns stay.
struct DeletedRowCase {
    const char* name;
    std::function<void(TableDesignSaveTest&)> edit;
    const char* script;
};

class TableDesignDeletedRow : public TableDesignSaveTest, public ::testing::WithParamInterface<DeletedRowCase> {
public:
    using TableDesignEditTest::AddRow;
    using TableDesignEditTest::ClickToolButton;
    using TableDesignEditTest::DeleteRow;
    using TableDesignEditTest::EnterText;
    using TableDesignEditTest::Pump;
    using TableDesignEditTest::RowOf;
    using TableDesignEditTest::TypeCell;
    using TableDesignEditTest::gridWindow;
    using TableDesignEditTest::page;
    // Types into the name cell of the row and stays on the row.
    void NameInPlace(int row, const std::string& name)
    {
        ::SetFocus(gridWindow->Handle());
        gridWindow->FocusRow(row);
        EnterText(1, name);
    }
};

TEST_P(TableDesignDeletedRow, LeavesOnlyTheServerColumnsDeletes)
{
    OpenOdd();
    GetParam().edit(*this);
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(RowOf("Fresh"), -1);
    EXPECT_EQ(std::string((LPCTSTR)page->BuildChangeScript()), GetParam().script);
    EXPECT_EQ(page->HasEdits(), *GetParam().script != 0);
    EXPECT_EQ(SqlText().find(" add "), std::string::npos) << SqlText();
}

const DeletedRowCase kDeletedRowCases[] = {
    {"ANewRowNamedButNotLeft",
     [](TableDesignSaveTest& test) {
         auto& t = static_cast<TableDesignDeletedRow&>(test);
         t.ClickToolButton(t.page, CTableDesignPage::kCommandAdd);
         t.NameInPlace(4, "Fresh");
         t.DeleteRow(t.RowOf("Fresh"));
     },
     ""},
    {"ANewRowRenamedOnceStored",
     [](TableDesignSaveTest& test) {
         auto& t = static_cast<TableDesignDeletedRow&>(test);
         t.AddRow("Fresh", "int", "");
         t.TypeCell(t.RowOf("Fresh"), 1, "Fresher");
         t.DeleteRow(t.RowOf("Fresher"));
     },
     ""},
    {"AColumnRenamedInItsCell",
     [](TableDesignSaveTest& test) {
         auto& t = static_cast<TableDesignDeletedRow&>(test);
         t.NameInPlace(t.RowOf("Other"), "Another");
         t.DeleteRow(t.RowOf("Another"));
     },
     "Alter table dbo.[Td Odd]]'s] drop column Other;\r\n"},
};

void PrintTo(const DeletedRowCase& deleted, std::ostream* os) { *os << deleted.name; }

INSTANTIATE_TEST_SUITE_P(Deletes, TableDesignDeletedRow, ::testing::ValuesIn(kDeletedRowCases),
                         [](const ::testing::TestParamInfo<DeletedRowCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tw::test
