/*
 * Runs the test application: each message box text goes into prompts and is answered from the
 * queued answers, then from answer. Each command in the app range that is not ignored is logged as
 * "app".
 */
#include "tests/platform/mfc/frames/FramesTestApp.h"

#include <algorithm>

namespace tw::mfc::frames_test {

BEGIN_MESSAGE_MAP(FramesApp, CWinApp)
    ON_COMMAND_EX_RANGE(ID_APP_RANGE_FIRST, ID_APP_RANGE_LAST, OnAppCommand)
END_MESSAGE_MAP()

int FramesApp::DoMessageBox(LPCTSTR lpszPrompt, UINT, UINT)
{
    prompts.push_back(lpszPrompt);
    if (!answers.empty()) {
        const int next = answers.front();
        // Answers are used first in, first out; once they run out, every box gets answer.
        answers.erase(answers.begin());
        return next;
    }
    return answer;
}

BOOL FramesApp::OnAppCommand(UINT nID)
{
    // Returning FALSE leaves the command unhandled, so routing goes on.
    if (std::find(ignored.begin(), ignored.end(), nID) != ignored.end())
        return FALSE;
    calls.push_back("app");
    return TRUE;
}

FramesApp& TheApp()
{
    static FramesApp app;
    return app;
}

}  // namespace tw::mfc::frames_test
