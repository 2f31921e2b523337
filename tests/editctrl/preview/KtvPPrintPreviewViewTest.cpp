// Print preview of the edit view in the library's frames: the library's
// preview toolbar in place of the framework's buttons, the page text in the
// status bar, the frame's bars hidden for the preview and given back where
// they were, and a preview that cannot start leaving the frame alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editctrl/KtvPEditView.h"
#include "editctrl/KtvPPrintPreviewView.h"
#include "tests/editctrl/EditPrintSupport.h"
#include "platform/display/Display.h"
#include "platform/mfc/CPrintInfo.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/gdi/PrinterDC.h"
#include "platform/win32/gdi/PrinterSpooler.h"
#include "tests/support/ui/KtvTestFrameBars.h"
#include "tests/support/ui/KtvUiTestSetup.h"
#include "tests/support/window/HeadlessWindowTest.h"
#include "ui/commandbars/KtvPMenuBar.h"
#include "ui/commandbars/KtvPStatusBar.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/commandbars/KtvPToolbarButton.h"
#include "ui/frames/KtvPFrameWnd.h"
#include "ui/frames/KtvPMDIChildWnd.h"
#include "ui/frames/KtvPMDIFrameWnd.h"

namespace ktvp_print_preview_test {
namespace {

namespace fs = std::filesystem;
using tw::test::KtvCountingBar;
using tw::test::KtvDockBarAt;

// Control IDs for the frame's menu bar, toolbar and docked pane; the single-document frame further
// down reuses the toolbar ID.
constexpr UINT kMenuBarId = 0xE81A;
constexpr UINT kToolBarId = 0xE81B;
constexpr UINT kPaneId = 0xE81C;
// Passed to SetIndicators with a count of 2; PaneText reads the pane at index 0.
const UINT kIndicators[] = {0, 0xE701};  // the message pane, Caps Lock

// The control remembers how many rows a printed page holds.
class MeasuringEditCtrl : public CKtvPEditCtrl {
public:
    // The flag is set only around the base class's printing, so OnDraw records the row count of a
    // printed page and not of screen painting.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        printing = true;
        CKtvPEditCtrl::OnPrint(pDC, pInfo);
        printing = false;
    }
    void OnDraw(CDC* pDC) override
    {
        // SetThreePages reads this value to build a text of exactly three pages.
        if (printing)
            rowsPerPage = GetPageRows();
        CKtvPEditCtrl::OnDraw(pDC);
    }
    int rowsPerPage = 0;
    bool printing = false;
};

// Child frames create this view; it makes the measuring control and can refuse to prepare
// printing.
class PreviewEditView : public CKtvPEditView {
    DECLARE_DYNCREATE(PreviewEditView)
public:
    CKtvPEditCtrl* CreateEdit() override { return new MeasuringEditCtrl; }
    // The cast holds because CreateEdit always returns a MeasuringEditCtrl.
    MeasuringEditCtrl* Edit() const { return static_cast<MeasuringEditCtrl*>(m_pEdit); }
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        // A FALSE return here is how the failing-preview test keeps the preview from starting.
        return refusePrinting ? FALSE : CKtvPEditView::OnPreparePrinting(pInfo);
    }
    // Static, so a test can set it before the framework constructs the view; SetUp clears it
    // before every test.
    static inline bool refusePrinting = false;
};
// Dynamic creation lets CCreateContext build the view from RUNTIME_CLASS.
IMPLEMENT_DYNCREATE(PreviewEditView, CKtvPEditView)

class ScriptDoc : public CDocument {
    DECLARE_DYNCREATE(ScriptDoc)
};
IMPLEMENT_DYNCREATE(ScriptDoc, CDocument)

using tw::test::PdfOnlySpooler;
using tw::test::PdfPageCount;

std::string Rows(int count)
{
    return tw::test::NumberedRows(count);
}

