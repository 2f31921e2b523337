// Reading the queue: filters by window and range, leaving messages in
// place, the quit message, and the current message's time and place.
#include "tests/platform/win32/user/UserTestFixture.h"

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/kernel/Sync.h"
#include "platform/win32/kernel/Threads.h"

namespace tw::user::test {
namespace {

// Most tests use two hidden popups, a and b, made by the trace helper. They post, time and inject
// messages, then read them back with PeekMessage and GetMessage under window and range filters,
// and advance the process clock where time matters. The cross-thread tests run windows on a second
// thread, which either answers a send early or ends with its windows still alive. They pass
// results back through a promise, atomics, a pointer filled in before the thread ends, or a
// mutex-guarded list.
class MessageQueueTest : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        a = trace.Create("a", WS_POPUP, 0, RECT{0, 0, 10, 10});
        b = trace.Create("b", WS_POPUP, 0, RECT{0, 0, 10, 10});
        Pump();
    }
    HWND a = nullptr;
    HWND b = nullptr;
};

TEST_F(MessageQueueTest, FiltersPickByWindowAndRangeAndLeaveTheRestInOrder)
{
    // The queue then holds, in order: a WM_APP+1, b WM_APP+2, a WM_USER+3, and a thread message
    // with no window.
    PostMessage(a, WM_APP + 1, 0, 0);
    PostMessage(b, WM_APP + 2, 0, 0);
    PostMessage(a, WM_USER + 3, 0, 0);
    PostThreadMessage(GetCurrentThreadId(), WM_APP + 4, 0, 0);
    MSG msg;
    // A window filter on b removes its message out of turn.
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP + 2));
    // The range filter finds WM_USER+3, and PM_NOREMOVE leaves it queued.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER, WM_USER + 10, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 3));
    // A window filter of -1 reads only the messages posted to the thread with no window.
    ASSERT_TRUE(PeekMessage(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE)) << "thread messages only";
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP + 4));
    EXPECT_EQ(msg.hwnd, nullptr);
    // With no filter, the oldest message left, WM_APP+1, comes out first.
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP + 1));
    ASSERT_TRUE(GetMessage(&msg, a, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 3)) << "the one left in place is still there";
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PostMessage(reinterpret_cast<HWND>(0x7777), WM_APP, 0, 0)) << "no such window";
}

TEST_F(MessageQueueTest, QuitIsReadAfterPostedMessagesAndDespiteFilters)
{
    // The quit is requested first, yet the message posted after it is read before it.
    PostQuitMessage(9);
    PostMessage(a, WM_APP, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP));
    // GetMessage returns false for WM_QUIT and still fills msg, with wParam carrying the code 9.
    // The b and WM_USER filter would match nothing else in the queue.
    EXPECT_FALSE(GetMessage(&msg, b, WM_USER, WM_USER)) << "WM_QUIT ends the loop whatever the filter";
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 9u);
}

TEST_F(MessageQueueTest, PaintComesAfterPostedMessagesAndTimersLast)
{
    SetTimer(a, 1, 10, nullptr);
    // Advancing the clock by the full 10 ms period makes the timer due before anything is read.
    tw::ProcessClock::Advance(10);
    ShowWindow(b, SW_SHOWNA);
    InvalidateRect(b, nullptr, TRUE);
    PostMessage(a, WM_APP, 0, 0);
    MSG msg;
    std::vector<UINT> order;
    // Each message is dispatched so that the paint validates b and is not read again. order holds
    // at most three entries.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && order.size() < 3) {
        order.push_back(msg.message);
        DispatchMessage(&msg);
    }
    // They were set up as timer, paint, then post, and must be read in the reverse order.
    EXPECT_EQ(order, (std::vector<UINT>{WM_APP, WM_PAINT, WM_TIMER}));
    KillTimer(a, 1);
}

TEST_F(MessageQueueTest, CurrentMessageTellsItsTimeAndCursorPosition)
{
    input.MouseMove(3, 4);
    Pump();
    // The clock moves 25 ms after the mouse move, so the message time must be the tick count at
    // posting, not at the move.
    tw::ProcessClock::Advance(25);
    const DWORD now = GetTickCount();
    PostMessage(a, WM_APP, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, a, WM_APP, WM_APP));
    EXPECT_EQ(static_cast<DWORD>(GetMessageTime()), now);
    // MAKELONG packs x=3 in the low word and y=4 in the high word.
    EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(3, 4)));
}

