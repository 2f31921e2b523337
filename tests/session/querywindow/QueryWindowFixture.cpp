/*
 * Drives the program's query window the way a user would. SetUp opens a connected query window on
 * top of the main-window fixture, and the typing helpers fill the Batch editor key by key before
 * F5 runs it. PumpUntil runs the program's own message loop until a condition holds, within a
 * bound that is stretched for checked builds. The readers return the Output lines and each result
 * grid's cells and captions. The close helpers keep `frame` and `window` null once their windows
 * are gone, and WindowAnswers answers dialogs through a thread hook that reaches its instance by a
 * static pointer.
 */
#include "tests/session/querywindow/QueryWindowFixture.h"

#include <algorithm>

#include <chrono>
#include <set>
#include <thread>

#include "platform/controls/grid/GridAutomation.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CDocument.h"
#include "platform/server/Server.h"
#include "session/TarnwickDoc.h"

namespace querytest {

namespace {

// The checked builds run the workers many times slower (the thread checker's
// most): the bounds that only guard against a hang stretch with them.
#if defined(__SANITIZE_THREAD__)
constexpr int kSlowBuildFactor = 10;
#elif defined(__SANITIZE_ADDRESS__)
constexpr int kSlowBuildFactor = 3;
#else
// PumpUntil multiplies its seconds by this factor, so its default 30 becomes 90 under the address
// checker and 300 under the thread checker.
constexpr int kSlowBuildFactor = 1;
#endif

}  // namespace

void QueryWindowTest::SetUp()
{
    tw::test::MainWindowTest::SetUp();
    // OpenQueryWindow dereferences the template without a check, so its absence must stop SetUp
    // first.
    ASSERT_NE(tw::test::App().m_pQueryTemplate, nullptr);
    window = OpenQueryWindow();
    ASSERT_NE(window, nullptr);
    // Clears Output so that OutputLines in a test holds only what that test's own batches wrote.
    ClearOutput();
}

void QueryWindowTest::TearDown()
{
    // `frame` is null after a test closed the program, because CloseUntilGone clears it.
    // GetSafeHwnd skips a frame whose window has already gone.
    if (frame != nullptr && frame->GetSafeHwnd())
        frame->DestroyWindow();
    // Lets the destruction messages run before the base fixture tears the program down.
    Pump();
    tw::test::MainWindowTest::TearDown();
}

CChildFrame* QueryWindowTest::OpenQueryWindow(LPCTSTR lpszConnection)
{
    CMultiDocTemplate* pTemplate = tw::test::App().m_pQueryTemplate;
    CDocument* pDoc = pTemplate->CreateNewDocument();
    auto* pWindow = dynamic_cast<CChildFrame*>(pTemplate->CreateNewFrame(pDoc, nullptr));
    // The steps run in order: frame, document, then connection. The first failure destroys the
    // frame and returns null, so SetUp's assert fails.
    if (pWindow == nullptr || !pDoc->OnNewDocument() || !pWindow->Connect(lpszConnection)) {
        if (pWindow != nullptr)
            pWindow->DestroyWindow();
        return nullptr;
    }
    // The title uses the data source name that Connect filled in, so it must come after the
    // connection.
    pDoc->SetTitle(pWindow->m_strDataSource + " - Untitled_1");
    if (auto* pQueryDoc = dynamic_cast<CTarnwickDoc*>(pDoc))
        pQueryDoc->ShowBatchInTitle("New Query");
    pTemplate->InitialUpdateFrame(pWindow, pDoc, TRUE);
    // Registering the window in the main window's list lets NothingToSave and the window count see
    // it.
    frame->m_QueryFrames.AddTail(pWindow);
    Pump();
    return pWindow;
}

void QueryWindowTest::TypeBatch(CChildFrame* pWindow, const std::string& text)
{
    // The Batch tab must be active so that the typed keys reach its editor.
    pWindow->m_pQueryView->SetActiveView(pWindow->m_pQueryView->m_nBatchTab);
    CVelQryBactchView* pBatch = pWindow->m_pQueryView->GetBatchView();
    pBatch->GetEditCtrl()->SetText("");
    pBatch->GetEditCtrl()->SetFocus();
    Pump();
    size_t start = 0;
    // Types line by line, with Enter between lines. For "a\nb" it types "a", Enter, "b". For "a\n"
    // the trailing newline gives one Enter and then start equals the size. The min clamps find's
    // npos to the size.
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        TypeKeys(text.substr(start, end - start));
        if (end < text.size())
            input.KeyStroke(VK_RETURN);
        start = end + 1;
    }
    Pump();
}

