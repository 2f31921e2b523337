/*
 * Implements the application object and the framework globals that reach it. AfxWinMain drives the
 * object through InitApplication, InitInstance and Run, and calls ExitInstance instead of Run when
 * either initialisation fails. The name and path fields are heap strings that change only through
 * SetHeapString, so the destructor can free each of them. Settings live under
 * HKEY_CURRENT_USER\Software\<registry key>\<profile name>. Readers open keys read-only and never
 * create them, writers create them, and each method closes every key it opened. The current
 * application and the resource handle sit in atomics that the Afx globals read, and failed
 * settings saves reach the user through TellSettingsTrouble at idle time and at exit.
 */
#include "platform/mfc/CWinApp.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/mfc/CRecentFileList.h"
#include "platform/mfc/ModalFocus.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/dialog/windlg.h"
#include "platform/win32/kernel/kernel.h"
#include "platform/win32/registry/Registry.h"
#include "platform/win32/resource/ResourceLoader.h"

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

namespace tw::mfc::app_detail {

// Set by the constructor and cleared by the destructor only while it still points at that object,
// so destroying an older application object cannot unregister a newer one.
std::atomic<CWinApp*> theApp{nullptr};
// Null means resources come from the instance handle; AfxGetResourceHandle falls back to it.
std::atomic<HINSTANCE> resourceHandle{nullptr};

// Replaces one of the application's heap strings.
void SetHeapString(LPCTSTR& target, LPCTSTR value)
{
    // target must be null or a block from strdup, since it is handed to free; a null value leaves
    // the field null.
    std::free(const_cast<char*>(target));
    // strdup copies the text, so callers may pass temporaries such as a CString.
    target = value ? ::strdup(value) : nullptr;
}

// Gives the program file's name without its directory or last extension, or an empty string when
// the module path cannot be read; for example "/opt/bin/tool.exe" becomes "tool".
CString ExeBaseName()
{
    char path[MAX_PATH] = {};
    if (!::GetModuleFileName(nullptr, path, MAX_PATH))
        return CString();
    CString name(path);
    const int slash = name.ReverseFind('/');
    if (slash >= 0)
        name = name.Mid(slash + 1);
    const int dot = name.ReverseFind('.');
    // dot > 0 keeps a name that only starts with a dot: ".rc" stays ".rc" rather than becoming
    // empty.
    if (dot > 0)
        name = name.Left(dot);
    return name;
}

// The window a box asked now waits over; the main window when no window
// of the program is active.
HWND MessageBoxOwner()
{
    const HWND hWnd = tw::BoxOwnerOfActiveWindow();
    return hWnd != nullptr ? hWnd : CWnd::GetSafeHwndOf(AfxGetMainWnd());
}

}  // namespace tw::mfc::app_detail

namespace app_detail = tw::mfc::app_detail;

// m_nThreadID records the thread that builds the object.
CWinApp::CWinApp(LPCTSTR lpszAppName)
{
    app_detail::SetHeapString(m_pszAppName, lpszAppName);
    m_nThreadID = ::GetCurrentThreadId();
    m_bAutoDelete = FALSE;
    app_detail::theApp.store(this);
}

CWinApp::~CWinApp()
{
    // The recent-file list and document manager go before the application unregisters itself.
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    DeleteDocManager();
    CWinApp* expected = this;
    app_detail::theApp.compare_exchange_strong(expected, nullptr);
    // Each string field is freed and left null.
    for (LPCTSTR* field : {&m_pszAppName, &m_pszRegistryKey, &m_pszProfileName, &m_pszExeName, &m_pszHelpFilePath})
        app_detail::SetHeapString(*field, nullptr);
}

