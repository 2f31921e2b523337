/*
 * Keeps a docking tool box whose outlook-style pages bar shows one tab per page, each page a
 * column of flat, check-style buttons cut from one bitmap strip, one button per tool. AddToolsPage
 * makes the page from a runtime class, SetImages builds its buttons and labels, and the page is
 * then added as a tab and linked back to the tool box. A click checks the tool, unchecks the last
 * one and makes the tool box post WM_COMMAND to its owner. The outlook bar's page scroll shifts
 * the active page's first visible tool, and m_nOverflowRows decides whether scrolling down stays
 * enabled.
 */
#include "ui/controls/KtvPToolBox.h"

#include <algorithm>

#include "platform/comctl/commctrl.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/WindowEnd.h"
#include "ui/controls/KtvPButton.h"
#include "ui/controls/KtvPOutlookWnd.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPVisualManager.h"

// --- CKtvPToolBoxPage ------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CKtvPToolBoxPage, CKtvPControlBar)

BEGIN_MESSAGE_MAP(CKtvPToolBoxPage, CKtvPControlBar)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CKtvPToolBoxPage::CKtvPToolBoxPage()
    : m_sizeToolImage(0, 0), m_iSelectedTool(-1), m_pToolBox(nullptr), m_iFirstVisibleTool(0), m_nOverflowRows(0)
{
}

// The page owns its tool buttons.
CKtvPToolBoxPage::~CKtvPToolBoxPage()
{
    // Every button was made with CreateObject in SetImages, so the page deletes each one here.
    for (INT_PTR i = 0; i < m_arToolButtons.GetSize(); i++)
        delete m_arToolButtons[i];
    m_arToolButtons.RemoveAll();
}

CKtvPButton* CKtvPToolBoxPage::GetButton(int iIndex) const
{
    // Any index outside 0..count-1 gives nullptr.
    if (iIndex < 0 || iIndex >= m_arToolButtons.GetSize())
        return nullptr;
    return m_arToolButtons[iIndex];
}

BOOL CKtvPToolBoxPage::SetImages(UINT uiBmpResID, int cxImage, const CStringList& lstLabels,
                                 CRuntimeClass* pButtonClass)
{
    // LR_LOADMAP3DCOLORS maps the bitmap's grey shades to the current 3-D colors.
    HBITMAP hbmp = (HBITMAP)::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(uiBmpResID), IMAGE_BITMAP, 0, 0,
                                        LR_CREATEDIBSECTION | LR_LOADMAP3DCOLORS);
    // A zero or negative tool width fails before any button is made, and the bitmap is still
    // freed.
    if (hbmp == nullptr || cxImage <= 0) {
        if (hbmp != nullptr)
            ::DeleteObject(hbmp);
        return FALSE;
    }
    BITMAP bmp{};
    ::GetObject(hbmp, sizeof bmp, &bmp);
    // Each tool image is cxImage wide and as tall as the whole strip.
    m_sizeToolImage = CSize(cxImage, bmp.bmHeight);

    UINT nColorFlag = ILC_COLOR4;
    switch (bmp.bmBitsPixel) {
    case 8: nColorFlag = ILC_COLOR8; break;
    case 16: nColorFlag = ILC_COLOR16; break;
    case 24: nColorFlag = ILC_COLOR24; break;
    case 32: nColorFlag = ILC_COLOR32; break;
    // Depths other than 8, 16, 24 or 32 fall back to a 4-bit list.
    default: break;
    }
    HIMAGELIST hImages = ImageList_Create(cxImage, bmp.bmHeight, nColorFlag | ILC_MASK, 0, 0);
    if (hImages == nullptr) {
        ::DeleteObject(hbmp);
        return FALSE;
    }
    // Pixels in the button face color become transparent, and the list cuts the strip into
    // cxImage-wide images.
    ImageList_AddMasked(hImages, hbmp, globalData.clrBtnFace);
    ::DeleteObject(hbmp);

    // Integer division: a 100-pixel strip with cxImage 16 gives 6 tools, and the last 4 pixels are
    // ignored. With fewer labels than tools, the rest have no text; extra labels go unused.
    const int nTools = bmp.bmWidth / cxImage;
    POSITION posLabel = lstLabels.GetHeadPosition();
    for (int i = 0; i < nTools; i++) {
        CObject* pObject = pButtonClass != nullptr ? pButtonClass->CreateObject() : nullptr;
        CKtvPButton* pButton = DYNAMIC_DOWNCAST(CKtvPButton, pObject);
        // A null class or one not derived from CKtvPButton ends the call with FALSE. Buttons
        // already added stay in the array.
        if (pButton == nullptr) {
            delete pObject;
            ImageList_Destroy(hImages);
            return FALSE;
        }
        // Every tool shares id 0xFFFF, so OnCommand tells them apart by window handle.
        pButton->Create(_T(""), WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(0, 0, 0, 0), this, 0xFFFF);
        pButton->m_FlatStyle = CKtvPButton::BUTTONSTYLE_FLAT;
        pButton->m_TextAlign = CKtvPButton::ALIGN_LEFT;
        pButton->m_ParentBackground = TRUE;
        pButton->m_DrawFocus = FALSE;
        pButton->m_ClickOnButtonDown = TRUE;
        pButton->SetImage(ImageList_GetIcon(hImages, i, ILD_NORMAL), TRUE, nullptr, nullptr);
        if (posLabel != nullptr)
            pButton->SetWindowText(lstLabels.GetNext(posLabel));
        // The first tool starts selected and checked.
        if (i == 0) {
            m_iSelectedTool = 0;
            pButton->SendMessage(BM_SETCHECK, 1);
        }
        m_arToolButtons.Add(pButton);
    }
    // Destroying the list is done only after every icon has been taken from it.
    ImageList_Destroy(hImages);
    return TRUE;
}

