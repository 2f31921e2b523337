// The property grid window: layout, painting, selection, scrolling, the two
// dividers, the keyboard, tooltips and the routing of input to an open editor.
#include "ui/controls/KtvPPropList.h"

#include "ui/controls/KtvPPropItems.h"

#include <algorithm>
#include <climits>

#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/DragFeedback.h"
#include "platform/mfc/CDialog.h"
#include "ui/commandbars/KtvPMemDC.h"
#include "ui/controls/KtvPPropItems.h"
#include "ui/controls/KtvPSpinButton.h"
#include "ui/frames/KtvPCodes.h"
#include "ui/frames/KtvPDrawManager.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPVisualManager.h"

// Run-time class information for CKtvPPropList, which the message map below extends from CWnd.
IMPLEMENT_DYNAMIC(CKtvPPropList, CWnd)

namespace {
// The message map matches the header's notifications and the editor's combo notifications by these
// child ids.
constexpr UINT kHeaderId = 1;
constexpr UINT kScrollId = 2;
// Equal to the editor id the row classes use, so CBN_SELENDOK and CBN_CLOSEUP from a row's combo
// reach OnSelectCombo and OnCloseCombo.
constexpr UINT kGridEditorId = 3;
// Pixels on either side of a divider that still grab it, giving a grab zone 5 pixels wide.
constexpr int kDividerSlack = 2;
}  // namespace

// TTN_NEEDTEXT is taken for every id from 0 to 0xFFFF, so every tool asks OnNeedTipText for its
// text.
BEGIN_MESSAGE_MAP(CKtvPPropList, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CANCELMODE()
    ON_WM_KILLFOCUS()
    ON_WM_SETFOCUS()
    ON_WM_GETDLGCODE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_STYLECHANGED()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_NOTIFY(HDN_ITEMCHANGED, kHeaderId, OnHeaderItemChanged)
    ON_NOTIFY(HDN_TRACK, kHeaderId, OnHeaderTrack)
    ON_NOTIFY(HDN_ENDTRACK, kHeaderId, OnHeaderEndTrack)
    ON_CBN_SELENDOK(kGridEditorId, OnSelectCombo)
    ON_CBN_CLOSEUP(kGridEditorId, OnCloseCombo)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFF, OnNeedTipText)
END_MESSAGE_MAP()

CKtvPPropList::CKtvPPropList()
    : m_bHeaderCtrl(TRUE),
      m_bDescriptionArea(FALSE),
      m_nDescrHeight(-1),
      m_nTooltipsCount(0),
      m_bAlphabeticMode(FALSE),
      m_bVSDotNetLook(FALSE),
      m_strTrue(_T("True")),
      m_strFalse(_T("False")),
      m_cListDelimeter(_T(',')),
      m_hFont(nullptr),
      m_nHeaderHeight(0),
      m_nRowHeight(0),
      m_nLeftColumnWidth(0),
      m_nVertScrollOffset(0),
      m_nVertScrollTotal(0),
      m_nVertScrollPage(0),
      m_bTracking(FALSE),
      m_bTrackingDescr(FALSE),
      m_pSel(nullptr),
      m_bFocused(FALSE),
      m_clrGray(0),
      m_bControlBarColors(FALSE),
      m_bGroupNameFullWidth(TRUE),
      m_bTrackColumnLive(TRUE),
      m_clrBackground((COLORREF)-1),
      m_clrText((COLORREF)-1),
      m_clrGroupBackground((COLORREF)-1),
      m_clrGroupText((COLORREF)-1),
      m_clrDescriptionBackground((COLORREF)-1),
      m_clrDescriptionText((COLORREF)-1),
      m_clrLine((COLORREF)-1)
{
    // An m_nDescrHeight of -1 means the description height is not yet set; OnNcPaint sizes it once
    // a row height is known. Colours of -1 mean the system colour is used.
    m_rectList.SetRectEmpty();
    m_rectTrackHeader.SetRectEmpty();
    m_rectTrackDescr.SetRectEmpty();
}

CKtvPPropList::~CKtvPPropList()
{
    // The sorted list only points into rows held through m_lstProps, so it is emptied and then
    // each top-level row is deleted.
    m_lstTerminalProps.RemoveAll();
    while (!m_lstProps.IsEmpty()) delete m_lstProps.RemoveHead();
}

BOOL CKtvPPropList::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK, which toggles groups and opens editors.
    return CWnd::Create(AfxRegisterWndClass(CS_DBLCLKS), _T(""), dwStyle, rect, pParentWnd, nID);
}

int CKtvPPropList::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Init runs only after the base create succeeds, so the children are made on a real window.
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    Init();
    return 0;
}

// A window being subclassed rather than created gets its children here; a created one in WM_CREATE.
void CKtvPPropList::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    // pWndInit is set while MFC creates a window through CWnd::Create, in which case OnCreate
    // calls Init. The missing-header test also keeps Init from running twice.
    if (tw::mfc::CurrentThreadState().pWndInit == nullptr && m_wndHeader.GetSafeHwnd() == nullptr) Init();
}

CScrollBar* CKtvPPropList::GetScrollBarCtrl(int nBar) const
{
    // Exposing the child bar lets CWnd scroll calls for SB_VERT reach it instead of a window-style
    // scroll bar.
    if (nBar == SB_VERT && m_wndScrollVert.GetSafeHwnd() != nullptr) return const_cast<CScrollBar*>(&m_wndScrollVert);
    return nullptr;
}

void CKtvPPropList::CreateHeader()
{
    // The header is created at zero size; AdjustLayout places it and SetHeaderWidths sizes its two
    // items.
    m_wndHeader.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kHeaderId);
    HDITEM hdItem = {};
    hdItem.mask = HDI_TEXT | HDI_FORMAT;
    hdItem.fmt = HDF_LEFT;
    hdItem.pszText = (LPTSTR) _T("Property");
    m_wndHeader.InsertItem(0, &hdItem);
    hdItem.pszText = (LPTSTR) _T("Value");
    m_wndHeader.InsertItem(1, &hdItem);
}

void CKtvPPropList::Init()
{
    // The header and the scroll bar must exist before AdjustLayout, which positions them.
    CreateHeader();
    m_wndScrollVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollId);
    m_ToolTip.Create(this, TTS_ALWAYSTIP);
    m_ToolTip.Activate(TRUE);
    if (globalData.m_nTooltipMaxWidth != -1) m_ToolTip.SetMaxTipWidth(globalData.m_nTooltipMaxWidth);
    // The tooltip is put at the top of the z-order, as OnNotify also does on each TTN_SHOW.
    m_ToolTip.SetWindowPos(&wndTop, -1, -1, -1, -1, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CWnd* pParent = GetParent();
    // A grid inside a dialog uses button-face colours, and any other parent, or none, uses bar
    // colours; ShadowColor, OnPaint and DrawDescription all choose by this flag.
    m_bControlBarColors = pParent == nullptr || !pParent->IsKindOf(RUNTIME_CLASS(CDialog));
    AdjustLayout();
    // The bold font for group names and the description title is made from the current font.
    UpdateBoldFont();
}

