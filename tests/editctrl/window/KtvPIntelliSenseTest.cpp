// The completion and symbol lists of the edit window, driven by messages:
// opening under the caret, following typing, keys that insert or close,
// focus loss and Alt, one list at a time, and the replacement hook.
#include "tests/editctrl/window/EditWindowFixture.h"

#include <string>
#include <vector>

#include "editctrl/KtvPIntelliSenseLB.h"
#include "editctrl/KtvPIntelliSenseWnd.h"
#include "editctrl/KtvPSymImagesLB.h"
#include "platform/display/Display.h"
#include "platform/win32/gdi/SystemMetrics.h"
#include "platform/win32/kernel/ProcessClock.h"

namespace ktvp_intellisense_test {
namespace {

// An owner that completes from a fixed list and may replace typed characters.
class CompletingEdit : public CKtvPEditCtrl {
public:
    // The words FillIntelliSenseList hands out. SetUp fills it with four unsorted words, and tests
    // replace it to shape the list. Clearing it makes the fill return FALSE, which is the
    // empty-list case.
    std::vector<std::string> m_items;
    // Counts FillIntelliSenseList calls, so a test can tell whether the control asked for a list
    // at all, not just whether one opened.
    int m_nFillCalls = 0;
    // When TRUE, OnInsertIntelliSenseItem returns FALSE and the chosen item is refused.
    BOOL m_bVetoInsert = FALSE;
    // When not empty, it overwrites the text the control is about to insert for the chosen item.
    CString m_strInsertInstead;
    // How many characters FindWordBeforePos moves the offset back. With 0, the list opens where
    // the control proposed.
    int m_nWordPositionBack = 0;
    // The one character OnIntelliSenseChar answers for. 0 turns the hook off for every character.
    UINT m_chReplaced = 0;
    // What goes in place of m_chReplaced. An empty string is allowed and tested.
    CString m_strReplacement;

    // Adds one newly allocated entry per word in m_items order, using the word as both arguments.
    // It returns FALSE only when m_items is empty, so the control sees "nothing to offer".
    BOOL FillIntelliSenseList(CObList& list, LPCTSTR) override
    {
        ++m_nFillCalls;
        for (const std::string& item : m_items)
            list.AddTail(new CKtvPIntelliSenseData(item.c_str(), item.c_str()));
        return !list.IsEmpty();
    }
    // The control passes the text to insert by reference. Overwriting strText changes what lands
    // in the edit, and the return value alone decides whether anything lands.
    BOOL OnInsertIntelliSenseItem(int, CKtvPIntelliSenseData*, CString& strText) override
    {
        if (!m_strInsertInstead.IsEmpty())
            strText = m_strInsertInstead;
        return !m_bVetoInsert;
    }
    // Shifts the proposed position back and always reports an empty word with success. For
    // example, typing "." after "t." leaves the caret at 3, and a shift of 2 makes the popup
    // anchor at offset 1.
    BOOL FindWordBeforePos(LPCTSTR, int& nOffset, CString& strWord) override
    {
        nOffset -= m_nWordPositionBack;
        strWord.Empty();
        return TRUE;
    }
    // Returns FALSE for every other character, so "a b" in the replacement tests is typed
    // unchanged. Only the configured character gets strReplacement filled in.
    BOOL OnIntelliSenseChar(LPCTSTR, int, UINT nChar, CString& strReplacement) override
    {
        if (m_chReplaced == 0 || nChar != m_chReplaced)
            return FALSE;
        strReplacement = m_strReplacement;
        return TRUE;
    }
};

// Each test gets a visible parent, a focused edit child with completion on, and the words select,
// set, from and Sum. Sorted without case, these give from, select, set, Sum, so "from" is item 0
// and "select" is item 1 in the tests below.
class IntelliSenseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Paired with Resume in TearDown; every test runs between the two calls.
        tw::ProcessClock::Freeze();
        // ASSERT_TRUE inside SetUp ends the test before its body if either window cannot be
        // created.
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                                    640, 480, nullptr, nullptr));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 200}, &parent, 100));
        // The edit must hold the focus for typed characters and for the list to hand the focus
        // back to it.
        edit.SetFocus();
        edit.EnableIntelliSense(TRUE);
        edit.m_items = {"select", "set", "from", "Sum"};
        // Drains the creation and focus messages so each test starts from a settled window state.
        Pump();
    }
    void TearDown() override
    {
        // Some tests destroy the edit themselves, so each window is destroyed only if its handle
        // is still set.
        if (edit.m_hWnd != nullptr)
            edit.DestroyWindow();
        if (parent.m_hWnd != nullptr)
            parent.DestroyWindow();
        // Lets destruction finish before the clock resumes and the fixture's members are
        // destroyed.
        Pump();
        tw::ProcessClock::Resume();
    }

    // SendMessage calls are handled before they return. Pump handles whatever is still queued for
    // this thread, so checks after it see the state once queued work has run.
    static void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // Sends WM_CHAR straight to the target, one byte at a time, with no WM_KEYDOWN first.
    // Iterating unsigned char keeps bytes above 127 from sign-extending into a huge WPARAM.
    void Type(HWND target, const std::string& text)
    {
        for (unsigned char ch : text)
            ::SendMessage(target, WM_CHAR, ch, 0);
    }
    // Only the key-down, with no character. Key(VK_TAB) therefore tests the key's own handling,
    // while Press also delivers the tab character.
    void Key(HWND target, UINT vk) { ::SendMessage(target, WM_KEYDOWN, vk, 0); }
    // A key as a keystroke brings it: the key, then the character it makes
    // (to the window the key went to).
    void Press(HWND target, UINT vk)
    {
        ::SendMessage(target, WM_KEYDOWN, vk, 0);
        // Only Enter, Space, Tab and Escape make a character here. Arrows, Delete and the rest
        // yield 0 and send nothing further.
        const UINT ch = vk == VK_RETURN ? '\r' : vk == VK_SPACE ? ' ' : vk == VK_TAB ? '\t' : vk == VK_ESCAPE ? 0x1B : 0;
        // The key-down may already have closed the list, as Tab does when it inserts. The
        // character is then not sent to a destroyed window.
        if (ch != 0 && ::IsWindow(target))
            ::SendMessage(target, WM_CHAR, ch, 0);
    }
    // Copies the control's whole text so it can be compared with string literals.
    std::string Text() const { return std::string(edit.GetText().GetString()); }
    // Types into the control and checks that a list opened.
    CKtvPIntelliSenseLB* OpenBy(const std::string& typed)
    {
        // Characters go to the edit itself, so a trigger such as "." opens the list while the text
        // is typed.
        Type(edit.m_hWnd, typed);
        // No popup means no list opened.
        if (edit.m_pIntelliSenseWnd == nullptr)
            return nullptr;
        // Returns nullptr when the popup holds another kind of list, such as the symbol list.
        return dynamic_cast<CKtvPIntelliSenseLB*>(edit.m_pIntelliSenseWnd->m_pListBox);
    }
    // Returns the texts in index order, that is, in the order the list shows them.
    std::vector<std::string> ItemTexts(const CKtvPBaseIntelliSenseLB& list) const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < list.GetCount(); ++i)
            texts.emplace_back(list.GetItem(i)->m_strText.GetString());
        return texts;
    }

    // Declared before edit, so edit's destructor runs first. TearDown has normally destroyed both
    // windows by then.
    ktvp_window_test::NoticeParent parent;
    CompletingEdit edit;
};

