/*
 * Implements the edit fixture's helpers in three groups. SQL is run through the designer frame's
 * own connection. The catalogue is read through a second connection, which is made on first use
 * and dropped in TearDown. Grid edits are driven by focus moves, typed keys and page commands,
 * each followed by Pump so queued messages are handled before the next step. The two Save helpers
 * set the message-box answer and clear the recorded boxes before pressing the page's Save button,
 * then check the boxes and script shown.
 */
#include "tests/tabledesign/TableDesignEditFixture.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace tw::test {

void TableDesignEditTest::TearDown()
{
    // Disconnects the second connection before the base fixture tears down; setting it to null
    // lets a later ServerColumns connect again.
    if (other)
        other->DisConnect();
    other = nullptr;
    TableDesignTest::TearDown();
}

void TableDesignEditTest::Run(const std::string& batch)
{
    // Uses the frame's server connection, so the frame must already exist when this runs; the
    // batch's results are not read.
    SQLDMO::_DatabasePtr db = frame->m_SQLServer->GetDatabases()->Item("TarnSample");
    db->ExecuteImmediate(batch.c_str());
}

void TableDesignEditTest::OpenOn(const char* table)
{
    view = Open(table);
    ASSERT_NE(view, nullptr);
    page = ColumnsPage(view);
    ASSERT_NE(page, nullptr);
    grid = dynamic_cast<CTableDesignColGridView*>(page->m_pListView);
    ASSERT_NE(grid, nullptr);
    // Wraps the grid control's handle so rows and columns can be focused directly.
    gridWindow = tw::grid::GridView::FromHandle(grid->m_wndGrid.GetSafeHwnd());
    // The streamed front() is only evaluated when the check fails, so it never runs on an empty
    // list.
    ASSERT_TRUE(boxes.empty()) << boxes.front();
}

std::vector<std::string> TableDesignEditTest::ServerColumns(const std::string& table)
{
    // Connects on first use; ServerKey, ServerRows and the tests' description reads call
    // ServerColumns first for this side effect.
    if (!other) {
        other.CreateInstance(SQLDMO::CLSID_SQLServer);
        other->Connect("(embedded)", "sa", "");
    }
    SQLDMO::_DatabasePtr db = other->GetDatabases()->Item("TarnSample");
    // Each row is the column name, a space and the type name in colid order, e.g. "id int"; an
    // unknown table makes object_id null, so no row matches and the list is empty.
    SQLDMO::_QueryResultsPtr rows = db->ExecuteWithResults(
        ("select c.name + ' ' + t.name from syscolumns c join systypes t on t.xusertype = c.xusertype "
         "where c.id = object_id('" + table + "') order by c.colid").c_str());
    std::vector<std::string> names;
    // Result rows and columns are numbered from 1.
    for (long r = 1; r <= rows->GetRows(); ++r)
        names.push_back(static_cast<const char*>(rows->GetColumnString(r, 1)));
    return names;
}

std::string TableDesignEditTest::ServerKey(const std::string& table)
{
    // Called only so that `other` is connected; its result is dropped.
    ServerColumns(table);
    SQLDMO::_DatabasePtr db = other->GetDatabases()->Item("TarnSample");
    SQLDMO::_QueryResultsPtr rows = db->ExecuteWithResults(
        ("select o.name, c.name from sysobjects o join sysindexes i on i.id = o.parent_obj and i.name = o.name "
         "join sysindexkeys k on k.id = i.id and k.indid = i.indid "
         "join syscolumns c on c.id = k.id and c.colid = k.colid "
         "where o.parent_obj = object_id('" + table + "') and o.xtype = 'PK' order by k.keyno").c_str());
    std::string key;
    for (long r = 1; r <= rows->GetRows(); ++r) {
        // For a key PK_T on (a, b), rows come in keyno order and build "PK_T: a b"; a table with
        // no primary key gives an empty string.
        if (r == 1)
            key = std::string(static_cast<const char*>(rows->GetColumnString(r, 1))) + ":";
        key += std::string(" ") + static_cast<const char*>(rows->GetColumnString(r, 2));
    }
    return key;
}

std::vector<std::string> TableDesignEditTest::ServerRows(const std::string& query)
{
    // The table named here does not matter: the call only makes sure the second connection exists.
    ServerColumns("dbo.Customers");
    SQLDMO::_DatabasePtr db = other->GetDatabases()->Item("TarnSample");
    SQLDMO::_QueryResultsPtr rows = db->ExecuteWithResults(query.c_str());
    std::vector<std::string> items;
    for (long r = 1; r <= rows->GetRows(); ++r)
        items.push_back(static_cast<const char*>(rows->GetColumnString(r, 1)));
    return items;
}

