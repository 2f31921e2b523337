// Go To and the four exports of the Edit-Mode grid, driven through their
// dialogs as a user fills them in; every export is read back with a parser.
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/comctl/dialogs/commdlg.h"
#include "session/GoToDlg.h"
#include "session/QueryWindowMessages.h"
#include "tests/session/editmode/EditModeFixture.h"

namespace querytest {
namespace {

namespace fs = std::filesystem;

// A header row of column names, then the three rows SetUp inserted.
const EditRows kExportedRows = {{"id", "name", "qty"}, {"1", "a", "10"}, {"2", "b", "20"}, {"3", "c", "30"}};

// Read in binary so line ends reach the parsers as the export wrote them.
std::string EditExportFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

EditRows EditExportTextRows(const std::string& text)
{
    EditRows rows;
    std::istringstream lines(text);
    std::string line;
    // A trailing CR is dropped so files with CRLF line ends split the same way; each line is split
    // on tabs.
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> cells;
        std::istringstream fields(line);
        std::string cell;
        while (std::getline(fields, cell, '\t'))
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// The text of every element named `cell` under an element named `row`, row by row.
EditRows EditExportMarkupRows(xmlDoc* doc, const char* rowName, std::vector<const char*> cellNames)
{
    // The document is freed here, so callers must not use doc afterwards; a null document gives no
    // rows.
    EditRows rows;
    if (doc == nullptr)
        return rows;
    auto isOneOf = [&](const xmlChar* name) {
        for (const char* cell : cellNames)
            if (xmlStrcasecmp(name, BAD_CAST cell) == 0)
                return true;
        return false;
    };
    // Recursive through the generic lambda passing itself. A row element opens a new row, and a
    // cell's whole text is taken without descending into it. Cells met before any row are skipped.
    auto walk = [&](auto&& self, xmlNode* node) -> void {
        for (; node != nullptr; node = node->next) {
            if (node->type != XML_ELEMENT_NODE)
                continue;
            // Names are compared without regard to case, which HTML needs.
            if (xmlStrcasecmp(node->name, BAD_CAST rowName) == 0) {
                rows.emplace_back();
            } else if (isOneOf(node->name) && !rows.empty()) {
                xmlChar* text = xmlNodeGetContent(node);
                rows.back().emplace_back(reinterpret_cast<const char*>(text));
                xmlFree(text);
                continue;
            }
            self(self, node->children);
        }
    };
    walk(walk, xmlDocGetRootElement(doc));
    xmlFreeDoc(doc);
    return rows;
}

// Errors and warnings are silenced and no network is used; table rows are tr elements with th or
// td cells, so the header row counts as a row.
EditRows EditExportHtmlRows(const std::string& html)
{
    return EditExportMarkupRows(htmlReadMemory(html.data(), int(html.size()), "rows.html", "UTF-8",
                                               HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING),
                                "tr", {"th", "td"});
}

// The captions from the column list, then the cells of each row.
EditRows EditExportXmlRows(const std::string& xml)
{
    // The document is parsed once and used for both the captions and the rows;
    // EditExportMarkupRows frees it.
    xmlDoc* doc = xmlReadMemory(xml.data(), int(xml.size()), "rows.xml", nullptr, XML_PARSE_NONET);
    if (doc == nullptr)
        return {};
    std::vector<std::string> captions;
    // Only direct children of the root named columns are read; each element child gives its
    // caption attribute.
    for (xmlNode* node = xmlDocGetRootElement(doc)->children; node != nullptr; node = node->next)
        if (node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST "columns") == 0)
            for (xmlNode* column = node->children; column != nullptr; column = column->next)
                if (column->type == XML_ELEMENT_NODE) {
                    xmlChar* caption = xmlGetProp(column, BAD_CAST "caption");
                    captions.emplace_back(reinterpret_cast<const char*>(caption));
                    xmlFree(caption);
                }
    EditRows rows = EditExportMarkupRows(doc, "row", {"cell"});
    // The captions go first, matching the header row of kExportedRows.
    rows.insert(rows.begin(), captions);
    return rows;
}

// The first sheet of the workbook, read out of its zip by the system's unzip.
EditRows EditExportWorkbookRows(const fs::path& path)
{
    // unzip -p writes the member to standard output and its errors are discarded; the path is in
    // single quotes because the test folders contain spaces.
    const std::string command = "unzip -p '" + path.string() + "' xl/worksheets/sheet1.xml 2>/dev/null";
    std::string xml;
    // If the pipe cannot be opened, xml stays empty, parsing fails and no rows come back.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            xml.append(buffer, got);
        pclose(pipe);
    }
    // Sheet rows are row elements and cells are c elements.
    return EditExportMarkupRows(xmlReadMemory(xml.data(), int(xml.size()), "sheet.xml", nullptr, XML_PARSE_NONET),
                                "row", {"c"});
}

TEST_F(EditModeTest, GoToCountsRowsFromOneAndStopsAtTheLast)
{
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    const tw::grid::GridModel& model = Model(pView);
    // Typed numbers count from one and the focused row from zero: "2" gives row 1, "0" gives the
    // first row and "99" stops at the last row, 2.
    const std::pair<const char*, int> cases[] = {{"2", 1}, {"3", 2}, {"0", 0}, {"99", 2}, {"1", 0}};
    for (auto [typed, row] : cases) {
        SCOPED_TRACE(typed);
        // Queued before the command because Command does not return until the dialog has closed.
        Then(TypeAndPress(CGoToDlg::IDC_LINE, typed, IDOK));
        Command(pView, ID_RESULT_GOTO);
        EXPECT_EQ(StepsLeft(), 0u);
        EXPECT_EQ(model.Selection().Focused(), row);
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].caption, "Go To");
}

