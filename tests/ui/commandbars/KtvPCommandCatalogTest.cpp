// The customise sheet's command catalogue, filled from menus built the way a
// menu resource loads: categories per top-level menu, display and path names,
// duplicates, commands that may not be offered, user tools, replacement and
// the category fillers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CListBox.h"
#include "platform/mfc/CMenu.h"
#include "tests/support/ui/KtvUiTestSetup.h"
#include "tests/ui/commandbars/KtvPToolBarTestSupport.h"
#include "tests/support/window/HeadlessWindowTest.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/commandbars/KtvPToolbarButton.h"
#include "ui/commandbars/KtvPToolbarCustomize.h"
#include "ui/commandbars/KtvPToolbarMenuButton.h"
#include "ui/commandbars/KtvPUserTool.h"

// A button kind of the application's own, to see ReplaceButton put it in place.
class CatalogDateButton : public CKtvPToolbarButton {
    // DECLARE_SERIAL here and IMPLEMENT_SERIAL below give the class runtime class information,
    // which the replace test needs so that IsKindOf(RUNTIME_CLASS(CatalogDateButton)) can tell the
    // new button kind from the base kind.
    DECLARE_SERIAL(CatalogDateButton)
public:
    // MFC's serial dynamic creation builds objects through a default constructor, so one is needed
    // next to the one that takes a text.
    CatalogDateButton() = default;
    // The image is -1, as for the other test buttons; an empty text lets ReplaceButton keep the
    // name the catalogue already holds.
    CatalogDateButton(UINT uiID, LPCTSTR lpszText) : CKtvPToolbarButton(uiID, -1, lpszText) {}
};
IMPLEMENT_SERIAL(CatalogDateButton, CKtvPToolbarButton, 1)

namespace {

// kCmdOpen appears in both File and Edit, so the tests can check how a command met twice is
// listed.
constexpr UINT kCmdOpen = 100;
constexpr UINT kCmdNewQuery = 101;
constexpr UINT kCmdFindNext = 102;
constexpr UINT kCmdCopy = 103;
// These three ids sit in the built menu, but the tests expect them in no category and expect
// GetCommandName to return nullptr for them.
constexpr UINT kCmdRecentFile = 0xE110;
constexpr UINT kCmdSysClose = 0xF060;
constexpr UINT kCmdWindowList = 0xFF00;
// kToolsEntry is the menu placeholder that the user-tools manager expands; the tools' ids run from
// kToolFirst to kToolFirst + 9.
constexpr UINT kToolsEntry = 32805;
constexpr UINT kToolFirst = 32806;

class CommandCatalogTest : public tw::test::HeadlessWindowTest {
protected:
    void SetUp() override
    {
        // The base headless window setup runs first, then the UI preparation and the registration
        // of the test toolbar resources, before any test builds a sheet.
        HeadlessWindowTest::SetUp();
        KtvPrepareUiTest();
        tw::test::tbres::Register();
    }
    void TearDown() override
    {
        // Every menu made through NewPopup is destroyed and deleted here, so the tests never free
        // menus themselves.
        for (CMenu* pMenu : menus) {
            pMenu->DestroyMenu();
            delete pMenu;
        }
        HeadlessWindowTest::TearDown();
    }

    CMenu* NewPopup()
    {
        // Each popup is recorded in menus, which hands its ownership to the fixture until
        // TearDown.
        auto* pMenu = new CMenu;
        pMenu->CreatePopupMenu();
        menus.push_back(pMenu);
        return pMenu;
    }

