// Session/Session Properties on the active query window: the grid as it
// opens, edits sent to that window's own session and seen in its next
// batches, the per-window record, Reset, Cancel and the refusals.
#include <string>
#include <vector>

#include "platform/ado/AdoInterfaces.h"
#include "session/ConnectPropertiesDlg.h"
#include "tests/session/sessionprops/SessionPropsFixture.h"
#include "ui/controls/KtvPSpinButton.h"
#include "ui/frames/KtvPWorkspace.h"

namespace {

using sessionprops::SessionWindowTest;

// The command id for Session Properties, sent by OpenSessionProperties and by the direct Command
// in the NOEXEC test.
constexpr UINT kSessionPropertiesCommand = 32844;

// Adds helpers that find grid rows by name across both groups and that set values through clicks
// and keys, as the user does.
class SessionPropertiesTest : public SessionWindowTest {
protected:
    // Searches every group's sub-items for an exact, case-sensitive name. Returns nullptr when no
    // row matches.
    static CKtvPProp* Row(CConnectPropertiesDlg* pDlg, const std::string& name)
    {
        for (int g = 0; g < pDlg->m_wndPropList.GetPropertyCount(); ++g) {
            CKtvPProp* pGroup = pDlg->m_wndPropList.GetProperty(g);
            for (int i = 0; i < pGroup->GetSubItemsCount(); ++i)
                if (std::string(pGroup->GetSubItem(i)->GetName()) == name)
                    return pGroup->GetSubItem(i);
        }
        return nullptr;
    }
    // A switch set as the user does it: the row selected and the first letter of True or False typed.
    void TypeSwitch(CConnectPropertiesDlg* pDlg, const std::string& name, bool on)
    {
        // The row is selected and the list focused before typing, so the key reaches that row's
        // value. The asserts read back the VARIANT, proving the switch now holds VT_BOOL with the
        // wanted value.
        CKtvPProp* pRow = Row(pDlg, name);
        ASSERT_NE(pRow, nullptr) << name;
        pDlg->m_wndPropList.EnsureVisible(pRow);
        pDlg->m_wndPropList.SelectItem(pRow);
        pDlg->m_wndPropList.SetFocus();
        Pump();
        TypeKeys(on ? "t" : "f");
        Pump();
        ASSERT_EQ(VT_BOOL, pRow->GetValue().vt);
        ASSERT_EQ(on ? VARIANT_TRUE : VARIANT_FALSE, pRow->GetValue().boolVal) << name;
    }
    // RowCount's value clicked and the number typed into its editor, left pending for OK to take.
    void TypeRowCount(CConnectPropertiesDlg* pDlg, const std::string& text)
    {
        // The click lands 20 pixels right of the name column to open the value editor. The text is
        // written into the editor without being committed, so OK must read the pending edit.
        CKtvPProp* pRow = Row(pDlg, "RowCount");
        CKtvPPropList& list = pDlg->m_wndPropList;
        list.EnsureVisible(pRow);
        Pump();
        const CRect rect = pRow->GetRect();
        Click(list.GetSafeHwnd(), list.GetListRect().left + list.GetNameColumnWidth() + 20, rect.CenterPoint().y);
        Pump();
        ASSERT_NE(pRow->GetEditor(), nullptr);
        pRow->GetEditor()->SetWindowText(text.c_str());
    }
    void OpenSessionProperties(std::function<void(CConnectPropertiesDlg*)> step)
    {
        RunDialogOf<CConnectPropertiesDlg>(kSessionPropertiesCommand, std::move(step));
    }
    // The number of rows the window's next batch shows in its first grid.
    size_t RowsOfNextBatch(const std::string& batch)
    {
        RunBatch(window, batch);
        const std::vector<CVelQryResultGridView*> grids = ResultGrids(window);
        return grids.empty() ? 0 : Cells(grids[0]).size();
    }
    // True when any output line contains the fragment anywhere.
    bool OutputHas(const std::string& fragment)
    {
        for (const std::string& line : OutputLines())
            if (line.find(fragment) != std::string::npos)
                return true;
        return false;
    }
};

struct InitialRow {
    const char* group;
    const char* name;
    int value;  // switches 0 or 1; RowCount its number
};

// What a new session of the embedded server runs with.
const InitialRow kInitialRows[] = {
    {"Query Execution", "Arithabort", 0},
    {"Query Execution", "Nocount", 0},
    {"Query Execution", "Noexec", 0},
    {"Query Execution", "ParseOnly", 0},
    {"Query Execution", "Concat_Null_Yields_Null", 1},
    {"Query Execution", "ShowPlan_Text", 0},
    {"Query Execution", "Statistics Time", 0},
    {"Query Execution", "Statistics IO", 0},
    {"Query Execution", "RowCount", 0},
    {"SQL-92 Standard", "ANSI_Defaults", 0},
    {"SQL-92 Standard", "ANSI_Nulls", 1},
    {"SQL-92 Standard", "ANSI_NULL_DFLT_ON", 1},
    {"SQL-92 Standard", "ANSI_Padding", 1},
    {"SQL-92 Standard", "ANSI_Warnings", 1},
    {"SQL-92 Standard", "Cursor_Close_ON_Commit", 0},
    {"SQL-92 Standard", "Implicit_Transactions", 0},
    {"SQL-92 Standard", "Quoted_Identifier", 1},
};

TEST_F(SessionPropertiesTest, OpensWithTwoGroupsOfTheStartingValuesTheirHelpAndColours)
{
    OpenSessionProperties([&](CConnectPropertiesDlg* pDlg) {
        char caption[64] = {};
        ::GetWindowText(pDlg->GetSafeHwnd(), caption, sizeof caption);
        EXPECT_STREQ("Connect Properties", caption);
        CKtvPPropList& list = pDlg->m_wndPropList;
        ASSERT_EQ(2, list.GetPropertyCount());
        EXPECT_FALSE(list.IsHeaderCtrl());
        EXPECT_TRUE(list.IsDescriptionArea());
        EXPECT_FALSE(list.IsAlphabeticMode());
        int nRow = 0;
        for (int g = 0; g < 2; ++g) {
            CKtvPProp* pGroup = list.GetProperty(g);
            EXPECT_TRUE(pGroup->IsExpanded());
            for (int i = 0; i < pGroup->GetSubItemsCount(); ++i, ++nRow) {
                // Stops before indexing past the 17 entries if the dialog shows more rows.
                ASSERT_LT(nRow, 17);
                const InitialRow& expected = kInitialRows[nRow];
                CKtvPProp* pRow = pGroup->GetSubItem(i);
                SCOPED_TRACE(expected.name);
                EXPECT_STREQ(expected.group, pGroup->GetName());
                EXPECT_STREQ(expected.name, pRow->GetName());
                EXPECT_FALSE(pRow->GetDescription().IsEmpty());
                const VARIANT& value = pRow->GetValue();
                // RowCount is the only VT_I4 row; every other row is a VT_BOOL switch.
                if (std::string(expected.name) == "RowCount") {
                    EXPECT_EQ(VT_I4, value.vt);
                    EXPECT_EQ(expected.value, value.lVal);
                } else {
                    EXPECT_EQ(VT_BOOL, value.vt);
                    EXPECT_EQ(expected.value ? VARIANT_TRUE : VARIANT_FALSE, value.boolVal);
                }
            }
        }
        EXPECT_EQ(17, nRow);
        EXPECT_STREQ("Compiles each query but does not execute it.", Row(pDlg, "Noexec")->GetDescription());
        EXPECT_EQ(0, Row(pDlg, "RowCount")->GetSpinMin());
        EXPECT_EQ(32765, Row(pDlg, "RowCount")->GetSpinMax());

        // The group rows, the value cells and the description area in the dialog's colours.
        Pump();
        const HWND hList = list.GetSafeHwnd();
        const CRect row = Row(pDlg, "Noexec")->GetRect();
        // Sampled 4 pixels inside the right edge of Noexec's row, where its value cell is painted.
        EXPECT_EQ(RGB(228, 243, 254), ScreenPixel(hList, row.right - 4, row.top + 2));
        CRect client;
        list.GetClientRect(client);
        // Sampled 20 pixels inside the right edge, halfway up the description area at the bottom
        // of the list.
        EXPECT_EQ(RGB(255, 229, 216), ScreenPixel(hList, client.right - 20, client.bottom - list.GetDescriptionHeight() / 2));
        EXPECT_FALSE(list.IsNetLook());
    });
}

TEST_F(SessionPropertiesTest, TheNetLookSettingShowsTheGroupsInTheirOwnColour)
{
    auto* pWorkspace = dynamic_cast<CKtvPWorkspace*>(AfxGetApp());
    ASSERT_NE(pWorkspace, nullptr);
    // Written before the dialog opens and reset afterwards, so later tests open in the default
    // look. An ASSERT inside the step ends only the step, so the reset still runs.
    pWorkspace->WriteSectionInt("APPLookNet", "EnvironmentGeneral", 1);
    OpenSessionProperties([&](CConnectPropertiesDlg* pDlg) {
        CKtvPPropList& list = pDlg->m_wndPropList;
        EXPECT_TRUE(list.IsNetLook());
        const CRect group = list.GetProperty(1)->GetRect();
        EXPECT_EQ(RGB(200, 236, 209), ScreenPixel(list.GetSafeHwnd(), group.right - 4, group.CenterPoint().y));
    });
    pWorkspace->WriteSectionInt("APPLookNet", "EnvironmentGeneral", 0);
}

// Each edit, after OK, is what the window's session runs with, and the window's record holds it.
struct EditCase {
    const char* name;
    // Switches are typed in order before RowCount.
    std::vector<std::pair<const char*, bool>> switches;
    const char* rowCount;  // typed into RowCount, or null
    // Each pair is an option and its expected value; "" means the option must not appear at all.
    std::vector<std::pair<const char*, const char*>> seenOptions;  // DBCC USEROPTIONS rows expected; "" absent
};

class SessionPropertiesEditTest : public SessionPropertiesTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(SessionPropertiesEditTest, OkSendsTheChangesToTheWindowsOwnSession)
{
    const EditCase& c = GetParam();
    OpenSessionProperties([&](CConnectPropertiesDlg* pDlg) {
        for (const auto& [name, on] : c.switches)
            TypeSwitch(pDlg, name, on);
        if (c.rowCount != nullptr)
            TypeRowCount(pDlg, c.rowCount);
        PressButton(pDlg->GetSafeHwnd(), IDOK);
    });
    EXPECT_TRUE(dialogClosedByItself);
    EXPECT_TRUE(messages.empty()) << messages.front();
    // Read back from the window's own session after OK, keyed by option name.
    const std::map<std::string, std::string> seen = SessionOptionsOf(window);
    for (const auto& [option, value] : c.seenOptions) {
        const auto found = seen.find(option);
        // An empty expected value requires the option to be absent. For example, RowCount "0"
        // expects no rowcount row, while "2" expects rowcount "2".
        if (*value == 0)
            EXPECT_EQ(seen.end(), found) << option;
        else if (found == seen.end())
            ADD_FAILURE() << option << " is not set";
        else
            EXPECT_EQ(value, found->second) << option;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edits, SessionPropertiesEditTest,
    ::testing::Values(
        EditCase{"ArithabortOffNocountOnRowCountZero", {{"Arithabort", false}, {"Nocount", true}}, "0",
                 {{"arithabort", ""}, {"nocount", "SET"}, {"rowcount", ""}}},
        EditCase{"RowCountTwo", {}, "2", {{"rowcount", "2"}}},
        EditCase{"QuotedIdentifierOffImplicitTransactionsOn",
                 {{"Quoted_Identifier", false}, {"Implicit_Transactions", true}},
                 nullptr,
                 {{"quoted_identifier", ""}, {"implicit_transactions", "SET"}}},
        EditCase{"ConcatNullOffCursorCloseOn",
                 {{"Concat_Null_Yields_Null", false}, {"Cursor_Close_ON_Commit", true}},
                 nullptr,
                 {{"concat_null_yields_null", ""}, {"cursor_close_on_commit", "SET"}}}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(SessionPropertiesTest, TheAppliedOptionsShapeTheWindowsNextBatches)
{
    // Four rows, so ROWCOUNT 2 (2 rows) and no limit (4 rows) can be told apart.
    RunOnServer("CREATE TABLE sp_rows (n int)\n"
                "INSERT INTO sp_rows VALUES (1)\nINSERT INTO sp_rows VALUES (2)\nINSERT INTO sp_rows VALUES (3)\n"
                "INSERT INTO sp_rows VALUES (4)");
    ClearOutput();
    RunBatch(window, "update sp_rows set n = n");
    // Precondition: without NOCOUNT the update prints its count line, so its absence later is
    // caused by the dialog.
    ASSERT_TRUE(OutputHas("row(s) affected")) << "the count line shows before NOCOUNT";

    OpenSessionProperties([&](CConnectPropertiesDlg* pDlg) {
        TypeSwitch(pDlg, "Nocount", true);
        TypeRowCount(pDlg, "2");
        PressButton(pDlg->GetSafeHwnd(), IDOK);
    });
    ClearOutput();
    RunBatch(window, "update sp_rows set n = n");
    EXPECT_FALSE(OutputHas("row(s) affected"));
    EXPECT_EQ(2u, RowsOfNextBatch("select n from sp_rows"));

    // SHOWPLAN_TEXT goes alone: the plan comes back instead of the rows.
    OpenSessionProperties([&](CConnectPropertiesDlg* pDlg) {
        TypeSwitch(pDlg, "ShowPlan_Text", true);
        TypeRowCount(pDlg, "0");
        PressButton(pDlg->GetSafeHwnd(), IDOK);
    });
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(1, window->m_SessionOptions.m_ShowPlan_Text);
    EXPECT_EQ(0, window->m_SessionOptions.m_RowCount);
    RunBatch(window, "select n from sp_rows");
    const std::vector<CVelQryResultGridView*> grids = ResultGrids(window);
    ASSERT_FALSE(grids.empty());
    EXPECT_EQ("StmtText", Captions(grids[0]).at(0));

    // And off again in a batch of its own.
    OpenSessionProperties([&](CConnectPropertiesDlg* pDlg) {
        TypeSwitch(pDlg, "ShowPlan_Text", false);
        PressButton(pDlg->GetSafeHwnd(), IDOK);
    });
    // With showplan off and RowCount already 0, all four rows come back.
    EXPECT_EQ(4u, RowsOfNextBatch("select n from sp_rows"));
}

TEST_F(SessionPropertiesTest, ReopeningShowsTheWindowsAppliedValuesAndAnotherWindowsStartingOnes)
{
    OpenSessionProperties([&](CConnectPropertiesDlg* pDlg) {
        TypeSwitch(pDlg, "Arithabort", false);
        TypeSwitch(pDlg, "Nocount", true);
        TypeRowCount(pDlg, "0");
        PressButton(pDlg->GetSafeHwnd(), IDOK);
    });
    auto showsApplied = [&](CConnectPropertiesDlg* pDlg) {
        EXPECT_EQ(VARIANT_FALSE, Row(pDlg, "Arithabort")->GetValue().boolVal);
        EXPECT_EQ(VARIANT_TRUE, Row(pDlg, "Nocount")->GetValue().boolVal);
        EXPECT_EQ(0, Row(pDlg, "RowCount")->GetValue().lVal);
    };
    OpenSessionProperties(showsApplied);

    // A second window becomes active. Its dialog must show its own starting values, such as
    // Arithabort off as listed in kInitialRows, not the first window's edits.
    CChildFrame* pOther = OpenQueryWindow();
    ASSERT_NE(pOther, nullptr);
    ASSERT_EQ(pOther, frame->MDIGetActive());
    OpenSessionProperties([&](CConnectPropertiesDlg* pDlg) {
        EXPECT_EQ(VARIANT_FALSE, Row(pDlg, "Arithabort")->GetValue().boolVal);
        EXPECT_EQ(VARIANT_FALSE, Row(pDlg, "Nocount")->GetValue().boolVal);
        EXPECT_EQ(0, Row(pDlg, "RowCount")->GetValue().lVal);
    });
    EXPECT_EQ(0u, SessionOptionsOf(pOther).count("nocount"));

    // Reactivating the first window must bring back its applied values.
    window->MDIActivate();
    Pump();
    OpenSessionProperties(showsApplied);
}

TEST_F(SessionPropertiesTest, OkWithNothingChangedSendsNothing)
{
    // Set behind the dialog's back: a resent text would put NOCOUNT off again.
    window->m_pConnection->Execute("SET NOCOUNT ON", nullptr, long(ADODB::adCmdText) | ADODB::adExecuteNoRecords);
    OpenSessionProperties([&](CConnectPropertiesDlg* pDlg) {
        EXPECT_EQ(VARIANT_TRUE, Row(pDlg, "Nocount")->GetValue().boolVal) << "the dialog shows what the session has";
        PressButton(pDlg->GetSafeHwnd(), IDOK);
    });
    EXPECT_TRUE(dialogClosedByItself);
    EXPECT_EQ("SET", SessionOptionsOf(window)["nocount"]);
    EXPECT_EQ(1, window->m_SessionOptions.m_Nocount);
}

// The dialog opens on what the session runs with, also what a batch set, and
// OK applies a value the session did not have, though the record's start said it.
TEST_F(SessionPropertiesTest, OpensOnTheSessionsOwnValuesAndOkAppliesTheChangedOnes)
{
    // Three rows: ROWCOUNT 2 returns 2, while 99 or no limit returns all 3.
    RunOnServer("CREATE TABLE sp_many (n int)\nINSERT INTO sp_many VALUES (1)\nINSERT INTO sp_many VALUES (2)\n"
                "INSERT INTO sp_many VALUES (3)");
    // The batch sets rowcount and arithabort outside the dialog, which must open showing both.
    RunBatch(window, "set rowcount 2\nset arithabort on");
    OpenSessionProperties([&](CConnectPropertiesDlg* pDlg) {
        EXPECT_EQ(2, Row(pDlg, "RowCount")->GetValue().lVal);
        EXPECT_EQ(VARIANT_TRUE, Row(pDlg, "Arithabort")->GetValue().boolVal);
        TypeRowCount(pDlg, "99");
        PressButton(pDlg->GetSafeHwnd(), IDOK);
    });
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ("99", SessionOptionsOf(window)["rowcount"]);
    EXPECT_EQ(3u, RowsOfNextBatch("select n from sp_many"));
    RunBatch(window, "set rowcount 1");
    OpenSessionProperties([&](CConnectPropertiesDlg* pDlg) {
        EXPECT_EQ(1, Row(pDlg, "RowCount")->GetValue().lVal);
        TypeRowCount(pDlg, "0");
        PressButton(pDlg->GetSafeHwnd(), IDOK);
    });
    // Sending 0 clears rowcount, so the option disappears from the session's list.
    EXPECT_EQ(0u, SessionOptionsOf(window).count("rowcount"));
    EXPECT_EQ(3u, RowsOfNextBatch("select n from sp_many"));
}

// A session that runs nothing (NOEXEC or PARSEONLY on) cannot list its
// options: the user is told so and why, instead of a grid of zeros that OK
// would send.
TEST_F(SessionPropertiesTest, UnderNoexecOrParseonlyTheOptionsAreSaidToBeUnreadable)
{
    // The counters are cleared each round so that only this round's command is counted. The batch
    // at the end sets rowcount back to 0, so the second mode starts as the first did.
    for (const std::string mode : {"noexec", "parseonly"}) {
        SCOPED_TRACE(mode);
        RunBatch(window, "set rowcount 2\nset " + mode + " on");
        messages.clear();
        dialogsRun = 0;
        Command(frame, kSessionPropertiesCommand);
        EXPECT_EQ(0, dialogsRun) << "the dialog opened on options it could not read";
        ASSERT_EQ(1u, messages.size());
        EXPECT_NE(messages[0].find("cannot be read"), std::string::npos) << messages[0];
        RunBatch(window, "set " + mode + " off");
        OpenSessionProperties([&](CConnectPropertiesDlg* pDlg) {
            // With the mode off, the dialog shows the rowcount the earlier batch set. Cancel then
            // sends nothing.
            EXPECT_EQ(2, Row(pDlg, "RowCount")->GetValue().lVal);
            PressButton(pDlg->GetSafeHwnd(), IDCANCEL);
        });
        RunBatch(window, "set rowcount 0");
    }
}

// Under SHOWPLAN_TEXT, set in the window's own batch, the server answers with
// plans: the dialog still shows the session's options as they are, the
// switch among them, and the session keeps showing plans.
TEST_F(SessionPropertiesTest, UnderShowplanTheDialogShowsTheOptionsInForce)
{
    // Both options are set by batches, not by the dialog. Cancel sends nothing, so the plan grid
    // must still appear, and the two batches at the end turn both options off.
    RunBatch(window, "set nocount on");
    RunBatch(window, "set showplan_text on");
    messages.clear();
    OpenSessionProperties([&](CConnectPropertiesDlg* pDlg) {
        EXPECT_EQ(VARIANT_TRUE, Row(pDlg, "Nocount")->GetValue().boolVal);
        EXPECT_EQ(VARIANT_TRUE, Row(pDlg, "ShowPlan_Text")->GetValue().boolVal);
        PressButton(pDlg->GetSafeHwnd(), IDCANCEL);
    });
    EXPECT_TRUE(messages.empty()) << messages.front();
    RunBatch(window, "select n from sp_rows");
    const std::vector<CVelQryResultGridView*> grids = ResultGrids(window);
    ASSERT_FALSE(grids.empty());
    EXPECT_EQ("StmtText", Captions(grids[0]).at(0));
    RunBatch(window, "set showplan_text off");
    RunBatch(window, "set nocount off");
}

TEST_F(SessionPropertiesTest, ResetAndCancelSendNothingAndKeepTheRecord)
{
    OpenSessionProperties([&](CConnectPropertiesDlg* pDlg) {
        TypeSwitch(pDlg, "Nocount", true);
        TypeSwitch(pDlg, "Quoted_Identifier", false);
        // Reset brings back the record's values; nothing has been applied yet, so these are the
        // starting ones. The Nocount change made after Reset is then dropped by Cancel.
        PressButton(pDlg->GetSafeHwnd(), IDC_TW_PROPS_RESET);
        EXPECT_EQ(VARIANT_FALSE, Row(pDlg, "Nocount")->GetValue().boolVal);
        EXPECT_EQ(VARIANT_TRUE, Row(pDlg, "Quoted_Identifier")->GetValue().boolVal);
        EXPECT_EQ(0, Row(pDlg, "RowCount")->GetValue().lVal);
        TypeSwitch(pDlg, "Nocount", true);
        PressButton(pDlg->GetSafeHwnd(), IDCANCEL);
    });
    // Both the record and the session keep Nocount off, and reopening shows it off.
    EXPECT_EQ(0, window->m_SessionOptions.m_Nocount);
    EXPECT_EQ(0u, SessionOptionsOf(window).count("nocount"));
    OpenSessionProperties([&](CConnectPropertiesDlg* pDlg) {
        EXPECT_EQ(VARIANT_FALSE, Row(pDlg, "Nocount")->GetValue().boolVal);
    });
}

TEST_F(SessionPropertiesTest, TheRowCountSpinStopsAtZeroAnd32765)
{
    OpenSessionProperties([&](CConnectPropertiesDlg* pDlg) {
        // Typing the top value creates the spin control, whose range is then read from the control
        // itself.
        TypeRowCount(pDlg, "32765");
        CKtvPProp* pRow = Row(pDlg, "RowCount");
        ASSERT_NE(pRow->GetSpin(), nullptr);
        int lo = -1, hi = -1;
        pRow->GetSpin()->GetRange32(lo, hi);
        EXPECT_EQ(0, lo);
        EXPECT_EQ(32765, hi);
    });
}

TEST_F(SessionPropertiesTest, AnsiPaddingAndWarningsOffAreApplied)
{
    OpenSessionProperties([&](CConnectPropertiesDlg* pDlg) {
        TypeSwitch(pDlg, "ANSI_Padding", false);
        TypeSwitch(pDlg, "ANSI_Warnings", false);
        PressButton(pDlg->GetSafeHwnd(), IDOK);
    });
    EXPECT_TRUE(messages.empty()) << messages.front();
    // Off options are absent from the session's list, and the record holds 0.
    EXPECT_EQ(0u, SessionOptionsOf(window).count("ansi_padding"));
    EXPECT_EQ(0u, SessionOptionsOf(window).count("ansi_warnings"));
    EXPECT_EQ(0, window->m_SessionOptions.m_ANSI_Padding);
}

TEST_F(SessionPropertiesTest, AFailedTextShowsTheServersMessageAndTheSessionKeepsItsRecord)
{
    // The window's session is ended from another connection while the dialog is open.
    const std::string spid = ScalarOn(window, "SELECT @@SPID");
    OpenSessionProperties([&](CConnectPropertiesDlg* pDlg) {
        TypeSwitch(pDlg, "Nocount", true);
        TypeSwitch(pDlg, "ANSI_Padding", false);
        RunOnServer("KILL " + spid);
        PressButton(pDlg->GetSafeHwnd(), IDOK);
        EXPECT_TRUE(StillOpen(pDlg->GetSafeHwnd())) << "the dialog stays open to be corrected";
    });
    ASSERT_EQ(1u, messages.size());
    EXPECT_FALSE(messages[0].empty());
    EXPECT_EQ(0, window->m_SessionOptions.m_Nocount);
    EXPECT_EQ(1, window->m_SessionOptions.m_ANSI_Padding);
}

TEST_F(SessionPropertiesTest, WithNoActiveQueryWindowOkSaysWhereOptionsApplyAndStaysOpen)
{
    // Closing the only query window leaves no CChildFrame active. Messages raised while closing
    // are shown by the assert and then cleared, so the count below sees only OK's message.
    window->SendMessage(WM_CLOSE);
    Pump();
    ASSERT_EQ(nullptr, dynamic_cast<CChildFrame*>(frame->MDIGetActive())) << (messages.empty() ? "" : messages[0]);
    messages.clear();
    OpenSessionProperties([&](CConnectPropertiesDlg* pDlg) {
        TypeSwitch(pDlg, "Nocount", true);
        PressButton(pDlg->GetSafeHwnd(), IDOK);
        EXPECT_TRUE(StillOpen(pDlg->GetSafeHwnd()));
    });
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(CConnectPropertiesDlg::kNoQueryWindow, messages[0]);
    // The refusal leaves the frame's own Nocount at 0.
    EXPECT_EQ(0, frame->m_Nocount);
}

}  // namespace
