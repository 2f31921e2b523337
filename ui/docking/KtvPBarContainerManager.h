// The owner of one split layout of resizable docking bars: its tree of nodes,
// its bars and its inner sliders, with the layout operations: add, insert next
// to a bar, remove, merge another layout, lay out in a rectangle, move an inner
// slider and report its limits, store and load the tree.
#pragma once

#include <vector>

#include "platform/mfc/CList.h"
#include "platform/mfc/CObList.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CRect.h"

class CKtvPBarContainer;
class CKtvPBaseControlBar;
class CKtvPDockManager;
class CKtvPDockingControlBar;
class CKtvPSlider;
class CWnd;
struct CRuntimeClass;

// Bars live in m_lstControlBars and inner sliders in m_lstSliders, beside the node tree under
// m_pRootContainer. IsEmpty reads only the bar list, so a manager that still holds sliders but no
// bars reports empty. Outside code reaches both lists only through the const references from
// GetControlBars and GetSliders.
class CKtvPBarContainerManager : public CObject {
public:
    CKtvPBarContainerManager();
    ~CKtvPBarContainerManager() override;

    // --- virtual operations, in slot order -----------------------------------------------------
    void Serialize(CArchive& ar) override;
    virtual BOOL Create(CWnd* pParentWnd, CKtvPSlider* pDefaultSlider, CRuntimeClass* pContainerRTC = nullptr);
    virtual BOOL AddContainerManagerToBar(CKtvPDockingControlBar* pTargetBar, DWORD dwAlignment,
                                          CKtvPBarContainerManager& srcManager, BOOL bCopy);
    virtual BOOL AddContainerManager(CKtvPBarContainerManager& srcManager, BOOL bOuterEdge);
    virtual BOOL AddContainerManagerAsTabs(CKtvPDockingControlBar* pTargetBar,
                                           CKtvPBarContainerManager& srcManager);
    virtual void AddControlBar(CKtvPBaseControlBar* pBar);
    virtual CKtvPBaseControlBar* AddControlBarToRecentContainer(CKtvPBaseControlBar* pBarToAdd,
                                                                CKtvPBarContainer* pRecentContainer);
    virtual BOOL InsertControlBar(CKtvPBaseControlBar* pBarToInsert, CKtvPBaseControlBar* pTargetBar,
                                  DWORD dwAlignment);
    // Calls that move windows take the HDWP by reference, since a deferred move can hand back a
    // different handle that the caller must go on using.
    virtual void OnMoveInnerSlider(CKtvPSlider* pSlider, UINT nFlags, int nOffset, HDWP& hdwp);
    virtual void GetWindowRect(CRect& rect) const;
    virtual void GetAvailableSpace(CRect& rect) const;
    virtual BOOL RemoveControlBarFromContainer(CKtvPBaseControlBar* pBar);
    virtual void ResizeBarContainers(CRect rect, HDWP& hdwp);
    virtual void StretchBarContainers(int nType, BOOL bGrow, int nOffset, HDWP& hdwp);
    virtual BOOL ReplaceControlBar(CKtvPBaseControlBar* pBarOld, CKtvPBaseControlBar* pBarNew);
    virtual void GetMinMaxOffset(CKtvPSlider* pSlider, int& nMinOffset, int& nMaxOffset, int& nStep);
    virtual BOOL OnShowControlBar(CKtvPBaseControlBar* pBar, BOOL bShow);
    virtual BOOL IsRootContainerVisible() const;
    virtual void GetMinSize(CSize& size) const;
    virtual int GetVisibleBarCount() const;
    virtual void ShowCaptions(BOOL bShow);
    virtual void HideAll();
    virtual BOOL CanFloat() const;
    virtual BOOL AllowsInsertBefore() const;
    virtual CKtvPBaseControlBar* ControlBarFromPoint(CPoint point, int nSensitivity, BOOL bExactBar,
                                                     BOOL& bIsTabArea, BOOL& bCaption);
    virtual BOOL CheckTitle(CPoint point, CWnd*& pBar) const;
    virtual CKtvPBaseControlBar* GetFirstBar() const;
    virtual CWnd* GetDockSite() const { return m_pDockSite; }
    virtual CKtvPBaseControlBar* GetFirstVisibleBar() const;
    virtual BOOL CanBeAttached() const;
    virtual void NotifySliderTracking(BOOL bTracking);
    virtual void RemoveSlider(CKtvPSlider* pSlider);
    virtual void StoreRecentDockInfo(CKtvPDockingControlBar* pBar);
    virtual CKtvPBarContainer* FindContainer(CKtvPBaseControlBar* pBar, BOOL& bLeftBar);

