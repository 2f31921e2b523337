// The query edit view in an MDI child of the real main window: the Edit
// menu's SQL commands and their enabled states, the description headers,
// Date, the text to execute, and the font and colours from the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CCreateContext.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CMDIChildWnd.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/win32/user/BeepTrace.h"
#include "sqleditor/QueryEditView.h"
#include "tests/app/mainwindow/CmdStateProbe.h"
#include "tests/app/mainwindow/MainWindowFixture.h"
#include "ui/controls/KtvPCalendarMenuButton.h"

namespace sqled_view_test {
namespace {

using tw::test::App;

using CmdState = tw::test::CmdStateProbe;

class QueryEditViewTest : public tw::test::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The calendar map is static and outlives each fixture, so removing the Date entry here
        // and in TearDown keeps a button made in one test from choosing the date in another; with
        // no entry, the Date command inserts today.
        CKtvPCalendarMenuButton::m_CalendarsByCmd.RemoveKey(ID_SQLED_DATE);
    }

    void TearDown() override
    {
        CKtvPCalendarMenuButton::m_CalendarsByCmd.RemoveKey(ID_SQLED_DATE);
        MainWindowTest::TearDown();
    }

    // A new MDI child showing a query edit view.
    void OpenView()
    {
        // The document is a fixture member, not a heap object, so MFC closing its last view must
        // not delete it.
        doc.m_bAutoDelete = FALSE;  // the fixture owns it
        CCreateContext context;
        // The create context makes the child frame build a CQueryEditView over this document while
        // the frame is created.
        context.m_pNewViewClass = RUNTIME_CLASS(CQueryEditView);
        context.m_pCurrentDoc = &doc;
        child = new CMDIChildWnd;
        ASSERT_TRUE(child->Create(nullptr, "BatchEdit", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                  CFrameWnd::rectDefault, frame, nullptr, 0, &context));
        // Sends the initial update to the view and makes it the frame's active view, which
        // GetActiveView below relies on.
        child->InitialUpdateFrame(&doc, TRUE);
        // Lets the messages posted during creation run before the view and its editor are
        // inspected.
        Pump();
        view = dynamic_cast<CQueryEditView*>(child->GetActiveView());
        ASSERT_NE(view, nullptr);
        edit = view->GetSqlEdit();
        // The tests work on the editor through edit, so the view's m_pEdit must be a customer edit
        // control for its members to be read here.
        ASSERT_NE(dynamic_cast<CCustomerEditCtrl*>(view->m_pEdit), nullptr);
    }

