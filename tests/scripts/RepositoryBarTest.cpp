// The Depot pane's repository as a user works it: the toolbar's commands and
// the in-place renames, checked in the registry, the tree, the messages
// shown and the XML copy written after them.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CMemFile.h"
#include "scripts/RepositoryBar.h"
#include "scripts/SnippetNameDlg.h"
#include "tests/scripts/DialogSteps.h"
#include "tests/scripts/RepositoryTestSupport.h"
#include "tests/session/LogonTestSupport.h"
#include "tests/session/querywindow/QueryWindowFixture.h"
#include "ui/frames/KtvPRegistry.h"

namespace scriptstest {
namespace {

using logontest::MessageBoxes;

// Command numbers sent to the bar as WM_COMMAND in place of toolbar clicks; the cases below show
// what each one does to the sample.
constexpr UINT kNewFolder = 40262;
constexpr UINT kNewItem = 40263;
constexpr UINT kEditItem = 40265;
constexpr UINT kDropItem = 40260;

// The sample as TreeText writes it: folders end in "/" and entries do not. Cases that expect no
// change compare against this string.
constexpr const char* kSample = "Archive/ Archive/q1 Archive/q2 Empty/ top";

class RepositoryBarTest : public RepositoryTest {
protected:
    // The program starts as on a fresh home, whatever an earlier test of the
    // same process left in the registry.
    void BeforeStart() override { CKtvPRegistry(FALSE, FALSE).DeleteKey(repository::kRootKey); }

