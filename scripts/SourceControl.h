// Source control through a version-control command-line tool: the tool is
// started without a shell, with an argument vector, in the working folder,
// its output captured, for at most a minute. What it runs for each
// operation is kept under "Software\Corvane\Tarnwick\SourceControl".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/com/Bstr.h"
#include "platform/mfc/CString.h"

namespace sourcecontrol {

constexpr const char* kSettingsKey = "Software\\Corvane\\Tarnwick\\SourceControl";
constexpr int kTimeoutSeconds = 60;

enum class Operation {
    Add, Commit, Get, Revert, History, Show, Status, ShowVersion,
    Init, IsRepository, Upstream, Fetch, UpstreamChanges, AuthorIdentity, CommitterIdentity,
    Prefix, Branch, Remotes, FollowsOn
};

struct Settings {
    CString tool = "git";
    // The working folder; project "$/a/b" is its folder "a/b".
    CString folder;
    // Argument templates, blank-separated words; "{files}" becomes one
    // argument per file, "{file}" the first file and "{comment}" the comment.
    CString add = "add -- {files}";
    CString commit = "commit -m {comment} -- {files}";
    CString get = "pull --ff-only";
    CString revert = "checkout -- {files}";
    CString history = "log --date=iso --format=%h%x09%an%x09%ad%x09%s -- {file}";
    CString show = "show HEAD:{file}";
    // Paths from the repository's top, as the tool lists them; "." keeps
    // the listing to the working folder.
    CString status = "status --porcelain -- .";
    // One version of a file as the history lists it; "{version}" is its id.
    CString showVersion = "show {version}:{file}";
    // A folder that is not yet a repository is made one before scripts go in.
    CString init = "init";
    CString isRepository = "rev-parse --is-inside-work-tree";
    // Where Get gets from; it fails when there is nowhere to get from.
    CString upstream = "rev-parse --abbrev-ref --symbolic-full-name @{u}";
    CString fetch = "fetch --quiet";
    // The files upstream ("{version}") changed since it and this folder parted.
    CString upstreamChanges = "diff --name-only HEAD...{version}";
    // Succeeds when upstream ("{version}") follows on from what is checked
    // in here, fails with exit code 1 when the two went apart.
    CString followsOn = "merge-base --is-ancestor HEAD {version}";
    // Who the commits are made by; each fails while the tool does not know.
    CString authorIdentity = "var GIT_AUTHOR_IDENT";
    CString committerIdentity = "var GIT_COMMITTER_IDENT";
    // Where the working folder lies below the repository's top ("a/b/", or
    // empty at the top): the tool lists paths from the top.
    CString prefix = "rev-parse --show-prefix";
    // The branch checked out and the remotes, said when Get has no upstream.
    CString branch = "symbolic-ref --quiet --short HEAD";
    CString remotes = "remote";

    // The stored values over the defaults; a value not stored keeps its default.
    static Settings Load();
    // FALSE when a value could not be written.
    BOOL Save() const;
    const CString& Template(Operation op) const;
};

struct Result {
    bool started = false;
    bool timedOut = false;
    // Get found no upstream to get from and changed nothing.
    bool nothingToGet = false;
    // With nothingToGet: the branch checked out (empty when none is) and
    // the repository's remotes, as the tool names them.
    std::string branch;
    std::vector<std::string> remotes;
    // What was being done, in the program's words ("check in the files"),
    // for a failure said by Message().
    // The files Get replaced or brought from upstream.
    std::vector<std::string> gotFiles;
    // The files changed here and upstream that the user kept, relative to
    // the working folder: Get then changed nothing and failed, saying so.
    std::vector<std::string> keptFiles;
    // The user cancelled Get at a question: nothing was changed.
    bool cancelled = false;
    std::string action;
    int exitCode = -1;
    std::string output;  // standard output and standard error, as the tool wrote them

    bool Succeeded() const { return started && !timedOut && exitCode == 0; }
    // What to show the user when it failed: what could not be done and the
    // tool's reason, without its "fatal:" and "error:" markers; else why it
    // did not run.
    std::string Message() const;
    // With nothingToGet: why, naming the branch and the remotes as they are;
    // the folder is named only as the working folder of its repository.
    std::string NothingToGetMessage(const std::string& folder) const;
};

std::vector<std::string> Arguments(const CString& strTemplate, const std::vector<std::string>& files,
                                   const std::string& comment, const std::string& version = "");

// Runs the program (looked up on PATH) with the arguments in the folder.
Result RunTool(const std::string& tool, const std::vector<std::string>& args, const std::string& folder,
               int timeoutSeconds = kTimeoutSeconds);

// Runs an operation with the stored settings; files are relative to the working folder.
Result Run(const Settings& settings, Operation op, const std::vector<std::string>& files = {},
           const std::string& comment = "", const std::string& version = "");

// The files the status operation lists as changed, relative to the working
// folder; files of the repository outside the working folder are left out.
std::vector<std::string> ChangedFiles(const Settings& settings);

// Where the working folder lies below its repository's top: "a/b/", or
// empty at the top (or when the tool cannot say).
std::string FolderPrefix(const Settings& settings);
// A path as the tool lists it (from the top, C-quoted when it holds blanks
// or other than ASCII) relative to the working folder; empty when it lies
// outside.
std::string FolderRelative(const std::string& prefix, const std::string& listed);

// What Get does with a file changed in the working folder: Ask asks per
// file, Replace reverts them all first, Skip leaves them and Merge leaves
// them to the tool.
enum class ReplaceWritable { Ask, Replace, Skip, Merge };
// The user's answer about one file changed here.
enum class ReplaceAnswer { Replace, Keep, Cancel };
// Gets the latest version from upstream, moving the folder's branch to it.
// With a list of files only those are replaced or asked about, and the get
// goes ahead only when upstream changed none of the other files (else it
// fails, saying so, with nothing changed). A file changed here and upstream
// that is kept makes it fail with nothing changed: the branch moved under
// it would make the user's text undo upstream's change at the next check-in.
// Asking stops there, and at Cancel. Without an upstream nothing is changed
// and the result says there was nothing to get.
Result GetLatest(const Settings& settings, ReplaceWritable choice,
                 const std::function<ReplaceAnswer(const std::string& file)>& askReplace = {},
                 const std::vector<std::string>* onlyFiles = nullptr);

// Commits need to know who makes them: empty when the tool knows, else one
// sentence saying what to set (or why the tool could not be asked).
std::string MissingIdentity(const Settings& settings);

// The folder of a project path ("$", "$/a/b") below the working folder.
CString ProjectFolder(const Settings& settings, const CString& strProject);

// One version of a file as the history operation lists it.
struct Version {
    std::string id;
    std::string user;
    std::string date;
    std::string comment;
};
std::vector<Version> ParseHistory(const std::string& output);

}  // namespace sourcecontrol

// A source-control item: its local path, its project path ("$" at first)
// and the item it stands for when looked up.
class CVSSItem {
public:
    CVSSItem();
    virtual ~CVSSItem();
    CVSSItem(const CVSSItem&) = delete;
    CVSSItem& operator=(const CVSSItem&) = delete;

    BSTR m_bstrLocalPath = nullptr;
    BSTR m_bstrProjectPath = nullptr;
    void* m_pItem = nullptr;

    // Image of a file node in the project tree: 3 while checked out (changed), else 2.
    static int FileImage(const sourcecontrol::Settings& settings, const std::string& relativePath);
};
