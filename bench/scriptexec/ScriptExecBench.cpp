// Timed driver for the script file executor's reading of a large script: a
// 20 MB file of CR LF lines with a GO line after every tenth statement is
// turned into text and cut into batches. Against it, a raw baseline measured
// in the same run: one pass that finds every line end of the same bytes.
// The 10 MB figure shows whether the cut stays linear.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "servertools/ScriptExecText.h"

namespace {

using Clock = std::chrono::steady_clock;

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

std::string MakeScript(size_t bytes)
{
    std::string script;
    script.reserve(bytes + 256);
    for (int n = 0; script.size() < bytes; ++n) {
        script += "INSERT INTO dbo.Stock (Item, Note) VALUES (" + std::to_string(n) + ", 'a note of some length')\r\n";
        if (n % 10 == 9)
            script += "GO\r\n";
    }
    return script;
}

}  // namespace

int main()
{
    const std::string big = MakeScript(20u << 20);
    const std::string half = MakeScript(10u << 20);
    size_t batches = 0;
    size_t lines = 0;
    const double cutMs = BestMs(5, [&] {
        batches = tw::servertools::CutScriptBatches(tw::servertools::ScriptFileText(big)).size();
    });
    const double halfMs = BestMs(5, [&] {
        tw::servertools::CutScriptBatches(tw::servertools::ScriptFileText(half));
    });
    const double rawMs = BestMs(5, [&] {
        lines = 0;
        for (const char* p = big.data(); (p = static_cast<const char*>(std::memchr(p, '\n', big.data() + big.size() - p)));
             ++p)
            ++lines;
    });
    std::printf("script: %zu bytes, %zu lines, %zu batches\n", big.size(), lines, batches);
    std::printf("read and cut 10 MB: %.1f ms\n", halfMs);
    std::printf("read and cut 20 MB: %.1f ms (20 MB / 10 MB: %.2f)\n", cutMs, cutMs / halfMs);
    std::printf("raw line scan 20 MB: %.1f ms\n", rawMs);
    std::printf("ratio cut / raw scan: %.2f\n", cutMs / rawMs);
    return 0;
}