// Three ways to get no list: completion disabled, typing with no trigger, and a trigger whose fill
// is empty. It also checks that a plain control has no list by default.
TEST_F(IntelliSenseTest, NothingOpensWhenDisabledWithoutATriggerAtTheStartOrWithAnEmptyList)
{
    edit.EnableIntelliSense(FALSE);
    Type(edit.m_hWnd, "t.");
    EXPECT_EQ(edit.m_nFillCalls, 0) << "a disabled control asks nothing";
    EXPECT_EQ(edit.m_pIntelliSenseWnd, nullptr);

    // Re-enabling returns FALSE here, right after the disable above.
    EXPECT_FALSE(edit.EnableIntelliSense(TRUE));
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    Type(edit.m_hWnd, "ab");
    EXPECT_EQ(edit.m_nFillCalls, 0) << "only trigger characters ask";
    edit.m_items.clear();
    Type(edit.m_hWnd, ".");
    // The "." after "ab" is a trigger, so the owner is asked exactly once even though it has
    // nothing.
    EXPECT_EQ(edit.m_nFillCalls, 1);
    EXPECT_EQ(edit.m_pIntelliSenseWnd, nullptr) << "an empty list opens nothing";
    EXPECT_EQ(edit.GetLastFailure(), 0u) << "and reports nothing";
    // The same empty fill, asked for explicitly, fails and records KTVP_FAIL_INTELLISENSE, whereas
    // a typed trigger recorded nothing.
    EXPECT_FALSE(edit.InvokeIntelliSense());
    EXPECT_EQ(edit.GetLastFailure(), KTVP_FAIL_INTELLISENSE) << "on demand an empty list is a failure";

    // Uses the base class, whose own hooks are used unchanged, in a second child below the first.
    CKtvPEditCtrl plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, RECT{0, 210, 400, 300}, &parent, 101));
    plain.EnableIntelliSense(TRUE);
    Type(plain.m_hWnd, "t.");
    EXPECT_EQ(plain.m_pIntelliSenseWnd, nullptr) << "the default hooks give no list";
}

