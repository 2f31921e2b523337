// FindWindow and FindWindowEx over a small desktop: top-level windows found by
// class, title or both (neither compared with case), hidden ones too, children
// only below the parent FindWindowEx names, message-only windows only below
// HWND_MESSAGE, and titles as they are now rather than as created.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/platform/win32/user/UserTestFixture.h"

namespace tw::user::test {
namespace {

// Seven windows are created for every test and stored in a map under short names. The tables of
// cases give their expected answer as one of those names. SetUp registers the four window classes
// only on the first test of the process, while each test gets fresh windows. NameOf turns a
// returned handle back into its key, so a failed expectation prints a readable name rather than a
// pointer. The first test checks top-level searches, the second walks children, the desktop and
// HWND_MESSAGE, and the third searches after a destroy.
constexpr const char* kFindFrameClass = "TwFindFrame";
constexpr const char* kFindToolClass = "TwFindTool";
constexpr const char* kFindChildClass = "TwFindChild";
constexpr const char* kFindMailClass = "TwFindMail";

// The class uses DefWindowProc as its procedure and leaves every other WNDCLASS field zeroed. The
// returned atom is 0 when registration fails.
ATOM RegisterFindClass(const char* name)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = name;
    return RegisterClass(&wc);
}

class FindWindowTest : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        // Function-local statics are initialised once per process, so the registrations run on the
        // first test only and later tests reuse the stored results.
        static const ATOM frameAtom = RegisterFindClass(kFindFrameClass);
        // The && chain stops at the first failing registration, so a false value means that class
        // and any after it were not registered.
        static const bool others = RegisterFindClass(kFindToolClass) && RegisterFindClass(kFindChildClass) &&
                                   RegisterFindClass(kFindMailClass);
        ASSERT_NE(frameAtom, 0);
        ASSERT_TRUE(others);
        // The frame's atom is kept so the first test can look the class up by MAKEINTATOM as well
        // as by name.
        atom = frameAtom;
        windows["frame"] = Make(kFindFrameClass, "Query Analyzer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
        // tool and hidden get the frame as owner without WS_CHILD, so they stay top-level windows
        // that FindWindow is expected to return.
        windows["tool"] = Make(kFindToolClass, "Differences", WS_POPUP | WS_CAPTION | WS_VISIBLE, windows["frame"]);
        // Without WS_VISIBLE this window stays hidden, and the tests still expect it to be found.
        windows["hidden"] = Make(kFindToolClass, "Hidden tool", WS_POPUP | WS_CAPTION, windows["frame"]);
        windows["child"] = Make(kFindChildClass, "Inner", WS_CHILD | WS_VISIBLE, windows["frame"]);
        // It has the same class and title as child, so only the after argument of FindWindowEx
        // tells the two apart.
        windows["child2"] = Make(kFindChildClass, "Inner", WS_CHILD | WS_VISIBLE, windows["frame"]);
        // A parent of HWND_MESSAGE makes a message-only window, which FindWindow must not return.
        windows["mail"] = Make(kFindMailClass, "Mailbox", 0, HWND_MESSAGE);
        // It is created as Before and renamed at once, so a match on the old title must fail and
        // only After may find it.
        windows["renamed"] = Make(kFindToolClass, "Before", WS_POPUP, nullptr);
        ASSERT_TRUE(SetWindowText(windows["renamed"], "After"));
    }

    // It creates a 200x100 window at 10,10 with no menu, instance or create data. A failed
    // creation is recorded as a non-fatal failure tagged with the title, and the null handle is
    // still returned and stored.
    HWND Make(const char* cls, const char* title, DWORD style, HWND parent)
    {
        HWND hwnd = CreateWindowEx(0, cls, title, style, 10, 10, 200, 100, parent, nullptr, nullptr, nullptr);
        EXPECT_NE(hwnd, nullptr) << title;
        return hwnd;
    }

    // The name of the window found, "none" for NULL.
    std::string NameOf(HWND hwnd) const
    {
        if (!hwnd)
            return "none";
        // This is a linear search of the map by value. A handle that is not one of the fixture's
        // windows gives "another window", so the mismatch still reads clearly.
        for (const auto& [name, window] : windows)
            if (window == hwnd)
                return name;
        return "another window";
    }

    std::map<std::string, HWND> windows;
    ATOM atom = 0;
};

