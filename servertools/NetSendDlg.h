// Sends a network message to a process's host by running the configured
// command (by default "Net Send <host> <message>") and says how it ended.
#pragma once

#include <string>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/afxmsg.h"

// Where the command is configured, and the command when nothing is.
constexpr const char* kNetSendConfigureKey = "Software\\Corvane\\Tarnwick\\Configure";
constexpr const char* kNetSendCommandValue = "NetSendCommand";
constexpr const char* kNetSendDefaultCommand = "Net Send %h %m";
// The longest the dialog waits for the command.
constexpr DWORD kNetSendWaitMs = 60000;

class CNetSendDlg : public CDialog {
public:
    enum { IDD = 234 };
    explicit CNetSendDlg(CWnd* pParent = nullptr);
    ~CNetSendDlg() override;

    CString m_strContent;
    CString m_strHostName;

    // The command line for the host and message: %h and %m of the command
    // each become one argument, quoted only when they need it.
    static CString BuildCommandLine(const CString& strCommand, const CString& strHost, const CString& strContent);
    // One argument as the platform's command-line rules read it back.
    static CString QuoteArgument(const CString& strValue);
    // The configured command, or the default one.
    static CString ConfiguredCommand();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnSend();
    DECLARE_MESSAGE_MAP()

private:
    // Runs the command line, waiting with the program still answering; the
    // message that tells how it ended.
    CString RunCommand(const CString& strCommandLine);
};