// The list opens sorted, under the caret and with the focus. It also opens at the owner's word
// position when FindWordBeforePos moves it.
TEST_F(IntelliSenseTest, ATriggerOpensTheSortedListUnderTheCaretWithTheFocus)
{
    // The expected order puts "_x" before "10" before letters, ignores case, and shows "alpha"
    // before "Alpha" when two words differ only in case.
    edit.m_items = {"zeta", "beta", "Alpha", "alpha", "_x", "10"};
    CKtvPIntelliSenseLB* list = OpenBy("t.");
    ASSERT_NE(list, nullptr);
    POINT caret{};
    // Offset 2 is just after "t.", where the next character would go.
    edit.OffsetToPoint(2, caret);
    ::ClientToScreen(edit.m_hWnd, &caret);
    EXPECT_TRUE(edit.m_bIntelliSenseOpen);
    EXPECT_EQ(ItemTexts(*list), (std::vector<std::string>{"_x", "10", "alpha", "Alpha", "beta", "zeta"}));
    EXPECT_EQ(::GetFocus(), list->m_hWnd);
    EXPECT_EQ(list->GetStyle() & 0x40000023u, 0x40000023u) << "an owner-drawn, sorted, notifying child";

    CRect popup;
    edit.m_pIntelliSenseWnd->GetWindowRect(&popup);
    EXPECT_EQ(popup.top, caret.y + edit.m_nRowHeight) << "below the caret row";
    // With a one-pixel border this is 5: the popup's left edge sits that far left of the caret, so
    // the item texts start at the caret's x.
    const int textOffset = GetSystemMetrics(SM_CXBORDER) + 1 + 2 + 0 + 1;
    EXPECT_EQ(popup.left, caret.x - textOffset) << "item texts line up with the caret";
    CRect listRect;
    list->GetWindowRect(&listRect);
    // Checks the list's top-left and its last inner pixel, so all four edges lie within the popup.
    EXPECT_TRUE(popup.PtInRect(listRect.TopLeft()) && popup.PtInRect(CPoint(listRect.right - 1, listRect.bottom - 1)))
        << "the popup holds the whole list";
    EXPECT_EQ(list->GetCurSel(), -1) << "nothing typed after the trigger: nothing chosen";
    Key(list->m_hWnd, VK_ESCAPE);
    Pump();

    // The owner may name the position just after the word it completes.
    edit.m_nWordPositionBack = 2;
    ASSERT_NE(OpenBy("."), nullptr);
    POINT wordEnd{};
    edit.OffsetToPoint(1, wordEnd);
    ::ClientToScreen(edit.m_hWnd, &wordEnd);
    edit.m_pIntelliSenseWnd->GetWindowRect(&popup);
    EXPECT_EQ(popup.left, wordEnd.x - textOffset) << "the list opens at the owner's position";
    EXPECT_EQ(edit.GetCaretOffset(), 3) << "the caret stays after what was typed";
}

// Each case reopens a fresh list after "t." and types into the list itself. The chosen item
// (GetCurSel) and the focused item (caret index) can differ.
TEST_F(IntelliSenseTest, TypingThroughTheListFollowsTheWordWithoutCase)
{
    struct Case {
        const char* typed;
        const char* selected;  // nullptr: nothing chosen
        const char* focused;
    };
    // Against from, select, set, Sum: "se" fits select and set, and the first in order wins. "Sx"
    // fits nothing, so the focus goes to the first item that fits "S". "q" fits no first letter,
    // so the focus falls on item 0.
    const Case cases[] = {
        {"SEL", "select", "select"},
        {"se", "select", "select"},
        {"set", "set", "set"},
        {"Sx", nullptr, "select"},  // the longest leading part that matches
        {"su", "Sum", "Sum"},
        {"q", nullptr, "from"},  // not even the first letter: the first item
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("t"));
        edit.SetCaret(1);
        CKtvPIntelliSenseLB* list = OpenBy(".");
        ASSERT_NE(list, nullptr);
        Type(list->m_hWnd, c.typed);
        EXPECT_EQ(Text(), std::string("t.") + c.typed) << "typing goes into the text";
        const int selected = list->GetCurSel();
        if (c.selected == nullptr)
            EXPECT_EQ(selected, -1);
        else
            EXPECT_EQ(selected >= 0 ? list->GetItem(selected)->m_strText : CString("<none>"), c.selected);
        // The focused item is checked in every case, including those where nothing is chosen.
        EXPECT_EQ(list->GetItem(list->GetCaretIndex())->m_strText, c.focused);
        Key(list->m_hWnd, VK_ESCAPE);
        Pump();
        EXPECT_EQ(edit.m_pIntelliSenseWnd, nullptr) << "Escape closes";
    }
}

// The list holds the focus, but the caret the user sees stays with the text:
// after every character typed or key pressed in the list it stands where the
// next character goes.
TEST_F(IntelliSenseTest, TheCaretFollowsTheTextWhileTheListIsOpen)
{
    // Traced: "s" gives "t.s" at 3, "el" gives "t.sel" at 5, Backspace gives "t.se" at 4, Left 3,
    // Right 4, and "e" inserts at 4, giving "t.see" at 5.
    struct Step {
        const char* typed;  // characters typed in the list
        UINT key;           // then this key (0: none)
        int offset;         // where the caret stands in the text
    };
    const Step steps[] = {
        {"s", 0, 3}, {"el", 0, 5}, {"", VK_BACK, 4}, {"", VK_LEFT, 3}, {"", VK_RIGHT, 4}, {"e", 0, 5},
    };
    CKtvPIntelliSenseLB* list = OpenBy("t.");
    ASSERT_NE(list, nullptr);
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.typed) + " key " + std::to_string(step.key));
        // An empty typed string sends nothing, leaving only the key for that step.
        Type(list->m_hWnd, step.typed);
        if (step.key != 0)
            Key(list->m_hWnd, step.key);
        Pump();
        ASSERT_NE(edit.m_pIntelliSenseWnd, nullptr) << "the list stays open";
        ASSERT_EQ(edit.GetCaretOffset(), step.offset);
        POINT expected{};
        edit.OffsetToPoint(step.offset, expected);
        POINT caret{};
        // GetCaretPos reads the caret this thread owns. It must still be the edit's even though
        // the list has the focus.
        ASSERT_TRUE(::GetCaretPos(&caret)) << "the text keeps its caret";
        EXPECT_EQ(caret.x, expected.x) << "the caret is drawn where the next character goes";
        EXPECT_EQ(caret.y, expected.y);
    }
}

