#include "app/OutputBar.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/mfc/CArray.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/kernel/GlobalMemory.h"
#include "ui/frames/KtvPGlobalData.h"

BEGIN_MESSAGE_MAP(COutputList, CListBox)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

BOOL COutputList::CopySelection()
{
    const int nCount = GetSelCount();
    if (nCount <= 0)
        return FALSE;
    CArray<int, int> items;
    items.SetSize(nCount);
    GetSelItems(nCount, items.GetData());
    CString text;
    for (int i = 0; i < nCount; i++) {
        CString line;
        GetText(items[i], line);
        if (i > 0)
            text += "\r\n";
        text += line;
    }
    if (!::OpenClipboard(GetSafeHwnd()))
        return FALSE;
    ::EmptyClipboard();
    const size_t nBytes = static_cast<size_t>(text.GetLength()) + 1;
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, nBytes);
    BOOL bDone = FALSE;
    if (hMem != nullptr) {
        std::memcpy(::GlobalLock(hMem), static_cast<LPCTSTR>(text), nBytes);
        ::GlobalUnlock(hMem);
        bDone = ::SetClipboardData(CF_TEXT, hMem) != nullptr;
        if (!bDone)
            ::GlobalFree(hMem);
    }
    ::CloseClipboard();
    return bDone;
}

void COutputList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if ((nChar == 'C' || nChar == VK_INSERT) && ::GetKeyState(VK_CONTROL) < 0) {
        CopySelection();
        return;
    }
    CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

IMPLEMENT_DYNAMIC(COutputBar, CKtvPDockingControlBar)

BEGIN_MESSAGE_MAP(COutputBar, CKtvPDockingControlBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

int COutputBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKtvPDockingControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Lines stay in the order they were added; several can be selected to copy.
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL;
    if (!m_wndList.Create(dwStyle, CRect(0, 0, 0, 0), this, kListId))
        return -1;
    m_wndList.SetFont(&globalData.fontRegular);
    // A test run of the whole program names fewer lines, so that a journey
    // reaches the bound in moments.
    if (const char* setting = std::getenv("TARNWICK_TEST_OUTPUT_LINES"); setting && std::atoi(setting) > 0)
        m_nKeepLines = std::atoi(setting);
    return 0;
}

void COutputBar::OnSize(UINT nType, int cx, int cy)
{
    CKtvPDockingControlBar::OnSize(nType, cx, cy);
    if (m_wndList.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(client);
    // A one-pixel frame is drawn around the list, inside the client area.
    m_wndList.SetWindowPos(nullptr, 1, 1, client.Width() - 2, client.Height() - 2,
                           SWP_NOACTIVATE | SWP_NOZORDER);
}

void COutputBar::OnPaint()
{
    CPaintDC dc(this);
    if (m_wndList.GetSafeHwnd() == nullptr)
        return;
    CRect rect;
    m_wndList.GetWindowRect(rect);
    ScreenToClient(rect);
    rect.InflateRect(1, 1);
    const COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
    dc.Draw3dRect(rect, clrShadow, clrShadow);
}

int COutputBar::AddLine(LPCTSTR lpszLine) { return AddLines({CString(lpszLine)}); }

int COutputBar::AddLines(const std::vector<CString>& lines)
{
    if (m_wndList.GetSafeHwnd() == nullptr)
        return LB_ERR;
    if (!IsVisible()) {
        // Pinned, it slides out to show the line but leaves the keys to the
        // editor the user types in.
        ShowControlBar(TRUE, FALSE, !IsAutoHideMode());
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(GetDockSiteFrameWnd()))
            pFrame->RecalcLayout();
    }
    // The rows that fit in the list, at least one.
    const auto rowsInView = [this](int nIndex) {
        CRect client;
        m_wndList.GetClientRect(client);
        return std::max(1, client.Height() / std::max(1, m_wndList.GetItemHeight(nIndex)));
    };
    // A user reading older lines keeps the place; the list follows the
    // newest line only while the last one was in view.
    const int nLast = m_wndList.GetCount() - 1;
    const BOOL bFollow = nLast < 0 || m_wndList.GetTopIndex() + rowsInView(nLast) > nLast;
    m_wndList.SetRedraw(FALSE);
    int nIndex = LB_ERR;
    for (const CString& line : lines) {
        nIndex = static_cast<int>(m_wndList.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LPCTSTR(line))));
        if (nIndex < 0)
            break;
        m_nHeldBytes += size_t(line.GetLength()) + 1;
        nIndex -= DropOldest();
    }
    if (nIndex >= 0 && bFollow)
        m_wndList.SetTopIndex(std::max(0, nIndex - rowsInView(nIndex) + 1));
    m_wndList.SetRedraw(TRUE);
    m_wndList.Invalidate();
    return nIndex;
}

CString COutputBar::DroppedText() const
{
    CString text;
    if (m_nKeepBytes >= (size_t(10) << 20))
        text.Format("Earlier lines were dropped: Output keeps the last %d lines, within %d MB.", m_nKeepLines,
                    static_cast<int>(m_nKeepBytes >> 20));
    else
        text.Format("Earlier lines were dropped: Output keeps the last %d lines, within %d KB.", m_nKeepLines,
                    static_cast<int>((m_nKeepBytes + 1023) >> 10));
    return text;
}

void COutputBar::StartAfterDropped()
{
    m_wndList.ResetContent();
    // Said once, at the top, of all the lines that went.
    m_wndList.AddString(DroppedText());
    m_bDropped = TRUE;
}

void COutputBar::DropAllLines()
{
    if (m_wndList.GetSafeHwnd() == nullptr)
        return;
    m_wndList.SetRedraw(FALSE);
    StartAfterDropped();
    m_nHeldBytes = 0;
    m_wndList.SetRedraw(TRUE);
    m_wndList.Invalidate();
}

int COutputBar::DropOldest()
{
    const int nFirst = m_bDropped ? 1 : 0;
    const int nLines = m_wndList.GetCount() - nFirst;
    if (nLines <= 1 || (nLines <= m_nKeepLines && m_nHeldBytes <= m_nKeepBytes))
        return 0;
    // A quarter goes at once, the list made again from the lines kept: taken
    // from its front one by one, each line would move all the others.
    const int nKeepLines = std::max(1, m_nKeepLines - m_nKeepLines / 4);
    const size_t nKeepBytes = m_nKeepBytes - m_nKeepBytes / 4;
    std::vector<CString> kept;
    size_t nBytes = 0;
    for (int i = m_wndList.GetCount() - 1; i >= nFirst; --i) {
        CString line;
        m_wndList.GetText(i, line);
        const size_t nLineBytes = size_t(line.GetLength()) + 1;
        if (!kept.empty() && (int(kept.size()) >= nKeepLines || nBytes + nLineBytes > nKeepBytes))
            break;
        nBytes += nLineBytes;
        kept.push_back(line);
    }
    const int nTop = m_wndList.GetTopIndex();
    const int nDropped = nLines - int(kept.size());
    StartAfterDropped();
    for (auto line = kept.rbegin(); line != kept.rend(); ++line)
        m_wndList.AddString(*line);
    m_nHeldBytes = nBytes;
    // A user reading older lines stays at the same line while it is kept.
    m_wndList.SetTopIndex(std::max(0, nTop - nDropped + (nFirst == 0 ? 1 : 0)));
    return nDropped - (nFirst == 0 ? 1 : 0);
}
