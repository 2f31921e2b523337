/*
 * Tests a property sheet built from two in-memory dialog templates: when pages are created,
 * refusing to leave a page, the buttons, apply and reset, keyboard page switching, precreate
 * restyling, page placement, page release and failure cleanup. Every page uses PageProc, which
 * writes each init and notification into g_pageLog as a "page NAME" line, so each test compares
 * the log with the sequence it expects. The globals g_refuseLeave, g_released and g_precreateStyle
 * steer or count callbacks. SetUp resets all of them except g_precreateStyle. SetUp builds the
 * templates first because each PROPSHEETPAGE points into their bytes, and Header points the sheet
 * at the pages vector, so neither vector may reallocate while a sheet uses it.
 */
#include <string>
#include <vector>

#include "platform/win32/resource/DialogTemplate.h"
#include "tests/platform/comctl/CommonControlTest.h"

namespace tw::comctl::test {
namespace {

// Shared log of every page's PageProc; tests clear it just before the step they check, so creation
// lines from earlier steps do not mix in.
std::vector<std::string> g_pageLog;
// When true, PageProc answers PSN_KILLACTIVE with TRUE, which keeps the sheet on the current page;
// PressOnInit reuses it to choose Cancel over OK.
bool g_refuseLeave = false;
// Number of PSPCB_RELEASE calls seen by CountRelease, reset in SetUp.
int g_released = 0;
// Style that Restyle writes into the sheet's template; SetUp does not reset it, so each user sets
// it first.
DWORD g_precreateStyle = 0;

// Counts page releases; it returns 1 for every message, including the create query, so pages still
// get made.
UINT CALLBACK CountRelease(HWND, UINT message, LPPROPSHEETPAGE)
{
    if (message == PSPCB_RELEASE)
        ++g_released;
    return 1;
}

// At PSCB_PRECREATE lParam points at the sheet's dialog template, whose style is replaced whole by
// g_precreateStyle, not combined with it.
int CALLBACK Restyle(HWND, UINT message, LPARAM lParam)
{
    if (message == PSCB_PRECREATE)
        reinterpret_cast<DLGTEMPLATE*>(lParam)->style = g_precreateStyle;
    return 0;
}

// Names the sheet notifications the tests expect; any other code is logged as its signed number,
// so an unexpected notification still shows up in a failed comparison.
std::string PageCodeName(UINT code)
{
    switch (code) {
    case PSN_SETACTIVE: return "SETACTIVE";
    case PSN_KILLACTIVE: return "KILLACTIVE";
    case PSN_APPLY: return "APPLY";
    case PSN_RESET: return "RESET";
    case PSN_QUERYCANCEL: return "QUERYCANCEL";
    default: return std::to_string(int(code));
    }
}

// Each page writes "number NAME[ lParam]" for what its sheet tells it.
INT_PTR CALLBACK PageProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam)
{
    // WM_INITDIALOG carries the PROPSHEETPAGE the page was made from; its lParam (1 or 2, set in
    // SetUp) is kept in DWLP_USER so later notifications can name the page.
    if (message == WM_INITDIALOG) {
        const auto* page = reinterpret_cast<const PROPSHEETPAGE*>(lParam);
        SetWindowLongPtr(hwnd, DWLP_USER, page->lParam);
        g_pageLog.push_back(std::to_string(page->lParam) + " INIT");
        return TRUE;
    }
    if (message != WM_NOTIFY)
        return FALSE;
    const auto* nm = reinterpret_cast<const PSHNOTIFY*>(lParam);
    std::string line = std::to_string(GetWindowLongPtr(hwnd, DWLP_USER)) + " " + PageCodeName(nm->hdr.code);
    // Only PSN_APPLY adds its lParam: the tests expect 1 when OK applied and 0 when Apply Now did.
    if (nm->hdr.code == PSN_APPLY)
        line += " " + std::to_string(nm->lParam);
    g_pageLog.push_back(line);
    // A dialog procedure returns a notification's result through DWLP_MSGRESULT. TRUE for
    // PSN_KILLACTIVE while g_refuseLeave is set keeps the page; every other notification gets
    // FALSE.
    SetWindowLongPtr(hwnd, DWLP_MSGRESULT, nm->hdr.code == PSN_KILLACTIVE && g_refuseLeave ? TRUE : FALSE);
    return TRUE;
}

// Fixture with two pages, General and Fonts, numbered 1 and 2, plus helpers to build a header,
// open a modeless sheet and click a tab.
class PropertySheetTest : public CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        // These globals outlive each test, so they are reset before every one.
        g_pageLog.clear();
        g_refuseLeave = false;
        g_released = 0;
        // Each template is a child dialog whose title becomes the tab text, as
        // PagesAreCreatedWhenFirstShown checks for "Fonts".
        for (const char* title : {"General", "Fonts"}) {
            tw::res::DialogTemplate page;
            page.style = WS_CHILD | DS_SETFONT;
            page.title = title;
            page.cx = 150;
            page.cy = 80;
            page.pointSize = 8;
            page.typeface = "MS Sans Serif";
            templates.push_back(tw::res::WriteDialogTemplate(page));
        }
        // Runs only after both templates exist: pResource points into templates[i], and adding
        // another template could reallocate and move those bytes.
        for (size_t i = 0; i < templates.size(); ++i) {
            PROPSHEETPAGE page{};
            page.dwSize = sizeof page;
            page.dwFlags = PSP_DLGINDIRECT;
            page.pResource = templates[i].data();
            page.pfnDlgProc = PageProc;
            // The page number (1 or 2) that PageProc puts at the start of each log line.
            page.lParam = LPARAM(i + 1);
            pages.push_back(page);
        }
    }

    PROPSHEETHEADER Header(DWORD flags)
    {
        PROPSHEETHEADER header{};
        header.dwSize = sizeof header;
        // PSH_PROPSHEETPAGE makes ppsp an array of PROPSHEETPAGE structures, not page handles; the
        // caller's flags are added on top.
        header.dwFlags = PSH_PROPSHEETPAGE | flags;
        header.hwndParent = parent;
        header.pszCaption = "Options";
        header.nPages = UINT(pages.size());
        header.ppsp = pages.data();
        return header;
    }
    // For a modeless sheet PropertySheet returns the sheet window. Pump runs before returning so
    // the test sees the first page's INIT and SETACTIVE already logged.
    HWND Modeless(DWORD flags = 0)
    {
        PROPSHEETHEADER header = Header(PSH_MODELESS | flags);
        HWND sheet = reinterpret_cast<HWND>(::PropertySheet(&header));
        Pump();
        return sheet;
    }
    // Clicks the centre of tab index's rectangle: a tab spanning x 60..110 and y 2..20 is clicked
    // at (85, 11), so the change goes through the tab control as a mouse click would.
    void ClickTab(HWND sheet, int index)
    {
        HWND tab = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETTABCONTROL, 0, 0));
        RECT rect{};
        SendMessage(tab, TCM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
        Click(tab, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    using Lines = std::vector<std::string>;

    // Serialized page templates; the entries of pages point into these buffers.
    std::vector<std::vector<BYTE>> templates;
    // Page descriptions that Header hands to every sheet.
    std::vector<PROPSHEETPAGE> pages;
};

TEST_F(PropertySheetTest, PagesAreCreatedWhenFirstShown)
{
    HWND sheet = Modeless();
    ASSERT_NE(sheet, nullptr);
    // Only page 1 exists at open; page 2 is made later, on its first selection.
    EXPECT_EQ(g_pageLog, (Lines{"1 INIT", "1 SETACTIVE"}));
    HWND tab = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETTABCONTROL, 0, 0));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(GetDlgCtrlID(tab), ID_PSTABCONTROL);
    EXPECT_EQ(SendMessage(tab, TCM_GETITEMCOUNT, 0, 0), 2);
    char title[32] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = title;
    item.cchTextMax = sizeof title;
    SendMessage(tab, TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(title, "Fonts") << "the tab shows the page template's caption";

    HWND first = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetParent(first), sheet);
    EXPECT_TRUE(GetWindowLong(first, GWL_STYLE) & WS_CHILD);

    g_pageLog.clear();
    ClickTab(sheet, 1);
    // Switching tells page 1 KILLACTIVE first, then creates page 2 and makes it active, hiding
    // page 1.
    EXPECT_EQ(g_pageLog, (Lines{"1 KILLACTIVE", "2 INIT", "2 SETACTIVE"}));
    HWND second = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    EXPECT_NE(second, first);
    EXPECT_FALSE(IsWindowVisible(first));
    EXPECT_TRUE(IsWindowVisible(second));
}

