// The resizable docking pane: a caption with close and pin buttons when docked
// in the frame's split layout; dragged out it floats, dropped it docks at a
// frame edge, beside another pane or as its tab; pinned it slides in and out
// of an auto-hide strip. The program's panes derive from it.
#pragma once

#include "platform/mfc/CObArray.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "ui/docking/KtvPControlBar.h"

class CKtvPAutoHideButton;
class CKtvPAutoHideToolBar;
class CKtvPBarContainerManager;
class CKtvPBaseTabbedBar;
class CKtvPCaptionButton;
class CKtvPDockManager;
class CKtvPSlider;

class CKtvPDockingControlBar : public CKtvPControlBar {
    DECLARE_SERIAL(CKtvPDockingControlBar)
public:
    CKtvPDockingControlBar();
    ~CKtvPDockingControlBar() override;

    // --- overrides of earlier operations, in slot order --------------------------------------
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void Serialize(CArchive& ar) override;
    BOOL IsVisible() const override;
    // A pane lives in a split layout, not in a dock-bar row.
    BOOL IsResizable() const override { return TRUE; }
    BOOL CanAcceptBar(const CKtvPBaseControlBar* pBar) const override;
    BOOL CanBeAttached() const override { return TRUE; }
    int GetCaptionHeight() const override;
    void GetMinSize(CSize& size) const override;
    BOOL IsInMultiMiniFrame() const override;
    void ShowCaption(BOOL bShow) override;
    BOOL DockToFrameWindow(DWORD dwAlignment, LPCRECT lpRect = nullptr, DWORD dwDockFlags = 0,
                           CKtvPBaseControlBar* pRelativeBar = nullptr, int nRelativeIndex = -1,
                           BOOL bOuterEdge = FALSE) override;
    void RecalcLayout() override;
    void OnBeforeChangeParent(CWnd* pWndNewParent, BOOL bDelay = FALSE) override;
    void OnAfterChangeParent(CWnd* pWndOldParent) override;
    void ShowControlBar(BOOL bShow, BOOL bDelay, BOOL bActivate) override;
    BOOL LoadState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1) override;
    BOOL SaveState(LPCTSTR lpszProfileName = nullptr, int nIndex = -1, UINT uiID = (UINT)-1) override;
    void UndockControlBar(BOOL bDelay = FALSE) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CKtvPBaseControlBar* DockAtCursor(BOOL& bDocked) override;
    BOOL GetDockTargetAtCursor(int nSensitivity, CWnd*& pTarget) override;
    BOOL OnBeforeFloat(CRect& rectFloat, int dockMethod) override;
    void ResumeDragMode() override {}
    void DrawDragRect(LPCRECT lpRectNew, LPCRECT lpRectOld) override;
    void OnAfterDock(CKtvPBaseControlBar* pDockBar, LPCRECT lpRect, int dockMethod) override;
    BOOL Dock(CKtvPBaseControlBar* pDockBar, LPCRECT lpRect, int dockMethod) override;
    void EnterDragMode(BOOL bChangeHotPoint) override;
    void StoreRecentDockInfo() override;

    // --- virtual operations added, in slot order ---------------------------------------------
    virtual BOOL CreateWithSize(LPCTSTR lpszCaption, CWnd* pParentWnd, SIZE sizeDefault, BOOL bHasGripper,
                                UINT nID, DWORD dwStyle, DWORD dwTabbedStyle, DWORD dwControlBarStyle);
    virtual BOOL Create(LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, BOOL bHasGripper, UINT nID,
                        DWORD dwStyle, DWORD dwTabbedStyle, DWORD dwControlBarStyle,
                        CCreateContext* pContext = nullptr);
    virtual BOOL CreateEx(DWORD dwStyleEx, LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect,
                          BOOL bHasGripper, UINT nID, DWORD dwStyle, DWORD dwTabbedStyle,
                          DWORD dwControlBarStyle, CCreateContext* pContext = nullptr);
    virtual void GetTabArea(CRect& rectTabAreaTop, CRect& rectTabAreaBottom) const;
    virtual BOOL IsTabLocationBottom() const { return TRUE; }
    virtual int HitTestCaption(CPoint point, BOOL bDetectCaption);
    virtual BOOL CanAcceptMiniFrame(CKtvPMiniFrameWnd* pMiniFrame) const;
    virtual BOOL IsAutoHideMode() const { return m_bAutoHideMode; }
    virtual BOOL IsSingleBar() const { return TRUE; }
    virtual BOOL IsAutoHideAllEnabled() const { return m_bEnableAutoHideAll; }
    virtual int GetDockingStatus(CPoint pt, int nSensitivity);
    virtual CKtvPDockingControlBar* AttachToTabbedBar(CKtvPDockingControlBar* pTargetBar, int dockMethod,
                                                      BOOL bSetActive,
                                                      CKtvPDockingControlBar** ppTabbedBar = nullptr);
    virtual CKtvPBaseTabbedBar* CreateTabbedControlBar();
    virtual BOOL DockNextToBar(CKtvPDockingControlBar* pTargetBar, DWORD dwAlignment, LPCRECT lpRect);
    virtual BOOL DockContainer(CKtvPBarContainerManager& manager, DWORD dwAlignment, int dockMethod);
    virtual CKtvPAutoHideToolBar* SetAutoHideMode(BOOL bMode, DWORD dwAlignment,
                                                  CKtvPAutoHideToolBar* pCurrAutoHideBar = nullptr,
                                                  BOOL bUseTimer = TRUE);
    virtual BOOL HideInAutoHideMode() const { return m_bHideInAutoHideMode; }
    virtual BOOL IsNotSlidingOut() const { return !(m_bIsSliding && m_bIsHiding); }
    virtual int GetAutoHideSlideMode() const { return m_nSlideMode; }
    virtual void StoreRecentTabRelatedInfo();
    // Back among its tabs after a drag that tore it off was cancelled: the
    // tab in front before that drag is in front again.
    void BringBackTabInFront();
    virtual void OnPressCloseButton();
    virtual void OnPressCaptionButton(UINT /*nHit*/) {}
    virtual void DrawCaption(CDC* pDC, CRect rectCaption);
    virtual void OnTrackCaptionButtons(CPoint point);
    virtual void StopCaptionButtonsTracking();
    virtual void SetCaptionButtons();
    virtual BOOL CheckAutoHideCondition();
    virtual BOOL CheckStopSlideCondition(BOOL bShow);
    virtual void OnSlide(BOOL bShow);

    using CKtvPControlBar::Create;
    using CKtvPControlBar::CreateEx;

    // --- non-virtual operations ----------------------------------------------------------------
    CKtvPSlider* GetDefaultSlider() const;
    void SetDefaultSlider(HWND hSliderWnd);
    CKtvPSlider* CreateDefaultSlider(DWORD dwAlignment, CWnd* pDockSite, CRuntimeClass* pSliderRTC = nullptr);
    void Slide(BOOL bShow, BOOL bUseTimer = TRUE);
    void UnSetAutoHideMode(CKtvPDockingControlBar* pFirstBarInGroup);
    void SetBlockAutoHide(BOOL bBlock) { m_bBlockAutoHide = bBlock; }
    BOOL IsAutoHideBlocked() const { return m_bBlockAutoHide; }
    void SetAutoHideParents(CKtvPAutoHideToolBar* pToolBar, CKtvPAutoHideButton* pBtn)
    {
        m_pAutoHideBar = pToolBar;
        m_pAutoHideButton = pBtn;
    }
    BOOL ReplaceControlBar(CKtvPDockingControlBar* pNewBar, int dockMethod, BOOL bRegister = FALSE);
    CKtvPCaptionButton* FindButtonByHit(UINT nHit) const;
    void EnableCaptionButton(UINT nHit, BOOL bEnable);
    CKtvPCaptionButton* FindButtonAtPoint(CPoint point) const;
    void RedrawButton(const CKtvPCaptionButton* pBtn);
    void UpdateCaptionButtonTooltips();

    CKtvPAutoHideButton* GetAutoHideButton() const { return m_pAutoHideButton; }
    CKtvPAutoHideToolBar* GetAutoHideToolBar() const { return m_pAutoHideBar; }
    // Closed out of a group of tabs that is pinned still, the bar is pinned
    // with the group again, behind its own button, instead of coming back
    // docked; FALSE when it is not such a bar.
    BOOL RejoinPinnedGroup();
    CRect GetRestoredRect() const { return m_rectRestored; }
    void SetRestoredRect(const CRect& rect) { m_rectRestored = rect; }
    // A rectangle along a frame side, cut to the size across the side this
    // pane takes when docked there by the mouse.
    void FitAcrossSide(CRect& rect, DWORD dwAlignment) const;
    CSize GetLastDockedSize() const { return m_sizeLastDocked; }
    CRuntimeClass* GetTabbedControlBarRTC() const { return m_pTabbedControlBarRTC; }
    void SetTabbedControlBarRTC(CRuntimeClass* pClass) { m_pTabbedControlBarRTC = pClass; }
    void EnableAutoHideAll(BOOL bEnable = TRUE) { m_bEnableAutoHideAll = bEnable; }
    BOOL IsActive() const { return m_bActive; }
    // Pinned and out: slides back and, when it has the keys, gives them back
    // to the window that had them before it took them.
    void SlideBackAndGiveKeysBack();
    BOOL HasKeys() const;
    BOOL IsHiding() const { return m_bIsHiding; }
    BOOL IsPreparingToFloat() const { return m_bPrepareToFloat; }
    BOOL IsSliding() const { return m_bIsSliding; }
    int GetSlideStep() const { return m_nSlideStep; }
    int GetCaptionHeightSetting() const { return m_nCaptionHeight; }
    UINT GetHotButton() const { return m_nHot; }
    UINT GetPressedButton() const { return m_nHit; }
    const CObArray& GetCaptionButtonList() const { return m_arrButtons; }
    CToolTipCtrl& GetCaptionToolTip() { return m_wndToolTip; }
    // Where DrawCaption puts the title, in window coordinates.
    CRect GetCaptionTextRect() const;

    // The drag thresholds; 0 means the system's own, asked when a drag needs it
    // (never before main, when no screen exists). Also used by the drag frame.
    static int m_nDragThresholdX;
    static int m_nDragThresholdY;
    static CSize GetDragThreshold();
    static int m_nCaptionBorder;
    static int m_nCaptionButtonsMargin;
    static BOOL m_bHideDisabledButtons;
    static BOOL m_bHideInAutoHideMode;
    static int m_nAutoHideConditionDelay;
    static int m_nSlideDelay;
    static int m_nSlideSteps;
    static BOOL m_bDisableAnimation;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    void OnNcPaint();
    LRESULT OnNcHitTest(CPoint point);
    void OnNcMouseMove(UINT nHitTest, CPoint point);
    BOOL OnNeedTipText(UINT id, NMHDR* pNMH, LRESULT* pResult);
    void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    void OnCancelMode();
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnNcLButtonDown(UINT nHitTest, CPoint point);
    void OnClose();
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    void OnSetFocus(CWnd* pOldWnd);
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    DECLARE_MESSAGE_MAP()

    void RemoveCaptionButtons();
    CKtvPCaptionButton* ButtonAt(INT_PTR i) const;
    CKtvPDockManager* GetDockManager() const;
    BOOL IsPinApplicable() const;
    void OnPinButton();
    BOOL DockToRecentPlace(LPCRECT lpRect, int dockMethod);
    // Back among the tabs or in the column a stored layout named; FALSE when
    // none of the panes named there is docked now.
    BOOL DockToStoredPlace();
    // Moves the pane's column, just docked at its side, to the place among
    // the others a stored layout named; FALSE when that place is gone.
    BOOL MoveToStoredOuterPlace();
    // The panes of the column it docked back in at the sizes they had before
    // it left, when the column holds the panes it held then.
    void LayOutStoredColumn();
    void ActivateOwnTab();
    void TakeFloatingFrameSize();
    void KillAutoHideTimers();
    int ExtentAcrossStrip(const CRect& rect) const;
    CRect RectInDockSite(const CWnd* pWnd) const;
    CRect AutoHideStripRect() const;

    BYTE m_bPrepareToFloat;
    BYTE m_bReadyToFloat;
    int m_nCaptionHeight;
    BOOL m_bHasGripper;
    BOOL m_bActive;
    CRect m_rectRedraw;
    // Pinned: the window that had the keys before this pane took them.
    HWND m_hWndKeysBefore;
    void RememberKeysBefore(HWND hWndFocus);
    // The keys to the window that had them before, or to the frame's active document.
    void GiveKeysBack(HWND hWndBefore);

