// The query window's line and column pane: the caret of the editor tab in
// front, counted from 1 in rows and in characters (a letter outside ASCII is
// one column, however many bytes it takes).
#include "tests/session/querywindow/QueryWindowFixture.h"

namespace querytest {
namespace {

class QueryWindowCaretPane : public QueryWindowTest {
protected:
    std::string LineColumnPane(CChildFrame* pWindow)
    {
        pWindow->m_wndStatusBar.OnUpdateCmdUI(pWindow, FALSE);
        const CKtvPStatusBarPaneInfo* pane = pWindow->m_wndStatusBar.GetPaneByIndex(pWindow->m_nLineColPane);
        return pane != nullptr && pane->lpszText != nullptr ? pane->lpszText : "";
    }
};

TEST_F(QueryWindowCaretPane, ThePaneFollowsTheCaretInRowsAndCharacters)
{
    window = OpenQueryWindow();
    ASSERT_NE(window, nullptr);
    const struct {
        const char* text;
        int caret; // bytes from the start
        const char* pane;
    } cases[] = {
        {"", 0, "Ln 1, Col 1"},
        {"select 1", 8, "Ln 1, Col 9"},
        {"select 1\nfrom t", 11, "Ln 2, Col 3"},
        {"select 1\n\n", 10, "Ln 3, Col 1"},
        {"select 'caf\xC3\xA9' x", 14, "Ln 1, Col 14"},
        {"--\xE2\x82\xAC\n\xE2\x82\xAC\xE2\x82\xAC", 12, "Ln 2, Col 3"},
    };
    window->m_pQueryView->SetActiveView(window->m_pQueryView->m_nBatchTab);
    CKtvPEditCtrl* pEdit = window->m_pQueryView->GetBatchView()->GetEditCtrl();
    for (const auto& c : cases) {
        pEdit->SetText(c.text);
        pEdit->SetCaret(c.caret, TRUE, FALSE);
        EXPECT_EQ(LineColumnPane(window), c.pane) << c.text;
    }
    // The caret moved by a key.
    pEdit->SetText("ab\ncd");
    pEdit->SetCaret(5, TRUE, FALSE);
    pEdit->SetFocus();
    PressKey(VK_LEFT);
    EXPECT_EQ(LineColumnPane(window), "Ln 2, Col 2");
}

}  // namespace
}  // namespace querytest
