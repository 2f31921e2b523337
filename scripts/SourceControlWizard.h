// Put Scripts Under Source Control: a wizard of six pages in a tab window
// (Connections, Databases, Ownerships, Objects, Options, Project) inside a
// dialog with Previous, Next, Finish and Cancel. Finish scripts each chosen
// object into "<project>/<database>/<owner>.<name>.sql" (UTF-8, CR LF) in
// the working folder, with the order that makes the database again beside
// them, then adds and commits the files with the tool. A script changed
// since the wizard last wrote it is replaced only when the user says so; the
// script of an object no longer in the database goes with it.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/dmo/DmoInterfaces.h"
#include "platform/mfc/CCheckListBox.h"
#include "platform/mfc/CListBox.h"
#include "scripts/SourceControl.h"
#include "scripts/SourceControlTree.h"
#include "ui/controls/KtvPBrowseEdit.h"
#include "ui/controls/KtvPTabWnd.h"
#include "ui/frames/KtvPDialog.h"

namespace sourcecontrol {

// The script options as the server-management objects take them.
enum ScriptFlag : long {
    kScriptDrops = 1,
    kScriptObjectPermissions = 2,
    kScriptPrimaryObject = 4,
    kScriptTriggers = 16,
    kScriptNoDRI = 512,
    kScriptDriChecks = 0x01000000,
    kScriptDriDefaults = 0x02000000,
    kScriptDriUniqueKeys = 0x04000000,
    kScriptDriForeignKeys = 0x08000000,
    kScriptDriPrimaryKey = 0x10000000,
};
// The second set: descriptions and the other extended properties.
constexpr long kScript2ExtendedProperties = 0x00400000;

struct ScriptOptions {
    bool privileges = false;
    bool drops = false;
    bool creates = true;
    bool primaryKey = true;
    bool foreignKeys = true;
    bool defaults = true;
    bool checks = true;

    // The flags of a table's script; other objects take the same flags.
    // A table's script holds its triggers, so that the scripts make the
    // database again.
    long Flags() const;
};

// The kinds of object the Objects page lists, in its order.
enum class ObjectKind { Table, View, Procedure, Function, Default, Rule, Type };
const char* ObjectKindLabel(ObjectKind kind);
constexpr ObjectKind kObjectKinds[] = {ObjectKind::Table,    ObjectKind::View,    ObjectKind::Procedure,
                                       ObjectKind::Function, ObjectKind::Default, ObjectKind::Rule,
                                       ObjectKind::Type};
// Where a kind's scripts stand in the run order when nothing else decides:
// defaults and rules before the types and tables bound to them, types
// before the tables of them, functions before the views and procedures that
// may call them. A foreign key on its own stands with the tables.
int ObjectKindRank(ObjectKind kind);

// "<owner>.<name>.sql"; a "/" in a name, which no file name can hold, becomes "_".
std::string ScriptFileName(const std::string& owner, const std::string& name);
// The text with every line ending in CR LF.
std::string WithCrLf(const std::string& text);

}  // namespace sourcecontrol

// --- the pages ---

// A page of the wizard. Alt with a letter that no control of the page
// carries is the wizard's own (Next, Previous, Finish), and so are Enter and
// Esc, wherever the keyboard is: the page itself closes nothing.
class CScWizardPage : public CKtvPDialog {
public:
    explicit CScWizardPage(UINT nIDTemplate) : CKtvPDialog(nIDTemplate) {}

protected:
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}
};

class CScConnectionsPage : public CScWizardPage {
public:
    enum { IDD = 681, IDC_SERVERS = 3206, IDC_WINDOWS_AUTH = 3203, IDC_SQL_AUTH = 3204, IDC_USER = 3201,
           IDC_PASSWORD = 3202, IDC_TEST = 3205 };
    CScConnectionsPage() : CScWizardPage(IDD) {}

    CListBox m_wndServers;
    // The server last chosen; the connection is made again when it changes.
    CString m_strServer;
    BOOL m_bChanged = TRUE;

    BOOL IsSqlAuthentication() const;
    CString User() const;
    CString Password() const;

protected:
    BOOL OnInitDialog() override;
    void OnSelectServer();
    void OnAuthentication();
    void OnEditChange();
    void OnTest();
    DECLARE_MESSAGE_MAP()
};

// Databases, Ownerships and Objects: a check list with Select All and Deselect All.
class CScListPage : public CScWizardPage {
public:
    CScListPage(UINT nIDTemplate, UINT nListID, UINT nSelectID, UINT nDeselectID);

    CCheckListBox m_wndList;
    // Replaces the entries; those checked before keep their check, new ones take bCheckNew.
    void SetEntries(const std::vector<CString>& entries, BOOL bCheckNew);
    std::vector<CString> CheckedEntries() const;
    void CheckAll(BOOL bChecked);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    UINT m_nListID, m_nSelectID, m_nDeselectID;
};

