// Prints how long the embedded server takes to start in a fresh data folder
// (its first start: master and the sample database made), and to start again
// on the folder it made, against the raw floor of the same run: the finished
// files copied into a fresh folder. Wall and the thread's CPU time are given,
// since on a shared machine the wall clock counts others' work too; the ratios
// are printed last. Run by hand: bench_server_start [starts]   (default 20)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/server/Server.h"

using namespace tw::server;
namespace fs = std::filesystem;

namespace {

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Timing {
    double wall = 0; // ms
    double cpu = 0;  // ms
    void Add(std::chrono::steady_clock::time_point start, double cpuStart)
    {
        wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        cpu += (CpuSeconds() - cpuStart) * 1000.0;
    }
};

// One start of the server on `folder`; false when it failed.
bool Start(const fs::path& folder, Timing& timing)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpu = CpuSeconds();
    std::string error;
    std::unique_ptr<Server> server = Server::Open(folder.string(), &error);
    const bool started = server != nullptr;
    server.reset();
    timing.Add(start, cpu);
    if (!started)
        std::fprintf(stderr, "the server did not start in %s: %s\n", folder.c_str(), error.c_str());
    return started;
}

// The floor: the files a first start leaves, copied into a fresh folder and flushed.
void CopyFiles(const fs::path& from, const fs::path& to, Timing& timing)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpu = CpuSeconds();
    fs::create_directories(to / "data" / "server");
    for (const auto& entry : fs::directory_iterator(from / "data" / "server"))
        fs::copy_file(entry.path(), to / "data" / "server" / entry.path().filename());
    ::sync();
    timing.Add(start, cpu);
}

} // namespace

int main(int argc, char** argv)
{
    const int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const fs::path root = fs::temp_directory_path() / ("tw-bench-start-" + std::to_string(::getpid()));
    fs::remove_all(root);
    Timing first, again, copy;
    bool ok = true;
    for (int i = 0; i < starts && ok; ++i) {
        const fs::path folder = root / ("fresh-" + std::to_string(i));
        ok = Start(folder, first) && Start(folder, again);
        if (ok)
            CopyFiles(folder, root / ("copy-" + std::to_string(i)), copy);
    }
    fs::remove_all(root);
    if (!ok)
        return 1;
    const auto each = [starts](double total) { return total / starts; };
    std::printf("first start, fresh folder (master and the sample database made): %.1f ms wall, %.1f ms CPU\n",
                each(first.wall), each(first.cpu));
    std::printf("start again on the folder it made: %.1f ms wall, %.1f ms CPU\n", each(again.wall), each(again.cpu));
    std::printf("raw floor, same run: the finished files copied and flushed: %.2f ms wall, %.2f ms CPU\n",
                each(copy.wall), each(copy.cpu));
    std::printf("ratio first start / copied files (CPU): %.1f\n", first.cpu / copy.cpu);
    std::printf("ratio start again / copied files (CPU): %.1f\n", again.cpu / copy.cpu);
    return 0;
}
