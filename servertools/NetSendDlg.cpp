/*
 * Collects a host name and message text, then on Send builds a command line from a
 * registry-configured template or the default and runs it as a hidden process, reporting how it
 * ended in a message box. OnSend drives the chain: UpdateData fills the two strings,
 * ConfiguredCommand supplies the template, BuildCommandLine substitutes %h and %m through
 * QuoteArgument, and RunCommand starts and follows the process. The dialog is disabled while the
 * command runs, and its messages are still handled between short waits.
 */
#include "servertools/NetSendDlg.h"

#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "platform/win32/kernel/Process.h"
#include "platform/win32/kernel/ErrorText.h"
#include "platform/win32/kernel/GlobalMemory.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/registry/Registry.h"
#include "platform/win32/user/winuser.h"

BEGIN_MESSAGE_MAP(CNetSendDlg, CDialog)
    ON_COMMAND(1122, OnSend)
END_MESSAGE_MAP()

namespace {

constexpr UINT kNetSendContentId = 1124;
constexpr UINT kNetSendHostId = 1117;
constexpr UINT kNetSendRadioId = 1121;

}  // namespace

CNetSendDlg::CNetSendDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CNetSendDlg::~CNetSendDlg() = default;

void CNetSendDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kNetSendContentId, m_strContent);
    DDV_MaxChars(pDX, m_strContent, 32000);
    DDX_Text(pDX, kNetSendHostId, m_strHostName);
    DDV_MaxChars(pDX, m_strHostName, 1024);
}

BOOL CNetSendDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CheckDlgButton(kNetSendRadioId, BST_CHECKED);
    return TRUE;
}

CString CNetSendDlg::QuoteArgument(const CString& strValue)
{
    const std::string value(static_cast<LPCTSTR>(strValue));
    // A non-empty value with no blank or quote goes as it stands; an empty one becomes "" so it
    // still counts as one argument.
    if (!value.empty() && value.find_first_of(" \t\n\r\v\"") == std::string::npos)
        return strValue;
    // Backslashes count only before a quote: those are doubled, and the quote escaped.
    std::string quoted = "\"";
    // Example: the text a\"b (backslash, quote) becomes "a\\\"b": the one backslash before the
    // quote doubles to two, and a third escapes the quote.
    size_t backslashes = 0;
    for (char c : value) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            quoted.append(backslashes * 2 + 1, '\\');
        } else {
            quoted.append(backslashes, '\\');
        }
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, '\\');
    quoted += '"';
    return quoted.c_str();
}

CString CNetSendDlg::BuildCommandLine(const CString& strCommand, const CString& strHost, const CString& strContent)
{
    const std::string command(static_cast<LPCTSTR>(strCommand));
    std::string line;
    for (size_t i = 0; i < command.size(); ++i) {
        // A % not followed by h or m, or at the end, is copied as is. Example: "Net Send %h %m"
        // with host pc1 and message hi there gives Net Send pc1 "hi there".
        if (command[i] == '%' && i + 1 < command.size() && (command[i + 1] == 'h' || command[i + 1] == 'm')) {
            line += static_cast<LPCTSTR>(QuoteArgument(command[i + 1] == 'h' ? strHost : strContent));
            ++i;
        } else {
            line += command[i];
        }
    }
    return line.c_str();
}

CString CNetSendDlg::ConfiguredCommand()
{
    CString command(kNetSendDefaultCommand);
    HKEY hKey = nullptr;
    if (::RegOpenKeyEx(HKEY_CURRENT_USER, kNetSendConfigureKey, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return command;
    DWORD type = 0;
    DWORD size = 0;
    // The first query only asks for the size; size > 1 skips a string holding just its terminator.
    if (::RegQueryValueEx(hKey, kNetSendCommandValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_SZ && size > 1) {
        std::string value(size, '\0');
        if (::RegQueryValueEx(hKey, kNetSendCommandValue, nullptr, &type, reinterpret_cast<LPBYTE>(value.data()),
                              &size) == ERROR_SUCCESS)
            command = value.c_str();
    }
    ::RegCloseKey(hKey);
    return command;
}

CString CNetSendDlg::RunCommand(const CString& strCommandLine)
{
    // CreateProcess may write into its command-line buffer, so it gets a writable copy.
    std::string line(static_cast<LPCTSTR>(strCommandLine));
    STARTUPINFO startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                         &process)) {
        const DWORD error = ::GetLastError();
        LPSTR text = nullptr;
        ::FormatMessage(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                        nullptr, error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
        CString reason = text != nullptr ? CString(text) : CString();
        if (text != nullptr)
            ::LocalFree(text);
        reason.TrimRight(" \r\n.");
        if (reason.IsEmpty())
            reason.Format("error %lu", static_cast<unsigned long>(error));
        return "The command could not be started: " + reason + ".";
    }
    ::CloseHandle(process.hThread);

    // The program keeps answering while the command runs; this dialog
    // takes no second Send until it ends.
    EnableWindow(FALSE);
    const DWORD start = ::GetTickCount();
    bool finished = false;
    bool timedOut = false;
    while (!finished) {
        // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap-around.
        const DWORD elapsed = ::GetTickCount() - start;
        if (elapsed >= kNetSendWaitMs) {
            timedOut = true;
            break;
        }
        // Short waits on the process, the window's messages handled between them.
        const DWORD wait = ::WaitForSingleObject(process.hProcess, 20);
        if (wait == WAIT_OBJECT_0) {
            finished = true;
        } else if (wait == WAIT_FAILED) {
            // Leaves finished and timedOut both false, which gives the "could not be followed"
            // message.
            break;
        } else {
            // Any other wait result drains the queue, so the program keeps painting and answering
            // while the command runs.
            MSG msg;
            while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
    }
    EnableWindow(TRUE);

    CString message;
    DWORD exitCode = 0;
    if (timedOut) {
        ::TerminateProcess(process.hProcess, 1);
        ::WaitForSingleObject(process.hProcess, 5000);
        // With kNetSendWaitMs at 60000 this reports 60 seconds.
        message.Format("The command did not finish in %lu seconds.", static_cast<unsigned long>(kNetSendWaitMs / 1000));
    } else if (!finished || !::GetExitCodeProcess(process.hProcess, &exitCode)) {
        message = "The command could not be followed to its end.";
    } else if (exitCode == 0) {
        // Only an exit code of 0 counts as sent.
        message = "Message have send.";
    } else {
        message.Format("The command ended with exit code %lu.", static_cast<unsigned long>(exitCode));
    }
    ::CloseHandle(process.hProcess);
    return message;
}

void CNetSendDlg::OnSend()
{
    UpdateData(TRUE);
    const CString line = BuildCommandLine(ConfiguredCommand(), m_strHostName, m_strContent);
    const CString message = RunCommand(line);
    AfxMessageBox(message, MB_OK);
}
