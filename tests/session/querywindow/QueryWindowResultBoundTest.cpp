// Query results hold rows up to a bound on the memory they may take, all
// windows together: a result that reaches it keeps the rows fetched so far,
// its statement is stopped on the server, Output says so, and the window
// runs its next batch as usual.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "platform/ado/AdoErrors.h"
#include "platform/ado/BatchCollector.h"
#include "platform/controls/grid/GridRowPage.h"
#include "platform/win32/controls/ListBoxControl.h"
#include "session/BatchHooks.h"
#include "session/ResultMemory.h"
#include "tests/session/querywindow/BatchThreadGate.h"
#include "tests/session/querywindow/QueryWindowFixture.h"

namespace querytest {
namespace {

using Lines = std::vector<std::string>;

// A row of the six-digit select in the grid's pages: six one-byte cells.
const int64_t kDigitsRowBytes = int64_t(tw::grid::GridRowPage::BytesForRow(6, 6));

constexpr int64_t kMB = 1024 * 1024;

// The source the connection gives the server's messages.
constexpr const char* kProviderSource = "ADODB.Recordset";

// What a line in Output takes of the memory results may take.
int64_t LineBytes(const std::string& line) { return resultmemory::MessageBytes(line); }

std::string CutLine(long shown)
{
    return "The result is too large to show whole: the first " + std::to_string(shown) +
           " row(s) are shown, and the query was stopped. Query results may take " +
           std::to_string((resultmemory::Bound() + 1023) / 1024) + " KB of memory, in all windows together.";
}

// Output's rows when a batch can keep none of its rows: the first says so, the next where the memory is.
Lines NoneKeptLines()
{
    const std::string text = resultmemory::NoneKeptText();
    const size_t rowEnd = text.find('\n');
    return {text.substr(0, rowEnd), rowEnd == std::string::npos ? std::string() : text.substr(rowEnd + 1)};
}

// Holds the thread that gives a running batch's rows up until the session
// `spid` has no batch running any more: whatever the server still runs of
// that batch once its rows are given up, it has run before the thread goes on
// (to its cancel, say), however the threads happen to be scheduled.
class ServerGoesOnWhenRowsAreGivenUp {
public:
    explicit ServerGoesOnWhenRowsAreGivenUp(long spid) : m_spid(spid)
    {
        m_side.CreateInstance("ADODB.Connection");
        m_side->Open(kSampleConnection, "", "", ADODB::adConnectUnspecified);
        tw::ado::BatchCollector::SetAbandonedHookForTesting([this] { WaitUntilIdle(); });
    }
    ~ServerGoesOnWhenRowsAreGivenUp()
    {
        tw::ado::BatchCollector::SetAbandonedHookForTesting({});
        m_side->Close();
    }
    ServerGoesOnWhenRowsAreGivenUp(const ServerGoesOnWhenRowsAreGivenUp&) = delete;
    ServerGoesOnWhenRowsAreGivenUp& operator=(const ServerGoesOnWhenRowsAreGivenUp&) = delete;
    int held = 0;

private:
    void WaitUntilIdle()
    {
        // The look from the side gives up rows of its own.
        thread_local bool looking = false;
        if (looking)
            return;
        looking = true;
        ++held;
        const std::string query = "select status from master..sysprocesses where spid = " + std::to_string(m_spid);
        for (int tries = 0; tries < 1000; ++tries) {
            ADODB::_RecordsetPtr rs = m_side->Execute(query.c_str(), nullptr, ADODB::adCmdText);
            const std::string status = static_cast<const char*>(_bstr_t(rs->GetCollect(0L)));
            rs->Close();
            if (status.rfind("sleeping", 0) == 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        looking = false;
    }
    long m_spid;
    ADODB::_ConnectionPtr m_side;
};

// The process's resident memory and its peak since the peak was last set
// back (by writing 5 to clear_refs), in bytes; 0 where the system keeps none.
int64_t StatusBytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(std::string(key).size())) * 1024;
    return 0;
}

bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

class QueryWindowResultBound : public StreamingQueryWindowTest {
protected:
    void SetUp() override
    {
        StreamingQueryWindowTest::SetUp();
        RunOnServerOnce("create table CutMarks (n int)");
        RunOnServerOnce("create table StopMarks (n int)");
    }
    void TearDown() override
    {
        resultmemory::SetBoundForTesting(0);
        StreamingQueryWindowTest::TearDown();
    }
    // A bound `rows` rows of the six-digit select and their grid above what
    // results hold once the window has let its last batch go (its messages
    // in the connection's Errors count until the next batch replaces them).
    void BoundAfter(long rows)
    {
        RunBatch(window, "declare @nothing int");
        const int64_t room = resultmemory::kResultGridBytes + rows * kDigitsRowBytes;
        resultmemory::SetBoundForTesting(resultmemory::Held() + room);
    }
    std::string Status(CChildFrame* pWindow) { return static_cast<const char*>(pWindow->m_strStatus); }
    // The window's session, as the window shows it.
    long WindowSpid()
    {
        RunBatch(window, "select @@spid as spid");
        return std::stol(Cells(ResultGrids(window).at(0)).at(0).at(0));
    }
    std::string StopMarks(const char* mark)
    {
        RunBatch(window, std::string("select count(*) as marks from StopMarks where n = ") + mark);
        return Cells(ResultGrids(window).at(0)).at(0).at(0);
    }
    // What results held and what the process had resident as a measured batch started.
    struct Start {
        int64_t held = 0;
        int64_t resident = 0;
    };
    // Runs `statement` by F5 with `room` above what results hold once the
    // window has let its last batch go, the process's peak set back just
    // before; false, starting nothing, where the system keeps no such peak.
    bool StartMeasured(const std::string& statement, int64_t room, Start& start)
    {
        resultmemory::SetBoundForTesting(0);
        RunBatch(window, "declare @nothing int");
        ClearOutput();
        start.held = resultmemory::Held();
        resultmemory::SetBoundForTesting(start.held + room);
        malloc_trim(0);
        if (!ResetPeak() || StatusBytes("VmHWM:") == 0)
            return false;
        start.resident = StatusBytes("VmRSS:");
        TypeBatch(window, statement);
        PressKey(VK_F5);
        return true;
    }
    int Rows(CChildFrame* pWindow)
    {
        CChildFrame* shown = window;
        window = pWindow;
        const int rows = GridRows();
        window = shown;
        return rows;
    }
};

TEST_F(QueryWindowResultBound, AResultReachingTheBoundKeepsItsRowsStopsTheBatchAndSaysSo)
{
    BoundAfter(5000);
    ClearOutput();
    RunBatch(window, std::string(kLongSelect) + "\ninsert into CutMarks values (1)");
    EXPECT_EQ(GridRows(), 5000);
    EXPECT_EQ(OutputLines(), (Lines{CutLine(5000)}));
    EXPECT_EQ(Status(window), "Query batch stopped: result too large");
    // Stopped as Cancel stops it: the rest of the batch did not run.
    RunBatch(window, "select count(*) as marks from CutMarks");
    ASSERT_EQ(ResultGrids(window).size(), 1u);
    EXPECT_EQ(Cells(ResultGrids(window)[0]), (std::vector<std::vector<std::string>>{{"0"}}));
    EXPECT_EQ(Status(window), "Query batch completed");
}

// However fast the server goes on once the rows of the cut result are given
// up, the statement after it never runs: the cut cancels it first.
TEST_F(QueryWindowResultBound, NoStatementAfterACutResultRunsHoweverSoonTheServerGoesOn)
{
    const long spid = WindowSpid();
    {
        ServerGoesOnWhenRowsAreGivenUp serverGoesOn(spid);
        BoundAfter(5000);
        RunBatch(window, std::string(kLongSelect) + "\ninsert into StopMarks values (1)");
        EXPECT_GE(serverGoesOn.held, 1);
    }
    EXPECT_EQ(Status(window), "Query batch stopped: result too large");
    resultmemory::SetBoundForTesting(0);
    EXPECT_EQ(StopMarks("1"), "0");
}

// The same for the user's Cancel, also when the fetch worker ends its read
// before the cancel worker has interrupted the batch.
TEST_F(QueryWindowResultBound, NoStatementAfterACancelledResultRunsWhoeverStopsItFirst)
{
    const long spid = WindowSpid();
    {
        ServerGoesOnWhenRowsAreGivenUp serverGoesOn(spid);
        BatchThreadGate interrupts(batchhooks::SetCancelInterruptHook);
        TypeBatch(window, std::string(kLongSelect) + "\ninsert into StopMarks values (2)");
        PressKey(VK_F5);
        ASSERT_TRUE(PumpUntil([&] { return GridRows() > 0; }));
        Command(ID_QUERY_CANCEL);
        // The cancel worker has marked the batch cancelled and waits; the fetch worker sees the mark and ends.
        ASSERT_TRUE(PumpUntil([&] { return interrupts.Arrived() == 1 && !window->RunState().FetchWorkerRunning(); }));
        interrupts.Open();
        ASSERT_TRUE(WaitForCompletion(window));
        PumpApp();
    }
    EXPECT_EQ(Status(window), "Query batch canceled");
    EXPECT_EQ(StopMarks("2"), "0");
}

TEST_F(QueryWindowResultBound, TheWindowRunsItsNextBatchWholeAndGivesTheMemoryBack)
{
    BoundAfter(3000);
    const int64_t before = resultmemory::Held();
    RunBatch(window, kLongSelect);
    ASSERT_EQ(GridRows(), 3000);
    EXPECT_EQ(resultmemory::Held(), before + resultmemory::kResultGridBytes + 3000 * kDigitsRowBytes);
    ClearOutput();
    RunBatch(window, "select a.d, b.d from Digits a, Digits b");
    EXPECT_EQ(GridRows(), 100);
    EXPECT_EQ(OutputLines(), (Lines{"[100 row(s) affected (application specific)]"}));
    EXPECT_EQ(Status(window), "Query batch completed");
    EXPECT_EQ(resultmemory::Held(), before + resultmemory::kResultGridBytes +
                                        100 * int64_t(tw::grid::GridRowPage::BytesForRow(2, 2)) +
                                        LineBytes("[100 row(s) affected (application specific)]"));
}

// Output takes a row for each line of a message, each row with its record:
// a message of many short lines counts them all, not only its text, so that
// such messages printed for ever stop at the bound too.
TEST_F(QueryWindowResultBound, AMessageOfManyLinesCountsEachOfItsOutputRows)
{
    RunBatch(window, "print 'before'");
    const int64_t before = resultmemory::Held();
    ClearOutput();
    RunBatch(window, "print replicate('x' + char(10), 2000)");
    EXPECT_EQ(OutputLines(), Lines(2000, "x"));
    EXPECT_GE(resultmemory::Held() - before, 2000 * tw::controls::ListBoxControl::BytesForItem(1));
}

TEST_F(QueryWindowResultBound, TheResultsOfAllWindowsCountTogether)
{
    CChildFrame* first = window;
    CChildFrame* second = OpenQueryWindow();
    ASSERT_NE(second, nullptr);
    // The second's logon messages, in its Errors, count until its next batch.
    RunBatch(second, "declare @nothing int");
    first->MDIActivate();
    BoundAfter(5000);
    RunBatch(first, kLongSelect);
    ASSERT_EQ(Rows(first), 5000);
    // The first window holds all the room: the second's result finds none,
    // not even for its grid, and nothing of it is shown.
    ClearOutput();
    window = second;
    second->MDIActivate();
    RunBatch(second, kLongSelect);
    EXPECT_TRUE(ResultGrids(second).empty());
    EXPECT_EQ(OutputLines(), NoneKeptLines());
    // A batch of the first that holds nothing gives the room back to the other.
    window = first;
    first->MDIActivate();
    RunBatch(first, "declare @nothing int");
    ClearOutput();
    window = second;
    second->MDIActivate();
    RunBatch(second, kLongSelect);
    EXPECT_EQ(Rows(second), 5000);
    EXPECT_EQ(OutputLines(), (Lines{CutLine(5000)}));
    second->m_pQueryView->GetDocument()->SetModifiedFlag(FALSE);
    second->SendMessage(WM_CLOSE);
    PumpApp();
    window = first;
}

// A batch that reaches the bound before any of its rows is shown says so,
// and where the memory is: not that the rows before are shown.
TEST_F(QueryWindowResultBound, ABatchThatKeepsNoRowSaysSoAndWhatHoldsTheMemory)
{
    const struct {
        const char* what;
        int64_t room;  // above what results hold once the window has let its last batch go
        size_t grids;  // the batch's grids left in the window
    } kCases[] = {
        {"no room for a grid", resultmemory::kResultGridBytes - 1, 0},
        {"a grid but not a row", resultmemory::kResultGridBytes + kDigitsRowBytes - 1, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        RunBatch(window, "declare @nothing int");
        resultmemory::SetBoundForTesting(resultmemory::Held() + c.room);
        ClearOutput();
        RunBatch(window, kLongSelect);
        EXPECT_EQ(ResultGrids(window).size(), c.grids);
        EXPECT_EQ(GridRows(), 0);
        EXPECT_EQ(OutputLines(), NoneKeptLines());
        EXPECT_EQ(Status(window), "Query batch stopped: result too large");
        resultmemory::SetBoundForTesting(0);
    }
    const std::string text = resultmemory::NoneKeptText();
    EXPECT_EQ(text.find("those before are shown"), std::string::npos) << text;
    EXPECT_NE(text.find("other windows"), std::string::npos) << text;
}

TEST_F(QueryWindowResultBound, AStatementOfTheConsoleStopsAtTheBoundAndItsStatusSaysSo)
{
    BoundAfter(4000);
    window->m_pQueryView->SetActiveView(window->m_pQueryView->m_nCommandTab);
    CKtvPEditCtrl* console = window->m_pQueryView->GetCommandView()->GetEditCtrl();
    // Completion lists would take the blanks and Enter typed here.
    console->EnableIntelliSense(FALSE);
    console->SetFocus();
    PumpApp();
    ClearOutput();
    TypeKeys(std::string(kLongSelect) + ";");
    input.KeyStroke(VK_RETURN);
    PumpApp();
    ASSERT_TRUE(WaitForCompletion(window));
    PumpApp();
    EXPECT_EQ(GridRows(), 4000);
    EXPECT_EQ(OutputLines(), (Lines{CutLine(4000)}));
    const std::string text = static_cast<const char*>(console->GetText());
    EXPECT_NE(text.find("--Query batch stopped: result too large"), std::string::npos) << text;
}

TEST_F(QueryWindowResultBound, ABatchOfEndlessSmallResultsStopsAtTheBoundToo)
{
    // Room for five grids of a row each, and their lines in Output.
    const std::string oneRow = "[1 row(s) affected (application specific)]";
    resultmemory::SetBoundForTesting(resultmemory::Held() +
                                     5 * (resultmemory::kResultGridBytes + 100 + LineBytes(oneRow)));
    ClearOutput();
    RunBatch(window, "declare @i int\nset @i = 0\nwhile @i < 2000\nbegin\nselect @i as i\nset @i = @i + 1\nend");
    EXPECT_EQ(ResultGrids(window).size(), 5u);
    EXPECT_EQ(OutputLines(), (Lines{oneRow, oneRow, oneRow, oneRow, oneRow, resultmemory::TooManyText("results")}));
    EXPECT_EQ(Status(window), "Query batch stopped: result too large");
}

// What a result set of one row takes in all (its view, grid window, control,
// model, row and Output line) is what the bound counts for it, in the heap's
// blocks (what a bounded address space counts) and in what is resident: a
// batch making grids without end stops at the bound, not when the heap is
// spent, nor long before, with most of the count never taken.
TEST_F(QueryWindowResultBound, EachResultsGridIsCountedAtWhatItTakes)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator keeps its own books";
#endif
    constexpr int kGrids = 100;
    const std::string batch = "declare @i int\nset @i = 0\nwhile @i < " + std::to_string(kGrids) +
                              "\nbegin\nselect @i as i\nset @i = @i + 1\nend";
    const auto heapInUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return int64_t(info.uordblks + info.hblkhd);
    };
    // Once first, so that what the server and the window keep after a first run is not in the figure.
    RunBatch(window, batch);
    RunBatch(window, "declare @nothing int");
    ClearOutput();
    const int64_t heapBefore = heapInUse();
    const int64_t residentBefore = StatusBytes("VmRSS:");
    const int64_t heldBefore = resultmemory::Held();
    RunBatch(window, batch);
    ASSERT_EQ(ResultGrids(window).size(), size_t(kGrids));
    const int64_t taken = (heapInUse() - heapBefore) / kGrids;
    const int64_t resident = (StatusBytes("VmRSS:") - residentBefore) / kGrids;
    const int64_t counted = (resultmemory::Held() - heldBefore) / kGrids;
    const std::string figures = "a grid of one row takes " + std::to_string(taken) + " bytes of heap, " +
                                std::to_string(resident) + " resident, and " + std::to_string(counted) +
                                " are counted";
    EXPECT_GE(counted, taken) << figures;
    EXPECT_GE(counted, resident) << figures;
    EXPECT_LE(counted, taken * 3 / 2) << figures;
    // A grid of one row holds what it shows, not room for hundreds more.
    EXPECT_LE(taken, 24 * 1024) << figures;
}

TEST_F(QueryWindowResultBound, ABatchOfEndlessMessagesStopsAtTheBoundToo)
{
    // The statement's messages wait in the batch until it stops at the bound,
    // then go to the connection's Errors with the failure, taken over as they
    // are held, and from there into the log and Output, each line counted as
    // the message it was leaves: room for ten held messages shows ten lines.
    RunBatch(window, "declare @nothing int");
    const tw::ado::ProviderMessage line{S_OK, 0, 0, "01000", kProviderSource, "line"};
    const int64_t kept = tw::ado::BatchCollector::BytesFor(line);
    EXPECT_EQ(kept, tw::ado::ErrorsCollection::BytesFor(line));
    ASSERT_GE(kept, LineBytes("line"));
    resultmemory::SetBoundForTesting(resultmemory::Held() + 10 * kept + 10);
    ClearOutput();
    RunBatch(window, "declare @i int\nset @i = 0\nwhile @i < 2000\nbegin\nprint 'line'\nset @i = @i + 1\nend");
    Lines expected(10, "line");
    expected.push_back(resultmemory::TooManyText("messages"));
    EXPECT_EQ(OutputLines(), expected);
    EXPECT_EQ(Status(window), "Query batch stopped: result too large");
}

// One statement that never ends and only prints: its messages never reach the
// window on their own, so the data-access layer holds them, within the same
// bound. They stop there as the window's own lines do, and the window goes on.
TEST_F(QueryWindowResultBound, AStatementPrintingForeverStopsAtTheBoundAndTheWindowGoesOn)
{
    for (const char* statement : {"while 1=1 print 'line'", "while 1=1 raiserror('line', 0, 1)"}) {
        SCOPED_TRACE(statement);
        const int64_t before = resultmemory::Held();
        // Room for a thousand lines.
        resultmemory::SetBoundForTesting(before + 1000 * LineBytes("line"));
        ClearOutput();
        RunBatch(window, statement);
        Lines lines = OutputLines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.back(), resultmemory::TooManyText("messages"));
        lines.pop_back();
        EXPECT_EQ(lines, Lines(lines.size(), "line"));
        EXPECT_EQ(Status(window), "Query batch stopped: result too large");
        resultmemory::SetBoundForTesting(0);
        ClearOutput();
        RunBatch(window, "select a.d, b.d from Digits a, Digits b");
        EXPECT_EQ(GridRows(), 100);
        EXPECT_EQ(OutputLines(), (Lines{"[100 row(s) affected (application specific)]"}));
        EXPECT_EQ(Status(window), "Query batch completed");
    }
}

