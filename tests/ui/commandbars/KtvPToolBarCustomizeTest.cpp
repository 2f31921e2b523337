// Customise mode driven by the mouse through the OLE drag loop: moving,
// copying and deleting buttons, groups from short drags, locked bars,
// Alt-drag, stretching and the button context menu's commands.
#include <gtest/gtest.h>

#include "platform/mfc/CMenu.h"
#include "platform/mfc/afxole.h"
#include "platform/win32/user/BeepTrace.h"
#include "resources/resource.h"
#include "tests/ui/commandbars/KtvPToolBarTestSupport.h"
#include "ui/commandbars/KtvPToolbarButton.h"

namespace tw::test {
namespace {

using display::MouseButton;

// A button whose width the user may drag, as a combo box's.
class StretchButton : public CKtvPToolbarButton {
public:
    StretchButton() : CKtvPToolbarButton(300, 0, nullptr, FALSE, TRUE) {}
    BOOL CanBeStretched() const override { return TRUE; }
    // The size reported is the stored width with the default height, so each OnSize that a stretch
    // drag makes changes the button's width at the bar's next layout.
    CSize OnCalculateSize(CDC*, const CSize& sizeDefault, BOOL) override { return CSize(width, sizeDefault.cy); }
    void OnSize(int iSize) override { width = iSize; }
    // Starts at 60, the width that the stretch test's first two cases expect to survive unchanged.
    int width = 60;
};

class ToolBarCustomizeTest : public ToolBarTest {
protected:
    // The customise drags run through the OLE drag loop, so OLE must be initialised before any
    // test starts one; Pump lets both bars lay out before their button centres are read.
    void SetUp() override
    {
        ToolBarTest::SetUp();
        ASSERT_TRUE(AfxOleInit());
        bar = MakeBar({1, 2, 3});
        other = MakeBar({4, 5}, TRUE, 0xE821);
        Pump();
    }
    // The centre of button i in screen coordinates, shifted dx pixels sideways, so that a drop can
    // land left or right of a button's middle.
    POINT At(CKtvPToolBar* pBar, int i, int dx = 0)
    {
        const CPoint c = Centre(pBar, i);
        return ScreenPointOf(pBar->GetSafeHwnd(), c.x + dx, c.y);
    }
    // The whole gesture, queued before the press reaches the bar.
    void Drag(POINT from, POINT to, bool ctrl = false, bool escape = false)
    {
        input.MouseMove(from.x, from.y);
        if (ctrl)
            input.KeyDown(VK_CONTROL);
        input.ButtonDown(MouseButton::Left, from.x, from.y);
        // Five evenly spaced moves end exactly on the target, because step 5 multiplies by 5/5;
        // from x 100 to 110 they go 102, 104, 106, 108, 110, and for dx -10 they go 98 down to 90.
        for (int step = 1; step <= 5; ++step)
            input.MouseMove(from.x + (to.x - from.x) * step / 5, from.y + (to.y - from.y) * step / 5);
        // Escape is queued while the button is still down, so it reaches the drag before the
        // release does.
        if (escape)
            input.KeyStroke(VK_ESCAPE);
        input.ButtonUp(MouseButton::Left, to.x, to.y);
        // Ctrl is let go only after the release, so it is still held when the drop happens.
        if (ctrl)
            input.KeyUp(VK_CONTROL);
        // The whole gesture is already queued, so one Pump plays it out.
        Pump();
    }

