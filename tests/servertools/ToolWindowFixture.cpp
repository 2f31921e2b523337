#include "tests/servertools/ToolWindowFixture.h"

namespace servertoolstest {

std::vector<std::string> ToolWindowTest::boxes;
std::deque<int> ToolWindowTest::answers;
WNDPROC ToolWindowTest::previous_ = nullptr;
HWND ToolWindowTest::lastBox_ = nullptr;

void ToolWindowTest::SetUp()
{
    MainWindowTest::SetUp();
    boxes.clear();
    answers.clear();
    lastBox_ = nullptr;
    previous_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(frame->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameProc)));
}

void ToolWindowTest::TearDown()
{
    if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd()))
        ::SetWindowLongPtr(frame->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    MainWindowTest::TearDown();
}

// A modal box owned by the main window idles with it as the owner: its text
// is kept and it is answered with the next queued button, or OK.
LRESULT CALLBACK ToolWindowTest::FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
        AnswerBox(reinterpret_cast<HWND>(lParam));
        return 0;
    }
    return ::CallWindowProc(previous_, hwnd, message, wParam, lParam);
}

void ToolWindowTest::AnswerBox(HWND box)
{
    if (box == lastBox_)
        return;
    lastBox_ = box;
    // A message box's text, or the text of a dialog's first control.
    char text[1024] = {};
    HWND item = ::GetDlgItem(box, 0xFFFF);
    ::GetWindowText(item != nullptr ? item : ::GetDlgItem(box, 1), text, sizeof text);
    boxes.emplace_back(text);
    int answer = IDOK;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    // A box without that button would never close: fall back to its cancel.
    if (::GetDlgItem(box, answer) == nullptr)
        answer = IDCANCEL;
    ::PostMessage(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
}

CToolChildFrame* ToolWindowTest::ActiveTool()
{
    CMDIChildWnd* pChild = frame->MDIGetActive();
    return pChild != nullptr && pChild->IsKindOf(RUNTIME_CLASS(CToolChildFrame))
               ? static_cast<CToolChildFrame*>(pChild)
               : nullptr;
}

std::vector<CToolChildFrame*> ToolWindowTest::ToolWindows()
{
    std::vector<CToolChildFrame*> tools;
    for (HWND h = ::GetWindow(frame->m_hWndMDIClient, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        if (auto* pTool = dynamic_cast<CToolChildFrame*>(CWnd::FromHandlePermanent(h)))
            tools.push_back(pTool);
    return tools;
}

void ToolWindowTest::Keys(std::initializer_list<UINT> modifiers, UINT vk)
{
    ::SetActiveWindow(frame->GetSafeHwnd());
    ::SetFocus(frame->GetSafeHwnd());
    for (UINT m : modifiers)
        input.KeyDown(m);
    input.KeyStroke(vk);
    for (UINT m : modifiers)
        input.KeyUp(m);
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && tw::test::App().PumpMessage()) {
    }
    Pump();
}

}  // namespace servertoolstest
