// The "Object Searcher" window's upper pane: the rows the object search
// found, in a grid over the whole form, its columns those of the answer. The
// list view below shows the focused row's values, one line per column.
#pragma once

#include "platform/ado/AdoInterfaces.h"
#include "platform/mfc/CFormView.h"
#include "platform/mfc/OleEventSink.h"
#include "platform/mfc/afxmsg.h"
#include "session/dxDBGrid.h"

class CBrowseFindRstListView : public CFormView {
    DECLARE_DYNCREATE(CBrowseFindRstListView)
public:
    enum { IDD = 631 };
    static constexpr UINT kGridId = 1871;

    CBrowseFindRstListView();
    ~CBrowseFindRstListView() override;

    void OnInitialUpdate() override;
    // Runs the main frame's search statement on master and shows the rows of
    // the kinds it keeps; a failure is shown once and leaves the grid empty.
    void ShowSearchRows();
    // Fills the window's lower list view with the focused row: each column's
    // name and the row's value in it; empty when the search found nothing.
    void ShowFocusedRow();

    CdxDBGrid m_Grid;
    // The rows shown, kept while the grid shows them.
    ADODB::_RecordsetPtr m_pRows;

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnFocusedNodeChanged(LPDISPATCH pPrevious, LPDISPATCH pNew);
    void ShowRow(LONG nRow);
    DECLARE_MESSAGE_MAP()
    DECLARE_EVENTSINK_MAP()
};
