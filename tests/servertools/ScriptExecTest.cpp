// The script file executor on the embedded server: the batches the server
// receives from a list of files, the log's bytes, the messages shown and the
// Output pane's lines; and the list's buttons and the log check box.
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/comctl/dialogs/commdlg.h"
#include "platform/server/BatchRecorder.h"
#include "platform/win32/kernel/SpecialFiles.h"
#include "servertools/ScriptExecDlg.h"
#include "session/ChildFrame.h"
#include "session/VelQryViews.h"
#include "session/ScriptFileCheck.h"
#include "tests/servertools/ProcFixture.h"

namespace proctest {
namespace {

constexpr const char* kLog = "run.log";
// A file of the list that is not there.
constexpr const char* kMissing = "\x01";
constexpr const char* kPipe = "\x02";    // a named pipe nobody writes to
constexpr const char* kFolder = "\x03";  // a folder
constexpr const char* kDevice = "\x04";  // a link to a device that never ends
constexpr const char* kHuge = "\x05";    // a sparse file a megabyte past the largest script

struct ExecFile {
    const char* name;
    std::string bytes;  // kMissing: the file does not exist
};

struct ExecRun {
    const char* name;
    std::vector<ExecFile> files;
    const char* logName;  // typed into the log edit
    bool logExists;       // the log file is there before the run, holding "old"
    std::vector<std::string> batches;
    std::string log;  // the log's bytes after the run; "<none>" when there is no file
    std::vector<std::string> boxes;
    std::vector<std::string> output;  // Output pane lines
    std::vector<std::string> databases = {};  // where each batch ran; none given: all in master
    const char* window = nullptr;              // the database of a query window in front; null: none open
};

void PrintTo(const ExecRun& c, std::ostream* os) { *os << c.name; }

std::string ExecFileBytes(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "<none>";
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A UTF-16 little-endian file of ASCII text, with its byte-order mark.
std::string ExecUtf16(const std::string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// The file, then n1.sql to nN.sql that print their number; n2.sql is missing.
std::vector<ExecFile> ExecFilesAfter(ExecFile first, int n)
{
    // Kept for the run: the list holds the names' texts, not copies.
    static std::deque<std::string> names;
    std::vector<ExecFile> files{first};
    for (int i = 1; i <= n; ++i) {
        names.push_back("n" + std::to_string(i) + ".sql");
        files.push_back({names.back().c_str(), i == 2 ? std::string(kMissing) : "PRINT '" + std::to_string(i) + "'"});
    }
    return files;
}

const std::string kLongComment = "-- " + std::string(70000, 'x') + "\n";

class ScriptExecRunTest : public ProcToolsTest, public ::testing::WithParamInterface<ExecRun> {};

TEST_P(ScriptExecRunTest, FilesRunBatchByBatchIntoTheLog)
{
    const ExecRun& c = GetParam();
    for (const ExecFile& file : c.files) {
        std::filesystem::remove_all(file.name);
        if (file.bytes == kPipe)
            ASSERT_EQ(mkfifo(file.name, 0600), 0);
        else if (file.bytes == kFolder)
            std::filesystem::create_directory(file.name);
        else if (file.bytes == kDevice)
            std::filesystem::create_symlink("/dev/zero", file.name);
        else if (file.bytes == kHuge) {
            std::ofstream(file.name, std::ios::binary) << "PRINT 'huge'\n";
            std::filesystem::resize_file(file.name, std::uintmax_t(tw::session::ScriptFileBound()) + (1u << 20));
        } else if (file.bytes != kMissing)
            std::ofstream(file.name, std::ios::binary) << file.bytes;
    }
    std::filesystem::remove(kLog);
    std::filesystem::remove("absent.log");
    if (c.window != nullptr)
        OpenWindow(c.window);
    if (c.logExists)
        std::ofstream(kLog, std::ios::binary) << "old";
    bool started = false;
    bool ticked = false;
    // A log refused before the run leaves the dialog open: the user closes it.
    const bool refused = !c.boxes.empty() && c.boxes.back().find("\n\nNo script was run.") != std::string::npos;
    onDialog = [&](HWND box) {
        if (started)
            return refused ? static_cast<int>(IDCANCEL) : 0;
        started = true;
        auto* pDlg = dynamic_cast<CScriptFileExecutorDlg*>(CWnd::FromHandlePermanent(box));
        if (pDlg == nullptr)
            return static_cast<int>(IDCANCEL);
        AnswerBoxesOf(box);
        for (const ExecFile& file : c.files)
            pDlg->m_lstFiles.AddString(file.name);
        ::SetWindowText(::GetDlgItem(box, CScriptFileExecutorDlg::kLogFileId), c.logName);
        ticked = pDlg->m_chkOutputToFile.GetCheck() == BST_CHECKED;
        return static_cast<int>(CScriptFileExecutorDlg::kExecuteId);
    };
    tw::server::BatchRecorder recorder;
    frame->SendMessage(WM_COMMAND, 40268, 0);
    Pump();
    EXPECT_TRUE(started);
    EXPECT_EQ(ticked, *c.logName != '\0');
    // The server-management object's own questions aside, the batches as cut, on master.
    std::vector<std::string> batches;
    for (const tw::server::ReceivedBatch& batch : recorder.Batches()) {
        if (batch.text.rfind("USE [", 0) == 0 || batch.text.find("master..sysdatabases") != std::string::npos)
            continue;
        batches.push_back(batch.text);
        const size_t n = batches.size() - 1;
        EXPECT_EQ(batch.database, n < c.databases.size() ? c.databases[n] : std::string("master")) << batch.text;
    }
    EXPECT_EQ(batches, c.batches);
    EXPECT_EQ(ExecFileBytes(kLog), c.log);
    EXPECT_EQ(ExecFileBytes("absent.log"), "<none>");
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(OutputLines(), c.output);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ScriptExecRunTest,
    ::testing::Values(
        ExecRun{"CrLfLinesAndGoInAnyCase",
                {{"a.sql", "PRINT 'one'\r\nGO\r\nprint 'two'\r\n go \r\nPRINT 'GO'\r\nPRINT 'three'\r\n"}},
                kLog, true,
                {"PRINT 'one'\n", "print 'two'\n", "PRINT 'GO'\nPRINT 'three'\n"},
                "one\ntwo\nGO\nthree\n", {"Execute complete."}, {}},
        ExecRun{"ByteOrderMarks",
                {{"u8.sql", "\xEF\xBB\xBFPRINT 'eight'\n"}, {"u16.sql", ExecUtf16("PRINT 'sixteen'\r\n")}},
                kLog, true, {"PRINT 'eight'\n", "PRINT 'sixteen'\n"}, "eight\nsixteen\n", {"Execute complete."}, {}},
        ExecRun{"OverTheOldBufferSize",
                {{"big.sql", kLongComment + "PRINT 'big'\n"}},
                kLog, true, {kLongComment + "PRINT 'big'\n"}, "big\n", {"Execute complete."}, {}},
        ExecRun{"AMissingFileIsSkippedAndNamed",
                {{"a.sql", "PRINT 'a'"}, {"gone.sql", kMissing}, {"c.sql", "PRINT 'c'"}},
                kLog, true, {"PRINT 'a'", "PRINT 'c'"}, "a\nc\n", {"Execute complete."},
                {"gone.sql was not found. It was skipped."}},
        ExecRun{"ANameThatIsNoFileOrTooLargeIsSkippedUnreadInFileOpensWords",
                {{"a.sql", "PRINT 'a'"},
                 {"pipe.sql", kPipe},
                 {"dir.sql", kFolder},
                 {"zero.sql", kDevice},
                 {"huge.sql", kHuge},
                 {"c.sql", "PRINT 'c'"}},
                kLog, true, {"PRINT 'a'", "PRINT 'c'"}, "a\nc\n", {"Execute complete."},
                {"\"pipe.sql\" cannot be opened as a script: it is a named pipe, not a file. It was skipped.",
                 "\"dir.sql\" cannot be opened as a script: it is a folder, not a file. It was skipped.",
                 "\"zero.sql\" cannot be opened as a script: it is a device, not a file. It was skipped.",
                 "The file \"huge.sql\" is too large to open: it is " +
                     tw::MegabytesText(uint64_t(tw::session::ScriptFileBound()) + (1u << 20)) + ", and a script may be at most " +
                     tw::MegabytesText(uint64_t(tw::session::ScriptFileBound())) +
                     ", so that the program keeps memory for running queries and showing their results. It was "
                     "skipped."}},
        ExecRun{"AFileWhoseTextCannotBeReadAsItIsIsSkippedInFileOpensWords",
                {{"a.sql", "PRINT 'a'"},
                 {"wide.sql", std::string("\xFF\xFE\0\0P\0\0\0R\0\0\0", 12)},
                 {"lone.sql", ExecUtf16("PRINT 'lone'") + std::string("\x3D\xD8", 2)},
                 {"c.sql", "PRINT 'c'"}},
                kLog, true, {"PRINT 'a'", "PRINT 'c'"}, "a\nc\n", {"Execute complete."},
                {"\"wide.sql\" cannot be opened as a script: it is in UTF-32 (little-endian), an encoding the program "
                 "does not read. Save it as UTF-8 or UTF-16 and open it again. It was skipped.",
                 "\"lone.sql\" holds bytes that are not UTF-16 text: a lone surrogate 0xD83D at byte 27. Running it "
                 "would send \"\xEF\xBF\xBD\" in their place. It was skipped."}},
        ExecRun{"AFailingBatchStopsTheRunAndTheLogKeepsWhatRan",
                {{"f1.sql", "PRINT 'first'\n"},
                 {"f2.sql", "PRINT 'second'\nGO\n\nSELECT * FROM NoSuchTable\nGO\nPRINT 'after'\n"},
                 {"f3.sql", "PRINT 'third'\n"}},
                kLog, true,
                {"PRINT 'first'\n", "PRINT 'second'\n", "\nSELECT * FROM NoSuchTable\n"},
                "first\nsecond\nf2.sql, line 4: Invalid object name 'NoSuchTable'.\nThese files were not run:\nf3.sql\n",
                {"f2.sql, line 4:\nInvalid object name 'NoSuchTable'.\n\nThese files were not run:\nf3.sql"},
                {"f2.sql, line 4: Invalid object name 'NoSuchTable'."}},
        // Every file after the failing one is named as not run, a missing one
        // too; a long list is cut short in the box, the log names them all.
        ExecRun{"TheFilesAfterAFailureAreNamedAsNotRun",
                ExecFilesAfter({"bad.sql", "SELECT * FROM NoSuchTable\n"}, 12),
                kLog, true, {"SELECT * FROM NoSuchTable\n"},
                "bad.sql, line 1: Invalid object name 'NoSuchTable'.\nThese files were not run:\nn1.sql\nn2.sql\n"
                "n3.sql\nn4.sql\nn5.sql\nn6.sql\nn7.sql\nn8.sql\nn9.sql\nn10.sql\nn11.sql\nn12.sql\n",
                {"bad.sql, line 1:\nInvalid object name 'NoSuchTable'.\n\nThese files were not run:\nn1.sql\nn2.sql\n"
                 "n3.sql\nn4.sql\nn5.sql\nn6.sql\nn7.sql\nn8.sql\nn9.sql\nn10.sql\n... and 2 more."},
                {"bad.sql, line 1: Invalid object name 'NoSuchTable'."}},
        // The line named is the failing statement's, as the server counts it
        // in its batch, from where the batch starts in the file.
        ExecRun{"TheFailingStatementsOwnLineIsNamed",
                {{"g.sql", "PRINT 'one'\nGO\nPRINT 'two'\nGO\nPRINT 'three'\nDECLARE @x int\n-- the typo:\n"
                           "SELECT * FROM NoSuchTable\nPRINT 'never'\nGO\nPRINT 'not run'\n"}},
                kLog, true,
                {"PRINT 'one'\n", "PRINT 'two'\n",
                 "PRINT 'three'\nDECLARE @x int\n-- the typo:\nSELECT * FROM NoSuchTable\nPRINT 'never'\n"},
                "one\ntwo\nthree\ng.sql, line 8: Invalid object name 'NoSuchTable'.\n",
                {"g.sql, line 8:\nInvalid object name 'NoSuchTable'."},
                {"g.sql, line 8: Invalid object name 'NoSuchTable'."}},
        // A value that cannot be converted ends its batch where it fails, and the run with it.
        ExecRun{"AConversionErrorEndsItsBatchAndTheRun",
                {{"c.sql", "PRINT 'one'\nGO\nPRINT 'two'\nSELECT CONVERT(int, 'x')\nPRINT 'never'\nGO\nPRINT 'not run'\n"}},
                kLog, true, {"PRINT 'one'\n", "PRINT 'two'\nSELECT CONVERT(int, 'x')\nPRINT 'never'\n"},
                "one\ntwo\nc.sql, line 4: Conversion failed when converting the varchar value 'x' to data type int.\n",
                {"c.sql, line 4:\nConversion failed when converting the varchar value 'x' to data type int."},
                {"c.sql, line 4: Conversion failed when converting the varchar value 'x' to data type int."}},
        // A syntax error's line is where the server stopped reading in its
        // batch, counted from where the batch starts in the file.
        ExecRun{"ASyntaxErrorNamesTheLineItIsOn",
                {{"s.sql", "PRINT 'one'\nGO\n-- a note\n\nPRINT 'two'\nSELECT 1 +\nGO\nPRINT 'not run'\n"}},
                kLog, true, {"PRINT 'one'\n", "-- a note\n\nPRINT 'two'\nSELECT 1 +\n"},
                "one\ns.sql, line 6: Incorrect syntax near '+'.\n",
                {"s.sql, line 6:\nIncorrect syntax near '+'."},
                {"s.sql, line 6: Incorrect syntax near '+'."}},
        ExecRun{"ASyntaxErrorOnTheFirstLine",
                {{"s.sql", "SELECT 1 ,, 2\nPRINT 'x'\n"}},
                kLog, true, {"SELECT 1 ,, 2\nPRINT 'x'\n"},
                "s.sql, line 1: Incorrect syntax near ','.\n",
                {"s.sql, line 1:\nIncorrect syntax near ','."},
                {"s.sql, line 1: Incorrect syntax near ','."}},
        ExecRun{"ASyntaxErrorAfterAStringOfSeveralLines",
                {{"s.sql", "PRINT 'a\nb\nc'\nSELECT 2 ,, 3\nPRINT 'x'\n"}},
                kLog, true, {"PRINT 'a\nb\nc'\nSELECT 2 ,, 3\nPRINT 'x'\n"},
                "s.sql, line 4: Incorrect syntax near ','.\n",
                {"s.sql, line 4:\nIncorrect syntax near ','."},
                {"s.sql, line 4: Incorrect syntax near ','."}},
        ExecRun{"ASyntaxErrorOnTheLastLineOfTheSecondBatch",
                {{"s.sql", "PRINT 'x'\nGO\n\nPRINT 'y'\n/* two\nlines */ SELECT * FROM"}},
                kLog, true, {"PRINT 'x'\n", "\nPRINT 'y'\n/* two\nlines */ SELECT * FROM"},
                "x\ns.sql, line 6: Incorrect syntax near 'FROM'.\n",
                {"s.sql, line 6:\nIncorrect syntax near 'FROM'."},
                {"s.sql, line 6: Incorrect syntax near 'FROM'."}},
        // A log the run could not write is told before any script runs: the
        // dialog stays for another name, and no file is made.
        ExecRun{"ALogThatIsNotThereIsNotMadeAndNothingRuns",
                {{"a.sql", "PRINT 'a'"}}, "absent.log", false, {}, "<none>",
                {"The log file absent.log does not exist. The log is written only into a file that is there "
                 "already: make the file, or choose another one, and run the scripts again.\n\nNo script was run."},
                {}},
        ExecRun{"ALogInAFolderThatIsNotThereIsRefusedBeforeTheRun",
                {{"a.sql", "PRINT 'a'"}}, "no-such-folder/run.log", true, {}, "old",
                {"The folder of the log file no-such-folder/run.log does not exist. Choose a log file in a folder "
                 "that exists, and run the scripts again.\n\nNo script was run."},
                {}},
        ExecRun{"ALogThatIsAFolderIsRefusedBeforeTheRun",
                {{"a.sql", "PRINT 'a'"}}, "/tmp", true, {}, "old",
                {"The log file /tmp is a folder. Choose a file for the log, and run the scripts again.\n\nNo script "
                 "was run."},
                {}},
        ExecRun{"NoMessagesLeaveTheLogAloneAndSaySo",
                {{"a.sql", "DECLARE @x int"}}, kLog, true, {"DECLARE @x int"}, "old", {"Execute complete."},
                {"The scripts returned no messages: the log file run.log was left as it was."}},
        // Nothing ran: the run is not told complete, and the log is left alone.
        ExecRun{"EveryFileSkippedIsToldAsNoScriptRun",
                {{"gone.sql", kMissing}, {"dir.sql", kFolder}},
                kLog, true, {}, "old",
                {"No script was run: every file of the list was skipped. The reasons are in the Output pane."},
                {"gone.sql was not found. It was skipped.",
                 "\"dir.sql\" cannot be opened as a script: it is a folder, not a file. It was skipped.",
                 "The scripts returned no messages: the log file run.log was left as it was."}},
        ExecRun{"AnEmptyListRunsNothing", {}, kLog, true, {}, "old", {"Execute complete."},
                {"The scripts returned no messages: the log file run.log was left as it was."}},
        ExecRun{"NoLogName", {{"a.sql", "PRINT 'a'"}}, "", true, {"PRINT 'a'"}, "old", {"Execute complete."}, {}},
        ExecRun{"AUseHoldsForTheRestOfItsFileAndTheNextFileStartsInMaster",
                {{"u.sql", "USE TarnSample\nGO\nPRINT 'in'\n"}, {"v.sql", "PRINT 'next'\n"}},
                "", true, {"USE TarnSample\n", "PRINT 'in'\n", "PRINT 'next'\n"}, "old", {"Execute complete."}, {},
                {"master", "TarnSample", "master"}},
        // Scripts without a USE, as Put Scripts writes them, make their
        // objects in the database of the query window in front.
        ExecRun{"EachFileStartsInTheDatabaseOfTheQueryWindowInFront",
                {{"t.sql", "PRINT 'one'\nGO\nUSE master\nGO\nPRINT 'two'\n"}, {"v.sql", "PRINT 'next'\n"}},
                "", true, {"PRINT 'one'\n", "USE master\n", "PRINT 'two'\n", "PRINT 'next'\n"}, "old",
                {"Execute complete."},
                {"Each script file starts in the database TarnSample of the query window in front."},
                {"TarnSample", "TarnSample", "master", "TarnSample"}, "TarnSample"},
        ExecRun{"AQueryWindowOnMasterLeavesEveryFileInMaster",
                {{"a.sql", "PRINT 'a'"}}, "", true, {"PRINT 'a'"}, "old", {"Execute complete."}, {}, {}, "master"}),
    [](const ::testing::TestParamInfo<ExecRun>& info) { return std::string(info.param.name); });

// A file that cannot be read as a script is told in the same words on every
// road that reads one: File > Open's box, the console's box and the
// executor's Output line (which adds that it was skipped).
class ScriptFileRoadsTest : public ProcToolsTest {
protected:
    std::vector<std::string> FileOpenWords(const std::string& path)
    {
        boxes.clear();
        tw::test::App().OpenDocumentFile(path.c_str());
        Pump();
        return boxes;
    }
    std::vector<std::string> ConsoleWords(const std::string& path)
    {
        CChildFrame* pWindow = ActiveWindow();
        if (pWindow == nullptr || pWindow->m_pQueryView == nullptr)
            return {"<no window>"};
        pWindow->m_pQueryView->SetActiveView(pWindow->m_pQueryView->m_nCommandTab);
        CKtvPEditCtrl* console = pWindow->m_pQueryView->GetCommandView()->GetEditCtrl();
        // A completion list would take the keys typed here.
        console->EnableIntelliSense(FALSE);
        console->SetFocus();
        Pump();
        boxes.clear();
        TypeKeys("!!!" + path + ";");
        Key(VK_RETURN);
        Pump();
        return boxes;
    }
    std::vector<std::string> ExecutorWords(const std::string& path)
    {
        boxes.clear();
        onDialog = [&](HWND box) {
            onDialog = nullptr;
            auto* pDlg = dynamic_cast<CScriptFileExecutorDlg*>(CWnd::FromHandlePermanent(box));
            if (pDlg == nullptr)
                return static_cast<int>(IDCANCEL);
            AnswerBoxesOf(box);
            pDlg->m_lstFiles.AddString(path.c_str());
            return static_cast<int>(CScriptFileExecutorDlg::kExecuteId);
        };
        frame->m_wndOutput.m_wndList.ResetContent();
        frame->SendMessage(WM_COMMAND, 40268, 0);
        Pump();
        EXPECT_EQ(boxes, std::vector<std::string>{
                             "No script was run: every file of the list was skipped. The reasons are in the Output "
                             "pane."});
        return OutputLines();
    }
};

TEST_F(ScriptFileRoadsTest, EachRoadTellsAFileItCannotReadInTheSameWords)
{
    OpenWindow("master");
    const std::string bound = tw::MegabytesText(uint64_t(tw::session::ScriptFileBound()));
    const std::string huge = tw::MegabytesText(uint64_t(tw::session::ScriptFileBound()) + (1u << 20));
    // Reading is refused to everyone, the system's administrator too, only
    // where the system itself refuses it.
    const std::string unreadable = geteuid() == 0 ? "/proc/sys/vm/drop_caches" : "locked.sql";
    const struct {
        const char* name;
        std::string path;
        std::function<void(const char*)> make;
        std::string words;
    } cases[] = {
        {"too large", "huge.sql",
         [](const char* name) {
             std::ofstream(name, std::ios::binary) << "PRINT 'huge'\n";
             std::filesystem::resize_file(name, std::uintmax_t(tw::session::ScriptFileBound()) + (1u << 20));
         },
         "The file \"huge.sql\" is too large to open: it is " + huge + ", and a script may be at most " + bound +
             ", so that the program keeps memory for running queries and showing their results."},
        {"a folder", "dir.sql", [](const char* name) { std::filesystem::create_directory(name); },
         "\"dir.sql\" cannot be opened as a script: it is a folder, not a file."},
        {"a named pipe", "pipe.sql", [](const char* name) { ASSERT_EQ(mkfifo(name, 0600), 0); },
         "\"pipe.sql\" cannot be opened as a script: it is a named pipe, not a file."},
        {"a device", "zero.sql", [](const char* name) { std::filesystem::create_symlink("/dev/zero", name); },
         "\"zero.sql\" cannot be opened as a script: it is a device, not a file."},
        {"no permission", unreadable,
         [](const char* name) {
             if (std::string(name) != "locked.sql")
                 return;
             std::ofstream(name, std::ios::binary) << "PRINT 'locked'\n";
             ::chmod(name, 0);
         },
         "Access to " + unreadable + " was denied."},
        {"missing", "gone.sql", [](const char*) {}, "gone.sql was not found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.path.front() != '/')
            std::filesystem::remove_all(c.path);
        c.make(c.path.c_str());
        tw::server::BatchRecorder recorder;
        EXPECT_EQ(FileOpenWords(c.path), std::vector<std::string>{c.words}) << "File > Open";
        EXPECT_EQ(ConsoleWords(c.path), std::vector<std::string>{c.words}) << "the console";
        EXPECT_EQ(ExecutorWords(c.path), std::vector<std::string>{c.words + " It was skipped."})
            << "the Script File Executor";
        // Nothing of the file reached the server on any road.
        for (const std::string& text : recorder.Texts())
            EXPECT_EQ(text.find("PRINT"), std::string::npos) << text;
        if (c.path.front() != '/')
            std::filesystem::remove_all(c.path);
    }
}

// The dialog made modeless and used with the mouse and the keyboard.
class ScriptExecListTest : public ProcToolsTest {
protected:
    void SetUp() override
    {
        ProcToolsTest::SetUp();
        ASSERT_TRUE(dlg.Create(CScriptFileExecutorDlg::IDD, frame));
        dlg.ShowWindow(SW_SHOW);
        Pump();
    }
    void TearDown() override
    {
        if (dlg.GetSafeHwnd() != nullptr)
            dlg.DestroyWindow();
        ProcToolsTest::TearDown();
    }
    void Press(UINT nId)
    {
        CRect rect;
        HWND button = ::GetDlgItem(dlg.GetSafeHwnd(), static_cast<int>(nId));
        ASSERT_NE(button, nullptr);
        ::GetClientRect(button, &rect);
        Click(button, rect.CenterPoint().x, rect.CenterPoint().y);
    }
    void SelectRow(int nRow)
    {
        CRect rect;
        dlg.m_lstFiles.GetItemRect(nRow, rect);
        Click(dlg.m_lstFiles.GetSafeHwnd(), rect.left + 5, rect.CenterPoint().y);
    }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (int i = 0; i < dlg.m_lstFiles.GetCount(); ++i) {
            CString text;
            dlg.m_lstFiles.GetText(i, text);
            rows.emplace_back(static_cast<LPCTSTR>(text));
        }
        return rows;
    }

    CScriptFileExecutorDlg dlg;
};

TEST_F(ScriptExecListTest, TheButtonsAddEditMoveAndDeleteRows)
{
    // Each edit is ended by what the user does next: the focus leaving the editor.
    for (const char* name : {"one.sql", "two.sql", "three.sql"}) {
        Press(CScriptFileExecutorDlg::kAddId);
        TypeKeys(name);
        Pump();
    }
    // Add with nothing typed leaves no row.
    Press(CScriptFileExecutorDlg::kAddId);
    SelectRow(2);
    ASSERT_EQ(Rows(), (std::vector<std::string>{"one.sql", "two.sql", "three.sql"}));
    Press(CScriptFileExecutorDlg::kUpId);
    Press(CScriptFileExecutorDlg::kUpId);
    Press(CScriptFileExecutorDlg::kUpId);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"three.sql", "one.sql", "two.sql"}));
    EXPECT_EQ(dlg.m_lstFiles.GetCurSel(), 0);
    Press(CScriptFileExecutorDlg::kDownId);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"one.sql", "three.sql", "two.sql"}));
    Press(CScriptFileExecutorDlg::kEditId);
    ASSERT_TRUE(dlg.m_lstFiles.IsEditing());
    Key(VK_END);
    TypeKeys("x");
    Pump();
    HWND log = ::GetDlgItem(dlg.GetSafeHwnd(), CScriptFileExecutorDlg::kLogFileId);
    Click(log, 5, 5);
    EXPECT_EQ(Rows()[1], "three.sqlx");
    SelectRow(1);
    Press(CScriptFileExecutorDlg::kDeleteId);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"one.sql", "two.sql"}));
    EXPECT_EQ(dlg.m_lstFiles.GetCurSel(), LB_ERR);
    // Without a selection the row buttons do nothing.
    for (UINT id : {CScriptFileExecutorDlg::kEditId, CScriptFileExecutorDlg::kUpId, CScriptFileExecutorDlg::kDownId,
                    CScriptFileExecutorDlg::kDeleteId})
        Press(id);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"one.sql", "two.sql"}));
    EXPECT_FALSE(dlg.m_lstFiles.IsEditing());
}

