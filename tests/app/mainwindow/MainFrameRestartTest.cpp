// What the user arranged comes back after a restart: a toolbar dragged off
// into a floating frame and a pane moved to another side. The window is
// closed as the user closes it, the settings file is written as at exit, and
// the program starts again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/XMLSettings.h"
#include "tests/app/mainwindow/MainWindowFixture.h"
#include "ui/docking/KtvPDockingCBWrapper.h"
#include "ui/docking/KtvPMiniFrameWnd.h"

namespace tw::test {
namespace {

class MainFrameRestartTest : public MainWindowTest {
protected:
    struct PanePlaces {
        CRect output, snippets, object;
    };
    PanePlaces Places()
    {
        frame->RecalcLayout();
        Pump();
        return {BarRect(frame->m_wndOutput), BarRect(frame->m_wndSnippets), BarRect(frame->m_wndObjectBar)};
    }
    // The panes stand where they stood before the restart.
    void ExpectTheRestartKeeps(const PanePlaces& before)
    {
        Restart();
        const PanePlaces after = Places();
        EXPECT_EQ(before.output, after.output);
        EXPECT_EQ(before.snippets, after.snippets);
        EXPECT_EQ(before.object, after.object);
    }
};

TEST_F(MainFrameRestartTest, AFloatedToolbarAndAMovedPaneComeBack)
{
    ASSERT_TRUE(frame->m_wndResultBar.FloatControlBar(CRect(300, 300, 500, 340), KTVP_DM_RECT, TRUE));
    CRect client;
    frame->GetClientRect(client);
    frame->m_wndOutput.DockToFrameWindow(CBRS_ALIGN_TOP);
    frame->RecalcLayout();
    Pump();
    ASSERT_TRUE(frame->m_wndResultBar.IsFloating());
    const CRect outputBefore = BarRect(frame->m_wndOutput);
    ASSERT_LT(outputBefore.top, client.Height() / 2) << "the pane was moved to the top";

    Restart();

    EXPECT_TRUE(frame->m_wndResultBar.IsFloating());
    CRect floated;
    frame->m_wndResultBar.GetParent()->GetWindowRect(floated);
    EXPECT_NEAR(floated.left, 300, 20);
    EXPECT_NEAR(floated.top, 300, 40);
    const CRect outputAfter = BarRect(frame->m_wndOutput);
    EXPECT_LT(outputAfter.top, client.Height() / 2);
    EXPECT_EQ(outputAfter.Width(), outputBefore.Width());
    EXPECT_FALSE(frame->m_wndToolBar.IsFloating()) << "the other toolbars stay docked";
    EXPECT_TRUE(frame->m_wndSnippets.IsWindowVisible()) << "the Snippets pane, empty without a snippet file";
    EXPECT_TRUE(frame->m_wndObjectBar.IsVisible());
    EXPECT_FALSE(frame->m_wndProjectBar.IsVisible());
}

// Started for the first time and restarted untouched, the panes come back as
// they were: the Output pane still runs under the Snippets pane to the edge.
TEST_F(MainFrameRestartTest, TheFirstRestartKeepsThePanesWhereTheyWere)
{
    const PanePlaces before = Places();
    ASSERT_GE(before.output.right, before.snippets.right) << "the first layout: Output runs under Snippets";
    ExpectTheRestartKeeps(before);
}

// The Object pane docked at the frame's right edge, outside the Snippets
// pane: the Output pane runs under Snippets to the Object pane, and still does
// after a restart (Snippets does not take the edge's whole height).
TEST_F(MainFrameRestartTest, APaneDockedOutsideTheSnippetsPaneComesBackThere)
{
    frame->m_wndObjectBar.DockToFrameWindow(CBRS_ALIGN_RIGHT, nullptr, KTVP_DT_DOCK_LAST, nullptr, -1, TRUE);
    const PanePlaces before = Places();
    ASSERT_GT(before.object.left, before.snippets.left) << "the Object pane at the edge";
    ASSERT_GE(before.output.right, before.snippets.right) << "Output runs under Snippets";
    ExpectTheRestartKeeps(before);
}

// The Object Search pane, made when View/Object Search is first chosen,
// comes back after a restart as it was left: shown where it stood, or not
// at all when it was closed before.
TEST_F(MainFrameRestartTest, TheObjectSearchPaneComesBackAsItWasLeft)
{
    frame->SendMessage(WM_COMMAND, ID_TW_VIEW_OBJECT_SEARCH);
    Pump();
    ASSERT_NE(frame->m_wndObjectSearchBar.GetSafeHwnd(), nullptr);
    ASSERT_TRUE(frame->m_wndObjectSearchBar.IsVisible());
    frame->RecalcLayout();
    Pump();
    const CRect shown = BarRect(frame->m_wndObjectSearchBar);
    const PanePlaces before = Places();

    Restart();
    ASSERT_NE(frame->m_wndObjectSearchBar.GetSafeHwnd(), nullptr) << "not made at start";
    EXPECT_TRUE(frame->m_wndObjectSearchBar.IsVisible());
    frame->RecalcLayout();
    Pump();
    EXPECT_EQ(BarRect(frame->m_wndObjectSearchBar), shown);
    const PanePlaces after = Places();
    EXPECT_EQ(before.output, after.output);
    EXPECT_EQ(before.object, after.object);

    // Closed, it stays closed; chosen again, it shows.
    frame->SendMessage(WM_COMMAND, ID_TW_VIEW_OBJECT_SEARCH);
    Pump();
    ASSERT_FALSE(frame->m_wndObjectSearchBar.IsVisible());
    Restart();
    EXPECT_FALSE(frame->m_wndObjectSearchBar.GetSafeHwnd() != nullptr && frame->m_wndObjectSearchBar.IsVisible());
    frame->SendMessage(WM_COMMAND, ID_TW_VIEW_OBJECT_SEARCH);
    Pump();
    ASSERT_NE(frame->m_wndObjectSearchBar.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(frame->m_wndObjectSearchBar.IsVisible());
}

// Each page of the Snippets pane keeps its group's name and list after a
// restart, also with several groups: the layout kept at exit holds the pages'
// tabs, and the next start must not give one page's name to another.
TEST_F(MainFrameRestartTest, SnippetPagesKeepTheirNamesAndListsAfterARestart)
{
    std::filesystem::create_directories("data");
    std::ofstream("data/SnsDap.dll") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<registry>\n"
                                        "<k name=\"HKEY_CURRENT_USER\"><k name=\"Software\"><k name=\"Corvane\">"
                                        "<k name=\"Tarnwick\"><k name=\"Snippets\">"
                                        "<k name=\"One\"><k name=\"First\"/></k>"
                                        "<k name=\"Two\"><k name=\"Second\"/></k>"
                                        "<k name=\"Three\"><k name=\"Third\"/></k>"
                                        "</k></k></k></k></k>\n</registry>\n";
    // The first start read no snippets; the next one makes the pages and
    // keeps them in the layout at exit; the one after reads that layout.
    Restart();
    Restart();

    CKtvPBaseTabWnd* pPages = frame->m_wndSnippets.GetUnderlinedWindow();
    ASSERT_NE(nullptr, pPages);
    const char* const groups[] = {"One", "Three", "Two"};  // in the order the groups are read
    ASSERT_EQ(3, pPages->GetTabsNum());
    for (int i = 0; i < 3; i++) {
        CString label, list;
        pPages->GetTabLabel(i, label);
        CWnd* pWnd = pPages->GetTabWnd(i);
        if (auto* pWrapper = dynamic_cast<CKtvPDockingCBWrapper*>(pWnd))
            pWnd = pWrapper->GetWrappedWnd();
        ASSERT_NE(nullptr, pWnd);
        pWnd->GetWindowText(list);
        EXPECT_STREQ(groups[i], label) << "page " << i;
        EXPECT_STREQ(groups[i], list) << "the list of page " << i;
    }
    // The pages made before are gone whole: no window of theirs is left over
    // the buttons of these.
    int windows = 0;
    for (HWND hChild = ::GetWindow(pPages->GetSafeHwnd(), GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        windows += dynamic_cast<CKtvPDockingCBWrapper*>(CWnd::FromHandlePermanent(hChild)) != nullptr ? 1 : 0;
    EXPECT_EQ(3, windows) << "page windows under the Snippets pane";
}

}  // namespace
}  // namespace tw::test
