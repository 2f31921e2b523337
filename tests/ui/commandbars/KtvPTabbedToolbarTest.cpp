// The base toolbar's limits, the tabbed toolbar that holds bars as tabs, and
// the drop source's cursors.
#include <gtest/gtest.h>

#include "tests/ui/commandbars/KtvPToolBarTestSupport.h"
#include "ui/commandbars/KtvPTabbedToolbar.h"
#include "ui/commandbars/KtvPToolbarButton.h"
#include "ui/commandbars/KtvPToolbarDropSource.h"
#include "ui/controls/KtvPTabWnd.h"
#include "ui/docking/KtvPBaseControlBar.h"

namespace ktvtabbedbartest {

using tw::test::ToolBarTest;

class TabbedToolbarTest : public ToolBarTest {};

TEST_F(TabbedToolbarTest, ToolbarKeepsItsMinimumSizeForItsOrientation)
{
    // MakeBar comes from ToolBarTest. A horizontal bar's minimum is 40 by 16; after switching to
    // left alignment the same call swaps the two, to 16 by 40.
    CKtvPToolBar* pBar = MakeBar({100, 101});
    CSize size;
    pBar->GetMinSize(size);
    EXPECT_EQ(size, CSize(40, 16));
    pBar->SetBarAlignment(CBRS_ALIGN_LEFT);
    pBar->GetMinSize(size);
    EXPECT_EQ(size, CSize(16, 40));
}

TEST_F(TabbedToolbarTest, BarsBecomeTabsAndTheBarTakesTheTabWindowsSize)
{
    auto tabbed = std::make_unique<CKtvPTabbedToolbar>();
    // Create is asked for CBRS_ALIGN_LEFT, yet the checks below expect that bit cleared and a
    // gripper added, so the tabbed bar sets its own style rather than keeping the caller's
    // alignment.
    ASSERT_TRUE(tabbed->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_ALIGN_LEFT, 0xE850, TRUE));
    EXPECT_NE(tabbed->GetBarStyle() & CBRS_GRIPPER, 0u);
    EXPECT_EQ(tabbed->GetBarStyle() & CBRS_ALIGN_LEFT, 0u);
    // Creating the tabbed bar also creates its tab window, as a direct child of the bar.
    CKtvPTabWnd* pTabs = tabbed->GetTabWnd();
    ASSERT_NE(pTabs, nullptr);
    EXPECT_EQ(pTabs->GetParent(), tabbed.get());

    // Each bar gets its own control id, and its window text becomes its tab label, as the check on
    // tab 1 shows.
    CKtvPToolBar* pFirst = MakeBar({100, 101}, FALSE, 0xE851);
    pFirst->SetWindowText("First");
    CKtvPToolBar* pSecond = MakeBar({200}, FALSE, 0xE852);
    pSecond->SetWindowText("Second");
    ASSERT_TRUE(tabbed->AddTab(pFirst));
    // The extra arguments add the second bar without activating it, so tab 0 stays active.
    ASSERT_TRUE(tabbed->AddTab(pSecond, TRUE, FALSE));
    Pump();

    EXPECT_EQ(pTabs->GetTabsNum(), 2);
    EXPECT_EQ(pTabs->GetActiveTab(), 0);   // the second came without taking the focus tab
    // Adding a bar moves it into the tab window and takes the gripper off its style.
    EXPECT_EQ(pFirst->GetParent(), pTabs);
    EXPECT_EQ(pFirst->GetBarStyle() & CBRS_GRIPPER, 0u);
    CString strLabel;
    pTabs->GetTabLabel(1, strLabel);
    EXPECT_STREQ(strLabel, "Second");

