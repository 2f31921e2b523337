/*
 * Gives each query-window test a fresh three-row table on the server and answers, from the test,
 * the modal windows the program opens while a command runs. SetUp creates the table and subclasses
 * the main frame. WM_ENTERIDLE from a modal window then reaches ModalIdle through the frame, the
 * test's parent or a dialog already hooked. The static current_ lets these window procedures find
 * the running test. ModalIdle records each window once and runs the next step queued with Then,
 * which must be queued before the command that opens the window. TearDown checks that every step
 * was used and every window was foreseen, then restores the frame's procedure.
 */
#include "tests/session/editmode/EditModeFixture.h"

#include <random>

#include "platform/mfc/CCmdUI.h"

namespace querytest {

namespace {

// Stands in for a menu item or button: the view's update handler reached through DoUpdate reports
// through Enable, and the value is kept for Enabled to read.
class EditModeEnabledProbe : public CCmdUI {
public:
    void Enable(BOOL bOn = TRUE) override { enabled = bOn; }
    void SetCheck(int) override {}
    void SetText(LPCTSTR) override {}
    // Stays FALSE when the handler never calls Enable, so a command with no update handler reads
    // as disabled.
    BOOL enabled = FALSE;
};

// Window property on each dialog counting its waits for input; it starts at zero because GetProp
// returns null for a property never set.
constexpr const char* kEditModeIdleCount = "tw.editmode.idles";
// Window property holding the dialog's own procedure from before DialogProc replaced it.
constexpr const char* kEditModeDialogProc = "tw.editmode.proc";
// A window still up after this many waits with no step left is closed, so a
// test that did not foresee it fails instead of hanging.
constexpr int kEditModeIdleLimit = 3;

// Reads at most 1023 characters; a null window gives an empty string, which is how dialogs other
// than message boxes get an empty text.
std::string EditModeWindowText(HWND hwnd)
{
    char text[1024] = {};
    if (hwnd != nullptr)
        ::GetWindowText(hwnd, text, sizeof text);
    return text;
}

// The button a user closes an unforeseen window with: the one that changes nothing.
int EditModeSafeButton(HWND dialog)
{
    // Tried in this order, so a Yes/No box is closed with No and a box with only OK gets OK.
    for (int id : {IDCANCEL, IDNO, IDOK})
        if (::GetDlgItem(dialog, id) != nullptr)
            return id;
    return IDCANCEL;
}

}  // namespace

EditModeTest* EditModeTest::current_ = nullptr;

void EditModeTest::SetUp()
{
    QueryWindowTest::SetUp();
    current_ = this;
    RehookFrame();
    // The server's files outlive a test: each test has its own table.
    static int tables = 0;
    // The counter keeps names apart within one run and the random suffix keeps them apart across
    // runs, for example EditStock1_482913.
    table = "EditStock" + std::to_string(++tables) + "_" + std::to_string(std::random_device{}() % 1000000);
    // Rows (1,a,10), (2,b,20), (3,c,30), which the export tests expect back as kExportedRows.
    RunOnServer("create table " + table + " (id int, name varchar(20), qty int)\n" + "insert into " + table +
                " values (1, 'a', 10)\ninsert into " + table + " values (2, 'b', 20)\ninsert into " + table +
                " values (3, 'c', 30)");
}

void EditModeTest::RehookFrame()
{
    const HWND hwnd = frame->GetSafeHwnd();
    // Without this check, a second call would store FrameProc as the previous procedure and
    // FrameProc would then call itself.
    if (::GetWindowLongPtr(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&FrameProc))
        return;
    previousFrameProc_ =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameProc)));
}

void EditModeTest::TearDown()
{
    EXPECT_EQ(steps_.size(), 0u) << "a modal window the test waited for never came";
    for (const ModalSeen& window : seen)
        EXPECT_TRUE(window.expected) << "unforeseen window \"" << window.caption << "\": " << window.text;
    // The frame's procedure is only restored while the window still exists; a frame already
    // destroyed is left alone.
    if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd()))
        ::SetWindowLongPtr(frame->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousFrameProc_));
    current_ = nullptr;
    QueryWindowTest::TearDown();
}

