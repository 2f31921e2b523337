// Random but plausible input for the real program on X displays of its own
// (tools/monkey): a few seeds, a minute of input each, side by side. Nothing
// it sends may end the program (a signal, an abort, an uncaught exception, a
// sanitizer's report) or freeze it. A failure gives the seed, the last inputs
// and every thread's backtrace; the seeds below include every seed that ever
// found a fault, so each stays fixed.
#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

// The seeds of the run, and the input each gets.
const std::vector<int> kSeeds = {101, 102, 103};
constexpr int kSecondsEach = 60;

class DesktopMonkeyTest : public DesktopHarnessTest {};

TEST_F(DesktopMonkeyTest, NoRandomInputEndsOrFreezesTheProgram)
{
#ifndef TW_DESKTOP_PING_EXE
    GTEST_SKIP() << "the ping helper was not built (no X11 library)";
#else
    if (std::system("command -v gdb >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "gdb is not installed";
    std::string command = "MONKEY_SLOW=" + std::to_string(kSlowBuildFactor) + " " +
                          Quoted(std::string(TW_SOURCE_DIR) + "/tools/monkey") + " --program " +
                          Quoted(TW_TARNWICK_EXE) + " --ping " + Quoted(TW_DESKTOP_PING_EXE) + " --seconds " +
                          std::to_string(kSecondsEach) + " --out " + Quoted((folder / "monkey").string());
    for (int seed : kSeeds)
        command += " " + std::to_string(seed);
    command += " >" + Quoted((folder / "monkey.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    const std::string report = DesktopFileText(folder / "monkey.txt");
    // The closing line, for whoever reads the test's output.
    const size_t last = report.rfind("monkey: ");
    std::cout << (last == std::string::npos ? std::string("monkey: no closing line") : report.substr(last));
    EXPECT_EQ(status, 0) << report;
    EXPECT_NE(report.find("monkey: " + std::to_string(kSeeds.size()) + " seeds"), std::string::npos) << report;
    EXPECT_NE(report.find(", 0 crashes, 0 hangs"), std::string::npos) << report;
#endif
}

}  // namespace
}  // namespace tw::desktoptest
