/*
 * Gives the three process views their runtime classes and sends the Kill and Refresh commands of
 * each to one handler that does nothing. The hex and SQL views also draw nothing, and the
 * all-processes view is made as a list-view control with the child, visible and border styles.
 */
#include "servertools/ProcMonUnusedViews.h"

#include "platform/comctl/commctrl.h"
#include "servertools/ProcMonListForm.h"

// Each runtime class lets the framework create its view by class alone.
IMPLEMENT_DYNCREATE(CToolProcessAllView, CCtrlView)
IMPLEMENT_DYNCREATE(CToolProcessHexView, CView)
IMPLEMENT_DYNCREATE(CToolProcessSQLView, CView)

BEGIN_MESSAGE_MAP(CToolProcessAllView, CCtrlView)
    ON_COMMAND(ID_PROCESS_KILL, OnProcessCommand)
    ON_COMMAND(ID_PROCESS_REFRESH, OnProcessCommand)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CToolProcessHexView, CView)
    ON_COMMAND(ID_PROCESS_KILL, OnProcessCommand)
    ON_COMMAND(ID_PROCESS_REFRESH, OnProcessCommand)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CToolProcessSQLView, CView)
    ON_COMMAND(ID_PROCESS_KILL, OnProcessCommand)
    ON_COMMAND(ID_PROCESS_REFRESH, OnProcessCommand)
END_MESSAGE_MAP()

CToolProcessAllView::CToolProcessAllView() : CCtrlView(WC_LISTVIEW, WS_CHILD | WS_VISIBLE | WS_BORDER) {}
CToolProcessAllView::~CToolProcessAllView() = default;
// When this view is the active one, Kill and Refresh stop here, so the command is handled without
// any effect.
void CToolProcessAllView::OnProcessCommand() {}

CToolProcessHexView::CToolProcessHexView() = default;
CToolProcessHexView::~CToolProcessHexView() = default;
void CToolProcessHexView::OnDraw(CDC*) {}
void CToolProcessHexView::OnProcessCommand() {}

CToolProcessSQLView::CToolProcessSQLView() = default;
CToolProcessSQLView::~CToolProcessSQLView() = default;
void CToolProcessSQLView::OnDraw(CDC*) {}
void CToolProcessSQLView::OnProcessCommand() {}
