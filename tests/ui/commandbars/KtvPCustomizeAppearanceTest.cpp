// Button Appearance: the label kept apart from its accelerator, the checks
// before OK, and new user images entering the strip only on OK.
#include <gtest/gtest.h>

#include <string>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/kernel/GlobalMemory.h"
#include "platform/win32/kernel/Threads.h"
#include "resources/CustomizeIds.h"
#include "resources/resource.h"
#include "tests/support/ui/KtvUiTestSetup.h"
#include "tests/ui/commandbars/CustomizeTestSupport.h"
#include "tests/ui/commandbars/KtvPToolBarTestSupport.h"
#include "ui/commandbars/KtvPButtonAppearanceDlg.h"
#include "ui/commandbars/KtvPCommandManager.h"
#include "ui/commandbars/KtvPToolBarImages.h"
#include "ui/commandbars/KtvPToolbarButton.h"
#include "ui/commandbars/KtvPToolbarMenuButton.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/frames/KtvPGlobalData.h"

namespace {

namespace custtest = tw::test::custtest;
namespace tbres = tw::test::tbres;

// Each test gets a button for kCommand that shows image 1 and its text, plus a user strip loaded
// from the test bar; Open builds the dialog over both.
class AppearanceTest : public tw::test::HeadlessWindowTest {
protected:
    // The image size is set before Load so the bar is cut into 16 by 15 cells. Showing both image
    // and text makes the dialog start on the image-and-text choice, which the first test checks.
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        KtvPrepareUiTest();
        tbres::Register();
        userImages.SetImageSize(CSize(16, 15));
        ASSERT_TRUE(userImages.Load(tbres::kBar));
        button.m_bImageShown = TRUE;
        button.m_bTextShown = TRUE;
    }
    // A test may already have destroyed the window, so it is destroyed here only if it still
    // exists. The image registered under kCommand is cleared so the next test starts without it.
    void TearDown() override
    {
        if (dlg != nullptr && dlg->GetSafeHwnd() != nullptr)
            dlg->DestroyWindow();
        delete dlg;
        if (GetCmdMgr() != nullptr)
            GetCmdMgr()->ClearCmdImage(kCommand);
        HeadlessWindowTest::TearDown();
    }
    // The pump lets the dialog initialise and paint before a test reads its controls.
    void Open(BOOL bMenuMode = FALSE)
    {
        dlg = new CKtvPButtonAppearanceDlg(&button, &userImages, CWnd::FromHandle(parent), 0, bMenuMode);
        ASSERT_TRUE(dlg->Create(IDD_KTVP_BUTTON_APPEARANCE, CWnd::FromHandle(parent)));
        dlg->ShowWindow(SW_SHOW);
        custtest::PumpTranslated();
    }
    void Click(int nID) { custtest::ClickCentre(input, ::GetDlgItem(dlg->GetSafeHwnd(), nID)); }
    // The click gives the text box the focus. Ctrl+A then Delete empties it, so the typed text
    // replaces the label instead of adding to it; an empty string leaves the box empty.
    void ReplaceLabel(const std::string& text)
    {
        Click(IDC_KTVP_APP_TEXT);
        input.KeyDown(VK_CONTROL);
        input.KeyStroke('A');
        input.KeyUp(VK_CONTROL);
        input.KeyStroke(VK_DELETE);
        TypeKeys(text);
        custtest::PumpTranslated();
    }
    // This reads the edit control, not the button's own text, which changes only on OK.
    std::string Label()
    {
        CString strText;
        dlg->m_wndButtonText.GetWindowText(strText);
        return static_cast<LPCTSTR>(strText);
    }
    bool Enabled(int nID) { return ::IsWindowEnabled(::GetDlgItem(dlg->GetSafeHwnd(), nID)) != FALSE; }
    // Runs New with the image editor answered by the given button as soon as it is made.
    void NewImageAnswered(int nAnswer) { ImageEditorAnswered(IDC_KTVP_APP_NEW, nAnswer); }
    // Clicks the button (New or Edit; none: Alt+E presses Edit) with the
    // image editor it opens answered by the given button as soon as it is made.
    void ImageEditorAnswered(int nID, int nAnswer)
    {
        // The answer is static because the hook procedure is a capture-less lambda, which cannot
        // capture locals. The hook posts the answer to the first top-level window made on this
        // thread. The posted WM_COMMAND waits in the queue until that window's own message loop
        // runs. Setting the answer back to zero stops later windows from being answered.
        static int s_answer = 0;
        s_answer = nAnswer;
        HHOOK hook = ::SetWindowsHookEx(
            WH_CBT,
            [](int nCode, WPARAM wParam, LPARAM lParam) -> LRESULT {
                if (nCode == HCBT_CREATEWND && s_answer != 0 &&
                    (reinterpret_cast<CBT_CREATEWND*>(lParam)->lpcs->style & WS_CHILD) == 0) {
                    ::PostMessage(reinterpret_cast<HWND>(wParam), WM_COMMAND, s_answer, 0);
                    s_answer = 0;
                }
                return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
            },
            nullptr, ::GetCurrentThreadId());
        // With no id, Alt+E presses Edit by its letter, which leaves the keyboard focus where it
        // was.
        if (nID != 0) {
            Click(nID);
        } else {
            input.KeyDown(VK_MENU);
            input.KeyStroke('E');
            input.KeyUp(VK_MENU);
            custtest::PumpTranslated();
        }
        ::UnhookWindowsHookEx(hook);
        // An answer still left over means no top-level window was created, so the editor never
        // opened.
        EXPECT_EQ(s_answer, 0) << "the image editor opened";
    }

