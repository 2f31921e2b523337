// The edit control's printing: a font scaled to the printer, and one page
// at a time painted by OnDraw into the printer DC, with the view's place in
// the text saved and given back around each page.
#include <algorithm>

#include "editctrl/KtvPEditCtrl.h"
#include "editctrl/KtvPFontTextMetrics.h"
#include "platform/mfc/CPrintInfo.h"
#include "platform/win32/kernel/Locale.h"

namespace ktvp_print {

// value * numerator / denominator, rounded half away from zero.
int ScaleRounded(int value, int numerator, int denominator)
{
    if (denominator == 0)
        return value;
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = (denominator < 0 ? -denominator : denominator) / 2;
    const long long rounded = (product < 0) == (denominator < 0) ? product + half : product - half;
    return static_cast<int>(rounded / denominator);
}

int ScreenPixelsPerInch(int index)
{
    HDC screen = ::GetDC(nullptr);
    const int value = screen != nullptr ? ::GetDeviceCaps(screen, index) : 96;
    if (screen != nullptr)
        ::ReleaseDC(nullptr, screen);
    return value > 0 ? value : 96;
}

// What a page changes in the control and gives back afterwards.
struct SavedView {
    RECT rectText;
    int nFirstVisibleRow;
    int nFirstVisibleOffset;
    int nFirstVisibleColumn;
    int nHorzRange;
};

}  // namespace ktvp_print

HFONT CKtvPEditCtrl::OnBeginPrint(CDC* pDC, CPrintInfo* /*pInfo*/)
{
    if (m_hPrinterFont != nullptr)
        return m_hPrinterFont;
    if (pDC == nullptr)
        return nullptr;
    HGDIOBJ screenFont = m_hFont != nullptr ? static_cast<HGDIOBJ>(m_hFont) : ::GetStockObject(DEFAULT_GUI_FONT);
    LOGFONT font{};
    LOGFONT systemFont{};
    if (::GetObject(screenFont, sizeof(font), &font) == 0)
        return nullptr;
    ::GetObject(::GetStockObject(SYSTEM_FONT), sizeof(systemFont), &systemFont);
    // The system font has no sizes of its own: the printer's default font
    // serves it better than a scaled copy.
    if (::lstrcmpi(font.lfFaceName, systemFont.lfFaceName) == 0)
        return nullptr;
    font.lfHeight = ktvp_print::ScaleRounded(font.lfHeight, pDC->GetDeviceCaps(LOGPIXELSY),
                                             ktvp_print::ScreenPixelsPerInch(LOGPIXELSY));
    font.lfWidth = ktvp_print::ScaleRounded(font.lfWidth, pDC->GetDeviceCaps(LOGPIXELSX),
                                            ktvp_print::ScreenPixelsPerInch(LOGPIXELSX));
    HFONT printerFont = ::CreateFontIndirect(&font);
    m_hPrinterFont = printerFont;
    m_hCreatedPrinterFont = printerFont;
    return printerFont;
}

void CKtvPEditCtrl::OnEndPrint(CDC* /*pDC*/, CPrintInfo* /*pInfo*/)
{
    // The font made for the job is the control's own even when an owner
    // has put another printer font in its place; the owner's stays alive.
    if (m_hCreatedPrinterFont != nullptr)
        ::DeleteObject(m_hCreatedPrinterFont);
    m_hCreatedPrinterFont = nullptr;
    m_hPrinterFont = nullptr;
    m_printLayout.clear();
    m_printLayout.shrink_to_fit();
    m_printLayoutKey = PrintLayoutKey{};
}

std::vector<CKtvPEditCtrl::PaintRow> CKtvPEditCtrl::PrintedLines(int nWidth) const
{
    std::vector<PaintRow> lines;
    const int rowCount = GetVisibleRowCount();
    // No character is wider than this: a row of so few bytes fits whatever they are.
    const int widest = std::max({1, m_nMaxCharWidth, m_bKeepTabs ? m_nTabPixelWidth : 0});
    const std::vector<FoldSpan>& folds = GetFoldSpans();
    for (int row = 0; row < rowCount; ++row) {
        const PaintRow whole{VisualRowStart(row), VisualRowLimit(row), LineOfVisibleRow(row), 0};
        const bool folded = whole.limit != m_text.RowLimit(whole.line) ||
                            std::any_of(folds.begin(), folds.end(), [&](const FoldSpan& span) {
                                return span.nStart >= whole.start && span.nStart <= whole.limit;
                            });
        if (nWidth <= 0 || folded || m_bShowSymbols ||
            static_cast<long long>(whole.limit - whole.start) * widest <= nWidth) {
            lines.push_back(whole);
            continue;
        }
        for (int from = whole.start; from < whole.limit;) {
            int x = 0;
            int at = from;
            int afterBlank = -1;
            while (at < whole.limit) {
                int length = 1;
                const char32_t ch = m_text.CharAt(at, &length);
                const int next = ch == U'\t' && m_bKeepTabs && m_nTabPixelWidth > 0
                                     ? (x / m_nTabPixelWidth + 1) * m_nTabPixelWidth
                                     : x + GetCharWidth(ch);
                if (next > nWidth && at > from)
                    break;
                x = next;
                at += std::max(length, 1);
                if (ch == U' ' || ch == U'\t')
                    afterBlank = at;
            }
            // A line ends after its last blank, so a word goes on whole below it.
            const int end = at < whole.limit && afterBlank > from ? afterBlank : at;
            PaintRow piece{from, end, whole.line, 0};
            piece.cutStart = from > whole.start;
            piece.cutEnd = end < whole.limit;
            lines.push_back(piece);
            from = end;
        }
    }
    return lines;
}