// The messages held at the bound are not joined whole into one more text
// when the batch's failure is written: the text stops where the room left
// for it ends, as the line could take no more.
TEST_F(QueryWindowResultBound, AFailureAtTheBoundJoinsNoMoreOfTheHeldMessagesThanThereIsRoomFor)
{
    RunBatch(window, "print 'before'");
    resultmemory::SetBoundForTesting(resultmemory::Held() + 4 * 1024 * 1024);
    RunBatch(window, "while 1=1 print replicate('x', 8000)");
    EXPECT_EQ(Status(window), "Query batch stopped: result too large");
    EXPECT_LE(int64_t(window->RunState().ProviderErrorText().size()), resultmemory::Share::Room() + 16 * 1024);
    resultmemory::SetBoundForTesting(0);
}

// Counts the lines the program adds to a list box while it lives, passing
// every message on to the list.
class ListBoxAdds {
public:
    explicit ListBoxAdds(CListBox& list) : m_hWnd(list.GetSafeHwnd())
    {
        s_count = 0;
        m_old = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListBoxAdds::Proc)));
        s_old = m_old;
    }
    ~ListBoxAdds() { ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_old)); }
    ListBoxAdds(const ListBoxAdds&) = delete;
    ListBoxAdds& operator=(const ListBoxAdds&) = delete;

    static int Count() { return s_count; }

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == LB_ADDSTRING || message == LB_INSERTSTRING)
            ++s_count;
        return ::CallWindowProc(s_old, hWnd, message, wParam, lParam);
    }

    HWND m_hWnd;
    WNDPROC m_old;
    static inline WNDPROC s_old = nullptr;
    static inline int s_count = 0;
};

