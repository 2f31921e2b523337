/*
 * Starts the program's main window, logs on to the embedded server and fills the object tree, and
 * answers every modal box that idles under the frame. It does this by swapping in its own window
 * procedure, and a dialog's procedure on request. The static callbacks and fields are shared by
 * those procedures and the tests; SetUp resets them before each test, and TearDown restores the
 * frame's procedure. A box is sorted three ways: a dialog of the program's own goes to onDialog, a
 * file chooser goes to onChooser, and anything else is taken as a message box whose text is
 * recorded and which is then answered.
 */
#include "tests/servertools/ProcFixture.h"
#include "tests/explorer/TreePath.h"

#include <cstdio>

#include "platform/ado/AdoInterfaces.h"
#include "tests/support/EmbeddedServerSide.h"
#include "platform/comctl/dialogs/commdlg.h"
#include "session/ChildFrame.h"
#include "session/VelQryViews.h"

namespace proctest {

// These are static because the window procedures are plain callbacks with no test object to reach.
std::function<int(HWND)> ProcToolsTest::onDialog;
std::function<int(HWND)> ProcToolsTest::onChooser;
int ProcToolsTest::boxAnswer = IDOK;
std::vector<std::string> ProcToolsTest::boxes;
WNDPROC ProcToolsTest::base_ = nullptr;
WNDPROC ProcToolsTest::dialogBase_ = nullptr;

namespace {

// A dialog of the program's own: the parameter list, the new name, the
// properties or the script executor.
bool ProcIsOwnDialog(HWND box)
{
    // A box counts as the program's own if any one of these controls is present.
    for (int id : {1106, 1107, 1103, 1853})
        if (::GetDlgItem(box, id) != nullptr)
            return true;
    return false;
}

}  // namespace

void ProcToolsTest::SetUp()
{
    MainWindowTest::SetUp();
    boxes.clear();
    onDialog = nullptr;
    onChooser = nullptr;
    boxAnswer = IDOK;
    // This must run after MainWindowTest::SetUp has made the frame. The old procedure is kept so
    // AnswerProc can pass on every other message and TearDown can put it back.
    base_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(frame->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AnswerProc)));
    // The database and its objects stay on the embedded server across tests, so the creating
    // batches run once per process and later tests reuse them.
    static bool made = false;
    if (!made) {
        made = true;
        RunOnServer(std::string("CREATE DATABASE ") + kProcDatabase);
        RunOnServer("EXEC sp_addlogin 'rhea', 'x', 'ProcFix'");
        RunOnServer("EXEC sp_adduser 'rhea'", kProcDatabase);
        RunOnServer("CREATE TABLE dbo.Stock (Item int NOT NULL, Note varchar(40) NULL)", kProcDatabase);
        RunOnServer("CREATE PROCEDURE dbo.usp_Report @Year int, @Region varchar(20), @Total money OUTPUT "
                    "AS SELECT @Year AS y, @Region AS r SET @Total = @Total * 2",
                    kProcDatabase);
        RunOnServer("CREATE PROCEDURE dbo.usp_NoArgs AS SELECT 1 AS one", kProcDatabase);
        RunOnServer("CREATE PROCEDURE dbo.usp_Drop AS SELECT 1 AS one", kProcDatabase);
        RunOnServer("CREATE PROCEDURE dbo.usp_Old AS SELECT 1 AS one", kProcDatabase);
        RunOnServer("CREATE PROCEDURE rhea.usp_Shelf @Shelf int AS SELECT @Shelf AS s", kProcDatabase);
        RunOnServer("CREATE FUNCTION dbo.fn_Twice (@n int) RETURNS int AS BEGIN RETURN @n * 2 END", kProcDatabase);
        RunOnServer("CREATE FUNCTION dbo.fn_Drop (@n int) RETURNS int AS BEGIN RETURN @n END", kProcDatabase);
        // This procedure goes into master rather than the fixture database.
        RunOnServer("CREATE PROCEDURE dbo.usp_Start AS SELECT 1 AS one", "master");
    }
    frame->m_SQLServer->Connect("(embedded)", "sa", "");
    frame->FillDatabaseTree();
    Pump();
}

void ProcToolsTest::TearDown()
{
    onDialog = nullptr;
    onChooser = nullptr;
    if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd()))
        ::SetWindowLongPtr(frame->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base_));
    MainWindowTest::TearDown();
}

