// A dynamic splitter that can still split shows a split box; dragging the box
// with the mouse splits where it is let go, and dragging a bar onto the edge
// joins the panes again.
#include <gtest/gtest.h>

#include <string>

#include "platform/display/Display.h"
#include "platform/display/InputInjector.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/kernel/ProcessClock.h"

namespace {

// Draws nothing. The splitter makes each of its panes from this class through RUNTIME_CLASS,
// including the second pane a drag creates, so the class needs dynamic creation.
class BoxPaneView : public CView {
    DECLARE_DYNCREATE(BoxPaneView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(BoxPaneView, CView)

class BoxSplitFrame : public CFrameWnd {
public:
    BoxSplitFrame(int maxRows, int maxCols) : m_maxRows(maxRows), m_maxCols(maxCols) {}
    CSplitterWnd splitter;

protected:
    // Create, unlike CreateStatic, makes a dynamic splitter that starts with one pane and may grow
    // to m_maxRows by m_maxCols. CSize(20, 20) is the smallest size a row or column may have, and
    // the third drag case depends on that minimum.
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) override
    {
        return splitter.Create(this, m_maxRows, m_maxCols, CSize(20, 20), pContext);
    }

private:
    int m_maxRows;
    int m_maxCols;
};

// Drains the queue without blocking and returns once it is empty. Injected mouse input, capture
// changes and repaints are therefore handled before the next check reads their results.
void PumpSplitBoxes()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

class SplitBoxTest : public ::testing::Test {
protected:
    // The frame may already be gone, so IsWindow guards the destroy. Clearing the injected input
    // keeps a held button from carrying into the next test. The pump delivers the destroy
    // messages, AfxDeleteTempMaps frees the temporary CWnd wrappers, and the clock frozen in Make
    // runs again.
    void TearDown() override
    {
        if (IsWindow(frameHwnd))
            DestroyWindow(frameHwnd);
        tw::display::Display::Instance().Input().Clear();
        PumpSplitBoxes();
        AfxDeleteTempMaps();
        tw::ProcessClock::Resume();
    }
    // The clock is frozen so that timing cannot change what a drag does. The context carries the
    // pane view class and the document, so every pane the splitter makes, then or later, is a
    // BoxPaneView on doc. That is checked after a split.
    void Make(int maxRows, int maxCols)
    {
        tw::ProcessClock::Freeze();
        tw::display::Display::Instance().Input().Clear();
        doc = new CDocument;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(BoxPaneView);
        context.m_pCurrentDoc = doc;
        frame = new BoxSplitFrame(maxRows, maxCols);
        ASSERT_TRUE(frame->Create(nullptr, "Boxes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(30, 30, 430, 430),
                                  nullptr, nullptr, 0, &context));
        // The handle is kept apart from frame so TearDown can test whether the window still exists
        // without touching the object.
        frameHwnd = frame->m_hWnd;
        // Sends the initial update to the views and shows the frame. The pump then lets it paint,
        // so the split box is on screen before any drag.
        frame->InitialUpdateFrame(doc, TRUE);
        PumpSplitBoxes();
    }
    // Points are given in the splitter's client coordinates and turned into screen coordinates for
    // the injector. The pump lets the splitter's tracking finish, including the release of
    // capture, before the caller checks the result.
    void Drag(CPoint from, CPoint to)
    {
        CSplitterWnd& split = frame->splitter;
        split.ClientToScreen(&from);
        split.ClientToScreen(&to);
        input.Drag(tw::display::MouseButton::Left, from, to, 3);
        PumpSplitBoxes();
    }
    // Gives the pane's rectangle in the splitter's client coordinates, so its top or left can be
    // compared directly with the splitter gap. For example, the top equals gap while the box strip
    // sits above a lone row.
    CRect PaneRect(int row, int col) const
    {
        CRect rect;
        frame->splitter.GetPane(row, col)->GetWindowRect(&rect);
        frame->splitter.ScreenToClient(&rect);
        return rect;
    }

