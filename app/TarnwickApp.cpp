#include "app/TarnwickApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/AboutDlg.h"
#include "app/EditorSettingsFile.h"
#include "app/MainFrame.h"
#include "app/TutorialDlg.h"
#include "app/WindowTexts.h"
#include "app/XMLSettings.h"
#include "platform/controls/grid/GridAutomation.h"
#include "platform/display/Display.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "platform/mfc/CDocTemplate.h"
#include "resources/resource.h"
#include "scripts/RepositoryFile.h"
#include "session/ChildFrame.h"
#include "session/ScriptFileCheck.h"
#include "session/TarnwickDoc.h"
#include "session/VelQryViews.h"
#include "sqleditor/CustomerEditCtrl.h"
#include "servertools/ToolFrame.h"
#include "platform/ado/AdoInterfaces.h"
#include "platform/dmo/DmoInterfaces.h"
#include "platform/mfc/CCommandLineInfo.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CMemFile.h"
#include "platform/mfc/CMDIChildWnd.h"
#include "platform/mfc/CMDIFrameWnd.h"
#include "platform/mfc/CRichEditCtrl.h"
#include "platform/mfc/afxole.h"
#include "platform/shell/shellapi.h"
#include "tabledesign/TableDesignWindow.h"
#include "ui/commandbars/KtvPContextMenuManager.h"
#include "ui/commandbars/KtvPMouseManager.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/commandbars/KtvPToolbarButton.h"
#include "ui/commandbars/KtvPUserTool.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPRegistryFactory.h"

BEGIN_MESSAGE_MAP(CTarnwickApp, CWinApp)
    ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
    ON_COMMAND(ID_TW_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

namespace {

// The screen the program lays its layout out for.
CSize CurrentScreen() { return CSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)); }

// The query window's document that holds this file already, under whatever
// name it was opened or saved (a relative name, a link, another spelling of
// its folder); null when none does.
CDocument* QueryDocumentHolding(CDocTemplate* pTemplate, LPCTSTR lpszFileName)
{
    if (pTemplate == nullptr || lpszFileName == nullptr || *lpszFileName == '\0')
        return nullptr;
    for (POSITION pos = pTemplate->GetFirstDocPosition(); pos;) {
        CDocument* pDoc = pTemplate->GetNextDoc(pos);
        const CString held = pDoc->GetPathName();
        std::error_code error;
        if (!held.IsEmpty() && std::filesystem::equivalent(std::string(held), std::string(lpszFileName), error))
            return pDoc;
    }
    return nullptr;
}

}  // namespace

CTarnwickApp::CTarnwickApp() : CWinApp(nullptr), CKtvPWorkspace(TRUE) {}

BOOL CTarnwickApp::InitComModule()
{
    m_bComModuleInited = TRUE;
    return TRUE;
}

