// The customise sheet's Keyboard page over a frame with shortcut keys: the
// capture edit turning typed keys into a combination, and assigning,
// removing and resetting keys, each in force at once.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/mfc/CDocManager.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxole.h"
#include "platform/win32/menu/AcceleratorStore.h"
#include "platform/win32/resource/AcceleratorResource.h"
#include "platform/win32/resource/ResourceLoader.h"
#include "platform/win32/resource/ResourceTable.h"
#include "platform/win32/user/BeepTrace.h"
#include "tests/ui/commandbars/CustomizeTestSupport.h"
#include "tests/ui/commandbars/KtvPToolBarTestSupport.h"
#include "ui/commandbars/KtvPKeyboardPage.h"
#include "ui/commandbars/KtvPToolbarCustomize.h"
#include "resources/CustomizeIds.h"
#include "ui/frames/KtvPCodes.h"
#include "ui/frames/KtvPKeyboardManager.h"
#include "ui/frames/KtvRegPath.h"

namespace {

using tw::test::ToolBarTest;
using tw::test::custtest::MessageBoxAnswerer;

constexpr UINT kDocKeysRes = 7130;  // a document kind's shortcut keys: Ctrl+E runs 201

// Registers one resource holding a one-entry accelerator table under kDocKeysRes with the program
// instance, so that LoadAccelerators in the owner tests can find it.
void RegisterKeyboardPageResources()
{
    // These are function-local statics because the entry points into docKeys' bytes, so the buffer
    // and the entry array must outlive the registration.
    static const std::vector<BYTE> docKeys = tw::res::WriteAcceleratorTable({{FVIRTKEY | FCONTROL, 'E', 201}});
    static const tw::ResourceEntry entries[] = {
        {9, nullptr, kDocKeysRes, nullptr, 0, docKeys.data(), static_cast<DWORD>(docKeys.size())},
    };
    // The static bool runs the registration once per process, although every SetUp calls this
    // function.
    static const bool registered =
        tw::RegisterResources(tw::ProgramInstance(), tw::ResourceTable{entries, std::size(entries)});
    (void)registered;
}

// A multi-document template with no document, frame or view class. Its document strings put the
// given name third, after two empty fields, and the Keyboard page lists the template's table under
// that name ("Query" in the tests).
class CKeyPageTemplate : public CMultiDocTemplate {
public:
    CKeyPageTemplate(UINT nIDResource, LPCTSTR lpszName) : CMultiDocTemplate(nIDResource, nullptr, nullptr, nullptr)
    {
        m_strDocStrings = CString("\n\n") + lpszName;
    }
};

// The first CopyAcceleratorTable call, with a null buffer, returns the entry count and sizes the
// vector. The second call fills it. For example, the frame table after Ctrl+Shift+M is assigned
// yields three entries.
std::vector<ACCEL> TableEntries(HACCEL hAccel)
{
    std::vector<ACCEL> entries(static_cast<size_t>(::CopyAcceleratorTable(hAccel, nullptr, 0)));
    ::CopyAcceleratorTable(hAccel, entries.data(), static_cast<int>(entries.size()));
    return entries;
}

class KeyboardPageTest : public ToolBarTest {
protected:
    // Points the application at the frame and at a fresh document manager, so that templates added
    // by one test never reach another. The previous main window and manager are saved for TearDown
    // to put back.
    void SetUp() override
    {
        ToolBarTest::SetUp();
        ASSERT_TRUE(AfxOleInit());
        RegisterKeyboardPageResources();
        app = AfxGetApp();
        oldMainWnd = app->m_pMainWnd;
        app->m_pMainWnd = frame;
        oldDocManager = app->m_pDocManager;
        app->m_pDocManager = new CDocManager;
        // The keyboard manager exists before any sheet is built and is deleted in TearDown before
        // the static CleanUp.
        manager = new CKtvPKeyboardManager;
        // Ctrl+N runs New; Ctrl+O (kept without inverting the menu) runs Open.
        ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'N', 101}, {FVIRTKEY | FCONTROL | FNOINVERT, 'O', 102}};
        // The frame's table starts with two entries. Commands 101 and 102 match the New and Open
        // buttons that OpenSheet adds.
        frame->m_hAccelTable = ::CreateAcceleratorTable(entries, 2);
        tw::menu::AcceleratorStore::Instance().Hold(frame->m_hAccelTable);
        // Counts the KTVM_RESETKEYBOARD messages that Reset All sends to the frame; no other
        // message is recorded.
        frame->m_onMessage = [this](UINT message, WPARAM, LPARAM) {
            if (message == KTVM_RESETKEYBOARD)
                resetMessages++;
        };
    }
    void TearDown() override
    {
        // The hook is cleared first, so that the lambda capturing this cannot run while the
        // windows are destroyed. frame is null when a test has already destroyed it.
        if (frame != nullptr)
            frame->m_onMessage = nullptr;
        // Windows are destroyed and their messages pumped before the document manager, and with it
        // the templates, is deleted.
        tw::test::DestroyTopLevelWindows();
        Pump();
        delete app->m_pDocManager;
        app->m_pDocManager = oldDocManager;
        app->m_pMainWnd = oldMainWnd;
        delete manager;
        CKtvPKeyboardManager::CleanUp();
        ToolBarTest::TearDown();
    }

    static void PumpTranslated() { tw::test::custtest::PumpTranslated(); }

    // Builds the sheet over the frame with two categories. Commands 101 and 102 carry the frame's
    // keys, and 201 carries the document table's Ctrl+E. bDocumentTables asks the page to list
    // document-template tables as well.
    CKtvPToolbarCustomize* OpenSheet(BOOL bDocumentTables = FALSE)
    {
        auto* pSheet = new CKtvPToolbarCustomize(frame, bDocumentTables, 0);
        pSheet->AddButton("File", CKtvPToolbarButton(101, -1, "&New"));
        pSheet->AddButton("File", CKtvPToolbarButton(102, -1, "&Open"));
        pSheet->AddButton("Edit", CKtvPToolbarButton(103, -1, "&Find"));
        pSheet->AddButton("Edit", CKtvPToolbarButton(201, -1, "&Replace"));
        EXPECT_TRUE(pSheet->Create());
        Pump();
        // page is cached for the helpers below, which all act on this sheet's Keyboard page.
        page = pSheet->m_pKeyboardPage;
        tw::test::custtest::ShowPage(pSheet, page);
        EXPECT_TRUE(::IsWindow(page->GetSafeHwnd()));
        return pSheet;
    }

    void SelectCombo(CComboBox& combo, LPCTSTR lpszText)
    {
        // Searches from the last item down for an exact match. When nothing matches, the loop
        // leaves i at -1 and the assertion stops the helper.
        int i = combo.GetCount() - 1;
        for (CString strItem; i >= 0; i--) {
            combo.GetLBText(i, strItem);
            if (strItem == lpszText)
                break;
        }
        ASSERT_GE(i, 0) << lpszText;
        combo.SetCurSel(i);
        // SetCurSel does not notify the parent, so CBN_SELCHANGE is sent by hand to make the page
        // refill its lists.
        page->SendMessage(WM_COMMAND, MAKEWPARAM(combo.GetDlgCtrlID(), CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
        Pump();
    }
    void ClickListItem(CListBox& list, LPCTSTR lpszText)
    {
        // Clicks 4 pixels in from the item's left edge, at its vertical centre, through translated
        // input, so the list's own selection and notification code runs.
        const int i = list.FindStringExact(-1, lpszText);
        ASSERT_GE(i, 0) << lpszText;
        CRect rect;
        list.GetItemRect(i, &rect);
        tw::test::custtest::ClickTranslated(input, list.GetSafeHwnd(), rect.left + 4, rect.CenterPoint().y);
    }
    void ClickWindow(CWnd& wnd)
    {
        tw::test::custtest::ClickCentre(input, wnd.GetSafeHwnd());
    }
    // Arms the capture edit with a click, then presses the modifiers, the key, and lets go.
    void TypeCombination(std::initializer_list<UINT> modifiers, UINT vk)
    {
        // The arming click comes first because the capture edit ignores a key whose press it did
        // not see (see the capture-edit cases).
        ClickWindow(page->m_wndNewKey);
        for (UINT m : modifiers)
            input.KeyDown(m);
        input.KeyStroke(vk);
        for (UINT m : modifiers)
            input.KeyUp(m);
        PumpTranslated();
    }
    static std::vector<std::string> Items(CListBox& list)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < list.GetCount(); i++) {
            CString strText;
            list.GetText(i, strText);
            texts.push_back(static_cast<LPCTSTR>(strText));
        }
        return texts;
    }
    static std::string Text(CWnd& wnd)
    {
        CString strText;
        wnd.GetWindowText(strText);
        return static_cast<LPCTSTR>(strText);
    }
    // The keys typed on the frame reach it as commands through its table.
    std::vector<UINT> CommandsOfKeysOnFrame(std::initializer_list<UINT> modifiers, UINT vk)
    {
        // Commands recorded by earlier calls are cleared, and the frame is activated and focused,
        // with a pump before any key so the focus has settled. An empty result means no table
        // entry matched.
        frame->commands.clear();
        ::SetActiveWindow(frame->GetSafeHwnd());
        frame->SetFocus();
        PumpTranslated();
        for (UINT m : modifiers)
            input.KeyDown(m);
        input.KeyStroke(vk);
        for (UINT m : modifiers)
            input.KeyUp(m);
        PumpTranslated();
        return frame->commands;
    }

    CWinApp* app = nullptr;
    CWnd* oldMainWnd = nullptr;
    CDocManager* oldDocManager = nullptr;
    CKtvPKeyboardManager* manager = nullptr;
    CKtvPKeyboardPage* page = nullptr;
    // Number of KTVM_RESETKEYBOARD messages the frame has received since SetUp.
    int resetMessages = 0;
};

