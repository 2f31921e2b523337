// The application object: start-up (settings store, workspace managers, the
// main window, the command line) and shut-down (the settings file written back).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/XmlSettingsMerge.h"
#include "platform/mfc/CStringArray.h"
#include "platform/mfc/CWinApp.h"
#include "ui/frames/KtvPWorkspace.h"

class CMainFrame;
class CMultiDocTemplate;

class CTarnwickApp : public CWinApp, public CKtvPWorkspace {
public:
    CTarnwickApp();

    BOOL InitInstance() override;
    BOOL OnIdle(LONG lCount) override;
    int ExitInstance() override;
    void PreLoadState() override;
    BOOL InitComModule();

    // The settings file, relative to the home folder.
    static constexpr const char* kSettingsFile = "./data/PosImg.dat";

    BOOL m_bComModuleInited = FALSE;
    // Set once the settings file has been read: only then is it written back,
    // so a start-up that failed earlier never replaces the user's file.
    BOOL m_bSettingsLoaded = FALSE;
    // With an empty command line, start-up opens the first query window, with
    // its logon, and then the Tutorial. main() sets it for a person starting
    // the program; programs that drive the main window on their own (tests,
    // benchmarks) leave it clear unless they ask for those windows.
    BOOL m_bStartupWindows = FALSE;

    // --- opening files and About ---------------------------------------------------------------
    // A file from the shell, File/Open or the recent-file list: an active query
    // window takes it into its own document, else it opens in a new one.
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override;
    void OnAppAbout();

    // The document templates, null until their kinds of window are registered.
    CMultiDocTemplate* m_pQueryTemplate = nullptr;
    CMultiDocTemplate* m_pTableTemplate = nullptr;
    CMultiDocTemplate* m_pToolTemplate = nullptr;
    CMultiDocTemplate* m_pRepositoryTemplate = nullptr;

    // TARNWICK_WINDOW_TEXTS=<file>: the texts of the main window, its query
    // windows and the dialogs over it (app/WindowTexts.h), rewritten whenever
    // they change while the program waits for input and at exit, so a run
    // driven from outside (a desktop, real input) can wait on them and be
    // checked afterwards.
    static constexpr const char* kWindowTextsVariable = "TARNWICK_WINDOW_TEXTS";
    CString m_strLastWindowTexts;
    // Idle updates of the window texts wait until then (see UpdateWindowTexts).
    uint64_t m_nWindowTextsDueAt = 0;
    // Last comes "input: <count>": the key releases, clicks and wheel turns
    // taken from the desktop by the last idle time (bIdle), when all they
    // caused has been drawn; a driver that counts what it sent waits on it
    // before a screenshot. Written while the program is busy, the count
    // stays as it was.
    void UpdateWindowTexts(BOOL bIdle = TRUE);
    uint64_t m_nInputEndsShown = 0;

protected:
    // The first query window and the Tutorial over the shown main window.
    void OpenStartupWindows(CMainFrame* pMainFrame);
    // The settings files found damaged or read-only at start, told once the
    // main window is up.
    void TellStartupNotices();
    // Shown as the start asks, with the size and place Restore gives it.
    void ShowMainFrame(CMainFrame* pMainFrame);
    CStringArray m_startupNotices;

    // The layout of toolbars, panes and the main window as this copy saves
    // it once it is shown and once it is up (added to those taken); at exit,
    // a part of it still alike one of them is not this copy's change, and
    // the file gets back the one it held: panes squeezed by a smaller screen,
    // or a toolbar row the window's contents moved, are no reason to lose the
    // panes the user made. The menu bar's save rebuilds its menus, and each
    // rebuild turns the user-image flag of every item without an image: its
    // record takes two forms in turn, both taken. FALSE while the main
    // window is not shown.
    BOOL TakeStartLayout();
    BOOL LayoutAsAtStart(LayoutPart part) const;
    BOOL m_bStartLayoutTaken = FALSE;
    // A toolbar's buttons are stored with the state their commands' updates
    // gave them (checked, disabled, the items of a box): they count as the
    // user left them when, that state aside, they are as they were taken.
    struct StartLayout {
        LayoutRecordMap records;
        std::string strButtons;
    };
    std::vector<StartLayout> m_startLayouts;
    void PreSaveState() override;
    static std::string ToolbarButtonsAsCustomised();
    std::string m_strButtonsSaved;  // as the last save found them

    DECLARE_MESSAGE_MAP()
};

extern CTarnwickApp theApp;