    // The strip the dialog draws its image list from, and the one a confirmed new image is added
    // to.
    CKtvPToolBarImages userImages;
    // A command of this test only: the button registers its image with the command manager.
    static constexpr UINT kCommand = 7851;
    // The label and its accelerator sit in one text, split by a tab; the first test expects the
    // dialog to show only the part before the tab.
    CKtvPToolbarButton button{kCommand, 1, "Save\tCtrl+S", TRUE};
    // The fixture owns the dialog and deletes it in TearDown; a test that deletes it earlier must
    // set this back to null.
    CKtvPButtonAppearanceDlg* dlg = nullptr;
};

// The box holds "Save" without "\tCtrl+S"; on OK the new label is joined to the kept accelerator,
// and the user image at index 1 stays.
TEST_F(AppearanceTest, LabelIsEditedWithoutItsAcceleratorAndKeepsItOnOk)
{
    Open();
    EXPECT_EQ(Label(), "Save");
    EXPECT_TRUE(dlg->IsDlgButtonChecked(IDC_KTVP_APP_IMAGE_TEXT));
    EXPECT_TRUE(dlg->IsDlgButtonChecked(IDC_KTVP_APP_USER_IMAGE));
    ASSERT_NE(dlg->m_wndButtonList.GetSelectedButton(), nullptr);
    EXPECT_EQ(dlg->m_wndButtonList.GetSelectedButton()->GetImage(), 1);
    ReplaceLabel("Store");
    Click(IDOK);
    EXPECT_STREQ(button.m_strText, "Store\tCtrl+S");
    EXPECT_TRUE(button.m_bUserImage);
    EXPECT_EQ(button.GetImage(), 1);
}

