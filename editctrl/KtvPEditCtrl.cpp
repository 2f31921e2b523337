// The edit control's window: creation, messages, caret, scroll bars, focus,
// the keyboard and the mouse.
#include "editctrl/KtvPEditCtrl.h"

#include <algorithm>

#include "editctrl/KtvPFontTextMetrics.h"
#include "platform/win32/controls/stdctrl.h"
#include "platform/win32/kernel/RectFunctions.h"
#include "platform/win32/gdi/SystemColors.h"
#include "ui/frames/KtvPDrawManager.h"

UINT KtvPEditChangeMessage()
{
    // Registered once per process; the parent recognises change notices from OnTextChanged by this
    // same id.
    static const UINT message = RegisterWindowMessage("KTVM_ON_EDITCHANGE");
    return message;
}

CKtvPEditCtrl::CKtvPEditCtrl()
{
    SetDefaultSelectionColors();
    m_arrUrlPrefixes.Add("http://");
    m_arrUrlPrefixes.Add("ftp://");
    m_arrUrlPrefixes.Add("mailto:");
}

CKtvPEditCtrl::~CKtvPEditCtrl()
{
    DeleteAllMarkers(static_cast<DWORD>(-1), FALSE);
    ClearUndoList();
    if (m_hWnd != nullptr)
        DestroyWindow();
    // The model must not measure with a font object that is gone.
    SetTextMetrics(nullptr);
}

// Both scroll bar styles are always added to the caller's style; CS_DBLCLKS is what lets
// WM_LBUTTONDBLCLK reach the window.
BOOL CKtvPEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The arrow by default: WM_SETCURSOR shows the I-beam over the text.
    LPCTSTR className = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW));
    return CWnd::Create(className, "", dwStyle | WS_HSCROLL | WS_VSCROLL, rect, pParentWnd, nID);
}

void CKtvPEditCtrl::SetDefaultSelectionColors()
{
    m_clrSelBack = GetSysColor(COLOR_HIGHLIGHT);
    m_clrSelText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    // The unfocused selection colour is the focused one with the two values besides hue each
    // raised by a tenth and capped at 1, giving a paler shade of the same hue.
    double hue = 0, saturation = 0, lightness = 0;
    CKtvPDrawManager::RgbToHls(m_clrSelBack, &hue, &saturation, &lightness);
    m_clrSelBackUnfocused =
        CKtvPDrawManager::HlsToRgb(hue, std::min(1.0, lightness * 1.1), std::min(1.0, saturation * 1.1));
    m_clrSelTextUnfocused = CKtvPDrawManager::ScaleColor(m_clrSelText, 110);
    m_clrHyperlink = m_clrSelBack;
}

COLORREF CKtvPEditCtrl::GetDefaultTextColor() const
{
    // -1 stands for no colour set, so the system's current colour is used and follows scheme
    // changes.
    return m_clrText == static_cast<COLORREF>(-1) ? GetSysColor(COLOR_WINDOWTEXT) : m_clrText;
}

COLORREF CKtvPEditCtrl::GetDefaultBackColor() const
{
    return m_clrBack == static_cast<COLORREF>(-1) ? GetSysColor(COLOR_WINDOW) : m_clrBack;
}

// ---------------------------------------------------------------- messages