HFONT CKtvPPropList::GetFontHandle() const
{
    // Without a WM_SETFONT, the stock GUI font is used wherever the grid measures or draws text.
    return m_hFont != nullptr ? m_hFont : (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
}

CBrush* CKtvPPropList::GetBackgroundBrush() const
{
    // A custom brush exists only after SetCustomColors is given a real background; otherwise the
    // global window brush is used.
    if (m_brBackground.GetSafeHandle() != nullptr) return const_cast<CBrush*>(&m_brBackground);
    return &globalData.brWindow;
}

COLORREF CKtvPPropList::ShadowColor() const
{
    return m_bControlBarColors ? globalData.clrBarShadow : globalData.clrBtnShadow;
}

void CKtvPPropList::UpdateBoldFont()
{
    // The old bold font is deleted, then a new one is made from the current face with only the
    // weight changed.
    m_fontBold.DeleteObject();
    LOGFONT lf = {};
    ::GetObject(GetFontHandle(), sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    m_fontBold.CreateFontIndirect(&lf);
}

int CKtvPPropList::LimitColumnWidth(int nWidth) const
{
    CRect rectClient;
    GetClientRect(rectClient);
    // Example: a 300-pixel client with a 17-pixel SM_CXHSCROLL gives a limit of 278. A wanted
    // width of 10 with 18-pixel rows becomes 18, and 400 becomes 278. The upper limit wins when
    // the window is too narrow for both.
    const int nLimit = rectClient.Width() - ::GetSystemMetrics(SM_CXHSCROLL) - 5;
    const int nWanted = std::max(nWidth, m_nRowHeight);
    return nWanted < nLimit ? nWanted : nLimit;
}

void CKtvPPropList::AdjustLayout()
{
    // Setters call this before the window exists; nothing is measured then.
    if (GetSafeHwnd() == nullptr) return;
    {
        CClientDC dc(this);
        HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), GetFontHandle());
        TEXTMETRIC tm = {};
        dc.GetTextMetrics(&tm);
        // Row height is the font's text height plus 4: a tmHeight of 14 gives 18-pixel rows and,
        // with the header on, a 22-pixel header.
        m_nRowHeight = tm.tmHeight + 4;
        ::SelectObject(dc.GetSafeHdc(), hOld);
    }
    CRect rectClient;
    GetClientRect(rectClient);
    m_nHeaderHeight = 0;
    if (m_bHeaderCtrl) {
        m_nHeaderHeight = m_nRowHeight + 4;
        m_wndHeader.SendMessage(WM_SETFONT, (WPARAM)GetFontHandle());
        m_wndHeader.SetWindowPos(nullptr, rectClient.left, rectClient.top, rectClient.Width(), m_nHeaderHeight,
                                 SWP_NOZORDER | SWP_NOACTIVATE);
        SetHeaderWidths();
        m_wndHeader.ShowWindow(SW_SHOWNOACTIVATE);
    } else if (m_wndHeader.GetSafeHwnd() != nullptr) {
        m_wndHeader.ShowWindow(SW_HIDE);
    }
    m_rectList = rectClient;
    m_rectList.top += m_nHeaderHeight;
    // The description area takes space only once m_nDescrHeight has been set, which OnNcPaint does
    // the first time. Its height is kept between one row and the client height less one row.
    if (m_bDescriptionArea && m_nDescrHeight != -1) {
        m_nDescrHeight = std::max(m_nDescrHeight, m_nRowHeight);
        m_nDescrHeight = std::min(m_nDescrHeight, rectClient.Height() - m_nRowHeight);
        m_rectList.bottom -= m_nDescrHeight;
    }
    // The scroll counts are needed before the bar is placed, since a total of 0 hides the bar.
    UpdateScrollBar();
    if (m_wndScrollVert.GetSafeHwnd() != nullptr) {
        if (m_nVertScrollTotal > 0) {
            const int cx = ::GetSystemMetrics(SM_CXHSCROLL);
            // The list loses the bar's width on the right.
            m_rectList.right -= cx;
            m_wndScrollVert.SetWindowPos(nullptr, m_rectList.right, m_rectList.top, cx, m_rectList.Height(),
                                         SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            // A zero-size bar is the hidden state used when all rows fit.
            m_wndScrollVert.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // Rows get new rectangles only after m_rectList is final, and the selected row's button is
    // then put on its new row.
    RepositionItems();
    if (m_pSel != nullptr && m_pSel->HasButton() && !m_pSel->m_Rect.IsRectEmpty()) m_pSel->SetButtonRectFromRow();
    // Everything, children included, is repainted at once.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CKtvPPropList::UpdateScrollBar()
{
    if (m_wndScrollVert.GetSafeHwnd() == nullptr) return;
    // Until rows have a height, all three counts stay zero.
    if (m_nRowHeight != 0) {
        // The page is the number of whole rows that fit, less one. Example: a 200-pixel list with
        // 18-pixel rows fits 11, so the page is 10; with 25 visible rows the total is 25. With 10
        // or fewer rows both are zeroed and the bar is disabled.
        m_nVertScrollPage = m_rectList.Height() / m_nRowHeight - 1;
        m_nVertScrollTotal = GetVisibleRowCount();
        if (m_nVertScrollPage >= m_nVertScrollTotal) {
            m_nVertScrollPage = 0;
            m_nVertScrollTotal = 0;
        }
        // The offset is kept within the new total after rows collapse or the window grows.
        m_nVertScrollOffset = std::min(m_nVertScrollOffset, m_nVertScrollTotal);
    } else {
        m_nVertScrollPage = m_nVertScrollTotal = m_nVertScrollOffset = 0;
    }
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = m_nVertScrollTotal;
    si.nPage = (UINT)m_nVertScrollPage;
    si.nPos = m_nVertScrollOffset;
    m_wndScrollVert.SetScrollInfo(&si, TRUE);
    m_wndScrollVert.EnableScrollBar(m_nVertScrollTotal > 0 ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
    // The bar window itself stays enabled even when its arrows are disabled.
    m_wndScrollVert.EnableWindow();
}

int CKtvPPropList::GetVisibleRowCount() const
{
    // In alphabetic mode the count is the length of the flat list, so that list must be rebuilt
    // before this is read.
    if (m_bAlphabeticMode) return (int)m_lstTerminalProps.GetCount();
    int nCount = 0;
    for (POSITION pos = m_lstProps.GetHeadPosition(); pos != nullptr;)
        nCount += 1 + m_lstProps.GetNext(pos)->GetExpandedCount();
    return nCount;
}

void CKtvPPropList::RepositionItems()
{
    // The flat list is rebuilt on every call, and the tooltip tools with ids 1 to m_nTooltipsCount
    // are removed.
    m_lstTerminalProps.RemoveAll();
    if (m_ToolTip.GetSafeHwnd() != nullptr) {
        for (int i = m_nTooltipsCount; i >= 1; --i) m_ToolTip.DelTool(this, i);
        m_nTooltipsCount = 0;
    }
    // Rows start above the list by the rows scrolled away, and one pixel higher so each row's top
    // line overlaps the line of the row above. Example: list top 22, offset 3 and 18-pixel rows
    // give y = 22 - 54 - 1 = -33.
    int y = m_rectList.top - m_nVertScrollOffset * m_nRowHeight - 1;
    if (m_bAlphabeticMode) {
        // In alphabetic mode each top-level row adds its rows to the flat list, and only the rows
        // in that list are positioned.
        for (POSITION pos = m_lstProps.GetHeadPosition(); pos != nullptr;)
            m_lstProps.GetNext(pos)->AddToSortedList(m_lstTerminalProps);
        for (POSITION pos = m_lstTerminalProps.GetHeadPosition(); pos != nullptr;)
            m_lstTerminalProps.GetNext(pos)->Reposition(y);
    } else {
        for (POSITION pos = m_lstProps.GetHeadPosition(); pos != nullptr;) m_lstProps.GetNext(pos)->Reposition(y);
    }
}

// --- settings ---------------------------------------------------------------------------------------

void CKtvPPropList::EnableHeaderCtrl(BOOL bEnable, LPCTSTR lpszLeftColumn, LPCTSTR lpszRightColumn)
{
    // An open editor is ended before the layout changes under it.
    if (m_pSel != nullptr) m_pSel->EndEdit();
    m_bHeaderCtrl = bEnable;
    // Labels can only be set once the header window exists; before that the defaults from
    // CreateHeader stay.
    if (bEnable && m_wndHeader.GetSafeHwnd() != nullptr) {
        HDITEM hdItem = {};
        hdItem.mask = HDI_TEXT;
        hdItem.pszText = (LPTSTR)lpszLeftColumn;
        m_wndHeader.SetItem(0, &hdItem);
        hdItem.pszText = (LPTSTR)lpszRightColumn;
        m_wndHeader.SetItem(1, &hdItem);
    }
    AdjustLayout();
}

void CKtvPPropList::EnableDescriptionArea(BOOL bEnable)
{
    // AdjustLayout gives the area its space only once m_nDescrHeight has been set.
    m_bDescriptionArea = bEnable;
    AdjustLayout();
}

void CKtvPPropList::SetAlphabeticMode(BOOL bSet)
{
    // A call with the current mode does nothing, so scroll position and selection are kept.
    if (m_bAlphabeticMode == bSet) return;
    m_bAlphabeticMode = bSet;
    // Scrolling returns to the top and the selection is dropped, since the row positions change
    // completely between the two orders.
    m_nVertScrollOffset = 0;
    SelectItem(nullptr);
    if (GetSafeHwnd() != nullptr) {
        // The flat list is filled before AdjustLayout, because the UpdateScrollBar call inside it
        // counts that list before AdjustLayout's own RepositionItems runs.
        if (m_bAlphabeticMode) RepositionItems();
        AdjustLayout();
    }
}

void CKtvPPropList::SetNetLook(BOOL bSet)
{
    // Only a repaint is needed, since DrawList and DrawProperty read the flag.
    m_bVSDotNetLook = bSet;
    if (GetSafeHwnd() != nullptr) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CKtvPPropList::SetCustomColors(COLORREF clrBackground, COLORREF clrText, COLORREF clrGroupBackground,
                                    COLORREF clrGroupText, COLORREF clrDescriptionBackground,
                                    COLORREF clrDescriptionText, COLORREF clrLine)
{
    // An argument of (COLORREF)-1 keeps the system colour for that part; nothing is repainted
    // here.
    m_clrBackground = clrBackground;
    m_clrText = clrText;
    m_clrGroupBackground = clrGroupBackground;
    m_clrGroupText = clrGroupText;
    m_clrDescriptionBackground = clrDescriptionBackground;
    m_clrDescriptionText = clrDescriptionText;
    m_clrLine = clrLine;
    m_brBackground.DeleteObject();
    // No brush is made for -1, so GetBackgroundBrush falls back to the window brush.
    if (clrBackground != (COLORREF)-1) m_brBackground.CreateSolidBrush(clrBackground);
}

void CKtvPPropList::SetBoolLabels(LPCTSTR lpszTrue, LPCTSTR lpszFalse)
{
    // The labels are only stored; the grid does not repaint for them.
    m_strTrue = lpszTrue;
    m_strFalse = lpszFalse;
}

// --- items ------------------------------------------------------------------------------------------

int CKtvPPropList::AddProperty(CKtvPProp* pProp, BOOL bRedraw)
{
    // A row that is already at the top level, or nested under a top-level row, is refused with -1,
    // so a row is never listed twice.
    for (POSITION pos = m_lstProps.GetHeadPosition(); pos != nullptr;) {
        CKtvPProp* pTop = m_lstProps.GetNext(pos);
        if (pTop == pProp || pTop->ContainsItem(pProp)) return -1;
    }
    // The row is given its grid before AdjustLayout positions it.
    pProp->SetOwnerList(this);
    m_lstProps.AddTail(pProp);
    AdjustLayout();
    if (bRedraw && GetSafeHwnd() != nullptr) pProp->Redraw();
    // The result is the new row's top-level index, the index that GetProperty takes.
    return (int)m_lstProps.GetCount() - 1;
}

void CKtvPPropList::RemoveAll()
{
    // The sorted list only points into the items: it goes first, so nothing paints from deleted ones.
    m_lstTerminalProps.RemoveAll();
    // The selection is cleared before the rows are deleted, so no later call uses a deleted row;
    // no layout or repaint follows here.
    m_pSel = nullptr;
    while (!m_lstProps.IsEmpty()) delete m_lstProps.RemoveHead();
    if (m_ToolTip.GetSafeHwnd() != nullptr)
        for (int i = m_nTooltipsCount; i >= 1; --i) m_ToolTip.DelTool(this, i);
    m_nTooltipsCount = 0;
}

CKtvPProp* CKtvPPropList::GetProperty(int nIndex) const
{
    // Only top-level rows are indexed; an index out of range gives nullptr.
    if (nIndex < 0 || nIndex >= (int)m_lstProps.GetCount()) return nullptr;
    return m_lstProps.GetAt(m_lstProps.FindIndex(nIndex));
}

CKtvPProp* CKtvPPropList::HitTest(CPoint pt, int* pnArea) const
{
    // The same list that DrawList walks is searched, and the first row that claims the point wins;
    // pnArea receives which part was hit, such as the expand box, the name or the value.
    const CList<CKtvPProp*, CKtvPProp*>& lst = m_bAlphabeticMode ? m_lstTerminalProps : m_lstProps;
    for (POSITION pos = lst.GetHeadPosition(); pos != nullptr;) {
        CKtvPProp* pHit = lst.GetNext(pos)->HitTest(pt, pnArea);
        if (pHit != nullptr) return pHit;
    }
    return nullptr;
}

void CKtvPPropList::SelectItem(CKtvPProp* pProp, BOOL bRedraw)
{
    // Selecting the current row again does nothing, so an open editor stays open.
    if (m_pSel == pProp) return;
    CKtvPProp* pOld = m_pSel;
    // An edit open on the old row is ended without saving its text.
    if (pOld != nullptr && pOld->m_bInPlaceEdit) EndEditItem(FALSE);
    m_pSel = pProp;
    // OnSelectionChanged runs before the rows' own OnDeselected and OnSelected.
    OnSelectionChanged(pProp, pOld);
    const BOOL bWindow = GetSafeHwnd() != nullptr;
    auto namePart = [this](CKtvPProp* p) {
        CRect rect = p->m_Rect;
        // Only the name column is invalidated for rows with a value column; plain groups and rows
        // without a value column are repainted whole.
        if (!(p->m_bGroup && !p->m_bIsValueList) && p->HasValueColumn()) rect.right = rect.left + m_nLeftColumnWidth;
        return rect;
    };
    if (pOld != nullptr) {
        pOld->OnDeselected(pProp);
        const CRect rectButton = pOld->m_rectButton;
        // The old row's button rectangle is emptied so DrawProperty stops drawing it, and the area
        // the button covered is repainted.
        pOld->m_rectButton.SetRectEmpty();
        if (bRedraw && bWindow) {
            InvalidateRect(namePart(pOld));
            InvalidateRect(rectButton);
        }
    }
    if (pProp != nullptr) {
        pProp->OnSelected(pOld);
        // The new row gets its button only when it has a laid-out rectangle.
        if (pProp->HasButton() && !pProp->m_Rect.IsRectEmpty()) pProp->SetButtonRectFromRow();
        if (bRedraw && bWindow) {
            InvalidateRect(namePart(pProp));
            InvalidateRect(pProp->m_rectButton);
        }
    }
    if (bRedraw && bWindow) {
        if (m_bDescriptionArea) {
            CRect rectClient;
            GetClientRect(rectClient);
            // The description shows the selected row's name and text, so its inner part is
            // repainted on every change.
            CRect rectDescr(rectClient.left, m_rectList.bottom, rectClient.right, rectClient.bottom);
            rectDescr.DeflateRect(4, 4);
            InvalidateRect(rectDescr);
        }
        UpdateWindow();
    }
}

void CKtvPPropList::EnsureVisible(CKtvPProp* pProp)
{
    if (m_nRowHeight == 0 || pProp == nullptr) return;
    // A row already fully inside the list returns at once; the -1 matches the first row's top
    // line.
    if (pProp->m_Rect.top >= m_rectList.top - 1 && pProp->m_Rect.bottom <= m_rectList.bottom) return;
    const CRect rectButton = pProp->m_rectButton;
    // The button is taken off before scrolling so it does not move with the rows, and it is put
    // back afterwards at the row's new position.
    pProp->m_rectButton.SetRectEmpty();
    RedrawWindow(rectButton);
    // A row cut by the top edge scrolls one line up and a row cut by the bottom edge one line
    // down; a row wholly outside jumps so that it becomes the top row. Example: a row 90 pixels
    // below the list's top line with 18-pixel rows moves the offset by 5.
    if (pProp->m_Rect.top < m_rectList.top - 1 && pProp->m_Rect.bottom >= m_rectList.top - 1)
        ScrollTo(SB_LINEUP, 0);
    else if (pProp->m_Rect.bottom > m_rectList.bottom && pProp->m_Rect.top < m_rectList.bottom)
        ScrollTo(SB_LINEDOWN, 0);
    else
        ScrollTo(SB_THUMBPOSITION,
                 m_nVertScrollOffset + (pProp->m_Rect.top - (m_rectList.top - 1)) / std::max(1, m_nRowHeight));
    if (!rectButton.IsRectEmpty()) {
        pProp->SetButtonRectFromRow();
        RedrawWindow(pProp->m_rectButton);
    }
}

// --- painting ---------------------------------------------------------------------------------------

BOOL CKtvPPropList::OnEraseBkgnd(CDC*) { return TRUE; }

void CKtvPPropList::OnPaint()
{
    // OnEraseBkgnd returns TRUE because FillBackground below covers the whole client area.
    CPaintDC dcPaint(this);
    CKtvPMemDC memDC(dcPaint, this);
    CDC* pDC = &memDC.GetDC();
    const COLORREF clrFace = m_bControlBarColors ? globalData.clrBarFace : globalData.clrBtnFace;
    // m_clrGray is recomputed on each paint for DrawList and DrawProperty: a scaled face colour
    // above 8 bits per pixel, and the shadow colour otherwise.
    m_clrGray = globalData.m_nBitsPerPixel > 8 ? CKtvPDrawManager::ScaleColor(clrFace, 94) : ShadowColor();
    CRect rectClient;
    GetClientRect(rectClient);
    FillBackground(pDC, rectClient);
    // The grid font is selected once here and restored at the end; DrawProperty only swaps in the
    // bold font around group names.
    HFONT hOldFont = (HFONT)::SelectObject(pDC->GetSafeHdc(), GetFontHandle());
    pDC->SetTextColor(m_clrText != (COLORREF)-1 ? m_clrText : globalData.clrWindowText);
    pDC->SetBkMode(TRANSPARENT);
    DrawList(pDC);
    if (m_bDescriptionArea) {
        CRect rectDescr(rectClient.left, m_rectList.bottom, rectClient.right, rectClient.bottom);
        rectDescr.DeflateRect(1, 1);
        DrawDescription(pDC, rectDescr);
    }
    ::SelectObject(pDC->GetSafeHdc(), hOldFont);
}

void CKtvPPropList::FillBackground(CDC* pDC, CRect rect) const { pDC->FillRect(rect, GetBackgroundBrush()); }

void CKtvPPropList::DrawList(CDC* pDC)
{
    COLORREF clrLine = m_clrLine;
    // A custom line colour wins; otherwise the .NET look uses m_clrGray and the classic look uses
    // the shadow colour.
    if (clrLine == (COLORREF)-1) clrLine = m_bVSDotNetLook ? m_clrGray : ShadowColor();
    CPen pen(PS_SOLID, 1, clrLine);
    CPen* pOldPen = pDC->SelectObject(&pen);
    // The column divider runs from the list's top line down to its bottom.
    const int x = m_rectList.left + m_nLeftColumnWidth;
    pDC->MoveTo(x, m_rectList.top - 1);
    pDC->LineTo(x, m_rectList.bottom);
    const CList<CKtvPProp*, CKtvPProp*>& lst = m_bAlphabeticMode ? m_lstTerminalProps : m_lstProps;
    for (POSITION pos = lst.GetHeadPosition(); pos != nullptr;)
        if (!DrawProperty(pDC, lst.GetNext(pos))) break;
    pDC->SelectObject(pOldPen);
}

BOOL CKtvPPropList::DrawProperty(CDC* pDC, CKtvPProp* pProp) const
{
    const CRect rectRow = pProp->m_Rect;
    BOOL bDraw = !rectRow.IsRectEmpty();
    // FALSE tells DrawList and the parent rows to stop. Rows above the list and rows with an empty
    // rectangle are not drawn, but their children are still walked.
    if (bDraw && rectRow.top >= m_rectList.bottom) return FALSE;
    if (bDraw && rectRow.bottom < m_rectList.top) bDraw = FALSE;
    if (bDraw) {
        const int xDivider = m_rectList.left + m_nLeftColumnWidth;
        const BOOL bPlainGroup = pProp->m_bGroup && !pProp->m_bIsValueList;
        // In the .NET look the band left of the row's indentation is shaded; a plain group shades
        // its whole row, and a value list only its expand-box square.
        if (m_bVSDotNetLook) {
            CRect rectBand(m_rectList.left, rectRow.top, rectRow.left, std::min(rectRow.bottom, m_rectList.bottom));
            if (bPlainGroup) rectBand.right = rectRow.right;
            if (pProp->m_bIsValueList) rectBand.right = rectRow.left + m_nRowHeight;
            if (!rectBand.IsRectEmpty()) {
                CBrush br(m_clrGroupBackground != (COLORREF)-1 ? m_clrGroupBackground : m_clrGray);
                pDC->FillRect(rectBand, &br);
            }
        }
        COLORREF clrOldText = (COLORREF)-1;
        // A disabled row is drawn in grey text, and the old colour is put back at the end.
        if (!pProp->m_bEnabled) clrOldText = pDC->SetTextColor(globalData.clrGrayedText);
        CRect rectName = rectRow;
        // The name takes the whole row for rows without a value column, and for plain groups when
        // m_bGroupNameFullWidth is set; otherwise it stops at the divider.
        if (!((bPlainGroup && m_bGroupNameFullWidth) || !pProp->HasValueColumn())) rectName.right = xDivider;
        CRgn rgn;
        // Clips at the list's bottom but lays out in the whole row: a row cut by the bottom edge shows its
        // upper part rather than text squeezed (and centred) into the visible strip.
        auto clipTo = [&](CRect rect) {
            CRect rectVisible = rect;
            rectVisible.bottom = std::min(rectVisible.bottom, m_rectList.bottom);
            rgn.DeleteObject();
            rgn.CreateRectRgnIndirect(rectVisible);
            pDC->SelectClipRgn(&rgn);
            return rect;
        };
        if (pProp->m_bGroup) {
            // A full-width plain group in the classic look repaints its row with the background,
            // leaving the top pixel for the grid line.
            if (m_bGroupNameFullWidth && !m_bVSDotNetLook && !pProp->m_bIsValueList) {
                CRect rectFill = rectRow;
                rectFill.top++;
                pDC->FillRect(rectFill, GetBackgroundBrush());
            }
            // The expand box is a square as high as a row at the row's left edge, and the name
            // moves right by the same amount.
            CRect rectExpand(rectRow.left, rectRow.top, rectRow.left + m_nRowHeight, rectRow.bottom);
            pProp->DrawExpandBox(pDC, clipTo(rectExpand));
            rectName.left += m_nRowHeight;
        } else if (!pProp->HasValueColumn()) {
            // A row with no value column that is not a group has its row cleared the same way,
            // since its name spans the whole row.
            CRect rectFill = rectRow;
            rectFill.top++;
            pDC->FillRect(rectFill, GetBackgroundBrush());
        }
        if (!rectName.IsRectEmpty()) {
            const CRect rectClip = clipTo(rectName);
            CFont* pOldFont = nullptr;
            // Only plain groups draw their name in bold.
            if (bPlainGroup) pOldFont = pDC->SelectObject(const_cast<CFont*>(&m_fontBold));
            pProp->DrawName(pDC, rectClip);
            if (pOldFont != nullptr) pDC->SelectObject(pOldFont);
        }
        CRect rectValue = rectRow;
        // The value starts one pixel right of the divider line.
        rectValue.left = xDivider + 1;
        pProp->DrawValue(pDC, clipTo(rectValue));
        // The button is drawn wherever m_rectButton is set; SelectItem sets it for the new
        // selection and empties it for the old one.
        if (!pProp->m_rectButton.IsRectEmpty()) pProp->DrawButton(pDC, pProp->m_rectButton);
        // Clipping is removed before the row's bottom line is drawn, so the line runs across the
        // whole list width.
        pDC->SelectClipRgn(nullptr);
        pDC->MoveTo(m_rectList.left, rectRow.bottom);
        pDC->LineTo(m_rectList.right, rectRow.bottom);
        if (clrOldText != (COLORREF)-1) pDC->SetTextColor(clrOldText);
    }
    // Children are walked under an expanded row. In alphabetic mode only a value list's sub-items
    // are walked here; the other rows are drawn from the flat list.
    if (pProp->m_bExpanded || m_bAlphabeticMode) {
        if (m_bAlphabeticMode && !pProp->m_bIsValueList) return TRUE;
        for (POSITION pos = pProp->m_lstSubItems.GetHeadPosition(); pos != nullptr;)
            if (!DrawProperty(pDC, pProp->m_lstSubItems.GetNext(pos))) return FALSE;
    }
    return TRUE;
}

void CKtvPPropList::DrawDescription(CDC* pDC, CRect rect)
{
    // A custom description background wins; otherwise the face brush that matches the grid's
    // colour set is used.
    if (m_clrDescriptionBackground != (COLORREF)-1) {
        CBrush br(m_clrDescriptionBackground);
        pDC->FillRect(rect, &br);
    } else {
        pDC->FillRect(rect, m_bControlBarColors ? &globalData.brBarFace : &globalData.brBtnFace);
    }
    // The border starts 4 pixels down, leaving the gap in which the description divider is
    // grabbed.
    rect.top += 4;
    pDC->Draw3dRect(rect, ShadowColor(), ShadowColor());
    // With no selection, only the empty frame is shown.
    if (m_pSel == nullptr) return;
    rect.DeflateRect(4, 4);
    COLORREF clrOld = (COLORREF)-1;
    if (m_clrDescriptionText != (COLORREF)-1) clrOld = pDC->SetTextColor(m_clrDescriptionText);
    CFont* pOldFont = pDC->SelectObject(&m_fontBold);
    // The name takes one bold line. The description starts 2 pixels below the height DrawText
    // reports, wraps, and ends in an ellipsis when it does not fit.
    const int nHeight = pDC->DrawText(m_pSel->m_strName, rect, DT_SINGLELINE | DT_NOPREFIX);
    pDC->SelectObject(pOldFont);
    rect.top += nHeight + 2;
    pDC->DrawText(m_pSel->m_strDescr, rect, DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (clrOld != (COLORREF)-1) pDC->SetTextColor(clrOld);
}

void CKtvPPropList::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    CWnd::OnNcCalcSize(bCalcValidRects, lpncsp);
    // WS_BORDER takes one pixel off each side of the client area for the border that OnNcPaint
    // draws.
    if (GetStyle() & WS_BORDER) ::InflateRect(&lpncsp->rgrc[0], -1, -1);
}

void CKtvPPropList::OnNcPaint()
{
    if (GetStyle() & WS_BORDER) CKtvPVisualManager::GetInstance()->OnDrawControlBorder(this);
    // The first non-client paint after rows have a height sets the description to three and a half
    // rows, so 18-pixel rows give 63 pixels. Later paints find the height already set.
    if (m_nDescrHeight == -1 && m_nRowHeight > 0) {
        m_nDescrHeight = 3 * m_nRowHeight + m_nRowHeight / 2;
        AdjustLayout();
    }
}

// --- size, font, style ------------------------------------------------------------------------------

void CKtvPPropList::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A resize discards any open edit and puts the column divider back at half the width, so a
    // dragged width is not kept across resizes.
    EndEditItem(FALSE);
    m_nLeftColumnWidth = cx / 2;
    AdjustLayout();
}

LRESULT CKtvPPropList::OnSetFont(WPARAM wParam, LPARAM)
{
    // Only the handle is stored; the bold font and the row height are then rebuilt from it. The
    // redraw flag in lParam is not read.
    m_hFont = (HFONT)wParam;
    UpdateBoldFont();
    AdjustLayout();
    return 0;
}

// The stock font is reported when none was set, matching what is drawn.
LRESULT CKtvPPropList::OnGetFont(WPARAM, LPARAM) { return (LRESULT)GetFontHandle(); }

void CKtvPPropList::OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct)
{
    CWnd::OnStyleChanged(nStyleType, lpStyleStruct);
    // A style change such as WS_BORDER alters the client area, so the layout is redone.
    AdjustLayout();
}

void CKtvPPropList::OnDestroy()
{
    // Rows are deleted here in the same order as in RemoveAll, so the destructor later finds empty
    // lists; the tooltip goes with the window.
    m_lstTerminalProps.RemoveAll();
    m_pSel = nullptr;
    while (!m_lstProps.IsEmpty()) delete m_lstProps.RemoveHead();
    if (m_ToolTip.GetSafeHwnd() != nullptr) m_ToolTip.DestroyWindow();
    m_nTooltipsCount = 0;
    CWnd::OnDestroy();
}

// Arrow keys and characters are kept from dialog navigation, so OnKeyDown and OnChar receive them.
UINT CKtvPPropList::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

// --- header and dividers ----------------------------------------------------------------------------

void CKtvPPropList::SetHeaderWidths()
{
    if (m_wndHeader.GetSafeHwnd() == nullptr) return;
    CRect rectClient;
    GetClientRect(rectClient);
    HDITEM hdItem = {};
    hdItem.mask = HDI_WIDTH;
    // The first header item is two pixels wider than the name column, and OnHeaderItemChanged
    // subtracts the two again: a 150-pixel column gives a 152-pixel item and back. The second item
    // is wider than the client, so no empty header shows on the right.
    hdItem.cxy = m_nLeftColumnWidth + 2;
    m_wndHeader.SetItem(0, &hdItem);
    hdItem.cxy = rectClient.Width() + 10;
    m_wndHeader.SetItem(1, &hdItem);
}

void CKtvPPropList::SetColumnWidthFromHeader(int nWidth)
{
    // The width is clamped by LimitColumnWidth before the header and the rows follow it.
    m_nLeftColumnWidth = LimitColumnWidth(nWidth);
    SetHeaderWidths();
    // Without a header nothing notifies: the rows follow here.
    RepositionItems();
    RedrawWindow(m_rectList, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CKtvPPropList::OnHeaderItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMHEADER* pHeader = reinterpret_cast<NMHEADER*>(pNMHDR);
    *pResult = 0;
    // Only the first item's width moves the divider; changes to the second item are ignored.
    if (pHeader->iItem != 0) return;
    HDITEM hdItem = {};
    hdItem.mask = HDI_WIDTH;
    m_wndHeader.GetItem(0, &hdItem);
    m_nLeftColumnWidth = LimitColumnWidth(hdItem.cxy - 2);
    RepositionItems();
    RedrawWindow(m_rectList, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CKtvPPropList::OnHeaderTrack(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMHEADER* pHeader = reinterpret_cast<NMHEADER*>(pNMHDR);
    *pResult = 0;
    if (pHeader->pitem == nullptr) return;
    // While the header is dragged, the offset is kept within the list width; a null item pointer
    // is ignored.
    TrackColumnDivider(std::min((int)pHeader->pitem->cxy, m_rectList.Width()));
}

void CKtvPPropList::OnHeaderEndTrack(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // -1 ends the drag and takes off any line that was drawn.
    TrackColumnDivider(-1);
}

// The divider lines of a drag, drawn through the drag feedback brush: they show
// on any colour of the list, and drawing one again takes it off.
static void InvertTrackLine(CDC& dc, const CRect& rect)
{
    CBrush* pOld = dc.SelectObject(tw::mfc::DragFeedbackBrush());
    // PATINVERT XORs the brush into the screen, so a second call over the same rectangle restores
    // it.
    dc.PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
    dc.SelectObject(pOld);
}

void CKtvPPropList::TrackColumnDivider(int nOffset)
{
    CClientDC dc(this);
    // A drawn line exists only in the non-live mode; live mode repaints the rows instead.
    if (!m_bTrackColumnLive && !m_rectTrackHeader.IsRectEmpty()) InvertTrackLine(dc, m_rectTrackHeader);
    // A negative offset ends the drag.
    if (nOffset < 0) {
        m_rectTrackHeader.SetRectEmpty();
        return;
    }
    // The line is one pixel wide at the new divider position and as tall as the list.
    m_rectTrackHeader = CRect(m_rectList.left + nOffset, m_rectList.top, m_rectList.left + nOffset + 1,
                              m_rectList.bottom);
    // Live mode moves the column at once; otherwise only the line moves, and OnLButtonUp applies
    // the width.
    if (m_bTrackColumnLive)
        SetColumnWidthFromHeader(nOffset);
    else
        InvertTrackLine(dc, m_rectTrackHeader);
}

void CKtvPPropList::TrackDescriptionDivider(int y)
{
    CClientDC dc(this);
    // The previous line is XORed off first, so only one line is on screen at a time.
    if (!m_rectTrackDescr.IsRectEmpty()) InvertTrackLine(dc, m_rectTrackDescr);
    // INT_MIN ends the drag.
    if (y == INT_MIN) {
        m_rectTrackDescr.SetRectEmpty();
        return;
    }
    CRect rectClient;
    GetClientRect(rectClient);
    // The line stays at least one row below the header and one row above the client bottom.
    y = std::max(y, (int)rectClient.top + m_nHeaderHeight + m_nRowHeight);
    y = std::min(y, (int)rectClient.bottom - m_nRowHeight);
    // The line is two pixels high, centred on y.
    m_rectTrackDescr = CRect(rectClient.left, y - 1, rectClient.right, y + 1);
    InvertTrackLine(dc, m_rectTrackDescr);
}

// --- scrolling --------------------------------------------------------------------------------------

void CKtvPPropList::ScrollTo(int nCode, int nPos)
{
    // Any open edit is discarded first, even for codes that are then ignored, because the editor
    // would not move with its row.
    EndEditItem(FALSE);
    // Codes above SB_BOTTOM, such as SB_ENDSCROLL, end here.
    if (nCode > SB_BOTTOM) return;
    int nOffset = m_nVertScrollOffset;
    switch (nCode) {
    case SB_LINEUP: --nOffset; break;
    case SB_LINEDOWN: ++nOffset; break;
    case SB_PAGEUP: nOffset -= m_nVertScrollPage; break;
    case SB_PAGEDOWN: nOffset += m_nVertScrollPage; break;
    case SB_TOP: nOffset = 0; break;
    case SB_BOTTOM: nOffset = m_nVertScrollTotal; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: nOffset = nPos; break;
    default: return;
    }
    // The highest offset is the total minus the page plus one. Example: 25 rows with a page of 10
    // allow offsets up to 16; negative offsets become 0.
    nOffset = std::min(nOffset, m_nVertScrollTotal - m_nVertScrollPage + 1);
    nOffset = std::max(nOffset, 0);
    if (nOffset == m_nVertScrollOffset) return;
    // The rows moved are positive when scrolling up, so the painted area moves down: going from
    // offset 5 to 3 with 18-pixel rows shifts it 36 pixels.
    const int nRowsMoved = m_nVertScrollOffset - nOffset;
    m_nVertScrollOffset = nOffset;
    // The bar, then the rows' rectangles, then the screen are updated, so the new rows are laid
    // out before the exposed strip is painted.
    if (m_wndScrollVert.GetSafeHwnd() != nullptr) m_wndScrollVert.SetScrollPos(nOffset);
    RepositionItems();
    if (GetSafeHwnd() == nullptr) return;
    // The rows already painted move; only the rows that come into view are painted.
    ::ScrollWindow(GetSafeHwnd(), 0, nRowsMoved * m_nRowHeight, &m_rectList, &m_rectList);
    UpdateWindow();
}

void CKtvPPropList::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // A row's spin control also sends WM_VSCROLL to this window; those messages are ignored so
    // spinning does not scroll the grid.
    if (m_pSel != nullptr && m_pSel->m_pWndSpin != nullptr && pScrollBar != nullptr &&
        pScrollBar->GetSafeHwnd() == m_pSel->m_pWndSpin->GetSafeHwnd())
        return;
    ScrollTo((int)nSBCode, (int)nPos);
}

BOOL CKtvPPropList::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // The grid scrolls one line per whole WHEEL_DELTA: 240 scrolls two lines up, -120 one line
    // down, and a partial 60 nothing. The remainder is dropped, not carried over.
    const int nSteps = std::abs(zDelta) / WHEEL_DELTA;
    for (int i = 0; i < nSteps; ++i) ScrollTo(zDelta < 0 ? SB_LINEDOWN : SB_LINEUP, 0);
    return TRUE;
}

// --- mouse ------------------------------------------------------------------------------------------

BOOL CKtvPPropList::CloseColorPopup()
{
    // Only a selected colour row is handled; any other selection gives FALSE.
    auto* pColorProp = DYNAMIC_DOWNCAST(CKtvPColorProp, m_pSel);
    if (pColorProp == nullptr)
        return FALSE;
    // The pointer and the pressed look are cleared without destroying the popup; on Escape,
    // ClosePopup has already destroyed it.
    pColorProp->m_pPopup = nullptr;
    pColorProp->m_bButtonIsDown = FALSE;
    pColorProp->Redraw();
    // Focus goes back to the editor so typing can continue after the palette.
    if (pColorProp->m_pWndInPlace != nullptr && pColorProp->m_pWndInPlace->GetSafeHwnd() != nullptr)
        pColorProp->m_pWndInPlace->SetFocus();
    return TRUE;
}

void CKtvPPropList::UpdateColor(COLORREF color)
{
    auto* pColorProp = DYNAMIC_DOWNCAST(CKtvPColorProp, m_pSel);
    if (pColorProp == nullptr)
        return;
    // The old colour is read before SetColor so a change can be detected; picking the same colour
    // sends no notification.
    const COLORREF colorOld = pColorProp->GetColor();
    pColorProp->SetColor(color);
    if (color != colorOld)
        OnPropertyChanged(pColorProp);
    // ApplyEditorText then runs on the text that SetColor just put into an open editor.
    pColorProp->ApplyEditorText();
}

void CKtvPPropList::RunButton(CKtvPProp* pProp, CPoint point)
{
    // A wait cursor covers the button's action, which may run a modal dialog.
    BeginWaitCursor();
    const CString strBefore = pProp->FormatValue();
    pProp->OnButtonClick(point);
    EndWaitCursor();
    // Only a change in the formatted text is reported; a button that leaves the text the same
    // sends nothing.
    if (pProp->FormatValue() != strBefore) OnPropertyChanged(pProp);
}

void CKtvPPropList::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDown(nFlags, point);
    // Focus moves to the grid on every press, before any editor opens.
    SetFocus();
    if (m_bDescriptionArea && std::abs(point.y - (m_rectList.bottom + 4)) <= kDividerSlack) {
        SetCapture();
        TrackDescriptionDivider(point.y);
        m_bTrackingDescr = TRUE;
        return;
    }
    if (point.y >= m_rectList.bottom) return;
    // The column divider is tested before the rows, so a press within 2 pixels of it starts a drag
    // instead of selecting.
    if (std::abs(point.x - (m_rectList.left + m_nLeftColumnWidth)) <= kDividerSlack) {
        SetCapture();
        TrackColumnDivider(point.x - m_rectList.left);
        m_bTracking = TRUE;
        return;
    }
    int nArea = -1;
    CKtvPProp* pHit = HitTest(point, &nArea);
    // Whether this press changed the selection decides below whether it also reaches the editor.
    const BOOL bSelChanged = pHit != m_pSel;
    SelectItem(pHit);
    if (pHit == nullptr) return;
    EnsureVisible(pHit);
    switch (nArea) {
    case CKtvPProp::ClickExpandBox: pHit->Expand(!pHit->IsExpanded()); break;
    case CKtvPProp::ClickName: pHit->OnNameClick(point); break;
    case CKtvPProp::ClickValue:
        if (!pHit->IsEnabled()) break;
        EditItem(pHit, &point);
        // If no editor opened, the click only selects.
        if (pHit->m_pWndInPlace == nullptr) break;
        if (pHit->m_rectButton.PtInRect(point)) {
            // EditItem took capture; releasing it lets a dialog or popup opened by the button get
            // the mouse.
            ReleaseCapture();
            RunButton(pHit, point);
        } else if (!bSelChanged || pHit->ForwardFirstClick()) {
            CPoint ptEdit = point;
            MapWindowPoints(pHit->m_pWndInPlace, &ptEdit, 1);
            pHit->m_pWndInPlace->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(ptEdit.x, ptEdit.y));
        }
        break;
    default: break;
    }
}

void CKtvPPropList::OnRButtonDown(UINT nFlags, CPoint point)
{
    CWnd::OnRButtonDown(nFlags, point);
    SetFocus();
    // Right-clicks near the list's bottom or on the column divider are ignored.
    if (point.y >= m_rectList.bottom - kDividerSlack) return;
    if (std::abs(point.x - (m_rectList.left + m_nLeftColumnWidth)) <= kDividerSlack) return;
    int nArea = -1;
    CKtvPProp* pHit = HitTest(point, &nArea);
    const BOOL bSelChanged = pHit != m_pSel;
    SelectItem(pHit);
    if (pHit == nullptr) return;
    EnsureVisible(pHit);
    if (nArea == CKtvPProp::ClickName) {
        pHit->OnNameRightClick(point);
    } else if (nArea == CKtvPProp::ClickValue) {
        pHit->OnValueRightClick(point, bSelChanged);
        // A right-click opens the editor only on a row that was already selected, and reaches the
        // editor only outside the button and when ForwardFirstClick agrees.
        if (pHit->IsEnabled() && !bSelChanged) {
            EditItem(pHit, &point);
            if (pHit->m_pWndInPlace != nullptr && !pHit->m_rectButton.PtInRect(point) && pHit->ForwardFirstClick()) {
                CPoint ptEdit = point;
                MapWindowPoints(pHit->m_pWndInPlace, &ptEdit, 1);
                pHit->m_pWndInPlace->SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(ptEdit.x, ptEdit.y));
            }
        }
    }
}

void CKtvPPropList::OnMouseMove(UINT nFlags, CPoint point)
{
    CWnd::OnMouseMove(nFlags, point);
    // Mouse moves drive the dividers only while the drag that OnLButtonDown started, with capture,
    // is on.
    if (m_bTracking) TrackColumnDivider(point.x - m_rectList.left);
    if (m_bTrackingDescr) TrackDescriptionDivider(point.y);
}

void CKtvPPropList::OnLButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonUp(nFlags, point);
    if (m_bTracking) {
        // The drag line is taken off before capture is released and the final width is applied.
        TrackColumnDivider(-1);
        m_bTracking = FALSE;
        if (::GetCapture() == GetSafeHwnd()) ReleaseCapture();
        SetColumnWidthFromHeader(point.x - m_rectList.left);
    }
    if (m_bTrackingDescr) {
        TrackDescriptionDivider(INT_MIN);
        m_bTrackingDescr = FALSE;
        if (::GetCapture() == GetSafeHwnd()) ReleaseCapture();
        CRect rectClient;
        GetClientRect(rectClient);
        // The description keeps the part below the release point plus 2 pixels, and never less
        // than a row: a 400-pixel client released at y 300 gives 102.
        m_nDescrHeight = rectClient.Height() - std::max((int)point.y, m_nRowHeight + m_nHeaderHeight) + 2;
        m_nDescrHeight = std::max(m_nDescrHeight, m_nRowHeight);
        AdjustLayout();
    }
}

void CKtvPPropList::OnCancelMode()
{
    // Capture was taken away, so the drags end without applying their positions, and any edit is
    // discarded.
    if (m_bTracking) {
        TrackColumnDivider(-1);
        m_bTracking = FALSE;
        if (::GetCapture() == GetSafeHwnd()) ReleaseCapture();
    }
    if (m_bTrackingDescr) {
        TrackDescriptionDivider(INT_MIN);
        m_bTrackingDescr = FALSE;
        if (::GetCapture() == GetSafeHwnd()) ReleaseCapture();
    }
    EndEditItem(FALSE);
    CWnd::OnCancelMode();
}

void CKtvPPropList::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CWnd::OnLButtonDblClk(nFlags, point);
    if (m_pSel == nullptr) return;
    const int xDivider = m_rectList.left + m_nLeftColumnWidth;
    // A plain group toggles on a double-click anywhere; a value list toggles only on its name
    // side, since its value side can be edited.
    if (m_pSel->m_bGroup && (!m_pSel->m_bIsValueList || point.x < xDivider)) {
        m_pSel->Expand(!m_pSel->IsExpanded());
        return;
    }
    if (m_pSel->m_bGroup && !m_pSel->m_bIsValueList) return;
    // The editor is opened and sent a press and release at its origin, before the row's own
    // double-click handling runs.
    if (m_pSel->IsEnabled()) {
        EditItem(m_pSel);
        if (m_pSel->m_pWndInPlace != nullptr) {
            m_pSel->m_pWndInPlace->SendMessage(WM_LBUTTONDOWN, 0, 0);
            m_pSel->m_pWndInPlace->SendMessage(WM_LBUTTONUP, 0, 0);
        }
    }
    m_pSel->OnValueDblClick(point);
}

