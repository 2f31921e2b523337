// The main window's panes and what its constructor and start-up set up: the
// server objects, the look chosen by the stored options, the Output pane with
// its list, the Object group and the Snippets pane filled from its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/com/ClassRegistry.h"
#include "platform/dmo/DmoInterfaces.h"
#include "platform/win32/kernel/GlobalMemory.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "tests/app/mainwindow/MainWindowFixture.h"
#include "ui/commandbars/KtvPCommandManager.h"
#include "ui/controls/KtvPBaseTabWnd.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "ui/docking/KtvPAutoHideButton.h"
#include "ui/docking/KtvPAutoHideToolBar.h"
#include "ui/docking/KtvPTabbedControlBar.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPRegistry.h"
#include "ui/frames/KtvPVisualManager2003.h"
#include "ui/frames/KtvPVisualManagerXP.h"

namespace tw::test {
namespace {

std::string PanesFileText(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ClipboardText()
{
    std::string text;
    if (!::OpenClipboard(nullptr))
        return text;
    if (HANDLE hData = ::GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(::GlobalLock(hData));
        ::GlobalUnlock(hData);
    }
    ::CloseClipboard();
    return text;
}

using MainFramePanesTest = MainWindowTest;

TEST_F(MainFramePanesTest, TheConstructorMakesEveryServerObjectAndTheRecordset)
{
    EXPECT_NE(frame->m_SQLServer, nullptr);
    EXPECT_NE(frame->m_Database, nullptr);
    EXPECT_NE(frame->m_Table2, nullptr);
    EXPECT_NE(frame->m_Key, nullptr);
    EXPECT_NE(frame->m_View, nullptr);
    EXPECT_NE(frame->m_UserDefinedFunction, nullptr);
    EXPECT_NE(frame->m_pRecordset, nullptr);
    EXPECT_EQ(frame->m_QueryResults, nullptr) << "made by those that run queries";
}

// A class that is not there stops the list at its member: the members before
// it are made, it and all after it stay null, and so does the recordset. The
// window still opens.
TEST_F(MainFramePanesTest, AnUnregisteredServerClassStopsTheConstructorThere)
{
    tw::com::ClassRegistry::Instance().Unregister(SQLDMO::CLSID_Key);
    auto* pFrame = new CMainFrame;
    tw::dmo::RegisterClasses();
    EXPECT_NE(pFrame->m_SQLServer, nullptr);
    EXPECT_NE(pFrame->m_Column, nullptr);
    EXPECT_EQ(pFrame->m_Key, nullptr);
    EXPECT_EQ(pFrame->m_Check, nullptr);
    EXPECT_EQ(pFrame->m_UserDefinedFunction, nullptr);
    EXPECT_EQ(pFrame->m_pRecordset, nullptr);
    frame->DestroyWindow();
    Pump();
    ASSERT_TRUE(pFrame->LoadFrame(IDR_TW_MAINFRAME));
    pFrame->ShowWindow(SW_SHOWMAXIMIZED);
    Pump();
    EXPECT_TRUE(pFrame->IsWindowVisible());
    pFrame->DestroyWindow();
}

// Output at the bottom, the Object pane at the left with Depot as a tab and
// Project hidden in the same group, Snippets at the right with an id of its own.
TEST_F(MainFramePanesTest, ThePanesComeUpWhereTheFramePutsThem)
{
    CRect client;
    frame->GetClientRect(client);
    struct Pane {
        CKtvPDockingControlBar* pBar;
        UINT nID;
        const char* caption;
    };
    const Pane panes[] = {{&frame->m_wndOutput, 32775, "Output"},
                          {&frame->m_wndObjectBar, 32772, "Object"},
                          {&frame->m_wndDepotBar, 40266, "Depot"},
                          {&frame->m_wndProjectBar, 40267, "Project"},
                          {&frame->m_wndSnippets, 40270, "Snippets"}};
    for (const Pane& pane : panes) {
        EXPECT_EQ(static_cast<UINT>(pane.pBar->GetDlgCtrlID()), pane.nID) << pane.caption;
        CString caption;
        pane.pBar->GetWindowText(caption);
        EXPECT_STREQ(caption, pane.caption);
    }

    // The library's fonts and metrics were set up: captions fit their text.
    EXPECT_GT(globalData.m_nTextHeight, 0);
    EXPECT_GT(frame->m_wndOutput.GetCaptionHeight(), globalData.m_nTextHeight);
    EXPECT_TRUE(frame->m_wndOutput.IsVisible());
    const CRect output = BarRect(frame->m_wndOutput);
    EXPECT_GT(output.Height(), 0);
    EXPECT_LE(output.bottom, BarRect(frame->m_wndStatusBar).top);
    EXPECT_GT(output.top, client.Height() / 2);

    EXPECT_TRUE(frame->m_wndObjectBar.IsVisible());
    EXPECT_TRUE(frame->m_wndObjectBar.IsTabbed());
    EXPECT_TRUE(frame->m_wndDepotBar.IsTabbed());
    EXPECT_EQ(frame->m_wndDepotBar.GetParent(), frame->m_wndObjectBar.GetParent());
    EXPECT_FALSE(frame->m_wndProjectBar.IsVisible());
    EXPECT_LT(BarRect(frame->m_wndObjectBar).left, client.Width() / 4);

    EXPECT_TRUE(frame->m_wndSnippets.IsVisible());
    EXPECT_GT(BarRect(frame->m_wndSnippets).left, client.Width() * 3 / 4);

    for (CWnd* pPane : {static_cast<CWnd*>(&frame->m_wndObjectBar), static_cast<CWnd*>(&frame->m_wndDepotBar),
                        static_cast<CWnd*>(&frame->m_wndProjectBar)})
        EXPECT_NE(pPane->SendMessage(WM_GETICON, ICON_SMALL, 0), 0) << "a small icon in the caption and tab";
}

// The Output pane floated by a double click on its caption and its floating
// frame dragged by the caption, resting at each point as a hand does (docking
// waits for the pointer to rest): to the frame's right edge, or to the Snippets
// pane's inner edge, it docks at the right beside Snippets; let go on the
// Snippets pane's middle, it docks above or below Snippets in its column.
TEST_F(MainFramePanesTest, AFloatingPaneDocksOnTheRightBesideTheSnippetsPane)
{
    CRect screen;
    ::GetWindowRect(::GetDesktopWindow(), screen);
    CRect snippets;
    frame->m_wndSnippets.GetWindowRect(snippets);
    // At the edges the pane docks in a column of its own beside Snippets;
    // over Snippets' body it shares Snippets' column, above or below it.
    struct Case {
        const char* name;
        CPoint drop;
        bool stacked;
    } const cases[] = {
        {"the frame's right edge", CPoint(screen.right - 2, screen.CenterPoint().y), false},
        {"the Snippets pane's inner edge", CPoint(snippets.left + 2, screen.CenterPoint().y), false},
        {"the middle of the Snippets pane", CPoint(snippets.CenterPoint().x, screen.CenterPoint().y), true},
    };
    COutputBar& output = frame->m_wndOutput;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!output.IsFloating()) {
            CRect rect;
            output.GetWindowRect(rect);
            DoubleClick(nullptr, rect.left + 60, rect.top + 6);
        }
        ASSERT_TRUE(output.IsFloating());
        CRect floating;
        output.GetParentMiniFrame()->GetWindowRect(floating);
        const CPoint grip(floating.left + 40, floating.top + 6);
        tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
        input.MouseMove(grip.x, grip.y);
        input.ButtonDown(tw::display::MouseButton::Left, grip.x, grip.y);
        Pump();
        for (const CPoint to : {screen.CenterPoint(), c.drop, c.drop + CPoint(0, 1)}) {
            input.MouseMove(to.x, to.y);
            Pump();
            tw::ProcessClock::Advance(400);
            Pump();
        }
        input.ButtonUp(tw::display::MouseButton::Left, c.drop.x, c.drop.y + 1);
        Pump();
        ASSERT_FALSE(output.IsFloating());
        EXPECT_EQ(static_cast<DWORD>(CBRS_ALIGN_RIGHT), output.GetCurrentAlignment());
        CRect docked;
        output.GetWindowRect(docked);
        CRect now;
        frame->m_wndSnippets.GetWindowRect(now);
        const bool beside = docked.right <= now.left + 1 || docked.left >= now.right - 1;
        const bool stacked = docked.bottom <= now.top + 1 || docked.top >= now.bottom - 1;
        EXPECT_TRUE(c.stacked ? stacked && !beside : beside)
            << docked.left << "," << docked.top << "," << docked.right << "," << docked.bottom << " against Snippets "
            << now.left << "," << now.top << "," << now.right << "," << now.bottom;
        EXPECT_TRUE(frame->m_wndSnippets.IsVisible());
    }
}

// Menu commands that no shown toolbar carries still show an image in the menus.
TEST_F(MainFramePanesTest, MenuCommandsOutsideTheShownToolbarsHaveImages)
{
    const UINT commands[] = {57602, 57665, 57643, 57636, 32775, 40268, 32816, 32770, 57664, 57649};
    for (UINT nID : commands)
        EXPECT_GE(GetCmdImage(nID), 0) << nID;
}

// The list keeps a one-pixel frame on every side whatever size the pane takes.
TEST_F(MainFramePanesTest, TheOutputListKeepsAOnePixelBorderWhenThePaneIsResized)
{
    COutputBar& output = frame->m_wndOutput;
    const CSize sizes[] = {{600, 120}, {300, 60}, {40, 30}};
    for (const CSize& size : sizes) {
        output.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Pump();
        CRect client;
        output.GetClientRect(client);
        CRect list;
        output.m_wndList.GetWindowRect(list);
        output.ScreenToClient(list);
        EXPECT_EQ(list, CRect(1, 1, client.right - 1, client.bottom - 1)) << size.cx << "x" << size.cy;
    }
    output.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    CRect list;
    output.m_wndList.GetWindowRect(list);
    output.ScreenToClient(list);
    EXPECT_EQ(ScreenPixel(output.GetSafeHwnd(), list.left - 1, list.top + 5), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(ScreenPixel(output.GetSafeHwnd(), list.right, list.top + 5), ::GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(MainFramePanesTest, AMessageWhileThePaneIsHiddenShowsItAndLinesKeepTheirOrder)
{
    COutputBar& output = frame->m_wndOutput;
    frame->ShowControlBar(&output, FALSE, FALSE, FALSE);
    Pump();
    ASSERT_FALSE(output.IsVisible());
    EXPECT_EQ(output.AddLine("(3 row(s) affected)"), 0);
    EXPECT_EQ(output.AddLine("Msg 208, Level 16, State 1, Line 1"), 1);
    Pump();
    EXPECT_TRUE(output.IsVisible());
    EXPECT_GT(BarRect(output).Height(), 0);
    CString line;
    output.m_wndList.GetText(1, line);
    EXPECT_STREQ(line, "Msg 208, Level 16, State 1, Line 1");
}

// The newest line comes into view as it is added; the wheel over the pane
// scrolls the pane, not the window that has the keyboard focus; a user who
// scrolled up keeps the place until scrolled back to the end.
TEST_F(MainFramePanesTest, TheNewestOutputLineIsInViewAndTheWheelOverThePaneScrollsIt)
{
    COutputBar& output = frame->m_wndOutput;
    CListBox& list = output.m_wndList;
    for (int i = 0; i < 60; ++i) {
        CString line;
        line.Format("line %d", i);
        output.AddLine(line);
    }
    Pump();
    CRect client;
    list.GetClientRect(client);
    const int nRows = client.Height() / list.GetItemHeight(0);
    ASSERT_GT(nRows, 0);
    ASSERT_LT(nRows, 60) << "the pane must be too small for every line";
    EXPECT_EQ(list.GetTopIndex() + nRows - 1, 59) << "the last line is the last one in view";

    frame->SetFocus();
    Pump();
    const POINT over = ScreenPointOf(list.GetSafeHwnd(), client.CenterPoint().x, client.CenterPoint().y);
    input.MouseMove(over.x, over.y);
    const int nTopBefore = list.GetTopIndex();
    input.Wheel(WHEEL_DELTA);
    Pump();
    EXPECT_LT(list.GetTopIndex(), nTopBefore) << "the wheel forward shows earlier lines";

    // Reading further up keeps the place while lines come in.
    const int nReading = list.GetTopIndex();
    output.AddLine("line 60");
    Pump();
    EXPECT_EQ(list.GetTopIndex(), nReading) << "a new line moved the lines the user reads";
    // Back at the end, the pane follows the newest line again.
    input.Wheel(-10 * WHEEL_DELTA);
    Pump();
    ASSERT_EQ(list.GetTopIndex() + nRows - 1, 60);
    output.AddLine("line 61");
    Pump();
    EXPECT_EQ(list.GetTopIndex() + nRows - 1, 61) << "the newest line is not in view";
}

// The main window made small and large again while lines come in: at every
// size the newest line is in view, unless the user scrolled up to read, whose
// place then stays at every size.
TEST_F(MainFramePanesTest, OutputFollowsItsNewestLineWhateverSizeTheWindowTakes)
{
    COutputBar& output = frame->m_wndOutput;
    CListBox& list = output.m_wndList;
    frame->ShowWindow(SW_RESTORE);
    Pump();
    CRect large;
    frame->GetWindowRect(large);
    const CSize sizes[] = {{600, 400}, {500, 350}, {450, 300}, {500, 350}, {600, 400}, large.Size(),
                           {600, 400}, {450, 300}, large.Size()};
    int nLine = 0;
    const auto addLines = [&] {
        for (int i = 0; i < 4; ++i) {
            CString line;
            line.Format("line %d", nLine++);
            output.AddLine(line);
        }
        Pump();
    };
    const auto rowsInView = [&] {
        CRect client;
        list.GetClientRect(client);
        return std::max(1, int(client.Height()) / list.GetItemHeight(0));
    };
    const auto sizeTo = [&](const CSize& size) {
        frame->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Pump();
    };
    for (int i = 0; i < 10; ++i)
        addLines();
    for (const CSize& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.cx << "x" << size.cy);
        sizeTo(size);
        const int nLast = list.GetCount() - 1;
        EXPECT_GE(list.GetTopIndex() + rowsInView() - 1, nLast) << "the newest line went out of view";
        addLines();
        EXPECT_EQ(list.GetTopIndex() + rowsInView() - 1, list.GetCount() - 1) << "a new line is not in view";
    }

    // Scrolled up to read: the place stays while the window changes size and
    // lines come in.
    frame->SetFocus();
    Pump();
    CRect client;
    list.GetClientRect(client);
    const POINT over = ScreenPointOf(list.GetSafeHwnd(), client.CenterPoint().x, client.CenterPoint().y);
    input.MouseMove(over.x, over.y);
    input.Wheel(3 * WHEEL_DELTA);
    Pump();
    const int nReading = list.GetTopIndex();
    ASSERT_LT(nReading + rowsInView(), list.GetCount() - 1);
    for (const CSize& size : sizes) {
        SCOPED_TRACE(testing::Message() << "reading, " << size.cx << "x" << size.cy);
        sizeTo(size);
        addLines();
        EXPECT_EQ(list.GetTopIndex(), nReading) << "the lines the user reads moved";
    }
}

// A click on a line of Output selects it and leaves the following as it
// was: with the end in view the pane goes on following the lines that come,
// a click on the newest line too; scrolled up to read, the place stays.
TEST_F(MainFramePanesTest, AClickOnAnOutputLineKeepsTheFollowingAsItWas)
{
    COutputBar& output = frame->m_wndOutput;
    CListBox& list = output.m_wndList;
    int nLine = 0;
    const auto addLines = [&](int nLines) {
        for (int i = 0; i < nLines; ++i) {
            CString line;
            line.Format("line %d", nLine++);
            output.AddLine(line);
        }
        Pump();
    };
    addLines(60);
    CRect client;
    list.GetClientRect(client);
    const int nRows = client.Height() / list.GetItemHeight(0);
    ASSERT_GT(nRows, 3);
    ASSERT_LT(nRows, 60) << "the pane must be too small for every line";
    const POINT over = ScreenPointOf(list.GetSafeHwnd(), client.CenterPoint().x, client.CenterPoint().y);
    constexpr int kNewest = -1;
    const struct {
        const char* what;
        int nWheel;       // notches turned forward over the list first
        int nRowInView;   // the row clicked, counted from the list's top
        bool bFollows;
    } cases[] = {
        {"the newest line", 0, kNewest, true},
        {"a line above the newest, the end in view", 0, nRows - 3, true},
        {"the newest line again", 0, kNewest, true},
        {"a line scrolled up to", 3, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        input.MouseMove(over.x, over.y);
        input.Wheel(c.nWheel * WHEEL_DELTA);
        Pump();
        const int nClicked = c.nRowInView == kNewest ? list.GetCount() - 1 : list.GetTopIndex() + c.nRowInView;
        ASSERT_LT(nClicked, list.GetTopIndex() + nRows) << "the line is in view";
        CRect item;
        ASSERT_NE(list.GetItemRect(nClicked, item), LB_ERR);
        Click(list.GetSafeHwnd(), item.left + 5, item.CenterPoint().y);
        ASSERT_EQ(list.GetSel(nClicked), 1) << "the click selected the line";
        const int nTop = list.GetTopIndex();
        addLines(5);
        if (c.bFollows)
            EXPECT_EQ(list.GetTopIndex() + nRows - 1, list.GetCount() - 1) << "the newest line is not in view";
        else
            EXPECT_EQ(list.GetTopIndex(), nTop) << "the lines the user reads moved";
    }
}

// The user selects lines with the mouse (Shift+click for a range) and copies them with Ctrl+C.
TEST_F(MainFramePanesTest, SelectedOutputLinesAreCopiedWithCtrlC)
{
    COutputBar& output = frame->m_wndOutput;
    output.AddLine("first");
    output.AddLine("second");
    output.AddLine("third");
    Pump();
    CRect first;
    CRect second;
    output.m_wndList.GetItemRect(0, first);
    output.m_wndList.GetItemRect(1, second);
    const POINT a = ScreenPointOf(output.m_wndList.GetSafeHwnd(), first.left + 5, first.CenterPoint().y);
    const POINT b = ScreenPointOf(output.m_wndList.GetSafeHwnd(), second.left + 5, second.CenterPoint().y);
    input.MouseMove(a.x, a.y);
    input.ButtonDown(tw::display::MouseButton::Left, a.x, a.y);
    input.ButtonUp(tw::display::MouseButton::Left, a.x, a.y);
    Pump();
    input.KeyDown(VK_SHIFT);
    input.MouseMove(b.x, b.y);
    input.ButtonDown(tw::display::MouseButton::Left, b.x, b.y);
    input.ButtonUp(tw::display::MouseButton::Left, b.x, b.y);
    input.KeyUp(VK_SHIFT);
    Pump();
    input.KeyDown(VK_CONTROL);
    input.KeyStroke('C');
    input.KeyUp(VK_CONTROL);
    Pump();
    EXPECT_EQ(ClipboardText(), "first\r\nsecond");
}

// The pane keeps its last lines, by count and by bytes: the oldest go, its
// first line says once that they went, and copying it all gives what it holds.
struct OutputKeep {
    const char* what;
    int keepLines;
    size_t keepBytes;
    size_t lineLength;
    int fewest;
    int most;
};

class OutputKeepTest : public MainFramePanesTest, public testing::WithParamInterface<OutputKeep> {};

INSTANTIATE_TEST_SUITE_P(ByLinesAndByBytes, OutputKeepTest,
                         testing::Values(OutputKeep{"by lines", 8, 1 << 20, 8, 6, 8},
                                         OutputKeep{"by bytes", 1000, 1024, 300, 2, 3}));

TEST_P(OutputKeepTest, TheLastLinesStayTheFirstSaysOnceThatEarlierOnesWentAndCopyGivesWhatItHolds)
{
    const OutputKeep& c = GetParam();
    {
        COutputBar& output = frame->m_wndOutput;
        CListBox& list = output.m_wndList;
        ASSERT_EQ(list.GetCount(), 0);
        output.SetKeepForTesting(c.keepLines, c.keepBytes);
        std::vector<std::string> added;
        for (int i = 0; i < 40; ++i) {
            std::string line = "line " + std::to_string(i);
            line.resize(std::max(line.size(), c.lineLength), '.');
            added.push_back(line);
            const int index = output.AddLine(line.c_str());
            ASSERT_GE(index, 0);
            CString text;
            list.GetText(index, text);
            ASSERT_EQ(std::string(text), line) << "AddLine answers the new line's index";
        }
        Pump();
        // When full, the oldest quarter goes at once.
        const int held = list.GetCount() - 1;
        ASSERT_GE(held, c.fewest);
        ASSERT_LE(held, c.most);
        std::string expected = static_cast<const char*>(output.DroppedText());
        for (int i = 40 - held; i < 40; ++i)
            expected += "\r\n" + added[size_t(i)];
        list.SetTopIndex(0);
        Pump();
        CRect first;
        CRect last;
        list.GetItemRect(0, first);
        const POINT a = ScreenPointOf(list.GetSafeHwnd(), first.left + 5, first.CenterPoint().y);
        input.MouseMove(a.x, a.y);
        input.ButtonDown(tw::display::MouseButton::Left, a.x, a.y);
        input.ButtonUp(tw::display::MouseButton::Left, a.x, a.y);
        Pump();
        input.KeyDown(VK_SHIFT);
        input.KeyStroke(VK_END);
        input.KeyUp(VK_SHIFT);
        Pump();
        input.KeyDown(VK_CONTROL);
        input.KeyStroke('C');
        input.KeyUp(VK_CONTROL);
        Pump();
        EXPECT_EQ(ClipboardText(), expected);
    }
}

// The snippet file holds two groups; start-up shows one page per group with
// its snippets, keeps them in the registry for the run (opening a snippet
// reads its text there) and leaves the file as it was.
class SnippetsStartTest : public MainWindowTest {
protected:
    void BeforeStart() override
    {
        std::filesystem::create_directories("data");
        std::ofstream out(kTwSnippetsFile, std::ios::binary);
        out << kFile;
        // Left in the registry by an earlier run that ended abruptly: the file wins.
        CKtvPRegistry registry(FALSE, FALSE);
        registry.CreateKey(CString(kTwSnippetsKey) + "\\Stale group");
    }
    static constexpr const char* kFile =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        " <registry>\r\n"
        "  <k name=\"HKEY_CURRENT_USER\">\r\n"
        "   <k name=\"Software\">\r\n"
        "    <k name=\"Corvane\">\r\n"
        "     <k name=\"Tarnwick\">\r\n"
        "      <k name=\"Snippets\">\r\n"
        "       <k name=\"Cursors\">\r\n"
        "        <k name=\"Declare cursor\">\r\n"
        "         <v name=\"(Default)\" value=\"DECLARE c CURSOR FOR SELECT 1\"/>\r\n"
        "        </k>\r\n"
        "       </k>\r\n"
        "       <k name=\"Tables\">\r\n"
        "        <k name=\"Create table\">\r\n"
        "         <v name=\"(Default)\" value=\"CREATE TABLE t (id int)\"/>\r\n"
        "        </k>\r\n"
        "        <k name=\"Drop table\">\r\n"
        "         <v name=\"(Default)\" value=\"DROP TABLE t\"/>\r\n"
        "        </k>\r\n"
        "       </k>\r\n"
        "      </k>\r\n"
        "     </k>\r\n"
        "    </k>\r\n"
        "   </k>\r\n"
        "  </k>\r\n"
        " </registry>\r\n";
};

TEST_F(SnippetsStartTest, ShowsOnePagePerGroupAndKeepsTheSnippetsForTheRun)
{
    CKtvPBaseTabWnd* pPages = frame->m_wndSnippets.GetUnderlinedWindow();
    ASSERT_NE(pPages, nullptr);
    ASSERT_EQ(pPages->GetTabsNum(), 2);
    struct Page {
        const char* group;
        std::vector<std::string> items;
    };
    const Page pages[] = {{"Cursors", {"Declare cursor"}}, {"Tables", {"Create table", "Drop table"}}};
    for (int i = 0; i < 2; i++) {
        CString label;
        pPages->GetTabLabel(i, label);
        EXPECT_STREQ(label, pages[i].group);
        ASSERT_LT(static_cast<size_t>(i), frame->m_SnippetLists.size());
        CSnippetListBox* pList = frame->m_SnippetLists[static_cast<size_t>(i)].get();
        CString name;
        pList->GetWindowText(name);
        EXPECT_STREQ(name, pages[i].group);
        std::vector<std::string> items;
        for (int j = 0; j < pList->GetCount(); j++) {
            CString text;
            pList->GetText(j, text);
            items.emplace_back(static_cast<LPCTSTR>(text));
        }
        EXPECT_EQ(items, pages[i].items) << pages[i].group;
    }
    CKtvPRegistry registry(FALSE, TRUE);
    ASSERT_TRUE(registry.Open(CString(kTwSnippetsKey) + "\\Tables\\Drop table"));
    CString text;
    EXPECT_TRUE(registry.Read("", text));
    EXPECT_STREQ(text, "DROP TABLE t");
    EXPECT_EQ(PanesFileText(kTwSnippetsFile), kFile);
}

TEST_F(SnippetsStartTest, ThePaneKeepsItsNameWhicheverPageIsOpen)
{
    CKtvPBaseTabWnd* pPages = frame->m_wndSnippets.GetUnderlinedWindow();
    ASSERT_NE(pPages, nullptr);
    for (int i : {1, 0, 1}) {
        pPages->SetActiveTab(i);
        Pump();
        CString caption;
        frame->m_wndSnippets.GetWindowText(caption);
        EXPECT_STREQ(caption, "Snippets") << "page " << i;
    }
}

// The look and the MDI tabs follow the stored options; with none stored the
// base look and slanted tabs at the top.
TEST_F(MainFramePanesTest, TheStoredLookOptionsChooseTheLookAndTheTabs)
{
    struct Case {
        std::vector<std::pair<const char*, int>> options;
        CRuntimeClass* pLook;
        BOOL bSlanted;
        BOOL bAutoColor;
    };
    const Case cases[] = {
        {{}, RUNTIME_CLASS(CKtvPVisualManager), TRUE, FALSE},
        {{{"APPLookVS", 1}}, RUNTIME_CLASS(CKtvPVisualManagerXP), TRUE, FALSE},
        {{{"APPLookVS", 1}, {"APPLookNet", 1}}, RUNTIME_CLASS(CKtvPVisualManager2003), FALSE, FALSE},
        {{{"APPLookVS", 1}, {"APPLookNet", 1}, {"APPLookOff23OneNote", 1}},
         RUNTIME_CLASS(CKtvPVisualManager2003), TRUE, TRUE},
        {{{"APPLookVS", 1}, {"APPLookNet", 1}, {"APPLookOff2003", 1}}, RUNTIME_CLASS(CKtvPVisualManager), TRUE,
         FALSE},
        {{{"APPLookVS", 1}, {"APPLookNet", 1}, {"APPLookOff2003", 1}, {"APPLookOff2000", 1}},
         RUNTIME_CLASS(CKtvPVisualManager2003), TRUE, TRUE},
    };
    const char* const allOptions[] = {"APPLookVS", "APPLookNet", "APPLookOff2003", "APPLookOff2000",
                                      "APPLookOff23OneNote"};
    for (const Case& c : cases) {
        for (const char* option : allOptions)
            App().WriteSectionInt(option, "EnvironmentGeneral", 0);
        for (const auto& [option, value] : c.options)
            App().WriteSectionInt(option, "EnvironmentGeneral", value);
        frame->DestroyWindow();
        Pump();
        frame = new CMainFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_TW_MAINFRAME));
        const std::string label = c.options.empty() ? "nothing stored" : c.options.back().first;
        EXPECT_STREQ(CKtvPVisualManager::GetInstance()->GetRuntimeClass()->m_lpszClassName,
                     c.pLook->m_lpszClassName)
            << label;
        CKtvPTabWnd& tabs = frame->m_wndClientArea.GetMDITabs();
        EXPECT_EQ(tabs.IsSlantedTabs(), c.bSlanted) << label;
        EXPECT_EQ(tabs.IsAutoColor(), c.bAutoColor) << label;
        EXPECT_EQ(tabs.GetLocation(), CKtvPTabWnd::LOCATION_TOP) << label;
    }
    for (const char* option : allOptions)
        App().WriteSectionInt(option, "EnvironmentGeneral", 0);
    CKtvPVisualManager::SetDefaultManager(RUNTIME_CLASS(CKtvPVisualManager));
    CKtvPToolBar::SetLook2000(FALSE);
}

// The program's own loop, whose frame sees the presses first.
void RunProgramLoop()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && App().PumpMessage()) {
    }
}

