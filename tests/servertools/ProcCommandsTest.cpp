// The object tree's procedure and function commands on the embedded server:
// the statements the server receives, what the user is told, the parameter
// rows handed to the parameter list and the query windows the commands open.
#include <algorithm>
#include <cstdlib>

#include "explorer/ObjectDialogs.h"
#include "platform/controls/grid/GridAutomation.h"
#include "platform/controls/grid/GridView.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/server/BatchRecorder.h"
#include "servertools/ParamListDlg.h"
#include "session/ChildFrame.h"
#include "session/VelQryViews.h"
#include "tests/servertools/ProcFixture.h"

namespace proctest {
namespace {

struct ProcCase {
    const char* name;
    std::vector<const char*> path;
    UINT command;
    const char* newName;    // typed into the rename dialog
    std::string statement;  // a batch the server must receive
    const char* message;
};

void PrintTo(const ProcCase& c, std::ostream* os) { *os << c.name; }

class ProcServerCommandTest : public ProcToolsTest, public ::testing::WithParamInterface<ProcCase> {};

TEST_P(ProcServerCommandTest, TheServerReceivesTheStatementAndTheUserTheMessage)
{
    const ProcCase& c = GetParam();
    HTREEITEM hItem = Filled(c.path);
    ASSERT_NE(hItem, nullptr);
    boxAnswer = IDYES;
    const std::string newName = c.newName;
    onDialog = [newName](HWND box) {
        if (HWND edit = ::GetDlgItem(box, 1107))
            ::SetWindowText(edit, newName.c_str());
        return IDOK;
    };
    tw::server::BatchRecorder recorder;
    RunCommand(hItem, c.command);
    const std::vector<std::string> texts = recorder.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.statement), texts.end())
        << "received:\n" << ::testing::PrintToString(texts);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    ProceduresAndFunctions, ProcServerCommandTest,
    ::testing::Values(
        ProcCase{"RebuildOfDbo", {kProcDatabase, "Procedure", "dbo.usp_Report"}, 40084, "",
                 "EXEC sp_recompile usp_Report", "Successed to recompile this procedure!"},
        ProcCase{"RebuildOfAnotherOwner", {kProcDatabase, "Procedure", "rhea.usp_Shelf"}, 40084, "",
                 "EXEC sp_recompile 'rhea.usp_Shelf'", "Successed to recompile this procedure!"},
        ProcCase{"Rename", {kProcDatabase, "Procedure", "dbo.usp_Old"}, 40087, "usp_New",
                 "EXEC sp_rename 'dbo.usp_Old','usp_New','OBJECT'", "Successed to rename this procedure!"},
        ProcCase{"UnloadAnswerYes", {"master", "Extend Procedure", "dbo.xp_cmdshell"}, 40082, "",
                 "DBCC xplog70 (FREE)", "Successed to unload this dll from memory!"}),
    [](const ::testing::TestParamInfo<ProcCase>& info) { return std::string(info.param.name); });

TEST_F(ProcToolsTest, UnloadAnsweredNoSendsNothing)
{
    HTREEITEM hItem = Filled({"master", "Extend Procedure", "dbo.xp_cmdshell"});
    ASSERT_NE(hItem, nullptr);
    boxAnswer = IDNO;
    Tree().SelectItem(hItem);
    Pump();
    tw::server::BatchRecorder recorder;
    RunCommand(hItem, 40082);
    EXPECT_EQ(boxes, std::vector<std::string>{"Do you unload this dll from memory?"});
    // The tree asks whether the database is still there before any command
    // of its menus; beyond that read, nothing reaches the server.
    std::vector<std::string> sent = recorder.Texts();
    std::erase_if(sent, [](const std::string& text) {
        return text.starts_with("select count(*) from master.dbo.sysdatabases where name in (");
    });
    EXPECT_TRUE(sent.empty()) << ::testing::PrintToString(sent);
}

