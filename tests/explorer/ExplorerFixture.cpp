/*
 * Sets each test up on the program's main window. The server is first copied from a per-process
 * template holding the fixture databases; if there is no copy, the databases are built by running
 * kFixtureBatches in order. The server-management object then logs on to the embedded server. The
 * frame's window procedure is swapped for FrameProc, which keeps each modal box's text in boxes
 * and answers it OK. TearDown runs the queued undo statements newest first and then puts the old
 * procedure back. The other helpers find, fill, click and command tree nodes, and read one value
 * through the server-management object.
 */
#include "tests/explorer/ExplorerFixture.h"
#include "tests/explorer/TreePath.h"

#include "platform/ado/AdoInterfaces.h"
#include "platform/server/BufferedSink.h"
#include "platform/server/Server.h"
#include "platform/win32/kernel/DataHome.h"
#include "tests/support/EmbeddedServerSide.h"
#include "tests/support/server/ServerTemplate.h"

namespace explorertest {

// Static because FrameProc is static, so it is shared by every test in the process; SetUp empties
// it.
std::vector<std::string> ExplorerTest::boxes;
// The frame's own procedure: FrameProc forwards every other message to it, and TearDown puts it
// back.
WNDPROC ExplorerTest::previous_ = nullptr;
// The box last recorded, so that the many idle messages one box sends add its text only once.
HWND ExplorerTest::lastBox_ = nullptr;

void ExplorerTest::SetUp()
{
    // Before the program starts, so that it opens the copy.
    FixtureServerCopied();
    MainWindowTest::SetUp();
    boxes.clear();
    lastBox_ = nullptr;
    // Done after MainWindowTest::SetUp, since frame is only used after it. The replaced procedure
    // is kept for forwarding and for restoring.
    previous_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(frame->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameProc)));
    // Does nothing when the server was copied or the batches already ran in this process.
    MakeFixtureDatabase();
    frame->m_SQLServer->Connect("(embedded)", "sa", "");
}

void ExplorerTest::TearDown()
{
    // The last statement given runs first. A _com_error is swallowed, so the remaining statements
    // still run and the frame is still restored.
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
        try {
            RunOnServer(*it, kFixtureDatabase);
        } catch (const _com_error&) {
        }
    }
    undo_.clear();
    // The frame or its window may already be gone; only a live window gets its old procedure back,
    // before the base class tears down.
    if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd()))
        ::SetWindowLongPtr(frame->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    MainWindowTest::TearDown();
}

// A modal box owned by the main window idles with it as the owner: its text
// is kept and it is answered OK.
LRESULT CALLBACK ExplorerTest::FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // While a modal box waits for input, its owner receives WM_ENTERIDLE with MSGF_DIALOGBOX and
    // the box's handle in lParam.
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
        HWND box = reinterpret_cast<HWND>(lParam);
        // Idle messages keep arriving until the posted OK is handled. Comparing against the last
        // box keeps one entry per box.
        if (box != lastBox_) {
            lastBox_ = box;
            char text[1024] = {};
            ::GetWindowText(::GetDlgItem(box, 0xFFFF), text, sizeof text);
            boxes.emplace_back(text);
            ::PostMessage(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
        // Dialog-box idle messages stop here and never reach the frame's own procedure.
        return 0;
    }
    return ::CallWindowProc(previous_, hwnd, message, wParam, lParam);
}

void ExplorerTest::RunOnServer(const std::string& batch, const char* database)
{
    tw::test::RunOnEmbeddedServer(batch, database);
}

