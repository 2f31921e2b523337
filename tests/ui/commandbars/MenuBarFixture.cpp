/*
 * Builds the window tree for the menu-bar keyboard tests and drives it. MakeFrame creates a
 * RecordingFrame, sets the given menu as its window menu, and docks the menu bar on it. Pump and
 * PumpWithPeeks run queued messages through the frame's pre-translate chain. Dropped and
 * DroppedLabel report which menu button of the bar has its popup open. RecordingFrame takes
 * commands 100-999 into its commands list instead of routing them. TearDown closes an open popup
 * and switches recently-used menus back on.
 */
#include "tests/ui/commandbars/MenuBarFixture.h"

#include <gtest/gtest.h>

#include "tests/support/ui/KtvUiTestSetup.h"
#include "ui/commandbars/KtvPTearOffManager.h"
#include "ui/commandbars/KtvPToolbarMenuButton.h"

namespace menutest {

// The update handler enables the same range that OnCommand records: 100-999 inclusive here, and
// below 1000 there.
BEGIN_MESSAGE_MAP(RecordingFrame, CKtvPFrameWnd)
    ON_UPDATE_COMMAND_UI_RANGE(100, 999, OnUpdateRecordedRange)
END_MESSAGE_MAP()

BOOL RecordingFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A notification code of 0 marks a menu command (an accelerator gives 1). Such commands with
    // IDs 100-999 are recorded and reported handled, so they never reach normal routing. Anything
    // else, such as ID 1000 or code 1, goes on to the base class.
    if (HIWORD(wParam) == 0 && LOWORD(wParam) >= 100 && LOWORD(wParam) < 1000) {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
    return CKtvPFrameWnd::OnCommand(wParam, lParam);
}

void MenuBarFrameTest::MakeFrame(const std::vector<Item>& menu)
{
    KtvPrepareUiTest();
    // Both static settings change before any window exists. TearDown sets m_bRecentlyUsedMenus
    // back to TRUE, but the animation type stays as set here.
    CKtvPMenuBar::m_bRecentlyUsedMenus = FALSE;
    CKtvPPopupMenu::m_nAnimationType = CKtvPPopupMenu::NO_ANIMATION;

    frame = new RecordingFrame;  // a frame deletes itself with its window
    // ASSERT_TRUE in this void helper only returns from MakeFrame, so callers check
    // HasFatalFailure afterwards.
    ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 620, 420)));
    ASSERT_TRUE(frame->EnableDocking(CBRS_ALIGN_ANY));
    ::SetMenu(frame->GetSafeHwnd(), Build(menu));
    ASSERT_TRUE(menuBar.Create(frame));
    menuBar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&menuBar);
}

void MenuBarFrameTest::TearDown()
{
    // A popup left open is closed and the queue pumped while the frame still exists, before the
    // base TearDown runs.
    if (CKtvPPopupMenu* pOpen = Dropped())
        pOpen->SendMessage(WM_CLOSE);
    Pump();
    CKtvPMenuBar::m_bRecentlyUsedMenus = TRUE;
    CKtvPMenuSound::Terminate();
    HeadlessWindowTest::TearDown();
}

void MenuBarFrameTest::Pump()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A TRUE from WalkPreTranslateTree means a window from the target up to the frame consumed
        // the message, so it is not dispatched. With no frame, every message is dispatched.
        if (frame != nullptr && CWnd::WalkPreTranslateTree(frame->GetSafeHwnd(), &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

void MenuBarFrameTest::PumpWithPeeks()
{
    MSG msg;
    // The outer peek leaves the message queued. If the removing peek then finds nothing, the loop
    // peeks again rather than dispatching a stale msg.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            continue;
        if (frame != nullptr && CWnd::WalkPreTranslateTree(frame->GetSafeHwnd(), &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

CKtvPPopupMenu* MenuBarFrameTest::Dropped() const
{
    // Gives nullptr when no button of the bar is dropped down, and otherwise that button's
    // m_pPopupMenu as it stands.
    CKtvPToolbarMenuButton* pButton = menuBar.GetDroppedDownMenu();
    return pButton != nullptr ? pButton->m_pPopupMenu : nullptr;
}

std::string MenuBarFrameTest::DroppedLabel() const
{
    CKtvPToolbarMenuButton* pButton = menuBar.GetDroppedDownMenu();
    // The label keeps its '&', as in "&Файл", which is the form the tests compare.
    return pButton != nullptr ? std::string(pButton->m_strText) : std::string("none");
}

}  // namespace menutest
