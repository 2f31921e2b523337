// The source-control dialogs: Check Out, Get Latest Version, the file
// chooser of History and Differences, their advanced options, the history
// of a file with its details, and getting one version to a file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CListCtrl.h"
#include "scripts/DiffOptionsDlg.h"
#include "scripts/SourceControl.h"
#include "scripts/SourceControlTree.h"
#include "ui/frames/KtvPDialog.h"

// "Advanced Check Out Options": shown by Check Out's Advance; its answer is not used.
class CScAdvancedCheckOutDlg : public CKtvPDialog {
public:
    enum { IDD = 661, IDC_REPLACE = 3450, IDC_TIME = 3451 };
    explicit CScAdvancedCheckOutDlg(CWnd* pParent = nullptr) : CKtvPDialog(IDD, pParent) {}

protected:
    BOOL OnInitDialog() override;
};

// "Check Out Advanced Options": shown by the file chooser's Advance; its answer is not used.
class CScCheckOutOptionsDlg : public CKtvPDialog {
public:
    enum { IDD = 663, IDC_LOCAL_COPY = 3455 };
    explicit CScCheckOutOptionsDlg(CWnd* pParent = nullptr) : CKtvPDialog(IDD, pParent) {}

protected:
    BOOL OnInitDialog() override;
};

// "Advanced Get Options": what Get does with files changed here, and the
// time the files get. It starts on Replace and Current.
class CScAdvancedGetDlg : public CKtvPDialog {
public:
    enum { IDD = 668, IDC_REPLACE = 3039, IDC_TIME = 3040, IDC_MAKE_WRITABLE = 3038 };
    explicit CScAdvancedGetDlg(CWnd* pParent = nullptr) : CKtvPDialog(IDD, pParent) {}

    // Entries of the lists: Ask, Replace, Skip, Merge; Current, Modification, Check In.
    int m_nReplace = 1;
    int m_nTime = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// The flags the Get dialog keeps for the advanced choices.
enum : int { kReplaceAsk = 64, kReplaceReplace = 128, kReplaceSkip = 192, kReplaceMerge = 256 };
enum : int { kTimeCurrent = 4, kTimeModification = 8, kTimeCheckIn = 12 };
int ReplaceFlagOf(int nEntry);
int TimeFlagOf(int nEntry);
sourcecontrol::ReplaceWritable ReplaceWritableOf(int nFlag);

// A dialog over the working folder's file tree with a toggling Select All
// and an Advance button.
class CScFileTreeDlg : public CKtvPDialog {
public:
    CScFileTreeDlg(UINT nIDTemplate, UINT nTreeID, UINT nSelectAllID, UINT nAdvanceID, CWnd* pParent);

    sourcecontrol::Settings m_Settings = sourcecontrol::Settings::Load();
    sourcecontrol::CFileTree m_wndTree;
    // The checked files, relative to the working folder, after OK.
    std::vector<std::string> m_Files;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    virtual void OnAdvance() = 0;
    // Said when OK finds no file checked.
    virtual const char* NothingChosen() const { return "Choose the files first."; }
    // The checked files into `files`; false, after telling the user what to
    // do, when none is checked or the ticked projects hold too many to read.
    bool TakeCheckedFiles(std::vector<std::string>& files);

private:
    UINT m_nTreeID, m_nSelectAllID, m_nAdvanceID;
};

// "Check Out file(s)": OK opens each checked file for editing.
class CScCheckOutDlg : public CScFileTreeDlg {
public:
    enum { IDD = 662, IDC_TREE = 3096, IDC_SELECT_ALL = 3051, IDC_ADVANCE = 3052, IDC_COMMENT = 3053 };
    explicit CScCheckOutDlg(CWnd* pParent = nullptr);
    CString m_strComment;

protected:
    void OnAdvance() override;
    void OnOK() override;
    const char* NothingChosen() const override { return "Choose the files to check out."; }
};

// "Check In file(s)": the files changed here come ticked; OK commits the
// ticked ones that differ from their committed text, with the comment.
class CScCheckInDlg : public CScFileTreeDlg {
public:
    enum { IDD = 3486, IDC_TREE = 3487, IDC_SELECT_ALL = 3488, IDC_COMMENT = 3489 };
    explicit CScCheckInDlg(CWnd* pParent = nullptr);
    CString m_strComment;

protected:
    BOOL OnInitDialog() override;
    void OnAdvance() override {}
    void OnOK() override;
    const char* NothingChosen() const override { return "Choose the files to check in."; }
};

// "Get Latest Version": OK gets the latest version; the checked files that
// were changed here are replaced, skipped, asked about or left to the tool
// as the advanced options say (Ask until they are opened).
class CScGetLatestDlg : public CScFileTreeDlg {
public:
    enum { IDD = 669, IDC_TREE = 3091, IDC_SELECT_ALL = 3035, IDC_ADVANCE = 3036 };
    explicit CScGetLatestDlg(CWnd* pParent = nullptr);

