// The data behind one or more views: its path and title, its modified flag,
// loading and saving through an archive, and the prompt to save on close.
#pragma once

#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/CObList.h"
#include "platform/mfc/CString.h"

class CArchive;
class CDocTemplate;
class CFile;
class CFileException;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    // The title becomes the file's name; bAddToMRU is kept for the recent-file list.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // --- views -----------------------------------------------------------------------------
    virtual POSITION GetFirstViewPosition() const;
    virtual CView* GetNextView(POSITION& rPosition) const;
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    // Every view but pSender hears OnUpdate.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
    virtual void OnChangedViewList();
    void UpdateFrameCounts();

    // --- life and storage ----------------------------------------------------------------------
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    virtual void OnCloseDocument();
    virtual void DeleteContents();
    void Serialize(CArchive& ar) override;
    virtual void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);
    // Asks "Save changes to <name>?" when modified; FALSE when the user cancels or saving failed.
    virtual BOOL SaveModified();
    // The name that question gives: the file's name, else the title.
    virtual CString SaveQuestionName() const;
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // A NULL path (or bReplace with a read-only name) asks for a name first.
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
    virtual BOOL DoFileSave();
    virtual void PreCloseFrame(CFrameWnd* pFrame);
    // The name to save under when the document has none; empty refuses.
    virtual CString AskSaveAsName();
    // The short name a file made from the document is offered under, without
    // folder or extension: the saved file's, else the title up to the first
    // character a file name cannot hold.
    virtual CString ProposedFileName() const;

    BOOL m_bAutoDelete = TRUE;  // deleted when its last view goes
    BOOL m_bEmbedded = FALSE;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    CString m_strTitle;
    CString m_strPathName;
    CPtrList m_viewList;
    CDocTemplate* m_pDocTemplate = nullptr;
    BOOL m_bModified = FALSE;

    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();
    DECLARE_MESSAGE_MAP()

    friend class CDocTemplate;
    friend class CMultiDocTemplate;

private:
    // A file on disk as a save or an open last found it: which file it was,
    // how long, and when it was last written.
    struct DiskStamp {
        unsigned long long device = 0, inode = 0, size = 0;
        long long writtenNs = 0;
        bool operator==(const DiskStamp&) const = default;
    };
    static bool ReadDiskStamp(const CString& path, DiskStamp& stamp);
    // Whether the save may write over the file: asked when it is the file this
    // document last read or wrote and something else changed it since (another
    // window saved it, another program wrote it). FALSE when the user said no.
    BOOL MayWriteOver(LPCTSTR lpszPathName);
    CString m_strStampedPath;  // full path; empty when none was read or written
    DiskStamp m_diskStamp;

    // The view being added while the list change is announced: a hidden
    // one numbers no frame, so the frames are not counted again.
    CView* m_pChangingView = nullptr;
    // Set while the document closes all its frames: the views going one by
    // one (a query window may hold thousands) leave no frame to number.
    BOOL m_bClosingFrames = FALSE;
    // Set while a view hidden when it went leaves the list: it numbered no
    // frame, so the others are not walked again (thousands may go in a row).
    BOOL m_bHiddenViewGoing = FALSE;
    void AnnounceAddedView(CView* pView);
};
