// Colouring with the built-in default settings, read from the program's
// resources, by the colour of pixels where the characters are painted; and
// a settings file in the working directory taking their place.
#include "tests/editctrl/window/EditWindowFixture.h"
#include "tests/editctrl/window/PaintedEdit.h"

#include <filesystem>
#include <fstream>

#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/resource/ResourceLoader.h"
#include "resources/TarnwickResources.h"
#include "resources/resource.h"

namespace ktvp_window_test {
namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kDarkGreen = RGB(0, 128, 0);
constexpr COLORREF kDarkRed = RGB(128, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

CString DefaultSettingsText()
{
    static const bool registered = tw::RegisterResources(tw::ProgramInstance(), TarnwickResources());
    (void)registered;
    const BYTE* data = nullptr;
    DWORD size = 0;
    if (!tw::FindResourceBytes(nullptr, MAKEINTRESOURCE(IDR_EDITOR_XML_SETTINGS), "EDITOR_XML_SETTINGS", &data, &size))
        return CString();
    return CString(reinterpret_cast<const char*>(data), static_cast<int>(size));
}

class EditColoringTest : public EditWindowTest {
protected:
    void SetUp() override
    {
        EditWindowTest::SetUp();
        const CString settings = DefaultSettingsText();
        ASSERT_FALSE(settings.IsEmpty());
        ASSERT_TRUE(edit.LoadXMLSettingsFromBuffer(settings));
    }

    void Paint() { painted.Paint(); }
    static bool Near(COLORREF pixel, COLORREF color) { return PaintedEdit::Near(pixel, color); }
    int CountColor(int start, int end, COLORREF color) { return painted.CountColor(start, end, color); }

    PaintedEdit painted{edit};
    CDC& canvas = painted.canvas;
};

TEST_F(EditColoringTest, DefaultSettingsHoldTheKeywordsBlocksAndDelimiters)
{
    // The reserved words (case, join, convert, ...), the batch separator GO
    // and the operator words (and, or, not, ...); comments, two kinds of
    // string and bracketed names.
    EXPECT_EQ(edit.m_colorRules.GetWordCount(), 202);
    EXPECT_EQ(edit.m_colorRules.GetBlocks().size(), 5u);
    EXPECT_EQ(edit.m_strWordDelimiters.GetLength(), 27);
    EXPECT_GE(edit.m_strWordDelimiters.Find('\\'), 0);
    EXPECT_LT(edit.m_strWordDelimiters.Find('<'), 0);
    EXPECT_STREQ(edit.m_strSpecialDelimiters, ";.{}\n");
    EXPECT_STREQ(edit.m_strIntelliSenseChars, ".>:");
}

TEST_F(EditColoringTest, KeywordsCommentsStringsAndBlocksArePaintedInTheirColours)
{
    //                   0         1         2         3
    //                   0123456789012345678901234567890123456
    const char* text = "SeLeCt xyz -- note\n'str' /* one\ntwo */ from";
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    Paint();
    EXPECT_GT(CountColor(0, 6, kBlue), 0) << "keywords match in any letter case";
    EXPECT_EQ(CountColor(7, 10, kBlue), 0);
    EXPECT_GT(CountColor(7, 10, GetSysColor(COLOR_WINDOWTEXT)), 0);
    EXPECT_GT(CountColor(11, 18, kDarkGreen), 0) << "-- runs to the end of the row";
    EXPECT_GT(CountColor(19, 24, kDarkRed), 0);
    EXPECT_GT(CountColor(25, 31, kDarkGreen), 0);
    EXPECT_GT(CountColor(32, 38, kDarkGreen), 0) << "the comment goes on over the next row";
    EXPECT_GT(CountColor(39, 43, kBlue), 0);
    EXPECT_EQ(CountColor(32, 38, kBlue), 0);
}

// GO, the batch separator, is coloured as a keyword in any letter case; a
// bracketed name is one identifier: a keyword inside the brackets is not
// coloured, nor are the brackets.
TEST_F(EditColoringTest, GoIsColouredAndABracketedNameIsOneIdentifier)
{
    //                   0         1         2         3
    //                   0123456789012345678901234567890123456
    const char* text = "select * from [Order Details]\nGo\nselect [from] from t";
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    Paint();
    EXPECT_GT(CountColor(0, 6, kBlue), 0);
    EXPECT_EQ(CountColor(14, 29, kBlue), 0) << "Order inside the brackets took the keyword colour";
    EXPECT_GT(CountColor(15, 20, GetSysColor(COLOR_WINDOWTEXT)), 0);
    EXPECT_GT(CountColor(30, 32, kBlue), 0) << "GO is not coloured";
    EXPECT_EQ(CountColor(40, 46, kBlue), 0) << "a keyword in brackets is a name";
    EXPECT_GT(CountColor(47, 51, kBlue), 0) << "the keyword after the brackets keeps its colour";
}

TEST_F(EditColoringTest, TextAfterATabIsPaintedWhereTheCaretPlacesIt)
{
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("a\tselect\t\tfrom"));
    Paint();
    EXPECT_GT(CountColor(2, 8, kBlue), 0);
    EXPECT_EQ(CountColor(1, 2, kBlue), 0) << "the tab's gap stays empty";
    EXPECT_GT(CountColor(10, 14, kBlue), 0);
}

TEST_F(EditColoringTest, ACommentOpenedAboveTheViewStillColoursTheFirstVisibleRow)
{
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("/* open\nselect inside\n*/ select"));
    edit.ScrollText(SB_VERT, SB_LINEDOWN, 0);
    ASSERT_EQ(edit.m_nFirstVisibleRow, 1);
    Paint();
    EXPECT_GT(CountColor(8, 14, kDarkGreen), 0);
    EXPECT_EQ(CountColor(8, 14, kBlue), 0) << "a keyword inside a comment is comment";
    EXPECT_GT(CountColor(25, 31, kBlue), 0);
}

