// Fills a list box with as many lines as Output keeps (100,000), of fixed and
// of variable heights, then presses End and Home in turn and prints the time
// of one key, and last its ratio to a message the list answers at once
// (LB_GETCOUNT), timed in the same run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win32/controls/stdctrl.h"

namespace {

using BenchClock = std::chrono::steady_clock;
// The number of lines that MakeList adds to each list.
constexpr int kRows = 100000;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MEASUREITEM) {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // % and * bind alike and group left to right, so the height is (itemID % 3) * 5 + 10.
        // Items 0, 1, 2 and 3 get 10, 15, 20 and 10 pixels.
        mis->itemHeight = 10 + mis->itemID % 3 * 5;
        return TRUE;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeList(HWND parent, DWORD style)
{
    // LBS_NOINTEGRALHEIGHT keeps the list exactly 300 pixels high instead of cutting it to whole
    // rows. No LBS_SORT is given, so lines stay in the order they are added.
    HWND list = CreateWindowEx(0, "ListBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | style,
                               0, 0, 400, 300, parent, reinterpret_cast<HMENU>(1), nullptr, nullptr);
    // Redraw stays off while the 100,000 lines go in, and is turned back on once they are all
    // added.
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < kRows; ++i)
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    return list;
}

template <typename F>
double MicrosecondsEach(int times, F&& step)
{
    const auto start = BenchClock::now();
    for (int i = 0; i < times; ++i)
        step(i);
    // Returns the mean microseconds per call over all the calls made.
    return std::chrono::duration<double, std::micro>(BenchClock::now() - start).count() / times;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("TARNWICK_DISPLAY", "headless", 0);
    // The number of key presses, 200 if none is given. The LB_GETCOUNT baseline runs ten times as
    // many calls.
    const int presses = argc > 1 ? std::atoi(argv[1]) : 200;
    tw::RegisterStandardControlClasses();
    WNDCLASS wc{};
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = "ListBoxBenchParent";
    RegisterClass(&wc);
    HWND parent = CreateWindowEx(0, wc.lpszClassName, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 420, 340, nullptr,
                                 nullptr, nullptr, nullptr);
    struct Kind {
        const char* name;
        DWORD style;
    };
    for (const Kind kind : {Kind{"fixed rows (Output)", LBS_EXTENDEDSEL},
                            Kind{"rows of three heights", LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS}}) {
        HWND list = MakeList(parent, kind.style);
        SetFocus(list);
        // A message the list answers without moving or painting. It is the baseline for the ratio.
        const double raw = MicrosecondsEach(presses * 10, [&](int) { SendMessage(list, LB_GETCOUNT, 0, 0); });
        const double key = MicrosecondsEach(presses, [&](int i) {
            // Even presses send End and odd presses send Home, so every press moves the selection
            // across all 100,000 lines.
            SendMessage(list, WM_KEYDOWN, i % 2 == 0 ? VK_END : VK_HOME, 0);
            UpdateWindow(list);
        });
        // The ratio is the cost of one key in units of one LB_GETCOUNT.
        std::printf("%-24s %d rows: End or Home %.1f us a key (%d keys); LB_GETCOUNT %.3f us; ratio %.0f\n",
                    kind.name, kRows, key, presses, raw, key / raw);
        DestroyWindow(list);
    }
    DestroyWindow(parent);
    return 0;
}
