// The program started in this process with tool windows opened by its
// commands; the message boxes they show are kept and answered with the
// buttons a test queues (OK, or the box's only button, when none is queued).
// A box idles with whatever window was active when it came up (the main
// window, the test's own window, a dialog): every such owner is watched,
// and a box that its answers do not close is closed as a failure, so no
// test waits for a press that cannot come.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "servertools/ToolFrame.h"
#include "tests/app/mainwindow/MainWindowFixture.h"

namespace servertoolstest {

class ToolWindowTest : public tw::test::MainWindowTest {
public:
    // Keeps the text of a modal box that idles and answers it: the next
    // queued button, else OK; a box still there after that gets Cancel, then
    // is closed and the test fails.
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
    // Answers the boxes the window owns from now on.
    static void Watch(HWND owner);
    static LRESULT CALLBACK WatchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam);
    static std::map<HWND, WNDPROC> watched_;
    // How many times each box idled.
    static std::map<HWND, int> idles_;
    static HHOOK hook_;
};

}  // namespace servertoolstest