// After "sel", "select" (item 1) is chosen and "from" (item 0) is not. Both are sampled 2 pixels
// in from the right, past the text and inside the item's frame.
TEST_F(IntelliSenseTest, TheChosenItemIsDrawnInTheHighlightColours)
{
    CKtvPIntelliSenseLB* list = OpenBy("t.");
    ASSERT_NE(list, nullptr);
    Type(list->m_hWnd, "sel");
    const int chosen = list->GetCurSel();
    ASSERT_GE(chosen, 0);
    // Paints now, so the pixels read below are the list's current drawing.
    list->UpdateWindow();
    CRect chosenRect;
    list->GetItemRect(chosen, &chosenRect);
    CRect otherRect;
    list->GetItemRect(chosen == 0 ? 1 : 0, &otherRect);
    // Reads pixels from the window's device context on screen, so the list must be visible and
    // uncovered.
    HDC dc = ::GetDC(list->m_hWnd);
    // Right of the text, inside the item's frame.
    EXPECT_EQ(::GetPixel(dc, chosenRect.right - 2, chosenRect.CenterPoint().y), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(::GetPixel(dc, otherRect.right - 2, otherRect.CenterPoint().y), GetSysColor(COLOR_WINDOW));
    ::ReleaseDC(list->m_hWnd, dc);
}

// The list follows the typing; Tab and Enter put the highlighted item in,
// Space only an item the user moved to (a blank ends a typed word as typed).
// Any other way out leaves the text as typed and the key does its own work.
TEST_F(IntelliSenseTest, KeysInsertOnlyAChosenItemOrPassThroughAndClose)
{
    // Every case reopens the list after "t.", types into it, then presses keys with their
    // characters. Against from, select, set, Sum: "se" chooses select, so Down reaches set and Up
    // reaches from. "zz" chooses nothing, so Enter and Tab just type. Delete at the end of "t."
    // has nothing to remove.
    struct Case {
        const char* name;
        const char* typed;
        std::vector<UINT> keys;  // pressed in the list, each with the character it makes
        const char* text;
    };
    const Case cases[] = {
        {"Tab takes the item the typing reached", "sel", {VK_TAB}, "t.select"},
        {"Enter takes the item the typing reached, as Tab does", "FR", {VK_RETURN}, "t.from"},
        {"Space after typing keeps the word and types a blank", "su", {VK_SPACE}, "t.su "},
        {"Space after a complete word that begins longer items", "set", {VK_SPACE}, "t.set "},
        {"Down then Space takes the item moved to", "se", {VK_DOWN, VK_SPACE}, "t.set "},
        {"Up then Enter takes the item moved to", "se", {VK_UP, VK_RETURN}, "t.from"},
        {"Tab with nothing chosen takes the first item", "", {VK_TAB}, "t.from"},
        {"Enter with nothing chosen breaks the row", "zz", {VK_RETURN}, "t.zz\n"},
        {"Tab after a word no item begins with keeps it and types a tab", "zz", {VK_TAB}, "t.zz\t"},
        {"Delete passes through", "", {VK_DELETE}, "t."},
        {"Escape keeps the typed text", "se", {VK_ESCAPE}, "t.se"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("t"));
        edit.SetCaret(1);
        CKtvPIntelliSenseLB* list = OpenBy(".");
        ASSERT_NE(list, nullptr);
        Type(list->m_hWnd, c.typed);
        for (UINT key : c.keys)
            Press(list->m_hWnd, key);
        Pump();
        // Enter with nothing chosen stores "\n" in the text.
        EXPECT_EQ(Text(), c.text);
        // Every key in the table closes the list, whether it inserted or passed through.
        EXPECT_EQ(edit.m_pIntelliSenseWnd, nullptr);
        EXPECT_FALSE(edit.m_bIntelliSenseOpen);
        EXPECT_EQ(::GetFocus(), edit.m_hWnd) << "the text has the focus again";
    }
}

// A click on an item is a choice; typing after it follows the word again.
TEST_F(IntelliSenseTest, AClickChoosesAndTypingAfterItUndoesTheChoice)
{
    // A click on "select" followed by Space inserts it, because a click counts as moving to the
    // item. In the second part, Down chooses an item, but typing "u" after it makes the list
    // follow "su" again, so Space keeps the typed word.
    CKtvPIntelliSenseLB* list = OpenBy("t.s");
    ASSERT_NE(list, nullptr);
    CRect item;
    // Index 1 in the sorted list from, select, set, Sum.
    list->GetItemRect(1, &item);  // "select", after "from"
    ::SendMessage(list->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(item.CenterPoint().x, item.CenterPoint().y));
    ::SendMessage(list->m_hWnd, WM_LBUTTONUP, 0, MAKELONG(item.CenterPoint().x, item.CenterPoint().y));
    Press(list->m_hWnd, VK_SPACE);
    Pump();
    EXPECT_EQ(Text(), "t.select ");

    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    list = OpenBy("t.s");
    ASSERT_NE(list, nullptr);
    Press(list->m_hWnd, VK_DOWN);
    Type(list->m_hWnd, "u");
    Press(list->m_hWnd, VK_SPACE);
    Pump();
    EXPECT_EQ(Text(), "t.su ");
}

// Invoked by hand at "x se", the list starts on "select" at once. Tab replaces "se", giving "x
// select" with the caret at 2 + 6 = 8.
TEST_F(IntelliSenseTest, ChosenItemReplacesTheWholeTypedPartAndAVetoLeavesItDeleted)
{
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x se"));
    edit.SetCaret(4);
    ASSERT_TRUE(edit.InvokeIntelliSense());
    CKtvPIntelliSenseLB* list = dynamic_cast<CKtvPIntelliSenseLB*>(edit.m_pIntelliSenseWnd->m_pListBox);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItem(list->GetCurSel())->m_strText, "select") << "the word at the caret is followed at once";
    Key(list->m_hWnd, VK_TAB);
    Pump();
    EXPECT_EQ(Text(), "x select");
    EXPECT_EQ(edit.GetCaretOffset(), 8);

    // " fr" extends the text to "x select fr". The hook then swaps "from" for "[from]", which
    // replaces "fr".
    edit.m_strInsertInstead = "[from]";
    Type(edit.m_hWnd, " fr");
    ASSERT_TRUE(edit.InvokeIntelliSense());
    list = dynamic_cast<CKtvPIntelliSenseLB*>(edit.m_pIntelliSenseWnd->m_pListBox);
    Key(list->m_hWnd, VK_TAB);
    Pump();
    EXPECT_EQ(Text(), "x select [from]") << "the owner may change what goes in";
    edit.m_strInsertInstead.Empty();

    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x se"));
    edit.SetCaret(4);
    // With the veto, the typed "se" is still removed before the owner refuses, which leaves "x ".
    edit.m_bVetoInsert = TRUE;
    ASSERT_TRUE(edit.InvokeIntelliSense());
    list = dynamic_cast<CKtvPIntelliSenseLB*>(edit.m_pIntelliSenseWnd->m_pListBox);
    Key(list->m_hWnd, VK_TAB);
    Pump();
    EXPECT_EQ(Text(), "x ") << "the typed word goes, nothing comes";
}

