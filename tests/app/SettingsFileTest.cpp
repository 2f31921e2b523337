// PosImg.dat as a file: its mode survives a rewrite, a full disk keeps the
// old file and says why, and a writer killed mid-save leaves a whole file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "app/XMLSettings.h"
#include "platform/mfc/CException.h"
#include "tests/app/AppTestFiles.h"
#include "tests/support/Instance.h"
#include "tests/support/OwnWorkFolder.h"

namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

void LoadSettings(const std::string& text)
{
    apptest::WriteFileText("in.dat", text);
    ASSERT_TRUE(CXMLSettings::LoadFromFile(FALSE, "in.dat"));
}

std::string BigSettings(size_t size, char fill)
{
    return "<CURRENT_USER>\r\n<SOFTWARE>\r\n<Big>\"" + std::string(size, fill) +
           "\"</Big>\r\n</SOFTWARE>\r\n</CURRENT_USER>\r\n";
}

std::string g_box;
int RecordBox(LPCTSTR text, UINT, UINT)
{
    g_box = text ? text : "";
    return 1;  // IDOK
}

TEST(SettingsFile, ARewriteKeepsTheModeItsUserGaveAndANewFileFollowsTheUmask)
{
    // The program's own settings file, made afresh.
    const tw::test::OwnWorkFolder own("rewrite-mode");
    fs::create_directories("data");
    LoadSettings("<CURRENT_USER>\r\n</CURRENT_USER>\r\n");
    const mode_t saved = umask(077);
    const BOOL created = CXMLSettings::SaveToFile(FALSE, "data/PosImg.dat");
    umask(saved);
    ASSERT_TRUE(created);
    EXPECT_EQ(ModeOf("data/PosImg.dat"), 0600u);

    ASSERT_EQ(chmod("data/PosImg.dat", 0640), 0);
    ASSERT_TRUE(CXMLSettings::SaveToFile(FALSE, "data/PosImg.dat"));
    EXPECT_EQ(ModeOf("data/PosImg.dat"), 0640u) << "not forced open to 0644";
}

TEST(SettingsFile, AFullDiskKeepsTheOldFileAndTellsTheUser)
{
    LoadSettings("<CURRENT_USER>\r\n</CURRENT_USER>\r\n");
    ASSERT_TRUE(CXMLSettings::SaveToFile(FALSE, "full.dat"));
    const std::string before = apptest::FileText("full.dat");
    LoadSettings(BigSettings(500, 'x'));
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit lower = saved;
    lower.rlim_cur = 200;
    auto previous = tw::SetErrorBoxFunction(&RecordBox);
    g_box.clear();
    setrlimit(RLIMIT_FSIZE, &lower);
    const BOOL written = CXMLSettings::SaveToFile(FALSE, "full.dat");
    setrlimit(RLIMIT_FSIZE, &saved);
    tw::SetErrorBoxFunction(previous);
    EXPECT_FALSE(written);
    EXPECT_NE(g_box.find("full.dat"), std::string::npos) << g_box;
    EXPECT_NE(g_box.find("larger than the system allows"), std::string::npos) << g_box;
    EXPECT_EQ(apptest::FileText("full.dat"), before);
}

TEST(SettingsFile, AFileNestedDeeperThanAnySettingsTreeIsRefusedAsDamaged)
{
    constexpr int kDepth = 50000;
    std::string text = "<CURRENT_USER>\r\n";
    for (int i = 0; i < kDepth; ++i)
        text += "<a>";
    text += "\"x\"";
    for (int i = 0; i < kDepth; ++i)
        text += "</a>";
    text += "\r\n</CURRENT_USER>\r\n";
    apptest::WriteFileText("deep.dat", text);
    EXPECT_FALSE(CXMLSettings::LoadFromFile(FALSE, "deep.dat"));
    EXPECT_TRUE(fs::exists("deep.dat.bad"));
    LoadSettings(BigSettings(10, 'y'));  // a sound file still loads after it
}