BOOL CKtvPPropList::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const BOOL bResult = CWnd::OnNotify(wParam, lParam, pResult);
    const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    // Each tooltip is raised to the top of the z-order as it is shown, so other windows do not
    // hide it.
    if (pHdr != nullptr && pHdr->code == TTN_SHOW && pHdr->hwndFrom != nullptr)
        ::SetWindowPos(pHdr->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return bResult;
}

BOOL CKtvPPropList::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest == HTCLIENT) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        // The cursor follows OnLButtonDown: split cursors over the grab zones of the description
        // and column dividers.
        if (m_bDescriptionArea && std::abs(point.y - (m_rectList.bottom + 4)) <= kDividerSlack) {
            ::SetCursor(globalData.GetSplitVertCursor());
            return TRUE;
        }
        if (point.y <= m_rectList.bottom && std::abs(point.x - (m_rectList.left + m_nLeftColumnWidth)) <= kDividerSlack) {
            ::SetCursor(globalData.GetSplitHorzCursor());
            return TRUE;
        }
        int nArea = -1;
        // Over the selected row's value, outside its button, the row may set its own cursor;
        // otherwise the default handling runs.
        if (m_pSel != nullptr && HitTest(point, &nArea) == m_pSel && nArea == CKtvPProp::ClickValue &&
            !m_pSel->m_rectButton.PtInRect(point) && m_pSel->SetValueCursor())
            return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// --- keyboard ---------------------------------------------------------------------------------------

