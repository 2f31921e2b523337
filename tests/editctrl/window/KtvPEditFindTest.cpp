// Find, replace and replace-all on the edit window, and its text stored to
// and loaded from a file.
#include "tests/editctrl/window/EditWindowFixture.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CFile.h"
#include "platform/win32/kernel/TextFileEncoding.h"
#include "tests/support/ui/KtvMessageBoxAnswerer.h"

namespace ktvp_window_test {
namespace {

// One Replace All from the caret, and the text and count it gives.
struct ReplaceAllCase {
    const char* text;
    const char* find;
    const char* replace;
    int caret;
    BOOL matchCase;
    BOOL wholeWord;
    const char* result;
    int count;
};

class EditFindTest : public EditWindowTest {
protected:
    void SetText(const char* text) { ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); }
    void ExpectReplaceAll(const ReplaceAllCase& c)
    {
        SetText(c.text);
        edit.SetCaret(c.caret);
        EXPECT_EQ(edit.ReplaceAll(c.find, c.replace, TRUE, c.matchCase, c.wholeWord), c.count);
        EXPECT_EQ(Text(), c.result);
    }
    std::pair<int, int> Selection() const
    {
        int start = -1, end = -1;
        edit.GetSel(start, end);
        return {start, end};
    }
};

TEST_F(EditFindTest, FindSelectsTheOccurrenceAndRepeatedSearchesMoveOn)
{
    SetText("one two one two one");
    ASSERT_TRUE(edit.FindText("ONE", TRUE, FALSE, FALSE));
    EXPECT_EQ(Selection(), std::make_pair(0, 3));
    EXPECT_EQ(edit.GetCaretOffset(), 3);
    ASSERT_TRUE(edit.FindText("one", TRUE, FALSE, FALSE));
    EXPECT_EQ(Selection(), std::make_pair(8, 11));
    ASSERT_TRUE(edit.FindText("one", TRUE, FALSE, FALSE));
    ASSERT_TRUE(edit.FindText("one", TRUE, FALSE, FALSE));
    EXPECT_EQ(Selection(), std::make_pair(0, 3)) << "past the last one the search wraps";

    edit.SetCaret(19);
    ASSERT_TRUE(edit.FindText("one", FALSE, FALSE, FALSE));
    EXPECT_EQ(Selection(), std::make_pair(16, 19));
    ASSERT_TRUE(edit.FindText("one", FALSE, FALSE, FALSE));
    EXPECT_EQ(Selection(), std::make_pair(8, 11)) << "up twice: the selected one is not found again";

    EXPECT_FALSE(edit.FindText("One", TRUE, TRUE, FALSE));
    EXPECT_FALSE(edit.FindText("on", TRUE, FALSE, TRUE)) << "whole words only";
    EXPECT_EQ(Selection(), std::make_pair(8, 11)) << "a failed search changes nothing";
}

TEST_F(EditFindTest, ReplaceTakesTheFoundOccurrenceThenTheNextFromTheCaretAndUndoesInOneStep)
{
    SetText("a1 a2 a3");
    ASSERT_TRUE(edit.FindText("a", TRUE, FALSE, FALSE));
    ASSERT_TRUE(edit.ReplaceText("a", "bb", TRUE, FALSE, FALSE));
    EXPECT_EQ(Text(), "bb1 a2 a3") << "the occurrence the find selected is the one replaced";
    EXPECT_EQ(Selection(), std::make_pair(0, 2)) << "the inserted text is selected";
    EXPECT_TRUE(edit.IsModified());
    ASSERT_TRUE(edit.ReplaceText("a", "bb", TRUE, FALSE, FALSE));
    EXPECT_EQ(Text(), "bb1 bb2 a3") << "then the next one from the caret";
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(Text(), "bb1 a2 a3");

    // A replacement that is itself an occurrence is not replaced again:
    // repeated Replace moves on.
    SetText("a b a");
    edit.SetCaret(0);
    ASSERT_TRUE(edit.FindText("a", TRUE, FALSE, FALSE));
    ASSERT_TRUE(edit.ReplaceText("a", "A", TRUE, FALSE, FALSE));
    EXPECT_EQ(Text(), "A b a");
    ASSERT_TRUE(edit.ReplaceText("a", "A", TRUE, FALSE, FALSE));
    EXPECT_EQ(Text(), "A b A");

    SetText("a1 a2 a3");
    edit.SetCaret(0);
    ASSERT_TRUE(edit.ReplaceText("a", "", TRUE, FALSE, FALSE));
    EXPECT_EQ(Text(), "1 a2 a3") << "an empty replace text deletes";
    EXPECT_FALSE(edit.ReplaceText("a", nullptr, TRUE, FALSE, FALSE)) << "no replace text at all";
    EXPECT_FALSE(edit.ReplaceText("zz", "y", TRUE, FALSE, FALSE));
}

TEST_F(EditFindTest, ReplaceAllMakesOnePassAndCounts)
{
    const ReplaceAllCase cases[] = {
        {"aaa", "a", "b", 0, FALSE, FALSE, "bbb", 3},
        {"aaa", "a", "ba", 0, FALSE, FALSE, "bababa", 3},  // the replacement holds the find text
        {"aaa", "a", "a", 1, FALSE, FALSE, "aaa", 3},      // replace text equals find text
        {"x.a a.x ab", "a", "A", 5, FALSE, TRUE, "x.A A.x ab", 2},
        {"select SELECT", "select", "", 4, FALSE, FALSE, " ", 2},
        {"abc", "z", "y", 0, FALSE, FALSE, "abc", 0},
    };
    for (const ReplaceAllCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + ": " + c.find + " -> " + c.replace);
        ExpectReplaceAll(c);
    }
}

