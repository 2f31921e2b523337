// Tools/Extended Property Editor: a tool window with the property grid above
// the script tabs.
#include "app/MainFrame.h"
#include "servertools/ExtPropViews.h"

void CMainFrame::OnExtendedPropertyEditor()
{
    // The first view class fills the splitter's top-left pane (0,0), as the Object Searcher's list
    // does, so the property grid sits above the detail view.
    const tw::servertools::ToolWindowKind kind{TOOLDOC_EXTPROP,
                                               IDB_EXTPROP_CAPTION,
                                               RGB(0, 0, 0),
                                               TW_EXTPROP_CHOOSE_ITEM,
                                               RUNTIME_CLASS(CToolExtendProGridView),
                                               RUNTIME_CLASS(CToolExtendProDetailView),
                                               TOOLWND_EXTPROP_CAPTION,
                                               "Create Extended Property Editor window fail!"};
    // OpenToolWindow hands back the new frame, which may be null; nothing here needs it
    // afterwards.
    OpenToolWindow(kind);
}
