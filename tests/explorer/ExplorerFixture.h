// The program started in this process with its server-management object
// logged on to the embedded server; the object tree is driven by clicks,
// keys and commands, and the message boxes it shows are answered and kept.
#pragma once

#include <string>
#include <vector>

#include "explorer/ObjectBrowseTreeCtrl.h"
#include "tests/explorer/ModalScript.h"
#include "tests/explorer/TreePath.h"
#include "tests/app/mainwindow/MainWindowFixture.h"

namespace explorertest {

// A database made for the tree's tests: two owners' tables of one name,
// keys of every kind, constraints, a trigger, a view, procedures and a
// function of each owner, float and nvarchar columns, and a table whose name
// holds "]", "'" and blanks; then kOddDatabase.
constexpr const char* kFixtureDatabase = "ExplorerFix";
// A second database whose name holds "]", "'" and a blank, with one table.
constexpr const char* kOddDatabase = "Odd ]'Db";

class ExplorerTest : public tw::test::MainWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    CObjectBrowseTreeCtrl& Tree() { return frame->GetObjectTree(); }
    // Runs a batch on the embedded server in the database, from the side.
    void RunOnServer(const std::string& batch, const char* database = "master");
    // A statement that undoes what the test made, run in the fixture
    // database when the test ends (the last given first), its failure ignored:
    // the tests of one process share the server.
    void UndoAfterwards(const std::string& statement) { undo_.push_back(statement); }
    // Makes the fixture database once per process, unless the server started from a copy holding it.
    void MakeFixtureDatabase();
    static bool FixtureServerCopied();

    // The node reached from the root by the texts, or null.
    HTREEITEM Find(std::initializer_list<const char*> path);
    // The texts of the node's children, in order.
    std::vector<std::string> Children(HTREEITEM hItem);
    std::vector<std::string> Children(std::initializer_list<const char*> path) { return Children(Find(path)); }
    // A click on the node's label, through the mouse.
    void ClickNode(HTREEITEM hItem);
    // Selects the node (a right press on its label) and sends the command to the main frame.
    void RunCommand(HTREEITEM hItem, UINT nCommand);
    // The node's image.
    int ImageOf(HTREEITEM hItem);
    // Fills every node on the path under the root, as clicks would; the last node, or null.
    HTREEITEM Filled(const std::vector<const char*>& path);
    // The first value of a query's answer in the database, through the server-management object.
    std::string Scalar(const std::string& query, const char* database = kFixtureDatabase);

    // The texts of the message boxes shown since the test began.
    static std::vector<std::string> boxes;

private:
    std::vector<std::string> undo_;
    static LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static WNDPROC previous_;
    static HWND lastBox_;
};

// The same with the database tree filled and every modal window the test
// brings up answered by `script`.
class ScriptedExplorerTest : public ExplorerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    ModalScript script;
};

}  // namespace explorertest
