// The "Object Search" pane: a docking pane holding the object search form.
#pragma once

#include "explorer/ObjectSearchDlg.h"
#include "ui/docking/KtvPDockingControlBar.h"

class CObjectSearchBar : public CKtvPDockingControlBar {
    DECLARE_DYNAMIC(CObjectSearchBar)
public:
    CObjectSearchBar() = default;
    ~CObjectSearchBar() override;

    // The form, made with the pane's window.
    CObjectSearchDlg* m_pSearchDlg = nullptr;

    // Puts the form inside the client area, one pixel in from every side.
    void AdjustLayout() override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
