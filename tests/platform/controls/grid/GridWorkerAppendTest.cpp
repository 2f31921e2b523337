// A fetch worker appends rows from its own thread while the grid's window
// belongs to this one: the rows come in order, every later call sees them,
// the window shows them while the load runs, and a row the grid refuses
// fails at the worker's own call.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/controls/grid/GridRowBlock.h"
#include "platform/controls/grid/GridView.h"
#include "platform/win32/user/PaintSelfCheck.h"
#include "tests/platform/controls/grid/GridControlFixture.h"
#include "tests/platform/controls/grid/PackedRows.h"

namespace tw::grid {
namespace {

using namespace testing;

class GridWorkerAppendTest : public GridControlFixture {
protected:
    void SetUp() override
    {
        GridControlFixture::SetUp();
        ASSERT_NE(Window(), nullptr);
        view = GridView::FromHandle(Window());
    }

    void PumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            MSG msg;
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessage(&msg);
            std::this_thread::yield();
        }
        ASSERT_TRUE(done()) << "the worker did not get there";
    }

    // Runs `work` on a worker thread while this thread pumps; a failed call
    // there ends up in `failures`.
    void OnWorker(const std::function<void()>& work)
    {
        std::atomic<bool> done{false};
        std::thread worker([&] {
            try {
                work();
            } catch (const _com_error& error) {
                failures.push_back(error.Error());
            }
            done = true;
        });
        PumpUntil([&] { return done.load(); });
        worker.join();
    }

    static _variant_t Cells(std::vector<_variant_t> values)
    {
        _variant_t record;
        record.vt = VT_ARRAY | VT_VARIANT;
        record.parray = SafeArrayCreateVector(VT_VARIANT, 0, ULONG(values.size()));
        for (LONG i = 0; i < LONG(values.size()); ++i)
            SafeArrayPutElement(record.parray, &i, &values[size_t(i)]);
        return record;
    }

    GridView* view = nullptr;
    std::vector<HRESULT> failures;
};

TEST_F(GridWorkerAppendTest, RowsComeInOrderAndEveryLaterCallSeesThem)
{
    OnWorker([&] {
        Call(dataset, 1028);
        Call(dataset, 1012);
        for (int r = 0; r < 3000; ++r)
            Call(dataset, 1025, {Record({"name" + std::to_string(r), "owner", "type"})});
        // Asked at once from the worker, before the window's thread has pumped.
        EXPECT_EQ(int(Get(grid, 9)), 3000);
        EXPECT_EQ(Text(Get(Object(Get(grid, 7, {2999})), 27, {0})), "name2999");
        Call(dataset, 1030);
        Call(dataset, 1035);
    });
    EXPECT_TRUE(failures.empty());
    for (int r : {0, 1, 1500, 2999})
        EXPECT_EQ(Model().Dataset().Text(r, 0), "name" + std::to_string(r));
    EXPECT_EQ(CurrentRow(), 0);
}

// A bulk load announces nothing until it ends, yet the rows that have arrived
// are shown from the top while the worker is still busy.
TEST_F(GridWorkerAppendTest, RowsAreShownWhileTheLoadRuns)
{
    std::atomic<bool> appended{false}, finish{false};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        Call(dataset, 1028);
        Call(dataset, 1012);
        for (int r = 0; r < 200; ++r)
            Call(dataset, 1025, {Record({"name" + std::to_string(r), "o", "t"})});
        appended = true;
        while (!finish)
            std::this_thread::yield();
        Call(dataset, 1030);
        done = true;
    });
    PumpUntil([&] { return appended.load() && Model().Dataset().RowCount() == 200; });
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(Window(), SB_VERT, &info);
    EXPECT_GT(info.nMax, int(info.nPage));
    EXPECT_EQ(view->TopRow(), 0);
    finish = true;
    PumpUntil([&] { return done.load(); });
    worker.join();
}

