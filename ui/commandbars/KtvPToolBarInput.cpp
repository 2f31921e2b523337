// Toolbar behaviour outside customise mode: hot tracking and pressing with
// the mouse, running a button's command on release, check boxes, the status
// prompt, mnemonics and menu navigation, the focus hand-back, hosted
// controls' commands, the idle command update and context-help mode.
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/kernel/Locale.h"
#include "platform/win32/kernel/Utf8Text.h"
#include "ui/commandbars/KtvPDropDownToolBar.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPPopupMenuBar.h"
#include "ui/commandbars/KtvPTearOffManager.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "ui/commandbars/KtvPToolbarButton.h"
#include "ui/commandbars/KtvPToolbarMenuButton.h"
#include "ui/commandbars/KtvPToolbarSystemMenuButton.h"
#include "ui/commandbars/KtvPUserTool.h"
#include "ui/controls/KtvPBaseTabWnd.h"
#include "ui/controls/KtvPTabWnd.h"
#include "ui/docking/KtvPControlBar.h"
#include "ui/frames/KtvPCodes.h"
#include "ui/frames/KtvPKeyboardManager.h"

namespace {

BOOL IsValidCommand(UINT uiCmd) { return uiCmd != 0 && uiCmd != (UINT)-1; }
// System commands get their update like any other, as the frame's own menus give
// them, but are never greyed for want of a handler; the window-list ids get none.
BOOL ToolBarIsSystemCommandId(UINT uiCmd) { return uiCmd >= 0xF000 && uiCmd < 0xF1F0; }

// The popup-menu animation is off while keys drive the menus.
class CNoMenuAnimation {
public:
    // Saves the shared popup animation type and sets it to 0 for as long as the guard lives. The
    // destructor puts the saved value back even on an early return. Copying is deleted so the
    // value is restored exactly once.
    CNoMenuAnimation() : m_nSaved(CKtvPPopupMenu::m_nAnimationType) { CKtvPPopupMenu::m_nAnimationType = 0; }
    ~CNoMenuAnimation() { CKtvPPopupMenu::m_nAnimationType = m_nSaved; }
    CNoMenuAnimation(const CNoMenuAnimation&) = delete;
    CNoMenuAnimation& operator=(const CNoMenuAnimation&) = delete;

private:
    // The animation type that was in force when the guard was built, written back by the
    // destructor.
    int m_nSaved;
};

// Help mode exists exactly while SetHelpMode's thread mouse hook is installed, so the hook handle
// doubles as the flag.
BOOL IsHelpMode() { return CKtvPToolBar::m_hookMouseHelp != nullptr; }

}  // namespace

// Both prompt records are cleared before the message goes out, so later checks in OnMouseLeave and
// ShowCommandMessageString see no prompt from any bar. The idle string goes to the owner through
// WM_SETMESSAGESTRING.
void CKtvPToolBar::SendIdlePrompt()
{
    m_bPromptShown = FALSE;
    m_pPromptBar = nullptr;
    if (CWnd* pTarget = GetPromptWindow())
        pTarget->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
}

// --- the mouse ----------------------------------------------------------------------------------

void CKtvPToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int iButton = HitTest(point);

    // Customising applies only to an unlocked bar that is either in customise mode or allows
    // Alt-customising. Otherwise the click goes straight to the pressing path below.
    if (!m_bLocked && (m_bCustomizeMode || (m_bAltCustomization && AllowAltCustomization()))) {
        // Only one bar holds the customise selection. The previous bar's selection is cleared and
        // repainted, but only if its window still exists.
        if (m_bCustomizeMode && m_pSelToolbar != this) {
            CKtvPToolBar* pOld = m_pSelToolbar;
            m_pSelToolbar = this;
            if (pOld != nullptr && ::IsWindow(pOld->GetSafeHwnd())) {
                const int iOld = pOld->m_iSelected;
                pOld->m_iSelected = -1;
                pOld->InvalidateButton(iOld);
            }
        }
        if (iButton < 0) {
            if (m_iSelected >= 0) {
                const int iOld = m_iSelected;
                m_iSelected = -1;
                InvalidateButton(iOld);
                UpdateWindow();
            }
            // A click on empty space while customising also closes any menu dropped from this bar.
            DropDownMenuButton(-1);
        } else {
            m_bAltCustomizeDrag = FALSE;
            BOOL bCustomize = m_bCustomizeMode;
            // A negative GetAsyncKeyState result means Alt is down right now. That turns the click
            // into an Alt-drag, and m_bAltCustomizeDrag keeps DropDownMenuButton from closing the
            // open menu meanwhile.
            if (!bCustomize && ::GetAsyncKeyState(VK_MENU) < 0) {
                m_bAltCustomizeDrag = TRUE;
                bCustomize = TRUE;
            }
            // With Alt-customising allowed but Alt not held, the click falls through and presses
            // the button as usual.
            if (bCustomize) {
                OnCustomizeLButtonDown(nFlags, point, iButton);
                return;
            }
        }
    }

    // On empty space no button is captured. The base class takes the click, and the size-all
    // cursor shows only when the bar can float.
    if (iButton < 0) {
        m_iButtonCapture = -1;
        if (CanFloat())
            ::SetCursor(globalData.GetSizeAllCursor());
        CKtvPBaseToolBar::OnLButtonDown(nFlags, point);
        return;
    }

    // The button's state is refreshed from its command target first, so the disabled test below
    // sees the current state. Disabled drop-down buttons are the exception and still take the
    // click.
    m_iButtonCapture = iButton;
    UpdateButton(iButton);
    CKtvPToolbarButton* pButton = GetButton(iButton);
    if ((pButton->m_nStyle & TBBS_DISABLED) && !pButton->IsKindOf(RUNTIME_CLASS(CKtvPDropDownToolbarButton))) {
        m_iButtonCapture = -1;
        return;
    }

    pButton->m_nStyle |= TBBS_PRESSED;
    InvalidateButton(iButton);
    UpdateWindow();
    ShowCommandMessageString(pButton->m_nID);

    // TRUE from OnClick means the button handled the press itself, so no capture is taken and no
    // command follows on release. ButtonToIndex is checked because the click may have taken the
    // button out of the bar; then only the bar's indexes are reset.
    if (pButton->OnClick(this, FALSE)) {
        if (ButtonToIndex(pButton) >= 0) {
            pButton->m_nStyle &= ~TBBS_PRESSED;
            m_iButtonCapture = -1;
            m_iHighlighted = -1;
            DropDownMenuButton(-1);
            InvalidateButton(ButtonToIndex(pButton));
            UpdateWindow();
        } else {
            m_iButtonCapture = -1;
            m_iHighlighted = -1;
        }
        return;
    }
    // Capture makes the release arrive here even off the bar. The window that held capture before
    // is kept so OnLButtonUp can hand capture back to it.
    m_pWndLastCapture = SetCapture();
}

void CKtvPToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    // In customise mode only a stretch is tracked. The rubber band redraws only while the pointer
    // is at least 5 px right of the button's left edge: with left at 100, x = 103 draws nothing
    // and x = 140 widens the band to 140.
    if (m_bCustomizeMode && !m_bLocked) {
        if (m_bStretchButton && m_pDragButton != nullptr) {
            if (point.x - m_pDragButton->m_rect.left >= 5) {
                CClientDC dc(this);
                CRect rectOld = m_rectTrack;
                m_rectTrack.right = point.x;
                dc.DrawDragRect(m_rectTrack, CSize(2, 2), rectOld, CSize(2, 2));
            }
            ::SetCursor(StretchCursor());
        }
        return;
    }

    if (IsDragMode()) {
        CKtvPBaseToolBar::OnMouseMove(nFlags, point);
        return;
    }
    // A repeated move to the same point is ignored. Code that needs the hover re-evaluated sets
    // the (-1,-1) sentinel first.
    if (m_ptLastMouse != CPoint(-1, -1) && point == m_ptLastMouse)
        return;
    m_ptLastMouse = point;

    int iHot = HitTest(point);
    // When the bar tracks focus and holds the keyboard focus, moving over empty space keeps the
    // keyboard highlight where it is.
    if (m_bTrackFocus && iHot < 0 && ::GetFocus() == GetSafeHwnd())
        return;

    // Separators, and disabled buttons unless the bar highlights them, never become hot. They
    // still count as under the pointer for the prompt.
    CKtvPToolbarButton* pHot = GetButton(iHot);
    if (pHot != nullptr &&
        (IsSeparatorButton(pHot) || ((pHot->m_nStyle & TBBS_DISABLED) && !HighlightDisabledItems())))
        iHot = -1;

    // WM_MOUSELEAVE is requested once per entry. OnMouseLeave clears m_bTracking, so the next move
    // asks again. The emulation is used if the system call fails.
    if (!m_bTracking) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = GetSafeHwnd();
        m_bTracking = ::TrackMouseEvent(&tme) || EmulateTrackMouseEvent(&tme);
    }

    const int iUnder = HitTest(point);
    if (iUnder != m_iHighlighted) {
        CKtvPToolbarButton* pUnder = GetButton(iUnder);
        // While a button is held outside menu mode the pressed button's prompt stays, and moving
        // over other buttons shows nothing new. The idle prompt comes back only when nothing is
        // held, or in menu mode over empty space.
        if (pUnder == nullptr || (!m_bMenuMode && m_iButtonCapture >= 0)) {
            const BOOL bIdle = m_iButtonCapture < 0 || (m_bMenuMode && pUnder == nullptr);
            if (bIdle && !IsHelpMode())
                SendIdlePrompt();
        } else {
            ShowCommandMessageString(pUnder->m_nID);
        }
    }

    // The held button looks pressed only while the pointer is over it. Dragging off pops it up and
    // coming back presses it again; OnLButtonUp then decides from where the release happens.
    if (iHot != m_iHighlighted) {
        BOOL bRepainted = FALSE;
        if (m_iButtonCapture >= 0) {
            const UINT nStyle = GetButtonStyle(m_iButtonCapture);
            SetButtonStyle(m_iButtonCapture,
                           iHot == m_iButtonCapture ? (nStyle | TBBS_PRESSED) : (nStyle & ~TBBS_PRESSED));
        }
        const int iOld = m_iHighlighted;
        m_iHighlighted = iHot;
        // While a button is held outside menu mode only that button repaints, so the others show
        // no hot tracking.
        auto repaint = [&](int i) {
            if (i < 0)
                return;
            if (!m_bMenuMode && m_iButtonCapture >= 0 && i != m_iButtonCapture)
                return;
            InvalidateButton(i);
            bRepainted = TRUE;
        };
        repaint(iOld);
        repaint(iHot);
        // When a menu is open, moving onto another menu button opens that one instead. With no
        // menu open and not customising, DropDownMenuButton returns at once.
        DropDownMenuButton(m_iHighlighted);
        if (bRepainted)
            UpdateWindow();
    }

    CKtvPBaseToolBar::OnMouseMove(nFlags, point);
}

void CKtvPToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    // A stretch ends with a resize only if the release is at least 5 px right of the left edge and
    // more than 6 px from the old right edge. With left 100 and right 180, releasing at 183 keeps
    // the width; releasing at 150 sets it to 50.
    if (m_bCustomizeMode && !m_bLocked && m_bStretchButton) {
        CKtvPToolbarButton* pButton = m_pDragButton;
        if (pButton != nullptr && point.x - pButton->m_rect.left >= 5 && abs(point.x - pButton->m_rect.right) > 6) {
            pButton->OnSize(point.x - pButton->m_rect.left);
            AdjustLayout();
        }
        CancelStretch();
        RedrawWindow();
        AdjustSizeImmediate();
        CKtvPBaseToolBar::OnLButtonUp(nFlags, point);
        return;
    }

    if (IsDragMode()) {
        CKtvPBaseToolBar::OnLButtonUp(nFlags, point);
        return;
    }

    const int iButton = m_iButtonCapture;
    // With no held button, a release over a button is ignored: its press was handled by OnClick or
    // refused as disabled. A release elsewhere goes to the base class, and the hover is
    // re-evaluated from scratch.
    if (iButton < 0) {
        if (HitTest(point) >= 0)
            return;
        CKtvPBaseToolBar::OnLButtonUp(nFlags, point);
        m_ptLastMouse = CPoint(-1, -1);
        OnMouseMove(nFlags, point);
        return;
    }

    // Capture goes back to whichever window held it before the press.
    ReleaseCapture();
    if (m_pWndLastCapture != nullptr && ::IsWindow(m_pWndLastCapture->GetSafeHwnd()))
        m_pWndLastCapture->SetCapture();
    m_pWndLastCapture = nullptr;

    m_iHighlighted = HitTest(point);
    CKtvPToolbarButton* pButton = GetButton(iButton);
    UINT nNewStyle = pButton->m_nStyle & ~TBBS_PRESSED;
    UINT uiCmd = 0;
    // A command is issued only when the release lands on the pressed button. The state is
    // refreshed just before, so a command disabled during the press is not sent. A check box loses
    // its indeterminate state and flips its checked bit.
    if (iButton == m_iHighlighted) {
        UpdateButton(iButton);
        nNewStyle = pButton->m_nStyle & ~TBBS_PRESSED;
        if (!(nNewStyle & TBBS_DISABLED)) {
            uiCmd = pButton->m_nID;
            if (nNewStyle & TBBS_CHECKBOX) {
                nNewStyle &= ~TBBS_INDETERMINATE;
                nNewStyle ^= TBBS_CHECKED;
            }
        }
    }

    if (!IsHelpMode())
        SendIdlePrompt();
    m_iButtonCapture = -1;
    m_iHighlighted = -1;
    // The handle is kept because OnClickUp, a user tool or the command can destroy this bar.
    // IsWindow on it decides whether the bar may be touched afterwards.
    HWND hwndThis = GetSafeHwnd();
    // Focus goes back to the user's window before the command runs, so the command acts on that
    // window rather than the toolbar.
    RestoreFocus();

    // OnSendCommand or OnClickUp returning TRUE means the button dealt with the command itself.
    // User tools run at once. Other commands are posted, so they run after this handler has
    // finished.
    if (HitTest(point) == iButton && !OnSendCommand(pButton) && IsValidCommand(uiCmd)) {
        InvalidateButton(iButton);
        UpdateWindow();
        AddCommandUsage(uiCmd);
        if (!pButton->OnClickUp()) {
            if (IsUserToolCmd(uiCmd)) {
                g_pUserToolsManager->InvokeTool(uiCmd);
            } else if (CWnd* pTarget = GetOwner()) {
                pTarget->PostMessage(WM_COMMAND, uiCmd, 0);
            }
        }
    }

    // The new style is written back only if the bar still exists and the same button is still at
    // that index. The command may have rebuilt the buttons.
    if (::IsWindow(hwndThis) && GetButton(iButton) == pButton) {
        SetButtonStyle(iButton, nNewStyle);
        UpdateButton(iButton);
        InvalidateButton(iButton);
        UpdateWindow();
    }
    if (!::IsWindow(hwndThis))
        return;
    // The sentinel forces the simulated move to recompute the hot button at the release point.
    m_ptLastMouse = CPoint(-1, -1);
    OnMouseMove(nFlags, point);
}

void CKtvPToolBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // On empty space the double-click goes to the base class. On a button the second click also
    // counts as a new press, except for the system menu button, which only gets OnDblClick.
    const int iButton = HitTest(point);
    if (iButton < 0) {
        CKtvPBaseToolBar::OnLButtonDblClk(nFlags, point);
        return;
    }
    CKtvPToolbarButton* pButton = GetButton(iButton);
    pButton->OnDblClick(this);
    if (!pButton->IsKindOf(RUNTIME_CLASS(CKtvPToolbarSystemMenuButton)))
        OnLButtonDown(nFlags, point);
}

void CKtvPToolBar::OnMouseLeave()
{
    // In help mode the mouse hook drives highlighting, including the un-highlight done here
    // elsewhere.
    if (IsHelpMode())
        return;
    // In menu mode with a menu dropped, the pointer leaving keeps the open menu's button
    // highlighted.
    if (m_bMenuMode && !m_bCustomizeMode && GetDroppedDownMenu() != nullptr)
        return;
    m_bTracking = FALSE;
    m_ptLastMouse = CPoint(-1, -1);

    // While the keyboard focus is on the bar, or on the tab window that hosts it or that tab
    // window's parent, the highlight stays for keyboard navigation.
    HWND hwndFocus = ::GetFocus();
    BOOL bFocused = hwndFocus == GetSafeHwnd();
    CWnd* pParent = GetParent();
    if (!bFocused && pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CKtvPTabWnd))) {
        bFocused = hwndFocus == pParent->GetSafeHwnd() ||
                   (pParent->GetParent() != nullptr && hwndFocus == pParent->GetParent()->GetSafeHwnd());
    }
    if (bFocused)
        return;
    if (m_iHighlighted < 0) {
        // A box clicked on keeps its prompt while its list is chosen from,
        // no longer once the pointer has gone back to the user's work. A menu
        // dropped from this bar shows the prompts of its own items meanwhile.
        if (m_bPromptShown && GetDroppedDownMenu() == nullptr)
            SendIdlePrompt();
        return;
    }

    const int iOld = m_iHighlighted;
    m_iHighlighted = -1;
    DropDownMenuButton(-1);
    CKtvPToolbarButton* pOld = InvalidateButton(iOld);
    UpdateWindow();
    // The pointer may have gone on to another bar that shows its own button's
    // prompt already (from a sub-menu back to the menu it opened from): that
    // prompt stays.
    const BOOL bOtherPrompt = m_pPromptBar != nullptr && m_pPromptBar != this;
    // Leaving a button whose menu is dropped keeps its prompt, as does a prompt shown by another
    // bar.
    if ((pOld == nullptr || !pOld->IsDroppedDown()) && !bOtherPrompt)
        SendIdlePrompt();
}

void CKtvPToolBar::CancelStretch()
{
    // Returns at once when no stretch is set up, so repeated calls do nothing.
    if (!m_bStretchButton && m_pDragButton == nullptr)
        return;
    const BOOL bWasStretching = m_bStretchButton;
    m_pDragButton = nullptr;
    m_bStretchButton = FALSE;
    m_rectTrack.SetRectEmpty();
    // Capture is released only if this bar holds it, and it then goes back to the previous holder.
    if (bWasStretching && ::GetCapture() == GetSafeHwnd()) {
        ReleaseCapture();
        if (m_pWndLastCapture != nullptr && ::IsWindow(m_pWndLastCapture->GetSafeHwnd()))
            m_pWndLastCapture->SetCapture();
        m_pWndLastCapture = nullptr;
    }
}

void CKtvPToolBar::OnCancelMode()
{
    // The base runs first, then the stretch and any held button are dropped. Capture is handed
    // back, every index is reset, and each button gets its own OnCancelMode.
    CKtvPBaseToolBar::OnCancelMode();
    if (m_bStretchButton)
        CancelStretch();

    if (m_iButtonCapture >= 0) {
        if (::GetCapture() == GetSafeHwnd()) {
            ReleaseCapture();
            if (m_pWndLastCapture != nullptr && ::IsWindow(m_pWndLastCapture->GetSafeHwnd()))
                m_pWndLastCapture->SetCapture();
            m_pWndLastCapture = nullptr;
        }
        SetButtonStyle(m_iButtonCapture, GetButtonStyle(m_iButtonCapture) & ~TBBS_PRESSED);
    }
    m_iButtonCapture = -1;
    m_iHighlighted = -1;
    DropDownMenuButton(-1);
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;)
        static_cast<CKtvPToolbarButton*>(m_Buttons.GetNext(pos))->OnCancelMode();
    // Redrawing needs a live window; SetHelpMode calls this on every registered bar.
    if (GetSafeHwnd() != nullptr)
        RedrawWindow();
}

