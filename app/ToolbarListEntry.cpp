#include "app/ToolbarListEntry.h"

#include "ui/commandbars/KtvPPopupMenuBar.h"

IMPLEMENT_SERIAL(CToolbarListEntry, CKtvPToolbarButton, VERSIONABLE_SCHEMA | 1)

CToolbarListEntry::CToolbarListEntry() = default;

CToolbarListEntry::CToolbarListEntry(UINT uiID, LPCTSTR lpszText) : CKtvPToolbarButton(uiID, -1, lpszText) {}

BOOL CToolbarListEntry::CanBeDropped(CKtvPToolBar* pToolbar)
{
    return pToolbar != nullptr && pToolbar->IsKindOf(RUNTIME_CLASS(CKtvPPopupMenuBar));
}
