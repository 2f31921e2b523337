#include "session/TarnwickDoc.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/win32/kernel/Files.h"
#include "platform/mfc/CMDIFrameWnd.h"
#include "platform/mfc/afxmsg.h"
#include "platform/mfc/afxres.h"
#include "platform/mfc/CFile.h"
#include "session/ChildFrame.h"
#include "session/ScriptFileCheck.h"
#include "session/VelQryViews.h"
#include "platform/win32/kernel/LinkedFiles.h"

IMPLEMENT_DYNCREATE(CTarnwickDoc, CDocument)

BEGIN_MESSAGE_MAP(CTarnwickDoc, CDocument)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
END_MESSAGE_MAP()

namespace {

CChildFrame* ActiveQueryWindow()
{
    auto* pMainFrame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    return pMainFrame ? dynamic_cast<CChildFrame*>(pMainFrame->MDIGetActive()) : nullptr;
}

// The query window showing the document.
CChildFrame* QueryWindowOf(const CDocument* pDoc)
{
    POSITION pos = pDoc->GetFirstViewPosition();
    while (pos != nullptr) {
        CView* pView = pDoc->GetNextView(pos);
        if (auto* pFrame = pView != nullptr ? dynamic_cast<CChildFrame*>(pView->GetParentFrame()) : nullptr)
            return pFrame;
    }
    return nullptr;
}

// The other query documents holding the same file as pDoc.
std::vector<CDocument*> OthersHoldingItsFile(const CDocument* pDoc)
{
    std::vector<CDocument*> others;
    CDocTemplate* pTemplate = pDoc->GetDocTemplate();
    if (pTemplate == nullptr || pDoc->GetPathName().IsEmpty())
        return others;
    // A link and the file it leads to are one file.
    const std::string file = tw::FullPathThroughLinks(pDoc->GetPathName());
    for (POSITION pos = pTemplate->GetFirstDocPosition(); pos != nullptr;) {
        CDocument* pOther = pTemplate->GetNextDoc(pos);
        if (pOther != pDoc && !pOther->GetPathName().IsEmpty() && tw::FullPathThroughLinks(pOther->GetPathName()) == file)
            others.push_back(pOther);
    }
    return others;
}

// The number a name shows after the file's name: 1 for the name alone
// ("a.sql"), n for "a.sql:n", 0 for a name that is neither.
int NumberShown(const CString& name, const CString& file)
{
    if (name == file)
        return 1;
    if (name.GetLength() <= file.GetLength() + 1 || name.Left(file.GetLength() + 1) != file + ":")
        return 0;
    int number = 0;
    for (int at = file.GetLength() + 1; at < name.GetLength(); ++at) {
        if (name[at] < '0' || name[at] > '9' || number > 100000)
            return 0;
        number = number * 10 + (name[at] - '0');
    }
    return number;
}

// The file's name as its path ends.
CString FileNameOf(const CString& path)
{
    const int cut = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return path.Mid(cut + 1);
}

}  // namespace

void CTarnwickDoc::Serialize(CArchive& ar)
{
    // The Batch editor alone holds the script: the Edit-Mode editor keeps
    // its own text and is neither stored nor filled.
    POSITION pos = GetFirstViewPosition();
    while (pos != nullptr) {
        auto* pView = dynamic_cast<CVelQryBactchView*>(GetNextView(pos));
        if (pView == nullptr || pView->GetEditCtrl() == nullptr)
            continue;
        CString text;
        pView->GetWindowText(text);
        text.Trim();
        if (text != "BatchEdit")
            continue;
        pView->GetEditCtrl()->Serialize(ar);
        if (CChildFrame* pFrame = ActiveQueryWindow(); pFrame != nullptr && pFrame->m_pQueryView != nullptr)
            pFrame->m_pQueryView->SetActiveView(pFrame->m_pQueryView->m_nBatchTab);
        break;
    }
}

BOOL CTarnwickDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

BOOL CTarnwickDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    // Told before anything is read or asked: no file (a pipe, a device, a
    // folder), too large, or in an encoding the program does not read.
    if (tw::session::TellScriptFileRefusal(lpszPathName))
        return FALSE;
    if (!CDocument::OnOpenDocument(lpszPathName))
        return FALSE;
    // The results shown were the old text's: they go with it, so that none
    // passes for the new text's.
    SetTitle(TitleWithoutBatch());
    if (CChildFrame* pFrame = QueryWindowOf(this))
        pFrame->ShowNoResults();
    return TRUE;
}