// Modal windows tell their owner when they wait for input: the main window
// for the program's boxes and dialogs, the test's parent when it was active.
LRESULT CALLBACK EditModeTest::FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Once TearDown has cleared current_, the previous procedure can no longer be reached from
    // here, so the message is answered with 0.
    if (current_ == nullptr)
        return 0;
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
        current_->ModalIdle(reinterpret_cast<HWND>(lParam));
        return 0;
    }
    // Every other message goes on to the procedure the frame had before RehookFrame.
    return ::CallWindowProc(current_->previousFrameProc_, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK EditModeTest::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Read before anything else because WM_NCDESTROY below removes the property.
    auto previous = reinterpret_cast<WNDPROC>(::GetProp(hwnd, kEditModeDialogProc));
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && current_ != nullptr) {
        current_->ModalIdle(reinterpret_cast<HWND>(lParam));
        return 0;
    }
    // This is the dialog's last message, so its own procedure is put back and the property removed
    // before that procedure handles it.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        ::RemoveProp(hwnd, kEditModeDialogProc);
    }
    return ::CallWindowProc(previous, hwnd, message, wParam, lParam);
}

LRESULT EditModeTest::HandleParentMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
        ModalIdle(reinterpret_cast<HWND>(lParam));
        return 0;
    }
    return QueryWindowTest::HandleParentMessage(hwnd, message, wParam, lParam);
}

// Runs on every wait of a modal window, so one window can reach it several times, for example
// again after a box it opened was closed.
void EditModeTest::ModalIdle(HWND dialog)
{
    if (dialog == nullptr || !::IsWindow(dialog))
        return;
    // The count from before this wait: 0 on the first wait, 2 on the third.
    const auto idles = reinterpret_cast<intptr_t>(::GetProp(dialog, kEditModeIdleCount));
    ::SetProp(dialog, kEditModeIdleCount, reinterpret_cast<HANDLE>(idles + 1));
    // Only on the first wait is the dialog hooked and recorded, so each window is subclassed once
    // and appears once in seen.
    if (idles == 0) {
        // A box the dialog opens (a refused entry) waits with the dialog as its owner.
        ::SetProp(dialog, kEditModeDialogProc, reinterpret_cast<HANDLE>(::SetWindowLongPtr(
                                                   dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DialogProc))));
        // A message box is the one with a text and no field to type into.
        HWND textItem = ::FindWindowEx(dialog, nullptr, "Edit", nullptr) ? nullptr : ::GetDlgItem(dialog, 0xFFFF);
        // Recorded as expected; the flag is cleared below when no step is waiting for it.
        seen.push_back({EditModeWindowText(dialog), EditModeWindowText(textItem), true});
    }
    // Steps are used in the order they were queued, one per wait, whichever window is waiting.
    if (!steps_.empty()) {
        ModalStep step = std::move(steps_.front());
        steps_.pop_front();
        step(dialog);
        return;
    }
    // Only the first wait marks the window unforeseen, and TearDown reports it.
    if (idles == 0)
        seen.back().expected = false;
    // With the limit at 3, the third wait (idles 2, 2 + 1 >= 3) ends the dialog with IDCANCEL;
    // earlier waits only post the safe button.
    if (idles + 1 >= kEditModeIdleLimit)
        ::EndDialog(dialog, IDCANCEL);
    ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(EditModeSafeButton(dialog), BN_CLICKED), 0);
}