TEST_F(ScriptExecListTest, TheCheckBoxIsTickedWhileTheLogEditHoldsAName)
{
    EXPECT_EQ(dlg.m_chkOutputToFile.GetCheck(), BST_UNCHECKED);
    HWND edit = ::GetDlgItem(dlg.GetSafeHwnd(), CScriptFileExecutorDlg::kLogFileId);
    CRect rect;
    ::GetClientRect(edit, &rect);
    Click(edit, 5, rect.CenterPoint().y);
    TypeKeys("x.log");
    Pump();
    EXPECT_EQ(dlg.m_chkOutputToFile.GetCheck(), BST_CHECKED);
    for (int i = 0; i < 5; ++i)
        Key(VK_BACK);
    EXPECT_EQ(dlg.m_chkOutputToFile.GetCheck(), BST_UNCHECKED);
}

// The file chooser's name box as it came up, then what the user typed into
// it and the button pressed; a refusal box in between is answered OK.
struct ChooserUse {
    const char* name;
    std::string typed;  // "" leaves the box as it came up
    int button;
    std::string row;  // the row's text afterwards
    std::vector<std::string> boxes;
};

TEST_F(ScriptExecListTest, TheRowsBrowseButtonPutsTheChosenFileIntoTheRow)
{
    const std::string chosen = std::filesystem::absolute("chosen.sql").string();
    std::ofstream(chosen) << "PRINT 'chosen'";
    std::filesystem::remove("nothere.sql");
    AnswerBoxesOf(dlg.GetSafeHwnd());
    const ChooserUse uses[] = {
        {"ChosenFile", chosen, IDOK, chosen, {}},
        {"Cancelled", chosen, IDCANCEL, "old.sql", {}},
        // The chooser takes only a file that is there: it says so and stays.
        {"MissingFile", std::filesystem::absolute("nothere.sql").string(), IDOK, "old.sql", {"nothere.sql"}},
    };
    for (const ChooserUse& use : uses) {
        SCOPED_TRACE(use.name);
        dlg.m_lstFiles.ResetContent();
        dlg.m_lstFiles.AddString("old.sql");
        boxes.clear();
        std::vector<std::string> initial;
        onChooser = [&](HWND chooser) {
            char text[MAX_PATH] = {};
            ::GetWindowText(::GetDlgItem(chooser, edt1), text, sizeof text);
            initial.emplace_back(text);
            // After a refusal the user gives up.
            if (initial.size() > 1)
                return static_cast<int>(IDCANCEL);
            ::SetWindowText(::GetDlgItem(chooser, edt1), use.typed.c_str());
            return use.button;
        };
        SelectRow(0);
        Press(CScriptFileExecutorDlg::kEditId);
        ASSERT_TRUE(dlg.m_lstFiles.IsEditing());
        CInPlaceButton* pBrowse = dlg.m_lstFiles.GetBrowseButton();
        ASSERT_NE(pBrowse, nullptr);
        CRect rect;
        pBrowse->GetClientRect(rect);
        Click(pBrowse->GetSafeHwnd(), rect.CenterPoint().x, rect.CenterPoint().y);
        ASSERT_FALSE(initial.empty()) << "no chooser came up";
        EXPECT_EQ(initial.front(), "old.sql");
        // The chosen name is in the editor like typed text: leaving it keeps it.
        Click(::GetDlgItem(dlg.GetSafeHwnd(), CScriptFileExecutorDlg::kLogFileId), 5, 5);
        EXPECT_EQ(Rows(), std::vector<std::string>{use.row});
        ASSERT_EQ(boxes.size(), use.boxes.size()) << ::testing::PrintToString(boxes);
        for (size_t i = 0; i < boxes.size(); ++i)
            EXPECT_NE(boxes[i].find(use.boxes[i]), std::string::npos) << boxes[i];
    }
}

