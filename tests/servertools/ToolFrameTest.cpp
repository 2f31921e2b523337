// Tool windows opened through the main frame: one window per opening, the
// file commands greyed, the split kept at half, and a retry after views
// that could not be made.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/mfc/CCmdUI.h"
#include "platform/display/Display.h"
#include "platform/mfc/CEditView.h"
#include "tests/servertools/ToolWindowFixture.h"

// The tool's views in these tests; the upper one can be told to fail its
// creation a number of times.
class CToolFrameTestUpper : public CView {
    DECLARE_DYNCREATE(CToolFrameTestUpper)
public:
    void OnDraw(CDC*) override {}
    static int s_failures;

protected:
    int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (s_failures > 0) {
            --s_failures;
            return -1;
        }
        return CView::OnCreate(lpcs);
    }
    DECLARE_MESSAGE_MAP()
};
int CToolFrameTestUpper::s_failures = 0;
IMPLEMENT_DYNCREATE(CToolFrameTestUpper, CView)
BEGIN_MESSAGE_MAP(CToolFrameTestUpper, CView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class CToolFrameTestLower : public CEditView {
    DECLARE_DYNCREATE(CToolFrameTestLower)
};
IMPLEMENT_DYNCREATE(CToolFrameTestLower, CEditView)

namespace servertoolstest {
namespace {

constexpr const char* kToolFrameTestFailure = "Create Test tool window fail!";

const tw::servertools::ToolWindowKind kToolFrameTestKind{
    TOOLDOC_LOCKPROCESS, IDB_PROCMON_CAPTION, RGB(255, 255, 255), "Test the tool window!",
    RUNTIME_CLASS(CToolFrameTestUpper), RUNTIME_CLASS(CToolFrameTestLower), "Test Tool", kToolFrameTestFailure};

class ToolFrameCmdProbe : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        enabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    BOOL enabled = TRUE;
};

class ToolFrameTest : public ToolWindowTest {
protected:
    void SetUp() override
    {
        ToolWindowTest::SetUp();
        CToolFrameTestUpper::s_failures = 0;
    }
    CToolChildFrame* Open()
    {
        CToolChildFrame* pTool = frame->OpenToolWindow(kToolFrameTestKind);
        Pump();
        return pTool;
    }
    BOOL Enabled(UINT nID)
    {
        ToolFrameCmdProbe probe;
        probe.m_nID = nID;
        probe.DoUpdate(frame, TRUE);
        return probe.enabled;
    }
    static int RowHeight(CToolChildFrame* pTool, int row)
    {
        int cur = 0;
        int min = 0;
        pTool->m_wndSplitter.GetRowInfo(row, cur, min);
        return cur;
    }
};

TEST_F(ToolFrameTest, EachOpeningGivesAnotherWindowWithItsOwnDocumentAndViews)
{
    CToolChildFrame* first = Open();
    CToolChildFrame* second = Open();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(ToolWindows().size(), 2u);
    EXPECT_EQ(ActiveTool(), second);
    EXPECT_TRUE(boxes.empty());
    for (CToolChildFrame* pTool : {first, second}) {
        CSplitterWnd& splitter = pTool->m_wndSplitter;
        EXPECT_EQ(pTool->m_pUpperView, splitter.GetPane(0, 0));
        EXPECT_EQ(pTool->m_pLowerView, splitter.GetPane(1, 0));
        ASSERT_NE(pTool->m_pUpperView, nullptr);
        ASSERT_NE(pTool->m_pLowerView, nullptr);
        EXPECT_TRUE(pTool->m_pUpperView->IsKindOf(RUNTIME_CLASS(CToolFrameTestUpper)));
        EXPECT_TRUE(pTool->m_pLowerView->IsKindOf(RUNTIME_CLASS(CToolFrameTestLower)));
        EXPECT_EQ(pTool->GetActiveView(), pTool->m_pUpperView);
        // The building title gives way to the caption once the views are in.
        CDocument* pDoc = pTool->m_pUpperView->GetDocument();
        ASSERT_NE(pDoc, nullptr);
        EXPECT_EQ(pTool->m_pLowerView->GetDocument(), pDoc);
        EXPECT_STREQ(pDoc->GetTitle(), "Test Tool");
        CString text;
        pTool->GetWindowText(text);
        EXPECT_STREQ(text, "Test Tool");
    }
    EXPECT_NE(first->m_pUpperView->GetDocument(), second->m_pUpperView->GetDocument());

    // The caption bar across the top, red on green, and the split at half the window.
    Pump();
    CKtvPCaptionBar& bar = second->m_wndCaptionBar;
    ASSERT_NE(bar.GetSafeHwnd(), nullptr);
    EXPECT_EQ(bar.m_clrBarText, RGB(255, 0, 0));
    EXPECT_EQ(bar.m_clrBarBackground, RGB(51, 255, 102));
    EXPECT_EQ(bar.m_clrBarBorder, RGB(0, 0, 255));
    EXPECT_EQ(bar.GetBitmapCount(), 1);
    // The picture first, the hint after it.
    EXPECT_LT(bar.GetImageRect().right, bar.GetTextRect().left);
    EXPECT_GT(bar.GetImageRect().Width(), 0);
    const auto path = std::filesystem::canonical("/proc/self/exe").parent_path() / "tool-window.png";
    EXPECT_TRUE(tw::display::Display::Instance().GetScreen().SavePng(path.string())) << path;
    CRect rectWindow;
    second->GetWindowRect(rectWindow);
    EXPECT_EQ(RowHeight(second, 0), rectWindow.Height() / 2);

    // Closing one leaves the other as it was.
    first->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_EQ(ToolWindows().size(), 1u);
    EXPECT_TRUE(second->m_pUpperView->IsKindOf(RUNTIME_CLASS(CToolFrameTestUpper)));
}

// A text shown in a tool window's view marks its document changed; there is
// still nothing to save, so closing the window (or the program) asks nothing.
TEST_F(ToolFrameTest, ClosingAWindowWithATextShownAsksNothing)
{
    CToolChildFrame* pTool = Open();
    ASSERT_NE(pTool, nullptr);
    pTool->m_pLowerView->SetWindowText("select 1");
    pTool->m_pLowerView->GetDocument()->SetModifiedFlag(TRUE);
    pTool->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_TRUE(ToolWindows().empty());
}

TEST_F(ToolFrameTest, FileCommandsAreGreyedAndCtrlSDoesNothing)
{
    for (UINT nID : {57600u, 57601u})
        EXPECT_TRUE(Enabled(nID)) << nID << " with no tool window";
    CToolChildFrame* pTool = Open();
    ASSERT_NE(pTool, nullptr);
    for (UINT nID : {57600u, 57601u, 57603u, 57604u})
        EXPECT_FALSE(Enabled(nID)) << nID;
    // The frame's own Save would answer "Lock" for this title: neither the
    // key nor a forced command may reach it.
    pTool->m_pUpperView->GetDocument()->SetTitle(TOOLDOC_LOCKPROCESS);
    Keys({VK_CONTROL}, 'S');
    frame->SendMessage(WM_COMMAND, 57603, 0);
    Pump();
    Keys({VK_CONTROL}, 'N');
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(ToolWindows().size(), 1u);
    EXPECT_EQ(frame->GetQueryWindowCount(), 0);
}

TEST_F(ToolFrameTest, AResizePutsADraggedSplitBackAtHalf)
{
    CToolChildFrame* pTool = Open();
    ASSERT_NE(pTool, nullptr);
    pTool->MDIRestore();
    pTool->MoveWindow(10, 10, 400, 300);
    Pump();
    CRect rectClient;
    pTool->GetClientRect(rectClient);
    EXPECT_EQ(RowHeight(pTool, 0), rectClient.Height() / 2);

    // The user drags the bar up to 30 pixels below the splitter's top.
    CSplitterWnd& splitter = pTool->m_wndSplitter;
    const int barY = RowHeight(pTool, 0) + splitter.m_cySplitterGap / 2;
    input.Drag(tw::display::MouseButton::Left, ScreenPointOf(splitter.GetSafeHwnd(), 50, barY),
               ScreenPointOf(splitter.GetSafeHwnd(), 50, 30));
    Pump();
    ASSERT_LT(RowHeight(pTool, 0), rectClient.Height() / 2 - 20);

    pTool->MoveWindow(10, 10, 420, 361);
    Pump();
    pTool->GetClientRect(rectClient);
    EXPECT_EQ(RowHeight(pTool, 0), rectClient.Height() / 2);
}

// A view that cannot be made: the question, then Retry starts again from the
// panes the window holds now, once.
TEST_F(ToolFrameTest, FailedViewsAskRetryOrCancelAndRetryOnce)
{
    struct Case {
        int failures;
        int answer;
        bool opened;
    };
    const Case cases[] = {
        {1, IDRETRY, true},
        {1, IDCANCEL, false},
        {2, IDRETRY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.failures << " failures, answer " << c.answer);
        boxes.clear();
        answers = {c.answer};
        CToolFrameTestUpper::s_failures = c.failures;
        CToolChildFrame* pTool = frame->OpenToolWindow(kToolFrameTestKind);
        Pump();
        EXPECT_EQ(boxes, std::vector<std::string>{kToolFrameTestFailure});
        EXPECT_EQ(pTool != nullptr, c.opened);
        CToolChildFrame* pActive = ActiveTool();
        ASSERT_NE(pActive, nullptr);
        CWnd* pUpper = pActive->m_wndSplitter.GetPane(0, 0);
        EXPECT_EQ(pActive->m_pUpperView, pUpper);
        if (c.opened) {
            ASSERT_NE(pUpper, nullptr);
            EXPECT_TRUE(pUpper->IsKindOf(RUNTIME_CLASS(CToolFrameTestUpper)));
            EXPECT_TRUE(pActive->m_pLowerView->IsKindOf(RUNTIME_CLASS(CToolFrameTestLower)));
        } else {
            EXPECT_EQ(pUpper, nullptr);
        }
        // The half-built window closes cleanly with its document.
        pActive->SendMessage(WM_CLOSE);
        Pump();
        EXPECT_TRUE(ToolWindows().empty());
    }
}

TEST_F(ToolFrameTest, ViewsAlreadyInPlaceAreLeftAsTheyAre)
{
    EXPECT_FALSE(frame->CreateToolViews(RUNTIME_CLASS(CToolFrameTestUpper), RUNTIME_CLASS(CToolFrameTestLower), 0, 0,
                                        "Test Tool", TRUE))
        << "no tool window is active";
    CToolChildFrame* pTool = Open();
    ASSERT_NE(pTool, nullptr);
    CView* pUpper = pTool->m_pUpperView;
    CView* pLower = pTool->m_pLowerView;
    EXPECT_TRUE(frame->CreateToolViews(RUNTIME_CLASS(CToolFrameTestUpper), RUNTIME_CLASS(CEditView), 0, 0,
                                       "Another", TRUE));
    EXPECT_EQ(pTool->m_wndSplitter.GetPane(0, 0), pUpper);
    EXPECT_EQ(pTool->m_wndSplitter.GetPane(1, 0), pLower);
    EXPECT_STREQ(pUpper->GetDocument()->GetTitle(), "Test Tool");
}

}  // namespace
}  // namespace servertoolstest
