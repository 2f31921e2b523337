// The designer's toolbars through the program's own idle pass: whatever page
// the user looked at before, the columns page's buttons say what it takes,
// and Save answers a click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tabledesign/TableDesignPages.h"
#include "tests/tabledesign/TableDesignFixture.h"

namespace tw::test {
namespace {

// Each other page looked at, then Columns again: Add, Delete, Save and Reload
// are offered, and Save clicked answers.
TEST_F(TableDesignTest, EachPageChangeLeavesTheColumnsButtonsWorking)
{
    CTableView* view = Open("dbo.Customers");
    CTableDesignColumn* columns = ColumnsPage(view);
    ASSERT_NE(columns, nullptr);
    const std::vector<UINT> offered = {CTableDesignPage::kCommandAdd, CTableDesignPage::kCommandDelete,
                                       CTableDesignPage::kCommandSave, 32780};
    Idle();
    EXPECT_EQ(EnabledCommands(columns), offered) << "at the start";
    for (int tab = 1; tab < view->GetTabControl().GetTabsNum(); ++tab) {
        SCOPED_TRACE(testing::Message() << "tab " << tab);
        ClickTab(view, tab);
        boxes.clear();
        ClickTab(view, 0);
        EXPECT_EQ(EnabledCommands(columns), offered);
        boxes.clear();
        ClickToolButton(columns, CTableDesignPage::kCommandSave);
        EXPECT_EQ(boxes, std::vector<std::string>{"No change to save."});
    }
}

}  // namespace
}  // namespace tw::test
