// Closing a query window whose transaction is open, by itself, by Disconnect
// All or by the program's close: the window asks, Yes commits, No rolls back
// and Cancel keeps the window (and the program) open with the transaction.
#include "tests/session/querywindow/QueryWindowFixture.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/win32/kernel/ProcessClock.h"
#include "tests/session/querywindow/BatchThreadGate.h"

namespace querytest {
namespace {

class QueryWindowOpenTransaction : public QueryWindowTest {
protected:
    void SetUp() override
    {
        QueryWindowTest::SetUp();
        RunOnServerOnce("create table ClosedWithTransaction (n int)");
    }

    // Rows with the value n, counted from a connection of the test's own.
    static long RowsWith(int n)
    {
        ADODB::_ConnectionPtr connection("ADODB.Connection");
        connection->Open(kSampleConnection, "", "", -1);
        CString statement;
        statement.Format("select count(*) from ClosedWithTransaction where n = %d", n);
        ADODB::_RecordsetPtr rs = connection->Execute(_bstr_t(statement), nullptr, ADODB::adCmdText);
        _variant_t value = rs->GetFields()->GetItem(_variant_t(0L))->GetValue();
        _variant_t count;
        VariantChangeType(&count, &value, 0, VT_I4);
        rs->Close();
        connection->Close();
        return count.lVal;
    }

    // The window gone, and with the program's close the main window too.
    void ExpectClosed(CloseBy how, HWND hWindow, HWND hMain)
    {
        EXPECT_FALSE(::IsWindow(hWindow));
        window = nullptr;
        if (how == CloseBy::Program) {
            EXPECT_FALSE(::IsWindow(hMain));
            frame = nullptr;
        }
    }

    // @@TRANCOUNT of the window's own session.
    static long TransactionsOpenIn(CChildFrame* pWindow)
    {
        ADODB::_RecordsetPtr rs = pWindow->m_pConnection->Execute("select @@TRANCOUNT", nullptr, ADODB::adCmdText);
        _variant_t value = rs->GetFields()->GetItem(_variant_t(0L))->GetValue();
        _variant_t count;
        VariantChangeType(&count, &value, 0, VT_I4);
        rs->Close();
        return count.lVal;
    }

