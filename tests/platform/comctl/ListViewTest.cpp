/*
 * Drives a report-style list view through the fixture's input helpers and list-view messages, and
 * checks what it reports to its parent and how it lays out, paints, edits, sorts and deletes rows.
 * SetUp builds the list, installs OnNotify as the onNotify handler and empties transcript, so each
 * test starts with the list focused and nothing recorded. OnNotify turns the notifications the
 * tests care about into one text line each, and tests compare transcript with expected lines.
 * Tests that need other replies, such as custom draw or display text, replace onNotify with their
 * own lambda. The small wrappers cover the list-view messages the tests repeat.
 */
#include <string>
#include <vector>

#include "platform/win32/kernel/ProcessClock.h"
#include "tests/platform/comctl/CommonControlTest.h"

namespace tw::comctl::test {
namespace {

// A report view with columns "Name", "Type" and "Size" and the rows
// orders/Table/12, items/Table/4 and notes/View/0 (lParam 10, 20, 30), whose
// notifications are written as readable lines.
class ListViewTest : public CommonControlTest {
protected:
    // The base SetUp must run first. A failed ASSERT here returns from SetUp only, which skips the
    // rest of the set-up.
    void SetUp() override
    {
        CommonControlTest::SetUp();
        list = Make(WC_LISTVIEW, LVS_REPORT | LVS_EDITLABELS | LVS_SHOWSELALWAYS, RECT{10, 10, 310, 210});
        ASSERT_NE(list, nullptr);
        const char* columns[] = {"Name", "Type", "Size"};
        // Column i is inserted at index i with iSubItem i, so it shows sub-item i. Each column is
        // 80 wide, which puts them at x 0–80, 80–160 and 160–240; the hit-test, click and pixel
        // tests depend on those spans.
        for (int i = 0; i < 3; ++i) {
            LVCOLUMN column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
            column.pszText = const_cast<LPSTR>(columns[i]);
            column.cx = 80;
            column.iSubItem = i;
            ASSERT_EQ(SendMessage(list, LVM_INSERTCOLUMN, i, reinterpret_cast<LPARAM>(&column)), i);
        }
        AddRow("orders", "Table", "12", 10);
        AddRow("items", "Table", "4", 20);
        AddRow("notes", "View", "0", 30);
        // The handler is installed after the rows exist, and transcript is cleared after SetFocus
        // and Pump, so nothing from set-up is left for the tests to see.
        onNotify = [this](NMHDR* nm) { return OnNotify(nm); };
        SetFocus(list);
        Pump();
        transcript.clear();
    }

