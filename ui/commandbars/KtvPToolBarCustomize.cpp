// Toolbar customisation editing: customise mode for every bar, selecting and
// stretching buttons, dragging them out of a bar (the drop side is the drop
// target's), Alt-drag, and the context menu that changes the selected button.
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/COleDataSource.h"
#include "platform/mfc/CWinApp.h"
#include "resources/resource.h"
#include "ui/commandbars/KtvPButtonAppearanceDlg.h"
#include "ui/commandbars/KtvPToolbarMenuButton.h"
#include "ui/commandbars/CustomizeButton.h"
#include "ui/commandbars/KtvPCommandManager.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/commandbars/KtvPToolbarButton.h"
#include "ui/commandbars/KtvPToolbarCustomize.h"
#include "ui/commandbars/KtvPToolbarDropSource.h"
#include "ui/commandbars/KtvPUserTool.h"
#include "ui/controls/KtvPTabWnd.h"

namespace {
// A bar counts as live only while its window handle still maps to a permanent CWnd object, so the
// walks in SetCustomizeMode skip bars whose windows are gone.
BOOL IsLive(const CKtvPToolBar* pBar) { return CWnd::FromHandlePermanent(pBar->GetSafeHwnd()) != nullptr; }

// The toolbar that holds a tab window, when the bar sits in one.
CKtvPToolBar* ToolbarAroundTabWnd(CWnd* pParent)
{
    // Gives null when there is no parent, when the parent is not a tab window, or when the tab
    // window's own parent is not a toolbar.
    if (pParent == nullptr || !pParent->IsKindOf(RUNTIME_CLASS(CKtvPTabWnd)))
        return nullptr;
    return DYNAMIC_DOWNCAST(CKtvPToolBar, pParent->GetParent());
}
}  // namespace

// Returns FALSE and does nothing when the mode already matches; otherwise it switches every live
// bar, lays out the unlocked ones, recalculates the frame once, redraws the visible bars and
// returns TRUE.
BOOL CKtvPToolBar::SetCustomizeMode(BOOL bSet)
{
    if (m_bCustomizeMode == bSet)
        return FALSE;

    // Bars made or destroyed by a bar's switch restart the walk; every live bar is switched once.
    CList<CKtvPToolBar*, CKtvPToolBar*> done;
    // A pass restarts whenever a bar's switch changes the list size: if five bars grow to six
    // during one call, the walk begins again at the head, and the done list keeps the bars already
    // switched from being switched twice.
    for (BOOL bChanged = TRUE; bChanged;) {
        bChanged = FALSE;
        // The count is taken again on each pass, so a change made during the current pass is what
        // triggers a restart.
        const INT_PTR nCount = m_AllToolbars.GetCount();
        for (POSITION pos = m_AllToolbars.GetHeadPosition(); pos != nullptr;) {
            auto* pBar = static_cast<CKtvPToolBar*>(m_AllToolbars.GetNext(pos));
            if (done.Find(pBar) != nullptr || !IsLive(pBar))
                continue;
            done.AddTail(pBar);
            pBar->OnCustomizeMode(bSet);
            // The walk stops here rather than going on, because the list changed under the
            // POSITION it holds.
            if (m_AllToolbars.GetCount() != nCount) {
                bChanged = TRUE;
                break;
            }
        }
    }

    // The flag changes only after the walk, so code run from OnCustomizeMode still sees the
    // previous value.
    m_bCustomizeMode = bSet;

    // Locked bars keep their current layout; only unlocked live bars are laid out again.
    for (POSITION pos = m_AllToolbars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPToolBar*>(m_AllToolbars.GetNext(pos));
        if (IsLive(pBar) && !pBar->m_bLocked)
            pBar->AdjustLayout();
    }

    // Only the first visible bar whose dock site is a CFrameWnd has the frame recalculate its
    // layout; every visible live bar is still redrawn, frame and child windows included.
    BOOL bFrameDone = FALSE;
    for (POSITION pos = m_AllToolbars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPToolBar*>(m_AllToolbars.GetNext(pos));
        if (!IsLive(pBar) || !pBar->IsWindowVisible())
            continue;
        if (!bFrameDone) {
            if (CFrameWnd* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pBar->GetDockSiteFrameWnd())) {
                pFrame->RecalcLayout();
                bFrameDone = TRUE;
            }
        }
        pBar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }

    // Leaving customise mode drops the selected toolbar.
    if (!bSet)
        m_pSelToolbar = nullptr;
    return TRUE;
}

