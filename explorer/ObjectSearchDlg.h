// The object search form: what to look for (a name pattern, a database, a
// row limit, case sensitivity, object types and an extended property).
// Find builds the call of the server's object search and hands it to the
// main frame, which opens the "Object Searcher" window on it.
#pragma once

#include <vector>

#include "app/CheckGroupBox.h"
#include "app/ScrollDialog.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CString.h"

class CObjectSearchDlg : public CScrollDialog {
public:
    enum { IDD = 159 };
    static constexpr int kMaxName = 1024;
    static constexpr int kMaxDatabase = 128;

    explicit CObjectSearchDlg(CWnd* pParent = nullptr);

    // The statement Find sends, from the members as they stand.
    CString BuildSearchStatement() const;
    // The server's type descriptions of the object kinds ticked in the
    // "All Object type:" group; empty when the group is off (every kind).
    std::vector<CString> CheckedObjectTypes() const;

    CComboBox m_wndPropertyName;
    CComboBox m_wndPropertyValue;
    CCheckGroupBox m_wndObjectTypes;
    CCheckGroupBox m_wndExtendedProperty;

    // The check states, in the order of the form's boxes.
    int m_bSystemTable = 0;
    int m_bUserTable = 0;
    int m_bView = 0;
    int m_bStoreProcedure = 0;
    int m_bLog = 0;
    int m_bExtendedStoreProcedure = 0;
    int m_bCustomizeFunction = 0;
    int m_bColumn = 0;
    int m_bIndex = 0;
    int m_bTrigger = 0;
    int m_bDefault = 0;
    int m_bFullIndex = 0;
    int m_bCheckConstraint = 0;
    int m_bRule = 0;
    int m_bUser = 0;
    int m_bRole = 0;
    int m_bPrimaryKey = 0;
    int m_bForeignKey = 0;
    int m_bCustomizeDataType = 0;
    int m_bCaseSensitive = 0;
    // The object types group's own box.
    int m_bObjectTypes = 0;

    CString m_strObjectName;
    CString m_strDatabase;
    CString m_strRowLimit;
    CString m_strPropertyName;
    CString m_strPropertyValue;
    // Whether the extended property enters the search: the group's box.
    BOOL m_bExtendedProperty = FALSE;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter and Esc in a form that lives in a pane close nothing.
    void OnOK() override {}
    void OnCancel() override {}
    void OnFind();
    // The server's databases, read again each time the list drops down (one
    // made since is there); what the box holds is kept.
    void FillDatabaseList();
    void OnStop();
    void OnReset();
    void OnObjectTypesClicked();
    void OnExtendedPropertyClicked();
    DECLARE_MESSAGE_MAP()
};
