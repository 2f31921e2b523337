// A query window's script in a file: opening fills the Batch editor only, and
// saving writes it back as it was read.
#include "tests/session/querywindow/QueryWindowFixture.h"

#include <fstream>
#include <iterator>

#include "platform/mfc/CDocument.h"
#include "session/TarnwickDoc.h"

namespace querytest {
namespace {

std::string FileBytes(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class QueryWindowFile : public QueryWindowTest {};

TEST_F(QueryWindowFile, AScriptSavedAndReopenedKeepsItsBytesAndFillsOnlyTheBatchEditor)
{
    const std::string script = "select 1\r\n-- a comment\r\nselect 'two'\r\n";
    {
        std::ofstream file("script.sql", std::ios::binary);
        file << script;
    }
    CDocument* pDoc = window->m_pQueryView->GetDocument();
    ASSERT_TRUE(pDoc->OnOpenDocument("script.sql"));
    CString batch = window->m_pQueryView->GetBatchView()->GetEditCtrl()->GetText();
    batch.Replace("\r\n", "\n");
    EXPECT_EQ(std::string(batch), "select 1\n-- a comment\nselect 'two'\n");
    EXPECT_EQ(window->m_pQueryView->GetEditModeView()->GetEditCtrl()->GetTextLength(), 0);

    ASSERT_TRUE(pDoc->DoSave("copy.sql", TRUE));
    EXPECT_EQ(FileBytes("copy.sql"), script);
}

// Save As on a query never saved offers the window's own name, not its
// whole title with the server and the batch run last.
TEST_F(QueryWindowFile, SaveAsOffersTheWindowsOwnNameAlone)
{
    RunBatch(window, "select db_name() as here\n");
    auto* pDoc = dynamic_cast<CTarnwickDoc*>(window->m_pQueryView->GetDocument());
    ASSERT_NE(pDoc, nullptr);
    const CString title = pDoc->GetTitle();
    ASSERT_EQ(title.Find(" - (select"), title.Find(" - (")) << title;
    const CString name = pDoc->ProposedFileName();
    EXPECT_EQ(name.Left(9), "Untitled_") << name;
    EXPECT_EQ(name.FindOneOf(" ()"), -1) << name;
    EXPECT_EQ(pDoc->GetTitle(), title) << "the window keeps its title";
}

}  // namespace
}  // namespace querytest
