/*
 * Checks CXmlWriter and CXmlElement against the files they leave on disk. Text given to the writer
 * reaches its path only when Close or the destructor runs, prefixed by an XML declaration and
 * CRLF. A discarded or failed write leaves any old file as it was. Elements take a depth change as
 * their second argument, and the expected text shows the indent following the depth at one space
 * per level.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/app/AppTestFiles.h"
#include "app/XmlElement.h"
#include "app/XmlWriter.h"

namespace {


TEST(XmlWriterTest, DeclarationFirstThenElementsIndentedByTheirDepth)
{
    CXmlWriter writer;
    writer.SetFilePath("doc.xml");
    CXmlElement registry("registry");
    ASSERT_TRUE(registry.WriteStartTag(&writer, 1, TRUE, TRUE));
    CXmlElement key("k");
    key.SetAttribute("name", "first");
    key.SetAttribute("name", "A");  // replaces the first value
    key.SetAttribute("other", "B");
    ASSERT_TRUE(key.WriteStartTag(&writer, 1, TRUE, TRUE));
    CXmlElement value("v");
    value.SetAttribute("name", "n");
    // The empty element is indented one level past k, at three spaces, but leaves the depth where
    // it was. So </k> below is still written at two spaces before the depth falls to one.
    ASSERT_TRUE(value.WriteEmptyElement(&writer, 1, TRUE, TRUE));
    // With both flags FALSE the element gets no indent and no CRLF, which is why the expected text
    // runs it straight into "  </k>".
    ASSERT_TRUE(value.WriteEmptyElement(&writer, 1, FALSE, FALSE));
    ASSERT_TRUE(key.WriteEndTag(&writer, -1, TRUE, TRUE));
    ASSERT_TRUE(registry.WriteEndTag(&writer, -1, TRUE, TRUE));
    EXPECT_EQ(writer.GetDepth(), 0);
    // A path set after writing has begun does not move the output: the file still goes to doc.xml,
    // and ignored.xml is never made.
    writer.SetFilePath("ignored.xml");
    EXPECT_TRUE(writer.Close());

    EXPECT_EQ(apptest::FileText("doc.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              " <registry>\r\n"
              "  <k name=\"A\" other=\"B\">\r\n"
              "   <v name=\"n\"/>\r\n"
              "<v name=\"n\"/>"
              "  </k>\r\n"
              " </registry>\r\n");
    EXPECT_FALSE(std::filesystem::exists("ignored.xml"));
}

TEST(XmlWriterTest, FileAppearsOnlyWhenClosedAndADiscardedOneKeepsTheOld)
{
    { std::ofstream("keep.xml") << "old"; }
    CXmlWriter writer;
    writer.SetFilePath("keep.xml");
    // Write succeeds but touches nothing on disk yet; the old text stays until Close.
    ASSERT_TRUE(writer.Write("<new/>"));
    EXPECT_EQ(apptest::FileText("keep.xml"), "old");
    // After Discard, Close reports FALSE, keeps the old file and leaves no keep.xml.tmp beside it.
    writer.Discard();
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(apptest::FileText("keep.xml"), "old");
    EXPECT_FALSE(std::filesystem::exists("keep.xml.tmp"));

    // The same writer may write the file again after a Close.
    ASSERT_TRUE(writer.Write("<new/>"));
    EXPECT_TRUE(writer.Close());
    // The declaration is written again for the new run, and no CRLF follows the last text written.
    EXPECT_EQ(apptest::FileText("keep.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<new/>");
}

// A store kept behind a symbolic link is written into the file the link
// leads to; a link to nothing fails and makes no file.
TEST(XmlWriterTest, ALinkStaysALinkAndItsFileTakesTheText)
{
    namespace fs = std::filesystem;
    const struct {
        const char* name;
        const char* leadsTo;
        bool written;
    } cases[] = {{"a link to its file", "real.xml", true}, {"a link to a file that is gone", "gone.xml", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove("linked.xml");
        fs::remove("gone.xml");
        { std::ofstream("real.xml") << "old"; }
        // In the second case the link points at a file that does not exist, so Close must fail
        // rather than create gone.xml.
        fs::create_symlink(c.leadsTo, "linked.xml");
        CXmlWriter writer;
        writer.SetFilePath("linked.xml");
        writer.Write("<new/>");
        EXPECT_EQ(writer.Close() != FALSE, c.written);
        // This holds in both cases: the writer writes through the link and never replaces it with
        // a plain file.
        EXPECT_TRUE(fs::is_symlink("linked.xml")) << "the link was replaced by a file";
        EXPECT_EQ(apptest::FileText("real.xml"),
                  c.written ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<new/>" : "old");
        EXPECT_FALSE(fs::exists("gone.xml"));
    }
}

TEST(XmlWriterTest, DestructorCompletesTheFile)
{
    {
        CXmlWriter writer;
        writer.SetFilePath("auto.xml");
        ASSERT_TRUE(writer.Write("<a/>"));
    }
    // Leaving scope without a Close still produces the complete file, declaration included.
    EXPECT_EQ(apptest::FileText("auto.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a/>");
}

TEST(XmlWriterTest, FileThatCannotBeCreatedFailsEveryWrite)
{
    CXmlWriter writer;
    // The folder does not exist, so the file cannot be made. Each Write then fails, Close fails
    // too, GetError keeps ERROR_PATH_NOT_FOUND, and no folder is created along the way.
    writer.SetFilePath("no-such-folder/x.xml");
    EXPECT_FALSE(writer.Write("<a/>"));
    EXPECT_FALSE(writer.Write("<b/>"));
    EXPECT_FALSE(writer.Close()) << "a file never made is not complete";
    EXPECT_EQ(writer.GetError(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(std::filesystem::exists("no-such-folder"));
}

}  // namespace
