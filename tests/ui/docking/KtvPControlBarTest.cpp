// The bars' own values: the inner rectangle, the dock-target sensitivity, the stored state under its keys, the
// archive piece, and drags with injected mouse input.
#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "platform/display/Display.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CMemFile.h"
#include "platform/win32/resource/DialogTemplate.h"
#include "platform/win32/resource/ResourceLoader.h"
#include "tests/support/ScopedAppNames.h"
#include "tests/support/ui/KtvTestDockFrame.h"
#include "tests/support/window/HeadlessWindowTest.h"
#include "ui/docking/KtvPDockBar.h"
#include "ui/docking/KtvPDockBarRow.h"
#include "ui/frames/KtvPCodes.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPRegistry.h"
#include "ui/frames/KtvRegPath.h"

namespace {

using tw::test::KtvTestBar;
using tw::test::KtvTestDockFrame;

using BarTest = tw::test::DockFrameTest;

// The inner rectangle of a 100 x 30 bar under each mix of gripper, border and floating style, for
// either orientation.
TEST_F(BarTest, CalcInsideRectTakesBordersAndGripper)
{
    // Docked at the top first, so the alignment bits each case keeps are those of a docked bar.
    KtvTestBar* pBar = AddBar(1, 100, 30);
    DockAt(pBar, AFX_IDW_DOCKBAR_TOP, 0, 0);
    // Worked insets: with borders, 7 across and 3 along; the gripper adds 7 at the left of a
    // horizontal bar (7 + 7 = 14); a floating bar drops the gripper's share; with neither, 6
    // across and 2 along; a vertical bar turns the 6 and 2 around and puts the gripper on top, 6 +
    // 7 = 13.
    struct {
        DWORD dwExtraStyle;
        BOOL bHorz;
        CRect expected;
    } cases[] = {
        {CBRS_GRIPPER | CBRS_BORDER_ANY, TRUE, CRect(14, 3, 93, 27)},
        {CBRS_GRIPPER | CBRS_BORDER_ANY | CBRS_FLOATING, TRUE, CRect(7, 3, 93, 27)},
        {CBRS_BORDER_ANY, TRUE, CRect(7, 3, 93, 27)},
        {0, TRUE, CRect(6, 2, 94, 28)},
        {CBRS_GRIPPER, FALSE, CRect(2, 13, 98, 24)},
    };
    for (const auto& c : cases) {
        // Keeps only the alignment bits, so no case's style leaks into the next.
        pBar->m_dwStyle = (pBar->m_dwStyle & CBRS_ALIGN_ANY) | c.dwExtraStyle;
        // A fresh rectangle each time, since CalcInsideRect shrinks the one it is given in place.
        CRect rect(0, 0, 100, 30);
        pBar->CalcInsideRect(rect, c.bHorz);
        EXPECT_EQ(c.expected, rect) << std::hex << c.dwExtraStyle;
    }
}

// A toolbar-like bar: its non-client area, sized and painted by the border object.
class GripperBar : public KtvTestBar {
public:
    // The border object gets the bar it sizes and paints for; the bar itself is 100 x 30 as made.
    GripperBar() : KtvTestBar(100, 30), m_impl(this) {}

protected:
    // Only the two non-client messages go to the border object; every other message goes on to the
    // test bar.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCCALCSIZE) {
            // Answering 0 after the border object has set the client area leaves the non-client
            // size wholly to it.
            m_impl.CalcNcSize(reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
            return 0;
        }
        if (message == WM_NCPAINT) {
            m_impl.DrawNcArea();
            return 0;
        }
        return KtvTestBar::WindowProc(message, wParam, lParam);
    }

    CKtvPControlBarImpl m_impl;
};

// A docked bar with a gripper shows its border lines and two raised ridges across
// the middle of the gripper, lying across the bar whichever side it docks to.
TEST_F(BarTest, DockedBarPaintsItsBorderAndGripper)
{
    // H and S name which of the two bar colours a pixel must show.
    enum Shade { H, S };  // the bar highlight or shadow colour
    struct Pixel {
        int x;
        int y;
        Shade shade;
    };
    // Each case docks one bar on a side at a client point and lists the pixels to check there.
    struct {
        UINT nDockBarID;
        CPoint pt;
        std::vector<Pixel> pixels;  // window coordinates of the 100 x 30 bar
    } cases[] = {
        // Gripper (0,0)-(13,30): ridges at x 4-6 and 8-10, rows 2-27, a highlight dot at the foot of each.
        {AFX_IDW_DOCKBAR_TOP,
         CPoint(0, 0),
         {{0, 10, H}, {50, 0, H}, {99, 10, S}, {50, 29, S}, {4, 10, H}, {6, 10, S}, {5, 2, H}, {5, 27, S}, {4, 27, H},
          {8, 10, H}, {10, 10, S}, {8, 27, H}}},
        // Gripper (0,0)-(30,13): ridges at rows 5-7 and 9-11, columns 2-27, a highlight dot at the far end of each.
        {AFX_IDW_DOCKBAR_LEFT,
         CPoint(0, 60),
         {{0, 50, H}, {10, 0, H}, {29, 50, S}, {10, 99, S}, {10, 5, H}, {10, 7, S}, {2, 6, H}, {27, 6, S}, {27, 5, H},
          {10, 9, H}, {10, 11, S}, {27, 9, H}}},
    };
    // Each bar gets its own id, 1 and then 2.
    UINT nID = 1;
    for (const auto& c : cases) {
        // A new bar for each case, so each side's painting is checked on a bar that has docked
        // only there.
        auto* pBar = new GripperBar;
        ASSERT_TRUE(pBar->CreateBar(frame, nID++));
        pBar->SetBarStyle(pBar->GetBarStyle() | CBRS_GRIPPER);
        DockAt(pBar, c.nDockBarID, c.pt.x, c.pt.y);
        // RDW_FRAME and RDW_ALLCHILDREN repaint the children's non-client areas too, and
        // RDW_UPDATENOW paints them before the pixels are read.
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump();
        CRect rect;
        // Window coordinates, not client ones: the gripper and the borders lie in the non-client
        // area.
        pBar->GetWindowRect(rect);
        const auto& screen = tw::display::Display::Instance().GetScreen();
        for (const Pixel& pixel : c.pixels) {
            // The expected colours come from the library's global data, so the check follows the
            // bar colours in use.
            const COLORREF clr = pixel.shade == H ? globalData.clrBarHilite : globalData.clrBarShadow;
            EXPECT_EQ(clr, screen.PixelColor(rect.left + pixel.x, rect.top + pixel.y))
                << c.nDockBarID << " at " << pixel.x << "," << pixel.y;
        }
    }
}