BOOL CTarnwickApp::InitInstance()
{
    m_bSettingsLoaded = FALSE;
    if (!AfxOleInit()) {
        AfxMessageBox(100);
        return FALSE;
    }
    if (!AfxInitRichEdit())
        return FALSE;
    // The data-access and server-management classes are there as on a
    // machine that has them installed.
    tw::ado::RegisterClasses();
    tw::dmo::RegisterClasses();
    InitComModule();
    AfxEnableControlContainer();
    // The UI library's fonts, metrics, colours and registered messages.
    KtvInitGlobalData();

    SetRegistryKey("Corvane");
    LoadStdProfileSettings(8);

    CKtvPRegistryFactory::SetRuntimeClass(RUNTIME_CLASS(CXMLSettings));
    // What is found wrong with the stores read here is told once the main
    // window is up, so the user sees the program the boxes speak of.
    m_startupNotices.RemoveAll();
    CString strNotice;
    CXMLSettings::LoadFromFile(FALSE, kSettingsFile, &strNotice);
    if (!strNotice.IsEmpty())
        m_startupNotices.Add(strNotice);
    m_bSettingsLoaded = TRUE;
    // Every SQL editor reads its colours from a data file the program makes
    // from its own defaults; a damaged one is said once and replaced.
    tw::app::EnsureEditorSettingsFile(SQLED_SETTINGS_FILE, strNotice);
    if (!strNotice.IsEmpty())
        m_startupNotices.Add(strNotice);

    SetRegistryBase("Settings");
    CXMLSettings::ForgetLayoutOfASmallerScreen(FALSE, GetRegSectionPath(), CurrentScreen());
    InitMouseManager();
    InitContextMenuManager();
    InitKeyboardManager();
    InitShellManager();
    EnableUserTools(32805, 32806, 32815, RUNTIME_CLASS(CKtvPUserTool));

    // --- query windows: their document template, and the grid their results show in, installed
    // with the program as the data-access classes are.
    tw::grid::RegisterClasses();
    if (m_pQueryTemplate == nullptr) {
        m_pQueryTemplate = new CMultiDocTemplate(IDR_TARNWICK_DOCUMENT, RUNTIME_CLASS(CTarnwickDoc),
                                                 RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CVelQryView));
        AddDocTemplate(m_pQueryTemplate);
    }

    // Table designer: the table-design template, second of the application's four.
    if (m_pTableTemplate == nullptr) {
        m_pTableTemplate = tw::tabledesign::MakeTemplate();
        AddDocTemplate(m_pTableTemplate);
    }

    // Tool windows: the tool template, third of the application's four.
    if (m_pToolTemplate == nullptr) {
        m_pToolTemplate = tw::servertools::MakeToolTemplate();
        AddDocTemplate(m_pToolTemplate);
    }

    // Script repository: the repository file windows' template, fourth of the application's four.
    if (m_pRepositoryTemplate == nullptr) {
        m_pRepositoryTemplate = repository::MakeTemplate();
        AddDocTemplate(m_pRepositoryTemplate);
    }

    auto* pMainFrame = new CMainFrame;
    // A frame that fails to be made has deleted itself (PostNcDestroy),
    // whether or not its window came to be: it is not touched again.
    if (!pMainFrame->LoadFrame(IDR_TW_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr))
        return FALSE;
    m_pMainWnd = pMainFrame;
    m_startupNotices.Append(pMainFrame->m_startupNotices);
    ::DragAcceptFiles(pMainFrame->GetSafeHwnd(), TRUE);
    EnableShellOpen();
    RegisterShellFileTypes(TRUE);

    CCommandLineInfo cmdInfo;
    if (m_lpCmdLine && *m_lpCmdLine) {
        ParseCommandLine(cmdInfo);
        if (cmdInfo.m_nShellCommand == CCommandLineInfo::FileNew) {
            AfxMessageBox("Usage: Standard shell commands, DDE, and file open only.", MB_OK);
            return FALSE;
        }
        ShowMainFrame(pMainFrame);
        TellStartupNotices();
        // A file that could not be opened (refused, and told why) leaves a
        // start as one without it: the first query window with its logon.
        if (!ProcessShellCommand(cmdInfo) && cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen &&
            m_bStartupWindows && ::IsWindow(pMainFrame->GetSafeHwnd()) && pMainFrame->MDIGetActive() == nullptr)
            OpenStartupWindows(pMainFrame);
        return TRUE;
    }
    ShowMainFrame(pMainFrame);
    TellStartupNotices();
    if (m_bStartupWindows)
        OpenStartupWindows(pMainFrame);
    return TRUE;
}

void CTarnwickApp::ShowMainFrame(CMainFrame* pMainFrame)
{
    pMainFrame->ShowWindow(m_nCmdShow);
    pMainFrame->GetFrameImpl()->RestoreNormalPlacement();
    pMainFrame->UpdateWindow();
    // As it is with no document: at exit the documents are closed before the
    // layout is saved, and on a narrow screen the menu bar, without a
    // maximised window's buttons, wraps otherwise and moves the toolbars.
    m_startLayouts.clear();
    TakeStartLayout();
}

void CTarnwickApp::TellStartupNotices()
{
    // What start-up changed is saved now, not by the writer a moment later:
    // a settings file that cannot be written is told here, before the logon,
    // on a fast machine as on a slow one.
    ::RegFlushKey(HKEY_CURRENT_USER);
    TellSettingsTrouble();
    for (INT_PTR i = 0; i < m_startupNotices.GetSize(); i++)
        AfxMessageBox(m_startupNotices[i], MB_OK | MB_ICONEXCLAMATION);
    m_startupNotices.RemoveAll();
}

void CTarnwickApp::OpenStartupWindows(CMainFrame* pMainFrame)
{
    const HWND hWndMain = pMainFrame->GetSafeHwnd();
    // Its logon comes up at once; a cancelled logon leaves the frame empty.
    pMainFrame->NewQueryWindow(nullptr, nullptr, nullptr);
    if (!::IsWindow(hWndMain))
        return;
    // Ends before it appears when the user chose not to see it at start-up.
    CTutorialDlg tutorial(pMainFrame);
    tutorial.DoModal();
}

