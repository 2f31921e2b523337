/*
 * Runs a multiple-document frame on top of CFrameWnd. Creation makes an MDICLIENT child window,
 * and its handle, m_hWndMDIClient, is where every MDI* wrapper sends its message and what
 * DefWindowProc hands to DefFrameProc. The active child, found through WM_MDIGETACTIVE, drives
 * most of the rest: it gets commands before the frame, supplies the document, accelerators and
 * menu, and decides the caption. The Window popup is found by searching a menu bar, both when the
 * client is created and when the frame puts its own menu back. Closing goes child by child and
 * stops at the first child that stays open.
 */
#include "platform/mfc/CMDIFrameWnd.h"

#include <cstring>


#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CCreateContext.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CMDIChildWnd.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/dialog/windlg.h"
#include "platform/win32/mdi/winmdi.h"

// The message map below sends ID_WINDOW_ARRANGE through ID_WINDOW_TILE_VERT as one range to
// OnMDIWindowCmd and its enabler, so any ID numbered between them reaches OnMDIWindowCmd too,
// which answers FALSE for it.
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_WM_CLOSE()
    ON_COMMAND_EX_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnMDIWindowCmd)
    ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnUpdateMDIWindowCmd)
    ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
END_MESSAGE_MAP()

BOOL CMDIFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // The application's name leads the caption: "Frame - Document".
    const bool addToTitle = (cs.style & FWS_ADDTOTITLE) != 0;
    // The flag was read before this call, so the choice rests on the style the caller asked for.
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    // With FWS_ADDTOTITLE the prefix flag is dropped, so the frame's name comes before the
    // document's.
    if (addToTitle)
        cs.style &= ~FWS_PREFIXTITLE;
    // WS_CLIPCHILDREN keeps the frame's own painting off the MDI client that covers its client
    // area.
    cs.style |= WS_CLIPCHILDREN;
    return TRUE;
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*)
{
    // The Window popup is sought in the menu bar the frame is created with; with no menu bar,
    // pWindowMenu is null.
    HMENU hMenuBar = lpcs->hMenu;
    CMenu* pWindowMenu = hMenuBar ? CMenu::FromHandle(GetWindowMenuPopup(hMenuBar)) : nullptr;
    return CreateClient(lpcs, pWindowMenu);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu)
{
    // hWindowMenu is the popup where the MDI client lists its children, and idFirstChild is the
    // command ID of the first entry in that list.
    CLIENTCREATESTRUCT ccs{};
    ccs.hWindowMenu = CMenu::GetSafeHmenuOf(pWindowMenu);
    ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
    DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_HSCROLL | WS_VSCROLL |
                    MDIS_ALLCHILDSTYLES;
    if (lpCreateStruct)
        dwStyle |= lpCreateStruct->style & (WS_HSCROLL | WS_VSCROLL);
    // The MDICLIENT class is registered before a window of that class name is created.
    tw::mdi::RegisterMdiClientClass();
    // The client starts at zero size, with AFX_IDW_PANE_FIRST as its child ID and &ccs as its
    // creation data.
    m_hWndMDIClient = ::CreateWindowEx(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr, dwStyle, 0, 0, 0, 0, m_hWnd,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)),
                                       AfxGetInstanceHandle(), &ccs);
    // On failure m_hWndMDIClient stays null, and MDIGetActive then reports no child.
    return m_hWndMDIClient != nullptr;
}

HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar)
{
    if (!hMenuBar)
        return nullptr;
    const int nItems = ::GetMenuItemCount(hMenuBar);
    // Popups are searched from the right, and a popup matches if any of its items has an ID from
    // ID_WINDOW_NEW to ID_WINDOW_SPLIT. Example: for File, Edit, Window, Help with ID_WINDOW_NEW
    // under Window, Help fails and Window matches. With no match and five items, index 3 is
    // returned; with one item, null.
    for (int iItem = nItems - 1; iItem >= 0; --iItem) {
        HMENU hMenuPop = ::GetSubMenu(hMenuBar, iItem);
        // Plain command items have no submenu.
        if (!hMenuPop)
            continue;
        const int nSubItems = ::GetMenuItemCount(hMenuPop);
        for (int i = 0; i < nSubItems; ++i) {
            const UINT nID = ::GetMenuItemID(hMenuPop, i);
            if (nID >= ID_WINDOW_NEW && nID <= ID_WINDOW_SPLIT)
                return hMenuPop;
        }
    }
    // Without Window commands the convention is the popup left of Help.
    return nItems >= 2 ? ::GetSubMenu(hMenuBar, nItems - 2) : nullptr;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    // Before the client exists there is no child, and *pbMaximized is set to FALSE.
    if (!m_hWndMDIClient) {
        if (pbMaximized)
            *pbMaximized = FALSE;
        return nullptr;
    }
    // WM_MDIGETACTIVE writes the maximised state through pbMaximized when that pointer is
    // non-null.
    HWND hWnd = reinterpret_cast<HWND>(
        ::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(pbMaximized)));
    // Only a window with a permanent C++ object of class CMDIChildWnd counts; any other active
    // window reads as no child.
    return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(hWnd));
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(CWnd::GetSafeHwndOf(pWndActivate)), 0);
}

