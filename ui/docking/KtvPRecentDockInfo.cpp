/*
 * Keeps, for one control bar, the docked and the floating place it last held, each as a layout
 * record. A record holds a counted reference to the split-layout node, the bar's rectangle, its
 * percentage share and the node side it sat on. StoreLayoutPlace looks at the owner's current
 * state to choose the record: a parent mini frame fills the floating one, a default slider the
 * docked one, and anything else clears the floating one's node. Rectangles arrive in screen
 * coordinates and are turned into the mini frame's or dock site's client coordinates. The
 * float-rectangle getters use the owner's current window until a real floating rectangle is known.
 */
#include "ui/docking/KtvPRecentDockInfo.h"

#include "platform/mfc/afxbarcodes.h"
#include "platform/mfc/CFrameWnd.h"
#include "ui/docking/KtvPBarContainer.h"
#include "ui/docking/KtvPDockingControlBar.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "ui/docking/KtvPSlider.h"
#include "ui/frames/KtvPCodes.h"
#include "ui/frames/KtvPNotBuilt.h"

CKtvPRecentLayoutRecord::CKtvPRecentLayoutRecord()
    : m_pLayoutNode(nullptr), m_nBarPercent(50), m_bWasLeftPart(TRUE), m_pTabbedBarNode(nullptr)
{
    Init();
}

CKtvPRecentLayoutRecord::~CKtvPRecentLayoutRecord() = default;

// Nulls the node pointers without calling Release, so any counts the record took stay as they
// were.
void CKtvPRecentLayoutRecord::Init()
{
    m_pLayoutNode = nullptr;
    m_rectBar.SetRect(0, 0, 30, 30);
    m_sizeSite = CSize(0, 0);
    m_nBarPercent = 50;
    m_bWasLeftPart = TRUE;
    m_pTabbedBarNode = nullptr;
    m_nTabIndex = -1;
    m_hWndTabInFront = nullptr;
}

// The new reference is taken before the old ones go, so storing the node
// already held keeps it alive.
void CKtvPRecentLayoutRecord::Store(CKtvPBarContainer* pNode, CKtvPDockingControlBar* pBar,
                                   CKtvPDockingControlBar* pTabbedBar)
{
    if (pNode != nullptr) {
        pNode->AddRef();
        // The side is recorded for the tabbed bar when there is one, since that bar is what the
        // node holds. If pNode->m_pBarLeft is that bar, m_bWasLeftPart is TRUE; if it is
        // m_pBarRight, it is FALSE.
        const CKtvPDockingControlBar* pOwnBar = pTabbedBar != nullptr ? pTabbedBar : pBar;
        m_bWasLeftPart = pNode->m_pBarLeft == pOwnBar;
    }
    // Both old references go, so after Store at most one of m_pLayoutNode and m_pTabbedBarNode is
    // set.
    ReleaseNode(m_pLayoutNode);
    ReleaseNode(m_pTabbedBarNode);
    if (pBar != nullptr) {
        // Screen coordinates; the callers convert them to the frame they belong to.
        pBar->GetWindowRect(m_rectBar);
    }
    if (pTabbedBar != nullptr) {
        m_pTabbedBarNode = pNode;
        m_nBarPercent = pTabbedBar->m_nLastPercent;
    } else {
        m_pLayoutNode = pNode;
        // With neither bar given, the previous percentage stays.
        if (pBar != nullptr) {
            m_nBarPercent = pBar->m_nLastPercent;
        }
    }
}

CKtvPDockingControlBar* CKtvPRecentLayoutRecord::GetTabbedBar() const
{
    if (m_pTabbedBarNode == nullptr) {
        return nullptr;
    }
    // Reads whichever bar now sits on the recorded side, whatever it has become since.
    return m_bWasLeftPart ? m_pTabbedBarNode->m_pBarLeft : m_pTabbedBarNode->m_pBarRight;
}

void CKtvPRecentLayoutRecord::ReleaseNode(CKtvPBarContainer*& pNode)
{
    if (pNode != nullptr) {
        pNode->Release();
        pNode = nullptr;
    }
}

