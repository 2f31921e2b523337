// Source control through the command-line tool: argument templates, the tool
// run without a shell in the working folder, and the operations on a
// temporary git repository.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scripts/SourceControl.h"
#include "tests/support/window/HeadlessWindowTest.h"
#include "ui/frames/KtvPRegistry.h"

namespace scriptstest {
namespace {

namespace sc = sourcecontrol;
namespace fs = std::filesystem;

// Binary mode returns "\r\n" endings byte for byte, as the Show and Revert checks below need.
std::string ReadSourceFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, so the file is flushed and closed at the end of the statement, before
// any tool reads it; binary mode keeps "\r\n" as written.
void WriteSourceFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Each case pairs a template and its fillings with the argument vector it must give. The cases
// show that {files} gives one argument per file, even a name with a space in it. {comment} stays
// one argument with its shell characters left as text, {file} takes only the first file, and runs
// of spaces between words vanish. {files} with no files adds nothing.
TEST(SourceControlArguments, TemplatesExpandIntoOneArgumentPerWordAndFile)
{
    // tmpl is the template, files and comment fill its placeholders, and args is the vector
    // expected back.
    struct Case {
        const char* tmpl;
        std::vector<std::string> files;
        std::string comment;
        std::vector<std::string> args;
    } cases[] = {
        {"add -- {files}", {"a.sql", "b c.sql"}, "", {"add", "--", "a.sql", "b c.sql"}},
        {"commit -m {comment} -- {files}", {"a.sql"}, "fix it; rm -rf $HOME", {"commit", "-m", "fix it; rm -rf $HOME", "--", "a.sql"}},
        {"show HEAD:{file}", {"db/dbo.t.sql", "other"}, "", {"show", "HEAD:db/dbo.t.sql"}},
        {"log --format=%h%x09%s -- {file}", {"x.sql"}, "", {"log", "--format=%h%x09%s", "--", "x.sql"}},
        {"  pull   --ff-only ", {}, "", {"pull", "--ff-only"}},
        {"add -- {files}", {}, "", {"add", "--"}},
    };
    // The template is streamed into the failure message so that a failing case names itself.
    for (const Case& c : cases)
        EXPECT_EQ(sc::Arguments(c.tmpl, c.files, c.comment), c.args) << c.tmpl;
}

class SourceControlTest : public tw::test::HeadlessWindowTest {
protected:
    // Each test starts from an empty "vcs" folder; remove_all clears whatever an earlier run left
    // there.
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        // An absolute path is needed because the pwd check below compares the tool's printed
        // folder with root.string().
        root = fs::absolute("vcs");
        fs::remove_all(root);
        fs::create_directories(root);
    }

    // A git repository with a user of its own, as the working folder.
    sc::Settings Repository(const fs::path& folder)
    {
        // The folder must exist before git can run in it as its working folder.
        fs::create_directories(folder);
        sc::Settings settings;
        settings.folder = folder.string().c_str();
        // init runs first because config without a global option writes into the repository it is
        // run in. The user name and email therefore go into this repository only, and commits here
        // need no identity from elsewhere.
        for (std::vector<std::string> args : {std::vector<std::string>{"init", "-q"},
                                              {"config", "user.name", "Tester"},
                                              {"config", "user.email", "tester@example.org"}})
            EXPECT_TRUE(sc::RunTool("git", args, folder.string()).Succeeded());
        // Only folder is set; every other setting keeps its value from a default-constructed
        // Settings.
        return settings;
    }

