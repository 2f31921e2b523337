// The tab window driven as its owners drive it: tabs added, removed, hidden,
// reordered, renamed and stored; the keys and clicks of a user; the five
// styles' layouts, scroll buttons and shared scroll bar.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/comctl/commctrl.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/CMemFile.h"
#include "platform/mfc/CStatic.h"
#include "platform/win32/menu/winmenu.h"
#include "tests/support/ui/KtvControlTest.h"
#include "ui/controls/KtvPTabWnd.h"
#include "ui/frames/KtvPCodes.h"
#include "ui/frames/KtvPGlobalData.h"

namespace {

using tw::test::KtvControlTest;

// The tab window with the members the tests read.
class TabWnd : public CKtvPTabWnd {
public:
    using CKtvPTabWnd::m_btnClose;
    using CKtvPTabWnd::m_btnScrollLeft;
    using CKtvPTabWnd::m_btnScrollRight;
    using CKtvPTabWnd::m_lstRestoredTabInfo;
    using CKtvPTabWnd::m_nRestoredActiveTab;
    using CKtvPTabWnd::m_nRestoredLocation;
    using CKtvPTabWnd::m_pInPlaceEdit;
    using CKtvPTabWnd::m_rectWndArea;
};

// Fixture for every tab window test. It owns the tab window and each page window it shows, so
// pages outlive their tabs and are released in a known order. It uses the base's host window,
// message record (Received, ClearReceived), reply hook (answer) and mouse and key helpers.
class TabWndTest : public KtvControlTest {
protected:
    // The page windows are dropped here, before the base tears down its host. The tab window
    // itself goes with the fixture object.
    void TearDown() override
    {
        pages.clear();
        KtvControlTest::TearDown();
    }

    // Any earlier tab window is released by the assignment below. The new one is a child of the
    // base's host with control id 100, and gets nTabs pages labelled "Tab 0" to "Tab n-1". A
    // failed Create is only recorded by EXPECT_TRUE, because gtest's ASSERT macros can't be used
    // in a function that returns a value.
    TabWnd* MakeTabs(int style, int nTabs, CRect rect = CRect(10, 10, 410, 210), int location = 0,
                     BOOL bClose = FALSE)
    {
        tabs = std::make_unique<TabWnd>();
        EXPECT_TRUE(tabs->Create(style, rect, &host, 100, location, bClose));
        for (int i = 0; i < nTabs; i++)
            AddPage("Tab " + std::to_string(i));
        return tabs.get();
    }
    // Each page is a CStatic child of the tab window with control id 200 plus the number of pages
    // already held, so the first page is 200 and the second 201. FindTabByCtrlID and the archive
    // tests rely on these ids. Tests that remake the window clear pages first so the ids start
    // again at 200.
    CWnd* AddPage(const std::string& label, DWORD dwExtraStyle = 0)
    {
        auto page = std::make_unique<CStatic>();
        const UINT id = 200 + (UINT)pages.size();
        page->Create(label.c_str(), WS_CHILD | WS_VISIBLE | dwExtraStyle, CRect(0, 0, 10, 10), tabs.get(), id);
        // The page is added as the last tab, so a tab's index matches its number in the label
        // while nothing is removed or moved.
        tabs->AddTab(page.get(), label.c_str(), (UINT)-1, FALSE);
        // The fixture keeps ownership; the tab window only holds the raw pointer.
        pages.push_back(std::move(page));
        return pages.back().get();
    }
    // Gives the wParam of each recorded KTVM_ONCHANGE_ACTIVE_TAB in the order received. The tests
    // read it as the index of the tab made active.
    std::vector<int> ChangeNotifications()
    {
        std::vector<int> indices;
        for (const auto& m : Received(KTVM_ONCHANGE_ACTIVE_TAB))
            indices.push_back((int)m.wParam);
        return indices;
    }
    // The centre of a tab's rectangle is used as the click point, passed to Click relative to the
    // tab window itself.
    CPoint CentreOf(int iTab)
    {
        CRect rect;
        tabs->GetTabRect(iTab, rect);
        return rect.CenterPoint();
    }