CKtvPProp* CKtvPPropList::FirstItem() const
{
    const CList<CKtvPProp*, CKtvPProp*>& lst = m_bAlphabeticMode ? m_lstTerminalProps : m_lstProps;
    // In alphabetic mode this is the first row of the flat list, otherwise the first top-level
    // row.
    return lst.IsEmpty() ? nullptr : lst.GetHead();
}

CKtvPProp* CKtvPPropList::LastItem() const
{
    if (m_bAlphabeticMode) return m_lstTerminalProps.IsEmpty() ? nullptr : m_lstTerminalProps.GetTail();
    if (m_lstProps.IsEmpty()) return nullptr;
    CKtvPProp* p = m_lstProps.GetTail();
    while (p->m_bExpanded && !p->m_lstSubItems.IsEmpty()) p = p->m_lstSubItems.GetTail();
    return p;
}

void CKtvPPropList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // With no rows, the key goes to the default handling.
    if (m_lstProps.IsEmpty()) {
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    auto home = [this]() {
        SelectItem(FirstItem());
        ScrollTo(SB_TOP, 0);
    };
    auto end = [this]() {
        SelectItem(LastItem());
        ScrollTo(SB_BOTTOM, 0);
    };
    auto step = [this, &home](int dy) {
        if (m_pSel == nullptr) {
            home();
            return;
        }
        // A point just past the selected row's top or bottom edge, at its right end, hits the
        // neighbouring row whatever its indentation: a row from 40 to 58 tests y 38 going up and
        // 60 going down. If no row is there, the selection stays.
        const CPoint pt(m_pSel->m_Rect.right - 1, dy < 0 ? m_pSel->m_Rect.top - 2 : m_pSel->m_Rect.bottom + 2);
        CKtvPProp* pHit = HitTest(pt);
        if (pHit != nullptr) {
            SelectItem(pHit);
            EnsureVisible(pHit);
        }
    };
    const BOOL bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    switch (nChar) {
    case VK_HOME: home(); return;
    case VK_END: end(); return;
    case VK_PRIOR:
    case VK_NEXT: {
        if (m_pSel == nullptr) {
            home();
            return;
        }
        CKtvPProp* pHit = nullptr;
        // A page move tests the point a page of rows away from the selected row, after making that
        // row visible. When all rows fit, or no row is at that point, the selection goes to the
        // first or last row instead.
        if (m_nVertScrollPage != 0) {
            EnsureVisible(m_pSel);
            const int dy = m_nVertScrollPage * m_nRowHeight;
            const int y = nChar == VK_PRIOR ? m_pSel->m_Rect.top - dy : m_pSel->m_Rect.top + dy;
            pHit = HitTest(CPoint(m_pSel->m_Rect.right - 1, y));
        }
        if (pHit == nullptr) {
            nChar == VK_PRIOR ? home() : end();
            return;
        }
        SelectItem(pHit);
        // The selection and the view both move by a page.
        ScrollTo(nChar == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
        return;
    }
    case VK_UP: step(-1); return;
    case VK_DOWN:
        // Alt+Down runs the selected row's button instead of moving.
        if (::GetKeyState(VK_MENU) < 0 && m_pSel != nullptr) {
            RunButton(m_pSel, CPoint(-1, -1));
            return;
        }
        step(1);
        return;
    case VK_LEFT:
    case VK_RIGHT:
        // Ctrl+Left/Right moves the column divider by 5 pixels, forcing live tracking so the width
        // applies at once, then restores the setting.
        if (bCtrl) {
            const BOOL bLive = m_bTrackColumnLive;
            m_bTrackColumnLive = TRUE;
            TrackColumnDivider(m_nLeftColumnWidth + (nChar == VK_LEFT ? -5 : 5));
            m_bTrackColumnLive = bLive;
            return;
        }
        // Left collapses an expanded group that has children and Right expands a collapsed one;
        // otherwise the keys move like Up and Down.
        if (m_pSel != nullptr && m_pSel->m_bGroup && !m_pSel->m_lstSubItems.IsEmpty() &&
            m_pSel->IsExpanded() == (nChar == VK_LEFT)) {
            m_pSel->Expand(nChar == VK_RIGHT);
            return;
        }
        step(nChar == VK_LEFT ? -1 : 1);
        return;
    case VK_ADD:
    case VK_SUBTRACT:
        // +/- expand or collapse a group only while no editor is open.
        if (m_pSel != nullptr && m_pSel->m_bGroup && m_pSel->m_pWndInPlace == nullptr)
            m_pSel->Expand(nChar == VK_ADD);
        return;
    case VK_F4:
        // F4 opens the editor and, for a row with a button, runs it; if no editor opens, the key
        // goes to the default handling.
        if (m_pSel != nullptr && m_pSel->IsEnabled() && EditItem(m_pSel)) {
            if (m_pSel->m_dwFlags & CKtvPProp::PROP_HAS_BUTTON) RunButton(m_pSel, CPoint(-1, -1));
            return;
        }
        break;
    default: break;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CKtvPPropList::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // A typed character opens the selected row's editor and goes to the row; for the date row it
    // replaces the shown value.
    if (m_pSel == nullptr || !m_pSel->IsEnabled()) {
        CWnd::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    // The character is passed on only when EditItem reports an open editor.
    if (EditItem(m_pSel)) m_pSel->OnTypedChar(nChar);
}

// --- focus and editor colours -----------------------------------------------------------------------

void CKtvPPropList::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    m_bFocused = TRUE;
    // The selected row is repainted after m_bFocused is set.
    if (m_pSel != nullptr) RedrawWindow(m_pSel->m_Rect);
}

void CKtvPPropList::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    // When focus moves to one of the grid's children, such as the editor, the edit stays open.
    if (pNewWnd != nullptr && IsChild(pNewWnd)) return;
    // The selected row can keep its edit by returning FALSE from OnListKillFocus; otherwise the
    // edit is discarded and the row repainted.
    if (m_pSel == nullptr || m_pSel->OnListKillFocus(pNewWnd)) {
        EndEditItem(FALSE);
        m_bFocused = FALSE;
        if (m_pSel != nullptr) RedrawWindow(m_pSel->m_Rect);
    }
}

HBRUSH CKtvPPropList::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hbr = CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    // Only the selected row's editor can get a row brush; a null brush from the row keeps the
    // default.
    if (m_pSel != nullptr && pWnd != nullptr && m_pSel->m_pWndInPlace != nullptr &&
        pWnd->GetSafeHwnd() == m_pSel->m_pWndInPlace->GetSafeHwnd()) {
        HBRUSH hbrItem = m_pSel->GetEditorBrush(pDC, nCtlColor);
        if (hbrItem != nullptr) return hbrItem;
    }
    return hbr;
}