namespace {

// One batch and the database it runs in.
struct FixtureBatch {
    const char* database;
    const char* batch;
};

// What makes the fixture databases, in order.
const FixtureBatch kFixtureBatches[] = {
    {"master", "CREATE DATABASE ExplorerFix"},
    {"master", "EXEC sp_addlogin 'mara', 'x', 'ExplorerFix'"},
    {kFixtureDatabase, "EXEC sp_adduser 'mara'"},
    {kFixtureDatabase, "CREATE TABLE dbo.Parts (PartID int NOT NULL PRIMARY KEY, Code nvarchar(20) NOT NULL UNIQUE, "
                       "Weight float NULL, Price decimal(10,2) NULL, Note varchar(50) NULL)"},
    {kFixtureDatabase, "CREATE TABLE mara.Parts (Label nvarchar(50) NULL, Shelf int NOT NULL)"},
    {kFixtureDatabase, "CREATE TABLE dbo.Orders (OrderID int NOT NULL CONSTRAINT PK_Orders PRIMARY KEY, "
                       "PartID int NULL CONSTRAINT FK_Orders_Parts REFERENCES dbo.Parts (PartID), "
                       "Qty int NOT NULL CONSTRAINT CK_Orders_Qty CHECK (Qty > 0), "
                       "State char(1) NULL CONSTRAINT DF_Orders_State DEFAULT 'N')"},
    {kFixtureDatabase, "CREATE INDEX IX_Orders_PartID ON dbo.Orders (PartID)"},
    {kFixtureDatabase, "CREATE TRIGGER dbo.trg_Orders ON dbo.Orders FOR INSERT AS SELECT 1"},
    {kFixtureDatabase, "CREATE VIEW dbo.PartList AS SELECT PartID, Code FROM dbo.Parts"},
    {kFixtureDatabase, "CREATE PROCEDURE dbo.usp_Parts @Code nvarchar(20), @Weight float, @Limit decimal(10,2) "
                       "OUTPUT, @Who sysname AS SELECT PartID FROM dbo.Parts WHERE Code = @Code"},
    {kFixtureDatabase, "CREATE PROCEDURE mara.usp_Parts @Shelf int AS SELECT Label FROM mara.Parts WHERE Shelf = @Shelf"},
    {kFixtureDatabase, "CREATE FUNCTION dbo.fn_Weight (@w float) RETURNS float AS BEGIN RETURN @w * 2 END"},
    {kFixtureDatabase, "CREATE TABLE dbo.[Odd ]]'Name] ([a col] int NULL CONSTRAINT [CK odd ]]'x] CHECK ([a col] > 0))"},
    {"master", "CREATE DATABASE [Odd ]]'Db]"},
    {kOddDatabase, "CREATE TABLE dbo.[My Table] ([Its ]]'Col] nvarchar(5) NOT NULL)"},
    {kFixtureDatabase, "CREATE VIEW dbo.[Odd ]]'View] AS SELECT [a col] FROM dbo.[Odd ]]'Name]"},
};

// A server folder holding the fixture databases, for the program's test processes to copy.
bool BuildFixtureServer(const std::filesystem::path& folder)
{
    // The lambda fills the new server. The first failing batch reports a test failure and makes
    // the build return false.
    return tw::test::FillNewServer(folder, [](tw::server::Server& server, tw::server::Session&) {
        for (const FixtureBatch& b : kFixtureBatches) {
            tw::server::LoginInfo login;
            login.database = b.database;
            // A new session for each batch, so each runs in its own database; for example CREATE
            // DATABASE runs in master, and the tables then run in ExplorerFix.
            auto session = server.Connect(login);
            tw::server::BufferedSink sink;
            if (session)
                session->Execute(b.batch, sink);
            if (!session || sink.HasError()) {
                ADD_FAILURE() << "cannot run in " << b.database << ": " << b.batch;
                return false;
            }
        }
        return true;
    });
}

}  // namespace

// Building the databases is the slow part of a test's start: the first
// process of the program builds a server holding them for the others to copy
// before their program opens its server. False when a server was there
// already (an earlier test of the process opened it) or there is no copy.
bool ExplorerTest::FixtureServerCopied()
{
    // The static makes the copy happen once per process, and later SetUp calls get the first
    // result.
    static const bool copied = tw::test::CopyServerTemplate("explorer", tw::DataHome(), BuildFixtureServer);
    return copied;
}

