// A server slow to answer the reads made while a key is handled: the editor
// gives up at its own two-second limit (not the server object's longer one),
// shows nothing, keeps the typed text, puts the server's limit back, and the
// next keystroke against a prompt server works again.
#include "tests/sqleditor/CompletionNamesFixture.h"

#include "platform/server/BatchHold.h"

#include <algorithm>

using sqled_names_test::CompletionTest;

namespace {

class CompletionSlowServer : public CompletionTest {};

struct SlowReadRow {
    const char* before; // the text up to the key
    char key;           // the key whose handling reads from the server
    const char* held;   // a piece of the statement the server is slow on
};

TEST_F(CompletionSlowServer, AKeystrokesReadGivesUpAtItsLimitAndShowsNothing)
{
    const SlowReadRow rows[] = {
        {"select orders", '.', "syscolumns"},
        {"exec usp_customerorders", ' ', "sp_sproc_columns"},
        {"select dbo.fn_linetotal", '(', "sp_sproc_columns"},
    };
    for (const SlowReadRow& row : rows) {
        const std::string typed = std::string(row.before) + row.key;
        SetText(row.before);
        frame->m_SQLServer->PutQueryTimeout(30);
        {
            // The hold's own bound (10 s) lies between the keystroke's limit
            // and the server object's: a read that waited for the latter would
            // end at the bound, not by the client's cancel.
            tw::server::BatchHold hold(row.held);
            Type(std::string(1, row.key));
            EXPECT_EQ(hold.Held(), 1) << typed;
            EXPECT_EQ(hold.Cancelled(), 1) << typed << ": the read was not given up by the editor";
        }
        // Only what needs no server may show: the prefix list of the name typed.
        const std::vector<std::string> shown = ListTexts();
        EXPECT_EQ(std::find(shown.begin(), shown.end(), "OrderID"), shown.end()) << typed;
        EXPECT_EQ(edit->m_pFuncTipWnd, nullptr) << typed;
        EXPECT_EQ(edit->m_bProcedureTip + edit->m_bFunctionTip, 0) << typed;
        EXPECT_EQ(Text(), typed);
        EXPECT_EQ(frame->m_SQLServer->GetQueryTimeout(), 30) << typed;

        // The same keystroke against a prompt server.
        SetText(row.before);
        Type(std::string(1, row.key));
        const std::vector<std::string> members = ListTexts();
        EXPECT_TRUE(std::find(members.begin(), members.end(), "OrderID") != members.end() ||
                    edit->m_pFuncTipWnd != nullptr)
            << typed;
        CloseList();
        edit->CloseFuncTip();
    }
}

} // namespace