// Long messages held when a statement stops at the bound go to Output only as
// far as Output keeps them: as many of the last as its text holds, below its
// note that earlier lines were dropped. Those before stay in the log and are
// never added only to be dropped again (a hundred thousand of them, its text
// filled many times over, held the window for a minute).
TEST_F(QueryWindowResultBound, LongMessagesAtTheBoundGoToOutputOnlyAsFarAsItKeepsThem)
{
    RunBatch(window, "print 'before'");
    COutputBar& output = frame->m_wndOutput;
    // Output's text room for eight of the lines, a ninth too many.
    constexpr size_t kKeepBytes = 64 * 1024;
    const std::string x(8000, 'x');
    output.SetKeepForTesting(COutputBar::kKeepLines, kKeepBytes);
    output.DropAllLines();
    resultmemory::SetBoundForTesting(resultmemory::Held() + 4 * kMB);
    int adds = 0;
    {
        const ListBoxAdds counted(output.m_wndList);
        RunBatch(window, "while 1=1 print replicate('x', 8000)");
        adds = ListBoxAdds::Count();
    }
    // The note and the stop line as they read with the keep and bound of the run.
    Lines expected{static_cast<const char*>(output.DroppedText())};
    expected.insert(expected.end(), kKeepBytes / (x.size() + 1), x);
    expected.push_back(resultmemory::TooManyText("messages"));
    resultmemory::SetBoundForTesting(0);
    output.SetKeepForTesting(COutputBar::kKeepLines, COutputBar::kKeepBytes);
    EXPECT_EQ(Status(window), "Query batch stopped: result too large");
    const Lines lines = OutputLines();
    EXPECT_EQ(lines.size(), expected.size());
    std::string shown;
    for (const std::string& line : lines)
        shown += line.substr(0, 40) + " (" + std::to_string(line.size()) + ")\n";
    EXPECT_TRUE(lines == expected) << "Output does not show the last lines it keeps below its note:\n" << shown;
    EXPECT_LE(adds, int(expected.size())) << "lines added to Output only to be dropped again";
}

