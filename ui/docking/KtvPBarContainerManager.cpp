/*
 * Keeps the docking layout of one dock site: a tree of split nodes whose root this manager owns, a
 * list of its bars in the order they stand in the layout, and a list of its sliders. Docking calls
 * (InsertControlBar, AddContainerManagerToBar, AddControlBarToRecentContainer) find the node that
 * holds the target bar, split its rectangle with a new slider, and insert the new bars into the
 * list beside the target. Removal (RemoveControlBarFromContainer, ForgetBar) records each leaving
 * bar's siblings and the rectangles before removal, so the bar can come back to the same place.
 * Slider drags are bounded by GetMinMaxOffset and applied by OnMoveInnerSlider: an inner slider
 * moves inside its own node, while the default slider resizes the whole tree and keeps the outer
 * columns' extents. Serialize writes the tree and then the list of bar IDs, and on load it matches
 * those IDs back to live bars through the dock manager.
 */
#include "ui/docking/KtvPBarContainerManager.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CFrameWnd.h"
#include "ui/docking/KtvPBarContainer.h"
#include "ui/docking/KtvPBaseTabbedBar.h"
#include "ui/docking/KtvPDockManager.h"
#include "ui/docking/KtvPDockingControlBar.h"
#include "ui/docking/KtvPGlobalUtils.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "ui/docking/KtvPMultiMiniFrameWnd.h"
#include "ui/docking/KtvPSlider.h"

// Shared by every manager. It starts at 1 and only grows, because CreateSlider always raises it
// past any ID it hands out.
int CKtvPBarContainerManager::m_nNextSliderID = 1;

namespace {

// A plain cast with no type check. It is used only on lists that hold bars.
CKtvPBaseControlBar* BarAt(const CObList& list, POSITION pos)
{
    return static_cast<CKtvPBaseControlBar*>(list.GetAt(pos));
}

// Returns null both for null and for bars of any other kind. Callers use this to skip objects that
// are not docking bars.
CKtvPDockingControlBar* AsDockingBar(CObject* pObj)
{
    return pObj != nullptr && pObj->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))
               ? static_cast<CKtvPDockingControlBar*>(pObj)
               : nullptr;
}

}  // namespace

CKtvPBarContainerManager::CKtvPBarContainerManager()
    : m_pRootContainer(nullptr),
      m_pContainerRTC(nullptr),
      m_pDefaultSlider(nullptr),
      m_bDestroyRootContainer(TRUE),
      m_pDockSite(nullptr)
{
}

// The tree is the manager's; its sliders stop pointing back at it.
CKtvPBarContainerManager::~CKtvPBarContainerManager()
{
    // FALSE once AddContainerManagerToBar has taken this manager's tree without copying it. The
    // tree then belongs to the other manager, so nothing here is released and the sliders keep
    // their manager pointer.
    if (!m_bDestroyRootContainer)
        return;
    // Sliders are cut loose before the tree is deleted, so that no slider points back at a manager
    // that is gone.
    for (POSITION pos = m_lstSliders.GetHeadPosition(); pos != nullptr;) {
        if (auto* pSlider = dynamic_cast<CKtvPSlider*>(m_lstSliders.GetNext(pos)))
            pSlider->SetContainerManager(nullptr);
    }
    delete m_pRootContainer;
    m_pRootContainer = nullptr;
}

CKtvPBarContainer* CKtvPBarContainerManager::NewNode()
{
    CKtvPBarContainer* pNode = nullptr;
    // The owner can choose a derived node class. The base class is used when no class was given or
    // when creating the object yields null.
    if (m_pContainerRTC != nullptr) {
        pNode = static_cast<CKtvPBarContainer*>(m_pContainerRTC->CreateObject());
    }
    if (pNode == nullptr) {
        pNode = new CKtvPBarContainer;
    }
    // Not recursive, because a new node has no children yet.
    pNode->SetManager(this, FALSE);
    return pNode;
}

// Any existing tree is deleted and replaced by one empty node. This always returns TRUE.
BOOL CKtvPBarContainerManager::Create(CWnd* pParentWnd, CKtvPSlider* pDefaultSlider, CRuntimeClass* pContainerRTC)
{
    m_pDockSite = pParentWnd;
    m_pDefaultSlider = pDefaultSlider;
    m_pContainerRTC = pContainerRTC;
    delete m_pRootContainer;
    m_pRootContainer = NewNode();
    return TRUE;
}

void CKtvPBarContainerManager::Serialize(CArchive& ar)
{
    // With no root (before Create, or after the tree was handed away), nothing is written or read.
    if (m_pRootContainer == nullptr) {
        return;
    }
    if (ar.IsStoring()) {
        // Empty nodes are released first, so the stored tree holds only nodes with content.
        m_pRootContainer->ReleaseEmptyContainers();
        m_pRootContainer->Serialize(ar);
        // The bars in list order, except tabbed bars that have neither their own ID nor any tab.
        // Such a bar could not be written as an ID or as a tab ID.
        CObList lstStored;
        for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
            CKtvPBaseControlBar* pBar = BarAt(m_lstControlBars, pos);
            m_lstControlBars.GetNext(pos);
            if (!IsTablessTabbedBar(pBar)) {
                lstStored.AddTail(pBar);
            }
        }
        // A pane pinned away is stored where it comes back to: before the
        // part that follows its place in the layout. Stored last, it came
        // back last in the list after a restart, and a place taken among the
        // others then named the column out of order.
        CObList lstPinned;
        // These are the panes pinned away from any part of the tree. Some of them may already be
        // in lstStored.
        m_pRootContainer->GetPinnedBars(lstPinned);
        CObList lstInOrder;
        m_pRootContainer->GetPartsInOrder(lstInOrder);
        // Each pinned pane not yet stored goes before the first part that follows it in layout
        // order and is already stored; if no such part exists, it goes at the tail. Example: the
        // layout order is A,P,B with P pinned, and lstStored holds A,B. The walk from P reaches B,
        // which is stored, so the result is A,P,B.
        for (POSITION pos = lstPinned.GetHeadPosition(); pos != nullptr;) {
            CObject* pPinned = lstPinned.GetNext(pos);
            if (lstStored.Find(pPinned) != nullptr) {
                continue;
            }
            POSITION posBefore = nullptr;
            // The walk stops at the first stored part after the pane, or at the end of the list.
            // If the pane is not in lstInOrder, Find yields null, the loop never runs, and the
            // pane is added at the tail.
            for (POSITION posNext = lstInOrder.Find(pPinned); posNext != nullptr && posBefore == nullptr;) {
                lstInOrder.GetNext(posNext);
                if (posNext != nullptr) {
                    posBefore = lstStored.Find(lstInOrder.GetAt(posNext));
                }
            }
            if (posBefore != nullptr) {
                lstStored.InsertBefore(posBefore, pPinned);
            } else {
                lstStored.AddTail(pPinned);
            }
        }
        // Format: a count, then for each bar either its own ID, or -1 followed by the ID of its
        // first tab (0 when there is no first tab).
        ar << (int)lstStored.GetCount();
        for (POSITION pos = lstStored.GetHeadPosition(); pos != nullptr;) {
            auto* pBar = static_cast<CKtvPBaseControlBar*>(lstStored.GetNext(pos));
            const int nID = pBar->GetDlgCtrlID();
            if (nID != -1 && (UINT)nID != 0xFFFF) {
                ar << nID;
                continue;
            }
            // A bar without its own ID is identified by its first tab. On load, FindBarByTabID
            // finds the tabbed bar through that tab.
            ar << (int)-1;
            CWnd* pTab = static_cast<CKtvPBaseTabbedBar*>(pBar)->FindBarByTabNumber(0);
            ar << (int)(pTab != nullptr ? pTab->GetDlgCtrlID() : 0);
        }
        return;
    }
    // On load the tree is read first. Its nodes hold saved bar IDs that SetBarByID fills in below,
    // once each ID has been matched to a live bar.
    m_pRootContainer->Serialize(ar);
    CKtvPDockManager* pDockManager = LoadingDockManager();
    if (pDockManager == nullptr) {
        // Without a dock manager, IDs cannot be turned into bars, so the load throws an archive
        // exception instead of leaving a half-filled list.
        AfxThrowArchiveException(CArchiveException::genericException);
    }
    int nCount = 0;
    ar >> nCount;
    for (int i = 0; i < nCount; i++) {
        int nID = 0;
        ar >> nID;
        // A -1 entry carries a tab ID. Its tabbed bar is looked up inside the tree and only added
        // to the list; SetBarByID is not called for it. If no bar is found, the entry is skipped.
        if (nID == -1) {
            int nTabID = 0;
            ar >> nTabID;
            if (CKtvPDockingControlBar* pTabbed = m_pRootContainer->FindBarByTabID((UINT)nTabID)) {
                m_lstControlBars.AddTail(pTabbed);
            }
            continue;
        }
        // An ID that matches no bar, or matches a bar that is not a docking bar, is dropped. That
        // bar's place in the tree is then not filled by this loop.
        CKtvPDockingControlBar* pBar = AsDockingBar(pDockManager->FindBarByID((UINT)nID, TRUE));
        if (pBar != nullptr) {
            m_lstControlBars.AddTail(pBar);
            m_pRootContainer->SetBarByID((UINT)nID, pBar);
        }
    }
}

