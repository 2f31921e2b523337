// A main frame with a docked menu bar, typed into as a user types: the fixture
// of the keyboard tests of the menu bar. The frame records the commands
// 100-999 that reach it and enables them.
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/afxwin.h"
#include "tests/support/window/HeadlessWindowTest.h"
#include "tests/ui/commandbars/MenuTestSupport.h"
#include "ui/commandbars/KtvPMenuBar.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/frames/KtvPFrameWnd.h"

namespace menutest {

class RecordingFrame : public CKtvPFrameWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    std::vector<UINT> commands;

protected:
    void OnUpdateRecordedRange(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};

class MenuBarFrameTest : public tw::test::HeadlessWindowTest {
protected:
    // Makes the frame with the menu as its window menu and the menu bar docked
    // on it; the caller adds its own windows, then lays the frame out.
    void MakeFrame(const std::vector<Item>& menu);
    void TearDown() override;

    // The program's message loop: the windows from the target up to the frame
    // see each message before it is dispatched.
    void Pump();
    // The same, with the look ahead of the program's run loop: it peeks
    // without removing after each message, so the display hands out input
    // before the thread has read what came earlier.
    void PumpWithPeeks();
    CKtvPPopupMenu* Dropped() const;
    std::string DroppedLabel() const;  // "none" with no menu open

    RecordingFrame* frame = nullptr;
    CKtvPMenuBar menuBar;
};

}  // namespace menutest
