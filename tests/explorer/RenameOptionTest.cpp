// Rename and Option... of the object tree: the dialogs as a user fills them,
// the statements the server receives, what the server then holds and the
// boxes the user sees, every box answered with a button it has.
#include <algorithm>

#include "platform/server/BatchRecorder.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "tests/explorer/ExplorerFixture.h"
#include "tests/explorer/ModalScript.h"

namespace explorertest {
namespace {

// The rename dialog's entry in the script log; every rename test expects it first, before any
// message box.
constexpr const char* kRenameCaption = "dialog: Input new object name,Please!";
constexpr const char* kOptionCaption = "dialog: Dialog";

// A shared fixture for the rename and option tests; it adds only the Sent filter to
// ScriptedExplorerTest.
class RenameOptionTest : public ScriptedExplorerTest {
protected:
    // The batches the server received that name the procedure.
    static std::vector<std::string> Sent(const tw::server::BatchRecorder& recorder, const std::string& word)
    {
        // Keeps the recorder's order and matches by substring, so a batch that names the word
        // twice is still one entry, and an empty result means no batch with that word was
        // received.
        std::vector<std::string> texts;
        for (const std::string& text : recorder.Texts())
            if (text.find(word) != std::string::npos)
                texts.push_back(text);
        return texts;
    }
};

// A name as T-SQL writes it in brackets, after its owner.
std::string QuotedName(const std::string& name, const std::string& owner = "dbo")
{
    std::string quoted = owner + ".[";
    // Only the closing bracket is doubled and the owner is left as given, so "Rename ]'Me" under
    // dbo becomes dbo.[Rename ]]'Me]; a single quote stays single here and is doubled later where
    // the name goes into a literal.
    for (char ch : name)
        quoted += ch == ']' ? std::string("]]") : std::string(1, ch);
    return quoted + "]";
}

struct RenameCase {
    const char* name;
    const char* create;  // the object, made for the case
    std::vector<const char*> path;
    // The menu command sent to the node; the test takes 40054 as a view and any other value as a
    // table.
    UINT command;
    const char* newName;
    // The exact sp_rename batch the server must receive, compared as the only batch naming
    // sp_rename.
    std::string statement;
    // The message box expected after the rename dialog, as the second entry of the script log.
    const char* message;
    const char* folder;       // the node's folder, refreshed after
    const char* newNodeText;  // the node after the refresh; null: the server refused
};

// Makes gtest print only the case's name when a parameter is shown in a failure.
void PrintTo(const RenameCase& c, std::ostream* os) { *os << c.name; }

class RenameTest : public RenameOptionTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenameTest, TheServerRenamesTheObjectAndItsNodeShowsTheNewName)
{
    const RenameCase& c = GetParam();
    RunOnServer(c.create, kFixtureDatabase);
    // Only command 40054 counts as a view, so a new view case must use that command or it would be
    // dropped with DROP TABLE.
    const bool view = c.command == 40054;
    const std::string kind = view ? "VIEW" : "TABLE";
    const std::string node = c.path.back();
    // The owner is everything before the first dot, so "mara.PartList" gives "mara", and
    // substr(owner.size() + 1) leaves "PartList" even if the rest holds more dots.
    const std::string owner = node.substr(0, node.find('.'));
    // Both the old and the new name are queued for dropping, so the object goes away whichever
    // name it ends up with.
    UndoAfterwards("DROP " + kind + " " + QuotedName(node.substr(owner.size() + 1), owner));
    UndoAfterwards("DROP " + kind + " " + QuotedName(c.newName, owner));
    HTREEITEM hItem = Filled(c.path);
    ASSERT_NE(hItem, nullptr);
    // Taken before the command because the same node's text changes in place after a rename.
    const CString oldText = Tree().GetItemText(hItem);
    // The box opens with the object's current name.
    std::string offered;
    // Answers the rename box: it records what edit 1107 offered, then replaces it with the case's
    // new name; the 256-byte buffer bounds the name that can be read back.
    script.Add([&offered, &c](HWND box) {
        char text[256] = {};
        ::GetWindowText(::GetDlgItem(box, 1107), text, sizeof text);
        offered = text;
        ::SetWindowText(::GetDlgItem(box, 1107), c.newName);
        return IDOK;
    });
    // Answers the message box that follows the rename dialog, whichever message it shows.
    script.Press(IDOK);
    tw::server::BatchRecorder recorder;
    RunCommand(hItem, c.command);
    EXPECT_EQ(script.Log(), (std::vector<std::string>{kRenameCaption, c.message}));
    // The node reads owner.name and the box offers the name alone, e.g. "dbo.RenameMe" offers
    // "RenameMe".
    EXPECT_EQ(offered, std::string(oldText).substr(owner.size() + 1));
    EXPECT_EQ(Sent(recorder, "sp_rename"), std::vector<std::string>{c.statement});
    if (c.newNodeText == nullptr) {
        EXPECT_EQ(Scalar(std::string("select count(*) from sysobjects where name = N'") + c.newName + "'"), "0");
        return;
    }
    // Doubles every single quote for an N'...' literal; the search restarts two places on so it
    // passes both the inserted and the original quote, e.g. "New ]'Name" becomes "New ]''Name".
    const auto literal = [](std::string text) {
        for (size_t at = text.find('\''); at != std::string::npos; at = text.find('\'', at + 2))
            text.insert(at, 1, '\'');
        return text;
    };
    EXPECT_EQ(Scalar("select count(*) from sysobjects where name = N'" + literal(c.newName) + "'"), "1");
    // The object keeps what it shows or holds under its new name; the old name finds nothing.
    EXPECT_EQ(Scalar("select a from " + QuotedName(c.newName, owner)), view ? "7" : "<no rows>") << c.newName;
    // object_id is given the bracketed old name inside a literal, so both the bracket doubling and
    // the quote doubling apply, e.g. 'dbo.[Rename ]]''Me]'.
    EXPECT_EQ(Scalar("select count(*) from sysobjects where id = object_id(N'" +
                     literal(QuotedName(node.substr(owner.size() + 1), owner)) + "')"),
              "0");
    // The node shows the new name at once, and so does the folder read again.
    EXPECT_EQ(std::string(Tree().GetItemText(hItem)), c.newNodeText);
    // Command 40008 on the folder reads it again, so the children listed below come from the
    // server, not from the renamed node.
    RunCommand(Find({kFixtureDatabase, c.folder}), 40008);
    Filled({kFixtureDatabase, c.folder});
    const std::vector<std::string> after = Children({kFixtureDatabase, c.folder});
    // The new text must be among the children and the old one gone, which also shows the rename
    // did not leave a second node behind.
    EXPECT_NE(std::find(after.begin(), after.end(), c.newNodeText), after.end()) << ::testing::PrintToString(after);
    EXPECT_EQ(std::find(after.begin(), after.end(), std::string(oldText)), after.end());
}

// Each case's name becomes its test name through the lambda at the end. In the odd cases the old
// name is sent bracketed with ]] and '' and the new name unbracketed with only '' doubled.
INSTANTIATE_TEST_SUITE_P(
    TablesAndViews, RenameTest,
    ::testing::Values(
        RenameCase{"Table", "CREATE TABLE dbo.RenameMe (a int)", {kFixtureDatabase, "User Table", "dbo.RenameMe"},
                   40030, "Renamed", "EXEC sp_rename 'dbo.RenameMe','Renamed','OBJECT'",
                   "Successed to rename this table!", "User Table", "dbo.Renamed"},
        // The new name is a literal: its quote doubled, its bracket and blank kept as typed.
        RenameCase{"OddNames", "CREATE TABLE dbo.[Rename ]]'Me] (a int)",
                   {kFixtureDatabase, "User Table", "dbo.Rename ]'Me"}, 40030, "New ]'Name",
                   "EXEC sp_rename 'dbo.[Rename ]]''Me]','New ]''Name','OBJECT'", "Successed to rename this table!",
                   "User Table", "dbo.New ]'Name"},
        RenameCase{"View", "CREATE VIEW dbo.RenameView AS SELECT 7 AS a", {kFixtureDatabase, "View", "dbo.RenameView"},
                   40054, "RenamedView", "EXEC sp_rename 'dbo.RenameView','RenamedView','OBJECT'",
                   "Successed to rename this view!", "View", "dbo.RenamedView"},
        RenameCase{"OddView", "CREATE VIEW dbo.[Rename ]]'View] AS SELECT 7 AS a",
                   {kFixtureDatabase, "View", "dbo.Rename ]'View"}, 40054, "New ]'View",
                   "EXEC sp_rename 'dbo.[Rename ]]''View]','New ]''View','OBJECT'", "Successed to rename this view!",
                   "View", "dbo.New ]'View"},
        // A second owner's objects are renamed under that owner; dbo's of the same name stay.
        RenameCase{"OwnersView", "CREATE VIEW mara.PartList AS SELECT 7 AS a", {kFixtureDatabase, "View", "mara.PartList"},
                   40054, "ShelfList", "EXEC sp_rename 'mara.PartList','ShelfList','OBJECT'",
                   "Successed to rename this view!", "View", "mara.ShelfList"},
        RenameCase{"OwnersTable", "CREATE TABLE mara.RenameMe (a int)", {kFixtureDatabase, "User Table", "mara.RenameMe"},
                   40030, "Renamed", "EXEC sp_rename 'mara.RenameMe','Renamed','OBJECT'",
                   "Successed to rename this table!", "User Table", "mara.Renamed"}),
    [](const ::testing::TestParamInfo<RenameCase>& info) { return std::string(info.param.name); });

// A blank name goes to the server as typed; the server refuses it and its
// message is the one box, the table keeps its name.
TEST_F(RenameOptionTest, ABlankNameGoesToTheServerWhichRefusesIt)
{
    RunOnServer("CREATE TABLE dbo.BlankFirst (a int)", kFixtureDatabase);
    UndoAfterwards("DROP TABLE dbo.BlankFirst");
    HTREEITEM hItem = Filled({kFixtureDatabase, "User Table", "dbo.BlankFirst"});
    ASSERT_NE(hItem, nullptr);
    // Three blanks, which the command passes through unchanged rather than rejecting them itself.
    script.Type(1107, "   ");
    script.Press(IDOK);
    tw::server::BatchRecorder recorder;
    RunCommand(hItem, 40030);
    EXPECT_EQ(Sent(recorder, "sp_rename"), std::vector<std::string>{"EXEC sp_rename 'dbo.BlankFirst','   ','OBJECT'"});
    EXPECT_EQ(script.Log(), (std::vector<std::string>{
                                kRenameCaption, "Error: The input parameter '@newname' is not allowed to be null."}));
    // The refused rename leaves the table under its first name.
    EXPECT_EQ(Scalar("select count(*) from sysobjects where name = N'BlankFirst'"), "1");
}

TEST_F(RenameOptionTest, CancelSendsNothing)
{
    HTREEITEM hItem = Filled({kFixtureDatabase, "User Table", "dbo.Parts"});
    ASSERT_NE(hItem, nullptr);
    // IDCANCEL closes the rename box after typing, so the log below holds no message box.
    script.Type(1107, "Whatever", IDCANCEL);
    tw::server::BatchRecorder recorder;
    RunCommand(hItem, 40030);
    EXPECT_EQ(script.Log(), std::vector<std::string>{kRenameCaption});
    EXPECT_TRUE(Sent(recorder, "sp_rename").empty());
    EXPECT_EQ(Scalar("select count(*) from sysobjects where name = N'Whatever'"), "0");
}

TEST_F(RenameOptionTest, ATakenNameGivesTheServersMessageAndNoSuccess)
{
    RunOnServer("CREATE TABLE dbo.TakenA (a int)", kFixtureDatabase);
    RunOnServer("CREATE TABLE dbo.TakenB (a int)", kFixtureDatabase);
    UndoAfterwards("DROP TABLE dbo.TakenA");
    UndoAfterwards("DROP TABLE dbo.TakenB");
    HTREEITEM hItem = Filled({kFixtureDatabase, "User Table", "dbo.TakenA"});
    ASSERT_NE(hItem, nullptr);
    script.Type(1107, "TakenB");
    script.Press(IDOK);
    RunCommand(hItem, 40030);
    // Boxes lists only the message boxes, not the dialog caption that Log also holds.
    const std::vector<std::string> boxes = script.Boxes();
    // Exactly one box: the server's error and no success message after it.
    ASSERT_EQ(boxes.size(), 1u) << ::testing::PrintToString(script.Log());
    // Only the mention of the taken name is checked, not the server's wording.
    EXPECT_NE(boxes[0].find("TakenB"), std::string::npos) << boxes[0];
    // Both tables remain under their own names.
    EXPECT_EQ(Scalar("select count(*) from sysobjects where name in (N'TakenA', N'TakenB')"), "2");
}

// --- Option... ------------------------------------------------------------------------------

// What the dialog showed when it opened, and what the user then set.
struct OptionState {
    // Checkbox 1109; the three flags are true only for BST_CHECKED, and an indeterminate state
    // reads as false.
    bool pin = false;
    bool lock = false;
    bool textInRow = false;
    // Text of edit 1112; ReadOptionDialog reads at most 63 characters of it.
    std::string limit;
};

OptionState ReadOptionDialog(HWND box)
{
    char limit[64] = {};
    ::GetDlgItemText(box, 1112, limit, sizeof limit);
    return {::IsDlgButtonChecked(box, 1109) == BST_CHECKED, ::IsDlgButtonChecked(box, 1110) == BST_CHECKED,
            ::IsDlgButtonChecked(box, 1111) == BST_CHECKED, limit};
}

// All four controls are set every time, so a handler never keeps what the dialog showed unless the
// state repeats it.
void FillOptionDialog(HWND box, const OptionState& state)
{
    ::CheckDlgButton(box, 1109, state.pin ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(box, 1110, state.lock ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(box, 1111, state.textInRow ? BST_CHECKED : BST_UNCHECKED);
    ::SetDlgItemText(box, 1112, state.limit.c_str());
}

struct OptionCase {
    const char* name;
    const char* table;
    // Each entry is appended after "EXEC sp_tableoption 'dbo.<table>'," and run before the tree is
    // filled.
    std::vector<std::string> preset;  // sp_tableoption calls made before
    OptionState shown;                 // what the dialog opens with
    // One dialog opening per entry; every entry but the last must draw the range message, which is
    // answered with OK.
    std::vector<OptionState> entered;  // what the user sets, OK after each
    std::vector<std::string> boxes;
    // The one batch naming sp_tableoption; all three options are always sent together, touched or
    // not.
    std::string batch;
    // Three OBJECTPROPERTY values joined by commas, e.g. "1,0,300".
    const char* serverState;  // pinned, bulk-load lock, text-in-row limit afterwards
};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class OptionTest : public RenameOptionTest, public ::testing::WithParamInterface<OptionCase> {};

constexpr const char* kOptionsDone = "Successed to alter related option of this table!";
constexpr const char* kOptionsRange = "Text in row must be between 24 and 7000,input,please!";

TEST_P(OptionTest, TheDialogShowsTheTablesOptionsAndOkSendsAllThree)
{
    const OptionCase& c = GetParam();
    // The text column b is what the text-in-row option acts on.
    RunOnServer(std::string("CREATE TABLE dbo.") + c.table + " (a int, b text)", kFixtureDatabase);
    UndoAfterwards(std::string("DROP TABLE dbo.") + c.table);
    for (const std::string& call : c.preset)
        RunOnServer("EXEC sp_tableoption 'dbo." + std::string(c.table) + "'," + call, kFixtureDatabase);
    HTREEITEM hItem = Filled({kFixtureDatabase, "User Table", (std::string("dbo.") + c.table).c_str()});
    ASSERT_NE(hItem, nullptr);
    OptionState shown;
    // Only the first opening is read into shown; openings after a range message are not compared.
    bool first = true;
    for (const OptionState& state : c.entered) {
        // state is copied into the handler because the loop's reference would not outlive its
        // iteration, while shown and first are shared by reference across all handlers.
        script.Add([&shown, &first, state](HWND box) {
            if (first)
                shown = ReadOptionDialog(box);
            first = false;
            FillOptionDialog(box, state);
            return IDOK;
        });
        // Compares addresses, which works because the loop runs over c.entered's own elements, so
        // only the last entry skips the range-message press.
        if (&state != &c.entered.back())
            script.Press(IDOK);  // the range message
    }
    // Answers the success message that the last accepted entry produces.
    script.Press(IDOK);  // the success message
    tw::server::BatchRecorder recorder;
    RunCommand(hItem, 40029);
    EXPECT_EQ(shown.pin, c.shown.pin);
    EXPECT_EQ(shown.lock, c.shown.lock);
    EXPECT_EQ(shown.textInRow, c.shown.textInRow);
    EXPECT_EQ(shown.limit, c.shown.limit);
    EXPECT_EQ(script.Boxes(), c.boxes);
    EXPECT_EQ(Sent(recorder, "sp_tableoption"), std::vector<std::string>{c.batch});
    // One object_id expression used for all three properties, so the result reads pinned, lock,
    // limit in that order.
    const std::string id = std::string("object_id('dbo.") + c.table + "')";
    EXPECT_EQ(Scalar("select cast(OBJECTPROPERTY(" + id + ", 'TableIsPinned') as varchar) + ',' + cast(OBJECTPROPERTY(" +
                     id + ", 'TableLockOnBulkLoad') as varchar) + ',' + cast(OBJECTPROPERTY(" + id +
                     ", 'TableTextInRowLimit') as varchar)"),
              c.serverState);
}

// A Process Monitor left open reads master on every tick, through the same
// shared database slot; a tick while the dialog waits must not send the
// options to master.
TEST_F(RenameOptionTest, OkActsOnTheTablesDatabaseThoughAMonitorTickedMeanwhile)
{
    RunOnServer("CREATE TABLE dbo.OptTicked (a int)", kFixtureDatabase);
    UndoAfterwards("DROP TABLE dbo.OptTicked");
    // Opens the process monitor, and Pump lets it start before the table node is filled.
    frame->SendMessage(WM_COMMAND, 40140, 0);  // Tools/Actived Process List
    Pump();
    HTREEITEM hItem = Filled({kFixtureDatabase, "User Table", "dbo.OptTicked"});
    ASSERT_NE(hItem, nullptr);
    script.Add([this](HWND box) {
        // Pump runs the tick while the dialog is still open, so the master read falls between the
        // dialog opening and the options being sent.
        tw::ProcessClock::Advance(5000);  // the monitor's tick comes while the user decides
        Pump();
        FillOptionDialog(box, {true, false, false, "0"});
        return IDOK;
    });
    script.Press(IDOK);
    RunCommand(hItem, 40029);
    EXPECT_EQ(script.Boxes(), std::vector<std::string>{kOptionsDone});
    // The table was pinned, which is only possible if the batch ran where the table exists.
    EXPECT_EQ(Scalar("select cast(OBJECTPROPERTY(object_id('dbo.OptTicked'), 'TableIsPinned') as varchar)"), "1");
}

// Builds three statements, each ending with ';' and without EXEC, e.g.
// OptionBatch("OptAll","on","on","256") gives sp_tableoption 'dbo.OptAll','pintable','on'; then
// the lock and the text-in-row calls in that order.
std::string OptionBatch(const char* table, const char* pin, const char* lock, const char* text)
{
    const std::string head = std::string("sp_tableoption 'dbo.") + table + "',";
    return head + "'pintable','" + pin + "';" + head + "'table lock on bulk load','" + lock + "';" + head +
           "'text in row','" + text + "';";
}

// Text in row is sent as "off" both when its box is unticked (SwitchedOff, limit 24) and when the
// limit is 0 (ZeroClearsTheTick). OutOfRangeAskedAgain shows the range message for 23 ticked and
// 7001 unticked, then accepts 7000.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionTest,
    ::testing::Values(
        OptionCase{"UntouchedOnAFreshTable", "OptFresh", {}, {false, false, false, "0"}, {{false, false, false, "0"}},
                   {kOptionsDone}, OptionBatch("OptFresh", "off", "off", "off"), "0,0,0"},
        // The options the table has are shown, so OK with nothing touched keeps them.
        OptionCase{"UntouchedKeepsWhatIsSet",
                   "OptKept",
                   {"'pintable','on'", "'text in row','300'"},
                   {true, false, true, "300"},
                   {{true, false, true, "300"}},
                   {kOptionsDone},
                   OptionBatch("OptKept", "on", "off", "300"),
                   "1,0,300"},
        OptionCase{"AllSet", "OptAll", {}, {false, false, false, "0"}, {{true, true, true, "256"}}, {kOptionsDone},
                   OptionBatch("OptAll", "on", "on", "256"), "1,1,256"},
        OptionCase{"SwitchedOff",
                   "OptOff",
                   {"'pintable','on'", "'table lock on bulk load','on'", "'text in row','24'"},
                   {true, true, true, "24"},
                   {{false, false, false, "24"}},
                   {kOptionsDone},
                   OptionBatch("OptOff", "off", "off", "off"),
                   "0,0,0"},
        // The range is checked with the box ticked or not; the limit 0 turns it off.
        OptionCase{"OutOfRangeAskedAgain",
                   "OptRange",
                   {},
                   {false, false, false, "0"},
                   {{false, false, true, "23"}, {false, false, false, "7001"}, {false, false, true, "7000"}},
                   {kOptionsRange, kOptionsRange, kOptionsDone},
                   OptionBatch("OptRange", "off", "off", "7000"),
                   "0,0,7000"},
        OptionCase{"ZeroClearsTheTick", "OptZero", {}, {false, false, false, "0"}, {{false, false, true, "0"}},
                   {kOptionsDone}, OptionBatch("OptZero", "off", "off", "off"), "0,0,0"}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

TEST_F(RenameOptionTest, OptionCancelledSendsNothing)
{
    HTREEITEM hItem = Filled({kFixtureDatabase, "User Table", "dbo.Parts"});
    ASSERT_NE(hItem, nullptr);
    // The tick set before Cancel must not reach the server.
    script.Add([](HWND box) {
        ::CheckDlgButton(box, 1109, BST_CHECKED);
        return IDCANCEL;
    });
    tw::server::BatchRecorder recorder;
    RunCommand(hItem, 40029);
    // Only the dialog caption is logged: Cancel draws no message box.
    EXPECT_EQ(script.Log(), std::vector<std::string>{kOptionCaption});
    EXPECT_TRUE(Sent(recorder, "sp_tableoption").empty());
    EXPECT_EQ(Scalar("select OBJECTPROPERTY(object_id('dbo.Parts'), 'TableIsPinned')"), "0");
}

// Two owners' tables of one name: the options go to the selected one only.
TEST_F(RenameOptionTest, OptionsOfAnotherOwnersTableReachOnlyThatTable)
{
    HTREEITEM hItem = Filled({kFixtureDatabase, "User Table", "mara.Parts"});
    ASSERT_NE(hItem, nullptr);
    // Unpins mara.Parts afterwards, since that table belongs to the fixture and is not dropped.
    UndoAfterwards("EXEC sp_tableoption 'mara.Parts','pintable','off'");
    script.Add([](HWND box) {
        FillOptionDialog(box, {true, false, false, "0"});
        return IDOK;
    });
    script.Press(IDOK);
    RunCommand(hItem, 40029);
    EXPECT_EQ(script.Boxes(), std::vector<std::string>{kOptionsDone});
    EXPECT_EQ(Scalar("select OBJECTPROPERTY(object_id('mara.Parts'), 'TableIsPinned')"), "1");
    // dbo.Parts has the same name under another owner and must stay unpinned.
    EXPECT_EQ(Scalar("select OBJECTPROPERTY(object_id('dbo.Parts'), 'TableIsPinned')"), "0");
}

}  // namespace
}  // namespace explorertest
