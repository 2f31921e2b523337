// Printing a view: the pages reach the printer's PDF once each with their
// number and drawing rectangle, the dialog's range chooses them, a cancelled
// dialog prints nothing, and Cancel in the "Printing" window abandons the job.
#include <filesystem>

#include "platform/win32/gdi/PrinterDC.h"
#include "platform/win32/user/PaintSelfCheck.h"
#include "tests/platform/mfc/print/PagesView.h"
#include "tests/platform/mfc/print/PrintTest.h"

namespace fs = std::filesystem;

namespace tw::mfc::print_test {
namespace {

// Fixture whose SetUp fills in doc and viewClass before calling PrintTest::SetUp, clears the
// previous Report.pdf, and answers the file-name question with Return by default so a direct print
// runs unattended.
class PrintJobTest : public PrintTest {
protected:
    void SetUp() override
    {
        // The typed pointer is kept so tests can set pages and lastPageFoundWhilePrinting; doc
        // points at the same object.
        pagesDoc = new PagesDoc;
        pagesDoc->SetTitle("Report");
        doc = pagesDoc;
        viewClass = RUNTIME_CLASS(PagesView);

        PrintTest::SetUp();
        // Without this a PDF left by an earlier test would make the page counts and the
        // non-existence checks meaningless.
        fs::remove(Pdf());
        // The printer that writes files asks for the file: its offer is taken.
        OnIdle([&](HWND, int) { Key(VK_RETURN); });
        view = static_cast<PagesView*>(frame->GetActiveView());
        // Falls back to the pane window at AFX_IDW_PANE_FIRST when the frame reports no active
        // view.
        if (!view)
            view = static_cast<PagesView*>(CWnd::FromHandlePermanent(GetDlgItem(frameHwnd, AFX_IDW_PANE_FIRST)));
    }
    // Page numbers in the order the view printed them, dropping the rectangles and flags, so a
    // whole job compares as one vector.
    std::vector<UINT> PagesPrinted() const
    {
        std::vector<UINT> pages;
        for (const auto& p : view->printed)
            pages.push_back(p.page);
        return pages;
    }
    // The file the PDF printer is expected to offer: the document title "Report" plus .pdf in the
    // current directory.
    static std::string Pdf() { return (fs::current_path() / "Report.pdf").string(); }