    // Absolute path of the scratch folder, made empty again by SetUp for each test.
    fs::path root;
};

// Plain programs stand in for the tool. The test checks that arguments arrive whole and that the
// program starts in the given folder. A failure must keep its exit code and error text, a missing
// program or folder must never start, and a time limit must stop a long run.
TEST_F(SourceControlTest, TheToolGetsItsArgumentsAsTheyAreInTheFolder)
{
    // printf repeats "%s|" for each remaining argument. The output "a b|$HOME|'q'|`x`|" shows no
    // word splitting, variable expansion, quote removal or command substitution took place.
    sc::Result result = sc::RunTool("printf", {"%s|", "a b", "$HOME", "'q'", "`x`"}, root.string());
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(result.output, "a b|$HOME|'q'|`x`|");

    result = sc::RunTool("pwd", {}, root.string());
    EXPECT_EQ(result.output, root.string() + "\n");

    // sh writes "refused" to standard error and exits with 3. Message is expected to give that
    // text without its trailing newline.
    result = sc::RunTool("sh", {"-c", "echo refused >&2; exit 3"}, root.string());
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.Message(), "refused");

    // Message must name the program that could not be started.
    result = sc::RunTool("no-such-tool-here", {}, root.string());
    EXPECT_FALSE(result.started);
    EXPECT_NE(result.Message().find("no-such-tool-here"), std::string::npos);

    result = sc::RunTool("pwd", {}, (root / "missing").string());
    EXPECT_FALSE(result.started) << "a missing working folder";

    // The final argument is the time limit; against a limit of 1, the thirty-second sleep must be
    // stopped and reported as timed out.
    result = sc::RunTool("sleep", {"30"}, root.string(), 1);
    EXPECT_TRUE(result.timedOut);
    EXPECT_FALSE(result.Succeeded());
}

TEST_F(SourceControlTest, SettingsComeFromTheRegistryOverTheDefaults)
{
    // Removing the stored key makes Load fall back to its defaults, which the first three checks
    // pin down.
    CKtvPRegistry(FALSE, FALSE).DeleteKey(sc::kSettingsKey);
    sc::Settings settings = sc::Settings::Load();
    EXPECT_STREQ(settings.tool, "git");
    EXPECT_STREQ(settings.Template(sc::Operation::Status), "status --porcelain -- .");
    EXPECT_STREQ(settings.Template(sc::Operation::Get), "pull --ff-only");

    settings.folder = "/work/scripts";
    settings.get = "fetch";
    // After the save, values that were stored win on Load, and values that were never stored, such
    // as the commit template, keep their defaults.
    ASSERT_TRUE(settings.Save());
    const sc::Settings loaded = sc::Settings::Load();
    EXPECT_STREQ(loaded.folder, "/work/scripts");
    EXPECT_STREQ(loaded.Template(sc::Operation::Get), "fetch");
    EXPECT_STREQ(loaded.Template(sc::Operation::Commit), "commit -m {comment} -- {files}");
    // ProjectFolder maps a "$/..." project path onto the working folder: "$/TarnSample/dbo" under
    // "/work/scripts" gives "/work/scripts/TarnSample/dbo", and "$" alone gives the folder itself.
    EXPECT_STREQ(sc::ProjectFolder(loaded, "$/TarnSample/dbo"), "/work/scripts/TarnSample/dbo");
    EXPECT_STREQ(sc::ProjectFolder(loaded, "$"), "/work/scripts");
}