    static void WriteFileText(const char* path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    static std::string ReadFileText(const char* path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
};

// The transaction was opened by transaction mode or by a batch of the user's
// own; the window is closed by itself, by Disconnect All or by the program.
TEST_F(QueryWindowOpenTransaction, ClosingAsksAndTheAnswerDecidesTheTransactionAndTheClose)
{
    using Close = CloseBy;
    // Nested: the batch begins a transaction of its own inside transaction mode's.
    enum class Opened { ByTransactionMode, ByTheBatch, Nested };
    struct Case {
        Close close;
        Opened opened;
        int answer;
        long rowsAfter;  // the inserted row: committed (1) or rolled back (0)
    };
    const Case cases[] = {
        {Close::Window, Opened::ByTransactionMode, IDYES, 1},
        {Close::Window, Opened::ByTransactionMode, IDNO, 0},
        {Close::Window, Opened::ByTransactionMode, IDCANCEL, 0},
        {Close::DisconnectAll, Opened::ByTransactionMode, IDYES, 1},
        {Close::DisconnectAll, Opened::ByTransactionMode, IDNO, 0},
        {Close::DisconnectAll, Opened::ByTransactionMode, IDCANCEL, 0},
        {Close::Program, Opened::ByTransactionMode, IDYES, 1},
        {Close::Program, Opened::ByTransactionMode, IDNO, 0},
        {Close::Program, Opened::ByTransactionMode, IDCANCEL, 0},
        {Close::Window, Opened::ByTheBatch, IDYES, 1},
        {Close::DisconnectAll, Opened::ByTheBatch, IDNO, 0},
        {Close::Program, Opened::ByTheBatch, IDCANCEL, 0},
        {Close::Window, Opened::Nested, IDYES, 1},
        {Close::DisconnectAll, Opened::Nested, IDNO, 0},
    };
    int value = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "close " << static_cast<int>(c.close) << ", opened "
                                        << static_cast<int>(c.opened) << ", answer " << c.answer);
        RestartProgramIfClosed();
        ASSERT_FALSE(HasFatalFailure());
        const std::string insert = "insert into ClosedWithTransaction values (" + std::to_string(++value) + ")";
        if (c.opened != Opened::ByTheBatch)
            Command(ID_TRANSACTION_BEGIN);
        RunBatchAsIs(window, c.opened == Opened::ByTransactionMode ? insert : "begin transaction\n" + insert);
        NothingToSave();
        const HWND hWindow = window->GetSafeHwnd();
        const HWND hMain = frame->GetSafeHwnd();
        {
            WindowAnswers answers({c.answer});
            SendClose(c.close);
            PumpApp();
            EXPECT_EQ(answers.shown, 1) << "the close asks once";
        }
        if (c.answer == IDCANCEL) {
            EXPECT_TRUE(::IsWindow(hWindow)) << "Cancel keeps the window";
            EXPECT_TRUE(::IsWindow(hMain)) << "Cancel keeps the program";
            if (!::IsWindow(hWindow)) {
                window = nullptr;
                if (!::IsWindow(hMain))
                    frame = nullptr;
                continue;
            }
            EXPECT_EQ(window->m_bTransactionMode, c.opened != Opened::ByTheBatch);
            // The transaction is still the window's to end.
            if (window->m_bTransactionMode)
                Command(ID_TRANSACTION_ROLLBACK);
            else
                RunBatchAsIs(window, "rollback transaction");
            EXPECT_EQ(RowsWith(value), 0);
            continue;
        }
        ExpectClosed(c.close, hWindow, hMain);
        EXPECT_EQ(RowsWith(value), c.rowsAfter);
    }
    DropQuitMessages();
}

// The window's text is unsaved too: the text is asked about first, then the
// transaction, which the closing connection would end after it. Yes to the
// text saves it at once; Cancel at either question keeps the window, its
// transaction and its text.
TEST_F(QueryWindowOpenTransaction, CancelAtTheSaveQuestionKeepsTheTransaction)
{
    using Close = CloseBy;
    struct Case {
        Close close;
        int saveAnswer;
        int transactionAnswer;  // not asked after Cancel at the first question
    };
    std::vector<Case> cases;
    for (Close close : {Close::Window, Close::DisconnectAll, Close::Program})
        for (int saveAnswer : {IDYES, IDNO, IDCANCEL})
            for (int transactionAnswer : {IDYES, IDNO, IDCANCEL})
                if (saveAnswer != IDCANCEL || transactionAnswer == IDYES)
                    cases.push_back({close, saveAnswer, transactionAnswer});
    const char* kScript = "ClosedWithTransaction.sql";
    const std::string kTransactionQuestion = "This window has an open transaction. Commit it before closing?\n"
                                             "Yes commits, No rolls it back, Cancel keeps the window open.";
    int value = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "close " << static_cast<int>(c.close) << ", save answer " << c.saveAnswer
                                        << ", transaction answer " << c.transactionAnswer);
        RestartProgramIfClosed();
        ASSERT_FALSE(HasFatalFailure());
        WriteFileText(kScript, "-- as saved before\n");
        const std::string batch =
            "begin transaction\ninsert into ClosedWithTransaction values (" + std::to_string(++value) + ")";
        RunBatchAsIs(window, batch);
        CDocument* pDoc = window->GetActiveDocument();
        ASSERT_NE(pDoc, nullptr);
        pDoc->SetPathName(kScript, FALSE);
        pDoc->SetModifiedFlag(TRUE);
        // The text's question names the window by its title, which holds the script's name.
        const std::string saveQuestion = "Save changes to " + std::string(pDoc->GetTitle().GetString()) + "?";
        EXPECT_NE(saveQuestion.find(kScript), std::string::npos) << saveQuestion;
        const HWND hWindow = window->GetSafeHwnd();
        const HWND hMain = frame->GetSafeHwnd();
        {
            WindowAnswers answers(WindowAnswers::inTurn, {c.saveAnswer, c.transactionAnswer});
            SendClose(c.close);
            PumpApp();
            std::vector<std::string> expected = {saveQuestion};
            if (c.saveAnswer != IDCANCEL)
                expected.push_back(kTransactionQuestion);
            EXPECT_EQ(answers.texts, expected) << "the text first, then the transaction, each asked once";
        }
        const bool bKept = c.saveAnswer == IDCANCEL || c.transactionAnswer == IDCANCEL;
        EXPECT_EQ(ReadFileText(kScript) == "-- as saved before\n", c.saveAnswer != IDYES)
            << "Yes to the text saves it";
        if (bKept) {
            ASSERT_TRUE(::IsWindow(hWindow)) << "Cancel keeps the window";
            EXPECT_TRUE(::IsWindow(hMain)) << "Cancel keeps the program";
            EXPECT_EQ(TransactionsOpenIn(window), 1) << "Cancel keeps the transaction";
            EXPECT_EQ(pDoc->IsModified(), c.saveAnswer != IDYES) << "text not saved stays unsaved";
            RunBatchAsIs(window, "rollback transaction");
            NothingToSave();
            EXPECT_EQ(RowsWith(value), 0);
            continue;
        }
        ExpectClosed(c.close, hWindow, hMain);
        EXPECT_EQ(RowsWith(value), c.transactionAnswer == IDYES ? 1 : 0);
    }
    DropQuitMessages();
}

