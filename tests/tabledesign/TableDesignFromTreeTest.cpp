// The designer as its user reaches it: the object tree filled after a logon,
// the table's node clicked open, Design (40020) on it; the window shows the
// table's columns, and its Columns page is kept as a screenshot
// (table-designer-columns.png beside the test program).
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "explorer/ObjectBrowseTreeCtrl.h"
#include "platform/display/Display.h"
#include "platform/mfc/CMDIChildWnd.h"
#include "tests/explorer/TreePath.h"
#include "tests/tabledesign/TableDesignFixture.h"

namespace tw::test {
namespace {

class TableDesignFromTree : public TableDesignTest {
protected:
    // The designer windows open, in the order they were opened.
    static std::vector<CTableView*> Designers()
    {
        std::vector<CTableView*> views;
        CMultiDocTemplate* pTemplate = App().m_pTableTemplate;
        for (POSITION pos = pTemplate->GetFirstDocPosition(); pos != nullptr;) {
            CDocument* pDoc = pTemplate->GetNextDoc(pos);
            for (POSITION view = pDoc->GetFirstViewPosition(); view != nullptr;)
                if (auto* pView = dynamic_cast<CTableView*>(pDoc->GetNextView(view)))
                    views.push_back(pView);
        }
        return views;
    }
};

// A table whose name starts with a bracket ([e]f, shown as dbo.[e]f) opens
// in the designer like any other: its columns, no "not found" box.
TEST_F(TableDesignFromTree, DesignOpensATableWhoseNameStartsWithABracket)
{
    SQLDMO::_DatabasePtr db = frame->m_SQLServer->GetDatabases()->Item("TarnSample");
    db->ExecuteImmediate("CREATE TABLE dbo.[[e]]f] (id int NULL, [[x]] y] varchar(5) NULL)");
    frame->FillDatabaseTree();
    Pump();
    HTREEITEM hTable = ClickThrough({"TarnSample", "User Table", "dbo.[e]f"});
    ASSERT_NE(hTable, nullptr);
    frame->SendMessage(WM_COMMAND, 40020, 0);
    Pump();
    const std::vector<CTableView*> designers = Designers();
    ASSERT_EQ(designers.size(), 1u) << "Design opened no designer";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    CTableDesignColumn* page = ColumnsPage(designers.front());
    ASSERT_NE(page, nullptr);
    auto* grid = dynamic_cast<CTableDesignColGridView*>(page->m_pListView);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->m_wndGrid.GetCount(), 2);
    EXPECT_EQ(std::string((LPCTSTR)grid->m_wndGrid.GetNode(1).GetCellText(1)), "[x] y");
}

TEST_F(TableDesignFromTree, DesignOnATablesNodeOpensItsDesigner)
{
    frame->FillDatabaseTree();
    Pump();
    HTREEITEM hTable = ClickThrough({"TarnSample", "User Table", "dbo.Products"});
    ASSERT_NE(hTable, nullptr);
    ASSERT_EQ(frame->GetObjectTree().GetSelectedItem(), hTable);

    ASSERT_EQ(Designers().size(), 0u);
    frame->SendMessage(WM_COMMAND, 40020, 0);
    Pump();
    const std::vector<CTableView*> designers = Designers();
    ASSERT_EQ(designers.size(), 1u) << "Design opened no designer";
    CTableView* view = designers.front();
    auto* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(std::string((LPCTSTR)view->m_strDatabase), "TarnSample");
    EXPECT_EQ(std::string((LPCTSTR)view->m_strTable), "dbo.Products");
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    CTableDesignColumn* page = ColumnsPage(view);
    ASSERT_NE(page, nullptr);
    auto* grid = dynamic_cast<CTableDesignColGridView*>(page->m_pListView);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(std::to_string(grid->m_wndGrid.GetCount()),
              Scalar("select count(*) from syscolumns where id = object_id('dbo.Products')"));
    EXPECT_EQ(std::string((LPCTSTR)grid->m_wndGrid.GetNode(0).GetCellText(1)), "ProductID");

    // The band shows the page's toolbar; its placeholder is never seen.
    for (int tab = 0; tab < 6; ++tab) {
        auto* split = dynamic_cast<CTableDesignPage*>(view->GetTabControl().GetTabWnd(tab));
        ASSERT_NE(split, nullptr) << tab;
        // Pages behind other tabs are hidden: their own windows' styles tell.
        EXPECT_EQ(split->m_wndToolBarArea.GetStyle() & WS_VISIBLE, 0u) << tab;
        EXPECT_NE(split->m_wndToolBar.GetStyle() & WS_VISIBLE, 0u) << tab;
    }

    child->MDIMaximize();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    // The toolbar's pictures stand on the button face: no key colour shows.
    CRect band;
    page->m_wndToolBar.GetWindowRect(band);
    int keyPixels = 0;
    for (int y = band.top; y < band.bottom; ++y)
        for (int x = band.left; x < band.right; ++x)
            keyPixels += tw::display::Display::Instance().GetScreen().PixelColor(x, y) == RGB(255, 0, 255) ? 1 : 0;
    EXPECT_EQ(keyPixels, 0);

    CRect shown;
    child->GetWindowRect(shown);
    const auto path = std::filesystem::canonical("/proc/self/exe").parent_path() / "table-designer-columns.png";
    EXPECT_TRUE(tw::display::Display::Instance().GetScreen().SavePng(path.string(), &shown)) << path;
}

}  // namespace
}  // namespace tw::test