void CKtvPToolBoxPage::AdjustLayout()
{
    // Reset first, so an empty or windowless page reports no overflow.
    m_nOverflowRows = 0;
    if (m_arToolButtons.GetSize() == 0 || GetSafeHwnd() == nullptr)
        return;
    CRect rectClient;
    GetClientRect(rectClient);
    // Example: a 16-pixel image and 13-pixel text give rows of 22.
    const int nRowHeight = std::max(globalData.m_nTextHeight, (int)m_sizeToolImage.cy + 6);
    int y = rectClient.top + 6;
    const UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE;
    for (int i = 0; i < (int)m_arToolButtons.GetSize(); i++) {
        CKtvPButton* pButton = m_arToolButtons[i];
        if (i < m_iFirstVisibleTool) {
            // Tools scrolled off above collapse to zero size at the origin.
            pButton->SetWindowPos(nullptr, 0, 0, 0, 0, nFlags);
        } else {
            // A row that would cross the bottom is hidden, not clipped.
            if (rectClient.bottom >= y + nRowHeight)
                pButton->SetWindowPos(nullptr, rectClient.left, y, rectClient.Width(), nRowHeight, nFlags);
            else
                pButton->SetWindowPos(nullptr, 0, 0, 0, 0, nFlags);
            y += nRowHeight;
            // Example: client 0..100 with 22-pixel rows starting at 6 ends rows at 28, 50, 72, 94
            // and 116. The fifth row is hidden, and its y of 116 counts one overflow row.
            if (y >= rectClient.bottom)
                m_nOverflowRows++;
        }
        // Erased and repainted at once, because the buttons draw over their parent's background.
        pButton->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

BOOL CKtvPToolBoxPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    for (int i = 0; i < (int)m_arToolButtons.GetSize(); i++) {
        if (m_arToolButtons[i]->GetSafeHwnd() != (HWND)lParam)
            continue;
        // A mouse click notifies at the press and again at the release: the
        // press is the click, the release of the same tool is its echo.
        const bool bButtonDown = (::GetKeyState(VK_LBUTTON) & 0x8000) != 0;
        if (!bButtonDown && m_hwndPressedTool == (HWND)lParam) {
            m_hwndPressedTool = nullptr;
            return TRUE;
        }
        // Only a press is remembered, so clicks made without the mouse each select a tool.
        m_hwndPressedTool = bButtonDown ? (HWND)lParam : nullptr;
        if (m_iSelectedTool >= 0 && m_iSelectedTool < (int)m_arToolButtons.GetSize())
            m_arToolButtons[m_iSelectedTool]->SendMessage(BM_SETCHECK, 0);
        m_iSelectedTool = i;
        m_arToolButtons[i]->SendMessage(BM_SETCHECK, 1);
        // m_pToolBox is set only after the page becomes a tab, so earlier clicks only change the
        // check.
        if (m_pToolBox != nullptr)
            m_pToolBox->OnClickTool(m_pToolBox->GetPageIndex(this), i);
        return TRUE;
    }
    return CKtvPControlBar::OnCommand(wParam, lParam);
}

BOOL CKtvPToolBoxPage::OnEraseBkgnd(CDC* pDC)
{
    CRect rectClient;
    GetClientRect(rectClient);
    // Returning TRUE keeps the default erase from painting over the look's background.
    CKtvPVisualManager::GetInstance()->OnFillBarBackground(pDC, this, rectClient, rectClient);
    return TRUE;
}

void CKtvPToolBoxPage::OnSize(UINT nType, int cx, int cy)
{
    CKtvPControlBar::OnSize(nType, cx, cy);
    // Any resize scrolls back to the first tool before the rows are laid out again.
    m_iFirstVisibleTool = 0;
    AdjustLayout();
}

void CKtvPToolBoxPage::OnNcDestroy()
{
    CKtvPControlBar::OnNcDestroy();
    // The page object is removed here, at its last message.
    AfxDestroyAndDelete(this);  // once its own messages further up have returned
}

// --- CKtvPToolBoxOutlookBar ------------------------------------------------------------------------

CKtvPToolBoxOutlookBar::~CKtvPToolBoxOutlookBar() = default;

void CKtvPToolBoxOutlookBar::OnActiveTabChanged(int iNewTab)
{
    // Forwarded only when the parent really is a tool box.
    if (CKtvPToolBox* pToolBox = DYNAMIC_DOWNCAST(CKtvPToolBox, GetParent()))
        pToolBox->OnActivatePage(iNewTab);
}

void CKtvPToolBoxOutlookBar::OnPageScroll(BOOL bDown)
{
    if (CKtvPToolBox* pToolBox = DYNAMIC_DOWNCAST(CKtvPToolBox, GetParent()))
        pToolBox->ScrollActivePage(bDown);
}

// --- CKtvPToolBox ----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CKtvPToolBox, CKtvPDockingControlBar)

BEGIN_MESSAGE_MAP(CKtvPToolBox, CKtvPDockingControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CKtvPToolBox::CKtvPToolBox() = default;

// The outlook bar member goes first, then the docking bar.
CKtvPToolBox::~CKtvPToolBox() = default;

// Both arguments are ignored. The owner, or else the parent, gets the tool box's own id and
// handle, posted so it arrives after the click has finished.
void CKtvPToolBox::OnClickTool(int /*nPage*/, int /*nIndex*/)
{
    CWnd* pOwner = GetOwner();
    if (pOwner == nullptr)
        pOwner = GetParent();
    if (pOwner != nullptr)
        pOwner->PostMessage(WM_COMMAND, MAKEWPARAM(LOWORD(GetDlgCtrlID()), 0), (LPARAM)GetSafeHwnd());
}

namespace {

CKtvPOutlookWnd* ToolBoxOutlookWnd(CKtvPOutlookBar& bar)
{
    // nullptr when the pages bar's inner window is not a CKtvPOutlookWnd.
    return DYNAMIC_DOWNCAST(CKtvPOutlookWnd, bar.GetUnderlinedWindow());
}

}  // namespace

void CKtvPToolBox::OnActivatePage(int /*nPage*/)
{
    // Uses the page that is really active, not nPage. The second flag is always FALSE here, while
    // ScrollActivePage passes whether the page is scrolled.
    CKtvPToolBoxPage* pPage = GetPage(GetActivePage());
    CKtvPOutlookWnd* pOutlook = ToolBoxOutlookWnd(m_wndPagesBar);
    if (pPage != nullptr && pOutlook != nullptr)
        pOutlook->EnableScrollButtons(TRUE, FALSE, pPage->m_nOverflowRows > 0);
}

void CKtvPToolBox::ScrollActivePage(BOOL bDown)
{
    CKtvPToolBoxPage* pPage = GetPage(GetActivePage());
    if (pPage == nullptr)
        return;
    // Moves by one tool. AdjustLayout recounts m_nOverflowRows before the buttons are enabled from
    // it.
    pPage->m_iFirstVisibleTool += bDown ? 1 : -1;
    pPage->AdjustLayout();
    if (CKtvPOutlookWnd* pOutlook = ToolBoxOutlookWnd(m_wndPagesBar))
        pOutlook->EnableScrollButtons(TRUE, pPage->m_iFirstVisibleTool > 0, pPage->m_nOverflowRows > 0);
}

BOOL CKtvPToolBox::AddToolsPage(LPCTSTR lpszPageName, UINT uiBmpResID, int nImageWidth, LPCTSTR lpszLabels,
                                CRuntimeClass* pPageClass, CRuntimeClass* pButtonClass)
{
    CStringList lstLabels;
    // Labels come as one string with one label per line.
    SplitLabels(lpszLabels, lstLabels);
    return AddToolsPageFromList(lpszPageName, uiBmpResID, nImageWidth, lstLabels, pPageClass, pButtonClass);
}

BOOL CKtvPToolBox::AddToolsPageFromList(LPCTSTR lpszPageName, UINT uiBmpResID, int nImageWidth,
                                        const CStringList& lstLabels, CRuntimeClass* pPageClass,
                                        CRuntimeClass* pButtonClass)
{
    // Checked the same way as the button class in SetImages.
    CObject* pObject = pPageClass != nullptr ? pPageClass->CreateObject() : nullptr;
    CKtvPToolBoxPage* pPage = DYNAMIC_DOWNCAST(CKtvPToolBoxPage, pObject);
    if (pPage == nullptr) {
        delete pObject;
        return FALSE;
    }
    pPage->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0, 9);
    pPage->SetWindowText(lpszPageName);
    if (!pPage->SetImages(uiBmpResID, nImageWidth, lstLabels, pButtonClass)) {
        // The page deletes itself as its window goes; a page without a window
        // is deleted here.
        if (pPage->GetSafeHwnd() != nullptr)
            pPage->DestroyWindow();
        else
            delete pPage;
        return FALSE;
    }
    // Linked to the tool box only after it has become a tab. Activating the new last page then
    // refreshes the scroll buttons.
    m_wndPagesBar.AddTab(pPage, TRUE, TRUE, FALSE);
    pPage->m_pToolBox = this;
    OnActivatePage(m_wndPagesBar.GetTabsNum() - 1);
    return TRUE;
}

int CKtvPToolBox::GetActivePage() const
{
    CKtvPBaseTabWnd* pTabWnd = const_cast<CKtvPToolBoxOutlookBar&>(m_wndPagesBar).GetUnderlinedWindow();
    // -1 when the pages bar has no tab window yet.
    return pTabWnd != nullptr ? pTabWnd->GetActiveTab() : -1;
}

int CKtvPToolBox::GetPageIndex(CKtvPToolBoxPage* pPage) const
{
    CKtvPBaseTabWnd* pTabWnd = const_cast<CKtvPToolBoxOutlookBar&>(m_wndPagesBar).GetUnderlinedWindow();
    if (pTabWnd == nullptr)
        return -1;
    // Pages are matched by window handle. A null or windowless page matches the first tab that is
    // not a page or has no window.
    const HWND hwndPage = pPage != nullptr ? pPage->GetSafeHwnd() : nullptr;
    for (int i = 0; i < pTabWnd->GetTabsNum(); i++) {
        CKtvPToolBoxPage* pTabPage = DYNAMIC_DOWNCAST(CKtvPToolBoxPage, pTabWnd->GetTabWnd(i));
        const HWND hwndTab = pTabPage != nullptr ? pTabPage->GetSafeHwnd() : nullptr;
        if (hwndTab == hwndPage)
            return i;
    }
    return -1;
}

CKtvPToolBoxPage* CKtvPToolBox::GetPage(int nPage) const
{
    CKtvPBaseTabWnd* pTabWnd = const_cast<CKtvPToolBoxOutlookBar&>(m_wndPagesBar).GetUnderlinedWindow();
    if (pTabWnd == nullptr || nPage < 0 || nPage >= pTabWnd->GetTabsNum())
        return nullptr;
    return DYNAMIC_DOWNCAST(CKtvPToolBoxPage, pTabWnd->GetTabWnd(nPage));
}

void CKtvPToolBox::SplitLabels(LPCTSTR lpszLabels, CStringList& lstLabels)
{
    const CString strLabels = lpszLabels != nullptr ? lpszLabels : _T("");
    int iStart = 0;
    // Each '\n' ends a label: "A\n\nB" gives "A", "", "B". A trailing '\n' adds nothing, and a
    // null or empty string gives no labels.
    while (iStart < strLabels.GetLength()) {
        const int iEnd = strLabels.Find(_T('\n'), iStart);
        if (iEnd < 0) {
            lstLabels.AddTail(strLabels.Mid(iStart));
            break;
        }
        lstLabels.AddTail(strLabels.Mid(iStart, iEnd - iStart));
        iStart = iEnd + 1;
    }
}

int CKtvPToolBox::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKtvPDockingControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The pages bar is created inside the tool box, and failing to create it fails creation.
    if (!m_wndPagesBar.Create(_T(""), this, CRect(0, 0, 0, 0), 0, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT, 0))
        return -1;
    m_wndPagesBar.SetBarStyle(CBRS_ALIGN_LEFT | CBRS_FLYBY | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC);
    // The bar does not take its caption from the tabs.
    m_wndPagesBar.SetCaptionFromTab(FALSE);
    return 0;
}

void CKtvPToolBox::OnSize(UINT nType, int cx, int cy)
{
    CKtvPDockingControlBar::OnSize(nType, cx, cy);
    // The pages bar always fills the whole client area. The scroll buttons are then updated for
    // the resized page.
    if (m_wndPagesBar.GetSafeHwnd() != nullptr)
        m_wndPagesBar.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    OnActivatePage(GetActivePage());
}
