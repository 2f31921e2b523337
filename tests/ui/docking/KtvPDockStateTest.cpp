// The docking layout saved as one binary value and restored in a new frame:
// docked split panes, tabbed groups, floating single and multi-pane frames and
// auto-hidden panes come back where they were and save to the same bytes; damaged values
// (cut short anywhere, unknown ids, a tabbed bar that no longer exists) never
// crash, leave no stray window, and either load what they can or leave the
// default layout untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tests/ui/docking/DockingPaneTest.h"
#include "ui/controls/KtvPBaseTabWnd.h"
#include "ui/docking/KtvPAutoHideDockBar.h"
#include "ui/docking/KtvPAutoHideToolBar.h"
#include "ui/docking/KtvPBaseTabbedBar.h"
#include "ui/docking/KtvPDockManager.h"
#include "ui/docking/KtvPMultiMiniFrameWnd.h"
#include "ui/frames/KtvPRegistry.h"
#include "ui/frames/KtvPVisualManager.h"
#include "ui/frames/KtvPVisualManager2003.h"
#include "ui/frames/KtvPVisualManagerXP.h"
#include "ui/frames/KtvPRegistryFactory.h"
#include "ui/frames/KtvRegPath.h"

namespace {

using tw::test::DockingPaneTest;
using tw::test::ExpectOutsideFixedPane;
using tw::test::KtvTestDockFrame;
using tw::test::TestPane;

constexpr UINT kFrameID = 131;

// Where a pane is, as a user sees it.
struct Place {
    bool bFloating = false;
    bool bAutoHidden = false;
    bool bVisible = false;
    DWORD dwAlignment = 0;
    CRect rect;          // docked: in the frame's client area; floating: on the screen
    int nFrameMates = 0;  // panes sharing its floating frame
    int nTabs = 0;        // tabs of the tabbed bar it is a tab of
    bool operator==(const Place& o) const
    {
        return bFloating == o.bFloating && bAutoHidden == o.bAutoHidden && bVisible == o.bVisible &&
               dwAlignment == o.dwAlignment && rect == o.rect && nFrameMates == o.nFrameMates && nTabs == o.nTabs;
    }
};

std::ostream& operator<<(std::ostream& os, const Place& p)
{
    return os << (p.bFloating ? "floating" : p.bAutoHidden ? "auto-hidden" : "docked") << " side " << p.dwAlignment
              << (p.bVisible ? " visible" : " hidden") << " (" << p.rect.left << "," << p.rect.top << ","
              << p.rect.right << "," << p.rect.bottom << ") mates " << p.nFrameMates << " tabs " << p.nTabs;
}

class DockStateTest : public DockingPaneTest {
protected:
    void SetUp() override
    {
        DockingPaneTest::SetUp();
        ASSERT_TRUE(manager->EnableAutoHideBars(CBRS_ALIGN_ANY));
    }

    TestPane* Pane(UINT nID, DWORD dwSide, bool bMulti = false)
    {
        auto* pPane = new TestPane(RGB(40 * nID % 256, 90, 160));
        CString strCaption;
        strCaption.Format("Pane %u", nID);
        const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_LEFT | (bMulti ? CBRS_FLOAT_MULTI : 0);
        EXPECT_TRUE(pPane->Create(strCaption, frame, CRect(0, 0, 140, 110), TRUE, nID, dwStyle, 0x20,
                                  tw::test::kPaneStyle));
        pPane->EnableDocking(CBRS_ALIGN_ANY);
        EXPECT_TRUE(pPane->DockToFrameWindow(dwSide));
        Pump();
        m_panes[nID] = pPane;
        return pPane;
    }

    // The panes of every layout, each at its default side.
    void DefaultPanes()
    {
        Pane(1, CBRS_ALIGN_LEFT);
        Pane(2, CBRS_ALIGN_LEFT);
        Pane(3, CBRS_ALIGN_RIGHT);
        Pane(4, CBRS_ALIGN_TOP);
        Pane(5, CBRS_ALIGN_RIGHT, true);
        Pane(6, CBRS_ALIGN_RIGHT, true);
        Pane(7, CBRS_ALIGN_BOTTOM);
        Pane(8, CBRS_ALIGN_RIGHT);
    }

    // Split docked panes, a floating pane, two panes floating together, an
    // auto-hidden pane and, unless told otherwise, a tabbed pair.
    void ArrangeEveryKind(bool bTabs = true)
    {
        TestPane* p1 = m_panes[1];
        TestPane* p2 = m_panes[2];
        ASSERT_TRUE(p2->DockNextToBar(p1, CBRS_ALIGN_BOTTOM, nullptr));
        ASSERT_TRUE(m_panes[4]->FloatControlBar(CRect(200, 120, 360, 230), KTVP_DM_DBL_CLICK, TRUE));
        ASSERT_TRUE(m_panes[5]->FloatControlBar(CRect(380, 250, 560, 420), KTVP_DM_DBL_CLICK, TRUE));
        Pump();
        auto* pMulti = dynamic_cast<CKtvPMultiMiniFrameWnd*>(m_panes[5]->GetParentMiniFrame());
        ASSERT_NE(nullptr, pMulti);
        ASSERT_TRUE(m_panes[6]->FloatControlBar(CRect(300, 300, 400, 380), KTVP_DM_DBL_CLICK, TRUE));
        Pump();
        const CRect rect5 = Rect(m_panes[5]);
        ::SetCursorPos(rect5.CenterPoint().x, rect5.bottom - 5);
        ASSERT_FALSE(pMulti->DockBarIntoFrame(m_panes[6]));
        Pump();
        ASSERT_NE(nullptr, m_panes[7]->SetAutoHideMode(TRUE, CBRS_ALIGN_BOTTOM, nullptr, FALSE));
        Pump();
        if (!bTabs) {
            return;
        }
        m_panes[8]->UndockControlBar(FALSE);
        ASSERT_NE(nullptr, m_panes[8]->AttachToTabbedBar(m_panes[3], KTVP_DM_MOUSE, TRUE));
        Pump();
    }

    Place PlaceOf(UINT nID)
    {
        TestPane* pPane = m_panes[nID];
        Place place;
        place.bFloating = pPane->GetParentMiniFrame(TRUE) != nullptr;
        place.bAutoHidden = pPane->IsAutoHideMode() != FALSE;
        place.bVisible = pPane->IsVisible() != FALSE;
        place.dwAlignment = place.bFloating ? 0 : pPane->GetCurrentAlignment();
        CWnd* pPlaced = pPane;
        if (CKtvPBaseTabbedBar* pTabbed = pPane->GetParentTabbedBar()) {
            place.nTabs = pTabbed->GetTabsNum();
            pPlaced = pTabbed;
            place.bFloating = pTabbed->GetParentMiniFrame(TRUE) != nullptr;
            place.dwAlignment = pTabbed->GetCurrentAlignment();
        }
        place.rect = place.bFloating || place.bAutoHidden ? Rect(pPlaced) : ClientRectOf(pPlaced);
        if (place.bAutoHidden) {
            place.rect = CRect();
        }
        if (CKtvPMiniFrameWnd* pFrame = pPane->GetParentMiniFrame(TRUE)) {
            place.nFrameMates = pFrame->GetControlBarCount();
        }
        return place;
    }

    std::map<UINT, Place> Places()
    {
        std::map<UINT, Place> places;
        for (const auto& [nID, pPane] : m_panes) {
            places[nID] = PlaceOf(nID);
        }
        return places;
    }

    std::vector<BYTE> StoredBytes(LPCTSTR lpszProfile)
    {
        CKtvPRegistryFactory factory;
        CKtvPRegistry& reg = factory.Create(FALSE, TRUE);
        CString strKey;
        strKey.Format("%sKtvPDockManager-%d", (LPCTSTR)KtvGetRegPath(CKtvPDockManager::m_szSection, lpszProfile),
                      (int)kFrameID);
        BYTE* pData = nullptr;
        UINT nBytes = 0;
        if (!reg.Open(strKey) || !reg.Read("DockingCBAndSliders", &pData, &nBytes)) {
            return {};
        }
        std::vector<BYTE> bytes(pData, pData + nBytes);
        delete[] pData;
        return bytes;
    }