    // The program's kind of menu: File, Edit (with a sub-menu) and a menu of special entries.
    CMenu* BuildMenu()
    {
        // Tab-separated shortcut text such as "\tCtrl+O" is expected to be dropped from names and
        // paths.
        CMenu* pFile = NewPopup();
        pFile->AppendMenu(MF_STRING, kCmdOpen, "&Open...\tCtrl+O");
        pFile->AppendMenu(MF_STRING, kCmdNewQuery, "&New Query Window\tCtrl+N");
        // The separator and the entry after it are expected to produce no button.
        pFile->AppendMenu(MF_SEPARATOR);
        pFile->AppendMenu(MF_STRING, kCmdRecentFile, "1 recent.sql");
        CMenu* pFind = NewPopup();
        pFind->AppendMenu(MF_STRING, kCmdFindNext, "Find &Next");
        CMenu* pEdit = NewPopup();
        pEdit->AppendMenu(MF_STRING, kCmdCopy, "&Copy");
        // A repeat of kCmdOpen under a second top menu.
        pEdit->AppendMenu(MF_STRING, kCmdOpen, "&Open...");
        // A nested sub-menu: its command joins the Edit category with the path "EditFindFindNext".
        pEdit->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(pFind->GetSafeHmenu()), "&Find");
        // Special holds only ids that are left out, so it is expected to produce no category at
        // all.
        CMenu* pSpecial = NewPopup();
        pSpecial->AppendMenu(MF_STRING, kCmdSysClose, "Close");
        pSpecial->AppendMenu(MF_STRING, kCmdWindowList, "1 Query1");
        CMenu* pBar = NewPopup();
        pBar->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(pFile->GetSafeHmenu()), "&File");
        pBar->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(pEdit->GetSafeHmenu()), "&Edit");
        pBar->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(pSpecial->GetSafeHmenu()), "Special");
        return pBar;
    }

    static const CObList* Category(const CKtvPToolbarCustomize& sheet, LPCTSTR lpszName)
    {
        void* pValue = nullptr;
        // The catalogue's map is read directly; a name that is not in it gives nullptr, which
        // Entries turns into an empty vector.
        return sheet.m_ButtonsByCategory.Lookup(lpszName, pValue) ? static_cast<CObList*>(pValue) : nullptr;
    }

    // "id:text[:path]" for every button of a category, in order.
    static std::vector<std::string> Entries(const CKtvPToolbarCustomize& sheet, LPCTSTR lpszName)
    {
        std::vector<std::string> entries;
        const CObList* pList = Category(sheet, lpszName);
        if (pList == nullptr)
            return entries;
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
            auto* pButton = static_cast<CKtvPToolbarButton*>(pList->GetNext(pos));
            // For example, id 100 with text "Open..." and second text "FileOpen..." gives
            // "100:Open...:FileOpen..."; without a second text it gives just "100:Open...".
            std::string entry = std::to_string(static_cast<int>(pButton->m_nID)) + ":" +
                                static_cast<LPCTSTR>(pButton->m_strText);
            if (!pButton->m_strSecondText.IsEmpty())
                entry += std::string(":") + static_cast<LPCTSTR>(pButton->m_strSecondText);
            entries.push_back(entry);
        }
        return entries;
    }

    static std::vector<std::string> Categories(const CKtvPToolbarCustomize& sheet)
    {
        std::vector<std::string> names;
        // The order is that of m_strCategoriesList, which is the order the expectations rely on.
        for (POSITION pos = sheet.m_strCategoriesList.GetHeadPosition(); pos != nullptr;)
            names.push_back(static_cast<LPCTSTR>(sheet.m_strCategoriesList.GetNext(pos)));
        return names;
    }

    std::vector<CMenu*> menus;
};

TEST_F(CommandCatalogTest, MenusGiveOneCategoryPerTopLevelMenuWithNamesAndPaths)
{
    // A second argument of TRUE makes a category for each top-level menu; FALSE in AddMenuCommands
    // means the menu is not treated as a popup.
    CKtvPToolbarCustomize sheet(nullptr, TRUE);
    sheet.AddMenuCommands(BuildMenu(), FALSE);

    // The sheet's own "New Menu" category comes first; the menus follow in their order.
    EXPECT_EQ(Categories(sheet), (std::vector<std::string>{"New Menu", "File", "Edit"}));
    // A path is the top menu's text followed by the item's text without ampersands, shortcut or
    // spaces, so "&New Query Window\tCtrl+N" under File gives "FileNewQueryWindow".
    EXPECT_EQ(Entries(sheet, "File"),
              (std::vector<std::string>{"100:Open...:FileOpen...", "101:New Query Window:FileNewQueryWindow"}));
    // A command met again in another menu is listed there too, once; sub-menus join their top menu.
    EXPECT_EQ(Entries(sheet, "Edit"), (std::vector<std::string>{"103:Copy:EditCopy", "100:Open...:EditOpen...",
                                                                "102:Find Next:EditFindFindNext"}));
    // Every command once in All Commands, where it was first met; special ids never.
    EXPECT_EQ(Entries(sheet, "All Commands"),
              (std::vector<std::string>{"0:New Menu", "100:Open...:FileOpen...", "101:New Query Window:FileNewQueryWindow",
                                        "103:Copy:EditCopy", "102:Find Next:EditFindFindNext"}));
    // GetCommandName returns the catalogued name, or nullptr for an id that is not catalogued.
    EXPECT_STREQ(sheet.GetCommandName(kCmdNewQuery), "New Query Window");
    EXPECT_EQ(sheet.GetCommandName(kCmdRecentFile), nullptr);
    EXPECT_EQ(sheet.GetCommandName(kCmdSysClose), nullptr);
}

