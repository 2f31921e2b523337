// What the designer tells its user: each window's title names its table, the
// SQL Text page shows the script Save would run now, Save says that the table
// changed or why a row was not taken, an empty cell of the column grid looks
// empty, and with Large Icons the toolbar's band holds the whole bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/grid/GridView.h"
#include "tabledesign/TableDesignPages.h"
#include "tests/tabledesign/TableDesignEditFixture.h"
#include "ui/commandbars/KtvPToolBar.h"

namespace tw::test {
namespace {

using Strings = std::vector<std::string>;

constexpr const char* kToldTable =
    "if object_id('dbo.TdTold') is not null drop table dbo.TdTold; "
    "create table dbo.TdTold (id int not null, name varchar(10) null)";

class TableDesignFeedback : public TableDesignEditTest {
protected:
    void SetUp() override
    {
        TableDesignEditTest::SetUp();
        Run(kToldTable);
        OpenOn("dbo.TdTold");
    }
    void TearDown() override
    {
        CKtvPToolBar::SetLargeIcons(FALSE);
        TableDesignEditTest::TearDown();
    }
    std::string Title(CTableView* designer)
    {
        CString title;
        designer->GetParentFrame()->GetWindowText(title);
        return (LPCTSTR)title;
    }
};

TEST_F(TableDesignFeedback, EachDesignersTitleNamesItsTable)
{
    CTableView* customers = Open("dbo.Customers");
    ASSERT_NE(customers, nullptr);
    EXPECT_EQ(std::string((LPCTSTR)view->GetDocument()->GetTitle()), "Table Designer - dbo.TdTold");
    EXPECT_EQ(std::string((LPCTSTR)customers->GetDocument()->GetTitle()), "Table Designer - dbo.Customers");
}

// An edit, then the SQL Text tab: the page shows the statements Save would
// run, inside their transaction, without Save having been pressed.
TEST_F(TableDesignFeedback, TheSqlTextPageShowsWhatSaveWouldRunNow)
{
    AddRow("extra", "int", "");
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    ClickTab(view, view->m_nSQLTextTab);
    Pump();
    boxes.clear();
    auto lines = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        return text;
    };
    EXPECT_NE(lines(SqlText()).find("-- Changes not saved yet\nBEGIN TRANSACTION\n"
                                    "Alter table dbo.TdTold add extra int null;\nCOMMIT TRANSACTION\n"),
              std::string::npos)
        << SqlText();
    ClickTab(view, 0);
    DeleteRow(RowOf("extra"));
    ClickTab(view, view->m_nSQLTextTab);
    Pump();
    EXPECT_EQ(SqlText().find("Changes not saved yet"), std::string::npos) << SqlText();
}

TEST_F(TableDesignFeedback, SaveSaysThatTheTableChanged)
{
    AddRow("extra", "int", "");
    answer = IDYES;
    ClickToolButton(page, CTableDesignPage::kCommandSave);
    EXPECT_EQ(boxes, (Strings{"Apply these changes to dbo.TdTold?", "The changes to dbo.TdTold were saved."}));
}

// A type not in the list is refused when its row is finished; Save then says
// so again instead of "No change to save.", and sends nothing.
TEST_F(TableDesignFeedback, SaveSaysWhyARefusedRowIsNotTaken)
{
    TypeCell(RowOf("name"), 2, "varchr");
    EXPECT_EQ(boxes, Strings{"Your input must match values in the list."});
    boxes.clear();
    answer = IDYES;
    ClickToolButton(page, CTableDesignPage::kCommandSave);
    EXPECT_EQ(boxes, Strings{"Your input must match values in the list."});
    EXPECT_EQ(ServerColumns("dbo.TdTold"), (Strings{"id int", "name varchar"}));
}

// A cell typed into and not finished with Enter is what Save takes.
TEST_F(TableDesignFeedback, SaveTakesTheCellStillBeingTyped)
{
    ::SetFocus(grid->m_wndGrid.GetSafeHwnd());
    gridWindow->FocusRow(RowOf("name"));
    gridWindow->SetFocusedColumn(1);
    Pump();
    TypeKeys("label");
    Pump();
    answer = IDYES;
    ClickToolButton(page, CTableDesignPage::kCommandSave);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0], "Apply these changes to dbo.TdTold?");
    EXPECT_EQ(ServerColumns("dbo.TdTold"), (Strings{"id int", "label varchar"}));
}