TEST_F(PropertySheetTest, APageThatRefusesToBeLeftStays)
{
    HWND sheet = Modeless();
    g_refuseLeave = true;
    g_pageLog.clear();
    // With the page refusing, PSM_SETCURSEL returns FALSE and the tab click also fails; each try
    // logs one KILLACTIVE, and the tab stays on 0.
    EXPECT_FALSE(SendMessage(sheet, PSM_SETCURSEL, 1, 0));
    ClickTab(sheet, 1);
    EXPECT_EQ(g_pageLog, (Lines{"1 KILLACTIVE", "1 KILLACTIVE"}));
    HWND tab = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETTABCONTROL, 0, 0));
    EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), 0);
}

TEST_F(PropertySheetTest, ButtonsFollowTheHeaderFlags)
{
    HWND plain = Modeless();
    EXPECT_NE(GetDlgItem(plain, IDOK), nullptr);
    EXPECT_NE(GetDlgItem(plain, IDCANCEL), nullptr);
    EXPECT_NE(GetDlgItem(plain, ID_APPLY_NOW), nullptr);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(plain, ID_APPLY_NOW))) << "nothing changed yet";
    EXPECT_EQ(GetDlgItem(plain, IDHELP), nullptr);

    // PSH_NOAPPLYNOW removes the Apply Now button and PSH_HASHELP adds Help.
    HWND options = Modeless(PSH_NOAPPLYNOW | PSH_HASHELP);
    EXPECT_EQ(GetDlgItem(options, ID_APPLY_NOW), nullptr);
    EXPECT_NE(GetDlgItem(options, IDHELP), nullptr);
}