    CRect rectTabs;
    pTabs->GetWindowRect(rectTabs);
    const CSize sizeLargest = pTabs->GetLargestTabWndSize();
    // The tab window is as wide as the largest tab plus a border on each side; a largest tab of 60
    // with a border of 1 gives 62.
    EXPECT_EQ(rectTabs.Width(), sizeLargest.cx + 2 * pTabs->GetTabBorderSize());
    CRect rectInside;
    tabbed->CalcInsideRect(rectInside, TRUE);
    // rectInside starts empty, and CalcInsideRect shrinks it by the bar's borders, so left minus
    // right is the total horizontal border. With left 2 and right -2, the bar is 4 pixels wider
    // than the tab window.
    EXPECT_EQ(tabbed->CalcFixedLayout(FALSE, TRUE),
              CSize(rectTabs.Width() + rectInside.left - rectInside.right,
                    rectTabs.Height() + rectInside.top - rectInside.bottom));

    // The bars go back to their owners before the tab window goes.
    pFirst->SetParent(frame);
    pSecond->SetParent(frame);
    // Once the window is destroyed, the bar no longer reports a tab window.
    tabbed->DestroyWindow();
    EXPECT_EQ(tabbed->GetTabWnd(), nullptr);
}

TEST_F(TabbedToolbarTest, AddingWithoutATabWindowIsRefused)
{
    // Create is never called, so this bar has no tab window and AddTab must return FALSE.
    CKtvPTabbedToolbar notCreated;
    CKtvPToolBar* pBar = MakeBar({100}, FALSE, 0xE853);
    EXPECT_FALSE(notCreated.AddTab(pBar));
}

TEST_F(TabbedToolbarTest, DragCursorsTellMoveCopyDeleteOrRefusal)
{
    CKtvPToolbarDropSource source;
    source.OnBeginDrag(nullptr);   // no window: the drag does not start, but the cursors load
    // The move, copy and delete cursors each load even though no drag began.
    ASSERT_NE(source.m_hcurMove, nullptr);
    ASSERT_NE(source.m_hcurCopy, nullptr);
    ASSERT_NE(source.m_hcurDelete, nullptr);
    // Each case pairs a drop effect and the delete-on-drop flag with the cursor GiveFeedback must
    // set and its result. With no effect, the delete cursor shows only when dropping deletes;
    // otherwise OLE is told to use its default cursors.
    struct Case {
        DROPEFFECT effect;
        BOOL deleteOnDrop;
        HCURSOR expected;
        SCODE result;
    } const cases[] = {
        {DROPEFFECT_MOVE, FALSE, source.m_hcurMove, S_OK},
        {DROPEFFECT_COPY, TRUE, source.m_hcurCopy, S_OK},
        {DROPEFFECT_NONE, TRUE, source.m_hcurDelete, S_OK},
        {DROPEFFECT_NONE, FALSE, nullptr, DRAGDROP_S_USEDEFAULTCURSORS},
    };
    for (const Case& c : cases) {
        source.m_bDeleteOnDrop = c.deleteOnDrop;
        ::SetCursor(nullptr);
        // The cursor is cleared first, so a match proves that GiveFeedback set it in this pass.
        EXPECT_EQ(source.GiveFeedback(c.effect), c.result) << c.effect;
        if (c.expected != nullptr) {
            // The default-cursor case is not checked here, because GiveFeedback leaves the cursor
            // to OLE.
            EXPECT_EQ(::GetCursor(), c.expected) << c.effect;
        }
    }
}


// A button that hosts a window, as the combo and edit buttons do.
class HostingButton : public CKtvPToolbarButton {
public:
    // The base button's window questions go through GetHwnd, so returning m_hwnd makes IsOwnerOf,
    // HasFocus, EnableWindow and IsWindowVisible act on the hosted window.
    HWND GetHwnd() override { return m_hwnd; }
    HWND m_hwnd = nullptr;
};

