// The console's shorthands as its user types them: what the window's
// connection receives for each, found whatever the letter case, with the
// statement itself kept as typed, and a script file read whole whatever its
// encoding.
#include "tests/session/querywindow/QueryWindowFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/server/BatchRecorder.h"
#include "platform/win32/kernel/SpecialFiles.h"
#include "session/ScriptFileCheck.h"

namespace querytest {
namespace {

class QueryWindowConsoleShorthands : public QueryWindowTest {
protected:
    void SetUp() override
    {
        QueryWindowTest::SetUp();
        window = OpenQueryWindow();
        ASSERT_NE(window, nullptr);
        window->m_pQueryView->SetActiveView(window->m_pQueryView->m_nCommandTab);
        console = window->m_pQueryView->GetCommandView()->GetEditCtrl();
        // Completion lists would take the blanks and Enter typed here.
        console->EnableIntelliSense(FALSE);
        console->SetFocus();
        Pump();
    }
    // The statement typed after the prompt and ended with Enter; the texts
    // the server received for it.
    std::vector<std::string> TypeStatement(const std::string& statement)
    {
        tw::server::BatchRecorder recorder;
        // The console keeps the keys from one statement to the next.
        EXPECT_EQ(::GetFocus(), console->GetSafeHwnd()) << statement;
        TypeKeys(statement);
        input.KeyStroke(VK_RETURN);
        PumpApp();
        EXPECT_TRUE(WaitForCompletion(window)) << statement;
        PumpApp();
        return recorder.Texts();
    }
    CKtvPEditCtrl* console = nullptr;
};

TEST_F(QueryWindowConsoleShorthands, EachShorthandSendsItsStatement)
{
    const struct {
        const char* typed;
        const char* sent;
    } cases[] = {
        {"VIEW Orders;", "sp_help Orders;"},
        {"View dbo.Customers;", "sp_help dbo.Customers;"},
        {"view;", "sp_help;"},
        {"select 1 as viewer;", "select 1 as viewer;"},
        {"!!dir 'C:\\My Files';", "master..xp_cmdshell 'dir ''C:\\My Files''';"},
        {"select 'MiXed!!' as v;", "select 'MiXed!!' as v;"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> sent = TypeStatement(c.typed);
        ASSERT_FALSE(sent.empty()) << c.typed << "\n" << console->GetText();
        EXPECT_EQ(sent.back(), c.sent) << c.typed;
    }
}

TEST_F(QueryWindowConsoleShorthands, ThreeMarksRunAScriptFileReadWhole)
{
    // UTF-16 with its byte-order mark, longer than any line buffer.
    std::string script = "select N'caf\xC3\xA9' as word";
    script += std::string(5000, ' ');
    std::u16string wide = u"\xFEFF";
    wide += u"select N'caf\u00e9' as word";
    wide += std::u16string(5000, u' ');
    {
        std::ofstream out("wide-script.sql", std::ios::binary);
        out.write(reinterpret_cast<const char*>(wide.data()), static_cast<std::streamsize>(wide.size() * 2));
    }
    const std::vector<std::string> sent = TypeStatement("!!!wide-script.sql;");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), script);
    ASSERT_EQ(ResultGrids(window).size(), 1u);
    EXPECT_EQ(Cells(ResultGrids(window)[0]), (std::vector<std::vector<std::string>>{{"caf\xC3\xA9"}}));

