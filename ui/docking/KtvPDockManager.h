// The per-frame owner of everything that docks: the ordered edge objects
// (dock bars, auto-hide strips, sliders, directly registered bars), the
// floating frames and the auto-hidden bars; it lays them out in the frame's
// client area, answers hit tests while something is dragged, times when a
// moving floating frame docks, and saves and restores the docking layout.
#pragma once

#include <ctime>
#include <functional>
#include <utility>
#include <vector>

#include "platform/mfc/CList.h"
#include "platform/mfc/CObList.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CStringList.h"

class CArchive;
class CFrameWnd;
class CKtvPAutoHideToolBar;
class CKtvPBaseControlBar;
class CKtvPBaseTabbedBar;
class CKtvPControlBar;
class CKtvPDockBar;
class CKtvPDockingControlBar;
class CKtvPMiniFrameWnd;
class CKtvPMultiMiniFrameWnd;
class CKtvPSlider;
class CWnd;
struct CPrintPreviewState;
struct CRuntimeClass;

// The docking mode of bars that set none (KTVP_DT_STANDARD) and of floating frames.
extern int g_nKtvDefaultDockMode;

// One auto-hidden bar as the docking layout stores it.
class KtvAutoHideBarInfo : public CObject {
public:
    KtvAutoHideBarInfo();
    KtvAutoHideBarInfo(const KtvAutoHideBarInfo& src);
    KtvAutoHideBarInfo& operator=(const KtvAutoHideBarInfo& src);
    ~KtvAutoHideBarInfo() override;

    void Serialize(CArchive& ar) override;

    int m_nBarID;
    DWORD m_dwBarAlignment;
    BOOL m_bIsVisible;
    CList<UINT, UINT> m_lstSiblingBars;  // ids of the other bars of the auto-hide group
    CRect m_rectBar;
    BOOL m_bFirstInGroup;
    BOOL m_bLastInGroup;
    BOOL m_bActiveInGroup;
    CKtvPDockingControlBar* m_pSavedBar;  // filled when the layout is applied; never stored
};

class CKtvPDockManager : public CObject {
public:
    CKtvPDockManager();
    ~CKtvPDockManager() override;

    // --- virtual operations, in slot order ---------------------------------------------------
    void Serialize(CArchive& ar) override;
    virtual CKtvPBaseControlBar* ControlBarFromPointAligned(CPoint pt, int nSensitivity, BOOL bExactBar,
                                                            DWORD& dwAlignment, CRuntimeClass* pRTCBarType,
                                                            const CKtvPBaseControlBar* pBarToIgnore = nullptr) const;
    virtual CKtvPBaseControlBar* ControlBarFromPoint(CPoint pt, int nSensitivity, BOOL bExactBar = FALSE,
                                                     CRuntimeClass* pRTCBarType = nullptr,
                                                     BOOL bVisibleOnly = FALSE,
                                                     const CKtvPBaseControlBar* pBarToIgnore = nullptr) const;
    virtual CKtvPMiniFrameWnd* FindMiniFrameAtPoint(CPoint pt, const CWnd* pWndToIgnore = nullptr,
                                                    BOOL bMultiMiniFrameOnly = FALSE) const;
    static BOOL TakesNothingDropped(const CKtvPBaseControlBar* pTarget, const CKtvPBaseControlBar* pDragged);
    // The pane of a floating frame of panes whose caption is at the point,
    // when the frame shows that pane alone: a pane let go there joins its tabs.
    CKtvPBaseControlBar* CaptionTabTarget(CPoint pt, const CWnd* pOwnFrame) const;
    virtual int CalcDockingStatus(CPoint pt, int nSensitivity, DWORD dwEnabledAlignment,
                                  CKtvPBaseControlBar** ppTargetBar, const CKtvPBaseControlBar* pBarToIgnore,
                                  CKtvPBaseControlBar* pBarToDock);
    virtual BOOL AddMiniFrame(CKtvPMiniFrameWnd* pWnd);
    virtual BOOL RemoveMiniFrame(CKtvPMiniFrameWnd* pWnd);
    virtual CKtvPBaseControlBar* FindBarByID(UINT uBarID, BOOL bSearchMiniFrames = FALSE);
    virtual CKtvPDockBar* FindDockBar(DWORD dwAlignment, BOOL bFromHead);
    virtual CKtvPDockBar* FindDockBarByControlBar(CKtvPBaseControlBar* pTargetBar);
    virtual void AdjustDockBars();
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    virtual void AdjustDockingLayout(HDWP hdwp = nullptr);
    virtual BOOL OnMoveMiniFrame(CWnd* pFrame);
    virtual BOOL SaveState(LPCTSTR lpszProfileName = nullptr, UINT uiID = (UINT)-1);
    virtual BOOL LoadState(LPCTSTR lpszProfileName = nullptr, UINT uiID = (UINT)-1);
    virtual void SetDockState();
    virtual BOOL ShowControlBars(BOOL bShow);
    virtual void OnActivateFrame(BOOL bActivate);
    virtual BOOL AdjustRectToClientArea(CRect& rectResult, DWORD dwAlignment);