TEST_F(AppearanceTest, MissingTextOrImageIsRefusedWithTheFocusOnIt)
{
    Open();
    // Both cases run one after the other in the same dialog, each leaving it open for the next.
    struct Case {
        const char* name;
        int mode;
        bool pickNoImage;
        const char* label;
        const char* message;
        int focus;
    } const cases[] = {
        {"text only without a label", IDC_KTVP_APP_TEXT_ONLY, false, "", "You should enter a text!", IDC_KTVP_APP_TEXT},
        {"image only without an image", IDC_KTVP_APP_IMAGE_ONLY, true, "Save", "You should select an image!",
         IDC_KTVP_APP_IMAGE_LIST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Click(c.mode);
        if (c.pickNoImage)
            Click(IDC_KTVP_APP_USER_IMAGE);
        ReplaceLabel(c.label);
        // The answerer is made before the click so the modal message box gets answered; a new one
        // per case keeps each count at one.
        custtest::MessageBoxAnswerer answerer(IDOK);
        Click(IDOK);
        ASSERT_EQ(answerer.boxes, 1);
        ASSERT_FALSE(answerer.texts.empty());
        EXPECT_EQ(answerer.texts[0], c.message);
        // The pump lets the focus move made after the box closes take effect before it is checked.
        custtest::PumpTranslated();
        EXPECT_TRUE(dlg->IsWindowVisible()) << "stays open";
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(dlg->GetSafeHwnd(), c.focus));
    }
    // Neither refused OK got through, so the button text is unchanged.
    EXPECT_STREQ(button.m_strText, "Save\tCtrl+S") << "the button is untouched";
}

TEST_F(AppearanceTest, NewImageEntersTheStripOnlyOnOk)
{
    // A new image is appended, so its index is the old count: with 5 images, the new one is index
    // 5 and the list shows 6.
    const int nBefore = userImages.GetCount();
    Open();
    NewImageAnswered(IDOK);
    // The dialog's list grows at once, but the strip itself changes only on OK, as the Cancel
    // check below shows.
    EXPECT_EQ(dlg->m_wndButtonList.m_Buttons.GetCount(), nBefore + 1);
    ASSERT_NE(dlg->m_wndButtonList.GetSelectedButton(), nullptr);
    EXPECT_EQ(dlg->m_wndButtonList.GetSelectedButton()->GetImage(), nBefore);
    Click(IDCANCEL);
    EXPECT_EQ(userImages.GetCount(), nBefore) << "Cancel leaves the strip as it was";
    EXPECT_EQ(button.GetImage(), 1);
    // The dialog is torn down by hand and the pointer set to null so Open can make a fresh one and
    // TearDown does not delete it twice.
    dlg->DestroyWindow();
    delete dlg;
    dlg = nullptr;

    Open();
    // A cancelled editor adds nothing; the second New is confirmed and then committed by the
    // dialog's OK.
    NewImageAnswered(IDCANCEL);
    EXPECT_EQ(dlg->m_wndButtonList.m_Buttons.GetCount(), nBefore) << "a cancelled editor adds nothing";
    NewImageAnswered(IDOK);
    Click(IDOK);
    EXPECT_EQ(userImages.GetCount(), nBefore + 1);
    EXPECT_EQ(button.GetImage(), nBefore);
    EXPECT_TRUE(button.m_bUserImage);
}

// Once the image editor has closed, the keys are back in Button Appearance,
// on the control that had them: Edit when it was clicked, the image list
// when Edit was pressed by its letter from there; Return then presses OK.
TEST_F(AppearanceTest, AfterTheImageEditorTheKeysAreBackOnTheControlThatHadThem)
{
    Open();
    ReplaceLabel("Store");
    // Edit needs a selected image; the user image 1 chosen at open provides it.
    ASSERT_TRUE(Enabled(IDC_KTVP_APP_EDIT));
    const HWND hEdit = ::GetDlgItem(dlg->GetSafeHwnd(), IDC_KTVP_APP_EDIT);
    const HWND hList = ::GetDlgItem(dlg->GetSafeHwnd(), IDC_KTVP_APP_IMAGE_LIST);
    ImageEditorAnswered(IDC_KTVP_APP_EDIT, IDOK);
    EXPECT_EQ(::GetFocus(), hEdit) << "Edit, clicked";

    ::SetFocus(hList);
    custtest::PumpTranslated();
    ASSERT_EQ(::GetFocus(), hList);
    ImageEditorAnswered(0, IDOK);
    EXPECT_EQ(::GetFocus(), hList) << "the image list";
    // Return works as OK only if the focus really came back into the dialog; the label "Store"
    // reaching the button shows that OK ran.
    input.KeyStroke(VK_RETURN);
    custtest::PumpTranslated();
    EXPECT_STREQ(button.m_strText, "Store\tCtrl+S") << "Return pressed OK";
}

