// The program's trees and lists that sit in pages of a sheet, taken by one
// click of the mouse as a user takes them: Tools/Options (its tree of pages
// and the script font page's items) and Customize (its commands, toolbars,
// keyboard and mouse pages). The entry under the click is the one selected.
#include <functional>
#include <string>

#include "platform/mfc/CCheckListBox.h"
#include "platform/mfc/CPropertySheet.h"
#include "platform/mfc/CTreeCtrl.h"
#include "ui/controls/KtvPPropertySheet.h"
#include "resources/CustomizeIds.h"
#include "tests/app/mainwindow/MainWindowFixture.h"
#include "tests/scripts/DialogSteps.h"
#include "ui/commandbars/KtvPToolbarCustomize.h"

namespace scriptstest {
namespace {

// This command sent to the frame opens Tools/Options.
constexpr UINT kToolsOptions = 32816;
// This is the id of the list box on the script font page.
constexpr int kOptionsPageItems = 1825;
// A zero id asks ShowControl for the sheet's tree of pages, which no page holds.
constexpr int kNoControl = 0;  // the sheet's own tree of pages

// The kind chooses how ClickAnEntry finds the entry's rectangle and reads the selection back;
// CheckListText is a list box clicked on its text, right of the check box.
enum class Kind { Tree, ListView, ListBox, CheckListText };

// This carries the wanted id into the enumeration callback and the first match back out.
struct NestedFindData {
    int nID;
    HWND found;
};

// The visible window with the id anywhere below the sheet (in its pages).
HWND VisibleDescendant(HWND hSheet, int nID)
{
    NestedFindData data{nID, nullptr};
    ::EnumChildWindows(
        hSheet,
        [](HWND hwnd, LPARAM lParam) {
            auto* d = reinterpret_cast<NestedFindData*>(lParam);
            // EnumChildWindows walks all descendants, not just direct children; controls of hidden
            // pages are passed over, and returning FALSE stops at the first match.
            if (::GetDlgCtrlID(hwnd) != d->nID || !::IsWindowVisible(hwnd))
                return TRUE;
            d->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&data));
    return data.found;
}

class NestedDialogClicksTest : public tw::test::MainWindowTest {
protected:
    void TearDown() override
    {
        // The Customize sheet is modeless and is reached through a static pointer; it is destroyed
        // here so a case that failed midway leaves no sheet open for the next test.
        if (CKtvPToolbarCustomize* pSheet = CKtvPToolbarCustomize::m_pCustomizeSheet)
            pSheet->DestroyWindow();
        Pump();
        MainWindowTest::TearDown();
    }

    // Makes the page that shows the control active and gives the control.
    HWND ShowControl(CPropertySheet& sheet, int nID)
    {
        // A sheet that is not a CKtvPPropertySheet makes this reference cast throw std::bad_cast.
        if (nID == kNoControl)
            return dynamic_cast<CKtvPPropertySheet&>(sheet).GetTree().GetSafeHwnd();
        for (int i = 0; i < sheet.GetPageCount(); i++) {
            // Each page is activated and pumped so its controls exist and are visible before the
            // search; the sheet stays on the page that holds the control.
            sheet.SetActivePage(i);
            Pump();
            if (HWND hControl = VisibleDescendant(sheet.GetSafeHwnd(), nID))
                return hControl;
        }
        return nullptr;
    }

