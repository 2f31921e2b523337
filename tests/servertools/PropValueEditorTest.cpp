// The value editor and its date and time list, run modally as the property
// grid runs them and driven through their toolbar commands.
#include <cstring>
#include <set>

#include "platform/mfc/CListBox.h"
#include "platform/win32/kernel/GlobalMemory.h"
#include "platform/win32/kernel/Locale.h"
#include "platform/win32/kernel/Time.h"
#include "servertools/DateTimeFormatDlg.h"
#include "servertools/PropValueEditorDlg.h"
#include "tests/servertools/ExtPropFixture.h"
#include "tests/support/ClipboardText.h"

namespace extproptest {
namespace {

// Fixture for the value editor: it queues a callback keyed by a dialog title in the inherited
// dialogs list, and the callback drives the dialog while it runs modally.
class PropValueEditorTest : public ExtPropTest {
protected:
    // Runs the editor on the text; the steps run once it is up, then it
    // closes with the button given. The text it hands back.
    CString Edit(const char* text, const std::function<void(CPropertyValueEditorDlg&)>& steps, int close = IDOK)
    {
        CPropertyValueEditorDlg dlg;
        dlg.m_Text = text;
        bool ran = false;
        // Queued before DoModal so it is in place when the editor comes up; dlg and ran are
        // captured by reference, which holds only because the callback runs inside DoModal below.
        dialogs.push_back({"Editor", [&](HWND hwnd) {
            ran = true;
            steps(dlg);
            ::PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(close, BN_CLICKED), 0);
            // Should the dialog refuse to close, the test fails instead of waiting.
            ::PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }});
        // The first posted command ends the modal loop, so the result equals close; if that
        // command is refused, the fallback IDCANCEL ends it instead, and this check fails unless
        // close was IDCANCEL.
        EXPECT_EQ(dlg.DoModal(), close);
        // Without this, a dialog that returned before its callback ran would pass with none of the
        // step expectations checked.
        EXPECT_TRUE(ran);
        // On cancel the value passed in is expected back unchanged, as the cancel test checks.
        return dlg.m_Text;
    }

    // SendMessage runs the handler before returning, so a step can read the result on the next
    // line.
    static void Command(CPropertyValueEditorDlg& dlg, UINT id) { dlg.SendMessage(WM_COMMAND, id, 0); }

