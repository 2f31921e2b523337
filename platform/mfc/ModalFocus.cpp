#include "platform/mfc/ModalFocus.h"

#include "platform/mfc/CFrameWnd.h"

namespace tw::mfc {

namespace modal_focus_detail {

// The document window a top-level frame shows in front; NULL for any other
// top-level window.
HWND ActiveFrameOf(HWND hWndTop)
{
    auto* pFrame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(hWndTop));
    if (pFrame == nullptr)
        return nullptr;
    CFrameWnd* pActive = pFrame->GetActiveFrame();
    return pActive != nullptr ? pActive->GetSafeHwnd() : nullptr;
}

// Whether the window and every window it sits in are shown and take input.
bool TakesKeys(HWND hWnd)
{
    for (HWND hWndAt = hWnd; hWndAt != nullptr; hWndAt = ::GetParent(hWndAt)) {
        if (!::IsWindowVisible(hWndAt) || !::IsWindowEnabled(hWndAt))
            return false;
        if ((::GetWindowLongPtr(hWndAt, GWL_STYLE) & WS_CHILD) == 0)
            break;
    }
    return true;
}

}  // namespace modal_focus_detail

ModalFocusKeeper::ModalFocusKeeper() : m_hWndFocus(::GetFocus())
{
    if (m_hWndFocus == nullptr)
        return;
    m_hWndTop = ::GetAncestor(m_hWndFocus, GA_ROOT);
    m_hWndActiveFrame = modal_focus_detail::ActiveFrameOf(m_hWndTop);
}

void ModalFocusKeeper::Restore() const
{
    namespace d = modal_focus_detail;
    if (m_hWndFocus == nullptr || !::IsWindow(m_hWndFocus) || !::IsWindow(m_hWndTop))
        return;
    const HWND hWndFocus = ::GetFocus();
    if (hWndFocus == m_hWndFocus || ::GetActiveWindow() != m_hWndTop ||
        ::GetAncestor(m_hWndFocus, GA_ROOT) != m_hWndTop || !d::TakesKeys(m_hWndFocus))
        return;
    // With the keys inside the frame, the box may have opened or raised a
    // document window, which then keeps them.
    if (hWndFocus != nullptr && d::ActiveFrameOf(m_hWndTop) != m_hWndActiveFrame)
        return;
    ::SetFocus(m_hWndFocus);
}

}  // namespace tw::mfc