// A new image is drawn in the system colours and kept in the standard ones: under a
// button face of another colour the file still holds the standard grey, and reads back equal.
TEST_F(AppearanceTest, NewImageIsStoredInTheStandardColoursUnderAnotherButtonFace)
{
    // The user images come from their file, as the program keeps them.
    std::string path = TW_COMMANDBARS_TEST_BINARY_DIR;
    // The path is in the test binary folder, so repeated runs overwrite the same file.
    path += "/appearance-user-images.bmp";
    {
        // The strip's bitmap is written as a 24-bit uncompressed file, and the global DIB handle
        // is freed once it has been written.
        HANDLE hDib = CKtvPToolBarImages::CopyBitmapToDIB(userImages.GetImageWell(), BI_RGB, 24);
        ASSERT_NE(hDib, nullptr);
        ASSERT_TRUE(CKtvPToolBarImages::WriteBitmapFile(path.c_str(), hDib));
        ::GlobalFree(hDib);
    }
    // The strip is emptied and loaded again from the file, cut into 16 by 15 cells, as in SetUp.
    userImages.Clear();
    userImages.SetImageSize(CSize(16, 15));
    ASSERT_TRUE(userImages.LoadFromFile(path.c_str()));

    // The current face colour is saved first so it can be restored. The odd colour is made known
    // to globalData and to the strip before the dialog opens.
    const int index[] = {COLOR_BTNFACE};
    const COLORREF classic[] = {::GetSysColor(COLOR_BTNFACE)};
    const COLORREF odd[] = {RGB(200, 100, 50)};
    ASSERT_TRUE(::SetSysColors(1, index, odd));
    globalData.UpdateSysColors();
    userImages.OnSysColorChange();
    const int nBefore = userImages.GetCount();
    Open();
    NewImageAnswered(IDOK);
    Click(IDOK);
    // The result is kept and the colours restored before any assert, so a failure cannot leave the
    // odd face colour for later tests.
    const BOOL bSaved = userImages.Save(path.c_str());
    ::SetSysColors(1, index, classic);
    globalData.UpdateSysColors();
    ASSERT_TRUE(bSaved);
    ASSERT_EQ(userImages.GetCount(), nBefore + 1);

    // The file as written, colours untouched by loading.
    const auto hFile = static_cast<HBITMAP>(::LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    // LoadImage from a file with no colour-mapping flags returns the pixels exactly as stored.
    ASSERT_NE(hFile, nullptr);
    BITMAP bmp{};
    ::GetObject(hFile, sizeof(bmp), &bmp);
    // The images sit in one row 16 pixels wide each; with 5 old images and 1 new, the width is 96.
    EXPECT_EQ(bmp.bmWidth, (nBefore + 1) * 16);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    const HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hFile);
    // The point (5,5) of the new image is blank background, painted in the odd face colour, yet
    // the file must hold the standard grey.
    EXPECT_EQ(dc.GetPixel(nBefore * 16 + 5, 5), RGB(192, 192, 192));
    // The older images are as they were.
    EXPECT_EQ(dc.GetPixel(1 * 16 + 8, 7), tbres::kImage[1]);
    ::SelectObject(dc.GetSafeHdc(), hOld);
    ::DeleteObject(hFile);

    // Read back as a strip, it holds the same number of images.
    CKtvPToolBarImages reread;
    reread.SetImageSize(CSize(16, 15));
    ASSERT_TRUE(reread.LoadFromFile(path.c_str()));
    EXPECT_EQ(reread.GetCount(), nBefore + 1);
}

