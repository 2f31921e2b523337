// What the Toolbars page of Customize lists over the program's main window:
// the sheet opened by its command, the page shown, each entry's toolbar and
// text read, and the sheet closed again.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "ui/commandbars/KtvPToolbarCustomize.h"
#include "ui/commandbars/KtvPToolbarsPage.h"

namespace tw::test {

struct ToolbarsPageEntry {
    const CKtvPToolBar* bar;
    std::string text;
};

inline std::vector<ToolbarsPageEntry> ToolbarsPageEntries(CMainFrame& frame, const std::function<void()>& pump)
{
    std::vector<ToolbarsPageEntry> entries;
    frame.SendMessage(WM_COMMAND, ID_TW_CUSTOMIZE);
    pump();
    CKtvPToolbarCustomize* pSheet = CKtvPToolbarCustomize::m_pCustomizeSheet;
    if (pSheet == nullptr)
        return entries;
    pSheet->SetActivePage(pSheet->m_pToolbarsPage);
    pump();
    CKtvPCheckListBox& list = pSheet->m_pToolbarsPage->m_wndToolbarList;
    for (int i = 0; i < list.GetCount(); i++) {
        CString text;
        list.GetText(i, text);
        entries.push_back({static_cast<const CKtvPToolBar*>(list.GetItemDataPtr(i)), static_cast<LPCTSTR>(text)});
    }
    pSheet->SendMessage(WM_CLOSE);
    pump();
    return entries;
}

// The toolbars whose windows lie inside the window.
inline std::vector<const CKtvPToolBar*> ToolbarsInside(HWND hWnd)
{
    std::vector<const CKtvPToolBar*> bars;
    const CObList& all = CKtvPToolBar::GetAllToolbars();
    for (POSITION pos = all.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<const CKtvPToolBar*>(all.GetNext(pos));
        if (pBar != nullptr && ::IsChild(hWnd, pBar->GetSafeHwnd()))
            bars.push_back(pBar);
    }
    return bars;
}

// The page lists the frame's toolbars and none of the bars given, nor any
// bar without a name.
inline void ExpectToolbarsPageListsNoneOf(CMainFrame& frame, const std::vector<const CKtvPToolBar*>& bars,
                                          const std::function<void()>& pump)
{
    std::vector<std::string> texts;
    for (const ToolbarsPageEntry& entry : ToolbarsPageEntries(frame, pump)) {
        texts.push_back(entry.text);
        EXPECT_EQ(std::count(bars.begin(), bars.end(), entry.bar), 0) << "listed as \"" << entry.text << "\"";
    }
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "<Untitled>"), 0);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Standard"), 1) << "the frame's toolbars are listed";
}

}  // namespace tw::test
