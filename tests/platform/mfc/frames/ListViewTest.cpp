// A list view in a frame: it belongs to its document and is a working list
// control through GetListCtrl.
#include <gtest/gtest.h>

#include "platform/comctl/commctrl.h"
#include "platform/mfc/afxwin.h"

namespace {

class ListDoc : public CDocument {
    DECLARE_DYNCREATE(ListDoc)
};
IMPLEMENT_DYNCREATE(ListDoc, CDocument)

TEST(ListViewTest, TheViewIsAListControlOfItsDocument)
{
    // The list view class must be registered before the frame creates the view's window.
    InitCommonControls();
    auto* doc = new ListDoc;
    CCreateContext context;
    // With this context the frame creates a CListView as its pane and attaches it to doc.
    context.m_pNewViewClass = RUNTIME_CLASS(CListView);
    context.m_pCurrentDoc = doc;
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "List", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr,
                              nullptr, 0, &context));
    // The handle is kept because the frame object deletes itself when its window is destroyed.
    HWND frameHwnd = frame->m_hWnd;
    frame->InitialUpdateFrame(doc, TRUE);
    auto* view = dynamic_cast<CListView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument(), doc);
    char className[64] = {};
    ::GetClassName(view->GetSafeHwnd(), className, sizeof className);
    // The view's own window has the list view class, so it is a real list control.
    EXPECT_STREQ(className, WC_LISTVIEW);

    CListCtrl& list = view->GetListCtrl();
    EXPECT_EQ(list.GetSafeHwnd(), view->GetSafeHwnd());
    // The mask clears the old view type before report style is set.
    view->ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    EXPECT_EQ(view->GetStyle() & LVS_TYPEMASK, static_cast<DWORD>(LVS_REPORT));
    EXPECT_EQ(list.InsertColumn(0, "Name", LVCFMT_LEFT, 80), 0);
    EXPECT_EQ(list.InsertColumn(1, "Value", LVCFMT_LEFT, 120), 1);
    EXPECT_EQ(list.InsertItem(0, "Owner"), 0);
    // Subitem 1 is the Value column added above.
    EXPECT_TRUE(list.SetItemText(0, 1, "dbo"));
    EXPECT_EQ(list.GetItemCount(), 1);
    EXPECT_STREQ(list.GetItemText(0, 1), "dbo");
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);

    DestroyWindow(frameHwnd);
    // Frees the temporary handle maps built up during the test.
    AfxDeleteTempMaps();
}

}  // namespace
