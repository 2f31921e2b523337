/*
 * Implements the framework's frame window. It is made from one resource id (title string, icon,
 * menu and accelerators). Its control bars are laid out through WM_SIZEPARENT, and the first pane
 * gets what is left. Commands are routed through the active view, then the frame, then the
 * application. The frame also keeps the status-bar prompt, menu item states and the caption. It
 * disables its owned windows while a modal box runs and keeps floating windows' captions in step
 * with its own activation. m_pViewActive, the menu handles, m_nIDTracking, m_cModalStack with
 * m_hWndDisabled and the m_nFlags bits are the state these handlers share.
 */
#include "platform/mfc/CFrameWnd.h"

#include "platform/comctl/commctrl.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CCreateContext.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/CWinApp.h"
#include "platform/shell/shellapi.h"
#include "platform/win32/gdi/windraw.h"
#include "platform/win32/kernel/Locale.h"
#include "platform/win32/menu/winmenu.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ACTIVATE()
    ON_WM_ENABLE()
    ON_WM_NCACTIVATE()
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopupMessage)
    ON_MESSAGE(WM_MENUSELECT, OnMenuSelectMessage)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_FLOATSTATUS, OnFloatStatus)
    ON_MESSAGE(WM_DROPFILES, OnDropFilesMessage)
    ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace frame_detail {

// The first field of a frame's resource string is its title.
CString FirstField(const CString& text)
{
    // "Editor\nReport\n..." gives "Editor"; a text without a newline is returned whole.
    const int end = text.Find('\n');
    return end < 0 ? text : text.Left(end);
}

}  // namespace frame_detail

void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect)
{
    // Without a batch the window moves at once. Otherwise the move joins the batch, and the handle
    // DeferWindowPos returns replaces the old one, since it may differ.
    if (!lpLayout || !lpLayout->hDWP) {
        ::SetWindowPos(hWnd, nullptr, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                       lpRect->bottom - lpRect->top, SWP_NOACTIVATE | SWP_NOZORDER);
        return;
    }
    lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top,
                                      lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                                      SWP_NOACTIVATE | SWP_NOZORDER);
}

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    if (m_hAccelTable)
        ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::IsFrameWnd() const
{
    return TRUE;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    // FWS_ADDTOTITLE implies FWS_PREFIXTITLE, so captions read "document - title".
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    return CWnd::PreCreateWindow(cs);
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    HMENU hMenu = nullptr;
    // A named menu that cannot be loaded fails Create before any window exists; after a failed
    // CreateEx no window holds the menu, so it is destroyed here.
    if (lpszMenuName) {
        hMenu = ::LoadMenu(AfxGetResourceHandle(), lpszMenuName);
        if (!hMenu)
            return FALSE;
    }
    // m_strTitle is the fixed part of the caption that UpdateFrameTitleForDocument later combines
    // with the document's name.
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    if (!CWnd::CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                        CWnd::ExtentOf(rect.left, rect.right), CWnd::ExtentOf(rect.top, rect.bottom),
                        CWnd::GetSafeHwndOf(pParentWnd), hMenu, pContext)) {
        if (hMenu)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    // One id names the frame's string, icon, menu, accelerators and help context. A missing icon
    // or menu loads as null, and the frame is made without it.
    m_nIDHelp = nIDResource;
    m_nIDResource = nIDResource;
    CString fullString;
    fullString.LoadString(nIDResource);
    const CString title = frame_detail::FirstField(fullString);

    HINSTANCE hInst = AfxGetResourceHandle();
    HICON hIcon = ::LoadIcon(hInst, MAKEINTRESOURCE(nIDResource));
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                            reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), hIcon);
    HMENU hMenu = ::LoadMenu(hInst, MAKEINTRESOURCE(nIDResource));
    m_strTitle = title;
    if (!CWnd::CreateEx(0, lpszClass, title, dwDefaultStyle, rectDefault.left, rectDefault.top, 0, 0,
                        CWnd::GetSafeHwndOf(pParentWnd), hMenu, pContext)) {
        if (hMenu)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    // The menu the window actually got is kept as the default that OnDestroy and OnUpdateFrameMenu
    // return to.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    // A missing accelerator table is not an error.
    LoadAccelTable(MAKEINTRESOURCE(nIDResource));
    // Without a creation context the descendants' initial update is sent here; with one, it is
    // left to the caller, as InitialUpdateFrame sends the same message.
    if (!pContext)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(LPCTSTR lpszResourceName)
{
    // Only the first table loaded is kept; a second call returns FALSE and leaves it in place. The
    // destructor frees it.
    if (m_hAccelTable)
        return FALSE;
    m_hAccelTable = ::LoadAccelerators(AfxGetResourceHandle(), lpszResourceName);
    return m_hAccelTable != nullptr;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    // lpCreateParams carries the CCreateContext that Create and LoadFrame passed to CreateEx.
    return OnCreateHelper(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams));
}