BOOL CKtvPToolBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_bStretchButton) {
        ::SetCursor(StretchCursor());
        return TRUE;
    }
    // In customise mode the stretch cursor shows within 6 px of a stretchable selected button's
    // right edge. That is the same distance OnLButtonUp uses to refuse a resize.
    if (m_bCustomizeMode && !m_bLocked && m_iSelected >= 0) {
        CKtvPToolbarButton* pSelected = GetButton(m_iSelected);
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        if (pSelected != nullptr && pSelected->m_rect.PtInRect(point) && pSelected->CanBeStretched() &&
            abs(point.x - pSelected->m_rect.right) <= 6) {
            ::SetCursor(StretchCursor());
            return TRUE;
        }
    }

    CRect rectGripper;
    m_Impl.GetGripperRect(rectGripper, TRUE);
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    // The gripper shows the move cursor only while no popup menu is active.
    if (rectGripper.PtInRect(point) && CKtvPPopupMenu::m_pActivePopupMenu == nullptr) {
        ::SetCursor(globalData.GetSizeAllCursor());
        return TRUE;
    }
    return CKtvPBaseToolBar::OnSetCursor(pWnd, nHitTest, message);
}

HBRUSH CKtvPToolBar::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The default brush comes first. In customise mode, a button that owns the coloured control
    // may replace it, and a null brush from the button keeps the default.
    HBRUSH hbr = (HBRUSH)Default();
    if (!m_bCustomizeMode || m_bLocked || pWnd == nullptr)
        return hbr;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CKtvPToolbarButton*>(m_Buttons.GetNext(pos));
        if (pButton->GetHwnd() != nullptr && pButton->IsOwnerOf(pWnd->GetSafeHwnd())) {
            HBRUSH hbrButton = pButton->OnCtlColor(pDC, nCtlColor);
            return hbrButton != nullptr ? hbrButton : hbr;
        }
    }
    return hbr;
}

// --- keyboard and focus -------------------------------------------------------------------------

namespace {

// While a menu is open the bars outside it show no tips; a menu's own bar does.
BOOL TipsWaitForMenu(const CKtvPToolBar* pBar)
{
    // A window check guards against a stale active-menu pointer. Popup menu bars are excluded, so
    // a menu's own items still get tips.
    const CKtvPPopupMenu* pOpen = CKtvPPopupMenu::m_pActivePopupMenu;
    return pOpen != nullptr && ::IsWindow(pOpen->GetSafeHwnd()) && !pBar->IsKindOf(RUNTIME_CLASS(CKtvPPopupMenuBar));
}

}  // namespace

void CKtvPToolBar::PopBarTooltips()
{
    // Every registered bar's tip is hidden, except those of popup menu bars.
    for (POSITION pos = m_AllToolbars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPToolBar*>(m_AllToolbars.GetNext(pos));
        if (pBar->m_ToolTip.GetSafeHwnd() != nullptr && !pBar->IsKindOf(RUNTIME_CLASS(CKtvPPopupMenuBar)))
            pBar->m_ToolTip.Pop();
    }
}

BOOL CKtvPToolBar::PreTranslateMessage(MSG* pMsg)
{
    // The Esc handling order is: cancel a mouse move of the floating frame, then a stretch, then,
    // with no menu dropped, leave the bar. With a menu dropped, Esc goes on to the base class.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        // Moved by the mouse, the toolbar goes back where the move began.
        if (CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE); pMiniFrame != nullptr && pMiniFrame->IsCaptured()) {
            pMiniFrame->CancelMove();
            return TRUE;
        }
        if (m_bStretchButton) {
            OnCancelMode();
            return TRUE;
        }
        if (GetDroppedDownMenu() == nullptr) {
            // A button's own control that wants Esc (a combo box with its
            // list down) gets it first, so the list closes as it should.
            const HWND hControl = pMsg->hwnd;
            // The control gets the message itself here, but Esc is still treated as leaving the
            // bar afterwards.
            if (hControl != m_hWnd && ::IsChild(m_hWnd, hControl) &&
                (::SendMessage(hControl, WM_GETDLGCODE, pMsg->wParam, reinterpret_cast<LPARAM>(pMsg)) &
                 DLGC_WANTMESSAGE) != 0)
                ::DispatchMessage(pMsg);
            Deactivate();
            // The keys go back where the user works: the window the toolbar
            // took them from, or else the frame's active view.
            const HWND hFocus = ::GetFocus();
            if (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus)) {
                if (CFrameWnd* pFrame = GetTopLevelFrame())
                    pFrame->SetFocus();
            }
            return TRUE;
        }
    } else if (KTVM_RESETRPROMPT != 0 && pMsg->message == KTVM_RESETRPROMPT) {
        OnResetPrompt();
        return TRUE;
    }

    // Mouse and key messages are relayed so the tip control can show and hide. No relaying happens
    // while a menu outside this bar is open.
    switch (pMsg->message) {
    case WM_NCLBUTTONDOWN: case WM_NCLBUTTONUP: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN: case WM_NCMBUTTONUP: case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        if (m_ToolTip.GetSafeHwnd() != nullptr && !TipsWaitForMenu(this))
            m_ToolTip.RelayEvent(pMsg);
        break;
    default:
        break;
    }
    return CKtvPBaseToolBar::PreTranslateMessage(pMsg);
}

void CKtvPToolBar::RebuildAccelerationKeys()
{
    // Only the first '&' in a shown label counts, and a trailing '&' is skipped. "Save &as" maps
    // 'A' to its button. When two buttons share a key, SetAt keeps the later one.
    m_AccelKeys.RemoveAll();
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CKtvPToolbarButton*>(m_Buttons.GetNext(pos));
        if (IsSeparatorButton(pButton) || !pButton->m_bTextShown)
            continue;
        const int iAmp = pButton->m_strText.Find('&');
        if (iAmp < 0 || iAmp + 1 >= pButton->m_strText.GetLength())
            continue;
        m_AccelKeys.SetAt(MnemonicCharAt(pButton->m_strText, iAmp + 1), pButton);
    }
}

UINT CKtvPToolBar::MnemonicCharAt(const CString& strLabel, int iPos)
{
    // A position outside the label gives 0, which never matches a key lookup with a real
    // character.
    if (iPos < 0 || iPos >= strLabel.GetLength())
        return 0;
    // One code point is decoded from iPos up to the label's end and upper-cased.
    LPCTSTR lpszLabel = strLabel;
    size_t nLength = 0;
    return UpperMnemonicChar(tw::utf8::Decode(lpszLabel + iPos, lpszLabel + strLabel.GetLength(), nLength));
}

