// Tools/Options through the real main window: what the pages show for what
// is stored, how the look and layout radios keep each other exclusive, and
// what OK and Cancel leave in the settings file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/OptionsSheet.h"
#include "platform/mfc/CCreateContext.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CMDIChildWnd.h"
#include "sqleditor/QueryEditView.h"
#include "ui/controls/KtvPColorDialog.h"
#include "tests/app/dialogs/DialogsFixture.h"
#include "ui/frames/KtvPWorkspace.h"

namespace tw::test {
namespace {

// Tools/Options command id, run through the real main window by RunCommand.
constexpr UINT kToolsOptions = 32816;
// Section names for the Environment page's settings and the script font page's settings.
constexpr const char* kEnv = "EnvironmentGeneral";
constexpr const char* kFont = "SRTFontClr";

CKtvPWorkspace& Workspace() { return *dynamic_cast<CKtvPWorkspace*>(AfxGetApp()); }

class OptionsSheetTest : public ProgramDialogTest {
protected:
    // Opens Tools/Options; inside gets the sheet while it runs.
    void RunOptions(const std::function<void(COptionsMainDlg&)>& inside, UINT button)
    {
        // The onDialog handler captures inside by reference. That is only valid because RunCommand
        // runs the sheet modally and returns after it closes, before RunOptions itself returns.
        closeWith = button;
        onDialog = [&](HWND hwnd) {
            auto* pSheet = dynamic_cast<COptionsMainDlg*>(CWnd::FromHandlePermanent(hwnd));
            // A dialog the sheet opens goes to `nested`, then ends with closeWith.
            if (pSheet == nullptr && nested) {
                nested(hwnd);
                return;
            }
            // Any dialog other than the sheet, when no nested handler is set, fails the test here.
            ASSERT_NE(pSheet, nullptr);
            if (inside)
                inside(*pSheet);
        };
        RunCommand(kToolsOptions);
        // dialogsSeen accumulates across runs. Tests that open the sheet more than once reset it
        // to 0 first, or this check would pass on an earlier run.
        ASSERT_GE(dialogsSeen, 1) << "the sheet opened";
    }

    // The settings file written as at exit, then read back into an empty store.
    void ReloadSettingsFile()
    {
        // SaveToFile writes into the data folder, which must exist first.
        std::filesystem::create_directories("data");
        ASSERT_TRUE(CXMLSettings::SaveToFile(FALSE, CTarnwickApp::kSettingsFile));
        CXMLSettings settings;
        // Emptying the root before LoadFromFile means every value a test reads afterwards came
        // from the file, not from what the run left in memory.
        settings.GetRootNode()->DeleteChildren();
        ASSERT_TRUE(CXMLSettings::LoadFromFile(FALSE, CTarnwickApp::kSettingsFile));
    }

    // Receives each dialog the sheet opens in turn, such as the colour dialog opened by
    // "Custom...".
    std::function<void(HWND)> nested;

    // A query editor in a document window of its own, as File/New opens one.
    CQueryEditView* OpenEditor(CDocument& doc)
    {
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CQueryEditView);
        context.m_pCurrentDoc = &doc;
        auto* child = new CMDIChildWnd;
        if (!child->Create(nullptr, "BatchEdit", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                           frame, nullptr, 0, &context))
            return nullptr;
        child->InitialUpdateFrame(&doc, TRUE);
        Pump();
        return dynamic_cast<CQueryEditView*>(child->GetActiveView());
    }

    CDocument doc;

    static HWND Item(CPropertyPage& page, UINT nID) { return ::GetDlgItem(page.GetSafeHwnd(), nID); }