// In menu mode the image-only and user-image choices are disabled, and text-only turns off the
// image list. OK still leaves both of the button's show flags TRUE.
TEST_F(AppearanceTest, MenuModeOffersNoImageOnlyAndKeepsTheButtonsImageFlag)
{
    Open(TRUE);
    EXPECT_FALSE(Enabled(IDC_KTVP_APP_IMAGE_ONLY));
    EXPECT_FALSE(Enabled(IDC_KTVP_APP_USER_IMAGE));
    Click(IDC_KTVP_APP_TEXT_ONLY);
    EXPECT_FALSE(Enabled(IDC_KTVP_APP_IMAGE_LIST));
    Click(IDOK);
    EXPECT_TRUE(button.m_bImageShown) << "menus record the choice elsewhere";
    EXPECT_TRUE(button.m_bTextShown);
}

// A command with a default image shows that picture beside "Use Default
// Image:", drawn by the dialog where its preview control sits.
TEST_F(AppearanceTest, TheDefaultImageShowsBesideItsChoice)
{
    // The shared toolbar strip is loaded here only if it is empty, and cleared at the end only in
    // that case, so a strip loaded elsewhere is kept.
    CKtvPToolBarImages& images = CKtvPToolBar::m_Images;
    const bool bLoadedHere = images.GetCount() == 0;
    if (bLoadedHere) {
        images.SetImageSize(CSize(16, 15));
        ASSERT_TRUE(images.Load(tbres::kBar));
    }
    // Command kCommand gets default image 1. Clearing the user-image flag makes the dialog open on
    // the default-image choice.
    CKtvPToolBar::m_DefaultImages.SetAt(kCommand, 1);
    button.m_bUserImage = FALSE;
    Open();
    // The redraw with RDW_UPDATENOW paints the preview before the pixel is read from the screen.
    dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    custtest::PumpTranslated();
    EXPECT_TRUE(dlg->IsDlgButtonChecked(IDC_KTVP_APP_DEFAULT_IMAGE));
    const CRect rect = dlg->m_rectDefImage;
    // The point (8,7) lies inside the 16 by 15 preview; it must match the colour the test resource
    // gives image 1.
    EXPECT_EQ(ScreenPixel(dlg->GetSafeHwnd(), rect.left + 8, rect.top + 7), tbres::kImage[1]);
    // The default image is removed so other tests see kCommand without one.
    CKtvPToolBar::m_DefaultImages.RemoveKey(kCommand);
    if (bLoadedHere)
        images.Clear();
}

// The dialog is drawn in full before the shot is saved.
TEST_F(AppearanceTest, Screenshot)
{
    Open();
    dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    custtest::PumpTranslated();
    EXPECT_TRUE(custtest::SaveWindowShot(dlg, "button-appearance.png"));
}

}  // namespace