// --- the capture edit ----------------------------------------------------------------------------

TEST_F(KeyboardPageTest, CaptureEditTurnsKeySequencesIntoOneCombination)
{
    // Repeat sends a key-down marked as auto-repeat, as a held key produces.
    enum Step { Down, Up, Repeat };
    struct Event {
        Step step;
        UINT vk;
    };
    // Each case gives the events after arming and the edit's expected text, its IsKeyDefined
    // result, and the fVirt and key of its accelerator. armByClick false focuses with SetFocus
    // instead of a click.
    struct Case {
        const char* name;
        bool armByClick;
        std::vector<Event> events;
        const char* text;
        BOOL defined;
        BYTE fVirt;
        WORD key;
    } const cases[] = {
        {"modifiers held show alone", true, {{Down, VK_CONTROL}, {Down, VK_SHIFT}}, "Ctrl+Shift+", FALSE,
         FCONTROL | FSHIFT, 0},
        {"Ctrl held, K, Ctrl released", true,
         {{Down, VK_CONTROL}, {Down, 'K'}, {Up, 'K'}, {Up, VK_CONTROL}}, "Ctrl+K", TRUE, FVIRTKEY | FCONTROL, 'K'},
        {"a modifier let go before the key", true,
         {{Down, VK_CONTROL}, {Up, VK_CONTROL}, {Down, 'K'}, {Up, 'K'}}, "K", TRUE, FVIRTKEY, 'K'},
        {"a second key starts again", true,
         {{Down, VK_CONTROL}, {Down, 'K'}, {Up, 'K'}, {Up, VK_CONTROL}, {Down, 'L'}, {Up, 'L'}}, "L", TRUE,
         FVIRTKEY, 'L'},
        {"auto-repeat keeps the combination", true,
         {{Down, VK_SHIFT}, {Down, VK_F5}, {Repeat, VK_F5}, {Repeat, VK_F5}, {Up, VK_F5}, {Up, VK_SHIFT}},
         "Shift+F5", TRUE, FVIRTKEY | FSHIFT, VK_F5},
        {"Alt is captured too", true, {{Down, VK_MENU}, {Down, VK_F7}, {Up, VK_F7}, {Up, VK_MENU}}, "Alt+F7", TRUE,
         FVIRTKEY | FALT, VK_F7},
        {"Esc clears", true, {{Down, 'K'}, {Up, 'K'}, {Down, VK_ESCAPE}, {Up, VK_ESCAPE}}, "", FALSE, 0, 0},
        {"Shift+Tab is a combination", true, {{Down, VK_SHIFT}, {Down, VK_TAB}, {Up, VK_TAB}, {Up, VK_SHIFT}},
         "Shift+Tab", TRUE, FVIRTKEY | FSHIFT, VK_TAB},
        {"focus by keyboard swallows the first key", false, {{Down, 'K'}, {Up, 'K'}}, "", FALSE, 0, 0},
        // A key pressed before the box was armed and let go in it is no key the user chose.
        {"a key only released after arming is dropped", true, {{Up, 'K'}}, "", FALSE, 0, 0},
        {"then the next key counts", false, {{Down, 'K'}, {Up, 'K'}, {Down, 'J'}, {Up, 'J'}}, "J", TRUE, FVIRTKEY,
         'J'},
    };
    OpenSheet();
    CKtvPKeyAssignEdit& edit = page->m_wndNewKey;
    ASSERT_TRUE(edit.IsWindowEnabled());
    // Each case moves the focus away and calls ResetKey first, so no case inherits the previous
    // combination or armed state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page->m_wndCommandsList.SetFocus();
        PumpTranslated();
        edit.ResetKey();
        if (c.armByClick)
            ClickWindow(edit);
        else
            edit.SetFocus();
        PumpTranslated();
        for (const Event& e : c.events) {
            if (e.step == Up)
                input.KeyUp(e.vk);
            else
                input.KeyDown(e.vk, e.step == Repeat);
            PumpTranslated();
        }
        EXPECT_EQ(Text(edit), c.text);
        EXPECT_EQ(edit.IsKeyDefined(), c.defined);
        // With modifiers held and no key, fVirt keeps FCONTROL | FSHIFT without FVIRTKEY while key
        // stays 0, and the combination is not defined.
        EXPECT_EQ(edit.GetAccel()->fVirt, c.fVirt);
        EXPECT_EQ(edit.GetAccel()->key, c.key);
    }

    // Tab alone clears the edit and still moves the focus on.
    page->m_wndCommandsList.SetFocus();
    // The edit is armed again, because the loop's last case ended with focus set by SetFocus.
    ClickWindow(edit);
    input.KeyStroke('K');
    PumpTranslated();
    ASSERT_EQ(Text(edit), "K");
    input.KeyStroke(VK_TAB);
    PumpTranslated();
    EXPECT_EQ(Text(edit), "");
    EXPECT_FALSE(edit.IsKeyDefined());
    EXPECT_NE(::GetFocus(), edit.GetSafeHwnd());
}