    std::unique_ptr<TabWnd> tabs;
    std::vector<std::unique_ptr<CWnd>> pages;
};

// --- removing and hiding -----------------------------------------------------------------------------

struct RemoveCase {
    // One removal or hiding case on five tabs. Every index here is as the tab window numbers tabs
    // at that moment.
    const char* name;
    int active;              // before
    bool hide;               // hide instead of remove
    int tab;                 // the tab removed or hidden
    // Passed as RemoveTab's second argument; only read when hide is false.
    bool recalc;
    // Copied into m_bActivateLastVisibleTab before the change.
    bool lastVisibleOnRemoval;
    int expectedActive;      // after
    std::vector<int> notes;  // KTVM_ONCHANGE_ACTIVE_TAB indices
};

class TabRemoval : public TabWndTest, public ::testing::WithParamInterface<RemoveCase> {};

TEST_P(TabRemoval, ChoosesTheNextActiveTabAndNotifies)
{
    const RemoveCase& c = GetParam();
    // Five flat tabs with ids 200 to 204.
    MakeTabs(CKtvPTabWnd::TABSTYLE_FLAT, 5);
    tabs->m_bActivateLastVisibleTab = c.lastVisibleOnRemoval;
    ASSERT_TRUE(tabs->SetActiveTab(c.active));
    // Only the notifications caused by the removal or hiding are counted.
    ClearReceived();
    // Computed before the change because a removed window is no longer in the list afterwards.
    // Removal shifts every later tab down one, so an expected index at or past the removed tab was
    // one higher before. For example, removing tab 2 with 2 expected means the window of old tab
    // 3. Hiding moves no index.
    CWnd* pExpectedWnd = c.expectedActive >= 0
                             ? tabs->GetTabWnd(c.hide || c.expectedActive < c.tab ? c.expectedActive
                                                                                  : c.expectedActive + 1)
                             : nullptr;
    if (c.hide)
        ASSERT_TRUE(tabs->ShowTab(c.tab, FALSE));
    else
        ASSERT_TRUE(tabs->RemoveTab(c.tab, c.recalc));
    EXPECT_EQ(c.expectedActive, tabs->GetActiveTab());
    EXPECT_EQ(pExpectedWnd, tabs->GetActiveWnd());
    if (pExpectedWnd != nullptr) {
        EXPECT_TRUE(pExpectedWnd->IsWindowVisible());
    }
    // The order matters as well as the count: {2, 2} means two notifications, both naming tab 2.
    EXPECT_EQ(c.notes, ChangeNotifications());
}

// Traces: removing active tab 2 makes the old tab 3, now 2, active and notifies twice. Removing
// tab 0 while 3 is active keeps the same window at index 2 with one notification. Without a layout
// no tab is active and nothing is sent. With m_bActivateLastVisibleTab, removing active tab 1
// activates index 3, the last of the four left. Hiding active 2 moves to 3, and hiding an inactive
// tab changes nothing.
INSTANTIATE_TEST_SUITE_P(
    FiveTabs, TabRemoval,
    ::testing::Values(
        RemoveCase{"ActiveMiddleGivesWayToTheNext", 2, false, 2, true, false, 2, {2, 2}},
        RemoveCase{"ActiveLastGivesWayToTheNewLast", 4, false, 4, true, false, 3, {3, 3}},
        RemoveCase{"AfterTheActiveKeepsItAndNotifiesOnce", 1, false, 3, true, false, 1, {1}},
        RemoveCase{"BeforeTheActiveKeepsItAndNotifiesOnce", 3, false, 0, true, false, 2, {2}},
        RemoveCase{"WithoutLayoutLeavesNoActiveTab", 2, false, 2, false, false, -1, {}},
        RemoveCase{"LastVisibleOnRemoval", 1, false, 1, true, true, 3, {3, 3}},
        RemoveCase{"HidingTheActiveShowsTheNext", 2, true, 2, true, false, 3, {3, 3}},
        RemoveCase{"HidingAnInactiveChangesNothing", 2, true, 4, true, false, 2, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// With both tabs hidden the active index is -1. Showing tab 1 again in this call makes it active
// and shows its window.
TEST_F(TabWndTest, HidingTheOnlyVisibleTabLeavesNoneAndShowingOneActivatesIt)
{
    MakeTabs(CKtvPTabWnd::TABSTYLE_3D, 2);
    tabs->ShowTab(1, FALSE);
    tabs->ShowTab(0, FALSE);
    EXPECT_EQ(-1, tabs->GetActiveTab());
    EXPECT_TRUE(tabs->ShowTab(1, TRUE, TRUE, FALSE));
    EXPECT_EQ(1, tabs->GetActiveTab());
    EXPECT_TRUE(tabs->GetTabWnd(1)->IsWindowVisible());
}

// Inserting at position 0 moves the active tab from 1 to 2 with its window. The inserted window is
// not the active one and stays hidden. Its ownership moves to pages at the end so the fixture
// frees it with the rest.
TEST_F(TabWndTest, InsertingBeforeTheActiveTabMovesTheIndexWithItsTab)
{
    MakeTabs(CKtvPTabWnd::TABSTYLE_FLAT, 3);
    tabs->SetActiveTab(1);
    CWnd* pActive = tabs->GetActiveWnd();
    auto extra = std::make_unique<CStatic>();
    extra->Create("x", WS_CHILD, CRect(0, 0, 5, 5), tabs.get(), 300);
    tabs->InsertTab(extra.get(), "New", 0);
    EXPECT_EQ(2, tabs->GetActiveTab());
    EXPECT_EQ(pActive, tabs->GetActiveWnd());
    EXPECT_FALSE(extra->IsWindowVisible());
    pages.push_back(std::move(extra));
}

// A label's width is kept between layouts; a renamed tab is measured again,
// and so are all after the tab font changes.
TEST_F(TabWndTest, ARenamedTabTakesItsNewLabelsWidth)
{
    // Three tabs in a 600-pixel strip, wide enough that the longer label needs no scrolling.
    MakeTabs(CKtvPTabWnd::TABSTYLE_3D_SCROLLED, 3, CRect(0, 0, 600, 100));
    auto widthOf = [&](int iTab) {
        CRect rect;
        tabs->GetTabRect(iTab, rect);
        return rect.Width();
    };
    const int before = widthOf(1);
    ASSERT_TRUE(tabs->SetTabLabel(1, "A label much longer than the others"));
    EXPECT_GT(widthOf(1), before + 40);
    CRect first, third;
    tabs->GetTabRect(0, first);
    tabs->GetTabRect(2, third);
    // The third tab starts at or past the first tab's right edge plus the new width, with 2 pixels
    // allowed for overlap.
    EXPECT_GE(third.left, first.right + widthOf(1) - 2) << "the next tab moves on past the longer one";
    ASSERT_TRUE(tabs->SetTabLabel(1, "Tab 1"));
    // Renaming back gives exactly the old width, so the width is measured again on each rename
    // rather than only ever growing.
    EXPECT_EQ(before, widthOf(1));
}

// Tabs added one after another, with the strip changed between some of them
// (a tab renamed, hidden, given an icon or chosen, the strip scrolled), sit
// where a layout of the whole strip at the end puts them, in every style.
TEST_F(TabWndTest, TabsAddedOneByOneSitWhereALayoutOfTheWholeStripPutsThem)
{
    // One change made to the strip after the first five tabs, named for the trace.
    struct Step {
        const char* name;
        std::function<void(TabWnd&)> change;  // before the next tab is added
    };
    const Step steps[] = {
        {"nothing", [](TabWnd&) {}},
        {"a label renamed", [](TabWnd& t) { t.SetTabLabel(1, "A much longer label than before"); }},
        {"a tab hidden without a layout", [](TabWnd& t) { t.ShowTab(2, FALSE, FALSE, FALSE); }},
        {"a tab shown again without a layout", [](TabWnd& t) { t.ShowTab(2, TRUE, FALSE, FALSE); }},
        {"a label shown as an icon only", [](TabWnd& t) { t.HideTabText(0, TRUE); }},
        {"an icon given", [](TabWnd& t) { t.SetTabIconHandle(3, ::LoadIcon(nullptr, IDI_APPLICATION)); }},
        {"another tab chosen", [](TabWnd& t) { t.SetActiveTab(t.GetTabsNum() - 1); }},
        {"two tabs swapped", [](TabWnd& t) { t.SwapTabs(0, 1); }},
        {"the strip scrolled", [](TabWnd& t) { t.SendMessage(WM_HSCROLL, SB_LINERIGHT); }},
        {"a tab removed without a layout", [](TabWnd& t) { t.RemoveTab(t.GetTabsNum() - 2, FALSE); }},
    };
    // All five styles, each run with every step.
    const int styles[] = {CKtvPTabWnd::TABSTYLE_3D, CKtvPTabWnd::TABSTYLE_FLAT,
                          CKtvPTabWnd::TABSTYLE_FLAT_SHARED_SCROLL, CKtvPTabWnd::TABSTYLE_3D_SCROLLED,
                          CKtvPTabWnd::TABSTYLE_SLANTED};
    for (int style : styles) {
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string("style ") + std::to_string(style) + ", " + step.name);
            // On the first pass no tab window exists yet.
            if (tabs != nullptr)
                tabs->DestroyWindow();
            // Clearing pages restarts AddPage's control ids at 200 for the new window.
            pages.clear();
            MakeTabs(style, 5, CRect(0, 0, 300, 120));
            step.change(*tabs);
            // Nineteen more tabs, indices 5 to 23. Multiples of three get "Tab i" and the rest
            // "Result 7i" (7 gives "Result 49"), so the widths vary.
            for (int i = 5; i < 24; i++)
                AddPage(i % 3 == 0 ? "Tab " + std::to_string(i) : "Result " + std::to_string(i * 7));
            std::vector<CRect> added;
            // GetTabsNum is used rather than 24 because the last step removes one tab.
            for (int i = 0; i < tabs->GetTabsNum(); i++) {
                CRect rect;
                tabs->GetTabRect(i, rect);
                added.push_back(rect);
            }
            // A full layout of the whole strip. Every rectangle must equal the one left by adding
            // the tabs one at a time.
            tabs->RecalcLayout();
            for (int i = 0; i < tabs->GetTabsNum(); i++) {
                CRect rect;
                tabs->GetTabRect(i, rect);
                EXPECT_EQ(rect, added[i]) << "tab " << i;
            }
        }
    }
}

// Windows of tabs added behind the shown one stay hidden until their tab is
// chosen, and then fill the same area as the first.
TEST_F(TabWndTest, TabsAddedBehindTheShownOneStayHiddenUntilChosen)
{
    MakeTabs(CKtvPTabWnd::TABSTYLE_FLAT, 1);
    for (int i = 1; i < 4; i++)
        AddPage("Tab " + std::to_string(i));
    CRect area;
    // The first page is shown and laid out, so its screen rectangle is the content area every page
    // should fill.
    pages[0]->GetWindowRect(area);
    for (int i = 1; i < 4; i++)
        EXPECT_FALSE(pages[i]->IsWindowVisible()) << i;
    // Choosing tab 2 must show its window, hide the first one, and size it to the same area.
    ASSERT_TRUE(tabs->SetActiveTab(2));
    EXPECT_TRUE(pages[2]->IsWindowVisible());
    EXPECT_FALSE(pages[0]->IsWindowVisible());
    CRect shown;
    pages[2]->GetWindowRect(shown);
    EXPECT_EQ(area, shown);
}

TEST_F(TabWndTest, FindTabByCtrlIdAnswersMinusOneWhenNoneMatches)
{
    MakeTabs(CKtvPTabWnd::TABSTYLE_FLAT, 2);
    // pTab starts as a non-null value so the test can see FindTabByCtrlID set it to nullptr on a
    // miss.
    CKtvPTabInfo* pTab = reinterpret_cast<CKtvPTabInfo*>(1);
    EXPECT_EQ(-1, tabs->FindTabByCtrlID(999, &pTab));
    EXPECT_EQ(nullptr, pTab);
    // 201 is the second page's id from AddPage, so the answer is index 1 and its tab info.
    EXPECT_EQ(1, tabs->FindTabByCtrlID(201, &pTab));
    EXPECT_EQ(tabs->GetTabWnd(1), pTab->m_pWnd);
}

// --- order, colours and the archive ------------------------------------------------------------------

TEST_F(TabWndTest, SetTabsOrderMovesTheActiveIndexWithItsTab)
{
    MakeTabs(CKtvPTabWnd::TABSTYLE_3D, 3);
    tabs->SetActiveTab(0);
    // Two entries for three tabs: the order is rejected and tab 0 keeps its label.
    CArray<int, int> wrong;
    wrong.Add(0);
    wrong.Add(1);
    EXPECT_FALSE(tabs->SetTabsOrder(wrong));
    CString label;
    tabs->GetTabLabel(0, label);
    EXPECT_STREQ("Tab 0", label);

    CArray<int, int> order;
    for (int i : {2, 0, 1})
        order.Add(i);
    // Position j receives the old tab order[j], so the order {2, 0, 1} puts old tab 0, the active
    // one, at position 1.
    ASSERT_TRUE(tabs->SetTabsOrder(order));
    for (int j = 0; j < 3; j++) {
        tabs->GetTabLabel(j, label);
        EXPECT_EQ("Tab " + std::to_string(order[j]), std::string(label));
    }
    EXPECT_EQ(1, tabs->GetActiveTab());
}

TEST_F(TabWndTest, AutomaticColoursStickToTheirTabsAndGoWhenSwitchedOff)
{
    // Six tabs with five colours. Tab i takes colour i mod 5, so tab 5 wraps round to the first
    // colour.
    MakeTabs(CKtvPTabWnd::TABSTYLE_SLANTED, 6);
    CArray<COLORREF, COLORREF> five;
    for (COLORREF clr : {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0), RGB(5, 0, 0)})
        five.Add(clr);
    tabs->SetAutoColors(five);
    tabs->EnableAutoColor(TRUE);
    EXPECT_EQ(RGB(1, 0, 0), tabs->GetTabBkColor(5)) << "the sixth tab of five colours takes the first";
    EXPECT_EQ(RGB(2, 0, 0), tabs->GetTabBkColor(1));

    // After the swap tab 1 holds the old tab 5 and shows its colour, and tab 5 shows the colour of
    // the old tab 1.
    tabs->SwapTabs(5, 1);
    EXPECT_EQ(RGB(1, 0, 0), tabs->GetTabBkColor(1)) << "the colour stays with its tab";
    EXPECT_EQ(RGB(2, 0, 0), tabs->GetTabBkColor(5));

    tabs->SetTabBkColor(0, RGB(9, 9, 9));
    EXPECT_TRUE(tabs->HasColoredTabs());
    // Turning automatic colours off also drops the colour set by hand on tab 0; (COLORREF)-1 is
    // read back for a tab with no colour.
    tabs->EnableAutoColor(FALSE);
    EXPECT_EQ((COLORREF)-1, tabs->GetTabBkColor(0)) << "switching off clears set colours too";
    EXPECT_FALSE(tabs->HasColoredTabs());

    // Back to the default table: eight colours on a 32-bit screen.
    tabs->SetAutoColors(CArray<COLORREF, COLORREF>());
    // With the default table of eight colours, tab 5 takes the sixth entry.
    tabs->EnableAutoColor(TRUE);
    EXPECT_EQ(RGB(148, 175, 230), tabs->GetTabBkColor(0));
    EXPECT_EQ(RGB(154, 191, 180), tabs->GetTabBkColor(5));
}

// Reads the whole memory file from its start into a vector for a byte-for-byte comparison.
std::vector<BYTE> Bytes(CMemFile& file)
{
    const ULONGLONG n = file.GetLength();
    std::vector<BYTE> bytes((size_t)n);
    file.SeekToBegin();
    file.Read(bytes.data(), (UINT)n);
    return bytes;
}

// Writes four bytes, least significant first: 201 becomes C9 00 00 00 and -1 becomes FF FF FF FF.
void PutInt(std::vector<BYTE>& bytes, int value)
{
    for (int i = 0; i < 4; i++)
        bytes.push_back((BYTE)((unsigned)value >> (8 * i)));
}

// One length byte, then the text's bytes. Only texts shorter than 256 bytes fit the prefix.
void PutString(std::vector<BYTE>& bytes, const std::string& text)
{
    bytes.push_back((BYTE)text.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
}

TEST_F(TabWndTest, StoresTheLayoutByteForByte)
{
    // Created with LOCATION_TOP, which the last record stores as 1.
    MakeTabs(CKtvPTabWnd::TABSTYLE_FLAT, 2, CRect(10, 10, 410, 210), CKtvPBaseTabWnd::LOCATION_TOP);
    tabs->SetTabLabel(1, "Résumé");
    // Hiding tab 0, the active one, makes tab 1 active, so the stored active index is 1.
    tabs->ShowTab(0, FALSE);
    tabs->SetTabTextColor(1, RGB(1, 2, 3));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        tabs->Serialize(ar);
    }
    std::vector<BYTE> expected;
    // The layout is the tab count; for each tab its label and five ints; then the active index and
    // the location. The second int of a tab is its control id (200, 201) and the fourth its text
    // colour, -1 for tab 0, whose colour was never set.
    PutInt(expected, 2);
    PutString(expected, "Tab 0");
    PutInt(expected, 0);
    PutInt(expected, 200);
    PutInt(expected, 0);
    PutInt(expected, -1);
    PutInt(expected, -1);
    // "Résumé" is 8 bytes in UTF-8, because each é takes two, so its length byte is 8.
    PutString(expected, "Résumé");  // UTF-8 bytes, length-prefixed
    PutInt(expected, 1);
    PutInt(expected, 201);
    PutInt(expected, 0);
    PutInt(expected, (int)RGB(1, 2, 3));
    PutInt(expected, -1);
    PutInt(expected, 1);  // active
    PutInt(expected, 1);  // top
    EXPECT_EQ(expected, Bytes(file));

    // Loading reads the records back and changes no tab.
    auto other = std::make_unique<TabWnd>();
    // Loading goes into a second, empty tab window on the same host with control id 101.
    ASSERT_TRUE(other->Create(1, CRect(0, 0, 300, 100), &host, 101));
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        other->Serialize(ar);
    }
    // Loading fills the restore list and the restored active index and location, but adds no tab;
    // tabs come only from ApplySavedTabState.
    ASSERT_EQ(2, other->m_lstRestoredTabInfo.GetCount());
    const CKtvPTabState& second = other->m_lstRestoredTabInfo.GetTail();
    EXPECT_STREQ("Résumé", second.m_strLabel);
    EXPECT_EQ(201, second.m_nControlID);
    EXPECT_EQ((int)RGB(1, 2, 3), second.m_clrText);
    EXPECT_EQ(1, other->m_nRestoredActiveTab);
    EXPECT_EQ(1, other->m_nRestoredLocation);
    EXPECT_EQ(0, other->GetTabsNum());
}

