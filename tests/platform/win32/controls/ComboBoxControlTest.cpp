// Combo boxes: the three kinds, the dropped list as a popup that leaves
// activation alone, notification order for picking and cancelling by mouse
// and keyboard, the child edit, owner draw and focus.
#include "tests/platform/win32/controls/ControlTestFixture.h"

#include <algorithm>

#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/user/PaintSelfCheck.h"

namespace tw::controls::test {
namespace {

// Control id given to every combo box made here; Codes turns notification codes into the log lines
// the parent writes for id 70, so a test's expected commands match only this control's.
constexpr int kId = 70;

// Makes combo boxes under the fixture's parent window and turns expected notification codes into
// the parent's log lines, for comparison with Commands().
class ComboBoxTest : public ControlTest {
protected:
    // The 150 by 200 rectangle's height is what later tests read back as the dropped height. Items
    // are added in the order given and are sorted only under CBS_SORT. Clearing after the pump
    // means a test's log starts once the items are in.
    HWND MakeCombo(DWORD style, std::initializer_list<const char*> items = {"red", "green", "blue", "black"})
    {
        HWND combo = Make("ComboBox", "", style | WS_VSCROLL | WS_TABSTOP, RECT{20, 20, 170, 220}, kId);
        for (const char* item : items)
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        Pump();
        Clear();
        return combo;
    }
    // The dropped list is a popup, not a child of the combo box, so it is searched for among
    // top-level windows. The last visible "ComboLBox" enumerated wins. Null means no list is
    // showing, which tests use to check that the list closed.
    HWND DroppedList(HWND combo)
    {
        // The list is a popup: the one visible "ComboLBox" on the screen.
        HWND found = nullptr;
        // EnumWindows visits top-level windows only, so this finds the list only while it is a
        // popup.
        EnumWindows(
            [](HWND hwnd, LPARAM out) {
                char name[32] = {};
                GetClassName(hwnd, name, sizeof name);
                if (std::string(name) == "ComboLBox" && IsWindowVisible(hwnd))
                    *reinterpret_cast<HWND*>(out) = hwnd;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        (void)combo;
        return found;
    }
    // LB_GETITEMRECT gives the item's rectangle in list client coordinates. Clicking 5 pixels in
    // and halfway down hits the item whatever the item height is.
    void ClickListItem(HWND list, int index)
    {
        RECT item{};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        Click(list, item.left + 5, (item.top + item.bottom) / 2);
    }
    // Keeps the order given, so a vector compares equal to Commands() only if the parent heard
    // exactly these codes in this order.
    std::vector<std::string> Codes(std::initializer_list<int> codes)
    {
        std::vector<std::string> lines;
        for (int code : codes)
            lines.push_back(CommandLine(kId, code));
        return lines;
    }
};

TEST_F(ComboBoxTest, DropDownListKeepsTheFieldHeightAndRemembersTheDroppedHeight)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    RECT window{};
    GetWindowRect(combo, &window);
    EXPECT_LT(window.bottom - window.top, 40);
    // The window is exactly the field's item height plus 6, so an item height of 16 gives a
    // 22-pixel window.
    EXPECT_EQ(window.bottom - window.top, SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0) + 6);
    RECT dropped{};
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    // 200 is the height passed at creation (220 - 20); it is kept as the dropped height although
    // the window is far shorter.
    EXPECT_EQ(dropped.bottom - dropped.top, 200);
    // The 300 passed as height becomes the new dropped height, while the window keeps the field's
    // height.
    MoveWindow(combo, 20, 20, 150, 300, TRUE);
    GetWindowRect(combo, &window);
    EXPECT_LT(window.bottom - window.top, 40) << "a move keeps the field's height";
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    EXPECT_EQ(dropped.bottom - dropped.top, 300);
}

TEST_F(ComboBoxTest, SelectionByMessageShowsInTheTextWithoutNotifying)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST | CBS_SORT);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    // CB_SETCURSEL returns the index it selected. Under CBS_SORT the items are black, blue, green,
    // red, so index 1 is "blue".
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(TextOf(combo), "blue") << "sorted: black, blue, green, red";
    // An index of -1 searches from the first item. "GR" matches "green" as a case-insensitive
    // prefix, which is index 2 in sorted order.
    EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("GR")), 2);
    EXPECT_EQ(TextOf(combo), "green");
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, 3, 0), 3);
    char text[16] = {};
    SendMessage(combo, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "red");
    // On a drop-down list, setting the text selects the item equal to it case-insensitively: "RED"
    // selects index 3.
    EXPECT_EQ(SetWindowText(combo, "RED"), TRUE) << "a drop-down list selects the matching item";
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3);
    // With no item matching, the text is refused and CB_ERR comes back.
    EXPECT_EQ(SendMessage(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("purple")), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(0, -1)), CB_ERR) << "no edit to select in";
    // Selecting by message, by search or by text sends the parent no notification at all.
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ComboBoxTest, FindStringStartsAfterTheGivenItemAndWraps)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST, {"blue", "black", "brown", "red"});
    // The search starts after the given index, so starting at 0 skips "blue" and the first "b"
    // prefix found is "black" at 1.
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRING, 0, reinterpret_cast<LPARAM>("b")), 1);
    // Starting after 2, the search checks "red", then wraps to index 0, "blue".
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRING, 2, reinterpret_cast<LPARAM>("b")), 0);
    // The exact search is case-insensitive but must match the whole string: "BROWN" finds index 2.
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("BROWN")), 2);
    EXPECT_EQ(SendMessage(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("x")), CB_ERR);
}

