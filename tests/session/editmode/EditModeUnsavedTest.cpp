// Edits in the Edit-Mode grid that were not saved yet, when something is
// about to take the grid away: every such road asks first, and Yes saves,
// No drops and Cancel keeps everything where it was.
#include "tests/session/editmode/EditModeFixture.h"

#include "app/MainFrameCommandIds.h"
#include "platform/mfc/afxres.h"
#include "resources/resource.h"

namespace querytest {
namespace {

const char* const kUnsavedQuestion = "Save changes to the rows of the Edit-Mode tab?";

enum class Road { BatchF5, EditModeF5, Refresh, CtrlF4, DisconnectAll, FileExit, WindowsDialogClose };

struct UnsavedCase {
    const char* name;
    Road road;
};

const UnsavedCase kRoads[] = {
    {"F5 on the Batch tab", Road::BatchF5},
    {"F5 on the Edit-Mode tab again", Road::EditModeF5},
    {"Refresh on the grid's toolbar", Road::Refresh},
    {"Ctrl+F4 on the window", Road::CtrlF4},
    {"Session > Disconnect All", Road::DisconnectAll},
    {"File > Exit", Road::FileExit},
    {"Close in Window > Windows...", Road::WindowsDialogClose},
};

class EditModeUnsaved : public EditModeTest {
protected:
    void ResetTable()
    {
        RunOnServer("delete from " + table + "\ninsert into " + table + " values (1, 'a', 10)\ninsert into " + table +
                    " values (2, 'b', 20)\ninsert into " + table + " values (3, 'c', 30)");
    }

    // Opens a cell with F2 and types into it, leaving the cell open.
    void TypeIntoCell(CVelQryEditModeView* pView, int row, const char* field, const char* text)
    {
        Model(pView).MoveTo(row);
        GridWindow(pView).SetFocusedColumn(Model(pView).Columns().IndexByFieldName(field));
        GridKey(pView, VK_F2);
        TypeKeys(text);
        Pump();
    }