LRESULT CKtvPEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Coordinates are taken as signed shorts, so a pointer left of or above the client area while
    // the mouse is captured gives negative values.
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    switch (message) {
    case WM_CREATE:
        // The base class handles creation first; -1 from it aborts creation before any of the
        // control's own setup runs.
        if (CWnd::WindowProc(message, wParam, lParam) == -1)
            return -1;
        return OnCreateWindow();
    case WM_SIZE: OnSize(); break;
    case WM_DESTROY:
        // The completion popup and tooltip go before the window does, since they refer to it.
        CloseIntelliSenseWnd(TRUE);
        if (m_hToolTip != nullptr) {
            ::DestroyWindow(m_hToolTip);
            m_hToolTip = nullptr;
        }
        break;
    case WM_NOTIFY:
        if (reinterpret_cast<NMHDR*>(lParam)->code == TTN_NEEDTEXT)
            return OnNeedToolTipText(reinterpret_cast<NMHDR*>(lParam));
        break;
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_SETFONT: OnSetFont(reinterpret_cast<HFONT>(wParam), static_cast<BOOL>(lParam)); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_hFont);
    case WM_SETFOCUS: OnFocusChanged(TRUE); break;
    case WM_CANCELMODE:
        // What the typing opened goes at once (a batch starting, a box
        // coming up): a list left open would keep the keyboard, and
        // Enter or Tab would put its item into the text.
        EndIntelliSenseWnd(TRUE);
        break;
    case WM_KILLFOCUS:
        // A partly received character is dropped, so it cannot join one typed after the focus
        // comes back.
        m_typedChar.Reset();
        OnFocusChanged(FALSE);
        break;
    case WM_GETDLGCODE:
        // -1 means no code was set, so the default handling answers.
        if (m_nDlgCode != -1)
            return m_nDlgCode;
        break;
    case WM_SETTEXT: return SetText(reinterpret_cast<LPCTSTR>(lParam) != nullptr ? reinterpret_cast<LPCTSTR>(lParam) : "");
    case WM_GETTEXT: return CKtvPEditModel::GetText(reinterpret_cast<LPTSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: return GetTextLength();
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam)); break;
    case WM_CHAR: {
        UINT nChar = static_cast<UINT>(wParam);
        // A WM_CHAR that m_typedChar does not complete types nothing; once it completes, its code
        // point replaces the message's value.
        if (TakeTypedChar(nChar))
            OnCharMessage(nChar);
        return 0;
    }
    case WM_LBUTTONDOWN:
        RelayToToolTip(message, wParam, lParam);
        OnButtonDown(static_cast<UINT>(wParam), point);
        return 0;
    case WM_LBUTTONDBLCLK: OnButtonDoubleClick(point); return 0;
    case WM_MOUSEMOVE:
        OnMouseMoveMessage(point);
        RelayToToolTip(message, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
        m_ptLastMouse = point;
        OnButtonUp();
        return 0;
    case WM_CAPTURECHANGED:
        // Capture taken away ends a selection; a text drag is simply dropped.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd) {
            m_bDraggingText = FALSE;
            if (m_bSelectingByMouse)
                OnButtonUp();
        }
        break;
    case WM_TIMER:
        if (wParam == KTVP_TIMER_DRAG_SCROLL) {
            OnDragScrollTimer();
            return 0;
        }
        break;
    case WM_RBUTTONDOWN: OnRightButtonDown(point); return 0;
    case WM_MOUSEWHEEL: return OnMouseWheel(static_cast<short>(HIWORD(wParam)));
    case WM_SETCURSOR:
        // Only the control's own client area is handled; anything else falls through to the
        // class's arrow cursor.
        if (reinterpret_cast<HWND>(wParam) == m_hWnd && LOWORD(lParam) == HTCLIENT && OnSetCursor())
            return TRUE;
        break;
    case WM_VSCROLL: return OnScrollMessage(SB_VERT, wParam);
    case WM_HSCROLL: return OnScrollMessage(SB_HORZ, wParam);
    // The selection colours come from system colours and are derived again when those change.
    case WM_SYSCOLORCHANGE: SetDefaultSelectionColors(); break;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

int CKtvPEditCtrl::OnCreateWindow()
{
    // The outline parser gets the control's word delimiters so it splits words the same way the
    // control does.
    m_pOutlineParser.reset(CreateOutlineParser());
    if (m_pOutlineParser != nullptr) {
        m_pOutlineParser->InitDefaultRules();
        m_pOutlineParser->m_strDelimiters = m_strWordDelimiters;
    }
    CreateToolTip();
    CreateHyperlinkFont();
    // Metrics come before OnSize and SetCaret because the text area's rows and the caret's place
    // depend on the row height.
    ApplyFontMetrics();
    SetDefaultSelectionColors();
    RegisterClipboardFormat("KTVP_TEXT");
    RegisterDropTarget();
    OnSize();
    SetCaret(0, TRUE, TRUE);
    return 0;
}

