// A burst of keys as a fast typist or a held key makes one: the keys of a
// 550-character script arrive over one second, each put on the display's
// input queue at its time while the program's loop runs as it does between
// keys (painting what it has taken, then its idle pass: menus, toolbars and
// status panes brought up to date). Measured, in one run, is how far the
// program is behind when the last key arrives (the time until it has taken
// every key and is idle) and the processor time spent on the whole burst:
//   - the query window's Batch editor of the program, connected to the
//     embedded server, with its completion, member lists and tips;
//   - the baseline: the same keys into a plain edit control of the same size
//     in a window of its own.
// The same burst is then typed at the end of a 10,000-line script held by
// each: what a key costs must not grow with the length of the text.
// Each side prints the time and the processor time per key; the ratios are last.
//
//     bench_typing        (the best of three bursts on each side is printed)
//
// Headless by default; with TARNWICK_DISPLAY=sdl and an X display named by
// DISPLAY, both sides run on that display, through the desktop backend.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "bench/support/QueryWindowDriver.h"
#include "editctrl/KtvPEditCtrl.h"
#include "platform/display/Display.h"
#include "platform/display/InputInjector.h"
#include "platform/win32/user/KeyboardLayout.h"

namespace {

using Clock = std::chrono::steady_clock;

// What a user types into a query window: names the completion knows, a
// qualified name that brings up a member list, a qualifier that is neither
// a known name nor an alias of the text, and new lines.
const char* const kScriptLines[] = {
    "select o.name, o.id, o.type, c.name, c.colid\n",
    "select name from sys.objects where type = 'V'\n",
    "from sysobjects o\n",
    "inner join syscolumns c on c.id = o.id\n",
    "where o.type = 'U' and c.name like 'a%'\n",
    "order by o.name, c.colid\n",
};

std::string Script(size_t characters)
{
    std::string script;
    for (size_t i = 0; script.size() < characters; ++i)
        script += kScriptLines[i % std::size(kScriptLines)];
    return script;
}

std::string ScriptOfLines(size_t lines)
{
    std::string script;
    for (size_t i = 0; i < lines; ++i)
        script += kScriptLines[i % std::size(kScriptLines)];
    return script;
}

double ProcessorMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Burst {
    double behindMs = 1e300;
    double processorMs = 1e300;
};

// In nanoseconds, so a key's share of the second is not rounded down to nothing.
constexpr std::chrono::nanoseconds kBurst = std::chrono::seconds(1);


template <class Clear>
Burst TypeBurst(CWnd& target, const std::string& script, int repeats, Clear clear)
{
    Burst best;
    tw::display::InputInjector input;
    tw::display::InputQueue& queue = tw::display::Display::Instance().Input();
    for (int i = 0; i < repeats; ++i) {
        clear();
        target.SetFocus();
        tw::bench::PumpProgram();
        const auto start = Clock::now();
        const double processorStart = ProcessorMs();
        // Each key arrives at its time; keys whose time has passed while the
        // program was busy arrive together, as the desktop queues them.
        for (size_t key = 0; key < script.size();) {
            const auto due = start + kBurst * key / script.size();
            if (Clock::now() < due) {
                // Between keys the program's loop has nothing to do but wait.
                tw::bench::PumpProgram();
                std::this_thread::sleep_until(due);
                continue;
            }
            while (key < script.size() && Clock::now() >= start + kBurst * key / script.size())
                tw::user::TypeKeys(input, std::string_view(script).substr(key++, 1));
            tw::bench::PumpProgram();
        }
        const auto lastKey = Clock::now();
        while (!queue.Empty())
            tw::bench::PumpProgram();
        tw::bench::PumpProgram();
        best.behindMs = std::min(best.behindMs, std::chrono::duration<double, std::milli>(Clock::now() - lastKey).count());
        best.processorMs = std::min(best.processorMs, ProcessorMs() - processorStart);
    }
    return best;
}

// Prints one side's burst: where it was typed, how far behind it left the
// program, its processor time and the characters the editor holds after it.
void PrintBurst(const char* lpszSide, const Burst& burst, double keys, int nCharacters)
{
    std::printf("%s: behind by %.1f ms at the last key, processor %.1f ms (%.2f ms a key), %d characters in it\n",
                lpszSide, burst.behindMs, burst.processorMs, burst.processorMs / keys, nCharacters);
}

int Run()
{
    const int repeats = 3;
    CMainFrame* pMainFrame = nullptr;
    CChildFrame* pWindow = tw::bench::StartProgramWithQueryWindow("typing", pMainFrame);
    if (pWindow == nullptr)
        return 1;
    const std::string script = Script(550);
    const std::string longScript = ScriptOfLines(10000);
    pWindow->m_pQueryView->SetActiveView(pWindow->m_pQueryView->m_nBatchTab);
    auto* pEditor = pWindow->m_pQueryView->GetBatchView()->GetEditCtrl();
    // The long script in the editor, the caret at its end, where the keys go.
    auto holdLongScript = [&](CKtvPEditCtrl& edit) {
        edit.SetText(longScript.c_str());
        edit.SetCaret(edit.GetText().GetLength());
    };
    CRect editorRect;
    pEditor->GetClientRect(&editorRect);
    const Burst editor = TypeBurst(*pEditor, script, repeats, [&] { pEditor->SetText(""); });
    const CString typed = pEditor->GetText();
    const Burst editorLong = TypeBurst(*pEditor, script, repeats, [&] { holdLongScript(*pEditor); });
    const int nTypedLong = pEditor->GetText().GetLength();
    // The baselines run with the query window as the short burst left it.
    pEditor->SetText(typed);

    CWnd plainFrame;
    plainFrame.CreateEx(0, AfxRegisterWndClass(0), "plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                        editorRect.Width() + 16, editorRect.Height() + 40, nullptr, nullptr);
    CKtvPEditCtrl plain;
    plain.Create(WS_CHILD | WS_VISIBLE, editorRect, &plainFrame, 1);
    const Burst bare = TypeBurst(plain, script, repeats, [&] { plain.SetText(""); });
    const CString plainTyped = plain.GetText();
    const Burst bareLong = TypeBurst(plain, script, repeats, [&] { holdLongScript(plain); });
    const int nPlainTypedLong = plain.GetText().GetLength();
    plain.DestroyWindow();
    plainFrame.DestroyWindow();

    tw::bench::CloseQueryWindowAndEnd(pMainFrame, pWindow, "typing");

    const double keys = double(script.size());
    std::printf("%zu characters typed in one second, best of %d\n", script.size(), repeats);
    PrintBurst("query window editor", editor, keys, typed.GetLength());
    PrintBurst("plain edit control (baseline, same run)", bare, keys, plainTyped.GetLength());
    PrintBurst("query window editor, at the end of a 10,000-line script", editorLong, keys, nTypedLong);
    PrintBurst("plain edit control, at the end of the same script (baseline, same run)", bareLong, keys,
               nPlainTypedLong);
    std::printf("ratio query window editor / plain edit control: %.2f processor time\n",
                editor.processorMs / bare.processorMs);
    std::printf("ratio query window editor / plain edit control, in the 10,000-line script: %.2f processor time\n",
                editorLong.processorMs / bareLong.processorMs);
    return 0;
}

}  // namespace

int main() { return tw::bench::RunReportingServerErrors(Run); }
