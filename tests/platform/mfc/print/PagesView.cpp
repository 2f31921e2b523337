/*
 * Implements the test view's printing hooks so tests can check the order and content of a print or
 * preview run. Each framework callback records what it received: step names, each DC preparation,
 * and per-page details. OnPreparePrinting takes the page range from the document unless the
 * document finds its end while printing. OnPrint draws a page label and can stop the run at that
 * last page.
 */
#include "tests/platform/mfc/print/PagesView.h"

#include "tests/support/PdfPages.h"

namespace tw::mfc::print_test {

IMPLEMENT_DYNCREATE(PagesDoc, CDocument)
IMPLEMENT_DYNCREATE(PagesView, CView)

BEGIN_MESSAGE_MAP(PagesView, CView)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

BOOL PagesView::OnPreparePrinting(CPrintInfo* pInfo)
{
    Step("prepare");
    // Returning FALSE ends the run before printing starts, leaving the frame as it was.
    if (declinePrinting)
        return FALSE;
    // A document that only learns its length while printing leaves the range open. OnPrint then
    // closes it.
    if (!Doc()->lastPageFoundWhilePrinting)
        pInfo->SetMaxPage(Doc()->pages);
    // Zero keeps the framework's own number of preview pages.
    if (numPreviewPages)
        pInfo->m_nNumPreviewPages = numPreviewPages;
    return DoPreparePrinting(pInfo);
}

void PagesView::OnBeginPrinting(CDC*, CPrintInfo*)
{
    Step("begin");
}

void PagesView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    // Screen paints arrive without print info. Each entry shows which kind of call it was and
    // whether the DC was printing.
    prepared.push_back({pInfo != nullptr, pDC->IsPrinting() != FALSE});
    // A view that finds its last page while printing keeps its own flag.
    if (!pInfo || !Doc()->lastPageFoundWhilePrinting)
        CView::OnPrepareDC(pDC, pInfo);
}

void PagesView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    printed.push_back({pInfo->m_nCurPage, pInfo->m_rectDraw, pInfo->m_bPreview != FALSE, pDC->IsPrinting() != FALSE});
    CString text;
    text.Format("Page %u", pInfo->m_nCurPage);
    pDC->TextOut(pInfo->m_rectDraw.left + 100, pInfo->m_rectDraw.top + 100, text);
    // With lastPageFoundWhilePrinting set to 1, printing page 1 stops the run and fixes the
    // maximum page at 1. The value 0 never matches, because pages start at 1.
    if (pInfo->m_nCurPage == Doc()->lastPageFoundWhilePrinting) {
        pInfo->m_bContinuePrinting = FALSE;
        pInfo->SetMaxPage(pInfo->m_nCurPage);
    }
    if (duringPrint)
        duringPrint(pInfo->m_nCurPage);
}

void PagesView::OnEndPrinting(CDC*, CPrintInfo*)
{
    Step("end");
}

int PdfPageCount(const std::string& path)
{
    return tw::test::PdfPageCount(path);
}

}  // namespace tw::mfc::print_test