// The left-part flag travels with the node: it names the node's side of the bar.
void CKtvPRecentLayoutRecord::Assign(const CKtvPRecentLayoutRecord& src)
{
    // Without this, RemoveAll below would empty the source lists before they were copied.
    if (&src == this) {
        return;
    }
    if (src.m_pLayoutNode != nullptr) {
        src.m_pLayoutNode->AddRef();
    }
    ReleaseNode(m_pLayoutNode);
    m_pLayoutNode = src.m_pLayoutNode;
    if (src.m_pTabbedBarNode != nullptr) {
        src.m_pTabbedBarNode->AddRef();
    }
    ReleaseNode(m_pTabbedBarNode);
    m_pTabbedBarNode = src.m_pTabbedBarNode;
    m_rectBar = src.m_rectBar;
    m_sizeSite = src.m_sizeSite;
    m_nBarPercent = src.m_nBarPercent;
    m_bWasLeftPart = src.m_bWasLeftPart;
    m_nTabIndex = src.m_nTabIndex;
    m_hWndTabInFront = src.m_hWndTabInFront;
    m_lstSiblingWnds.RemoveAll();
    for (POSITION pos = src.m_lstSiblingWnds.GetHeadPosition(); pos != nullptr;) {
        m_lstSiblingWnds.AddTail(src.m_lstSiblingWnds.GetNext(pos));
    }
    m_lstSiblingRects.RemoveAll();
    for (POSITION pos = src.m_lstSiblingRects.GetHeadPosition(); pos != nullptr;) {
        m_lstSiblingRects.AddTail(src.m_lstSiblingRects.GetNext(pos));
    }
}

CKtvPRecentDockInfo::CKtvPRecentDockInfo(CKtvPControlBar* pOwnerBar)
    : m_dwLastAlignment(CBRS_ALIGN_LEFT),
      m_nLastRowIndex(0),
      m_pLastDockBar(nullptr),
      m_pLastRow(nullptr),
      m_bLastRowGone(FALSE),
      m_hLastDefaultSlider(nullptr),
      m_hLastMiniFrame(nullptr),
      m_pOwnerBar(pOwnerBar)
{
    Init();
}

CKtvPRecentDockInfo::~CKtvPRecentDockInfo() = default;

void CKtvPRecentDockInfo::Init()
{
    m_rectLastFloat.SetRect(10, 10, 110, 110);
    m_bLastFloatKnown = FALSE;
    m_sizeStoredSite = CSize(0, 0);
    m_dwLastAlignment = CBRS_ALIGN_LEFT;
    m_nLastRowIndex = 0;
    m_pLastDockBar = nullptr;
    m_pLastRow = nullptr;
    m_bLastRowGone = FALSE;
    m_hLastDefaultSlider = nullptr;
    m_hLastMiniFrame = nullptr;
}

void CKtvPRecentDockInfo::StoreLayoutPlace(CKtvPBarContainer* pNode, CKtvPDockingControlBar* pTabbedBar)
{
    // Only docking control bars keep layout places; for other owners the records stay as they are.
    if (m_pOwnerBar == nullptr || !m_pOwnerBar->IsKindOf(RUNTIME_CLASS(CKtvPDockingControlBar))) {
        return;
    }
    auto* pOwner = static_cast<CKtvPDockingControlBar*>(m_pOwnerBar);
    CKtvPSlider* pSlider = pTabbedBar != nullptr ? pTabbedBar->GetDefaultSlider() : pOwner->GetDefaultSlider();
    CKtvPMiniFrameWnd* pMiniFrame = pOwner->GetParentMiniFrame(FALSE);

    if (pMiniFrame != nullptr) {
        // The previous mini frame is looked up before its handle is overwritten. A handle with no
        // permanent CWnd gives NULL.
        CWnd* pPrevious = m_hLastMiniFrame != nullptr ? CWnd::FromHandlePermanent(m_hLastMiniFrame) : nullptr;
        m_hLastMiniFrame = pMiniFrame->GetSafeHwnd();
        m_floatingLayout.Store(pNode, pOwner, pTabbedBar);
        pMiniFrame->ScreenToClient(m_floatingLayout.m_rectBar);
        // The frame's own screen rectangle becomes the known float rectangle.
        pMiniFrame->GetWindowRect(m_rectLastFloat);
        m_bLastFloatKnown = TRUE;
        if (pPrevious != nullptr && pPrevious->IsKindOf(RUNTIME_CLASS(CKtvPMiniFrameWnd))) {
            // Posted rather than sent, so the old frame checks for emptiness only after this move
            // has finished.
            pPrevious->PostMessage(KTVPMSG_CHECKEMPTYMINIFRAME, 0, 0);
        }
    } else if (pSlider != nullptr) {
        m_dockedLayout.Store(pNode, pOwner, pTabbedBar);
        if (CFrameWnd* pDockSite = pOwner->GetDockSiteFrameWnd()) {
            pDockSite->ScreenToClient(m_dockedLayout.m_rectBar);
            CRect rectSite;
            pDockSite->GetClientRect(rectSite);
            // The site size is kept with the rectangle it measured, as m_sizeSite describes.
            m_dockedLayout.m_sizeSite = rectSite.Size();
        }
        m_hLastDefaultSlider = pSlider->GetSafeHwnd();
        m_dwLastAlignment = pSlider->GetCurrentAlignment();
        // A place left for real, not on the way to a stored layout's frames,
        // replaces the one the stored layout named.
        if (!g_bKtvRestoringDockState) {
            // The stored column, tab and outer ids are dropped together, and so are the stored
            // column rectangles.
            m_arrStoredColumnIDs.RemoveAll();
            m_arrStoredTabIDs.RemoveAll();
            m_arrStoredColumnRects.RemoveAll();
            m_arrStoredOuterIDs.RemoveAll();
        }
    } else {
        // Neither floating nor beside a slider: the floating record loses its nodes but keeps the
        // bar's rectangle and percentage.
        m_hLastMiniFrame = nullptr;
        m_floatingLayout.Store(nullptr, pOwner, nullptr);
    }
}