// --- tooltips ---------------------------------------------------------------------------------------

BOOL CKtvPPropList::OnNeedTipText(UINT, NMHDR* pNMH, LRESULT* pResult)
{
    // The tooltip reads lpszText after this handler returns, so the text is kept in a static
    // string.
    static CString strTipText;
    *pResult = 0;
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    CKtvPProp* pProp = HitTest(point);
    if (pProp == nullptr) return FALSE;
    // Left of the divider the name's tip is used, right of it the value's; an empty tip shows
    // nothing.
    strTipText = point.x < m_rectList.left + m_nLeftColumnWidth ? pProp->GetNameTip() : pProp->GetValueTip();
    if (strTipText.IsEmpty()) return FALSE;
    TOOLTIPTEXT* pTTT = reinterpret_cast<TOOLTIPTEXT*>(pNMH);
    pTTT->lpszText = (LPTSTR)(LPCTSTR)strTipText;
    // The tooltip is given the grid font each time.
    m_ToolTip.SendMessage(WM_SETFONT, (WPARAM)GetFontHandle());
    return TRUE;
}

// --- editing ----------------------------------------------------------------------------------------

void CKtvPPropList::OnPropertyChanged(CKtvPProp* pProp) const
{
    // The owner is told, or the parent when there is no owner, with the control id and the row
    // pointer; SendMessage waits for the handler to return.
    CWnd* pTarget = GetOwner();
    if (pTarget == nullptr) pTarget = GetParent();
    if (pTarget == nullptr) return;
    pTarget->SendMessage(KTVM_PROPERTYCHANGED, (WPARAM)GetDlgCtrlID(), (LPARAM)pProp);
}

