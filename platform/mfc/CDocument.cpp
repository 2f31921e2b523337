#include "platform/mfc/CDocument.h"

#include <utility>

#include "platform/comctl/dialogs/commdlg.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxres.h"
#include "platform/win32/dialog/windlg.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/LinkedFiles.h"

#include <sys/stat.h>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

namespace doc_detail {

CString FrameworkString(UINT nID, LPCTSTR lpszFallback)
{
    CString text;
    if (!text.LoadString(nID))
        text = lpszFallback;
    return text;
}

CString FileTitleOf(const CString& path)
{
    int cut = -1;
    for (int i = 0; i < path.GetLength(); ++i) {
        if (path[i] == '/' || path[i] == '\\')
            cut = i;
    }
    return path.Mid(cut + 1);
}

}  // namespace doc_detail

CDocument::~CDocument()
{
    // Views still attached must not call back into a dead document.
    POSITION pos = GetFirstViewPosition();
    while (pos) {
        CView* pView = GetNextView(pos);
        pView->m_pDocument = nullptr;
    }
    m_viewList.RemoveAll();
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    m_strPathName = lpszPathName;
    SetTitle(doc_detail::FileTitleOf(m_strPathName));
    if (bAddToMRU && !m_strPathName.IsEmpty()) {
        if (CWinApp* pApp = AfxGetApp())
            pApp->AddToRecentFileList(m_strPathName);
    }
}

