/*
 * Sets up each extended-property test on the embedded server and answers the program's modal
 * windows on the test's behalf. SetUp clears the shared static lists, deletes the names file and
 * subclasses the frame with FrameProc. It creates the sample database once per process, then
 * connects and fills the object tree. FrameProc sees each modal window through WM_ENTERIDLE and
 * passes a window whose caption matches the front of `dialogs` to that handler. It records any
 * other window in `boxes` and `boxIcons` and clicks it with `answer`. ServerProperties reads back
 * what the server holds, and Find, Open and ClickNode drive the tree.
 */
#include "tests/servertools/ExtPropFixture.h"

#include <filesystem>

#include "platform/ado/AdoInterfaces.h"
#include "platform/com/Bstr.h"
#include "servertools/ExtPropNamesFile.h"
#include "tests/support/EmbeddedServerSide.h"
#include "tests/explorer/TreePath.h"

namespace extproptest {

namespace {

// Gives the main window's handle, or null when no main window is set; FrameProc compares hwnd with
// it to tell the subclassed frame from subclassed dialogs.
HWND ExtPropMainWindow()
{
    CWnd* pMain = AfxGetMainWnd();
    return pMain != nullptr ? pMain->GetSafeHwnd() : nullptr;
}

// The icon a message box shows, read from its pixels at the top left.
std::string BoxIcon(HWND box)
{
    ::UpdateWindow(box);
    // Finds the item with id 0xFFFF, the one whose text FrameProc records as the box's message,
    // and maps its rectangle into the box's client coordinates so the pixels below are sampled
    // relative to it.
    HWND text = ::GetDlgItem(box, 0xFFFF);
    RECT textRect{};
    ::GetWindowRect(text, &textRect);
    ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&textRect), 2);
    const int left = textRect.left - 11 - 32;
    HDC dc = ::GetDC(box);
    const COLORREF blue = ::GetPixel(dc, left + 16, 11 + 15);
    const COLORREF yellow = ::GetPixel(dc, left + 9, 11 + 27);
    ::ReleaseDC(box, dc);
    // Only an exact pure colour counts, and blue is tested first, so a box passing both tests
    // reads as information and anything else as "other".
    if (blue == RGB(0, 0, 255))
        return "information";
    if (yellow == RGB(255, 255, 0))
        return "warning";
    return "other";
}

}  // namespace

// FrameProc is a window procedure with no object to reach, so the state it shares with the test is
// static; SetUp resets it for each test.
std::vector<std::string> ExtPropTest::boxes;
std::vector<std::string> ExtPropTest::boxIcons;
int ExtPropTest::answer = IDOK;
std::deque<ExtPropTest::DialogHandler> ExtPropTest::dialogs;
// The frame's own window procedure, saved when SetUp subclasses it and put back by TearDown.
WNDPROC ExtPropTest::previous_ = nullptr;

void ExtPropTest::SetUp()
{
    // The base SetUp runs first, since `frame` is used only after it.
    MainWindowTest::SetUp();
    boxes.clear();
    boxIcons.clear();
    answer = IDOK;
    dialogs.clear();
    // Every test starts without a names file, as on a fresh installation.
    std::filesystem::remove(EXTPROP_NAMES_FILE);
    // SetWindowLongPtr returns the procedure it replaces; FrameProc forwards the frame's messages
    // to it, and TearDown reinstalls it.
    previous_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(frame->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameProc)));
    // The static flag creates the database and its objects only for the first test in the process,
    // and later tests reuse them.
    static bool made = false;
    if (!made) {
        made = true;
        // CREATE DATABASE runs in master; the following batches use the default, kExtPropDatabase.
        RunOnServer(std::string("CREATE DATABASE ") + kExtPropDatabase, "master");
        RunOnServer("CREATE TABLE dbo.Sample (Id int NOT NULL PRIMARY KEY, Label nvarchar(20) NULL)");
        RunOnServer("CREATE INDEX IX_Sample_Label ON dbo.Sample (Label)");
        RunOnServer("CREATE VIEW dbo.SampleView AS SELECT Id, Label FROM dbo.Sample");
        RunOnServer("CREATE PROCEDURE dbo.usp_Sample @Id int AS SELECT Label FROM dbo.Sample WHERE Id = @Id");
    }
    // Messages are pumped after filling the tree so it is populated before the test touches it.
    frame->m_SQLServer->Connect("(embedded)", "sa", "");
    frame->FillDatabaseTree();
    Pump();
}