TEST_F(ProcToolsTest, DropRemovesProceduresAndFunctionsAndSaysSo)
{
    HTREEITEM hProc = Filled({kProcDatabase, "Procedure", "dbo.usp_Drop"});
    HTREEITEM hFunc = Filled({kProcDatabase, "Function", "dbo.fn_Drop"});
    ASSERT_NE(hProc, nullptr);
    ASSERT_NE(hFunc, nullptr);
    const std::string procQuestion = "Drop the procedure dbo.usp_Drop? This cannot be undone.";
    const std::string funcQuestion = "Drop the function dbo.fn_Drop? This cannot be undone.";
    boxAnswer = IDNO;
    {
        tw::server::BatchRecorder recorder;
        RunCommand(hProc, 40085);
        RunCommand(hFunc, 40101);
        for (const std::string& text : recorder.Texts())
            EXPECT_EQ(text.find("DROP"), std::string::npos) << "No sends no drop: " << text;
    }
    EXPECT_EQ(boxes, (std::vector<std::string>{procQuestion, funcQuestion}));
    boxAnswer = IDYES;
    boxes.clear();
    RunCommand(hProc, 40085);
    RunCommand(hFunc, 40101);
    EXPECT_EQ(boxes, (std::vector<std::string>{procQuestion, "Successed to remove this procedure!", funcQuestion,
                                               "Successed to remove this function!"}));
    // Both are gone: a second drop finds nothing and says so once, without success.
    boxes.clear();
    RunCommand(hProc, 40085);
    RunCommand(hFunc, 40101);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("usp_Drop"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("fn_Drop"), std::string::npos) << boxes[1];
}

TEST_F(ProcToolsTest, AutoRunSwitchesTheStartUpPropertyOnAndOff)
{
    HTREEITEM hItem = Filled({"master", "Procedure", "dbo.usp_Start"});
    ASSERT_NE(hItem, nullptr);
    RunCommand(hItem, 40081);
    EXPECT_NE(frame->m_StoredProcedure->GetStartup(), VARIANT_FALSE);
    RunCommand(hItem, 40081);
    EXPECT_EQ(frame->m_StoredProcedure->GetStartup(), VARIANT_FALSE);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Successed to startup autorun function!",
                                               "Successed to terminate autorun function!"}));
}

TEST_F(ProcToolsTest, PropertiesShowTheProcedureKind)
{
    const struct {
        std::vector<const char*> path;
        const char* title;
        const char* type;
    } cases[] = {
        {{kProcDatabase, "Procedure", "dbo.usp_Report"}, "dbo.usp_Report Information", "Standard"},
        {{"master", "Extend Procedure", "dbo.xp_cmdshell"}, "dbo.xp_cmdshell Information", "Extended"},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, std::string>> rows;
        std::string title;
        onDialog = [&](HWND box) {
            char caption[256] = {};
            ::GetWindowText(box, caption, sizeof caption);
            title = caption;
            auto* pList = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(box, 1103)));
            rows.clear();
            for (int i = 0; pList != nullptr && i < pList->GetItemCount(); ++i)
                rows.emplace_back(std::string(pList->GetItemText(i, 0)), std::string(pList->GetItemText(i, 1)));
            return IDOK;
        };
        RunCommand(Filled(c.path), 40088);
        EXPECT_EQ(title, c.title);
        ASSERT_EQ(rows.size(), 8u) << c.title;
        EXPECT_EQ(rows[6], (std::pair<std::string, std::string>{"Type", c.type}));
        EXPECT_EQ(rows[7].first, "Autorun with database is started");
    }
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

// What Execute hands to the parameter list, and what it runs after "Execute".
class ProcExecuteTest : public ProcToolsTest {
protected:
    struct Seen {
        std::vector<std::string> names;
        std::vector<std::string> types;
        std::string proc;
    };
    // Runs Execute on the node; the dialog is read, then closed with the button.
    Seen Execute(const std::vector<const char*>& path, int button)
    {
        Seen seen;
        onDialog = [&seen, button](HWND box) {
            auto* pDlg = dynamic_cast<CParameterListDlg*>(CWnd::FromHandlePermanent(box));
            if (pDlg != nullptr && seen.proc.empty()) {
                seen.proc = pDlg->m_strProcName;
                for (POSITION pos = pDlg->m_ParamNames.GetHeadPosition(); pos != nullptr;)
                    seen.names.emplace_back(pDlg->m_ParamNames.GetNext(pos));
                for (POSITION pos = pDlg->m_ParamTypes.GetHeadPosition(); pos != nullptr;)
                    seen.types.emplace_back(pDlg->m_ParamTypes.GetNext(pos));
            }
            return button;
        };
        HTREEITEM hItem = Filled(path);
        EXPECT_NE(hItem, nullptr);
        if (hItem != nullptr)
            RunCommand(hItem, 40086);
        return seen;
    }
};

