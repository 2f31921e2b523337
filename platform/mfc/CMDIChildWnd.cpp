/*
 * Runs an MDI child frame that the MDI client window creates and owns. Create sends WM_MDICREATE
 * to the parent frame's client, passes the create context in the MDICREATESTRUCT, and OnCreate
 * reads it back from there. LoadFrame takes the caption, icon, menu and keys from one resource id
 * before calling Create. Activation messages from the client swap the frame's menu bar, tell the
 * active view and refresh the frame's title. Destruction also goes through the client, and the
 * frame's default menu comes back when the last child closes.
 */
#include "platform/mfc/CMDIChildWnd.h"

#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CCreateContext.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CMDIFrameWnd.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/gdi/windraw.h"
#include "platform/win32/mdi/winmdi.h"

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_MESSAGE(WM_MDIACTIVATE, OnMDIActivateMessage)
END_MESSAGE_MAP()

namespace mdi_child_detail {

// Returns the text before the first newline, or the whole text when there is none; "A\nB" gives
// "A".
CString FirstField(const CString& text)
{
    const int end = text.Find('\n');
    return end < 0 ? text : text.Left(end);
}

}  // namespace mdi_child_detail

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.style &= ~FWS_PREFIXTITLE;  // a child's caption is the document's name alone
    // OnDestroy's sibling scan uses this extended style to tell MDI children from the client's
    // other windows.
    cs.dwExStyle |= WS_EX_MDICHILD;
    return TRUE;
}

// Children are made by the MDI client; the object takes the window at its first message.
BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD, CCreateContext* pContext)
{
    // With no parent given, the main window is used; it must be an MDI frame that already has its
    // client window, else the call fails with ERROR_INVALID_PARAMETER.
    if (!pParentWnd)
        pParentWnd = AfxGetMainWnd();
    auto* pMDIFrame = dynamic_cast<CMDIFrameWnd*>(pParentWnd);
    if (!pMDIFrame || !pMDIFrame->m_hWndMDIClient) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A menu named here is loaded only when no shared menu is set yet, and it becomes the shared
    // menu.
    if (lpszMenuName && !m_hMenuShared)
        m_hMenuShared = ::LoadMenu(AfxGetResourceHandle(), lpszMenuName);

    CREATESTRUCT cs{};
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle | WS_CHILD);
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = CWnd::ExtentOf(rect.left, rect.right);
    cs.cy = CWnd::ExtentOf(rect.top, rect.bottom);
    cs.hwndParent = pMDIFrame->m_hWndMDIClient;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = pContext;
    // A refused create still runs PostNcDestroy, the step that otherwise follows WM_NCDESTROY,
    // before returning FALSE.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // A null window name is stored as an empty title.
    m_strTitle = lpszWindowName ? lpszWindowName : "";

    MDICREATESTRUCT mcs{};
    mcs.szClass = cs.lpszClass;
    mcs.szTitle = cs.lpszName;
    mcs.hOwner = cs.hInstance;
    mcs.x = cs.x;
    mcs.y = cs.y;
    mcs.cx = cs.cx;
    mcs.cy = cs.cy;
    // Shown when ready (ActivateFrame), so the client activates a finished child.
    mcs.style = static_cast<DWORD>(cs.style) & ~(WS_MAXIMIZE | WS_VISIBLE);
    // OnCreate finds the context again through lpCreateParams, which for an MDI child points at
    // this structure.
    mcs.lParam = reinterpret_cast<LPARAM>(pContext);

    // The thread's pending-hook state is saved and put back afterwards, so a Create nested inside
    // another window's creation keeps the outer window's pending hook.
    tw::mfc::ThreadState& state = tw::mfc::CurrentThreadState();
    CWnd* outerInit = state.pWndInit;
    const bool outerIsDialog = state.initIsDialog;
    AfxHookWindowCreate(this);
    HWND hWnd = reinterpret_cast<HWND>(
        ::SendMessage(pMDIFrame->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    AfxUnhookWindowCreate();
    state.pWndInit = outerInit;
    state.initIsDialog = outerIsDialog;
    if (!hWnd)
        return FALSE;  // the window, if any was made, went with its object at WM_NCDESTROY
    // Visibility and maximising were stripped from the style given to the client, so a visible
    // request is carried out here and the child is then activated.
    if (dwStyle & WS_VISIBLE) {
        ::ShowWindow(hWnd, (dwStyle & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        pMDIFrame->MDIActivate(this);
    }
    // Succeeds only if the creation hook attached this object to the handle the client returned.
    return m_hWnd == hWnd;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    m_nIDResource = nIDResource;
    CString fullString;
    // The string resource's first newline-separated field becomes the caption.
    fullString.LoadString(nIDResource);
    const CString title = mdi_child_detail::FirstField(fullString);
    HINSTANCE hInst = AfxGetResourceHandle();
    HICON hIcon = ::LoadIcon(hInst, MAKEINTRESOURCE(nIDResource));
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                            reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), hIcon);
    // The document type's menu is its template's, shared by all its children.
    if (!m_hMenuShared && pContext && pContext->m_pNewDocTemplate)
        m_hMenuShared = pContext->m_pNewDocTemplate->m_hMenuShared;
    // The menu resource with the frame's id is the last fallback, after any earlier menu and the
    // template's menu.
    if (!m_hMenuShared)
        m_hMenuShared = ::LoadMenu(hInst, MAKEINTRESOURCE(nIDResource));
    LoadAccelTable(MAKEINTRESOURCE(nIDResource));
    return Create(lpszClass, title, dwDefaultStyle, rectDefault, pParentWnd, nullptr, 0, pContext);
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    // A null structure gives OnCreateHelper no context.
    const auto* mcs = static_cast<const MDICREATESTRUCT*>(lpcs->lpCreateParams);
    auto* pContext = mcs ? reinterpret_cast<CCreateContext*>(mcs->lParam) : nullptr;
    return OnCreateHelper(lpcs, pContext);
}

// The parent is the MDI client and its parent is the frame; FromHandlePermanent returns only a
// window already attached to an object, so the result is null when no CMDIFrameWnd object owns
// that window.
CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    HWND hClient = ::GetParent(m_hWnd);
    return hClient ? dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(hClient))) : nullptr;
}

