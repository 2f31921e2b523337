// A script typed into the query window key by key on the X desktop, Return
// at each row's end, the completion list opening as it does for a user:
// saved and read back, the file holds every character typed and nothing
// else. Words typed whole stay as typed, and a string that runs over rows is
// text to its end, for the list and the colours alike.
#include <fstream>
#include <iterator>

#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {
namespace {

constexpr uint32_t kStringDarkRed = 0x800000;

class DesktopTypingTest : public DesktopHarnessTest {};

struct TypedRow {
    const char* text;
    bool listOpen;  // the completion list is open when Return comes
};

// Rows whose last word the list once replaced by a longer entry are marked:
// the test waits for the list there, as a user sees it, before Return.
const TypedRow kScript[] = {
    {"use TarnSample", true},
    {"go", false},
    {"set nocount on", false},
    {"declare @n int", true},
    {"declare @t text", true},
    {"begin tran", true},
    {"select CustomerID, City from Customers where City = 'London'", false},
    {"union all", true},
    {"select CustomerID, City from Customers where City = 'Paris'", false},
    {"commit", true},
    {"go", false},
    {"create table t1 (a int, b varchar(10), check (a > 0), primary key (a))", false},
    {"go", false},
    {"create view v1 as select a from t1", false},
    {"go", false},
    {"create proc p1 as set rowcount 1", false},
    {"go", false},
    {"select N'note: ask", false},
    {"the Cust", false},
    {"done' as x", false},
    {"/* a comment", false},
    {"over rows: select Cust */", false},
    {"exec", true},
    {"p1", false},
    {"use master", true},
};

TEST_F(DesktopTypingTest, AScriptTypedKeyByKeyIsSavedAsTyped)
{
    const fs::path script = folder / "typed.sql";
    std::ofstream(script, std::ios::binary).flush();
    std::vector<std::string> steps = Steps(kLogOn, OpenScript(script));
    std::string expected;
    for (size_t i = 0; i < std::size(kScript); ++i) {
        const TypedRow& row = kScript[i];
        steps.push_back(std::string("type ") + row.text);
        expected += row.text;
        if (row.listOpen)
            steps.push_back("see focus: ListBox");
        if (std::string(row.text) == "the Cust")
            steps.push_back("shot string.xwd");
        if (i + 1 == std::size(kScript))
            break;
        steps.push_back("key Return");
        if (row.listOpen)
            steps.push_back("gone focus: ListBox");
        expected += "\n";
    }
    steps = Steps(steps, {"key Escape", "gone focus: ListBox", "shot typed.xwd", "key ctrl+s",
                          "see query window: (embedded) - typed.sql", "close", "end"});
    const DesktopRun run = Run(steps);
    ASSERT_EQ("0\n", run.exit) << Report(run);

    std::string saved = DesktopFileText(script);
    // The program's own line end is CR LF: it stands for each Return.
    for (size_t at = saved.find("\r\n"); at != std::string::npos; at = saved.find("\r\n", at))
        saved.erase(at, 1);
    EXPECT_EQ(saved, expected);
    ExpectOnScreen("string.xwd");
    ExpectOnScreen("typed.xwd");
    ExpectPaintClean(run);
}

}  // namespace
}  // namespace tw::desktoptest