    // WM_SETTEXT replaces the whole text; the unchanged cases below expect it to leave no undo
    // step.
    void SetText(const char* text) { ::SendMessage(edit->m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }
    std::string Text() const { return std::string(edit->GetText().GetString()); }
    void Type(const std::string& text)
    {
        // Each byte goes as its own WM_CHAR, and the unsigned char keeps bytes above 127 from
        // being sign-extended into the WPARAM; unlike SetText, typing leaves an undo step, which
        // the header test relies on.
        for (unsigned char ch : text)
            ::SendMessage(edit->m_hWnd, WM_CHAR, ch, 0);
    }
    // As a menu choice reaches the view: through its frame.
    void Command(UINT id) { child->SendMessage(WM_COMMAND, id); }
    // Asks the view's update handler about one command, as a menu would before it opens; the
    // probe's enabled and checked fields hold what the handler set.
    CmdState State(UINT id)
    {
        CmdState state;
        state.m_nID = id;
        state.DoUpdate(view, TRUE);
        return state;
    }

    // Bound to the view by OpenView and kept alive by the fixture for the whole test.
    CDocument doc;
    CMDIChildWnd* child = nullptr;
    CQueryEditView* view = nullptr;
    // The view's SQL editor, used directly to set text, selection and caret and to read results.
    CCustomerEditCtrl* edit = nullptr;
};

TEST_F(QueryEditViewTest, CommandsAreEnabledByTextSelectionBookmarksAndReadOnly)
{
    OpenView();
    // Each row gives one command's expected enabled state in the four states the test walks
    // through, in this order.
    struct Row {
        UINT id;
        BOOL empty;      // enabled with no text
        BOOL text;       // enabled with text, nothing selected
        BOOL selected;   // enabled with a selection
        BOOL readOnly;   // enabled with a selection while ReadOnly is checked
    };
    const Row rows[] = {
        {ID_SQLED_CLEAR_ALL, FALSE, TRUE, TRUE, FALSE},
        {ID_SQLED_COMMENT, FALSE, TRUE, TRUE, FALSE},
        {ID_SQLED_UNCOMMENT, FALSE, TRUE, TRUE, FALSE},
        {ID_SQLED_LOWERCASE, FALSE, FALSE, TRUE, FALSE},
        {ID_SQLED_UPPERCASE, FALSE, FALSE, TRUE, FALSE},
        {ID_EDIT_SELECT_ALL, TRUE, TRUE, TRUE, TRUE},
        {ID_SQLED_TABIFY, TRUE, TRUE, TRUE, FALSE},
        {ID_SQLED_UNTABIFY, TRUE, TRUE, TRUE, FALSE},
        {ID_SQLED_READ_ONLY, TRUE, TRUE, TRUE, TRUE},
        {ID_SQLED_DATE, TRUE, TRUE, TRUE, FALSE},
        {ID_SQLED_DESCRIPTION_FIRST, TRUE, TRUE, TRUE, FALSE},
        {ID_SQLED_DESCRIPTION_LAST, TRUE, TRUE, TRUE, FALSE},
        {ID_SQLED_TOGGLE_BOOKMARK, TRUE, TRUE, TRUE, TRUE},
        {ID_SQLED_CLEAR_BOOKMARKS, FALSE, FALSE, FALSE, FALSE},
    };
    // The pointer to member picks the column for the current state, so one loop checks every
    // command against it.
    const auto check = [&](BOOL Row::*column, const char* stateName) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(stateName) + " " + std::to_string(row.id));
            EXPECT_EQ(State(row.id).enabled, row.*column);
        }
    };
    check(&Row::empty, "empty");
    // Two rows of text with nothing selected; the case commands stay disabled until something is
    // selected.
    SetText("select a\nfrom t");
    check(&Row::text, "text");
    // Selects "select", offsets 0 to 6, which enables the case commands.
    edit->SetSelection(0, 6, FALSE, TRUE);
    check(&Row::selected, "selected");
    EXPECT_EQ(State(ID_SQLED_READ_ONLY).checked, 0);
    // Read-only is a toggle: this command sets the editor's flag and the check mark, and the
    // second one at the end clears both.
    Command(ID_SQLED_READ_ONLY);
    EXPECT_TRUE(edit->m_bReadOnly);
    EXPECT_EQ(State(ID_SQLED_READ_ONLY).checked, 1);
    // The selection is still there, so only the commands that change no text stay enabled: select
    // all, read-only and toggle bookmark.
    check(&Row::readOnly, "read-only");

    // A bookmark changes no text, so it can be set while read-only, and Clear Bookmarks, disabled
    // in every column above for want of a bookmark, becomes enabled.
    Command(ID_SQLED_TOGGLE_BOOKMARK);
    EXPECT_TRUE(State(ID_SQLED_CLEAR_BOOKMARKS).enabled) << "a bookmark exists";
    Command(ID_SQLED_READ_ONLY);
    EXPECT_FALSE(edit->m_bReadOnly);
    EXPECT_EQ(State(ID_SQLED_READ_ONLY).checked, 0);
}

