// The program started headless for a benchmark, in a work folder of its own
// (registry, settings and data home there), and its message pump.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/MainFrame.h"
#include "app/TarnwickApp.h"
#include "platform/com/ComError.h"
#include "platform/win32/resource/ResourceLoader.h"
#include "resources/TarnwickResources.h"

namespace tw::bench {

inline CTarnwickApp& BenchProgram()
{
    static CTarnwickApp app;
    return app;
}

// Turns the program's own message loop until it would wait: what is queued,
// and whenever the queue is empty its idle pass (menus, toolbars and status
// panes brought up to date), so a figure holds what a user pays between messages.
inline void PumpProgram()
{
    BenchProgram().RunUntilWaiting();
}

// Starts the program maximised in "<temp>/tarnwick-bench-<name>-<pid>"; its
// main window, or null (said on stderr) when it did not start.
inline std::filesystem::path WorkFolder(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("tarnwick-bench-" + name + "-" + std::to_string(getpid()));
}

inline CMainFrame* StartProgram(const std::string& name)
{
    namespace fs = std::filesystem;
    // Headless unless the caller's environment names a display backend.
    setenv("TARNWICK_DISPLAY", "headless", 0);
    const fs::path work = WorkFolder(name);
    fs::create_directories(work);
    fs::current_path(work);
    setenv("TARNWICK_REGISTRY", (work / "registry.reg").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
    setenv("TARNWICK_HOME", work.c_str(), 1);
    tw::RegisterResources(tw::ProgramInstance(), TarnwickResources());

    BenchProgram().m_nCmdShow = SW_SHOWMAXIMIZED;
    if (!BenchProgram().InitInstance()) {
        std::fprintf(stderr, "the program did not start\n");
        return nullptr;
    }
    auto* pMainFrame = dynamic_cast<CMainFrame*>(BenchProgram().m_pMainWnd);
    PumpProgram();
    return pMainFrame;
}

// Closes the main window and removes the work folder.
inline void EndProgram(CMainFrame* pMainFrame, const std::string& name)
{
    namespace fs = std::filesystem;
    pMainFrame->DestroyWindow();
    std::error_code ec;
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(WorkFolder(name), ec);
}

// Runs a benchmark with unbuffered output; a server error it meets is printed
// and ends it with 1.
inline int RunReportingServerErrors(int (*run)())
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    try {
        return run();
    } catch (const _com_error& error) {
        const _bstr_t description = error.Description();
        const char* text = description;
        std::printf("server error: %s\n", text != nullptr ? text : "(none)");
        return 1;
    }
}

}  // namespace tw::bench