void CKtvPEditCtrl::OnSetFont(HFONT hFont, BOOL bRedraw)
{
    m_hFont = hFont;
    // The hyperlink font and metrics are rebuilt from the new font before the text area is sized
    // again with the new row height.
    CreateHyperlinkFont();
    ApplyFontMetrics();
    OnSize();
    // The caret stands after the same character, where the new font puts it.
    OnSetCaret();
    if (bRedraw)
        RedrawRows(0, -1);
}

void CKtvPEditCtrl::ApplyFontMetrics()
{
    auto metrics = std::make_unique<CKtvPFontTextMetrics>(m_hFont);
    // The model gets the new metrics before the old object is released by the move, so it never
    // refers to a freed one.
    SetTextMetrics(metrics.get());
    m_pFontMetrics = std::move(metrics);
    // The caret's height and width depend on the font, so a focused control recreates it.
    if (m_hWnd != nullptr && ::GetFocus() == m_hWnd)
        CreateEditCaret();
}

RECT CKtvPEditCtrl::ComputeTextArea() const
{
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // Margins are added left to right; for example marker 16, line numbers 40 and outline 12 put
    // the text at x = 68, and in a client 50 wide the left edge is clamped to 50, leaving an empty
    // text area.
    int left = client.left + std::max(0, m_nMarkerMarginWidth);
    if (m_bLineNumbers)
        left += std::max(0, m_nLineNumberMarginWidth);
    if (m_bOutlineMargin)
        left += std::max(0, m_nOutlineMarginWidth);
    return RECT{std::min(left, static_cast<int>(client.right)), client.top, client.right, client.bottom};
}

void CKtvPEditCtrl::OnSize()
{
    if (m_hWnd == nullptr)
        return;
    // The caret in sight stays in sight when the editor gets smaller (its
    // window restored, or the main window sized while the window was behind
    // another): a row scrolled sideways over short rows would otherwise come
    // back as an empty editor. A size with no row to show (a window
    // minimised) scrolls nothing, so the view comes back as it was.
    const bool bCaretShown = CaretInTextArea();
    SetTextArea(ComputeTextArea());
    if (bCaretShown && !CaretInTextArea() && GetPageRows() > 0 && GetPageColumns() > 0)
        SetCaret(m_nCaretOffset, TRUE, TRUE);
}

bool CKtvPEditCtrl::CaretInTextArea() const
{
    // The whole row must fit vertically, and x must lie in [left, right); a zero row height,
    // before any font, never counts as shown.
    return m_nRowHeight > 0 && m_ptCaret.y >= m_rectText.top && m_ptCaret.y + m_nRowHeight <= m_rectText.bottom &&
           m_ptCaret.x >= m_rectText.left && m_ptCaret.x < m_rectText.right;
}

void CKtvPEditCtrl::SetTextArea(const RECT& rect)
{
    CKtvPEditModel::SetTextArea(rect);
    // The caret is placed again at the same offset so its point matches the new area.
    SetCaret(m_nCaretOffset, FALSE, FALSE);
}

int CKtvPEditCtrl::RowTop(int nVisibleRow) const
{
    // Example: text top 0, first visible row 10, visible row 13 and rows 16 high give y = 48; a
    // row height of 0 counts as 1.
    return m_rectText.top + (nVisibleRow - m_nFirstVisibleRow) * std::max(1, m_nRowHeight);
}

// ---------------------------------------------------------------- caret, focus, scrolling

void CKtvPEditCtrl::CreateEditCaret()
{
    ::CreateCaret(m_hWnd, nullptr, GetOverwriteMode() ? std::max(2, m_nAveCharWidth) : 2, std::max(1, m_nRowHeight));
    OnSetCaret();
    // A read-only control has a caret for positioning but never shows it.
    if (!m_bReadOnly)
        ::ShowCaret(m_hWnd);
}