// The focus goes to the last row, 2, first, so a Go To that changed nothing can be told from one
// that moved to row 0.
TEST_F(EditModeTest, GoToCancelledOrRefusedLeavesTheRowWhereItWas)
{
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    Command(pView, ID_RESULT_LAST);
    Then(TypeAndPress(CGoToDlg::IDC_LINE, "1", IDCANCEL));
    Command(pView, ID_RESULT_GOTO);
    EXPECT_EQ(Model(pView).Selection().Focused(), 2);

    // A number past 32567 is refused by the dialog with the standard message, and it stays open.
    for (const char* typed : {"32568", "99999999999"}) {
        SCOPED_TRACE(typed);
        // Counted before the command so that exactly one new box is required.
        const size_t boxesBefore = BoxTexts().size();
        Then(TypeAndPress(CGoToDlg::IDC_LINE, typed, IDOK));
        Then(Press(IDOK));
        Then(Press(IDCANCEL));
        Command(pView, ID_RESULT_GOTO);
        EXPECT_EQ(StepsLeft(), 0u);
        EXPECT_EQ(BoxTexts().size(), boxesBefore + 1) << ::testing::PrintToString(BoxTexts());
        EXPECT_EQ(Model(pView).Selection().Focused(), 2);
    }
}

TEST_F(EditModeTest, EachExportWritesTheGridsRowsUnderTheNameGivenWithItsExtension)
{
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    // An edit not saved yet is what the grid shows, so it is what goes out.
    EditCell(pView, 0, "name", "a<&>");
    EditRows shown = kExportedRows;
    shown[1][1] = "a<&>";
    const fs::path folder = fs::current_path() / "edit exports";
    fs::create_directories(folder);
    struct ExportCase {
        UINT nID;
        const char* extension;
        std::function<EditRows(const fs::path&)> read;
    } cases[] = {
        {ID_RESULT_SAVE_TEXT, "txt", [](const fs::path& p) { return EditExportTextRows(EditExportFile(p)); }},
        {ID_RESULT_SAVE_HTML, "html", [](const fs::path& p) { return EditExportHtmlRows(EditExportFile(p)); }},
        {ID_RESULT_SAVE_XML, "xml", [](const fs::path& p) { return EditExportXmlRows(EditExportFile(p)); }},
        {ID_RESULT_SAVE_EXCEL, "xls", [](const fs::path& p) { return EditExportWorkbookRows(p); }},
    };
    for (const ExportCase& c : cases) {
        SCOPED_TRACE(c.extension);
        // Typed without an extension; the command id keeps the four names apart.
        const fs::path typed = folder / ("rows " + std::to_string(c.nID));
        // edt1 is the file dialog's name field.
        Then(TypeAndPress(edt1, typed.string(), IDOK));
        Command(pView, c.nID);
        EXPECT_EQ(StepsLeft(), 0u);
        fs::path written = typed;
        // The file is expected under the typed name plus the format's extension, for example "rows
        // ….txt".
        written += std::string(".") + c.extension;
        ASSERT_TRUE(fs::exists(written));
        EXPECT_EQ(c.read(written), shown);
    }
}

