// The snippets setup dialog run modally against the registry and the snippet
// file: adding, editing, renaming, dropping and saving, as a user clicks.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/RegistryXml.h"
#include "tests/app/AppTestFiles.h"
#include "scripts/SnippetNameDlg.h"
#include "scripts/SnippetStore.h"
#include "scripts/SnippetsSetupDlg.h"
#include "tests/app/mainwindow/MainWindowFixture.h"
#include "tests/session/LogonTestSupport.h"
#include "tests/support/OwnWorkFolder.h"
#include "ui/frames/KtvPRegistry.h"

namespace scriptstest {
namespace {

using logontest::MessageBoxes;
using SetupScripted = logontest::Scripted<CSnippetsSetupDlg>;

// Drives the snippets setup dialog modally through scripted steps, each a user's action, then
// checks what reached the registry, the snippet file and the message boxes. Every test starts from
// a registry without the snippet root key and builds the keys it needs. Find walks the dialog's
// tree for a node by its label, Select selects that node, and ItemValue reads one value of an
// item's key back. Further tests cover a missing or unreadable snippet file, a Save that cannot
// write, and when Drop asks before deleting a page.
class SnippetsSetupDlgTest : public tw::test::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        CKtvPRegistry(FALSE, FALSE).DeleteKey(snippets::kRootKey);
    }

    // Searches the whole tree from the root item, depth first, and returns the first node whose
    // text equals label, or null when none does; Select then passes that null on.
    static HTREEITEM Find(SetupScripted& d, const char* label)
    {
        std::vector<HTREEITEM> pending{d.m_wndTree.GetRootItem()};
        while (!pending.empty()) {
            HTREEITEM h = pending.back();
            pending.pop_back();
            if (h == nullptr)
                continue;
            if (d.m_wndTree.GetItemText(h) == label)
                return h;
            for (HTREEITEM c = d.m_wndTree.GetChildItem(h); c != nullptr; c = d.m_wndTree.GetNextSiblingItem(c))
                pending.push_back(c);
        }
        return nullptr;
    }
    static void Select(SetupScripted& d, const char* label) { d.m_wndTree.SelectItem(Find(d, label)); }

    // The value's name is the item name followed by the suffix. A missing key and a missing value
    // both give "<missing>", which no real value here uses.
    static std::string ItemValue(const char* page, const char* item, const char* suffix)
    {
        CKtvPRegistry registry(FALSE, TRUE);
        CString text;
        if (!registry.Open(snippets::ItemKey(page, item)) || !registry.Read(CString(item) + suffix, text))
            return "<missing>";
        return static_cast<LPCTSTR>(text);
    }
};

TEST_F(SnippetsSetupDlgTest, AMissingFileOpensWithOnlyTheRootNode)
{
    // Without the file the dialog has nothing to import, so the tree holds only the root node, and
    // Cancel still leaves the root key in place.
    std::filesystem::remove(kTwSnippetsFile);
    SetupScripted dlg;
    int nodes = -1;
    std::string caption;
    dlg.steps = {[&](SetupScripted& d) {
                     nodes = static_cast<int>(d.m_wndTree.GetCount());
                     char text[128] = {};
                     d.GetWindowText(text, sizeof text);
                     caption = text;
                     d.Press(IDCANCEL);
                 }};
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(nodes, 1);
    EXPECT_EQ(caption, "Snippets Setup Editor");
    EXPECT_TRUE(CKtvPRegistry(FALSE, TRUE).VerifyKey(snippets::kRootKey));
}

// The file-open dialog that the associated file's "..." opens: it gets the
// path to choose, and the setup dialog above it stays as it was.
class BrowsingSetup : public SetupScripted {
public:
    // The path typed into the file dialog.
    std::string chosen;
    // Set on the first pass, so the file dialog is filled and confirmed only once.
    bool opened = false;

protected:
    // While the file dialog waits for input, its owner receives WM_ENTERIDLE with MSGF_DIALOGBOX
    // and the box's handle in lParam. A box with an edt1 control is taken for the file-open
    // dialog, given the path, and confirmed with a posted IDOK.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const HWND box = reinterpret_cast<HWND>(lParam);
        if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && ::GetDlgItem(box, edt1) != nullptr && !opened) {
            opened = true;
            ::SetWindowText(::GetDlgItem(box, edt1), chosen.c_str());
            ::PostMessage(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return 0;
        }
        return SetupScripted::WindowProc(message, wParam, lParam);
    }
};

