// A script saved as UTF-16 with its byte-order mark, opened with File/Open
// on the real program's desktop: its text shows as written, runs, and is
// saved back as UTF-16 with the mark.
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

}  // namespace
}  // namespace tw::desktoptest
