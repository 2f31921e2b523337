// A table made for the designer with every kind of thing its pages show: a
// check, a primary and a unique key, two foreign keys, a trigger and grants to
// two users (one with no grant at all on it): each page lists what it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "tabledesign/TableDesignPages.h"
#include "tests/tabledesign/TableDesignFixture.h"

namespace tw::test {
namespace {

using Rows = std::vector<std::string>;

class TableDesignFixtureTable : public TableDesignTest {
protected:
    void SetUp() override
    {
        TableDesignTest::SetUp();
        SQLDMO::_DatabasePtr db = frame->m_SQLServer->GetDatabases()->Item("TarnSample");
        // Made once per process; the users may outlive a failed earlier run.
        static bool made = false;
        if (made)
            return;
        made = true;
        for (const char* user : {"td_reader", "td_writer", "td_nobody"}) {
            const std::string name(user);
            db->ExecuteImmediate(("if not exists (select * from master..syslogins where name = '" + name +
                                  "') exec sp_addlogin '" + name + "', 'pw', 'TarnSample'")
                                     .c_str());
            db->ExecuteImmediate(("if user_id('" + name + "') is null exec sp_adduser '" + name + "'").c_str());
        }
        db->ExecuteImmediate(
            "if object_id('dbo.td_fixture') is null begin "
            "create table td_fixture (id int not null constraint PK_td_fixture primary key, "
            "code char(4) not null constraint UQ_td_fixture_code unique, "
            "customer int null constraint FK_td_fixture_customer references Customers (CustomerID), "
            "product int null constraint FK_td_fixture_product references Products (ProductID), "
            "amount int not null constraint CK_td_fixture_amount check (amount >= 0)) "
            "exec('create trigger td_fixture_touch on td_fixture for insert as select 1') "
            "grant select, insert on td_fixture to td_reader "
            "grant select, update, delete, references on td_fixture to td_writer end");
    }

    // The rows of a page's grid, cells joined by "|".
    static Rows GridRows(CdxDBGrid& grid, int columns)
    {
        Rows rows;
        for (int r = 0; r < (int)grid.GetCount(); ++r) {
            std::string row;
            for (int c = 0; c < columns; ++c)
                row += (c ? "|" : "") + std::string((LPCTSTR)grid.GetNode(r).GetCellText(c));
            rows.push_back(row);
        }
        return rows;
    }
    template <class T>
    static T* Page(CTableView* view, int index)
    {
        return dynamic_cast<T*>(view->GetTabControl().GetTabWnd(index));
    }
    // The five flags' cells as the grid shows them: granted, or not granted.
    static std::string Flags(std::initializer_list<bool> granted)
    {
        std::string cells;
        for (bool g : granted)
            cells += std::string(cells.empty() ? "" : "|") + (g ? kGrantedCell : kNotGrantedCell);
        return cells;
    }
    static constexpr const char* kGrantedCell = "True";
    static constexpr const char* kNotGrantedCell = "False";
    static bool Has(const Rows& rows, const std::string& row)
    {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }
};

TEST_F(TableDesignFixtureTable, EachPageListsWhatTheTableHolds)
{
    CTableView* view = Open("dbo.td_fixture");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(boxes.empty()) << boxes.front();

    auto* checks = dynamic_cast<CTableDesignChkGridView*>(Page<CTableDesignCheck>(view, 1)->m_pListView);
    EXPECT_EQ(GridRows(checks->m_wndGrid, 1), Rows{"CK_td_fixture_amount"});

    auto* keys = dynamic_cast<CTableDesignForeignGridView*>(Page<CTableDesignForeign>(view, 2)->m_pListView);
    Rows keyRows = GridRows(keys->m_wndGrid, 1);
    std::sort(keyRows.begin(), keyRows.end());
    EXPECT_EQ(keyRows, (Rows{"FK_td_fixture_customer", "FK_td_fixture_product"}));

    auto* triggers = dynamic_cast<CTableDesignTriggerGridView*>(Page<CTableDesignTrigger>(view, 4)->m_pListView);
    EXPECT_EQ(GridRows(triggers->m_wndGrid, 1), Rows{"td_fixture_touch"});

    auto* statistics =
        dynamic_cast<CTableDesignStatisticsGridView*>(Page<CTableDesignStatistics>(view, 5)->m_pListView);
    const Rows indexes = GridRows(statistics->m_wndGrid, 2);
    EXPECT_TRUE(Has(indexes, "PK_td_fixture|id")) << ::testing::PrintToString(indexes);
    EXPECT_TRUE(Has(indexes, "UQ_td_fixture_code|code")) << ::testing::PrintToString(indexes);
}

TEST_F(TableDesignFixtureTable, PermissionsShowEachUsersGrantsOnTheTable)
{
    CTableView* view = Open("dbo.td_fixture");
    ASSERT_NE(view, nullptr);
    auto* permissions =
        dynamic_cast<CTableDesignPermissionsTableView*>(Page<CTableDesignPermissions>(view, 3)->m_pListView);
    ASSERT_NE(permissions, nullptr);
    // User, SELECT, INSERT, UPDATE, DELETE, DRI.
    const Rows rows = GridRows(permissions->m_wndGrid, 6);
    EXPECT_TRUE(Has(rows, "td_reader|" + Flags({true, true, false, false, false}))) << ::testing::PrintToString(rows);
    EXPECT_TRUE(Has(rows, "td_writer|" + Flags({true, false, true, true, true}))) << ::testing::PrintToString(rows);
    EXPECT_TRUE(Has(rows, "td_nobody|||||")) << ::testing::PrintToString(rows);
    EXPECT_TRUE(permissions->m_wndGrid.GetCount() >= 3);
    auto* columns =
        dynamic_cast<CTableDesignPermissionsColumnView*>(Page<CTableDesignPermissions>(view, 3)->m_pDetailView);
    // Below, the first grantee's boxes on each of the table's columns: none holds a column's permission.
    EXPECT_EQ(GridRows(columns->m_wndGrid, 4),
              (Rows{"id|False|False|False", "code|False|False|False", "customer|False|False|False",
                    "product|False|False|False", "amount|False|False|False"}));
}

}  // namespace
}  // namespace tw::test
