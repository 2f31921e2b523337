// The object tree's table and view commands on the embedded server: the
// statements the server receives, the query windows they open and what they
// tell the user.
#include <algorithm>
#include <set>

#include "platform/server/BatchRecorder.h"
#include "session/ChildFrame.h"
#include "session/VelQryViews.h"
#include "tests/explorer/ExplorerFixture.h"

namespace explorertest {
namespace {

// Connection string for the query window that the hand-off tests open as their source; the
// hand-off checks compare each new window's connect string against this exact text.
constexpr const char* kSampleConnection =
    "Provider=SQLOLEDB.1;Trusted_Connection=yes;Initial Catalog=TarnSample;Data Source=(embedded)";

// The dialogs the commands show are answered as a user would: the text typed
// into their edit (or Cancel), then the fixture's OK.
class CommandsTest : public ExplorerTest {
protected:
    // Every answering field is static, because AnswerProc is a plain window procedure with no test
    // instance to reach. Values left by one test would carry into the next, so each is reset here
    // before the frame is subclassed.
    void SetUp() override
    {
        ExplorerTest::SetUp();
        answer = "";
        cancel = false;
        yesNo = IDYES;
        seen.clear();
        // SetWindowLongPtr returns the previous procedure, which is kept in base_ so that
        // AnswerProc can pass on every message it does not handle.
        base_ = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(frame->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AnswerProc)));
        // The database tree is filled and pumped only after subclassing, so any box raised while
        // filling is already answered.
        frame->FillDatabaseTree();
        Pump();
    }
    void TearDown() override
    {
        // The old procedure is put back only while the frame window still exists, since a
        // destroyed handle can no longer be subclassed.
        if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd()))
            ::SetWindowLongPtr(frame->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base_));
        ExplorerTest::TearDown();
    }

    // Every modal box is answered here: a window handle may come back for the
    // next box, so each idle with a box up answers it at once.
    static LRESULT CALLBACK AnswerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Windows sends WM_ENTERIDLE with MSGF_DIALOGBOX to the owner while a modal dialog waits
        // for input, and lParam then holds the dialog's handle. Every other message goes to the
        // original procedure.
        if (message != WM_ENTERIDLE || wParam != MSGF_DIALOGBOX)
            return ::CallWindowProc(base_, hwnd, message, wParam, lParam);
        HWND box = reinterpret_cast<HWND>(lParam);
        // A box that has any of these four controls counts as one of the commands' own dialogs.
        // Any other box is handled below as a message box.
        const bool ours = ::GetDlgItem(box, 1104) || ::GetDlgItem(box, 1107) || ::GetDlgItem(box, 1109) ||
                          ::GetDlgItem(box, 1103);
        if (ours) {
            seen.insert(box);
            // Only controls 1104 and 1107 receive the typed answer. A dialog that has just 1109 or
            // 1103 is simply confirmed or cancelled.
            for (int id : {1104, 1107})
                if (HWND edit = ::GetDlgItem(box, id))
                    ::SetWindowText(edit, answer.c_str());
            ::PostMessage(box, WM_COMMAND, MAKEWPARAM(cancel ? IDCANCEL : IDOK, BN_CLICKED), 0);
            return 0;
        }
        // The message text is read from the control with id 0xFFFF and recorded in boxes, which
        // the tests compare against the expected messages.
        char text[1024] = {};
        ::GetWindowText(::GetDlgItem(box, 0xFFFF), text, sizeof text);
        boxes.emplace_back(text);
        // A box with a Yes button gets the current yesNo answer, so a question can be declined.
        // Any other box is closed with OK.
        const int button = ::GetDlgItem(box, IDYES) != nullptr ? yesNo : IDOK;
        ::PostMessage(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        return 0;
    }

    void OpenSampleWindow()
    {
        ASSERT_NE(nullptr, frame->NewQueryWindow(kSampleConnection, nullptr, nullptr));
        Pump();
    }

    // dynamic_cast returns null when no MDI child is active or the active one is not a
    // CChildFrame.
    CChildFrame* ActiveWindow() { return dynamic_cast<CChildFrame*>(frame->MDIGetActive()); }

    // The text of the window's editor tab (the editor keeps line breaks as "\n").
    std::string EditorText(CChildFrame* pWindow, bool editMode)
    {
        // Marker strings are returned instead of failing here, so a mismatch in the caller's
        // comparison shows which part was missing.
        if (pWindow == nullptr || pWindow->m_pQueryView == nullptr)
            return "<no window>";
        CVelQryBactchView* pView =
            editMode ? pWindow->m_pQueryView->GetEditModeView() : pWindow->m_pQueryView->GetBatchView();
        return pView && pView->GetEditCtrl() ? std::string(pView->GetEditCtrl()->GetText()) : "<no editor>";
    }

    static std::string answer;
    static bool cancel;
    static int yesNo;  // the answer to a question
    static std::set<HWND> seen;

private:
    static WNDPROC base_;
};

