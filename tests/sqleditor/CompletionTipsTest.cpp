// Parameter tips typed against the sample database: the signature texts, the
// bold parameter as arguments are typed and the caret moves, the closing
// rules, and where the tip stands.
#include "tests/sqleditor/CompletionNamesFixture.h"

#include "sqleditor/FuncTipWnd.h"

using sqled_names_test::CompletionTest;

namespace {

// The procedures give the tips a parameter of each kind: an output parameter and a decimal with
// scale in tip_kinds, and no parameters at all in tip_none.
class CompletionTips : public CompletionTest {
protected:
    void SetUp() override
    {
        CompletionTest::SetUp();
        Run("use TarnSample; if object_id('dbo.tip_kinds') is null exec('create procedure dbo.tip_kinds @i int, "
            "@s sysname, @d decimal(18,2), @f float, @c varchar(30) output as select 1')");
        Run("use TarnSample; if object_id('dbo.tip_none') is null exec('create procedure dbo.tip_none as select 1')");
        SwitchDatabase("TarnSample");
        recorder->Clear();
    }

    // A tip window may exist while m_bFuncTipOpen is false, so both must hold before a tip counts
    // as shown.
    CFuncTipStatic* Tip() const
    {
        if (edit->m_pFuncTipWnd == nullptr || !edit->m_bFuncTipOpen)
            return nullptr;
        return &edit->m_pFuncTipWnd->m_dlgTip.m_wndText;
    }

    std::string Signature() const
    {
        return Tip() != nullptr ? std::string(static_cast<const char*>(Tip()->GetSignature())) : std::string();
    }

    // The scale the server reports for a parameter ("" for none).
    std::string Scale(const char* routine, const char* parameter)
    {
        // Runs sp_sproc_columns directly and locates COLUMN_NAME and SCALE by their headers,
        // counting from 1; returns the scale text of the matching parameter's row, or "?" when no
        // row has that name.
        SQLDMO::_QueryResultsPtr results = frame->m_SQLServer->ExecuteWithResults(
            (std::string("use TarnSample; exec sp_sproc_columns ") + routine).c_str());
        long nameColumn = 0;
        long scaleColumn = 0;
        for (long column = 1; column <= results->GetColumns(); ++column) {
            const std::string name = static_cast<const char*>(results->GetColumnName(column));
            nameColumn = name == "COLUMN_NAME" ? column : nameColumn;
            scaleColumn = name == "SCALE" ? column : scaleColumn;
        }
        for (long row = 1; row <= results->GetRows(); ++row) {
            if (std::string(static_cast<const char*>(results->GetColumnString(row, nameColumn))) == parameter)
                return static_cast<const char*>(results->GetColumnString(row, scaleColumn));
        }
        return "?";
    }

    // Counts from 1; 0 means no tip is shown.
    int Bold() const { return Tip() != nullptr ? Tip()->m_nCurrentParam : 0; }

