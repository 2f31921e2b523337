// The object search: the pane View/Object Search shows, the statement its
// form builds, and the server's answer to that statement.
#include <algorithm>

#include "explorer/BrowseFindRstListView.h"
#include "explorer/ObjectSearchBar.h"
#include "platform/ado/AdoInterfaces.h"
#include "platform/controls/grid/GridAutomation.h"
#include "platform/controls/grid/GridView.h"
#include "platform/display/InputInjector.h"
#include "platform/mfc/CListView.h"
#include "servertools/ToolFrame.h"
#include "tests/explorer/ExplorerFixture.h"
#include "tests/support/EmbeddedServerSide.h"

namespace explorertest {
namespace {

class ObjectSearchTest : public ExplorerTest {
protected:
    // The view command toggles the pane, so a second call hides it. The form pointer may be null
    // if the pane was never built.
    CObjectSearchDlg* ShowForm()
    {
        frame->SendMessage(WM_COMMAND, ID_TW_VIEW_OBJECT_SEARCH, 0);
        Pump();
        return frame->m_wndObjectSearchBar.m_pSearchDlg;
    }

    // The server's rows for a search statement, each as "database|owner|name|type".
    std::vector<std::string> Search(const std::string& statement)
    {
        // The search runs on a connection of its own to master, bypassing the program's, so these
        // tests see only what the server returns.
        ADODB::_ConnectionPtr connection = tw::test::OpenEmbeddedConnection("master");
        ADODB::_RecordsetPtr rows = connection->Execute(statement.c_str(), nullptr, ADODB::adCmdText);
        std::vector<std::string> found;
        for (; !rows->GetEOF(); rows->MoveNext()) {
            std::string row;
            // Only the first four columns are joined, matching the "database|owner|name|type" rows
            // the tests expect.
            for (long i = 0; i < 4; ++i)
                row += (i ? "|" : "") + std::string(static_cast<const char*>(_bstr_t(rows->GetCollect(i))));
            found.push_back(row);
        }
        connection->Close();
        return found;
    }
};

TEST_F(ObjectSearchTest, TheViewCommandShowsAndHidesThePane)
{
    // The pane has no window until the view command is first sent.
    EXPECT_EQ(frame->m_wndObjectSearchBar.GetSafeHwnd(), nullptr);
    CObjectSearchDlg* pForm = ShowForm();
    ASSERT_NE(pForm, nullptr);
    EXPECT_TRUE(frame->m_wndObjectSearchBar.IsVisible());
    EXPECT_TRUE(pForm->IsWindowVisible());
    EXPECT_EQ(pForm->GetParent(), &frame->m_wndObjectSearchBar);
    CString caption;
    frame->m_wndObjectSearchBar.GetWindowText(caption);
    EXPECT_EQ(caption, "Object Search");
    // The second send hides the pane but keeps the same form object.
    ShowForm();
    EXPECT_FALSE(frame->m_wndObjectSearchBar.IsVisible());
    EXPECT_EQ(frame->m_wndObjectSearchBar.m_pSearchDlg, pForm);
}

// The pane is as wide as its form: Find, at the form's right, is wholly
// inside the pane, and the Output pane stays where it was.
TEST_F(ObjectSearchTest, ThePaneFitsItsFormAndLeavesTheOutputPaneShown)
{
    ASSERT_TRUE(frame->m_wndOutput.IsVisible());
    CObjectSearchDlg* pForm = ShowForm();
    ASSERT_NE(pForm, nullptr);
    CWnd* pFind = pForm->GetDlgItem(1896);
    ASSERT_NE(pFind, nullptr);
    CRect find, pane;
    pFind->GetWindowRect(find);
    // The client rect is moved to screen coordinates so it can be compared with Find's window
    // rect, which GetWindowRect already gives in screen coordinates.
    frame->m_wndObjectSearchBar.GetClientRect(pane);
    frame->m_wndObjectSearchBar.ClientToScreen(pane);
    EXPECT_GE(find.left, pane.left);
    EXPECT_LE(find.right, pane.right) << "Find is cut off at the pane's right";
    EXPECT_TRUE(frame->m_wndOutput.IsVisible());
}

// The form shows its name, database, row and kind fields and Find; Stop,
// Reset and the kinds nobody searches for stay hidden.
TEST_F(ObjectSearchTest, TheFormShowsWhatItSearchesForAndHidesTheRest)
{
    CObjectSearchDlg* pForm = ShowForm();
    ASSERT_NE(pForm, nullptr);
    // An empty text means only visibility is checked for that control.
    const struct {
        int id;
        const char* text;
        bool shown;
    } controls[] = {
        {1880, "", true},         {1895, "Case sensitive", true},  {1891, "", true},
        {1892, "", true},         {1881, "System Table", true},    {1890, "Extended Store Procedure", true},
        {1893, "", true},         {1894, "", true},                {1896, "Find", true},
        {1897, "Stop", false},    {1898, "Reset", false},          {1899, "Full Index", false},
        {1900, "Check Constraint", false}, {1901, "Rule", false},  {1902, "User", false},
        {1903, "Role", false},    {1904, "Primary Key", false},    {1905, "Foreign Key", false},
        {1906, "Customize Data Type", false},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.id);
        CWnd* pControl = pForm->GetDlgItem(c.id);
        ASSERT_NE(pControl, nullptr);
        EXPECT_EQ(pControl->IsWindowVisible() != FALSE, c.shown);
        if (*c.text) {
            CString text;
            pControl->GetWindowText(text);
            EXPECT_EQ(text, c.text);
        }
    }
}

// What the user puts in the form, and the statement Find sends for it.
struct StatementCase {
    const char* name;
    const char* objectName;
    const char* database;
    const char* rows;
    bool caseSensitive;
    bool property;
    const char* propertyName;
    const char* propertyValue;
    std::string statement;
};

void PrintTo(const StatementCase& c, std::ostream* os) { *os << c.name; }

class StatementTest : public ObjectSearchTest, public ::testing::WithParamInterface<StatementCase> {};

TEST_P(StatementTest, TheFormsValuesMakeTheStatement)
{
    const StatementCase& c = GetParam();
    CObjectSearchDlg* pForm = ShowForm();
    ASSERT_NE(pForm, nullptr);
    pForm->SetDlgItemText(1880, c.objectName);
    pForm->SetDlgItemText(1891, c.database);
    pForm->SetDlgItemText(1892, c.rows);
    pForm->CheckDlgButton(1895, c.caseSensitive ? BST_CHECKED : BST_UNCHECKED);
    pForm->m_wndExtendedProperty.SetCheck(c.property ? BST_CHECKED : BST_UNCHECKED);
    pForm->SetDlgItemText(1893, c.propertyName);
    pForm->SetDlgItemText(1894, c.propertyValue);
    // UpdateData(TRUE) copies the controls into the form's members, which BuildSearchStatement
    // reads; it returns false if validation refuses a value.
    ASSERT_TRUE(pForm->UpdateData(TRUE));
    EXPECT_EQ(std::string(pForm->BuildSearchStatement()), c.statement);
}

// "All" counts as blank: the key and database become N'%' and the hit limit 0. A property name and
// value are ignored unless the property box is ticked. In Typed, "Part%" becomes N'%Part[%]%': the
// typed % is bracketed and the key is wrapped in %. A ticked property with blank or "All" texts
// gives N'%' for both. Every case sends @objecttype = 1.
INSTANTIATE_TEST_SUITE_P(
    Forms, StatementTest,
    ::testing::Values(
        StatementCase{"Empty", "", "", "", false, false, "", "",
                      "exec master.dbo.sp_MSobjsearch @searchkey = N'%', @objecttype = 1, @dbname = N'%', "
                      "@casesensitive = 0, @hitlimit = 0, @status = 1, @extpropname = NULL, @extpropvalue = NULL"},
        StatementCase{"All", "All", "All", "All", false, false, "x", "y",
                      "exec master.dbo.sp_MSobjsearch @searchkey = N'%', @objecttype = 1, @dbname = N'%', "
                      "@casesensitive = 0, @hitlimit = 0, @status = 1, @extpropname = NULL, @extpropvalue = NULL"},
        StatementCase{"Typed", "Part%", "ExplorerFix", "25", true, false, "", "",
                      "exec master.dbo.sp_MSobjsearch @searchkey = N'%Part[%]%', @objecttype = 1, @dbname = "
                      "N'ExplorerFix', @casesensitive = 1, @hitlimit = 25, @status = 1, @extpropname = NULL, "
                      "@extpropvalue = NULL"},
        // Quotes are doubled inside the literals; nothing else of a name changes.
        StatementCase{"Quoted", "O'Brien ]x", "Odd ]'Db", "", false, true, "Cap'tion", "All",
                      "exec master.dbo.sp_MSobjsearch @searchkey = N'%O''Brien ]x%', @objecttype = 1, @dbname = "
                      "N'Odd ]''Db', @casesensitive = 0, @hitlimit = 0, @status = 1, @extpropname = N'Cap''tion', "
                      "@extpropvalue = N'%'"},
        // Part of a name finds the names that hold it.
        StatementCase{"PartOfAName", "Cust", "", "", false, false, "", "",
                      "exec master.dbo.sp_MSobjsearch @searchkey = N'%Cust%', @objecttype = 1, @dbname = N'%', "
                      "@casesensitive = 0, @hitlimit = 0, @status = 1, @extpropname = NULL, @extpropvalue = NULL"},
        StatementCase{"PropertyAll", "", "", "", false, true, "", "",
                      "exec master.dbo.sp_MSobjsearch @searchkey = N'%', @objecttype = 1, @dbname = N'%', "
                      "@casesensitive = 0, @hitlimit = 0, @status = 1, @extpropname = N'%', @extpropvalue = N'%'"}),
    [](const ::testing::TestParamInfo<StatementCase>& info) { return std::string(info.param.name); });

TEST_F(ObjectSearchTest, ResetClearsTheKindsAndSetsEveryTextToAll)
{
    CObjectSearchDlg* pForm = ShowForm();
    ASSERT_NE(pForm, nullptr);
    pForm->m_wndObjectTypes.SetCheck(BST_CHECKED);
    for (int id : {1881, 1882, 1883, 1888})
        pForm->CheckDlgButton(id, BST_CHECKED);
    pForm->SetDlgItemText(1880, "Parts");
    pForm->SetDlgItemText(1893, "Caption");
    // The typed texts are pulled into the members before Reset, so the check shows Reset
    // overriding both controls and members. The property name (1893) is expected to survive.
    pForm->UpdateData(TRUE);
    pForm->SendMessage(WM_COMMAND, MAKEWPARAM(1898, BN_CLICKED), 0);
    Pump();
    for (int id : {1881, 1882, 1883, 1888})
        EXPECT_EQ(pForm->IsDlgButtonChecked(id), BST_UNCHECKED) << id;
    for (int id : {1880, 1891, 1892}) {
        CString text;
        pForm->GetDlgItemText(id, text);
        EXPECT_EQ(text, "All") << id;
    }
    CString property;
    pForm->GetDlgItemText(1893, property);
    EXPECT_EQ(property, "Caption");
}

// Find opens one more "Object Searcher" tool window showing the server's rows
// of the kinds ticked.
struct SearcherCase {
    const char* name;
    const char* objectName;
    std::vector<int> kinds;  // ticked in the "All Object type:" group; empty: the group is off
    std::vector<std::string> rows;
};

void PrintTo(const SearcherCase& c, std::ostream* os) { *os << c.name; }

class SearcherTest : public ObjectSearchTest, public ::testing::WithParamInterface<SearcherCase> {
protected:
    // The grid's rows, each as its first four cells joined by "|".
    static std::vector<std::string> GridRows(CBrowseFindRstListView* pView)
    {
        // A grid whose control is not the expected automation object yields one "<no grid>" row,
        // so the mismatch shows in the failure.
        auto* control = dynamic_cast<tw::grid::GridControlObject*>(pView->m_Grid.GetControlUnknown());
        if (control == nullptr)
            return {"<no grid>"};
        const tw::grid::GridDataset& dataset = control->Model()->Dataset();
        std::vector<std::string> rows;
        for (int r = 0; r < dataset.RowCount(); ++r) {
            std::string row;
            for (int f = 0; f < 4 && f < dataset.FieldCount(); ++f)
                row += (f ? "|" : "") + std::string(dataset.Text(r, f));
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_P(SearcherTest, FindOpensTheSearcherWithTheRowsFound)
{
    const SearcherCase& c = GetParam();
    CObjectSearchDlg* pForm = ShowForm();
    ASSERT_NE(pForm, nullptr);
    pForm->SetDlgItemText(1880, c.objectName);
    pForm->SetDlgItemText(1891, kFixtureDatabase);
    // The group box is ticked only when kinds are listed; with none, every kind is searched.
    pForm->m_wndObjectTypes.SetCheck(c.kinds.empty() ? BST_UNCHECKED : BST_CHECKED);
    for (int id : c.kinds)
        pForm->CheckDlgButton(id, BST_CHECKED);
    pForm->SendMessage(WM_COMMAND, MAKEWPARAM(1896, BN_CLICKED), 0);
    Pump();
    // Any message box during the search counts as a failure.
    for (const std::string& box : boxes)
        ADD_FAILURE() << box;
    // The statement is the same for every case here, whatever kinds are ticked. So the kinds
    // narrow the rows through something other than this statement's text.
    EXPECT_EQ(std::string(frame->m_strObjectSearchSQL),
              std::string("exec master.dbo.sp_MSobjsearch @searchkey = N'%") + c.objectName +
                  "%', @objecttype = 1, @dbname = N'ExplorerFix', @casesensitive = 0, @hitlimit = 0, @status = 1, "
                  "@extpropname = NULL, @extpropvalue = NULL");
    // Find leaves the Searcher as the active MDI child.
    auto* pTool = dynamic_cast<CToolChildFrame*>(frame->MDIGetActive());
    ASSERT_NE(pTool, nullptr);
    CString caption;
    pTool->GetWindowText(caption);
    EXPECT_EQ(caption, "Object Searcher");
    auto* pView = dynamic_cast<CBrowseFindRstListView*>(pTool->m_pUpperView);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(GridRows(pView), c.rows);
}

// With "Part", ticking 1883 keeps only the view PartList; 1882 and 1884 give the Parts tables and
// the usp_Parts procedures of both owners.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SearcherTest,
    ::testing::Values(
        SearcherCase{"EveryKind", "PartList", {}, {"ExplorerFix|dbo|PartList|view"}},
        SearcherCase{"ViewsOnly", "Part", {1883}, {"ExplorerFix|dbo|PartList|view"}},
        SearcherCase{"TablesAndProcedures",
                     "Parts",
                     {1882, 1884},
                     {"ExplorerFix|dbo|Parts|user table", "ExplorerFix|mara|Parts|user table",
                      "ExplorerFix|dbo|usp_Parts|stored procedure", "ExplorerFix|mara|usp_Parts|stored procedure"}}),
    [](const ::testing::TestParamInfo<SearcherCase>& info) { return std::string(info.param.name); });

// A name holding letters beyond ASCII is searched for as the user typed it.
TEST_F(SearcherTest, AnAccentedNameIsFound)
{
    // The UTF-8 bytes are split into adjacent literals because a hex escape would otherwise take
    // the hex-digit letters that follow it into the escape.
    const std::string name = "Pi\xc3\xa8" "ces d\xc3\xa9" "tach\xc3\xa9" "es";
    const std::string part = "d\xc3\xa9" "tach";
    // Bracket quoting lets the name hold spaces and the non-ASCII letters.
    RunOnServer("CREATE TABLE dbo.[" + name + "] (Id int NULL)", kFixtureDatabase);
    UndoAfterwards("DROP TABLE dbo.[" + name + "]");
    CObjectSearchDlg* pForm = ShowForm();
    ASSERT_NE(pForm, nullptr);
    pForm->SetDlgItemText(1880, part.c_str());
    pForm->SetDlgItemText(1891, kFixtureDatabase);
    pForm->SendMessage(WM_COMMAND, MAKEWPARAM(1896, BN_CLICKED), 0);
    Pump();
    for (const std::string& box : boxes)
        ADD_FAILURE() << box;
    // The fragment must appear in the key exactly as typed, wrapped in %.
    EXPECT_NE(std::string(frame->m_strObjectSearchSQL).find("@searchkey = N'%" + part + "%',"), std::string::npos)
        << frame->m_strObjectSearchSQL;
    auto* pTool = dynamic_cast<CToolChildFrame*>(frame->MDIGetActive());
    ASSERT_NE(pTool, nullptr);
    auto* pView = dynamic_cast<CBrowseFindRstListView*>(pTool->m_pUpperView);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(GridRows(pView), std::vector<std::string>{"ExplorerFix|dbo|" + name + "|user table"});
}

// The name typed is a name, not a pattern: brackets, % and _ in it are
// looked for as they are, anywhere in the names.
TEST_F(SearcherTest, BracketsPercentAndUnderscoreTypedAreFoundAsTheyAre)
{
    for (const char* name : {"Lot[1]", "Lot1", "Lot_x", "Lot%x", "LotAx"}) {
        std::string quoted = name;
        // Each ']' is doubled for bracket quoting. The search resumes two places on, past both
        // brackets, so "Lot[1]" becomes "Lot[1]]".
        for (size_t at = quoted.find(']'); at != std::string::npos; at = quoted.find(']', at + 2))
            quoted.insert(at, "]");
        RunOnServer("CREATE TABLE dbo.[" + quoted + "] (Id int NULL)", kFixtureDatabase);
        UndoAfterwards("DROP TABLE dbo.[" + quoted + "]");
    }
    // Each typed text must match only the name holding it literally. "_x" must not find LotAx,
    // "%x" must find neither Lot_x nor LotAx, and "[1]" must not find Lot1, which the texts would
    // match as LIKE wildcards or a set.
    const struct {
        const char* typed;
        std::vector<std::string> rows;
    } cases[] = {
        {"[1]", {"ExplorerFix|dbo|Lot[1]|user table"}},
        {"t[1", {"ExplorerFix|dbo|Lot[1]|user table"}},
        {"_x", {"ExplorerFix|dbo|Lot_x|user table"}},
        {"%x", {"ExplorerFix|dbo|Lot%x|user table"}},
        {"1]", {"ExplorerFix|dbo|Lot[1]|user table"}},
    };
    CObjectSearchDlg* pForm = ShowForm();
    ASSERT_NE(pForm, nullptr);
    // A real mouse click on Find, rather than a posted command, so the button's own click handling
    // runs.
    tw::display::InputInjector input;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        pForm->SetDlgItemText(1880, c.typed);
        // The database is set again on each pass.
        pForm->SetDlgItemText(1891, kFixtureDatabase);
        CRect find;
        pForm->GetDlgItem(1896)->GetWindowRect(find);
        input.Click(tw::display::MouseButton::Left, find.CenterPoint().x, find.CenterPoint().y);
        Pump();
        for (const std::string& box : boxes)
            ADD_FAILURE() << box;
        auto* pTool = dynamic_cast<CToolChildFrame*>(frame->MDIGetActive());
        ASSERT_NE(pTool, nullptr);
        auto* pView = dynamic_cast<CBrowseFindRstListView*>(pTool->m_pUpperView);
        ASSERT_NE(pView, nullptr);
        EXPECT_EQ(GridRows(pView), c.rows);
    }
}

// "All Object type:" ticked with no kind the search can find ticked would
// find nothing: the form says so and searches nothing.
TEST_F(ObjectSearchTest, TickedTypesWithNoneChosenSayWhyInsteadOfFindingNothing)
{
    CObjectSearchDlg* pForm = ShowForm();
    ASSERT_NE(pForm, nullptr);
    const struct {
        const char* name;
        std::vector<int> kinds;
    } cases[] = {{"none", {}}, {"column only", {1886}}};
    tw::display::InputInjector input;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The box list and statement are cleared per case, so each case's checks see only its own
        // click.
        boxes.clear();
        frame->m_strObjectSearchSQL.Empty();
        pForm->SetDlgItemText(1880, "Parts");
        pForm->m_wndObjectTypes.SetCheck(BST_CHECKED);
        // Every kind box is cleared before the case's own are ticked, so nothing from a former
        // case stays ticked.
        for (int id : {1881, 1882, 1883, 1884, 1907, 1890, 1885, 1886, 1887, 1888, 1889})
            pForm->CheckDlgButton(id, BST_UNCHECKED);
        for (int id : c.kinds)
            pForm->CheckDlgButton(id, BST_CHECKED);
        CRect find;
        pForm->GetDlgItem(1896)->GetWindowRect(find);
        input.Click(tw::display::MouseButton::Left, find.CenterPoint().x, find.CenterPoint().y);
        Pump();
        EXPECT_EQ(boxes, std::vector<std::string>{
                             "Tick the kinds of object to find under \"All Object type:\" (tables, views, procedures, "
                             "functions, triggers or defaults), or clear \"All Object type:\" to find objects of "
                             "every kind."});
        // The statement is left empty because the refusal comes before any statement is built.
        EXPECT_TRUE(frame->m_strObjectSearchSQL.IsEmpty()) << "nothing was searched";
    }
}

// The Database list offers the server's databases, one made while the form
// is up among them; a search kept to the one chosen finds nothing elsewhere.
TEST_F(SearcherTest, TheDatabaseListOffersTheServersDatabasesAndKeepsTheSearchToTheOneChosen)
{
    // A database left over from an earlier run is dropped before the form shows, so the list can
    // only get SearchOther by reading the server after the form is up.
    RunOnServer("IF DB_ID('SearchOther') IS NOT NULL DROP DATABASE SearchOther", "master");
    CObjectSearchDlg* pForm = ShowForm();
    ASSERT_NE(pForm, nullptr);
    RunOnServer("CREATE DATABASE SearchOther", "master");
    // The undo switches to master first, as SQL Server will not drop a database that the running
    // connection is using.
    UndoAfterwards("USE master DROP DATABASE SearchOther");
    RunOnServer("CREATE TABLE dbo.PartsElsewhere (Id int NULL)", "SearchOther");
    // The same table name exists in both databases, so finding only one row proves the search was
    // kept to the chosen one. The SearchOther copy goes with its database.
    RunOnServer("CREATE TABLE dbo.PartsElsewhere (Id int NULL)", kFixtureDatabase);
    UndoAfterwards("DROP TABLE dbo.PartsElsewhere");
    pForm->SetDlgItemText(1880, "PartsElsewhere");
    HWND databases = ::GetDlgItem(pForm->GetSafeHwnd(), 1891);
    ::SetFocus(databases);
    Pump();
    // F4 drops the combo's list open, which is when its items are read here.
    Key(VK_F4);
    Pump();
    std::vector<std::string> items;
    const int count = int(::SendMessage(databases, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        ::SendMessage(databases, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
    }
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), "All");
    for (const char* name : {"master", kFixtureDatabase, "SearchOther"})
        EXPECT_NE(std::find(items.begin(), items.end(), name), items.end()) << name << " is not listed";
    // The user walks down the list to the fixture's database and takes it.
    for (int i = 0; i < count; ++i) {
        char text[256] = {};
        ::GetWindowText(databases, text, sizeof text);
        if (std::string(text) == kFixtureDatabase)
            break;
        Key(VK_DOWN);
        Pump();
    }
    Key(VK_RETURN);
    Pump();
    pForm->SendMessage(WM_COMMAND, MAKEWPARAM(1896, BN_CLICKED), 0);
    Pump();
    for (const std::string& box : boxes)
        ADD_FAILURE() << box;
    auto* pTool = dynamic_cast<CToolChildFrame*>(frame->MDIGetActive());
    ASSERT_NE(pTool, nullptr);
    auto* pView = dynamic_cast<CBrowseFindRstListView*>(pTool->m_pUpperView);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(GridRows(pView), std::vector<std::string>{"ExplorerFix|dbo|PartsElsewhere|user table"});
}

// The list below the grid shows the focused row, one line per column, and
// follows the focus as the user moves it.
class SearcherDetailTest : public ObjectSearchTest {
protected:
    // Finds `objectName` in the fixture database and gives the Searcher's panes.
    bool Find(const char* objectName, CBrowseFindRstListView** ppView, CListView** ppList)
    {
        CObjectSearchDlg* pForm = ShowForm();
        if (pForm == nullptr)
            return false;
        pForm->SetDlgItemText(1880, objectName);
        pForm->SetDlgItemText(1891, kFixtureDatabase);
        // Tables and views: "Part" names three of them.
        pForm->m_wndObjectTypes.SetCheck(BST_CHECKED);
        pForm->CheckDlgButton(1882, BST_CHECKED);
        pForm->CheckDlgButton(1883, BST_CHECKED);
        pForm->SendMessage(WM_COMMAND, MAKEWPARAM(1896, BN_CLICKED), 0);
        Pump();
        auto* pTool = dynamic_cast<CToolChildFrame*>(frame->MDIGetActive());
        // The panes are only read once the frame's splitter reports itself built.
        if (pTool == nullptr || !pTool->m_bSplitterReady)
            return false;
        *ppView = dynamic_cast<CBrowseFindRstListView*>(pTool->m_wndSplitter.GetPane(0, 0));
        *ppList = dynamic_cast<CListView*>(pTool->m_wndSplitter.GetPane(1, 0));
        return *ppView != nullptr && *ppList != nullptr;
    }
    // The list's lines as "column|value", the date's value left out.
    static std::vector<std::string> Lines(CListView* pList)
    {
        CListCtrl& list = pList->GetListCtrl();
        std::vector<std::string> lines;
        for (int i = 0; i < list.GetItemCount(); ++i) {
            const std::string column(list.GetItemText(i, 0));
            lines.push_back(column + "|" + (column == "Create Date" ? "" : std::string(list.GetItemText(i, 1))));
        }
        return lines;
    }
};

TEST_F(SearcherDetailTest, TheListBelowShowsTheFocusedRow)
{
    CBrowseFindRstListView* pView = nullptr;
    CListView* pList = nullptr;
    ASSERT_TRUE(Find("Part", &pView, &pList));
    for (const std::string& box : boxes)
        ADD_FAILURE() << box;
    EXPECT_EQ(pList->GetStyle() & LVS_TYPEMASK, static_cast<DWORD>(LVS_REPORT));
    // With tables and views ticked, "Part" gives three rows in this order: the view PartList,
    // dbo.Parts and mara.Parts.
    ASSERT_EQ(pView->m_Grid.GetCount(), 3);
    EXPECT_EQ(Lines(pList), (std::vector<std::string>{"Database Name|ExplorerFix", "Owner|dbo", "Object Name|PartList",
                                                      "Object Type|view", "Create Date|"}));
    tw::grid::GridView* grid = tw::grid::GridView::FromHandle(pView->m_Grid.GetSafeHwnd());
    ASSERT_NE(grid, nullptr);
    // Rows are counted from 0, so row 2 is mara's Parts table and row 1 is dbo's.
    grid->FocusRow(2);
    Pump();
    EXPECT_EQ(Lines(pList), (std::vector<std::string>{"Database Name|ExplorerFix", "Owner|mara", "Object Name|Parts",
                                                      "Object Type|user table", "Create Date|"}));
    grid->FocusRow(1);
    Pump();
    EXPECT_EQ(Lines(pList)[1], "Owner|dbo");
    EXPECT_EQ(Lines(pList)[2], "Object Name|Parts");
}

TEST_F(SearcherDetailTest, NothingFoundLeavesBothPanesEmpty)
{
    CBrowseFindRstListView* pView = nullptr;
    CListView* pList = nullptr;
    ASSERT_TRUE(Find("NoSuchObject", &pView, &pList));
    for (const std::string& box : boxes)
        ADD_FAILURE() << box;
    EXPECT_EQ(pView->m_Grid.GetCount(), 0);
    EXPECT_EQ(pList->GetListCtrl().GetItemCount(), 0);
}

// A second Find shows its rows in the window the first one opened.
TEST_F(SearcherDetailTest, ANewSearchReusesTheSearcherWindow)
{
    CBrowseFindRstListView* pFirst = nullptr;
    CListView* pList = nullptr;
    ASSERT_TRUE(Find("Part", &pFirst, &pList));
    ASSERT_EQ(pFirst->m_Grid.GetCount(), 3);
    CBrowseFindRstListView* pSecond = nullptr;
    ASSERT_TRUE(Find("PartList", &pSecond, &pList));
    for (const std::string& box : boxes)
        ADD_FAILURE() << box;
    // The second search reuses the very same view object as the first.
    EXPECT_EQ(pSecond, pFirst);
    EXPECT_EQ(pSecond->m_Grid.GetCount(), 1);
    EXPECT_EQ(Lines(pList)[2], "Object Name|PartList");
    int searchers = 0;
    // The walk starts from the active child and follows its later siblings, counting every window
    // captioned "Object Searcher".
    for (CWnd* pChild = frame->MDIGetActive(); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        CString caption;
        pChild->GetWindowText(caption);
        searchers += caption == "Object Searcher";
    }
    EXPECT_EQ(searchers, 1);
}

// The rows' pane scrolls its grid alone, whatever room the window leaves it:
// made smaller than its form, and after the Extended Property Editor has
// been opened over it and closed, the pane has no scroll bar of its own
// beside the grid's, and the grid fills it.
TEST_F(SearcherDetailTest, TheRowsPaneHasNoScrollBarOfItsOwn)
{
    CBrowseFindRstListView* pView = nullptr;
    CListView* pList = nullptr;
    ASSERT_TRUE(Find("Part", &pView, &pList));
    // Only the grid may scroll: the view must have neither scroll style, and the grid must cover
    // the view's whole client area.
    const auto expectOnlyTheGridScrolls = [&](const char* when) {
        CRect client, grid;
        pView->GetClientRect(client);
        pView->m_Grid.GetWindowRect(grid);
        pView->ScreenToClient(grid);
        EXPECT_EQ(pView->GetStyle() & (WS_VSCROLL | WS_HSCROLL), 0u) << when;
        EXPECT_TRUE(grid == client) << when << ": the grid at " << grid.left << "," << grid.top << " "
                                    << grid.Width() << "x" << grid.Height() << " in a client of " << client.Width()
                                    << "x" << client.Height();
    };
    expectOnlyTheGridScrolls("opened");
    // The window made small, as a user drags its corner.
    CFrameWnd* pSearcher = pView->GetParentFrame();
    ASSERT_FALSE(pSearcher->IsZoomed());
    // The size is set without moving or activating, as a drag of the corner would.
    pSearcher->SetWindowPos(nullptr, 0, 0, 600, 460, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    CRect pane;
    pView->GetWindowRect(pane);
    ASSERT_LT(pane.Height(), 300) << "the pane is smaller than the form";
    expectOnlyTheGridScrolls("small");
    // This command must open the Extended Property Editor over the Searcher; the title check below
    // confirms it.
    frame->SendMessage(WM_COMMAND, 40141, 0);
    Pump();
    CMDIChildWnd* pEditor = frame->MDIGetActive();
    ASSERT_NE(pEditor, nullptr);
    CString title;
    pEditor->GetWindowText(title);
    ASSERT_EQ(title, "Extended Property Editor");
    // SC_CLOSE closes the editor as the user would, and the Searcher must become active again.
    pEditor->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump();
    ASSERT_EQ(frame->MDIGetActive(), pSearcher);
    expectOnlyTheGridScrolls("after the editor closed");
    for (const std::string& box : boxes)
        ADD_FAILURE() << box;
}

// --- the server's search --------------------------------------------------------------------

TEST_F(ObjectSearchTest, TheServerReportsEachObjectsOwnOwner)
{
    // The key has no %, and only the two tables named exactly Parts come back, one row per owner.
    const std::vector<std::string> rows =
        Search("exec master.dbo.sp_MSobjsearch @searchkey = N'Parts', @objecttype = 1, @dbname = N'ExplorerFix', "
               "@casesensitive = 0, @hitlimit = 0, @status = 1, @extpropname = NULL, @extpropvalue = NULL");
    EXPECT_EQ(rows, (std::vector<std::string>{"ExplorerFix|dbo|Parts|user table", "ExplorerFix|mara|Parts|user table"}));
}

struct ServerSearchCase {
    const char* name;
    std::string arguments;  // after @searchkey
    std::vector<std::string> rows;
};

void PrintTo(const ServerSearchCase& c, std::ostream* os) { *os << c.name; }

class ServerSearchTest : public ObjectSearchTest, public ::testing::WithParamInterface<ServerSearchCase> {};

// Two tables and a view get extended properties. Both SearchA and searchView have values starting
// with "Stock", and SearchA and SearchB share the name Caption.
TEST_P(ServerSearchTest, TheServerAnswersTheSearch)
{
    RunOnServer("CREATE TABLE dbo.SearchA (a int)", kFixtureDatabase);
    RunOnServer("CREATE TABLE dbo.SearchB (a int)", kFixtureDatabase);
    RunOnServer("CREATE VIEW dbo.searchView AS SELECT 1 AS a", kFixtureDatabase);
    UndoAfterwards("DROP TABLE dbo.SearchA");
    UndoAfterwards("DROP TABLE dbo.SearchB");
    UndoAfterwards("DROP VIEW dbo.searchView");
    const struct {
        const char* name;
        const char* value;
        const char* kind;
        const char* object;
    } properties[] = {{"Caption", "Stock items", "table", "SearchA"},
                      {"Caption", "Orders", "table", "SearchB"},
                      {"Note", "Stock", "view", "searchView"}};
    for (const auto& p : properties) {
        // The level arguments name schema level 'user', owner 'dbo', then the object's kind and
        // name.
        const std::string where = std::string("'user', 'dbo', '") + p.kind + "', '" + p.object + "'";
        RunOnServer(std::string("EXEC sp_addextendedproperty '") + p.name + "', '" + p.value + "', " + where,
                    kFixtureDatabase);
        UndoAfterwards(std::string("EXEC sp_dropextendedproperty '") + p.name + "', " + where);
    }
    const ServerSearchCase& c = GetParam();
    EXPECT_EQ(Search("exec master.dbo.sp_MSobjsearch @searchkey = " + c.arguments), c.rows);
}

// The tail shared by the cases that search no property.
const std::string kSearchTail = ", @status = 1, @extpropname = NULL, @extpropvalue = NULL";

// Each case shows one argument at work. Case-insensitive 'search%' finds all three objects, while
// case-sensitive finds only the lowercase searchView. A hit limit of 2 stops after two rows.
// Caption finds the two tables, 'Stock%' finds SearchA and searchView but not SearchB ("Orders"),
// and an unknown property name finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ServerSearchTest,
    ::testing::Values(
        ServerSearchCase{"Pattern",
                         "N'search%', @objecttype = 1, @dbname = N'ExplorerFix', @casesensitive = 0, @hitlimit = 0" +
                             kSearchTail,
                         {"ExplorerFix|dbo|SearchA|user table", "ExplorerFix|dbo|SearchB|user table",
                          "ExplorerFix|dbo|searchView|view"}},
        ServerSearchCase{"CaseSensitive",
                         "N'search%', @objecttype = 1, @dbname = N'ExplorerFix', @casesensitive = 1, @hitlimit = 0" +
                             kSearchTail,
                         {"ExplorerFix|dbo|searchView|view"}},
        ServerSearchCase{"HitLimit",
                         "N'Search%', @objecttype = 1, @dbname = N'ExplorerFix', @casesensitive = 0, @hitlimit = 2" +
                             kSearchTail,
                         {"ExplorerFix|dbo|SearchA|user table", "ExplorerFix|dbo|SearchB|user table"}},
        ServerSearchCase{"PropertyName",
                         "N'%', @objecttype = 1, @dbname = N'ExplorerFix', @casesensitive = 0, @hitlimit = 0, "
                         "@status = 1, @extpropname = N'Caption', @extpropvalue = N'%'",
                         {"ExplorerFix|dbo|SearchA|user table", "ExplorerFix|dbo|SearchB|user table"}},
        ServerSearchCase{"PropertyValue",
                         "N'%', @objecttype = 1, @dbname = N'%', @casesensitive = 0, @hitlimit = 0, "
                         "@status = 1, @extpropname = N'%', @extpropvalue = N'Stock%'",
                         {"ExplorerFix|dbo|SearchA|user table", "ExplorerFix|dbo|searchView|view"}},
        ServerSearchCase{"PropertyNobodyHas",
                         "N'%', @objecttype = 1, @dbname = N'%', @casesensitive = 0, @hitlimit = 0, "
                         "@status = 1, @extpropname = N'Missing', @extpropvalue = N'%'",
                         {}}),
    [](const ::testing::TestParamInfo<ServerSearchCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace explorertest