BOOL CTarnwickApp::OnIdle(LONG lCount)
{
    if (lCount == 0)
        CMainFrame::KeepDatabaseBoxesInStep();
    const BOOL bMore = CWinApp::OnIdle(lCount);
    // After the first pass, which brings the panes' texts up to date.
    if (lCount == 0) {
        if (!m_bStartLayoutTaken)
            m_bStartLayoutTaken = TakeStartLayout();
        UpdateWindowTexts();
    }
    return bMore;
}

BOOL CTarnwickApp::TakeStartLayout()
{
    auto* pMainFrame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (pMainFrame == nullptr || !pMainFrame->IsWindowVisible())
        return FALSE;
    CKtvPFrameImpl* pFrameImpl = pMainFrame->GetFrameImpl();
    for (int nForm = 0; nForm < 2; nForm++) {
        SaveState(nullptr, pFrameImpl);
        pFrameImpl->StoreWindowPlacement();
        m_startLayouts.push_back({CXMLSettings::LayoutRecordsNow(FALSE), m_strButtonsSaved});
    }
    return TRUE;
}

void CTarnwickApp::PreSaveState()
{
    m_strButtonsSaved = ToolbarButtonsAsCustomised();
}

std::string CTarnwickApp::ToolbarButtonsAsCustomised()
{
    const UINT nCommandState = TBBS_CHECKBOX | TBBS_CHECKED | TBBS_PRESSED | TBBS_DISABLED | TBBS_INDETERMINATE;
    std::string text;
    const CObList& toolbars = CKtvPToolBar::GetAllToolbars();
    for (POSITION pos = toolbars.GetHeadPosition(); pos != nullptr;) {
        auto* pToolBar = static_cast<CKtvPToolBar*>(toolbars.GetNext(pos));
        if (CWnd::FromHandlePermanent(pToolBar->GetSafeHwnd()) == nullptr)
            continue;
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            for (int i = 0; i < pToolBar->GetCount(); i++) {
                CKtvPToolbarButton* pButton = pToolBar->GetButton(i);
                const UINT nStyle = pButton->m_nStyle;
                pButton->m_nStyle &= ~nCommandState;
                pButton->Serialize(ar);
                pButton->m_nStyle = nStyle;
            }
        }
        const auto nLength = static_cast<UINT>(file.GetLength());
        std::string bytes(nLength, '\0');
        file.SeekToBegin();
        file.Read(bytes.data(), nLength);
        text += std::to_string(pToolBar->GetDlgCtrlID()) + ":" + bytes + "\n";
    }
    return text;
}

namespace {

// A toolbar's record without its buttons, which carry their commands' state
// too: what the user made of them is compared apart.
std::string WithoutButtons(const std::string& path, const std::string& text)
{
    const size_t nameAt = path.rfind('\\') + 1;
    if (path.compare(nameAt, 11, "KtvToolBar-") != 0)
        return text;
    const size_t from = text.find("<Buttons>");
    const size_t to = text.find("</Buttons>", from);
    return from == std::string::npos || to == std::string::npos ? text : text.substr(0, from) + text.substr(to);
}

}  // namespace

BOOL CTarnwickApp::LayoutAsAtStart(LayoutPart part) const
{
    LayoutRecordMap records = CXMLSettings::LayoutRecordsNow(FALSE);
    const LayoutRecordMap now = records;
    for (const StartLayout& taken : m_startLayouts)
        records.insert(taken.records.begin(), taken.records.end());
    bool bButtons = false;
    for (const auto& record : records) {
        const auto& path = record.first;
        const auto& text = record.second;
        if (PartOfLayout(path, records) != part)
            continue;
        const auto found = now.find(path);
        const bool bTaken = found != now.end() &&
                            std::any_of(m_startLayouts.begin(), m_startLayouts.end(), [&](const StartLayout& taken) {
                                const auto same = taken.records.find(path);
                                return same != taken.records.end() &&
                                       WithoutButtons(path, same->second) == WithoutButtons(path, found->second);
                            });
        if (!bTaken)
            return FALSE;
        bButtons = bButtons || WithoutButtons(path, text) != text;
    }
    return !bButtons || std::any_of(m_startLayouts.begin(), m_startLayouts.end(), [this](const StartLayout& taken) {
               return taken.strButtons == m_strButtonsSaved;
           });
}