// TRUE only for a tabbed bar that has no ID of its own (-1 or 0xFFFF) and no tabs left.
BOOL CKtvPBarContainerManager::IsTablessTabbedBar(const CKtvPBaseControlBar* pBar)
{
    const int nID = pBar->GetDlgCtrlID();
    return (nID == -1 || (UINT)nID == 0xFFFF) && pBar->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar)) &&
           static_cast<const CKtvPBaseTabbedBar*>(pBar)->GetTabsNum() == 0;
}

// Prefers the dock manager of the default slider's frame. Otherwise it uses the dock site's
// parent, and it yields null when neither is available.
CKtvPDockManager* CKtvPBarContainerManager::LoadingDockManager() const
{
    if (m_pDefaultSlider != nullptr) {
        return globalUtils.GetDockManager(m_pDefaultSlider->GetDockSiteFrameWnd());
    }
    CWnd* pParent = m_pDockSite != nullptr ? m_pDockSite->GetParent() : nullptr;
    return pParent != nullptr ? globalUtils.GetDockManager(pParent) : nullptr;
}

// Docks every bar of srcManager beside pTargetBar on the dwAlignment side. With bCopy the visible
// part of the source tree is copied; otherwise the source tree itself is taken and srcManager is
// left with no root. Windows are re-parented first. If placement fails, they are re-parented back
// and a taken tree is returned to the source.
BOOL CKtvPBarContainerManager::AddContainerManagerToBar(CKtvPDockingControlBar* pTargetBar, DWORD dwAlignment,
                                                        CKtvPBarContainerManager& srcManager, BOOL bCopy)
{
    if (m_pRootContainer == nullptr || srcManager.m_pRootContainer == nullptr || pTargetBar == nullptr) {
        return FALSE;
    }
    POSITION posTarget = m_lstControlBars.Find(pTargetBar);
    BOOL bLeft = FALSE;
    CKtvPBarContainer* pTargetNode = FindContainer(pTargetBar, bLeft);
    // The target must be both in the bar list and in the tree; either lookup failing leaves
    // everything unchanged.
    if (posTarget == nullptr || pTargetNode == nullptr) {
        return FALSE;
    }
    CObList lstBars;
    CObList lstSliders;
    // The source's bar and slider lists are read before the tree is moved. These lists decide
    // which windows are re-parented and which entries join this manager's lists.
    srcManager.AddControlBarsToList(&lstBars, &lstSliders);
    // The pane the drag outline was drawn for: the layout docks as that showed.
    CKtvPBaseControlBar* pFirst = srcManager.GetFirstVisibleBar();
    // The first visible bar (or else the first bar) decides RowGrowth. If it is not a docking bar,
    // AsDockingBar yields null and RowGrowth gives 0, so the tree just shares the target's room.
    CKtvPDockingControlBar* pFirstOfTree = AsDockingBar(pFirst != nullptr ? pFirst : srcManager.GetFirstBar());
    CKtvPBarContainer* pSrcTree = srcManager.m_pRootContainer;
    if (bCopy) {
        pSrcTree = new CKtvPBarContainer(this);
        pSrcTree->CopyVisible(*srcManager.m_pRootContainer, *this);
    } else {
        // The source manager no longer owns its tree, so its destructor skips it.
        srcManager.m_bDestroyRootContainer = FALSE;
        srcManager.m_pRootContainer = nullptr;
    }
    pSrcTree->SetManager(this, TRUE);
    // Re-parented before placement, because SplitTargetRect measures and moves the windows in this
    // dock site's client coordinates.
    globalUtils.SetNewParent(lstBars, m_pDockSite, FALSE);
    globalUtils.SetNewParent(lstSliders, m_pDockSite, FALSE);

    if (!PlaceNodeNextToBar(pSrcTree, pTargetBar, dwAlignment, pFirstOfTree)) {
        CWnd* pSrcSite = srcManager.GetDockSite();
        globalUtils.SetNewParent(lstBars, pSrcSite, FALSE);
        globalUtils.SetNewParent(lstSliders, pSrcSite, FALSE);
        if (!bCopy) {
            // Ownership of the taken tree goes back to the source, together with the right to
            // delete it in its destructor.
            srcManager.m_pRootContainer = pSrcTree;
            srcManager.m_bDestroyRootContainer = TRUE;
        }
        return FALSE;
    }
    // A floating frame of one pane (or one group) docks that pane beside the
    // target, as a pane docked there straight does: in a node of its own it
    // is laid out apart from the row when it comes back from a pin.
    pSrcTree->GiveLonePaneToParent();
    // For left or top, each bar is inserted before the fixed target position; for right or bottom,
    // posTarget advances to each inserted bar. Either way the bars keep their own order. Example:
    // target T with bars X,Y gives X,Y,T on the left and T,X,Y on the right.
    const BOOL bBefore = dwAlignment == CBRS_ALIGN_LEFT || dwAlignment == CBRS_ALIGN_TOP;
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        CObject* pBar = lstBars.GetNext(pos);
        if (bBefore) {
            m_lstControlBars.InsertBefore(posTarget, pBar);
        } else {
            posTarget = m_lstControlBars.InsertAfter(posTarget, pBar);
        }
    }
    for (POSITION pos = lstSliders.GetHeadPosition(); pos != nullptr;) {
        auto* pSlider = static_cast<CKtvPSlider*>(lstSliders.GetNext(pos));
        // Each slider now points back at this manager, which takes over moving it.
        pSlider->SetContainerManager(this);
        m_lstSliders.AddTail(pSlider);
    }
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        if (CKtvPDockingControlBar* pBar = AsDockingBar(lstBars.GetNext(pos))) {
            pBar->ShowCaption(TRUE);
            pBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        }
    }
    // Slider visibility is checked again and the current shares are stored as the recent percents,
    // so later resizes keep the new split.
    m_pRootContainer->CheckSliderVisibility();
    m_pRootContainer->StoreRecentPercents();
    return TRUE;
}

BOOL CKtvPBarContainerManager::AddContainerManager(CKtvPBarContainerManager& srcManager, BOOL bOuterEdge)
{
    // Works only into an empty root. The visible copy of the source tree becomes the root's left
    // part.
    if (m_pRootContainer == nullptr || !m_pRootContainer->IsEmpty() || srcManager.m_pRootContainer == nullptr) {
        return FALSE;
    }
    CKtvPDockManager* pDockManager = globalUtils.GetDockManager(m_pDockSite);
    if (pDockManager == nullptr) {
        return FALSE;
    }
    CObList lstBars;
    CObList lstSliders;
    srcManager.AddControlBarsToList(&lstBars, &lstSliders);
    auto* pCopy = new CKtvPBarContainer(this);
    pCopy->CopyVisible(*srcManager.m_pRootContainer, *this);
    m_pRootContainer->SetContainer(pCopy, TRUE);
    pCopy->SetManager(this, TRUE);

    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPBaseControlBar*>(lstBars.GetNext(pos));
        // Bars that the copy does not hold (for example, hidden ones that CopyVisible leaves out)
        // stay with the source manager.
        if (pCopy->FindContainer(pBar, CKtvPBarContainer::BC_FIND_BY_LEFT_BAR) == nullptr &&
            pCopy->FindContainer(pBar, CKtvPBarContainer::BC_FIND_BY_RIGHT_BAR) == nullptr) {
            continue;
        }
        CRect rect;
        pBar->GetWindowRect(rect);
        pBar->SetParent(m_pDockSite);
        m_pDockSite->ScreenToClient(rect);
        pBar->MoveWindow(rect.left - rect.Width(), rect.top + rect.Height(), rect.Width(), rect.Height(), TRUE);
        m_lstControlBars.AddTail(pBar);
    }
    for (POSITION pos = lstSliders.GetHeadPosition(); pos != nullptr;) {
        auto* pSlider = static_cast<CKtvPSlider*>(lstSliders.GetNext(pos));
        // In the same way, only sliders that split a node of the copy move to this dock site.
        if (pCopy->FindContainer(pSlider, CKtvPBarContainer::BC_FIND_BY_SLIDER) == nullptr) {
            continue;
        }
        pSlider->SetParent(m_pDockSite);
        pSlider->SetContainerManager(this);
        m_lstSliders.AddTail(pSlider);
    }
    // Every listed bar takes the default slider's handle and alignment when there is a default
    // slider. It is then registered with the dock manager, with bOuterEdge passed both inverted
    // and as given.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        CKtvPDockingControlBar* pBar = AsDockingBar(m_lstControlBars.GetNext(pos));
        if (pBar == nullptr) {
            continue;
        }
        if (m_pDefaultSlider != nullptr) {
            pBar->SetDefaultSlider(m_pDefaultSlider->GetSafeHwnd());
            pBar->SetBarAlignment(m_pDefaultSlider->GetCurrentAlignment());
        }
        pDockManager->AddControlBar(pBar, !bOuterEdge, FALSE, bOuterEdge);
        pBar->ShowCaption(TRUE);
    }
    m_pRootContainer->CheckSliderVisibility();
    m_pRootContainer->StoreRecentPercents();
    return TRUE;
}

