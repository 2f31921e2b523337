// Combo boxes and edit boxes on toolbars: the items, selection and text a
// button keeps, every box of one command kept in step across bars, the keys
// of the flat edit, vertical bars, stored records and moves between bars.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CMemFile.h"
#include "platform/mfc/CWinApp.h"
#include "platform/display/Display.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/user/PaintSelfCheck.h"
#include "resources/resource.h"
#include "ui/commandbars/KtvPStatusBar.h"
#include "tests/support/ui/KtvUiTestSetup.h"
#include "tests/ui/commandbars/KtvPToolBarTestSupport.h"
#include "ui/commandbars/HelpComboBoxButton.h"
#include "ui/commandbars/KtvPToolbarComboBoxButton.h"
#include "ui/commandbars/KtvPToolbarEditBoxButton.h"

namespace {

using namespace tw::test;

// The command every box in these tests carries, so boxes on different bars count as one command's
// boxes; kOtherCmd is the plain button placed before them.
constexpr UINT kBoxCmd = 32901;
constexpr UINT kOtherCmd = 32902;

// A frame whose commands are recorded and whose controls' notifications are
// reflected back to them, as the framework's frames do.
class ReflectingFrame : public KtvRecordingFrame {
public:
    // A notification from a control (lParam set) is first reflected back to it; only one the
    // control does not take is recorded, its notification code going into codes.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (lParam != 0 && ReflectLastMsg((HWND)lParam))
            return TRUE;
        codes.push_back(HIWORD(wParam));
        return KtvRecordingFrame::OnCommand(wParam, lParam);
    }
    // Ctrl with an editing key is one of the frame's accelerators here, so
    // only a box that keeps those keys to itself gets them.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // Any key pressed while Ctrl is down, except Ctrl itself, is swallowed and counted; this
        // filter runs after those of the focused window and its bar, so a Ctrl key that reaches
        // the edit shows the box kept it.
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam != VK_CONTROL && ::GetKeyState(VK_CONTROL) < 0) {
            accelerators++;
            return TRUE;
        }
        // Only posted commands pass through here: the ones a button posts.
        if (pMsg->message == WM_COMMAND && pMsg->hwnd == m_hWnd)
            posted.push_back({LOWORD(pMsg->wParam), HIWORD(pMsg->wParam)});
        return KtvRecordingFrame::PreTranslateMessage(pMsg);
    }
    std::vector<UINT> codes;  // the notification code of each recorded command
    std::vector<std::pair<UINT, UINT>> posted;  // id and code of each posted command
    // Keys swallowed by the Ctrl filter above; the editing-keys test expects none.
    int accelerators = 0;
};

// Stores a button's record, as a bar stores its buttons.
std::vector<BYTE> StoreRecord(CKtvPToolbarButton& button)
{
    // The archive lives in an inner block, so it is closed and its buffered bytes are in the file
    // before the length is read.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        button.Serialize(ar);
    }
    const ULONGLONG n = file.GetLength();
    std::vector<BYTE> bytes((size_t)n);
    file.SeekToBegin();
    file.Read(bytes.data(), (UINT)n);
    return bytes;
}

