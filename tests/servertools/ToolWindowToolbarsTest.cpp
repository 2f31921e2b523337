// The tool windows' own toolbars belong to their windows: the Toolbars page
// of Customize, which lists the frame's toolbars, offers none of them.
#include <gtest/gtest.h>

#include "tests/app/mainwindow/ToolbarsPageEntries.h"
#include "tests/servertools/ToolWindowFixture.h"

namespace servertoolstest {
namespace {

class ToolWindowToolbarsTest : public ToolWindowTest {
protected:
    void SetUp() override
    {
        ToolWindowTest::SetUp();
        frame->m_SQLServer->Connect("(embedded)", "sa", "");
    }
};

TEST_F(ToolWindowToolbarsTest, TheCustomizeSheetListsNoneOfTheToolWindowsOwnToolbars)
{
    const struct {
        const char* tool;
        UINT nCommand;
    } tools[] = {{"Process Monitor", 40140}, {"Extended Property Editor", 40141}};
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.tool);
        frame->SendMessage(WM_COMMAND, tool.nCommand, 0);
        Pump();
        CToolChildFrame* pTool = ActiveTool();
        ASSERT_NE(pTool, nullptr);
        const std::vector<const CKtvPToolBar*> own = tw::test::ToolbarsInside(pTool->GetSafeHwnd());
        ASSERT_FALSE(own.empty()) << "the window has a toolbar of its own";
        tw::test::ExpectToolbarsPageListsNoneOf(*frame, own, [this] { Pump(); });
        pTool->SendMessage(WM_CLOSE);
        Pump();
    }
}

}  // namespace
}  // namespace servertoolstest