BOOL CKtvPPropList::EditItem(CKtvPProp* pProp, LPPOINT lptClick)
{
    if (pProp == nullptr) return FALSE;
    // The current edit is saved first; if that fails, the new edit does not begin and the old
    // editor stays open.
    if (!EndEditItem(TRUE)) return FALSE;
    // Plain groups have no value to edit.
    if (pProp->m_bGroup && !pProp->m_bIsValueList) return FALSE;
    if (!pProp->BeginEdit(lptClick)) return FALSE;
    pProp->Redraw();
    SelectItem(pProp);
    // Capture lets mouse presses outside the editor reach this window, where PreTranslateMessage
    // saves the edit on a click elsewhere.
    SetCapture();
    // Answers whether an editor is open, so a typed character never goes to none.
    return pProp->m_pWndInPlace != nullptr;
}

BOOL CKtvPPropList::EndEditItem(BOOL bUpdateData)
{
    // When no editor is open, the call counts as success.
    if (m_pSel == nullptr || m_pSel->m_pWndInPlace == nullptr) return TRUE;
    if (bUpdateData) {
        // When saving, validation and then applying the text must both succeed; otherwise FALSE is
        // returned and the editor stays open.
        if (!ValidateItem(m_pSel)) return FALSE;
        if (!m_pSel->ApplyEditorText()) return FALSE;
    }
    // The row may still refuse to close, and capture is released only if the grid holds it.
    if (!m_pSel->EndEdit()) return FALSE;
    if (::GetCapture() == GetSafeHwnd()) ReleaseCapture();
    m_pSel->Redraw();
    return TRUE;
}

