#include "ui/docking/KtvPBarContainer.h"

#include <algorithm>
#include <cstdlib>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CException.h"
#include "ui/docking/KtvPAutoHideToolBar.h"
#include "ui/docking/KtvPBarContainerManager.h"
#include "ui/docking/KtvPBaseTabbedBar.h"
#include "ui/docking/KtvPDockManager.h"
#include "ui/docking/KtvPDockingControlBar.h"
#include "ui/docking/KtvPGlobalUtils.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "ui/docking/KtvPOutlookBar.h"
#include "ui/docking/KtvPSlider.h"

IMPLEMENT_DYNAMIC(CKtvPBarContainer, CObject)

namespace {

int Extent(const CRect& rect, BOOL bHorzSlider) { return bHorzSlider ? rect.Height() : rect.Width(); }
int Extent(const CSize& size, BOOL bHorzSlider) { return bHorzSlider ? size.cy : size.cx; }

// A stored share of 0 or 100 says nothing about the split: half then.
int UsablePercent(int nPercent) { return nPercent <= 0 || nPercent >= 100 ? 50 : nPercent; }

void MoveWnd(CWnd* pWnd, const CRect& rect, HDWP& hdwp)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr) {
        return;
    }
    if (hdwp != nullptr) {
        HDWP hdwpNew = ::DeferWindowPos(hdwp, pWnd->GetSafeHwnd(), nullptr, rect.left, rect.top, rect.Width(),
                                        rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        if (hdwpNew != nullptr) {
            hdwp = hdwpNew;
            return;
        }
    }
    pWnd->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

CKtvPBarContainer::CKtvPBarContainer(CKtvPBarContainerManager* pManager, CKtvPDockingControlBar* pLeftBar,
                                     CKtvPDockingControlBar* pRightBar, CKtvPSlider* pSlider)
    : m_pBarLeft(pLeftBar),
      m_pBarRight(pRightBar),
      m_pSlider(pSlider),
      m_pLeftContainer(nullptr),
      m_pRightContainer(nullptr),
      m_pParentContainer(nullptr),
      m_pContainerManager(pManager),
      m_nSavedPercent(50),
      m_bSavedSliderHorz(FALSE),
      m_dwRefCount(0),
      m_dwSavedSliderStyle(0),
      m_nSavedLeftBarID(-1),
      m_nSavedRightBarID(-1),
      m_nSavedSliderID(-1),
      m_dwReserved(0)
{
}

CKtvPBarContainer::~CKtvPBarContainer() { ReleaseTree(); }

// --- geometry helpers -----------------------------------------------------------------------------

CWnd* CKtvPBarContainer::DockSite() const
{
    return m_pContainerManager != nullptr ? m_pContainerManager->GetDockSite() : nullptr;
}

BOOL CKtvPBarContainer::AllVisible() const
{
    CKtvPSlider* pDefault = m_pContainerManager != nullptr ? m_pContainerManager->GetDefaultSlider() : nullptr;
    return pDefault != nullptr && pDefault->IsAutoHideMode();
}

// A pane that has become a tab of a group lives in the group's window: its
// group places it, and the column no longer holds it (moved by the column, it
// would leave the group's content area and the group show an empty band).
BOOL CKtvPBarContainer::IsBarVisible(const CKtvPBaseControlBar* pBar) const
{
    return pBar != nullptr && pBar->GetSafeHwnd() != nullptr && !pBar->IsTabbed() &&
           (AllVisible() || (pBar->GetStyle() & WS_VISIBLE) != 0);
}

int CKtvPBarContainer::SliderWidth() const
{
    return m_pSlider != nullptr ? m_pSlider->GetWidth() : CKtvPSlider::m_nDefaultWidth;
}

// The part's rectangle in screen coordinates: its visible bar, else its visible node.
CRect CKtvPBarContainer::PartRect(BOOL bLeft) const
{
    CKtvPDockingControlBar* pBar = bLeft ? m_pBarLeft : m_pBarRight;
    CKtvPBarContainer* pNode = bLeft ? m_pLeftContainer : m_pRightContainer;
    CRect rect(0, 0, 0, 0);
    if (IsBarVisible(pBar)) {
        pBar->GetWindowRect(rect);
    } else if (pNode != nullptr && pNode->IsVisible()) {
        pNode->GetWindowRect(rect);
    }
    return rect;
}

int CKtvPBarContainer::PartPercent(BOOL bLeft) const
{
    CKtvPDockingControlBar* pBar = bLeft ? m_pBarLeft : m_pBarRight;
    CKtvPBarContainer* pNode = bLeft ? m_pLeftContainer : m_pRightContainer;
    if (pBar != nullptr) {
        return UsablePercent(pBar->m_nLastPercent);
    }
    return pNode != nullptr ? UsablePercent(pNode->m_nSavedPercent) : 50;
}

void CKtvPBarContainer::SetPartPercent(BOOL bLeft, int nPercent)
{
    if (CKtvPDockingControlBar* pBar = bLeft ? m_pBarLeft : m_pBarRight) {
        pBar->m_nLastPercent = nPercent;
    }
    if (CKtvPBarContainer* pNode = bLeft ? m_pLeftContainer : m_pRightContainer) {
        pNode->m_nSavedPercent = nPercent;
    }
}

// Places one part in rect (dock-site client coordinates): its bar moves, its
// node lays out. A bar moved is drawn again at its new place and what it
// left is drawn by the windows there: the layout that moves it may be the
// last one (a pane docked elsewhere leaves its column to the others), and a
// later pass finds it in place and leaves the screen as it is.
void CKtvPBarContainer::PlacePart(BOOL bLeft, const CRect& rect, HDWP& hdwp)
{
    CKtvPDockingControlBar* pBar = bLeft ? m_pBarLeft : m_pBarRight;
    CKtvPBarContainer* pNode = bLeft ? m_pLeftContainer : m_pRightContainer;
    if (IsBarVisible(pBar)) {
        hdwp = pBar->MoveControlBar(rect, TRUE, hdwp);
    } else if (pNode != nullptr && pNode->IsVisible()) {
        pNode->ResizeContainer(rect, hdwp);
    }
}

int CKtvPBarContainer::FitLeftExtent(int nRoom, int nWanted, int nMinLeft, int nMinRight)
{
    nRoom = std::max(0, nRoom);
    nMinLeft = std::max(0, nMinLeft);
    nMinRight = std::max(0, nMinRight);
    if (nMinLeft + nMinRight > nRoom) {
        return nMinLeft + nMinRight > 0 ? (int)((long long)nRoom * nMinLeft / (nMinLeft + nMinRight)) : nRoom / 2;
    }
    return std::max(nMinLeft, std::min(nWanted, nRoom - nMinRight));
}

// Lays the two parts out in rect with the left part nLeftExtent long, never
// below the parts' minimum sizes while the rectangle allows them.
int CKtvPBarContainer::LayoutParts(const CRect& rect, int nLeftExtent, HDWP& hdwp)
{
    const BOOL bHorz = IsSliderHorz();
    const int nThickness = SliderWidth();
    const int nTotal = Extent(rect, bHorz);
    CSize sizeMinLeft;
    CSize sizeMinRight;
    GetMinSizeLeft(sizeMinLeft);
    GetMinSizeRight(sizeMinRight);
    nLeftExtent = FitLeftExtent(nTotal - nThickness, nLeftExtent, Extent(sizeMinLeft, bHorz),
                                Extent(sizeMinRight, bHorz));
    m_bLaidSqueezed = Extent(sizeMinLeft, bHorz) + Extent(sizeMinRight, bHorz) > nTotal - nThickness;
    m_bResizedSqueezed = FALSE;

    CRect rectLeft = rect;
    CRect rectSlider = rect;
    CRect rectRight = rect;
    if (bHorz) {
        rectLeft.bottom = rect.top + nLeftExtent;
        rectSlider.top = rectLeft.bottom;
        rectSlider.bottom = rectSlider.top + nThickness;
        rectRight.top = rectSlider.bottom;
    } else {
        rectLeft.right = rect.left + nLeftExtent;
        rectSlider.left = rectLeft.right;
        rectSlider.right = rectSlider.left + nThickness;
        rectRight.left = rectSlider.right;
    }
    const int nPercent = nTotal > 0 ? (int)(nLeftExtent * 100.0 / nTotal) : 50;
    PlacePart(TRUE, rectLeft, hdwp);
    PlacePart(FALSE, rectRight, hdwp);
    // A squeezed split is no share a part would want back.
    if (!m_bLaidSqueezed) {
        SetPartPercent(TRUE, nPercent);
        SetPartPercent(FALSE, 100 - nPercent);
    }
    if (m_pSlider != nullptr && (m_pSlider->GetStyle() & WS_VISIBLE) != 0 && !m_pSlider->IsDefault()) {
        MoveWnd(m_pSlider, rectSlider, hdwp);
    }
    return nLeftExtent;
}

// --- virtual operations -----------------------------------------------------------------------------

void CKtvPBarContainer::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        for (BOOL bLeft : {TRUE, FALSE}) {
            CKtvPDockingControlBar* pPinned = PinnedBarOf(bLeft);
            SerializeBarField(ar, pPinned != nullptr ? pPinned : bLeft ? m_pBarLeft : m_pBarRight);
        }
        if (m_pSlider != nullptr) {
            ar << m_pSlider->GetSliderID();
            m_pSlider->Serialize(ar);
        } else {
            ar << (int)0;
        }
        for (CKtvPBarContainer* pNode : {m_pLeftContainer, m_pRightContainer}) {
            ar << (int)(pNode != nullptr);
            if (pNode != nullptr) {
                pNode->Serialize(ar);
            }
        }
        return;
    }
    m_bHasReference = FALSE;
    LoadBarField(ar, m_nSavedLeftBarID, m_lstLeftBarTabIDs, m_pBarLeft);
    LoadBarField(ar, m_nSavedRightBarID, m_lstRightBarTabIDs, m_pBarRight);
    ar >> m_nSavedSliderID;
    if (m_nSavedSliderID != 0) {
        CWnd* pDockSite = DockSite();
        auto* pSlider = new CKtvPSlider(FALSE, pDockSite);
        try {
            pSlider->Serialize(ar);  // creates the window or throws
        } catch (...) {
            // Without its window the slider is held by nobody; with one, it goes with its window.
            if (pSlider->GetSafeHwnd() == nullptr) {
                delete pSlider;
            }
            throw;
        }
        pSlider->SetContainerManager(m_pContainerManager);
        if (m_pContainerManager != nullptr) {
            m_pContainerManager->m_lstSliders.AddTail(pSlider);
        }
        m_pSlider = pSlider;
    }
    for (BOOL bLeft : {TRUE, FALSE}) {
        int nPresent = 0;
        ar >> nPresent;
        if (nPresent != 0) {
            auto* pNode = new CKtvPBarContainer(m_pContainerManager);
            SetContainer(pNode, bLeft);
            pNode->Serialize(ar);
        }
    }
}