TEST_F(QueryEditViewTest, ReadOnlyRefusesEveryChangingCommandAndTheOperationsBeep)
{
    OpenView();
    SetText("select a\nfrom t");
    edit->SetSelection(0, 6, FALSE, TRUE);
    Command(ID_SQLED_READ_ONLY);
    // Every command that changes text; each must leave the two rows exactly as they were.
    const UINT commands[] = {ID_SQLED_CLEAR_ALL, ID_SQLED_COMMENT,   ID_SQLED_UNCOMMENT,
                             ID_SQLED_LOWERCASE, ID_SQLED_UPPERCASE, ID_SQLED_TABIFY,
                             ID_SQLED_UNTABIFY,  ID_SQLED_DATE,      ID_SQLED_DESCRIPTION_FIRST};
    for (UINT id : commands) {
        SCOPED_TRACE(id);
        Command(id);
        EXPECT_EQ(Text(), "select a\nfrom t");
    }
    // Reached some other way, the operations refuse too.
    tw::user::ResetBeepTrace();
    // Calling the editor's operations directly goes past the disabled commands, so the editor
    // itself must refuse; each of the four calls returns FALSE and beeps once, giving the count of
    // 4 below.
    EXPECT_FALSE(edit->CommentSelection(TRUE));
    EXPECT_FALSE(edit->CommentSelection(FALSE));
    EXPECT_FALSE(edit->ChangeSelectionCase(TRUE));
    EXPECT_FALSE(edit->ChangeSelectionCase(FALSE));
    EXPECT_EQ(Text(), "select a\nfrom t");
    EXPECT_EQ(tw::user::BeepTrace().size(), 4u);
    // A typed key is refused too, and as nothing changed, nothing is left to undo.
    Type("x");
    EXPECT_EQ(Text(), "select a\nfrom t");
    EXPECT_FALSE(edit->CanUndo());
}

TEST_F(QueryEditViewTest, EditCommandsChangeTheText)
{
    OpenView();
    // Each case sets the text, then either a selection or only the caret, runs one command through
    // the frame and compares the result.
    const struct {
        const char* name;
        const char* text;
        int selStart;  // -1: the caret at selEnd, nothing selected
        int selEnd;
        UINT id;
        const char* after;
    } cases[] = {
        {"comment", "a\nb", 0, 3, ID_SQLED_COMMENT, "--a\n--b"},
        {"uncomment", "--a\n  --b", -1, 0, ID_SQLED_UNCOMMENT, "a\n  b"},
        {"upper case", "select x", 0, 6, ID_SQLED_UPPERCASE, "SELECT x"},
        {"lower case", "SELECT X", 7, 8, ID_SQLED_LOWERCASE, "SELECT x"},
        {"clear all", "a\nb", -1, 1, ID_SQLED_CLEAR_ALL, ""},
        {"tab with a selection indents the rows", "a\nb", 0, 3, ID_SQLED_TABIFY, "\ta\n\tb"},
        {"tab without one changes nothing", "ab", -1, 1, ID_SQLED_TABIFY, "ab"},
        {"shift+tab with a selection unindents", "\ta\n\tb", 0, 5, ID_SQLED_UNTABIFY, "a\nb"},
        {"shift+tab without one changes nothing", "\ta\n\tb", -1, 4, ID_SQLED_UNTABIFY, "\ta\n\tb"},
    };
    // In the uncomment case the caret sits at 0 with nothing selected, yet both rows lose their
    // markers and the second keeps its two leading blanks; Tab and Shift+Tab, by contrast, act
    // only on a selection.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(c.text);
        if (c.selStart >= 0)
            edit->SetSelection(c.selStart, c.selEnd, FALSE, TRUE);
        else
            edit->SetCaret(c.selEnd);
        Command(c.id);
        EXPECT_EQ(Text(), c.after);
        // A command that changes nothing must record no undo step, so a later Undo cannot be spent
        // on it.
        if (std::string(c.after) == c.text) {
            EXPECT_FALSE(edit->CanUndo()) << "nothing recorded";
            continue;
        }
        // A changed text must come back with exactly one Undo, so a command editing several rows
        // records them as one step.
        ASSERT_TRUE(edit->Undo());
        EXPECT_EQ(Text(), c.text) << "one step";
    }

    SetText("select 1");
    // Select All spans offsets 0 to 8, the length of "select 1".
    Command(ID_EDIT_SELECT_ALL);
    EXPECT_EQ(edit->m_nSelStart, 0);
    EXPECT_EQ(edit->m_nSelEnd, 8);
}