void CKtvPPropList::OnClickButton(CPoint point)
{
    if (m_pSel == nullptr) return;
    // Typed text is applied before the button runs, and text that cannot be applied stops the
    // button.
    if (!m_pSel->ApplyEditorText()) return;
    RunButton(m_pSel, point);
}

void CKtvPPropList::OnSelectCombo()
{
    // Combo notifications go to the selected row, whose editor sent them.
    if (m_pSel != nullptr) m_pSel->OnComboSelect();
}

void CKtvPPropList::OnCloseCombo()
{
    if (m_pSel != nullptr) m_pSel->OnComboClose();
}

BOOL CKtvPPropList::ProcessClipboardKeys(UINT nChar)
{
    if (m_pSel == nullptr || m_pSel->m_pWndInPlace == nullptr) return FALSE;
    const BOOL bCtrl = ::GetKeyState(VK_CONTROL) < 0;
    const BOOL bShift = ::GetKeyState(VK_SHIFT) < 0;
    UINT uiMsg = 0;
    // Ctrl+C or Ctrl+Insert copies, Ctrl+V or Shift+Insert pastes, and Ctrl+X or Shift+Delete
    // cuts; the message goes straight to the editor. Any other key returns FALSE and is translated
    // as usual.
    if (bCtrl && (nChar == 'C' || nChar == VK_INSERT))
        uiMsg = WM_COPY;
    else if ((bCtrl && nChar == 'V') || (bShift && nChar == VK_INSERT))
        uiMsg = WM_PASTE;
    else if ((bCtrl && nChar == 'X') || (bShift && nChar == VK_DELETE))
        uiMsg = WM_CUT;
    if (uiMsg == 0) return FALSE;
    m_pSel->m_pWndInPlace->SendMessage(uiMsg);
    return TRUE;
}