TEST_F(BarTest, DockedBarTakesTheDockBarsAlignmentAndBorders)
{
    KtvTestBar* pBar = AddBar(1, 100, 24);
    DockAt(pBar, AFX_IDW_DOCKBAR_LEFT, 0, 40);
    EXPECT_EQ((DWORD)CBRS_ALIGN_LEFT, pBar->GetCurrentAlignment());
    EXPECT_FALSE(pBar->IsHorizontal());
    // Once docked the bar has all four border bits.
    EXPECT_EQ((DWORD)CBRS_BORDER_ANY, pBar->GetBarStyle() & CBRS_BORDER_ANY);
    EXPECT_EQ(manager->FindDockBar(CBRS_ALIGN_LEFT, TRUE), pBar->GetParentDockBar());
    EXPECT_EQ(manager->FindDockBar(CBRS_ALIGN_LEFT, TRUE), pBar->GetParent());
    EXPECT_TRUE(pBar->IsDocked());
    EXPECT_FALSE(pBar->IsFloating());
    CRect rect;
    pBar->GetWindowRect(rect);
    // Docked on the left, the 100 x 24 bar lies turned across: 24 wide and 100 high.
    EXPECT_EQ(CSize(24, 100), rect.Size());

    // A bar that may not dock to a side is refused there.
    KtvTestBar* pTopOnly = new KtvTestBar(80, 20);
    // Made with only the top alignment allowed.
    ASSERT_TRUE(pTopOnly->CreateBar(frame, 2, CBRS_ALIGN_TOP));
    // The refusal must also leave the bar with no parent dock bar.
    EXPECT_FALSE(pTopOnly->DockControlBar(manager->FindDockBar(CBRS_ALIGN_LEFT, TRUE), nullptr, KTVP_DM_RECT));
    EXPECT_EQ(nullptr, pTopOnly->GetParentDockBar());
}

// The effective sensitivity shrinks with the share of the bar between the cursor and its far edge.
TEST_F(BarTest, DockTargetAtCursorWeighsTheSensitivity)
{
    CKtvPDockBar* pLeft = manager->FindDockBar(CBRS_ALIGN_LEFT, TRUE);
    KtvTestBar* pDocked = AddBar(1, 100, 30);
    DockAt(pDocked, AFX_IDW_DOCKBAR_LEFT, 0, 50);
    CRect rectDockBar;
    pLeft->GetWindowRect(rectDockBar);

    KtvTestBar* pFree = AddBar(2, 100, 20);  // registered nowhere: a bar that may dock
    // The share is nCursorInBar percent of the 100-pixel width, and the reach is 20 times the
    // share: 50 % gives 10, so a gap of 10 docks and 11 does not; 75 % gives 15; at 100 % a gap of
    // 19 still docks; a share of 0 leaves no reach, so even a gap of 1 fails.
    struct {
        int nGap;          // cursor distance right of the dock bar
        int nCursorInBar;  // cursor offset from the bar's left edge (bar width 100): the share in percent
        BOOL bExpected;
    } cases[] = {
        {10, 50, TRUE}, {11, 50, FALSE}, {15, 75, TRUE}, {16, 75, FALSE}, {19, 100, TRUE}, {1, 0, FALSE},
    };
    for (const auto& c : cases) {
        // The cursor sits nGap right of the dock bar and 60 below its top.
        const CPoint ptCursor(rectDockBar.right + c.nGap, rectDockBar.top + 60);
        CRect rectBar;
        pFree->GetWindowRect(rectBar);
        // The free bar is placed so the cursor lies nCursorInBar from its left edge and 5 below
        // its top.
        CPoint ptBarInFrame(ptCursor.x - c.nCursorInBar, ptCursor.y - 5);
        frame->ScreenToClient(&ptBarInFrame);
        // Moved only: SWP_NOSIZE keeps the 100-pixel width that the share is measured against.
        pFree->SetWindowPos(nullptr, ptBarInFrame.x, ptBarInFrame.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER, nullptr);
        ::SetCursorPos(ptCursor.x, ptCursor.y);
        // The target is written by the call; it is checked in every case, refused ones too.
        CWnd* pTarget = nullptr;
        EXPECT_EQ(c.bExpected, pFree->GetDockTargetAtCursor(20, pTarget)) << c.nGap << " " << c.nCursorInBar;
        // Even where docking is refused, the left dock bar is the target found.
        EXPECT_EQ(pLeft, pTarget);
    }
}

