// An edit control painted whole onto a memory bitmap, read back by the
// colour of the pixels where its characters lie.
#pragma once

#include <gtest/gtest.h>

#include "editctrl/KtvPEditCtrl.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"

namespace ktvp_window_test {

class PaintedEdit {
public:
    explicit PaintedEdit(CKtvPEditCtrl& edit) : m_edit(edit) {}

    void Paint()
    {
        CRect client;
        m_edit.GetClientRect(&client);
        canvas.DeleteDC();
        m_bitmap.DeleteObject();
        ASSERT_TRUE(canvas.Attach(::CreateCompatibleDC(nullptr)));
        ASSERT_TRUE(m_bitmap.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr));
        canvas.SelectObject(&m_bitmap);
        m_edit.PaintClient(&canvas);
    }

    // Text is smoothed: a pixel counts when every channel lies near the colour's.
    static bool Near(COLORREF pixel, COLORREF color)
    {
        auto close = [](int a, int b) { return a - b <= 48 && b - a <= 48; };
        return close(GetRValue(pixel), GetRValue(color)) && close(GetGValue(pixel), GetGValue(color)) &&
               close(GetBValue(pixel), GetBValue(color));
    }

    // Pixels of this colour in the cells of the characters start .. end - 1
    // (one row).
    int CountColor(int start, int end, COLORREF color) { return CountIn(start, end, color, true); }
    // Pixels of any other colour there: ink on that background.
    int CountInk(int start, int end, COLORREF background) { return CountIn(start, end, background, false); }

    CDC canvas;

private:
    int CountIn(int start, int end, COLORREF color, bool near)
    {
        POINT from{}, to{};
        m_edit.OffsetToPoint(start, from);
        m_edit.OffsetToPoint(end, to);
        int found = 0;
        for (int y = from.y; y < from.y + m_edit.m_nRowHeight; ++y)
            for (int x = from.x; x < to.x; ++x)
                found += Near(canvas.GetPixel(x, y), color) == near ? 1 : 0;
        return found;
    }

    CKtvPEditCtrl& m_edit;
    CBitmap m_bitmap;
};

}  // namespace ktvp_window_test