    // A file that is not there is said so, and nothing is sent.
    WindowAnswers answers;
    tw::server::BatchRecorder recorder;
    TypeKeys("!!!no-such-script.sql;");
    input.KeyStroke(VK_RETURN);
    PumpApp();
    EXPECT_EQ(answers.shown, 1) << console->GetText();
    EXPECT_TRUE(recorder.Texts().empty());
}

// A name that is no file, or a file larger than a script may be, is
// refused at once in the words File > Open refuses it with: nothing waits
// for a writer, nothing is read, nothing is sent.
TEST_F(QueryWindowConsoleShorthands, ThreeMarksRefuseANameThatIsNoFileOrTooLarge)
{
    const std::string bound = tw::MegabytesText(uint64_t(tw::session::ScriptFileBound()));
    const std::string huge = tw::MegabytesText(uint64_t(tw::session::ScriptFileBound()) + (1u << 20));
    const struct {
        const char* name;
        std::function<void(const char*)> make;
        std::string told;
    } cases[] = {
        {"pipe-script.sql", [](const char* name) { ASSERT_EQ(mkfifo(name, 0600), 0); },
         "\"pipe-script.sql\" cannot be opened as a script: it is a named pipe, not a file."},
        {"folder-script.sql", [](const char* name) { std::filesystem::create_directory(name); },
         "\"folder-script.sql\" cannot be opened as a script: it is a folder, not a file."},
        {"zero-script.sql", [](const char* name) { std::filesystem::create_symlink("/dev/zero", name); },
         "\"zero-script.sql\" cannot be opened as a script: it is a device, not a file."},
        {"loop-script.sql", [](const char* name) { std::filesystem::create_symlink(name, name); },
         "\"loop-script.sql\" cannot be opened as a script: Too many levels of symbolic links."},
        {"huge-script.sql",
         [](const char* name) {
             std::ofstream(name, std::ios::binary) << "select 1\n";
             std::filesystem::resize_file(name, std::uintmax_t(tw::session::ScriptFileBound()) + (1u << 20));
         },
         "The file \"huge-script.sql\" is too large to open: it is " + huge + ", and a script may be at most " + bound +
             ", so that the program keeps memory for running queries and showing their results."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(c.name);
        c.make(c.name);
        WindowAnswers answers;
        tw::server::BatchRecorder recorder;
        TypeKeys(std::string("!!!") + c.name + ";");
        input.KeyStroke(VK_RETURN);
        PumpApp();
        ASSERT_EQ(answers.shown, 1) << console->GetText();
        EXPECT_EQ(answers.texts.front(), c.told);
        EXPECT_TRUE(recorder.Texts().empty());
        // Nothing ran, and the console takes the next statement.
        const std::string text = static_cast<LPCTSTR>(console->GetText());
        EXPECT_EQ(text.substr(text.rfind(c.name)), std::string(c.name) + ";\nThe script file was not run.\nSQL> ") << text;
        std::filesystem::remove_all(c.name);
    }
}

// A file in an encoding the program does not read (UTF-32), or UTF-16 with
// bytes that are no text, is refused in the words File > Open uses: nothing
// is sent, so no script runs other than the one in the file. Sound UTF-16
// runs without a word.
TEST_F(QueryWindowConsoleShorthands, ThreeMarksRefuseAFileWhoseTextCannotBeReadAsItIs)
{
    const std::string notRead = "\"enc.sql\" cannot be opened as a script: it is in UTF-32 (%s), an encoding the "
                                "program does not read. Save it as UTF-8 or UTF-16 and open it again.";
    auto refusedAs = [&](const char* order) {
        std::string text = notRead;
        return text.replace(text.find("%s"), 2, order);
    };
    const std::string notRun = " Running it would send \"\xEF\xBF\xBD\" in their place.";
    const struct {
        const char* name;
        std::string bytes;
        std::string told;  // empty: it runs
    } cases[] = {
        {"UTF-32 little-endian with its mark", std::string("\xFF\xFE\0\0s\0\0\0e\0\0\0l\0\0\0", 16), refusedAs("little-endian")},
        {"UTF-32 big-endian with its mark", std::string("\0\0\xFE\xFF\0\0\0s\0\0\0e\0\0\0l", 16), refusedAs("big-endian")},
        {"UTF-32 little-endian without a mark", std::string("s\0\0\0e\0\0\0l\0\0\0", 12), refusedAs("little-endian")},
        {"UTF-32 big-endian without a mark", std::string("\0\0\0s\0\0\0e\0\0\0l", 12), refusedAs("big-endian")},
        {"UTF-16 with a lone high surrogate", std::string("\xFF\xFE" "s\0\x3D\xD8" "1\0", 8),
         "\"enc.sql\" holds bytes that are not UTF-16 text: a lone surrogate 0xD83D at byte 5." + notRun},
        {"UTF-16 with a lone low surrogate", std::string("\xFE\xFF\0s\xDE\x00\0" "1", 8),
         "\"enc.sql\" holds bytes that are not UTF-16 text: a lone surrogate 0xDE00 at byte 5." + notRun},
        {"UTF-16 with an odd last byte", std::string("\xFF\xFE" "s\0" "1\0" "2", 7),
         "\"enc.sql\" holds bytes that are not UTF-16 text: an odd last byte 0x32 at byte 7." + notRun},
        {"UTF-16 with a pair", std::string("\xFF\xFE" "s\0\x3D\xD8\x00\xDE", 8), ""},
        {"UTF-16 without a mark", std::string("s\0e\0l\0", 6), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream("enc.sql", std::ios::binary) << c.bytes;
        WindowAnswers answers;
        tw::server::BatchRecorder recorder;
        TypeKeys("!!!enc.sql;");
        input.KeyStroke(VK_RETURN);
        PumpApp();
        if (c.told.empty()) {
            EXPECT_TRUE(WaitForCompletion(window));
            PumpApp();
            EXPECT_EQ(answers.shown, 0) << (answers.texts.empty() ? "" : answers.texts.front());
            EXPECT_FALSE(recorder.Texts().empty());
            continue;
        }
        ASSERT_EQ(answers.shown, 1) << console->GetText();
        EXPECT_EQ(answers.texts.front(), c.told);
        EXPECT_TRUE(recorder.Texts().empty());
        const std::string text = static_cast<LPCTSTR>(console->GetText());
        EXPECT_EQ(text.substr(text.rfind("enc.sql")), "enc.sql;\nThe script file was not run.\nSQL> ") << text;
    }
    std::filesystem::remove("enc.sql");
}

}  // namespace
}  // namespace querytest
