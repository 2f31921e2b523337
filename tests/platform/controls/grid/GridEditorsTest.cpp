// Each editor kind opens by F2 or a click on the focused cell, edits, and
// stores its value with Enter; values that do not fit the kind keep it open.
#include <gtest/gtest.h>

#include <functional>

#include "platform/com/Bstr.h"
#include "platform/com/DispatchInvoke.h"
#include "platform/win32/controls/stdctrl.h"
#include "platform/win32/gdi/TextEngine.h"
#include "tests/platform/controls/grid/GridControlFixture.h"
#include "tests/platform/controls/grid/GridEditingFixture.h"

namespace tw::grid {
namespace {

using namespace tw::grid::testing;

class GridEditorsTest : public GridEditingFixture {
protected:
    // Gives the Value column of row 0 the kind and a starting text, then opens its editor.
    void Open(EditorKind kind, const std::string& start, bool byMouse)
    {
        GridColumn& column = *Model().Columns().Item(kValue);
        column.editor = kind;
        column.mask = "00-00";
        if (kind == EditorKind::PickList)
            column.pickList = {"bigint", "int", "smallint"};
        Model().Dataset().SetText(0, Model().FieldOfColumn(kValue), start);
        if (byMouse) {
            ClickCell(0, kValue);  // focuses the cell
            ClickCell(0, kValue);  // opens its editor
        } else {
            EditWithF2(0, kValue);
        }
    }
};

struct EditorCase {
    const char* name;
    EditorKind kind;
    bool byMouse;
    std::string start;
    std::function<void(GridEditorsTest&)> edit;
    std::string stored;
};

struct EditorCaseName {
    std::string operator()(const ::testing::TestParamInfo<EditorCase>& info) const { return info.param.name; }
};

class GridEditorKindsTest : public GridEditorsTest, public ::testing::WithParamInterface<EditorCase> {
public:
    void TypeText(const std::string& text) { Type(text); }
    void Press(UINT vk, bool ctrl = false) { KeyWith(vk, false, ctrl); }
};

TEST_P(GridEditorKindsTest, OpensEditsAndStoresWithEnter)
{
    const EditorCase& c = GetParam();
    Open(c.kind, c.start, c.byMouse);
    ASSERT_NE(grid->Editor(), nullptr);
    EXPECT_EQ(grid->Editor()->Kind(), c.kind);
    c.edit(*this);
    Press(VK_RETURN);
    EXPECT_EQ(grid->Editor(), nullptr);
    EXPECT_EQ(Cell(0, kValue), c.stored);
    EXPECT_EQ(GetFocus(), hwnd);  // the keyboard is back with the grid
}

auto Types(std::string text)
{
    return [text](GridEditorsTest& test) { static_cast<GridEditorKindsTest&>(test).TypeText(text); };
}
auto Presses(UINT vk, bool ctrl = false)
{
    return [vk, ctrl](GridEditorsTest& test) { static_cast<GridEditorKindsTest&>(test).Press(vk, ctrl); };
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GridEditorKindsTest,
    ::testing::Values(
        EditorCase{"Text", EditorKind::Text, false, "v0", Types("abc"), "abc"},
        EditorCase{"Mask", EditorKind::Mask, true, "", Types("12-34"), "12-34"},
        EditorCase{"Button", EditorKind::Button, false, "", Types("path"), "path"},
        EditorCase{"Date", EditorKind::Date, false, "", Types("2024-02-29"), "2024-02-29"},
        EditorCase{"CheckBySpace", EditorKind::Check, false, "False", Presses(VK_SPACE), "True"},
        EditorCase{"SpinByArrow", EditorKind::Spin, false, "5", Presses(VK_UP), "6"},
        EditorCase{"PickListTyped", EditorKind::PickList, false, "", Types("int"), "int"},
        EditorCase{"PickListByArrow", EditorKind::PickList, true, "int", Presses(VK_DOWN), "smallint"},
        // A NUL in the value is kept in the list's field: neither the text
        // after it nor a listed entry equal to the text before it stands in.
        EditorCase{"PickListHoldingANul", EditorKind::PickList, false, std::string("int\0 x", 6),
                   [](GridEditorsTest& test) {
                       Presses(VK_END)(test);
                       Types("!")(test);
                   },
                   std::string("int\0 x!", 7)},
        EditorCase{"PickListHoldingANulUntouched", EditorKind::PickList, true, std::string("ab\0cd", 5),
                   [](GridEditorsTest&) {}, std::string("ab\0cd", 5)},
        EditorCase{"Image", EditorKind::Image, false, "", Types("logo.png"), "logo.png"},
        EditorCase{"Memo", EditorKind::Memo, false, "",
                   [](GridEditorsTest& test) {
                       Types("a")(test);
                       Presses(VK_RETURN, true)(test);  // Ctrl+Enter breaks the line
                       Types("b")(test);
                   },
                   "a\r\nb"},
        // A value of several lines opens on all of them, and keeps its own line breaks.
        EditorCase{"TextOfLines", EditorKind::Text, true, "one\r\ntwo",
                   [](GridEditorsTest& test) {
                       Presses(VK_END, true)(test);
                       Types("!")(test);
                   },
                   "one\r\ntwo!"},
        EditorCase{"ButtonOfLines", EditorKind::Button, false, "one\ntwo\nthree",
                   [](GridEditorsTest& test) {
                       Presses(VK_END, true)(test);
                       Types("!")(test);
                   },
                   "one\ntwo\nthree!"},
        EditorCase{"LinesLeftAlone", EditorKind::Button, true, "one\rtwo\r\n", Presses(VK_END, true),
                   "one\rtwo\r\n"},
        EditorCase{"Lookup", EditorKind::Lookup, false, "v1", Presses(VK_DOWN), "v2"},
        EditorCase{"Time", EditorKind::Time, true, "", Types("12:30"), "12:30"},
        EditorCase{"Currency", EditorKind::Currency, false, "", Types("-12.50"), "-12.50"},
        EditorCase{"Hyperlink", EditorKind::Hyperlink, false, "", Types("http://x.org"), "http://x.org"}),
    EditorCaseName());

struct RefusedCase {
    const char* name;
    EditorKind kind;
    std::string typed;
};

class GridEditorRefusals : public GridEditorsTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(GridEditorRefusals, AValueNotOfTheKindKeepsTheEditorOpenAndEscLeavesTheCell)
{
    Open(GetParam().kind, "", false);
    ASSERT_NE(grid->Editor(), nullptr);
    Type(GetParam().typed);
    // The container hears of the refusal, to tell the user why in its own words.
    std::vector<VARIANT_BOOL> offered;
    sink->reactions[kEventValidate] = [&offered](DISPPARAMS& params) {
        offered.push_back(*GridEventSink::Arg(params, 2).pboolVal);
    };
    Key(VK_RETURN);
    EXPECT_NE(grid->Editor(), nullptr);
    EXPECT_EQ(offered, std::vector<VARIANT_BOOL>{VARIANT_FALSE});
    Key(VK_ESCAPE);
    EXPECT_EQ(grid->Editor(), nullptr);
    EXPECT_EQ(Cell(0, kValue), "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, GridEditorRefusals,
                         ::testing::Values(RefusedCase{"MaskLetter", EditorKind::Mask, "1a-34"},
                                           RefusedCase{"MaskShort", EditorKind::Mask, "12-3"},
                                           RefusedCase{"DateNotLeap", EditorKind::Date, "2023-02-29"},
                                           RefusedCase{"DateMonth", EditorKind::Date, "2023-13-01"},
                                           RefusedCase{"TimeHour", EditorKind::Time, "25:00"},
                                           RefusedCase{"SpinText", EditorKind::Spin, "x"},
                                           RefusedCase{"CurrencyTwoPoints", EditorKind::Currency, "1.2.3"}),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// The container may mend a text the editor refuses ("1,000" for a number);
// what still does not fit is refused whatever the container answers.
TEST_F(GridEditorsTest, AContainerMendsARefusedTextButCannotForceOne)
{
    sink->reactions[kEventValidate] = [](DISPPARAMS& params) {
        BSTR* text = GridEventSink::Arg(params, 1).pbstrVal;
        if (tw::BstrToUtf8(*text) == "1,000") {
            SysFreeString(*text);
            *text = tw::SysAllocStringUtf8("1000");
        }
        *GridEventSink::Arg(params, 2).pboolVal = VARIANT_TRUE;
    };
    Open(EditorKind::Spin, "", false);
    Type("1,000");
    Key(VK_RETURN);
    EXPECT_EQ(grid->Editor(), nullptr);
    EXPECT_EQ(Cell(0, kValue), "1000");
    EditWithF2(0, kValue);
    Type("x");
    Key(VK_RETURN);
    EXPECT_NE(grid->Editor(), nullptr);
    Key(VK_ESCAPE);
    EXPECT_EQ(Cell(0, kValue), "1000");
}

TEST(GridEditorValues, EachKindTakesOnlyItsValues)
{
    struct Value {
        EditorKind kind;
        const char* mask;
        const char* text;
        bool fits;
    };
    const Value values[] = {
        {EditorKind::Time, "", "9:05", true},
        {EditorKind::Time, "", "23:59:59", true},
        {EditorKind::Time, "", "12:00:00.123", true},  // as the server writes it
        {EditorKind::Time, "", "12:60", false},
        {EditorKind::Time, "", "12:00:00.", false},
        {EditorKind::Date, "", "2026-12-10 15:00:00.997", true},
        {EditorKind::Date, "", "2000-02-29", true},
        {EditorKind::Date, "", "1900-02-29", false},
        {EditorKind::Date, "", "2026-04-31", false},
        {EditorKind::Mask, "LL-00", "\xC3\xA9t-42", true},  // a UTF-8 letter is one character
        {EditorKind::Mask, "LL-00", "\xC3\xA9t-4", false},
        {EditorKind::Mask, "99", "4 ", true},
        {EditorKind::Spin, "", "-17", true},
        {EditorKind::Spin, "", "1.5", false},
        {EditorKind::Currency, "", ".25", true},
        {EditorKind::Currency, "", "1.23456", false},
        {EditorKind::Text, "", "anything", true},
        {EditorKind::Date, "", "", true},  // a cell may always be cleared
    };
    for (const Value& value : values) {
        SCOPED_TRACE(value.text);
        GridColumn column;
        column.editor = value.kind;
        column.mask = value.mask;
        EXPECT_EQ(GridEditor::ValueFits(column, value.text), value.fits);
    }
}

// A value of several lines opens on its lines, whatever its line breaks.
TEST_F(GridEditorsTest, AValueOfSeveralLinesOpensOnItsLines)
{
    const struct {
        EditorKind kind;
        const char* value;
        LRESULT lines;
    } cases[] = {{EditorKind::Text, "one\r\ntwo", 2}, {EditorKind::Button, "a\nb\nc", 3},
                 {EditorKind::Hyperlink, "x\ry", 2}, {EditorKind::Text, "single", 1}};
    for (const auto& c : cases) {
        Open(c.kind, c.value, false);
        ASSERT_NE(grid->Editor(), nullptr) << c.value;
        EXPECT_EQ(SendMessage(grid->Editor()->FocusWindow(), EM_GETLINECOUNT, 0, 0), c.lines) << c.value;
        Key(VK_ESCAPE);
        EXPECT_EQ(Cell(0, kValue), c.value);
    }
}

TEST_F(GridEditorsTest, AnUnchangedCellIsTakenBackWhateverItHolds)
{
    Open(EditorKind::Date, "last week", false);  // text the server gave, not a date the editor writes
    Key(VK_RETURN);
    EXPECT_EQ(grid->Editor(), nullptr);
    EXPECT_EQ(Cell(0, kValue), "last week");
}

// The click that brings the keyboard to the grid, on its focused cell, only
// focuses the grid: End then goes to the last row. A click on the focused
// cell of the grid that has the keyboard opens the editor.
TEST_F(GridEditorsTest, TheClickThatFocusesTheGridOpensNoEditor)
{
    SetFocus(parent);
    Pump();
    ClickCell(0, kName);
    EXPECT_EQ(GetFocus(), hwnd);
    EXPECT_EQ(grid->Editor(), nullptr);
    Key(VK_END);
    EXPECT_EQ(Model().Selection().Focused(), 2);
    ClickCell(2, kName);
    EXPECT_NE(grid->Editor(), nullptr);
}

// A cell of ten million characters opens in its editor, goes to its end and
// takes typing with no more of it laid out than shows, and Enter stores it
// whole with what was typed.
TEST_F(GridEditorsTest, ACellOfTenMillionCharactersIsEditedWhole)
{
    std::string huge;
    huge.reserve(10'000'010);
    while (huge.size() < 10'000'000)
        huge += "value ";
    auto& engine = tw::gdi::TextEngine::Instance();
    Open(EditorKind::Text, huge, false);
    ASSERT_NE(grid->Editor(), nullptr);
    engine.TakeLongestLaidOut();
    KeyWith(VK_END, false, false);
    Type("x");
    Pump();
    EXPECT_LT(engine.TakeLongestLaidOut(), size_t(64 * 1024)) << "the value was laid out whole";
    KeyWith(VK_RETURN, false, false);
    EXPECT_EQ(grid->Editor(), nullptr);
    const std::string stored = Cell(0, kValue);
    EXPECT_EQ(stored.size(), huge.size() + 1);
    EXPECT_EQ(stored.substr(stored.size() - 7), "value x");
}

TEST_F(GridEditorsTest, TypingOnACellStartsEditingItWithWhatWasTyped)
{
    Model().MoveTo(1);
    grid->SetFocusedColumn(kType);
    Type("zq");
    ASSERT_NE(grid->Editor(), nullptr);
    Key(VK_RETURN);
    EXPECT_EQ(Cell(1, kType), "zq");
    Key(VK_SPACE);  // a blank is not typing
    EXPECT_EQ(grid->Editor(), nullptr);
}

// A letter beyond ASCII that starts the edit, as the desktop's layout types
// it (a key of its own, or a dead key and then a letter), is kept whole with
// what follows it: its bytes all reach the grid before the editor opens.
TEST_F(GridEditorsTest, TypingALetterBeyondAsciiOnACellStartsEditingWithIt)
{
    struct Letter {
        const char* name;
        bool deadKeyFirst;
        bool altGraph;
        const char* typed;
    } letters[] = {
        {"two bytes", false, false, "\xC3\xB6"},           // ö, a key of a German layout
        {"after a dead key", true, false, "\xC3\xAB"},     // ë
        {"three bytes", false, false, "\xE2\x82\xAC"},     // €
        {"with Alt as the level shift", false, true, "\xE2\x82\xAC"},
        {"four bytes", false, false, "\xF0\x9D\x84\x9E"},  // a musical sign
    };
    for (const Letter& letter : letters) {
        SCOPED_TRACE(letter.name);
        Model().MoveTo(1);
        grid->SetFocusedColumn(kType);
        if (letter.deadKeyFirst) {
            input.KeyDownTyping(VK_OEM_7, "");  // the dead key types nothing by itself
            input.KeyUp(VK_OEM_7);
        }
        input.KeyDownTyping('E', letter.typed, letter.altGraph);
        input.KeyUp('E');
        Pump();
        Type("l");
        ASSERT_NE(grid->Editor(), nullptr);
        Key(VK_RETURN);
        EXPECT_EQ(Cell(1, kType), std::string(letter.typed) + "l");
    }
}

// Tab stores the cell being edited and goes on to the next cell, row by row;
// Shift+Tab goes back; a hidden column is passed over.
TEST_F(GridEditorsTest, TabMovesFromCellToCellAndStoresTheEdit)
{
    Model().MoveTo(0);
    grid->SetFocusedColumn(kName);
    Type("typed");
    ASSERT_NE(grid->Editor(), nullptr);
    Key(VK_TAB);
    EXPECT_EQ(grid->Editor(), nullptr);
    EXPECT_EQ(Cell(0, kName), "typed");
    EXPECT_EQ(grid->FocusedColumn(), kValue);
    Model().Columns().Item(kType)->visible = false;
    Key(VK_TAB);
    EXPECT_EQ(Model().Selection().Focused(), 1) << "past the row's last shown cell";
    EXPECT_EQ(grid->FocusedColumn(), kName);
    KeyWith(VK_TAB, true, false);
    EXPECT_EQ(Model().Selection().Focused(), 0);
    EXPECT_EQ(grid->FocusedColumn(), kValue);
    // A check-box cell's edit is stored too.
    Model().Columns().Item(kValue)->editor = EditorKind::Check;
    EditWithF2(0, kValue);
    Key(VK_SPACE);
    Key(VK_TAB);
    EXPECT_EQ(grid->Editor(), nullptr);
    EXPECT_EQ(Cell(0, kValue), "True");
    EXPECT_EQ(Model().Selection().Focused(), 1);
}

TEST_F(GridEditorsTest, EscDropsTheTypedTextAndEditingStartsAfresh)
{
    Open(EditorKind::Text, "kept", false);
    Type("lost");
    Key(VK_ESCAPE);
    EXPECT_EQ(grid->Editor(), nullptr);
    EXPECT_EQ(Cell(0, kValue), "kept");
    EXPECT_EQ(sink->Count(kEventDataState), 0);
}

TEST_F(GridEditorsTest, TheButtonOfAButtonEditorReportsTheCell)
{
    Open(EditorKind::Button, "x", false);
    HWND button = FindWindowEx(hwnd, nullptr, "Button", "...");
    ASSERT_NE(button, nullptr);
    RECT rect{};
    GetWindowRect(button, &rect);
    input.Click(tw::display::MouseButton::Left, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    Pump();
    const FiredEvent* event = sink->Last(kEventCellButton);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->nodes, (std::vector<int>{-2, 0}));  // the column, then the row node
    EXPECT_NE(grid->Editor(), nullptr);  // the button leaves the editor open
}

TEST_F(GridEditorsTest, AColumnTheContainerMadeReadOnlyOpensNoEditor)
{
    Model().Columns().Item(kName)->editable = false;
    EditWithF2(0, kName);
    EXPECT_EQ(grid->Editor(), nullptr);
    EditWithF2(0, kValue);
    EXPECT_NE(grid->Editor(), nullptr);
}

TEST_F(GridEditorsTest, ClickingAnotherCellStoresTheEditFirst)
{
    Open(EditorKind::Text, "", false);
    Type("moved");
    ClickCell(2, kName);
    EXPECT_EQ(grid->Editor(), nullptr);
    EXPECT_EQ(Cell(0, kValue), "moved");
    EXPECT_EQ(Model().Selection().Focused(), 2);
    EXPECT_EQ(sink->Count(kEventNodeChanged), 1);  // leaving row 0 stored it
}

TEST_F(GridEditorsTest, AnEntryPickedFromADroppedListIsStoredByAClickOnAnotherCell)
{
    Open(EditorKind::PickList, "", true);
    ASSERT_NE(grid->Editor(), nullptr);
    HWND combo = FindWindowEx(hwnd, nullptr, "ComboBox", nullptr);
    ASSERT_NE(combo, nullptr);
    // The arrow at the entry's right end drops the list; a click picks its second entry.
    const RECT cell = grid->CellRect(0, kValue);
    POINT arrow{cell.right - 4, (cell.top + cell.bottom) / 2};
    ClientToScreen(hwnd, &arrow);
    input.Click(tw::display::MouseButton::Left, arrow.x, arrow.y);
    Pump();
    ASSERT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    HWND dropped = FindWindow("ComboLBox", nullptr);
    ASSERT_NE(dropped, nullptr);
    RECT list{};
    GetWindowRect(dropped, &list);
    const int itemHeight = int(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
    input.Click(tw::display::MouseButton::Left, list.left + 10, list.top + itemHeight + itemHeight / 2);
    Pump();
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // One click on another row's cell ends the editor and stores the pick.
    ClickCell(2, kName);
    EXPECT_EQ(grid->Editor(), nullptr);
    EXPECT_EQ(Cell(0, kValue), "int");
    EXPECT_EQ(Model().Selection().Focused(), 2);
}

TEST_F(GridEditorsTest, AnEditorWhoseRowIsGoneClosesWithoutStoring)
{
    Model().MoveTo(2);
    EditWithF2(2, kValue);
    ASSERT_NE(grid->Editor(), nullptr);
    Type("late");
    IDispatchPtr dataset = Object(Get(controlDispatch, 19));
    Call(dataset, 1027);  // the program deletes the row being edited
    EXPECT_EQ(grid->Editor(), nullptr);
    EXPECT_EQ(Model().Dataset().RowCount(), 2);
    EXPECT_EQ(Cell(1, kValue), "v1");
}

TEST_F(GridEditorsTest, EachClickOnACheckBoxCellTogglesAndStoresIt)
{
    struct Boxes {
        const char* grayed;  // the column's third value, "" for none
        std::vector<std::string> stored;
    };
    // The first click on a cell not yet focused ticks it, the next unticks it;
    // a box of three states is crossed between the two.
    for (const Boxes& c : {Boxes{"", {"True", "False", "True"}}, Boxes{"Deny", {"True", "Deny", "False", "True"}}}) {
        Model().Columns().Item(kValue)->editor = EditorKind::Check;
        Model().Columns().Item(kValue)->grayedText = c.grayed;
        Model().Dataset().SetText(1, Model().FieldOfColumn(kValue), "False");
        ClickCell(2, kName);
        for (const std::string& stored : c.stored) {
            ClickCell(1, kValue);
            EXPECT_EQ(grid->Editor(), nullptr);
            EXPECT_EQ(Cell(1, kValue), stored) << c.grayed;
            EXPECT_EQ(Model().Selection().Focused(), 1);
        }
    }
}

TEST_F(GridEditorsTest, CheckBoxCellsShowABoxTickedByTheirText)
{
    Model().Columns().Item(kValue)->editor = EditorKind::Check;
    Model().Dataset().SetText(1, Model().FieldOfColumn(kValue), "True");
    Model().Dataset().SetText(2, Model().FieldOfColumn(kValue), "False");
    // A third state, where the column has one: a red cross, no tick.
    Model().Columns().Item(kValue)->grayedText = "Deny";
    Model().Dataset().SetText(0, Model().FieldOfColumn(kValue), "Deny");
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    auto pixels = [this](int row, auto test) {
        const RECT cell = grid->CellRect(row, kValue);
        int count = 0;
        // Inside the box's frame, where only the tick or the cross can show.
        for (int y = cell.top + 4; y < cell.bottom - 4; ++y) {
            for (int x = cell.left + 6; x < cell.left + 12; ++x)
                count += test(Pixel(x, y)) ? 1 : 0;
        }
        return count;
    };
    auto dark = [](COLORREF c) { return GetRValue(c) < 128; };
    auto red = [](COLORREF c) { return GetRValue(c) >= 128 && GetGValue(c) < 64 && GetBValue(c) < 64; };
    EXPECT_GT(pixels(1, dark), 0);
    EXPECT_EQ(pixels(2, dark), 0);
    EXPECT_EQ(pixels(2, red), 0);
    EXPECT_GT(pixels(0, red), 0);
    EXPECT_EQ(pixels(0, dark), 0);
}

// The dataset's Post, called by the container while a cell is still being
// typed (its user clicked a button that takes no focus), stores the text
// typed and reports the row as posted.
TEST_F(GridEditorsTest, PostStoresTheCellStillBeingTyped)
{
    Model().MoveTo(1);
    grid->SetFocusedColumn(kType);
    Type("typed");
    ASSERT_NE(grid->Editor(), nullptr);
    const int posted = sink->Count(35);
    IDispatchPtr dataset = tw::com::InvokeOrRaise(controlDispatch, 19, DISPATCH_PROPERTYGET);
    tw::com::InvokeOrRaise(dataset, 1046, DISPATCH_METHOD);
    EXPECT_EQ(grid->Editor(), nullptr);
    EXPECT_EQ(Cell(1, kType), "typed");
    EXPECT_EQ(sink->Count(35), posted + 1);
}

}  // namespace
}  // namespace tw::grid