void CKtvPEditCtrl::OnFocusChanged(BOOL bGotFocus)
{
    if (bGotFocus)
        CreateEditCaret();
    else if (!m_bIntelliSenseOpen)  // the list takes the focus; the caret stays in view
        ::DestroyCaret();
    // The selection changes between its focused and unfocused colours.
    if (HasSelection())
        RedrawRows(0, -1);
}

void CKtvPEditCtrl::OnSetCaret()
{
    // The model places the caret by lines; folds move it to its visual row.
    if (!GetFoldSpans().empty())
        KeepCaretInView();
    // An open completion list holds the focus but leaves the caret with the
    // text, which it keeps following as the user types through the list.
    if (m_hWnd == nullptr || (::GetFocus() != m_hWnd && !m_bIntelliSenseOpen))
        return;
    ::SetCaretPos(m_ptCaret.x, m_ptCaret.y);
}

void CKtvPEditCtrl::UpdateScrollBars()
{
    if (m_hWnd == nullptr)
        return;
    SCROLLINFO vert{};
    vert.cbSize = sizeof(vert);
    vert.fMask = SIF_ALL;
    // Example: 100 visible rows and a page of 20 give a range of 0 to 99 with a page of 20.
    vert.nMax = std::max(0, GetVisibleRowCount() - 1);
    vert.nPage = static_cast<UINT>(std::max(1, GetPageRows()));
    vert.nPos = m_nFirstVisibleRow;
    ::SetScrollInfo(m_hWnd, SB_VERT, &vert, TRUE);
    // The horizontal range covers the longest row, however long.
    m_nHorzRange = std::max(m_nHorzRange, GetLongestRowColumns() + 1);
    SCROLLINFO horz = vert;
    horz.nMax = std::max(0, m_nHorzRange - 1);
    horz.nPage = static_cast<UINT>(std::max(1, GetPageColumns()));
    horz.nPos = m_nFirstVisibleColumn;
    // A window made without the horizontal bar, or that had it removed, keeps it off.
    if (::GetWindowLong(m_hWnd, GWL_STYLE) & WS_HSCROLL)
        ::SetScrollInfo(m_hWnd, SB_HORZ, &horz, TRUE);
}

BOOL CKtvPEditCtrl::ScrollText(int nBar, int nCode, int nPos)
{
    // With folds the vertical scroll counts visual rows, which the model's own scroll, counting
    // lines, cannot do.
    const BOOL overFolds = nBar == SB_VERT && !GetFoldSpans().empty();
    // FALSE when nothing moved, so no tooltip is hidden and nothing is repainted.
    if (!(overFolds ? ScrollVertically(nCode, nPos) : CKtvPEditModel::ScrollText(nBar, nCode, nPos)))
        return FALSE;
    HideToolTip();
    if (m_hWnd != nullptr) {
        if (nBar == SB_VERT || (::GetWindowLong(m_hWnd, GWL_STYLE) & WS_HSCROLL))
            ::SetScrollPos(m_hWnd, nBar, nBar == SB_VERT ? m_nFirstVisibleRow : m_nFirstVisibleColumn, TRUE);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
    return TRUE;
}

LRESULT CKtvPEditCtrl::OnScrollMessage(int nBar, WPARAM wParam)
{
    int position = static_cast<short>(HIWORD(wParam));
    const int code = LOWORD(wParam);
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_TRACKPOS;
        // The position in wParam is only 16 bits; while the thumb is dragged, the 32-bit track
        // position replaces it so texts of more than 65,535 rows scroll to the right row.
        if (::GetScrollInfo(m_hWnd, nBar, &info))
            position = info.nTrackPos;
    }
    if (ScrollText(nBar, code, position))
        SetCaret(m_nCaretOffset, FALSE, FALSE);
    return 0;
}

// ---------------------------------------------------------------- redraw requests

