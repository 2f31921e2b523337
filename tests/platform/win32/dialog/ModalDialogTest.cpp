// DialogBox's modal loop: the owner is disabled while the dialog runs and
// enabled again on every way out; loops are driven from inside (the dialog's
// own messages, or input queued before the call) so a test never blocks.
#include "tests/platform/win32/dialog/DialogTestFixture.h"

#include "platform/win32/user/PaintSelfCheck.h"

namespace tw::dlg::test {
namespace {

// A private message the handlers post to themselves from WM_INITDIALOG, so that the ending step
// runs once the modal loop is already pumping messages rather than while the dialog is still being
// created.
constexpr UINT kEndNow = WM_APP + 1;

// Each test sets handler, and sometimes ownerHandler, before calling Run. Run does not return
// until something inside the loop ends it, so every test must arrange its own way out before it
// calls Run.
class ModalDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        owner = MakeOwner();
        // An edit with id 100, a default OK button and a Cancel button. Escape maps to IDCANCEL
        // and Enter to the default push button, which the queued-keys test relies on.
        builder.Font(8, "MS Shell Dlg")
            .Item("Edit", "", 100, WS_TABSTOP | WS_BORDER, 7, 7, 100, 12)
            .Item("Button", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 7, 30, 50, 14)
            .Item("Button", "Cancel", IDCANCEL, WS_TABSTOP, 60, 30, 50, 14);
    }

    // The 77 passed here reaches the dialog as WM_INITDIALOG's lParam, and the first test checks
    // this. Run returns the value given to EndDialog, or the 0 and -1 results that other tests
    // expect.
    INT_PTR Run() { return DialogBoxIndirectParam(nullptr, builder.Bytes(), owner, Proc, 77); }

    HWND owner = nullptr;
    TemplateBuilder builder{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 120, 50};
    // Scratch fields that the handlers write inside the loop and the test body reads after Run
    // returns, because by then the dialog is destroyed.
    bool ownerEnabledInside = true;
    HWND dialogSeen = nullptr;
};

TEST_F(ModalDialogTest, EndDialogReturnsItsResultAndGivesTheOwnerBack)
{
    LPARAM initParam = 0;
    handler = [&](HWND dialog, UINT message, WPARAM, LPARAM lParam, INT_PTR*) {
        if (message == WM_INITDIALOG) {
            initParam = lParam;
            ownerEnabledInside = IsWindowEnabled(owner) != FALSE;
            dialogSeen = dialog;
            // The handler posts instead of ending here, so the result also proves that the modal
            // loop itself dispatches queued messages to the dialog.
            PostMessage(dialog, kEndNow, 0, 0);
        }
        if (message == kEndNow)
            EndDialog(dialog, 42);
        return false;
    };
    EXPECT_EQ(Run(), 42);
    EXPECT_EQ(initParam, 77);
    EXPECT_FALSE(ownerEnabledInside) << "the owner is disabled while the dialog runs";
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(dialogSeen)) << "the loop destroys its dialog";
    EXPECT_EQ(GetActiveWindow(), owner) << "the owner is active again";
}

TEST_F(ModalDialogTest, KeysQueuedBeforeTheCallReachTheDialog)
{
    handler = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM, INT_PTR*) {
        if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL)
            EndDialog(dialog, IDCANCEL);
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
            EndDialog(dialog, IDOK);
        // Returning true marks WM_COMMAND as handled by this handler.
        return message == WM_COMMAND;
    };
    // The keystroke waits in the input queue before the dialog exists, and only the modal loop can
    // deliver it. If it never reached the dialog, Run would never return.
    input.KeyStroke(VK_ESCAPE);
    EXPECT_EQ(Run(), IDCANCEL);
    input.KeyStroke(VK_RETURN);
    // A second loop on the same owner and the same fixture, run straight after the first.
    EXPECT_EQ(Run(), IDOK) << "Enter in the edit presses the default button";
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ModalDialogTest, TheOwnerComesBackBeforeTheDialogHides)
{
    handler = [&](HWND dialog, UINT message, WPARAM, LPARAM, INT_PTR*) {
        if (message == WM_INITDIALOG)
            PostMessage(dialog, kEndNow, 0, 0);
        if (message == kEndNow) {
            EndDialog(dialog, 5);
            // This is read after EndDialog but still inside the handler, while the dialog still
            // exists. It shows that the owner is enabled before the loop tears the dialog down.
            ownerEnabledInside = IsWindowEnabled(owner) != FALSE;
            dialogSeen = dialog;
        }
        return false;
    };
    EXPECT_EQ(Run(), 5);
    EXPECT_TRUE(ownerEnabledInside) << "EndDialog enables the owner at once";
}