// Clears capture, highlight and selection indexes, then cancels each button's mode.
void CKtvPToolBar::OnCustomizeMode(BOOL bSet)
{
    m_iButtonCapture = m_iHighlighted = m_iSelected = -1;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CKtvPToolbarButton*>(m_Buttons.GetNext(pos));
        pButton->OnCancelMode();
        // Only buttons that own a window and lack the disabled style are touched: their windows
        // are disabled while customising and enabled again afterwards.
        if (!(pButton->m_nStyle & TBBS_DISABLED) && pButton->GetHwnd() != nullptr)
            pButton->EnableWindow(!bSet);
    }
}

// iButton must name an existing button, because pButton is used without a null check.
void CKtvPToolBar::OnCustomizeLButtonDown(UINT, CPoint point, int iButton)
{
    CKtvPToolbarButton* pButton = GetButton(iButton);
    const int iOld = m_iSelected;
    m_iSelected = iButton;
    // The previous selection is repainted so its highlight goes away.
    InvalidateButton(iOld);
    m_pDragButton = pButton;
    // A negative GetAsyncKeyState result means Ctrl is down at this moment, which makes the drag a
    // copy.
    m_bIsDragCopy = ::GetAsyncKeyState(VK_CONTROL) < 0;

    if (!pButton->IsEditable()) {
        m_iSelected = -1;
        m_pDragButton = nullptr;
    } else {
        InvalidateButton(iButton);
        UpdateWindow();

        // A press within 6 pixels of the right edge stretches the button rather than dragging it:
        // with right at 120, x = 116 is 4 pixels away and stretches.
        if (pButton->CanBeStretched() && !m_bAltCustomizeDrag && abs(point.x - pButton->m_rect.right) <= 6) {
            m_bStretchButton = TRUE;
            m_rectTrack = pButton->m_rect;
            // A button with its own window gets 2 more pixels of track rectangle on each side.
            if (pButton->GetHwnd() != nullptr)
                m_rectTrack.InflateRect(2, 2);
            // The window that held capture before is kept; the early return leaves the Alt-drag
            // flag as it is, which is harmless since stretching never starts during an Alt-drag.
            m_pWndLastCapture = SetCapture();
            ::SetCursor(StretchCursor());
            return;
        }
        // The drag runs only when the button can be stored and agrees in OnBeforeDrag; otherwise
        // no drag button is kept.
        if (pButton->CanBeStored() && pButton->OnBeforeDrag())
            StartButtonDrag(pButton, iButton, point);
        else
            m_pDragButton = nullptr;
    }

    // Alt-drag is a one-off customisation: once the drag, which blocks inside StartButtonDrag, has
    // ended, or on a press on a button that cannot be edited, customise mode is switched off for
    // all bars.
    if (m_bAltCustomizeDrag) {
        m_bAltCustomizeDrag = FALSE;
        SetCustomizeMode(FALSE);
        RedrawWindow();
    }
}