TEST_F(ComboBoxTest, DroppedListIsAPopupBelowThatLeavesActivationAlone)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    // Focus is set and the log cleared first, so the only notification checked is the drop itself.
    SetFocus(combo);
    Clear();
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Pump();
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    HWND list = DroppedList(combo);
    ASSERT_NE(list, nullptr);
    // The list has no WS_CHILD: it is a top-level popup, so it can extend outside the parent.
    EXPECT_EQ(GetWindowLong(list, GWL_STYLE) & WS_CHILD, 0);
    RECT comboRect{};
    RECT listRect{};
    GetWindowRect(combo, &comboRect);
    GetWindowRect(list, &listRect);
    // The list sits directly under the field, flush with its left edge, in screen coordinates.
    EXPECT_EQ(listRect.top, comboRect.bottom);
    EXPECT_EQ(listRect.left, comboRect.left);
    // Dropping neither activates the list nor moves focus off the combo box.
    EXPECT_EQ(GetActiveWindow(), parent);
    EXPECT_EQ(GetFocus(), combo);
    EXPECT_EQ(Commands(), Codes({CBN_DROPDOWN}));
    const POINT inside = ScreenPointOf(list, 5, 5);
    // Raw input at a screen point goes through the normal mouse path, so the click can change
    // activation, unlike a sent message.
    input.Click(tw::display::MouseButton::Left, inside.x, inside.y);
    Pump();
    EXPECT_EQ(GetActiveWindow(), parent) << "clicking the list does not activate it";
}

// Dropping the list repaints the combo box around its entry field, never
// over it: the text stays in view.
TEST_F(ComboBoxTest, DroppingTheListKeepsTheEntryFieldsTextDrawn)
{
    HWND combo = MakeCombo(CBS_DROPDOWN);
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    SetFocus(combo);
    Pump();
    // A CBS_DROPDOWN combo box has an edit child, and GW_CHILD returns the first child, taken to
    // be that field.
    HWND field = GetWindow(combo, GW_CHILD);
    ASSERT_NE(field, nullptr);
    RECT rect{};
    GetClientRect(field, &rect);
    // Counts pixels in the field whose red, green and blue sum to less than 200, as read from the
    // screen. The dark glyphs of the text count; the light field background does not.
    const auto darkPixels = [&] {
        int dark = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) {
                const COLORREF pixel = ScreenPixel(field, x, y);
                dark += GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 200;
            }
        return dark;
    };
    const int before = darkPixels();
    // More than 10 dark pixels before dropping shows the text is drawn, so the later count
    // measures something.
    ASSERT_GT(before, 10) << "the text is drawn";
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Pump();
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_GT(darkPixels(), 10) << "the text is still drawn with the list down";
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    Pump();
}

