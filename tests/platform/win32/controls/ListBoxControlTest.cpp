// List boxes: items and their order, the three kinds of selection by
// message, mouse and keyboard, notifications, owner draw, type-ahead,
// scrolling and geometry.
#include "tests/platform/win32/controls/ControlTestFixture.h"

#include <malloc.h>

#include <cstring>
#include <string>

#include "platform/win32/controls/ListBoxControl.h"
#include "platform/win32/gdi/TextEngine.h"
#include "platform/win32/kernel/ProcessClock.h"

namespace tw::controls::test {
namespace {

// Adds list-specific helpers on top of ControlTest. Every list here is created with control id 60,
// which is why notifications and owner-draw log lines below name 60.
class ListBoxTest : public ControlTest {
protected:
    // Adds WS_BORDER to every list and adds the items in the order given. It then pumps and
    // clears, so later checks of Commands() and Log() see only what the test itself causes, not
    // what creation and filling produced.
    HWND MakeList(DWORD style, std::initializer_list<const char*> items = {}, RECT rect = RECT{10, 10, 160, 170})
    {
        HWND list = Make("ListBox", "", style | WS_BORDER, rect, 60);
        for (const char* item : items)
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        Pump();
        Clear();
        return list;
    }
    std::vector<std::string> Items(HWND list)
    {
        std::vector<std::string> items;
        // Reads each text by index into a 256-byte buffer. The result is in list order, which is
        // what the sort checks compare against.
        const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            char buffer[256] = {};
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
            items.push_back(buffer);
        }
        return items;
    }
    std::vector<int> Selected(HWND list)
    {
        int indices[64] = {};
        // A list that is not multiple-selection answers LB_ERR here. The clamp to 0 turns that
        // into an empty vector instead of a negative length.
        const LRESULT count = SendMessage(list, LB_GETSELITEMS, 64, reinterpret_cast<LPARAM>(indices));
        return std::vector<int>(indices, indices + std::max<LRESULT>(count, 0));
    }
    // The middle of an item, in client coordinates.
    POINT ItemPoint(HWND list, int index)
    {
        RECT rect{};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        // For example, an item rect of {0, 16, 150, 32} gives the point (75, 24), safely inside
        // the row, away from its edges.
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    void ClickItem(HWND list, int index, UINT modifier = 0)
    {
        // The modifier is held down across both the button press and the release, so the list sees
        // Shift or Control while it handles the click.
        if (modifier)
            input.KeyDown(modifier);
        const POINT pt = ItemPoint(list, index);
        Click(list, pt.x, pt.y);
        if (modifier)
            input.KeyUp(modifier);
        // Pumping after the release lets any notifications reach the parent before the caller
        // checks Commands().
        Pump();
    }
};

// Items added in the order delta, Alpha, charlie, alpha, Bravo. Compared without case, Alpha and
// alpha are equal, so they keep their arrival order. The later messages trace through the sorted
// list: beta sorts after Alpha and alpha, so it lands at index 2. Inserting zulu at 0 puts it at
// the top even though the list is sorted. That makes 7 items, so index 99 is out of range. An
// index of -1 appends at index 7.
TEST_F(ListBoxTest, SortedListOrdersWithoutCaseAndKeepsEqualItemsInArrivalOrder)
{
    HWND list = MakeList(LBS_SORT | LBS_NOTIFY, {"delta", "Alpha", "charlie", "alpha", "Bravo"});
    EXPECT_EQ(Items(list), (std::vector<std::string>{"Alpha", "alpha", "Bravo", "charlie", "delta"}));
    EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("beta")), 2);
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zulu")), 0)
        << "inserting at an index does not sort";
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 99, reinterpret_cast<LPARAM>("x")), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("end")), 7);
}

// What a list says its items take is what the heap gives them: short texts
// that live in the record and long ones in blocks of their own. Owners count
// their lines by it against a bound on memory.
TEST_F(ListBoxTest, ItemsTakeOfTheHeapWhatTheListSaysTheyTake)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // mallinfo2 counts the C heap, so its numbers mean nothing when a sanitizer replaces the
    // allocator.
    GTEST_SKIP() << "a sanitizer's allocator keeps its own books";