    CDocument* doc = nullptr;
    BoxSplitFrame* frame = nullptr;
    HWND frameHwnd = nullptr;
    tw::display::InputInjector input;
};

// firstSize is only checked when the drag leaves more than one pane.
struct SplitBoxCase {
    const char* name;
    bool rows;      // the row box (along the top) or the column box (along the left)
    int dropAt;     // where the box is let go, along the split direction
    int panes;      // panes afterwards
    int firstSize;  // the first pane's size afterwards
};

class SplitBoxDrag : public SplitBoxTest, public ::testing::WithParamInterface<SplitBoxCase> {};

TEST_P(SplitBoxDrag, SplitsWhereTheBoxIsLetGo)
{
    const SplitBoxCase& c = GetParam();
    // A limit of 2 in the dragged direction allows exactly one split. After it no further split is
    // possible, which is why the box strip is expected to vanish once the drag has split.
    Make(c.rows ? 2 : 1, c.rows ? 1 : 2);
    CSplitterWnd& split = frame->splitter;
    const int gap = c.rows ? split.m_cySplitterGap : split.m_cxSplitterGap;
    // The single pane leaves the box's strip free.
    EXPECT_EQ(c.rows ? PaneRect(0, 0).top : PaneRect(0, 0).left, gap);

    // Grabs the middle of the box strip. With a gap of 8, the row box is grabbed at (150, 4).
    const CPoint grab = c.rows ? CPoint(150, gap / 2) : CPoint(gap / 2, 150);
    // The bar's centre is let go at dropAt + gap/2, so its top or left edge lands on dropAt and
    // the first pane is dropAt long. RowBox lets go at y = 120 + gap/2 and expects a first row of
    // 120.
    const CPoint drop = c.rows ? CPoint(150, c.dropAt + gap / 2) : CPoint(c.dropAt + gap / 2, 150);
    Drag(grab, drop);

    EXPECT_EQ(c.rows ? split.GetRowCount() : split.GetColumnCount(), c.panes);
    // Capture must be released when the drag ends, or later mouse input would still go to the
    // splitter.
    EXPECT_EQ(GetCapture(), nullptr);
    if (c.panes == 1)
        return;
    int cur = 0, min = 0;
    if (c.rows)
        split.GetRowInfo(0, cur, min);
    else
        split.GetColumnInfo(0, cur, min);
    EXPECT_EQ(cur, c.firstSize);
    // No box once no further split is possible: the panes start at the edge.
    EXPECT_EQ(c.rows ? PaneRect(0, 0).top : PaneRect(0, 0).left, 0);
    // The new pane is at (1, 0) after a row split and at (0, 1) after a column split. The cast
    // holds because the pane was made from BoxPaneView through the context.
    CView* second = static_cast<CView*>(c.rows ? split.GetPane(1, 0) : split.GetPane(0, 1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetDocument(), doc);
}

// Dropping at 120 or 90 splits there. Dropping at 10 falls below the 20-unit minimum set in
// OnCreateClient, so the drag leaves one pane and returns before the size checks.
INSTANTIATE_TEST_SUITE_P(Boxes, SplitBoxDrag,
                         ::testing::Values(SplitBoxCase{"RowBox", true, 120, 2, 120},
                                           SplitBoxCase{"ColumnBox", false, 90, 2, 90},
                                           SplitBoxCase{"LetGoAboveTheMinimum", true, 10, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SplitBoxTest, DraggingTheBarOntoAnEdgeJoinsThePanes)
{
    Make(2, 1);
    CSplitterWnd& split = frame->splitter;
    // Splits in code at 150. The drag then takes the bar's centre up to y = 5, inside the top
    // pane's minimum, which removes the upper row and keeps the lower pane as (0, 0).
    ASSERT_TRUE(split.SplitRow(150));
    CWnd* lower = split.GetPane(1, 0);
    const int gap = split.m_cySplitterGap;
    Drag(CPoint(100, 150 + gap / 2), CPoint(100, 5));
    EXPECT_EQ(split.GetRowCount(), 1);
    EXPECT_EQ(split.GetPane(0, 0), lower);
    // The box is back, ready for the next split.
    EXPECT_EQ(PaneRect(0, 0).top, gap);
}

COLORREF SplitterPixel(CSplitterWnd& split, int x, int y)
{
    CPoint pt(x, y);
    split.ClientToScreen(&pt);
    return tw::display::Display::Instance().GetScreen().PixelColor(pt.x, pt.y);
}

// Takes each channel from 255. RGB(10, 20, 30) becomes RGB(245, 235, 225).
COLORREF Inverted(COLORREF colour)
{
    return RGB(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour));
}

// The tracker's pixel over that colour: inverted, or each channel moved by half
// the range, as the drag feedback's pattern falls there.
bool IsTrackerOver(COLORREF colour, COLORREF shown)
{
    // XOR with 0x80 flips the top bit of each channel, moving it by half the range. For example,
    // 0x10 becomes 0x90 and 0xC0 becomes 0x40.
    return shown == Inverted(colour) || shown == (colour ^ RGB(0x80, 0x80, 0x80));
}

TEST_F(SplitBoxTest, TheTrackerFollowsTheDraggedBoxOverThePanes)
{
    Make(2, 1);
    CSplitterWnd& split = frame->splitter;
    const int gap = split.m_cySplitterGap;
    // Paints before sampling, so the reference colours at rows 100 and 150 are those of the
    // finished panes and not of unpainted areas.
    split.UpdateWindow();
    PumpSplitBoxes();
    const COLORREF at100 = SplitterPixel(split, 150, 100 + gap / 2);
    const COLORREF at150 = SplitterPixel(split, 150, 150 + gap / 2);

    CPoint grab(150, gap / 2);
    split.ClientToScreen(&grab);
    // The button is pressed and the mouse moved without a release, so tracking stays active and
    // its outline can be read from the screen while the drag is in progress.
    input.ButtonDown(tw::display::MouseButton::Left, grab.x, grab.y);
    input.MouseMove(grab.x, grab.y + 100);
    PumpSplitBoxes();
    EXPECT_TRUE(IsTrackerOver(at100, SplitterPixel(split, 150, 100 + gap / 2)));

    input.MouseMove(grab.x, grab.y + 150);
    PumpSplitBoxes();
    // After the move, the outline at row 100 must be erased back to the colour sampled before the
    // drag began.
    EXPECT_EQ(SplitterPixel(split, 150, 100 + gap / 2), at100) << "the old outline is taken away";
    EXPECT_TRUE(IsTrackerOver(at150, SplitterPixel(split, 150, 150 + gap / 2)));

    // Letting go at +150 ends tracking with a split, so two rows follow.
    input.ButtonUp(tw::display::MouseButton::Left, grab.x, grab.y + 150);
    PumpSplitBoxes();
    EXPECT_EQ(split.GetRowCount(), 2);
    // Once tracking is over, the splitter is expected to have child clipping.
    EXPECT_TRUE(split.GetStyle() & WS_CLIPCHILDREN);
}

}  // namespace
