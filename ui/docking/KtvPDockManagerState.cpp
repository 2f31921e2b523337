// The docking layout: saved as one binary value per frame, read into pending
// objects, then applied to the live bars.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CMemFile.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/controls/KtvPBaseTabWnd.h"
#include "ui/docking/KtvPAutoHideToolBar.h"
#include "ui/docking/KtvPBarContainer.h"
#include "ui/docking/KtvPBarContainerManager.h"
#include "ui/docking/KtvPBaseTabbedBar.h"
#include "ui/docking/KtvPDockBar.h"
#include "ui/docking/KtvPDockBarRow.h"
#include "ui/docking/KtvPDockManager.h"
#include "ui/docking/KtvPDockingControlBar.h"
#include "ui/docking/KtvPLayoutSteps.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "ui/docking/KtvPMultiMiniFrameWnd.h"
#include "ui/docking/KtvPSlider.h"
#include "ui/frames/KtvPRegistry.h"
#include "ui/frames/KtvRegPath.h"

KtvAutoHideBarInfo::KtvAutoHideBarInfo()
    : m_nBarID(-1),
      m_dwBarAlignment(0),
      m_bIsVisible(FALSE),
      m_bFirstInGroup(TRUE),
      m_bLastInGroup(TRUE),
      m_bActiveInGroup(TRUE),
      m_pSavedBar(nullptr)
{
}

KtvAutoHideBarInfo::KtvAutoHideBarInfo(const KtvAutoHideBarInfo& src) : CObject()
{
    *this = src;
}

KtvAutoHideBarInfo& KtvAutoHideBarInfo::operator=(const KtvAutoHideBarInfo& src)
{
    if (this == &src)
        return *this;
    m_nBarID = src.m_nBarID;
    m_dwBarAlignment = src.m_dwBarAlignment;
    m_bIsVisible = src.m_bIsVisible;
    m_lstSiblingBars.RemoveAll();
    m_lstSiblingBars.AddTail(const_cast<CList<UINT, UINT>*>(&src.m_lstSiblingBars));
    m_rectBar = src.m_rectBar;
    m_bFirstInGroup = src.m_bFirstInGroup;
    m_bLastInGroup = src.m_bLastInGroup;
    m_bActiveInGroup = src.m_bActiveInGroup;
    m_pSavedBar = src.m_pSavedBar;
    return *this;
}

KtvAutoHideBarInfo::~KtvAutoHideBarInfo() = default;

void KtvAutoHideBarInfo::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nBarID << (int)m_dwBarAlignment << (int)m_bIsVisible << (int)m_lstSiblingBars.GetCount();
        for (POSITION pos = m_lstSiblingBars.GetHeadPosition(); pos != nullptr;) {
            ar << (int)m_lstSiblingBars.GetNext(pos);
        }
        ar << m_rectBar.left << m_rectBar.top << m_rectBar.right << m_rectBar.bottom;
        ar << (int)m_bFirstInGroup << (int)m_bLastInGroup << (int)m_bActiveInGroup;
        return;
    }
    int nAlignment = 0;
    int nVisible = 0;
    int nSiblings = 0;
    ar >> m_nBarID >> nAlignment >> nVisible >> nSiblings;
    m_dwBarAlignment = (DWORD)nAlignment;
    m_bIsVisible = nVisible;
    if (nSiblings < 0) {
        AfxThrowArchiveException(CArchiveException::badIndex);
    }
    m_lstSiblingBars.RemoveAll();
    for (int i = 0; i < nSiblings; i++) {
        int nID = 0;
        ar >> nID;
        if (nID != -1) {
            m_lstSiblingBars.AddHead((UINT)nID);
        }
    }
    ar >> m_rectBar.left >> m_rectBar.top >> m_rectBar.right >> m_rectBar.bottom;
    int nFirst = 1;
    int nLast = 1;
    int nActive = 1;
    ar >> nFirst >> nLast >> nActive;
    m_bFirstInGroup = nFirst;
    m_bLastInGroup = nLast;
    m_bActiveInGroup = nActive;
}

using ktvlayout::AsDockingBar;
using ktvlayout::LeaveAutoHide;
using ktvlayout::TakeOutOfTabbedBar;

namespace {

BOOL HasOwnID(const CWnd* pWnd)
{
    const int nID = pWnd->GetDlgCtrlID();
    return nID != -1 && (UINT)nID != 0xFFFF;
}

// The bars that keep their own settings beside the layout: panes and control
// bars other than toolbars (the workspace saves those).
BOOL KeepsOwnState(CObject* pObject)
{
    return pObject->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar)) ||
           (pObject->IsKindOf(RUNTIME_CLASS(CKtvPControlBar)) && !pObject->IsKindOf(RUNTIME_CLASS(CKtvPToolBar)));
}

template <class Call>
void ForEachBarKeepingOwnState(const CObList& lstBars, Call call)
{
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = lstBars.GetNext(pos);
        if (KeepsOwnState(pObject)) {
            call(static_cast<CKtvPControlBar*>(pObject));
        }
    }
}

// What the user knows a window by: its caption, else its kind and number.
CString UnsavedPartName(CWnd* pWnd)
{
    CString strName;
    pWnd->GetWindowText(strName);
    strName.Trim();
    if (strName.IsEmpty())
        strName.Format("the pane numbered %d", pWnd->GetDlgCtrlID());
    return strName;
}

CString LayoutKey(LPCTSTR lpszProfileName, UINT uiID)
{
    const CString strBase = KtvGetRegPath(CKtvPDockManager::m_szSection, lpszProfileName);
    CString strKey;
    strKey.Format("%sKtvPDockManager-%d", (LPCTSTR)strBase, (int)uiID);
    return strKey;
}

// A tab window's record read and dropped: its stored tabbed bar is gone, the
// rest of the layout still follows it.
void SkipTabWindowRecord(CArchive& ar)
{
    int nTabs = 0;
    ar >> nTabs;
    if (nTabs < 0) {
        AfxThrowArchiveException(CArchiveException::badIndex);
    }
    for (int i = 0; i < nTabs; i++) {
        CString strLabel;
        int nValue = 0;
        ar >> strLabel;
        for (int j = 0; j < 5; j++) {
            ar >> nValue;
        }
    }
    int nActive = 0;
    int nLocation = 0;
    ar >> nActive >> nLocation;
}

// The record of one auto-hidden bar, from the bar and the toolbar that shows its button.
void FillAutoHideRecord(KtvAutoHideBarInfo& info, CKtvPDockingControlBar* pBar)
{
    info.m_nBarID = pBar->GetDlgCtrlID();
    info.m_dwBarAlignment = pBar->GetCurrentAlignment();
    info.m_bIsVisible = CKtvPDockingControlBar::m_bHideInAutoHideMode ? pBar->IsVisible() : TRUE;
    pBar->GetWindowRect(info.m_rectBar);
    if (info.m_rectBar.IsRectEmpty()) {
        info.m_rectBar = pBar->GetRecentDockInfo().GetLayoutRect(TRUE);
    }
    CKtvPAutoHideToolBar* pToolBar = pBar->GetAutoHideToolBar();
    if (pToolBar == nullptr) {
        return;
    }
    info.m_bFirstInGroup = pToolBar->IsFirstInGroup();
    info.m_bLastInGroup = pToolBar->IsLastInGroup();
    info.m_bActiveInGroup = pToolBar->IsActiveInGroup();
    CKtvPDockBar* pStrip = pToolBar->GetParentDockBar();
    CKtvPDockBarRow* pRow = pStrip != nullptr ? pStrip->FindRowOfBar(pToolBar) : nullptr;
    if (pRow == nullptr || (info.m_bFirstInGroup && info.m_bLastInGroup)) {
        return;
    }
    CObList lstGroup;
    pRow->GetGroupBars(pToolBar, lstGroup);
    for (POSITION pos = lstGroup.GetHeadPosition(); pos != nullptr;) {
        auto* pOther = dynamic_cast<CKtvPAutoHideToolBar*>(lstGroup.GetNext(pos));
        CKtvPDockingControlBar* pSibling = pOther != nullptr ? pOther->GetFirstAttachedBar() : nullptr;
        if (pSibling != nullptr && pSibling != pBar) {
            info.m_lstSiblingBars.AddTail((UINT)pSibling->GetDlgCtrlID());
        }
    }
}

// Where the bar's button stands among the buttons of its strip (-1: none).
int ButtonPlaceOnStrip(CKtvPDockingControlBar* pBar)
{
    CKtvPAutoHideToolBar* pToolBar = pBar->GetAutoHideToolBar();
    CKtvPDockBar* pStrip = pToolBar != nullptr ? pToolBar->GetParentDockBar() : nullptr;
    CKtvPDockBarRow* pRow = pStrip != nullptr ? pStrip->FindRowOfBar(pToolBar) : nullptr;
    if (pRow == nullptr) {
        return -1;
    }
    int nPlace = 0;
    for (POSITION pos = pRow->GetControlBarList().GetHeadPosition(); pos != nullptr; nPlace++) {
        if (pRow->GetControlBarList().GetNext(pos) == pToolBar) {
            return nPlace;
        }
    }
    return -1;
}

// The buttons of the pinned panes stand on their strips in the order of
// their records, as the user left them: the groups pinned from their places
// were pinned before the others. A group moves whole, where its first
// button's record stands.
void PutButtonsInStoredOrder(const CObList& lstRecords)
{
    std::vector<CKtvPDockBar*> strips;
    for (POSITION pos = lstRecords.GetHeadPosition(); pos != nullptr;) {
        const auto* pInfo = static_cast<const KtvAutoHideBarInfo*>(lstRecords.GetNext(pos));
        CKtvPDockingControlBar* pBar = pInfo->m_pSavedBar;
        CKtvPAutoHideToolBar* pToolBar =
            pBar != nullptr && pBar->IsAutoHideMode() ? pBar->GetAutoHideToolBar() : nullptr;
        CKtvPDockBar* pStrip = pToolBar != nullptr ? pToolBar->GetParentDockBar() : nullptr;
        CKtvPDockBarRow* pRow = pStrip != nullptr ? pStrip->FindRowOfBar(pToolBar) : nullptr;
        if (pRow == nullptr || !pToolBar->IsFirstInGroup()) {
            continue;
        }
        CObList lstGroup;
        pRow->GetGroupBars(pToolBar, lstGroup);
        for (POSITION posMember = lstGroup.GetHeadPosition(); posMember != nullptr;) {
            pRow->MoveBarBefore(static_cast<CKtvPControlBar*>(lstGroup.GetNext(posMember)), nullptr);
        }
        if (std::find(strips.begin(), strips.end(), pStrip) == strips.end()) {
            strips.push_back(pStrip);
        }
    }
    for (CKtvPDockBar* pStrip : strips) {
        pStrip->AdjustRowsToRect(CRect(0, 0, 0, 0));
    }
}

