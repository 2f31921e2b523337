// Timed driver for the edit control's window on a 10 MB script of 200,000
// rows: prints the milliseconds of each step and the memory held. Runs on
// the headless display.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "editctrl/KtvPEditCtrl.h"
#include "platform/win32/controls/stdctrl.h"

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds with fractions, read from the steady clock so that a change to the wall clock
// during a run cannot skew a step.
double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

size_t HeapInUse()
{
    // glibc's mallinfo2 is used because its fields are size_t and do not wrap on a large heap.
    const struct mallinfo2 info = mallinfo2();
    // uordblks counts the small blocks in use and hblkhd counts the blocks mapped on their own, so
    // a multi-megabyte buffer is counted as well. The difference of two readings is what a step
    // keeps.
    return info.uordblks + info.hblkhd;
}

std::string MakeScript()
{
    // The four rows are 47, 51, 46 and 50 bytes, all ending in a newline. Between them they hold a
    // line comment, a block comment, quoted strings and a tab, which are the cases that kSettings
    // colours.
    static const char* const rows[] = {
        "SELECT o.id, o.name, c.colid FROM sysobjects o\n",
        "    INNER JOIN syscolumns c ON c.id = o.id -- cols\n",
        "WHERE o.type = 'U' AND o.name LIKE N'%order%'\n",
        "\tORDER BY o.name, c.colid; /* by name then col */\n",
    };
    std::string script;
    // 200,000 rows are 50,000 rounds of 194 bytes, which is 9,700,000 bytes. Reserving 10.5 MB up
    // front means the appends never have to reallocate.
    script.reserve(10'500'000);
    for (int i = 0; i < 200'000; ++i)
        script += rows[i % 4];
    return script;
}

const char* const kSettings =
    "<COLOR_DATA><KEYWORDS><Color>0000ff</Color><CaseSensitive>False</CaseSensitive>"
    "<Keyword>select</Keyword><Keyword>from</Keyword><Keyword>where</Keyword><Keyword>order</Keyword>"
    "<Keyword>by</Keyword><Keyword>inner</Keyword><Keyword>join</Keyword><Keyword>on</Keyword>"
    "</KEYWORDS><BLOCKS><BLOCK><Start>/*</Start><End>*/</End><Color>\"darkgreen\"</Color>"
    "<WholeText>true</WholeText></BLOCK><BLOCK><Start>'</Start><End>'</End><Color>\"darkred\"</Color></BLOCK>"
    "<BLOCK><Start>--</Start><Color>\"darkgreen\"</Color></BLOCK></BLOCKS></COLOR_DATA>";

// Handles queued messages without waiting and stops once the queue is empty. Work that a step
// posts rather than does at once is therefore finished before the timer is read.
void PumpMessages()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// One line of `length` characters, words and blanks, as a long value is.
std::string MakeLongLine(size_t length)
{
    std::string line;
    line.reserve(length);
    // The loop adds six characters at a time until the line is at least `length` long, and resize
    // cuts it back to exactly that length. For 10, two rounds give "value value " (12 characters),
    // which is cut to "value valu". A length of zero gives an empty line.
    while (line.size() < length)
        line += "value ";
    line.resize(length);
    return line;
}

double Timed(const std::function<void()>& step)
{
    const Clock::time_point start = Clock::now();
    // The pump that follows is inside the timed span, so the figure includes any paints the step
    // queued.
    step();
    PumpMessages();
    return MillisecondsSince(start);
}

// SendMessage rather than PostMessage, so the control has handled both the down and the up before
// this returns.
void KeyTo(HWND hwnd, UINT vk)
{
    ::SendMessage(hwnd, WM_KEYDOWN, vk, 0);
    ::SendMessage(hwnd, WM_KEYUP, vk, 0);
}

// A line of many megabytes in the edit control (the console, the text
// results, the editor) and in the platform's Edit control (the grid's cell
// editor): what showing it, moving over it and typing in it costs.
void BenchLongLine(CWnd& parent, size_t length, const std::string& only = {})
{
    const std::string line = MakeLongLine(length);
    std::printf("\none line of %zu characters\n", length);
    // An empty `only` runs both controls. Otherwise only the control named in it is run.
    if (only.empty() || only == "editctrl") {
        CKtvPEditCtrl edit;
        // Returning here also skips the platform Edit part.
        if (!edit.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 1000, 740}, &parent, 2))
            return;
        edit.SetFocus();
        const HWND hwnd = edit.m_hWnd;
        std::printf("  edit control: load and paint %.1f ms\n", Timed([&] {
                        ::SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(line.c_str()));
                        ::UpdateWindow(hwnd);
                    }));
        // The order matters. End puts the caret at the far end before the first typed character,
        // and Home brings it back to the start before the second, so the two inserts fall at
        // opposite ends of the multi-megabyte line.
        std::printf("  edit control: End %.1f ms\n", Timed([&] { KeyTo(hwnd, VK_END); ::UpdateWindow(hwnd); }));
        std::printf("  edit control: type at the end %.1f ms\n", Timed([&] {
                        ::SendMessage(hwnd, WM_CHAR, 'x', 0);
                        ::UpdateWindow(hwnd);
                    }));
        std::printf("  edit control: Left %.1f ms\n", Timed([&] { KeyTo(hwnd, VK_LEFT); ::UpdateWindow(hwnd); }));
        std::printf("  edit control: Home %.1f ms\n", Timed([&] { KeyTo(hwnd, VK_HOME); ::UpdateWindow(hwnd); }));
        std::printf("  edit control: type at the start %.1f ms\n", Timed([&] {
                        ::SendMessage(hwnd, WM_CHAR, 'x', 0);
                        ::UpdateWindow(hwnd);
                    }));
    }
    if (only.empty() || only == "Edit") {
        // Registers the platform's standard window classes so that the "Edit" class name below can
        // be used.
        tw::RegisterStandardControlClasses();
        HWND hwnd = ::CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 400, 24,
                                     parent.m_hWnd, nullptr, nullptr, nullptr);
        if (!hwnd) {
            std::printf("  Edit: not made (error %lu)\n", static_cast<unsigned long>(::GetLastError()));
            return;
        }
        ::SetFocus(hwnd);
        ::SendMessage(hwnd, EM_LIMITTEXT, 0, 0);
        // EM_LIMITTEXT with zero, sent just above, lifts the Edit control's default text limit, so
        // the whole line can be set.
        std::printf("  Edit: load and paint %.1f ms\n", Timed([&] {
                        ::SetWindowText(hwnd, line.c_str());
                        ::UpdateWindow(hwnd);
                    }));
        // EM_SETSEL from 0 to -1 selects the whole text.
        std::printf("  Edit: select all %.1f ms\n", Timed([&] {
                        ::SendMessage(hwnd, EM_SETSEL, 0, -1);
                        ::UpdateWindow(hwnd);
                    }));
        std::printf("  Edit: End %.1f ms\n", Timed([&] { KeyTo(hwnd, VK_END); ::UpdateWindow(hwnd); }));
        std::printf("  Edit: type at the end %.1f ms\n", Timed([&] {
                        ::SendMessage(hwnd, WM_CHAR, 'x', 0);
                        ::UpdateWindow(hwnd);
                    }));
        std::printf("  Edit: Left %.1f ms\n", Timed([&] { KeyTo(hwnd, VK_LEFT); ::UpdateWindow(hwnd); }));
        std::printf("  Edit: Home %.1f ms\n", Timed([&] { KeyTo(hwnd, VK_HOME); ::UpdateWindow(hwnd); }));
        std::printf("  Edit: type at the start %.1f ms\n", Timed([&] {
                        ::SendMessage(hwnd, WM_CHAR, 'x', 0);
                        ::UpdateWindow(hwnd);
                    }));
        ::DestroyWindow(hwnd);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // The last argument, 0, keeps any TARNWICK_DISPLAY already set. Headless is only the default.
    setenv("TARNWICK_DISPLAY", "headless", 0);
    const std::string script = MakeScript();
    CWnd parent;
    if (!parent.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1024, 768,
                         nullptr, nullptr))
        return 1;
    // With a length, only a line of that many characters is timed, in both
    // controls or in the one named ("editctrl" or "Edit").
    if (argc > 1) {
        // strtoull reads the length in base 10. For example, "bench 5000000 Edit" times a line of
        // 5,000,000 characters in the platform Edit control only. After that the program ends
        // without the script runs.
        BenchLongLine(parent, std::strtoull(argv[1], nullptr, 10), argc > 2 ? argv[2] : "");
        parent.DestroyWindow();
        return 0;
    }
    // Read after the script string exists, so the two memory figures leave out its 9.7 MB and
    // count only what the control holds.
    const size_t heapBefore = HeapInUse();
    // Created on the heap so that it can be destroyed, with its text, before the long-line run at
    // the end.
    auto* pEdit = new CKtvPEditCtrl;
    CKtvPEditCtrl& edit = *pEdit;
    if (!edit.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 1000, 740}, &parent, 1))
        return 1;
    edit.LoadXMLSettingsFromBuffer(kSettings);
    edit.SetFocus();

    // Only the handling of WM_SETTEXT is timed: there is no pump and no UpdateWindow before the
    // clock is read.
    Clock::time_point start = Clock::now();
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(script.c_str()));
    std::printf("load %zu bytes, %d rows: %.1f ms\n", script.size(), edit.GetVisibleRowCount(), MillisecondsSince(start));
    std::printf("memory held after load: %.1f MB\n", (HeapInUse() - heapBefore) / 1048576.0);

    ::SendMessage(edit.m_hWnd, WM_KEYDOWN, VK_END, 0);
    // Puts the caret after the last of the 200,000 rows, so the typed character is appended at the
    // very end of the text.
    edit.MoveToTextEnd(FALSE);
    start = Clock::now();
    ::SendMessage(edit.m_hWnd, WM_CHAR, 'x', 0);
    const double insertMs = MillisecondsSince(start);
    start = Clock::now();
    // Undo is timed straight after the insert, and it removes the character just typed.
    edit.Undo();
    std::printf("insert at end: %.3f ms, undo: %.3f ms\n", insertMs, MillisecondsSince(start));

    edit.MoveToTextStart(TRUE);
    start = Clock::now();
    int pages = 0;
    // `before` starts at -1, so the first Page Down always runs. The loop stops when a page no
    // longer moves the caret, or when the caret reaches the text length.
    for (int before = -1; edit.GetCaretOffset() != before && edit.GetCaretOffset() < edit.GetTextLength();) {
        before = edit.GetCaretOffset();
        ::SendMessage(edit.m_hWnd, WM_KEYDOWN, VK_NEXT, 0);
        PumpMessages();  // each page is painted as it comes
        ++pages;
    }
    // The guard keeps the average at zero instead of dividing by zero when no page was taken.
    std::printf("page from top to bottom, %d pages: %.1f ms (%.3f ms a page)\n", pages, MillisecondsSince(start),
                pages > 0 ? MillisecondsSince(start) / pages : 0.0);

    edit.MoveToTextStart(TRUE);
    CDC canvas;
    CBitmap bitmap;
    // A memory DC holding a 32-bit bitmap the size of the control. PaintClient draws into it
    // directly, bypassing the message path.
    canvas.Attach(::CreateCompatibleDC(nullptr));
    bitmap.CreateBitmap(1000, 740, 1, 32, nullptr);
    canvas.SelectObject(&bitmap);
    constexpr int kRepaints = 50;
    start = Clock::now();
    for (int i = 0; i < kRepaints; ++i)
        edit.PaintClient(&canvas);
    std::printf("repaint of a 1000x740 window onto a bitmap: %.2f ms\n", MillisecondsSince(start) / kRepaints);
    start = Clock::now();
    // InvalidateRect with FALSE asks for no background erase. UpdateWindow then sends WM_PAINT at
    // once, so this loop times the same repaint through the window's message path.
    for (int i = 0; i < kRepaints; ++i) {
        ::InvalidateRect(edit.m_hWnd, nullptr, FALSE);
        ::UpdateWindow(edit.m_hWnd);
    }
    std::printf("repaint through WM_PAINT: %.2f ms\n", MillisecondsSince(start) / kRepaints);
    std::printf("memory held at the end: %.1f MB\n", (HeapInUse() - heapBefore) / 1048576.0);

    // Freed before the long-line run so that its window and text do not stay alive during it.
    delete pEdit;
    // A 10,000,000-character line, run in both controls because `only` is left empty.
    BenchLongLine(parent, 10'000'000);
    parent.DestroyWindow();
    // Handles the messages left by destroying the parent before the process exits.
    PumpMessages();
    return 0;
}