BOOL CTarnwickDoc::OnSaveDocument(LPCTSTR lpszPathName)
{
    if (CChildFrame* pFrame = ActiveQueryWindow(); pFrame != nullptr && pFrame->m_wndStatusBar.GetSafeHwnd())
        pFrame->m_wndStatusBar.SetPaneText(0, "Please wait...");
    CKtvPEditCtrl* pEdit = ScriptEditor();
    const unsigned long long nSavedBefore = pEdit != nullptr ? pEdit->GetSavePoint() : 0;
    if (CDocument::OnSaveDocument(lpszPathName))
        return TRUE;
    // The text may have been written before the file could take its place:
    // the file on disk is still the one saved before.
    if (pEdit != nullptr)
        pEdit->RestoreSavePoint(nSavedBefore);
    return FALSE;
}

CKtvPEditCtrl* CTarnwickDoc::ScriptEditor() const
{
    CChildFrame* pFrame = QueryWindowOf(this);
    if (pFrame == nullptr || pFrame->m_pQueryView == nullptr)
        return nullptr;
    CVelQryBactchView* pBatch = pFrame->m_pQueryView->GetBatchView();
    return pBatch != nullptr ? pBatch->GetEditCtrl() : nullptr;
}

BOOL CTarnwickDoc::IsModified()
{
    if (!CDocument::IsModified())
        return FALSE;
    if (!m_bEditorTells)
        return TRUE;
    CKtvPEditCtrl* pEdit = ScriptEditor();
    return pEdit == nullptr || pEdit->IsModified();
}

void CTarnwickDoc::SetModifiedFlag(BOOL bModified)
{
    // Said so by the program: it holds until the script is edited again.
    m_bEditorTells = FALSE;
    CDocument::SetModifiedFlag(bModified);
}

void CTarnwickDoc::OnScriptChanged()
{
    CDocument::SetModifiedFlag(TRUE);
    m_bEditorTells = TRUE;
    // A text put in whole leaves no step to undo or redo: no undo comes
    // back to the file's text from there.
    CKtvPEditCtrl* pEdit = ScriptEditor();
    if (pEdit != nullptr && !pEdit->CanUndo() && !pEdit->CanRedo())
        pEdit->ForgetSavePoint();
}

CString CTarnwickDoc::ServerInTitle() const
{
    CChildFrame* pFrame = QueryWindowOf(this);
    if (pFrame == nullptr || pFrame->m_strDataSource.IsEmpty())
        return CString();
    return pFrame->m_strDataSource + " - ";
}

CString CTarnwickDoc::TitleWithoutBatch() const
{
    const CString& title = GetTitle();
    if (m_strBatchInTitle.IsEmpty() || title.Right(m_strBatchInTitle.GetLength()) != m_strBatchInTitle)
        return title;
    return title.Left(title.GetLength() - m_strBatchInTitle.GetLength());
}

void CTarnwickDoc::SetTitle(LPCTSTR lpszTitle)
{
    const CString title(lpszTitle);
    if (!m_strBatchInTitle.IsEmpty() && title.Right(m_strBatchInTitle.GetLength()) != m_strBatchInTitle)
        m_strBatchInTitle.Empty();
    CDocument::SetTitle(lpszTitle);
}

void CTarnwickDoc::ShowBatchInTitle(const CString& strBatch)
{
    const CString name = TitleWithoutBatch();
    m_strBatchInTitle = " - (" + strBatch + ")";
    SetTitle(name + m_strBatchInTitle);
}

BOOL CTarnwickDoc::CanCloseFrame(CFrameWnd* pFrame)
{
    const CString title = GetTitle();
    const BOOL bCan = CDocument::CanCloseFrame(pFrame);
    if (!bCan)
        SetTitle(title);
    return bCan;
}

BOOL CTarnwickDoc::SaveModified()
{
    const CString title = GetTitle();
    const BOOL bSaved = CDocument::SaveModified();
    if (!bSaved)
        SetTitle(title);
    return bSaved;
}

CString CTarnwickDoc::ShownName() const
{
    CString name = TitleWithoutBatch();
    const CString server = ServerInTitle();
    if (!server.IsEmpty() && name.Left(server.GetLength()) == server)
        name = name.Mid(server.GetLength());
    return name;
}

