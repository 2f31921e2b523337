// The toolbar of a window's own pane (a tool window, a result tab): it works
// on that window and comes and goes with it, so it is none of the frame's
// toolbars that the user shows, hides or renames on the Toolbars page of
// Customize.
#pragma once

#include "ui/commandbars/KtvPToolBar.h"

class CToolPaneToolBar : public CKtvPToolBar {
public:
    BOOL AllowShowOnList() const override { return FALSE; }
};