// The size change applied is returned: a side below the minimum is raised to it
// from the edge that stayed, unless the size is forced.
TEST_F(BarTest, ResizeToRectKeepsTheMinimumAndAnswersTheChangeApplied)
{
    KtvTestBar* pBar = AddBar(1, 100, 24);
    // The minimum the cases below run into.
    pBar->SetMinSize(CSize(40, 20));
    CRect s;
    pBar->GetWindowRect(s);
    // Edges of the bar's starting rectangle, from which each case is built.
    const int l = s.left, t = s.top, r = s.right, b = s.bottom;
    // Worked cases: a width of 10 from 100 is raised to the 40 minimum, a change of 40 - 100 =
    // -60, kept at the left edge when the left stayed and at the right when the right did; a
    // height of 5 from 24 is raised to 20, so -4; forced, the 10 stands, so -90.
    struct {
        CRect rect;
        BOOL bForce;
        CSize delta;
        CRect expected;
    } cases[] = {
        {CRect(l, t, r + 50, b), FALSE, CSize(50, 0), CRect(l, t, r + 50, b)},
        {CRect(l, t, l + 10, b), FALSE, CSize(-60, 0), CRect(l, t, l + 40, b)},
        {CRect(r - 10, t, r, b), FALSE, CSize(-60, 0), CRect(r - 40, t, r, b)},
        {CRect(l, t, r, t + 5), FALSE, CSize(0, -4), CRect(l, t, r, t + 20)},
        {CRect(l, t, l + 10, b), TRUE, CSize(-90, 0), CRect(l, t, l + 10, b)},
    };
    for (const auto& c : cases) {
        // Forced back to the start, so each case measures its change from 100 x 24.
        pBar->ResizeToRect(s, TRUE);
        EXPECT_EQ(c.delta, pBar->ResizeToRect(c.rect, c.bForce)) << c.rect.left - l << "," << c.rect.Width();
        CRect rect;
        pBar->GetWindowRect(rect);
        EXPECT_EQ(c.expected, rect);
    }
}

// A bar docked elsewhere after its state was saved goes back, when that state is
// loaded and applied, to the side, row and place saved.
TEST_F(BarTest, RestoreRecentDockPosReturnsTheBarToItsSavedPlace)
{
    // Application names set for the test's scope, so the stored state goes under the test's own
    // names.
    tw::test::ScopedAppNames names("Tarnwick", "TarnwickDockingTest");
    // A first bar takes row 0 of the top side, so the bar under test starts row 1.
    DockAt(AddBar(1, 120, 24), AFX_IDW_DOCKBAR_TOP, 0, 0);
    KtvTestBar* pBar = AddBar(0xE8B0, 100, 24);
    DockAt(pBar, AFX_IDW_DOCKBAR_TOP, 200, 60);
    CRect rectSaved;
    pBar->GetWindowRect(rectSaved);
    // No profile, index or id of its own: the default keys.
    ASSERT_TRUE(pBar->SaveState(nullptr, -1, (UINT)-1));

    // Moved to the left after saving, so the restore has a move to make.
    DockAt(pBar, AFX_IDW_DOCKBAR_LEFT, 0, 100);
    ASSERT_EQ(DockBar(CBRS_ALIGN_LEFT), pBar->GetParentDockBar());
    ASSERT_TRUE(pBar->LoadState(nullptr, -1, (UINT)-1));
    // The loaded place takes effect through RestoreRecentDockPos.
    pBar->RestoreRecentDockPos(manager);
    EXPECT_EQ(DockBar(CBRS_ALIGN_TOP), pBar->GetParentDockBar());
    EXPECT_EQ(1, DockBar(CBRS_ALIGN_TOP)->FindRowIndex(pBar->GetDockBarRow()));
    // Its leaving takes the left side's only row with it.
    EXPECT_EQ(0, DockBar(CBRS_ALIGN_LEFT)->GetDockBarRows().GetCount());
    CRect rect;
    pBar->GetWindowRect(rect);
    EXPECT_EQ(rectSaved, rect) << rect.left << "," << rect.top << " " << rectSaved.left << "," << rectSaved.top;
    EXPECT_TRUE(pBar->IsWindowVisible());
}