    // Builds a mark string: x or . for Tabbed, MDI, .Net, Visual Studio and Office 2003 in that
    // order, a space, then e or - for whether the two Office 2003 boxes are enabled. For example
    // "x..x. --" is tabbed, Visual Studio, boxes disabled.
    static std::string Checks(CPropertyPage& page)
    {
        std::string marks;
        for (UINT nID : {IDC_TW_OPT_TABBED, IDC_TW_OPT_MDI, IDC_TW_OPT_LOOK_NET, IDC_TW_OPT_LOOK_VS,
                         IDC_TW_OPT_LOOK_OFFICE2003})
            marks += IsChecked(Item(page, nID)) ? 'x' : '.';
        marks += ' ';
        for (UINT nID : {IDC_TW_OPT_ONENOTE_TABS, IDC_TW_OPT_TAB_COLOR})
            marks += ::IsWindowEnabled(Item(page, nID)) ? 'e' : '-';
        return marks;
    }
};

// Reads the category tree top-down, children indented by two spaces. It also checks that the sheet
// opens on the General page and that it has two pages and neither an Apply nor a Help button.
TEST_F(OptionsSheetTest, TheSheetShowsATreeOfTwoCategoriesWithoutApplyOrHelp)
{
    std::vector<std::string> labels;
    RunOptions(
        [&](COptionsMainDlg& sheet) {
            CTreeCtrl& tree = sheet.GetTree();
            ASSERT_TRUE(::IsWindow(tree.GetSafeHwnd()));
            for (HTREEITEM h = tree.GetRootItem(); h != nullptr; h = tree.GetNextSiblingItem(h)) {
                labels.emplace_back(tree.GetItemText(h));
                for (HTREEITEM c = tree.GetChildItem(h); c != nullptr; c = tree.GetNextSiblingItem(c))
                    labels.push_back("  " + std::string(tree.GetItemText(c)));
            }
            EXPECT_EQ(sheet.GetActivePage(), &sheet.m_pageEnvGeneral);
            EXPECT_EQ(::GetDlgItem(sheet.GetSafeHwnd(), ID_APPLY_NOW), nullptr) << "no Apply button";
            EXPECT_EQ(::GetDlgItem(sheet.GetSafeHwnd(), IDHELP), nullptr) << "no Help button";
            EXPECT_EQ(sheet.GetPageCount(), 2);
        },
        IDCANCEL);
    EXPECT_EQ(labels, (std::vector<std::string>{"Environment", "  General", "Script Editor", "  Fonts and Colors"}));
}

// What the Environment page shows for what is stored: tabbed/MDI, .Net, VS,
// Office 2003, then whether the two Office 2003 boxes are enabled.
struct StoredLook {
    const char* name;
    std::map<std::string, int> stored;
    const char* shown;
};

TEST_F(OptionsSheetTest, TheEnvironmentPageShowsWhatTheMainWindowUses)
{
    const StoredLook cases[] = {
        {"nothing stored", {}, "x..x. --"},
        {".Net", {{"APPLookVS", -1}, {"APPLookNet", 0}, {"APPLookOff2003", -1}}, "x.x.. --"},
        {"Office 2003, MDI",
         {{"APPLookVS", -1}, {"APPLookNet", -1}, {"APPLookOff2003", 0}, {"TabLayout", -1}, {"MDILayout", 0}},
         ".x..x ee"},
        {"Visual Studio", {{"APPLookVS", 0}, {"APPLookNet", -1}, {"APPLookOff2003", -1}}, "x..x. --"},
        {"no look selected: Visual Studio, the last in the page's order",
         {{"APPLookVS", -1}, {"APPLookNet", -1}, {"APPLookOff2003", -1}}, "x..x. --"},
        // Of several looks stored as selected, the page checks the first in its own order.
        {"Visual Studio and Office 2003", {{"APPLookVS", 0}, {"APPLookNet", -1}, {"APPLookOff2003", 0}}, "x...x ee"},
        {"Visual Studio and .Net", {{"APPLookVS", 0}, {"APPLookNet", 0}, {"APPLookOff2003", -1}}, "x.x.. --"},
    };
    for (const StoredLook& c : cases) {
        SCOPED_TRACE(c.name);
        // Every key is first set to 0, so a case's map names only what differs. The "Office 2003,
        // MDI" case shows 0 marking a choice as made and -1 as not.
        for (const char* key : {"APPLookVS", "APPLookNet", "APPLookOff2003", "TabLayout", "MDILayout"})
            Workspace().WriteSectionInt(key, kEnv, 0);
        for (const auto& [key, value] : c.stored)
            Workspace().WriteSectionInt(key.c_str(), kEnv, value);
        std::string shown;
        dialogsSeen = 0;
        RunOptions([&](COptionsMainDlg& sheet) { shown = Checks(sheet.m_pageEnvGeneral); }, IDCANCEL);
        EXPECT_EQ(shown, c.shown);
    }
}

// Clicks on the five radios, from the page as it opens with nothing stored.
TEST_F(OptionsSheetTest, TheRadiosOfEachGroupExcludeEachOther)
{
    // Tabbed and MDI form one group, and the three looks form another. Choosing Office 2003
    // enables its two boxes, and choosing any other look disables them again.
    const struct {
        std::vector<UINT> clicks;
        const char* shown;
    } cases[] = {
        {{IDC_TW_OPT_MDI}, ".x.x. --"},
        {{IDC_TW_OPT_MDI, IDC_TW_OPT_TABBED}, "x..x. --"},
        {{IDC_TW_OPT_LOOK_OFFICE2003}, "x...x ee"},
        {{IDC_TW_OPT_LOOK_NET}, "x.x.. --"},
        {{IDC_TW_OPT_LOOK_OFFICE2003, IDC_TW_OPT_LOOK_NET}, "x.x.. --"},
        {{IDC_TW_OPT_LOOK_NET, IDC_TW_OPT_LOOK_VS}, "x..x. --"},
        {{IDC_TW_OPT_LOOK_OFFICE2003, IDC_TW_OPT_LOOK_VS}, "x..x. --"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.clicks));
        std::string shown;
        dialogsSeen = 0;
        RunOptions(
            [&](COptionsMainDlg& sheet) {
                for (UINT nID : c.clicks)
                    ClickButton(Item(sheet.m_pageEnvGeneral, nID));
                shown = Checks(sheet.m_pageEnvGeneral);
            },
            IDCANCEL);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(OptionsSheetTest, OkStoresTheEnvironmentAndLeavesTheEditorFontOfAnUnopenedPage)
{
    // A face stored for the font page, which this run never shows, must survive OK unchanged.
    Workspace().WriteSectionString("SRTTextFont", kFont, "Times New Roman");
    RunOptions(
        [&](COptionsMainDlg& sheet) {
            ClickButton(Item(sheet.m_pageEnvGeneral, IDC_TW_OPT_LOOK_OFFICE2003));
            ClickButton(Item(sheet.m_pageEnvGeneral, IDC_TW_OPT_ONENOTE_TABS));
            ClickButton(Item(sheet.m_pageEnvGeneral, IDC_TW_OPT_HIDE_SYSOBJ));
        },
        IDOK);
    ReloadSettingsFile();
    // The Startup text is written by OK even though no test clicks it; this line checks its value.
    EXPECT_STREQ(Workspace().GetSectionString("Startup", kEnv, "?"), "Open Object Explorer and new query");
    // HideSysObj and APPLookOff23OneNote read 1 after the checkbox clicks; the looks and layouts
    // follow the 0-on, -1-off form.
    const std::map<std::string, int> expected = {
        {"HideSysObj", 1},      {"TabLayout", 0},       {"MDILayout", -1},           {"DockToolbarBehaviorClose", 0},
        {"DockToolbarBehaviorHide", 0}, {"APPLookVS", -1}, {"APPLookNet", -1}, {"APPLookOff2003", 0},
        {"APPLookOff23OneNote", 1}, {"APPLookOff23TabClr", 0}};
    for (const auto& [key, value] : expected)
        EXPECT_EQ(Workspace().GetSectionInt(key.c_str(), kEnv, 99), value) << key;
    EXPECT_STREQ(Workspace().GetSectionString("SRTTextFont", kFont, "?"), "Times New Roman");
    // The page was never shown, so OK writes no size for it and the lookup falls back to "?".
    EXPECT_STREQ(Workspace().GetSectionString("SRTTextSize", kFont, "?"), "?") << "the page was never shown";
}

TEST_F(OptionsSheetTest, OkWithoutChangesKeepsWhatTheProgramUses)
{
    // Showing the font page and pressing OK stores its defaults: Courier New at size 16, black on
    // white, colours as six lowercase hex digits, and bold 0 for all three items.
    RunOptions([&](COptionsMainDlg& sheet) { sheet.SetActivePage(&sheet.m_pageScriptFont); }, IDOK);
    ReloadSettingsFile();
    EXPECT_EQ(Workspace().GetSectionInt("TabLayout", kEnv, 99), 0);
    EXPECT_EQ(Workspace().GetSectionInt("APPLookVS", kEnv, 99), 0);
    EXPECT_EQ(Workspace().GetSectionInt("APPLookNet", kEnv, 99), -1);
    EXPECT_EQ(Workspace().GetSectionInt("APPLookOff2003", kEnv, 99), -1);
    const std::map<std::string, std::string> expected = {
        {"SRTTextFont", "Courier New"}, {"SRTTextSize", "16"},       {"SRTTextForeClr", "000000"},
        {"SRTTextBackClr", "ffffff"},   {"SRTSelectedTextFont", "Courier New"},
        {"SRTSelectedTextForeClr", "000000"}, {"SRTSelectedTextBackClr", "ffffff"},
        {"SRTInactiveSelectedTextSize", "16"}, {"SRTInactiveSelectedTextBackClr", "ffffff"}};
    for (const auto& [key, value] : expected)
        EXPECT_STREQ(Workspace().GetSectionString(key.c_str(), kFont, "?"), value.c_str()) << key;
    for (const char* key : {"SRTTextBold", "SRTSelectedTextBold", "SRTInactiveSelectedTextBold"})
        EXPECT_EQ(Workspace().GetSectionInt(key, kFont, 99), 0) << key;
}

TEST_F(OptionsSheetTest, CancelWritesNothingEvenAfterChanges)
{
    RunOptions(
        [&](COptionsMainDlg& sheet) {
            ClickButton(Item(sheet.m_pageEnvGeneral, IDC_TW_OPT_MDI));
            sheet.SetActivePage(&sheet.m_pageScriptFont);
            ClickButton(Item(sheet.m_pageScriptFont, IDC_TW_OPT_BOLD));
        },
        IDCANCEL);
    ReloadSettingsFile();
    // Each lookup returns its fallback, 99 or "?", which shows Cancel wrote no key at all, not
    // even ones left unchanged.
    EXPECT_EQ(Workspace().GetSectionInt("MDILayout", kEnv, 99), 99);
    EXPECT_STREQ(Workspace().GetSectionString("Startup", kEnv, "?"), "?");
    EXPECT_EQ(Workspace().GetSectionInt("SRTTextBold", kFont, 99), 99);
}

// Stored colours of the wrong length load as the page's replacements.
TEST_F(OptionsSheetTest, TheFontPageLoadsAndRepairsStoredValues)
{
    // Six-digit colours load as stored. A foreground of "0" loads as 000000 and a background of
    // "0" as ffffff. "abcd" loads as 000000 for both. An over-long foreground and an empty
    // background load as 000000 and ffffff.
    const struct {
        const char* fore;
        const char* back;
        const char* foreShown;
        const char* backShown;
    } cases[] = {
        {"0580ff", "102030", "0580ff", "102030"},
        {"0", "0", "000000", "ffffff"},
        {"abcd", "abcd", "000000", "000000"},
        {"0011223344", "", "000000", "ffffff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fore) + "/" + c.back);
        Workspace().WriteSectionString("SRTTextForeClr", kFont, c.fore);
        Workspace().WriteSectionString("SRTTextBackClr", kFont, c.back);
        Workspace().WriteSectionString("SRTTextSize", kFont, "13");
        Workspace().WriteSectionInt("SRTTextBold", kFont, 1);
        dialogsSeen = 0;
        RunOptions(
            [&](COptionsMainDlg& sheet) {
                COptionsScriptFontPage& page = sheet.m_pageScriptFont;
                sheet.SetActivePage(&page);
                EXPECT_STREQ(page.m_items[0].m_strFore, c.foreShown);
                EXPECT_STREQ(page.m_items[0].m_strBack, c.backShown);
                EXPECT_EQ(page.m_wndFore.GetColor(), OptionsColorFromText(c.foreShown));
                EXPECT_EQ(page.m_wndBack.GetColor(), OptionsColorFromText(c.backShown));
                // A stored size of "13" matches none of the 16 list entries, so the Size box
                // selects nothing. The stored bold 1 still checks the box and makes the sample
                // FW_BOLD.
                EXPECT_EQ(page.m_wndSize.GetCurSel(), -1) << "13 is not in the list";
                EXPECT_EQ(page.m_wndSize.GetCount(), 16);
                EXPECT_TRUE(IsChecked(page.m_wndBold.GetSafeHwnd()));
                EXPECT_EQ(page.m_wndSample.GetLogFont().lfWeight, FW_BOLD);
                CString face;
                page.m_wndFont.GetLBText(page.m_wndFont.GetCurSel(), face);
                EXPECT_STREQ(face, "Courier New");
            },
            IDCANCEL);
    }
}

TEST_F(OptionsSheetTest, FaceAndSizeChangeEveryItemBoldAndColoursOnlyTheSelectedOne)
{
    RunOptions(
        [&](COptionsMainDlg& sheet) {
            COptionsScriptFontPage& page = sheet.m_pageScriptFont;
            sheet.SetActivePage(&page);
            // "Selected Text" chosen in the list as the user chooses it.
            page.m_wndItems.SetCurSel(1);
            page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TW_OPT_ITEMS, LBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(page.m_wndItems.GetSafeHwnd()));
            const int iArial = page.m_wndFont.FindStringExact(-1, "Arial");
            ASSERT_GE(iArial, 0);
            page.m_wndFont.SetCurSel(iArial);
            // As with the list, CB_SETCURSEL sends no notification, so CBN_SELENDOK is sent by
            // hand for the face and, below, for the size.
            page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TW_OPT_FONT, CBN_SELENDOK),
                             reinterpret_cast<LPARAM>(page.m_wndFont.GetSafeHwnd()));
            page.m_wndSize.SetCurSel(page.m_wndSize.FindStringExact(-1, "20"));
            page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TW_OPT_SIZE, CBN_SELENDOK),
                             reinterpret_cast<LPARAM>(page.m_wndSize.GetSafeHwnd()));
            ClickButton(page.m_wndBold.GetSafeHwnd());
            // RGB(5, 128, 255) is stored as "0580ff" below, and only for the selected item; Text
            // keeps "000000".
            page.m_wndFore.UpdateColor(RGB(5, 128, 255));
            EXPECT_STREQ(page.m_wndSample.GetLogFont().lfFaceName, "Arial");
        },
        IDOK);
    ReloadSettingsFile();
    // Face and size reach all three items, while bold and the foreground colour reach only
    // "Selected Text".
    for (const char* item : {"Text", "SelectedText", "InactiveSelectedText"}) {
        const std::string prefix = std::string("SRT") + item;
        EXPECT_STREQ(Workspace().GetSectionString((prefix + "Font").c_str(), kFont, "?"), "Arial") << item;
        EXPECT_STREQ(Workspace().GetSectionString((prefix + "Size").c_str(), kFont, "?"), "20") << item;
    }
    EXPECT_EQ(Workspace().GetSectionInt("SRTSelectedTextBold", kFont, 99), 1);
    EXPECT_EQ(Workspace().GetSectionInt("SRTTextBold", kFont, 99), 0);
    EXPECT_STREQ(Workspace().GetSectionString("SRTSelectedTextForeClr", kFont, "?"), "0580ff");
    EXPECT_STREQ(Workspace().GetSectionString("SRTTextForeClr", kFont, "?"), "000000");
}