TEST_F(ComboBoxTest, ClickingAnItemCommitsWithSelEndOkCloseUpAndSelChange)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    // A click on the field of a drop-down list, at (10, 5), opens the list.
    Click(combo, 10, 5);
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << "a click on the field drops the list";
    HWND list = DroppedList(combo);
    ASSERT_NE(list, nullptr);
    // Cleared after the drop, so only the notifications of the pick are compared.
    Clear();
    ClickListItem(list, 2);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(TextOf(combo), "blue");
    // A mouse pick reports CBN_SELENDOK, CBN_CLOSEUP, then CBN_SELCHANGE. With keys the change
    // comes first, when the arrow moves.
    EXPECT_EQ(Commands(), Codes({CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
}

// A parent that answers the choice with a message box takes the focus from
// the combo box: the list must already be gone, not left hanging under it.
TEST_F(ComboBoxTest, TheListIsHiddenBeforeTheParentHearsOfTheChoice)
{
    // Runs once with the mouse and once with keys, each time on a fresh combo box destroyed at the
    // end of the pass.
    for (const bool byMouse : {true, false}) {
        HWND combo = MakeCombo(CBS_DROPDOWNLIST);
        SendMessage(combo, CB_SETCURSEL, 0, 0);
        SetFocus(combo);
        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        HWND list = DroppedList(combo);
        ASSERT_NE(list, nullptr);
        std::vector<std::string> heard;
        // Records each end-of-selection notification, marked if the list is still visible when the
        // parent hears it. Returning false lets the fixture log the message as usual.
        OnParentMessage([&](UINT message, WPARAM wParam, LPARAM, LRESULT*) {
            const int code = HIWORD(wParam);
            if (message == WM_COMMAND && (code == CBN_SELENDOK || code == CBN_SELENDCANCEL))
                heard.push_back(std::string(code == CBN_SELENDOK ? "ok" : "cancel") +
                                (IsWindowVisible(list) ? " with the list up" : ""));
            return false;
        });
        if (byMouse) {
            ClickListItem(list, 2);
        } else {
            Key(VK_DOWN);
            Key(VK_RETURN);
        }
        // Exactly one plain "ok": the choice was accepted, no cancel was sent, and the list was
        // hidden before the parent was told.
        EXPECT_EQ(heard, std::vector<std::string>{"ok"}) << (byMouse ? "by mouse" : "by keys");
        // The handler captures heard and list by reference, and both go out of scope at the end of
        // the pass, so it is removed first.
        OnParentMessage(nullptr);
        DestroyWindow(combo);
        Pump();
    }
}

TEST_F(ComboBoxTest, ClickingElsewhereCancelsAndKeepsTheOldChoice)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = DroppedList(combo);
    ASSERT_NE(list, nullptr);
    const POINT hover = ScreenPointOf(list, 5, 5);
    // The mouse moves over item 0 at list point (5, 5) with no click.
    input.MouseMove(hover.x, hover.y);  // hovering marks item 0 without choosing it
    Pump();
    Clear();
    // (400, 300) in the parent is outside both the combo box and its list.
    Click(parent, 400, 300);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // The selection is still 1, though the hover marked item 0.
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    // Cancelling sends CBN_SELENDCANCEL then CBN_CLOSEUP, with no CBN_SELCHANGE.
    EXPECT_EQ(Commands(), Codes({CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, KeyboardOpensMovesCommitsAndCancels)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    SetFocus(combo);
    Clear();
    // F4 opens the list of a focused drop-down list.
    Key(VK_F4);
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    // Down in an open list changes the selection at once (CBN_SELCHANGE); Return then commits and
    // closes (CBN_SELENDOK, CBN_CLOSEUP).
    EXPECT_EQ(Commands(), Codes({CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    Clear();
    KeyWith(VK_MENU, VK_DOWN);
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << "Alt+Down opens too";
    Key(VK_ESCAPE);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // Escape cancels; no CBN_SELCHANGE is sent, since no arrow moved the selection this time.
    EXPECT_EQ(Commands(), Codes({CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

// The list closed over a button and a label leaves no hole: the parent and
// the controls beneath paint again what it covered, whichever way it closed.
class ComboBoxClosing : public ComboBoxTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ComboBoxClosing, RepaintsTheControlsTheListCovered)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    // The button and the label lie in the band under the combo box's field, where the dropped list
    // covers them.
    Make("Button", "Reset All", BS_PUSHBUTTON, RECT{30, 60, 130, 85}, 71);
    Make("Static", "A label under the list", SS_LEFT, RECT{30, 95, 200, 110}, 72);
    Pump();
    SetFocus(combo);
    Key(VK_F4);
    ASSERT_NE(DroppedList(combo), nullptr);
    // Pumped after the drop so the list is painted over the controls before it closes.
    Pump();
    // The parameter picks the way the list closes: Escape, or a click at (400, 300) in the parent,
    // outside the list.
    if (std::string(GetParam()) == "Escape")
        Key(VK_ESCAPE);
    else
        Click(parent, 400, 300);
    Pump();
    // Null confirms that no visible list is left on the screen.
    ASSERT_EQ(DroppedList(combo), nullptr);
    const tw::user::PaintCheckResult result = tw::user::CheckScreenAgainstFreshPaint();
    // The comparison must have run; an empty fault list from a check that did not run proves
    // nothing.
    ASSERT_TRUE(result.checked);
    EXPECT_TRUE(result.faults.empty()) << result.faults.size() << " areas differ, first: " << result.faults.front();
}

// One instance per way of closing the list, with the parameter string deciding which branch runs.
INSTANTIATE_TEST_SUITE_P(Roads, ComboBoxClosing, ::testing::Values("Escape", "ClickElsewhere"));

TEST_F(ComboBoxTest, ArrowsOnAClosedListChooseAtOnce)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    SetFocus(combo);
    Clear();
    // On a closed list, Down selects the next item at once, reporting CBN_SELENDOK then
    // CBN_SELCHANGE, with no drop or close-up.
    Key(VK_DOWN);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Commands(), Codes({CBN_SELENDOK, CBN_SELCHANGE}));
    Clear();
    // The items are unsorted: red, green, blue, black. From "green" (index 1), the first item
    // after it starting with "b" is "blue".
    Type("b");
    EXPECT_EQ(TextOf(combo), "blue") << "typing selects by first letters";
    // Moving the clock 2000 ms on makes the next "b" a new one-letter search rather than "bb".
    // That search starts after "blue" and finds "black".
    tw::ProcessClock::Advance(2000);
    Type("b");
    EXPECT_EQ(TextOf(combo), "black");
}

TEST_F(ComboBoxTest, DropDownHasARealEditChildThatOthersCanSubclass)
{
    HWND combo = MakeCombo(CBS_DROPDOWN | CBS_AUTOHSCROLL);
    // The edit child has control id 1001 and the class name "Edit".
    HWND edit = GetDlgItem(combo, 1001);
    ASSERT_NE(edit, nullptr);
    char name[16] = {};
    GetClassName(edit, name, sizeof name);
    EXPECT_STREQ(name, "Edit");
    // These are static because the subclass procedure is a captureless lambda, turned into a plain
    // function pointer by the unary plus, so it can reach only statics.
    static WNDPROC previous = nullptr;
    static int charsSeen = 0;
    // Reset because a static keeps its value from any earlier run of this test.
    charsSeen = 0;
    previous = reinterpret_cast<WNDPROC>(GetWindowLongPtr(edit, GWLP_WNDPROC));
    SetWindowLongPtr(edit, GWLP_WNDPROC,
                     reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                         if (message == WM_CHAR)
                             ++charsSeen;
                         // Every message still goes to the edit's own procedure, so subclassing
                         // only counts characters and changes nothing else.
                         return CallWindowProc(previous, hwnd, message, wParam, lParam);
                     }));
    SetFocus(combo);
    // Focus given to the combo box is passed on to its edit.
    EXPECT_EQ(GetFocus(), edit) << "focus given to the combo box goes to its edit";
    Clear();
    Type("gr");
    EXPECT_EQ(charsSeen, 2);
    EXPECT_EQ(TextOf(combo), "gr");
    // Each typed character gives CBN_EDITUPDATE then CBN_EDITCHANGE, so "gr" gives two pairs.
    EXPECT_EQ(Commands(), Codes({CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
    // "gr" is a prefix of "green", index 1, and the list selection follows it.
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1) << "the list follows the typed prefix";
    Clear();
    // CB_SETCURSEL writes "blue" into the edit without sending the edit notifications.
    SendMessage(combo, CB_SETCURSEL, 2, 0);
    EXPECT_EQ(TextOf(edit), "blue");
    EXPECT_TRUE(Commands().empty()) << "text the combo box sets is not an edit change";
    // The low word of lParam is the start (1) and the high word is the end (3) of the edit
    // selection.
    EXPECT_EQ(SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(1, 3)), TRUE);
    DWORD start = 0;
    DWORD end = 0;
    SendMessage(combo, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 3u);
    SendMessage(combo, CB_LIMITTEXT, 2, 0);
    // CB_LIMITTEXT is passed on as the edit's own text limit.
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 2);
}

TEST_F(ComboBoxTest, SetTextOnADropDownSelectsAnExactMatchOrNothing)
{
    HWND combo = MakeCombo(CBS_DROPDOWN);
    // "Green" equals item 1 ignoring case, so it is selected, while the edit keeps the text
    // exactly as it was set.
    SetWindowText(combo, "Green");
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(TextOf(combo), "Green");
    // "gre" is only a prefix, so nothing is selected: a drop-down does not select by prefix when
    // its text is set.
    SetWindowText(combo, "gre");
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ComboBoxTest, FocusEntersAndLeavesOnceAndLeavingClosesTheList)
{
    HWND combo = MakeCombo(CBS_DROPDOWN);
    HWND other = Make("Button", "x", BS_PUSHBUTTON, RECT{300, 20, 360, 40}, 9);
    SetFocus(combo);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Clear();
    // Focus leaves while the list is down: the list closes by cancelling, and the focus loss is
    // reported last.
    SetFocus(other);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(Commands(), Codes({CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}));
    Clear();
    // Focus lands on the edit child, but the parent hears a single CBN_SETFOCUS.
    SetFocus(combo);
    EXPECT_EQ(Commands(), Codes({CBN_SETFOCUS}));
}

TEST_F(ComboBoxTest, OwnerDrawItemsReachTheParentAsTheComboBoxes)
{
    std::vector<std::string> measured;
    // Records each WM_MEASUREITEM as control type, id and item, and answers every item with a
    // height of 18.
    OnParentMessage([&](UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
        if (message != WM_MEASUREITEM)
            return false;
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        measured.push_back(std::to_string(mis->CtlType) + " " + std::to_string(mis->CtlID) + " " +
                           std::to_string(static_cast<int>(mis->itemID)));
        mis->itemHeight = 18;
        *result = TRUE;
        return true;
    });
    // No items are added. The field (item -1) and the list's fixed item height (item 0) are still
    // measured at creation, with control type 3, ODT_COMBOBOX.
    HWND combo = MakeCombo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, {});
    EXPECT_EQ(measured, (std::vector<std::string>{"3 70 -1", "3 70 0"})) << "the field, then the list's items";
    EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 18);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0), 18);
    // Without CBS_HASSTRINGS, 111 and 222 are stored as item data, not as string pointers.
    SendMessage(combo, CB_ADDSTRING, 0, 111);
    SendMessage(combo, CB_ADDSTRING, 0, 222);
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    SetFocus(combo);
    Pump();
    // The closed field draws the selected item 1 whole (action ODA_DRAWENTIRE, 1), with edit,
    // selected and focus states combined.
    const std::string field =
        "DRAWITEM 3 70 item=1 action=1 state=" + std::to_string(ODS_COMBOBOXEDIT | ODS_SELECTED | ODS_FOCUS);
    bool sawField = false;
    // Other draws are logged too, so the expected line is searched for among them.
    for (const std::string& line : Log())
        sawField |= line == field;
    EXPECT_TRUE(sawField);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Clear();
    Pump();
    std::vector<std::string> listDraws;
    // Keeps the DRAWITEM lines that do not contain "state=" followed by the ODS_COMBOBOXEDIT
    // value, leaving the list's item draws.
    const std::string fieldWhileDropped = "state=" + std::to_string(ODS_COMBOBOXEDIT);
    for (const std::string& line : Log())
        if (line.rfind("DRAWITEM", 0) == 0 && line.find(fieldWhileDropped) == std::string::npos)
            listDraws.push_back(line);
    // In the list, item 0 draws with state 0 and the selected item 1 with state 1, ODS_SELECTED.
    EXPECT_EQ(listDraws, (std::vector<std::string>{"DRAWITEM 3 70 item=0 action=1 state=0",
                                                   "DRAWITEM 3 70 item=1 action=1 state=1"}));
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    Clear();
    SendMessage(combo, CB_DELETESTRING, 0, 0);
    // Deleting item 0 sends WM_DELETEITEM with that item's data, 111, which the fixture logs.
    EXPECT_EQ(Log(), std::vector<std::string>{"DELETEITEM 70 item=0 data=111"});
    OnParentMessage(nullptr);
}

