/*
 * Gives a subclassed group box a real check box in place of its caption and keeps the controls
 * inside the group enabled only while it is ticked. PreSubclassWindow creates that box
 * (m_wndCheck) as a child of the group; GetCheck and SetCheck also work before it exists.
 * OnCommand takes the box's clicks, sets the group's controls to match, and passes the click on to
 * the parent. OnEnable carries the group's own enabled state to the box and its controls.
 */
#include "app/CheckGroupBox.h"

#include "platform/mfc/CDC.h"

BEGIN_MESSAGE_MAP(CCheckGroupBox, CButton)
    ON_WM_ENABLE()
END_MESSAGE_MAP()

void CCheckGroupBox::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    CString caption;
    GetWindowText(caption);
    // The box covers the group's own caption, with room for its square.
    CSize text(0, 13);
    {
        CClientDC dc(this);
        // The caption is measured in the group's own font, as the box will draw it; the DC's
        // original font is put back before the DC goes.
        CFont* pOld = GetFont() != nullptr ? dc.SelectObject(GetFont()) : nullptr;
        text = dc.GetTextExtent(caption);
        if (pOld != nullptr)
            dc.SelectObject(pOld);
    }
    // Six pixels in, as wide as the caption plus 20 for the square, 2 taller than the text: a
    // caption 60 by 13 gives (6, 0, 86, 15).
    const CRect rect(6, 0, 6 + text.cx + 20, text.cy + 2);
    m_wndCheck.Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, rect, this, kCheckId);
    m_wndCheck.SetFont(GetFont(), FALSE);
    // The box starts unticked, so the group's controls start disabled.
    EnableGroupControls(FALSE);
}

int CCheckGroupBox::GetCheck() const
{
    return m_wndCheck.GetSafeHwnd() != nullptr ? m_wndCheck.GetCheck() : BST_UNCHECKED;
}

void CCheckGroupBox::SetCheck(int nCheck)
{
    if (m_wndCheck.GetSafeHwnd() != nullptr)
        m_wndCheck.SetCheck(nCheck);
    EnableGroupControls(nCheck == BST_CHECKED);
}

BOOL CCheckGroupBox::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) != kCheckId || HIWORD(wParam) != BN_CLICKED)
        return CButton::OnCommand(wParam, lParam);
    EnableGroupControls(m_wndCheck.GetCheck() == BST_CHECKED);
    // The parent sees a BN_CLICKED from the group box's own ID and window, so a handler for the
    // group box receives it.
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
    return TRUE;
}

void CCheckGroupBox::OnEnable(BOOL bEnable)
{
    // A disabled group takes its box and its controls with it.
    if (m_wndCheck.GetSafeHwnd() != nullptr)
        m_wndCheck.EnableWindow(bEnable);
    // Enabling the group brings back its controls only while the box is ticked.
    EnableGroupControls(bEnable && GetCheck() == BST_CHECKED);
}

// Every sibling whose rectangle lies inside the group's.
void CCheckGroupBox::EnableGroupControls(BOOL bEnable)
{
    CWnd* pParent = GetParent();
    if (pParent == nullptr)
        return;
    CRect group;
    GetWindowRect(group);
    for (CWnd* pChild = pParent->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        if (pChild == this)
            continue;
        CRect rect;
        pChild->GetWindowRect(rect);
        CRect inside;
        inside.IntersectRect(group, rect);
        // The overlap equals the child's rectangle only when the child lies wholly inside the
        // group. Group (0,0,200,100): child (10,10,50,30) is switched; child (190,10,230,30)
        // overlaps at (190,10,200,30) and is left alone.
        if (inside == rect)
            pChild->EnableWindow(bEnable);
    }
}
