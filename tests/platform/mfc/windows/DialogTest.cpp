// Dialogs from a template: the modal loop and its ways out, data exchange in
// both directions, the validation messages word for word with the focus put
// back on the failing control, modeless dialogs, and the dialog's focus moves.
#include <functional>
#include <string>
#include <vector>

#include "platform/comctl/commctrl.h"
#include "platform/display/InputInjector.h"
#include "platform/mfc/AfxThreadState.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/resource/DialogTemplate.h"
#include "platform/win32/resource/ResourceLoader.h"
#include "platform/win32/resource/ResourceTable.h"
#include "tests/platform/mfc/windows/WindowTestFixture.h"

namespace tw::mfc::test {
namespace {

// The template is registered under this id only; IDD_TEST + 1 has no resource, which
// MissingTemplateFails relies on.
constexpr UINT IDD_TEST = 9001;
constexpr int IDC_NAME = 100;
constexpr int IDC_COUNT = 101;
constexpr int IDC_CHECK = 102;
// Radio A and B have consecutive ids and A starts the group, so DDX_Radio maps m_radio 0 to A and
// 1 to B.
constexpr int IDC_RADIO_A = 103;
constexpr int IDC_RADIO_B = 104;

// Builds the dialog template in memory. Tab order is the order of the item calls. WS_GROUP on
// radio A opens the radio group and WS_GROUP on OK closes it, so the group holds exactly A and B.
std::vector<BYTE> MakeTemplate()
{
    tw::res::DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog.cx = 200;
    dialog.cy = 120;
    dialog.title = "Options";
    // Every control gets WS_CHILD | WS_VISIBLE added, x 10, width 100 and height 12. Its class is
    // stored as the ordinal atom of the class name, not as text.
    auto item = [&](const char* cls, const char* text, int id, DWORD style, short y) {
        tw::res::DialogItemTemplate it;
        it.style = style | WS_CHILD | WS_VISIBLE;
        it.x = 10;
        it.y = y;
        it.cx = 100;
        it.cy = 12;
        it.id = static_cast<DWORD>(id);
        it.windowClass = tw::res::NameOrOrdinal::FromOrdinal(tw::res::AtomOfClassName(cls));
        it.title = tw::res::NameOrOrdinal::FromText(text);
        dialog.items.push_back(it);
    };
    item("Edit", "", IDC_NAME, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 5);
    item("Edit", "", IDC_COUNT, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 20);
    item("Button", "Check", IDC_CHECK, WS_TABSTOP | BS_AUTOCHECKBOX, 35);
    item("Button", "A", IDC_RADIO_A, WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 50);
    item("Button", "B", IDC_RADIO_B, BS_AUTORADIOBUTTON, 65);
    item("Button", "OK", IDOK, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 80);
    item("Button", "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 95);
    return tw::res::WriteDialogTemplate(dialog);
}

// The bytes are built once and kept in a static, so the pointer that the resource entry holds
// stays valid for the rest of the program.
const std::vector<BYTE>& TemplateBytes()
{
    static const std::vector<BYTE> bytes = MakeTemplate();
    return bytes;
}

// Static locals make the registration happen only once, however many tests run SetUp. The entry
// has type 5, the standard dialog resource type, and the id IDD_TEST.
void RegisterTestDialog()
{
    static const tw::ResourceEntry entries[] = {
        {5, nullptr, IDD_TEST, nullptr, 0x0409, TemplateBytes().data(), static_cast<DWORD>(TemplateBytes().size())}};
    static const tw::ResourceTable table{entries, 1};
    static const bool registered = tw::RegisterResources(tw::ProgramInstance(), table);
    (void)registered;
}

// Runs one scripted step each time the modal loop goes idle, and answers
// every message box with OK, keeping its text.
class TestDialog : public CDialog {
public:
    // Passing IDD_TEST makes both DoModal and Create load the registered template.
    TestDialog() : CDialog(IDD_TEST) {}

    // Starting values that the tests expect to see in the controls. m_radio 1 selects radio B, and
    // m_count 3 lies inside the 1..10 range.
    CString m_name = "abc";
    int m_count = 3;
    int m_check = 1;
    int m_radio = 1;
    // When set, OnInitDialog ends the dialog with 55 before the modal loop starts.
    bool endInInit = false;
    // Steps run in order, one per first idle, so each step sees the effects of the messages the
    // previous step posted.
    std::vector<std::function<void(TestDialog&)>> steps;
    // Text of each message box, in the order the boxes appeared.
    std::vector<std::string> boxes;

    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
    void SetText(int id, const char* text) { ::SetWindowText(Item(id), text); }
    // Posted rather than sent, so the command is handled by the modal loop after the step returns.
    // lParam carries the OK button's handle, as a real click would.
    void PressOK() { PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(Item(IDOK))); }

protected:
    // On save, the first failing DDX or DDV stops the exchange. Name is checked before count, so
    // with count 7 and name "toolong" only the length message appears.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_NAME, m_name);
        DDV_MaxChars(pDX, m_name, 5);
        DDX_Text(pDX, IDC_COUNT, m_count);
        DDV_MinMaxInt(pDX, m_count, 1, 10);
        DDX_Check(pDX, IDC_CHECK, m_check);
        DDX_Radio(pDX, IDC_RADIO_A, m_radio);
    }
    // The base call fills the controls from the members. Ending here makes DoModal return 55
    // without running the loop.
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (endInInit)
            EndDialog(55);
        return TRUE;
    }
    // lCount is 0 only on the first idle after messages were handled, so each step runs at most
    // once per quiet period.
    LRESULT OnKickIdle(WPARAM, LPARAM lCount)
    {
        if (lCount == 0 && next < steps.size())
            steps[next++](*this);
        return 0;
    }
    // lParam is the window that is waiting for input: either the dialog itself or a message box
    // over it. boxSeen makes each box get read and answered only once, even though idle notices
    // repeat while it waits. The box's text is taken from its control with id 0xFFFF, and posting
    // OK closes the box.
    LRESULT OnEnterIdle(WPARAM, LPARAM lParam)
    {
        HWND box = reinterpret_cast<HWND>(lParam);
        if (box == m_hWnd || boxSeen == box)
            return 0;
        boxSeen = box;
        char text[256] = {};
        ::GetWindowText(::GetDlgItem(box, 0xFFFF), text, sizeof text);
        boxes.push_back(text);
        ::PostMessage(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    // Index of the next step to run.
    size_t next = 0;
    // The last box answered, so repeated idle notices for the same box are ignored.
    HWND boxSeen = nullptr;
};

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
    ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
END_MESSAGE_MAP()

class WatchingDialog : public TestDialog {
public:
    int changes = 0;

protected:
    void OnNameChanged() { ++changes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(WatchingDialog, TestDialog)
    ON_EN_CHANGE(IDC_NAME, OnNameChanged)
END_MESSAGE_MAP()

class Dialogs : public WindowTest {
protected:
    // The owner becomes the main window, so the dialogs take it as parent and it is disabled while
    // a modal dialog runs.
    void SetUp() override
    {
        WindowTest::SetUp();
        RegisterTestDialog();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450),
                                   nullptr, 0));
        App().m_pMainWnd = &owner;
    }
    static std::string Text(HWND hwnd)
    {
        char text[64] = {};
        ::GetWindowText(hwnd, text, sizeof text);
        return text;
    }
    CWnd owner;
};

// Inside the loop, the step checks that the controls show the members and that the owner is
// disabled. It then changes every control and presses OK. After DoModal the members hold the new
// values and the window is gone.
TEST_F(Dialogs, ModalFromResourceShowsValuesAndSavesThemOnOK)
{
    TestDialog dlg;
    bool ownerDisabled = false;
    dlg.steps.push_back([&](TestDialog& d) {
        EXPECT_EQ(Text(d.Item(IDC_NAME)), "abc");
        EXPECT_EQ(Text(d.Item(IDC_COUNT)), "3");
        EXPECT_EQ(::SendMessage(d.Item(IDC_CHECK), BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(::SendMessage(d.Item(IDC_RADIO_A), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_EQ(::SendMessage(d.Item(IDC_RADIO_B), BM_GETCHECK, 0, 0), BST_CHECKED);
        // Read inside the loop, because DoModal enables the owner again before it returns.
        ownerDisabled = !::IsWindowEnabled(owner.m_hWnd);
        d.SetText(IDC_NAME, "xyz");
        // Spaces around the number are accepted: " 9 " saves as 9.
        d.SetText(IDC_COUNT, " 9 ");
        ::SendMessage(d.Item(IDC_CHECK), BM_SETCHECK, BST_UNCHECKED, 0);
        ::SendMessage(d.Item(IDC_RADIO_B), BM_SETCHECK, BST_UNCHECKED, 0);
        ::SendMessage(d.Item(IDC_RADIO_A), BM_SETCHECK, BST_CHECKED, 0);
        d.PressOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_STREQ(dlg.m_name, "xyz");
    EXPECT_EQ(dlg.m_count, 9);
    EXPECT_EQ(dlg.m_check, 0);
    EXPECT_EQ(dlg.m_radio, 0);
    EXPECT_TRUE(dlg.boxes.empty());
}

// Each failed OK shows a box, which OnEnterIdle answers, and puts the focus back on the failing
// control with its whole text selected. The next step checks this before making the next attempt.
TEST_F(Dialogs, ValidationTellsTheUserAndPutsTheFocusBack)
{
    TestDialog dlg;
    auto expectFocusOn = [](TestDialog& d, int id) {
        EXPECT_EQ(::GetFocus(), d.Item(id));
        // Starts from an impossible selection (1..0), so an EM_GETSEL that reports nothing cannot
        // pass.
        DWORD start = 1;
        DWORD end = 0;
        ::SendMessage(d.Item(id), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, static_cast<DWORD>(::GetWindowTextLength(d.Item(id))));
    };
    dlg.steps.push_back([](TestDialog& d) {
        // Not an integer at all: "Please enter an integer."
        d.SetText(IDC_COUNT, "12x");
        d.PressOK();
    });
    dlg.steps.push_back([&](TestDialog& d) {
        expectFocusOn(d, IDC_COUNT);
        // An integer, but outside 1..10.
        d.SetText(IDC_COUNT, "42");
        d.PressOK();
    });
    dlg.steps.push_back([&](TestDialog& d) {
        expectFocusOn(d, IDC_COUNT);
        d.SetText(IDC_COUNT, "7");
        // Count is now valid, so the name's 7 characters, more than 5, fail next.
        d.SetText(IDC_NAME, "toolong");
        d.PressOK();
    });
    dlg.steps.push_back([&](TestDialog& d) {
        expectFocusOn(d, IDC_NAME);
        d.SetText(IDC_NAME, "ok");
        d.PressOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.boxes, (std::vector<std::string>{"Please enter an integer.",
                                                   "Please enter an integer between 1 and 10.",
                                                   "Please enter no more than 5 characters."}));
    EXPECT_STREQ(dlg.m_name, "ok");
    EXPECT_EQ(dlg.m_count, 7);
}

// Only OK saves through DoDataExchange, so text typed before Cancel never reaches m_name.
TEST_F(Dialogs, CancelLeavesTheMembersAlone)
{
    TestDialog dlg;
    dlg.steps.push_back([](TestDialog& d) {
        d.SetText(IDC_NAME, "other");
        d.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_STREQ(dlg.m_name, "abc");
}

// The keyboard goes on to the owner: it is the active window again, whether
// the dialog ended with OK, with Cancel or from outside its loop.
TEST_F(Dialogs, TheOwnerIsActiveAgainAfterTheDialogEnds)
{
    // Three ways to end the dialog. The third calls EndDialog directly from the idle step instead
    // of going through a command.
    const std::vector<std::pair<const char*, std::function<void(TestDialog&)>>> endings = {
        {"OK", [](TestDialog& d) { d.PressOK(); }},
        {"Cancel", [](TestDialog& d) { d.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }},
        {"EndDialog", [](TestDialog& d) { d.EndDialog(7); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        // The owner is made active before each round, so the check after DoModal cannot pass
        // because of a previous round.
        owner.SetActiveWindow();
        TestDialog dlg;
        HWND activeInside = nullptr;
        dlg.steps.push_back([&](TestDialog& d) {
            activeInside = ::GetActiveWindow();
            end(d);
        });
        dlg.DoModal();
        EXPECT_NE(nullptr, activeInside);
        EXPECT_NE(owner.m_hWnd, activeInside) << "the dialog was active while it ran";
        EXPECT_EQ(owner.m_hWnd, ::GetActiveWindow());
    }
}

TEST_F(Dialogs, EndedDuringInitialisationNeverRunsTheLoop)
{
    TestDialog dlg;
    dlg.endInInit = true;
    // This step fails if it is ever called, which proves the loop never ran.
    dlg.steps.push_back([](TestDialog&) { ADD_FAILURE() << "the loop ran"; });
    EXPECT_EQ(dlg.DoModal(), 55);
}

// A dialog that ends before it ever shows (a box the user switched off)
// leaves the keys where they were: its owner never stopped being active, so
// nothing else hands the focus back to the control the user was in.
TEST_F(Dialogs, ADialogEndedBeforeItShowsLeavesTheFocusWhereItWas)
{
    CWnd edit;
    ASSERT_TRUE(edit.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 40), &owner, 1));
    owner.SetActiveWindow();
    edit.SetFocus();
    ASSERT_EQ(edit.m_hWnd, ::GetFocus());
    TestDialog dlg;
    dlg.endInInit = true;
    EXPECT_EQ(dlg.DoModal(), 55);
    EXPECT_EQ(owner.m_hWnd, ::GetActiveWindow());
    EXPECT_EQ(edit.m_hWnd, ::GetFocus());
}

// A dialog or message box the user closes, by any of its ways out, gives the
// keys back to the control of its owner the user was in, not to the owner
// window its reactivation focuses; a control gone or disabled meanwhile does
// not take them.
TEST_F(Dialogs, ABoxClosedGivesTheKeysBackToTheControlTheUserWasIn)
{
    // close is empty for the message-box case. keysBack says whether the edit should get the focus
    // back.
    struct Case {
        const char* name;
        std::function<void(TestDialog&)> close;  // the dialog's way out; none: a message box
        std::function<void(CWnd&)> meanwhile;     // what happens to the control while the box is up
        bool keysBack;
    };
    // Returns a step that posts a button command for the given id.
    auto post = [](int id) { return [id](TestDialog& d) { d.PostMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED)); }; };
    // Injects a real Esc key, so it reaches the dialog through the input queue rather than as a
    // posted command.
    auto escape = [](TestDialog&) { tw::display::InputInjector().KeyStroke(VK_ESCAPE); };
    const std::vector<Case> cases = {
        {"OK", post(IDOK), nullptr, true},
        {"Cancel", post(IDCANCEL), nullptr, true},
        {"Esc", escape, nullptr, true},
        {"the close box", [](TestDialog& d) { d.SendMessage(WM_SYSCOMMAND, SC_CLOSE); }, nullptr, true},
        {"a message box's OK", nullptr, nullptr, true},
        {"OK, the control destroyed", post(IDOK), [](CWnd& c) { c.DestroyWindow(); }, false},
        {"OK, the control disabled", post(IDOK), [](CWnd& c) { c.EnableWindow(FALSE); }, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // A new edit is made for each case, because some cases destroy or disable it.
        CWnd edit;
        ASSERT_TRUE(edit.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 40), &owner, 1));
        owner.SetActiveWindow();
        edit.SetFocus();
        ASSERT_EQ(edit.m_hWnd, ::GetFocus());
        if (each.close) {
            TestDialog dlg;
            dlg.steps.push_back([&](TestDialog& d) {
                if (each.meanwhile)
                    each.meanwhile(edit);
                each.close(d);
            });
            dlg.DoModal();
        } else {
            // The Return key is queued before the box opens, so the box finds it waiting and takes
            // its OK.
            tw::display::InputInjector().KeyStroke(VK_RETURN);
            EXPECT_EQ(IDOK, AfxMessageBox("Successfully checked.", MB_OK));
        }
        EXPECT_EQ(owner.m_hWnd, ::GetActiveWindow());
        if (each.keysBack)
            EXPECT_EQ(edit.m_hWnd, ::GetFocus());
        else
            EXPECT_EQ(owner.m_hWnd, ::GetFocus()) << "the owner's activation keeps them";
        // In the destroyed case m_hWnd is already null, so only a live edit is destroyed here.
        if (edit.m_hWnd != nullptr)
            edit.DestroyWindow();
    }
}

TEST_F(Dialogs, MissingTemplateFails)
{
    // IDD_TEST + 1 is not registered, so DoModal returns -1 and Create fails.
    CDialog dlg(IDD_TEST + 1);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_FALSE(dlg.Create(IDD_TEST + 1));
}

TEST_F(Dialogs, OutOfRangeNumberIsRefusedRatherThanWrapped)
{
    TestDialog dlg;
    dlg.steps.push_back([](TestDialog& d) {
        d.SetText(IDC_COUNT, "4294967297");  // 2^32 + 1 would wrap to 1
        d.PressOK();
    });
    // Cancels the dialog once the box is gone. The notification code in wParam is 0, the same as
    // BN_CLICKED.
    dlg.steps.push_back([](TestDialog& d) { d.PostMessage(WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Only one box appears: the value is refused as not an integer and never reaches the 1..10
    // check.
    EXPECT_EQ(dlg.boxes, (std::vector<std::string>{"Please enter an integer."}));
}

TEST_F(Dialogs, ModelessDialogMovesFocusByTheDialogManager)
{
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST, &owner));
    // A modeless dialog is mapped permanently to the object itself, not to a temporary wrapper.
    EXPECT_EQ(CWnd::FromHandlePermanent(dlg.m_hWnd), &dlg);
    EXPECT_EQ(Text(dlg.Item(IDC_NAME)), "abc");  // OnInitDialog filled the controls
    dlg.ShowWindow(SW_SHOW);
    dlg.GotoDlgCtrl(CWnd::FromHandle(dlg.Item(IDC_COUNT)));
    EXPECT_EQ(::GetFocus(), dlg.Item(IDC_COUNT));
    // Focus moves follow the template's tab order: name, count, check, then the radios.
    dlg.NextDlgCtrl();
    EXPECT_EQ(::GetFocus(), dlg.Item(IDC_CHECK));
    dlg.PrevDlgCtrl();
    EXPECT_EQ(::GetFocus(), dlg.Item(IDC_COUNT));
    // DestroyWindow clears m_hWnd as well as destroying the window.
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(Dialogs, PreSubclassWindowSeesTheDialogBeingCreated)
{
    class SpyDialog : public TestDialog {
    public:
        bool pending = false;

    protected:
        // pWndInit still points at the dialog while it is being subclassed during creation, and it
        // is cleared once creation ends.
        void PreSubclassWindow() override { pending = tw::mfc::CurrentThreadState().pWndInit == this; }
    } dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST, &owner));
    EXPECT_TRUE(dlg.pending);
    EXPECT_EQ(tw::mfc::CurrentThreadState().pWndInit, nullptr) << "no longer pending once created";
    dlg.DestroyWindow();
}

TEST_F(Dialogs, TheMouseOverAControlOfADialogWithTipsFindsItsTool)
{
    InitCommonControls();  // the tooltip's class
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST, &owner));
    dlg.ShowWindow(SW_SHOW);
    dlg.EnableToolTips();
    CRect control;
    ::GetWindowRect(dlg.Item(IDC_NAME), &control);
    // A mouse move over the centre of the name edit, passed through the pre-translate walk from
    // the dialog, as the message loop would do.
    MSG msg{};
    msg.hwnd = dlg.Item(IDC_NAME);
    msg.message = WM_MOUSEMOVE;
    msg.pt = control.CenterPoint();
    CWnd::WalkPreTranslateTree(dlg.m_hWnd, &msg);

    // The hit test records the dialog as the tool's owner and the edit's id as the tool.
    tw::mfc::ThreadState& state = tw::mfc::CurrentThreadState();
    EXPECT_EQ(state.pToolTipLastHit, &dlg);
    EXPECT_EQ(state.nToolTipLastHit, IDC_NAME);
    dlg.EnableToolTips(FALSE);
    dlg.DestroyWindow();
    // The thread state keeps the tooltip window, so it is destroyed here if it is still alive.
    if (::IsWindow(state.hToolTip))
        ::DestroyWindow(state.hToolTip);
}

TEST_F(Dialogs, NotificationsWhileShowingValuesAreNotTheUsers)
{
    // An EN_CHANGE caused by UpdateData(FALSE) must not reach the dialog's handlers.
    WatchingDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST, &owner));
    dlg.m_name = "changed";
    const int before = dlg.changes;
    dlg.UpdateData(FALSE);
    EXPECT_EQ(dlg.changes, before);
    // SetWindowText sends EN_CHANGE outside UpdateData, so this one counts.
    dlg.SetText(IDC_NAME, "typed");
    EXPECT_EQ(dlg.changes, before + 1);
    dlg.DestroyWindow();
}

// The program's window, waiting on a dialog, hears each time input is
// awaited: from the dialog's own loop and from a message box over the dialog,
// whose owner the dialog is. It answers each box with OK.
class IdleOwner : public CWnd {
public:
    std::vector<std::string> idleTexts;  // each box it heard of, by its text

protected:
    // Skips windows with empty text and any box whose text matches the last one heard, then posts
    // OK to each new box.
    LRESULT OnEnterIdle(WPARAM, LPARAM lParam)
    {
        HWND idle = reinterpret_cast<HWND>(lParam);
        char text[256] = {};
        ::GetWindowText(::GetDlgItem(idle, 0xFFFF), text, sizeof text);
        if (*text && (idleTexts.empty() || idleTexts.back() != text)) {
            idleTexts.push_back(text);
            ::PostMessage(idle, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(IdleOwner, CWnd)
    ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
END_MESSAGE_MAP()

// A dialog of no idle handling of its own that asks a question once it is up.
class AskingDialog : public CDialog {
public:
    // The parent is the program's main window, so the question box's idle notices go up to it.
    explicit AskingDialog(CWnd* pParent) : CDialog(IDD_TEST, pParent) {}
    int answer = 0;

protected:
    // Asks only once, since MessageBox returns a nonzero id. Timer 1 fires after 5000 ms and posts
    // Cancel to the window titled "Question". An unanswered box then ends with IDCANCEL, and the
    // test fails on answer rather than hanging. Whatever the answer, the dialog then ends with
    // IDOK.
    LRESULT OnKickIdle(WPARAM, LPARAM lCount)
    {
        if (lCount == 0 && answer == 0) {
            // Unanswered, the box would wait for ever: it is cancelled after a while.
            ::SetTimer(m_hWnd, 1, 5000, [](HWND, UINT, UINT_PTR, DWORD) {
                ::PostMessage(::FindWindow(nullptr, "Question"), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            });
            answer = ::MessageBox(m_hWnd, "Keep the changes?", "Question", MB_OKCANCEL);
            ::KillTimer(m_hWnd, 1);
            EndDialog(IDOK);
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(AskingDialog, CDialog)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

TEST_F(Dialogs, AMessageBoxOverADialogGoesIdleUpToTheDialogsOwner)
{
    tw::ProcessClock::Resume();  // for the timer that ends an unanswered box
    IdleOwner main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 450),
                              nullptr, 0));
    App().m_pMainWnd = &main;
    // The main window, not the dialog, answers the box through its WM_ENTERIDLE handler.
    AskingDialog dlg(&main);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.answer, IDOK) << "the box was never answered: its idle notice stopped at the dialog";
    EXPECT_EQ(main.idleTexts, std::vector<std::string>{"Keep the changes?"});
    // The main-window pointer is set back before main is destroyed, so nothing later points at a
    // dead window.
    App().m_pMainWnd = &owner;
    main.DestroyWindow();
}


}  // namespace
}  // namespace tw::mfc::test