// The button is packed into OLE data and DoDragDrop runs modally; the result decides whether the
// press was a click, a refused drag, or a move that removes the button here.
void CKtvPToolBar::StartButtonDrag(CKtvPToolbarButton* pButton, int /*iButton*/, CPoint point)
{
    COleDataSource srcItem;
    pButton->PrepareDrag(srcItem);
    ShowCommandMessageString(pButton->m_nID);
    m_DropSource.m_bDragStarted = FALSE;
    m_DropSource.m_bEscapePressed = FALSE;
    m_ptStartDrag = point;
    // During Alt-drag the customise flag is set directly for this drag only, without switching
    // every bar through SetCustomizeMode.
    if (m_bAltCustomizeDrag)
        m_bCustomizeMode = TRUE;

    // The handle is kept so that, after the drag, the code can tell whether the drop destroyed
    // this bar.
    HWND hwndThis = GetSafeHwnd();
    CRect rectStart = pButton->m_rect;
    // The drag does not start until the pointer leaves rectStart, the button's own rectangle.
    const DROPEFFECT dropEffect =
        srcItem.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &rectStart, &m_DropSource);

    // When the bar was destroyed during the drag, only the Alt-drag flags are reset.
    if (!::IsWindow(hwndThis)) {
        if (m_bAltCustomizeDrag) {
            m_bCustomizeMode = FALSE;
            m_bAltCustomizeDrag = FALSE;
        }
        return;
    }

    // A drop on this bar took the button over already (and may have deleted it).
    if (m_pDragButton != pButton) {
        m_pDragButton = nullptr;
        m_ptStartDrag = CPoint(-1, -1);
        return;
    }

    CPoint ptScreen;
    ::GetCursorPos(&ptScreen);
    CPoint ptNow = ptScreen;
    ScreenToClient(&ptNow);

    // Without a real drag, or when released over its own rectangle, the press counts as a click:
    // the button is highlighted and asked to drop down.
    if (!m_DropSource.m_bDragStarted || pButton->m_rect.PtInRect(ptNow)) {
        m_iHighlighted = ButtonToIndex(pButton);
        DropDownMenuButton(m_iHighlighted);
    } else {
        // The button leaves this bar for another one, or for nowhere when it
        // is dropped outside every bar; a bar that refused it leaves it here.
        const BOOL bRemove = dropEffect != DROPEFFECT_COPY && !m_DropSource.m_bEscapePressed &&
                             (dropEffect == DROPEFFECT_MOVE ||
                              (dropEffect == DROPEFFECT_NONE && !IsOverToolbar(ptScreen))) &&
                             OnBeforeRemoveButton(pButton, dropEffect);
        // Examples: a Ctrl-drag reports COPY and the button stays; a drop on the desktop reports
        // NONE away from any bar and removes it; a drop on a bar that refused it reports NONE over
        // a toolbar and keeps it; Escape always keeps it.
        if (bRemove) {
            // The status line described the button; it is gone.
            SendIdlePrompt();
            // Locations and size are updated immediately; outside Alt-drag a full layout and
            // redraw follow, and a toolbar holding this bar's tab window lays out too.
            RemoveButton(ButtonToIndex(pButton));
            AdjustLocations();
            RedrawWindow();
            AdjustSizeImmediate();
            if (!m_bAltCustomizeDrag) {
                AdjustLayout();
                RedrawWindow();
            }
            if (CKtvPToolBar* pOuter = ToolbarAroundTabWnd(GetParent()))
                pOuter->AdjustLayout();
        } else {
            // A kept button is only repainted.
            InvalidateRect(pButton->m_rect);
        }
    }
    // Drag state is cleared on every path that gets past the window check.
    m_pDragButton = nullptr;
    m_ptStartDrag = CPoint(-1, -1);
}

// Walks from the window under the point up its parent chain, so a child window inside a toolbar
// also counts as over that toolbar.
BOOL CKtvPToolBar::IsOverToolbar(CPoint ptScreen)
{
    for (HWND hwnd = ::WindowFromPoint(ptScreen); hwnd != nullptr; hwnd = ::GetParent(hwnd)) {
        if (DYNAMIC_DOWNCAST(CKtvPToolBar, CWnd::FromHandlePermanent(hwnd)) != nullptr)
            return TRUE;
    }
    return FALSE;
}

// Along the bar's axis, a drag of 6 pixels or more toward the end starts a group by inserting a
// separator before the button; toward the start it removes such a separator.
void CKtvPToolBar::MoveButtonGroup(CKtvPToolbarButton* pButton, CPoint ptStart, CPoint ptDrop)
{
    const int iButton = ButtonToIndex(pButton);
    // The first button, or one not found (-1), has no slot before it to change.
    if (iButton <= 0)
        return;
    // Horizontal bar, start x = 40: a drop at x = 50 gives +10 and inserts; x = 37 gives -3 and
    // changes nothing.
    const int nDistance = IsHorizontal() ? ptDrop.x - ptStart.x : ptDrop.y - ptStart.y;
    if (abs(nDistance) < 6)
        return;

    BOOL bChanged = FALSE;
    if (nDistance > 0) {
        if (!IsSeparatorButton(GetButton(iButton - 1)))
            bChanged = InsertSeparator(iButton) >= 0;
    } else if (IsSeparatorButton(GetButton(iButton - 1))) {
        bChanged = RemoveButton(iButton - 1);
    }
    if (!bChanged)
        return;
    AdjustLayout();
    m_iSelected = -1;
    RedrawWindow();
}