    PagesDoc* pagesDoc = nullptr;
    PagesView* view = nullptr;
};

TEST_F(PrintJobTest, ADirectPrintWritesEveryPageWithItsNumberAndTheWholePrintableArea)
{
    ASSERT_NE(view, nullptr);
    view->PrintNow(ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(PagesPrinted(), (std::vector<UINT>{1, 2, 3}));
    // Each hook once in this order; the expected list has no per-page entry.
    EXPECT_EQ(view->steps, (std::vector<std::string>{"prepare", "begin", "end"}));
    EXPECT_EQ(PdfPageCount(Pdf()), 3);
    // A separate DC on the same printer gives the HORZRES by VERTRES rectangle each page's
    // rectDraw must equal; it is deleted before the checks.
    HDC printer = CreateDC(nullptr, tw::gdi::kPdfPrinterName, nullptr, nullptr);
    const CRect printable(0, 0, GetDeviceCaps(printer, HORZRES), GetDeviceCaps(printer, VERTRES));
    DeleteDC(printer);
    for (const auto& page : view->printed) {
        EXPECT_EQ(page.rectDraw, printable) << "page " << page.page;
        EXPECT_FALSE(page.preview);
        EXPECT_TRUE(page.dcPrinting) << "page " << page.page;
    }
    EXPECT_TRUE(IsWindowEnabled(frameHwnd)) << "the main window is given back";
}

TEST_F(PrintJobTest, OnlyThePrinterDcIsPreparedAsPrinting)
{
    ASSERT_NE(view, nullptr);
    // InvalidateRect then UpdateWindow forces a paint now, so prepared holds at least one screen
    // entry before printing.
    view->InvalidateRect(nullptr);
    view->UpdateWindow();
    ASSERT_FALSE(view->prepared.empty());
    EXPECT_FALSE(view->prepared.back().withInfo);
    EXPECT_FALSE(view->prepared.back().dcPrinting) << "the screen";

    // Cleared so only calls made during the job are counted below.
    view->prepared.clear();
    view->PrintNow(ID_FILE_PRINT_DIRECT);
    // The view may repaint on the screen where the file's question was.
    int printerCalls = 0;
    for (const auto& call : view->prepared) {
        EXPECT_EQ(call.withInfo, call.dcPrinting);
        // The bool adds 0 or 1, so 3 means one printer-DC preparation per page.
        printerCalls += call.dcPrinting;
    }
    EXPECT_EQ(printerCalls, 3);
}

TEST_F(PrintJobTest, AViewThatFindsItsLastPageWhilePrintingEndsTheJobThere)
{
    // With 3 pages in the document, the view discovers mid-job that page 2 is the last, and the
    // job stops after it.
    pagesDoc->lastPageFoundWhilePrinting = 2;
    view->PrintNow(ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(PagesPrinted(), (std::vector<UINT>{1, 2}));
    EXPECT_EQ(PdfPageCount(Pdf()), 2);
}

TEST_F(PrintJobTest, TheRangeTypedInTheDialogChoosesThePages)
{
    OnIdle([&](HWND idle, int count) {
        // Idle call 1 is the Print dialog: the text in edt1 is selected and replaced with 2,
        // giving pages 2 and 3 of 3.
        if (count == 1) {
            SetFocus(GetDlgItem(idle, edt1));
            SendDlgItemMessage(idle, edt1, EM_SETSEL, 0, -1);
            Type("2");
        } else if (count <= 3) {
            Key(VK_RETURN);  // the dialog, then the file's name offered
        } else {
            // Any later box is dismissed so an unexpected question cannot hang the test.
            Key(VK_ESCAPE);
        }
    });
    view->PrintNow(ID_FILE_PRINT);
    EXPECT_EQ(PagesPrinted(), (std::vector<UINT>{2, 3}));
    EXPECT_EQ(PdfPageCount(Pdf()), 2);
}

TEST_F(PrintJobTest, PrintToFileAsksForTheFileAndWritesThere)
{
    OnIdle([&](HWND idle, int count) {
        if (count == 1) {
            // chx1 is ticked before Return, so the second box asks for a name and "chosen" is
            // typed there instead of Report.
            SendDlgItemMessage(idle, chx1, BM_CLICK, 0, 0);
            Key(VK_RETURN);
        } else if (count == 2) {
            Type("chosen");
            Key(VK_RETURN);
        } else {
            Key(VK_ESCAPE);
        }
    });
    view->PrintNow(ID_FILE_PRINT);
    EXPECT_EQ(PdfPageCount((fs::current_path() / "chosen.pdf").string()), 3);
    EXPECT_FALSE(fs::exists(Pdf()));
}

// The printer that writes files names no file of its own: the user is asked
// for it, offered the document's name in the documents folder.
TEST_F(PrintJobTest, ThePdfPrinterAsksForTheFileInTheDocumentsFolder)
{
    const fs::path documents = fs::current_path() / "print-documents";
    fs::remove_all(documents);
    fs::create_directories(documents);
    // The documents folder is pointed at a fresh directory, so the offered folder and the written
    // file can be checked; it is reset at the end.
    setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    pagesDoc->SetTitle("Report - (SELECT * FROM t)");
    std::vector<std::string> offered;
    OnIdle([&](HWND idle, int count) {
        if (count == 1) {
            offered.push_back(TextOf(idle));
            offered.push_back(TextOf(GetDlgItem(idle, edt1)));
            Type("mine");
            Key(VK_RETURN);
        } else {
            Key(VK_ESCAPE);
        }
    });
    view->PrintNow(ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(offered, (std::vector<std::string>{"Save As", "Report - (SELECT.pdf"}));
    EXPECT_EQ(PdfPageCount((documents / "mine.pdf").string()), 3);
    EXPECT_FALSE(fs::exists(documents / "Report - (SELECT * FROM t).pdf"));

    // Cancelling the question prints nothing.
    view->printed.clear();
    OnIdle([&](HWND, int) { Key(VK_ESCAPE); });
    view->PrintNow(ID_FILE_PRINT_DIRECT);
    EXPECT_TRUE(view->printed.empty());
    // Exactly one entry, mine.pdf: the cancelled second job wrote nothing.
    EXPECT_EQ(std::distance(fs::directory_iterator(documents), fs::directory_iterator()), 1);
    setenv("XDG_DOCUMENTS_DIR", fs::current_path().c_str(), 1);
    fs::remove_all(documents);
}

// No message is served while a page is made: the boxes the user closed
// with Return (Print, then Save As) are already gone from the screen when the
// first page starts, the windows under them drawn whole, "Printing" with them.
TEST_F(PrintJobTest, TheClosedBoxesAreGoneFromTheScreenBeforeTheFirstPage)
{
    std::vector<std::string> boxes;
    OnIdle([&](HWND idle, int) {
        // Idle can fire several times for one box, so a caption is recorded only when it differs
        // from the last one.
        if (boxes.empty() || boxes.back() != TextOf(idle))
            boxes.push_back(TextOf(idle));
        Key(VK_RETURN);
    });
    std::vector<std::string> screenAtFirstPage;
    bool checked = false;
    view->duringPrint = [&](UINT page) {
        if (page != 1)
            return;
        // Run while page 1 is being made, so faults lists what was not yet drawn at that moment.
        const tw::user::PaintCheckResult result = tw::user::CheckScreenAgainstFreshPaint();
        checked = result.checked;
        screenAtFirstPage = result.faults;
    };
    view->PrintNow(ID_FILE_PRINT);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Print", "Save As"}));
    EXPECT_EQ(PagesPrinted(), (std::vector<UINT>{1, 2, 3}));
    EXPECT_TRUE(checked) << "windows were still waiting to be drawn when the first page started";
    EXPECT_TRUE(screenAtFirstPage.empty()) << ::testing::PrintToString(screenAtFirstPage);
}

TEST_F(PrintJobTest, ACancelledDialogPrintsNothing)
{
    OnIdle([&](HWND, int count) {
        if (count == 1)
            Key(VK_ESCAPE);
    });
    view->PrintNow(ID_FILE_PRINT);
    EXPECT_TRUE(view->printed.empty());
    // Only prepare ran, so the job never began.
    EXPECT_EQ(view->steps, (std::vector<std::string>{"prepare"}));
    EXPECT_FALSE(fs::exists(Pdf()));
}

TEST_F(PrintJobTest, CancelInThePrintingWindowAbandonsTheJobAndKeepsTheEarlierFile)
{
    // First job writes a 3-page file the cancelled job must not replace.
    view->PrintNow(ID_FILE_PRINT_DIRECT);
    ASSERT_EQ(PdfPageCount(Pdf()), 3);
    view->printed.clear();
    pagesDoc->pages = 5;
    view->duringPrint = [&](UINT page) {
        if (page != 2)
            return;
        HWND status = FindWindow(nullptr, "Printing");
        ASSERT_NE(status, nullptr);
        // Posted, not sent, so the click is handled on the next pump; pages 1 and 2 are still
        // printed before the job is abandoned.
        PostMessage(GetDlgItem(status, IDCANCEL), BM_CLICK, 0, 0);
    };
    view->PrintNow(ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(PagesPrinted(), (std::vector<UINT>{1, 2}));
    EXPECT_EQ(PdfPageCount(Pdf()), 3) << "the abandoned job leaves the earlier file whole";
    EXPECT_EQ(FindWindow(nullptr, "Printing"), nullptr);
    EXPECT_TRUE(IsWindowEnabled(frameHwnd));
}

}  // namespace
}  // namespace tw::mfc::print_test
