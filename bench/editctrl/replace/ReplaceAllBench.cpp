// Timed driver for Replace All in the edit control's window: a script of
// 300,000 rows (about 15 MB) with one occurrence a row. Prints the
// milliseconds of loading, of a Find that finds nothing, of Replace All and
// of its Undo, then the same replacement done on a plain string, and last
// the ratio of Replace All to it. Runs on the headless display. An argument
// gives another number of rows.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editctrl/KtvPEditCtrl.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string MakeScript(int rows)
{
    static const char* const lines[] = {
        "SELECT o.id, o.name, c.colid FROM sysobjects o\n",
        "    INNER JOIN syscolumns c ON c.id = o.id -- colid\n",
        "WHERE o.type = 'U' AND c.colid > 1 -- user tables\n",
        "\tORDER BY o.name, c.colid; /* by name then col */\n",
    };
    std::string script;
    for (int i = 0; i < rows; ++i)
        script += lines[i % 4];
    return script;
}

// The work itself with nothing around it: one pass building the new text.
std::string ReplacedPlainly(const std::string& text, const std::string& find, const std::string& replace)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    size_t from = 0;
    for (size_t at; (at = text.find(find, from)) != std::string::npos; from = at + find.size())
        out.append(text, from, at - from).append(replace);
    out.append(text, from, std::string::npos);
    return out;
}

void PumpMessages()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("TARNWICK_DISPLAY", "headless", 0);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 300'000;
    const std::string script = MakeScript(rows);
    const std::string find = "colid";
    const std::string replace = "column_id";
    CWnd parent;
    if (!parent.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1024, 768,
                         nullptr, nullptr))
        return 1;
    CKtvPEditCtrl edit;
    if (!edit.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 1000, 740}, &parent, 1))
        return 1;
    // Outlining on, as in the query window's editor: its nodes follow every replacement.
    edit.EnableOutlining(TRUE);
    edit.SetFocus();

    Clock::time_point start = Clock::now();
    ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(script.c_str()));
    PumpMessages();
    std::printf("load %zu bytes, %d rows: %.1f ms\n", script.size(), rows, MillisecondsSince(start));

    edit.MoveToTextStart(TRUE);
    start = Clock::now();
    const BOOL found = edit.FindText("no such text", TRUE, FALSE, FALSE);
    std::printf("find an absent text: %.1f ms (%s)\n", MillisecondsSince(start), found ? "found" : "not found");

    start = Clock::now();
    const int count = edit.ReplaceAll(find.c_str(), replace.c_str(), TRUE, FALSE, FALSE);
    PumpMessages();
    const double replaceMs = MillisecondsSince(start);
    std::printf("replace all, %d replacements: %.1f ms\n", count, replaceMs);

    const std::string expected = ReplacedPlainly(script, find, replace);
    std::printf("result %s the plain replacement\n", std::string(edit.GetText()) == expected ? "equals" : "DIFFERS FROM");

    start = Clock::now();
    edit.Undo();
    PumpMessages();
    std::printf("undo, one step: %.1f ms, text %s\n", MillisecondsSince(start),
                std::string(edit.GetText()) == script ? "as loaded" : "NOT AS LOADED");

    start = Clock::now();
    const std::string plain = ReplacedPlainly(script, find, replace);
    const double plainMs = MillisecondsSince(start);
    std::printf("plain string replacement (baseline): %.1f ms, %zu bytes\n", plainMs, plain.size());
    std::printf("replace all / baseline: %.1f\n", plainMs > 0 ? replaceMs / plainMs : 0.0);
    edit.DestroyWindow();
    parent.DestroyWindow();
    return 0;
}
