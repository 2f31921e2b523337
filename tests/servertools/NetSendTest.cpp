// Net Send: the configured command's argument vectors, and what the dialog
// says for each way the command can end, with /bin/sh standing in for the
// messaging program.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/win32/kernel/Process.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/registry/Registry.h"
#include "servertools/NetSendDlg.h"
#include "tests/servertools/ToolWindowFixture.h"

namespace servertoolstest {
namespace {

struct NetSendArguments {
    const char* host;
    const char* content;
    const char* line;  // the command line of "Net Send %h %m"
};

// Each value comes back as one argument; plain values stay unquoted.
TEST(NetSendCommandLine, EachValueIsOneArgumentQuotedOnlyWhenNeeded)
{
    const NetSendArguments cases[] = {
        {"PC07", "Hello", "Net Send PC07 Hello"},
        {"my host", "two words", "Net Send \"my host\" \"two words\""},
        {"PC07", "say \"hi\"", "Net Send PC07 \"say \\\"hi\\\"\""},
        {"PC07", "C:\\dir\\", "Net Send PC07 C:\\dir\\"},
        {"PC07", "end \\\" here\\", "Net Send PC07 \"end \\\\\\\" here\\\\\""},
        {"", "line one\r\nline two", "Net Send \"\" \"line one\r\nline two\""},
        {"PC07", "", "Net Send PC07 \"\""},
    };
    for (const NetSendArguments& c : cases) {
        SCOPED_TRACE(c.line);
        const CString line = CNetSendDlg::BuildCommandLine(kNetSendDefaultCommand, c.host, c.content);
        EXPECT_STREQ(line, c.line);
        const std::vector<std::string> args = tw::SplitCommandLine(static_cast<LPCTSTR>(line));
        EXPECT_EQ(args, (std::vector<std::string>{"Net", "Send", c.host, c.content}));
    }
}

// The dialog owns the box that tells the outcome: it is answered from here.
class NetSendTestDlg : public CNetSendDlg {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
            ToolWindowTest::AnswerBox(reinterpret_cast<HWND>(lParam));
            return 0;
        }
        return CNetSendDlg::WindowProc(message, wParam, lParam);
    }
};

class NetSendTest : public ToolWindowTest {
protected:
    void Configure(const std::string& command)
    {
        HKEY hKey = nullptr;
        ASSERT_EQ(::RegCreateKeyEx(HKEY_CURRENT_USER, kNetSendConfigureKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                   &hKey, nullptr),
                  ERROR_SUCCESS);
        ::RegSetValueEx(hKey, kNetSendCommandValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                        static_cast<DWORD>(command.size() + 1));
        ::RegCloseKey(hKey);
    }
    // Sends once from the dialog and closes it: the texts of the boxes it showed.
    std::vector<std::string> SendOnce(const char* host, const char* content)
    {
        boxes.clear();
        answers = {1122, IDOK, IDCANCEL};
        NetSendTestDlg dlg;
        dlg.m_strHostName = host;
        dlg.m_strContent = content;
        dlg.DoModal();
        Pump();
        return boxes;
    }
};

struct NetSendOutcome {
    const char* command;
    const char* message;
};

TEST_F(NetSendTest, TheDialogSaysHowTheCommandEnded)
{
    const NetSendOutcome cases[] = {
        {"/bin/sh -c \"exit 0\" sh %h %m", "Message have send."},
        {"/bin/sh -c \"exit 3\" sh %h %m", "The command ended with exit code 3."},
        {"/no/such/folder/netsend %h %m", "The command could not be started: "},
    };
    for (const NetSendOutcome& c : cases) {
        SCOPED_TRACE(c.command);
        Configure(c.command);
        const std::vector<std::string> shown = SendOnce("PC07", "Hello");
        ASSERT_EQ(shown.size(), 2u);  // the dialog, then the box with the outcome
        EXPECT_EQ(shown[1].rfind(c.message, 0), 0u) << shown[1];
        EXPECT_EQ(shown[1].back(), '.');
    }
}

TEST_F(NetSendTest, TheProgramReceivesHostAndMessageAsTwoArguments)
{
    Configure("/bin/sh -c \"printf '[%s]\\n' \\\"$@\\\" > netsend-args.txt\" sh %h %m");
    const std::vector<std::string> shown = SendOnce("my host", "say \"hi\"\r\nbye");
    ASSERT_EQ(shown.size(), 2u);  // the dialog, then the box with the outcome
    EXPECT_EQ(shown[1], "Message have send.");
    std::ifstream in("netsend-args.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[my host]\n[say \"hi\"\r\nbye]\n");
}

TEST_F(NetSendTest, ACommandThatDoesNotFinishIsEndedAfterSixtySeconds)
{
    Configure("/bin/sh -c \"exec sleep 30\" sh %h %m");
    // The minute passes on the program's clock while the command sleeps.
    std::thread clock([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        tw::ProcessClock::Advance(kNetSendWaitMs);
    });
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> shown = SendOnce("PC07", "Hello");
    clock.join();
    ASSERT_EQ(shown.size(), 2u);  // the dialog, then the box with the outcome
    EXPECT_EQ(shown[1], "The command did not finish in 60 seconds.");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "the command was ended";
}

}  // namespace
}  // namespace servertoolstest
