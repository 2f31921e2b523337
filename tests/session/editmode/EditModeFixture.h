// A query window on the embedded server with a small table of its own, its
// Edit-Mode tab run by F5, and the modal windows the grid's commands open
// (questions, failures, Go To, the file dialogs) answered by the test.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/grid/GridAutomation.h"
#include "platform/controls/grid/GridView.h"
#include "session/VelQryEditModeView.h"
#include "tests/session/querywindow/QueryWindowFixture.h"

namespace querytest {

using EditRows = std::vector<std::vector<std::string>>;

// A modal window as the test saw it when it first waited for input.
struct ModalSeen {
    std::string caption;
    // A message box's text; empty for other dialogs.
    std::string text;
    // False when no step was waiting for it: it was closed with its safest button.
    bool expected = true;
};

class EditModeTest : public QueryWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;
    LRESULT HandleParentMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    // After the program was started again: its new main window's modal windows are answered too.
    void RehookFrame();

    // What the test does with a modal window each time it waits for input, in order.
    using ModalStep = std::function<void(HWND)>;
    void Then(ModalStep step) { steps_.push_back(std::move(step)); }
    // Presses the button with this id.
    static ModalStep Press(int id);
    // Replaces the text of an edit field, then presses the button.
    static ModalStep TypeAndPress(int item, const std::string& text, int id);
    // The steps not used yet (a window the test expected never came).
    size_t StepsLeft() const { return steps_.size(); }
    // The message boxes' texts so far.
    std::vector<std::string> BoxTexts() const;

    // The question about unsaved Edit-Mode rows; a close names the window by its title.
    static std::string RowsQuestion(CChildFrame* pClosed = nullptr);

    // The Edit-Mode editor's text set, its tab active, then F5.
    CVelQryEditModeView* ExecuteEditMode(const std::string& text);
    CVelQryEditModeView* OpenTable() { return ExecuteEditMode("select * from " + table + " order by id"); }

    static tw::grid::GridControlObject* Control(CVelQryEditModeView* pView);
    static tw::grid::GridModel& Model(CVelQryEditModeView* pView) { return *Control(pView)->Model(); }
    static tw::grid::GridView& GridWindow(CVelQryEditModeView* pView);
    static EditRows GridRows(CVelQryEditModeView* pView);
    // The table as a fresh connection reads it.
    EditRows SeenByAnotherConnection(const std::string& columns = "id, name, qty");

    // A key pressed in the grid window, with Shift or Control held when asked.
    void GridKey(CVelQryEditModeView* pView, UINT vk, UINT modifier = 0);
    // A click on a row's first cell.
    void ClickRow(CVelQryEditModeView* pView, int row);
    // F2 on the cell, the text typed and Enter.
    void EditCell(CVelQryEditModeView* pView, int row, const char* field, const std::string& text);
    void Command(CVelQryEditModeView* pView, UINT nID);
    static bool Enabled(CVelQryEditModeView* pView, UINT nID);

    std::string table;
    std::vector<ModalSeen> seen;

private:
    static LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void ModalIdle(HWND dialog);

    std::deque<ModalStep> steps_;
    WNDPROC previousFrameProc_ = nullptr;
    static EditModeTest* current_;
};

}  // namespace querytest