void DeleteRecords(CObList& lst)
{
    while (!lst.IsEmpty()) {
        delete static_cast<KtvAutoHideBarInfo*>(lst.RemoveHead());
    }
}

// The stored rows are rebuilt one after another: a dock bar makes a row when a
// bar names the next one, so the bars dock row by row and, in a row, in the
// order they stood. Their row numbers are made dense per edge, so a row left
// out (a bar without stored state) does not split the rows after it.
void OrderByStoredRows(CObList& lstBars)
{
    struct Place {
        CKtvPControlBar* pBar;
        DWORD dwAlignment;
        int nRow;
        int nStart;
    };
    std::vector<Place> docked;
    CObList lstFloating;
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPControlBar*>(lstBars.GetNext(pos));
        if (pBar->GetRecentFloatingState()) {
            lstFloating.AddTail(pBar);
            continue;
        }
        const CKtvPRecentDockInfo& recent = pBar->GetRecentDockInfo();
        const DWORD dwAlignment = recent.m_dwLastAlignment & CBRS_ALIGN_ANY;
        const CRect& rect = recent.m_dockedLayout.m_rectBar;
        const BOOL bHorz = (dwAlignment & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
        docked.push_back({pBar, dwAlignment, std::max(0, recent.m_nLastRowIndex), bHorz ? rect.left : rect.top});
    }
    std::stable_sort(docked.begin(), docked.end(), [](const Place& a, const Place& b) {
        if (a.dwAlignment != b.dwAlignment)
            return a.dwAlignment < b.dwAlignment;
        return a.nRow != b.nRow ? a.nRow < b.nRow : a.nStart < b.nStart;
    });
    lstBars.RemoveAll();
    int nDense = -1;
    for (size_t i = 0; i < docked.size(); ++i) {
        const bool bNewEdge = i == 0 || docked[i].dwAlignment != docked[i - 1].dwAlignment;
        if (bNewEdge)
            nDense = 0;
        else if (docked[i].nRow != docked[i - 1].nRow)
            ++nDense;
        docked[i].pBar->GetRecentDockInfo().m_nLastRowIndex = nDense;
        lstBars.AddTail(docked[i].pBar);
    }
    lstBars.AddTail(&lstFloating);
}

// The split a loaded pane stands in shares its room so that the pane keeps
// the size it stands at now.
void KeepShareInSplit(CKtvPDockingControlBar* pBar)
{
    CKtvPSlider* pSlider = pBar->GetDefaultSlider();
    BOOL bLeft = FALSE;
    if (CKtvPBarContainer* pNode = pSlider != nullptr ? pSlider->FindContainer(pBar, bLeft) : nullptr) {
        pNode->KeepShareOf(pBar, bLeft);
    }
}

}  // namespace

// --- the archive ----------------------------------------------------------------------------------------

void CKtvPDockManager::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreLayout(ar);
    } else {
        LoadLayout(ar);
    }
}

// The nodes of a split from its root down, the left part before the right:
// the order their layout references are stored in.
static std::vector<CKtvPBarContainer*> NodesOfSplit(CKtvPSlider* pSlider)
{
    std::vector<CKtvPBarContainer*> nodes;
    CKtvPBarContainerManager* pManager = pSlider->GetContainerManager();
    std::vector<CKtvPBarContainer*> pending;
    if (pManager != nullptr && pManager->GetRootContainer() != nullptr) {
        pending.push_back(pManager->GetRootContainer());
    }
    while (!pending.empty()) {
        CKtvPBarContainer* pNode = pending.back();
        pending.pop_back();
        nodes.push_back(pNode);
        for (CKtvPBarContainer* pPart : {pNode->m_pRightContainer, pNode->m_pLeftContainer}) {
            if (pPart != nullptr) {
                pending.push_back(pPart);
            }
        }
    }
    return nodes;
}

void CKtvPDockManager::StoreLayout(CArchive& ar)
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = m_lstControlBars.GetNext(pos);  // the walk goes on from the neighbour
        auto* pTabbed = dynamic_cast<CKtvPBaseTabbedBar*>(pObject);
        if (pTabbed != nullptr && pTabbed->GetTabsNum() == 0 && pTabbed->CanFloat()) {
            pTabbed->UndockControlBar(TRUE);
        }
    }
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
        static_cast<CKtvPMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos))->CheckControlBarValid();
    }

    CObList lstTabbed;
    CObList lstDocked;  // from the tail
    for (POSITION pos = m_lstControlBars.GetTailPosition(); pos != nullptr;) {
        CObject* pObject = m_lstControlBars.GetPrev(pos);
        if (auto* pSlider = dynamic_cast<CKtvPSlider*>(pObject)) {
            if (pSlider->HasFloatableBar() || pSlider->HoldsPinnedPlace()) {
                lstDocked.AddTail(pSlider);
            }
            continue;
        }
        auto* pBar = AsDockingBar(pObject);
        if (pBar == nullptr) {
            continue;
        }
        if (pBar->CanFloat()) {
            lstDocked.AddTail(pBar);
        } else if (pBar->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar))) {
            lstTabbed.AddHead(pBar);
        }
    }

    // Each split is stored before its panes, which the reader takes for its
    // own; a pane listed after its split (it took the place of a group it was
    // left alone in) follows it all the same.
    for (POSITION pos = lstDocked.GetHeadPosition(); pos != nullptr;) {
        const POSITION posBar = pos;
        auto* pBar = dynamic_cast<CKtvPDockingControlBar*>(lstDocked.GetNext(pos));
        CKtvPSlider* pSlider = pBar != nullptr ? pBar->GetDefaultSlider() : nullptr;
        POSITION posSlider = nullptr;
        for (POSITION posLater = pos; pSlider != nullptr && posLater != nullptr && posSlider == nullptr;) {
            const POSITION posAt = posLater;
            posSlider = lstDocked.GetNext(posLater) == pSlider ? posAt : nullptr;
        }
        if (posSlider != nullptr) {
            lstDocked.RemoveAt(posBar);
            lstDocked.InsertAfter(posSlider, pBar);
        }
    }

    ar << (int)lstTabbed.GetCount();
    for (POSITION pos = lstTabbed.GetHeadPosition(); pos != nullptr;) {
        auto* pTabbed = static_cast<CKtvPBaseTabbedBar*>(lstTabbed.GetNext(pos));
        ar << (int)pTabbed->GetDlgCtrlID();
        pTabbed->SerializeTabWindow(ar);
    }

    ar << (int)lstDocked.GetCount();
    for (POSITION pos = lstDocked.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = lstDocked.GetNext(pos);
        if (auto* pSlider = dynamic_cast<CKtvPSlider*>(pObject)) {
            // A split its panes were pinned out of stands hidden at the place
            // they come back to: in front of the first split of the program's
            // own that follows it in the list, named by its pane. A split
            // whose layout goes on from a geometry of its own (the frame was
            // larger when the user left it) is followed by it, so that a frame
            // started larger lays it out as the user left it.
            // Its record leaves out the nodes left empty: so does the list of them.
            CKtvPBarContainerManager* pManager = pSlider->GetContainerManager();
            if (pManager != nullptr && pManager->GetRootContainer() != nullptr) {
                pManager->GetRootContainer()->ReleaseEmptyContainers();
            }
            const std::vector<CKtvPBarContainer*> nodes = NodesOfSplit(pSlider);
            const BOOL bReferences = std::any_of(nodes.begin(), nodes.end(), [](const CKtvPBarContainer* pNode) {
                CKtvPBarContainer::LayoutReference reference{};
                return pNode->GetLayoutReference(reference);
            });
            if ((pSlider->GetStyle() & WS_VISIBLE) == 0 && pSlider->HoldsPinnedPlace()) {
                ar << (int)(bReferences ? 4 : 2) << NextUnstoredSplitPane(pSlider, lstDocked);
            } else {
                ar << (int)(bReferences ? 3 : 0);
            }
            pSlider->Serialize(ar);
            if (bReferences) {
                ar << (int)nodes.size();
                for (const CKtvPBarContainer* pNode : nodes) {
                    CKtvPBarContainer::LayoutReference reference{};
                    const BOOL bHas = pNode->GetLayoutReference(reference);
                    ar << (int)bHas;
                    if (bHas) {
                        ar << reference.nExtent << reference.nLeft << reference.nLaidExtent << reference.nLaidLeft;
                    }
                }
            }
            continue;
        }
        auto* pBar = static_cast<CKtvPDockingControlBar*>(pObject);
        ar << (int)1;
        if (HasOwnID(pBar) || !pBar->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar))) {
            ar << (int)pBar->GetDlgCtrlID();
            continue;
        }
        // Named by its first tab, hidden or not: the split layout stores every tab's id.
        CWnd* pTab = static_cast<CKtvPBaseTabbedBar*>(pBar)->FindBarByTabNumber(0);
        ar << (int)-1 << (int)(pTab != nullptr ? pTab->GetDlgCtrlID() : 0);
    }

    CObList lstFrames;
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
        auto* pFrame = static_cast<CKtvPMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        if (pFrame->GetControlBarCount() > 0) {
            lstFrames.AddTail(pFrame);
        }
    }
    ar << (int)lstFrames.GetCount();
    for (POSITION pos = lstFrames.GetHeadPosition(); pos != nullptr;) {
        ar.WriteObject(lstFrames.GetNext(pos));
    }

    // The count is the number of records that follow, so the reader never runs past them.
    // On each side in the order of their buttons on the strip, so that they
    // come back in that order and each group's buttons together.
    std::vector<std::pair<std::pair<DWORD, int>, CKtvPDockingControlBar*>> autoHidden;
    for (POSITION pos = m_lstAutoHideSliders.GetHeadPosition(); pos != nullptr;) {
        auto* pSlider = static_cast<CKtvPSlider*>(m_lstAutoHideSliders.GetNext(pos));
        if (CKtvPDockingControlBar* pBar = AsDockingBar(pSlider->GetFirstControlBar())) {
            autoHidden.push_back({{pBar->GetCurrentAlignment() & CBRS_ALIGN_ANY, ButtonPlaceOnStrip(pBar)}, pBar});
        }
    }
    std::stable_sort(autoHidden.begin(), autoHidden.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    CObList lstAutoHidden;
    for (const auto& each : autoHidden) {
        lstAutoHidden.AddTail(each.second);
    }
    ar << (int)lstAutoHidden.GetCount();
    for (POSITION pos = lstAutoHidden.GetHeadPosition(); pos != nullptr;) {
        KtvAutoHideBarInfo info;
        FillAutoHideRecord(info, static_cast<CKtvPDockingControlBar*>(lstAutoHidden.GetNext(pos)));
        info.Serialize(ar);
    }

    // Last and only when there are such panes, so that a layout stored
    // without them reads as it did.
    std::vector<PinnedFromGroup> fromGroups;
    for (POSITION pos = lstAutoHidden.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPDockingControlBar*>(lstAutoHidden.GetNext(pos));
        const CKtvPRecentLayoutRecord& record = pBar->GetRecentDockInfo().GetRecord(TRUE);
        CKtvPDockingControlBar* pGroup = record.GetTabbedBar();
        // A group without an id of its own is named by its first tab, as in the layout.
        auto* pTabbed = dynamic_cast<CKtvPBaseTabbedBar*>(pGroup);
        CWnd* pFirstTab = pTabbed != nullptr ? pTabbed->FindBarByTabNumber(0) : nullptr;
        if (pTabbed != nullptr && pTabbed->GetDefaultSlider() != nullptr &&
            (HasOwnID(pTabbed) || pFirstTab != nullptr)) {
            CWnd* pInFront = CWnd::FromHandlePermanent(record.m_hWndTabInFront);
            fromGroups.push_back({(int)pBar->GetDlgCtrlID(), HasOwnID(pTabbed) ? (int)pTabbed->GetDlgCtrlID() : -1,
                                  pFirstTab != nullptr ? (int)pFirstTab->GetDlgCtrlID() : 0, record.m_nTabIndex,
                                  pInFront != nullptr ? (int)pInFront->GetDlgCtrlID() : 0});
        }
    }
    if (!fromGroups.empty()) {
        ar << (int)fromGroups.size();
        for (const PinnedFromGroup& each : fromGroups) {
            ar << each.nBarID << each.nGroupID << each.nGroupTabID << each.nTabIndex;
        }
        // Apart, so that a layout stored without them reads as it did.
        ar << (int)fromGroups.size();
        for (const PinnedFromGroup& each : fromGroups) {
            ar << each.nTabInFrontID;
        }
    }
}

