// One click of the mouse on an entry of a tree, a list view or a list box that
// sits in a child dialog nested in a dialog (directly, inside a container
// window as a tab window holds its pages, or in a page within a page): the
// entry is selected, the control has the focus, and the page that holds it
// hears of the change as it would from a user.
#include <string>
#include <vector>

#include "platform/win32/dialog/windlg.h"
#include "platform/win32/resource/DialogTemplate.h"
#include "tests/platform/comctl/CommonControlTest.h"

namespace tw::comctl::test {
namespace {

// The id of every test control, and the only id NestedPageProc answers.
constexpr int kNestedControlId = 300;
constexpr const char* kNestedContainerClass = "TwNestedContainer";

// Filled only by NestedPageProc. SetUp clears it, and the test clears it again before each click.
std::vector<std::string> g_nestedPageLog;

// For a tree, reads the item's label into a 64-byte buffer. For any other control it returns an
// empty string.
std::string NestedEntryText(HWND control, bool tree, HTREEITEM item)
{
    char text[64] = {};
    if (tree) {
        TVITEM tvi{};
        tvi.mask = TVIF_TEXT;
        tvi.hItem = item;
        tvi.pszText = text;
        tvi.cchTextMax = sizeof text;
        SendMessage(control, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&tvi));
    }
    return text;
}

// The page writes down what its control tells it.
INT_PTR CALLBACK NestedPageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Returning FALSE from WM_INITDIALOG keeps the dialog manager from setting the focus itself.
    if (message == WM_INITDIALOG)
        return FALSE;
    // A list box reports through WM_COMMAND with LBN_SELCHANGE, sent because of LBS_NOTIFY. The
    // current selection is logged, for example "selected 1".
    if (message == WM_COMMAND && LOWORD(wParam) == kNestedControlId && HIWORD(wParam) == LBN_SELCHANGE) {
        const auto index = SendMessage(reinterpret_cast<HWND>(lParam), LB_GETCURSEL, 0, 0);
        g_nestedPageLog.push_back("selected " + std::to_string(index));
        return TRUE;
    }
    if (message != WM_NOTIFY)
        return FALSE;
    const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
    if (nm->idFrom != kNestedControlId)
        return FALSE;
    switch (nm->code) {
    case NM_CLICK:
        g_nestedPageLog.push_back("click");
        break;
    case TVN_SELCHANGED: {
        const auto* tv = reinterpret_cast<const NMTREEVIEW*>(nm);
        g_nestedPageLog.push_back(std::string("selected ") + NestedEntryText(nm->hwndFrom, true, tv->itemNew.hItem) +
                                  (tv->action == TVC_BYMOUSE ? " by mouse" : " otherwise"));
        break;
    }
    case LVN_ITEMCHANGED: {
        const auto* lv = reinterpret_cast<const NMLISTVIEW*>(nm);
        // Only a change into the selected state is logged, so other state changes add nothing.
        if ((lv->uNewState & LVIS_SELECTED) && !(lv->uOldState & LVIS_SELECTED))
            g_nestedPageLog.push_back("selected " + std::to_string(lv->iItem));
        break;
    }
    default:
        break;
    }
    // A dialog procedure hands back its WM_NOTIFY result through DWLP_MSGRESULT. Returning TRUE
    // says the message was handled.
    SetWindowLongPtr(hwnd, DWLP_MSGRESULT, 0);
    return TRUE;
}

