// Window classes, creation, the window's longs, properties and text, and
// finding windows in the tree.
#include "tests/platform/win32/user/UserTestFixture.h"

#include <cstring>
#include <functional>

#include "platform/win32/kernel/KernelObjects.h"
#include "platform/win32/user/ShownWindows.h"

namespace tw::user::test {
namespace {

using WindowApiTest = UserTest;

// Class lookup ignores case: registering the same name again, or in other case, fails, and a
// lower-case lookup finds the class with the style and extra-byte sizes it was registered with.
// The second half checks that the extra bytes are reached by offset and that a class cannot be
// unregistered while a window of it exists.
TEST_F(WindowApiTest, ClassesAreFoundWithoutCaseAndKeepTheirExtraBytes)
{
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ExtraBytes";
    wc.cbClsExtra = 16;
    // Two LONG_PTR slots of window extra bytes. Offsets 0 and sizeof(LONG_PTR) are in range and 2
    // * sizeof(LONG_PTR) is the first offset past them; with 8-byte pointers, 0 and 8 hold values
    // and 16 does not.
    wc.cbWndExtra = 2 * sizeof(LONG_PTR);
    wc.style = CS_DBLCLKS;
    const ATOM atom = RegisterClassEx(&wc);
    ASSERT_NE(atom, 0);
    // The same structure registered a second time must be refused, with ERROR_CLASS_ALREADY_EXISTS
    // as the last error.
    EXPECT_EQ(RegisterClassEx(&wc), 0) << "a name is registered once";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    wc.lpszClassName = "EXTRABYTES";
    EXPECT_EQ(RegisterClassEx(&wc), 0) << "names compare without case";
    WNDCLASS info{};
    // A null instance and a lower-case name still find the class registered as "ExtraBytes".
    ASSERT_TRUE(GetClassInfo(nullptr, "extrabytes", &info));
    EXPECT_EQ(info.cbWndExtra, static_cast<int>(2 * sizeof(LONG_PTR)));
    EXPECT_EQ(info.style, static_cast<UINT>(CS_DBLCLKS));

    // The window is created by atom rather than by name, so MAKEINTATOM must reach the same class
    // entry as the string.
    HWND hwnd = CreateWindowEx(0, MAKEINTATOM(atom), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    // SetWindowLongPtr returns the previous value, and fresh extra bytes start at zero, so the
    // result is 0.
    EXPECT_EQ(SetWindowLongPtr(hwnd, sizeof(LONG_PTR), 1234), 0);
    EXPECT_EQ(GetWindowLongPtr(hwnd, sizeof(LONG_PTR)), 1234);
    EXPECT_EQ(GetWindowLongPtr(hwnd, 2 * sizeof(LONG_PTR)), 0) << "past the extra bytes";
    // cbClsExtra is 16, so offset 8 holds one whole LONG_PTR inside the class extra bytes whether
    // pointers take 4 or 8 bytes.
    SetClassLongPtr(hwnd, 8, 99);
    EXPECT_EQ(GetClassLongPtr(hwnd, 8), 99u);
    // GCW_ATOM reads back the atom that RegisterClassEx returned.
    EXPECT_EQ(GetClassLongPtr(hwnd, GCW_ATOM), atom);
    // The window still exists here. UnregisterClass succeeds only after DestroyWindow below, so
    // these calls must stay in this order.
    EXPECT_FALSE(UnregisterClass("ExtraBytes", nullptr)) << "a class with windows stays";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    DestroyWindow(hwnd);
    EXPECT_TRUE(UnregisterClass("ExtraBytes", nullptr));
}

// Holds the procedure the window had before Subclass replaced it. It is global because a window
// procedure receives no context of its own through which it could reach this value.
WNDPROC g_original = nullptr;
// Counts the WM_APP messages that Subclass intercepted.
int g_subclassCalls = 0;
LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only WM_APP is changed: the original procedure still runs and 5 is added to its result. The
    // test expects 5, so the traced procedure returns 0 for it. Every other message passes through
    // unchanged.
    if (message == WM_APP) {
        ++g_subclassCalls;
        return 5 + CallWindowProc(g_original, hwnd, message, wParam, lParam);
    }
    return CallWindowProc(g_original, hwnd, message, wParam, lParam);
}

TEST_F(WindowApiTest, ReplacingTheWindowProcedureSubclassesTheWindow)
{
    HWND hwnd = trace.Create("w", WS_POPUP, 0, RECT{0, 0, 10, 10});
    // With GWLP_WNDPROC, SetWindowLongPtr returns the procedure being replaced. For a traced
    // window that is MessageTrace::Proc; the value is both checked and kept for forwarding.
    g_original = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
    EXPECT_EQ(g_original, &MessageTrace::Proc);
    // Tracing starts after the swap, so the only line expected is the WM_APP sent below.
    trace.Start();
    EXPECT_EQ(SendMessage(hwnd, WM_APP, 0, 0), 5);
    EXPECT_EQ(g_subclassCalls, 1);
    // The trace writes WM_APP as its number, 0x8000. The line appears only because Subclass
    // forwarded the message to the traced procedure.
    EXPECT_EQ(trace.Messages(hwnd), std::vector<std::string>{"0x8000"}) << "the original still runs";
    EXPECT_EQ(GetWindowLong(hwnd, GWL_WNDPROC), 0) << "a pointer does not fit the 32-bit form";
    // Puts the traced procedure back, so later messages to this window, including those of its
    // destruction at teardown, no longer pass through Subclass.
    SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_original));
}