TEST_F(SnippetsSetupDlgTest, TheAssociatedFilesBrowseButtonPutsTheChosenPathInTheEdit)
{
    CKtvPRegistry(FALSE, FALSE).CreateKey(snippets::ItemKey("Tables", "Drop"));
    // An absolute path, so the edit's text can be compared with it exactly.
    const std::string chosen = std::filesystem::absolute("chosen.sql").string();
    std::ofstream(chosen) << "DROP TABLE t";
    MessageBoxes boxes({IDOK});
    BrowsingSetup dlg;
    dlg.chosen = chosen;
    std::string shown;
    dlg.steps = {
        [](SetupScripted& d) {
            d.m_wndTree.Expand(d.m_wndTree.GetRootItem(), TVE_EXPAND);
            Select(d, "Drop");
        },
        [](SetupScripted& d) { ::SendMessage(d.Item(CSnippetsSetupDlg::IDC_FILE_CHOICE), BM_CLICK, 0, 0); },
        [this](SetupScripted& d) {
            // A click on the "..." at the edit's right end.
            CRect rect;
            // The point lies 5 pixels inside the edit's right edge, on its vertical middle.
            d.m_wndFile.GetWindowRect(rect);
            const CPoint point(rect.right - 5, rect.CenterPoint().y);
            input.Click(tw::display::MouseButton::Left, point.x, point.y);
        },
        [](SetupScripted&) {},
        [&](SetupScripted& d) {
            shown = d.Text(CSnippetsSetupDlg::IDC_FILE);
            // Moving the focus off the file edit writes it to Drop's key before Cancel, which is
            // why the value is still there afterwards.
            d.m_wndComment.SetFocus();
            d.Press(IDCANCEL);
        },
    };
    dlg.DoModal();
    EXPECT_TRUE(dlg.opened);
    EXPECT_EQ(shown, chosen);
    EXPECT_EQ(ItemValue("Tables", "Drop", snippets::kFileSuffix), chosen);
    std::filesystem::remove(chosen);
}

