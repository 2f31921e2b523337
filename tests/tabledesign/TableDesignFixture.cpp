#include "tests/tabledesign/TableDesignFixture.h"

#include "explorer/ObjectBrowseTreeCtrl.h"
#include "resources/TableDesignIds.h"
#include "tabledesign/TableDesignPages.h"
#include "platform/win32/kernel/DataHome.h"
#include "tests/explorer/TreePath.h"
#include "tests/support/server/ServerTemplate.h"

namespace tw::test {

std::vector<std::string> TableDesignTest::boxes;
std::vector<std::string> TableDesignTest::names;
std::vector<std::string> TableDesignTest::proposals;
int TableDesignTest::answer = IDOK;
WNDPROC TableDesignTest::previous_ = nullptr;
HWND TableDesignTest::lastBox_ = nullptr;

void TableDesignTest::SetUp()
{
    // Building the sample database is the slow part of the first logon: the
    // program's server opens a copy of one built once per build of the tests
    // (unless an earlier test of the process has it open).
    static const bool copied = CopyFreshServer(tw::DataHome());
    (void)copied;
    MainWindowTest::SetUp();
    boxes.clear();
    names.clear();
    proposals.clear();
    answer = IDOK;
    lastBox_ = nullptr;
    frame->m_SQLServer->Connect("(embedded)", "sa", "");
    previous_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(frame->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameProc)));
}

void TableDesignTest::TearDown()
{
    if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd()))
        ::SetWindowLongPtr(frame->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    MainWindowTest::TearDown();
}

LRESULT CALLBACK TableDesignTest::BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto previous = reinterpret_cast<WNDPROC>(::GetProp(hwnd, "tw.td.answered"));
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        ::RemoveProp(hwnd, "tw.td.answered");
    }
    return ::CallWindowProc(previous, hwnd, message, wParam, lParam);
}

// The box's button for `answer`; a box without it (an OK box while the
// test answers questions with Yes) is closed with the button it has, as the
// user would, instead of waiting forever for a press that cannot come.
int TableDesignTest::ButtonFor(HWND box)
{
    if (::GetDlgItem(box, answer) != nullptr)
        return answer;
    for (int id : {IDOK, IDCANCEL, IDNO})
        if (::GetDlgItem(box, id) != nullptr)
            return id;
    return answer;
}

// A modal box owned by the main window idles with it as the owner.
LRESULT CALLBACK TableDesignTest::FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
        HWND box = reinterpret_cast<HWND>(lParam);
        // A box asking for a name gets the next name typed and OK, each time
        // it waits again (after a refusal), or Cancel when none is left.
        if (HWND edit = ::GetDlgItem(box, IDC_TW_TD_NAME_EDIT)) {
            char caption[256] = {};
            ::GetWindowText(box, caption, sizeof caption);
            const bool typed = !names.empty();
            char proposed[256] = {};
            ::GetWindowText(edit, proposed, sizeof proposed);
            proposals.emplace_back(proposed);
            if (typed) {
                ::SetWindowText(edit, names.front().c_str());
                boxes.push_back(std::string(caption) + ": " + names.front());
                names.erase(names.begin());
            } else {
                boxes.push_back(std::string(caption) + ": Cancel");
            }
            ::PostMessage(box, WM_COMMAND, MAKEWPARAM(typed ? IDOK : IDCANCEL, BN_CLICKED), 0);
            return 0;
        }
        // A box is answered once; a later box may get the same handle, so the
        // mark goes with the box.
        if (::GetProp(box, "tw.td.answered") == nullptr) {
            ::SetProp(box, "tw.td.answered", reinterpret_cast<HANDLE>(
                ::SetWindowLongPtr(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BoxProc))));
            lastBox_ = box;
            char text[1024] = {};
            ::GetWindowText(::GetDlgItem(box, 0xFFFF), text, sizeof text);
            boxes.emplace_back(text);
            ::PostMessage(box, WM_COMMAND, MAKEWPARAM(ButtonFor(box), BN_CLICKED), 0);
        }
        return 0;
    }
    return ::CallWindowProc(previous_, hwnd, message, wParam, lParam);
}