// --- assigning and removing -----------------------------------------------------------------------

TEST_F(KeyboardPageTest, AssignedKeyWorksAtOnceAndShowsUnderCurrentKeys)
{
    OpenSheet();
    // The owner combo starts on "Default", the frame's own table.
    EXPECT_EQ(Text(page->m_wndViewTypeList), "Default");
    SelectCombo(page->m_wndCategoryList, "File");
    ClickListItem(page->m_wndCommandsList, "New");
    EXPECT_EQ(Items(page->m_wndCurrentKeysList), std::vector<std::string>{"Ctrl+N"});

    // Ctrl+Shift+M has no entry in the frame's table, so the page shows "[Unassigned]" and enables
    // Assign.
    TypeCombination({VK_CONTROL, VK_SHIFT}, 'M');
    EXPECT_EQ(Text(page->m_wndNewKey), "Ctrl+Shift+M");
    EXPECT_STREQ(page->m_strAssignedTo, "[Unassigned]");
    EXPECT_TRUE(page->m_wndAssignedToTitle.IsWindowVisible());
    ASSERT_TRUE(page->m_wndAssignButton.IsWindowEnabled());

    // After Assign, the current-keys list gains the new key after the old one, the edit empties,
    // Assign greys, and the focus returns to the commands list.
    ClickWindow(page->m_wndAssignButton);
    EXPECT_EQ(Items(page->m_wndCurrentKeysList), (std::vector<std::string>{"Ctrl+N", "Ctrl+Shift+M"}));
    EXPECT_EQ(Text(page->m_wndNewKey), "");
    EXPECT_FALSE(page->m_wndAssignButton.IsWindowEnabled());
    EXPECT_EQ(::GetFocus(), page->m_wndCommandsList.GetSafeHwnd());

    // The frame runs the command for the new key, and the old key still works.
    EXPECT_EQ(CommandsOfKeysOnFrame({VK_CONTROL, VK_SHIFT}, 'M'), std::vector<UINT>{101});
    EXPECT_EQ(CommandsOfKeysOnFrame({VK_CONTROL}, 'N'), std::vector<UINT>{101});

    // A workspace save stores the table with the new entry.
    const std::vector<ACCEL> inForce = TableEntries(frame->m_hAccelTable);
    ASSERT_EQ(inForce.size(), 3u);
    EXPECT_EQ(inForce[2].fVirt, FVIRTKEY | FCONTROL | FSHIFT);
    EXPECT_EQ(inForce[2].key, 'M');
    EXPECT_EQ(inForce[2].cmd, 101);
    // SaveState writes under the name "KeyboardPageTest", and LoadAcceleratorState reads back from
    // the path KtvGetRegPath builds from the same two names. The handle it fills is destroyed at
    // the end of the test.
    ASSERT_TRUE(manager->SaveState("KeyboardPageTest", frame));
    HACCEL hStored = nullptr;
    ASSERT_TRUE(manager->LoadAcceleratorState(KtvGetRegPath("KtvPKeyboardManager", "KeyboardPageTest"), 0, hStored));
    const std::vector<ACCEL> stored = TableEntries(hStored);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[2].key, 'M');
    EXPECT_EQ(stored[2].cmd, 101);
    ::DestroyAcceleratorTable(hStored);
}