POSITION CDocument::GetFirstViewPosition() const
{
    return m_viewList.GetHeadPosition();
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::AddView(CView* pView)
{
    // A view of no document is in no list: the search is left for the rest.
    if (!pView || (pView->m_pDocument != nullptr && m_viewList.Find(pView)))
        return;
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    AnnounceAddedView(pView);
}

void CDocument::RemoveView(CView* pView)
{
    POSITION pos = m_viewList.Find(pView);
    if (!pos)
        return;
    m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
    // The last view going may close and delete the document: nothing is set back after it.
    if (m_viewList.IsEmpty() || pView->m_bMayCountFrame) {
        OnChangedViewList();
        return;
    }
    const BOOL bHiddenGoing = std::exchange(m_bHiddenViewGoing, TRUE);
    OnChangedViewList();
    m_bHiddenViewGoing = bHiddenGoing;
}

void CDocument::AnnounceAddedView(CView* pView)
{
    // Only an added view is asked: one that goes may have lost its window.
    CView* pOuter = std::exchange(m_pChangingView, pView);
    OnChangedViewList();
    m_pChangingView = pOuter;
}

void CDocument::OnChangedViewList()
{
    if (m_viewList.IsEmpty() && m_bAutoDelete) {
        OnCloseDocument();
        return;
    }
    UpdateFrameCounts();
}

// Frames showing the same document number themselves ("Doc:1", "Doc:2").
void CDocument::UpdateFrameCounts()
{
    // A document may hold thousands of views in tabs behind the shown one.
    if (m_bClosingFrames || m_bHiddenViewGoing)
        return;
    if (m_pChangingView != nullptr && !m_pChangingView->IsWindowVisible())
        return;
    CPtrList frames;
    POSITION pos = GetFirstViewPosition();
    while (pos) {
        // Hidden views (tabs behind the shown one) count no frame; their
        // frame is not looked for, as a document may have thousands of them.
        CView* pView = GetNextView(pos);
        if (!pView->IsWindowVisible())
            continue;
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame && !frames.Find(pFrame))
            frames.AddTail(pFrame);
    }
    const int nFrames = static_cast<int>(frames.GetCount());
    int nNext = 1;
    for (pos = frames.GetHeadPosition(); pos;) {
        auto* pFrame = static_cast<CFrameWnd*>(frames.GetNext(pos));
        pFrame->m_nWindow = nFrames > 1 ? nNext++ : 0;
        pFrame->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    POSITION pos = GetFirstViewPosition();
    while (pos) {
        CView* pView = GetNextView(pos);
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

bool CDocument::ReadDiskStamp(const CString& path, DiskStamp& stamp)
{
    struct stat st {};
    if (::stat(path, &st) != 0)
        return false;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = static_cast<unsigned long long>(st.st_size);
    stamp.writtenNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return true;
}

BOOL CDocument::MayWriteOver(LPCTSTR lpszPathName)
{
    // Through a link or by its own name, one file has one stamp.
    const CString path = tw::FullPathThroughLinks(lpszPathName).c_str();
    DiskStamp now;
    // A file gone since is no one's work lost: it is written anew.
    if (m_strStampedPath.IsEmpty() || path != m_strStampedPath || !ReadDiskStamp(path, now) || now == m_diskStamp)
        return TRUE;
    CString prompt;
    prompt.Format("%s was changed on disk after this window read or saved it: another window or program saved "
                  "it since.\n\nSave over it, losing what was saved there?",
                  static_cast<LPCTSTR>(path));
    return AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    // What a save killed in this folder left goes now, not at some later start.
    tw::RemoveDeadWritersFilesBeside(lpszPathName);
    // Taken before the reading: a file changed while it is read is seen as
    // changed at the next save.
    DiskStamp stamp;
    const CString path = tw::FullPathThroughLinks(lpszPathName).c_str();
    const bool bStamped = ReadDiskStamp(path, stamp);
    CFile file;
    CFileException fe;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag(TRUE);  // dirty while half loaded
    try {
        CArchive loadArchive(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        Serialize(loadArchive);
        loadArchive.Close();
    } catch (CException* e) {
        file.Abort();
        DeleteContents();
        ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    }
    file.Close();
    SetModifiedFlag(FALSE);
    m_strStampedPath = bStamped ? path : CString();
    m_diskStamp = stamp;
    return TRUE;
}

namespace {

// The temporary a save writes first is no business of the user's: its failure
// is told as the chosen file's. A folder that takes no new files (a system
// folder) fails its creation as "not found", though the folder is there: the
// file is one that cannot be written; without the folder the path is wrong.
void TellAsChosenFile(CFileException& fe, LPCTSTR lpszPathName)
{
    fe.m_strFileName = lpszPathName;
    if (fe.m_cause != CFileException::fileNotFound)
        return;
    const std::string full = tw::FullPath(lpszPathName);
    const size_t slash = full.find_last_of('/');
    const std::string folder = slash == 0 || slash == std::string::npos ? "/" : full.substr(0, slash);
    struct stat st {};
    const bool folderThere = stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    fe.m_lOsError = folderThere ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
    fe.m_cause = CFileException::OsErrorToException(fe.m_lOsError);
}

}  // namespace

// Written beside the file and renamed over it, so a failed save leaves the old file whole; the
// temporary is named as the atomic writers' are, so one left by a killed save is found and removed.
BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    if (!MayWriteOver(lpszPathName))
        return FALSE;
    // A link stays a link: the file it leads to takes the text, and its
    // folder the temporary.
    std::string why;
    const std::string target = tw::FileWrittenThrough(lpszPathName, why);
    if (target.empty()) {
        CString text;
        text.Format("%s could not be saved: %s. The text was not saved.", lpszPathName, why.c_str());
        AfxMessageBox(text, MB_ICONEXCLAMATION, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    // A failure is told of the file that could not be written: the one the link leads to.
    const CString told = target == tw::MapPath(lpszPathName) ? CString(lpszPathName) : CString(target.c_str());
    tw::RemoveDeadWritersFilesBeside(target);
    const CString tempPath = tw::TemporaryPathBeside(target).c_str();
    CFile file;
    CFileException fe;
    if (!file.Open(tempPath, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fe)) {
        TellAsChosenFile(fe, told);
        ReportSaveLoadException(told, &fe, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    try {
        CArchive saveArchive(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        Serialize(saveArchive);
        saveArchive.Close();
        file.Close();
    } catch (CException* e) {
        file.Abort();
        ::DeleteFile(tempPath);
        if (auto* pFileError = dynamic_cast<CFileException*>(e))
            pFileError->m_strFileName = lpszPathName;
        else if (auto* pArchiveError = dynamic_cast<CArchiveException*>(e))
            pArchiveError->m_strFileName = lpszPathName;
        ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    }
    // The written file's own stamp, which the rename keeps: a change made
    // after the rename is then still seen as another's.
    DiskStamp written;
    const bool bStamped = ReadDiskStamp(tw::MapPath(tempPath).c_str(), written);
    if (!::MoveFileEx(tempPath, target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        const LONG lOsError = static_cast<LONG>(::GetLastError());
        ::DeleteFile(tempPath);
        CFileException fe(CFileException::OsErrorToException(lOsError), lOsError, told);
        ReportSaveLoadException(told, &fe, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    m_strStampedPath = bStamped ? CString(tw::FullPathThroughLinks(lpszPathName).c_str()) : CString();
    m_diskStamp = written;
    return TRUE;
}

void CDocument::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault)
{
    // The user was told already (or chose to stop): nothing more to say.
    if (e != nullptr && e->IsKindOf(RUNTIME_CLASS(CUserException)))
        return;
    TCHAR cause[512] = {};
    CString text;
    if (e && e->GetErrorMessage(cause, sizeof cause) && cause[0])
        text = cause;
    else
        text.Format(bSaving ? "Failed to save document %s." : "Failed to open document %s.", lpszPathName);
    AfxMessageBox(text, MB_ICONEXCLAMATION, nIDPDefault);
}

void CDocument::OnCloseDocument()
{
    // Closing the frames removes the views; keep the document alive until the end.
    const BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    m_bClosingFrames = TRUE;
    while (!m_viewList.IsEmpty()) {
        auto* pView = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame) {
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        }
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView)
            RemoveView(pView);  // a view with no frame, or one that outlived it
    }
    m_bClosingFrames = FALSE;
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

void CDocument::DeleteContents() {}

void CDocument::Serialize(CArchive&) {}

void CDocument::PreCloseFrame(CFrameWnd*) {}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg)
{
    // Only the last frame of the document asks.
    POSITION pos = GetFirstViewPosition();
    while (pos) {
        CView* pView = GetNextView(pos);
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame && pFrame != pFrameArg)
            return TRUE;
    }
    return SaveModified();
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString prompt = doc_detail::FrameworkString(AFX_IDP_ASK_TO_SAVE, "Save changes to %1?");
    prompt.Replace("%1", SaveQuestionName());
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDYES:
        return DoFileSave();
    case IDNO:
        return TRUE;
    default:  // cancelled, or the box could not be shown: keep the document
        return FALSE;
    }
}

CString CDocument::SaveQuestionName() const
{
    CString name = m_strPathName.IsEmpty() ? m_strTitle : doc_detail::FileTitleOf(m_strPathName);
    if (name.IsEmpty())
        name = doc_detail::FrameworkString(AFX_IDS_UNTITLED, "Untitled");
    return name;
}

BOOL CDocument::DoFileSave()
{
    return DoSave(m_strPathName.IsEmpty() ? nullptr : static_cast<LPCTSTR>(m_strPathName));
}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString newName = lpszPathName ? CString(lpszPathName) : CString();
    if (newName.IsEmpty()) {
        newName = AskSaveAsName();
        if (newName.IsEmpty())
            return FALSE;
    }
    if (!OnSaveDocument(newName))
        return FALSE;
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

CString CDocument::ProposedFileName() const
{
    CString name = doc_detail::FileTitleOf(m_strPathName);
    if (!name.IsEmpty()) {
        const int dot = name.ReverseFind('.');
        return dot > 0 ? name.Left(dot) : name;
    }
    name = m_strTitle;
    const int bad = name.FindOneOf("/\\:*?\"<>|");
    if (bad >= 0)
        name = name.Left(bad);
    name.TrimRight();
    return name;
}

// The Save As dialog of the document's type, offering the title with the
// type's extension for a document never saved; empty when cancelled.
CString CDocument::AskSaveAsName()
{
    CDocTemplate* pTemplate = GetDocTemplate();
    CString name = m_strPathName;
    if (name.IsEmpty()) {
        // A title may hold what a file name cannot; the offer stops before it.
        name = CDocument::ProposedFileName();
        CString ext;
        if (pTemplate && pTemplate->GetDocString(ext, CDocTemplate::filterExt)) {
            const int end = ext.Find(';');
            if (end >= 0)
                ext = ext.Left(end);
            ext.TrimLeft('*');
            if (!ext.IsEmpty() && ext[0] == '.')
                name += ext;
        }
    }
    CWinApp* pApp = AfxGetApp();
    if (!pApp || !pApp->DoPromptFileName(name, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, pTemplate))
        return CString();
    return name;
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}

// After its own map, a document offers commands to its template.
BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