    // Asks for the end of the list, then sets sub-items 1 and 2 on the index LVM_INSERTITEM
    // returns, which is where the row actually landed.
    void AddRow(const char* name, const char* type, const char* size, LPARAM param)
    {
        LVITEM item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = int(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        item.pszText = const_cast<LPSTR>(name);
        item.lParam = param;
        const int index = int(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
        SetText(index, 1, type);
        SetText(index, 2, size);
    }
    void SetText(int index, int subItem, const char* text)
    {
        LVITEM item{};
        item.iSubItem = subItem;
        item.pszText = const_cast<LPSTR>(text);
        SendMessage(list, LVM_SETITEMTEXT, index, reinterpret_cast<LPARAM>(&item));
    }
    // Reads into a 64-byte buffer, so a longer text comes back cut short. The buffer starts
    // zeroed, so a read that fails yields an empty string.
    std::string Text(int index, int subItem = 0)
    {
        char buffer[64] = {};
        LVITEM item{};
        item.iSubItem = subItem;
        item.pszText = buffer;
        item.cchTextMax = sizeof buffer;
        SendMessage(list, LVM_GETITEMTEXT, index, reinterpret_cast<LPARAM>(&item));
        return buffer;
    }
    // LVM_GETITEMRECT takes the wanted part of the item (LVIR_BOUNDS, LVIR_LABEL and so on) in
    // rect.left and overwrites the whole rect with the result.
    RECT ItemRect(int index, int code)
    {
        RECT rect{};
        rect.left = code;
        SendMessage(list, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    // The default mask 0xFFFF asks for every bit of the low word, including the state-image bits
    // that check boxes use.
    UINT State(int index, UINT mask = 0xFFFF) { return UINT(SendMessage(list, LVM_GETITEMSTATE, index, mask)); }
    // Only the bits in mask change. For example, state kSelFocus with mask kSelFocus selects and
    // focuses the item and leaves its check-box bits alone.
    void SetState(int index, UINT state, UINT mask)
    {
        LVITEM item{};
        item.state = state;
        item.stateMask = mask;
        SendMessage(list, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item));
    }

    // Both casts view the same NMHDR. Only the one that matches nm->code is read.
    LRESULT OnNotify(NMHDR* nm)
    {
        auto* lv = reinterpret_cast<NMLISTVIEW*>(nm);
        auto* disp = reinterpret_cast<NMLVDISPINFO*>(nm);
        switch (nm->code) {
        case LVN_COLUMNCLICK:
            transcript.push_back("COLUMNCLICK " + std::to_string(lv->iItem) + " " + std::to_string(lv->iSubItem));
            break;
        case LVN_ITEMCHANGED:
            // Only state changes are written, as "CHANGED item new old lParam". Since LVIS_FOCUSED
            // is 1 and LVIS_SELECTED is 2, row 0 gaining both gives "CHANGED 0 3 0 10".
            if (lv->uChanged & LVIF_STATE)
                transcript.push_back("CHANGED " + std::to_string(lv->iItem) + " " + std::to_string(lv->uNewState) +
                                     " " + std::to_string(lv->uOldState) + " " + std::to_string(lv->lParam));
            break;
        case LVN_BEGINLABELEDIT:
            // Breaking returns 0, which lets the edit start. pszText holds the label as it was
            // before the edit.
            transcript.push_back("BEGINEDIT " + std::to_string(disp->item.iItem) + " " + disp->item.pszText);
            break;
        case LVN_ENDLABELEDIT:
            // pszText is null when the edit is cancelled, written as "(null)". Returning TRUE
            // accepts a typed label, which is how Enter renames the item.
            transcript.push_back("ENDEDIT " + std::to_string(disp->item.iItem) + " " +
                                 (disp->item.pszText ? disp->item.pszText : "(null)"));
            return TRUE;
        case LVN_DELETEITEM:
            transcript.push_back("DELETE " + std::to_string(lv->iItem) + " " + std::to_string(lv->lParam));
            break;
        case NM_CLICK:
        case NM_DBLCLK: {
            auto* act = reinterpret_cast<NMITEMACTIVATE*>(nm);
            transcript.push_back(std::string(nm->code == NM_CLICK ? "CLICK " : "DBLCLK ") +
                                 std::to_string(act->iItem) + " " + std::to_string(act->iSubItem));
            break;
        }
        case LVN_ITEMACTIVATE:
            transcript.push_back("ACTIVATE " + std::to_string(reinterpret_cast<NMITEMACTIVATE*>(nm)->iItem));
            break;
        default:
            break;
        }
        return 0;
    }
    using Lines = std::vector<std::string>;

    HWND list = nullptr;
    Lines transcript;
};

constexpr UINT kSelFocus = LVIS_SELECTED | LVIS_FOCUSED;

TEST_F(ListViewTest, HeaderClickGivesColumnClickWithTheSubItem)
{
    HWND header = reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0));
    ASSERT_TRUE(IsWindowVisible(header));
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    // Point (40, 8) of the header lies inside the first header cell. After a full repaint of the
    // list, it must still show the button face.
    EXPECT_EQ(ScreenPixel(header, 40, 8), GetSysColor(COLOR_BTNFACE)) << "the rows do not paint over the header";
    RECT second{};
    SendMessage(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    // Clicks the middle of the second header item. A column click names no item, so iItem is -1
    // and iSubItem is the column, 1.
    Click(header, (second.left + second.right) / 2, 5);
    ASSERT_FALSE(transcript.empty());
    EXPECT_EQ(transcript.back(), "COLUMNCLICK -1 1");
}

TEST_F(ListViewTest, ArrowKeysMoveSelectionAndFocusWithChangeNotifications)
{
    Key(VK_DOWN);  // nothing focused yet: the first item
    Key(VK_DOWN);
    // Worked through: the first Down takes row 0 from 0 to 3. The second Down takes row 0 from 3
    // to 1 (selection lost) and then from 1 to 0 (focus lost), and finally row 1 from 0 to 3.
    EXPECT_EQ(transcript, (Lines{"CHANGED 0 3 0 10", "CHANGED 0 1 3 10", "CHANGED 0 0 1 10", "CHANGED 1 3 0 20"}))
        << "selection leaves the old item, then its focus, then both arrive on the new one";
    transcript.clear();
    // Holding Shift extends the selection. Row 1 stays selected but loses focus, and row 2 becomes
    // selected and focused. Two rows are then selected, and the first selected row found from the
    // start is 1.
    input.KeyDown(VK_SHIFT);
    Key(VK_DOWN);
    input.KeyUp(VK_SHIFT);
    Pump();
    EXPECT_EQ(State(1, kSelFocus), UINT(LVIS_SELECTED));
    EXPECT_EQ(State(2, kSelFocus), kSelFocus);
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, -1, LVNI_FOCUSED), 2);
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, -1, LVNI_SELECTED), 1);
}