// The pane of the first split after this one in the list that the layout
// does not store (the program docks it itself), 0 for none.
int CKtvPDockManager::NextUnstoredSplitPane(CKtvPSlider* pSlider, const CObList& lstStored) const
{
    POSITION pos = m_lstControlBars.Find(pSlider);
    if (pos != nullptr) {
        m_lstControlBars.GetNext(pos);
    }
    while (pos != nullptr) {
        auto* pSplit = dynamic_cast<CKtvPSlider*>(m_lstControlBars.GetNext(pos));
        CKtvPBaseControlBar* pPane = pSplit != nullptr ? pSplit->GetFirstControlBar() : nullptr;
        if (pPane != nullptr && lstStored.Find(pSplit) == nullptr && HasOwnID(pPane)) {
            return pPane->GetDlgCtrlID();
        }
    }
    return 0;
}

void CKtvPDockManager::LoadLayout(CArchive& ar)
{
    m_lstPendingBars.RemoveAll();
    m_lstPendingTabbedBars.RemoveAll();
    m_lstPendingMiniFrames.RemoveAll();
    DeleteRecords(m_lstPendingAutoHideRecords);

    int nTabbed = 0;
    ar >> nTabbed;
    for (int i = 0; i < nTabbed; i++) {
        int nID = 0;
        ar >> nID;
        auto* pTabbed = dynamic_cast<CKtvPBaseTabbedBar*>(FindBarByID((UINT)nID, TRUE));
        if (pTabbed == nullptr) {
            SkipTabWindowRecord(ar);
            continue;
        }
        pTabbed->SerializeTabWindow(ar);
        m_lstPendingTabbedBars.AddTail(pTabbed);
    }

    m_pendingPinnedSplits.clear();
    int nDocked = 0;
    ar >> nDocked;
    CKtvPSlider* pCurrentSlider = nullptr;
    CList<UINT, UINT> lstPendingIDs;
    for (int i = 0; i < nDocked; i++) {
        int nKind = 0;
        ar >> nKind;
        if (nKind == 0 || nKind >= 2) {
            // 2 and 4: a split hidden by its pinned panes, naming where it
            // stood; 3 and 4: one followed by the geometry its layout goes on from.
            const BOOL bPinned = nKind == 2 || nKind == 4;
            const BOOL bReferences = nKind == 3 || nKind == 4;
            if (nKind > 4) {
                AfxThrowArchiveException(CArchiveException::badIndex);
            }
            int nNextPaneID = 0;
            if (bPinned) {
                ar >> nNextPaneID;
            }
            auto* pSlider = new CKtvPSlider(TRUE, m_pParentWnd);
            m_lstPendingBars.AddHead(pSlider);  // listed first, so a failed read still takes it away
            pSlider->Serialize(ar);
            pCurrentSlider = pSlider;
            if (bReferences) {
                LoadLayoutReferences(ar, pSlider);
            }
            if (bPinned) {
                m_pendingPinnedSplits.emplace_back(pSlider, nNextPaneID);
            }
            // A bar's record may come before its split's (a pane left alone in
            // a group it was dragged into is listed after its split): the split
            // takes it when it holds it, a group by a tab's id, a pane by its own.
            for (POSITION pos = lstPendingIDs.GetHeadPosition(); pos != nullptr;) {
                const POSITION posID = pos;
                const UINT nID = lstPendingIDs.GetNext(pos);
                CKtvPDockingControlBar* pBar = AsDockingBar(pSlider->FindControlBarByID(nID));
                if (pBar == nullptr) {
                    BOOL bLeft = FALSE;
                    pBar = AsDockingBar(FindBarByID(nID, TRUE));
                    pBar = pBar != nullptr && pSlider->FindContainer(pBar, bLeft) != nullptr ? pBar : nullptr;
                }
                if (pBar != nullptr) {
                    BindLoadedBar(pBar, pSlider);
                    lstPendingIDs.RemoveAt(posID);
                }
            }
            continue;
        }
        if (nKind != 1) {
            AfxThrowArchiveException(CArchiveException::badIndex);
        }
        int nID = 0;
        ar >> nID;
        CKtvPDockingControlBar* pBar = nullptr;
        if (nID == -1) {
            ar >> nID;
            pBar = pCurrentSlider != nullptr ? AsDockingBar(pCurrentSlider->FindControlBarByID((UINT)nID)) : nullptr;
        } else {
            pBar = AsDockingBar(FindBarByID((UINT)nID, TRUE));
        }
        if (pBar != nullptr && pCurrentSlider != nullptr) {
            BindLoadedBar(pBar, pCurrentSlider);
        } else {
            lstPendingIDs.AddTail((UINT)nID);
        }
    }
    // A pane a loaded split holds on its own is placed there even when no
    // record names it (a layout saved after one was read wrongly, where the
    // pane was a tab elsewhere): a split keeping room for a pane that is not
    // in it would leave an empty band. Listed first, it leaves the group it
    // is a tab of before any loaded group gathers that group's other tabs.
    for (POSITION pos = m_lstPendingBars.GetHeadPosition(); pos != nullptr;) {
        auto* pSlider = dynamic_cast<CKtvPSlider*>(m_lstPendingBars.GetNext(pos));
        CObList lstHeld;
        if (pSlider != nullptr) {
            pSlider->GetControlBars(lstHeld);
        }
        for (POSITION posHeld = lstHeld.GetHeadPosition(); posHeld != nullptr;) {
            CKtvPDockingControlBar* pBar = AsDockingBar(lstHeld.GetNext(posHeld));
            if (pBar != nullptr && pBar->CanFloat() && HasOwnID(pBar)) {
                BindLoadedBar(pBar, pSlider);
            }
        }
    }

    int nFrames = 0;
    ar >> nFrames;
    CWnd* pParentBefore = CKtvPMiniFrameWnd::m_pParentForLoad;
    CKtvPMiniFrameWnd::m_pParentForLoad = m_pParentWnd;
    try {
        for (int i = 0; i < nFrames; i++) {
            m_lstPendingMiniFrames.AddTail(ar.ReadObject(RUNTIME_CLASS(CKtvPMiniFrameWnd)));
        }
    } catch (...) {
        CKtvPMiniFrameWnd::m_pParentForLoad = pParentBefore;
        throw;
    }
    CKtvPMiniFrameWnd::m_pParentForLoad = pParentBefore;

    int nRecords = 0;
    ar >> nRecords;
    for (int i = 0; i < nRecords; i++) {
        auto record = std::make_unique<KtvAutoHideBarInfo>();
        record->Serialize(ar);
        m_lstPendingAutoHideRecords.AddTail(record.release());
    }

    m_pendingPinnedFromGroups.clear();
    auto more = [&ar]() {
        return !ar.IsBufferEmpty() ||
               (ar.GetFile() != nullptr && ar.GetFile()->GetPosition() < ar.GetFile()->GetLength());
    };
    int nFromGroups = 0;
    if (more()) {
        ar >> nFromGroups;
    }
    if (nFromGroups < 0) {
        AfxThrowArchiveException(CArchiveException::badIndex);
    }
    for (int i = 0; i < nFromGroups; i++) {
        PinnedFromGroup each{};
        ar >> each.nBarID >> each.nGroupID >> each.nGroupTabID >> each.nTabIndex;
        m_pendingPinnedFromGroups.push_back(each);
    }
    int nInFront = 0;
    if (nFromGroups > 0 && more()) {
        ar >> nInFront;
        if (nInFront != nFromGroups) {
            AfxThrowArchiveException(CArchiveException::badIndex);
        }
    }
    for (int i = 0; i < nInFront; i++) {
        ar >> m_pendingPinnedFromGroups[(size_t)i].nTabInFrontID;
    }
}

