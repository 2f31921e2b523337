// The parameter list: a row per parameter, the value editor its type
// chooses, and the script rebuilt from ticks and typed values, driven by
// keys on the grid as a user types them.
#include <memory>

#include "platform/controls/grid/GridView.h"
#include "servertools/ParamListDlg.h"
#include "tests/app/mainwindow/MainWindowFixture.h"
#include "tests/session/LogonTestSupport.h"

namespace paramtest {
namespace {

// Counts the rebuilds a notification causes.
class CountingParamDlg : public CParameterListDlg {
public:
    void RebuildScript() override
    {
        ++rebuilds;
        CParameterListDlg::RebuildScript();
    }
    // The buttons' handlers as the dialog runs them, without closing it.
    void OnCancel() override { ++cancels; }
    void OnOK() override
    {
        ++oks;
        CParameterListDlg::OnOK();
    }
    int rebuilds = 0;
    int cancels = 0;
    int oks = 0;
};

// Visible grid columns, left to right.
constexpr int kNotNullCell = 2;
constexpr int kValueCell = 3;
// Column positions in the grid's rows.
constexpr LONG kValuePosition = 18;
constexpr LONG kTypePosition = 17;

class ParamListTest : public tw::test::MainWindowTest {
protected:
    void TearDown() override
    {
        if (dlg && dlg->GetSafeHwnd() != nullptr)
            dlg->DestroyWindow();
        dlg.reset();
        MainWindowTest::TearDown();
    }

    // The dialog of dbo.p with the parameters, shown modeless with the grid focused.
    void Open(const std::vector<std::pair<const char*, const char*>>& params,
              const std::vector<const char*>& outputs = {})
    {
        dlg = std::make_unique<CountingParamDlg>();
        dlg->m_strProcName = "dbo.p";
        for (const char* name : outputs)
            dlg->m_OutputParams.AddTail(name);
        dlg->m_ParamNames.AddTail("Name");
        dlg->m_ParamTypes.AddTail("Type");
        for (const auto& [name, type] : params) {
            dlg->m_ParamNames.AddTail(name);
            dlg->m_ParamTypes.AddTail(type);
        }
        ASSERT_TRUE(dlg->Create(CParameterListDlg::IDD, frame));
        dlg->ShowWindow(SW_SHOW);
        Pump();
        ::SetFocus(Grid());
        Pump();
        dlg->rebuilds = 0;
    }

    HWND Grid() { return dlg->m_Grid.GetSafeHwnd(); }

    // Moves the grid's focus to the cell, by keys.
    void FocusCell(int row, int visibleColumn)
    {
        ::SetFocus(Grid());
        Key(VK_PRIOR);
        for (int i = 0; i < 4; ++i)
            Key(VK_LEFT);
        for (int i = 0; i < row; ++i)
            Key(VK_DOWN);
        for (int i = 0; i < visibleColumn; ++i)
            Key(VK_RIGHT);
    }
    // Types the value into the row's "Value" cell and ends with Enter.
    void TypeValue(int row, const std::string& text)
    {
        FocusCell(row, kValueCell);
        TypeKeys(text);
        Pump();
        Key(VK_RETURN);
    }
    // Toggles a check cell of the row: F2 opens its editor, Space, Enter.
    void Toggle(int row, int visibleColumn)
    {
        FocusCell(row, visibleColumn);
        Key(VK_F2);
        Key(VK_SPACE);
        Key(VK_RETURN);
    }
    // One more key on the grid: it posts the row and rebuilds the script.
    void Settle()
    {
        ::SetFocus(Grid());
        Key(VK_HOME);
    }
    std::string Cell(LONG row, LONG position)
    {
        return std::string(dlg->m_Grid.GetNode(row).GetCellText(position));
    }

