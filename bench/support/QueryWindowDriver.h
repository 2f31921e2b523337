// A query window of the benchmark's program on the embedded server, run as
// F5 runs it, and what its first grid holds.
#pragma once

#include "bench/support/ProgramBench.h"
#include "platform/controls/grid/GridAutomation.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CDocument.h"
#include "session/ChildFrame.h"
#include "session/VelQryViews.h"

namespace tw::bench {

constexpr const char* kBenchConnection =
    "Provider=SQLOLEDB.1;Trusted_Connection=yes;Initial Catalog=TarnSample;Data Source=(embedded)";

// A connected, shown query window counted by the main window; null when it did not connect.
inline CChildFrame* OpenQueryWindow(CMainFrame* pMainFrame)
{
    CMultiDocTemplate* pTemplate = BenchProgram().m_pQueryTemplate;
    CDocument* pDoc = pTemplate->CreateNewDocument();
    auto* pWindow = dynamic_cast<CChildFrame*>(pTemplate->CreateNewFrame(pDoc, nullptr));
    if (pWindow == nullptr || !pDoc->OnNewDocument() || !pWindow->Connect(kBenchConnection))
        return nullptr;
    pTemplate->InitialUpdateFrame(pWindow, pDoc, TRUE);
    pMainFrame->m_QueryFrames.AddTail(pWindow);
    return pWindow;
}

// The program started (see StartProgram) with one connected query window;
// null, said on stderr, when either failed.
inline CChildFrame* StartProgramWithQueryWindow(const std::string& name, CMainFrame*& pMainFrame)
{
    pMainFrame = StartProgram(name);
    if (pMainFrame == nullptr)
        return nullptr;
    CChildFrame* pWindow = OpenQueryWindow(pMainFrame);
    if (pWindow == nullptr)
        std::fprintf(stderr, "the query window did not connect\n");
    return pWindow;
}

inline tw::grid::GridControlObject* FirstGrid(CChildFrame* pWindow)
{
    CKtvPTabWnd& tabs = pWindow->m_pResultView->GetTabControl();
    auto* pView = tabs.GetTabsNum() ? dynamic_cast<CVelQryResultGridView*>(tabs.GetTabWnd(0)) : nullptr;
    return pView ? dynamic_cast<tw::grid::GridControlObject*>(pView->m_Grid.GetControlUnknown()) : nullptr;
}

inline long GridRows(CChildFrame* pWindow)
{
    tw::grid::GridControlObject* control = FirstGrid(pWindow);
    return control ? control->Model()->Dataset().RowCount() : 0;
}

inline size_t GridBytes(CChildFrame* pWindow)
{
    tw::grid::GridControlObject* control = FirstGrid(pWindow);
    return control ? control->Model()->Dataset().BytesUsed() : 0;
}

// The batch into the Batch editor and Execute sent, as F5 does.
inline void ExecuteBatch(CChildFrame* pWindow, const char* batch)
{
    pWindow->m_pQueryView->SetActiveView(pWindow->m_pQueryView->m_nBatchTab);
    pWindow->m_pQueryView->GetBatchView()->GetEditCtrl()->SetText(batch);
    pWindow->SendMessage(WM_COMMAND, ID_QUERY_EXECUTE);
}

// The window closed without the question about its unsaved batch, then the
// program ended and its work folder removed.
inline void CloseQueryWindowAndEnd(CMainFrame* pMainFrame, CChildFrame* pWindow, const std::string& name)
{
    pWindow->m_pQueryView->GetDocument()->SetModifiedFlag(FALSE);
    pWindow->SendMessage(WM_CLOSE);
    PumpProgram();
    EndProgram(pMainFrame, name);
}

// The program's loop until the window's batch has completed, waiting for
// messages as the loop does rather than asking again and again.
inline void WaitForBatch(CChildFrame* pWindow)
{
    while (pWindow->m_bExecuting) {
        PumpProgram();
        if (pWindow->m_bExecuting)
            WaitMessage();
    }
}

}  // namespace tw::bench