// The geometry each node of a split just read goes on from, as stored after it.
void CKtvPDockManager::LoadLayoutReferences(CArchive& ar, CKtvPSlider* pSlider)
{
    int nNodes = 0;
    ar >> nNodes;
    const std::vector<CKtvPBarContainer*> nodes = NodesOfSplit(pSlider);
    if (nNodes != (int)nodes.size()) {
        AfxThrowArchiveException(CArchiveException::badIndex);
    }
    for (CKtvPBarContainer* pNode : nodes) {
        int nHas = 0;
        ar >> nHas;
        if (nHas != 0) {
            CKtvPBarContainer::LayoutReference reference{};
            ar >> reference.nExtent >> reference.nLeft >> reference.nLaidExtent >> reference.nLaidLeft;
            pNode->SetLayoutReference(reference);
        }
    }
}

// A stored bar found while loading is listed with the sliders. Nothing of the live
// bar changes before the layout is applied, so a load that fails leaves it as it was:
// it leaves auto-hide and takes its slider and side then.
void CKtvPDockManager::BindLoadedBar(CKtvPDockingControlBar* pBar, CKtvPSlider*)
{
    if (m_lstPendingBars.Find(pBar) == nullptr) {
        m_lstPendingBars.AddHead(pBar);
    }
}

// --- saving and loading ---------------------------------------------------------------------------------

// Every bar saves its own record even after one failed, and the layout is
// written all the same; the answer is FALSE when anything could not be saved,
// and GetUnsavedParts names what.
// A frame too small cut some columns of panes only for now: they are saved
// with the size they are owed, and cut again afterwards.
BOOL CKtvPDockManager::SaveState(LPCTSTR lpszProfileName, UINT uiID)
{
    const BOOL bRoomGiven = GiveOwedRoom();
    std::vector<std::pair<CKtvPDockingControlBar*, CRect>> pinnedAsCut = GivePinnedPanesOwedRoom();
    const BOOL bSaved = SaveLaidOutState(lpszProfileName, uiID);
    for (const auto& each : pinnedAsCut) {
        each.first->GetRecentDockInfo().GetLayoutRect(TRUE) = each.second;
    }
    if (bRoomGiven) {
        TakeOwedRoomBack();
    }
    return bSaved;
}

// A pane pinned out of a column a frame too small had cut keeps the cut size
// as its docked one; the column it goes back to is owed the rest, which it
// gets back when unpinned in this run. Its docked size grows by that much,
// towards the documents, so that the next start brings it back as large; the
// sizes they had are given back to be put back once saved.
std::vector<std::pair<CKtvPDockingControlBar*, CRect>> CKtvPDockManager::GivePinnedPanesOwedRoom()
{
    std::vector<std::pair<CKtvPDockingControlBar*, CRect>> before;
    for (POSITION pos = m_lstAutoHideSliders.GetHeadPosition(); pos != nullptr;) {
        auto* pSlider = static_cast<CKtvPSlider*>(m_lstAutoHideSliders.GetNext(pos));
        CKtvPDockingControlBar* pBar = AsDockingBar(pSlider->GetFirstControlBar());
        CKtvPSlider* pPlace = pBar != nullptr ? pBar->GetRecentDockInfo().GetLastDefaultSlider() : nullptr;
        if (pPlace == nullptr || pPlace->IsAutoHideMode() || pPlace->GetWantedThickness() <= 0) {
            continue;
        }
        CRect& rectDocked = pBar->GetRecentDockInfo().GetLayoutRect(TRUE);
        const DWORD dwAlignment = pPlace->GetCurrentAlignment();
        const BOOL bAcross = (dwAlignment & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
        const int nLacking = pPlace->GetWantedThickness() - pPlace->GetWidth() -
                             (bAcross ? rectDocked.Height() : rectDocked.Width());
        if (nLacking <= 0) {
            continue;
        }
        before.emplace_back(pBar, rectDocked);
        GrowTowardsDocuments(rectDocked, dwAlignment, nLacking);
    }
    return before;
}

BOOL CKtvPDockManager::SaveLaidOutState(LPCTSTR lpszProfileName, UINT uiID)
{
    m_lstUnsavedParts.RemoveAll();
    auto saveBar = [&](CKtvPControlBar* pBar) {
        if (!pBar->SaveState(lpszProfileName, -1, (UINT)-1))
            m_lstUnsavedParts.AddTail(UnsavedPartName(pBar));
    };
    ForEachBarKeepingOwnState(m_lstControlBars, saveBar);
    // A pinned pane's record is read at the next start as those of the
    // docked ones: written now, or the place it had before it was pinned
    // (a start or two ago) comes back with it.
    for (POSITION pos = m_lstAutoHideSliders.GetHeadPosition(); pos != nullptr;) {
        auto* pSlider = static_cast<CKtvPSlider*>(m_lstAutoHideSliders.GetNext(pos));
        if (CKtvPDockingControlBar* pBar = AsDockingBar(pSlider->GetFirstControlBar())) {
            saveBar(pBar);
        }
    }
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
        auto* pMiniFrame = static_cast<CKtvPMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        if (!pMiniFrame->SaveState(lpszProfileName, (UINT)-1))
            m_lstUnsavedParts.AddTail(UnsavedPartName(pMiniFrame));
    }
    const BOOL bBarsSaved = m_lstUnsavedParts.IsEmpty();
    try {
        CMemFile file(1024);
        {
            CArchive ar(&file, CArchive::store, 4096);
            Serialize(ar);
            ar.Close();
        }
        const UINT nBytes = (UINT)file.GetLength();
        BYTE* pData = file.Detach();
        CKtvPRegistryFactory factory;
        CKtvPRegistry& reg = factory.Create(FALSE, FALSE);
        const BOOL bResult = reg.CreateKey(LayoutKey(lpszProfileName, uiID)) &&
                             reg.Write("DockingCBAndSliders", pData, nBytes);
        std::free(pData);
        if (!bResult)
            m_lstUnsavedParts.AddTail("the arrangement of the panes");
        return bResult && bBarsSaved;
    } catch (CException* e) {
        e->Delete();
        m_lstUnsavedParts.AddTail("the arrangement of the panes");
        return FALSE;
    }
}

BOOL CKtvPDockManager::LoadState(LPCTSTR lpszProfileName, UINT uiID)
{
    ForEachBarKeepingOwnState(m_lstControlBars,
                              [&](CKtvPControlBar* pBar) { pBar->LoadState(lpszProfileName, -1, (UINT)-1); });
    for (POSITION pos = m_lstAutoHideSliders.GetHeadPosition(); pos != nullptr;) {
        auto* pSlider = static_cast<CKtvPSlider*>(m_lstAutoHideSliders.GetNext(pos));
        if (CKtvPDockingControlBar* pBar = AsDockingBar(pSlider->GetFirstControlBar())) {
            pBar->LoadState(lpszProfileName, -1, (UINT)-1);
        }
    }
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
        static_cast<CKtvPMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos))->LoadState(lpszProfileName, (UINT)-1);
    }

    BYTE* pData = nullptr;
    UINT nBytes = 0;
    {
        CKtvPRegistryFactory factory;
        CKtvPRegistry& reg = factory.Create(FALSE, TRUE);
        if (!reg.Open(LayoutKey(lpszProfileName, uiID)) || !reg.Read("DockingCBAndSliders", &pData, &nBytes)) {
            return FALSE;
        }
    }
    const std::unique_ptr<BYTE[]> data(pData);
    if (!LoadLayoutBytes(data.get(), nBytes)) {
        return FALSE;
    }
    // A group the layout left floating is made anew by it, after the bars above
    // read their state: it reads its own (its place among the docked panes) now.
    for (POSITION pos = m_lstPendingMiniFrames.GetHeadPosition(); pos != nullptr;) {
        auto* pFrame = dynamic_cast<CKtvPMultiMiniFrameWnd*>(m_lstPendingMiniFrames.GetNext(pos));
        if (pFrame == nullptr) {
            continue;
        }
        CObList lstBars;
        pFrame->GetContainerManager().AddControlBarsToList(&lstBars, nullptr);
        for (POSITION posBar = lstBars.GetHeadPosition(); posBar != nullptr;) {
            auto* pGroup = dynamic_cast<CKtvPBaseTabbedBar*>(lstBars.GetNext(posBar));
            if (pGroup != nullptr && !HasOwnID(pGroup)) {
                pGroup->LoadState(lpszProfileName, -1, (UINT)-1);
            }
        }
    }
    return TRUE;
}

