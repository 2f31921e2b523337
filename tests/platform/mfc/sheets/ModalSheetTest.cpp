// A modal sheet driven by a user's keys: pages made when first shown, a value
// refused on leaving a page, Apply and OK applying the made pages in order,
// Cancel applying none, a refusing page shown with its control focused, and
// sheets whose pages cannot be made failing without leaving a window behind.
#include "tests/platform/mfc/sheets/SheetTestSupport.h"

namespace tw::mfc::sheets_test {
namespace {

// Fixture with three logging pages; the Limits page is the one the tests see refuse a value
// outside 1 to 10.
class ModalSheet : public SheetTest {
protected:
    LogPage general{IDD_PAGE_GENERAL, "General"};
    LogPage limits{IDD_PAGE_LIMITS, "Limits", true};
    LogPage colors{IDD_PAGE_COLORS, "Colors"};

    // Colors gets "red" so its apply logs a known value; adding in this order gives indices 0, 1
    // and 2.
    void AddThree(CPropertySheet& sheet)
    {
        colors.text = "red";
        sheet.AddPage(&general);
        sheet.AddPage(&limits);
        sheet.AddPage(&colors);
    }
};

// Each step ends by sending keys, and the next step checks what those keys did to the running
// sheet.
TEST_F(ModalSheet, ThreePagesByKeysRefusedValueApplyAndOK)
{
    ScriptedSheet sheet(IDS_SHEET_CAPTION, &owner);
    AddThree(sheet);
    sheet.steps.push_back([&](ScriptedSheet& s) {
        EXPECT_EQ(Text(s.m_hWnd), "Server Settings");
        EXPECT_FALSE(owner.IsWindowEnabled()) << "a modal sheet disables its owner";
        EXPECT_EQ(Log(), (Lines{"General INIT", "General SETACTIVE"}));
        // Only the first page has a window: General logged INIT, Limits did not.
        EXPECT_EQ(limits.m_hWnd, nullptr) << "pages are made when first shown";
        EXPECT_EQ(s.GetTabControl()->GetItemCount(), 3);
        EXPECT_EQ(TabText(s, 1), "Limits");
        EXPECT_FALSE(::IsWindowEnabled(s.Item(ID_APPLY_NOW)));
        // Ctrl+Tab moves to the next tab, Limits, which is made then.
        CtrlKey(VK_TAB);
    });
    sheet.steps.push_back([&](ScriptedSheet& s) {
        EXPECT_EQ(s.GetActiveIndex(), 1);
        EXPECT_EQ(s.GetActivePage(), &limits);
        EXPECT_EQ(s.GetTabControl()->GetCurSel(), 1);
        EXPECT_EQ(colors.m_hWnd, nullptr);
        // Tab leads from the tabs into the page; the typed value is out of range.
        input.KeyStroke(VK_TAB);
        TypeKeys("42");
        // Ctrl+PageDown tries to leave Limits with 42, above the range of 1 to 10, so the page
        // refuses.
        CtrlKey(VK_NEXT);
    });
    sheet.steps.push_back([&](ScriptedSheet& s) {
        EXPECT_EQ(TheApp().prompts, (Lines{"Please enter an integer between 1 and 10."}));
        EXPECT_EQ(s.GetActiveIndex(), 1) << "the refused value keeps the page";
        EXPECT_EQ(::GetFocus(), limits.Edit());
        EXPECT_TRUE(::IsWindowEnabled(s.Item(ID_APPLY_NOW))) << "typing marked the page changed";
        TypeKeys("7");
        // Alt+A presses Apply: the log shows General and Limits applied but not Colors, which has
        // not been made.
        AltKey('A');
    });
    sheet.steps.push_back([&](ScriptedSheet& s) {
        EXPECT_FALSE(::IsWindowEnabled(s.Item(ID_APPLY_NOW))) << "everything is applied";
        EXPECT_EQ(limits.number, 7);
        // Ctrl+Tab moves on to Colors, so OK below applies all three pages.
        CtrlKey(VK_TAB);
    });
    sheet.steps.push_back([&](ScriptedSheet& s) {
        EXPECT_EQ(s.GetActivePage(), &colors);
        EXPECT_EQ(::GetFocus(), colors.Edit()) << "the focus follows into the page shown";
        input.KeyStroke(VK_RETURN);
    });

    EXPECT_EQ(sheet.DoModal(), IDOK);
    // Apply and OK each apply only the made pages, in page order; Colors appears only in the
    // second round, and each leaving of a page logs KILLACTIVE.
    EXPECT_EQ(Log(), (Lines{"General INIT", "General SETACTIVE", "General KILLACTIVE", "Limits INIT",
                            "Limits SETACTIVE", "Limits KILLACTIVE refused", "Limits KILLACTIVE", "General APPLY abc",
                            "Limits APPLY 7", "Limits KILLACTIVE", "Colors INIT", "Colors SETACTIVE",
                            "Colors KILLACTIVE", "General APPLY abc", "Limits APPLY 7", "Colors APPLY red"}));
    EXPECT_GT(sheet.keysSeen, 0) << "keys pass through the sheet's PreTranslateMessage";
    EXPECT_EQ(general.oks, 2) << "OnApply's default runs OnOK, for Apply and for OK";
    EXPECT_EQ(colors.oks, 1);
    EXPECT_EQ(general.cancels, 0);
    EXPECT_EQ(sheet.m_hWnd, nullptr);
    EXPECT_EQ(limits.m_hWnd, nullptr);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(ModalSheet, CancelAppliesNothingAndMayBeRefused)
{
    ScriptedSheet sheet("Options", &owner);
    AddThree(sheet);
    // Limits refuses the first Escape, so QUERYCANCEL is logged twice; the second step allows it
    // and the sheet ends.
    limits.allowCancel = false;
    sheet.steps.push_back([&](ScriptedSheet&) {
        CtrlKey(VK_TAB);
        input.KeyStroke(VK_TAB);
        TypeKeys("9");
        input.KeyStroke(VK_ESCAPE);
    });
    sheet.steps.push_back([&](ScriptedSheet& s) {
        EXPECT_EQ(s.GetActivePage(), &limits) << "the page refused to be cancelled";
        limits.allowCancel = true;
        input.KeyStroke(VK_ESCAPE);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // RESET reaches only General and Limits, the made pages; Colors never had a window.
    EXPECT_EQ(Log(), (Lines{"General INIT", "General SETACTIVE", "General KILLACTIVE", "Limits INIT",
                            "Limits SETACTIVE", "Limits QUERYCANCEL", "Limits QUERYCANCEL", "General RESET",
                            "Limits RESET"}));
    EXPECT_EQ(limits.number, 3) << "the typed value never reached the member";
    EXPECT_EQ(general.cancels, 1) << "OnReset's default runs OnCancel";
    EXPECT_EQ(limits.cancels, 1);
    EXPECT_EQ(general.oks + limits.oks, 0);
}

// The keyboard goes on to the owner: it is the active window again after
// the sheet ends by Escape or Enter.
TEST_F(ModalSheet, TheOwnerIsActiveAgainAfterTheSheetEnds)
{
    // Both keys end the sheet, Escape by Cancel and Return by OK; the owner must be active after
    // either.
    for (const UINT vk : {VK_ESCAPE, VK_RETURN}) {
        SCOPED_TRACE(vk);
        owner.SetActiveWindow();
        ScriptedSheet sheet("Options", &owner);
        AddThree(sheet);
        HWND activeInside = nullptr;
        sheet.steps.push_back([&](ScriptedSheet&) {
            activeInside = ::GetActiveWindow();
            input.KeyStroke(vk);
        });
        sheet.DoModal();
        EXPECT_NE(owner.m_hWnd, activeInside) << "the sheet was active while it ran";
        EXPECT_EQ(owner.m_hWnd, ::GetActiveWindow());
    }
}

TEST_F(ModalSheet, ARefusingPageIsShownWithItsControlFocusedAndStopsTheApply)
{
    ScriptedSheet sheet("Options", &owner);
    AddThree(sheet);
    limits.validateOnApply = true;
    sheet.steps.push_back([&](ScriptedSheet& s) {
        // Both overloads switch pages: by pointer to Limits, then by index to Colors, leaving
        // Limits made but hidden.
        EXPECT_TRUE(s.SetActivePage(&limits));
        EXPECT_TRUE(s.SetActivePage(2));
        // A program change the page never checked.
        ::SetWindowText(limits.Edit(), "99");
        Log().clear();
        // OK from Colors: the log shows Colors left, General applied, Limits refusing and being
        // shown again, with Colors not applied.
        s.PressButton(PSBTN_OK);
    });
    sheet.steps.push_back([&](ScriptedSheet& s) {
        EXPECT_EQ(Log(), (Lines{"Colors KILLACTIVE", "General APPLY abc", "Limits APPLY refused",
                                "Limits SETACTIVE"}));
        EXPECT_EQ(TheApp().prompts, (Lines{"Please enter an integer between 1 and 10."}));
        EXPECT_EQ(s.GetActivePage(), &limits);
        EXPECT_EQ(::GetFocus(), limits.Edit());
        EXPECT_TRUE(::IsWindowVisible(limits.m_hWnd));
        EXPECT_EQ(Text(limits.Edit()), "99") << "the refused value stays for the user to mend";
        EXPECT_FALSE(::IsWindowVisible(colors.m_hWnd));
        // Typing 4 makes the value valid, so the second OK applies all three pages with 4.
        TypeKeys("4");
        Log().clear();
        input.KeyStroke(VK_RETURN);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(Log(), (Lines{"Limits KILLACTIVE", "General APPLY abc", "Limits APPLY 4", "Colors APPLY red"}));
}

TEST_F(ModalSheet, ApplyRefusedByTheFirstPageAppliesNoOtherPage)
{
    ScriptedSheet sheet("Options", &owner);
    AddThree(sheet);
    // General refuses its apply, so the sheet returns to General and Limits and Colors are never
    // applied.
    general.refuseApply = true;
    sheet.steps.push_back([&](ScriptedSheet& s) {
        s.SetActivePage(1);
        Log().clear();
        s.PressButton(PSBTN_APPLYNOW);
    });
    sheet.steps.push_back([&](ScriptedSheet& s) {
        EXPECT_EQ(Log(), (Lines{"Limits KILLACTIVE", "General APPLY refused", "General SETACTIVE"}));
        EXPECT_EQ(s.GetActivePage(), &general);
        EXPECT_TRUE(::IsChild(general.m_hWnd, ::GetFocus()));
        // The refused apply leaves the sheet open; EndDialog closes it with 77, which DoModal
        // returns.
        s.EndDialog(77);
    });
    EXPECT_EQ(sheet.DoModal(), 77) << "EndDialog ends the sheet with its own result";
}

TEST_F(ModalSheet, CaptionsTitlesAndButtonsFollowTheHeader)
{
    LogPage renamed(IDD_PAGE_COLORS, "Colors", false, IDS_PAGE_TITLE);
    CPropertyPage later;
    later.Construct(IDD_PAGE_LIMITS);
    // The third argument picks the starting page: index 1, the renamed page, and General is never
    // made.
    ScriptedSheet sheet("Options", &owner, 1);
    sheet.AddPage(&general);
    sheet.AddPage(&renamed);
    sheet.AddPage(&later);
    // Flags are changed before DoModal, so the sheet is built with no Apply and no Help button.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.m_psh.dwFlags &= ~PSH_HASHELP;
    sheet.steps.push_back([&](ScriptedSheet& s) {
        EXPECT_EQ(s.GetActivePage(), &renamed) << "the page chosen at construction comes first";
        EXPECT_EQ(general.m_hWnd, nullptr);
        EXPECT_EQ(TabText(s, 1), "Renamed") << "a caption id names the tab";
        EXPECT_EQ(TabText(s, 2), "Limits") << "else the template's caption does";
        EXPECT_EQ(s.Item(ID_APPLY_NOW), nullptr);
        EXPECT_EQ(s.Item(IDHELP), nullptr);
        EXPECT_TRUE(::IsWindowVisible(s.Item(IDOK)));
        s.SetTitle("Server", PSH_PROPTITLE);
        EXPECT_EQ(Text(s.m_hWnd), "Properties for Server");
        // CancelToClose relabels Cancel as Close and disables OK.
        renamed.CancelToClose();
        EXPECT_EQ(Text(s.Item(IDCANCEL)), "Close");
        EXPECT_FALSE(::IsWindowEnabled(s.Item(IDOK)));
        s.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST_F(ModalSheet, APageThatCannotBeMadeFailsTheSheetAndLeavesNoWindow)
{
    const size_t windowsBefore = TopLevelCount();
    struct Case {
        const char* what;
        UINT firstTemplate;
    };
    // Both failures must leave DoModal returning -1, the owner enabled, and no extra top-level
    // window; Create also fails on the same sheet.
    for (const Case& c : {Case{"missing template", 32001}, Case{"control that cannot be made", IDD_PAGE_BROKEN}}) {
        SCOPED_TRACE(c.what);
        LogPage first(c.firstTemplate, "First");
        ScriptedSheet sheet("Options", &owner);
        sheet.AddPage(&first);
        sheet.AddPage(&general);
        EXPECT_EQ(sheet.DoModal(), -1);
        EXPECT_EQ(sheet.m_hWnd, nullptr);
        EXPECT_TRUE(owner.IsWindowEnabled());
        EXPECT_EQ(TopLevelCount(), windowsBefore);
        EXPECT_FALSE(sheet.Create(&owner));
        EXPECT_EQ(TopLevelCount(), windowsBefore);
    }
    // A sheet with no pages also returns -1.
    ScriptedSheet empty("Options", &owner);
    EXPECT_EQ(empty.DoModal(), -1) << "a sheet needs a page";
}

TEST_F(ModalSheet, APageThatCannotBeMadeLaterKeepsTheSheetOnItsPage)
{
    LogPage broken(IDD_PAGE_BROKEN, "Broken");
    ScriptedSheet sheet("Options", &owner);
    sheet.AddPage(&general);
    sheet.AddPage(&broken);
    // Ctrl+Tab tries to switch to Broken; its page cannot be made, so General stays shown and its
    // tab stays selected.
    sheet.steps.push_back([&](ScriptedSheet&) { CtrlKey(VK_TAB); });
    sheet.steps.push_back([&](ScriptedSheet& s) {
        EXPECT_FALSE(s.SetActivePage(&broken));
        EXPECT_EQ(s.GetActivePage(), &general);
        EXPECT_EQ(s.GetTabControl()->GetCurSel(), 0);
        EXPECT_TRUE(::IsWindowVisible(general.m_hWnd));
        input.KeyStroke(VK_RETURN);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
}

TEST_F(ModalSheet, HelpIsOfferedWhenTheApplicationHasHelp)
{
    // Help is on only while helped and the sheet are constructed; general was built earlier by the
    // fixture, so the flags record help as of construction.
    TheApp().helpEnabled = true;
    LogPage helped(IDD_PAGE_COLORS, "Helped");
    helped.handlesHelp = true;
    ScriptedSheet sheet("Options", &owner);
    TheApp().helpEnabled = false;
    EXPECT_TRUE(sheet.m_psh.dwFlags & PSH_HASHELP);
    EXPECT_TRUE(helped.m_psp.dwFlags & PSP_HASHELP);
    EXPECT_FALSE(general.m_psp.dwFlags & PSP_HASHELP) << "built while the application had no help";
    sheet.AddPage(&general);
    sheet.AddPage(&helped);
    sheet.steps.push_back([&](ScriptedSheet& s) {
        EXPECT_TRUE(::IsWindowVisible(s.Item(IDHELP)));
        // General does not handle help, so pressing Help shows one prompt instead.
        s.PressButton(PSBTN_HELP);
    });
    sheet.steps.push_back([&](ScriptedSheet& s) {
        EXPECT_EQ(TheApp().prompts.size(), 1u) << "a page without help says there is none";
        s.SetActivePage(&helped);
        Log().clear();
        // Helped handles help itself: HELP is logged and no second prompt appears.
        s.PressButton(PSBTN_HELP);
    });
    sheet.steps.push_back([&](ScriptedSheet& s) {
        EXPECT_EQ(Log(), (Lines{"Helped HELP"}));
        EXPECT_EQ(TheApp().prompts.size(), 1u);
        s.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

}  // namespace
}  // namespace tw::mfc::sheets_test
