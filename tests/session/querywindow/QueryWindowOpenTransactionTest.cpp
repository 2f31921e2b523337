// Closing a query window whose transaction is open, by itself, by Disconnect
// All or by the program's close: the window asks, Yes commits, No rolls back
// and Cancel keeps the window (and the program) open with the transaction.
#include "tests/session/querywindow/QueryWindowFixture.h"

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
        EXPECT_FALSE(::IsWindow(hWindow));
        window = nullptr;
        if (c.close == Close::Program) {
            EXPECT_FALSE(::IsWindow(hMain));
            frame = nullptr;
        }
        EXPECT_EQ(RowsWith(value), c.rowsAfter);
    }
    DropQuitMessages();
}

}  // namespace
}  // namespace querytest
