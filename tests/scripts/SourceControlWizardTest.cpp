// Put Scripts Under Source Control through the main window's Tools menu on
// the embedded server: the pages walked as a user walks them, the scripts
// written per database and owner and committed to a temporary git
// repository, the options in the scripts, and what Finish refuses.
#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "platform/controls/compare/CompareControl.h"
#include "platform/dmo/DmoInterfaces.h"
#include "platform/mfc/CListCtrl.h"
#include "scripts/SourceControlDlgs.h"
#include "scripts/SourceControlWizard.h"
#include "servertools/ScriptExecText.h"
#include "tests/scripts/DialogSteps.h"
#include "tests/scripts/SourceControlTestSupport.h"
#include "tests/session/LogonTestSupport.h"

namespace scriptstest {
namespace {

namespace fs = std::filesystem;
namespace sc = sourcecontrol;
using logontest::MessageBoxes;


// Splits at each '\n' with getline and drops only empty lines, so a CR before an LF stays on its
// line: "a\r\n\r\nb" gives "a\r", "\r" and "b". That is why run-order entries are compared with a
// trailing "\r".
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// Beside a database's scripts: their file names in the order that makes the database again.
const char* const kRunOrderFile = "run-order.txt";

// Gives the tests ways to walk the wizard's pages as a user would, and to make, catalogue and
// rebuild databases on the embedded server through SQL-DMO. One server connection is opened on
// first use and kept for the rest of the test.
class SourceControlWizardTest : public SourceControlCommandTest {
protected:
    // The wizard the step was given.
    static CSourceControlWizardDlg& Wizard(HWND hDlg)
    {
        // FromHandlePermanent finds only a CWnd object already attached to the handle. The cast
        // then checks that it is the wizard dialog, so a step given any other dialog fails here.
        auto* pDlg = dynamic_cast<CSourceControlWizardDlg*>(CWnd::FromHandlePermanent(hDlg));
        EXPECT_NE(pDlg, nullptr);
        return *pDlg;
    }

    // A click on the list entry's text, which selects it, or on its box, which turns it.
    void ClickEntry(CListBox& list, const char* entry, bool onBox)
    {
        // Searches the whole list from -1 for an entry matching the text exactly, ignoring case. A
        // missing entry stops the helper before any click.
        const int nIndex = list.FindStringExact(-1, entry);
        ASSERT_GE(nIndex, 0) << entry;
        // An entry scrolled above the visible part has a rectangle outside the client area, so the
        // click would miss it. Scrolling it to the top first puts it in reach.
        if (list.GetTopIndex() > nIndex)
            list.SetTopIndex(nIndex);
        CRect item;
        ASSERT_NE(list.GetItemRect(nIndex, &item), LB_ERR) << entry;
        // Six pixels in from the item's left edge lands on the drawn check box. The centre lands
        // on the text.
        const int x = onBox ? item.left + 6 : item.CenterPoint().x;
        // The check state is read before the click so the expectation after it can tell whether
        // the box turned; a list without check boxes reads as 0.
        auto* pChecks = dynamic_cast<CCheckListBox*>(&list);
        const int nCheck = pChecks != nullptr ? pChecks->GetCheck(nIndex) : 0;
        Click(list.GetSafeHwnd(), x, item.CenterPoint().y);
        // A box click must flip the entry's check state. A text click must make the entry the
        // current selection.
        if (onBox)
            EXPECT_NE(pChecks != nullptr ? pChecks->GetCheck(nIndex) : nCheck, nCheck) << "a click on the box of " << entry;
        else
            EXPECT_EQ(list.GetCurSel(), nIndex) << "a click on " << entry;
    }

    // Connections: the embedded server; Databases: the database checked.
    void ChooseSample(HWND hDlg, const char* database = "TarnSample")
    {
        // Selects the server by its text, goes on to Databases and turns the database's box.
        // Because a box click toggles, calling this for a database already checked would clear it,
        // and the expectation inside ClickEntry still passes.
        CSourceControlWizard& wizard = Wizard(hDlg).m_wndWizard;
        ClickEntry(wizard.m_Connections.m_wndServers, "(embedded)", false);
        Press(hDlg, CSourceControlWizardDlg::IDC_NEXT);
        ClickEntry(wizard.m_Databases.m_wndList, database, true);
    }

    // Fills the Project page's folder and project-name edits without showing that page. The tests
    // call it while the wizard is still on Databases and then press Finish. An empty project name
    // puts each database's folder straight into the working folder.
    void SetFolder(HWND hDlg, const fs::path& folder, const char* createProject)
    {
        CScProjectPage& page = Wizard(hDlg).m_wndWizard.m_Project;
        DialogSteps::SetText(page.GetSafeHwnd(), CScProjectPage::IDC_FOLDER, folder.string());
        DialogSteps::SetText(page.GetSafeHwnd(), CScProjectPage::IDC_CREATE_PROJECT, createProject);
    }

    // Runs the wizard from the Tools menu with one step on its dialog.
    void RunWizard(const std::function<void(HWND)>& step, MessageBoxes& boxes)
    {
        (void)boxes;
        // The step list must be in place before the command opens the modal wizard. Each dialog
        // that opens takes the next step and has its caption recorded, which lets the check below
        // confirm that exactly one dialog, the wizard, was shown.
        DialogSteps dialogs({step});
        Command(kPutUnderSourceControl);
        EXPECT_EQ(dialogs.captions, std::vector<std::string>{"Put Scripts Under Source Control"});
    }

    // Each commit's subject on its own line, newest first, as git log lists them by default.
    std::string Commits(const fs::path& folder) { return Git(folder, {"log", "--format=%s"}); }

    // Every test logs on to the embedded server once, as the wizard does.
    SQLDMO::_SQLServerPtr& Server()
    {
        // Made on first use: an integrated-security logon to "(embedded)" with empty login and
        // password. Later calls in the same test return the same connection.
        if (server == nullptr) {
            EXPECT_TRUE(SUCCEEDED(server.CreateInstance(SQLDMO::CLSID_SQLServer)));
            server->PutLoginSecure(VARIANT_TRUE);
            server->Connect(_variant_t("(embedded)"), _variant_t(""), _variant_t(""));
        }
        return server;
    }

    SQLDMO::_DatabasePtr Database(const std::string& name)
    {
        // Refreshed before the lookup so that a database just made with CREATE DATABASE is in the
        // collection.
        Server()->GetDatabases()->Refresh(VARIANT_FALSE);
        return Server()->GetDatabases()->Item(_variant_t(name.c_str()));
    }

    // A new database made by the batches.
    void MakeDatabase(const std::string& name, const std::vector<std::string>& batches)
    {
        // The name goes into the statement unquoted, so it must be a plain identifier, as every
        // name the tests use is.
        Server()->ExecuteImmediate(("CREATE DATABASE " + name).c_str());
        SQLDMO::_DatabasePtr database = Database(name);
        // Runs one ExecuteImmediate per batch, in order. A failing batch is reported through Run,
        // but the batches after it still run.
        for (const std::string& batch : batches)
            Run(database, batch, "making " + name);
    }

    // Turns a COM error from the server into a non-fatal test failure naming where it happened,
    // the server's description and the batch. The false it returns lets callers stop or assert.
    static bool Run(SQLDMO::_DatabasePtr database, const std::string& batch, const std::string& where)
    {
        try {
            database->ExecuteImmediate(batch.c_str());
        } catch (const _com_error& error) {
            ADD_FAILURE() << where << ": " << static_cast<const char*>(error.Description()) << "\n" << batch;
            return false;
        }
        return true;
    }

    // The query's rows, a line each, the columns parted by " | "; values
    // without the line ends after them (a definition run from a script
    // keeps the one before its GO).
    std::string Rows(SQLDMO::_DatabasePtr database, const std::string& query)
    {
        // SQL-DMO numbers rows and columns from 1. The row ("U ", "Zulu\r\n") becomes "U  |
        // Zulu\n", and the two-character type keeps its trailing blank.
        std::string text;
        SQLDMO::_QueryResultsPtr rows = database->ExecuteWithResults(query.c_str());
        for (long row = 1; row <= rows->GetRows(); row++) {
            for (long column = 1; column <= rows->GetColumns(); column++) {
                std::string value = static_cast<const char*>(rows->GetColumnString(row, column));
                // find_last_not_of returns npos for a value made only of CR and LF; npos + 1 wraps
                // to 0, and the whole value is erased rather than left with line ends.
                value.erase(value.find_last_not_of("\r\n") + 1);
                text += (column > 1 ? " | " : "") + value;
            }
            text += "\n";
        }
        return text;
    }