// A bar's field of a node record: its id; a tabbed bar without an id of its
// own writes its whole record; a tabbed bar without tabs writes 0, as no bar.
void CKtvPBarContainer::SerializeBarField(CArchive& ar, CKtvPDockingControlBar* pBar)
{
    if (pBar == nullptr) {
        ar << (int)0;
        return;
    }
    const int nID = pBar->GetDlgCtrlID();
    if (nID != -1 && (UINT)nID != 0xFFFF) {
        ar << nID;
        return;
    }
    auto* pTabbed = pBar->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar)) ? static_cast<CKtvPBaseTabbedBar*>(pBar)
                                                                       : nullptr;
    if (pTabbed == nullptr || pTabbed->GetTabsNum() == 0) {
        ar << (int)0;
        return;
    }
    ar << (int)-1;
    pTabbed->SaveSiblingBarIDs(ar);
    ar.WriteObject(pTabbed);
    ar << (DWORD)pTabbed->GetStyle();
    pTabbed->SerializeTabWindow(ar);
}

void CKtvPBarContainer::LoadBarField(CArchive& ar, int& nSavedID, CList<UINT, UINT>& lstTabIDs,
                                     CKtvPDockingControlBar*& pBar)
{
    ar >> nSavedID;
    if (nSavedID != -1) {
        return;
    }
    CKtvPBaseTabbedBar::LoadSiblingBarIDs(ar, lstTabIDs);
    CObject* pObj = ar.ReadObject(nullptr);
    DWORD dwStyle = 0;
    try {
        ar >> dwStyle;
    } catch (...) {
        // A record cut short after the bar: the bar has no window yet, nobody else holds it.
        lstTabIDs.RemoveAll();
        delete pObj;
        throw;
    }
    auto* pTabbed = pObj != nullptr && pObj->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar))
                        ? static_cast<CKtvPBaseTabbedBar*>(pObj)
                        : nullptr;
    CRect rect = pTabbed != nullptr ? StoredRectInDockSite(pTabbed) : CRect(0, 0, 0, 0);
    // Creating the window gives the bar the side and floating place of where it is
    // made; the record's own are put back, so that storing the layout again gives it.
    const DWORD dwAlignment = pTabbed != nullptr ? pTabbed->GetCurrentAlignment() : 0;
    const CRect rectLastFloat = pTabbed != nullptr ? pTabbed->GetRecentDockInfo().m_rectLastFloat : CRect();
    const BOOL bLastFloatKnown = pTabbed != nullptr && pTabbed->GetRecentDockInfo().m_bLastFloatKnown;
    if (pTabbed == nullptr ||
        !pTabbed->Create("", DockSite(), rect, TRUE, (UINT)-1, dwStyle,
                         pTabbed->IsKindOf(RUNTIME_CLASS(CKtvPOutlookBar)) ? 0x40 : 0x20,
                         KTVP_CBRS_FLOAT | KTVP_CBRS_AUTOHIDE | KTVP_CBRS_RESIZE | KTVP_CBRS_CLOSE)) {
        lstTabIDs.RemoveAll();
        delete pObj;
        AfxThrowArchiveException(CArchiveException::genericException);
    }
    pTabbed->SetBarAlignment(dwAlignment);
    pTabbed->GetRecentDockInfo().m_rectLastFloat = rectLastFloat;
    pTabbed->GetRecentDockInfo().m_bLastFloatKnown = bLastFloatKnown;
    pTabbed->SerializeTabWindow(ar);
    pBar = pTabbed;
}

// A bar's stored docked rectangle is in the client coordinates of the frame the
// bars dock in; a layout of a floating frame places its bars in that frame.
CRect CKtvPBarContainer::StoredRectInDockSite(CKtvPDockingControlBar* pBar) const
{
    CRect rect = pBar->GetRecentDockInfo().GetLayoutRect(TRUE);
    auto* pMiniFrame = dynamic_cast<CKtvPMiniFrameWnd*>(DockSite());
    if (pMiniFrame == nullptr || pMiniFrame->GetParentFrameHwnd() == nullptr) {
        return rect;
    }
    ::ClientToScreen(pMiniFrame->GetParentFrameHwnd(), reinterpret_cast<POINT*>(&rect.left));
    ::ClientToScreen(pMiniFrame->GetParentFrameHwnd(), reinterpret_cast<POINT*>(&rect.right));
    pMiniFrame->ScreenToClient(rect);
    return rect;
}

void CKtvPBarContainer::GetWindowRect(CRect& rect, BOOL bIgnoreVisibility) const
{
    rect.SetRectEmpty();
    auto unite = [&rect](const CRect& r) {
        if (rect.IsRectEmpty()) {
            rect = r;
        } else if (!r.IsRectEmpty()) {
            rect.UnionRect(rect, r);
        }
    };
    for (CKtvPDockingControlBar* pBar : {m_pBarLeft, m_pBarRight}) {
        if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || (!bIgnoreVisibility && !IsBarVisible(pBar))) {
            continue;
        }
        CRect r;
        pBar->GetWindowRect(r);
        if (r.IsRectEmpty()) {
            CSize sizeMin;
            pBar->GetMinSize(sizeMin);
            r = CRect(r.TopLeft(), sizeMin);
        }
        unite(r);
    }
    for (CKtvPBarContainer* pNode : {m_pLeftContainer, m_pRightContainer}) {
        if (pNode == nullptr || (!bIgnoreVisibility && !pNode->IsVisible())) {
            continue;
        }
        CRect r;
        pNode->GetWindowRect(r, bIgnoreVisibility);
        unite(r);
    }
}