TEST_F(QueryWindowResultBound, TextResultsStopAtTheBoundToo)
{
    std::string body = "create procedure CutTextProc as\n";
    for (int line = 0; line < 400; ++line)
        body += "-- a line of the text of the procedure, numbered " + std::to_string(line) + "\n";
    body += "select 1";
    RunBatchAsIs(window, "if object_id('CutTextProc') is not null drop procedure CutTextProc");
    RunBatchAsIs(window, body);
    RunBatchAsIs(window, "sp_helptext CutTextProc");
    const std::string whole = static_cast<const char*>(window->GetTextResult());
    ASSERT_GT(whole.size(), 400u * 40);
    // Room for about half of it, in its copies, once the window has let the whole go.
    RunBatch(window, "print 'done'");
    resultmemory::SetBoundForTesting(resultmemory::Held() + int64_t(whole.size()) * 3 / 2);
    ClearOutput();
    RunBatchAsIs(window, "sp_helptext CutTextProc");
    const std::string cut = static_cast<const char*>(window->GetTextResult());
    EXPECT_GT(cut.size(), whole.size() / 3);
    EXPECT_LT(cut.size(), whole.size() * 2 / 3);
    EXPECT_EQ(whole.compare(0, cut.size(), cut), 0) << "the text shown is not the start of the whole";
    const Lines output = OutputLines();
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output[0].rfind("The result is too large to show whole: the first ", 0), 0u) << output[0];
    EXPECT_EQ(Status(window), "Query batch stopped: result too large");
}