    // Whether the toolbar shows the command enabled after an idle pass.
    static bool Enabled(CPropertyValueEditorDlg& dlg, UINT id)
    {
        // An idle pass first, so the toolbar's enabled state reflects the selection the step has
        // just set.
        dlg.SendMessage(WM_KICKIDLE, 0, 0);
        const int index = dlg.m_wndToolBar.CommandToIndex(id);
        // -1 means the toolbar has no button for the command; the id is printed so the failure
        // names it.
        EXPECT_GE(index, 0) << id;
        return (dlg.m_wndToolBar.GetButtonStyle(index) & TBBS_DISABLED) == 0;
    }
};

TEST_F(PropValueEditorTest, SelectionCommandsAreEnabledOnlyWithASelection)
{
    Edit("some text", [](CPropertyValueEditorDlg& dlg) {
        // An empty selection: the caret alone at offset 0.
        dlg.m_wndEditor.SetSel(0, 0);
        for (UINT id : {ID_TW_PROPVALUE_CUT, ID_TW_PROPVALUE_COPY, ID_TW_PROPVALUE_CLEAR, ID_TW_PROPVALUE_UPPER,
                        ID_TW_PROPVALUE_LOWER})
            EXPECT_FALSE(Enabled(dlg, id)) << id;
        // These commands do not depend on a selection and stay enabled either way.
        for (UINT id : {ID_TW_PROPVALUE_DATETIME, ID_TW_PROPVALUE_LEFT, ID_TW_PROPVALUE_BULLETS})
            EXPECT_TRUE(Enabled(dlg, id)) << id;
        // Selects "some", so the selection commands must now turn on.
        dlg.m_wndEditor.SetSel(0, 4);
        for (UINT id : {ID_TW_PROPVALUE_CUT, ID_TW_PROPVALUE_COPY, ID_TW_PROPVALUE_CLEAR, ID_TW_PROPVALUE_UPPER,
                        ID_TW_PROPVALUE_LOWER})
            EXPECT_TRUE(Enabled(dlg, id)) << id;
    });
}

TEST_F(PropValueEditorTest, CaseCommandsChangeTheSelectionAndCanBeUndone)
{
    const CString text = Edit("abc größe def", [](CPropertyValueEditorDlg& dlg) {
        dlg.m_wndEditor.SetSel(0, 11);  // "abc größe"; offsets count bytes of the UTF-8 text
        Command(dlg, ID_TW_PROPVALUE_UPPER);
        CString now;
        dlg.m_wndEditor.GetWindowText(now);
        // "ABC GR" is 6 bytes and "Ö" is 2 more, so 8 bytes show that the non-ASCII ö was
        // uppercased too.
        EXPECT_EQ(std::string(now).substr(0, 8), "ABC GRÖ");
        EXPECT_TRUE(Enabled(dlg, ID_TW_PROPVALUE_UNDO));
        Command(dlg, ID_TW_PROPVALUE_UNDO);
        dlg.m_wndEditor.GetWindowText(now);
        EXPECT_EQ(now, "abc größe def");
        // After the undo the text is the original again, so bytes 12 to 15 are "def" ("abc größe "
        // is 12 bytes).
        dlg.m_wndEditor.SetSel(12, 15);
        Command(dlg, ID_TW_PROPVALUE_UPPER);
    });
    // Only the second change survives, because the first was undone.
    EXPECT_EQ(text, "abc größe DEF");
}

TEST_F(PropValueEditorTest, ListsToggleAndOnlyPlainTextGoesBack)
{
    const CString text = Edit("first\r\nsecond", [](CPropertyValueEditorDlg& dlg) {
        auto numbering = [&] {
            PARAFORMAT2 format{};
            format.cbSize = sizeof format;
            dlg.m_wndEditor.GetParaFormat(format);
            return int(format.wNumbering);
        };
        dlg.m_wndEditor.SetSel(0, 0);
        // The first press turns bullets on and the second turns them off again.
        Command(dlg, ID_TW_PROPVALUE_BULLETS);
        EXPECT_EQ(numbering(), PFN_BULLET);
        Command(dlg, ID_TW_PROPVALUE_BULLETS);
        EXPECT_EQ(numbering(), 0);
        Command(dlg, ID_TW_PROPVALUE_BULLETS);
        Command(dlg, ID_TW_PROPVALUE_NUMBERING);
        EXPECT_EQ(numbering(), PFN_ARABIC);
        Command(dlg, ID_TW_PROPVALUE_CENTER);
        PARAFORMAT format{};
        format.cbSize = sizeof format;
        dlg.m_wndEditor.GetParaFormat(format);
        EXPECT_EQ(format.wAlignment, PFA_CENTER);
    });
    EXPECT_EQ(text.Find("first"), 0);
    EXPECT_NE(text.Find("second"), -1);
    // The returned text is plain: the words are kept, and the list's "1." numbering is not written
    // into the value.
    EXPECT_EQ(text.Find("1."), -1);
}

TEST_F(PropValueEditorTest, TextTypedIntoAnEmptyValueIsTimesNewRomanTwelvePoints)
{
    const CString text = Edit("", [](CPropertyValueEditorDlg& dlg) {
        EXPECT_EQ(dlg.m_wndEditor.GetTextLength(), 0);
        dlg.m_wndEditor.SetFocus();
        dlg.m_wndEditor.SendMessage(WM_CHAR, 'H', 0);
        dlg.m_wndEditor.SendMessage(WM_CHAR, 'i', 0);
        dlg.m_wndEditor.SetSel(0, 2);
        CHARFORMAT format{};
        format.cbSize = sizeof format;
        dlg.m_wndEditor.GetSelectionCharFormat(format);
        EXPECT_STREQ(format.szFaceName, "Times New Roman");
        // yHeight counts twips, at 20 per point, so 240 is 12 points.
        EXPECT_EQ(format.yHeight, 240);
        EXPECT_EQ(format.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE), 0u);
    });
    EXPECT_EQ(text, "Hi");
}