// The text Replace All leaves is exact, one Undo gives back the text as it
// was (each occurrence as it was written, whatever its case) and Redo the
// replaced one again.
TEST_F(EditFindTest, ReplaceAllIsExactAndUndoesAsOneStep)
{
    const std::pair<const char*, ReplaceAllCase> cases[] = {
        {"overlapping", {"aaaa aaa", "aa", "b", 0, FALSE, FALSE, "bb ba", 3}},
        {"match case", {"Cat cat CAT", "cat", "dog", 0, TRUE, FALSE, "Cat dog CAT", 1}},
        {"any case", {"Cat cat CAT", "cat", "dog", 0, FALSE, FALSE, "dog dog dog", 3}},
        {"whole word", {"cat cats scat cat.", "cat", "dog", 0, FALSE, TRUE, "dog cats scat dog.", 2}},
        {"holds the find text", {"ab ab", "ab", "abab", 0, FALSE, FALSE, "abab abab", 2}},
        {"empty replacement", {"a,b,,c", ",", "", 0, FALSE, FALSE, "abc", 3}},
        {"multibyte", {"größe Größe größer", "größe", "size", 0, TRUE, FALSE, "size Größe sizer", 2}},
        {"multibyte replacement", {"x y x", "x", "ü€\xF0\x9D\x84\x9E", 0, FALSE, FALSE,
                                   "ü€\xF0\x9D\x84\x9E y ü€\xF0\x9D\x84\x9E", 2}},
        {"over rows", {"select a\nSELECT b\n\n\tselect c", "select", "print", 0, FALSE, FALSE,
                       "print a\nprint b\n\n\tprint c", 3}},
        {"rows joined", {"a\nb a\nb", "a\nb", "X", 0, FALSE, FALSE, "X X", 2}},
        {"rows broken", {"a;b;c", ";", "\n", 0, FALSE, FALSE, "a\nb\nc", 2}},
    };
    for (const auto& [name, c] : cases) {
        SCOPED_TRACE(name);
        ExpectReplaceAll(c);
        const std::string result = c.result;
        EXPECT_EQ(edit.GetVisibleRowCount(), int(std::count(result.begin(), result.end(), '\n')) + 1);
        ASSERT_TRUE(edit.Undo());
        EXPECT_EQ(Text(), c.text);
        EXPECT_FALSE(edit.CanUndo()) << "more than one step";
        ASSERT_TRUE(edit.Redo());
        EXPECT_EQ(Text(), c.result);
        // Typing after it goes where the caret shows, in the text as replaced.
        const int end = edit.GetTextLength();
        edit.SetCaret(end);
        ::SendMessage(edit.m_hWnd, WM_CHAR, '!', 0);
        EXPECT_EQ(Text(), std::string(c.result) + "!");
    }
}

