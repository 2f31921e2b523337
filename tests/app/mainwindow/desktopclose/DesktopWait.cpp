// The desktop driver's waits for a text and for the program's end, each in
// one process: on a loaded machine every process the driver starts costs a
// good part of a second, and a wait that polls through a shell starts two
// each time it looks.
//   see <file> <line> <pid> <tenths>  until the file holds exactly that line
//   gone <file> <line> <pid> <tenths> until it no longer does
//   end <pid> <tenths>                until the process has ended
// A texts wait wakes when the file is replaced (the program renames a new one
// over it) and gives up when the process ended or the time ran out. Exits 0
// when the state came, 1 when it did not, 2 on a usage error.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The driver's shell reaps its children while it waits for us.
bool Running(pid_t pid)
{
    return kill(pid, 0) == 0 || errno != ESRCH;
}

bool HasLine(const std::string& path, const std::string& wanted)
{
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        if (line == wanted)
            return true;
    return false;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

int WaitForTexts(const std::string& file, const std::string& line, bool present, pid_t pid, long tenths)
{
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch >= 0)
        inotify_add_watch(watch, FolderOf(file).c_str(), IN_MOVED_TO | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE);
    const auto end = Clock::now() + std::chrono::milliseconds(tenths * 100);
    for (;;) {
        if (HasLine(file, line) == present)
            return 0;
        if (Clock::now() >= end || !Running(pid))
            return 1;
        // The file's folder is watched; the tenth bounds a missed change and
        // the check on the program.
        if (watch >= 0) {
            pollfd ready{watch, POLLIN, 0};
            if (poll(&ready, 1, 100) > 0) {
                char events[4096];
                while (read(watch, events, sizeof events) > 0) {
                }
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

int WaitForEnd(pid_t pid, long tenths)
{
    const auto end = Clock::now() + std::chrono::milliseconds(tenths * 100);
    while (Running(pid)) {
        if (Clock::now() >= end)
            return 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string what = argc > 1 ? argv[1] : "";
    if ((what == "see" || what == "gone") && argc == 6)
        return WaitForTexts(argv[2], argv[3], what == "see", pid_t(std::atol(argv[4])), std::atol(argv[5]));
    if (what == "end" && argc == 4)
        return WaitForEnd(pid_t(std::atol(argv[2])), std::atol(argv[3]));
    std::fprintf(stderr,
                 "usage: %s see|gone <file> <line> <pid> <tenths> | end <pid> <tenths>\n",
                 argv[0]);
    return 2;
}