// Attaches each docking bar of the source as a tab. After an attach that reports a tabbed bar,
// that tabbed bar becomes the target, so later bars join the same group. Returns TRUE if any
// attach returned non-null.
BOOL CKtvPBarContainerManager::AddContainerManagerAsTabs(CKtvPDockingControlBar* pTargetBar,
                                                         CKtvPBarContainerManager& srcManager)
{
    if (pTargetBar == nullptr) {
        return FALSE;
    }
    CObList lstBars;
    srcManager.AddControlBarsToList(&lstBars, nullptr);
    CKtvPDockingControlBar* pTarget = pTargetBar;
    BOOL bAny = FALSE;
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        CKtvPDockingControlBar* pBar = AsDockingBar(lstBars.GetNext(pos));
        if (pBar == nullptr) {
            continue;
        }
        CKtvPDockingControlBar* pTabbed = nullptr;
        if (pBar->AttachToTabbedBar(pTarget, KTVP_DM_MOUSE, TRUE, &pTabbed) != nullptr) {
            bAny = TRUE;
        }
        if (pTabbed != nullptr) {
            pTarget = pTabbed;
        }
    }
    return bAny;
}

// Puts the bar in the root's left part and appends it to the list. Does nothing with no root or a
// null bar.
void CKtvPBarContainerManager::AddControlBar(CKtvPBaseControlBar* pBar)
{
    if (m_pRootContainer == nullptr || pBar == nullptr) {
        return;
    }
    m_pRootContainer->SetBar(AsDockingBar(pBar), TRUE);
    m_lstControlBars.AddTail(pBar);
}

// Brings a bar back to pRecentContainer, which must still lie in this tree. Returns the bar that
// now holds the layout place: the bar itself, its tabbed bar when it went into a tab, or null when
// it could not be placed.
CKtvPBaseControlBar* CKtvPBarContainerManager::AddControlBarToRecentContainer(CKtvPBaseControlBar* pBarToAdd,
                                                                              CKtvPBarContainer* pRecentContainer)
{
    CKtvPDockingControlBar* pBar = AsDockingBar(pBarToAdd);
    if (m_pRootContainer == nullptr || pBar == nullptr || pRecentContainer == nullptr ||
        m_pRootContainer->FindContainer(pRecentContainer, CKtvPBarContainer::BC_FIND_BY_CONTAINER) == nullptr) {
        return nullptr;
    }
    // A node that still has a part but no slider gets its saved slider back. An empty node instead
    // gets the saved sliders of its ancestors (up to, but not including, the root) recreated,
    // because the returning bar makes them split again.
    if (!pRecentContainer->IsEmpty() && pRecentContainer->m_pSlider == nullptr) {
        RecreateSlider(pRecentContainer);
    } else if (pRecentContainer->IsEmpty()) {
        for (CKtvPBarContainer* pNode = pRecentContainer->m_pParentContainer;
             pNode != nullptr && pNode != m_pRootContainer; pNode = pNode->m_pParentContainer) {
            if (pNode->m_pSlider == nullptr && pNode->m_dwSavedSliderStyle != 0) {
                RecreateSlider(pNode);
            }
        }
    }
    // A recent node without a slider but with its other part present needs one to split again.
    if (pRecentContainer->m_pSlider == nullptr && !pRecentContainer->IsEmpty()) {
        pRecentContainer->m_pSlider = CreateSlider(CRect(0, 0, CKtvPSlider::m_nDefaultWidth,
                                                         CKtvPSlider::m_nDefaultWidth),
                                                   pRecentContainer->m_bSavedSliderHorz ? KTVP_SS_HORZ : KTVP_SS_VERT);
    }
    // AddRecentBar chooses the part the bar goes into. Null means the bar could not be placed
    // anywhere.
    CKtvPBarContainer* pPlaced = pRecentContainer->AddRecentBar(pBar);
    if (pPlaced == nullptr) {
        return nullptr;
    }
    BOOL bLeft = FALSE;
    // The bar is neither a left nor a right bar of any node.
    if (FindContainer(pBar, bLeft) == nullptr) {
        // The bar went into a tab: the tabbed bar holds the layout place.
        return pBar->GetParentTabbedBar() != nullptr ? static_cast<CKtvPBaseControlBar*>(pBar->GetParentTabbedBar())
                                                     : nullptr;
    }
    m_pRootContainer->CheckSliderVisibility();
    // A bar not yet listed goes after the last of its recorded earlier siblings that is still
    // listed, or at the head if none is. Example: the recorded siblings are A,B,P,C and the list
    // holds A,C. A is found, B is not, and the walk stops at P, so P follows A and the list
    // becomes A,P,C.
    if (m_lstControlBars.Find(pBar) == nullptr) {
        POSITION posAfter = nullptr;
        // The flag is TRUE unless the dock site is a mini frame. This matches the bDocked value
        // ForgetBar stores with, so the siblings read back are the ones recorded for this kind of
        // site.
        CList<HWND, HWND>& lstSiblings = pBar->GetRecentDockInfo().GetSiblingWnds(
            m_pDockSite == nullptr || !m_pDockSite->IsKindOf(RUNTIME_CLASS(CKtvPMiniFrameWnd)));
        for (POSITION pos = lstSiblings.GetHeadPosition(); pos != nullptr;) {
            const HWND hWnd = lstSiblings.GetNext(pos);
            if (hWnd == pBar->GetSafeHwnd()) {
                break;
            }
            if (POSITION posFound = m_lstControlBars.Find(CWnd::FromHandlePermanent(hWnd))) {
                posAfter = posFound;
            }
        }
        if (posAfter != nullptr) {
            m_lstControlBars.InsertAfter(posAfter, pBar);
        } else {
            m_lstControlBars.AddHead(pBar);
        }
    }
    return pBar;
}

void CKtvPBarContainerManager::RecreateSlider(CKtvPBarContainer* pNode)
{
    // A saved style of 0 means the node had no slider to restore, so m_pSlider stays as it was.
    if (pNode->m_dwSavedSliderStyle == 0) {
        return;
    }
    pNode->m_pSlider = CreateSlider(pNode->m_rectSavedSlider, pNode->m_dwSavedSliderStyle);
}