// The Output pane pinned to its strip, slid out by the pointer resting on its
// button and given the keys by a click there:
// a click elsewhere in the window slides it back at once, while the pointer
// only leaving it gives the user the pane's usual grace first.
TEST_F(MainFramePanesTest, AClickElsewhereSlidesAnAutoHiddenPaneBackAtOnce)
{
    CKtvPDockingControlBar& pane = frame->m_wndOutput;
    ASSERT_NE(pane.SetAutoHideMode(TRUE, CBRS_ALIGN_BOTTOM, nullptr, FALSE), nullptr);
    Pump();
    ASSERT_FALSE(pane.IsWindowVisible());
    CKtvPAutoHideButton* pButton = pane.GetAutoHideButton();
    ASSERT_NE(pButton, nullptr);
    CRect rectButton = pButton->GetRect();
    pButton->GetParentToolBar()->ClientToScreen(rectButton);
    const POINT elsewhere = ScreenPointOf(frame->m_hWndMDIClient, 300, 100);

    auto advance = [&](int ms) {
        for (int i = 0; i < ms; i++) {
            tw::ProcessClock::Advance(1);
            RunProgramLoop();
        }
    };
    struct Case {
        const char* name;
        bool click;
        bool goesAtOnce;
    } const cases[] = {{"a click elsewhere", true, true}, {"the pointer leaving", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input.MouseMove(rectButton.CenterPoint().x, rectButton.CenterPoint().y);
        RunProgramLoop();
        advance(CKtvPAutoHideToolBar::m_nHoverDelay + 100);
        tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
        input.Click(tw::display::MouseButton::Left, rectButton.CenterPoint().x, rectButton.CenterPoint().y);
        RunProgramLoop();
        advance(100);
        ASSERT_TRUE(pane.IsWindowVisible());
        ASSERT_FALSE(pane.IsSliding()) << "out";
        if (c.click) {
            tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
            input.Click(tw::display::MouseButton::Left, elsewhere.x, elsewhere.y);
        } else {
            frame->SetFocus();  // the pane is not the active one, the pointer goes
            input.MouseMove(elsewhere.x, elsewhere.y);
        }
        RunProgramLoop();
        advance(50);  // well within the grace
        const bool goingBack = !pane.IsWindowVisible() || (pane.IsSliding() && pane.IsHiding());
        EXPECT_EQ(goingBack, c.goesAtOnce);
        advance(CKtvPDockingControlBar::m_nAutoHideConditionDelay + 100);
        EXPECT_FALSE(pane.IsWindowVisible()) << "back in the end";
    }
}

}  // namespace
}  // namespace tw::test
