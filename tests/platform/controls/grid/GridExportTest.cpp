/*
 * Builds a small GridModel, runs GridExport's XML, HTML and text writers over it and reads each
 * result back the way a consumer of that format would. XML is parsed strictly with libxml2, and
 * every cell and caption is compared with the value the grid holds, with base64 decoded wherever
 * an element carries an encoding attribute. HTML goes through libxml2's lenient HTML parser and is
 * also searched as raw text for the exact character references written. The fixture gives two
 * string columns over two rows, while the value tests build their own models. Collect, ContentOf,
 * CellValue and FromBase64 walk the parsed tree and recover the values.
 */
#include <gtest/gtest.h>

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <string>
#include <vector>

#include "platform/controls/grid/GridExport.h"

namespace tw::grid {
namespace {

std::string ContentOf(xmlNode* node)
{
    // xmlNodeGetContent joins the text of all descendants into a new buffer, or returns null; null
    // becomes "", so an empty element and one with no text read the same, and the copy is taken
    // before the buffer is freed.
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

// Gathers 6 bits per digit and emits a byte whenever 8 or more are pending; characters outside the
// alphabet, such as '=' padding and whitespace, are skipped. For "QQ==": Q is 16, then 16<<6|16 =
// 1040 with 12 bits, which emits (1040>>4)&0xFF = 65 ('A') and drops the last 4 bits.
std::string FromBase64(const std::string& text)
{
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    unsigned value = 0;
    int bits = 0;
    for (char c : text) {
        const size_t digit = digits.find(c);
        if (digit == std::string::npos)
            continue;
        // Older bits keep shifting left and fall off the unsigned, but only the byte just below
        // the pending bits is ever read.
        value = (value << 6) | unsigned(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(char((value >> bits) & 0xFF));
        }
    }
    return bytes;
}

// A cell's value as a reader of the file takes it: its text, decoded when it is marked base64.
std::string CellValue(xmlNode* cell)
{
    xmlChar* encoding = xmlGetProp(cell, BAD_CAST "encoding");
    const bool base64 = encoding && xmlStrcmp(encoding, BAD_CAST "base64") == 0;
    xmlFree(encoding);
    return base64 ? FromBase64(ContentOf(cell)) : ContentOf(cell);
}

// Every element of the given name, depth first, with its text.
void Collect(xmlNode* node, const char* name, std::vector<xmlNode*>& found)
{
    // Siblings are walked in a loop and children by recursion, so matches come out in document
    // order; the tests rely on this when they index cells by row and column.
    for (; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0)
            found.push_back(node);
        Collect(node->children, name, found);
    }
}

// Text that markup must escape, a null cell, a control character and UTF-8.
class GridExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fields come first because columns bind to them by fieldName. Cells read back row by row:
        // cells[0] is the Expr of row one, cells[1] its null Note, cells[2] the bell value and
        // cells[3] "größe".
        model.Dataset().AddField({"Expr", FieldType::String, 40});
        model.Dataset().AddField({"Note", FieldType::String, 40});
        for (const char* field : {"Expr", "Note"}) {
            // Add returns the new column's index, and Item turns it into a pointer that can be
            // configured.
            GridColumn* column = model.Columns().Item(model.Columns().Add());
            column->fieldName = field;
            column->caption = std::string(field) + " <&\">";
        }
        model.Dataset().Append({"a < b && \"c\" > d", std::nullopt});
        model.Dataset().Append({"bell\x07", "größe"});
    }
    GridModel model;
};

