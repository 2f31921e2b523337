// Scripts in other encodings than UTF-8, opened with File/Open on the real
// program's desktop: a UTF-16 one with its byte-order mark and one in the
// single-byte code page show their text as written, run it, and are saved
// back in their own encoding and line ends.
#include <fstream>

#include "platform/win32/kernel/TextFileEncoding.h"
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopScriptEncodingTest : public DesktopHarnessTest {};

TEST_F(DesktopScriptEncodingTest, AUtf16ScriptOpensRunsAndIsSavedBackAsUtf16)
{
    const fs::path script = folder / "wide.sql";
    const std::string text = "select len(N'\xC3\xBC') as n, 'M\xC3\xBCller' as name\r\n";
    std::ofstream(script, std::ios::binary) << EncodeTextFile(text, TextFileEncoding::Utf16LittleEndian);
    const DesktopRun run = Run(Steps(Steps(kLogOn, OpenScript(script)), {
                                                                            "see text: select len(N'\xC3\xBC') as n, 'M\xC3\xBCller' as name",
                                                                            "key F5",
                                                                            "see grid: 1 | M\xC3\xBCller",
                                                                            "shot opened.xwd",
                                                                            "key ctrl+End",
                                                                            "type -- ok",
                                                                            "see text: -- ok",
                                                                            "key ctrl+s",
                                                                            "close",
                                                                            "end",
                                                                        }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const std::string saved = DesktopFileText(script);
    ASSERT_EQ(DetectTextFileEncoding(saved), TextFileEncoding::Utf16LittleEndian) << "saved in the encoding it came in";
    EXPECT_EQ(DecodeTextFile(saved, TextFileEncoding::Utf16LittleEndian), text + "-- ok");
    ExpectPaintClean(run);
}

// A script made in the single-byte code page (LF line ends, no mark, not
// valid UTF-8) shows and runs its accented letters; saved after an edit it is
// the same bytes plus the edit. In a later run a letter the code page cannot
// hold asks first: Cancel leaves the file unsaved, OK saves it as UTF-8.
TEST_F(DesktopScriptEncodingTest, ACodePageScriptOpensRunsAndIsSavedBackInItsCodePage)
{
    const fs::path script = folder / "latin.sql";
    const std::string latin = "select len(N'\xFC\xEB\xE9') as n, 'M\xFCller' as name\n";
    std::ofstream(script, std::ios::binary) << latin;
    const DesktopRun run = Run(Steps(Steps(kLogOn, OpenScript(script)), {
        "see text: select len(N'\xC3\xBC\xC3\xAB\xC3\xA9') as n, 'M\xC3\xBCller' as name",
        "key F5",
        "see grid: 3 | M\xC3\xBCller",
        "shot opened.xwd",
        "key ctrl+End",
        "type -- ok",
        "see text: -- ok",
        "key ctrl+s",
        // Saved, the window still shows the results of the batch run last.
        "see query window: (embedded) - latin.sql - (select len(N'\xC3\xBC\xC3\xAB...)",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ASSERT_EQ(DesktopFileText(script), latin + "-- ok") << "the code page and the LF line end kept";
    ExpectPaintClean(run);

    ForgetRun();
    const std::string question =
        "  The script holds characters that its code page (Windows-1252) cannot hold. Save it as UTF-8?";
    const DesktopRun again = Run(Steps(Steps(kLogOnAgain, OpenScript(script)), {
        "see text: -- ok",
        "key ctrl+End",
        "clip  \xC5\x81\xC3\xB3" "d\xC5\xBA",
        "key ctrl+v",
        "see text: -- ok \xC5\x81\xC3\xB3" "d\xC5\xBA",
        "key ctrl+s",
        "see " + question,
        "shot question.xwd",
        "key Escape",
        "gone " + question,
        "see text: -- ok \xC5\x81\xC3\xB3" "d\xC5\xBA",  // the text kept, unsaved
        "shot cancelled.xwd",
        "key ctrl+s",
        "see " + question,
        "key Return",
        "gone " + question,
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", again.exit) << Report(again);
    EXPECT_EQ(DesktopFileText(script),
              "select len(N'\xC3\xBC\xC3\xAB\xC3\xA9') as n, 'M\xC3\xBCller' as name\n-- ok \xC5\x81\xC3\xB3" "d\xC5\xBA")
        << "saved as UTF-8 after OK, its LF line end kept";
    ExpectPaintClean(again);
}

// A UTF-32 script is refused at File/Open in a box naming it; a UTF-16 one
// holding a lone surrogate opens after a box saying what it shows in its
// place, and Ctrl+S asks before writing that: Escape leaves the file as it was.
TEST_F(DesktopScriptEncodingTest, AScriptWhoseTextCannotBeKeptIsRefusedOrToldAtOpenAndSave)
{
    const fs::path wide = folder / "wide32.sql";
    std::ofstream(wide, std::ios::binary) << std::string("\xFF\xFE\0\0s\0\0\0" "e\0\0\0l\0\0\0", 16);
    const fs::path lone = folder / "lone.sql";
    const std::string loneBytes = EncodeTextFile("select 'a", TextFileEncoding::Utf16LittleEndian) + "\x3D\xD8" +
                                  EncodeTextFile("' as x", TextFileEncoding::Utf16LittleEndian).substr(2);
    std::ofstream(lone, std::ios::binary) << loneBytes;
    const std::string refused = "  \"" + wide.string() + "\" cannot be opened as a script: it is in UTF-32 "
                                "(little-endian), an encoding the program does not read. Save it as UTF-8 or UTF-16 "
                                "and open it again.";
    const std::string broken = "  \"" + lone.string() + "\" holds bytes that are not UTF-16 text: a lone surrogate "
                               "0xD83D at byte 21.";
    const std::string told = broken + " They are shown as \"\xEF\xBF\xBD\", and saving the file writes that "
                                      "character in their place.";
    const std::string asked = broken + " Saving the file writes \"\xEF\xBF\xBD\" in their place. Save it?";
    const DesktopRun run = Run(Steps(kLogOn, {
        "key ctrl+o", "see active: Open", "type " + wide.string(), "key Return",
        "see " + refused,
        "shot refused.xwd",
        "key Return",
        "gone " + refused,
        "key ctrl+o", "see active: Open", "type " + lone.string(), "key Return",
        "see " + told,
        "shot told.xwd",
        "key Return",
        "gone " + told,
        "see query window: (embedded) - lone.sql",
        "see text: select 'a\xEF\xBF\xBD' as x",
        "key ctrl+s",
        "see " + asked,
        "shot asked.xwd",
        "key Escape",
        "gone " + asked,
        "shot kept.xwd",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(DesktopFileText(lone), loneBytes) << "nothing written after Escape";
    ExpectPaintClean(run);
}

}  // namespace
}  // namespace tw::desktoptest