// The button messages come in the order a real double-click sends them: down, up, double-click,
// up. The double-click alone inserts the item and hands the focus back.
TEST_F(IntelliSenseTest, DoubleClickOnAnItemInsertsItAndCloses)
{
    CKtvPIntelliSenseLB* list = OpenBy("t.");
    ASSERT_NE(list, nullptr);
    CRect item;
    list->GetItemRect(1, &item);  // "select", after "from"
    const CPoint at = item.CenterPoint();
    ::SendMessage(list->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(at.x, at.y));
    ::SendMessage(list->m_hWnd, WM_LBUTTONUP, 0, MAKELONG(at.x, at.y));
    ::SendMessage(list->m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELONG(at.x, at.y));
    ::SendMessage(list->m_hWnd, WM_LBUTTONUP, 0, MAKELONG(at.x, at.y));
    Pump();
    EXPECT_EQ(Text(), "t.select");
    EXPECT_EQ(edit.m_pIntelliSenseWnd, nullptr);
    EXPECT_EQ(::GetFocus(), edit.m_hWnd);
}

// Backspace, arrows and characters keep the list only while the caret stays inside the word typed
// after the trigger. Going past either end of that word closes it.
TEST_F(IntelliSenseTest, KeysAndCharactersKeepTheListOnlyWithinTheTypedWord)
{
    CKtvPIntelliSenseLB* list = OpenBy("t.");
    ASSERT_NE(list, nullptr);
    // "sex" fits no item, so nothing is chosen.
    Type(list->m_hWnd, "sex");
    EXPECT_EQ(list->GetCurSel(), -1);
    Key(list->m_hWnd, VK_BACK);
    EXPECT_EQ(Text(), "t.se");
    EXPECT_EQ(list->GetItem(list->GetCurSel())->m_strText, "select") << "the list follows the shorter word";
    Key(list->m_hWnd, VK_LEFT);
    Key(list->m_hWnd, VK_RIGHT);
    Pump();
    ASSERT_NE(edit.m_pIntelliSenseWnd, nullptr) << "the caret stayed in the word";
    // After Left and Right the caret is back at 4. Two Backspaces leave "t." with the caret at the
    // word start 2.
    Key(list->m_hWnd, VK_BACK);
    Key(list->m_hWnd, VK_BACK);
    Pump();
    ASSERT_NE(edit.m_pIntelliSenseWnd, nullptr) << "at the word start the word is empty, the list stays";
    // This Backspace removes the trigger itself, giving "t".
    Key(list->m_hWnd, VK_BACK);
    Pump();
    EXPECT_EQ(Text(), "t");
    EXPECT_EQ(edit.m_pIntelliSenseWnd, nullptr) << "before the word start the list closes";
    list = OpenBy(".");
    ASSERT_NE(list, nullptr);
    // "(" is not part of a word, so it is typed into the text and the list closes.
    Type(list->m_hWnd, "se(");
    Pump();
    EXPECT_EQ(edit.m_pIntelliSenseWnd, nullptr) << "a character past the word closes the list";
    EXPECT_EQ(Text(), "t.se(");
}

