// A result grid saved to files through its export commands, the file dialog
// answered as its user would: the format's extension added, the rows read
// back from the text and HTML files, and an existing file replaced only when
// the user says so.
#include "tests/session/querywindow/QueryWindowFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/comctl/dialogs/commdlg.h"

namespace querytest {
namespace {

// Answers the file dialogs shown while it lives with a typed name, and the
// question about replacing a file with Yes or No. Modal windows idle with the
// main window as their owner: each is answered once, at its first idle.
class ExportDialogAnswers {
public:
    ExportDialogAnswers(HWND owner, std::string name, int replace)
        : m_owner(owner), m_name(std::move(name)), m_replace(replace)
    {
        s_self = this;
        m_previous = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OwnerProc)));
    }
    ~ExportDialogAnswers()
    {
        ::SetWindowLongPtr(m_owner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previous));
        s_self = nullptr;
    }
    int dialogs = 0;
    int questions = 0;

private:
    static LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        ExportDialogAnswers& self = *s_self;
        if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
            HWND shown = reinterpret_cast<HWND>(lParam);
            if (shown != self.m_answered)
                self.Answer(shown);
            return 0;
        }
        return ::CallWindowProc(self.m_previous, hwnd, message, wParam, lParam);
    }
    void Answer(HWND shown)
    {
        m_answered = shown;
        if (HWND name = ::GetDlgItem(shown, edt1)) {
            // Back in the dialog after a No: the user gives up.
            if (shown == m_dialog) {
                ::PostMessage(shown, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                return;
            }
            m_dialog = shown;
            ++dialogs;
            ::SetWindowText(name, m_name.c_str());
            ::PostMessage(shown, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        } else if (::GetDlgItem(shown, IDYES) != nullptr) {
            ++questions;
            ::PostMessage(shown, WM_COMMAND, MAKEWPARAM(m_replace, BN_CLICKED), 0);
        } else {
            ::PostMessage(shown, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }
    }
    static ExportDialogAnswers* s_self;
    HWND m_owner;
    WNDPROC m_previous = nullptr;
    HWND m_answered = nullptr;
    HWND m_dialog = nullptr;
    std::string m_name;
    int m_replace;
};
ExportDialogAnswers* ExportDialogAnswers::s_self = nullptr;

std::string ExportFileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class QueryWindowExport : public QueryWindowTest {
protected:
    void Export(CVelQryResultGridView* pGrid, UINT nID, const std::string& name, int replace, int* questions = nullptr)
    {
        ExportDialogAnswers answers(frame->GetSafeHwnd(), name, replace);
        pGrid->SendMessage(WM_COMMAND, nID, 0);
        PumpApp();
        EXPECT_EQ(answers.dialogs, 1) << name;
        if (questions != nullptr)
            *questions = answers.questions;
    }
};

TEST_F(QueryWindowExport, RowsSavedAsTextAndHtmlReadBack)
{
    RunBatch(window, "select 'alpha' as word, 42 as n union all select 'be<ta', null");
    ASSERT_EQ(ResultGrids(window).size(), 1u);
    CVelQryResultGridView* pGrid = ResultGrids(window)[0];

    Export(pGrid, ID_RESULT_SAVE_TEXT, "rows", IDYES);
    ASSERT_TRUE(std::filesystem::exists("rows.txt")) << "the extension is added";
    std::istringstream text(ExportFileText("rows.txt"));
    std::vector<std::vector<std::string>> cells;
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> row;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            row.push_back(field);
        cells.push_back(row);
    }
    // The NULL is an empty field, as the grid's exports write a null cell.
    EXPECT_EQ(cells, (std::vector<std::vector<std::string>>{{"word", "n"}, {"alpha", "42"}, {"be<ta"}}));

    Export(pGrid, ID_RESULT_SAVE_HTML, "rows", IDYES);
    const std::string html = ExportFileText("rows.html");
    EXPECT_NE(html.find("<td>alpha</td><td>42</td>"), std::string::npos) << html;
    EXPECT_NE(html.find("<td>be&lt;ta</td>"), std::string::npos) << html;

    // Saving over an existing file asks first; No keeps the file as it was.
    {
        std::ofstream keep("kept.txt", std::ios::binary);
        keep << "old";
    }
    int questions = 0;
    Export(pGrid, ID_RESULT_SAVE_TEXT, "kept.txt", IDNO, &questions);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(ExportFileText("kept.txt"), "old");
    Export(pGrid, ID_RESULT_SAVE_TEXT, "kept.txt", IDYES, &questions);
    EXPECT_EQ(questions, 1);
    EXPECT_NE(ExportFileText("kept.txt").find("alpha"), std::string::npos);
}

}  // namespace
}  // namespace querytest