void CKtvPEditCtrl::RedrawRows(int nFirstRow, int nLastRow)
{
    if (m_hWnd == nullptr)
        return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // -1 as the last row repaints the whole window; 0 means the first row alone.
    if (nLastRow == -1) {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return;
    }
    const int rowHeight = std::max(1, m_nRowHeight);
    RECT rect = client;
    rect.top = std::max<LONG>(client.top, RowTop(VisibleRowOfLine(nFirstRow)));
    const int lastVisible = VisibleRowOfLine(nLastRow == 0 ? nFirstRow : nLastRow);
    rect.bottom = std::min<LONG>(client.bottom, RowTop(lastVisible) + rowHeight);
    // When the range reaches the last row, the repaint extends to the client's bottom so space
    // left by removed rows is cleared too.
    if (nLastRow >= GetVisibleRowCount() - 1)
        rect.bottom = client.bottom;
    if (rect.bottom > rect.top)
        ::InvalidateRect(m_hWnd, &rect, FALSE);
}

void CKtvPEditCtrl::RedrawTextRange(int nStart, int nEnd)
{
    if (m_hWnd == nullptr)
        return;
    if (nStart > nEnd)
        std::swap(nStart, nEnd);
    // A range ending at or past the text's end runs to the last row; otherwise a last row of 0
    // would read as the first row alone, so it is passed as at least 1.
    RedrawRows(OffsetToRow(nStart, TRUE, FALSE),
               nEnd >= GetTextLength() ? m_text.GetRowCount() : std::max(1, OffsetToRow(nEnd, TRUE, FALSE)));
}

void CKtvPEditCtrl::RedrawMarkerCell(int nLine, BOOL bWholeRow)
{
    if (m_hWnd == nullptr)
        return;
    if (bWholeRow) {
        RedrawRows(nLine, 0);
        return;
    }
    // Only the marker margin's cell on that line is repainted, from x = 0 to the margin's width.
    RECT cell{0, RowTop(VisibleRowOfLine(nLine)), m_nMarkerMarginWidth, 0};
    cell.bottom = cell.top + std::max(1, m_nRowHeight);
    ::InvalidateRect(m_hWnd, &cell, FALSE);
}

// ---------------------------------------------------------------- notices

void CKtvPEditCtrl::OnTextChanged(int nOffset, LPCTSTR lpszText, BOOL bInserted)
{
    CKtvPEditModel::OnTextChanged(nOffset, lpszText, bInserted);
    InvalidateFolds();
    // The model counts the first row by lines; folds above it shift it.
    if (!GetFoldSpans().empty()) {
        // The first visible row is found again from the offset it began at, so the same text stays
        // at the top after an edit above it.
        m_nFirstVisibleRow = VisibleRowOfLine(m_text.RowOfOffset(m_nFirstVisibleOffset));
        m_nFirstVisibleOffset = VisualRowStart(m_nFirstVisibleRow);
        UpdateScrollBars();
    }
    HWND parent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    // The parent is notified only after folds and scroll bars match the new text.
    if (parent != nullptr)
        ::SendMessage(parent, KtvPEditChangeMessage(), 0, 0);
}

void CKtvPEditCtrl::OnFailedOperation(DWORD dwCode)
{
    // The code is kept so the failure can be read after the call that failed has returned.
    m_dwLastFailure = dwCode;
    CKtvPEditModel::OnFailedOperation(dwCode);
}

// ---------------------------------------------------------------- keyboard