// A batch that prints many long lines and ends: the lines are held where the
// memory results may take counts them (Errors, the log, Output), and nowhere
// else at the same time, not even while the batch completes.
TEST_F(QueryWindowResultBound, LinesOfABatchThatEndsAreNeverHeldBeyondWhatIsCounted)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Freed blocks stay resident in the checker's quarantine, and its shadow
    // adds to what is resident as the heap grows: the peak is not ours to read.
    GTEST_SKIP() << "a sanitizer's allocator keeps its own books";
#endif
    RunBatch(window, "declare @nothing int");
    ClearOutput();
    const int64_t heldBefore = resultmemory::Held();
    if (!ResetPeak() || StatusBytes("VmHWM:") == 0)
        GTEST_SKIP() << "the system keeps no resettable peak";
    const int64_t residentBefore = StatusBytes("VmRSS:");
    TypeBatch(window, "declare @i int\nset @i = 0\nwhile @i < 20000\nbegin\nprint replicate('x', 1000)\n"
                      "set @i = @i + 1\nend");
    PressKey(VK_F5);
    // What is counted is at its most just before the batch completes.
    int64_t mostCounted = 0;
    ASSERT_TRUE(PumpUntil(
        [&] {
            mostCounted = std::max(mostCounted, resultmemory::Held() - heldBefore);
            return !window->m_bExecuting;
        },
        300));
    ASSERT_EQ(window->m_strStatus, CString("Query batch completed"));
    const int64_t peak = StatusBytes("VmHWM:") - residentBefore;
    EXPECT_GT(mostCounted, 20000 * 1000);
    EXPECT_LT(peak, mostCounted + 8 * 1024 * 1024) << "counted at most " << mostCounted;
}