    // Each test starts from bar "1 2 3" and other "4 5", as made in SetUp.
    CKtvPToolBar* bar = nullptr;
    CKtvPToolBar* other = nullptr;
};

TEST_F(ToolBarCustomizeTest, CustomiseModeIsEnteredOnceAndEveryBarDropsItsState)
{
    // Give the bar a hot button and a captured button, so that there is state for the switch to
    // drop.
    bar->m_iHighlighted = 1;
    bar->m_iButtonCapture = 1;
    EXPECT_TRUE(CKtvPToolBar::SetCustomizeMode(TRUE));
    // A second request for a mode that is already on reports FALSE.
    EXPECT_FALSE(CKtvPToolBar::SetCustomizeMode(TRUE));
    EXPECT_TRUE(CKtvPToolBar::m_bCustomizeMode);
    EXPECT_EQ(bar->m_iHighlighted, -1);
    EXPECT_EQ(bar->m_iButtonCapture, -1);

    // The selected bar is set by hand here, and leaving the mode must clear it.
    CKtvPToolBar::m_pSelToolbar = bar;
    EXPECT_TRUE(CKtvPToolBar::SetCustomizeMode(FALSE));
    EXPECT_EQ(CKtvPToolBar::m_pSelToolbar, nullptr);
}

// A bar that makes another bar when it is switched: the walk still switches every bar once.
class SpawningBar : public CKtvPToolBar {
public:
    // Each call is counted, then the base switch runs, then a new bar is made on the first call
    // only; the new bar's spawned points at itself, so its own switch makes no further bar.
    void OnCustomizeMode(BOOL bSet) override
    {
        calls++;
        CKtvPToolBar::OnCustomizeMode(bSet);
        if (spawned == nullptr) {
            spawned = new SpawningBar;
            spawned->spawned = spawned;   // makes no further bar
            // The new bar is created under the same parent while the mode walk is still running
            // over the bars.
            spawned->Create(GetParent(), WS_CHILD | CBRS_TOP, 0xE830);
        }
    }
    int calls = 0;
    SpawningBar* spawned = nullptr;
};

TEST_F(ToolBarCustomizeTest, BarsMadeDuringTheSwitchAreSwitchedExactlyOnce)
{
    SpawningBar spawning;
    ASSERT_TRUE(spawning.Create(frame, WS_CHILD | CBRS_TOP, 0xE831));
    CKtvPToolBar::SetCustomizeMode(TRUE);
    // A count of 1 on each bar shows that the new bar was reached once and that the spawning bar
    // was not visited a second time.
    EXPECT_EQ(spawning.calls, 1);
    ASSERT_NE(spawning.spawned, nullptr);
    EXPECT_EQ(spawning.spawned->calls, 1);
    // The spawned bar was made with new, so the test destroys its window and then deletes it
    // itself.
    spawning.spawned->DestroyWindow();
    delete spawning.spawned;
    spawning.DestroyWindow();
}

// dx is the release's horizontal offset from the button's centre; expected is Layout's text, in
// which "|" marks a separator.
struct GroupCase {
    const char* name;
    int dx;
    std::string expected;
};

TEST_F(ToolBarCustomizeTest, ShortDragsStartAndEndAGroup)
{
    CKtvPToolBar::SetCustomizeMode(TRUE);
    const GroupCase cases[] = {
        {"five pixels change nothing", 5, "1 2 3"},
        {"ten pixels right start a group", 10, "1 | 2 3"},
        {"ten pixels left end it", -10, "1 2 3"},
    };
    // The cases share one bar in order: the -10 case can only end a group because the 10 case has
    // just started one before button 2.
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The index is looked up again on each pass, because a new separator moves button 2 from
        // index 1 to index 2.
        const int i = bar->CommandToIndex(2);
        Drag(At(bar, i), At(bar, i, c.dx));
        EXPECT_EQ(Layout(bar), c.expected);
    }
}

TEST_F(ToolBarCustomizeTest, DraggingToAnotherBarMovesOrCopiesTheButton)
{
    CKtvPToolBar::SetCustomizeMode(TRUE);
    // Dropping 6 pixels right of other's second button puts button 1 after 5 and takes it off bar.
    Drag(At(bar, 0), At(other, 1, 6));
    EXPECT_EQ(Layout(bar), "2 3");
    EXPECT_EQ(Layout(other), "4 5 1");

    // Dropping 6 pixels left of other's first button puts button 2 before 4.
    Drag(At(bar, 0), At(other, 0, -6), true);
    EXPECT_EQ(Layout(bar), "2 3") << "Ctrl copies";
    EXPECT_EQ(Layout(other), "2 4 5 1");
}

TEST_F(ToolBarCustomizeTest, ADropOutsideEveryBarDeletes_EscapeKeeps)
{
    CKtvPToolBar::SetCustomizeMode(TRUE);
    // A frame client point at (300, 300), away from the buttons of both bars.
    const POINT nowhere = ScreenPointOf(frame->GetSafeHwnd(), 300, 300);
    // Escape during the drag cancels it, so the layout is unchanged.
    Drag(At(bar, 1), nowhere, false, true);
    EXPECT_EQ(Layout(bar), "1 2 3");
    // The same drag without Escape removes button 2.
    Drag(At(bar, 1), nowhere);
    EXPECT_EQ(Layout(bar), "1 3");
    // Checked first so that back() is never read on an empty list.
    ASSERT_FALSE(frame->prompts.empty());
    EXPECT_EQ(frame->prompts.back(), (UINT)AFX_IDS_IDLEMESSAGE) << "the deleted button's prompt is gone";
}

// The customise sheet is a modeless window over the frame: the user drags
// buttons on the frame's bars and goes on in the sheet, which stays the active
// window (Escape still closes it), whether the button moved or was deleted.
TEST_F(ToolBarCustomizeTest, TheSheetStaysActiveWhileButtonsAreDraggedOnTheBars)
{
    // A captioned popup owned by the frame is made active before the mode starts, so the test can
    // check that neither a move nor a delete takes the activation away from it.
    CWnd sheet;
    ASSERT_TRUE(sheet.CreateEx(0, AfxRegisterWndClass(0), "Customize", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                               CRect(400, 300, 600, 450), frame, 0));
    sheet.SetActiveWindow();
    Pump();
    ASSERT_EQ(::GetActiveWindow(), sheet.GetSafeHwnd());
    CKtvPToolBar::SetCustomizeMode(TRUE);
    Drag(At(bar, 0), At(other, 1, 6));
    EXPECT_EQ(Layout(other), "4 5 1");
    EXPECT_EQ(::GetActiveWindow(), sheet.GetSafeHwnd()) << "after a move";
    // After the move bar holds "2 3", so deleting its index 0 leaves "3".
    Drag(At(bar, 0), ScreenPointOf(frame->GetSafeHwnd(), 300, 300));
    EXPECT_EQ(Layout(bar), "3");
    EXPECT_EQ(::GetActiveWindow(), sheet.GetSafeHwnd()) << "after a delete";
    sheet.DestroyWindow();
}

TEST_F(ToolBarCustomizeTest, ALockedBarRefusesTheDropAndTheSourceKeepsItsButton)
{
    // The lock is set before the mode starts.
    other->m_bLocked = TRUE;
    CKtvPToolBar::SetCustomizeMode(TRUE);
    // Both layouts stay as they were: the refused drop adds nothing to other and removes nothing
    // from bar.
    Drag(At(bar, 2), At(other, 0));
    EXPECT_EQ(Layout(bar), "1 2 3");
    EXPECT_EQ(Layout(other), "4 5");

    ::SendMessage(other->GetSafeHwnd(), WM_CONTEXTMENU, (WPARAM)other->GetSafeHwnd(),
                  MAKELPARAM(At(other, 0).x, At(other, 0).y));
    // The context menu request on the locked bar records exactly one beep, of type (UINT)-1, and
    // nothing else.
    EXPECT_EQ(tw::user::BeepTrace(), std::vector<UINT>{(UINT)-1}) << "a locked bar's menu only beeps";
}

TEST_F(ToolBarCustomizeTest, AltDragMovesButtonsWithoutTheCustomiseSheet)
{
    // The customise mode is never switched on here; Alt is held for the whole drag instead.
    CKtvPToolBar::m_bAltCustomization = TRUE;
    input.KeyDown(VK_MENU);
    Drag(At(bar, 0), At(other, 1, 6));
    // Alt's release is queued after Drag has already pumped, so it needs a Pump of its own.
    input.KeyUp(VK_MENU);
    Pump();
    EXPECT_EQ(Layout(bar), "2 3");
    EXPECT_EQ(Layout(other), "4 5 1");
    EXPECT_FALSE(CKtvPToolBar::m_bCustomizeMode) << "the mode lasts for the drag alone";
    EXPECT_FALSE(CKtvPToolBar::m_bAltCustomizeDrag);
    EXPECT_TRUE(frame->commands.empty()) << "nothing ran";
}

TEST_F(ToolBarCustomizeTest, TheRightEdgeOfAStretchableButtonDragsItsWidth)
{
    auto* pStretch = new StretchButton;
    bar->InsertButton(pStretch);
    // The layout gives the new button its m_rect, which is read below.
    bar->AdjustLayout();
    CKtvPToolBar::SetCustomizeMode(TRUE);
    // The rect is saved once, so every release point is measured from the original button,
    // whatever width the earlier cases left.
    const CRect rect = pStretch->m_rect;

    struct Case {
        int releaseX;   // client x of the release
        int width;
    };
    const Case cases[] = {
        {rect.left + 3, 60},     // narrower than 5 pixels: nothing
        {rect.right - 2 - 4, 60},  // within 6 pixels of the old edge: nothing
        {rect.left + 40, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.releaseX);
        const POINT to = ScreenPointOf(bar->GetSafeHwnd(), c.releaseX, rect.top + 5);
        // The press starts 2 pixels inside the button's current right edge, read afresh, because a
        // stretch that took effect would have moved that edge.
        const POINT from = ScreenPointOf(bar->GetSafeHwnd(), pStretch->m_rect.right - 2, rect.top + 5);
        input.MouseMove(from.x, from.y);
        input.ButtonDown(MouseButton::Left, from.x, from.y);
        input.MouseMove(to.x, to.y);
        input.ButtonUp(MouseButton::Left, to.x, to.y);
        Pump();
        EXPECT_EQ(pStretch->width, c.width);
        // Each release must end the stretch and release the mouse capture, whether or not the
        // width changed.
        EXPECT_FALSE(bar->m_bStretchButton);
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

TEST_F(ToolBarCustomizeTest, TheContextMenuOffersWhatFitsTheSelectedButton)
{
    CKtvPToolBar::SetCustomizeMode(TRUE);
    // With the separator at index 2 the bar reads "1 2 | 3": index 0 is button 1, index 1 is
    // button 2 and index 3 is button 3.
    bar->InsertSeparator(2);
    struct Case {
        int button;
        UINT startGroup;   // the Start Group item's state
    };
    // Button 1 (first on the bar) gets a greyed Start Group item, button 3 (after the separator)
    // gets a checked one, and button 2 gets neither.
    for (const Case& c : {Case{0, MF_GRAYED}, Case{3, MF_CHECKED}, Case{1, 0}}) {
        SCOPED_TRACE(c.button);
        CMenu fresh;
        // A fresh menu is loaded on each pass, so no state set in an earlier case carries over.
        ASSERT_TRUE(fresh.LoadMenu(IDR_KTVP_POPUP_TOOLBAR));
        CMenu* pPopup = fresh.GetSubMenu(0);
        EXPECT_TRUE(bar->EnableContextMenuItems(bar->GetButton(c.button), pPopup));
        EXPECT_EQ(pPopup->GetMenuState(ID_KTVP_TOOLBAR_START_GROUP, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED),
                  c.startGroup);
        EXPECT_TRUE(pPopup->GetMenuState(ID_KTVP_TOOLBAR_IMAGE, MF_BYCOMMAND) & MF_CHECKED);
        // Button Appearance is offered for every button.
        EXPECT_FALSE(pPopup->GetMenuState(ID_KTVP_TOOLBAR_APPEARANCE, MF_BYCOMMAND) & MF_GRAYED);
    }
}

// What the button context menu offers, by the kind of button: a button
// without an image may still be given one through Image or Image and Text
// (they ask for it through Button Appearance).
TEST_F(ToolBarCustomizeTest, TheContextMenuOffersImageChoicesByButtonKind)
{
    CKtvPToolBar::SetCustomizeMode(TRUE);
    struct Case {
        const char* kind;
        int image;        // -1: none
        BOOL textShown;
        BOOL textBelow;
        BOOL menuMode;    // a bar of pure menu buttons
        UINT image_, text, imageAndText, copyImage;  // MF_GRAYED or 0
        UINT checked;
    };
    const Case cases[] = {
        {"image", 0, FALSE, FALSE, FALSE, 0, 0, 0, 0, ID_KTVP_TOOLBAR_IMAGE},
        {"image and text", 0, TRUE, FALSE, FALSE, 0, 0, 0, 0, ID_KTVP_TOOLBAR_IMAGE_AND_TEXT},
        {"text without image", -1, TRUE, FALSE, FALSE, 0, 0, 0, MF_GRAYED, ID_KTVP_TOOLBAR_TEXT},
        {"text below image", 0, FALSE, TRUE, FALSE, MF_GRAYED, 0, 0, 0, ID_KTVP_TOOLBAR_IMAGE_AND_TEXT},
        {"pure menu button", -1, TRUE, FALSE, TRUE, MF_GRAYED, MF_GRAYED, MF_GRAYED, MF_GRAYED, ID_KTVP_TOOLBAR_TEXT},
    };
    // Button 1 is set up again on each pass; it shows an image exactly when an image index is
    // given.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CKtvPToolbarButton* pButton = bar->GetButton(1);
        pButton->SetImage(c.image);
        pButton->m_bImageShown = c.image >= 0;
        pButton->m_bTextShown = c.textShown;
        pButton->m_bTextBelow = c.textBelow;
        // Every case has text, so in these cases Text and Image and Text are greyed only on the
        // menu-mode bar.
        pButton->m_strText = "Run";
        bar->m_bMenuMode = c.menuMode;
        CMenu fresh;
        ASSERT_TRUE(fresh.LoadMenu(IDR_KTVP_POPUP_TOOLBAR));
        CMenu* pPopup = fresh.GetSubMenu(0);
        EXPECT_TRUE(bar->EnableContextMenuItems(pButton, pPopup));
        // Only the MF_GRAYED bit is kept, so the result compares equal to MF_GRAYED or to 0.
        auto grayed = [&](UINT uiCmd) { return pPopup->GetMenuState(uiCmd, MF_BYCOMMAND) & MF_GRAYED; };
        EXPECT_EQ(grayed(ID_KTVP_TOOLBAR_IMAGE), c.image_);
        EXPECT_EQ(grayed(ID_KTVP_TOOLBAR_TEXT), c.text);
        EXPECT_EQ(grayed(ID_KTVP_TOOLBAR_IMAGE_AND_TEXT), c.imageAndText);
        EXPECT_EQ(grayed(ID_KTVP_TOOLBAR_COPY_IMAGE), c.copyImage);
        EXPECT_EQ(grayed(ID_KTVP_TOOLBAR_RESET), 0u);
        EXPECT_TRUE(pPopup->GetMenuState(c.checked, MF_BYCOMMAND) & MF_CHECKED);
    }
    // The last case leaves the bar in menu mode, so menu mode is switched back off here.
    bar->m_bMenuMode = FALSE;
}

TEST_F(ToolBarCustomizeTest, TheContextMenuCommandsChangeTheSelectedButton)
{
    CKtvPToolBar::SetCustomizeMode(TRUE);
    // Sets the selection and then sends the command straight to the bar, so each call acts on the
    // button at iSelected.
    auto command = [&](int iSelected, UINT uiCmd) {
        bar->m_iSelected = iSelected;
        bar->SendMessage(WM_COMMAND, uiCmd, 0);
    };

    // Start Group on index 1 (button 2) inserts a separator before it, which moves the button to
    // index 2.
    command(1, ID_KTVP_TOOLBAR_START_GROUP);
    EXPECT_EQ(Layout(bar), "1 | 2 3");
    EXPECT_EQ(bar->m_iSelected, 2) << "the selection stays on the button";
    // Button 2 is now at index 2, and the same command removes its separator.
    command(2, ID_KTVP_TOOLBAR_START_GROUP);
    EXPECT_EQ(Layout(bar), "1 2 3");

    // Button 3, at index 2, has no text, so Text beeps once and leaves its image and text flags as
    // they were.
    command(2, ID_KTVP_TOOLBAR_TEXT);
    EXPECT_EQ(tw::user::BeepTrace().size(), 1u) << "a button without any text cannot show text";
    EXPECT_TRUE(bar->GetButton(2)->m_bImageShown);
    EXPECT_FALSE(bar->GetButton(2)->m_bTextShown);

    bar->SetButtonText(2, "Three");
    command(2, ID_KTVP_TOOLBAR_IMAGE_AND_TEXT);
    EXPECT_TRUE(bar->GetButton(2)->m_bImageShown && bar->GetButton(2)->m_bTextShown);
    // An image-only button on this bar is 23 pixels wide, as the Image command shows below, so
    // added text must make it wider.
    const int nWithText = bar->GetButton(2)->m_rect.Width();
    EXPECT_GT(nWithText, 23);
    command(2, ID_KTVP_TOOLBAR_IMAGE);
    EXPECT_EQ(bar->GetButton(2)->m_rect.Width(), 23);

    // Deleting index 0 removes button 1 and clears the selection.
    command(0, ID_KTVP_TOOLBAR_DELETE);
    EXPECT_EQ(Layout(bar), "2 3");
    EXPECT_EQ(bar->m_iSelected, -1);
}

}  // namespace
}  // namespace tw::test
