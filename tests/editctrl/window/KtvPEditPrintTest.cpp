// Printing the edit view's text: the pages follow the rows with the
// printer's row height and margins, the job ends with the page that holds
// the last row (also when a page holds no row), a folded block prints as
// one row, the font is scaled to the printer unless it is the system font,
// and print preview starts and closes over the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "editctrl/KtvPEditView.h"
#include "tests/editctrl/EditPrintSupport.h"
#include "platform/mfc/CPreviewView.h"
#include "platform/mfc/CPrintInfo.h"
#include "platform/mfc/afxwin.h"
#include "platform/win32/controls/stdctrl.h"
#include "platform/win32/gdi/PrinterDC.h"
#include "platform/win32/gdi/PrinterSpooler.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/resource/ResourceLoader.h"
#include "resources/TarnwickResources.h"

namespace ktvp_edit_print_test {
namespace {

namespace fs = std::filesystem;

// What one printed page showed, as the control painted it.
struct PrintedPage {
    // The page number the framework passed in m_nCurPage when OnPrint began this page.
    UINT page = 0;
    // Stays -1 when OnDraw never ran during the page; APageThatHoldsNoRowEndsTheJob reads it as
    // "nothing drawn".
    int firstRow = -1;
    // Row capacity, row height and text area are taken in OnDraw, so they are the values the
    // control uses while printing, in printer units.
    int rowsPerPage = 0;
    int rowHeight = 0;
    CRect area;
    // The typeface selected into the printer DC when drawing starts; the system-font case compares
    // it with the DC's own face.
    std::string face;
    // One OnDrawText call: the top of the rectangle it was given and the string drawn there.
    struct Text {
        int top;
        std::string text;
    };
    std::vector<Text> texts;
    // The top of each collapsed block drawn on the page, in the order they were drawn.
    std::vector<int> foldTops;
};

// Records, for each OnPrint call, what the control drew; recording happens only while m_bPrinting
// is set, so screen paints between pages add nothing.
class RecordingEditCtrl : public CKtvPEditCtrl {
public:
    std::vector<PrintedPage> pages;

    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        // The record is pushed before the base OnPrint runs, so the draw hooks always have
        // pages.back() to write to, and a page that draws nothing still appears with firstRow -1.
        pages.push_back(PrintedPage{});
        pages.back().page = pInfo->m_nCurPage;
        // The flag is set only around the base call, so it is false again before any later screen
        // paint.
        m_bPrinting = true;
        CKtvPEditCtrl::OnPrint(pDC, pInfo);
        m_bPrinting = false;
    }
    void OnDraw(CDC* pDC) override
    {
        if (m_bPrinting) {
            PrintedPage& page = pages.back();
            // Read at draw time, after the control has moved to the page's first row: with 40 rows
            // per page, page 3 shows 80 here.
            page.firstRow = m_nFirstVisibleRow;
            page.rowsPerPage = GetPageRows();
            page.rowHeight = m_nRowHeight;
            page.area = GetTextArea();
            CString face;
            pDC->GetTextFace(face);
            page.face = face.GetString();
        }
        CKtvPEditCtrl::OnDraw(pDC);
    }
    int OnDrawText(CDC* pDC, const CString& strText, CRect rect, int nTabOrigin) override
    {
        // The rectangle's top tells which printed row a piece of text landed on.
        if (m_bPrinting)
            pages.back().texts.push_back({rect.top, strText.GetString()});
        return CKtvPEditCtrl::OnDrawText(pDC, strText, rect, nTabOrigin);
    }
    void OnDrawCollapsedBlock(CDC* pDC, CKtvPOutlineNode* pNode, COLORREF clrFrame, COLORREF clrBack) override
    {
        // The node's own rectangle gives the row the folded block was drawn on.
        if (m_bPrinting)
            pages.back().foldTops.push_back(pNode->m_rect.top);
        CKtvPEditCtrl::OnDrawCollapsedBlock(pDC, pNode, clrFrame, clrBack);
    }

private:
    bool m_bPrinting = false;
};

// A view whose edit control is the recording one, so every print through the view is captured.
class RecordingEditView : public CKtvPEditView {
    DECLARE_DYNCREATE(RecordingEditView)
public:
    CKtvPEditCtrl* CreateEdit() override { return new RecordingEditCtrl; }
    // The static_cast holds because CreateEdit above always makes a RecordingEditCtrl.
    RecordingEditCtrl* Edit() const { return static_cast<RecordingEditCtrl*>(m_pEdit); }
};
// DYNCREATE lets the frame build this view from RUNTIME_CLASS in the create context.
IMPLEMENT_DYNCREATE(RecordingEditView, CKtvPEditView)

class ScriptDoc : public CDocument {
    // An empty document class, there only so the frame has a document to bind the view to.
    DECLARE_DYNCREATE(ScriptDoc)
};
IMPLEMENT_DYNCREATE(ScriptDoc, CDocument)

using tw::test::PdfOnlySpooler;
using tw::test::PdfPageCount;

// Text of count numbered rows; the tests expect the first row to read "row 0" and the last "row
// count-1".
std::string Rows(int count)
{
    return tw::test::NumberedRows(count);
}

// The main window: the printer that writes files asks for the file's name,
// and the name it offers is taken.
class OfferTakingFrame : public CFrameWnd {
protected:
    // WM_ENTERIDLE with MSGF_DIALOGBOX is sent while a modal dialog owned by this window waits for
    // input; lParam is that dialog, and posting IDOK to it takes the offered name.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
            ::PostMessage(reinterpret_cast<HWND>(lParam), WM_COMMAND, IDOK, 0);
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

class EditPrintTest : public ::testing::Test {
protected:
    // Order matters: controls and resources are registered, the spooler is set and the documents
    // directory is pointed here before the frame and view exist.
    void SetUp() override
    {
        tw::RegisterStandardControlClasses();
        // The preview's bar and toolbar come from the program's resources.
        static const bool registered = tw::RegisterResources(tw::ProgramInstance(), TarnwickResources());
        (void)registered;
        tw::ProcessClock::Freeze();
        // Printing in the tests goes through this spooler; TearDown sets it back to null.
        tw::gdi::SetPrinterSpooler(std::make_shared<PdfOnlySpooler>());
        // The printer's PDF files are written here.
        setenv("XDG_DOCUMENTS_DIR", fs::current_path().c_str(), 1);
        doc = new ScriptDoc;
        doc->SetTitle("Script");
        CCreateContext context;
        // The context tells Create which view class to build and which document to give it.
        context.m_pNewViewClass = RUNTIME_CLASS(RecordingEditView);
        context.m_pCurrentDoc = doc;
        frame = new OfferTakingFrame;
        ASSERT_TRUE(frame->Create(nullptr, "Script", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 520, 420), nullptr,
                                  nullptr, 0, &context));
        // The handle is kept so TearDown can check the window still exists before destroying it.
        frameWindow = frame->m_hWnd;
        frame->InitialUpdateFrame(doc, TRUE);
        // The frame becomes the application's main window; TearDown clears this before the window
        // is destroyed.
        if (CWinApp* app = AfxGetApp())
            app->m_pMainWnd = frame;
        // dynamic_cast gives null if the active view is not the recording view, and the ASSERT
        // stops the test there.
        view = dynamic_cast<RecordingEditView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        edit = view->Edit();
        ASSERT_NE(edit, nullptr);
        // A PDF left from an earlier run would make the page counts wrong, so it is removed first.
        fs::remove(Pdf());
        Pump();
    }
    void TearDown() override
    {
        // The application must not point at a frame that is about to be destroyed.
        if (CWinApp* app = AfxGetApp())
            app->m_pMainWnd = nullptr;
        // A test may already have destroyed the frame, hence the IsWindow check.
        if (frameWindow != nullptr && ::IsWindow(frameWindow))
            ::DestroyWindow(frameWindow);
        Pump();
        tw::gdi::SetPrinterSpooler(nullptr);
        tw::ProcessClock::Resume();
    }
    // Drains the thread's queue without waiting and returns once it is empty, so posted messages
    // such as the dialog's IDOK have run.
    static void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // The file the printer writes: SetUp points the documents directory at the current path and
    // titles the document Script.
    static fs::path Pdf() { return fs::current_path() / "Script.pdf"; }
    void SetText(const std::string& text)
    {
        ::SendMessage(edit->m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // Prints the text on the application's printer, without the dialog.
    void PrintDirect(const std::string& text)
    {
        SetText(text);
        // Earlier records and the earlier PDF are cleared before the command, so both describe
        // only this job.
        edit->pages.clear();
        fs::remove(Pdf());
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        Pump();
    }
    // The page numbers in the order they were printed, e.g. {1, 2} for a two-page job.
    std::vector<UINT> PagesPrinted() const
    {
        std::vector<UINT> pages;
        for (const PrintedPage& page : edit->pages)
            pages.push_back(page.page);
        return pages;
    }
    // How many rows a page of the printer holds.
    int RowsPerPage()
    {
        // A one-row print whose first page reports the capacity; 0 when nothing printed, which the
        // callers' ASSERT_GT catches.
        PrintDirect("x");
        return edit->pages.empty() ? 0 : edit->pages.front().rowsPerPage;
    }

    ScriptDoc* doc = nullptr;
    CFrameWnd* frame = nullptr;
    HWND frameWindow = nullptr;
    RecordingEditView* view = nullptr;
    RecordingEditCtrl* edit = nullptr;
};

TEST_F(EditPrintTest, AShortTextPrintsOnePageInsideMarginsOfTwoRowsAndLeavesTheControlAsItWas)
{
    // Forty rows with the caret at the end scroll the screen view so its first visible row is
    // above 0; the print must still start at row 0, and afterwards the screen state must be as it
    // was.
    SetText(Rows(40));
    edit->SetCaret(edit->GetTextLength(), TRUE, TRUE);
    const RECT areaBefore = edit->GetTextArea();
    const int rowHeightBefore = edit->m_nRowHeight;
    const int firstRowBefore = edit->m_nFirstVisibleRow;
    ASSERT_GT(firstRowBefore, 0) << "the caret scrolled the view";

    edit->pages.clear();
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    Pump();

    ASSERT_EQ(PagesPrinted(), (std::vector<UINT>{1}));
    EXPECT_EQ(PdfPageCount(Pdf()), 1);
    const PrintedPage& page = edit->pages.front();
    EXPECT_EQ(page.firstRow, 0);
    // Printer rows are taller than screen rows because the font is scaled to the printer's
    // resolution.
    EXPECT_GT(page.rowHeight, rowHeightBefore) << "rows measured in the font scaled to the printer";
    HDC printer = CreateDC(nullptr, tw::gdi::kPdfPrinterName, nullptr, nullptr);
    CRect expected(0, 0, GetDeviceCaps(printer, HORZRES), GetDeviceCaps(printer, VERTRES));
    DeleteDC(printer);
    // Margins are two row heights on each side: with a row height of 50 a 4960 by 7016 page leaves
    // the area (100, 100, 4860, 6916).
    expected.DeflateRect(2 * page.rowHeight, 2 * page.rowHeight);
    EXPECT_EQ(page.area, expected);
    // Whole rows only: in that example, a height of 6816 over 50 gives 136 rows.
    EXPECT_EQ(page.rowsPerPage, expected.Height() / page.rowHeight);
    ASSERT_FALSE(page.texts.empty());
    EXPECT_EQ(page.texts.front().text, "row 0");
    EXPECT_EQ(page.texts.front().top, expected.top);

    EXPECT_EQ(CRect(edit->GetTextArea()), CRect(areaBefore));
    EXPECT_EQ(edit->m_nRowHeight, rowHeightBefore);
    EXPECT_EQ(edit->m_nFirstVisibleRow, firstRowBefore);
    // The job's fonts are released by the end of the job, so both members are null again.
    EXPECT_EQ(edit->m_hPrinterFont, nullptr) << "the job's font is gone with the job";
    EXPECT_EQ(edit->m_hCreatedPrinterFont, nullptr);
}

TEST_F(EditPrintTest, EachPageStartsWhereTheLastEndedAndTheJobEndsWithTheLastRow)
{
    const int perPage = RowsPerPage();
    ASSERT_GT(perPage, 2);
    struct Case {
        int rows;
        UINT pages;
    };
    // Each case sits on a page boundary: exactly one full page, one row over, two full pages, and
    // one row over that.
    const Case cases[] = {
        {perPage, 1},
        {perPage + 1, 2},
        {2 * perPage, 2},
        {2 * perPage + 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        PrintDirect(Rows(c.rows));
        ASSERT_EQ(edit->pages.size(), c.pages);
        EXPECT_EQ(PdfPageCount(Pdf()), static_cast<int>(c.pages));
        for (const PrintedPage& page : edit->pages) {
            // Page p starts at row (p - 1) * perPage, so no row is skipped or printed twice
            // between pages.
            EXPECT_EQ(page.firstRow, static_cast<int>(page.page - 1) * perPage) << "page " << page.page;
            ASSERT_FALSE(page.texts.empty());
            EXPECT_EQ(page.texts.front().text, "row " + std::to_string(page.firstRow));
        }
        // The last row printed is the text's last row, so the job does not add an empty page after
        // it.
        EXPECT_EQ(edit->pages.back().texts.back().text, "row " + std::to_string(c.rows - 1));
    }
}

// A printed script is text in the PDF, page by page, as it stands in the
// editor: a reader finds and copies it.
TEST_F(EditPrintTest, ThePrintedPagesHoldTheScriptAsText)
{
    const int perPage = RowsPerPage();
    ASSERT_GT(perPage, 2);
    std::string script = "select name, id\nfrom sysobjects\nwhere type = 'U'\n";
    // Three script rows plus perPage - 3 filler rows fill page 1 exactly, which puts "order by
    // name" first on page 2.
    for (int row = 3; row < perPage; ++row)
        script += "-- filler\n";
    script += "order by name";
    PrintDirect(script);
    ASSERT_EQ(edit->pages.size(), 2u);
    // The PDF's text, in which the tests take '\f' as the break between pages.
    const std::string text = tw::test::PdfText(Pdf());
    for (const char* line : {"select name, id", "from sysobjects", "where type = 'U'", "order by name"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in:\n" << text;
    EXPECT_LT(text.find("where type"), text.find('\f')) << "the first page ends after the filler";
    EXPECT_GT(text.find("order by name"), text.find('\f')) << "the last row is on the second page:\n" << text;
}

// A row wider than the paper goes on over the lines below it: every word of
// it is on paper, each printed line inside the margins, and the rows after
// it (on this page or the next) follow below.
TEST_F(EditPrintTest, ARowWiderThanThePaperGoesOnBelowWithNothingCutAtTheMargin)
{
    const int perPage = RowsPerPage();
    ASSERT_GT(perPage, 3);
    // Sixty words separated by blanks, wide enough to need several printed lines.
    std::string words;
    for (int i = 0; i < 60; ++i)
        words += (i > 0 ? " word" : "word") + std::to_string(i);
    std::string unbroken;
    // One token with no blank in it, so it can only be broken inside the token.
    for (int i = 0; i < 40; ++i)
        unbroken += "x" + std::to_string(i);
    // perPage - 1 filler rows make the long row the last row of page 1, so its wrapped lines run
    // on to page 2.
    const std::string filler = tw::test::NumberedRows(perPage - 1);
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> inOrder;  // what the PDF holds, in this order
        size_t pages;
    };
    const Case cases[] = {
        {"words", "select 1\n-- " + words + "\nselect 2", {"select 1", "word0", "word30", "word59", "select 2"}, 1},
        {"one long word", unbroken + "\nend", {"x0x1", "x39", "end"}, 1},
        {"the last row of a page", filler + "\n-- " + words + "\nafter",
         {"row 0", "word0", "\f", "word59", "after"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintDirect(c.text);
        ASSERT_EQ(edit->pages.size(), c.pages);
        const std::string text = tw::test::PdfText(Pdf());
        // Each piece is searched for after the end of the previous one, which checks order; on a
        // miss the position stays so later pieces are still checked.
        size_t at = 0;
        for (const std::string& piece : c.inOrder) {
            const size_t found = text.find(piece, at);
            EXPECT_NE(found, std::string::npos) << "\"" << piece << "\" after " << at << " in:\n" << text;
            at = found == std::string::npos ? at : found + piece.size();
        }
        // Every word whole: a line breaks after a blank, not inside a word.
        for (int i = 0; i < 60 && c.text.find("word") != std::string::npos; ++i) {
            const std::string word = "word" + std::to_string(i);
            bool whole = false;
            // A match followed by a digit is only the start of a longer word, e.g. "word5" inside
            // "word59", so later matches are tried until one ends the text or is followed by a
            // non-digit.
            for (size_t found = text.find(word); found != std::string::npos && !whole; found = text.find(word, found + 1))
                whole = found + word.size() >= text.size() || !std::isdigit(static_cast<unsigned char>(text[found + word.size()]));
            EXPECT_TRUE(whole) << word << " in:\n" << text;
        }
        std::string printed;
        for (const PrintedPage& page : edit->pages) {
            for (const PrintedPage::Text& piece : page.texts)
                printed += piece.text;
        }
        // Joined, the drawn pieces must equal the text without its newlines: no character is
        // dropped or drawn twice across the wrapped lines.
        std::string expected = c.text;
        expected.erase(std::remove(expected.begin(), expected.end(), '\n'), expected.end());
        EXPECT_EQ(printed, expected) << "each character printed once";
    }
}

TEST_F(EditPrintTest, AFoldedBlockPrintsAsItsReplacementOnOneRow)
{
    // Outlining must be on before the text is set so the if block becomes an outline node.
    edit->m_bAutoOutlining = TRUE;
    edit->m_bOutlineOption = TRUE;
    edit->EnableOutlining(TRUE);
    SetText("a\nif (x) {\n b\n c\n}\nd");
    // The first top-level node is the if block on rows 1 to 4; toggling it folds it.
    POSITION pos = edit->GetOutlineRoot().m_lstNodes.GetHeadPosition();
    ASSERT_NE(pos, nullptr);
    ASSERT_TRUE(edit->ToggleOutlineNode(static_cast<CKtvPOutlineNode*>(edit->GetOutlineRoot().m_lstNodes.GetAt(pos))));

    edit->pages.clear();
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    Pump();

    ASSERT_EQ(PagesPrinted(), (std::vector<UINT>{1}));
    const PrintedPage& page = edit->pages.front();
    const int top = page.area.top;
    const int row = page.rowHeight;
    // One collapsed block is drawn, on row 1, the row right below "a".
    ASSERT_EQ(page.foldTops, (std::vector<int>{top + row}));
    std::vector<std::string> texts;
    for (const PrintedPage::Text& text : page.texts) {
        texts.push_back(text.text);
        if (text.text == "d") {
            // "d" is drawn on row 2 because the folded rows " b", " c" and "}" take no rows.
            EXPECT_EQ(text.top, top + 2 * row) << "the row after the fold";
        }
    }
    EXPECT_EQ(std::count(texts.begin(), texts.end(), " b"), 0);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "d"), 1);
}

TEST_F(EditPrintTest, TheFontIsScaledToThePrinterUnlessItIsTheSystemFont)
{
    struct Case {
        const char* face;
        bool scaled;
    };
    // Both spellings of the system face are expected to print unscaled.
    const Case cases[] = {{"Courier New", true}, {"SYSTEM", false}, {"System", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        HFONT screenFont = CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, c.face);
        ASSERT_NE(screenFont, nullptr);
        // WM_SETFONT with FALSE sets the screen font without redrawing.
        edit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(screenFont), FALSE);

        CDC printer;
        ASSERT_TRUE(printer.Attach(CreateDC(nullptr, tw::gdi::kPdfPrinterName, nullptr, nullptr)));
        CPrintInfo info;
        HFONT printerFont = edit->OnBeginPrint(&printer, &info);
        if (c.scaled) {
            ASSERT_NE(printerFont, nullptr);
            LOGFONT scaled{};
            GetObject(printerFont, sizeof scaled, &scaled);
            // The screen height is taken at 96 dots per inch and rounded: at 300 dots per inch -13
            // * 300 / 96 = -40.625, which gives -41.
            EXPECT_EQ(scaled.lfHeight, std::lround(-13.0 * printer.GetDeviceCaps(LOGPIXELSY) / 96)) << "rounded";
            EXPECT_STREQ(scaled.lfFaceName, c.face);
            // A second OnBeginPrint in the same job returns the font it already made instead of a
            // new one.
            EXPECT_EQ(edit->OnBeginPrint(&printer, &info), printerFont) << "one font for the job";
        } else {
            EXPECT_EQ(printerFont, nullptr);
            EXPECT_EQ(edit->m_hPrinterFont, nullptr);
            // The page prints in the printer DC's own font.
            CString ownFace;
            printer.GetTextFace(ownFace);
            // OnPrint is called directly here, so the drawing area is set to the whole page by
            // hand.
            info.m_rectDraw.SetRect(0, 0, printer.GetDeviceCaps(HORZRES), printer.GetDeviceCaps(VERTRES));
            edit->pages.clear();
            SetText("select 1");
            edit->OnPrint(&printer, &info);
            ASSERT_EQ(edit->pages.size(), 1u);
            EXPECT_EQ(edit->pages.front().face, std::string(ownFace.GetString()));
        }
        // The screen font is taken off the control before it is deleted, and the DC is detached
        // from the CDC before DeleteDC so it is not freed twice.
        edit->OnEndPrint(&printer, &info);
        EXPECT_EQ(edit->m_hPrinterFont, nullptr);
        edit->SendMessage(WM_SETFONT, 0, FALSE);
        DeleteObject(screenFont);
        ::DeleteDC(printer.Detach());
    }
}

TEST_F(EditPrintTest, EndingTheJobDeletesOnlyTheFontTheControlMade)
{
    CDC printer;
    ASSERT_TRUE(printer.Attach(CreateDC(nullptr, tw::gdi::kPdfPrinterName, nullptr, nullptr)));
    CPrintInfo info;
    LOGFONT font{};
    // The first pass leaves the control's own font in place; the second puts a font the control
    // did not make into m_hPrinterFont before the job ends.
    for (const bool ownerReplacesIt : {false, true}) {
        SCOPED_TRACE(ownerReplacesIt);
        HFONT created = edit->OnBeginPrint(&printer, &info);
        ASSERT_NE(created, nullptr);
        HFONT ownerFont = CreateFont(-30, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        if (ownerReplacesIt)
            edit->m_hPrinterFont = ownerFont;
        edit->OnEndPrint(&printer, &info);
        // GetObject returns 0 for a handle that no longer refers to a font.
        EXPECT_EQ(GetObject(created, sizeof font, &font), 0) << "the made font is deleted";
        // A font the owner put in m_hPrinterFont is not deleted by OnEndPrint.
        EXPECT_NE(GetObject(ownerFont, sizeof font, &font), 0) << "the owner's font lives";
        EXPECT_EQ(edit->m_hPrinterFont, nullptr);
        EXPECT_EQ(edit->m_hCreatedPrinterFont, nullptr);
        // The owner's font is the test's own to delete.
        DeleteObject(ownerFont);
    }
    ::DeleteDC(printer.Detach());
}

TEST_F(EditPrintTest, APageThatHoldsNoRowEndsTheJob)
{
    SetText(Rows(10));
    CDC printer;
    ASSERT_TRUE(printer.Attach(CreateDC(nullptr, tw::gdi::kPdfPrinterName, nullptr, nullptr)));
    CPrintInfo info;
    // A maximum of 0xFFFF means only the control's own check can end the job after page 1.
    info.SetMaxPage(0xFFFF);
    edit->OnBeginPrint(&printer, &info);
    // Narrower than the margins of two rows on each side.
    info.m_rectDraw.SetRect(0, 0, 400, 60);
    info.m_nCurPage = 1;
    edit->OnPrint(&printer, &info);
    // A page with no room for a row ends the job and sets the maximum page to the page just
    // printed.
    EXPECT_FALSE(info.m_bContinuePrinting);
    EXPECT_EQ(info.GetMaxPage(), 1u);
    ASSERT_EQ(edit->pages.size(), 1u);
    EXPECT_EQ(edit->pages.front().firstRow, -1) << "nothing drawn";
    edit->OnEndPrint(&printer, &info);
    ::DeleteDC(printer.Detach());
}

TEST_F(EditPrintTest, PreviewShowsTheTextInPlaceOfTheViewAndClosesBackToIt)
{
    SetText(Rows(5));
    edit->pages.clear();
    // The preview runs the print job for its first page while it is shown.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    Pump();
    // DYNAMIC_DOWNCAST gives null if the active view is not a preview, and the ASSERT stops there.
    auto* preview = DYNAMIC_DOWNCAST(CPreviewView, frame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(::IsWindowVisible(view->m_hWnd));
    ASSERT_FALSE(edit->pages.empty());
    EXPECT_EQ(edit->pages.front().page, 1u);
    EXPECT_EQ(edit->pages.front().firstRow, 0);
    // The printer font stays alive while the preview is shown, and is gone once it closes.
    EXPECT_NE(edit->m_hPrinterFont, nullptr) << "the job runs while the preview is shown";

    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
    Pump();
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_TRUE(::IsWindowVisible(view->m_hWnd));
    EXPECT_EQ(edit->m_hPrinterFont, nullptr);
}

// A top-level window that holds a view outside any frame and answers the
// message boxes it owns, keeping their texts.
class BoxAnsweringHost : public CWnd {
public:
    // The texts of every child window of each box, in child order.
    std::vector<std::string> boxTexts;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
            HWND box = reinterpret_cast<HWND>(lParam);
            // Walks every child of the box: its static text, buttons and any other controls.
            for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
                // Longer texts are cut to the buffer's 255 characters.
                char text[256] = {};
                ::GetWindowText(child, text, sizeof text);
                boxTexts.emplace_back(text);
            }
            ::PostMessage(box, WM_COMMAND, IDOK, 0);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(EditPrintTest, APreviewThatCannotStartSaysCommandFailedAndLeavesTheViewAlone)
{
    // No frame to show a preview in.
    BoxAnsweringHost host;
    // A plain top-level window, not a CFrameWnd, so the preview has no frame to replace the view
    // in.
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                              nullptr, nullptr));
    auto* lonely = new RecordingEditView;
    // The pane id is checked afterwards to show the view was not swapped out.
    ASSERT_TRUE(lonely->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &host, AFX_IDW_PANE_FIRST));
    ::SetActiveWindow(host.m_hWnd);
    if (CWinApp* app = AfxGetApp())
        app->m_pMainWnd = &host;

    lonely->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    Pump();

    // The failure is shown in a message box whose text reads "Command failed.".
    EXPECT_NE(std::find(host.boxTexts.begin(), host.boxTexts.end(), "Command failed."), host.boxTexts.end());
    EXPECT_EQ(::GetDlgItem(host.m_hWnd, AFX_IDW_PANE_FIRST), lonely->m_hWnd);
    EXPECT_TRUE(::IsWindowVisible(lonely->m_hWnd));
    // No page was printed, so the failed start did not run the job.
    EXPECT_TRUE(lonely->Edit()->pages.empty()) << "nothing was printed";
    host.DestroyWindow();
}

}  // namespace
}  // namespace ktvp_edit_print_test