UINT CKtvPToolBar::UpperMnemonicChar(UINT nCodePoint)
{
    // One character given to CharUpper by value comes back upper-cased the same way.
    if (nCodePoint == 0 || nCodePoint > 0xFFFF)
        return nCodePoint;
    // For example 'a' (0x61) comes back as 'A' (0x41). Zero is returned unchanged because it would
    // be a null pointer to CharUpper.
    return static_cast<UINT>(reinterpret_cast<UINT_PTR>(::CharUpper(reinterpret_cast<LPTSTR>(static_cast<UINT_PTR>(nCodePoint)))));
}

BOOL CKtvPToolBar::TranslateChar(UINT nChar)
{
    BYTE keyState[256];
    ::GetKeyboardState(keyState);
    WORD wChar = 0;
    // A result of zero or less means the key gives no character (none, or a dead key), so the key
    // is not a mnemonic.
    if (::ToAsciiEx(nChar, ::MapVirtualKey(nChar, 0), keyState, &wChar, 0, ::GetKeyboardLayout(0)) <= 0)
        return FALSE;
    // The key itself is matched, upper-cased the way the keyboard layout has it
    // (a keypad digit stands for its digit). Keys past ASCII are punctuation
    // keys, never letters: those come as typed characters.
    const UINT uiUpper = CKtvPKeyboardManager::TranslateCharToUpper(nChar);
    if (uiUpper >= 0x80)
        return FALSE;
    return TranslateTypedChar(uiUpper);
}

BOOL CKtvPToolBar::TranslateTypedChar(UINT nCodePoint)
{
    CKtvPToolbarButton* pButton = nullptr;
    // The typed character is upper-cased the same way the keys in m_AccelKeys were built, so 'f'
    // and 'F' find the same button.
    if (!m_AccelKeys.Lookup(UpperMnemonicChar(nCodePoint), pButton))
        return FALSE;

    // The guard keeps the menu from animating while the keyboard opens it.
    CNoMenuAnimation noAnimation;
    if (DropDownMenu(pButton))
        return TRUE;
    return ProcessCommand(pButton);
}

BOOL CKtvPToolBar::DropDownMenu(CKtvPToolbarButton* pButton)
{
    // Only a menu button whose OnClick opens it counts. For any other button the caller runs the
    // button's command instead.
    auto* pMenuButton = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, pButton);
    if (pMenuButton == nullptr || !pMenuButton->OnClick(this, TRUE))
        return FALSE;
    // VK_HOME selects the first item of the new menu, as expected when a menu is opened by
    // keyboard.
    if (pMenuButton->m_pPopupMenu != nullptr && ::IsWindow(pMenuButton->m_pPopupMenu->GetSafeHwnd()))
        pMenuButton->m_pPopupMenu->SendMessage(WM_KEYDOWN, VK_HOME);
    SetDroppedMenuButton(pMenuButton);
    return TRUE;
}

BOOL CKtvPToolBar::ProcessCommand(CKtvPToolbarButton* pButton)
{
    // Ids 0 and -1 are refused, so such buttons do nothing on their mnemonic.
    if (pButton == nullptr || !IsValidCommand(pButton->m_nID))
        return FALSE;
    CKtvPMenuSound::PlayMenuSound(CKtvPMenuSound::ktvpSoundMenuCommand);
    // The command's usage is counted before the command is posted to the owner.
    AddCommandUsage(pButton->m_nID);
    if (CWnd* pTarget = GetOwner())
        pTarget->PostMessage(WM_COMMAND, pButton->m_nID, 0);
    return TRUE;
}

CKtvPToolbarMenuButton* CKtvPToolBar::GetDroppedDownMenu(int* pIndex) const
{
    int i = 0;
    // The index counts every button, menu buttons or not, so it matches GetButton's indexes. The
    // first dropped menu wins.
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr; i++) {
        auto* pMenuButton = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, m_Buttons.GetNext(pos));
        if (pMenuButton != nullptr && pMenuButton->IsDroppedDown()) {
            if (pIndex != nullptr)
                *pIndex = i;
            return pMenuButton;
        }
    }
    if (pIndex != nullptr)
        *pIndex = -1;
    return nullptr;
}

BOOL CKtvPToolBar::SetDroppedMenuButton(CKtvPToolbarMenuButton* pButton)
{
    // A null button clears only the record; no menu is closed here.
    if (pButton == nullptr) {
        m_iDroppedDown = -1;
        return TRUE;
    }
    const int iIndex = ButtonToIndex(pButton);
    if (iIndex < 0)
        return FALSE;
    // The same index is not passed again, because DropDownMenuButton treats a repeat of the open
    // index as a request to close.
    if (iIndex != m_iDroppedDown)
        DropDownMenuButton(iIndex);
    return TRUE;
}

void CKtvPToolBar::DropDownMenuButton(int iButton)
{
    // Asking again for the index already dropped (for an existing button) becomes -1, which closes
    // the menu.
    if (iButton == m_iDroppedDown && GetButton(m_iDroppedDown) != nullptr)
        iButton = -1;
    m_iDroppedDown = iButton;

    CKtvPToolbarMenuButton* pOpen = GetDroppedDownMenu();
    // Outside customise mode nothing changes unless some menu is open, so hovering switches menus
    // only while one is dropped.
    if (pOpen == nullptr && !m_bCustomizeMode)
        return;

    if (iButton < 0 || iButton >= m_Buttons.GetCount()) {
        m_iDroppedDown = -1;
        // An index out of range closes the open menu. The exception is a customise Alt-drag, which
        // keeps the menu open.
        if (m_bCustomizeMode && !m_bAltCustomizeDrag && pOpen != nullptr)
            pOpen->OnCancelMode();
    } else {
        auto* pMenuButton = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, GetButton(iButton));
        if (pMenuButton != nullptr && pMenuButton == pOpen) {
            // The open button asked for again is closed only in customise mode.
            if (m_bCustomizeMode && pOpen->IsDroppedDown())
                pOpen->OnCancelMode();
        } else {
            if (pOpen != nullptr) {
                // The highlight is -1 while the old menu closes and is restored afterwards, so the
                // hot index survives the close.
                const int iSavedHot = m_iHighlighted;
                if (!m_bCustomizeMode)
                    m_iHighlighted = -1;
                pOpen->OnCancelMode();
                if (!m_bCustomizeMode)
                    m_iHighlighted = iSavedHot;
            }
            // In customise mode the system menu button is selected but never opened.
            if (pMenuButton != nullptr &&
                !(m_bCustomizeMode && pMenuButton->IsKindOf(RUNTIME_CLASS(CKtvPToolbarSystemMenuButton))))
                pMenuButton->OnClick(this, TRUE);
        }

        // While customising without a drag, a clicked non-separator becomes the selected button.
        if (m_bCustomizeMode && m_iDragIndex < 0) {
            CKtvPToolbarButton* pButton = GetButton(iButton);
            if (pButton != nullptr && !IsSeparatorButton(pButton)) {
                InvalidateButton(m_iHighlighted);
                m_iSelected = iButton;
            }
        }
    }

    // The highlight follows the dropped button, repainting both the old and the new one.
    if (m_iDroppedDown >= 0 && m_iDroppedDown != m_iHighlighted) {
        InvalidateButton(m_iHighlighted);
        m_iHighlighted = m_iDroppedDown;
        InvalidateButton(m_iHighlighted);
        UpdateWindow();
    }
}

