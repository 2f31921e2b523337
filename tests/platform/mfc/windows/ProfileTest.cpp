// The application's settings in the registry: values round-trip by kind, a
// value of another kind reads as the default, reading never creates keys,
// and deleting by NULL entry or value.
#include <sys/resource.h>

#include <memory>
#include <string>

#include "platform/mfc/CDockState.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/win32/registry/Registry.h"
#include "tests/platform/mfc/windows/WindowTestFixture.h"

namespace tw::mfc::test {
namespace {

// Every test here writes under the same key, and the paths they check take the form
// Software\Corvane\Tarnwick\<section>.
class Profile : public ::testing::Test {
protected:
    void SetUp() override { App().SetRegistryKey("Corvane"); }
    // Opens the key read-only and closes it at once; any failure to open, not only a missing key,
    // counts as absent.
    static bool KeyExists(const char* path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }
};

TEST_F(Profile, PreviewPagesAreReadWithTheStandardSettingsAndWrittenWhenChosen)
{
    // Asks for no recent-file entries, so only the standard settings, the preview page count among
    // them, are read.
    App().LoadStdProfileSettings(0);
    EXPECT_EQ(App().m_nNumPreviewPages, 0u);
    // With the page count still 0 there is nothing to write, so the Settings section is never
    // made.
    App().SaveStdProfileSettings();
    EXPECT_FALSE(KeyExists("Software\\Corvane\\Tarnwick\\Settings")) << "nothing chosen, nothing written";

    App().m_nNumPreviewPages = 2;
    App().SaveStdProfileSettings();
    App().m_nNumPreviewPages = 0;
    App().LoadStdProfileSettings(0);
    EXPECT_EQ(App().m_nNumPreviewPages, 2u);
    // A null entry deletes the whole Settings section, and the count goes back to 0 so later tests
    // find it unset.
    App().WriteProfileString("Settings", nullptr, nullptr);
    App().m_nNumPreviewPages = 0;
}

// The framework's dock state in the profile: a summary with the bar count
// and the screen, a section per bar with only what differs from the
// defaults; read back as written. A frame's own state holds no bars.
TEST_F(Profile, DockStateIsWrittenAsASummaryAndASectionPerBar)
{
    CDockState state;
    auto info = std::make_unique<CControlBarInfo>();
    info->m_nBarID = 0xE800;
    info->m_bVisible = FALSE;
    info->m_pointPos = CPoint(12, 34);
    // The zero in the list is kept as an entry of its own, which is why Bars reads 3 and the third
    // id is at Bar#2.
    info->m_arrBarID = {0xE801, 0, 0xE802};
    state.m_arrBarInfo.push_back(std::move(info));
    state.m_arrBarInfo.push_back(std::make_unique<CControlBarInfo>());  // no id: not saved
    state.SaveState("DockLayout");

    // Only the info with an id is saved, so the count is 1 and there is no Bar1 section.
    EXPECT_EQ(App().GetProfileInt("DockLayout-Summary", "Bars", -1), 1u);
    EXPECT_EQ(static_cast<int>(App().GetProfileInt("DockLayout-Summary", "ScreenCX", 0)), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(static_cast<int>(App().GetProfileInt("DockLayout-Summary", "ScreenCY", 0)), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(App().GetProfileInt("DockLayout-Bar0", "BarID", 0), 0xE800u);
    EXPECT_EQ(App().GetProfileInt("DockLayout-Bar0", "Visible", 7), 0u);
    // 7 is a default that neither 0 nor 1 could be, so getting it back shows the value was not
    // written.
    EXPECT_EQ(App().GetProfileInt("DockLayout-Bar0", "Floating", 7), 7u) << "a default is not written";
    EXPECT_EQ(App().GetProfileInt("DockLayout-Bar0", "XPos", 0), 12u);
    EXPECT_EQ(App().GetProfileInt("DockLayout-Bar0", "Bars", 0), 3u);
    EXPECT_EQ(App().GetProfileInt("DockLayout-Bar0", "Bar#2", 0), 0xE802u);
    EXPECT_FALSE(KeyExists("Software\\Corvane\\Tarnwick\\DockLayout-Bar1"));

    CDockState read;
    read.LoadState("DockLayout");
    ASSERT_EQ(read.m_arrBarInfo.size(), 1u);
    const CControlBarInfo& bar = *read.m_arrBarInfo[0];
    EXPECT_EQ(bar.m_nBarID, 0xE800u);
    EXPECT_FALSE(bar.m_bVisible);
    // m_bHorz and m_nMRUWidth were never set, yet they read back as true and 32767: the values a
    // bar gets when its section leaves them out.
    EXPECT_TRUE(bar.m_bHorz);
    EXPECT_EQ(bar.m_pointPos, CPoint(12, 34));
    EXPECT_EQ(bar.m_nMRUWidth, 32767u);
    EXPECT_EQ(bar.m_arrBarID, (std::vector<UINT>{0xE801, 0, 0xE802}));

    // A frame's state replaces the record whole.
    CFrameWnd frame;
    CDockState mine;
    // A frame with no bars gives an empty state; saving it sets the count to 0 and removes the
    // Bar0 section of the earlier save.
    frame.GetDockState(mine);
    EXPECT_TRUE(mine.m_arrBarInfo.empty());
    mine.SaveState("DockLayout");
    EXPECT_EQ(App().GetProfileInt("DockLayout-Summary", "Bars", -1), 0u);
    EXPECT_FALSE(KeyExists("Software\\Corvane\\Tarnwick\\DockLayout-Bar0"));
    read.LoadState("DockLayout");
    EXPECT_TRUE(read.m_arrBarInfo.empty());
    App().WriteProfileString("DockLayout-Summary", nullptr, nullptr);
}

TEST_F(Profile, ValuesRoundTripUnderTheApplicationKey)
{
    // The negative value comes back through the unsigned result cast to int, giving -30.
    EXPECT_TRUE(App().WriteProfileInt("Configure", "QueryTimeOut", -30));
    EXPECT_TRUE(App().WriteProfileString("Configure", "Server", "(embedded)"));
    BYTE bytes[] = {1, 0, 255, 7};
    EXPECT_TRUE(App().WriteProfileBinary("Configure", "Placement", bytes, sizeof bytes));

    EXPECT_EQ(static_cast<int>(App().GetProfileInt("Configure", "QueryTimeOut", 5)), -30);
    EXPECT_STREQ(App().GetProfileString("Configure", "Server"), "(embedded)");
    // The call allocates the buffer and the caller frees it; the unique_ptr of BYTE[] frees it
    // with delete[].
    LPBYTE data = nullptr;
    UINT size = 0;
    ASSERT_TRUE(App().GetProfileBinary("Configure", "Placement", &data, &size));
    std::unique_ptr<BYTE[]> owned(data);
    ASSERT_EQ(size, sizeof bytes);
    EXPECT_EQ(std::memcmp(data, bytes, size), 0);
    EXPECT_TRUE(KeyExists("Software\\Corvane\\Tarnwick\\Configure"));
}

TEST_F(Profile, MissingOrOtherKindReadsAsTheDefault)
{
    // The kinds are swapped on purpose: a string under CacheSize and an int under Title, so each
    // read as the other kind gives the caller's default, 64 and "none".
    App().WriteProfileString("Configure", "CacheSize", "large");
    App().WriteProfileInt("Configure", "Title", 3);
    EXPECT_EQ(App().GetProfileInt("Configure", "CacheSize", 64), 64u);
    EXPECT_STREQ(App().GetProfileString("Configure", "Title", "none"), "none");
    EXPECT_STREQ(App().GetProfileString("Configure", "Absent"), "");
    LPBYTE data = nullptr;
    // The size starts at 9 rather than 0 so the failed read is seen to reset it, along with data.
    UINT size = 9;
    EXPECT_FALSE(App().GetProfileBinary("Configure", "Title", &data, &size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
}

TEST_F(Profile, ReadingDoesNotCreateKeys)
{
    EXPECT_EQ(App().GetProfileInt("NeverWritten", "Value", 8), 8u);
    EXPECT_FALSE(KeyExists("Software\\Corvane\\Tarnwick\\NeverWritten"));
}

TEST_F(Profile, NullValueDeletesTheEntryAndNullEntryTheSection)
{
    App().WriteProfileString("Snippets", "One", "select 1");
    App().WriteProfileString("Snippets", "Two", "select 2");
    EXPECT_TRUE(App().WriteProfileString("Snippets", "One", nullptr));
    EXPECT_STREQ(App().GetProfileString("Snippets", "One", "gone"), "gone");
    EXPECT_STREQ(App().GetProfileString("Snippets", "Two"), "select 2");
    EXPECT_TRUE(App().WriteProfileString("Snippets", nullptr, nullptr));
    EXPECT_FALSE(KeyExists("Software\\Corvane\\Tarnwick\\Snippets"));
}

// Without a registry key, writes fail and reads give the default; the key lives on the shared
// application object, so it is put back at the end.
TEST(ProfileWithoutKey, FailsAndAnswersDefaults)
{
    CWinApp* app = &App();
    LPCTSTR saved = app->m_pszRegistryKey;
    app->m_pszRegistryKey = nullptr;
    EXPECT_FALSE(app->WriteProfileInt("Configure", "X", 1));
    EXPECT_EQ(app->GetProfileInt("Configure", "X", 2), 2u);
    EXPECT_EQ(app->GetAppRegistryKey(), nullptr);
    app->m_pszRegistryKey = saved;
}

std::string g_box;
// Appends each box's text and a newline, showing nothing, so two boxes would double the text the
// test compares.
int RecordBox(LPCTSTR text, UINT, UINT)
{
    g_box += text ? text : "";
    g_box += "\n";
    return IDOK;
}

TEST_F(Profile, AFailedSaveIsToldToTheUserOnceWhenIdle)
{
    // An 8-byte file size limit makes each save fail as on a full disk; it is put back right after
    // the flush.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit lower = saved;
    lower.rlim_cur = 8;  // every save fails as on a full disk
    setrlimit(RLIMIT_FSIZE, &lower);
    // The write itself succeeds: the failure shows only when the key is flushed to its file.
    EXPECT_TRUE(App().WriteProfileString("Configure", "Server", "(embedded)"));
    App().GetProfileInt("Configure", "X", 0);
    const LONG flushed = RegFlushKey(HKEY_CURRENT_USER);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(flushed, ERROR_REGISTRY_IO_FAILED);

    g_box.clear();
    auto previous = tw::SetErrorBoxFunction(&RecordBox);
    // Two idle passes, yet the exact text compared below appears only once: the failure is told a
    // single time.
    App().OnIdle(0);
    App().OnIdle(1);
    tw::SetErrorBoxFunction(previous);
    EXPECT_EQ(g_box, "The settings could not be saved to \"" + tw::RegistryFilePath() +
                         "\": File too large.\n\nThe changes are kept and saved as soon as the file can be written.\n");
    // Once the limit is back, the kept changes are flushed without error.
    EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS) << "kept and saved later";
}

TEST(ApplicationStart, FrameworkErrorsBecomeMessageBoxes)
{
    // SetErrorBoxFunction returns the function it replaces, so clearing it here and clearing it
    // again below reads what InitApplication put in: the framework's own error box.
    tw::SetErrorBoxFunction(nullptr);
    ASSERT_TRUE(App().InitApplication());
    EXPECT_EQ(tw::SetErrorBoxFunction(nullptr), &tw::ShowFrameworkErrorBox);
}

}  // namespace
}  // namespace tw::mfc::test