// Reads a stored layout into the pending lists. Whatever goes wrong, the windows
// the reading made are destroyed and the live layout is left as it was.
BOOL CKtvPDockManager::LoadLayoutBytes(BYTE* pData, UINT nBytes)
{
    CObList lstFramesBefore;
    lstFramesBefore.AddTail(&m_lstMiniFrames);
    CList<HWND, HWND> lstChildrenBefore;
    if (m_pParentWnd != nullptr) {
        for (HWND h = ::GetWindow(m_pParentWnd->GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
            lstChildrenBefore.AddTail(h);
        }
    }
    try {
        CMemFile file(pData, nBytes);
        CArchive ar(&file, CArchive::load, 4096);
        Serialize(ar);
        m_bLastLoadFailed = FALSE;
        return TRUE;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    DiscardFailedLoad(lstFramesBefore, lstChildrenBefore);
    return FALSE;
}

void CKtvPDockManager::DiscardFailedLoad(const CObList& lstFramesBefore, const CList<HWND, HWND>& lstChildrenBefore)
{
    for (POSITION pos = m_lstPendingBars.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = m_lstPendingBars.GetNext(pos);
        if (auto* pSlider = dynamic_cast<CKtvPSlider*>(pObject)) {
            if (pSlider->GetSafeHwnd() != nullptr) {
                pSlider->DestroyWindow();
            } else {
                delete pSlider;
            }
        } else if (auto* pBar = dynamic_cast<CKtvPBaseControlBar*>(pObject)) {
            pBar->SetRestoredFromRegistry(FALSE);
        }
    }
    m_lstPendingBars.RemoveAll();
    m_lstPendingTabbedBars.RemoveAll();
    m_lstPendingMiniFrames.RemoveAll();
    DeleteRecords(m_lstPendingAutoHideRecords);
    m_pendingPinnedSplits.clear();
    // Inner sliders and tabbed bars of a stored layout are children of the frame too.
    if (m_pParentWnd != nullptr) {
        CList<HWND, HWND> lstStray;
        for (HWND h = ::GetWindow(m_pParentWnd->GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
            CWnd* pChild = CWnd::FromHandlePermanent(h);
            if (lstChildrenBefore.Find(h) == nullptr && (dynamic_cast<CKtvPSlider*>(pChild) != nullptr ||
                                                         dynamic_cast<CKtvPBaseTabbedBar*>(pChild) != nullptr)) {
                lstStray.AddTail(h);
            }
        }
        for (POSITION pos = lstStray.GetHeadPosition(); pos != nullptr;) {
            const HWND h = lstStray.GetNext(pos);
            if (::IsWindow(h)) {
                ::DestroyWindow(h);
            }
        }
    }
    CObList lstNewFrames;
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
        CObject* pFrame = m_lstMiniFrames.GetNext(pos);
        if (lstFramesBefore.Find(pFrame) == nullptr) {
            lstNewFrames.AddTail(pFrame);
        }
    }
    for (POSITION pos = lstNewFrames.GetHeadPosition(); pos != nullptr;) {
        static_cast<CWnd*>(lstNewFrames.GetNext(pos))->DestroyWindow();
    }
    m_bLastLoadFailed = TRUE;
}

// --- applying -------------------------------------------------------------------------------------------

void CKtvPDockManager::SetDockState()
{
    if (m_bLastLoadFailed) {
        return;
    }
    if (m_lstPendingBars.IsEmpty() && m_lstPendingTabbedBars.IsEmpty() && m_lstPendingMiniFrames.IsEmpty() &&
        m_lstPendingAutoHideRecords.IsEmpty() && m_lstControlBars.IsEmpty()) {
        return;
    }
    const BOOL bRestoringBefore = g_bKtvRestoringDockState;
    g_bKtvRestoringDockState = TRUE;

    UnpinLiveAutoHiddenBars();
    BindPendingBarsToSliders();
    for (POSITION pos = m_lstPendingMiniFrames.GetHeadPosition(); pos != nullptr;) {
        auto* pFrame = static_cast<CKtvPMiniFrameWnd*>(m_lstPendingMiniFrames.GetNext(pos));
        const HWND hFrame = pFrame->GetSafeHwnd();
        pFrame->SetWindowPos(nullptr, 0, 0, 0, 0,
                             SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        if (::IsWindow(hFrame)) {
            pFrame->SetDockState(this);
        }
    }
    RestoreToolbarLikeBars();
    // From here until the auto-hidden panes are on their strips the docked layout
    // is laid out once, at the end: panes passing through the frame's edges on
    // their way to the strips would otherwise squeeze and regrow it, and its
    // splits would move by rounding.
    const BOOL bAdjustBefore = m_bEnableAdjustLayout;
    m_bEnableAdjustLayout = FALSE;
    PlacePendingBars();
    ListLoadedBars();
    JoinFixedPanesToLoadedSplits();
    RestoreFixedPaneSizes();
    HideFixedPanesLeftHidden();
    ApplyAutoHideRecords();
    m_bEnableAdjustLayout = bAdjustBefore;
    AdjustDockingLayout(nullptr);
    for (POSITION pos = m_lstPendingTabbedBars.GetHeadPosition(); pos != nullptr;) {
        auto* pTabbed = static_cast<CKtvPBaseTabbedBar*>(m_lstPendingTabbedBars.GetNext(pos));
        if (CKtvPBaseTabWnd* pTabWnd = pTabbed->GetUnderlinedWindow()) {
            pTabWnd->ApplySavedTabState(TRUE);
        }
    }
    RemoveEmptyLeftovers();
    RecalcLayout(TRUE);
    // A layout saved on a larger screen may put a floating frame partly off
    // this one, out of reach of the mouse.
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
        auto* pFrame = static_cast<CKtvPMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos));
        if (pFrame->GetSafeHwnd() != nullptr)
            pFrame->KeepOnScreen();
    }
    m_lstPendingBars.RemoveAll();
    m_lstPendingMiniFrames.RemoveAll();
    m_lstPendingTabbedBars.RemoveAll();
    DeleteRecords(m_lstPendingAutoHideRecords);
    m_pendingPinnedSplits.clear();
    g_bKtvRestoringDockState = bRestoringBefore;
}

// Where a pane that stays out of the stored layout stood when the layout was
// saved, on the screen: its own stored docked rectangle, for it stands where
// the program docked it only until the layout is applied (a pane since docked
// at the same edge outside it pushes it inwards). A pane that stored none
// stands where it is.
CRect CKtvPDockManager::StoredPlaceOf(CKtvPBaseControlBar* pPane) const
{
    CRect rectPane;
    pPane->GetWindowRect(rectPane);
    auto* pBar = dynamic_cast<CKtvPControlBar*>(pPane);
    if (pBar == nullptr || !pBar->IsRestoredFromRegistry() || m_pParentWnd == nullptr) {
        return rectPane;
    }
    CRect rectStored = pBar->GetRecentDockInfo().GetLayoutRect(TRUE);
    rectStored.NormalizeRect();
    if (rectStored.IsRectEmpty()) {
        return rectPane;
    }
    m_pParentWnd->ClientToScreen(rectStored);
    return rectStored;
}

// Whether the stored layout being applied puts this pane on an auto-hide
// strip; a group, when it puts every tab shown there.
BOOL CKtvPDockManager::IsPinnedByPendingRecord(const CKtvPBaseControlBar* pPane) const
{
    if (auto* pGroup = dynamic_cast<const CKtvPBaseTabbedBar*>(pPane)) {
        auto* pTabbed = const_cast<CKtvPBaseTabbedBar*>(pGroup);
        int nPinned = 0;
        for (int i = 0; i < pTabbed->GetTabsNum(); i++) {
            auto* pTab = dynamic_cast<CKtvPBaseControlBar*>(pTabbed->FindBarByTabNumber(i));
            nPinned += pTab != nullptr && IsPinnedByPendingRecord(pTab) ? 1 : 0;
        }
        return nPinned > 0 && nPinned >= pTabbed->GetVisibleTabsNum();
    }
    for (POSITION pos = m_lstPendingAutoHideRecords.GetHeadPosition(); pos != nullptr;) {
        const auto* pInfo = static_cast<const KtvAutoHideBarInfo*>(m_lstPendingAutoHideRecords.GetNext(pos));
        if ((pInfo->m_dwBarAlignment & CBRS_ALIGN_ANY) != 0 && pInfo->m_nBarID == (int)pPane->GetDlgCtrlID()) {
            return TRUE;
        }
    }
    return FALSE;
}

// The list's order decides which pane takes a frame edge's whole length. The
// stored layout leaves out the splits of panes that cannot float, which stay
// where the program docked them; each loaded split goes before such a split
// when it ran across that pane's side (as a bottom pane running under a right
// one to the frame's edge), else after it, the loaded ones keeping their order.
void CKtvPDockManager::ListLoadedBars()
{
    auto horizontal = [](const CKtvPBaseControlBar* pBar) {
        return (pBar->GetCurrentAlignment() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    };
    std::vector<CObject*> kept;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = m_lstControlBars.GetNext(pos);
        if (m_lstPendingBars.Find(pObject) == nullptr) {
            kept.push_back(pObject);
        }
    }
    // Where each loaded group (its bars, then their split) goes: before kept[i].
    std::vector<std::vector<CObject*>> before(kept.size() + 1);
    size_t iAt = 0;
    std::vector<CObject*> group;
    for (POSITION pos = m_lstPendingBars.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = m_lstPendingBars.GetNext(pos);
        group.push_back(pObject);
        auto* pLoaded = dynamic_cast<CKtvPSlider*>(pObject);
        if (pLoaded == nullptr && pos != nullptr) {
            continue;
        }
        size_t iPlace = kept.size();
        CRect rectLoaded;
        if (pLoaded != nullptr) {
            pLoaded->GetWindowRect(rectLoaded);
        }
        // A split hidden by its pinned panes goes where it stood, in front of
        // the split of the pane named, or after all when none was named.
        const auto pinned = std::find_if(m_pendingPinnedSplits.begin(), m_pendingPinnedSplits.end(),
                                         [pLoaded](const auto& each) { return each.first == pLoaded; });
        BOOL bPlaced = pLoaded != nullptr && pinned != m_pendingPinnedSplits.end() && pinned->second == 0;
        for (size_t i = iAt; !bPlaced && pLoaded != nullptr && pinned != m_pendingPinnedSplits.end() && i < kept.size();
             i++) {
            auto* pSplit = dynamic_cast<CKtvPSlider*>(kept[i]);
            CKtvPBaseControlBar* pPane = pSplit != nullptr ? pSplit->GetFirstControlBar() : nullptr;
            if (pPane != nullptr && pPane->GetDlgCtrlID() == pinned->second) {
                iPlace = i > iAt && kept[i - 1] == pPane ? i - 1 : i;
                bPlaced = TRUE;
            }
        }
        for (size_t i = iAt; !bPlaced && pLoaded != nullptr && i < kept.size(); i++) {
            auto* pSplit = dynamic_cast<CKtvPSlider*>(kept[i]);
            CKtvPBaseControlBar* pPane = pSplit != nullptr ? pSplit->GetFirstControlBar() : nullptr;
            // A pane the stored layout pins away to its strip leaves its split:
            // where it stands now says nothing about the loaded split's place.
            if (pPane == nullptr || IsPinnedByPendingRecord(pPane)) {
                continue;
            }
            const CRect rectPane = StoredPlaceOf(pPane);
            const BOOL bAcross = horizontal(pLoaded) != horizontal(pSplit);
            // Across the pane's middle: the panes' places before the layout is
            // applied may differ from the stored ones by a split's width.
            const CPoint ptMiddle = rectPane.CenterPoint();
            const BOOL bRunsAcross = horizontal(pLoaded) ? rectLoaded.left < ptMiddle.x && ptMiddle.x < rectLoaded.right
                                                         : rectLoaded.top < ptMiddle.y && ptMiddle.y < rectLoaded.bottom;
            // At the same frame edge, a split that stood between the pane and
            // the document area stays inside it: after it in the list.
            const DWORD dwSide = pLoaded->GetCurrentAlignment() & CBRS_ALIGN_ANY;
            const CPoint ptLoaded = rectLoaded.CenterPoint();
            const BOOL bInside = dwSide == (pSplit->GetCurrentAlignment() & CBRS_ALIGN_ANY) &&
                                 ((dwSide == CBRS_ALIGN_RIGHT && ptLoaded.x < ptMiddle.x) ||
                                  (dwSide == CBRS_ALIGN_LEFT && ptLoaded.x > ptMiddle.x) ||
                                  (dwSide == CBRS_ALIGN_BOTTOM && ptLoaded.y < ptMiddle.y) ||
                                  (dwSide == CBRS_ALIGN_TOP && ptLoaded.y > ptMiddle.y));
            if (bAcross ? bRunsAcross : !bInside) {
                // Before the pane too where it is listed just before its split.
                iPlace = i > iAt && kept[i - 1] == pPane ? i - 1 : i;
                break;
            }
        }
        iAt = std::max(iAt, iPlace);
        before[iAt].insert(before[iAt].end(), group.begin(), group.end());
        group.clear();
    }
    m_lstControlBars.RemoveAll();
    for (size_t i = 0; i <= kept.size(); i++) {
        for (CObject* pObject : before[i]) {
            m_lstControlBars.AddTail(pObject);
        }
        if (i < kept.size()) {
            m_lstControlBars.AddTail(kept[i]);
        }
    }
}