CTableView* TableDesignTest::Open(const char* table, const char* database)
{
    CTableView* view = tw::tabledesign::OpenDesigner(App().m_pTableTemplate, database, table);
    Pump();
    return view;
}

CTableDesignColumn* TableDesignTest::ColumnsPage(CTableView* view)
{
    return view != nullptr ? dynamic_cast<CTableDesignColumn*>(view->GetTabControl().GetTabWnd(0)) : nullptr;
}

void TableDesignTest::Idle()
{
    Pump();
    App().OnIdle(0);
    Pump();
}

void TableDesignTest::ClickTab(CTableView* view, int tab)
{
    CKtvPTabWnd& tabs = view->GetTabControl();
    CRect rect;
    ASSERT_TRUE(tabs.GetTabRect(tab, rect)) << tab;
    Click(tabs.GetSafeHwnd(), rect.CenterPoint().x, rect.CenterPoint().y);
    Idle();
    ASSERT_EQ(tabs.GetActiveTab(), tab);
}

void TableDesignTest::ClickToolButton(CTableDesignPage* page, UINT command)
{
    CKtvPToolBar& bar = page->m_wndToolBar;
    const int index = bar.CommandToIndex(command);
    ASSERT_GE(index, 0) << command;
    CRect rect;
    bar.GetItemRect(index, rect);
    Click(bar.GetSafeHwnd(), rect.CenterPoint().x, rect.CenterPoint().y);
    Pump();
}

std::vector<UINT> TableDesignTest::EnabledCommands(CTableDesignPage* page)
{
    std::vector<UINT> enabled;
    CKtvPToolBar& bar = page->m_wndToolBar;
    for (int i = 0; i < bar.GetCount(); ++i)
        if (bar.GetButton(i)->m_nID != 0 && (bar.GetButtonStyle(i) & TBBS_DISABLED) == 0)
            enabled.push_back(bar.GetButton(i)->m_nID);
    return enabled;
}

std::string TableDesignTest::SqlTextOf(CTableView* view)
{
    auto* text = view != nullptr
                     ? dynamic_cast<CTableDesignSQLText*>(view->GetTabControl().GetTabWnd(view->m_nSQLTextTab))
                     : nullptr;
    if (text == nullptr)
        return {};
    CString shown;
    text->m_wndEditor.GetWindowText(shown);
    return (LPCTSTR)shown;
}

std::string TableDesignTest::Scalar(const std::string& query)
{
    SQLDMO::_DatabasePtr db = frame->m_SQLServer->GetDatabases()->Item("TarnSample");
    SQLDMO::_QueryResultsPtr results = db->ExecuteWithResults(query.c_str());
    return static_cast<const char*>(results->GetColumnString(1, 1));
}

HTREEITEM TableDesignTest::ClickThrough(std::initializer_list<const char*> path)
{
    return ClickThrough(std::vector<const char*>(path));
}

HTREEITEM TableDesignTest::ClickThrough(const std::vector<const char*>& path)
{
    CObjectBrowseTreeCtrl& tree = frame->GetObjectTree();
    HTREEITEM hItem = tree.GetRootItem();
    for (const char* text : path) {
        tree.Expand(hItem, TVE_EXPAND);
        Pump();
        HTREEITEM hChild = TreeChildNamed(tree, hItem, text);
        if (hChild == nullptr)
            return nullptr;
        tree.EnsureVisible(hChild);
        Pump();
        CRect rect;
        if (!tree.GetItemRect(hChild, rect, TRUE))
            return nullptr;
        Click(tree.GetSafeHwnd(), rect.left + 3, rect.CenterPoint().y);
        hItem = hChild;
    }
    return hItem;
}

}  // namespace tw::test