void CKtvPBarContainer::GetMinSize(CSize& size) const
{
    CSize sizeLeft;
    CSize sizeRight;
    GetMinSizeLeft(sizeLeft);
    GetMinSizeRight(sizeRight);
    const BOOL bSliderShown =
        m_pSlider != nullptr && (AllVisible() || (m_pSlider->GetStyle() & WS_VISIBLE) != 0);
    if (!bSliderShown) {
        size.cx = std::max(sizeLeft.cx, sizeRight.cx);
        size.cy = std::max(sizeLeft.cy, sizeRight.cy);
        return;
    }
    if (IsSliderHorz()) {
        size.cx = std::max(sizeLeft.cx, sizeRight.cx);
        size.cy = sizeLeft.cy + sizeRight.cy + SliderWidth();
    } else {
        size.cy = std::max(sizeLeft.cy, sizeRight.cy);
        size.cx = sizeLeft.cx + sizeRight.cx + SliderWidth();
    }
}

void CKtvPBarContainer::PartMinSize(BOOL bLeft, CSize& size) const
{
    size = CSize(0, 0);
    CKtvPDockingControlBar* pBar = bLeft ? m_pBarLeft : m_pBarRight;
    CKtvPBarContainer* pNode = bLeft ? m_pLeftContainer : m_pRightContainer;
    if (IsBarVisible(pBar)) {
        pBar->GetMinSize(size);
    }
    if (pNode != nullptr && pNode->IsVisible()) {
        CSize sizeNode;
        pNode->GetMinSize(sizeNode);
        size.cx = std::max(size.cx, sizeNode.cx);
        size.cy = std::max(size.cy, sizeNode.cy);
    }
}

void CKtvPBarContainer::GetMinSizeLeft(CSize& size) const { PartMinSize(TRUE, size); }
void CKtvPBarContainer::GetMinSizeRight(CSize& size) const { PartMinSize(FALSE, size); }

int CKtvPBarContainer::GetResizeStep() const
{
    int nStep = -1;
    for (CKtvPDockingControlBar* pBar : {m_pBarLeft, m_pBarRight}) {
        if (pBar != nullptr) {
            nStep = std::max(nStep, pBar->GetDefaultIndex());
        }
    }
    for (CKtvPBarContainer* pNode : {m_pLeftContainer, m_pRightContainer}) {
        if (pNode != nullptr) {
            nStep = std::max(nStep, pNode->GetResizeStep());
        }
    }
    return nStep;
}

void CKtvPBarContainer::FillWithRemaining(CKtvPBaseControlBar* pBarToExclude, HDWP* pHdwp)
{
    if (pHdwp != nullptr) {
        return;
    }
    CRect rect;
    GetWindowRect(rect, TRUE);
    // A part hidden long ago may stand where the node no longer is: across
    // the split the node is as broad as what is shown.
    CRect rectShown;
    GetWindowRect(rectShown);
    if (!rectShown.IsRectEmpty()) {
        if (IsSliderHorz()) {
            rect.left = rectShown.left;
            rect.right = rectShown.right;
        } else {
            rect.top = rectShown.top;
            rect.bottom = rectShown.bottom;
        }
    }
    if (CWnd* pDockSite = DockSite()) {
        pDockSite->ScreenToClient(rect);
    }
    for (CKtvPDockingControlBar* pBar : {m_pBarLeft, m_pBarRight}) {
        if (pBar != nullptr && pBar != pBarToExclude && pBar->GetSafeHwnd() != nullptr) {
            pBar->CWnd::SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                     SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        }
    }
    for (CKtvPBarContainer* pNode : {m_pLeftContainer, m_pRightContainer}) {
        if (pNode != nullptr) {
            HDWP hdwp = nullptr;
            pNode->ResizeContainer(rect, hdwp);
            return;
        }
    }
}

// A bar shown again still stands where it was hidden, which may lie outside
// its node now (the column moved or narrowed meanwhile): it is brought to its
// side of the node across the node's current breadth, keeping its own extent,
// so that the node's next layout measures the node as the other part left it.
void CKtvPBarContainer::BringBackHiddenPart(CKtvPBaseControlBar* pBar, BOOL bBeside)
{
    const BOOL bLeft = pBar == m_pBarLeft;
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || (!bLeft && pBar != m_pBarRight)) {
        return;
    }
    CRect rectOther = PartRect(!bLeft);
    if (rectOther.IsRectEmpty()) {
        return;
    }
    CRect rectBar;
    pBar->GetWindowRect(rectBar);
    const BOOL bHorz = IsSliderHorz();
    // Hidden as it left the row (a group whose tabs were pinned), it comes
    // back beside the other part at its own size, and the row grows by it,
    // as it shrank then; otherwise it takes its share of the node, which the
    // other part filled while it was hidden.
    bBeside = bBeside && SplitsAcrossRow();
    const int nOwn = bBeside ? Extent(rectBar, bHorz) : std::min(Extent(rectBar, bHorz), Extent(rectOther, bHorz));
    CRect rectPlaced = rectOther;
    LONG& nNear = bHorz ? (bLeft ? rectPlaced.bottom : rectPlaced.top) : (bLeft ? rectPlaced.right : rectPlaced.left);
    LONG& nFar = bHorz ? (bLeft ? rectPlaced.top : rectPlaced.bottom) : (bLeft ? rectPlaced.left : rectPlaced.right);
    if (bBeside) {
        nNear = bLeft ? nFar - SliderWidth() : nFar + SliderWidth();
        nFar = bLeft ? nNear - nOwn : nNear + nOwn;
    } else {
        nNear = bLeft ? nFar + nOwn : nFar - nOwn;
    }
    m_bPartBackInPlace = !bBeside;
    if (rectPlaced == rectBar) {
        return;
    }
    if (CWnd* pDockSite = DockSite()) {
        pDockSite->ScreenToClient(rectPlaced);
    }
    // Shown already (a pane shown again), it is drawn at its place and
    // leaves none of it where it stood.
    pBar->CWnd::SetWindowPos(nullptr, rectPlaced.left, rectPlaced.top, rectPlaced.Width(), rectPlaced.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE);
}

void CKtvPBarContainer::RemoveControlBar(CKtvPBaseControlBar* pBar)
{
    if (CKtvPBarContainer* pNode = FindContainer(pBar, BC_FIND_BY_LEFT_BAR)) {
        pNode->DeleteControlBar(pBar, 0);
    } else if ((pNode = FindContainer(pBar, BC_FIND_BY_RIGHT_BAR)) != nullptr) {
        pNode->DeleteControlBar(pBar, 1);
    }
}

void CKtvPBarContainer::DeleteControlBar(CKtvPBaseControlBar* pBar, int nSide)
{
    CKtvPBarContainerManager* pManager = m_pContainerManager;
    // The nearest node that keeps a visible part takes the space the bar leaves.
    CKtvPBarContainer* pFill = this;
    while (pFill->m_pParentContainer != nullptr && pFill->CountVisibleBarsExcept(pBar) == 0) {
        pFill = pFill->m_pParentContainer;
    }
    CRect rectFill;
    pFill->GetWindowRect(rectFill);
    // Across the row the others keep their sizes and the row gives the room
    // to the documents, as it grew by the bar when the bar came.
    const BOOL bKeepOthers = pFill->SplitsAcrossRow() && pFill->CountVisibleBarsExcept(pBar) > 0;
    if (bKeepOthers) {
        // The side of the split the bar leaves from, in the node that keeps the others.
        BOOL bLeftSide = nSide == 0;
        if (pFill != this) {
            const CKtvPBarContainer* pChild = this;
            while (pChild->m_pParentContainer != pFill) {
                pChild = pChild->m_pParentContainer;
            }
            bLeftSide = pFill->m_pLeftContainer == pChild;
        }
        pFill->OweNoRoomTo(pBar, bLeftSide ? 0 : 1);
    }

    if (nSide == 0) {
        m_pBarLeft = nullptr;
    } else {
        m_pBarRight = nullptr;
    }
    if (bKeepOthers) {
        pFill->GetWindowRect(rectFill);
    }
    if (CWnd* pDockSite = DockSite()) {
        pDockSite->ScreenToClient(rectFill);
    }
    if (!rectFill.IsRectEmpty() && pFill->IsVisible()) {
        HDWP hdwp = nullptr;
        pFill->ResizeContainer(rectFill, hdwp);
    }
    if (pManager != nullptr) {
        if (CKtvPBarContainer* pRoot = pManager->GetRootContainer()) {
            pRoot->CheckSliderVisibility();
        }
    }
    if (m_pSlider != nullptr && !m_pSlider->IsDefault()) {
        m_pSlider->ShowWindow(SW_HIDE);
    }
    if (pManager != nullptr) {
        pManager->ForgetBar(pBar);
    }
    if (!IsRoot()) {
        CollapseInto();
    }
}