// A pane that cannot move, held by a loaded split, stands where the program
// docked it, at a frame edge without the auto-hide strips the layout brings
// back; the split and its other panes were stored with those strips there,
// as the pane's own stored place was. A loaded group gathering its tabs lays
// its split out: with the pane still at the program's place the split took
// the column for as much wider as a strip is broad, and kept that. The pane
// stands at its stored place before any loaded pane is placed.
void CKtvPDockManager::PlaceFixedPanesOfLoadedSplits()
{
    for (POSITION pos = m_lstPendingBars.GetHeadPosition(); pos != nullptr;) {
        auto* pLoaded = dynamic_cast<CKtvPSlider*>(m_lstPendingBars.GetNext(pos));
        if (pLoaded == nullptr) {
            continue;
        }
        for (POSITION posBar = m_lstControlBars.GetHeadPosition(); posBar != nullptr;) {
            CKtvPDockingControlBar* pBar = AsDockingBar(m_lstControlBars.GetNext(posBar));
            BOOL bLeft = FALSE;
            if (pBar == nullptr || pBar->CanFloat() || !pBar->IsRestoredFromRegistry() ||
                m_lstPendingBars.Find(pBar) != nullptr || pLoaded->FindContainer(pBar, bLeft) == nullptr) {
                continue;
            }
            CRect rect = pBar->GetRecentDockInfo().GetLayoutRect(TRUE);
            rect.NormalizeRect();
            if (!rect.IsRectEmpty()) {
                pBar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            }
        }
    }
}

// A pane that cannot move is not stored, but a split that also holds panes
// that can (one was docked beside it) is, naming it too. Such a loaded split
// takes the pane from the split the program docked it in, which goes when it
// is left empty, and the pane is listed with the loaded split.
void CKtvPDockManager::JoinFixedPanesToLoadedSplits()
{
    for (POSITION pos = m_lstPendingBars.GetHeadPosition(); pos != nullptr;) {
        auto* pLoaded = dynamic_cast<CKtvPSlider*>(m_lstPendingBars.GetNext(pos));
        if (pLoaded == nullptr) {
            continue;
        }
        std::vector<CKtvPDockingControlBar*> fixed;
        for (POSITION posBar = m_lstControlBars.GetHeadPosition(); posBar != nullptr;) {
            CKtvPDockingControlBar* pBar = AsDockingBar(m_lstControlBars.GetNext(posBar));
            BOOL bLeft = FALSE;
            if (pBar != nullptr && !pBar->CanFloat() && pBar->GetDefaultSlider() != pLoaded &&
                pLoaded->FindContainer(pBar, bLeft) != nullptr) {
                fixed.push_back(pBar);
            }
        }
        for (CKtvPDockingControlBar* pBar : fixed) {
            // Leaving its split takes it out of the list too.
            pBar->SetDefaultSlider(pLoaded->GetSafeHwnd());
            if (POSITION posBar = m_lstControlBars.Find(pBar)) {
                m_lstControlBars.RemoveAt(posBar);
            }
            if (POSITION posLoaded = m_lstControlBars.Find(pLoaded)) {
                m_lstControlBars.InsertBefore(posLoaded, pBar);
            }
            pBar->SetBarAlignment(pLoaded->GetCurrentAlignment());
            // It takes its stored size, as the loaded panes beside it do.
            CRect rect = pBar->GetRecentDockInfo().GetLayoutRect(TRUE);
            rect.NormalizeRect();
            if (pBar->IsRestoredFromRegistry() && !rect.IsRectEmpty()) {
                pBar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            }
        }
    }
}

// A pane that cannot move stays out of the stored layout, alone in the split
// the program docked it in; the size its user gave it comes back from its own
// stored docked rectangle, so its column is as wide (or its row as high) as
// it was left.
void CKtvPDockManager::RestoreFixedPaneSizes()
{
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        CKtvPDockingControlBar* pBar = AsDockingBar(m_lstControlBars.GetNext(pos));
        if (pBar == nullptr || pBar->CanFloat() || !pBar->IsRestoredFromRegistry() ||
            m_lstPendingBars.Find(pBar) != nullptr) {
            continue;
        }
        CKtvPSlider* pSlider = pBar->GetDefaultSlider();
        if (pSlider == nullptr || m_lstPendingBars.Find(pSlider) != nullptr || pSlider->GetFirstControlBar() != pBar) {
            continue;
        }
        CRect rect = pBar->GetRecentDockInfo().GetLayoutRect(TRUE);
        rect.NormalizeRect();
        if (rect.IsRectEmpty()) {
            continue;
        }
        CRect rectNow;
        pBar->GetWindowRect(rectNow);
        m_pParentWnd->ScreenToClient(rectNow);
        // Only its thickness across the side: the layout places it along the side.
        if (pSlider->IsHorizontal()) {
            rectNow.bottom = rectNow.top + rect.Height();
        } else {
            rectNow.right = rectNow.left + rect.Width();
        }
        pBar->SetWindowPos(nullptr, rectNow.left, rectNow.top, rectNow.Width(), rectNow.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
        // The stored size is the one the column is owed now: what a frame too
        // small cut from the program's own size when it docked the pane at
        // the start is owed no longer, or the column took it back wherever
        // the frame had room.
        pSlider->SetWantedThickness(0);
    }
}

// A pane that cannot move stays out of the stored layout, so nothing there
// hides it: the program docked it shown, and its own stored record says
// whether the user had hidden it. Hidden, it leaves its place to the panes
// beside it, as when the user hid it; it keeps the size it was given above,
// which it takes again when shown.
void CKtvPDockManager::HideFixedPanesLeftHidden()
{
    std::vector<CKtvPDockingControlBar*> hidden;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        CKtvPDockingControlBar* pBar = AsDockingBar(m_lstControlBars.GetNext(pos));
        if (pBar != nullptr && !pBar->CanFloat() && pBar->IsRestoredFromRegistry() && !pBar->IsAutoHideMode() &&
            !pBar->GetRecentVisibleState() && (pBar->GetStyle() & WS_VISIBLE) != 0) {
            hidden.push_back(pBar);
        }
    }
    for (CKtvPDockingControlBar* pBar : hidden) {
        // It stands at its stored size among the loaded panes beside it: that
        // is its share of the place they share, when it is shown again.
        BOOL bLeft = FALSE;
        CKtvPSlider* pSlider = pBar->GetDefaultSlider();
        if (CKtvPBarContainer* pNode = pSlider != nullptr ? pSlider->FindContainer(pBar, bLeft) : nullptr) {
            pNode->KeepShareOf(pBar, bLeft);
        }
        // Laid out once, when the whole layout is.
        pBar->ShowControlBar(FALSE, TRUE, FALSE);
    }
}

void CKtvPDockManager::UnpinLiveAutoHiddenBars()
{
    CObList lstBars;
    for (POSITION pos = m_lstAutoHideSliders.GetHeadPosition(); pos != nullptr;) {
        auto* pSlider = static_cast<CKtvPSlider*>(m_lstAutoHideSliders.GetNext(pos));
        CKtvPDockingControlBar* pBar = AsDockingBar(pSlider->GetFirstControlBar());
        if (pBar != nullptr && pBar->IsAutoHideMode() && pBar->GetAutoHideToolBar() != nullptr &&
            pBar->GetAutoHideToolBar()->IsFirstInGroup()) {
            lstBars.AddTail(pBar);
        }
    }
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPDockingControlBar*>(lstBars.GetNext(pos));
        if (pBar->IsAutoHideMode()) {
            pBar->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, nullptr, TRUE);
        }
    }
}