#endif
    // Counts that end the list's record array full, with no room to spare,
    // and take megabytes, far above what painting and the pump come and go with.
    const struct {
        size_t length;
        int items;
    } cases[] = {{1, 65536}, {40, 32768}, {8000, 4096}};
    for (const auto& [length, kItems] : cases) {
        SCOPED_TRACE(length);
        // A fresh list per case, destroyed at the end, so one case's items are not counted in the
        // next case's baseline.
        HWND list = MakeList(WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS);
        const std::string text(length, 'x');
        // Blocks in the heap and the large ones mapped by themselves.
        const auto inUse = [] { return mallinfo2().uordblks + mallinfo2().hblkhd; };
        const size_t before = inUse();
        for (int i = 0; i < kItems; ++i)
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // The difference is taken in double, so a baseline above the final figure gives a negative
        // number instead of wrapping around.
        const double taken = double(inUse()) - double(before);
        // For example, 32768 items of length 40 are expected to take 32768 times BytesForItem(40)
        // bytes in total.
        const double said = double(kItems) * double(ListBoxControl::BytesForItem(length));
        // A band of plus or minus 10 percent absorbs allocator rounding and small allocations
        // unrelated to the items.
        EXPECT_GT(taken, said * 0.9);
        EXPECT_LT(taken, said * 1.1);
        DestroyWindow(list);
    }
}

TEST_F(ListBoxTest, TextQueriesAnswerLengthsAndErrors)
{
    HWND list = MakeList(0, {"one", "three"});
    // LB_GETTEXTLEN counts characters without the terminator: "three" gives 5. With two items,
    // index 2 is already out of range.
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 1, 0), 5);
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 2, 0), LB_ERR);
    char buffer[16] = {};
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 5);
    EXPECT_STREQ(buffer, "three");
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 5, reinterpret_cast<LPARAM>(buffer)), LB_ERR);
    // LB_DELETESTRING answers the number of items left. Deleting from a list of 2 leaves 1.
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 1) << "the count left";
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 4, 0), LB_ERR);
}

TEST_F(ListBoxTest, FindSearchesAfterTheStartAndWraps)
{
    // One row per search: the start index, the text to look for, which message to send, and the
    // index expected back.
    struct Case {
        int start;
        const char* text;
        UINT message;
        LRESULT found;
    };
    HWND list = MakeList(0, {"apple", "Banana", "apricot", "cherry", "banana split"});
    // The traces run over apple 0, Banana 1, apricot 2, cherry 3, banana split 4. From 2, "ap"
    // tries 3 and 4, then wraps to apple 0. From 1, "BAN" matches "banana split" at 4 before
    // wrapping. The exact search for "banana" skips "banana split" and matches Banana at 1.
    const Case cases[] = {
        {-1, "ap", LB_FINDSTRING, 0},
        {0, "ap", LB_FINDSTRING, 2},
        {2, "ap", LB_FINDSTRING, 0},          // wraps past the end
        {1, "BAN", LB_FINDSTRING, 4},         // no case
        {4, "ban", LB_FINDSTRING, 1},
        {-1, "banana", LB_FINDSTRINGEXACT, 1},
        {1, "banana", LB_FINDSTRINGEXACT, 1}, // the start item is tried last
        {-1, "kiwi", LB_FINDSTRING, LB_ERR},
        {99, "cher", LB_FINDSTRING, 3},       // an index past the end starts from the top
    };
    for (const Case& c : cases) {
        // The start is cast to WPARAM, so -1 arrives as an all-ones value, which is the
        // from-the-top form.
        EXPECT_EQ(SendMessage(list, c.message, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)),
                  c.found)
            << c.start << " " << c.text;
    }
}

TEST_F(ListBoxTest, SingleSelectionByMessageDoesNotNotify)
{
    HWND list = MakeList(LBS_NOTIFY, {"a", "b", "c"});
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_GETSEL, 1, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR) << "-1 clears and says LB_ERR";
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR);
    // Selection by string is a case-blind prefix search: "C" matches "c" at index 2, and that
    // index is returned.
    EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("C")), 2);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
    // On a single-selection list, the multiple-selection messages answer LB_ERR instead of acting.
    EXPECT_EQ(SendMessage(list, LB_SETSEL, TRUE, 0), LB_ERR) << "multiple-selection messages refuse";
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), LB_ERR);
    // The list has LBS_NOTIFY, yet none of the selection changes made by message above produced a
    // WM_COMMAND.
    EXPECT_TRUE(Commands().empty());
}

TEST_F(ListBoxTest, SelectionFollowsInsertionsAndDeletions)
{
    HWND list = MakeList(0, {"a", "b", "c"});
    SendMessage(list, LB_SETCURSEL, 1, 0);
    // Inserting at 0 shifts b from index 1 to 2, and the selection moves with it.
    SendMessage(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("first"));
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2) << "still on b";
    // Index 2 is b itself, so deleting it leaves no selection at all.
    SendMessage(list, LB_DELETESTRING, 2, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), LB_ERR) << "the selected item went";
}

