// Sending, posting, reading and dispatching messages; timers; registered
// messages; the current-message information of each thread.
#include <vector>

#include "platform/win32/kernel/KernelObjects.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/user/AtomTable.h"
#include "platform/win32/user/Hooks.h"
#include "platform/win32/user/InputRouter.h"
#include "platform/win32/user/UserInternal.h"
#include "platform/win32/user/WindowTree.h"

namespace tw::user {

namespace message_api_detail {

// What GetMessagePos, GetMessageTime and GetMessageExtraInfo report: the
// last message this thread read.
struct CurrentMessage {
    // Set from the message that GetMessage or PeekMessage last read.
    DWORD time = 0;
    POINT pt{};
    // Remember never touches this field; only SetMessageExtraInfo and SetCurrentMessageExtraInfo
    // change it.
    LPARAM extraInfo = 0;
};
// Each thread has its own copy, so GetMessagePos and GetMessageTime report what the calling thread
// read, not what another thread read.
thread_local CurrentMessage t_current;

// Messages from other threads this thread is handling now (innermost last).
thread_local std::vector<SentMessage*> t_inbound;

// The window's procedure and queue, copied while the window is locked so that the call or post
// itself happens after the lock is released.
struct Target {
    WNDPROC proc = nullptr;
    std::shared_ptr<MessageQueue> queue;
    bool sameThread = false;
};

// Returns false when the handle names no window the program may address, leaving the target
// untouched. sameThread decides whether a send calls the procedure directly or goes through the
// window's queue.
bool FindTarget(HWND hwnd, Target& target)
{
    // The desktop takes no messages from the program.
    LockedWindow at(hwnd, ERROR_INVALID_WINDOW_HANDLE);
    Window* window = at.window;
    if (!window)
        return false;
    target.proc = window->proc;
    target.queue = window->queue;
    target.sameThread = window->threadId == MessageQueue::CurrentThreadId();
    return true;
}

// Copies the handles under the user lock and returns them, so each broadcast send or post runs
// after the lock has been released.
std::vector<HWND> TopLevelWindows()
{
    UserGuard guard(UserMutex());
    std::vector<HWND> result;
    for (Window* w : Tree().Desktop()->children)
        result.push_back(w->handle);
    return result;
}

// Keeps time and position only; the extra information stays as it was.
void Remember(const MSG& msg)
{
    t_current.time = msg.time;
    t_current.pt = msg.pt;
}

// The message's time comes from the process clock in milliseconds, and its position is the cursor
// at the moment of posting, not where the cursor was at some earlier event.
MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg{hwnd, message, wParam, lParam, static_cast<DWORD>(tw::ProcessClock::NowMs()), {}};
    msg.pt = InputRouter::Instance().CursorPos();
    return msg;
}

}  // namespace message_api_detail

// The procedure is read under the user lock and called after the lock is released, so the window
// procedure never runs while holding it. A window that is gone or has no procedure gives 0.
LRESULT CallWindowProcOf(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = nullptr;
    {
        UserGuard guard(UserMutex());
        Window* window = Tree().Find(hwnd);
        if (!window || !window->proc)
            return 0;
        proc = window->proc;
    }
    return proc(hwnd, message, wParam, lParam);
}

// The message stays on t_inbound while the procedure runs, so InSendMessage, InSendMessageEx and
// ReplyMessage called from inside it see this message. It is popped before the final Reply, so a
// nested send that arrives later is not mistaken for this one.
void DeliverSentMessage(SentMessage& sent)
{
    namespace d = message_api_detail;
    d::t_inbound.push_back(&sent);
    const LRESULT result = CallWindowProcOf(sent.hwnd, sent.message, sent.wParam, sent.lParam);
    d::t_inbound.pop_back();
    MessageQueue::Reply(sent, result);
}

}  // namespace tw::user

using tw::user::MessageQueue;
using tw::user::SentMessage;

// Waits with no time limit. A failed send gives 0, the same as a procedure that returned 0.
LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    SendMessageTimeout(hWnd, Msg, wParam, lParam, SMTO_NORMAL, 0, &result);
    return static_cast<LRESULT>(result);
}