// The window is closed while a batch runs in it, its transaction open: the
// batch is stopped first, then the window asks as an idle one does. Cancel
// keeps the window, idle, with its transaction; a window with no transaction
// left after the stop closes without a question.
TEST_F(QueryWindowOpenTransaction, ClosingWhileABatchRunsStopsItAndAsksAboutTheTransaction)
{
    using Close = CloseBy;
    struct Case {
        Close close;
        bool open;  // the transaction is still open when the batch is stopped
        int answer;
        long rowsAfter;
    };
    const Case cases[] = {
        {Close::Window, true, IDYES, 1},         {Close::Window, true, IDNO, 0},
        {Close::Window, true, IDCANCEL, 0},      {Close::Disconnect, true, IDYES, 1},
        {Close::Disconnect, true, IDCANCEL, 0},  {Close::DisconnectAll, true, IDNO, 0},
        {Close::DisconnectAll, true, IDCANCEL, 0}, {Close::Program, true, IDYES, 1},
        {Close::Program, true, IDCANCEL, 0},     {Close::Window, false, 0, 1},
        {Close::Program, false, 0, 1},
    };
    int value = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "close " << static_cast<int>(c.close) << ", open " << c.open
                                        << ", answer " << c.answer);
        RestartProgramIfClosed();
        ASSERT_FALSE(HasFatalFailure());
        const std::string insert = "insert into ClosedWithTransaction values (" + std::to_string(++value) + ")";
        RunBatchAsIs(window, c.open ? "begin transaction\n" + insert : insert);
        ExecuteAtOnce("waitfor delay '00:01:00'");
        ASSERT_TRUE(window->m_bExecuting);
        NothingToSave();
        const HWND hWindow = window->GetSafeHwnd();
        const HWND hMain = frame->GetSafeHwnd();
        {
            WindowAnswers answers({c.open ? c.answer : IDCANCEL});
            SendClose(c.close);
            PumpApp();
            EXPECT_EQ(answers.shown, c.open ? 1 : 0) << "the close asks about an open transaction only";
        }
        if (c.answer == IDCANCEL) {
            ASSERT_TRUE(::IsWindow(hWindow)) << "Cancel keeps the window";
            EXPECT_TRUE(::IsWindow(hMain)) << "Cancel keeps the program";
            EXPECT_FALSE(window->m_bExecuting) << "the window is idle";
            EXPECT_EQ(TransactionsOpenIn(window), 1) << "Cancel keeps the transaction";
            RunBatchAsIs(window, "select count(*) from ClosedWithTransaction where n = " + std::to_string(value));
            EXPECT_EQ(Cells(ResultGrids(window).at(0)), (std::vector<std::vector<std::string>>{{"1"}}))
                << "the window still sees its change";
            RunBatchAsIs(window, "rollback transaction");
            EXPECT_EQ(RowsWith(value), 0);
            continue;
        }
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hWindow); }));
        ExpectClosed(c.close, hWindow, hMain);
        EXPECT_EQ(RowsWith(value), c.rowsAfter);
    }
    DropQuitMessages();
}

