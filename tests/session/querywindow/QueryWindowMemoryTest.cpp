// What a query window's results hold goes with the window when it closes,
// not when some later control is made or another window's next batch runs.
#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/controls/grid/GridAutomation.h"
#include "platform/controls/grid/GridRowPage.h"
#include "tests/session/querywindow/QueryWindowFixture.h"

// Trimming the heap locks it for as long as the walk through it takes: the
// threads that trimmed are noted here, then the heap is trimmed.
namespace {
std::mutex g_trimmersMutex;
std::vector<std::thread::id> g_trimmers;
}  // namespace

extern "C" int malloc_trim(size_t pad)
{
    {
        std::lock_guard lock(g_trimmersMutex);
        g_trimmers.push_back(std::this_thread::get_id());
    }
    static const auto trim = reinterpret_cast<int (*)(size_t)>(::dlsym(RTLD_NEXT, "malloc_trim"));
    return trim != nullptr ? trim(pad) : 0;
}

namespace querytest {
namespace {

std::vector<std::thread::id> TakeTrimmers()
{
    std::lock_guard lock(g_trimmersMutex);
    return std::exchange(g_trimmers, {});
}

class QueryWindowMemory : public QueryWindowTest {};

// About forty megabytes of text, in rows of ten thousand characters.
constexpr const char* kLargeSelect =
    "select a.CompanyName + replicate('x', 10000) as wide from Customers a, Customers b";

TEST_F(QueryWindowMemory, ALargeResultRunAgainFillsThePagesTheClearedOneHeld)
{
    CChildFrame* pWindow = OpenQueryWindow();
    ASSERT_NE(pWindow, nullptr);
    RunBatch(pWindow, kLargeSelect);
    ASSERT_EQ(ResultGrids(pWindow).size(), 1u);
    const size_t madeByTheFirst = tw::grid::LargePagesMade();

    RunBatch(pWindow, kLargeSelect);
    ASSERT_EQ(ResultGrids(pWindow).size(), 1u);
    auto* grid = dynamic_cast<tw::grid::GridControlObject*>(ResultGrids(pWindow)[0]->m_Grid.GetControlUnknown());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Model()->Dataset().RowCount(), 3600);
    EXPECT_EQ(tw::grid::LargePagesMade(), madeByTheFirst)
        << "the second run's rows went to memory asked of the system anew";
    // Once the batch is over nothing waits for rows that are not coming.
    EXPECT_EQ(tw::grid::SpareLargePageBytes(), 0u);

    pWindow->m_pQueryView->GetDocument()->SetModifiedFlag(FALSE);
    pWindow->SendMessage(WM_CLOSE);
    PumpApp();
    EXPECT_EQ(tw::grid::SpareLargePageBytes(), 0u);
}

TEST_F(QueryWindowMemory, ClosingAWindowOfLargeResultsFreesTheirRows)
{
    // The window the test starts with keeps the program's other windows in
    // place; a second one fetches about forty megabytes of text.
    CChildFrame* pLarge = OpenQueryWindow();
    ASSERT_NE(pLarge, nullptr);
    RunBatch(pLarge, kLargeSelect);
    ASSERT_EQ(ResultGrids(pLarge).size(), 1u);
    auto* grid = dynamic_cast<tw::grid::GridControlObject*>(ResultGrids(pLarge)[0]->m_Grid.GetControlUnknown());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Model()->Dataset().RowCount(), 3600);
    const std::weak_ptr<tw::grid::GridModel> rows = grid->Model();

    pLarge->m_pQueryView->GetDocument()->SetModifiedFlag(FALSE);
    pLarge->SendMessage(WM_CLOSE);
    PumpApp();
    EXPECT_TRUE(rows.expired()) << "the grid's rows outlive its window";
    EXPECT_EQ(tw::grid::SpareLargePageBytes(), 0u) << "the closed grid's pages are kept for a grid to come";
}


// The next batch takes the last one's results away; what they held goes back
// to the system, trimmed on a thread of its own: the window's thread never
// waits for the walk through the heap, so the batch starts at once.
TEST_F(QueryWindowMemory, WhatResultsHeldIsGivenBackOffTheWindowsThread)
{
    const struct {
        const char* name;
        std::string batch;
    } cases[] = {
        {"many results", "select 1 as n select 2 as n select 3 as n select 4 as n"},
        {"a large result in large pages", kLargeSelect},
    };
    CChildFrame* pWindow = OpenQueryWindow();
    ASSERT_NE(pWindow, nullptr);
    const std::thread::id windowThread = std::this_thread::get_id();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunBatch(pWindow, c.batch);
        ASSERT_FALSE(ResultGrids(pWindow).empty());
        PumpApp();
        TakeTrimmers();
        RunBatch(pWindow, "select 42 as n");
        ASSERT_EQ(ResultGrids(pWindow).size(), 1u);
        std::vector<std::thread::id> trimmers;
        EXPECT_TRUE(PumpUntil([&] {
            for (std::thread::id id : TakeTrimmers())
                trimmers.push_back(id);
            return !trimmers.empty();
        }, 10)) << "nothing was given back";
        EXPECT_EQ(std::count(trimmers.begin(), trimmers.end(), windowThread), 0)
            << "the window's thread trimmed the heap";
    }
}

}  // namespace
}  // namespace querytest
