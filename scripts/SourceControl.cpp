/*
 * Runs an external source-control tool from command templates kept in the registry and turns its
 * output into results and messages. Settings loads and saves the templates by the names in
 * kSettingValues. Run picks an operation's template, fills it through Arguments and runs it
 * through RunTool, which forks, execs in the working folder and collects stdout and stderr until a
 * deadline. The parsers read the tool's status lines, C-quoted paths and tab-separated history.
 * GetLatest chains several runs: find the upstream, fetch, list upstream's changes, check that the
 * branch follows on, revert or keep local changes, then get.
 */
#include "scripts/SourceControl.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>

#include "ui/frames/KtvPRegistry.h"

namespace sourcecontrol {

namespace {

// A pointer to a Settings member, so one table drives both Load and Save.
struct SettingValue {
    const char* name;
    CString Settings::*member;
};

// Members without an entry here, such as showVersion, are neither read by Load nor written by
// Save.
const SettingValue kSettingValues[] = {
    {"Tool", &Settings::tool},       {"Folder", &Settings::folder},   {"add", &Settings::add},
    {"commit", &Settings::commit},   {"get", &Settings::get},         {"revert", &Settings::revert},
    {"history", &Settings::history}, {"show", &Settings::show},       {"status", &Settings::status},
    {"init", &Settings::init},       {"isRepository", &Settings::isRepository},
    {"upstream", &Settings::upstream}, {"fetch", &Settings::fetch},
    {"upstreamChanges", &Settings::upstreamChanges},
    {"authorIdentity", &Settings::authorIdentity}, {"committerIdentity", &Settings::committerIdentity},
    {"prefix", &Settings::prefix}, {"branch", &Settings::branch}, {"remotes", &Settings::remotes},
    {"followsOn", &Settings::followsOn},
};

// What each operation does, in the words a failure is said with.
const char* ActionOf(Operation op)
{
    // Status, IsRepository and Prefix fall through to the general wording after the switch.
    switch (op) {
    case Operation::Add:
        return "add the files";
    case Operation::Commit:
        return "check in the files";
    case Operation::Get:
        return "get the latest version";
    case Operation::Revert:
        return "replace the files with their checked-in version";
    case Operation::History:
        return "read the file's history";
    case Operation::Show:
    case Operation::ShowVersion:
        return "read the checked-in version of the file";
    case Operation::Init:
        return "make the folder a repository";
    case Operation::Upstream:
    case Operation::Branch:
    case Operation::Remotes:
        return "find where to get from";
    case Operation::Fetch:
        return "fetch from the remote repository";
    case Operation::UpstreamChanges:
    case Operation::FollowsOn:
        return "find what the remote repository changed";
    case Operation::AuthorIdentity:
    case Operation::CommitterIdentity:
        return "find who the check-ins are made by";
    case Operation::Status:
    case Operation::IsRepository:
    case Operation::Prefix:
        break;
    }
    return "read the state of the working folder";
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with)
{
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not replaced again. Replacing "{file}" with "a{file}" in "{file}" gives "a{file}" and
    // stops.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

void ReadAvailable(int fd, std::string& out, bool& open)
{
    char buffer[4096];
    // Takes at most one buffer's worth per call; the poll loop calls again while data remains.
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A read of 0 is end of file, when every writer of the pipe has closed it. EINTR and EAGAIN
    // leave the pipe open, and any other error ends reading.
    if (n > 0)
        out.append(buffer, static_cast<size_t>(n));
    else if (n == 0 || (errno != EINTR && errno != EAGAIN))
        open = false;
}

}  // namespace

Settings Settings::Load()
{
    Settings settings;
    CKtvPRegistry registry(FALSE, TRUE);
    // With no key the defaults of Settings are returned unchanged.
    if (!registry.Open(kSettingsKey))
        return settings;
    for (const SettingValue& value : kSettingValues) {
        CString text;
        // An empty stored value does not replace the default.
        if (registry.Read(value.name, text) && !text.IsEmpty())
            settings.*value.member = text;
    }
    return settings;
}

BOOL Settings::Save() const
{
    CKtvPRegistry registry(FALSE, FALSE);
    if (!registry.CreateKey(kSettingsKey))
        return FALSE;
    // Every value in the table is written, empty ones too, and the first failed write stops the
    // rest, leaving the earlier ones written.
    for (const SettingValue& value : kSettingValues)
        if (!registry.Write(value.name, static_cast<LPCTSTR>(this->*value.member)))
            return FALSE;
    return TRUE;
}

const CString& Settings::Template(Operation op) const
{
    switch (op) {
    case Operation::Add:
        return add;
    case Operation::Commit:
        return commit;
    case Operation::Get:
        return get;
    case Operation::Revert:
        return revert;
    case Operation::History:
        return history;
    case Operation::Show:
        return show;
    case Operation::ShowVersion:
        return showVersion;
    case Operation::Init:
        return init;
    case Operation::IsRepository:
        return isRepository;
    case Operation::Upstream:
        return upstream;
    case Operation::Fetch:
        return fetch;
    case Operation::UpstreamChanges:
        return upstreamChanges;
    case Operation::AuthorIdentity:
        return authorIdentity;
    case Operation::CommitterIdentity:
        return committerIdentity;
    case Operation::Prefix:
        return prefix;
    case Operation::Branch:
        return branch;
    case Operation::Remotes:
        return remotes;
    case Operation::FollowsOn:
        return followsOn;
    case Operation::Status:
        break;
    }
    // Status and any value not listed use the status template.
    return status;
}

std::string Result::Message() const
{
    // This branch is taken whenever the tool ran to its end with output, whatever its exit code. A
    // line "fatal: not a repository\r" becomes "not a repository".
    if (started && !timedOut && !output.empty()) {
        // The tool's reason, without the markers it puts before it.
        std::string reason;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Markers are tried in this order and each can strip once, so "fatal: error: x" loses
            // both prefixes but "error: fatal: x" keeps "fatal: ".
            for (const char* marker : {"fatal: ", "error: ", "warning: ", "hint: "})
                if (line.rfind(marker, 0) == 0)
                    line = line.substr(std::strlen(marker));
            if (line.empty())
                continue;
            if (!reason.empty())
                reason += "\n";
            reason += line;
        }
        if (action.empty())
            return reason;
        return "Could not " + action + ".\n\n" + reason;
    }
    // The output of a tool that did not start or timed out is given as it is; RunTool fills it
    // with the start failure's reason.
    if (!output.empty())
        return output;
    if (!started)
        return "The source-control tool could not be started.";
    if (timedOut)
        return "The source-control tool did not finish within a minute.";
    return "The source-control tool failed with exit code " + std::to_string(exitCode) + ".";
}

std::string Result::NothingToGetMessage(const std::string& folder) const
{
    const std::string prefix = "There is nothing to get: ";
    if (remotes.empty())
        return prefix + "the repository of \"" + folder + "\" has no remote to get from.";
    std::string named = remotes.size() == 1 ? "the remote " : "the remotes ";
    // Remotes {"origin", "backup", "mirror"} give: the remotes "origin", "backup" and "mirror".
    for (size_t i = 0; i < remotes.size(); ++i)
        named += (i == 0 ? "" : i + 1 == remotes.size() ? " and " : ", ") + ("\"" + remotes[i] + "\"");
    if (branch.empty())
        return prefix + "no branch is checked out, so none follows a branch of " + named + ".";
    return prefix + "the branch \"" + branch + "\" follows no branch of " + named + ".";
}

std::vector<std::string> Arguments(const CString& strTemplate, const std::vector<std::string>& files,
                                   const std::string& comment, const std::string& version)
{
    std::vector<std::string> args;
    // The template is split on white space with no quoting, so a template word can hold no space,
    // but a substituted value stays one argument even when it has spaces; no shell is involved.
    std::istringstream words{std::string(strTemplate)};
    std::string word;
    while (words >> word) {
        // "{files}" alone becomes one argument per file, and none when there are no files;
        // "{file}" inside a word takes only the first file.
        if (word == "{files}") {
            args.insert(args.end(), files.begin(), files.end());
            continue;
        }
        word = ReplaceAll(word, "{file}", files.empty() ? std::string() : files.front());
        word = ReplaceAll(word, "{version}", version);
        // Template "show {version}:{file}" with version "abc" and file "./a.sql" gives the
        // arguments "show" and "abc:./a.sql".
        args.push_back(ReplaceAll(word, "{comment}", comment));
    }
    return args;
}

Result RunTool(const std::string& tool, const std::vector<std::string>& args, const std::string& folder,
               int timeoutSeconds)
{
    Result result;
    int pipeFds[2];
    // O_CLOEXEC keeps both pipes out of the tool except through the dup2 copies, which do not
    // carry the flag.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return result;
    // Closed by a successful exec; the child writes its errno here otherwise.
    int execFds[2];
    // On failure here, or of fork below, the Result is returned as constructed, which Message
    // treats as not started.
    if (::pipe2(execFds, O_CLOEXEC) != 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return result;
    }
    // The tool's name is also its argv[0]; cargv points into argv's strings and is built before
    // fork, so the child allocates nothing.
    std::vector<std::string> argv = {tool};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& arg : argv)
        cargv.push_back(arg.data());
    cargv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid < 0) {
        for (int fd : {pipeFds[0], pipeFds[1], execFds[0], execFds[1]})
            ::close(fd);
        return result;
    }
    if (pid == 0) {
        // The child: only calls that are safe after fork, then the tool.
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::dup2(pipeFds[1], STDERR_FILENO);
        // Standard input comes from /dev/null, so a tool that asks for input reads end of file
        // instead of waiting.
        const int devNull = ::open("/dev/null", O_RDONLY);
        if (devNull >= 0)
            ::dup2(devNull, STDIN_FILENO);
        // An empty folder runs the tool in the current folder; a failed chdir falls through to the
        // errno report as a failed exec does.
        if (folder.empty() || ::chdir(folder.c_str()) == 0)
            ::execvp(cargv[0], cargv.data());
        // _exit skips the atexit handlers and stdio buffers the child shares with the parent; 127
        // is the exit code reported.
        const int error = errno;
        (void)!::write(execFds[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    ::close(execFds[1]);
    int execError = 0;
    ssize_t nExecBytes = 0;
    // Blocks until the exec or the child's exit closes the other end: 0 bytes means the tool
    // started, and a full int is the child's errno.
    while ((nExecBytes = ::read(execFds[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    ::close(execFds[0]);
    result.started = nExecBytes == 0;
    // The deadline covers all of the output, not each read.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool open = true;
    while (open) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // On timeout the tool is killed, and whatever output had arrived is kept.
        if (left.count() <= 0) {
            result.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        pollfd poller{pipeFds[0], POLLIN, 0};
        // Poll waits at most a second at a time and never past the deadline; a hang-up makes the
        // read return 0, which ends the loop.
        const int ready = ::poll(&poller, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready > 0)
            ReadAvailable(pipeFds[0], result.output, open);
    }
    ::close(pipeFds[0]);
    int status = 0;
    // The child is reaped after a kill too; exitCode is set only for a normal exit, so a killed
    // tool keeps Result's default.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    // The reason read from the child replaces any output.
    if (!result.started)
        result.output = "Could not start \"" + tool + "\" in \"" + folder + "\": " + std::strerror(execError);
    return result;
}

Result Run(const Settings& settings, Operation op, const std::vector<std::string>& files, const std::string& comment,
           const std::string& version)
{
    // In "revision:path" the tool reads a path from the repository's top,
    // unless it starts with "./": the files are the working folder's.
    std::vector<std::string> paths = files;
    // "a.sql" becomes "./a.sql", and "./b.sql" is left as it is.
    if (op == Operation::Show || op == Operation::ShowVersion)
        for (std::string& path : paths)
            if (path.rfind("./", 0) != 0)
                path = "./" + path;
    Result result = RunTool(std::string(settings.tool), Arguments(settings.Template(op), paths, comment, version),
                            std::string(settings.folder));
    // Set after the run, so Message can name the operation that failed.
    result.action = ActionOf(op);
    return result;
}

namespace {

// A path the tool C-quoted ("a b.sql" or "\303\251.sql") as it is.
std::string Unquote(const std::string& path)
{
    // Anything not wrapped in double quotes is returned as it is; "\"a b.sql\"" becomes a b.sql.
    if (path.size() < 2 || path.front() != '"' || path.back() != '"')
        return path;
    std::string plain;
    for (size_t i = 1; i + 1 < path.size(); i++) {
        char c = path[i];
        // A backslash right before the closing quote is kept as it is. An escape not listed below,
        // such as \" or \\, gives the character after the backslash.
        if (c == '\\' && i + 2 < path.size()) {
            c = path[++i];
            if (c >= '0' && c <= '7') {
                int value = 0;
                // Takes up to three octal digits and never the closing quote; "\101" gives 1*64 +
                // 0*8 + 1 = 65. i then stands one past the last digit, and the decrement lets the
                // outer loop's increment land there.
                for (int n = 0; n < 3 && i + 1 < path.size() && path[i] >= '0' && path[i] <= '7'; n++, i++)
                    value = value * 8 + (path[i] - '0');
                i--;
                c = static_cast<char>(value);
            } else if (c == 'n') {
                c = '\n';
            } else if (c == 't') {
                c = '\t';
            } else if (c == 'a') {
                c = '\a';
            } else if (c == 'b') {
                c = '\b';
            } else if (c == 'f') {
                c = '\f';
            } else if (c == 'r') {
                c = '\r';
            } else if (c == 'v') {
                c = '\v';
            }
        }
        plain += c;
    }
    return plain;
}

}  // namespace

std::string FolderPrefix(const Settings& settings)
{
    // Any failure gives an empty prefix, which FolderRelative treats as the repository's top.
    const Result result = Run(settings, Operation::Prefix);
    if (!result.Succeeded())
        return std::string();
    std::string prefix = result.output.substr(0, result.output.find('\n'));
    if (!prefix.empty() && prefix.back() == '\r')
        prefix.pop_back();
    // "sql/scripts" becomes "sql/scripts/"; at the repository's top the output is empty and stays
    // empty, so every path matches.
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    return prefix;
}

std::string FolderRelative(const std::string& prefix, const std::string& listed)
{
    const std::string path = Unquote(listed);
    // With prefix "sql/", "sql/a.sql" gives "a.sql" and "doc/x.txt" gives an empty string, which
    // callers read as outside the folder.
    if (path.compare(0, prefix.size(), prefix) != 0)
        return std::string();
    return path.substr(prefix.size());
}

std::vector<std::string> ChangedFiles(const Settings& settings)
{
    std::vector<std::string> changed;
    const Result result = Run(settings, Operation::Status);
    // Nothing listed: where the folder lies in the repository need not be asked.
    if (!result.Succeeded() || result.output.find_first_not_of(" \r\n") == std::string::npos)
        return changed;
    const std::string prefix = FolderPrefix(settings);
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line)) {
        // "XY path", or "XY old -> new" for a rename.
        // Files the tool does not keep ("??") are not checked out.
        if (line.size() < 4 || line.compare(0, 2, "??") == 0)
            continue;
        // In " M sql/a.sql" the path starts after the two status letters and a space; in "R  old
        // -> new" only the new path is kept.
        std::string path = line.substr(3);
        const size_t arrow = path.find(" -> ");
        if (arrow != std::string::npos)
            path = path.substr(arrow + 4);
        path = FolderRelative(prefix, path);
        if (!path.empty())
            changed.push_back(path);
    }
    return changed;
}

namespace {

std::vector<std::string> OutputLines(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Empty lines are dropped, so an empty output gives no lines.
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

bool Contains(const std::vector<std::string>& list, const std::string& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Kept files changed upstream too: getting the rest would move the branch
// under them, and their text checked in then would undo upstream's change.
Result KeptBack(const std::vector<std::string>& kept)
{
    // Exit code 1 makes the result a failure; keptFiles lets the caller see which files held it
    // back.
    Result refused;
    refused.started = true;
    refused.exitCode = 1;
    refused.keptFiles = kept;
    std::string names;
    for (const std::string& file : kept)
        names += (names.empty() ? "\"" : ", \"") + file + "\"";
    const bool bOne = kept.size() == 1;
    refused.output = "The latest version was not got: " +
                     (bOne ? names + " has been changed both here and in the remote repository, and it was not "
                                     "replaced."
                           : "these files have been changed both here and in the remote repository, and were not "
                             "replaced: " + names + ".") +
                     " Nothing was changed: the files and the branch are as they were. To get the latest version, "
                     "get again and replace " + (bOne ? "it" : "them") + " (keep a copy of your changes first), or "
                     "check " + (bOne ? "it" : "them") + " in and join your changes with the remote's (for example "
                     "with git pull in the working folder).";
    return refused;
}

// The branch and its upstream went apart: said in plain words, not the tool's.
Result WentApart()
{
    Result apart;
    apart.started = true;
    apart.exitCode = 1;
    apart.output = "The latest version cannot be got: this working folder has checked-in changes that the remote "
                   "does not have, and the remote has changes this folder does not. Get Latest only brings changes "
                   "that follow on from this folder's; join the two first (for example with git pull in the working "
                   "folder). Nothing here was changed.";
    return apart;
}

}  // namespace

Result GetLatest(const Settings& settings, ReplaceWritable choice,
                 const std::function<ReplaceAnswer(const std::string& file)>& askReplace,
                 const std::vector<std::string>* onlyFiles)
{
    const Result upstream = Run(settings, Operation::Upstream);
    const std::vector<std::string> upstreamLines = OutputLines(upstream.output);
    // No upstream, or none named, is reported as nothing to get, with the remotes and the
    // checked-out branch for NothingToGetMessage.
    if (!upstream.Succeeded() || upstreamLines.empty()) {
        Result nothing;
        nothing.started = true;
        nothing.exitCode = 0;
        nothing.nothingToGet = true;
        // The remotes the branch could follow are worth naming: the user
        // then knows it is the branch that needs setting up, not the folder.
        const Result remotes = Run(settings, Operation::Remotes);
        if (remotes.Succeeded())
            nothing.remotes = OutputLines(remotes.output);
        const Result branch = Run(settings, Operation::Branch);
        if (const std::vector<std::string> lines = OutputLines(branch.output); branch.Succeeded() && !lines.empty())
            nothing.branch = lines.front();
        return nothing;
    }
    // The first line of the upstream output is passed as {version} to the change listing and to
    // the follows-on check.
    const std::string& version = upstreamLines.front();
    const Result fetch = Run(settings, Operation::Fetch);
    if (!fetch.Succeeded())
        return fetch;
    const Result changes = Run(settings, Operation::UpstreamChanges, {}, "", version);
    if (!changes.Succeeded())
        return changes;
    // The files below the working folder, relative to it; the branch moves
    // as a whole, so files outside it count among the others changed.
    const std::string prefix = FolderPrefix(settings);
    std::vector<std::string> upstreamChanged;
    size_t nChangedOutside = 0;
    for (const std::string& listed : OutputLines(changes.output)) {
        const std::string file = FolderRelative(prefix, listed);
        if (file.empty())
            nChangedOutside++;
        else
            upstreamChanged.push_back(file);
    }
    // Getting some files at upstream's version without the rest would leave
    // them looking like changes made here: the branch moves as a whole.
    bool bMoveBranch = onlyFiles == nullptr;
    // Only chosen files among those changed upstream count.
    if (!bMoveBranch) {
        size_t nChosen = 0;
        for (const std::string& file : upstreamChanged)
            nChosen += Contains(*onlyFiles, file) ? 1 : 0;
        // Upstream changed a.sql, b.sql and one file outside the folder: choosing {a.sql} gives 1
        // < 3 and is refused; with nothing outside, choosing both moves the branch. When no chosen
        // file is among them, only the chosen local changes are settled and nothing is got.
        if (nChosen > 0 && nChosen < upstreamChanged.size() + nChangedOutside) {
            Result refused;
            refused.started = true;
            refused.exitCode = 1;
            refused.output = "The remote repository changed other files together with the chosen ones: tick \"$/\" "
                             "to get the latest version of every file.";
            return refused;
        }
        bMoveBranch = nChosen > 0;
    }
    // With nothing changed upstream there is no get even when the branch may move.
    const bool bGet = bMoveBranch && upstreamChanged.size() + nChangedOutside > 0;
    // Known before anything is asked or replaced: a file replaced for a get
    // that cannot happen would lose its change for nothing.
    if (bGet) {
        const Result followsOn = Run(settings, Operation::FollowsOn, {}, "", version);
        // Exit code 1 from the check is read as the branch not following on; any other failure is
        // returned as the tool gave it.
        if (followsOn.started && !followsOn.timedOut && followsOn.exitCode == 1)
            return WentApart();
        if (!followsOn.Succeeded())
            return followsOn;
    }
    std::vector<std::string> replaced;
    std::vector<std::string> kept;
    // Only local changes, limited to the chosen files when a choice was given, are asked about.
    for (const std::string& file : ChangedFiles(settings)) {
        if (onlyFiles != nullptr && !Contains(*onlyFiles, file))
            continue;
        ReplaceAnswer answer = ReplaceAnswer::Keep;
        // The Replace choice replaces without asking; Ask without a callback keeps the file.
        if (choice == ReplaceWritable::Replace)
            answer = ReplaceAnswer::Replace;
        else if (choice == ReplaceWritable::Ask && askReplace)
            answer = askReplace(file);
        // A cancel returns before any file has been reverted.
        if (answer == ReplaceAnswer::Cancel) {
            Result cancelled;
            cancelled.started = true;
            cancelled.exitCode = 0;
            cancelled.cancelled = true;
            return cancelled;
        }
        if (answer == ReplaceAnswer::Replace) {
            replaced.push_back(file);
            continue;
        }
        // Under Merge a kept file never stops the get; otherwise a kept file that upstream changed
        // does, once the branch is to move.
        if (choice != ReplaceWritable::Merge && bMoveBranch && Contains(upstreamChanged, file)) {
            kept.push_back(file);
            // Nothing will be got: the other answers would change nothing.
            if (choice == ReplaceWritable::Ask)
                break;
        }
    }
    if (!kept.empty())
        return KeptBack(kept);
    // Reverts run before the get, so the get finds those files unchanged.
    if (!replaced.empty()) {
        Result revert = Run(settings, Operation::Revert, replaced);
        if (!revert.Succeeded())
            return revert;
    }
    Result got;
    got.started = true;
    got.exitCode = 0;
    // When there is nothing to get, got stays a success built by hand.
    if (bGet)
        got = Run(settings, Operation::Get);
    if (!got.Succeeded()) {
        // A tool failure that mentions "fast-forward" is reported as the branch and upstream
        // having gone apart.
        if (got.started && !got.timedOut && got.output.find("fast-forward") != std::string::npos)
            return WentApart();
        return got;
    }
    got.gotFiles = replaced;
    // gotFiles lists the replaced files plus, when the branch moved, each file in the folder that
    // upstream changed, each once.
    if (bMoveBranch)
        for (const std::string& file : upstreamChanged)
            if (!Contains(got.gotFiles, file))
                got.gotFiles.push_back(file);
    return got;
}

std::string MissingIdentity(const Settings& settings)
{
    for (Operation op : {Operation::AuthorIdentity, Operation::CommitterIdentity}) {
        const Result identity = Run(settings, op);
        // A tool that does not start or times out is reported in the words of Message; any other
        // failure means the identity is not set. An empty string means both identities are set.
        if (!identity.started || identity.timedOut)
            return identity.Message();
        if (!identity.Succeeded())
            return "Commits need your name and e-mail address: set them with git config --global user.name "
                   "\"Your Name\" and git config --global user.email you@example.org, then try again.";
    }
    return std::string();
}

CString ProjectFolder(const Settings& settings, const CString& strProject)
{
    CString relative = strProject;
    // "$/sub/dir" and "sub/dir" both give folder + "/sub/dir"; "$" and "$/" give the folder
    // itself.
    if (relative.Left(1) == "$")
        relative = relative.Mid(1);
    relative.TrimLeft('/');
    if (relative.IsEmpty())
        return settings.folder;
    return settings.folder + "/" + relative;
}

std::vector<Version> ParseHistory(const std::string& output)
{
    std::vector<Version> versions;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        size_t start = 0;
        // A line needs at least three tabs; the fourth field is the rest of the line, further tabs
        // included, so "h1\tname\twhen\tsubject\tmore" keeps "subject\tmore".
        for (int i = 0; i < 3; i++) {
            const size_t tab = line.find('\t', start);
            if (tab == std::string::npos)
                break;
            fields.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        // Lines with fewer fields, empty ones included, are skipped.
        if (fields.size() != 3)
            continue;
        versions.push_back({fields[0], fields[1], fields[2], line.substr(start)});
    }
    return versions;
}

}  // namespace sourcecontrol

// The project path starts at "$", which ProjectFolder reads as the working folder itself.
CVSSItem::CVSSItem() : m_bstrProjectPath(tw::SysAllocStringUtf8("$")) {}

CVSSItem::~CVSSItem()
{
    ::SysFreeString(m_bstrLocalPath);
    ::SysFreeString(m_bstrProjectPath);
}

int CVSSItem::FileImage(const sourcecontrol::Settings& settings, const std::string& relativePath)
{
    // Each call runs the status operation, and the prefix operation when anything is listed, so
    // every file shown costs one or two tool runs.
    for (const std::string& changed : sourcecontrol::ChangedFiles(settings))
        if (changed == relativePath)
            return 3;
    // 3 for a file listed as changed and 2 for any other.
    return 2;
}
