#include "servertools/InputBufferDlg.h"

BEGIN_MESSAGE_MAP(CInputBufferDlg, CKtvPDialog)
END_MESSAGE_MAP()

namespace {

constexpr UINT kInputBufferFrameId = 1123;

}  // namespace

CInputBufferDlg::CInputBufferDlg(CWnd* pParent) : CKtvPDialog(IDD, pParent) {}

CInputBufferDlg::~CInputBufferDlg() = default;

BOOL CInputBufferDlg::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();
    CRect rect;
    if (CWnd* pFrame = GetDlgItem(kInputBufferFrameId)) {
        pFrame->GetWindowRect(rect);
        rect.DeflateRect(1, 1);
        ScreenToClient(rect);
    }
    m_wndText.m_nMarkerMarginWidth = 0;
    if (m_wndText.Create(WS_CHILD | WS_VISIBLE, rect, this, 1)) {
        m_wndText.ModifyStyle(WS_HSCROLL | 0x80, 0, SWP_FRAMECHANGED);
        m_wndText.InsertText(m_strText, 0, TRUE, TRUE, TRUE, FALSE, TRUE);
        m_wndText.MoveHome(TRUE);
        // The text is the dialog's only control: it takes the keyboard, so
        // that Escape reaches the dialog and the text can be selected and copied.
        m_wndText.SetFocus();
        return FALSE;
    }
    return TRUE;
}

BOOL CInputBufferDlg::PreTranslateMessage(MSG* pMsg)
{
    // The text control has the focus and would take Escape; with no buttons
    // Escape and the caption are the only ways to close.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return CKtvPDialog::PreTranslateMessage(pMsg);
}