// A frame too small for the row it docks in cut the row, and the row is owed
// its size back. The bar leaving the row across it takes its part of that
// debt along: the room it leaves goes to the documents, not to the bars
// beside it, and when it comes back it has the size it had before the cut,
// which this node's layout still goes on from.
void CKtvPBarContainer::OweNoRoomTo(CKtvPBaseControlBar* pBar, int nSide)
{
    CKtvPSlider* pRow = m_pContainerManager != nullptr ? m_pContainerManager->GetDefaultSlider() : nullptr;
    if (pRow == nullptr || pRow->GetWantedThickness() <= 0 || !m_bHasReference || m_pSlider == nullptr ||
        !SplitsAcrossRow()) {
        return;
    }
    const int nUncut = nSide == 0 ? m_nReferenceLeft : m_nReferenceExtent - m_nReferenceLeft - SliderWidth();
    if (nUncut <= 0) {
        return;
    }
    pRow->SetWantedThickness(std::max(0, pRow->GetWantedThickness() - nUncut - SliderWidth()));
    if (auto* pDocking = DYNAMIC_DOWNCAST(CKtvPDockingControlBar, pBar)) {
        CRect& rectRecent = pDocking->GetRecentDockInfo().GetLayoutRect(TRUE);
        if (IsSliderHorz()) {
            rectRecent.bottom = rectRecent.top + nUncut;
        } else {
            rectRecent.right = rectRecent.left + nUncut;
        }
    }
}

int CKtvPBarContainer::CountVisibleBarsExcept(const CKtvPBaseControlBar* pExcluded) const
{
    int nCount = 0;
    for (CKtvPDockingControlBar* pBar : {m_pBarLeft, m_pBarRight}) {
        if (pBar != pExcluded && IsBarVisible(pBar)) {
            ++nCount;
        }
    }
    for (CKtvPBarContainer* pNode : {m_pLeftContainer, m_pRightContainer}) {
        if (pNode != nullptr) {
            nCount += pNode->CountVisibleBarsExcept(pExcluded);
        }
    }
    return nCount;
}

void CKtvPBarContainer::StoreRecentDockInfo(CKtvPDockingControlBar* pBar)
{
    if (pBar == nullptr) {
        return;
    }
    CKtvPSlider* pDefault = pBar->GetDefaultSlider();
    if (pDefault != nullptr && pDefault->IsAutoHideMode()) {
        return;
    }
    pBar->GetRecentDockInfo().StoreLayoutPlace(this);
}

CKtvPDockingControlBar* CKtvPBarContainer::PinnedBarOf(BOOL bLeft) const
{
    if ((bLeft ? m_pBarLeft : m_pBarRight) != nullptr) {
        return nullptr;
    }
    CWnd* pDockSite = DockSite();
    CKtvPDockManager* pDockManager = pDockSite != nullptr ? globalUtils.GetDockManager(pDockSite) : nullptr;
    if (pDockManager == nullptr) {
        return nullptr;
    }
    CKtvPDockingControlBar* pFound = nullptr;
    const CObList& lstSliders = pDockManager->GetAutoHideSliders();
    for (POSITION pos = lstSliders.GetHeadPosition(); pos != nullptr;) {
        auto* pSlider = static_cast<CKtvPSlider*>(lstSliders.GetNext(pos));
        auto* pBar = dynamic_cast<CKtvPDockingControlBar*>(pSlider->GetFirstControlBar());
        if (pBar == nullptr || !pBar->IsAutoHideMode()) {
            continue;
        }
        const CKtvPRecentLayoutRecord& record = pBar->GetRecentDockInfo().GetRecord(TRUE);
        const BOOL bHere = record.m_pTabbedBarNode == this || record.m_pLayoutNode == this;
        if (!bHere || record.m_bWasLeftPart != bLeft) {
            continue;
        }
        const CKtvPAutoHideToolBar* pToolBar = pBar->GetAutoHideToolBar();
        if (pFound == nullptr || (pToolBar != nullptr && pToolBar->IsFirstInGroup())) {
            pFound = pBar;
        }
    }
    return pFound;
}

void CKtvPBarContainer::GetPinnedBars(CObList& lst) const
{
    for (BOOL bLeft : {TRUE, FALSE}) {
        CKtvPDockingControlBar* pBar = PinnedBarOf(bLeft);
        if (pBar != nullptr && lst.Find(pBar) == nullptr) {
            lst.AddTail(pBar);
        }
    }
    for (const CKtvPBarContainer* pNode : {m_pLeftContainer, m_pRightContainer}) {
        if (pNode != nullptr) {
            pNode->GetPinnedBars(lst);
        }
    }
}

void CKtvPBarContainer::GetPartsInOrder(CObList& lst) const
{
    for (BOOL bLeft : {TRUE, FALSE}) {
        CKtvPDockingControlBar* pBar = bLeft ? m_pBarLeft : m_pBarRight;
        if (pBar == nullptr) {
            pBar = PinnedBarOf(bLeft);
        }
        if (pBar != nullptr && lst.Find(pBar) == nullptr) {
            lst.AddTail(pBar);
        }
        if (const CKtvPBarContainer* pNode = bLeft ? m_pLeftContainer : m_pRightContainer) {
            pNode->GetPartsInOrder(lst);
        }
    }
}