// Each loaded bar takes the loaded slider whose layout holds it.
void CKtvPDockManager::BindPendingBarsToSliders()
{
    for (POSITION pos = m_lstPendingBars.GetHeadPosition(); pos != nullptr;) {
        CKtvPDockingControlBar* pBar = AsDockingBar(m_lstPendingBars.GetNext(pos));
        if (pBar == nullptr) {
            continue;
        }
        LeaveAutoHide(pBar);
        for (POSITION posSlider = m_lstPendingBars.GetHeadPosition(); posSlider != nullptr;) {
            auto* pSlider = dynamic_cast<CKtvPSlider*>(m_lstPendingBars.GetNext(posSlider));
            BOOL bLeft = FALSE;
            if (pSlider != nullptr && pSlider->FindContainer(pBar, bLeft) != nullptr) {
                pBar->SetDefaultSlider(pSlider->GetSafeHwnd());
                break;
            }
        }
    }
}

void CKtvPDockManager::RestoreToolbarLikeBars()
{
    CObList lstWork;
    for (POSITION pos = m_lstControlBars.GetHeadPosition(); pos != nullptr;) {
        CObject* pObject = m_lstControlBars.GetNext(pos);
        if (auto* pDockBar = dynamic_cast<CKtvPDockBar*>(pObject)) {
            lstWork.AddTail(const_cast<CObList*>(&pDockBar->GetControlBarList()));
            continue;
        }
        auto* pBar = dynamic_cast<CKtvPControlBar*>(pObject);
        if (pBar == nullptr || pBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))) {
            continue;
        }
        if (pBar->CanFloat()) {
            lstWork.AddTail(pBar);
        } else if (pBar->IsRestoredFromRegistry()) {
            const CRect rect = pBar->GetRecentDockInfo().GetLayoutRect(TRUE);
            pBar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            pBar->ShowControlBar(pBar->GetRecentVisibleState(), TRUE, FALSE);
        }
    }
    for (POSITION pos = m_lstMiniFrames.GetHeadPosition(); pos != nullptr;) {
        CWnd* pBar = static_cast<CKtvPMiniFrameWnd*>(m_lstMiniFrames.GetNext(pos))->GetControlBar();
        if (pBar != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CKtvPBaseToolBar))) {
            lstWork.AddTail(pBar);
        }
    }
    CObList lstRestored;
    for (POSITION pos = lstWork.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = dynamic_cast<CKtvPControlBar*>(lstWork.GetNext(pos));
        if (pBar != nullptr && pBar->IsRestoredFromRegistry() && !pBar->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar)) &&
            lstRestored.Find(pBar) == nullptr) {
            lstRestored.AddTail(pBar);
        }
    }
    for (POSITION pos = lstRestored.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPControlBar*>(lstRestored.GetNext(pos));
        pBar->FloatControlBar(pBar->GetRecentDockInfo().m_rectLastFloat, KTVP_DM_SHOW, FALSE);
    }
    OrderByStoredRows(lstRestored);
    for (POSITION pos = lstRestored.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPControlBar*>(lstRestored.GetNext(pos));
        if (!pBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))) {
            pBar->RestoreRecentDockPos(this);
            // Docked, it keeps the stored place as its own, also where a
            // longer neighbour pushes it along for now.
            if (pBar->GetDockBarRow() == nullptr)
                pBar->UpdateVirtualRect();
        }
    }
}

void CKtvPDockManager::PlacePendingBars()
{
    PlaceFixedPanesOfLoadedSplits();
    for (POSITION pos = m_lstPendingBars.GetHeadPosition(); pos != nullptr;) {
        auto* pWnd = static_cast<CKtvPBaseControlBar*>(m_lstPendingBars.GetNext(pos));
        TakeOutOfTabbedBar(pWnd, m_pParentWnd);
        if (CKtvPMiniFrameWnd* pFrame = pWnd->GetParentMiniFrame(TRUE)) {
            pFrame->RemoveControlBar(pWnd, FALSE, FALSE);
        }
        pWnd->SetParent(m_pParentWnd);
        CKtvPDockingControlBar* pBar = AsDockingBar(pWnd);
        if (pBar == nullptr) {
            continue;
        }
        const CRect rect = pBar->GetRecentDockInfo().GetLayoutRect(TRUE);
        pBar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        pBar->ShowWindow(pBar->GetRecentVisibleState() ? SW_SHOWNORMAL : SW_HIDE);
        CKtvPSlider* pSlider = pBar->GetDefaultSlider();
        if (pSlider != nullptr) {
            pBar->SetBarAlignment(pSlider->GetCurrentAlignment());
        }
        if (pSlider != nullptr && pBar->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabbedBar))) {
            GatherTabsOf(static_cast<CKtvPBaseTabbedBar*>(pBar), pSlider);
        }
    }
}

// A loaded tabbed bar takes back the tabs its node lists, from wherever they are now.
void CKtvPDockManager::GatherTabsOf(CKtvPBaseTabbedBar* pTabbed, CKtvPSlider* pSlider)
{
    BOOL bLeft = FALSE;
    CKtvPBarContainer* pNode = pSlider->FindContainer(pTabbed, bLeft);
    CList<UINT, UINT> lstIDs;
    ktvlayout::StoredTabIDs(pNode, pTabbed, lstIDs);
    for (POSITION pos = lstIDs.GetHeadPosition(); pos != nullptr;) {
        CKtvPDockingControlBar* pBar = AsDockingBar(FindBarByID(lstIDs.GetNext(pos), TRUE));
        // A pane the layout also stands on its own in a split stays there.
        if (pBar == nullptr || pBar == pTabbed || m_lstPendingBars.Find(pBar) != nullptr) {
            continue;
        }
        TakeOutOfTabbedBar(pBar, m_pParentWnd);
        LeaveAutoHide(pBar);
        pBar->AttachToTabbedBar(pTabbed, KTVP_DM_UNKNOWN, FALSE, nullptr);
    }
    if (pTabbed->GetTabsNum() > 0) {
        pTabbed->ApplyRestoredTabInfo();
        pTabbed->RecalcLayout();
        // A group that never floated stored no float place; it floats at its first pane's, as when it was made.
        auto* pFirst = AsDockingBar(pTabbed->FindBarByTabNumber(0));
        if (!pTabbed->GetRecentDockInfo().m_bLastFloatKnown && pFirst != nullptr) {
            pTabbed->GetRecentDockInfo().TakeFloatRectOf(pFirst->GetRecentDockInfo());
        }
    }
}

std::vector<int> CKtvPDockManager::RepinKeptGroups()
{
    std::vector<int> repinned;
    std::stable_sort(m_pendingPinnedFromGroups.begin(), m_pendingPinnedFromGroups.end(),
                     [](const PinnedFromGroup& a, const PinnedFromGroup& b) { return a.nTabIndex < b.nTabIndex; });
    std::vector<CKtvPBaseTabbedBar*> groups;
    std::vector<DWORD> sides;
    std::vector<std::pair<CKtvPDockingControlBar*, int>> placed;
    for (const PinnedFromGroup& each : m_pendingPinnedFromGroups) {
        CKtvPBaseTabbedBar* pGroup = nullptr;
        for (POSITION pos = m_lstPendingBars.GetHeadPosition(); pos != nullptr && pGroup == nullptr;) {
            auto* pTabbed = dynamic_cast<CKtvPBaseTabbedBar*>(m_lstPendingBars.GetNext(pos));
            CWnd* pFirstTab = pTabbed != nullptr ? pTabbed->FindBarByTabNumber(0) : nullptr;
            const BOOL bNamed = each.nGroupID != -1
                                    ? pTabbed != nullptr && pTabbed->GetDlgCtrlID() == each.nGroupID
                                    : pFirstTab != nullptr && pFirstTab->GetDlgCtrlID() == each.nGroupTabID;
            pGroup = bNamed ? pTabbed : nullptr;
        }
        CKtvPDockingControlBar* pBar = AsDockingBar(FindBarByID((UINT)each.nBarID, TRUE));
        const KtvAutoHideBarInfo* pInfo = nullptr;
        for (POSITION pos = m_lstPendingAutoHideRecords.GetHeadPosition(); pos != nullptr && pInfo == nullptr;) {
            const auto* pRecord = static_cast<const KtvAutoHideBarInfo*>(m_lstPendingAutoHideRecords.GetNext(pos));
            pInfo = pRecord->m_nBarID == each.nBarID ? pRecord : nullptr;
        }
        if (pGroup == nullptr || pBar == nullptr || pBar == pGroup || pInfo == nullptr ||
            (pInfo->m_dwBarAlignment & CBRS_ALIGN_ANY) == 0 || m_lstPendingBars.Find(pGroup) == nullptr ||
            pGroup->GetDefaultSlider() == nullptr) {
            continue;
        }
        LeaveAutoHide(pBar);
        TakeOutOfTabbedBar(pBar, m_pParentWnd);
        if (pBar->AttachToTabbedBar(pGroup, KTVP_DM_UNKNOWN, pInfo->m_bActiveInGroup, nullptr) == nullptr) {
            continue;
        }
        placed.emplace_back(pBar, each.nTabIndex);
        if (std::find(groups.begin(), groups.end(), pGroup) == groups.end()) {
            groups.push_back(pGroup);
            sides.push_back(pInfo->m_dwBarAlignment & CBRS_ALIGN_ANY);
        }
        repinned.push_back(each.nBarID);
    }
    // Each at its place among its group's tabs, not after the ones kept in
    // it; once all are back, as the groups are found by their first tabs.
    for (const auto& [pBar, nTabIndex] : placed) {
        pBar->ReturnToRecentTab(nTabIndex);
    }
    for (size_t i = 0; i < groups.size(); i++) {
        // Pinned from its place at the size it stands at there, which its
        // split shares as the user left it, not as the stored split evens it out.
        KeepShareInSplit(groups[i]);
        const BOOL bAdjustBefore = m_bEnableAdjustLayout;
        m_bEnableAdjustLayout = TRUE;
        groups[i]->SetAutoHideMode(TRUE, sides[i], nullptr, FALSE);
        m_bEnableAdjustLayout = bAdjustBefore;
    }
    // Unpinned, each group brings back the tab that was in front when the
    // user pinned it, as in the run that stored it.
    for (const PinnedFromGroup& each : m_pendingPinnedFromGroups) {
        CKtvPDockingControlBar* pBar = AsDockingBar(FindBarByID((UINT)each.nBarID, TRUE));
        CKtvPDockingControlBar* pInFront =
            each.nTabInFrontID != 0 ? AsDockingBar(FindBarByID((UINT)each.nTabInFrontID, TRUE)) : nullptr;
        if (pBar != nullptr && pInFront != nullptr && pBar->IsAutoHideMode() &&
            std::find(repinned.begin(), repinned.end(), each.nBarID) != repinned.end()) {
            pBar->GetRecentDockInfo().GetRecord(TRUE).m_hWndTabInFront = pInFront->GetSafeHwnd();
        }
    }
    m_pendingPinnedFromGroups.clear();
    return repinned;
}

