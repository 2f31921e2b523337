/*
 * Puts the object search form inside a docking pane as a child dialog. OnCreate makes the form,
 * and the form's layout and frame painting go through the CObjectBrowseBar helpers. The form's
 * window is destroyed in OnDestroy, and the object itself is deleted in the destructor.
 */
#include "explorer/ObjectSearchBar.h"

#include "explorer/ObjectBrowseBar.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNAMIC(CObjectSearchBar, CKtvPDockingControlBar)

BEGIN_MESSAGE_MAP(CObjectSearchBar, CKtvPDockingControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CObjectSearchBar::~CObjectSearchBar() { delete m_pSearchDlg; }

int CObjectSearchBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKtvPDockingControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // On failure the form is deleted and the pointer set to null, so the destructor's delete does
    // nothing; returning -1 aborts the pane's creation.
    m_pSearchDlg = new CObjectSearchDlg(this);
    if (!m_pSearchDlg->Create(CObjectSearchDlg::IDD, this)) {
        delete m_pSearchDlg;
        m_pSearchDlg = nullptr;
        return -1;
    }
    m_pSearchDlg->ShowWindow(SW_SHOW);
    AdjustLayout();
    return 0;
}

void CObjectSearchBar::OnDestroy()
{
    // The child window is destroyed before the base pane goes, and only if it still has a window.
    if (m_pSearchDlg != nullptr && m_pSearchDlg->GetSafeHwnd() != nullptr)
        m_pSearchDlg->DestroyWindow();
    CKtvPDockingControlBar::OnDestroy();
}

void CObjectSearchBar::AdjustLayout()
{
    if (m_pSearchDlg != nullptr)
        CObjectBrowseBar::LayOutHostedTree(*this, *m_pSearchDlg);
}

void CObjectSearchBar::OnSize(UINT nType, int cx, int cy)
{
    CKtvPDockingControlBar::OnSize(nType, cx, cy);
    AdjustLayout();
}

void CObjectSearchBar::OnPaint()
{
    if (m_pSearchDlg != nullptr)
        CObjectBrowseBar::PaintHostedTreeFrame(*this, *m_pSearchDlg);
    else
        CPaintDC dc(this);
}

// Mapped but empty, so a right-click in the pane shows no menu from the base class.
void CObjectSearchBar::OnContextMenu(CWnd* /*pWnd*/, CPoint /*point*/) {}
