// The status bar: its panes laid out from their widths with one stretching
// pane and a size grip, texts reaching the message pane as window text,
// icons and animations, tooltips, the command update, and the frame sized
// by dragging the grip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "resources/resource.h"
#include "tests/support/ui/KtvControlTest.h"
#include "tests/support/ui/KtvUiTestSetup.h"
#include "ui/commandbars/KtvPStatusBar.h"
#include "ui/frames/KtvPFrameWnd.h"
#include "ui/frames/KtvPGlobalData.h"

namespace {

using namespace tw::test;

// Formats a rectangle as "(left,top,right,bottom)" so that a failed comparison prints readable
// coordinates instead of raw CRect bytes.
std::string Text(const CRect& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// The leading id 0 is the message pane; the test of these indicators expects it to stretch with no
// borders, and the others to be sized from their strings.
const UINT kMainIndicators[] = {0, IDS_INDICATOR_CONNECTIONS, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                ID_INDICATOR_SCRL};
const UINT kQueryIndicators[] = {IDS_INDICATOR_STATUS, IDS_INDICATOR_EXEC_TIME, IDS_INDICATOR_RESULT_INFO,
                                 IDS_INDICATOR_POSITION};

// Records what each paint covered and which panes it drew.
class ProbeStatusBar : public CKtvPStatusBar {
public:
    void DoPaint(CDC* pDC) override
    {
        CRect clip;
        pDC->GetClipBox(clip);
        paints.push_back(clip);
        CKtvPStatusBar::DoPaint(pDC);
    }
    void OnDrawPane(CDC* pDC, CKtvPStatusBarPaneInfo* pPane) override
    {
        drawn.push_back(pPane->nID);
        CKtvPStatusBar::OnDrawPane(pDC, pPane);
    }
    // Copies the pane's rect into a CRect so that tests can compare it and call Width() on it.
    CRect PaneRect(int i) const { return CRect(GetPaneByIndex(i)->rect); }
    int TextWidth(int i) const { return GetPaneByIndex(i)->cxText; }
    // Call this after setup, so that the recorded paints and panes hold only what the step under
    // test caused.
    void Forget()
    {
        paints.clear();
        drawn.clear();
    }

    std::vector<CRect> paints;
    std::vector<UINT> drawn;
};

// Measures a string's width in pixels with the given font on the screen DC. The DC's previous font
// is selected back before the DC is released.
int TextExtent(HFONT hFont, const char* text)
{
    HDC hdc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(hdc, hFont);
    SIZE size{};
    ::GetTextExtentPoint32(hdc, text, (int)strlen(text), &size);
    ::SelectObject(hdc, old);
    ::ReleaseDC(nullptr, hdc);
    return size.cx;
}

// A 16 x 16 icon of one colour, released with the test.
class TestIcon {
public:
    TestIcon()
    {
        HDC hdcScreen = ::GetDC(nullptr);
        HBITMAP hbmColor = ::CreateCompatibleBitmap(hdcScreen, 16, 16);
        HBITMAP hbmMask = ::CreateBitmap(16, 16, 1, 1, nullptr);
        ::ReleaseDC(nullptr, hdcScreen);
        ICONINFO info{};
        info.fIcon = TRUE;
        info.hbmColor = hbmColor;
        info.hbmMask = hbmMask;
        hIcon_ = ::CreateIconIndirect(&info);
        ::DeleteObject(hbmColor);
        ::DeleteObject(hbmMask);
    }
    ~TestIcon() { ::DestroyIcon(hIcon_); }
    HICON get() const { return hIcon_; }

private:
    HICON hIcon_;
};

// A fixture that owns one probe bar on the host window and a single test icon. The bar is created
// by MakeBar or directly by the test.
class StatusBarTest : public KtvControlTest {
protected:
    void SetUp() override
    {
        KtvControlTest::SetUp();
        // Tooltips are created later, when a pane tip is shown, so the common controls must be
        // registered before any test runs.
        tw::InitCommonControls();  // the tooltip's class
    }
    void TearDown() override
    {
        // The window is destroyed only if it was created. A test whose setup failed before Create
        // has no window to destroy.
        if (bar.GetSafeHwnd() != nullptr) {
            bar.DestroyWindow();
        }
        KtvControlTest::TearDown();
    }

    // A bar on the test's parent at (0, 0), cx x cy, with the given panes;
    // the grip only when asked for.
    void MakeBar(const std::vector<UINT>& ids, int cx, int cy, BOOL bGrip = FALSE)
    {
        // The tests expect Create alone to give the bar the grip style. A bar without a grip is
        // therefore made by removing SBARS_SIZEGRIP afterwards.
        ASSERT_TRUE(bar.Create(&host));
        if (!bGrip) {
            bar.ModifyStyle(SBARS_SIZEGRIP, 0);
        }
        ASSERT_TRUE(bar.SetIndicators(ids.data(), (int)ids.size()));
        // Sizing the bar triggers its layout. Pump then lets the resulting paints run before
        // Forget clears what they recorded.
        bar.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
        Pump();
        bar.Forget();
    }

    ProbeStatusBar bar;
    TestIcon icon;
};

// --- layout --------------------------------------------------------------------------------------

TEST_F(StatusBarTest, MainIndicatorsGiveTheMessagePaneAQuarterScreenAndTheOthersTheirStrings)
{
    ASSERT_TRUE(bar.Create(&host));
    ASSERT_TRUE(bar.SetIndicators(kMainIndicators, 5));

    // The message pane (id 0) has no borders and takes the spare width.
    EXPECT_EQ(bar.GetPaneStyle(0), (UINT)(SBPS_NOBORDERS | SBPS_STRETCH));
    // Before any layout, the message pane's text width is a quarter of the primary screen's width,
    // not a measure of any string.
    EXPECT_EQ(bar.TextWidth(0), ::GetSystemMetrics(SM_CXSCREEN) / 4);
    const HFONT hFont = bar.GetBarFont();
    const char* texts[] = {"Total # of connections: 000", "CAP", "NUM", "SCRL"};
    for (int i = 1; i < 5; i++) {
        EXPECT_EQ(bar.GetPaneStyle(i), 0u) << i;
        // Each other pane is as wide as its resource string measured in the bar's font, so this
        // matches TextExtent on the same text.
        EXPECT_EQ(bar.TextWidth(i), TextExtent(hFont, texts[i - 1])) << texts[i - 1];
        EXPECT_STREQ(bar.GetPaneByIndex(i)->lpszText, texts[i - 1]);
    }
    EXPECT_EQ(bar.CommandToIndex(ID_INDICATOR_NUM), 3);
    // An id that no pane carries gives -1 rather than a valid index.
    EXPECT_EQ(bar.CommandToIndex(4242), -1);
}

// Panes of fixed widths: 0 is the message pane (256, stretching), the
// others are set to 100, 30 and 60.
struct LayoutCase {
    const char* name;
    int cx, cy;
    BOOL bGrip;
    int nPanes;
    // Each pane's rect is its text width plus 4, and panes are separated by 2 pixels. The first
    // pane starts at x 4, and panes start at y 2.
    std::vector<CRect> expected;  // pane rectangles; the grip's last when there is one
};

class StatusBarLayoutTest : public StatusBarTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(StatusBarLayoutTest, PanesFollowTheirWidths)
{
    const LayoutCase& c = GetParam();
    const std::vector<UINT> ids = {0, IDS_INDICATOR_EXEC_TIME, IDS_INDICATOR_RESULT_INFO, IDS_INDICATOR_POSITION};
    // Only the first nPanes ids are used, so a case can test a short bar with the same width
    // table.
    MakeBar(std::vector<UINT>(ids.begin(), ids.begin() + c.nPanes), c.cx, c.cy, c.bGrip);
    const int widths[] = {256, 100, 30, 60};
    // The message pane is given width 256 explicitly, so it no longer uses its quarter-screen
    // default.
    bar.SetPaneInfo(0, 0, SBPS_NOBORDERS | SBPS_STRETCH, widths[0]);
    for (int i = 1; i < c.nPanes; i++) {
        bar.SetPaneInfo(i, ids[i], 0, widths[i]);
    }

    for (int i = 0; i < c.nPanes; i++) {
        EXPECT_EQ(Text(bar.PaneRect(i)), Text(c.expected[i])) << "pane " << i;
    }
    // When a case has no grip, the expected box is the empty rectangle (0,0,0,0). A case with a
    // grip stores the grip's box as the last entry in expected.
    const CRect grip = c.bGrip ? c.expected.back() : CRect(0, 0, 0, 0);
    EXPECT_EQ(Text(bar.m_rectSizeBox), Text(grip));
}

// The grip occupies this many pixels at the right. In the cases below, every pane's x coordinate
// moves left by this amount.
const int kGrip = 17;  // the scroll bar's width and one

INSTANTIATE_TEST_SUITE_P(
    Widths, StatusBarLayoutTest,
    ::testing::Values(
        // The spare 94 pixels go to the message pane; the last pane ends at the inside's right.
        LayoutCase{"StretchTakesTheSpare", 500, 20, FALSE, 3,
                   {CRect(4, 2, 358, 20), CRect(360, 2, 464, 20), CRect(466, 2, 500, 20)}},
        // Without a grip the limit is one pixel past the inside; what does not fit is cut,
        // and a pane that starts beyond it is empty.
        LayoutCase{"CutAtTheLimit", 400, 20, FALSE, 4,
                   {CRect(4, 2, 264, 20), CRect(266, 2, 370, 20), CRect(372, 2, 401, 20), CRect(0, 0, 0, 0)}},
        LayoutCase{"GripTakesTheCorner", 500, 20, TRUE, 3,
                   {CRect(4, 2, 358 - kGrip, 20), CRect(360 - kGrip, 2, 464 - kGrip, 20),
                    CRect(466 - kGrip, 2, 500 - kGrip, 20), CRect(500 - kGrip, 2, 500, 20)}},
        LayoutCase{"GripOnALowBarIsAsWideAsTheBarIsHigh", 500, 12, TRUE, 1,
                   {CRect(4, 2, 490, 12), CRect(490, 2, 500, 12)}},
        LayoutCase{"NothingOnAnEmptyBar", 0, 0, TRUE, 4,
                   {CRect(0, 0, 0, 0), CRect(0, 0, 0, 0), CRect(0, 0, 0, 0), CRect(0, 0, 0, 0)}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// GetPaneInfo and SetPaneInfo must round-trip the same width both before and after layout. An
// icon's share of the width is reported by the getter and removed again by the setter.
TEST_F(StatusBarTest, PaneInfoGoesBackUnchangedAlsoBeforeLayout)
{
    // A query window's panes, read and written back while the bar is still 0 x 0.
    ASSERT_TRUE(bar.Create(&host));
    ASSERT_TRUE(bar.SetIndicators(kQueryIndicators, 4));
    UINT nID = 0, nStyle = 0;
    int cx = -1;
    bar.GetPaneInfo(0, nID, nStyle, cx);
    EXPECT_EQ(nID, (UINT)IDS_INDICATOR_STATUS);
    // Before layout, the reported width is the pane's text extent, which for the status pane is
    // that of its string "Ready".
    EXPECT_EQ(cx, TextExtent(bar.GetBarFont(), "Ready"));
    bar.SetPaneInfo(0, nID, SBPS_STRETCH, cx);
    bar.SetPaneInfo(1, IDS_INDICATOR_EXEC_TIME, 0, 100);
    bar.SetPaneInfo(2, IDS_INDICATOR_RESULT_INFO, 0, 30);
    bar.SetPaneInfo(3, IDS_INDICATOR_POSITION, 0, 60);
    // The width written back is stored as the text width itself, with nothing added.
    EXPECT_EQ(bar.TextWidth(0), cx);

    // Laid out, the round trip still changes nothing, with or without an image.
    bar.SetWindowPos(nullptr, 0, 0, 600, 20, SWP_NOZORDER | SWP_NOACTIVATE);
    // Reading a pane's width and writing it back must change nothing. If it did, repeated round
    // trips would grow or shrink the panes.
    for (int i = 0; i < 4; i++) {
        int before = 0;
        bar.GetPaneInfo(i, nID, nStyle, before);
        bar.SetPaneInfo(i, nID, nStyle, before);
        int after = 0;
        bar.GetPaneInfo(i, nID, nStyle, after);
        EXPECT_EQ(after, before) << i;
    }
    // The rect is 60 + 4: the text width plus the same 4 that every pane in the layout cases gets.
    EXPECT_EQ(bar.PaneRect(3).Width(), 64);

    HICON hIcon = icon.get();
    bar.SetPaneIcon(3, hIcon, FALSE);
    bar.GetPaneInfo(3, nID, nStyle, cx);
    // With an icon, GetPaneInfo adds the icon's 16 pixels plus 4 pixels of spacing, so it reports
    // 80.
    EXPECT_EQ(cx, 60 + 16 + 4);
    bar.SetPaneInfo(3, nID, nStyle, cx);
    // SetPaneInfo takes the icon's 20 pixels off again, so the stored text width stays 60.
    EXPECT_EQ(bar.TextWidth(3), 60);
}

// On a bar with no more than 255 panes, index 255 means the first pane with SBPS_STRETCH. With no
// stretching pane it resolves to nothing, so SetPaneText fails.
TEST_F(StatusBarTest, Index255NamesTheFirstStretchingPane)
{
    const std::vector<UINT> ids = {IDS_INDICATOR_STATUS, IDS_INDICATOR_EXEC_TIME, IDS_INDICATOR_RESULT_INFO};
    MakeBar(ids, 400, 20);
    EXPECT_EQ(bar.GetPaneByIndex(255), nullptr) << "no pane stretches yet";
    EXPECT_FALSE(bar.SetPaneText(255, "x"));

    bar.SetPaneStyle(1, SBPS_STRETCH);
    bar.SetPaneStyle(2, SBPS_STRETCH);
    // Both panes 1 and 2 stretch, and 255 resolves to the earlier one.
    EXPECT_EQ(bar.GetPaneByIndex(255), bar.GetPaneByIndex(1));
    EXPECT_TRUE(bar.SetPaneText(255, "busy"));
    EXPECT_STREQ(bar.GetPaneByIndex(1)->lpszText, "busy");
    // Pane 2 keeps its natural width: its text plus 4.
    EXPECT_EQ(bar.PaneRect(2).Width(), bar.TextWidth(2) + 4) << "only the first stretches";

    // An index that is negative or at or past the pane count gives null, false and style 0 instead
    // of touching memory.
    for (int index : {-1, 3, 1000}) {
        EXPECT_EQ(bar.GetPaneByIndex(index), nullptr) << index;
        EXPECT_FALSE(bar.SetPaneText(index, "x")) << index;
        EXPECT_EQ(bar.GetPaneStyle(index), 0u) << index;
    }
}

// When a bar has more than 255 panes, 255 is an ordinary position and no longer means the
// stretching pane.
TEST_F(StatusBarTest, ThePaneArrayHoldsMoreThan255Panes)
{
    std::vector<UINT> ids(300, IDS_INDICATOR_EXEC_TIME);
    ids[0] = 0;  // stretching
    MakeBar(ids, 400, 20);
    // The panes sit in one contiguous array, so pane 255 is 255 elements after pane 0.
    EXPECT_EQ(bar.GetPaneByIndex(255), bar.GetPaneByIndex(0) + 255) << "a position on a bar this long";
    EXPECT_EQ(bar.GetPaneByIndex(300), nullptr);
}

// SetIndicators stops at the first id with no string and returns FALSE. Panes before that id keep
// their texts, and panes after it are left without one.
TEST_F(StatusBarTest, AMissingIndicatorStringFailsAndKeepsThePanesBuilt)
{
    ASSERT_TRUE(bar.Create(&host));
    // 4711 is an id with no string in the resources, so loading it fails.
    const UINT ids[] = {IDS_INDICATOR_STATUS, 4711, IDS_INDICATOR_POSITION};
    EXPECT_FALSE(bar.SetIndicators(ids, 3));
    EXPECT_STREQ(bar.GetPaneByIndex(0)->lpszText, "Ready");
    EXPECT_EQ(bar.GetPaneByIndex(2)->lpszText, nullptr);
}

// --- the size grip -------------------------------------------------------------------------------

class StatusBarFrameTest : public HeadlessWindowTest {
protected:
    // KtvPrepareUiTest must run before the base SetUp. The bar is then created as the frame's
    // child, and RecalcLayout docks it before any test looks.
    void SetUp() override
    {
        KtvPrepareUiTest();
        HeadlessWindowTest::SetUp();
        frame = new CKtvPFrameWnd;
        // The frame is 600 by 400 and visible, so that the sizing drag and the maximise below act
        // on a real window.
        ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 620, 420)));
        ASSERT_TRUE(bar.Create(frame));
        ASSERT_TRUE(bar.SetIndicators(kMainIndicators, 5));
        frame->RecalcLayout();
        Pump();
    }
    void TearDown() override
    {
        if (::IsWindow(frame->GetSafeHwnd())) {
            frame->DestroyWindow();
        }
        HeadlessWindowTest::TearDown();
    }
    // Hit-tests the point (x, y) of the bar's client area. WM_NCHITTEST takes screen coordinates,
    // so the point is converted first.
    LRESULT HitAt(int x, int y)
    {
        CPoint pt(x, y);
        bar.ClientToScreen(&pt);
        return bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    }

    CKtvPFrameWnd* frame = nullptr;
    ProbeStatusBar bar;
};

TEST_F(StatusBarFrameTest, SitsAtTheFrameBottomWithAGrip)
{
    CRect client, rect;
    frame->GetClientRect(client);
    bar.GetWindowRect(rect);
    frame->ScreenToClient(rect);
    EXPECT_EQ(rect.bottom, client.bottom);
    EXPECT_EQ(rect.Width(), client.Width());
    // The docked height is exactly what the bar's horizontal fixed layout asks for.
    EXPECT_EQ(rect.Height(), bar.CalcFixedLayout(FALSE, TRUE).cy);
    EXPECT_TRUE(bar.GetStyle() & SBARS_SIZEGRIP);

    CRect barClient;
    bar.GetClientRect(barClient);
    // The bottom-right pixel of the bar lies on the grip, so the bar reports a frame-sizing hit
    // there.
    EXPECT_EQ(HitAt(barClient.right - 1, barClient.bottom - 1), HTBOTTOMRIGHT);
    // The grip answers over its width less one pixel.
    EXPECT_EQ(HitAt(barClient.right - (kGrip - 1), barClient.bottom - 1), HTBOTTOMRIGHT);
    // Exactly kGrip pixels in from the right, the point is just left of the grip's hit area.
    EXPECT_NE(HitAt(barClient.right - kGrip, barClient.bottom - 1), HTBOTTOMRIGHT);
    EXPECT_NE(HitAt(10, 5), HTBOTTOMRIGHT);
}

// The grip appears only while the frame is restored and the bar has SBARS_SIZEGRIP. When the grip
// is absent, its corner goes to the panes.
TEST_F(StatusBarFrameTest, NoGripWhileTheFrameIsMaximisedOrWithoutTheStyle)
{
    frame->ShowWindow(SW_MAXIMIZE);
    Pump();
    CRect barClient;
    bar.GetClientRect(barClient);
    EXPECT_TRUE(bar.m_rectSizeBox.IsRectEmpty());
    EXPECT_NE(HitAt(barClient.right - 1, barClient.bottom - 1), HTBOTTOMRIGHT);
    // Pane 4 is the last of the five main indicators. It now reaches the client's right edge.
    EXPECT_EQ(bar.PaneRect(4).right, barClient.right) << "the panes take the grip's place";

    frame->ShowWindow(SW_RESTORE);
    Pump();
    bar.GetClientRect(barClient);
    EXPECT_FALSE(bar.m_rectSizeBox.IsRectEmpty());

    bar.ModifyStyle(SBARS_SIZEGRIP, 0);
    // A width one pixel smaller forces a new layout, which must now leave the grip out.
    bar.SetWindowPos(nullptr, 0, 0, barClient.Width() - 1, barClient.Height(), SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(bar.m_rectSizeBox.IsRectEmpty());
    EXPECT_NE(HitAt(barClient.Width() - 2, barClient.bottom - 1), HTBOTTOMRIGHT);

    // Given back, the style brings the grip back at once.
    bar.ModifyStyle(0, SBARS_SIZEGRIP);
    // No resize happens here. Setting the style alone relays the bar.
    EXPECT_FALSE(bar.m_rectSizeBox.IsRectEmpty());
}

TEST_F(StatusBarFrameTest, DraggingTheGripSizesTheFrame)
{
    CRect before;
    frame->GetWindowRect(before);
    CRect barClient;
    bar.GetClientRect(barClient);
    // A point 3 pixels inside the bottom-right corner, well within the grip.
    const POINT start = ScreenPointOf(bar.m_hWnd, barClient.right - 3, barClient.bottom - 3);
    // Queued whole: the frame's sizing loop reads the rest of the drag itself.
    input.MouseMove(start.x, start.y);
    input.ButtonDown(tw::display::MouseButton::Left, start.x, start.y);
    input.MouseMove(start.x + 40, start.y + 30);
    input.ButtonUp(tw::display::MouseButton::Left, start.x + 40, start.y + 30);
    Pump();

    CRect after;
    frame->GetWindowRect(after);
    // A bottom-right drag resizes the frame without moving it. The frame grows by exactly the
    // drag's 40 by 30.
    EXPECT_EQ(after.TopLeft(), before.TopLeft());
    EXPECT_EQ(after.Width(), before.Width() + 40);
    EXPECT_EQ(after.Height(), before.Height() + 30);
}

// --- texts ---------------------------------------------------------------------------------------

TEST_F(StatusBarTest, TheSameTextRepaintsOnceAndNullOnAnEmptyPaneNothing)
{
    // A changed text invalidates only its pane's content: the pane rect less one pixel on each
    // side.
    MakeBar({0, IDS_INDICATOR_EXEC_TIME}, 400, 20);
    EXPECT_TRUE(bar.SetPaneText(1, "Exec time: 00:00:01"));
    ASSERT_EQ(bar.paints.size(), 1u);
    CRect content = bar.PaneRect(1);
    content.DeflateRect(1, 1);
    EXPECT_EQ(bar.paints[0], content) << "only the pane's content";
    // Setting the same text again leaves nothing to paint, so the count stays at one.
    EXPECT_TRUE(bar.SetPaneText(1, "Exec time: 00:00:01"));
    EXPECT_EQ(bar.paints.size(), 1u) << "an equal text repaints nothing";

    bar.Forget();
    // The message pane starts empty, and neither null nor "" counts as a change.
    EXPECT_TRUE(bar.SetPaneText(0, nullptr));
    EXPECT_TRUE(bar.SetPaneText(0, ""));
    EXPECT_TRUE(bar.paints.empty());

    // Clearing a pane that has text does repaint, and stores null rather than an empty string.
    EXPECT_TRUE(bar.SetPaneText(1, nullptr));
    EXPECT_EQ(bar.GetPaneByIndex(1)->lpszText, nullptr);
    EXPECT_EQ(bar.paints.size(), 1u);
}

// Without a stretching pane the panes leave room at the right: the grip
// follows the last pane.
TEST_F(StatusBarTest, TheGripFollowsTheLastPane)
{
    // Pane 0 loses SBPS_STRETCH here. The two panes then end well short of 500, and the grip is
    // placed straight after the last one instead of in the corner.
    MakeBar({0, IDS_INDICATOR_EXEC_TIME}, 500, 20, TRUE);
    bar.SetPaneInfo(0, 0, SBPS_NOBORDERS, 100);
    bar.SetPaneInfo(1, IDS_INDICATOR_EXEC_TIME, 0, 50);
    const CRect last = bar.PaneRect(1);
    ASSERT_LT(last.right, 400) << "room is left at the right";
    EXPECT_EQ(Text(bar.m_rectSizeBox), Text(CRect(last.right, last.top, last.right + kGrip, last.bottom)));
}

// WM_SETTEXT and WM_GETTEXT act on the message pane's text. Copying is bounded by the buffer size
// passed in wParam, which counts the terminating zero.
TEST_F(StatusBarTest, WindowTextIsTheMessagePane)
{
    MakeBar({0, IDS_INDICATOR_EXEC_TIME}, 400, 20);
    EXPECT_EQ(bar.SendMessage(WM_SETTEXT, 0, (LPARAM) "Ready"), TRUE);
    EXPECT_STREQ(bar.GetPaneByIndex(0)->lpszText, "Ready");
    CString text;
    bar.GetWindowText(text);
    EXPECT_EQ(text, "Ready");
    EXPECT_EQ(bar.GetWindowTextLength(), 5);

    struct Case {
        const char* paneText;
        int buffer;
        const char* copied;
    };
    const Case cases[] = {
        {"Ready", 6, "Ready"},
        {"Ready", 5, "Read"},         // as long as the text: all but the last character
        {"Ready", 1, ""},
        {"Caf\xC3\xA9", 5, "Caf"},    // never half a character
        {"Caf\xC3\xA9", 6, "Caf\xC3\xA9"},
    };
    for (const Case& c : cases) {
        bar.SetWindowText(c.paneText);
        char buffer[16];
        // Filling the buffer with 'x' makes any write past the given size show up in the check on
        // buffer[c.buffer].
        memset(buffer, 'x', sizeof buffer);
        const LRESULT n = bar.SendMessage(WM_GETTEXT, c.buffer, (LPARAM)buffer);
        EXPECT_STREQ(buffer, c.copied) << c.paneText << " in " << c.buffer;
        EXPECT_EQ(n, (LRESULT)strlen(c.copied));
        EXPECT_EQ(buffer[c.buffer], 'x') << "nothing past the buffer";
    }
    char untouched = 'x';
    // A size of 0 copies nothing, not even a terminator.
    EXPECT_EQ(bar.SendMessage(WM_GETTEXT, 0, (LPARAM)&untouched), 0);
    EXPECT_EQ(untouched, 'x');
}

TEST_F(StatusBarTest, WithoutAMessagePaneTheWindowTextIsEmpty)
{
    // The only pane has a nonzero id, so there is no message pane. WM_SETTEXT fails and WM_GETTEXT
    // yields an empty string of length 0.
    MakeBar({IDS_INDICATOR_EXEC_TIME}, 400, 20);
    EXPECT_EQ(bar.SendMessage(WM_SETTEXT, 0, (LPARAM) "Ready"), FALSE);
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(bar.SendMessage(WM_GETTEXT, sizeof buffer, (LPARAM)buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(bar.GetWindowTextLength(), 0);
}

// --- icons and animation -------------------------------------------------------------------------

// A list of `count` 16 x 16 frames, each filled with its own colour.
HIMAGELIST MakeFrames(int count)
{
    // ImageList_Add copies each bitmap into the list, so the bitmap and its DC can be freed on
    // every pass.
    HIMAGELIST hList = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, count, 0);
    HDC hdcScreen = ::GetDC(nullptr);
    for (int i = 0; i < count; i++) {
        HBITMAP hbm = ::CreateCompatibleBitmap(hdcScreen, 16, 16);
        HDC hdc = ::CreateCompatibleDC(hdcScreen);
        HGDIOBJ old = ::SelectObject(hdc, hbm);
        // Frames differ in their red channel (0, 40, 80, ...), so each frame's pixels differ from
        // the others.
        HBRUSH brush = ::CreateSolidBrush(RGB(40 * i, 200, 0));
        RECT rect{0, 0, 16, 16};
        ::FillRect(hdc, &rect, brush);
        ::DeleteObject(brush);
        ::SelectObject(hdc, old);
        ::DeleteDC(hdc);
        ImageList_Add(hList, hbm, nullptr);
        ::DeleteObject(hbm);
    }
    ::ReleaseDC(nullptr, hdcScreen);
    return hList;
}

// An icon widens its pane by 16 plus 4 of spacing. Removing the image keeps cxIcon, so the pane
// does not shrink back.
TEST_F(StatusBarTest, AnIconShiftsTheTextAndKeepsItsPlaceWhenRemoved)
{
    MakeBar({0, IDS_INDICATOR_EXEC_TIME}, 500, 24);
    const int cxBefore = bar.PaneRect(1).Width();
    bar.SetPaneIcon(1, icon.get(), TRUE);
    const CKtvPStatusBarPaneInfo* pPane = bar.GetPaneByIndex(1);
    EXPECT_EQ(pPane->cxIcon, 16);
    EXPECT_EQ(pPane->cyIcon, 16);
    EXPECT_NE(pPane->hImage, nullptr);
    EXPECT_EQ(bar.PaneRect(1).Width(), cxBefore + 16 + 4);

    bar.SetPaneIcon(1, nullptr, TRUE);
    EXPECT_EQ(pPane->hImage, nullptr);
    EXPECT_EQ(pPane->cxIcon, 16) << "the place stays reserved";
    EXPECT_EQ(bar.PaneRect(1).Width(), cxBefore + 16 + 4);
}

// For both a pane with id 0 and one with a nonzero id, the test checks three things. Each clock
// step advances one frame. Every repaint covers only the 16-pixel image. An icon stops the
// animation.
TEST_F(StatusBarTest, AnimationStepsOnTheClockAndRepaintsOnlyTheImage)
{
    // The message pane's id 0 serves as the timer id as well as any other.
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        // Each index gets a new bar, so the second pass does not see the first pass's animation.
        bar.DestroyWindow();
        MakeBar({0, IDS_INDICATOR_EXEC_TIME}, 500, 24);
        HIMAGELIST hFrames = MakeFrames(3);
        bar.SetPaneAnimation(index, hFrames, 200, FALSE);
        // The list is destroyed straight away. The frame count still reads 3 and the frames keep
        // cycling, which the test takes as proof that the bar holds its own copies.
        ImageList_Destroy(hFrames);  // the bar keeps copies
        const CKtvPStatusBarPaneInfo* pPane = bar.GetPaneByIndex(index);
        ASSERT_EQ(pPane->nFrameCount, 3);
        Pump();
        bar.Forget();

        std::vector<int> frames;
        for (int step = 0; step < 4; step++) {
            tw::ProcessClock::Advance(200);
            Pump();
            frames.push_back(pPane->nCurrFrame);
        }
        // Three frames at 200 ms: each advance moves one frame, and after frame 2 the animation
        // wraps to 0.
        EXPECT_EQ(frames, (std::vector<int>{1, 2, 0, 1}));
        ASSERT_FALSE(bar.paints.empty());
        // The expected paint: on a borderless pane, the pane rect raised by one pixel; otherwise
        // the rect less its 1-pixel border. In both cases it is cut to the first 16 pixels and
        // clipped to the 500 by 24 client, as a clip box is.
        CRect image(pPane->rect);
        if (pPane->nStyle & SBPS_NOBORDERS) {
            image.top -= 1;
        } else {
            image.DeflateRect(1, 1);
        }
        image.right = image.left + 16;
        image.IntersectRect(image, CRect(0, 0, 500, 24));
        for (const CRect& paint : bar.paints) {
            EXPECT_EQ(paint, image);
        }

        // An icon ends the animation and its timer.
        bar.SetPaneIcon(index, icon.get(), FALSE);
        // The frame count drops to 0. A second later nothing has painted, so the timer has stopped
        // too.
        EXPECT_EQ(pPane->nFrameCount, 0);
        bar.Forget();
        tw::ProcessClock::Advance(1000);
        Pump();
        EXPECT_TRUE(bar.paints.empty());
    }
}

// --- tooltips, double-clicks and the command update -----------------------------------------------

TEST_F(StatusBarTest, RestingOnAPaneShowsItsTip)
{
    MakeBar({0, IDS_INDICATOR_EXEC_TIME, IDS_INDICATOR_RESULT_INFO}, 500, 24);
    bar.SetPaneTipText(1, "Time the batch has run");
    // Setting a tip turns on CBRS_TOOLTIPS for the whole bar.
    EXPECT_TRUE(bar.GetBarStyle() & CBRS_TOOLTIPS);

    const CRect pane = bar.PaneRect(1);
    const POINT over = ScreenPointOf(bar.m_hWnd, pane.left + 5, pane.top + 5);
    input.MouseMove(over.x, over.y);
    PumpFiltered();
    // After the mouse rests on the pane, the clock is advanced by the double-click time. The test
    // expects the tip to be showing after this.
    tw::ProcessClock::Advance(::GetDoubleClickTime());
    PumpFiltered();

    HWND hTip = tw::mfc::CurrentThreadState().hToolTip;
    ASSERT_TRUE(hTip != nullptr && ::IsWindowVisible(hTip));
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    ASSERT_TRUE(::SendMessage(hTip, TTM_GETCURRENTTOOL, 0, (LPARAM)&ti));
    char text[64] = {};
    ti.lpszText = text;
    ::SendMessage(hTip, TTM_GETTEXT, sizeof text, (LPARAM)&ti);
    EXPECT_STREQ(text, "Time the batch has run");
    EXPECT_EQ(ti.hwnd, bar.m_hWnd);
    // The tool is registered on the bar's window, and its rect is exactly the pane's rect.
    EXPECT_EQ(CRect(ti.rect), pane);

    // A pane without a tip has nothing to show.
    TOOLINFO none{};
    const CRect other = bar.PaneRect(2);
    // Pane 2 has no tip text, so hit-testing it finds no tool.
    EXPECT_EQ(bar.OnToolHitTest(CPoint(other.left + 2, other.top + 2), &none), -1);
    ::DestroyWindow(hTip);
}

// A double-click on a pane posts a command only while m_bPaneDoubleClick is set. The command's
// wParam is the pane id and its lParam is 0.
TEST_F(StatusBarTest, ADoubleClickPostsThePaneCommandOnlyWhenAskedTo)
{
    MakeBar({0, IDS_INDICATOR_EXEC_TIME}, 500, 24);
    const CRect pane = bar.PaneRect(1);
    DoubleClick(bar.m_hWnd, pane.left + 4, pane.top + 4);
    PumpFiltered();
    EXPECT_TRUE(Received(WM_COMMAND).empty());

    bar.m_bPaneDoubleClick = TRUE;
    DoubleClick(bar.m_hWnd, pane.left + 4, pane.top + 4);
    PumpFiltered();
    const auto commands = Received(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, (WPARAM)IDS_INDICATOR_EXEC_TIME);
    EXPECT_EQ(commands[0].lParam, 0);
}

// A frame whose handlers drive three panes.
class UpdatingFrame : public CFrameWnd {
public:
    void OnUpdateStatus(CCmdUI* pCmdUI) { pCmdUI->SetText("Executing query batch..."); }
    void OnUpdateTime(CCmdUI* pCmdUI) { pCmdUI->Enable(bTimeOn); }
    void OnUpdateResult(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable();
        // A check of 1 shows the pane raised (SBPS_POPOUT), and 0 shows it flat. Enable(FALSE)
        // sets SBPS_DISABLED.
        pCmdUI->SetCheck(nResultCheck);
    }
    BOOL bTimeOn = FALSE;
    int nResultCheck = 1;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(UpdatingFrame, CFrameWnd)
    ON_UPDATE_COMMAND_UI(IDS_INDICATOR_STATUS, OnUpdateStatus)
    ON_UPDATE_COMMAND_UI(IDS_INDICATOR_EXEC_TIME, OnUpdateTime)
    ON_UPDATE_COMMAND_UI(IDS_INDICATOR_RESULT_INFO, OnUpdateResult)
END_MESSAGE_MAP()

TEST_F(StatusBarTest, TheCommandUpdateSetsTextsEnablingAndChecks)
{
    // The bar is 600 wide, so all four query panes are laid out.
    MakeBar({IDS_INDICATOR_STATUS, IDS_INDICATOR_EXEC_TIME, IDS_INDICATOR_RESULT_INFO, IDS_INDICATOR_POSITION},
            600, 24);
    UpdatingFrame target;
    // TRUE asks for panes with no handler to be disabled, which is why pane 3 ends up disabled.
    bar.OnUpdateCmdUI(&target, TRUE);
    EXPECT_STREQ(bar.GetPaneByIndex(0)->lpszText, "Executing query batch...");
    EXPECT_EQ(bar.GetPaneStyle(1), (UINT)SBPS_DISABLED);
    EXPECT_EQ(bar.GetPaneStyle(2), (UINT)SBPS_POPOUT);
    EXPECT_EQ(bar.GetPaneStyle(3), (UINT)SBPS_DISABLED) << "no handler, and the frame asks to disable";

    target.bTimeOn = TRUE;
    target.nResultCheck = 0;
    // With FALSE the handled panes still update, and both lose the styles they were given before.
    bar.OnUpdateCmdUI(&target, FALSE);
    EXPECT_EQ(bar.GetPaneStyle(1), 0u);
    EXPECT_EQ(bar.GetPaneStyle(2), 0u);
}

}  // namespace

// --- painting ------------------------------------------------------------------------------------

namespace {

// Whether any screen pixel of the window's client rectangle is within
// `tolerance` of the colour on every channel; text is smoothed, so its ink
// comes near its colour rather than always on it.
bool HasColour(HWND hwnd, const CRect& rect, COLORREF clr, int tolerance = 0)
{
    HDC hdc = ::GetDC(nullptr);
    bool found = false;
    for (int y = rect.top; y < rect.bottom && !found; y++) {
        for (int x = rect.left; x < rect.right && !found; x++) {
            POINT pt{x, y};
            ::ClientToScreen(hwnd, &pt);
            const COLORREF at = ::GetPixel(hdc, pt.x, pt.y);
            // The colour is compared channel by channel, and every channel must lie within the
            // tolerance.
            found = std::abs(GetRValue(at) - GetRValue(clr)) <= tolerance &&
                    std::abs(GetGValue(at) - GetGValue(clr)) <= tolerance &&
                    std::abs(GetBValue(at) - GetBValue(clr)) <= tolerance;
        }
    }
    ::ReleaseDC(nullptr, hdc);
    return found;
}

// The per-channel tolerance used where text ink is looked for.
constexpr int kInk = 60;

class StatusBarPaintTest : public StatusBarTest {
protected:
    // The fixture gives pane 1 a 100-pixel text width and the message pane the text "Ready". It
    // then forces an erase and a synchronous paint, so the screen holds finished pixels before a
    // test reads them.
    void SetUp() override
    {
        StatusBarTest::SetUp();
        MakeBar({0, IDS_INDICATOR_EXEC_TIME, IDS_INDICATOR_RESULT_INFO}, 500, 22);
        bar.SetPaneInfo(1, IDS_INDICATOR_EXEC_TIME, 0, 100);
        bar.SetPaneText(0, "Ready");
        bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        Pump();
    }
    COLORREF At(int x, int y) { return ScreenPixel(bar.m_hWnd, x, y); }
    // The pane rect less 2 pixels at each side and 1 at top and bottom, where the tests expect the
    // text to lie.
    CRect TextArea(int i)
    {
        CRect rect = bar.PaneRect(i);
        rect.DeflateRect(2, 1);
        return rect;
    }
};

TEST_F(StatusBarPaintTest, PaneBordersAreSunkenAndTheMessagePaneHasNone)
{
    const CRect pane = bar.PaneRect(1);
    // A sunken pane is drawn with shadow on the left and top, and highlight on the right and
    // bottom.
    EXPECT_EQ(At(pane.left, pane.top + 5), globalData.clrBarShadow);
    EXPECT_EQ(At(pane.left + 5, pane.top), globalData.clrBarShadow);
    EXPECT_EQ(At(pane.right - 1, pane.top + 5), globalData.clrBarHilite);
    EXPECT_EQ(At(pane.left + 5, pane.bottom - 1), globalData.clrBarHilite);

    const CRect message = bar.PaneRect(0);
    // The pixel at row 5 of the pane's right column matches the one at row 1. A border line there
    // would give row 5 its own colour.
    EXPECT_EQ(At(message.right - 1, message.top + 5), At(message.right - 1, message.top + 1))
        << "no border line down the message pane's edge";
    EXPECT_TRUE(HasColour(bar.m_hWnd, message, globalData.clrBtnText, kInk)) << "its text shows";

    // A raised pane swaps the edges.
    bar.SetPaneStyle(1, SBPS_POPOUT);
    EXPECT_EQ(At(pane.left, pane.top + 5), globalData.clrBarHilite);
    EXPECT_EQ(At(pane.right - 1, pane.top + 5), globalData.clrBarShadow);
}

TEST_F(StatusBarPaintTest, TextStartsInsideTheBorderAndTakesThePaneColours)
{
    const CRect text = TextArea(1);
    EXPECT_TRUE(HasColour(bar.m_hWnd, text, globalData.clrBtnText, kInk));
    // The text begins at the left of the text area, inside the border.
    int firstInk = -1;
    // Columns are scanned from the pane's left edge, so ink drawn over the border would be found
    // before the text area.
    for (int x = bar.PaneRect(1).left; x < text.right && firstInk < 0; x++) {
        // Each column is scanned with double the tolerance, so faint smoothed pixels at the glyph
        // edge also count as ink.
        if (HasColour(bar.m_hWnd, CRect(x, text.top, x + 1, text.bottom), globalData.clrBtnText, 2 * kInk)) {
            firstInk = x;
        }
    }
    EXPECT_GE(firstInk, text.left);
    EXPECT_LE(firstInk, text.left + 3);

    bar.SetPaneStyle(1, SBPS_DISABLED);
    // Grey text is looked for within 20 per channel, a tighter tolerance than kInk.
    EXPECT_TRUE(HasColour(bar.m_hWnd, text, globalData.clrGrayedText, 20));
    EXPECT_FALSE(HasColour(bar.m_hWnd, text, globalData.clrBtnText, kInk)) << "a disabled pane is all grey";

    bar.SetPaneStyle(1, 0);
    CKtvPStatusBarPaneInfo* pPane = bar.GetPaneByIndex(1);
    // The test writes the pane's colours directly, which triggers no repaint. RedrawWindow below
    // draws with them.
    pPane->clrText = RGB(0, 0, 255);
    pPane->clrBackground = RGB(255, 255, 0);
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(HasColour(bar.m_hWnd, text, RGB(0, 0, 255), kInk));
    // The pixel at the far right of the text area shows only the fill, with no ink.
    EXPECT_EQ(At(text.right - 1, text.top + 1), RGB(255, 255, 0));
    EXPECT_EQ(At(bar.PaneRect(1).left, bar.PaneRect(1).top + 5), globalData.clrBarShadow)
        << "the border is drawn over the fill";
}

TEST_F(StatusBarPaintTest, AProgressBarTakesThePlaceOfTheText)
{
    CKtvPStatusBarPaneInfo* pPane = bar.GetPaneByIndex(1);
    // A progress total makes the pane draw a bar instead of its text. Here the bar is half full.
    pPane->nProgressTotal = 100;
    pPane->nProgressCurr = 50;
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);

    CRect progress = TextArea(1);
    progress.DeflateRect(1, 1);
    // A 2-pixel margin each side of the midpoint keeps the checks off the edge where the fill
    // ends.
    const CRect filled(progress.left, progress.top, progress.left + progress.Width() / 2 - 2, progress.bottom);
    const CRect empty(progress.left + progress.Width() / 2 + 2, progress.top, progress.right, progress.bottom);
    EXPECT_TRUE(HasColour(bar.m_hWnd, filled, globalData.clrHilite));
    EXPECT_FALSE(HasColour(bar.m_hWnd, empty, globalData.clrHilite));
    EXPECT_FALSE(HasColour(bar.m_hWnd, empty, globalData.clrBtnText, kInk)) << "no text over the bar";
}

TEST_F(StatusBarTest, AStretchingPaneShowsItsTextWhateverWidthItWasGiven)
{
    MakeBar({IDS_INDICATOR_STATUS, IDS_INDICATOR_EXEC_TIME}, 400, 22);
    // A stretching pane given width 0 still gets the spare width, and its text is drawn across it.
    bar.SetPaneInfo(0, IDS_INDICATOR_STATUS, SBPS_STRETCH, 0);
    bar.SetPaneText(0, "Query batch completed");
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CRect text = bar.PaneRect(0);
    text.DeflateRect(2, 1);
    ASSERT_GT(text.Width(), 100) << "the stretch gives it the room";
    EXPECT_TRUE(HasColour(bar.m_hWnd, text, globalData.clrBtnText, kInk));
}

}  // namespace