// Two copies of the program on one home: both read the file at start; the
// other one ends first and writes its settings; then this one ends. What
// each changed is kept; the layout is one whole, taken from the copy that
// changed it, this one's when both did (and then the caller is told, unless
// both came to the same layout).
TEST(SettingsFile, ASecondCopyKeepsWhatTheFirstChangedAndTheLayoutStaysWhole)
{
    auto settings = [](const std::string& look, const std::string& size, const std::string& row,
                       const std::string& extra) {
        return "<CURRENT_USER>\r\n<Settings>\r\n<APPLookVS>\r\n<EnvironmentGeneral>\"" + look +
               "\"</EnvironmentGeneral>\r\n</APPLookVS>\r\n<SRTTextSize>\r\n<SRTFontClr>\"" + size +
               "\"</SRTFontClr>\r\n</SRTTextSize>\r\n" + extra + "<KtvPControlBar-59392>\r\n<RecentRowIndex>\"" +
               row + "\"</RecentRowIndex>\r\n</KtvPControlBar-59392>\r\n<KtvPDockManager-131>\r\n<Panes>\"" + row +
               "\"</Panes>\r\n</KtvPDockManager-131>\r\n</Settings>\r\n</CURRENT_USER>\r\n";
    };
    const std::string started = settings("0", "16", "0", "<Gone>\r\n<Value>\"1\"</Value>\r\n</Gone>\r\n");
    const struct {
        const char* what;
        std::string mine;    // this copy's tree when it ends
        std::string theirs;  // what the other copy wrote
        std::string saved;   // the file after this copy ended
        BOOL replaced;
    } cases[] = {
        {"each changed another option, this one the layout",
         settings("1", "16", "2", "<Gone>\r\n<Value>\"1\"</Value>\r\n</Gone>\r\n"),
         settings("0", "12", "0", "<Gone>\r\n<Value>\"1\"</Value>\r\n</Gone>\r\n"),
         settings("1", "12", "2", "<Gone>\r\n<Value>\"1\"</Value>\r\n</Gone>\r\n"), FALSE},
        {"the other changed the layout",
         settings("1", "16", "0", "<Gone>\r\n<Value>\"1\"</Value>\r\n</Gone>\r\n"),
         settings("0", "12", "3", "<Gone>\r\n<Value>\"1\"</Value>\r\n</Gone>\r\n"),
         settings("1", "12", "3", "<Gone>\r\n<Value>\"1\"</Value>\r\n</Gone>\r\n"), FALSE},
        {"both changed the layout",
         settings("0", "16", "2", "<Gone>\r\n<Value>\"1\"</Value>\r\n</Gone>\r\n"),
         settings("0", "12", "3", "<Gone>\r\n<Value>\"1\"</Value>\r\n</Gone>\r\n"),
         settings("0", "12", "2", "<Gone>\r\n<Value>\"1\"</Value>\r\n</Gone>\r\n"), TRUE},
        {"both came to the same layout: nothing of the other's was lost",
         settings("0", "16", "3", "<Gone>\r\n<Value>\"1\"</Value>\r\n</Gone>\r\n"),
         settings("0", "12", "3", "<Gone>\r\n<Value>\"1\"</Value>\r\n</Gone>\r\n"),
         settings("0", "12", "3", "<Gone>\r\n<Value>\"1\"</Value>\r\n</Gone>\r\n"), FALSE},
        {"a record removed here, another added there", settings("0", "16", "0", ""),
         settings("0", "16", "0", "<Gone>\r\n<Value>\"1\"</Value>\r\n</Gone>\r\n<New>\r\n<Value>\"2\"</Value>\r\n</New>\r\n"),
         settings("0", "16", "0", "<New>\r\n<Value>\"2\"</Value>\r\n</New>\r\n"), FALSE},
    };
    fs::create_directories("data");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        apptest::WriteFileText("data/Both.dat", started);
        ASSERT_TRUE(CXMLSettings::LoadFromFile(FALSE, "data/Both.dat"));
        // This copy's own changes, made in its tree while it ran.
        CXMLSettings store;
        ASSERT_TRUE(store.GetRootNode()->ParseText(c.mine.c_str()));
        apptest::WriteFileText("data/Both.dat", c.theirs);
        BOOL replaced = -1;
        ASSERT_TRUE(CXMLSettings::SaveToFile(FALSE, "data/Both.dat", &replaced));
        EXPECT_EQ(replaced, c.replaced);
        EXPECT_EQ(apptest::FileText("data/Both.dat"), c.saved);
    }
}

