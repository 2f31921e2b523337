// Return Top... and Return All Rows end to end: the new query window's
// Edit-Mode grid holds the rows the server gives for the node.
#include "platform/controls/grid/GridAutomation.h"
#include "session/ChildFrame.h"
#include "session/VelQryEditModeView.h"
#include "session/VelQryViews.h"
#include "tests/explorer/ExplorerFixture.h"
#include "tests/explorer/ModalScript.h"

namespace explorertest {
namespace {

class ReturnRowsTest : public ScriptedExplorerTest {
protected:
    void SetUp() override
    {
        ScriptedExplorerTest::SetUp();
        ASSERT_NE(nullptr, frame->NewQueryWindow("Provider=SQLOLEDB.1;Trusted_Connection=yes;Initial Catalog=master;"
                                                 "Data Source=(embedded)",
                                                 nullptr, nullptr));
        Pump();
    }

    // The rows of the active window's Edit-Mode grid, each as "a|b|c".
    std::vector<std::string> GridRows()
    {
        auto* pWindow = dynamic_cast<CChildFrame*>(frame->MDIGetActive());
        CVelQryEditModeView* pView = pWindow != nullptr ? pWindow->GetEditModeGrid() : nullptr;
        if (pView == nullptr)
            return {"<no grid>"};
        auto* control = dynamic_cast<tw::grid::GridControlObject*>(pView->m_wndGrid.GetControlUnknown());
        const tw::grid::GridDataset& dataset = control->Model()->Dataset();
        std::vector<std::string> rows;
        for (int r = 0; r < dataset.RowCount(); ++r) {
            std::string row;
            for (int f = 0; f < dataset.FieldCount(); ++f)
                row += (f ? "|" : "") + std::string(dataset.Text(r, f));
            rows.push_back(row);
        }
        return rows;
    }
};

struct RowsCase {
    const char* name;
    std::vector<const char*> path;
    UINT command;
    const char* rows;     // typed into Return Top's dialog; null: Return All Rows
    const char* expected;  // the server's own count of the same rows
};

void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }

class ReturnRowsTableTest : public ReturnRowsTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(ReturnRowsTableTest, TheEditModeGridHoldsThatManyRows)
{
    const RowsCase& c = GetParam();
    HTREEITEM hItem = Filled(c.path);
    ASSERT_NE(hItem, nullptr);
    if (c.rows != nullptr)
        script.Type(1104, c.rows);
    const int windows = frame->GetQueryWindowCount();
    RunCommand(hItem, c.command);
    EXPECT_TRUE(script.Boxes().empty()) << ::testing::PrintToString(script.Log());
    ASSERT_EQ(frame->GetQueryWindowCount(), windows + 1);
    const std::vector<std::string> rows = GridRows();
    EXPECT_EQ(std::to_string(rows.size()), Scalar(c.expected, "TarnSample"));
    // A table's own rows: the grid takes changes to them.
    auto* pWindow = dynamic_cast<CChildFrame*>(frame->MDIGetActive());
    ASSERT_NE(pWindow, nullptr);
    ASSERT_NE(pWindow->GetEditModeGrid(), nullptr);
    EXPECT_EQ(std::string((LPCTSTR)pWindow->GetEditModeGrid()->m_strReadOnlyReason), "");
}

INSTANTIATE_TEST_SUITE_P(
    SampleTables, ReturnRowsTableTest,
    ::testing::Values(
        RowsCase{"TopSeven", {"TarnSample", "User Table", "dbo.Order Details"}, 40024, "7",
                 "select 7"},
        RowsCase{"TopMoreThanThereAre", {"TarnSample", "User Table", "dbo.Products"}, 40024, "100000",
                 "select count(*) from dbo.Products"},
        RowsCase{"AllRows", {"TarnSample", "User Table", "dbo.Customers"}, 40023, nullptr,
                 "select count(*) from dbo.Customers"}),
    [](const ::testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace explorertest