// The batch does not stop within the close's wait (its cancel never gets
// through): the window cannot ask about its transaction, so it says so and
// closes only when told; No keeps it, with the batch and the transaction,
// until the batch has stopped and the window can ask.
TEST_F(QueryWindowOpenTransaction, ABatchThatDoesNotStopKeepsTheWindowUnlessTheUserSaysClose)
{
    using Close = CloseBy;
    struct Case {
        Close close;
        int answer;
    };
    const Case cases[] = {
        {Close::Window, IDNO},        {Close::Window, IDYES},  {Close::DisconnectAll, IDNO},
        {Close::DisconnectAll, IDYES}, {Close::Program, IDNO}, {Close::Program, IDYES},
    };
    int value = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "close " << static_cast<int>(c.close) << ", answer " << c.answer);
        RestartProgramIfClosed();
        ASSERT_FALSE(HasFatalFailure());
        RunBatchAsIs(window, "begin transaction\ninsert into ClosedWithTransaction values (" + std::to_string(++value) +
                                 ")");
        ExecuteAtOnce("waitfor delay '00:01:00'");
        ASSERT_TRUE(window->m_bExecuting);
        NothingToSave();
        const HWND hWindow = window->GetSafeHwnd();
        const HWND hMain = frame->GetSafeHwnd();
        std::vector<std::string> asked;
        {
            BatchThreadGate cancels(batchhooks::SetCancelHook);
            // The clock runs on while the cancel is held, past the close's wait.
            std::atomic<bool> closeReturned{false};
            std::thread clock([&] {
                while (!closeReturned.load()) {
                    if (cancels.Arrived() > 0)
                        tw::ProcessClock::Advance(1000);
                    ::Sleep(2);
                }
            });
            {
                WindowAnswers answers({c.answer});
                SendClose(c.close);
                PumpApp();
                asked = answers.texts;
            }
            closeReturned = true;
            clock.join();
        }
        ASSERT_EQ(asked.size(), 1u) << "the close says once that the batch did not stop";
        EXPECT_NE(asked[0].find("has not stopped"), std::string::npos) << asked[0];
        if (c.answer == IDYES) {
            ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hWindow); }));
            ExpectClosed(c.close, hWindow, hMain);
            EXPECT_EQ(RowsWith(value), 0) << "the closed connection rolled the transaction back";
            continue;
        }
        ASSERT_TRUE(::IsWindow(hWindow)) << "No keeps the window";
        EXPECT_TRUE(::IsWindow(hMain)) << "No keeps the program";
        // The cancel gets through now: the batch ends and the transaction is the window's still.
        ASSERT_TRUE(WaitForCompletion(window));
        PumpApp();
        EXPECT_EQ(TransactionsOpenIn(window), 1);
        {
            WindowAnswers answers({IDNO});
            SendClose(c.close);
            PumpApp();
            EXPECT_EQ(answers.shown, 1) << "the stopped window asks about its transaction";
        }
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hWindow); }));
        ExpectClosed(c.close, hWindow, hMain);
        EXPECT_EQ(RowsWith(value), 0);
    }
    DropQuitMessages();
}

}  // namespace
}  // namespace querytest