    // Clicks the second entry shown (or the first when it is the selected
    // one) and tells whether the click selected it.
    void ClickAnEntry(HWND hControl, Kind kind)
    {
        RECT rect{};
        std::function<bool()> selected;
        if (kind == Kind::Tree) {
            const auto next = [hControl](UINT how, HTREEITEM from) {
                return reinterpret_cast<HTREEITEM>(
                    ::SendMessage(hControl, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(from)));
            };
            // The second visible item is clicked unless it is already the caret, since clicking a
            // selected item would prove nothing. With one visible item this is null and the
            // assertion fails.
            HTREEITEM hItem = next(TVGN_NEXTVISIBLE, next(TVGN_FIRSTVISIBLE, nullptr));
            if (hItem == next(TVGN_CARET, nullptr))
                hItem = next(TVGN_FIRSTVISIBLE, nullptr);
            ASSERT_NE(hItem, nullptr) << "an entry to click";
            *reinterpret_cast<HTREEITEM*>(&rect) = hItem;
            // On input, TVM_GETITEMRECT reads the item handle from the rectangle's first bytes;
            // TRUE asks for the text's rectangle only.
            ASSERT_TRUE(::SendMessage(hControl, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
            selected = [=] { return next(TVGN_CARET, nullptr) == hItem; };
        } else if (kind == Kind::ListView) {
            const int nCount = static_cast<int>(::SendMessage(hControl, LVM_GETITEMCOUNT, 0, 0));
            ASSERT_GE(nCount, 1) << "an entry to click";
            const int nSelected = static_cast<int>(
                ::SendMessage(hControl, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
            // For example, with item 1 selected, item 0 is clicked; with a single item, item 0 is
            // clicked even if it is selected; otherwise item 1 is clicked.
            const int nItem = nSelected == 1 || nCount == 1 ? 0 : 1;
            rect.left = LVIR_LABEL;
            ASSERT_TRUE(::SendMessage(hControl, LVM_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(&rect)));
            selected = [=] {
                return ::SendMessage(hControl, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) == nItem;
            };
        } else {
            ASSERT_GE(::SendMessage(hControl, LB_GETCOUNT, 0, 0), 2) << "entries to click";
            const int nItem = ::SendMessage(hControl, LB_GETCURSEL, 0, 0) == 1 ? 0 : 1;
            ::SendMessage(hControl, LB_SETTOPINDEX, 0, 0);
            ASSERT_NE(::SendMessage(hControl, LB_GETITEMRECT, nItem, reinterpret_cast<LPARAM>(&rect)), LB_ERR);
            if (kind == Kind::CheckListText)
                rect.left += 20;  // past the box, on the text
            selected = [=] { return ::SendMessage(hControl, LB_GETCURSEL, 0, 0) == nItem; };
        }
        Click(hControl, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        EXPECT_TRUE(selected()) << "the entry under the click";
        // A user's click also gives the control the focus.
        EXPECT_EQ(::GetFocus(), hControl);
    }
};

struct NestedClickCase {
    const char* what;
    int nID;
    Kind kind;
    int nFirst = 0;  // a button of the page clicked before, which lets the control take input
};

TEST_F(NestedDialogClicksTest, OptionsSheetTreeAndPages)
{
    const NestedClickCase cases[] = {
        {"the tree of pages", kNoControl, Kind::Tree},
        {"the script font page's items", kOptionsPageItems, Kind::ListBox},
    };
    for (const NestedClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The Options sheet is modal, so its clicks run as a step inside its loop, and the step
        // cancels the sheet after the click.
        DialogSteps dialogs({[&](HWND hSheet) {
            auto* pSheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(hSheet));
            ASSERT_NE(pSheet, nullptr);
            const HWND hControl = ShowControl(*pSheet, c.nID);
            ASSERT_NE(hControl, nullptr);
            ClickAnEntry(hControl, c.kind);
            DialogSteps::Press(hSheet, IDCANCEL);
        }});
        // SendMessage returns only once the modal sheet has closed.
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(kToolsOptions, 0), 0);
        Pump();
        // Exactly one dialog, the sheet, must appear; a second would mean the click opened
        // something.
        EXPECT_EQ(dialogs.captions, std::vector<std::string>{"Options"});
    }
}

TEST_F(NestedDialogClicksTest, CustomizeSheetPages)
{
    const NestedClickCase cases[] = {
        {"commands: categories", IDC_KTVP_CATEGORY_LIST, Kind::ListBox},
        {"commands: commands", IDC_KTVP_COMMANDS_LIST, Kind::ListBox},
        {"toolbars: a toolbar's name", IDC_KTVP_TOOLBAR_LIST, Kind::CheckListText},
        {"keyboard: commands", IDC_KTVP_KEY_COMMANDS, Kind::ListBox},
        {"mouse: views", IDC_KTVP_MOUSE_VIEWS, Kind::ListView},
        {"mouse: commands", IDC_KTVP_MOUSE_COMMANDS, Kind::ListBox, IDC_KTVP_MOUSE_USE_DBLCLK},
    };
    for (const NestedClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Customize needs no DialogSteps: it returns at once and leaves its sheet open, found
        // through the static pointer.
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_TW_CUSTOMIZE, 0), 0);
        Pump();
        CKtvPToolbarCustomize* pSheet = CKtvPToolbarCustomize::m_pCustomizeSheet;
        ASSERT_NE(pSheet, nullptr);
        const HWND hControl = ShowControl(*pSheet, c.nID);
        ASSERT_NE(hControl, nullptr);
        if (c.nFirst != 0) {
            const HWND hFirst = ::GetDlgItem(::GetParent(hControl), c.nFirst);
            RECT rect{};
            ASSERT_TRUE(::GetClientRect(hFirst, &rect));
            // The button is clicked six pixels in from its left edge, at mid height, after which
            // the control must accept input.
            Click(hFirst, 6, rect.bottom / 2);
            ASSERT_TRUE(::IsWindowEnabled(hControl));
        }
        ClickAnEntry(hControl, c.kind);
        // Each case closes its sheet so the next opens a fresh one.
        pSheet->DestroyWindow();
        Pump();
    }
}

}  // namespace
}  // namespace scriptstest