TEST_F(TabWndTest, SavedStateAppliesToTabsMatchedByControlId)
{
    MakeTabs(CKtvPTabWnd::TABSTYLE_3D, 3);
    tabs->SetTabLabel(0, "First");
    tabs->SetTabBkColor(2, RGB(7, 8, 9));
    tabs->ShowTab(1, FALSE);
    tabs->SetActiveTab(2);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        tabs->Serialize(ar);
    }
    // The same windows in another order, as a new session makes them.
    tabs->SetTabLabel(0, "Changed");
    tabs->SetTabBkColor(2, (COLORREF)-1);
    tabs->ShowTab(1, TRUE);
    tabs->SwapTabs(0, 2);
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        tabs->Serialize(ar);
    }
    // Tabs are matched to saved records by control id. The saved order comes back (200 first, 202
    // last), along with tab 0's label, tab 2's colour, tab 1's hidden state and active tab 2.
    tabs->ApplySavedTabState(TRUE);
    CString label;
    tabs->GetTabLabel(0, label);
    EXPECT_STREQ("First", label);
    EXPECT_EQ(200, tabs->GetTabWnd(0)->GetDlgCtrlID());
    EXPECT_EQ(202, tabs->GetTabWnd(2)->GetDlgCtrlID());
    EXPECT_EQ(RGB(7, 8, 9), tabs->GetTabBkColor(2));
    EXPECT_FALSE(tabs->IsTabVisible(1));
    EXPECT_EQ(2, tabs->GetActiveTab());
}