// Both copies started on a home with no settings file yet: the one that ends
// last keeps what the first wrote (its option and, when only it changed the
// layout, its layout), and is told when its own layout replaced the other's:
// not when the other only wrote back, unchanged, the layout it started with
// (its defaults, marked so), which is no layout of the user's. It was told.
TEST(SettingsFile, ASecondCopyStartedBeforeAnyFileExistedKeepsWhatTheFirstWrote)
{
    const auto theirs = [](const char* mark) {
        return std::string("<CURRENT_USER>\r\n<Settings>\r\n<SRTTextSize>\r\n<SRTFontClr>\"12\"</SRTFontClr>\r\n"
                           "</SRTTextSize>\r\n<KtvPDockManager-131>\r\n<Panes>\"3\"</Panes>\r\n"
                           "</KtvPDockManager-131>\r\n") +
               mark + "</Settings>\r\n</CURRENT_USER>\r\n";
    };
    const std::string mine = "<CURRENT_USER>\r\n<Settings>\r\n<APPLookVS>\r\n<EnvironmentGeneral>\"1\""
                             "</EnvironmentGeneral>\r\n</APPLookVS>\r\n<KtvPDockManager-131>\r\n<Panes>\"2\""
                             "</Panes>\r\n</KtvPDockManager-131>\r\n</Settings>\r\n</CURRENT_USER>\r\n";
    struct Case {
        const char* name;
        const char* mark;  // the other copy's note on its layout
        BOOL replaced;
    };
    const Case cases[] = {
        {"the other set a layout", "", TRUE},
        {"the other changed its layout", "<LayoutAsStarted>\"0\"</LayoutAsStarted>\r\n", TRUE},
        {"the other kept the layout it started with", "<LayoutAsStarted>\"1\"</LayoutAsStarted>\r\n", FALSE},
    };
    fs::create_directories("data");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove("data/Fresh.dat");
        CXMLSettings().GetRootNode()->DeleteChildren();  // a fresh start's store
        EXPECT_FALSE(CXMLSettings::LoadFromFile(FALSE, "data/Fresh.dat")) << "no file yet";
        CXMLSettings store;
        ASSERT_TRUE(store.GetRootNode()->ParseText(mine.c_str()));
        CXMLSettings::MarkLayoutAsStarted(FALSE, "Settings", FALSE, CSize(1280, 1024));  // this copy changed its layout
        apptest::WriteFileText("data/Fresh.dat", theirs(c.mark));
        BOOL replaced = -1;
        ASSERT_TRUE(CXMLSettings::SaveToFile(FALSE, "data/Fresh.dat", &replaced));
        EXPECT_EQ(c.replaced, replaced) << "the user hears whose layout was kept where the other's was lost";
        const std::string saved = apptest::FileText("data/Fresh.dat");
        EXPECT_NE(std::string::npos, saved.find("<SRTFontClr>\"12\"</SRTFontClr>")) << saved;
        EXPECT_NE(std::string::npos, saved.find("<EnvironmentGeneral>\"1\"</EnvironmentGeneral>")) << saved;
        EXPECT_NE(std::string::npos, saved.find("<Panes>\"2\"</Panes>")) << saved;
        EXPECT_NE(std::string::npos, saved.find("<LayoutAsStarted>\"0\"</LayoutAsStarted>")) << saved;
    }
}