// Setting GWL_STYLE sends WM_STYLECHANGING and then WM_STYLECHANGED, and nothing else. The
// user-data and control-ID longs are plain stores that read back unchanged.
TEST_F(WindowApiTest, StyleChangesAreAnnouncedAndLongsRoundTrip)
{
    HWND hwnd = trace.Create("w", WS_POPUP, 0, RECT{0, 0, 10, 10});
    trace.Start();
    SetWindowLongPtr(hwnd, GWL_STYLE, WS_POPUP | WS_BORDER);
    EXPECT_EQ(trace.Messages(hwnd), (std::vector<std::string>{"WM_STYLECHANGING", "WM_STYLECHANGED"}));
    SetWindowLongPtr(hwnd, GWLP_USERDATA, 0x1234);
    EXPECT_EQ(GetWindowLongPtr(hwnd, GWLP_USERDATA), 0x1234);
    SetWindowLongPtr(hwnd, GWLP_ID, 77);
    EXPECT_EQ(GetWindowLongPtr(hwnd, GWLP_ID), 77);
}

// String keys ignore case, so "Owner", "OWNER" and "owner" name one property. An integer-atom key
// made with MAKEINTATOM is kept beside it. RemoveProp returns the stored pointer and drops the
// entry, after which GetProp yields null.
TEST_F(WindowApiTest, PropertiesAreKeptByNameWithoutCase)
{
    HWND hwnd = trace.Create("w", WS_POPUP, 0, RECT{0, 0, 10, 10});
    int value = 0;
    EXPECT_TRUE(SetProp(hwnd, "Owner", &value));
    EXPECT_EQ(GetProp(hwnd, "OWNER"), &value);
    EXPECT_TRUE(SetProp(hwnd, MAKEINTATOM(42), &value));
    EXPECT_EQ(GetProp(hwnd, MAKEINTATOM(42)), &value);
    EXPECT_EQ(RemoveProp(hwnd, "owner"), &value);
    EXPECT_EQ(GetProp(hwnd, "Owner"), nullptr);
}

