#include "platform/win32/user/PaintSelfCheck.h"

#include <cstdio>

#include "platform/display/Display.h"
#include "platform/display/PaintCheck.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/user/Caret.h"
#include "platform/win32/user/Painting.h"
#include "platform/win32/user/UserInternal.h"
#include "platform/win32/user/WindowTree.h"

namespace tw::user {

namespace paint_check_detail {

uint64_t g_checkedChangeCount = UINT64_MAX;  // the display thread's only
// No check before this time: see PaintSelfCheckWhenIdle.
uint64_t g_nextCheckAt = 0;

bool AnyWindowNeedsPaint()
{
    UserGuard guard(UserMutex());
    bool needs = false;
    Tree().ForEach(Tree().Desktop(), [&](Window* x) {
        if (!needs && x != Tree().Desktop() && Painting::CanPaint(x))
            needs = !x->update.IsEmpty() || x->internalPaint || x->ncPaintNeeded;
    });
    return needs;
}

// Back to front, a parent before its children: what lies above is drawn last,
// so the fresh picture honours the z-order even where siblings overlap.
void CollectBackToFront(Window* w, std::vector<HWND>& order)
{
    order.push_back(w->handle);
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {
        if ((*it)->style & WS_VISIBLE)
            CollectBackToFront(*it, order);
    }
}

std::vector<HWND> PaintOrder()
{
    UserGuard guard(UserMutex());
    std::vector<HWND> order;
    Window* desktop = Tree().Desktop();
    for (auto it = desktop->children.rbegin(); it != desktop->children.rend(); ++it) {
        if ((*it)->style & WS_VISIBLE)
            CollectBackToFront(*it, order);
    }
    return order;
}

Window* DeepestVisibleAt(Window* w, POINT pt)
{
    for (Window* child : w->children) {
        if (!(child->style & WS_VISIBLE))
            continue;
        const RECT r = Tree().ScreenRect(child);
        if (pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom)
            return DeepestVisibleAt(child, pt);
    }
    return w;
}

std::string Describe(const tw::display::ScreenDifference& difference)
{
    UserGuard guard(UserMutex());
    const RECT& a = difference.area;
    const POINT centre{(a.left + a.right) / 2, (a.top + a.bottom) / 2};
    Window* w = DeepestVisibleAt(Tree().Desktop(), centre);
    std::string where = "the desktop";
    if (w != Tree().Desktop()) {
        Window* top = Tree().TopLevelOf(w);
        char handle[32];
        std::snprintf(handle, sizeof handle, "%#lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(w->handle)));
        where = std::string("window ") + handle + " class \"" + (w->cls ? w->cls->name : std::string()) + "\" text \"" +
                w->text + "\" in \"" + (top ? top->text : std::string()) + "\"";
    }
    char area[96];
    std::snprintf(area, sizeof area, " differs at %ld,%ld-%ld,%ld (%d pixels)", long(a.left), long(a.top),
                  long(a.right), long(a.bottom), difference.pixels);
    return "paint check: " + where + area;
}

bool Settled()
{
    if (GetCapture() || Painting::AnyWindowLocked())
        return false;  // a drag or a locked window draws on the screen by itself
    return !AnyWindowNeedsPaint();
}

}  // namespace paint_check_detail

PaintCheckResult CheckScreenAgainstFreshPaint()
{
    namespace d = paint_check_detail;
    PaintCheckResult result;
    if (!d::Settled())
        return result;
    auto& screen = tw::display::Display::Instance().GetScreen();
    // The caret is drawn over whatever lies beneath: off for both pictures.
    const HWND caret = Caret::Owner();
    if (caret)
        Caret::HideFor(caret);
    const int width = screen.Width();
    const int height = screen.Height();
    // Kept from check to check: two screens' worth of fresh memory each time
    // cost a busy machine more than the check itself.
    static std::vector<uint32_t> built;
    static std::vector<uint32_t> fresh;
    screen.CopyPixelsInto(built);
    RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    Painting::PaintDesktop();
    for (HWND hwnd : d::PaintOrder())
        PaintWindowNow(hwnd);
    screen.CopyPixelsInto(fresh);
    const auto differences = tw::display::CompareScreenPictures(built, fresh, width, height);
    // Both pictures beside the report, for a person to look at.
    const std::string pictures = differences.empty() ? std::string() : tw::display::PaintCheckPicturePath();
    if (!pictures.empty())
        screen.SavePng(pictures + "-fresh.png");
    screen.RestorePixels(built);
    if (!pictures.empty())
        screen.SavePng(pictures + "-built.png");
    if (caret)
        Caret::ShowAfterPaint(caret);
    result.checked = true;
    for (const auto& difference : differences)
        result.faults.push_back(d::Describe(difference));
    if (!pictures.empty() && !result.faults.empty())
        result.faults.front() += " [pictures: " + pictures + "-built.png, -fresh.png]";
    return result;
}

void PaintSelfCheckIgnoreChanges(uint64_t changeCountBefore)
{
    auto& screen = tw::display::Display::Instance().GetScreen();
    if (changeCountBefore == paint_check_detail::g_checkedChangeCount)
        paint_check_detail::g_checkedChangeCount = screen.ChangeCount();
}

void PaintSelfCheckWhenIdle()
{
    namespace d = paint_check_detail;
    if (!tw::display::PaintCheckRequested())
        return;
    auto& screen = tw::display::Display::Instance().GetScreen();
    if (screen.ChangeCount() == d::g_checkedChangeCount)
        return;
    // A check draws the whole screen again: while the program is busy (a
    // result after another) it takes at most a fifth of the time, and the
    // check put off is made at an idle moment once that time has passed.
    const uint64_t started = tw::ProcessClock::NowMs();
    if (started < d::g_nextCheckAt)
        return;
    const PaintCheckResult result = CheckScreenAgainstFreshPaint();
    d::g_nextCheckAt = tw::ProcessClock::NowMs() + 4 * (tw::ProcessClock::NowMs() - started);
    if (!result.checked)
        return;
    for (const std::string& fault : result.faults)
        tw::display::ReportPaintDifference(fault);
    d::g_checkedChangeCount = screen.ChangeCount();
}

}  // namespace tw::user
