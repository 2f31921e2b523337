// The property grid's colour, file, date-time and font rows, used as a user
// uses them: texts typed and refused, the colour palette opened from the row's
// button and a colour clicked in it, a file chosen, a face picked by letter.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/display/Display.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "tests/support/ui/KtvControlTest.h"
#include "ui/controls/KtvPColorBar.h"
#include "ui/controls/KtvPColorButton.h"
#include "ui/controls/KtvPPropItems.h"
#include "ui/frames/KtvPCodes.h"

namespace {

using tw::test::KtvControlTest;

// --- texts without a window --------------------------------------------------------------------------

struct TextCase {
    // Suffix of the instance's test name, taken by the lambda at the end of the instantiation;
    // gtest accepts only letters, digits and underscores there, so the names keep to letters.
    const char* name;
    int kind;  // 0 colour, 1 date and time, 2 date alone
    // Given to ParseValue exactly as written, spaces and trailing characters included.
    const char* text;
    bool accepted;
    // What FormatValue must give afterwards: the parsed value when the text is accepted, otherwise
    // the row's starting value, "1, 2, 3" for the colour rows and "2003-01-02 16:05:06" (or its
    // date alone) for the date rows.
    const char* shownAfter;
};

// Each TextCase becomes one test that needs no window.
class PropItemTextTest : public ::testing::TestWithParam<TextCase> {};

// Every case builds a fresh row, so a refused text can be checked against the value the row was
// constructed with.
TEST_P(PropItemTextTest, ReadsBackOrIsRefusedKeepingTheValue)
{
    const TextCase& c = GetParam();
    CKtvPPropList list;
    CKtvPProp* prop = nullptr;
    // Kind 0 makes a colour row; kinds 1 and 2 make a date-time row, with kind 2 adding DateOnly
    // so that parsing refuses a time and formatting drops it.
    if (c.kind == 0)
        prop = new CKtvPColorProp(_T("Colour"), RGB(1, 2, 3));
    else
        prop = new CKtvPDateTimeProp(_T("When"), COleDateTime(2003, 1, 2, 16, 5, 6), nullptr, 0,
                                     c.kind == 2 ? CKtvPDateTimeProp::DateOnly : 0);
    // The row goes into a list before it is parsed; the test expects AddProperty to answer 0 for
    // the first row of the empty list.
    ASSERT_EQ(0, list.AddProperty(prop, FALSE));
    // ParseValue returns a BOOL, so comparing it with FALSE gives the bool the case expects.
    EXPECT_EQ(c.accepted, prop->ParseValue(c.text) != FALSE);
    EXPECT_STREQ(c.shownAfter, (LPCTSTR)prop->FormatValue());
}

// Colour texts need exactly three parts in 0..255 with nothing after them, spaces allowed around
// each part. Date texts need a real day and hour: 2024-02-29 exists because 2024 is a leap year,
// 2023-02-29 does not, and hour 24 is refused. A date given alone reads as midnight.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PropItemTextTest,
    ::testing::Values(TextCase{"ColourRgb", 0, " 255 , 0,16 ", true, "255, 0, 16"},
                      TextCase{"ColourPartTooBig", 0, "256, 0, 0", false, "1, 2, 3"},
                      TextCase{"ColourNegative", 0, "-1, 0, 0", false, "1, 2, 3"},
                      TextCase{"ColourTwoParts", 0, "1, 2", false, "1, 2, 3"},
                      TextCase{"ColourTrailing", 0, "1, 2, 3x", false, "1, 2, 3"},
                      TextCase{"ColourWords", 0, "red", false, "1, 2, 3"},
                      TextCase{"DateTime", 1, "2024-02-29 23:59:58", true, "2024-02-29 23:59:58"},
                      TextCase{"DateAloneIsMidnight", 1, "2024-03-01", true, "2024-03-01 00:00:00"},
                      TextCase{"NoSuchDay", 1, "2023-02-29 10:00:00", false, "2003-01-02 16:05:06"},
                      TextCase{"NoSuchHour", 1, "2023-02-01 24:00:00", false, "2003-01-02 16:05:06"},
                      TextCase{"NotADate", 1, "tomorrow", false, "2003-01-02 16:05:06"},
                      TextCase{"DateOnlyShowsTheDate", 2, "2010-10-10", true, "2010-10-10"},
                      TextCase{"DateOnlyRefusesATime", 2, "2010-10-10 01:02:03", false, "2003-01-02"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Checks the VARIANT type each row kind stores its value in, and the flags that decide whether the
// row shows a button or a list.
TEST(PropItemValueTest, EachKindKeepsItsValueInTheRowsType)
{
    CKtvPPropList list;
    auto* colour = new CKtvPColorProp(_T("Colour"), RGB(10, 20, 30));
    auto* date = new CKtvPDateTimeProp(_T("When"), COleDateTime(2003, 1, 2, 0, 0, 0));
    auto* file = new CKtvPFileProp(_T("Script"), TRUE, _T("/tmp/a.sql"));
    LOGFONT lf = {};
    lf.lfHeight = -13;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    auto* font = new CKtvPFontProp(_T("Font"), lf);
    // Casting each pointer to CKtvPProp* gives the braced list a single element type.
    for (CKtvPProp* p : {(CKtvPProp*)colour, (CKtvPProp*)date, (CKtvPProp*)file, (CKtvPProp*)font})
        list.AddProperty(p, FALSE);
    // The colour is kept as VT_I4 holding the COLORREF as a LONG.
    EXPECT_EQ(VT_I4, colour->GetValue().vt);
    EXPECT_EQ((LONG)RGB(10, 20, 30), colour->GetValue().lVal);
    EXPECT_EQ(VT_DATE, date->GetValue().vt);
    EXPECT_EQ(VT_BSTR, file->GetValue().vt);
    EXPECT_STREQ("/tmp/a.sql", (LPCTSTR)file->FormatValue());
    EXPECT_STREQ("DejaVu Sans", (LPCTSTR)font->FormatValue());
    // Colour and file rows have a "..." button, the font row a list of faces.
    EXPECT_EQ((DWORD)CKtvPProp::PROP_HAS_BUTTON, colour->GetFlags());
    // Equality rather than a mask test: the file row carries PROP_HAS_BUTTON and no other flag.
    EXPECT_EQ((DWORD)CKtvPProp::PROP_HAS_BUTTON, file->GetFlags());
    EXPECT_EQ((DWORD)CKtvPProp::PROP_HAS_LIST, font->GetFlags());
    // The font row offers a list of faces and does not allow free editing.
    EXPECT_FALSE(font->IsAllowEdit());

    // SetColor updates the stored VARIANT and the formatted text together, as the next two checks
    // show.
    colour->SetColor(RGB(200, 100, 0));
    EXPECT_EQ((LONG)RGB(200, 100, 0), colour->GetValue().lVal);
    EXPECT_STREQ("200, 100, 0", (LPCTSTR)colour->FormatValue());
    // Parsing a font row replaces only lfFaceName; lfHeight stays at -13.
    ASSERT_TRUE(font->ParseValue("Serif"));
    EXPECT_STREQ("Serif", font->GetLogFont().lfFaceName);
    EXPECT_EQ(-13, font->GetLogFont().lfHeight) << "the rest of the font is kept";
    EXPECT_FALSE(font->ParseValue("")) << "a font needs a face";
}

// --- in the grid -------------------------------------------------------------------------------------

// A file row whose dialog answers as the test says.
class AnsweredFileProp : public CKtvPFileProp {
public:
    // Starts at /tmp/old.sql so the test can see that the dialog is handed the row's current path.
    AnsweredFileProp() : CKtvPFileProp(_T("Script"), TRUE, _T("/tmp/old.sql")) {}
    CString answer;  // empty: the dialog is cancelled
    // The path ChooseFile received, recorded before any answer is given.
    CString shownToDialog;

protected:
    // Stands in for the file dialog: returning FALSE leaves strPath untouched as a cancel would,
    // and returning TRUE hands back the answer as the chosen path.
    BOOL ChooseFile(CString& strPath) override
    {
        shownToDialog = strPath;
        if (answer.IsEmpty())
            return FALSE;
        strPath = answer;
        return TRUE;
    }
};

// A 300 by 240 grid holding a colour row, a file row, a font row and a plain numeric row.
class PropItemGridTest : public KtvControlTest {
protected:
    void SetUp() override
    {
        KtvControlTest::SetUp();
        ASSERT_TRUE(grid.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(0, 0, 300, 240), &host,
                                (UINT)-1));
        colour = new CKtvPColorProp(_T("Colour"), RGB(1, 2, 3));
        file = new AnsweredFileProp;
        LOGFONT lf = {};
        std::strcpy(lf.lfFaceName, "DejaVu Sans");
        font = new CKtvPFontProp(_T("Font"), lf);
        // The plain row holds the number 5 and has neither a button nor a list, so it serves as
        // the non-colour row for the colour hooks.
        plain = new CKtvPProp(_T("Plain"), Number(5));
        for (CKtvPProp* p : {(CKtvPProp*)colour, (CKtvPProp*)file, (CKtvPProp*)font, plain})
            grid.AddProperty(p);
        // Focus and pumping come first and ClearReceived last, so notifications raised while the
        // grid is set up never count in Changes.
        grid.SetFocus();
        Pump();
        ClearReceived();
    }
    void TearDown() override
    {
        grid.DestroyWindow();
        KtvControlTest::TearDown();
    }
    // VariantInit clears the VARIANT before vt and lVal are set; the VARIANT is returned by value.
    static VARIANT Number(LONG n)
    {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = n;
        return v;
    }
    // Clicks at grid client coordinates, then pumps so the grid's response has run before the test
    // checks it.
    void ClickAt(CPoint pt)
    {
        Click(grid.GetSafeHwnd(), pt.x, pt.y);
        PumpFiltered();
    }
    // Points 40 pixels into the value column, past the name column, at the row's vertical centre;
    // the tests click there to open the row's editor.
    CPoint ValuePoint(CKtvPProp* p) const
    {
        return CPoint(grid.GetListRect().left + grid.GetNameColumnWidth() + 40, p->GetRect().CenterPoint().y);
    }
    // The tests open the row's editor with a value click before clicking here.
    CPoint ButtonPoint(CKtvPProp* p) const { return p->GetButtonRect().CenterPoint(); }
    // Counts the KTVM_PROPERTYCHANGED messages the host has received since the last ClearReceived.
    int Changes() const { return (int)Received(KTVM_PROPERTYCHANGED).size(); }

    CKtvPPropList grid;
    CKtvPColorProp* colour = nullptr;
    AnsweredFileProp* file = nullptr;
    CKtvPFontProp* font = nullptr;
    CKtvPProp* plain = nullptr;
};

TEST_F(PropItemGridTest, AColourClickedInThePaletteBecomesTheRowsValue)
{
    // The editor has to be open first, because the button belongs to it.
    ClickAt(ValuePoint(colour));
    ASSERT_NE(nullptr, colour->GetEditor());
    ClickAt(ButtonPoint(colour));
    CColorPopup* pPopup = colour->GetPopup();
    ASSERT_NE(nullptr, pPopup) << "the button opens the palette";
    EXPECT_TRUE(::IsWindowVisible(pPopup->GetSafeHwnd()));
    CRect rectPopup;
    pPopup->GetWindowRect(rectPopup);
    CRect rectRow = colour->GetRect();
    grid.ClientToScreen(rectRow);
    // In screen coordinates the palette's top edge sits on the row's bottom edge.
    EXPECT_EQ(rectRow.bottom, rectPopup.top) << "under the row";
    // A picture of the grid with its open palette, beside the test program.
    CRect rectShot;
    // The shot covers the grid and the palette together, since the palette can hang below the
    // grid.
    grid.GetWindowRect(rectShot);
    rectShot.UnionRect(rectShot, rectPopup);
    const auto path = (std::filesystem::canonical("/proc/self/exe").parent_path() / "prop-colour-palette.png").string();
    EXPECT_TRUE(tw::display::Display::Instance().GetScreen().SavePng(path, &rectShot)) << path;

    // A colour cell other than the current one.
    CKtvPColorBar& bar = pPopup->m_wndColorBar;
    // Takes the first button that is a real colour cell: not the -1 colour, not the row's current
    // colour (so that a change can be seen), and neither the "other" button nor a label. The
    // dynamic_cast skips buttons that are not colour buttons.
    CColorButton* pCell = nullptr;
    for (int i = 0; i < bar.GetCount() && pCell == nullptr; i++) {
        auto* pButton = dynamic_cast<CColorButton*>(bar.GetButton(i));
        if (pButton != nullptr && pButton->m_Color != (COLORREF)-1 && pButton->m_Color != RGB(1, 2, 3) &&
            !pButton->m_IsOther && !pButton->m_IsLabel)
            pCell = pButton;
    }
    ASSERT_NE(nullptr, pCell);
    const COLORREF chosen = pCell->m_Color;
    const CPoint ptCell = pCell->m_rect.CenterPoint();
    const POINT on = ScreenPointOf(bar.GetSafeHwnd(), ptCell.x, ptCell.y);
    // The pointer moves onto the cell from one pixel to its left, so the bar sees it enter the
    // cell before the click.
    input.MouseMove(on.x - 1, on.y);
    PumpFiltered();
    input.MouseMove(on.x, on.y);
    PumpFiltered();
    Click(bar.GetSafeHwnd(), ptCell.x, ptCell.y);
    PumpFiltered();

    // The chosen colour reaches both the row and its VARIANT, raises one notification and closes
    // the palette, and keyboard focus returns to the editor, whose text matches FormatValue.
    EXPECT_EQ(chosen, colour->GetColor());
    EXPECT_EQ((LONG)chosen, colour->GetValue().lVal);
    EXPECT_EQ(1, Changes());
    EXPECT_EQ(nullptr, colour->GetPopup()) << "the palette has closed";
    ASSERT_NE(nullptr, colour->GetEditor());
    EXPECT_EQ(colour->GetEditor()->GetSafeHwnd(), ::GetFocus()) << "the editor has the keyboard again";
    CString strShown;
    colour->GetEditor()->GetWindowText(strShown);
    EXPECT_EQ(colour->FormatValue(), strShown);
}

TEST_F(PropItemGridTest, EscapeInThePaletteClosesItAndChangesNothing)
{
    ClickAt(ValuePoint(colour));
    ClickAt(ButtonPoint(colour));
    CColorPopup* pPopup = colour->GetPopup();
    ASSERT_NE(nullptr, pPopup);
    // The handle is kept so that IsWindow can confirm afterwards that the palette window has been
    // destroyed.
    const HWND hwndPopup = pPopup->GetSafeHwnd();
    KeyFiltered(VK_ESCAPE);
    EXPECT_FALSE(::IsWindow(hwndPopup));
    EXPECT_EQ(nullptr, colour->GetPopup());
    EXPECT_EQ(RGB(1, 2, 3), colour->GetColor());
    EXPECT_EQ(0, Changes());
    ASSERT_NE(nullptr, colour->GetEditor()) << "the edit stays open";
}

TEST_F(PropItemGridTest, TheGridsColourHooksActOnlyOnASelectedColourRow)
{
    // With a non-colour row selected, CloseColorPopup answers FALSE and UpdateColor changes no
    // row.
    grid.SelectItem(plain);
    EXPECT_FALSE(grid.CloseColorPopup());
    grid.UpdateColor(RGB(9, 9, 9));
    EXPECT_EQ(RGB(1, 2, 3), colour->GetColor());
    EXPECT_EQ(0, Changes());

    grid.SelectItem(colour);
    // Setting the colour the row already has raises no notification.
    grid.UpdateColor(RGB(1, 2, 3));
    EXPECT_EQ(0, Changes()) << "the same colour is no change";
    grid.UpdateColor(RGB(9, 9, 9));
    EXPECT_EQ(RGB(9, 9, 9), colour->GetColor());
    EXPECT_EQ(1, Changes());
    // Once a colour row is selected, CloseColorPopup answers TRUE even though no palette was
    // opened in this test.
    EXPECT_TRUE(grid.CloseColorPopup());
}

TEST_F(PropItemGridTest, TheFileButtonTakesTheChosenPathOrKeepsTheOldOne)
{
    ClickAt(ValuePoint(file));
    ASSERT_NE(nullptr, file->GetEditor());
    // The answer is still empty, so ChooseFile behaves as a cancelled dialog.
    ClickAt(ButtonPoint(file));
    EXPECT_STREQ("/tmp/old.sql", (LPCTSTR)file->shownToDialog) << "the dialog starts at the current path";
    EXPECT_STREQ("/tmp/old.sql", (LPCTSTR)file->FormatValue());
    EXPECT_EQ(0, Changes()) << "cancelled";

    // With an answer set, the second button click takes the new path into the row and into the
    // editor's text.
    file->answer = "/tmp/new.sql";
    ClickAt(ButtonPoint(file));
    EXPECT_STREQ("/tmp/new.sql", (LPCTSTR)file->FormatValue());
    EXPECT_EQ(1, Changes());
    CString strShown;
    file->GetEditor()->GetWindowText(strShown);
    EXPECT_STREQ("/tmp/new.sql", (LPCTSTR)strShown);
}

TEST_F(PropItemGridTest, ATypedLetterPicksTheNextFaceAndADateIsTypedIn)
{
    // The face list is filled from the installed fonts, so the test needs at least two of them.
    ASSERT_GT(font->GetOptionCount(), 1) << "the installed faces are offered";
    grid.SelectItem(font);
    grid.SetFocus();
    PumpFiltered();
    const CString strBefore = font->FormatValue();
    // Typing "s" moves to the next face beginning with S, compared without regard to case.
    TypeKeys("s");
    PumpFiltered();
    const CString strAfter = font->FormatValue();
    EXPECT_NE(strBefore, strAfter);
    ASSERT_FALSE(strAfter.IsEmpty());
    EXPECT_EQ('S', toupper(strAfter[0]));
    EXPECT_STREQ((LPCTSTR)strAfter, font->GetLogFont().lfFaceName);
    EXPECT_EQ(1, Changes());

    // A date row added after setup is selected and edited directly through the keyboard.
    auto* date = new CKtvPDateTimeProp(_T("When"), COleDateTime(2003, 1, 2, 16, 5, 6));
    grid.AddProperty(date);
    grid.SelectItem(date);
    grid.SetFocus();
    PumpFiltered();
    TypeKeys("2020-05-06 07:08:09");
    PumpFiltered();
    // Return commits the typed text; the change count reaches 2 because the font change is counted
    // too.
    KeyFiltered(VK_RETURN);
    EXPECT_STREQ("2020-05-06 07:08:09", (LPCTSTR)date->FormatValue());
    EXPECT_EQ(2, Changes());
}

}  // namespace
