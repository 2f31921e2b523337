// The window texts a desktop run waits on and checks: the dialogs over the
// main window with their controls and list items (a typed password never
// among them), the query windows with their result rows, the active window.
#include <fstream>
#include <sstream>

#include "app/WindowTexts.h"
#include "tests/app/mainwindow/StartupFixture.h"
#include "tests/session/querywindow/QueryWindowFixture.h"

namespace tw::test {
namespace {

using Lines = std::vector<std::string>;

Lines DesktopTextLines(const CString& texts)
{
    Lines lines;
    std::istringstream in{std::string(texts)};
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool DesktopHasTextLine(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class DesktopWindowTextsTest : public StartupTestOn<querytest::QueryWindowTest> {
protected:
    void AnswerLogon(CConnectDlg& dlg) override
    {
        ::SetDlgItemText(dlg.GetSafeHwnd(), IDC_TW_LOGON_PASSWORD, kPassword);
        // At start-up the logon comes up before the test holds the main window.
        logonTexts = tw::app::CollectWindowTexts(dynamic_cast<CMainFrame*>(App().m_pMainWnd));
        ::SetDlgItemText(dlg.GetSafeHwnd(), IDC_TW_LOGON_PASSWORD, "");
        StartupTestOn<querytest::QueryWindowTest>::AnswerLogon(dlg);
    }
    static constexpr const char* kPassword = "S3cret-pw";
    CString logonTexts;
};

TEST_F(DesktopWindowTextsTest, DialogsShowTheirControlsAndQueryWindowsTheirRows)
{
    const Lines atLogon = DesktopTextLines(logonTexts);
    ASSERT_FALSE(atLogon.empty()) << "the texts were taken while the logon was up";
    EXPECT_EQ("main: Tarnwick", atLogon.front());
    EXPECT_TRUE(DesktopHasTextLine(atLogon, "window: ")) << logonTexts;  // the logon has no caption
    for (const char* line : {"  Connect", "  Cancel", "  (embedded)", "  Windows Authentication(&W)"})
        EXPECT_TRUE(DesktopHasTextLine(atLogon, line)) << line << "\n" << logonTexts;
    EXPECT_TRUE(DesktopHasTextLine(atLogon, "    item: Embedded")) << "the nickname list\n" << logonTexts;
    EXPECT_EQ(std::string::npos, std::string(logonTexts).find(kPassword)) << "a password never goes to the file";
    EXPECT_TRUE(DesktopHasTextLine(atLogon, "active: ")) << logonTexts;

    CChildFrame* pWindow = ActiveQueryWindow();
    ASSERT_NE(nullptr, pWindow);
    RunBatch(pWindow, "select CustomerID, City from Customers where CustomerID <= 2 order by CustomerID\n");
    const CString texts = tw::app::CollectWindowTexts(frame);
    const Lines lines = DesktopTextLines(texts);
    CString title;
    pWindow->GetWindowText(title);
    const auto window = std::find(lines.begin(), lines.end(), "query window: " + std::string(title));
    ASSERT_NE(lines.end(), window) << texts;
    ASSERT_LE(3, lines.end() - window) << texts;
    EXPECT_EQ("grid: 1 | London", *(window + 1)) << "a window's rows follow its title";
    EXPECT_EQ("grid: 2 | Madrid", *(window + 2));
    EXPECT_TRUE(DesktopHasTextLine(lines, "connections: Total # of connections: 1")) << texts;
    EXPECT_FALSE(DesktopHasTextLine(lines, "window: ")) << "no dialog is left";
}

// Cells of many megabytes are told by their start, and a window's rows only
// as far as the texts take for a window: collected whole, rows of 50 MB
// cells ran the program out of memory in the texts alone.
TEST_F(DesktopWindowTextsTest, CellsOfMegabytesAreToldInPartWithinTheRoomOfAWindow)
{
    CChildFrame* pWindow = ActiveQueryWindow();
    ASSERT_NE(nullptr, pWindow);
    constexpr size_t kCellBytes = size_t(6) << 20;
    std::string digits = "select 0 d";
    for (int d = 1; d < 10; ++d)
        digits += " union all select " + std::to_string(d);
    RunBatch(pWindow, "select d, replicate(cast('y' as varchar(max)), " + std::to_string(kCellBytes) + ") from (" +
                          digits + ") t order by d");
    ASSERT_EQ(pWindow->m_strStatus, CString("Query batch completed"));
    const CString texts = tw::app::CollectWindowTexts(frame);
    const Lines lines = DesktopTextLines(texts);
    std::vector<std::string> rows;
    for (const std::string& line : lines)
        if (line.rfind("grid: ", 0) == 0)
            rows.push_back(line);
    ASSERT_FALSE(rows.empty()) << "no row of the result";
    EXPECT_LT(rows.size(), 10u) << "all ten rows of 6 MB each went into the texts";
    EXPECT_EQ(rows.front().rfind("grid: 0 | yyyyyyyy", 0), 0u);
    EXPECT_LT(rows.front().size(), kCellBytes) << "a cell of megabytes went into the texts whole";
    EXPECT_EQ(rows.front().substr(rows.front().size() - 4), "y...") << "the cut is not told";
    EXPECT_TRUE(DesktopHasTextLine(lines, "texts cut: more of this window than the texts file takes"));
    EXPECT_LT(size_t(texts.GetLength()), size_t(24) << 20);
    EXPECT_TRUE(DesktopHasTextLine(lines, "connections: Total # of connections: 1")) << "the lines after the window";
}

// The file is replaced whole; a folder that cannot hold it is told as FALSE.
TEST(DesktopWindowTextsFile, IsReplacedWholeOrReportedAsNotWritten)
{
    const std::string path = (std::filesystem::current_path() / "texts.txt").string();
    ASSERT_TRUE(tw::app::WriteWindowTexts(path.c_str(), "main: a long first text\n"));
    ASSERT_TRUE(tw::app::WriteWindowTexts(path.c_str(), "main: b\n"));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ("main: b\n", text.str());
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    EXPECT_FALSE(tw::app::WriteWindowTexts((std::filesystem::current_path() / "missing" / "texts.txt").c_str(), "x"));
}

}  // namespace
}  // namespace tw::test