// The main frame, with or without the library's status bar, that keeps the
// message strings it is sent and answers its message boxes.
class PreviewMainFrame : public CKtvPMDIFrameWnd {
public:
    // When withStatusBar is false, m_wndStatusBar is never created, so the page text can reach the
    // frame only as a message string.
    explicit PreviewMainFrame(bool withStatusBar) : m_bWithStatusBar(withStatusBar) {}
    CKtvPMenuBar m_wndMenuBar;
    CKtvPToolBar m_wndToolBar;
    CKtvPStatusBar m_wndStatusBar;
    // Every non-null WM_SETMESSAGESTRING text, in arrival order; the tests read the last one.
    std::vector<std::string> messageStrings;
    // The texts of the child controls of each message box the frame waits on; the failing-preview
    // test looks among them for "Command failed.".
    std::vector<std::string> boxTexts;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CKtvPMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        // If any bar fails, the method returns -1, Create fails, and the ASSERT in CreateFrame
        // stops the test.
        if (!m_wndMenuBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_HIDE_INPLACE, kMenuBarId) ||
            !m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(1, 1, 1, 1), kToolBarId) ||
            !m_wndToolBar.LoadToolBar(131))
            return -1;
        if (m_bWithStatusBar && (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
                                 !m_wndStatusBar.SetIndicators(kIndicators, 2)))
            return -1;
        m_wndMenuBar.EnableDocking(CBRS_ALIGN_TOP);
        m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
        // The frame enables docking before the DockControlBar calls, which need the frame's dock
        // bars.
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_wndMenuBar);
        DockControlBar(&m_wndToolBar);
        return 0;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The string is only recorded; the message still reaches the base class below.
        if (message == WM_SETMESSAGESTRING && lParam != 0)
            messageStrings.emplace_back(reinterpret_cast<LPCTSTR>(lParam));
        // While a modal dialog runs, its owner receives WM_ENTERIDLE with lParam set to the
        // dialog. The handler records the dialog's child texts and posts IDOK, so the box closes
        // and the headless run does not block.
        if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
            HWND box = reinterpret_cast<HWND>(lParam);
            for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
                char text[256] = {};
                ::GetWindowText(child, text, sizeof text);
                boxTexts.emplace_back(text);
            }
            ::PostMessage(box, WM_COMMAND, IDOK, 0);
            return 0;
        }
        return CKtvPMDIFrameWnd::WindowProc(message, wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()

private:
    bool m_bWithStatusBar;
};