TEST_F(ListBoxTest, ClickSelectsAndNotifiesOnlyWithNotifyStyle)
{
    // The two lists sit side by side without overlapping, so each click lands only on the list it
    // is meant for.
    HWND quiet = MakeList(0, {"a", "b"}, RECT{10, 10, 100, 100});
    HWND loud = MakeList(LBS_NOTIFY, {"a", "b"}, RECT{200, 10, 300, 100});
    ClickItem(quiet, 1);
    EXPECT_EQ(SendMessage(quiet, LB_GETCURSEL, 0, 0), 1);
    Clear();
    ClickItem(loud, 1);
    // The first click on loud both focuses it and changes its selection, and the focus
    // notification comes first.
    EXPECT_EQ(Commands(), (std::vector<std::string>{CommandLine(60, LBN_SETFOCUS), CommandLine(60, LBN_SELCHANGE)}));
    Clear();
    ClickItem(loud, 1);
    EXPECT_TRUE(Commands().empty()) << "clicking the selected item changes nothing";
    Clear();
    const POINT pt = ItemPoint(loud, 0);
    // The selection is on item 1, so the first click of the double click moves it to 0 and
    // notifies. No LBN_SETFOCUS this time, since the list already has focus.
    DoubleClick(loud, pt.x, pt.y);
    EXPECT_EQ(Commands(), (std::vector<std::string>{CommandLine(60, LBN_SELCHANGE), CommandLine(60, LBN_DBLCLK)}));
}

TEST_F(ListBoxTest, ExtendedSelectionWithShiftAndControl)
{
    HWND list = MakeList(LBS_EXTENDEDSEL | LBS_NOTIFY, {"0", "1", "2", "3", "4", "5"});
    // Trace of the anchor: a plain click on 1 sets the anchor to 1. Shift-click on 3 then selects
    // 1 through 3. Control-click on 5 adds 5. Control-click on 2 takes 2 out. A plain click on 0
    // replaces everything with {0} and moves the anchor to 0.
    ClickItem(list, 1);
    ClickItem(list, 3, VK_SHIFT);
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 2, 3}));
    ClickItem(list, 5, VK_CONTROL);
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 2, 3, 5}));
    ClickItem(list, 2, VK_CONTROL);
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 3, 5}));
    ClickItem(list, 0);
    EXPECT_EQ(Selected(list), (std::vector<int>{0}));
    // The keys go to the list because the earlier clicks focused it. Shift+Down twice extends the
    // selection from the anchor 0 to the caret 2.
    KeyWith(VK_SHIFT, VK_DOWN);
    KeyWith(VK_SHIFT, VK_DOWN);
    EXPECT_EQ(Selected(list), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), 2);
    EXPECT_EQ(SendMessage(list, LB_GETANCHORINDEX, 0, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 3);
}

TEST_F(ListBoxTest, MultipleSelectionTogglesByClickAndSpace)
{
    HWND list = MakeList(LBS_MULTIPLESEL | LBS_NOTIFY, {"0", "1", "2", "3"});
    // Each click toggles its item: 1 on, 3 on, then 1 off, leaving {3} with the caret on 1.
    ClickItem(list, 1);
    ClickItem(list, 3);
    ClickItem(list, 1);
    EXPECT_EQ(Selected(list), (std::vector<int>{3}));
    Key(VK_UP);  // from the last clicked item, 1: moves the caret only
    EXPECT_EQ(Selected(list), (std::vector<int>{3}));
    EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), 0);
    // Space toggles the caret item, which is 0 after the Up key.
    Key(VK_SPACE);
    EXPECT_EQ(Selected(list), (std::vector<int>{0, 3}));
}

TEST_F(ListBoxTest, RangeMessagesSelectAndDeselect)
{
    HWND list = MakeList(LBS_EXTENDEDSEL, {"0", "1", "2", "3", "4", "5"});
    // wParam is the first index and lParam the last. With first not above last, 1 through 4 are
    // selected.
    SendMessage(list, LB_SELITEMRANGEEX, 1, 4);
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 2, 3, 4}));
    // With first above last, the range 2 to 3 is deselected instead, leaving 1 and 4.
    SendMessage(list, LB_SELITEMRANGEEX, 3, 2);
    EXPECT_EQ(Selected(list), (std::vector<int>{1, 4})) << "a reversed range deselects";
    // The low word is the first index and the high word the last, so only item 5 is selected here.
    SendMessage(list, LB_SELITEMRANGE, TRUE, MAKELPARAM(5, 5));
    SendMessage(list, LB_SETSEL, FALSE, 1);
    EXPECT_EQ(Selected(list), (std::vector<int>{4, 5}));
    // An index of -1 applies the change to every item, so all 6 are selected.
    SendMessage(list, LB_SETSEL, TRUE, static_cast<LPARAM>(-1));
    EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 6);
    // The -7 sentinels show where LB_GETSELITEMS writes. Asked for at most 1, it fills two[0] and
    // returns 1.
    int two[2] = {-7, -7};
    EXPECT_EQ(SendMessage(list, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(two)), 1);
    EXPECT_EQ(two[1], -7) << "never past the caller's count";
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndNotify)
{
    // 14 items in an 80-pixel-high window do not all fit, so moving to the end must scroll.
    HWND list = MakeList(LBS_NOTIFY, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"},
                         RECT{10, 10, 160, 90});
    SetFocus(list);
    // Clearing after SetFocus drops the focus notification, so the count below covers only the
    // keys.
    Clear();
    Key(VK_DOWN);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0) << "the first key press selects the first item";
    Key(VK_DOWN);
    Key(VK_END);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 13);
    EXPECT_GT(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0) << "scrolled to show the last item";
    Key(VK_HOME);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
    // Four selection changes, one each for Down to 0, Down to 1, End to 13 and Home back to 0.
    EXPECT_EQ(Commands().size(), 4u);
    Key(VK_UP);
    EXPECT_EQ(Commands().size(), 4u) << "nothing above the first item";
}