void ExtPropTest::TearDown()
{
    // Unused handlers are dropped so they cannot match a window shown in the next test.
    dialogs.clear();
    // The frame's procedure is only restored while its window still exists.
    if (frame != nullptr && ::IsWindow(frame->GetSafeHwnd()))
        ::SetWindowLongPtr(frame->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    MainWindowTest::TearDown();
}

// Modal windows idle with their owner: the main window, or a dialog that
// shows a message box of its own.
LRESULT CALLBACK ExtPropTest::FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Picks the procedure to forward to: the saved one for the frame, or for a dialog subclassed
    // below the one kept in its "tw.extprop.proc" property.
    auto previous = hwnd == ExtPropMainWindow() ? previous_
                                                : reinterpret_cast<WNDPROC>(::GetProp(hwnd, "tw.extprop.proc"));
    // Only dialog-box idling is handled, and lParam then holds the modal window. The
    // "tw.extprop.seen" mark makes each window handled once, although WM_ENTERIDLE repeats while
    // it stays up.
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
        HWND box = reinterpret_cast<HWND>(lParam);
        if (::GetProp(box, "tw.extprop.seen") == nullptr) {
            ::SetProp(box, "tw.extprop.seen", reinterpret_cast<HANDLE>(1));
            char caption[256] = {};
            ::GetWindowText(box, caption, sizeof caption);
            // Only the front handler is tried and captions must match exactly, so handlers must be
            // queued in the order their dialogs appear. A matching dialog is itself subclassed, so
            // boxes it owns reach FrameProc with it as hwnd. A dialog that does not match is
            // treated as a message box.
            if (!dialogs.empty() && dialogs.front().caption == caption) {
                // The dialog's own boxes are answered the same way.
                ::SetProp(box, "tw.extprop.proc", reinterpret_cast<HANDLE>(::SetWindowLongPtr(
                                                      box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameProc))));
                // The handler is moved out and popped before it runs, so dialogs it opens meet the
                // next entry at the front.
                const std::function<void(HWND)> handler = std::move(dialogs.front().run);
                dialogs.pop_front();
                handler(box);
                return 0;
            }
            char buffer[4096] = {};
            ::GetWindowText(::GetDlgItem(box, 0xFFFF), buffer, sizeof buffer);
            // Text and icon are pushed together, keeping `boxes` and `boxIcons` index for index.
            boxes.emplace_back(buffer);
            boxIcons.push_back(BoxIcon(box));
            // If the box lacks the `answer` button, the first of OK, Cancel and No that it has is
            // clicked. For example, IDYES on an OK-only box clicks OK; if none is found, `answer`
            // is posted unchanged.
            int button = answer;
            if (::GetDlgItem(box, button) == nullptr) {
                for (int id : {IDOK, IDCANCEL, IDNO})
                    if (::GetDlgItem(box, id) != nullptr) {
                        button = id;
                        break;
                    }
            }
            ::PostMessage(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        }
        // Dialog-box idling never reaches the previous procedure, whether the window was new or
        // already seen.
        return 0;
    }
    // A subclassed dialog gets its own procedure back and loses its property when destroyed; the
    // frame is left to TearDown.
    if (message == WM_NCDESTROY && hwnd != ExtPropMainWindow()) {
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        ::RemoveProp(hwnd, "tw.extprop.proc");
    }
    return ::CallWindowProc(previous, hwnd, message, wParam, lParam);
}

void ExtPropTest::RunOnServer(const std::string& batch, const char* database)
{
    // The database defaults to kExtPropDatabase, as the header declares.
    tw::test::RunOnEmbeddedServer(batch, database);
}

std::vector<std::string> ExtPropTest::ServerProperties(const std::string& levelArguments)
{
    ADODB::_ConnectionPtr connection = tw::test::OpenEmbeddedConnection(kExtPropDatabase);
    // The level arguments are spliced in as text after NULL without escaping. For example,
    // "'user','dbo','table','Sample'" lists the table's properties, so callers pass names already
    // quoted.
    const std::string query = "SELECT name, cast(value as nvarchar(4000)) FROM ::fn_listextendedproperty(NULL," +
                              levelArguments + ") ORDER BY name";
    ADODB::_RecordsetPtr rs = connection->Execute(query.c_str(), nullptr, ADODB::adCmdText);
    std::vector<std::string> found;
    // Each row becomes "name=value", with values read as nvarchar(4000) text; ORDER BY name fixes
    // the order tests compare against.
    for (; !rs->GetadoEOF(); rs->MoveNext())
        found.push_back(tw::BstrToUtf8(_bstr_t(rs->GetCollect(0L)).GetBSTR()) + "=" +
                        tw::BstrToUtf8(_bstr_t(rs->GetCollect(1L)).GetBSTR()));
    // A new connection is opened and closed on every call, so each result reflects what the server
    // holds at that moment.
    connection->Close();
    return found;
}

HTREEITEM ExtPropTest::Find(std::initializer_list<const char*> path)
{
    // Copies the list into a vector so both lookups go through FindSteps.
    return FindSteps(std::vector<const char*>(path));
}

HTREEITEM ExtPropTest::FindSteps(const std::vector<const char*>& steps)
{
    return FindTreePath(frame->GetObjectTree(), steps);
}

void ExtPropTest::ClickNode(HTREEITEM hItem)
{
    CObjectBrowseTreeCtrl& tree = frame->GetObjectTree();
    // ASSERT_ returns from this void method, so a null item or one without a visible rectangle
    // ends it without a click.
    ASSERT_NE(hItem, nullptr);
    // EnsureVisible can expand or scroll the tree, so messages are pumped before the rectangle is
    // read.
    tree.EnsureVisible(hItem);
    Pump();
    CRect rect;
    ASSERT_TRUE(tree.GetItemRect(hItem, rect, TRUE));
    // With TRUE, GetItemRect gives the label's rectangle; the click lands 3 pixels inside its left
    // edge at mid-height.
    Click(tree.GetSafeHwnd(), rect.left + 3, rect.CenterPoint().y);
    Pump();
}

HTREEITEM ExtPropTest::Open(std::initializer_list<const char*> path)
{
    // OpenTreePath calls ClickNode on each node it reaches, so every step gets the same click and
    // pump a user would cause.
    return OpenTreePath(frame->GetObjectTree(), path, [this](HTREEITEM hItem) { ClickNode(hItem); });
}

}  // namespace extproptest