TEST_F(EditColoringTest, SelectionColoursCoverPartOfAKeywordAndTheRestKeepsItsColour)
{
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("select 1"));
    edit.SetFocus();
    edit.SetSelection(3, 8, FALSE, TRUE);
    Paint();
    EXPECT_GT(CountColor(0, 3, kBlue), 0);
    EXPECT_GT(CountColor(3, 6, edit.m_clrSelBack), 0);
    EXPECT_EQ(CountColor(3, 6, kBlue), 0);
}

// A line far wider than any bitmap a run of text is rendered on still shows
// the part in view, at the start and scrolled far along it.
TEST_F(EditColoringTest, AVeryLongFirstLineShowsItsVisiblePart)
{
    std::string line;
    while (line.size() < 200000)
        line += "select xyz ";
    line.resize(200000);
    const std::string text = line + "\nselect";
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    Paint();
    EXPECT_GT(CountColor(0, 6, kBlue), 0);
    EXPECT_GT(CountColor(7, 10, GetSysColor(COLOR_WINDOWTEXT)), 0);
    EXPECT_GT(CountColor(200001, 200007, kBlue), 0) << "the next line as ever";
    // Far along: the view starts in the middle of the line.
    POINT middle{};
    ASSERT_TRUE(edit.OffsetToPoint(100000, middle));
    edit.ScrollText(SB_HORZ, SB_THUMBPOSITION, (middle.x - edit.GetTextArea().left) / edit.m_nMaxCharWidth);
    ASSERT_GT(edit.m_nFirstVisibleColumn, 0);
    Paint();
    int word = 99000 - 99000 % 11;  // the first "select" wholly in view (places left of the view read as its edge)
    POINT pt{};
    while (word < 200000 && (!edit.OffsetToPoint(word, pt) || pt.x <= edit.GetTextArea().left + 1))
        word += 11;
    ASSERT_LT(word, 101000);
    const int shown = edit.m_nFirstVisibleColumn;
    EXPECT_GT(CountColor(word, word + 6, kBlue), 0) << "first visible column " << shown;

    // A line of one colour is one run of text.
    const std::string comment = "-- " + std::string(199997, 'a') + "\nselect";
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(comment.c_str()));
    Paint();
    EXPECT_GT(CountColor(0, 10, kDarkGreen), 0);
}