const std::vector<CKtvPEditCtrl::PaintRow>& CKtvPEditCtrl::PrintLayout(int nWidth)
{
    const PrintLayoutKey key{m_text.GetVersion(), nWidth, m_nRowHeight, m_nMaxCharWidth, GetFoldSpans().size()};
    if (!(key == m_printLayoutKey)) {
        m_printLayout = PrintedLines(nWidth);
        m_printLayoutKey = key;
    }
    return m_printLayout;
}

void CKtvPEditCtrl::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (pDC == nullptr || pInfo == nullptr)
        return;
    HDC hdc = pDC->GetSafeHdc();
    HGDIOBJ oldFont = m_hPrinterFont != nullptr ? ::SelectObject(hdc, m_hPrinterFont) : nullptr;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const ktvp_print::SavedView saved{m_rectText, m_nFirstVisibleRow, m_nFirstVisibleOffset, m_nFirstVisibleColumn,
                                      m_nHorzRange};

    // Rows are measured in the font the printer DC holds now.
    CKtvPFontTextMetrics printerMetrics(static_cast<HFONT>(::GetCurrentObject(hdc, OBJ_FONT)));
    SetTextMetrics(&printerMetrics);
    CRect area(pInfo->m_rectDraw);
    area.DeflateRect(2 * m_nRowHeight, 2 * m_nRowHeight);
    if (area.bottom < area.top)
        area.bottom = area.top;
    m_rectText = area;

    // A page that holds no row can show nothing, on this page or any later
    // one: the job ends with this (blank) page rather than running forever.
    // Pages count printed lines: a row wider than the paper goes on over
    // the lines below it, and no text is lost at the right margin.
    const int rowsPerPage = GetPageRows();
    const std::vector<PaintRow>& lines = PrintLayout(area.Width());
    const int lineCount = static_cast<int>(lines.size());
    const int pageIndex = static_cast<int>(std::max<UINT>(pInfo->m_nCurPage, 1) - 1);
    const int firstLine = rowsPerPage > 0 ? pageIndex * rowsPerPage : lineCount;
    if (firstLine < lineCount) {
        std::vector<PaintRow> page(lines.begin() + firstLine, lines.begin() + std::min(lineCount, firstLine + rowsPerPage));
        for (size_t i = 0; i < page.size(); ++i)
            page[i].index = static_cast<int>(i);
        m_nFirstVisibleRow = VisibleRowOfLine(page.front().line);
        m_nFirstVisibleOffset = page.front().start;
        m_nFirstVisibleColumn = 0;
        // Only whole rows: the top of the next page's first row stays off this one.
        CRect rows(area);
        rows.bottom = rows.top + rowsPerPage * m_nRowHeight;
        pDC->SaveDC();
        pDC->IntersectClipRect(&rows);
        m_pPrintPage = &page;
        OnDraw(pDC);
        m_pPrintPage = nullptr;
        pDC->RestoreDC(-1);
    }
    if (rowsPerPage <= 0 || firstLine + rowsPerPage >= lineCount) {
        pInfo->m_bContinuePrinting = FALSE;
        pInfo->SetMaxPage(pInfo->m_nCurPage);
    }

    m_rectText = saved.rectText;
    m_nFirstVisibleRow = saved.nFirstVisibleRow;
    m_nFirstVisibleOffset = saved.nFirstVisibleOffset;
    m_nFirstVisibleColumn = saved.nFirstVisibleColumn;
    m_nHorzRange = saved.nHorzRange;
    ApplyFontMetrics();
    if (oldFont != nullptr)
        ::SelectObject(hdc, oldFont);
    pDC->SetBkMode(oldMode);
    // Painting the page laid out links and fold frames in printer units.
    if (m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}
