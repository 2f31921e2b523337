// The program under a bounded address space on an X desktop, as a user with
// little memory meets it: a statement printing long messages for ever stops
// at the bound the program states and the window runs its next batch; a file
// far larger than an editor may hold, opened or dropped on the window from
// another program, is refused before it is read.
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>

#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopMemoryBoundTest : public DesktopHarnessTest {
protected:
    void SetUp() override
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        GTEST_SKIP() << "a sanitizer's shadow memory does not fit a bounded address space";
#endif
        DesktopHarnessTest::SetUp();
    }

    // A 2 GB script in the run's folder, sparse: nothing is written.
    fs::path HugeScript() const
    {
        const fs::path script = folder / "huge.sql";
        std::ofstream(script, std::ios::binary) << "select 1\n";
        fs::resize_file(script, std::uintmax_t(2) << 30);
        return script;
    }

    // The box's line refusing it.
    static std::string Refused(const fs::path& script)
    {
        return "  The file \"" + script.string() + "\" is too large to open: it is 2048 MB, and a script may be at "
               "most 128 MB, so that the program keeps memory for running queries and showing their results.";
    }

    static std::string PipeRefused(const fs::path& pipe)
    {
        return "  \"" + pipe.string() + "\" cannot be opened as a script: it is a named pipe, not a file.";
    }

    void PrintingForeverStopsAtTheBound(const std::string& endless, const std::string& line);

    // The program started with `script` on its command line: the box says
    // `refused`, then the logon comes up as on a start without a file
    // (`logOn`: a start after an earlier one in the same home).
    void CommandLineRefusedThenLogon(const fs::path& script, const std::string& refused,
                                     const std::vector<std::string>& logOn = kLogOn);

    // F5 on `endless`, Output then showing `stopped` in view, then another
    // batch in the same window and the window closed unsaved. The program's
    // memory goes into before.txt once logged on and stopped.txt once stopped.
    static std::vector<std::string> StopThenRunAnother(const std::string& endless, const std::string& stopped)
    {
        return Steps(Steps(Steps(kLogOn, Steps({"mem before.txt"}, PasteAndRun(endless))),
                           {"see output in view: " + stopped, "mem stopped.txt", "shot stopped.xwd"}),
                     RunAnotherAndClose());
    }

    // The batch pasted into the editor of the window in front and run with F5.
    static std::vector<std::string> PasteAndRun(const std::string& batch)
    {
        return Steps(Steps({"click 640 300"}, PastedText(batch)), {"key F5"});
    }

    // A second query window opened with Ctrl+N, the batch run there.
    static std::vector<std::string> RunInSecondWindow(const std::string& batch)
    {
        return Steps({"key ctrl+n", "see query window: (embedded) - Untitled_2 - (New Query)"}, PasteAndRun(batch));
    }

    // The program closed, its query windows (the last first, titled so) unsaved.
    static std::vector<std::string> CloseUnsaved(const std::vector<std::string>& titles)
    {
        std::vector<std::string> steps{"close"};
        for (size_t i = 0; i < titles.size(); ++i) {
            steps.push_back("see   Save changes to (embedded) - Untitled_" + std::to_string(titles.size() - i) + " - (" +
                            titles[i] + ")?");
            steps.push_back("key n");
        }
        steps.push_back("end");
        return steps;
    }

    // The steps run under 2 GB of address space, with results bounded to
    // `resultBytes` when it is not 0 (else to the bound the program states).
    DesktopRun RunBounded(const std::vector<std::string>& steps, long long resultBytes = 0);

    // Another batch in the same window, its rows shown, and the window closed unsaved.
    static std::vector<std::string> RunAnotherAndClose()
    {
        const std::string next = "select CustomerID, City from Customers where CustomerID = 2";
        return Steps(Steps({"click 640 300", "key ctrl+a"}, PastedText(next)),
                     Steps({"key F5", "see grid: 2 | Madrid", "shot next.xwd"}, CloseUnsaved({"select Customer..."})));
    }
};

// The address space of everything started while it lives (the X server, the
// driver and the program), as `ulimit -v` gives it.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_AS, &m_saved);
        rlimit limited = m_saved;
        limited.rlim_cur = std::min<rlim_t>(bytes, m_saved.rlim_max);
        setrlimit(RLIMIT_AS, &limited);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_saved); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    rlimit m_saved{};
};