    // --- non-virtual operations ----------------------------------------------------------------
    CKtvPSlider* CreateSlider(CRect rectSlider, DWORD dwSliderStyle, int nSliderID = -1);
    BOOL IsEmpty() const { return m_lstControlBars.IsEmpty(); }
    int GetNodeCount() const;
    int GetTotalRefCount() const;
    void AddControlBarsToList(CObList* plstControlBars, CObList* plstSliders);
    void RemoveNonBars();
    BOOL CheckBarValid(CKtvPBaseControlBar* pBar);
    void RemoveInvalidBars();
    void OnRootEmpty();

    CKtvPBarContainer* GetRootContainer() const { return m_pRootContainer; }
    CKtvPSlider* GetDefaultSlider() const { return m_pDefaultSlider; }
    const CObList& GetControlBars() const { return m_lstControlBars; }
    const CObList& GetSliders() const { return m_lstSliders; }
    // Only stores the flag in m_bDestroyRootContainer; it takes effect where that field is read.
    void SetDestroyRootContainer(BOOL bDestroy) { m_bDestroyRootContainer = bDestroy; }

    // The bar leaves the list; its siblings are remembered for its way back.
    void ForgetBar(CKtvPBaseControlBar* pBar);
    // Const, so it only reports a growth for the new bar at the given side; GrowRow is the
    // protected call that takes a growth and a target bar.
    int RowGrowth(CKtvPDockingControlBar* pNew, DWORD dwAlignment) const;

    // The id the next inner slider gets.
    static int m_nNextSliderID;

protected:
    CKtvPBarContainer* NewNode();
    void RecreateSlider(CKtvPBarContainer* pNode);
    // pFirstOfTree defaults to nullptr, so a caller may place a tree next to pTarget without
    // naming its first bar.
    BOOL PlaceNodeNextToBar(CKtvPBarContainer* pTree, CKtvPDockingControlBar* pTarget, DWORD dwAlignment,
                            CKtvPDockingControlBar* pFirstOfTree = nullptr);
    void GrowRow(int nGrowth, CKtvPDockingControlBar* pTarget);
    std::vector<CKtvPBarContainer*> SplitsAlongDocumentsEdge(DWORD dwRow) const;
    // Static, so the room it reports rests only on the splits passed in and the row side, not on
    // any manager's own state.
    static int EdgeShrinkRoom(const std::vector<CKtvPBarContainer*>& splits, DWORD dwRow);
    CKtvPBarContainer* SplitTargetRect(CKtvPDockingControlBar* pTarget, CSize sizeNew, DWORD dwAlignment,
                                       CKtvPDockingControlBar* pNewBar, CKtvPBarContainer* pNewTree,
                                       BOOL bWholeSize = FALSE);
    CKtvPDockManager* LoadingDockManager() const;
    // Static and taking a const pointer, so it can be asked of any bar without a manager.
    static BOOL IsTablessTabbedBar(const CKtvPBaseControlBar* pBar);

    CObList m_lstControlBars;
    // While a bar leaves the tree: the window rectangles of the bars of the
    // list as they were before, in its order.
    CList<CRect, const CRect&> m_lstRectsBeforeRemoval;
    CObList m_lstSliders;
    CKtvPBarContainer* m_pRootContainer;
    // The runtime class Create accepts, where nullptr is the default argument.
    CRuntimeClass* m_pContainerRTC;
    // The slider handed to Create, returned as is by GetDefaultSlider.
    CKtvPSlider* m_pDefaultSlider;
    BOOL m_bDestroyRootContainer;
    // Read through the virtual GetDockSite, so a derived manager may answer a different site than
    // this field holds.
    CWnd* m_pDockSite;

    // Friendship lets the container nodes use the protected helpers such as NewNode and
    // RecreateSlider, and the lists themselves, without the const accessors.
    friend class CKtvPBarContainer;
};
