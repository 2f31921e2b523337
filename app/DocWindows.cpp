/*
 * Opens document windows outside file matching. CNoFileDocTemplate answers noAttempt for every
 * path, so the framework never picks it to open a file. OpenNewDocWindow makes the document, its
 * frame and its contents in that order, and returns two nulls when a step fails.
 */
#include "app/DocWindows.h"

#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"

CDocTemplate::Confidence CNoFileDocTemplate::MatchDocType(LPCTSTR, CDocument*& rpDocMatch)
{
    rpDocMatch = nullptr;
    return noAttempt;
}

NewDocWindow OpenNewDocWindow(CMultiDocTemplate* pTemplate, BOOL bEmbedded,
                              const std::function<void(CDocument*)>& prepare)
{
    if (pTemplate == nullptr)
        return {};
    CDocument* pDoc = pTemplate->CreateNewDocument();
    if (pDoc == nullptr)
        return {};
    CFrameWnd* pFrame = pTemplate->CreateNewFrame(pDoc, nullptr);
    if (pFrame == nullptr) {
        delete pDoc;
        return {};
    }
    if (bEmbedded)
        pDoc->m_bEmbedded = TRUE;
    if (!pDoc->OnNewDocument()) {
        pFrame->DestroyWindow();
        return {};
    }
    // The embedded mark holds only through OnNewDocument; it is cleared again before prepare runs.
    if (bEmbedded)
        pDoc->m_bEmbedded = FALSE;
    if (prepare)
        prepare(pDoc);
    pTemplate->InitialUpdateFrame(pFrame, pDoc, TRUE);
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->UpdateWindow();
    return {pDoc, pFrame};
}