BOOL CKtvPBarContainerManager::InsertControlBar(CKtvPBaseControlBar* pBarToInsert, CKtvPBaseControlBar* pTargetBar,
                                                DWORD dwAlignment)
{
    CKtvPDockingControlBar* pNew = AsDockingBar(pBarToInsert);
    CKtvPDockingControlBar* pTarget = AsDockingBar(pTargetBar);
    POSITION posTarget = m_lstControlBars.Find(pTargetBar);
    // Both bars must be docking bars, and the target must be listed. Only the four side alignments
    // are accepted.
    if (m_pRootContainer == nullptr || pNew == nullptr || pTarget == nullptr || posTarget == nullptr) {
        return FALSE;
    }
    if (dwAlignment != CBRS_ALIGN_LEFT && dwAlignment != CBRS_ALIGN_TOP && dwAlignment != CBRS_ALIGN_RIGHT &&
        dwAlignment != CBRS_ALIGN_BOTTOM) {
        return FALSE;
    }
    CRect rectNew;
    pNew->GetWindowRect(rectNew);
    CSize sizeMin;
    pNew->GetMinSize(sizeMin);
    // The new part's size is its window size, raised to its minimum in each direction.
    CSize sizeNew(std::max((int)rectNew.Width(), (int)sizeMin.cx), std::max((int)rectNew.Height(), (int)sizeMin.cy));
    // Across a frame side's row the pane comes at its docked size: the row
    // grows by it (the dock manager keeps the document area its room).
    const int nGrowth = RowGrowth(pNew, dwAlignment);
    // When the row grows, the across-row extent becomes the docked extent. Example: with a docked
    // height of 200 and slider width w, nGrowth is 200+w and cy is set back to 200.
    if (nGrowth > 0) {
        const BOOL bVertSplit = dwAlignment == CBRS_ALIGN_TOP || dwAlignment == CBRS_ALIGN_BOTTOM;
        (bVertSplit ? sizeNew.cy : sizeNew.cx) = nGrowth - CKtvPSlider::m_nDefaultWidth;
        GrowRow(nGrowth, pTarget);
    }
    // bWholeSize is TRUE when the row grew. The part then keeps its whole size instead of at most
    // half the target's.
    CKtvPBarContainer* pNode = SplitTargetRect(pTarget, sizeNew, dwAlignment, pNew, nullptr, nGrowth > 0);
    if (pNode == nullptr) {
        return FALSE;
    }
    // The list follows the layout: a part placed left or top is listed before the target, any
    // other after it.
    const BOOL bBefore = dwAlignment == CBRS_ALIGN_LEFT || dwAlignment == CBRS_ALIGN_TOP;
    if (bBefore) {
        m_lstControlBars.InsertBefore(posTarget, pNew);
    } else {
        m_lstControlBars.InsertAfter(posTarget, pNew);
    }
    return TRUE;
}

// How much a frame side's row grows when the pane is put beside one of its
// panes across the row (below or above a pane of the bottom row): the pane's
// docked size and a slider; 0 along the row, or where no frame side holds it.
int CKtvPBarContainerManager::RowGrowth(CKtvPDockingControlBar* pNew, DWORD dwAlignment) const
{
    // Only a default slider in its default mode stands for a frame side's row. Every other case
    // returns 0, and the pane then shares the target's room.
    if (m_pDefaultSlider == nullptr || pNew == nullptr || !m_pDefaultSlider->IsDefault()) {
        return 0;
    }
    const DWORD dwRow = m_pDefaultSlider->GetCurrentAlignment();
    const BOOL bRowHorz = dwRow == CBRS_ALIGN_TOP || dwRow == CBRS_ALIGN_BOTTOM;
    const BOOL bVertSplit = dwAlignment == CBRS_ALIGN_TOP || dwAlignment == CBRS_ALIGN_BOTTOM;
    // The row grows only for a split across it. Example: for a bottom row and a pane docked above
    // one of its panes, bRowHorz and bVertSplit are both TRUE, so the row grows.
    if (bRowHorz != bVertSplit) {
        return 0;
    }
    CSize sizeMin;
    pNew->GetMinSize(sizeMin);
    const CSize sizeDocked = pNew->GetLastDockedSize();
    // The last docked extent, but never below the pane's minimum.
    const int nDocked = bVertSplit ? std::max(sizeDocked.cy, sizeMin.cy) : std::max(sizeDocked.cx, sizeMin.cx);
    int nGrowth = nDocked + CKtvPSlider::m_nDefaultWidth;
    // No more than the document area can spare: short of that the pane shares the target's room.
    if (CKtvPDockManager* pDockManager = globalUtils.GetDockManager(m_pDockSite)) {
        const CRect rectDocument = pDockManager->GetClientAreaBounds();
        const CSize sizeMinDocument = pDockManager->GetMinDocumentArea();
        const int nSpare = bRowHorz ? rectDocument.Height() - sizeMinDocument.cy
                                    : rectDocument.Width() - sizeMinDocument.cx;
        // Capped by what the document area can spare, and never negative. Example: a document
        // height of 300 with a minimum of 100 spares 200, so a wanted 250+w becomes 200.
        nGrowth = std::min(nGrowth, std::max(0, nSpare));
    }
    return nGrowth;
}

// The frame side's row grows away from the frame's edge (its default slider
// moves), for a part to come beside the target: the growth goes to the
// target's side at each split along the row, the other parts there keep
// their extents, as the drag outline showed them.
void CKtvPBarContainerManager::GrowRow(int nGrowth, CKtvPDockingControlBar* pTarget)
{
    // m_pDefaultSlider is not checked here. Callers only call GrowRow after RowGrowth returned
    // more than 0, which requires a default slider.
    const DWORD dwRow = m_pDefaultSlider->GetCurrentAlignment();
    const BOOL bRowHorz = dwRow == CBRS_ALIGN_TOP || dwRow == CBRS_ALIGN_BOTTOM;
    struct KeptPart {
        CKtvPBarContainer* pNode;
        BOOL bTargetLeft;
        int nOtherExtent;
    };
    std::vector<KeptPart> kept;
    BOOL bLeft = FALSE;
    // Walks up from the target's node to the root. At each split across the row whose other part
    // shows, it records that other part's extent, so the part can be restored after the row grows.
    for (CKtvPBarContainer* pNode = FindContainer(pTarget, bLeft); pNode != nullptr;) {
        const BOOL bOtherShown = bLeft ? !pNode->IsRightPartEmpty(TRUE) : !pNode->IsLeftPartEmpty(TRUE);
        if (pNode->m_pSlider != nullptr && pNode->IsSliderHorz() == bRowHorz && bOtherShown) {
            kept.push_back({pNode, bLeft, pNode->PartExtent(!bLeft)});
        }
        CKtvPBarContainer* pParent = pNode->m_pParentContainer;
        // Says whether this node is its parent's left child; the next pass uses this as the
        // target's side.
        bLeft = pParent != nullptr && pParent->m_pLeftContainer == pNode;
        pNode = pParent;
    }
    // A bottom or right row grows by moving its edge towards smaller coordinates, so the offset is
    // negated.
    const int nOffset = dwRow == CBRS_ALIGN_BOTTOM || dwRow == CBRS_ALIGN_RIGHT ? -nGrowth : nGrowth;
    HDWP hdwp = nullptr;
    OnMoveInnerSlider(m_pDefaultSlider, 0, nOffset, hdwp);
    // From the root down: a split laid out again lays out the parts below it.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        const int nNow = it->pNode->PartExtent(!it->bTargetLeft);
        if (nNow != it->nOtherExtent) {
            // Moves the slider back until the other part has its old extent again. Example: a
            // right part that was 150 and is now 190 gives an offset of +40; a left part that
            // changed the same way gives -40.
            it->pNode->MoveInnerSlider(it->bTargetLeft ? nNow - it->nOtherExtent : it->nOtherExtent - nNow);
        }
    }
}

BOOL CKtvPBarContainerManager::PlaceNodeNextToBar(CKtvPBarContainer* pTree, CKtvPDockingControlBar* pTarget,
                                                  DWORD dwAlignment, CKtvPDockingControlBar* pFirstOfTree)
{
    CSize sizeMin;
    // The tree's size is its window size, raised to its minimum.
    pTree->GetMinSize(sizeMin);
    CRect rectTree;
    pTree->GetWindowRect(rectTree);
    CSize size(std::max((int)rectTree.Width(), (int)sizeMin.cx), std::max((int)rectTree.Height(), (int)sizeMin.cy));
    // Across a frame side's row a floating layout docks as a single pane
    // does: at its docked size, the row growing by it, not in half the target.
    const int nGrowth = RowGrowth(pFirstOfTree, dwAlignment);
    if (nGrowth > 0) {
        const BOOL bVertSplit = dwAlignment == CBRS_ALIGN_TOP || dwAlignment == CBRS_ALIGN_BOTTOM;
        LONG& nAcross = bVertSplit ? size.cy : size.cx;
        // The across-row extent is the growth less a slider, but never below the tree's minimum
        // across the row.
        nAcross = std::max((int)(nGrowth - CKtvPSlider::m_nDefaultWidth), (int)(bVertSplit ? sizeMin.cy : sizeMin.cx));
        GrowRow(nGrowth, pTarget);
    }
    return SplitTargetRect(pTarget, size, dwAlignment, nullptr, pTree, nGrowth > 0) != nullptr;
}