    // What the catalogue says of the database's own objects: each object,
    // its stored text, the columns of its tables and views with their
    // types, defaults and rules, the foreign keys, and the extended
    // properties of every object, column and parameter; the user-defined types.
    std::string Catalogue(const std::string& name)
    {
        SQLDMO::_DatabasePtr database = Database(name);
        // xtype is a two-character column, so one-letter types carry a trailing blank: 'S '
        // excludes system tables, and shipped objects are excluded by their property.
        const std::string own = "OBJECTPROPERTY(o.id, 'IsMSShipped') = 0 AND o.xtype <> 'S '";
        // The parent name ties triggers, keys and constraints to their table, so a constraint
        // scripted onto the wrong table changes the text.
        std::string text = Rows(database, "SELECT o.xtype, user_name(o.uid), o.name, p.name FROM sysobjects o LEFT JOIN "
                                          "sysobjects p ON p.id = o.parent_obj WHERE " + own + " ORDER BY o.name");
        // syscomments keeps a long definition in several rows; ordering by colid puts the pieces
        // of each object back in sequence.
        text += Rows(database, "SELECT o.name, c.text FROM syscomments c JOIN sysobjects o ON o.id = c.id WHERE " + own +
                                   " ORDER BY o.name, c.colid");
        // cdefault and domain hold the ids of the default and rule bound to a column. The left
        // joins keep columns that have none, and their names come out empty.
        text += Rows(database, "SELECT o.name, c.name, t.name, c.length, c.isnullable, d.name, r.name FROM syscolumns c "
                               "JOIN sysobjects o ON o.id = c.id JOIN systypes t ON t.xusertype = c.xusertype LEFT JOIN "
                               "sysobjects d ON d.id = c.cdefault LEFT JOIN sysobjects r ON r.id = c.domain WHERE " + own +
                                   " AND o.xtype IN ('U ', 'V ') ORDER BY o.name, c.colid");
        // Only types numbered above 256 are listed, the user-defined ones, each with the name of
        // the system type it is built on.
        text += Rows(database, "SELECT t.name, b.name, t.length, t.prec, t.scale, t.allownulls FROM systypes t JOIN "
                               "systypes b ON b.xusertype = t.xtype WHERE t.xusertype > 256 ORDER BY t.name");
        // Each foreign key by constraint name with its referencing and referenced tables, so a key
        // pointing the other way shows as a difference.
        text += Rows(database, "SELECT k.name, f.name, r.name FROM sysreferences x JOIN sysobjects k ON k.id = x.constid "
                               "JOIN sysobjects f ON f.id = x.fkeyid JOIN sysobjects r ON r.id = x.rkeyid ORDER BY k.name");
        // For each top-level object kind: its xtype, the level-1 type name fn_listextendedproperty
        // takes, and the level-2 type of its entries. Defaults and rules have no entries.
        const struct {
            const char* xtype;
            const char* type;
            const char* entryType;
        } levels[] = {{"U ", "table", "column"}, {"V ", "view", "column"}, {"P ", "procedure", "parameter"},
                      {"FN", "function", "parameter"}, {"D ", "default", nullptr}, {"R ", "rule", nullptr}};
        for (const auto& level : levels) {
            // parent_obj = 0 keeps only top-level objects; triggers and constraints have a parent
            // and are not asked for properties here.
            const std::string objects = Rows(database, "SELECT o.name FROM sysobjects o WHERE " + own +
                                                           " AND o.parent_obj = 0 AND o.xtype = '" + level.xtype +
                                                           "' ORDER BY o.name");
            for (const std::string& object : Lines(objects)) {
                // The level arguments: level 0 is user dbo, level 1 the object. The leading NULL
                // asks for every property name.
                const std::string place = "NULL, 'user', 'dbo', '" + std::string(level.type) + "', '" + object + "'";
                // The stored value is read through a cast to nvarchar so that Rows can print it as
                // text. For example, the Zulu table yields one row with its Description.
                text += Rows(database, "SELECT objtype, objname, name, CAST(value AS nvarchar(4000)) FROM "
                                       "::fn_listextendedproperty(" + place + ", NULL, NULL) ORDER BY name");
                // Properties of the object's columns or parameters, led by the object's name
                // because objname here is the entry's. Zulu's Amount gives two rows, Caption
                // before Description, ordered by name.
                if (level.entryType != nullptr)
                    text += Rows(database, "SELECT '" + object + "', objtype, objname, name, CAST(value AS "
                                           "nvarchar(4000)) FROM ::fn_listextendedproperty(" + place + ", '" +
                                               level.entryType + "', NULL) ORDER BY objname, name");
            }
        }
        return text;
    }

    // Runs the database folder's scripts in the order its run-order file
    // gives into the database, batch by batch as the script executor cuts
    // them; false at the first failure, which the test is told.
    bool RunScripts(const fs::path& folder, const std::string& database)
    {
        // The run-order file lists one script per CR LF line, and Lines leaves the CR on each
        // line.
        SQLDMO::_DatabasePtr target = Database(database);
        for (const std::string& file : Lines(WholeFile(folder / kRunOrderFile))) {
            // Cuts at the first CR: "dbo.Zulu.sql\r" becomes "dbo.Zulu.sql". A name without a CR
            // is kept whole.
            const std::string name = file.substr(0, file.find('\r'));
            // Each file is read and cut into batches the way the script executor does. Every batch
            // carries its first line, which names the failing place in the report.
            const std::string text = tw::servertools::ScriptFileText(WholeFile(folder / name));
            for (const tw::servertools::ScriptBatch& batch : tw::servertools::CutScriptBatches(text))
                if (!Run(target, batch.text, name + " line " + std::to_string(batch.firstLine)))
                    return false;
        }
        return true;
    }

