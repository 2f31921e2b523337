// "Customize Properties" run as the editor runs it, driven through its
// boxes, buttons and toolbar commands; the names file is read back.
#include <filesystem>
#include <fstream>

#include "servertools/CustomPropDlg.h"
#include "servertools/ExtPropNamesFile.h"
#include "tests/servertools/ExtPropFixture.h"

namespace extproptest {
namespace {

class CustomPropDlgTest : public ExtPropTest {
protected:
    // Runs the dialog; the steps run once it is up, then it is closed.
    void Run(const std::function<void()>& steps)
    {
        CCustomizePropertiesDlg dlg;
        this->dlg = &dlg;
        bool ran = false;
        dialogs.push_back({"Customize Properties", [&](HWND hwnd) {
            ran = true;
            steps();
            ::PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        }});
        dlg.DoModal();
        this->dlg = nullptr;
        EXPECT_TRUE(ran);
    }

    void SetText(int id, const char* text) { dlg->SetDlgItemText(id, text); }
    CString Text(int id)
    {
        CString text;
        dlg->GetDlgItemText(id, text);
        return text;
    }
    void Press(int id) { dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)dlg->GetDlgItem(id)->GetSafeHwnd()); }
    void Command(int id) { dlg->SendMessage(WM_COMMAND, id, 0); }
    void Select(int row)
    {
        dlg->m_NameList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    std::vector<std::string> ListRows()
    {
        std::vector<std::string> rows;
        for (int i = 0; i < dlg->m_NameList.GetItemCount(); ++i)
            rows.emplace_back(dlg->m_NameList.GetItemText(i, 0));
        return rows;
    }
    // The file's records, "name=describe" in file order.
    static std::vector<std::string> FileRecords()
    {
        std::vector<std::string> records;
        ADODB::_RecordsetPtr rs;
        ExtPropOpenNamesFile(rs);
        if (rs->GetRecordCount() > 0)
            for (rs->MoveFirst(); !rs->GetadoEOF(); rs->MoveNext())
                records.push_back(std::string(ExtPropNamesField(rs, "Name")) + "=" +
                                  std::string(ExtPropNamesField(rs, "Describe")));
        ExtPropCloseNamesFile(rs);
        return records;
    }

    CCustomizePropertiesDlg* dlg = nullptr;
};

TEST_F(CustomPropDlgTest, SaveTrimsTheCaptionAppendsNewNamesAndChangesKnownOnesInPlace)
{
    Run([&] {
        EXPECT_TRUE(ListRows().empty());
        Press(IDC_TW_CUSTOMPROP_ADD);
        SetText(IDC_TW_CUSTOMPROP_CAPTION, "  Caption\t ");
        SetText(IDC_TW_CUSTOMPROP_DESCRIBE, "A heading");
        Press(IDC_TW_CUSTOMPROP_SAVE);
        Command(ID_TW_CUSTOMPROP_ADD);
        SetText(IDC_TW_CUSTOMPROP_CAPTION, "Unit");
        SetText(IDC_TW_CUSTOMPROP_DESCRIBE, "kg");
        Command(ID_TW_CUSTOMPROP_SAVE);
        // Changing the first: it keeps its place, and the list starts at it again.
        Select(0);
        EXPECT_EQ(Text(IDC_TW_CUSTOMPROP_CAPTION), "Caption\t");
        SetText(IDC_TW_CUSTOMPROP_DESCRIBE, "Changed");
        Press(IDC_TW_CUSTOMPROP_SAVE);
        EXPECT_EQ(ListRows(), (std::vector<std::string>{"Caption\t", "Unit"}));
        EXPECT_EQ(dlg->m_NameList.GetNextItem(-1, LVNI_SELECTED), 0);
        // A blank caption is refused.
        SetText(IDC_TW_CUSTOMPROP_CAPTION, "   ");
        Press(IDC_TW_CUSTOMPROP_SAVE);
    });
    EXPECT_EQ(FileRecords(), (std::vector<std::string>{"Caption\t=Changed", "Unit=kg"}));
    EXPECT_EQ(boxes, (std::vector<std::string>{"Save successed.", "Save successed.", "Save successed.",
                                               "Input caption,please!"}));
}

TEST_F(CustomPropDlgTest, MovingChangesOnlyTheListAndDeleteRemovesTheRecord)
{
    ADODB::_RecordsetPtr rs;
    for (const char* name : {"A", "B", "C"})
        ExtPropWriteName(rs, name, "d");
    Run([&] {
        EXPECT_EQ(ListRows(), (std::vector<std::string>{"A", "B", "C"}));
        Command(ID_TW_CUSTOMPROP_DOWN);  // A below B
        Command(ID_TW_CUSTOMPROP_DOWN);  // and below C
        Command(ID_TW_CUSTOMPROP_DOWN);  // the last stays
        EXPECT_EQ(ListRows(), (std::vector<std::string>{"B", "C", "A"}));
        Command(ID_TW_CUSTOMPROP_UP);
        EXPECT_EQ(ListRows(), (std::vector<std::string>{"B", "A", "C"}));
        // Delete the selected A; an added row never saved goes from the list only.
        Command(ID_TW_CUSTOMPROP_DELETE);
        Press(IDC_TW_CUSTOMPROP_ADD);
        Press(IDC_TW_CUSTOMPROP_DELETE);
        EXPECT_EQ(ListRows(), (std::vector<std::string>{"B", "C"}));
        // Without a selection moving asks for one.
        dlg->m_NameList.SetItemState(-1, 0, LVIS_SELECTED);
        Command(ID_TW_CUSTOMPROP_UP);
    });
    EXPECT_EQ(FileRecords(), (std::vector<std::string>{"B=d", "C=d"}));
    EXPECT_EQ(boxes, std::vector<std::string>{"Select a row in the list,please!"});
    // The file's order comes back with the next opening.
    Run([&] { EXPECT_EQ(ListRows(), (std::vector<std::string>{"B", "C"})); });
}

TEST_F(CustomPropDlgTest, TypingIntoAnEmptyListStartsARowThatKeepsTheText)
{
    Run([&] {
        SetText(IDC_TW_CUSTOMPROP_CAPTION, "N");
        EXPECT_EQ(ListRows(), std::vector<std::string>{"N"});
        EXPECT_EQ(Text(IDC_TW_CUSTOMPROP_CAPTION), "N");
        SetText(IDC_TW_CUSTOMPROP_CAPTION, "Note");
        EXPECT_EQ(ListRows(), std::vector<std::string>{"Note"});
    });
    EXPECT_TRUE(FileRecords().empty());
}

// The text of the box that tells where a damaged names file was kept.
std::string KeptAsideBox()
{
    const std::string full = std::filesystem::current_path().string() + "/data/eprona.dat";
    return "The property names in \"" + full + "\" were damaged (Recordset cannot be created. Source XML is "
           "incomplete or invalid).\n\nThe file was kept as \"" + full + ".bad\"; the list of property names "
           "starts empty.";
}

std::string FirstLine(const char* path)
{
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    return text;
}

// A file damaged while the dialog is up is kept aside at the Delete and
// told; no record is left of the row's name, so the row goes too.
TEST_F(CustomPropDlgTest, AFileDamagedBeforeADeleteIsKeptAsideAndTheRowGoes)
{
    std::filesystem::remove("data/eprona.dat.bad");
    ADODB::_RecordsetPtr rs;
    for (const char* name : {"A", "B"})
        ExtPropWriteName(rs, name, "d");
    Run([&] {
        ASSERT_EQ(ListRows(), (std::vector<std::string>{"A", "B"}));
        // Another program damages the file while the dialog is up.
        std::ofstream(EXTPROP_NAMES_FILE) << "damaged";
        Select(0);
        Command(ID_TW_CUSTOMPROP_DELETE);
        EXPECT_EQ(ListRows(), (std::vector<std::string>{"B"}));
    });
    EXPECT_EQ(boxes, std::vector<std::string>{KeptAsideBox()});
    EXPECT_EQ(FirstLine("data/eprona.dat.bad"), "damaged");
    EXPECT_TRUE(FileRecords().empty());
    std::filesystem::remove("data/eprona.dat.bad");
}

// Opened on a damaged file, the dialog tells once that it was kept aside,
// shows an empty list and saves a new name into a new file.
TEST_F(CustomPropDlgTest, AnUnreadableFileIsKeptAsideAndANewNameIsSaved)
{
    std::filesystem::remove("data/eprona.dat.bad");
    std::filesystem::create_directories("data");
    std::ofstream(EXTPROP_NAMES_FILE) << "damaged";
    Run([&] {
        EXPECT_TRUE(ListRows().empty());
        SetText(IDC_TW_CUSTOMPROP_CAPTION, "Note");
        Press(IDC_TW_CUSTOMPROP_SAVE);
        EXPECT_EQ(ListRows(), std::vector<std::string>{"Note"});
    });
    EXPECT_EQ(boxes, (std::vector<std::string>{KeptAsideBox(), "Save successed."}));
    EXPECT_EQ(FileRecords(), std::vector<std::string>{"Note="});
    EXPECT_EQ(FirstLine("data/eprona.dat.bad"), "damaged");
    std::filesystem::remove("data/eprona.dat.bad");
}

}  // namespace
}  // namespace extproptest

