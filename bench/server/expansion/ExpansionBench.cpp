// Prints, for chains of CTEs each naming the one before twice, whether the
// server accepts the statement under its expansion bound, and with the bound
// lifted how long the engine takes to compile and run it and the most memory
// it holds meanwhile: what the bound and the memory ceiling are chosen from.
// Run by hand: bench_server_expansion [longest chain, default 16]
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/FreshServer.h"
#include "platform/server/BufferedSink.h"
#include "platform/server/EngineMemory.h"
#include "platform/server/Server.h"
#include "platform/server/Translator.h"

using namespace tw::server;

namespace {

std::string DoublingChain(int last)
{
    std::string sql = "WITH c0 AS (SELECT 1 AS a)";
    for (int i = 1; i <= last; ++i)
        sql += ", c" + std::to_string(i) + " AS (SELECT x.a FROM c" + std::to_string(i - 1) + " x, c" +
               std::to_string(i - 1) + " y)";
    return sql + " SELECT count(*) FROM c" + std::to_string(last);
}

} // namespace

int main(int argc, char** argv)
{
    const int longest = argc > 1 ? std::atoi(argv[1]) : 16;
    const auto work = std::filesystem::temp_directory_path() / "tarnwick-bench-expansion";
    auto server = tw::bench::OpenFreshServer(work);
    if (!server)
        return 1;
    LoginInfo login;
    login.integrated = true;
    login.database = Server::kSampleDatabase;
    Message refused;
    auto session = server->Connect(login, &refused);
    if (!session) {
        std::fprintf(stderr, "cannot connect: %s\n", refused.text.c_str());
        return 1;
    }
    std::printf("memory ceiling: %lld MB; expansion bound: %.0f tokens\n",
                static_cast<long long>(engine_memory::Ceiling() >> 20), MaxExpandedSize());
    std::printf("%6s %10s %10s %10s\n", "CTEs", "bounded", "seconds", "peak MB");
    for (int last = 8; last <= longest; ++last) {
        const std::string sql = DoublingChain(last);
        BufferedSink bounded;
        session->Execute(sql, bounded);
        const double bound = SetMaxExpandedSize(1e300);
        const int64_t base = sqlite3_memory_used();
        sqlite3_memory_highwater(1);
        const auto start = std::chrono::steady_clock::now();
        BufferedSink lifted;
        session->Execute(sql, lifted);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        SetMaxExpandedSize(bound);
        std::printf("%6d %10s %10.3f %10lld%s\n", last + 1,
                    bounded.HasError() ? std::to_string(bounded.FirstError()->number).c_str() : "runs", seconds,
                    static_cast<long long>((sqlite3_memory_highwater(0) - base) >> 20),
                    lifted.HasError() ? (" (" + lifted.FirstError()->text + ")").c_str() : "");
    }
    return 0;
}