    // Takes the road; true when it went on to its end (the grid or the window gone).
    bool TakeRoad(Road road, CVelQryEditModeView* pBefore, int answer)
    {
        if (road != Road::WindowsDialogClose)
            Then(Press(answer));
        const HWND hWindow = window->GetSafeHwnd();
        const HWND hMain = frame->GetSafeHwnd();
        switch (road) {
        case Road::BatchF5:
            RunBatchAsIs(window, "select 1 as one");
            return window->GetEditModeGrid() == nullptr;
        case Road::EditModeF5: {
            // The same rows asked for again are read into the grid that shows
            // them: F5 went on when they show what the server holds.
            CVelQryEditModeView* pAfter = ExecuteEditMode("select * from " + table + " order by id");
            return pAfter != nullptr && GridRows(pAfter) == SeenByAnotherConnection();
        }
        case Road::Refresh:
            // The rows stay: Refresh went on when they show what the server holds.
            Command(pBefore, CVelQryEditModeView::ID_EDIT_REFRESH);
            return GridRows(pBefore) == SeenByAnotherConnection();
        case Road::CtrlF4:
            NothingToSave();
            PressKey(VK_F4, true);
            break;
        case Road::DisconnectAll:
            NothingToSave();
            frame->SendMessage(WM_COMMAND, ID_TW_DISCONNECT_ALL);
            break;
        case Road::FileExit:
            NothingToSave();
            frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
            break;
        case Road::WindowsDialogClose: {
            NothingToSave();
            // The dialog opens with the active window selected: Close, the
            // question's answer, then the dialog closed.
            Then(Press(IDC_KTVP_WINDOWS_CLOSE));
            Then(Press(answer));
            Then(Press(IDCANCEL));
            frame->SendMessage(WM_COMMAND, ID_TW_WINDOWS_DIALOG);
            break;
        }
        }
        PumpApp();
        if (::IsWindow(hWindow))
            return false;
        window = nullptr;
        if (!::IsWindow(hMain)) {
            frame = nullptr;
            DropQuitMessages();
        }
        return true;
    }
};

TEST_F(EditModeUnsaved, EveryRoadThatDropsUnsavedRowsAsksFirst)
{
    for (const UnsavedCase& road : kRoads) {
        for (int answer : {IDYES, IDNO, IDCANCEL}) {
            SCOPED_TRACE(std::string(road.name) + (answer == IDYES ? ", Yes" : answer == IDNO ? ", No" : ", Cancel"));
            RestartProgramIfClosed();
            RehookFrame();
            ResetTable();
            CVelQryEditModeView* pView = OpenTable();
            ASSERT_NE(pView, nullptr);
            EditCell(pView, 0, "qty", "11");
            seen.clear();
            // A road that closes the window names it.
            const bool closes = road.road != Road::BatchF5 && road.road != Road::EditModeF5 && road.road != Road::Refresh;
            const std::string question = RowsQuestion(closes ? window : nullptr);
            const bool wentOn = TakeRoad(road.road, pView, answer);
            EXPECT_EQ(StepsLeft(), 0u);
            // The Windows dialog's own label is the first text seen on that road.
            std::vector<std::string> asked{question};
            if (road.road == Road::WindowsDialogClose)
                asked.insert(asked.begin(), "Select &window:");
            EXPECT_EQ(BoxTexts(), asked);
            EXPECT_EQ(wentOn, answer != IDCANCEL);
            EXPECT_EQ(SeenByAnotherConnection()[0][2], answer == IDYES ? "11" : "10");
            if (answer != IDCANCEL)
                continue;
            // Cancel kept the rows and the edit: it is still there to be saved.
            if (window == nullptr || window->GetEditModeGrid() != pView) {
                ADD_FAILURE() << "the rows were not kept";
                continue;
            }
            EXPECT_EQ(GridRows(pView)[0][2], "11");
            Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
            EXPECT_EQ(SeenByAnotherConnection()[0][2], "11");
        }
    }
    RestartProgramIfClosed();
    RehookFrame();
}

TEST_F(EditModeUnsaved, NothingIsAskedWithoutUnsavedChanges)
{
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    // A saved edit is no longer at stake.
    EditCell(pView, 0, "qty", "11");
    Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
    RunBatchAsIs(window, "select 1 as one");
    EXPECT_EQ(window->GetEditModeGrid(), nullptr);
    pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    NothingToSave();
    EXPECT_TRUE(CloseUntilGone(CloseBy::Window));
    EXPECT_TRUE(seen.empty());
    RestartProgramIfClosed();
}

TEST_F(EditModeUnsaved, ACellStillBeingTypedCountsAsAnEdit)
{
    for (const Road road : {Road::BatchF5, Road::Refresh}) {
        for (const int answer : {IDYES, IDNO}) {
            SCOPED_TRACE(std::string(road == Road::BatchF5 ? "F5 on the Batch tab" : "Refresh") +
                         (answer == IDYES ? ", Yes" : ", No"));
            ResetTable();
            CVelQryEditModeView* pView = OpenTable();
            ASSERT_NE(pView, nullptr);
            TypeIntoCell(pView, 1, "qty", "5");
            seen.clear();
            EXPECT_TRUE(TakeRoad(road, pView, answer));
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{kUnsavedQuestion});
            EXPECT_EQ(SeenByAnotherConnection()[1][2], answer == IDYES ? "5" : "20");
        }
    }
}

TEST_F(EditModeUnsaved, ASaveRefusedAtTheQuestionStopsTheCloseAndShowsWhy)
{
    table += "_checked";
    RunOnServer("create table " + table + " (id int, name varchar(20), qty int check (qty < 100))\n" +
                "insert into " + table + " values (1, 'a', 10)");
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    EditCell(pView, 0, "qty", "500");
    NothingToSave();
    const std::string question = RowsQuestion(window);
    Then(Press(IDYES));
    Then(Press(IDOK));
    PressKey(VK_F4, true);
    ASSERT_EQ(BoxTexts().size(), 2u);
    EXPECT_EQ(BoxTexts()[0], question);
    EXPECT_NE(BoxTexts()[1].find("CHECK constraint"), std::string::npos) << BoxTexts()[1];
    ASSERT_TRUE(::IsWindow(window->GetSafeHwnd()));
    ASSERT_EQ(window->GetEditModeGrid(), pView);
    EXPECT_EQ(GridRows(pView)[0][2], "500");
    EXPECT_EQ(SeenByAnotherConnection(), (EditRows{{"1", "a", "10"}}));
    // The refused change is still unsaved: the next close asks again, and No lets it go.
    const HWND hWindow = window->GetSafeHwnd();
    Then(Press(IDNO));
    PressKey(VK_F4, true);
    ASSERT_EQ(BoxTexts().size(), 3u);
    EXPECT_EQ(BoxTexts()[2], question);
    EXPECT_FALSE(::IsWindow(hWindow));
    window = nullptr;
    EXPECT_EQ(SeenByAnotherConnection(), (EditRows{{"1", "a", "10"}}));
}

// A text the column's type cannot take, still in its open cell: every road
// that would store it refuses it once, naming the column and its type, keeps
// it in the cell and never reports a save.
enum class TypedRoad { LeaveByEnter, SaveButton, CloseYes, DisconnectAllYes };

struct TypedCase {
    const char* name;
    TypedRoad road;
    bool asked;
};

TEST_F(EditModeUnsaved, ATextTheColumnCannotTakeIsRefusedAndNeverReportedSaved)
{
    const TypedCase cases[] = {
        {"Enter in the cell", TypedRoad::LeaveByEnter, false},
        {"the grid's Save", TypedRoad::SaveButton, false},
        {"Ctrl+F4, Yes", TypedRoad::CloseYes, true},
        {"Session > Disconnect All, Yes", TypedRoad::DisconnectAllYes, true},
    };
    const std::string refused = "'abc' is not a valid value for price (money).\n\n"
                                "Type a number, or press Esc in the cell to take back what was typed.";
    table += "_priced";
    RunOnServer("create table " + table + " (id int, name varchar(20), qty int, price money)\n" + "insert into " +
                table + " values (1, 'a', 10, 2.5)");
    const EditRows stored{{"1", "a", "10", "2.5"}};
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.name);
        RestartProgramIfClosed();
        RehookFrame();
        CVelQryEditModeView* pView = OpenTable();
        ASSERT_NE(pView, nullptr);
        TypeIntoCell(pView, 0, "price", "abc");
        seen.clear();
        ClearOutput();
        const std::string question = RowsQuestion(window);
        const HWND hWindow = window->GetSafeHwnd();
        if (c.asked)
            Then(Press(IDYES));
        Then(Press(IDOK));
        switch (c.road) {
        case TypedRoad::LeaveByEnter: PressKey(VK_RETURN); break;
        case TypedRoad::SaveButton: Command(pView, CVelQryEditModeView::ID_EDIT_SAVE); break;
        case TypedRoad::CloseYes: PressKey(VK_F4, true); break;
        case TypedRoad::DisconnectAllYes:
            frame->SendMessage(WM_COMMAND, ID_TW_DISCONNECT_ALL);
            PumpApp();
            break;
        }
        EXPECT_EQ(StepsLeft(), 0u);
        std::vector<std::string> boxes{refused};
        if (c.asked)
            boxes.insert(boxes.begin(), question);
        EXPECT_EQ(BoxTexts(), boxes);
        EXPECT_TRUE(OutputLines().empty()) << OutputLines()[0];
        ASSERT_TRUE(::IsWindow(hWindow));
        ASSERT_EQ(window->GetEditModeGrid(), pView);
        // The typing stays in its cell for the user to mend.
        ASSERT_NE(GridWindow(pView).Editor(), nullptr);
        EXPECT_EQ(GridWindow(pView).Editor()->Text(), "abc");
        EXPECT_EQ(SeenByAnotherConnection("id, name, qty, price"), stored);
        // Mended, the same cell is saved.
        PressKey(VK_ESCAPE);
        ASSERT_EQ(GridWindow(pView).Editor(), nullptr);
        EditCell(pView, 0, "price", "99");
        Command(pView, CVelQryEditModeView::ID_EDIT_SAVE);
        EXPECT_EQ(SeenByAnotherConnection("id, name, qty, price"), (EditRows{{"1", "a", "10", "99"}}));
        RunOnServer("update " + table + " set price = 2.5");
        NothingToSave();
    }
}

}  // namespace
}  // namespace querytest

