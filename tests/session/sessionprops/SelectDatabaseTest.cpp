// Query/Select Database: the server's databases listed with their own facts,
// the current one highlighted and selected, OK moving the query window to the
// chosen database, the refusals, Refresh, and the three-tab report.
#include <string>
#include <utility>
#include <vector>

#include "platform/dmo/DmoInterfaces.h"
#include "platform/win32/kernel/Locale.h"
#include "session/SelectDBDlg.h"
#include "tests/session/sessionprops/SessionPropsFixture.h"

namespace {

using sessionprops::SessionWindowTest;

// The command id for Select Database. OpenSelectDatabase, the CBN_SELCHANGE test and the Enter
// test all send it to the frame, with different notification codes and lParam values.
constexpr UINT kSelectDatabaseCommand = 32854;
using ReportRows = std::vector<std::pair<std::string, std::string>>;

// Adds a server-management login to the base fixture. It also adds helpers that find list rows by
// database name rather than by index, because the row order depends on which databases the server
// holds.
class SelectDatabaseTest : public SessionWindowTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first because the code below uses frame, which the base fixture
        // provides.
        SessionWindowTest::SetUp();
        // Databases made once per process: the embedded server keeps them for the run.
        static bool made = false;
        if (!made) {
            RunOnMaster("CREATE DATABASE SelOther");
            RunOnMaster("CREATE DATABASE SelAside");
            RunOnMaster("CREATE DATABASE selmiddle");
            RunOnMaster("ALTER DATABASE SelAside SET OFFLINE");
            made = true;
        }
        // The server-management login the logon road makes with the window's connect.
        ASSERT_NE(nullptr, frame->m_SQLServer);
        // The login is marked secure before Connect, which is why empty login and password strings
        // are passed on the next line.
        frame->m_SQLServer->PutLoginSecure(VARIANT_TRUE);
        frame->m_SQLServer->Connect("(embedded)", "", "");
    }
    void TearDown() override
    {
        // TearDown also runs after a SetUp whose ASSERT failed, so frame and m_SQLServer are
        // checked before DisConnect. The base TearDown runs last, after this fixture's own
        // connection is closed.
        if (frame != nullptr && frame->m_SQLServer != nullptr)
            frame->m_SQLServer->DisConnect();
        SessionWindowTest::TearDown();
    }
    // Runs one statement on a fresh ADO connection to master. It is kept apart from the window's
    // session and the DMO login, so creating, altering or dropping databases leaves the session
    // under test untouched. adExecuteNoRecords tells ADO that no rowset is expected.
    static void RunOnMaster(const char* statement)
    {
        ADODB::_ConnectionPtr connection("ADODB.Connection");
        connection->Open("Provider=SQLOLEDB.1;Trusted_Connection=yes;Initial Catalog=master;Data Source=(embedded)",
                         "", "", ADODB::adConnectUnspecified);
        connection->Execute(statement, nullptr, long(ADODB::adCmdText) | ADODB::adExecuteNoRecords);
        connection->Close();
    }
    // Query/Select Database from the main window, as the menu sends it to the active window.
    void OpenSelectDatabase(std::function<void(CSelectDatabaseDlg*)> step)
    {
        // Passes the command and the step to the base's RunDialogOf, typed on CSelectDatabaseDlg
        // so that the step receives the dialog itself.
        RunDialogOf<CSelectDatabaseDlg>(kSelectDatabaseCommand, std::move(step));
    }
    // A linear scan of column 0 for an exact, case-sensitive match. Returns -1 when no row holds
    // the name.
    static int RowOf(CSelectDatabaseDlg* pDlg, const std::string& name)
    {
        for (int i = 0; i < pDlg->m_wndDBList.GetItemCount(); ++i)
            if (name == static_cast<const char*>(pDlg->m_wndDBList.GetItemText(i, 0)))
                return i;
        return -1;
    }
    // A missing database yields the marker "<no row>", which fails any equality with a real value
    // instead of reading row -1.
    static std::string Cell(CSelectDatabaseDlg* pDlg, const std::string& name, int column)
    {
        const int row = RowOf(pDlg, name);
        return row < 0 ? "<no row>" : static_cast<const char*>(pDlg->m_wndDBList.GetItemText(row, column));
    }
    // GetNextItem from -1 with LVNI_SELECTED returns the first selected row, or -1 when no row is
    // selected.
    static int SelectedRow(CSelectDatabaseDlg* pDlg) { return pDlg->m_wndDBList.GetNextItem(-1, LVNI_SELECTED); }
    // The row clicked as the user does.
    void ClickRow(CSelectDatabaseDlg* pDlg, const std::string& name)
    {
        // The row is scrolled into view first, because a click on an off-screen label rectangle
        // would miss. The click lands 5 pixels inside the label's left edge at its vertical
        // centre. The ASSERTs end only this helper, so the caller's step goes on.
        const int row = RowOf(pDlg, name);
        ASSERT_GE(row, 0) << name;
        pDlg->m_wndDBList.EnsureVisible(row, FALSE);
        CRect rect;
        pDlg->m_wndDBList.GetItemRect(row, rect, LVIR_LABEL);
        Click(pDlg->m_wndDBList.GetSafeHwnd(), rect.left + 5, rect.CenterPoint().y);
        Pump();
        ASSERT_EQ(row, SelectedRow(pDlg)) << name;
    }
    // Copies a two-column report list into label/value pairs in row order. Tests can then check
    // both a row's position, as in summary[9], and a lookup by label through Value.
    static ReportRows Rows(CListCtrl& list)
    {
        ReportRows rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.emplace_back(static_cast<const char*>(list.GetItemText(i, 0)),
                              static_cast<const char*>(list.GetItemText(i, 1)));
        return rows;
    }
    // Returns the value of the first row whose label matches exactly, or "<no row>" when none
    // does.
    static std::string Value(const ReportRows& rows, const std::string& label)
    {
        for (const auto& [l, v] : rows)
            if (l == label)
                return v;
        return "<no row>";
    }
    std::string BoxText()
    {
        // Item -1 is read as the text the box shows. A missing box or item gives "", so the
        // comparisons still run when the toolbar has no box.
        CKtvPToolbarComboBoxButton* pBox = CMainFrame::GetDatabaseCombo();
        return pBox != nullptr && pBox->GetItem(-1) != nullptr ? pBox->GetItem(-1) : "";
    }
};