TEST_F(BarTest, StateIsStoredUnderTheBarsKeysAndReadBack)
{
    tw::test::ScopedAppNames names("Tarnwick", "TarnwickDockingTest");
    KtvTestBar* pBar = AddBar(0xE800, 100, 24);
    DockAt(pBar, AFX_IDW_DOCKBAR_TOP, 0, 0);
    KtvTestBar* pSecond = AddBar(0xE801, 100, 24);
    DockAt(pSecond, AFX_IDW_DOCKBAR_TOP, 0, 60);  // a second row
    // Values kept only by the control bar part.
    pSecond->SetMRUWidth(321);
    pSecond->SetPinState(1);
    // Saved twice: under the default keys and under a profile with index 5 and id 0x1F.
    ASSERT_TRUE(pSecond->SaveState(nullptr, -1, (UINT)-1));
    ASSERT_TRUE(pSecond->SaveState("Profile", 5, 0x1F));

    // The base bar part and the control bar part each keep their values under their own section.
    const CString strBase = KtvGetRegPath(CKtvPBaseControlBar::m_szSection, nullptr);
    const CString strBar = KtvGetRegPath(CKtvPControlBar::m_szSection, nullptr);
    {
        CKtvPRegistry reg(FALSE, TRUE);
        // 59393 is 0xE801 in decimal: each key ends in the bar's id.
        ASSERT_TRUE(reg.Open(strBase + "KtvPBaseControlBar-59393"));
        int nVisible = -1;
        EXPECT_TRUE(reg.Read("IsVisible", nVisible));
        EXPECT_EQ(1, nVisible);
    }
    {
        CKtvPRegistry reg(FALSE, TRUE);
        // With the profile, index 5 and id 0x1F, the key ends in 51f; only that it exists is
        // checked.
        ASSERT_TRUE(reg.Open(KtvGetRegPath(CKtvPControlBar::m_szSection, "Profile") + "KtvPControlBar-51f"));
    }
    {
        CKtvPRegistry reg(FALSE, TRUE);
        ASSERT_TRUE(reg.Open(strBar + "KtvPControlBar-59393"));
        int nID = 0;
        int nRow = -1;
        int nFloating = -1;
        int nMRU = 0;
        int nPin = 0;
        DWORD dwAlignment = 0;
        CRect rectDocked;
        CRect rectFloat;
        // Each value is read with its stored type, and every read must succeed before the values
        // are compared.
        EXPECT_TRUE(reg.Read("ID", nID));
        EXPECT_TRUE(reg.Read("RectRecentFloat", rectFloat));
        EXPECT_TRUE(reg.Read("RectRecentDocked", rectDocked));
        EXPECT_TRUE(reg.Read("RecentFrameAlignment", dwAlignment));
        EXPECT_TRUE(reg.Read("RecentRowIndex", nRow));
        EXPECT_TRUE(reg.Read("IsFloating", nFloating));
        EXPECT_TRUE(reg.Read("MRUWidth", nMRU));
        EXPECT_TRUE(reg.Read("PinState", nPin));
        EXPECT_EQ(0xE801, nID);
        EXPECT_EQ((DWORD)CBRS_ALIGN_TOP, dwAlignment);
        EXPECT_EQ(1, nRow);
        EXPECT_EQ(0, nFloating);
        EXPECT_EQ(321, nMRU);
        EXPECT_EQ(1, nPin);
        EXPECT_EQ(CRect(0, 24, 100, 48), rectDocked) << "in the dock bar's client coordinates";
    }

    // A fresh bar of that id reads every value back.
    KtvTestBar* pLoaded = AddBar(0xE801, 100, 24);
    ASSERT_TRUE(pLoaded->LoadState(nullptr, -1, (UINT)-1));
    // The bar remembers that its state came from the registry.
    EXPECT_TRUE(pLoaded->IsRestoredFromRegistry());
    EXPECT_TRUE(pLoaded->GetRecentVisibleState());
    EXPECT_EQ(321, pLoaded->GetMRUWidth());
    EXPECT_EQ(1, pLoaded->GetPinState());
    // The row index, the alignment and the docked rectangle all land in the recent dock info.
    EXPECT_EQ(1, pLoaded->GetRecentDockInfo().m_nLastRowIndex);
    EXPECT_EQ((DWORD)CBRS_ALIGN_TOP, pLoaded->GetRecentDockInfo().m_dwLastAlignment);
    EXPECT_EQ(CRect(0, 24, 100, 48), pLoaded->GetRecentDockInfo().m_dockedLayout.m_rectBar);
    EXPECT_FALSE(pLoaded->GetRecentFloatingState());
}

TEST_F(BarTest, BarNeverSavedLoadsFalseAndKeepsItsFields)
{
    tw::test::ScopedAppNames names("Tarnwick", "TarnwickDockingTest");
    // An id with nothing stored for it under the test's names.
    KtvTestBar* pBar = AddBar(0xE8AA, 100, 24);
    pBar->SetMRUWidth(77);
    // Taken before the load, to show that a failed load leaves it alone.
    const CRect rectFloat = pBar->GetRecentDockInfo().m_rectLastFloat;
    EXPECT_FALSE(pBar->LoadState(nullptr, -1, (UINT)-1));
    EXPECT_FALSE(pBar->IsRestoredFromRegistry());
    EXPECT_EQ(77, pBar->GetMRUWidth());
    EXPECT_EQ(rectFloat, pBar->GetRecentDockInfo().m_rectLastFloat);
    // The base part's own load fails in the same way.
    EXPECT_FALSE(pBar->CKtvPBaseControlBar::LoadState(nullptr, -1, (UINT)-1));
}

TEST_F(BarTest, StoredRectanglesAreNormalisedWhenLoaded)
{
    tw::test::ScopedAppNames names("Tarnwick", "TarnwickDockingTest");
    KtvTestBar* pBar = AddBar(0xE8AB, 100, 24);
    {
        CKtvPRegistry reg(FALSE, FALSE);
        // 59563 is 0xE8AB: the keys for this bar's id are written by hand.
        ASSERT_TRUE(reg.CreateKey(KtvGetRegPath(CKtvPControlBar::m_szSection, nullptr) + "KtvPControlBar-59563"));
        // Corners stored the wrong way round: left past right and top past bottom.
        ASSERT_TRUE(reg.Write("RectRecentFloat", CRect(300, 200, 100, 50)));
        ASSERT_TRUE(reg.Write("RectRecentDocked", CRect(40, 24, 0, 0)));
    }
    {
        CKtvPRegistry reg(FALSE, FALSE);
        // Both sections get a key, as a saved bar would have.
        ASSERT_TRUE(reg.CreateKey(KtvGetRegPath(CKtvPBaseControlBar::m_szSection, nullptr) + "KtvPBaseControlBar-59563"));
        ASSERT_TRUE(reg.Write("IsVisible", 1));
    }
    ASSERT_TRUE(pBar->LoadState(nullptr, -1, (UINT)-1));
    // Loaded rectangles come back with their corners put in order.
    EXPECT_EQ(CRect(100, 50, 300, 200), pBar->GetRecentDockInfo().m_rectLastFloat);
    EXPECT_EQ(CRect(0, 0, 40, 24), pBar->GetRecentDockInfo().m_dockedLayout.m_rectBar);
}

// A key that cannot be made is a failed save, for the base bar and the control bar alike.
TEST_F(BarTest, SaveStateFailsWhenTheKeyCannotBeCreated)
{
    KtvTestBar* pBar = AddBar(0xE8AC, 100, 24);
    // An empty profile name.
    EXPECT_FALSE(pBar->SaveState("", -1, (UINT)-1));
    // The base part alone fails the same way.
    EXPECT_FALSE(pBar->CKtvPBaseControlBar::SaveState("", -1, (UINT)-1));
}

