/*
 * Answers the modal boxes a test brings up by subclassing the windows that own them. SetUp watches
 * the main frame and the test's parent window, then installs a CBT hook on this thread that
 * watches the root of any owner a new top-level window names. Each watched procedure catches the
 * idle message a modal box sends its owner, keeps the box's text once and posts a button. TearDown
 * unhooks and restores the procedures before the base teardown runs. The other helpers list tool
 * windows from the MDI client and press keys through the program's own message loop.
 */
#include "tests/servertools/ToolWindowFixture.h"

namespace servertoolstest {

std::vector<std::string> ToolWindowTest::boxes;
std::deque<int> ToolWindowTest::answers;
std::map<HWND, WNDPROC> ToolWindowTest::watched_;
std::map<HWND, int> ToolWindowTest::idles_;
HHOOK ToolWindowTest::hook_ = nullptr;

void ToolWindowTest::SetUp()
{
    MainWindowTest::SetUp();
    boxes.clear();
    answers.clear();
    idles_.clear();
    Watch(frame->GetSafeHwnd());
    Watch(parent);
    // With no module and the current thread's id, the hook sees only windows created on the test's
    // thread.
    hook_ = ::SetWindowsHookEx(WH_CBT, &CreationHook, nullptr, ::GetCurrentThreadId());
}

void ToolWindowTest::TearDown()
{
    if (hook_ != nullptr)
        ::UnhookWindowsHookEx(hook_);
    hook_ = nullptr;
    // Windows another procedure subclassed after us keep the chain through us.
    for (auto it = watched_.begin(); it != watched_.end();) {
        const bool alive = ::IsWindow(it->first) != FALSE;
        if (alive && ::GetWindowLongPtr(it->first, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&WatchProc)) {
            ++it;
            continue;
        }
        // A destroyed window's entry is just dropped, since its handle may later name some other
        // window.
        if (alive)
            ::SetWindowLongPtr(it->first, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second));
        it = watched_.erase(it);
    }
    MainWindowTest::TearDown();
}

void ToolWindowTest::Watch(HWND owner)
{
    // Skipping a window already watched matters: subclassing it twice would store WatchProc as its
    // own previous procedure and recurse without end.
    if (owner == nullptr || !::IsWindow(owner) || watched_.count(owner) != 0)
        return;
    watched_[owner] = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchProc)));
}

// A top-level window made with an owner: a modal box idles with the owner's
// top-level window, which is watched from then on.
LRESULT CALLBACK ToolWindowTest::CreationHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        const auto* info = reinterpret_cast<const CBT_CREATEWND*>(lParam);
        if (info != nullptr && info->lpcs != nullptr && !(info->lpcs->style & WS_CHILD) &&
            info->lpcs->hwndParent != nullptr) {
            Watch(::GetAncestor(info->lpcs->hwndParent, GA_ROOT));
        }
    }
    return ::CallNextHookEx(hook_, code, wParam, lParam);
}

LRESULT CALLBACK ToolWindowTest::WatchProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto it = watched_.find(hwnd);
    // A window whose entry is gone falls through to DefWindowProc.
    const WNDPROC previous = it != watched_.end() ? it->second : nullptr;
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
        // For MSGF_DIALOGBOX, lParam is the box's own handle; the posted button is handled once
        // the modal loop reads its queue.
        AnswerBox(reinterpret_cast<HWND>(lParam));
        return 0;
    }
    return previous != nullptr ? ::CallWindowProc(previous, hwnd, message, wParam, lParam)
                               : ::DefWindowProc(hwnd, message, wParam, lParam);
}

void ToolWindowTest::AnswerBox(HWND box)
{
    // A message box's text, or the text of a dialog's first control.
    char text[1024] = {};
    HWND item = ::GetDlgItem(box, 0xFFFF);
    ::GetWindowText(item != nullptr ? item : ::GetDlgItem(box, 1), text, sizeof text);
    // A box idles many times, so the count per handle keeps its text only once. For example, with
    // nothing queued, idle 1 posts OK, idle 2 posts Cancel, idle 3 posts WM_CLOSE and later idles
    // destroy it. Each idle from the third on adds a failure.
    const int idles = ++idles_[box];
    if (idles == 1)
        boxes.emplace_back(text);
    int answer = 0;
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    } else if (idles == 1) {
        answer = IDOK;
    } else if (idles == 2) {
        answer = IDCANCEL;
    } else {
        // Nothing closed it: it goes, and the test says so.
        ADD_FAILURE() << "a box that its answers did not close: " << text;
        if (idles == 3)
            ::PostMessage(box, WM_CLOSE, 0, 0);
        else
            ::DestroyWindow(box);
        return;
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
    // The walk follows the MDI client's children in z-order. FromHandlePermanent gives null for
    // windows with no permanent MFC object, so those windows are never counted.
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
    // Queued input goes through the application's PumpMessage, so the frame translates keys before
    // any window gets them. The loop stops once the queue is empty or PumpMessage returns FALSE.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && tw::test::App().PumpMessage()) {
    }
    Pump();
}

}  // namespace servertoolstest