TEST_F(SelectDatabaseTest, ListsEveryDatabaseWithItsOwnFactsAndHighlightsTheCurrentOne)
{
    // Precondition: the window starts on TarnSample, the database that every highlight check below
    // treats as current.
    ASSERT_EQ("TarnSample", BoxText());
    OpenSelectDatabase([&](CSelectDatabaseDlg* pDlg) {
        char caption[128] = {};
        ::GetWindowText(pDlg->GetSafeHwnd(), caption, sizeof caption);
        EXPECT_EQ("Select database - " + std::string(pDlg->ListedServerName()), caption);
        // Ids and levels are compared with what the server reports for that same name. A row
        // holding another database's facts therefore fails, wherever the sort placed it.
        for (const char* name : {"master", "TarnSample", "SelOther", "SelAside"}) {
            SCOPED_TRACE(name);
            // Each row's id is its own database's, whatever order the list sorted them in.
            EXPECT_EQ(ScalarOn(window, std::string("select db_id('") + name + "')"),
                      Cell(pDlg, name, CSelectDatabaseDlg::COL_ID));
            EXPECT_EQ(ScalarOn(window, std::string("select cmptlevel from master..sysdatabases where name = '") +
                                           name + "'"),
                      Cell(pDlg, name, CSelectDatabaseDlg::COL_LEVEL));
            // Only presence is checked for the creation date; its exact text is not compared.
            EXPECT_FALSE(Cell(pDlg, name, CSelectDatabaseDlg::COL_CREATED).empty());
        }
        EXPECT_EQ("ONLINE", Cell(pDlg, "TarnSample", CSelectDatabaseDlg::COL_STATUS));
        EXPECT_EQ("OFFLINE", Cell(pDlg, "SelAside", CSelectDatabaseDlg::COL_STATUS));
        EXPECT_EQ(ScalarOn(window, "select filename from master..sysdatabases where name = 'SelOther'"),
                  Cell(pDlg, "SelOther", CSelectDatabaseDlg::COL_FILE));

        // The box's database: selected, its six cells in the highlight colours, nothing else coloured.
        const int current = RowOf(pDlg, "TarnSample");
        EXPECT_EQ(current, SelectedRow(pDlg));
        CColorListCtrl& list = pDlg->m_wndDBList;
        // Six coloured cells are exactly the current row's six columns. Colouring any other cell
        // would raise the count.
        EXPECT_EQ(6, list.GetCellColorCount());
        for (int column = 0; column < 6; ++column) {
            EXPECT_EQ(CSelectDatabaseDlg::kCurrentText, list.OnGetCellTextColor(current, column));
            EXPECT_EQ(CSelectDatabaseDlg::kCurrentBack, list.OnGetCellBkColor(current, column));
        }
        // The next check pins that other rows keep the list's own background.
        EXPECT_EQ(list.GetBkColor(), list.OnGetCellBkColor(RowOf(pDlg, "master"), 0));
        // The report shows the selected database.
        EXPECT_EQ("ONLINE", Value(Rows(pDlg->m_wndProperties), "Status:"));
    });
}