// Find has no key of its own, so each typed combination is looked up among the other commands'
// entries.
TEST_F(KeyboardPageTest, KeyBoundInTheTableNamesItsCommandAndCannotBeAssigned)
{
    OpenSheet();
    SelectCombo(page->m_wndCategoryList, "Edit");
    ClickListItem(page->m_wndCommandsList, "Find");
    struct Case {
        UINT vk;
        const char* owner;
    } const cases[] = {
        {'N', "New"},
        // Bound with FNOINVERT: still the same key.
        {'O', "Open"},
    };
    // For each key bound to another command, the owner's menu text shows without its ampersand,
    // and Assign stays disabled so the binding cannot be duplicated.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        TypeCombination({VK_CONTROL}, c.vk);
        EXPECT_STREQ(page->m_strAssignedTo, c.owner);
        EXPECT_TRUE(page->m_wndAssignedToTitle.IsWindowVisible());
        EXPECT_FALSE(page->m_wndAssignButton.IsWindowEnabled());
    }
}

// Remove stays disabled until a key is selected in the current-keys list.
TEST_F(KeyboardPageTest, RemovedKeyStopsWorkingAndTheOtherKeysStay)
{
    OpenSheet();
    SelectCombo(page->m_wndCategoryList, "File");
    ClickListItem(page->m_wndCommandsList, "New");
    EXPECT_FALSE(page->m_wndRemoveButton.IsWindowEnabled());
    ClickListItem(page->m_wndCurrentKeysList, "Ctrl+N");
    ASSERT_TRUE(page->m_wndRemoveButton.IsWindowEnabled());
    ClickWindow(page->m_wndRemoveButton);

    EXPECT_TRUE(Items(page->m_wndCurrentKeysList).empty());
    EXPECT_FALSE(page->m_wndRemoveButton.IsWindowEnabled());
    // The removal is in force at once: Ctrl+N no longer reaches the frame, while Ctrl+O still runs
    // 102 and is still listed under Open.
    EXPECT_TRUE(CommandsOfKeysOnFrame({VK_CONTROL}, 'N').empty());
    EXPECT_EQ(CommandsOfKeysOnFrame({VK_CONTROL}, 'O'), std::vector<UINT>{102});
    ClickListItem(page->m_wndCommandsList, "Open");
    EXPECT_EQ(Items(page->m_wndCurrentKeysList), std::vector<std::string>{"Ctrl+O"});
}

