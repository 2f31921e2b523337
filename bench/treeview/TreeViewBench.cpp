// Inserts N entries, one message each, under an open node of a shown tree
// with sideways scrolling, for N doubling, and prints the time of one insert
// beside TVM_GETCOUNT answered in the same run: an insert that costs the same
// however many entries came before keeps its time as N doubles.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/comctl/commctrl.h"

namespace {

using BenchClock = std::chrono::steady_clock;

// One TVM_INSERTITEM of a text entry as the last child of `under`.
struct Inserter {
    HWND tree;
    TVINSERTSTRUCT insert{};

    HTREEITEM operator()(HTREEITEM under, const std::string& text)
    {
        insert.hParent = under;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = const_cast<LPSTR>(text.c_str());
        return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
    }
};

double Microseconds(BenchClock::time_point start)
{
    return std::chrono::duration<double, std::micro>(BenchClock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("TARNWICK_DISPLAY", "headless", 0);
    const int most = argc > 1 ? std::atoi(argv[1]) : 4000;
    tw::RegisterStandardControlClasses();
    tw::InitCommonControls();
    HWND parent = CreateWindowEx(0, "Static", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 420, 340, nullptr, nullptr,
                                 nullptr, nullptr);
    for (int count = 500; count <= most; count *= 2) {
        HWND tree = CreateWindowEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, 0,
                                   0, 400, 300, parent, reinterpret_cast<HMENU>(1), nullptr, nullptr);
        Inserter insert{tree};
        HTREEITEM folder = insert(TVI_ROOT, "usr/bin");
        insert(folder, "first");
        SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(folder));
        auto start = BenchClock::now();
        for (int i = 0; i < count; ++i)
            insert(folder, "entry-" + std::to_string(i) + ".sql");
        const double each = Microseconds(start) / count;
        start = BenchClock::now();
        for (int i = 0; i < count; ++i)
            SendMessage(tree, TVM_GETCOUNT, 0, 0);
        const double raw = Microseconds(start) / count;
        std::printf("%5d entries: %.1f us an insert; TVM_GETCOUNT %.3f us; ratio %.0f\n", count, each, raw,
                    each / raw);
        DestroyWindow(tree);
    }
    DestroyWindow(parent);
    return 0;
}