// The list files the databases by name as they come, case not counted, and the
// highlight and the selection stay on the box's database wherever it landed.
TEST_F(SelectDatabaseTest, ListsTheDatabasesByNameWithTheHighlightOnItsOwnRow)
{
    OpenSelectDatabase([&](CSelectDatabaseDlg* pDlg) {
        CColorListCtrl& list = pDlg->m_wndDBList;
        std::vector<std::string> names;
        for (int i = 0; i < list.GetItemCount(); ++i)
            names.emplace_back(static_cast<const char*>(list.GetItemText(i, 0)));
        // Five rows at least: master, TarnSample and the three databases made in SetUp.
        ASSERT_GE(names.size(), 5u);
        // lstrcmpi ignores case, so "selmiddle" must fall between "SelAside" and "SelOther" (A, m,
        // O). The two adjacency checks below pin exactly that.
        for (size_t i = 1; i < names.size(); ++i)
            EXPECT_LE(::lstrcmpi(names[i - 1].c_str(), names[i].c_str()), 0) << names[i - 1] << " before " << names[i];
        EXPECT_EQ(RowOf(pDlg, "SelAside") + 1, RowOf(pDlg, "selmiddle"));
        EXPECT_EQ(RowOf(pDlg, "selmiddle") + 1, RowOf(pDlg, "SelOther"));

        const int current = RowOf(pDlg, "TarnSample");
        EXPECT_EQ(current, SelectedRow(pDlg));
        // Focus sits on the current row as well as the selection, so keyboard moves start from it.
        EXPECT_EQ(current, list.GetNextItem(-1, LVNI_FOCUSED));
        // Only the current row's name cell carries kCurrentBack; every other row shows the list's
        // background.
        for (int row = 0; row < list.GetItemCount(); ++row)
            EXPECT_EQ(row == current ? CSelectDatabaseDlg::kCurrentBack : list.GetBkColor(),
                      list.OnGetCellBkColor(row, CSelectDatabaseDlg::COL_NAME))
                << names[size_t(row)];
        // Each row's facts are its own database's.
        EXPECT_EQ(ScalarOn(window, "select db_id('selmiddle')"), Cell(pDlg, "selmiddle", CSelectDatabaseDlg::COL_ID));
        EXPECT_EQ(ScalarOn(window, "select db_id('TarnSample')"), Cell(pDlg, "TarnSample", CSelectDatabaseDlg::COL_ID));

        // Refresh files them again in the same order.
        PressButton(pDlg->GetSafeHwnd(), IDC_TW_SELECTDB_REFRESH);
        std::vector<std::string> again;
        for (int i = 0; i < list.GetItemCount(); ++i)
            again.emplace_back(static_cast<const char*>(list.GetItemText(i, 0)));
        EXPECT_EQ(names, again);
    });
}

