// Repository file windows opened from the Depot pane: the file's text shown
// unmodified, Save asking for a file, a missing file said, File/New opening
// numbered empty windows, the editor's context menu and snippets going in.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "editctrl/KtvPEditCtrl.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/kernel/GlobalMemory.h"
#include "scripts/RepositoryFile.h"
#include "scripts/SnippetNameDlg.h"
#include "scripts/SnippetStore.h"
#include "tests/scripts/DialogSteps.h"
#include "tests/scripts/RepositoryTestSupport.h"
#include "tests/session/LogonTestSupport.h"

namespace scriptstest {
namespace {

using logontest::MessageBoxes;

std::string FileText(const char* path)
{
    // Binary mode keeps "\r\n" as written, so the expected file texts spell out their line ends.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Turns "\r\n" into "\n", so the editor text compares the same whatever line ends it holds.
std::string Unix(CString text)
{
    text.Replace("\r\n", "\n");
    return static_cast<LPCTSTR>(text);
}

class RepositoryWindowTest : public RepositoryTest {
protected:
    void SetUp() override
    {
        RepositoryTest::SetUp();
        std::filesystem::create_directories("data");
        // Reset puts the sample in place, so each test starts from the sample shown.
        Reset();
    }

    // Double-clicks the entry's node as a user opens it.
    void OpenEntry(const std::string& path)
    {
        HTREEITEM hNode = Node(path);
        ASSERT_NE(hNode, nullptr) << path;
        Tree().EnsureVisible(hNode);
        CRect rect;
        Tree().GetItemRect(hNode, rect, TRUE);
        // A double click at the label's centre, as a user opens an entry.
        DoubleClick(Tree().GetSafeHwnd(), rect.CenterPoint().x, rect.CenterPoint().y);
        Pump();
    }

    CRepositoryEditView* ActiveView()
    {
        // Null when no MDI child is active or its view is not a repository view.
        CMDIChildWnd* pChild = frame->MDIGetActive();
        return pChild != nullptr ? dynamic_cast<CRepositoryEditView*>(pChild->GetActiveView()) : nullptr;
    }

    int RepositoryWindows()
    {
        int n = 0;
        // Counts only the MDI client's children that are repository frames; other child windows
        // are skipped.
        for (CWnd* pWnd = CWnd::FromHandle(::GetWindow(frame->m_hWndMDIClient, GW_CHILD)); pWnd != nullptr;
             pWnd = pWnd->GetWindow(GW_HWNDNEXT))
            n += dynamic_cast<CChildRepositoryFrame*>(pWnd) != nullptr ? 1 : 0;
        return n;
    }
};

TEST_F(RepositoryWindowTest, AnEntryOpensItsFileUnmodifiedEachTimeInAWindowOfItsOwn)
{
    // Opening the same entry twice gives two windows, so the count must equal i on each pass.
    for (int i = 1; i <= 2; i++) {
        MessageBoxes boxes;
        OpenEntry("Archive/q1");
        CRepositoryEditView* pView = ActiveView();
        ASSERT_NE(pView, nullptr);
        EXPECT_STREQ(pView->GetDocument()->GetTitle(), "Repository File - q1");
        EXPECT_EQ(Unix(pView->GetEditCtrl()->GetText()), "select 1\nfrom t\n");
        EXPECT_FALSE(pView->GetDocument()->IsModified());
        EXPECT_EQ(RepositoryWindows(), i);
        EXPECT_TRUE(boxes.texts.empty());
    }
}

// A folder and an entry made in the pane open a window whose first Save asks
// for a file, proposing the title's first word; the entry's file stays as it was,
// the window takes the saved file's name, and later saves write it unasked.
TEST_F(RepositoryWindowTest, SaveAsksForAFileAndTheWindowTakesItsName)
{
    // The entry's file is created with a CRLF ending, so the save below can be checked to leave it
    // untouched.
    std::ofstream("scripts/new.sql", std::ios::binary) << "-- new\r\n";
    Tree().SelectItem(nullptr);
    {
        // The steps serve the dialogs in order: the first fills the folder name, the second the
        // entry.
        DialogSteps dialogs({[](HWND hDlg) {
                                 DialogSteps::SetText(hDlg, CSnippetNameDlg::IDC_NAME, "Daily");
                                 DialogSteps::Press(hDlg, IDOK);
                             },
                             [](HWND hDlg) {
                                 DialogSteps::SetText(hDlg, CRepositoryItemDlg::IDC_DISPLAY_NAME, "Daily Report");
                                 DialogSteps::SetText(hDlg, CRepositoryItemDlg::IDC_FILE_PATH, "scripts/new.sql");
                                 DialogSteps::Press(hDlg, IDOK);
                             }});
        // 40262 and 40263 are the numbers the bar test calls kNewFolder and kNewItem.
        Bar().SendMessage(WM_COMMAND, 40262);
        Pump();
        Select("Daily");
        Bar().SendMessage(WM_COMMAND, 40263);
        Pump();
    }
    Select("Daily/Daily Report");
    // The command sent here opens a window on the selected entry, as the text check below shows.
    Bar().SendMessage(WM_COMMAND, 40264);
    Pump();
    CRepositoryEditView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(Unix(pView->GetEditCtrl()->GetText()), "-- new\n");

    // An absolute path, so the file dialog gets a full path in its edit field.
    const std::string saved = std::filesystem::absolute("saved.sql").string();
    std::filesystem::remove(saved);
    pView->GetEditCtrl()->SetText("select 2\nfrom u");
    pView->GetDocument()->SetModifiedFlag(TRUE);
    std::string proposed;
    {
        DialogSteps dialogs({[&](HWND hDlg) {
            // The proposed name is read from edt1 before it is overwritten with the target path.
            proposed = DialogSteps::Text(hDlg, edt1);
            DialogSteps::SetText(hDlg, edt1, saved);
            DialogSteps::Press(hDlg, IDOK);
        }});
        frame->MDIGetActive()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
        Pump();
        EXPECT_EQ(dialogs.captions.size(), 1u) << "Save asks for a file name";
    }
    EXPECT_EQ(proposed, "Repository.sql") << "the title up to its first blank";
    EXPECT_EQ(FileText("scripts/new.sql"), "-- new\r\n") << "the entry's file is written only when chosen";
    // The "\n" typed into the editor is written as "\r\n".
    EXPECT_EQ(FileText(saved.c_str()), "select 2\r\nfrom u");
    EXPECT_STREQ(pView->GetDocument()->GetTitle(), "saved.sql");
    EXPECT_FALSE(pView->GetDocument()->IsModified());

    pView->GetEditCtrl()->SetText("select 3");
    pView->GetDocument()->SetModifiedFlag(TRUE);
    // A DialogSteps with no steps only records the captions of any dialogs that open.
    DialogSteps dialogs;
    frame->MDIGetActive()->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    Pump();
    EXPECT_TRUE(dialogs.captions.empty()) << "a saved window asks no more";
    EXPECT_EQ(FileText(saved.c_str()), "select 3");
    std::filesystem::remove(saved);
}

// Closing a window just opened from an entry asks nothing: its text is the file's.
TEST_F(RepositoryWindowTest, AJustOpenedEntryClosesWithoutAQuestion)
{
    OpenEntry("Archive/q1");
    ASSERT_NE(ActiveView(), nullptr);
    MessageBoxes boxes;
    frame->MDIGetActive()->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    EXPECT_EQ(RepositoryWindows(), 0);
}

TEST_F(RepositoryWindowTest, AMissingFileIsSaidAndTheWindowStaysEmpty)
{
    MessageBoxes boxes;
    // q2's file is never created by PutSampleRepository.
    OpenEntry("Archive/q2");
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"This file hasn't existed."});
    CRepositoryEditView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    EXPECT_STREQ(pView->GetDocument()->GetTitle(), "Repository File - q2");
    EXPECT_EQ(pView->GetEditCtrl()->GetTextLength(), 0);
}

TEST_F(RepositoryWindowTest, FileNewInARepositoryWindowOpensNumberedEmptyOnes)
{
    OpenEntry("Archive/q1");
    MessageBoxes boxes;
    int nFirst = -1;
    for (int i = 0; i < 2; i++) {
        // Sent twice; each time a new repository window must open whose number is one more than
        // the last, whatever the first number is.
        frame->MDIGetActive()->SendMessage(WM_COMMAND, 57600);
        Pump();
        CRepositoryEditView* pView = ActiveView();
        ASSERT_NE(pView, nullptr) << "File/New opened something else";
        const CString title = pView->GetDocument()->GetTitle();
        int n = -1;
        ASSERT_EQ(sscanf(title, "Repository File - Untitled_%d", &n), 1) << title;
        if (nFirst < 0)
            nFirst = n;
        EXPECT_EQ(n, nFirst + i);
        EXPECT_EQ(pView->GetEditCtrl()->GetTextLength(), 0);
    }
    // Three windows: the entry's own and the two new ones.
    EXPECT_EQ(RepositoryWindows(), 3);
    EXPECT_TRUE(boxes.texts.empty());
}

// The editor's menu greys what cannot apply to its text and the clipboard.
TEST_F(RepositoryWindowTest, TheContextMenuGreysWhatCannotApply)
{
    constexpr UINT kCut = 57635, kCopy = 57634, kPaste = 57637, kSelectAll = 57642, kClearAll = 57633, kUndo = 57643;
    OpenEntry("Archive/q1");
    CRepositoryEditView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    struct Case {
        const char* text;
        bool select;
        const char* clipboard;
        std::vector<UINT> greyed;
    } cases[] = {
        {"", false, nullptr, {kCut, kCopy, kPaste, kSelectAll, kClearAll}},
        {"", false, "x", {kCut, kCopy, kSelectAll, kClearAll}},
        {"select 1", false, nullptr, {kCut, kCopy, kPaste}},
        {"select 1", true, "x", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.select ? " selected" : ""));
        ASSERT_TRUE(::OpenClipboard(pView->GetSafeHwnd()));
        ::EmptyClipboard();
        if (c.clipboard != nullptr) {
            // Two bytes hold "x" and its terminating null.
            HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, 2);
            memcpy(::GlobalLock(hText), c.clipboard, 2);
            ::GlobalUnlock(hText);
            ::SetClipboardData(CF_TEXT, hText);
        }
        ::CloseClipboard();
        pView->GetEditCtrl()->SetText(c.text);
        // (0, 3) selects "sel"; (0, 0) selects nothing.
        pView->GetEditCtrl()->SetSel(0, c.select ? 3 : 0);
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(146));
        CMenu* pPopup = menu.GetSubMenu(0);
        pView->PrepareContextMenu(*pPopup);
        // kUndo is in no case's list, so it must stay enabled in all four cases.
        for (UINT nID : {kCut, kCopy, kPaste, kSelectAll, kClearAll, kUndo}) {
            const bool grey = (pPopup->GetMenuState(nID, MF_BYCOMMAND) & MF_GRAYED) != 0;
            const bool expected = std::find(c.greyed.begin(), c.greyed.end(), nID) != c.greyed.end();
            EXPECT_EQ(grey, expected) << nID;
        }
    }
}

// A snippet double-clicked in the Snippets pane lands in an active repository window.
TEST_F(RepositoryWindowTest, SnippetsGoIntoTheActiveRepositoryWindow)
{
    OpenEntry("Archive/q1");
    CRepositoryEditView* pView = ActiveView();
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(snippets::InsertionTarget(frame), pView->GetEditCtrl());
    pView->GetEditCtrl()->SetSel(0, 0);
    // The caret sits at the start, so the snippet goes in before the file's first line.
    ASSERT_TRUE(snippets::InsertIntoActiveEditor(frame, "-- head\r\n"));
    EXPECT_EQ(Unix(pView->GetEditCtrl()->GetText()), "-- head\nselect 1\nfrom t\n");
    // As in a query window, the insertion leaves nothing to undo.
    EXPECT_FALSE(pView->GetEditCtrl()->CanUndo());
}

}  // namespace
}  // namespace scriptstest
