// The File menu's recent files on an X desktop: none listed on a fresh
// home, the opened file listed afterwards and kept for the next run.
#include <fstream>

#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

class DesktopRecentFilesTest : public DesktopHarnessTest {};

TEST_F(DesktopRecentFilesTest, AnOpenedFileIsListedInTheFileMenuAndKept)
{
    const fs::path script = folder / "recent.sql";
    std::ofstream(script, std::ios::binary) << "select 1\n";
    const DesktopRun run = Run(Steps(Steps(kLogOn, {
        "click 44 27",  // File
        "shot file-none.xwd",
        "key Escape",
    }), Steps(OpenScript(script), {
        "click 44 27",
        "shot file-one.xwd",
        "key Escape",
        "close",
        "end",
    })));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_NE(DesktopFileText(folder / "registry.reg").find(script.string()), std::string::npos)
        << "the list is kept for the next run";
}

// Every recent file is shortened to the same number of characters, however
// many bytes its name takes: a name with accents keeps its folder as a plain
// name beside it does.
TEST_F(DesktopRecentFilesTest, AnAccentedNameKeepsItsFolderAsAPlainNameDoes)
{
    const fs::path scripts = folder / "a folder name too long to be shown" / "x";
    fs::create_directories(scripts);
    const fs::path plain = scripts / "Cafe naive ete.sql";
    const fs::path accented = scripts / "Caf\xC3\xA9 na\xC3\xAFve \xC3\xA9t\xC3\xA9.sql";
    std::ofstream(plain, std::ios::binary) << "select 'plain'\n";
    std::ofstream(accented, std::ios::binary) << "select 'accented'\n";
    // "/tmp/.../x/" and the accented name fit in thirty characters, not in thirty bytes.
    ASSERT_LE((*++folder.begin()).string().size(), 5u) << "the run's top folder leaves the names no room";
    const DesktopRun run = Run(Steps(Steps(Steps(kLogOn, OpenScript(plain)), OpenScript(accented)), {
        "click 44 27",  // File
        "shot file-accented.xwd",
        "key Escape",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    ExpectOnScreen("file-accented.xwd");
    // The File menu lists the accented name first and the plain one an item
    // below it: past their numbers, both start with the same folder.
    const DesktopShot shot = DesktopShot::Read(folder / "file-accented.xwd");
    ASSERT_EQ(1280, shot.width);
    constexpr int kFirstItemTop = 262, kItemHeight = 22, kFolderLeft = 65, kFolderRight = 128;
    int differing = 0, dark = 0;
    for (int y = kFirstItemTop; y < kFirstItemTop + 16; ++y)
        for (int x = kFolderLeft; x < kFolderRight; ++x) {
            const uint32_t first = shot.pixels[size_t(y) * 1280 + x];
            differing += first != shot.pixels[size_t(y + kItemHeight) * 1280 + x];
            dark += (first & 0xFF) < 0x40;
        }
    EXPECT_GT(dark, 50) << "no text where the first item's folder belongs";
    EXPECT_EQ(differing, 0) << "the two items do not show the same folder";
    ExpectPaintClean(run);
}

// A recent file chosen while the window holds unsaved text, and Cancel at the
// question whether to save it: nothing opens, and the file stays listed in
// the File menu and for the next run.
TEST_F(DesktopRecentFilesTest, CancelAtTheSaveQuestionKeepsTheFileListed)
{
    const fs::path script = folder / "kept.sql";
    std::ofstream(script, std::ios::binary) << "select 'kept'\n";
    const DesktopRun run = Run(Steps(Steps(kLogOn, OpenScript(script)), {
        "key ctrl+End",
        "type -- edited",
        "click 44 27",  // File
        "key 1",        // its first recent file
        "see   Save changes to (embedded) - kept.sql?",
        "key Escape",
        "gone   Save changes to (embedded) - kept.sql?",
        "click 44 27",
        "shot file-kept.xwd",
        "key Escape",
        "close",
        "see   &No",
        "key n",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_NE(DesktopFileText(folder / "registry.reg").find(script.string()), std::string::npos)
        << "the file is still listed";
    ExpectPaintClean(run);
}

// File / Open starts in the folder a script was last opened from, also after
// the program was closed and started again.
TEST_F(DesktopRecentFilesTest, OpenStartsInTheFolderUsedLastAfterARestart)
{
    const fs::path scripts = folder / "scripts";
    fs::create_directories(scripts);
    const fs::path script = scripts / "kept.sql";
    std::ofstream(script, std::ios::binary) << "select 'kept'\n";
    const DesktopRun first = Run(Steps(Steps(kLogOn, OpenScript(script)), {"close", "end"}));
    ASSERT_EQ("0\n", first.exit) << Report(first);

    ForgetRun();
    const DesktopRun again = Run(Steps(kLogOnAgain, {
        "key ctrl+o",
        "see active: Open",
        "see   " + scripts.string(),  // the folder the dialog shows
        "see     item: kept.sql",     // and its file listed
        "shot open-again.xwd",
        "key Escape",
        "gone active: Open",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", again.exit) << Report(again);
    ExpectPaintClean(again);
}

}  // namespace
}  // namespace tw::desktoptest