// Text is stored and measured in UTF-8 bytes: "h", the two bytes of é and "llo" make 6. A 3-byte
// buffer keeps one byte for the terminator. After "h" there is one byte left, too few for é, so
// the copy ends at 1 byte rather than splitting the character.
TEST_F(WindowApiTest, WindowTextIsUtf8AndNeverCutInsideACharacter)
{
    HWND hwnd = trace.Create("w", WS_POPUP, 0, RECT{0, 0, 10, 10});
    EXPECT_TRUE(SetWindowText(hwnd, "h\xC3\xA9llo"));  // "héllo"
    EXPECT_EQ(GetWindowTextLength(hwnd), 6);
    char buffer[16];
    EXPECT_EQ(GetWindowText(hwnd, buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "h\xC3\xA9llo");
    EXPECT_EQ(GetWindowText(hwnd, buffer, 3), 1) << "two bytes of room: the é does not fit";
    EXPECT_STREQ(buffer, "h");
}

// When WM_CREATE returns -1, CreateWindowEx returns null after the half-made window has been torn
// down. The trace starts first so those messages are recorded, and the last must be WM_NCDESTROY.
// The rest checks the errors for an unknown class and an unknown handle, and that WS_CHILD without
// a parent is refused.
TEST_F(WindowApiTest, CreationFailsCleanlyWhenWmCreateRefuses)
{
    trace.Start();
    WNDCLASS wc{};
    wc.lpszClassName = "Refuses";
    // A lambda without captures converts to the function pointer WNDCLASS expects. Every message
    // other than WM_CREATE goes to the traced procedure, so the teardown is logged.
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_CREATE)
            return -1;
        return MessageTrace::Proc(h, m, w, l);
    };
    RegisterClass(&wc);
    EXPECT_EQ(CreateWindowEx(0, "Refuses", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    const auto& lines = trace.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "? WM_NCDESTROY");
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    // No creation in this test returned this handle value, so DestroyWindow fails and sets
    // ERROR_INVALID_WINDOW_HANDLE.
    EXPECT_FALSE(DestroyWindow(reinterpret_cast<HWND>(0x4444)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(CreateWindowEx(0, MessageTrace::kClassName, "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr)
        << "a child needs a parent";
}

// Builds main with children first and second, inner under second, and a popup created with inner
// as its parent. The popup's owner resolves to main, the top-level window above inner. It is
// therefore not a child of main, and EnumChildWindows does not report it.
TEST_F(WindowApiTest, TreeNavigationFollowsCreationOrderAndOwnership)
{
    HWND main = MakeFrame("main", RECT{0, 0, 300, 300});
    HWND first = trace.Create("first", WS_CHILD | WS_VISIBLE, 0, RECT{0, 0, 10, 10}, main, 10);
    HWND second = trace.Create("second", WS_CHILD | WS_VISIBLE, 0, RECT{20, 0, 30, 10}, main, 20);
    HWND inner = trace.Create("inner", WS_CHILD | WS_VISIBLE, 0, RECT{0, 0, 5, 5}, second, 30);
    HWND popup = trace.Create("popup", WS_POPUP, 0, RECT{0, 0, 10, 10}, inner);
    // first was created before second and comes back as the first child, so each new child goes
    // behind its older siblings.
    EXPECT_EQ(GetWindow(main, GW_CHILD), first) << "children keep their creation order, as dialogs need";
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetParent(inner), second);
    EXPECT_EQ(GetParent(popup), main) << "a popup's parent is its top-level owner";
    EXPECT_EQ(GetWindow(popup, GW_OWNER), main);
    EXPECT_EQ(GetAncestor(inner, GA_ROOT), main);
    EXPECT_EQ(GetAncestor(main, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), main);
    EXPECT_TRUE(IsChild(main, inner));
    EXPECT_FALSE(IsChild(main, popup));
    EXPECT_EQ(GetDlgItem(main, 20), second);
    EXPECT_EQ(GetDlgCtrlID(inner), 30);
    EXPECT_EQ(FindWindowEx(main, nullptr, MessageTrace::kClassName, "second"), second);
    // FindWindow searches the top-level windows and matches the title "main" without regard to
    // case.
    EXPECT_EQ(FindWindow(nullptr, "MAIN"), main);
    std::vector<HWND> all;
    // EnumChildWindows walks depth first, which is why inner follows its parent second. The vector
    // reaches the captureless callback through LPARAM.
    EnumChildWindows(
        main,
        [](HWND h, LPARAM l) {
            reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    EXPECT_EQ(all, (std::vector<HWND>{first, second, inner}));
}

// Stepping from sibling to sibling, front to back and back to front, gives
// the children in their z-order after each change, also when the order
// changes in the middle of a walk.
TEST_F(WindowApiTest, SiblingStepsFollowTheZOrderAsItChanges)
{
    // order models the children from front to back. Each change moves windows through the window
    // system and applies the same move to order. After each change, every way of stepping must
    // agree with the model. Changes accumulate, so each one starts from the order the previous one
    // left.
    HWND main = MakeFrame("main", RECT{0, 0, 300, 300});
    std::vector<HWND> order;
    int made = 0;
    // Each call makes the next child, named c1, c2 and so on, with the matching ID. New children
    // go to the back, so callers append them to order.
    const auto child = [&] {
        ++made;
        return trace.Create("c" + std::to_string(made), WS_CHILD | WS_VISIBLE, 0, RECT{0, 0, 10, 10}, main, made);
    };
    for (int i = 0; i < 6; ++i)
        order.push_back(child());
    // Mirrors a z-order move in the model: the window is removed and then reinserted at index at,
    // counted after the removal.
    const auto place = [&](HWND moved, size_t at) {
        std::erase(order, moved);
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), moved);
    };
    // Steps from a window with GetWindow until null. The size bound stops after order.size() + 1
    // windows, so a cycle in the sibling links fails the comparison instead of hanging.
    const auto stepped = [&](HWND from, UINT step) {
        std::vector<HWND> walked;
        for (HWND h = from; h != nullptr && walked.size() <= order.size(); h = GetWindow(h, step))
            walked.push_back(h);
        return walked;
    };
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"none", [] {}},
        {"one raised to the top", [&] { SetWindowPos(order[3], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
                                         // In the model, raising order[3] of c1..c6 gives c4, c1,
                                         // c2, c3, c5, c6.
                                         place(order[3], 0); }},
        {"the first put at the bottom", [&] { SetWindowPos(order[0], HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
                                               // Sending c4, now first, to the bottom gives c1, c2,
                                               // c3, c5, c6, c4.
                                               place(order[0], order.size() - 1); }},
        {"one put behind another", [&] { HWND moved = order[4];
                                         // With a window as the insert-after argument, the moved
                                         // one goes directly behind it. Here order[4], c6, goes
                                         // behind order[1], c2, at index 2, giving c1, c2, c6, c3,
                                         // c5, c4.
                                         SetWindowPos(moved, order[1], 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
                                         place(moved, 2); }},
        {"one destroyed", [&] { HWND gone = order[2];
                                // Destroying order[2], c6, leaves c1, c2, c3, c5, c4. The
                                // following "one made" change appends c7 at the back.
                                DestroyWindow(gone);
                                std::erase(order, gone); }},
        {"one made", [&] { order.push_back(child()); }},
        {"a walk begun, then the front one sent to the bottom",
         [&] { EXPECT_EQ(GetWindow(order[0], GW_HWNDNEXT), order[1]);
               // Two steps forward are taken before the change, so the checks below follow a walk
               // that the change interrupted.
               EXPECT_EQ(GetWindow(order[1], GW_HWNDNEXT), order[2]);
               SetWindowPos(order[0], HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
               // The front window, c1, goes to the bottom, giving c2, c3, c5, c4, c7, c1.
               place(order[0], order.size() - 1); }},
    };
    for (const Change& change : changes) {
        change.make();
        // Each window asked on its own, from the back, where no walk has just passed.
        for (size_t i = order.size(); i-- > 0;) {
            // The back window has no next sibling, so its answer must be null.
            EXPECT_EQ(GetWindow(order[i], GW_HWNDNEXT), i + 1 < order.size() ? order[i + 1] : nullptr)
                << change.what << ", after window " << i;
        }
        std::vector<HWND> backwards(order.rbegin(), order.rend());
        // A forward walk from the first child must reproduce the model exactly.
        EXPECT_EQ(stepped(GetWindow(main, GW_CHILD), GW_HWNDNEXT), order) << change.what;
        // GW_HWNDLAST from any sibling, here the front one, gives the back window. Stepping
        // backwards from it must give the model reversed.
        EXPECT_EQ(stepped(GetWindow(order[0], GW_HWNDLAST), GW_HWNDPREV), backwards) << change.what;
        EXPECT_EQ(GetWindow(order.back(), GW_HWNDFIRST), order.front()) << change.what;
    }
}

// Stepping through the visible children alone gives exactly the ones a walk
// over every child would keep, in z-order, after each change of what is shown
// and where it stands, also when a change comes in the middle of a walk.
TEST_F(WindowApiTest, ShownChildStepsGiveTheVisibleChildrenInZOrder)
{
    // After each change, a walk with GetTopShownWindow and GetNextShownWindow must give exactly
    // the children whose own WS_VISIBLE bit is set, in model order. Changes accumulate.
    HWND main = MakeFrame("main", RECT{0, 0, 300, 300});
    std::vector<HWND> order;  // every child, front to back
    for (int i = 0; i < 8; ++i) {
        // i % 3 == 1 leaves c1, c4 and c7 hidden; c0, c2, c3, c5 and c6 start visible. IDs run
        // from 1 to 8.
        const DWORD shown = i % 3 == 1 ? 0 : WS_VISIBLE;
        order.push_back(trace.Create("c" + std::to_string(i), WS_CHILD | shown, 0, RECT{0, 0, 10, 10}, main, i + 1));
    }
    // Reads each window's own style bit rather than calling IsWindowVisible. Since main stays
    // shown, the two agree for these children.
    const auto visibleOnes = [&] {
        std::vector<HWND> visible;
        for (HWND h : order) {
            if (GetWindowLong(h, GWL_STYLE) & WS_VISIBLE)
                visible.push_back(h);
        }
        return visible;
    };
    // Bounded like the sibling walk: at most order.size() + 1 windows, so a cycle fails the
    // comparison instead of hanging.
    const auto stepped = [&] {
        std::vector<HWND> walked;
        for (HWND h = GetTopShownWindow(main); h != nullptr && walked.size() <= order.size(); h = GetNextShownWindow(h))
            walked.push_back(h);
        return walked;
    };
    const auto place = [&](HWND moved, size_t at) {
        std::erase(order, moved);
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), moved);
    };
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"none", [] {}},
        {"a hidden one shown", [&] { ShowWindow(order[1], SW_SHOWNA); }},
        {"a shown one hidden", [&] { ShowWindow(order[2], SW_HIDE); }},
        {"a hidden one raised to the top", [&] { SetWindowPos(order[4], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
                                                  // c4, which is hidden, is raised to the top, giving
                                                  // c4, c0, c1, c2, c3, c5, c6, c7. The walk must
                                                  // still skip it at the front.
                                                  place(order[4], 0); }},
        {"a shown one put at the bottom",
         [&] { SetWindowPos(order[0], HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
               // SWP_SHOWWINDOW also shows c4 as it goes to the bottom. The order becomes c0, c1,
               // c2, c3, c5, c6, c7, c4, with c2 and c7 still hidden.
               place(order[0], order.size() - 1); }},
        {"shown by its style", [&] { SetWindowLong(order[4], GWL_STYLE, GetWindowLong(order[4], GWL_STYLE) | WS_VISIBLE); }},
        {"a shown one destroyed", [&] { HWND gone = visibleOnes()[2];
                                        // The visible ones are c0, c1, c3, c5, c6, c4, so the
                                        // third one destroyed is c3.
                                        DestroyWindow(gone);
                                        std::erase(order, gone); }},
        {"a shown one made", [&] { order.push_back(trace.Create("late", WS_CHILD | WS_VISIBLE, 0, RECT{0, 0, 10, 10},
                                                                main, 99)); }},
        {"a walk begun, then the window it stands at hidden",
         [&] { const std::vector<HWND> visible = visibleOnes();
               // The steps below need three visible children. By now they are c0, c1, c5, c6, c4
               // and late.
               ASSERT_GE(visible.size(), 3u);
               EXPECT_EQ(GetNextShownWindow(visible[0]), visible[1]);
               // c1 is hidden between two steps, and the next step is then asked from c1 itself.
               ShowWindow(visible[1], SW_HIDE);
               EXPECT_EQ(GetNextShownWindow(visible[1]), visible[2]) << "it leads on to the next visible one"; }},
        {"every one hidden", [&] { for (HWND h : order) ShowWindow(h, SW_HIDE); }},
    };
    for (const Change& change : changes) {
        change.make();
        // Each change is checked as soon as it is made, against the style bits at that moment.
        EXPECT_EQ(stepped(), visibleOnes()) << change.what;
    }
    // With every child hidden, a walk from main has nowhere to start.
    EXPECT_EQ(GetTopShownWindow(main), nullptr);
    // A null parent stands for the desktop. main is the only top-level window this test shows, so
    // it is the first shown one.
    EXPECT_EQ(GetTopShownWindow(nullptr), main) << "the desktop's visible children are the shown top-level windows";
}

// pane starts as a child at (10,10) in main's client area. Its style is switched to WS_POPUP
// before it moves to the desktop, and back to WS_CHILD before it returns. Each SetParent reports
// the previous parent: main first, then the desktop window.
TEST_F(WindowApiTest, SetParentMovesWindowsBetweenChildAndPopup)
{
    HWND main = MakeFrame("main", RECT{100, 100, 400, 400});
    HWND pane = trace.Create("pane", WS_CHILD | WS_VISIBLE, 0, RECT{10, 10, 60, 60}, main, 1);
    // A floating pane: a popup of its own, then docked again.
    SetWindowLongPtr(pane, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(SetParent(pane, nullptr), main);
    EXPECT_EQ(GetAncestor(pane, GA_PARENT), GetDesktopWindow());
    EXPECT_FALSE(IsChild(main, pane));
    RECT r;
    GetWindowRect(pane, &r);
    // In main's client area the pane's left stood at screen x 114: 100, plus the 4-pixel frame,
    // plus 10. After the move its left is 10 on the screen.
    EXPECT_EQ(r.left, 10) << "coordinates are kept, now on the screen";
    EXPECT_TRUE(IsWindowVisible(pane));
    SetWindowLongPtr(pane, GWL_STYLE, WS_CHILD | WS_VISIBLE);
    EXPECT_EQ(SetParent(pane, main), GetDesktopWindow());
    EXPECT_TRUE(IsChild(main, pane));
    // pane is now main's child, so making main a child of pane would form a cycle. The call fails
    // with null.
    EXPECT_EQ(SetParent(main, pane), nullptr) << "a window cannot go inside its own child";
}

// Disabling sends WM_CANCELMODE and then WM_ENABLE, and nothing else. Once disabled, the button is
// skipped by WindowFromPoint, which returns main for the same point. EnableWindow returns whether
// the window was disabled before the call, so the first call gives FALSE and the second TRUE.
TEST_F(WindowApiTest, DisabledChildPassesTheMouseToItsParent)
{
    HWND main = MakeFrame("main", RECT{100, 100, 400, 400});
    HWND button = trace.Create("button", WS_CHILD | WS_VISIBLE, 0, RECT{10, 10, 60, 60}, main, 1);
    const POINT over = ScreenPointOf(button, 5, 5);
    EXPECT_EQ(WindowFromPoint(over), button);
    trace.Start();
    EXPECT_FALSE(EnableWindow(button, FALSE)) << "it was enabled";
    EXPECT_EQ(trace.Messages(button), (std::vector<std::string>{"WM_CANCELMODE", "WM_ENABLE"}));
    EXPECT_FALSE(IsWindowEnabled(button));
    EXPECT_EQ(WindowFromPoint(over), main);
    EXPECT_TRUE(EnableWindow(button, TRUE)) << "it was disabled";
}

// WM_GETICON with ICON_SMALL2 falls back to the class's small icon when the window has none.
// ICON_SMALL and ICON_BIG give only the window's own icons, which are set with WM_SETICON; that
// message returns the previous icon, 0 here.
TEST_F(WindowApiTest, IconsComeFromTheWindowThenTheClass)
{
    HWND main = MakeFrame("main", RECT{100, 100, 400, 400});
    HICON small = reinterpret_cast<HICON>(0x1234);
    HICON big = reinterpret_cast<HICON>(0x5678);
    EXPECT_EQ(SendMessage(main, WM_GETICON, ICON_SMALL2, 0), 0);
    SetClassLongPtr(main, GCLP_HICONSM, reinterpret_cast<LONG_PTR>(small));
    // GCL_HICONSM and GCLP_HICONSM read the same class slot.
    EXPECT_EQ(GetClassLongPtr(main, GCL_HICONSM), reinterpret_cast<ULONG_PTR>(small));
    EXPECT_EQ(SendMessage(main, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(small));
    EXPECT_EQ(SendMessage(main, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big)), 0);
    EXPECT_EQ(SendMessage(main, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(big));
    EXPECT_EQ(SendMessage(main, WM_GETICON, ICON_SMALL, 0), 0) << "the window's own small icon is not set";
    // SetClassLongPtr changes the class, not main alone, so the small icon is cleared before the
    // test ends.
    SetClassLongPtr(main, GCLP_HICONSM, 0);
}

// The width of an icon's mask: its size.
int IconWidth(HICON icon)
{
    // GetIconInfo hands back copies of the mask and colour bitmaps, which the caller must delete,
    // so both are freed once the mask's size is read. For a handle that is no longer an icon the
    // call fails and 0 is returned; the test below uses this to see that an icon was destroyed.
    ICONINFO info{};
    if (!GetIconInfo(icon, &info))
        return 0;
    BITMAP mask{};
    GetObject(info.hbmMask, sizeof(mask), &mask);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return mask.bmWidth;
}

// A class registered with only its large icon has a small one made from it,
// which captions and a maximised child's menu-bar button ask for; one given
// its small icon keeps it. The made one goes with the class.
TEST_F(WindowApiTest, AClassWithOnlyItsLargeIconHasASmallOneMadeFromIt)
{
    // The icon is built at the system's large size from a 32-bit colour bitmap and a 1-bit mask.
    // CreateIconIndirect keeps its own copies, so both bitmaps are deleted at once.
    const int large = GetSystemMetrics(SM_CXICON);
    HBITMAP color = CreateBitmap(large, large, 1, 32, nullptr);
    HBITMAP mask = CreateBitmap(large, large, 1, 1, nullptr);
    ICONINFO made{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&made);
    DeleteObject(color);
    DeleteObject(mask);
    ASSERT_NE(icon, nullptr);

    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "OnlyLargeIcon";
    wc.hIcon = icon;
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND hwnd = CreateWindowEx(0, "OnlyLargeIcon", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    // The class was registered without hIconSm, so this small icon was made from the large one. It
    // is a new handle, SM_CXSMICON wide.
    HICON small = reinterpret_cast<HICON>(GetClassLongPtr(hwnd, GCLP_HICONSM));
    ASSERT_NE(small, nullptr);
    EXPECT_NE(small, icon);
    EXPECT_EQ(IconWidth(small), GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtr(hwnd, GCLP_HICON)), icon) << "the large one as given";
    EXPECT_EQ(SendMessage(hwnd, WM_GETICON, ICON_SMALL2, 0), reinterpret_cast<LRESULT>(small)) << "the caption's";
    EXPECT_EQ(SendMessage(hwnd, WM_GETICON, ICON_SMALL, 0), 0) << "the window's own is still not set";
    WNDCLASSEX info{};
    ASSERT_TRUE(GetClassInfoEx(nullptr, "OnlyLargeIcon", &info));
    EXPECT_EQ(info.hIconSm, small);
    // The window is destroyed first so the class can be unregistered. Only then is the made icon
    // gone, and IconWidth returns 0 for it.
    DestroyWindow(hwnd);
    ASSERT_TRUE(UnregisterClass("OnlyLargeIcon", nullptr));
    EXPECT_EQ(IconWidth(small), 0) << "destroyed with its class";

    WNDCLASSEX both{};
    both.cbSize = sizeof both;
    both.lpfnWndProc = DefWindowProc;
    both.lpszClassName = "BothIcons";
    both.hIcon = icon;
    // The large icon is also given as the small one. No small icon is made, and unregistering the
    // class leaves this icon alive, still SM_CXICON wide, for the test to destroy.
    both.hIconSm = icon;
    ASSERT_NE(RegisterClassEx(&both), 0);
    ASSERT_TRUE(GetClassInfoEx(nullptr, "BothIcons", &info));
    EXPECT_EQ(info.hIconSm, icon) << "the small icon given is kept";
    ASSERT_TRUE(UnregisterClass("BothIcons", nullptr));
    EXPECT_EQ(IconWidth(icon), large) << "and left to its owner";
    DestroyIcon(icon);
}

// Names ignore case, and a different name gets a different number. Registered numbers start at
// 0xC000. Registering the same name as a clipboard format returns the same number, and an empty
// name returns 0.
TEST_F(WindowApiTest, RegisteredMessagesShareNumbersByNameWithoutCase)
{
    const UINT first = RegisterWindowMessage("KTVM_ON_CHANGING_ACTIVE_TAB");
    EXPECT_GE(first, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage("ktvm_on_changing_active_tab"), first);
    EXPECT_NE(RegisterWindowMessage("KTVM_ONCHANGE_ACTIVE_TAB"), first);
    EXPECT_EQ(RegisterClipboardFormat("KTVM_ON_CHANGING_ACTIVE_TAB"), first) << "one table for both, as on the platform";
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

// Both top-level windows get the broadcast, including b, which is never shown. The child of a gets
// nothing. Two windows times two messages makes the 4 lines counted at the end.
TEST_F(WindowApiTest, SettingChangesReachEveryTopLevelWindow)
{
    HWND a = MakeFrame("a", RECT{0, 0, 100, 100});
    HWND b = trace.Create("b", WS_POPUP, 0, RECT{0, 0, 100, 100});
    trace.Create("child", WS_CHILD, 0, RECT{0, 0, 10, 10}, a, 1);
    trace.Start();
    SendMessage(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
    SendMessage(HWND_BROADCAST, WM_SETTINGCHANGE, 0, 0);
    EXPECT_EQ(trace.Messages(a), (std::vector<std::string>{"WM_SYSCOLORCHANGE", "WM_SETTINGCHANGE"}));
    EXPECT_EQ(trace.Messages(b), (std::vector<std::string>{"WM_SYSCOLORCHANGE", "WM_SETTINGCHANGE"}));
    EXPECT_EQ(trace.Lines().size(), 4u) << "children are told by their parents, not by the broadcast";
}

}  // namespace
}  // namespace tw::user::test
