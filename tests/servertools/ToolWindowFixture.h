// The program started in this process with tool windows opened by its
// commands; the message boxes they show are kept and answered with the
// buttons a test queues (OK, or the box's only button, when none is queued).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "servertools/ToolFrame.h"
#include "tests/app/mainwindow/MainWindowFixture.h"

namespace servertoolstest {

class ToolWindowTest : public tw::test::MainWindowTest {
public:
    // Keeps the text of a modal box that idles and answers it, once per box.
    static void AnswerBox(HWND box);

protected:
    void SetUp() override;
    void TearDown() override;

    // The active MDI child when it is a tool window, else null.
    CToolChildFrame* ActiveTool();
    // The tool windows open now, in MDI order.
    std::vector<CToolChildFrame*> ToolWindows();
    // A key with its modifiers pressed on the main window, through the
    // program's own loop, which gives the frame its keys first.
    void Keys(std::initializer_list<UINT> modifiers, UINT vk);

    // The texts of the message boxes shown since the test began, and the
    // buttons the next ones are answered with.
    static std::vector<std::string> boxes;
    static std::deque<int> answers;

private:
    static LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static WNDPROC previous_;
    static HWND lastBox_;
};

}  // namespace servertoolstest
