// The items of a popup menu the program shows, as tests compare them.
#pragma once

#include <string>
#include <vector>

#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPToolbarButton.h"

namespace tw::test {

// The popup's items as "id text", separators as "-".
inline std::vector<std::string> PopupMenuItems(CKtvPPopupMenu* pPopup)
{
    std::vector<std::string> items;
    for (int i = 0; i < pPopup->GetMenuItemCount(); i++) {
        const CKtvPToolbarButton* pItem = pPopup->GetMenuItem(i);
        if (pItem->m_nStyle & TBBS_SEPARATOR)
            items.emplace_back("-");
        else
            items.push_back(std::to_string(pItem->m_nID) + " " + static_cast<LPCTSTR>(pItem->m_strText));
    }
    return items;
}

}  // namespace tw::test
