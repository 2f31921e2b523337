// The program started headless, logged in to the embedded server, with a
// table-design window opened on a table of the sample database. Message
// boxes the designer shows are answered and their texts kept.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "tabledesign/TableDesignColumn.h"
#include "tabledesign/TableDesignWindow.h"
#include "tests/app/mainwindow/MainWindowFixture.h"

namespace tw::test {

class TableDesignTest : public MainWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a further designer on the table of the sample database.
    CTableView* Open(const char* table, const char* database = "TarnSample");
    CTableDesignColumn* ColumnsPage(CTableView* view);
    // What a designer's SQL text page shows.
    static std::string SqlTextOf(CTableView* view);
    // The idle pass the program runs when its queue is empty, between pumps.
    void Idle();
    // A click on the page's tab of the designer's page strip, then the idle pass.
    void ClickTab(CTableView* view, int tab);
    // A click on the toolbar button of the page that sends the command.
    void ClickToolButton(CTableDesignPage* page, UINT command);
    // The page toolbar's commands whose buttons are enabled.
    static std::vector<UINT> EnabledCommands(CTableDesignPage* page);
    // One value of the server's answer to a query on the sample database.
    std::string Scalar(const std::string& query);
    // The object tree's node reached by clicking each label of the path in
    // turn below the root, opening each on the way; null when one is missing.
    HTREEITEM ClickThrough(std::initializer_list<const char*> path);
    HTREEITEM ClickThrough(const std::vector<const char*>& path);

    // The texts of the message boxes shown so far, each answered with `answer`.
    static std::vector<std::string> boxes;
    static int answer;
    // The names typed, in turn, into the boxes that ask for one ("caption:
    // name" goes to boxes); Cancel once none is left.
    static std::vector<std::string> names;
    // What each of those boxes proposed before a name was typed over it.
    static std::vector<std::string> proposals;

private:
    static int ButtonFor(HWND box);
    static LRESULT CALLBACK BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static WNDPROC previous_;
    static HWND lastBox_;
};

}  // namespace tw::test
