/*
 * Undoes what a find or replace dialog did to other windows when it goes: the window it disabled
 * is enabled again if it still exists, and the owning view, if still linked, loses its pointer and
 * gets the focus back. KeepClearOf moves the dialog vertically off a screen rectangle while
 * keeping it on the work area.
 */
#include "editctrl/KtvPFindReplaceDialog.h"

#include "editctrl/KtvPEditView.h"

CKtvPFindReplaceDialog::~CKtvPFindReplaceDialog()
{
    // Enabled again even when the view went first and dropped its link.
    if (m_hWndDisabled != nullptr && ::IsWindow(m_hWndDisabled))
        CWnd::ModifyStyle(m_hWndDisabled, WS_DISABLED, 0, 0);
    if (m_pEditView == nullptr)
        return;
    m_pEditView->m_pFindReplaceDlg = nullptr;
    if (m_pEditView->m_hWnd != nullptr)
        m_pEditView->SetFocus();
}

void CKtvPFindReplaceDialog::DisableWhileOpen(CWnd* pWnd)
{
    // A window that is already disabled is left alone and not recorded, so the destructor never
    // enables a window this dialog did not disable.
    if (pWnd == nullptr || pWnd->m_hWnd == nullptr || (pWnd->GetStyle() & WS_DISABLED))
        return;
    m_hWndDisabled = pWnd->m_hWnd;
    pWnd->ModifyStyle(0, WS_DISABLED);
}

void CKtvPFindReplaceDialog::KeepClearOf(const CRect& rectText)
{
    // A little room between the text and the dialog's edge.
    constexpr int kGap = 8;
    CRect rectDialog;
    if (m_hWnd == nullptr || rectText.IsRectEmpty())
        return;
    GetWindowRect(&rectDialog);
    CRect overlap;
    if (!overlap.IntersectRect(rectDialog, rectText))
        return;
    CRect rectWork;
    if (!::SystemParametersInfo(SPI_GETWORKAREA, 0, &rectWork, 0))
        rectWork.SetRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    const int nHeight = rectDialog.Height();
    const int nBelow = rectText.bottom + kGap;
    const int nAbove = rectText.top - kGap - nHeight;
    const bool bBelowFits = nBelow + nHeight <= rectWork.bottom;
    const bool bAboveFits = nAbove >= rectWork.top;
    int nTop = rectDialog.top;
    // When both sides fit, the shorter move wins. With a dialog top of 300, height 200, text from
    // 350 to 370 and a work area from 0 to 1000, below is 378 (a move of 78) and above is 142 (a
    // move of 158), so the dialog goes to 378.
    if (bBelowFits && bAboveFits)
        nTop = nBelow - rectDialog.top <= rectDialog.top - nAbove ? nBelow : nAbove;
    else if (bBelowFits || bAboveFits)
        nTop = bBelowFits ? nBelow : nAbove;
    else  // no room either side: the larger side, against the work area's edge
        nTop = rectWork.bottom - rectText.bottom >= rectText.top - rectWork.top ? rectWork.bottom - nHeight
                                                                               : rectWork.top;
    SetWindowPos(nullptr, rectDialog.left, nTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