int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!OnCreateClient(lpcs, pContext))
        return -1;
    // The layout runs after the client view exists, so the first pane gets the space left by the
    // bars.
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // A context without a view class, or no context at all, makes a frame without a view, which
    // still succeeds.
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (!pContext || !pContext->m_pNewViewClass)
        return nullptr;
    auto* pView = dynamic_cast<CWnd*>(pContext->m_pNewViewClass->CreateObject());
    if (!pView)
        return nullptr;
    // A view that fails to be made has deleted itself (PostNcDestroy): it must not be touched again.
    if (!pView->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    return pView;
}

void CFrameWnd::PostNcDestroy()
{
    delete this;
}

void CFrameWnd::OnDestroy()
{
    // The window destroys whichever menu it holds, so the frame's own default is put back first,
    // and a child's menu is left to the child.
    if (m_hMenuDefault && ::GetMenu(m_hWnd) != m_hMenuDefault) {
        // The shared default menu goes with us, not the one borrowed from a child.
        ::SetMenu(m_hWnd, m_hMenuDefault);
    }
    m_pViewActive = nullptr;
    CWinThread* pThread = AfxGetThread();
    // When this frame is the thread's main window, the thread's loop is ended and the pointer
    // cleared, so nothing reaches the destroyed frame through it.
    if (pThread && pThread->m_pMainWnd == this) {
        // The main window's end is the thread's end, also when it is a frame.
        ::PostQuitMessage(0);
        pThread->m_pMainWnd = nullptr;
    }
    CWnd::OnDestroy();
}

// Each dropped file opens as File > Open opens it, so the application's own
// checks and messages apply to it. The handle is freed before any opens, as
// an open may show a box and run a loop of its own.
LRESULT CFrameWnd::OnDropFilesMessage(WPARAM wParam, LPARAM)
{
    auto hDrop = reinterpret_cast<HDROP>(wParam);
    std::vector<CString> paths;
    // The index 0xFFFFFFFF asks only for the number of dropped files.
    const UINT count = ::DragQueryFile(hDrop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        CString path;
        // The length excludes the NUL, so the buffer gets one character more and is then trimmed
        // back to the length.
        const UINT length = ::DragQueryFile(hDrop, i, nullptr, 0);
        ::DragQueryFile(hDrop, i, path.GetBuffer(int(length) + 1), length + 1);
        path.ReleaseBuffer(int(length));
        paths.push_back(path);
    }
    ::DragFinish(hDrop);
    SetActiveWindow();
    if (CWinApp* pApp = AfxGetApp())
        for (const CString& path : paths)
            pApp->OpenDocumentFile(path);
    return 0;
}

