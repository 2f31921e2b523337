// The text compare control hosted by its class id, set up as the Difference
// Options dialog sets it: each format, ignore flag and context count on a
// small pair of files.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/controls/compare/CompareControl.h"
#include "platform/display/InputInjector.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/COleException.h"
#include "scripts/Diff.h"
#include "scripts/DiffOptionsDlg.h"
#include "scripts/SourceControl.h"
#include "tests/app/mainwindow/MainWindowFixture.h"
#include "tests/scripts/DialogSteps.h"
#include "tests/session/LogonTestSupport.h"

namespace scriptstest {
namespace {

class CompareControlTest : public tw::test::MainWindowTest {
protected:
    void WritePair(const std::string& left, const std::string& right)
    {
        std::ofstream("left.sql", std::ios::binary) << left;
        std::ofstream("right.sql", std::ios::binary) << right;
    }

    // A control made as the dialog makes it: a visible pop-up, id 101.
    void Make(CDiff& diff)
    {
        ASSERT_TRUE(diff.Create(nullptr, "aadsad", WS_POPUP | WS_VISIBLE, CRect(10, 10, 410, 310), frame, 101));
        diff.SetCompareFile("left.sql");
        diff.SetToFile("right.sql");
    }

    std::string Compare(const char* format, const char* flags, long context)
    {
        CDiff diff;
        Make(diff);
        diff.SetContextLines(context);
        diff.SetFormat(format);
        diff.SetIgnoreFlags(flags);
        Pump();
        const std::string text(diff.GetText());
        diff.DestroyWindow();
        return text;
    }
};

constexpr const char* kLeft = "select a\nfrom t\nwhere x = 1\norder by a\n";
constexpr const char* kRight = "select a\nFROM t\nwhere  x = 2\norder by a\n";

TEST_F(CompareControlTest, EachFormatFlagAndContextCount)
{
    WritePair(kLeft, kRight);
    struct Case {
        const char* format;
        const char* flags;
        long context;
        std::string text;
    } cases[] = {
        {"UnixFormat", "w-c-e-", -1,
         "--- left.sql\n+++ right.sql\n@@ -1,4 +1,4 @@\n select a\n-from t\n-where x = 1\n+FROM t\n+where  x = 2\n order by a\n"},
        {"UnixFormat", "w-ce-", 0, "--- left.sql\n+++ right.sql\n@@ -3,1 +3,1 @@\n-where x = 1\n+where  x = 2\n"},
        {"UnixFormat", "wce-", 1,
         "--- left.sql\n+++ right.sql\n@@ -2,3 +2,3 @@\n from t\n-where x = 1\n+where  x = 2\n order by a\n"},
        {"SourceSafeFormat", "w-c-e-", 0,
         "Compare: left.sql\nTo: right.sql\nChanged left 2-3 to right 2-3:\n< from t\n< where x = 1\n> FROM t\n> where  x = 2\n"},
        {"SourceSafeFormat", "wce", 1,
         "Compare: left.sql\nTo: right.sql\n  from t\nChanged left 3 to right 3:\n< where x = 1\n> where  x = 2\n  order by a\n"},
        {"VisualFormat", "w-ce-", 0, "<> where x = 1 | where  x = 2\n"},
        {"VisualFormat", "w-ce-", -1,
         "   select a | select a\n   from t | FROM t\n<> where x = 1 | where  x = 2\n   order by a | order by a\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Compare(c.format, c.flags, c.context), c.text) << c.format << " " << c.flags << " " << c.context;
}

TEST_F(CompareControlTest, LineEndsGapsAndOneSidedChanges)
{
    struct Case {
        const char* left;
        const char* right;
        const char* format;
        const char* flags;
        long context;
        std::string text;
    } cases[] = {
        {"a\nb\n", "a\r\nb\r\n", "SourceSafeFormat", "w-c-e", 0, "Compare: left.sql\nTo: right.sql\nNo differences.\n"},
        {"a\nb\n", "a\r\nb\r\n", "UnixFormat", "w-c-e", 0, ""},
        {"a\nb\n", "a\r\nb\r\n", "SourceSafeFormat", "w-c-e-", 0,
         "Compare: left.sql\nTo: right.sql\nChanged left 1-2 to right 1-2:\n< a\n< b\n> a\n> b\n"},
        {"1\n2\n3\n4\n5\n", "1\nX\n3\n4\nY\n", "VisualFormat", "w-c-e-", 0, "<> 2 | X\n...\n<> 5 | Y\n"},
        {"1\n2\n3\n4\n5\n", "1\nX\n3\n4\nY\n", "SourceSafeFormat", "w-c-e-", 0,
         "Compare: left.sql\nTo: right.sql\nChanged left 2 to right 2:\n< 2\n> X\n----\nChanged left 5 to right 5:\n< 5\n> Y\n"},
        {"a\nb\nc\n", "a\nc\n", "UnixFormat", "w-c-e-", 0, "--- left.sql\n+++ right.sql\n@@ -2,1 +1,0 @@\n-b\n"},
        {"a\nc\n", "a\nb\nc\n", "UnixFormat", "w-c-e-", 0, "--- left.sql\n+++ right.sql\n@@ -1,0 +2,1 @@\n+b\n"},
        {"a\nc\n", "a\nb\nc\n", "VisualFormat", "w-c-e-", 1, "   a | a\n >  | b\n   c | c\n"},
        {"", "x\n", "SourceSafeFormat", "w-c-e-", -1, "Compare: left.sql\nTo: right.sql\nInserted right 1:\n> x\n"},
    };
    for (const Case& c : cases) {
        WritePair(c.left, c.right);
        EXPECT_EQ(Compare(c.format, c.flags, c.context), c.text) << c.left << " / " << c.right << " " << c.format;
    }
}

// Side by side, a line longer than its half stops at the divider: the
// right half shows only its own side's text.
TEST_F(CompareControlTest, ALongLineOfTheLeftPaneStaysInItsHalf)
{
    WritePair("a\n" + std::string(120, 'W') + "\n", "a\n");
    CDiff diff;
    Make(diff);
    diff.SetContextLines(-1);
    diff.SetFormat("VisualFormat");
    diff.SetIgnoreFlags("w-c-e-");
    Pump();
    HWND hwnd = diff.GetSafeHwnd();
    ::InvalidateRect(hwnd, nullptr, TRUE);
    ::UpdateWindow(hwnd);
    RECT client;
    ::GetClientRect(hwnd, &client);
    const int half = client.right / 2;
    HDC dc = ::GetDC(hwnd);
    // Past the right side's one-letter line, every row's right half is bare.
    int inked = 0;
    for (int y = client.top; y < client.bottom; ++y)
        for (int x = half + 24; x < client.right; ++x)
            if (::GetPixel(dc, x, y) == RGB(0, 0, 0))
                ++inked;
    ::ReleaseDC(hwnd, dc);
    EXPECT_EQ(inked, 0) << "the left line is drawn over the right pane";
    diff.DestroyWindow();
}

// Text, drawn smoothed: darker than any of the rows' backgrounds.
bool Dark(COLORREF colour)
{
    return GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 3 * 128;
}

// A line far wider than the window: the control scrolls sideways by its
// scroll bar and by the keys (End to the line's end, Home back, the arrows a
// character at a time), and by the wheel with Shift held; both halves move
// together, so the change at the end of the line comes into view.
TEST_F(CompareControlTest, AWideLineIsReachedByTheScrollBarAndTheKeys)
{
    const std::string common(5400, 'W');
    WritePair("a\n" + common + "LEFT\nz\n", "a\n" + common + "RIGHT\nz\n");
    CDiff diff;
    ASSERT_TRUE(diff.Create(nullptr, "aadsad", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME,
                            CRect(10, 10, 650, 490), frame, 101));
    diff.SetCompareFile("left.sql");
    diff.SetToFile("right.sql");
    diff.SetContextLines(-1);
    diff.SetFormat("VisualFormat");
    diff.SetIgnoreFlags("w-c-e-");
    Pump();
    HWND hwnd = diff.GetSafeHwnd();
    EXPECT_NE(::GetWindowLong(hwnd, GWL_STYLE) & WS_HSCROLL, 0) << "a horizontal scroll bar is shown";
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(::GetScrollInfo(hwnd, SB_HORZ, &info));
    RECT client;
    ::GetClientRect(hwnd, &client);
    EXPECT_GT(info.nMax - info.nMin + 1, 5400 * 4) << "the range covers the widest line";
    EXPECT_GT(static_cast<int>(info.nPage), 0);
    const int end = info.nMax - static_cast<int>(info.nPage) + 1;

    // Clicked into, the control has the keys.
    tw::display::InputInjector input;
    POINT inside{client.right / 4, client.bottom / 2};
    ::ClientToScreen(hwnd, &inside);
    input.Click(tw::display::MouseButton::Left, inside.x, inside.y);
    Pump();
    const auto position = [&] { return ::GetScrollPos(hwnd, SB_HORZ); };
    // Text ink at the window's right edge in the row of the wide line (the
    // right half's line runs on past it until its end is in view), and just
    // inside that, where the end's last letter is drawn.
    const auto ink = [&](int fromRight, int toRight) {
        ::InvalidateRect(hwnd, nullptr, TRUE);
        ::UpdateWindow(hwnd);
        HDC dc = ::GetDC(hwnd);
        int inked = 0;
        for (int y = 4 + 16; y < 4 + 32; ++y)
            for (int x = client.right - fromRight; x < client.right - toRight; ++x)
                inked += Dark(::GetPixel(dc, x, y)) ? 1 : 0;
        ::ReleaseDC(hwnd, dc);
        return inked;
    };
    EXPECT_GT(ink(3, 0), 0) << "the line runs on past the edge";
    input.KeyStroke(VK_END);
    Pump();
    EXPECT_EQ(position(), end);
    EXPECT_EQ(ink(3, 0), 0) << "the line's end is in view";
    EXPECT_GT(ink(20, 3), 0) << "its last letters are drawn";
    input.KeyStroke(VK_LEFT);
    Pump();
    EXPECT_LT(position(), end);
    input.KeyStroke(VK_HOME);
    Pump();
    EXPECT_EQ(position(), 0);
    input.KeyStroke(VK_RIGHT);
    Pump();
    EXPECT_GT(position(), 0);
    // Shift and the wheel turned down move right; the bar's own arrow too.
    input.KeyStroke(VK_HOME);
    input.KeyDown(VK_SHIFT);
    input.Wheel(-120);
    input.KeyUp(VK_SHIFT);
    Pump();
    EXPECT_GT(position(), 0);
    const int before = position();
    POINT corner{client.right, client.bottom};
    ::ClientToScreen(hwnd, &corner);
    const int arrow = ::GetSystemMetrics(SM_CXHSCROLL);
    input.Click(tw::display::MouseButton::Left, corner.x - arrow / 2, corner.y + ::GetSystemMetrics(SM_CYHSCROLL) / 2);
    Pump();
    EXPECT_GT(position(), before) << "the bar's right arrow";
    diff.DestroyWindow();
}

// Values the control does not know are refused as the control's error, and
// leave what was set before.
TEST_F(CompareControlTest, UnknownValuesAreRefused)
{
    WritePair(kLeft, kRight);
    CDiff diff;
    Make(diff);
    diff.SetFormat("UnixFormat");
    diff.SetIgnoreFlags("w-c-e-");
    diff.SetContextLines(0);
    const std::string before(diff.GetText());
    for (auto set : {+[](CDiff& d) { d.SetFormat("PlainFormat"); }, +[](CDiff& d) { d.SetIgnoreFlags("wx"); },
                     +[](CDiff& d) { d.SetIgnoreFlags("c-w-e-"); }, +[](CDiff& d) { d.SetContextLines(-2); }}) {
        bool refused = false;
        try {
            set(diff);
        } catch (COleDispatchException* e) {
            refused = true;
            e->Delete();
        } catch (COleException* e) {
            refused = true;
            e->Delete();
        }
        EXPECT_TRUE(refused);
    }
    EXPECT_EQ(std::string(diff.GetText()), before);
    std::filesystem::remove("right.sql");
    EXPECT_EQ(std::string(diff.GetText()), "Cannot read \"right.sql\".\n");
    diff.DestroyWindow();
}

// A pipe where a compared file should be is refused at once, with what it
// is: the comparison never waits for a writer.
TEST_F(CompareControlTest, ANameThatIsNoFileIsNotRead)
{
    std::ofstream("left.sql", std::ios::binary) << kLeft;
    // The file an earlier comparison of the same process left makes way for the pipe.
    std::filesystem::remove("right.sql");
    ASSERT_EQ(mkfifo("right.sql", 0600), 0);
    CDiff diff;
    Make(diff);
    diff.SetFormat("UnixFormat");
    Pump();
    EXPECT_EQ(std::string(diff.GetText()), "Cannot read \"right.sql\": it is a named pipe, not a file.\n");
    diff.DestroyWindow();
    std::filesystem::remove("right.sql");
}

// The working file against its committed version, the options chosen as a
// user clicks them; the comparison's window outlives the dialog.
TEST_F(CompareControlTest, DifferencesOfAWorkingFileFromItsCommittedVersion)
{
    namespace sc = sourcecontrol;
    std::filesystem::create_directories("data");
    const std::string folder = std::filesystem::absolute("vcs").string();
    std::filesystem::create_directories(folder);
    sc::Settings settings;
    settings.folder = folder.c_str();
    for (std::vector<std::string> args : {std::vector<std::string>{"init", "-q"},
                                          {"config", "user.name", "Tester"},
                                          {"config", "user.email", "tester@example.org"}})
        ASSERT_TRUE(sc::RunTool("git", args, folder).Succeeded());
    std::ofstream(folder + "/t.sql", std::ios::binary) << "select a\nfrom t\n";
    sc::Run(settings, sc::Operation::Add, {"t.sql"});
    ASSERT_TRUE(sc::Run(settings, sc::Operation::Commit, {"t.sql"}, "first").Succeeded());
    std::ofstream(folder + "/t.sql", std::ios::binary) << "select a\nfrom u\n";

    bool linesEnabledAtFirst = true;
    bool linesEnabledWithContext = false;
    std::string compare;
    std::string to;
    bool toReadOnly = false;
    DialogSteps dialogs({[&](HWND hDlg) {
        compare = DialogSteps::Text(hDlg, CDiffOptionsDlg::IDC_COMPARE);
        to = DialogSteps::Text(hDlg, CDiffOptionsDlg::IDC_TO);
        toReadOnly = (::GetWindowLongPtr(::GetDlgItem(hDlg, CDiffOptionsDlg::IDC_TO), GWL_STYLE) & ES_READONLY) != 0;
        linesEnabledAtFirst = ::IsWindowEnabled(::GetDlgItem(hDlg, CDiffOptionsDlg::IDC_LINES)) != FALSE;
        ::SendMessage(::GetDlgItem(hDlg, CDiffOptionsDlg::IDC_UNIX), BM_CLICK, 0, 0);
        ::SendMessage(::GetDlgItem(hDlg, CDiffOptionsDlg::IDC_SHOW_CONTEXT), BM_CLICK, 0, 0);
        linesEnabledWithContext = ::IsWindowEnabled(::GetDlgItem(hDlg, CDiffOptionsDlg::IDC_LINES)) != FALSE;
        DialogSteps::SetText(hDlg, CDiffOptionsDlg::IDC_LINES, "0");
        DialogSteps::Press(hDlg, IDOK);
    }});
    EXPECT_EQ(sc::ShowDifferences(frame, settings, "t.sql"), IDOK);
    Pump();
    EXPECT_EQ(compare, folder + "/t.sql");
    // The other side named as the user knows it: the file, checked in, and
    // its revision; not where the program keeps a copy of it.
    sc::Result head = sc::RunTool("git", {"rev-parse", "--short", "HEAD"}, folder);
    ASSERT_TRUE(head.Succeeded());
    head.output.erase(head.output.find_last_not_of("\r\n") + 1);
    EXPECT_EQ(to, "t.sql, the version last checked in (" + head.output + ")");
    EXPECT_TRUE(toReadOnly) << "a name, not a path to type over";
    EXPECT_FALSE(linesEnabledAtFirst);
    EXPECT_TRUE(linesEnabledWithContext);
    const HWND hWindow = ::FindWindow(tw::compare::CompareView::kClassName,
                                      "Differences: t.sql as it is here (left), the version last checked in (right)");
    auto* pWindow = dynamic_cast<CDiffWindow*>(CWnd::FromHandlePermanent(hWindow));
    ASSERT_NE(pWindow, nullptr) << "the comparison's window found by its class and title";
    ASSERT_TRUE(::IsWindow(hWindow)) << "the comparison stays open";
    EXPECT_TRUE(::IsWindowVisible(hWindow));
    EXPECT_EQ(std::string(pWindow->GetText()),
              "--- " + folder + "/t.sql\n+++ data/t.sql.committed\n@@ -2,1 +2,1 @@\n-from u\n+from t\n");
    ::SendMessage(hWindow, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(::IsWindow(hWindow));

    // A file the tool does not know: its own message, no dialog.
    logontest::MessageBoxes boxes;
    DialogSteps none;
    EXPECT_EQ(sc::ShowDifferences(frame, settings, "nope.sql"), IDABORT);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("nope.sql"), std::string::npos) << boxes.texts[0];
    EXPECT_TRUE(none.captions.empty());
}

}  // namespace
}  // namespace scriptstest