TEST_F(PropertySheetTest, ChangedEnablesApplyWhichAppliesEveryCreatedPage)
{
    HWND sheet = Modeless();
    // wParam 0 names no page, yet the Apply Now button is still enabled.
    SendMessage(sheet, PSM_CHANGED, 0, 0);
    HWND apply = GetDlgItem(sheet, ID_APPLY_NOW);
    ASSERT_TRUE(IsWindowEnabled(apply));
    g_pageLog.clear();
    // Sends the button's click as WM_COMMAND. Only the created page 1 gets KILLACTIVE and APPLY
    // with lParam 0, and the button is then disabled again.
    SendMessage(sheet, WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), reinterpret_cast<LPARAM>(apply));
    EXPECT_EQ(g_pageLog, (Lines{"1 KILLACTIVE", "1 APPLY 0"})) << "page 2 was never shown";
    EXPECT_FALSE(IsWindowEnabled(apply));
}

int CALLBACK PressOnInit(HWND sheet, UINT message, LPARAM)
{
    // Posted, not sent, so the press is handled by the sheet's own modal loop once it runs;
    // g_refuseLeave selects Cancel here instead of refusing a page change.
    if (message == PSCB_INITIALIZED)
        PostMessage(sheet, PSM_PRESSBUTTON, g_refuseLeave ? PSBTN_CANCEL : PSBTN_OK, 0);
    return 0;
}

