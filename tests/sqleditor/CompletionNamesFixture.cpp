/*
 * Test fixture that drives a query editor's name completion. SetUp connects the frame's server,
 * lists master and then the server's other databases, opens an editor and switches to the sample
 * database, which builds the frame's completion lists and then the editor's name maps. The other
 * helpers send keystrokes as window messages and read back the open list's entries, the editor's
 * maps and the statements a recorder caught. A test can then check both what was offered and what
 * the server received. SwitchDatabase rebuilds the maps of the current editor, so it has to run
 * after NewEditor.
 */
#include "tests/sqleditor/CompletionNamesFixture.h"

#include "editctrl/KtvPBaseIntelliSenseLB.h"
#include "editctrl/KtvPIntelliSenseData.h"
#include "editctrl/KtvPIntelliSenseWnd.h"
#include "sqleditor/SqlNames.h"

namespace sqled_names_test {

void CompletionTest::SetUp()
{
    MainWindowTest::SetUp();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->m_SQLServer);
    // The connection has to come first, because the database fill below queries sysdatabases on
    // it.
    frame->m_SQLServer->Connect("(embedded)", "sa", "");
    // The object tree's database fill: the server's databases, master first.
    frame->m_DatabaseList.RemoveAll();
    frame->m_DatabaseList.AddTail("master");
    SQLDMO::_QueryResultsPtr results =
        frame->m_SQLServer->ExecuteWithResults("select name from master..sysdatabases where name <> 'master'");
    // Rows and columns of the query results are counted from 1.
    for (long row = 1; row <= results->GetRows(); ++row)
        frame->m_DatabaseList.AddTail(static_cast<const char*>(results->GetColumnString(row, 1)));
    NewEditor();
    SwitchDatabase("TarnSample");
    recorder = std::make_unique<tw::server::BatchRecorder>();
}

void CompletionTest::TearDown()
{
    // Teardown runs in reverse order to SetUp: recorder, then the editor window, then the server
    // connection, and only then the base teardown.
    recorder.reset();
    if (edit && edit->m_hWnd != nullptr)
        edit->DestroyWindow();
    edit.reset();
    if (frame != nullptr && frame->m_SQLServer)
        frame->m_SQLServer->DisConnect();
    MainWindowTest::TearDown();
    tw::test::App().m_pMainWnd = nullptr;
}

void CompletionTest::Run(const std::string& batch)
{
    frame->m_SQLServer->ExecuteImmediate(batch.c_str());
}

void CompletionTest::SwitchDatabase(const std::string& database)
{
    CKtvPToolbarComboBoxButton* pCombo = CMainFrame::GetDatabaseCombo();
    ASSERT_NE(pCombo, nullptr);
    // The box lists a name with blanks in brackets, as the query window fills it.
    const CString boxText = SqlDatabaseBoxText(database.c_str());
    // A name the box lacks is added, so a test can select a database created later, such as msdb
    // from CreateMsdb.
    if (!pCombo->SelectItemByText(boxText)) {
        pCombo->AddItem(boxText);
        ASSERT_TRUE(pCombo->SelectItemByText(boxText));
    }
    // The frame's lists are built first, because the editor's maps are copied from them.
    ASSERT_TRUE(frame->BuildCompletionLists(database.c_str()));
    edit->RebuildNameMaps();
}

void CompletionTest::NewEditor()
{
    if (edit && edit->m_hWnd != nullptr)
        edit->DestroyWindow();
    edit = std::make_unique<CCustomerEditCtrl>();
    ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 610, 310), frame, 4242));
    edit->SetFocus();
    edit->RebuildNameMaps();
}

void CompletionTest::Type(const std::string& text)
{
    // Going through unsigned char keeps bytes above 127 from being sign-extended into negative
    // character codes.
    for (unsigned char ch : text)
        ::SendMessage(edit->m_hWnd, WM_CHAR, ch, 1);
}

void CompletionTest::KeyDown(UINT vk)
{
    ::SendMessage(edit->m_hWnd, WM_KEYDOWN, vk, 1);
}

void CompletionTest::SetText(const std::string& text)
{
    edit->SetText(text.c_str());
    // The caret goes to the end, so the next Type continues the text.
    edit->SetCaret(static_cast<int>(text.size()), TRUE, FALSE);
}

std::string CompletionTest::Text() const
{
    return static_cast<const char*>(edit->GetText());
}

std::vector<std::string> CompletionTest::ListTexts() const
{
    std::vector<std::string> texts;
    // No list window, or one without a list box, reads as an empty list.
    if (edit->m_pIntelliSenseWnd == nullptr || edit->m_pIntelliSenseWnd->m_pListBox == nullptr)
        return texts;
    CKtvPBaseIntelliSenseLB& list = *edit->m_pIntelliSenseWnd->m_pListBox;
    for (int i = 0; i < list.GetCount(); ++i) {
        const auto* item = reinterpret_cast<const CKtvPIntelliSenseData*>(list.GetItemData(i));
        // An entry without data yields an empty string, so positions still match the list's rows.
        texts.emplace_back(item != nullptr ? static_cast<const char*>(item->m_strText) : "");
    }
    return texts;
}

void CompletionTest::CloseList()
{
    if (edit->m_pIntelliSenseWnd != nullptr)
        edit->m_pIntelliSenseWnd->SendMessage(WM_CLOSE);
    Pump();
}

void CompletionTest::CreateMsdb()
{
    // Repeat calls are harmless, because both the database and its list entry are added only when
    // missing.
    Run("if db_id('msdb') is null create database msdb");
    // As the object tree's refill would list it.
    if (frame->m_DatabaseList.Find("msdb") == nullptr)
        frame->m_DatabaseList.AddTail("msdb");
}

std::vector<std::string> CompletionTest::MemberEntries() const
{
    std::vector<std::string> entries;
    // Each entry reads "name=code", for example "sp_who=3".
    for (INT_PTR i = 0; i < edit->m_mapMemberList.GetCount(); ++i)
        entries.push_back(std::string(static_cast<const char*>(edit->m_mapMemberList.GetKeyAt(i))) + "=" +
                          static_cast<const char*>(edit->m_mapMemberList.GetValueAt(i)));
    return entries;
}

int CompletionTest::Code(const std::string& name) const
{
    void* value = nullptr;
    // A name missing from the map gives -1; otherwise the code stored in the pointer-sized value
    // is returned.
    if (!edit->m_mapObjectTypes.Lookup(name.c_str(), value))
        return -1;
    return static_cast<int>(reinterpret_cast<INT_PTR>(value));
}

bool CompletionTest::Known(const std::string& name) const
{
    void* value = nullptr;
    return edit->m_mapKnownNames.Lookup(name.c_str(), value) != FALSE;
}

std::vector<std::string> CompletionTest::TakeBatches()
{
    // The recorder is cleared after reading, so each call returns only the statements sent since
    // the previous call.
    std::vector<std::string> texts = recorder->Texts();
    recorder->Clear();
    return texts;
}

} // namespace sqled_names_test
