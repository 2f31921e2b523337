// Framework threads: workers with a priority and a suspended start, and a
// user-interface thread that runs its own message loop, handles thread
// messages, and ends when its main window is destroyed.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/win32/kernel/kernel.h"
#include "tests/platform/mfc/windows/WindowTestFixture.h"
#include "tests/support/Instance.h"

namespace tw::mfc::test {
namespace {

// The id lies in the application range and travels as a thread message with no window;
// ON_THREAD_MESSAGE below routes it to OnPing.
constexpr UINT WM_TEST_PING = WM_APP + 1;

// Shared between the test and the worker. Both fields are atomic because the worker writes them
// and the test reads them from another thread once the wait returns.
struct WorkerState {
    std::atomic<bool> ran{false};
    std::atomic<CWinThread*> seenThread{nullptr};
};

// Records the CWinThread seen from inside the worker before raising ran. The returned 31 becomes
// the thread's exit code, which the test reads back with GetExitCodeThread.
UINT WorkerProc(LPVOID param)
{
    auto* state = static_cast<WorkerState*>(param);
    state->seenThread = AfxGetThread();
    state->ran = true;
    return 31;
}

// These are globals because a thread made from its runtime class takes no parameter. The test
// resets the two flags before each run.
std::atomic<bool> g_uiReady{false};
std::atomic<bool> g_pinged{false};
std::atomic<long> g_pingParam{0};

class UiThread : public CWinThread {
    DECLARE_DYNCREATE(UiThread)
public:
    BOOL InitInstance() override
    {
        // If CreateEx fails, returning FALSE ends the thread before its message loop starts.
        if (!m_wnd.CreateEx(0, nullptr, "UI thread", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0))
            return FALSE;
        // Making the window the main window ties the loop to it: the test waits for the thread to
        // end once the window is closed.
        m_pMainWnd = &m_wnd;
        // This is raised only after the main window is set, so a ping sent after the wait meets a
        // running loop that can close that window.
        g_uiReady = true;
        return TRUE;
    }
    // The test expects exit code 17, which needs the base ExitInstance to return 0 here.
    int ExitInstance() override { return 17 + CWinThread::ExitInstance(); }

protected:
    void OnPing(WPARAM wParam, LPARAM lParam)
    {
        // The test posts 5 and 6, so this stores 11.
        g_pingParam = static_cast<long>(wParam + lParam);
        g_pinged = true;
        m_wnd.PostMessage(WM_CLOSE);
    }
    DECLARE_MESSAGE_MAP()

private:
    CWnd m_wnd;
};

IMPLEMENT_DYNCREATE(UiThread, CWinThread)

BEGIN_MESSAGE_MAP(UiThread, CWinThread)
    ON_THREAD_MESSAGE(WM_TEST_PING, OnPing)
END_MESSAGE_MAP()

bool WaitFor(const std::atomic<bool>& flag)
{
    // Polls at most 5000 times with Sleep(1) between tries. It returns the flag's last value, so a
    // timeout gives false.
    for (int i = 0; i < 5000 && !flag; ++i)
        Sleep(1);
    return flag;
}

TEST(FrameworkThreads, SuspendedWorkerRunsOnlyWhenResumed)
{
    WorkerState state;
    // Starting suspended lets the test clear m_bAutoDelete before the thread can run and delete
    // its own object.
    CWinThread* thread = AfxBeginThread(WorkerProc, &state, THREAD_PRIORITY_LOWEST, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    // The object must outlive the thread so that m_hThread can be waited on and its exit code
    // read; the test deletes it itself.
    thread->m_bAutoDelete = FALSE;
    EXPECT_EQ(thread->GetThreadPriority(), THREAD_PRIORITY_LOWEST);
    // 20 ms would let a thread that had not been suspended run, so ran staying false shows the
    // suspension.
    Sleep(20);
    EXPECT_FALSE(state.ran);
    EXPECT_EQ(thread->SuspendThread(), static_cast<DWORD>(-1));

    // ResumeThread returns the previous suspend count. A count of 1 means this single resume
    // starts the worker.
    EXPECT_EQ(thread->ResumeThread(), 1u);
    ASSERT_EQ(WaitForSingleObject(thread->m_hThread, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(state.ran);
    EXPECT_EQ(state.seenThread.load(), thread);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread->m_hThread, &code));
    EXPECT_EQ(code, 31u);
    delete thread;
}

TEST(FrameworkThreads, BeginThreadRefusesWhatIsNotAThreadClass)
{
    // CWnd does not derive from CWinThread, so the runtime-class overload refuses it. A null
    // thread procedure is refused as well.
    EXPECT_EQ(AfxBeginThread(RUNTIME_CLASS(CWnd)), nullptr);
    EXPECT_EQ(AfxBeginThread(static_cast<AFX_THREADPROC>(nullptr), nullptr), nullptr);
}

TEST(FrameworkThreads, UserInterfaceThreadRunsItsLoopAndQuitsWithItsWindow)
{
    g_uiReady = false;
    g_pinged = false;
    CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(UiThread), THREAD_PRIORITY_BELOW_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(thread, nullptr);
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    ASSERT_TRUE(WaitFor(g_uiReady));

    // OnPing receives these as wParam 5 and lParam 6. It then posts WM_CLOSE, and the thread ends
    // with its window.
    ASSERT_TRUE(thread->PostThreadMessage(WM_TEST_PING, 5, 6));
    ASSERT_EQ(WaitForSingleObject(thread->m_hThread, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(g_pinged);
    EXPECT_EQ(g_pingParam, 11);
    DWORD code = 0;
    GetExitCodeThread(thread->m_hThread, &code);
    EXPECT_EQ(code, 17u);
    EXPECT_EQ(thread->m_pMainWnd, nullptr);
    delete thread;
}

TEST(FrameworkThreads, MainThreadBelongsToTheApplication)
{
    EXPECT_EQ(AfxGetThread(), &App());
    EXPECT_EQ(AfxGetApp(), &App());
    EXPECT_STREQ(AfxGetAppName(), "Tarnwick");
    EXPECT_NE(AfxGetInstanceHandle(), nullptr);
    EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
}

TEST(FrameworkThreads, WaitCursorCountNeverGoesBelowZero)
{
    // With the count already 0, this extra EndWaitCursor must leave it at 0 and not at -1.
    App().EndWaitCursor();
    EXPECT_EQ(App().m_nWaitCursorCount, 0);
    {
        // The count goes up when this object is built and back down when the block ends.
        CWaitCursor wait;
        EXPECT_EQ(App().m_nWaitCursorCount, 1);
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
    }
    EXPECT_EQ(App().m_nWaitCursorCount, 0);
    EXPECT_NE(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
}

TEST(FrameworkThreads, MessageBoxOfAMissingPromptShowsNothing)
{
    EXPECT_EQ(AfxMessageBox(0xFFF0u), 0);
}

// Another instance's orders: its process ends while a worker it started
// still runs, and the worker then uses what the process made.
constexpr char kEndingWithAWorker[] = "TW_MFC_ENDING_WITH_A_WORKER";
// Raised by ObjectsGoneMark's destructor during the process's end.
std::atomic<bool> g_objectsGone{false};

// Made before anything else of the instance: its end marks where, in the
// process's end, the objects made later are gone.
struct ObjectsGoneMark {
    ~ObjectsGoneMark() { g_objectsGone = true; }
};

UINT LateWorkerProc(LPVOID)
{
    // The 500 ms sleep keeps the worker running after the test returns, into the process's end.
    Sleep(500);
    if (g_objectsGone) {
        std::fputs("a worker ran on after the process's objects were gone\n", stderr);
        // _Exit ends at once without further exit handlers, so the parent instance sees code 3.
        std::_Exit(3);
    }
    return 0;
}

TEST(FrameworkThreadsOtherInstance, EndsWhileAWorkerStillRuns)
{
    if (!std::getenv(kEndingWithAWorker))
        GTEST_SKIP() << "run by the ending test";
    // The end pauses once the objects are gone, long enough for the worker to end.
    std::atexit([] { std::this_thread::sleep_for(std::chrono::seconds(2)); });
    // Exit runs this static's destructor before the atexit pause registered just above, because
    // they run in reverse order of registration.
    static ObjectsGoneMark mark;
    ASSERT_NE(AfxBeginThread(LateWorkerProc, nullptr), nullptr);
}

TEST(FrameworkThreadsEnding, AProcessEndingWhileAWorkerStillRunsEndsCleanly)
{
    // Exit code 0 means LateWorkerProc never found g_objectsGone set.
    EXPECT_EQ(tw::test::RunInstance("FrameworkThreadsOtherInstance.EndsWhileAWorkerStillRuns",
                                    {{kEndingWithAWorker, "1"}}),
              0);
}

}  // namespace
}  // namespace tw::mfc::test