// The size chosen is the one the sample shows, in the editor opened
// afterwards; an editor already open keeps the font it was made with.
TEST_F(OptionsSheetTest, TheNextEditorTakesTheFontTheSampleShowsAndAnOpenOneKeepsItsOwn)
{
    CDocument doc;
    doc.m_bAutoDelete = FALSE;
    // Reads the LOGFONT of the font the editor's edit control reports through WM_GETFONT.
    auto editorFont = [](CQueryEditView* view) {
        LOGFONT lf{};
        ::GetObject(reinterpret_cast<HFONT>(view->GetSqlEdit()->SendMessage(WM_GETFONT)), sizeof lf, &lf);
        return lf;
    };
    CQueryEditView* open = OpenEditor(doc);
    ASSERT_NE(open, nullptr);
    const LOGFONT before = editorFont(open);
    LOGFONT sample{};
    RunOptions(
        [&](COptionsMainDlg& sheet) {
            COptionsScriptFontPage& page = sheet.m_pageScriptFont;
            sheet.SetActivePage(&page);
            page.m_wndSize.SetCurSel(page.m_wndSize.FindStringExact(-1, "12"));
            page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TW_OPT_SIZE, CBN_SELENDOK),
                             reinterpret_cast<LPARAM>(page.m_wndSize.GetSafeHwnd()));
            ClickButton(page.m_wndBold.GetSafeHwnd());
            sample = page.m_wndSample.GetLogFont();
        },
        IDOK);
    CQueryEditView* opened = OpenEditor(doc);
    ASSERT_NE(opened, nullptr);
    const LOGFONT lfOpened = editorFont(opened);
    // The editor opened after OK takes the sample's height, face and bold weight. The editor
    // already open keeps the height and weight it had, which must differ from the sample's for the
    // test to mean anything.
    EXPECT_EQ(lfOpened.lfHeight, sample.lfHeight);
    EXPECT_EQ(lfOpened.lfWeight, FW_BOLD);
    EXPECT_STREQ(lfOpened.lfFaceName, sample.lfFaceName);
    const LOGFONT lfOpen = editorFont(open);
    EXPECT_EQ(lfOpen.lfHeight, before.lfHeight) << "the editor open at OK keeps its size";
    EXPECT_EQ(lfOpen.lfWeight, before.lfWeight);
    EXPECT_NE(lfOpen.lfHeight, sample.lfHeight);
    for (CQueryEditView* view : {open, opened})
        view->GetParentFrame()->DestroyWindow();
    Pump();
}