// Add and commit, then a change seen as checked out, its history, the
// committed text, and the change undone.
TEST_F(SourceControlTest, OperationsOnAGitRepository)
{
    const sc::Settings settings = Repository(root / "work");
    fs::create_directories(root / "work" / "TarnSample");
    const std::string file = "TarnSample/dbo.t.sql";
    // The "\r\n" ending is deliberate, because Show must later return the committed text byte for
    // byte.
    WriteSourceFile(root / "work" / file, "create table t (a int)\r\n");
    ASSERT_TRUE(sc::Run(settings, sc::Operation::Add, {file}).Succeeded());
    const sc::Result commit = sc::Run(settings, sc::Operation::Commit, {file}, "first version");
    ASSERT_TRUE(commit.Succeeded()) << commit.Message();
    // Straight after the commit, nothing in the working folder may count as changed.
    EXPECT_TRUE(sc::ChangedFiles(settings).empty());
    EXPECT_EQ(CVSSItem::FileImage(settings, file), 2);

    WriteSourceFile(root / "work" / file, "create table t (a int, b int)\r\n");
    EXPECT_EQ(sc::ChangedFiles(settings), std::vector<std::string>{file});
    EXPECT_EQ(CVSSItem::FileImage(settings, file), 3);
    ASSERT_TRUE(sc::Run(settings, sc::Operation::Commit, {file}, "second: b added").Succeeded());

    // History is parsed newest first, so versions[0] holds the second commit.
    const sc::Result log = sc::Run(settings, sc::Operation::History, {file});
    const std::vector<sc::Version> versions = sc::ParseHistory(log.output);
    ASSERT_EQ(versions.size(), 2u) << log.output;
    EXPECT_EQ(versions[0].comment, "second: b added");
    EXPECT_EQ(versions[1].comment, "first version");
    // The user name comes from the repository's own user.name, set in Repository.
    EXPECT_EQ(versions[0].user, "Tester");
    EXPECT_FALSE(versions[0].id.empty());

    // The working file is changed before Show so that Show is seen to read the committed text and
    // not the disk. Revert then has to put that committed text back.
    WriteSourceFile(root / "work" / file, "drop table t\r\n");
    const sc::Result show = sc::Run(settings, sc::Operation::Show, {file});
    EXPECT_EQ(show.output, "create table t (a int, b int)\r\n");
    ASSERT_TRUE(sc::Run(settings, sc::Operation::Revert, {file}).Succeeded());
    EXPECT_EQ(ReadSourceFile(root / "work" / file), "create table t (a int, b int)\r\n");

    // Showing a file that was never committed must fail. Its message must begin with the program's
    // own sentence and contain none of git's "fatal:" text.
    const sc::Result failed = sc::Run(settings, sc::Operation::Show, {"no/such.sql"});
    EXPECT_FALSE(failed.Succeeded());
    EXPECT_EQ(failed.Message().find("Could not read the checked-in version of the file."), 0u) << failed.Message();
    EXPECT_EQ(failed.Message().find("fatal:"), std::string::npos) << failed.Message();
}

// Get brings another working folder's commits; a file changed here stops it.
TEST_F(SourceControlTest, GetBringsTheLatestVersion)
{
    // origin has its own user; copy is a clone of it, so Get on copy pulls what origin commits.
    const sc::Settings origin = Repository(root / "origin");
    WriteSourceFile(root / "origin" / "a.sql", "select 1\n");
    // Only the Commit after this Add is checked; a failed Add would show up there.
    sc::Run(origin, sc::Operation::Add, {"a.sql"});
    ASSERT_TRUE(sc::Run(origin, sc::Operation::Commit, {"a.sql"}, "one").Succeeded());
    ASSERT_TRUE(sc::RunTool("git", {"clone", "-q", (root / "origin").string(), "copy"}, root.string()).Succeeded());
    // copy sets only its folder, because it never commits.
    sc::Settings copy;
    copy.folder = (root / "copy").string().c_str();

    WriteSourceFile(root / "origin" / "a.sql", "select 2\n");
    ASSERT_TRUE(sc::Run(origin, sc::Operation::Commit, {"a.sql"}, "two").Succeeded());
    const sc::Result get = sc::Run(copy, sc::Operation::Get);
    ASSERT_TRUE(get.Succeeded()) << get.Message();
    EXPECT_EQ(ReadSourceFile(root / "copy" / "a.sql"), "select 2\n");

    // origin moves on while copy's a.sql carries a change of its own, so Get must fail and leave
    // that text in place.
    WriteSourceFile(root / "origin" / "a.sql", "select 3\n");
    ASSERT_TRUE(sc::Run(origin, sc::Operation::Commit, {"a.sql"}, "three").Succeeded());
    WriteSourceFile(root / "copy" / "a.sql", "select 'mine'\n");
    EXPECT_FALSE(sc::Run(copy, sc::Operation::Get).Succeeded()) << "a changed file is not overwritten";
    EXPECT_EQ(ReadSourceFile(root / "copy" / "a.sql"), "select 'mine'\n");
}

