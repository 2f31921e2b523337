// How long the program takes from exec to its first idle screen (it starts
// writing a screenshot there, then closes) and to its exit, and the most
// memory it held on the way, with a
// fresh home folder each run, against a bare window of the display backend
// (the plain window demo, started the same way) measured in the same run:
// headless, and on an X display (an Xvfb of its own) through the desktop
// backend. The first idle screen is the moment the screenshot's file is made,
// before the picture is encoded; the encoding, the close and the exit count
// in the time to exit, on both sides alike.
//
//     bench_app [runs]        (default 7; the best run of each is printed)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct StartFigures {
    double idleMs = 1e9;   // exec to the first idle screen, the best run
    double ms = 1e9;       // exec to exit, the best run
    double cpuMs = 1e9;    // processor time to exit, user and system, the least run (less swayed by a busy machine)
    double peakMiB = 1e9;  // the most resident memory, the smallest run
    bool ok = false;
};

// One start of the program with these variables added to its environment.
bool StartOnce(const std::string& exe, const fs::path& work, const std::vector<std::string>& extra, double& idleMs,
               double& ms, double& cpuMs, double& peakMiB)
{
    fs::remove_all(work / "home");
    const fs::path shot = work / "shot.png";
    fs::remove(shot);
    std::vector<std::string> variables;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string each = *e;
        if (each.rfind("TARNWICK_", 0) == 0 || each.rfind("DISPLAY=", 0) == 0)
            continue;
        variables.push_back(each);
    }
    variables.push_back("TARNWICK_HOME=" + (work / "home").string());
    variables.push_back("TARNWICK_REGISTRY=" + (work / "registry.reg").string());
    variables.push_back("TARNWICK_SCREENSHOT=" + shot.string());
    variables.insert(variables.end(), extra.begin(), extra.end());
    std::vector<char*> envp;
    for (std::string& each : variables)
        envp.push_back(each.data());
    envp.push_back(nullptr);
    std::string program = exe;
    char* argv[] = {program.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, (work / "errors.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, work.c_str());
    pid_t pid = 0;
    const auto start = Clock::now();
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "%s did not start: %s\n", exe.c_str(), std::strerror(spawned));
        return false;
    }
    int status = 0;
    rusage usage{};
    // Looks for the screenshot's file every half millisecond until the program ends.
    idleMs = -1;
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (idleMs < 0 && fs::exists(shot))
            idleMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (idleMs < 0) {
        std::fprintf(stderr, "%s wrote no screenshot\n", exe.c_str());
        return false;
    }
    peakMiB = double(usage.ru_maxrss) / 1024.0;
    cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
            double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s ended with %d; its errors are in %s\n", exe.c_str(), status,
                     (work / "errors.txt").c_str());
        return false;
    }
    return true;
}

StartFigures BestStart(const std::string& exe, const fs::path& work, const std::vector<std::string>& extra, int runs)
{
    StartFigures figures;
    for (int i = 0; i < runs; ++i) {
        double idleMs = 0, ms = 0, cpuMs = 0, peak = 0;
        if (!StartOnce(exe, work, extra, idleMs, ms, cpuMs, peak))
            return figures;
        figures.cpuMs = std::min(figures.cpuMs, cpuMs);
        figures.idleMs = std::min(figures.idleMs, idleMs);
        figures.ms = std::min(figures.ms, ms);
        figures.peakMiB = std::min(figures.peakMiB, peak);
    }
    figures.ok = true;
    return figures;
}

// An X server of its own on a display number it picks itself; its number, or
// empty when none started.
class OwnXServer {
public:
    explicit OwnXServer(const fs::path& work)
    {
        const fs::path number = work / "display.txt";
        const std::string command = "Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>'" +
                                    number.string() + "' 2>/dev/null & echo $!";
        FILE* out = popen(command.c_str(), "r");
        if (out == nullptr)
            return;
        if (std::fscanf(out, "%d", &pid_) != 1)
            pid_ = 0;
        pclose(out);
        for (int i = 0; i < 300 && pid_ > 0 && display_.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::ifstream in(number);
            std::string line;
            if (std::getline(in, line) && !line.empty())
                display_ = ":" + line;
        }
    }
    ~OwnXServer()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Display() const { return display_; }

private:
    int pid_ = 0;
    std::string display_;
};

void Print(const char* where, const StartFigures& program, const StartFigures& bare)
{
    std::printf("%s: tarnwick, exec to first idle screen: %.1f ms, to exit: %.1f ms (processor %.1f ms), peak %.1f MiB\n",
                where, program.idleMs, program.ms, program.cpuMs, program.peakMiB);
    std::printf("%s: bare window of the display backend (baseline, same run), exec to first idle screen: %.1f ms, "
                "to exit: %.1f ms (processor %.1f ms), peak %.1f MiB\n",
                where, bare.idleMs, bare.ms, bare.cpuMs, bare.peakMiB);
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const fs::path work = fs::temp_directory_path() / ("tarnwick-bench-app-" + std::to_string(getpid()));
    fs::create_directories(work);
    int status = 0;
    const StartFigures headless = BestStart(TW_TARNWICK_EXE, work, {"TARNWICK_DISPLAY=headless"}, runs);
    const StartFigures headlessBare = BestStart(TW_WINDOW_DEMO_EXE, work, {"TARNWICK_DISPLAY=headless"}, runs);
    StartFigures onX, onXBare;
    {
        OwnXServer x(work);
        if (x.Display().empty()) {
            std::fprintf(stderr, "no X server could be started (Xvfb)\n");
        } else {
            onX = BestStart(TW_TARNWICK_EXE, work, {"DISPLAY=" + x.Display()}, runs);
            onXBare = BestStart(TW_WINDOW_DEMO_EXE, work, {"DISPLAY=" + x.Display()}, runs);
        }
    }
    if (!headless.ok || !headlessBare.ok || !onX.ok || !onXBare.ok)
        status = 1;
    if (status == 0) {
        Print("headless", headless, headlessBare);
        Print("X display", onX, onXBare);
        std::printf("ratio headless program / bare window: %.2f time to first idle screen, %.2f to exit, %.2f processor "
                    "time, %.2f memory\n",
                    headless.idleMs / headlessBare.idleMs, headless.ms / headlessBare.ms,
                    headless.cpuMs / headlessBare.cpuMs, headless.peakMiB / headlessBare.peakMiB);
        std::printf("ratio X display program / bare window: %.2f time to first idle screen, %.2f to exit, %.2f processor "
                    "time, %.2f memory\n",
                    onX.idleMs / onXBare.idleMs, onX.ms / onXBare.ms, onX.cpuMs / onXBare.cpuMs,
                    onX.peakMiB / onXBare.peakMiB);
    }
    fs::remove_all(work);
    return status;
}