namespace querytest {
namespace {

// F5 is Execute wherever the query window has the keys, the cell being typed
// included: it runs the active editor tab, and asks first about the edit.
TEST_F(EditModeUnsaved, F5InTheOpenCellRunsTheTabAndAsksFirst)
{
    for (const int answer : {IDYES, IDNO, IDCANCEL}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : answer == IDNO ? "No" : "Cancel");
        ResetTable();
        CVelQryEditModeView* pView = OpenTable();
        ASSERT_NE(pView, nullptr);
        const HWND hBefore = pView->GetSafeHwnd();
        TypeIntoCell(pView, 1, "qty", "5");
        seen.clear();
        Then(Press(answer));
        PressKey(VK_F5);
        Pump();
        EXPECT_EQ(StepsLeft(), 0u);
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{kUnsavedQuestion});
        CVelQryEditModeView* pAfter = window->GetEditModeGrid();
        ASSERT_NE(pAfter, nullptr);
        EXPECT_EQ(pAfter->GetSafeHwnd(), hBefore) << "the rows asked for again are read into their grid";
        if (answer != IDCANCEL) {
            EXPECT_EQ(GridRows(pAfter), SeenByAnotherConnection()) << "the rows were read again";
        }
        EXPECT_EQ(SeenByAnotherConnection()[1][2], answer == IDYES ? "5" : "20");
        if (answer == IDCANCEL)
            GridKey(pAfter, VK_ESCAPE);
    }
}

} // namespace
} // namespace querytest