TEST_F(ListBoxTest, TypingSelectsByPrefixAndRepeatingALetterCycles)
{
    // Sorted, the items are beech 0, birch 1, box 2, cedar 3, cherry 4.
    HWND list = MakeList(LBS_SORT, {"cedar", "birch", "beech", "cherry", "box"});
    SetFocus(list);
    Type("c");
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
    Type("h");
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 4) << "\"ch\" is cherry";
    // After the clock moves on, "b" starts a new prefix instead of extending "ch" to "chb".
    tw::ProcessClock::Advance(2000);
    Type("b");
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
    // Typing the same single letter again moves on to the next item starting with it, from beech
    // to birch to box, instead of searching for "bb".
    Type("b");
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
    Type("b");
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
}

TEST_F(ListBoxTest, OwnerDrawFixedMeasuresOnceAndDrawsEachItem)
{
    int measures = 0;
    // The handler answers only WM_MEASUREITEM and returns true to claim the message. Every other
    // message falls through to the fixture.
    OnParentMessage([&](UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
        if (message != WM_MEASUREITEM)
            return false;
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        EXPECT_EQ(mis->CtlType, static_cast<UINT>(ODT_LISTBOX));
        mis->itemHeight = 20;
        ++measures;
        *result = TRUE;
        return true;
    });
    HWND list = MakeList(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY, {"a", "b"});
    // Fixed owner draw measures once for the whole list, not once per item, even with two items
    // added.
    EXPECT_EQ(measures, 1);
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 20);
    SendMessage(list, LB_SETCURSEL, 1, 0);
    Pump();
    std::vector<std::string> draws;
    for (const std::string& line : Log())
        if (line.rfind("DRAWITEM", 0) == 0)
            draws.push_back(line);
    // Each log line reads control type, id, item, action, state. Type 2 is ODT_LISTBOX, action 1
    // is ODA_DRAWENTIRE, and state 1 marks item 1 as ODS_SELECTED.
    EXPECT_EQ(draws, (std::vector<std::string>{"DRAWITEM 2 60 item=0 action=1 state=0",
                                               "DRAWITEM 2 60 item=1 action=1 state=1"}));
    RECT second{};
    SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    // With every row 20 pixels high, item 1 spans 20 to 40.
    EXPECT_EQ(second.top, 20);
    EXPECT_EQ(second.bottom, 40);
    OnParentMessage(nullptr);
}

TEST_F(ListBoxTest, EmptyFocusedOwnerDrawListAsksForTheFocusAsItemMinusOne)
{
    HWND list = MakeList(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, {});
    SetFocus(list);
    Pump();
    // With no items there is nothing to draw, so the list asks the owner to draw only a focus mark
    // for item -1.
    const std::string focusOnly =
        "DRAWITEM 2 60 item=-1 action=" + std::to_string(ODA_FOCUS) + " state=" + std::to_string(ODS_FOCUS);
    bool asked = false;
    // The whole log is searched, because other lines may come before or after the focus request.
    for (const std::string& line : Log())
        asked |= line == focusOnly;
    EXPECT_TRUE(asked);
}

TEST_F(ListBoxTest, OwnerDrawVariableMeasuresEveryItem)
{
    OnParentMessage([&](UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
        if (message != WM_MEASUREITEM)
            return false;
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Without LBS_HASSTRINGS, the value passed to LB_ADDSTRING is item data. Data 1, 2 and 3
        // give heights 15, 20 and 25.
        mis->itemHeight = 10 + static_cast<UINT>(mis->itemData) * 5;
        *result = TRUE;
        return true;
    });
    HWND list = MakeList(LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT, {});
    for (LPARAM data : {1, 2, 3})
        SendMessage(list, LB_ADDSTRING, 0, data);
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 2, 0), 25);
    RECT third{};
    SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third));
    // Item 2 starts below items 0 and 1, at 15 + 20 = 35 pixels.
    EXPECT_EQ(third.top, 15 + 20);
    // y = 36 falls inside item 2, which spans 35 to 60. A high word of 0 means the point is inside
    // the client area.
    EXPECT_EQ(HIWORD(SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 36))), 0);
    EXPECT_EQ(LOWORD(SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 36))), 2);
    OnParentMessage(nullptr);
}