void QueryWindowTest::RunBatch(CChildFrame* pWindow, const std::string& text)
{
    TypeBatch(pWindow, text);
    CString typed = pWindow->m_pQueryView->GetBatchView()->GetEditCtrl()->GetText();
    // The editor returns CRLF line ends; normalising them lets a typed text be compared with a
    // text written with plain newlines.
    typed.Replace("\r\n", "\n");
    ASSERT_EQ(std::string(typed), text);
    PressKey(VK_F5);
    // Either flag passes, because a short batch may already have completed during PressKey's
    // pumping.
    ASSERT_TRUE(pWindow->m_bExecuting || pWindow->m_bBatchCompleted) << "F5 did not start the batch";
    ASSERT_TRUE(WaitForCompletion(pWindow)) << "the batch did not complete: " << text;
    Pump();
}

void QueryWindowTest::RunBatchAsIs(CChildFrame* pWindow, const std::string& text)
{
    pWindow->m_pQueryView->SetActiveView(pWindow->m_pQueryView->m_nBatchTab);
    CKtvPEditCtrl* pEdit = pWindow->m_pQueryView->GetBatchView()->GetEditCtrl();
    pEdit->SetText(text.c_str());
    pEdit->SetFocus();
    Pump();
    // Unlike RunBatch, this neither compares the editor's text nor checks that F5 started the
    // batch.
    PressKey(VK_F5);
    ASSERT_TRUE(WaitForCompletion(pWindow)) << "the batch did not complete: " << text;
    Pump();
}

void QueryWindowTest::PumpApp()
{
    MSG msg;
    // PM_NOREMOVE only peeks. PumpMessage then takes and dispatches the message through the
    // program's loop, including its accelerators. The loop stops on an empty queue or when
    // PumpMessage returns false.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && tw::test::App().PumpMessage()) {
    }
}

void QueryWindowTest::PressKey(UINT vk, bool control)
{
    if (control)
        input.KeyDown(VK_CONTROL);
    input.KeyStroke(vk);
    if (control)
        input.KeyUp(VK_CONTROL);
    PumpApp();
}

bool QueryWindowTest::PumpUntil(const std::function<bool()>& done, int seconds)
{
    // The deadline is fixed once. `done` is checked before each pump, so a condition that already
    // holds returns at once without pumping.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds * kSlowBuildFactor);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        PumpApp();
        // The 1 ms sleep keeps the wait from spinning while the workers run.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::vector<std::string> QueryWindowTest::OutputLines()
{
    std::vector<std::string> lines;
    CListBox& list = frame->m_wndOutput.m_wndList;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString line;
        list.GetText(i, line);
        lines.emplace_back(static_cast<const char*>(line));
    }
    return lines;
}

void QueryWindowTest::ClearOutput() { frame->m_wndOutput.m_wndList.ResetContent(); }

std::vector<CVelQryResultGridView*> QueryWindowTest::ResultGrids(CChildFrame* pWindow)
{
    std::vector<CVelQryResultGridView*> views;
    CKtvPTabWnd& tabs = pWindow->m_pResultView->GetTabControl();
    for (int i = 0; i < tabs.GetTabsNum(); ++i)
        if (auto* pView = dynamic_cast<CVelQryResultGridView*>(tabs.GetTabWnd(i)))
            views.push_back(pView);
    return views;
}

