#include "tests/support/server/ServerTemplate.h"

#include <gtest/gtest.h>

#include "platform/server/Server.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace tw::test {

using tw::server::Server;

namespace {


namespace fs = std::filesystem;

// Every test process starts from fresh server files. Building them takes far
// longer than copying them, so the first process of a build of this program
// leaves them in the temporary folder for the others, one folder per kind.
// The folders of one program share a prefix; the build stamp follows it.
std::string TemplatePrefix(const fs::path& program)
{
    return "tw-server-template-" + std::to_string(std::hash<std::string>{}(program.string())) + "-";
}

// The prefix and stamp of this build of the running program; empty when unknown.
std::string TemplateStem()
{
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::string();
    const auto stamp = fs::last_write_time(program, ec).time_since_epoch().count();
    return TemplatePrefix(program) + std::to_string(stamp) + "@";
}

fs::path TemplateFolder(const std::string& kind)
{
    const std::string stem = TemplateStem();
    std::error_code ec;
    return stem.empty() ? fs::path() : fs::temp_directory_path(ec) / (stem + kind);
}

// Templates of earlier builds of this program are of no further use: each
// build keeps its own. A process of an older build still copying from one
// falls back to building its own files.
void RemoveOlderTemplates(const fs::path& current)
{
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    const std::string keep = TemplateStem();
    if (ec || keep.empty())
        return;
    const std::string prefix = TemplatePrefix(program);
    std::vector<fs::path> stale;
    for (const fs::directory_entry& entry : fs::directory_iterator(current.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.rfind(keep, 0) != 0)
            stale.push_back(entry.path());
    }
    for (const fs::path& folder : stale)
        fs::remove_all(folder, ec);
}

// A template is renamed into place only once whole.
bool HasTemplate(const fs::path& folder)
{
    std::error_code ec;
    return fs::exists(folder / "data" / "server" / "master.db", ec);
}

// Builds the template unless it is there. The processes of one program start
// together: one builds while the others wait on the lock, then copy.
bool MakeTemplate(const fs::path& folder, const std::function<bool(const fs::path&)>& build)
{
    if (HasTemplate(folder))
        return true;
    const int lock = ::open((folder.string() + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (lock >= 0)
        ::flock(lock, LOCK_EX);
    if (!HasTemplate(folder)) {
        std::error_code ec;
        const fs::path staging = folder.string() + ".building-" + std::to_string(::getpid());
        fs::create_directories(staging, ec);
        if (build(staging))
            fs::rename(staging, folder, ec);
        fs::remove_all(staging, ec);
        RemoveOlderTemplates(folder);
    }
    if (lock >= 0)
        ::close(lock);
    return HasTemplate(folder);
}

// False, leaving `work` as it was, when it holds server files already.
bool CopyTemplateInto(const fs::path& folder, const fs::path& work)
{
    std::error_code ec;
    if (HasTemplate(work))
        return false;
    fs::create_directories(work, ec);
    fs::copy(folder / "data", work / "data", fs::copy_options::recursive, ec);
    if (ec)
        fs::remove_all(work / "data", ec); // the server then builds its own
    return !ec && HasTemplate(work);
}

} // namespace

bool CopyServerTemplate(const std::string& kind, const std::filesystem::path& work,
                        const std::function<bool(const std::filesystem::path&)>& build)
{
    // Files there already are the ones a server of this process may have open.
    if (HasTemplate(work))
        return false;
    const std::filesystem::path folder = TemplateFolder(kind);
    return !folder.empty() && MakeTemplate(folder, build) && CopyTemplateInto(folder, work);
}

bool FillNewServer(const std::filesystem::path& folder,
                   const std::function<bool(Server&, tw::server::Session&)>& fill)
{
    std::string error;
    auto server = Server::Open(folder.string(), &error);
    if (!server) {
        ADD_FAILURE() << "cannot open a server in " << folder << ": " << error;
        return false;
    }
    tw::server::LoginInfo login;
    login.database = "master";
    auto session = server->Connect(login);
    if (!session) {
        ADD_FAILURE() << "cannot log on to the server in " << folder;
        return false;
    }
    return fill(*server, *session);
}

bool CopyFreshServer(const std::filesystem::path& work)
{
    return CopyServerTemplate("sample", work, [](const std::filesystem::path& folder) {
        return FillNewServer(folder, [](Server&, tw::server::Session&) { return true; });
    });
}

} // namespace tw::test