// A bar made from a dialog template: the template's controls in it, its
// size taken from the template.
class TemplateBar : public CKtvPControlBar {
public:
    // The template name is set before CreateEx, so creation builds the bar from the dialog
    // template.
    explicit TemplateBar(LPCTSTR lpszTemplate) { m_lpszBarTemplateName = lpszTemplate; }
    using CKtvPControlBar::m_sizeDialog;

protected:
    // The object deletes itself once its window is gone, so it must be made with new.
    void PostNcDestroy() override { delete this; }
};

// Ids for the resource and its edit box; 4712 is left unregistered.
constexpr WORD kBarTemplateId = 4711;
constexpr int kBarEditId = 1001;

void RegisterBarTemplate()
{
    // Built once: the static keeps the bytes for the whole run, and the entry points into them.
    static const std::vector<BYTE> bytes = [] {
        tw::res::DialogTemplate dialog;
        // A child dialog with kDialogStyleSetFont, so the point size and typeface are written into
        // the template.
        dialog.style = WS_CHILD | tw::res::kDialogStyleSetFont;
        // 120 x 40 in dialog units, not pixels.
        dialog.cx = 120;
        dialog.cy = 40;
        dialog.pointSize = 8;
        dialog.typeface = "MS Shell Dlg";
        tw::res::DialogItemTemplate edit;
        edit.style = WS_CHILD | WS_VISIBLE | WS_BORDER;
        edit.x = 4;
        edit.y = 4;
        edit.cx = 100;
        edit.cy = 12;
        edit.id = kBarEditId;
        // The predefined edit control, named by its class ordinal.
        edit.windowClass = tw::res::NameOrOrdinal::FromOrdinal(tw::res::kClassAtomEdit);
        dialog.items.push_back(edit);
        return tw::res::WriteDialogTemplate(dialog);
    }();
    // An RT_DIALOG entry under kBarTemplateId pointing at the built bytes.
    static const tw::ResourceEntry entry{(WORD)(UINT_PTR)RT_DIALOG, nullptr, kBarTemplateId, nullptr, 0,
                                         bytes.data(), (DWORD)bytes.size()};
    // Static, so later calls register nothing more.
    static const bool registered = tw::RegisterResources(tw::ProgramInstance(), tw::ResourceTable{&entry, 1});
    (void)registered;
}

TEST_F(BarTest, ABarWithATemplateIsMadeAsADialogOfItsControls)
{
    // Registered before the bar is made, so its template can be found.
    RegisterBarTemplate();
    auto* pBar = new TemplateBar(MAKEINTRESOURCE(kBarTemplateId));
    ASSERT_TRUE(pBar->CreateEx(0, nullptr, "Form", WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 0, 0), frame, 0xE8B0,
                               DWORD(0)));
    // The dialog's window is attached to this object, not to a new one.
    EXPECT_EQ(CWnd::FromHandlePermanent(pBar->m_hWnd), pBar) << "the object took the dialog's window";
    EXPECT_EQ(pBar->GetDlgCtrlID(), 0xE8B0);
    EXPECT_EQ(::GetParent(pBar->m_hWnd), frame->m_hWnd);
    EXPECT_NE(pBar->GetDlgItem(kBarEditId), nullptr) << "the template's edit box";
    CRect rectWindow;
    pBar->GetWindowRect(rectWindow);
    // The window takes the pixel size kept in m_sizeDialog.
    EXPECT_EQ(pBar->m_sizeDialog, rectWindow.Size());
    EXPECT_GT(pBar->m_sizeDialog.cx, 120) << "dialog units made pixels";
    EXPECT_EQ(pBar->GetDockSiteFrameWnd(), frame);

    // A template that is not there makes no bar.
    auto* pMissing = new TemplateBar(MAKEINTRESOURCE(4712));
    // 4712 has no template registered.
    EXPECT_FALSE(pMissing->CreateEx(0, nullptr, "Form", WS_CHILD, CRect(0, 0, 0, 0), frame, 0xE8B1, DWORD(0)));
    EXPECT_EQ(pMissing->m_hWnd, nullptr);
    // No window was made, so PostNcDestroy never ran and the object is deleted here.
    delete pMissing;
    // Destroying the window deletes the bar through PostNcDestroy.
    pBar->DestroyWindow();
}

TEST_F(BarTest, ArchivePieceReplacesTheAlignment)
{
    KtvTestBar* pBar = AddBar(1, 100, 24);
    // Docked on the left, so the alignment stored is LEFT.
    DockAt(pBar, AFX_IDW_DOCKBAR_LEFT, 0, 40);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Only the base class's piece is written, reached by its qualified name.
        pBar->CKtvPBaseControlBar::Serialize(ar);
        // Closed so the archive's buffer reaches the file before it is read.
        ar.Close();
    }
    KtvTestBar* pOther = AddBar(2, 100, 24);
    // Given another alignment first, so the load must replace it rather than add bits.
    pOther->SetBarAlignment(CBRS_ALIGN_TOP);
    // Read back from the start of what was written.
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        pOther->CKtvPBaseControlBar::Serialize(ar);
    }
    EXPECT_EQ((DWORD)CBRS_ALIGN_LEFT, pOther->GetBarStyle() & CBRS_ALIGN_ANY) << "not LEFT | TOP";
    // The stored visibility comes back as well.
    EXPECT_TRUE(pOther->GetRecentVisibleState());
}

