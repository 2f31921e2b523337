// Where a user waits for a connection, on the embedded server of a fresh home
// folder, measured in one run:
//   - the first logon: the program's logon road with an auto-connect profile
//     (no dialog), from the command to the window shown and idle;
//   - a new query window by Ctrl+N in a connected one, from the keys to the
//     new window's editor holding the first letter typed into it;
//   - query windows opened and closed one after another through the main
//     window's NewQueryWindow, per second.
// The baseline is the bare step of the same work: a connection with the same
// connection string opened and closed. The ratios are printed last.
//
//     bench_logon [windows]        (default 256)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/MainFrame.h"
#include "app/TarnwickApp.h"
#include "bench/support/ProgramBench.h"
#include "editctrl/KtvPEditCtrl.h"
#include "platform/display/InputInjector.h"
#include "platform/mfc/CDocument.h"
#include "platform/win32/resource/ResourceLoader.h"
#include "session/ChildFrame.h"
#include "session/ProfileFile.h"
#include "session/VelQryViews.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr const char* kLogonConnection =
    "Provider=SQLOLEDB.1;Trusted_Connection=yes;Initial Catalog=TarnSample;Data Source=(embedded)";

double LogonSecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double LogonMsSince(Clock::time_point start) { return LogonSecondsSince(start) * 1000.0; }

// The profile a fresh home has, made to connect without asking.
bool MakeEmbeddedAutoConnect()
{
    ADODB::_RecordsetPtr profiles;
    CProfileFile::Open(profiles);
    const BOOL found = CProfileFile::Find(profiles, [](const CProfileRow& row) { return row.m_NickName == "Embedded"; });
    if (found) {
        CProfileRow row = CProfileFile::Read(profiles);
        row.m_AutoConn = TRUE;
        CProfileFile::Write(profiles, row);
        CProfileFile::Save(profiles);
    }
    CProfileFile::Close(profiles);
    return found != FALSE;
}

CChildFrame* ActiveQueryWindow(CMainFrame* pMainFrame)
{
    return dynamic_cast<CChildFrame*>(pMainFrame->MDIGetActive());
}

// The first logon of the run; -1 when no window opened.
double FirstLogonMs(CMainFrame* pMainFrame)
{
    const auto start = Clock::now();
    if (pMainFrame->NewQueryWindow(nullptr, nullptr, nullptr) == nullptr)
        return -1;
    tw::bench::PumpProgram();
    const double ms = LogonMsSince(start);
    return pMainFrame->m_QueryFrames.GetCount() == 1 ? ms : -1;
}

int EditorTextLength(CChildFrame* pWindow)
{
    CVelQryBactchView* pView = pWindow->m_pQueryView ? pWindow->m_pQueryView->GetBatchView() : nullptr;
    CKtvPEditCtrl* pEdit = pView ? pView->GetEditCtrl() : nullptr;
    return pEdit ? pEdit->GetTextLength() : -1;
}

void CloseQueryWindow(CChildFrame* pWindow)
{
    pWindow->m_pQueryView->GetDocument()->SetModifiedFlag(FALSE);
    pWindow->SendMessage(WM_CLOSE);
    tw::bench::PumpProgram();
}

// Ctrl+N in the connected window, then a letter: until the new window's
// editor holds it. The new window is closed again; -1 when it did not open.
double NewWindowMs(CMainFrame* pMainFrame)
{
    tw::display::InputInjector input;
    CChildFrame* pFirst = ActiveQueryWindow(pMainFrame);
    const auto start = Clock::now();
    input.KeyDown(VK_CONTROL);
    input.KeyStroke('N');
    input.KeyUp(VK_CONTROL);
    input.KeyStroke('X');
    CChildFrame* pNew = nullptr;
    for (int i = 0; i < 100000; ++i) {
        tw::bench::PumpProgram();
        pNew = ActiveQueryWindow(pMainFrame);
        if (pNew != nullptr && pNew != pFirst && EditorTextLength(pNew) == 1)
            break;
        pNew = nullptr;
        WaitMessage();
    }
    const double ms = LogonMsSince(start);
    if (pNew == nullptr) {
        std::fprintf(stderr, "Ctrl+N gave no window that took the letter typed\n");
        return -1;
    }
    CloseQueryWindow(pNew);
    return ms;
}

