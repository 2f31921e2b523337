// The "<Toolbars>" entry of the customise sheet's command lists: it stands
// for the toolbar list that View/Toolbars fills when it opens, so it goes into
// menus only. A toolbar refuses it, as any drop it cannot take.
#pragma once

#include "ui/commandbars/KtvPToolbarButton.h"

class CToolbarListEntry : public CKtvPToolbarButton {
    DECLARE_SERIAL(CToolbarListEntry)
public:
    CToolbarListEntry();
    CToolbarListEntry(UINT uiID, LPCTSTR lpszText);

    BOOL CanBeDropped(CKtvPToolBar* pToolbar) override;
};