// Immediate mode: the bar follows the mouse along its row and into a new row.
TEST_F(BarTest, ImmediateDragMovesTheBarAlongAndBetweenRows)
{
    KtvTestBar* pA = AddBar(1, 120, 24);
    KtvTestBar* pB = AddBar(2, 120, 24);
    // Only the dragged bar is in immediate mode.
    pA->SetDockMode(KTVP_DT_IMMEDIATE);
    DockAt(pA, AFX_IDW_DOCKBAR_TOP, 0, 0);
    // At x 300 the second bar shares the same row.
    DockAt(pB, AFX_IDW_DOCKBAR_TOP, 300, 0);
    CKtvPDockBar* pTop = manager->FindDockBar(CBRS_ALIGN_TOP, TRUE);
    ASSERT_EQ(1, pTop->GetDockBarRows().GetCount());

    // A point 10 and 12 into the bar, clear of its far edges.
    const CPoint ptStart = ScreenPointOf(pA->GetSafeHwnd(), 10, 12);
    input.MouseMove(ptStart.x, ptStart.y);
    input.ButtonDown(tw::display::MouseButton::Left, ptStart.x, ptStart.y);
    // Pumped so the press starts the drag before the mouse moves.
    Pump();
    input.MouseMove(ptStart.x + 40, ptStart.y);
    Pump();
    CRect rectA;
    pA->GetWindowRect(rectA);
    frame->ScreenToClient(rectA);
    // 40 pixels of mouse give 40 pixels along the row.
    EXPECT_EQ(40, rectA.left) << "moved along its row";
    EXPECT_EQ(0, rectA.top);

    // 16 pixels across a 24-pixel row is not enough; 17 and more leaves it.
    input.MouseMove(ptStart.x + 40, ptStart.y + 16);
    Pump();
    EXPECT_EQ(1, pTop->GetDockBarRows().GetCount());
    input.MouseMove(ptStart.x + 40, ptStart.y + 17);
    Pump();
    input.ButtonUp(tw::display::MouseButton::Left, ptStart.x, ptStart.y);
    Pump();
    // Rows are counted after the release; two rows of 24 pixels put the document area's top at 48.
    EXPECT_EQ(2, pTop->GetDockBarRows().GetCount());
    EXPECT_NE(pA->GetDockBarRow(), pB->GetDockBarRow());
    EXPECT_EQ(48, manager->GetClientAreaBounds().top);
    EXPECT_FALSE(pA->IsDragMode());
    // The mouse capture the drag took is released.
    EXPECT_EQ(nullptr, ::GetCapture());
}

// A bar pulled away from its row by more than its thickness floats where it is
// let go, whichever way the hand goes: straight down, or on a slant, where each
// step also moves it along its row.
struct FarDrag {
    const char* name;
    std::vector<CPoint> steps;  // offsets from the press
};

// Its own fixture class for the parameter, on the same frame as the other bar tests.
class FarDragTest : public tw::test::DockFrameTest, public ::testing::WithParamInterface<FarDrag> {};

TEST_P(FarDragTest, FloatsTheBarUnderThePointer)
{
    KtvTestBar* pA = AddBar(1, 120, 24);
    KtvTestBar* pB = AddBar(2, 120, 24);
    pA->SetDockMode(KTVP_DT_IMMEDIATE);
    DockAt(pA, AFX_IDW_DOCKBAR_TOP, 0, 0);
    DockAt(pB, AFX_IDW_DOCKBAR_TOP, 300, 0);
    const CPoint ptStart = ScreenPointOf(pA->GetSafeHwnd(), 10, 12);
    input.MouseMove(ptStart.x, ptStart.y);
    input.ButtonDown(tw::display::MouseButton::Left, ptStart.x, ptStart.y);
    Pump();
    // Each step is one move with the messages pumped after it, as a hand would give them.
    for (const CPoint& step : GetParam().steps) {
        input.MouseMove(ptStart.x + step.x, ptStart.y + step.y);
        Pump();
    }
    // The last offset is where the button comes up.
    const CPoint ptEnd = ptStart + GetParam().steps.back();
    input.ButtonUp(tw::display::MouseButton::Left, ptEnd.x, ptEnd.y);
    Pump();
    ASSERT_TRUE(pA->IsFloating());
    EXPECT_EQ(nullptr, ::GetCapture());
    CRect rectFrame;
    // A floating bar sits in a mini frame, whose window must hold the release point.
    pA->GetParentMiniFrame()->GetWindowRect(rectFrame);
    EXPECT_TRUE(rectFrame.PtInRect(ptEnd)) << "under the pointer where it was let go";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FarDragTest,
    ::testing::Values(FarDrag{"StraightDown", {{0, 10}, {0, 20}, {0, 30}, {0, 45}, {0, 60}, {0, 80}, {0, 120}}},
                      FarDrag{"OnASlant",
                              {{10, 5}, {20, 10}, {30, 15}, {45, 22}, {60, 30}, {80, 40}, {120, 60}, {160, 80}, {200, 120}}},
                      FarDrag{"SteepSlant", {{4, 10}, {8, 20}, {12, 30}, {16, 45}, {20, 60}, {30, 80}, {40, 120}}},
                      FarDrag{"SmallStepsOnASlant", [] {
                                  // Twenty-five steps of (6, 12), the last at (150, 300).
                                  std::vector<CPoint> steps;
                                  for (int i = 1; i <= 25; ++i)
                                      steps.emplace_back(6 * i, 12 * i);
                                  return steps;
                              }()}),
    [](const ::testing::TestParamInfo<FarDrag>& info) { return std::string(info.param.name); });

