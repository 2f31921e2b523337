// The pages' views stretched as their user resizes the designer: the list
// views' one control filling the view, and the detail views' own rules for
// check constraints, foreign keys and statistics, as one table of examples.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "resources/TableDesignIds.h"
#include "tabledesign/TableDesignPages.h"
#include "tests/tabledesign/TableDesignFixture.h"

namespace tw::test {
namespace {

// A control's rectangle in its view's client coordinates.
CRect PlaceIn(CWnd* view, int id)
{
    // A view with no child of that ID gives the rectangle (-1, -1, -1, -1), so a missing control
    // fails the position checks instead of dereferencing null.
    CRect rect;
    CWnd* control = view->GetDlgItem(id);
    if (control == nullptr)
        return CRect(-1, -1, -1, -1);
    control->GetWindowRect(rect);
    // The window rectangle comes in screen coordinates; converting it to the view's client
    // coordinates makes it comparable with the view's edges and the control's earlier place.
    view->ScreenToClient(rect);
    return rect;
}

CRect PlaceIn(CWnd* view, CWnd& control)
{
    // The lookup goes by dialog ID through GetDlgItem, so the control must be a direct child of
    // the view and the first with that ID.
    return PlaceIn(view, control.GetDlgCtrlID());
}

// The view's own window rectangle in its client coordinates (the rules' "view's edges").
CRect ViewEdges(CWnd* view)
{
    // The window rectangle, not the client one, so its right and bottom in client coordinates are
    // where the stretched controls must end.
    CRect rect;
    view->GetWindowRect(rect);
    view->ScreenToClient(rect);
    return rect;
}

// tab picks the designer page, detail chooses its detail view over its list view, and size is what
// the view is moved to.
struct ResizeExample {
    const char* name;
    int tab;
    bool detail;
    CSize size;
    // The view's main control, which keeps its top-left corner.
    std::function<CWnd*(CWnd* view)> control;
    // Checks the view after the resize, given the main control's place before it.
    std::function<void(CWnd* view, const CRect& before)> check;
};

TEST_F(TableDesignTest, ThePagesViewsFollowTheirResizeRules)
{
    const ResizeExample examples[] = {
        {"a list view's grid fills the view", 1, false, CSize(300, 200),
         [](CWnd* view) -> CWnd* { return &dynamic_cast<CTableDesignChkGridView*>(view)->m_wndGrid; },
         [](CWnd* view, const CRect& before) {
             auto* list = dynamic_cast<CTableDesignChkGridView*>(view);
             const CRect grid = PlaceIn(view, list->m_wndGrid);
             const CRect edges = ViewEdges(view);
             EXPECT_EQ(grid.TopLeft(), before.TopLeft());
             EXPECT_EQ(grid.right, edges.right);
             EXPECT_EQ(grid.bottom, edges.bottom);
         }},
        {"the check expression and its two boxes", 1, true, CSize(400, 300),
         [](CWnd* view) -> CWnd* { return &dynamic_cast<CTableDesignChkExpressView*>(view)->m_wndExpression; },
         [](CWnd* view, const CRect& before) {
             auto* detail = dynamic_cast<CTableDesignChkExpressView*>(view);
             const CRect edit = PlaceIn(view, detail->m_wndExpression);
             const CRect existing = PlaceIn(view, IDC_TW_TD_CHECK_EXISTING);
             const CRect replication = PlaceIn(view, detail->m_wndReplication);
             const int h = existing.Height();
             EXPECT_EQ(edit.TopLeft(), before.TopLeft());
             EXPECT_EQ(edit.right, ViewEdges(view).right);
             // The expression leaves three heights of the first box below it: with a box 13 high
             // and a bottom edge of 300 it ends at 261, the first box sits at 271 and the second
             // at 284.
             EXPECT_EQ(edit.bottom, ViewEdges(view).bottom - 3 * h);
             EXPECT_EQ(existing.top, edit.bottom + 10);
             EXPECT_EQ(replication.left, existing.left);
             EXPECT_EQ(replication.top, edit.bottom + 10 + h);
         }},
        {"the foreign key's pairs, lines and five boxes", 2, true, CSize(400, 300),
         [](CWnd* view) -> CWnd* { return &dynamic_cast<CTableDesignForeignPropertyView*>(view)->m_wndGrid; },
         [](CWnd* view, const CRect& before) {
             auto* detail = dynamic_cast<CTableDesignForeignPropertyView*>(view);
             const CRect grid = PlaceIn(view, detail->m_wndGrid);
             const CRect edges = ViewEdges(view);
             const int h = PlaceIn(view, IDC_TW_TD_FK_CHECK_EXISTING).Height();
             const int hEnforce = PlaceIn(view, IDC_TW_TD_FK_ENFORCE).Height();
             // b leaves six box heights below the pair grid: with h 13 and a bottom edge of 300, b
             // is 222, the line sits at 227, the first box at 232 and the second at 245.
             const int b = edges.bottom - 6 * h;
             EXPECT_EQ(grid, CRect(before.left, before.top, edges.right, b));
             // The top line keeps its y of 29 and spans from the view's left edge to its right.
             EXPECT_EQ(PlaceIn(view, IDC_TW_TD_FK_LINE_TOP).top, 29);
             EXPECT_EQ(PlaceIn(view, IDC_TW_TD_FK_LINE_TOP).Width(), edges.right);
             EXPECT_EQ(PlaceIn(view, IDC_TW_TD_LINE).top, b + 5);
             EXPECT_EQ(PlaceIn(view, IDC_TW_TD_FK_CHECK_EXISTING).top, b + 10);
             EXPECT_EQ(PlaceIn(view, IDC_TW_TD_FK_REPLICATION).top, b + 10 + h);
             EXPECT_EQ(PlaceIn(view, IDC_TW_TD_FK_REPLICATION).left, PlaceIn(view, IDC_TW_TD_FK_CHECK_EXISTING).left);
             // The enforce and cascade rows are spaced by their own heights, which may differ from
             // h.
             EXPECT_EQ(PlaceIn(view, IDC_TW_TD_FK_ENFORCE).top, b + 10 + 2 * hEnforce);
             EXPECT_EQ(PlaceIn(view, IDC_TW_TD_CASCADE_UPDATE).top, b + 10 + 3 * hEnforce);
             EXPECT_EQ(PlaceIn(view, IDC_TW_TD_CASCADE_DELETE).top,
                       b + 10 + 4 * PlaceIn(view, IDC_TW_TD_CASCADE_DELETE).Height());
             EXPECT_EQ(PlaceIn(view, IDC_TW_TD_CASCADE_DELETE).left, PlaceIn(view, IDC_TW_TD_CASCADE_UPDATE).left);
         }},
        {"the statistics grid, line and row of options", 5, true, CSize(400, 300),
         [](CWnd* view) -> CWnd* { return &dynamic_cast<CTableDesignStatisticsPropertyView*>(view)->m_wndGrid; },
         [](CWnd* view, const CRect& before) {
             auto* detail = dynamic_cast<CTableDesignStatisticsPropertyView*>(view);
             const CRect grid = PlaceIn(view, detail->m_wndGrid);
             const CRect edges = ViewEdges(view);
             // The grid leaves the full scan box's height plus 10 pixels: with a box 13 high and a
             // bottom edge of 300 it ends at 277, the line sits at 282 and all five options on one
             // row at 287.
             const int bottom = edges.bottom - PlaceIn(view, IDC_TW_TD_FULLSCAN).Height() - 10;
             EXPECT_EQ(grid, CRect(before.left, before.top, edges.right, bottom));
             EXPECT_EQ(PlaceIn(view, IDC_TW_TD_LINE).top, bottom + 5);
             for (CWnd* option : {static_cast<CWnd*>(&detail->m_wndFullScan), static_cast<CWnd*>(&detail->m_wndSample),
                                  static_cast<CWnd*>(&detail->m_wndSampleValue),
                                  static_cast<CWnd*>(&detail->m_wndSampleCombo),
                                  static_cast<CWnd*>(&detail->m_wndNoRecompute)})
                 EXPECT_EQ(PlaceIn(view, *option).top, bottom + 10);
         }},
    };
    CTableView* table = Open("dbo.Order Details");
    ASSERT_NE(table, nullptr);
    for (const ResizeExample& example : examples) {
        SCOPED_TRACE(example.name);
        auto* page = dynamic_cast<CTableDesignPage*>(table->GetTabControl().GetTabWnd(example.tab));
        ASSERT_NE(page, nullptr);
        CWnd* view = example.detail ? page->m_pDetailView : page->m_pListView;
        ASSERT_NE(view, nullptr);
        CWnd* control = example.control(view);
        ASSERT_NE(control->GetSafeHwnd(), nullptr);
        CRect before;
        // The control's place is taken before the move, in the view's client coordinates, so the
        // check can require the same top-left corner afterwards.
        control->GetWindowRect(before);
        view->ScreenToClient(before);
        // MoveWindow sends WM_SIZE before returning, so the view's layout is done by the time the
        // check runs, with no pump in between.
        view->MoveWindow(0, 0, example.size.cx, example.size.cy, TRUE);
        example.check(view, before);
    }
}

struct ShortViewExample {
    const char* name;
    int tab;
    // The view's stretched control, the first box under it and the last box.
    std::function<CWnd*(CWnd* view)> control;
    int firstBox;
    int lastBox;
};

// A detail view made shorter than its form (a designer tiled on a small
// screen) keeps its controls apart: the stretched control keeps a height,
// the boxes stay under it, and the last one is within the form the view's
// scroll bar reaches.
TEST_F(TableDesignTest, ADetailViewShorterThanItsFormKeepsItsControlsApart)
{
    const ShortViewExample examples[] = {
        {"the check expression", 1,
         [](CWnd* view) -> CWnd* { return &dynamic_cast<CTableDesignChkExpressView*>(view)->m_wndExpression; },
         IDC_TW_TD_CHECK_EXISTING, IDC_TW_TD_CHECK_REPLICATION},
        {"the foreign key's pairs", 2,
         [](CWnd* view) -> CWnd* { return &dynamic_cast<CTableDesignForeignPropertyView*>(view)->m_wndGrid; },
         IDC_TW_TD_FK_CHECK_EXISTING, IDC_TW_TD_CASCADE_DELETE},
        {"the statistics grid", 5,
         [](CWnd* view) -> CWnd* { return &dynamic_cast<CTableDesignStatisticsPropertyView*>(view)->m_wndGrid; },
         IDC_TW_TD_FULLSCAN, IDC_TW_TD_NORECOMPUTE},
    };
    CTableView* table = Open("dbo.Order Details");
    ASSERT_NE(table, nullptr);
    for (const ShortViewExample& example : examples) {
        SCOPED_TRACE(example.name);
        auto* page = dynamic_cast<CTableDesignPage*>(table->GetTabControl().GetTabWnd(example.tab));
        ASSERT_NE(page, nullptr);
        auto* view = dynamic_cast<CScrollView*>(page->m_pDetailView);
        ASSERT_NE(view, nullptr);
        // 40 pixels is far shorter than any of these forms, which forces the shrunken layout and
        // the scroll bar.
        view->MoveWindow(0, 0, 400, 40, TRUE);
        // Pump lets the messages posted by the resize be handled before positions are read.
        Pump();
        const CRect control = PlaceIn(view, *example.control(view));
        const CRect first = PlaceIn(view, example.firstBox);
        const CRect last = PlaceIn(view, example.lastBox);
        EXPECT_GT(control.Height(), 0);
        EXPECT_GE(first.top, control.bottom);
        // The total size minus the scroll position is the form's bottom in client coordinates; the
        // last box must end there or above, so scrolling reaches it.
        EXPECT_LE(last.bottom, view->GetTotalSize().cy - view->GetScrollPosition().y);
    }
}

}  // namespace
}  // namespace tw::test