// The editors keep drawing the selection in their own colours: OK on Fonts
// and Colors, even unchanged, stores the "Selected Text" items black on white,
// which on the white page would hide what Delete or typing replaces.
TEST_F(OptionsSheetTest, OkLeavesTheEditorsSelectionVisible)
{
    CDocument doc;
    doc.m_bAutoDelete = FALSE;
    CQueryEditView* open = OpenEditor(doc);
    ASSERT_NE(open, nullptr);
    const CKtvPEditCtrl& own = *open->GetSqlEdit();
    const COLORREF selText = own.m_clrSelText, selBack = own.m_clrSelBack;
    const COLORREF inactiveText = own.m_clrSelTextUnfocused, inactiveBack = own.m_clrSelBackUnfocused;
    // Precondition: the editor's selection background already differs from its default background;
    // otherwise the checks below would prove nothing.
    ASSERT_NE(selBack, own.GetDefaultBackColor());
    RunOptions([&](COptionsMainDlg& sheet) { sheet.SetActivePage(&sheet.m_pageScriptFont); }, IDOK);
    // OK on the unchanged page stores white as the "Selected Text" background. The editors, open
    // and new, must still draw the selection in the colours read above.
    ASSERT_STREQ(Workspace().GetSectionString("SRTSelectedTextBackClr", kFont, "?"), "ffffff");
    CQueryEditView* opened = OpenEditor(doc);
    ASSERT_NE(opened, nullptr);
    for (CQueryEditView* view : {open, opened}) {
        SCOPED_TRACE(view == open ? "open before" : "opened after");
        const CKtvPEditCtrl& edit = *view->GetSqlEdit();
        EXPECT_EQ(edit.m_clrSelText, selText);
        EXPECT_EQ(edit.m_clrSelBack, selBack);
        EXPECT_EQ(edit.m_clrSelTextUnfocused, inactiveText);
        EXPECT_EQ(edit.m_clrSelBackUnfocused, inactiveBack);
        EXPECT_NE(edit.m_clrSelBack, edit.GetDefaultBackColor()) << "the selection stands out from the page";
    }
    for (CQueryEditView* view : {open, opened})
        view->GetParentFrame()->DestroyWindow();
    Pump();
}