TEST_F(BarTest, EscapeEndsAnImmediateDragAndReleasesTheMouse)
{
    KtvTestBar* pA = AddBar(1, 120, 24);
    pA->SetDockMode(KTVP_DT_IMMEDIATE);
    DockAt(pA, AFX_IDW_DOCKBAR_TOP, 0, 0);
    const CPoint ptStart = ScreenPointOf(pA->GetSafeHwnd(), 10, 12);
    input.MouseMove(ptStart.x, ptStart.y);
    input.ButtonDown(tw::display::MouseButton::Left, ptStart.x, ptStart.y);
    Pump();
    // In immediate mode the press alone starts the drag.
    EXPECT_TRUE(pA->IsDragMode());
    // Sent, not posted, so the drag has ended by the time SendMessage returns.
    pA->SendMessage(WM_CHAR, VK_ESCAPE, 0);
    EXPECT_FALSE(pA->IsDragMode());
    EXPECT_EQ(nullptr, ::GetCapture());
    // The button is let go so the injected input is left with no button held.
    input.ButtonUp(tw::display::MouseButton::Left, ptStart.x, ptStart.y);
    Pump();
}

}  // namespace

namespace {

// Commands of a bar's controls reach the bar's owner; the help hit test names the bar.
class OwnerRecorder : public CWnd {
public:
    // Keeps only the low word, the command id, and claims the message handled.
    BOOL OnCommand(WPARAM wParam, LPARAM) override
    {
        m_nLastCommand = LOWORD(wParam);
        return TRUE;
    }
    UINT m_nLastCommand = 0;
};

TEST_F(BarTest, CommandsGoToTheOwnerAndHelpHitTestNamesTheBar)
{
    // A child window has no owner of its own: its parent stands for it.
    OwnerRecorder owner;
    // A top-level popup with no owner, to be the bar's parent.
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, CRect(0, 0, 200, 50), nullptr, 0));
    auto* pBar = new KtvTestBar(100, 24);
    ASSERT_TRUE(pBar->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 24), &owner, 0x1234, KTVP_CBRS_FLOAT));
    // A command as from a control in the bar, with notification code 0.
    pBar->SendMessage(WM_COMMAND, MAKEWPARAM(4711, 0), 0);
    EXPECT_EQ(4711u, owner.m_nLastCommand);

    // The help hit test answers the bar's id combined with 0x50000: 0x51234 here.
    EXPECT_EQ((LRESULT)(0x1234 | 0x50000), pBar->SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(5, 5)));
    KtvTestBar* pNoId = AddBar(0, 100, 24);
    // A bar with id 0 answers 0.
    EXPECT_EQ(0, pNoId->SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(5, 5)));
    owner.DestroyWindow();
}

// With the multi-threaded flag set a bar paints inside the library's painting
// section: another thread cannot take the section while the bar paints.
class SectionProbeBar : public KtvTestBar {
public:
    SectionProbeBar() : KtvTestBar(100, 24) {}
    // Probes the section from another thread during the paint; TryEnterCriticalSection never
    // waits, and the join makes the result known before the paint ends.
    void DoPaint(CDC*) override
    {
        std::thread other([this] {
            // A critical section may be entered again by the thread that holds it, so only another
            // thread can tell whether the painting thread holds it.
            m_bOtherTookIt = ::TryEnterCriticalSection(&CKtvPBaseControlBar::GetPaintSection());
            // Left again at once if taken, so the probe thread never keeps it.
            if (m_bOtherTookIt)
                ::LeaveCriticalSection(&CKtvPBaseControlBar::GetPaintSection());
        });
        other.join();
        ++m_nPaints;
    }
    int m_nPaints = 0;
    // Starts TRUE, so a paint that never probed counts as a failure.
    BOOL m_bOtherTookIt = TRUE;
};

TEST_F(BarTest, MultiThreadedPaintingHoldsTheLibrarySection)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 50),
                               nullptr, 0));
    auto* pBar = new SectionProbeBar;
    ASSERT_TRUE(pBar->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 24), &owner, 0x1235, KTVP_CBRS_FLOAT));
    // A first paint without the flag, so the count starts after it.
    pBar->UpdateWindow();
    const int nPaintsBefore = pBar->m_nPaints;
    // A static flag, set around this one paint only and cleared before any check, so other tests
    // never see it set.
    CKtvPBaseControlBar::m_bMultiThreaded = TRUE;
    pBar->Invalidate();
    // UpdateWindow paints at once, so the probe has run when it returns.
    pBar->UpdateWindow();
    CKtvPBaseControlBar::m_bMultiThreaded = FALSE;
    EXPECT_EQ(nPaintsBefore + 1, pBar->m_nPaints);
    EXPECT_FALSE(pBar->m_bOtherTookIt);
    // Left again after the paint.
    std::thread([] {
        // From another thread again: while the painting thread still held the section, this try
        // would fail.
        EXPECT_TRUE(::TryEnterCriticalSection(&CKtvPBaseControlBar::GetPaintSection()));
        ::LeaveCriticalSection(&CKtvPBaseControlBar::GetPaintSection());
    }).join();
    owner.DestroyWindow();
}

TEST_F(BarTest, DockingStatusIsASideNearTheDockAreaAndNothingElsewhere)
{
    // With a sensitivity of 15: a point 5 from the top docks there if the top is enabled, 5 from
    // the left docks at the left; the middle of the area is far from every side.
    struct {
        CPoint ptClient;
        DWORD dwEnabled;
        int nExpected;
    } cases[] = {
        {CPoint(300, 5), CBRS_ALIGN_ANY, KTVP_CS_DELAY_DOCK},
        {CPoint(300, 5), CBRS_ALIGN_LEFT, KTVP_CS_NOTHING},
        {CPoint(5, 200), CBRS_ALIGN_LEFT, KTVP_CS_DELAY_DOCK},
        {CPoint(300, 200), CBRS_ALIGN_ANY, KTVP_CS_NOTHING},
    };
    for (const auto& c : cases) {
        CPoint pt = c.ptClient;
        frame->ClientToScreen(&pt);
        // Seeded with a non-null sentinel, so the check below proves the call writes null.
        CKtvPBaseControlBar* pTarget = reinterpret_cast<CKtvPBaseControlBar*>(1);
        EXPECT_EQ(c.nExpected, manager->CalcDockingStatus(pt, 15, c.dwEnabled, &pTarget, nullptr, nullptr))
            << c.ptClient.x << "," << c.ptClient.y;
        EXPECT_EQ(nullptr, pTarget);
    }
}

}  // namespace

