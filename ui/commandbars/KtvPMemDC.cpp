/*
 * Double-buffers painting. When both m_bUseMemDC and the global DoubleBufferedPaint are on, the
 * constructor selects a bitmap sized to the client area plus the scroll positions into an
 * offscreen DC. The destructor copies that bitmap back to the target. If buffering is off or any
 * step fails, m_bMemDC stays FALSE and nothing is copied. SharedBackBuffer separately keeps one
 * growing bitmap per thread.
 */
#include "ui/commandbars/KtvPMemDC.h"

#include <algorithm>

#include "platform/mfc/CWnd.h"
#include "ui/frames/KtvPGlobalData.h"

BOOL CKtvPMemDC::m_bUseMemDC = TRUE;

// The buffer only grows. For example, holding 200x100 and asked for 150x300, it becomes 200x300. A
// failed creation leaves it empty, so the next call recreates it.
CBitmap* CKtvPMemDC::SharedBackBuffer(CDC& dcPaint, int cx, int cy)
{
    struct Buffer {
        CBitmap bitmap;
        CSize size;
    };
    // Kept to the thread's end and past it: GDI may be gone by then.
    thread_local Buffer* buffer = new Buffer;
    if (cx <= 0 || cy <= 0)
        return nullptr;
    if (buffer->bitmap.GetSafeHandle() != nullptr && cx <= buffer->size.cx && cy <= buffer->size.cy)
        return &buffer->bitmap;
    const CSize size(std::max<int>(cx, buffer->size.cx), std::max<int>(cy, buffer->size.cy));
    buffer->bitmap.DeleteObject();
    buffer->size = CSize(0, 0);
    if (!buffer->bitmap.CreateCompatibleBitmap(&dcPaint, size.cx, size.cy))
        return nullptr;
    buffer->size = size;
    return &buffer->bitmap;
}

CKtvPMemDC::CKtvPMemDC(CDC& dc, CWnd* pWnd) : m_dcTarget(dc)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return;
    pWnd->GetClientRect(&m_rect);
    m_rect.right += pWnd->GetScrollPos(SB_HORZ);
    m_rect.bottom += pWnd->GetScrollPos(SB_VERT);
    if (!m_bUseMemDC || !globalData.DoubleBufferedPaint)
        return;
    if (!m_dcMem.CreateCompatibleDC(&m_dcTarget))
        return;
    if (!m_bmp.CreateCompatibleBitmap(&m_dcTarget, m_rect.Width(), m_rect.Height())) {
        m_dcMem.DeleteDC();
        return;
    }
    m_pOldBmp = m_dcMem.SelectObject(&m_bmp);
    m_bMemDC = TRUE;
}

CKtvPMemDC::~CKtvPMemDC()
{
    if (m_bMemDC) {
        CRect clip;
        // Only the clip box is copied when it is a simple rectangle. For a complex region or an
        // error, the whole rectangle is copied.
        switch (m_dcTarget.GetClipBox(&clip)) {
        case NULLREGION: break;
        case SIMPLEREGION:
            m_dcTarget.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), &m_dcMem, clip.left, clip.top,
                              SRCCOPY);
            break;
        default:
            m_dcTarget.BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), &m_dcMem, m_rect.left,
                              m_rect.top, SRCCOPY);
            break;
        }
        m_dcMem.SelectObject(m_pOldBmp);
    }
    m_bmp.DeleteObject();
    m_dcMem.DeleteDC();
}
