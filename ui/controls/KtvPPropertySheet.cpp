/*
 * Runs a property sheet whose pages can be reached through one of three navigation controls beside
 * or over the stock tab strip: a button pane inside an Outlook-style bar, a tree of categories, or
 * a slanted tab control. Categories form a tree owned by the sheet, and each category keeps its
 * sub-categories and its pages. Each tree item carries its category or page pointer in lParam, and
 * OnSelectTree and OnGetDispInfo tell the two kinds apart with dynamic_cast. Pages and categories
 * added before the window exists reach the navigation control only when OnInitDialog calls
 * CreateNavigationPane. Any page activation goes through CKtvPPropertyPage::OnSetActive to
 * OnActivatePage, which brings the pane, tree and tabs into step. Pages and sheet both hand
 * activation, key and command messages to their m_Impl helper before the base class sees them.
 */
#include "ui/controls/KtvPPropertySheet.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/mfc/CWinApp.h"

// --- CKtvPPropertyPage -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CKtvPPropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CKtvPPropertyPage, CPropertyPage)
    ON_WM_ACTIVATE()
    ON_WM_NCACTIVATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKtvPPropertyPage::CKtvPPropertyPage()
    : m_Impl(*this), m_pCategory(nullptr), m_nIcon(-1), m_nSelIconNum(-1), m_hTreeNode(nullptr)
{
}

// Icons start at -1, and the page has no category or tree node until AddPageToTree and
// AddPageToNavigation fill them in, the same as in the default constructor.
CKtvPPropertyPage::CKtvPPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CPropertyPage(nIDTemplate, nIDCaption),
      m_Impl(*this),
      m_pCategory(nullptr),
      m_nIcon(-1),
      m_nSelIconNum(-1),
      m_hTreeNode(nullptr)
{
}

CKtvPPropertyPage::~CKtvPPropertyPage() = default;

void CKtvPPropertyPage::SetActiveMenu(CKtvPPopupMenu* pMenu) { m_Impl.SetActiveMenu(pMenu); }

// The sheet is told before the base activation runs, so the navigation controls follow every
// activation, whether it comes from a tab, a pane button, the tree or SetActivePage. Inside a
// sheet of another class the dynamic_cast yields null and nothing is told.
BOOL CKtvPPropertyPage::OnSetActive()
{
    if (auto* pSheet = dynamic_cast<CKtvPPropertySheet*>(GetParentSheet()))
        pSheet->OnActivatePage(this);
    return CPropertyPage::OnSetActive();
}

// The helper sees each message first, and TRUE from it keeps the message from the base class.
BOOL CKtvPPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    if (m_Impl.PreTranslateMessage(pMsg))
        return TRUE;
    return CPropertyPage::PreTranslateMessage(pMsg);
}

// A command the helper handles never reaches the page's own command routing.
BOOL CKtvPPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_Impl.OnCommand(wParam, lParam))
        return TRUE;
    return CPropertyPage::OnCommand(wParam, lParam);
}

void CKtvPPropertyPage::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    // The helper sees the new activation state before the base handler runs.
    m_Impl.OnActivate(nState, pWndOther);
    CPropertyPage::OnActivate(nState, pWndOther, bMinimized);
}

BOOL CKtvPPropertyPage::OnNcActivate(BOOL bActive)
{
    // The helper is told of the state, and the result comes straight from DefWindowProc rather
    // than from CPropertyPage::OnNcActivate.
    m_Impl.OnNcActivate(bActive);
    return (BOOL)DefWindowProc(WM_NCACTIVATE, bActive, 0L);
}

void CKtvPPropertyPage::OnDestroy()
{
    // The helper's teardown runs while the page window still exists, before the base handler.
    m_Impl.OnDestroy();
    CPropertyPage::OnDestroy();
}

// --- CKtvPPropSheetCategory ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CKtvPPropSheetCategory, CObject)

CKtvPPropSheetCategory::CKtvPPropSheetCategory(LPCTSTR lpszName, int nIcon, int nSelectedIcon,
                                               const CKtvPPropSheetCategory* pParentCategory,
                                               CKtvPPropertySheet& propSheet)
    : m_strName(lpszName == nullptr ? "" : lpszName),
      m_nIcon(nIcon),
      m_nSelectedIcon(nSelectedIcon == -1 ? nIcon : nSelectedIcon),
      m_pParentCategory(const_cast<CKtvPPropSheetCategory*>(pParentCategory)),
      m_hTreeItem(nullptr),
      m_hLastSelectedItem(nullptr),
      m_propSheet(propSheet)
{
}