// A copy marks its layout as the program's own, with the screen it was laid
// out for, only where it read none, or read one so marked, and changed none;
// the screen stays the one the marked layout was laid out for.
TEST(SettingsFile, OnlyAnUnchangedLayoutOfTheProgramsOwnIsMarkedAsStarted)
{
    const auto layout = [](const std::string& mark) {
        return "<CURRENT_USER>\r\n<Settings>\r\n<KtvPDockManager-131>\r\n<Panes>\"3\"</Panes>\r\n"
               "</KtvPDockManager-131>\r\n" + mark + "</Settings>\r\n</CURRENT_USER>\r\n";
    };
    const std::string marked =
        "<LayoutAsStarted>\"1\"</LayoutAsStarted>\r\n<LayoutScreen>\"400x300\"</LayoutScreen>\r\n";
    struct Case {
        const char* name;
        const char* file;  // none: no file
        BOOL unchanged;
        const char* mark;
        const char* screen;  // none: no screen noted
    };
    const std::string unmarked = layout(""), asStarted = layout(marked),
                      markedBefore = layout("<LayoutAsStarted>\"1\"</LayoutAsStarted>\r\n");
    const Case cases[] = {
        {"fresh, unchanged", nullptr, TRUE, "1", "1280x1024"},
        {"fresh, changed", nullptr, FALSE, "0", nullptr},
        {"a layout read, unchanged", unmarked.c_str(), TRUE, "0", nullptr},
        {"the program's own read, unchanged", asStarted.c_str(), TRUE, "1", "400x300"},
        {"the program's own read, changed", asStarted.c_str(), FALSE, "0", nullptr},
        {"marked before screens were noted, unchanged", markedBefore.c_str(), TRUE, "1", nullptr},
    };
    fs::create_directories("data");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove("data/Marked.dat");
        CXMLSettings().GetRootNode()->DeleteChildren();
        if (c.file != nullptr)
            apptest::WriteFileText("data/Marked.dat", c.file);
        EXPECT_EQ(c.file != nullptr, CXMLSettings::LoadFromFile(FALSE, "data/Marked.dat") != FALSE);
        CXMLSettings::MarkLayoutAsStarted(FALSE, "Settings", c.unchanged, CSize(1280, 1024));
        ASSERT_TRUE(CXMLSettings::SaveToFile(FALSE, "data/Marked.dat"));
        const std::string saved = apptest::FileText("data/Marked.dat");
        EXPECT_NE(std::string::npos, saved.find(std::string("<LayoutAsStarted>\"") + c.mark + "\"")) << saved;
        if (c.screen != nullptr)
            EXPECT_NE(std::string::npos, saved.find(std::string("<LayoutScreen>\"") + c.screen + "\"")) << saved;
        else
            EXPECT_EQ(std::string::npos, saved.find("<LayoutScreen>")) << saved;
    }
}