// Whatever face and size are chosen, and in either order, the Size box shows
// the size in force, the sample shows the face and size OK applies, and the
// next editor opened draws with them.
TEST_F(OptionsSheetTest, TheSizeBoxKeepsTheSizeAndTheNextEditorDrawsWhatTheSampleShows)
{
    CDocument doc;
    doc.m_bAutoDelete = FALSE;
    const struct {
        const char* face;
        const char* size;
        bool faceFirst;
    } cases[] = {
        {"DejaVu Sans Mono", "8", false}, {"Courier New", "9", false},      {"Liberation Mono", "10", false},
        {"Arial", "11", false},           {"DejaVu Sans Mono", "12", false}, {"Courier New", "14", false},
        {"Liberation Serif", "16", false}, {"Liberation Sans", "18", false},      {"DejaVu Sans Mono", "20", false},
        {"Courier New", "12", true},      {"Arial", "20", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + c.size + (c.faceFirst ? ", face first" : ", size first"));
        LOGFONT sample{};
        RunOptions(
            [&](COptionsMainDlg& sheet) {
                COptionsScriptFontPage& page = sheet.m_pageScriptFont;
                sheet.SetActivePage(&page);
                auto chooseFace = [&] {
                    const int iFace = page.m_wndFont.FindStringExact(-1, c.face);
                    ASSERT_GE(iFace, 0);
                    page.m_wndFont.SetCurSel(iFace);
                    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TW_OPT_FONT, CBN_SELENDOK),
                                     reinterpret_cast<LPARAM>(page.m_wndFont.GetSafeHwnd()));
                };
                auto chooseSize = [&] {
                    page.m_wndSize.SetCurSel(page.m_wndSize.FindStringExact(-1, c.size));
                    page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TW_OPT_SIZE, CBN_SELENDOK),
                                     reinterpret_cast<LPARAM>(page.m_wndSize.GetSafeHwnd()));
                };
                // In size-first cases the face is chosen last. The Size box text check below then
                // shows that choosing a face leaves the size already chosen in place.
                if (c.faceFirst) {
                    chooseFace();
                    chooseSize();
                } else {
                    chooseSize();
                    chooseFace();
                }
                CString shown;
                page.m_wndSize.GetWindowText(shown);
                EXPECT_STREQ(shown, c.size) << "the Size box shows the size in force";
                sample = page.m_wndSample.GetLogFont();
                EXPECT_STREQ(sample.lfFaceName, c.face);
            },
            IDOK);
        CQueryEditView* view = OpenEditor(doc);
        ASSERT_NE(view, nullptr);
        LOGFONT lf{};
        ::GetObject(reinterpret_cast<HFONT>(view->GetSqlEdit()->SendMessage(WM_GETFONT)), sizeof lf, &lf);
        // The editor opened after OK draws with exactly the height and face the sample showed.
        EXPECT_EQ(lf.lfHeight, sample.lfHeight);
        EXPECT_STREQ(lf.lfFaceName, sample.lfFaceName);
        view->GetParentFrame()->DestroyWindow();
        Pump();
    }
}

