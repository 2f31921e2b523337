// Where a control bar was last docked and where it last floated, so that a
// double click, a restored layout or a return from auto-hide puts it back.
// Each layout record holds a counted reference to the split-layout node that
// held the bar, so the node survives while the bar may still return to it.
#pragma once

#include "platform/mfc/CByteArray.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CRect.h"

class CKtvPBarContainer;
class CKtvPControlBar;
class CKtvPDockBar;
class CKtvPDockBarRow;
class CKtvPDockingControlBar;
class CKtvPSlider;

class CKtvPRecentLayoutRecord : public CObject {
public:
    CKtvPRecentLayoutRecord();
    // Frees the list only: the node references stay counted.
    ~CKtvPRecentLayoutRecord() override;

    virtual void Store(CKtvPBarContainer* pNode, CKtvPDockingControlBar* pBar,
                       CKtvPDockingControlBar* pTabbedBar);
    virtual void Assign(const CKtvPRecentLayoutRecord& src);

    void Init();
    // The tabbed bar the bar was a tab of, when its node still holds it; NULL otherwise.
    CKtvPDockingControlBar* GetTabbedBar() const;

    CKtvPBarContainer* m_pLayoutNode;
    CRect m_rectBar;
    // The dock site's client size m_rectBar was measured in: (0, 0) not
    // known, (-1, -1) the size the stored layout it was read from was left in.
    CSize m_sizeSite;
    int m_nBarPercent;
    BOOL m_bWasLeftPart;
    CList<HWND, HWND> m_lstSiblingWnds;
    // Their window rectangles on the screen as they were before the bar left
    // them, in the same order; empty when not known.
    CList<CRect, const CRect&> m_lstSiblingRects;
    CKtvPBarContainer* m_pTabbedBarNode;
    // The bar's place among the tabs of that tabbed bar (-1: not known), so it comes back there.
    int m_nTabIndex;
    // The tab in front before the drag that tore the bar off began, for a cancelled drag to bring
    // back; or the one in front when the group was pinned, for its unpin to bring back.
    HWND m_hWndTabInFront = nullptr;

private:
    // Drops the record's reference to the node, if any, and clears the pointer.
    static void ReleaseNode(CKtvPBarContainer*& pNode);

    CKtvPRecentLayoutRecord(const CKtvPRecentLayoutRecord&) = delete;
    CKtvPRecentLayoutRecord& operator=(const CKtvPRecentLayoutRecord&) = delete;
};

class CKtvPRecentDockInfo : public CObject {
public:
    explicit CKtvPRecentDockInfo(CKtvPControlBar* pOwnerBar);
    ~CKtvPRecentDockInfo() override;

    virtual void StoreLayoutPlace(CKtvPBarContainer* pNode, CKtvPDockingControlBar* pTabbedBar = nullptr);
    virtual void CopyPart(BOOL bDocked, const CKtvPRecentDockInfo& src);

    void Init();

    // bDocked TRUE selects the docked record, FALSE the floating record.
    CKtvPRecentLayoutRecord& GetRecord(BOOL bDocked) { return bDocked ? m_dockedLayout : m_floatingLayout; }
    const CKtvPRecentLayoutRecord& GetRecord(BOOL bDocked) const
    {
        return bDocked ? m_dockedLayout : m_floatingLayout;
    }
    CKtvPBarContainer* GetLayoutNode(BOOL bDocked) const { return GetRecord(bDocked).m_pLayoutNode; }
    CKtvPBarContainer* GetTabbedBarNode(BOOL bDocked) const { return GetRecord(bDocked).m_pTabbedBarNode; }
    CRect& GetLayoutRect(BOOL bDocked) { return GetRecord(bDocked).m_rectBar; }
    int GetLayoutPercent(BOOL bDocked) const { return GetRecord(bDocked).m_nBarPercent; }
    BOOL WasLeftPart(BOOL bDocked) const { return GetRecord(bDocked).m_bWasLeftPart; }
    void SetSiblingWnds(const CList<HWND, HWND>& lst, BOOL bDocked,
                        const CList<CRect, const CRect&>* pRects = nullptr);
    CList<HWND, HWND>& GetSiblingWnds(BOOL bDocked) { return GetRecord(bDocked).m_lstSiblingWnds; }
    CKtvPSlider* GetLastDefaultSlider() const;
    // The float rectangle of a real floating frame (or a stored one); until there is one
    // the bar floats first where it is docked, a pane at the size it was made with.
    void SetRecentFloatRect(const CRect& rect);
    // A group floats where its first pane would: at that pane's float rectangle,
    // or, when that pane never floated either, at the size the pane was made with.
    void TakeFloatRectOf(const CKtvPRecentDockInfo& first);
    // Where the bar floats next: the recent float rectangle, or first at the owner's own place.
    CRect GetFloatRect() const;
    // A bar dragged out floats at its last floating size, else at the size it was made with.
    CRect GetDragFloatRect() const;

    CRect m_rectLastFloat;
    DWORD m_dwLastAlignment;
    int m_nLastRowIndex;
    CKtvPDockBar* m_pLastDockBar;
    CKtvPDockBarRow* m_pLastRow;
    // The bar was the last one of its row, which went when the bar left it:
    // it comes back in a row of its own at that row's place.
    BOOL m_bLastRowGone;
    HWND m_hLastDefaultSlider;
    HWND m_hLastMiniFrame;
    CKtvPRecentLayoutRecord m_dockedLayout;
    CKtvPRecentLayoutRecord m_floatingLayout;
    CKtvPControlBar* m_pOwnerBar;
    BOOL m_bLastFloatKnown;
    // The dock site's client size the stored layout's docked place of a
    // floating bar was left in; (0, 0) not known.
    CSize m_sizeStoredSite;
    // For a pane a stored layout left floating: the ids of the panes of the
    // column it was docked in, in order, its own among them, and of the tabs
    // of the group it was a tab of; empty when not known. The handles and
    // nodes of the records above do not live past the program's end; these
    // stand in for them until the pane leaves a docked place again.
    CDWordArray m_arrStoredColumnIDs;
    CDWordArray m_arrStoredTabIDs;
    // The rectangles the panes of that column had before the pane left it,
    // four numbers each (left, top, right, bottom), in the order of the ids;
    // empty when not known (a layout stored without them).
    CDWordArray m_arrStoredColumnRects;
    // For such a pane alone in its column or row: the id of a pane of the
    // column laid out just outside it (a column at any side that took its
    // room from the frame before it), 0 for none (it lay outside all the
    // others); empty when not known.
    CDWordArray m_arrStoredOuterIDs;

private:
    CKtvPRecentDockInfo(const CKtvPRecentDockInfo&) = delete;
    CKtvPRecentDockInfo& operator=(const CKtvPRecentDockInfo&) = delete;
};
