// Timed driver for the object tree: a click on "User Table" of a database of
// 10,000 tables until the filled folder is painted, and FillDatabaseTree on a
// server of 200 more databases. Each is set against a raw baseline measured
// in the same run: the server-management reads alone, without the tree.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "app/MainFrame.h"
#include "app/TarnwickApp.h"
#include "bench/support/ProgramBench.h"
#include "platform/win32/resource/ResourceLoader.h"
#include "resources/TarnwickResources.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The database that FillServer creates. resetFolder finds it again in the tree by this same name.
constexpr const char* kBenchDatabase = "BenchTables";
constexpr int kTables = 10000;
constexpr int kDatabases = 200;

// `reset` runs outside the timed span, and only the fastest of `runs` runs is kept. The starting
// value of 1e12 is above any real time, so the first run always replaces it.
double BestMs(int runs, const std::function<void()>& reset, const std::function<void()>& work)
{
    double best = 1e12;
    for (int i = 0; i < runs; ++i) {
        reset();
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

void Run(CMainFrame& frame, const std::string& batch) { frame.m_SQLServer->ExecuteImmediate(batch.c_str()); }

void FillServer(CMainFrame& frame)
{
    // The database is created on its own. Every table batch then begins with "use" so that the
    // tables go into it.
    Run(frame, std::string("create database ") + kBenchDatabase);
    const std::string use = std::string("use ") + kBenchDatabase + "; ";
    std::string batch;
    for (int i = 0; i < kTables; ++i) {
        batch += "create table tab" + std::to_string(i) + " (id int); ";
        // A batch is sent after each run of 250 tables: tables 0 to 249, then 250 to 499, and so
        // on. 10,000 tables make 40 batches with none left over.
        if (i % 250 == 249) {
            Run(frame, use + batch);
            batch.clear();
        }
    }
}

// Up to kDatabases more databases; fewer when the server refuses one (the
// embedded server holds as many as its store can attach). The number made.
int AddDatabases(CMainFrame& frame)
{
    // When a create fails, `made` still holds that database's index. For example, if bench_db0 to
    // bench_db49 are made and bench_db50 is refused, `made` is 50, the message says "database 51",
    // and 50 is returned.
    int made = 0;
    try {
        for (; made < kDatabases; ++made)
            Run(frame, "create database bench_db" + std::to_string(made));
    } catch (const _com_error& error) {
        const _bstr_t description = error.Description();
        // A _bstr_t with no text converts to a null pointer, which is why the print falls back to
        // "(no text)".
        const char* text = description;
        std::printf("database %d refused: %s\n", made + 1, text != nullptr ? text : "(no text)");
    }
    return made;
}

HTREEITEM ChildNamed(CTreeCtrl& tree, HTREEITEM hParent, const char* text)
{
    // Checks only the direct children of hParent, in order, and returns the first one whose text
    // matches exactly. If none matches, or there are no children, it returns nullptr.
    for (HTREEITEM hChild = tree.GetChildItem(hParent); hChild != nullptr; hChild = tree.GetNextSiblingItem(hChild))
        if (tree.GetItemText(hChild) == text)
            return hChild;
    return nullptr;
}

}  // namespace

// Declared here so that main, above the definition, can hand it to the helper.
int RunBench();

int main()
{
    return tw::bench::RunReportingServerErrors(RunBench);
}

int RunBench()
{
    // Ends with exit code 1 if the program did not start or has no server object.
    CMainFrame* frame = tw::bench::StartProgram("explorer");
    if (frame == nullptr || !frame->m_SQLServer)
        return 1;
    frame->m_SQLServer->Connect("(embedded)", "sa", "");
    std::printf("filling the server: %d tables, %d databases...\n", kTables, kDatabases);
    FillServer(*frame);
    const int nMoreDatabases = AddDatabases(*frame);
    std::printf("measuring...\n");

    CObjectBrowseTreeCtrl& tree = frame->GetObjectTree();
    // Showing the object bar, laying out the frame and pumping give the tree its size on screen
    // before anything is painted or timed.
    frame->m_wndObjectBar.ShowControlBar(TRUE, FALSE, TRUE);
    frame->RecalcLayout();
    tw::bench::PumpProgram();

    // FillDatabaseTree against the database query and the walk of its rows alone.
    const double fillMs = BestMs(5, [] {}, [&] {
        frame->FillDatabaseTree();
        tree.UpdateWindow();
    });
    // Nothing is reset between runs. GetRows is read again on each pass, and rows and columns are
    // counted from 1.
    const double fillRawMs = BestMs(5, [] {}, [&] {
        SQLDMO::_QueryResultsPtr results = frame->m_SQLServer->ExecuteWithResults(
            "use master;select Name,DATABASEPROPERTYEX(name,'Status') as Status from sysdatabases");
        for (long r = 1; r <= results->GetRows(); ++r) {
            (void)results->GetColumnString(r, 1);
            (void)results->GetColumnString(r, 2);
        }
    });
    // Counts every item in the tree after the last fill. It is printed as the number of items.
    const long nDatabases = static_cast<long>(tree.GetCount());

    // A click on "User Table" until the folder is painted, against the table
    // collection's reads alone.
    HTREEITEM hFolder = nullptr;
    // Each timed click starts from a tree filled again, with the bench database expanded. hFolder
    // is looked up afresh after every fill.
    auto resetFolder = [&] {
        frame->FillDatabaseTree();
        HTREEITEM hDatabase = ChildNamed(tree, tree.GetRootItem(), kBenchDatabase);
        tree.Expand(hDatabase, TVE_EXPAND);
        hFolder = ChildNamed(tree, hDatabase, "User Table");
        // Scrolls so that the database is the top row, which keeps the folder below it on screen
        // for GetItemRect.
        tree.SelectSetFirstVisible(hDatabase);
        tree.UpdateWindow();
        tw::bench::PumpProgram();
    };
    const double clickMs = BestMs(5, resetFolder, [&] {
        CRect rect;
        tree.GetItemRect(hFolder, rect, TRUE);
        // TRUE asks GetItemRect for the rectangle of the label only. The click lands 3 pixels
        // inside the label's left edge, at its vertical centre, in the tree's client coordinates.
        const LPARAM at = MAKELPARAM(rect.left + 3, rect.CenterPoint().y);
        tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        tree.SendMessage(WM_LBUTTONUP, 0, at);
        // The expand runs after the click, so the time covers the folder opened and its items
        // painted.
        tree.Expand(hFolder, TVE_EXPAND);
        tree.UpdateWindow();
    });
    long nTablesShown = 0;
    for (HTREEITEM h = tree.GetChildItem(hFolder); h != nullptr; h = tree.GetNextSiblingItem(h))
        ++nTablesShown;
    // Tables are read by index from 1 to GetCount, after a Refresh on each run. Each table's
    // owner, name and system flag are read.
    const double clickRawMs = BestMs(5, [] {}, [&] {
        SQLDMO::TablesPtr tables = frame->m_SQLServer->GetDatabases()->Item(kBenchDatabase)->GetTables();
        tables->Refresh();
        const long n = tables->GetCount();
        for (long i = 1; i <= n; ++i) {
            SQLDMO::_TablePtr table = tables->Item(_variant_t(i));
            (void)table->GetOwner();
            (void)table->GetName();
            (void)table->GetSystemObject();
        }
    });

    // The tree alone: the same items inserted into the tree with drawing off, then painted.
    const double treeMs = BestMs(5, resetFolder, [&] {
        // Drawing stays off while the items go in and is turned back on before the single timed
        // paint.
        tree.SetRedraw(FALSE);
        tree.DeleteItem(tree.GetChildItem(hFolder));
        for (int i = 0; i < kTables; ++i) {
            HTREEITEM hTable = tree.InsertItem(("dbo.tab" + std::to_string(i)).c_str(), 2, 2, hFolder, TVI_LAST);
            // Each table gets six sub-items, and each sub-item gets one dummy child. That is 1 + 6
            // + 6 = 13 items per table, or 130,000 items for 10,000 tables.
            for (const char* sub : {"Columns", "Index", "Restriction", "Depend", "Trigger", "Foreign Key"}) {
                HTREEITEM hSub = tree.InsertItem(sub, 3, 3, hTable, TVI_LAST);
                tree.InsertItem(OBJTREE_DUMMY_ITEM, 3, 3, hSub, TVI_LAST);
            }
        }
        tree.SetRedraw(TRUE);
        tree.Expand(hFolder, TVE_EXPAND);
        tree.Invalidate();
        tree.UpdateWindow();
    });

    std::printf("FillDatabaseTree, %d databases more, %ld items: %.1f ms (raw database query %.1f ms)\n",
                nMoreDatabases, nDatabases, fillMs, fillRawMs);
    std::printf("click on \"User Table\" to painted, %ld tables: %.1f ms (raw table reads %.1f ms; goal 200 ms)\n",
                nTablesShown, clickMs, clickRawMs);
    std::printf("the tree alone, %d tables of 13 items inserted and painted: %.1f ms\n", kTables, treeMs);
    // A ratio above 1 is the share of the time that the tree adds on top of the raw reads.
    std::printf("ratios against the raw reads: fill %.2f, click %.2f\n", fillMs / fillRawMs, clickMs / clickRawMs);
    tw::bench::EndProgram(frame, "explorer");
    return 0;
}