// Each "Custom..." button opens the colour dialog on a fixed colour, white
// beside the foreground and black beside the background, whatever the item has.
TEST_F(OptionsSheetTest, TheCustomButtonsOpenOnWhiteAndBlack)
{
    std::vector<COLORREF> initial;
    nested = [&](HWND hwnd) {
        auto* pDialog = dynamic_cast<CKtvPColorDialog*>(CWnd::FromHandlePermanent(hwnd));
        ASSERT_NE(pDialog, nullptr);
        // Records the colour each dialog opens on. The foreground and background set above are
        // blue and red, yet the dialogs must open on white and then black.
        initial.push_back(pDialog->m_InitialColor);
    };
    RunOptions(
        [&](COptionsMainDlg& sheet) {
            COptionsScriptFontPage& page = sheet.m_pageScriptFont;
            sheet.SetActivePage(&page);
            page.m_wndFore.UpdateColor(RGB(5, 128, 255));
            page.m_wndBack.UpdateColor(RGB(200, 10, 10));
            ClickButton(Item(page, IDC_TW_OPT_FORE_CUSTOM));
            ClickButton(Item(page, IDC_TW_OPT_BACK_CUSTOM));
        },
        IDCANCEL);
    EXPECT_EQ(initial, (std::vector<COLORREF>{RGB(255, 255, 255), RGB(0, 0, 0)}));
}