    std::unique_ptr<CountingParamDlg> dlg;
};

TEST_F(ParamListTest, TypeNamesChooseTheValueEditor)
{
    const std::pair<const char*, const char*> cases[] = {
        {"bigint", "Spin"},      {"INT", "Spin"},         {"tinyint", "Spin"},        {"BIT", "Check"},
        {"varbinary", "Memo"},   {"sql_variant", "Memo"}, {"numeric", "MaskEdit1"},   {"real", "MaskEdit1"},
        {"smallmoney", "Currecy"}, {"smalldatetime", "Date"}, {"ntext", "Memo"},      {"timestamp", "Edit"},
        {"image", "Edit"},       {"nvarchar", ""},        {"char", ""},               {"uniqueidentifier", ""},
    };
    for (const auto& [type, editor] : cases)
        EXPECT_STREQ(CParameterListDlg::ValueEditorOf(type), editor) << type;
}

TEST_F(ParamListTest, RowsStartUntickedWithTheirEditorAndTheScriptPassesDefaults)
{
    Open({{"@a", "int"}, {"@b", "varchar"}});
    ASSERT_EQ(dlg->m_Grid.GetCount(), 2);
    EXPECT_EQ(Cell(0, 0), "@a");
    EXPECT_EQ(Cell(0, 1), "int");
    EXPECT_EQ(Cell(0, 2), "False");
    EXPECT_EQ(Cell(0, kValuePosition), "");
    EXPECT_EQ(Cell(0, kTypePosition), "Spin");
    EXPECT_EQ(Cell(1, kTypePosition), "");
    EXPECT_STREQ(dlg->m_strScript, "Execute dbo.p DEFAULT, DEFAULT");
    EXPECT_STREQ(dlg->m_ScriptCtrl.GetText(), "Execute dbo.p DEFAULT, DEFAULT");
    CString caption;
    dlg->GetWindowText(caption);
    EXPECT_STREQ(caption, "Parameter List --- [dbo.p]");
}

TEST_F(ParamListTest, TheScriptHasNoHorizontalScrollBarHoweverLongItsLine)
{
    static const char* const names[] = {"@a", "@b", "@c", "@d", "@e", "@f", "@g", "@h",
                                        "@i", "@j", "@k", "@l", "@m", "@n", "@o", "@p"};
    std::vector<std::pair<const char*, const char*>> many;
    for (const char* name : names)
        many.push_back({name, "int"});
    Open(many);
    ASSERT_GT(dlg->m_strScript.GetLength(), 100);
    EXPECT_EQ(dlg->m_ScriptCtrl.GetStyle() & WS_HSCROLL, 0u);
    CRect client, window;
    dlg->m_ScriptCtrl.GetClientRect(client);
    dlg->m_ScriptCtrl.GetWindowRect(window);
    EXPECT_LT(window.Height() - client.Height(), ::GetSystemMetrics(SM_CYHSCROLL)) << "no bar along the bottom";
}

TEST_F(ParamListTest, WithoutParametersTheGridIsEmptyAndTheScriptNamesTheProcedure)
{
    Open({});
    EXPECT_EQ(dlg->m_Grid.GetCount(), 0);
    EXPECT_STREQ(dlg->m_strScript, "Execute dbo.p");
    // A rebuild of no rows keeps the Execute line intact.
    dlg->RebuildScript();
    EXPECT_STREQ(dlg->m_strScript, "\r\n Execute dbo.p");
}

TEST_F(ParamListTest, TheValueCellEditsWithTheEditorOfItsType)
{
    Open({{"@n", "int"}, {"@s", "varchar"}});
    // The spin editor of an int refuses letters, and says so; Esc leaves the
    // cell as it was.
    logontest::MessageBoxes boxes;
    TypeValue(0, "abc");
    Pump();
    EXPECT_EQ(boxes.texts.size(), 1u);
    Key(VK_ESCAPE);
    TypeValue(1, "abc");
    Settle();
    EXPECT_EQ(Cell(0, kValuePosition), "");
    EXPECT_EQ(Cell(1, kValuePosition), "abc");
}

struct ScriptStep {
    enum Kind { Type, TickNotNull, TickValue } kind;
    int row;
    const char* text;
};

struct ScriptCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> params;
    std::vector<ScriptStep> steps;
    const char* script;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class ParamScriptTest : public ParamListTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ParamScriptTest, TicksAndValuesGiveTheScript)
{
    const ScriptCase& c = GetParam();
    Open(c.params);
    // Every value here fits its type: none is refused.
    logontest::MessageBoxes boxes;
    for (const ScriptStep& step : c.steps) {
        if (step.kind == ScriptStep::Type)
            TypeValue(step.row, step.text);
        else
            Toggle(step.row, step.kind == ScriptStep::TickNotNull ? kNotNullCell : kValueCell);
    }
    Settle();
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    EXPECT_STREQ(dlg->m_strScript, c.script);
    // The control shows the same text, its line breaks kept as "\n".
    CString shown = c.script;
    shown.Replace("\r\n", "\n");
    EXPECT_STREQ(dlg->m_ScriptCtrl.GetText(), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ParamScriptTest,
    ::testing::Values(
        ScriptCase{"NumberAsTypedOthersDefault",
                   {{"@a", "int"}, {"@b", "varchar"}},
                   {{ScriptStep::Type, 0, "5"}},
                   " DECLARE @a int\r\n DECLARE @b varchar\r\n\r\n Execute dbo.p 5, DEFAULT"},
        ScriptCase{"TextIsALiteralWithQuotesDoubled",
                   {{"@b", "varchar"}},
                   {{ScriptStep::Type, 0, "O'Brien"}},
                   " DECLARE @b varchar\r\n\r\n Execute dbo.p 'O''Brien'"},
        ScriptCase{"VariablesNullAndLiteralsAsTyped",
                   {{"@a", "varchar"}, {"@b", "nvarchar"}, {"@c", "char"}},
                   {{ScriptStep::Type, 0, "@v"}, {ScriptStep::Type, 1, "NULL"}, {ScriptStep::Type, 2, "'x'"}},
                   " DECLARE @a varchar\r\n DECLARE @b nvarchar\r\n DECLARE @c char\r\n\r\n Execute dbo.p @v, NULL, 'x'"},
        ScriptCase{"TickedWithoutValueIsDefault",
                   {{"@a", "int"}},
                   {{ScriptStep::TickNotNull, 0, ""}},
                   " DECLARE @a int\r\n\r\n Execute dbo.p DEFAULT"},
        ScriptCase{"UntickedAfterTypingIsDefault",
                   {{"@a", "int"}, {"@b", "int"}},
                   {{ScriptStep::Type, 0, "7"}, {ScriptStep::Type, 1, "8"}, {ScriptStep::TickNotNull, 0, ""}},
                   " DECLARE @a int\r\n DECLARE @b int\r\n\r\n Execute dbo.p DEFAULT, 8"},
        ScriptCase{"BitTickedIsOne",
                   {{"@f", "bit"}},
                   {{ScriptStep::TickValue, 0, ""}},
                   " DECLARE @f bit\r\n\r\n Execute dbo.p 1"},
        ScriptCase{"CapitalTypeKeepsItsCapitals",
                   {{"@a", "INT"}},
                   {{ScriptStep::Type, 0, "12"}},
                   " DECLARE @a INT\r\n\r\n Execute dbo.p 12"},
        ScriptCase{"BlanksAroundANumberAreLeftOut",
                   {{"@a", "int"}, {"@n", "decimal(5,2)"}},
                   {{ScriptStep::Type, 0, "42 "}, {ScriptStep::Type, 1, " 123.45"}},
                   " DECLARE @a int\r\n DECLARE @n decimal(5,2)\r\n\r\n Execute dbo.p 42, 123.45"},
        ScriptCase{"MoneyAsTyped",
                   {{"@m", "money"}},
                   {{ScriptStep::Type, 0, "1.50"}},
                   " DECLARE @m money\r\n\r\n Execute dbo.p 1.50"}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

TEST_F(ParamListTest, ValuesAreQuotedByType)
{
    const struct {
        const char* type;
        const char* text;
        const char* value;
    } cases[] = {
        {"nvarchar", "Zo\xC3\xAB", "N'Zo\xC3\xAB'"}, {"datetime", "2024-01-05", "'2024-01-05'"},
        {"uniqueidentifier", "6F9619FF-8B86-D011-B42D-00C04FC964FF", "'6F9619FF-8B86-D011-B42D-00C04FC964FF'"},
        {"sql_variant", "abc", "'abc'"},             {"char", "N'x'", "N'x'"},
        {"varchar(20)", "a", "'a'"},                  {"sysname", "null", "null"},
        {"int", "", "DEFAULT"},                       {"varchar", "", "DEFAULT"},
        {"bit", "True", "1"},                         {"bit", "False", "0"},
        {"varbinary", "0x1F", "0x1F"},                {"int", "-3", "-3"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CParameterListDlg::ScriptValue(c.type, c.text), c.value) << c.type << " " << c.text;
}

TEST_F(ParamListTest, AValueIsInTheScriptOnlyOnceItIsPosted)
{
    Open({{"@a", "int"}});
    FocusCell(0, kValueCell);
    TypeKeys("42");
    Pump();
    EXPECT_STREQ(dlg->m_strScript, " DECLARE @a int\r\n\r\n Execute dbo.p DEFAULT");
    // Enter stores it, and the script follows without another key.
    Key(VK_RETURN);
    Pump();
    EXPECT_STREQ(dlg->m_strScript, " DECLARE @a int\r\n\r\n Execute dbo.p 42");
    EXPECT_STREQ(dlg->m_ScriptCtrl.GetText(), " DECLARE @a int\n\n Execute dbo.p 42");
}

TEST_F(ParamListTest, OneClickTicksACheckBoxAndTheScriptFollows)
{
    Open({{"@a", "int"}, {"@f", "bit"}});
    tw::grid::GridView* view = tw::grid::GridView::FromHandle(Grid());
    ASSERT_NE(view, nullptr);
    // Row 1's "Not NULL", then its value's check box: one click each.
    for (int visibleColumn : {kNotNullCell, kValueCell}) {
        const RECT box = tw::grid::GridView::CheckBoxRect(
            view->CellRect(1, view->Model().Columns().VisibleIndexes().at(visibleColumn)));
        Click(Grid(), (box.left + box.right) / 2, (box.top + box.bottom) / 2);
        Pump();
    }
    EXPECT_STREQ(dlg->m_strScript, " DECLARE @a int\r\n DECLARE @f bit\r\n\r\n Execute dbo.p DEFAULT, 1");
}

// A click beside a bit value's box only focuses the cell: the value and the
// row's "Not NULL" stay as they were until the box is clicked or Space pressed.
TEST_F(ParamListTest, AClickBesideABitValuesBoxOnlyFocusesItsCell)
{
    Open({{"@a", "int"}, {"@f", "bit"}});
    tw::grid::GridView* view = tw::grid::GridView::FromHandle(Grid());
    ASSERT_NE(view, nullptr);
    const RECT cell = view->CellRect(1, view->Model().Columns().VisibleIndexes().at(kValueCell));
    Click(Grid(), (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    Pump();
    EXPECT_EQ(Cell(1, kValuePosition), "");
    EXPECT_EQ(Cell(1, kNotNullCell), "False");
    EXPECT_STREQ(dlg->m_strScript, " DECLARE @a int\r\n DECLARE @f bit\r\n\r\n Execute dbo.p DEFAULT, DEFAULT");
    EXPECT_EQ(view->Model().Selection().Focused(), 1);
    // Space on the focused cell ticks it, and again clears it.
    Key(VK_SPACE);
    Pump();
    EXPECT_EQ(Cell(1, kNotNullCell), "True");
    EXPECT_STREQ(dlg->m_strScript, " DECLARE @a int\r\n DECLARE @f bit\r\n\r\n Execute dbo.p DEFAULT, 1");
    Key(VK_SPACE);
    Pump();
    EXPECT_STREQ(dlg->m_strScript, " DECLARE @a int\r\n DECLARE @f bit\r\n\r\n Execute dbo.p DEFAULT, 0");
}

TEST_F(ParamListTest, AnOutputParameterIsPassedItsVariableAndShownAfterTheRun)
{
    Open({{"@id", "int"}, {"@count", "int"}, {"@name", "varchar(20)"}}, {"@count", "@name"});
    // From the start: a procedure with an OUTPUT parameter cannot run with DEFAULT for it.
    EXPECT_STREQ(dlg->m_strScript, " DECLARE @id int\r\n DECLARE @count int\r\n DECLARE @name varchar(20)\r\n"
                                   "\r\n Execute dbo.p DEFAULT, @count OUTPUT, @name OUTPUT\r\n"
                                   " SELECT @count AS [@count], @name AS [@name]");
    // A value typed for an input/output parameter goes into its variable first.
    TypeValue(0, "5");
    TypeValue(2, "Ann");
    Settle();
    EXPECT_STREQ(dlg->m_strScript, " DECLARE @id int\r\n DECLARE @count int\r\n DECLARE @name varchar(20)\r\n"
                                   " SET @name = 'Ann'\r\n"
                                   "\r\n Execute dbo.p 5, @count OUTPUT, @name OUTPUT\r\n"
                                   " SELECT @count AS [@count], @name AS [@name]");
}

TEST_F(ParamListTest, OneNotificationRebuildsOnceAndThePointerStays)
{
    Open({{"@a", "int"}, {"@b", "int"}});
    POINT before{};
    ::GetCursorPos(&before);
    Key(VK_HOME);
    EXPECT_EQ(dlg->rebuilds, 1);
    POINT after{};
    ::GetCursorPos(&after);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    // A click on the grid: one mouse notification, one rebuild, the pointer
    // where the user left it and no cell editor opened by a made-up double click.
    CRect client;
    ::GetClientRect(Grid(), &client);
    dlg->rebuilds = 0;
    Click(Grid(), client.Width() - 5, client.Height() - 5);
    EXPECT_EQ(dlg->rebuilds, 1);
    const POINT clicked = ScreenPointOf(Grid(), client.Width() - 5, client.Height() - 5);
    ::GetCursorPos(&after);
    EXPECT_EQ(after.x, clicked.x);
    EXPECT_EQ(after.y, clicked.y);
    EXPECT_EQ(::GetFocus(), Grid());
}

}  // namespace
}  // namespace paramtest

namespace paramtest {
namespace {

// Clicked into, the script box takes the arrows but leaves Esc and Enter to
// the dialog: Esc cancels, Enter runs the default button, Execute.
TEST_F(ParamListTest, EscAndEnterInTheScriptBoxAreTheDialogsKeys)
{
    Open({{"@a", "int"}});
    // The keys go through the program's own loop, where the dialog sees them first.
    const auto programPump = [] {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!tw::test::App().PreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
    };
    Click(dlg->m_ScriptCtrl.GetSafeHwnd(), 20, 10);
    programPump();
    ASSERT_EQ(::GetFocus(), dlg->m_ScriptCtrl.GetSafeHwnd());
    input.KeyStroke(VK_ESCAPE);
    programPump();
    EXPECT_EQ(dlg->cancels, 1);
    logontest::MessageBoxes boxes;
    input.KeyStroke(VK_RETURN);
    programPump();
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(dlg->oks, 1) << "Enter ran Execute";
}

// A value its type cannot hold, left open in its cell when Execute is
// clicked: the message names the parameter and the focus goes back to the
// cell, with the text as typed, for the user to mend.
TEST_F(ParamListTest, AValueThatCannotBeStoredNamesItsParameterAndKeepsItsCell)
{
    Open({{"@s", "varchar"}, {"@m", "money"}});
    FocusCell(1, kValueCell);
    TypeKeys("abc");
    Pump();
    logontest::MessageBoxes boxes;
    CRect execute;
    dlg->GetDlgItem(IDOK)->GetWindowRect(execute);
    input.Click(tw::display::MouseButton::Left, execute.CenterPoint().x, execute.CenterPoint().y);
    Pump();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("@m"), std::string::npos) << boxes.texts[0];
    EXPECT_TRUE(dlg->IsWindowVisible());
    const HWND focus = ::GetFocus();
    EXPECT_TRUE(focus == Grid() || ::IsChild(Grid(), focus)) << "the focus is back in the grid, not on Execute";
    char typed[32] = {};
    ::GetWindowText(focus, typed, sizeof typed);
    EXPECT_STREQ(typed, "abc") << "the cell's editor, still holding the text typed";
}

// Six or more parameters make the script taller than its box: it opens at
// its first line.
TEST_F(ParamListTest, ALongScriptOpensAtItsFirstLine)
{
    Open({{"@a", "int"}, {"@b", "int"}, {"@c", "int"}, {"@d", "int"}, {"@e", "int"}, {"@f", "int"}, {"@g", "int"}},
         {"@g"});
    EXPECT_EQ(dlg->m_ScriptCtrl.m_nFirstVisibleRow, 0);
}

}  // namespace
}  // namespace paramtest

namespace paramtest {
namespace {

// How the user leaves a cell holding a value its parameter's type cannot take.
enum class Leave { Enter, Tab, ClickOtherRow, ClickScript };

struct RefusedValueCase {
    const char* name;
    const char* type;
    const char* typed;
    Leave leave;
    const char* message;
};

void PrintTo(const RefusedValueCase& c, std::ostream* os) { *os << c.name; }

class ParamRefusedValueTest : public ParamListTest, public ::testing::WithParamInterface<RefusedValueCase> {};

// The cell is left by a key or a click: one message names the parameter and
// its type and says what it takes; the typing stays in the open cell, which
// has the focus again, and nothing reaches the grid's record or the script.
TEST_P(ParamRefusedValueTest, LeavingTheCellSaysOnceWhatTheParameterTakes)
{
    const RefusedValueCase& c = GetParam();
    Open({{"@first", "varchar"}, {"@p", c.type}});
    FocusCell(1, kValueCell);
    TypeKeys(c.typed);
    Pump();
    logontest::MessageBoxes boxes;
    tw::grid::GridView* view = tw::grid::GridView::FromHandle(Grid());
    ASSERT_NE(view, nullptr);
    const auto visible = view->Model().Columns().VisibleIndexes();
    switch (c.leave) {
    case Leave::Enter: Key(VK_RETURN); break;
    case Leave::Tab: Key(VK_TAB); break;
    case Leave::ClickOtherRow: {
        const RECT cell = view->CellRect(0, visible.at(kValueCell));
        Click(Grid(), (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        break;
    }
    case Leave::ClickScript: Click(dlg->m_ScriptCtrl.GetSafeHwnd(), 20, 10); break;
    }
    Pump();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], c.message);
    const HWND focus = ::GetFocus();
    ASSERT_TRUE(focus != nullptr && ::IsChild(Grid(), focus)) << "the focus is back in the cell's editor";
    char typed[64] = {};
    ::GetWindowText(focus, typed, sizeof typed);
    EXPECT_STREQ(typed, c.typed);
    EXPECT_EQ(Cell(1, kValuePosition), "");
    EXPECT_EQ(dlg->m_strScript.Find(c.typed), -1) << dlg->m_strScript;
    // Esc takes the typing back; the cell is left without another word.
    Key(VK_ESCAPE);
    Settle();
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(Cell(1, kValuePosition), "");
}

INSTANTIATE_TEST_SUITE_P(
    Values, ParamRefusedValueTest,
    ::testing::Values(
        RefusedValueCase{"LettersForAnIntByEnter", "int", "abc", Leave::Enter,
                         "'abc' is not a valid value for @p (int).\n\nType a whole number from -2147483648 to "
                         "2147483647, or press Esc in the cell to take back what was typed."},
        RefusedValueCase{"TooBigForATinyintByTab", "tinyint", "300", Leave::Tab,
                         "'300' is not a valid value for @p (tinyint).\n\nType a whole number from 0 to 255, or "
                         "press Esc in the cell to take back what was typed."},
        RefusedValueCase{"LettersForADecimalByAClickOnAnotherRow", "decimal(10,2)", "abc", Leave::ClickOtherRow,
                         "'abc' is not a valid value for @p (decimal(10,2)).\n\nType a number with at most 8 "
                         "digits before the decimal point and 2 after it, or press Esc in the cell to take back "
                         "what was typed."},
        RefusedValueCase{"NoDateByAClickOnTheScript", "datetime", "tomorrow", Leave::ClickScript,
                         "'tomorrow' is not a valid value for @p (datetime).\n\nType a date as YYYY-MM-DD, with a "
                         "time as HH:MM:SS after a blank if needed, or press Esc in the cell to take back what was "
                         "typed."},
        RefusedValueCase{"NoGuidForAUniqueidentifier", "uniqueidentifier", "12-34", Leave::Enter,
                         "'12-34' is not a valid value for @p (uniqueidentifier).\n\nType 32 hexadecimal digits "
                         "grouped 8-4-4-4-12, such as 6F9619FF-8B86-D011-B42D-00C04FC964FF, or press Esc in the "
                         "cell to take back what was typed."},
        RefusedValueCase{"TooManyDigitsForItsPrecisionByEnter", "decimal(5,2)", "1234.5", Leave::Enter,
                         "'1234.5' is not a valid value for @p (decimal(5,2)).\n\nType a number with at most 3 "
                         "digits before the decimal point and 2 after it, or press Esc in the cell to take back "
                         "what was typed."},
        RefusedValueCase{"LongerThanItsLengthByTab", "varchar(10)", "0123456789abcdef", Leave::Tab,
                         "'0123456789abcdef' is not a valid value for @p (varchar(10)).\n\nType at most 10 "
                         "characters, or press Esc in the cell to take back what was typed."}),
    [](const ::testing::TestParamInfo<RefusedValueCase>& info) { return std::string(info.param.name); });

// What each type takes, as typed into its cell.
TEST_F(ParamListTest, ValuesAreCheckedAgainstTheirType)
{
    const struct {
        const char* type;
        const char* text;
        bool fits;
    } cases[] = {
        {"int", "-2147483648", true},  {"int", "2147483648", false}, {"INT", "+7", true},
        {"tinyint", "255", true},      {"tinyint", "-1", false},     {"smallint", "32768", false},
        {"smallint", "-32768", true},  {"smallint", "-32769", false}, {"tinyint", "-0", true},
        {"int", "007", true},          {"int", "-", false},
        {"bigint", "9223372036854775807", true}, {"bigint", "9223372036854775808", false},
        {"decimal", "-12.50", true},   {"numeric(5,1)", ".5", true}, {"decimal", "1.2.3", false},
        {"float", "1.5E-3", true},     {"real", "e3", false},        {"money", "12.5025", true},
        {"money", "1.23456", false},   {"uniqueidentifier", "{6F9619FF-8B86-D011-B42D-00C04FC964FF}", true},
        {"uniqueidentifier", "@id", true}, {"varbinary", "0x1F", true}, {"binary(4)", "1F", false},
        {"varbinary", "NULL", true},   {"varchar", "anything at all", true}, {"int", "", true},
        // Blanks around a number are no part of it; blanks alone are no number.
        {"int", "42 ", true},          {"smallint", " -7", true},    {"decimal(5,2)", " 1.5 ", true},
        {"int", "   ", false},         {"int", "4 2", false},
        // A decimal within its precision and scale; a text within its length.
        {"decimal(5,2)", "123.45", true}, {"decimal(5,2)", "1234.5", false}, {"decimal(5,2)", "1.234", false},
        {"numeric(4,0)", "-9999", true}, {"numeric(4,0)", "1.5", false}, {"decimal(5,2)", "00012.5", true},
        {"varchar(10)", "0123456789", true}, {"varchar(10)", "0123456789abcdef", false},
        {"nvarchar(3)", "\xC3\xA9t\xC3\xA9", true}, {"char(2)", "'it''s'", false}, {"nchar(4)", "N'it''s'", true},
        {"varchar(2)", "NULL", true},  {"varchar(2)", "@name", true}, {"binary(2)", "0x1F2A3", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CParameterListDlg::ValueFitsType(c.type, c.text), c.fits) << c.type << " " << c.text;
}

// Execute with such a value still being typed: the same one message, once,
// and the dialog stays with the typing in its cell.
TEST_F(ParamListTest, ExecuteWithAValueItsTypeCannotTakeSaysItOnce)
{
    Open({{"@n", "int"}});
    FocusCell(0, kValueCell);
    TypeKeys("abc");
    Pump();
    logontest::MessageBoxes boxes;
    CRect execute;
    dlg->GetDlgItem(IDOK)->GetWindowRect(execute);
    input.Click(tw::display::MouseButton::Left, execute.CenterPoint().x, execute.CenterPoint().y);
    Pump();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "'abc' is not a valid value for @n (int).\n\nType a whole number from -2147483648 to "
                              "2147483647, or press Esc in the cell to take back what was typed.");
    EXPECT_EQ(dlg->oks, 1);
    EXPECT_TRUE(dlg->IsWindowVisible());
    const HWND focus = ::GetFocus();
    ASSERT_TRUE(focus != nullptr && ::IsChild(Grid(), focus));
    char typed[32] = {};
    ::GetWindowText(focus, typed, sizeof typed);
    EXPECT_STREQ(typed, "abc");
}

}  // namespace
}  // namespace paramtest

namespace paramtest {
namespace {

// Cancel leaves such a value without a word: the dialog just closes.
TEST_F(ParamListTest, CancelWithAValueItsTypeCannotTakeClosesWithoutAWord)
{
    Open({{"@n", "int"}});
    FocusCell(0, kValueCell);
    TypeKeys("abc");
    Pump();
    logontest::MessageBoxes boxes;
    CRect cancel;
    dlg->GetDlgItem(IDCANCEL)->GetWindowRect(cancel);
    input.Click(tw::display::MouseButton::Left, cancel.CenterPoint().x, cancel.CenterPoint().y);
    Pump();
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(dlg->cancels, 1);
}

}  // namespace
}  // namespace paramtest