// Sub-categories go first; the pages leave a sheet whose window still exists,
// and the category leaves its parent's list.
CKtvPPropSheetCategory::~CKtvPPropSheetCategory()
{
    // RemoveHead takes each child out of this list before it is deleted, so the child's own search
    // of this list later in its destructor finds nothing. Each child also clears its own subtree
    // first.
    while (!m_lstSubCategories.IsEmpty())
        delete m_lstSubCategories.RemoveHead();
    // Pages leave the sheet only while its window exists. RemovePage here is the sheet's own
    // version, so it also removes the page's pane button, tab and tree node.
    if (m_propSheet.GetSafeHwnd() != nullptr) {
        while (!m_lstPages.IsEmpty())
            m_propSheet.RemovePage(m_lstPages.RemoveHead());
    }
    // The tree item goes only if both the handle and the tree window exist; a category whose tree
    // was never built has a null handle.
    if (m_hTreeItem != nullptr && m_propSheet.m_wndTree.GetSafeHwnd() != nullptr)
        m_propSheet.m_wndTree.DeleteItem(m_hTreeItem);
    // This matters when a category is deleted directly rather than by its parent, because it stops
    // the parent's list from keeping a dangling pointer.
    if (m_pParentCategory != nullptr) {
        POSITION pos = m_pParentCategory->m_lstSubCategories.Find(this);
        if (pos != nullptr)
            m_pParentCategory->m_lstSubCategories.RemoveAt(pos);
    }
}

// --- CKtvPPropertySheet ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CKtvPPropertySheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CKtvPPropertySheet, CPropertySheet)
    ON_WM_ACTIVATE()
    ON_WM_NCACTIVATE()
    ON_WM_DESTROY()
    ON_MESSAGE(UM_AFTERACTIVATEPAGE, OnAfterActivatePage)
    ON_NOTIFY(TVN_SELCHANGED, idTree, OnSelectTree)
    ON_NOTIFY(TVN_GETDISPINFO, idTree, OnGetDispInfo)
END_MESSAGE_MAP()

CKtvPPropertySheet::CKtvPPropertySheet()
    : m_look(SHEETLOOK_TABS), m_nBarWidth(100), m_nActivePage(-1), m_bIsInSelectTree(FALSE), m_Impl(*this)
{
}

// m_nActivePage is -1 until a page activates, so OnActivatePage has no pane button to uncheck the
// first time.
CKtvPPropertySheet::CKtvPPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage),
      m_look(SHEETLOOK_TABS),
      m_nBarWidth(100),
      m_nActivePage(-1),
      m_bIsInSelectTree(FALSE),
      m_Impl(*this)
{
}

CKtvPPropertySheet::CKtvPPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage),
      m_look(SHEETLOOK_TABS),
      m_nBarWidth(100),
      m_nActivePage(-1),
      m_bIsInSelectTree(FALSE),
      m_Impl(*this)
{
}

// The sheet owns its top-level categories (each its sub-categories).
CKtvPPropertySheet::~CKtvPPropertySheet()
{
    // Top-level categories have no parent category, so their destructors leave this list alone
    // while it is emptied here.
    while (!m_lstTreeCategories.IsEmpty())
        delete m_lstTreeCategories.RemoveHead();
}

// --- CKtvPPropSheetPane and CKtvPPropSheetTab ------------------------------------------------------

BOOL CKtvPPropSheetPane::OnSendCommand(const CKtvPToolbarButton* pButton)
{
    // Without a parent sheet the command is reported as unhandled. Otherwise the button's index
    // picks the page, and the wait cursor stays up while the page switches.
    if (m_pParent == nullptr)
        return FALSE;
    CWaitCursor wait;
    m_pParent->SetActivePage(ButtonToIndex(pButton));
    return TRUE;
}