TEST_F(PropertySheetTest, ModalOkAppliesAndCancelResets)
{
    PROPSHEETHEADER header = Header(PSH_USECALLBACK);
    header.pfnCallback = PressOnInit;
    // The modal sheet returns 1 after OK, which logs KILLACTIVE then APPLY 1, and returns 0 after
    // Cancel, which logs QUERYCANCEL then RESET. Both runs reuse the same header and pages.
    EXPECT_EQ(::PropertySheet(&header), 1);
    EXPECT_EQ(g_pageLog, (Lines{"1 INIT", "1 SETACTIVE", "1 KILLACTIVE", "1 APPLY 1"}));

    g_pageLog.clear();
    g_refuseLeave = true;  // here: press Cancel
    EXPECT_EQ(::PropertySheet(&header), 0);
    EXPECT_EQ(g_pageLog, (Lines{"1 INIT", "1 SETACTIVE", "1 QUERYCANCEL", "1 RESET"}));
}

// The sheet's previous window procedure, to which DestroyOnCancel passes every other message.
WNDPROC g_sheetProc = nullptr;

// An owner that destroys its modeless sheet when the sheet is cancelled.
LRESULT CALLBACK DestroyOnCancel(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // IDCANCEL destroys the sheet and is not passed on, so the sheet's own cancel handling never
    // runs and no page is asked QUERYCANCEL.
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        DestroyWindow(hwnd);
        return 0;
    }
    return CallWindowProc(g_sheetProc, hwnd, message, wParam, lParam);
}

// Esc read through the sheet's own message filter may end the sheet there and
// then; the filter must not touch the sheet afterwards.
TEST_F(PropertySheetTest, EscapeThatDestroysAModelessSheetEndsItCleanly)
{
    HWND sheet = Modeless();
    ASSERT_NE(sheet, nullptr);
    // Subclasses the sheet, so the cancel caused by Esc destroys it from inside
    // PSM_ISDIALOGMESSAGE.
    g_sheetProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(sheet, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DestroyOnCancel)));
    HWND tab = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETTABCONTROL, 0, 0));
    // An Esc key-down as if read for the tab control; the fields are hwnd, message, wParam,
    // lParam, time and pt.
    MSG msg{tab, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    SendMessage(sheet, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(&msg));
    EXPECT_FALSE(IsWindow(sheet));
    EXPECT_EQ(g_pageLog, (Lines{"1 INIT", "1 SETACTIVE"})) << "no page hears of a sheet that is gone";
}

TEST_F(PropertySheetTest, ControlTabAndControlPageKeysChangePages)
{
    HWND sheet = Modeless();
    HWND tab = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETTABCONTROL, 0, 0));
    // Marks only Ctrl, plus Shift on request, as held, asks the sheet to handle a key-down, then
    // clears the keyboard state so the held keys do not carry into later steps; returns whether
    // the sheet took the message.
    auto press = [&](UINT vk, bool shift) {
        BYTE keys[256] = {};
        // The high bit 0x80 marks a key as down in a keyboard state array.
        keys[VK_CONTROL] = 0x80;
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        MSG msg{tab, WM_KEYDOWN, vk, 0, 0, {}};
        const LRESULT handled = SendMessage(sheet, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(&msg));
        BYTE none[256] = {};
        SetKeyboardState(none);
        return handled;
    };
    auto current = [&] { return int(SendMessage(tab, TCM_GETCURSEL, 0, 0)); };
    // Trace: Ctrl+Tab goes 0 to 1, Ctrl+PageDown wraps 1 to 0, Ctrl+Shift+Tab wraps backwards 0 to
    // 1, and Ctrl+PageUp goes 1 to 0.
    EXPECT_TRUE(press(VK_TAB, false));
    EXPECT_EQ(current(), 1);
    EXPECT_TRUE(press(VK_NEXT, false));
    EXPECT_EQ(current(), 0) << "the last page wraps to the first";
    EXPECT_TRUE(press(VK_TAB, true));
    EXPECT_EQ(current(), 1);
    EXPECT_TRUE(press(VK_PRIOR, false));
    EXPECT_EQ(current(), 0);
    g_refuseLeave = true;
    g_pageLog.clear();
    // A refused switch still counts as handled, but the selection stays on 0 after one KILLACTIVE
    // to page 1.
    EXPECT_TRUE(press(VK_TAB, false));
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(g_pageLog, (Lines{"1 KILLACTIVE"}));
}