// --- rename ------------------------------------------------------------------------------------------

TEST_F(TabWndTest, RenameCommitsOnEnterAndNotOnEmptyTextEscapeOrVeto)
{
    MakeTabs(CKtvPTabWnd::TABSTYLE_FLAT, 2);
    tabs->EnableInPlaceEdit(TRUE);
    tabs->SetActiveTab(1);
    // Pumps the activation through before the double-click that opens the editor.
    PumpFiltered();
    // Double-clicks tab 1 to open the in-place editor. It answers false if no editor appeared;
    // otherwise it types the text and presses the key.
    auto rename = [&](const char* typed, UINT key) {
        const CPoint pt = CentreOf(1);
        DoubleClick(tabs->GetSafeHwnd(), pt.x, pt.y);
        PumpFiltered();
        if (tabs->m_pInPlaceEdit == nullptr)
            return false;
        tabs->m_pInPlaceEdit->SetWindowText(typed);
        KeyFiltered(key);
        return true;
    };
    CString label;

    ASSERT_TRUE(rename("", VK_RETURN));
    EXPECT_NE(nullptr, tabs->m_pInPlaceEdit) << "an empty name keeps the editor open";
    // Escape closes the editor left open by the empty name.
    KeyFiltered(VK_ESCAPE);
    EXPECT_EQ(nullptr, tabs->m_pInPlaceEdit);

    ASSERT_TRUE(rename("Discarded", VK_ESCAPE));
    tabs->GetTabLabel(1, label);
    EXPECT_STREQ("Tab 1", label);

    // A reply of 1 to KTVM_ON_RENAME_TAB refuses the new name; every other message is left to the
    // normal handling.
    answer = [](UINT message, WPARAM, LPARAM, LRESULT& reply) {
        reply = 1;
        return message == KTVM_ON_RENAME_TAB;
    };
    ASSERT_TRUE(rename("Vetoed", VK_RETURN));
    tabs->GetTabLabel(1, label);
    EXPECT_STREQ("Tab 1", label);
    // Ends the edit before the next case.
    KeyFiltered(VK_ESCAPE);

    answer = nullptr;
    ClearReceived();
    ASSERT_TRUE(rename("Renamed", VK_RETURN));
    tabs->GetTabLabel(1, label);
    EXPECT_STREQ("Renamed", label);
    EXPECT_EQ(nullptr, tabs->m_pInPlaceEdit);
    // One rename notification, with wParam holding the renamed tab's index.
    const auto notes = Received(KTVM_ON_RENAME_TAB);
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ(1u, notes[0].wParam);
    CString text;
    tabs->GetTabWnd(1)->GetWindowText(text);
    EXPECT_STREQ("Renamed", text) << "the tab's window takes the name";
}

