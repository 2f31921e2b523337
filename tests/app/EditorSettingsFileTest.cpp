// The editors' settings file on a fresh home and after damage: made from the
// built-in default text with the mode of the other data files, a usable file
// kept as it is, a damaged one kept beside and replaced.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "app/EditorSettingsFile.h"
#include "editctrl/KtvPEditCtrl.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/resource/ResourceLoader.h"
#include "resources/TarnwickResources.h"
#include "tests/app/AppTestFiles.h"
#include "tests/support/OwnWorkFolder.h"

namespace editor_settings_file_test {
namespace {

namespace fs = std::filesystem;
using tw::app::EditorSettingsState;

// kFile is the spelling handed to the code under test, with a leading "./" and doubled slashes;
// kPath names the same file as the test itself reads and writes it, relative to the current
// directory.
constexpr const char* kFile = ".//data//DazoRer.dat";
constexpr const char* kPath = "data/DazoRer.dat";

// Keeps only the permission and special bits. A missing file gives 0, so a file that was never
// made cannot match a real mode.
mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class EditorSettingsFileTest : public ::testing::Test {
protected:
    // Each test makes the data folder afresh, or puts a file in its place.
    const tw::test::OwnWorkFolder own{"editor-settings"};
    void SetUp() override
    {
        // The static local registers the resources once per process, on the first SetUp; every
        // later test reuses that registration.
        static const bool registered = tw::RegisterResources(tw::ProgramInstance(), TarnwickResources());
        (void)registered;
        // Removing before creating clears what an earlier test left behind: a ".bad" copy, a
        // read-only file, or a plain file standing where the folder should be.
        fs::remove_all("data");
        fs::create_directories("data");
        // Made and replaced files must equal this text byte for byte. Empty defaults would let
        // those comparisons pass on an empty file, hence the assert below.
        defaults = std::string(tw::app::DefaultEditorSettingsText().GetString());
        ASSERT_FALSE(defaults.empty());
    }
    std::string defaults;
};

TEST_F(EditorSettingsFileTest, AMissingFileIsMadeFromTheDefaultsWithTheOtherDataFilesMode)
{
    // Another data file written by the shared atomic writer sets the mode that the made settings
    // file is compared with below.
    ASSERT_TRUE(tw::WriteFileAtomically("data/other.dat", "x"));
    CString report;
    EXPECT_EQ(EditorSettingsState::Made, tw::app::EnsureEditorSettingsFile(kFile, report));
    EXPECT_TRUE(report.IsEmpty()) << "a first start says nothing";
    EXPECT_EQ(defaults, apptest::FileText(kPath));
    EXPECT_EQ(ModeOf("data/other.dat"), ModeOf(kPath));

    // What the editors then read: keywords blue in any case, strings dark
    // red, comments dark green.
    CKtvPEditCtrl edit;
    ASSERT_TRUE(edit.LoadXMLSettings(kFile));
    COLORREF text = 0;
    COLORREF back = 0;
    // The mixed-case word checks that keywords match whatever their case.
    ASSERT_TRUE(edit.m_colorRules.LookupWord("SeLeCt", text, back));
    EXPECT_EQ(RGB(0, 0, 255), text);
    COLORREF quote = 0;
    COLORREF comment = 0;
    // Blocks are found by their start string. If a block is missing, its colour stays 0 and the
    // checks below fail.
    for (const CKtvPColorBlock& block : edit.m_colorRules.GetBlocks()) {
        if (block.m_strStart == "'")
            quote = block.m_clrText;
        if (block.m_strStart == "--")
            comment = block.m_clrText;
    }
    EXPECT_EQ(RGB(128, 0, 0), quote);
    EXPECT_EQ(RGB(0, 128, 0), comment);

    // The next start finds it and leaves it alone.
    EXPECT_EQ(EditorSettingsState::Kept, tw::app::EnsureEditorSettingsFile(kFile, report));
    EXPECT_TRUE(report.IsEmpty());
}

TEST_F(EditorSettingsFileTest, AUsableFileOfTheUsersOwnIsKept)
{
    // A minimal usable file: a SETTINGS root with one keyword colour. It is kept as written, and
    // no ".bad" copy is made.
    const std::string own = "<SETTINGS><COLOR_DATA><KEYWORDS><Color>ff0000</Color><Keyword>select</Keyword>"
                            "</KEYWORDS></COLOR_DATA></SETTINGS>";
    apptest::WriteFileText(kPath, own);
    CString report;
    EXPECT_EQ(EditorSettingsState::Kept, tw::app::EnsureEditorSettingsFile(kFile, report));
    EXPECT_EQ(own, apptest::FileText(kPath));
    EXPECT_FALSE(fs::exists(std::string(kPath) + ".bad"));
}

TEST_F(EditorSettingsFileTest, ADamagedFileIsReportedKeptBesideAndReplaced)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The binary case passes an explicit length so that the bytes after the embedded NUL reach the
    // file.
    const Case cases[] = {
        {"empty", ""},
        {"no settings element", "just some text"},
        {"cut short", defaults.substr(0, defaults.size() / 2)},
        {"binary", std::string("<OPTIONS>\0\x01\x02</OPTIONS>", 23)},
        {"not UTF-8", "<OPTIONS>\xff\xfe</OPTIONS>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's copy, so the ".bad" file read below holds only this case's
        // bytes.
        fs::remove(std::string(kPath) + ".bad");
        apptest::WriteFileText(kPath, c.bytes);
        CString report;
        EXPECT_EQ(EditorSettingsState::Replaced, tw::app::EnsureEditorSettingsFile(kFile, report));
        EXPECT_NE(-1, report.Find("DazoRer.dat.bad")) << report.GetString();
        EXPECT_EQ(c.bytes, apptest::FileText(std::string(kPath) + ".bad")) << "nothing of it is lost";
        EXPECT_EQ(defaults, apptest::FileText(kPath));
        EXPECT_EQ(EditorSettingsState::Kept, tw::app::EnsureEditorSettingsFile(kFile, report))
            << "reported once: the next start finds the defaults";
    }
}

TEST_F(EditorSettingsFileTest, ADamagedReadOnlyFileIsLeftAsItIsAndTheEditorsUseTheDefaults)
{
    const std::string damaged = "<OPTIONS>cut short";
    apptest::WriteFileText(kPath, damaged);
    ASSERT_EQ(0, chmod(kPath, 0444));
    // Two starts in a row: a read-only file is never replaced, so it is reported again on each
    // start, unlike a replaced file.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        CString report;
        EXPECT_EQ(EditorSettingsState::LeftReadOnly, tw::app::EnsureEditorSettingsFile(kFile, report));
        EXPECT_NE(-1, report.Find("It is read-only and was left as it is")) << report.GetString();
        EXPECT_NE(-1, report.Find("cannot be saved")) << report.GetString();
        EXPECT_EQ(damaged, apptest::FileText(kPath));
        EXPECT_EQ(0444u, ModeOf(kPath));
        EXPECT_FALSE(fs::exists(std::string(kPath) + ".bad"));
    }

    // The editors colour by the defaults, not by what is left of the file.
    CKtvPEditCtrl edit;
    // LoadEditorSettings falls back to the built-in defaults when the file is unusable, so
    // "select" still comes out blue.
    ASSERT_TRUE(tw::app::LoadEditorSettings(edit, kFile));
    COLORREF text = 0;
    COLORREF back = 0;
    ASSERT_TRUE(edit.m_colorRules.LookupWord("select", text, back));
    EXPECT_EQ(RGB(0, 0, 255), text);
    // Gives the file its write bit back.
    chmod(kPath, 0644);
}

TEST_F(EditorSettingsFileTest, AFileThatCannotBeMadeIsReported)
{
    // A plain file named "data" where the folder should be, so neither the folder nor the file in
    // it can be made.
    fs::remove_all("data");
    apptest::WriteFileText("data", "a file where the folder should be");
    CString report;
    EXPECT_EQ(EditorSettingsState::Failed, tw::app::EnsureEditorSettingsFile(kFile, report));
    EXPECT_NE(-1, report.Find("cannot be made")) << report.GetString();
    fs::remove("data");
}

}  // namespace
}  // namespace editor_settings_file_test
