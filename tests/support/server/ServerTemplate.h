// Server files that a test program builds once per build of itself and
// copies for each of its test processes.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/server/Server.h"

namespace tw::test {

// Puts a copy of the server files of `kind` into the folder `work`. `build`
// makes them in the empty folder it is given, once per build of this test
// program, kept in the temporary folder for its later processes: copying is
// far quicker than building. False when there is no copy: `work` holds server
// files already, or neither building nor copying worked (the test then makes
// what it needs itself, or fails).
bool CopyServerTemplate(const std::string& kind, const std::filesystem::path& work,
                        const std::function<bool(const std::filesystem::path&)>& build);

// The same with the server as its first opening leaves it: the sample database built.
bool CopyFreshServer(const std::filesystem::path& work);

// For a `build`: opens a server in `folder` and hands it to `fill` with a
// session of sa on master. False, the failure added to the test, when the
// server does not open or `fill` says false.
bool FillNewServer(const std::filesystem::path& folder,
                   const std::function<bool(tw::server::Server&, tw::server::Session&)>& fill);

} // namespace tw::test