// A table cannot lose its last key: the page says so and keeps showing the key in force.
TEST_F(KeyboardPageTest, RemovingTheLastKeyOfATableIsRefusedVisibly)
{
    // Removing Ctrl+N first leaves Ctrl+O as the table's only entry.
    OpenSheet();
    SelectCombo(page->m_wndCategoryList, "File");
    ClickListItem(page->m_wndCommandsList, "New");
    ClickListItem(page->m_wndCurrentKeysList, "Ctrl+N");
    ClickWindow(page->m_wndRemoveButton);
    ClickListItem(page->m_wndCommandsList, "Open");
    ClickListItem(page->m_wndCurrentKeysList, "Ctrl+O");

    tw::user::ResetBeepTrace();
    // The answerer dismisses the refusal box with OK. One box, a non-empty text and a beep show
    // the refusal, and m_nAccelSize stays 1.
    MessageBoxAnswerer answerer(IDOK);
    ClickWindow(page->m_wndRemoveButton);
    ASSERT_EQ(answerer.boxes, 1);
    EXPECT_NE(answerer.texts.size(), 0u);
    EXPECT_FALSE(tw::user::BeepTrace().empty());
    EXPECT_EQ(Items(page->m_wndCurrentKeysList), std::vector<std::string>{"Ctrl+O"});
    EXPECT_EQ(page->m_nAccelSize, 1);
    EXPECT_EQ(CommandsOfKeysOnFrame({VK_CONTROL}, 'O'), std::vector<UINT>{102});
}

