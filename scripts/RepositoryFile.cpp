/*
 * Ties a repository entry's script file to an editor window: CRepositoryDoc loads and saves
 * through its CRepositoryEditView's raw serialisation, CChildRepositoryFrame hosts the view, and
 * repository::OpenWindow makes a titled document and then loads the file when it exists. A file
 * keeps its path, and so saves in place, only when the caller asks for it; otherwise Save goes
 * through a Save As prompt with a name made from the title. The view's context menu greys commands
 * that have nothing to act on.
 */
#include "scripts/RepositoryFile.h"

#include <sys/stat.h>

#include "app/DocWindows.h"
#include "app/MainFrame.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "resources/resource.h"
#include "session/ScriptFileCheck.h"

namespace {

// Resource id of the editor's context menu.
constexpr UINT kRepositoryEditMenu = 146;

// Untitled repository windows are numbered once for the whole run.
int g_nUntitledRepositoryWindows = 0;

CRepositoryEditView* RepositoryViewOf(CDocument* pDoc) { return DocViewOf<CRepositoryEditView>(pDoc); }

// True only for an existing regular file; directories and missing paths give false.
bool RepositoryFileExists(const CString& strPath)
{
    struct stat info {};
    return ::stat(static_cast<LPCTSTR>(strPath), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// --- the document -----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CRepositoryDoc, CDocument)

void CRepositoryDoc::Serialize(CArchive& ar)
{
    // With no view attached nothing is read or written.
    if (CRepositoryEditView* pView = RepositoryViewOf(this))
        pView->SerializeRaw(ar);
}

BOOL CRepositoryDoc::OnNewDocument() { return CDocument::OnNewDocument() ? TRUE : FALSE; }

BOOL CRepositoryDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    // Refused as File > Open refuses it: the editor would show it wrongly.
    if (tw::session::TellScriptFileRefusal(lpszPathName))
        return FALSE;
    return CDocument::OnOpenDocument(lpszPathName) ? TRUE : FALSE;
}

BOOL CRepositoryDoc::OnSaveDocument(LPCTSTR lpszPathName) { return CDocument::OnSaveDocument(lpszPathName); }

BOOL CRepositoryDoc::CanCloseFrame(CFrameWnd* pFrame) { return CDocument::CanCloseFrame(pFrame); }

BOOL CRepositoryDoc::SaveModified() { return CDocument::SaveModified(); }

BOOL CRepositoryDoc::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    // Saving to the document's own path writes at once without a prompt; any other path, or none,
    // takes the base path, which may ask for a name.
    if (lpszPathName != nullptr && *lpszPathName != 0 && m_strPathName == lpszPathName)
        return OnSaveDocument(lpszPathName);
    return CDocument::DoSave(lpszPathName, bReplace);
}

CString CRepositoryDoc::AskSaveAsName()
{
    if (!m_strPathName.IsEmpty())
        return CDocument::AskSaveAsName();
    CString name = m_strTitle;
    const int nStop = name.FindOneOf(" #%;/\\");
    if (nStop >= 0)
        name = name.Left(nStop);
    name += ".sql";
    CWinApp* pApp = AfxGetApp();
    // No application or a cancelled prompt gives an empty name.
    if (pApp == nullptr ||
        !pApp->DoPromptFileName(name, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE, GetDocTemplate()))
        return CString();
    return name;
}

// --- the frame --------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CChildRepositoryFrame, CKtvPMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildRepositoryFrame, CKtvPMDIChildWnd)
    ON_COMMAND(57600, OnFileNew)
END_MESSAGE_MAP()

void CChildRepositoryFrame::OnFileNew()
{
    // New from this window opens an untitled repository window rather than a query window.
    if (auto* pMain = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        pMain->OpenRepositoryFile(nullptr, nullptr);
}

// --- the view ---------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CRepositoryEditView, CQueryEditView)

BEGIN_MESSAGE_MAP(CRepositoryEditView, CQueryEditView)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

void CRepositoryEditView::PrepareContextMenu(CMenu& popup)
{
    CKtvPEditCtrl* pEdit = GetEditCtrl();
    int nStart = 0;
    int nEnd = 0;
    if (pEdit != nullptr)
        pEdit->GetSel(nStart, nEnd);
    // A missing editor counts as having neither a selection nor text.
    const bool bNoSelection = pEdit == nullptr || nStart == nEnd;
    const bool bNoText = pEdit == nullptr || pEdit->GetTextLength() == 0;
    const bool bNoClipText = ::IsClipboardFormatAvailable(CF_TEXT) == FALSE;
    const struct {
        UINT nID;
        bool bGrey;
    } states[] = {{57635, bNoSelection}, {57634, bNoSelection}, {57637, bNoClipText}, {57633, bNoText}, {57642, bNoText}};
    for (const auto& state : states)
        if (state.bGrey)
            popup.EnableMenuItem(state.nID, MF_BYCOMMAND | MF_GRAYED);
}

void CRepositoryEditView::OnContextMenu(CWnd* /*pWnd*/, CPoint point)
{
    CMenu menu;
    if (!menu.LoadMenu(kRepositoryEditMenu))
        return;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return;
    PrepareContextMenu(*pPopup);
    // (-1,-1) means the menu came from the keyboard, so the cursor position is used.
    if (point.x == -1 && point.y == -1)
        ::GetCursorPos(&point);
    pPopup->TrackPopupMenu(TPM_LEFTALIGN, point.x, point.y, this);
}

// --- opening ----------------------------------------------------------------------------------

namespace repository {

// Script files are opened from the repository only; opening a file from the
// shell or the File menu goes to a query window.
CMultiDocTemplate* MakeTemplate()
{
    return new CNoFileDocTemplate(IDR_TARNWICK_DOCUMENT, RUNTIME_CLASS(CRepositoryDoc),
                                  RUNTIME_CLASS(CChildRepositoryFrame), RUNTIME_CLASS(CRepositoryEditView));
}

CRepositoryEditView* OpenWindow(CMultiDocTemplate* pTemplate, LPCTSTR lpszTitle, LPCTSTR lpszPath, BOOL bSaveToFile)
{
    if (pTemplate == nullptr)
        return nullptr;
    CWaitCursor wait;
    CString title;
    // The title is set inside the creation callback: a given title gets kTitlePrefix, otherwise a
    // numbered Untitled title is used, counting across the whole run.
    CDocument* pDoc = OpenNewDocWindow(pTemplate, FALSE, [&](CDocument* pNew) {
                          if (lpszTitle != nullptr && *lpszTitle != 0)
                              title = CString(kTitlePrefix) + lpszTitle;
                          else
                              title.Format("%sUntitled_%d", kTitlePrefix, ++g_nUntitledRepositoryWindows);
                          pNew->SetTitle(title);
                      }).pDoc;
    if (pDoc == nullptr)
        return nullptr;

    const CString path = lpszPath != nullptr ? lpszPath : "";
    if (!path.IsEmpty()) {
        // A missing file is reported, but the empty window stays open.
        if (!RepositoryFileExists(path)) {
            AfxMessageBox(kMissingFile, MB_OK | MB_ICONERROR);
        } else if (pDoc->OnOpenDocument(path)) {
            // An entry's file is written only when chosen in Save As; a
            // checked-out file is saved where it lies, under the same title.
            if (bSaveToFile)
                pDoc->SetPathName(path, FALSE);
            // Set again after loading, since SetPathName replaces the title with the file's name.
            pDoc->SetTitle(title);
            // Freshly loaded content counts as unmodified.
            pDoc->SetModifiedFlag(FALSE);
        }
    }
    // Null when the document has no repository view.
    return RepositoryViewOf(pDoc);
}

}  // namespace repository
