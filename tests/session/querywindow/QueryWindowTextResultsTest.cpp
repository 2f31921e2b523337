// Batches run in text mode ("sp_helptext " first) that hold more than one
// statement: the text of every result, the server's messages and failures in
// the Output pane in the order they came, and the window's status.
#include <atomic>
#include <memory>

#include "session/BatchHooks.h"
#include "tests/session/querywindow/QueryWindowFixture.h"

namespace querytest {
namespace {

using TextLines = std::vector<std::string>;

class QueryWindowTextResults : public QueryWindowTest {
protected:
    void SetUp() override
    {
        QueryWindowTest::SetUp();
        RunOnServerOnce("create procedure TextResultsProc as select 1\n"
                        "create table TextResultsRows (n int)\n"
                        "insert into TextResultsRows values (1)\n"
                        "insert into TextResultsRows values (2)");
    }

    std::string Text() { return static_cast<const char*>(window->GetTextResult()); }
    // The text of the window's one text tab; empty when no tab shows text.
    std::string ShownText()
    {
        CKtvPTabWnd& tabs = window->m_pResultView->GetTabControl();
        if (tabs.GetTabsNum() != 1)
            return "";
        auto* pView = dynamic_cast<CVelQryTextResultView*>(tabs.GetTabWnd(0));
        return pView == nullptr ? "<not a text tab>" : static_cast<const char*>(pView->GetEditCtrl()->GetText());
    }
    // The batch set as it is (the completion list would change typed
    // capitals) and run in text mode to its end.
    void RunText(const std::string& batch)
    {
        ClearOutput();
        window->m_pQueryView->SetActiveView(window->m_pQueryView->m_nBatchTab);
        CKtvPEditCtrl* pEdit = window->m_pQueryView->GetBatchView()->GetEditCtrl();
        pEdit->SetText(batch.c_str());
        pEdit->SetFocus();
        PumpApp();
        // A short batch may end while the key is still being answered, so
        // the mode is read when the server's answer arrives, not afterwards.
        auto ranAsText = std::make_shared<std::atomic<bool>>(false);
        QueryRunState* run = &window->RunState();
        batchhooks::SetExecuteCompleteHook({[run, ranAsText] {
                                                if (run->bTextMode)
                                                    *ranAsText = true;
                                            },
                                            {}});
        PressKey(VK_F5);
        const bool completed = WaitForCompletion(window);
        batchhooks::SetExecuteCompleteHook({});
        ASSERT_TRUE(completed) << "the batch did not complete: " << batch;
        ASSERT_TRUE(*ranAsText) << "the batch did not run in text mode: " << batch;
        PumpApp();
    }
};

struct TextBatchCase {
    const char* name;
    std::string batch;
    // The collected text; "<proc>" stands for the procedure's text.
    std::string text;
    TextLines output;
    const char* status;
};

TEST_F(QueryWindowTextResults, EveryResultMessageAndFailureOfATextBatchIsShown)
{
    // The procedure's text as a batch of its own gives it.
    RunText("sp_helptext TextResultsProc");
    ASSERT_FALSE(HasFatalFailure());
    const std::string procText = Text();
    ASSERT_EQ(procText.rfind("create procedure TextResultsProc", 0), 0u) << procText;
    ASSERT_EQ(procText.substr(procText.size() - 2), "\n\n");
    EXPECT_EQ(OutputLines(), TextLines{});

    const char* const completed = "Query batch completed";
    const char* const withErrors = "Query batch completed with errors";
    const std::string noProc = "The object 'NoSuchProc' does not exist in database 'TarnSample'.";
    const TextBatchCase cases[] = {
        {"a failed first statement does not hide the next result", "sp_helptext NoSuchProc\nselect 5", "5\n\n",
         {noProc}, withErrors},
        {"a failure alone", "sp_helptext NoSuchProc", "", {noProc}, withErrors},
        {"an update between results", "sp_helptext TextResultsProc\nupdate TextResultsRows set n = n\nselect 'after'",
         "<proc>after\n\n", {}, completed},
        {"an empty result set between results",
         "sp_helptext TextResultsProc\nselect n from TextResultsRows where n < 0\nselect n from TextResultsRows",
         "<proc>12\n\n", {}, completed},
        {"only empty result sets", "sp_helptext NoSuchProc\nselect n from TextResultsRows where n < 0", "NULL",
         {noProc}, withErrors},
        {"prints in the order they came among failures",
         "sp_helptext NoSuchProc\nprint 'first'\nselect 5\nprint 'second'", "5\n\n", {noProc, "first", "second"},
         withErrors},
        {"a print before the first result and a low-severity message after it",
         "sp_helptext TextResultsProc\nraiserror('noted', 10, 1)\nselect null\nprint 'end'", "<proc>NULL\n\n",
         {"noted", "end"}, completed},
        {"a failing statement in the middle", "sp_helptext TextResultsProc\nselect 1/0\nselect 'after'",
         "<proc>after\n\n", {"Divide by zero error encountered."}, withErrors},
        {"a batch-ending error", "sp_helptext TextResultsProc\nselect * from NoSuchTable\nprint 'never'", "<proc>",
         {"Invalid object name 'NoSuchTable'."}, withErrors},
        {"nothing comes back", "sp_helptext NoSuchProc\ndeclare @x int", "", {noProc}, withErrors},
    };
    for (const TextBatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunText(c.batch);
        ASSERT_FALSE(HasFatalFailure());
        std::string expected = c.text;
        if (const size_t at = expected.find("<proc>"); at != std::string::npos)
            expected.replace(at, 6, procText);
        EXPECT_EQ(Text(), expected);
        EXPECT_EQ(ShownText(), expected);
        EXPECT_EQ(OutputLines(), c.output);
        EXPECT_EQ(std::string(window->m_strStatus), c.status);
        EXPECT_FALSE(window->m_bTextMode);
    }
}

}  // namespace
}  // namespace querytest