public:
    // The bar's share of its split-layout node in percent; the containers keep it.
    int m_nLastPercent;
    // Whether a docked place reached the frame dock area's outer edge at the recent side.
    BOOL WasDockedAtOuterEdge(const CRect& rectDocked) const;
    // A tab that comes back to its tabbed bar takes that place among the
    // tabs, not the end of the row.
    void ReturnToRecentTab(int nTabIndex);
    // The ids of the panes of the column the pane was last docked in, its own
    // among them, and of the tabs of the group it was last a tab of, as a
    // stored layout keeps them for a pane that floats; empty when not known.
    // arrColumnRects: the rectangles those panes of the column had before the
    // pane left it, four numbers each, in the order of the ids; empty when
    // not known.
    void GetDockedPlaceIDs(CDWordArray& arrColumn, CDWordArray& arrTabs, CDWordArray& arrColumnRects) const;
    // For a floating pane alone in the column or row it left: the id of a
    // pane of the column laid out just outside that one, 0 for none; nothing
    // when not known.
    void GetDockedOuterID(CDWordArray& arrOuter) const;

protected:
    BOOL m_bEnableAutoHideAll;
    BOOL m_bAutoHideMode;
    UINT_PTR m_nAutoHideConditionTimerID;
    UINT_PTR m_nSlideTimerID;
    int m_nSlideStepCount;
    int m_nSlideStep;
    CRect m_rectRestored;
    // The pane's width where it was last docked on the left or right, and its
    // height where it was last docked on the top or bottom; at first the size
    // it was made with.
    CSize m_sizeLastDocked;
    BOOL m_bIsSliding;
    BOOL m_bBlockAutoHide;
    BOOL m_bIsHiding;
    int m_nSlideMode;
    CKtvPAutoHideButton* m_pAutoHideButton;
    CKtvPAutoHideToolBar* m_pAutoHideBar;
    CObArray m_arrButtons;
    CRuntimeClass* m_pTabbedControlBarRTC;
    HWND m_hDefaultSlider;
    UINT m_nHot;
    UINT m_nHit;
    BOOL m_bCaptionButtonsCaptured;
    CToolTipCtrl m_wndToolTip;
    // The docked rectangle last read from a stored layout.
    CRect m_rectLoadedDocked;
};