// Moving the focus elsewhere closes the list without taking the focus back. Alt pressed in the
// list closes it too.
TEST_F(IntelliSenseTest, FocusLossAndAltCloseAndAltsReleaseIsSwallowed)
{
    ASSERT_NE(OpenBy("t."), nullptr);
    ::SetFocus(parent.m_hWnd);
    Pump();
    EXPECT_EQ(edit.m_pIntelliSenseWnd, nullptr) << "focus loss closes";
    EXPECT_EQ(::GetFocus(), parent.m_hWnd) << "and the focus stays where it went";

    edit.SetFocus();
    CKtvPIntelliSenseLB* list = OpenBy(".");
    ASSERT_NE(list, nullptr);
    // Built by hand, as if the Alt release had come from the queue to the list.
    MSG release{list->m_hWnd, WM_SYSKEYUP, VK_MENU, 0, 0, {}};
    // WalkPreTranslateTree calls PreTranslateMessage from the list up to the parent and returns
    // TRUE when one of them handled it. Here it must, so the release stops there.
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(parent.m_hWnd, &release)) << "releasing Alt must not reach the menu bar";
    ::SendMessage(list->m_hWnd, WM_SYSKEYDOWN, VK_MENU, 0);
    Pump();
    EXPECT_EQ(edit.m_pIntelliSenseWnd, nullptr) << "Alt closes";
}

TEST_F(IntelliSenseTest, ASecondListClosesTheFirstAndTheFirstLeavesTheSecondsLink)
{
    // Opens the first list on demand, with empty text and the fixture's four words.
    ASSERT_TRUE(edit.InvokeIntelliSense());
    CKtvPIntelliSenseWnd* first = edit.m_pIntelliSenseWnd;
    const HWND firstWindow = first->m_hWnd;
    // A trigger typed through the open list opens the second.
    Type(first->m_pListBox->m_hWnd, ".");
    CKtvPIntelliSenseWnd* second = edit.m_pIntelliSenseWnd;
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    const HWND secondWindow = second->m_hWnd;
    Pump();
    // The first popup is gone only after Pump. Its teardown must not clear m_pIntelliSenseWnd,
    // which by then names the second.
    EXPECT_FALSE(::IsWindow(firstWindow));
    EXPECT_TRUE(::IsWindow(secondWindow));
    EXPECT_EQ(edit.m_pIntelliSenseWnd, second) << "the first one's end left the open list named";
    EXPECT_TRUE(edit.m_bIntelliSenseOpen);
    EXPECT_EQ(::GetFocus(), second->m_pListBox->m_hWnd);

    // Undo removes the "." and also closes the open list.
    ASSERT_TRUE(edit.Undo());
    Pump();
    EXPECT_FALSE(::IsWindow(secondWindow)) << "undo closes the list";
    EXPECT_EQ(edit.m_pIntelliSenseWnd, nullptr);
}

// Words "item10" and onward: 3 and 10 show whole lists, while 11 shows 10 rows and a vertical
// scroll bar. The width check shows the scroll bar adds to the window's width instead of taking
// from the items'.
TEST_F(IntelliSenseTest, TheListIsAtMostTenItemsHighWithAScrollBarBeyond)
{
    struct Case {
        int items;
        int visible;
        bool scrollBar;
    };
    for (const Case c : {Case{3, 3, false}, Case{10, 10, false}, Case{11, 10, true}}) {
        SCOPED_TRACE(c.items);
        edit.m_items.clear();
        for (int i = 0; i < c.items; ++i)
            edit.m_items.push_back("item" + std::to_string(10 + i));
        ASSERT_TRUE(edit.InvokeIntelliSense());
        CKtvPBaseIntelliSenseLB* list = edit.m_pIntelliSenseWnd->m_pListBox;
        CRect client;
        list->GetClientRect(&client);
        CRect window;
        list->GetWindowRect(&window);
        // The window is exactly the visible rows high, with no extra height beyond them.
        EXPECT_EQ(window.Height(), c.visible * list->GetItemHeight(0));
        EXPECT_EQ(window.Width() - list->GetMaxItemSize().cx, c.scrollBar ? GetSystemMetrics(SM_CXVSCROLL) : 0);
        EXPECT_EQ(client.Width(), list->GetMaxItemSize().cx) << "the widest item fits beside any scroll bar";
        Key(list->m_hWnd, VK_ESCAPE);
        Pump();
    }
}

// A list of one entry is framed as a longer one: a thin frame marks it off
// the text under it, and inside the frame the window's colour leaves the same
// room above the first entry, below the last and on their right, so the
// selected entry never touches the frame.
TEST_F(IntelliSenseTest, EveryListSitsInAThinFrameWithRoomAboveAndBelowItsEntries)
{
    // Collects the top margin for 1 and 3 entries so the last check can compare them.
    std::vector<int> margins;
    for (int items : {1, 3}) {
        SCOPED_TRACE(items);
        edit.m_items.clear();
        for (int i = 0; i < items; ++i)
            edit.m_items.push_back("item" + std::to_string(10 + i));
        ASSERT_TRUE(edit.InvokeIntelliSense());
        CKtvPIntelliSenseWnd* popup = edit.m_pIntelliSenseWnd;
        CKtvPBaseIntelliSenseLB* list = popup->m_pListBox;
        // Chooses item 0 so the check covers a selected entry next to the frame.
        list->SetCurSel(0);
        Pump();
        CRect window, client, listRect;
        popup->GetWindowRect(&window);
        popup->GetClientRect(&client);
        // Converts the popup's client area to screen coordinates, to compare with the two window
        // rectangles.
        popup->ClientToScreen(&client);
        list->GetWindowRect(&listRect);
        EXPECT_EQ(client.left - window.left, GetSystemMetrics(SM_CXBORDER)) << "a thin frame";
        EXPECT_EQ(window.bottom - client.bottom, GetSystemMetrics(SM_CYBORDER));
        EXPECT_EQ(listRect.left, client.left) << "the entries keep their own room on the left";
        const int above = listRect.top - client.top;
        EXPECT_EQ(client.bottom - listRect.bottom, above) << "as much room below the last entry as above the first";
        EXPECT_EQ(client.right - listRect.right, above) << "and right of the entries";
        // At least 2 pixels between the frame and the list on top, bottom and right.
        EXPECT_GE(above, 2);
        margins.push_back(above);
        // The room is the window's colour, as the list's own.
        const COLORREF room = tw::display::Display::Instance().GetScreen().PixelColor(client.left + 2, client.top);
        EXPECT_EQ(room, GetSysColor(COLOR_WINDOW));
        Key(list->m_hWnd, VK_ESCAPE);
        Pump();
    }
    EXPECT_EQ(margins.front(), margins.back()) << "the same room whatever the list's length";
}

