// Opening the table designer on a table of the sample database: the window,
// its tab strip and the columns page with the column set loaded from the server.
#include <gtest/gtest.h>

#include "platform/mfc/CMDIChildWnd.h"
#include "tests/tabledesign/TableDesignFixture.h"

#include <algorithm>

#include "app/MainFrame.h"
#include "ui/commandbars/KtvPToolbarCustomize.h"
#include "ui/commandbars/KtvPToolbarsPage.h"

namespace tw::test {
namespace {

// Turns a recordset value into text for comparison: NULL and EMPTY become the empty string,
// anything else goes through _bstr_t, so a numeric length of 4 compares as "4".
std::string Text(const _variant_t& value)
{
    if (value.vt == VT_NULL || value.vt == VT_EMPTY)
        return {};
    return static_cast<const char*>(_bstr_t(value));
}

// Reads a field as a long; the designer's flag fields hold -1 for yes and 0 for no, which is how
// the tests below compare them.
long Number(const _variant_t& value) { return (long)_variant_t(value); }

// The caption of a window, used to compare two designer frames.
std::string WindowText(CWnd* wnd)
{
    CString text;
    wnd->GetWindowText(text);
    return (LPCTSTR)text;
}

TEST_F(TableDesignTest, OpeningShowsTheDesignerOnTheChosenTable)
{
    CTableView* view = Open("dbo.Products");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->GetTitle(), CString("Table Designer - dbo.Products"));
    EXPECT_EQ(std::string((LPCTSTR)view->m_strDatabase), "TarnSample");
    EXPECT_EQ(std::string((LPCTSTR)view->m_strTable), "dbo.Products");

    // The Columns page must be the first tab and the active one; both flags are checked off, and
    // each failure message gives the reason for its flag.
    CKtvPTabWnd& tabs = view->GetTabControl();
    ASSERT_GE(tabs.GetTabsNum(), 1);
    CString label;
    tabs.GetTabLabel(0, label);
    EXPECT_EQ(std::string((LPCTSTR)label), "Columns");
    EXPECT_EQ(tabs.GetActiveTab(), 0);
    EXPECT_FALSE(tabs.m_bEnableTabSwap) << "the tabs of this window are never reordered";
    EXPECT_FALSE(tabs.m_bAutoDestroyWindow) << "the frame destroys the pages, once";