namespace {

// The toolbar's customise commands that open Button Appearance, answered by Cancel.
class AppearanceFromBarTest : public tw::test::ToolBarTest {
protected:
    // Sends the command to the bar with the first window it opens cancelled; the window's caption.
    std::string CommandCancelled(CKtvPToolBar* pBar, UINT uiCmd)
    {
        // The captured caption and the armed flag are static so the capture-less hook can use
        // them. Only the first top-level window made during the command is cancelled and named.
        // SendMessage returns only after that window's modal loop has taken the posted IDCANCEL.
        // If no window opens, the caption stays empty.
        static std::string s_caption;
        static bool s_armed = false;
        s_caption.clear();
        s_armed = true;
        HHOOK hook = ::SetWindowsHookEx(
            WH_CBT,
            [](int nCode, WPARAM wParam, LPARAM lParam) -> LRESULT {
                // The create parameters exist only for HCBT_CREATEWND; other hook codes give null
                // here.
                const auto* create = nCode == HCBT_CREATEWND ? reinterpret_cast<CBT_CREATEWND*>(lParam)->lpcs : nullptr;
                if (create != nullptr && s_armed && (create->style & WS_CHILD) == 0) {
                    // A window made without a name gives an empty caption.
                    s_caption = create->lpszName != nullptr ? create->lpszName : "";
                    ::PostMessage(reinterpret_cast<HWND>(wParam), WM_COMMAND, IDCANCEL, 0);
                    s_armed = false;
                }
                return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
            },
            nullptr, ::GetCurrentThreadId());
        pBar->SendMessage(WM_COMMAND, uiCmd, 0);
        ::UnhookWindowsHookEx(hook);
        // Disarming after unhooking keeps a stale armed flag out of the next call.
        s_armed = false;
        return s_caption;
    }
};

// Button 7852 has image -1 and shows only text. Each image command must ask in Button Appearance
// first, and Cancel must leave both show flags unchanged.
TEST_F(AppearanceFromBarTest, ImageCommandsOnAButtonWithoutImageAskFirstAndCancelKeepsTheButton)
{
    CKtvPToolBar* pBar = MakeBar({100, 101});
    // The assert treats a negative return from InsertButton as failure.
    ASSERT_GE(pBar->InsertButton(new CKtvPToolbarButton(7852, -1, "Run")), 0);
    CKtvPToolBar::SetCustomizeMode(TRUE);
    // The index is looked up by command instead of being assumed from the insertion order.
    const int iRun = pBar->CommandToIndex(7852);
    CKtvPToolbarButton* pRun = pBar->GetButton(iRun);
    pRun->m_bTextShown = TRUE;
    pRun->m_bImageShown = FALSE;
    for (UINT uiCmd : {static_cast<UINT>(ID_KTVP_TOOLBAR_IMAGE), static_cast<UINT>(ID_KTVP_TOOLBAR_IMAGE_AND_TEXT),
                       static_cast<UINT>(ID_KTVP_TOOLBAR_APPEARANCE)}) {
        SCOPED_TRACE(uiCmd);
        // The selection is set again on each round because the commands act on the selected
        // button.
        pBar->m_iSelected = iRun;
        EXPECT_EQ(CommandCancelled(pBar, uiCmd), "Button Appearance");
        EXPECT_TRUE(pRun->m_bTextShown);
        EXPECT_FALSE(pRun->m_bImageShown);
    }
    // A new menu left unnamed is not added.
    const int nButtons = pBar->GetCount();
    // New Menu is tried on the first button, and its cancelled dialog must leave the count
    // unchanged.
    pBar->m_iSelected = 0;
    EXPECT_EQ(CommandCancelled(pBar, ID_KTVP_TOOLBAR_NEW_MENU), "Button Appearance");
    EXPECT_EQ(pBar->GetCount(), nButtons);
}


// The context menu's other commands on the selected button: Reset to Default,
// Copy Button Image, and a new menu named in Button Appearance and confirmed.
TEST_F(AppearanceFromBarTest, ResetPutsBackTheDefaultImageOrShowsTheText)
{
    // Command 100 gets default image 0 and 101 gets none, so Reset restores an image on the first
    // button and falls back to text on the second.
    CKtvPToolBar* pBar = MakeBar({100, 101});
    CKtvPToolBar::SetCustomizeMode(TRUE);
    CKtvPToolBar::m_DefaultImages.SetAt(100, 0);
    struct Case {
        int button;
        BOOL imageShown, textShown;
    };
    // 100 has a default image; 101 has none, so it falls back to its text.
    for (const Case& c : {Case{0, TRUE, FALSE}, Case{1, FALSE, TRUE}}) {
        SCOPED_TRACE(c.button);
        CKtvPToolbarButton* pButton = pBar->GetButton(c.button);
        // Each button first gets user image 5 with both image and text shown, so Reset has
        // something to undo.
        pButton->m_bUserImage = TRUE;
        pButton->SetImage(5);
        pButton->m_bImageShown = TRUE;
        pButton->m_bTextShown = TRUE;
        pBar->m_iSelected = c.button;
        pBar->SendMessage(WM_COMMAND, ID_KTVP_TOOLBAR_RESET, 0);
        EXPECT_EQ(pButton->m_bImageShown, c.imageShown);
        EXPECT_EQ(pButton->m_bTextShown, c.textShown);
        // Only the button with a default image drops its user image and returns to image 0.
        if (c.imageShown) {
            EXPECT_FALSE(pButton->m_bUserImage);
            EXPECT_EQ(pButton->GetImage(), 0);
        }
    }
    CKtvPToolBar::m_DefaultImages.RemoveKey(100);
}

// The clipboard is emptied and checked first, so a bitmap found later can only come from Copy
// Button Image.
TEST_F(AppearanceFromBarTest, CopyImagePutsTheButtonsPictureOnTheClipboard)
{
    CKtvPToolBar* pBar = MakeBar({100});
    CKtvPToolBar::SetCustomizeMode(TRUE);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
    ASSERT_FALSE(::IsClipboardFormatAvailable(CF_BITMAP));
    pBar->m_iSelected = 0;
    pBar->SendMessage(WM_COMMAND, ID_KTVP_TOOLBAR_COPY_IMAGE, 0);
    EXPECT_TRUE(::IsClipboardFormatAvailable(CF_BITMAP));
}

// At namespace scope, both the local Typist class and the capture-less hook lambda can reach it.
HWND s_hwndDialog = nullptr;

TEST_F(AppearanceFromBarTest, ANewMenuNamedAndConfirmedIsInsertedAndOpens)
{
    CKtvPToolBar* pBar = MakeBar({100, 101});
    CKtvPToolBar::SetCustomizeMode(TRUE);
    // A window of the test that, once the dialog's own loop runs, types the
    // name and presses OK.
    class Typist : public CWnd {
    protected:
        // WM_APP arrives through the queue, so it is handled inside the dialog's modal loop, after
        // the dialog and its text box exist. The name is set, then OK is posted.
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_APP) {
                ::SetDlgItemText(s_hwndDialog, IDC_KTVP_APP_TEXT, "Reports");
                ::PostMessage(s_hwndDialog, WM_COMMAND, IDOK, 0);
                return 0;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }
    };
    Typist typist;
    // The typist is created before the hook is installed, so it is not taken for the dialog.
    ASSERT_TRUE(typist.CreateEx(0, AfxRegisterWndClass(0), "typist", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
    static HWND s_hwndTypist = nullptr;
    s_hwndTypist = typist.GetSafeHwnd();
    s_hwndDialog = nullptr;
    HHOOK hook = ::SetWindowsHookEx(
        WH_CBT,
        [](int nCode, WPARAM wParam, LPARAM lParam) -> LRESULT {
            const auto* create = nCode == HCBT_CREATEWND ? reinterpret_cast<CBT_CREATEWND*>(lParam)->lpcs : nullptr;
            // Only the first top-level window is recorded; the null check ignores any later
            // window.
            if (create != nullptr && (create->style & WS_CHILD) == 0 && s_hwndDialog == nullptr) {
                s_hwndDialog = reinterpret_cast<HWND>(wParam);
                ::PostMessage(s_hwndTypist, WM_APP, 0, 0);
            }
            return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
        },
        nullptr, ::GetCurrentThreadId());
    const int nButtons = pBar->GetCount();
    pBar->m_iSelected = 1;
    // SendMessage returns only after the dialog has closed through the posted OK.
    pBar->SendMessage(WM_COMMAND, ID_KTVP_TOOLBAR_NEW_MENU, 0);
    ::UnhookWindowsHookEx(hook);
    ASSERT_NE(s_hwndDialog, nullptr);
    ASSERT_EQ(pBar->GetCount(), nButtons + 1);
    // The menu is inserted at the selected index 1, which moves command 101 to index 2.
    EXPECT_EQ(pBar->m_iSelected, 1) << "it takes the selected button's place";
    auto* pMenu = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, pBar->GetButton(1));
    ASSERT_NE(pMenu, nullptr);
    EXPECT_STREQ(pMenu->m_strText, "Reports");
    EXPECT_EQ(pBar->GetButton(2)->m_nID, 101u);
    EXPECT_NE(pMenu->m_pPopupMenu, nullptr) << "its (empty) menu opens for items to be dropped in";
    // The opened popup is closed, and the typist destroyed and pumped, before the fixture tears
    // down.
    if (pMenu->m_pPopupMenu != nullptr)
        pMenu->m_pPopupMenu->SendMessage(WM_CLOSE);
    typist.DestroyWindow();
    Pump();
}

}  // namespace