namespace {

// Texts put off while the program was busy are written at its next idle
// moment: the timer's message ends the wait, and idle time comes again.
UINT_PTR g_windowTextsTimer = 0;

void CALLBACK WindowTextsDue(HWND, UINT, UINT_PTR nID, DWORD)
{
    ::KillTimer(nullptr, nID);
    g_windowTextsTimer = 0;
}

}  // namespace

void CTarnwickApp::UpdateWindowTexts(BOOL bIdle)
{
    const char* lpszFile = std::getenv(kWindowTextsVariable);
    auto* pMainFrame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (lpszFile == nullptr || !*lpszFile || pMainFrame == nullptr || !pMainFrame->GetSafeHwnd())
        return;
    // Collecting walks every window: while the program is busy (a result
    // after another, each a window) it takes at most a fifth of the time.
    const uint64_t started = tw::ProcessClock::NowMs();
    if (bIdle && started < m_nWindowTextsDueAt) {
        if (g_windowTextsTimer == 0)
            g_windowTextsTimer = ::SetTimer(nullptr, 0, UINT(m_nWindowTextsDueAt - started), &WindowTextsDue);
        return;
    }
    struct NextDue {
        uint64_t& due;
        uint64_t started;
        ~NextDue() { due = tw::ProcessClock::NowMs() + 4 * (tw::ProcessClock::NowMs() - started); }
    } nextDue{m_nWindowTextsDueAt, started};
    if (bIdle) {
        // What the idle pass itself changed (toolbar buttons, panes) would be
        // painted after it: painted first, so the count stands for all of it.
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND hWnd, LPARAM) { return ::RedrawWindow(hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); },
            0);
        m_nInputEndsShown = tw::display::Display::Instance().InputEndsTaken();
    }
    CString texts = tw::app::CollectWindowTexts(pMainFrame);
    texts.AppendFormat("input: %llu\n", static_cast<unsigned long long>(m_nInputEndsShown));
    if (texts == m_strLastWindowTexts)
        return;
    m_strLastWindowTexts = texts;
    // A reader that sees a window named takes a screenshot of it next: what
    // has been painted is put on the desktop first.
    ::GdiFlush();
    tw::app::WriteWindowTexts(lpszFile, texts);
}

int CTarnwickApp::ExitInstance()
{
    if (const char* lpszFile = std::getenv(kWindowTextsVariable); lpszFile != nullptr && *lpszFile) {
        tw::app::WriteWindowTexts(lpszFile, m_strLastWindowTexts);
    }
    if (m_bSettingsLoaded) {
        const BOOL bPanes = m_bStartLayoutTaken && LayoutAsAtStart(LayoutPart::Panes);
        const BOOL bRest = m_bStartLayoutTaken && LayoutAsAtStart(LayoutPart::Rest);
        // On a fresh home each copy writes the layout it started with; the
        // other copy, ending later, is not to hear that one changed it.
        CXMLSettings::MarkLayoutAsStarted(FALSE, GetRegSectionPath(), bPanes && bRest, CurrentScreen());
        // Whole, the records keep the order they were read in: the other
        // copy compares the text and must find no change.
        if (bPanes && bRest)
            CXMLSettings::KeepLoadedLayout(FALSE);
        else if (bPanes || bRest)
            CXMLSettings::KeepLoadedLayout(FALSE, bPanes ? LayoutPart::Panes : LayoutPart::Rest);
    }
    BOOL bLayoutReplaced = FALSE;
    if (m_bSettingsLoaded && CXMLSettings::SaveToFile(FALSE, kSettingsFile, &bLayoutReplaced) && bLayoutReplaced) {
        // Both copies moved toolbars or panes: the layout is one whole, so
        // only one can be kept; the user learns which.
        const CString strNote = "Another Tarnwick window that was closed earlier changed the layout of toolbars and "
                                "panes. The layout of this window, closed last, has been kept; the other settings of "
                                "both windows have been kept.";
        // The main window is gone: a driver reading the window texts sees the box alone.
        if (const char* lpszFile = std::getenv(kWindowTextsVariable); lpszFile != nullptr && *lpszFile)
            tw::app::WriteWindowTexts(lpszFile, "active: Tarnwick\n  " + strNote + "\n");
        AfxMessageBox(strNote, MB_OK | MB_ICONINFORMATION);
    }
    KtvCleanUp();
    m_bComModuleInited = FALSE;
    return CWinApp::ExitInstance();
}

