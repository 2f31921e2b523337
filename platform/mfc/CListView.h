// A view that is a list view control: the control draws itself; the view adds
// the document's side.
#pragma once

#include "platform/mfc/CCtrlView.h"
#include "platform/mfc/CListCtrl.h"

class CListView : public CCtrlView {
    DECLARE_DYNCREATE(CListView)
public:
    CListView();

    // The view's own window as a list control (an object that shares the
    // handle: the view is no CListCtrl, so it cannot be cast to one).
    CListCtrl& GetListCtrl() const
    {
        m_list.m_hWnd = m_hWnd;
        return m_list;
    }

private:
    mutable CListCtrl m_list;  // never in the handle map, so it never destroys the window
};
