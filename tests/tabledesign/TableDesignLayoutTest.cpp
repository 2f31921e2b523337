// The designer page's layout: the 25-pixel toolbar band and the splitter
// below it, with the list view above and the detail view below.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/tabledesign/TableDesignFixture.h"

namespace tw::test {
namespace {

struct PageSize {
    int width;
    int height;
};

TEST_F(TableDesignTest, ThePageKeepsTheBandAndSplitsTheRestInHalves)
{
    CTableDesignColumn* page = ColumnsPage(Open("dbo.Products"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->m_bPanesCreated);
    const PageSize sizes[] = {{400, 300}, {320, 27}, {300, 26}, {300, 25}, {200, 10}, {500, 601}};
    for (const PageSize& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        page->MoveWindow(0, 0, size.width, size.height, TRUE);
        CRect client;
        page->GetClientRect(client);
        CRect splitter;
        page->m_wndSplitter.GetWindowRect(splitter);
        page->ScreenToClient(splitter);
        const int expected = std::max(0, client.Height() - CTableDesignPage::kToolBarBand);
        EXPECT_EQ(splitter.top, client.top + CTableDesignPage::kToolBarBand);
        EXPECT_EQ(splitter.left, client.left);
        EXPECT_EQ(splitter.Width(), client.Width());
        EXPECT_EQ(splitter.Height(), expected);

        CRect bar;
        page->m_wndToolBar.GetWindowRect(bar);
        page->ScreenToClient(bar);
        EXPECT_EQ(bar.top, client.top);
        EXPECT_LE(bar.bottom, client.top + CTableDesignPage::kToolBarBand);
    }
}

// Every button of the page's toolbar is a command of the designer with its
// own picture and tip: no blank or dead button is shown. On the columns page
// of an existing table the idle pass leaves them all enabled.
TEST_F(TableDesignTest, TheToolbarCommandsOfTheColumnsPage)
{
    CTableDesignColumn* page = ColumnsPage(Open("dbo.Products"));
    ASSERT_NE(page, nullptr);
    CKtvPToolBar& bar = page->m_wndToolBar;
    const UINT expected[] = {32782, 32781, 32783, 32780};
    std::vector<UINT> ids;
    std::set<int> images;
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CKtvPToolbarButton* button = bar.GetButton(i);
        if (button->m_nID == 0)
            continue;
        ids.push_back(button->m_nID);
        EXPECT_GE(button->GetImage(), 0) << button->m_nID;
        EXPECT_TRUE(images.insert(button->GetImage()).second) << button->m_nID << " shares a picture";
        CString prompt;
        EXPECT_TRUE(prompt.LoadString(button->m_nID) && prompt.Find('\n') > 0) << button->m_nID << " has no tip";
    }
    EXPECT_EQ(ids, std::vector<UINT>(std::begin(expected), std::end(expected)));

    Idle();
    EXPECT_EQ(EnabledCommands(page), ids);
}

}  // namespace
}  // namespace tw::test