// An owner draws its items with the font the control was given: the
// closed field as well as the dropped list.
TEST_F(ComboBoxTest, OwnerDrawItemsAreDrawnWithTheControlsFont)
{
    HFONT given = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HWND combo = MakeCombo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, {"one", "two"});
    // With FALSE the font change does not redraw; the InvalidateRect below causes the draw being
    // checked.
    SendMessage(combo, WM_SETFONT, reinterpret_cast<WPARAM>(given), FALSE);
    std::vector<std::string> drawn;
    OnParentMessage([&](UINT message, WPARAM, LPARAM lParam, LRESULT*) {
        if (message != WM_DRAWITEM)
            return false;
        const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // The draw counts as "with the font" only if the font selected in the DC is the very
        // handle given.
        const bool withFont = GetCurrentObject(dis->hDC, OBJ_FONT) == given;
        drawn.push_back(std::string(dis->itemState & ODS_COMBOBOXEDIT ? "field" : "list") +
                        (withFont ? " with the font" : " without it"));
        // Returning false lets the fixture log and answer the draw as well.
        return false;
    });
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    InvalidateRect(combo, nullptr, TRUE);
    Pump();
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Pump();
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    Pump();
    OnParentMessage(nullptr);
    // How many draws happen is not fixed, so duplicates are removed and only the distinct outcomes
    // are compared: both the field and the list, each with the font.
    std::sort(drawn.begin(), drawn.end());
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"field with the font", "list with the font"}));
    DestroyWindow(combo);
    DeleteObject(given);
}