namespace extproptest {
namespace {

// Save right after Delete must not write the deleted name back: the boxes
// no longer show it, whether rows remain or the list is empty.
TEST_F(CustomPropDlgTest, SaveAfterDeleteSavesWhatTheListShows)
{
    struct DeleteCase {
        std::vector<const char*> names;  // the file before
        int row;  // the row the user clicks and deletes
        std::vector<std::string> left;
    };
    const DeleteCase cases[] = {
        {{"Owner's note"}, 0, {}},
        {{"Caption", "Owner's note"}, 1, {"Caption=c"}},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.names.size());
        std::filesystem::remove(EXTPROP_NAMES_FILE);
        ADODB::_RecordsetPtr rs;
        for (const char* name : c.names)
            ExtPropWriteName(rs, name, name == std::string("Caption") ? "c" : "mine");
        boxes.clear();
        Run([&] {
            auto clickButton = [&](int id) {
                CRect rect;
                ::GetClientRect(dlg->GetDlgItem(id)->GetSafeHwnd(), rect);
                Click(dlg->GetDlgItem(id)->GetSafeHwnd(), rect.CenterPoint().x, rect.CenterPoint().y);
                Pump();
            };
            CRect row;
            dlg->m_NameList.GetItemRect(c.row, row, LVIR_BOUNDS);
            Click(dlg->m_NameList.GetSafeHwnd(), row.CenterPoint().x, row.CenterPoint().y);
            Pump();
            ASSERT_EQ(Text(IDC_TW_CUSTOMPROP_CAPTION), "Owner's note");
            clickButton(IDC_TW_CUSTOMPROP_DELETE);
            EXPECT_EQ(Text(IDC_TW_CUSTOMPROP_CAPTION), "");
            EXPECT_EQ(Text(IDC_TW_CUSTOMPROP_DESCRIBE), "");
            clickButton(IDC_TW_CUSTOMPROP_SAVE);
            EXPECT_EQ(ListRows().size(), c.left.size());
        });
        EXPECT_EQ(FileRecords(), c.left);
        EXPECT_EQ(boxes, std::vector<std::string>{"Input caption,please!"});
    }
}

}  // namespace
}  // namespace extproptest