TEST_F(TabbedToolbarTest, HostedWindowAnswersForItsButton)
{
    CKtvPToolBar* pBar = MakeBar({100});
    // A host window and a child of it are created so that ownership and focus can be checked
    // through nesting.
    const CString strClass = KtvRegisterBarWndClass(_T("KtvTestHost"));
    const HWND hwndHost = ::CreateWindowEx(0, strClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20,
                                           frame->GetSafeHwnd(), reinterpret_cast<HMENU>(1), nullptr, nullptr);
    const HWND hwndInner = ::CreateWindowEx(0, strClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, hwndHost,
                                            reinterpret_cast<HMENU>(2), nullptr, nullptr);
    ASSERT_NE(hwndHost, nullptr);
    ASSERT_NE(hwndInner, nullptr);
    HostingButton button;
    button.m_hwnd = hwndHost;

    EXPECT_TRUE(button.IsOwnerOf(hwndHost));
    // A descendant of the hosted window counts as owned, not only the hosted window itself.
    EXPECT_TRUE(button.IsOwnerOf(hwndInner));
    EXPECT_FALSE(button.IsOwnerOf(pBar->GetSafeHwnd()));
    EXPECT_TRUE(button.IsWindowVisible());

    ::SetFocus(hwndInner);
    // Focus on the inner child counts as focus on the button.
    EXPECT_TRUE(button.HasFocus());
    ::SetFocus(pBar->GetSafeHwnd());
    EXPECT_FALSE(button.HasFocus());

    // EnableWindow is passed through to the hosted window's enabled state.
    button.EnableWindow(FALSE);
    EXPECT_FALSE(::IsWindowEnabled(hwndHost));
    button.EnableWindow(TRUE);
    EXPECT_TRUE(::IsWindowEnabled(hwndHost));
    ::ShowWindow(hwndHost, SW_HIDE);
    // Hiding the hosted window directly is seen through the button.
    EXPECT_FALSE(button.IsWindowVisible());

    // Without a window every question is answered no.
    CKtvPToolbarButton plain;
    EXPECT_FALSE(plain.IsOwnerOf(hwndHost));
    EXPECT_FALSE(plain.IsWindowVisible());
    EXPECT_FALSE(plain.HasFocus());
}

}  // namespace ktvtabbedbartest

namespace ktvtabbedbartest {

// Showing band 0 must show its child window, and hiding the band must clear the child's WS_VISIBLE
// bit.
TEST_F(TabbedToolbarTest, RebarBandShownOrHiddenShowsOrHidesItsChild)
{
    ::InitCommonControls();
    auto rebar = std::make_unique<CKtvPReBar>();
    ASSERT_TRUE(rebar->Create(REBARCLASSNAME, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 300, 30), frame, 0xE860));

    const CString strClass = KtvRegisterBarWndClass(_T("KtvTestBand"));
    const HWND hwndChild = ::CreateWindowEx(0, strClass, "", WS_CHILD, 0, 0, 50, 20, rebar->GetSafeHwnd(),
                                            reinterpret_cast<HMENU>(3), nullptr, nullptr);
    ASSERT_NE(hwndChild, nullptr);
    REBARBANDINFO band{};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_CHILD | RBBIM_STYLE;
    // The band is inserted hidden, so only RB_SHOWBAND can make its child visible.
    band.fStyle = RBBS_HIDDEN;
    band.hwndChild = hwndChild;
    // An index of -1 appends the band, which becomes band 0 here.
    ASSERT_TRUE(rebar->SendMessage(RB_INSERTBAND, (WPARAM)-1, (LPARAM)&band));

    EXPECT_TRUE(rebar->SendMessage(RB_SHOWBAND, 0, TRUE));
    EXPECT_TRUE(::IsWindowVisible(hwndChild));
    EXPECT_TRUE(rebar->SendMessage(RB_SHOWBAND, 0, FALSE));
    // The style bit is read directly, so the check does not depend on the parent's visibility.
    EXPECT_FALSE(::GetWindowLong(hwndChild, GWL_STYLE) & WS_VISIBLE);
    // Only band 0 exists, so index 5 fails.
    EXPECT_FALSE(rebar->SendMessage(RB_SHOWBAND, 5, TRUE));   // no such band
}

}  // namespace ktvtabbedbartest