// A box that cannot be used looks it: its field takes the dialog colour, as a
// disabled entry field does, also when it is empty and has no grey text to show.
struct FieldColourCase {
    // Used as the instance name, and printed when the colour check fails.
    const char* name;
    DWORD style;
    bool enabled;
    bool empty;
    // A COLOR_ index passed to GetSysColor for the expected field colour.
    int colour;
};

class ComboBoxFieldColour : public ComboBoxTest, public ::testing::WithParamInterface<FieldColourCase> {};

TEST_P(ComboBoxFieldColour, FollowsWhetherTheBoxCanBeUsed)
{
    const FieldColourCase& c = GetParam();
    // An empty box gets no items, so its field has no text at all.
    HWND combo = c.empty ? MakeCombo(c.style, {}) : MakeCombo(c.style);
    if (!c.empty)
        SendMessage(combo, CB_SETCURSEL, 0, 0);
    EnableWindow(combo, c.enabled);
    Pump();
    RECT client{};
    GetClientRect(combo, &client);
    // Near the field's right end, clear of the text and of the arrow button.
    const int x = client.right - GetSystemMetrics(SM_CXVSCROLL) - 6;
    // Half the field's item height plus 3 stays inside the field row; an item height of 16 gives y
    // = 11.
    const int y = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) / 2 + 3;
    EXPECT_EQ(ScreenPixel(combo, x, y), GetSysColor(c.colour)) << c.name;
    DestroyWindow(combo);
}