// Moves the parent so the caret after "t." sits 8 pixels left of the work area's right edge, or
// one row plus 4 pixels above its bottom. It then checks that the list flips above or to the left
// and stays inside the work area.
TEST_F(IntelliSenseTest, AtTheWorkAreasEdgesTheListOpensAboveOrLeftOfTheCaret)
{
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    struct Case {
        const char* name;
        bool nearBottom;
    };
    for (const Case c : {Case{"bottom", true}, Case{"right", false}}) {
        SCOPED_TRACE(c.name);
        ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("t"));
        edit.SetCaret(1);
        // Moves the frame so the caret after "t." stands a few pixels inside the edge.
        POINT at{};
        // Offset 1 plus the width of "." is where offset 2 will stand once "." is typed.
        edit.OffsetToPoint(1, at);
        at.x += edit.GetCharWidth('.');
        ::ClientToScreen(edit.m_hWnd, &at);
        CRect frame;
        parent.GetWindowRect(&frame);
        // Only one axis moves per case. For example, if the caret point is at x 300 and the work
        // area ends at 1920, dx is 1612.
        const int dx = c.nearBottom ? 0 : (work.right - 8) - at.x;
        const int dy = c.nearBottom ? (work.bottom - edit.m_nRowHeight - 4) - at.y : 0;
        // SWP_NOSIZE and SWP_NOZORDER move the frame without resizing or restacking it.
        parent.SetWindowPos(nullptr, frame.left + dx, frame.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        // Moving the frame may change the focus, so it is set again before typing.
        edit.SetFocus();
        ASSERT_NE(OpenBy("."), nullptr);
        POINT caret{};
        edit.OffsetToPoint(2, caret);
        ::ClientToScreen(edit.m_hWnd, &caret);
        CRect popup;
        edit.m_pIntelliSenseWnd->GetWindowRect(&popup);
        if (c.nearBottom) {
            EXPECT_EQ(popup.bottom, caret.y) << "its bottom at the caret row's top";
        } else {
            EXPECT_EQ(popup.right, caret.x) << "its right edge at the caret";
            EXPECT_EQ(popup.top, caret.y + edit.m_nRowHeight);
        }
        EXPECT_LE(popup.bottom, work.bottom);
        EXPECT_LE(popup.right, work.right);
        Key(edit.m_pIntelliSenseWnd->m_pListBox->m_hWnd, VK_ESCAPE);
        Pump();
        // Puts the frame back, so the next case computes its offset from the original position.
        parent.SetWindowPos(nullptr, frame.left, frame.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
}

// Typing "~" after "a b" gives "a b<>" with the caret at 3 + 2 = 5. One Undo restores the typed
// "~", so replacement and typed character form one step.
TEST_F(IntelliSenseTest, ReplacementHookReplacesTheTypedCharacterAndUndoesInOneStep)
{
    edit.m_chReplaced = '~';
    edit.m_strReplacement = "<>";
    Type(edit.m_hWnd, "a b");
    Type(edit.m_hWnd, "~");
    EXPECT_EQ(Text(), "a b<>");
    EXPECT_EQ(edit.GetCaretOffset(), 5);
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(Text(), "a b~") << "the replacement goes and the typed character comes back";

    // The caret is after "a b~" again. Typing "~" with an empty replacement adds and removes it in
    // the same step, so the text is unchanged.
    edit.m_strReplacement = "";
    Type(edit.m_hWnd, "~");
    EXPECT_EQ(Text(), "a b~") << "an empty replacement removes the typed character";
    // "c" is undone alone, without taking the replacement step with it.
    Type(edit.m_hWnd, "c");
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(Text(), "a b~") << "what is typed next is a step of its own";
}

// Destroying the edit destroys its open popup and clears the pointer to it.
TEST_F(IntelliSenseTest, ControlDestroyedWithItsListOpenTakesTheListAlong)
{
    ASSERT_NE(OpenBy("t."), nullptr);
    const HWND popup = edit.m_pIntelliSenseWnd->m_hWnd;
    edit.DestroyWindow();
    Pump();
    EXPECT_FALSE(::IsWindow(popup));
    EXPECT_EQ(edit.m_pIntelliSenseWnd, nullptr);
}

// With a list open, mouse actions in the text must not select, start a drag selection or capture
// the mouse. The click still moves the focus, so the list closes once the queue is drained.
TEST_F(IntelliSenseTest, ClickAndDoubleClickWhileTheListIsOpenSelectNothing)
{
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("alpha beta"));
    edit.SetCaret(10);
    ASSERT_TRUE(edit.InvokeIntelliSense());
    POINT at{};
    edit.OffsetToPoint(2, at);
    // Aims at the vertical middle of the first row, just right of offset 2, inside "alpha".
    at.y += edit.m_nRowHeight / 2;
    ::SendMessage(edit.m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELONG(at.x + 1, at.y));
    EXPECT_FALSE(edit.HasSelection());
    ::SendMessage(edit.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELONG(at.x + 1, at.y));
    EXPECT_FALSE(edit.IsSelectingByMouse());
    EXPECT_EQ(::GetCapture(), nullptr);
    ::SendMessage(edit.m_hWnd, WM_LBUTTONUP, 0, MAKELONG(at.x + 1, at.y));
    Pump();
    EXPECT_EQ(edit.m_pIntelliSenseWnd, nullptr) << "the click took the focus from the list";
}

// ---------------------------------------------------------------- symbols

class SymbolTest : public IntelliSenseTest {
protected:
    // Adds two symbols: "arrow", with sequence "->" and a key character, and "not equal", with
    // sequence "!=" and key character '#'. Symbols are shown, since FindSymbolAt and LookupSymbol
    // depend on m_bShowSymbols.
    void SetUp() override
    {
        IntelliSenseTest::SetUp();
        edit.m_arrSymbols.Add(CKtvPEditSymbol{"arrow", "->", 0, 0, 0, '\x1a'});
        edit.m_arrSymbols.Add(CKtvPEditSymbol{"not equal", "!=", 1, 0, 0, '#'});
        edit.m_bShowSymbols = TRUE;
    }
};

TEST_F(SymbolTest, SymbolsAreFoundForwardBackwardAndByTheirKeyCharacter)
{
    struct Case {
        const char* text;
        int offset;
        BOOL forward;
        int extra;
    };
    // In these cases a two-character sequence gives 1, meaning one character past the one at the
    // offset. Inside a sequence, at the key character, for a sequence cut off by the end of text,
    // and on empty text, the result is 0.
    const Case cases[] = {
        {"a->b", 1, TRUE, 1},   // the sequence starts here
        {"a->b", 3, FALSE, 1},  // the sequence ends before here
        {"a->b", 2, TRUE, 0},   // inside the sequence: no symbol
        {"a#b", 1, TRUE, 0},    // the key character, no extra length
        {"x!", 1, TRUE, 0},     // a sequence that does not fit
        {"", 0, TRUE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.offset));
        EXPECT_EQ(edit.FindSymbolAt(c.text, c.offset, c.forward), c.extra);
    }
    CKtvPEditSymbol found;
    int extra = -1;
    // Finds "not equal" by its key character '#' with no extra length.
    ASSERT_TRUE(edit.LookupSymbol("a#", 1, 2, '#', &found, extra, TRUE));
    EXPECT_EQ(found.m_strName, "not equal");
    EXPECT_EQ(extra, 0);
    edit.m_bShowSymbols = FALSE;
    // Turning m_bShowSymbols off makes the same kind of lookup fail.
    EXPECT_FALSE(edit.LookupSymbol("a->", 1, 3, '-', &found, extra, TRUE)) << "symbols are off unless shown";
}

