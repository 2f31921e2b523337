/*
 * Bridges OLE drag-and-drop to overridable handlers. A COM object registered for one window
 * forwards each IDropTarget call to its target, which wraps the data in a COleDataObject, converts
 * the screen point to client coordinates, calls OnDragEnter, OnDragOver, OnDropEx or OnDrop and
 * OnDragLeave, and trims the answer to what the source allows. The data object is held with its
 * own reference from DragEnter until leave or drop. Near a view's edge, OnDragScroll scrolls it
 * after a delay and then at an interval, and m_nTimerID keeps the scroll codes in force, or
 * kNotScrolling for none.
 */
#include "platform/mfc/COleDropTarget.h"

#include <algorithm>

#include "platform/mfc/CView.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/kernel/ProcessClock.h"

// Width of the band inside the client edges that scrolls, then the wait before the first scroll
// and between later ones, in GetTickCount milliseconds.
int COleDropTarget::nScrollInset = 11;
UINT COleDropTarget::nScrollDelay = 50;
UINT COleDropTarget::nScrollInterval = 50;

namespace ole_drop_target_detail {

// kNotScrolling marks that no scroll is in progress; kNoCode marks one direction with nothing to
// scroll.
constexpr UINT kNotScrolling = 0xFFFF;
constexpr BYTE kNoCode = 0xFF;

// The COM side of a target, a separate object that can outlive it: after Disconnect, every call
// answers DROPEFFECT_NONE.
class DropTargetInterface final : public tw::ComObject<IDropTarget> {
public:
    explicit DropTargetInterface(COleDropTarget* owner) : owner_(owner) {}
    void Disconnect() { owner_ = nullptr; }

    HRESULT DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override
    {
        if (!pdwEffect)
            return E_INVALIDARG;
        *pdwEffect = owner_ ? owner_->DragEnter(pDataObj, grfKeyState, pt, *pdwEffect) : DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override
    {
        if (!pdwEffect)
            return E_INVALIDARG;
        *pdwEffect = owner_ ? owner_->DragOver(grfKeyState, pt, *pdwEffect) : DROPEFFECT_NONE;
        return S_OK;
    }
    HRESULT DragLeave() override
    {
        if (owner_)
            owner_->DragLeave();
        return S_OK;
    }
    HRESULT Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override
    {
        if (!pdwEffect)
            return E_INVALIDARG;
        *pdwEffect = owner_ ? owner_->Drop(pDataObj, grfKeyState, pt, *pdwEffect) : DROPEFFECT_NONE;
        return S_OK;
    }

private:
    COleDropTarget* owner_;
};

// The target's answer within what the source allows: a copy becomes a move
// (or the reverse) when only that is allowed; anything else not allowed is none.
DROPEFFECT FilterEffect(DROPEFFECT effect, DROPEFFECT allowed)
{
    // Example: COPY with only MOVE allowed gives MOVE; LINK with only COPY allowed gives NONE.
    if (effect & allowed)
        return effect;
    switch (effect) {
    case DROPEFFECT_COPY:
        if (allowed & DROPEFFECT_MOVE)
            return DROPEFFECT_MOVE;
        break;
    case DROPEFFECT_MOVE:
        if (allowed & DROPEFFECT_COPY)
            return DROPEFFECT_COPY;
        break;
    default:
        break;
    }
    return DROPEFFECT_NONE;
}

DROPEFFECT EffectOfKeys(DWORD keys)
{
    // Ctrl with Shift links, Ctrl alone copies, and anything else moves.
    if ((keys & (MK_CONTROL | MK_SHIFT)) == (MK_CONTROL | MK_SHIFT))
        return DROPEFFECT_LINK;
    if (keys & MK_CONTROL)
        return DROPEFFECT_COPY;
    return DROPEFFECT_MOVE;
}

}  // namespace ole_drop_target_detail

// The interface is created along with the target and points back at it.
COleDropTarget::COleDropTarget() : m_pInterface(new ole_drop_target_detail::DropTargetInterface(this)) {}

COleDropTarget::~COleDropTarget()
{
    // The registration is revoked first, then the interface is disconnected, so a reference the
    // system still holds can't reach the deleted target.
    Revoke();
    static_cast<ole_drop_target_detail::DropTargetInterface*>(m_pInterface)->Disconnect();
    m_pInterface->Release();
}

BOOL COleDropTarget::Register(CWnd* pWnd)
{
    HWND hWnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    // A target serves one window: a second Register fails, as does a window with no handle.
    if (!hWnd || m_hWnd)
        return FALSE;
    if (FAILED(::RegisterDragDrop(hWnd, m_pInterface)))
        return FALSE;
    m_hWnd = hWnd;
    return TRUE;
}

void COleDropTarget::Revoke()
{
    // Data and scroll state are reset even when the target isn't registered.
    ForgetData();
    m_nTimerID = ole_drop_target_detail::kNotScrolling;
    if (!m_hWnd)
        return;
    ::RevokeDragDrop(m_hWnd);
    m_hWnd = nullptr;
}

CWnd* COleDropTarget::Window() const
{
    return CWnd::FromHandle(m_hWnd);
}

CPoint COleDropTarget::ClientPoint(POINTL pt) const
{
    // OLE gives screen coordinates, and the handlers get client ones.
    CPoint point(static_cast<int>(pt.x), static_cast<int>(pt.y));
    ::ScreenToClient(m_hWnd, &point);
    return point;
}

void COleDropTarget::ForgetData()
{
    if (m_lpDataObject)
        m_lpDataObject->Release();
    m_lpDataObject = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint)
{
    return DROPEFFECT_NONE;
}

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint)
{
    return FALSE;
}

DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint)
{
    // The defaults refuse everything; a return of -1 from OnDropEx means not handled, so Drop
    // falls back to OnDrop.
    return static_cast<DROPEFFECT>(-1);
}

void COleDropTarget::OnDragLeave(CWnd*) {}

bool COleDropTarget::CanScroll(HWND hWnd, int bar, UINT code)
{
    if (code == ole_drop_target_detail::kNoCode)
        return false;
    // SIF_ALL fetches range, page and position together.
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    if (!::GetScrollInfo(hWnd, bar, &info) || info.nMax <= info.nMin)
        return false;
    // last is the highest position that still shows a full page: nMin 0, nMax 99 and nPage 10 give
    // 90, so down is possible while nPos is below 90 and up while it is above 0.
    const int last = info.nMax - std::max<int>(static_cast<int>(info.nPage) - 1, 0);
    // Any code other than SB_LINEUP counts as down.
    return code == SB_LINEUP ? info.nPos > info.nMin : info.nPos < last;
}

void COleDropTarget::Scroll(HWND hWnd, UINT codes)
{
    // The low byte is the horizontal code and the high byte the vertical one, each an SB_ code or
    // kNoCode.
    const UINT horizontal = LOBYTE(codes);
    const UINT vertical = HIBYTE(codes);
    if (horizontal != ole_drop_target_detail::kNoCode)
        ::SendMessage(hWnd, WM_HSCROLL, MAKEWPARAM(horizontal, 0), 0);
    if (vertical != ole_drop_target_detail::kNoCode)
        ::SendMessage(hWnd, WM_VSCROLL, MAKEWPARAM(vertical, 0), 0);
}

UINT COleDropTarget::ScrollCodesAt(CWnd* pWnd, CPoint point) const
{
    namespace d = ole_drop_target_detail;
    CRect client;
    pWnd->GetClientRect(&client);
    CRect inner = client;
    // Example with nScrollInset 11 and a 200 by 100 client: inner runs from 11 to 189 across and
    // 11 to 89 down, so a point at x 5, y 50 scrolls only left.
    inner.InflateRect(-nScrollInset, -nScrollInset);
    // Outside the client, or inside the inner rectangle, there is no scrolling.
    if (!client.PtInRect(point) || inner.PtInRect(point))
        return d::kNotScrolling;
    BYTE horizontal = d::kNoCode;
    BYTE vertical = d::kNoCode;
    if (point.x < inner.left)
        horizontal = SB_LINEUP;
    else if (point.x >= inner.right)
        horizontal = SB_LINEDOWN;
    if (point.y < inner.top)
        vertical = SB_LINEUP;
    else if (point.y >= inner.bottom)
        vertical = SB_LINEDOWN;
    // Only towards where there is something to show.
    if (!CanScroll(pWnd->m_hWnd, SB_HORZ, horizontal))
        horizontal = d::kNoCode;
    if (!CanScroll(pWnd->m_hWnd, SB_VERT, vertical))
        vertical = d::kNoCode;
    if (horizontal == d::kNoCode && vertical == d::kNoCode)
        return d::kNotScrolling;
    return MAKEWORD(horizontal, vertical);
}

