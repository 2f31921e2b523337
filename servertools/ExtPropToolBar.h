// The small image-only toolbars of the property editor and its dialogs: made
// as a child of their window, at the top-left corner of a placeholder, with
// their commands going to that window rather than to a frame.
#pragma once

#include "session/ToolPaneToolBar.h"

class CWnd;

// The bar of a window that takes its commands itself: idle updates ask that
// window whether a button works, not the frame around it (whose active view
// may be another pane, leaving every button grey).
class CExtPropToolBar : public CToolPaneToolBar {
public:
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
};

// FALSE when the toolbar could not be made or loaded.
BOOL ExtPropPlaceToolBar(CKtvPToolBar& bar, CWnd* pOwner, UINT nResource, CWnd& place);