namespace {

// A loaded split as its first layout left it: the geometry each node goes on
// from and the place of each pane in it.
struct LaidSplit {
    CKtvPSlider* pSlider = nullptr;
    std::vector<std::pair<CKtvPBarContainer*, CKtvPBarContainer::LayoutReference>> references;
    std::vector<std::pair<CKtvPDockingControlBar*, CRect>> places;
};

// A pane shown in its place by its own style: the program reads its layout
// before it shows its frame, whose panes are not visible on the screen then.
BOOL ShownInPlace(const CKtvPDockingControlBar* pBar)
{
    return pBar->GetSafeHwnd() != nullptr && (pBar->GetStyle() & WS_VISIBLE) != 0 && !pBar->IsAutoHideMode();
}

LaidSplit LaidNow(CKtvPSlider* pSlider)
{
    LaidSplit laid;
    laid.pSlider = pSlider;
    for (CKtvPBarContainer* pNode : NodesOfSplit(pSlider)) {
        CKtvPBarContainer::LayoutReference reference{};
        if (pNode->GetLayoutReference(reference)) {
            laid.references.emplace_back(pNode, reference);
        }
    }
    CObList lstBars;
    if (CKtvPBarContainerManager* pManager = pSlider->GetContainerManager()) {
        pManager->AddControlBarsToList(&lstBars, nullptr);
    }
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = dynamic_cast<CKtvPDockingControlBar*>(lstBars.GetNext(pos));
        if (pBar != nullptr && ShownInPlace(pBar)) {
            CRect rect;
            pBar->GetWindowRect(rect);
            if (CWnd* pParent = pBar->GetParent()) {
                pParent->ScreenToClient(rect);
            }
            laid.places.emplace_back(pBar, rect);
        }
    }
    return laid;
}

// A pane pinned from its place passes through it on its way to its strip:
// set there at its stored size, it made its nodes measure themselves anew,
// at the size the frame has while the layout is read, and the frame taking
// its own size then moved the split away from the stored one. The panes
// that stay are put back as the split was laid, with its geometry.
void PutBackLaid(const LaidSplit& laid)
{
    const std::vector<CKtvPBarContainer*> nodes = NodesOfSplit(laid.pSlider);
    for (const auto& [pNode, reference] : laid.references) {
        if (std::find(nodes.begin(), nodes.end(), pNode) != nodes.end()) {
            pNode->SetLayoutReference(reference);
        }
    }
    CObList lstBars;
    if (CKtvPBarContainerManager* pManager = laid.pSlider->GetContainerManager()) {
        pManager->AddControlBarsToList(&lstBars, nullptr);
    }
    for (const auto& [pBar, rect] : laid.places) {
        if (lstBars.Find(pBar) != nullptr && ShownInPlace(pBar)) {
            pBar->CWnd::SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                     SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

}  // namespace

void CKtvPDockManager::ApplyAutoHideRecords()
{
    std::vector<LaidSplit> laidSplits;
    for (POSITION pos = m_lstPendingBars.GetHeadPosition(); pos != nullptr;) {
        auto* pSlider = dynamic_cast<CKtvPSlider*>(m_lstPendingBars.GetNext(pos));
        if (pSlider != nullptr && pSlider->IsDefault() && pSlider->GetSafeHwnd() != nullptr) {
            laidSplits.push_back(LaidNow(pSlider));
        }
    }
    const std::vector<int> repinned = RepinKeptGroups();
    BOOL bGroupFromPlace = FALSE;
    for (POSITION pos = m_lstPendingAutoHideRecords.GetHeadPosition(); pos != nullptr;) {
        auto* pInfo = static_cast<KtvAutoHideBarInfo*>(m_lstPendingAutoHideRecords.GetNext(pos));
        pInfo->m_pSavedBar = nullptr;
        CKtvPDockingControlBar* pBar = AsDockingBar(FindBarByID((UINT)pInfo->m_nBarID, TRUE));
        const DWORD dwAlignment = pInfo->m_dwBarAlignment & CBRS_ALIGN_ANY;
        if (pBar == nullptr || dwAlignment == 0) {
            continue;
        }
        if (std::find(repinned.begin(), repinned.end(), pInfo->m_nBarID) != repinned.end()) {
            pInfo->m_pSavedBar = pBar;
            continue;
        }
        if (pBar->IsAutoHideMode()) {
            pBar->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY, nullptr, TRUE);
        }
        // Stored in the place it was pinned from, the pane is pinned from
        // there, as the user pinned it, and goes back there when unpinned.
        // The other panes of its group come back as its tabs.
        CKtvPSlider* pLoaded = pBar->GetDefaultSlider();
        const BOOL bFromPlace = pLoaded != nullptr && m_lstPendingBars.Find(pLoaded) != nullptr &&
                                m_lstPendingBars.Find(pBar) != nullptr;
        if (pInfo->m_bFirstInGroup) {
            bGroupFromPlace = bFromPlace;
        }
        const BOOL bSideways = (dwAlignment & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) != 0;
        // The size it was docked at there, which it comes back at when unpinned.
        const CRect rectDocked = pBar->GetRecentDockInfo().GetLayoutRect(TRUE);
        if (bFromPlace) {
            // At its place there, as large as it was pinned across its strip:
            // along it the record holds the whole side it slid out over, not
            // its share of a place it shares with others.
            CSize size = rectDocked.Size();
            if (bSideways) {
                size.cx = pInfo->m_rectBar.Width();
            } else {
                size.cy = pInfo->m_rectBar.Height();
            }
            pBar->SetWindowPos(nullptr, rectDocked.left, rectDocked.top, size.cx, size.cy,
                               SWP_NOZORDER | SWP_NOACTIVATE);
            KeepShareInSplit(pBar);
        } else {
            TakeOutOfTabbedBar(pBar, m_pParentWnd);
            if (!bGroupFromPlace &&
                !pBar->DockToFrameWindow(dwAlignment, nullptr, KTVP_DT_DOCK_LAST, nullptr, -1, FALSE)) {
                continue;
            }
            CRect rect = pInfo->m_rectBar;
            if (CWnd* pParent = pBar->GetParent()) {
                pParent->ScreenToClient(rect);
            }
            pBar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
        }
        // Pinned, the pane lines up with its strip in a layout that no longer holds it.
        const BOOL bAdjustBefore = m_bEnableAdjustLayout;
        m_bEnableAdjustLayout = TRUE;
        CKtvPAutoHideToolBar* pToolBar = pBar->SetAutoHideMode(TRUE, dwAlignment, nullptr, FALSE);
        m_bEnableAdjustLayout = bAdjustBefore;
        if (pToolBar == nullptr) {
            continue;
        }
        // It slides out as large as it did, but docks back at the size it had
        // in its place: where a frame too small had cut it when it was pinned,
        // the size it slid out at is the cut one, and its place is owed the
        // size the user docked it at, as in the run that pinned it.
        if (bFromPlace && (bSideways ? rectDocked.Width() : rectDocked.Height()) > 0) {
            CRect& rectRecent = pBar->GetRecentDockInfo().GetLayoutRect(TRUE);
            if (bSideways) {
                rectRecent.right = rectRecent.left + rectDocked.Width();
            } else {
                rectRecent.bottom = rectRecent.top + rectDocked.Height();
            }
        }
        pToolBar->m_bFirstInGroup = pInfo->m_bFirstInGroup;
        pToolBar->m_bLastInGroup = pInfo->m_bLastInGroup;
        pToolBar->m_bActiveInGroup = pInfo->m_bActiveInGroup;
        pInfo->m_pSavedBar = pBar;
        static_cast<CKtvPBaseControlBar*>(pToolBar)->m_bRecentVisibleState = pInfo->m_bIsVisible;
    }
    for (const LaidSplit& laid : laidSplits) {
        PutBackLaid(laid);
    }
    PutButtonsInStoredOrder(m_lstPendingAutoHideRecords);
    if (!CKtvPDockingControlBar::m_bHideInAutoHideMode) {
        return;
    }
    for (POSITION pos = m_lstPendingAutoHideRecords.GetHeadPosition(); pos != nullptr;) {
        auto* pInfo = static_cast<KtvAutoHideBarInfo*>(m_lstPendingAutoHideRecords.GetNext(pos));
        if (pInfo->m_pSavedBar != nullptr) {
            pInfo->m_pSavedBar->ShowControlBar(pInfo->m_bIsVisible, FALSE, FALSE);
        }
    }
}

void CKtvPDockManager::RemoveEmptyLeftovers()
{
    CObList lstCopy;
    lstCopy.AddTail(&m_lstControlBars);
    for (POSITION pos = lstCopy.GetTailPosition(); pos != nullptr;) {
        CObject* pObject = lstCopy.GetPrev(pos);
        if (auto* pSlider = dynamic_cast<CKtvPSlider*>(pObject)) {
            if (pSlider->IsDefault()) {
                pSlider->CheckVisibility();
            }
            continue;
        }
        auto* pTabbed = dynamic_cast<CKtvPBaseTabbedBar*>(pObject);
        if (pTabbed != nullptr && pTabbed->GetTabsNum() == 0 && pTabbed->CanFloat()) {
            pTabbed->UndockControlBar(FALSE);
            pTabbed->DestroyWindow();
        }
    }
}