    // The frame made cxy[0] x cxy[1] and laid out.
    void SizeFrame(const int (&cxy)[2])
    {
        frame->SetWindowPos(nullptr, 0, 0, cxy[0], cxy[1], SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        frame->RecalcLayout();
        Pump();
    }

    // Panes 1 and 2 sharing the right column, 2 docked on that side of 1.
    void TwoPanesAtTheRight(DWORD dwSideOfFirst)
    {
        Pane(1, CBRS_ALIGN_RIGHT);
        TestPane* pSecond = Pane(2, CBRS_ALIGN_RIGHT);
        pSecond->UndockControlBar(FALSE);
        ASSERT_TRUE(pSecond->DockNextToBar(m_panes[1], dwSideOfFirst, nullptr));
        Pump();
    }

    // The old frame goes with all its windows; a new one takes its place.
    void NewFrame(int cx = 600, int cy = 400)
    {
        frame->DestroyWindow();
        Pump();
        m_panes.clear();
        frame = new KtvTestDockFrame;
        ASSERT_TRUE(frame->CreateFrame(20, 20, cx, cy));
        ASSERT_TRUE(frame->m_dockManager.EnableDocking(CBRS_ALIGN_ANY));
        ASSERT_TRUE(frame->m_dockManager.EnableAutoHideBars(CBRS_ALIGN_ANY));
        manager = &frame->m_dockManager;
    }

    // Pinned by its pin, then left alone with the mouse far away until it has slid away.
    void Pin(CKtvPDockingControlBar* pPane)
    {
        ClickCaptionButton(pPane, KTVP_HTPIN);
        frame->SetFocus();
        MoveAway();
        Advance(CKtvPDockingControlBar::m_nAutoHideConditionDelay + 10);
        for (const auto& each : m_panes)
            FinishSlide(each.second);
    }

    // Slid out from its button and unpinned by its pin, then the focus elsewhere.
    void Unpin(CKtvPDockingControlBar* pPane)
    {
        SlideOut(pPane);
        ASSERT_TRUE(pPane->IsWindowVisible());
        ClickCaptionButton(pPane, KTVP_HTPIN);
        ASSERT_FALSE(pPane->IsAutoHideMode());
        frame->SetFocus();
        MoveAway();
        Pump();
    }

    // Every window on the screen: the frame's children and the top-level ones.
    static int WindowCount(CWnd* pFrame)
    {
        int nCount = 0;
        for (HWND h = ::GetWindow(::GetDesktopWindow(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
            nCount++;
        }
        for (HWND h = ::GetWindow(pFrame->GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
            nCount++;
        }
        return nCount;
    }

    std::map<UINT, TestPane*> m_panes;
};

TEST_F(DockStateTest, AnEmptyLayoutIsFourZeroCounts)
{
    const std::vector<BYTE> bytes = tw::test::StoreObject(*manager);
    EXPECT_EQ(std::vector<BYTE>(16, 0), bytes);
    ASSERT_TRUE(manager->LoadLayoutBytes(const_cast<BYTE*>(bytes.data()), (UINT)bytes.size()));
    EXPECT_FALSE(manager->IsLastLoadFailed());
}

TEST_F(DockStateTest, EveryKindOfLayoutComesBackInANewFrame)
{
    for (bool bTabs : {false, true}) {
        SCOPED_TRACE(bTabs ? "with a tabbed pair" : "without tabs");
        const CString strProfile = bTabs ? "EveryKindTabbed" : "EveryKind";
        DefaultPanes();
        ArrangeEveryKind(bTabs);
        const std::map<UINT, Place> before = Places();
        ASSERT_TRUE(manager->SaveState(strProfile, kFrameID));
        const std::vector<BYTE> bytesBefore = StoredBytes(strProfile);
        ASSERT_FALSE(bytesBefore.empty());

        NewFrame();
        DefaultPanes();
        ASSERT_TRUE(manager->LoadState(strProfile, kFrameID));
        manager->SetDockState();
        Pump();
        const std::map<UINT, Place> after = Places();
        for (const auto& [nID, place] : before) {
            EXPECT_EQ(place, after.at(nID)) << "pane " << nID;
        }
        EXPECT_EQ(m_panes[5]->GetParentMiniFrame(), m_panes[6]->GetParentMiniFrame());
        if (bTabs) {
            EXPECT_EQ(m_panes[3]->GetParentTabbedBar(), m_panes[8]->GetParentTabbedBar());
        }
        ASSERT_TRUE(manager->SaveState(strProfile, kFrameID));
        EXPECT_EQ(bytesBefore, StoredBytes(strProfile)) << "saving again gives the same bytes";
        NewFrame();
    }
}

// A program's frame reaches its size after its layout is loaded, through
// sizes of its own: smaller, larger and back. The split panes are where they
// were stored once the frame is at the size it had then, however it got there;
// a split moved after that is laid out from where it was moved to.
TEST_F(DockStateTest, ALayoutLoadedBeforeTheFrameHasItsSizeIsAsStoredAtThatSize)
{
    DefaultPanes();
    ArrangeEveryKind();
    const std::map<UINT, Place> before = Places();
    ASSERT_TRUE(manager->SaveState("Sizes", kFrameID));

    NewFrame(580, 360);
    DefaultPanes();
    ASSERT_TRUE(manager->LoadState("Sizes", kFrameID));
    manager->SetDockState();
    Pump();
    // The frame's client area sized as the desktop sizes a window.
    auto clientSize = [&](int cx, int cy) {
        CRect rectWindow;
        CRect rectClient;
        frame->GetWindowRect(rectWindow);
        frame->GetClientRect(rectClient);
        frame->SetWindowPos(nullptr, 0, 0, cx + rectWindow.Width() - rectClient.Width(),
                            cy + rectWindow.Height() - rectClient.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Pump();
    };
    for (const CSize size : {CSize(600, 392), CSize(600, 410), CSize(600, 400)})
        clientSize(size.cx, size.cy);
    const std::map<UINT, Place> after = Places();
    for (const auto& [nID, place] : before) {
        EXPECT_EQ(place, after.at(nID)) << "pane " << nID;
    }

    // The split moved by the user: the frame's next sizes start from there,
    // not from the stored split.
    BOOL bLeft = FALSE;
    CKtvPBarContainer* pNode = m_panes[1]->GetDefaultSlider()->GetContainerManager()->FindContainer(m_panes[1], bLeft);
    ASSERT_NE(nullptr, pNode);
    const int nStored = ClientRectOf(m_panes[1]).Height();
    pNode->MoveInnerSlider(30);
    Pump();
    ASSERT_EQ(nStored + 30, ClientRectOf(m_panes[1]).Height());
    for (const int cy : {401, 400})
        clientSize(600, cy);
    EXPECT_NEAR(nStored + 30, ClientRectOf(m_panes[1]).Height(), 1);
}

// A layout stored in a wide frame, its panes wider than a narrower frame
// can hold beside a document: read there, the panes leave the document area
// its room, and the layout stored again keeps that room.
TEST_F(DockStateTest, ALayoutStoredWithoutRoomForTheDocumentAreaIsRepairedWhenRead)
{
    NewFrame(1000, 400);
    Pane(1, CBRS_ALIGN_LEFT);
    Pane(3, CBRS_ALIGN_RIGHT);
    m_panes[1]->GetDefaultSlider()->MoveSlider(CSize(300, 0));
    m_panes[3]->GetDefaultSlider()->MoveSlider(CSize(-250, 0));
    Pump();
    ASSERT_GT(Rect(m_panes[1]).Width() + Rect(m_panes[3]).Width(), 560) << "no room for a document in 600 pixels";
    ASSERT_TRUE(manager->SaveState("Wide", kFrameID));

    const CSize sizeMin = CKtvPDockManager::m_sizeMinDocumentArea;
    for (const char* lpszRead : {"Wide", "Repaired"}) {
        SCOPED_TRACE(lpszRead);
        NewFrame(600, 400);
        Pane(1, CBRS_ALIGN_LEFT);
        Pane(3, CBRS_ALIGN_RIGHT);
        ASSERT_TRUE(manager->LoadState(lpszRead, kFrameID));
        manager->SetDockState();
        Pump();
        const CRect rectView = manager->GetClientAreaBounds();
        EXPECT_GE(rectView.Width(), sizeMin.cx) << "(" << rectView.left << ", " << rectView.right << ")";
        EXPECT_LE(ClientRectOf(m_panes[1]).right, rectView.left);
        EXPECT_GE(ClientRectOf(m_panes[3]).left, rectView.right);
        ASSERT_TRUE(manager->SaveState("Repaired", kFrameID));
    }
}

// With the program's minimum for the document area: a layout whose panes
// leave the documents less than that, read in a smaller frame, gives each
// side's pane the same part of what the documents can spare.
TEST_F(DockStateTest, ARepairedLayoutSharesTheRoomLeftInProportion)
{
    CKtvPDockManager::m_sizeMinDocumentArea = CSize(320, 200);
    NewFrame(1200, 600);
    Pane(1, CBRS_ALIGN_LEFT);
    Pane(3, CBRS_ALIGN_RIGHT);
    m_panes[1]->GetDefaultSlider()->MoveSlider(CSize(360, 0));
    m_panes[3]->GetDefaultSlider()->MoveSlider(CSize(-160, 0));
    Pump();
    const int nLeft = Rect(m_panes[1]).Width();
    const int nRight = Rect(m_panes[3]).Width();
    ASSERT_EQ(500, nLeft);
    ASSERT_EQ(300, nRight);
    ASSERT_TRUE(manager->SaveState("Wide", kFrameID));

    NewFrame(800, 500);
    Pane(1, CBRS_ALIGN_LEFT);
    Pane(3, CBRS_ALIGN_RIGHT);
    ASSERT_TRUE(manager->LoadState("Wide", kFrameID));
    manager->SetDockState();
    Pump();
    ASSERT_EQ(CSize(320, 200), manager->GetMinDocumentArea());
    const CRect rectView = manager->GetClientAreaBounds();
    EXPECT_GE(rectView.Width(), 320) << "(" << rectView.left << ", " << rectView.right << ")";
    EXPECT_LE(rectView.Width(), 330) << "the panes keep what the documents can spare";
    const double dStored = double(nLeft) / nRight;
    const double dRead = double(Rect(m_panes[1]).Width()) / Rect(m_panes[3]).Width();
    EXPECT_NEAR(dStored, dRead, 0.05) << Rect(m_panes[1]).Width() << " and " << Rect(m_panes[3]).Width();
}

// Where a stored value holds the given run of ints, by byte offset (records of
// strings leave the ints after them at any offset).
std::vector<size_t> RunsOf(const std::vector<BYTE>& bytes, const std::vector<int>& run)
{
    std::vector<BYTE> wanted(run.size() * 4);
    std::memcpy(wanted.data(), run.data(), wanted.size());
    std::vector<size_t> found;
    for (auto it = bytes.begin(); (it = std::search(it, bytes.end(), wanted.begin(), wanted.end())) != bytes.end(); ++it) {
        found.push_back((size_t)(it - bytes.begin()));
    }
    return found;
}

// A tabbed bar has no id of its own: the layout names it by its first tab, which
// it keeps whichever tabs are hidden, so a hidden first tab still names it and
// the pair comes back with that tab still hidden.
TEST_F(DockStateTest, ATabbedBarIsNamedByItsFirstTabEvenWhenThatTabIsHidden)
{
    DefaultPanes();
    ArrangeEveryKind();
    CKtvPBaseTabbedBar* pTabbed = m_panes[3]->GetParentTabbedBar();
    ASSERT_NE(nullptr, pTabbed);
    ASSERT_EQ(m_panes[3], pTabbed->FindBarByTabNumber(0));
    m_panes[3]->ShowControlBar(FALSE, FALSE, FALSE);
    Pump();
    int iVisible = -1;
    ASSERT_EQ(m_panes[8], pTabbed->GetFirstVisibleTab(iVisible)) << "the first tab is hidden";

    ASSERT_TRUE(manager->SaveState("HiddenFirstTab", kFrameID));
    const std::vector<BYTE> bytes = StoredBytes("HiddenFirstTab");
    // The docked-layout entry (1, -1, id) and the split layout's list of one bar (1, -1, id).
    EXPECT_EQ(2u, RunsOf(bytes, {1, -1, 3}).size()) << "both name the first tab";
    EXPECT_TRUE(RunsOf(bytes, {-1, 8}).empty()) << "neither names the first visible tab";
    const std::map<UINT, Place> before = Places();

    NewFrame();
    DefaultPanes();
    ASSERT_TRUE(manager->LoadState("HiddenFirstTab", kFrameID));
    manager->SetDockState();
    Pump();
    ASSERT_NE(nullptr, m_panes[3]->GetParentTabbedBar());
    EXPECT_EQ(m_panes[3]->GetParentTabbedBar(), m_panes[8]->GetParentTabbedBar());
    EXPECT_EQ(before.at(3), PlaceOf(3));
    EXPECT_EQ(before.at(8), PlaceOf(8));
    NewFrame();
}

}  // namespace

namespace {

class DamagedStateTest : public DockStateTest {
protected:
    // The stored bytes of every kind of layout, and a new frame with the panes at their default places.
    std::vector<BYTE> EveryKindThenDefaults(LPCTSTR lpszProfile)
    {
        DefaultPanes();
        ArrangeEveryKind();
        EXPECT_TRUE(manager->SaveState(lpszProfile, kFrameID));
        std::vector<BYTE> bytes = StoredBytes(lpszProfile);
        NewFrame();
        DefaultPanes();
        return bytes;
    }

    static void Append(std::vector<BYTE>& bytes, int n)
    {
        const BYTE* p = reinterpret_cast<const BYTE*>(&n);
        bytes.insert(bytes.end(), p, p + 4);
    }
};

TEST_F(DamagedStateTest, AValueCutShortAnywhereFailsAndLeavesTheDefaultLayout)
{
    const std::vector<BYTE> bytes = EveryKindThenDefaults("CutShort");
    ASSERT_GT(bytes.size(), 100u);
    const std::map<UINT, Place> places = Places();
    const int nWindows = WindowCount(frame);
    for (UINT n = 0; n < bytes.size(); n++) {
        std::vector<BYTE> cut(bytes.begin(), bytes.begin() + n);
        cut.push_back(0);  // the buffer is never empty; only n bytes are given
        ASSERT_FALSE(manager->LoadLayoutBytes(cut.data(), n)) << "cut at " << n;
        EXPECT_TRUE(manager->IsLastLoadFailed());
        manager->SetDockState();
        Pump();
        ASSERT_EQ(nWindows, WindowCount(frame)) << "cut at " << n;
        ASSERT_TRUE(places == Places()) << "cut at " << n;
    }
    // A later good load is applied again.
    ASSERT_TRUE(manager->LoadLayoutBytes(const_cast<BYTE*>(bytes.data()), (UINT)bytes.size()));
    manager->SetDockState();
    Pump();
    EXPECT_TRUE(PlaceOf(7).bAutoHidden);
}

TEST_F(DamagedStateTest, AValueOfOtherPanesLeavesTheDefaultLayoutAndNoStrayWindow)
{
    DefaultPanes();
    ArrangeEveryKind();
    ASSERT_TRUE(manager->SaveState("OtherPanes", kFrameID));
    const std::vector<BYTE> bytes = StoredBytes("OtherPanes");
    NewFrame();
    for (UINT nID : {11u, 12u, 13u}) {
        Pane(nID, nID == 13 ? CBRS_ALIGN_RIGHT : CBRS_ALIGN_LEFT);
    }
    const std::map<UINT, Place> places = Places();
    const int nWindows = WindowCount(frame);
    manager->LoadLayoutBytes(const_cast<BYTE*>(bytes.data()), (UINT)bytes.size());
    manager->SetDockState();
    Pump();
    EXPECT_EQ(nWindows, WindowCount(frame));
    for (const auto& [nID, place] : places) {
        EXPECT_EQ(place, PlaceOf(nID)) << "pane " << nID;
    }
    EXPECT_EQ(0, (int)manager->GetMiniFrames().GetCount());
}

// A tabbed bar of the stored layout that the frame no longer has: its record is
// passed over and the rest of the layout still comes back.
TEST_F(DamagedStateTest, AStoredTabbedBarThatIsGoneIsPassedOver)
{
    std::vector<BYTE> bytes = EveryKindThenDefaults("GoneTabs");
    ASSERT_GE(bytes.size(), 4u);
    std::vector<BYTE> patched;
    Append(patched, 1);     // one tabbed bar
    Append(patched, 4242);  // that no bar answers to
    Append(patched, 2);     // its tab window: two tabs
    for (const char* lpszLabel : {"Gone", "Also gone"}) {
        const BYTE nLength = (BYTE)strlen(lpszLabel);
        patched.push_back(nLength);
        patched.insert(patched.end(), lpszLabel, lpszLabel + nLength);
        for (int nValue : {1, 4243, 1, -1, -1}) {
            Append(patched, nValue);
        }
    }
    Append(patched, 0);  // active tab
    Append(patched, 0);  // location
    patched.insert(patched.end(), bytes.begin() + 4, bytes.end());

    ASSERT_TRUE(manager->LoadLayoutBytes(patched.data(), (UINT)patched.size()));
    manager->SetDockState();
    Pump();
    EXPECT_TRUE(PlaceOf(7).bAutoHidden);
    EXPECT_TRUE(PlaceOf(4).bFloating);
    EXPECT_EQ(m_panes[5]->GetParentMiniFrame(), m_panes[6]->GetParentMiniFrame());
    EXPECT_EQ(m_panes[1]->GetDefaultSlider(), m_panes[2]->GetDefaultSlider());
}

TEST(AutoHideRecordTest, SiblingIdsComeBackReversedWithoutTheEmptyOnes)
{
    KtvAutoHideBarInfo info;
    info.m_nBarID = 7;
    info.m_dwBarAlignment = CBRS_ALIGN_BOTTOM;
    info.m_bIsVisible = TRUE;
    for (UINT nID : {3u, (UINT)-1, 5u, 9u}) {
        info.m_lstSiblingBars.AddTail(nID);
    }
    info.m_rectBar = CRect(1, 2, 3, 4);
    info.m_bFirstInGroup = TRUE;
    info.m_bLastInGroup = FALSE;
    info.m_bActiveInGroup = FALSE;
    const std::vector<BYTE> bytes = tw::test::StoreObject(info);
    EXPECT_EQ(15u * 4, bytes.size());

    KtvAutoHideBarInfo loaded;
    tw::test::LoadObject(loaded, bytes);
    EXPECT_EQ(7, loaded.m_nBarID);
    EXPECT_EQ((DWORD)CBRS_ALIGN_BOTTOM, loaded.m_dwBarAlignment);
    std::vector<UINT> ids;
    for (POSITION pos = loaded.m_lstSiblingBars.GetHeadPosition(); pos != nullptr;) {
        ids.push_back(loaded.m_lstSiblingBars.GetNext(pos));
    }
    EXPECT_EQ((std::vector<UINT>{9, 5, 3}), ids);
    EXPECT_EQ(CRect(1, 2, 3, 4), loaded.m_rectBar);
    EXPECT_TRUE(loaded.m_bFirstInGroup);
    EXPECT_FALSE(loaded.m_bLastInGroup);
    EXPECT_FALSE(loaded.m_bActiveInGroup);
}

}  // namespace

namespace {

// The screen after a restore in a new frame is the screen before: split panes,
// a tabbed pair, a floating frame of two panes, a floating pane and the strip
// with the button of an auto-hidden pane.
TEST_F(DockStateTest, TheRestoredLayoutLooksExactlyAsBefore)
{
    auto settle = [&] {
        // The focus in the frame, and the floating frames told so as at idle time.
        frame->SetFocus();
        manager->SendMessageToMiniFrames(WM_IDLEUPDATECMDUI, TRUE, 0);
        Pump();
        ::RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        Pump();
    };
    DefaultPanes();
    ArrangeEveryKind();
    settle();
    const std::vector<uint32_t> before = tw::test::ScreenPixels();
    ASSERT_TRUE(manager->SaveState("Looks", kFrameID));

    NewFrame();
    DefaultPanes();
    ASSERT_TRUE(manager->LoadState("Looks", kFrameID));
    manager->SetDockState();
    settle();
    const std::vector<uint32_t> after = tw::test::ScreenPixels();
    ASSERT_EQ(before.size(), after.size());
    size_t nDiffering = 0;
    for (size_t i = 0; i < before.size(); i++) {
        nDiffering += before[i] != after[i] ? 1 : 0;
    }
    EXPECT_EQ(0u, nDiffering);
}

}  // namespace

namespace {

// Panes pinned as one group of a tabbed bar come back as one group, and
// unpinned after the restore they are tabs of one bar again.
TEST_F(DockStateTest, AnAutoHiddenGroupComesBackAsOneGroup)
{
    auto pinnedGroup = [&] {
        Pane(1, CBRS_ALIGN_LEFT);
        Pane(2, CBRS_ALIGN_LEFT);
        Pane(3, CBRS_ALIGN_LEFT);
        for (UINT nID : {2u, 3u}) {
            m_panes[nID]->UndockControlBar(FALSE);
            EXPECT_NE(nullptr, m_panes[nID]->AttachToTabbedBar(m_panes[1], KTVP_DM_MOUSE, TRUE));
        }
        Pump();
    };
    pinnedGroup();
    CKtvPBaseTabbedBar* pTabbed = m_panes[1]->GetParentTabbedBar();
    ASSERT_NE(nullptr, pTabbed);
    ClickCaptionButton(pTabbed, KTVP_HTPIN);
    frame->SetFocus();
    Pump();
    auto groupFlags = [&] {
        std::vector<int> flags;
        for (UINT nID : {1u, 2u, 3u}) {
            CKtvPAutoHideToolBar* pToolBar = m_panes[nID]->GetAutoHideToolBar();
            EXPECT_NE(nullptr, pToolBar);
            if (pToolBar != nullptr) {
                flags.push_back(pToolBar->IsFirstInGroup() * 4 + pToolBar->IsLastInGroup() * 2 +
                                pToolBar->IsActiveInGroup());
            }
        }
        return flags;
    };
    const std::vector<int> flagsBefore = groupFlags();
    ASSERT_EQ(3u, flagsBefore.size());
    ASSERT_TRUE(manager->SaveState("PinnedGroup", kFrameID));

    NewFrame();
    Pane(1, CBRS_ALIGN_LEFT);
    Pane(2, CBRS_ALIGN_RIGHT);
    Pane(3, CBRS_ALIGN_TOP);
    ASSERT_TRUE(manager->LoadState("PinnedGroup", kFrameID));
    manager->SetDockState();
    frame->SetFocus();
    Pump();
    for (UINT nID : {1u, 2u, 3u}) {
        EXPECT_TRUE(m_panes[nID]->IsAutoHideMode()) << "pane " << nID;
        EXPECT_EQ((DWORD)CBRS_ALIGN_LEFT, m_panes[nID]->GetCurrentAlignment()) << "pane " << nID;
    }
    EXPECT_EQ(flagsBefore, groupFlags());

    auto* pStrip = dynamic_cast<CKtvPAutoHideDockBar*>(manager->FindDockBar(CBRS_ALIGN_LEFT, FALSE));
    ASSERT_NE(nullptr, pStrip);
    pStrip->UnSetAutoHideMode(nullptr);
    Pump();
    CKtvPBaseTabbedBar* pBack = m_panes[1]->GetParentTabbedBar();
    ASSERT_NE(nullptr, pBack);
    EXPECT_EQ(pBack, m_panes[2]->GetParentTabbedBar());
    EXPECT_EQ(pBack, m_panes[3]->GetParentTabbedBar());
    EXPECT_EQ(3, pBack->GetTabsNum());
}

}  // namespace

namespace {

// A floating frame of several panes, one place of it a tabbed pair, comes back
// whole: the same panes and split, the same active tab, and the same bytes when
// saved again.
TEST_F(DockStateTest, AFloatingFrameWithATabbedPairComesBackWhole)
{
    auto panes = [&] {
        Pane(5, CBRS_ALIGN_RIGHT, true);
        Pane(6, CBRS_ALIGN_RIGHT, true);
        Pane(9, CBRS_ALIGN_LEFT, true);
    };
    panes();
    ASSERT_TRUE(m_panes[5]->FloatControlBar(CRect(300, 150, 480, 330), KTVP_DM_DBL_CLICK, TRUE));
    ASSERT_TRUE(m_panes[6]->FloatControlBar(CRect(100, 300, 200, 380), KTVP_DM_DBL_CLICK, TRUE));
    Pump();
    auto* pMulti = dynamic_cast<CKtvPMultiMiniFrameWnd*>(m_panes[5]->GetParentMiniFrame());
    ASSERT_NE(nullptr, pMulti);
    const CRect rect5 = Rect(m_panes[5]);
    ::SetCursorPos(rect5.right - 5, rect5.CenterPoint().y);
    ASSERT_FALSE(pMulti->DockBarIntoFrame(m_panes[6]));
    Pump();
    m_panes[9]->UndockControlBar(FALSE);
    ASSERT_NE(nullptr, m_panes[9]->AttachToTabbedBar(m_panes[6], KTVP_DM_MOUSE, TRUE));
    Pump();
    ASSERT_EQ(pMulti, m_panes[9]->GetParentTabbedBar()->GetParentMiniFrame());
    const CRect rectFrame = Rect(pMulti);
    const bool bFiveLeft = Rect(m_panes[5]).right <= Rect(m_panes[6]->GetParentTabbedBar()).left;
    const CRect rect5Before = Rect(m_panes[5]);
    const CRect rectTabsBefore = Rect(m_panes[6]->GetParentTabbedBar());
    ASSERT_TRUE(manager->SaveState("FloatingTabs", kFrameID));
    const std::vector<BYTE> bytesBefore = StoredBytes("FloatingTabs");

    NewFrame();
    panes();
    ASSERT_TRUE(manager->LoadState("FloatingTabs", kFrameID));
    manager->SetDockState();
    Pump();
    CKtvPBaseTabbedBar* pTabbed = m_panes[9]->GetParentTabbedBar();
    ASSERT_NE(nullptr, pTabbed);
    EXPECT_EQ(pTabbed, m_panes[6]->GetParentTabbedBar());
    CKtvPMiniFrameWnd* pFrame = m_panes[5]->GetParentMiniFrame();
    ASSERT_NE(nullptr, pFrame);
    EXPECT_EQ(pFrame, pTabbed->GetParentMiniFrame());
    EXPECT_EQ(2, pTabbed->GetTabsNum());
    EXPECT_EQ(2, pFrame->GetControlBarCount());
    EXPECT_EQ(rectFrame, Rect(pFrame));
    EXPECT_EQ(bFiveLeft, Rect(m_panes[5]).right <= Rect(pTabbed).left) << "the split keeps its sides";
    EXPECT_EQ(1, (int)manager->GetMiniFrames().GetCount());
    EXPECT_EQ(rect5Before, Rect(m_panes[5])) << "the split keeps its proportions";
    EXPECT_EQ(rectTabsBefore, Rect(pTabbed));
    EXPECT_EQ(1, pTabbed->GetUnderlinedWindow()->GetActiveTab()) << "the last attached tab stays active";
    ASSERT_TRUE(manager->SaveState("FloatingTabs", kFrameID));
    EXPECT_EQ(bytesBefore, StoredBytes("FloatingTabs")) << "saving again gives the same bytes";
}

}  // namespace

namespace {

// Two panes of the program share one control id; a layout with both, one of
// them floating, still saves, loads and applies, and neither pane is lost.
TEST_F(DockStateTest, TwoPanesSharingAnIdStillLoadTheirLayout)
{
    constexpr UINT kSharedID = 40267;
    auto twoPanes = [&] {
        std::vector<TestPane*> panes;
        for (DWORD dwSide : {(DWORD)CBRS_ALIGN_LEFT, (DWORD)CBRS_ALIGN_RIGHT}) {
            auto* pPane = new TestPane(RGB(90, 90, 160));
            EXPECT_TRUE(pPane->Create("Shared", frame, CRect(0, 0, 140, 110), TRUE, kSharedID,
                                      WS_CHILD | WS_VISIBLE | CBRS_LEFT, 0x20, tw::test::kPaneStyle));
            pPane->EnableDocking(CBRS_ALIGN_ANY);
            EXPECT_TRUE(pPane->DockToFrameWindow(dwSide));
            panes.push_back(pPane);
        }
        Pump();
        return panes;
    };
    std::vector<TestPane*> panes = twoPanes();
    ASSERT_TRUE(panes[1]->FloatControlBar(CRect(250, 150, 400, 280), KTVP_DM_DBL_CLICK, TRUE));
    Pump();
    ASSERT_TRUE(manager->SaveState("SharedId", kFrameID));

    NewFrame();
    panes = twoPanes();
    const int nWindowsBefore = WindowCount(frame);
    ASSERT_TRUE(manager->LoadState("SharedId", kFrameID));
    EXPECT_FALSE(manager->IsLastLoadFailed());
    manager->SetDockState();
    Pump();
    int nFloating = 0;
    for (TestPane* pPane : panes) {
        ASSERT_TRUE(::IsWindow(pPane->GetSafeHwnd()));
        EXPECT_TRUE(pPane->IsVisible());
        nFloating += pPane->GetParentMiniFrame(TRUE) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(nFloating, 1) << "one of the two floats, as one did";
    EXPECT_LE(WindowCount(frame), nWindowsBefore + 1) << "at most the floating frame is new";
}

}  // namespace

namespace {

// Panes docked left (two as tabs), at the bottom and right, in that order, as
// a program lays them out the first time: the bottom pane runs under the right
// one to the frame's edge. The first restore keeps that, not only later ones,
// also into a frame that is smaller while it loads.
TEST_F(DockStateTest, AFirstLayoutComesBackAsItWasAtTheFirstRestore)
{
    auto make = [&] {
        Pane(1, CBRS_ALIGN_LEFT);
        TestPane* pTab = Pane(2, CBRS_ALIGN_LEFT);
        pTab->UndockControlBar(FALSE);
        ASSERT_EQ(pTab, pTab->AttachToTabbedBar(m_panes[1], KTVP_DM_SHOW, TRUE));
        Pane(7, CBRS_ALIGN_BOTTOM);
        Pane(3, CBRS_ALIGN_RIGHT);
        frame->RecalcLayout();
        Pump();
    };
    auto rects = [&] {
        std::vector<CRect> all;
        for (UINT nID : {1u, 7u, 3u})
            all.push_back(Rect(m_panes[nID]));
        return all;
    };
    make();
    const std::vector<CRect> before = rects();
    ASSERT_EQ(before[1].right, before[2].right) << "the bottom pane runs under the right one";
    ASSERT_TRUE(manager->SaveState("FirstLayout", kFrameID));

    // The program's frame is smaller while it loads and grows to the screen after.
    NewFrame();
    const CRect rectFrame = Rect(frame);
    frame->SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    make();
    ASSERT_TRUE(manager->LoadState("FirstLayout", kFrameID));
    manager->SetDockState();
    frame->SetWindowPos(nullptr, 0, 0, rectFrame.Width(), rectFrame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    frame->RecalcLayout();
    Pump();
    const std::vector<CRect> after = rects();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(tw::test::RectText(before[i]), tw::test::RectText(after[i])) << "pane " << i;
}

}  // namespace

namespace {

// A tab of the left group dragged onto the bottom pane, whose own tab then
// leaves for the right side: the tab left alone takes the new group's place
// at the bottom (listed after the split it sits in). Restored in a new frame
// where it starts as a tab of the left group again, it stands at the bottom,
// its group at the left without it, and each pane where it was; saved again,
// the layout is the same bytes. So too from a value stored before, where its
// record came ahead of its split's.
TEST_F(DockStateTest, APaneLeftAloneInItsGroupsPlaceComesBackThere)
{
    constexpr UINT kTab = 12;
    auto make = [&] {
        Pane(1, CBRS_ALIGN_LEFT);
        TestPane* pTab = Pane(kTab, CBRS_ALIGN_LEFT);
        pTab->UndockControlBar(FALSE);
        ASSERT_EQ(pTab, pTab->AttachToTabbedBar(m_panes[1], KTVP_DM_SHOW, TRUE));
        Pane(7, CBRS_ALIGN_BOTTOM);
        Pane(3, CBRS_ALIGN_RIGHT);
        frame->RecalcLayout();
        Pump();
    };
    make();
    CKtvPBaseTabbedBar* pLeftGroup = m_panes[1]->GetParentTabbedBar();
    ASSERT_NE(nullptr, pLeftGroup);
    ASSERT_TRUE(pLeftGroup->DetachControlBar(m_panes[kTab], FALSE));
    Pump();
    m_panes[kTab]->UndockControlBar(FALSE);
    ASSERT_EQ(m_panes[kTab], m_panes[kTab]->AttachToTabbedBar(m_panes[7], KTVP_DM_SHOW, TRUE));
    Pump();
    CKtvPBaseTabbedBar* pBottomGroup = m_panes[7]->GetParentTabbedBar();
    ASSERT_NE(nullptr, pBottomGroup);
    ASSERT_TRUE(pBottomGroup->DetachControlBar(m_panes[7], FALSE));
    Pump();
    ASSERT_TRUE(m_panes[7]->DockNextToBar(m_panes[3], CBRS_ALIGN_BOTTOM, nullptr));
    frame->RecalcLayout();
    Pump();
    ASSERT_EQ(nullptr, m_panes[kTab]->GetParentTabbedBar()) << "the tab left alone stands for its group";
    const std::map<UINT, Place> before = Places();
    ASSERT_EQ(DWORD(CBRS_ALIGN_BOTTOM), before.at(kTab).dwAlignment);
    ASSERT_TRUE(manager->SaveState("LeftAlone", kFrameID));
    const std::vector<BYTE> bytes = StoredBytes("LeftAlone");

    // The pane's record (docked, its id) right after its split's, which ends
    // with the panes it holds (one, the pane), moved ahead of every split's:
    // after the counts of the groups that cannot float (none) and of records.
    const std::vector<size_t> runs = RunsOf(bytes, {1, (int)kTab, 1, (int)kTab});
    ASSERT_EQ(1u, runs.size()) << "the pane's record follows its split's";
    ASSERT_EQ(0, bytes[0] | bytes[1] | bytes[2] | bytes[3]);
    const long nRecord = (long)runs[0] + 8;
    std::vector<BYTE> earlier = bytes;
    earlier.erase(earlier.begin() + nRecord, earlier.begin() + nRecord + 8);
    earlier.insert(earlier.begin() + 8, bytes.begin() + nRecord, bytes.begin() + nRecord + 8);

    for (const std::vector<BYTE>* stored : {&bytes, const_cast<const std::vector<BYTE>*>(&earlier)}) {
        SCOPED_TRACE(stored == &bytes ? "as stored now" : "the pane's record ahead of its split's");
        {
            CKtvPRegistryFactory factory;
            CKtvPRegistry& reg = factory.Create(FALSE, FALSE);
            CString strKey;
            strKey.Format("%sKtvPDockManager-%d", (LPCTSTR)KtvGetRegPath(CKtvPDockManager::m_szSection, "LeftAlone"),
                          (int)kFrameID);
            ASSERT_TRUE(reg.CreateKey(strKey));
            ASSERT_TRUE(reg.Write("DockingCBAndSliders", const_cast<LPBYTE>(stored->data()), (UINT)stored->size()));
        }
        NewFrame();
        make();
        ASSERT_TRUE(manager->LoadState("LeftAlone", kFrameID));
        manager->SetDockState();
        frame->RecalcLayout();
        Pump();
        const std::map<UINT, Place> after = Places();
        for (const auto& [nID, place] : before)
            EXPECT_EQ(place, after.at(nID)) << "pane " << nID;
        EXPECT_EQ(nullptr, m_panes[kTab]->GetParentTabbedBar());
        ASSERT_TRUE(manager->SaveState("LeftAlone", kFrameID));
        EXPECT_EQ(bytes, StoredBytes("LeftAlone")) << "saving again gives the same bytes";
    }
}

// A value saved after a layout was read wrongly names a pane twice: as a tab
// of a group and as the pane of a split of its own. Read, the pane stands in
// that split, the group keeps its other tab, and no split keeps room for a
// pane that is not in it (an empty band); saved and read again it stays so.
TEST_F(DockStateTest, APaneNamedBothAsATabAndInASplitOfItsOwnStandsInTheSplit)
{
    constexpr UINT kTab = 12;
    auto make = [&] {
        Pane(1, CBRS_ALIGN_LEFT);
        TestPane* pTab = Pane(kTab, CBRS_ALIGN_LEFT);
        pTab->UndockControlBar(FALSE);
        ASSERT_EQ(pTab, pTab->AttachToTabbedBar(m_panes[1], KTVP_DM_SHOW, TRUE));
        Pane(7, CBRS_ALIGN_BOTTOM);
        Pane(3, CBRS_ALIGN_RIGHT);
        frame->RecalcLayout();
        Pump();
    };
    make();
    ASSERT_TRUE(manager->SaveState("NamedTwice", kFrameID));
    std::vector<BYTE> bytes = StoredBytes("NamedTwice");
    // The bottom split's node (its pane, no second pane, no split, no nodes)
    // and the panes it lists: pane 7 there becomes the tab; pane 7's record
    // after them goes, as a tab has none.
    const std::vector<int> bottom = {7, 0, 0, 0, 0, 1, 7, 1, 7};
    const std::vector<size_t> runs = RunsOf(bytes, bottom);
    ASSERT_EQ(1u, runs.size());
    const std::vector<int> twice = {(int)kTab, 0, 0, 0, 0, 1, (int)kTab};
    std::memcpy(bytes.data() + runs[0], twice.data(), twice.size() * 4);
    bytes.erase(bytes.begin() + (long)(runs[0] + twice.size() * 4), bytes.begin() + (long)(runs[0] + bottom.size() * 4));
    int nRecords = 0;
    std::memcpy(&nRecords, bytes.data() + 4, 4);  // after the count of groups that cannot float (none)
    --nRecords;
    std::memcpy(bytes.data() + 4, &nRecords, 4);
    {
        CKtvPRegistryFactory factory;
        CKtvPRegistry& reg = factory.Create(FALSE, FALSE);
        CString strKey;
        strKey.Format("%sKtvPDockManager-%d", (LPCTSTR)KtvGetRegPath(CKtvPDockManager::m_szSection, "NamedTwice"),
                      (int)kFrameID);
        ASSERT_TRUE(reg.CreateKey(strKey));
        ASSERT_TRUE(reg.Write("DockingCBAndSliders", bytes.data(), (UINT)bytes.size()));
    }
    // Every split's panes stand in it, docked in the frame.
    auto splitsHoldTheirPanes = [&] {
        for (POSITION pos = manager->GetControlBars().GetHeadPosition(); pos != nullptr;) {
            auto* pSlider = dynamic_cast<CKtvPSlider*>(manager->GetControlBars().GetNext(pos));
            CObList lstHeld;
            if (pSlider != nullptr && pSlider->IsDefault())
                pSlider->GetControlBars(lstHeld);
            for (POSITION posHeld = lstHeld.GetHeadPosition(); posHeld != nullptr;) {
                auto* pBar = dynamic_cast<CKtvPDockingControlBar*>(lstHeld.GetNext(posHeld));
                EXPECT_TRUE(pBar != nullptr && pBar->GetDefaultSlider() == pSlider && pBar->GetParent() == frame)
                    << "a split keeps room for pane " << (pBar != nullptr ? pBar->GetDlgCtrlID() : 0);
            }
        }
    };
    std::map<UINT, Place> first;
    for (int nRead = 0; nRead < 2; nRead++) {
        SCOPED_TRACE(nRead == 0 ? "read once" : "saved and read again");
        NewFrame();
        make();
        ASSERT_TRUE(manager->LoadState("NamedTwice", kFrameID));
        manager->SetDockState();
        frame->RecalcLayout();
        Pump();
        EXPECT_EQ(nullptr, m_panes[kTab]->GetParentTabbedBar()) << "the tab stands in its split";
        EXPECT_EQ(DWORD(CBRS_ALIGN_BOTTOM), PlaceOf(kTab).dwAlignment);
        EXPECT_TRUE(PlaceOf(kTab).bVisible);
        splitsHoldTheirPanes();
        if (nRead == 0)
            first = Places();
        else
            EXPECT_TRUE(first == Places()) << "the second read shows the layout of the first";
        ASSERT_TRUE(manager->SaveState("NamedTwice", kFrameID));
    }
}

}  // namespace

namespace {

// Two panes sharing the right column, the frame made small and the layout
// saved so; a new frame reads it at the small size and grows to the large
// one, as the program's frame is maximised at start: the split between the
// panes is where it was in the large frame, round after round. It was laid
// out anew from the small sizes and moved by rounding.
TEST_F(DockStateTest, ASplitSavedInASmallFrameComesBackWhereItWasInTheLargeOne)
{
    constexpr int kLarge[] = {600, 437};
    constexpr int kSmall[] = {600, 211};
    auto rects = [&] { return std::vector<CRect>{Rect(m_panes[1]), Rect(m_panes[2])}; };
    NewFrame();
    SizeFrame(kLarge);
    TwoPanesAtTheRight(CBRS_ALIGN_BOTTOM);
    // The split a third of the way down, where halving the room rounds.
    m_panes[1]->GetDefaultSlider()->GetContainerManager()->GetRootContainer()->MoveInnerSlider(-37);
    frame->RecalcLayout();
    Pump();
    // A third pane docked below them and floated again leaves a node empty,
    // which the stored layout leaves out.
    TestPane* pThird = Pane(3, CBRS_ALIGN_RIGHT);
    pThird->UndockControlBar(FALSE);
    ASSERT_TRUE(pThird->DockNextToBar(m_panes[2], CBRS_ALIGN_BOTTOM, nullptr));
    Pump();
    ASSERT_TRUE(pThird->FloatControlBar(CRect(100, 100, 200, 200), KTVP_DM_DBL_CLICK, TRUE));
    frame->RecalcLayout();
    Pump();
    const std::vector<CRect> before = rects();
    ASSERT_NE(before[0].Height(), before[1].Height());
    SizeFrame(kSmall);
    ASSERT_TRUE(manager->SaveState("SmallFrame", kFrameID));
    for (int round = 1; round <= 2; round++) {
        NewFrame();
        SizeFrame(kSmall);
        TwoPanesAtTheRight(CBRS_ALIGN_BOTTOM);
        Pane(3, CBRS_ALIGN_RIGHT);
        ASSERT_TRUE(manager->LoadState("SmallFrame", kFrameID)) << "round " << round;
        manager->SetDockState();
        Pump();
        SizeFrame(kLarge);
        const std::vector<CRect> after = rects();
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(tw::test::RectText(before[i]), tw::test::RectText(after[i])) << "pane " << i + 1 << ", round " << round;
        SizeFrame(kSmall);
        ASSERT_TRUE(manager->SaveState("SmallFrame", kFrameID));
    }
}

}  // namespace

namespace {

// Two panes side by side at the right, the frame made narrower than their
// column, so that it cuts them, and the outer pane pinned there; the layout
// saved, a new frame as wide as the first reads it, and the pane unpinned:
// both panes are where they were before the frame was made narrower. The
// pane came back as narrow as the narrow frame had cut it, and the other
// moved over by the difference.
TEST_F(DockStateTest, APanePinnedInANarrowFrameComesBackAtItsWidthInTheWideOneAfterARestore)
{
    constexpr int kWide[] = {640, 400};
    constexpr int kNarrow[] = {330, 400};
    auto rects = [&] { return std::vector<CRect>{ClientRectOf(m_panes[1]), ClientRectOf(m_panes[2])}; };
    NewFrame();
    SizeFrame(kWide);
    TwoPanesAtTheRight(CBRS_ALIGN_RIGHT);
    const std::vector<CRect> before = rects();
    SizeFrame(kNarrow);
    ASSERT_LT(Rect(m_panes[2]).Width(), before[1].Width()) << "the narrow frame cuts the pane";
    ClickCaptionButton(m_panes[2], KTVP_HTPIN);
    frame->SetFocus();
    Pump();
    ASSERT_TRUE(m_panes[2]->IsAutoHideMode());
    ASSERT_TRUE(manager->SaveState("PinnedNarrow", kFrameID));

    NewFrame();
    SizeFrame(kWide);
    TwoPanesAtTheRight(CBRS_ALIGN_RIGHT);
    ASSERT_TRUE(manager->LoadState("PinnedNarrow", kFrameID));
    manager->SetDockState();
    frame->RecalcLayout();
    Pump();
    ASSERT_TRUE(m_panes[2]->IsAutoHideMode());
    m_panes[2]->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, nullptr, TRUE);
    frame->RecalcLayout();
    Pump();
    ASSERT_FALSE(m_panes[2]->IsAutoHideMode());
    const std::vector<CRect> after = rects();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(tw::test::RectText(before[i]), tw::test::RectText(after[i])) << "pane " << i + 1;
}

// A group of two panes that never floated floats after a restore as large as
// before it, dragged out by its caption or double-clicked: at the size its
// first pane was made with, not at a floating frame's default size.
TEST_F(DockStateTest, AGroupThatNeverFloatedFloatsAsLargeAfterARestore)
{
    struct Way {
        const char* name;
        bool bDrag;
    };
    for (const Way& way : {Way{"dragged out", true}, Way{"double-clicked", false}}) {
        SCOPED_TRACE(way.name);
        auto floatedSize = [&] {
            CKtvPBaseTabbedBar* pGroup = m_panes[1]->GetParentTabbedBar();
            EXPECT_NE(nullptr, pGroup);
            if (pGroup == nullptr) {
                return std::string();
            }
            const CPoint ptCaption = CaptionPoint(pGroup);
            if (way.bDrag) {
                Drag(ptCaption, {CPoint(10, 0), CPoint(100, 40), CPoint(100, 40), CPoint(1, 0)});
            } else {
                DoubleClickAt(ptCaption);
            }
            CKtvPMiniFrameWnd* pFrame = pGroup->GetParentMiniFrame(TRUE);
            EXPECT_NE(nullptr, pFrame);
            const CSize size = pFrame != nullptr ? Rect(pFrame).Size() : CSize();
            return std::to_string(size.cx) + "x" + std::to_string(size.cy);
        };
        NewFrame();
        Pane(1, CBRS_ALIGN_LEFT);
        Pane(2, CBRS_ALIGN_LEFT);
        m_panes[2]->UndockControlBar(FALSE);
        ASSERT_EQ(m_panes[2], m_panes[2]->AttachToTabbedBar(m_panes[1], KTVP_DM_SHOW, TRUE));
        Pump();
        ASSERT_TRUE(manager->SaveState("NeverFloated", kFrameID));
        const std::string sizeBefore = floatedSize();

        NewFrame();
        Pane(1, CBRS_ALIGN_LEFT);
        Pane(2, CBRS_ALIGN_RIGHT);
        ASSERT_TRUE(manager->LoadState("NeverFloated", kFrameID));
        manager->SetDockState();
        Pump();
        ASSERT_EQ(m_panes[1]->GetParentTabbedBar(), m_panes[2]->GetParentTabbedBar());
        EXPECT_EQ(sizeBefore, floatedSize());
    }
}

}  // namespace

namespace {

// A pane that cannot float stands at a side; a pane docked outside it at the
// frame's edge is floated, or a group docked there (a hidden tab keeps the
// group in its place) pinned; the
// layout saved and read into a new frame. Unpinned, or docked back by a
// double click on its floating caption, it is at the frame's edge outside
// the fixed pane again. It came back between the fixed pane and the documents.
class OuterPlaceStateTest : public DockStateTest {
protected:
    // The layout saved under that name read into a new frame of that size
    // with the program's panes (the fixed one given back), and pane 2, found
    // floating, docked back by a double click on its floating caption; NULL
    // when it was not floating or stayed so.
    TestPane* ReadAndDockBack(LPCTSTR lpszProfile, DWORD dwSide, const int (&cxy)[2], TestPane*& pFixed)
    {
        NewFrame(cxy[0], cxy[1]);
        pFixed = ProgramsPanes(dwSide);
        EXPECT_TRUE(manager->LoadState(lpszProfile, kFrameID));
        manager->SetDockState();
        frame->SetFocus();
        Pump();
        TestPane* pPane = m_panes[2];
        if (!pPane->IsFloating()) {
            ADD_FAILURE() << "pane 2 does not float after the restart";
            return nullptr;
        }
        DoubleClickAt(FrameCaptionPoint(pPane->GetParentMiniFrame()));
        if (pPane->IsFloating()) {
            ADD_FAILURE() << "pane 2 still floats after the double click";
            return nullptr;
        }
        return pPane;
    }

    // The frame's panes as the program docks them at each start: the fixed
    // one first, then panes 2, 3 and 4 at the same side.
    TestPane* ProgramsPanes(DWORD dwSide)
    {
        TestPane* pFixed = AddPane(1, 80, 60, RGB(255, 0, 0), KTVP_CBRS_RESIZE, "Fixed");
        EXPECT_TRUE(pFixed->DockToFrameWindow(dwSide));
        Pump();
        m_panes[1] = pFixed;
        for (UINT nID : {2u, 3u, 4u})
            Pane(nID, dwSide);
        return pFixed;
    }
};

const DWORD kSides[] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};

TEST_F(OuterPlaceStateTest, APinnedGroupOutsideAPaneThatCannotFloatComesBackOutsideItAfterARestore)
{
    for (const DWORD dwSide : kSides) {
        SCOPED_TRACE("side " + std::to_string(dwSide));
        ProgramsPanes(dwSide);
        // Panes 2, 3 and 4 a group at the frame's edge outside the fixed pane, 4 hidden.
        for (UINT nID : {2u, 3u, 4u})
            m_panes[nID]->UndockControlBar(FALSE);
        ASSERT_TRUE(m_panes[2]->FloatControlBar(CRect(200, 120, 360, 230), KTVP_DM_DBL_CLICK, TRUE));
        Pump();
        ASSERT_TRUE(m_panes[2]->DockToFrameWindow(dwSide, nullptr, KTVP_DT_DOCK_LAST, nullptr, -1, TRUE));
        Pump();
        for (UINT nID : {3u, 4u})
            ASSERT_NE(nullptr, m_panes[nID]->AttachToTabbedBar(m_panes[2], KTVP_DM_MOUSE, TRUE));
        Pump();
        CKtvPBaseTabbedBar* pTabbed = m_panes[2]->GetParentTabbedBar();
        ASSERT_NE(nullptr, pTabbed);
        m_panes[4]->ShowControlBar(FALSE, FALSE, FALSE);
        Pump();
        ExpectOutsideFixedPane(dwSide, manager->GetOuterEdgeBounds(), ClientRectOf(pTabbed), ClientRectOf(m_panes[1]));
        ClickCaptionButton(pTabbed, KTVP_HTPIN);
        frame->SetFocus();
        Pump();
        ASSERT_TRUE(m_panes[2]->IsAutoHideMode());
        ASSERT_TRUE(manager->SaveState("PinnedOutside", kFrameID));

        NewFrame();
        TestPane* pFixed = ProgramsPanes(dwSide);
        ASSERT_TRUE(manager->LoadState("PinnedOutside", kFrameID));
        manager->SetDockState();
        frame->SetFocus();
        Pump();
        ASSERT_TRUE(m_panes[2]->IsAutoHideMode());
        auto* pStrip = dynamic_cast<CKtvPAutoHideDockBar*>(manager->FindDockBar(dwSide, FALSE));
        ASSERT_NE(nullptr, pStrip);
        pStrip->UnSetAutoHideMode(nullptr);
        Pump();
        CKtvPBaseTabbedBar* pBack = m_panes[2]->GetParentTabbedBar();
        ASSERT_NE(nullptr, pBack);
        EXPECT_EQ(pBack, m_panes[3]->GetParentTabbedBar());
        ExpectOutsideFixedPane(dwSide, manager->GetOuterEdgeBounds(), ClientRectOf(pBack), ClientRectOf(pFixed));
        NewFrame();
    }
}

TEST_F(OuterPlaceStateTest, AFloatedPaneFromOutsideAPaneThatCannotFloatDocksBackOutsideItAfterARestore)
{
    for (const DWORD dwSide : kSides) {
        SCOPED_TRACE("side " + std::to_string(dwSide));
        ProgramsPanes(dwSide);
        TestPane* pPane = m_panes[2];
        pPane->UndockControlBar(FALSE);
        ASSERT_TRUE(pPane->FloatControlBar(CRect(200, 120, 360, 230), KTVP_DM_DBL_CLICK, TRUE));
        Pump();
        ASSERT_TRUE(pPane->DockToFrameWindow(dwSide, nullptr, KTVP_DT_DOCK_LAST, nullptr, -1, TRUE));
        Pump();
        ExpectOutsideFixedPane(dwSide, manager->GetOuterEdgeBounds(), ClientRectOf(pPane), ClientRectOf(m_panes[1]));
        DoubleClickAt(CaptionPoint(pPane));
        ASSERT_TRUE(pPane->IsFloating());
        ASSERT_TRUE(manager->SaveState("FloatedOutside", kFrameID));

        TestPane* pFixed = nullptr;
        pPane = ReadAndDockBack("FloatedOutside", dwSide, {600, 400}, pFixed);
        ASSERT_NE(nullptr, pPane);
        ExpectOutsideFixedPane(dwSide, manager->GetOuterEdgeBounds(), ClientRectOf(pPane), ClientRectOf(pFixed));
        NewFrame();
    }
}

// The pane outside the fixed one (or the one inside it) floated in a frame
// of one size, the layout saved, and read into a frame of another size, as a
// program exited restored and started maximised does (or the other way): a
// double click on the floating caption docks it back where it was, outside or
// inside the fixed pane. Its old place was measured against the new frame's
// edge: from a smaller frame it docked inside at the right and bottom, from a
// larger one outside.
TEST_F(OuterPlaceStateTest, AFloatedPaneDocksBackOnItsSideOfAPaneThatCannotFloatInAFrameOfAnotherSize)
{
    struct Case {
        DWORD dwSide;
        bool bOuter;  // floated from outside the fixed pane
        int cxyBefore[2];
        int cxyAfter[2];
    };
    const Case cases[] = {
        {CBRS_ALIGN_RIGHT, true, {600, 400}, {900, 600}},  {CBRS_ALIGN_BOTTOM, true, {600, 400}, {900, 600}},
        {CBRS_ALIGN_LEFT, true, {600, 400}, {900, 600}},   {CBRS_ALIGN_TOP, true, {600, 400}, {900, 600}},
        {CBRS_ALIGN_RIGHT, false, {900, 600}, {600, 400}}, {CBRS_ALIGN_BOTTOM, false, {900, 600}, {600, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("side " + std::to_string(c.dwSide) + (c.bOuter ? ", outside" : ", inside") + ", " +
                     std::to_string(c.cxyBefore[0]) + " wide, then " + std::to_string(c.cxyAfter[0]));
        NewFrame(c.cxyBefore[0], c.cxyBefore[1]);
        ProgramsPanes(c.dwSide);
        TestPane* pPane = m_panes[2];
        if (c.bOuter) {
            pPane->UndockControlBar(FALSE);
            ASSERT_TRUE(pPane->FloatControlBar(CRect(200, 120, 360, 230), KTVP_DM_DBL_CLICK, TRUE));
            Pump();
            ASSERT_TRUE(pPane->DockToFrameWindow(c.dwSide, nullptr, KTVP_DT_DOCK_LAST, nullptr, -1, TRUE));
            Pump();
            ExpectOutsideFixedPane(c.dwSide, manager->GetOuterEdgeBounds(), ClientRectOf(pPane), ClientRectOf(m_panes[1]));
        }
        DoubleClickAt(CaptionPoint(pPane));
        ASSERT_TRUE(pPane->IsFloating());
        ASSERT_TRUE(manager->SaveState("FloatedOtherSize", kFrameID));

        TestPane* pFixed = nullptr;
        pPane = ReadAndDockBack("FloatedOtherSize", c.dwSide, c.cxyAfter, pFixed);
        ASSERT_NE(nullptr, pPane);
        if (c.bOuter) {
            ExpectOutsideFixedPane(c.dwSide, manager->GetOuterEdgeBounds(), ClientRectOf(pPane), ClientRectOf(pFixed));
        } else {
            // Between the fixed pane and the documents.
            const CRect rectPane = ClientRectOf(pPane);
            const CRect rectFixed = ClientRectOf(pFixed);
            const std::string places = "pane " + tw::test::RectText(rectPane) + ", fixed " + tw::test::RectText(rectFixed);
            if (c.dwSide == CBRS_ALIGN_RIGHT) {
                EXPECT_LE(rectPane.right, rectFixed.left) << places;
            } else {
                EXPECT_LE(rectPane.bottom, rectFixed.top) << places;
            }
        }
    }
    NewFrame();
}

// Pane 2 alone, or a group of panes 2 and 3, docked outside the fixed pane at
// the frame's edge in a frame of one size; the frame made another size (which
// may cut the column) and the column pinned there; the frame given its first
// size again, or the layout saved and read into a new frame of the first
// size, and the column unpinned: every pane is where the same round without
// the restart puts it, which from a frame that had cut the column is where it
// was before. After the restart the column came back as wide as the cut, and
// the fixed pane and the documents moved over by the difference. The other
// way round (pinned in the large frame, unpinned in the small one) the fixed
// pane took back the room the small frame had cut from it when the program
// docked it at the start, though its stored size was smaller: the cut was
// shared between the columns otherwise than without the restart.
class OwedColumnStateTest : public OuterPlaceStateTest {
protected:
    struct Case {
        DWORD dwSide;
        bool bGroup;
        int cxyPinned[2];
        int cxyAfter[2];
    };

    // The column's place and the fixed pane's.
    std::vector<std::string> Places(CKtvPDockingControlBar* pColumn)
    {
        return {tw::test::RectText(ClientRectOf(pColumn)), tw::test::RectText(ClientRectOf(m_panes[1]))};
    }

    CKtvPDockingControlBar* Column(const Case& c)
    {
        CKtvPDockingControlBar* pColumn = m_panes[2];
        if (c.bGroup) {
            pColumn = m_panes[2]->GetParentTabbedBar();
            EXPECT_NE(nullptr, pColumn);
        }
        return pColumn;
    }

    // The places before the pin and after the unpin.
    void Round(const Case& c, bool bRestart, std::vector<std::string>& before, std::vector<std::string>& after)
    {
        NewFrame();
        SizeFrame(c.cxyAfter);
        ProgramsPanes(c.dwSide);
        TestPane* pPane = m_panes[2];
        pPane->UndockControlBar(FALSE);
        ASSERT_TRUE(pPane->FloatControlBar(CRect(200, 120, 340, 230), KTVP_DM_DBL_CLICK, TRUE));
        Pump();
        ASSERT_TRUE(pPane->DockToFrameWindow(c.dwSide, nullptr, KTVP_DT_DOCK_LAST, nullptr, -1, TRUE));
        Pump();
        if (c.bGroup) {
            ASSERT_NE(nullptr, m_panes[3]->AttachToTabbedBar(pPane, KTVP_DM_MOUSE, TRUE));
            Pump();
        }
        CKtvPDockingControlBar* pColumn = Column(c);
        ASSERT_NE(nullptr, pColumn);
        ExpectOutsideFixedPane(c.dwSide, manager->GetOuterEdgeBounds(), ClientRectOf(pColumn),
                               ClientRectOf(m_panes[1]));
        before = Places(pColumn);
        SizeFrame(c.cxyPinned);
        ClickCaptionButton(pColumn, KTVP_HTPIN);
        frame->SetFocus();
        Pump();
        ASSERT_TRUE(pPane->IsAutoHideMode());
        if (bRestart) {
            ASSERT_TRUE(manager->SaveState("PinnedOtherSize", kFrameID));
            NewFrame();
            SizeFrame(c.cxyAfter);
            ProgramsPanes(c.dwSide);
            ASSERT_TRUE(manager->LoadState("PinnedOtherSize", kFrameID));
            manager->SetDockState();
            frame->RecalcLayout();
            frame->SetFocus();
            Pump();
            ASSERT_TRUE(m_panes[2]->IsAutoHideMode());
        } else {
            SizeFrame(c.cxyAfter);
        }
        auto* pStrip = dynamic_cast<CKtvPAutoHideDockBar*>(manager->FindDockBar(c.dwSide, FALSE));
        ASSERT_NE(nullptr, pStrip);
        pStrip->UnSetAutoHideMode(nullptr);
        frame->RecalcLayout();
        Pump();
        ASSERT_FALSE(m_panes[2]->IsAutoHideMode());
        pColumn = Column(c);
        ASSERT_NE(nullptr, pColumn);
        after = Places(pColumn);
    }
};

TEST_F(OwedColumnStateTest, AColumnPinnedOutsideAPaneThatCannotFloatInAFrameOfAnotherSizeComesBackAtItsSize)
{
    constexpr int kSmall[] = {420, 300};
    constexpr int kLarge[] = {900, 640};
    std::vector<Case> cases;
    for (const DWORD dwSide : kSides)
        for (const bool bGroup : {false, true}) {
            cases.push_back({dwSide, bGroup, {kSmall[0], kSmall[1]}, {kLarge[0], kLarge[1]}});
            cases.push_back({dwSide, bGroup, {kLarge[0], kLarge[1]}, {kSmall[0], kSmall[1]}});
        }
    for (const Case& c : cases) {
        SCOPED_TRACE("side " + std::to_string(c.dwSide) + (c.bGroup ? ", a group" : ", a pane") + ", pinned " +
                     std::to_string(c.cxyPinned[0]) + " wide, then " + std::to_string(c.cxyAfter[0]));
        std::vector<std::string> before, kept, restarted;
        Round(c, false, before, kept);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(before, kept) << "without a restart";
        Round(c, true, before, restarted);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(kept, restarted) << "after a restart";
    }
    NewFrame();
}

}  // namespace

namespace {

// Two columns at one side of the frame: a group of tabs (one of them hidden,
// which holds the group's place) and, outside it at the frame's edge, a
// narrower pane. Both pinned, the outer one first, the layout perhaps saved
// and read into a new frame that docks its panes as the program does at a
// start, then both unpinned by their pins, in either order: each column is
// back where it was and as wide, and while pinned their buttons stand on the
// strip in the order they stood before the restart.
class PinnedColumnsStateTest : public DockStateTest {
protected:
    static constexpr UINT kOuter = 4;

    // The group of panes 1, 2 and 3 (3 hidden) at the side, and pane 4 where
    // the program docks it at a start: at another side.
    void StartingPanes(DWORD dwSide)
    {
        for (UINT nID : {1u, 2u, 3u})
            Pane(nID, dwSide);
        for (UINT nID : {2u, 3u}) {
            m_panes[nID]->UndockControlBar(FALSE);
            ASSERT_NE(nullptr, m_panes[nID]->AttachToTabbedBar(m_panes[1], KTVP_DM_MOUSE, FALSE));
        }
        m_panes[3]->ShowControlBar(FALSE, FALSE, FALSE);
        TestPane* pOuter = AddPane(kOuter, 90, 70, RGB(0, 0, 200), tw::test::kPaneStyle, "Outer");
        ASSERT_TRUE(pOuter->DockToFrameWindow(dwSide == CBRS_ALIGN_BOTTOM ? CBRS_ALIGN_LEFT : CBRS_ALIGN_BOTTOM));
        m_panes[kOuter] = pOuter;
        Pump();
    }

    CKtvPBaseTabbedBar* Group() { return m_panes[1]->GetParentTabbedBar(); }

    // In a new frame the panes as at a start, then pane 4 floated and
    // docked beside the group on its outer side, as a drag to the frame's
    // edge there docks it.
    void Arranged(DWORD dwSide)
    {
        NewFrame(640, 480);
        StartingPanes(dwSide);
        TestPane* pOuter = m_panes[kOuter];
        pOuter->UndockControlBar(FALSE);
        ASSERT_TRUE(pOuter->FloatControlBar(CRect(200, 120, 290, 190), KTVP_DM_DBL_CLICK, TRUE));
        Pump();
        ASSERT_NE(nullptr, Group());
        ASSERT_TRUE(pOuter->DockNextToBar(Group(), dwSide, nullptr));
        Pump();
        frame->SetFocus();
    }

    // The layout saved, and read into a new frame that docks its panes as at a start.
    void Restarted(DWORD dwSide)
    {
        ASSERT_TRUE(manager->SaveState("PinnedColumns", kFrameID));
        NewFrame(640, 480);
        StartingPanes(dwSide);
        ASSERT_TRUE(manager->LoadState("PinnedColumns", kFrameID));
        manager->SetDockState();
        frame->RecalcLayout();
        frame->SetFocus();
        Pump();
    }

    // The panes' places: the group's and the outer pane's.
    std::vector<std::string> ColumnPlaces()
    {
        CKtvPBaseTabbedBar* pGroup = Group();
        return {pGroup != nullptr ? tw::test::RectText(ClientRectOf(pGroup)) : "no group",
                tw::test::RectText(ClientRectOf(m_panes[kOuter]))};
    }

    // The panes whose buttons stand on the side's strip, in the order they stand there.
    std::vector<UINT> ButtonOrder(DWORD dwSide)
    {
        std::vector<std::pair<int, UINT>> placed;
        for (const auto& [nID, pPane] : m_panes) {
            CKtvPAutoHideButton* pButton = pPane->IsAutoHideMode() ? pPane->GetAutoHideButton() : nullptr;
            if (pButton == nullptr)
                continue;
            const CPoint pt = ButtonCentre(pButton);
            placed.emplace_back((dwSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0 ? pt.y : pt.x, nID);
        }
        std::sort(placed.begin(), placed.end());
        std::vector<UINT> order;
        for (const auto& each : placed)
            order.push_back(each.second);
        return order;
    }

};

TEST_F(PinnedColumnsStateTest, TwoColumnsPinnedAtASideComeBackAtTheirPlacesInEitherOrder)
{
    struct Round {
        bool bOuterPinnedFirst;  // the outer pane pinned first
        bool bOuterFirst;        // the outer pane unpinned first
        bool bRestart;           // the layout saved and read into a new frame while pinned
    };
    std::vector<Round> rounds;
    for (bool bOuterPinnedFirst : {true, false})
        for (bool bOuterFirst : {true, false})
            for (bool bRestart : {false, true})
                rounds.push_back({bOuterPinnedFirst, bOuterFirst, bRestart});
    for (const DWORD dwSide : kSides)
        for (const Round& round : rounds) {
            SCOPED_TRACE("side " + std::to_string(dwSide) + (round.bOuterPinnedFirst ? ", outer" : ", group") +
                         " pinned first" + (round.bOuterFirst ? ", outer" : ", group") + " unpinned first" +
                         (round.bRestart ? ", across a restart" : ""));
            Arranged(dwSide);
            if (HasFatalFailure())
                return;
            TestPane* pOuter = m_panes[kOuter];
            const std::vector<std::string> before = ColumnPlaces();
            if (round.bOuterPinnedFirst)
                Pin(pOuter);
            Pin(Group());
            if (!round.bOuterPinnedFirst)
                Pin(pOuter);
            for (UINT nID : {1u, 2u, kOuter})
                ASSERT_TRUE(m_panes[nID]->IsAutoHideMode()) << "pane " << nID;
            const std::vector<UINT> order = ButtonOrder(dwSide);
            ASSERT_EQ(3u, order.size());
            if (round.bRestart) {
                Restarted(dwSide);
                EXPECT_EQ(order, ButtonOrder(dwSide)) << "the buttons on the strip";
            }
            CKtvPDockingControlBar* inOrder[] = {m_panes[kOuter], m_panes[1]};
            if (!round.bOuterFirst)
                std::swap(inOrder[0], inOrder[1]);
            for (CKtvPDockingControlBar* pPane : inOrder)
                Unpin(pPane);
            EXPECT_EQ(before, ColumnPlaces());
        }
}

// The group pinned, then pane 4, and the group's front tab closed out of it
// while slid out and shown again, which puts it back among the group's
// buttons: after a restart the buttons stand in that order, the group's
// together, and unpinned both columns are as they were. The closed tab came
// back last on the strip, apart from its group.
TEST_F(PinnedColumnsStateTest, ATabClosedOutOfItsPinnedGroupAndShownAgainComesBackInItsGroupAfterARestart)
{
    for (const DWORD dwSide : kSides) {
        SCOPED_TRACE("side " + std::to_string(dwSide));
        Arranged(dwSide);
        if (HasFatalFailure())
            return;
        const std::vector<std::string> before = ColumnPlaces();
        Pin(Group());
        Pin(m_panes[kOuter]);
        SlideOut(m_panes[1]);
        ASSERT_TRUE(m_panes[1]->IsWindowVisible());
        ClickCaptionButton(m_panes[1], KTVP_HTCLOSE_BAR);
        ASSERT_FALSE(m_panes[1]->IsAutoHideMode());
        ASSERT_TRUE(m_panes[1]->RejoinPinnedGroup());
        frame->SetFocus();
        MoveAway();
        Pump();
        const std::vector<UINT> order = ButtonOrder(dwSide);
        ASSERT_EQ((std::vector<UINT>{1, 2, kOuter}), order);
        Restarted(dwSide);
        EXPECT_EQ(order, ButtonOrder(dwSide)) << "the buttons on the strip";
        Unpin(m_panes[1]);
        Unpin(m_panes[kOuter]);
        EXPECT_EQ(m_panes[1]->GetParentTabbedBar(), m_panes[2]->GetParentTabbedBar()) << "one group";
        EXPECT_EQ(before, ColumnPlaces());
    }
}

}  // namespace

namespace {

// Three parts in one column (a row at the top or bottom): a pane that cannot
// float first, as the program's Snippets, then panes 2 and 3. Pane 2 or 3 is
// pinned, perhaps as a group with pane 4 as a tab and pane 5 as a hidden one;
// the layout saved and read into a new frame that docks its panes as the
// program does at a start, a little smaller until it is maximised, and the
// part unpinned by its pin, round after round: every part is where it was
// and as large, and while pinned the others were as before the restart. The
// pinned group passing through its place while the layout was read made its
// column lay itself out anew at the smaller size: the first part lost 4 px
// to the second each round. The program reads its layout before it shows its
// frame: the panes of a hidden frame, not visible then, were not put back,
// and the part after the pinned one moved down by about a slider's width.
class PinnedInAColumnStateTest : public PinnedColumnsStateTest {
protected:
    struct Case {
        DWORD dwSide;
        int nPinned;  // 1 or 2: the part pinned, between the others or last
        bool bGroup;
        int nRounds;
        bool bHidden;  // the layout read while the frame is hidden, as at the program's start
        bool bLastFirst;  // part 3 docked beside the first part, then part 2 between them
    };

    static DWORD Along(DWORD dwSide)
    {
        return (dwSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0 ? CBRS_ALIGN_BOTTOM : CBRS_ALIGN_RIGHT;
    }

    // The panes as the program docks them at a start, each at a side of its
    // own, the fixed one last at the column's side.
    void StartingPanes(DWORD dwSide, bool bGroup)
    {
        const DWORD dwAcross = Along(dwSide) == CBRS_ALIGN_BOTTOM ? CBRS_ALIGN_BOTTOM : CBRS_ALIGN_LEFT;
        const DWORD dwOpposite = dwSide == CBRS_ALIGN_LEFT    ? CBRS_ALIGN_RIGHT
                                 : dwSide == CBRS_ALIGN_RIGHT ? CBRS_ALIGN_LEFT
                                 : dwSide == CBRS_ALIGN_TOP   ? CBRS_ALIGN_BOTTOM
                                                              : CBRS_ALIGN_TOP;
        Pane(2, dwOpposite);
        if (bGroup) {
            Pane(kTab, dwOpposite);
            Pane(kHiddenTab, dwOpposite);
        }
        Pane(3, dwAcross);
        TestPane* pFixed = AddPane(1, 80, 60, RGB(255, 0, 0), KTVP_CBRS_RESIZE, "Fixed");
        EXPECT_TRUE(pFixed->DockToFrameWindow(dwSide));
        Pump();
        m_panes[1] = pFixed;
    }

    void Arranged(const Case& c)
    {
        NewFrame(640, 480);
        StartingPanes(c.dwSide, c.bGroup);
        for (UINT nID : c.bLastFirst ? std::vector<UINT>{3u, 2u} : std::vector<UINT>{2u, 3u}) {
            m_panes[nID]->UndockControlBar(FALSE);
            ASSERT_TRUE(
                m_panes[nID]->DockNextToBar(m_panes[c.bLastFirst ? 1 : nID - 1], Along(c.dwSide), nullptr));
            Pump();
        }
        if (c.bGroup) {
            m_panes[kTab]->UndockControlBar(FALSE);
            ASSERT_NE(nullptr, m_panes[kTab]->AttachToTabbedBar(m_panes[c.nPinned + 1], KTVP_DM_MOUSE, TRUE));
            m_panes[kHiddenTab]->UndockControlBar(FALSE);
            ASSERT_NE(nullptr, m_panes[kHiddenTab]->AttachToTabbedBar(m_panes[c.nPinned + 1], KTVP_DM_MOUSE, FALSE));
            m_panes[kHiddenTab]->ShowControlBar(FALSE, FALSE, FALSE);
            Pump();
        }
        frame->SetFocus();
        Pump();
    }

    void Restarted(const Case& c)
    {
        ASSERT_TRUE(manager->SaveState("PinnedInAColumn", kFrameID));
        NewFrame(632, 470);
        if (c.bHidden)
            frame->ShowWindow(SW_HIDE);
        StartingPanes(c.dwSide, c.bGroup);
        ASSERT_TRUE(manager->LoadState("PinnedInAColumn", kFrameID));
        manager->SetDockState();
        frame->RecalcLayout();
        // Maximised after the layout is read: a few pixels larger each way.
        CRect rectWindow;
        CRect rectClient;
        frame->GetWindowRect(rectWindow);
        frame->GetClientRect(rectClient);
        if (c.bHidden)
            frame->ShowWindow(SW_SHOW);
        frame->SetWindowPos(nullptr, 0, 0, 640 + rectWindow.Width() - rectClient.Width(),
                            480 + rectWindow.Height() - rectClient.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Pump();
        frame->SetFocus();
        Pump();
    }

    // The pinned part: its pane, or the group the pane is a tab of.
    CKtvPDockingControlBar* PinnedPart(const Case& c)
    {
        TestPane* pPane = m_panes[c.nPinned + 1];
        if (c.bGroup)
            return pPane->GetParentTabbedBar();
        return pPane;
    }

    // Each part's place in the frame, the group's for a pane that is its tab.
    std::vector<std::string> PartPlaces()
    {
        std::vector<std::string> places;
        for (UINT nID : {1u, 2u, 3u}) {
            CWnd* pPart = m_panes[nID];
            if (CKtvPBaseTabbedBar* pGroup = m_panes[nID]->GetParentTabbedBar())
                pPart = pGroup;
            places.push_back(m_panes[nID]->IsAutoHideMode() ? "pinned" : tw::test::RectText(ClientRectOf(pPart)));
        }
        return places;
    }

    static constexpr UINT kTab = 4;
    static constexpr UINT kHiddenTab = 5;
};

TEST_F(PinnedInAColumnStateTest, APartPinnedInAColumnOfThreeLeavesEveryPartInPlaceRoundAfterRound)
{
    std::vector<Case> cases;
    for (const DWORD dwSide : kSides)
        for (const int nPinned : {1, 2})
            for (const bool bGroup : {false, true})
                for (const int nRounds : {1, 3})
                    for (const bool bHidden : {false, true})
                        for (const bool bLastFirst : {false, true})
                            cases.push_back({dwSide, nPinned, bGroup, nRounds, bHidden, bLastFirst});
    for (const Case& c : cases) {
        SCOPED_TRACE("side " + std::to_string(c.dwSide) + ", part " + std::to_string(c.nPinned) +
                     (c.bGroup ? " a group" : " a pane") + ", " + std::to_string(c.nRounds) + " rounds" +
                     (c.bHidden ? ", read hidden" : "") + (c.bLastFirst ? ", the last part docked first" : ""));
        Arranged(c);
        if (HasFatalFailure())
            return;
        const std::vector<std::string> before = PartPlaces();
        for (int nRound = 0; nRound < c.nRounds; nRound++) {
            CKtvPDockingControlBar* pPart = PinnedPart(c);
            ASSERT_NE(nullptr, pPart);
            Pin(pPart);
            ASSERT_TRUE(m_panes[c.nPinned + 1]->IsAutoHideMode());
            const std::vector<std::string> pinned = PartPlaces();
            Restarted(c);
            if (HasFatalFailure())
                return;
            ASSERT_TRUE(m_panes[c.nPinned + 1]->IsAutoHideMode());
            EXPECT_EQ(pinned, PartPlaces()) << "pinned, across the restart";
            Unpin(m_panes[c.nPinned + 1]);
            if (HasFatalFailure())
                return;
        }
        EXPECT_EQ(before, PartPlaces());
    }
}

}  // namespace

namespace {

// A pane floated out of a column it shared, or a tab out of a group of tabs,
// by a double click on its caption or its tab; the layout perhaps saved and
// read into a new frame that docks the panes as the program does at a start;
// then a double click on the floating caption: the pane is back in its
// column at its place there, or among the group's tabs at its place, as the
// same round without the restart puts it. Pinned and unpinned before it
// floated, it docked back at an end of its column after a restart: the
// unpin, or a restart while it was pinned, had put it at an end of the
// column's list of panes, which its stored place was named by.
class DockedPlaceStateTest : public DockStateTest {
protected:
    struct Case {
        DWORD dwSide;
        bool bGroup;  // the column: pane 2 and a group of 3, 4 and 5; else panes 2, 3 and 4
        UINT nFloated;  // 0: the group, by its caption
        bool bMulti = false;  // the panes float in frames that can hold several, as the program's do
        int nPinRounds = 0;   // pinned and unpinned so often before it floats (a tab: its group)
        bool bPinRestarts = false;  // the layout saved and read anew while pinned and after each unpin
        bool bTwoLast = false;  // pane 3 (the group) docked before pane 2, which ends the column
    };

    static bool Sideways(DWORD dwSide) { return (dwSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0; }

    void ProgramsPanes(const Case& c)
    {
        for (UINT nID = 2; nID <= (c.bGroup ? 5u : 4u); nID++)
            Pane(nID, c.dwSide, c.bMulti);
    }

    void Arrange(const Case& c)
    {
        ProgramsPanes(c);
        const DWORD dwAfter = Sideways(c.dwSide) ? CBRS_ALIGN_BOTTOM : CBRS_ALIGN_RIGHT;
        const DWORD dwBefore = Sideways(c.dwSide) ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT;
        m_panes[3]->UndockControlBar(FALSE);
        ASSERT_TRUE(m_panes[3]->DockNextToBar(m_panes[2], c.bTwoLast ? dwBefore : dwAfter, nullptr));
        Pump();
        if (c.bGroup) {
            for (UINT nID : {4u, 5u}) {
                m_panes[nID]->UndockControlBar(FALSE);
                ASSERT_NE(nullptr, m_panes[nID]->AttachToTabbedBar(m_panes[3], KTVP_DM_MOUSE, TRUE));
            }
        } else {
            m_panes[4]->UndockControlBar(FALSE);
            ASSERT_TRUE(m_panes[4]->DockNextToBar(m_panes[3], dwAfter, nullptr));
        }
        frame->RecalcLayout();
        Pump();
    }

    // The columns at the side, each by its extent across the side, with the
    // panes in it in order along the side; a group as its tabs in order.
    std::string Arrangement(const Case& c)
    {
        std::map<std::pair<int, int>, std::map<int, std::string>> columns;
        for (const auto& [nID, pPane] : m_panes) {
            if (pPane->IsFloating() || pPane->IsAutoHideMode()) {
                columns[{-1, -1}][(int)nID] = std::to_string(nID) + " floats";
                continue;
            }
            CKtvPDockingControlBar* pPlaced = pPane;
            std::string name = std::to_string(nID);
            if (CKtvPBaseTabbedBar* pTabbed = pPane->GetParentTabbedBar()) {
                pPlaced = pTabbed;
                name = "[";
                for (int i = 0; i < pTabbed->GetTabsNum(); i++) {
                    auto* pTab = dynamic_cast<CKtvPDockingControlBar*>(pTabbed->FindBarByTabNumber(i, TRUE));
                    name += (i > 0 ? " " : "") + (pTab != nullptr ? std::to_string(pTab->GetDlgCtrlID()) : "?");
                }
                name += "]";
            }
            const CRect rect = ClientRectOf(pPlaced);
            const std::pair<int, int> across =
                Sideways(c.dwSide) ? std::make_pair((int)rect.left, (int)rect.right)
                                   : std::make_pair((int)rect.top, (int)rect.bottom);
            columns[across][Sideways(c.dwSide) ? rect.top : rect.left] = name;
        }
        std::string text;
        for (const auto& [across, panes] : columns) {
            text += "(" + std::to_string(across.first) + "," + std::to_string(across.second) + "):";
            for (const auto& [along, name] : panes)
                text += " " + name;
            text += "; ";
        }
        return text;
    }

    CKtvPDockingControlBar* Floated(const Case& c)
    {
        if (c.nFloated != 0)
            return m_panes[c.nFloated];
        return m_panes[3]->GetParentTabbedBar();
    }

    // The layout saved and read into a new frame that docks the panes as the program does at a start.
    void Restarted(const Case& c)
    {
        ASSERT_TRUE(manager->SaveState("DockedPlace", kFrameID));
        NewFrame();
        ProgramsPanes(c);
        ASSERT_TRUE(manager->LoadState("DockedPlace", kFrameID));
        manager->SetDockState();
        frame->SetFocus();
        Pump();
    }

    // The pin rounds before the float: the pane (for a tab its group, the
    // group for the group) pinned by its pin and unpinned from its button.
    void PinRounds(const Case& c)
    {
        const UINT nPane = c.nFloated != 0 ? c.nFloated : 3;
        for (int i = 0; i < c.nPinRounds; i++) {
            CKtvPDockingControlBar* pPinned = m_panes[nPane];
            if (CKtvPBaseTabbedBar* pGroup = m_panes[nPane]->GetParentTabbedBar())
                pPinned = pGroup;
            Pin(pPinned);
            ASSERT_TRUE(m_panes[nPane]->IsAutoHideMode()) << "round " << i;
            if (c.bPinRestarts) {
                Restarted(c);
                if (HasFatalFailure())
                    return;
                ASSERT_TRUE(m_panes[nPane]->IsAutoHideMode()) << "round " << i << ", after the restart";
            }
            Unpin(m_panes[nPane]);
            if (HasFatalFailure())
                return;
            if (c.bPinRestarts)
                Restarted(c);
            frame->RecalcLayout();
            Pump();
        }
    }

    // The arrangement before the float and after the double click that docks it back.
    void Round(const Case& c, bool bRestart, std::string& before, std::string& after)
    {
        NewFrame();
        Arrange(c);
        if (HasFatalFailure())
            return;
        before = Arrangement(c);
        PinRounds(c);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(before, Arrangement(c)) << "after the pin rounds";
        CKtvPDockingControlBar* pPane = Floated(c);
        ASSERT_NE(nullptr, pPane);
        if (c.nFloated == 0) {
            DoubleClickAt(CaptionPoint(pPane));
        } else if (CKtvPBaseTabbedBar* pTabbed = pPane->GetParentTabbedBar()) {
            CKtvPBaseTabWnd* pTabs = pTabbed->GetUnderlinedWindow();
            CRect rectTab;
            pTabs->GetTabRect(pTabs->GetTabFromHwnd(pPane->GetSafeHwnd()), rectTab);
            pTabs->ClientToScreen(rectTab);
            DoubleClickAt(rectTab.CenterPoint());
        } else {
            DoubleClickAt(CaptionPoint(pPane));
        }
        ASSERT_TRUE(pPane->IsFloating());
        if (bRestart) {
            Restarted(c);
            if (HasFatalFailure())
                return;
            pPane = Floated(c);
            ASSERT_NE(nullptr, pPane);
            ASSERT_TRUE(pPane->IsFloating()) << "after the restart";
        }
        DoubleClickAt(FrameCaptionPoint(pPane->GetParentMiniFrame()));
        ASSERT_FALSE(pPane->IsFloating());
        frame->RecalcLayout();
        Pump();
        after = Arrangement(c);
    }
};

TEST_F(DockedPlaceStateTest, AFloatedPaneDocksBackAtItsPlaceInItsColumnOrGroupAfterARestart)
{
    std::vector<Case> cases;
    for (const DWORD dwSide : kSides)
        for (const bool bGroup : {false, true})
            for (UINT nFloated = bGroup ? 3 : 2; nFloated <= (bGroup ? 5u : 4u); nFloated++)
                cases.push_back({dwSide, bGroup, nFloated});
    // The group as a whole, and a pane out of the middle of the column, where
    // a frame that can hold several panes is made anew by the restart.
    for (const DWORD dwSide : kSides)
        for (const Case& c : {Case{dwSide, true, 0, true}, Case{dwSide, false, 3, true}, Case{dwSide, true, 0, false}})
            cases.push_back(c);
    // Pinned and unpinned first, once or twice, perhaps with restarts between
    // the steps: the pane at either end of the column or between the others,
    // the group, a tab of it.
    for (const DWORD dwSide : kSides) {
        for (const UINT nFloated : {2u, 3u, 4u})
            cases.push_back({dwSide, false, nFloated, true, 1, false});
        cases.push_back({dwSide, false, 4, true, 2, true});
        cases.push_back({dwSide, false, 2, false, 1, true});
        cases.push_back({dwSide, true, 0, true, 1, true});
        cases.push_back({dwSide, true, 4, true, 2, false});
        // The group or pane 3 first in the column.
        cases.push_back({dwSide, true, 0, true, 1, true, true});
        cases.push_back({dwSide, false, 3, true, 1, true, true});
        cases.push_back({dwSide, false, 2, true, 1, true, true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE("side " + std::to_string(c.dwSide) + (c.bGroup ? ", out of the group" : ", out of the column") +
                     ", pane " + std::to_string(c.nFloated) + (c.bMulti ? ", frames for several" : "") +
                     (c.nPinRounds > 0 ? ", " + std::to_string(c.nPinRounds) + " pin rounds first" : "") +
                     (c.bPinRestarts ? " with restarts" : "") + (c.bTwoLast ? ", pane 2 last" : ""));
        std::string before, kept, restarted;
        Round(c, false, before, kept);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(before, kept) << "without a restart";
        Round(c, true, before, restarted);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(before, restarted) << "after a restart";
    }
    NewFrame();
}

// A pane or a group alone in its row at the top or bottom, or in its column
// at a side, that was laid out inside the columns docked before it (between
// them) or outside all of them (across the whole frame): floated, it docks
// back where it was, after a restart as without one.
TEST_F(DockedPlaceStateTest, APaneAloneInItsRowDocksBackInsideOrOutsideTheOtherColumnsAfterARestart)
{
    struct RowCase {
        DWORD dwSide;     // the side of the floated pane's row
        bool bGroup;      // panes 3 and 4 as a group, floated by its caption; else pane 3
        bool bOutermost;  // docked before the columns at the left and right, so across the frame
    };
    const RowCase cases[] = {
        {CBRS_ALIGN_BOTTOM, false, false}, {CBRS_ALIGN_BOTTOM, true, false}, {CBRS_ALIGN_TOP, true, false},
        {CBRS_ALIGN_TOP, false, false},    {CBRS_ALIGN_BOTTOM, false, true}, {CBRS_ALIGN_TOP, true, true},
        {CBRS_ALIGN_LEFT, false, false},   {CBRS_ALIGN_RIGHT, true, true},
    };
    // As the program docks its panes at a start: pane 2 at the left, pane 5
    // at the right, panes 3 and 4 at the row's side before or after them.
    auto programsPanes = [this](const RowCase& c) {
        if (c.bOutermost) {
            Pane(3, c.dwSide);
            if (c.bGroup)
                Pane(4, c.dwSide);
        }
        Pane(2, CBRS_ALIGN_LEFT);
        Pane(5, CBRS_ALIGN_RIGHT);
        if (!c.bOutermost) {
            Pane(3, c.dwSide);
            if (c.bGroup)
                Pane(4, c.dwSide);
        }
    };
    // Each pane's place, a group's for its tabs.
    auto arrangement = [this]() {
        std::string text;
        for (const auto& [nID, pPane] : m_panes) {
            text += std::to_string(nID) + ": ";
            if (pPane->IsFloating()) {
                text += "floats; ";
                continue;
            }
            CWnd* pPlaced = pPane;
            if (CKtvPBaseTabbedBar* pTabbed = pPane->GetParentTabbedBar())
                pPlaced = pTabbed;
            const CRect rect = ClientRectOf(pPlaced);
            text += "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                    std::to_string(rect.right) + "," + std::to_string(rect.bottom) + "); ";
        }
        return text;
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE("side " + std::to_string(c.dwSide) + (c.bGroup ? ", the group" : ", pane 3") +
                     (c.bOutermost ? ", outermost" : ", inside the columns"));
        for (const bool bRestart : {false, true}) {
            SCOPED_TRACE(bRestart ? "after a restart" : "without a restart");
            NewFrame();
            programsPanes(c);
            if (c.bGroup) {
                m_panes[4]->UndockControlBar(FALSE);
                ASSERT_NE(nullptr, m_panes[4]->AttachToTabbedBar(m_panes[3], KTVP_DM_MOUSE, TRUE));
            }
            frame->RecalcLayout();
            Pump();
            const std::string before = arrangement();
            CKtvPDockingControlBar* pFloated = m_panes[3];
            if (c.bGroup)
                pFloated = m_panes[3]->GetParentTabbedBar();
            ASSERT_NE(nullptr, pFloated);
            DoubleClickAt(CaptionPoint(pFloated));
            ASSERT_TRUE(pFloated->IsFloating());
            if (bRestart) {
                ASSERT_TRUE(manager->SaveState("AloneInRow", kFrameID));
                NewFrame();
                programsPanes(c);
                ASSERT_TRUE(manager->LoadState("AloneInRow", kFrameID));
                manager->SetDockState();
                frame->SetFocus();
                Pump();
                pFloated = m_panes[3];
                if (c.bGroup)
                    pFloated = m_panes[3]->GetParentTabbedBar();
                ASSERT_NE(nullptr, pFloated);
                ASSERT_TRUE(pFloated->IsFloating()) << "after the restart";
            }
            DoubleClickAt(FrameCaptionPoint(pFloated->GetParentMiniFrame()));
            ASSERT_FALSE(m_panes[3]->IsFloating());
            frame->RecalcLayout();
            Pump();
            EXPECT_EQ(before, arrangement());
        }
    }
    NewFrame();
}

// The column: pane 2, pane 4 split off below it, then pane 3 between them.
// Pane 4 floated gives its room to both the others; docked back after a
// restart, every pane of the column has the size it had before, as without
// the restart. A layout stored before the sizes were kept still docks the
// pane back at its place.
TEST_F(DockedPlaceStateTest, APaneFloatedOutOfTheEndOfAColumnGivesTheOthersTheirSizesBackAfterARestart)
{
    enum class Restart { None, Stored, StoredWithoutSizes };
    for (const DWORD dwSide : kSides) {
        for (const Restart restart : {Restart::None, Restart::Stored, Restart::StoredWithoutSizes}) {
            // A pane's extent along the column.
            auto extent = [this, dwSide](UINT nID) {
                const CRect rect = ClientRectOf(m_panes[nID]);
                return (int)(Sideways(dwSide) ? rect.Height() : rect.Width());
            };
            auto sizes = [&extent]() {
                std::string text;
                for (UINT nID : {2u, 3u, 4u})
                    text += std::to_string(nID) + ": " + std::to_string(extent(nID)) + "; ";
                return text;
            };
            SCOPED_TRACE("side " + std::to_string(dwSide) + ", restart " + std::to_string((int)restart));
            const Case c{dwSide, false, 4, true};
            const DWORD dwAfter = Sideways(dwSide) ? CBRS_ALIGN_BOTTOM : CBRS_ALIGN_RIGHT;
            NewFrame();
            ProgramsPanes(c);
            m_panes[4]->UndockControlBar(FALSE);
            ASSERT_TRUE(m_panes[4]->DockNextToBar(m_panes[2], dwAfter, nullptr));
            Pump();
            m_panes[3]->UndockControlBar(FALSE);
            ASSERT_TRUE(m_panes[3]->DockNextToBar(m_panes[2], dwAfter, nullptr));
            frame->RecalcLayout();
            Pump();
            const std::string before = Arrangement(c);
            const std::string sizesBefore = sizes();
            const int nTwoBefore = extent(2);
            DoubleClickAt(CaptionPoint(m_panes[4]));
            ASSERT_TRUE(m_panes[4]->IsFloating());
            frame->RecalcLayout();
            Pump();
            ASSERT_GT(extent(2), nTwoBefore) << "pane 2 took some of the room";
            if (restart != Restart::None) {
                ASSERT_TRUE(manager->SaveState("EndOfColumn", kFrameID));
                if (restart == Restart::StoredWithoutSizes) {
                    CKtvPRegistryFactory factory;
                    CKtvPRegistry& reg = factory.Create(FALSE, FALSE);
                    CString strKey;
                    strKey.Format("%sKtvPControlBar-%d",
                                  (LPCTSTR)KtvGetRegPath(CKtvPControlBar::m_szSection, "EndOfColumn"), 4);
                    ASSERT_TRUE(reg.Open(strKey));
                    ASSERT_TRUE(reg.DeleteValue("RecentDockColumnRects"));
                }
                NewFrame();
                ProgramsPanes(c);
                ASSERT_TRUE(manager->LoadState("EndOfColumn", kFrameID));
                manager->SetDockState();
                frame->SetFocus();
                Pump();
                ASSERT_TRUE(m_panes[4]->IsFloating()) << "after the restart";
            }
            DoubleClickAt(FrameCaptionPoint(m_panes[4]->GetParentMiniFrame()));
            ASSERT_FALSE(m_panes[4]->IsFloating());
            frame->RecalcLayout();
            Pump();
            EXPECT_EQ(before, Arrangement(c));
            if (restart != Restart::StoredWithoutSizes) {
                EXPECT_EQ(sizesBefore, sizes());
            }
        }
    }
    NewFrame();
}

}  // namespace

namespace {

// A column at a side of three parts: pane 1, a group of panes 2 and 3, and
// pane 4, each docked beyond the last. The group pinned, then pane 4, then
// pane 4 unpinned and the group, round after round, in each look: every
// part is back where it was and as large. The strip that came with the
// group's pin moved the column while the hidden group kept its old place;
// pane 4 came back there, making the column thicker by the strip each round
// and taking the group's length along the row instead of its own.
class PinnedBesideAHiddenGroupTest : public PinnedColumnsStateTest {
protected:
    void TearDown() override
    {
        PinnedColumnsStateTest::TearDown();
        CKtvPVisualManager::SetDefaultManager(RUNTIME_CLASS(CKtvPVisualManager));
        CKtvPVisualManager::m_pRTIDefault = nullptr;
        delete CKtvPVisualManager::m_pVisManager;
        CKtvPVisualManager::m_pVisManager = nullptr;
        globalData.UpdateSysColors();
    }

    void Arrange(DWORD dwSide)
    {
        NewFrame(640, 480);
        const DWORD dwAlong = (dwSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0 ? CBRS_ALIGN_BOTTOM : CBRS_ALIGN_RIGHT;
        for (UINT nID : {1u, 2u, 3u, 4u})
            Pane(nID, dwSide);
        m_panes[2]->UndockControlBar(FALSE);
        ASSERT_TRUE(m_panes[2]->DockNextToBar(m_panes[1], dwAlong, nullptr));
        m_panes[3]->UndockControlBar(FALSE);
        ASSERT_NE(nullptr, m_panes[3]->AttachToTabbedBar(m_panes[2], KTVP_DM_MOUSE, FALSE));
        m_panes[4]->UndockControlBar(FALSE);
        ASSERT_NE(nullptr, m_panes[2]->GetParentTabbedBar());
        ASSERT_TRUE(m_panes[4]->DockNextToBar(m_panes[2]->GetParentTabbedBar(), dwAlong, nullptr));
        Pump();
        frame->SetFocus();
        Pump();
    }

    std::vector<std::string> Places()
    {
        std::vector<std::string> places;
        for (UINT nID : {1u, 2u, 4u}) {
            CWnd* pPart = m_panes[nID];
            if (CKtvPBaseTabbedBar* pGroup = m_panes[nID]->GetParentTabbedBar())
                pPart = pGroup;
            places.push_back(tw::test::RectText(ClientRectOf(pPart)));
        }
        places.push_back(tw::test::RectText(manager->GetClientAreaBounds()));
        return places;
    }
};

TEST_F(PinnedBesideAHiddenGroupTest, APaneUnpinnedBesideAPinnedGroupLeavesTheColumnAsItWasRoundAfterRound)
{
    const struct {
        const char* name;
        CRuntimeClass* pLook;
    } looks[] = {
        {"Classic", RUNTIME_CLASS(CKtvPVisualManager)},
        {"Flat", RUNTIME_CLASS(CKtvPVisualManagerXP)},
        {"Gradient", RUNTIME_CLASS(CKtvPVisualManager2003)},
    };
    for (const auto& look : looks)
        for (const DWORD dwSide : kSides)
            for (const int nRounds : {1, 2, 3}) {
                SCOPED_TRACE(std::string(look.name) + ", side " + std::to_string(dwSide) + ", " +
                             std::to_string(nRounds) + " rounds");
                CKtvPVisualManager::SetDefaultManager(look.pLook);
                Arrange(dwSide);
                if (HasFatalFailure())
                    return;
                const std::vector<std::string> before = Places();
                for (int nRound = 0; nRound < nRounds; nRound++) {
                    Pin(m_panes[2]->GetParentTabbedBar());
                    ASSERT_TRUE(m_panes[2]->IsAutoHideMode());
                    Pin(m_panes[4]);
                    ASSERT_TRUE(m_panes[4]->IsAutoHideMode());
                    Unpin(m_panes[4]);
                    if (HasFatalFailure())
                        return;
                    Unpin(m_panes[2]);
                    if (HasFatalFailure())
                        return;
                }
                EXPECT_EQ(before, Places());
            }
}

}  // namespace

namespace {

// A column at a side of three parts as a user drags them in: pane 4 docked
// beyond pane 1, then a group of panes 2 and 3 docked beyond pane 1, between
// the two. Pane 4 pinned, then the group; pane 4 unpinned, then the group,
// round after round, in each look: every part is back where it was and as
// large, along the column too.
TEST_F(PinnedBesideAHiddenGroupTest, APaneAndTheGroupBetweenPinnedAndUnpinnedLeaveTheColumnAsItWas)
{
    const struct {
        const char* name;
        CRuntimeClass* pLook;
    } looks[] = {
        {"Classic", RUNTIME_CLASS(CKtvPVisualManager)},
        {"Flat", RUNTIME_CLASS(CKtvPVisualManagerXP)},
        {"Gradient", RUNTIME_CLASS(CKtvPVisualManager2003)},
    };
    for (const auto& look : looks)
        for (const DWORD dwSide : kSides) {
            SCOPED_TRACE(std::string(look.name) + ", side " + std::to_string(dwSide));
            CKtvPVisualManager::SetDefaultManager(look.pLook);
            NewFrame(640, 480);
            const DWORD dwAlong =
                (dwSide & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0 ? CBRS_ALIGN_BOTTOM : CBRS_ALIGN_RIGHT;
            for (UINT nID : {1u, 2u, 3u, 4u})
                Pane(nID, dwSide);
            m_panes[4]->UndockControlBar(FALSE);
            ASSERT_TRUE(m_panes[4]->DockNextToBar(m_panes[1], dwAlong, nullptr));
            m_panes[2]->UndockControlBar(FALSE);
            ASSERT_TRUE(m_panes[2]->DockNextToBar(m_panes[1], dwAlong, nullptr));
            m_panes[3]->UndockControlBar(FALSE);
            ASSERT_NE(nullptr, m_panes[3]->AttachToTabbedBar(m_panes[2], KTVP_DM_MOUSE, FALSE));
            Pump();
            frame->SetFocus();
            Pump();
            const std::vector<std::string> before = Places();
            for (const int nRound : {1, 2, 3}) {
                SCOPED_TRACE("round " + std::to_string(nRound));
                Pin(m_panes[4]);
                ASSERT_TRUE(m_panes[4]->IsAutoHideMode());
                Pin(m_panes[2]->GetParentTabbedBar());
                ASSERT_TRUE(m_panes[2]->IsAutoHideMode());
                Unpin(m_panes[4]);
                if (HasFatalFailure())
                    return;
                Unpin(m_panes[2]);
                if (HasFatalFailure())
                    return;
                EXPECT_EQ(before, Places());
            }
        }
}

}  // namespace
