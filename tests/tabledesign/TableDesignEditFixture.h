// A designer open on a table of the sample database, edited as its user edits
// it: cells typed, rows added and deleted, Primary and Not Null ticked; and
// the table read back from the catalogue through a connection of its own.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/grid/GridView.h"
#include "tests/tabledesign/TableDesignFixture.h"

namespace tw::test {

class TableDesignEditTest : public TableDesignTest {
protected:
    void TearDown() override;

    void Run(const std::string& batch);
    // Opens a designer on the table (as "owner.name") and takes its columns page.
    void OpenOn(const char* table);

    // "name type" of each column of the table (its object_id text), in order,
    // and "key name: columns" of its primary key, as another connection sees
    // them: only what the designer committed shows there.
    std::vector<std::string> ServerColumns(const std::string& table);
    std::string ServerKey(const std::string& table);
    // The first column of each row a query on the sample database answers, as
    // another connection sees it.
    std::vector<std::string> ServerRows(const std::string& query);

    // Opens the list with a click, reaches the item with the arrow keys and
    // takes it with Enter, as the user does.
    void ChooseByKeys(CComboBox& list, const char* text);

    int RowOf(const std::string& name);
    // Types the text into the focused row's cell of that column and presses Enter.
    void EnterText(int column, const std::string& text);
    void TypeCell(int row, int column, const std::string& text);
    // Space on a check-box cell (Primary 0, Not Null 4) ticks or clears it.
    void TickCell(int row, int column);
    // The named column's cell ticked when no text is given, else typed into.
    void ChangeCell(const std::string& name, int column, const char* typed);
    void DeleteRow(int row);
    void AddRow(const std::string& name, const std::string& type, const std::string& length);
    // Save changes, answered with `reply`.
    void Save(int reply);

    std::string SqlText() { return SqlTextOf(view); }

    // The page's Save answered No: the question names the table, and the SQL
    // Text page shows the script (one transaction of these lines) that Yes
    // runs. Then Save answered Yes: the designer says the changes were saved.
    void SaveRefusedShowsTheScript(CTableDesignPage* savePage, const std::string& table,
                                   const std::vector<std::string>& script);
    void SaveAccepted(CTableDesignPage* savePage, const std::string& table);

    CTableView* view = nullptr;
    CTableDesignColumn* page = nullptr;
    CTableDesignColGridView* grid = nullptr;
    tw::grid::GridView* gridWindow = nullptr;
    SQLDMO::_SQLServerPtr other;
};

}  // namespace tw::test
