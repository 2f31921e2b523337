// The SQL editors' colours with the program's default settings, read from
// the pixels where the words are painted: a bracketed name is one name, and
// GO is the batch separator only alone on its line.
#include "tests/sqleditor/SqlEditorFixture.h"

#include <cctype>
#include <string>

#include "app/EditorSettingsFile.h"
#include "tests/editctrl/window/PaintedEdit.h"

namespace sqled_test {
namespace {

// The colours the default editor settings are expected to give keywords, strings and comments;
// plain text is black.
constexpr COLORREF kKeyword = RGB(0, 0, 255);
constexpr COLORREF kString = RGB(128, 0, 0);
constexpr COLORREF kComment = RGB(0, 128, 0);

// One word in one text, and whether it must show the keyword colour.
struct ColoringCase {
    const char* name;
    const char* text;
    const char* word;  // the word looked at
    int occurrence;    // which of its occurrences in the text, from 0
    bool keyword;      // painted in the keyword colour
};

// Bracketed names, GO on its own row, operators, CASE words, joins and functions, each set against
// cases where the same letters sit in a name, bracket, string or comment and must not take the
// keyword colour.
const ColoringCase kColoringCases[] = {
    {"a reserved word in a bracketed name", "select * from [Order Details]", "Order", 0, false},
    {"a bracketed reserved word", "select [select] from t", "select", 1, false},
    {"a keyword after a bracketed name", "select [select] from t", "from", 0, true},
    {"go alone on its line", "select 1\ngo", "go", 0, true},
    {"GO and a comment", "select 1\nGO -- c", "GO", 0, true},
    {"Go between blanks", "select 1\n  Go  \nselect 2", "Go", 0, true},
    {"go and a repeat count", "select 1\ngo 2", "go", 0, true},
    {"a column named go", "select x.go from x", "go", 0, false},
    {"go after a statement on its line", "print 'x' go", "go", 0, false},
    {"go in a string", "select 'go'", "go", 0, false},
    {"go in a comment", "select 1 /* go */", "go", 0, false},
    {"and joining conditions", "select * from t where a = 1 and b = 2", "and", 0, true},
    {"AND in capitals", "select * from t where a = 1 AND b = 2", "AND", 0, true},
    {"or joining conditions", "select * from t where a = 1 Or b = 2", "Or", 0, true},
    {"not before a condition", "select * from t where not a = 1", "not", 0, true},
    {"not between is and null", "select * from t where a is not null", "not", 0, true},
    {"between", "select * from t where a between 1 and 2", "between", 0, true},
    {"like", "select * from t where a like 'x%'", "like", 0, true},
    {"not like", "select * from t where a NOT LIKE 'x%'", "LIKE", 0, true},
    {"in a list", "select * from t where a in (1, 2)", "in", 0, true},
    {"exists", "select 1 where exists (select 1)", "exists", 0, true},
    {"all before a subquery", "select * from t where a > all (select b from u)", "all", 0, true},
    {"any before a subquery", "select * from t where a = any (select b from u)", "any", 0, true},
    {"some before a subquery", "select * from t where a = some (select b from u)", "some", 0, true},
    {"and inside a name", "select band from t", "and", 0, false},
    {"a bracketed and", "select [and] from t", "and", 0, false},
    {"in inside a type", "declare @i int", "in", 0, false},
    {"or in a string", "select 'a or b'", "or", 0, false},
    {"case", "select case when a = 1 then 'x' else 'y' end from t", "case", 0, true},
    {"when", "select case when a = 1 then 'x' else 'y' end from t", "when", 0, true},
    {"then", "select case when a = 1 then 'x' else 'y' end from t", "then", 0, true},
    {"else", "select case when a = 1 then 'x' else 'y' end from t", "else", 0, true},
    {"end of a case", "select case when a = 1 then 'x' else 'y' end from t", "end", 0, true},
    {"CASE in capitals", "SELECT CASE WHEN a = 1 THEN 1 END FROM t", "CASE", 0, true},
    {"join", "select * from t join u on t.a = u.a", "join", 0, true},
    {"left join", "select * from t left outer join u on t.a = u.a", "left", 0, true},
    {"right join", "select * from t right join u on t.a = u.a", "right", 0, true},
    {"cross join", "select * from t cross join u", "cross", 0, true},
    {"full join", "select * from t full join u on t.a = u.a", "full", 0, true},
    {"convert", "select convert(varchar(10), a) from t", "convert", 0, true},
    {"coalesce", "select coalesce(a, b) from t", "coalesce", 0, true},
    {"nullif", "select nullif(a, 0) from t", "nullif", 0, true},
    {"current_user", "select current_user", "current_user", 0, true},
    {"pivot", "select * from t pivot (sum(a) for b in ([1])) p", "pivot", 0, true},
    {"left as a function", "select left(name, 3) from t", "left", 0, true},
    {"join inside a name", "select joined from t", "join", 0, false},
    {"case inside a name", "select showcase from t", "case", 0, false},
    {"a bracketed case", "select [case] from t", "case", 0, false},
    {"a bracketed left", "select [left] from t", "left", 0, false},
    {"convert in a string", "select 'convert it'", "convert", 0, false},
    {"coalesce in a comment", "select 1 -- coalesce", "coalesce", 0, false},
    {"join in a block comment", "select 1 /* join */", "join", 0, false},
    {"end in a quoted name", "select \"end\" from t", "end", 0, false},
};

// Runs once for each case of the table, which GetParam supplies.
class SqlEditorColoring : public SqlEditorTest, public ::testing::WithParamInterface<ColoringCase> {};

// The query editor and the plain SQL control colour alike.
TEST_P(SqlEditorColoring, WordsTakeTheKeywordColourOnlyWhereTheyAreKeywords)
{
    const ColoringCase& c = GetParam();
    const std::string text = c.text;
    // Finds the word, stepping past earlier matches: in "select [select] from t", occurrence 1
    // skips the select at 0 and lands on the bracketed one at 8; the search is case-sensitive.
    size_t at = text.find(c.word);
    for (int n = 0; n < c.occurrence && at != std::string::npos; ++n)
        at = text.find(c.word, at + 1);
    // A word missing from its text fails the case at once, before pixels are measured at a bad
    // offset.
    ASSERT_NE(at, std::string::npos);
    const int start = static_cast<int>(at);
    // The word runs from start to end, end exclusive, in character offsets.
    const int end = start + static_cast<int>(std::string(c.word).size());

    // A plain SQL control beside the fixture's query editor; both must colour every case alike.
    CCustomerViewEditCtrl plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, CWnd::FromHandle(parent), 101));
    // The program's built-in settings, so the colours tested are the defaults.
    const CString settings = tw::app::DefaultEditorSettingsText();
    ASSERT_FALSE(settings.IsEmpty());
    for (CKtvPEditCtrl* pEditor : {static_cast<CKtvPEditCtrl*>(&edit), static_cast<CKtvPEditCtrl*>(&plain)}) {
        SCOPED_TRACE(pEditor == &edit ? "query editor" : "plain SQL control");
        // Settings are loaded before the text is set, so the text is coloured under them.
        ASSERT_TRUE(pEditor->LoadXMLSettingsFromBuffer(settings));
        ::SendMessage(pEditor->m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.text));
        // Paints the editor and reads back its pixels over the word's offsets.
        ktvp_window_test::PaintedEdit painted(*pEditor);
        painted.Paint();
        // A pixel in any of the four colours proves the word was drawn, so an undrawn word cannot
        // pass the check for no keyword colour.
        ASSERT_GT(painted.CountColor(start, end, RGB(0, 0, 0)) + painted.CountColor(start, end, kKeyword) +
                      painted.CountColor(start, end, RGB(128, 0, 0)) + painted.CountColor(start, end, RGB(0, 128, 0)),
                  0)
            << "the word is painted";
        // A keyword needs some keyword-coloured pixel; any other case needs none, whatever else it
        // shows.
        if (c.keyword)
            EXPECT_GT(painted.CountColor(start, end, kKeyword), 0) << c.name;
        else
            EXPECT_EQ(painted.CountColor(start, end, kKeyword), 0) << c.name;
    }
    plain.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Lines, SqlEditorColoring, ::testing::ValuesIn(kColoringCases),
                         [](const ::testing::TestParamInfo<ColoringCase>& info) {
                             // Test names may hold only letters, digits and underscores, so every
                             // other character becomes '_': "go alone on its line" becomes
                             // "go_alone_on_its_line"; the case names must stay distinct after
                             // this.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// The one colour a word must show; Plain means black with none of the other three.
enum class Painted { String, Comment, Keyword, Plain };

struct OverRowsCase {
    const char* text;
    const char* word;
    int occurrence;
    Painted painted;
};

// Strings, comments and bracketed names run over row ends: a row that starts
// inside one is painted as its inside, and what follows its end is code.
const OverRowsCase kOverRowsCases[] = {
    {"select N'note: ask\nthe Cust\ndone' as x", "the", 0, Painted::String},
    {"select N'note: ask\nthe Cust\ndone' as x", "Cust", 0, Painted::String},
    {"select N'note: ask\nthe Cust\ndone' as x", "done", 0, Painted::String},
    {"select N'note: ask\nthe Cust\ndone' as x", "as", 1, Painted::Keyword},  // #0 is in "ask"
    {"select 'a\nselect b' from t", "select", 1, Painted::String},
    {"select 'a\nselect b' from t", "from", 0, Painted::Keyword},
    {"select 'it''s\nselect '' from\nt' from t", "from", 0, Painted::String},
    {"select 'it''s\nselect '' from\nt' from t", "from", 1, Painted::Keyword},
    {"/* a\nselect /* b */ select\n*/ select", "select", 0, Painted::Comment},
    {"/* a\nselect /* b */ select\n*/ select", "select", 1, Painted::Comment},
    {"/* a\nselect /* b */ select\n*/ select", "select", 2, Painted::Keyword},
    {"select '/*'\nselect 1", "select", 1, Painted::Keyword},
    {"select 'C:\\'\nselect 1", "select", 1, Painted::Keyword},
    {"select [a\nselect] from t", "select", 1, Painted::Plain},
    {"select [a\nselect] from t", "from", 0, Painted::Keyword},
    {"select \"a\nselect\" from t", "from", 0, Painted::Keyword},
    {"select 1 -- 'a\nselect 2", "select", 1, Painted::Keyword},
};

// A separate suite for the row cases, which loop inside one test instead of being parameters.
class SqlEditorColoringRows : public SqlEditorTest {};

TEST_F(SqlEditorColoringRows, ARowStartingInsideAStringOrCommentIsPaintedAsItsInside)
{
    CCustomerViewEditCtrl plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, CWnd::FromHandle(parent), 101));
    const CString settings = tw::app::DefaultEditorSettingsText();
    for (CKtvPEditCtrl* pEditor : {static_cast<CKtvPEditCtrl*>(&edit), static_cast<CKtvPEditCtrl*>(&plain)}) {
        SCOPED_TRACE(pEditor == &edit ? "query editor" : "plain SQL control");
        // Settings load once per editor; each case then replaces only the text.
        ASSERT_TRUE(pEditor->LoadXMLSettingsFromBuffer(settings));
        // The cases show that a doubled quote keeps a string open, a backslash before a quote does
        // not escape it, block comments nest so an inner close leaves the outer open, and a quote
        // or comment opener inside a string or line comment starts nothing on the next row.
        for (const OverRowsCase& c : kOverRowsCases) {
            const std::string text = c.text;
            size_t at = text.find(c.word);
            for (int n = 0; n < c.occurrence && at != std::string::npos; ++n)
                at = text.find(c.word, at + 1);
            ASSERT_NE(at, std::string::npos) << c.text;
            const int start = static_cast<int>(at);
            const int end = start + static_cast<int>(std::string(c.word).size());
            ::SendMessage(pEditor->m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.text));
            ktvp_window_test::PaintedEdit painted(*pEditor);
            painted.Paint();
            // Pixel counts over the word in each colour; the expected colour must appear and the
            // other two must not.
            const int keyword = painted.CountColor(start, end, kKeyword);
            const int string = painted.CountColor(start, end, kString);
            const int comment = painted.CountColor(start, end, kComment);
            const std::string where = std::string(c.word) + " #" + std::to_string(c.occurrence) + " in " + c.text;
            switch (c.painted) {
            case Painted::String:
                EXPECT_GT(string, 0) << where;
                EXPECT_EQ(keyword + comment, 0) << where;
                break;
            case Painted::Comment:
                EXPECT_GT(comment, 0) << where;
                EXPECT_EQ(keyword + string, 0) << where;
                break;
            case Painted::Keyword:
                EXPECT_GT(keyword, 0) << where;
                EXPECT_EQ(string + comment, 0) << where;
                break;
            case Painted::Plain:
                // Plain needs black pixels and none in the three colours, as for the bracketed
                // name running over a row end.
                EXPECT_GT(painted.CountColor(start, end, RGB(0, 0, 0)), 0) << where;
                EXPECT_EQ(keyword + string + comment, 0) << where;
                break;
            }
        }
    }
    plain.DestroyWindow();
}

}  // namespace
}  // namespace sqled_test
