// Accented letters typed fast by a tool that has no key for them on the
// layout: it binds a spare key to each letter, presses it and takes the
// binding back straight away, a few milliseconds a key. Every letter reaches
// the query editor and the Save As dialog's name box, and the file saved
// under that name holds the text typed.
#include <set>

#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopFastTypingTest : public DesktopHarnessTest {};

// A comment: nothing opens the completion list while it is typed.
const std::string kFastTypedLine = "-- Caf\xC3\xA9 na\xC3\xAFve \xC3\xA9t\xC3\xA9";
const std::string kFastTypedName = "Caf\xC3\xA9 na\xC3\xAFve.sql";

std::set<std::string> SqlFilesIn(const fs::path& where)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(where))
        if (entry.path().extension() == ".sql")
            names.insert(entry.path().filename().string());
    return names;
}

// The delays a key such tools type with, from the fastest.
const int kKeyDelaysMs[] = {12, 20, 30};

TEST_F(DesktopFastTypingTest, AccentedLettersTypedFastAreAllSavedUnderTheNameTyped)
{
    // The binding is read on a thread of the program's own within the tool's
    // few milliseconds; on a machine so busy that the thread gets no processor
    // for that long a letter is lost, so a delay is typed again, up to three
    // times: letters that never arrive whole are the program's fault.
    constexpr int kTries = 3;
    bool firstRun = true;
    for (const int delay : kKeyDelaysMs) {
        SCOPED_TRACE(std::to_string(delay) + " ms a key");
        const std::string typeAt = "typeat " + std::to_string(delay) + " ";
        const std::string shot = "-" + std::to_string(delay) + ".xwd";
        for (int attempt = 1; attempt <= kTries; ++attempt) {
            const DesktopRun run = Run(Steps(firstRun ? kLogOn : kLogOnAgain, {
                                                            "click 640 300",
                                                            typeAt + kFastTypedLine,
                                                            "shot typed" + shot,
                                                            "key ctrl+s",
                                                            "see active: Save As",
                                                            "key ctrl+a",
                                                            typeAt + (folder / kFastTypedName).string(),
                                                            "shot name" + shot,
                                                            "key Return",
                                                            "gone active: Save As",
                                                            "shot saved" + shot,
                                                            "close",
                                                            "end",
                                                        }));
            firstRun = false;
            ASSERT_EQ("0\n", run.exit) << Report(run);
            const std::set<std::string> saved = SqlFilesIn(folder);
            const bool whole = saved == std::set<std::string>{kFastTypedName} &&
                               DesktopFileText(folder / kFastTypedName) == kFastTypedLine;
            if (whole || attempt == kTries) {
                SCOPED_TRACE("try " + std::to_string(attempt));
                EXPECT_EQ(saved, std::set<std::string>{kFastTypedName});
                EXPECT_EQ(DesktopFileText(folder / kFastTypedName), kFastTypedLine);
                ExpectOnScreen(("typed" + shot).c_str());
                ExpectOnScreen(("name" + shot).c_str());
                ExpectPaintClean(run);
            }
            // The next run saves under the same name again.
            for (const std::string& name : saved)
                fs::remove(folder / name);
            ForgetRun();
            if (whole)
                break;
        }
    }
}

}  // namespace
}  // namespace tw::desktoptest