std::vector<std::vector<std::string>> QueryWindowTest::Cells(CVelQryResultGridView* pView)
{
    auto* control = dynamic_cast<tw::grid::GridControlObject*>(pView->m_Grid.GetControlUnknown());
    std::vector<std::vector<std::string>> rows;
    // The result is empty when the grid's control is not the in-process grid object, for example
    // before it exists.
    if (control == nullptr)
        return rows;
    const tw::grid::GridDataset& dataset = control->Model()->Dataset();
    for (int r = 0; r < dataset.RowCount(); ++r) {
        std::vector<std::string> row;
        for (int f = 0; f < dataset.FieldCount(); ++f)
            row.emplace_back(dataset.IsNull(r, f) ? std::string("NULL") : std::string(dataset.Text(r, f)));
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> QueryWindowTest::Captions(CVelQryResultGridView* pView)
{
    auto* control = dynamic_cast<tw::grid::GridControlObject*>(pView->m_Grid.GetControlUnknown());
    std::vector<std::string> captions;
    if (control == nullptr)
        return captions;
    const tw::grid::GridColumns& columns = control->Model()->Columns();
    for (int c = 0; c < columns.Count(); ++c)
        captions.push_back(columns.Item(c)->caption);
    return captions;
}

void QueryWindowTest::RunOnServer(const std::string& batch)
{
    // Uses a connection of its own on the sample connection string, separate from any query
    // window's.
    ADODB::_ConnectionPtr connection("ADODB.Connection");
    connection->Open(kSampleConnection, "", "", -1);
    // One statement a line, each run to its end.
    size_t start = 0;
    while (start < batch.size()) {
        const size_t end = std::min(batch.find('\n', start), batch.size());
        const std::string statement = batch.substr(start, end - start);
        // Empty lines are skipped, so a batch ending in a newline, such as the Digits set-up, runs
        // no empty statement.
        if (!statement.empty())
            connection->Execute(statement.c_str(), nullptr, long(ADODB::adCmdText) | ADODB::adExecuteNoRecords);
        start = end + 1;
    }
    connection->Close();
}

void QueryWindowTest::ExecuteAtOnce(const char* text)
{
    window->m_pQueryView->SetActiveView(window->m_pQueryView->m_nBatchTab);
    window->m_pQueryView->GetBatchView()->GetEditCtrl()->SetText(text);
    // SendMessage runs the Execute handler directly, without pumping, so no queued message runs
    // between setting the text and the start.
    window->SendMessage(WM_COMMAND, ID_QUERY_EXECUTE);
}

void QueryWindowTest::NothingToSave()
{
    POSITION pos = frame->m_QueryFrames.GetHeadPosition();
    while (pos != nullptr) {
        auto* pWindow = static_cast<CChildFrame*>(frame->m_QueryFrames.GetNext(pos));
        // Clearing the modified flag keeps a close from stopping to ask whether to save.
        if (CDocument* pDoc = pWindow->GetActiveDocument())
            pDoc->SetModifiedFlag(FALSE);
    }
}

void QueryWindowTest::RestartProgramIfClosed()
{
    if (frame == nullptr) {
        // The program's close leaves its quit message for a loop that is not running.
        MSG msg;
        while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        StartProgram();
        ASSERT_NE(frame, nullptr);
    }
    if (window == nullptr)
        window = OpenQueryWindow();
    ASSERT_NE(window, nullptr);
}

void QueryWindowTest::RunOnServerOnce(const std::string& batch)
{
    // The set is static, so it lives for all tests in the process. It is keyed by the exact text,
    // so an identical batch is skipped even from another fixture.
    static std::set<std::string> done;
    if (done.insert(batch).second)
        RunOnServer(batch);
}

void QueryWindowTest::SendClose(CloseBy how)
{
    if (how == CloseBy::Window)
        window->SendMessage(WM_CLOSE);
    else if (how == CloseBy::Program)
        frame->SendMessage(WM_CLOSE);
    else if (how == CloseBy::Disconnect)
        frame->SendMessage(WM_COMMAND, ID_TW_DISCONNECT);
    else
        frame->SendMessage(WM_COMMAND, ID_TW_DISCONNECT_ALL);
}

bool QueryWindowTest::CloseUntilGone(CloseBy how)
{
    // Handles are taken before the close: the window, and with Program also the main window, may
    // be deleted. IsWindow still works on a bare handle.
    const HWND hWindow = window->GetSafeHwnd();
    const HWND hMain = frame->GetSafeHwnd();
    SendClose(how);
    // `window` is cleared whatever follows, even when the wait below times out.
    window = nullptr;
    if (!PumpUntil([&] { return !::IsWindow(hWindow); }))
        return false;
    // The Program case goes by the handle taken before the close, since `frame` may already point
    // to freed memory.
    if (how == CloseBy::Program) {
        EXPECT_FALSE(::IsWindow(hMain));
        // The main window deleted itself with its window.
        frame = nullptr;
    } else {
        EXPECT_TRUE(::IsWindow(hMain));
        EXPECT_EQ(frame->GetQueryWindowCount(), 0);
    }
    return true;
}

void QueryWindowTest::DropQuitMessages()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

void StreamingQueryWindowTest::SetUp()
{
    QueryWindowTest::SetUp();
    RunOnServerOnce("create table Digits (d int)\n"
                "insert into Digits values (0)\ninsert into Digits values (1)\ninsert into Digits values (2)\n"
                "insert into Digits values (3)\ninsert into Digits values (4)\ninsert into Digits values (5)\n"
                "insert into Digits values (6)\ninsert into Digits values (7)\ninsert into Digits values (8)\n"
                "insert into Digits values (9)\n");
}

void StreamingQueryWindowTest::StartLongSelect()
{
    TypeBatch(window, kLongSelect);
    PressKey(VK_F5);
    ASSERT_TRUE(window->m_bExecuting);
    // Returns once streaming has visibly begun, which is while the batch is still executing.
    ASSERT_TRUE(PumpUntil([&] { return GridRows() > 0; }));
}

int StreamingQueryWindowTest::GridRows()
{
    const auto grids = ResultGrids(window);
    if (grids.empty())
        return 0;
    auto* control = dynamic_cast<tw::grid::GridControlObject*>(grids[0]->m_Grid.GetControlUnknown());
    // Returns zero both when there is no grid tab yet and when the grid has no in-process control.
    return control ? control->Model()->Dataset().RowCount() : 0;
}

void StreamingQueryWindowTest::PauseUntilSettled(const std::function<long()>& progress)
{
    Command(ID_QUERY_PAUSE);
    ASSERT_TRUE(window->m_bPaused);
    // The output counts as settled when progress is the same across a 50 ms sleep and a pump, so
    // each check takes at least 50 ms.
    ASSERT_TRUE(PumpUntil([&] {
        const long before = progress();
        Sleep(50);
        PumpApp();
        return progress() == before;
    }));
}

// The hook is a static callback with no user data; it reaches the living instance only through
// this pointer.
WindowAnswers* WindowAnswers::s_self = nullptr;

WindowAnswers::WindowAnswers(std::vector<int> answers) : m_answers(std::move(answers))
{
    s_self = this;
    // The hook is on the calling thread only, so only windows that thread creates are seen.
    m_hook = ::SetWindowsHookEx(WH_CBT, &Hook, nullptr, ::GetCurrentThreadId());
}

WindowAnswers::WindowAnswers(InTurn, std::vector<int> answers) : WindowAnswers(std::move(answers))
{
    // The delegated constructor has already installed the hook before `m_inTurn` is set.
    m_inTurn = true;
}

WindowAnswers::~WindowAnswers()
{
    ::UnhookWindowsHookEx(m_hook);
    s_self = nullptr;
}

LRESULT CALLBACK WindowAnswers::Hook(int nCode, WPARAM wParam, LPARAM lParam)
{
    // For HCBT_CREATEWND, lParam carries the creation data and wParam the new window's handle.
    if (nCode == HCBT_CREATEWND && s_self != nullptr) {
        const auto* create = reinterpret_cast<CBT_CREATEWND*>(lParam)->lpcs;
        // A message box's text is the static child it gives the platform's text id.
        if ((create->style & WS_CHILD) && create->hwndParent == s_self->m_lastShown &&
            reinterpret_cast<UINT_PTR>(create->hMenu) == 0xFFFF && create->lpszName != nullptr)
            s_self->texts.emplace_back(create->lpszName);
        // Only captioned top-level windows count as a shown window.
        if (!(create->style & WS_CHILD) && (create->style & WS_CAPTION) == WS_CAPTION) {
            s_self->shown++;
            s_self->m_lastShown = reinterpret_cast<HWND>(wParam);
            std::vector<int> offered = s_self->m_answers;
            // Example: with answers {IDYES, IDNO}, the first window gets IDYES, the second IDNO,
            // and the third uses min(3,2)-1=1, which is IDNO again.
            if (s_self->m_inTurn && !offered.empty())
                offered = {offered[std::min<size_t>(s_self->shown, offered.size()) - 1]};
            // A box ignores the buttons it does not have; the first it has closes it.
            for (int answer : offered)
                ::PostMessage(reinterpret_cast<HWND>(wParam), WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
        }
    }
    // Passes the event on unchanged: the hook only watches and posts, and never vetoes a creation.
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

}  // namespace querytest