    // Empty until Server is first called; every helper in one test shares this connection.
    SQLDMO::_SQLServerPtr server;
};

// The done-when walk: every page in order, the sample database's scripts
// written as "<project>/<database>/<owner>.<name>.sql" with CR LF beside
// their run order, added and committed; a second run with nothing changed
// commits nothing.
TEST_F(SourceControlWizardTest, TheWizardPutsTheSampleDatabasesScriptsIntoAGitRepository)
{
    // One repository for both runs, so the second run can find the first run's commit.
    const fs::path folder = root / "work";
    MakeRepository(folder);
    std::vector<std::string> labels;
    std::vector<std::string> owners;
    std::vector<std::string> written;
    // The same walk serves both runs. Each run clears what it collects, so labels and owners hold
    // the last run's values.
    auto walk = [&](HWND hDlg) {
        CSourceControlWizard& wizard = Wizard(hDlg).m_wndWizard;
        labels.clear();
        ChooseSample(hDlg);
        // The pages shown from Databases on, one Next each.
        for (int i = CSourceControlWizard::kDatabases; i < CSourceControlWizard::kPageCount; i++) {
            CString label;
            wizard.GetTabLabel(wizard.GetActiveTab(), label);
            labels.push_back(std::string(label));
            if (i + 1 < CSourceControlWizard::kPageCount)
                Press(hDlg, CSourceControlWizardDlg::IDC_NEXT);
        }
        owners.clear();
        // The owners checked once the database is chosen, with no click on the Ownerships page.
        for (const CString& owner : wizard.m_Ownerships.CheckedEntries())
            owners.push_back(std::string(owner));
        // "Scripts" as the project name puts each database's folder at
        // "<folder>/Scripts/<database>".
        SetFolder(hDlg, folder, "Scripts");
        Press(hDlg, CSourceControlWizardDlg::IDC_FINISH);
        // Read right after Finish through the dialog object, which the handle still reaches. The
        // paths are relative to the repository's top.
        written = Wizard(hDlg).m_Written;
    };
    {
        MessageBoxes boxes;
        RunWizard(walk, boxes);
        ASSERT_EQ(boxes.texts.size(), 1u);
        // Seven scripts are counted; the run-order file beside them is committed but not counted.
        EXPECT_EQ(boxes.texts[0], "7 scripts put under source control in \"" + (folder / "Scripts").string() + "\".");
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Databases", "Ownerships", "Objects", "Options", "Project"}));
    EXPECT_EQ(owners, std::vector<std::string>{"dbo"});
    // Listed in byte order: "Order Details" sorts before "OrderTotals" because a blank sorts
    // before 'T', "OrderTotals" before "Orders" because 'T' sorts before 's', and the lowercase
    // "fn_" and "usp_" names after every capital.
    const std::vector<std::string> expected = {
        "Scripts/TarnSample/dbo.Customers.sql",     "Scripts/TarnSample/dbo.Order Details.sql",
        "Scripts/TarnSample/dbo.OrderTotals.sql",   "Scripts/TarnSample/dbo.Orders.sql",
        "Scripts/TarnSample/dbo.Products.sql",      "Scripts/TarnSample/dbo.fn_LineTotal.sql",
        "Scripts/TarnSample/dbo.usp_CustomerOrders.sql", "Scripts/TarnSample/run-order.txt",
    };
    // core.quotePath=false keeps git from escaping bytes above ASCII in the names it prints.
    std::vector<std::string> tracked = Lines(Git(folder, {"-c", "core.quotePath=false", "ls-files"}));
    // Both lists are sorted because only the set of files matters, not the order git or the wizard
    // gives them.
    std::sort(tracked.begin(), tracked.end());
    EXPECT_EQ(tracked, expected);
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, expected);
    EXPECT_EQ(Commits(folder), "Scripts of (embedded)\n");
    // An empty porcelain status means the wizard left nothing modified, staged or untracked.
    EXPECT_EQ(Git(folder, {"status", "--porcelain"}), "");

    const std::string table = WholeFile(folder / "Scripts" / "TarnSample" / "dbo.Orders.sql");
    // rfind with start 0 can only match at position 0, so it tests that the script begins with the
    // CREATE TABLE.
    EXPECT_EQ(table.rfind("CREATE TABLE [dbo].[Orders]", 0), 0u) << table;
    EXPECT_NE(table.find("\r\n"), std::string::npos);
    // Each LF must follow a CR. at - 1 is safe because the file begins with CREATE, so no LF is at
    // position 0.
    for (size_t at = table.find('\n'); at != std::string::npos; at = table.find('\n', at + 1))
        ASSERT_EQ(table[at - 1], '\r') << "a line ending without CR at " << at;
    EXPECT_NE(WholeFile(folder / "Scripts" / "TarnSample" / "dbo.usp_CustomerOrders.sql").find("CREATE PROCEDURE"),
              std::string::npos);
    // The saved setting holds the working folder itself, not the "Scripts" project below it.
    EXPECT_STREQ(sc::Settings::Load().folder, folder.string().c_str()) << "the working folder is kept";

    MessageBoxes again;
    RunWizard(walk, again);
    ASSERT_EQ(again.texts.size(), 1u);
    // The second run commits nothing. Its summary names the working folder, where the first named
    // the project folder below it.
    EXPECT_EQ(again.texts[0], "The 7 scripts in \"" + folder.string() + "\" are already under source control and unchanged.");
    EXPECT_EQ(Commits(folder), "Scripts of (embedded)\n");
}

// A database of every kind the wizard scripts, whose objects need others
// that come later by name: a default and a rule bound to a column, a
// user-defined type a column is of, a table's foreign key and a trigger,
// two tables whose keys refer to each other, a table with unique keys, a
// cascading foreign key and a seeded identity, views on a view and a
// function, a view's INSTEAD OF trigger, a function on a view, a procedure;
// descriptions on a table, a column, a view, a function, a procedure and its
// parameter, a default and a rule.
const std::vector<std::string> kRebuildSource = {
    "CREATE DEFAULT dbo.dfZero AS 0",
    "CREATE RULE dbo.rlNotNegative AS @value >= 0",
    "EXEC sp_addtype 'tyCode', 'nvarchar(12)', 'NOT NULL'",
    "CREATE TABLE dbo.Zulu (ZuluID int NOT NULL CONSTRAINT PK_Zulu PRIMARY KEY, Amount int NULL, Note nvarchar(40) "
    "NULL, Code tyCode)",
    "CREATE TABLE dbo.Bravo (BravoID int NOT NULL CONSTRAINT PK_Bravo PRIMARY KEY, CharlieID int NULL)",
    "CREATE TABLE dbo.Charlie (CharlieID int NOT NULL CONSTRAINT PK_Charlie PRIMARY KEY, BravoID int NULL "
    "CONSTRAINT FK_Charlie_Bravo REFERENCES dbo.Bravo (BravoID))",
    "ALTER TABLE dbo.Bravo ADD CONSTRAINT FK_Bravo_Charlie FOREIGN KEY (CharlieID) REFERENCES dbo.Charlie (CharlieID)",
    "EXEC sp_bindefault 'dbo.dfZero', 'dbo.Zulu.Amount'",
    "EXEC sp_bindrule 'dbo.rlNotNegative', 'dbo.Zulu.Amount'",
    "CREATE TABLE dbo.Alpha (AlphaID int NOT NULL CONSTRAINT PK_Alpha PRIMARY KEY, ZuluID int NULL CONSTRAINT "
    "FK_Alpha_Zulu REFERENCES dbo.Zulu (ZuluID), Qty int NOT NULL CONSTRAINT DF_Alpha_Qty DEFAULT 1 CONSTRAINT "
    "CK_Alpha_Qty CHECK (Qty > 0))",
    "CREATE INDEX IX_Alpha_Qty ON dbo.Alpha (Qty)",
    "CREATE TABLE dbo.Yankee (YankeeID int IDENTITY (100, 5) NOT NULL CONSTRAINT PK_Yankee PRIMARY KEY, Code nvarchar(12) "
    "NOT NULL CONSTRAINT UQ_Yankee_Code UNIQUE, Tag uniqueidentifier NOT NULL CONSTRAINT DF_Yankee_Tag DEFAULT newid(), "
    "Lo int NOT NULL, Hi int NOT NULL, AlphaID int NULL CONSTRAINT FK_Yankee_Alpha REFERENCES "
    "dbo.Alpha (AlphaID) ON DELETE CASCADE, CONSTRAINT CK_Yankee_Range CHECK (Lo <= Hi), CONSTRAINT UQ_Yankee_Pair "
    "UNIQUE (Lo, Hi))",
    "CREATE UNIQUE INDEX IX_Yankee_Tag ON dbo.Yankee (Tag)",
    "CREATE TRIGGER dbo.trAlpha ON dbo.Alpha FOR INSERT AS UPDATE dbo.Zulu SET Note = 'new alpha' WHERE ZuluID IN "
    "(SELECT ZuluID FROM inserted)",
    "CREATE FUNCTION dbo.fnDouble (@n int) RETURNS int AS BEGIN RETURN @n * 2 END",
    "CREATE VIEW dbo.vZulu AS SELECT ZuluID, Amount FROM dbo.Zulu",
    "CREATE TRIGGER dbo.trvZulu ON dbo.vZulu INSTEAD OF INSERT AS INSERT INTO dbo.Zulu (ZuluID, Amount, Code) "
    "SELECT ZuluID, Amount, 'by view' FROM inserted",
    "CREATE VIEW dbo.vAlpha AS SELECT ZuluID, dbo.fnDouble(Amount) AS Twice FROM dbo.vZulu",
    "CREATE FUNCTION dbo.afnCount () RETURNS int AS BEGIN RETURN (SELECT COUNT(*) FROM dbo.vZulu) END",
    "CREATE PROCEDURE dbo.uspAlphas @Least int AS SELECT * FROM dbo.vAlpha WHERE Twice >= @Least",
    "EXEC sp_addextendedproperty 'Description', 'Zulu rows.', 'user', 'dbo', 'table', 'Zulu'",
    "EXEC sp_addextendedproperty 'Description', 'What is owed, it''s never below zero.', 'user', 'dbo', 'table', "
    "'Zulu', 'column', 'Amount'",
    "EXEC sp_addextendedproperty 'Caption', N'Beträge', 'user', 'dbo', 'table', 'Zulu', 'column', 'Amount'",
    "EXEC sp_addextendedproperty 'Description', 'Zulus doubled.', 'user', 'dbo', 'view', 'vAlpha'",
    "EXEC sp_addextendedproperty 'Description', 'Twice the number.', 'user', 'dbo', 'function', 'fnDouble'",
    "EXEC sp_addextendedproperty 'Description', 'Alphas from a least.', 'user', 'dbo', 'procedure', 'uspAlphas'",
    "EXEC sp_addextendedproperty 'Description', 'The least doubled amount.', 'user', 'dbo', 'procedure', "
    "'uspAlphas', 'parameter', '@Least'",
    "EXEC sp_addextendedproperty 'Description', 'Nothing yet.', 'user', 'dbo', 'default', 'dfZero'",
    "EXEC sp_addextendedproperty 'Description', 'No debts.', 'user', 'dbo', 'rule', 'rlNotNegative'",
};

// The rebuild: Put Scripts' files, run in the order the wizard gives into a
// new database, make every object again with its definition, its bindings
// and its descriptions.
TEST_F(SourceControlWizardTest, TheScriptsRunInTheirOrderMakeTheDatabaseAgain)
{
    // The source database is made by the batches above; its catalogue is the yardstick for the
    // rebuild.
    MakeDatabase("Rebuild", kRebuildSource);
    const std::string source = Catalogue("Rebuild");
    // Guards against the catalogue queries matching nothing, in which case two empty catalogues
    // would compare equal.
    ASSERT_NE(source.find("dfZero"), std::string::npos) << source;
    const fs::path folder = root / "work";
    MakeRepository(folder);
    MessageBoxes boxes;
    RunWizard(
        [&](HWND hDlg) {
            ChooseSample(hDlg, "Rebuild");
            // An empty project name puts the database's scripts straight into "<folder>/Rebuild".
            SetFolder(hDlg, folder, "");
            Press(hDlg, CSourceControlWizardDlg::IDC_FINISH);
        },
        boxes);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "14 scripts put under source control in \"" + folder.string() + "\".");
    EXPECT_EQ(Git(folder, {"status", "--porcelain"}), "");
    // Every script is in the order, once.
    std::vector<std::string> scripts;
    // directory_iterator gives files in no set order, so both lists are sorted. The "\r" added
    // here matches the CR that Lines leaves on each run-order line.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder / "Rebuild"))
        if (entry.path().extension() == ".sql")
            scripts.push_back(entry.path().filename().string() + "\r");
    std::vector<std::string> order = Lines(WholeFile(folder / "Rebuild" / kRunOrderFile));
    std::sort(scripts.begin(), scripts.end());
    std::sort(order.begin(), order.end());
    // Equal lists mean every .sql file appears in the run order exactly once and nothing else
    // does.
    EXPECT_EQ(order, scripts);