// --- owners and Reset All ---------------------------------------------------------------------------

TEST_F(KeyboardPageTest, DocumentTablesAreListedOncePerResourceAndResetAllRestoresThem)
{
    // Both templates use the same resource and share one HACCEL, so the page lists a single
    // "Query" entry before "Default". The second template's name never appears.
    auto* pFirst = new CKeyPageTemplate(kDocKeysRes, "Query");
    auto* pSecond = new CKeyPageTemplate(kDocKeysRes, "Query again");
    pFirst->m_hAccelTable = ::LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(kDocKeysRes));
    pSecond->m_hAccelTable = pFirst->m_hAccelTable;
    // Only the first template's handle is held, since the second shares it.
    tw::menu::AcceleratorStore::Instance().Hold(pFirst->m_hAccelTable);
    app->AddDocTemplate(pFirst);
    app->AddDocTemplate(pSecond);

    OpenSheet(TRUE);
    std::vector<std::string> owners;
    for (int i = 0; i < page->m_wndViewTypeList.GetCount(); i++) {
        CString strText;
        page->m_wndViewTypeList.GetLBText(i, strText);
        owners.push_back(static_cast<LPCTSTR>(strText));
    }
    EXPECT_EQ(owners, (std::vector<std::string>{"Query", "Default"}));
    EXPECT_EQ(Text(page->m_wndViewTypeList), "Default");

    SelectCombo(page->m_wndViewTypeList, "Query");
    SelectCombo(page->m_wndCategoryList, "Edit");
    ClickListItem(page->m_wndCommandsList, "Replace");
    EXPECT_EQ(Items(page->m_wndCurrentKeysList), std::vector<std::string>{"Ctrl+E"});
    TypeCombination({VK_CONTROL}, 'R');
    ClickWindow(page->m_wndAssignButton);
    // The assignment is seen through the second template's handle as well, which now has Ctrl+E
    // and Ctrl+R.
    EXPECT_EQ(TableEntries(pSecond->m_hAccelTable).size(), 2u);

    {
        // No keeps everything.
        MessageBoxAnswerer answerer(IDNO);
        // The Reset All button has no member on the page, so it is found by its control id.
        ClickWindow(*page->GetDlgItem(IDC_KTVP_KEY_RESET_ALL));
        EXPECT_EQ(answerer.boxes, 1);
    }
    // After No, no reset message reaches the frame and Ctrl+R stays listed.
    EXPECT_EQ(resetMessages, 0);
    EXPECT_EQ(Items(page->m_wndCurrentKeysList), (std::vector<std::string>{"Ctrl+E", "Ctrl+R"}));
    {
        MessageBoxAnswerer answerer(IDYES);
        ClickWindow(*page->GetDlgItem(IDC_KTVP_KEY_RESET_ALL));
        ASSERT_EQ(answerer.texts.size(), 1u);
        EXPECT_EQ(answerer.texts[0],
                  "All your changes will be lost! Do you really want to reset the keyboard assignments?");
    }
    // After Yes, one reset message is sent and the shared table is back to its single resource
    // entry, Ctrl+E.
    EXPECT_EQ(resetMessages, 1);
    EXPECT_EQ(TableEntries(pFirst->m_hAccelTable).size(), 1u);
    EXPECT_EQ(Items(page->m_wndCurrentKeysList), std::vector<std::string>{"Ctrl+E"});
    tw::test::DestroyTopLevelWindows();
    // Nulling frame makes TearDown skip clearing its message hook.
    frame = nullptr; // the frame deleted itself with its window
    Pump();
}