constexpr rlim_t kTwoGigabytes = rlim_t(2) << 30;

DesktopRun DesktopMemoryBoundTest::RunBounded(const std::vector<std::string>& steps, long long resultBytes)
{
    if (resultBytes > 0)
        ::setenv("TARNWICK_TEST_RESULT_BYTES", std::to_string(resultBytes).c_str(), 1);
    DesktopRun run;
    {
        AddressSpaceLimit limit(kTwoGigabytes);
        run = Run(steps);
    }
    ::unsetenv("TARNWICK_TEST_RESULT_BYTES");
    return run;
}

// A figure of what a "mem" step wrote (VmRSS: or VmHWM:), in kB.
long long Kilobytes(const fs::path& file, const std::string& key)
{
    std::istringstream lines(DesktopFileText(file));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(key, 0) == 0)
            return std::stoll(line.substr(key.size()));
    return 0;
}

void DesktopMemoryBoundTest::CommandLineRefusedThenLogon(const fs::path& script, const std::string& refused,
                                                         const std::vector<std::string>& logOn)
{
    ::setenv("TW_PROGRAM_FILE", script.c_str(), 1);
    DesktopRun run;
    {
        AddressSpaceLimit limit(kTwoGigabytes);
        run = Run(Steps({"see " + refused, "shot refused.xwd", "key Return", "gone " + refused},
                        Steps(logOn, {"shot logged-on.xwd", "close", "end"})));
    }
    ::unsetenv("TW_PROGRAM_FILE");
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"refused.xwd", "logged-on.xwd"})
        ExpectOnScreen(name);
}

// Under 2 GB of address space, with results and messages bounded to 64 MB
// (a test run names it, so that the bound comes in moments), a statement
// printing `line` for ever: Output shows the lines printed and says at once
// why the batch stopped, and the program never held much more than the bound
// on the way; the window then runs its next batch.
void DesktopMemoryBoundTest::PrintingForeverStopsAtTheBound(const std::string& endless, const std::string& line)
{
    const std::string stopped = "The messages are too many to show all: those before are shown, and the query was "
                                "stopped. Query results may take 64 MB of memory, in all windows together.";
    ::setenv("TARNWICK_TEST_RESULT_BYTES", "67108864", 1);
    DesktopRun run;
    {
        AddressSpaceLimit limit(kTwoGigabytes);
        std::vector<std::string> steps = StopThenRunAnother(endless, stopped);
        // The lines printed are in Output, above the words of the stop.
        steps.insert(std::find(steps.begin(), steps.end(), "shot stopped.xwd"), "see output above: " + line);
        run = Run(steps);
    }
    ::unsetenv("TARNWICK_TEST_RESULT_BYTES");
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const long long before = Kilobytes(folder / "before.txt", "VmRSS:");
    const long long peak = Kilobytes(folder / "stopped.txt", "VmHWM:") - before;
    std::cout << endless << ": stopped at resident +" << (Kilobytes(folder / "stopped.txt", "VmRSS:") - before) / 1024
              << " MB, peak +" << peak / 1024 << " MB\n";
    EXPECT_LT(peak, 64 * 1024 + 24 * 1024) << "a peak above the bound";
    for (const char* name : {"stopped.xwd", "next.xwd"})
        ExpectOnScreen(name);
}

TEST_F(DesktopMemoryBoundTest, LongMessagesPrintedForeverStopAtTheStatedBoundAndTheWindowGoesOn)
{
    PrintingForeverStopsAtTheBound("while 1=1 print replicate('x', 8000)", std::string(8000, 'x'));
}

// Short ones are many more for the same memory, each in a record of its own.
TEST_F(DesktopMemoryBoundTest, ShortMessagesPrintedForeverStopAtTheStatedBoundAndTheWindowGoesOn)
{
    PrintingForeverStopsAtTheBound("while 1=1 print 'x'", "x");
}

