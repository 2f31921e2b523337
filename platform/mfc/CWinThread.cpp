#include "platform/mfc/CWinThread.h"

#include <cstdio>
#include <string>

#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/kernel/kernel.h"
#include "platform/win32/user/ShownWindows.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

using tw::mfc::CurrentThreadState;

CWinThread::CWinThread() = default;

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam)
{
}

CWinThread::~CWinThread()
{
    if (m_hThread)
        ::CloseHandle(m_hThread);
    tw::mfc::ThreadState& state = CurrentThreadState();
    if (state.pThread == this)
        state.pThread = nullptr;
}

namespace tw::mfc::thread_detail {
// What every framework thread does on its way out.
UINT FinishThread(CWinThread* pThread, UINT nExitCode, BOOL bDelete)
{
    AfxDeleteTempMaps();
    CurrentThreadState().pThread = nullptr;
    if (bDelete && pThread)
        pThread->Delete();
    return nExitCode;
}
}  // namespace tw::mfc::thread_detail

DWORD WINAPI CWinThread::ThreadEntry(LPVOID param)
{
    auto* pThread = static_cast<CWinThread*>(param);
    CurrentThreadState().pThread = pThread;
    UINT nResult;
    if (pThread->m_pfnThreadProc)
        nResult = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
    else if (!pThread->InitInstance())
        nResult = static_cast<UINT>(pThread->ExitInstance());
    else
        nResult = static_cast<UINT>(pThread->Run());
    return tw::mfc::thread_detail::FinishThread(pThread, nResult, TRUE);
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (m_hThread)
        return FALSE;
    // Always made suspended, so that the caller can set the priority before it runs.
    m_hThread = ::CreateThread(lpSecurityAttrs, nStackSize, &CWinThread::ThreadEntry, this,
                               dwCreateFlags | CREATE_SUSPENDED, &m_nThreadID);
    if (!m_hThread)
        return FALSE;
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        ::ResumeThread(m_hThread);
    return TRUE;
}

CWnd* CWinThread::GetMainWnd()
{
    return m_pMainWnd;
}

int CWinThread::GetThreadPriority()
{
    return ::GetThreadPriority(m_hThread);
}

BOOL CWinThread::SetThreadPriority(int nPriority)
{
    return ::SetThreadPriority(m_hThread, nPriority);
}

DWORD CWinThread::ResumeThread()
{
    return ::ResumeThread(m_hThread);
}

DWORD CWinThread::SuspendThread()
{
    return ::SuspendThread(m_hThread);
}

BOOL CWinThread::PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostThreadMessage(m_nThreadID, message, wParam, lParam);
}

BOOL CWinThread::InitInstance()
{
    // A user-interface thread says what it does in its own InitInstance.
    return FALSE;
}

int CWinThread::Run()
{
    m_bIdle = TRUE;
    m_lIdleCount = 0;
    for (;;) {
        // With nothing left to do, the next message is waited for.
        if (!RunUntilWaiting() || !PumpAndNoteIdle())
            return ExitInstance();
    }
}

BOOL CWinThread::RunUntilWaiting()
{
    for (;;) {
        while (m_bIdle && !::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(m_lIdleCount++))
                m_bIdle = FALSE;
        }
        if (!::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE))
            return TRUE;
        if (!PumpAndNoteIdle())
            return FALSE;
    }
}

BOOL CWinThread::PumpAndNoteIdle()
{
    if (!PumpMessage())
        return FALSE;
    if (IsIdleMessage(&m_msgCur)) {
        m_bIdle = TRUE;
        m_lIdleCount = 0;
    }
    return TRUE;
}

