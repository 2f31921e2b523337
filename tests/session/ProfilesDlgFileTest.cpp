// The profiles dialog when a nickname is taken or has blanks around it and when the profile file
// cannot be written: the file keeps what it had and the user is told.
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "platform/win32/kernel/Files.h"
#include "session/LogonIds.h"
#include "session/ProfilesDlg.h"
#include "tests/session/FileSizeLimit.h"
#include "tests/session/LogonTestSupport.h"

namespace {

using logontest::FileSizeLimit;
using logontest::ListItems;
using logontest::LogonTest;
using logontest::MessageBoxes;
using logontest::Scripted;
using ProfilesFileScripted = Scripted<CLogonHistoryDlg>;

// Read in binary, so comparing the bytes before and after a command catches any change to the file
// at all.
std::string ProfilesFileBytes()
{
    std::ifstream in(tw::MapPath(kProfileFile), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ProfilesDlgFileTest : public LogonTest {
protected:
    // Sets the control's text directly rather than typing keystrokes into it.
    static void Type(ProfilesFileScripted& d, int nID, const char* text) { ::SetWindowText(d.Item(nID), text); }
    static void SelectEntry(ProfilesFileScripted& d, int nItem)
    {
        LVITEM item{};
        // Both the mask and the state carry the two bits, so LVM_SETITEMSTATE turns selection and
        // focus on for this one item.
        item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessage(d.Item(IDC_TW_PROFILE_LIST), LVM_SETITEMSTATE, nItem, reinterpret_cast<LPARAM>(&item));
    }
    // A Cancel step is always added last, so every script closes the dialog with IDCANCEL.
    // Anything saved must be saved by the script's own Save presses.
    static void Run(std::vector<std::function<void(ProfilesFileScripted&)>> steps)
    {
        ProfilesFileScripted dlg;
        dlg.steps = std::move(steps);
        dlg.steps.push_back([](ProfilesFileScripted& d) { d.Press(IDCANCEL); });
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
    }
    static std::vector<std::string> Nicknames()
    {
        std::vector<std::string> names;
        for (const CProfileRow& row : ReadProfiles())
            names.emplace_back(static_cast<LPCTSTR>(row.m_NickName));
        return names;
    }
};

// A new entry under a stored profile's nickname, blanks around either or
// not, is that profile: Save writes into its row, whatever rows describe a
// similar connection, and asks nothing.
TEST_F(ProfilesDlgFileTest, ANewEntryUnderAStoredNicknameSavesIntoThatProfile)
{
    const CProfileRow similar = Row("near", "srv", "db", TRUE);
    const CProfileRow taken = Row(" dup ", "other", "elsewhere", TRUE);
    // Both row orders are run, so the stored nickname is found whether its row comes first or
    // second. The index at records where it is.
    for (const std::vector<CProfileRow>& rows : {std::vector<CProfileRow>{taken, similar},
                                                 std::vector<CProfileRow>{similar, taken}}) {
        const size_t at = rows[0].m_NickName == taken.m_NickName ? 0 : 1;
        SCOPED_TRACE(at);
        WriteProfiles(rows);
        MessageBoxes boxes;
        Run({[&](ProfilesFileScripted& d) {
            d.Press(ID_TW_PROFILE_NEW);
            Type(d, IDC_TW_PROFILE_NICKNAME, "dup");
            Type(d, IDC_TW_PROFILE_SERVER, "srv");
            Type(d, IDC_TW_PROFILE_DATABASE, "db");
            ::SendMessage(d.Item(IDC_TW_PROFILE_WINDOWS_AUTH), BM_CLICK, 0, 0);
            d.Press(ID_TW_PROFILE_SAVE);
        }});
        // No message appears: the typed "dup" is taken as the stored " dup " without a question.
        EXPECT_TRUE(boxes.texts.empty()) << ::testing::PrintToString(boxes.texts);
        const std::vector<CProfileRow> after = ReadProfiles();
        // Still two rows: Save wrote into the taken profile's row, and its nickname is now stored
        // without blanks.
        ASSERT_EQ(2u, after.size());
        EXPECT_STREQ("dup", after[at].m_NickName);
        EXPECT_STREQ("srv", after[at].m_ServerName);
        EXPECT_STREQ("db", after[at].m_DatabaseName);
    }
}

// Blanks around a nickname are no part of it: a profile saved once, whether
// stored with blanks by an earlier version or typed with them now, takes
// every later Save, and opens again with what was saved last.
TEST_F(ProfilesDlgFileTest, BlanksAroundANicknameDoNotStopLaterSaves)
{
    struct Case {
        const char* name;
        std::vector<CProfileRow> rows;
        std::function<void(ProfilesFileScripted&)> pick;  // selects or types the profile
        size_t entry;                                      // its list entry
    };
    // In one case the blanks come from the stored row, which is selected as list entry 1. In the
    // other they are typed into a new entry, which becomes the second row.
    const std::vector<Case> cases = {
        {"stored with blanks",
         {Row("other", "s0", "d0", TRUE), Row(" dup ", "s1", "d1", TRUE)},
         [](ProfilesFileScripted& d) { SelectEntry(d, 1); },
         1},
        {"typed with blanks",
         {Row("other", "s0", "d0", TRUE)},
         [](ProfilesFileScripted& d) {
             d.Press(ID_TW_PROFILE_NEW);
             Type(d, IDC_TW_PROFILE_NICKNAME, " dup ");
             Type(d, IDC_TW_PROFILE_DATABASE, "d1");
             ::SendMessage(d.Item(IDC_TW_PROFILE_WINDOWS_AUTH), BM_CLICK, 0, 0);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProfiles(c.rows);
        MessageBoxes boxes;
        // Two Saves in turn, first "first" and then "second" as the server. The second must land
        // in the same row the first one wrote.
        Run({c.pick,
             [](ProfilesFileScripted& d) {
                 Type(d, IDC_TW_PROFILE_SERVER, "first");
                 d.Press(ID_TW_PROFILE_SAVE);
             },
             [](ProfilesFileScripted& d) {
                 Type(d, IDC_TW_PROFILE_SERVER, "second");
                 d.Press(ID_TW_PROFILE_SAVE);
             }});
        EXPECT_TRUE(boxes.texts.empty()) << ::testing::PrintToString(boxes.texts);
        const std::vector<CProfileRow> rows = ReadProfiles();
        ASSERT_EQ(2u, rows.size());
        EXPECT_STREQ("dup", rows[1].m_NickName);
        EXPECT_STREQ("second", rows[1].m_ServerName);
        // Opened again, the entry shows the last save.
        std::string server;
        // The dialog is opened again and the server box is read after the entry is selected,
        // before the added Cancel step.
        Run({[&](ProfilesFileScripted& d) { SelectEntry(d, static_cast<int>(c.entry)); },
             [&](ProfilesFileScripted& d) { server = d.Text(IDC_TW_PROFILE_SERVER); }});
        EXPECT_EQ("second", server);
    }
}

TEST_F(ProfilesDlgFileTest, FailedWriteKeepsTheFileAndTellsTheUser)
{
    struct Case {
        const char* name;
        int command;
        const char* message;
        std::vector<std::string> listAfter;
    };
    // Each command runs once under the file size limit. For both, the list still shows a and b
    // afterwards: a failed delete leaves b in the list.
    const std::vector<Case> cases = {
        {"delete", ID_TW_PROFILE_DELETE, "The profile could not be deleted: ", {"a", "b"}},
        {"save", ID_TW_PROFILE_SAVE, "The profile could not be saved: ", {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProfiles({Row("a", "s1", "d1", TRUE), Row("b", "s2", "d2", TRUE)});
        const std::string before = ProfilesFileBytes();
        MessageBoxes boxes;
        bool applied = false;
        Run({[&](ProfilesFileScripted& d) {
            SelectEntry(d, 1);
            Type(d, IDC_TW_PROFILE_SERVER, "changed");
            {
                // The limit lives only for this inner block, so it is lifted before the list is
                // checked and before the closing Cancel step writes anything.
                FileSizeLimit limit;
                // Kept for the assertion after Run: an ASSERT inside the lambda would return only
                // from the lambda, not from the test.
                applied = limit.Applied();
                d.Press(c.command);
            }
            EXPECT_EQ(c.listAfter, ListItems(d.Item(IDC_TW_PROFILE_LIST)));
        }});
        ASSERT_TRUE(applied) << "the file size limit could not be set";
        ASSERT_EQ(1u, boxes.texts.size());
        // rfind with position 0 returns 0 only when the message begins with the expected prefix.
        EXPECT_EQ(0u, boxes.texts[0].rfind(c.message, 0)) << boxes.texts[0];
        EXPECT_NE(std::string::npos, boxes.texts[0].find("ProData.dat")) << boxes.texts[0];
        // The file's bytes are exactly what they were before the failed write.
        EXPECT_EQ(before, ProfilesFileBytes());
    }
}

TEST_F(ProfilesDlgFileTest, AfterAFailedWriteTheNextOneSucceeds)
{
    WriteProfiles({Row("a", "s1", "d1", TRUE), Row("b", "s2", "d2", TRUE)});
    MessageBoxes boxes;
    Run({[&](ProfilesFileScripted& d) {
        SelectEntry(d, 1);
        {
            FileSizeLimit limit;
            // This delete fails under the limit. The one pressed after the block, without the
            // limit, removes b, so both the list and the file end with only a, and the single
            // message comes from the failed attempt.
            d.Press(ID_TW_PROFILE_DELETE);
        }
        d.Press(ID_TW_PROFILE_DELETE);
        EXPECT_EQ((std::vector<std::string>{"a"}), ListItems(d.Item(IDC_TW_PROFILE_LIST)));
    }});
    EXPECT_EQ(1u, boxes.texts.size());
    EXPECT_EQ((std::vector<std::string>{"a"}), Nicknames());
}

}  // namespace