TEST_F(PropertySheetTest, APrecreateCallbackRestylesTheSheet)
{
    PROPSHEETHEADER header = Header(PSH_MODELESS | PSH_USECALLBACK);
    header.pfnCallback = Restyle;
    // With WS_CHILD and WS_VISIBLE the sheet becomes a visible child of the fixture's parent.
    g_precreateStyle = WS_CHILD | WS_VISIBLE | DS_SETFONT;
    HWND child = reinterpret_cast<HWND>(::PropertySheet(&header));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_TRUE(GetWindowLong(child, GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(IsWindowVisible(child));

    // A popup style without WS_VISIBLE leaves the sheet hidden; it is destroyed here because
    // nothing else closes it.
    g_precreateStyle = WS_POPUP | WS_CAPTION | DS_SETFONT;
    HWND hidden = reinterpret_cast<HWND>(::PropertySheet(&header));
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(IsWindowVisible(hidden)) << "without WS_VISIBLE the sheet waits to be shown";
    DestroyWindow(hidden);
}

TEST_F(PropertySheetTest, SelectingTheActivePageAgainPlacesItAfterTheTabs)
{
    HWND sheet = Modeless();
    HWND tab = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETTABCONTROL, 0, 0));
    HWND page = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    RECT tabRect{};
    GetWindowRect(tab, &tabRect);
    // Converts the tab's screen rectangle to the sheet's client coordinates, which MoveWindow
    // expects for a child, before moving it 40 pixels right.
    MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&tabRect), 2);
    // A sheet that makes room for something at its left moves the tabs over.
    MoveWindow(tab, tabRect.left + 40, tabRect.top, tabRect.right - tabRect.left, tabRect.bottom - tabRect.top, TRUE);
    // Selects the page that is already current; this must still return TRUE and place the page
    // again in the moved tab's display area.
    EXPECT_TRUE(SendMessage(sheet, PSM_SETCURSEL, 0, 0));
    RECT area{};
    GetWindowRect(tab, &area);
    // With FALSE, TCM_ADJUSTRECT turns the tab's window rectangle into its display area, still in
    // screen coordinates, so it compares directly with the page's screen rectangle.
    SendMessage(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    RECT pageRect{};
    GetWindowRect(page, &pageRect);
    EXPECT_EQ(pageRect.left, area.left);
    EXPECT_EQ(pageRect.top, area.top);
    EXPECT_EQ(g_pageLog, (Lines{"1 INIT", "1 SETACTIVE"})) << "the page is not told again";
}

TEST_F(PropertySheetTest, ApplyFollowsThePagesThatHoldChanges)
{
    HWND sheet = Modeless();
    HWND first = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    // Selecting page 2 creates it, so it has a window to mark as changed.
    SendMessage(sheet, PSM_SETCURSEL, 1, 0);
    HWND second = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    ASSERT_NE(first, second);
    HWND apply = GetDlgItem(sheet, ID_APPLY_NOW);
    // Changes are tracked per page window: Apply Now stays enabled while any page has a
    // PSM_CHANGED not yet undone by PSM_UNCHANGED.
    SendMessage(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(first), 0);
    SendMessage(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(second), 0);
    SendMessage(sheet, PSM_UNCHANGED, reinterpret_cast<WPARAM>(first), 0);
    EXPECT_TRUE(IsWindowEnabled(apply)) << "the second page still holds a change";
    SendMessage(sheet, PSM_UNCHANGED, reinterpret_cast<WPARAM>(second), 0);
    EXPECT_FALSE(IsWindowEnabled(apply));
}