    // The columns page bound the designer's own objects to the table.
    EXPECT_EQ(std::string(static_cast<const char*>(view->m_Database->GetName())), "TarnSample");
    // The server-side table object carries the bare name, while m_strTable above keeps the owner
    // prefix.
    EXPECT_EQ(std::string(static_cast<const char*>(view->m_Table->GetName())), "Products");
    CTableDesignColumn* page = ColumnsPage(view);
    ASSERT_NE(page, nullptr);
    // Opening must have built both panes of the page, the list view and the detail view, and
    // raised no message box.
    EXPECT_TRUE(page->m_bPanesCreated);
    EXPECT_NE(page->m_pListView, nullptr);
    EXPECT_NE(page->m_pDetailView, nullptr);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(TableDesignTest, EveryTableDesignOpensAFurtherWindow)
{
    // Opening the same table twice gives two frames, not one reused; their captions match and name
    // the designer.
    CTableView* first = Open("dbo.Products");
    CTableView* second = Open("dbo.Products");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first->GetParentFrame(), second->GetParentFrame());
    EXPECT_EQ(WindowText(first->GetParentFrame()), WindowText(second->GetParentFrame()));
    EXPECT_NE(WindowText(first->GetParentFrame()).find("Table Designer"), std::string::npos);
}

TEST_F(TableDesignTest, TheColumnSetHoldsARecordPerServerColumn)
{
    CTableView* view = Open("dbo.Order Details");
    CTableDesignColumn* page = ColumnsPage(view);
    ASSERT_NE(page, nullptr);
    ADODB::_RecordsetPtr set = page->m_pColumnSet;
    // The set's layout is fixed at 37 fields; GetItem counts from 0, so 17, 33 and 34 are the
    // 18th, 34th and 35th fields.
    ASSERT_EQ(set->GetFields()->GetCount(), 37);
    EXPECT_EQ(std::string(static_cast<const char*>(set->GetFields()->GetItem(17L)->GetName())), "NewColumnName");
    EXPECT_EQ(std::string(static_cast<const char*>(set->GetFields()->GetItem(33L)->GetName())), "NewPrimary");
    EXPECT_EQ(std::string(static_cast<const char*>(set->GetFields()->GetItem(34L)->GetName())), "ColumnID");

    // The name has a space, so the catalogue query brackets it as dbo.[Order Details] for
    // object_id to find it.
    const long serverColumns =
        std::stol(Scalar("select count(*) from syscolumns where id = object_id('dbo.[Order Details]')"));
    ASSERT_EQ(set->GetRecordCount(), serverColumns);

    // Each record as the server defines the column, as loaded and as edited alike.
    SQLDMO::ColumnsPtr columns = view->m_Table->GetColumns();
    set->MoveFirst();
    // The set and the SQL-DMO collection are walked in step, the collection counted from 1, so
    // record i must be the server's i-th column and its ColumnID is i. NewIsNull holds the
    // opposite of AllowNulls: a NOT NULL column gives -1, a nullable one 0.
    for (long i = 1; i <= serverColumns; ++i, set->MoveNext()) {
        SQLDMO::_ColumnPtr column = columns->Item(i);
        const std::string name = static_cast<const char*>(column->GetName());
        SCOPED_TRACE(name);
        EXPECT_EQ(Text(set->GetCollect("ColumnName")), name);
        EXPECT_EQ(Text(set->GetCollect("NewColumnName")), name);
        EXPECT_EQ(Text(set->GetCollect("NewDataType")), static_cast<const char*>(column->GetDatatype()));
        // The length is kept as text: an int column of length 4 must hold "4".
        EXPECT_EQ(Text(set->GetCollect("NewLength")), std::to_string(column->GetLength()));
        EXPECT_EQ(Number(set->GetCollect("NewIsNull")), column->GetAllowNulls() ? 0 : -1);
        EXPECT_EQ(Number(set->GetCollect("NewPrecision")), column->GetNumericPrecision());
        EXPECT_EQ(Text(set->GetCollect("ColumnID")), std::to_string(i));
    }
    // The two-column primary key marks both of its columns.
    set->MoveFirst();
    long primary = 0;
    // Counted over the whole set from its first record to EOF, each -1 in NewPrimary adding one.
    for (; !set->GetadoEOF(); set->MoveNext())
        primary += Number(set->GetCollect("NewPrimary")) == -1 ? 1 : 0;
    EXPECT_EQ(primary, 2);
}

TEST_F(TableDesignTest, AnIdentityColumnKeepsItsSeedAndStep)
{
    CTableView* view = Open("dbo.Products");
    ADODB::_RecordsetPtr set = ColumnsPage(view)->m_pColumnSet;
    SQLDMO::ColumnsPtr columns = view->m_Table->GetColumns();
    long identities = 0;
    set->MoveFirst();
    // Records and server columns are paired by position from 1; a non-identity column must show 0,
    // the identity one -1 with the seed and increment the server reports through ident_seed and
    // ident_incr.
    for (long i = 1; !set->GetadoEOF(); ++i, set->MoveNext()) {
        SQLDMO::_ColumnPtr column = columns->Item(i);
        if (!column->GetIdentity()) {
            EXPECT_EQ(Number(set->GetCollect("NewIdentity")), 0);
            continue;
        }
        ++identities;
        EXPECT_EQ(Number(set->GetCollect("NewIdentity")), -1);
        EXPECT_EQ(Number(set->GetCollect("NewIdentitySeed")),
                  std::stol(Scalar("select ident_seed('dbo.Products')")));
        EXPECT_EQ(Number(set->GetCollect("NewIdentityIncre")),
                  std::stol(Scalar("select ident_incr('dbo.Products')")));
    }
    EXPECT_EQ(identities, 1);
}

TEST_F(TableDesignTest, TheNameListsCarryTheirMarkerOnce)
{
    CTableView* view = Open("dbo.Products");
    CTableDesignColumn* page = ColumnsPage(view);
    // Opening already ran the initial update once; this second one must not push the markers
    // again, so each list keeps a single entry.
    page->SendMessage(WM_INITIALUPDATE);
    ASSERT_EQ(page->m_AddedColumns.GetCount(), 1);
    ASSERT_EQ(page->m_DeletedColumns.GetCount(), 1);
    EXPECT_EQ(page->m_AddedColumns.GetHead(), CString("AddColumn"));
    EXPECT_EQ(page->m_DeletedColumns.GetHead(), CString("DeleteColumn"));
    // A second update loads the set again instead of adding to it.
    EXPECT_EQ(page->m_pColumnSet->GetRecordCount(),
              std::stol(Scalar("select count(*) from syscolumns where id = object_id('dbo.Products')")));
}

TEST_F(TableDesignTest, AMissingTableIsReportedOnceAndTheWindowStays)
{
    // A table the server lacks still gives a view: one non-empty message box is raised and the
    // column set is left with no records.
    CTableView* view = Open("dbo.NoSuchTable");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes.front().empty());
    CTableDesignColumn* page = ColumnsPage(view);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_pColumnSet->GetRecordCount(), 0);
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