TEST_F(ScriptExecListTest, TheLogEditsBrowseTakesTheChosenFileAndTicksTheBox)
{
    const std::string chosen = std::filesystem::absolute("chosen.log").string();
    std::ofstream(chosen) << "old";
    AnswerBoxesOf(dlg.GetSafeHwnd());
    std::string initial = "<no chooser>";
    onChooser = [&](HWND chooser) {
        char text[MAX_PATH] = {};
        ::GetWindowText(::GetDlgItem(chooser, edt1), text, sizeof text);
        initial = text;
        ::SetWindowText(::GetDlgItem(chooser, edt1), chosen.c_str());
        return static_cast<int>(IDOK);
    };
    HWND edit = ::GetDlgItem(dlg.GetSafeHwnd(), CScriptFileExecutorDlg::kLogFileId);
    Click(edit, 5, 5);
    // Alt+Down browses, as the edit's button does,
    // through the program's own loop, which lets the edit see its keys first.
    input.KeyDown(VK_MENU);
    input.KeyStroke(VK_DOWN);
    input.KeyUp(VK_MENU);
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && tw::test::App().PumpMessage()) {
    }
    Pump();
    EXPECT_EQ(initial, "");
    CString text;
    dlg.m_edtLogFile.GetWindowText(text);
    EXPECT_STREQ(text, chosen.c_str());
    EXPECT_EQ(dlg.m_chkOutputToFile.GetCheck(), BST_CHECKED);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

}  // namespace
}  // namespace proctest