TEST_F(QueryEditViewTest, DescriptionHeadersAreInsertedExactlyAsOneUndoStep)
{
    OpenView();
    // Each expected header starts with a newline and ends with this rule, so it follows the typed
    // text directly.
    const std::string rule = "-- =============================================\n";
    const std::string expected[] = {
        "\n" + rule + "-- public comment\n" + rule,
        "\n-- PARAMETERS\n" + rule + "-- @PARAMETER1\t\t\tcontent...\n-- @PARAMETER2\t\t\tcontent...\n" + rule,
        "\n-- Name\n" + rule + "-- Creator\t\t\tcontent...\n-- Version\t\t\t1.0\n-- Date created\t\t1900-01-01\n" + rule,
        "\n-- REMARKS\n" + rule + "-- \n-- \n-- \n-- \n-- \n" + rule,
        "\n-- RETURN VALUES\n" + rule + "-- 0 = success\n-- 1 = \n-- 2 = \n" + rule,
    };
    // The expected array is indexed by the offset from the first description ID, so the IDs from
    // first to last must be consecutive, five in all and in this order.
    for (UINT id = ID_SQLED_DESCRIPTION_FIRST; id <= ID_SQLED_DESCRIPTION_LAST; ++id) {
        SCOPED_TRACE(id);
        SetText("");
        // Typed, not set, so an undo step exists before the header and the test can tell that Undo
        // removes only the header.
        Type("go");
        Command(id);
        EXPECT_EQ(Text(), "go" + expected[id - ID_SQLED_DESCRIPTION_FIRST]);
        ASSERT_TRUE(edit->Undo());
        EXPECT_EQ(Text(), "go") << "the header is one step";
        ASSERT_TRUE(edit->CanUndo()) << "the typing before it is still there";
    }
    // One past the last description ID has no template, so the range ends where the array does.
    EXPECT_TRUE(SqlDescriptionTemplate(ID_SQLED_DESCRIPTION_LAST + 1).IsEmpty());
}

TEST_F(QueryEditViewTest, DateInsertsTheChosenDateOrTodayAsOneUndoStep)
{
    OpenView();
    Type("x ");
    // Nothing is registered under the Date command yet, so it inserts the current date.
    Command(ID_SQLED_DATE);
    const COleDateTime today = COleDateTime::GetCurrentTime();
    char todayText[16];
    // Month, day and year with two, two and four digits, as the command writes them; 10 characters
    // and the terminator fit in 16.
    std::snprintf(todayText, sizeof todayText, "%02d/%02d/%04d", today.GetMonth(), today.GetDay(), today.GetYear());
    EXPECT_EQ(Text(), std::string("x ") + todayText) << "no date chosen: today";
    ASSERT_TRUE(edit->Undo());
    EXPECT_EQ(Text(), "x ");
    // The Undo took only the date; the typed "x " is still an undo step.
    EXPECT_TRUE(edit->CanUndo());

    // A calendar button made for the Date command supplies its chosen date, which replaces today;
    // the text is printed month first and appended after the "x " left by the Undo.
    CKtvPCalendarMenuButton button(ID_SQLED_DATE, "Date");
    button.SetDate(COleDateTime(2026, 3, 7, 0, 0, 0), FALSE);
    Command(ID_SQLED_DATE);
    EXPECT_EQ(Text(), "x 03/07/2026");
}