    // A new, empty database. Running the scripts into it and matching the catalogues shows that
    // definitions, bindings, keys, types and descriptions all come back.
    Server()->ExecuteImmediate("CREATE DATABASE Rebuilt");
    ASSERT_TRUE(RunScripts(folder / "Rebuild", "Rebuilt"));
    EXPECT_EQ(Catalogue("Rebuilt"), source);
}

// A second Put Scripts into the folder, after a hand edit was checked in
// and another made and not checked in, the first script's object changed
// and the second's dropped: each edited file is asked about. Yes replaces
// or removes it, No keeps it as it is, Cancel puts nothing under source
// control. A script as the wizard wrote it follows a changed object
// unasked; one whose object was dropped is checked in, and is asked about
// before it is removed.
TEST_F(SourceControlWizardTest, ASecondRunAsksBeforeReplacingOrRemovingAFileEditedByHand)
{
    // answer is given to every question the second run asks; keptEdits says whether both
    // hand-edited files survive; texts are the expected boxes, filled in below; lastCommit is the
    // subject expected on top.
    struct Case {
        const char* name;
        int answer;
        bool keptEdits;
        std::vector<std::string> texts;
        const char* lastCommit;
    };
    const std::string edited = "\" has been changed since Put Scripts last wrote it";
    // Cancel expects a single text: the first question is asked, and then nothing more, not even a
    // summary.
    const Case cases[] = {
        {"Yes", IDYES, false, {"", "", "", "2 scripts put under source control in \"$\". 2 script(s) of objects no longer "
                                           "in the database removed."}, "Scripts of (embedded)"},
        {"No", IDNO, true, {"", "", "", "1 script put under source control in \"$\". 2 script(s) changed since Put "
                                         "Scripts last wrote them kept as they are. 1 script(s) of objects no longer in "
                                         "the database kept."}, "Scripts of (embedded)"},
        {"Cancel", IDCANCEL, true, {""}, "by hand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own database and repository so that one case's runs cannot change
        // another's.
        const std::string database = std::string("Second") + c.name;
        MakeDatabase(database, {"CREATE TABLE dbo.Parts (PartID int NOT NULL PRIMARY KEY)",
                                "CREATE VIEW dbo.vParts AS SELECT PartID FROM dbo.Parts",
                                "CREATE PROCEDURE dbo.uspOld AS SELECT 1",
                                "CREATE PROCEDURE dbo.uspHand AS SELECT 2"});
        const fs::path folder = root / c.name;
        const fs::path scripts = folder / database;
        MakeRepository(folder);
        auto finish = [&](HWND hDlg) {
            ChooseSample(hDlg, database.c_str());
            SetFolder(hDlg, folder, "");
            Press(hDlg, CSourceControlWizardDlg::IDC_FINISH);
            // If Finish left the wizard open, modal result -1, it is cancelled so that RunWizard
            // can return.
            if (::IsWindow(hDlg) && Wizard(hDlg).m_nModalResult == -1)
                Press(hDlg, IDCANCEL);
        };
        {
            MessageBoxes first;
            RunWizard(finish, first);
            ASSERT_EQ(first.texts.size(), 1u);
        }
        // An edit that is then committed: the file differs from what Put Scripts wrote, but
        // nothing is pending.
        PutFile(scripts / "dbo.Parts.sql", WholeFile(scripts / "dbo.Parts.sql") + "-- kept by hand\r\n");
        Commit(folder, {database + "/dbo.Parts.sql"}, "by hand");
        // An edit that stays uncommitted; the status check at the end looks for it.
        PutFile(scripts / "dbo.uspHand.sql", WholeFile(scripts / "dbo.uspHand.sql") + "-- not checked in\r\n");
        // Snapshots taken after the edits, to tell afterwards whether each file was rewritten or
        // kept.
        const std::string parts = WholeFile(scripts / "dbo.Parts.sql");
        const std::string hand = WholeFile(scripts / "dbo.uspHand.sql");
        const std::string view = WholeFile(scripts / "dbo.vParts.sql");
        SQLDMO::_DatabasePtr changing = Database(database);
        // The table gains a column, so its script changes. The view is made again and its script
        // changes without a hand edit, so it follows unasked. uspOld's script is as written and
        // checked in, and uspHand's was edited; both objects are dropped.
        for (const char* batch : {"ALTER TABLE dbo.Parts ADD Note nvarchar(20) NULL",
                                  "DROP VIEW dbo.vParts", "CREATE VIEW dbo.vParts AS SELECT PartID, Note FROM dbo.Parts",
                                  "DROP PROCEDURE dbo.uspOld", "DROP PROCEDURE dbo.uspHand"})
            ASSERT_TRUE(Run(changing, batch, "changing"));

        // The queued answers are taken in order, one per question, so up to three questions get
        // the case's answer.
        MessageBoxes second({c.answer, c.answer, c.answer});
        RunWizard(finish, second);
        std::vector<std::string> expected = c.texts;
        // The questions come in this order: the committed edit to Parts, then uspHand's
        // uncommitted edit with its object gone, then the unedited uspOld with its object gone,
        // then the summary.
        expected[0] = "\"" + database + "/dbo.Parts.sql" + edited + ". Replace it with the new script?";
        if (expected.size() > 1)
            expected[1] = "\"" + database + "/dbo.uspHand.sql" + edited +
                          ", and its object is no longer in the database. Remove it?";
        if (expected.size() > 2)
            expected[2] = "\"" + database + "/dbo.uspOld.sql\" is under source control, and its object is no longer "
                                             "in the database. Remove it?";
        if (expected.size() > 3) {
            // "$" in the summary is replaced by the folder, which is known only at run time.
            const size_t at = expected[3].find('$');
            expected[3].replace(at, 1, folder.string());
        }
        EXPECT_EQ(second.texts, expected);
        // Cancel leaves the hand commit on top; Yes and No each add the wizard's commit.
        EXPECT_EQ(Git(folder, {"log", "-1", "--format=%s"}), std::string(c.lastCommit) + "\n");
        EXPECT_EQ(WholeFile(scripts / "dbo.Parts.sql") == parts, c.keptEdits);
        // uspHand counts as kept only if the file still exists with the hand-edited text.
        EXPECT_EQ(fs::exists(scripts / "dbo.uspHand.sql") && WholeFile(scripts / "dbo.uspHand.sql") == hand,
                  c.keptEdits);
        EXPECT_EQ(fs::exists(scripts / "dbo.uspOld.sql"), c.answer != IDYES) << "the dropped object's script";
        // The view's script is rewritten unasked unless the whole run is cancelled.
        EXPECT_EQ(WholeFile(scripts / "dbo.vParts.sql") == view, c.answer == IDCANCEL) << "the changed view's script";
        if (c.answer != IDCANCEL) {
            EXPECT_NE(WholeFile(scripts / "dbo.vParts.sql").find("Note"), std::string::npos);
            // After Yes or No the run order lists only the two objects still in the database, even
            // when No keeps the scripts of the dropped ones.
            const std::vector<std::string> order = Lines(WholeFile(scripts / kRunOrderFile));
            EXPECT_EQ(order, (std::vector<std::string>{"dbo.Parts.sql\r", "dbo.vParts.sql\r"}));
        }
        if (c.answer == IDYES) {
            EXPECT_NE(WholeFile(scripts / "dbo.Parts.sql").find("[Note]"), std::string::npos);
        }
        // Only the hand edit never checked in is left to check in.
        EXPECT_EQ(Git(folder, {"status", "--porcelain"}),
                  c.answer == IDYES ? "" : " M " + database + "/dbo.uspHand.sql\n");
    }
}

// The summary of a run after the first counts each script where it went:
// those unchanged, those put under source control anew, and those edited by
// hand that the user kept (No at each question).
TEST_F(SourceControlWizardTest, ALaterRunsSummaryCountsUnchangedNewAndKeptScriptsApart)
{
    // editedByHand names files in the database's folder that get a committed hand edit;
    // newProcedures is how many procedures are added before the second run; summary is the last
    // box expected.
    struct Case {
        const char* name;
        std::vector<const char*> editedByHand;  // files of the database's folder
        int newProcedures;
        const char* summary;  // "$" stands for the folder
    };
    const Case cases[] = {
        {"Nothing", {}, 0, "The 4 scripts in \"$\" are already under source control and unchanged."},
        {"TwoKept", {"dbo.uspA.sql", "dbo.uspB.sql"}, 0,
         "The 2 scripts in \"$\" are already under source control and unchanged. 2 script(s) changed since Put "
         "Scripts last wrote them kept as they are."},
        {"AllKept", {"dbo.uspA.sql", "dbo.uspB.sql", "dbo.uspC.sql", "dbo.uspD.sql"}, 0,
         "Nothing was put under source control in \"$\". 4 script(s) changed since Put Scripts last wrote them kept "
         "as they are."},
        {"RunOrderKept", {"run-order.txt"}, 0,
         "The 4 scripts in \"$\" are already under source control and unchanged. The run order run-order.txt, changed "
         "since Put Scripts last wrote it, kept as it is."},
        {"OneNew", {}, 1, "1 script put under source control in \"$\"."},
        {"OneNewOneKept", {"dbo.uspA.sql"}, 1,
         "1 script put under source control in \"$\". 1 script(s) changed since Put Scripts last wrote them kept as "
         "they are."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string database = std::string("Count") + c.name;
        // Four procedures make four scripts on the first run, the baseline each case's counts
        // start from.
        MakeDatabase(database, {"CREATE PROCEDURE dbo.uspA AS SELECT 1", "CREATE PROCEDURE dbo.uspB AS SELECT 2",
                                "CREATE PROCEDURE dbo.uspC AS SELECT 3", "CREATE PROCEDURE dbo.uspD AS SELECT 4"});
        const fs::path folder = root / (std::string("count") + c.name);
        const fs::path scripts = folder / database;
        MakeRepository(folder);
        auto finish = [&](HWND hDlg) {
            ChooseSample(hDlg, database.c_str());
            SetFolder(hDlg, folder, "");
            Press(hDlg, CSourceControlWizardDlg::IDC_FINISH);
            if (::IsWindow(hDlg) && Wizard(hDlg).m_nModalResult == -1)
                Press(hDlg, IDCANCEL);
        };
        {
            MessageBoxes first;
            RunWizard(finish, first);
            ASSERT_EQ(first.texts.size(), 1u);
        }
        std::vector<std::string> committed;
        for (const char* file : c.editedByHand) {
            // Appending a line marks the file as changed since Put Scripts wrote it. All the edits
            // go into one commit so that nothing is left pending.
            PutFile(scripts / file, WholeFile(scripts / file) + "-- by hand\r\n");
            committed.push_back(database + "/" + file);
        }
        if (!committed.empty())
            Commit(folder, committed, "by hand");
        // Each added procedure gives one script that is new to the second run.
        for (int i = 0; i < c.newProcedures; i++)
            ASSERT_TRUE(Run(Database(database), "CREATE PROCEDURE dbo.uspNew" + std::to_string(i) + " AS SELECT 5",
                            "adding"));

        // One No per edited file, since each edited file is asked about once.
        MessageBoxes second(std::deque<int>(c.editedByHand.size(), IDNO));
        RunWizard(finish, second);
        // One box per question plus the summary. In TwoKept, 2 of the 4 scripts are kept and the
        // other 2 are counted as unchanged; in RunOrderKept the edited run-order file is not
        // counted among the 4 scripts.
        ASSERT_EQ(second.texts.size(), c.editedByHand.size() + 1);
        std::string summary = c.summary;
        summary.replace(summary.find('$'), 1, folder.string());
        EXPECT_EQ(second.texts.back(), summary);
    }
}

// The Options page's choices as they show in a table's script.
TEST_F(SourceControlWizardTest, OptionsShapeTheScripts)
{
    // clicks are option boxes toggled from their defaults; present and absent are texts the Orders
    // table's script must and must not contain. In drops-only, drops are turned on and creates
    // off, so DROP TABLE appears without CREATE TABLE.
    struct Case {
        const char* name;
        std::vector<int> clicks;  // option boxes turned from their defaults
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        {"defaults", {}, {"CREATE TABLE [dbo].[Orders]", "PRIMARY KEY", "FOREIGN KEY"}, {"DROP TABLE"}},
        {"drops-too", {CScOptionsPage::IDC_DROPS}, {"DROP TABLE [dbo].[Orders]", "CREATE TABLE"}, {}},
        {"drops-only", {CScOptionsPage::IDC_DROPS, CScOptionsPage::IDC_CREATES}, {"DROP TABLE"}, {"CREATE TABLE"}},
        {"primary-key-only",
         {CScOptionsPage::IDC_FOREIGN_KEYS, CScOptionsPage::IDC_DEFAULTS, CScOptionsPage::IDC_CHECKS},
         {"CREATE TABLE", "PRIMARY KEY"},
         {"FOREIGN KEY"}},
        {"no-dri",
         {CScOptionsPage::IDC_PRIMARY_KEY, CScOptionsPage::IDC_FOREIGN_KEYS, CScOptionsPage::IDC_DEFAULTS,
          CScOptionsPage::IDC_CHECKS},
         {"CREATE TABLE"},
         {"PRIMARY KEY", "FOREIGN KEY"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = root / c.name;
        MakeRepository(folder);
        MessageBoxes boxes;
        RunWizard(
            [&](HWND hDlg) {
                ChooseSample(hDlg);
                CScOptionsPage& options = Wizard(hDlg).m_wndWizard.m_Options;
                // BM_CLICK toggles each box as a user's click would, letting the page react to the
                // change.
                for (int nID : c.clicks)
                    ::SendMessage(::GetDlgItem(options.GetSafeHwnd(), nID), BM_CLICK, 0, 0);
                SetFolder(hDlg, folder, "");
                Press(hDlg, CSourceControlWizardDlg::IDC_FINISH);
            },
            boxes);
        const std::string text = WholeFile(folder / "TarnSample" / "dbo.Orders.sql");
        for (const std::string& part : c.present)
            EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
        for (const std::string& part : c.absent)
            EXPECT_EQ(text.find(part), std::string::npos) << part << "\n" << text;
        // Each case has its own repository, so each shows exactly the one commit of its run.
        EXPECT_EQ(Commits(folder), "Scripts of (embedded)\n");
    }
}

// Finish refuses what it cannot do, says why and shows the page to mend;
// once mended the scripts go into the project chosen in the tree.
TEST_F(SourceControlWizardTest, FinishRefusesWhatItCannotDoAndShowsThePageToMend)
{
    const fs::path folder = root / "work";
    MakeRepository(folder);
    // The "Team" folder gives the project tree a node to choose; scripts then go below it.
    fs::create_directories(folder / "Team" / "Old");
    std::vector<std::string> pages;
    std::string path;
    MessageBoxes boxes;
    RunWizard(
        [&](HWND hDlg) {
            CSourceControlWizard& wizard = Wizard(hDlg).m_wndWizard;
            // Presses Finish and records the page it leaves showing: a refusal switches to the
            // page to mend.
            auto finish = [&] {
                Press(hDlg, CSourceControlWizardDlg::IDC_FINISH);
                CString label;
                wizard.GetTabLabel(wizard.GetActiveTab(), label);
                pages.push_back(std::string(label));
            };
            ClickEntry(wizard.m_Connections.m_wndServers, "(embedded)", false);
            Press(hDlg, CSourceControlWizardDlg::IDC_NEXT);
            // Still on Databases with no database checked.
            finish();  // no database
            ClickEntry(wizard.m_Databases.m_wndList, "TarnSample", true);
            Press(hDlg, CSourceControlWizardDlg::IDC_NEXT);
            // With every owner cleared, Finish refuses and shows Ownerships.
            Press(wizard.m_Ownerships.GetSafeHwnd(), 3216);  // Deselect All owners
            finish();
            Press(wizard.m_Ownerships.GetSafeHwnd(), 3215);
            // With every object type cleared, Finish refuses and shows Objects.
            Press(wizard.m_Objects.GetSafeHwnd(), 3212);  // Deselect All object types
            finish();
            Press(wizard.m_Objects.GetSafeHwnd(), 3211);
            // Drops are off by default (the defaults case above has no DROP TABLE), so turning
            // creates off leaves neither to script.
            for (int nID : {CScOptionsPage::IDC_CREATES})
                ::SendMessage(::GetDlgItem(wizard.m_Options.GetSafeHwnd(), nID), BM_CLICK, 0, 0);
            finish();  // neither drop nor create
            ::SendMessage(::GetDlgItem(wizard.m_Options.GetSafeHwnd(), CScOptionsPage::IDC_CREATES), BM_CLICK, 0, 0);
            // An empty folder and then one that does not exist are both refused on the Project
            // page.
            SetFolder(hDlg, "", "");
            finish();
            SetFolder(hDlg, root / "missing", "");
            finish();
            // "Db" as the project under the chosen "Team" node puts the scripts in
            // "<folder>/Team/Db".
            SetFolder(hDlg, folder, "Db");
            HWND hTree = wizard.m_Project.m_wndProjects.GetSafeHwnd();
            SelectNode(hTree, "Team");
            path = DialogSteps::Text(wizard.m_Project.GetSafeHwnd(), CScProjectPage::IDC_PATH);
            finish();
        },
        boxes);
    // Six refusals, then the summary of the Finish that succeeds.
    ASSERT_EQ(boxes.texts.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(boxes.texts.begin(), boxes.texts.begin() + 6),
              (std::vector<std::string>{"Choose at least one database.", "Choose at least one owner.",
                                        "Choose at least one type of object.",
                                        "Choose drop or create statements to script.", "Choose the working folder.",
                                        "The folder \"" + (root / "missing").string() + "\" does not exist."}));
    // Compared as a prefix because the summary goes on after the folder.
    EXPECT_EQ(boxes.texts[6].rfind("7 scripts put under source control in \"" + (folder / "Team" / "Db").string(), 0),
              0u)
        << boxes.texts[6];
    // One label per Finish; the last is read after the Finish that succeeded.
    EXPECT_EQ(pages, (std::vector<std::string>{"Databases", "Ownerships", "Objects", "Options", "Project", "Project",
                                               "Project"}));
    EXPECT_EQ(path, "$/Team");
    EXPECT_TRUE(fs::exists(folder / "Team" / "Db" / "TarnSample" / "dbo.Customers.sql"));
    EXPECT_EQ(Commits(folder), "Scripts of (embedded)\n");
}

// A folder that is not yet a repository is made one. The Project page lists
// its files beside its folders, a changed file as checked out; a chosen
// file puts the scripts in its project.
TEST_F(SourceControlWizardTest, TheWizardMakesARepositoryOfAPlainFolderAndItsTreeShowsFiles)
{
    // The new repository has no user of its own.
    struct Identity {
        // The repository the wizard makes has no user of its own, so git takes the author and
        // committer from these variables while the object lives.
        Identity()
        {
            for (const char* name : {"GIT_AUTHOR_NAME", "GIT_COMMITTER_NAME"})
                ::setenv(name, "Tester", 1);
            for (const char* name : {"GIT_AUTHOR_EMAIL", "GIT_COMMITTER_EMAIL"})
                ::setenv(name, "tester@example.org", 1);
        }
        ~Identity()
        {
            // The variables are removed when the test ends, so later tests get no identity from
            // here.
            for (const char* name : {"GIT_AUTHOR_NAME", "GIT_COMMITTER_NAME", "GIT_AUTHOR_EMAIL", "GIT_COMMITTER_EMAIL"})
                ::unsetenv(name);
        }
    } identity;
    const fs::path plain = root / "plain";
    // A plain folder, not a repository, that already holds a file which must stay as it was.
    PutFile(plain / "Team" / "notes.sql", "-- notes\r\n");
    const fs::path tracked = root / "tracked";
    // A repository whose committed file is then changed, so the tree should show it checked out.
    MakeRepository(tracked);
    PutFile(tracked / "a.sql", "select 1\r\n");
    Commit(tracked, {"a.sql"}, "first");
    PutFile(tracked / "a.sql", "select 2\r\n");

    std::vector<int> images;
    std::string path;
    MessageBoxes boxes;
    RunWizard(
        [&](HWND hDlg) {
            CSourceControlWizard& wizard = Wizard(hDlg).m_wndWizard;
            ChooseSample(hDlg);
            while (wizard.GetActiveTab() != CSourceControlWizard::kProject)
                Press(hDlg, CSourceControlWizardDlg::IDC_NEXT);
            const HWND hTree = wizard.m_Project.m_wndProjects.GetSafeHwnd();
            SetFolder(hDlg, tracked, "");
            // The changed file is told once the tool has answered.
            PumpUntil([&] { return NodeImage(hTree, "a.sql") == sc::kCheckedOutImage; });
            images = {NodeImage(hTree, "a.sql")};
            // Switching to the plain folder rebuilds the tree: "Team" as a project and notes.sql
            // as a file.
            SetFolder(hDlg, plain, "");
            images.push_back(NodeImage(hTree, "Team"));
            images.push_back(NodeImage(hTree, "Team/notes.sql"));
            // Choosing a file gives the path "$/Team/notes.sql", and the scripts go into its
            // folder, "Team".
            SelectNode(hTree, "Team/notes.sql");
            path = DialogSteps::Text(wizard.m_Project.GetSafeHwnd(), CScProjectPage::IDC_PATH);
            Press(hDlg, CSourceControlWizardDlg::IDC_FINISH);
        },
        boxes);
    EXPECT_EQ(images, (std::vector<int>{sc::kCheckedOutImage, sc::kProjectImage, sc::kFileImage}));
    EXPECT_EQ(path, "$/Team/notes.sql");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "7 scripts put under source control in \"" + (plain / "Team").string() + "\".");
    EXPECT_TRUE(fs::is_directory(plain / ".git"));
    EXPECT_EQ(Commits(plain), "Scripts of (embedded)\n");
    EXPECT_EQ(WholeFile(plain / "Team" / "notes.sql"), "-- notes\r\n");
    std::vector<std::string> files = Lines(Git(plain, {"-c", "core.quotePath=false", "ls-files"}));
    // notes.sql is left uncommitted, so the eight tracked files are the seven scripts and the run
    // order.
    ASSERT_EQ(files.size(), 8u) << "7 scripts and their run order";
    // ls-files sorts its output, and "dbo." sorts before "run-order.txt", so the first file is a
    // script.
    EXPECT_EQ(files[0].rfind("Team/TarnSample/dbo.", 0), 0u) << files[0];
}

// A path typed key by key into Folder: every prefix, "/" first, shows the
// top level of its folder at once and reads nothing deeper; links there are
// files. The finished path shows its own projects.
TEST_F(SourceControlWizardTest, APathTypedIntoFolderShowsEachFoldersTopLevelOnly)
{
    const fs::path folder = root / "typed";
    PutFile(folder / "Team" / "Old" / "a.sql", "select 1\r\n");
    // A directory link back to its own folder; following it as a folder would nest without end.
    fs::create_directory_symlink(".", folder / "loop");
    std::vector<std::string> atRoot;
    UINT nAtRoot = 0;
    std::vector<std::string> atFolder;
    bool loopOpens = true;
    MessageBoxes boxes;
    RunWizard(
        [&](HWND hDlg) {
            CSourceControlWizard& wizard = Wizard(hDlg).m_wndWizard;
            // Next reaches the Project page even with no database chosen.
            while (wizard.GetActiveTab() != CSourceControlWizard::kProject)
                Press(hDlg, CSourceControlWizardDlg::IDC_NEXT);
            CScProjectPage& page = wizard.m_Project;
            const HWND hEdit = ::GetDlgItem(page.GetSafeHwnd(), CScProjectPage::IDC_FOLDER);
            CRect edit;
            ::GetClientRect(hEdit, &edit);
            // The click gives the edit the focus, so the typed keys go into it.
            Click(hEdit, 4, edit.CenterPoint().y);
            ASSERT_EQ(::GetFocus(), hEdit);
            CTreeCtrl& tree = page.m_wndProjects;
            // Labels of the root's children only, the tree's top level.
            auto top = [&] {
                std::vector<std::string> labels;
                for (HTREEITEM h = tree.GetChildItem(tree.GetRootItem()); h != nullptr; h = tree.GetNextSiblingItem(h))
                    labels.emplace_back(tree.GetItemText(h));
                return labels;
            };
            // "/" alone must list the top of the file system at once.
            TypeKeys("/");
            Pump();
            atRoot = top();
            // GetCount counts every item; top level plus one for the root item means nothing
            // deeper was read.
            nAtRoot = tree.GetCount();
            // substr(1) skips the "/" already typed, so the rest of the absolute path follows it
            // key by key.
            TypeKeys(folder.string().substr(1));
            Pump();
            atFolder = top();
            // A link with no children to open is shown as a file.
            loopOpens = tree.ItemHasChildren(TreeNode(tree.GetSafeHwnd(), "loop")) != FALSE;
            // The wizard is cancelled with no Finish, so no box is expected.
            Press(hDlg, IDCANCEL);
        },
        boxes);
    EXPECT_NE(std::find(atRoot.begin(), atRoot.end(), "usr"), atRoot.end());
    EXPECT_EQ(nAtRoot, atRoot.size() + 1) << "something below the top level was read";
    EXPECT_EQ(atFolder, (std::vector<std::string>{"Team", "loop"}));
    EXPECT_FALSE(loopOpens);
    EXPECT_TRUE(boxes.texts.empty());
}

// A working folder at the repository's top, one or two levels below it, or
// below a folder whose name holds a blank: Get Latest (replacing a file
// changed here), the wizard, Check Out, Differences, Check In and History
// each act on the working folder's own files, while a file changed outside
// it is left alone.
TEST_F(SourceControlWizardTest, EveryOperationIsRightForAWorkingFolderAnywhereInItsRepository)
{
    struct Case {
        const char* name;
        const char* below;  // the working folder below the repository's top
    } const cases[] = {
        {"top", ""}, {"one below", "scripts"}, {"two below", "db/scripts"}, {"blank", "my scripts/sql files"},
    };
    int nCase = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path place = root / ("case" + std::to_string(nCase++));
        const fs::path origin = place / "origin";
        const fs::path work = place / "work";
        // *c.below != 0 tests for a non-empty path. At the top, the working folder is the
        // repository itself.
        const fs::path originFolder = *c.below != 0 ? origin / c.below : origin;
        const fs::path folder = *c.below != 0 ? work / c.below : work;
        MakeRepository(origin);
        // The "other" folder lies outside the working folder whenever the working folder is below
        // the top.
        PutFile(origin / "other" / "outside.sql", "select 0\r\n");
        PutFile(originFolder / "Sample" / "dbo.a.sql", "select 1\r\n");
        // The first commit is cloned into "work", which gets its own identity for the commits the
        // commands make there.
        Commit(origin, {"."}, "first");
        Git(place, {"clone", "-q", origin.string(), "work"});
        Git(work, {"config", "user.name", "Tester"});
        Git(work, {"config", "user.email", "tester@example.org"});
        // A second commit in origin changes dbo.a.sql and adds dbo.n.sql, the two files Get Latest
        // should bring.
        PutFile(originFolder / "Sample" / "dbo.a.sql", "select 10\r\n");
        PutFile(originFolder / "Sample" / "dbo.n.sql", "select 11\r\n");
        Commit(origin, {"."}, "second");
        // A change outside the working folder, which no operation may touch; at the top there is
        // no outside, so none is made.
        if (*c.below != 0)
            PutFile(work / "other" / "outside.sql", "select 'changed outside'\r\n");
        // A local change to dbo.a.sql that only Replace may overwrite.
        PutFile(folder / "Sample" / "dbo.a.sql", "mine\r\n");
        // Sets the working folder the source control commands act on.
        UseFolder(folder);

        // Get Latest with Replace: the file changed here is replaced and the new one comes.
        {
            MessageBoxes boxes;
            // Steps go to dialogs in the order they open: the Advanced dialog opens from inside
            // the first step, before its OK.
            DialogSteps dialogs({[&](HWND hDlg) {
                                     Press(hDlg, CScGetLatestDlg::IDC_SELECT_ALL);
                                     Press(hDlg, CScGetLatestDlg::IDC_ADVANCE);
                                     Press(hDlg, IDOK);
                                 },
                                 [&](HWND hAdvanced) {
                                     ::SendMessage(::GetDlgItem(hAdvanced, CScAdvancedGetDlg::IDC_REPLACE),
                                                   CB_SETCURSEL, 1, 0);
                                     Press(hAdvanced, IDOK);
                                 }});
            Command(kGetLatest);
            EXPECT_EQ(boxes.texts, std::vector<std::string>{"2 file(s) brought to the latest version."});
            EXPECT_EQ(WholeFile(folder / "Sample" / "dbo.a.sql"), "select 10\r\n");
            EXPECT_EQ(WholeFile(folder / "Sample" / "dbo.n.sql"), "select 11\r\n");
        }

        // The wizard commits the scripts and leaves nothing staged.
        {
            MessageBoxes boxes;
            RunWizard(
                [&](HWND hDlg) {
                    CSourceControlWizard& wizard = Wizard(hDlg).m_wndWizard;
                    ChooseSample(hDlg);
                    while (wizard.GetActiveTab() != CSourceControlWizard::kProject)
                        Press(hDlg, CSourceControlWizardDlg::IDC_NEXT);
                    SetFolder(hDlg, folder, "");
                    Press(hDlg, CSourceControlWizardDlg::IDC_FINISH);
                },
                boxes);
            EXPECT_EQ(boxes.texts, std::vector<std::string>{"7 scripts put under source control in \"" +
                                                            folder.string() + "\"."});
            EXPECT_EQ(Git(work, {"log", "-1", "--format=%s"}), "Scripts of (embedded)\n");
            // The pathspec "." limits the status to the working folder, since the outside file is
            // meant to stay changed.
            EXPECT_EQ(Git(folder, {"status", "--porcelain", "--", "."}), "");
        }

        // A script changed here shows as checked out, differs from its
        // checked-in text, is checked in with its comment and has two versions.
        const std::string file = "TarnSample/dbo.Order Details.sql";
        PutFile(folder / file, "-- changed\r\n");
        {
            int image = -1;
            MessageBoxes boxes;
            DialogSteps dialogs({[&](HWND hDlg) {
                image = NodeImage(::GetDlgItem(hDlg, CScCheckOutDlg::IDC_TREE), file);
                Press(hDlg, IDCANCEL);
            }});
            Command(kCheckOut);
            EXPECT_EQ(image, sc::kCheckedOutImage);
            EXPECT_TRUE(boxes.texts.empty());
        }
        {
            MessageBoxes boxes;
            // Differences first asks which file to compare, then shows its options, and both are
            // accepted.
            DialogSteps dialogs({[&](HWND hChoose) {
                                     SelectNode(::GetDlgItem(hChoose, CScChooseFileDlg::IDC_TREE), file);
                                     Press(hChoose, IDOK);
                                 },
                                 [&](HWND hOptions) { Press(hOptions, IDOK); }});
            Command(kDifferences);
            EXPECT_EQ(boxes.texts, std::vector<std::string>{});
            const std::string caption =
                "Differences: " + file + " as it is here (left), the version last checked in (right)";
            // The compare window is found by its class and its caption, which names the file and
            // the two sides.
            const HWND hWindow = ::FindWindow(tw::compare::CompareView::kClassName, caption.c_str());
            ASSERT_NE(hWindow, nullptr);
            const std::string text(dynamic_cast<CDiffWindow*>(CWnd::FromHandlePermanent(hWindow))->GetText());
            EXPECT_NE(text.find("-- changed"), std::string::npos) << text;
            EXPECT_NE(text.find("CREATE TABLE"), std::string::npos) << text;
            // Closed as its close box does.
            ::SendMessage(hWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
            ASSERT_TRUE(PumpUntil(
                [&] { return ::FindWindow(tw::compare::CompareView::kClassName, caption.c_str()) == nullptr; }));
        }
        {
            std::vector<bool> ticked;
            MessageBoxes boxes;
            DialogSteps dialogs({[&](HWND hDlg) {
                const HWND hTree = ::GetDlgItem(hDlg, CScCheckInDlg::IDC_TREE);
                // The changed script must be ticked, while dbo.a.sql, unchanged since Get Latest,
                // is not.
                ticked = {NodeChecked(hTree, file), NodeChecked(hTree, "Sample/dbo.a.sql")};
                DialogSteps::SetText(hDlg, CScCheckInDlg::IDC_COMMENT, "details changed");
                Press(hDlg, IDOK);
            }});
            Command(kCheckIn);
            EXPECT_EQ(ticked, (std::vector<bool>{true, false}));
            EXPECT_EQ(boxes.texts, std::vector<std::string>{"1 file(s) checked in."});
            EXPECT_EQ(Git(work, {"log", "-1", "--format=%s"}), "details changed\n");
            EXPECT_EQ(Git(folder, {"status", "--porcelain", "--", "."}), "");
        }
        {
            std::vector<std::string> rows;
            MessageBoxes boxes;
            DialogSteps dialogs({[&](HWND hChoose) {
                                     SelectNode(::GetDlgItem(hChoose, CScChooseFileDlg::IDC_TREE), file);
                                     Press(hChoose, IDOK);
                                 },
                                 [&](HWND hHistory) {
                                     // The fourth column holds each version's comment, newest
                                     // first, as the expected rows show.
                                     auto* pList = dynamic_cast<CListCtrl*>(CWnd::FromHandlePermanent(
                                         ::GetDlgItem(hHistory, CScHistoryDlg::IDC_VERSIONS)));
                                     for (int i = 0; pList != nullptr && i < pList->GetItemCount(); i++)
                                         rows.push_back(std::string(pList->GetItemText(i, 3)));
                                     Press(hHistory, IDCANCEL);
                                 }});
            Command(kHistory);
            EXPECT_EQ(rows, (std::vector<std::string>{"details changed", "Scripts of (embedded)"}));
            EXPECT_TRUE(boxes.texts.empty());
        }
        // Only in nested cases was the outside file changed, and it must still be the only
        // modified file.
        if (*c.below != 0) {
            EXPECT_EQ(Git(work, {"status", "--porcelain"}), " M other/outside.sql\n") << "left as it was";
        }
    }
}

// Typing a folder key by key asks the tool nothing while the keys come:
// once typing pauses the changed files are asked for once, away from the
// keys, and the tree then shows them checked out.
TEST_F(SourceControlWizardTest, TypingAFolderAsksTheToolOnlyOnceTypingPauses)
{
    const fs::path folder = root / "typed";
    MakeRepository(folder);
    PutFile(folder / "a.sql", "select 1\r\n");
    Commit(folder, {"a.sql"}, "first");
    PutFile(folder / "a.sql", "select 2\r\n");
    // The tool, through a script that notes what it is asked to do.
    const fs::path log = root / "calls.log";
    const fs::path tool = root / "noting-git";
    // A shell wrapper that appends its first argument, the git command, to the log and then runs
    // git with every argument.
    PutFile(tool, "#!/bin/sh\necho \"$1\" >> '" + log.string() + "'\nexec git \"$@\"\n");
    fs::permissions(tool, fs::perms::owner_exec, fs::perm_options::add);
    sc::Settings settings;
    settings.tool = tool.string().c_str();
    // Saved so that the wizard runs the wrapper in place of git.
    ASSERT_TRUE(settings.Save());
    // Counts the logged "status" calls, or 0 while nothing has been logged.
    auto statusCalls = [&] {
        std::error_code error;
        if (!fs::exists(log, error))
            return 0;
        const std::vector<std::string> calls = Lines(WholeFile(log));
        return static_cast<int>(std::count(calls.begin(), calls.end(), "status"));
    };

    int nWhileTyping = -1, nAfterPause = -1;
    int image = -1;
    MessageBoxes boxes;
    RunWizard(
        [&](HWND hDlg) {
            CSourceControlWizard& wizard = Wizard(hDlg).m_wndWizard;
            while (wizard.GetActiveTab() != CSourceControlWizard::kProject)
                Press(hDlg, CSourceControlWizardDlg::IDC_NEXT);
            CScProjectPage& page = wizard.m_Project;
            const HWND hEdit = ::GetDlgItem(page.GetSafeHwnd(), CScProjectPage::IDC_FOLDER);
            CRect edit;
            ::GetClientRect(hEdit, &edit);
            Click(hEdit, 4, edit.CenterPoint().y);
            ASSERT_EQ(::GetFocus(), hEdit);
            // The whole path is typed, and only the messages already queued are handled, so no
            // pause has passed yet.
            TypeKeys(folder.string());
            Pump();
            nWhileTyping = statusCalls();
            const HWND hTree = page.m_wndProjects.GetSafeHwnd();
            // Pumping goes on until the pause has passed and the answer has arrived.
            PumpUntil([&] { return NodeImage(hTree, "a.sql") == sc::kCheckedOutImage; });
            image = NodeImage(hTree, "a.sql");
            nAfterPause = statusCalls();
            Press(hDlg, IDCANCEL);
        },
        boxes);
    EXPECT_EQ(nWhileTyping, 0) << "the tool was asked while keys came";
    EXPECT_EQ(image, sc::kCheckedOutImage);
    EXPECT_EQ(nAfterPause, 1);
    EXPECT_TRUE(boxes.texts.empty());
}

// Without an identity Finish says in one sentence what to set and leaves a
// plain folder as it was: no repository, no scripts.
TEST_F(SourceControlWizardTest, WithoutAnIdentityFinishSaysWhatToSetAndLeavesTheFolderAsItWas)
{
    const fs::path plain = root / "plain";
    PutFile(plain / "notes.sql", "-- notes\r\n");
    std::vector<std::string> texts;
    {
        // NoIdentity, given a home under root, leaves git without a name or e-mail until the
        // braces end.
        NoIdentity nobody(root / "home");
        MessageBoxes boxes;
        RunWizard(
            [&](HWND hDlg) {
                ChooseSample(hDlg);
                SetFolder(hDlg, plain, "");
                Press(hDlg, CSourceControlWizardDlg::IDC_FINISH);
                // The wizard stays open after the refusal and is cancelled here.
                Press(hDlg, IDCANCEL);
            },
            boxes);
        texts = boxes.texts;
    }
    EXPECT_EQ(texts, std::vector<std::string>{
                         "Commits need your name and e-mail address: set them with git config --global user.name "
                         "\"Your Name\" and git config --global user.email you@example.org, then try again."});
    std::vector<std::string> left;
    // Only notes.sql may be left: no .git folder and no scripts.
    for (const fs::directory_entry& entry : fs::directory_iterator(plain))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"notes.sql"});
}

// Alt with the underlined letter presses Next and Previous wherever the
// keyboard is, also in a page's list, and Esc there cancels the wizard; a
// page's own letters stay its own.
TEST_F(SourceControlWizardTest, AltWithTheButtonsLetterMovesBetweenPagesFromInsideAPage)
{
    std::vector<int> tabs;
    HWND hFocusBefore = nullptr;
    HWND hList = nullptr;
    bool sqlAuthChosen = false;
    bool cancelledByEsc = false;
    MessageBoxes boxes;
    RunWizard(
        [&](HWND hDlg) {
            CSourceControlWizard& wizard = Wizard(hDlg).m_wndWizard;
            // Alt down, the letter, Alt up, then every queued message handled before the active
            // tab is recorded.
            const auto alt = [&](UINT letter) {
                input.KeyDown(VK_MENU);
                input.KeyStroke(letter);
                input.KeyUp(VK_MENU);
                MSG msg;
                // PM_NOREMOVE only looks; PumpMessage then handles one message. The loop ends when
                // the queue is empty or PumpMessage returns false.
                while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && tw::test::App().PumpMessage()) {
                }
                tabs.push_back(wizard.GetActiveTab());
            };
            // On Connections, the page's own letter Q chooses its radio button.
            ClickEntry(wizard.m_Connections.m_wndServers, "(embedded)", false);
            // Q is the Connections page's own letter, so it chooses SQL Server authentication
            // without leaving the page.
            alt('Q');
            sqlAuthChosen = wizard.m_Connections.IsSqlAuthentication() != FALSE;
            // A blank login is refused, so the databases are listed only for a named one.
            CWnd* pUser = wizard.m_Connections.GetDlgItem(CScConnectionsPage::IDC_USER);
            ASSERT_NE(pUser, nullptr);
            // Typing "SA" gives the login a name, so Next can list the databases.
            Click(pUser->GetSafeHwnd(), 4, 4);
            input.KeyStroke('S');
            input.KeyStroke('A');
            alt('N');
            // A click on the entry's text puts the keyboard in the list before the Alt keys.
            ClickEntry(wizard.m_Databases.m_wndList, "TarnSample", false);
            hFocusBefore = ::GetFocus();
            hList = wizard.m_Databases.m_wndList.GetSafeHwnd();
            // From inside the list: on to Ownerships, on to Objects, then Previous back to
            // Ownerships.
            alt('N');
            alt('N');
            alt('P');
            // Esc with the keyboard in the page's list cancels the wizard.
            input.KeyStroke(VK_ESCAPE);
            MSG msg;
            while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && tw::test::App().PumpMessage()) {
            }
            // Esc must end the wizard with IDCANCEL; otherwise it is cancelled here so that the
            // test can go on.
            cancelledByEsc = Wizard(hDlg).m_nModalResult == IDCANCEL;
            if (!cancelledByEsc)
                Press(hDlg, IDCANCEL);
        },
        boxes);
    EXPECT_TRUE(cancelledByEsc);
    EXPECT_TRUE(sqlAuthChosen);
    EXPECT_EQ(hFocusBefore, hList) << "the keys were not pressed in the page's list";
    EXPECT_EQ(tabs, (std::vector<int>{CSourceControlWizard::kConnections, CSourceControlWizard::kDatabases,
                                      CSourceControlWizard::kOwnerships, CSourceControlWizard::kObjects,
                                      CSourceControlWizard::kOwnerships}));
}

