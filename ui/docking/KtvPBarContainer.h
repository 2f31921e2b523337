// One node of the two-way split layout of resizable docking bars: its
// rectangle is split in two parts along a slider, each part a bar or a further
// node. Nodes are counted by the bars' recent dock information, so a bar that
// left can come back to the same place with the same share.
#pragma once

#include "platform/mfc/CList.h"
#include "platform/mfc/CObList.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CRect.h"

class CKtvPBarContainerManager;
class CKtvPBaseControlBar;
class CKtvPDockingControlBar;
class CKtvPSlider;
class CWnd;

class CKtvPBarContainer : public CObject {
    DECLARE_DYNAMIC(CKtvPBarContainer)
public:
    // What FindContainer looks for.
    enum BC_FIND_CRITERIA { BC_FIND_BY_LEFT_BAR = 0, BC_FIND_BY_RIGHT_BAR = 1, BC_FIND_BY_SLIDER = 2, BC_FIND_BY_CONTAINER = 3 };

    CKtvPBarContainer(CKtvPBarContainerManager* pManager = nullptr, CKtvPDockingControlBar* pLeftBar = nullptr,
                      CKtvPDockingControlBar* pRightBar = nullptr, CKtvPSlider* pSlider = nullptr);
    // Releases the tree below this node.
    ~CKtvPBarContainer() override;

    // --- virtual operations, in slot order -----------------------------------------------------
    void Serialize(CArchive& ar) override;
    virtual void GetWindowRect(CRect& rect, BOOL bIgnoreVisibility = FALSE) const;
    virtual void GetMinSize(CSize& size) const;
    virtual void GetMinSizeLeft(CSize& size) const;
    virtual void GetMinSizeRight(CSize& size) const;
    virtual int GetResizeStep() const;
    virtual void FillWithRemaining(CKtvPBaseControlBar* pBarToExclude, HDWP* pHdwp = nullptr);
    void BringBackHiddenPart(CKtvPBaseControlBar* pBar, BOOL bBeside = FALSE);
    virtual void RemoveControlBar(CKtvPBaseControlBar* pBar);
    virtual void DeleteControlBar(CKtvPBaseControlBar* pBar, int nSide);
    virtual void StoreRecentDockInfo(CKtvPDockingControlBar* pBar);
    virtual void Move(int x, int y);

    // The pane pinned away from this part, which stands empty until the pane
    // comes back: the layout is stored with the pane in its place, so a later
    // start pins it from there. For a group, the pane whose button leads its
    // group on the strip.
    CKtvPDockingControlBar* PinnedBarOf(BOOL bLeft) const;
    // Every pane pinned away from a part of this node or of a node below it.
    void GetPinnedBars(CObList& lst) const;
    // The bars of the parts of this node and of the nodes below it in the
    // order they stand in (left or top first), a pane pinned away from a
    // part in that part's place.
    void GetPartsInOrder(CObList& lst) const;

    // --- non-virtual operations ----------------------------------------------------------------
    // The left part's extent in nRoom (the slider left out), nWanted as far as
    // both parts keep their minimum; a room too small for both minimums is
    // shared in proportion to them, so the parts still tile it.
    static int FitLeftExtent(int nRoom, int nWanted, int nMinLeft, int nMinRight);
    void ResizeContainer(CRect rect, HDWP& hdwp);
    int StretchContainer(int nOffset, BOOL bHorz, BOOL bLeftBar, BOOL bMoveSlider, HDWP& hdwp);
    int MoveInnerSlider(int nOffset);
    // A part's extent across the split (its height below a horizontal slider).
    int PartExtent(BOOL bLeft) const;
    int ResizePart(int nOffset, BOOL bHorz, BOOL bLeftPart, HDWP& hdwp);
    int CalcAvailableSpace(CSize sizeStretch, BOOL bLeftBar) const;
    int CalcAvailablePartSpace(BOOL bHorz, BOOL bLeftPart) const;
    CKtvPBarContainer* AddRecentBar(CKtvPDockingControlBar* pBar);
    void AdjustParentSlider(int nOffset, HDWP& hdwp);
    void StoreRecentPercents();
    void KeepShareOf(CKtvPDockingControlBar* pBar, BOOL bLeft);
    void CheckSliderVisibility();
    BOOL IsEmpty() const;
    BOOL IsLeftPartEmpty(BOOL bCheckVisibility = FALSE) const;
    BOOL IsRightPartEmpty(BOOL bCheckVisibility = FALSE) const;
    BOOL IsVisible() const;
    CKtvPBarContainer* FindContainer(const void* pObject, BC_FIND_CRITERIA findCriteria);
    void SetBar(CKtvPDockingControlBar* pBar, BOOL bLeft);
    void SetContainer(CKtvPBarContainer* pContainer, BOOL bLeft);
    void ReplaceBarByNode(CKtvPDockingControlBar* pTargetBar, CKtvPBarContainer* pNode);
    void AddRef();
    DWORD Release();
    void CollapseIfEmpty();
    void ReleaseEmptyContainers();
    void ReleaseTree();
    void CopyVisible(const CKtvPBarContainer& src, CKtvPBarContainerManager& manager);
    void SetManager(CKtvPBarContainerManager* pManager, BOOL bRecursive = TRUE);
    BOOL SetBarByID(UINT nID, CKtvPDockingControlBar* pBar);
    CKtvPDockingControlBar* FindBarByTabID(UINT nID);
    CList<UINT, UINT>* GetSiblingBarIDs(CKtvPDockingControlBar* pBar);
    int CountNodes() const;
    int GetTotalRefCount() const;
    void RemoveInvalidBars();
    BOOL IsSliderHorz() const;
    BOOL SplitsAcrossRow() const;
    // The geometry a layout of this node goes on from and the one it last
    // laid out (see below), kept with a stored layout: a frame started at
    // another size than the one the layout was saved at lays the split out
    // from where the user left it, not from a size it only passed through.
    struct LayoutReference {
        int nExtent, nLeft, nLaidExtent, nLaidLeft;
    };
    BOOL GetLayoutReference(LayoutReference& reference) const;
    void SetLayoutReference(const LayoutReference& reference);