TEST_F(ListBoxTest, OwnerDrawWithoutStringsSortsByCompareItemAndReportsDeletes)
{
    OnParentMessage([&](UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
        if (message != WM_COMPAREITEM)
            return false;
        auto* cis = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam);
        *result = cis->itemData1 < cis->itemData2 ? -1 : cis->itemData1 > cis->itemData2 ? 1 : 0;
        return true;
    });
    HWND list = MakeList(LBS_OWNERDRAWFIXED | LBS_SORT, {});
    // Data 30, 10 and 20 are sorted through WM_COMPAREITEM into 10, 20, 30.
    for (LPARAM data : {30, 10, 20})
        SendMessage(list, LB_ADDSTRING, 0, data);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 0, 0), 10);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 2, 0), 30);
    // Without strings, LB_FINDSTRING matches the data value 20 and finds it at index 1.
    EXPECT_EQ(SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), 20), 1) << "found by data";
    ULONG_PTR data = 0;
    // LB_GETTEXT copies the item's data value into the buffer and answers its size.
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(&data)),
              static_cast<LRESULT>(sizeof(ULONG_PTR)));
    EXPECT_EQ(data, 20u);
    Clear();
    SendMessage(list, LB_DELETESTRING, 0, 0);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    // Deleting item 0 reports data 10. The reset then reports the two items left, 20 and 30, by
    // their indices at that moment, 0 and 1.
    EXPECT_EQ(Log(), (std::vector<std::string>{"DELETEITEM 60 item=0 data=10", "DELETEITEM 60 item=0 data=20",
                                               "DELETEITEM 60 item=1 data=30"}));
    OnParentMessage(nullptr);
}

TEST_F(ListBoxTest, WantKeyboardInputLetsTheOwnerTakeKeys)
{
    HWND list = MakeList(LBS_WANTKEYBOARDINPUT | LBS_NOTIFY, {"0", "1", "2", "3"});
    std::vector<std::pair<WORD, WORD>> asked;
    // The handler captures answer by reference, so changing it between key presses changes what
    // the next WM_VKEYTOITEM returns.
    LRESULT answer = -2;
    OnParentMessage([&](UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
        if (message != WM_VKEYTOITEM)
            return false;
        // The low word of wParam is the key and the high word is the caret index at the time of
        // the key.
        asked.emplace_back(LOWORD(wParam), HIWORD(wParam));
        *result = answer;
        return true;
    });
    SetFocus(list);
    SendMessage(list, LB_SETCURSEL, 1, 0);
    Key(VK_DOWN);
    // An answer of -2 tells the list the owner handled the key, so the selection stays on 1.
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1) << "-2: the owner handled it";
    answer = -1;
    Key(VK_DOWN);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2) << "-1: the list does its own work";
    answer = 0;
    Key(VK_DOWN);
    // An answer of 0 is taken as an index, so the selection jumps to item 0 instead of moving
    // down.
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0) << "an index: go there";
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], (std::pair<WORD, WORD>{VK_DOWN, 1}));
    OnParentMessage(nullptr);
}

TEST_F(ListBoxTest, IntegralHeightTrimsToWholeItemsUnlessAskedNotTo)
{
    HWND trimmed = MakeList(0, {"a"}, RECT{10, 10, 100, 100});
    HWND exact = MakeList(LBS_NOINTEGRALHEIGHT, {"a"}, RECT{110, 10, 200, 100});
    const LRESULT itemHeight = SendMessage(trimmed, LB_GETITEMHEIGHT, 0, 0);
    RECT client{};
    GetClientRect(trimmed, &client);
    // Without LBS_NOINTEGRALHEIGHT, the client height is cut to a whole number of rows.
    EXPECT_EQ(client.bottom % itemHeight, 0);
    RECT window{};
    GetWindowRect(exact, &window);
    // With LBS_NOINTEGRALHEIGHT, the window keeps the requested height: 100 - 10 = 90.
    EXPECT_EQ(window.bottom - window.top, 90);
}