EditModeTest::ModalStep EditModeTest::Press(int id)
{
    // Posted rather than sent, so the click is handled by the dialog's own message loop after
    // ModalIdle returns.
    return [id](HWND dialog) { ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
}

// The text replaces what the field held; the button is then posted as in Press.
EditModeTest::ModalStep EditModeTest::TypeAndPress(int item, const std::string& text, int id)
{
    return [item, text, id](HWND dialog) {
        ::SetDlgItemText(dialog, item, text.c_str());
        ::PostMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    };
}

std::vector<std::string> EditModeTest::BoxTexts() const
{
    std::vector<std::string> texts;
    // Windows with an edit field were recorded with empty text, so only message boxes are kept
    // here.
    for (const ModalSeen& window : seen)
        if (!window.text.empty())
            texts.push_back(window.text);
    return texts;
}

// With no frame, gives the question asked without a window's title; with a frame, the title is put
// in quotes.
std::string EditModeTest::RowsQuestion(CChildFrame* pClosed)
{
    if (pClosed == nullptr)
        return "Save changes to the rows of the Edit-Mode tab?";
    CString title;
    pClosed->GetWindowText(title);
    return "Save changes to the rows of the Edit-Mode tab of \"" + std::string(title.GetString()) + "\"?";
}

// The tab is made active before the text is set, and the editor gets the focus so the F5 key
// reaches it; the grid returned can be null, which the tests assert on.
CVelQryEditModeView* EditModeTest::ExecuteEditMode(const std::string& text)
{
    CVelQryView* pQuery = window->m_pQueryView;
    pQuery->SetActiveView(pQuery->m_nEditModeTab);
    CKtvPEditCtrl* pEdit = pQuery->GetEditModeView()->GetEditCtrl();
    pEdit->SetText(text.c_str());
    pEdit->SetFocus();
    Pump();
    PressKey(VK_F5);
    Pump();
    return window->GetEditModeGrid();
}

tw::grid::GridControlObject* EditModeTest::Control(CVelQryEditModeView* pView)
{
    // The dynamic_cast gives null when the control behind the grid is of another type.
    return dynamic_cast<tw::grid::GridControlObject*>(pView->m_wndGrid.GetControlUnknown());
}

tw::grid::GridView& EditModeTest::GridWindow(CVelQryEditModeView* pView)
{
    return *tw::grid::GridView::FromHandle(Control(pView)->GridWindow());
}

// Reads the grid's dataset, not the window, so unsaved edits show; a null field becomes "NULL",
// the same spelling SeenByAnotherConnection uses.
EditRows EditModeTest::GridRows(CVelQryEditModeView* pView)
{
    EditRows rows;
    const tw::grid::GridDataset& dataset = Model(pView).Dataset();
    for (int r = 0; r < dataset.RowCount(); ++r) {
        std::vector<std::string> row;
        for (int f = 0; f < dataset.FieldCount(); ++f)
            row.emplace_back(dataset.IsNull(r, f) ? "NULL" : dataset.Text(r, f));
        rows.push_back(row);
    }
    return rows;
}

EditRows EditModeTest::SeenByAnotherConnection(const std::string& columns)
{
    // A connection of its own, separate from the one the window uses, so the rows are read back
    // from the server.
    ADODB::_ConnectionPtr reader("ADODB.Connection");
    reader->Open(kSampleConnection, "", "", -1);
    ADODB::_RecordsetPtr rows =
        reader->Execute(("select " + columns + " from " + table + " order by id").c_str(), nullptr, ADODB::adCmdText);
    EditRows found;
    const long count = rows->GetFields()->GetCount();
    for (; !rows->GetEOF(); rows->MoveNext()) {
        std::vector<std::string> row;
        for (long i = 0; i < count; ++i) {
            const _variant_t value = rows->GetCollect(i);
            // A null value becomes "NULL"; any other value is converted to text through _bstr_t.
            row.emplace_back(value.vt == VT_NULL ? "NULL" : static_cast<const char*>(_bstr_t(value)));
        }
        found.push_back(row);
    }
    reader->Close();
    return found;
}

void EditModeTest::GridKey(CVelQryEditModeView* pView, UINT vk, UINT modifier)
{
    ::SetFocus(Control(pView)->GridWindow());
    // The modifier is held only around this one stroke, for example Shift down, Tab, Shift up.
    if (modifier != 0)
        input.KeyDown(modifier);
    input.KeyStroke(vk);
    if (modifier != 0)
        input.KeyUp(modifier);
    Pump();
}

void EditModeTest::ClickRow(CVelQryEditModeView* pView, int row)
{
    HWND grid = Control(pView)->GridWindow();
    // The centre of the row's first cell; a cell spanning 0 to 100 across and 20 to 40 down is
    // clicked at (50, 30).
    const RECT cell = GridWindow(pView).CellRect(row, 0);
    Click(grid, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    Pump();
}

void EditModeTest::EditCell(CVelQryEditModeView* pView, int row, const char* field, const std::string& text)
{
    tw::grid::GridModel& model = Model(pView);
    // The row is made current and the column focused by field name before F2, so the editor opens
    // on that cell; Enter then commits the typed text.
    model.MoveTo(row);
    GridWindow(pView).SetFocusedColumn(model.Columns().IndexByFieldName(field));
    GridKey(pView, VK_F2);
    TypeKeys(text);
    Pump();
    GridKey(pView, VK_RETURN);
}

void EditModeTest::Command(CVelQryEditModeView* pView, UINT nID)
{
    // Sent, so any modal window the command opens runs inside this call and is answered by the
    // queued steps.
    pView->SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0);
    Pump();
}

bool EditModeTest::Enabled(CVelQryEditModeView* pView, UINT nID)
{
    EditModeEnabledProbe probe;
    probe.m_nID = nID;
    // DoUpdate calls the view's update handler for nID, which sets probe.enabled through Enable.
    probe.DoUpdate(pView, FALSE);
    return probe.enabled != FALSE;
}

}  // namespace querytest
