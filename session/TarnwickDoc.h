// The query document: one per query window. Its text lives in the window's
// Batch editor; opening a file fills that editor and saving writes it. The
// window title reads "<server> - <name>", with " - (<batch>)" after it while
// a batch's results are shown; it is kept when a save or a close check is
// refused.
#pragma once

#include "platform/mfc/CDocument.h"

class CKtvPEditCtrl;

class CTarnwickDoc : public CDocument {
    DECLARE_DYNCREATE(CTarnwickDoc)
public:
    CTarnwickDoc() = default;

    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    BOOL CanCloseFrame(CFrameWnd* pFrame) override;
    BOOL SaveModified() override;
    // Once the script has been edited, whether it differs from its file is
    // the Batch editor's answer: its undo position back where the text was
    // read or saved leaves nothing to save.
    BOOL IsModified() override;
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    // The Batch editor's text changed: typed, pasted, undone or redone.
    void OnScriptChanged();
    // The batch whose results the window shows, after the window's name.
    void ShowBatchInTitle(const CString& strBatch);
    // A title that no longer ends with the batch shown shows none.
    void SetTitle(LPCTSTR lpszTitle) override;
    // A file another query window holds too: the name in this window's
    // title gets the first number no such window shows ("a.sql:2"; the name
    // alone counts as 1). Saved or read again under the file it holds, the
    // window keeps its number while no other window shows it.
    void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE) override;
    // The window's title as shown, so that the question says which window it is about.
    CString SaveQuestionName() const override;
    CString AskSaveAsName() override;
    // For a query never saved: the window's own name, without the server
    // before it and the batch after it.
    CString ProposedFileName() const override;

protected:
    // "<server> - " of the window's connection; empty before it connects.
    CString ServerInTitle() const;
    // The title without the batch shown after the name.
    CString TitleWithoutBatch() const;
    // The name the title shows: neither the server before it nor the batch after it.
    CString ShownName() const;
    CKtvPEditCtrl* ScriptEditor() const;
    // Brings the window's Batch tab, whose text the file holds, to the front.
    void ShowScriptSaved();
    void OnFileSave();
    void OnFileSaveAs();
    // File > Close: the query window's close.
    void OnFileClose();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strBatchInTitle;  // " - (<batch>)", as the title ends with it
    BOOL m_bEditorTells = FALSE;
};