    // The tip windows on the screen.
    int TipWindows()
    {
        // Pumps first so that windows created or destroyed by queued messages are counted, then
        // counts the top-level windows whose MFC object is a tip window.
        Pump();
        int count = 0;
        for (HWND hwnd : tw::test::TopLevelWindows())
            count += dynamic_cast<CCustomerEditIntelliFuncWnd*>(CWnd::FromHandlePermanent(hwnd)) != nullptr ? 1 : 0;
        return count;
    }
};

struct SignatureRow {
    const char* typed;
    const char* signature;
};

TEST_F(CompletionTips, TheTipShowsTheRoutinesSignature)
{
    // Float and real have no scale on the server: the full stop stands alone before the parenthesis.
    ASSERT_EQ(Scale("tip_kinds", "@f"), "");
    // The signature shows sysname as nvarchar(128) and the decimal's scale after a full stop; it
    // drops the output marker and keeps an owner exactly as typed.
    const SignatureRow rows[] = {
        {"exec tip_kinds ", "int tip_kinds (@i int, @s nvarchar(128), @d decimal(18.2), @f float(53.), @c varchar(30))"},
        {"exec tip_none ", "int tip_none ()"},
        {"exec usp_customerorders(", "int usp_customerorders (@CustomerID int, @OrderCount int)"},
        {"exec dbo.usp_customerorders ", "int dbo.usp_customerorders (@CustomerID int, @OrderCount int)"},
        {"select dbo.fn_linetotal(", "money dbo.fn_linetotal (@UnitPrice money, @Quantity smallint, @Discount real(24.))"},
    };
    for (const SignatureRow& row : rows) {
        SetText("");
        Type(row.typed);
        EXPECT_EQ(Signature(), row.signature) << row.typed;
        // With no argument typed yet, the first parameter is in bold.
        EXPECT_EQ(Bold(), 1) << row.typed;
        edit->CloseFuncTip();
    }
}

TEST_F(CompletionTips, TheRoutineTypedIsAskedForExactlyOnce)
{
    Type("exec usp_customerorders ");
    // The blank after the name sends exactly this one read.
    EXPECT_EQ(TakeBatches(),
              std::vector<std::string>{"use TarnSample; Execute sp_sproc_columns usp_customerorders;"});
    edit->CloseFuncTip();
    SetText("");
    Type("exec dbo.usp_customerorders ");
    // The owner's full stop read its objects first.
    const std::vector<std::string> batches = TakeBatches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_NE(batches[0].find("uid = user_id('dbo')"), std::string::npos) << batches[0];
    // The owner goes to sp_sproc_columns as its second argument, after the bare procedure name.
    EXPECT_EQ(batches[1], "use TarnSample; Execute sp_sproc_columns usp_customerorders, dbo;");
}

TEST_F(CompletionTips, TheBoldParameterFollowsTheArgumentsTyped)
{
    Type("exec tip_kinds 1, ");
    EXPECT_EQ(Bold(), 2);
    Type("'a,b', ");
    EXPECT_EQ(Bold(), 3) << "a comma inside a literal counts for nothing";
    Type("(1 + 2) * 3, ");
    EXPECT_EQ(Bold(), 4) << "commas inside parentheses count for nothing";
    Type("1, 2, 3");
    // The bold index goes on counting past the five parameters: 1, 2, 3 adds two commas to the
    // fourth argument, giving 6.
    EXPECT_EQ(Bold(), 6) << "more commas than parameters leave none in bold";
    // Home neither closes the tip nor moves the bold parameter.
    KeyDown(VK_HOME);
    EXPECT_EQ(Bold(), 6);
}

TEST_F(CompletionTips, CaretKeysMoveTheBoldParameterWithinTheList)
{
    Type("exec tip_kinds 1,2");
    ASSERT_EQ(Bold(), 2);
    KeyDown(VK_LEFT);   // over "2"
    EXPECT_EQ(Bold(), 2);
    KeyDown(VK_LEFT);   // over ","
    // With the caret before the comma, it stands inside the first argument again.
    EXPECT_EQ(Bold(), 1);
    KeyDown(VK_RIGHT);  // over "," again
    EXPECT_EQ(Bold(), 2);
    KeyDown(VK_END);
    // The two backspaces remove "2" and ","; the third removes "1", and the fourth removes the
    // opening "(" where the tip started.
    KeyDown(VK_BACK);
    KeyDown(VK_BACK);
    EXPECT_EQ(Bold(), 1);
    KeyDown(VK_BACK);
    EXPECT_EQ(Bold(), 1) << "never below the first";
    KeyDown(VK_BACK);
    EXPECT_EQ(Tip(), nullptr) << "back before the tip's start closes it";
}

struct ClosingRow {
    const char* opening;
    const char* typed;  // characters, or "" when key is used
    UINT key;
    bool closes;
};

TEST_F(CompletionTips, ClosingCharactersAndKeys)
{
    // ")" closes a procedure's tip but not a function's, "]" does the reverse, and ";" closes
    // both; Escape, Return and Alt close the tip, while Home does not.
    const ClosingRow rows[] = {
        {"exec tip_kinds(", ")", 0, true},
        {"exec tip_kinds(", "]", 0, false},
        {"exec tip_kinds(", ";", 0, true},
        {"select dbo.fn_linetotal(", ")", 0, false},
        {"select dbo.fn_linetotal(", "]", 0, true},
        {"select dbo.fn_linetotal(", ";", 0, true},
        {"exec tip_kinds(", "", VK_ESCAPE, true},
        {"exec tip_kinds(", "", VK_RETURN, true},
        {"exec tip_kinds(", "", VK_MENU, true},
        {"exec tip_kinds(", "", VK_HOME, false},
    };
    for (const ClosingRow& row : rows) {
        edit->CloseFuncTip();
        SetText("");
        Type(row.opening);
        ASSERT_NE(Tip(), nullptr) << row.opening;
        if (row.key != 0)
            KeyDown(row.key);
        else
            Type(row.typed);
        EXPECT_EQ(Tip() == nullptr, row.closes) << row.opening << " then " << row.typed << row.key;
        if (row.closes) {
            // Closing also clears both kind flags.
            EXPECT_EQ(edit->m_bProcedureTip + edit->m_bFunctionTip, 0);
        }
    }
    Type("exec tip_kinds(");
    ASSERT_NE(Tip(), nullptr);
    ::SendMessage(edit->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 200));
    ::SendMessage(edit->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(300, 200));
    Pump();
    // TipWindows of 0 shows that the window was destroyed, not merely hidden.
    EXPECT_EQ(Tip(), nullptr) << "a click in the editor closes the tip";
    EXPECT_EQ(TipWindows(), 0);
}