TEST_F(ListBoxTest, TopIndexAndScrollBarAgree)
{
    std::initializer_list<const char*> many = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
    // 12 items in a 70-pixel-high window, so the list can scroll.
    HWND list = MakeList(WS_VSCROLL, many, RECT{10, 10, 160, 80});
    EXPECT_EQ(SendMessage(list, LB_SETTOPINDEX, 5, 0), LB_OKAY);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 5);
    // Only cbSize and the mask are set, and the mask asks for position and range.
    SCROLLINFO si{sizeof si, SIF_POS | SIF_RANGE, 0, 0, 0, 0, 0};
    GetScrollInfo(list, SB_VERT, &si);
    EXPECT_EQ(si.nPos, 5);
    // The range runs over item indices, so its maximum is the count minus one: 11.
    EXPECT_EQ(si.nMax, 11);
    SendMessage(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 6);
    SendMessage(list, WM_VSCROLL, SB_BOTTOM, 0);
    const LRESULT last = SendMessage(list, LB_GETTOPINDEX, 0, 0);
    RECT item{};
    SendMessage(list, LB_GETITEMRECT, 11, reinterpret_cast<LPARAM>(&item));
    RECT client{};
    GetClientRect(list, &client);
    // The top index stops where item 11 just fits at the bottom, instead of scrolling the last
    // item up to the top.
    EXPECT_LE(item.bottom, client.bottom) << "the last page is full, not scrolled past the end";
    EXPECT_GT(last, 5);
    // Index 40 is past the 12 items, so the request is refused.
    EXPECT_EQ(SendMessage(list, LB_SETTOPINDEX, 40, 0), LB_ERR);
}

TEST_F(ListBoxTest, ScrollBarHidesWhenNotNeededUnlessAskedToStay)
{
    HWND hiding = MakeList(WS_VSCROLL, {"a", "b"}, RECT{10, 10, 160, 100});
    HWND staying = MakeList(WS_VSCROLL | LBS_DISABLENOSCROLL, {"a", "b"}, RECT{200, 10, 350, 100});
    // Two items fit in 90 pixels, so WS_VSCROLL is taken out of the list's style.
    EXPECT_EQ(GetWindowLong(hiding, GWL_STYLE) & WS_VSCROLL, 0);
    // With LBS_DISABLENOSCROLL, the bar stays in the style even though nothing needs scrolling.
    EXPECT_EQ(GetWindowLong(staying, GWL_STYLE) & WS_VSCROLL, WS_VSCROLL);
    for (int i = 0; i < 20; ++i)
        SendMessage(hiding, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("more"));
    EXPECT_EQ(GetWindowLong(hiding, GWL_STYLE) & WS_VSCROLL, WS_VSCROLL) << "back once the items overflow";
}

TEST_F(ListBoxTest, HorizontalExtentSetsTheHorizontalRange)
{
    HWND list = MakeList(WS_HSCROLL | LBS_DISABLENOSCROLL, {"wide"}, RECT{10, 10, 160, 100});
    SendMessage(list, LB_SETHORIZONTALEXTENT, 400, 0);
    EXPECT_EQ(SendMessage(list, LB_GETHORIZONTALEXTENT, 0, 0), 400);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    GetScrollInfo(list, SB_HORZ, &si);
    // An extent of 400 pixels gives a range of 0 to 399, with a page one client width wide.
    EXPECT_EQ(si.nMax, 399);
    RECT client{};
    GetClientRect(list, &client);
    EXPECT_EQ(si.nPage, static_cast<UINT>(client.right));
    SendMessage(list, WM_HSCROLL, SB_RIGHT, 0);
    RECT item{};
    SendMessage(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    // Even after scrolling fully right, item 0's rect ends at the extent, not at the client's
    // right edge.
    EXPECT_EQ(item.right, 400) << "items are as wide as the extent";
}

TEST_F(ListBoxTest, DraggingBelowTheListKeepsScrollingUntilRelease)
{
    // 20 items in an 80-pixel-high list, so dragging below it has rows left to scroll to.
    std::initializer_list<const char*> many = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                               "10", "11", "12", "13", "14", "15", "16", "17", "18", "19"};
    HWND list = MakeList(LBS_NOTIFY | WS_VSCROLL, many, RECT{10, 10, 160, 90});
    // y = 3 in client coordinates falls in item 0, which the button press selects.
    const POINT first = ScreenPointOf(list, 10, 3);
    RECT client{};
    GetClientRect(list, &client);
    const POINT below = ScreenPointOf(list, 10, client.bottom + 10);
    tw::ProcessClock::Advance(1000);
    input.MouseMove(first.x, first.y);
    input.ButtonDown(tw::display::MouseButton::Left, first.x, first.y);
    Pump();
    input.MouseMove(below.x, below.y);
    Pump();
    const LRESULT afterMove = SendMessage(list, LB_GETCURSEL, 0, 0);
    // Each 100-unit advance while the button is held moves the selection, and the scrolling with
    // it, by one item.
    for (int i = 0; i < 5; ++i) {
        tw::ProcessClock::Advance(100);
        Pump();
    }
    const LRESULT afterHold = SendMessage(list, LB_GETCURSEL, 0, 0);
    EXPECT_EQ(afterHold, afterMove + 5) << "one item a tick";
    EXPECT_GT(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
    input.ButtonUp(tw::display::MouseButton::Left, below.x, below.y);
    Pump();
    // After the release, more time passes but the selection stays where it was.
    tw::ProcessClock::Advance(500);
    Pump();
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), afterHold) << "the release stops it";
}