// Rows a worker appended during a bulk load show on the screen however the
// window's thread takes them in: by a call of its own on the grid before the
// wake-up came, or by the wake-up once the page is full down to the row cut
// by its bottom edge (which showed the focus, moving on with the last row).
TEST_F(GridWorkerAppendTest, RowsTakenInDuringALoadAreDrawnAsAFreshPaintDrawsThem)
{
    struct Case {
        const char* name;
        bool takenByACall;
        bool pageFilledFirst;
    };
    // The screen as a user's starts: the desktop drawn behind the grid, as
    // the message loop draws it when it waits.
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    const UINT_PTR timer = SetTimer(nullptr, 0, 1, nullptr);
    GetMessage(&msg, nullptr, 0, 0);
    KillTimer(nullptr, timer);
    for (const Case& c : {Case{"taken by a call of the window's thread", true, false},
                          Case{"taken below the row cut by the bottom edge", false, true}}) {
        SCOPED_TRACE(c.name);
        Call(dataset, 1028);
        Call(dataset, 1012);
        UpdateWindow(Window());
        int appended = 0;
        auto appendOnWorker = [&](int rows) {
            std::thread worker([&] {
                for (int r = 0; r < rows; ++r, ++appended)
                    Call(dataset, 1025, {Record({"name" + std::to_string(appended), "o", "t"})});
            });
            worker.join();
        };
        if (c.pageFilledFirst) {
            appendOnWorker(view->PageRows() + 1);
            PumpUntil([&] { return Model().Dataset().RowCount() == appended; });
            UpdateWindow(Window());
        }
        appendOnWorker(3);
        if (c.takenByACall) {
            EXPECT_EQ(int(Get(grid, 9)), appended);
        }
        PumpUntil([&] { return Model().Dataset().RowCount() == appended && !Model().Intake().Pending(); });
        UpdateWindow(Window());
        const tw::user::PaintCheckResult check = tw::user::CheckScreenAgainstFreshPaint();
        EXPECT_TRUE(check.checked);
        std::string faults;
        for (const std::string& fault : check.faults)
            faults += fault + "\n";
        EXPECT_EQ(faults, "");
        Call(dataset, 1030);
        Call(dataset, 1005);
        UpdateWindow(Window());
    }
}

// The grid tells its parent each time it shows a new number of rows: as the
// worker's first rows fill the page, and when the load ends. The parent hears
// the count the grid holds then; a grid whose count did not change tells nothing.
std::vector<int> s_rowsTold;

LRESULT CALLBACK RowsShownParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == GridView::kRowsShown && LOWORD(wParam) == 1)
        if (GridView* sender = GridView::FromHandle(reinterpret_cast<HWND>(lParam)))
            s_rowsTold.push_back(sender->Model().Dataset().RowCount());
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(GridWorkerAppendTest, TheParentHearsOfEveryNewNumberOfRowsShown)
{
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = RowsShownParentProc;
    windowClass.lpszClassName = "TwGridRowsShownParent";
    RegisterClass(&windowClass);
    HWND parent = CreateWindow("TwGridRowsShownParent", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 500, 300, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    SetWindowLong(Window(), GWL_STYLE, WS_CHILD | WS_VISIBLE);
    SetParent(Window(), parent);
    s_rowsTold.clear();
    std::atomic<bool> firstRows{false}, more{false}, done{false};
    std::thread worker([&] {
        Call(dataset, 1028);
        Call(dataset, 1012);
        for (int r = 0; r < 3; ++r)
            Call(dataset, 1025, {Record({"name" + std::to_string(r), "o", "t"})});
        firstRows = true;
        while (!more)
            std::this_thread::yield();
        for (int r = 3; r < 5000; ++r)
            Call(dataset, 1025, {Record({"name" + std::to_string(r), "o", "t"})});
        Call(dataset, 1030);
        Call(dataset, 1035);
        done = true;
    });
    PumpUntil([&] { return firstRows.load() && Model().Dataset().RowCount() == 3; });
    const std::vector<int> firstTold = s_rowsTold;
    more = true;
    PumpUntil([&] { return done.load(); });
    worker.join();
    EXPECT_FALSE(firstTold.empty() || firstTold.back() != 3) << "the first rows on the page";
    EXPECT_FALSE(s_rowsTold.empty() || s_rowsTold.back() != 5000) << "the end of the load";
    EXPECT_TRUE(std::is_sorted(s_rowsTold.begin(), s_rowsTold.end()));
    EXPECT_EQ(std::adjacent_find(s_rowsTold.begin(), s_rowsTold.end()), s_rowsTold.end()) << "a count told twice";
    // Moving about the rows shows no new number.
    const size_t told = s_rowsTold.size();
    view->FocusRow(10);
    view->SetTopRow(4000);
    EXPECT_EQ(s_rowsTold.size(), told);
    SetParent(Window(), nullptr);
    DestroyWindow(parent);
}

// Rows cross in blocks of packed chunks: many rows, a row longer than a
// chunk, text beyond ASCII and null cells all arrive whole and in order.
TEST_F(GridWorkerAppendTest, RowsOfEveryShapeArriveWholeAndInOrder)
{
    const int rows = 20000;
    const std::string longText(300 * 1024, 'x');
    auto rowAt = [&](int r) {
        if (r == 7000)
            return Cells({_variant_t(longText.c_str()), _variant_t(), _variant_t("after the long one")});
        if (r % 3 == 0)
            return Cells({_variant_t(("gr\xC3\xB6\xC3\x9F" + std::to_string(r)).c_str()), _variant_t(), _variant_t("\xE2\x9C\x93")});
        return Record({"row" + std::to_string(r), "", "t"});
    };
    OnWorker([&] {
        Call(dataset, 1028);
        Call(dataset, 1012);
        for (int r = 0; r < rows; ++r)
            Call(dataset, 1025, {rowAt(r)});
        Call(dataset, 1030);
    });
    EXPECT_TRUE(failures.empty());
    const GridDataset& data = Model().Dataset();
    ASSERT_EQ(data.RowCount(), rows);
    for (int r = 0; r < rows; ++r) {
        SCOPED_TRACE(r);
        if (r == 7000) {
            EXPECT_EQ(data.Text(r, 0), longText);
            EXPECT_TRUE(data.IsNull(r, 1));
            EXPECT_EQ(data.Text(r, 2), "after the long one");
        } else if (r % 3 == 0) {
            ASSERT_EQ(data.Text(r, 0), "gr\xC3\xB6\xC3\x9F" + std::to_string(r));
            ASSERT_TRUE(data.IsNull(r, 1));
            ASSERT_EQ(data.Text(r, 2), "\xE2\x9C\x93");
        } else {
            ASSERT_EQ(data.Text(r, 0), "row" + std::to_string(r));
            ASSERT_FALSE(data.IsNull(r, 1));
            ASSERT_EQ(data.Text(r, 1), "");
        }
    }
}

TEST_F(GridWorkerAppendTest, ARecordTheGridRefusesFailsAtTheWorkersCall)
{
    OnWorker([&] {
        Call(dataset, 1012);
        // A value that is no text goes the ordinary way and is converted.
        Call(dataset, 1025, {Cells({_variant_t(7L), _variant_t("x"), _variant_t()})});
        Call(dataset, 1025, {Record({"a", "b", "c", "one too many"})});
    });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Model().Dataset().RowCount(), 1);
    EXPECT_EQ(Model().Dataset().Text(0, 0), "7");
    EXPECT_TRUE(Model().Dataset().IsNull(0, 2));

    failures.clear();
    OnWorker([&] {
        Call(dataset, 1005);
        Call(dataset, 1025, {Record({"after close"})});
    });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(Model().Dataset().RowCount(), 0);
}

