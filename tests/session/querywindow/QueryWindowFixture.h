// The program started in this process with a query window opened through its
// document template on the embedded server, typed into and run by keys.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/CCmdUI.h"
#include "session/ChildFrame.h"
#include "session/VelQryViews.h"
#include "tests/app/mainwindow/MainWindowFixture.h"

namespace querytest {

// The enabled and checked states a command's update handler gives.
struct CommandState {
    BOOL enabled = FALSE;
    int checked = 0;
};

class StateProbe : public CCmdUI {
public:
    void Enable(BOOL bOn = TRUE) override { state.enabled = bOn; }
    void SetCheck(int nCheck = 1) override { state.checked = nCheck; }
    void SetText(LPCTSTR) override {}
    CommandState state;
};

inline CommandState StateOf(CCmdTarget* pTarget, UINT nID)
{
    StateProbe probe;
    probe.m_nID = nID;
    probe.DoUpdate(pTarget, FALSE);
    return probe.state;
}

constexpr const char* kSampleConnection =
    "Provider=SQLOLEDB.1;Trusted_Connection=yes;Initial Catalog=TarnSample;Data Source=(embedded)";

// Answers every top-level window made while it lives (message boxes and
// file dialogs) with the first of its answers the window offers (No, Cancel
// and OK unless told otherwise), counts them and keeps the message boxes' texts.
class WindowAnswers {
public:
    explicit WindowAnswers(std::vector<int> answers = {IDNO, IDCANCEL, IDOK});
    // The n-th window made gets the n-th answer alone (the last one past the end).
    enum InTurn { inTurn };
    WindowAnswers(InTurn, std::vector<int> answers);
    ~WindowAnswers();
    WindowAnswers(const WindowAnswers&) = delete;
    WindowAnswers& operator=(const WindowAnswers&) = delete;
    int shown = 0;
    std::vector<std::string> texts;

private:
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam);
    static WindowAnswers* s_self;
    std::vector<int> m_answers;
    bool m_inTurn = false;
    HHOOK m_hook = nullptr;
    HWND m_lastShown = nullptr;
};

class QueryWindowTest : public tw::test::MainWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A connected query window, shown and active; null when it did not connect.
    CChildFrame* OpenQueryWindow(LPCTSTR lpszConnection = kSampleConnection);
    // The Batch editor's text replaced by typing it.
    void TypeBatch(CChildFrame* pWindow, const std::string& text);
    // F5 and the message loop until the batch has completed.
    void RunBatch(CChildFrame* pWindow, const std::string& text);
    // The Batch editor's text set as it is (the completion list would change
    // typed capitals), then F5 and the loop until the batch has completed.
    void RunBatchAsIs(CChildFrame* pWindow, const std::string& text);
    // The program's own message loop: keys go through its accelerators.
    void PumpApp();
    // A key pressed and the program's loop run.
    void PressKey(UINT vk, bool control = false);
    // Pumps until `done` holds or a generous bound passes; false on the bound.
    bool PumpUntil(const std::function<bool()>& done, int seconds = 30);
    bool WaitForCompletion(CChildFrame* pWindow) { return PumpUntil([&] { return !pWindow->m_bExecuting; }); }
    void Command(UINT nID) { window->SendMessage(WM_COMMAND, nID); }

    std::vector<std::string> OutputLines();
    void ClearOutput();
    // The result-grid views of the window's lower pane, in tab order.
    std::vector<CVelQryResultGridView*> ResultGrids(CChildFrame* pWindow);
    // A grid's cells, row by row, as the grid shows them (a null cell as NULL).
    static std::vector<std::vector<std::string>> Cells(CVelQryResultGridView* pView);
    static std::vector<std::string> Captions(CVelQryResultGridView* pView);
    // Runs statements, one a line, on the window's server from the side (table set-up).
    void RunOnServer(const std::string& batch);
    // The Batch editor's text set as it is and Execute sent at once, with no
    // typing between the previous batch's end and this one's start.
    void ExecuteAtOnce(const char* text);
    // Every query window's document left unmodified, as after a save.
    void NothingToSave();
    // After a test step closed the program: a new start and a new query window.
    void RestartProgramIfClosed();
    // Set-up statements (as RunOnServer) run once in the process: the server
    // keeps its databases for the whole process.
    void RunOnServerOnce(const std::string& batch);

    // The ways a user closes a query window.
    enum class CloseBy { Window, Disconnect, DisconnectAll, Program };
    // Sends the close to the window or the main window.
    void SendClose(CloseBy how);
    // Sends the close and pumps until the window has gone (false on the
    // bound): then the main window has gone too when the program was closed
    // (frame is cleared), else no query window is left.
    bool CloseUntilGone(CloseBy how);
    // The program's close leaves its quit message for a loop that is not running.
    static void DropQuitMessages();

    CChildFrame* window = nullptr;
};

// A query window over a table of ten digits whose six-fold join streams a
// million rows for a while: what cancels, pauses and closes meet.
class StreamingQueryWindowTest : public QueryWindowTest {
protected:
    void SetUp() override;

    static constexpr const char* kLongSelect =
        "select a.d, b.d, c.d, e.d, f.d, g.d from Digits a, Digits b, Digits c, Digits e, Digits f, Digits g";
    static constexpr int kLongSelectRows = 1000000;

    // F5 on the long select, pumped until its first rows are in a grid.
    void StartLongSelect();
    // The rows in the window's first result grid so far.
    int GridRows();
    // Query/Pause, then pumps until `progress` (rows or text so far) stays put.
    void PauseUntilSettled(const std::function<long()>& progress);
};

}  // namespace querytest