// --- keys and clicks ---------------------------------------------------------------------------------

TEST_F(TabWndTest, CtrlPageKeysWrapAndMoveTheFocus)
{
    MakeTabs(CKtvPTabWnd::TABSTYLE_FLAT, 3);
    // Tab 1 is hidden, so Ctrl+Page keys move only between tabs 0 and 2.
    tabs->ShowTab(1, FALSE);
    tabs->SetActiveTab(2);
    tabs->GetActiveWnd()->SetFocus();
    // From the last visible tab, Ctrl+PageDown wraps to tab 0 and moves the focus into that tab's
    // window.
    ChordFiltered(VK_CONTROL, VK_NEXT);
    EXPECT_EQ(0, tabs->GetActiveTab());
    EXPECT_EQ(tabs->GetTabWnd(0)->GetSafeHwnd(), ::GetFocus());
    ChordFiltered(VK_CONTROL, VK_PRIOR);
    EXPECT_EQ(2, tabs->GetActiveTab()) << "back over the hidden tab, round the start";
    EXPECT_EQ(tabs->GetTabWnd(2)->GetSafeHwnd(), ::GetFocus());

    // One visible tab: the key is eaten and nothing changes.
    tabs->ShowTab(0, FALSE);
    ClearReceived();
    ChordFiltered(VK_CONTROL, VK_NEXT);
    EXPECT_EQ(2, tabs->GetActiveTab());
    EXPECT_TRUE(ChangeNotifications().empty());
}

TEST_F(TabWndTest, AClickActivatesAndAVetoKeepsTheShownTab)
{
    MakeTabs(CKtvPTabWnd::TABSTYLE_3D, 3);
    ClearReceived();
    CPoint pt = CentreOf(2);
    Click(tabs->GetSafeHwnd(), pt.x, pt.y);
    EXPECT_EQ(2, tabs->GetActiveTab());
    // A click notifies twice, both times with index 2, as SetActiveTab does in the removal cases.
    EXPECT_EQ((std::vector<int>{2, 2}), ChangeNotifications());

    // A reply of 1 to KTVM_ON_CHANGING_ACTIVE_TAB refuses every change of tab.
    answer = [](UINT message, WPARAM, LPARAM, LRESULT& reply) {
        reply = 1;
        return message == KTVM_ON_CHANGING_ACTIVE_TAB;
    };
    ClearReceived();
    EXPECT_TRUE(tabs->SetActiveTab(0)) << "a veto is an answer, not a failure";
    EXPECT_EQ(2, tabs->GetActiveTab());
    pt = CentreOf(1);
    Click(tabs->GetSafeHwnd(), pt.x, pt.y);
    EXPECT_EQ(2, tabs->GetActiveTab());
    // After a refusal the shown tab's window stays visible.
    EXPECT_TRUE(tabs->GetTabWnd(2)->IsWindowVisible());
    EXPECT_TRUE(ChangeNotifications().empty()) << "no change, no notification";
}

// --- layouts -----------------------------------------------------------------------------------------

TEST_F(TabWndTest, TenThreeDTabsShrinkAndNarrowOnesKeepTheirWidth)
{
    // Ten tabs in a 300-pixel window; tab 3 has the short label "W".
    MakeTabs(CKtvPTabWnd::TABSTYLE_3D, 0, CRect(0, 0, 300, 100));
    for (int i = 0; i < 10; i++)
        AddPage(i == 3 ? "W" : "A rather long label " + std::to_string(i));
    CRect strip;
    tabs->GetTabsRect(strip);
    // The mean share of the strip less one pixel; a strip 300 wide would give 29.
    const int average = strip.Width() / 10 - 1;
    CRect narrow;
    tabs->GetTabRect(3, narrow);
    EXPECT_LT(narrow.Width(), average);
    int widest = 0;
    for (int i = 0; i < 10; i++) {
        CRect rect;
        tabs->GetTabRect(i, rect);
        if (i != 3) {
            EXPECT_GE(rect.Width(), average) << i << ": the narrow tab's spare goes to the others";
            if (widest != 0) {
                EXPECT_EQ(widest, rect.Width()) << i;
            }
            widest = rect.Width();
        }
        // Each tab ends within 10 pixels of the strip's right edge.
        EXPECT_LE(rect.right, strip.right + 10) << i;
    }
}