namespace {
// The next enabled menu button from iStart, walking back or forth and wrapping.
int FindMenuButton(const CKtvPToolBar* pBar, int iStart, int nStep)
{
    const int nCount = pBar->GetCount();
    // The start itself is never revisited, so with one button or no other enabled menu button the
    // result is -1. The double modulo wraps backward steps: count 5, start 0, step -1 gives index
    // 4.
    for (int n = 1; n < nCount; n++) {
        const int i = ((iStart + nStep * n) % nCount + nCount) % nCount;
        auto* pMenuButton = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, pBar->GetButton(i));
        if (pMenuButton != nullptr && !(pMenuButton->m_nStyle & TBBS_DISABLED))
            return i;
    }
    return -1;
}
}  // namespace

// Moves the open menu one enabled menu button back, wrapping at the start.
BOOL CKtvPToolBar::PrevMenu() { return StepDroppedMenu(-1); }

// Moves the open menu one enabled menu button forward, wrapping at the end.
BOOL CKtvPToolBar::NextMenu() { return StepDroppedMenu(1); }

BOOL CKtvPToolBar::StepDroppedMenu(int nStep)
{
    int iOpen = -1;
    // FALSE only when no menu is open, leaving the key to the caller. When there is nothing to
    // step to, the key still counts as handled.
    if (GetDroppedDownMenu(&iOpen) == nullptr)
        return FALSE;
    const int iFound = FindMenuButton(this, iOpen, nStep);
    if (iFound < 0 || iFound == iOpen)
        return TRUE;
    CNoMenuAnimation noAnimation;
    DropDownMenuButton(iFound);
    auto* pMenuButton = DYNAMIC_DOWNCAST(CKtvPToolbarMenuButton, GetButton(m_iDroppedDown));
    // The new menu opens with its first item selected, as in DropDownMenu.
    if (pMenuButton != nullptr && pMenuButton->IsDroppedDown() && pMenuButton->m_pPopupMenu != nullptr)
        pMenuButton->m_pPopupMenu->SendMessage(WM_KEYDOWN, VK_HOME);
    return TRUE;
}

void CKtvPToolBar::Deactivate()
{
    // The highlight and drop record are cleared only when a real button is highlighted. The focus
    // goes back in every case.
    if (GetButton(m_iHighlighted) != nullptr) {
        const int iOld = m_iHighlighted;
        m_iDroppedDown = -1;
        m_iHighlighted = -1;
        InvalidateButton(iOld);
        UpdateWindow();
        SendIdlePrompt();
    }
    RestoreFocus();
}

BOOL CKtvPToolBar::RestoreFocus()
{
    // The saved handle is used once. It is cleared first, so a second call does nothing, and a
    // destroyed window is skipped.
    HWND hwnd = m_hwndLastFocus;
    m_hwndLastFocus = nullptr;
    if (hwnd != nullptr && ::IsWindow(hwnd)) {
        ::SetFocus(hwnd);
        return TRUE;
    }
    return FALSE;
}

void CKtvPToolBar::OnSetFocus(CWnd* pOldWnd)
{
    Default();
    // The previous window is saved only when the bar tracks focus and that window still exists.
    if (!m_bTrackFocus || pOldWnd == nullptr || !::IsWindow(pOldWnd->GetSafeHwnd()))
        return;
    // Focus arriving from another toolbar, or from a window whose parent is a toolbar, is not
    // saved.
    if (DYNAMIC_DOWNCAST(CKtvPToolBar, CWnd::FromHandlePermanent(pOldWnd->GetSafeHwnd())) != nullptr)
        return;
    // The frame that holds the bar (a floating one) handing the focus on is
    // not where the user worked: the focus must never go back there.
    if (::IsChild(pOldWnd->GetSafeHwnd(), GetSafeHwnd()))
        return;
    HWND hwndOldParent = ::GetParent(pOldWnd->GetSafeHwnd());
    if (DYNAMIC_DOWNCAST(CKtvPToolBar, CWnd::FromHandlePermanent(hwndOldParent)) != nullptr)
        return;
    // Bars hosted in a base tab window save no focus.
    if (GetParent() != nullptr && GetParent()->IsKindOf(RUNTIME_CLASS(CKtvPBaseTabWnd)))
        return;
    m_hwndLastFocus = pOldWnd->GetSafeHwnd();
}

void CKtvPToolBar::OnKillFocus(CWnd* pNewWnd)
{
    Default();
    // In customise mode losing focus keeps the bar's state.
    if (m_bCustomizeMode)
        return;
    if (pNewWnd != nullptr) {
        // Focus moving into a popup menu this bar opened keeps the bar active.
        auto* pPopup = DYNAMIC_DOWNCAST(CKtvPPopupMenu, CWnd::FromHandlePermanent(pNewWnd->GetSafeHwnd()));
        if (pPopup != nullptr && pPopup->GetParentToolBar() == this)
            return;
    }
    Deactivate();
}

// --- commands -----------------------------------------------------------------------------------

BOOL CKtvPToolBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // In customise mode the base class handles every command.
    if (m_bCustomizeMode && !m_bLocked)
        return CKtvPBaseToolBar::OnCommand(wParam, lParam);

    HWND hwndControl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    BOOL bAccelerator = FALSE;
    // A command with no control handle comes from a menu or accelerator. Cancel returns focus to
    // the user's window. OK is treated as coming from the focused control with code 0, for example
    // Enter in a hosted edit box.
    if (hwndControl == nullptr) {
        if (LOWORD(wParam) == IDCANCEL) {
            RestoreFocus();
            return TRUE;
        }
        if (LOWORD(wParam) != IDOK)
            return FALSE;
        hwndControl = ::GetFocus();
        if (hwndControl == nullptr)
            return FALSE;
        nCode = 0;
        bAccelerator = TRUE;
    }

    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CKtvPToolbarButton*>(m_Buttons.GetNext(pos));
        HWND hwndButton = pButton->GetHwnd();
        if (hwndButton == nullptr)
            continue;
        // The button matches when it owns the control itself or a child of it, such as the edit
        // part of a combo box.
        if (hwndButton == hwndControl || ::IsChild(hwndButton, hwndControl))
            return NotifyControlCommand(pButton, bAccelerator, nCode, wParam, lParam);
    }
    return FALSE;
}

