// Closing a query window, or the program, while the completion list holds
// the keys: the list goes, and the close asks about the unsaved text over
// the main window as it would without the list. No closes as asked; Cancel
// keeps the window, its text and the program.
#include "app/MainFrameCommandIds.h"
#include "editctrl/KtvPIntelliSenseWnd.h"
#include "platform/mfc/afxres.h"
#include "sqleditor/CustomerEditCtrl.h"
#include "tests/session/editmode/EditModeFixture.h"

namespace querytest {
namespace {

enum class ListCloseRoad { Desktop, AltF4, FileExit, CtrlF4, WindowsClose };

const char* ListCloseRoadName(ListCloseRoad road)
{
    switch (road) {
    case ListCloseRoad::Desktop: return "the desktop's close";
    case ListCloseRoad::AltF4: return "Alt+F4 (Disconnect All)";
    case ListCloseRoad::FileExit: return "File > Exit";
    case ListCloseRoad::CtrlF4: return "Ctrl+F4";
    case ListCloseRoad::WindowsClose: return "the query window's close";
    }
    return "";
}

bool ListRoadClosesTheProgram(ListCloseRoad road)
{
    return road == ListCloseRoad::Desktop || road == ListCloseRoad::FileExit;
}

class CloseWithCompletionList : public EditModeTest {
protected:
    // The road taken as its user takes it, the list holding the keys.
    void CloseBy(ListCloseRoad road)
    {
        switch (road) {
        // The desktop's close reaches the window at the root of the active
        // one's owners, as the program posts it when the desktop asks.
        case ListCloseRoad::Desktop: frame->PostMessage(WM_CLOSE); break;
        case ListCloseRoad::AltF4:
            input.KeyDown(VK_MENU);
            input.KeyStroke(VK_F4);
            input.KeyUp(VK_MENU);
            break;
        case ListCloseRoad::FileExit: frame->SendMessage(WM_COMMAND, ID_APP_EXIT); break;
        case ListCloseRoad::CtrlF4: PressKey(VK_F4, true); break;
        case ListCloseRoad::WindowsClose: window->SendMessage(WM_SYSCOMMAND, SC_CLOSE); break;
        }
        PumpApp();
    }
};

// Each road x the answer: the question is asked once, over the main window,
// and answered; the list is gone whatever the answer.
TEST_F(CloseWithCompletionList, TheCloseAsksOverTheMainWindowAndDoesAsAnswered)
{
    const std::string question = "Save changes to (embedded) - Untitled_1 - (New Query)?";
    for (ListCloseRoad road :
         {ListCloseRoad::Desktop, ListCloseRoad::AltF4, ListCloseRoad::FileExit, ListCloseRoad::CtrlF4, ListCloseRoad::WindowsClose})
        for (int answer : {IDCANCEL, IDNO}) {
            SCOPED_TRACE(std::string(ListCloseRoadName(road)) + (answer == IDNO ? ", No" : ", Cancel"));
            RestartProgramIfClosed();
            RehookFrame();
            ASSERT_FALSE(HasFatalFailure());
            // The object tree's server gives the list the database's tables.
            frame->m_SQLServer->Connect("(embedded)", "sa", "");
            // The system's views begun: the list opens on them.
            const std::string typed = "select * from sys";
            TypeBatch(window, typed);
            auto* pEdit = dynamic_cast<CCustomerEditCtrl*>(window->m_pQueryView->GetBatchView()->GetEditCtrl());
            ASSERT_NE(pEdit, nullptr);
            ASSERT_NE(pEdit->m_pIntelliSenseWnd, nullptr) << "the completion list is open";
            ASSERT_EQ(::GetActiveWindow(), pEdit->m_pIntelliSenseWnd->GetSafeHwnd()) << "and active";
            const HWND hMain = frame->GetSafeHwnd();
            const HWND hWindow = window->GetSafeHwnd();
            HWND owner = nullptr;
            Then([&owner, answer](HWND dialog) {
                owner = ::GetWindow(dialog, GW_OWNER);
                Press(answer)(dialog);
            });
            seen.clear();
            CloseBy(road);
            EXPECT_EQ(StepsLeft(), 0u) << "the question was answered";
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{question});
            EXPECT_EQ(owner, hMain) << "the question waits over the main window";
            if (answer == IDNO) {
                EXPECT_FALSE(::IsWindow(hWindow)) << "the window is closed";
                EXPECT_EQ(::IsWindow(hMain) != FALSE, !ListRoadClosesTheProgram(road));
                window = nullptr;
                if (!::IsWindow(hMain)) {
                    frame = nullptr;
                    DropQuitMessages();
                }
                continue;
            }
            ASSERT_TRUE(::IsWindow(hMain)) << "the program is kept";
            ASSERT_TRUE(::IsWindow(hWindow)) << "the window is kept";
            EXPECT_EQ(pEdit->m_pIntelliSenseWnd, nullptr) << "the list is gone";
            EXPECT_EQ(std::string(pEdit->GetText()), typed);
            EXPECT_TRUE(window->GetActiveDocument()->IsModified());
            window->GetActiveDocument()->SetModifiedFlag(FALSE);
        }
    RestartProgramIfClosed();
    frame->m_SQLServer->DisConnect();
}

}  // namespace
}  // namespace querytest
