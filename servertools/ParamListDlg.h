// "Parameter List": the parameters of a stored procedure in a grid, where the
// user ticks those to pass and types their values, each with an editor that
// suits its type; below it the script that will run, rebuilt as the user
// edits. Procedure/Execute shows it and runs m_strScript after "Execute".
#pragma once

#include <vector>

#include "platform/mfc/CStringList.h"
#include "platform/mfc/OleEventSink.h"
#include "session/dxDBGrid.h"
#include "sqleditor/CustomerEditCtrl.h"
#include "ui/frames/KtvPDialog.h"

class CParameterListDlg : public CKtvPDialog {
public:
    enum { IDD = 196 };
    static constexpr UINT kGridId = 1106;
    static constexpr UINT kScriptFrameId = 1105;

    explicit CParameterListDlg(CWnd* pParent = nullptr);
    ~CParameterListDlg() override = default;

    CdxDBGrid m_Grid;
    CString m_strScript;
    CString m_strProcName;
    CStringList m_ParamNames{10};
    CStringList m_ParamTypes{10};
    // The names of the OUTPUT parameters among m_ParamNames: the script passes
    // each a variable of its own and shows the variable's value after the run.
    CStringList m_OutputParams{10};
    CPoint m_ptLastInput;
    CCustomerViewEditCtrl m_ScriptCtrl;
    BOOL m_bScriptStale = FALSE;

    BOOL OnInitDialog() override;
    BOOL DestroyWindow() override;

    // The template column whose editor edits a value of the SQL type; empty
    // when the "Value" column's own text editor does.
    static CString ValueEditorOf(LPCTSTR lpszType);
    // A typed value as the Execute statement passes it: literals for
    // character, date and time, uniqueidentifier and sql_variant types; 1 or
    // 0 for bit; anything else as typed; DEFAULT when nothing was typed.
    static CString ScriptValue(LPCTSTR lpszType, const CString& strValue);
    // Whether the text typed is a value of the SQL type (nothing typed is).
    static BOOL ValueFitsType(LPCTSTR lpszType, const CString& strValue);

    // Composes m_strScript from the grid's rows and shows it.
    virtual void RebuildScript();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // "Execute": the value still being typed into a cell is part of the script;
    // with nothing edited the script stays the one shown.
    void OnOK() override;
    // A press outside the grid ends the cell being typed, so that the script
    // shows what will run.
    void OnParentNotify(UINT message, LPARAM lParam);

    void OnGridGetEditColumn(LPDISPATCH pNode, short* pColumn);
    void OnGridGetEditColumn2(LPDISPATCH pNode, short* pColumn);
    void OnGridNodeChanged(LPDISPATCH pNode);
    void OnGridDataState(long nState);
    void OnGridValidate(LPDISPATCH pColumn, BSTR* pText, VARIANT_BOOL* pAccept);
    void OnGridEditing(LPDISPATCH pNode, VARIANT_BOOL* pAllow);
    void OnGridKey(short* pKey, long nShift);
    void OnGridMouse(long nButton, long nShift, float x, float y);
    LRESULT OnRebuildStale(WPARAM, LPARAM);
    LRESULT OnLeaveCell(WPARAM, LPARAM);
    DECLARE_EVENTSINK_MAP()
    DECLARE_MESSAGE_MAP()

private:
    void SelectValueEditor(LPDISPATCH pNode, short* pColumn);
    void ShowScript();
    // Posts the record in edit (a cell still being typed included) and
    // rebuilds once; a notification raised by that work is not taken again.
    // FALSE, with the grid's reason, when the typed text cannot be stored.
    BOOL PostAndRebuild(CString* pError = nullptr);
    LONG ColumnIndex(LPCTSTR lpszName);
    BOOL IsOutputParam(const CString& strName) const;

    // A value typed was refused, and the user told why.
    BOOL m_bValueRefused = FALSE;
    BOOL m_bRebuilding = FALSE;
    BOOL m_bRebuildPosted = FALSE;
    // A cell's editor has opened: the grid may hold what the script does not
    // show yet (a key the cell takes is not the grid's to report).
    BOOL m_bCellOpened = FALSE;
    // The "Not NULL" text of each row as last seen, to tell a tick the user
    // changed from a value typed into the row.
    std::vector<CString> m_notNullSeen;
};