void CTarnwickDoc::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    // Saved or opened, the window keeps the form of its title: the server,
    // the file's name, and the batch whose results it shows (a save keeps
    // them; an open has let them go). A window that ran nothing is no
    // longer new once it has a file.
    const CChildFrame* pFrame = QueryWindowOf(this);
    const bool bResultsShown = pFrame != nullptr && (pFrame->m_bExecuting || pFrame->m_bBatchCompleted);
    const CString batch = bResultsShown ? m_strBatchInTitle : CString();
    const CString heldBefore = GetPathName();
    const CString shownBefore = ShownName();
    const bool bSameFile = !heldBefore.IsEmpty() && lpszPathName != nullptr &&
                           tw::FullPathThroughLinks(heldBefore) == tw::FullPathThroughLinks(lpszPathName);
    CDocument::SetPathName(lpszPathName, bAddToMRU);
    const CString file = GetTitle();
    // The numbers the other windows on the file show, whatever name they
    // show it by (a link's): one showing a name alone takes 1.
    std::vector<int> taken;
    for (CDocument* pOther : OthersHoldingItsFile(this)) {
        const auto* pQuery = dynamic_cast<const CTarnwickDoc*>(pOther);
        const CString shown = pQuery != nullptr ? pQuery->ShownName() : pOther->GetTitle();
        taken.push_back(std::max(1, NumberShown(shown, FileNameOf(pOther->GetPathName()))));
    }
    const auto isFree = [&](int n) { return std::find(taken.begin(), taken.end(), n) == taken.end(); };
    // Saved or read again under the file it holds, the window keeps its number.
    int number = bSameFile ? NumberShown(shownBefore, file) : 0;
    if (number == 0 || !isFree(number)) {
        number = 1;
        while (!isFree(number))
            ++number;
    }
    CString name = file;
    if (number > 1)
        name.Format("%s:%d", static_cast<LPCTSTR>(file), number);
    m_strBatchInTitle = batch;
    SetTitle(ServerInTitle() + name + batch);
}

CString CTarnwickDoc::SaveQuestionName() const
{
    // The window as its title names it: the server and the name, numbered
    // when several windows hold one file. A close of several windows asks
    // each in turn, and windows on two servers may hold files of one name.
    if (GetTitle().IsEmpty())
        return CDocument::SaveQuestionName();
    return GetTitle();
}

void CTarnwickDoc::OnFileClose()
{
    // The query window's own close asks all a close must (its Edit-Mode work,
    // its transaction, this text) before anything goes.
    if (CChildFrame* pFrame = QueryWindowOf(this)) {
        pFrame->SendMessage(WM_CLOSE);
        return;
    }
    CDocument::OnFileClose();
}

CString CTarnwickDoc::ProposedFileName() const
{
    // The window title reads "<server> - <name> - (<batch run last>)": the
    // name alone is offered, as "Untitled_4" of "(embedded) - Untitled_4 - (select 1)".
    if (!GetPathName().IsEmpty())
        return CDocument::ProposedFileName();
    return ShownName();
}

CString CTarnwickDoc::AskSaveAsName()
{
    if (!GetPathName().IsEmpty())
        return CDocument::AskSaveAsName();
    // The dialog offers the short name; the window keeps its whole title.
    const CString title = m_strTitle;
    m_strTitle = ProposedFileName();
    const CString chosen = CDocument::AskSaveAsName();
    m_strTitle = title;
    return chosen;
}

void CTarnwickDoc::ShowScriptSaved()
{
    // The file holds the Batch script: it is in front before a name is asked
    // or the file written, whichever tab the save was asked from.
    CChildFrame* pFrame = QueryWindowOf(this);
    if (pFrame != nullptr && pFrame->m_pQueryView != nullptr && pFrame->m_pQueryView->GetSafeHwnd())
        pFrame->m_pQueryView->SetActiveView(pFrame->m_pQueryView->m_nBatchTab);
}

void CTarnwickDoc::OnFileSave()
{
    ShowScriptSaved();
    const CString title = GetTitle();
    if (!DoSave(GetPathName(), TRUE))
        SetTitle(title);
}

void CTarnwickDoc::OnFileSaveAs()
{
    ShowScriptSaved();
    const CString title = GetTitle();
    if (!DoSave(nullptr, TRUE))
        SetTitle(title);
}