void CFrameWnd::OnClose()
{
    // A close procedure, when set, replaces all of the handling below.
    if (m_lpfnCloseProc) {
        m_lpfnCloseProc(this);
        return;
    }
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        // Closing the main window ends the program: every document is asked
        // to save, all are closed, then the window goes (and with it the
        // message loop), never just the active document.
        // A document no template keeps is asked on its own; the templates'
        // documents are asked by the application, each once.
        CDocument* pLoose = GetActiveDocument();
        // A document without a template is asked here because the application's SaveAllModified,
        // which goes through the templates, would not reach it.
        if (pLoose != nullptr && pLoose->GetDocTemplate() == nullptr && !pLoose->CanCloseFrame(this))
            return;
        if (!pApp->SaveAllModified())
            return;
        pApp->CloseAllDocuments(FALSE);
        // Closing the documents may already have destroyed this window.
        if (::IsWindow(m_hWnd))
            DestroyWindow();
        return;
    }
    if (CDocument* pDocument = GetActiveDocument()) {
        if (!pDocument->CanCloseFrame(this))
            return;
        // The last frame of a document closes the document, which destroys the frame.
        BOOL bOtherFrame = FALSE;
        POSITION pos = pDocument->GetFirstViewPosition();
        // Views in a splitter inside this frame still have this frame as their parent frame, so
        // they do not count as other frames.
        while (pos) {
            CView* pView = pDocument->GetNextView(pos);
            if (pView->GetParentFrame() != this)
                bOtherFrame = TRUE;
        }
        if (!bOtherFrame) {
            pDocument->OnCloseDocument();
            return;
        }
    }
    DestroyWindow();
}

void CFrameWnd::OnSize(UINT nType, int, int)
{
    // A minimized frame has no client area to lay out.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    // The frame passes the focus on to its active view, as long as that view still has a window.
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

// --- layout -----------------------------------------------------------------------------------

void CFrameWnd::RecalcLayout(BOOL)
{
    // A layout already running ignores nested calls, such as those from a bar resized during it.
    if (m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    // reposExtra insets the leftover pane by m_rectBorder, the space granted through
    // NegotiateBorderSpace.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::DelayRecalcLayout(BOOL bNotify)
{
    // The layout is done at once, not on idle.
    RecalcLayout(bNotify);
}

void CFrameWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                               LPCRECT lpRectClient, BOOL bStretch)
{
    AFX_SIZEPARENTPARAMS layout{};
    // reposQuery, with or without reposNoPosLeftOver, only measures: nothing is moved and no batch
    // is started.
    const bool bQuery = (nFlags & ~reposNoPosLeftOver) == reposQuery;
    layout.bStretch = bStretch;
    if (lpRectClient)
        layout.rect = *lpRectClient;
    else
        GetClientRect(&layout.rect);
    // Eight is only the batch's starting size; DeferWindowPos grows it as needed.
    if (!bQuery)
        layout.hDWP = ::BeginDeferWindowPos(8);

    HWND hWndLeftOver = nullptr;
    // Each child whose id is in range is sent WM_SIZEPARENT and may shrink layout.rect by the
    // space it takes. The pane with the leftover id is found first and is never sent the message.
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        const UINT nIDChild = static_cast<UINT>(::GetDlgCtrlID(hWndChild));
        if (nIDChild == nIDLeftOver)
            hWndLeftOver = hWndChild;
        else if (nIDChild >= nIDFirst && nIDChild <= nIDLast)
            ::SendMessage(hWndChild, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }

    if (bQuery) {
        if (lpRectParam)
            *lpRectParam = layout.rect;
        return;
    }
    // With client space of 0,0,800,570 left after the bars and a border of 10,5,10,5, the pane
    // gets 10,5,790,565.
    if ((nFlags & ~reposNoPosLeftOver) == reposExtra && lpRectParam) {
        layout.rect.left += lpRectParam->left;
        layout.rect.top += lpRectParam->top;
        layout.rect.right -= lpRectParam->right;
        layout.rect.bottom -= lpRectParam->bottom;
    }
    // reposNoPosLeftOver computes the rectangle but leaves the pane where it is.
    if (hWndLeftOver && !(nFlags & reposNoPosLeftOver))
        AfxRepositionWindow(&layout, hWndLeftOver, &layout.rect);
    if (layout.hDWP)
        ::EndDeferWindowPos(layout.hDWP);
}

// A frame's own answer to the reposition query: it takes the border space it was given.
LRESULT CFrameWnd::OnSizeParent(WPARAM, LPARAM)
{
    // Returning without touching the layout leaves the whole rectangle to the others.
    return 0;
}

BOOL CFrameWnd::NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder)
{
    CRect border;
    CRect request;
    switch (nBorderCmd) {
    case borderGet:
        // borderGet returns the client rectangle left after the bars, not border widths.
        RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, lpRectBorder);
        return TRUE;
    case borderRequest:
        // Space is granted when the free client area can hold it.
        RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &border);
        request = *lpRectBorder;
        // With 800x570 free, a request of 10,5,10,5 passes because 20 <= 800 and 10 <= 570.
        // Nothing is reserved until borderSet.
        return request.left + request.right <= border.Width() && request.top + request.bottom <= border.Height();
    case borderSet:
        if (lpRectBorder)
            m_rectBorder = *lpRectBorder;
        else
            m_rectBorder.SetRectEmpty();
        RecalcLayout();
        return TRUE;
    default:
        return FALSE;
    }
}