BOOL CKtvPToolBar::NotifyControlCommand(CKtvPToolbarButton* pButton, BOOL bAccelerator, int nNotifyCode,
                                        WPARAM, LPARAM lParam)
{
    // An accelerator skips the button's NotifyCommand veto. The command is posted with the
    // button's id and notify code, and lParam (zero on the accelerator path) is passed on.
    if (!bAccelerator && !pButton->NotifyCommand(nNotifyCode))
        return FALSE;
    if (CWnd* pTarget = GetOwner())
        pTarget->PostMessage(WM_COMMAND, MAKEWPARAM(pButton->m_nID, nNotifyCode), lParam);
    return TRUE;
}

void CKtvPToolBar::ShowCommandMessageString(UINT uiCmdId)
{
    if (IsHelpMode())
        return;
    // Ids -1 and -20 show the idle prompt instead of a command prompt.
    if (uiCmdId == (UINT)-1 || uiCmdId == (UINT)-20) {
        SendIdlePrompt();
        return;
    }
    UINT uiPrompt = uiCmdId;
    // A system command maps to a string from AFX_IDS_SCFIRST, one step per 16 ids: 0xF020 gives
    // AFX_IDS_SCFIRST + 2. Ids above 0xFEFF all share the MDI child prompt.
    if (uiCmdId >= 0xF000 && uiCmdId < 0xF1F0)
        uiPrompt = AFX_IDS_SCFIRST + ((uiCmdId - 0xF000) >> 4);
    else if (uiCmdId > 0xFEFF)
        uiPrompt = AFX_IDS_MDICHILD;
    if (CWnd* pTarget = GetPromptWindow()) {
        pTarget->SendMessage(WM_SETMESSAGESTRING, uiPrompt);
        // The shown prompt and the bar that showed it are recorded, so OnMouseLeave can tell
        // whether to clear it.
        m_bPromptShown = TRUE;
        m_pPromptBar = this;
    }
}

CWnd* CKtvPToolBar::GetPromptWindow() const
{
    return GetOwner();
}

BOOL CKtvPToolBar::IsLastCommandFromButton(CKtvPToolbarButton* pButton)
{
    if (pButton == nullptr)
        return FALSE;
    HWND hwnd = pButton->GetHwnd();
    if (hwnd == nullptr)
        return FALSE;
    const MSG* pMsg = CWnd::GetCurrentMessage();
    // The current message counts as coming from the button when its hwnd or lParam is the button's
    // control. A control's WM_COMMAND carries its handle in lParam.
    return pMsg != nullptr && ((HWND)pMsg->lParam == hwnd || pMsg->hwnd == hwnd);
}

CWnd* CKtvPToolBar::GetCommandTarget() const
{
    // With frame routing set, commands go to the top-level frame when there is one, and otherwise
    // to the owner.
    if (m_bRouteCommandsViaFrame) {
        CFrameWnd* pFrame = GetTopLevelFrame();
        if (pFrame != nullptr)
            return pFrame;
    }
    return GetOwner();
}

// --- idle update --------------------------------------------------------------------------------

void CKtvPToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CKtvPToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)m_Buttons.GetCount();
    // A null button ends the whole update early. User tools are updated but never disabled for
    // want of a handler.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        CKtvPToolbarButton* pButton = GetButton((int)state.m_nIndex);
        if (pButton == nullptr)
            return;
        state.m_nID = pButton->m_nID;
        if (IsUserToolCmd(state.m_nID)) {
            state.DoUpdate(pTarget, FALSE);
            continue;
        }
        // Separators, id 0 and ids from 0xFF00 up get no update.
        if (IsSeparatorButton(pButton) || state.m_nID == 0 || state.m_nID >= 0xFF00)
            continue;
        state.DoUpdate(pTarget, bDisableIfNoHndler && !ToolBarIsSystemCommandId(state.m_nID));
    }
    // Hosted dialog controls are disabled for want of a handler only if the caller asks and
    // m_bDisableControlsIfNoHandler is also set.
    UpdateDialogControls(pTarget, bDisableIfNoHndler && m_bDisableControlsIfNoHandler);
}

void CKtvPToolBar::UpdateButton(int nIndex)
{
    CWnd* pTarget = GetCommandTarget();
    CKtvPToolbarButton* pButton = GetButton(nIndex);
    if (pTarget == nullptr || pButton == nullptr || pButton->m_nID >= 0xFF00)
        return;
    auto* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pTarget);
    // A button is disabled for want of a handler only when the target is a frame with
    // m_bAutoMenuEnable set. User tools and system commands are never disabled that way.
    BOOL bDisableIfNoHandler = pFrame != nullptr && pFrame->m_bAutoMenuEnable;
    if (IsUserToolCmd(pButton->m_nID) || ToolBarIsSystemCommandId(pButton->m_nID))
        bDisableIfNoHandler = FALSE;

    CKtvPToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndex = (UINT)nIndex;
    state.m_nIndexMax = (UINT)m_Buttons.GetCount();
    state.m_nID = pButton->m_nID;
    state.DoUpdate(pTarget, bDisableIfNoHandler);
}

void CKtvPToolCmdUI::Enable(BOOL bOn)
{
    // The flag records that a handler set the enabled state. The disabled style bit is cleared or
    // set to match bOn.
    m_bEnableChanged = TRUE;
    auto* pBar = static_cast<CKtvPToolBar*>(m_pOther);
    UINT nStyle = pBar->GetButtonStyle((int)m_nIndex) & ~TBBS_DISABLED;
    if (!bOn)
        nStyle |= TBBS_DISABLED;
    pBar->SetButtonStyle((int)m_nIndex, nStyle);
}

void CKtvPToolCmdUI::SetCheck(int nCheck)
{
    // Values above 2 count as checked. After that, 1 sets checked, 2 sets indeterminate, and any
    // other value clears both.
    if (nCheck > 2)
        nCheck = 1;
    auto* pBar = static_cast<CKtvPToolBar*>(m_pOther);
    UINT nStyle = pBar->GetButtonStyle((int)m_nIndex) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
    if (nCheck == 1)
        nStyle |= TBBS_CHECKED;
    else if (nCheck == 2)
        nStyle |= TBBS_INDETERMINATE;
    // The check-box style is always added, so a later click toggles the button in OnLButtonUp.
    pBar->SetButtonStyle((int)m_nIndex, nStyle | TBBS_CHECKBOX);
}

void CKtvPToolCmdUI::SetRadio(BOOL bOn)
{
    // The check state is set first, then the button is marked as a radio button.
    SetCheck(bOn ? 1 : 0);
    auto* pBar = static_cast<CKtvPToolBar*>(m_pOther);
    if (CKtvPToolbarButton* pButton = pBar->GetButton((int)m_nIndex))
        pButton->SetRadio();
}