// --- the context menu ---------------------------------------------------------------------------

void CKtvPToolBar::OnContextMenu(CWnd* pWnd, CPoint point)
{
    // A locked bar in customise mode only beeps.
    if (m_bLocked && m_bCustomizeMode) {
        ::MessageBeep((UINT)-1);
        return;
    }
    if (IsDragMode())
        return;
    DropDownMenuButton(-1);

    if (!m_bCustomizeMode) {
        CKtvPBaseToolBar::OnContextMenu(pWnd, point);
        return;
    }

    SetFocus();
    CPoint ptClient = point;
    ScreenToClient(&ptClient);
    // Per the WM_CONTEXTMENU convention, a point of (-1, -1) comes from the keyboard, so the
    // current selection is used instead of a hit test.
    const int iButton = point == CPoint(-1, -1) ? m_iSelected : HitTest(ptClient);
    const int iOld = m_iSelected;
    m_iSelected = iButton;
    InvalidateButton(iOld);
    InvalidateButton(iButton);
    UpdateWindow();
    CKtvPToolbarButton* pButton = GetButton(iButton);
    // When nothing is under the point, the selection has already moved and no menu appears.
    if (pButton == nullptr)
        return;
    if (!pButton->IsEditable()) {
        m_iSelected = -1;
        InvalidateButton(iButton);
        return;
    }
    if (!pButton->CanBeStored())
        return;

    // For the keyboard case the menu opens 5 pixels inside the bar's top-left corner, in screen
    // coordinates.
    if (point == CPoint(-1, -1)) {
        CRect rectWnd;
        GetWindowRect(&rectWnd);
        point = rectWnd.TopLeft() + CSize(5, 5);
    }

    CMenu menu;
    if (!menu.LoadMenu(IDR_KTVP_POPUP_TOOLBAR))
        return;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return;
    // Reset is unavailable for a locked button.
    if (pButton->m_bLocked)
        pPopup->EnableMenuItem(ID_KTVP_TOOLBAR_RESET, MF_BYCOMMAND | MF_GRAYED);
    // The popup's commands go to this bar, which owns the tracked menu.
    if (EnableContextMenuItems(pButton, pPopup))
        pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

// Always returns TRUE here; the start-group item is set even when the button prepared the menu
// itself.
BOOL CKtvPToolBar::EnableContextMenuItems(CKtvPToolbarButton* pButton, CMenu* pPopup)
{
    // When OnCustomizeMenu returns FALSE, the default rules below grey and check the items.
    if (!pButton->OnCustomizeMenu(pPopup)) {
        if (!pButton->m_bImageShown || pButton->GetImage() < 0)
            pPopup->EnableMenuItem(ID_KTVP_TOOLBAR_COPY_IMAGE, MF_BYCOMMAND | MF_GRAYED);
        if (pButton->m_nID == 0 || pButton->m_nID == (UINT)-1)
            pPopup->EnableMenuItem(ID_KTVP_TOOLBAR_RESET, MF_BYCOMMAND | MF_GRAYED);

        const BOOL bHorz = IsHorizontal();
        // Text below the image on a horizontal bar counts as shown, so such a button with an image
        // checks Image and Text and greys Image.
        const BOOL bTextShown = pButton->m_bTextShown || (pButton->m_bTextBelow && bHorz);
        UINT uiChecked = ID_KTVP_TOOLBAR_IMAGE;
        if (bTextShown && pButton->m_bImageShown)
            uiChecked = ID_KTVP_TOOLBAR_IMAGE_AND_TEXT;
        else if (bTextShown)
            uiChecked = ID_KTVP_TOOLBAR_TEXT;
        pPopup->CheckMenuItem(uiChecked, MF_BYCOMMAND | MF_CHECKED);

        if (pButton->m_bTextBelow && bHorz)
            pPopup->EnableMenuItem(ID_KTVP_TOOLBAR_IMAGE, MF_BYCOMMAND | MF_GRAYED);
        // A pure menu button keeps its label: all three display choices are greyed and text is
        // forced on.
        if (IsPureMenuButton(pButton)) {
            pPopup->EnableMenuItem(ID_KTVP_TOOLBAR_IMAGE, MF_BYCOMMAND | MF_GRAYED);
            pPopup->EnableMenuItem(ID_KTVP_TOOLBAR_TEXT, MF_BYCOMMAND | MF_GRAYED);
            pPopup->EnableMenuItem(ID_KTVP_TOOLBAR_IMAGE_AND_TEXT, MF_BYCOMMAND | MF_GRAYED);
            pButton->m_bTextShown = TRUE;
        }
    }

    // The first button cannot start a group; a separator just before the button shows the item
    // checked.
    const int iButton = ButtonToIndex(pButton);
    if (iButton == 0)
        pPopup->EnableMenuItem(ID_KTVP_TOOLBAR_START_GROUP, MF_BYCOMMAND | MF_GRAYED);
    else if (IsSeparatorButton(GetButton(iButton - 1)))
        pPopup->CheckMenuItem(ID_KTVP_TOOLBAR_START_GROUP, MF_BYCOMMAND | MF_CHECKED);
    return TRUE;
}

// Restores the default image, or hides the image when no default exists; text shows in menu mode
// or whenever no image is shown.
void CKtvPToolBar::OnToolbarReset()
{
    CKtvPToolbarButton* pButton = GetButton(m_iSelected);
    if (pButton == nullptr)
        return;
    // Buttons of user tools keep their image settings.
    if (g_pUserToolsManager == nullptr || g_pUserToolsManager->FindTool(pButton->m_nID) == nullptr) {
        int iImage = -1;
        if (m_DefaultImages.Lookup(pButton->m_nID, iImage)) {
            pButton->m_bUserImage = FALSE;
            pButton->SetImage(iImage);
            pButton->m_bImageShown = TRUE;
        } else {
            pButton->m_bImageShown = FALSE;
        }
    }
    pButton->m_bTextShown = m_bMenuMode || !pButton->m_bImageShown;
    SetDefaultButtonText(pButton);
    AdjustLayout();
    GetCmdMgr()->ClearCmdImage(pButton->m_nID);
    RedrawWindow();
}

// A user tool whose button has no user image copies the tool's icon; otherwise the image comes
// from the user strip or the standard strip.
void CKtvPToolBar::OnCopyImage()
{
    CKtvPToolbarButton* pButton = GetButton(m_iSelected);
    if (pButton == nullptr)
        return;
    CKtvPUserTool* pTool = g_pUserToolsManager != nullptr ? g_pUserToolsManager->FindTool(pButton->m_nID) : nullptr;
    if (pTool != nullptr && !pButton->m_bUserImage) {
        pTool->CopyIconToClipboard();
        return;
    }
    CWaitCursor wait;
    CKtvPToolBarImages* pStrip = pButton->m_bUserImage ? m_pUserImages : &m_Images;
    if (pStrip != nullptr)
        pStrip->CopyImageToClipboard(pButton->GetImage());
}

// A floating bar is laid out fully; a docked one is resized at once.
void CKtvPToolBar::OnToolbarDelete()
{
    if (GetButton(m_iSelected) == nullptr)
        return;
    RemoveButton(m_iSelected);
    m_iSelected = -1;
    if (IsFloating())
        AdjustLayout();
    else
        AdjustSizeImmediate();
}

// Button Appearance for the selected button.
void CKtvPToolBar::OnToolbarAppearance()
{
    // Separators, or no selection at all, only beep.
    CKtvPToolbarButton* pButton = GetButton(m_iSelected);
    if (pButton == nullptr || IsSeparatorButton(pButton)) {
        ::MessageBeep((UINT)-1);
        return;
    }
    // An empty label is filled with the default so the dialog starts from it.
    if (pButton->m_strText.IsEmpty())
        SetDefaultButtonText(pButton);
    // When the dialog reports no change, the layout stays untouched.
    if (!KtvPRunButtonAppearance(this, pButton))
        return;
    AdjustLayout();
    AdjustSizeImmediate();
    RedrawWindow();
}

void CKtvPToolBar::OnToolbarImage()
{
    CKtvPToolbarButton* pButton = GetButton(m_iSelected);
    if (pButton == nullptr)
        return;
    // The old flags are kept so a cancelled image choice restores the button exactly.
    const BOOL bTextShown = pButton->m_bTextShown;
    const BOOL bImageShown = pButton->m_bImageShown;
    pButton->m_bTextShown = FALSE;
    pButton->m_bImageShown = TRUE;
    // A button without an image gets one chosen first; without a choice it stays as it was.
    if (pButton->GetImage() < 0 && !KtvPRunButtonAppearance(this, pButton)) {
        pButton->m_bTextShown = bTextShown;
        pButton->m_bImageShown = bImageShown;
        return;
    }
    AdjustLayout();
    AdjustSizeImmediate();
}

void CKtvPToolBar::OnToolbarText() { ShowSelectedText(FALSE); }

void CKtvPToolBar::OnToolbarImageAndText() { ShowSelectedText(TRUE); }

// Example: Text chosen on an image button that has no label and no default text beeps and goes
// back to image only.
void CKtvPToolBar::ShowSelectedText(BOOL bWithImage)
{
    CKtvPToolbarButton* pButton = GetButton(m_iSelected);
    if (pButton == nullptr)
        return;
    const BOOL bTextShown = pButton->m_bTextShown;
    const BOOL bImageShown = pButton->m_bImageShown;
    pButton->m_bTextShown = TRUE;
    pButton->m_bImageShown = bWithImage;
    // Image and Text on a button with no image first asks for one; without a choice the old flags
    // come back.
    if (bWithImage && pButton->GetImage() < 0 && !KtvPRunButtonAppearance(this, pButton)) {
        pButton->m_bTextShown = bTextShown;
        pButton->m_bImageShown = bImageShown;
        return;
    }
    if (pButton->m_strText.IsEmpty())
        SetDefaultButtonText(pButton);
    // Without any text to show the button stays an image.
    if (pButton->m_strText.IsEmpty()) {
        ::MessageBeep((UINT)-1);
        pButton->m_bTextShown = FALSE;
        pButton->m_bImageShown = TRUE;
    }
    // Only the text-only choice resizes the bar at once.
    AdjustLayout();
    if (!bWithImage)
        AdjustSizeImmediate();
}

// Toggles a separator before the selection and keeps the selection on the same button: selected 3
// with a separator at 2 becomes selected 2; otherwise inserting a separator at 3 moves the
// selection to 4.
void CKtvPToolBar::OnToolbarStartGroup()
{
    if (GetButton(m_iSelected) == nullptr)
        return;
    if (m_iSelected > 0 && IsSeparatorButton(GetButton(m_iSelected - 1))) {
        const int iSelected = m_iSelected;
        RemoveButton(iSelected - 1);
        m_iSelected = iSelected - 1;
    } else if (InsertSeparator(m_iSelected) >= 0) {
        m_iSelected++;
    }
    AdjustLayout();
}

// A new menu button is shaped in the appearance dialog, which this library
// does not hold yet.
// A new empty menu button, named in Button Appearance, goes in before the selection and opens.
void CKtvPToolBar::OnToolbarNewMenu()
{
    // The button starts text-only; a cancelled appearance dialog deletes it.
    auto* pMenuButton = new CKtvPToolbarMenuButton;
    pMenuButton->m_bTextShown = TRUE;
    pMenuButton->m_bImageShown = FALSE;
    if (!KtvPRunButtonAppearance(this, pMenuButton)) {
        delete pMenuButton;
        return;
    }
    // On success the new button is selected, the bar laid out, and the menu opened by a click.
    const int iInserted = InsertButton(pMenuButton, m_iSelected);
    if (iInserted < 0)
        return;
    m_iSelected = iInserted;
    AdjustLayout();
    RedrawWindow();
    pMenuButton->OnClick(this, FALSE);
}

// In customise mode an unlocked bar tells a live customise sheet that it was shown or hidden.
void CKtvPToolBar::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CKtvPBaseToolBar::OnShowWindow(bShow, nStatus);
    if (!m_bCustomizeMode)
        return;
    if (CKtvPToolbarCustomize::m_pCustomizeSheet != nullptr && !m_bLocked &&
        ::IsWindow(CKtvPToolbarCustomize::m_pCustomizeSheet->GetSafeHwnd()))
        CKtvPToolbarCustomize::m_pCustomizeSheet->ShowToolBar(this, bShow);
    // Hiding the selected bar clears both the selected bar and its selected button.
    if (!bShow && m_pSelToolbar == this) {
        m_pSelToolbar = nullptr;
        m_iSelected = -1;
    }
}
