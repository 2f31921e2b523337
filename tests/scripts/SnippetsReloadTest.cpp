// Tools/Snippet Setup from the main window's command: after Save the
// Snippets pane shows the pages saved, after Cancel the ones it showed.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scripts/SnippetStore.h"
#include "scripts/SnippetsSetupDlg.h"
#include "tests/app/mainwindow/MainWindowFixture.h"
#include "tests/scripts/DialogSteps.h"
#include "tests/session/LogonTestSupport.h"
#include "ui/controls/KtvPBaseTabWnd.h"
#include "ui/frames/KtvPRegistry.h"

namespace scriptstest {
namespace {

// Checks that the main window's snippet setup command refreshes the Snippets pane only after Save.
// The snippet file written before start-up gives pages Alpha (items a1, a2) and Beta. Each case
// then edits the registry from inside the dialog and closes it with Cancel or Save. Window
// properties set on the list windows beforehand show whether the pane made new lists or kept the
// old ones.
constexpr const char* kReloadSnippetFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<registry>\r\n"
    " <k name=\"HKEY_CURRENT_USER\"><k name=\"Software\"><k name=\"Corvane\"><k name=\"Tarnwick\">\r\n"
    "  <k name=\"Snippets\">\r\n"
    "   <k name=\"Alpha\"><k name=\"a1\"></k><k name=\"a2\"></k></k>\r\n"
    "   <k name=\"Beta\"></k>\r\n"
    "  </k>\r\n"
    " </k></k></k></k>\r\n"
    "</registry>\r\n";

class SnippetsReloadTest : public tw::test::MainWindowTest {
protected:
    void BeforeStart() override
    {
        std::filesystem::create_directories("data");
        std::ofstream(kTwSnippetsFile, std::ios::binary) << kReloadSnippetFile;
    }

    // Returns the pane's tab labels in tab order, or none when the pane has no tab window.
    std::vector<std::string> PaneLabels()
    {
        std::vector<std::string> labels;
        CKtvPBaseTabWnd* pPages = frame->m_wndSnippets.GetUnderlinedWindow();
        for (int i = 0; pPages != nullptr && i < pPages->GetTabsNum(); i++) {
            CString label;
            pPages->GetTabLabel(i, label);
            labels.emplace_back(label);
        }
        return labels;
    }

    // Collects each list's window text, the page name it stands for, and flags any list whose
    // window is gone.
    std::vector<std::string> ListNames()
    {
        std::vector<std::string> names;
        for (auto& pList : frame->m_SnippetLists) {
            EXPECT_TRUE(::IsWindow(pList->GetSafeHwnd())) << "a list kept without its window";
            CString name;
            pList->GetWindowText(name);
            names.emplace_back(name);
        }
        return names;
    }

    static void Cancel(HWND hDlg) { DialogSteps::Press(hDlg, IDCANCEL); }
    static void Save(HWND hDlg) { DialogSteps::Press(hDlg, CSnippetsSetupDlg::IDC_SAVE); }
};

TEST_F(SnippetsReloadTest, ThePaneShowsWhatSaveKeptAndKeepsItsPagesOnCancel)
{
    ASSERT_EQ(PaneLabels(), (std::vector<std::string>{"Alpha", "Beta"}));
    // The dialog imports the snippet file when it opens; the step then
    // changes the registry behind it.
    struct Case {
        void (*close)(HWND);
        std::vector<const char*> dropPages;
        const char* addItem;  // page\item
        std::vector<std::string> pages;
        bool rebuilt;
    } cases[] = {
        {&Cancel, {"Alpha"}, "Gamma\\g1", {"Alpha", "Beta"}, false},
        {&Save, {"Alpha", "Beta"}, "Delta\\d1", {"Delta", "Gamma"}, true},
    };
    // The cases run in order on one main window. Gamma\g1, created during the cancelled step, is
    // still in the registry at the second step, so Save shows Gamma beside Delta.
    for (const Case& c : cases) {
        // The lists shown before the step carry a mark; lists made again do
        // not, even where they take the old ones' addresses or handles.
        constexpr const char* kShownBefore = "SnippetsReloadTest.ShownBefore";
        for (auto& pList : frame->m_SnippetLists)
            ::SetProp(pList->GetSafeHwnd(), kShownBefore, reinterpret_cast<HANDLE>(1));
        logontest::MessageBoxes boxes;
        DialogSteps dialogs({[&](HWND hDlg) {
            CKtvPRegistry registry(FALSE, FALSE);
            for (const char* page : c.dropPages)
                registry.DeleteKey(snippets::PageKey(page));
            if (c.addItem != nullptr)
                registry.CreateKey(CString(snippets::kRootKey) + "\\" + c.addItem);
            c.close(hDlg);
        }});
        // The command is sent synchronously; the test expects it to open exactly one dialog, the
        // one whose step runs above.
        frame->SendMessage(WM_COMMAND, 40269);
        Pump();
        EXPECT_EQ(dialogs.captions, std::vector<std::string>{"Snippets Setup Editor"});
        EXPECT_EQ(PaneLabels(), c.pages);
        // The lists must match the tabs one for one, with the same names in the same order.
        EXPECT_EQ(ListNames(), c.pages);
        bool bAnyShownBefore = false;
        for (auto& pList : frame->m_SnippetLists)
            bAnyShownBefore = bAnyShownBefore || ::GetProp(pList->GetSafeHwnd(), kShownBefore) != nullptr;
        // After Cancel at least one list must keep its mark; after Save none may.
        EXPECT_EQ(!bAnyShownBefore, c.rebuilt);
    }
    // The saved page's list holds its item.
    ASSERT_EQ(frame->m_SnippetLists.size(), 2u);
    CString item;
    // The first list is Delta's, and its one row is d1, the item the Save case created.
    frame->m_SnippetLists[0]->GetText(0, item);
    EXPECT_STREQ(item, "d1");
}

}  // namespace
}  // namespace scriptstest