BOOL CKtvPPropList::PreTranslateMessage(MSG* pMsg)
{
    switch (pMsg->message) {
    case WM_NCLBUTTONDOWN: case WM_NCLBUTTONUP: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN: case WM_NCMBUTTONUP: case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        // Mouse and key messages are relayed so the tooltip can time its display.
        if (m_ToolTip.GetSafeHwnd() != nullptr) m_ToolTip.RelayEvent(pMsg);
        break;
    default: break;
    }
    // Alt+Up or Alt+Down on an enabled row with a button opens the editor and runs the button,
    // whether or not an edit was already open.
    if (pMsg->message == WM_SYSKEYDOWN && (pMsg->wParam == VK_DOWN || pMsg->wParam == VK_UP) && m_pSel != nullptr &&
        m_pSel->IsEnabled() && (m_pSel->m_dwFlags & CKtvPProp::PROP_HAS_BUTTON) && EditItem(m_pSel)) {
        RunButton(m_pSel, CPoint(-1, -1));
        return TRUE;
    }
    // Everything below applies only while the selected row has an open editor.
    if (m_pSel == nullptr || !m_pSel->IsEnabled() || !m_pSel->m_bInPlaceEdit || m_pSel->m_pWndInPlace == nullptr)
        return CWnd::PreTranslateMessage(pMsg);
    // A popup the row opened (a colour palette) handles its own input.
    if (pMsg->hwnd != GetSafeHwnd() && !::IsChild(GetSafeHwnd(), pMsg->hwnd))
        return CWnd::PreTranslateMessage(pMsg);

    CKtvPProp* pSel = m_pSel;
    if (pMsg->message == WM_KEYDOWN) {
        switch (pMsg->wParam) {
        case VK_RETURN:
            // Enter with a dropped-down combo picks the highlighted item and keeps editing;
            // otherwise it saves the edit, beeping when the save fails, and returns focus to the
            // grid.
            if (pSel->m_pWndCombo != nullptr && pSel->m_pWndCombo->GetDroppedState()) {
                pSel->OnComboSelect();
                if (pSel->m_pWndInPlace != nullptr) pSel->m_pWndInPlace->SetFocus();
                return TRUE;
            }
            if (!EndEditItem(TRUE)) ::MessageBeep((UINT)-1);
            SetFocus();
            return TRUE;
        case VK_ESCAPE:
            // Escape first closes an open colour palette, keeping the edit.
            if (auto* pColorProp = DYNAMIC_DOWNCAST(CKtvPColorProp, pSel); pColorProp && pColorProp->m_pPopup) {
                pColorProp->ClosePopup();
                CloseColorPopup();
                return TRUE;
            }
            // Escape discards the edit.
            EndEditItem(FALSE);
            SetFocus();
            return TRUE;
        default:
            // For an editable row, only clipboard keys are taken here and all other keys go on to
            // the editor. A non-editable row gets every key through OnTypedChar, and the key never
            // reaches the editor.
            if (pSel->m_bAllowEdit) return ProcessClipboardKeys((UINT)pMsg->wParam);
            pSel->OnTypedChar((UINT)pMsg->wParam);
            return TRUE;
        }
    }
    // The cursor position is read fresh and mapped into the grid's coordinates, since with capture
    // held the message's own coordinates may belong to another window.
    if (pMsg->message >= WM_MOUSEMOVE && pMsg->message <= WM_MBUTTONDBLCLK) {
        CPoint ptCursor;
        ::GetCursorPos(&ptCursor);
        ScreenToClient(&ptCursor);
        if (pSel->m_pWndSpin != nullptr) {
            CRect rectSpin;
            pSel->m_pWndSpin->GetWindowRect(rectSpin);
            ScreenToClient(rectSpin);
            // Presses over a row's spin control go to it directly, in its own coordinates.
            if (rectSpin.PtInRect(ptCursor)) {
                CPoint pt = ptCursor;
                MapWindowPoints(pSel->m_pWndSpin, &pt, 1);
                pSel->m_pWndSpin->SendMessage(pMsg->message, pMsg->wParam, MAKELPARAM(pt.x, pt.y));
                return TRUE;
            }
        }
        // A read-only editor shows no caret.
        if (!pSel->m_bAllowEdit) ::HideCaret(pSel->m_pWndInPlace->GetSafeHwnd());
        CRect rectEdit;
        pSel->m_pWndInPlace->GetWindowRect(rectEdit);
        ScreenToClient(rectEdit);
        if (rectEdit.PtInRect(ptCursor)) {
            // Inside the editor, a double-click that the row handles and a right-click on a
            // non-editable row stop here.
            if (pMsg->message == WM_LBUTTONDBLCLK && pSel->OnValueDblClick(ptCursor)) return TRUE;
            if (pMsg->message == WM_RBUTTONDOWN && !pSel->m_bAllowEdit) return TRUE;
        } else if (pMsg->message == WM_LBUTTONDOWN) {
            // A click on the selected row outside its editor, such as on its button, goes to
            // OnClickButton.
            if (pSel->m_Rect.PtInRect(ptCursor)) {
                OnClickButton(ptCursor);
                return TRUE;
            }
            // A click anywhere else first saves the edit; if the save fails, the click is
            // swallowed and the editor stays.
            if (!EndEditItem(TRUE)) return TRUE;
            return CWnd::PreTranslateMessage(pMsg);
        }
        // The edit may have closed in the meantime, and then the message is dropped.
        if (pSel->m_pWndInPlace == nullptr) return TRUE;
        CPoint pt = ptCursor;
        MapWindowPoints(pSel->m_pWndInPlace, &pt, 1);
        // All remaining mouse messages reach the editor in its own coordinates.
        pSel->m_pWndInPlace->SendMessage(pMsg->message, pMsg->wParam, MAKELPARAM(pt.x, pt.y));
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}