// The workbook is written under the name the dialog gave, which is the one
// it asked about replacing: whatever extension was typed, none added but the
// dialog's own to a name without one.
TEST_F(EditModeTest, AWorkbookIsWrittenUnderTheNameTheDialogAskedAbout)
{
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    const fs::path folder = fs::current_path() / "edit workbooks";
    fs::create_directories(folder);
    struct WorkbookCase {
        const char* typed;
        const char* written;
        bool exists;  // there before, so the dialog asks about replacing it
    } cases[] = {
        {"old.xls", "old.xls", true},
        {"OLD2.XLS", "OLD2.XLS", false},
        {"book.xlsx", "book.xlsx", false},
        {"plain", "plain.xls", true},
        {"chart.xlc", "chart.xlc", false},
    };
    for (const WorkbookCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // A file already there makes the dialog ask about replacing it, so a Yes step is queued
        // for it below.
        if (c.exists)
            std::ofstream(folder / c.written) << "older";
        // Cleared so BoxTexts holds only this case's boxes.
        seen.clear();
        Then(TypeAndPress(edt1, (folder / c.typed).string(), IDOK));
        if (c.exists)
            Then(Press(IDYES));
        Command(pView, ID_RESULT_SAVE_EXCEL);
        EXPECT_EQ(StepsLeft(), 0u);
        // For "plain" the question names plain.xls, the name the dialog completed; names with an
        // extension are asked about as typed.
        EXPECT_EQ(BoxTexts(), c.exists ? std::vector<std::string>{std::string(c.written) +
                                                                  " already exists.\nDo you want to replace it?"}
                                       : std::vector<std::string>{});
        ASSERT_TRUE(fs::exists(folder / c.written));
        EXPECT_EQ(EditExportWorkbookRows(folder / c.written), kExportedRows);
        // Checks that no second extension was added to the name, for example no old.xlsx beside
        // old.xls.
        EXPECT_FALSE(fs::exists(folder / (std::string(c.written) + "x")));
    }
}

TEST_F(EditModeTest, AnExportOverAnExistingFileAsksAndNoOrCancelWritesNothing)
{
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    const fs::path path = fs::current_path() / "kept.txt";
    // The old content is checked below to show that No and Cancel left the file untouched.
    std::ofstream(path) << "kept";

    // No to the question leaves the dialog open; Cancel then ends it.
    Then(TypeAndPress(edt1, path.string(), IDOK));
    Then(Press(IDNO));
    Then(Press(IDCANCEL));
    Command(pView, ID_RESULT_SAVE_TEXT);
    EXPECT_EQ(StepsLeft(), 0u);
    ASSERT_EQ(BoxTexts().size(), 1u);
    // The question names the file without its folder.
    EXPECT_EQ(BoxTexts()[0], "kept.txt already exists.\nDo you want to replace it?");
    EXPECT_EQ(EditExportFile(path), "kept");

    Then(TypeAndPress(edt1, path.string(), IDOK));
    // Yes replaces the file, which then holds the grid's rows.
    Then(Press(IDYES));
    Command(pView, ID_RESULT_SAVE_TEXT);
    EXPECT_EQ(EditExportTextRows(EditExportFile(path)), kExportedRows);
}