    int m_nReplaceFlag = kReplaceAsk;
    int m_nTimeFlag = kTimeCurrent;
    // What the get answered, after OK.
    sourcecontrol::Result m_Result;

protected:
    void OnAdvance() override;
    void OnOK() override;
    const char* NothingChosen() const override { return "Choose the files to get."; }
};

// The file chooser of History and Differences, titled after the command;
// its answer is the selected file, else the first checked one.
class CScChooseFileDlg : public CScFileTreeDlg {
public:
    enum { IDD = 664, IDC_TREE = 3219, IDC_SELECT_ALL = 3033, IDC_ADVANCE = 3034 };
    CScChooseFileDlg(LPCTSTR lpszCaption, CWnd* pParent = nullptr);
    std::string m_strFile;

protected:
    BOOL OnInitDialog() override;
    void OnAdvance() override;
    void OnOK() override;

private:
    CString m_strCaption;
};

// "History Details": one version; Next goes to the older one, Previous to the newer.
class CScHistoryDetailsDlg : public CKtvPDialog {
public:
    enum { IDD = 670, IDC_FILE = 3460, IDC_VERSION = 3461, IDC_DATE = 3462, IDC_USER = 3463, IDC_LABEL = 3464,
           IDC_LABEL_COMMENT = 3465, IDC_COMMENT = 3466, IDC_NEXT = 3467, IDC_PREVIOUS = 3468 };
    CScHistoryDetailsDlg(const std::string& file, const std::vector<sourcecontrol::Version>& versions, int nIndex,
                         CWnd* pParent = nullptr);
    int m_nIndex;

protected:
    BOOL OnInitDialog() override;
    void OnNext();
    void OnPrevious();
    void Show();
    DECLARE_MESSAGE_MAP()

private:
    std::string m_strFile;
    const std::vector<sourcecontrol::Version>& m_Versions;
};

// "Get ": where one version of a file goes.
class CScGetVersionDlg : public CKtvPDialog {
public:
    enum { IDD = 673, IDC_TO = 3470, IDC_MAKE_WRITABLE = 3471, kMaxPath = 1024 };
    explicit CScGetVersionDlg(CWnd* pParent = nullptr) : CKtvPDialog(IDD, pParent) {}
    CString m_strTo;
    BOOL m_bMakeWritable = TRUE;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// The versions of one file, newest first, with their details and Get.
class CScHistoryDlg : public CKtvPDialog {
public:
    enum { IDD = 3480, IDC_VERSIONS = 3481, IDC_DETAILS = 3482, IDC_GET = 3483 };
    CScHistoryDlg(const sourcecontrol::Settings& settings, const std::string& file,
                  std::vector<sourcecontrol::Version> versions, CWnd* pParent = nullptr);

    CListCtrl m_wndVersions;
    // Writes a version's text to a file; FALSE (with the reason shown) when it could not.
    BOOL GetVersion(int nIndex, const CString& strTo, BOOL bMakeWritable);

protected:
    BOOL OnInitDialog() override;
    void OnDetails();
    void OnGet();
    void OnDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    int SelectedVersion() const;
    DECLARE_MESSAGE_MAP()

private:
    sourcecontrol::Settings m_Settings;
    std::string m_strFile;
    std::vector<sourcecontrol::Version> m_Versions;
};

namespace sourcecontrol {

// The commands of the Tools "Source Control" menu, as the main window runs them.
// Check Out: the chosen files opened through openFile(title, path).
void CheckOut(CWnd* pParent, const std::function<void(LPCTSTR, LPCTSTR)>& openFile);
// Check In: the chosen files' changes committed; what was done is said.
void CheckIn(CWnd* pParent);
void GetLatestVersion(CWnd* pParent);
void History(CWnd* pParent);
void Differences(CWnd* pParent);

}  // namespace sourcecontrol
