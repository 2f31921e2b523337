// Three views of the process monitor that are declared with their runtime
// classes but that no window creates: a list of all processes, a hex view
// and an SQL view. They take the Kill and Refresh commands and do nothing.
#pragma once

#include "platform/mfc/CCtrlView.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/afxmsg.h"

// A view that is a list-view control (child, visible, border).
class CToolProcessAllView : public CCtrlView {
    DECLARE_DYNCREATE(CToolProcessAllView)
public:
    CToolProcessAllView();
    ~CToolProcessAllView() override;

protected:
    void OnProcessCommand();
    DECLARE_MESSAGE_MAP()
};

class CToolProcessHexView : public CView {
    DECLARE_DYNCREATE(CToolProcessHexView)
public:
    CToolProcessHexView();
    ~CToolProcessHexView() override;
    void OnDraw(CDC* pDC) override;

protected:
    void OnProcessCommand();
    DECLARE_MESSAGE_MAP()
};

class CToolProcessSQLView : public CView {
    DECLARE_DYNCREATE(CToolProcessSQLView)
public:
    CToolProcessSQLView();
    ~CToolProcessSQLView() override;
    void OnDraw(CDC* pDC) override;

protected:
    void OnProcessCommand();
    DECLARE_MESSAGE_MAP()
};
