// The desktop driver's waits for a text and for the program's end, each in
// one process: on a loaded machine every process the driver starts costs a
// good part of a second, and a wait that polls through a shell starts two
// each time it looks.
//   see <file> <line> <pid> <tenths>  until the file holds exactly that line
//   gone <file> <line> <pid> <tenths> until it no longer does
//   least <file> <start> <count> <pid> <tenths>
//                                     until a line is the start and a number
//                                     at least that count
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
#include <functional>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The driver's shell reaps its children while it waits for us.
bool Running(pid_t pid)
{
    return kill(pid, 0) == 0 || errno != ESRCH;
}

bool HasLine(const std::string& path, const std::function<bool(const std::string&)>& wanted)
{
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        if (wanted(line))
            return true;
    return false;
}

bool CountsAtLeast(const std::string& line, const std::string& start, unsigned long long least)
{
    if (line.size() <= start.size() || line.compare(0, start.size(), start) != 0)
        return false;
    const std::string number = line.substr(start.size());
    if (number.find_first_not_of("0123456789") != std::string::npos)
        return false;
    return std::strtoull(number.c_str(), nullptr, 10) >= least;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

int WaitForTexts(const std::string& file, const std::function<bool(const std::string&)>& line, bool present,
                 pid_t pid, long tenths)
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
    if ((what == "see" || what == "gone") && argc == 6) {
        const std::string wanted = argv[3];
        return WaitForTexts(argv[2], [&](const std::string& line) { return line == wanted; }, what == "see",
                            pid_t(std::atol(argv[4])), std::atol(argv[5]));
    }
    if (what == "least" && argc == 7) {
        const std::string start = argv[3];
        const unsigned long long least = std::strtoull(argv[4], nullptr, 10);
        return WaitForTexts(argv[2], [&](const std::string& line) { return CountsAtLeast(line, start, least); }, true,
                            pid_t(std::atol(argv[5])), std::atol(argv[6]));
    }
    if (what == "end" && argc == 4)
        return WaitForEnd(pid_t(std::atol(argv[2])), std::atol(argv[3]));
    std::fprintf(stderr,
                 "usage: %s see|gone <file> <line> <pid> <tenths> | least <file> <start> <count> <pid> <tenths> | "
                 "end <pid> <tenths>\n",
                 argv[0]);
    return 2;
}