namespace {

// A bar that wants its row for itself, dragged onto the next row, swaps the two rows.
TEST_F(BarTest, ExclusiveRowsSwapInsteadOfJoining)
{
    KtvTestBar* pA = AddBar(1, 120, 24);
    KtvTestBar* pB = AddBar(2, 120, 24);
    // Only pA asks for a row of its own.
    pA->SetExclusiveRow(TRUE);
    pA->SetDockMode(KTVP_DT_IMMEDIATE);
    DockAt(pA, AFX_IDW_DOCKBAR_TOP, 0, 0);
    // At y 60 pB starts a second row below.
    DockAt(pB, AFX_IDW_DOCKBAR_TOP, 0, 60);
    CKtvPDockBar* pTop = DockBar(CBRS_ALIGN_TOP);
    ASSERT_EQ(2, pTop->GetDockBarRows().GetCount());
    ASSERT_EQ(0, pTop->FindRowIndex(pA->GetDockBarRow()));

    const CPoint ptStart = ScreenPointOf(pA->GetSafeHwnd(), 10, 12);
    input.MouseMove(ptStart.x, ptStart.y);
    input.ButtonDown(tw::display::MouseButton::Left, ptStart.x, ptStart.y);
    Pump();
    // 20 down, onto pB's row.
    input.MouseMove(ptStart.x, ptStart.y + 20);
    Pump();
    input.ButtonUp(tw::display::MouseButton::Left, ptStart.x, ptStart.y + 20);
    Pump();

    EXPECT_EQ(2, pTop->GetDockBarRows().GetCount());
    EXPECT_NE(pA->GetDockBarRow(), pB->GetDockBarRow()) << "no joining an exclusive row";
    // The rows traded places: pA is now second and pB first.
    EXPECT_EQ(1, pTop->FindRowIndex(pA->GetDockBarRow()));
    EXPECT_EQ(0, pTop->FindRowIndex(pB->GetDockBarRow()));
    CRect rectA;
    pA->GetWindowRect(rectA);
    CRect rectB;
    pB->GetWindowRect(rectB);
    // pA lies right below pB, with no gap between.
    EXPECT_EQ(rectB.bottom, rectA.top);
}

}  // namespace

namespace {

// Records the toolbar-menu requests the frame receives.
class MenuRecordingFrame : public KtvTestDockFrame {
public:
    // The wParam and lParam of each request, in the order received.
    std::vector<std::pair<WPARAM, LPARAM>> menus;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Recorded, then passed on, so the frame still handles it.
        if (message == KTVM_TOOLBARMENU) {
            menus.emplace_back(wParam, lParam);
        }
        return KtvTestDockFrame::WindowProc(message, wParam, lParam);
    }
};

// A right click on a bar asks the frame for the toolbar menu naming that bar; one
// on the bare dock bar names no bar. Both carry the screen point.
TEST_F(BarTest, RightClickAsksTheFrameForTheToolbarMenu)
{
    // A frame of its own, since only this class records the requests.
    auto* pFrame = new MenuRecordingFrame;
    ASSERT_TRUE(pFrame->CreateFrame(40, 40, 500, 300));
    // Docking enabled on every side, so the dock bars exist.
    ASSERT_TRUE(pFrame->m_dockManager.EnableDocking(CBRS_ALIGN_ANY));
    auto* pBar = new KtvTestBar(120, 24);
    ASSERT_TRUE(pBar->CreateBar(pFrame, 7));
    CRect rect(0, 0, 120, 24);
    // The rectangle is given in screen coordinates.
    pFrame->ClientToScreen(rect);
    pFrame->m_dockManager.DockControlBar(pBar, AFX_IDW_DOCKBAR_TOP, rect);
    Pump();
    const HWND hwndDockBar = pFrame->m_dockManager.FindDockBar(CBRS_ALIGN_TOP, TRUE)->GetSafeHwnd();
    struct {
        HWND hwnd;
        CPoint ptClient;
        WPARAM wExpected;
    } cases[] = {
        {pBar->GetSafeHwnd(), CPoint(30, 10), (WPARAM)pBar->GetSafeHwnd()},
        {hwndDockBar, CPoint(300, 10), 0},
    };
    for (const auto& c : cases) {
        const POINT pt = ScreenPointOf(c.hwnd, c.ptClient.x, c.ptClient.y);
        input.MouseMove(pt.x, pt.y);
        // Press and release with no pump between them: one right click.
        input.ButtonDown(tw::display::MouseButton::Right, pt.x, pt.y);
        input.ButtonUp(tw::display::MouseButton::Right, pt.x, pt.y);
        Pump();
        // Exactly one request for each click.
        ASSERT_EQ(1u, pFrame->menus.size()) << c.ptClient.x;
        EXPECT_EQ(c.wExpected, pFrame->menus[0].first);
        // lParam packs the screen point as MAKELPARAM does.
        EXPECT_EQ((LPARAM)MAKELPARAM(pt.x, pt.y), pFrame->menus[0].second);
        // Cleared so the next case counts only its own request.
        pFrame->menus.clear();
    }
}

}  // namespace