// A statement printing for ever, cancelled while its lines wait below the
// window: they go into the log and Output without a further copy of them all
// on the way, and once the batch has ended the process is back to what it
// held before and what stays counted, not to its peak. Long lines are mostly
// text; short ones mostly the records that hold them.
TEST_F(QueryWindowResultBound, ACancelledPrintingStatementGivesBackWhatItHeldWhenItEnds)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator keeps its own books";
#endif
    constexpr int64_t kRoom = 128 * kMB;
    const struct {
        const char* printed;
        std::string line;
    } cases[] = {{"replicate('x', 8000)", std::string(8000, 'x')}, {"'x'", "x"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        Start start;
        if (!StartMeasured(std::string("while 1=1 print ") + c.printed, kRoom, start))
            GTEST_SKIP() << "the system keeps no resettable peak";
        const int64_t heldBefore = start.held;
        const int64_t residentBefore = start.resident;
        // Early enough that the lines held, shown, still fit: a long one is
        // held once more by Output.
        ASSERT_TRUE(PumpUntil([&] { return resultmemory::Held() - heldBefore >= kRoom / 3; }, 300));
        Command(ID_QUERY_CANCEL);
        ASSERT_TRUE(WaitForCompletion(window));
        PumpApp();
        ASSERT_EQ(Status(window), "Query batch canceled");
        {
            // Read and let go before the process is measured.
            const Lines printed = OutputLines();
            ASSERT_GE(printed.size(), 100u);
            EXPECT_EQ(printed.back(), "Query canceled by user.");
            // Output keeps the last lines only.
            EXPECT_EQ(printed[printed.size() - 2], c.line);
        }
        const int64_t counted = resultmemory::Held() - heldBefore;
        const int64_t peak = StatusBytes("VmHWM:") - residentBefore;
        EXPECT_LT(peak, kRoom + 16 * kMB) << "counted at most " << kRoom;
        // The heap hands what it was given back to the system on a thread of its own.
        const auto residentGrowth = [&] { return StatusBytes("VmRSS:") - residentBefore; };
        PumpUntil([&] { return residentGrowth() < counted + 16 * kMB; }, 20);
        EXPECT_LT(residentGrowth(), counted + 16 * kMB) << "counted " << counted;
        std::printf("cancelled print %s: counted %lld MB, peak %lld MB, resident after %lld MB\n", c.printed,
                    static_cast<long long>(counted / kMB), static_cast<long long>(peak / kMB),
                    static_cast<long long>(residentGrowth() / kMB));
    }
}

