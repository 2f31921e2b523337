// The library's SDI main frame: the frame implementation and a dock manager
// on the framework's frame, routing keys, clicks and menus as the MDI frame
// does.
#pragma once

#include "platform/mfc/CFrameWnd.h"
#include "ui/frames/KtvPDockingFrame.h"
#include "ui/frames/KtvPFrameImpl.h"

class CCmdUI;

class CKtvPFrameWnd : public CKtvPMainDockingFrameT<CFrameWnd> {
    DECLARE_DYNCREATE(CKtvPFrameWnd)
public:
    CKtvPFrameWnd();
    ~CKtvPFrameWnd() override;

    // --- hook virtuals, in slot order ----------------------------------------------------------
    void AdjustDockingLayout(HDWP hdwp = nullptr) override;
    void AdjustClientArea() override;
    COleClientItem* GetInPlaceActiveItem() override;

    // The hooks' own answers stand for this frame too: popups shown, no menu
    // image, tooltip or logo of its own, no reserved hook, tear-offs and
    // closes not vetoed.

    // --- docking (the rest is answered by the docking base) --------------------------------------
    BOOL EnableDocking(DWORD dwDockStyle);
    BOOL EnableAutoHideBars(DWORD dwDockStyle);

    // --- framework overrides ---------------------------------------------------------------------
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;
    void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) override;
    BOOL NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder) override;
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;
    void DelayUpdateFrameMenu(HMENU hMenuAlt) override;

    BOOL m_bWasMaximized;
    BOOL m_bIsMinimized;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    void OnClose();
    void OnDestroy();
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnSizing(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
