#include "platform/mfc/CFormView.h"

#include <cctype>

#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CCreateContext.h"
#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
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

// Set while a menu a frame opened on an Alt keystroke typed in a form holds
// the keyboard. There is one keyboard, so this is its state, not a form's.
bool s_bFramesHoldKeys = false;

struct MnemonicSearch {
    char chKey;
    BOOL bFound;
};

BOOL CALLBACK FindMnemonic(HWND hWnd, LPARAM lParam)
{
    auto& search = *reinterpret_cast<MnemonicSearch*>(lParam);
    if (!::IsWindowVisible(hWnd) || !::IsWindowEnabled(hWnd))
        return TRUE;
    char text[256] = {};
    ::GetWindowText(hWnd, text, sizeof text);
    for (const char* p = text; *p != '\0' && p[1] != '\0'; ++p) {
        if (*p != '&')
            continue;
        if (p[1] == '&') {
            ++p;  // "&&" is an ampersand
            continue;
        }
        if (::toupper(static_cast<unsigned char>(p[1])) == search.chKey) {
            search.bFound = TRUE;
            return FALSE;
        }
        break;
    }
    return TRUE;
}

// Whether the Alt keystroke is the mnemonic of one of the form's controls.
BOOL IsFormMnemonic(HWND hForm, WPARAM vk)
{
    if (!((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')))
        return FALSE;
    MnemonicSearch search{static_cast<char>(vk), FALSE};
    ::EnumChildWindows(hForm, &FindMnemonic, reinterpret_cast<LPARAM>(&search));
    return search.bFound;
}

// A keystroke no control of a form takes itself: the frames above the form's
// own frame translate it first. Ctrl keystrokes, and Alt keystrokes other
// than the mnemonics of the form's controls (Alt with a menu's letter, Alt
// alone for the menu bar, the frame's Alt keys).
BOOL IsFrameKeystroke(const MSG* pMsg, HWND hForm)
{
    if (pMsg->message == WM_SYSKEYUP)
        return pMsg->wParam == VK_MENU;
    if (pMsg->message == WM_SYSKEYDOWN && (::GetKeyState(VK_CONTROL) & 0x8000) == 0)
        return !IsFormMnemonic(hForm, pMsg->wParam);
    if (pMsg->message != WM_KEYDOWN && pMsg->message != WM_SYSKEYDOWN)
        return FALSE;
    if ((::GetKeyState(VK_CONTROL) & 0x8000) == 0 || (::GetKeyState(VK_MENU) & 0x8000) != 0)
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
    // control of a form takes itself (Ctrl+N, Ctrl+F4, ...) and the Alt keys
    // that are no mnemonic of the form's (Alt+F opens the File menu). Plain
    // keys, the form's mnemonics and the editing and clipboard keys stay with
    // the focused control.
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame && pFrame->PreTranslateMessage(pMsg))
        return TRUE;
    const bool bKey = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
    const bool bAlt = pMsg->message == WM_SYSKEYDOWN || pMsg->message == WM_SYSKEYUP;
    if (IsFrameKeystroke(pMsg, m_hWnd) || (s_bFramesHoldKeys && bKey)) {
        BOOL bTaken = FALSE;
        for (pFrame = pFrame ? pFrame->GetParentFrame() : nullptr; pFrame != nullptr && !bTaken;
             pFrame = pFrame->GetParentFrame())
            bTaken = pFrame->PreTranslateMessage(pMsg);
        // An Alt keystroke a frame took opened its menu: the keys that follow
        // are the menu's until a key goes down that no frame takes.
        if (bAlt && !IsFormMnemonic(m_hWnd, pMsg->wParam))
            s_bFramesHoldKeys = bTaken != FALSE;
        else if (!bTaken && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN))
            s_bFramesHoldKeys = false;
        if (bTaken)
            return TRUE;
    }
    if (!bKey)
        return FALSE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}