TEST_F(GridExportTest, XmlParsesStrictlyAndGivesBackEveryCell)
{
    const std::string xml = GridExport::Xml(model);
    // Any ill-formed markup makes xmlReadMemory return null, and the assertion then prints the
    // whole XML. NONET keeps the parser off the network.
    xmlDoc* doc = xmlReadMemory(xml.data(), int(xml.size()), "rows.xml", nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR);
    ASSERT_NE(doc, nullptr) << xml;
    std::vector<xmlNode*> columns, rows, cells;
    xmlNode* root = xmlDocGetRootElement(doc);
    Collect(root, "column", columns);
    Collect(root, "row", rows);
    Collect(root, "cell", cells);
    ASSERT_EQ(columns.size(), 2u);
    xmlChar* caption = xmlGetProp(columns[0], BAD_CAST "caption");
    EXPECT_STREQ(reinterpret_cast<const char*>(caption), "Expr <&\">");
    xmlFree(caption);
    EXPECT_EQ(rows.size(), 2u);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(ContentOf(cells[0]), "a < b && \"c\" > d");
    // A null cell is marked by null="true" rather than left as empty text, so it stays distinct
    // from an empty string.
    xmlChar* null = xmlGetProp(cells[1], BAD_CAST "null");
    EXPECT_STREQ(reinterpret_cast<const char*>(null), "true");
    xmlFree(null);
    // BEL cannot appear in XML 1.0 text, even as a reference, so this cell is read through
    // CellValue, which decodes it if the writer marked it base64.
    EXPECT_EQ(CellValue(cells[2]), "bell\x07");
    EXPECT_EQ(ContentOf(cells[3]), "größe");
    xmlFreeDoc(doc);
}

// Each value, and each column's name, reads back from the XML as the grid
// holds it: line ends, every control character, bytes that are not UTF-8.
TEST(GridExportValuesTest, EveryValueReadsBackFromTheXmlAsTheGridHoldsIt)
{
    // The string(…, 9) constructor keeps the embedded NUL, which a plain literal would cut off.
    // The list also holds a lone CR, which a parser turns into LF unless it is escaped, a stray
    // 0xC3 byte that is not UTF-8, U+FFFE, which XML forbids, and a four-byte character.
    std::vector<std::string> values = {"a\r\nb", "a\rb", "a\nb", "\r", "tab\there", "  spaced  ", "größe \xF0\x9D\x84\x9E",
                                       std::string("nul\0after", 9), "\x7F", "bad \xC3 utf-8", "\xEF\xBF\xBE"};
    // This covers every code from 0x01 to 0x1F, including the tab, LF and CR that XML does allow.
    for (int c = 1; c < 0x20; ++c)
        values.push_back("x" + std::string(1, char(c)) + "y");
    GridModel model;
    for (const char* field : {"Value", "Caption"})
        model.Dataset().AddField({field, FieldType::String, 40});
    for (const std::string& name : {std::string("Value"), std::string("Caption")}) {
        GridColumn* column = model.Columns().Item(model.Columns().Add());
        column->fieldName = name;
        // Caption attributes face attribute-value normalization, so a raw tab or line end would
        // read back as a space.
        column->caption = name == "Value" ? "line\r\nbreak\tand tab" : "bell\x07";
    }
    for (const std::string& value : values)
        model.Dataset().Append({value, "-"});
    const std::string xml = GridExport::Xml(model);
    xmlDoc* doc = xmlReadMemory(xml.data(), int(xml.size()), "rows.xml", nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR);
    ASSERT_NE(doc, nullptr) << xml;
    std::vector<xmlNode*> columns, cells;
    Collect(xmlDocGetRootElement(doc), "column", columns);
    Collect(xmlDocGetRootElement(doc), "cell", cells);
    ASSERT_EQ(columns.size(), 2u);
    const std::string captions[] = {"line\r\nbreak\tand tab", "bell\x07"};
    for (size_t i = 0; i < 2; ++i) {
        xmlChar* caption = xmlGetProp(columns[i], BAD_CAST "caption");
        xmlChar* encoding = xmlGetProp(columns[i], BAD_CAST "encoding");
        const std::string read = reinterpret_cast<const char*>(caption);
        // A caption with no encoding attribute is compared as the parser returned it.
        EXPECT_EQ(encoding ? FromBase64(read) : read, captions[i]);
        xmlFree(caption);
        xmlFree(encoding);
    }
    // Each row gives two cells, its value and then its "-" caption field, so row i's value sits at
    // cells[2 * i].
    ASSERT_EQ(cells.size(), 2 * values.size());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(CellValue(cells[2 * i]), values[i]) << ::testing::PrintToString(values[i]);
    xmlFreeDoc(doc);
}