BOOL CKtvPEditCtrl::PreTranslateMessage(MSG* pMsg)
{
    // A dialog code of -1 counts as wanting Tab.
    const bool bWantsTab = m_nDlgCode == -1 || (m_nDlgCode & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) != 0;
    // Tab is dispatched straight to the control so dialog navigation cannot take it; a read-only
    // control, Ctrl+Tab and Alt+Tab still go on as navigation.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd && pMsg->wParam == VK_TAB && !m_bReadOnly && bWantsTab &&
        (::GetKeyState(VK_CONTROL) & 0x8000) == 0 && (::GetKeyState(VK_MENU) & 0x8000) == 0) {
        ::TranslateMessage(pMsg);
        ::DispatchMessage(pMsg);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

void CKtvPEditCtrl::OnKeyDown(UINT nVirtKey)
{
    const BOOL shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const BOOL ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    HideToolTip();
    ProcessKeyDown(nVirtKey, shift, ctrl);
    // Insert toggles overwrite mode, which changes the caret's width, so the caret is rebuilt.
    if (nVirtKey == VK_INSERT && ::GetFocus() == m_hWnd)
        CreateEditCaret();
}

BOOL CKtvPEditCtrl::TakeTypedChar(UINT& nChar)
{
    if (!m_typedChar.Add(nChar))
        return FALSE;
    nChar = m_typedChar.CodePoint();
    return TRUE;
}

void CKtvPEditCtrl::OnCharMessage(UINT nChar)
{
    // Characters below 32 and any typing into a read-only control insert nothing here.
    if (nChar < 32 || m_bReadOnly)
        return;
    // Completion is checked only when TypeChar reports the character went into the text.
    if (TypeChar(nChar))
        OnIntelliSenseTrigger();
}

// ---------------------------------------------------------------- mouse

void CKtvPEditCtrl::OnButtonDown(UINT nFlags, CPoint point)
{
    if (::GetFocus() != m_hWnd)
        ::SetFocus(m_hWnd);
    HideToolTip();
    // A click in the outline margin folds or unfolds and does nothing else.
    if (OnOutlineMarginClick(point))
        return;
    // Ctrl+click on the link under the pointer follows it instead of moving the caret.
    if ((nFlags & MK_CONTROL) != 0 && IsHyperlinkSupportEnabled() && m_nHotLink >= 0 &&
        m_nHotLink < GetHyperlinkCount()) {
        const FoundLink link = m_arrHyperlinks[static_cast<size_t>(m_nHotLink)];
        OnHyperlinkClick(link.nStart, link.strUrl);
        return;
    }
    // A click in a margin is moved just inside the text area, so it lands at the start of its row.
    point.x = std::max<LONG>(point.x, m_rectText.left + 1);
    POINT hit = point;
    const int offset = OffsetFromPoint(hit, FALSE, TRUE);
    if (offset < 0)
        return;
    const BOOL shift = (nFlags & MK_SHIFT) != 0;
    if (!shift && IsPointInSelection(point)) {
        // An OLE drag is tried first; only if it does not start does the control drag the text
        // itself.
        if (StartOleTextDrag(point))
            return;
        // A press inside the selection starts dragging its text.
        m_bDraggingText = TRUE;
        m_ptDragStart = point;
        ::SetCapture(m_hWnd);
        return;
    }
    if (shift) {
        // Shift+click extends from the anchor, or from the caret without one.
        const int anchor = HasSelection() ? m_nSelStart : m_nCaretOffset;
        SetSelection(anchor, offset, FALSE, TRUE);
        SetCaret(offset, TRUE, TRUE);
    } else {
        const BOOL hadSelection = HasSelection();
        // The caret moves before the old selection is removed, so the removal redraws around the
        // new caret.
        SetCaret(offset, TRUE, TRUE);
        if (hadSelection)
            RemoveSelection(FALSE, TRUE, TRUE);
    }
    // With a completion list open the click only moves the caret; no selection by dragging starts.
    if (m_bIntelliSenseOpen)
        return;
    m_bSelectingByMouse = TRUE;
    m_ptLastMouse = point;
    ::SetCapture(m_hWnd);
}

BOOL CKtvPEditCtrl::ExtendMouseSelection(CPoint point)
{
    // The point is clamped inside the text area, so dragging past either side selects to a row's
    // edge.
    point.x = std::clamp<LONG>(point.x, m_rectText.left + 1, std::max(m_rectText.left + 1, m_rectText.right - 1));
    POINT hit = point;
    const int offset = OffsetFromPoint(hit, FALSE, TRUE);
    if (offset < 0)
        return FALSE;
    const int anchor = HasSelection() ? m_nSelStart : m_nCaretOffset;
    // Nothing changes when the selection already ends at that offset; FALSE tells the caller
    // nothing moved.
    if (HasSelection() && offset == m_nSelEnd)
        return FALSE;
    SetSelection(anchor, offset, FALSE, TRUE);
    SetCaret(offset, TRUE, TRUE);
    return TRUE;
}

void CKtvPEditCtrl::OnMouseMoveMessage(CPoint point)
{
    if (m_bDraggingText) {
        m_ptLastMouse = point;
        return;
    }
    // Link highlighting and tips follow the pointer only while no drag holds the capture.
    if (::GetCapture() != m_hWnd) {
        UpdateHotLink(point);
        UpdateTipOnMouseMove(point);
    }
    if (!m_bSelectingByMouse || ::GetCapture() != m_hWnd)
        return;
    m_ptLastMouse = point;
    const BOOL outside = !::PtInRect(&m_rectText, point);
    // The scroll timer starts once when the pointer leaves the text area and stops when it comes
    // back, so one timer runs at most.
    if (outside && !m_bDragTimer)
        m_bDragTimer = ::SetTimer(m_hWnd, KTVP_TIMER_DRAG_SCROLL, KTVP_DRAG_SCROLL_INTERVAL, nullptr) != 0;
    else if (!outside && m_bDragTimer) {
        ::KillTimer(m_hWnd, KTVP_TIMER_DRAG_SCROLL);
        m_bDragTimer = FALSE;
    }
    ExtendMouseSelection(point);
}

void CKtvPEditCtrl::OnDragScrollTimer()
{
    if (!m_bSelectingByMouse)
        return;
    // Past the top or bottom edge the view moves one row each tick.
    if (m_ptLastMouse.y < m_rectText.top)
        ScrollText(SB_VERT, SB_LINEUP, 0);
    else if (m_ptLastMouse.y >= m_rectText.bottom)
        ScrollText(SB_VERT, SB_LINEDOWN, 0);
    // The selection is extended after the scroll so it reaches the row that just came into view.
    ExtendMouseSelection(m_ptLastMouse);
}

void CKtvPEditCtrl::OnButtonUp()
{
    if (m_bDraggingText) {
        m_bDraggingText = FALSE;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        // The text is dropped at the last pointer position seen during the move.
        EndTextDrag(m_ptLastMouse);
        return;
    }
    if (m_bDragTimer) {
        ::KillTimer(m_hWnd, KTVP_TIMER_DRAG_SCROLL);
        m_bDragTimer = FALSE;
    }
    const BOOL wasSelecting = m_bSelectingByMouse;
    m_bSelectingByMouse = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (!wasSelecting)
        return;
    // The column is remembered so that Up and Down keep to it after a mouse selection.
    m_nRememberedColumn = m_nCurrentColumn;
    // A press and release with no movement leaves an empty selection, which is removed.
    if (HasSelection() && m_nSelStart == m_nSelEnd)
        RemoveSelection(FALSE, TRUE, TRUE);
}

void CKtvPEditCtrl::OnRightButtonDown(CPoint point)
{
    if (::GetFocus() != m_hWnd)
        ::SetFocus(m_hWnd);
    if (m_bDragTimer) {
        ::KillTimer(m_hWnd, KTVP_TIMER_DRAG_SCROLL);
        m_bDragTimer = FALSE;
    }
    // A right click cancels any drag or selection in progress and releases the capture.
    m_bSelectingByMouse = FALSE;
    m_bDraggingText = FALSE;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // A click in the selection, or past its end where the caret would land
    // on it (below the last line, right of its last row), keeps it for a
    // context menu.
    POINT hit = point;
    const int offset = OffsetFromPoint(hit, FALSE, TRUE);
    const BOOL bSelection = HasSelection() && m_nSelStart != m_nSelEnd;
    if (IsPointInSelection(point) ||
        (bSelection && offset >= std::min(m_nSelStart, m_nSelEnd) && offset <= std::max(m_nSelStart, m_nSelEnd)))
        return;
    RemoveSelection(FALSE, TRUE, TRUE);
    if (offset >= 0)
        SetCaret(offset, TRUE, TRUE);
}

LRESULT CKtvPEditCtrl::OnMouseWheel(int nDelta)
{
    const int pageRows = GetPageRows();
    // When the text fits in a page, or the first visible row is already the last, FALSE leaves the
    // wheel unhandled.
    if (GetVisibleRowCount() - 1 < pageRows || m_nFirstVisibleRow >= GetVisibleRowCount() - 1)
        return FALSE;
    // Example: a delta of -240 gives two line-down steps; a delta under 120 gives none, yet is
    // still reported handled.
    const int steps = (nDelta < 0 ? -nDelta : nDelta) / WHEEL_DELTA;
    BOOL scrolled = FALSE;
    for (int step = 0; step < steps; ++step)
        scrolled = ScrollText(SB_VERT, nDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0) || scrolled;
    if (scrolled)
        SetCaret(m_nCaretOffset, FALSE, FALSE);
    return TRUE;
}

BOOL CKtvPEditCtrl::OnSetCursor()
{
    POINT pt{};
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    // FALSE leaves the class's arrow, both outside the text area and over the selection, where a
    // press starts a drag.
    if (!::PtInRect(&m_rectText, pt) || IsPointInSelection(pt))
        return FALSE;
    if (IsHyperlinkSupportEnabled() && ::GetCapture() != m_hWnd) {
        UpdateHotLink(pt);
        if (m_nHotLink >= 0 && (::GetKeyState(VK_CONTROL) & 0x8000) != 0) {
            // The hand cursor is loaded once and kept for later calls.
            if (m_hLinkCursor == nullptr)
                m_hLinkCursor = ::LoadCursor(nullptr, IDC_HAND);
            ::SetCursor(m_hLinkCursor);
            return TRUE;
        }
    }
    if (m_bReadOnly) {
        // Beyond the end of a row a read-only control shows the arrow.
        POINT hit = pt;
        const int offset = OffsetFromPoint(hit, FALSE, TRUE);
        POINT at{};
        OffsetToPoint(std::max(0, offset), at);
        // The arrow shows when the pointer is more than the widest character beyond the nearest
        // character's point, or more than a row below it.
        if (pt.x - at.x > m_nMaxCharWidth || pt.y - at.y > m_nRowHeight)
            return FALSE;
    }
    ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
    return TRUE;
}

void CKtvPEditCtrl::OnButtonDoubleClick(CPoint point)
{
    if (m_bIntelliSenseOpen)
        return;
    POINT hit = point;
    const int offset = OffsetFromPoint(hit, FALSE, TRUE);
    if (offset < 0)
        return;
    if (CKtvPOutlineNode* pFold = GetCollapsedNodeAtPoint(point.x, point.y, offset)) {
        ToggleOutlineNode(pFold);
        return;
    }
    const std::string_view text = m_text.View();
    const int length = static_cast<int>(text.size());
    auto isSpace = [&](int at) { return at >= 0 && at < length && (text[at] == ' ' || text[at] == '\t'); };
    int start = offset;
    int end = offset;
    // On a run of two or more blanks the run itself is selected; for example in "a   b", a click
    // at offset 2 selects offsets 1 to 4.
    if (isSpace(offset) && (isSpace(offset - 1) || isSpace(offset + 1))) {
        while (isSpace(start - 1))
            --start;
        while (isSpace(end))
            ++end;
    } else {
        int probe = offset;
        auto isBlank = [&](int at) { return at < length && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n'); };
        // Otherwise blanks and newlines are skipped forward, so a click before a word selects the
        // next word.
        while (isBlank(probe))
            ++probe;
        // Only blanks up to the end: the word before them.
        if (probe >= length && isBlank(offset))
            probe = offset;
        if (!GetWordBoundsAt(std::min(probe, length), nullptr, start, end))
            return;
    }
    // An empty span selects nothing.
    if (end <= start)
        return;
    SetSelection(start, end, FALSE, TRUE);
    SetCaret(end, TRUE, TRUE);
    RedrawRows(0, -1);
}