    CKtvPDockingControlBar* m_pBarLeft;
    CKtvPDockingControlBar* m_pBarRight;
    CKtvPSlider* m_pSlider;
    CKtvPBarContainer* m_pLeftContainer;
    CKtvPBarContainer* m_pRightContainer;
    CKtvPBarContainer* m_pParentContainer;
    CKtvPBarContainerManager* m_pContainerManager;
    int m_nSavedPercent;
    BOOL m_bSavedSliderHorz;
    int m_dwRefCount;
    DWORD m_dwSavedSliderStyle;
    CRect m_rectSavedSlider;
    int m_nSavedLeftBarID;
    int m_nSavedRightBarID;
    int m_nSavedSliderID;
    CList<UINT, UINT> m_lstLeftBarTabIDs;
    CList<UINT, UINT> m_lstRightBarTabIDs;
    CRect m_rectSaved;
    DWORD m_dwReserved;

    // A node that holds one pane alone, with no split, gives the pane to its
    // parent and goes: the pane lies in the layout as one docked beside
    // another does. Deletes the node when it goes.
    void GiveLonePaneToParent();

private:
    CWnd* DockSite() const;
    // In an auto-hide layout every part counts as visible.
    BOOL AllVisible() const;
    BOOL IsBarVisible(const CKtvPBaseControlBar* pBar) const;
    int SliderWidth() const;
    void OweNoRoomTo(CKtvPBaseControlBar* pBar, int nSide);
    BOOL ComeBackBeside(const CKtvPBarContainer* pPart, int nOwn);
    CRect PartRect(BOOL bLeft) const;
    int PartPercent(BOOL bLeft) const;
    void SetPartPercent(BOOL bLeft, int nPercent);
    void PartMinSize(BOOL bLeft, CSize& size) const;
    BOOL IsPartEmpty(BOOL bLeft, BOOL bCheckVisibility) const;
    void PlacePart(BOOL bLeft, const CRect& rect, HDWP& hdwp);
    // Returns the left part's extent it used.
    int LayoutParts(const CRect& rect, int nLeftExtent, HDWP& hdwp);
    int CountVisibleBarsExcept(const CKtvPBaseControlBar* pExcluded) const;
    int CountParts() const;
    // The root, its direct children and the node of the default slider never collapse.
    BOOL IsRoot() const;
    void CollapseInto();
    void SerializeBarField(CArchive& ar, CKtvPDockingControlBar* pBar);
    void LoadBarField(CArchive& ar, int& nSavedID, CList<UINT, UINT>& lstTabIDs, CKtvPDockingControlBar*& pBar);
    CRect StoredRectInDockSite(CKtvPDockingControlBar* pBar) const;

    // A node keeps the geometry it had when something other than a layout of
    // it last placed its parts (a stored layout read, a slider moved, a pane
    // docked or shown): its extent and its left part's. Every layout starts
    // from it, so the sizes the frame passes through, however small, leave
    // no trace: at the old size the split is where it was.
    BOOL m_bHasReference = FALSE;
    int m_nReferenceExtent = -1;
    int m_nReferenceLeft = -1;
    int m_nLaidExtent = -1;  // the node's extent and its left part's, as last laid out
    int m_nLaidLeft = -1;
    // The last layout had less room than the parts' minimums (the parts'
    // windows then show sizes of their own, which say nothing of the split),
    // and it was a layout of the node, which goes on from the reference.
    BOOL m_bLaidSqueezed = FALSE;
    BOOL m_bResizedSqueezed = FALSE;
    // A part hidden in its place was just shown again: the next layout goes
    // on from the reference.
    BOOL m_bPartBackInPlace = FALSE;

    CKtvPBarContainer(const CKtvPBarContainer&) = delete;
    CKtvPBarContainer& operator=(const CKtvPBarContainer&) = delete;
};
