// The library's MDI main window: the MDI client with its tab window, the
// frame implementation and a dock manager on top of the framework's MDI
// frame. Bars lay out through the dock manager, the menu bar replaces the
// window menu, keys and clicks pass the frame implementation while library
// menus are open, and the Window menu lists the open children.
#pragma once

#include <vector>

#include "platform/mfc/CMDIFrameWnd.h"
#include "ui/frames/KtvPDockingFrame.h"
#include "ui/frames/KtvPFrameImpl.h"
#include "ui/frames/KtvPMainClientAreaWnd.h"

class CCmdUI;

class CKtvPMDIFrameWnd : public CKtvPMainDockingFrameT<CMDIFrameWnd> {
    DECLARE_DYNCREATE(CKtvPMDIFrameWnd)
public:
    // Re-checked whenever a child is activated, maximised, restored, arranged
    // or destroyed (through the queue), and when the frame moves.
    void UpdateMenuBarMaximizeMode();
    void RequestMenuBarMaximizeModeUpdate();
    CKtvPMDIFrameWnd();
    ~CKtvPMDIFrameWnd() override;

    // --- hook virtuals, in slot order ----------------------------------------------------------
    void AdjustDockingLayout(HDWP hdwp = nullptr) override;
    BOOL OnSetMenu(HMENU hmenu) override;
    void AdjustClientArea() override;
    COleClientItem* GetInPlaceActiveItem() override;

    // The hooks' own answers stand for this frame too: popups shown, no menu
    // image, tooltip or logo of its own, the MDI client painting itself, no
    // reserved hook, tear-offs and closes not vetoed.

    // --- set up by the application ----------------------------------------------------------------
    void EnableMDITabs(BOOL bEnable = TRUE, BOOL bIcons = TRUE, int location = CKtvPTabWnd::LOCATION_TOP,
                       BOOL bTabCloseButton = FALSE, int style = CKtvPTabWnd::TABSTYLE_3D_SCROLLED);
    void EnableWindowsDialog(UINT uiMenuId, LPCTSTR lpszMenuText, BOOL bShowAlways = FALSE,
                             BOOL bShowHelpButton = FALSE);
    void EnableWindowsDialog(UINT uiMenuId, UINT uiMenuTextResId, BOOL bShowAlways = FALSE,
                             BOOL bShowHelpButton = FALSE);
    void ShowWindowsDialog();
    // Closes these MDI children, as the Windows dialog's Close does: each in
    // turn, and one its user keeps open ends the round. An application whose
    // windows ask before they close may ask them all first.
    virtual void CloseMDIChildren(const std::vector<HWND>& children);
    static void CloseMDIChildrenInTurn(HWND hWndMDIClient, const std::vector<HWND>& children);
    BOOL EnableDocking(DWORD dwDockStyle);
    BOOL EnableAutoHideBars(DWORD dwDockStyle);

    // --- docking (the rest is answered by the docking base) --------------------------------------
    BOOL DockControlBarLeftOf(CKtvPControlBar* pBar, CKtvPControlBar* pLeftOf);
    BOOL ShowPopupMenu(CKtvPPopupMenu* pMenuPopup) override;

    // --- framework overrides ---------------------------------------------------------------------
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    HMENU GetWindowMenuPopup(HMENU hMenuBar) override;
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;
    BOOL NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder) override;
    void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CKtvPMainClientAreaWnd m_wndClientArea;
    HMENU m_hmenuWindow;
    BOOL m_bContextHelp;
    BOOL m_bDoSubclass;
    UINT m_uiWindowsDlgMenuId;
    CString m_strWindowsDlgMenuText;
    BOOL m_bShowWindowsDlgAlways;
    BOOL m_bShowWindowsDlgHelpButton;
    BOOL m_bWasMaximized;
    BOOL m_bIsMinimized;
    BOOL m_bClosing;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnDestroy();
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnExitSizeMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateMaximizeMode(WPARAM wParam, LPARAM lParam);
    void OnContextHelp();
    void OnWindowNew();

private:
    BOOL m_bMaximizeModeUpdatePosted = FALSE;
    // The popup holds the Window commands.
    static BOOL IsWindowMenu(HMENU hMenu);
    // The open children and "Windows..." below the Window menu's own commands.
    void AppendWindowList(CKtvPPopupMenu* pMenuPopup);

    DECLARE_MESSAGE_MAP()
};