TEST_F(ListBoxTest, SelectedItemUsesHighlightColours)
{
    HWND list = MakeList(0, {"one", "two"});
    SendMessage(list, LB_SETCURSEL, 1, 0);
    Pump();
    RECT second{};
    SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    // The pixel near the right end of the selected row is away from its text, so it shows the
    // plain highlight fill. y = 1 falls in the unselected first row, which shows the window
    // colour.
    EXPECT_EQ(ScreenPixel(list, second.right - 3, second.top + 1), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(ScreenPixel(list, second.right - 3, 1), GetSysColor(COLOR_WINDOW));
}

TEST_F(ListBoxTest, TabStopsNeedTheStyle)
{
    HWND plain = MakeList(0, {"a\tb"});
    HWND tabbed = MakeList(LBS_USETABSTOPS, {"a\tb"}, RECT{200, 10, 300, 100});
    int stops[] = {20, 40};
    // Without LBS_USETABSTOPS, setting tab stops answers FALSE.
    EXPECT_FALSE(SendMessage(plain, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops)));
    EXPECT_TRUE(SendMessage(tabbed, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops)));
}

// A row of thousands of characters is drawn as far as it shows: a paint lays
// out no more of it than fits, and what shows is what the row's start drawn
// whole shows, at its start and scrolled far right, selected, with tab stops.
TEST_F(ListBoxTest, ALongRowIsDrawnAsFarAsItShowsAndLooksTheSame)
{
    // One row per drawing case: a name, extra style bits, how far to scroll in pixels, whether the
    // long row is selected, and whether it has tabs.
    struct Case {
        const char* name;
        DWORD style;
        int scrolledTo;  // pixels
        bool selected;
        bool tabs;
    };
    const Case cases[] = {
        {"at its start", 0, 0, false, false},
        {"scrolled far right and selected", 0, 2000, true, false},
        {"with tab stops, scrolled", LBS_USETABSTOPS, 1500, false, true},
    };
    auto& engine = tw::gdi::TextEngine::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string row;
        // Builds words "w0 w1 w2 ..." until the row reaches 8000 characters. With tabs, every
        // seventh word is followed by a tab instead of a space.
        for (int word = 0; row.size() < 8000; ++word)
            row += "w" + std::to_string(word) + (c.tabs && word % 7 == 6 ? "\t" : " ");
        // Its first 700 characters reach far past the view: drawn whole, they
        // show what the whole row shows.
        const std::string start = row.substr(0, 700);
        // Two lists of the same size, one above the other. One holds the full row and the other
        // only its first 700 characters.
        HWND whole = MakeList(WS_HSCROLL | c.style, {}, RECT{10, 10, 310, 60});
        HWND cut = MakeList(WS_HSCROLL | c.style, {}, RECT{10, 80, 310, 130});
        // Both lists get the same second item, extent, scroll position and selection. That way any
        // difference between them can come only from the long row.
        for (const auto& [list, text] : {std::pair{whole, row}, std::pair{cut, start}}) {
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("short"));
            SendMessage(list, LB_SETHORIZONTALEXTENT, 60000, 0);
            // SB_THUMBPOSITION carries the target position in the high word of wParam.
            SendMessage(list, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, c.scrolledTo), 0);
            if (c.selected)
                SendMessage(list, LB_SETCURSEL, 0, 0);
        }
        Pump();
        // This first answer is thrown away, so the next call covers only the repaint of the whole
        // list that follows.
        engine.TakeLongestLaidOut();
        InvalidateRect(whole, nullptr, TRUE);
        UpdateWindow(whole);
        // The row has 8000 characters, yet the repaint laid out fewer than 1024 of them.
        EXPECT_LT(engine.TakeLongestLaidOut(), size_t(1024)) << "the row was laid out whole";
        RECT client{};
        GetClientRect(whole, &client);
        int differing = 0;
        // Every client pixel is compared, and each mismatch is counted.
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                differing += ScreenPixel(whole, x, y) != ScreenPixel(cut, x, y);
        EXPECT_EQ(differing, 0);
        DestroyWindow(whole);
        DestroyWindow(cut);
    }
}

// A list as long as Output keeps (100,000 lines), of fixed rows as Output's
// and of rows of three heights: a click on a line, then End, Ctrl+End,
// PageDown and a new line at the bottom each bring the right line into view,
// as in a short list. Each answers without walking the rows before it.
struct LongListCase {
    // name becomes the instantiated test's name, and style is the only thing that differs between
    // the kinds.
    const char* name;
    DWORD style;
};

class LongListBoxTest : public ListBoxTest, public ::testing::WithParamInterface<LongListCase> {
protected:
    static constexpr int kRows = 100000;
    // Heights cycle 10, 15, 20 by row. For example, row 4 gives 4 % 3 = 1, so 15 pixels.
    static int HeightFor(ULONG_PTR row) { return 10 + int(row % 3) * 5; }
    bool Variable() const { return (GetParam().style & LBS_OWNERDRAWVARIABLE) != 0; }