// Under 2 GB of address space, with results bounded to 32 MB (the bound
// the program states for it, 512 MB, is some thirty thousand grids of a row
// away, minutes of grids on the desktop), a statement making one-row results
// for ever: every result's grid is counted, so the batch stops at the bound
// with the words the other stops use; the grids made stay readable and the
// window runs its next batch. On a busy machine too: there the server once
// ran far ahead of the window, holding every result it made, until the
// address space was spent after about 1,100 grids.
TEST_F(DesktopMemoryBoundTest, EndlessOneRowResultsStopAtTheStatedBoundAndTheWindowGoesOn)
{
    const DesktopRun run = RunBounded(StopThenRunAnother("while 1=1 select 1",
                                                         "The results are too many to show all: those before are "
                                                         "shown, and the query was stopped. Query results may take "
                                                         "32 MB of memory, in all windows together."),
                                      32 << 20);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"stopped.xwd", "next.xwd"})
        ExpectOnScreen(name);
}

// Under 2 GB of address space and the bound the program states for it
// (512 MB), 2,600 one-row results in one window, each grid counted at what
// it holds (once they were counted at some 208 KB each, and stopped at
// 2,401): the batch runs whole, and a second window's result is shown
// beside them.
TEST_F(DesktopMemoryBoundTest, ThousandsOfOneRowResultsLeaveRoomForTheOtherWindows)
{
    const std::string many = "declare @i int set @i = 0 while @i < 2600 begin select 1 as one set @i = @i + 1 end";
    const DesktopRun run = RunBounded(Steps(Steps(Steps(Steps(kLogOn, PasteAndRun(many)), {
            "see query status: Query batch completed | Results Grid #1 of 2600; 1 row(s); 1 col(s)",
            "shot many.xwd",
        }), Steps(RunInSecondWindow("select CustomerID, City from Customers where CustomerID = 2"), {
            "see grid: 2 | Madrid",
            "see query status: Query batch completed | Results Grid #1 of 1; 1 row(s); 2 col(s)",
            "shot other.xwd",
        })), CloseUnsaved({"select Customer...", "declare @i int ..."})));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"many.xwd", "other.xwd"})
        ExpectOnScreen(name);
}

// Under 2 GB of address space, with results bounded to 16 MB: one window's
// endless one-row results take all of it, and a second window's batch, which
// can keep none of its rows, says so and where the memory is, not that the
// rows before are shown.
TEST_F(DesktopMemoryBoundTest, ABatchThatCanKeepNoRowSaysOtherWindowsHoldTheMemory)
{
    const DesktopRun run = RunBounded(Steps(Steps(Steps(Steps(kLogOn, PasteAndRun("while 1=1 select 1 as one")), {
            "see output in view: The results are too many to show all: those before are shown, and the query was "
            "stopped. Query results may take 16 MB of memory, in all windows together.",
        }), Steps(RunInSecondWindow("select name, id from sysobjects"), {
            "see output in view: The results of other windows hold it now: closing those windows, or running "
            "another batch in them, gives their memory back.",
            "see output above: No rows of this batch could be kept, and the query was stopped. Query results may "
            "take 16 MB of memory, in all windows together.",
            "see query status: Query batch stopped: result too large | Results Grid #0 of 0; 0 row(s); 0 col(s)",
            "shot none-kept.xwd",
        })), CloseUnsaved({"select name, id...", "while 1=1 selec..."})), 16 << 20);
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("none-kept.xwd");
}

// Under 2 GB of address space and the bound the program states for it
// (512 MB), a result of a million rows of 500 quotes cut at the bound, every
// row selected with Ctrl+A (which holds a few bytes a row) and copied with
// Ctrl+C: copied, each quote is doubled, so the text and the clipboard's copy
// of it are a gigabyte each and cannot fit beside the grid on any machine
// (a copy of fewer bytes than the grid fits or not as the process's other
// memory lies). A box says what could not be copied and how large it is. The
// clipboard keeps the text another program put there, and the window goes on.
TEST_F(DesktopMemoryBoundTest, ACopyTooLargeForTheMemoryLeftSaysSoAndTheClipboardKeepsItsText)
{
    const std::string query = "select replicate('\"', 500) as q from master..spt_values a, master..spt_values b, "
                              "master..spt_values c";
    const std::string refused = "  The 1056800 row(s) selected could not be copied: there was not enough memory "
                                "for their text, 1012 MB. The clipboard holds what it held before.";
    const DesktopRun run = RunBounded(Steps(Steps(Steps(kLogOn, PasteAndRun(query)), {
            "see query status: Query batch stopped: result too large | Results Grid #1 of 1; 1056800 row(s); 1 col(s)",
            "clip kept from another program",
            "click 300 700",
            "key ctrl+a",
            "key ctrl+c",
            "see " + refused,
            "shot refused.xwd",
            "key Return",
            "gone " + refused,
            "click 640 300",
            "key ctrl+a",
            "key ctrl+v",  // pasted over the query
            "see text: kept from another program",
            "shot kept.xwd",
        }), CloseUnsaved({"select replicat..."})));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"refused.xwd", "kept.xwd"})
        ExpectOnScreen(name);
}