TEST_F(ListViewTest, F2TypedTextAndEnterRenameTheItemAndEscGivesNull)
{
    // F2 edits the focused item, so row 1 ("items") is focused first.
    SetState(1, kSelFocus, kSelFocus);
    transcript.clear();
    Key(VK_F2);
    // The list has an edit control only while a label is being edited.
    HWND edit = reinterpret_cast<HWND>(SendMessage(list, LVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(edit, nullptr);
    Type("stock");
    Key(VK_RETURN);
    EXPECT_EQ(transcript, (Lines{"BEGINEDIT 1 items", "ENDEDIT 1 stock"}));
    EXPECT_EQ(Text(1), "stock");
    EXPECT_EQ(Text(1, 1), "Table") << "sub-items are untouched";

    transcript.clear();
    // The second edit starts from the new label "stock". Escape cancels it, so ENDEDIT reports
    // null, the label stays "stock" and focus returns to the list.
    Key(VK_F2);
    Type("lost");
    Key(VK_ESCAPE);
    EXPECT_EQ(transcript, (Lines{"BEGINEDIT 1 stock", "ENDEDIT 1 (null)"}));
    EXPECT_EQ(Text(1), "stock");
    EXPECT_EQ(GetFocus(), list);
}

TEST_F(ListViewTest, ClicksSelectAndReportTheSubItem)
{
    // y is the middle of row 2. x 20 lies in column 0 and x 200 in column 2 (160–240).
    const RECT row = ItemRect(2, LVIR_BOUNDS);
    const int y = (row.top + row.bottom) / 2;
    Click(list, 20, y);
    EXPECT_EQ(State(2, kSelFocus), kSelFocus);
    EXPECT_EQ(transcript.back(), "CLICK 2 0");

    // Without full-row select, a click on a sub-item selects nothing.
    Click(list, 200, y);
    EXPECT_EQ(transcript.back(), "CLICK 2 2");
    EXPECT_EQ(State(2, LVIS_SELECTED), 0u);

    // With full-row select, the same click on sub-item 2 now selects row 2. Ctrl-clicking row 0
    // then adds it, giving two selected rows.
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    Click(list, 200, y);
    EXPECT_EQ(State(2, LVIS_SELECTED), UINT(LVIS_SELECTED));
    const RECT first = ItemRect(0, LVIR_BOUNDS);
    input.KeyDown(VK_CONTROL);
    Click(list, 20, (first.top + first.bottom) / 2);
    input.KeyUp(VK_CONTROL);
    Pump();
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 2);

    transcript.clear();
    DoubleClick(list, 20, (first.top + first.bottom) / 2);
    // Waiting just past the double-click time gives a delayed label edit time to start. The last
    // line must still be the activation.
    Advance(GetDoubleClickTime() + 1);
    EXPECT_EQ(transcript.back(), "ACTIVATE 0") << "a double click does not edit the label";
    EXPECT_NE(std::find(transcript.begin(), transcript.end(), "DBLCLK 0 0"), transcript.end());

    // A single click on the focused item's label edits it after the double-click time.
    transcript.clear();
    Click(list, 20, (first.top + first.bottom) / 2);
    EXPECT_EQ(transcript.back(), "CLICK 0 0");
    // The test expects the edit only after the double-click time has passed, not at the click
    // itself.
    Advance(GetDoubleClickTime());
    EXPECT_EQ(transcript.back(), "BEGINEDIT 0 orders");
}

// One probe: an x in client coordinates, and the item, sub-item and flags expected there.
struct ListHitCase {
    int x;
    int item;
    int subItem;
    UINT flags;
};

TEST_F(ListViewTest, SubItemHitTesting)
{
    const RECT row = ItemRect(1, LVIR_BOUNDS);
    const int y = (row.top + row.bottom) / 2;
    // On row 1, x 10, 100 and 200 fall in columns 0, 1 and 2, each on a label.
    const ListHitCase cases[] = {
        {10, 1, 0, LVHT_ONITEMLABEL}, {100, 1, 1, LVHT_ONITEMLABEL}, {200, 1, 2, LVHT_ONITEMLABEL},
    };
    for (const ListHitCase& c : cases) {
        LVHITTESTINFO info{};
        info.pt = POINT{c.x, y};
        EXPECT_EQ(SendMessage(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&info)), c.item) << c.x;
        EXPECT_EQ(info.iSubItem, c.subItem) << c.x;
        EXPECT_EQ(info.flags, c.flags) << c.x;
    }
    LVHITTESTINFO below{};
    // y 180 lies below the three rows, inside the 200-pixel-high list, so nothing is hit: the
    // result is -1 with LVHT_NOWHERE.
    below.pt = POINT{10, 180};
    EXPECT_EQ(SendMessage(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&below)), -1);
    EXPECT_EQ(below.flags, UINT(LVHT_NOWHERE));
}