TEST_F(CommandCatalogTest, NamesKeepAmpersandsOnlyWhenAskedAndPathsKeepMultiByteCharacters)
{
    const struct {
        UINT uiFlags;
        const char* text;
        const char* name;
        const char* path;
    } cases[] = {
        {0, "&Open...\tCtrl+O", "Open...", "MenuOpen..."},
        {KTVCUSTOMIZE_SAVE_MENU_AMPS, "&Open...\tCtrl+O", "&Open...", "Menu&Open..."},
        {0, "\xc3\xa9tat du serveur", "\xc3\xa9tat du serveur", "Menu\xc3\xa9tatDuServeur"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case gets fresh menus and a fresh sheet, so no case sees another's buttons.
        CMenu* pSub = NewPopup();
        pSub->AppendMenu(MF_STRING, kCmdOpen, c.text);
        CMenu* pBar = NewPopup();
        pBar->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(pSub->GetSafeHmenu()), "Menu");
        CKtvPToolbarCustomize sheet(nullptr, TRUE, c.uiFlags);
        sheet.AddMenuCommands(pBar, FALSE);
        EXPECT_EQ(Entries(sheet, "Menu"), (std::vector<std::string>{std::string("100:") + c.name + ":" + c.path}));
    }
}

TEST_F(CommandCatalogTest, WithoutAutomaticCategoriesEverythingGoesToAllCommandsWithoutPaths)
{
    // With automatic categories off, only "New Menu" exists as a category, yet All Commands is
    // still filled, and its entries carry no paths.
    CKtvPToolbarCustomize sheet(nullptr, FALSE);
    sheet.AddMenuCommands(BuildMenu(), FALSE);
    EXPECT_EQ(Categories(sheet), (std::vector<std::string>{"New Menu"}));
    EXPECT_EQ(Entries(sheet, "All Commands"), (std::vector<std::string>{"0:New Menu", "100:Open...", "101:New Query Window",
                                                                        "103:Copy", "102:Find Next"}));
}

TEST_F(CommandCatalogTest, NamesComeFromTheTextOrThePromptsTipElseTheButtonIsLeftOut)
{
    CKtvPToolbarCustomize sheet(nullptr, FALSE);
    // No string resource at all: nothing to call it by.
    sheet.AddButton("Files", CKtvPToolbarButton(4711, -1, "   "));
    // A non-permitted command is never offered.
    CKtvPToolBar::m_NonPermittedCommands.AddTail(kCmdCopy);
    // m_NonPermittedCommands is static and shared by every test, so it is emptied straight after
    // use so that later tests still see Copy.
    sheet.AddButton("Files", CKtvPToolbarButton(kCmdCopy, -1, "Copy"));
    CKtvPToolBar::m_NonPermittedCommands.RemoveAll();

    // Surrounding spaces, the ampersand and the shortcut are stripped: " &Open\tCtrl+O " becomes
    // "Open".
    sheet.AddButton("Files", CKtvPToolbarButton(kCmdOpen, -1, " &Open\tCtrl+O "));
    // Without a text the tip of the command's prompt string ("prompt\ntip") names it.
    sheet.AddButton("Files", CKtvPToolbarButton(tw::test::tbres::kOpenCommand, -1, ""));
    // The all-blank button and the non-permitted Copy are absent; the empty-text button takes
    // "Open" from the tip of its prompt string.
    EXPECT_EQ(Entries(sheet, "Files"), (std::vector<std::string>{"100:Open", "30000:Open"}));
}

TEST_F(CommandCatalogTest, UserToolsAreListedUnderTheirMenuByLabel)
{
    // The manager owns tools of class CKtvPUserTool with ids taken from kToolFirst..kToolFirst +
    // 9.
    CKtvPUserToolsManager manager(kToolsEntry, kToolFirst, kToolFirst + 9, RUNTIME_CLASS(CKtvPUserTool));
    // Tools take ids in creation order, so per the expectation this tool gets 32806 and the next
    // gets 32807; the '&' in the label is dropped in the catalogue.
    manager.CreateNewTool()->m_strLabel = "Run &Profiler";
    manager.CreateNewTool()->m_strLabel = "Notepad";
    CMenu* pTools = NewPopup();
    pTools->AppendMenu(MF_STRING, kToolsEntry, "User tools");
    // This id, 32811, lies in the tools' range but has no tool behind it.
    pTools->AppendMenu(MF_STRING, kToolFirst + 5, "Stale tool");
    CMenu* pBar = NewPopup();
    pBar->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(pTools->GetSafeHmenu()), "&Tools");

    CKtvPToolbarCustomize sheet(nullptr, TRUE);
    sheet.AddMenuCommands(pBar, FALSE);
    // The placeholder becomes the tools; an id of the range without a tool is left out.
    EXPECT_EQ(Entries(sheet, "Tools"), (std::vector<std::string>{"32806:Run Profiler", "32807:Notepad"}));
    const CObList* pList = Category(sheet, "Tools");
    ASSERT_NE(pList, nullptr);
    // The first tool's button is expected to carry image 0.
    EXPECT_EQ(static_cast<CKtvPToolbarButton*>(pList->GetHead())->GetImage(), 0);
}