    // The base set-up runs first; create_directories does nothing when "data" already exists.
    void SetUp() override
    {
        RepositoryTest::SetUp();
        std::filesystem::create_directories("data");
    }
};

// A name typed into the name dialog, then OK.
DialogSteps::Step NameDialog(const std::string& name, std::string* caption = nullptr)
{
    // The caption is read before the name is typed, because pressing OK closes the dialog; a null
    // caption pointer skips the read.
    return [name, caption](HWND hDlg) {
        if (caption != nullptr) {
            // Zero-filled, so the text ends in a null; GetWindowText cuts a longer caption to 255
            // characters and still ends it with a null.
            char text[256] = {};
            ::GetWindowText(hDlg, text, sizeof text);
            *caption = text;
        }
        DialogSteps::SetText(hDlg, CSnippetNameDlg::IDC_NAME, name);
        DialogSteps::Press(hDlg, IDOK);
    };
}

// The entry dialog filled, then OK.
DialogSteps::Step EntryDialog(const std::string& name, const std::string& path)
{
    // Both fields are filled before OK, so the dialog's OK handling sees the name and the path
    // together.
    return [name, path](HWND hDlg) {
        DialogSteps::SetText(hDlg, CRepositoryItemDlg::IDC_DISPLAY_NAME, name);
        DialogSteps::SetText(hDlg, CRepositoryItemDlg::IDC_FILE_PATH, path);
        DialogSteps::Press(hDlg, IDOK);
    };
}

// Closes the command's dialog with no result; the "cancelled" case expects the sample unchanged.
DialogSteps::Step CancelDialog()
{
    return [](HWND hDlg) { DialogSteps::Press(hDlg, IDCANCEL); };
}

// BeforeStart deleted the key before start-up, so start-up itself must have created it again. The
// root has no children, so TreeText gives "".
TEST_F(RepositoryBarTest, StartUpCreatesTheMissingKeyAndShowsOnlyTheRoot)
{
    EXPECT_TRUE(CKtvPRegistry(FALSE, TRUE).VerifyKey(repository::kRootKey));
    ASSERT_NE(Tree().GetRootItem(), nullptr);
    EXPECT_STREQ(Tree().GetItemText(Tree().GetRootItem()), "Script Repository");
    EXPECT_EQ(TreeText(), "");
    int nImage = -1;
    int nSelected = -1;
    Tree().GetItemImage(Tree().GetRootItem(), nImage, nSelected);
    EXPECT_EQ(nImage, repository::kRootImage);
}

// Folders at any depth, before the scripts of their level.
TEST_F(RepositoryBarTest, LoadsNestedFoldersBeforeTheScriptsOfEachLevel)
{
    // PutSampleRepository deletes and rewrites the key, then a two-level chain is added under
    // Archive straight in the registry. LoadRepository must therefore descend through sub-keys at
    // any depth.
    PutSampleRepository();
    CKtvPRegistry(FALSE, FALSE).CreateKey(CString(repository::kRootKey) + "\\Archive\\Deep\\Deeper");
    Bar().LoadRepository();
    // At each level folders come first: Archive/Deep/ is listed before Archive/q1, and Empty/
    // before top.
    EXPECT_EQ(TreeText(), "Archive/ Archive/Deep/ Archive/Deep/Deeper/ Archive/q1 Archive/q2 Empty/ top");
    int nImage = -1;
    int nSelected = -1;
    Tree().GetItemImage(Node("Archive/Deep"), nImage, nSelected);
    // A folder loaded from the registry has image and selected image 0 and 0; an entry has 2 and
    // 2. Compare the new folder below, which shows (0, 1).
    EXPECT_EQ(std::make_pair(nImage, nSelected), std::make_pair(0, 0));
    Tree().GetItemImage(Node("Archive/q1"), nImage, nSelected);
    EXPECT_EQ(std::make_pair(nImage, nSelected), std::make_pair(2, 2));
}

// Each case starts from Reset, selects a node or nothing, answers message boxes in order, and
// plays its dialog steps. It sends one command, then checks the boxes shown, the tree, the
// registry dump and whether the XML mirror file now exists. When the file exists, it must import
// back to the same dump.
TEST_F(RepositoryBarTest, ToolbarCommandsChangeRegistryTreeAndMirror)
{
    // The dump line of the sample's q1 entry. A case lists it as present to show Archive was left
    // alone, and as absent to show it was renamed or dropped.
    const std::string q1 = "v Archive/q1=scripts/q1.sql\n";
    struct Case {
        const char* name;
        // An empty string selects the root itself, as Node("") returns the root.
        const char* selected;  // nullptr: nothing selected
        UINT command;
        std::vector<DialogSteps::Step> steps;
        // Return values handed to the message boxes in order, such as IDYES or IDNO for the drop
        // prompt.
        std::deque<int> answers;
        std::vector<std::string> messages;
        std::string tree;
        std::vector<std::string> present;  // lines the registry dump holds
        std::vector<std::string> absent;
        // The table also expects a write on some refusals and on the cancelled new folder, and
        // none on entry edits.
        bool mirrorWritten;
    } cases[] = {
        {"new folder at the top", nullptr, kNewFolder, {NameDialog("Proj")}, {}, {}, std::string(kSample) + " Proj/",
         {"k Proj\n"}, {}, true},
        {"new folder in a folder", "Archive", kNewFolder, {NameDialog("Sub")}, {}, {},
         "Archive/ Archive/q1 Archive/q2 Archive/Sub/ Empty/ top", {"k Archive/Sub\n", q1}, {}, true},
        {"folder name taken", "", kNewFolder, {NameDialog("Archive")}, {}, {"This directory has been existed!"}, kSample,
         {q1}, {}, false},
        // The registry does not tell "empty" from "Empty": one key, refused.
        {"folder name in other case", "", kNewFolder, {NameDialog("empty")}, {}, {"This directory has been existed!"},
         kSample, {"k Empty\n"}, {}, false},
        {"folder under a script", "top", kNewFolder, {}, {}, {"Create your folder under the folder,please"}, kSample,
         {}, {}, false},
        {"folder name with a backslash", "", kNewFolder, {NameDialog("a\\b")}, {},
         {"The name can not include \\,please"}, kSample, {}, {"k a\n"}, true},
        {"new folder cancelled", "", kNewFolder, {CancelDialog()}, {}, {}, kSample, {}, {}, true},
        {"new entry", "Empty", kNewItem, {EntryDialog("e1", "/x/e1.sql")}, {}, {},
         "Archive/ Archive/q1 Archive/q2 Empty/ Empty/e1 top", {"v Empty/e1=/x/e1.sql\n"}, {}, true},
        {"entry name taken", "Archive", kNewItem, {EntryDialog("q1", "/x/other.sql")}, {}, {"This name has been existed!"},
         kSample, {q1}, {"v Archive/q1=/x/other.sql\n"}, true},
        {"entry name taken in other case", "Archive", kNewItem, {EntryDialog("Q1", "/x/other.sql")}, {},
         {"This name has been existed!"}, kSample, {q1}, {}, true},
        {"entry with a backslash", "Archive", kNewItem, {EntryDialog("a\\b", "/x/a.sql")}, {},
         {"The name can not include \\,please"}, kSample, {}, {"v Archive/a\\b=/x/a.sql\n"}, true},
        {"entry in the root", "", kNewItem, {}, {}, {"Create your file under the folder,please"}, kSample, {}, {}, false},
        {"entry under a script", "top", kNewItem, {}, {}, {"Create your file under the folder,please"}, kSample, {}, {},
         false},
        {"entry kept, path changed", "Archive/q1", kEditItem, {EntryDialog("q1", "/y/q1.sql")}, {}, {}, kSample,
         {"v Archive/q1=/y/q1.sql\n"}, {q1}, false},
        {"entry renamed", "Archive/q1", kEditItem, {EntryDialog("q9", "scripts/q1.sql")}, {}, {},
         "Archive/ Archive/q9 Archive/q2 Empty/ top", {"v Archive/q9=scripts/q1.sql\n"}, {q1}, false},
        {"entry renamed onto another", "Archive/q1", kEditItem, {EntryDialog("q2", "scripts/q1.sql")}, {},
         {"This name has been existed!"}, kSample, {q1, "v Archive/q2=scripts/q2.sql\n"}, {}, false},
        {"folder renamed", "Archive", kEditItem, {NameDialog("Jobs")}, {}, {}, "Jobs/ Jobs/q1 Jobs/q2 Empty/ top",
         {"v Jobs/q1=scripts/q1.sql\n"}, {q1}, true},
        {"folder renamed onto a sibling", "Archive", kEditItem, {NameDialog("Empty")}, {},
         {"This directory has been existed!"}, kSample, {q1}, {}, false},
        {"drop a script", "Archive/q1", kDropItem, {}, {}, {}, "Archive/ Archive/q2 Empty/ top", {"v Archive/q2=scripts/q2.sql\n"},
         {q1}, true},
        {"drop an empty folder", "Empty", kDropItem, {}, {}, {}, "Archive/ Archive/q1 Archive/q2 top", {}, {"k Empty\n"}, true},
        {"drop a full folder, No", "Archive", kDropItem, {}, {IDNO},
         {"Selected item has children item,do you want to delete all?"}, kSample, {q1}, {}, true},
        {"drop a full folder, Yes", "Archive", kDropItem, {}, {IDYES},
         {"Selected item has children item,do you want to delete all?"}, "Empty/ top", {}, {"k Archive\n", q1}, true},
        {"drop the root", "", kDropItem, {}, {}, {}, kSample, {q1}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset comes first, so each case sees the unchanged sample whatever the previous case
        // did.
        Reset();
        if (c.selected != nullptr)
            Select(c.selected);
        // The message-box and dialog handlers are put in place before the command is sent and live
        // to the end of the iteration.
        MessageBoxes boxes(c.answers);
        DialogSteps dialogs({c.steps.begin(), c.steps.end()});
        // SendMessage returns only after the handler has run, including any modal dialog it opens;
        // Pump then lets queued messages finish before the checks.
        Bar().SendMessage(WM_COMMAND, c.command);
        Pump();
        // The texts are compared as a whole list, so an extra or a missing box fails the case.
        EXPECT_EQ(boxes.texts, c.messages);
        EXPECT_EQ(TreeText(), c.tree);
        const std::string dump = DumpRepositoryKey();
        // Lines are matched as substrings with their trailing newline. Thus "k Archive\n" does not
        // match "k Archive/Sub\n", because the next character there is "/".
        for (const std::string& line : c.present)
            EXPECT_NE(dump.find(line), std::string::npos) << line << "in\n" << dump;
        for (const std::string& line : c.absent)
            EXPECT_EQ(dump.find(line), std::string::npos) << line << "in\n" << dump;
        // Reset removed the file, so its presence means this command wrote it.
        EXPECT_EQ(std::filesystem::exists(repository::kMirrorFile), c.mirrorWritten);
        if (c.mirrorWritten) {
            // MirrorMatchesRegistry deletes the key and re-imports it, so it runs last; the next
            // Reset rewrites the sample anyway.
            EXPECT_TRUE(MirrorMatchesRegistry());
        }
    }
}

// A new folder is drawn open when selected; a new entry is selected at once.
TEST_F(RepositoryBarTest, NewNodesShowAsTheirKindAndTheNewEntryIsSelected)
{
    Reset();
    // After Reset nothing is selected; selecting Archive makes it the parent of the new entry.
    Select("Archive");
    {
        DialogSteps dialogs({EntryDialog("q3", "/x/q3.sql")});
        Bar().SendMessage(WM_COMMAND, kNewItem);
        Pump();
    }
    // The test did not select q3, so the command itself must have selected it.
    EXPECT_EQ(Tree().GetSelectedItem(), Node("Archive/q3"));
    // The selection is cleared so that the next folder goes into the root.
    Tree().SelectItem(nullptr);
    {
        DialogSteps dialogs({NameDialog("Fresh")});
        Bar().SendMessage(WM_COMMAND, kNewFolder);
        Pump();
    }
    int nImage = -1;
    int nSelected = -1;
    Tree().GetItemImage(Node("Fresh"), nImage, nSelected);
    // A new folder shows (0, 1), so its selected image differs from its normal one, unlike a
    // loaded folder's (0, 0).
    EXPECT_EQ(std::make_pair(nImage, nSelected), std::make_pair(0, 1));
    // A new entry may go into the folder made just now.
    Select("Fresh");
    {
        DialogSteps dialogs({EntryDialog("f1", "/x/f1.sql")});
        Bar().SendMessage(WM_COMMAND, kNewItem);
        Pump();
    }
    // Only the registry is checked; the entry's file is never created.
    EXPECT_NE(DumpRepositoryKey().find("v Fresh/f1=/x/f1.sql\n"), std::string::npos);
}

// A click on a toolbar button reaches the pane; the folder dialog's caption
// names the folder being renamed.
TEST_F(RepositoryBarTest, TheToolbarButtonsReachThePane)
{
    Reset();
    Select("Archive");
    CRepositoryToolBar& bar = Bar().m_wndToolBar;
    // CommandToIndex returns -1 when the toolbar has no button for the command, hence the ASSERT.
    const int nIndex = bar.CommandToIndex(kEditItem);
    ASSERT_GE(nIndex, 0);
    CRect rect;
    bar.GetItemRect(nIndex, rect);
    // The buttons are enabled at the first idle time.
    tw::test::App().OnIdle(0);
    Pump();
    std::string caption;
    DialogSteps dialogs({NameDialog("Renamed", &caption)});
    // A real mouse click at the button's centre, so the command travels through the toolbar's own
    // routing to the pane instead of a sent WM_COMMAND.
    Click(bar.GetSafeHwnd(), rect.CenterPoint().x, rect.CenterPoint().y);
    Pump();
    // The caption was captured by the NameDialog step before it typed "Renamed".
    EXPECT_EQ(caption, "Rename [Archive]");
    EXPECT_NE(Node("Renamed"), nullptr);
}

// Each case starts an in-place edit, sets the text or leaves it, and ends the edit with
// TVM_ENDEDITLABELNOW, where wParam TRUE discards the edit. An empty text changes nothing and
// shows no message. A change of case only, as in "ARCHIVE", is accepted, while "EMPTY" is refused
// because it clashes with Empty.
TEST_F(RepositoryBarTest, InPlaceRenames)
{
    struct Case {
        const char* node;
        const char* text;  // nullptr: the edit is cancelled
        std::vector<std::string> messages;
        std::string tree;
        // Some absent lines stop at "=", so that a value of that name with any path fails the
        // case.
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        {"Archive", "Jobs", {}, "Jobs/ Jobs/q1 Jobs/q2 Empty/ top", {"v Jobs/q1=scripts/q1.sql\n"}, {"k Archive\n"}},
        {"Archive", "ARCHIVE", {}, "ARCHIVE/ ARCHIVE/q1 ARCHIVE/q2 Empty/ top", {"k ARCHIVE\n", "v ARCHIVE/q1=scripts/q1.sql\n"},
         {"k Archive\n"}},
        {"Archive", "Archive", {"This directory has been existed!"}, kSample, {"k Archive\n"}, {}},
        {"Archive", "Empty", {"This directory has been existed!"}, kSample, {"k Archive\n", "k Empty\n"}, {}},
        {"Archive", "EMPTY", {"This directory has been existed!"}, kSample, {"k Archive\n", "k Empty\n"}, {}},
        {"Archive", "", {}, kSample, {"v Archive/q1=scripts/q1.sql\n"}, {}},
        {"Archive", nullptr, {}, kSample, {"v Archive/q1=scripts/q1.sql\n"}, {}},
        {"Archive", "a\\b", {"The name can not include \\,please"}, kSample, {"k Archive\n"}, {}},
        {"Archive/q1", "q1", {}, kSample, {"v Archive/q1=scripts/q1.sql\n"}, {}},
        {"Archive/q1", "q5", {}, "Archive/ Archive/q5 Archive/q2 Empty/ top", {"v Archive/q5=scripts/q1.sql\n"}, {"v Archive/q1="}},
        {"Archive/q1", "Q1", {}, "Archive/ Archive/Q1 Archive/q2 Empty/ top", {"v Archive/Q1=scripts/q1.sql\n"}, {"v Archive/q1="}},
        {"Archive/q1", "q2", {"This name has been existed!"}, kSample,
         {"v Archive/q1=scripts/q1.sql\n", "v Archive/q2=scripts/q2.sql\n"}, {}},
        {"Archive/q1", "", {}, kSample, {"v Archive/q1=scripts/q1.sql\n"}, {"v Archive/="}},
        {"top", "a\\b", {"The name can not include \\,please"}, kSample, {"v top=scripts/top.sql\n"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.node) + " -> " + (c.text != nullptr ? c.text : "<cancelled>"));
        Reset();
        MessageBoxes boxes;
        // EditLabel returns the edit control of the started edit, or null when the tree refuses
        // one, as for the root below.
        CEdit* pEdit = Tree().EditLabel(Node(c.node));
        ASSERT_NE(pEdit, nullptr);
        if (c.text != nullptr)
            pEdit->SetWindowText(c.text);
        // FALSE keeps the typed text and hands it to the tree's end-of-edit handling; TRUE throws
        // it away.
        Tree().SendMessage(TVM_ENDEDITLABELNOW, c.text == nullptr ? TRUE : FALSE, 0);
        Pump();
        EXPECT_EQ(boxes.texts, c.messages);
        EXPECT_EQ(TreeText(), c.tree);
        const std::string dump = DumpRepositoryKey();
        for (const std::string& line : c.present)
            EXPECT_NE(dump.find(line), std::string::npos) << line << "in\n" << dump;
        for (const std::string& line : c.absent)
            EXPECT_EQ(dump.find(line), std::string::npos) << line << "in\n" << dump;
        // Reset removed the mirror file, so its absence shows that none of these renames wrote it.
        EXPECT_FALSE(std::filesystem::exists(repository::kMirrorFile)) << "in-place renames leave the copy alone";
    }
    Reset();
    // The loop's last case left a changed state, so Reset gives a fresh tree before the root is
    // tried.
    EXPECT_EQ(Tree().EditLabel(Tree().GetRootItem()), nullptr) << "the root's label stays";
}

// F2 on a selected entry starts renaming it in place, through the program's
// own message loop, while a query window is open: its editors take F2 too.
class RepositoryKeysTest : public querytest::QueryWindowTest {};

// A query window fixture is used instead of RepositoryTest, so the bar is shown and loaded here by
// hand.
TEST_F(RepositoryKeysTest, F2StartsRenamingTheSelectedEntry)
{
    ASSERT_NE(window, nullptr);
    PutSampleRepository();
    CRepositoryBar& bar = frame->m_wndDepotBar;
    CRepositoryTreeCtrl& tree = bar.m_wndTree;
    bar.ShowControlBar(TRUE, FALSE, TRUE);
    bar.LoadRepository();
    PumpApp();
    // Walks the root's children for "top", which sits after the folders.
    HTREEITEM hNode = tree.GetChildItem(tree.GetRootItem());
    while (hNode != nullptr && tree.GetItemText(hNode) != "top")
        hNode = tree.GetNextSiblingItem(hNode);
    ASSERT_NE(hNode, nullptr);
    tree.EnsureVisible(hNode);
    CRect label;
    ASSERT_TRUE(tree.GetItemRect(hNode, &label, TRUE));
    // A click on the label gives the tree both selection and focus, and the two ASSERTs check both
    // before F2 is pressed.
    Click(tree.GetSafeHwnd(), label.CenterPoint().x, label.CenterPoint().y);
    ASSERT_EQ(tree.GetSelectedItem(), hNode);
    ASSERT_EQ(::GetFocus(), tree.GetSafeHwnd());
    PressKey(VK_F2);
    // A non-null edit control shows that the key reached the tree and was not taken by the query
    // window.
    CEdit* pEdit = tree.GetEditControl();
    ASSERT_NE(pEdit, nullptr) << "F2 did not start renaming";
    CString text;
    pEdit->GetWindowText(text);
    EXPECT_STREQ(text, "top");
    // Cancelled, so the label must still read "top" afterwards.
    tree.SendMessage(TVM_ENDEDITLABELNOW, TRUE, 0);
    PumpApp();
    EXPECT_STREQ(tree.GetItemText(hNode), "top");
}

}  // namespace
}  // namespace scriptstest

namespace scriptstest {
namespace {

// A saved toolbar state that names the pane's view menu button loads: the
// class is found by its name and read back from an archive, schema 1.
TEST(RepositoryViewMenuButton, ASavedStateNamingItLoads)
{
    // The class is looked up by its registered name, as a saved toolbar state names it.
    CRuntimeClass* pClass = CRuntimeClass::FromName("CBrowseRepositoryViewMenuButton");
    ASSERT_EQ(pClass, RUNTIME_CLASS(CBrowseRepositoryViewMenuButton));
    // The class is made through its dynamic-creation support, and the unique_ptr deletes it.
    std::unique_ptr<CObject> pMade(pClass->CreateObject());
    ASSERT_NE(dynamic_cast<CBrowseRepositoryViewMenuButton*>(pMade.get()), nullptr);

    CMemFile file;
    {
        // The store archive's scope ends before the file is rewound, so all it wrote is in the
        // file when the load archive reads.
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(pMade.get());
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    // CKtvPToolbarMenuButton is the expected base; the dynamic_cast below then checks that the
    // exact class came back.
    std::unique_ptr<CObject> pLoaded(ar.ReadObject(RUNTIME_CLASS(CKtvPToolbarMenuButton)));
    auto* pButton = dynamic_cast<CBrowseRepositoryViewMenuButton*>(pLoaded.get());
    ASSERT_NE(pButton, nullptr);
    // m_wSchema may carry the VERSIONABLE_SCHEMA flag; masking it and the high bits off leaves the
    // plain schema, which must be 1.
    EXPECT_EQ(pClass->m_wSchema & 0xFFFF & ~VERSIONABLE_SCHEMA, 1u);
    EXPECT_EQ(pButton->m_nID, 0u) << "made with no command";
}

}  // namespace
}  // namespace scriptstest