BOOL CWinApp::InitApplication()
{
    // The framework's error reports (file and archive errors) are message boxes from here on.
    tw::SetErrorBoxFunction(tw::ShowFrameworkErrorBox);
    // AfxWinMain has usually set the handle already; this covers a call without it.
    if (!m_hInstance)
        m_hInstance = tw::ProgramInstance();
    if (!m_pszExeName)
        app_detail::SetHeapString(m_pszExeName, app_detail::ExeBaseName());
    // The name falls back from the AFX_IDS_APP_TITLE string to the exe name: "tool.exe" with no
    // title string gives an application "tool", and a profile "tool" too.
    if (!m_pszAppName) {
        CString title;
        if (!title.LoadString(AFX_IDS_APP_TITLE))
            title = m_pszExeName;
        app_detail::SetHeapString(m_pszAppName, title);
    }
    if (!m_pszProfileName)
        app_detail::SetHeapString(m_pszProfileName, m_pszAppName);
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    // Without a main window nothing could ever end the loop.
    if (!m_pMainWnd)
        ::PostQuitMessage(0);
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    // Settings are saved by a worker; the user hears of a failed save here, once.
    TellSettingsTrouble();
    return CWinThread::OnIdle(lCount);
}

void CWinApp::TellSettingsTrouble()
{
    // One file's trouble is one box: a damaged file that is also read-only
    // (or could not be put aside) is told with what that means for saving.
    std::string told;
    // Both reports go in one box, separated by a blank line; when only one is non-empty it is
    // shown alone, and when neither is, no box appears.
    for (const std::string& text : {tw::TakeRegistryDamageReport(), tw::TakeRegistrySaveFailure()}) {
        if (!text.empty())
            told += (told.empty() ? "" : "\n\n") + text;
    }
    if (!told.empty())
        tw::ShowErrorBox(told.c_str(), MB_OK | MB_ICONEXCLAMATION, 0);
}

int CWinApp::ExitInstance()
{
    // Order matters: the recent files and preview pages are written, flushed to the registry, and
    // only then are save failures gathered and shown.
    SaveStdProfileSettings();
    // Saved now rather than by the exit hook, so that a failure is still told.
    ::RegFlushKey(HKEY_CURRENT_USER);
    TellSettingsTrouble();
    return CWinThread::ExitInstance();
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT)
{
    // Icons are added only when the caller chose none: OK and OK/Cancel get an exclamation, Yes/No
    // and Yes/No/Cancel a question mark, and other button sets stay without an icon.
    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
            nType |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            nType |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    const HWND hWndOwner = app_detail::MessageBoxOwner();
    // The keeper captures the focus before the modal box and puts it back after the box returns;
    // the help id argument is not used.
    const tw::mfc::ModalFocusKeeper focus;
    const int nResult = ::MessageBox(hWndOwner, lpszPrompt, m_pszAppName, nType);
    focus.Restore();
    return nResult;
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLG* pDlg)
{
    return CPrintDialog::GetAppPrinterDefaults(pDlg);
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog dlg(TRUE);
    // Without a printer the dialog itself says there is none.
    GetPrinterDeviceDefaults(&dlg.m_pd);
    // Only an OK makes the chosen printer the application's; Cancel leaves the printer as it was.
    if (dlg.DoModal() == IDOK)
        CPrintDialog::SetAppPrinter(dlg.m_pd);
}

void CWinApp::DoWaitCursor(int nCode)
{
    // Nested waits nest: Begin, Begin gives a count of 2, and the cursor only comes back after the
    // second End.
    m_nWaitCursorCount += nCode;
    if (m_nWaitCursorCount > 0) {
        HCURSOR hcurPrev = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        // Only the first Begin saves the previous cursor; a nested one would otherwise save the
        // wait cursor itself as the one to restore.
        if (nCode > 0 && m_nWaitCursorCount == 1)
            m_hcurWaitCursorRestore = hcurPrev;
        return;
    }
    // More ends than begins: the count stays at zero rather than going negative.
    m_nWaitCursorCount = 0;
    ::SetCursor(m_hcurWaitCursorRestore);
}

namespace tw::mfc {

void ReportHelpUnavailable()
{
    CString prompt;
    // Without the string resource the built-in English text is shown.
    if (!prompt.LoadString(AFX_IDP_FAILED_TO_LAUNCH_HELP))
        prompt = "Failed to launch help: there is no help engine on this system.";
    AfxMessageBox(prompt, MB_OK | MB_ICONEXCLAMATION, AFX_IDP_FAILED_TO_LAUNCH_HELP);
}

}  // namespace tw::mfc