// --- views and documents ------------------------------------------------------------------------

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // -1 means "show as needed": a hidden frame is shown normally and a minimized one restored. A
    // visible frame that is not minimized is neither shown nor brought to the top.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) {
        ShowWindow(nCmdShow);
        BringWindowToTop();
    }
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    // Setting the same view again sends no notifications.
    if (pViewNew == pViewOld)
        return;
    // The old view is told of its deactivation while no view is active; only then does the new
    // view become active.
    m_pViewActive = nullptr;
    if (pViewOld && bNotify)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    m_pViewActive = pViewNew;
    if (pViewNew && bNotify)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* pView = GetActiveView();
    return pView ? pView->GetDocument() : nullptr;
}

// A plain frame is its own active frame.
CFrameWnd* CFrameWnd::GetActiveFrame()
{
    return this;
}

// The first pane may sit inside a splitter, which takes the same id.
CView* CFrameWnd::FirstPaneView() const
{
    // Windows with the pane id that are not permanent CView objects, a splitter among them, are
    // searched through for their own child with that id. The result is null when no view is found.
    HWND hWnd = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    while (hWnd) {
        if (auto* pView = dynamic_cast<CView*>(CWnd::FromHandlePermanent(hWnd)))
            return pView;
        hWnd = ::GetDlgItem(hWnd, AFX_IDW_PANE_FIRST);
    }
    return nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    // A frame that already has an active view keeps it and does not move the focus.
    CView* pView = GetActiveView() ? nullptr : FirstPaneView();
    if (bMakeVisible && pView)
        SetActiveView(pView);
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    if (bMakeVisible) {
        ActivateFrame(-1);
        if (pView && pView->m_hWnd)
            pView->SetFocus();
    }
    if (pDoc)
        pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // Frames without FWS_ADDTOTITLE keep whatever caption they have.
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* pDocument = GetActiveDocument();
    if (bAddToTitle && pDocument)
        UpdateFrameTitleForDocument(pDocument->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName)
{
    CString text;
    CString docName = lpszDocName ? lpszDocName : "";
    // For "Report" in window 2 with the title "Editor", the caption is "Report:2 - Editor" with
    // FWS_PREFIXTITLE and "Editor - Report:2" without it. A window number of 0 adds nothing.
    if (!docName.IsEmpty() && m_nWindow > 0) {
        CString number;
        number.Format(":%d", m_nWindow);
        docName += number;
    }
    if (docName.IsEmpty())
        text = m_strTitle;
    else if (GetStyle() & FWS_PREFIXTITLE)
        text = docName + " - " + m_strTitle;
    else
        text = m_strTitle + " - " + docName;
    // Setting the same text again would only flicker the caption.
    CString current;
    GetWindowText(current);
    if (current != text)
        SetWindowText(text);
}

// --- commands -------------------------------------------------------------------------------------

// The active view (and through it its document), then the frame itself; a top-level
// frame ends with the application, while a frame inside another leaves that to the outer one.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active view is asked first, so its handler, or its document's, wins over the frame's.
    if (CView* pView = GetActiveView()) {
        if (pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // A frame inside another returns FALSE, so that the application is asked only once, by the
    // outermost frame.
    if (GetParentFrame())
        return FALSE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

HACCEL CFrameWnd::GetDefaultAccelerator()
{
    return m_hAccelTable;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // Only keyboard messages reach the accelerators, after CWnd's own pretranslation has declined
    // them.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    HACCEL hAccel = GetDefaultAccelerator();
    if (hAccel && ::TranslateAccelerator(m_hWnd, hAccel, pMsg))
        return TRUE;
    // Shift+F1 starts context help even where the keys do not name it.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1 && ::GetKeyState(VK_SHIFT) < 0 &&
        ::GetKeyState(VK_CONTROL) >= 0) {
        PostMessage(WM_COMMAND, ID_CONTEXT_HELP);
        return TRUE;
    }
    return FALSE;
}

LRESULT CFrameWnd::OnInitMenuPopupMessage(WPARAM wParam, LPARAM lParam)
{
    // The default handling runs before the items are updated.
    Default();
    OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), HIWORD(lParam));
    return 0;
}