TEST_F(QueryEditViewTest, ExecuteTextIsTheSelectionOrTheWholeText)
{
    OpenView();
    SetText("select 1\nselect 2");
    // With no selection the whole text runs.
    EXPECT_STREQ(view->GetExecuteText(), "select 1\nselect 2");
    // The selection is given end first, 17 then 9, and still yields the text between them: "select
    // 1\n" is 9 characters, so 9 to 17 is the second row.
    edit->SetSelection(17, 9, FALSE, TRUE);
    EXPECT_STREQ(view->GetExecuteText(), "select 2");
    // A selection starting and ending at 3 is empty and counts as none.
    edit->SetSelection(3, 3, FALSE, TRUE);
    EXPECT_STREQ(view->GetExecuteText(), "select 1\nselect 2") << "an empty selection runs everything";

    edit->SetCaret(0);
    // With both selection fields cleared, InsertText sees no selection and inserts at the caret,
    // offset 0, as the expected text shows.
    edit->m_nSelStart = edit->m_nSelEnd = -1;
    view->InsertText("use pubs\n");
    EXPECT_EQ(Text(), "use pubs\nselect 1\nselect 2");
    // The insertion is one undo step.
    ASSERT_TRUE(edit->Undo());
    EXPECT_EQ(Text(), "select 1\nselect 2");
}

TEST_F(QueryEditViewTest, BookmarksToggleMoveAndClear)
{
    OpenView();
    // Rows start at offsets 0, 2, 4 and 6, so carets 2 and 6 bookmark rows 1 and 3, counting from
    // 0.
    SetText("a\nb\nc\nd");
    edit->SetCaret(2);
    Command(ID_SQLED_TOGGLE_BOOKMARK);
    edit->SetCaret(6);
    Command(ID_SQLED_TOGGLE_BOOKMARK);
    edit->SetCaret(0);
    // From the caret on row 0, Next goes to row 1, then to row 3, and Previous returns to row 1.
    Command(ID_SQLED_NEXT_BOOKMARK);
    EXPECT_EQ(edit->OffsetToRow(edit->GetCaretOffset()), 1);
    Command(ID_SQLED_NEXT_BOOKMARK);
    EXPECT_EQ(edit->OffsetToRow(edit->GetCaretOffset()), 3);
    Command(ID_SQLED_PREV_BOOKMARK);
    EXPECT_EQ(edit->OffsetToRow(edit->GetCaretOffset()), 1);
    // Toggling on a bookmarked row removes that one bookmark; row 3's stays, so markers remain
    // until Clear Bookmarks removes them all.
    Command(ID_SQLED_TOGGLE_BOOKMARK);
    EXPECT_TRUE(edit->HasMarkers(SQLED_MARKER_BOOKMARK));
    Command(ID_SQLED_CLEAR_BOOKMARKS);
    EXPECT_FALSE(edit->HasMarkers(SQLED_MARKER_BOOKMARK));
}

