// The embedded server opened on an emptied folder of its own, as the server
// benchmarks start: NULL (said on standard error)
// when it cannot be opened.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/server/Server.h"

namespace tw::bench {

inline std::unique_ptr<tw::server::Server> OpenFreshServer(const std::filesystem::path& work)
{
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    std::string error;
    auto server = tw::server::Server::Open(work.string(), &error);
    if (!server)
        std::fprintf(stderr, "cannot open the server: %s\n", error.c_str());
    return server;
}

} // namespace tw::bench