TEST_F(TableDesignTest, TheColumnGridShowsARowPerColumn)
{
    CTableView* view = Open("dbo.Order Details");
    CTableDesignColumn* page = ColumnsPage(view);
    ASSERT_NE(page, nullptr);
    auto* grid = dynamic_cast<CTableDesignColGridView*>(page->m_pListView);
    ASSERT_NE(grid, nullptr);
    SQLDMO::ColumnsPtr columns = view->m_Table->GetColumns();
    // One grid row per server column; grid rows count from 0 while the SQL-DMO columns count from
    // 1, hence i + 1 below.
    ASSERT_EQ(grid->m_wndGrid.GetCount(), columns->GetCount());
    // The row's id is kept in a column the user never sees.
    BOOL idShown = TRUE;
    // idShown starts TRUE, so the expectation fails if the read does not set it.
    grid->m_wndGrid.GetColumns().GetItem(5).GetProperty(36, VT_BOOL, &idShown);
    EXPECT_FALSE(idShown);
    for (long i = 0; i < columns->GetCount(); ++i) {
        SQLDMO::_ColumnPtr column = columns->Item(i + 1);
        CdxDBGridNode node = grid->m_wndGrid.GetNode(i);
        const std::string name = static_cast<const char*>(column->GetName());
        SCOPED_TRACE(name);
        // The cells read: 0 the key, 1 the name, 2 the type, 3 the length, 4 a text flag that is
        // "True" when the column refuses nulls and "False" when it allows them, 5 the 1-based
        // position.
        EXPECT_EQ(std::string((LPCTSTR)node.GetCellText(1)), name);
        EXPECT_EQ(std::string((LPCTSTR)node.GetCellText(2)), static_cast<const char*>(column->GetDatatype()));
        EXPECT_EQ(std::string((LPCTSTR)node.GetCellText(3)), std::to_string(column->GetLength()));
        EXPECT_EQ(std::string((LPCTSTR)node.GetCellText(4)), column->GetAllowNulls() ? "False" : "True");
        EXPECT_EQ(std::string((LPCTSTR)node.GetCellText(5)), std::to_string(i + 1));
    }
    EXPECT_EQ(std::string((LPCTSTR)grid->m_wndGrid.GetNode(0).GetCellText(0)), "True") << "OrderID is keyed";
}

// The grid keeps its top-left corner and reaches the view's bottom-right.
TEST_F(TableDesignTest, TheGridStretchesWithItsView)
{
    CTableDesignColumn* page = ColumnsPage(Open("dbo.Products"));
    auto* grid = dynamic_cast<CTableDesignColGridView*>(page->m_pListView);
    ASSERT_NE(grid, nullptr);
    // The grid control is first put at (10, 20) with a 50 by 50 size; resizing the view to 300 by
    // 200 must then stretch its right and bottom edges to the view's, both rectangles read in the
    // view's client coordinates, while its top-left stays.
    grid->m_wndGrid.MoveWindow(10, 20, 50, 50);
    grid->MoveWindow(0, 0, 300, 200);
    CRect rect;
    grid->m_wndGrid.GetWindowRect(rect);
    grid->ScreenToClient(rect);
    CRect view;
    grid->GetWindowRect(view);
    grid->ScreenToClient(view);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, view.right);
    EXPECT_EQ(rect.bottom, view.bottom);
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

// Tools/Customize with a designer open: the Toolbars page lists the main
// frame's named toolbars, not the designer pages' own bands.
TEST_F(TableDesignTest, TheCustomizeSheetListsNoneOfTheDesignersOwnToolbars)
{
    ASSERT_NE(Open("Customers"), nullptr);
    // The command opens the customise sheet, reached afterwards through its static pointer; its
    // Toolbars page is made active before the list is read.
    frame->SendMessage(WM_COMMAND, ID_TW_CUSTOMIZE);
    Pump();
    CKtvPToolbarCustomize* pSheet = CKtvPToolbarCustomize::m_pCustomizeSheet;
    ASSERT_NE(pSheet, nullptr);
    pSheet->SetActivePage(pSheet->m_pToolbarsPage);
    Pump();
    CListBox& list = pSheet->m_pToolbarsPage->m_wndToolbarList;
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetCount(); i++) {
        CString strText;
        list.GetText(i, strText);
        texts.emplace_back(strText);
    }
    // The sheet is cancelled before the expectations, so a failing check does not leave it open.
    pSheet->SendMessage(WM_COMMAND, IDCANCEL);
    Pump();
    EXPECT_FALSE(texts.empty());
    // Every listed name is checked: none may read "<Untitled>", and the list must not be empty.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "<Untitled>"), 0) << ::testing::PrintToString(texts);
}

}  // namespace
}  // namespace tw::test