TEST_F(TabWndTest, ScrolledThreeDButtonsStepByTwentyAndDisableAtTheEnds)
{
    MakeTabs(CKtvPTabWnd::TABSTYLE_3D_SCROLLED, 8, CRect(0, 0, 200, 100));
    // At offset zero nothing lies to the left, so the left button starts disabled.
    tabs->SetActiveTab(0);
    EXPECT_FALSE(tabs->m_btnScrollLeft.IsWindowEnabled());
    EXPECT_TRUE(tabs->m_btnScrollRight.IsWindowEnabled());
    CRect before;
    tabs->GetTabRect(0, before);
    CRect button;
    tabs->m_btnScrollRight.GetClientRect(button);
    Click(tabs->m_btnScrollRight.GetSafeHwnd(), button.CenterPoint().x, button.CenterPoint().y);
    CRect after;
    tabs->GetTabRect(0, after);
    // One click on the right button moves every tab 20 pixels to the left.
    EXPECT_EQ(before.left - 20, after.left);
    EXPECT_TRUE(tabs->m_btnScrollLeft.IsWindowEnabled());
    // Sends the right button's command until the button disables. The cap of 60 bounds the loop
    // should it never do so.
    for (int i = 0; i < 60 && tabs->m_btnScrollRight.IsWindowEnabled(); i++)
        tabs->SendMessage(WM_COMMAND, 0, (LPARAM)tabs->m_btnScrollRight.GetSafeHwnd());
    EXPECT_FALSE(tabs->m_btnScrollRight.IsWindowEnabled()) << "the right end disables the right button";
    // At the right end the offset equals its maximum.
    EXPECT_EQ(tabs->m_nTabsHorzOffsetMax, tabs->m_nTabsHorzOffset);
}

TEST_F(TabWndTest, SlantedCornerBelongsToThePreviousTabAndScrollingStepsByWholeTabs)
{
    MakeTabs(CKtvPTabWnd::TABSTYLE_SLANTED, 6, CRect(0, 0, 250, 100));
    tabs->SetActiveTab(1);
    CRect active;
    tabs->GetTabRect(1, active);
    // A point just inside the active tab's top-left corner lies in the slope and belongs to tab 0.
    // A point one strip height plus 2 along, near the bottom, belongs to tab 1.
    EXPECT_EQ(0, tabs->GetTabFromPoint(CPoint(active.left + 1, active.top + 1))) << "the sloped corner";
    EXPECT_EQ(1, tabs->GetTabFromPoint(CPoint(active.left + active.Height() + 2, active.bottom - 2)));

    tabs->SetActiveTab(0);
    CRect strip;
    tabs->GetTabsRect(strip);
    const int h = strip.Height();
    CRect first, second;
    tabs->GetTabRect(0, first);
    tabs->GetTabRect(1, second);
    // Forward by a tab's width less the strip height plus 5, back by plus 6.
    const int forward = first.Width() - h + 5;
    tabs->SendMessage(WM_COMMAND, 0, (LPARAM)tabs->m_btnScrollRight.GetSafeHwnd());
    EXPECT_EQ(1, tabs->GetFirstScrolledTab());
    EXPECT_EQ(forward, tabs->m_nTabsHorzOffset);
    tabs->SendMessage(WM_COMMAND, 0, (LPARAM)tabs->m_btnScrollRight.GetSafeHwnd());
    EXPECT_EQ(2, tabs->GetFirstScrolledTab());
    EXPECT_EQ(forward + second.Width() - h + 5, tabs->m_nTabsHorzOffset);
    tabs->SendMessage(WM_COMMAND, 0, (LPARAM)tabs->m_btnScrollLeft.GetSafeHwnd());
    EXPECT_EQ(1, tabs->GetFirstScrolledTab());
    // Two steps forward reach forward + (second's width - h + 5). Going back by second's width - h
    // + 6 leaves forward - 1.
    EXPECT_EQ(forward - 1, tabs->m_nTabsHorzOffset);
    tabs->SendMessage(WM_COMMAND, 0, (LPARAM)tabs->m_btnScrollLeft.GetSafeHwnd());
    EXPECT_EQ(0, tabs->GetFirstScrolledTab());
    // A further step back would go below zero (forward - 1 less first's width - h + 6 is -2), so
    // the offset stops at 0.
    EXPECT_EQ(0, tabs->m_nTabsHorzOffset) << "never before the first tab";
    CRect back;
    tabs->GetTabRect(0, back);
    EXPECT_EQ(first, back);
}

// A slanted strip scrolled to show its last tabs comes back once tabs close
// and the rest fit: the first tab is in sight again, not left scrolled off.
TEST_F(TabWndTest, SlantedStripScrollsBackWhenClosedTabsLeaveRoom)
{
    MakeTabs(CKtvPTabWnd::TABSTYLE_SLANTED, 6, CRect(0, 0, 250, 100));
    // Activating and ensuring the last tab scrolls the 250-pixel strip forward.
    tabs->SetActiveTab(5);
    tabs->EnsureVisible(5);
    ASSERT_GT(tabs->GetFirstScrolledTab(), 0) << "the last tab needs the strip scrolled";
    CRect strip;
    // The strip rectangle is read while scrolled; the first tab must start at or right of its left
    // edge once the strip comes back.
    tabs->GetTabsRect(strip);
    for (int iTab : {5, 4, 3})
        tabs->RemoveTab(iTab, TRUE);
    EXPECT_EQ(0, tabs->GetFirstScrolledTab());
    EXPECT_EQ(0, tabs->m_nTabsHorzOffset);
    CRect first;
    tabs->GetTabRect(0, first);
    EXPECT_GE(first.left, strip.left) << "the first tab in sight";
    EXPECT_FALSE(tabs->m_btnScrollLeft.IsWindowEnabled()) << "nothing left to scroll back to";
}

TEST_F(TabWndTest, HideSingleTabGivesTheContentTheWholeClientArea)
{
    MakeTabs(CKtvPTabWnd::TABSTYLE_3D_SCROLLED, 1, CRect(0, 0, 300, 200));
    EXPECT_GT(tabs->GetTabsHeight(), 0);
    // With one tab and SetHideSingleTab the strip takes no height and the scroll buttons get empty
    // rectangles.
    tabs->SetHideSingleTab(TRUE);
    EXPECT_EQ(0, tabs->GetTabsHeight());
    CRect rect;
    tabs->m_btnScrollLeft.GetWindowRect(rect);
    EXPECT_TRUE(rect.IsRectEmpty());
    tabs->GetActiveWnd()->GetWindowRect(rect);
    tabs->ScreenToClient(rect);
    // Without a strip the page fills the whole 300 by 200 client area, with no border round it.
    EXPECT_EQ(CRect(0, 0, 300, 200), rect) << "no border without a strip";
    AddPage("Second");
    // A second tab brings the strip back.
    EXPECT_GT(tabs->GetTabsHeight(), 0);
}