// Each item asks its update handlers; with m_bAutoMenuEnable an item whose command
// nobody handles is greyed. Popups and system commands keep their state.
void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL bSysMenu)
{
    if (bSysMenu || !pMenu)
        return;
    CCmdUI state;
    state.m_pMenu = pMenu;
    state.m_nIndexMax = pMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0)
            continue;  // separator
        // An id of -1 marks a popup. Its state follows the update handler of its first item and is
        // never greyed automatically.
        if (state.m_nID == static_cast<UINT>(-1)) {
            state.m_pSubMenu = pMenu->GetSubMenu(static_cast<int>(state.m_nIndex));
            if (!state.m_pSubMenu || state.m_pSubMenu->GetMenuItemCount() == 0)
                continue;
            state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
            if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1))
                continue;
            state.DoUpdate(this, FALSE);
            state.m_pSubMenu = nullptr;
            continue;
        }
        state.m_pSubMenu = nullptr;
        // Ids from 0xF000 up are system commands, which are never greyed for lack of a handler.
        state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        state.m_nIndexMax = pMenu->GetMenuItemCount();  // a handler may have changed the menu
    }
}

// --- prompts ----------------------------------------------------------------------------------------

LRESULT CFrameWnd::OnMenuSelectMessage(WPARAM wParam, LPARAM lParam)
{
    OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
    return 0;
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    if (nFlags == 0xFFFF && !hSysMenu) {
        // The menu closed.
        m_nIDTracking = AFX_IDS_IDLEMESSAGE;
    } else if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP))) {
        m_nIDTracking = 0;
    } else if (nItemID >= 0xF000 && nItemID < 0xF1F0) {
        // System commands prompt with their own strings, kept in the same range.
        m_nIDTracking = AFX_IDS_SCFIRST + ((nItemID - 0xF000) >> 4);
    } else {
        m_nIDTracking = nItemID;
    }
    // A tracking id of 0, a separator or a popup, empties the bar's text.
    SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    CString full;
    // A command without a prompt string gives an empty prompt.
    if (!full.LoadString(nID)) {
        rMessage.Empty();
        return;
    }
    rMessage = frame_detail::FirstField(full);
}

// A tool's tip is the second field of its command's prompt string ("prompt\ntip").
BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pTTT = reinterpret_cast<TOOLTIPTEXT*>(pNMHDR);
    UINT_PTR nID = pNMHDR->idFrom;
    // With TTF_IDISHWND, idFrom holds the tool's window handle, and that window's control id names
    // the command.
    if (pTTT->uFlags & TTF_IDISHWND)
        nID = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(nID)));
    CString tip;
    CString full;
    // A separator has id 0 and no tip.
    if (nID != 0 && full.LoadString(static_cast<UINT>(nID))) {
        const int start = full.Find('\n');
        if (start >= 0) {
            tip = full.Mid(start + 1);
            const int end = tip.Find('\n');
            if (end >= 0)
                tip = tip.Left(end);
        }
    }
    ::lstrcpyn(pTTT->szText, tip, static_cast<int>(sizeof pTTT->szText));
    pTTT->lpszText = pTTT->szText;
    if (pResult)
        *pResult = 0;
    // Above any floating window of the frame.
    ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE);
    return TRUE;
}