// Windows per second through the main window; 0 when one failed.
double WindowsPerSecond(CMainFrame* pMainFrame, long count)
{
    const auto start = Clock::now();
    for (long i = 0; i < count; ++i) {
        CDocument* pDoc = pMainFrame->NewQueryWindow(kLogonConnection, nullptr, nullptr);
        if (pDoc == nullptr) {
            std::fprintf(stderr, "query window %ld did not open\n", i + 1);
            return 0;
        }
        tw::bench::PumpProgram();
        if (pMainFrame->m_QueryFrames.GetCount() != 1) {
            std::fprintf(stderr, "query window %ld: %d windows open\n", i + 1,
                         static_cast<int>(pMainFrame->m_QueryFrames.GetCount()));
            return 0;
        }
        CloseQueryWindow(static_cast<CChildFrame*>(pMainFrame->m_QueryFrames.GetHead()));
        if (pMainFrame->m_QueryFrames.GetCount() != 0) {
            std::fprintf(stderr, "query window %ld did not close\n", i + 1);
            return 0;
        }
    }
    return count / LogonSecondsSince(start);
}

// The bare step: the connection each window makes, alone.
double ConnectionsPerSecond(long count)
{
    const auto start = Clock::now();
    for (long i = 0; i < count; ++i) {
        ADODB::_ConnectionPtr connection("ADODB.Connection");
        connection->Open(kLogonConnection, "", "", -1);
        connection->Close();
    }
    return count / LogonSecondsSince(start);
}

}  // namespace

int main(int argc, char** argv)
{
    const long count = argc > 1 ? std::atol(argv[1]) : 256;
    CMainFrame* pMainFrame = tw::bench::StartProgram("logon");
    if (pMainFrame == nullptr)
        return 1;

    double firstLogon = -1, firstNew = -1, bestNew = 1e9, windows = 0, raw = 0, rawFirst = -1;
    try {
        if (!MakeEmbeddedAutoConnect())
            std::fprintf(stderr, "the fresh profile file has no Embedded row\n");
        else
            firstLogon = FirstLogonMs(pMainFrame);
        if (firstLogon >= 0) {
            firstNew = NewWindowMs(pMainFrame);
            bestNew = firstNew;
            for (int i = 0; i < 15 && bestNew >= 0; ++i)
                bestNew = std::min(bestNew, NewWindowMs(pMainFrame));
            CloseQueryWindow(ActiveQueryWindow(pMainFrame));
        }
        rawFirst = 1000.0 / ConnectionsPerSecond(1);
        if (firstNew >= 0 && bestNew >= 0)
            windows = WindowsPerSecond(pMainFrame, count);
        raw = ConnectionsPerSecond(count);
    } catch (const _com_error& error) {
        std::fprintf(stderr, "connection failed: %s\n", static_cast<const char*>(error.Description()));
    }
    tw::bench::EndProgram(pMainFrame, "logon");
    if (firstLogon < 0 || firstNew < 0 || bestNew < 0 || windows <= 0 || raw <= 0)
        return 1;
    std::printf("first logon, fresh home, auto-connect profile, to the window idle: %.1f ms\n", firstLogon);
    std::printf("Ctrl+N to the new window's editor holding the letter typed: first %.1f ms, best %.1f ms\n", firstNew,
                bestNew);
    std::printf("query windows opened and closed: %ld, %.1f per second (%.1f ms each)\n", count, windows,
                1000.0 / windows);
    std::printf("raw connection open and close (baseline, same run): first after the logon %.2f ms, then %.1f per "
                "second (%.2f ms each)\n",
                rawFirst, raw, 1000.0 / raw);
    std::printf("ratio first logon / raw connection: %.1f\n", firstLogon * raw / 1000.0);
    std::printf("ratio Ctrl+N window / raw connection: %.1f\n", bestNew * raw / 1000.0);
    std::printf("ratio query windows / raw connections: %.3f\n", windows / raw);
    return 0;
}