// ">" completes "->", but the hook replaces only the ">" typed. One Undo brings back "a->".
TEST_F(SymbolTest, ReplacementHookTakesOnlyTheTypedCharacterThatCompletesASymbol)
{
    edit.m_chReplaced = '>';
    edit.m_strReplacement = "=>";
    Type(edit.m_hWnd, "a->");
    EXPECT_EQ(Text(), "a-=>") << "the typed character goes, not the whole symbol it completed";
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(Text(), "a->");
}

// Letters typed in the symbol list only move the choice: "n" reaches "not equal" and "a" reaches
// "arrow". Enter inserts the chosen symbol's key character, not its sequence, and closes the list.
TEST_F(SymbolTest, TheSymbolListStepsByTypedLetterAndInsertsTheKeyCharacter)
{
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("a"));
    edit.SetCaret(1);
    ASSERT_TRUE(edit.InvokeSymbolsList());
    auto* list = dynamic_cast<CKtvPSymImagesLB*>(edit.m_pIntelliSenseWnd->m_pListBox);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Text(), "a") << "typing in the symbol list does not reach the text";
    Type(list->m_hWnd, "n");
    EXPECT_EQ(list->GetItem(list->GetCurSel())->m_strText, "not equal");
    Type(list->m_hWnd, "a");
    EXPECT_EQ(list->GetItem(list->GetCurSel())->m_strText, "arrow");
    Key(list->m_hWnd, VK_RETURN);
    Pump();
    EXPECT_EQ(Text(), "a\x1a");
    EXPECT_EQ(edit.m_pIntelliSenseWnd, nullptr);

    // With no symbols the list does not open, and the failure is recorded as
    // KTVP_FAIL_INTELLISENSE.
    edit.m_arrSymbols.RemoveAll();
    EXPECT_FALSE(edit.InvokeSymbolsList());
    EXPECT_EQ(edit.GetLastFailure(), KTVP_FAIL_INTELLISENSE);
}

}  // namespace
}  // namespace ktvp_intellisense_test