// Enabled boxes expect COLOR_WINDOW. Disabled ones expect COLOR_BTNFACE whether they are empty or
// filled, for both drop-down kinds.
INSTANTIATE_TEST_SUITE_P(
    States, ComboBoxFieldColour,
    ::testing::Values(FieldColourCase{"EnabledList", CBS_DROPDOWNLIST, true, false, COLOR_WINDOW},
                      FieldColourCase{"DisabledList", CBS_DROPDOWNLIST, false, false, COLOR_BTNFACE},
                      FieldColourCase{"DisabledEmptyList", CBS_DROPDOWNLIST, false, true, COLOR_BTNFACE},
                      FieldColourCase{"EnabledDropDown", CBS_DROPDOWN, true, false, COLOR_WINDOW},
                      FieldColourCase{"DisabledEmptyDropDown", CBS_DROPDOWN, false, true, COLOR_BTNFACE}),
    [](const ::testing::TestParamInfo<FieldColourCase>& info) { return std::string(info.param.name); });

TEST_F(ComboBoxTest, SortedOwnerDrawItemsAreComparedByTheParentAsTheComboBoxes)
{
    std::vector<UINT> types;
    // Orders items by their item data, answering -1, 1 or 0, and records the control type each
    // comparison names.
    OnParentMessage([&](UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
        if (message != WM_COMPAREITEM)
            return false;
        auto* cis = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
        types.push_back(cis->CtlType);
        *result = cis->itemData1 < cis->itemData2 ? -1 : cis->itemData1 > cis->itemData2 ? 1 : 0;
        return true;
    });
    HWND combo = MakeCombo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT, {});
    // Added as 30, 10, 20; under CBS_SORT they end up as 10, 20, 30.
    for (LPARAM data : {30, 10, 20})
        SendMessage(combo, CB_ADDSTRING, 0, data);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 0, 0), 10);
    EXPECT_EQ(SendMessage(combo, CB_GETITEMDATA, 2, 0), 30);
    // Checked first so that the loop below tests at least one comparison.
    ASSERT_FALSE(types.empty());
    for (UINT type : types)
        EXPECT_EQ(type, static_cast<UINT>(ODT_COMBOBOX));
    OnParentMessage(nullptr);
}