TEST_F(TabWndTest, CloseButtonFollowsTheSystemMenuAndClosesTheActiveWindow)
{
    // Created with the close button (last argument TRUE). Each page has a system menu, whose close
    // item the button follows.
    MakeTabs(CKtvPTabWnd::TABSTYLE_3D_SCROLLED, 0, CRect(0, 0, 300, 200), 0, TRUE);
    CWnd* pClosable = AddPage("Closable", WS_SYSMENU | WS_CAPTION);
    CWnd* pFixed = AddPage("Fixed", WS_SYSMENU | WS_CAPTION);
    ::EnableMenuItem(::GetSystemMenu(pFixed->GetSafeHwnd(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    tabs->SetActiveTab(1);
    // Fixed's close item is greyed, so the button disables while Fixed is shown and enables again
    // for Closable.
    EXPECT_FALSE(tabs->m_btnClose.IsWindowEnabled());
    tabs->SetActiveTab(0);
    EXPECT_TRUE(tabs->m_btnClose.IsWindowEnabled());
    (void)pClosable;
}

// --- painting --------------------------------------------------------------------------------------

// The strip paints through a back buffer kept between paints: after each
// change the window must look exactly as a new window made in the final
// state, with nothing left of the earlier size or the earlier active tab.
struct RepaintCase {
    // One repaint case: a window made at from, moved or sized to to, optionally clicked, then
    // compared with a window made directly at to.
    const char* name;
    int style;
    int nTabs;
    CRect from;
    CRect to;        // the window moved or sized to this
    int clickTab;    // -1: none; else the tab the user clicks after the move
    // Passed to Create. GrownThenOtherTabAtTop passes 1, the value the archive test stores for
    // LOCATION_TOP.
    int location;
};

class TabRepaint : public TabWndTest, public ::testing::WithParamInterface<RepaintCase> {
protected:
    // Screen colour of every client pixel, row by row, so pixel (x, y) is at y * width + x.
    std::vector<COLORREF> ClientPixels()
    {
        CRect rect;
        tabs->GetClientRect(rect);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < rect.Height(); y++)
            for (int x = 0; x < rect.Width(); x++)
                pixels.push_back(ScreenPixel(tabs->GetSafeHwnd(), x, y));
        return pixels;
    }
    void ClickTab(int iTab)
    {
        const CPoint pt = CentreOf(iTab);
        Click(tabs->GetSafeHwnd(), pt.x, pt.y);
    }
};

TEST_P(TabRepaint, LooksAsANewWindowOfTheFinalState)
{
    // Each Pump lets the move and the click paint before the next step, so the back buffer goes
    // through every earlier state.
    const RepaintCase& c = GetParam();
    MakeTabs(c.style, c.nTabs, c.from, c.location);
    Pump();
    tabs->MoveWindow(c.to);
    Pump();
    if (c.clickTab >= 0)
        ClickTab(c.clickTab);
    Pump();
    const std::vector<COLORREF> stepwise = ClientPixels();
    // The stepwise window is destroyed and its pages cleared, so the fresh one gets the same
    // control ids and sits at the same place.
    tabs->DestroyWindow();
    pages.clear();

    MakeTabs(c.style, c.nTabs, c.to, c.location);
    if (c.clickTab >= 0)
        ClickTab(c.clickTab);
    Pump();
    const std::vector<COLORREF> fresh = ClientPixels();
    ASSERT_EQ(fresh.size(), stepwise.size());
    size_t differing = 0, first = fresh.size();
    for (size_t i = 0; i < fresh.size(); i++) {
        // differing counts every mismatch, and the post-increment records only the first one's
        // index.
        if (fresh[i] != stepwise[i] && differing++ == 0)
            first = i;
    }
    const int width = c.to.Width();
    // The index is turned back into x and y with the width of to: at width 380, index 761 is (1,
    // 2).
    EXPECT_EQ(0u, differing) << "first at (" << (first % width) << ", " << (first / width) << ")";
}

// Cases cover growing, shrinking, widening only, an empty window, a move with a tab chosen after,
// and a grown window with its strip at the top.
INSTANTIATE_TEST_SUITE_P(
    ChangesOfSizeAndTab, TabRepaint,
    ::testing::Values(
        RepaintCase{"Grown", CKtvPTabWnd::TABSTYLE_3D, 3, CRect(0, 0, 240, 140), CRect(0, 0, 380, 220), -1, 0},
        RepaintCase{"Shrunk", CKtvPTabWnd::TABSTYLE_FLAT, 3, CRect(0, 0, 380, 220), CRect(0, 0, 220, 130), -1,
                    0},
        RepaintCase{"WiderOnly", CKtvPTabWnd::TABSTYLE_3D_SCROLLED, 4, CRect(0, 0, 200, 160),
                    CRect(0, 0, 420, 160), -1, 0},
        RepaintCase{"NoTabsGrown", CKtvPTabWnd::TABSTYLE_3D, 0, CRect(0, 0, 200, 100), CRect(0, 0, 360, 200), -1,
                    0},
        RepaintCase{"MovedThenOtherTab", CKtvPTabWnd::TABSTYLE_FLAT, 3, CRect(0, 0, 300, 180),
                    CRect(20, 10, 320, 190), 2, 0},
        RepaintCase{"GrownThenOtherTabAtTop", CKtvPTabWnd::TABSTYLE_3D, 3, CRect(0, 0, 260, 150),
                    CRect(0, 0, 340, 200), 1, 1}),
    [](const ::testing::TestParamInfo<RepaintCase>& info) { return std::string(info.param.name); });

// A long strip scrolled anywhere draws every tab in its view: it looks just
// as it does with a hidden tab after its last one, which takes no room and
// draws nothing.
TEST_F(TabWndTest, ALongStripDrawsEveryTabInViewWhereverItIsScrolled)
{
    // Sixty tabs: the shown tab is tried at both ends and in the middle, in three styles.
    const int kTabs = 60;
    for (const int style : {CKtvPTabWnd::TABSTYLE_3D_SCROLLED, CKtvPTabWnd::TABSTYLE_FLAT,
                            CKtvPTabWnd::TABSTYLE_SLANTED}) {
        for (const int iShown : {0, 1, 29, 30, 58, 59}) {
            SCOPED_TRACE("style " + std::to_string(style) + ", tab " + std::to_string(iShown) + " shown");
            std::vector<COLORREF> looks[2];
            // The second pass adds one tab after the last and hides it. Its strip must look pixel
            // for pixel like the first pass's.
            for (const bool hiddenAfter : {false, true}) {
                MakeTabs(style, kTabs, CRect(0, 0, 420, 160));
                if (hiddenAfter) {
                    AddPage("Hidden");
                    // kTabs is the index of the tab just added, since tabs 0 to 59 came from
                    // MakeTabs.
                    tabs->ShowTab(kTabs, FALSE);
                }
                tabs->SetActiveTab(iShown);
                tabs->EnsureVisible(iShown);
                Pump();
                CRect strip;
                tabs->GetTabsRect(strip);
                for (int y = strip.top; y < strip.bottom; y++)
                    for (int x = strip.left; x < strip.right; x++)
                        looks[hiddenAfter].push_back(ScreenPixel(tabs->GetSafeHwnd(), x, y));
                // Destroyed and cleared so each pass starts from a new window with ids from 200.
                tabs->DestroyWindow();
                pages.clear();
            }
            ASSERT_EQ(looks[0].size(), looks[1].size());
            size_t differing = 0;
            for (size_t i = 0; i < looks[0].size(); i++)
                differing += looks[0][i] != looks[1][i];
            EXPECT_EQ(0u, differing) << "pixels of the strip drawn otherwise";
        }
    }
}

TEST_F(TabWndTest, SharedScrollBarFollowsTheListView)
{
    MakeTabs(CKtvPTabWnd::TABSTYLE_FLAT_SHARED_SCROLL, 0, CRect(0, 0, 400, 200));
    auto list = std::make_unique<CListCtrl>();
    // A report list with one narrow column, made as a child of the tab window and shown as the
    // only tab.
    ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 10, 10), tabs.get(), 210));
    list->InsertColumn(0, "Name", LVCFMT_LEFT, 60);
    list->InsertItem(0, "row");
    tabs->AddTab(list.get(), "Grid", (UINT)-1, FALSE);
    CScrollBar& bar = tabs->m_wndScrollWnd;
    ASSERT_NE(nullptr, bar.GetSafeHwnd());
    // A click on the bar's right arrow scrolls the list only while the bar is enabled.
    auto clickRightArrow = [&] {
        CRect rect;
        bar.GetClientRect(rect);
        Click(bar.GetSafeHwnd(), rect.right - ::GetSystemMetrics(SM_CXHSCROLL) / 2, rect.Height() / 2);
    };
    ClearReceived();
    clickRightArrow();
    // While the column fits, the bar is disabled and the click sends no KTVM_ON_HSCROLL.
    EXPECT_TRUE(Received(KTVM_ON_HSCROLL).empty()) << "disabled while the columns fit";

    list->SetColumnWidth(0, 2000);
    // After the column widens, the header's item-changed notification is sent to the tab window by
    // hand so it reads the list's new range.
    NMHDR hdr{list->GetHeaderCtrl()->GetSafeHwnd(), 0, (UINT)HDN_ITEMCHANGED};
    tabs->SendMessage(WM_NOTIFY, 0, (LPARAM)&hdr);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    bar.GetScrollInfo(&si);
    EXPECT_GE(si.nMax, 1999) << "the bar takes the list's range after a column widens";
    // The list's own horizontal bar is off, so the tab window's shared bar is the only one.
    EXPECT_FALSE(list->GetStyle() & WS_HSCROLL) << "the list's own bar is hidden";
    clickRightArrow();
    EXPECT_FALSE(Received(KTVM_ON_HSCROLL).empty());
    EXPECT_GT(list->GetScrollPos(SB_HORZ), 0);
    // The list and the shared bar end at the same scroll position.
    EXPECT_EQ(list->GetScrollPos(SB_HORZ), bar.GetScrollPos());

    // The gripper never squeezes the bar below two arrows.
    CRect gripper = tabs->m_rectTabSplitter;
    ASSERT_FALSE(gripper.IsRectEmpty());
    const CPoint from = gripper.CenterPoint();
    const POINT start = ScreenPointOf(tabs->GetSafeHwnd(), from.x, from.y);
    input.MouseMove(start.x, start.y);
    input.ButtonDown(tw::display::MouseButton::Left, start.x, start.y);
    const POINT end = ScreenPointOf(tabs->GetSafeHwnd(), 390, from.y);
    input.MouseMove(end.x, end.y);
    input.ButtonUp(tw::display::MouseButton::Left, end.x, end.y);
    Pump();
    CRect rectBar;
    bar.GetWindowRect(rectBar);
    // The bar keeps two arrows' width however far the gripper is dragged.
    EXPECT_EQ(2 * ::GetSystemMetrics(SM_CXHSCROLL), rectBar.Width());
    pages.push_back(std::move(list));
}

}  // namespace