// Every modal box idles with the main window as its owner: a dialog of our
// own is handed to onDialog, a message box is kept and answered. A box is
// answered at every idle: a closed box's handle may come back for the next.
LRESULT CALLBACK ProcToolsTest::AnswerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only WM_ENTERIDLE from a dialog carries the waiting box's handle in lParam; every other
    // message goes to the saved procedure.
    if (message != WM_ENTERIDLE || wParam != MSGF_DIALOGBOX)
        return ::CallWindowProc(base_, hwnd, message, wParam, lParam);
    Answer(reinterpret_cast<HWND>(lParam));
    return 0;
}

LRESULT ProcToolsTest::HandleParentMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_ENTERIDLE || wParam != MSGF_DIALOGBOX)
        return MainWindowTest::HandleParentMessage(hwnd, message, wParam, lParam);
    Answer(reinterpret_cast<HWND>(lParam));
    return 0;
}

void ProcToolsTest::AnswerBoxesOf(HWND dialog)
{
    // A single saved procedure means one dialog at a time; calling this for a second dialog
    // replaces dialogBase_.
    dialogBase_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DialogIdleProc)));
}

LRESULT CALLBACK ProcToolsTest::DialogIdleProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_ENTERIDLE || wParam != MSGF_DIALOGBOX)
        return ::CallWindowProc(dialogBase_, hwnd, message, wParam, lParam);
    Answer(reinterpret_cast<HWND>(lParam));
    return 0;
}

void ProcToolsTest::Answer(HWND box)
{
    if (ProcIsOwnDialog(box)) {
        const int button = onDialog ? onDialog(box) : IDOK;
        // A callback returning 0 leaves the box open, so it is offered again at the next idle.
        if (button != 0)
            ::PostMessage(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        return;
    }
    // A box holding both edt1 and lst1 is taken to be a file chooser.
    if (::GetDlgItem(box, edt1) != nullptr && ::GetDlgItem(box, lst1) != nullptr) {
        const int button = onChooser ? onChooser(box) : IDCANCEL;
        if (button != 0)
            ::PostMessage(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        return;
    }
    char text[2048] = {};
    ::GetWindowText(::GetDlgItem(box, 0xFFFF), text, sizeof text);
    boxes.emplace_back(text);
    // A box without the requested button still closes. For example, with boxAnswer set to IDYES,
    // an OK-only box gets IDOK.
    const int button = ::GetDlgItem(box, boxAnswer) != nullptr ? boxAnswer : IDOK;
    ::PostMessage(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

void ProcToolsTest::RunOnServer(const std::string& batch, const char* database)
{
    tw::test::RunOnEmbeddedServer(batch, database);
}

HTREEITEM ProcToolsTest::Filled(const std::vector<const char*>& path)
{
    return FillTreePath(Tree(), path);
}

void ProcToolsTest::RunCommand(HTREEITEM hItem, UINT nCommand)
{
    ASSERT_NE(hItem, nullptr);
    Tree().SelectItem(hItem);
    // This is sent the way a menu command arrives (lParam 0), and Pump lets the boxes and posted
    // clicks it causes run.
    frame->SendMessage(WM_COMMAND, nCommand, 0);
    Pump();
}

void ProcToolsTest::OpenWindow(const char* database)
{
    ASSERT_NE(nullptr, frame->NewQueryWindow(tw::test::EmbeddedConnectionString(database).c_str(), nullptr, nullptr));
    Pump();
}

CChildFrame* ProcToolsTest::ActiveWindow() { return dynamic_cast<CChildFrame*>(frame->MDIGetActive()); }

std::string ProcToolsTest::BatchText(CChildFrame* pWindow)
{
    // Placeholder strings, rather than an empty one, let a failed comparison show which part was
    // missing.
    if (pWindow == nullptr || pWindow->m_pQueryView == nullptr)
        return "<no window>";
    CVelQryBactchView* pView = pWindow->m_pQueryView->GetBatchView();
    return pView && pView->GetEditCtrl() ? std::string(pView->GetEditCtrl()->GetText()) : "<no editor>";
}

std::vector<std::string> ProcToolsTest::OutputLines()
{
    std::vector<std::string> lines;
    CListBox& list = frame->m_wndOutput.m_wndList;
    // Before the Output pane's list exists, an empty vector is returned.
    if (list.GetSafeHwnd() == nullptr)
        return lines;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString line;
        list.GetText(i, line);
        lines.emplace_back(static_cast<LPCTSTR>(line));
    }
    return lines;
}

}  // namespace proctest
