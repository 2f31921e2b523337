// Repository file windows: an MDI window showing one script file of the
// repository in the SQL editor, without a server connection of its own.
// Their titles begin with "Repository File - ", which is how the snippets
// find them.
#pragma once

#include "platform/mfc/CDocument.h"
#include "platform/mfc/CMenu.h"
#include "sqleditor/QueryEditView.h"
#include "ui/frames/KtvPMDIChildWnd.h"

class CMultiDocTemplate;

class CRepositoryDoc : public CDocument {
    DECLARE_DYNCREATE(CRepositoryDoc)
public:
    CRepositoryDoc() = default;

    void Serialize(CArchive& ar) override;
    void DeleteContents() override {}
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    BOOL CanCloseFrame(CFrameWnd* pFrame) override;
    BOOL SaveModified() override;
    // Saving to the file the window came from keeps the window's title.
    BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE) override;
    // A window never saved offers its title up to the first character a
    // plain file name would not start a word with, plus ".sql".
    CString AskSaveAsName() override;
};

class CChildRepositoryFrame : public CKtvPMDIChildWnd {
    DECLARE_DYNCREATE(CChildRepositoryFrame)
public:
    CChildRepositoryFrame() = default;

protected:
    // File/New in a repository window opens another, empty repository window.
    void OnFileNew();
    DECLARE_MESSAGE_MAP()
};

class CRepositoryEditView : public CQueryEditView {
    DECLARE_DYNCREATE(CRepositoryEditView)
public:
    CRepositoryEditView() = default;

    // The editor's context menu (menu 146's first popup) with the commands
    // that cannot apply now greyed.
    void PrepareContextMenu(CMenu& popup);

protected:
    void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()
};

namespace repository {

constexpr const char* kTitlePrefix = "Repository File - ";
constexpr const char* kMissingFile = "This file hasn't existed.";

CMultiDocTemplate* MakeTemplate();
// Opens a repository window titled after the entry and, when the file exists,
// shows its text; a missing file is said and the window stays empty. With
// no title the window is "Untitled_<n>". Its first Save asks for a file
// unless bSaveToFile, when it writes the file opened. The window's view, or null.
CRepositoryEditView* OpenWindow(CMultiDocTemplate* pTemplate, LPCTSTR lpszTitle, LPCTSTR lpszPath,
                                BOOL bSaveToFile = FALSE);

}  // namespace repository
