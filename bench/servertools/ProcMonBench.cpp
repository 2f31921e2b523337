// Timed driver for the Process Monitor with 200 more connections, each
// holding its database lock: how long the window stalls for a Refresh (the
// process list read and shown) and for a tick (the lock holders read and the
// marked grid repainted). Each is set against a raw baseline measured in the
// same run: the same statements and the reading of their rows alone.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/MainFrame.h"
#include "app/TarnwickApp.h"
#include "bench/support/ProgramBench.h"
#include "platform/ado/AdoInterfaces.h"
#include "platform/win32/resource/ResourceLoader.h"
#include "resources/TarnwickResources.h"
#include "servertools/ProcMonListForm.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Connections opened beside the program's own, so the process list grows by this many.
constexpr int kConnections = 200;

// Runs `work` `runs` times and keeps the shortest in milliseconds, so a run slowed by other work
// does not count; it starts at 1e12 so the first run always replaces it.
double BestMs(int runs, const std::function<void()>& work)
{
    double best = 1e12;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

// Reads every cell of the statement's result, as the monitor reads it.
void ReadAll(CMainFrame& frame, const char* statement)
{
    // The statement runs in master through the frame's server-management object.
    SQLDMO::_QueryResultsPtr results =
        frame.m_SQLServer->GetDatabases()->Item(_variant_t("master"))->ExecuteWithResults(statement);
    const long rows = results->GetRows();
    const long columns = results->GetColumns();
    // Rows and columns count from 1; each cell is fetched as text and dropped, so the conversion
    // is timed but nothing is kept.
    for (long r = 1; r <= rows; ++r)
        for (long c = 1; c <= columns; ++c)
            (void)results->GetColumnString(r, c);
}

}  // namespace

int RunBench();

int main()
{
    // A _com_error thrown anywhere in RunBench is printed and ends the run with 1.
    return tw::bench::RunReportingServerErrors(RunBench);
}

int RunBench()
{
    CMainFrame* frame = tw::bench::StartProgram("servertools");
    if (frame == nullptr || !frame->m_SQLServer)
        return 1;
    // The frame's server object has to be connected before the monitor is opened.
    frame->m_SQLServer->Connect("(embedded)", "sa", "");

    std::printf("opening %d connections...\n", kConnections);
    std::vector<ADODB::_ConnectionPtr> connections;
    for (int i = 0; i < kConnections; ++i) {
        ADODB::_ConnectionPtr connection("ADODB.Connection");
        connection->Open("Provider=SQLOLEDB.1;Trusted_Connection=yes;Initial Catalog=TarnSample;Data "
                         "Source=(embedded);Application Name=BenchHolder",
                         "", "", -1);
        // Held in the vector so every connection stays open until the loop at the end closes it.
        connections.push_back(connection);
    }

    frame->SendMessage(WM_COMMAND, 40140, 0);
    // Lets the command's queued work run before the active child window is looked up.
    tw::bench::PumpProgram();
    CMDIChildWnd* pChild = frame->MDIGetActive();
    auto* pTool = dynamic_cast<CToolChildFrame*>(pChild);
    // If either cast fails, pList is null and the check below stops the bench.
    auto* pList = pTool != nullptr ? dynamic_cast<CToolProcessListForm*>(pTool->m_pUpperView) : nullptr;
    if (pList == nullptr) {
        std::printf("the monitor did not open\n");
        return 1;
    }
    std::printf("processes listed: %ld, lock holders: %d\n", static_cast<long>(pList->m_Grid.GetCount()),
                static_cast<int>(pList->m_LockedSpids.GetCount()));

    const double refreshMs = BestMs(5, [&] {
        pList->SendMessage(WM_COMMAND, ID_PROCESS_REFRESH, 0);
        // UpdateWindow paints what the refresh left pending now, so the repaint falls inside the
        // timing.
        pList->m_Grid.UpdateWindow();
    });
    const double refreshRawMs = BestMs(5, [&] {
        ReadAll(*frame, "Select SPID,ECID,Status,loginame as LoginName,HostName,blocked as BlockID,db_name(dbid) as "
                        "DBName,cmd as Command,cpu as CPUTime,physical_io as DiskIO,last_batch as LastBatch,"
                        "program_name as ProgramName,user_name(uid) as UserName,MemUsage,WaitTime,WaitType,"
                        "LastWaitType,WaitResource,Open_tran as OpenTranction,Sid,HostProcess as HostProcessID,kpid,"
                        "NT_Domain,NT_UserName,net_address as NetAddress,net_library as NetLibrary From sysprocesses");
    });
    // Invalidate comes before UpdateWindow, so the whole grid repaints on each run even when the
    // tick changed nothing.
    const double tickMs = BestMs(5, [&] {
        pList->SendMessage(WM_TIMER, PROCMON_TIMER_ID, 0);
        pList->m_Grid.Invalidate();
        pList->m_Grid.UpdateWindow();
    });
    const double tickRawMs = BestMs(5, [&] { ReadAll(*frame, "Select distinct req_spid from syslockinfo"); });

    for (ADODB::_ConnectionPtr& connection : connections)
        connection->Close();
    std::printf("refresh: %.1f ms the window stalls (server reads alone %.1f ms)\n", refreshMs, refreshRawMs);
    std::printf("tick with repaint: %.1f ms (server reads alone %.1f ms)\n", tickMs, tickRawMs);
    tw::bench::EndProgram(frame, "servertools");
    // For example, a 30 ms refresh against 10 ms of reads prints 3.00.
    std::printf("ratio refresh/raw %.2f, tick/raw %.2f\n", refreshMs / refreshRawMs, tickMs / tickRawMs);
    return 0;
}