TEST_F(CompletionTips, OneTipAtATimeOneRowBelowTheCaret)
{
    Type("exec tip_kinds ");
    ASSERT_EQ(TipWindows(), 1);
    // A second routine's tip replaces the first one instead of adding a window.
    Type("1; exec tip_none ");
    EXPECT_EQ(TipWindows(), 1);
    ASSERT_NE(Tip(), nullptr);
    EXPECT_EQ(Signature(), "int tip_none ()");

    POINT caret{};
    // The tip's left edge lines up with the point where it started, and its top lies one row
    // height below that row's top.
    edit->OffsetToPoint(edit->m_nFuncTipStart, caret);
    ::ClientToScreen(edit->m_hWnd, &caret);
    CRect tip;
    edit->m_pFuncTipWnd->GetWindowRect(tip);
    EXPECT_EQ(tip.left, caret.x);
    EXPECT_EQ(tip.top, caret.y + edit->m_nRowHeight);
    // Light yellow inside its black frame.
    EXPECT_EQ(ScreenPixel(edit->m_pFuncTipWnd->m_hWnd, tip.Width() - 2, tip.Height() / 2), RGB(255, 255, 200));
    EXPECT_EQ(ScreenPixel(edit->m_pFuncTipWnd->m_hWnd, 0, tip.Height() / 2), RGB(0, 0, 0));
}

TEST_F(CompletionTips, ACallInsideTheArgumentsHasATipOfItsOwnKind)
{
    Type("exec tip_kinds 1, dbo.fn_linetotal(");
    ASSERT_NE(Tip(), nullptr);
    // A function call nested in a procedure's arguments turns the tip to the function kind.
    EXPECT_EQ(edit->m_bFunctionTip, 1);
    EXPECT_EQ(edit->m_bProcedureTip, 0);
    EXPECT_EQ(TipWindows(), 1);
    Type("1, 2)");
    // As in the closing table, ")" does not close a function's tip; the earlier comma has put the
    // second parameter in bold.
    EXPECT_NE(Tip(), nullptr) << "a function's tip stays open at its closing parenthesis";
    EXPECT_EQ(Bold(), 2);
}

TEST_F(CompletionTips, AnEditorGoingAwayTakesItsTipAlong)
{
    Type("exec tip_kinds ");
    ASSERT_EQ(TipWindows(), 1);
    // Destroying the editor takes its tip window with it; NewEditor gives the fixture an editor
    // again for the tests that follow.
    edit->DestroyWindow();
    edit.reset();
    EXPECT_EQ(TipWindows(), 0);
    NewEditor();
}

TEST_F(CompletionTips, CharactersTypedIntoTheTipReachTheEditor)
{
    Type("exec tip_kinds 1");
    ASSERT_NE(Tip(), nullptr);
    CFuncTipDialog& dialog = edit->m_pFuncTipWnd->m_dlgTip;
    ::SendMessage(dialog.m_hWnd, WM_CHAR, ',', 1);
    ::SendMessage(dialog.m_hWnd, WM_CHAR, '\t', 1);
    // The comma reaches the editor's text and moves the bold to 2, while the tab adds nothing to
    // the text.
    EXPECT_EQ(Text(), "exec tip_kinds 1,");
    EXPECT_EQ(Bold(), 2);
}

TEST_F(CompletionTips, ATipNearTheScreensEdgeStaysOnTheWorkArea)
{
    RECT work{};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    CRect client;
    frame->GetClientRect(client);
    // The editor's left edge some 150 pixels short of the work area's right.
    POINT origin{work.right - 150, 0};
    ::ScreenToClient(frame->m_hWnd, &origin);
    // A narrow editor placed about 150 pixels from the work area's right edge: the tip must be
    // moved back inside the work area, and its text control must fill the tip's full width.
    edit->MoveWindow(origin.x, 10, 140, 200);
    Type("exec tip_kinds ");
    ASSERT_NE(Tip(), nullptr);
    CRect tip;
    edit->m_pFuncTipWnd->GetWindowRect(tip);
    EXPECT_LE(tip.right, work.right);
    EXPECT_GE(tip.left, work.left);
    CRect text;
    Tip()->GetClientRect(text);
    EXPECT_EQ(text.Width(), tip.Width());
}

TEST_F(CompletionTips, NothingOpensBehindWhatIsNotARoutine)
{
    // Nothing may open after a table followed by "(", an unknown procedure, or a built-in
    // aggregate; the last row tests a second blank after a routine.
    const char* typed[] = {"select * from orders(", "exec nosuchproc ", "select count(", "exec tip_kinds  "};
    for (const char* text : typed) {
        edit->CloseFuncTip();
        SetText("");
        Type(text);
        if (std::string(text) == "exec tip_kinds  ") {
            // The second blank does not open it again over the first.
            EXPECT_EQ(TipWindows(), 1);
            continue;
        }
        EXPECT_EQ(Tip(), nullptr) << text;
        EXPECT_EQ(edit->m_bProcedureTip + edit->m_bFunctionTip, 0) << text;
    }
}

} // namespace