// Splits the target's rectangle between it and a new bar or node of the given
// size on the given side, with a new inner slider; the new node takes the
// target's place in the tree. NULL, and nothing changed, when the slider cannot be made.
CKtvPBarContainer* CKtvPBarContainerManager::SplitTargetRect(CKtvPDockingControlBar* pTarget, CSize sizeNew,
                                                             DWORD dwAlignment, CKtvPDockingControlBar* pNewBar,
                                                             CKtvPBarContainer* pNewTree, BOOL bWholeSize)
{
    BOOL bTargetLeft = FALSE;
    CKtvPBarContainer* pHolder = FindContainer(pTarget, bTargetLeft);
    if (pHolder == nullptr) {
        return nullptr;
    }
    CRect T;
    // Converted to the dock site's client coordinates, because the slider is created and the
    // windows are moved in them.
    pTarget->GetWindowRect(T);
    m_pDockSite->ScreenToClient(T);
    const int w = CKtvPSlider::m_nDefaultWidth;
    const BOOL bVertSplit = dwAlignment == CBRS_ALIGN_TOP || dwAlignment == CBRS_ALIGN_BOTTOM;
    const int nExtent = bVertSplit ? T.Height() : T.Width();
    const int nSize = bVertSplit ? sizeNew.cy : sizeNew.cx;
    // The new part takes its size, or half the target's when it only shares the target's room.
    const int nWanted = bWholeSize ? nSize : std::min(nExtent / 2, nSize);
    // Neither part goes below its minimum; a target too small for both shares its room fairly.
    CSize sizeNewMin(0, 0);
    if (pNewBar != nullptr) {
        pNewBar->GetMinSize(sizeNewMin);
    } else {
        pNewTree->GetMinSize(sizeNewMin);
    }
    CSize sizeTargetMin;
    pTarget->GetMinSize(sizeTargetMin);
    const int nNewMin = bVertSplit ? sizeNewMin.cy : sizeNewMin.cx;
    const int nTargetMin = bVertSplit ? sizeTargetMin.cy : sizeTargetMin.cx;
    // The new part's minimum is passed as the left minimum whatever the side, so l is always the
    // new part's extent. Example: with w = 4 and nWanted = 200, the room is 396, so l = 200 and
    // the target keeps 196, if both minimums allow it.
    const int l = CKtvPBarContainer::FitLeftExtent(nExtent - w, nWanted, nNewMin, nTargetMin);
    // Nothing has been created or moved yet, so failing here leaves the layout as it was.
    if (l <= 0 || nExtent - w - l <= 0) {
        return nullptr;
    }
    CRect rectNew = T;
    CRect rectSlider = T;
    CRect rectTarget = T;
    // The new part takes l pixels on the named side, the slider comes next, and the target keeps
    // the rest. Right and bottom mirror this from the far edge. Any other alignment is laid out as
    // bottom.
    switch (dwAlignment) {
    case CBRS_ALIGN_LEFT:
        rectNew.right = T.left + l;
        rectSlider.left = rectNew.right;
        rectSlider.right = rectSlider.left + w;
        rectTarget.left = rectSlider.right;
        break;
    case CBRS_ALIGN_TOP:
        rectNew.bottom = T.top + l;
        rectSlider.top = rectNew.bottom;
        rectSlider.bottom = rectSlider.top + w;
        rectTarget.top = rectSlider.bottom;
        break;
    case CBRS_ALIGN_RIGHT:
        rectNew.left = T.right - l;
        rectSlider.right = rectNew.left;
        rectSlider.left = rectSlider.right - w;
        rectTarget.right = rectSlider.left;
        break;
    default:
        rectNew.top = T.bottom - l;
        rectSlider.bottom = rectNew.top;
        rectSlider.top = rectSlider.bottom - w;
        rectTarget.bottom = rectSlider.top;
        break;
    }
    // A top or bottom split gets a horizontal slider.
    CKtvPSlider* pSlider = CreateSlider(rectSlider, bVertSplit ? KTVP_SS_HORZ : KTVP_SS_VERT);
    if (pSlider == nullptr) {
        return nullptr;
    }
    // The windows move only after the slider exists, so a failed slider creation leaves them where
    // they were.
    pTarget->MoveControlBar(rectTarget, TRUE, nullptr);
    if (pNewBar != nullptr) {
        pNewBar->MoveControlBar(rectNew, TRUE, nullptr);
    } else {
        HDWP hdwp = nullptr;
        pNewTree->ResizeContainer(rectNew, hdwp);
        pNewTree->Move(rectNew.left, rectNew.top);
    }
    // The new node holds the target and the new part in layout order, then takes the target's
    // place in the holder. The holder's part therefore now holds the whole split.
    CKtvPBarContainer* pNode = NewNode();
    pNode->m_pSlider = pSlider;
    const BOOL bNewFirst = dwAlignment == CBRS_ALIGN_LEFT || dwAlignment == CBRS_ALIGN_TOP;
    pNode->SetBar(pTarget, !bNewFirst);
    if (pNewBar != nullptr) {
        pNode->SetBar(pNewBar, bNewFirst);
    } else {
        pNode->SetContainer(pNewTree, bNewFirst);
    }
    pHolder->ReplaceBarByNode(pTarget, pNode);
    return pNode;
}

void CKtvPBarContainerManager::OnMoveInnerSlider(CKtvPSlider* pSlider, UINT, int nOffset, HDWP& hdwp)
{
    if (m_pRootContainer == nullptr || pSlider == nullptr) {
        return;
    }
    // An inner slider is moved by its own node. The offset is not bounded here; GetMinMaxOffset
    // bounds what the tracker sends.
    if (pSlider != m_pDefaultSlider) {
        if (CKtvPBarContainer* pNode =
                m_pRootContainer->FindContainer(pSlider, CKtvPBarContainer::BC_FIND_BY_SLIDER)) {
            pNode->MoveInnerSlider(nOffset);
        }
        return;
    }
    // The row's edge towards the documents moves: at each split across the
    // row only the part next to the documents changes, the parts farther out
    // keep their extents, as a row grown for a pane does (GrowRow). The edge
    // goes no farther from the documents than those parts' minimums allow.
    const DWORD dwRow = pSlider->GetCurrentAlignment();
    // For a left or top row the frame's edge is at the left or top, so the outer part of each
    // split is its left part.
    const BOOL bOuterLeft = dwRow == CBRS_ALIGN_LEFT || dwRow == CBRS_ALIGN_TOP;
    const std::vector<CKtvPBarContainer*> splits = SplitsAlongDocumentsEdge(dwRow);
    if (!splits.empty()) {
        const int nRoom = EdgeShrinkRoom(splits, dwRow);
        // The offset is clamped so the edge comes no closer to the frame's edge than nRoom allows.
        // Example: with nRoom 30, an offset of -50 on a left row becomes -30.
        nOffset = bOuterLeft ? std::max(nOffset, -nRoom) : std::min(nOffset, nRoom);
    }
    CRect rect;
    m_pRootContainer->GetWindowRect(rect);
    CSize sizeMin;
    m_pRootContainer->GetMinSize(sizeMin);
    // Moves the root's edge that faces the documents, keeping the root at least its minimum size.
    // Any other alignment leaves the layout as it is.
    switch (dwRow) {
    case CBRS_ALIGN_LEFT:
        rect.right = std::max(rect.right + nOffset, rect.left + (int)sizeMin.cx);
        break;
    case CBRS_ALIGN_TOP:
        rect.bottom = std::max(rect.bottom + nOffset, rect.top + (int)sizeMin.cy);
        break;
    case CBRS_ALIGN_RIGHT:
        rect.left = std::min(rect.left + nOffset, rect.right - (int)sizeMin.cx);
        break;
    case CBRS_ALIGN_BOTTOM:
        rect.top = std::min(rect.top + nOffset, rect.bottom - (int)sizeMin.cy);
        break;
    default:
        return;
    }
    m_pDockSite->ScreenToClient(rect);
    if (splits.empty()) {
        ResizeBarContainers(rect, hdwp);
        return;
    }
    // The outer extents are recorded before the resize, so they can be restored afterwards.
    std::vector<int> outerExtents;
    for (CKtvPBarContainer* pNode : splits) {
        outerExtents.push_back(pNode->PartExtent(bOuterLeft));
    }
    // Moved now, not deferred: the extents are measured on the windows.
    HDWP hdwpNow = nullptr;
    ResizeBarContainers(rect, hdwpNow);
    // From the root down: a split laid out again lays out the parts below it.
    for (size_t i = 0; i < splits.size(); ++i) {
        const int nNow = splits[i]->PartExtent(bOuterLeft);
        if (nNow != outerExtents[i]) {
            // Gives each outer part its old extent back. Example: for a left row, an outer part
            // that grew from 150 to 180 gets an offset of -30.
            splits[i]->MoveInnerSlider(bOuterLeft ? outerExtents[i] - nNow : nNow - outerExtents[i]);
        }
    }
}