// A new row's Length left empty draws no text; a query's result grid still
// says NULL for a null value.
TEST_F(TableDesignFeedback, AnEmptyCellOfTheColumnGridLooksEmpty)
{
    // A varchar's length is the user's to give: the cell stays empty.
    AddRow("extra", "varchar", "");
    const int row = RowOf("extra");
    ASSERT_GE(row, 0);
    EXPECT_EQ(gridWindow->Model().NullText(), "");
    EXPECT_EQ(std::string((LPCTSTR)grid->m_wndGrid.GetNode(row).GetCellText(3)), "");
    tw::grid::GridModel results;
    EXPECT_EQ(results.NullText(), "NULL");
}

// Large Icons double the page's toolbar: the band grows with it, the
// splitter starts below the whole bar, and back to 25 pixels without them.
TEST_F(TableDesignFeedback, TheToolbarBandHoldsTheWholeBarWithLargeIcons)
{
    auto bandOf = [&] {
        CRect bar;
        page->m_wndToolBar.GetWindowRect(bar);
        CRect splitter;
        page->m_wndSplitter.GetWindowRect(splitter);
        CRect client;
        page->GetWindowRect(client);
        return std::vector<int>{bar.Height(), splitter.top - client.top,
                                (int)page->m_wndToolBar.CalcFixedLayout(FALSE, TRUE).cy};
    };
    const std::vector<int> small = bandOf();
    EXPECT_EQ(small[1], CTableDesignPage::kToolBarBand);
    CKtvPToolBar::SetLargeIcons(TRUE);
    Pump();
    const std::vector<int> large = bandOf();
    EXPECT_GT(large[2], CTableDesignPage::kToolBarBand) << "the bar is taller";
    EXPECT_GE(large[0], large[2]) << "the bar is shown whole";
    EXPECT_EQ(large[1], large[0]) << "the splitter starts below the bar";
    CKtvPToolBar::SetLargeIcons(FALSE);
    Pump();
    EXPECT_EQ(bandOf(), small);
}

// Each page of a designer, Large Icons on or off: the page fits its band and
// its two views into the window, so only its views may scroll (a page's own
// bar would stand beside its view's), and each view has its share of the
// page, as the designer opens in a window that is not maximised and after
// the window is sized again.
TEST_F(TableDesignFeedback, EachPageShowsBothViewsAndScrollsOnlyInThem)
{
    auto expectLaidOut = [](CTableDesignPage* shown, const std::string& where) {
        EXPECT_EQ(shown->GetStyle() & (WS_VSCROLL | WS_HSCROLL), 0u) << where;
        CRect client;
        shown->GetClientRect(client);
        if (client.Height() <= shown->BandHeight() + 40)
            return;
        for (CView* pane : {shown->m_pListView, shown->m_pDetailView}) {
            CRect rect;
            pane->GetWindowRect(rect);
            EXPECT_GT(rect.Height(), 0) << where << (pane == shown->m_pListView ? ": list view" : ": detail view");
        }
    };
    for (const BOOL large : {FALSE, TRUE}) {
        CKtvPToolBar::SetLargeIcons(large);
        Pump();
        CTableView* designer = Open("dbo.Customers");
        ASSERT_NE(designer, nullptr);
        const std::string icons = large ? " with Large Icons" : "";
        for (int tab = 0; tab < 6; ++tab) {
            auto* shown = dynamic_cast<CTableDesignPage*>(designer->GetTabControl().GetTabWnd(tab));
            ASSERT_NE(shown, nullptr) << tab;
            ClickTab(designer, tab);
            expectLaidOut(shown, "tab " + std::to_string(tab) + " as opened" + icons);
            for (const auto& [cx, cy] : {std::pair<int, int>{600, 300}, {760, 420}, {300, 200}, {900, 600}}) {
                designer->GetParentFrame()->MoveWindow(0, 0, cx, cy);
                Pump();
                expectLaidOut(shown, "tab " + std::to_string(tab) + " at " + std::to_string(cx) + " x " +
                                         std::to_string(cy) + icons);
            }
        }
        designer->GetParentFrame()->SendMessage(WM_CLOSE);
        Pump();
    }
}

}  // namespace
}  // namespace tw::test
