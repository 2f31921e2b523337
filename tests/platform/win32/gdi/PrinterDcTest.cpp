// Printer DCs: the page's device caps, documents written as PDF files with
// one page per StartPage/EndPage, and jobs handed to a system printer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/win32/gdi/PrinterDC.h"
#include "platform/win32/gdi/PrinterSpooler.h"
#include "platform/win32/gdi/wingdi.h"
#include "platform/win32/gdi/windraw.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "platform/win32/winerror.h"
#include "tests/support/PdfPages.h"

namespace tw::gdi {
namespace {

namespace fs = std::filesystem;

// Reads the file as bytes into one string. A file that cannot be opened gives an empty string,
// which CountPdfPages then reports as 0 pages.
std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Page objects of a PDF ("/Type /Page", not the "/Type /Pages" tree).
int CountPdfPages(const std::string& pdf)
{
    int pages = 0;
    const std::string marker = "/Type /Page";
    // Each hit of the marker is compared one character longer against "/Type /Pages", so the
    // page-tree entry is skipped and only page objects count. The search then resumes one
    // character past the hit; for example "/Type /Pages … /Type /Page … /Type /Page" gives 2.
    for (size_t at = pdf.find(marker); at != std::string::npos; at = pdf.find(marker, at + 1)) {
        if (pdf.compare(at, marker.size() + 1, marker + "s") != 0)
            ++pages;
    }
    return pages;
}

// Stands in for the system print queue. Printer lists and the default come from the public fields.
// Submit records each command line and reads the file named by its last element at once, because
// that file is gone after printing (the spooled-copy check below).
class FakeSpooler : public PrinterSpooler {
public:
    std::vector<std::string> Printers() override { return printers; }
    std::string DefaultPrinter() override { return defaultPrinter; }
    bool Submit(const std::vector<std::string>& argv) override
    {
        submitted.push_back(argv);
        submittedPdf = ReadWhole(argv.back());
        // The return value is the job's outcome; setting accept to false refuses every later
        // submission.
        return accept;
    }
    std::vector<std::string> printers;
    std::string defaultPrinter;
    std::vector<std::vector<std::string>> submitted;
    // Holds only the PDF of the latest submission, since each Submit overwrites it.
    std::string submittedPdf;
    bool accept = true;
};

class PrinterDcTest : public ::testing::Test {
protected:
    // Each test gets a fresh fake, installed before any DC is created, so the printer lookups and
    // jobs in that test all go through it.
    void SetUp() override
    {
        spooler = std::make_shared<FakeSpooler>();
        SetPrinterSpooler(spooler);
    }
    void TearDown() override
    {
        if (dc)
            DeleteDC(dc);
        // Uninstalling the fake keeps one test's spooler from reaching the next test.
        SetPrinterSpooler(nullptr);
    }

    // Prints `pages` pages, each with a filled square, and ends the document.
    int PrintPages(int pages, const char* output, const char* title = "KtvKeyMapDlg")
    {
        DOCINFO info{};
        info.cbSize = sizeof info;
        info.lpszDocName = title;
        info.lpszOutput = output;
        if (StartDoc(dc, &info) <= 0)
            return SP_ERROR;
        for (int page = 0; page < pages; ++page) {
            EXPECT_GT(StartPage(dc), 0);
            const RECT square{0, 0, 300, 300};
            FillRect(dc, &square, HBRUSH(GetStockObject(BLACK_BRUSH)));
            EXPECT_GT(EndPage(dc), 0);
        }
        return EndDoc(dc);
    }