// Gets the items' lParam values. Returning b - a puts larger values first, so 10, 20 and 30 sort
// to notes (30), items (20) and orders (10).
int CALLBACK RowsByParamDescending(LPARAM a, LPARAM b, LPARAM) { return int(b - a); }

TEST_F(ListViewTest, SortingMovesRowsWithTheirStates)
{
    // orders (row 0) is selected and focused before the sort. Afterwards it is row 2, and both its
    // states and the focus index go with it.
    SetState(0, kSelFocus, kSelFocus);
    ASSERT_TRUE(SendMessage(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&RowsByParamDescending)));
    EXPECT_EQ(Text(0), "notes");
    EXPECT_EQ(Text(0, 1), "View");
    EXPECT_EQ(Text(2), "orders");
    EXPECT_EQ(State(2, kSelFocus), kSelFocus);
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, -1, LVNI_FOCUSED), 2);
}

// A comparison that reads the list while it sorts: each item found by its
// data and compared by its text, descending.
HWND g_sortedList = nullptr;
// Needs g_sortedList set before the sort starts. LVM_FINDITEM with -1 searches from the first item
// for the lParam, then the label of that index is read back.
int CALLBACK RowsByTextDescending(LPARAM a, LPARAM b, LPARAM)
{
    auto textOf = [](LPARAM param) {
        LVFINDINFO find{};
        find.flags = LVFI_PARAM;
        find.lParam = param;
        const int index = int(SendMessage(g_sortedList, LVM_FINDITEM, WPARAM(-1), reinterpret_cast<LPARAM>(&find)));
        char text[64] = {};
        LVITEM item{};
        item.iSubItem = 0;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessage(g_sortedList, LVM_GETITEMTEXT, WPARAM(index), reinterpret_cast<LPARAM>(&item));
        return std::string(text);
    };
    const std::string ta = textOf(a), tb = textOf(b);
    // std::string compares bytes, so case counts. Returning 1 when ta < tb places a after b, which
    // gives orders, notes, items.
    return ta == tb ? 0 : ta < tb ? 1 : -1;
}