// A worker's block of rows goes in whole and in order, or, where the grid
// would refuse a row of it or the caller is the window's own thread, not at
// all: the caller then appends the rows one by one and meets the refusal there.
TEST_F(GridWorkerAppendTest, ABlockOfRowsIsTakenWholeOrNotAtAll)
{
    using Row = std::vector<std::optional<std::string>>;
    const std::string longText(300 * 1024, 'y');
    std::vector<Row> many;
    for (int r = 0; r < 5000; ++r) {
        if (r == 2500)
            many.push_back({longText, std::nullopt, "after the long one"});
        else if (r % 3 == 0)
            many.push_back({"gr\xC3\xB6\xC3\x9F" + std::to_string(r), std::nullopt, "\xE2\x9C\x93"});
        else
            many.push_back({"row" + std::to_string(r), "", "t"});
    }
    // More rows than one chunk of the intake holds, and more text.
    std::vector<Row> longer;
    for (int r = 0; r < 30000; ++r)
        longer.push_back({std::to_string(r), r % 7 == 0 ? std::optional<std::string>() : std::string(r % 40, 'z'), "x"});
    struct Case {
        const char* name;
        bool open;
        bool fromWorker;
        std::vector<Row> rows;
        HRESULT expected;
    };
    const std::vector<Case> cases = {
        {"an open dataset, from a worker", true, true, many, S_OK},
        {"rows filling several chunks", true, true, longer, S_OK},
        {"a row with fewer cells than fields", true, true, {{"a"}, {"b", "c", "d"}}, S_OK},
        {"a closed dataset", false, true, {{"a", "b", "c"}}, S_FALSE},
        {"a row wider than the fields", true, true, {{"a", "b", "c"}, {"a", "b", "c", "d"}}, S_FALSE},
        {"the window's own thread", true, false, {{"a", "b", "c"}}, S_FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Call(dataset, 1005);
        if (c.open)
            Call(dataset, 1012);
        PackedRowBlock block;
        for (const Row& row : c.rows)
            AddPackedRow(block, row);
        IGridRowBlockSinkPtr sink(dataset.GetInterfacePtr());
        ASSERT_NE(sink, nullptr);
        HRESULT hr = E_FAIL;
        if (c.fromWorker)
            OnWorker([&] { hr = sink->AppendRowBlock(block); });
        else
            hr = sink->AppendRowBlock(block);
        EXPECT_EQ(hr, c.expected);
        // A call after the block sees every row it took.
        const int count = int(Get(grid, 9));
        const GridDataset& data = Model().Dataset();
        if (hr != S_OK) {
            EXPECT_EQ(count, 0);
            continue;
        }
        ASSERT_EQ(count, int(c.rows.size()));
        for (size_t r = 0; r < c.rows.size(); ++r) {
            for (size_t f = 0; f < 3; ++f) {
                SCOPED_TRACE(::testing::Message() << "row " << r << " field " << f);
                const std::optional<std::string> expected = f < c.rows[r].size() ? c.rows[r][f] : std::nullopt;
                ASSERT_EQ(data.IsNull(int(r), int(f)), !expected.has_value());
                if (expected) {
                    ASSERT_EQ(data.Text(int(r), int(f)), *expected);
                }
            }
        }
    }
}

}  // namespace
}  // namespace tw::grid