void TableDesignEditTest::ChooseByKeys(CComboBox& list, const char* text)
{
    const int wanted = list.FindStringExact(-1, text);
    // FindStringExact from -1 searches the whole list; a missing item fails here, before any
    // click.
    ASSERT_GE(wanted, 0) << text;
    CRect rect;
    list.GetClientRect(rect);
    Click(list.GetSafeHwnd(), rect.right - 8, rect.CenterPoint().y);
    Pump();
    Key(VK_HOME);
    // Home selects the first item, then Down moves until the wanted index is selected; the count
    // bounds the loop if the selection stops moving.
    for (int i = 0; i < list.GetCount() && list.GetCurSel() != wanted; ++i)
        Key(VK_DOWN);
    Key(VK_RETURN);
    Pump();
    CString chosen;
    list.GetWindowText(chosen);
    ASSERT_EQ(std::string((LPCTSTR)chosen), text);
}

int TableDesignEditTest::RowOf(const std::string& name)
{
    // Matches column 1's text, the cell AddRow types the name into; returns -1 when no row has the
    // name.
    for (int i = 0; i < (int)grid->m_wndGrid.GetCount(); ++i)
        if (std::string((LPCTSTR)grid->m_wndGrid.GetNode(i).GetCellText(1)) == name)
            return i;
    return -1;
}

void TableDesignEditTest::EnterText(int column, const std::string& text)
{
    gridWindow->SetFocusedColumn(column);
    Pump();
    TypeKeys(text);
    Pump();
    Key(VK_RETURN);
    Pump();
}

void TableDesignEditTest::TypeCell(int row, int column, const std::string& text)
{
    ::SetFocus(grid->m_wndGrid.GetSafeHwnd());
    gridWindow->FocusRow(row);
    EnterText(column, text);
    // Focus moves to another row (1 when row 0 was edited, else 0), so the edited row has lost
    // focus before the caller goes on.
    gridWindow->FocusRow(row == 0 ? 1 : 0);
    Pump();
}

void TableDesignEditTest::ChangeCell(const std::string& name, int column, const char* typed)
{
    // A null text means a check-box cell, which takes a key rather than text.
    if (typed == nullptr)
        TickCell(RowOf(name), column);
    else
        TypeCell(RowOf(name), column, typed);
}

void TableDesignEditTest::TickCell(int row, int column)
{
    ::SetFocus(grid->m_wndGrid.GetSafeHwnd());
    gridWindow->FocusRow(row);
    gridWindow->SetFocusedColumn(column);
    Pump();
    Key(VK_F2);
    Pump();
    Key(VK_SPACE);
    Pump();
    Key(VK_RETURN);
    Pump();
    gridWindow->FocusRow(row == 0 ? 1 : 0);
    Pump();
}

void TableDesignEditTest::DeleteRow(int row)
{
    gridWindow->FocusRow(row);
    Pump();
    // The row is focused and pumped before the command is sent, so the page sees it as the focused
    // row.
    page->SendMessage(WM_COMMAND, 32781, 0);
    Pump();
}

void TableDesignEditTest::AddRow(const std::string& name, const std::string& type, const std::string& length)
{
    page->SendMessage(WM_COMMAND, 32782, 0);
    Pump();
    ::SetFocus(grid->m_wndGrid.GetSafeHwnd());
    // Cells are filled in name, type, length order; an empty string skips its cell and leaves
    // whatever the new row already holds there.
    for (int column : {1, 2, 3}) {
        const std::string& text = column == 1 ? name : column == 2 ? type : length;
        if (!text.empty())
            EnterText(column, text);
    }
    gridWindow->FocusRow(0);
    Pump();
}

void TableDesignEditTest::Save(int reply)
{
    // The answer is set before the command, so the question raised during Save gets it.
    answer = reply;
    page->SendMessage(WM_COMMAND, 32783, 0);
    Pump();
}

void TableDesignEditTest::SaveRefusedShowsTheScript(CTableDesignPage* savePage, const std::string& table,
                                                    const std::vector<std::string>& script)
{
    answer = IDNO;
    boxes.clear();
    ClickToolButton(savePage, CTableDesignPage::kCommandSave);
    // Answering No must show exactly one box: the question naming the table.
    EXPECT_EQ(boxes, std::vector<std::string>{"Apply these changes to " + table + "?"});
    // A script {"X;"} must appear as the one block "BEGIN TRANSACTION\nX;\nCOMMIT TRANSACTION\n";
    // carriage returns are stripped from the shown text first so CRLF line ends still match.
    std::string expected = "BEGIN TRANSACTION\n";
    for (const std::string& line : script)
        expected += line + "\n";
    expected += "COMMIT TRANSACTION\n";
    std::string shown = SqlText();
    shown.erase(std::remove(shown.begin(), shown.end(), '\r'), shown.end());
    EXPECT_NE(shown.find(expected), std::string::npos) << shown;
}

void TableDesignEditTest::SaveAccepted(CTableDesignPage* savePage, const std::string& table)
{
    answer = IDYES;
    boxes.clear();
    ClickToolButton(savePage, CTableDesignPage::kCommandSave);
    // Yes must give two boxes in this order: the question, then the confirmation.
    EXPECT_EQ(boxes, (std::vector<std::string>{"Apply these changes to " + table + "?",
                                               "The changes to " + table + " were saved."}));
}

}  // namespace tw::test
