/*
 * Tests CXMLSettings, a settings store that keeps a current-user tree and a local-machine tree in
 * memory and moves them to and from a tagged text file. The static LoadFromFile and SaveToFile
 * calls move a whole tree at once, while each object reaches one key through CreateKey or Open and
 * then calls Write, Read and Delete on it. The fixture loads an empty tree for both roots before
 * every test, and tests that call SetUp again mid-test use it to clear the trees before reloading
 * a saved file. Damaged, read-only and unwritable files are checked through the load's result, its
 * report text, the files left on disk, and an error-box hook that counts each box.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/app/AppTestFiles.h"
#include "tests/support/OwnWorkFolder.h"
#include "tests/support/ScopedAppNames.h"
#include "app/XMLSettings.h"
#include "platform/mfc/CException.h"
#include "ui/frames/KtvPRegistryFactory.h"
#include "ui/frames/KtvRegPath.h"

namespace {



// Every test starts from empty trees and the application's names.
class XMLSettingsTest : public testing::Test {
protected:
    // The tests write the program's own settings file and take the data folder away.
    const tw::test::OwnWorkFolder own_{"xml-settings"};

    // Loads an empty file under each flag, so both trees start empty: FALSE takes a CURRENT_USER
    // root and TRUE takes a LOCAL_MACHINE root. Calling this again in a test clears whatever the
    // test wrote.
    void SetUp() override
    {
        std::filesystem::create_directories("data");
        // The same file is rewritten between the two loads so that each tree gets the root element
        // it expects.
        apptest::WriteFileText("empty.dat", "<CURRENT_USER>\r\n</CURRENT_USER>\r\n");
        ASSERT_TRUE(CXMLSettings::LoadFromFile(FALSE, "empty.dat"));
        apptest::WriteFileText("empty.dat", "<LOCAL_MACHINE>\r\n</LOCAL_MACHINE>\r\n");
        ASSERT_TRUE(CXMLSettings::LoadFromFile(TRUE, "empty.dat"));
    }
    // Clears the runtime class a test gave the factory, even when an assertion ended that test
    // before its own reset.
    void TearDown() override { CKtvPRegistryFactory::SetRuntimeClass(nullptr); }

    // The first name appears later in the read-only message the load reports, "lasts until
    // Tarnwick ends".
    tw::test::ScopedAppNames names_{"Tarnwick", "Corvane"};

    static CString SettingsPath() { return KtvGetRegPath("Settings"); }

    // The stored text of a value, as it goes to the file.
    static CString StoredText(LPCTSTR lpszPath, LPCTSTR lpszValueName)
    {
        // A read-only object only looks the value up, so checking a value cannot create a key. A
        // failed Open or Read gives "<missing>", which no written value in these tests equals.
        CXMLSettings reg;
        reg.m_bReadOnly = TRUE;
        CString strValue;
        if (!reg.Open(lpszPath) || !reg.Read(lpszValueName, strValue))
            return "<missing>";
        return strValue;
    }
    static CString SavedText()
    {
        // EXPECT is used rather than ASSERT because gtest's fatal assertions can only be used in
        // functions that return void.
        EXPECT_TRUE(CXMLSettings::SaveToFile(FALSE, "saved.dat"));
        const std::string bytes = apptest::FileText("saved.dat");
        return CString(bytes.c_str());
    }
};

// --- the file's bytes -------------------------------------------------------------

TEST_F(XMLSettingsTest, FixedSettingsAreWrittenAsTheGoldenFile)
{
    {
        // Each writer has its own block, so the second key is created by a fresh object rather
        // than by one already positioned on TabLayout.
        CXMLSettings reg;
        ASSERT_TRUE(reg.CreateKey(SettingsPath() + "TabLayout\\"));
        ASSERT_TRUE(reg.Write("EnvironmentGeneral", "3"));
    }
    {
        CXMLSettings reg;
        ASSERT_TRUE(reg.CreateKey(SettingsPath() + "KtvPControlBar-59393\\"));
        CWordArray words;
        words.Add(1);
        words.Add(0xABCD);
        CStringList list;
        list.AddTail("Query");
        list.AddTail("a b");
        BYTE raw[] = {0x0A, 0xFF, 0x00};
        EXPECT_TRUE(reg.Write("Rect", CRect(1, 2, 3, 4)));
        EXPECT_TRUE(reg.Write("Point", CPoint(10, -3)));
        EXPECT_TRUE(reg.Write("Words", words));
        EXPECT_TRUE(reg.Write("Bytes", raw, 3));
        EXPECT_TRUE(reg.Write("Count", -1));
        EXPECT_TRUE(reg.Write("Flags", DWORD{4294967295u}));
        EXPECT_TRUE(reg.Write("List", list));
        // Writing the same list through its CObject pointer stores its serialized object form,
        // which differs from the list overload used just above.
        EXPECT_TRUE(reg.Write("Object", static_cast<CObject*>(&list)));
        // This value holds a quote, <, &, >, and CR LF, so the golden file fixes how each of them
        // is escaped.
        EXPECT_TRUE(reg.Write("Tool Command", "sqlcmd -Q \"select 1 < 2 & 3 > 0\"\r\nnext"));
    }
    ASSERT_TRUE(CXMLSettings::SaveToFile(FALSE, "data/PosImg.dat"));

    const std::string golden = TW_SOURCE_DIR "/tests/app/golden/PosImg.dat";
    // Setting TW_UPDATE_GOLDEN rewrites the golden file from this run before the comparison, so
    // the comparison then passes by construction.
    if (getenv("TW_UPDATE_GOLDEN") != nullptr)
        apptest::WriteFileText(golden, apptest::FileText("data/PosImg.dat"));
    EXPECT_EQ(apptest::FileText("data/PosImg.dat"), apptest::FileText(golden));
}

// Fixes the text each overload stores. Writing -1 as an int and 0xFFFFFFFF as a DWORD both give
// "-1". Bytes become two lowercase hex digits each, so {0x0A,0xFF,0x00} gives "0aff00". A
// rectangle is four little-endian 32-bit values, so 1 becomes "01000000". A word array is a 4-byte
// count followed by the words, so one word 3 gives "01000000" + "0300".
TEST_F(XMLSettingsTest, ValuesAreStoredInTheirTextForms)
{
    CWordArray words;
    words.Add(3);
    BYTE raw[] = {0x0A, 0xFF, 0x00};
    BYTE everyDigit[] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    CStringArray strings;
    strings.Add("x");
    struct Case {
        const char* name;
        std::function<BOOL(CXMLSettings&)> write;
        const char* text;
    };
    const Case cases[] = {
        {"int -1", [](CXMLSettings& r) { return r.Write("v", -1); }, "-1"},
        {"DWORD all bits", [](CXMLSettings& r) { return r.Write("v", DWORD{0xFFFFFFFF}); }, "-1"},
        {"DWORD", [](CXMLSettings& r) { return r.Write("v", DWORD{42}); }, "42"},
        {"string", [](CXMLSettings& r) { return r.Write("v", "a b"); }, "a b"},
        {"bytes", [&](CXMLSettings& r) { return r.Write("v", raw, 3); }, "0aff00"},
        {"no bytes", [&](CXMLSettings& r) { return r.Write("v", raw, 0); }, ""},
        {"every digit", [&](CXMLSettings& r) { return r.Write("v", everyDigit, 8); }, "0123456789abcdef"},
        {"rectangle", [](CXMLSettings& r) { return r.Write("v", CRect(1, 2, 3, 4)); },
         "01000000020000000300000004000000"},
        {"point", [](CXMLSettings& r) { return r.Write("v", CPoint(1, 2)); },
         "05000100000002000000000000000000000000000000"},
        {"word array", [&](CXMLSettings& r) { return r.Write("v", words); }, "010000000300"},
        {"string array", [&](CXMLSettings& r) { return r.Write("v", strings); }, "01000178"},
    };
    // Every case writes the same value "v" in key "K", so each case overwrites the one before, and
    // StoredText reads the newest value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CXMLSettings reg;
        ASSERT_TRUE(reg.CreateKey("K"));
        EXPECT_TRUE(c.write(reg));
        EXPECT_STREQ(StoredText("K", "v"), c.text);
    }
}

TEST_F(XMLSettingsTest, EveryKindComesBackThroughTheFile)
{
    CStringList list;
    list.AddTail("one");
    list.AddTail("two");
    {
        CXMLSettings reg;
        ASSERT_TRUE(reg.CreateKey(SettingsPath() + "Bar\\"));
        CWordArray words;
        words.Add(7);
        words.Add(0xFFFF);
        EXPECT_TRUE(reg.Write("Rect", CRect(-1, 2, 300, 40000)));
        EXPECT_TRUE(reg.Write("Point", CPoint(-5, 6)));
        EXPECT_TRUE(reg.Write("Words", words));
        EXPECT_TRUE(reg.Write("Object", static_cast<CObject*>(&list)));
        EXPECT_TRUE(reg.Write("Count", DWORD{4294967295u}));
        EXPECT_TRUE(reg.Write("Text", "plain"));
    }
    ASSERT_TRUE(CXMLSettings::SaveToFile(FALSE, "data/PosImg.dat"));
    // Clears both trees, so everything read below can only have come back through the saved file.
    SetUp();
    ASSERT_TRUE(CXMLSettings::LoadFromFile(FALSE, "data/PosImg.dat"));

    CXMLSettings reg;
    reg.m_bReadOnly = TRUE;
    ASSERT_TRUE(reg.Open(SettingsPath() + "Bar"));
    CRect rect;
    EXPECT_TRUE(reg.Read("Rect", rect));
    EXPECT_EQ(rect, CRect(-1, 2, 300, 40000));
    CPoint point;
    EXPECT_TRUE(reg.Read("Point", point));
    EXPECT_EQ(point, CPoint(-5, 6));
    CWordArray words;
    EXPECT_TRUE(reg.Read("Words", words));
    ASSERT_EQ(words.GetSize(), 2);
    EXPECT_EQ(words[1], 0xFFFF);
    CObject* pObj = nullptr;
    // Read creates the object from the given runtime class, and the caller deletes it afterwards.
    EXPECT_TRUE(reg.Read("Object", pObj, RUNTIME_CLASS(CStringList)));
    ASSERT_NE(pObj, nullptr);
    EXPECT_EQ(static_cast<CStringList*>(pObj)->GetCount(), 2);
    delete pObj;
    int nCount = 0;
    // The DWORD 4294967295 was stored as "-1", so the int and DWORD overloads read the same text
    // back as -1 and 0xFFFFFFFF.
    EXPECT_TRUE(reg.Read("Count", nCount));
    EXPECT_EQ(nCount, -1);
    DWORD dwCount = 0;
    EXPECT_TRUE(reg.Read("Count", dwCount));
    EXPECT_EQ(dwCount, 0xFFFFFFFFu);
}

TEST_F(XMLSettingsTest, LoadingTheSameFileTwiceGivesTheSameTree)
{
    {
        CXMLSettings reg;
        ASSERT_TRUE(reg.CreateKey("A\\B"));
        ASSERT_TRUE(reg.Write("v", 1));
    }
    const CString strFirst = SavedText();
    // A second load of the same file must replace the tree rather than add to it; otherwise the
    // text saved afterwards would differ from the first save.
    ASSERT_TRUE(CXMLSettings::LoadFromFile(FALSE, "saved.dat"));
    ASSERT_TRUE(CXMLSettings::LoadFromFile(FALSE, "saved.dat"));
    EXPECT_STREQ(SavedText(), strFirst);
}

// --- escaping -----------------------------------------------------------------------

TEST_F(XMLSettingsTest, ValuesAndNamesWithMarkupCharactersComeBackUnchanged)
{
    // Includes text that already looks like entities, which must come back literally, so & has to
    // be escaped again on save. An empty value is included too.
    const char* const values[] = {
        "</v>",
        "<v>\"x\"</v>",
        "a & b < c > d \"e\"",
        "line one\r\nline two\nline three\r",
        "return\ronly",
        "feed\nonly",
        "greater>only",
        "&amp; &lt; &#10;",
        "\"",
        "",
    };
    {
        CXMLSettings reg;
        // The key name itself carries <, >, & and quotes, so element names are escaped as well as
        // values.
        ASSERT_TRUE(reg.CreateKey("Key<1>&\"2\""));
        for (size_t i = 0; i < std::size(values); ++i)
            ASSERT_TRUE(reg.Write(CString("v") + CString(std::to_string(i).c_str()), values[i]));
        ASSERT_TRUE(reg.Write("a>b", "named"));
    }
    const CString strText = SavedText();
    // Still one element a line.
    int nLines = 0;
    // Line feeds inside values are written as entities, like the CR shown below, so counting '\n'
    // counts elements. That gives 2 for the root, 2 for the key, 10 values and "a>b": 15 lines.
    for (int i = 0; i < strText.GetLength(); ++i)
        nLines += strText[i] == '\n';
    // Root and key, each opened and closed, and one line a value.
    EXPECT_EQ(nLines, 4 + static_cast<int>(std::size(values)) + 1);
    EXPECT_NE(strText.Find("return&#13;only"), -1) << "a carriage return is written as its entity";

    SetUp();
    ASSERT_TRUE(CXMLSettings::LoadFromFile(FALSE, "saved.dat"));
    for (size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(values[i]);
        EXPECT_STREQ(StoredText("Key<1>&\"2\"", CString("v") + CString(std::to_string(i).c_str())), values[i]);
    }
    EXPECT_STREQ(StoredText("Key<1>&\"2\"", "a>b"), "named");
}

// --- damaged files -------------------------------------------------------------------

TEST_F(XMLSettingsTest, DamagedFileKeepsWhatParsedAndIsSetAside)
{
    // In the Bad key, <v> is closed by </w>, so parsing stops there. Good is kept, while Bad and
    // the later key Later are dropped.
    const std::string damaged =
        "<CURRENT_USER>\r\n<Good>\r\n<v>\"1\"</v>\r\n</Good>\r\n"
        "<Bad>\r\n<v>\"2\"</w>\r\n</Bad>\r\n"
        "<Later>\r\n<v>\"3\"</v>\r\n</Later>\r\n</CURRENT_USER>\r\n";
    apptest::WriteFileText("data/PosImg.dat", damaged);
    apptest::WriteFileText("data/PosImg.dat.bad", "an older copy");

    // A .bad copy already exists, so the damaged file goes to .bad.2 and the older copy is not
    // overwritten.
    EXPECT_FALSE(CXMLSettings::LoadFromFile(FALSE, "data/PosImg.dat"));
    EXPECT_STREQ(StoredText("Good", "v"), "1");
    EXPECT_STREQ(StoredText("Bad", "v"), "<missing>");
    EXPECT_STREQ(StoredText("Later", "v"), "<missing>");
    // The older copy may be the one the user recovers from: kept beside.
    EXPECT_EQ(apptest::FileText("data/PosImg.dat.bad"), "an older copy");
    EXPECT_EQ(apptest::FileText("data/PosImg.dat.bad.2"), damaged);
}

TEST_F(XMLSettingsTest, FilesThatLoadNothing)
{
    struct Case {
        const char* name;
        const char* text;
    };
    // Each file is rejected whole: one has no closing root, one has a blank before the root, one
    // starts with an XML declaration, and one is empty. In every case key A is never loaded.
    const Case cases[] = {
        {"truncated", "<CURRENT_USER>\r\n<A>\r\n<v>\"1\"</v>\r\n</A>\r\n"},
        {"leading blank", " <CURRENT_USER>\r\n<A>\r\n<v>\"1\"</v>\r\n</A>\r\n</CURRENT_USER>\r\n"},
        {"declaration", "<?xml version=\"1.0\"?>\r\n<CURRENT_USER>\r\n<A>\r\n<v>\"1\"</v>\r\n</A>\r\n</CURRENT_USER>\r\n"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp empties the trees between cases, and removing .bad makes each case's copy land in
        // .bad rather than .bad.2.
        SetUp();
        std::filesystem::remove("data/PosImg.dat.bad");
        apptest::WriteFileText("data/PosImg.dat", c.text);
        EXPECT_FALSE(CXMLSettings::LoadFromFile(FALSE, "data/PosImg.dat"));
        EXPECT_STREQ(StoredText("A", "v"), "<missing>");
        EXPECT_EQ(apptest::FileText("data/PosImg.dat.bad"), c.text);
    }
}

TEST_F(XMLSettingsTest, IndentedSiblingDropsItselfAndWhatFollows)
{
    // The two-space indent before <w> inside B fails the parse at that line. A has already been
    // read and is kept; the rest of B and all of C are lost.
    apptest::WriteFileText("data/PosImg.dat",
                   "<CURRENT_USER>\r\n<A>\r\n<v>\"1\"</v>\r\n</A>\r\n<B>\r\n<v>\"2\"</v>\r\n  <w>\"3\"</w>\r\n</B>\r\n"
                   "<C>\r\n<v>\"4\"</v>\r\n</C>\r\n</CURRENT_USER>\r\n");
    EXPECT_FALSE(CXMLSettings::LoadFromFile(FALSE, "data/PosImg.dat"));
    EXPECT_STREQ(StoredText("A", "v"), "1");
    EXPECT_STREQ(StoredText("B", "v"), "<missing>");
    EXPECT_STREQ(StoredText("C", "v"), "<missing>");
}

TEST_F(XMLSettingsTest, MissingFileLeavesTheTreeAndSetsNothingAside)
{
    {
        CXMLSettings reg;
        ASSERT_TRUE(reg.CreateKey("Kept"));
        ASSERT_TRUE(reg.Write("v", 1));
    }
    // A missing file returns FALSE but neither clears the tree nor creates a .bad copy.
    EXPECT_FALSE(CXMLSettings::LoadFromFile(FALSE, "data/none.dat"));
    EXPECT_STREQ(StoredText("Kept", "v"), "1");
    EXPECT_FALSE(std::filesystem::exists("data/none.dat.bad"));
}

// --- saving -------------------------------------------------------------------------

int g_nErrorBoxes = 0;
CString g_strLastErrorBox;
// Stands in for the error box: it counts each call, keeps the last text, and returns 1 as the
// box's answer.
int CountErrorBox(LPCTSTR text, UINT, UINT)
{
    ++g_nErrorBoxes;
    g_strLastErrorBox = text;
    return 1;
}

TEST_F(XMLSettingsTest, SaveThatCannotWriteAnswersFalseAfterTheFileErrorBox)
{
    g_nErrorBoxes = 0;
    const auto previous = tw::SetErrorBoxFunction(CountErrorBox);
    // The folder does not exist, so the save fails after exactly one box, and that box's text
    // names the file.
    EXPECT_FALSE(CXMLSettings::SaveToFile(FALSE, "no-such-folder/PosImg.dat"));
    tw::SetErrorBoxFunction(previous);
    EXPECT_EQ(g_nErrorBoxes, 1);
    EXPECT_NE(g_strLastErrorBox.Find("PosImg.dat"), -1);
}

// A damaged file is told with what was reset and where its copy is; a
// read-only one is never written, which the user hears once: at the load, or
// at the save when it became read-only after the load.
TEST_F(XMLSettingsTest, DamagedAndReadOnlyFilesAreToldAndReadOnlyOnesLeftAsTheyAre)
{
    const std::string sound = "<CURRENT_USER>\r\n<A>\r\n<v>\"1\"</v>\r\n</A>\r\n</CURRENT_USER>\r\n";
    const std::string damaged = "<CURRENT_USER>\r\n<A>\r\n<v>\"1\"</w>\r\n";
    // Named as the program opened them, in full.
    const std::string file = std::filesystem::current_path().string() + "/data/PosImg.dat";
    // The damage report names the .bad.2 copy, because each case first creates an older .bad copy.
    const std::string kDamage = "The window layout and options in \"" + file +
                                "\" were damaged (they could not be read to the end).\n\n"
                                "The file was kept as \"" + file +
                                ".bad.2\"; the settings that could be read were kept and the others are "
                                "back to their defaults.";
    const std::string kDamageReadOnly = "The window layout and options in \"" + file +
                                        "\" were damaged (they could not be read to the end).\n\n"
                                        "It is read-only and was left as it is; the settings that could be read "
                                        "were kept and the others are back to their defaults.";
    const std::string kReadOnly = "The window layout and options cannot be saved: \"" + file +
                                  "\" is read-only.\n\nWhat is changed now lasts until Tarnwick ends.";
    const struct {
        const char* name;
        std::string text;
        mode_t mode;
        bool readOnlyAfterLoad;
        std::string report;     // from the load
        std::string exitBox;    // at the save; empty: none
        bool setAside;          // moved to .bad.2 beside the older copy, what was read written in its place
    } cases[] = {
        {"damaged", damaged, 0644, false, kDamage, "", true},
        {"sound and read-only", sound, 0444, false, kReadOnly, "", false},
        {"damaged and read-only", damaged, 0444, false, kDamageReadOnly + "\n\n" + kReadOnly, "", false},
        {"made read-only after the load", sound, 0644, true, "", kReadOnly, false},
    };
    // The hook is installed once for all cases and restored after the loop, so every load and save
    // in between goes through CountErrorBox.
    const auto previous = tw::SetErrorBoxFunction(CountErrorBox);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("data/PosImg.dat.bad");
        std::filesystem::remove("data/PosImg.dat.bad.2");
        std::filesystem::remove("data/PosImg.dat");
        apptest::WriteFileText("data/PosImg.dat.bad", "an older copy");
        apptest::WriteFileText("data/PosImg.dat", c.text);
        ASSERT_EQ(chmod("data/PosImg.dat", c.mode), 0);
        // Starts as "<unset>" so that the case expecting an empty report proves the load wrote an
        // empty text into it.
        CString report = "<unset>";
        CXMLSettings::LoadFromFile(FALSE, "./data//PosImg.dat", &report);
        EXPECT_STREQ(report, c.report.c_str());
        // A damaged writable file is moved aside and an empty tree is written in its place during
        // the load itself, before any save.
        if (c.setAside) {
            // Before any save: a start after a kill finds no damage.
            EXPECT_EQ(apptest::FileText("data/PosImg.dat.bad.2"), c.text);
            EXPECT_EQ(apptest::FileText("data/PosImg.dat.bad"), "an older copy");
            EXPECT_EQ(apptest::FileText("data/PosImg.dat"), "<CURRENT_USER>\r\n</CURRENT_USER>\r\n");
        } else {
            EXPECT_EQ(apptest::FileText("data/PosImg.dat.bad"), "an older copy");
            EXPECT_EQ(apptest::FileText("data/PosImg.dat"), c.text);
        }
        if (c.readOnlyAfterLoad) {
            ASSERT_EQ(chmod("data/PosImg.dat", 0444), 0);
        }
        // A file made read-only after the load counts as read-only for both saves below.
        const bool readOnly = c.mode == 0444 || c.readOnlyAfterLoad;

        g_nErrorBoxes = 0;
        g_strLastErrorBox.Empty();
        // Saving twice checks that a read-only file fails every save but shows its box at most
        // once. When the load's report already said the file was read-only, no box appears at all.
        EXPECT_EQ(CXMLSettings::SaveToFile(FALSE, "data/PosImg.dat"), readOnly ? FALSE : TRUE);
        EXPECT_EQ(CXMLSettings::SaveToFile(FALSE, "data/PosImg.dat"), readOnly ? FALSE : TRUE);
        EXPECT_EQ(g_nErrorBoxes, c.exitBox.empty() ? 0 : 1) << "told once";
        EXPECT_STREQ(g_strLastErrorBox, c.exitBox.c_str());
        struct stat st {};
        ASSERT_EQ(stat("data/PosImg.dat", &st), 0);
        if (readOnly) {
            EXPECT_EQ(apptest::FileText("data/PosImg.dat"), c.text) << "not written";
            // Besides leaving the text unchanged, the save must not change the file's permission
            // bits to get write access.
            EXPECT_EQ(st.st_mode & 07777, 0444u) << "nor its mode changed";
        } else {
            EXPECT_NE(apptest::FileText("data/PosImg.dat"), c.text) << "written whole";
        }
        // Puts the write permission back before the next case rewrites the file.
        chmod("data/PosImg.dat", 0644);
    }
    tw::SetErrorBoxFunction(previous);
}

TEST_F(XMLSettingsTest, SaveReplacesTheOldFileWhole)
{
    // Starts from an empty folder, so the directory count below sees only what the save left.
    std::filesystem::remove_all("data");
    std::filesystem::create_directories("data");
    apptest::WriteFileText("data/PosImg.dat", std::string(4096, 'x'));
    // The 4096-byte old file must be replaced by the short empty-tree text, not partly
    // overwritten, and no temporary file may remain in the folder.
    ASSERT_TRUE(CXMLSettings::SaveToFile(FALSE, "data/PosImg.dat"));
    EXPECT_EQ(apptest::FileText("data/PosImg.dat"), "<CURRENT_USER>\r\n</CURRENT_USER>\r\n");
    size_t nFiles = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("data"))
        ++nFiles;
    EXPECT_EQ(nFiles, 1u);  // no temporary left behind
}

// --- paths and keys -----------------------------------------------------------------

TEST_F(XMLSettingsTest, PathRules)
{
    {
        CXMLSettings reg;
        ASSERT_TRUE(reg.CreateKey("Tab Layout\\Sub Key\\"));
        ASSERT_TRUE(reg.Write("v", 1));
        CXMLSettings empty;
        ASSERT_TRUE(empty.CreateKey("A\\\\B"));
        ASSERT_TRUE(empty.Write("w", 2));
    }
    struct Case {
        const char* path;
        bool opens;
    };
    // Blanks inside a path are ignored, so "Tab Layout", "TabLayout" and "T a b Layout" name one
    // key. Matching is case-sensitive. A trailing backslash is allowed, a doubled backslash makes
    // a distinct, empty-named step, so "A\\\\B" is not "A\\B", and "" opens the root.
    const Case cases[] = {
        {"TabLayout\\SubKey", true},   {"Tab Layout\\Sub Key\\", true}, {"T a b Layout\\SubKey", true},
        {"tablayout\\SubKey", false},  {"TabLayout\\Subkey", false},    {"A\\\\B\\", true},
        {"A\\B", false},               {"", true},                      {"Missing", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CXMLSettings reg;
        EXPECT_EQ(reg.Open(c.path), c.opens);
        // m_strPath keeps the path exactly as it was passed in, whether or not the open succeeded.
        EXPECT_STREQ(reg.m_strPath, c.path);
        EXPECT_EQ(reg.m_pCurrentNode != nullptr, c.opens);
    }
    CXMLSettings root;
    ASSERT_TRUE(root.Open(""));
    EXPECT_EQ(root.m_pCurrentNode, root.GetRootNode());
}

TEST_F(XMLSettingsTest, ValueNamesLoseTheirBlanksButDeleteValueComparesAsGiven)
{
    CXMLSettings reg;
    ASSERT_TRUE(reg.CreateKey("K"));
    // Write and Read drop the blanks from value names, so "My Value" is stored as "MyValue".
    // DeleteValue does not drop them, so only the blank-free name deletes the value.
    ASSERT_TRUE(reg.Write("My Value", "x"));
    CString strValue;
    EXPECT_TRUE(reg.Read("MyValue", strValue));
    EXPECT_STREQ(strValue, "x");
    EXPECT_FALSE(reg.DeleteValue("My Value"));
    EXPECT_TRUE(reg.DeleteValue("MyValue"));
    EXPECT_FALSE(reg.Read("MyValue", strValue));
}

TEST_F(XMLSettingsTest, ReadOnlyObjectsRefuseChangesButOpenReadAndDeleteValues)
{
    {
        CXMLSettings reg;
        ASSERT_TRUE(reg.CreateKey("K"));
        ASSERT_TRUE(reg.Write("v", 5));
    }
    CXMLSettings reg;
    reg.m_bReadOnly = TRUE;
    ASSERT_TRUE(reg.Open("K"));
    CWordArray words;
    CStringList list;
    BYTE raw[1] = {1};
    // Every write overload and both key changes must return FALSE on a read-only object, while
    // Open, Read and DeleteValue still work.
    const std::vector<std::pair<const char*, std::function<BOOL()>>> refused = {
        {"create key", [&] { return reg.CreateKey("New"); }},
        {"delete key", [&] { return reg.DeleteKey("K"); }},
        {"int", [&] { return reg.Write("x", 1); }},
        {"dword", [&] { return reg.Write("x", DWORD{1}); }},
        {"string", [&] { return reg.Write("x", "t"); }},
        {"bytes", [&] { return reg.Write("x", raw, 1); }},
        {"point", [&] { return reg.Write("x", CPoint(1, 2)); }},
        {"rectangle", [&] { return reg.Write("x", CRect()); }},
        {"word array", [&] { return reg.Write("x", words); }},
        {"string list", [&] { return reg.Write("x", list); }},
        {"object pointer", [&] { return reg.Write("x", static_cast<CObject*>(&list)); }},
    };
    for (const auto& [name, call] : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(call());
    }
    int n = 0;
    EXPECT_TRUE(reg.Read("v", n));
    EXPECT_EQ(n, 5);
    // A separate check that none of the refused writes left a value "x" or a key "New" behind.
    EXPECT_STREQ(StoredText("K", "x"), "<missing>");
    CXMLSettings check;
    EXPECT_FALSE(check.Open("New"));
    EXPECT_TRUE(reg.DeleteValue("v"));
}

TEST_F(XMLSettingsTest, MissingKeysAndValues)
{
    CXMLSettings reg;
    // VerifyKey and VerifyValue return TRUE even for a key and value that do not exist.
    EXPECT_TRUE(reg.VerifyKey("Nowhere"));
    EXPECT_TRUE(reg.VerifyValue("nothing"));
    EXPECT_FALSE(reg.Open("Nowhere"));
    EXPECT_EQ(reg.m_pCurrentNode, nullptr);
    int n = 7;
    CString str("old");
    // A failed Read leaves an int as it was but empties a string.
    EXPECT_FALSE(reg.Read("v", n));
    EXPECT_FALSE(reg.Read("v", str));
    EXPECT_EQ(n, 7);
    EXPECT_TRUE(str.IsEmpty());
    EXPECT_FALSE(reg.Write("v", 1));  // no current node to write into
    CStringArray names;
    EXPECT_FALSE(reg.ReadSubKeys(names));
    EXPECT_FALSE(reg.ReadValues(names));
}

TEST_F(XMLSettingsTest, CloseLeavesTheCurrentNode)
{
    CXMLSettings reg;
    ASSERT_TRUE(reg.CreateKey("K"));
    // Close does not clear the current node, so a Write after it still lands in K.
    reg.Close();
    EXPECT_TRUE(reg.Write("after", 3));
    EXPECT_STREQ(StoredText("K", "after"), "3");
}

TEST_F(XMLSettingsTest, DamagedBinaryValuesReadAsFailures)
{
    CXMLSettings reg;
    ASSERT_TRUE(reg.CreateKey("K"));
    ASSERT_TRUE(reg.Write("odd", "abc"));
    ASSERT_TRUE(reg.Write("nothex", "zz"));
    ASSERT_TRUE(reg.Write("empty", ""));
    BYTE* pData = nullptr;
    UINT nBytes = 5;
    // Odd-length or non-hex text fails and leaves the pointer null. Empty text succeeds and gives
    // zero bytes, but it is too short for a rectangle, which keeps its old value.
    EXPECT_FALSE(reg.Read("odd", &pData, &nBytes));
    EXPECT_EQ(pData, nullptr);
    EXPECT_FALSE(reg.Read("nothex", &pData, &nBytes));
    EXPECT_EQ(pData, nullptr);
    EXPECT_TRUE(reg.Read("empty", &pData, &nBytes));
    EXPECT_EQ(nBytes, 0u);
    delete[] pData;
    CRect rect(9, 9, 9, 9);
    EXPECT_FALSE(reg.Read("empty", rect));
    EXPECT_EQ(rect, CRect(9, 9, 9, 9));

    // An edited count far beyond the bytes that follow is refused before
    // anything is allocated for it.
    ASSERT_TRUE(reg.Write("words", "ffffff7f0100"));
    CWordArray words;
    EXPECT_FALSE(reg.Read("words", words));
    EXPECT_EQ(words.GetSize(), 0);
    ASSERT_TRUE(reg.Write("list", "feff0161"));
    CStringList list;
    EXPECT_FALSE(reg.Read("list", list));
    CPoint point(1, 1);
    // Only "0500" is present, fewer bytes than a point needs, so the read fails and the point
    // keeps its old value.
    ASSERT_TRUE(reg.Write("point", "0500"));
    EXPECT_FALSE(reg.Read("point", point));
    EXPECT_EQ(point, CPoint(1, 1));
}

TEST_F(XMLSettingsTest, EditedObjectOfAnotherClassIsRefused)
{
    CStringArray other;
    other.Add("x");
    CXMLSettings reg;
    ASSERT_TRUE(reg.CreateKey("K"));
    // An object of one class is stored, and reading it as another class must fail and leave the
    // pointer null.
    ASSERT_TRUE(reg.Write("State", static_cast<CObject*>(&other)));
    CObject* pObj = nullptr;
    EXPECT_FALSE(reg.Read("State", pObj, RUNTIME_CLASS(CStringList)));
    EXPECT_EQ(pObj, nullptr);
}

TEST_F(XMLSettingsTest, DeleteKeyRemovesTheSubtreeInTheNamedTree)
{
    {
        CXMLSettings reg;
        ASSERT_TRUE(reg.CreateKey("A\\B\\C"));
        ASSERT_TRUE(reg.Write("v", 1));
    }
    CXMLSettings reg;
    // With TRUE the delete looks in the local-machine tree, where A\\B was never created, so
    // nothing is removed there.
    EXPECT_FALSE(reg.DeleteKey("A\\B", TRUE));  // not in LOCAL_MACHINE
    // The trailing backslash is accepted. B is deleted with C under it, while A stays.
    EXPECT_TRUE(reg.DeleteKey("A\\B\\"));
    CXMLSettings check;
    EXPECT_TRUE(check.Open("A"));
    EXPECT_FALSE(check.Open("A\\B"));
    EXPECT_FALSE(reg.DeleteKey(""));
}

// The store does not enumerate, even a key that has both sub-keys and values:
// the library's key walks see FALSE and an array left as it was.
TEST_F(XMLSettingsTest, KeysAndValuesAreNeverEnumerated)
{
    {
        CXMLSettings reg;
        ASSERT_TRUE(reg.CreateKey("P\\k1"));
        ASSERT_TRUE(reg.Write("v", 1));
        CXMLSettings reg2;
        ASSERT_TRUE(reg2.CreateKey("P"));
        ASSERT_TRUE(reg2.Write("value", 2));
    }
    // The factory then creates CXMLSettings objects, and the enumeration calls are made through
    // the library's CKtvPRegistry interface.
    CKtvPRegistryFactory::SetRuntimeClass(RUNTIME_CLASS(CXMLSettings));
    CKtvPRegistryFactory factory;
    CKtvPRegistry& reg = factory.Create(FALSE, TRUE);
    ASSERT_TRUE(reg.Open("P"));
    CStringArray keys;
    keys.Add("before");
    CStringArray values;
    // Both calls fail, and neither array is touched: keys keeps its single "before" entry.
    EXPECT_FALSE(reg.ReadSubKeys(keys));
    EXPECT_FALSE(reg.ReadValues(values));
    ASSERT_EQ(keys.GetSize(), 1);
    EXPECT_STREQ(keys[0], "before");
    EXPECT_EQ(values.GetSize(), 0);
    CKtvPRegistryFactory::SetRuntimeClass(nullptr);
}

TEST_F(XMLSettingsTest, AdminObjectsUseTheLocalMachineTreeWhichIsNeverSaved)
{
    CKtvPRegistryFactory::SetRuntimeClass(RUNTIME_CLASS(CXMLSettings));
    {
        CKtvPRegistryFactory factory;
        // An object created with TRUE first writes into the local-machine tree, which a FALSE
        // object then cannot open and the current-user save does not contain.
        CKtvPRegistry& reg = factory.Create(TRUE, FALSE);
        ASSERT_TRUE(reg.IsKindOf(RUNTIME_CLASS(CXMLSettings)));
        ASSERT_TRUE(reg.CreateKey("Machine"));
        ASSERT_TRUE(reg.Write("v", 1));
    }
    {
        CKtvPRegistryFactory factory;
        CKtvPRegistry& reg = factory.Create(FALSE, TRUE);
        EXPECT_FALSE(reg.Open("Machine"));
    }
    CKtvPRegistryFactory::SetRuntimeClass(nullptr);
    EXPECT_EQ(SavedText().Find("Machine"), -1);
}

}  // namespace