TEST_F(EditFindTest, ReplaceAllUndoesInOneStepAndLeavesTheLastReplacementSelected)
{
    SetText("cat dog cat dog cat");
    edit.SetCaret(5);
    ASSERT_EQ(edit.ReplaceAll("cat", "lion", TRUE, FALSE, FALSE), 3);
    EXPECT_EQ(Text(), "lion dog lion dog lion");
    EXPECT_EQ(Selection(), std::make_pair(0, 4)) << "the pass ended at the occurrence before the caret";
    ASSERT_TRUE(edit.Undo());
    EXPECT_EQ(Text(), "cat dog cat dog cat");
    ASSERT_TRUE(edit.Redo());
    EXPECT_EQ(Text(), "lion dog lion dog lion");
}

class EditFileTest : public EditFindTest {
protected:
    BOOL Store(const char* path)
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        const BOOL stored = edit.SerializeText(ar);
        ar.Close();
        return stored;
    }
    BOOL Load(const char* path)
    {
        CFile file(path, CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        return edit.SerializeText(ar);
    }
    static std::string FileBytes(const char* path)
    {
        std::string bytes;
        if (FILE* f = std::fopen(path, "rb")) {
            char buffer[256];
            size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
                bytes.append(buffer, n);
            std::fclose(f);
        }
        return bytes;
    }
    static void WriteFile(const char* path, const std::string& bytes)
    {
        FILE* f = std::fopen(path, "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
};

TEST_F(EditFileTest, StoresCrLfWithoutATerminatorAndIsSavedAfterwards)
{
    Type("select 1");
    Key(VK_RETURN);
    Type("go");
    ASSERT_TRUE(edit.IsModified());
    ASSERT_TRUE(Store("query.sql"));
    EXPECT_EQ(FileBytes("query.sql"), "select 1\r\ngo");
    EXPECT_FALSE(edit.IsModified());

    SetText("");
    WriteFile("empty.sql", "old text");
    ASSERT_TRUE(Store("empty.sql"));
    EXPECT_EQ(FileBytes("empty.sql"), "");
}

TEST_F(EditFileTest, LoadsByLengthKeepingTextAfterANulAndDroppingCarriageReturns)
{
    WriteFile("nul.sql", std::string("select 1\r\n\0tail\r\ngo", 19));
    ASSERT_TRUE(Load("nul.sql"));
    EXPECT_EQ(edit.GetTextLength(), 17);
    EXPECT_EQ(std::string(edit.GetBuffer().View()), std::string("select 1\n\0tail\ngo", 17));
    EXPECT_FALSE(edit.CanUndo()) << "loaded text is not an edit";
    EXPECT_FALSE(edit.IsModified());
    EXPECT_EQ(edit.GetLineFeedCount(), 2);

    ASSERT_TRUE(Store("again.sql"));
    EXPECT_EQ(FileBytes("again.sql"), std::string("select 1\r\n\0tail\r\ngo", 19)) << "nothing lost on the way back";
}

TEST_F(EditFileTest, AFailedWriteIsReportedAndTheTextStaysModified)
{
    static std::string reported;
    reported.clear();
    const tw::ErrorBoxFunction previous = tw::SetErrorBoxFunction([](LPCTSTR text, UINT, UINT) {
        reported = text != nullptr ? text : "<prompt>";
        return IDOK;
    });
    Type("select 1");
    WriteFile("readonly.sql", "old");
    {
        CFile file("readonly.sql", CFile::modeRead);
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        EXPECT_FALSE(edit.SerializeText(ar));
        ar.Abort();
    }
    tw::SetErrorBoxFunction(previous);
    EXPECT_FALSE(reported.empty()) << "the person is told";
    EXPECT_TRUE(edit.IsModified()) << "nothing was saved";
    EXPECT_EQ(FileBytes("readonly.sql"), "old");
}

// A file with a byte-order mark loads as its mark says and is stored back
// in the same encoding, the edit included; a later file without a mark is
// stored as plain UTF-8.
TEST_F(EditFileTest, AMarkedFileLoadsAsItsMarkSaysAndIsStoredBackTheSameWay)
{
    const struct {
        const char* name;
        std::string bytes;
        std::string stored;  // after " x" is typed at the end
    } cases[] = {
        {"UTF-16 little-endian", std::string("\xFF\xFEs\0\xFC\0\r\0\n\0g\0o\0", 14),
         std::string("\xFF\xFEs\0\xFC\0\r\0\n\0g\0o\0 \0x\0", 18)},
        {"UTF-16 big-endian", std::string("\xFE\xFF\0s\0\xFC\0\r\0\n\0g\0o", 14),
         std::string("\xFE\xFF\0s\0\xFC\0\r\0\n\0g\0o\0 \0x", 18)},
        {"UTF-8 with its mark", "\xEF\xBB\xBFs\xC3\xBC\r\ngo", "\xEF\xBB\xBFs\xC3\xBC\r\ngo x"},
        {"UTF-8 without a mark", "s\xC3\xBC\r\ngo", "s\xC3\xBC\r\ngo x"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        WriteFile("marked.sql", each.bytes);
        ASSERT_TRUE(Load("marked.sql"));
        EXPECT_EQ(std::string(edit.GetBuffer().View()), "s\xC3\xBC\ngo");
        edit.SetCaret(edit.GetTextLength());
        Type(" x");
        ASSERT_TRUE(Store("marked.sql"));
        EXPECT_EQ(FileBytes("marked.sql"), each.stored);
    }
}

// Every encoding with every kind of line end: a file opened, edited and
// saved is the file it was plus the edit, byte for byte.
TEST_F(EditFileTest, AFileIsSavedBackInItsOwnEncodingAndLineEnds)
{
    const struct {
        const char* name;
        tw::TextFileEncoding encoding;
    } encodings[] = {
        {"UTF-8", tw::TextFileEncoding::Utf8},
        {"UTF-8 with its mark", tw::TextFileEncoding::Utf8WithMark},
        {"UTF-16 little-endian", tw::TextFileEncoding::Utf16LittleEndian},
        {"UTF-16 big-endian", tw::TextFileEncoding::Utf16BigEndian},
        {"Windows-1252", tw::TextFileEncoding::Windows1252},
    };
    const struct {
        const char* name;
        std::string text;    // as the file holds it, in UTF-8
        std::string stored;  // after " x" is typed at the end
    } endings[] = {
        {"CR LF", "M\xC3\xBCller\r\ngo\r\n", "M\xC3\xBCller\r\ngo\r\n x"},
        {"LF", "M\xC3\xBCller\ngo\n", "M\xC3\xBCller\ngo\n x"},
        {"CR", "M\xC3\xBCller\rgo\r", "M\xC3\xBCller\rgo\r x"},
        {"none", "M\xC3\xBCller", "M\xC3\xBCller x"},
        {"mostly LF", "a\r\nb\nc\nd", "a\r\nb\nc\nd x"},
        {"mostly CR", "a\nb\rc\rd", "a\nb\rc\rd x"},
    };
    for (const auto& encoding : encodings) {
        for (const auto& ending : endings) {
            SCOPED_TRACE(std::string(encoding.name) + ", " + ending.name);
            WriteFile("ends.sql", tw::EncodeTextFile(ending.text, encoding.encoding));
            ASSERT_TRUE(Load("ends.sql"));
            edit.SetCaret(edit.GetTextLength());
            Type(" x");
            ASSERT_TRUE(Store("ends.sql"));
            EXPECT_EQ(FileBytes("ends.sql"), tw::EncodeTextFile(ending.stored, encoding.encoding));
        }
    }
}

// Each row's line end is the file's own: an edit that changes nothing, or
// one on another row, leaves every byte of the other rows as it was (a lone
// CR, mixed ends); a row the user breaks gets the file's most frequent end.
TEST_F(EditFileTest, EveryRowKeepsItsOwnLineEndThroughEditsOfOtherRows)
{
    const std::string file = "select 1\r\nselect 2\rselect 3\nselect 4\r\ngo";
    const struct {
        const char* name;
        std::function<void()> edit;
        std::string stored;
    } cases[] = {
        {"a letter typed and taken back", [&] { Type("x"); Key(VK_BACK); }, file},
        {"a letter on the second row",
         [&] {
             edit.SetCaret(int(std::string("select 1\nselect").size()));
             Type("x");
         },
         "select 1\r\nselectx 2\rselect 3\nselect 4\r\ngo"},
        {"the third row broken in two",
         [&] {
             edit.SetCaret(int(std::string("select 1\nselect 2\nselect").size()));
             Key(VK_RETURN);
         },
         "select 1\r\nselect 2\rselect\r\n 3\nselect 4\r\ngo"},
        {"the second row's end deleted",
         [&] {
             edit.SetCaret(int(std::string("select 1\nselect 2").size()));
             Key(VK_DELETE);
         },
         "select 1\r\nselect 2select 3\nselect 4\r\ngo"},
        {"the first row deleted whole",
         [&] {
             edit.SetSelection(0, int(std::string("select 1\n").size()));
             Key(VK_DELETE);
         },
         "select 2\rselect 3\nselect 4\r\ngo"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        WriteFile("mixed.sql", file);
        ASSERT_TRUE(Load("mixed.sql"));
        each.edit();
        ASSERT_TRUE(Store("mixed.sql"));
        EXPECT_EQ(FileBytes("mixed.sql"), each.stored);
    }
}

// A UTF-16 file without its mark opens as its text and is saved back
// without a mark, its lone CR kept.
TEST_F(EditFileTest, AUtf16FileWithoutItsMarkOpensAsTextAndIsSavedBackAsItCame)
{
    WriteFile("wide.sql", std::string("s\0e\0l\0e\0c\0t\0 \0\xFC\0\r\0g\0o\0", 22));
    ASSERT_TRUE(Load("wide.sql"));
    EXPECT_EQ(std::string(edit.GetBuffer().View()), "select \xC3\xBC\ngo");
    edit.SetCaret(edit.GetTextLength());
    Type("x");
    ASSERT_TRUE(Store("wide.sql"));
    EXPECT_EQ(FileBytes("wide.sql"), std::string("s\0e\0l\0e\0c\0t\0 \0\xFC\0\r\0g\0o\0x\0", 24));
}

// A file in the single-byte code page shows its accented letters; a letter
// the code page cannot hold asks before the file is saved as UTF-8: Cancel
// leaves file and text as they were, OK saves UTF-8.
TEST_F(EditFileTest, ACharacterTheCodePageCannotHoldAsksBeforeUtf8)
{
    WriteFile("latin.sql", "select 'M\xFCller' -- \xE9\r\n");
    ASSERT_TRUE(Load("latin.sql"));
    EXPECT_EQ(std::string(edit.GetBuffer().View()), "select 'M\xC3\xBCller' -- \xC3\xA9\n");
    edit.SetCaret(edit.GetTextLength());
    ::SendMessage(edit.m_hWnd, WM_CHAR, 0x142, 1);  // ł
    ASSERT_EQ(std::string(edit.GetBuffer().View()), "select 'M\xC3\xBCller' -- \xC3\xA9\n\xC5\x82");
    {
        tw::test::MessageBoxAnswerer answerer(IDCANCEL);
        bool stopped = false;
        try {
            Store("latin.sql");
        } catch (CUserException* e) {
            stopped = true;
            e->Delete();
        }
        EXPECT_TRUE(stopped) << "the save is stopped";
        // The document saving it writes beside the file and keeps it.
        EXPECT_EQ(answerer.boxes, 1);
        EXPECT_TRUE(edit.IsModified());
        EXPECT_EQ(std::string(edit.GetBuffer().View()), "select 'M\xC3\xBCller' -- \xC3\xA9\n\xC5\x82");
    }
    {
        tw::test::MessageBoxAnswerer answerer(IDOK);
        ASSERT_TRUE(Store("latin.sql"));
        EXPECT_EQ(answerer.boxes, 1);
        EXPECT_EQ(FileBytes("latin.sql"), "select 'M\xC3\xBCller' -- \xC3\xA9\r\n\xC5\x82");
        EXPECT_FALSE(edit.IsModified());
    }
    // From now on the file is UTF-8: no more question.
    tw::test::MessageBoxAnswerer answerer(IDCANCEL);
    ASSERT_TRUE(Store("latin.sql"));
    EXPECT_EQ(answerer.boxes, 0);
}

}  // namespace
}  // namespace ktvp_window_test