CWnd* CFrameWnd::GetMessageBar()
{
    HWND hBar = ::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR);
    // Without a child of id AFX_IDW_STATUS_BAR, prompts are computed but not shown anywhere.
    return hBar ? CWnd::FromHandle(hBar) : nullptr;
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    // The previous id is returned so that a caller can put the prompt back later with
    // WM_POPMESSAGESTRING.
    const UINT nIDLast = m_nIDLastMessage;
    m_nIDLastMessage = static_cast<UINT>(wParam);
    CString message;
    if (lParam) {
        message = reinterpret_cast<LPCTSTR>(lParam);
    } else if (wParam == AFX_IDS_IDLEMESSAGE) {
        if (!message.LoadString(AFX_IDS_IDLEMESSAGE))
            message = "Ready";
    } else if (wParam != 0) {
        GetMessageString(static_cast<UINT>(wParam), message);
    }
    if (CWnd* pBar = GetMessageBar())
        pBar->SetWindowText(message);
    return nIDLast;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam)
{
    // WF_NOPOPMSG stops the restore, leaving the current prompt in place.
    if (m_nFlags & WF_NOPOPMSG)
        return 0;
    return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID)
{
    SendMessage(WM_SETMESSAGESTRING, nID);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // A menu change queued by DelayUpdateFrameMenu is applied on the next idle pass. The caption
    // is refreshed on every pass, and UpdateFrameTitleForDocument skips it when the text is
    // unchanged.
    if (m_nIdleFlags & idleMenu) {
        m_nIdleFlags &= ~idleMenu;
        OnUpdateFrameMenu(m_hMenuAlt);
    }
    OnUpdateFrameTitle(TRUE);
    return 0;
}

void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    // A null menu means the frame's default menu.
    if (!hMenuAlt)
        hMenuAlt = m_hMenuDefault;
    if (::GetMenu(m_hWnd) != hMenuAlt)
        ::SetMenu(m_hWnd, hMenuAlt);
}

void CFrameWnd::DelayUpdateFrameMenu(HMENU hMenuAlt)
{
    m_hMenuAlt = hMenuAlt;
    m_nIdleFlags |= idleMenu;
}

// --- floating windows -------------------------------------------------------------------------------

// Popups this frame owns with MFS_SYNCACTIVE show the frame's activation in their captions.
void CFrameWnd::NotifyFloatingWindows(DWORD dwFlags)
{
    HWND hWndParent = m_hWnd;
    // Every top-level window is walked, but only those directly owned by this frame are told.
    for (HWND hWnd = ::GetWindow(::GetDesktopWindow(), GW_CHILD); hWnd; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
        if (hWnd == hWndParent || ::GetWindow(hWnd, GW_OWNER) != hWndParent)
            continue;
        ::SendMessage(hWnd, WM_FLOATSTATUS, dwFlags, 0);
    }
}

// A mini frame answers the activation question itself; a plain frame stays out of it.
LRESULT CFrameWnd::OnFloatStatus(WPARAM wParam, LPARAM)
{
    // Only an owned window with MFS_SYNCACTIVE answers the query with nonzero, so a plain
    // top-level frame never keeps another frame's caption active.
    if (wParam & FS_SYNCACTIVE)
        return (GetStyle() & MFS_SYNCACTIVE) && ::GetWindow(m_hWnd, GW_OWNER) != nullptr;
    if (GetStyle() & MFS_SYNCACTIVE) {
        if (wParam & FS_ACTIVATE)
            SendMessage(WM_NCACTIVATE, TRUE);
        else if (wParam & FS_DEACTIVATE)
            SendMessage(WM_NCACTIVATE, FALSE);
    }
    return 0;
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    // A frame inside another leaves captions and floating windows to the outer frame.
    if (GetParentFrame())
        return;
    // Deactivated in favour of one of our floating windows: the caption stays active.
    const bool bToSyncedFloat = nState == WA_INACTIVE && pWndOther && pWndOther->m_hWnd &&
                                ::GetWindow(pWndOther->m_hWnd, GW_OWNER) == m_hWnd &&
                                ::SendMessage(pWndOther->m_hWnd, WM_FLOATSTATUS, FS_SYNCACTIVE, 0) != 0;
    if (bToSyncedFloat) {
        // WF_STAYACTIVE makes OnNcActivate keep the caption active until a later activation clears
        // the flag.
        m_nFlags |= WF_STAYACTIVE;
        SendMessage(WM_NCACTIVATE, TRUE);
        return;
    }
    m_nFlags &= ~WF_STAYACTIVE;
    if (nState != WA_INACTIVE) {
        NotifyFloatingWindows(FS_ACTIVATE);
        if (m_pViewActive)
            m_pViewActive->OnActivateFrame(nState, this);
    } else {
        SendMessage(WM_NCACTIVATE, FALSE);
        NotifyFloatingWindows(FS_DEACTIVATE);
    }
}