// At start, a layout of the program's own laid out for a screen smaller one
// way or the other is forgotten, as if none had been read: the exit then
// marks the one laid out anew, for this screen. Any other layout stays: the
// user's (unmarked, as every file written before the mark was), one of a
// screen as large or larger, one whose screen is not known.
TEST(SettingsFile, TheProgramsOwnLayoutOfASmallerScreenIsForgottenAtStart)
{
    const auto file = [](const std::string& mark) {
        return "<CURRENT_USER>\r\n<Settings>\r\n<SRTFontClr>\"12\"</SRTFontClr>\r\n<KtvPDockManager-131>\r\n"
               "<Panes>\"3\"</Panes>\r\n</KtvPDockManager-131>\r\n<Menus>\r\n<KtvToolBar-59398>\r\n<Buttons>\"0\""
               "</Buttons>\r\n</KtvToolBar-59398>\r\n</Menus>\r\n<WindowPlacement>\r\n<ShowCmd>\"3\"</ShowCmd>\r\n"
               "</WindowPlacement>\r\n" + mark + "</Settings>\r\n</CURRENT_USER>\r\n";
    };
    const auto marked = [](const char* value, const char* screen) {
        return std::string("<LayoutAsStarted>\"") + value + "\"</LayoutAsStarted>\r\n" +
               (screen != nullptr ? std::string("<LayoutScreen>\"") + screen + "\"</LayoutScreen>\r\n" : "");
    };
    struct Case {
        const char* name;
        std::string mark;
        CSize screen;
        BOOL forgotten;
    };
    const Case cases[] = {
        {"the program's own, a larger screen", marked("1", "400x300"), CSize(1280, 1024), TRUE},
        {"the program's own, only wider", marked("1", "1280x1024"), CSize(1400, 900), TRUE},
        {"the program's own, the same screen", marked("1", "1280x1024"), CSize(1280, 1024), FALSE},
        {"the program's own, a smaller screen", marked("1", "1280x1024"), CSize(400, 300), FALSE},
        {"the program's own, its screen unknown", marked("1", nullptr), CSize(1280, 1024), FALSE},
        {"the program's own, its screen unreadable", marked("1", "wide"), CSize(1280, 1024), FALSE},
        {"the user's", marked("0", nullptr), CSize(1280, 1024), FALSE},
        {"an older file, unmarked", "", CSize(1280, 1024), FALSE},
    };
    fs::create_directories("data");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        apptest::WriteFileText("data/Screen.dat", file(c.mark));
        ASSERT_TRUE(CXMLSettings::LoadFromFile(FALSE, "data/Screen.dat"));
        const LayoutRecordMap read = CXMLSettings::LayoutRecordsNow(FALSE);
        ASSERT_EQ(3u, read.size());
        EXPECT_EQ(c.forgotten, CXMLSettings::ForgetLayoutOfASmallerScreen(FALSE, "Settings", c.screen));
        EXPECT_EQ(c.forgotten ? LayoutRecordMap() : read, CXMLSettings::LayoutRecordsNow(FALSE));
        // The program lays its own out and ends with it unchanged.
        CXMLSettings store;
        ASSERT_TRUE(store.GetRootNode()->ParseText(file(c.mark).c_str()));
        CXMLSettings::MarkLayoutAsStarted(FALSE, "Settings", TRUE, c.screen);
        if (c.forgotten) {
            ASSERT_TRUE(CXMLSettings::SaveToFile(FALSE, "data/Screen.dat"));
            const std::string saved = apptest::FileText("data/Screen.dat");
            EXPECT_NE(std::string::npos, saved.find("<SRTFontClr>\"12\"</SRTFontClr>")) << "the other settings kept";
            EXPECT_NE(std::string::npos, saved.find("<LayoutScreen>\"" + std::to_string(c.screen.cx) + "x" +
                                                    std::to_string(c.screen.cy) + "\"</LayoutScreen>"))
                << saved;
        }
    }
}