TEST_F(MessageQueueTest, RangeFilterReadsInputOfItsKindOnly)
{
    ShowWindow(a, SW_SHOW);
    input.KeyStroke('Q');
    PostMessage(a, WM_APP, 0, 0);
    MSG msg;
    // The keystroke was queued before WM_APP. The range filter takes its key-down out, and the
    // unfiltered read then returns WM_APP ahead of the input that remains.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP)) << "posted messages come before the rest of the input";
}

std::atomic<HWND> g_late{nullptr};
LRESULT CALLBACK RepliesEarly(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The sender is answered with 5 while the handler is still running. The 99 returned afterwards
    // is not what the sender receives.
    if (message == WM_APP) {
        ReplyMessage(5);
        EXPECT_TRUE(InSendMessageEx(nullptr) & ISMEX_REPLIED);
        return 99;  // too late: the sender has its answer
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(CrossThreadReply, ReplyMessageAnswersBeforeTheHandlerEndsAndTimeoutsDoNotHang)
{
    // The worker hands back its window and thread id through the promise once the window exists.
    std::promise<std::pair<HWND, DWORD>> ready;
    auto created = ready.get_future();
    std::atomic<bool> busy{false};
    std::thread worker([&] {
        WNDCLASS wc{};
        wc.lpfnWndProc = RepliesEarly;
        wc.lpszClassName = "RepliesEarly";
        RegisterClass(&wc);
        HWND w = CreateWindowEx(0, "RepliesEarly", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        ready.set_value({w, GetCurrentThreadId()});
        MSG msg;
        // The loop ends on WM_QUIT, which the main thread posts last.
        while (GetMessage(&msg, nullptr, 0, 0)) {
            if (msg.message == WM_APP + 1) {
                // busy is set before the sleep, so the main thread can tell when the worker has
                // stopped reading its queue.
                busy = true;
                Sleep(300);  // not reading the queue for a while
            }
            DispatchMessage(&msg);
        }
    });
    const auto [w, id] = created.get();
    DWORD_PTR answer = 0;
    // This send has a 5 s limit, and answer must be 5, the value given to ReplyMessage, not the
    // handler's 99.
    ASSERT_TRUE(SendMessageTimeout(w, WM_APP, 0, 0, SMTO_NORMAL, 5000, &answer));
    EXPECT_EQ(answer, 5u);
    PostMessage(w, WM_APP + 1, 0, 0);
    // The main thread spins until the worker has entered its sleep, so the next send finds a
    // thread that is not reading.
    while (!busy)
        Sleep(1);
    // The 50 ms limit is far shorter than the worker's 300 ms sleep, so the send must give up and
    // return false.
    EXPECT_FALSE(SendMessageTimeout(w, WM_NULL, 0, 0, SMTO_NORMAL, 50, &answer)) << "gives up after 50 ms";
    PostThreadMessage(id, WM_QUIT, 0, 0);
    worker.join();
}

// A thread that ends without destroying its window: the window is gone by
// the time a wait on the thread returns, however long the thread's own
// clean-up takes after its routine (a wait that returned earlier let a test
// end, and the process with it, while the thread still walked the windows).
struct SlowToEnd {
    // The destructor runs in the thread's clean-up after the routine returns and stretches that
    // clean-up by 300 ms.
    ~SlowToEnd() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }
};

DWORD WINAPI MakesAWindowAndEnds(LPVOID result)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "LeftByItsThread";
    RegisterClass(&wc);
    *static_cast<HWND*>(result) =
        CreateWindowEx(0, "LeftByItsThread", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    static thread_local SlowToEnd slow;  // made after the queue: ends before it
    return 0;
}

TEST(ThreadEnd, AWaitOnAThreadReturnsWithItsWindowsGone)
{
    HWND window = nullptr;
    // The thread writes the handle through the pointer before it ends, so window is set once the
    // wait succeeds.
    HANDLE thread = CreateThread(nullptr, 0, MakesAWindowAndEnds, &window, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    ASSERT_NE(window, nullptr);
    // The window must already be invalid once the wait has returned.
    EXPECT_FALSE(IsWindow(window));
    CloseHandle(thread);
}

// A thread's windows inside one another: the parent takes the child with it,
// and the child, also the thread's, must not be looked at after that.
DWORD WINAPI MakesNestedWindowsAndEnds(LPVOID result)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "NestedLeftByItsThread";
    RegisterClass(&wc);
    // result points at three handles: a top-level popup, its child, and that child's own child.
    auto* windows = static_cast<HWND*>(result);
    windows[0] = CreateWindowEx(0, "NestedLeftByItsThread", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                nullptr, nullptr);
    windows[1] = CreateWindowEx(0, "NestedLeftByItsThread", "", WS_CHILD, 0, 0, 20, 20, windows[0], nullptr,
                                nullptr, nullptr);
    windows[2] = CreateWindowEx(0, "NestedLeftByItsThread", "", WS_CHILD, 0, 0, 10, 10, windows[1], nullptr,
                                nullptr, nullptr);
    return 0;
}

TEST(ThreadEnd, WindowsInsideOneAnotherAllGoWithTheirThread)
{
    HWND windows[3] = {};
    HANDLE thread = CreateThread(nullptr, 0, MakesNestedWindowsAndEnds, windows, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    // ASSERT_NE stops the test at the first handle the thread failed to create.
    for (HWND window : windows) {
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(IsWindow(window));
    }
    CloseHandle(thread);
}

// A thread's windows that outlive its routine still end on that thread as
// DestroyWindow ends them: WM_DESTROY from the outside in, WM_NCDESTROY from
// the inside out. That last message is where a control frees its state.
struct LastMessage {
    // The window's title at the time, which tells the record apart from the others.
    std::string window;
    UINT message;
    // The thread the message arrived on, compared against the thread that made the windows.
    DWORD thread;
};
// This mutex guards g_lastMessages, which is written by the ending thread and read by the test.
std::mutex g_lastMessagesMutex;
std::vector<LastMessage> g_lastMessages;

LRESULT CALLBACK RecordsItsEnd(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY || message == WM_NCDESTROY) {
        char name[16] = {};
        GetWindowText(hwnd, name, sizeof name);
        std::lock_guard lock(g_lastMessagesMutex);
        g_lastMessages.push_back({name, message, GetCurrentThreadId()});
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

struct EndingThread {
    HWND windows[3] = {};
    DWORD thread = 0;
};

DWORD WINAPI MakesWindowsThatRecordTheirEnd(LPVOID p)
{
    auto* made = static_cast<EndingThread*>(p);
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordsItsEnd;
    wc.lpszClassName = "RecordsItsEnd";
    RegisterClass(&wc);
    // The id is recorded so the test can check that every end message arrived on this thread.
    made->thread = GetCurrentThreadId();
    made->windows[0] =
        CreateWindowEx(0, "RecordsItsEnd", "outer", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    made->windows[1] =
        CreateWindowEx(0, "RecordsItsEnd", "middle", WS_CHILD, 0, 0, 20, 20, made->windows[0], nullptr, nullptr, nullptr);
    made->windows[2] =
        CreateWindowEx(0, "RecordsItsEnd", "inner", WS_CHILD, 0, 0, 10, 10, made->windows[1], nullptr, nullptr, nullptr);
    return 0;
}

TEST(ThreadEnd, ItsWindowsGetTheirLastMessagesOnItAsDestroyWindowSendsThem)
{
    {
        std::lock_guard lock(g_lastMessagesMutex);
        // The list is process-wide, so it is cleared under the lock before the thread starts.
        g_lastMessages.clear();
    }
    EndingThread made;
    HANDLE thread = CreateThread(nullptr, 0, MakesWindowsThatRecordTheirEnd, &made, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    // The handle is closed right after the wait, since the results are in made, which the thread
    // filled before it ended.
    CloseHandle(thread);
    for (HWND window : made.windows) {
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(IsWindow(window));
    }
    std::lock_guard lock(g_lastMessagesMutex);
    std::vector<std::string> seen;
    for (const LastMessage& m : g_lastMessages) {
        seen.push_back((m.message == WM_DESTROY ? "WM_DESTROY " : "WM_NCDESTROY ") + m.window);
        EXPECT_EQ(made.thread, m.thread) << seen.back();
    }
    // WM_DESTROY goes outer, middle, inner, and WM_NCDESTROY goes inner, middle, outer.
    const std::vector<std::string> expected{"WM_DESTROY outer",    "WM_DESTROY middle",    "WM_DESTROY inner",
                                            "WM_NCDESTROY inner", "WM_NCDESTROY middle", "WM_NCDESTROY outer"};
    EXPECT_EQ(expected, seen);
}

}  // namespace
}  // namespace tw::user::test