    // Shared with the installed spooler, so after printing the test reads the submissions through
    // this pointer.
    std::shared_ptr<FakeSpooler> spooler;
    HDC dc = nullptr;
};

TEST_F(PrinterDcTest, PageCapsFollowPaperAndOrientationAtThePrinterResolution)
{
    // Paper 0 marks the case that passes no device mode at all (see the CreateDC call). Sizes are
    // in 300 dpi device pixels: Letter, 8.5 by 11 in, gives 2550 by 3300; Legal, 8.5 by 14 in,
    // gives 2550 by 4200; A4, 210 by 297 mm, gives 2480 by 3508. Landscape swaps the two sides.
    struct PaperCase {
        short paper;
        short orientation;
        int physicalWidth;
        int physicalHeight;
    } const cases[] = {
        {0, 0, 2480, 3508},  // no device mode: A4 portrait
        {DMPAPER_A4, DMORIENT_LANDSCAPE, 3508, 2480},
        {DMPAPER_LETTER, DMORIENT_PORTRAIT, 2550, 3300},
        {DMPAPER_LEGAL, DMORIENT_LANDSCAPE, 4200, 2550},
    };
    for (const auto& c : cases) {
        DEVMODE mode{};
        mode.dmSize = sizeof mode;
        mode.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
        mode.dmPaperSize = c.paper;
        mode.dmOrientation = c.orientation;
        HDC printer = CreateDC(nullptr, "PDF", nullptr, c.paper ? &mode : nullptr);
        ASSERT_NE(printer, nullptr);
        EXPECT_EQ(GetDeviceCaps(printer, PHYSICALWIDTH), c.physicalWidth) << c.paper;
        EXPECT_EQ(GetDeviceCaps(printer, PHYSICALHEIGHT), c.physicalHeight) << c.paper;
        const int offset = GetDeviceCaps(printer, PHYSICALOFFSETX);
        EXPECT_GT(offset, 0);
        // The printable width is the paper less the offset on both sides; for example, an offset
        // of 60 on A4 portrait would leave 2480 − 120 = 2360.
        EXPECT_EQ(GetDeviceCaps(printer, HORZRES), c.physicalWidth - 2 * offset);
        EXPECT_EQ(GetDeviceCaps(printer, VERTRES), c.physicalHeight - 2 * GetDeviceCaps(printer, PHYSICALOFFSETY));
        EXPECT_EQ(GetDeviceCaps(printer, LOGPIXELSX), 300);
        EXPECT_EQ(GetDeviceCaps(printer, LOGPIXELSY), 300);
        EXPECT_EQ(GetDeviceCaps(printer, TECHNOLOGY), DT_RASPRINTER);
        DeleteDC(printer);
    }
}

TEST_F(PrinterDcTest, DrawingLandsOnTheColourPageInDeviceUnits)
{
    dc = CreateDC(nullptr, "PDF", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    // Fields in order: cbSize, document name, output file, data type, flags.
    DOCINFO info{sizeof(DOCINFO), "page", "page.pdf", nullptr, 0};
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    // The last addressable pixel is at HORZRES − 1, VERTRES − 1 in device units, with no shift for
    // the physical offset.
    const int right = GetDeviceCaps(dc, HORZRES) - 1;
    const int bottom = GetDeviceCaps(dc, VERTRES) - 1;
    EXPECT_EQ(GetPixel(dc, right, bottom), RGB(255, 255, 255));
    SetPixel(dc, right, bottom, RGB(200, 0, 0));
    EXPECT_EQ(GetPixel(dc, right, bottom), RGB(200, 0, 0));
    EXPECT_GT(EndPage(dc), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(GetPixel(dc, right, bottom), RGB(255, 255, 255)) << "every page starts blank";
    EXPECT_GT(EndDoc(dc), 0);
}

TEST_F(PrinterDcTest, ADocumentIsAPdfWithOnePagePerPrintedPage)
{
    dc = CreateDC(nullptr, "PDF", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    ASSERT_GT(PrintPages(3, "three.pdf"), 0);
    const std::string pdf = ReadWhole("three.pdf");
    // rfind from position 0 can only match at the start, so this checks that the file begins with
    // the PDF header.
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(CountPdfPages(pdf), 3);
    EXPECT_NE(pdf.find("/Subtype /Image"), std::string::npos) << "the drawn page is in the document";
    // The same path is written again, and the count of 1 that follows shows the file was replaced,
    // not appended to.
    ASSERT_GT(PrintPages(1, "three.pdf"), 0) << "the same DC prints the next document";
    EXPECT_EQ(CountPdfPages(ReadWhole("three.pdf")), 1);
    for (const auto& entry : fs::directory_iterator("."))
        EXPECT_EQ(entry.path().filename().string().find(".tw-print"), std::string::npos) << "no work file left";
}

TEST_F(PrinterDcTest, CallsOutOfOrderFailAndAnAbortedDocumentLeavesTheOldFile)
{
    dc = CreateDC(nullptr, "PDF", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    // Before StartDoc, page and document calls fail with SP_ERROR; no document is opened
    // implicitly.
    EXPECT_EQ(StartPage(dc), SP_ERROR) << "no document";
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    ASSERT_GT(PrintPages(2, "report.pdf"), 0);

    DOCINFO info{sizeof(DOCINFO), "again", "report.pdf", nullptr, 0};
    ASSERT_GT(StartDoc(dc, &info), 0);
    EXPECT_EQ(StartDoc(dc, &info), SP_ERROR) << "one document at a time";
    EXPECT_EQ(EndPage(dc), SP_ERROR) << "no page";
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    // AbortDoc ends the open document once; a second call has nothing left to abort.
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_EQ(AbortDoc(dc), SP_ERROR);
    // The aborted document had a page started, yet report.pdf still holds the two pages of the
    // earlier finished document.
    EXPECT_EQ(CountPdfPages(ReadWhole("report.pdf")), 2);

    DOCINFO nowhere{sizeof(DOCINFO), "x", "no/such/folder/x.pdf", nullptr, 0};
    // An output path in a missing folder makes StartDoc itself fail, before any page is started.
    EXPECT_EQ(StartDoc(dc, &nowhere), SP_ERROR);
    HDC memory = CreateCompatibleDC(nullptr);
    // A memory DC is not a printer DC, so it refuses documents even with valid DOCINFO.
    EXPECT_EQ(StartDoc(memory, &info), SP_ERROR) << "not a printer";
    DeleteDC(memory);
}

TEST_F(PrinterDcTest, WithoutAnOutputFileTheTitleNamesItInTheDocumentsFolder)
{
    // The relative folders are created in the working directory. HOME is pointed there and
    // XDG_DOCUMENTS_DIR removed, so HOME/Documents receives output that has no file name.
    fs::create_directories("home/Documents");
    const std::string home = fs::absolute("home").string();
    const char* savedHome = std::getenv("HOME");
    const std::string restoreHome = savedHome ? savedHome : "";
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_DOCUMENTS_DIR");
    dc = CreateDC(nullptr, "PDF", nullptr, nullptr);
    const int done = PrintPages(1, nullptr, "Key map: all/commands");
    // HOME is restored before the ASSERT, because a failing ASSERT returns from the test at once
    // and would skip the restore.
    setenv("HOME", restoreHome.c_str(), 1);
    ASSERT_GT(done, 0);
    // The title "Key map: all/commands" becomes "Key map_ all_commands.pdf": each ':' and '/' is
    // replaced by '_', and ".pdf" is added.
    EXPECT_EQ(CountPdfPages(ReadWhole("home/Documents/Key map_ all_commands.pdf")), 1);
}

TEST_F(PrinterDcTest, ADefaultDeviceModeMakesTheSameDcAsNone)
{
    DEVMODE mode{};
    // The fake lists no printers in this test, so only the built-in PDF printer yields a default
    // mode.
    EXPECT_FALSE(DefaultDevMode("Office Laser", mode));
    ASSERT_TRUE(DefaultDevMode("PDF", mode));
    EXPECT_STREQ(reinterpret_cast<const char*>(mode.dmDeviceName), "PDF");
    EXPECT_EQ(mode.dmSize, sizeof(DEVMODE));
    HDC withMode = CreateDC(nullptr, "PDF", nullptr, &mode);
    HDC without = CreateDC(nullptr, "PDF", nullptr, nullptr);
    // A default mode gives the same page as passing none, which is the A4 portrait case above.
    for (int caps : {HORZRES, VERTRES, PHYSICALWIDTH, PHYSICALHEIGHT})
        EXPECT_EQ(GetDeviceCaps(withMode, caps), GetDeviceCaps(without, caps)) << caps;
    DeleteDC(withMode);
    DeleteDC(without);
}

TEST_F(PrinterDcTest, UnknownPrintersAreRefused)
{
    SetLastError(0);
    EXPECT_EQ(CreateDC(nullptr, "Office Laser", nullptr, nullptr), nullptr);
    // A name that is neither built in nor listed by the spooler gives null and sets
    // ERROR_INVALID_PRINTER_NAME.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PRINTER_NAME));
    EXPECT_EQ(CreateDC("DISPLAY", nullptr, nullptr, nullptr), nullptr);
}

TEST_F(PrinterDcTest, ASystemPrinterGetsThePdfThroughThePrintCommand)
{
    spooler->printers = {"Office Laser"};
    // The built-in PDF printer comes first, then the spooler's printers in the spooler's order.
    EXPECT_EQ(PrinterNames(), (std::vector<std::string>{"PDF", "Office Laser"}));
    DEVMODE mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_COPIES;
    mode.dmCopies = 2;
    dc = CreateDC(nullptr, "Office Laser", nullptr, &mode);
    ASSERT_NE(dc, nullptr);
    ASSERT_GT(PrintPages(2, nullptr), 0);
    ASSERT_EQ(spooler->submitted.size(), 1u);
    const auto& argv = spooler->submitted[0];
    ASSERT_EQ(argv.size(), 9u);
    // The fixed arguments carry the printer, the copies from dmCopies and the document title. "--"
    // ends the options, so the path after it is taken as a file whatever it starts with. Eight
    // fixed elements plus the path make the nine asserted above.
    EXPECT_EQ(std::vector<std::string>(argv.begin(), argv.end() - 1),
              (std::vector<std::string>{"lp", "-d", "Office Laser", "-n", "2", "-t", "KtvKeyMapDlg", "--"}));
    EXPECT_EQ(CountPdfPages(spooler->submittedPdf), 2);
    EXPECT_FALSE(fs::exists(argv.back())) << "the spooled copy is removed";

    spooler->accept = false;
    EXPECT_EQ(PrintPages(1, nullptr), SP_ERROR) << "a refused job is no success";
}

// The spooled copy is written in the temporary folder; one that names no
// folder is no reason to end the program: the copy is made in the current one.
TEST_F(PrinterDcTest, AMissingTemporaryFolderStillPrints)
{
    // The old value is copied before setenv, which may invalidate the pointer that getenv
    // returned.
    const char* saved = std::getenv("TMPDIR");
    const std::string old = saved ? saved : "";
    setenv("TMPDIR", "/nonexistent/tmp", 1);
    spooler->printers = {"Office Laser"};
    dc = CreateDC(nullptr, "Office Laser", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_GT(PrintPages(1, nullptr), 0);
    EXPECT_EQ(spooler->submitted.size(), 1u);
    // TMPDIR is unset again if it was unset before, rather than left as an empty string.
    if (saved)
        setenv("TMPDIR", old.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST_F(PrinterDcTest, TheDefaultPrinterIsTheSystemsOrElsePdf)
{
    char name[64];
    DWORD size = sizeof name;
    ASSERT_TRUE(GetDefaultPrinter(name, &size));
    EXPECT_STREQ(name, "PDF");
    // 4 is "PDF" plus its terminating null; on success size holds the length written.
    EXPECT_EQ(size, 4u);

    spooler->defaultPrinter = "Office Laser";
    DWORD tooSmall = 3;
    // The 12-character name needs 13 bytes with its terminator, so a 3-byte buffer fails and size
    // reports the 13 bytes needed.
    EXPECT_FALSE(GetDefaultPrinter(name, &tooSmall));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(tooSmall, 13u);
    size = sizeof name;
    ASSERT_TRUE(GetDefaultPrinter(name, &size));
    EXPECT_STREQ(name, "Office Laser");
}

}  // namespace
}  // namespace tw::gdi

namespace tw::gdi {
namespace {

// Text drawn on a page is text in the document, where it can be found and
// copied; what its clip cuts away entirely is not.
TEST_F(PrinterDcTest, TextOnAPageIsSelectableTextInTheDocument)
{
    dc = CreateDC(nullptr, "PDF", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    DOCINFO info{sizeof(DOCINFO), "text", "text.pdf", nullptr, 0};
    ASSERT_GT(StartDoc(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    LOGFONT lf{};
    // A negative height asks for a character height of 50 units rather than a cell height.
    lf.lfHeight = -50;
    std::strcpy(lf.lfFaceName, "Courier New");
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SetTextColor(dc, RGB(0, 0, 160));
    TextOut(dc, 100, 100, "select name from sysobjects", 27);
    // Four units of extra spacing between characters must still leave the words as one findable
    // string.
    SetTextCharacterExtra(dc, 4);
    TextOut(dc, 100, 300, "where id = 1", 12);
    SetTextCharacterExtra(dc, 0);
    // This clip box lies wholly away from the text drawn at (100, 500), so none of that text may
    // reach the document.
    const RECT away{1000, 1000, 1200, 1100};
    ExtTextOut(dc, 100, 500, ETO_CLIPPED, &away, "hidden words", 12, nullptr);
    // This box spans x 100 to 400, so only the start of the line drawn at (100, 700) falls inside
    // it; hence only "partly" is checked.
    const RECT half{100, 700, 400, 760};
    ExtTextOut(dc, 100, 700, ETO_CLIPPED, &half, "partly shown", 12, nullptr);
    EXPECT_GT(EndPage(dc), 0);
    // The font is deselected before DeleteObject, since a GDI object should not be deleted while
    // selected into a DC.
    SelectObject(dc, old);
    DeleteObject(font);
    ASSERT_GT(EndDoc(dc), 0);

    const std::string text = tw::test::PdfText("text.pdf");
    EXPECT_NE(text.find("select name from sysobjects"), std::string::npos) << text;
    EXPECT_NE(text.find("where id = 1"), std::string::npos) << text;
    EXPECT_NE(text.find("partly"), std::string::npos) << text;
    EXPECT_EQ(text.find("hidden"), std::string::npos) << text;
}

}  // namespace
}  // namespace tw::gdi