TEST_F(ModalDialogTest, DestroyingTheDialogEndsTheLoop)
{
    handler = [&](HWND dialog, UINT message, WPARAM, LPARAM, INT_PTR*) {
        if (message == WM_INITDIALOG)
            PostMessage(dialog, kEndNow, 0, 0);
        if (message == kEndNow)
            DestroyWindow(dialog);
        return false;
    };
    // Nothing called EndDialog, so the loop reports 0 when its dialog is destroyed.
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ModalDialogTest, DestroyingTheOwnerEndsTheLoop)
{
    handler = [&](HWND dialog, UINT message, WPARAM, LPARAM, INT_PTR*) {
        if (message == WM_INITDIALOG) {
            dialogSeen = dialog;
            PostMessage(dialog, kEndNow, 0, 0);
        }
        if (message == kEndNow)
            DestroyWindow(owner);
        return false;
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(IsWindow(owner));
    EXPECT_FALSE(IsWindow(dialogSeen));
}

TEST_F(ModalDialogTest, QuitEndsTheLoopAndIsPutBackForTheOuterLoop)
{
    handler = [&](HWND dialog, UINT message, WPARAM, LPARAM, INT_PTR*) {
        if (message == WM_INITDIALOG) {
            dialogSeen = dialog;
            PostQuitMessage(9);
        }
        return false;
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(dialogSeen));
    MSG quit{};
    ASSERT_TRUE(PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 9u);
}

TEST_F(ModalDialogTest, AnOwnerDisabledBeforeStaysDisabled)
{
    EnableWindow(owner, FALSE);
    handler = [&](HWND dialog, UINT message, WPARAM, LPARAM, INT_PTR*) {
        if (message == WM_INITDIALOG)
            EndDialog(dialog, 3);
        return false;
    };
    EXPECT_EQ(Run(), 3);
    EXPECT_FALSE(IsWindowEnabled(owner)) << "a nested modal loop does not enable what its caller disabled";
}

TEST_F(ModalDialogTest, TheIdleOwnerHearsEnterIdle)
{
    HWND idleDialog = nullptr;
    WPARAM idleKind = 99;
    // WM_ENTERIDLE goes to the owner when the loop's queue runs empty. Its wParam names the kind
    // of loop, and its lParam is the dialog that the owner then ends.
    ownerHandler = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_ENTERIDLE)
            return;
        idleKind = wParam;
        idleDialog = reinterpret_cast<HWND>(lParam);
        EndDialog(idleDialog, 11);
    };
    EXPECT_EQ(Run(), 11);
    EXPECT_EQ(idleKind, static_cast<WPARAM>(MSGF_DIALOGBOX));
    EXPECT_NE(idleDialog, nullptr);
}

// A dialog closed with Esc over a page of controls: the page and every
// control beneath repaint what the dialog covered, or bands of it stay.
TEST_F(ModalDialogTest, ClosedWithEscapeLeavesThePageBeneathRepainted)
{
    TemplateBuilder page(WS_CHILD | WS_VISIBLE | DS_CONTROL, 280, 180);
    page.Font(8, "MS Shell Dlg")
        .Item("Static", "&Label:", 200, SS_LEFT, 7, 7, 80, 8)
        .Item("Button", "Reset All", 201, WS_TABSTOP, 7, 20, 60, 14)
        .Item("ComboBox", "", 202, WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 7, 40, 100, 80)
        .Item("Static", "Another label", 203, SS_LEFT, 7, 60, 200, 8);
    // A child page under the same owner, made without a modal loop. The Pump lets it paint
    // completely before the modal dialog covers it.
    HWND pageWindow = CreateDialogIndirectParam(nullptr, page.Bytes(), owner, Proc, 0);
    ASSERT_NE(pageWindow, nullptr);
    Pump(nullptr);
    ownerHandler = [&](HWND, UINT message, WPARAM, LPARAM lParam) {
        // Only the first idle queues Esc. The guard keeps later idles, before the key is handled,
        // from queueing more keystrokes.
        if (message == WM_ENTERIDLE && !dialogSeen) {
            dialogSeen = reinterpret_cast<HWND>(lParam);
            input.KeyStroke(VK_ESCAPE);
        }
    };
    handler = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM, INT_PTR*) {
        // The page and the modal dialog share Proc, so each branch skips the page.
        if (message == WM_INITDIALOG && dialog != pageWindow) {
            // Over the page's controls, as a combo list or a name box opens.
            RECT r;
            GetWindowRect(GetDlgItem(pageWindow, 201), &r);
            // Offset from button 201, so that the dialog overlaps several of the page's controls.
            SetWindowPos(dialog, nullptr, r.left + 10, r.top - 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
        if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL && dialog != pageWindow)
            EndDialog(dialog, IDCANCEL);
        return false;
    };
    EXPECT_EQ(Run(), IDCANCEL);
    ASSERT_NE(dialogSeen, nullptr) << "the dialog was drawn and idle before Esc";
    // Lets the repaints caused by the dialog's closing run before the screen is compared.
    Pump(nullptr);
    const tw::user::PaintCheckResult result = tw::user::CheckScreenAgainstFreshPaint();
    ASSERT_TRUE(result.checked);
    EXPECT_TRUE(result.faults.empty()) << result.faults.size() << " areas differ, first: " << result.faults.front();
}

TEST_F(ModalDialogTest, AMissingTemplateOrControlClassFailsWithTheOwnerEnabled)
{
    // A resource id the test expects to be absent, so the call fails with -1 and never runs a
    // loop.
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(31999), owner, Proc, 0), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));

    // An item of a class that is not registered makes the whole dialog fail, because this template
    // lacks DS_NOFAILCREATE.
    builder.Item("NoSuchClass", "", 200, 0, 0, 0, 10, 10);
    EXPECT_EQ(Run(), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
    HWND left = FindWindow(WC_DIALOG, nullptr);
    EXPECT_EQ(left, nullptr) << "no half-made dialog stays behind";
}

TEST_F(ModalDialogTest, NoFailCreateKeepsTheDialogWithoutTheMissingControl)
{
    builder.Item("NoSuchClass", "", 200, 0, 0, 0, 10, 10);
    // With DS_NOFAILCREATE the unknown item is dropped instead. hadEdit shows that the other
    // controls are still made.
    builder.Template().style |= DS_NOFAILCREATE;
    bool hadEdit = false;
    handler = [&](HWND dialog, UINT message, WPARAM, LPARAM, INT_PTR*) {
        if (message == WM_INITDIALOG) {
            hadEdit = GetDlgItem(dialog, 100) != nullptr;
            EndDialog(dialog, 8);
        }
        return false;
    };
    EXPECT_EQ(Run(), 8);
    EXPECT_TRUE(hadEdit);
}

}  // namespace
}  // namespace tw::dlg::test
