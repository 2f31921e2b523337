// Every command of the main window's menus and toolbars, chosen in turn as a
// user chooses it, on a logged-on program with a query window that has run
// a batch: an enabled command must show something (a window, a dialog, a
// message or a change of what the program shows), and what opened is closed
// again as Escape closes it. The greyed ones are listed.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "app/WindowTexts.h"
#include "platform/controls/grid/GridAutomation.h"
#include "platform/win32/kernel/GlobalMemory.h"
#include "servertools/ExtPropViews.h"
#include "servertools/ProcMonListForm.h"
#include "session/VelQryViews.h"
#include "tests/app/mainwindow/CmdStateProbe.h"
#include "tests/app/mainwindow/StartupFixture.h"
#include "ui/commandbars/KtvPToolbarButton.h"

namespace tw::test {
namespace {

constexpr UINT_PTR kUnstickTimer = 4711;

class CommandWalkTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        ::SetTimer(parent, kUnstickTimer, 150, nullptr);
    }
    void TearDown() override
    {
        ::KillTimer(parent, kUnstickTimer);
        StartupTest::TearDown();
    }

    // A dialog or box that came up is read and closed as Escape closes it:
    // Cancel, else No, else OK.
    LRESULT HandleParentMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && wParam == kUnstickTimer) {
            Unstick();
            return 0;
        }
        if (message == kModalSeen && walking) {
            const HWND box = reinterpret_cast<HWND>(wParam);
            if (::IsWindow(box))
                CloseModal(box);
            return 0;
        }
        return StartupTest::HandleParentMessage(hwnd, message, wParam, lParam);
    }

    void CloseModal(HWND box)
    {
        char caption[256] = {};
        ::GetWindowText(box, caption, sizeof caption);
        std::string seen = std::string("modal: ") + caption;
        for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            char className[32] = {};
            ::GetClassName(child, className, sizeof className);
            char text[512] = {};
            ::GetWindowText(child, text, sizeof text);
            if (std::string(className) == "Static" && *text)
                seen += std::string(" | ") + text;
        }
        modals.push_back(seen);
        const int button = ::GetDlgItem(box, IDCANCEL) ? IDCANCEL : ::GetDlgItem(box, IDNO) ? IDNO : IDOK;
        ::PostMessage(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
    }

    // A modal loop that is no dialog of the framework (a popup, a tracking
    // loop) holds the main window disabled or the capture: Escape ends it.
    void Unstick()
    {
        if (!walking || frame == nullptr)
            return;
        const HWND active = ::GetActiveWindow();
        const bool held = !::IsWindowEnabled(frame->GetSafeHwnd()) || ::GetCapture() != nullptr;
        if (!held)
            return;
        modals.push_back("held: " + WindowTitle(active));
        if (HWND focus = ::GetFocus()) {
            ::PostMessage(focus, WM_KEYDOWN, VK_ESCAPE, 0);
            ::PostMessage(focus, WM_KEYUP, VK_ESCAPE, 0);
        }
        if (active && active != frame->GetSafeHwnd())
            ::PostMessage(active, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        if (::GetCapture())
            ::ReleaseCapture();
    }

    static std::string WindowTitle(HWND hwnd)
    {
        char text[256] = {};
        if (hwnd)
            ::GetWindowText(hwnd, text, sizeof text);
        return text;
    }

    CmdStateProbe State(UINT nID)
    {
        CmdStateProbe probe;
        probe.m_nID = nID;
        probe.DoUpdate(frame, TRUE);
        return probe;
    }

    CChildFrame* QueryWindow()
    {
        return frame->m_QueryFrames.IsEmpty() ? nullptr : static_cast<CChildFrame*>(frame->m_QueryFrames.GetHead());
    }

    CKtvPEditCtrl* BatchEditor()
    {
        CChildFrame* pWindow = QueryWindow();
        if (pWindow == nullptr || pWindow->m_pQueryView == nullptr)
            return nullptr;
        CVelQryBactchView* pView = pWindow->m_pQueryView->GetBatchView();
        return pView ? pView->GetEditCtrl() : nullptr;
    }

    // The result grids of the query window, in tab order.
    std::vector<CVelQryResultGridView*> ResultGrids()
    {
        std::vector<CVelQryResultGridView*> views;
        CChildFrame* pWindow = QueryWindow();
        if (pWindow == nullptr || pWindow->m_pResultView == nullptr)
            return views;
        CKtvPTabWnd& tabs = pWindow->m_pResultView->GetTabControl();
        for (int i = 0; i < tabs.GetTabsNum(); ++i)
            if (auto* pView = dynamic_cast<CVelQryResultGridView*>(tabs.GetTabWnd(i)))
                views.push_back(pView);
        return views;
    }

    // What the user can see of the program, as text.
    std::string Snapshot(const std::vector<UINT>& ids)
    {
        std::ostringstream s;
        s << static_cast<LPCTSTR>(tw::app::CollectWindowTexts(frame));
        CWnd* bars[] = {&frame->m_wndToolBar,   &frame->m_wndEditBar,     &frame->m_wndSessionBar,
                        &frame->m_wndQueryBar,  &frame->m_wndResultBar,   &frame->m_wndStatusBar,
                        &frame->m_wndObjectBar, &frame->m_wndDepotBar,    &frame->m_wndProjectBar,
                        &frame->m_wndOutput,    &frame->m_wndObjectSearchBar};
        for (CWnd* pBar : bars)
            s << "bar " << (pBar->GetSafeHwnd() && pBar->IsWindowVisible()) << "\n";
        CRect rect;
        frame->GetWindowRect(rect);
        s << "frame " << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom << " "
          << frame->GetStyle() << "\n";
        for (UINT id : ids) {
            const CmdStateProbe probe = State(id);
            s << "state " << id << " " << probe.enabled << probe.checked << "\n";
        }
        if (CKtvPEditCtrl* pEdit = BatchEditor())
            s << "editor " << static_cast<LPCTSTR>(pEdit->GetText()) << "\n";
        for (CVelQryResultGridView* pGrid : ResultGrids()) {
            if (auto* control = dynamic_cast<tw::grid::GridControlObject*>(pGrid->m_Grid.GetControlUnknown()))
                s << "grid row " << control->Model()->Selection().Focused() << "\n";
        }
        if (::OpenClipboard(nullptr)) {
            if (HANDLE data = ::GetClipboardData(CF_TEXT))
                {
                s << "clipboard " << static_cast<const char*>(GlobalLock(data)) << "\n";
                GlobalUnlock(data);
            }
            ::CloseClipboard();
        }
        HWND client = frame->m_hWndMDIClient;
        for (HWND h = ::GetWindow(client, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            CRect child;
            ::GetWindowRect(h, child);
            s << "child " << WindowTitle(h) << " " << child.left << "," << child.top << "," << child.right << ","
              << child.bottom << " " << ::IsWindowVisible(h) << " " << ::IsIconic(h) << "\n";
        }
        return s.str();
    }

    // The menu bar's commands, submenus walked, in menu order.
    static void MenuCommands(HMENU hMenu, std::vector<UINT>& ids)
    {
        for (int i = 0; i < ::GetMenuItemCount(hMenu); i++) {
            if (HMENU hSub = ::GetSubMenu(hMenu, i)) {
                MenuCommands(hSub, ids);
                continue;
            }
            const UINT id = ::GetMenuItemID(hMenu, i);
            if (id != 0 && id != static_cast<UINT>(-1) && std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        }
    }

    // Back to the walk's starting point: one query window, its batch as
    // typed, nothing else open.
    // A batch a command started ends before the next command is judged, so
    // that Cancel and Pause are seen with nothing running.
    void WaitForBatchEnd()
    {
        for (int i = 0; i < 500 && QueryWindow() != nullptr && QueryWindow()->m_bExecuting; i++) {
            ::Sleep(10);
            Pump();
            App().OnIdle(0);
        }
    }

    void Restore(const std::string& batch)
    {
        WaitForBatchEnd();
        HWND client = frame->m_hWndMDIClient;
        CChildFrame* pKeep = QueryWindow();
        for (HWND h = ::GetWindow(client, GW_CHILD); h;) {
            HWND next = ::GetWindow(h, GW_HWNDNEXT);
            auto* pChild = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(h));
            if (pChild != nullptr && pChild != pKeep) {
                if (CDocument* pDoc = pChild->GetActiveDocument())
                    pDoc->SetModifiedFlag(FALSE);
                pChild->SendMessage(WM_CLOSE);
                Pump();
            }
            h = next;
        }
        if (QueryWindow() == nullptr) {
            frame->SendMessage(WM_COMMAND, 57600);
            Pump();
        }
        if (CChildFrame* pWindow = QueryWindow()) {
            frame->MDIActivate(pWindow);
            if (::IsIconic(pWindow->GetSafeHwnd()))
                frame->MDIRestore(pWindow);
            frame->MDIMaximize(pWindow);
        }
        if (CKtvPEditCtrl* pEdit = BatchEditor()) {
            if (CString(pEdit->GetText()) != batch.c_str())
                pEdit->SetText(batch.c_str());
            // The editor is the window's view, as after a click into it.
            if (CChildFrame* pWindow = QueryWindow())
                pWindow->SetActiveView(pWindow->m_pQueryView->GetBatchView());
            pEdit->SetFocus();
        }
        Pump();
        App().OnIdle(0);
        Pump();
    }

    // The walk's second starting point: the batch's rows in the result grid,
    // the grid the window's view with the focus, as after a click into it,
    // its middle row current so that every move shows.
    void RestoreGrid(const std::string& batch)
    {
        Restore(batch);
        if (ResultGrids().empty() || ResultGrids().front()->m_Grid.GetCount() < 2) {
            frame->SendMessage(WM_COMMAND, 32850);
            WaitForBatchEnd();
            Pump();
        }
        if (ResultGrids().empty())
            return;
        CVelQryResultGridView* pGrid = ResultGrids().front();
        QueryWindow()->m_pResultView->GetTabControl().SetActiveTab(0);
        QueryWindow()->SetActiveView(pGrid);
        pGrid->SendMessage(WM_COMMAND, 40200);
        pGrid->SendMessage(WM_COMMAND, 40201);
        if (auto* control = dynamic_cast<tw::grid::GridControlObject*>(pGrid->m_Grid.GetControlUnknown()))
            ::SetFocus(control->GridWindow());
        Pump();
        App().OnIdle(0);
        Pump();
    }

    // Chooses each command in turn from the state `restore` makes, sorting
    // it into greyed, silent (enabled and nothing seen) or done.
    void WalkCommands(const std::vector<UINT>& ids, const std::set<UINT>& skipped, const std::function<void()>& restore,
                      std::vector<std::string>& greyed, std::vector<std::string>& silent,
                      std::vector<std::string>& done)
    {
        walking = true;
        restore();
        for (UINT id : ids) {
            if (skipped.count(id))
                continue;
            if (!State(id).enabled) {
                greyed.push_back(std::to_string(id));
                continue;
            }
            const std::string before = Snapshot(ids);
            modals.clear();
            frame->SendMessage(WM_COMMAND, id);
            Pump();
            App().OnIdle(0);
            Pump();
            const std::string after = Snapshot(ids);
            const bool changed = before != after || !modals.empty();
            (changed ? done : silent).push_back(std::to_string(id) + (modals.empty() ? "" : " " + modals.front()));
            // A toggle goes back as it was.
            const std::string mark = "state " + std::to_string(id) + " ";
            const size_t b = before.find(mark), a = after.find(mark);
            if (b != std::string::npos && a != std::string::npos &&
                before.substr(b, before.find('\n', b) - b) != after.substr(a, after.find('\n', a) - a)) {
                frame->SendMessage(WM_COMMAND, id);
                Pump();
            }
            restore();
        }
        walking = false;
    }

    // The main window's commands: its menu bar's and its toolbars', the
    // closing ones last.
    std::vector<UINT> MainCommands()
    {
        std::vector<UINT> ids;
        HMENU hMenu = ::LoadMenu(tw::ProgramInstance(), MAKEINTRESOURCE(131));
        EXPECT_NE(hMenu, nullptr);
        MenuCommands(hMenu, ids);
        ::DestroyMenu(hMenu);
        for (CKtvPToolBar* pBar : {&frame->m_wndToolBar, &frame->m_wndEditBar, &frame->m_wndSessionBar,
                                   &frame->m_wndQueryBar, &frame->m_wndResultBar}) {
            for (int i = 0; i < pBar->GetCount(); i++) {
                const UINT id = pBar->GetButton(i)->m_nID;
                if (id != 0 && id != static_cast<UINT>(-1) && std::find(ids.begin(), ids.end(), id) == ids.end())
                    ids.push_back(id);
            }
        }
        const std::vector<UINT> last = {57602, 32841, 32842};
        std::stable_partition(ids.begin(), ids.end(),
                              [&](UINT id) { return std::find(last.begin(), last.end(), id) == last.end(); });
        return ids;
    }

    // The view of that class in an open window.
    template <class View>
    View* OpenView(HWND under = nullptr)
    {
        for (HWND h = ::GetWindow(under ? under : frame->m_hWndMDIClient, GW_CHILD); h;
             h = ::GetWindow(h, GW_HWNDNEXT)) {
            if (auto* pView = dynamic_cast<View*>(CWnd::FromHandlePermanent(h)))
                return pView;
            if (View* pView = OpenView<View>(h))
                return pView;
        }
        return nullptr;
    }

    // A tool window's toolbar walked as the menus are: each button enabled
    // on idle acts when clicked. Returns the greyed and the silent buttons.
    void WalkToolBar(CKtvPToolBar& bar, CWnd& owner, std::vector<std::string>& greyed, std::vector<std::string>& silent)
    {
        for (int i = 0; i < bar.GetCount(); i++) {
            const UINT id = bar.GetButton(i)->m_nID;
            if (id == 0 || id == static_cast<UINT>(-1))
                continue;
            App().OnIdle(0);
            Pump();
            CmdStateProbe probe;
            probe.m_nID = id;
            probe.DoUpdate(&owner, TRUE);
            if (!probe.enabled) {
                greyed.push_back(std::to_string(id));
                continue;
            }
            const std::string before = Snapshot({});
            modals.clear();
            owner.SendMessage(WM_COMMAND, id);
            Pump();
            App().OnIdle(0);
            Pump();
            if (before == Snapshot({}) && modals.empty())
                silent.push_back(std::to_string(id));
        }
    }

    bool walking = false;
    std::vector<std::string> modals;
};

TEST_F(CommandWalkTest, EveryEnabledCommandShowsSomethingAndTheGreyedOnesAreListed)
{
    ASSERT_EQ(1, frame->GetQueryWindowCount());
    const std::string batch = "select 1 as one union all select 2";
    CKtvPEditCtrl* pEdit = BatchEditor();
    ASSERT_NE(pEdit, nullptr);
    pEdit->SetText(batch.c_str());
    frame->SendMessage(WM_COMMAND, 32850);  // Execute: the result commands have rows
    WaitForBatchEnd();
    ASSERT_FALSE(QueryWindow()->m_bExecuting);

    const std::vector<UINT> ids = MainCommands();
    // Exit ends the program (its own tests drive it).
    const std::set<UINT> skipped = {57665};
    std::vector<std::string> greyed, silent, done;
    WalkCommands(ids, skipped, [&] { Restore(batch); }, greyed, silent, done);
    // Greyed in this state: nothing selected in the editor (Cut, Copy, the
    // case changes), nothing typed since the text was set (Undo, Redo), an
    // empty clipboard, no mail program (Send), no recent file, no
    // transaction begun (Rollback), nothing running (Pause) and the
    // placeholders the menu fills at run time. The result commands act on
    // the grid below while the editor has the focus.
    const std::vector<std::string> expectedGreyed = {
        "57612", "57616", "57643", "57644", "57635", "57634", "57637", "37128", "37127", "32771", "40273",
        "32853", "32805"};
    EXPECT_EQ(greyed, expectedGreyed);
    // Enabled with nothing to act on here: no bookmark to go to, no
    // indentation to take away, the grid already on its first row, no
    // minimised window to arrange. Cancel with
    // no batch running is enabled with nothing to do: left to its area.
    const std::vector<std::string> expectedQuiet = {"37224", "37225", "37004", "32851", "40200", "57649"};
    EXPECT_EQ(silent, expectedQuiet) << "done:\n" << ::testing::PrintToString(done);
}

// The second state: the batch's rows in the result grid, the grid with the
// focus. The row moves, Go To and the four saves are enabled and act on the
// grid; the editor's commands are not the grid's.
TEST_F(CommandWalkTest, WithTheResultGridActiveItsCommandsAreEnabledAndAct)
{
    const std::string batch = "select 1 as one union all select 2 union all select 3";
    CKtvPEditCtrl* pEdit = BatchEditor();
    ASSERT_NE(pEdit, nullptr);
    pEdit->SetText(batch.c_str());
    RestoreGrid(batch);
    ASSERT_EQ(ResultGrids().size(), 1u);
    ASSERT_EQ(ResultGrids().front()->m_Grid.GetCount(), 3);
    ASSERT_EQ(QueryWindow()->GetActiveView(), ResultGrids().front());

    const std::vector<UINT> ids = MainCommands();
    std::vector<std::string> greyed, silent, done;
    WalkCommands(ids, {57665}, [&] { RestoreGrid(batch); }, greyed, silent, done);

    std::vector<std::string> result;
    for (const std::string& entry : done) {
        const UINT id = static_cast<UINT>(std::stoul(entry));
        if (id >= 40200 && id <= 40208)
            result.push_back(entry.substr(0, entry.find(" | ")));
    }
    // The moves show on the grid's current row, Go To and the saves ask.
    EXPECT_EQ(result, (std::vector<std::string>{"40200", "40201", "40202", "40203", "40204 modal: Go To",
                                                "40205 modal: Save As", "40206 modal: Save As",
                                                "40207 modal: Save As", "40208 modal: Save As"}));
    // Greyed with the grid in front: printing (the grid has no pages of its
    // own) and the editor's commands, from Cut to Read Only, Copy aside (it
    // copies the grid's selection); Send, the recent files, Rollback, Pause
    // and the tools' placeholder as in the editor's state.
    const std::vector<std::string> expectedGreyed = {
        "57607", "57609", "57612", "57616", "57643", "57644", "57635", "57637", "57642",
        "57633", "57636", "57641", "40280", "40296", "37223", "37224", "37225", "37226", "37131",
        "37132", "37003", "37004", "37128", "37127", "37133", "32771", "40273", "32853", "32805"};
    EXPECT_EQ(greyed, expectedGreyed);
    // Cancel with no batch running, Arrange Icons with no window minimised.
    EXPECT_EQ(silent, (std::vector<std::string>{"32851", "57649"})) << "done:\n" << ::testing::PrintToString(done);
}

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

// The tool windows' own toolbars: the Extended Property Editor's buttons on
// a chosen table, the Process Monitor's on the server's sessions.
TEST_F(CommandWalkTest, EveryEnabledToolWindowButtonShowsSomething)
{
    walking = true;
    std::vector<std::string> greyed, silent;
    frame->SendMessage(WM_COMMAND, 40140);
    Pump();
    auto* pMonitor = OpenView<CToolProcessListForm>();
    ASSERT_NE(pMonitor, nullptr);
    WalkToolBar(pMonitor->m_wndToolBar, *pMonitor, greyed, silent);
    frame->SendMessage(WM_COMMAND, 40141);
    Pump();
    auto* pEditor = OpenView<CToolExtendProGridView>();
    ASSERT_NE(pEditor, nullptr);
    WalkToolBar(pEditor->m_wndToolBar, *pEditor, greyed, silent);
    walking = false;
    EXPECT_TRUE(greyed.empty()) << ::testing::PrintToString(greyed);
    // Kill and Refresh act on the monitor's grid, Add and Delete on the
    // editor's: no row is chosen here, so Kill does nothing as it should and
    // the rest change only grid rows (their own tests read those).
    EXPECT_EQ(silent, (std::vector<std::string>{"40142", "40143", "40155", "40156"}));
}

}  // namespace
}  // namespace tw::test
