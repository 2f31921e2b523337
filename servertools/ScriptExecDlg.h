// "Script File Executor": a list of script files run one after another on
// the logged-on server's master database, batch by batch (lines holding only
// GO end a batch), the server's messages collected in order and written to
// a log file when the log edit names one that exists.
#pragma once

#include "app/ListBoxEx.h"
#include "app/ListBoxExBuddy.h"
#include "ui/controls/KtvPBrowseEdit.h"
#include "ui/controls/KtvPButton.h"
#include "ui/frames/KtvPDialog.h"

// The executor's file list: its in-place editor browses for an existing file.
class CScriptFileListBox : public CListBoxEx {
public:
    void OnBrowse(int nRow) override;
};

class CScriptFileExecutorDlg : public CKtvPDialog {
public:
    enum { IDD = 236 };
    enum : UINT {
        kAddId = 1843,
        kDeleteId = 1844,
        kEditId = 1845,
        kUpId = 1846,
        kDownId = 1847,
        kLogFileId = 1848,
        kListBuddyId = 1850,
        kExecuteId = 1851,
        kOutputToFileId = 1852,
        kFilesId = 1853,
    };
    // The check box's images, ticked and clear.
    static constexpr UINT kTickedImage = 627;
    static constexpr UINT kClearImage = 628;

    explicit CScriptFileExecutorDlg(CWnd* pParent = nullptr);

    CKtvPButton m_btnCancel;
    CKtvPButton m_btnUp;
    CKtvPButton m_btnEdit;
    CKtvPButton m_btnDown;
    CKtvPButton m_btnDelete;
    CKtvPButton m_btnAdd;
    CKtvPButton m_btnExecute;
    CKtvPButton m_chkOutputToFile;
    CKtvPBrowseEdit m_edtLogFile;
    CScriptFileListBox m_lstFiles;
    CListBoxExBuddy m_wndListBuddy;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter ends a row's edit and nothing else: a run ends the dialog, and
    // Cancel, Esc and the close box do; an Enter that closed it took the
    // list the user had made with it.
    void OnOK() override {}

    void OnAdd();
    void OnDelete();
    void OnDown();
    void OnEdit();
    void OnUp();
    void OnExecute();
    void OnLogFileChange();
    DECLARE_MESSAGE_MAP()

private:
    // Writes the collected messages to the log file the edit names.
    void WriteLog(const CString& strOutput);
    // Before anything runs: a log file the run could not write is told, and
    // FALSE returned, so that the user can name another one first.
    BOOL CheckLogFile();
};