// In the page every value is what a reader of HTML takes it for: control
// characters as references (a CR written raw would read as a line feed),
// and cells keep their line breaks and spaces when shown.
TEST(GridExportValuesTest, TheHtmlWritesLineEndsAndControlCharactersAsTheyAre)
{
    // written is the exact substring expected in the raw page: a CR and other control characters
    // as decimal references, while LF and tab stay raw.
    struct HtmlCase {
        std::string value;
        std::string written;
    } cases[] = {
        {"a\r\nb", "<td>a&#13;\nb</td>"},
        {"a\rb", "<td>a&#13;b</td>"},
        {"tab\there", "<td>tab\there</td>"},
        {"x\x07y", "<td>x&#7;y</td>"},
        {"x\x1By", "<td>x&#27;y</td>"},
        {"x\x7Fy", "<td>x&#127;y</td>"},
    };
    GridModel model;
    model.Dataset().AddField({"Value", FieldType::String, 40});
    model.Columns().Item(model.Columns().Add())->fieldName = "Value";
    for (const HtmlCase& c : cases)
        model.Dataset().Append({c.value});
    const std::string html = GridExport::Html(model);
    EXPECT_NE(html.find("white-space: pre-wrap"), std::string::npos);
    for (const HtmlCase& c : cases)
        EXPECT_NE(html.find(c.written), std::string::npos) << ::testing::PrintToString(c.value) << html;
    htmlDocPtr doc = htmlReadMemory(html.data(), int(html.size()), "rows.html", "UTF-8",
                                    HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    ASSERT_NE(doc, nullptr);
    std::vector<xmlNode*> cells;
    Collect(xmlDocGetRootElement(doc), "td", cells);
    // With a single column there is one td per row.
    ASSERT_EQ(cells.size(), std::size(cases));
    // The parser here keeps what XML could hold too: the line ends and the tab.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(ContentOf(cells[i]), cases[i].value) << ::testing::PrintToString(cases[i].value);
    xmlFreeDoc(doc);
}

TEST_F(GridExportTest, HtmlTableHoldsTheCaptionsAndCells)
{
    const std::string html = GridExport::Html(model);
    htmlDocPtr doc = htmlReadMemory(html.data(), int(html.size()), "rows.html", "UTF-8",
                                    HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    ASSERT_NE(doc, nullptr);
    std::vector<xmlNode*> heads, cells;
    Collect(xmlDocGetRootElement(doc), "th", heads);
    Collect(xmlDocGetRootElement(doc), "td", cells);
    ASSERT_EQ(heads.size(), 2u);
    // Parsing turns the escaped caption back into its raw characters.
    EXPECT_EQ(ContentOf(heads[1]), "Note <&\">");
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(ContentOf(cells[0]), "a < b && \"c\" > d");
    // The null cell is written as an empty td.
    EXPECT_EQ(ContentOf(cells[1]), "");
    EXPECT_EQ(ContentOf(cells[3]), "größe");
    xmlFreeDoc(doc);
}

TEST_F(GridExportTest, TextHasACaptionLineThenOneLinePerRow)
{
    // Fields are separated by tabs and rows end in CRLF. A field with a double quote is quoted and
    // its quotes doubled, a null cell is written empty, and "bell\x07" and "größe" go out
    // unquoted.
    EXPECT_EQ(GridExport::Text(model), "\"Expr <&\"\">\"\t\"Note <&\"\">\"\r\n"
                                       "\"a < b && \"\"c\"\" > d\"\t\r\n"
                                       "bell\x07\tgröße\r\n");
}

TEST_F(GridExportTest, AHiddenColumnIsLeftOutOfEveryExport)
{
    // With Expr hidden, the null Note leaves an empty line, and "Expr" must not appear anywhere in
    // the markup, in a caption or in a field name.
    model.Columns().Item(0)->visible = false;
    EXPECT_EQ(GridExport::Text(model), "\"Note <&\"\">\"\r\n\r\ngröße\r\n");
    for (const std::string& markup : {GridExport::Html(model), GridExport::Xml(model)}) {
        EXPECT_EQ(markup.find("Expr"), std::string::npos) << markup;
        EXPECT_NE(markup.find("größe"), std::string::npos);
    }
}

}  // namespace
}  // namespace tw::grid
