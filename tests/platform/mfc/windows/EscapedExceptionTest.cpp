// An exception that a window's message handler lets escape is caught where
// the message was dispatched: the user sees its text once in a box, and the
// program goes on with its next message.
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/com/ComError.h"
#include "platform/win32/dialog/windlg.h"
#include "tests/platform/mfc/windows/WindowTestFixture.h"

namespace tw::mfc::test {
namespace {

// The texts of the boxes shown, each shown for real (a modal message box
// whose Return key the test has queued behind the input that fails).
std::vector<std::string> g_boxes;

int RecordAndShow(LPCTSTR text, UINT nType, UINT nIDPrompt)
{
    g_boxes.push_back(text ? text : "");
    return tw::ShowFrameworkErrorBox(text, nType, nIDPrompt);
}

// A window whose click and paint handlers run what the test gives them.
class FailingWnd : public CWnd {
public:
    std::function<void()> onClick;
    std::function<void()> onPaint;
    int clicks = 0;
    int keys = 0;  // A pressed

protected:
    void OnLButtonDown(UINT, CPoint)
    {
        ++clicks;
        if (onClick)
            onClick();
    }
    void OnKeyDown(UINT nChar, UINT, UINT) { keys += nChar == 'A'; }
    void OnPaint()
    {
        CPaintDC dc(this);
        if (onPaint)
            onPaint();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FailingWnd, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_PAINT()
END_MESSAGE_MAP()

// A window that fails to be made.
class UnmakeableWnd : public CWnd {
protected:
    int OnCreate(LPCREATESTRUCT) { throw std::runtime_error("No room for the window."); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(UnmakeableWnd, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class EscapedExceptionTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        g_boxes.clear();
        previous = tw::SetErrorBoxFunction(&RecordAndShow);
        ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_ARROW)), "Failing",
                                 WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 400, 300), nullptr, 0));
        wnd.SetActiveWindow();
        wnd.SetFocus();
        Pump();
    }
    void TearDown() override
    {
        tw::SetErrorBoxFunction(previous);
        WindowTest::TearDown();
    }
    // A click in the window, then Return for the box it may raise, then a key
    // for the window itself once the box is gone.
    void ClickAndAnswer()
    {
        input.Click(tw::display::MouseButton::Left, 200, 200);
        input.KeyStroke(VK_RETURN);
        input.KeyStroke('A');
        Pump();
    }

    tw::ErrorBoxFunction previous = nullptr;
    tw::display::InputInjector input;
    FailingWnd wnd;
};

struct EscapeCase {
    const char* name;
    std::function<void()> fail;
    std::vector<std::string> boxes;
};

class EscapedFromHandler : public EscapedExceptionTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapedFromHandler, IsReportedOnceAndTheProgramGoesOn)
{
    wnd.onClick = GetParam().fail;
    ClickAndAnswer();
    EXPECT_EQ(g_boxes, GetParam().boxes);
    EXPECT_EQ(wnd.clicks, 1);
    EXPECT_EQ(wnd.keys, 1) << "the window goes on taking input";
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_TRUE(IsWindow(wnd.m_hWnd));

    // The same fault a second time is told a second time.
    g_boxes.clear();
    ClickAndAnswer();
    EXPECT_EQ(g_boxes, GetParam().boxes);
    EXPECT_EQ(wnd.keys, 2);
}

const std::string kMissing = "/nonexistent/folder";

INSTANTIATE_TEST_SUITE_P(
    Exceptions, EscapedFromHandler,
    ::testing::Values(
        EscapeCase{"StdException", [] { throw std::runtime_error("Something went wrong."); },
                   {"Something went wrong."}},
        EscapeCase{"FilesystemError", [] { std::filesystem::directory_iterator it(kMissing); },
                   {[] {
                       try {
                           std::filesystem::directory_iterator it(kMissing);
                       } catch (const std::filesystem::filesystem_error& e) {
                           return std::string(e.what());
                       }
                       return std::string("no error");
                   }()}},
        EscapeCase{"FrameworkException", [] { AfxThrowFileException(CFileException::accessDenied, -1, "x.sql"); },
                   {"Access to x.sql was denied."}},
        EscapeCase{"ComError", [] { _com_issue_error(E_OUTOFMEMORY); },
                   {_com_error(E_OUTOFMEMORY).ErrorMessage()}},
        EscapeCase{"MemoryFailureIsSaidInWords", [] { throw std::bad_alloc(); }, {"Out of memory."}},
        EscapeCase{"UserExceptionHasToldAlready", [] { AfxThrowUserException(); }, {}},
        EscapeCase{"NestedSendIsReportedByTheInnermostDispatch",
                   [] {
                       FailingWnd inner;
                       inner.onClick = [] { throw std::out_of_range("Row 7 is gone."); };
                       inner.CreateEx(0, AfxRegisterWndClass(0), "Inner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
                       inner.SendMessage(WM_LBUTTONDOWN, 0, 0);
                       inner.DestroyWindow();
                   },
                   {"Row 7 is gone."}}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

TEST_F(EscapedExceptionTest, APaintThatFailsEachTimeIsReportedOnce)
{
    int paints = 0;
    wnd.onPaint = [&] {
        // Return for the box, once it is up; then a key for the window.
        if (++paints == 1) {
            input.KeyStroke(VK_RETURN);
            input.KeyStroke('A');
        }
        throw std::runtime_error("The font is gone.");
    };
    wnd.Invalidate();
    Pump();
    // The box over the window makes it paint again while the box is up: that
    // fault is the same one, not a box upon a box.
    EXPECT_EQ(g_boxes, std::vector<std::string>{"The font is gone."});
    EXPECT_GE(paints, 1);
    EXPECT_EQ(wnd.keys, 1);
    EXPECT_FALSE(GetUpdateRect(wnd.m_hWnd, nullptr, FALSE)) << "the failed paint is not asked for again and again";
}

TEST_F(EscapedExceptionTest, AWindowWhoseCreationFailsIsNotMadeAndTheReasonIsTold)
{
    input.KeyStroke(VK_RETURN);
    UnmakeableWnd failing;
    EXPECT_FALSE(failing.CreateEx(0, AfxRegisterWndClass(0), "Unmakeable", WS_POPUP | WS_VISIBLE,
                                  CRect(0, 0, 50, 50), nullptr, 0));
    EXPECT_EQ(failing.m_hWnd, nullptr);
    EXPECT_EQ(g_boxes, std::vector<std::string>{"No room for the window."});
}

}  // namespace
}  // namespace tw::mfc::test
