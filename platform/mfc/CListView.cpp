/*
 * Wires a list view control into the view class, with default view styles.
 */
#include "platform/mfc/CListView.h"

#include "platform/comctl/commctrl.h"
#include "platform/mfc/CFrameWnd.h"

IMPLEMENT_DYNCREATE(CListView, CCtrlView)

CListView::CListView() : CCtrlView(WC_LISTVIEW, AFX_WS_DEFAULT_VIEW) {}