// A copy that changed no layout puts back the layout records it read, deep
// ones included, and keeps its other changes: the other copy ending after it
// finds the layout it knew and hears nothing of a change.
TEST(SettingsFile, ACopyThatKeptTheLayoutWritesBackTheRecordsItRead)
{
    auto settings = [](const std::string& size, const std::string& row) {
        return "<CURRENT_USER>\r\n<Settings>\r\n<SRTTextSize>\r\n<SRTFontClr>\"" + size +
               "\"</SRTFontClr>\r\n</SRTTextSize>\r\n<Menus>\r\n<KtvPMenuBar-59398>\r\n<Buttons>\"" + row +
               "\"</Buttons>\r\n</KtvPMenuBar-59398>\r\n</Menus>\r\n<KtvPDockManager-131>\r\n<Panes>\"" + row +
               "\"</Panes>\r\n</KtvPDockManager-131>\r\n</Settings>\r\n</CURRENT_USER>\r\n";
    };
    fs::create_directories("data");
    apptest::WriteFileText("data/Kept.dat", settings("16", "0"));
    ASSERT_TRUE(CXMLSettings::LoadFromFile(FALSE, "data/Kept.dat"));
    const LayoutRecordMap loaded = CXMLSettings::LayoutRecordsNow(FALSE);
    EXPECT_EQ(2u, loaded.size());
    // Saved anew at exit: the same layout written otherwise, and an option changed.
    CXMLSettings store;
    ASSERT_TRUE(store.GetRootNode()->ParseText(settings("12", "1").c_str()));
    EXPECT_NE(loaded, CXMLSettings::LayoutRecordsNow(FALSE));
    CXMLSettings::KeepLoadedLayout(FALSE);
    EXPECT_EQ(loaded, CXMLSettings::LayoutRecordsNow(FALSE));
    BOOL replaced = -1;
    ASSERT_TRUE(CXMLSettings::SaveToFile(FALSE, "data/Kept.dat", &replaced));
    EXPECT_FALSE(replaced);
    EXPECT_EQ(apptest::FileText("data/Kept.dat"), settings("12", "0"));
}

// Only the panes put back: their dock manager, their bars and the status bar
// go back to what was read, while a toolbar's records (named by the number
// of its KtvToolBar record) and the window's placement stay as saved now.
TEST(SettingsFile, ThePanesPutBackLeaveTheToolbarsAndThePlacementAsSaved)
{
    auto settings = [](const std::string& panes, const std::string& rest) {
        return "<CURRENT_USER>\r\n<Settings>\r\n<KtvPDockManager-131>\r\n<Panes>\"" + panes +
               "\"</Panes>\r\n</KtvPDockManager-131>\r\n<KtvPControlBar-32772>\r\n<Rect>\"" + panes +
               "\"</Rect>\r\n</KtvPControlBar-32772>\r\n<KtvPControlBar-59393>\r\n<Rect>\"" + panes +
               "\"</Rect>\r\n</KtvPControlBar-59393>\r\n<KtvPControlBar-32776>\r\n<Rect>\"" + rest +
               "\"</Rect>\r\n</KtvPControlBar-32776>\r\n<KtvToolBar-32776>\r\n<Buttons>\"" + rest +
               "\"</Buttons>\r\n</KtvToolBar-32776>\r\n<WindowPlacement>\r\n<ShowCmd>\"" + rest +
               "\"</ShowCmd>\r\n</WindowPlacement>\r\n</Settings>\r\n</CURRENT_USER>\r\n";
    };
    CXmlSettingsNode read, saved, expected;
    ASSERT_TRUE(read.ParseText(settings("0", "0").c_str()));
    ASSERT_TRUE(saved.ParseText(settings("1", "1").c_str()));
    ASSERT_TRUE(expected.ParseText(settings("0", "1").c_str()));
    const LayoutRecordMap records = LayoutRecords(saved);
    for (const auto& [path, text] : records)
        EXPECT_EQ(path.find("KtvToolBar") != std::string::npos || path.find("32776") != std::string::npos ||
                          path.find("WindowPlacement") != std::string::npos
                      ? LayoutPart::Rest
                      : LayoutPart::Panes,
                  PartOfLayout(path, records))
            << path;
    PutBackLayoutRecords(read, saved, LayoutPart::Panes);
    EXPECT_EQ(LayoutRecords(expected), LayoutRecords(saved));
}