void CKtvPToolCmdUI::SetText(LPCTSTR lpszText)
{
    auto* pBar = static_cast<CKtvPToolBar*>(m_pOther);
    CKtvPToolbarButton* pButton = pBar->GetButton((int)m_nIndex);
    if (pButton == nullptr || lpszText == nullptr)
        return;
    CString strNew(lpszText);
    // Only the text before a tab is compared and stored. "Open\tCtrl+O" against "Open" is equal,
    // so no relayout happens.
    const int iTab = strNew.Find('\t');
    if (iTab >= 0)
        strNew = strNew.Left(iTab);
    CString strOld = pButton->m_strText;
    const int iOldTab = strOld.Find('\t');
    if (iOldTab >= 0)
        strOld = strOld.Left(iOldTab);
    if (strNew == strOld)
        return;
    pButton->m_strText = strNew;
    // A changed label can change the button's width, hence the relayout.
    pBar->AdjustLayout();
}

// --- context-help mode --------------------------------------------------------------------------

void CKtvPToolBar::SetHelpMode(BOOL bOn)
{
    if (bOn) {
        // The thread-local mouse hook is installed only once, however often help mode is turned
        // on.
        if (m_hookMouseHelp == nullptr)
            m_hookMouseHelp = ::SetWindowsHookEx(WH_MOUSE, ToolBarMouseHookProc, nullptr, ::GetCurrentThreadId());
        return;
    }
    if (m_hookMouseHelp != nullptr)
        ::UnhookWindowsHookEx(m_hookMouseHelp);
    m_hookMouseHelp = nullptr;
    m_pLastHookedToolbar = nullptr;
    // Leaving help mode clears hot and pressed state on every bar whose window object still
    // exists.
    for (POSITION pos = m_AllToolbars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPToolBar*>(m_AllToolbars.GetNext(pos));
        if (CWnd::FromHandlePermanent(pBar->GetSafeHwnd()) != nullptr)
            pBar->OnCancelMode();
    }
}

LRESULT CALLBACK CKtvPToolBar::ToolBarMouseHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    // Non-action codes go to the next hook. Only mouse moves are acted on.
    if (nCode != HC_ACTION)
        return ::CallNextHookEx(m_hookMouseHelp, nCode, wParam, lParam);
    if (wParam != WM_MOUSEMOVE)
        return 0;

    auto* pHook = reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam);
    CPoint point = pHook->pt;
    CKtvPToolBar* pBar = nullptr;
    // The first visible, still-attached bar whose window contains the point gets a simulated move
    // in its client coordinates.
    for (POSITION pos = m_AllToolbars.GetHeadPosition(); pos != nullptr;) {
        auto* pCandidate = static_cast<CKtvPToolBar*>(m_AllToolbars.GetNext(pos));
        if (CWnd::FromHandlePermanent(pCandidate->GetSafeHwnd()) == nullptr || !pCandidate->IsWindowVisible())
            continue;
        CRect rect;
        pCandidate->GetWindowRect(&rect);
        if (rect.PtInRect(point)) {
            pBar = pCandidate;
            break;
        }
    }
    if (pBar != nullptr) {
        CPoint ptClient = point;
        pBar->ScreenToClient(&ptClient);
        pBar->OnMouseMove(0, ptClient);
    }
    // The bar the pointer came from loses its highlight and hover tracking. This stands in for the
    // leave that OnMouseLeave ignores in help mode.
    if (m_pLastHookedToolbar != nullptr && m_pLastHookedToolbar != pBar &&
        CWnd::FromHandlePermanent(m_pLastHookedToolbar->GetSafeHwnd()) != nullptr) {
        CKtvPToolBar* pOld = m_pLastHookedToolbar;
        pOld->m_bTracking = FALSE;
        pOld->m_ptLastMouse = CPoint(-1, -1);
        const int iOld = pOld->m_iHighlighted;
        pOld->m_iHighlighted = -1;
        pOld->InvalidateButton(iOld);
        pOld->UpdateWindow();
    }
    m_pLastHookedToolbar = pBar;
    return 0;
}

LRESULT CKtvPToolBar::OnHelpHitTest(WPARAM wParam, LPARAM lParam)
{
    // Any press or highlight is cleared before the hit test. Empty space beeps and returns -1.
    OnCancelMode();
    const CPoint point((short)LOWORD(lParam), (short)HIWORD(lParam));
    const int iButton = HitTest(point);
    if (iButton < 0) {
        ::MessageBeep((UINT)-1);
        return -1;
    }
    // A button that shows its own context help also gives -1. Otherwise a positive id from the
    // base ends help mode.
    if (GetButton(iButton)->OnContextHelp(this))
        return -1;
    const LRESULT lId = CKtvPBaseToolBar::OnHelpHitTest(wParam, lParam);
    if (lId > 0)
        SetHelpMode(FALSE);
    return lId;
}

// --- the common toolbar control's messages ------------------------------------------------------

LRESULT CKtvPToolBar::OnGetButton(WPARAM wParam, LPARAM lParam)
{
    CKtvPToolbarButton* pButton = GetButton((int)wParam);
    auto* pTB = reinterpret_cast<TBBUTTON*>(lParam);
    if (pButton == nullptr || pTB == nullptr)
        return FALSE;
    pTB->iBitmap = 0;
    pTB->idCommand = (int)pButton->m_nID;
    // The state byte comes from bits 16 to 23 of the style and the style byte from its low 8 bits.
    // Bitmap, data and string are reported as 0.
    pTB->fsState = (BYTE)((pButton->m_nStyle >> 16) & 0xFF);
    pTB->fsStyle = (BYTE)(pButton->m_nStyle & 0xFF);
    pTB->dwData = 0;
    pTB->iString = 0;
    return TRUE;
}

LRESULT CKtvPToolBar::OnGetButtonCount(WPARAM, LPARAM) { return GetCount(); }

LRESULT CKtvPToolBar::OnGetItemRect(WPARAM wParam, LPARAM lParam)
{
    // TRUE is returned whether or not the index exists.
    GetItemRect((int)wParam, reinterpret_cast<LPRECT>(lParam));
    return TRUE;
}

LRESULT CKtvPToolBar::OnGetButtonText(WPARAM wParam, LPARAM lParam)
{
    // The button is looked up by command id, not by index. The return value is the text's length
    // in characters without the terminator.
    const int iButton = CommandToIndex((UINT)wParam);
    const CString strText = GetButtonText(iButton);
    // A NULL buffer asks for the length alone.
    if (lParam != 0)
        memcpy(reinterpret_cast<LPTSTR>(lParam), (LPCTSTR)strText, strText.GetLength() + 1);
    return strText.GetLength();
}
