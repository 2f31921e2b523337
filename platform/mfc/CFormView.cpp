#include "platform/mfc/CFormView.h"

#include <cctype>

#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CCreateContext.h"
#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/dialog/DialogNavigation.h"
#include "platform/win32/dialog/windlg.h"
#include "platform/win32/resource/ResourceLoader.h"
#include "platform/win32/resource/ResourceTypes.h"

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

CFormView::CFormView(UINT nIDTemplate) : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)) {}

CFormView::CFormView(LPCTSTR lpszTemplateName) : m_lpszTemplateName(lpszTemplateName) {}

// The template gives the controls; the frame gives the place, id and style bits of a child.
BOOL CFormView::Create(LPCTSTR, LPCTSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       CCreateContext* pContext)
{
    const BYTE* bytes = nullptr;
    DWORD size = 0;
    // Every failure ends in PostNcDestroy, as a window's creation does, so the caller never
    // has to guess whether the object still lives.
    if (!m_lpszTemplateName ||
        !tw::FindResourceBytes(AfxGetResourceHandle(), m_lpszTemplateName, RT_DIALOG, &bytes, &size)) {
        PostNcDestroy();
        ::SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return FALSE;
    }
    tw::mfc::ThreadState& state = tw::mfc::CurrentThreadState();
    CWnd* outerInit = state.pWndInit;
    const bool outerIsDialog = state.initIsDialog;
    state.pWndInit = this;
    state.initIsDialog = true;
    HWND hWnd = ::CreateDialogIndirectParam(AfxGetResourceHandle(), reinterpret_cast<LPCDLGTEMPLATE>(bytes),
                                            CWnd::GetSafeHwndOf(pParentWnd), &AfxDlgProc, 0);
    state.pWndInit = outerInit;
    state.initIsDialog = outerIsDialog;
    if (!hWnd)
        return FALSE;
    if (!(::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD)) {
        // A popup template cannot be a pane; destroying it deletes this object.
        ::DestroyWindow(hWnd);
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SetDlgCtrlID(static_cast<int>(nID));
    // The template's size is the form's: a smaller window scrolls it.
    CRect templateRect;
    GetClientRect(&templateRect);
    ModifyStyle(WS_BORDER | WS_CAPTION, dwStyle & (WS_BORDER | WS_CLIPCHILDREN | WS_CLIPSIBLINGS));
    SetScrollSizes(MM_TEXT, templateRect.Size());
    if (pContext && pContext->m_pCurrentDoc)
        pContext->m_pCurrentDoc->AddView(this);
    ::SetWindowPos(hWnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | ((dwStyle & WS_VISIBLE) ? SWP_SHOWWINDOW : 0));
    return TRUE;
}

BOOL CFormView::UpdateData(BOOL bSaveAndValidate)
{
    return tw::mfc::ExchangeData(this, bSaveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

void CFormView::DoDataExchange(CDataExchange*) {}

void CFormView::OnInitialUpdate()
{
    UpdateData(FALSE);
    CScrollView::OnInitialUpdate();
}

// The controls draw themselves.
void CFormView::OnDraw(CDC*) {}

namespace {

// A keystroke no control of a form takes itself: the frames above the
// form's own frame translate it first.
BOOL IsFrameKeystroke(HWND hForm, const MSG* pMsg)
{
    // Alt alone, pressed and released, is the menu bar's.
    if ((pMsg->message == WM_SYSKEYDOWN || pMsg->message == WM_SYSKEYUP) && pMsg->wParam == VK_MENU)
        return TRUE;
    if (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN)
        return FALSE;
    const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool bAlt = (::GetKeyState(VK_MENU) & 0x8000) != 0;
    // Alt with a letter or digit picks the form's control that marks it;
    // one no control marks is the frames' (their menus, Alt+W among them).
    if (bAlt && !bCtrl) {
        const WPARAM vk = pMsg->wParam;
        // Alt with a function key (Alt+F4 above all) is never a control's:
        // left to the form's window it would close the top-level window
        // instead of running what the frames bind to it.
        if (vk >= VK_F1 && vk <= VK_F12)
            return TRUE;
        const bool bLetter = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
        if (!bLetter)
            return FALSE;
        const auto ch = static_cast<char32_t>(std::tolower(static_cast<int>(vk)));
        return tw::dlg::DialogNavigation::FindMnemonic(hForm, nullptr, ch) == nullptr;
    }
    if (!bCtrl || bAlt)
        return FALSE;
    switch (pMsg->wParam) {
    case 'A': case 'C': case 'V': case 'X': case 'Z':
    case VK_INSERT: case VK_DELETE: case VK_BACK: case VK_SPACE: case VK_HOME: case VK_END:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_TAB:
    case VK_CONTROL: case VK_MENU: case VK_SHIFT:
        return FALSE;
    default:
        return TRUE;
    }
}

}  // namespace

BOOL CFormView::PreTranslateMessage(MSG* pMsg)
{
    if (CScrollView::PreTranslateMessage(pMsg))
        return TRUE;
    // The child frame's accelerators come before dialog navigation, which
    // would eat them; the frames above it get the Ctrl keystrokes that no
    // control of a form takes itself (Ctrl+N, Ctrl+F4, ...) and Alt with a
    // letter no control marks. Plain keys, the form's mnemonics and the
    // editing and clipboard keys stay with the form.
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame && pFrame->PreTranslateMessage(pMsg))
        return TRUE;
    if (IsFrameKeystroke(m_hWnd, pMsg))
        for (pFrame = pFrame ? pFrame->GetParentFrame() : nullptr; pFrame != nullptr; pFrame = pFrame->GetParentFrame())
            if (pFrame->PreTranslateMessage(pMsg))
                return TRUE;
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}
