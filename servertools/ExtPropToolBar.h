// The small image-only toolbars of the property editor and its dialogs: made
// as a child of their window, at the top-left corner of a placeholder, with
// their commands going to that window rather than to a frame.
#pragma once

#include "ui/commandbars/KtvPToolBar.h"

class CWnd;

// FALSE when the toolbar could not be made or loaded.
BOOL ExtPropPlaceToolBar(CKtvPToolBar& bar, CWnd* pOwner, UINT nResource, CWnd& place);