void CKtvPBarContainer::Move(int x, int y)
{
    const CRect rectLeft = PartRect(TRUE);
    const BOOL bHorz = IsSliderHorz();
    CPoint pt(x, y);
    auto moveTo = [](CWnd* pWnd, CPoint ptAt) {
        if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr) {
            pWnd->SetWindowPos(nullptr, ptAt.x, ptAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    };
    moveTo(m_pBarLeft, pt);
    if (m_pLeftContainer != nullptr) {
        m_pLeftContainer->Move(pt.x, pt.y);
    }
    const int nLeft = Extent(rectLeft, bHorz);
    CPoint ptSlider = bHorz ? CPoint(x, y + nLeft) : CPoint(x + nLeft, y);
    if (m_pSlider != nullptr && !m_pSlider->IsDefault()) {
        moveTo(m_pSlider, ptSlider);
    }
    CPoint ptRight = bHorz ? CPoint(x, ptSlider.y + SliderWidth()) : CPoint(ptSlider.x + SliderWidth(), y);
    if (rectLeft.IsRectEmpty()) {
        ptRight = pt;
    }
    moveTo(m_pBarRight, ptRight);
    if (m_pRightContainer != nullptr) {
        m_pRightContainer->Move(ptRight.x, ptRight.y);
    }
}

BOOL CKtvPBarContainer::GetLayoutReference(LayoutReference& reference) const
{
    if (!m_bHasReference || m_bResizedSqueezed) {
        return FALSE;
    }
    reference = {m_nReferenceExtent, m_nReferenceLeft, m_nLaidExtent, m_nLaidLeft};
    return TRUE;
}

void CKtvPBarContainer::SetLayoutReference(const LayoutReference& reference)
{
    m_bHasReference = TRUE;
    m_bResizedSqueezed = FALSE;
    m_nReferenceExtent = reference.nExtent;
    m_nReferenceLeft = reference.nLeft;
    m_nLaidExtent = reference.nLaidExtent;
    m_nLaidLeft = reference.nLaidLeft;
}

// --- layout -------------------------------------------------------------------------------------------

void CKtvPBarContainer::ResizeContainer(CRect rect, HDWP& hdwp)
{
    const BOOL bPartBackInPlace = m_bPartBackInPlace;
    m_bPartBackInPlace = FALSE;
    const BOOL bLeftEmpty = IsLeftPartEmpty(TRUE);
    const BOOL bRightEmpty = IsRightPartEmpty(TRUE);
    if (bLeftEmpty && bRightEmpty) {
        return;
    }
    if (bLeftEmpty || bRightEmpty) {
        PlacePart(bRightEmpty, rect, hdwp);
        return;
    }
    CWnd* pDockSite = DockSite();
    CRect rectNode;
    GetWindowRect(rectNode);
    CRect rectL = PartRect(TRUE);
    CRect rectR = PartRect(FALSE);
    if (pDockSite != nullptr) {
        pDockSite->ScreenToClient(rectNode);
        pDockSite->ScreenToClient(rectL);
        pDockSite->ScreenToClient(rectR);
    }
    const BOOL bHorz = IsSliderHorz();
    int nNode = Extent(rectNode, bHorz);
    const int nL = Extent(rectL, bHorz);
    const int nR = Extent(rectR, bHorz);

    double dExtent = nL;
    int nShare = -1;
    const BOOL bNormal = nNode >= nL + nR && !rectL.IsRectEmpty() && !rectR.IsRectEmpty();
    // A part hidden in its place (a group whose tabs were pinned) and shown
    // again comes back into the split the node's reference keeps: its own
    // size is the one it had at the node's extent when it hid, and its share
    // was never taken, so neither says where the split was.
    const BOOL bBackInPlace = bPartBackInPlace && m_bHasReference && m_nReferenceExtent > 0;
    // Its parts as this node last laid them out (an empty part counts 0): the
    // layout goes on from the reference geometry.
    const BOOL bAsLaid = m_bHasReference && ((nL == m_nLaidLeft &&
                                              nR == std::max(0, m_nLaidExtent - m_nLaidLeft - SliderWidth())) ||
                                             m_bResizedSqueezed || bBackInPlace);
    if (bAsLaid) {
        nNode = m_nReferenceExtent;
        dExtent = m_nReferenceLeft;
    } else {
        m_bHasReference = bNormal;
        m_nReferenceExtent = nNode;
        m_nReferenceLeft = nL;
    }
    if (!bNormal && !bAsLaid) {
        // A part coming back (a pane docked again by a double click) has the
        // size it left with; its share, kept in whole percents, only rounds
        // that size, and the part takes its own size rather than the rounded one.
        const int nRounding = nNode / 100 + 1;
        if (rectL == rectNode) {
            const int p = PartPercent(FALSE);
            dExtent = nNode - (int)((double)nNode * p / 100);
            if (nR > 0 && std::abs(nNode - (int)dExtent - SliderWidth() - nR) <= nRounding) {
                dExtent = nNode - nR - SliderWidth();
            }
            nShare = 100 - p;
        } else if (rectR == rectNode) {
            const int p = PartPercent(TRUE);
            dExtent = (int)((double)nNode * p / 100);
            if (nL > 0 && std::abs((int)dExtent - nL) <= nRounding) {
                dExtent = nL;
            }
            nShare = p;
        } else if (bHorz) {
            nShare = 50;
        }
    }
    double v = nNode > 0 ? dExtent * 100.0 / nNode : (nShare >= 0 ? nShare : 50);
    if (v == 0.0 || v == 100.0) {
        v = 50;
    }
    const int d = Extent(rect, bHorz) - nNode;
    int nNewLeft = (int)dExtent;
    if (nNode <= 0) {
        nNewLeft = (int)((Extent(rect, bHorz) - SliderWidth()) * v / 100);
    } else if (d > 0) {
        nNewLeft = (int)dExtent + (int)((100 - v) * d / 100);
    } else if (d < 0) {
        nNewLeft = (int)dExtent + (int)(v * d / 100);
    }
    m_nLaidLeft = LayoutParts(rect, nNewLeft, hdwp);
    m_nLaidExtent = Extent(rect, bHorz);
    m_bResizedSqueezed = m_bLaidSqueezed;
}

int CKtvPBarContainer::StretchContainer(int nOffset, BOOL bHorz, BOOL bLeftBar, BOOL, HDWP& hdwp)
{
    // bHorz: the change is one of width; bLeftBar (the side) 1 moves the far edge, 0 the near edge.
    const int nApplied = CalcAvailableSpace(bHorz ? CSize(nOffset, 0) : CSize(0, nOffset), bLeftBar);
    if (nApplied == 0) {
        return 0;
    }
    CRect rect;
    GetWindowRect(rect);
    if (CWnd* pDockSite = DockSite()) {
        pDockSite->ScreenToClient(rect);
    }
    CRect rectNew = rect;
    if (bHorz) {
        (bLeftBar ? rectNew.right : rectNew.left) += bLeftBar ? nApplied : -nApplied;
    } else {
        (bLeftBar ? rectNew.bottom : rectNew.top) += bLeftBar ? nApplied : -nApplied;
    }
    const BOOL bAcrossSplit = m_pSlider != nullptr && !IsLeftPartEmpty(TRUE) && !IsRightPartEmpty(TRUE) &&
                              (bHorz == !IsSliderHorz());
    if (!bAcrossSplit) {
        ResizeContainer(rectNew, hdwp);
        return nApplied;
    }
    // Across the split only the part on the moved side changes, down to its minimum.
    CRect rectL = PartRect(TRUE);
    if (CWnd* pDockSite = DockSite()) {
        pDockSite->ScreenToClient(rectL);
    }
    int nLeft = Extent(rectL, IsSliderHorz());
    if (!bLeftBar) {
        nLeft += nApplied;
    }
    LayoutParts(rectNew, nLeft, hdwp);
    return nApplied;
}

int CKtvPBarContainer::PartExtent(BOOL bLeft) const
{
    return Extent(PartRect(bLeft), IsSliderHorz());
}

int CKtvPBarContainer::MoveInnerSlider(int nOffset)
{
    CRect rect;
    GetWindowRect(rect);
    CRect rectL = PartRect(TRUE);
    if (CWnd* pDockSite = DockSite()) {
        pDockSite->ScreenToClient(rect);
        pDockSite->ScreenToClient(rectL);
    }
    const BOOL bHorz = IsSliderHorz();
    HDWP hdwp = ::BeginDeferWindowPos(10);
    LayoutParts(rect, Extent(rectL, bHorz) + nOffset, hdwp);
    if (hdwp != nullptr) {
        ::EndDeferWindowPos(hdwp);
    }
    return nOffset;
}

int CKtvPBarContainer::ResizePart(int nOffset, BOOL bHorz, BOOL bLeftPart, HDWP& hdwp)
{
    CKtvPDockingControlBar* pBar = bLeftPart ? m_pBarLeft : m_pBarRight;
    CKtvPBarContainer* pNode = bLeftPart ? m_pLeftContainer : m_pRightContainer;
    if (pNode != nullptr && pNode->IsVisible()) {
        return pNode->StretchContainer(nOffset, bHorz, !bLeftPart, TRUE, hdwp);
    }
    if (!IsBarVisible(pBar)) {
        return 0;
    }
    CRect rect;
    pBar->GetWindowRect(rect);
    if (bHorz) {
        (bLeftPart ? rect.right : rect.left) += nOffset;
    } else {
        (bLeftPart ? rect.bottom : rect.top) += nOffset;
    }
    const CSize sizeDelta = pBar->ResizeToRect(rect, FALSE);
    return bHorz ? sizeDelta.cx : sizeDelta.cy;
}

int CKtvPBarContainer::CalcAvailableSpace(CSize sizeStretch, BOOL bLeftBar) const
{
    CRect rect;
    GetWindowRect(rect);
    CSize sizeMin;
    GetMinSize(sizeMin);
    const BOOL bWidth = sizeStretch.cx != 0;
    const int nOffset = bWidth ? sizeStretch.cx : sizeStretch.cy;
    const int nCurrent = bWidth ? rect.Width() : rect.Height();
    const int nMin = bWidth ? sizeMin.cx : sizeMin.cy;
    // Growing the far edge or shrinking the near edge with a positive offset.
    const int nGrowth = bLeftBar ? nOffset : -nOffset;
    if (nCurrent + nGrowth >= nMin) {
        return nOffset;
    }
    const int nAllowed = std::max(0, nCurrent - nMin);
    return bLeftBar ? -nAllowed : nAllowed;
}

int CKtvPBarContainer::CalcAvailablePartSpace(BOOL bHorz, BOOL bLeftPart) const
{
    CRect rect = PartRect(bLeftPart);
    CSize sizeMin;
    PartMinSize(bLeftPart, sizeMin);
    return std::max(0, bHorz ? rect.Width() - (int)sizeMin.cx : rect.Height() - (int)sizeMin.cy);
}

// --- returning to a recent place ------------------------------------------------------------------------

CKtvPBarContainer* CKtvPBarContainer::AddRecentBar(CKtvPDockingControlBar* pBar)
{
    if (pBar == nullptr) {
        return nullptr;
    }
    CWnd* pDockSite = DockSite();
    const BOOL bDocked = pDockSite == nullptr || !pDockSite->IsKindOf(RUNTIME_CLASS(CKtvPMiniFrameWnd));
    CKtvPRecentDockInfo& info = pBar->GetRecentDockInfo();
    CRect rectWanted = info.GetLayoutRect(bDocked);
    CSize sizeMin;
    pBar->GetMinSize(sizeMin);
    rectWanted.right = rectWanted.left + std::max((int)rectWanted.Width(), (int)sizeMin.cx);
    rectWanted.bottom = rectWanted.top + std::max((int)rectWanted.Height(), (int)sizeMin.cy);
    const BOOL bLeft = info.WasLeftPart(bDocked);
    const int p = UsablePercent(info.GetLayoutPercent(bDocked));

    const BOOL bWasEmpty = IsLeftPartEmpty(FALSE) && IsRightPartEmpty(FALSE);
    CKtvPBarContainer* pNode = bLeft ? m_pLeftContainer : m_pRightContainer;
    CKtvPDockingControlBar* pOld = bLeft ? m_pBarLeft : m_pBarRight;
    if (pNode != nullptr) {
        return pNode->AddRecentBar(pBar);
    }
    if (pOld != nullptr) {
        CKtvPDockingControlBar* pTabbed = pBar->AttachToTabbedBar(pOld, KTVP_DM_DBL_CLICK, TRUE);
        if (pTabbed == nullptr) {
            return nullptr;
        }
        if (pTabbed != pBar && pTabbed != pOld && m_pContainerManager != nullptr) {
            m_pContainerManager->ReplaceControlBar(pOld, pTabbed);
        }
        return this;
    }
    // The node's extent is what its other part holds now: the returning bar
    // still stands where its floating frame left it, far from this node.
    CRect rectNode;
    GetWindowRect(rectNode, TRUE);
    // A bar hidden in the other part (a group whose tabs are pinned) stands
    // where it was when it left; the layout has moved the shown ones since
    // (the strip that came with the pin moved the column, or grew by a
    // button's icon). Across a split a part shares its node's extent, so the
    // nearest node up the tree with a part shown gives this node's extent
    // there, or the column grew by the difference each time a bar came back.
    for (const CKtvPBarContainer* pNode = this; pNode != nullptr; pNode = pNode->m_pParentContainer) {
        CRect rectShown;
        pNode->GetWindowRect(rectShown, FALSE);
        if (rectShown.IsRectEmpty()) {
            continue;
        }
        if (pNode->IsSliderHorz()) {
            rectNode.left = rectShown.left;
            rectNode.right = rectShown.right;
        } else {
            rectNode.top = rectShown.top;
            rectNode.bottom = rectShown.bottom;
        }
        break;
    }
    SetBar(pBar, bLeft);
    if (pDockSite != nullptr) {
        pDockSite->ScreenToClient(rectNode);
    }
    const BOOL bOther = !(bLeft ? IsRightPartEmpty(TRUE) : IsLeftPartEmpty(TRUE));
    if (m_pSlider != nullptr && bOther && SplitsAcrossRow()) {
        // Across its row the bar comes back at its own size beside the others,
        // and the row grows by it, as it shrank when the bar left.
        const BOOL bHorz = IsSliderHorz();
        const int nOwn = Extent(rectWanted, bHorz);
        LONG& nEdge = bLeft ? (bHorz ? rectNode.top : rectNode.left) : (bHorz ? rectNode.bottom : rectNode.right);
        nEdge += bLeft ? -(nOwn + SliderWidth()) : nOwn + SliderWidth();
        m_pSlider->ShowWindow(SW_SHOW);
        HDWP hdwp = nullptr;
        LayoutParts(rectNode, bLeft ? nOwn : Extent(rectNode, bHorz) - SliderWidth() - nOwn, hdwp);
    } else if (m_pSlider != nullptr && bOther) {
        const BOOL bHorz = IsSliderHorz();
        const int nNode = Extent(rectNode, bHorz);
        const int nRight = nNode - nNode * (100 - p) / 100 - SliderWidth();
        int nLeft = bLeft ? nNode * p / 100 : nNode - SliderWidth() - nRight;
        // Its share, kept in whole percents, only rounds the size it left
        // with: where that size still fits the share, it comes back at it.
        const int nOwn = Extent(rectWanted, bHorz);
        const int nOwnLeft = bLeft ? nOwn : nNode - SliderWidth() - nOwn;
        if (std::abs(nOwnLeft - nLeft) <= nNode / 100 + 1) {
            nLeft = nOwnLeft;
        }
        m_pSlider->ShowWindow(SW_SHOW);
        HDWP hdwp = nullptr;
        LayoutParts(rectNode, nLeft, hdwp);
    } else {
        if (m_pSlider != nullptr && !m_pSlider->IsDefault()) {
            m_pSlider->ShowWindow(SW_HIDE);
        }
        CRect rectPlaced = rectNode.IsRectEmpty() ? rectWanted : rectNode;
        // The node's other part is hidden (its panes pinned): along the split
        // the bar takes its own size, not the hidden part's, which the node
        // would otherwise keep as its share when the other part comes back.
        if (!rectNode.IsRectEmpty() && m_pSlider != nullptr) {
            const BOOL bHorz = IsSliderHorz();
            (bHorz ? rectPlaced.bottom : rectPlaced.right) =
                (bHorz ? rectPlaced.top : rectPlaced.left) + Extent(rectWanted, bHorz);
        }
        pBar->MoveControlBar(rectPlaced, TRUE, nullptr);
    }
    if (bWasEmpty && m_pParentContainer != nullptr && pDockSite != nullptr &&
        m_pParentContainer->ComeBackBeside(this, Extent(rectWanted, m_pParentContainer->IsSliderHorz()))) {
        return this;
    }
    if (bWasEmpty && m_pParentContainer != nullptr && pDockSite != nullptr) {
        CRect rectParent;
        m_pParentContainer->GetWindowRect(rectParent, TRUE);
        pDockSite->ScreenToClient(rectParent);
        HDWP hdwp = nullptr;
        m_pParentContainer->ResizeContainer(rectParent, hdwp);
    }
    return this;
}

// A part of a split across the row coming back empty-handed to its node
// (a column pinned out of the row and unpinned) is laid out beside the other
// part at its own size, and the row grows by it, as it shrank when it left.
BOOL CKtvPBarContainer::ComeBackBeside(const CKtvPBarContainer* pPart, int nOwn)
{
    if (m_pSlider == nullptr || !SplitsAcrossRow() || nOwn <= 0) {
        return FALSE;
    }
    const BOOL bLeft = m_pLeftContainer == pPart;
    CRect rectOther = PartRect(!bLeft);
    CWnd* pDockSite = DockSite();
    if (rectOther.IsRectEmpty() || pDockSite == nullptr) {
        return FALSE;
    }
    pDockSite->ScreenToClient(rectOther);
    const BOOL bHorz = IsSliderHorz();
    LONG& nEdge = bLeft ? (bHorz ? rectOther.top : rectOther.left) : (bHorz ? rectOther.bottom : rectOther.right);
    nEdge += bLeft ? -(nOwn + SliderWidth()) : nOwn + SliderWidth();
    m_pSlider->ShowWindow(SW_SHOW);
    HDWP hdwp = nullptr;
    LayoutParts(rectOther, bLeft ? nOwn : Extent(rectOther, bHorz) - SliderWidth() - nOwn, hdwp);
    return TRUE;
}

void CKtvPBarContainer::AdjustParentSlider(int nOffset, HDWP& hdwp)
{
    if (m_pParentContainer == nullptr) {
        return;
    }
    const BOOL bLeft = m_pParentContainer->m_pLeftContainer == this;
    m_pParentContainer->StretchContainer(nOffset, !m_pParentContainer->IsSliderHorz(), bLeft, TRUE, hdwp);
}

void CKtvPBarContainer::StoreRecentPercents()
{
    const BOOL bCheck = !AllVisible();
    if (m_pLeftContainer != nullptr) {
        m_pLeftContainer->StoreRecentPercents();
    }
    if (m_pRightContainer != nullptr) {
        m_pRightContainer->StoreRecentPercents();
    }
    const BOOL bLeftEmpty = IsLeftPartEmpty(bCheck);
    const BOOL bRightEmpty = IsRightPartEmpty(bCheck);
    if (bLeftEmpty && bRightEmpty) {
        return;
    }
    if (bRightEmpty) {
        SetPartPercent(TRUE, 100);
        return;
    }
    if (bLeftEmpty) {
        SetPartPercent(FALSE, 100);
        return;
    }
    CRect rectNode;
    GetWindowRect(rectNode);
    const int nNode = Extent(rectNode, IsSliderHorz());
    const int nLeft = Extent(PartRect(TRUE), IsSliderHorz());
    const int v = nNode > 0 ? (int)(nLeft * 100.0 / nNode) : 50;
    SetPartPercent(TRUE, v);
    SetPartPercent(FALSE, 100 - v);
}

// The bar, a part of this node, keeps the share its own size is of the first
// place up the tree it shares with another part: a pane pinned from its place
// at start is docked back at that size, not at a share never laid out.
void CKtvPBarContainer::KeepShareOf(CKtvPDockingControlBar* pBar, BOOL bLeft)
{
    CRect rectOwn;
    pBar->GetWindowRect(rectOwn);
    for (CKtvPBarContainer *pNode = this, *pChild = nullptr; pNode != nullptr;
         pChild = pNode, pNode = pNode->m_pParentContainer) {
        if (pChild != nullptr) {
            bLeft = pNode->m_pLeftContainer == pChild;
        }
        if (bLeft ? pNode->IsRightPartEmpty(FALSE) : pNode->IsLeftPartEmpty(FALSE)) {
            continue;
        }
        CRect rectNode;
        pNode->GetWindowRect(rectNode, TRUE);
        const int nNode = Extent(rectNode, pNode->IsSliderHorz());
        const int nOwn = Extent(rectOwn, pNode->IsSliderHorz());
        const int nLeft = bLeft ? nOwn : nNode - pNode->SliderWidth() - nOwn;
        if (nNode > 0 && nOwn > 0 && nLeft > 0) {
            // Shared as a layout shares it: in whole percents of the left part.
            const int v = (int)(nLeft * 100.0 / nNode);
            pNode->SetPartPercent(TRUE, v);
            pNode->SetPartPercent(FALSE, 100 - v);
        }
        return;
    }
}

void CKtvPBarContainer::CheckSliderVisibility()
{
    if (m_pLeftContainer != nullptr) {
        m_pLeftContainer->CheckSliderVisibility();
    }
    if (m_pRightContainer != nullptr) {
        m_pRightContainer->CheckSliderVisibility();
    }
    if (m_pSlider == nullptr || m_pSlider->IsDefault() || m_pSlider->GetSafeHwnd() == nullptr) {
        return;
    }
    const BOOL bBoth = !IsLeftPartEmpty(TRUE) && !IsRightPartEmpty(TRUE);
    m_pSlider->ShowWindow(bBoth ? SW_SHOW : SW_HIDE);
}

BOOL CKtvPBarContainer::IsEmpty() const { return IsLeftPartEmpty(FALSE) && IsRightPartEmpty(FALSE); }

BOOL CKtvPBarContainer::IsPartEmpty(BOOL bLeft, BOOL bCheckVisibility) const
{
    CKtvPDockingControlBar* pBar = bLeft ? m_pBarLeft : m_pBarRight;
    CKtvPBarContainer* pNode = bLeft ? m_pLeftContainer : m_pRightContainer;
    if (!bCheckVisibility) {
        return pBar == nullptr && (pNode == nullptr || pNode->IsEmpty());
    }
    return !IsBarVisible(pBar) && (pNode == nullptr || !pNode->IsVisible());
}

BOOL CKtvPBarContainer::IsLeftPartEmpty(BOOL bCheckVisibility) const { return IsPartEmpty(TRUE, bCheckVisibility); }
BOOL CKtvPBarContainer::IsRightPartEmpty(BOOL bCheckVisibility) const
{
    return IsPartEmpty(FALSE, bCheckVisibility);
}

BOOL CKtvPBarContainer::IsVisible() const
{
    if (IsBarVisible(m_pBarLeft) || IsBarVisible(m_pBarRight)) {
        return TRUE;
    }
    return (m_pLeftContainer != nullptr && m_pLeftContainer->IsVisible()) ||
           (m_pRightContainer != nullptr && m_pRightContainer->IsVisible());
}

CKtvPBarContainer* CKtvPBarContainer::FindContainer(const void* pObject, BC_FIND_CRITERIA findCriteria)
{
    switch (findCriteria) {
    case BC_FIND_BY_LEFT_BAR:
        if (m_pBarLeft == pObject) {
            return this;
        }
        break;
    case BC_FIND_BY_RIGHT_BAR:
        if (m_pBarRight == pObject) {
            return this;
        }
        break;
    case BC_FIND_BY_SLIDER:
        if (m_pSlider == pObject) {
            return this;
        }
        break;
    case BC_FIND_BY_CONTAINER:
        if (this == pObject) {
            return this;
        }
        break;
    }
    for (CKtvPBarContainer* pNode : {m_pLeftContainer, m_pRightContainer}) {
        if (pNode != nullptr) {
            if (CKtvPBarContainer* pFound = pNode->FindContainer(pObject, findCriteria)) {
                return pFound;
            }
        }
    }
    return nullptr;
}

void CKtvPBarContainer::SetBar(CKtvPDockingControlBar* pBar, BOOL bLeft)
{
    (bLeft ? m_pBarLeft : m_pBarRight) = pBar;
}

void CKtvPBarContainer::SetContainer(CKtvPBarContainer* pContainer, BOOL bLeft)
{
    (bLeft ? m_pLeftContainer : m_pRightContainer) = pContainer;
    if (pContainer != nullptr) {
        pContainer->m_pParentContainer = this;
    }
}

void CKtvPBarContainer::ReplaceBarByNode(CKtvPDockingControlBar* pTargetBar, CKtvPBarContainer* pNode)
{
    if (m_pBarLeft == pTargetBar) {
        m_pBarLeft = nullptr;
        SetContainer(pNode, TRUE);
    } else if (m_pBarRight == pTargetBar) {
        m_pBarRight = nullptr;
        SetContainer(pNode, FALSE);
    }
}

void CKtvPBarContainer::AddRef() { ++m_dwRefCount; }

DWORD CKtvPBarContainer::Release()
{
    --m_dwRefCount;
    const DWORD dwCount = (DWORD)std::max(0, m_dwRefCount);
    if (m_dwRefCount <= 0) {
        CollapseIfEmpty();  // may delete this node
    }
    return dwCount;
}

int CKtvPBarContainer::CountParts() const
{
    return (m_pBarLeft != nullptr) + (m_pBarRight != nullptr) + (m_pLeftContainer != nullptr) +
           (m_pRightContainer != nullptr);
}

BOOL CKtvPBarContainer::IsRoot() const
{
    return m_pParentContainer == nullptr || m_pParentContainer->m_pParentContainer == nullptr ||
           (m_pSlider != nullptr && m_pSlider->IsDefault());
}

void CKtvPBarContainer::CollapseIfEmpty()
{
    if (CountParts() > 1 || m_dwRefCount > 0) {
        return;
    }
    if (IsRoot()) {
        if (m_pContainerManager != nullptr) {
            m_pContainerManager->OnRootEmpty();
        }
        return;
    }
    CollapseInto();
}

// The node leaves its parent, its one remaining part taking its place there; it deletes itself.
void CKtvPBarContainer::CollapseInto()
{
    if (CountParts() > 1 || m_dwRefCount > 0 || IsRoot()) {
        return;
    }
    CKtvPBarContainer* pParent = m_pParentContainer;
    const BOOL bLeft = pParent->m_pLeftContainer == this;
    (bLeft ? pParent->m_pLeftContainer : pParent->m_pRightContainer) = nullptr;
    if (m_pBarLeft != nullptr || m_pBarRight != nullptr) {
        pParent->SetBar(m_pBarLeft != nullptr ? m_pBarLeft : m_pBarRight, bLeft);
    } else if (m_pLeftContainer != nullptr || m_pRightContainer != nullptr) {
        pParent->SetContainer(m_pLeftContainer != nullptr ? m_pLeftContainer : m_pRightContainer, bLeft);
    }
    m_pBarLeft = m_pBarRight = nullptr;
    m_pLeftContainer = m_pRightContainer = nullptr;
    delete this;
}

void CKtvPBarContainer::GiveLonePaneToParent()
{
    if (m_pSlider == nullptr && m_pLeftContainer == nullptr && m_pRightContainer == nullptr && CountParts() == 1) {
        CollapseInto();
    }
}

void CKtvPBarContainer::ReleaseEmptyContainers()
{
    if (m_pLeftContainer != nullptr) {
        m_pLeftContainer->ReleaseEmptyContainers();
    }
    if (m_pRightContainer != nullptr) {
        m_pRightContainer->ReleaseEmptyContainers();
    }
    CollapseInto();
}

void CKtvPBarContainer::ReleaseTree()
{
    if (m_pSlider != nullptr) {
        CKtvPSlider* pSlider = m_pSlider;
        m_pSlider = nullptr;
        if (!pSlider->IsDefault() && pSlider->GetSafeHwnd() != nullptr) {
            if (m_pContainerManager != nullptr) {
                m_pContainerManager->RemoveSlider(pSlider);
            }
            // Gone after the current message; a dock site on its way out destroys it itself.
            pSlider->ShowWindow(SW_HIDE);
            pSlider->PostMessage(WM_CLOSE);
        }
    }
    delete m_pLeftContainer;
    delete m_pRightContainer;
    m_pLeftContainer = nullptr;
    m_pRightContainer = nullptr;
}

// Copies the visible part of src into this node: visible bars and sliders
// move here; a node whose slider moved keeps its style and place to make it again.
void CKtvPBarContainer::CopyVisible(const CKtvPBarContainer& src, CKtvPBarContainerManager& manager)
{
    auto& source = const_cast<CKtvPBarContainer&>(src);
    m_pContainerManager = &manager;
    m_nSavedPercent = src.m_nSavedPercent;
    for (BOOL bLeft : {TRUE, FALSE}) {
        CKtvPDockingControlBar*& pSrcBar = bLeft ? source.m_pBarLeft : source.m_pBarRight;
        if (source.IsBarVisible(pSrcBar)) {
            SetBar(pSrcBar, bLeft);
            pSrcBar = nullptr;
        }
        CKtvPBarContainer* pSrcNode = bLeft ? src.m_pLeftContainer : src.m_pRightContainer;
        if (pSrcNode != nullptr && pSrcNode->IsVisible()) {
            auto* pCopy = new CKtvPBarContainer(&manager);
            SetContainer(pCopy, bLeft);
            pCopy->CopyVisible(*pSrcNode, manager);
        }
    }
    if (src.m_pSlider != nullptr && (src.m_pSlider->GetStyle() & WS_VISIBLE) != 0) {
        CKtvPSlider* pSlider = src.m_pSlider;
        source.m_dwSavedSliderStyle = pSlider->GetSliderStyle();
        source.m_bSavedSliderHorz = pSlider->IsHorizontal();
        pSlider->GetWindowRect(source.m_rectSavedSlider);
        if (CWnd* pParent = pSlider->GetParent()) {
            pParent->ScreenToClient(source.m_rectSavedSlider);
        }
        source.m_pSlider = nullptr;
        m_pSlider = pSlider;
    }
}

void CKtvPBarContainer::SetManager(CKtvPBarContainerManager* pManager, BOOL bRecursive)
{
    m_pContainerManager = pManager;
    if (!bRecursive) {
        return;
    }
    for (CKtvPBarContainer* pNode : {m_pLeftContainer, m_pRightContainer}) {
        if (pNode != nullptr) {
            pNode->SetManager(pManager, TRUE);
        }
    }
}

BOOL CKtvPBarContainer::SetBarByID(UINT nID, CKtvPDockingControlBar* pBar)
{
    if (m_nSavedLeftBarID == (int)nID) {
        m_pBarLeft = pBar;
        return TRUE;
    }
    if (m_nSavedRightBarID == (int)nID) {
        m_pBarRight = pBar;
        return TRUE;
    }
    for (CKtvPBarContainer* pNode : {m_pLeftContainer, m_pRightContainer}) {
        if (pNode != nullptr && pNode->SetBarByID(nID, pBar)) {
            return TRUE;
        }
    }
    return FALSE;
}

CKtvPDockingControlBar* CKtvPBarContainer::FindBarByTabID(UINT nID)
{
    if (m_lstLeftBarTabIDs.Find(nID) != nullptr && m_pBarLeft != nullptr) {
        return m_pBarLeft;
    }
    if (m_lstRightBarTabIDs.Find(nID) != nullptr && m_pBarRight != nullptr) {
        return m_pBarRight;
    }
    for (CKtvPBarContainer* pNode : {m_pLeftContainer, m_pRightContainer}) {
        if (pNode != nullptr) {
            if (CKtvPDockingControlBar* pBar = pNode->FindBarByTabID(nID)) {
                return pBar;
            }
        }
    }
    return nullptr;
}

CList<UINT, UINT>* CKtvPBarContainer::GetSiblingBarIDs(CKtvPDockingControlBar* pBar)
{
    if (pBar == nullptr) {
        return nullptr;
    }
    if (pBar == m_pBarLeft) {
        return &m_lstLeftBarTabIDs;
    }
    return pBar == m_pBarRight ? &m_lstRightBarTabIDs : nullptr;
}

int CKtvPBarContainer::CountNodes() const
{
    int nCount = 1;
    for (CKtvPBarContainer* pNode : {m_pLeftContainer, m_pRightContainer}) {
        if (pNode != nullptr) {
            nCount += pNode->CountNodes();
        }
    }
    return nCount;
}

int CKtvPBarContainer::GetTotalRefCount() const
{
    int nCount = std::max(0, m_dwRefCount);
    for (CKtvPBarContainer* pNode : {m_pLeftContainer, m_pRightContainer}) {
        if (pNode != nullptr) {
            nCount += pNode->GetTotalRefCount();
        }
    }
    return nCount;
}

void CKtvPBarContainer::RemoveInvalidBars()
{
    for (CKtvPDockingControlBar** ppBar : {&m_pBarLeft, &m_pBarRight}) {
        if (*ppBar != nullptr && m_pContainerManager != nullptr && !m_pContainerManager->CheckBarValid(*ppBar)) {
            *ppBar = nullptr;
        }
    }
    for (CKtvPBarContainer* pNode : {m_pLeftContainer, m_pRightContainer}) {
        if (pNode != nullptr) {
            pNode->RemoveInvalidBars();
        }
    }
}

BOOL CKtvPBarContainer::IsSliderHorz() const
{
    return m_pSlider != nullptr ? m_pSlider->IsHorizontal() : m_bSavedSliderHorz;
}

// Whether the split divides the thickness of the frame side's row the layout
// docks in (two columns side by side at the left edge), not its length.
BOOL CKtvPBarContainer::SplitsAcrossRow() const
{
    CKtvPSlider* pRow = m_pContainerManager != nullptr ? m_pContainerManager->GetDefaultSlider() : nullptr;
    if (pRow == nullptr || !pRow->IsDefault() || pRow->IsAutoHideMode() || m_pSlider == nullptr ||
        m_pSlider->IsDefault()) {
        return FALSE;
    }
    const DWORD dwRow = pRow->GetCurrentAlignment();
    return IsSliderHorz() == (dwRow == CBRS_ALIGN_TOP || dwRow == CBRS_ALIGN_BOTTOM);
}