TEST_F(ComboBoxTest, SimpleComboShowsItsListAndFillsTheEditFromIt)
{
    HWND combo = MakeCombo(CBS_SIMPLE);
    // A simple combo box's list is a child with control id 1000 and is always visible.
    HWND list = GetDlgItem(combo, 1000);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(IsWindowVisible(list));
    RECT window{};
    GetWindowRect(combo, &window);
    EXPECT_EQ(window.bottom - window.top, 200) << "a simple combo box keeps its whole height";
    RECT item{};
    SendMessage(list, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&item));
    // Index 3 is "black", and the click is in list client coordinates.
    Click(list, 5, (item.top + item.bottom) / 2);
    EXPECT_EQ(TextOf(combo), "black");
    // After the click, focus is on the edit child, id 1001.
    EXPECT_EQ(GetFocus(), GetDlgItem(combo, 1001));
    const auto commands = Commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), CommandLine(kId, CBN_SELCHANGE));
    // A simple combo box never reports its list as dropped, even though the list is showing.
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    Clear();
    DoubleClick(list, 5, (item.top + item.bottom) / 2);
    // A double click on an item ends with CBN_DBLCLK.
    EXPECT_EQ(Commands().back(), CommandLine(kId, CBN_DBLCLK));
}

TEST_F(ComboBoxTest, ResetContentEmptiesTheListAndTheText)
{
    HWND combo = MakeCombo(CBS_DROPDOWN);
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    // CB_RESETCONTENT clears the items, the edit text and the selection together.
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(TextOf(combo), "");
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
}