TEST_F(QueryEditViewTest, FontAndColoursComeFromTheSettingsStore)
{
    // The settings must be written before OpenView, since the view reads them when it is created.
    App().WriteSectionString("SRTTextFont", "SRTFontClr", "DejaVu Sans");
    App().WriteSectionString("SRTTextSize", "SRTFontClr", "20");
    App().WriteSectionInt("SRTTextBold", "SRTFontClr", 1);
    // Colours are stored as hex text read as red, green, blue: "ff0000" gives RGB(255, 0, 0), and
    // "0" gives black.
    App().WriteSectionString("SRTTextForeClr", "SRTFontClr", "ff0000");
    App().WriteSectionString("SRTTextBackClr", "SRTFontClr", "0");
    // Selection colours are stored too, but the editor is expected to keep its own, compared with
    // a fresh control below.
    App().WriteSectionString("SRTSelectedTextForeClr", "SRTFontClr", "00ff80");
    App().WriteSectionString("SRTSelectedTextBackClr", "SRTFontClr", "102030");
    App().WriteSectionString("SRTInactiveSelectedTextForeClr", "SRTFontClr", "abc");
    App().WriteSectionString("SRTInactiveSelectedTextBackClr", "SRTFontClr", "0000ff");
    OpenView();
    LOGFONT lf{};
    ASSERT_TRUE(::GetObject(reinterpret_cast<HFONT>(::SendMessage(edit->m_hWnd, WM_GETFONT, 0, 0)), sizeof lf, &lf));
    EXPECT_STREQ(lf.lfFaceName, "DejaVu Sans");
    // A negative LOGFONT height is a character height; 20 points at 96 dpi is 20 × 96 / 72 = 26.67
    // pixels, which the font holds as 26.
    EXPECT_EQ(lf.lfHeight, -26) << "20 points on the 96-dpi screen";
    // Weight 700 is bold, from the stored 1.
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(edit->m_clrText, RGB(255, 0, 0));
    EXPECT_EQ(edit->m_clrBack, RGB(0, 0, 0)) << "\"0\" is black";
    CCustomerEditCtrl plain;
    EXPECT_EQ(edit->m_clrSelText, plain.m_clrSelText) << "the selection keeps the editor's own colours";
    EXPECT_EQ(edit->m_clrSelBack, plain.m_clrSelBack);
    EXPECT_EQ(edit->m_clrSelTextUnfocused, plain.m_clrSelTextUnfocused);
    EXPECT_EQ(edit->m_clrSelBackUnfocused, plain.m_clrSelBackUnfocused);
}

// The size is in points, as the Options list and sample show it: the
// characters of a 12-point face are 16 pixels high on the 96-dpi screen.
TEST_F(QueryEditViewTest, TheStoredSizeIsInPoints)
{
    // Pixels are size × 96 / 72 with the fraction dropped: 8 gives 10.67 and so 10, 16 gives 21.33
    // and so 21.
    const struct {
        const char* size;
        int pixels;
    } cases[] = {{"8", 10}, {"12", 16}, {"16", 21}, {"20", 26}, {"72", 96}};
    OpenView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        App().WriteSectionString("SRTTextSize", "SRTFontClr", c.size);
        // Reloads from the settings after each write, so one open view covers every size.
        view->LoadFontAndColors();
        HDC hDC = ::GetDC(edit->m_hWnd);
        // The edit's font is selected into a screen DC to read its metrics, and the old object is
        // put back before the DC is released.
        HGDIOBJ hOld = ::SelectObject(hDC, reinterpret_cast<HFONT>(::SendMessage(edit->m_hWnd, WM_GETFONT, 0, 0)));
        TEXTMETRIC tm{};
        ::GetTextMetrics(hDC, &tm);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(edit->m_hWnd, hDC);
        // Height less internal leading is the character height that the point size sets.
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, c.pixels);
        // GDI sets this bit for a variable-pitch font, so a clear bit means fixed pitch.
        EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "Courier New stays a fixed-pitch face";
    }
}

TEST_F(QueryEditViewTest, WithNothingStoredTheFontIsCourierNew16AndTheColoursStay)
{
    // A second editor with nothing loaded supplies the default colours to compare with; it is
    // created under the frame and destroyed at the end.
    CCustomerEditCtrl plain;
    plain.Create(WS_CHILD, RECT{0, 0, 10, 10}, frame, 1);
    OpenView();
    LOGFONT lf{};
    ASSERT_TRUE(::GetObject(reinterpret_cast<HFONT>(::SendMessage(edit->m_hWnd, WM_GETFONT, 0, 0)), sizeof lf, &lf));
    EXPECT_STREQ(lf.lfFaceName, "Courier New");
    // 16 points at 96 dpi is 21.33 pixels, held as 21; weight 400 is normal.
    EXPECT_EQ(lf.lfHeight, -21) << "16 points";
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(edit->m_clrText, plain.m_clrText);
    EXPECT_EQ(edit->m_clrSelBack, plain.m_clrSelBack);
    // Beyond font and colours, the view must enable IntelliSense, give the editor the main window
    // and set up hover tips, which the tip for "ind" shows.
    EXPECT_TRUE(edit->m_bEnableIntelliSense);
    EXPECT_EQ(edit->m_pMainFrame, frame) << "the editor knows the main window";
    CString tip("ind");
    EXPECT_TRUE(edit->OnGetTipText(tip));
    EXPECT_STREQ(tip, "int ind = -1") << "the hover tips are in place";
    plain.DestroyWindow();
}