TEST_F(PropValueEditorTest, AValueOfSeveralWordsIsShownInOneFace)
{
    Edit("first second third", [](CPropertyValueEditorDlg& dlg) {
        // The whole text, not only the word at the caret.
        dlg.m_wndEditor.SetSel(0, -1);
        CHARFORMAT format{};
        format.cbSize = sizeof format;
        // The returned mask holds a flag only for the attributes that are the same across the
        // whole selection.
        const DWORD same = dlg.m_wndEditor.GetSelectionCharFormat(format);
        EXPECT_TRUE(same & CFM_FACE);
        EXPECT_TRUE(same & CFM_SIZE);
        EXPECT_STREQ(format.szFaceName, "Times New Roman");
        EXPECT_EQ(format.yHeight, 240);
    });
}

TEST_F(PropValueEditorTest, CancelKeepsTheValueAndTheEditorTakesNoMoreThanTheLimit)
{
    // The editor's text was changed, yet Cancel hands back the value it started with.
    EXPECT_EQ(Edit("kept", [](CPropertyValueEditorDlg& dlg) { dlg.m_wndEditor.SetWindowText("changed"); }, IDCANCEL),
              "kept");
    // 7600 characters, 100 over the 7500 the editor is expected to keep.
    const std::string tooLong(7600, 'x');
    const CString text = Edit("", [&](CPropertyValueEditorDlg& dlg) {
        // Put on the clipboard while the editor is up, just before the paste.
        ASSERT_TRUE(twtest::PutTextOnClipboard(tooLong));
        dlg.m_wndEditor.SetSel(0, 0);
        EXPECT_TRUE(Enabled(dlg, ID_TW_PROPVALUE_PASTE));
        Command(dlg, ID_TW_PROPVALUE_PASTE);
    });
    EXPECT_EQ(text.GetLength(), 7500);
}

TEST_F(PropValueEditorTest, InsertingADateReplacesTheSelectionAndPutsTheCaretAtTheEnd)
{
    std::string chosen;
    const CString text = Edit("Made on XX by us", [&](CPropertyValueEditorDlg& dlg) {
        // "Made on " is 8 characters, so 8 to 10 selects "XX".
        dlg.m_wndEditor.SetSel(8, 10);
        // The date and time list: its first entry is chosen.
        dialogs.push_back({"Date and Time", [&](HWND list) {
            CListBox* pList = static_cast<CListBox*>(CWnd::FromHandle(::GetDlgItem(list, IDC_TW_DATETIME_LIST)));
            CString entry;
            pList->GetText(0, entry);
            chosen = entry;
            ::PostMessage(list, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }});
        Command(dlg, ID_TW_PROPVALUE_DATETIME);
        long start = -1, end = -1;
        dlg.m_wndEditor.GetSel(start, end);
        // The collapsed caret must sit at the text's full length.
        EXPECT_EQ(start, dlg.m_wndEditor.GetTextLength());
        EXPECT_EQ(end, start);
    });
    ASSERT_FALSE(chosen.empty());
    // Only "XX" was replaced; the text around it is unchanged.
    EXPECT_EQ(std::string(text), "Made on " + chosen + " by us");
}

TEST_F(PropValueEditorTest, TheDateAndTimeListShowsEveryFormatOnceShortDatesFirst)
{
    std::vector<std::string> entries;
    // The list dialog is run directly here, not through the editor.
    CDateTimeFormatDlg dlg;
    dialogs.push_back({"Date and Time", [&](HWND hwnd) {
        for (int i = 0; i < dlg.m_FormatList.GetCount(); ++i) {
            CString entry;
            dlg.m_FormatList.GetText(i, entry);
            entries.emplace_back(entry);
        }
        // The first entry comes up selected.
        EXPECT_EQ(dlg.m_FormatList.GetCurSel(), 0);
        ::PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }});
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_FALSE(entries.empty());
    // A set the same size as the vector means that no entry appears twice.
    EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()).size(), entries.size());
    EXPECT_EQ(std::string(dlg.m_Selected), entries[0]);
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    char shortDate[256] = {};
    ::GetDateFormat(LOCALE_USER_DEFAULT, 0, &now, "M/d/yyyy", shortDate, sizeof shortDate);
    EXPECT_EQ(entries.front(), shortDate);
    // A colon in the last entry shows that the list ends with a time format.
    EXPECT_NE(entries.back().find(':'), std::string::npos);
}

}  // namespace
}  // namespace extproptest
