// Tarnwick's entry point: finds the home folder, then hands the command line
// to the application object. Without a desktop the display layer says that
// one is needed and the program ends with code 1.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "resources/TarnwickResources.h"
#include "app/AppHome.h"
#include "app/TarnwickApp.h"
#include "platform/display/Display.h"
#include "platform/mfc/CCommandLineInfo.h"
#include "platform/win32/gdi/TextEngine.h"
#include "platform/win32/resource/ResourceLoader.h"

CTarnwickApp theApp;

int main(int argc, char** argv)
{
    // The display opens while this is the only thread: on an X desktop with
    // no session bus named, opening it starts a helper for one, and the child
    // made for that runs code that is not safe after a fork; with another
    // thread inside the allocator at that moment, the child waited for ever
    // and the program with it, before its window was there.
    tw::display::Display::Instance();
    // The installed fonts are then read on a thread of their own while the
    // resources, the home folder and the application's start go on. The first
    // text measured waits for the fonts if they are not read by then.
    std::jthread fonts = tw::app::RunAside([] { tw::gdi::TextEngine::Instance(); });
    tw::RegisterResources(tw::ProgramInstance(), TarnwickResources());

    char cwd[4096];
    const std::string startDir = ::getcwd(cwd, sizeof(cwd)) ? cwd : ".";
    std::vector<std::string> args;
    for (int i = 1; i < argc; i++)
        args.push_back(tw::app::AbsoluteArgument(argv[i], startDir));
    std::vector<const char*> argp{argv[0]};
    for (const std::string& arg : args)
        argp.push_back(arg.c_str());

    std::string error;
    if (!tw::app::EnterHomeFolder(error)) {
        std::fprintf(stderr, "tarnwick: %s\n", error.c_str());
        return 1;
    }
    theApp.m_bStartupWindows = TRUE;
    CString cmdLine = tw::mfc::JoinCommandLine(static_cast<int>(argp.size()), argp.data());
    return AfxWinMain(tw::ProgramInstance(), nullptr, cmdLine.GetBuffer(), SW_SHOWMAXIMIZED);
}