TEST_F(KeyboardPageTest, WithoutDocumentTablesOnlyTheFramesTableIsOffered)
{
    // A template with a table is registered, yet with FALSE the owner combo holds only "Default".
    auto* pTemplate = new CKeyPageTemplate(kDocKeysRes, "Query");
    pTemplate->m_hAccelTable = ::LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(kDocKeysRes));
    app->AddDocTemplate(pTemplate);
    OpenSheet(FALSE);
    EXPECT_EQ(page->m_wndViewTypeList.GetCount(), 1);
    EXPECT_EQ(Text(page->m_wndViewTypeList), "Default");
}

TEST_F(KeyboardPageTest, AnOwnerWithoutAnIconOfItsOwnShowsTheApplicationIcon)
{
    // The frame's window class has no icon, which this test depends on.
    ASSERT_EQ(::GetClassLongPtr(frame->GetSafeHwnd(), GCL_HICON), 0);
    OpenSheet(FALSE);
    const HICON stock = ::LoadIcon(nullptr, IDI_APPLICATION);
    ASSERT_NE(stock, nullptr);
    // STM_GETICON reads the icon that the page's icon static shows.
    const HICON shown = reinterpret_cast<HICON>(page->SendDlgItemMessage(IDC_KTVP_KEY_ICON, STM_GETICON, 0, 0));
    EXPECT_EQ(shown, stock);
}

TEST_F(KeyboardPageTest, PageIsShownOnlyWithAKeyboardManagerAndAFrameTable)
{
    {
        // Both sheets are only constructed, never created. GetPageIndex gives the Keyboard page's
        // place in the page set, or -1 when it was not added.
        CKtvPToolbarCustomize sheet(frame, FALSE, 0);
        EXPECT_EQ(sheet.GetPageIndex(sheet.m_pKeyboardPage), 2);
    }
    const HACCEL hAccel = frame->m_hAccelTable;
    // With no frame table, the Keyboard page is left out of the sheet. The handle is put back so
    // TearDown finds the table as SetUp made it.
    frame->m_hAccelTable = nullptr;
    {
        CKtvPToolbarCustomize sheet(frame, FALSE, 0);
        EXPECT_EQ(sheet.GetPageIndex(sheet.m_pKeyboardPage), -1);
    }
    frame->m_hAccelTable = hAccel;
}

TEST_F(KeyboardPageTest, Screenshot)
{
    CKtvPToolbarCustomize* pSheet = OpenSheet();
    SelectCombo(page->m_wndCategoryList, "File");
    ClickListItem(page->m_wndCommandsList, "New");
    // Ctrl+O belongs to Open, so the shot shows a combination typed for New with another command
    // named as its owner.
    TypeCombination({VK_CONTROL}, 'O');
    // The sheet and all its children are redrawn synchronously, so the capture does not pick up
    // stale pixels.
    pSheet->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    EXPECT_TRUE(tw::test::custtest::SaveWindowShot(pSheet, "customize-keyboard.png"));
}

}  // namespace