void LoadRecord(CKtvPToolbarButton& button, const std::vector<BYTE>& bytes)
{
    // The vector's bytes are read in place by the memory file; the const_cast only fits its
    // parameter, as loading only reads them.
    CMemFile file(const_cast<BYTE*>(bytes.data()), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    button.Serialize(ar);
}

class BoxButtonTest : public ToolBarTest {
protected:
    void SetUp() override
    {
        KtvPrepareUiTest();
        HeadlessWindowTest::SetUp();
        // Button and image sizes are set before any bar is made; m_bFlat is a static, so it turns
        // on flat drawing for every combo these tests create.
        CKtvPToolBar::SetSizes(CSize(23, 22), CSize(16, 15));
        frame = new ReflectingFrame;
        ASSERT_TRUE(frame->CreateFrame(20, 20, 600, 400));
        ASSERT_TRUE(frame->m_dockManager.EnableDocking(CBRS_ALIGN_ANY));
        CKtvPToolbarComboBoxButton::m_bFlat = TRUE;
    }
    // frame is held as its base type; the cast holds because SetUp always makes a ReflectingFrame.
    ReflectingFrame* Frame() { return static_cast<ReflectingFrame*>(frame); }

    // A bar with one plain button, then the given box; docked at the top, or on the left.
    CKtvPToolBar* BarWith(CKtvPToolbarButton* pBox, UINT nBarID, UINT nDockBar = AFX_IDW_DOCKBAR_TOP)
    {
        // The box comes after the plain button, so it is button 1 of its bar, which
        // RemoveButton(1) and GetButton(1) below rely on.
        CKtvPToolBar* pBar = MakeBar({kOtherCmd}, FALSE, nBarID);
        pBar->InsertButton(pBox);
        frame->DockControlBar(pBar, nDockBar);
        pBar->AdjustLayout();
        Pump();
        return pBar;
    }
    // The same box on two bars, as a command's box on two toolbars.
    std::pair<CKtvPToolbarComboBoxButton*, CKtvPToolbarComboBoxButton*> ComboOnTwoBars(DWORD dwStyle)
    {
        // Both boxes carry kBoxCmd, which is what ties them together as one command on two bars.
        auto* pFirst = NewCombo(dwStyle);
        auto* pSecond = NewCombo(dwStyle);
        BarWith(pFirst, 0xE820);
        BarWith(pSecond, 0xE821);
        return {pFirst, pSecond};
    }
    static CKtvPToolbarComboBoxButton* NewCombo(DWORD dwStyle, int iImage = -1)
    {
        // Width 120, the value the vertical-bar and stored-record tests check; the items carry
        // data 1, 2 and 3.
        auto* pCombo = new CKtvPToolbarComboBoxButton(kBoxCmd, iImage, dwStyle, 120);
        pCombo->AddItem("master", 1);
        pCombo->AddItem("model", 2);
        pCombo->AddItem("msdb", 3);
        return pCombo;
    }
    // Types into a window as a user does, through the program's message loop.
    void TypeInto(CWnd* pWnd, const std::string& text)
    {
        // Focus is set first so the keys go to the box, and the pump is the filtered one so the
        // frame's Ctrl filter can see them.
        pWnd->SetFocus();
        TypeKeys(text);
        PumpFiltered();
    }
    void PumpFiltered()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Each message goes up the PreTranslateMessage chain from its window to the top first,
            // and one taken there is not dispatched.
            if (CWnd::WalkPreTranslateTree(nullptr, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    void Chord(UINT vk)
    {
        input.KeyDown(VK_CONTROL);
        input.KeyStroke(vk);
        input.KeyUp(VK_CONTROL);
        PumpFiltered();
    }
    // The commands of one id and notification code posted to the frame.
    size_t CommandsOf(UINT nID, UINT nCode)
    {
        // Each match adds 1, as the bool comparison converts to 0 or 1.
        size_t n = 0;
        for (const auto& command : Frame()->posted)
            n += command.first == nID && command.second == nCode;
        return n;
    }
};

// --- combo boxes ---------------------------------------------------------------------------------

TEST_F(BoxButtonTest, ComboKeepsItemsDataAndSelectionWithAndWithoutItsWindow)
{
    CKtvPToolbarComboBoxButton loose(kBoxCmd, -1, CBS_DROPDOWNLIST, 100);
    // The same checks run on a box with no window and on one placed on a bar.
    for (CKtvPToolbarComboBoxButton* pCombo : {&loose, NewCombo(CBS_DROPDOWNLIST)}) {
        SCOPED_TRACE(pCombo == &loose ? "without a window" : "on a bar");
        if (pCombo == &loose) {
            loose.AddItem("master", 1);
            loose.AddItem("model", 2);
            loose.AddItem("msdb", 3);
        } else {
            BarWith(pCombo, 0xE820);
            ASSERT_NE(pCombo->GetHwnd(), nullptr);
            EXPECT_EQ(pCombo->m_pWndCombo->GetCount(), 3);
        }
        EXPECT_EQ(pCombo->GetCount(), 3);
        EXPECT_STREQ(pCombo->m_strEdit, "master") << "the first item gives the empty box its text";

        // Listed again: no new item, and the lists take the new data as the window does.
        EXPECT_EQ(pCombo->AddItem("model", 20), 2);
        EXPECT_EQ(pCombo->GetCount(), 3);
        EXPECT_EQ(pCombo->GetItemData(1), 20u);
        EXPECT_EQ(pCombo->m_lstItemData.GetAt(pCombo->m_lstItemData.FindIndex(1)), 20u);

        EXPECT_TRUE(pCombo->SelectItemByText("msdb"));
        EXPECT_EQ(pCombo->m_iSelIndex, 2);
        EXPECT_STREQ(pCombo->GetItem(), "msdb");
        EXPECT_EQ(pCombo->GetItemData(), 3u);
        EXPECT_FALSE(pCombo->SelectItemByText("MSDB")) << "names compare with case";
        // Index 3 is past the last of three items: the call fails and the selection stays at 2.
        EXPECT_FALSE(pCombo->SelectItem(3)) << "one past the end";
        EXPECT_EQ(pCombo->m_iSelIndex, 2);
        EXPECT_EQ(pCombo->GetItem(7), nullptr);

        // Emptying clears the items, the selected text and the box's text together.
        pCombo->RemoveAllItems();
        EXPECT_EQ(pCombo->GetCount(), 0);
        EXPECT_EQ(pCombo->GetItem(), nullptr);
        EXPECT_TRUE(pCombo->m_strEdit.IsEmpty());
    }
}

TEST_F(BoxButtonTest, FlatComboHidesTheRealBoxAndLaysTheEditOverItsText)
{
    auto* pList = NewCombo(CBS_DROPDOWNLIST);
    auto* pEditable = new CKtvPToolbarComboBoxButton(kOtherCmd + 1, -1, CBS_DROPDOWN, 150);
    CKtvPToolBar* pBar = BarWith(pList, 0xE820);
    pBar->InsertButton(pEditable);
    pBar->AdjustLayout();
    Pump();

    for (CKtvPToolbarComboBoxButton* pCombo : {pList, pEditable}) {
        // For both styles the real combo window is hidden and the button draws itself: its
        // rectangle is 2 wider than the combo's, so a combo rectangle 120 wide gives a button 122
        // wide, and the drop button ends 2 inside the combo's right edge.
        EXPECT_FALSE(pCombo->m_pWndCombo->GetStyle() & WS_VISIBLE);
        EXPECT_EQ(pCombo->m_rect.Width(), pCombo->m_rectCombo.Width() + 2);
        EXPECT_EQ(pCombo->m_rectButton.right, pCombo->m_rectCombo.right - 2);
    }
    EXPECT_EQ(pList->m_pWndEdit, nullptr) << "a drop-down list has no edit";
    EXPECT_FALSE(pList->IsWindowVisible());
    EXPECT_TRUE(pEditable->IsWindowVisible());
    ASSERT_NE(pEditable->m_pWndEdit, nullptr);
    CRect rectEdit;
    pEditable->m_pWndEdit->GetWindowRect(rectEdit);
    pBar->ScreenToClient(rectEdit);
    // The editable box's edit sits 3 pixels in from the combo's left and stops before the drop
    // button, covering only the text area.
    EXPECT_EQ(rectEdit.left, pEditable->m_rectCombo.left + 3);
    EXPECT_LT(rectEdit.right, pEditable->m_rectButton.left);

    // A click drops the hidden box's list.
    const CPoint centre = pList->m_rect.CenterPoint();
    // Clicking the centre of the flat drawing must open the hidden combo's list.
    Click(pBar->m_hWnd, centre.x, centre.y);
    Pump();
    EXPECT_TRUE(pList->m_pWndCombo->GetDroppedState());
}

// The box's prompt shows while the pointer is on it; once the pointer has
// left the bar for its list and the user's work, the status bar says its
// idle text again.
TEST_F(BoxButtonTest, AfterChoosingFromAFlatComboThePromptGoesWhenThePointerLeaves)
{
    auto* pCombo = NewCombo(CBS_DROPDOWNLIST);
    CKtvPToolBar* pBar = BarWith(pCombo, 0xE820);
    CWnd* pView = new CWnd;
    // A second child of the frame, away from the bar, that the pointer can click into to leave the
    // bar.
    ASSERT_TRUE(pView->CreateEx(0, nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 150, 300, 300), frame, 77));

    const CPoint centre = pCombo->m_rect.CenterPoint();
    const POINT on = ScreenPointOf(pBar->m_hWnd, centre.x, centre.y);
    // Moving the pointer over the box makes the frame's last recorded prompt the box's command.
    input.MouseMove(on.x, on.y);
    Pump();
    ASSERT_FALSE(frame->prompts.empty());
    EXPECT_EQ(frame->prompts.back(), kBoxCmd) << "the pointer on the box shows its prompt";

    Click(pBar->m_hWnd, centre.x, centre.y);
    Pump();
    ASSERT_TRUE(pCombo->m_pWndCombo->GetDroppedState());
    // Down and Enter choose from the open list through the filtered pump; the list must then be
    // closed.
    input.KeyStroke(VK_DOWN);
    input.KeyStroke(VK_RETURN);
    PumpFiltered();
    EXPECT_FALSE(pCombo->m_pWndCombo->GetDroppedState());

    Click(pView->m_hWnd, 100, 50);
    Pump();
    // Clicking the other child window moves the pointer off the bar; the last prompt must then be
    // the idle message.
    EXPECT_EQ(frame->prompts.back(), (UINT)AFX_IDS_IDLEMESSAGE) << "the pointer left the bar";
    pView->DestroyWindow();
    delete pView;
}

TEST_F(BoxButtonTest, TypingInOneFlatComboReachesEveryComboOfTheCommand)
{
    auto [pFirst, pSecond] = ComboOnTwoBars(CBS_DROPDOWN);
    ASSERT_NE(pFirst->m_pWndEdit, nullptr);
    // The edit starts with the first item's text, so it is emptied before typing.
    pFirst->m_pWndEdit->SetWindowText("");
    PumpFiltered();

    TypeInto(pFirst->m_pWndEdit, "mo");
    EXPECT_STREQ(pFirst->m_strEdit, "mo");
    // "master" does not begin with "mo" and "model" does, so the hidden combo selects index 1
    // while the box's text stays just what was typed.
    EXPECT_EQ(pFirst->m_pWndCombo->GetCurSel(), 1) << "the first item in list order that begins so";
    EXPECT_STREQ(pSecond->m_strEdit, "mo");
    CString text;
    pSecond->m_pWndEdit->GetWindowText(text);
    EXPECT_EQ(text, "mo");

    // Typing continues in the same edit, so "mo" and "del" make "model" in the other box.
    TypeInto(pFirst->m_pWndEdit, "del");
    EXPECT_STREQ(pSecond->m_strEdit, "model");
    EXPECT_EQ(pFirst->m_pWndCombo->GetCurSel(), 1);
}

// Counts what it is told of chosen items, as a box that acts on them would.
class CountingCombo : public CKtvPToolbarComboBoxButton {
public:
    explicit CountingCombo(DWORD dwStyle) : CKtvPToolbarComboBoxButton(kBoxCmd, -1, dwStyle, 120)
    {
        AddItem("master", 1);
        AddItem("model", 2);
        AddItem("msdb", 3);
    }
    // Counts the CBN_SELENDOK notifications reaching this box, then hands each on unchanged.
    BOOL NotifyCommand(int iNotifyCode) override
    {
        selEndOks += iNotifyCode == CBN_SELENDOK;
        return CKtvPToolbarComboBoxButton::NotifyCommand(iNotifyCode);
    }
    int selEndOks = 0;
};

TEST_F(BoxButtonTest, ChoosingAnItemSelectsItInTheOthersWithOneNotification)
{
    auto* pFirst = new CountingCombo(CBS_DROPDOWNLIST);
    auto* pSecond = new CountingCombo(CBS_DROPDOWNLIST);
    CKtvPToolBar* pBar = BarWith(pFirst, 0xE820);
    BarWith(pSecond, 0xE821);

    // The user picks "model" from the dropped list with the keyboard.
    const CPoint centre = pFirst->m_rect.CenterPoint();
    Click(pBar->m_hWnd, centre.x, centre.y);
    PumpFiltered();
    ASSERT_TRUE(pFirst->m_pWndCombo->GetDroppedState());
    input.KeyStroke(VK_DOWN);
    input.KeyStroke(VK_DOWN);
    input.KeyStroke(VK_RETURN);
    PumpFiltered();

    // Both boxes end on index 1 with the text "model", the copy's window included, while only the
    // box the user worked in counts a CBN_SELENDOK.
    EXPECT_EQ(pFirst->m_iSelIndex, 1);
    EXPECT_STREQ(pFirst->m_strEdit, "model");
    EXPECT_EQ(pSecond->m_iSelIndex, 1);
    EXPECT_STREQ(pSecond->m_strEdit, "model");
    EXPECT_EQ(pSecond->m_pWndCombo->GetCurSel(), 1);
    EXPECT_EQ(pFirst->selEndOks, 1);
    EXPECT_EQ(pSecond->selEndOks, 0) << "the other box is not told again";
}

TEST_F(BoxButtonTest, EnterInTheFlatEditPostsTheCommand)
{
    auto* pCombo = NewCombo(CBS_DROPDOWN);
    BarWith(pCombo, 0xE820);
    // Earlier posts are cleared so the counts below see only this typing and Enter.
    Frame()->posted.clear();
    TypeInto(pCombo->m_pWndEdit, "x");
    EXPECT_EQ(CommandsOf(kBoxCmd, 0), 0u) << "typing alone runs nothing";
    input.KeyStroke(VK_RETURN);
    PumpFiltered();
    // Pumped twice so a command posted while the first pump ran is also handled.
    PumpFiltered();
    EXPECT_EQ(CommandsOf(kBoxCmd, 0), 1u);
    CString typed;
    pCombo->m_pWndEdit->GetWindowText(typed);
    // The edit held the first item "master" before "x" was typed, so its text is 7 characters
    // long, and m_strEdit must match it.
    EXPECT_EQ(typed.GetLength(), 7);
    EXPECT_EQ(pCombo->m_strEdit, typed);
}

// A drop-down list draws its text on the bar itself: whatever the program
// does to its items and choice, and a choice copied to the same box on
// another bar, is drawn at once, the bars the same as drawn afresh.
TEST_F(BoxButtonTest, AFlatListShowsEveryChangeOfItsTextAtOnce)
{
    auto [pFirst, pSecond] = ComboOnTwoBars(CBS_DROPDOWNLIST);
    ASSERT_EQ(pFirst->m_pWndEdit, nullptr);
    // Each case changes the first box in its own way, then its text and the whole screen are
    // checked against a fresh repaint.
    const struct {
        const char* what;
        std::function<void()> change;
        const char* shown;
    } cases[] = {
        {"emptied", [&] { pFirst->RemoveAllItems(); }, ""},
        {"one item added to the empty box", [&] { pFirst->AddItem("TarnSample", 0); }, "TarnSample"},
        {"emptied and given another", [&] {
             pFirst->RemoveAllItems();
             pFirst->AddItem("Provider Error", 0);
             pFirst->SelectItem(0, FALSE);
         }, "Provider Error"},
        {"items listed, the second chosen", [&] {
             pFirst->RemoveAllItems();
             pFirst->AddItem("master", 1);
             pFirst->AddItem("model", 2);
             pFirst->SelectItem(1, FALSE);
         }, "model"},
        {"chosen by its text", [&] { pFirst->SelectItemByText("master"); }, "master"},
        {"chosen in the other bar's box", [&] {
             // The other bar's real combo is set and notified as its window would do; the first
             // box must follow it to "model".
             pSecond->m_pWndCombo->SetCurSel(1);
             pSecond->NotifyCommand(CBN_SELENDOK);
         }, "model"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Pumping before the change lets earlier painting finish, so any fault found belongs to
        // this change.
        Pump();
        c.change();
        Pump();
        EXPECT_STREQ(pFirst->m_strEdit, c.shown);
        const tw::user::PaintCheckResult result = tw::user::CheckScreenAgainstFreshPaint();
        EXPECT_TRUE(result.checked);
        std::string faults;
        for (const std::string& fault : result.faults)
            faults += fault + "\n";
        EXPECT_EQ(faults, "");
    }
}

TEST_F(BoxButtonTest, OnAVerticalBarABoxIsAPlainButton)
{
    // With images, so that they show as the bar's other buttons do.
    auto* pCombo = NewCombo(CBS_DROPDOWN, 1);
    auto* pEdit = new CKtvPToolbarEditBoxButton;
    pEdit->m_nID = kBoxCmd + 10;
    pEdit->SetImage(2);
    CKtvPToolBar* pBar = MakeBar({kOtherCmd}, FALSE);
    pBar->InsertButton(pCombo);
    pBar->InsertButton(pEdit);
    // Left alignment with a 23-wide bar makes the bar vertical.
    pBar->SetBarStyle((pBar->GetBarStyle() & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_LEFT);
    pBar->SetWindowPos(nullptr, 0, 0, 23, 200, SWP_NOMOVE | SWP_NOZORDER);
    pBar->AdjustLocations();
    Pump();

    // On the vertical bar the combo is not measured for horizontal layout, both windows are hidden
    // and both boxes take the plain button's size.
    EXPECT_FALSE(pCombo->m_bHorzMeasured);
    EXPECT_FALSE(pCombo->IsWindowVisible());
    EXPECT_FALSE(pEdit->IsWindowVisible());
    EXPECT_EQ(pCombo->m_rect.Size(), pBar->GetButton(0)->m_rect.Size()) << "as large as a plain button";
    EXPECT_EQ(pEdit->m_rect.Size(), pBar->GetButton(0)->m_rect.Size());

    // Back on a horizontal bar, the boxes come back.
    pBar->SetBarStyle((pBar->GetBarStyle() & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_TOP);
    pBar->SetWindowPos(nullptr, 0, 0, 400, 24, SWP_NOMOVE | SWP_NOZORDER);
    pBar->AdjustLocations();
    Pump();
    EXPECT_TRUE(pCombo->IsWindowVisible());
    EXPECT_TRUE(pEdit->IsWindowVisible());
    // Back on a horizontal bar the combo again takes the 120 it was built with.
    EXPECT_EQ(pCombo->m_rect.Width(), 120);
}

TEST_F(BoxButtonTest, StoredComboLoadsBackByteForByte)
{
    // With an image of its own, the button's common record stores back unchanged too.
    auto* pCombo = NewCombo(CBS_DROPDOWNLIST, 4);
    BarWith(pCombo, 0xE820);
    // An item put straight into the window is stored too.
    const int i = pCombo->m_pWndCombo->AddString("tempdb");
    pCombo->m_pWndCombo->SetItemData(i, 0x12345678);
    pCombo->SelectItem(1, FALSE);
    const std::vector<BYTE> bytes = StoreRecord(*pCombo);

    // Loading into a default-built combo must give four items, the window-only item and its data
    // at index 3, the selection and the width; storing the copy then gives exactly the first
    // bytes.
    CKtvPToolbarComboBoxButton copy;
    LoadRecord(copy, bytes);
    EXPECT_EQ(copy.GetCount(), 4);
    EXPECT_STREQ(copy.GetItem(3), "tempdb");
    EXPECT_EQ(copy.GetItemData(3), 0x12345678u);
    EXPECT_EQ(copy.m_iSelIndex, 1);
    EXPECT_EQ(copy.m_nWidth, 120);
    EXPECT_EQ(StoreRecord(copy), bytes);

    // A help combo's record keeps its prompt text as well; loading and storing again gives the
    // same bytes.
    CHelpComboBoxButton help(kBoxCmd, 4, CBS_DROPDOWN, 90, "Type a question");
    help.AddItem("index");
    CHelpComboBoxButton helpCopy;
    LoadRecord(helpCopy, StoreRecord(help));
    EXPECT_EQ(helpCopy.GetPrompt(), "Type a question");
    EXPECT_EQ(StoreRecord(helpCopy), StoreRecord(help));
}

TEST_F(BoxButtonTest, AComboMovedToAnotherBarTakesItsItems)
{
    auto* pCombo = NewCombo(CBS_DROPDOWN);
    CKtvPToolBar* pFrom = BarWith(pCombo, 0xE820);
    pCombo->SelectItem(2, FALSE);
    CKtvPToolBar* pTo = MakeBar({kOtherCmd}, TRUE, 0xE821);

    // Moving is a copy onto the new bar, then removing the box, button 1, from the old one.
    pTo->InsertButtonCopy(*pCombo);
    pFrom->RemoveButton(1);
    pTo->AdjustLayout();
    Pump();

    auto* pMoved = static_cast<CKtvPToolbarComboBoxButton*>(pTo->GetButton(1));
    // The copy gets a window on the new bar with the three items, selection 2 and the edit text
    // "msdb".
    ASSERT_NE(pMoved->GetHwnd(), nullptr);
    EXPECT_EQ(pMoved->m_pWndCombo->GetParent(), pTo);
    EXPECT_EQ(pMoved->m_pWndCombo->GetCount(), 3);
    EXPECT_EQ(pMoved->m_pWndCombo->GetCurSel(), 2);
    CString text;
    pMoved->m_pWndEdit->GetWindowText(text);
    EXPECT_EQ(text, "msdb");
}

// --- edit boxes ----------------------------------------------------------------------------------

class EditBoxTest : public BoxButtonTest {
protected:
    static CKtvPToolbarEditBoxButton* NewEdit()
    {
        // Every box made here carries kBoxCmd, so any two of them are one command's boxes.
        auto* pEdit = new CKtvPToolbarEditBoxButton;
        pEdit->m_nID = kBoxCmd;
        return pEdit;
    }
    static CString TextOf(CKtvPToolbarEditBoxButton* pEdit)
    {
        CString text;
        pEdit->m_pWndEdit->GetWindowText(text);
        return text;
    }
};

TEST_F(EditBoxTest, TypingUpdatesTheOtherBoxesWithoutTheirCommands)
{
    auto* pFirst = NewEdit();
    auto* pSecond = NewEdit();
    BarWith(pFirst, 0xE820);
    BarWith(pSecond, 0xE821);
    ASSERT_NE(pFirst->GetHwnd(), nullptr);
    // Earlier posts are cleared so the count covers only the three keys typed.
    Frame()->posted.clear();

    TypeInto(pFirst->m_pWndEdit, "abc");
    // A second filtered pump handles the commands posted while typing.
    PumpFiltered();
    EXPECT_EQ(pFirst->m_strContents, "abc");
    EXPECT_EQ(pSecond->m_strContents, "abc");
    EXPECT_EQ(TextOf(pSecond), "abc");
    EXPECT_EQ(CommandsOf(kBoxCmd, EN_UPDATE), 3u) << "one command per key typed, none from the copies";
}

TEST_F(EditBoxTest, EditingKeysStayInTheBox)
{
    auto* pEdit = NewEdit();
    BarWith(pEdit, 0xE820);
    TypeInto(pEdit->m_pWndEdit, "select");
    // Selecting the first three characters marks "sel" in "select".
    pEdit->m_pWndEdit->SetSel(0, 3);

    // Ctrl+C copies "sel" and Ctrl+X cuts it, leaving "ect".
    Chord('C');
    Chord('X');
    EXPECT_EQ(TextOf(pEdit), "ect");
    // With the caret at the end, Ctrl+V pastes "sel", giving "ectsel"; Ctrl+Z then undoes the
    // paste back to "ect", and Ctrl+Delete on a selected "e" leaves "ct".
    pEdit->m_pWndEdit->SetSel(3, 3);
    Chord('V');
    EXPECT_EQ(TextOf(pEdit), "ectsel");
    Chord('Z');
    EXPECT_EQ(TextOf(pEdit), "ect");
    pEdit->m_pWndEdit->SetSel(0, 1);
    Chord(VK_DELETE);
    EXPECT_EQ(TextOf(pEdit), "ct");
    // Every chord reached the edit: the frame's Ctrl filter counted none.
    EXPECT_EQ(Frame()->accelerators, 0);
}

TEST_F(EditBoxTest, ContentsSurviveWithoutAWindowAndAcrossMoves)
{
    CKtvPToolbarEditBoxButton loose;
    loose.m_nID = kBoxCmd;
    // A box with no window keeps its contents through storing and loading.
    loose.SetContents("orders");
    CKtvPToolbarEditBoxButton loaded;
    LoadRecord(loaded, StoreRecord(loose));
    EXPECT_EQ(loose.m_strContents, "orders") << "storing keeps what it holds";
    EXPECT_EQ(loaded.m_strContents, "orders");

    auto* pEdit = NewEdit();
    CKtvPToolBar* pFrom = BarWith(pEdit, 0xE820);
    // Text typed into the window must come with the box when it is copied to another bar and
    // removed from the first.
    TypeInto(pEdit->m_pWndEdit, "customers");
    CKtvPToolBar* pTo = MakeBar({kOtherCmd}, TRUE, 0xE821);
    pTo->InsertButtonCopy(*pEdit);
    pFrom->RemoveButton(1);
    pTo->AdjustLayout();
    Pump();
    auto* pMoved = static_cast<CKtvPToolbarEditBoxButton*>(pTo->GetButton(1));
    ASSERT_NE(pMoved->GetHwnd(), nullptr);
    EXPECT_EQ(TextOf(pMoved), "customers");
}

}  // namespace

namespace {

class BarsScreenshotTest : public BoxButtonTest {
protected:
    // The status bar is a member of the fixture, so its window, when one was made, is destroyed
    // here before the base TearDown runs.
    void TearDown() override
    {
        if (status.GetSafeHwnd() != nullptr)
            status.DestroyWindow();
        BoxButtonTest::TearDown();
    }
    CKtvPStatusBar status;
};

TEST_F(BarsScreenshotTest, AFrameWithItsStatusBarAndAToolbarOfBoxes)
{
    ::ShowWindow(parent, SW_HIDE);
    // Five indicator ids, the count passed to SetIndicators below.
    const UINT indicators[] = {0, IDS_INDICATOR_CONNECTIONS, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    ASSERT_TRUE(status.Create(frame));
    ASSERT_TRUE(status.SetIndicators(indicators, 5));
    status.SetWindowText("Ready");

    auto* pList = NewCombo(CBS_DROPDOWNLIST);
    pList->SelectItem(0, FALSE);
    auto* pEditable = new CKtvPToolbarComboBoxButton(kBoxCmd + 1, -1, CBS_DROPDOWN, 130);
    pEditable->AddItem("SELECT * FROM sysobjects");
    auto* pEdit = new CKtvPToolbarEditBoxButton;
    pEdit->m_nID = kBoxCmd + 2;
    pEdit->SetContents("orders");
    CKtvPToolBar* pBar = BarWith(pList, 0xE820);
    pBar->InsertButton(pEditable);
    pBar->InsertButton(pEdit);
    pBar->AdjustLayout();
    frame->RecalcLayout();
    // The frame is laid out and redrawn with all its children before the checks and the picture.
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();

    CRect client, rectStatus;
    frame->GetClientRect(client);
    status.GetWindowRect(rectStatus);
    frame->ScreenToClient(rectStatus);
    // The status bar sits at the bottom of the frame's client area with a size box, its first pane
    // "Ready" and its third "CAP".
    EXPECT_EQ(rectStatus.bottom, client.bottom);
    EXPECT_FALSE(status.m_rectSizeBox.IsRectEmpty());
    EXPECT_STREQ(status.GetPaneByIndex(0)->lpszText, "Ready");
    EXPECT_STREQ(status.GetPaneByIndex(2)->lpszText, "CAP");
    EXPECT_TRUE(pEditable->IsWindowVisible());
    EXPECT_TRUE(pEdit->IsWindowVisible());

    // The picture is the whole screen, saved beside the test program.
    const std::string path = std::string(TW_COMMANDBARS_TEST_BINARY_DIR) + "/status-and-boxes.png";
    EXPECT_TRUE(tw::display::Display::Instance().GetScreen().SavePng(path));
}

}  // namespace