// The sheet switches first. If the page refuses, for example because the current page fails
// validation, the tab stays where it was. The call is skipped when the sheet already shows that
// page, which is why OnActivatePage can call the base SetActiveTab without coming back here.
BOOL CKtvPPropSheetTab::SetActiveTab(int iTab)
{
    if (m_pParent != nullptr && GetSafeHwnd() != nullptr && m_pParent->GetActiveIndex() != iTab &&
        !m_pParent->SetActivePage(iTab))
        return FALSE;
    if (!CKtvPTabWnd::SetActiveTab(iTab))
        return FALSE;
    if (m_pParent != nullptr) {
        // After the switch, the active page is stretched over the tab control's window area.
        if (CPropertyPage* pPage = m_pParent->GetActivePage(); pPage != nullptr && pPage->GetSafeHwnd() != nullptr) {
            CRect rect;
            rect = m_rectWndArea;
            // m_rectWndArea is in this control's coordinates, but the page is positioned in the
            // sheet's, hence the mapping.
            MapWindowPoints(m_pParent, rect);
            pPage->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return TRUE;
}

// --- CKtvPPropertySheet: setting up -----------------------------------------------------------------

void CKtvPPropertySheet::SetLook(int look, int nNavBarWidth)
{
    // m_look is read only when OnInitDialog builds the navigation pane, so changing the look after
    // the sheet is created does not replace the control.
    m_look = look;
    m_nBarWidth = nNavBarWidth;
    // The stacked stock tabs are turned off for the other looks, because OnInitDialog moves the
    // stock tab row off the top of the client area or hides it.
    if (look != SHEETLOOK_TABS)
        EnableStackedTabs(FALSE);
}

// The bitmap is a strip of cx-wide images as tall as the bitmap itself. Colour depths other than
// 8, 16, 24 and 32 fall back to ILC_COLOR4. clrTransparent set to (COLORREF)-1 means no mask is
// made; any other colour becomes the transparent colour. FALSE when the bitmap resource or the
// list cannot be created.
BOOL CKtvPPropertySheet::SetIconsList(UINT uiImageListResID, int cx, COLORREF clrTransparent)
{
    CBitmap bmp;
    if (!bmp.LoadBitmap(uiImageListResID))
        return FALSE;
    BITMAP bmpObj = {};
    bmp.GetBitmap(&bmpObj);
    UINT nFlags = ILC_COLOR4;
    switch (bmpObj.bmBitsPixel) {
    case 8:
        nFlags = ILC_COLOR8;
        break;
    case 16:
        nFlags = ILC_COLOR16;
        break;
    case 24:
        nFlags = ILC_COLOR24;
        break;
    case 32:
        nFlags = ILC_COLOR32;
        break;
    default:
        break;
    }
    if (clrTransparent != (COLORREF)-1)
        nFlags |= ILC_MASK;
    CImageList icons;
    if (!icons.Create(cx, bmpObj.bmHeight, nFlags, 0, 0))
        return FALSE;
    if (clrTransparent != (COLORREF)-1)
        icons.Add(&bmp, clrTransparent);
    else
        icons.Add(&bmp, (CBitmap*)nullptr);
    SetIconsList(icons.GetSafeHandle());
    return TRUE;
}

void CKtvPPropertySheet::SetIconsList(HIMAGELIST hIcons)
{
    // Any earlier list is dropped first, so a null handle leaves the sheet with no icons.
    m_Icons.DeleteImageList();
    if (hIcons != nullptr)
        m_Icons.Create(CImageList::FromHandle(hIcons));
}

// The category is added to the tree at once only when the tree window exists. Otherwise
// CreateNavigationPane adds every stored category later, depth first.
CKtvPPropSheetCategory* CKtvPPropertySheet::AddTreeCategory(LPCTSTR lpszLabel, int nIconNum, int nSelectedIconNum,
                                                            const CKtvPPropSheetCategory* pParentCategory)
{
    auto* pCategory = new CKtvPPropSheetCategory(lpszLabel, nIconNum, nSelectedIconNum, pParentCategory, *this);
    if (m_wndTree.GetSafeHwnd() != nullptr)
        AddCategoryToTree(pCategory);
    // The category goes into its parent's list, or into the sheet's top-level list when it has no
    // parent, and that list owns it from then on.
    if (pParentCategory != nullptr)
        pCategory->m_pParentCategory->m_lstSubCategories.AddTail(pCategory);
    else
        m_lstTreeCategories.AddTail(pCategory);
    return pCategory;
}

// The parent's tree item must already exist, which is why categories are inserted parents first; a
// top-level category goes at the root. I_IMAGECALLBACK makes the tree ask OnGetDispInfo for its
// icons each time, and lParam carries the category pointer.
void CKtvPPropertySheet::AddCategoryToTree(CKtvPPropSheetCategory* pCategory)
{
    const HTREEITEM hParent =
        pCategory->m_pParentCategory != nullptr ? pCategory->m_pParentCategory->m_hTreeItem : TVI_ROOT;
    pCategory->m_hTreeItem = m_wndTree.InsertItem(TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE,
                                                  pCategory->m_strName, I_IMAGECALLBACK, I_IMAGECALLBACK, 0, 0,
                                                  (LPARAM)pCategory, hParent, TVI_LAST);
}

// A null category puts the page at the tree root. The category is recorded before AddPage, so the
// tree node can be placed under the category's item.
void CKtvPPropertySheet::AddPageToTree(CKtvPPropSheetCategory* pCategory, CKtvPPropertyPage* pPage, int nIconNum,
                                       int nSelIconNum)
{
    if (pCategory != nullptr)
        pCategory->m_lstPages.AddTail(pPage);
    pPage->m_pCategory = pCategory;
    pPage->m_nIcon = nIconNum;
    pPage->m_nSelIconNum = nSelIconNum;
    AddPage(pPage);
    // The new page is taken to be the last one the sheet holds; before the window exists,
    // CreateNavigationPane adds all pages in a loop instead.
    if (GetSafeHwnd() != nullptr)
        AddPageToNavigation(GetPageCount() - 1);
}

// The title comes from the stock tab control, up to 255 characters, and stays empty when there is
// no tab control. The pane button gets command ID nPage + 1 and uses icon nPage, so page 2 gets
// button ID 3 and icon 2.
void CKtvPPropertySheet::AddPageToNavigation(int nPage)
{
    CPropertyPage* pPage = GetPage(nPage);
    if (pPage == nullptr)
        return;
    CString strTitle;
    if (CTabCtrl* pTabs = GetTabControl(); pTabs != nullptr && pTabs->GetSafeHwnd() != nullptr) {
        TCHAR szText[256] = {};
        TCITEM item = {};
        item.mask = TCIF_TEXT;
        item.pszText = szText;
        item.cchTextMax = 255;
        if (pTabs->GetItem(nPage, &item))
            strTitle = szText;
    }
    if (m_wndPane1.GetSafeHwnd() != nullptr) {
        HICON hIcon = m_Icons.GetSafeHandle() != nullptr ? m_Icons.ExtractIcon(nPage) : nullptr;
        // Without an icon the button shows its title alone, so buttons and pages stay in step.
        if (hIcon == nullptr || !m_wndPane1.AddButton(hIcon, strTitle, (UINT)nPage + 1))
            m_wndPane1.AddImageButton(-1, strTitle, (UINT)nPage + 1);
        // The icon taken out of the image list is released once the button has been added.
        if (hIcon != nullptr)
            ::DestroyIcon(hIcon);
    }
    if (m_wndTree.GetSafeHwnd() != nullptr) {
        // Plain CPropertyPage pages get no tree node, since only the library page can hold a node
        // handle.
        auto* pLibPage = dynamic_cast<CKtvPPropertyPage*>(pPage);
        if (pLibPage == nullptr)
            return;
        const HTREEITEM hParent = pLibPage->m_pCategory != nullptr ? pLibPage->m_pCategory->m_hTreeItem : TVI_ROOT;
        pLibPage->m_hTreeNode = m_wndTree.InsertItem(TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE,
                                                     strTitle, I_IMAGECALLBACK, I_IMAGECALLBACK, 0, 0,
                                                     (LPARAM)pLibPage, hParent, TVI_LAST);
    }
    // With icons present, a tab uses the image at its page index; without them, (UINT)-1.
    if (m_wndTab.GetSafeHwnd() != nullptr)
        m_wndTab.AddTab(pPage, strTitle, m_Icons.GetSafeHandle() != nullptr ? (UINT)nPage : (UINT)-1, FALSE);
}

// --- CKtvPPropertySheet: creation and layout ---------------------------------------------------------

CWnd* CKtvPPropertySheet::CreateNavigationPane()
{
    // Builds only the control that m_look asks for, fills it with every page the sheet already
    // holds, and returns it for OnInitDialog to place. It returns null for the plain tab look or
    // when creation fails.
    switch (m_look) {
    case SHEETLOOK_OUTLOOK: {
        if (!m_wndOutlookBar.Create("", this, CRect(0, 0, 100, 100), 0xE800, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT,
                                    0))
            return nullptr;
        if (CKtvPBaseTabWnd* pTabs = m_wndOutlookBar.GetUnderlinedWindow())
            pTabs->SetHideSingleTab(TRUE);
        // The pane's parent pointer is set before Create, so a button pressed at any time can
        // reach the sheet through OnSendCommand.
        m_wndPane1.m_pParent = this;
        if (!m_wndPane1.Create(m_wndOutlookBar.GetUnderlinedWindow(), 0x50402808, 1, 0))
            return nullptr;
        m_wndPane1.SetOwner(this);
        m_wndPane1.EnableTextLabels(TRUE);
        m_wndOutlookBar.AddTab(&m_wndPane1, TRUE, TRUE, TRUE);
        for (int i = 0; i < GetPageCount(); i++)
            AddPageToNavigation(i);
        return &m_wndOutlookBar;
    }
    case SHEETLOOK_TREE: {
        CRect rect(0, 0, 100, 100);
        if (!m_wndTree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS,
                              rect, this, idTree))
            return nullptr;
        m_wndTree.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        if (m_Icons.GetSafeHandle() != nullptr) {
            // The same image list serves as both the normal and the state image list.
            m_wndTree.SetImageList(&m_Icons, TVSIL_NORMAL);
            m_wndTree.SetImageList(&m_Icons, TVSIL_STATE);
        }
        // All categories go in before any page, so every page node finds its category's item
        // already there.
        for (POSITION pos = m_lstTreeCategories.GetHeadPosition(); pos != nullptr;)
            AddCategoryDepthFirst(m_lstTreeCategories.GetNext(pos));
        for (int i = 0; i < GetPageCount(); i++)
            AddPageToNavigation(i);
        return &m_wndTree;
    }
    case SHEETLOOK_SLANTED_TABS: {
        m_wndTab.m_pParent = this;
        if (!m_wndTab.Create(CKtvPTabWnd::TABSTYLE_SLANTED, CRect(0, 0, 100, 100), this, 102,
                             CKtvPTabWnd::LOCATION_TOP, FALSE))
            return nullptr;
        // Tab swapping is turned off so that tab positions keep matching page indexes, which
        // SetActiveTab and RemovePage rely on.
        m_wndTab.m_bEnableTabSwap = FALSE;
        if (m_Icons.GetSafeHandle() != nullptr)
            m_wndTab.SetImageList(m_Icons.GetSafeHandle());
        for (int i = 0; i < GetPageCount(); i++)
            AddPageToNavigation(i);
        // Re-selecting the current page brings the new tabs into line with it.
        SetActivePage(GetActiveIndex());
        return &m_wndTab;
    }
    default:
        return nullptr;
    }
}

// Parents go in before their children, because AddCategoryToTree reads the parent's m_hTreeItem.
void CKtvPPropertySheet::AddCategoryDepthFirst(CKtvPPropSheetCategory* pCategory)
{
    AddCategoryToTree(pCategory);
    for (POSITION pos = pCategory->m_lstSubCategories.GetHeadPosition(); pos != nullptr;)
        AddCategoryDepthFirst(pCategory->m_lstSubCategories.GetNext(pos));
}

// The base result is always returned, whatever the layout does. With no navigation control, or no
// stock tab control, the sheet keeps its stock layout.
BOOL CKtvPPropertySheet::OnInitDialog()
{
    const BOOL bResult = CPropertySheet::OnInitDialog();
    CWnd* pNavigation = CreateNavigationPane();
    CTabCtrl* pTabs = GetTabControl();
    if (pNavigation == nullptr || pTabs == nullptr || pTabs->GetSafeHwnd() == nullptr)
        return bResult;

    // The slanted tabs take over the stock tab strip's place, widened by 2 pixels on each side,
    // and the stock strip is hidden and leaves the tab order.
    if (m_look == SHEETLOOK_SLANTED_TABS) {
        CRect rectTabs;
        pTabs->GetWindowRect(rectTabs);
        ScreenToClient(rectTabs);
        rectTabs.InflateRect(2, 0);
        m_wndTab.MoveWindow(rectTabs);
        pTabs->ModifyStyle(WS_TABSTOP, 0);
        pTabs->ShowWindow(SW_HIDE);
        if (pTabs->GetItemCount() > 0)
            m_wndTab.SetActiveTab(GetActiveIndex());
        return bResult;
    }

    pTabs->ModifyStyle(WS_TABSTOP, 0);
    CRect rectItem;
    pTabs->GetItemRect(0, rectItem);
    // h is the height of the tab row plus 5. For a 400x300 window with 20-pixel tabs, h = 25, cx =
    // 400 + 100 = 500 and cy = 300 + 15 - 25 = 290.
    const int h = rectItem.Height() + 5;
    CRect rectWindow;
    GetWindowRect(rectWindow);
    const int cx = rectWindow.Width() + m_nBarWidth;
    const int cy = rectWindow.Height() + 15 - h;
    if (GetStyle() & WS_CHILD) {
        SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        // Grown around its centre, on the work area: a sheet opened centred on
        // its owner stays centred with the navigation bar added.
        CRect rectWork;
        if (!::SystemParametersInfo(SPI_GETWORKAREA, 0, &rectWork, 0))
            rectWork.SetRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
        // Half the added width goes to the left, and the result is clamped into the work area. In
        // the example the window moves left by (500 - 400) / 2 = 50, unless that would leave the
        // work area.
        const int x = std::max<int>(rectWork.left,
                                    std::min<int>(rectWindow.left - (cx - rectWindow.Width()) / 2, rectWork.right - cx));
        const int y = std::max<int>(rectWork.top,
                                    std::min<int>(rectWindow.top - (cy - rectWindow.Height()) / 2, rectWork.bottom - cy));
        SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    CRect rectClient;
    GetClientRect(rectClient);
    // The stock tab control is moved up by h, which puts its tab row above the client area so only
    // its page area shows, and it starts right of the navigation bar.
    pTabs->SetWindowPos(nullptr, m_nBarWidth, -h, rectClient.Width() - m_nBarWidth, rectClient.Height() - 10,
                        SWP_NOZORDER | SWP_NOACTIVATE);
    CRect rectTabs;
    pTabs->GetWindowRect(rectTabs);
    ScreenToClient(rectTabs);
    // The navigation control fills the bar from the top down to the bottom of the tab control, 1
    // pixel in from each side.
    CRect rectNav(rectClient.left, rectClient.top, rectClient.left + m_nBarWidth, rectTabs.bottom);
    rectNav.DeflateRect(1, 1);
    pNavigation->SetWindowPos(nullptr, rectNav.left, rectNav.top, rectNav.Width(), rectNav.Height(),
                              SWP_NOZORDER | SWP_NOACTIVATE);
    // Re-activating the current page sizes it to the tab control's new area.
    SetActivePage(GetActivePage());

    // The buttons sit 5 pixels above the bottom, the last 5 pixels from the right.
    std::vector<CWnd*> buttons;
    // Apply and Help take part only when the sheet's flags show them.
    std::vector<UINT> ids = {(UINT)IDOK, (UINT)IDCANCEL};
    if (!(m_psh.dwFlags & PSH_NOAPPLYNOW))
        ids.push_back((UINT)ID_APPLY_NOW);
    if (m_psh.dwFlags & PSH_HASHELP)
        ids.push_back((UINT)IDHELP);
    for (UINT nID : ids) {
        CWnd* pButton = GetDlgItem(nID);
        if (pButton != nullptr && pButton->GetSafeHwnd() != nullptr)
            buttons.push_back(pButton);
    }
    if (buttons.empty())
        return bResult;
    int nRight = INT_MIN;
    for (CWnd* pButton : buttons) {
        CRect rect;
        pButton->GetWindowRect(rect);
        ScreenToClient(rect);
        nRight = std::max<int>(nRight, rect.right);
    }
    // Every button moves by the same dx, so their spacing is kept. For a client right edge of 500
    // and a rightmost button ending at 390, dx = 105.
    const int dx = rectClient.right - 5 - nRight;
    for (CWnd* pButton : buttons) {
        CRect rect;
        pButton->GetWindowRect(rect);
        ScreenToClient(rect);
        pButton->SetWindowPos(nullptr, rect.left + dx, rectClient.bottom - 5 - rect.Height(), 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return bResult;
}

// --- CKtvPPropertySheet: following the active page -------------------------------------------------

void CKtvPPropertySheet::OnActivatePage(CPropertyPage* pPage)
{
    // The old pane button is unchecked now, and the new one is checked later by the posted
    // message, once this activation has finished.
    if (m_wndPane1.GetSafeHwnd() != nullptr) {
        if (m_nActivePage >= 0) {
            if (CKtvPToolbarButton* pOld = m_wndPane1.GetButton(m_nActivePage)) {
                pOld->m_nStyle &= ~TBBS_CHECKED;
                m_wndPane1.InvalidateButton(m_nActivePage);
            }
        }
        m_nActivePage = GetPageIndex(pPage);
        PostMessage(UM_AFTERACTIVATEPAGE);
    }
    // m_bIsInSelectTree is set while OnSelectTree drives the change, so the tree is not
    // re-selected in the middle of its own selection change.
    if (m_wndTree.GetSafeHwnd() != nullptr && !m_bIsInSelectTree) {
        if (auto* pLibPage = dynamic_cast<CKtvPPropertyPage*>(pPage); pLibPage != nullptr && pLibPage->m_hTreeNode) {
            m_wndTree.SelectItem(pLibPage->m_hTreeNode);
            m_wndTree.EnsureVisible(pLibPage->m_hTreeNode);
        }
    }
    if (m_wndTab.GetSafeHwnd() != nullptr) {
        const int iTab = GetPageIndex(pPage);
        if (iTab >= 0 && m_wndTab.GetActiveTab() != iTab) {
            // The base class version only moves the tab; CKtvPPropSheetTab::SetActiveTab would ask
            // the sheet to switch pages again.
            m_wndTab.CKtvPTabWnd::SetActiveTab(iTab);
            m_wndTab.EnsureVisible(iTab);
        }
    }
}

LRESULT CKtvPPropertySheet::OnAfterActivatePage(WPARAM, LPARAM)
{
    // Nothing happens when there is no pane or no button at m_nActivePage.
    CKtvPToolbarButton* pButton = m_wndPane1.GetSafeHwnd() != nullptr ? m_wndPane1.GetButton(m_nActivePage) : nullptr;
    if (pButton == nullptr)
        return 0;
    pButton->m_nStyle |= TBBS_CHECKED;
    m_wndPane1.InvalidateButton(m_nActivePage);
    CRect rectPane;
    m_wndPane1.GetClientRect(rectPane);
    // A button as tall as the pane or taller can never fit, so no scrolling is tried.
    if (pButton->m_rect.Height() >= rectPane.Height())
        return 0;
    // One step at a time until the button fits or the pane stops moving.
    for (;;) {
        const CRect rectBefore = pButton->m_rect;
        if (pButton->m_rect.top < rectPane.top)
            m_wndPane1.ScrollUp();
        else if (pButton->m_rect.bottom > rectPane.bottom)
            m_wndPane1.ScrollDown();
        else
            break;
        // An unchanged rectangle means the pane could not scroll any further, and this check ends
        // the loop.
        if (pButton->m_rect == rectBefore)
            break;
    }
    return 0;
}

// Turns a tree selection into a page switch. A page node activates that page. A category node
// follows the path that its categories remember down to a page, and the tree's expansion then
// follows the page's category chain.
void CKtvPPropertySheet::OnSelectTree(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    const HTREEITEM hItem = m_wndTree.GetSelectedItem();
    if (hItem == nullptr)
        return;
    m_bIsInSelectTree = TRUE;
    auto* pOldPage = dynamic_cast<CKtvPPropertyPage*>(GetActivePage());
    CKtvPPropSheetCategory* pOldCategory = pOldPage != nullptr ? pOldPage->m_pCategory : nullptr;

    CObject* pObject = reinterpret_cast<CObject*>(m_wndTree.GetItemData(hItem));
    CKtvPPropertyPage* pNewPage = nullptr;
    if (auto* pPage = dynamic_cast<CKtvPPropertyPage*>(pObject)) {
        if (pPage != pOldPage) {
            // When the page refuses, the tree selection goes back to the old page's node and
            // nothing else changes.
            if (!SetActivePage(pPage)) {
                if (pOldPage != nullptr && pOldPage->m_hTreeNode != nullptr)
                    m_wndTree.SelectItem(pOldPage->m_hTreeNode);
                m_bIsInSelectTree = FALSE;
                return;
            }
        }
        pNewPage = pPage;
        // Every category on the way up remembers the way down to this page.
        HTREEITEM hBelow = pPage->m_hTreeNode;
        // For page P in category B inside A, B remembers P's node and A remembers B's item, so
        // clicking A later leads back to P.
        for (CKtvPPropSheetCategory* pCategory = pPage->m_pCategory; pCategory != nullptr;
             pCategory = pCategory->m_pParentCategory) {
            pCategory->m_hLastSelectedItem = hBelow;
            hBelow = pCategory->m_hTreeItem;
        }
    } else if (auto* pCategory = dynamic_cast<CKtvPPropSheetCategory*>(pObject)) {
        CKtvPPropSheetCategory* pLevel = pCategory;
        while (pNewPage == nullptr && pLevel != nullptr) {
            // A category never visited descends through first sub-categories until one holds
            // pages; if none does, no page is chosen.
            if (pLevel->m_hLastSelectedItem == nullptr) {
                // Never visited: the first page of the first leaf below.
                while (pLevel->m_lstPages.IsEmpty() && !pLevel->m_lstSubCategories.IsEmpty())
                    pLevel = pLevel->m_lstSubCategories.GetHead();
                if (!pLevel->m_lstPages.IsEmpty())
                    pNewPage = pLevel->m_lstPages.GetHead();
                break;
            }
            // A remembered item is either a page, which ends the walk, or a category, where the
            // walk goes on; any other item data makes pLevel null and ends it.
            CObject* pNext = reinterpret_cast<CObject*>(m_wndTree.GetItemData(pLevel->m_hLastSelectedItem));
            if (auto* pPage = dynamic_cast<CKtvPPropertyPage*>(pNext))
                pNewPage = pPage;
            else
                pLevel = dynamic_cast<CKtvPPropSheetCategory*>(pNext);
        }
        // A refused switch clears pNewPage, so neither icons nor expansion change.
        if (pNewPage != nullptr && pNewPage != pOldPage && !SetActivePage(pNewPage))
            pNewPage = nullptr;
    }

    if (pNewPage != nullptr) {
        // Both nodes are repainted so that OnGetDispInfo hands out the active and the inactive
        // icon again.
        if (pOldPage != nullptr && pOldPage->m_hTreeNode != nullptr)
            InvalidateTreeItem(pOldPage->m_hTreeNode);
        if (pNewPage->m_hTreeNode != nullptr)
            InvalidateTreeItem(pNewPage->m_hTreeNode);
        // The old chain is collapsed before the new one is expanded, so an ancestor shared by both
        // ends up open.
        if (pNewPage->m_pCategory != pOldCategory) {
            for (CKtvPPropSheetCategory* p = pOldCategory; p != nullptr; p = p->m_pParentCategory)
                m_wndTree.Expand(p->m_hTreeItem, TVE_COLLAPSE);
            for (CKtvPPropSheetCategory* p = pNewPage->m_pCategory; p != nullptr; p = p->m_pParentCategory)
                m_wndTree.Expand(p->m_hTreeItem, TVE_EXPAND);
        }
    }
    m_bIsInSelectTree = FALSE;
}

// FALSE asks for the whole row, not only the text, so the icon area is repainted too.
void CKtvPPropertySheet::InvalidateTreeItem(HTREEITEM hItem)
{
    CRect rect;
    if (m_wndTree.GetItemRect(hItem, rect, FALSE))
        m_wndTree.InvalidateRect(rect);
}

// The same index goes into both the normal and the selected image, so the tree's own selection
// never swaps icons. The active page shows m_nSelIconNum and an expanded category its
// m_nSelectedIcon. An item that is neither a page nor a category gets -1.
void CKtvPPropertySheet::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    auto* pInfo = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
    CObject* pObject = reinterpret_cast<CObject*>(pInfo->item.lParam);
    int nImage = -1;
    if (auto* pPage = dynamic_cast<CKtvPPropertyPage*>(pObject))
        nImage = pPage == GetActivePage() ? pPage->m_nSelIconNum : pPage->m_nIcon;
    else if (auto* pCategory = dynamic_cast<CKtvPPropSheetCategory*>(pObject))
        nImage = (m_wndTree.GetItemState(pInfo->item.hItem, TVIS_EXPANDED) & TVIS_EXPANDED) ? pCategory->m_nSelectedIcon
                                                                                              : pCategory->m_nIcon;
    pInfo->item.iImage = nImage;
    pInfo->item.iSelectedImage = nImage;
}

// --- CKtvPPropertySheet: removing -------------------------------------------------------------------

void CKtvPPropertySheet::RemovePage(CPropertyPage* pPage)
{
    // The pane's button goes by the index the page had.
    const int nPage = GetPageIndex(pPage);
    // The index was read before the base removal, because once removed the page no longer has one.
    // The pane button is then found by that index and removed by its command ID.
    CPropertySheet::RemovePage(pPage);
    if (m_wndPane1.GetSafeHwnd() != nullptr && nPage >= 0) {
        if (CKtvPToolbarButton* pButton = m_wndPane1.GetButton(nPage))
            m_wndPane1.RemoveButton(pButton->m_nID);
    }
    if (m_wndTab.GetSafeHwnd() != nullptr && nPage >= 0)
        m_wndTab.RemoveTab(nPage);
    if (m_look == SHEETLOOK_TREE)
        OnRemoveTreePage(pPage);
}

// FALSE for pages that are not library pages, which have no tree node or category. The node handle
// is cleared so that no later call deletes a stale item, and the page leaves its category's list.
BOOL CKtvPPropertySheet::OnRemoveTreePage(CPropertyPage* pPage)
{
    auto* pLibPage = dynamic_cast<CKtvPPropertyPage*>(pPage);
    if (pLibPage == nullptr)
        return FALSE;
    if (pLibPage->m_hTreeNode != nullptr && m_wndTree.GetSafeHwnd() != nullptr)
        m_wndTree.DeleteItem(pLibPage->m_hTreeNode);
    pLibPage->m_hTreeNode = nullptr;
    if (CKtvPPropSheetCategory* pCategory = pLibPage->m_pCategory) {
        if (POSITION pos = pCategory->m_lstPages.Find(pLibPage))
            pCategory->m_lstPages.RemoveAt(pos);
    }
    return TRUE;
}

// --- CKtvPPropertySheet: keys and activation --------------------------------------------------------

BOOL CKtvPPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    // The helper gets first look at every message, the same as on the pages.
    if (m_Impl.PreTranslateMessage(pMsg))
        return TRUE;
    return CPropertySheet::PreTranslateMessage(pMsg);
}

void CKtvPPropertySheet::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    // The helper sees the activation before the base handler.
    m_Impl.OnActivate(nState, pWndOther);
    CPropertySheet::OnActivate(nState, pWndOther, bMinimized);
}

BOOL CKtvPPropertySheet::OnNcActivate(BOOL bActive)
{
    // As on the pages, the result comes from DefWindowProc once the helper has been told of the
    // state.
    m_Impl.OnNcActivate(bActive);
    return (BOOL)DefWindowProc(WM_NCACTIVATE, bActive, 0L);
}

void CKtvPPropertySheet::OnDestroy()
{
    // The helper's teardown runs before the base handler while the window still exists.
    m_Impl.OnDestroy();
    CPropertySheet::OnDestroy();
}
