// The Process Monitor's lower pane: a tabbed view whose one tab, "LockInfo",
// lists the locks one process holds or waits for, in words.
#pragma once

#include "platform/mfc/CFormView.h"
#include "platform/mfc/afxmsg.h"
#include "session/dxDBGrid.h"
#include "ui/controls/KtvPTabView.h"

class CToolProcessDetailView : public CKtvPTabView {
    DECLARE_DYNCREATE(CToolProcessDetailView)
public:
    CToolProcessDetailView() = default;

    // Fills the lock tab with the locks of the process.
    void ShowLockInfo(LPCTSTR lpszSpid);

    int m_nLockInfoTab = 0;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

class CToolProcessLockInfoView : public CFormView {
    DECLARE_DYNCREATE(CToolProcessLockInfoView)
public:
    enum { IDD = 231 };
    CToolProcessLockInfoView();

    void OnInitialUpdate() override;
    // Replaces the grid's rows by the locks of the process; an empty or
    // non-numeric SPID leaves the grid empty.
    void FillLockGrid(LPCTSTR lpszSpid);

    CdxDBGrid m_Grid;

    // The statement that reads a process's locks, less the SPID at its end.
    static const char* const kLockStatement;

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnKill();
    void OnRefresh();
    void OnInputBuffer();
    void OnNetSend();
    DECLARE_MESSAGE_MAP()

private:
    // The process list of the same window, or null.
    class CToolProcessListForm* ListForm();
    void EmptyGrid();
};