// A statement printing short lines for ever, up to the bound: each line is
// held once, where it is counted, from the batch that keeps it to Errors, the
// log and Output, and what is counted is what the lines really take. The
// bound is reached when that much is held, all that was held is shown, and
// the process never holds much more on the way.
TEST_F(QueryWindowResultBound, ShortLinesPrintedUpToTheBoundAreHeldOnceAndCountedAtWhatTheyTake)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator keeps its own books";
#endif
    constexpr int64_t kRoom = 64 * kMB;
    Start start;
    if (!StartMeasured("while 1=1 print 'x'", kRoom, start))
        GTEST_SKIP() << "the system keeps no resettable peak";
    const int64_t heldBefore = start.held;
    const int64_t residentBefore = start.resident;
    // Halfway to the bound the lines are all below the window, in the batch.
    int64_t countedHalfway = 0;
    int64_t residentHalfway = 0;
    ASSERT_TRUE(PumpUntil(
        [&] {
            countedHalfway = resultmemory::Held() - heldBefore;
            residentHalfway = StatusBytes("VmRSS:") - residentBefore;
            return countedHalfway >= kRoom / 2;
        },
        300));
    ASSERT_TRUE(PumpUntil([&] { return !window->m_bExecuting; }, 300));
    PumpApp();
    EXPECT_EQ(Status(window), "Query batch stopped: result too large");
    const int64_t counted = resultmemory::Held() - heldBefore;
    const int64_t peak = StatusBytes("VmHWM:") - residentBefore;
    const tw::ado::ProviderMessage x{S_OK, 0, 0, "01000", kProviderSource, "x"};
    const int64_t held = kRoom / tw::ado::BatchCollector::BytesFor(x);
    {
        // Output keeps the last lines only; the batch's log has them all.
        const Lines printed = OutputLines();
        ASSERT_GE(printed.size(), 2u);
        EXPECT_EQ(printed[printed.size() - 2], "x");
        EXPECT_EQ(printed.back(), resultmemory::TooManyText("messages"));
        std::lock_guard lock(window->RunState().textMutex);
        EXPECT_GT(int64_t(window->RunState().strMessages.size()), held * 9 / 10) << "of about " << held
                                                                                    << " lines held";
    }
    EXPECT_LT(countedHalfway, residentHalfway + residentHalfway / 8 + 2 * kMB)
        << "counted more than the lines hold, resident " << residentHalfway;
    EXPECT_LT(peak, kRoom + kRoom / 16 + 4 * kMB) << "counted at most " << kRoom;
    std::printf("short lines up to the bound: halfway counted %lld MB, resident %lld MB; at the end counted %lld MB, "
                "peak %lld MB, resident %lld MB\n",
                static_cast<long long>(countedHalfway / kMB), static_cast<long long>(residentHalfway / kMB),
                static_cast<long long>(counted / kMB), static_cast<long long>(peak / kMB),
                static_cast<long long>((StatusBytes("VmRSS:") - residentBefore) / kMB));
}