// A line of fifty million characters is coloured and drawn from its part in
// view: it shows, goes to its end and back and takes typing at once, and a
// copy of it all is still all of it.
TEST_F(EditColoringTest, ALineOfFiftyMillionCharactersShowsScrollsAndTakesTyping)
{
    std::string line;
    line.reserve(50'000'020);
    while (line.size() < 50'000'000)
        line += "select xyz ";
    // A string opened far left of the view ends in view, a keyword after it.
    line += "'" + std::string(4000, 'a') + "' select";
    const int length = static_cast<int>(line.size());
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(line.c_str()));
    Paint();
    EXPECT_GT(CountColor(0, 6, kBlue), 0);
    EXPECT_GT(CountColor(7, 10, GetSysColor(COLOR_WINDOWTEXT)), 0);

    Key(VK_END);
    EXPECT_EQ(edit.GetCaretOffset(), length);
    EXPECT_GT(edit.m_nFirstVisibleColumn, 0) << "the view went along with the caret";
    Paint();
    EXPECT_GT(CountColor(length - 12, length - 8, kDarkRed), 0) << "the string opened out of view";
    EXPECT_GT(CountColor(length - 6, length, kBlue), 0);

    // What is typed goes into the row as it is: no break is slipped in.
    Type("x");
    EXPECT_EQ(edit.GetTextLength(), length + 1);
    EXPECT_EQ(edit.GetCaretOffset(), length + 1);
    EXPECT_GT(edit.m_nFirstVisibleColumn, 0) << "the view stays with the caret";
    Paint();
    // "selectx" is no keyword any more: drawn in the text's own colour.
    EXPECT_EQ(CountColor(length - 6, length + 1, kBlue), 0);
    EXPECT_GT(CountColor(length - 6, length + 1, GetSysColor(COLOR_WINDOWTEXT)), 0);

    Key(VK_HOME);
    EXPECT_EQ(edit.GetCaretOffset(), 0);
    EXPECT_EQ(edit.m_nFirstVisibleColumn, 0);
    Paint();
    EXPECT_GT(CountColor(0, 6, kBlue), 0);

    edit.SetSel(0, edit.GetTextLength());
    ASSERT_TRUE(edit.Copy());
    const std::string copied = ClipboardText();
    ASSERT_EQ(copied.size(), static_cast<size_t>(length + 1)) << "the copy holds the whole line";
    EXPECT_EQ(copied.substr(copied.size() - 9), "' selectx");
    EXPECT_EQ(copied.compare(0, line.size(), line), 0);
}

// Word delimiters without the line feed: the first word in view, scrolled
// down to, is coloured as a word of its own, as it always was.
TEST_F(EditColoringTest, TheFirstWordInViewIsAKeywordWhateverTheDelimiters)
{
    edit.m_strWordDelimiters = " \t,";
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abc\nselect x\nfrom y"));
    edit.ScrollText(SB_VERT, SB_THUMBPOSITION, 1);
    ASSERT_EQ(edit.m_nFirstVisibleRow, 1);
    Paint();
    EXPECT_GT(CountColor(4, 10, kBlue), 0);
}

TEST_F(EditColoringTest, BookmarksAreDrawnInTheMarkerMarginAndLineNumbersBesideIt)
{
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("a\nb\nc"));
    ASSERT_TRUE(edit.ToggleMarker(1, KTVP_MARKER_BOOKMARK));
    edit.m_bLineNumbers = TRUE;
    ::SendMessage(edit.m_hWnd, WM_SIZE, 0, 0);
    Paint();
    const int row = edit.m_nRowHeight;
    const int mid = edit.m_nMarkerMarginWidth / 2;
    EXPECT_EQ(canvas.GetPixel(mid, row + row / 2), RGB(0, 255, 255));
    EXPECT_NE(canvas.GetPixel(mid, row / 2), RGB(0, 255, 255));
    int numberPixels = 0;
    for (int y = 0; y < row; ++y)
        for (int x = edit.m_nMarkerMarginWidth; x < edit.m_nMarkerMarginWidth + edit.m_nLineNumberMarginWidth - 2; ++x)
            numberPixels += Near(canvas.GetPixel(x, y), RGB(0, 130, 132)) ? 1 : 0;
    EXPECT_GT(numberPixels, 0);
}