BOOL CWinThread::PumpMessage()
{
    if (!::GetMessage(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg->hwnd)
        return DispatchThreadMessageEx(pMsg);
    CWnd* pMainWnd = AfxGetMainWnd();
    if (CWnd::WalkPreTranslateTree(CWnd::GetSafeHwndOf(pMainWnd), pMsg))
        return TRUE;
    // A modeless window outside the main window still gets the main window's keys.
    if (pMainWnd) {
        CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
        if (pWnd && pWnd->GetTopLevelParent() != pMainWnd)
            return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg)
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        const AFX_MSGMAP_ENTRY* entry = pMsg->message < 0xC000
                                            ? tw::mfc::FindMessageEntry(map->lpEntries, pMsg->message, 0, 0)
                                            : tw::mfc::FindRegisteredEntry(map->lpEntries, pMsg->message);
        if (entry) {
            (this->*tw::mfc::PmfCast<void (CWinThread::*)(WPARAM, LPARAM)>(entry->pfn))(pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
    }
    return FALSE;
}

namespace {

// The idle update of a window's visible descendants, a parent before its
// children. A hidden window is left out with all it holds: nothing in it
// shows the state of a command, and the message that shows it is followed by
// an idle pass that brings it up to date. The walk steps through the visible
// children alone, so a query window's thousands of hidden result grids are
// not even passed over at every pass.
void UpdateShownDescendants(HWND hWnd)
{
    for (HWND hWndChild = tw::user::GetTopShownWindow(hWnd); hWndChild;
         hWndChild = tw::user::GetNextShownWindow(hWndChild)) {
        if (CWnd* pWnd = CWnd::FromHandlePermanent(hWndChild))
            AfxCallWndProc(pWnd, hWndChild, WM_IDLEUPDATECMDUI, TRUE, 0);
        UpdateShownDescendants(hWndChild);
    }
}

}  // namespace

BOOL CWinThread::OnIdle(LONG lCount)
{
    if (lCount <= 0) {
        CWnd* pMainWnd = m_pMainWnd;
        if (pMainWnd && pMainWnd->m_hWnd && pMainWnd->IsWindowVisible()) {
            AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            UpdateShownDescendants(pMainWnd->m_hWnd);
        }
        return TRUE;
    }
    if (lCount == 1)
        AfxDeleteTempMaps();
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    // Repeated moves to the same place and painting do not restart idle processing.
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        if (m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y && pMsg->message == m_nMsgLast)
            return FALSE;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

namespace tw::mfc::thread_detail {

// Set while a box reports an escaped exception: what escapes from the
// messages handled under that box (a window that fails each time it paints)
// is the same fault again, written to standard error instead of box upon box.
// A window that fails each time it paints is told once too: its next paint
// comes as soon as the box has gone from over it.
thread_local bool reportingEscape = false;
thread_local HWND lastFailedPaint = nullptr;
thread_local std::string lastFailedPaintText;

void ReportEscape(CException* e, const MSG* pMsg, const char* fallback)
{
    char text[1024] = {};
    if (!e->GetErrorMessage(text, sizeof text))
        std::snprintf(text, sizeof text, "%s", fallback);
    const bool paintFailedAgain =
        pMsg->message == WM_PAINT && pMsg->hwnd == lastFailedPaint && lastFailedPaintText == text;
    if (pMsg->message == WM_PAINT) {
        lastFailedPaint = pMsg->hwnd;
        lastFailedPaintText = text;
    }
    if (reportingEscape || paintFailedAgain) {
        std::fprintf(stderr, "%s\n", text);
        return;
    }
    reportingEscape = true;
    tw::ShowErrorBox(text, MB_OK | MB_ICONSTOP, 0);
    reportingEscape = false;
}

LRESULT DefaultWndProcException(CException* e, const MSG* pMsg)
{
    const char* fallback = "Internal application error.";
    LRESULT result = 0;
    switch (pMsg->message) {
    case WM_CREATE:
        result = -1;
        break;
    case WM_PAINT:
        ::ValidateRect(pMsg->hwnd, nullptr);
        break;
    case WM_COMMAND:
        if (pMsg->lParam == 0)
            fallback = "Command failed.";
        result = TRUE;
        break;
    default:
        break;
    }
    if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
        ReportEscape(e, pMsg, fallback);
    return result;
}

}  // namespace tw::mfc::thread_detail

LRESULT CWinThread::ProcessWndProcException(CException* e, const MSG* pMsg)
{
    return tw::mfc::thread_detail::DefaultWndProcException(e, pMsg);
}

LRESULT AfxProcessWndProcException(CException* e, const MSG* pMsg)
{
    if (CWinThread* pThread = AfxGetThread())
        return pThread->ProcessWndProcException(e, pMsg);
    return tw::mfc::thread_detail::DefaultWndProcException(e, pMsg);
}

int CWinThread::ExitInstance()
{
    return static_cast<int>(m_msgCur.wParam);
}

void CWinThread::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

// --- starting and ending threads ------------------------------------------------------------

namespace tw::mfc::thread_detail {
CWinThread* StartThread(CWinThread* pThread, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                        LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        pThread->Delete();
        return nullptr;
    }
    pThread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        pThread->ResumeThread();
    return pThread;
}
}  // namespace tw::mfc::thread_detail

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                           DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (!pfnThreadProc)
        return nullptr;
    auto* pThread = new CWinThread(pfnThreadProc, pParam);
    return tw::mfc::thread_detail::StartThread(pThread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

CWinThread* AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                           LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (!pThreadClass || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread)))
        return nullptr;
    auto* pThread = static_cast<CWinThread*>(pThreadClass->CreateObject());
    if (!pThread)
        return nullptr;
    return tw::mfc::thread_detail::StartThread(pThread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

void AfxEndThread(UINT nExitCode, BOOL bDelete)
{
    tw::mfc::thread_detail::FinishThread(CurrentThreadState().pThread, nExitCode, bDelete);
    ::ExitThread(nExitCode);
}

CWinThread* AfxGetThread()
{
    if (CWinThread* pThread = CurrentThreadState().pThread)
        return pThread;
    // The main thread has no entry of its own: it is the application's.
    CWinApp* app = AfxGetApp();
    if (app && app->m_nThreadID == ::GetCurrentThreadId())
        return app;
    return nullptr;
}

CWnd* AfxGetMainWnd()
{
    CWinThread* pThread = AfxGetThread();
    return pThread ? pThread->GetMainWnd() : nullptr;
}