// The splits across a frame side's row whose parts both show, on the way
// from the root to the documents' edge: at each, the part towards the frame's
// edge lies farther out, the other reaches the documents. Root first.
std::vector<CKtvPBarContainer*> CKtvPBarContainerManager::SplitsAlongDocumentsEdge(DWORD dwRow) const
{
    std::vector<CKtvPBarContainer*> splits;
    if (m_pRootContainer == nullptr) {
        return splits;
    }
    const BOOL bRowHorz = dwRow == CBRS_ALIGN_TOP || dwRow == CBRS_ALIGN_BOTTOM;
    const BOOL bOuterLeft = dwRow == CBRS_ALIGN_LEFT || dwRow == CBRS_ALIGN_TOP;
    // Depth-first with an explicit stack. A node is pushed only after its parent has been taken,
    // so each parent is listed before any split below it.
    std::vector<CKtvPBarContainer*> nodes{m_pRootContainer};
    while (!nodes.empty()) {
        CKtvPBarContainer* pNode = nodes.back();
        nodes.pop_back();
        const BOOL bLeftShown = !pNode->IsLeftPartEmpty(TRUE);
        const BOOL bRightShown = !pNode->IsRightPartEmpty(TRUE);
        const BOOL bAcrossRow = pNode->m_pSlider != nullptr && pNode->IsSliderHorz() == bRowHorz;
        if (bLeftShown && bRightShown && bAcrossRow) {
            splits.push_back(pNode);
        }
        // Below, the parts that reach the documents' edge.
        if (bLeftShown && pNode->m_pLeftContainer != nullptr && !(bAcrossRow && bRightShown && bOuterLeft)) {
            nodes.push_back(pNode->m_pLeftContainer);
        }
        if (bRightShown && pNode->m_pRightContainer != nullptr && !(bAcrossRow && bLeftShown && !bOuterLeft)) {
            nodes.push_back(pNode->m_pRightContainer);
        }
    }
    return splits;
}

// How far the documents' edge can come towards the frame's edge with the
// splits' outer parts kept: the least any part next to the documents has
// beyond its minimum.
int CKtvPBarContainerManager::EdgeShrinkRoom(const std::vector<CKtvPBarContainer*>& splits, DWORD dwRow)
{
    const BOOL bRowHorz = dwRow == CBRS_ALIGN_TOP || dwRow == CBRS_ALIGN_BOTTOM;
    const BOOL bOuterLeft = dwRow == CBRS_ALIGN_LEFT || dwRow == CBRS_ALIGN_TOP;
    int nRoom = INT_MAX;
    for (CKtvPBarContainer* pNode : splits) {
        CSize sizeMin;
        if (bOuterLeft) {
            pNode->GetMinSizeRight(sizeMin);
        } else {
            pNode->GetMinSizeLeft(sizeMin);
        }
        const int nMin = bRowHorz ? sizeMin.cy : sizeMin.cx;
        // The inner part is the right part for a left or top row. Example: inner parts of 120 and
        // 90 with minimums 100 and 50 leave 20 and 40, so the room is 20.
        nRoom = std::min(nRoom, std::max(0, pNode->PartExtent(!bOuterLeft) - nMin));
    }
    return nRoom;
}

void CKtvPBarContainerManager::GetWindowRect(CRect& rect) const
{
    rect.SetRectEmpty();
    if (m_pRootContainer != nullptr) {
        m_pRootContainer->GetWindowRect(rect);
    }
}

void CKtvPBarContainerManager::GetAvailableSpace(CRect& rect) const
{
    CRect rectLayout;
    GetWindowRect(rectLayout);
    rect = rectLayout;
    // Each bar's and slider's rectangle is subtracted in turn. SubtractRect leaves the rectangle
    // as it was unless the subtracted one covers a whole side of it.
    auto cut = [&rect](const CObList& list) {
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            auto* pWnd = static_cast<CWnd*>(list.GetNext(pos));
            CRect r;
            pWnd->GetWindowRect(r);
            CRect rectRest;
            rectRest.SubtractRect(rect, r);
            rect = rectRest;
        }
    };
    cut(m_lstControlBars);
    cut(m_lstSliders);
}

BOOL CKtvPBarContainerManager::RemoveControlBarFromContainer(CKtvPBaseControlBar* pBar)
{
    if (m_pRootContainer == nullptr) {
        return FALSE;
    }
    // The rectangles of the bars before the room of the one leaving is shared
    // out: its way back lays them out so again.
    m_lstRectsBeforeRemoval.RemoveAll();
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        CRect rect;
        static_cast<CWnd*>(m_lstControlBars.GetNext(pos))->GetWindowRect(rect);
        m_lstRectsBeforeRemoval.AddTail(rect);
    }
    // Always TRUE once there is a root, whatever RemoveControlBar managed to do.
    m_pRootContainer->RemoveControlBar(pBar);
    m_lstRectsBeforeRemoval.RemoveAll();
    return TRUE;
}

// The bar leaves the list, its siblings remembered for its way back. The
// strip's slider of a pinned bar is no place among siblings: the bar leaves
// it on its way back to the column it was pinned from, whose order it keeps,
// or it would come back first in the column and be stored so.
void CKtvPBarContainerManager::ForgetBar(CKtvPBaseControlBar* pBar)
{
    // Does nothing for a bar that is not listed.
    POSITION posBar = m_lstControlBars.Find(pBar);
    if (posBar == nullptr) {
        return;
    }
    const BOOL bPinnedAway = m_pDefaultSlider != nullptr && m_pDefaultSlider->IsAutoHideMode();
    // The recorded siblings include the leaving bar itself in its place.
    // AddControlBarToRecentContainer stops at that handle when it looks for the bar's earlier
    // siblings. Bars that are not docking bars, or that leave in auto-hide mode, are removed with
    // nothing recorded.
    if (CKtvPDockingControlBar* pDockingBar = AsDockingBar(pBar); pDockingBar != nullptr && !bPinnedAway) {
        CList<HWND, HWND> lstSiblings;
        for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
            lstSiblings.AddTail(static_cast<CWnd*>(m_lstControlBars.GetNext(pos))->GetSafeHwnd());
        }
        const BOOL bDocked = m_pDockSite == nullptr || !m_pDockSite->IsKindOf(RUNTIME_CLASS(CKtvPMiniFrameWnd));
        pDockingBar->GetRecentDockInfo().SetSiblingWnds(lstSiblings, bDocked, &m_lstRectsBeforeRemoval);
    }
    m_lstControlBars.RemoveAt(posBar);
}

void CKtvPBarContainerManager::ResizeBarContainers(CRect rect, HDWP& hdwp)
{
    if (m_pRootContainer != nullptr) {
        m_pRootContainer->ResizeContainer(rect, hdwp);
    }
}

void CKtvPBarContainerManager::StretchBarContainers(int nType, BOOL bGrow, int nOffset, HDWP& hdwp)
{
    if (m_pRootContainer != nullptr) {
        // The offset is negated when the layout shrinks.
        m_pRootContainer->StretchContainer(bGrow ? nOffset : -nOffset, nType == 1 || nType == 2, TRUE, TRUE, hdwp);
    }
}

BOOL CKtvPBarContainerManager::ReplaceControlBar(CKtvPBaseControlBar* pBarOld, CKtvPBaseControlBar* pBarNew)
{
    if (m_pRootContainer == nullptr || pBarNew == nullptr) {
        return FALSE;
    }
    // An old bar that is not listed means the new bar is just appended, and the tree is left
    // alone.
    POSITION pos = m_lstControlBars.Find(pBarOld);
    if (pos == nullptr) {
        m_lstControlBars.AddTail(pBarNew);
        return TRUE;
    }
    BOOL bLeft = FALSE;
    if (CKtvPBarContainer* pNode = FindContainer(pBarOld, bLeft)) {
        pNode->SetBar(AsDockingBar(pBarNew), bLeft);
    }
    // Inserting before removing keeps the new bar at the old bar's position in the list.
    m_lstControlBars.InsertAfter(pos, pBarNew);
    m_lstControlBars.RemoveAt(pos);
    return TRUE;
}