TEST_F(EditColoringTest, ASettingsFileInTheDataFolderOverridesTheDefaults)
{
    std::filesystem::create_directories("data");
    std::ofstream("data/DazoRer.dat") << "<COLOR_DATA>\r\n<KEYWORDS>\r\n<Color>ff00\r\n00</Color>\r\n"
                                         "<Keyword>xyz</Keyword></KEYWORDS>\r\n</COLOR_DATA>\r\n";
    ASSERT_TRUE(edit.LoadXMLSettings(".//data//DazoRer.dat"));
    EXPECT_EQ(edit.m_colorRules.GetWordCount(), 1);
    EXPECT_TRUE(edit.m_colorRules.GetBlocks().empty());
    EXPECT_EQ(edit.m_strWordDelimiters.GetLength(), 27) << "what the file lacks stays";
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("select xyz XYZ"));
    COLORREF text = 0, back = 0;
    ASSERT_TRUE(edit.GetWordColor("xyz", text, back, 0));
    EXPECT_EQ(text, kRed) << "a value split over lines is joined";
    Paint();
    EXPECT_EQ(CountColor(0, 6, kBlue), 0);
    EXPECT_GT(CountColor(7, 10, kRed), 0);
    EXPECT_EQ(CountColor(11, 14, kRed), 0) << "without CaseSensitive a keyword matches only as written";
    EXPECT_FALSE(edit.LoadXMLSettings(".//data//missing.dat"));
    EXPECT_EQ(edit.m_colorRules.GetWordCount(), 1);
}

TEST_F(EditColoringTest, ABareFileNameIsLookedForBesideTheProgramNotInTheWorkingDirectory)
{
    std::ofstream("bare-settings.dat") << "<COLOR_DATA></COLOR_DATA>";
    EXPECT_FALSE(edit.LoadXMLSettings("bare-settings.dat"));
    EXPECT_EQ(edit.m_colorRules.GetWordCount(), 202) << "nothing was applied";
    EXPECT_TRUE(edit.LoadXMLSettings("./bare-settings.dat"));
    EXPECT_EQ(edit.m_colorRules.GetWordCount(), 0);
}

// A NUL on a line shows as a box holding its code, a cell of its own as an
// other control character's is; the rest of its line is drawn after it,
// where the caret arithmetic puts it.
TEST_F(EditColoringTest, ANulIsDrawnAsABoxAndTheRestOfItsLineAfterIt)
{
    const std::string text("select 'a\0b' as x\nselect 2", 26);
    const std::string control("select 'a\x01" "b' as x\nselect 2", 26);
    auto inkIn = [&](int start, int end) { return painted.CountInk(start, end, edit.GetDefaultBackColor()); };
    edit.SetTextBytes(control.data(), int(control.size()));
    POINT start{}, end{};
    edit.OffsetToPoint(9, start);
    edit.OffsetToPoint(10, end);
    const int controlWidth = end.x - start.x;

    edit.SetTextBytes(text.data(), int(text.size()));
    EXPECT_EQ(Text(), text);
    edit.OffsetToPoint(9, start);
    edit.OffsetToPoint(10, end);
    EXPECT_EQ(end.x - start.x, controlWidth) << "the NUL's cell";
    EXPECT_GT(controlWidth, edit.m_nAveCharWidth / 2);
    Paint();
    EXPECT_GT(inkIn(9, 10), 10) << "the box is drawn";
    EXPECT_GT(inkIn(10, 17), 30) << "b' as x is drawn";
    EXPECT_GT(CountColor(10, 12, kDarkRed), 0) << "the string goes on after the NUL";
}

}  // namespace
}  // namespace ktvp_window_test
