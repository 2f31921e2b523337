// How soon a user sees the document area grow when a docked pane is pinned
// to its auto-hide strip, in the program's main window (headless, fresh home,
// one query window open):
//   - from the click on the Output pane's pin to the document area laid out
//     at its new size with nothing of it left to paint;
//   - from a click in the document area, away from the pane, to the pane's
//     slide starting, and to the pane gone.
// The program runs its own loop meanwhile: messages, timers and the idle
// pass, as its message loop does. The baseline, measured in the same run, is
// the same frame laid out again and repainted whole. Ratios are printed last.
//
//     bench_autohide [rounds]        (default 5; the best of each is printed)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "bench/support/ProgramBench.h"
#include "platform/display/InputInjector.h"
#include "ui/docking/KtvPCaptionButton.h"
#include "ui/docking/KtvPDockingControlBar.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kEmbedded =
    "Provider=SQLOLEDB.1;Trusted_Connection=yes;Initial Catalog=TarnSample;Data Source=(embedded)";

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One turn of the program's own loop: what is queued, then the idle pass once
// the queue is empty; waits for the next message or timer when nothing is left.
void RunProgramOnce(bool wait)
{
    CTarnwickApp& app = tw::bench::BenchProgram();
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        app.PumpMessage();
    for (LONG count = 0; app.OnIdle(count); ++count) {
    }
    if (wait && !::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
        ::WaitMessage();
}

// Runs the program until `done` holds; the milliseconds since `start`, or -1
// after five seconds.
double RunUntil(Clock::time_point start, const std::function<bool()>& done)
{
    while (MsSince(start) < 5000) {
        RunProgramOnce(false);
        if (done())
            return MsSince(start);
        RunProgramOnce(true);
    }
    return -1;
}

CRect ScreenRect(HWND hWnd)
{
    CRect rect;
    ::GetWindowRect(hWnd, rect);
    return rect;
}

bool Painted(HWND hWnd) { return !::GetUpdateRect(hWnd, nullptr, FALSE); }

struct PinFigures {
    double grown = -1;        // click to the document area at its new size, painted
    double slideStarts = -1;  // mouse away to the first step of the slide
    double gone = -1;         // mouse away to the pane hidden
};

// Pins the Output pane, lets the mouse leave it, then docks it back by its
// button's pin as a user would; false when a step did not happen.
bool PinOnce(CMainFrame* pMainFrame, PinFigures& figures)
{
    tw::display::InputInjector input;
    CKtvPDockingControlBar& pane = pMainFrame->m_wndOutput;
    const HWND hClient = pMainFrame->m_hWndMDIClient;
    CKtvPCaptionButton* pPin = pane.FindButtonByHit(KTVP_HTPIN);
    if (pPin == nullptr || pane.IsAutoHideMode() || !pane.IsWindowVisible()) {
        std::fprintf(stderr, "the Output pane is not docked with a pin\n");
        return false;
    }
    CRect rectPin = pPin->GetRect();
    rectPin.OffsetRect(ScreenRect(pane.GetSafeHwnd()).TopLeft());
    const CRect before = ScreenRect(hClient);
    input.MouseMove(rectPin.CenterPoint().x, rectPin.CenterPoint().y);
    RunUntil(Clock::now(), [] { return true; });

    auto start = Clock::now();
    input.Click(tw::display::MouseButton::Left, rectPin.CenterPoint().x, rectPin.CenterPoint().y);
    figures.grown = RunUntil(start, [&] { return ScreenRect(hClient) != before && Painted(hClient); });
    if (figures.grown < 0 || !pane.IsAutoHideMode()) {
        std::fprintf(stderr, "the document area did not grow after the pin was clicked\n");
        return false;
    }

    const CPoint away = ScreenRect(hClient).TopLeft() + CSize(200, 200);
    start = Clock::now();
    input.Click(tw::display::MouseButton::Left, away.x, away.y);
    figures.slideStarts = RunUntil(start, [&] { return pane.IsSliding() || !pane.IsWindowVisible(); });
    figures.gone = RunUntil(start, [&] { return !pane.IsWindowVisible(); });
    if (figures.gone < 0) {
        std::fprintf(stderr, "the pane did not slide away after a click elsewhere\n");
        return false;
    }

    // Back in its place: its button brings it out, its pin docks it again.
    pane.SetAutoHideMode(FALSE, pane.GetCurrentAlignment(), nullptr, TRUE);
    RunUntil(Clock::now(), [&] { return !pane.IsAutoHideMode() && pane.IsWindowVisible(); });
    return !pane.IsAutoHideMode();
}

// The baseline: the frame laid out again and repainted whole.
double RelayoutMs(CMainFrame* pMainFrame)
{
    const auto start = Clock::now();
    pMainFrame->RecalcLayout();
    pMainFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return RunUntil(start, [&] { return Painted(pMainFrame->m_hWndMDIClient); });
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    CMainFrame* pMainFrame = tw::bench::StartProgram("autohide");
    if (pMainFrame == nullptr)
        return 1;
    // A query window on the embedded server fills the document area, as after a logon.
    if (pMainFrame->NewQueryWindow(kEmbedded, nullptr, nullptr) == nullptr) {
        std::fprintf(stderr, "no query window opened\n");
        return 1;
    }
    RunUntil(Clock::now(), [] { return true; });

    PinFigures best{1e9, 1e9, 1e9};
    double relayout = 1e9;
    bool ok = true;
    for (int i = 0; i < rounds && ok; ++i) {
        PinFigures each;
        ok = PinOnce(pMainFrame, each);
        best.grown = std::min(best.grown, each.grown);
        best.slideStarts = std::min(best.slideStarts, each.slideStarts);
        best.gone = std::min(best.gone, each.gone);
        relayout = std::min(relayout, RelayoutMs(pMainFrame));
    }
    tw::bench::EndProgram(pMainFrame, "autohide");
    if (!ok || relayout < 0)
        return 1;
    std::printf("pin clicked to the document area grown and painted: %.1f ms\n", best.grown);
    std::printf("click away from the pinned pane to its slide starting: %.1f ms, to the pane gone: %.1f ms\n",
                best.slideStarts, best.gone);
    std::printf("frame laid out again and repainted whole (baseline, same run): %.1f ms\n", relayout);
    std::printf("ratio pin to grown area / re-layout: %.2f\n", best.grown / relayout);
    std::printf("ratio click away to pane gone / re-layout: %.2f\n", best.gone / relayout);
    return 0;
}