// uTimeout 0 from SendMessage means "wait as long as it takes". The sender
// always serves messages sent to it while it waits (no thread here hangs
// the way SMTO_ABORTIFHUNG guards against), so the flags change nothing.
LRESULT SendMessageTimeout(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT fuFlags, UINT uTimeout,
                           PDWORD_PTR lpdwResult)
{
    namespace d = tw::user::message_api_detail;
    // Zeroed first so that every failure path leaves 0 in the result.
    if (lpdwResult)
        *lpdwResult = 0;
    // Each top-level window is sent the message in turn; their results are thrown away and the
    // broadcast returns TRUE.
    if (hWnd == HWND_BROADCAST) {
        for (HWND top : d::TopLevelWindows())
            SendMessageTimeout(top, Msg, wParam, lParam, fuFlags, uTimeout, nullptr);
        return TRUE;
    }
    d::Target target;
    if (!d::FindTarget(hWnd, target))
        return 0;
    // On the window's own thread the procedure is called directly, with no queue and no timeout.
    if (target.sameThread) {
        const LRESULT result = tw::user::CallWindowProcOf(hWnd, Msg, wParam, lParam);
        if (lpdwResult)
            *lpdwResult = static_cast<DWORD_PTR>(result);
        return TRUE;
    }
    // Held through a shared pointer, so the message stays valid for the receiving thread even when
    // the sender stops waiting after a timeout.
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hWnd;
    sent->message = Msg;
    sent->wParam = wParam;
    sent->lParam = lParam;
    // A non-null sender marks a real send. SendNotifyMessage leaves it null, and InSendMessage,
    // InSendMessageEx and ReplyMessage use that to tell a notification apart from a send.
    sent->sender = MessageQueue::Current();
    if (!target.queue->PushSent(sent))
        return 0;
    // An empty timeout waits until the reply comes; uTimeout 200 is passed on as 200.
    std::optional<uint64_t> timeout;
    if (uTimeout != 0)
        timeout = uTimeout;
    if (!sent->sender->WaitForReply(sent, timeout)) {
        SetLastError(ERROR_TIMEOUT);
        return 0;
    }
    if (lpdwResult)
        *lpdwResult = static_cast<DWORD_PTR>(sent->result);
    return TRUE;
}

// Calls the procedure at once on the window's own thread; for another thread it queues the message
// without a sender and returns as soon as the message is queued, without a result.
BOOL SendNotifyMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    namespace d = tw::user::message_api_detail;
    if (hWnd == HWND_BROADCAST) {
        for (HWND top : d::TopLevelWindows())
            SendNotifyMessage(top, Msg, wParam, lParam);
        return TRUE;
    }
    d::Target target;
    if (!d::FindTarget(hWnd, target))
        return FALSE;
    if (target.sameThread) {
        tw::user::CallWindowProcOf(hWnd, Msg, wParam, lParam);
        return TRUE;
    }
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hWnd;
    sent->message = Msg;
    sent->wParam = wParam;
    sent->lParam = lParam;
    return target.queue->PushSent(sent) ? TRUE : FALSE;
}

// A null window posts a thread message to the caller's own queue.
BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    namespace d = tw::user::message_api_detail;
    if (!hWnd)
        return MessageQueue::Current()->Post(d::MakeMessage(nullptr, Msg, wParam, lParam)) ? TRUE : FALSE;
    if (hWnd == HWND_BROADCAST) {
        for (HWND top : d::TopLevelWindows())
            PostMessage(top, Msg, wParam, lParam);
        return TRUE;
    }
    d::Target target;
    if (!d::FindTarget(hWnd, target))
        return FALSE;
    return target.queue->Post(d::MakeMessage(hWnd, Msg, wParam, lParam)) ? TRUE : FALSE;
}

// A thread with no message queue gets ERROR_INVALID_THREAD_ID.
BOOL PostThreadMessage(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    namespace d = tw::user::message_api_detail;
    auto queue = MessageQueue::ForThread(idThread);
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return queue->Post(d::MakeMessage(nullptr, Msg, wParam, lParam)) ? TRUE : FALSE;
}

void PostQuitMessage(int nExitCode)
{
    MessageQueue::Current()->PostQuit(nExitCode);
}

// Blocks until a message arrives and always removes it. The result is FALSE only for WM_QUIT; this
// version never returns -1.
BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    MSG msg{};
    MessageQueue::Current()->Read(&msg, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE, true);
    tw::user::message_api_detail::Remember(msg);
    if (lpMsg)
        *lpMsg = msg;
    return msg.message == WM_QUIT ? FALSE : TRUE;
}

// Does not wait. The current-message information changes only when a message was actually found.
BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    MSG msg{};
    if (!MessageQueue::Current()->Read(&msg, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg, false))
        return FALSE;
    tw::user::message_api_detail::Remember(msg);
    if (lpMsg)
        *lpMsg = msg;
    return TRUE;
}

BOOL WaitMessage()
{
    MessageQueue::Current()->WaitForNewMessage();
    return TRUE;
}

// What is waiting, in both halves: this queue does not tell "new since the
// last call" apart from "waiting", so both say what is there now.
DWORD GetQueueStatus(UINT flags)
{
    const DWORD status = MessageQueue::Current()->Status(flags);
    return MAKELONG(status, status);
}