void CTarnwickApp::PreLoadState()
{
    if (CKtvPMouseManager* pMouse = GetMouseManager())
        pMouse->AddView(130, "My view", 130);
    if (CKtvPContextMenuManager* pMenus = GetContextMenuManager())
        pMenus->AddMenu("My menu", 133);
}

void CTarnwickApp::OnAppAbout()
{
    CAboutDlg dlg(m_pMainWnd);
    dlg.DoModal();
}

CDocument* CTarnwickApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    // A file that will be refused, or cannot be opened at all (a recent
    // file deleted since), is told first: nothing is asked, no window made,
    // the active one keeps its text.
    if (tw::session::TellScriptFileUnopened(lpszFileName))
        return nullptr;
    CWaitCursor wait;
    auto* pMainFrame = dynamic_cast<CMDIFrameWnd*>(m_pMainWnd);
    CMDIChildWnd* pChild = pMainFrame ? pMainFrame->MDIGetActive() : nullptr;
    CDocument* pDoc = pChild ? pChild->GetActiveDocument() : nullptr;
    // Only a query document takes a script in: a tool, designer or
    // repository window keeps its own, and the file gets a query window.
    const bool bQueryWindow = pDoc != nullptr && m_pQueryTemplate != nullptr && pDoc->GetDocTemplate() == m_pQueryTemplate;
    // A file open in another window already is shown there: a second copy of
    // it could be saved over the first one's changes, and the window in front
    // keeps its own text, unasked. Only the window in front holding it reads
    // it again (after the question whether to save its changes), unless its
    // batch runs.
    if (CDocument* pHolder = QueryDocumentHolding(m_pQueryTemplate, lpszFileName)) {
        const auto* pRunning = bQueryWindow ? dynamic_cast<CChildFrame*>(pChild) : nullptr;
        if (pHolder != pDoc || (pRunning != nullptr && pRunning->m_bExecuting)) {
            POSITION pos = pHolder->GetFirstViewPosition();
            if (CView* pView = pos != nullptr ? pHolder->GetNextView(pos) : nullptr)
                if (CFrameWnd* pHolderFrame = pView->GetParentFrame())
                    pHolderFrame->ActivateFrame();
            return pHolder;
        }
    }
    // A window running a batch keeps the text its results belong to: the
    // file opens in a window of its own on the same connection, and nothing
    // is asked about the running one.
    if (auto* pRunning = bQueryWindow ? dynamic_cast<CChildFrame*>(pChild) : nullptr;
        pRunning != nullptr && pRunning->m_bExecuting) {
        return pRunning->OpenWindowBeside(lpszFileName);
    }
    // Cancel at the question whether to save the window's text opens nothing.
    if (bQueryWindow && !pDoc->SaveModified())
        return nullptr;
    if (bQueryWindow) {
        // A long file takes a while: the window says so while it comes in.
        auto* pQueryWindow = dynamic_cast<CChildFrame*>(pChild);
        if (pQueryWindow != nullptr) {
            pQueryWindow->m_wndStatusBar.SetPaneText(0, "Please wait...");
            pQueryWindow->m_wndStatusBar.UpdateWindow();
        }
        const BOOL bOpened = pDoc->OnOpenDocument(lpszFileName);
        if (bOpened)
            pDoc->SetPathName(lpszFileName);
        if (pQueryWindow != nullptr)
            pQueryWindow->m_wndStatusBar.SetPaneText(0, pQueryWindow->m_strStatus);
        // Told already why not: a new window would only be told again.
        if (!bOpened)
            return nullptr;
        // The window that took the file in carries it now and stays in
        // front: another window holding the same file (the first one found
        // by path) is not brought over it, hiding where the file went.
        pChild->ActivateFrame();
        return pDoc;
    }
    // With no query window active the file opens in a new one, connected
    // through the logon (or the auto-connect profile) first.
    if (!bQueryWindow && m_pQueryTemplate != nullptr) {
        if (auto* pFrame = dynamic_cast<CMainFrame*>(pMainFrame))
            pFrame->NewQueryWindow(nullptr, lpszFileName, nullptr);
    }

    // Finds the document that now has this path and brings its window
    // forward, or opens the file in a new window.
    CDocument* pOpened = CWinApp::OpenDocumentFile(lpszFileName);
    if (pOpened == nullptr && GetFirstDocTemplatePosition() == nullptr) {
        CString message;
        message.Format("Tarnwick cannot open \"%s\": there is no window yet that shows scripts.", lpszFileName);
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    }
    return pOpened;
}