// Typing into an item's edits writes them to its key when the focus leaves;
// choosing "Associate file:" keeps the content; Save writes the file back and
// the next opening imports it.
TEST_F(SnippetsSetupDlgTest, EditsGoToTheSelectedItemAndSaveWritesTheFile)
{
    {
        CKtvPRegistry(FALSE, FALSE).CreateKey(snippets::ItemKey("Tables", "Drop"));
        CKtvPRegistry(FALSE, FALSE).CreateKey(snippets::ItemKey("Tables", "Create"));
    }
    // The data folder must exist for Save to write the snippet file into it.
    std::filesystem::create_directories("data");
    MessageBoxes boxes({IDOK});
    SetupScripted dlg;
    dlg.steps = {
        [](SetupScripted& d) {
            d.m_wndTree.Expand(d.m_wndTree.GetRootItem(), TVE_EXPAND);
            Select(d, "Drop");
        },
        [](SetupScripted& d) {
            EXPECT_EQ(d.Text(CSnippetsSetupDlg::IDC_NAME), "Drop");
            EXPECT_TRUE(d.Checked(CSnippetsSetupDlg::IDC_CONTENT_CHOICE));
            EXPECT_TRUE(d.Enabled(CSnippetsSetupDlg::IDC_CONTENT));
            EXPECT_FALSE(d.Enabled(CSnippetsSetupDlg::IDC_FILE));
            // Each edit gets the focus before its text is set, so that moving the focus away
            // counts as leaving an edited field.
            d.m_wndContent.SetFocus();
            d.m_wndContent.SetWindowText("DROP TABLE t");
            d.m_wndComment.SetFocus();
            d.m_wndComment.SetWindowText("removes t");
            // Another item clicked: the comment is written for "Drop".
            d.m_wndTree.SetFocus();
            Select(d, "Create");
        },
        [](SetupScripted& d) {
            // Create's edits show its own empty content, not the text just typed for Drop.
            EXPECT_EQ(d.Text(CSnippetsSetupDlg::IDC_CONTENT), "");
            Select(d, "Drop");
        },
        [](SetupScripted& d) {
            ::SendMessage(d.Item(CSnippetsSetupDlg::IDC_FILE_CHOICE), BM_CLICK, 0, 0);
        },
        [](SetupScripted& d) {
            EXPECT_TRUE(d.Enabled(CSnippetsSetupDlg::IDC_FILE));
            // Choosing the file radio enables the file edit and disables the content edit; the
            // test below still expects the content to be stored.
            EXPECT_FALSE(d.Enabled(CSnippetsSetupDlg::IDC_CONTENT));
            d.m_wndFile.SetFocus();
            d.m_wndFile.SetWindowText("/tmp/drop.sql");
            d.m_wndComment.SetFocus();
            // The focus leaves the file edit before Save, so the path is written first.
            d.Press(CSnippetsSetupDlg::IDC_SAVE);
        },
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Save success."});
    EXPECT_EQ(ItemValue("Tables", "Drop", snippets::kContentSuffix), "DROP TABLE t");
    EXPECT_EQ(ItemValue("Tables", "Drop", snippets::kCommentSuffix), "removes t");
    EXPECT_EQ(ItemValue("Tables", "Drop", snippets::kFileSuffix), "/tmp/drop.sql");
    EXPECT_EQ(ItemValue("Tables", "Create", snippets::kContentSuffix), "<missing>")
        << "nothing written for an item whose edits were not touched";
    // With a file chosen, the text to insert is the path, not the content kept beside it.
    EXPECT_STREQ(snippets::TextToInsert("Tables", "Drop"), "/tmp/drop.sql");

    // The file parses back and restores the tree into an emptied registry.
    CKtvPRegistry(FALSE, FALSE).DeleteKey(snippets::kRootKey);
    CXmlReader reader;
    // Importing the saved file alone must bring back Drop's content; Create, never edited, still
    // has no comment.
    ASSERT_TRUE(ImportRegistryFromXml(reader, kTwSnippetsFile));
    EXPECT_EQ(ItemValue("Tables", "Drop", snippets::kContentSuffix), "DROP TABLE t");
    EXPECT_EQ(ItemValue("Tables", "Create", snippets::kCommentSuffix), "<missing>");
}

// A snippets file the dialog must not read is looked at first, as the start
// looks at it: it is told once in the start's words, set aside (a read-only
// one left as it is), and the snippets already read stay; opening the dialog
// again tells nothing more.
TEST_F(SnippetsSetupDlgTest, AFileThatCannotBeReadIsToldOnceAndTheSnippetsReadStay)
{
    // The full path the messages are expected to name.
    const std::string file = std::filesystem::weakly_canonical(kTwSnippetsFile).string();
    const struct {
        const char* name;
        std::function<void()> make;
        bool readOnly;
        std::string why;
        std::string told;
    } cases[] = {
        {"past the largest",
         [] {
             std::ofstream(kTwSnippetsFile) << "<";
             // 100 << 20 bytes is 104,857,600, the 100 MB the message names, above its 64 MB
             // largest size.
             std::filesystem::resize_file(kTwSnippetsFile, uintmax_t(100) << 20);
         },
         false, "it is 100 MB, and such a file is at most 64 MB", "The file was kept as \"" + file + ".bad\";"},
        {"a folder", [] { std::filesystem::create_directories(kTwSnippetsFile); }, false,
         "it is a folder, not a file", "The file was kept as \"" + file + ".bad\";"},
        {"read-only and past the largest",
         [] {
             std::ofstream(kTwSnippetsFile) << "<";
             std::filesystem::resize_file(kTwSnippetsFile, uintmax_t(100) << 20);
             // Owner read only makes the file read-only; the test expects it left in place with no
             // .bad copy.
             std::filesystem::permissions(kTwSnippetsFile, std::filesystem::perms::owner_read);
         },
         true, "it is 100 MB, and such a file is at most 64 MB", "It is read-only and was left as it is;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories("data");
        // Each case starts with no file, no .bad copy, and a registry holding only Tables\Drop,
        // the snippets read before.
        std::filesystem::remove_all(kTwSnippetsFile);
        std::filesystem::remove_all(file + ".bad");
        CKtvPRegistry(FALSE, FALSE).DeleteKey(snippets::kRootKey);
        CKtvPRegistry(FALSE, FALSE).CreateKey(snippets::ItemKey("Tables", "Drop"));
        c.make();
        // Two openings per case: the first must show one box with the reason, the second none.
        for (int opening = 0; opening < 2; opening++) {
            SCOPED_TRACE(opening);
            MessageBoxes boxes({IDOK});
            SetupScripted dlg;
            bool shown = false;
            dlg.steps = {[&](SetupScripted& d) {
                d.m_wndTree.Expand(d.m_wndTree.GetRootItem(), TVE_EXPAND);
                shown = Find(d, "Drop") != nullptr;
                d.Press(IDCANCEL);
            }};
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);
            EXPECT_TRUE(shown) << "the snippets read before stay";
            EXPECT_TRUE(CKtvPRegistry(FALSE, TRUE).VerifyKey(snippets::ItemKey("Tables", "Drop")));
            if (opening == 0)
                EXPECT_EQ(boxes.texts, std::vector<std::string>{"The snippets in \"" + file + "\" could not be read (" +
                                                                c.why + ").\n\n" + c.told +
                                                                " the snippets read before are kept."});
            else
                EXPECT_EQ(boxes.texts, std::vector<std::string>{}) << "told once";
        }
        // A file that is not read-only ends up only as the .bad copy; a read-only one stays and no
        // copy appears.
        EXPECT_EQ(std::filesystem::exists(file + ".bad"), !c.readOnly);
        EXPECT_EQ(std::filesystem::exists(kTwSnippetsFile), c.readOnly);
        std::filesystem::remove_all(kTwSnippetsFile);
        std::filesystem::remove_all(file + ".bad");
    }
}

// A Save that cannot write the file names the file and why, keeps the dialog
// open and the file as it was.
TEST_F(SnippetsSetupDlgTest, ASaveThatFailsNamesTheFileAndWhy)
{
    const tw::test::OwnWorkFolder own("save-fails");
    const std::string file = std::filesystem::weakly_canonical(kTwSnippetsFile).string();
    const struct {
        const char* name;
        std::function<void()> make;
        std::string why;
    } cases[] = {
        {"read-only file",
         [] {
             std::filesystem::create_directories("data");
             std::ofstream(kTwSnippetsFile) << "<registry>\n</registry>\n";
             std::filesystem::permissions(kTwSnippetsFile, std::filesystem::perms::owner_read);
         },
         "it is read-only"},
        {"no data folder", [] { std::filesystem::remove_all("data"); }, "The system cannot find the path specified"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins without the data folder; the read-only case then makes the folder with
        // a file in it.
        std::filesystem::remove_all("data");
        CKtvPRegistry(FALSE, FALSE).DeleteKey(snippets::kRootKey);
        CKtvPRegistry(FALSE, FALSE).CreateKey(snippets::ItemKey("Tables", "Drop"));
        c.make();
        const bool existed = std::filesystem::exists(kTwSnippetsFile);
        // The file's text is kept to show that a failed Save leaves it unchanged.
        const std::string before = existed ? apptest::FileText(kTwSnippetsFile) : std::string();
        MessageBoxes boxes({IDOK});
        SetupScripted dlg;
        dlg.steps = {[](SetupScripted& d) { d.Press(CSnippetsSetupDlg::IDC_SAVE); },
                     [](SetupScripted& d) { d.Press(IDCANCEL); }};
        // A failed Save keeps the dialog open, so the second step's Cancel is what ends DoModal.
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "the dialog stays open";
        EXPECT_EQ(boxes.texts, std::vector<std::string>{"The snippets could not be saved to \"" + file + "\": " +
                                                        c.why + ".\n\nThe changes are kept until Tarnwick ends."});
        EXPECT_EQ(std::filesystem::exists(kTwSnippetsFile), existed);
        if (existed) {
            EXPECT_EQ(apptest::FileText(kTwSnippetsFile), before);
        }
        std::filesystem::remove_all("data");
    }
    // The data folder is made again for the tests that follow.
    std::filesystem::create_directories("data");
}

TEST_F(SnippetsSetupDlgTest, DropAsksForAPageWithItemsAndOnlyThen)
{
    // Tables gets two items and Empty none, the two kinds of page Drop treats differently.
    for (const char* key : {"Tables\\Drop", "Tables\\Create", "Empty"})
        CKtvPRegistry(FALSE, FALSE).CreateKey(CString(snippets::kRootKey) + "\\" + key);
    struct Case {
        const char* node;
        int answer;
        std::vector<std::string> asked;
        bool keyLeft;
        CString key;
    } cases[] = {
        {"Tables", IDNO, {"The selected item has child items,do you want to delete all items?"}, true,
         snippets::PageKey("Tables")},
        {"Drop", IDOK, {}, false, snippets::ItemKey("Tables", "Drop")},
        {"Empty", IDOK, {}, false, snippets::PageKey("Empty")},
        {"Tables", IDYES, {"The selected item has child items,do you want to delete all items?"}, false,
         snippets::PageKey("Tables")},
    };
    // The cases run in order on one registry. Tables is still asked about the second time because
    // only Drop was deleted and Create remains. The answer queued for Drop and Empty is never
    // used, since no box appears.
    for (const Case& c : cases) {
        MessageBoxes boxes({c.answer});
        SetupScripted dlg;
        dlg.steps = {[&](SetupScripted& d) {
                         Select(d, c.node);
                         d.Press(CSnippetsSetupDlg::IDC_DROP);
                         EXPECT_EQ(Find(d, c.node) != nullptr, c.keyLeft) << c.node;
                         d.Press(IDCANCEL);
                     }};
        dlg.DoModal();
        EXPECT_EQ(boxes.texts, c.asked) << c.node;
        // The key is checked directly in the registry, separately from the tree node checked
        // inside the step.
        EXPECT_EQ(CKtvPRegistry(FALSE, TRUE).VerifyKey(c.key) != FALSE, c.keyLeft) << c.node;
    }
}

}  // namespace
}  // namespace scriptstest