void CWinApp::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    // A main window takes the request; only without one does the call go to the system with no
    // owner window.
    if (CWnd* pMainWnd = AfxGetMainWnd()) {
        pMainWnd->WinHelp(dwData, nCmd);
        return;
    }
    if (!::WinHelp(nullptr, m_pszHelpFilePath, nCmd, dwData))
        tw::mfc::ReportHelpUnavailable();
}

void CWinApp::HtmlHelp(DWORD_PTR dwData, UINT nCmd)
{
    if (CWnd* pMainWnd = AfxGetMainWnd()) {
        pMainWnd->HtmlHelp(dwData, nCmd);
        return;
    }
    // A failed HH_CLOSE_ALL is not reported, so closing help never raises a box.
    if (!::HtmlHelp(nullptr, m_pszHelpFilePath, nCmd, dwData) && nCmd != HH_CLOSE_ALL)
        tw::mfc::ReportHelpUnavailable();
}

void CWinApp::OnHelp()
{
    auto* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, AfxGetMainWnd());
    if (pFrame && pFrame->m_bHelpMode != CFrameWnd::HELP_INACTIVE)
        return;  // F1 in help mode asks about the window under the pointer
    // The window with the focus, or the nearest of its parents, may give its own help.
    for (HWND hWnd = ::GetFocus(); hWnd; hWnd = ::GetParent(hWnd)) {
        // A non-zero answer means that window dealt with the help request, which ends the search.
        if (::SendMessage(hWnd, WM_COMMANDHELP, 0, 0))
            return;
    }
    // The context is HID_BASE_RESOURCE plus the frame's help id, or HID_BASE_RESOURCE alone
    // without a frame.
    WinHelp(HID_BASE_RESOURCE + (pFrame ? pFrame->m_nIDHelp : 0), HELP_CONTEXT);
}

void CWinApp::OnHelpIndex()
{
    WinHelp(0, HELP_INDEX);
}

void CWinApp::OnHelpFinder()
{
    WinHelp(0, HELP_FINDER);
}

void CWinApp::OnHelpUsing()
{
    WinHelp(0, HELP_HELPONHELP);
}

void CWinApp::OnContextHelp()
{
    if (CWnd* pMainWnd = AfxGetMainWnd())
        pMainWnd->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
}

// --- settings ----------------------------------------------------------------------------------

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    app_detail::SetHeapString(m_pszRegistryKey, lpszRegistryKey);
    // The profile is named after the application, in the registry.
    app_detail::SetHeapString(m_pszProfileName, m_pszAppName ? m_pszAppName : m_pszExeName);
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    CString key;
    // An id with no string leaves the registry key unchanged.
    if (key.LoadString(nIDRegistryKey))
        SetRegistryKey(key);
}

HKEY CWinApp::OpenAppKey(bool bCreate)
{
    // Without both names there is no settings key: readers answer their defaults and writers
    // FALSE.
    if (!m_pszRegistryKey || !m_pszProfileName)
        return nullptr;
    CString path;
    // A key "MyKey" and a profile "tool" give "Software\MyKey\tool".
    path.Format("Software\\%s\\%s", m_pszRegistryKey, m_pszProfileName);
    HKEY hKey = nullptr;
    // Creating asks for read and write access, opening for read only.
    const LSTATUS status = bCreate ? ::RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                      KEY_READ | KEY_WRITE, nullptr, &hKey, nullptr)
                                   : ::RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &hKey);
    return status == ERROR_SUCCESS ? hKey : nullptr;
}

HKEY CWinApp::GetAppRegistryKey()
{
    return OpenAppKey(true);
}

HKEY CWinApp::OpenSectionKey(LPCTSTR lpszSection, bool bCreate)
{
    if (!lpszSection)
        return nullptr;
    HKEY hAppKey = OpenAppKey(bCreate);
    if (!hAppKey)
        return nullptr;
    HKEY hSectionKey = nullptr;
    const LSTATUS status = bCreate ? ::RegCreateKeyEx(hAppKey, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                      KEY_READ | KEY_WRITE, nullptr, &hSectionKey, nullptr)
                                   : ::RegOpenKeyEx(hAppKey, lpszSection, 0, KEY_READ, &hSectionKey);
    ::RegCloseKey(hAppKey);
    return status == ERROR_SUCCESS ? hSectionKey : nullptr;
}

HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection)
{
    return OpenSectionKey(lpszSection, true);
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    // Reading never creates keys.
    HKEY hSection = OpenSectionKey(lpszSection, false);
    if (!hSection)
        return static_cast<UINT>(nDefault);
    DWORD dwValue = 0;
    DWORD dwType = 0;
    DWORD dwCount = sizeof dwValue;
    const LSTATUS status =
        ::RegQueryValueEx(hSection, lpszEntry, nullptr, &dwType, reinterpret_cast<LPBYTE>(&dwValue), &dwCount);
    ::RegCloseKey(hSection);
    // Anything but a four-byte REG_DWORD answers the default, so a REG_SZ "5" gives nDefault; a
    // default of -1 comes back as 0xFFFFFFFF.
    if (status != ERROR_SUCCESS || dwType != REG_DWORD || dwCount != sizeof dwValue)
        return static_cast<UINT>(nDefault);
    return dwValue;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    // The default is copied up front; a null default becomes an empty string.
    const CString fallback(lpszDefault ? lpszDefault : "");
    HKEY hSection = OpenSectionKey(lpszSection, false);
    if (!hSection)
        return fallback;
    DWORD dwType = 0;
    DWORD dwCount = 0;
    // The first query only asks for the value's type and size in bytes, terminator included.
    LSTATUS status = ::RegQueryValueEx(hSection, lpszEntry, nullptr, &dwType, nullptr, &dwCount);
    CString value;
    if (status == ERROR_SUCCESS && dwType == REG_SZ) {
        LPTSTR buffer = value.GetBuffer(static_cast<int>(dwCount));
        status = ::RegQueryValueEx(hSection, lpszEntry, nullptr, &dwType, reinterpret_cast<LPBYTE>(buffer), &dwCount);
        buffer[dwCount] = '\0';
        value.ReleaseBuffer();
    }
    ::RegCloseKey(hSection);
    // A missing value, a failed second read or a type other than REG_SZ all give the default.
    if (status != ERROR_SUCCESS || dwType != REG_SZ)
        return fallback;
    return value;
}

BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes)
{
    *ppData = nullptr;
    *pBytes = 0;
    HKEY hSection = OpenSectionKey(lpszSection, false);
    if (!hSection)
        return FALSE;
    DWORD dwType = 0;
    DWORD dwCount = 0;
    LSTATUS status = ::RegQueryValueEx(hSection, lpszEntry, nullptr, &dwType, nullptr, &dwCount);
    if (status == ERROR_SUCCESS && dwType == REG_BINARY) {
        // At least one byte is allocated, so an empty binary value still returns TRUE with *pBytes
        // 0 and a buffer to delete[].
        auto* data = new BYTE[dwCount ? dwCount : 1];
        status = ::RegQueryValueEx(hSection, lpszEntry, nullptr, &dwType, data, &dwCount);
        if (status == ERROR_SUCCESS) {
            *ppData = data;
            *pBytes = dwCount;
        } else {
            delete[] data;
        }
    }
    ::RegCloseKey(hSection);
    return *ppData != nullptr;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    HKEY hSection = GetSectionKey(lpszSection);
    if (!hSection)
        return FALSE;
    // Negative values are stored in two's complement: -1 is written as 0xFFFFFFFF and reads back
    // from GetProfileInt as that UINT.
    const DWORD dwValue = static_cast<DWORD>(nValue);
    const LSTATUS status = ::RegSetValueEx(hSection, lpszEntry, 0, REG_DWORD,
                                           reinterpret_cast<const BYTE*>(&dwValue), sizeof dwValue);
    ::RegCloseKey(hSection);
    return status == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    if (!lpszSection)
        return FALSE;
    // A null entry deletes the section key itself; the application key is opened without being
    // created, and the Win32 call fails when the section has subkeys.
    if (!lpszEntry) {
        HKEY hAppKey = OpenAppKey(false);
        if (!hAppKey)
            return FALSE;
        const LSTATUS status = ::RegDeleteKey(hAppKey, lpszSection);
        ::RegCloseKey(hAppKey);
        return status == ERROR_SUCCESS;
    }
    HKEY hSection = GetSectionKey(lpszSection);
    if (!hSection)
        return FALSE;
    LSTATUS status;
    if (!lpszValue)
        status = ::RegDeleteValue(hSection, lpszEntry);
    else
        status = ::RegSetValueEx(hSection, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                                 static_cast<DWORD>(std::strlen(lpszValue) + 1));
    ::RegCloseKey(hSection);
    return status == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    HKEY hSection = GetSectionKey(lpszSection);
    if (!hSection)
        return FALSE;
    const LSTATUS status = ::RegSetValueEx(hSection, lpszEntry, 0, REG_BINARY, pData, nBytes);
    ::RegCloseKey(hSection);
    return status == ERROR_SUCCESS;
}

HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const
{
    // Cursors come from the resource handle, which AfxSetResourceHandle may have pointed at
    // another module.
    return ::LoadCursor(AfxGetResourceHandle(), lpszResourceName);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    return LoadCursor(MAKEINTRESOURCE(nIDResource));
}

HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const
{
    // A null instance selects the system's predefined cursors.
    return ::LoadCursor(nullptr, lpszCursorName);
}

// --- the application's globals ----------------------------------------------------------------------

CWinApp* AfxGetApp()
{
    return app_detail::theApp.load();
}

HINSTANCE AfxGetInstanceHandle()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_hInstance)
        return app->m_hInstance;
    // Before an application exists or has an instance handle, the program's own instance is used.
    return tw::ProgramInstance();
}

HINSTANCE AfxGetResourceHandle()
{
    if (HINSTANCE hResource = app_detail::resourceHandle.load())
        return hResource;
    return AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE hInstResource)
{
    app_detail::resourceHandle.store(hInstResource);
}

LPCTSTR AfxGetAppName()
{
    CWinApp* app = AfxGetApp();
    return app ? app->m_pszAppName : nullptr;
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    if (CWinApp* app = AfxGetApp())
        return app->DoMessageBox(lpszText, nType, nIDHelp);
    // Without an application object the box has the system's default caption and no default icon.
    return ::MessageBox(app_detail::MessageBoxOwner(), lpszText, nullptr, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString prompt;
    // A blank box would tell the user nothing.
    if (!prompt.LoadString(nIDPrompt))
        return 0;
    // The default -1 means the prompt's own id serves as its help id.
    if (nIDHelp == static_cast<UINT>(-1))
        nIDHelp = nIDPrompt;
    return AfxMessageBox(prompt, nType, nIDHelp);
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    // InitApplication then keeps this handle, since it only fills an empty one.
    app->m_hInstance = hInstance ? hInstance : tw::ProgramInstance();
    app->m_lpCmdLine = lpCmdLine;
    app->m_nCmdShow = nCmdShow;
    if (!app->InitApplication())
        return app->ExitInstance();
    if (!app->InitInstance()) {
        // A main window made before InitInstance failed is destroyed before the exit code is
        // taken.
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}

// --- the wait cursor ----------------------------------------------------------------------------------

CWaitCursor::CWaitCursor()
{
    // Without an application object the wait cursor does nothing, in the constructor, the
    // destructor and Restore alike.
    if (CWinApp* app = AfxGetApp())
        app->BeginWaitCursor();
}

CWaitCursor::~CWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->EndWaitCursor();
}

void CWaitCursor::Restore()
{
    if (CWinApp* app = AfxGetApp())
        app->RestoreWaitCursor();
}

void CWinApp::OnAppExit()
{
    // Closing the main window asks every document to save and ends the program.
    if (m_pMainWnd != nullptr && ::IsWindow(m_pMainWnd->GetSafeHwnd()))
        m_pMainWnd->SendMessage(WM_CLOSE);
}