// Under 2 GB of address space, with results and messages bounded to 128 MB,
// a statement printing long lines for ever, cancelled from the Query menu
// once the program has grown by half the bound: the lines printed reach
// Output above the cancel's line, the lines are not copied once more on the
// way there, and the program gives back what the stopped batch held, down
// to within the bound, not staying at its peak until the next batch; that
// batch then runs.
TEST_F(DesktopMemoryBoundTest, ACancelledPrintingStatementGivesItsMemoryBackWhenItEnds)
{
    const std::string endless = "while 1=1 print replicate('x', 8000)";
    const std::string none = "Results Grid #0 of 0; 0 row(s); 0 col(s)";
    ::setenv("TARNWICK_TEST_RESULT_BYTES", "134217728", 1);
    DesktopRun run;
    {
        AddressSpaceLimit limit(kTwoGigabytes);
        run = Run(Steps(Steps(kLogOn, {
            "mem before.txt",
            "click 640 300",
            "clip " + endless,
            "key ctrl+v",
            "see text: " + endless,
            "key F5",
            "see query status: Executing query batch... | " + none,
            "grown before.txt 64",
            "click 211 26",  // Query
            "key c",         // Cancel
            "see query status: Query batch canceled | " + none,
            "see output in view: Query canceled by user.",
            "see output above: " + std::string(8000, 'x'),
            "within before.txt 144",
            "mem canceled.txt",
            "shot canceled.xwd",
        }), RunAnotherAndClose()));
    }
    ::unsetenv("TARNWICK_TEST_RESULT_BYTES");
    ASSERT_EQ("0\n", run.exit) << Report(run) << DesktopFileText(folder / "before.txt")
                               << DesktopFileText(folder / "canceled.txt");
    const auto kilobytes = [&](const char* file, const std::string& key) { return Kilobytes(folder / file, key); };
    const long long before = kilobytes("before.txt", "VmRSS:");
    const long long peak = kilobytes("canceled.txt", "VmHWM:") - before;
    std::cout << "after the cancel: resident +" << (kilobytes("canceled.txt", "VmRSS:") - before) / 1024
              << " MB, peak +" << peak / 1024 << " MB\n";
    EXPECT_LT(peak, 128 * 1024 + 32 * 1024) << "a peak above the bound";
    for (const char* name : {"canceled.xwd", "next.xwd"})
        ExpectOnScreen(name);
}