// Which of Previous, Next and Finish each page offers, which one is the
// default, and what Enter then does: the first page has nowhere to go back
// to, the last nowhere further; Enter goes on to the next page and finishes
// on the last, also after a click on Previous brought the first page back.
TEST_F(SourceControlWizardTest, ThePagesButtonsAndEnterFollowThePage)
{
    constexpr int kFinished = -1;
    // What one Enter saw: the page, which buttons were enabled, the default button's id, and the
    // page Enter led to.
    struct Seen {
        int page;
        bool previous, next, finish;  // enabled
        int defaultButton;
        int afterEnter;  // the page Enter showed, or kFinished
        // The defaulted == compares every member, so one comparison checks a whole step.
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    const fs::path folder = root / "work";
    MakeRepository(folder);
    MessageBoxes boxes;
    RunWizard(
        [&](HWND hDlg) {
            CSourceControlWizardDlg& dlg = Wizard(hDlg);
            auto enter = [&] {
                Seen now{dlg.m_wndWizard.GetActiveTab(), false, false, false, 0, 0};
                now.previous = ::IsWindowEnabled(::GetDlgItem(hDlg, CSourceControlWizardDlg::IDC_PREVIOUS));
                now.next = ::IsWindowEnabled(::GetDlgItem(hDlg, CSourceControlWizardDlg::IDC_NEXT));
                now.finish = ::IsWindowEnabled(::GetDlgItem(hDlg, CSourceControlWizardDlg::IDC_FINISH));
                // Looks for the push button drawn as default; 0 stays if none is.
                for (int nID : {int(CSourceControlWizardDlg::IDC_PREVIOUS), int(CSourceControlWizardDlg::IDC_NEXT),
                                int(CSourceControlWizardDlg::IDC_FINISH), IDCANCEL})
                    if ((::GetWindowLong(::GetDlgItem(hDlg, nID), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                        now.defaultButton = nID;
                // Taken as the wizard's modal loop takes keys.
                input.KeyStroke(VK_RETURN);
                MSG msg;
                while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && tw::test::App().PumpMessage()) {
                }
                // IDOK means Enter finished the wizard rather than moving to another page.
                now.afterEnter = dlg.m_nModalResult == IDOK ? kFinished : dlg.m_wndWizard.GetActiveTab();
                seen.push_back(now);
            };
            // On opening, Connections has Next and Finish enabled, and Enter goes to Databases.
            enter();  // as the wizard opens
            ClickEntry(dlg.m_wndWizard.m_Databases.m_wndList, "TarnSample", true);
            const HWND hPrevious = ::GetDlgItem(hDlg, CSourceControlWizardDlg::IDC_PREVIOUS);
            CRect button;
            ::GetClientRect(hPrevious, &button);
            // A real click on Previous brings Connections back, and Enter must still go forward.
            Click(hPrevious, button.CenterPoint().x, button.CenterPoint().y);
            enter();  // the first page again, by a click on Previous
            // One Enter on each page from Databases up to the one before Project, each moving on
            // one page.
            for (int i = CSourceControlWizard::kDatabases; i < CSourceControlWizard::kProject; i++)
                enter();
            SetFolder(hDlg, folder, "");
            // On Project, with the folder set, Enter is Finish's and ends the wizard.
            enter();
            if (dlg.m_nModalResult != IDOK)
                Press(hDlg, IDCANCEL);
        },
        boxes);
    const int kNext = CSourceControlWizardDlg::IDC_NEXT, kFinish = CSourceControlWizardDlg::IDC_FINISH;
    const std::vector<Seen> expected = {
        {CSourceControlWizard::kConnections, false, true, true, kNext, CSourceControlWizard::kDatabases},
        {CSourceControlWizard::kConnections, false, true, true, kNext, CSourceControlWizard::kDatabases},
        {CSourceControlWizard::kDatabases, true, true, true, kNext, CSourceControlWizard::kOwnerships},
        {CSourceControlWizard::kOwnerships, true, true, true, kNext, CSourceControlWizard::kObjects},
        {CSourceControlWizard::kObjects, true, true, true, kNext, CSourceControlWizard::kOptions},
        {CSourceControlWizard::kOptions, true, true, true, kNext, CSourceControlWizard::kProject},
        {CSourceControlWizard::kProject, true, false, true, kFinish, kFinished},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        const Seen& s = seen[i];
        // Seen has no printer, so the fields are spelled out for a failure.
        EXPECT_EQ(s, expected[i]) << "step " << i << ": page " << s.page << ", Previous " << s.previous << ", Next "
                                  << s.next << ", Finish " << s.finish << ", default " << s.defaultButton
                                  << ", after Enter " << s.afterEnter;
    }
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "7 scripts put under source control in \"" + folder.string() + "\".");
}

// Previous and Next stop at the ends; the user and password take input only
// with SQL Server authentication; Test logs on or shows the server's refusal.
TEST_F(SourceControlWizardTest, PagesConnectionsAndTest)
{
    std::vector<int> tabs;
    std::vector<bool> editsEnabled;
    bool connectedAfterRefusal = true;
    MessageBoxes boxes;
    RunWizard(
        [&](HWND hDlg) {
            CSourceControlWizardDlg& dlg = Wizard(hDlg);
            CScConnectionsPage& page = dlg.m_wndWizard.m_Connections;
            const HWND hPage = page.GetSafeHwnd();
            // Previous on the first page stays there.
            Press(hDlg, CSourceControlWizardDlg::IDC_PREVIOUS);
            tabs.push_back(dlg.m_wndWizard.GetActiveTab());
            ClickEntry(page.m_wndServers, "(embedded)", false);
            // Windows authentication is chosen at first, so the user edit starts disabled.
            editsEnabled.push_back(::IsWindowEnabled(::GetDlgItem(hPage, CScConnectionsPage::IDC_USER)));
            ::SendMessage(::GetDlgItem(hPage, CScConnectionsPage::IDC_SQL_AUTH), BM_CLICK, 0, 0);
            editsEnabled.push_back(::IsWindowEnabled(::GetDlgItem(hPage, CScConnectionsPage::IDC_USER)));
            editsEnabled.push_back(::IsWindowEnabled(::GetDlgItem(hPage, CScConnectionsPage::IDC_PASSWORD)));
            DialogSteps::SetText(hPage, CScConnectionsPage::IDC_USER, "nobody");
            DialogSteps::SetText(hPage, CScConnectionsPage::IDC_PASSWORD, "wrong");
            // The wrong login is refused with a box naming the user, and the dialog stays
            // unconnected.
            Press(hPage, CScConnectionsPage::IDC_TEST);
            connectedAfterRefusal = dlg.m_bConnected;
            ::SendMessage(::GetDlgItem(hPage, CScConnectionsPage::IDC_WINDOWS_AUTH), BM_CLICK, 0, 0);
            editsEnabled.push_back(::IsWindowEnabled(::GetDlgItem(hPage, CScConnectionsPage::IDC_USER)));
            // Back on Windows authentication, Test connects, which fills Databases.
            Press(hPage, CScConnectionsPage::IDC_TEST);
            // kPageCount presses of Next: the last press leaves the last page showing, and
            // Previous then goes back one.
            for (int i = 0; i < CSourceControlWizard::kPageCount; i++) {
                Press(hDlg, CSourceControlWizardDlg::IDC_NEXT);
                tabs.push_back(dlg.m_wndWizard.GetActiveTab());
            }
            Press(hDlg, CSourceControlWizardDlg::IDC_PREVIOUS);
            tabs.push_back(dlg.m_wndWizard.GetActiveTab());
            EXPECT_GE(dlg.m_wndWizard.m_Databases.m_wndList.FindStringExact(-1, "TarnSample"), 0);
            Press(hDlg, IDCANCEL);
        },
        boxes);
    EXPECT_EQ(tabs, (std::vector<int>{0, 1, 2, 3, 4, 5, 5, 4}));
    EXPECT_EQ(editsEnabled, (std::vector<bool>{false, true, true, false}));
    EXPECT_FALSE(connectedAfterRefusal);
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_NE(boxes.texts[0].find("nobody"), std::string::npos) << boxes.texts[0];
    EXPECT_EQ(boxes.texts[1], "Connected to \"(embedded)\".");
}

}  // namespace
}  // namespace scriptstest
