// Text of megabytes copied in another X program and pasted here: a logon
// field keeps what fits it, the query window takes it all.
#include <fstream>

#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopLargePasteTest : public DesktopHarnessTest {
protected:
    // Another program hands such texts over in pieces.
    static constexpr size_t kOneMegabyte = 1050658;
    static constexpr size_t kFiveMegabytes = 5 << 20;

    fs::path Write(const char* name, const std::string& text) const
    {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The rows of the editor with the keyboard, as saved from the window texts.
    std::vector<std::string> EditorRows(const char* saved) const
    {
        std::vector<std::string> rows;
        std::istringstream lines(DesktopFileText(folder / saved));
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("text: ", 0) == 0)
                rows.push_back(line.substr(6));
        return rows;
    }
};

const std::string kAccented = "\xC3\xA9";  // é

std::string Repeated(const std::string& piece, size_t size)
{
    std::string text;
    text.reserve(size);
    while (text.size() + piece.size() <= size)
        text += piece;
    return text;
}

// The logon's server field is limited to 255 characters: a paste of a megabyte
// and one of five megabytes of accented letters each leave it full, never empty.
TEST_F(DesktopLargePasteTest, AMegabytePasteFillsALogonField)
{
    const fs::path one = Write("one.txt", Repeated("x", kOneMegabyte));
    const fs::path five = Write("five.txt", Repeated(kAccented, kFiveMegabytes));
    std::string accentedFit;
    while (accentedFit.size() + kAccented.size() <= 255)
        accentedFit += kAccented;
    const DesktopRun run = Run({
        "see   Connect",
        "key Tab",  // the server's field, its text selected
        "clipfile " + one.string(),
        "key ctrl+v",
        "see text: " + std::string(255, 'x'),
        "shot one.xwd",
        "key ctrl+a",
        "clipfile " + five.string(),
        "key ctrl+v",
        "see text: " + accentedFit,
        "shot five.xwd",
        "close",
        "end",
    });
    ASSERT_EQ("0\n", run.exit) << Report(run);
    // The logon's banner stands in for a caption: the dialog is on the X screen.
    for (const char* name : {"one.xwd", "five.xwd"})
        EXPECT_GT(DesktopShot::Read(folder / name).CountNear(0xC0C0FF, 30, 470, 355, 800, 395), 1000) << name;
}

// The query window takes a megabyte on one line and five megabytes of lines,
// each whole.
TEST_F(DesktopLargePasteTest, MegabytesPastedIntoTheQueryWindowArriveWhole)
{
    const std::string oneText = Repeated("x", kOneMegabyte);
    const fs::path one = Write("one.txt", oneText);
    std::string fiveText;
    for (int n = 1; fiveText.size() < kFiveMegabytes; ++n)
        fiveText += "select 'd" + kAccented + "j\xC3\xA0 vu' as caf" + kAccented + ", " + std::to_string(n) + "\n";
    fiveText += "-- the end";
    const fs::path five = Write("five.txt", fiveText);
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",
        "clipfile " + one.string(),
        "key ctrl+v",
        "gone caret after: ",  // the empty window's caret moved on
        "save one.txt",
        "shot one.xwd",
        "key ctrl+a",
        "clipfile " + five.string(),
        "key ctrl+v",
        "see caret after: -- the end",
        "save five.txt",
        "shot five.xwd",
        "close",
        "see   &No",  // keep the pasted text? No
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    std::string joined;
    for (const std::string& row : EditorRows("one.txt"))
        joined += row;
    EXPECT_EQ(joined.size(), oneText.size());
    EXPECT_TRUE(joined == oneText) << "the megabyte arrived changed";
    std::string rows;
    for (const std::string& row : EditorRows("five.txt"))
        rows += row + "\n";
    rows.pop_back();
    EXPECT_EQ(rows.size(), fiveText.size());
    EXPECT_TRUE(rows == fiveText) << "the five megabytes arrived changed";
    for (const char* name : {"one.xwd", "five.xwd"})
        ExpectOnScreen(name);
}

}  // namespace
}  // namespace tw::desktoptest
