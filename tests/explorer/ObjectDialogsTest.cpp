// The object commands' dialogs on their own: what each accepts and refuses
// at and beyond its limits, with the messages the user sees, and the
// properties list.
#include "explorer/ObjectDialogs.h"
#include "platform/comctl/commctrl.h"
#include "tests/app/mainwindow/MainWindowFixture.h"
#include "tests/explorer/ModalScript.h"

namespace explorertest {
namespace {

// Each test gets a fresh script attached to both the frame and the base fixture's parent window,
// so a box owned by either is answered.
class ObjectDialogsTest : public tw::test::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        script.Attach(frame->GetSafeHwnd());
        script.Attach(parent);
    }
    void TearDown() override
    {
        // Detach runs before the base teardown, while the owner windows still exist, and fails the
        // test if any scripted answer went unused.
        script.Detach();
        MainWindowTest::TearDown();
    }

    ModalScript script;
};

// Box texts are compared exactly against the script's Boxes(), so wording and punctuation must
// match the dialogs' own.
constexpr const char* kNotANumber = "Please enter a positive integer.";
constexpr const char* kRowsRange = "Please enter an integer between 0 and 999999999.";
constexpr const char* kTextInRowRange = "Text in row must be between 24 and 7000,input,please!";

// One dialog filled by typing each text into its edit and pressing OK, the
// box a refused text brings answered, until the last text; then the button.
struct LimitCase {
    const char* name;
    int dialog;  // 197 rows, 198 rename, 199 table options
    std::vector<std::string> texts;
    bool tick;  // 199: "Text in row:" ticked while typing
    int lastButton;
    std::vector<std::string> boxes;
    int result;
    std::string value;  // the member the command reads, as text
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class DialogLimitTest : public ObjectDialogsTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(DialogLimitTest, TheDialogKeepsAskingUntilTheValueIsInRange)
{
    const LimitCase& c = GetParam();
    // The edit each dialog type is filled through: 1104 for 197, 1107 for 198, and 1112 for any
    // other.
    const int edit = c.dialog == 197 ? 1104 : c.dialog == 198 ? 1107 : 1112;
    // Each text becomes one step. After every text but the last, a Press(IDOK) step follows to
    // answer the box the refused text brings. RowsBeyond thus queues three steps: fill
    // "1000000000" and press OK, press OK on the range box, then fill "25" and press lastButton.
    // If a non-last text were accepted, its Press step would never run, and Detach would report
    // it.
    for (size_t i = 0; i < c.texts.size(); i++) {
        const bool last = i + 1 == c.texts.size();
        const std::string text = c.texts[i];
        // The values are copied into locals because the lambda captures by value and runs later,
        // inside DoModal.
        const bool tick = c.tick;
        const int button = last ? c.lastButton : IDOK;
        script.Add([edit, text, tick, button](HWND box) {
            ::SetDlgItemText(box, edit, text.c_str());
            // The tick is set again each time the step runs, so a refusal that clears it does not
            // carry over.
            if (tick)
                ::CheckDlgButton(box, 1111, BST_CHECKED);
            return button;
        });
        if (!last)
            script.Press(IDOK);
    }
    // The value is read after DoModal returns, so a cancelled dialog shows the member as it stood:
    // 0 rows, an empty name.
    int result = 0;
    std::string value;
    if (c.dialog == 197) {
        CReturnRowsDlg dlg;
        result = static_cast<int>(dlg.DoModal());
        value = std::to_string(dlg.m_nRows);
    } else if (c.dialog == 198) {
        CRenameObjectDlg dlg;
        result = static_cast<int>(dlg.DoModal());
        value = static_cast<LPCTSTR>(dlg.m_strResult);
    } else {
        CTableOptionDlg dlg;
        result = static_cast<int>(dlg.DoModal());
        value = std::to_string(dlg.m_nTextInRow) + (dlg.m_bTextInRow ? " ticked" : " clear");
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(script.Boxes(), c.boxes);
    // Values over 40 characters compare as their length, so the 1024-character name is matched as
    // "1024 characters".
    EXPECT_EQ(value.size() > 40 ? std::to_string(value.size()) + " characters" : value, c.value);
}

// 1024 characters is the longest name accepted; 1025 is one over and brings the limit box.
const std::string kName1024(1024, 'n');
const std::string kName1025(1025, 'n');

INSTANTIATE_TEST_SUITE_P(
    Limits, DialogLimitTest,
    ::testing::Values(
        LimitCase{"RowsZero", 197, {"0"}, false, IDOK, {}, IDOK, "0"},
        LimitCase{"RowsHighest", 197, {"999999999"}, false, IDOK, {}, IDOK, "999999999"},
        LimitCase{"RowsBeyond", 197, {"1000000000", "25"}, false, IDOK, {kRowsRange}, IDOK, "25"},
        LimitCase{"RowsLetters", 197, {"12a", "-1", "", "3"}, false, IDOK, {kNotANumber, kNotANumber, kNotANumber},
                  IDOK, "3"},
        LimitCase{"RowsCancelled", 197, {"40"}, false, IDCANCEL, {}, IDCANCEL, "0"},
        LimitCase{"NameLongest", 198, {kName1024}, false, IDOK, {}, IDOK, "1024 characters"},
        LimitCase{"NameTooLong", 198, {kName1025, "short"}, false, IDOK,
                  {"Please enter no more than 1024 characters."}, IDOK, "short"},
        // Names are kept as typed, blank ones too: the server judges them.
        LimitCase{"NameBlank", 198, {"  \t "}, false, IDOK, {}, IDOK, "  \t "},
        LimitCase{"NameEmpty", 198, {""}, false, IDOK, {}, IDOK, ""},
        LimitCase{"NameSpaced", 198, {" a b "}, false, IDOK, {}, IDOK, " a b "},
        LimitCase{"NameCancelled", 198, {"x"}, false, IDCANCEL, {}, IDCANCEL, ""},
        LimitCase{"TextInRowLowest", 199, {"24"}, true, IDOK, {}, IDOK, "24 ticked"},
        LimitCase{"TextInRowHighest", 199, {"7000"}, true, IDOK, {}, IDOK, "7000 ticked"},
        LimitCase{"TextInRowBelow", 199, {"23", "1", "24"}, true, IDOK, {kTextInRowRange, kTextInRowRange}, IDOK,
                  "24 ticked"},
        LimitCase{"TextInRowAbove", 199, {"7001", "7000"}, true, IDOK, {kTextInRowRange}, IDOK, "7000 ticked"},
        LimitCase{"TextInRowUntickedStillChecked", 199, {"5", "300"}, false, IDOK, {kTextInRowRange}, IDOK,
                  "300 clear"},
        LimitCase{"TextInRowZeroClearsTheTick", 199, {"0"}, true, IDOK, {}, IDOK, "0 clear"},
        LimitCase{"TextInRowEmpty", 199, {"", "0"}, true, IDOK, {kNotANumber}, IDOK, "0 clear"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// Keys typed into the edits: the name edit stops at 1024 characters, the
// limit edit takes digits only.
TEST_F(ObjectDialogsTest, TheEditsRefuseWhatTheirLimitsForbid)
{
    std::string name;
    // The edit is filled to 1024 characters with the caret at the end, and one more character is
    // typed; the text read back must still be the 1024 characters. Cancel leaves the dialog's
    // members unread.
    script.Add([&name](HWND box) {
        HWND edit = ::GetDlgItem(box, 1107);
        ::SetWindowText(edit, kName1024.c_str());
        ::SendMessage(edit, EM_SETSEL, 1024, 1024);
        ::SendMessage(edit, WM_CHAR, 'x', 0);
        char text[2048] = {};
        ::GetWindowText(edit, text, sizeof text);
        name = text;
        return IDCANCEL;
    });
    CRenameObjectDlg rename;
    rename.DoModal();
    EXPECT_EQ(name, kName1024);

    std::string limit;
    script.Add([&limit](HWND box) {
        HWND edit = ::GetDlgItem(box, 1112);
        ::SendMessage(edit, EM_SETSEL, 0, -1);
        for (char ch : std::string("2a5-"))
            ::SendMessage(edit, WM_CHAR, ch, 0);
        char text[64] = {};
        ::GetWindowText(edit, text, sizeof text);
        limit = text;
        return IDOK;
    });
    CTableOptionDlg options;
    EXPECT_EQ(options.DoModal(), IDOK);
    EXPECT_EQ(limit, "25");
    // The accepted text reaches the unsigned member as 25.
    EXPECT_EQ(options.m_nTextInRow, 25u);
}

// The properties list: six rows for an object with no procedure kind, eight
// with the kind's name otherwise.
struct PropertiesCase {
    long procType;
    std::vector<std::string> rows;
};

class PropertiesListTest : public ObjectDialogsTest, public ::testing::WithParamInterface<PropertiesCase> {};

TEST_P(PropertiesListTest, TheListShowsTheRowsOfTheObjectsKind)
{
    const PropertiesCase& c = GetParam();
    std::vector<std::string> rows;
    std::string caption;
    // Each list row is read as its two columns joined by "=", and the caption is read before the
    // step returns OK.
    script.Add([&rows, &caption](HWND box) {
        HWND list = ::GetDlgItem(box, 1103);
        const int count = static_cast<int>(::SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; i++) {
            std::string row;
            for (int column = 0; column < 2; column++) {
                char text[256] = {};
                LVITEM item{};
                item.iSubItem = column;
                item.pszText = text;
                // cchTextMax is in characters, which equals sizeof for this char buffer.
                item.cchTextMax = sizeof text;
                ::SendMessage(list, LVM_GETITEMTEXT, i, reinterpret_cast<LPARAM>(&item));
                row += (column ? "=" : "") + std::string(text);
            }
            rows.push_back(row);
        }
        char text[256] = {};
        ::GetWindowText(box, text, sizeof text);
        caption = text;
        return IDOK;
    });
    CObjectPropertiesDlg dlg;
    // An ID above the signed 32-bit range must still show as "ID=4000000000".
    dlg.m_nID = 4000000000u;
    dlg.m_bstrOwner = "mara";
    dlg.m_bAnsiNulls = VARIANT_TRUE;
    dlg.m_bQuotedIdentifier = 1;  // only -1 is true
    dlg.m_bSystemObject = 0;
    dlg.m_bStartup = VARIANT_TRUE;
    dlg.m_nProcType = c.procType;
    dlg.m_strTitle = "mara.usp_Parts Information";
    dlg.DoModal();
    EXPECT_EQ(caption, "mara.usp_Parts Information");
    EXPECT_EQ(rows, c.rows);
}

// The six rows every object gets come first; the kind's extra rows are appended after them.
std::vector<std::string> PropertiesRows(std::vector<std::string> more)
{
    std::vector<std::string> rows = {"ID=4000000000",          "Owner=mara",     "Ansi_Nulls=On",
                                     "Quoted_Identifier=Off", "Create Date=", "System Object=No"};
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// Kind 999 gives only the six shared rows. Kinds 1 and 4 add a Type row, Standard and
// ReplicationFilter, plus the autorun row from m_bStartup.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PropertiesListTest,
    ::testing::Values(PropertiesCase{999, PropertiesRows({})},
                      PropertiesCase{1, PropertiesRows({"Type=Standard", "Autorun with database is started=On"})},
                      PropertiesCase{4, PropertiesRows({"Type=ReplicationFilter",
                                                        "Autorun with database is started=On"})}));

}  // namespace
}  // namespace explorertest