TEST_F(ListViewTest, ACallbackMayReadTheListWhileItSorts)
{
    // The comparison ignores its third argument, so this global is its only way to reach the list.
    g_sortedList = list;
    ASSERT_TRUE(SendMessage(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&RowsByTextDescending)));
    EXPECT_EQ(Text(0), "orders");
    EXPECT_EQ(Text(1), "notes");
    EXPECT_EQ(Text(2), "items");
}

TEST_F(ListViewTest, CallbackTextIsAskedForPerSubItem)
{
    // Adds a fourth row at index 3 whose label and sub-item 2 are LPSTR_TEXTCALLBACK, so the list
    // must ask the parent for those texts.
    LVITEM item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = 3;
    item.pszText = LPSTR_TEXTCALLBACK;
    item.lParam = 77;
    SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    SetText(3, 2, LPSTR_TEXTCALLBACK);
    // Writes the row, sub-item and lParam it is asked about into the list's buffer, bounded by
    // cchTextMax.
    onNotify = [](NMHDR* nm) -> LRESULT {
        if (nm->code == LVN_GETDISPINFO) {
            auto* disp = reinterpret_cast<NMLVDISPINFO*>(nm);
            snprintf(disp->item.pszText, size_t(disp->item.cchTextMax), "row %d cell %d (%d)", disp->item.iItem,
                     disp->item.iSubItem, int(disp->item.lParam));
        }
        return 0;
    };
    EXPECT_EQ(Text(3), "row 3 cell 0 (77)");
    EXPECT_EQ(Text(3, 2), "row 3 cell 2 (77)");
    // Sub-item 1 was never set. Had it been asked for, it would read "row 3 cell 1 (77)", so the
    // expected empty text shows it is not asked for.
    EXPECT_EQ(Text(3, 1), "");
    // LVM_GETSTRINGWIDTH measures a string in the list's font, so the longer string must measure
    // wider.
    EXPECT_GT(SendMessage(list, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>("orders and items")),
              SendMessage(list, LVM_GETSTRINGWIDTH, 0, reinterpret_cast<LPARAM>("orders")));
}

TEST_F(ListViewTest, CustomDrawColoursEachSubItem)
{
    std::vector<std::string> stages;
    // Asks for item notifications at prepaint and for sub-item notifications for each item. Each
    // sub-item stage is logged as "item.subItem".
    onNotify = [&](NMHDR* nm) -> LRESULT {
        if (nm->code != NM_CUSTOMDRAW)
            return 0;
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(nm);
        switch (cd->nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT:
            return CDRF_NOTIFYSUBITEMDRAW;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
            stages.push_back(std::to_string(cd->nmcd.dwItemSpec) + "." + std::to_string(cd->iSubItem));
            if (cd->nmcd.dwItemSpec == 1 && cd->iSubItem == 1)
                cd->clrTextBk = RGB(255, 255, 0);
            return CDRF_DODEFAULT;
        default:
            return CDRF_DODEFAULT;
        }
    };
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    // Three rows by three columns, row by row.
    EXPECT_EQ(stages, (Lines{"0.0", "0.1", "0.2", "1.0", "1.1", "1.2", "2.0", "2.1", "2.2"}));
    const RECT row = ItemRect(1, LVIR_BOUNDS);
    // x 158 lies in column 1 (80–160) and x 238 in column 2 (160–240). row.top + 1 lies inside row
    // 1.
    EXPECT_EQ(ScreenPixel(list, 158, row.top + 1), RGB(255, 255, 0)) << "the cell of row 1, column 1";
    EXPECT_EQ(ScreenPixel(list, 238, row.top + 1), RGB(255, 255, 255)) << "column 2 keeps the window colour";
}