void ExplorerTest::MakeFixtureDatabase()
{
    static bool made = false;
    // made stops the batches from running twice in one process. A copied server already holds the
    // databases, so nothing runs.
    if (made || FixtureServerCopied())
        return;
    made = true;
    for (const FixtureBatch& b : kFixtureBatches)
        RunOnServer(b.batch, b.database);
}

HTREEITEM ExplorerTest::Find(std::initializer_list<const char*> path)
{
    return FindTreePath(Tree(), path);
}

std::vector<std::string> ExplorerTest::Children(HTREEITEM hItem)
{
    std::vector<std::string> texts;
    CObjectBrowseTreeCtrl& tree = Tree();
    // A null node gives the single entry "<no node>" instead of children, and no expected list of
    // real names matches it.
    if (hItem == nullptr)
        return {"<no node>"};
    for (HTREEITEM hChild = tree.GetChildItem(hItem); hChild != nullptr; hChild = tree.GetNextSiblingItem(hChild))
        texts.emplace_back(static_cast<LPCTSTR>(tree.GetItemText(hChild)));
    return texts;
}

void ExplorerTest::ClickNode(HTREEITEM hItem)
{
    CObjectBrowseTreeCtrl& tree = Tree();
    // An ASSERT_ failure returns from this function, so no click is made.
    ASSERT_NE(hItem, nullptr);
    tree.EnsureVisible(hItem);
    Pump();
    CRect rect;
    // TRUE asks for the label's rectangle only. The click lands 3 pixels inside its left edge, at
    // mid-height.
    ASSERT_TRUE(tree.GetItemRect(hItem, rect, TRUE));
    Click(tree.GetSafeHwnd(), rect.left + 3, rect.CenterPoint().y);
    Pump();
}

void ExplorerTest::RunCommand(HTREEITEM hItem, UINT nCommand)
{
    CObjectBrowseTreeCtrl& tree = Tree();
    ASSERT_NE(hItem, nullptr);
    tree.SelectItem(hItem);
    // Sent, not posted, so the command has been handled when SendMessage returns; Pump then
    // handles whatever it queued.
    frame->SendMessage(WM_COMMAND, nCommand, 0);
    Pump();
}

HTREEITEM ExplorerTest::Filled(const std::vector<const char*>& path)
{
    return FillTreePath(Tree(), path);
}

std::string ExplorerTest::Scalar(const std::string& query, const char* database)
{
    SQLDMO::_DatabasePtr db = frame->m_SQLServer->GetDatabases()->Item(database);
    SQLDMO::_QueryResultsPtr results = db->ExecuteWithResults(query.c_str());
    // A null result or one with no rows gives "<no rows>"; otherwise only row 1, column 1 is read.
    if (results == nullptr || results->GetRows() < 1)
        return "<no rows>";
    const _bstr_t value = results->GetColumnString(1, 1);
    const char* text = static_cast<const char*>(value);
    // A null text from the BSTR becomes an empty string.
    return text != nullptr ? text : "";
}

int ExplorerTest::ImageOf(HTREEITEM hItem)
{
    int nImage = -1;
    int nSelected = -1;
    Tree().GetItemImage(hItem, nImage, nSelected);
    // The normal and selected images are expected to match, and the normal one is returned. -1
    // stays if the call fills nothing.
    EXPECT_EQ(nImage, nSelected);
    return nImage;
}

void ScriptedExplorerTest::SetUp()
{
    ExplorerTest::SetUp();
    // A box shown after a dialog closed is owned by whatever window is active then.
    script.Attach(frame->GetSafeHwnd());
    script.Attach(parent);
    // Filled after both windows are attached, so any box shown while filling is answered by
    // script.
    frame->FillDatabaseTree();
    Pump();
}

void ScriptedExplorerTest::TearDown()
{
    // Detached first, reversing the order of SetUp.
    script.Detach();
    ExplorerTest::TearDown();
}

}  // namespace explorertest