void CMDIFrameWnd::MDICascade(int nType)
{
    ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, static_cast<WPARAM>(nType), 0);
}

void CMDIFrameWnd::MDITile(int nType)
{
    ::SendMessage(m_hWndMDIClient, WM_MDITILE, static_cast<WPARAM>(nType), 0);
}

void CMDIFrameWnd::MDIIconArrange()
{
    ::SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0);
}

void CMDIFrameWnd::MDINext()
{
    ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0);
}

// A nonzero lParam makes WM_MDINEXT go to the previous child instead of the next.
void CMDIFrameWnd::MDIPrev()
{
    ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 1);
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(CWnd::GetSafeHwndOf(pWnd)), 0);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd)
{
    ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(CWnd::GetSafeHwndOf(pWnd)), 0);
}

CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu)
{
    // A null handle in either parameter leaves that menu as it is; the return wraps the frame menu
    // that was replaced.
    HMENU hOld = reinterpret_cast<HMENU>(::SendMessage(m_hWndMDIClient, WM_MDISETMENU,
                                                       reinterpret_cast<WPARAM>(CMenu::GetSafeHmenuOf(pFrameMenu)),
                                                       reinterpret_cast<LPARAM>(CMenu::GetSafeHmenuOf(pWindowMenu))));
    return CMenu::FromHandle(hOld);
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    // An active child chooses the menu, and hMenuAlt is passed on to it.
    if (CMDIChildWnd* pActive = MDIGetActive()) {
        pActive->OnUpdateFrameMenu(TRUE, pActive, hMenuAlt);
        return;
    }
    // With no child, the menu is hMenuAlt, else m_hMenuDefault; with neither, nothing changes.
    if (!hMenuAlt)
        hMenuAlt = m_hMenuDefault;
    if (!hMenuAlt)
        return;
    // The Window popup is looked up in the menu being set, since each menu bar has its own, and
    // DrawMenuBar shows the change.
    MDISetMenu(CMenu::FromHandle(hMenuAlt), CMenu::FromHandle(GetWindowMenuPopup(hMenuAlt)));
    ::DrawMenuBar(m_hWnd);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* pActiveChild = MDIGetActive();
    return pActiveChild ? static_cast<CFrameWnd*>(pActiveChild) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    // The base class's answer comes first; the active child's document is asked only when that is
    // null.
    if (CDocument* pDocument = CFrameWnd::GetActiveDocument())
        return pDocument;
    CMDIChildWnd* pActiveChild = MDIGetActive();
    return pActiveChild ? pActiveChild->GetActiveDocument() : nullptr;
}

HACCEL CMDIFrameWnd::GetDefaultAccelerator()
{
    CMDIChildWnd* pActiveChild = MDIGetActive();
    // A child with its own table overrides the frame's; a child without one falls back to
    // m_hAccelTable.
    if (pActiveChild && pActiveChild->m_hAccelTable)
        return pActiveChild->m_hAccelTable;
    return m_hAccelTable;
}

// A maximised child's name goes in brackets after the base title, which the
// MDI client adds itself; the document's name is added only otherwise.
void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // Without FWS_ADDTOTITLE the caption is never touched.
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    BOOL bMaximized = FALSE;
    CMDIChildWnd* pActiveChild = MDIGetActive(&bMaximized);
    // The maximised flag and IsZoomed are both checked; either one gives the base title alone.
    if (!pActiveChild || bMaximized || pActiveChild->IsZoomed()) {
        UpdateFrameTitleForDocument(nullptr);
        return;
    }
    CDocument* pDocument = pActiveChild->GetActiveDocument();
    if (bAddToTitle && pDocument) {
        // The child's number goes with the name, so the title says which of a document's windows is active.
        CString name = pDocument->GetTitle();
        // Example: the second window on "report" gives "report:2"; when m_nWindow is 0 the name
        // stays as it is.
        if (pActiveChild->m_nWindow > 0) {
            CString number;
            number.Format(":%d", pActiveChild->m_nWindow);
            name += number;
        }
        UpdateFrameTitleForDocument(name);
        return;
    }
    // Without a document, or when bAddToTitle is FALSE, the child's own caption is used, and an
    // empty caption counts as none.
    const CString childTitle = pActiveChild->GetTitle();
    UpdateFrameTitleForDocument(childTitle.IsEmpty() ? nullptr : static_cast<LPCTSTR>(childTitle));
}