TEST_F(ListViewTest, ParentMayDeleteItemsWhileTheyAreDrawn)
{
    // Empties the list from inside row 1's item prepaint. The test needs only that painting
    // finishes and that the list ends up empty.
    onNotify = [this](NMHDR* nm) -> LRESULT {
        if (nm->code != NM_CUSTOMDRAW)
            return 0;
        auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(nm);
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW;
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && cd->nmcd.dwItemSpec == 1)
            SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
        return CDRF_DODEFAULT;
    };
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(ListViewTest, LabelTipShowsTheWholeTextOfACutOffCell)
{
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_LABELTIP, LVS_EX_LABELTIP);
    SetText(0, 1, "a type name far too long for its column");
    const RECT row = ItemRect(0, LVIR_BOUNDS);
    const int y = (row.top + row.bottom) / 2;
    // x 120 lies in column 1 of row 0, whose new text is far wider than the 80-pixel column.
    MoveTo(list, 120, y);
    HWND tip = FindWindow(TOOLTIPS_CLASS, nullptr);
    ASSERT_NE(tip, nullptr);
    Advance(GetDoubleClickTime());
    EXPECT_TRUE(IsWindowVisible(tip));
    char text[80] = {};
    TOOLINFO tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = list;
    // The tool is named by the list window and uId 1, and its text is read into the 80-byte
    // buffer.
    tool.uId = 1;
    tool.lpszText = text;
    SendMessage(tip, TTM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, "a type name far too long for its column");

    // Text that fits gets no tip.
    MoveTo(list, 20, y);
    // x 20 is over "orders" in column 0, which fits, so after twice the double-click time the tip
    // must be hidden.
    Advance(GetDoubleClickTime() * 2);
    EXPECT_FALSE(IsWindowVisible(tip));
}

TEST_F(ListViewTest, CheckBoxesToggleWithSpace)
{
    // With check boxes on, each item starts with state image 1. Space on the focused item moves it
    // to 2.
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    EXPECT_EQ(State(0, LVIS_STATEIMAGEMASK), UINT(INDEXTOSTATEIMAGEMASK(1)));
    SetState(0, kSelFocus, kSelFocus);
    transcript.clear();
    Key(VK_SPACE);
    EXPECT_EQ(State(0, LVIS_STATEIMAGEMASK), UINT(INDEXTOSTATEIMAGEMASK(2)));
    // INDEXTOSTATEIMAGEMASK(n) is n << 12, so the expected line is "CHANGED 0 8195 4099 10": 8192
    // | 3 new and 4096 | 3 old, with the selection and focus bits unchanged.
    EXPECT_EQ(transcript, (Lines{"CHANGED 0 " + std::to_string(INDEXTOSTATEIMAGEMASK(2) | kSelFocus) + " " +
                                 std::to_string(INDEXTOSTATEIMAGEMASK(1) | kSelFocus) + " 10"}));
}

TEST_F(ListViewTest, DeletingKeepsFocusOnTheSameItem)
{
    // notes (row 2) is focused. Deleting row 0 moves it to index 1, and the focus goes with it.
    SetState(2, kSelFocus, kSelFocus);
    transcript.clear();
    ASSERT_TRUE(SendMessage(list, LVM_DELETEITEM, 0, 0));
    EXPECT_EQ(transcript, (Lines{"DELETE 0 10"}));
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, -1, LVNI_FOCUSED), 1);
    // There is no item 5, so the delete fails.
    EXPECT_FALSE(SendMessage(list, LVM_DELETEITEM, 5, 0));
    ASSERT_TRUE(SendMessage(list, LVM_DELETEALLITEMS, 0, 0));
    EXPECT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 0);
    // With no items left, no item is focused.
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, -1, LVNI_FOCUSED), -1);
}