class CScOptionsPage : public CScWizardPage {
public:
    enum { IDD = 678, IDC_PRIVILEGES = 1834, IDC_DROPS = 1835, IDC_CREATES = 1836, IDC_PRIMARY_KEY = 1842,
           IDC_FOREIGN_KEYS = 1841, IDC_DEFAULTS = 1843, IDC_CHECKS = 1845 };
    CScOptionsPage() : CScWizardPage(IDD) {}
    sourcecontrol::ScriptOptions Options() const;

protected:
    BOOL OnInitDialog() override;
};

class CScProjectPage : public CScWizardPage {
public:
    enum { IDD = 242, IDC_FOLDER = 3445, IDC_CREATE_PROJECT = 2056, IDC_PATH = 3054, IDC_PROJECTS = 2055 };
    CScProjectPage() : CScWizardPage(IDD) {}

    CKtvPBrowseEdit m_wndFolder;
    sourcecontrol::CFileTree m_wndProjects;
    // The projects of the folder now in the Folder edit.
    void FillProjects();
    // The chosen project: the path text, with "Create Project:" below it.
    CString ProjectPath() const;
    CString Folder() const;

protected:
    // The changed files are read on a worker once typing pauses: a large
    // repository takes the tool a second, and no key waits for it.
    enum { kReadChangesTimer = 1, kReadChangesPause = 300 };
    static constexpr UINT WM_CHANGES_READ = WM_APP + 0x112;
    // Counts the folders asked about; a reply for an older one is dropped.
    unsigned m_nFolderAsked = 0;
    void ReadChangesLater();
    void OnTimer(UINT_PTR nIDEvent);
    LRESULT OnChangesRead(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

    BOOL OnInitDialog() override;
    void OnFolderChange();
    void OnSelectProject(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};

// --- the wizard ---

class CSourceControlWizard : public CKtvPTabWnd {
public:
    enum Page { kConnections, kDatabases, kOwnerships, kObjects, kOptions, kProject, kPageCount };
    CSourceControlWizard();

    CScConnectionsPage m_Connections;
    CScListPage m_Databases;
    CScListPage m_Ownerships;
    CScListPage m_Objects;
    CScOptionsPage m_Options;
    CScProjectPage m_Project;

    void PreviousPage();
    void NextPage();
    BOOL SetActiveTab(int iTab) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

class CSourceControlWizardDlg : public CKtvPDialog {
public:
    enum { IDD = 3440, IDC_PLACE = 3441, IDC_PREVIOUS = 3442, IDC_NEXT = 3443, IDC_FINISH = 3444, IDC_TABS = 3446 };
    explicit CSourceControlWizardDlg(CWnd* pParent = nullptr);
    ~CSourceControlWizardDlg() override;

    CSourceControlWizard m_wndWizard;
    SQLDMO::_SQLServerPtr m_Server;
    BOOL m_bConnected = FALSE;

    // Logs on to the chosen server; a failure is shown. With bAlways the
    // log-on is made even when the server did not change.
    BOOL Connect(BOOL bAlways);
    // Fills the page the wizard is about to show from the pages before it.
    void PreparePage(int nPage);
    // Previous and Next as far as the page allows; Enter goes to the next
    // page, and finishes on the last.
    void ShowPageButtons(int nPage);
    // Scripts, adds and commits; FALSE (with the reason shown) when anything failed.
    BOOL PutUnderSourceControl();

    // The files Finish wrote, relative to the working folder.
    std::vector<std::string> m_Written;

protected:
    BOOL OnInitDialog() override;
    void OnPrevious();
    void OnNext();
    void OnFinish();
    void OnOK() override { OnFinish(); }
    DECLARE_MESSAGE_MAP()

private:
    // What Finish is to write, remove and ask about.
    struct ScriptPlan;
    // Scripts the database's objects of the chosen kinds and owners for its
    // folder, with the run order, and weighs them against the files there.
    void PlanScripts(SQLDMO::_DatabasePtr database, const std::filesystem::path& folder,
                     const std::set<sourcecontrol::ObjectKind>& kinds, const std::set<std::string>& owners,
                     const sourcecontrol::ScriptOptions& options, const sourcecontrol::Settings& settings,
                     ScriptPlan& plan);
    // Calls fn(kind, owner, name, object) for each object of the database of
    // the chosen kinds that the server does not ship.
    template <class Fn>
    void ForEachObject(SQLDMO::_DatabasePtr database, const std::set<sourcecontrol::ObjectKind>& kinds, Fn fn);
    std::set<sourcecontrol::ObjectKind> ChosenKinds() const;
};
