// Counts the WM_PAINTs each of some windows gets while the object lives, by
// subclassing them; their own procedures still do the painting. One at a time.
#pragma once

#include <map>
#include <vector>

#include "platform/win32/user/winuser.h"

namespace tw::test {

class PaintCounts {
public:
    explicit PaintCounts(const std::vector<HWND>& windows)
    {
        s_paints.clear();
        for (HWND hwnd : windows)
            s_procs[hwnd] = reinterpret_cast<WNDPROC>(
                ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
    }
    ~PaintCounts()
    {
        for (const auto& [hwnd, proc] : s_procs) {
            if (::IsWindow(hwnd))
                ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
        }
        s_procs.clear();
    }
    PaintCounts(const PaintCounts&) = delete;
    PaintCounts& operator=(const PaintCounts&) = delete;

    int Of(HWND hwnd) const
    {
        const auto it = s_paints.find(hwnd);
        return it == s_paints.end() ? 0 : it->second;
    }

private:
    static LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_PAINT)
            s_paints[hwnd]++;
        return ::CallWindowProc(s_procs.at(hwnd), hwnd, message, wParam, lParam);
    }
    static inline std::map<HWND, WNDPROC> s_procs;
    static inline std::map<HWND, int> s_paints;
};

}  // namespace tw::test