// Under 2 GB of address space, a result of a million rows in columns of
// text, numbers, dates and decimals, each of one width in every row, scrolled
// to its end and a page back, then every row selected and copied. The grid
// holds about what its rows take, and scrolling and selecting every row add
// nothing; the copy holds its text once, for the clipboard, and not a further
// copy of it kept only to know the desktop's clipboard again when it comes back.
TEST_F(DesktopMemoryBoundTest, AMillionRowResultScrolledAndCopiedHoldsItsTextOnce)
{
    const std::string query = "select top 1043797 cast(c.CompanyName as char(20)) as Company, o.OrderID % 10 as Digit, "
                              "dateadd(day, p.ProductID % 9, '20241110') as Day, p.ProductID % 9 + 10.25 as Price, "
                              "cast(c.City as nchar(8)) as City from Orders o cross join Customers c cross join "
                              "Products p cross join (select top 3 OrderID from Orders) x";
    DesktopRun run;
    {
        AddressSpaceLimit limit(kTwoGigabytes);
        run = Run(Steps(kLogOn, {
            "mem before.txt",
            "click 640 300",
            "clip " + query,
            "key ctrl+v",
            "see text: " + query,
            "key F5",
            "see query status: Query batch completed | Results Grid #1 of 1; 1043797 row(s); 5 col(s)",
            "see grid: Company 1            | 0 | 11/11/2024 | 11.25 | London  ",
            "mem ran.txt",
            "click 300 700",
            "key ctrl+End",
            "key Prior",
            "key Prior",
            "shot scrolled.xwd",
            "mem scrolled.txt",
            "key ctrl+a",
            "shot selected.xwd",
            "mem selected.txt",
            "key ctrl+c",
            "shot copied.xwd",
            "mem copied.txt",
            "close",
            "see   Save changes to (embedded) - Untitled_1 - (select top 1043...)?",
            "key n",
            "end",
        }));
    }
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const auto megabytes = [&](const char* file, const std::string& key) { return Kilobytes(folder / file, key) / 1024; };
    // Each row copied: its five values of fixed widths, tabs between, a line end.
    const long long text = 1043797LL * (20 + 1 + 10 + 5 + 8 + 4 + 2) / (1024 * 1024);
    const long long before = megabytes("before.txt", "VmRSS:");
    const long long grid = megabytes("ran.txt", "VmRSS:") - before;
    const long long scrolled = megabytes("scrolled.txt", "VmRSS:") - before;
    const long long selected = megabytes("selected.txt", "VmRSS:") - before;
    const long long copied = megabytes("copied.txt", "VmRSS:") - before;
    std::cout << "a million rows: resident +" << grid << " MB shown, +" << scrolled << " MB scrolled, +" << selected
              << " MB all selected, +" << copied << " MB with their " << text << " MB of text copied (peak +"
              << megabytes("copied.txt", "VmHWM:") - before << " MB)\n";
    EXPECT_LT(scrolled - grid, 8) << "scrolling held more";
    // Every row selected is one run of them, whatever their number.
    EXPECT_LT(selected - scrolled, 8) << "selecting every row held more";
    // The text for the clipboard.
    EXPECT_LT(copied - scrolled, text + 64) << "the copy held its text more than once";
    for (const char* name : {"scrolled.xwd", "selected.xwd", "copied.xwd"})
        ExpectOnScreen(name);
}

// A 2 GB script (sparse: nothing is written) opened with File > Open under
// 2 GB of address space: a box says why, with its size, before anything is
// read, and the window then runs a batch.
TEST_F(DesktopMemoryBoundTest, AFileTooLargeToOpenIsRefusedWithItsSize)
{
    const fs::path script = HugeScript();
    DesktopRun run;
    {
        AddressSpaceLimit limit(kTwoGigabytes);
        run = Run(Steps(kLogOn, {
            "key ctrl+o",
            "see active: Open",
            "type " + script.string(),
            "key Return",
            "see " + Refused(script),
            "shot refused.xwd",
            "key Return",
            "click 640 300",
            "clip select 42",
            "key ctrl+v",
            "see text: select 42",
            "key F5",
            "see grid: 42",
            "close",
            "see   Save changes to (embedded) - Untitled_1 - (select 42)?",
            "key n",
            "end",
        }));
    }
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("refused.xwd");
}

// The console's "!!!file;" refuses a 2 GB script and a named pipe before
// reading them, in File > Open's words; the console then takes the next
// statement at once.
TEST_F(DesktopMemoryBoundTest, TheConsoleRefusesAScriptAsFileOpenRefusesIt)
{
    const fs::path script = HugeScript();
    const fs::path pipe = folder / "pipe.sql";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const DesktopRun run = RunBounded(Steps(Steps(kLogOn, {
        "click 360 494",  // the Command tab
        "see text: SQL> ",
        "type !!!" + script.string() + ";",
        "key Return",
        "see " + Refused(script),
        "shot console-refused.xwd",
        "key Return",
        "see text: The script file was not run.",
        "type !!!" + pipe.string() + ";",
        "key Return",
        "see " + PipeRefused(pipe),
        "key Return",
        "see caret after: SQL> ",
        "type select 42 as answer;",
        "key Return",
        "see text: --Query batch completed",
    }), kDisconnectAndClose));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("console-refused.xwd");
}