    HWND MakeLongList()
    {
        // The handler must be installed before the list is created, because measuring happens as
        // items are added. Heights depend on the item index, because with LBS_HASSTRINGS the data
        // is the text.
        if (Variable())
            OnParentMessage([](UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
                if (message != WM_MEASUREITEM)
                    return false;
                auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
                mis->itemHeight = UINT(HeightFor(mis->itemID));
                *result = TRUE;
                return true;
            });
        HWND list = MakeList(GetParam().style, {}, RECT{10, 10, 210, 170});
        // Redraw stays off while 100,000 items are added, so there is no repaint per item. It is
        // turned back on before the pump.
        SendMessage(list, WM_SETREDRAW, FALSE, 0);
        for (int i = 0; i < kRows; ++i)
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
        SendMessage(list, WM_SETREDRAW, TRUE, 0);
        Pump();
        // Clearing here discards everything the fill produced, so later log and command checks
        // start empty.
        Clear();
        return list;
    }
    int ClientHeight(HWND list)
    {
        RECT client{};
        GetClientRect(list, &client);
        return client.bottom;
    }
    int Top(HWND list) { return int(SendMessage(list, LB_GETTOPINDEX, 0, 0)); }
    int Caret(HWND list) { return int(SendMessage(list, LB_GETCARETINDEX, 0, 0)); }
    RECT Rect(HWND list, int index)
    {
        RECT rect{};
        SendMessage(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    // The item is wholly in view, and the top is the lowest that shows it
    // (one row more above it would push it out).
    void ExpectShownAtTheBottom(HWND list, int index)
    {
        // The first two checks say the item is wholly inside the client area.
        const RECT rect = Rect(list, index);
        EXPECT_GE(rect.top, 0) << index;
        EXPECT_LE(rect.bottom, ClientHeight(list)) << index;
        const int top = Top(list);
        // Stops the test if the top row is 0, because the check below reads row top - 1.
        ASSERT_GT(top, 0);
        // If row top - 1 were also shown, the item's bottom would pass the client edge. For
        // example, bottom 150 plus a 15-pixel row gives 165, which is past a client height of 158.
        EXPECT_GT(rect.bottom + Rect(list, top - 1).bottom - Rect(list, top - 1).top, ClientHeight(list));
        const POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        // The message carries the index in its low word only.
        EXPECT_EQ(SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(middle.x, middle.y)), LOWORD(index))
            << "the row under the mouse is the one drawn there";
    }
};

TEST_P(LongListBoxTest, EndPageDownAndANewLastLineAnswerAtOnce)
{
    HWND list = MakeLongList();
    // A click focuses the list and puts the caret on item 1, so the keys that follow act on it.
    ClickItem(list, 1);
    EXPECT_EQ(Caret(list), 1);
    Key(VK_END);
    EXPECT_EQ(Caret(list), kRows - 1);
    ExpectShownAtTheBottom(list, kRows - 1);
    Key(VK_HOME);
    EXPECT_EQ(Top(list), 0);
    KeyWith(VK_CONTROL, VK_END);
    EXPECT_EQ(Caret(list), kRows - 1);
    ExpectShownAtTheBottom(list, kRows - 1);
    // Clicking the top row in view puts the caret there, one page above the last row.
    ClickItem(list, Top(list));
    const int before = Caret(list);
    Key(VK_NEXT);
    EXPECT_GT(Caret(list), before);
    EXPECT_EQ(Caret(list), kRows - 1) << "a page down from the top row in view reaches the last";
    // A new line at the bottom, as Output adds one, then shown as Output shows it.
    const int added = int(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("new")));
    // The list is not sorted, so the new line is appended at index kRows.
    EXPECT_EQ(added, kRows);
    // FALSE in lParam asks for the caret item to be scrolled fully into view.
    SendMessage(list, LB_SETCARETINDEX, WPARAM(added), FALSE);
    ExpectShownAtTheBottom(list, added);
    Key(VK_HOME);
    Key(VK_END);
    ExpectShownAtTheBottom(list, added);
    OnParentMessage(nullptr);
}

// Both kinds run the same test, and each instance is named by its case's name.
INSTANTIATE_TEST_SUITE_P(Kinds, LongListBoxTest,
                         ::testing::Values(LongListCase{"FixedRowsAsOutput", WS_VSCROLL | LBS_NOINTEGRALHEIGHT |
                                                                                 LBS_EXTENDEDSEL},
                                           LongListCase{"RowsOfThreeHeights", WS_VSCROLL | LBS_NOINTEGRALHEIGHT |
                                                                                  LBS_OWNERDRAWVARIABLE |
                                                                                  LBS_HASSTRINGS}),
                         [](const ::testing::TestParamInfo<LongListCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tw::controls::test
