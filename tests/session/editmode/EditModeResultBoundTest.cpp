// The Edit-Mode grid reads rows within the memory query results may take:
// past it the rows read stay, editable and saved as any, the rest of the
// result is not read, and Output says so. Refresh reads within it again.
#include "platform/controls/grid/GridRowPage.h"
#include "session/ResultMemory.h"
#include "tests/session/editmode/EditModeFixture.h"

namespace querytest {
namespace {

class EditModeResultBound : public EditModeTest {
protected:
    void TearDown() override
    {
        resultmemory::SetBoundForTesting(0);
        EditModeTest::TearDown();
    }
    std::vector<std::string> OutputSince(size_t first)
    {
        std::vector<std::string> lines = OutputLines();
        lines.erase(lines.begin(), lines.begin() + long(std::min(first, lines.size())));
        return lines;
    }
};

TEST_F(EditModeResultBound, RowsPastTheBoundAreNotReadAndTheRowsReadStayEditable)
{
    table += "_many";
    // 2048 rows, numbered from 0.
    RunOnServer("create table " + table + " (id int, name varchar(20), qty int)\n" + "insert into " + table +
                " select number, 'row', 1 from master.dbo.spt_values where type = 'P'");
    // Room for a few hundred of them.
    const int64_t aRow = int64_t(tw::grid::GridRowPage::BytesForRow(3, 8) + 4 * sizeof(VARIANT) + 16);
    resultmemory::SetBoundForTesting(resultmemory::Held() + 400 * aRow);
    ClearOutput();
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    const EditRows rows = GridRows(pView);
    EXPECT_GT(rows.size(), 100u);
    EXPECT_LT(rows.size(), 2048u);
    EXPECT_LE(resultmemory::Held(), resultmemory::Bound());
    EXPECT_EQ(OutputLines(), std::vector<std::string>{resultmemory::CutText(long(rows.size()))});
    ASSERT_GE(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"0", "row", "1"}));

    EditCell(pView, 0, "name", "kept");
    const size_t beforeSave = OutputLines().size();
    Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{});
    // A save that reads no rows again says nothing of them again.
    EXPECT_EQ(OutputSince(beforeSave), std::vector<std::string>{"The changes were saved to the database."});
    const EditRows table = SeenByAnotherConnection();
    ASSERT_EQ(table.size(), 2048u);
    EXPECT_EQ(table[0], (std::vector<std::string>{"0", "kept", "1"}));
    EXPECT_EQ(table[1], (std::vector<std::string>{"1", "row", "1"}));

    // Read again, within the bound again: the rows held before are let go first.
    const size_t before = OutputLines().size();
    Command(pView, CVelQryEditModeView::ID_EDIT_REFRESH);
    EXPECT_EQ(GridRows(pView).size(), rows.size());
    EXPECT_EQ(GridRows(pView)[0], (std::vector<std::string>{"0", "kept", "1"}));
    EXPECT_EQ(OutputSince(before), std::vector<std::string>{resultmemory::CutText(long(rows.size()))});
    EXPECT_LE(resultmemory::Held(), resultmemory::Bound());
}

}  // namespace
}  // namespace querytest