// A file read without a layout, or without that part of one, has nothing to
// put back: the layout saved now stays whole. Its toolbar records went,
// the version record among them, and the next start laid out no panes.
TEST(SettingsFile, NothingIsPutBackFromAFileThatHeldNoSuchLayout)
{
    const std::string saved = "<CURRENT_USER>\r\n<Settings>\r\n<KtvControlBarVersion>\r\n<Major>\"6\"</Major>\r\n"
                              "</KtvControlBarVersion>\r\n<KtvPDockManager-131>\r\n<Panes>\"1\"</Panes>\r\n"
                              "</KtvPDockManager-131>\r\n<KtvToolBar-32776>\r\n<Buttons>\"1\"</Buttons>\r\n"
                              "</KtvToolBar-32776>\r\n</Settings>\r\n</CURRENT_USER>\r\n";
    const std::string lookOnly = "<CURRENT_USER>\r\n<Settings>\r\n<APPLookVS>\r\n<EnvironmentGeneral>\"0\""
                                 "</EnvironmentGeneral>\r\n</APPLookVS>\r\n</Settings>\r\n</CURRENT_USER>\r\n";
    const std::string panesOnly = "<CURRENT_USER>\r\n<Settings>\r\n<KtvPDockManager-131>\r\n<Panes>\"0\"</Panes>\r\n"
                                  "</KtvPDockManager-131>\r\n</Settings>\r\n</CURRENT_USER>\r\n";
    struct Case {
        const char* name;
        const std::string& read;
        int part;  // -1: the whole layout
    };
    const Case cases[] = {
        {"no layout, all", lookOnly, -1},
        {"no layout, the panes", lookOnly, static_cast<int>(LayoutPart::Panes)},
        {"no layout, the rest", lookOnly, static_cast<int>(LayoutPart::Rest)},
        {"only panes, the rest", panesOnly, static_cast<int>(LayoutPart::Rest)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CXmlSettingsNode read, now;
        ASSERT_TRUE(read.ParseText(c.read.c_str()));
        ASSERT_TRUE(now.ParseText(saved.c_str()));
        const LayoutRecordMap before = LayoutRecords(now);
        if (c.part < 0)
            PutBackLayoutRecords(read, now);
        else
            PutBackLayoutRecords(read, now, static_cast<LayoutPart>(c.part));
        EXPECT_EQ(before, LayoutRecords(now));
    }
}

// Saves for ever, until killed.
TEST(SettingsFileVictim, SavesUntilKilled)
{
    const char* path = getenv("TW_SETTINGS_FILE");
    if (!path)
        GTEST_SKIP() << "run by the kill test";
    for (int i = 0;; ++i) {
        LoadSettings(BigSettings(100000, static_cast<char>('a' + i % 2)));
        CXMLSettings::SaveToFile(FALSE, path);
    }
}

// The next start of the program, which loads the file.
TEST(SettingsFileVictim, Loads)
{
    const char* path = getenv("TW_SETTINGS_NEXT");
    if (!path)
        GTEST_SKIP() << "run by the kill test";
    ASSERT_TRUE(CXMLSettings::LoadFromFile(FALSE, path));
}

TEST(SettingsFile, AWriterKilledWhileSavingLeavesAWholeFileAndNoTemporaryAfterTheNextStart)
{
    std::mt19937 random(77);
    for (int round = 0; round < 6; ++round) {
        const fs::path dir = fs::absolute("kill" + std::to_string(round));
        fs::create_directories(dir);
        const std::string path = (dir / "PosImg.dat").string();
        const pid_t victim = tw::test::StartInstance("SettingsFileVictim.SavesUntilKilled", {{"TW_SETTINGS_FILE", path}});
        ASSERT_GT(victim, 0);
        for (int wait = 0; wait < 5000 && !fs::exists(path); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(victim, SIGKILL);
        EXPECT_EQ(tw::test::WaitInstance(victim), 128 + SIGKILL);

        ASSERT_EQ(tw::test::RunInstance("SettingsFileVictim.Loads", {{"TW_SETTINGS_NEXT", path}}), 0)
            << "a damaged file, round " << round;
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename(), "PosImg.dat") << "round " << round;
    }
}

}  // namespace