// This call and the three after it ask the MDI client, the child's parent, to act on this child by
// its handle.
void CMDIChildWnd::MDIDestroy()
{
    ::SendMessage(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIActivate()
{
    ::SendMessage(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIMaximize()
{
    ::SendMessage(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIRestore()
{
    ::SendMessage(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

// The client takes the child out of its list before the window goes.
BOOL CMDIChildWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    CMDIFrameWnd* pFrame = GetMDIFrame();  // this object is gone after the next line
    MDIDestroy();
    // The frame's title is refreshed after the client has dropped the child, so it no longer names
    // it.
    if (pFrame)
        pFrame->OnUpdateFrameTitle(TRUE);
    return TRUE;
}

// Maximising or restoring moves the child's name between the frame's title and its brackets.
void CMDIChildWnd::OnSize(UINT nType, int cx, int cy)
{
    // The MDI default processing first: the client learns of a child
    // maximised or restored by its own ShowWindow.
    CWnd::OnSize(nType, cx, cy);
    CFrameWnd::OnSize(nType, cx, cy);
    // Minimising leaves the frame's title alone.
    if (nType == SIZE_MAXIMIZED || nType == SIZE_RESTORED) {
        if (CMDIFrameWnd* pFrame = GetMDIFrame())
            pFrame->OnUpdateFrameTitle(TRUE);
    }
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    // -1 means the show state is chosen here: for example, a different active child that is
    // maximised gives SW_SHOWMAXIMIZED.
    if (nCmdShow == -1) {
        BOOL bMaximized = FALSE;
        CMDIFrameWnd* pFrame = GetMDIFrame();
        CMDIChildWnd* pActive = pFrame ? pFrame->MDIGetActive(&bMaximized) : nullptr;
        // A new child follows a maximised one in being maximised.
        nCmdShow = (pActive && pActive != this && bMaximized) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
        // A child already showing and not minimised keeps its state and is only activated.
        if (IsWindowVisible() && !IsIconic())
            nCmdShow = -1;
    }
    if (nCmdShow != -1)
        ShowWindow(nCmdShow);
    MDIActivate();
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // MDI children must pass unhandled messages to DefMDIChildProc, not DefWindowProc, for the
    // client's maximise, system menu and activation to work.
    return ::DefMDIChildProc(m_hWnd, message, wParam, lParam);
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    // The MDI frame translates the keys with this child's table; only the window's own chain runs here.
    return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CMDIChildWnd::OnMDIActivateMessage(WPARAM wParam, LPARAM lParam)
{
    // The client's default handling runs first, so activation is complete before the handlers
    // below run.
    LRESULT lResult = Default();
    HWND hDeactivate = reinterpret_cast<HWND>(wParam);
    HWND hActivate = reinterpret_cast<HWND>(lParam);
    // The message goes to both the arriving and the leaving child; bActivate is TRUE only in the
    // one being activated.
    OnMDIActivate(hActivate == m_hWnd, CWnd::FromHandle(hActivate), CWnd::FromHandle(hDeactivate));
    return lResult;
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*)
{
    // Going from one child to another, the arriving child sets its own menu.
    if (bActivate || !pActivateWnd)
        OnUpdateFrameMenu(bActivate, pActivateWnd, nullptr);
    // The view is told of the change with itself passed as both the activated and the deactivated
    // view.
    if (m_pViewActive)
        m_pViewActive->OnActivateView(bActivate, m_pViewActive, m_pViewActive);
    if (CMDIFrameWnd* pFrame = GetMDIFrame())
        pFrame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActivate, CWnd*, HMENU hMenuAlt)
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (!pFrame)
        return;
    // Choice order: hMenuAlt, then the shared menu when activating, then the frame's default; a
    // deactivation with no other child arriving ends on the default.
    HMENU hMenu = hMenuAlt;
    if (!hMenu)
        hMenu = bActivate && m_hMenuShared ? m_hMenuShared : pFrame->m_hMenuDefault;
    if (!hMenu)
        return;
    // GetWindowMenuPopup supplies the popup that the client fills with its list of child windows.
    pFrame->MDISetMenu(CMenu::FromHandle(hMenu), CMenu::FromHandle(pFrame->GetWindowMenuPopup(hMenu)));
    ::DrawMenuBar(pFrame->m_hWnd);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    CDocument* pDocument = GetActiveDocument();
    if (bAddToTitle && (GetStyle() & FWS_ADDTOTITLE) && pDocument) {
        CString text = pDocument->GetTitle();
        // A numbered frame adds its number: the title "Doc" with m_nWindow 2 becomes "Doc:2".
        if (m_nWindow > 0) {
            CString number;
            number.Format(":%d", m_nWindow);
            text += number;
        }
        CString current;
        GetWindowText(current);
        // The caption is set only when it differs from the current text.
        if (current != text)
            SetWindowText(text);
    }
    // The frame's title is updated whether or not this child changed its own caption.
    if (pFrame)
        pFrame->OnUpdateFrameTitle(bAddToTitle);
}

void CMDIChildWnd::OnDestroy()
{
    // The last child gone: the frame shows its own menu again.
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame) {
        HWND hActiveAfter = nullptr;
        // This walks the client's children looking for any MDI child other than this one.
        for (HWND h = ::GetWindow(::GetParent(m_hWnd), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            if (h != m_hWnd && (::GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_MDICHILD))
                hActiveAfter = h;
        }
        // With no other child left, the FALSE activation falls through to the frame's default
        // menu.
        if (!hActiveAfter)
            OnUpdateFrameMenu(FALSE, nullptr, nullptr);
    }
    CFrameWnd::OnDestroy();
}