TEST_F(ProcExecuteTest, InputParametersAreOfferedAndTheReturnValueIsNot)
{
    OpenWindow("master");
    const Seen seen = Execute({kProcDatabase, "Procedure", "dbo.usp_Report"}, IDCANCEL);
    EXPECT_EQ(seen.proc, "dbo.usp_Report");
    EXPECT_EQ(seen.names, (std::vector<std::string>{"Name", "@Year", "@Region", "@Total"}));
    EXPECT_EQ(seen.types, (std::vector<std::string>{"Type", "int", "varchar(20)", "money"}));
    // Cancel runs nothing and opens nothing.
    EXPECT_EQ(1, frame->GetQueryWindowCount());
    const Seen none = Execute({kProcDatabase, "Procedure", "dbo.usp_NoArgs"}, IDCANCEL);
    EXPECT_EQ(none.names, std::vector<std::string>{"Name"});
    EXPECT_EQ(none.types, std::vector<std::string>{"Type"});
    // Another owner's procedure is asked for by its owner too.
    tw::server::BatchRecorder recorder;
    const Seen other = Execute({kProcDatabase, "Procedure", "rhea.usp_Shelf"}, IDCANCEL);
    EXPECT_EQ(other.names, (std::vector<std::string>{"Name", "@Shelf"}));
    const std::vector<std::string> texts = recorder.Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "sp_sproc_columns usp_Shelf, rhea"), texts.end())
        << ::testing::PrintToString(texts);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

struct ExecCase {
    const char* name;
    std::vector<const char*> path;
    std::string text;  // the new window's "Batch" tab
    std::string database;
};

void PrintTo(const ExecCase& c, std::ostream* os) { *os << c.name; }

class ProcExecuteRunTest : public ProcExecuteTest, public ::testing::WithParamInterface<ExecCase> {};

TEST_P(ProcExecuteRunTest, ANewWindowHoldsTheScriptAndRunsIt)
{
    const ExecCase& c = GetParam();
    OpenWindow("master");
    CChildFrame* pSource = ActiveWindow();
    ASSERT_NE(pSource, nullptr);
    tw::server::BatchRecorder recorder;
    Execute(c.path, IDOK);
    for (const std::string& box : boxes)
        ADD_FAILURE() << box;
    CChildFrame* pWindow = ActiveWindow();
    ASSERT_NE(pWindow, pSource);
    EXPECT_EQ(2, frame->GetQueryWindowCount());
    EXPECT_STREQ(pWindow->m_strCurrentDatabase, c.database.c_str());
    EXPECT_EQ(pWindow->m_pQueryView->GetActiveView(), static_cast<CView*>(pWindow->m_pQueryView->GetBatchView()));
    EXPECT_EQ(BatchText(pWindow), c.text);
    // The text runs: the server receives its statement (the window sends it on its own time).
    const std::string statement = c.text.substr(c.text.find('\n') + 1);
    const auto received = [&] {
        for (const std::string& text : recorder.Texts())
            if (text.find(statement) != std::string::npos)
                return true;
        return false;
    };
    for (int i = 0; i < 300 && !received(); ++i) {
        Pump();
        ::Sleep(10);
    }
    EXPECT_TRUE(received()) << ::testing::PrintToString(recorder.Texts());
}

INSTANTIATE_TEST_SUITE_P(
    StandardAndExtended, ProcExecuteRunTest,
    ::testing::Values(ExecCase{"WithParameters",
                               {kProcDatabase, "Procedure", "dbo.usp_Report"},
                               "use ProcFix;\n DECLARE @Year int\n DECLARE @Region varchar(20)\n DECLARE @Total money\n\n"
                               " Execute dbo.usp_Report DEFAULT, DEFAULT, @Total OUTPUT\n SELECT @Total AS [@Total]",
                               kProcDatabase},
                      ExecCase{"WithoutParameters",
                               {kProcDatabase, "Procedure", "dbo.usp_NoArgs"},
                               "use ProcFix;\nExecute dbo.usp_NoArgs",
                               kProcDatabase},
                      ExecCase{"Extended", {"master", "Extend Procedure", "dbo.xp_cmdshell"},
                               "execute dbo.xp_cmdshell", "master"}),
    [](const ::testing::TestParamInfo<ExecCase>& info) { return std::string(info.param.name); });