INT_PTR CALLBACK NestedOuterProc(HWND, UINT message, WPARAM, LPARAM)
{
    // TRUE lets the dialog manager give the default focus in the outer dialog.
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

std::vector<BYTE> NestedTemplate(DWORD style, short cx, short cy)
{
    tw::res::DialogTemplate t;
    // DS_SETFONT makes the template carry the point size and typeface. The 10 by 10 dialog-unit
    // size is replaced later by MoveWindow.
    t.style = style | DS_SETFONT;
    t.cx = cx;
    t.cy = cy;
    t.pointSize = 8;
    t.typeface = "MS Sans Serif";
    return tw::res::WriteDialogTemplate(t);
}

enum class Nesting { PageInDialog, PageInContainer, PageInPage };
enum class Kind { Tree, ListView, ListBox };

class NestedDialogClickTest : public CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        // RegisterClass fails for a class name that is already registered, so the static registers
        // the class once and later tests reuse the result.
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = DefWindowProc;
            wc.lpszClassName = kNestedContainerClass;
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        g_nestedPageLog.clear();
    }

    void TearDown() override
    {
        // Destroys the outer dialog if it still exists, before the base class tears down.
        if (IsWindow(outer))
            DestroyWindow(outer);
        CommonControlTest::TearDown();
    }

    HWND Page(HWND parent, int x, int y, int cx, int cy)
    {
        // DS_CONTROL makes the page a child dialog that is navigated as part of its parent dialog.
        const std::vector<BYTE> bytes = NestedTemplate(WS_CHILD | WS_VISIBLE | DS_CONTROL, 10, 10);
        HWND page = CreateDialogIndirectParam(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), parent,
                                              NestedPageProc, 0);
        EXPECT_NE(page, nullptr);
        MoveWindow(page, x, y, cx, cy, TRUE);
        return page;
    }

    // The dialog at an odd place on the screen and the page of the control, nested as asked.
    HWND MakePage(Nesting nesting)
    {
        const std::vector<BYTE> bytes = NestedTemplate(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 10, 10);
        outer = CreateDialogIndirectParam(nullptr, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), parent,
                                          NestedOuterProc, 0);
        EXPECT_NE(outer, nullptr);
        // The offsets at each level make screen and client coordinates differ everywhere, so a
        // point mapped wrongly misses "Beta".
        MoveWindow(outer, 137, 91, 420, 360, TRUE);
        switch (nesting) {
        case Nesting::PageInDialog:
            return Page(outer, 13, 17, 380, 290);
        case Nesting::PageInContainer: {
            // WS_EX_CONTROLPARENT lets the dialog manager reach into the container's children for
            // focus and navigation, as it does with a tab window's pages.
            HWND container = CreateWindowEx(WS_EX_CONTROLPARENT, kNestedContainerClass, "", WS_CHILD | WS_VISIBLE,
                                            9, 11, 390, 300, outer, reinterpret_cast<HMENU>(200), nullptr, nullptr);
            return Page(container, 5, 23, 370, 260);
        }
        case Nesting::PageInPage:
            // The inner page's parent is the outer page.
            return Page(Page(outer, 7, 9, 390, 300), 11, 19, 360, 260);
        }
        return nullptr;
    }

    // The control with the entries "Alpha", "Beta" and "Gamma", none selected.
    HWND MakeControl(HWND page, Kind kind)
    {
        const char* cls = kind == Kind::Tree ? WC_TREEVIEW : kind == Kind::ListView ? WC_LISTVIEW : "ListBox";
        DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;
        if (kind == Kind::Tree)
            style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
        else if (kind == Kind::ListView)
            style |= LVS_LIST | LVS_SHOWSELALWAYS;
        else
            style |= LBS_NOTIFY;
        // Every control gets kNestedControlId, which is what the page procedure filters on.
        HWND control = CreateWindowEx(0, cls, "", style, 21, 27, 220, 150, page,
                                      reinterpret_cast<HMENU>(kNestedControlId), nullptr, nullptr);
        EXPECT_NE(control, nullptr);
        for (const char* text : {"Alpha", "Beta", "Gamma"}) {
            if (kind == Kind::Tree) {
                TVINSERTSTRUCT insert{};
                insert.hParent = TVI_ROOT;
                insert.hInsertAfter = TVI_LAST;
                insert.item.mask = TVIF_TEXT;
                insert.item.pszText = const_cast<LPSTR>(text);
                // Only trees fill entries. BetaPoint and BetaSelected read entries[1] as Beta.
                entries.push_back(
                    reinterpret_cast<HTREEITEM>(SendMessage(control, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert))));
            } else if (kind == Kind::ListView) {
                LVITEM item{};
                item.mask = LVIF_TEXT;
                // Index 99 is past the end, so each item lands after the ones before it.
                item.iItem = 99;
                item.pszText = const_cast<LPSTR>(text);
                SendMessage(control, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
            } else {
                SendMessage(control, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            }
        }
        return control;
    }

    // Where a user points to take "Beta": the middle of its label.
    POINT BetaPoint(HWND control, Kind kind)
    {
        RECT rect{};
        if (kind == Kind::Tree) {
            *reinterpret_cast<HTREEITEM*>(&rect) = entries[1];
            EXPECT_TRUE(SendMessage(control, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
        } else if (kind == Kind::ListView) {
            rect.left = LVIR_LABEL;
            EXPECT_TRUE(SendMessage(control, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect)));
        } else {
            EXPECT_NE(SendMessage(control, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect)), LB_ERR);
        }
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    bool BetaSelected(HWND control, Kind kind)
    {
        // A tree's caret item is its selected item.
        if (kind == Kind::Tree)
            return reinterpret_cast<HTREEITEM>(SendMessage(control, TVM_GETNEXTITEM, TVGN_CARET, 0)) == entries[1];
        if (kind == Kind::ListView)
            return SendMessage(control, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == 1;
        return SendMessage(control, LB_GETCURSEL, 0, 0) == 1;
    }

    HWND outer = nullptr;
    std::vector<HTREEITEM> entries;
};

TEST_F(NestedDialogClickTest, OneClickSelectsTheEntryUnderIt)
{
    struct Case {
        const char* what;
        Nesting nesting;
        Kind kind;
        std::vector<std::string> heard;  // by the page, in order
    };
    // Trees and list views report the selection before the click notification. A list box sends
    // only its selection change.
    const std::vector<std::string> tree = {"selected Beta by mouse", "click"};
    const std::vector<std::string> list = {"selected 1", "click"};
    const std::vector<std::string> box = {"selected 1"};
    const Case cases[] = {
        {"tree, page in dialog", Nesting::PageInDialog, Kind::Tree, tree},
        {"tree, page in container", Nesting::PageInContainer, Kind::Tree, tree},
        {"tree, page in page", Nesting::PageInPage, Kind::Tree, tree},
        {"list view, page in dialog", Nesting::PageInDialog, Kind::ListView, list},
        {"list view, page in container", Nesting::PageInContainer, Kind::ListView, list},
        {"list view, page in page", Nesting::PageInPage, Kind::ListView, list},
        {"list box, page in dialog", Nesting::PageInDialog, Kind::ListBox, box},
        {"list box, page in container", Nesting::PageInContainer, Kind::ListBox, box},
        {"list box, page in page", Nesting::PageInPage, Kind::ListBox, box},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        entries.clear();
        HWND control = MakeControl(MakePage(c.nesting), c.kind);
        // Pumping and then clearing drops whatever creation and showing sent to the page.
        Pump();
        g_nestedPageLog.clear();
        const POINT beta = BetaPoint(control, c.kind);
        Click(control, beta.x, beta.y);
        EXPECT_TRUE(BetaSelected(control, c.kind));
        EXPECT_EQ(GetFocus(), control);
        // The click must leave the outer dialog active as well as the control focused.
        EXPECT_EQ(GetActiveWindow(), outer);
        EXPECT_EQ(g_nestedPageLog, c.heard);
        // Destroyed on each pass, so the next MakePage builds a new outer dialog and sets outer
        // again.
        DestroyWindow(outer);
        Pump();
    }
}

}  // namespace
}  // namespace tw::comctl::test
