// The program started in this process, its server-management object logged
// on to the embedded server and its object tree filled; the dialogs and
// message boxes the commands show are answered here, as a user would.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "explorer/ObjectBrowseTreeCtrl.h"
#include "tests/app/mainwindow/MainWindowFixture.h"

class CChildFrame;

namespace proctest {

// A database of procedures with typed parameters, a procedure of a second
// owner and a function.
constexpr const char* kProcDatabase = "ProcFix";

class ProcToolsTest : public tw::test::MainWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    CObjectBrowseTreeCtrl& Tree() { return frame->GetObjectTree(); }
    // Runs a batch on the embedded server from the side.
    static void RunOnServer(const std::string& batch, const char* database = "master");
    // The node at the path under the root, each node on the way filled as a click fills it.
    HTREEITEM Filled(const std::vector<const char*>& path);
    // Selects the node and sends the command to the main frame.
    void RunCommand(HTREEITEM hItem, UINT nCommand);
    // A query window on the embedded server in the database, made active.
    void OpenWindow(const char* database);
    CChildFrame* ActiveWindow();
    // The text of the window's "Batch" tab (line breaks as "\n").
    static std::string BatchText(CChildFrame* pWindow);
    // The lines of the Output pane.
    std::vector<std::string> OutputLines();

    // Called while a dialog of the program's own (not a message box) waits
    // for input; returns the button that closes it. Unset: IDOK.
    static std::function<int(HWND)> onDialog;
    // Called while a file chooser waits: fills it and returns the button to
    // press, or 0 to wait for the next idle. Unset: IDCANCEL.
    static std::function<int(HWND)> onChooser;
    // The button that answers message boxes that have it (IDOK otherwise).
    static int boxAnswer;
    // The texts of the message boxes shown since the test began.
    static std::vector<std::string> boxes;

    // A box that comes up once another dialog has closed may idle with the
    // test's own window as its owner: it is answered the same way.
    LRESULT HandleParentMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    // Boxes a dialog of ours shows idle with that dialog as their owner:
    // after this they are answered the same way.
    static void AnswerBoxesOf(HWND dialog);

private:
    static void Answer(HWND box);
    static LRESULT CALLBACK DialogIdleProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static WNDPROC dialogBase_;
    static LRESULT CALLBACK AnswerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static WNDPROC base_;
};

}  // namespace proctest
