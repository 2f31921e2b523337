#include "ServerFixture.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace tw::server::test {

namespace {
std::shared_ptr<Server> g_server;
}

namespace fixture_detail {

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

void CopyTemplateInto(const fs::path& folder, const fs::path& work)
{
    std::error_code ec;
    if (HasTemplate(work))
        return;
    fs::create_directories(work, ec);
    fs::copy(folder / "data", work / "data", fs::copy_options::recursive, ec);
    if (ec)
        fs::remove_all(work / "data", ec); // the server then builds its own
}

} // namespace fixture_detail

bool CopyServerTemplate(const std::string& kind, const std::filesystem::path& work,
                        const std::function<bool(const std::filesystem::path&)>& build)
{
    const std::filesystem::path folder = fixture_detail::TemplateFolder(kind);
    if (folder.empty() || !fixture_detail::MakeTemplate(folder, build))
        return false;
    fixture_detail::CopyTemplateInto(folder, work);
    return fixture_detail::HasTemplate(work);
}

void ServerTest::SetUpTestSuite()
{
    if (g_server)
        return;
    // The sample database as a server opened on an empty folder builds it.
    CopyServerTemplate("sample", std::filesystem::current_path(), [](const std::filesystem::path& folder) {
        std::string error;
        return Server::Open(folder.string(), &error) != nullptr;
    });
    std::string error;
    // The process's shared server, which opens at the working directory.
    g_server = Server::Shared(&error);
    ASSERT_TRUE(g_server) << error;
}

void ServerTest::TearDownTestSuite() {}

Server& ServerTest::TheServer() { return *g_server; }

void ServerTest::SetUp()
{
    ASSERT_TRUE(g_server);
    session = NewSession();
    ASSERT_TRUE(session);
}

std::unique_ptr<Session> ServerTest::NewSession(const std::string& database)
{
    LoginInfo login;
    login.database = database;
    login.programName = "test_server";
    Message error;
    auto s = g_server->Connect(login, &error);
    EXPECT_TRUE(s) << error.text;
    return s;
}

BufferedSink ServerTest::Run(const std::string& batch)
{
    BufferedSink sink;
    session->Execute(batch, sink);
    return sink;
}

ResultSet ServerTest::Query(const std::string& batch)
{
    BufferedSink sink = Run(batch);
    EXPECT_FALSE(sink.HasError()) << batch << "\n" << Describe(sink);
    EXPECT_FALSE(sink.resultSets.empty()) << batch << "\n" << Describe(sink);
    return sink.resultSets.empty() ? ResultSet{} : sink.resultSets.front();
}

std::vector<std::string> Rows(const ResultSet& set)
{
    std::vector<std::string> rows;
    for (const Row& row : set.rows) {
        std::string text;
        for (const Value& v : row)
            text += (text.empty() ? "" : "|") + v.ToText();
        rows.push_back(text);
    }
    return rows;
}

void ServerTest::RunScript(const std::filesystem::path& file)
{
    for (const std::string& batch : ScriptBatches(file)) {
        const BufferedSink sink = Run(batch);
        ASSERT_FALSE(sink.HasError()) << Describe(sink) << "\nin:\n" << batch;
    }
}

TEST_P(StatementTest, AnswersAsSqlServer)
{
    const BufferedSink sink = Run(GetParam().batch);
    EXPECT_EQ(Outcome(sink), GetParam().outcome) << GetParam().batch << "\n" << Describe(sink);
}

std::string StatementCaseName(const ::testing::TestParamInfo<StatementCase>& info)
{
    return "case" + std::to_string(info.index);
}

std::string Outcome(const BufferedSink& sink)
{
    if (sink.HasError())
        return std::to_string(sink.FirstError()->number) + " " + sink.FirstError()->text;
    std::string got;
    for (const ResultSet& set : sink.resultSets)
        for (const std::string& row : Rows(set))
            got += (got.empty() ? "" : ";") + row;
    return got;
}

std::vector<std::string> ScriptBatches(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> batches(1);
    std::string line;
    while (std::getline(in, line)) {
        std::string word;
        std::istringstream(line) >> word;
        for (char& c : word)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (word == "GO" && line.find_first_not_of(" \t\r", line.find_first_of("gG") + 2) == std::string::npos) {
            batches.emplace_back();
            continue;
        }
        batches.back() += line + "\n";
    }
    return batches;
}

bool WaitUntilBlocked(Session& watch, int spid, int by, const std::future<bool>& pending)
{
    const std::string ask = "SELECT blocked FROM master..sysprocesses WHERE spid = " + std::to_string(spid);
    for (;;) {
        if (pending.wait_for(std::chrono::milliseconds(2)) == std::future_status::ready)
            return false;
        BufferedSink seen;
        watch.Execute(ask, seen);
        if (!seen.resultSets.empty() && !seen.resultSets[0].rows.empty() &&
            seen.resultSets[0].rows[0][0].ToText() == std::to_string(by))
            return true;
    }
}

std::string Describe(const BufferedSink& sink)
{
    std::string out;
    for (const Message& m : sink.messages)
        out += "Msg " + std::to_string(m.number) + ", Level " + std::to_string(m.severity) + ", Line " +
               std::to_string(m.line) + ": " + m.text + "\n";
    return out;
}

sqlite3* OpenServerFileForEdit(const std::filesystem::path& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    // The catalogue's indexes name the server's own collation.
    sqlite3_create_collation(db, "TWCI", SQLITE_UTF8, nullptr,
                             [](void*, int n1, const void* a, int n2, const void* b) {
                                 const int common = std::memcmp(a, b, size_t(std::min(n1, n2)));
                                 return common != 0 ? common : n1 - n2;
                             });
    return db;
}

} // namespace tw::server::test
