/*
 * Checks that GridWorkbook::Write saves an xlsx workbook whose first sheet holds the column
 * captions and then the data rows. It also checks that the sheet leaves null cells out, stores a
 * value as a number only when it is written in plain form, and reports an unwritable path as a
 * failure. Each test reads the written zip back through the system's unzip and parses the sheet
 * XML with libxml2 into "ref=value" strings. The fixture gives the model two string fields, each
 * with a captioned column, and skips when unzip is missing.
 */
#include <gtest/gtest.h>

#include <libxml/parser.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/controls/grid/GridWorkbook.h"

namespace tw::grid {
namespace {

// One member of the workbook's zip, by the system's unzip; empty when absent.
std::string ZipMember(const std::string& zip, const std::string& member)
{
    // Error output is dropped, so a missing member or zip gives an empty string rather than a
    // message.
    const std::string command = "unzip -p '" + zip + "' '" + member + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t got;
        // fread returns 0 at the end of the pipe, which ends the loop.
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        pclose(pipe);
    }
    return out;
}

// The cells of a sheet, row by row, with their inline text ("" for none); a
// cell the sheet keeps as a number has "#" before its value.
std::vector<std::vector<std::string>> SheetCells(const std::string& xml)
{
    std::vector<std::vector<std::string>> rows;
    // A malformed or empty sheet gives a null document, and the function then returns no rows.
    xmlDoc* doc = xmlReadMemory(xml.data(), int(xml.size()), "sheet.xml", nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR);
    if (!doc)
        return rows;
    auto walk = [&](auto&& self, xmlNode* node) -> void {
        for (; node; node = node->next) {
            if (node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST "row") == 0)
                rows.emplace_back();
            // A cell is only counted once a row has started, so cells outside any row are ignored.
            if (node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST "c") == 0 && !rows.empty()) {
                xmlChar* text = xmlNodeGetContent(node);
                xmlChar* ref = xmlGetProp(node, BAD_CAST "r");
                xmlChar* type = xmlGetProp(node, BAD_CAST "t");
                // A cell without a "t" attribute is one the sheet keeps as a number: B2 with
                // content 12 gives "B2=#12".
                rows.back().push_back(std::string(reinterpret_cast<const char*>(ref)) + "=" +
                                      (type == nullptr ? "#" : "") + reinterpret_cast<const char*>(text));
                xmlFree(type);
                xmlFree(ref);
                xmlFree(text);
                // The cell's content is already gathered, so its children are not walked.
                continue;
            }
            self(self, node->children);
        }
    };
    // The lambda takes itself as `self` because a lambda cannot name itself to recurse.
    walk(walk, xmlDocGetRootElement(doc));
    xmlFreeDoc(doc);
    return rows;
}

class GridWorkbookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (system("command -v unzip > /dev/null") != 0)
            GTEST_SKIP() << "unzip is not installed";
        // These captions become row 1 of the sheet, as "The Name" and "The Size".
        for (const char* field : {"Name", "Size"}) {
            model.Dataset().AddField({field, FieldType::String, 20});
            GridColumn* column = model.Columns().Item(model.Columns().Add());
            column->fieldName = field;
            column->caption = std::string("The ") + field;
        }
    }
    GridModel model;
};

TEST_F(GridWorkbookTest, SheetHoldsTheCaptionsThenTheRowsLeavingNullCellsOut)
{
    model.Dataset().Append({"orders & <items>", "12"});
    // The null Name cell is left out, so row 3 holds only B3, which also carries non-ASCII text.
    model.Dataset().Append({std::nullopt, "größe"});
    std::string error;
    ASSERT_TRUE(GridWorkbook::Write(model, "rows.xlsx", error)) << error;
    const auto rows = SheetCells(ZipMember("rows.xlsx", "xl/worksheets/sheet1.xml"));
    const std::vector<std::vector<std::string>> expected{
        {"A1=The Name", "B1=The Size"},
        {"A2=orders & <items>", "B2=#12"},
        {"B3=größe"},
    };
    EXPECT_EQ(rows, expected);
}

// Numbers are stored as numbers, so that the sheet sums and sorts them;
// text that only looks like a number keeps what it says.
TEST_F(GridWorkbookTest, NumbersAreStoredAsNumbersAndCodesAsText)
{
    const struct {
        const char* text;
        const char* cell;
    } cases[] = {
        {"42", "#42"},
        {"-7", "#-7"},
        {"0", "#0"},
        {"2.9900", "#2.99"},
        {"-0.5", "#-0.5"},
        {"1.5e+10", "#15000000000"},
        {"007", "007"},
        {"+1", "+1"},
        {"1.", "1."},
        {".5", ".5"},
        {"12 34", "12 34"},
        {"1234567890123456789", "1234567890123456789"},
        {"2024-01-05", "2024-01-05"},
        {"0x0A", "0x0A"},
        {"inf", "inf"},
    };
    for (const auto& c : cases)
        model.Dataset().Append({c.text, "x"});
    std::string error;
    ASSERT_TRUE(GridWorkbook::Write(model, "numbers.xlsx", error)) << error;
    const auto rows = SheetCells(ZipMember("numbers.xlsx", "xl/worksheets/sheet1.xml"));
    // The extra row is the caption row.
    ASSERT_EQ(rows.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(rows[i + 1].front(), "A" + std::to_string(i + 2) + "=" + cases[i].cell) << cases[i].text;
}

TEST_F(GridWorkbookTest, AnUnwritablePathIsReportedAsAFailure)
{
    std::string error;
    // The folder does not exist, so Write must fail and fill `error`.
    EXPECT_FALSE(GridWorkbook::Write(model, "no-such-folder/rows.xlsx", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace tw::grid
