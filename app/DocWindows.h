// Document windows the program opens itself, not from a file the user picks:
// the template that never takes such a file, making a new window of it, and
// finding a document's view of a class.
#pragma once

#include <functional>

#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CDocument.h"

class CFrameWnd;

// A template whose windows show the server or a repository entry: opening a
// file from the shell or the File menu never lands in one of them.
class CNoFileDocTemplate : public CMultiDocTemplate {
public:
    CNoFileDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                       CRuntimeClass* pViewClass)
        : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
    {
    }

    Confidence MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch) override;
};

// A window made by OpenNewDocWindow: both null when it could not be made.
struct NewDocWindow {
    CDocument* pDoc = nullptr;
    CFrameWnd* pFrame = nullptr;
};

// Makes a new window of the template: its document, its frame and the new
// document's contents (OnNewDocument, with the document marked embedded
// meanwhile when bEmbedded is set). Then prepare(pDoc) gives it its title and
// whatever its views need before the frame's first update, the frame is
// updated and shown, and the main window repainted. A step that fails takes
// back what was made.
NewDocWindow OpenNewDocWindow(CMultiDocTemplate* pTemplate, BOOL bEmbedded,
                              const std::function<void(CDocument*)>& prepare);

// The document's first view of the class, or null.
template <class View>
View* DocViewOf(CDocument* pDoc)
{
    if (pDoc == nullptr)
        return nullptr;
    POSITION pos = pDoc->GetFirstViewPosition();
    while (pos != nullptr)
        if (auto* pView = dynamic_cast<View*>(pDoc->GetNextView(pos)))
            return pView;
    return nullptr;
}