TEST_F(EditModeTest, TheToolbarFollowsTheRowCount)
{
    struct Case {
        const char* where;
        bool moves;
        bool exports;
    } cases[] = {{"id > 0", true, true}, {"id = 1", false, true}, {"id = 0", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        CVelQryEditModeView* pView = ExecuteEditMode("select * from " + table + " where " + c.where);
        ASSERT_NE(pView, nullptr);
        // WM_KICKIDLE makes the view's toolbar run its update handlers now, not at the next idle
        // time.
        pView->SendMessage(WM_KICKIDLE, 0, 0);
        CKtvPToolBar& bar = pView->m_wndToolBar;
        for (UINT nID : {ID_RESULT_FIRST, ID_RESULT_NEXT, ID_RESULT_PREVIOUS, ID_RESULT_LAST})
            EXPECT_EQ(!(bar.GetButtonStyle(bar.CommandToIndex(nID)) & TBBS_DISABLED), c.moves) << nID;
        for (UINT nID : {ID_RESULT_SAVE_HTML, ID_RESULT_SAVE_TEXT, ID_RESULT_SAVE_EXCEL, ID_RESULT_SAVE_XML})
            EXPECT_EQ(!(bar.GetButtonStyle(bar.CommandToIndex(nID)) & TBBS_DISABLED), c.exports) << nID;
        // The grid's own commands have no condition.
        for (UINT nID : {32855u, 32856u, 32857u, 32858u})
            EXPECT_FALSE(bar.GetButtonStyle(bar.CommandToIndex(nID)) & TBBS_DISABLED) << nID;
    }
}

// The grid's toolbar acts on its grid whichever editor tab is in front and
// wherever the keyboard is: after the user went to the Batch tab and came
// back to the Edit-Mode text, its buttons are as live as when the grid
// opened.
TEST_F(EditModeTest, TheToolbarStaysLiveWhileAnotherEditorHasTheKeyboard)
{
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    CVelQryView* pQuery = window->m_pQueryView;
    struct Case {
        const char* where;
        int tab;
        CVelQryBactchView* editor;
    } cases[] = {{"the Batch tab", pQuery->m_nBatchTab, pQuery->GetBatchView()},
                 {"back on the Edit-Mode text", pQuery->m_nEditModeTab, pQuery->GetEditModeView()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        pQuery->SetActiveView(c.tab);
        c.editor->GetEditCtrl()->SetFocus();
        // The messages are pumped and one idle pass is run, as the application would, so the
        // toolbar updates with the other editor focused.
        PumpApp();
        tw::test::App().OnIdle(0);
        CKtvPToolBar& bar = pView->m_wndToolBar;
        for (UINT nID : {32855u, 32856u, 32857u, 32858u, UINT(ID_RESULT_LAST), UINT(ID_RESULT_SAVE_TEXT)})
            EXPECT_FALSE(bar.GetButtonStyle(bar.CommandToIndex(nID)) & TBBS_DISABLED) << nID;
    }
}

TEST_F(EditModeTest, TheResultMenuOfTheMainWindowMovesTheEditGrid)
{
    CVelQryEditModeView* pView = OpenTable();
    ASSERT_NE(pView, nullptr);
    // Sent to the main window, not the view, to show the Result commands reach the grid from
    // there: Last focuses row 2, then Previous focuses row 1.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_RESULT_LAST, 0), 0);
    Pump();
    EXPECT_EQ(Model(pView).Selection().Focused(), 2);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_RESULT_PREVIOUS, 0), 0);
    Pump();
    EXPECT_EQ(Model(pView).Selection().Focused(), 1);
}

}  // namespace
}  // namespace querytest
