// The program started in this process and logged on to the embedded server,
// with a small database whose table, view and procedure take extended
// properties. Modal windows owned by the main window are handed to the
// test's handler once, or answered as message boxes with `answer`.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/mainwindow/MainWindowFixture.h"

namespace extproptest {

constexpr const char* kExtPropDatabase = "ExtPropFix";

class ExtPropTest : public tw::test::MainWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a batch on the embedded server, from the side.
    static void RunOnServer(const std::string& batch, const char* database = kExtPropDatabase);
    // The properties the server holds for the level arguments, "name=value" in name order.
    static std::vector<std::string> ServerProperties(const std::string& levelArguments);

    // The node reached from the root by the texts (the database first), or null.
    HTREEITEM Find(std::initializer_list<const char*> path);
    HTREEITEM FindSteps(const std::vector<const char*>& steps);
    // Clicks each node of the path below the root in turn, as a user opens them.
    HTREEITEM Open(std::initializer_list<const char*> path);
    void ClickNode(HTREEITEM hItem);

    // The texts of the message boxes shown since the test began.
    static std::vector<std::string> boxes;
    // The icon each of those boxes shows: "information", "warning" or "other".
    static std::vector<std::string> boxIcons;
    // The button message boxes are answered with (a box without it gets the one it has).
    static int answer;
    // A modal dialog whose caption is the next handler's takes it once it
    // is up; the dialog stays up unless the handler ends it.
    struct DialogHandler {
        std::string caption;
        std::function<void(HWND)> run;
    };
    static std::deque<DialogHandler> dialogs;

private:
    static LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static WNDPROC previous_;
};

}  // namespace extproptest
