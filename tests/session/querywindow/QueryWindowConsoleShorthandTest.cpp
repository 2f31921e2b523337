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

}  // namespace
}  // namespace querytest