DROPEFFECT COleDropTarget::OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point)
{
    namespace d = ole_drop_target_detail;
    // Only views scroll during a drag.
    if (!pWnd || !pWnd->IsKindOf(RUNTIME_CLASS(CView)))
        return DROPEFFECT_NONE;
    const UINT codes = ScrollCodesAt(pWnd, point);
    if (codes == d::kNotScrolling) {
        if (m_nTimerID != d::kNotScrolling) {
            // Back from the edge: the target sees the drag come in again.
            COleDataObject dataObject;
            dataObject.Attach(m_lpDataObject, FALSE);
            OnDragEnter(pWnd, &dataObject, dwKeyState, point);
            m_nTimerID = d::kNotScrolling;
        }
        return DROPEFFECT_NONE;
    }
    const DWORD now = GetTickCount();
    // A new set of codes restarts the wait: the first scroll comes after nScrollDelay and later
    // ones every nScrollInterval.
    if (codes != m_nTimerID) {
        m_dwLastTick = now;
        m_nScrollDelay = nScrollDelay;
    }
    // Unsigned subtraction stays correct across a wrap of the tick count.
    if (now - m_dwLastTick >= m_nScrollDelay) {
        Scroll(pWnd->m_hWnd, codes);
        m_dwLastTick = now;
        m_nScrollDelay = nScrollInterval;
    }
    // On first reaching the edge, the target is told the drag left, since scrolling replaces its
    // feedback.
    if (m_nTimerID == d::kNotScrolling)
        OnDragLeave(pWnd);
    m_nTimerID = codes;
    // The effect shows scrolling together with what the keys would do.
    return DROPEFFECT_SCROLL | d::EffectOfKeys(dwKeyState);
}

DROPEFFECT COleDropTarget::DragEnter(LPDATAOBJECT lpDataObject, DWORD dwKeyState, POINTL pt, DROPEFFECT allowed)
{
    CWnd* pWnd = Window();
    if (!pWnd)
        return DROPEFFECT_NONE;
    // Data from any earlier drag is released, and the new object is held with its own reference
    // for DragOver and OnDragScroll.
    ForgetData();
    m_lpDataObject = lpDataObject;
    if (m_lpDataObject)
        m_lpDataObject->AddRef();
    m_nTimerID = ole_drop_target_detail::kNotScrolling;
    COleDataObject dataObject;
    // Attached without auto-release, so the wrapper only borrows the pointer.
    dataObject.Attach(lpDataObject, FALSE);
    const DROPEFFECT effect = OnDragEnter(pWnd, &dataObject, dwKeyState, ClientPoint(pt));
    return ole_drop_target_detail::FilterEffect(effect, allowed);
}

DROPEFFECT COleDropTarget::DragOver(DWORD dwKeyState, POINTL pt, DROPEFFECT allowed)
{
    CWnd* pWnd = Window();
    // With no data held, no DragEnter came first, and the answer is none.
    if (!pWnd || !m_lpDataObject)
        return DROPEFFECT_NONE;
    const CPoint point = ClientPoint(pt);
    DROPEFFECT effect = OnDragScroll(pWnd, dwKeyState, point);
    // While scrolling, OnDragOver is not asked.
    if (!(effect & DROPEFFECT_SCROLL)) {
        COleDataObject dataObject;
        dataObject.Attach(m_lpDataObject, FALSE);
        effect = OnDragOver(pWnd, &dataObject, dwKeyState, point);
    }
    return ole_drop_target_detail::FilterEffect(effect, allowed);
}

void COleDropTarget::DragLeave()
{
    CWnd* pWnd = Window();
    m_nTimerID = ole_drop_target_detail::kNotScrolling;
    // The data is let go first: leaving may close the window this target
    // belongs to (a menu a drag opened), and with it the target itself.
    ForgetData();
    if (pWnd)
        OnDragLeave(pWnd);
}

DROPEFFECT COleDropTarget::Drop(LPDATAOBJECT lpDataObject, DWORD dwKeyState, POINTL pt, DROPEFFECT allowed)
{
    CWnd* pWnd = Window();
    m_nTimerID = ole_drop_target_detail::kNotScrolling;
    if (!pWnd) {
        ForgetData();
        return DROPEFFECT_NONE;
    }
    COleDataObject dataObject;
    dataObject.Attach(lpDataObject, FALSE);
    const CPoint point = ClientPoint(pt);
    // The drop's effect is what the target says at the drop point, not at the last move.
    DROPEFFECT effect =
        ole_drop_target_detail::FilterEffect(OnDragOver(pWnd, &dataObject, dwKeyState, point), allowed);
    // An answer from OnDropEx is taken as is. Otherwise OnDrop runs for any effect other than
    // none, and a FALSE from it makes the effect none; a drop with no effect tells the target the
    // drag left instead.
    const DROPEFFECT handled = OnDropEx(pWnd, &dataObject, effect, allowed, point);
    if (handled != static_cast<DROPEFFECT>(-1)) {
        effect = handled;
    } else if (effect != DROPEFFECT_NONE) {
        if (!OnDrop(pWnd, &dataObject, effect, point))
            effect = DROPEFFECT_NONE;
    } else {
        OnDragLeave(pWnd);
    }
    // The held data is released on every path.
    ForgetData();
    return effect;
}