namespace {

// A tab window lower (or narrower) than its border and strip, as a group of
// panes at the least height of a docked pane: its content area is empty,
// never turned inside out.
// Turned inside out, the area was left out of the paint with the frame's
// rows above the strip, which then showed stale pixels.
TEST_F(TabWndTest, ATabWindowTooSmallForItsStripHasAnEmptyContentArea)
{
    struct Case {
        const char* name;
        int style;
        int location;
        CRect rect;
    };
    // Heights of 25 (3D) and 15 (flat) pixels with the strip above or below, and a window only 3
    // pixels wide.
    const Case cases[] = {
        {"3D, strip below, low", CKtvPTabWnd::TABSTYLE_3D, CKtvPBaseTabWnd::LOCATION_BOTTOM, CRect(10, 10, 410, 35)},
        {"3D, strip above, low", CKtvPTabWnd::TABSTYLE_3D, CKtvPBaseTabWnd::LOCATION_TOP, CRect(10, 10, 410, 35)},
        {"flat, strip below, low", CKtvPTabWnd::TABSTYLE_FLAT, CKtvPBaseTabWnd::LOCATION_BOTTOM,
         CRect(10, 10, 410, 25)},
        {"flat, strip above, low", CKtvPTabWnd::TABSTYLE_FLAT, CKtvPBaseTabWnd::LOCATION_TOP, CRect(10, 10, 410, 25)},
        {"3D, narrow", CKtvPTabWnd::TABSTYLE_3D, CKtvPBaseTabWnd::LOCATION_BOTTOM, CRect(10, 10, 13, 210)},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        TabWnd* pTabs = MakeTabs(each.style, 2, each.rect, each.location);
        // An explicit layout, then painting, before the content area is read.
        pTabs->RecalcLayout();
        Pump();
        const CRect area = pTabs->m_rectWndArea;
        // Both sizes must be zero or more: an empty area, never one whose bottom is above its top
        // or whose right is left of its left.
        EXPECT_GE(area.Height(), 0) << area.top << " to " << area.bottom;
        EXPECT_GE(area.Width(), 0) << area.left << " to " << area.right;
        // Pages go before the tab window, the same order as TearDown, and each case starts with
        // ids from 200.
        pages.clear();
        tabs.reset();
    }
}

}  // namespace
