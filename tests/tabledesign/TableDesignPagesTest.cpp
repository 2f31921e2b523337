// The designer's other pages filled from the sample database, and the notice
// shown on coming to the SQL text tab.
#include <gtest/gtest.h>

#include "tabledesign/TableDesignPages.h"
#include "tests/tabledesign/TableDesignFixture.h"

namespace tw::test {
namespace {

// Returns the window at a tab index of the designer's tab control, cast to the page type; the
// dynamic_cast yields null when that tab's window is not a T.
template <class T>
T* PageAt(CTableView* view, int index)
{
    return dynamic_cast<T*>(view->GetTabControl().GetTabWnd(index));
}

// Tab 5 is the Statistics page, following the label order checked in the first test; the result is
// null if either the page lookup or the cast to the property view fails.
CTableDesignStatisticsPropertyView* StatisticsDetailOf(CTableView* view)
{
    auto* statistics = PageAt<CTableDesignStatistics>(view, 5);
    return statistics != nullptr ? dynamic_cast<CTableDesignStatisticsPropertyView*>(statistics->m_pDetailView)
                                 : nullptr;
}

// How wide a text is drawn in a window's own font.
int TextWidthIn(CWnd& wnd, const CString& text)
{
    CClientDC dc(&wnd);
    // Selecting the window's own font into the client DC makes the measured width match what the
    // control draws, not the DC's default font.
    CFont* pOld = dc.SelectObject(wnd.GetFont());
    const int width = dc.GetTextExtent(text).cx;
    // The previous font goes back into the DC before the DC is released at the end of scope.
    dc.SelectObject(pOld);
    return width;
}

// Checks the labels and order of all eight tabs, then that the check, foreign key and properties
// pages hold the opened table's own objects.
TEST_F(TableDesignTest, EightTabsInOrderFilledFromTheTable)
{
    CTableView* view = Open("dbo.Order Details");
    ASSERT_NE(view, nullptr);
    CKtvPTabWnd& tabs = view->GetTabControl();
    const char* const labels[] = {"Columns",  "Check Constraints", "Foreign Keys", "Permissions",
                                  "Triggers", "Statistics",        "Properties",   "SQL Text"};
    ASSERT_EQ(tabs.GetTabsNum(), 8);
    for (int i = 0; i < 8; ++i) {
        CString label;
        tabs.GetTabLabel(i, label);
        EXPECT_EQ(std::string((LPCTSTR)label), labels[i]);
    }
    EXPECT_EQ(view->m_nSQLTextTab, 7);
    // boxes collects the text of each message box raised; none may appear while the designer
    // opens. The streamed boxes.front() is evaluated only when the expectation fails, that is when
    // boxes is non-empty.
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    auto* checks = PageAt<CTableDesignCheck>(view, 1);
    ASSERT_NE(checks, nullptr);
    auto* checkGrid = dynamic_cast<CTableDesignChkGridView*>(checks->m_pListView);
    // The check grid has one row for each check constraint the table object reports.
    EXPECT_EQ(checkGrid->m_wndGrid.GetCount(), view->m_Table->GetChecks()->GetCount());

    auto* keys = PageAt<CTableDesignForeign>(view, 2);
    auto* keyGrid = dynamic_cast<CTableDesignForeignGridView*>(keys->m_pListView);
    // The table's key collection also holds the primary key, so the grid must filter it out and
    // list only the two foreign keys.
    ASSERT_EQ(keyGrid->m_wndGrid.GetCount(), 2) << "the two foreign keys, not the primary key";
    auto* keyDetail = dynamic_cast<CTableDesignForeignPropertyView*>(keys->m_pDetailView);
    // Showing the first listed key fills the detail view: one column pair, enforcement on insert
    // and update set, cascade delete clear.
    keyDetail->ShowForeignKey(keyGrid->m_wndGrid.GetNode(0).GetCellText(0));
    EXPECT_EQ(keyDetail->m_wndGrid.GetCount(), 1);
    EXPECT_TRUE(keyDetail->m_bEnforceInsertUpdate);
    EXPECT_FALSE(keyDetail->m_bCascadeDelete);
    // The parent table shown is the key's own.
    const CString keyName = keyGrid->m_wndGrid.GetNode(0).GetCellText(0);
    CString parent;
    keyDetail->m_wndParentTable.GetLBText(keyDetail->m_wndParentTable.GetCurSel(), parent);
    // The key object gives the referenced table schema-qualified and bracketed, while the parent
    // combo shows the bare name, so the expected value wraps the combo text as "[dbo].[name]".
    const std::string referenced =
        static_cast<const char*>(view->m_Table->GetKeys()->Item((LPCTSTR)keyName)->GetReferencedTable());
    EXPECT_EQ(referenced, "[dbo].[" + std::string((LPCTSTR)parent) + "]");

    auto* properties = PageAt<CTableDesignProperty>(view, 6);
    CString name;
    // Properties page controls read by ID: the first holds the table's name without its schema,
    // the second shows the filegroup caption PRIMARY.
    properties->GetDlgItemText(1328, name);
    EXPECT_EQ(std::string((LPCTSTR)name), "Order Details");
    CWnd* group = properties->GetDlgItem(1351);
    CString chosen;
    group->GetWindowText(chosen);
    EXPECT_EQ(std::string((LPCTSTR)chosen), "PRIMARY");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// Every column caption in the check list, the key list and the key's pair grid must fit its
// column.
TEST_F(TableDesignTest, NameListsAndKeyColumnsShowTheirWholeCaptions)
{
    CTableView* view = Open("dbo.Order Details");
    ASSERT_NE(view, nullptr);
    CTableDesignForeign* keys = PageAt<CTableDesignForeign>(view, 2);
    CdxDBGrid* grids[] = {&dynamic_cast<CTableDesignChkGridView*>(PageAt<CTableDesignCheck>(view, 1)->m_pListView)->m_wndGrid,
                          &dynamic_cast<CTableDesignForeignGridView*>(keys->m_pListView)->m_wndGrid,
                          // the key's column pairs, before and after a key is shown
                          &dynamic_cast<CTableDesignForeignPropertyView*>(keys->m_pDetailView)->m_wndGrid};
    auto expectWholeCaptions = [](CdxDBGrid* grid) {
        for (long i = 0; i < grid->GetColumns().GetCount(); ++i) {
            CdxDBGridColumn column = grid->GetColumns().GetItem(i);
            const CString caption = column.GetCaption();
            // A column needs at least the caption's drawn width plus 4 pixels: a caption 60 pixels
            // wide needs a column of 64 or more.
            EXPECT_GE(column.GetWidth(), TextWidthIn(*grid, caption) + 4) << (LPCTSTR)caption;
        }
    };
    for (CdxDBGrid* grid : grids)
        expectWholeCaptions(grid);
    auto* keyGrid = dynamic_cast<CTableDesignForeignGridView*>(keys->m_pListView);
    auto* keyDetail = dynamic_cast<CTableDesignForeignPropertyView*>(keys->m_pDetailView);
    // The pair grid is checked once while still empty and again here with the first key's one pair
    // shown.
    keyDetail->ShowForeignKey(keyGrid->m_wndGrid.GetNode(0).GetCellText(0));
    ASSERT_EQ(keyDetail->m_wndGrid.GetCount(), 1);
    expectWholeCaptions(&keyDetail->m_wndGrid);
}

TEST_F(TableDesignTest, TriggersShowTheirWholeText)
{
    CTableView* view = Open("dbo.Products");
    auto* triggers = PageAt<CTableDesignTrigger>(view, 4);
    ASSERT_NE(triggers, nullptr);
    auto* grid = dynamic_cast<CTableDesignTriggerGridView*>(triggers->m_pListView);
    ASSERT_EQ(grid->m_wndGrid.GetCount(), view->m_Table->GetTriggers()->GetCount());
    ASSERT_GT(grid->m_wndGrid.GetCount(), 0);
    auto* script = dynamic_cast<CTableDesignTriggerScriptView*>(triggers->m_pDetailView);
    const CString name = grid->m_wndGrid.GetNode(0).GetCellText(0);
    // Showing the first listed trigger puts its text in the script box, compared character for
    // character with the trigger object's text.
    script->ShowTrigger(name);
    const std::string text = static_cast<const char*>(view->m_Table->GetTriggers()->Item((LPCTSTR)name)->GetText());
    CString shown;
    script->m_wndScript.GetWindowText(shown);
    EXPECT_EQ(std::string((LPCTSTR)shown), text);
    // The text must span more than one line, so the match covers line breaks and not just a single
    // line.
    EXPECT_NE(text.find('\n'), std::string::npos);
    // A name the table does not have leaves the text shown.
    script->ShowTrigger("NoSuchTrigger");
    script->m_wndScript.GetWindowText(shown);
    EXPECT_EQ(std::string((LPCTSTR)shown), text);
    // A failed lookup of an unknown name must also stay quiet and raise no message box.
    EXPECT_TRUE(boxes.empty());
}

// A table's only check constraint and only trigger show at once: no other
// row can be left to enter them.
TEST_F(TableDesignTest, TheOnlyCheckAndTheOnlyTriggerShowWhenTheirPagesOpen)
{
    SQLDMO::_DatabasePtr db = frame->m_SQLServer->GetDatabases()->Item("TarnSample");
    // Dropping any table left from an earlier run lets the creates below succeed on every run.
    db->ExecuteImmediate("if object_id('dbo.TdSingle') is not null drop table dbo.TdSingle");
    db->ExecuteImmediate("create table dbo.TdSingle (n int null constraint CK_TdSingle check (n > 0))");
    // The trigger body spans two lines; the select on the second is what the script view is
    // searched for.
    db->ExecuteImmediate("create trigger TdSingleTrigger on dbo.TdSingle for insert as\nselect 1");
    CTableView* view = Open("dbo.TdSingle");
    ASSERT_NE(view, nullptr);
    auto* checks = PageAt<CTableDesignCheck>(view, 1);
    // No row is chosen in this test: opening the page alone must leave CK_TdSingle's text in the
    // expression view.
    auto* expression = dynamic_cast<CTableDesignChkExpressView*>(checks->m_pDetailView);
    ASSERT_NE(expression, nullptr);
    CString shown;
    expression->m_wndExpression.GetWindowText(shown);
    EXPECT_EQ(std::string((LPCTSTR)shown),
              static_cast<const char*>(view->m_Table->GetChecks()->Item("CK_TdSingle")->GetText()));
    EXPECT_FALSE(shown.IsEmpty());
    auto* triggers = PageAt<CTableDesignTrigger>(view, 4);
    auto* script = dynamic_cast<CTableDesignTriggerScriptView*>(triggers->m_pDetailView);
    ASSERT_NE(script, nullptr);
    script->m_wndScript.GetWindowText(shown);
    EXPECT_NE(std::string((LPCTSTR)shown).find("select 1"), std::string::npos) << (LPCTSTR)shown;
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// A trigger longer than an edit box's usual cap shows whole and reads back
// whole: a cap would refuse the view's own text.
TEST_F(TableDesignTest, ATriggerLongerThanTheUsualCapShowsWhole)
{
    SQLDMO::_DatabasePtr db = frame->m_SQLServer->GetDatabases()->Item("TarnSample");
    db->ExecuteImmediate("if object_id('dbo.TdLong') is not null drop table dbo.TdLong");
    db->ExecuteImmediate("create table dbo.TdLong (n int null)");
    // 33000 x's inside a block comment push the trigger past 32767 characters while it stays valid
    // SQL; the final select marks its end, so a cut-off text fails the find below.
    const std::string body = "create trigger TdLongTrigger on dbo.TdLong for insert as\n/*" + std::string(33000, 'x') +
                             "*/\nselect 'the end'";
    db->ExecuteImmediate(body.c_str());
    CTableView* view = Open("dbo.TdLong");
    ASSERT_NE(view, nullptr);
    auto* script = dynamic_cast<CTableDesignTriggerScriptView*>(PageAt<CTableDesignTrigger>(view, 4)->m_pDetailView);
    ASSERT_NE(script, nullptr);
    CString shown;
    script->m_wndScript.GetWindowText(shown);
    EXPECT_GT(shown.GetLength(), 33000);
    EXPECT_NE(std::string((LPCTSTR)shown).find("select 'the end'"), std::string::npos);
    // Reading the view's text back takes it whole, without a length refusal.
    EXPECT_TRUE(script->UpdateData(TRUE));
    EXPECT_EQ(script->m_strScript.GetLength(), shown.GetLength());
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(TableDesignTest, TheSqlTextNoticeShowsOnceEachTimeTheTabIsEntered)
{
    CTableView* view = Open("dbo.Products");
    ASSERT_NE(view, nullptr);
    boxes.clear();
    // Each step activates a tab and gives the total number of notices expected once posted
    // messages have been handled.
    const int sql = view->m_nSQLTextTab;
    const struct {
        int tab;
        size_t notices;
    } steps[] = {{sql, 1}, {sql, 1}, {1, 1}, {sql, 2}, {0, 2}, {sql, 3}};
    for (const auto& step : steps) {
        const size_t before = boxes.size();
        view->GetTabControl().SetActiveTab(step.tab);
        // Not inside the tab change, while the frames hold their redraw.
        EXPECT_EQ(boxes.size(), before) << "tab " << step.tab;
        // Pump handles the posted messages, and the notice is expected to appear only then.
        Pump();
        EXPECT_EQ(boxes.size(), step.notices) << "tab " << step.tab;
    }
    for (const std::string& box : boxes)
        EXPECT_EQ(box, CTableView::kSqlTextNotice);
}

TEST_F(TableDesignTest, TheStatisticsStatementAndItsSampleLimit)
{
    auto* detail = StatisticsDetailOf(Open("dbo.Products"));
    ASSERT_NE(detail, nullptr);
    boxes.clear();
    // 32567 is the largest accepted sample; with ROWS and NORECOMPUTE the statement joins both
    // options with a comma.
    detail->m_wndSample.SetCheck(BST_CHECKED);
    detail->m_wndNoRecompute.SetCheck(BST_CHECKED);
    detail->m_wndSampleValue.SetWindowText("32567");
    detail->m_wndSampleCombo.SetCurSel(detail->m_wndSampleCombo.FindStringExact(-1, "ROWS"));
    // The statistics name "PK x" holds a space and comes out in brackets, while "PK" below comes
    // out bare.
    EXPECT_EQ(std::string((LPCTSTR)detail->BuildStatement("dbo.Products", "PK x")),
              "UPDATE STATISTICS dbo.Products [PK x] WITH SAMPLE 32567 ROWS, NORECOMPUTE");
    detail->m_wndSampleValue.SetWindowText("32568");
    // 32568 is one above the limit: BuildStatement returns an empty string and raises exactly one
    // message box naming the range.
    EXPECT_TRUE(detail->BuildStatement("dbo.Products", "PK").IsEmpty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Please enter an integer between 0 and 32567.");
    // With the sample unchecked and full scan checked, the sample value and NORECOMPUTE drop out
    // of the statement.
    detail->m_wndSample.SetCheck(BST_UNCHECKED);
    detail->m_wndSampleValue.SetWindowText("0");
    detail->m_wndFullScan.SetCheck(BST_CHECKED);
    detail->m_wndNoRecompute.SetCheck(BST_UNCHECKED);
    EXPECT_EQ(std::string((LPCTSTR)detail->BuildStatement("dbo.Products", "PK")),
              "UPDATE STATISTICS dbo.Products PK WITH FULLSCAN");
}

// Each sample unit the box offers shows whole beside its drop button, in
// the box's own font, and the largest sample size fits its box.
TEST_F(TableDesignTest, TheSampleBoxesShowTheirChoicesAndValuesWhole)
{
    auto* detail = StatisticsDetailOf(Open("dbo.Products"));
    ASSERT_NE(detail, nullptr);
    CComboBox& box = detail->m_wndSampleCombo;
    ASSERT_GT(box.GetCount(), 1);
    CRect rect;
    box.GetWindowRect(rect);
    // Two pixels of edge and one of padding on each side, the text two in.
    const int room = rect.Width() - ::GetSystemMetrics(SM_CXVSCROLL) - 2 * 3 - 2;
    for (int i = 0; i < box.GetCount(); ++i) {
        CString text;
        box.GetLBText(i, text);
        EXPECT_LE(TextWidthIn(box, text), room) << (LPCTSTR)text;
    }
    // The sample size beside it still has room for its largest value.
    CRect value;
    detail->m_wndSampleValue.GetClientRect(value);
    // The largest value takes the same 4 extra pixels the grid captions are given, within the
    // edit's client area.
    EXPECT_LE(TextWidthIn(detail->m_wndSampleValue, "32567") + 4, value.Width());
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

// Ctrl+N, the main window's New Query Window, works while a key of the
// designer's column grid has the focus: the logon comes up (answered here).
TEST_F(TableDesignTest, CtrlNInTheDesignerOpensTheLogon)
{
    CTableView* view = Open("dbo.Products");
    ASSERT_NE(view, nullptr);
    auto* grid = dynamic_cast<CTableDesignColGridView*>(ColumnsPage(view)->m_pListView);
    ASSERT_NE(grid, nullptr);
    ::SetFocus(grid->m_wndGrid.GetSafeHwnd());
    // The query window count before the keystroke, so exactly one new window can be expected.
    const INT_PTR windows = frame->m_QueryFrames.GetCount();
    input.KeyDown(VK_CONTROL);
    input.KeyStroke('N');
    input.KeyUp(VK_CONTROL);
    // The application's loop: each message through the PreTranslateMessage chain first.
    MSG msg;
    // Each queued message goes first through the application's PreTranslateMessage, where MFC
    // translates the frame's accelerators, and only if that declines is it translated and
    // dispatched.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!AfxGetApp()->PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    // Pump lets the logon be answered and the new query window be created before counting.
    Pump();
    EXPECT_EQ(frame->m_QueryFrames.GetCount(), windows + 1) << (boxes.empty() ? "" : boxes.front());
}

}  // namespace
}  // namespace tw::test