void CKtvPRecentDockInfo::CopyPart(BOOL bDocked, const CKtvPRecentDockInfo& src)
{
    // Only the chosen half is copied. The row fields, m_sizeStoredSite and the stored id arrays
    // are never copied.
    if (bDocked) {
        m_dwLastAlignment = src.m_dwLastAlignment;
        m_hLastDefaultSlider = src.m_hLastDefaultSlider;
        m_dockedLayout.Assign(src.m_dockedLayout);
    } else {
        m_rectLastFloat = src.m_rectLastFloat;
        m_bLastFloatKnown = src.m_bLastFloatKnown;
        m_hLastMiniFrame = src.m_hLastMiniFrame;
        m_floatingLayout.Assign(src.m_floatingLayout);
    }
}

void CKtvPRecentDockInfo::SetRecentFloatRect(const CRect& rect)
{
    m_rectLastFloat = rect;
    // An empty rectangle marks the float place as unknown: SetRect(0, 0, 0, 0) leaves
    // m_bLastFloatKnown FALSE.
    m_bLastFloatKnown = !rect.IsRectEmpty();
}

void CKtvPRecentDockInfo::TakeFloatRectOf(const CKtvPRecentDockInfo& first)
{
    if (first.m_bLastFloatKnown) {
        SetRecentFloatRect(first.m_rectLastFloat);
    } else if (!first.m_rectLastFloat.IsRectEmpty()) {
        m_rectLastFloat = first.m_rectLastFloat;
    }
}

CRect CKtvPRecentDockInfo::GetFloatRect() const
{
    // Without an owner window there is nothing better to return than the stored rectangle.
    if (m_bLastFloatKnown || m_pOwnerBar == nullptr || m_pOwnerBar->GetSafeHwnd() == nullptr) {
        return m_rectLastFloat;
    }
    CRect rect;
    m_pOwnerBar->GetWindowRect(rect);
    if (rect.IsRectEmpty()) {
        return m_rectLastFloat;
    }
    // A pane floats at a floating size, the one it was made with, not as tall
    // as its column; a toolbar at its docked size, the size of its buttons.
    if (m_pOwnerBar->IsResizable() && !m_rectLastFloat.IsRectEmpty()) {
        // For example, a pane docked at (100, 200, 300, 800) whose last float was (10, 10, 110,
        // 110) gives (100, 200, 200, 300).
        rect = CRect(rect.TopLeft(), m_rectLastFloat.Size());
    }
    return rect;
}

CRect CKtvPRecentDockInfo::GetDragFloatRect() const
{
    // After Init, m_rectLastFloat is (10, 10, 110, 110), which is not empty, so GetFloatRect is
    // reached only once the rectangle has been emptied.
    return m_rectLastFloat.IsRectEmpty() ? GetFloatRect() : m_rectLastFloat;
}

void CKtvPRecentDockInfo::SetSiblingWnds(const CList<HWND, HWND>& lst, BOOL bDocked,
                                         const CList<CRect, const CRect&>* pRects)
{
    CList<HWND, HWND>& own = GetSiblingWnds(bDocked);
    own.RemoveAll();
    for (POSITION pos = lst.GetHeadPosition(); pos != nullptr;) {
        own.AddTail(lst.GetNext(pos));
    }
    CList<CRect, const CRect&>& rects = GetRecord(bDocked).m_lstSiblingRects;
    rects.RemoveAll();
    // Rectangles are kept only when there is one for each handle, so the two lists stay parallel;
    // otherwise the list stays empty.
    if (pRects != nullptr && pRects->GetCount() == lst.GetCount()) {
        for (POSITION pos = pRects->GetHeadPosition(); pos != nullptr;) {
            rects.AddTail(pRects->GetNext(pos));
        }
    }
}

CKtvPSlider* CKtvPRecentDockInfo::GetLastDefaultSlider() const
{
    // A destroyed window, or one that is not a slider, yields NULL.
    CWnd* pWnd = m_hLastDefaultSlider != nullptr ? CWnd::FromHandlePermanent(m_hLastDefaultSlider) : nullptr;
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CKtvPSlider)) ? static_cast<CKtvPSlider*>(pWnd) : nullptr;
}