std::string CommandsTest::answer;
bool CommandsTest::cancel = false;
int CommandsTest::yesNo = IDYES;
std::set<HWND> CommandsTest::seen;
WNDPROC CommandsTest::base_ = nullptr;

struct ServerCase {
    const char* name;
    std::vector<const char*> path;
    UINT command;
    const char* answer;     // typed into the dialog's edit
    std::string statement;  // the batch the server must receive
    const char* message;
};

// gtest uses this overload to print a parameter, so failures and listings show the case name and
// not the struct's raw bytes.
void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }

class ServerCommandTest : public CommandsTest, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(ServerCommandTest, TheServerReceivesTheStatementAndTheUserTheMessage)
{
    const ServerCase& c = GetParam();
    HTREEITEM hItem = Filled(c.path);
    ASSERT_NE(hItem, nullptr);
    answer = c.answer;
    tw::server::BatchRecorder recorder;
    RunCommand(hItem, c.command);
    // The statement only has to appear among the received batches, so any other batches the
    // command sends do not fail the case.
    const std::vector<std::string> texts = recorder.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.statement), texts.end())
        << "received:\n" << ::testing::PrintToString(texts);
    EXPECT_EQ(boxes.back(), c.message);
}

// The odd-name cases trace the quoting. For "dbo.Odd ]'Name", the "]" is doubled inside the
// brackets and the "'" is doubled inside the quotes, which gives 'dbo.[Odd ]]''Name]'.
INSTANTIATE_TEST_SUITE_P(
    TablesAndViews, ServerCommandTest,
    ::testing::Values(
        ServerCase{"CheckTable", {kFixtureDatabase, "User Table", "dbo.Orders"}, 40031, "",
                   "DBCC CHECKTABLE ('dbo.Orders')", "Successed to check this table!"},
        ServerCase{"CheckOddName", {kFixtureDatabase, "User Table", "dbo.Odd ]'Name"}, 40031, "",
                   "DBCC CHECKTABLE ('dbo.[Odd ]]''Name]')", "Successed to check this table!"},
        ServerCase{"RebuildView", {kFixtureDatabase, "View", "dbo.PartList"}, 40058, "",
                   "EXEC sp_refreshview PartList", "Successed to rebuild this view!"},
        ServerCase{"RebuildOddView", {kFixtureDatabase, "View", "dbo.Odd ]'View"}, 40058, "",
                   "EXEC sp_refreshview '[Odd ]]''View]'", "Successed to rebuild this view!"}),
    [](const ::testing::TestParamInfo<ServerCase>& info) { return std::string(info.param.name); });

TEST_F(CommandsTest, DropAsksFirstRemovesOnlyOnYesAndTheNodeStaysUntilItsFolderIsRefreshed)
{
    const struct {
        const char* create;
        std::vector<const char*> path;
        UINT command;
        const char* question;
        const char* done;
    } cases[] = {
        {"CREATE TABLE dbo.DropMe (a int)", {kFixtureDatabase, "User Table", "dbo.DropMe"}, 40021,
         "Drop the table dbo.DropMe? This cannot be undone.", "Successed to remove this table!"},
        {"CREATE VIEW dbo.DropMeToo AS SELECT 1 AS a", {kFixtureDatabase, "View", "dbo.DropMeToo"}, 40056,
         "Drop the view dbo.DropMeToo? This cannot be undone.", "Successed to remove this View!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        // Each object is created fresh, because this loop drops it and the next case must not
        // depend on it.
        RunOnServer(c.create, kFixtureDatabase);
        // substr(4) strips the "dbo." prefix, so "dbo.DropMe" becomes "DropMe", the name that
        // sysobjects holds.
        const std::string name = std::string(c.path.back()).substr(4);
        const std::string count = "select count(*) from sysobjects where name = '" + name + "'";
        HTREEITEM hItem = Filled(c.path);
        ASSERT_NE(hItem, nullptr);
        boxes.clear();
        // The first run answers No. Only the question should appear, and the object must still
        // exist.
        yesNo = IDNO;
        RunCommand(hItem, c.command);
        EXPECT_EQ(boxes, std::vector<std::string>{c.question});
        EXPECT_EQ(Scalar(count), "1") << "No keeps it";
        boxes.clear();
        yesNo = IDYES;
        RunCommand(hItem, c.command);
        EXPECT_EQ(boxes, (std::vector<std::string>{c.question, c.done}));
        EXPECT_EQ(Scalar(count), "0");
        // After the drop the node is still found, because the folder has not been refilled.
        EXPECT_NE(Find({c.path[0], c.path[1], c.path[2]}), nullptr);
        // A second drop of the same node finds nothing and says so, once, asking nothing.
        boxes.clear();
        // This third run acts on a node whose object is already gone. The single box it raises
        // must name the object.
        RunCommand(hItem, c.command);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(name), std::string::npos) << boxes[0];
    }
}