TEST_F(PropertySheetTest, TheSheetReleasesEveryPageItHolds)
{
    for (PROPSHEETPAGE& page : pages) {
        // Every page description gets CountRelease, including the one reused for the page added
        // later.
        page.dwFlags |= PSP_USECALLBACK;
        page.pfnCallback = CountRelease;
    }
    HWND sheet = Modeless();
    // A third page made from page 1's description; after PSM_ADDPAGE the sheet holds it.
    HPROPSHEETPAGE later = CreatePropertySheetPage(&pages[0]);
    ASSERT_TRUE(SendMessage(sheet, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(later)));
    // Removing index 1 releases that page at once (count 1). Destroying the sheet then releases
    // page 1 and the added page (count 3).
    SendMessage(sheet, PSM_REMOVEPAGE, 1, 0);
    EXPECT_EQ(g_released, 1);
    DestroyWindow(sheet);
    EXPECT_EQ(g_released, 3) << "the page added later goes with the sheet too";
}

TEST_F(PropertySheetTest, RemovingTheActivePageShowsTheNextWithoutAskingIt)
{
    HWND sheet = Modeless();
    g_refuseLeave = true;
    g_pageLog.clear();
    // Removing the active page does not ask it: even with g_refuseLeave set there is no
    // KILLACTIVE, and page 2 is created and activated.
    SendMessage(sheet, PSM_REMOVEPAGE, 0, 0);
    EXPECT_EQ(g_pageLog, (Lines{"2 INIT", "2 SETACTIVE"}));
    HWND shown = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(IsWindowVisible(shown));
}

TEST_F(PropertySheetTest, AStartPageThatCannotBeMadeFailsTheSheet)
{
    tw::res::DialogTemplate broken;
    broken.style = WS_CHILD;
    broken.title = "Broken";
    broken.cx = 100;
    broken.cy = 50;
    tw::res::DialogItemTemplate item;
    item.style = WS_CHILD | WS_VISIBLE;
    item.cx = 20;
    item.cy = 10;
    item.id = 5;
    // The item names a window class that these tests never register, so building the start page's
    // dialog fails.
    item.windowClass = tw::res::NameOrOrdinal::FromText("NoSuchClassAnywhere");
    broken.items.push_back(item);
    const std::vector<BYTE> bytes = tw::res::WriteDialogTemplate(broken);
    // pages[0] now points at bytes, a local that outlives both PropertySheet calls below.
    pages[0].pResource = bytes.data();
    // The top-level window count taken first lets both the modal (flags 0) and the modeless run
    // check that they return -1 and leave no window behind.
    const size_t before = tw::test::TopLevelWindows(true).size();
    for (DWORD flags : {DWORD(0), DWORD(PSH_MODELESS)}) {
        PROPSHEETHEADER header = Header(flags);
        EXPECT_EQ(::PropertySheet(&header), -1);
        EXPECT_EQ(tw::test::TopLevelWindows(true).size(), before) << "no half-built sheet is left";
    }
}

}  // namespace
}  // namespace tw::comctl::test

namespace tw::comctl::test {
namespace {

// The sheet grows to its pages after it is made: it ends centred on its
// owner at its final size, not at the owner's corner.
TEST_F(PropertySheetTest, TheSheetOpensCentredOnItsOwner)
{
    HWND sheet = Modeless();
    ASSERT_NE(sheet, nullptr);
    RECT owner{};
    RECT window{};
    // Compared with the fixture parent's root ancestor; the centres may differ by one pixel
    // because of integer halving.
    GetWindowRect(GetAncestor(parent, GA_ROOT), &owner);
    GetWindowRect(sheet, &window);
    EXPECT_NEAR((window.left + window.right) / 2, (owner.left + owner.right) / 2, 1);
    EXPECT_NEAR((window.top + window.bottom) / 2, (owner.top + owner.bottom) / 2, 1);
}

}  // namespace
}  // namespace tw::comctl::test