// The results are offsets from the slider's current position. A slider with nothing to track gives
// 0 for both and a step of -1.
void CKtvPBarContainerManager::GetMinMaxOffset(CKtvPSlider* pSlider, int& nMinOffset, int& nMaxOffset, int& nStep)
{
    nMinOffset = nMaxOffset = 0;
    nStep = -1;
    if (m_pRootContainer == nullptr || pSlider == nullptr) {
        return;
    }
    CRect S;
    pSlider->GetWindowRect(S);
    if (pSlider != m_pDefaultSlider) {
        CKtvPBarContainer* pNode = m_pRootContainer->FindContainer(pSlider, CKtvPBarContainer::BC_FIND_BY_SLIDER);
        if (pNode == nullptr) {
            return;
        }
        nStep = pNode->GetResizeStep();
        CRect R;
        pNode->GetWindowRect(R);
        CSize Lm;
        CSize Rm;
        pNode->GetMinSizeLeft(Lm);
        pNode->GetMinSizeRight(Rm);
        if (pSlider->IsHorizontal()) {
            // For a horizontal inner slider the left part is the top part. Example: with the node
            // at 100..400, a top minimum of 50, a bottom minimum of 60 and the slider at 200..204,
            // the min offset is 50+100-200+1 = -49 and the max offset is 400-60-204-1 = 135.
            nMinOffset = Lm.cy + R.top - S.top + 1;
            nMaxOffset = R.bottom - Rm.cy - S.bottom - 1;
        } else {
            nMinOffset = Lm.cx + R.left - S.left;
            nMaxOffset = R.right - Rm.cx - S.right - 1;
        }
        return;
    }
    nStep = m_pRootContainer->GetResizeStep();
    CRect R;
    m_pRootContainer->GetWindowRect(R);
    CSize sizeMin;
    m_pRootContainer->GetMinSize(sizeMin);
    // The root's rectangle is shrunk by its minimum on each side. The edge of the root on the
    // documents' side can then go no nearer the frame than R's matching side.
    R.DeflateRect(sizeMin.cx, sizeMin.cy);
    CRect C(0, 0, 0, 0);
    CSize sizeMinDocument(0, 0);
    if (CKtvPDockManager* pDockManager = globalUtils.GetDockManager(m_pDockSite)) {
        C = pDockManager->GetClientAreaBounds();
        m_pDockSite->ClientToScreen(C);
        sizeMinDocument = pDockManager->GetMinDocumentArea();
    }
    // The document area keeps its minimum beside the panes.
    C.DeflateRect(sizeMinDocument.cx, sizeMinDocument.cy);
    const DWORD dwRow = pSlider->GetCurrentAlignment();
    switch (dwRow) {
    case CBRS_ALIGN_LEFT:
        // For a left row the slider can go left until the root reaches its minimum, and right
        // until one pixel short of where the documents keep their minimum. The other rows mirror
        // this.
        nMinOffset = R.left - S.left + 1;
        nMaxOffset = C.right - S.right - 1;
        break;
    case CBRS_ALIGN_TOP:
        nMinOffset = R.top - S.top + 1;
        nMaxOffset = C.bottom - S.bottom - 1;
        break;
    case CBRS_ALIGN_RIGHT:
        nMinOffset = C.left - S.left + 1;
        nMaxOffset = R.right - S.right - 1;
        break;
    case CBRS_ALIGN_BOTTOM:
        nMinOffset = C.top - S.top + 1;
        nMaxOffset = R.bottom - S.bottom - 1;
        break;
    default:
        return;
    }
    // The outer columns keep their extents (OnMoveInnerSlider): the tracker
    // stops at the columns next to the documents, one pixel inside their
    // minimums as it does at a single column's.
    const std::vector<CKtvPBarContainer*> splits = SplitsAlongDocumentsEdge(dwRow);
    if (!splits.empty()) {
        const int nRoom = EdgeShrinkRoom(splits, dwRow);
        if (dwRow == CBRS_ALIGN_LEFT || dwRow == CBRS_ALIGN_TOP) {
            // Example: an nRoom of 20 lets a left or top row's edge move -19 at most, one pixel
            // inside the inner parts' minimums. An nRoom of 0 gives min(0, 1) = 0, so the edge
            // cannot come out at all.
            nMinOffset = std::max(nMinOffset, std::min(0, 1 - nRoom));
        } else {
            nMaxOffset = std::min(nMaxOffset, std::max(0, nRoom - 1));
        }
    }
}

BOOL CKtvPBarContainerManager::OnShowControlBar(CKtvPBaseControlBar*, BOOL)
{
    if (m_pRootContainer == nullptr) {
        return FALSE;
    }
    // The showing or hiding of the bar is read from the windows. The slider visibility check
    // follows it, and the result says whether the root still shows.
    m_pRootContainer->CheckSliderVisibility();
    return IsRootContainerVisible();
}

BOOL CKtvPBarContainerManager::IsRootContainerVisible() const
{
    return m_pRootContainer != nullptr && m_pRootContainer->IsVisible();
}

void CKtvPBarContainerManager::GetMinSize(CSize& size) const
{
    size = CSize(0, 0);
    if (m_pRootContainer != nullptr) {
        m_pRootContainer->GetMinSize(size);
    }
}

int CKtvPBarContainerManager::GetVisibleBarCount() const
{
    int nCount = 0;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        // Counted from the WS_VISIBLE style, so a listed bar whose window is hidden does not
        // count.
        if ((static_cast<CWnd*>(m_lstControlBars.GetNext(pos))->GetStyle() & WS_VISIBLE) != 0) {
            ++nCount;
        }
    }
    return nCount;
}

void CKtvPBarContainerManager::ShowCaptions(BOOL bShow)
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        if (CKtvPDockingControlBar* pBar = AsDockingBar(m_lstControlBars.GetNext(pos))) {
            pBar->ShowCaption(bShow);
        }
    }
}

void CKtvPBarContainerManager::HideAll()
{
    for (const CObList* pList : {&m_lstControlBars, &m_lstSliders}) {
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
            static_cast<CWnd*>(pList->GetNext(pos))->ShowWindow(SW_HIDE);
        }
    }
}

BOOL CKtvPBarContainerManager::CanFloat() const
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<CKtvPBaseControlBar*>(m_lstControlBars.GetNext(pos))->CanFloat()) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CKtvPBarContainerManager::AllowsInsertBefore() const
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<CKtvPBaseControlBar*>(m_lstControlBars.GetNext(pos))->AllowsInsertBefore()) {
            return TRUE;
        }
    }
    return FALSE;
}

// First pass: a hit on a tab strip or on the caption returns the bar at once with its flag set.
// Otherwise a bar is returned when the point lies in its band of nSensitivity pixels inside the
// caption and tab strips, or anywhere in the bar when nSensitivity is 0. Unless bExactBar is set,
// a second pass returns any visible bar whose rectangle, grown by nSensitivity, holds the point.
CKtvPBaseControlBar* CKtvPBarContainerManager::ControlBarFromPoint(CPoint point, int nSensitivity, BOOL bExactBar,
                                                                   BOOL& bIsTabArea, BOOL& bCaption)
{
    bIsTabArea = FALSE;
    bCaption = FALSE;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPBaseControlBar*>(m_lstControlBars.GetNext(pos));
        // A hidden pane keeps its last rectangle, where another may lie now
        // (the dragged pane's, while the outline is worked out without it).
        if ((pBar->GetStyle() & WS_VISIBLE) == 0) {
            continue;
        }
        CRect rect;
        pBar->GetWindowRect(rect);
        // The band along each edge is measured inside the caption and the tab
        // strips, as the pane's own docking status measures it: a band taken
        // from the window's top lay all within the caption, and a pane let go
        // at a pane's top edge floated.
        CRect rectInner = rect;
        if (CKtvPDockingControlBar* pDockingBar = AsDockingBar(pBar)) {
            CRect rectTop;
            CRect rectBottom;
            pDockingBar->GetTabArea(rectTop, rectBottom);
            if (rectTop.PtInRect(point) || rectBottom.PtInRect(point)) {
                bIsTabArea = TRUE;
                return pBar;
            }
            if (pDockingBar->HitTestCaption(point, TRUE) == HTCAPTION) {
                bCaption = TRUE;
                return pBar;
            }
            // Example: with a caption 20 high, no tab strips and nSensitivity 10, the inner top
            // lies 30 below the window's top. A point 25 down (and not on the caption's hit area)
            // lies in the band.
            rectInner.top += pDockingBar->GetCaptionHeight() + rectTop.Height();
            rectInner.bottom -= rectBottom.Height();
        }
        rectInner.DeflateRect(nSensitivity, nSensitivity);
        if (rect.PtInRect(point) && (nSensitivity == 0 || !rectInner.PtInRect(point))) {
            return pBar;
        }
    }
    if (bExactBar) {
        return nullptr;
    }
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPBaseControlBar*>(m_lstControlBars.GetNext(pos));
        if ((pBar->GetStyle() & WS_VISIBLE) == 0) {
            continue;
        }
        CRect rect;
        pBar->GetWindowRect(rect);
        rect.InflateRect(nSensitivity, nSensitivity);
        if (rect.PtInRect(point)) {
            return pBar;
        }
    }
    return nullptr;
}