TEST_F(ListViewTest, NoColumnHeaderStyleHidesTheHeader)
{
    // A second list, with id 101, below the first one.
    HWND plain = Make(WC_LISTVIEW, LVS_REPORT | LVS_NOCOLUMNHEADER, RECT{10, 220, 310, 300}, 101);
    HWND header = reinterpret_cast<HWND>(SendMessage(plain, LVM_GETHEADER, 0, 0));
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(IsWindowVisible(header));
    LVCOLUMN column{};
    column.mask = LVCF_WIDTH;
    column.cx = 100;
    SendMessage(plain, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&column));
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<LPSTR>("first");
    SendMessage(plain, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    RECT rect{};
    rect.left = LVIR_BOUNDS;
    SendMessage(plain, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rect));
    // With no visible header, the first row starts at the top of the client area.
    EXPECT_EQ(rect.top, 0) << "rows start at the top";
    EXPECT_EQ(SendMessage(plain, LVM_GETCOLUMNWIDTH, 0, 0), 100);
}

// A list with a sort style files each new item by its text, case not counted
// and by the user's word sort (a hyphen weighs nothing), whatever index it is
// given; items with equal texts keep the order they came in.
TEST_F(ListViewTest, SortStylesFileEachInsertedItemByItsText)
{
    // The index asked for, the text, and the index LVM_INSERTITEM is expected to return.
    struct Insert {
        int index;
        const char* text;
        int landed;
    };
    struct Case {
        const char* name;
        DWORD style;
        std::vector<Insert> inserts;
        Lines order;
    };
    // Worked through for the first case: tempdb lands at 0; master sorts before it, at 0; pubs
    // falls between them, at 1; model falls between master and pubs, at 1.
    const Case cases[] = {
        {"ascending, given the end", LVS_SORTASCENDING,
         {{0, "tempdb", 0}, {1, "master", 0}, {2, "pubs", 1}, {3, "model", 1}},
         {"master", "model", "pubs", "tempdb"}},
        {"ascending, given the start", LVS_SORTASCENDING,
         {{0, "b", 0}, {0, "c", 1}, {0, "a", 0}, {99, "d", 3}},
         {"a", "b", "c", "d"}},
        {"ascending, case not counted", LVS_SORTASCENDING,
         {{0, "beta", 0}, {1, "Alpha", 0}, {2, "GAMMA", 2}, {3, "delta", 2}},
         {"Alpha", "beta", "delta", "GAMMA"}},
        {"ascending, the word sort", LVS_SORTASCENDING,
         {{0, "cop", 0}, {1, "co-op", 0}, {2, "coal", 0}, {3, "Coop", 1}},
         {"coal", "Coop", "co-op", "cop"}},
        {"ascending, equal texts in the order they came", LVS_SORTASCENDING,
         {{0, "same", 0}, {0, "SAME", 1}, {0, "Same", 2}, {0, "a", 0}},
         {"a", "same", "SAME", "Same"}},
        {"descending, given the end", LVS_SORTDESCENDING,
         {{0, "master", 0}, {1, "tempdb", 0}, {2, "model", 1}, {3, "pubs", 1}},
         {"tempdb", "pubs", "model", "master"}},
        {"descending, case not counted", LVS_SORTDESCENDING,
         {{0, "beta", 0}, {0, "Alpha", 1}, {0, "GAMMA", 0}, {0, "delta", 1}},
         {"GAMMA", "delta", "beta", "Alpha"}},
        {"descending, equal texts in the order they came", LVS_SORTDESCENDING,
         {{0, "x", 0}, {0, "X", 1}, {5, "z", 0}, {0, "a", 3}},
         {"z", "x", "X", "a"}},
        {"no sort style keeps the given index", 0,
         {{0, "b", 0}, {0, "c", 0}, {2, "a", 2}},
         {"c", "b", "a"}},
    };
    // Each case gets its own window id from 200 up, and its window is destroyed at the end of the
    // pass.
    int id = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND sorted = Make(WC_LISTVIEW, LVS_REPORT | c.style, RECT{10, 220, 310, 300}, id++);
        ASSERT_NE(sorted, nullptr);
        for (const Insert& insert : c.inserts) {
            LVITEM item{};
            item.mask = LVIF_TEXT;
            item.iItem = insert.index;
            item.pszText = const_cast<LPSTR>(insert.text);
            EXPECT_EQ(SendMessage(sorted, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)), insert.landed)
                << insert.text;
        }
        Lines order;
        for (int i = 0; i < int(SendMessage(sorted, LVM_GETITEMCOUNT, 0, 0)); ++i) {
            char buffer[64] = {};
            LVITEM item{};
            item.pszText = buffer;
            item.cchTextMax = sizeof buffer;
            SendMessage(sorted, LVM_GETITEMTEXT, i, reinterpret_cast<LPARAM>(&item));
            order.push_back(buffer);
        }
        EXPECT_EQ(order, c.order);
        DestroyWindow(sorted);
    }
}