BEGIN_MESSAGE_MAP(PreviewMainFrame, CKtvPMDIFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class PrintPreviewViewTest : public tw::test::HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        KtvPrepareUiTest();
        // Printing goes to a spooler that writes only PDF, and the documents directory is set to
        // the current one, the directory Pdf() names.
        tw::gdi::SetPrinterSpooler(std::make_shared<PdfOnlySpooler>());
        setenv("XDG_DOCUMENTS_DIR", fs::current_path().c_str(), 1);
        PreviewEditView::refusePrinting = false;
    }
    void TearDown() override
    {
        // The app's main-window pointer is cleared before the frame is destroyed, so it does not
        // point at the window being torn down.
        if (CWinApp* app = AfxGetApp())
            app->m_pMainWnd = nullptr;
        // A test may already have destroyed the frame, so it is destroyed only while it still
        // exists.
        if (frameWindow != nullptr && ::IsWindow(frameWindow))
            ::DestroyWindow(frameWindow);
        Pump();
        tw::gdi::SetPrinterSpooler(nullptr);
        HeadlessWindowTest::TearDown();
    }
    void CreateFrame(bool withStatusBar)
    {
        frame = new PreviewMainFrame(withStatusBar);
        ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
        frameWindow = frame->m_hWnd;
        if (CWinApp* app = AfxGetApp())
            app->m_pMainWnd = frame;
        // The pane docked on the left is one of the bars the preview must hide and later give
        // back.
        pane = KtvDockBarAt(frame, frame, kPaneId, AFX_IDW_DOCKBAR_LEFT, 200, 60, 0, 80);
        doc = new ScriptDoc;
        doc->SetTitle("Script");
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(PreviewEditView);
        context.m_pCurrentDoc = doc;
        auto* child = new CKtvPMDIChildWnd;
        ASSERT_TRUE(child->Create(nullptr, "Script", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                                  frame, nullptr, 0, &context));
        // InitialUpdateFrame activates the view, so GetActiveView returns it on the next line.
        child->InitialUpdateFrame(doc, TRUE);
        view = dynamic_cast<PreviewEditView*>(child->GetActiveView());
        ASSERT_NE(view, nullptr);
        // Layout is recalculated and pumped so that bar positions are settled before the tests
        // record them.
        frame->RecalcLayout();
        Pump();
    }
    // A text of exactly three printed pages.
    void SetThreePages()
    {
        SetText("x");
        // A one-row print measures the rows per page through OnDraw; removing the old PDF first
        // makes the print write a new one.
        fs::remove(Pdf());
        Command(ID_FILE_PRINT_DIRECT);
        const int rows = view->Edit()->rowsPerPage;
        ASSERT_GT(rows, 0);
        // The number of rows is three times the page capacity; for example, 50 rows a page gives
        // 150 numbered rows.
        SetText(Rows(3 * rows));
    }
    void SetText(const std::string& text)
    {
        ::SendMessage(view->Edit()->m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    void Command(UINT nID)
    {
        // SendMessage runs the command before returning; Pump then delivers whatever the command
        // posted.
        frame->SendMessage(WM_COMMAND, nID);
        Pump();
    }
    void Idle()
    {
        // The idle update goes to the frame and to all its descendants, so toolbar buttons and the
        // page text reflect the current state.
        frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        Pump();
    }
    CKtvPPrintPreviewView* Preview() const
    {
        // Null whenever the active view is not a preview; the tests use this to see that the
        // preview has ended.
        return DYNAMIC_DOWNCAST(CKtvPPrintPreviewView, frame->GetActiveView());
    }
    // Clicks a button of the preview's toolbar with the mouse.
    void Press(UINT nID)
    {
        CKtvPToolBar& bar = Preview()->m_wndToolBar;
        CRect rect;
        // The button is found by its command ID and clicked at the centre of its rectangle; the
        // idle pass then updates its image and the page text.
        bar.GetItemRect(bar.CommandToIndex(nID), rect);
        Click(bar.m_hWnd, rect.CenterPoint().x, rect.CenterPoint().y);
        Pump();
        Idle();
    }
    std::string PaneText() const
    {
        const CKtvPStatusBarPaneInfo* pPane = frame->m_wndStatusBar.GetPaneByIndex(0);
        // A missing pane or text reads as "", so the empty text after the preview closes can be
        // compared directly.
        return pPane != nullptr && pPane->lpszText != nullptr ? pPane->lpszText : "";
    }
    static fs::path Pdf() { return fs::current_path() / "Script.pdf"; }

    PreviewMainFrame* frame = nullptr;
    HWND frameWindow = nullptr;
    KtvCountingBar* pane = nullptr;
    ScriptDoc* doc = nullptr;
    PreviewEditView* view = nullptr;
};

TEST_F(PrintPreviewViewTest, ThePreviewToolbarMovesThroughThePagesAndClosingGivesEveryBarBack)
{
    CreateFrame(true);
    SetThreePages();
    CWnd* bars[] = {&frame->m_wndMenuBar, &frame->m_wndToolBar, pane, &frame->m_wndStatusBar};
    // The recorded positions let the end of the test check that closing the preview puts each bar
    // back exactly where it was.
    std::vector<CRect> rectsBefore;
    for (CWnd* bar : bars)
        rectsBefore.push_back(tw::test::KtvRectIn(frame, bar));

    Command(ID_FILE_PRINT_PREVIEW);
    CKtvPPrintPreviewView* preview = Preview();
    ASSERT_NE(preview, nullptr);
    Idle();
    for (CWnd* bar : {static_cast<CWnd*>(&frame->m_wndMenuBar), static_cast<CWnd*>(&frame->m_wndToolBar),
                      static_cast<CWnd*>(pane)})
        EXPECT_FALSE(bar->IsWindowVisible()) << "the frame's bars give way to the preview";
    EXPECT_TRUE(frame->m_wndStatusBar.IsWindowVisible()) << "the page text shows there";

    // Print, Next, Prev, the page button, Zoom In, Zoom Out, Close; the two-page picture is no button.
    CKtvPToolBar& bar = preview->m_wndToolBar;
    const UINT expected[] = {AFX_ID_PREVIEW_PRINT, AFX_ID_PREVIEW_NEXT,    AFX_ID_PREVIEW_PREV, AFX_ID_PREVIEW_NUMPAGE,
                             AFX_ID_PREVIEW_ZOOMIN, AFX_ID_PREVIEW_ZOOMOUT, AFX_ID_PREVIEW_CLOSE};
    // The preview bar has exactly seven buttons; the loop then checks their order.
    ASSERT_EQ(bar.GetCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(bar.GetItemID(i), expected[i]) << "button " << i;
    const CKtvPToolbarButton* print = bar.GetButton(0);
    EXPECT_TRUE(print->m_bTextShown && print->m_bImageShown);
    EXPECT_EQ(std::string(print->m_strText), "&Print");
    const CKtvPToolbarButton* close = bar.GetButton(6);
    EXPECT_TRUE(close->m_bTextShown && !close->m_bImageShown);
    EXPECT_EQ(std::string(close->m_strText), "&Close");
    // The page-count button switches between these two images, so they must differ for the button
    // to show which mode it offers.
    EXPECT_NE(preview->m_iOnePageImage, preview->m_iTwoPageImage);

    // The preview fills the frame below its toolbar.
    const CRect barRect = tw::test::KtvRectIn(frame, &bar);
    const CRect viewRect = tw::test::KtvRectIn(frame, preview);
    EXPECT_EQ(barRect.TopLeft(), CPoint(0, 0));
    EXPECT_GE(viewRect.top, barRect.bottom);
    EXPECT_TRUE(viewRect == frame->m_dockManager.GetClientAreaBounds()) << "the dock manager's client area";

    // One page at a time, then two.
    if (preview->GetPagesShown() == 2)
        Press(AFX_ID_PREVIEW_NUMPAGE);
    ASSERT_EQ(preview->GetPagesShown(), 1u);
    EXPECT_EQ(PaneText(), "Page 1");
    EXPECT_EQ(bar.GetButton(3)->GetImage(), preview->m_iTwoPageImage) << "the button offers two pages";
    Press(AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(preview->GetCurrentPage(), 2u);
    EXPECT_EQ(PaneText(), "Page 2");
    Press(AFX_ID_PREVIEW_PREV);
    EXPECT_EQ(preview->GetCurrentPage(), 1u);
    EXPECT_EQ(PaneText(), "Page 1");

    Press(AFX_ID_PREVIEW_NUMPAGE);
    EXPECT_EQ(preview->GetPagesShown(), 2u);
    EXPECT_EQ(bar.GetButton(3)->GetImage(), preview->m_iOnePageImage) << "the button offers one page";
    Press(AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(preview->GetCurrentPage(), 2u);
    // With two pages shown, Next moves the current page to 2, so the text names pages 2 and 3.
    EXPECT_EQ(PaneText(), "Pages 2-3");
    // The whole frame is repainted so that the saved screenshot shows the finished two-page
    // layout.
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    Pump();
    EXPECT_TRUE(tw::display::Display::Instance().GetScreen().SavePng(std::string(TW_PREVIEW_SCREENSHOT_DIR) +
                                                                      "/edit-print-preview.png"));

    Press(AFX_ID_PREVIEW_CLOSE);
    EXPECT_EQ(Preview(), nullptr);
    EXPECT_EQ(frame->GetActiveFrame()->GetActiveView(), view);
    for (size_t i = 0; i < std::size(bars); ++i) {
        EXPECT_TRUE(bars[i]->IsWindowVisible()) << "bar " << i;
        EXPECT_EQ(tw::test::KtvRectIn(frame, bars[i]), rectsBefore[i]) << "bar " << i;
    }
    EXPECT_EQ(PaneText(), "");
    // Once closed, no preview toolbar may remain in the list of all toolbars.
    for (POSITION pos = CKtvPToolBar::GetAllToolbars().GetHeadPosition(); pos != nullptr;) {
        CObject* pBar = CKtvPToolBar::GetAllToolbars().GetNext(pos);
        EXPECT_FALSE(pBar->IsKindOf(RUNTIME_CLASS(CKtvPPrintPreviewToolBar))) << "no preview toolbar stays listed";
    }
}

TEST_F(PrintPreviewViewTest, WithoutALibraryStatusBarThePageTextIsTheFramesMessageString)
{
    CreateFrame(false);
    SetThreePages();
    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_NE(Preview(), nullptr);
    ASSERT_FALSE(frame->messageStrings.empty());
    const std::string first = frame->messageStrings.back();
    // The first text depends on whether the preview opened showing one page or two.
    EXPECT_TRUE(first == "Page 1" || first == "Pages 1-2") << first;
    Command(AFX_ID_PREVIEW_NEXT);
    // Next is sent here as a frame command rather than a click; the expected text follows the
    // number of pages shown.
    EXPECT_EQ(frame->messageStrings.back(), Preview()->GetPagesShown() == 1 ? "Page 2" : "Pages 2-3");
}

TEST_F(PrintPreviewViewTest, APreviewThatCannotStartSaysCommandFailedAndLeavesTheFrameAsItWas)
{
    CreateFrame(true);
    SetText(Rows(5));
    const CRect menuBefore = tw::test::KtvRectIn(frame, &frame->m_wndMenuBar);
    // Only the next preview is refused; SetUp clears the flag again before the next test.
    PreviewEditView::refusePrinting = true;
    Command(ID_FILE_PRINT_PREVIEW);

    // The failure text comes from the box that WindowProc read and answered.
    EXPECT_NE(std::find(frame->boxTexts.begin(), frame->boxTexts.end(), "Command failed."), frame->boxTexts.end());
    EXPECT_EQ(Preview(), nullptr);
    // No preview bar window may be left under the frame's preview-bar ID.
    EXPECT_EQ(::GetDlgItem(frame->m_hWnd, AFX_IDW_PREVIEW_BAR), nullptr);
    EXPECT_FALSE(frame->m_dockManager.IsPrintPreviewValid());
    EXPECT_TRUE(frame->m_wndMenuBar.IsWindowVisible());
    EXPECT_TRUE(frame->m_wndToolBar.IsWindowVisible());
    EXPECT_TRUE(pane->IsWindowVisible());
    EXPECT_EQ(tw::test::KtvRectIn(frame, &frame->m_wndMenuBar), menuBefore);
    EXPECT_TRUE(view->IsWindowVisible());
}

TEST_F(PrintPreviewViewTest, PrintingFromThePreviewAndFromTheViewWritesEveryPage)
{
    CreateFrame(true);
    SetThreePages();
    // Both print commands must write all three pages to the PDF.
    for (UINT nID : {UINT(ID_FILE_PRINT), UINT(ID_FILE_PRINT_DIRECT)}) {
        fs::remove(Pdf());
        Command(nID);
        EXPECT_EQ(PdfPageCount(Pdf()), 3) << "command " << nID;
    }
    fs::remove(Pdf());
    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_NE(Preview(), nullptr);
    Press(AFX_ID_PREVIEW_PRINT);
    EXPECT_EQ(Preview(), nullptr) << "printing ends the preview";
    EXPECT_EQ(PdfPageCount(Pdf()), 3);
}

}  // namespace
}  // namespace ktvp_print_preview_test

namespace ktvp_print_preview_test {
namespace {

TEST_F(PrintPreviewViewTest, AltWithALetterOfThePreviewToolbarRunsItsButton)
{
    CreateFrame(true);
    SetThreePages();
    Command(ID_FILE_PRINT_PREVIEW);
    ASSERT_NE(Preview(), nullptr);
    Idle();
    // Alt is held around the C keystroke so the key arrives as an Alt combination.
    input.KeyDown(VK_MENU);
    input.KeyStroke('C');
    input.KeyUp(VK_MENU);
    // The program's message loop: each message passes the frame's keyboard handling first.
    MSG msg;
    // Each message first passes through the thread's PreTranslateMessage, as in the program's
    // loop, so the frame's keyboard handling can take Alt+C before dispatch.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (AfxGetThread()->PreTranslateMessage(&msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    Pump();
    EXPECT_EQ(Preview(), nullptr) << "Alt+C is the preview's Close";
    // The main toolbar returning to view shows that the preview closed completely.
    EXPECT_TRUE(frame->m_wndToolBar.IsWindowVisible());
}

}  // namespace
}  // namespace ktvp_print_preview_test

namespace ktvp_print_preview_test {
namespace {

// A single-document library frame around the edit view, with a toolbar and the library's status bar.
class PreviewSdiFrame : public CKtvPFrameWnd {
public:
    CKtvPToolBar m_wndToolBar;
    CKtvPStatusBar m_wndStatusBar;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CKtvPFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(1, 1, 1, 1), kToolBarId) ||
            !m_wndToolBar.LoadToolBar(131) ||
            !m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
            !m_wndStatusBar.SetIndicators(kIndicators, 2))
            return -1;
        m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_wndToolBar);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PreviewSdiFrame, CKtvPFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(PrintPreviewViewTest, InASingleDocumentFrameThePreviewFillsTheClientAreaAndClosingTheFrameEndsItFirst)
{
    auto* sdi = new PreviewSdiFrame;
    auto* script = new ScriptDoc;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(PreviewEditView);
    context.m_pCurrentDoc = script;
    // The frame builds its view from the context during Create, so there is no child frame here.
    ASSERT_TRUE(sdi->Create(nullptr, "Script", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 500), nullptr,
                            nullptr, 0, &context));
    frameWindow = sdi->m_hWnd;
    if (CWinApp* app = AfxGetApp())
        app->m_pMainWnd = sdi;
    sdi->InitialUpdateFrame(script, TRUE);
    auto* sdiView = dynamic_cast<PreviewEditView*>(sdi->GetActiveView());
    ASSERT_NE(sdiView, nullptr);
    ::SendMessage(sdiView->Edit()->m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("select 1"));
    Pump();
    const CRect toolBarBefore = tw::test::KtvRectIn(sdi, &sdi->m_wndToolBar);

    // The preview command is sent to the view itself.
    sdiView->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    Pump();
    auto* preview = DYNAMIC_DOWNCAST(CKtvPPrintPreviewView, sdi->GetActiveView());
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(sdi->m_wndToolBar.IsWindowVisible());
    const CRect previewRect = tw::test::KtvRectIn(sdi, preview);
    const CRect bounds = sdi->m_dockManager.GetClientAreaBounds();
    EXPECT_TRUE(previewRect == bounds) << "the preview takes the dock manager's client area: " << previewRect.left
                                       << "," << previewRect.top << "," << previewRect.right << ","
                                       << previewRect.bottom << " against " << bounds.left << "," << bounds.top << ","
                                       << bounds.right << "," << bounds.bottom;
    const CKtvPStatusBarPaneInfo* pPane = sdi->m_wndStatusBar.GetPaneByIndex(0);
    ASSERT_NE(pPane, nullptr);
    ASSERT_NE(pPane->lpszText, nullptr);
    EXPECT_EQ(std::string(pPane->lpszText).substr(0, 4), "Page");

    // Sent while the preview is open; the frame must end the preview and stay alive, not be
    // destroyed.
    sdi->SendMessage(WM_CLOSE);
    Pump();
    ASSERT_TRUE(::IsWindow(frameWindow)) << "closing first ends the preview";
    EXPECT_EQ(sdi->GetActiveView(), sdiView);
    EXPECT_TRUE(sdi->m_wndToolBar.IsWindowVisible());
    EXPECT_EQ(tw::test::KtvRectIn(sdi, &sdi->m_wndToolBar), toolBarBefore);
    // A null printer font shows that the preview's printing state was released.
    EXPECT_EQ(sdiView->Edit()->m_hPrinterFont, nullptr) << "the preview's printing has ended";
}

}  // namespace
}  // namespace ktvp_print_preview_test