void CFrameWnd::OnEnable(BOOL bEnable)
{
    CWnd::OnEnable(bEnable);
    // Only a frame of its own, neither a child nor owned by another, holds the
    // program's other windows.
    if ((GetStyle() & WS_CHILD) || ::GetWindow(m_hWnd, GW_OWNER))
        return;
    // WF_MODALDISABLE records that this disabling began the modal state, so only the matching
    // enable ends it. A frame already in a modal state does not start another.
    if (!bEnable && !InModalState()) {
        m_nFlags |= WF_MODALDISABLE;
        BeginModalState();
    } else if (bEnable && (m_nFlags & WF_MODALDISABLE)) {
        m_nFlags &= ~WF_MODALDISABLE;
        EndModalState();
    }
}

namespace frame_detail {

// Whether hWnd is owned by hWndFrame, directly or through other windows.
bool OwnedBy(HWND hWnd, HWND hWndFrame)
{
    for (HWND owner = ::GetWindow(hWnd, GW_OWNER); owner; owner = ::GetWindow(owner, GW_OWNER)) {
        if (owner == hWndFrame)
            return true;
    }
    return false;
}

}  // namespace frame_detail

void CFrameWnd::BeginModalState()
{
    // The count nests: only the first Begin disables windows, and only the last End enables them
    // again.
    if (++m_cModalStack > 1)
        return;
    m_hWndDisabled.clear();
    for (HWND hWnd = ::GetWindow(::GetDesktopWindow(), GW_CHILD); hWnd; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
        // Windows that are already disabled are skipped so that they stay disabled afterwards. So
        // are windows not owned by this frame, windows without a permanent CWnd, and windows that
        // answer WM_DISABLEMODAL with nonzero.
        if (hWnd == m_hWnd || !::IsWindowEnabled(hWnd) || !frame_detail::OwnedBy(hWnd, m_hWnd) ||
            !CWnd::FromHandlePermanent(hWnd) || ::SendMessage(hWnd, WM_DISABLEMODAL, 0, 0) != 0)
            continue;
        m_hWndDisabled.push_back(hWnd);
    }
    // A float that shows its frame's caption as active shows it inactive
    // with it, so the box is plainly the one window that takes input.
    for (HWND hWnd : m_hWndDisabled) {
        ::EnableWindow(hWnd, FALSE);
        ::SendMessage(hWnd, WM_FLOATSTATUS, FS_DEACTIVATE, 0);
    }
}

void CFrameWnd::EndModalState()
{
    // An End without a matching Begin is ignored.
    if (m_cModalStack == 0 || --m_cModalStack > 0)
        return;
    std::vector<HWND> disabled;
    disabled.swap(m_hWndDisabled);
    for (HWND hWnd : disabled) {
        // Windows destroyed during the modal state are passed over.
        if (::IsWindow(hWnd))
            ::EnableWindow(hWnd, TRUE);
    }
}

BOOL CFrameWnd::OnNcActivate(BOOL bActive)
{
    // WF_STAYACTIVE, set in OnActivate, keeps the caption drawn as active.
    if (m_nFlags & WF_STAYACTIVE)
        bActive = TRUE;
    m_bLastNcActive = bActive;
    return static_cast<BOOL>(DefWindowProc(WM_NCACTIVATE, bActive, 0));
}

// No bar layout is recorded; the state is only emptied.
void CFrameWnd::GetDockState(CDockState& state) const { state.Clear(); }