// The rows of each of the window's result grids, as text.
std::vector<std::vector<std::vector<std::string>>> ProcResultRows(CChildFrame* pWindow)
{
    std::vector<std::vector<std::vector<std::string>>> grids;
    if (pWindow == nullptr || pWindow->m_pResultView == nullptr)
        return grids;
    CKtvPTabWnd& tabs = pWindow->m_pResultView->GetTabControl();
    for (int i = 0; i < tabs.GetTabsNum(); ++i) {
        auto* pView = dynamic_cast<CVelQryResultGridView*>(tabs.GetTabWnd(i));
        auto* control =
            pView != nullptr ? dynamic_cast<tw::grid::GridControlObject*>(pView->m_Grid.GetControlUnknown()) : nullptr;
        if (control == nullptr)
            continue;
        const tw::grid::GridDataset& dataset = control->Model()->Dataset();
        std::vector<std::vector<std::string>>& rows = grids.emplace_back();
        for (int r = 0; r < dataset.RowCount(); ++r) {
            rows.emplace_back();
            for (int f = 0; f < dataset.FieldCount(); ++f)
                rows.back().emplace_back(dataset.Text(r, f));
        }
    }
    return grids;
}

TEST_F(ProcExecuteTest, TypedValuesReachTheServerInTheBatchAndTheProcedureRunsWithThem)
{
    OpenWindow("master");
    CChildFrame* pSource = ActiveWindow();
    ASSERT_NE(pSource, nullptr);
    // The user types a year into the int parameter, a region into the
    // varchar one and an amount into the money one, each ended with Enter,
    // moves once more, then presses "Execute". Each step is keys for the dialog's own loop; it idles again
    // once they are handled.
    const std::vector<std::pair<int, std::string>> typed = {{0, "1997"}, {1, "North"}, {2, "1.50"}};
    // @Total is an OUTPUT parameter: the value typed goes into its variable,
    // which is passed with OUTPUT and shown after the run.
    const std::string script = " DECLARE @Year int\r\n DECLARE @Region varchar(20)\r\n DECLARE @Total money\r\n"
                               " SET @Total = 1.50\r\n"
                               "\r\n Execute dbo.usp_Report 1997, 'North', @Total OUTPUT\r\n SELECT @Total AS [@Total]";
    size_t step = 0;
    int waits = 0;
    std::string shown;
    onDialog = [&](HWND box) -> int {
        auto* pDlg = dynamic_cast<CParameterListDlg*>(CWnd::FromHandlePermanent(box));
        if (pDlg == nullptr)
            return IDCANCEL;
        HWND grid = pDlg->m_Grid.GetSafeHwnd();
        if (step < typed.size()) {
            ::SetFocus(grid);
            // To the row's "Value" cell: the top, the first column, down, then three to the right.
            input.KeyStroke(VK_PRIOR);
            for (int i = 0; i < 4; ++i)
                input.KeyStroke(VK_LEFT);
            for (int i = 0; i < typed[step].first; ++i)
                input.KeyStroke(VK_DOWN);
            for (int i = 0; i < 3; ++i)
                input.KeyStroke(VK_RIGHT);
            TypeKeys(typed[step].second);
            input.KeyStroke(VK_RETURN);
            ++step;
            return 0;
        }
        if (step == typed.size()) {
            ::SetFocus(grid);
            input.KeyStroke(VK_HOME);
            ++step;
            return 0;
        }
        // Execute once the script shows both values; a few more idles at most.
        if (std::string(pDlg->m_strScript) != script && ++waits < 20) {
            input.KeyStroke(VK_HOME);
            return 0;
        }
        shown = pDlg->m_strScript;
        return IDOK;
    };
    tw::server::BatchRecorder recorder;
    RunCommand(Filled({kProcDatabase, "Procedure", "dbo.usp_Report"}), 40086);
    EXPECT_EQ(shown, script);
    for (const std::string& box : boxes)
        ADD_FAILURE() << box;
    CChildFrame* pWindow = ActiveWindow();
    ASSERT_NE(pWindow, pSource);
    std::string expected = "use ProcFix;\n" + script;
    expected.erase(std::remove(expected.begin(), expected.end(), '\r'), expected.end());
    EXPECT_EQ(BatchText(pWindow), expected);
    // The window runs the batch on its own time: the server receives it as
    // the Batch tab holds it, and the procedure's row shows the values.
    const auto ran = [&] {
        const std::vector<std::string> texts = recorder.Texts();
        const auto grids = ProcResultRows(pWindow);
        return std::find(texts.begin(), texts.end(), expected) != texts.end() && grids.size() >= 2 &&
               !grids[1].empty();
    };
    for (int i = 0; i < 300 && !ran(); ++i) {
        Pump();
        ::Sleep(10);
    }
    EXPECT_TRUE(ran()) << ::testing::PrintToString(recorder.Texts()) << ::testing::PrintToString(OutputLines());
    const auto grids = ProcResultRows(pWindow);
    ASSERT_EQ(grids.size(), 2u);
    EXPECT_EQ(grids[0], (std::vector<std::vector<std::string>>{{"1997", "North"}}));
    // The procedure doubled the value it was given and handed it back.
    ASSERT_EQ(grids[1].size(), 1u);
    ASSERT_EQ(grids[1][0].size(), 1u);
    EXPECT_DOUBLE_EQ(std::atof(grids[1][0][0].c_str()), 3.0) << grids[1][0][0];
}