BOOL CKtvPBarContainerManager::CheckTitle(CPoint point, CWnd*& pBar) const
{
    pBar = nullptr;
    // Only for a multi-pane mini frame that lists at most one bar.
    if (m_pDockSite == nullptr || !m_pDockSite->IsKindOf(RUNTIME_CLASS(CKtvPMultiMiniFrameWnd)) ||
        m_lstControlBars.GetCount() > 1) {
        return FALSE;
    }
    auto* pFrame = static_cast<CKtvPMiniFrameWnd*>(m_pDockSite);
    CRect rectCaption;
    pFrame->GetCaptionRect(rectCaption);
    CRect rectWindow;
    pFrame->GetWindowRect(rectWindow);
    // The caption rectangle is moved by the frame's top-left to put it in screen coordinates, so
    // the point can be compared with it.
    rectCaption.OffsetRect(rectWindow.TopLeft());
    if (!rectCaption.PtInRect(point)) {
        return FALSE;
    }
    // The result is TRUE even when no bar shows and pBar stays null.
    pBar = GetFirstVisibleBar();
    return TRUE;
}

CKtvPBaseControlBar* CKtvPBarContainerManager::GetFirstBar() const
{
    return m_lstControlBars.IsEmpty() ? nullptr : static_cast<CKtvPBaseControlBar*>(m_lstControlBars.GetHead());
}

CKtvPBaseControlBar* CKtvPBarContainerManager::GetFirstVisibleBar() const
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPBaseControlBar*>(m_lstControlBars.GetNext(pos));
        if ((pBar->GetStyle() & WS_VISIBLE) != 0) {
            return pBar;
        }
    }
    return nullptr;
}

BOOL CKtvPBarContainerManager::CanBeAttached() const
{
    // Every bar must allow attaching, so an empty list gives TRUE.
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        if (!static_cast<CKtvPBaseControlBar*>(m_lstControlBars.GetNext(pos))->CanBeAttached()) {
            return FALSE;
        }
    }
    return TRUE;
}

void CKtvPBarContainerManager::NotifySliderTracking(BOOL bTracking)
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        if (CKtvPDockingControlBar* pBar = AsDockingBar(m_lstControlBars.GetNext(pos))) {
            // While a slider is dragged, the docking bars are kept from auto-hiding.
            pBar->SetBlockAutoHide(bTracking);
        }
    }
}

void CKtvPBarContainerManager::RemoveSlider(CKtvPSlider* pSlider)
{
    if (POSITION pos = m_lstSliders.Find(pSlider)) {
        m_lstSliders.RemoveAt(pos);
        pSlider->SetContainerManager(nullptr);
    }
    if (m_pRootContainer != nullptr) {
        if (CKtvPBarContainer* pNode =
                m_pRootContainer->FindContainer(pSlider, CKtvPBarContainer::BC_FIND_BY_SLIDER)) {
            // The node keeps its saved slider style, so RecreateSlider can give it a slider again
            // later.
            pNode->m_pSlider = nullptr;
        }
    }
}

void CKtvPBarContainerManager::StoreRecentDockInfo(CKtvPDockingControlBar* pBar)
{
    BOOL bLeft = FALSE;
    if (CKtvPBarContainer* pNode = FindContainer(pBar, bLeft)) {
        pNode->StoreRecentDockInfo(pBar);
    }
}

CKtvPBarContainer* CKtvPBarContainerManager::FindContainer(CKtvPBaseControlBar* pBar, BOOL& bLeftBar)
{
    bLeftBar = FALSE;
    if (m_pRootContainer == nullptr || pBar == nullptr) {
        return nullptr;
    }
    // The left bar is looked up first. bLeftBar stays FALSE when the bar is found as a right bar
    // or not at all.
    if (CKtvPBarContainer* pNode = m_pRootContainer->FindContainer(pBar, CKtvPBarContainer::BC_FIND_BY_LEFT_BAR)) {
        bLeftBar = TRUE;
        return pNode;
    }
    return m_pRootContainer->FindContainer(pBar, CKtvPBarContainer::BC_FIND_BY_RIGHT_BAR);
}

CKtvPSlider* CKtvPBarContainerManager::CreateSlider(CRect rectSlider, DWORD dwSliderStyle, int nSliderID)
{
    // -1 asks for the next ID. A requested ID already used by a slider of this manager is replaced
    // by the next ID.
    if (nSliderID == -1) {
        nSliderID = m_nNextSliderID;
    }
    for (POSITION pos = m_lstSliders.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<CKtvPSlider*>(m_lstSliders.GetNext(pos))->GetSliderID() == nSliderID) {
            nSliderID = m_nNextSliderID;
            break;
        }
    }
    // Example: with the counter at 5, a free request of 9 keeps 9 and moves the counter to 10,
    // while a taken request of 3 gets 5 and moves the counter to 6. The counter is raised even if
    // creation then fails.
    m_nNextSliderID = std::max(m_nNextSliderID, nSliderID + 1);
    auto* pSlider = new CKtvPSlider(FALSE);
    if (!pSlider->CreateEx(0, dwSliderStyle | WS_VISIBLE, rectSlider, m_pDockSite, (UINT)nSliderID, nullptr)) {
        delete pSlider;
        return nullptr;
    }
    pSlider->SetContainerManager(this);
    m_lstSliders.AddTail(pSlider);
    return pSlider;
}

int CKtvPBarContainerManager::GetNodeCount() const
{
    return m_pRootContainer != nullptr ? m_pRootContainer->CountNodes() : 0;
}

int CKtvPBarContainerManager::GetTotalRefCount() const
{
    return m_pRootContainer != nullptr ? m_pRootContainer->GetTotalRefCount() : 0;
}

void CKtvPBarContainerManager::AddControlBarsToList(CObList* plstControlBars, CObList* plstSliders)
{
    if (plstControlBars != nullptr) {
        // The list's entries are appended to the given lists, and either list may be null.
        plstControlBars->AddTail(&m_lstControlBars);
    }
    if (plstSliders != nullptr) {
        plstSliders->AddTail(&m_lstSliders);
    }
}

void CKtvPBarContainerManager::RemoveNonBars()
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        // The position is kept before GetNext moves on, so RemoveAt does not break the walk.
        POSITION posCurrent = pos;
        CObject* pObj = m_lstControlBars.GetNext(pos);
        if (pObj == nullptr || !pObj->IsKindOf(RUNTIME_CLASS(CKtvPBaseControlBar))) {
            m_lstControlBars.RemoveAt(posCurrent);
        }
    }
}

BOOL CKtvPBarContainerManager::CheckBarValid(CKtvPBaseControlBar* pBar)
{
    // A bar is valid when it has a window and either its own ID or, as a tabbed bar, at least one
    // tab.
    const BOOL bValid =
        pBar != nullptr && pBar->GetSafeHwnd() != nullptr &&
        ((pBar->GetDlgCtrlID() != -1 && (UINT)pBar->GetDlgCtrlID() != 0xFFFF) ||
         (pBar->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar)) && static_cast<CKtvPBaseTabbedBar*>(pBar)->GetTabsNum() > 0));
    if (!bValid) {
        // An invalid bar leaves the list only; the tree is left untouched here.
        if (POSITION pos = m_lstControlBars.Find(pBar)) {
            m_lstControlBars.RemoveAt(pos);
        }
    }
    return bValid;
}

void CKtvPBarContainerManager::RemoveInvalidBars()
{
    if (m_pRootContainer != nullptr) {
        m_pRootContainer->RemoveInvalidBars();
    }
}

void CKtvPBarContainerManager::OnRootEmpty()
{
    if (m_pDefaultSlider != nullptr) {
        // The default slider decides for itself whether it still shows now that the root holds
        // nothing.
        m_pDefaultSlider->CheckVisibility();
    }
}