TEST(OptionsColorText, ConvertsBothWays)
{
    const struct {
        const char* text;
        COLORREF color;
    } cases[] = {
        {"0580ff", RGB(5, 128, 255)}, {"ffffff", RGB(255, 255, 255)}, {"000000", RGB(0, 0, 0)},
        {"A0b1C2", RGB(0xa0, 0xb1, 0xc2)}, {"0", RGB(0, 0, 0)},       {"", RGB(0, 0, 0)},
        {"abcd", RGB(0, 0, 0)},        {"0011223344", RGB(0, 0, 0)}, {"12345g", RGB(0, 0, 0)},
    };
    // Only six hex digits, in either case, read as RRGGBB. Wrong lengths, an empty string and a
    // non-hex digit such as the g in "12345g" all read as black.
    for (const auto& c : cases)
        EXPECT_EQ(OptionsColorFromText(c.text), c.color) << c.text;
    EXPECT_STREQ(OptionsColorToText(RGB(5, 128, 255)), "0580ff");
    // Each channel becomes two lowercase hex digits, red first: RGB(255, 0, 10) gives ff, 00 and
    // 0a.
    EXPECT_STREQ(OptionsColorToText(RGB(255, 0, 10)), "ff000a");
}

}  // namespace
}  // namespace tw::test