    // --- non-virtual operations ----------------------------------------------------------------
    BOOL Create(CFrameWnd* pParentWnd);
    BOOL EnableDocking(DWORD dwStyle);
    BOOL EnableAutoHideBars(DWORD dwStyle);
    BOOL AddDockBar(DWORD dwAlignment, BOOL bAutoHide);
    BOOL AddControlBar(CKtvPBaseControlBar* pWnd, BOOL bTail = TRUE, BOOL bAutoHide = FALSE,
                       BOOL bInsertForOuterEdge = FALSE);
    BOOL InsertControlBar(CKtvPBaseControlBar* pControlBar, CKtvPBaseControlBar* pTarget, BOOL bAfter = TRUE);
    // Moves a listed bar to just after pTarget in the order the bars are laid
    // out in, or with none to the outer edge; FALSE when either is not listed.
    BOOL MoveControlBarAfter(CKtvPBaseControlBar* pBar, CKtvPBaseControlBar* pTarget);
    void RemoveControlBarFromDockManager(CKtvPBaseControlBar* pWnd, BOOL bDestroy, BOOL bAdjustLayout,
                                         BOOL bAutoHide);
    void DockControlBar(CKtvPBaseControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    BOOL DockControlBarLeftOf(CKtvPControlBar* pBarToDock, CKtvPControlBar* pTargetBar);
    BOOL IsPointNearDockBar(CPoint point, DWORD& dwBarAlignment, BOOL& bOuterEdge) const;
    void CalcExpectedDockedRect(CWnd* pWndToDock, CPoint ptMouse, CRect& rectResult, BOOL& bDrawTab,
                                CKtvPDockingControlBar** ppTargetBar);
    // Runs `compute` with the panes laid out as they will be once the docked
    // pane dragged has left its place (the column it leaves grows into it),
    // then lays them out as they are again: a drag's outline, drop target and
    // tab shape show what the release does. Nothing of it reaches the screen.
    // Any other window dragged (a floating frame, a toolbar) leaves no place:
    // `compute` runs on the layout as it is.
    void LayOutWithout(CWnd* pDragged, const std::function<void()>& compute);
    // Where the dragged window goes when let go at the point, all read off one
    // layout, the one without it: the drag's outline is drawn from it and the
    // release docks by it, so the two cannot differ.
    struct DropPlace {
        CRect rect;                                  // the outline (screen); empty: it floats
        BOOL bTab = FALSE;                           // a tab of pTarget
        CKtvPDockingControlBar* pTarget = nullptr;   // the pane it joins or lies beside
        CRect rectTarget;                            // the target as it stood then (screen)
        DWORD dwBeside = 0;                          // the side of pTarget it lies on
        DWORD dwFrameSide = 0;                       // else the frame side it docks along,
        BOOL bOuterEdge = FALSE;                     // at the frame's edge, not the documents'
        BOOL bOverPane = FALSE;                      // where a docked pane, as large, stands now
    };
    void FindDropPlace(CWnd* pDragged, CPoint pt, DropPlace& place);
    // Whether a visible docked pane other than that one stands in about that rectangle (screen).
    BOOL PaneFramedBy(const CRect& rect, const CWnd* pIgnore) const;
    CKtvPAutoHideToolBar* AddAutoHideToolbar(CKtvPDockingControlBar* pBar,
                                             CKtvPAutoHideToolBar* pCurrAutoHideToolBar = nullptr);
    void HideAutoHideBars(CKtvPDockingControlBar* pBarToExclude = nullptr, BOOL bImmediately = FALSE);
    // The panes pinned out of that group of tabs and pinned still, each with its
    // place among the group's tabs, in the order of those places.
    std::vector<std::pair<int, CKtvPDockingControlBar*>> GetBarsPinnedFrom(const CKtvPDockingControlBar* pGroup) const;
    // A press elsewhere in the frame slides a slid-out auto-hidden bar back at
    // once, where a pointer that only left it waits for the bar's next check.
    void OnPressInFrame(HWND hwndPressed);
    void AlignAutoHideBar(CKtvPSlider* pDefaultSlider, BOOL bIsVisible = TRUE);
    void BringBarsToTop(DWORD dwAlignment = 0, BOOL bExcludeDockedBars = TRUE);
    void HideBarsInList(CObList& lstBars);
    void SetPrintPreviewMode(BOOL bPreview, CPrintPreviewState* pState);
    void LockUpdate(BOOL bLock);
    void SendMessageToMiniFrames(UINT uMessage, WPARAM wParam = 0, LPARAM lParam = 0);
    void AlignByRect(const CRect& rect, CRect& rectResult, DWORD dwAlignment, BOOL bHorizontal,
                     BOOL bResizable);
    void SetAutoHideDockBarOffsets();
    int RoomForPanes(CKtvPSlider* pSlider, int nWanted, POSITION posNext, const CRect& rectRemaining,
                     BOOL bHorizontal);
    // The user set the panes' sizes by hand: none is owed room any more.
    void ForgetOwedPaneSizes();
    // Lays the panes out as with room enough for every column a small frame
    // cut, shown or hidden (the frame itself keeps its size): what is saved
    // then is the user's layout, not the squeeze. FALSE when no column was
    // owed room. TakeOwedRoomBack cuts them to the frame again.
    BOOL GiveOwedRoom();
    void TakeOwedRoomBack();
    std::vector<std::pair<CKtvPDockingControlBar*, CRect>> GivePinnedPanesOwedRoom();
    // How much each axis lacks for the shown cut columns to have their size.
    CSize OwedRoom();
    void GrowHiddenColumn(CKtvPSlider* pSlider, int nBy);
    // Moves the edge of a column's rectangle that faces the documents nBy
    // further towards them, for a column docked at dwAlignment's side.
    static void GrowTowardsDocuments(CRect& rect, DWORD dwAlignment, int nBy);
    // The column of panes just docked by the user keeps the size its drop
    // showed in the next layout (one shown again, the size it had); the
    // others give way, each down to its minimum. The layout then stands as
    // the user made it: nothing is owed.
    void KeepSizeOfDocked(CKtvPSlider* pSlider) { m_pKeptSlider = pSlider; }
    // EnableDocking and EnableAutoHideBars: a dock bar or strip for each requested side not yet present.
    BOOL EnableSides(DWORD dwStyle, BOOL bAutoHide);
    // Brings back what HideBarsInList hid; floating frames are shown with the given command.
    void ShowHiddenBars(int nFrameShowCmd);

    // --- field reads and stores ----------------------------------------------------------------
    CFrameWnd* GetDockSiteFrameWnd() const { return m_pParentWnd; }
    const CObList& GetControlBars() const { return m_lstControlBars; }
    const CObList& GetMiniFrames() const { return m_lstMiniFrames; }
    // What the last SaveState could not write: the panes' names, and the
    // arrangement itself when its record failed.
    const CStringList& GetUnsavedParts() const { return m_lstUnsavedParts; }
    const CObList& GetAutoHideSliders() const { return m_lstAutoHideSliders; }
    CRect GetClientAreaBounds() const { return m_rectClientAreaBounds; }
    CRect GetOuterEdgeBounds() const { return m_rectOuterDockArea; }
    DWORD GetEnabledAutoHideAlignment() const { return m_dwAutoHideSides; }
    DWORD GetEnabledDockingAlignment() const { return m_dwDockBarSides; }
    BOOL IsPrintPreviewValid() const { return m_bIsPrintPreviewMode; }
    BOOL IsLastLoadFailed() const { return m_bLastLoadFailed; }
    void EnableAdjustLayout(BOOL bEnable) { m_bEnableAdjustLayout = bEnable; }
    BOOL IsAdjustLayoutEnabled() const { return m_bEnableAdjustLayout; }
    void DisableRecalcLayout(BOOL bDisable) { m_bDisableRecalcLayout = bDisable; }
    void ReserveBottomBand(BOOL bReserve) { m_bReserveBottomBand = bReserve; }
    BOOL IsInAdjustLayout() const { return m_bInAdjustLayout; }
    // Whether the frame's bars are being laid out again (each told in turn, then placed).
    BOOL IsInRecalcLayout() const { return m_bInRecalcLayout; }
    BOOL IsHideAllBars() const { return m_bHideAllBars; }
    BOOL IsUpdateLocked() const { return m_bLockUpdate; }

    // Clock ticks a floating frame rests over a dock bar (toolbars) or a docking
    // bar, frame edge or multi mini frame before it docks.
    static int m_nToolbarDockDelay;
    static int m_nDockingBarDockDelay;
    static int m_nDefaultSlideMode;
    static int m_nDockSensitivity;
    static BOOL m_bHideAllIncludesDockingBars;
    static const TCHAR m_szSection[];
    // The least the view keeps beside the docked panes: room for a query
    // window's tab label, some lines of its editor and its result tabs,
    // whatever panes are docked, dragged, shown or loaded.
    static CSize m_sizeMinDocumentArea;
    // That room on this frame's screen: less on a screen too small to hold it
    // beside panes (half the screen at most each way).
    CSize GetMinDocumentArea() const;

protected:
    BOOL m_bEnableAdjustLayout;
    BOOL m_bLockUpdate;
    BOOL m_bDisableRecalcLayout;
    CObList m_lstControlBars;
    CObList m_lstAutoHideSliders;
    CObList m_lstPendingBars;
    CObList m_lstPendingTabbedBars;
    CObList m_lstPendingMiniFrames;
    CObList m_lstPendingAutoHideRecords;
    // Panes pinned from a group that the stored layout keeps in its place
    // (it holds hidden tabs): the group takes them back, in their tab order,
    // and is pinned again as the user pinned it, so unpinning brings them back there.
    struct PinnedFromGroup {
        int nBarID;
        int nGroupID;     // -1: none of its own
        int nGroupTabID;  // its first tab's
        int nTabIndex;
        // The tab in front when the group was pinned, which its unpin brings
        // back; stored after all the entries, 0 for none.
        int nTabInFrontID = 0;
    };
    std::vector<PinnedFromGroup> m_pendingPinnedFromGroups;
    // Pins those groups again; the ids of the panes so pinned.
    std::vector<int> RepinKeptGroups();
    // Splits left hidden by panes pinned out of them, each with the pane that
    // names the first split of the program's own (not stored) listed after it
    // when the layout was saved (0: none): the place their panes come back to
    // among the other columns, which their stale rectangles do not tell.
    std::vector<std::pair<CKtvPSlider*, int>> m_pendingPinnedSplits;
    int NextUnstoredSplitPane(CKtvPSlider* pSlider, const CObList& lstStored) const;
    void LoadLayoutReferences(CArchive& ar, CKtvPSlider* pSlider);
    CObList m_lstMiniFrames;
    CFrameWnd* m_pParentWnd;
    CRect m_rectClientAreaBounds;
    CRect m_rectOuterDockArea;
    DWORD m_dwDockBarSides;
    DWORD m_dwAutoHideSides;
    CKtvPBaseControlBar* m_pDockWaitTarget;
    CKtvPMultiMiniFrameWnd* m_pDockWaitMultiFrame;
    clock_t m_clkDockWaitStart;
    int m_nDockWaitStatus;
    BOOL m_bIsPrintPreviewMode;
    CObList m_lstHiddenBars;
    // Panes and sliders of split layouts hidden with them as they stand.
    CObList m_lstHiddenInPlace;
    BOOL m_bHideAllBars;
    BOOL m_bReserveBottomBand;
    BOOL m_bInAdjustLayout;
    BOOL m_bInSecondLayoutPass = FALSE;
    CKtvPSlider* m_pKeptSlider = nullptr;
    // Room beyond the frame's own that the columns of panes are laid out in,
    // and where the windows of the hidden columns given their size stood.
    CSize m_sizeOwedRoom{0, 0};
    std::vector<std::pair<HWND, CRect>> m_placesBeforeOwedRoom;
    BOOL m_bInRecalcLayout;
    BOOL m_bLastLoadFailed;
    CList<HWND, HWND> m_lstFramesHiddenOnDeactivate;
    CStringList m_lstUnsavedParts;

    // --- the docking layout's archive, loading and applying (KtvPDockManagerState.cpp) --------
public:
    // Reads stored layout bytes into the pending lists; FALSE, with nothing made
    // left behind, when they cannot be read.
    BOOL LoadLayoutBytes(BYTE* pData, UINT nBytes);

protected:
    // SaveState of the panes as they are laid out now.
    BOOL SaveLaidOutState(LPCTSTR lpszProfileName, UINT uiID);
    void StoreLayout(CArchive& ar);
    void LoadLayout(CArchive& ar);
    void BindLoadedBar(CKtvPDockingControlBar* pBar, CKtvPSlider* pSlider);
    void DiscardFailedLoad(const CObList& lstFramesBefore, const CList<HWND, HWND>& lstChildrenBefore);
    void UnpinLiveAutoHiddenBars();
    void BindPendingBarsToSliders();
    void RestoreToolbarLikeBars();
    void ListLoadedBars();
    void JoinFixedPanesToLoadedSplits();
    void RestoreFixedPaneSizes();
    // A pane that cannot move, hidden when the layout was stored, is hidden again.
    void HideFixedPanesLeftHidden();
    CRect StoredPlaceOf(CKtvPBaseControlBar* pPane) const;
    BOOL IsPinnedByPendingRecord(const CKtvPBaseControlBar* pPane) const;
    void PlacePendingBars();
    void PlaceFixedPanesOfLoadedSplits();
    void GatherTabsOf(CKtvPBaseTabbedBar* pTabbed, CKtvPSlider* pSlider);
    void ApplyAutoHideRecords();
    void RemoveEmptyLeftovers();
};