TEST_F(CommandCatalogTest, ReplaceButtonPutsTheNewKindInEveryCategoryAndKeepsNames)
{
    CKtvPToolbarCustomize sheet(nullptr, TRUE);
    sheet.AddMenuCommands(BuildMenu(), FALSE);
    // The replacement has an empty text, so each copy is expected to take the catalogued name
    // "Open...".
    sheet.ReplaceButton(kCmdOpen, CatalogDateButton(kCmdOpen, ""));
    for (LPCTSTR lpszCategory : {"File", "Edit", "All Commands"}) {
        SCOPED_TRACE(lpszCategory);
        const CObList* pList = Category(sheet, lpszCategory);
        ASSERT_NE(pList, nullptr);
        int nFound = 0;
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
            auto* pButton = static_cast<CKtvPToolbarButton*>(pList->GetNext(pos));
            if (pButton->m_nID != kCmdOpen)
                continue;
            nFound++;
            EXPECT_TRUE(pButton->IsKindOf(RUNTIME_CLASS(CatalogDateButton)));
            EXPECT_STREQ(pButton->m_strText, "Open...");
        }
        // Exactly one per category: the replacement takes the old button's place instead of being
        // added beside it.
        EXPECT_EQ(nFound, 1);
    }
    // A replacement with a name of its own keeps it.
    sheet.ReplaceButton(kCmdCopy, CatalogDateButton(kCmdCopy, "Date"));
    EXPECT_STREQ(sheet.GetCommandName(kCmdCopy), "Date");
}

TEST_F(CommandCatalogTest, FillersListCategoriesWithAllCommandsLastAndSkipEmptyOnesOnRequest)
{
    CKtvPToolbarCustomize sheet(nullptr, TRUE);
    // In a popup menu the sub-menus are offered as menu buttons too.
    CMenu* pEmpty = NewPopup();
    CMenu* pOnlySub = NewPopup();
    pOnlySub->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(pEmpty->GetSafeHmenu()), "Inner");
    CMenu* pBar = NewPopup();
    pBar->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(pOnlySub->GetSafeHmenu()), "Outer");
    // Passing TRUE treats the menu as a popup, so Outer gets a category holding only an "Inner"
    // menu button; the second call adds its categories after Outer.
    sheet.AddMenuCommands(pBar, TRUE);
    sheet.AddMenuCommands(BuildMenu(), FALSE);

    CListBox list;
    // parent is the headless window from HeadlessWindowTest.
    ASSERT_TRUE(list.Create(WS_CHILD | LBS_HASSTRINGS, CRect(0, 0, 100, 100), CWnd::FromHandle(parent), 1));
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_HASSTRINGS, CRect(0, 0, 100, 100),
                             CWnd::FromHandle(parent), 2));
    // Reads each combo box entry through GetLBText, in display order.
    const auto listed = [](auto& box) {
        std::vector<std::string> names;
        for (int i = 0; i < box.GetCount(); i++) {
            CString strName;
            box.GetLBText(i, strName);
            names.push_back(static_cast<LPCTSTR>(strName));
        }
        return names;
    };
    // With TRUE every category is listed and All Commands is appended last.
    sheet.FillCategoriesComboBox(combo, TRUE);
    EXPECT_EQ(listed(combo), (std::vector<std::string>{"New Menu", "Outer", "File", "Edit", "All Commands"}));
    combo.ResetContent();
    // "New Menu" holds the id-0 button and "Outer" only a sub-menu button.
    sheet.FillCategoriesComboBox(combo, FALSE);
    EXPECT_EQ(listed(combo), (std::vector<std::string>{"File", "Edit", "All Commands"}));

    // The list box follows the same skip rule and keeps each category's CObList pointer as item
    // data.
    sheet.FillCategoriesListBox(list, FALSE);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetItemDataPtr(2), Category(sheet, "All Commands"));

    // The all-commands list shows paths where there are any and carries the ids.
    sheet.FillAllCommandsList(list);
    ASSERT_GE(list.GetCount(), 2);
    CString strSecond;
    list.GetText(1, strSecond);
    EXPECT_STREQ(strSecond, "Outer");
    // The item data is the button's id, which the expectation gives for this menu button as -1
    // converted to UINT.
    EXPECT_EQ(list.GetItemData(1), static_cast<DWORD_PTR>(static_cast<UINT>(-1)));
}

}  // namespace