// The user cancels once the statement was stopped for its messages, before
// they reach the window: Output still says why the batch stopped, after what
// it printed.
TEST_F(QueryWindowResultBound, ACancelAfterTheMessagesReachedTheBoundStillSaysWhyTheBatchStopped)
{
    const tw::ado::ProviderMessage line{S_OK, 0, 0, "01000", kProviderSource, "line"};
    RunBatch(window, "declare @nothing int");
    resultmemory::SetBoundForTesting(resultmemory::Held() + 100 * tw::ado::BatchCollector::BytesFor(line) + 10);
    ClearOutput();
    {
        BatchThreadGate events(batchhooks::SetExecuteCompleteHook);
        TypeBatch(window, "while 1=1 print 'line'");
        PressKey(VK_F5);
        ASSERT_TRUE(PumpUntil([&] { return events.Arrived() == 1; }));
        Command(ID_QUERY_CANCEL);
        ASSERT_TRUE(WaitForCompletion(window));
        PumpApp();
    }
    PumpApp();
    const Lines printed = OutputLines();
    ASSERT_GE(printed.size(), 3u);
    EXPECT_EQ(printed.front(), "line");
    EXPECT_EQ(printed[printed.size() - 2], resultmemory::TooManyText("messages"));
    EXPECT_EQ(printed.back(), "Query canceled by user.");
}

}  // namespace
}  // namespace querytest
