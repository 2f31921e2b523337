#include "app/AppHome.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tw::app {

namespace fs = std::filesystem;

std::string HomeFolder()
{
    if (const char* home = std::getenv("TARNWICK_HOME"); home && *home)
        return home;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return (fs::path(data) / "tarnwick").string();
    if (const char* user = std::getenv("HOME"); user && *user)
        return (fs::path(user) / ".local" / "share" / "tarnwick").string();
    return {};
}

bool EnterHomeFolder(std::string& error)
{
    const std::string home = HomeFolder();
    if (home.empty()) {
        error = "no home folder: set TARNWICK_HOME or HOME";
        return false;
    }
    // The profiles file and saved scripts lie here: the owner's alone, as the
    // configuration folder is, also when an earlier version left them open.
    std::error_code ec;
    for (const fs::path& folder : {fs::path(home), fs::path(home) / "data"}) {
        fs::create_directories(folder, ec);
        if (!ec)
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
        if (ec) {
            error = "cannot make " + folder.string() + ": " + ec.message();
            return false;
        }
    }
    if (::chdir(home.c_str()) != 0) {
        error = "cannot enter " + home + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string AbsoluteArgument(const std::string& arg, const std::string& startDir)
{
    if (arg.empty() || arg[0] == '-' || fs::path(arg).is_absolute())
        return arg;
    return (fs::path(startDir) / arg).lexically_normal().string();
}

std::string ProgramFolder()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

std::jthread RunAside(std::function<void()> work)
{
    try {
        return std::jthread(work);
    } catch (const std::system_error&) {
        // No thread to be had (no room for its stack, too many threads):
        // the work is done here, and a start short of memory goes on to
        // say so where it really runs out.
        work();
        return std::jthread();
    }
}

}  // namespace tw::app