void CMDIFrameWnd::RecalcLayout(BOOL bNotify)
{
    CFrameWnd::RecalcLayout(bNotify);
}

bool CMDIFrameWnd::InDialogOverFrame(HWND hWnd) const
{
    // The root ancestor decides: no root, or a window whose root is the frame itself, is never in
    // a dialog.
    HWND hTop = ::GetAncestor(hWnd, GA_ROOT);
    if (hTop == nullptr || hTop == m_hWnd)
        return false;
    // Only a root of the dialog class WC_DIALOG counts; other popups give false.
    char szClass[16] = {};
    ::GetClassName(hTop, szClass, sizeof(szClass));
    return std::strcmp(szClass, WC_DIALOG) == 0;
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // The MDI keys (Ctrl+Tab, Ctrl+F6, Ctrl+F4) are this frame's own: a
    // dialog over it keeps them, its pages switched, nothing closed behind it.
    // A popup of the frame's that is no dialog (a completion list holding
    // the focus) leaves them to the frame.
    if (m_hWndMDIClient && !(GetStyle() & WS_DISABLED) && !InDialogOverFrame(pMsg->hwnd) &&
        ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
        return TRUE;
    // Messages the MDI keys don't take, or any message while the frame is disabled or a dialog is
    // over it, go through the base translation.
    return CFrameWnd::PreTranslateMessage(pMsg);
}

// The active child (its view, its document, itself), then this frame and the application.
BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // With no active child, only the frame's own route runs.
    if (CMDIChildWnd* pActiveChild = MDIGetActive()) {
        if (pActiveChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // DefFrameProc gets the client handle so that unhandled messages are also handled for the MDI
    // client, for example resizing it with the frame and activating a child chosen from the Window
    // menu list.
    return ::DefFrameProc(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID)
{
    // FALSE for an ID the switch doesn't know lets command routing go on to other handlers.
    switch (nID) {
    case ID_WINDOW_ARRANGE:
        MDIIconArrange();
        return TRUE;
    case ID_WINDOW_CASCADE:
        MDICascade();
        return TRUE;
    case ID_WINDOW_TILE_HORZ:
        MDITile(MDITILE_HORIZONTAL);
        return TRUE;
    case ID_WINDOW_TILE_VERT:
        MDITile(MDITILE_VERTICAL);
        return TRUE;
    default:
        return FALSE;
    }
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI)
{
    // The arrangement commands are enabled only while some child is active.
    pCmdUI->Enable(MDIGetActive() != nullptr);
}

// Another frame on the active child's document, of the same class.
void CMDIFrameWnd::OnWindowNew()
{
    CMDIChildWnd* pActiveChild = MDIGetActive();
    CDocument* pDocument = pActiveChild ? pActiveChild->GetActiveDocument() : nullptr;
    CView* pView = pActiveChild ? pActiveChild->GetActiveView() : nullptr;
    // Without an active child that has both a document and a view, nothing is created.
    if (!pDocument || !pView)
        return;
    CCreateContext context;
    context.m_pCurrentDoc = pDocument;
    // The new frame gets a view of the same class as the active view, on the same document.
    context.m_pNewViewClass = pView->GetRuntimeClass();
    context.m_pCurrentFrame = pActiveChild;
    // The frame's class is the active child's runtime class; if CreateObject gives nothing, or
    // gives something that is not a CMDIChildWnd, nothing is created.
    auto* pFrame = dynamic_cast<CMDIChildWnd*>(pActiveChild->GetRuntimeClass()->CreateObject());
    if (!pFrame)
        return;
    // The shared menu handle is copied so that the new frame puts up the same menu as the active
    // child.
    pFrame->m_hMenuShared = pActiveChild->m_hMenuShared;
    CString title;
    // The new frame starts with the active child's caption.
    pActiveChild->GetWindowText(title);
    if (!pFrame->Create(nullptr, title, WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, rectDefault, this, nullptr,
                        0, &context))
        return;  // a failed frame has deleted itself
    // TRUE here makes the new frame visible once its views are updated.
    pFrame->InitialUpdateFrame(pDocument, TRUE);
}

// Children close first, each asking about its own document; one that refuses keeps the frame open.
void CMDIFrameWnd::OnClose()
{
    if (m_lpfnCloseProc)
        return CFrameWnd::OnClose();  // the preview goes, not the children
    // Each pass closes whichever child is active now. The handle is saved first because the C++
    // object may be gone after WM_CLOSE, and IsWindow on that handle tells whether the window
    // closed.
    while (CMDIChildWnd* pChild = MDIGetActive()) {
        HWND hChild = pChild->m_hWnd;
        pChild->SendMessage(WM_CLOSE);
        // A child that is still there refused, so the frame and the remaining children stay open.
        if (::IsWindow(hChild))
            return;
    }
    CFrameWnd::OnClose();
}