TEST_F(SelectDatabaseTest, AChoiceInTheDatabaseBoxSwitchesWithoutOpeningTheDialog)
{
    CKtvPToolbarComboBoxButton* pBox = CMainFrame::GetDatabaseCombo();
    ASSERT_NE(pBox, nullptr);
    // Refilled so that the box lists SelOther, which SetUp created after the window had filled its
    // box.
    window->FillDatabaseCombo();  // the databases made after the window opened
    int index = -1;
    for (int i = 0; i < pBox->GetCount(); ++i)
        if (std::string(pBox->GetItem(i)) == "SelOther")
            index = i;
    ASSERT_GE(index, 0) << "the box lists the database";
    pBox->SelectItem(index, FALSE);
    // CBN_SELCHANGE in the high word, with the combo's HWND as lParam, is the form a choice in the
    // box takes. The frame must switch the session itself, so dialogsRun stays 0.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(kSelectDatabaseCommand, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(pBox->m_pWndCombo->GetSafeHwnd()));
    Pump();
    EXPECT_EQ(0, dialogsRun);
    EXPECT_EQ("SelOther", ScalarOn(window, "select db_name()"));
}

TEST_F(SelectDatabaseTest, OkMovesTheWindowToTheChosenDatabaseAsTheBoxDoes)
{
    OpenSelectDatabase([&](CSelectDatabaseDlg* pDlg) {
        ClickRow(pDlg, "SelOther");
        PressButton(pDlg->GetSafeHwnd(), IDC_TW_SELECTDB_OK);
    });
    EXPECT_TRUE(dialogClosedByItself);
    EXPECT_TRUE(messages.empty()) << messages.front();
    // After OK the session's db_name(), the window's m_strCurrentDatabase and the box text must
    // all agree.
    EXPECT_EQ("SelOther", ScalarOn(window, "select db_name()"));
    EXPECT_EQ("SelOther", std::string(window->m_strCurrentDatabase));
    EXPECT_EQ("SelOther", BoxText());
    // A batch run next runs there.
    RunBatch(window, "select db_name()");
    const std::vector<CVelQryResultGridView*> grids = ResultGrids(window);
    ASSERT_FALSE(grids.empty());
    EXPECT_EQ("SelOther", Cells(grids[0]).at(0).at(0));

    // A double click on a row is OK too.
    OpenSelectDatabase([&](CSelectDatabaseDlg* pDlg) {
        // No ClickRow here: the double click alone must both choose master and act as OK.
        const int row = RowOf(pDlg, "master");
        CRect rect;
        pDlg->m_wndDBList.GetItemRect(row, rect, LVIR_LABEL);
        DoubleClick(pDlg->m_wndDBList.GetSafeHwnd(), rect.left + 5, rect.CenterPoint().y);
        Pump();
    });
    EXPECT_EQ("master", ScalarOn(window, "select db_name()"));
}

// One refusal case. row is clicked before OK, or null to clear the selection. windowElsewhere
// makes the window's data source differ from the listed server. message is the expected text, or
// its start.
struct RefusalCase {
    const char* name;
    const char* row;  // the row selected, or null for none
    bool windowElsewhere;
    const char* message;  // the message, or the start of it
};

class SelectDatabaseRefusalTest : public SelectDatabaseTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SelectDatabaseRefusalTest, OkRefusesSaysWhyAndChangesNothing)
{
    const RefusalCase& c = GetParam();
    // The data source is saved and restored around the dialog, so "ELSEWHERE" cannot reach the
    // later asserts or TearDown.
    const CString dataSource = window->m_strDataSource;
    if (c.windowElsewhere)
        window->m_strDataSource = "ELSEWHERE";
    OpenSelectDatabase([&](CSelectDatabaseDlg* pDlg) {
        if (c.row != nullptr)
            ClickRow(pDlg, c.row);
        else
            pDlg->m_wndDBList.SetItemState(SelectedRow(pDlg), 0, LVIS_SELECTED | LVIS_FOCUSED);
        PressButton(pDlg->GetSafeHwnd(), IDC_TW_SELECTDB_OK);
        // A refusal keeps the dialog open for another choice, so it is checked while the step
        // still runs.
        EXPECT_TRUE(StillOpen(pDlg->GetSafeHwnd()));
    });
    window->m_strDataSource = dataSource;
    ASSERT_EQ(1u, messages.size());
    // find returning 0 means the message starts with the expected text. Only the start is fixed
    // for the server case.
    EXPECT_EQ(0u, messages[0].find(c.message)) << messages[0];
    EXPECT_EQ("TarnSample", ScalarOn(window, "select db_name()"));
    EXPECT_EQ("TarnSample", BoxText());
}