TEST_F(FindWindowTest, FindWindowAnswersFromTheTopLevelWindowsOnly)
{
    struct Case {
        const char* what;
        const char* cls;
        const char* title;
        const char* expected;
    };
    // In each row, nullptr for cls or title leaves that part uncompared, and expected is the
    // fixture key that should come back. For example, the frame's class with the tool's title must
    // give none because both parts have to match one window.
    const Case cases[] = {
        {"class only", kFindFrameClass, nullptr, "frame"},
        {"title only", nullptr, "Differences", "tool"},
        {"title in other letter case", nullptr, "DIFFERENCES", "tool"},
        {"class in other letter case", "twfindframe", nullptr, "frame"},
        {"class and title", kFindToolClass, "Differences", "tool"},
        {"class and the title of another class", kFindFrameClass, "Differences", "none"},
        {"neither matching", "NoSuchClass", "No such title", "none"},
        {"a hidden window", kFindToolClass, "Hidden tool", "hidden"},
        {"a child window", kFindChildClass, "Inner", "none"},
        {"a child's title", nullptr, "Inner", "none"},
        {"a message-only window", kFindMailClass, nullptr, "none"},
        {"a title as set after creation", nullptr, "After", "renamed"},
        {"a title no longer held", nullptr, "Before", "none"},
    };
    // c.what is streamed into the failure message so that a failing row names itself.
    for (const Case& c : cases)
        EXPECT_EQ(NameOf(FindWindow(c.cls, c.title)), c.expected) << c.what;
    // MAKEINTATOM carries the atom in place of a class name, and the lookup by atom must find the
    // same frame as the lookup by name.
    EXPECT_EQ(NameOf(FindWindow(MAKEINTATOM(atom), nullptr)), "frame") << "the class's atom";
}

TEST_F(FindWindowTest, FindWindowExSearchesTheChildrenOfTheParentItNames)
{
    const HWND frame = windows["frame"];
    struct Case {
        const char* what;
        HWND parent;
        HWND after;
        const char* cls;
        const char* title;
        const char* expected;
    };
    // after is the window the search starts past, and nullptr starts from the first one. Parent
    // nullptr and GetDesktopWindow() both search the top-level windows, while HWND_MESSAGE
    // searches only the message-only ones. The title "inner" in the first row also checks that the
    // letter case is ignored.
    const Case cases[] = {
        {"a child by class and title", frame, nullptr, kFindChildClass, "inner", "child"},
        {"the next child after one found", frame, windows["child"], kFindChildClass, "Inner", "child2"},
        {"no child after the last", frame, windows["child2"], kFindChildClass, nullptr, "none"},
        {"after a window that is no child of the parent", frame, windows["tool"], nullptr, nullptr, "none"},
        {"a top-level window below the desktop", nullptr, nullptr, nullptr, "Differences", "tool"},
        {"a top-level window below the desktop named", GetDesktopWindow(), nullptr, kFindToolClass, "Differences",
         "tool"},
        {"a message-only window below HWND_MESSAGE", HWND_MESSAGE, nullptr, kFindMailClass, "Mailbox", "mail"},
        {"no top-level window below HWND_MESSAGE", HWND_MESSAGE, nullptr, kFindFrameClass, nullptr, "none"},
        {"no grandchild", GetDesktopWindow(), nullptr, kFindChildClass, nullptr, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NameOf(FindWindowEx(c.parent, c.after, c.cls, c.title)), c.expected) << c.what;

    // Each window found once when the search goes on after the last one found.
    std::set<std::string> tools;
    // Each call passes the previous result as after, so the loop walks the tool-class top-level
    // windows until nullptr. The ASSERT ends the test at the first repeat instead of looping on
    // it.
    for (HWND after = nullptr; (after = FindWindowEx(nullptr, after, kFindToolClass, nullptr)) != nullptr;)
        ASSERT_TRUE(tools.insert(NameOf(after)).second) << NameOf(after) << " twice";
    // renamed counts because it has the tool class, and hidden is found although it was never
    // shown.
    EXPECT_EQ(tools, (std::set<std::string>{"tool", "hidden", "renamed"}));
}

TEST_F(FindWindowTest, DestroyedWindowsAndUnknownParentsFindNothing)
{
    const HWND tool = windows["tool"];
    ASSERT_TRUE(DestroyWindow(tool));
    EXPECT_EQ(NameOf(FindWindow(nullptr, "Differences")), "none");
    // The last error is zeroed first, so the code checked below can only have been set by this
    // FindWindowEx call on the destroyed handle.
    SetLastError(0);
    EXPECT_EQ(FindWindowEx(tool, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
}  // namespace tw::user::test