LRESULT DispatchMessage(const MSG* lpMsg)
{
    if (!lpMsg)
        return 0;
    // A WM_TIMER message with a non-zero lParam carries a timer procedure, which is called in
    // place of the window procedure with GetTickCount as its time.
    if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
        // Only a procedure this thread registered for that timer is called,
        // never an arbitrary address that arrived in a posted message.
        auto proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
        if (!MessageQueue::Current()->IsTimerProc(lpMsg->hwnd, lpMsg->wParam, proc))
            return 0;
        proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
        return 0;
    }
    // A thread message has no window to go to, so it gives 0.
    if (!lpMsg->hwnd)
        return 0;
    const LRESULT result = tw::user::CallWindowProcOf(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
    // Once the procedure has returned, the window's internalPaint flag is cleared. The window is
    // looked up again under the lock because the procedure may have destroyed it.
    if (lpMsg->message == WM_PAINT) {
        tw::user::UserGuard guard(tw::user::UserMutex());
        if (tw::user::Window* window = tw::user::Tree().Find(lpMsg->hwnd))
            window->internalPaint = false;
    }
    return result;
}

// True only when the innermost message being handled came from another thread's SendMessage. A
// notification, or a send on the window's own thread (which never goes onto t_inbound), gives
// FALSE.
BOOL InSendMessage()
{
    const auto& inbound = tw::user::message_api_detail::t_inbound;
    return !inbound.empty() && inbound.back()->sender ? TRUE : FALSE;
}

// The parameter is ignored. ISMEX_REPLIED is added once ReplyMessage has answered the current
// send.
DWORD InSendMessageEx(LPVOID)
{
    const auto& inbound = tw::user::message_api_detail::t_inbound;
    if (inbound.empty())
        return ISMEX_NOSEND;
    const SentMessage* sent = inbound.back();
    if (!sent->sender)
        return ISMEX_NOTIFY;
    return sent->replied ? (ISMEX_SEND | ISMEX_REPLIED) : ISMEX_SEND;
}

// Answers the current send early, so its sender can continue before the procedure returns. It
// gives FALSE outside a send and for notifications, which have no sender waiting.
BOOL ReplyMessage(LRESULT lResult)
{
    auto& inbound = tw::user::message_api_detail::t_inbound;
    if (inbound.empty() || !inbound.back()->sender)
        return FALSE;
    MessageQueue::Reply(*inbound.back(), lResult);
    return TRUE;
}

UINT RegisterWindowMessage(LPCSTR lpString)
{
    return tw::user::AtomTable::Instance().Register(lpString);
}

// MAKELONG keeps x in the low word and y in the high word, each cut to 16 bits.
DWORD GetMessagePos()
{
    const POINT pt = tw::user::message_api_detail::t_current.pt;
    return static_cast<DWORD>(MAKELONG(pt.x, pt.y));
}

LONG GetMessageTime()
{
    return static_cast<LONG>(tw::user::message_api_detail::t_current.time);
}

LPARAM GetMessageExtraInfo()
{
    return tw::user::message_api_detail::t_current.extraInfo;
}

// Returns the value it replaces.
LPARAM SetMessageExtraInfo(LPARAM lParam)
{
    auto& current = tw::user::message_api_detail::t_current;
    const LPARAM previous = current.extraInfo;
    current.extraInfo = lParam;
    return previous;
}

namespace tw::user {
// Sets the calling thread's extra information without returning the previous value.
void SetCurrentMessageExtraInfo(LPARAM extra)
{
    message_api_detail::t_current.extraInfo = extra;
}
}  // namespace tw::user

// A null window makes a thread timer on the caller's queue. A window's timer may be set only from
// the thread that owns the window; the queue is taken while the window is locked, and the timer is
// set after the lock is released.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    if (!hWnd)
        return MessageQueue::Current()->SetTimer(nullptr, nIDEvent, uElapse, lpTimerFunc);
    std::shared_ptr<MessageQueue> queue;
    {
        tw::user::LockedWindow at(hWnd);
        if (!at.window)
            return 0;
        // A window's timers run on its own thread; another thread may not set them.
        if (at.window->threadId != MessageQueue::CurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
        queue = at.window->queue;
    }
    return queue->SetTimer(hWnd, nIDEvent, uElapse, lpTimerFunc);
}

// Looks in the calling thread's queue, the same queue SetTimer used, since only the owning thread
// may set a window's timers. A window handle that does not check out fails before any queue is
// touched.
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    if (hWnd && !tw::user::CheckWindow(hWnd))
        return FALSE;
    return MessageQueue::Current()->KillTimer(hWnd, uIDEvent) ? TRUE : FALSE;
}