// A value typed into a cell and not ended with Enter is the user's value all
// the same: a click elsewhere in the dialog takes it, and Execute runs it.
struct UnendedCase {
    const char* name;
    // Where the user clicks after typing, before Execute: another cell, the
    // script below the grid, or nowhere (straight to Execute).
    enum Then { Execute, AnotherCell, TheScript } then;
};

class ProcUnendedValueTest : public ProcExecuteTest, public ::testing::WithParamInterface<UnendedCase> {
protected:
    // The screen point at the middle of a client rectangle of the window.
    static POINT Middle(HWND hwnd, const RECT& rect)
    {
        POINT pt{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ::ClientToScreen(hwnd, &pt);
        return pt;
    }
    void ClickAt(POINT pt) { input.Click(tw::display::MouseButton::Left, pt.x, pt.y); }
};

TEST_P(ProcUnendedValueTest, TheValueBeingTypedIsTakenWhenTheUserClicksOn)
{
    OpenWindow("master");
    CChildFrame* pSource = ActiveWindow();
    ASSERT_NE(pSource, nullptr);
    const std::string script = " DECLARE @Year int\r\n DECLARE @Region varchar(20)\r\n DECLARE @Total money\r\n"
                               "\r\n Execute dbo.usp_Report 1997, DEFAULT, @Total OUTPUT\r\n SELECT @Total AS [@Total]";
    int step = 0;
    std::string beforeExecute;
    onDialog = [&](HWND box) -> int {
        auto* pDlg = dynamic_cast<CParameterListDlg*>(CWnd::FromHandlePermanent(box));
        if (pDlg == nullptr)
            return IDCANCEL;
        HWND grid = pDlg->m_Grid.GetSafeHwnd();
        tw::grid::GridView* view = tw::grid::GridView::FromHandle(grid);
        if (view == nullptr)
            return IDCANCEL;
        const std::vector<int> shown = view->Model().Columns().VisibleIndexes();
        switch (step++) {
        case 0:
            // @Year's value cell by keys, the year typed, no Enter.
            ::SetFocus(grid);
            input.KeyStroke(VK_PRIOR);
            for (int i = 0; i < 4; ++i)
                input.KeyStroke(VK_LEFT);
            for (int i = 0; i < 3; ++i)
                input.KeyStroke(VK_RIGHT);
            TypeKeys("1997");
            return 0;
        case 1:
            if (GetParam().then == UnendedCase::AnotherCell)
                ClickAt(Middle(grid, view->CellRect(1, shown.at(3))));
            else if (GetParam().then == UnendedCase::TheScript)
                ClickAt(Middle(pDlg->m_ScriptCtrl.GetSafeHwnd(), CRect(0, 0, 40, 12)));
            if (GetParam().then != UnendedCase::Execute)
                return 0;
            [[fallthrough]];
        case 2: {
            beforeExecute = pDlg->m_strScript;
            CRect button;
            ::GetClientRect(::GetDlgItem(box, IDOK), &button);
            ClickAt(Middle(::GetDlgItem(box, IDOK), button));
            return 0;
        }
        default:
            // Still up long after the click on Execute: the test ends it.
            return step > 20 ? IDCANCEL : 0;
        }
    };
    RunCommand(Filled({kProcDatabase, "Procedure", "dbo.usp_Report"}), 40086);
    for (const std::string& box : boxes)
        ADD_FAILURE() << box;
    if (GetParam().then != UnendedCase::Execute) {
        EXPECT_EQ(beforeExecute, script) << "the script follows the click";
    }
    CChildFrame* pWindow = ActiveWindow();
    ASSERT_NE(pWindow, pSource) << "Execute opened no window";
    std::string expected = "use ProcFix;\n" + script;
    expected.erase(std::remove(expected.begin(), expected.end(), '\r'), expected.end());
    EXPECT_EQ(BatchText(pWindow), expected);
}

INSTANTIATE_TEST_SUITE_P(Clicks, ProcUnendedValueTest,
                         ::testing::Values(UnendedCase{"OnExecute", UnendedCase::Execute},
                                           UnendedCase{"OnAnotherCell", UnendedCase::AnotherCell},
                                           UnendedCase{"OnTheScript", UnendedCase::TheScript}),
                         [](const ::testing::TestParamInfo<UnendedCase>& info) { return std::string(info.param.name); });

TEST_F(ProcExecuteTest, EscInTheParameterListCancelsAndRunsNothing)
{
    OpenWindow("master");
    int idles = 0;
    onDialog = [&](HWND box) -> int {
        auto* pDlg = dynamic_cast<CParameterListDlg*>(CWnd::FromHandlePermanent(box));
        if (pDlg == nullptr)
            return IDCANCEL;
        if (++idles > 1)
            return IDOK;  // still open after Esc: Execute would open a window
        ::SetFocus(pDlg->m_Grid.GetSafeHwnd());
        input.KeyStroke(VK_ESCAPE);
        return 0;
    };
    RunCommand(Filled({kProcDatabase, "Procedure", "dbo.usp_Report"}), 40086);
    EXPECT_EQ(idles, 1);
    EXPECT_EQ(1, frame->GetQueryWindowCount());
}

TEST_F(ProcExecuteTest, ExecuteWithoutAQueryWindowAsksForAConnectionAfterTheDialog)
{
    Execute({kProcDatabase, "Procedure", "dbo.usp_NoArgs"}, IDOK);
    EXPECT_EQ(boxes, std::vector<std::string>{"Connect to your database,please!"});
    EXPECT_EQ(0, frame->GetQueryWindowCount());
}

TEST_F(ProcToolsTest, EditScriptsProceduresAndFunctionsIntoANewWindowWithoutRunningThem)
{
    OpenWindow("master");
    const struct {
        std::vector<const char*> path;
        UINT command;
        const char* holds;
    } cases[] = {
        {{kProcDatabase, "Procedure", "dbo.usp_Report"}, 40083, "PROCEDURE"},
        {{kProcDatabase, "Function", "dbo.fn_Twice"}, 40100, "FUNCTION"},
    };
    int windows = frame->GetQueryWindowCount();
    for (const auto& c : cases) {
        tw::server::BatchRecorder recorder;
        RunCommand(Filled(c.path), c.command);
        EXPECT_EQ(++windows, frame->GetQueryWindowCount());
        const std::string text = BatchText(ActiveWindow());
        EXPECT_NE(text.find(c.holds), std::string::npos) << text;
        EXPECT_NE(text.find(c.path.back() + 4), std::string::npos) << text;
        EXPECT_STREQ(ActiveWindow()->m_strCurrentDatabase, kProcDatabase);
        for (const std::string& sent : recorder.Texts())
            EXPECT_EQ(sent.find(c.holds), std::string::npos) << "ran: " << sent;
    }
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

// A window an Edit command opened holds the object's script as the server
// has it: closing it asks nothing. Once the user has typed in it, closing
// asks to save it (answered No here, so it closes).
TEST_F(ProcToolsTest, AnEditWindowAsksToSaveOnlyWhenItsTextWasChanged)
{
    OpenWindow("master");
    const struct {
        std::vector<const char*> path;
        UINT command;
    } cases[] = {
        {{kProcDatabase, "Procedure", "dbo.usp_Report"}, 40083},
        {{kProcDatabase, "Function", "dbo.fn_Twice"}, 40100},
    };
    boxAnswer = IDNO;
    for (const auto& c : cases) {
        for (const bool typed : {false, true}) {
            SCOPED_TRACE(std::string(c.path.back()) + (typed ? " typed in" : " as opened"));
            boxes.clear();
            RunCommand(Filled(c.path), c.command);
            CChildFrame* pWindow = ActiveWindow();
            ASSERT_NE(pWindow, nullptr);
            CKtvPEditCtrl* pEdit = pWindow->m_pQueryView->GetBatchView()->GetEditCtrl();
            if (typed) {
                Click(pEdit->GetSafeHwnd(), 40, 10);
                TypeKeys("x");
                Pump();
            }
            EXPECT_EQ(pWindow->GetActiveDocument()->IsModified() != FALSE, typed);
            const int windows = frame->GetQueryWindowCount();
            pWindow->SendMessage(WM_CLOSE);
            Pump();
            EXPECT_EQ(frame->GetQueryWindowCount(), windows - 1);
            if (typed) {
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes.front().rfind("Save changes to ", 0), 0u) << boxes.front();
            } else {
                EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
            }
        }
    }
}

// A renamed object's node names it, so the next command finds it, and the
// script the program makes of it creates it under that name: its stored text
// still names the old one.
TEST_F(ProcToolsTest, ARenamedObjectsNodeAndScriptCarryTheNewName)
{
    OpenWindow("master");
    const auto count = [this](const std::string& name) {
        SQLDMO::_QueryResultsPtr results = frame->m_SQLServer->GetDatabases()->Item(kProcDatabase)->ExecuteWithResults(
            ("select count(*) from sysobjects where name = N'" + name + "'").c_str());
        return std::string(static_cast<const char*>(results->GetColumnString(1, 1)));
    };
    const struct {
        const char* create;  // comments before CREATE and a quoted, owner-qualified name
        const char* folder;
        const char* oldName;
        const char* newName;
        UINT rename;
        UINT script;  // Edit of a procedure, Design of a view
        const char* message;
    } cases[] = {
        {"-- CREATE PROCEDURE dbo.usp_Decoy\r\n/* old /* nested */ */ CREATE PROCEDURE \"dbo\".[usp_Moving] AS "
         "SELECT 1 AS one",
         "Procedure", "usp_Moving", "usp_Moved", 40087, 40083, "Successed to rename this procedure!"},
        {"CREATE VIEW dbo . vw_Moving AS SELECT 7 AS a", "View", "vw_Moving", "vw_Moved", 40054, 40050,
         "Successed to rename this view!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.oldName);
        RunOnServer(c.create, kProcDatabase);
        frame->FillDatabaseTree();
        Pump();
        const std::string oldNode = std::string("dbo.") + c.oldName;
        HTREEITEM hItem = Filled({kProcDatabase, c.folder, oldNode.c_str()});
        ASSERT_NE(hItem, nullptr);
        std::string offered;
        const std::string newName = c.newName;
        onDialog = [&offered, newName](HWND box) {
            char text[256] = {};
            ::GetWindowText(::GetDlgItem(box, 1107), text, sizeof text);
            offered = text;
            ::SetWindowText(::GetDlgItem(box, 1107), newName.c_str());
            return IDOK;
        };
        boxes.clear();
        RunCommand(hItem, c.rename);
        EXPECT_EQ(offered, c.oldName);
        EXPECT_EQ(std::string(Tree().GetItemText(hItem)), std::string("dbo.") + c.newName);
        // The next command on the node finds the object and scripts it under its new name.
        RunCommand(hItem, c.script);
        EXPECT_EQ(boxes, std::vector<std::string>{c.message});
        const std::string script = BatchText(ActiveWindow());
        EXPECT_EQ(script.find(c.oldName), std::string::npos) << script;
        EXPECT_NE(script.find(std::string("[dbo].[") + c.newName + "]"), std::string::npos) << script;
        // Run into an empty place, the script makes the renamed object, not a second one.
        RunOnServer(std::string("DROP ") + (c.rename == 40087 ? "PROCEDURE" : "VIEW") + " dbo." + c.newName,
                    kProcDatabase);
        std::string batch = script;
        if (const size_t go = batch.rfind("\nGO"); go != std::string::npos)
            batch.erase(go);
        RunOnServer(batch, kProcDatabase);
        EXPECT_EQ(count(c.newName), "1");
        EXPECT_EQ(count(c.oldName), "0");
        RunOnServer(std::string("DROP ") + (c.rename == 40087 ? "PROCEDURE" : "VIEW") + " dbo." + c.newName,
                    kProcDatabase);
    }
}

}  // namespace
}  // namespace proctest