TEST_F(ComboBoxTest, ScrollBarStylesGoToTheList)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
    // MakeCombo adds WS_VSCROLL, yet the combo box does not keep it; the list carries the scroll
    // bar.
    EXPECT_EQ(GetWindowLong(combo, GWL_STYLE) & WS_VSCROLL, 0) << "the field has no scroll bar";
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = DroppedList(combo);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL, 0) << "thirteen items do not fit: the list scrolls";
    RECT rect{};
    GetWindowRect(list, &rect);
    // The dropped height of 200 caps the list even though thirteen items need more.
    EXPECT_LE(rect.bottom - rect.top, 200) << "within the dropped height";
}

TEST_F(ComboBoxTest, FewItemsMakeAShortList)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST, {"only"});
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    RECT rect{};
    GetWindowRect(DroppedList(combo), &rect);
    // A single item gives a list of one item height plus 2; an item height of 16 makes it 18
    // pixels tall.
    EXPECT_EQ(rect.bottom - rect.top, SendMessage(combo, CB_GETITEMHEIGHT, 0, 0) + 2);
}

TEST_F(ComboBoxTest, FieldHeightFollowsSetItemHeight)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    // Index -1 sets the field's height; as in the first test, the window becomes that height plus
    // 6: 30 + 6 = 36.
    EXPECT_EQ(SendMessage(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 30), CB_OKAY);
    RECT window{};
    GetWindowRect(combo, &window);
    EXPECT_EQ(window.bottom - window.top, 36);
    // A height of 0 is refused.
    EXPECT_EQ(SendMessage(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 0), CB_ERR);
}

TEST_F(ComboBoxTest, TheListsColoursAreAskedOfTheParentWithTheListsHandle)
{
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    std::vector<HWND> asking;
    // Answers WM_CTLCOLORLISTBOX with a yellow brush and records the list handle passed in lParam.
    OnParentMessage([&](UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
        if (message != WM_CTLCOLORLISTBOX)
            return false;
        asking.push_back(reinterpret_cast<HWND>(lParam));
        *result = reinterpret_cast<LRESULT>(yellow);
        return true;
    });
    HWND combo = MakeCombo(CBS_DROPDOWNLIST, {"one"});
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Pump();
    HWND list = DroppedList(combo);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(std::find(asking.begin(), asking.end(), list), asking.end());
    RECT client{};
    GetClientRect(list, &client);
    // This point, near the bottom right of the one-item list, is below the item, so it shows the
    // background the parent's brush painted.
    EXPECT_EQ(ScreenPixel(list, client.right - 2, client.bottom - 1), RGB(255, 255, 0));
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    OnParentMessage(nullptr);
    DestroyWindow(combo);
    DeleteObject(yellow);
}

TEST_F(ComboBoxTest, DroppedWidthNeverNarrowerThanTheComboBox)
{
    HWND combo = MakeCombo(CBS_DROPDOWNLIST);
    // A dropped width of 50 is raised to the combo box's width, 150 (170 - 20), and that width
    // comes back.
    EXPECT_EQ(SendMessage(combo, CB_SETDROPPEDWIDTH, 50, 0), 150);
    EXPECT_EQ(SendMessage(combo, CB_SETDROPPEDWIDTH, 260, 0), 260);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    RECT listRect{};
    GetWindowRect(DroppedList(combo), &listRect);
    EXPECT_EQ(listRect.right - listRect.left, 260);
}

}  // namespace
}  // namespace tw::controls::test