// No query window is open, so the command has no connection to use. It must ask for one and open
// nothing.
TEST_F(CommandsTest, ReturnRowsWithoutAQueryWindowAsksForAConnection)
{
    HTREEITEM hItem = Filled({kFixtureDatabase, "User Table", "dbo.Parts"});
    ASSERT_NE(hItem, nullptr);
    RunCommand(hItem, 40023);
    EXPECT_EQ(boxes, std::vector<std::string>{"Connect to your database,please!"});
    EXPECT_EQ(0, frame->GetQueryWindowCount());
}

struct HandOffCase {
    const char* name;
    std::vector<const char*> path;
    UINT command;
    const char* answer;
    bool editMode;
    std::string text;
};

void PrintTo(const HandOffCase& c, std::ostream* os) { *os << c.name; }

class HandOffTest : public CommandsTest, public ::testing::WithParamInterface<HandOffCase> {};

// The sample window opened here is the source. The new window must take its connect string from
// that window but its current database from the clicked node.
TEST_P(HandOffTest, ANewWindowInTheNodesDatabaseHoldsTheText)
{
    const HandOffCase& c = GetParam();
    OpenSampleWindow();
    CChildFrame* pSource = ActiveWindow();
    ASSERT_NE(pSource, nullptr);
    HTREEITEM hItem = Filled(c.path);
    ASSERT_NE(hItem, nullptr);
    answer = c.answer;
    RunCommand(hItem, c.command);
    // None of these commands should show a box, so each recorded box is reported as its own
    // failure.
    for (const std::string& box : boxes)
        ADD_FAILURE() << box;
    CChildFrame* pWindow = ActiveWindow();
    ASSERT_NE(pWindow, pSource);
    EXPECT_EQ(2, frame->GetQueryWindowCount());
    EXPECT_STREQ(pWindow->m_strConnectString, kSampleConnection);
    EXPECT_STREQ(pWindow->m_strCurrentDatabase, kFixtureDatabase);
    // editMode decides which tab must be active: the edit-mode view when true, the batch view when
    // false.
    EXPECT_EQ(pWindow->m_pQueryView->GetActiveView(),
              c.editMode ? static_cast<CView*>(pWindow->m_pQueryView->GetEditModeView())
                         : static_cast<CView*>(pWindow->m_pQueryView->GetBatchView()));
    const std::string text = EditorText(pWindow, c.editMode);
    // An expected text ending in "*" is matched as a prefix of the editor's text. For ViewScript
    // the expected text is just "*", which leaves an empty prefix, so any text passes.
    if (c.text.back() == '*')
        EXPECT_EQ(text.rfind(c.text.substr(0, c.text.size() - 1), 0), 0u) << text;
    else
        EXPECT_EQ(text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    RowsAndScripts, HandOffTest,
    ::testing::Values(
        HandOffCase{"AllRows", {kFixtureDatabase, "User Table", "dbo.Parts"}, 40023, "", true,
                    "use ExplorerFix;\nSelect * From dbo.Parts;"},
        HandOffCase{"TopTen", {kFixtureDatabase, "User Table", "mara.Parts"}, 40024, "10", true,
                    "use ExplorerFix;\nSelect top 10 * From mara.Parts;"},
        HandOffCase{"TopOfAView", {kFixtureDatabase, "View", "dbo.Odd ]'View"}, 40057, "999999999", true,
                    "use ExplorerFix;\nSelect top 999999999 * From dbo.[Odd ]]'View];"},
        HandOffCase{"AllRowsOfAView", {kFixtureDatabase, "View", "dbo.PartList"}, 40053, "", true,
                    "use ExplorerFix;\nSelect * From dbo.PartList;"},
        HandOffCase{"ViewScript", {kFixtureDatabase, "View", "dbo.PartList"}, 40050, "", false, "*"}),
    [](const ::testing::TestParamInfo<HandOffCase>& info) { return std::string(info.param.name); });

// Cancelling the count dialog must not open a second window and must not show a box.
TEST_F(CommandsTest, CancelledReturnTopOpensNothing)
{
    OpenSampleWindow();
    HTREEITEM hItem = Filled({kFixtureDatabase, "User Table", "dbo.Parts"});
    ASSERT_NE(hItem, nullptr);
    cancel = true;
    RunCommand(hItem, 40024);
    EXPECT_EQ(1, frame->GetQueryWindowCount());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(CommandsTest, AQueryWindowOnAnotherServerIsNotASource)
{
    OpenSampleWindow();
    // The open window is marked as belonging to another server, so the command must not use it and
    // must ask for a connection as if none were open.
    ActiveWindow()->m_strDataSource = "ELSEWHERE";
    HTREEITEM hItem = Filled({kFixtureDatabase, "User Table", "dbo.Parts"});
    RunCommand(hItem, 40023);
    EXPECT_EQ(boxes, std::vector<std::string>{"Connect to your database,please!"});
    EXPECT_EQ(1, frame->GetQueryWindowCount());
}

}  // namespace
}  // namespace explorertest