// Get with a file changed here that the other side changed too, for each
// "Replace writable" choice: a file kept (Skip, or No) keeps its text and
// nothing is got, so that the branch never moves under it; Merge leaves it
// to the tool, which refuses.
TEST_F(SourceControlTest, GetLatestPerReplaceWritableChoice)
{
    // Both files start as "1\n" in one commit. Every clone is made before origin moves both files
    // to "2\n", so each clone is exactly one commit behind.
    const sc::Settings origin = Repository(root / "origin");
    for (const char* name : {"a.sql", "b.sql"})
        WriteSourceFile(root / "origin" / name, "1\n");
    sc::Run(origin, sc::Operation::Add, {"a.sql", "b.sql"});
    ASSERT_TRUE(sc::Run(origin, sc::Operation::Commit, {"a.sql", "b.sql"}, "one").Succeeded());
    // choice is the "Replace writable" setting and answer is the callback's reply. got says
    // whether Get succeeds and b.sql moves on, a is the text a.sql must end with, and asked lists
    // the files the callback must see.
    struct Case {
        const char* name;
        sc::ReplaceWritable choice;
        bool answer;
        bool got;
        const char* a;
        std::vector<std::string> asked;
    } cases[] = {
        {"replace", sc::ReplaceWritable::Replace, false, true, "2\n", {}},
        {"skip", sc::ReplaceWritable::Skip, false, false, "mine\n", {}},
        {"merge", sc::ReplaceWritable::Merge, false, false, "mine\n", {}},
        {"ask-yes", sc::ReplaceWritable::Ask, true, true, "2\n", {"a.sql"}},
        {"ask-no", sc::ReplaceWritable::Ask, false, false, "mine\n", {"a.sql"}},
    };
    // Every copy is made before the other side's change.
    for (const Case& c : cases)
        ASSERT_TRUE(sc::RunTool("git", {"clone", "-q", (root / "origin").string(), c.name}, root.string()).Succeeded());
    for (const char* name : {"a.sql", "b.sql"})
        WriteSourceFile(root / "origin" / name, "2\n");
    ASSERT_TRUE(sc::Run(origin, sc::Operation::Commit, {"a.sql", "b.sql"}, "two").Succeeded());
    // In each clone a.sql conflicts with origin's change, and new.sql is untracked. b.sql is left
    // untouched, so it shows whether the branch moved.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sc::Settings copy;
        copy.folder = (root / c.name).string().c_str();
        WriteSourceFile(root / c.name / "a.sql", "mine\n");
        WriteSourceFile(root / c.name / "new.sql", "untracked\n");
        std::vector<std::string> asked;
        // The callback records every file it is asked about; only the Ask cases expect a call, and
        // just once, for a.sql.
        const sc::Result get = sc::GetLatest(copy, c.choice, [&](const std::string& file) {
            asked.push_back(file);
            return c.answer ? sc::ReplaceAnswer::Replace : sc::ReplaceAnswer::Keep;
        });
        EXPECT_EQ(get.Succeeded(), c.got) << get.Message();
        EXPECT_EQ(ReadSourceFile(root / c.name / "a.sql"), c.a);
        // b.sql reaches "2\n" only when Get succeeded: where a file is kept, nothing at all is
        // got.
        EXPECT_EQ(ReadSourceFile(root / c.name / "b.sql"), c.got ? "2\n" : "1\n");
        // The untracked file must survive under every choice.
        EXPECT_EQ(ReadSourceFile(root / c.name / "new.sql"), "untracked\n");
        EXPECT_EQ(asked, c.asked);
        // Only Skip, or Ask answered with Keep, lists a.sql as kept; Replace overwrites it, and
        // Merge fails without listing it.
        const bool bKept = c.choice == sc::ReplaceWritable::Skip || (c.choice == sc::ReplaceWritable::Ask && !c.answer);
        EXPECT_EQ(get.keptFiles, bKept ? std::vector<std::string>{"a.sql"} : std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace scriptstest