// The lambda names each instance after its case, so a failure reads as NoRowSelected, Offline or
// WindowOnAnotherServer.
INSTANTIATE_TEST_SUITE_P(
    Refusals, SelectDatabaseRefusalTest,
    ::testing::Values(RefusalCase{"NoRowSelected", nullptr, false, "Select database,please!"},
                      RefusalCase{"Offline", "SelAside", false, "This database isn't online."},
                      RefusalCase{"WindowOnAnotherServer", "SelOther", true, "The databases listed are those of "}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(SelectDatabaseTest, RefreshListsTheDatabasesAgainWithNothingSelected)
{
    OpenSelectDatabase([&](CSelectDatabaseDlg* pDlg) {
        // A database is created outside the dialog, so Refresh must add exactly one row to the
        // count taken before.
        const int before = pDlg->m_wndDBList.GetItemCount();
        RunOnMaster("CREATE DATABASE SelLater");
        PressButton(pDlg->GetSafeHwnd(), IDC_TW_SELECTDB_REFRESH);
        EXPECT_EQ(before + 1, pDlg->m_wndDBList.GetItemCount());
        EXPECT_EQ("ONLINE", Cell(pDlg, "SelLater", CSelectDatabaseDlg::COL_STATUS));
        // Refresh leaves no row selected.
        EXPECT_EQ(-1, SelectedRow(pDlg));
        // The highlight stays on its database.
        EXPECT_EQ(CSelectDatabaseDlg::kCurrentBack, pDlg->m_wndDBList.OnGetCellBkColor(RowOf(pDlg, "TarnSample"), 2));
        // The report keeps what it showed.
        EXPECT_EQ("ONLINE", Value(Rows(pDlg->m_wndProperties), "Status:"));
    });
    // Dropped so that a repeated run of this test in the same process can create SelLater again.
    RunOnMaster("DROP DATABASE SelLater");
}

TEST_F(SelectDatabaseTest, WithoutADatabaseBoxNothingIsHighlightedAndOkStillMovesTheWindow)
{
    // Every button for the command is removed from all five bars. CommandToIndex is asked again
    // after each removal because the indexes shift; the loop ends when it returns -1.
    CKtvPToolBar* bars[] = {&frame->m_wndToolBar, &frame->m_wndEditBar, &frame->m_wndSessionBar,
                            &frame->m_wndQueryBar, &frame->m_wndResultBar};
    for (CKtvPToolBar* pBar : bars)
        for (int i = pBar->CommandToIndex(kSelectDatabaseCommand); i >= 0; i = pBar->CommandToIndex(kSelectDatabaseCommand))
            pBar->RemoveButton(i);
    ASSERT_EQ(nullptr, CMainFrame::GetDatabaseCombo());
    OpenSelectDatabase([&](CSelectDatabaseDlg* pDlg) {
        // With no box there is no current database, so nothing is selected and no cell is
        // coloured.
        EXPECT_EQ(-1, SelectedRow(pDlg));
        EXPECT_EQ(0, pDlg->m_wndDBList.GetCellColorCount());
        ClickRow(pDlg, "SelOther");
        PressButton(pDlg->GetSafeHwnd(), IDC_TW_SELECTDB_OK);
    });
    EXPECT_TRUE(dialogClosedByItself);
    EXPECT_EQ("SelOther", ScalarOn(window, "select db_name()"));
}

TEST_F(SelectDatabaseTest, TheReportShowsTheSelectedDatabaseInThreeTabs)
{
    ReportRows summary, properties, statistics;
    OpenSelectDatabase([&](CSelectDatabaseDlg* pDlg) {
        ASSERT_EQ(3, pDlg->m_wndReportTabs.GetTabsNum());
        CString label;
        pDlg->m_wndReportTabs.GetTabLabel(2, label);
        EXPECT_EQ("I/O Statistic", std::string(label));
        // Copied inside the step so the rows can still be checked after the dialog has closed.
        summary = Rows(pDlg->m_wndSummary);
        properties = Rows(pDlg->m_wndProperties);
        statistics = Rows(pDlg->m_wndIOStatistic);
    });
    // The same DMO login supplies TarnSample's owner and size for comparison with the summary.
    SQLDMO::_DatabasePtr sample = frame->m_SQLServer->GetDatabases()->Item(_variant_t("TarnSample"));
    ASSERT_EQ(10u, summary.size());
    EXPECT_EQ("Owner:", summary[0].first);
    EXPECT_EQ(std::string(static_cast<const char*>(sample->GetOwner())), summary[0].second);
    // The size appears as the DMO number followed by "(MB)".
    EXPECT_EQ(std::to_string(sample->GetSize()) + "(MB)", Value(summary, "Size:"));
    // Row 9 holds the third field cut by SplitMemoryUsage, expected to be "0" here.
    EXPECT_EQ("Total Buffer Pool Dirty Count:", summary[9].first);
    EXPECT_EQ("0", summary[9].second);

    // Rows are checked by position as well as by text, which pins the order of the 26 properties.
    ASSERT_EQ(26u, properties.size());
    EXPECT_EQ("Collation:", properties[0].first);
    EXPECT_EQ("SQL_Latin1_General_CP1_CI_AS", properties[0].second);
    EXPECT_EQ(ReportRows::value_type("IsAutoCreateStatistics:", "True"), properties[7]);
    EXPECT_EQ(ReportRows::value_type("IsAutoShrink:", "False"), properties[8]);
    EXPECT_EQ(ReportRows::value_type("Sort Order:", "52"), properties[22]);
    EXPECT_EQ(ReportRows::value_type("Update ability:", "READ_WRITE"), properties[24]);
    EXPECT_EQ("UserAccess:", properties[25].first);

    // The totals over both files of the database (data and log), read on the same connection.
    ASSERT_EQ(5u, statistics.size());
    EXPECT_EQ("I/O Waitor Time(ms):", statistics[4].first);
    long long reads = 0, bytes = 0;
    const std::string id = ScalarOn(window, "select db_id('TarnSample')");
    for (int file : {1, 2}) {
        SQLDMO::_QueryResultsPtr results = frame->m_SQLServer->ExecuteWithResults(
            ("Select NumberReads,BytesRead From ::fn_virtualfilestats(" + id + "," + std::to_string(file) + ")").c_str());
        ASSERT_EQ(1, results->GetRows());
        reads += std::stoll(static_cast<const char*>(results->GetColumnString(1, 1)));
        bytes += std::stoll(static_cast<const char*>(results->GetColumnString(1, 2)));
    }
    EXPECT_EQ(std::to_string(reads), statistics[0].second);
    EXPECT_EQ(std::to_string(bytes), statistics[2].second);
}

TEST_F(SelectDatabaseTest, AnOfflineDatabaseLeavesTheThreeTabsEmpty)
{
    OpenSelectDatabase([&](CSelectDatabaseDlg* pDlg) {
        // The summary is non-empty at open, so the zero counts below show that clicking the
        // offline row emptied it.
        ASSERT_GT(pDlg->m_wndSummary.GetItemCount(), 0);
        ClickRow(pDlg, "SelAside");
        EXPECT_EQ(0, pDlg->m_wndSummary.GetItemCount());
        EXPECT_EQ(0, pDlg->m_wndProperties.GetItemCount());
        EXPECT_EQ(0, pDlg->m_wndIOStatistic.GetItemCount());
    });
    // Clicking the offline row empties the report without raising a message.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// One input text and the three fields SplitMemoryUsage is expected to cut from it.
struct MemoryUsageCase {
    const char* name;
    const char* text;
    const char* cacheTop;
    const char* pageCount;
    const char* dirtyCount;
};

// SplitMemoryUsage is called as a static, so these cases need no dialog, window or server.
class MemoryUsageTest : public ::testing::TestWithParam<MemoryUsageCase> {};

TEST_P(MemoryUsageTest, RowsSevenToNineAreCutFromTheText)
{
    const MemoryUsageCase& c = GetParam();
    CString top, pages, dirty;
    CSelectDatabaseDlg::SplitMemoryUsage(c.text, top, pages, dirty);
    EXPECT_EQ(c.cacheTop, std::string(top));
    EXPECT_EQ(c.pageCount, std::string(pages));
    EXPECT_EQ(c.dirtyCount, std::string(dirty));
}

// The first two cases take the number after each label, with line breaks, driver prefixes and
// surrounding blanks removed: 3/12/0 and 77/410/5. The remaining cases pin exactly what the split
// returns when one or both later labels are missing, and when the text is empty.
INSTANTIATE_TEST_SUITE_P(
    Texts, MemoryUsageTest,
    ::testing::Values(
        MemoryUsageCase{"OursWithLineBreaks",
                        "Buffer Cache Top 3\r\nTotal Buffer Pool Page Count =  12\r\nTotal Buffer Pool Dirty Count = 0",
                        "3", "12", "0"},
        MemoryUsageCase{"DriverPrefixesAndBlanksRemoved",
                        "  [Microsoft][ODBC SQL Server Driver][SQL Server]Buffer Cache Top 77\n"
                        "[Microsoft][ODBC SQL Server Driver][SQL Server]Total Buffer Pool Page Count =  410\n"
                        "[Microsoft][ODBC SQL Server Driver][SQL Server]Total Buffer Pool Dirty Count = 5  ",
                        "77", "410", "5"},
        MemoryUsageCase{"NeitherLabel", "Buffer Cache Top is all this text says, nothing more",
                        "", "", "xt says, nothing more"},
        MemoryUsageCase{"NeitherLabelShort", "Buffer Cache Top 1", "", "", ""},
        MemoryUsageCase{"NoDirtyCount", "Buffer Cache Top 8 Total Buffer Pool Page Count =  99", "8 ", "", " Pool Page Count =  99"},
        MemoryUsageCase{"Empty", "", "", "", ""}),
    [](const ::testing::TestParamInfo<MemoryUsageCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The dialog belongs to the main window, as the program's other dialogs do.
TEST_F(SelectDatabaseTest, TheDialogFromTheMenuIsOwnedByTheMainWindow)
{
    HWND owner = nullptr;
    // The owner is read while the dialog exists and compared once it has closed.
    OpenSelectDatabase([&](CSelectDatabaseDlg* pDlg) { owner = ::GetWindow(pDlg->GetSafeHwnd(), GW_OWNER); });
    EXPECT_EQ(frame->GetSafeHwnd(), owner);
}

// Enter in the toolbar's box issues the same command: it tells what the box
// holds and opens no dialog; the window stays where it was.
TEST_F(SelectDatabaseTest, EnterInTheDatabaseBoxShowsTheBoxesTextOnly)
{
    CKtvPToolbarComboBoxButton* pBox = CMainFrame::GetDatabaseCombo();
    ASSERT_NE(pBox, nullptr);
    // What the box posts when Enter is pressed in it: the command, from the box's window.
    frame->PostMessage(WM_COMMAND, kSelectDatabaseCommand, reinterpret_cast<LPARAM>(pBox->GetHwnd()));
    PumpApp();
    Pump();
    EXPECT_EQ(0, dialogsRun);
    EXPECT_EQ(std::vector<std::string>{"TarnSample"}, messages);
    EXPECT_EQ("TarnSample", ScalarOn(window, "select db_name()"));
}

}  // namespace