TEST_F(QueryEditViewTest, TheFramesKeysReachTheViewsCommands)
{
    OpenView();
    // The child must be active and the editor focused for the injected keys to reach it.
    frame->MDIActivate(child);
    edit->SetFocus();
    Pump();
    // Presses the held keys, strokes the key, releases the held keys, then drains the queue.
    const auto keys = [&](std::initializer_list<UINT> held, UINT key) {
        for (UINT vk : held)
            input.KeyDown(vk);
        input.KeyStroke(key);
        for (UINT vk : held)
            input.KeyUp(vk);
        // Through the program's own loop, which gives the frame its keys first.
        MSG msg;
        // PumpMessage is the program's own loop, so the frame's accelerators are translated before
        // the editor sees the keys; it repeats until nothing is queued.
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && App().PumpMessage()) {
        }
        Pump();
    };
    SetText("select a\nfrom t");
    // Ctrl+W comments both rows and Ctrl+E removes the markers again.
    keys({VK_CONTROL}, 'W');
    EXPECT_EQ(Text(), "--select a\n--from t");
    keys({VK_CONTROL}, 'E');
    EXPECT_EQ(Text(), "select a\nfrom t");

    SetText("select a\nfrom t");  // nothing selected
    edit->SetCaret(6);
    keys({}, VK_TAB);
    EXPECT_EQ(Text(), "select\t a\nfrom t") << "Tab without a selection types a tab";
    SetText("select a\nfrom t");
    // Offsets 0 to 10 reach into the second row, since "select a\n" is 9 characters, so both rows
    // are indented.
    edit->SetSelection(0, 10, FALSE, TRUE);
    keys({}, VK_TAB);
    EXPECT_EQ(Text(), "\tselect a\n\tfrom t");
    // The selection still covers both rows after indenting, so Shift+Tab removes both tabs.
    keys({VK_SHIFT}, VK_TAB);
    EXPECT_EQ(Text(), "select a\nfrom t");
    edit->SetCaret(9);
    keys({VK_SHIFT}, VK_TAB);
    EXPECT_EQ(Text(), "select a\nfrom t") << "Shift+Tab without a selection changes nothing";

    edit->SetSelection(0, 6, FALSE, TRUE);
    // Ctrl+Shift+U upper-cases the selected "select"; Ctrl+Shift+Del then clears the whole text.
    keys({VK_CONTROL, VK_SHIFT}, 'U');
    EXPECT_EQ(Text(), "SELECT a\nfrom t");
    keys({VK_CONTROL, VK_SHIFT}, VK_DELETE);
    EXPECT_EQ(Text(), "");
}

TEST_F(QueryEditViewTest, TheEditMenuShowsTheRealKeys)
{
    CMenu menu;
    // After the tab, each item's text must show the keys the frame actually handles.
    ASSERT_TRUE(menu.LoadMenu(131));
    CString text;
    menu.GetMenuString(ID_SQLED_TOGGLE_BOOKMARK, text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Toggle Bookmark\tCtrl+F2");
    menu.GetMenuString(ID_SQLED_CLEAR_ALL, text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Clear A&ll\tCtrl+Shift+Del");
}

} // namespace
} // namespace sqled_view_test