// With the window's text changed, File > Open of a named pipe and then of a
// 2 GB script: each is refused at once with why, before any question about
// saving, and the window keeps its text, unsaved.
TEST_F(DesktopMemoryBoundTest, FilesThatWillBeRefusedAreRefusedBeforeAnythingIsAsked)
{
    const fs::path pipe = folder / "pipe.sql";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path huge = HugeScript();
    const std::string pipeRefused = PipeRefused(pipe);
    DesktopRun run;
    {
        AddressSpaceLimit limit(kTwoGigabytes);
        run = Run(Steps(kLogOn, {
            "click 640 300",
            "clip select 'kept'",
            "key ctrl+v",
            "see text: select 'kept'",
            "key ctrl+o",
            "see active: Open",
            "type " + pipe.string(),
            "key Return",
            "see " + pipeRefused,
            "shot pipe.xwd",
            "key Return",
            "gone " + pipeRefused,
            "key ctrl+o",
            "see active: Open",
            "type " + huge.string(),
            "key Return",
            "see " + Refused(huge),
            "shot huge.xwd",
            "key Return",
            "gone " + Refused(huge),
            "click 640 300",
            "see text: select 'kept'",
            "close",
            "see   Save changes to (embedded) - Untitled_1 - (New Query)?",
            "key n",
            "end",
        }));
    }
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"pipe.xwd", "huge.xwd"})
        ExpectOnScreen(name);
}

// A 2 GB script, or a named pipe, named on the command line: the box says
// why it is refused, and the start then goes on as one without a file, with
// the logon.
TEST_F(DesktopMemoryBoundTest, AScriptTooLargeOnTheCommandLineIsRefusedAndTheLogonFollows)
{
    const fs::path script = HugeScript();
    CommandLineRefusedThenLogon(script, Refused(script));
}

// A name that is no file (a named pipe, a loop of links) is told in the
// words every other road that reads a script uses.
TEST_F(DesktopMemoryBoundTest, ANamedPipeOnTheCommandLineIsRefusedAtOnceAndTheLogonFollows)
{
    const fs::path pipe = folder / "pipe.sql";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    CommandLineRefusedThenLogon(pipe, PipeRefused(pipe));
    ForgetRun();
    const fs::path loop = folder / "loop.sql";
    fs::create_symlink(loop, loop);
    CommandLineRefusedThenLogon(
        loop, "  \"" + loop.string() + "\" cannot be opened as a script: Too many levels of symbolic links.",
        kLogOnAgain);
}

// Files dragged from another program and dropped on the main window open as
// File > Open opens them: a script in the active query window, with its text;
// a 2 GB one is refused with its size and why, and nothing else opens.
TEST_F(DesktopMemoryBoundTest, FilesDroppedFromAnotherProgramOpenAsFileOpenOpensThem)
{
    const fs::path script = folder / "dropped.sql";
    std::ofstream(script, std::ios::binary) << "select 42 as answer\n";
    const fs::path huge = HugeScript();
    DesktopRun run;
    {
        AddressSpaceLimit limit(kTwoGigabytes);
        run = Run(Steps(kLogOn, {
            "drop 640 300 " + script.string(),
            "see query window: (embedded) - dropped.sql",
            "click 640 300",
            "see text: select 42 as answer",
            "shot opened.xwd",
            "drop 640 300 " + huge.string(),
            "see " + Refused(huge),
            "shot refused.xwd",
            "key Return",
            "gone " + Refused(huge),
            "save after.txt",
            "close",
            "end",
        }));
    }
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"opened.xwd", "refused.xwd"})
        ExpectOnScreen(name);
    // Still the one window, holding the script dropped first.
    const std::string after = DesktopFileText(folder / "after.txt");
    EXPECT_TRUE(DesktopHasLine(after, "query window: (embedded) - dropped.sql")) << after;
    EXPECT_TRUE(DesktopHasLine(after, "connections: Total # of connections: 1")) << after;
    std::istringstream lines(after);
    int windows = 0;
    for (std::string line; std::getline(lines, line);)
        windows += line.rfind("query window: ", 0) == 0;
    EXPECT_EQ(1, windows) << after;
}

}  // namespace
}  // namespace tw::desktoptest