// What the parent hears and what follows the items: the insertion is reported
// at the row the item landed on, and the focused item stays focused.
TEST_F(ListViewTest, ASortedInsertReportsWhereTheItemLandedAndKeepsTheFocus)
{
    // Id 101, in the same place as the lists of the case table.
    HWND sorted = Make(WC_LISTVIEW, LVS_REPORT | LVS_SORTASCENDING, RECT{10, 220, 310, 300}, 101);
    std::vector<int> inserted;
    onNotify = [&](NMHDR* nm) {
        if (nm->hwndFrom == sorted && nm->code == LVN_INSERTITEM)
            inserted.push_back(reinterpret_cast<NMLISTVIEW*>(nm)->iItem);
        return LRESULT(0);
    };
    auto insert = [&](const char* text, LPARAM param, UINT state = 0) {
        LVITEM item{};
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
        // Asks for the end of the list. The sort style decides where the item lands.
        item.iItem = int(SendMessage(sorted, LVM_GETITEMCOUNT, 0, 0));
        item.pszText = const_cast<LPSTR>(text);
        item.lParam = param;
        item.state = state;
        item.stateMask = kSelFocus;
        return int(SendMessage(sorted, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
    };
    // Worked through: pubs lands at 0, selected and focused. master sorts before it, at 0, pushing
    // pubs to 1. Northwind falls between master and pubs with case ignored, at 1, pushing pubs to
    // 2. Focus, selection and lParam 1 are therefore all found at 2.
    EXPECT_EQ(insert("pubs", 1, kSelFocus), 0);
    EXPECT_EQ(insert("master", 2), 0);
    EXPECT_EQ(insert("Northwind", 3), 1);
    EXPECT_EQ(inserted, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(SendMessage(sorted, LVM_GETNEXTITEM, -1, LVNI_FOCUSED), 2);
    EXPECT_EQ(SendMessage(sorted, LVM_GETNEXTITEM, -1, LVNI_SELECTED), 2);
    LVFINDINFO find{};
    find.flags = LVFI_PARAM;
    find.lParam = 1;
    EXPECT_EQ(SendMessage(sorted, LVM_FINDITEM, WPARAM(-1), reinterpret_cast<LPARAM>(&find)), 2);
    // A sorted list cannot file a text it is never told: the insert is refused.
    LVITEM callback{};
    callback.mask = LVIF_TEXT;
    callback.pszText = LPSTR_TEXTCALLBACK;
    EXPECT_EQ(SendMessage(sorted, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&callback)), -1);
    EXPECT_EQ(SendMessage(sorted, LVM_GETITEMCOUNT, 0, 0), 3);
}

}  // namespace
}  // namespace tw::comctl::test
