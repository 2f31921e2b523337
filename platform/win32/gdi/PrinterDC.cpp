/*
 * Turns a device context into a print job. CreateDC checks the printer name, makes a memory DC and
 * binds a PrinterJob to it, which sizes a 300-dpi page bitmap from the DEVMODE paper and
 * orientation. StartDoc opens a PDF in a work file. StartPage clears the page bitmap, drawing
 * lands in it, and text runs are kept aside through KeepPrinterText. EndPage paints the bitmap
 * into the PDF and draws the kept text over it. EndDoc either renames the work file onto the
 * output file or returns a print command that runs after the GDI lock is released; every job lives
 * in one map keyed by HDC.
 */
#include "platform/win32/gdi/PrinterDC.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/PrinterSpooler.h"
#include "platform/win32/gdi/TextEngine.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "platform/win32/kernel/LinkedFiles.h"
#include "platform/win32/winerror.h"

namespace tw::gdi {

// The folder printed documents go to unless a file is named.
std::string PrintOutputFolder()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // XDG_DOCUMENTS_DIR wins only if it names an existing folder. Otherwise HOME/Documents is
    // tried, then HOME, then the current folder.
    if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR"); documents && fs::is_directory(documents, ec))
        return documents;
    if (const char* home = std::getenv("HOME"); home && *home) {
        if (fs::is_directory(fs::path(home) / "Documents", ec))
            return (fs::path(home) / "Documents").string();
        if (fs::is_directory(home, ec))
            return home;
    }
    // If current_path fails too, the result is empty and the PDF name ends up relative.
    return fs::current_path(ec).string();
}

namespace {

// Dots per inch of every printer DC: fine enough for text, small enough that
// a page bitmap stays in tens of megabytes.
constexpr int kPrinterDpi = 300;
// The margin printers cannot reach, on every side: a quarter inch.
constexpr int kUnprintableDots = kPrinterDpi / 4;
constexpr double kPointsPerInch = 72.0;
constexpr double kMmPerInch = 25.4;

struct PaperMm {
    int paper;
    double width;
    double height;
};

// Width and height in millimetres, in portrait orientation.
constexpr PaperMm kPapers[] = {
    {DMPAPER_LETTER, 215.9, 279.4}, {DMPAPER_LEGAL, 215.9, 355.6}, {DMPAPER_A3, 297.0, 420.0},
    {DMPAPER_A4, 210.0, 297.0},     {DMPAPER_A5, 148.0, 210.0},
};

// Returns null for any paper size not in kPapers.
const PaperMm* FindPaper(int paper)
{
    for (const auto& known : kPapers) {
        if (known.paper == paper)
            return &known;
    }
    return nullptr;
}

// Rounds to the nearest dot: Letter's 215.9 mm is 8.5 inches, or 2550 dots, and its 279.4 mm gives
// 3300.
int MmToDots(double mm) { return int(mm / kMmPerInch * kPrinterDpi + 0.5); }

// One printer DC's job: the page geometry, the PDF being written and the
// bitmap of the page being drawn.
class PrinterJob {
public:
    // setup.paperSize must be in kPapers, because FindPaper's result is dereferenced;
    // SetupFromDevMode only accepts listed sizes. Landscape swaps the sides, so Letter becomes
    // 3300 by 2550 dots.
    PrinterJob(std::string printer, PrinterPageSetup setup) : printer_(std::move(printer)), setup_(setup)
    {
        const PaperMm& paper = *FindPaper(setup.paperSize);
        const bool landscape = setup.orientation == DMORIENT_LANDSCAPE;
        physicalWidth_ = MmToDots(landscape ? paper.height : paper.width);
        physicalHeight_ = MmToDots(landscape ? paper.width : paper.height);
    }
    // Destroying a job abandons any open document and deletes its work file.
    ~PrinterJob() { Abandon(); }

    // The page bitmap covers only the printable area, a quarter inch in from each edge: Letter
    // portrait gives 2400 by 3150 dots.
    int PrintableWidth() const { return physicalWidth_ - 2 * kUnprintableDots; }
    int PrintableHeight() const { return physicalHeight_ - 2 * kUnprintableDots; }

    // Answers for the indexes listed; any other index returns false and leaves value unset.
    bool Caps(int index, int& value) const
    {
        switch (index) {
        case TECHNOLOGY: value = DT_RASPRINTER; return true;
        case HORZRES: value = PrintableWidth(); return true;
        case VERTRES: value = PrintableHeight(); return true;
        // Rounded millimetres: 2400 dots is 8 inches, or 203.2 mm, reported as 203.
        case HORZSIZE: value = int(PrintableWidth() * kMmPerInch / kPrinterDpi + 0.5); return true;
        case VERTSIZE: value = int(PrintableHeight() * kMmPerInch / kPrinterDpi + 0.5); return true;
        case LOGPIXELSX:
        case LOGPIXELSY: value = kPrinterDpi; return true;
        case PHYSICALWIDTH: value = physicalWidth_; return true;
        case PHYSICALHEIGHT: value = physicalHeight_; return true;
        case PHYSICALOFFSETX:
        // The page origin is inset by the unprintable margin on both axes.
        case PHYSICALOFFSETY: value = kUnprintableDots; return true;
        case ASPECTX:
        case ASPECTY: value = 100; return true;
        case ASPECTXY: value = 141; return true;
        case DESKTOPHORZRES: value = PrintableWidth(); return true;
        case DESKTOPVERTRES: value = PrintableHeight(); return true;
        case VREFRESH: value = 0; return true;
        default: return false;
        }
    }

    // Fails with SP_ERROR while a document is open; otherwise returns a job number.
    int StartDoc(const DOCINFO& info)
    {
        if (pdf_)
            return SP_ERROR;
        title_ = info.lpszDocName && *info.lpszDocName ? info.lpszDocName : "Document";
        // Output goes to a file for the PDF printer or when lpszOutput names one; only otherwise
        // is it sent to the printer.
        const bool toPrinter = printer_ != kPdfPrinterName && !(info.lpszOutput && *info.lpszOutput);
        finalPath_ = toPrinter ? std::string() : OutputPath(info.lpszOutput);
        if (!finalPath_.empty()) {
            // Printed through a link, the file it leads to is written and the link stays.
            std::string why;
            finalPath_ = tw::FileWrittenThrough(finalPath_, why);
            if (finalPath_.empty())
                return SP_ERROR;
        }
        // sendToPrinter_ is set before OpenDocument because that call picks the work file's folder
        // from it.
        sendToPrinter_ = toPrinter;
        if (!OpenDocument())
            return SP_ERROR;
        // The counter is static, so numbers rise across every printer DC: the first StartDoc in
        // the process returns 1.
        return ++jobIds_;
    }

    // The page is in the DC from its creation, so text is measured in colour
    // at the printer's size before the first page starts. The caller holds the GDI lock.
    void AttachPage(DeviceContext& dc)
    {
        // The page bitmap is made once per job and reused for every page.
        if (!page_)
            page_ = MakeBitmap(PrintableWidth(), PrintableHeight(), 32);
        if (dc.state.bitmap == page_)
            return;
        // The previous bitmap is released only when it still records this DC.
        if (dc.state.bitmap && dc.state.bitmap->selectedInto == &dc)
            dc.state.bitmap->selectedInto = nullptr;
        page_->selectedInto = &dc;
        dc.state.bitmap = page_;
    }

    bool StartPage(DeviceContext& dc)
    {
        if (!pdf_ || pageOpen_)
            return false;
        AttachPage(dc);
        // Each page starts white, with the top byte left zero.
        std::fill(page_->pixels.begin(), page_->pixels.end(), 0x00FFFFFFu);
        // Text kept for a previous page is discarded.
        texts_.clear();
        pageOpen_ = true;
        return true;
    }

    bool EndPage()
    {
        if (!pdf_ || !pageOpen_)
            return false;
        // The page is closed before emitting, so a failed emit still leaves no page open.
        pageOpen_ = false;
        return EmitPage();
    }

    // A finished document for a system printer comes back as the job to hand
    // over, so the print command runs outside the GDI lock.
    struct Submission {
        std::vector<std::string> command;
        std::string workFile;
    };

    bool EndDoc(Submission& submission)
    {
        if (!pdf_)
            return false;
        // An open page is finished first; if that fails, the document stays open.
        if (pageOpen_ && !EndPage())
            return false;
        // Finishing flushes the PDF to the work file, and the status read afterwards tells whether
        // the write succeeded.
        cairo_surface_finish(pdf_);
        const bool written = cairo_surface_status(pdf_) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(pdf_);
        pdf_ = nullptr;
        if (!written) {
            RemoveWorkFile();
            return false;
        }
        if (!sendToPrinter_)
            return PublishWorkFile();
        // The spooler needs the file after the lock is released. workPath_ is cleared so Abandon
        // will not delete it, and EndDoc removes it after submitting.
        submission.command = PrintCommand(printer_, title_, setup_.copies, workPath_);
        submission.workFile = workPath_;
        workPath_.clear();
        return true;
    }

    void Abandon()
    {
        // Each step checks its own state first, so a second call does nothing.
        pageOpen_ = false;
        if (pdf_) {
            cairo_surface_destroy(pdf_);
            pdf_ = nullptr;
        }
        RemoveWorkFile();
    }

    bool HasDocument() const { return pdf_ != nullptr; }

    // True only while a page is open and the DC still has this job's page selected.
    bool DrawsOn(const DeviceContext& dc) const { return pageOpen_ && page_ && dc.state.bitmap == page_; }

    // A run wholly outside its clip leaves nothing on the page.
    void KeepText(PrinterTextRun run)
    {
        // Italic and bold glyphs reach past the advance.
        const RECT box{run.left - run.font->em, run.top, run.left + run.advance + run.font->em,
                       run.top + run.font->height};
        // The run is kept when its box, widened by one em on each side, overlaps any clip
        // rectangle; an empty clip list drops it.
        const bool shows = std::any_of(run.clip.begin(), run.clip.end(), [&](const RECT& r) {
            return r.left < box.right && box.left < r.right && r.top < box.bottom && box.top < r.bottom;
        });
        if (shows)
            texts_.push_back(std::move(run));
    }

private:
    // 2550 dots are 612 points.
    double PointsOf(int dots) const { return dots * kPointsPerInch / kPrinterDpi; }

    // Without a file named, the document's title names it, made safe as a file name.
    std::string OutputPath(const char* requested) const
    {
        // A named file keeps its path, with backslashes turned into slashes.
        if (requested && *requested) {
            std::string path(requested);
            std::replace(path.begin(), path.end(), '\\', '/');
            return path;
        }
        std::string name = title_;
        // A title of "Q3/Report" becomes "Q3_Report.pdf" in the output folder.
        for (char& c : name) {
            if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20)
                c = '_';
        }
        // A name starting with a dot gets the prefix so it does not become a hidden file: ".plan"
        // becomes "Document.plan.pdf".
        if (name.empty() || name[0] == '.')
            name.insert(0, "Document");
        return (std::filesystem::path(PrintOutputFolder()) / (name + ".pdf")).string();
    }

    // The document is written beside its destination and renamed over it at
    // the end, so a failed or abandoned print leaves any earlier file intact.
    bool OpenDocument()
    {
        namespace fs = std::filesystem;
        // A temporary folder that is not one leaves the copy in the current folder.
        std::error_code noTemp;
        // For file output, the work copy sits in the target's folder so the final rename stays
        // within one file system. If temp_directory_path fails, it returns an empty path and "."
        // is used instead.
        const fs::path folder = sendToPrinter_ ? fs::temp_directory_path(noTemp) : fs::path(finalPath_).parent_path();
        std::string pattern = ((folder.empty() ? fs::path(".") : folder) / ".tw-print-XXXXXX").string();
        // mkstemp creates the file under a unique name; it is closed at once and cairo reopens it
        // by path.
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return false;
        }
        ::close(fd);
        workPath_ = pattern;
        // Page size in points: Letter portrait is 612 by 792.
        pdf_ = cairo_pdf_surface_create(workPath_.c_str(), PointsOf(physicalWidth_), PointsOf(physicalHeight_));
        // PDF 1.4 keeps each page object readable without object streams.
        cairo_pdf_surface_restrict_to_version(pdf_, CAIRO_PDF_VERSION_1_4);
        cairo_pdf_surface_set_metadata(pdf_, CAIRO_PDF_METADATA_TITLE, title_.c_str());
        // One status check covers the creation and both settings; on failure the work file is
        // removed.
        if (cairo_surface_status(pdf_) != CAIRO_STATUS_SUCCESS) {
            Abandon();
            return false;
        }
        return true;
    }

    bool EmitPage()
    {
        // The cairo image wraps the page pixels without copying them. RGB24 ignores the top byte,
        // and the stride is four bytes per pixel.
        cairo_surface_t* image = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(page_->pixels.data()), CAIRO_FORMAT_RGB24, page_->width, page_->height,
            page_->width * 4);
        cairo_t* cr = cairo_create(pdf_);
        // Scaling by 72/300 lets all drawing use dots, and the image is placed at the margin.
        cairo_scale(cr, kPointsPerInch / kPrinterDpi, kPointsPerInch / kPrinterDpi);
        cairo_set_source_surface(cr, image, kUnprintableDots, kUnprintableDots);
        cairo_paint(cr);
        // Translating by the margin puts text runs, given in page-bitmap coordinates, on the same
        // spot as the pixels. The text is drawn after the paint so it lies on top.
        cairo_translate(cr, kUnprintableDots, kUnprintableDots);
        for (const PrinterTextRun& run : texts_)
            ShowText(cr, run);
        texts_.clear();
        // show_page ends this PDF page, and the next drawing starts a new one.
        cairo_show_page(cr);
        const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cr);
        cairo_surface_destroy(image);
        return drawn;
    }

    static void ShowText(cairo_t* cr, const PrinterTextRun& run)
    {
        cairo_save(cr);
        // The clip is the union of the run's rectangles.
        for (const RECT& r : run.clip)
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_clip(cr);
        // run.color is read as 0xRRGGBB.
        cairo_set_source_rgb(cr, ((run.color >> 16) & 0xFF) / 255.0, ((run.color >> 8) & 0xFF) / 255.0,
                             (run.color & 0xFF) / 255.0);
        TextEngine& engine = TextEngine::Instance();
        if (run.positions.empty()) {
            cairo_move_to(cr, run.left, run.top);
            engine.Show(cr, *run.font, run.text);
        } else {
            // Spaced text goes a character at a time, each where the caller put it.
            size_t at = 0;
            // Each position, offset from run.left, takes one UTF-8 character; bytes of the form
            // 10xxxxxx continue it, so a two-byte character is shown as one piece. Extra positions
            // are ignored, and characters past the last position are not drawn.
            for (const int x : run.positions) {
                if (at >= run.text.size())
                    break;
                size_t next = at + 1;
                while (next < run.text.size() && (static_cast<unsigned char>(run.text[next]) & 0xC0) == 0x80)
                    ++next;
                cairo_move_to(cr, run.left + x, run.top);
                engine.Show(cr, *run.font, std::string_view(run.text).substr(at, next - at));
                at = next;
            }
        }
        cairo_restore(cr);
    }

    bool PublishWorkFile()
    {
        std::error_code ec;
        // The rename replaces any existing file. On failure the work file is removed and
        // ERROR_ACCESS_DENIED is set.
        std::filesystem::rename(workPath_, finalPath_, ec);
        if (ec) {
            RemoveWorkFile();
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        workPath_.clear();
        return true;
    }

    // Removal errors are ignored, and the path is cleared either way.
    void RemoveWorkFile()
    {
        if (workPath_.empty())
            return;
        std::error_code ec;
        std::filesystem::remove(workPath_, ec);
        workPath_.clear();
    }

    std::string printer_;
    PrinterPageSetup setup_;
    int physicalWidth_ = 0;
    int physicalHeight_ = 0;
    std::string title_;
    // Empty when the document goes to a printer.
    std::string finalPath_;
    // The temporary file being written; empty when there is none or it has been handed to EndDoc's
    // caller.
    std::string workPath_;
    bool sendToPrinter_ = false;
    cairo_surface_t* pdf_ = nullptr;
    std::shared_ptr<BitmapObject> page_;
    bool pageOpen_ = false;
    // Text runs of the open page, drawn over the bitmap at EndPage.
    std::vector<PrinterTextRun> texts_;
    static inline int jobIds_ = 0;
};

// The map owns each job, so erasing an entry destroys the job and abandons its document.
std::map<HDC, std::unique_ptr<PrinterJob>>& PrinterJobs()
{
    static std::map<HDC, std::unique_ptr<PrinterJob>> jobs;
    return jobs;
}

// Both maps and jobs live under the GDI lock, as the DCs they belong to do.
PrinterJob* FindPrinterJob(HDC hdc)
{
    auto& jobs = PrinterJobs();
    const auto found = jobs.find(hdc);
    return found == jobs.end() ? nullptr : found->second.get();
}

// The PDF printer is always known, even when the spooler lists no printers.
bool IsKnownPrinter(const std::string& name)
{
    if (name == kPdfPrinterName)
        return true;
    for (const auto& listed : CurrentPrinterSpooler()->Printers()) {
        if (listed == name)
            return true;
    }
    return false;
}

// Only fields flagged in dmFields count. Unknown paper sizes and copy counts below 2 are ignored,
// and a null mode keeps every default.
PrinterPageSetup SetupFromDevMode(const DEVMODE* mode)
{
    PrinterPageSetup setup;
    if (!mode)
        return setup;
    if ((mode->dmFields & DM_PAPERSIZE) && FindPaper(mode->dmPaperSize))
        setup.paperSize = mode->dmPaperSize;
    if ((mode->dmFields & DM_ORIENTATION) && mode->dmOrientation == DMORIENT_LANDSCAPE)
        setup.orientation = DMORIENT_LANDSCAPE;
    if ((mode->dmFields & DM_COPIES) && mode->dmCopies > 1)
        setup.copies = mode->dmCopies;
    return setup;
}

}  // namespace

std::vector<std::string> PrinterNames()
{
    // The PDF printer comes first, and a spooler printer with the same name is dropped so the name
    // appears once.
    std::vector<std::string> names{kPdfPrinterName};
    for (auto& listed : CurrentPrinterSpooler()->Printers()) {
        if (listed != kPdfPrinterName)
            names.push_back(std::move(listed));
    }
    return names;
}

bool DefaultDevMode(const std::string& printer, DEVMODE& mode)
{
    if (!IsKnownPrinter(printer))
        return false;
    const PrinterPageSetup setup;
    mode = DEVMODE{};
    // The name is cut short enough to leave room for the terminating zero that the cleared DEVMODE
    // already holds.
    const size_t nameLength = std::min(printer.size(), size_t(CCHDEVICENAME - 1));
    std::memcpy(mode.dmDeviceName, printer.data(), nameLength);
    mode.dmSize = sizeof(DEVMODE);
    mode.dmSpecVersion = 0x0401;
    mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    mode.dmOrientation = short(setup.orientation);
    mode.dmPaperSize = short(setup.paperSize);
    mode.dmCopies = short(setup.copies);
    mode.dmPrintQuality = kPrinterDpi;
    mode.dmYResolution = kPrinterDpi;
    return true;
}

bool PrinterDeviceCaps(HDC hdc, int index, int& value)
{
    std::lock_guard lock(GdiLock());
    PrinterJob* job = FindPrinterJob(hdc);
    return job && job->Caps(index, value);
}

bool DrawsOnPrinterPage(const DeviceContext& dc)
{
    // No lock is taken here, so callers must already hold the GDI lock.
    return std::any_of(PrinterJobs().begin(), PrinterJobs().end(),
                       [&](const auto& entry) { return entry.second->DrawsOn(dc); });
}

void KeepPrinterText(const DeviceContext& dc, PrinterTextRun run)
{
    // The run goes to the first job drawing on dc; when no job is, the run is dropped.
    for (auto& [hdc, job] : PrinterJobs()) {
        if (job->DrawsOn(dc)) {
            job->KeepText(std::move(run));
            return;
        }
    }
}

void ForgetPrinterDC(HDC hdc)
{
    std::lock_guard lock(GdiLock());
    // Destroying the job abandons its unfinished document.
    PrinterJobs().erase(hdc);
}

}  // namespace tw::gdi

using tw::gdi::FindPrinterJob;

HDC CreateDC(LPCSTR, LPCSTR pszDevice, LPCSTR, const DEVMODE* pdm)
{
    const std::string device = pszDevice ? pszDevice : "";
    // Only the device name is used; the driver and port arguments are ignored.
    if (device.empty() || !tw::gdi::IsKnownPrinter(device)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return nullptr;
    }
    HDC hdc = CreateCompatibleDC(nullptr);
    if (!hdc)
        return nullptr;
    std::lock_guard lock(tw::gdi::GdiLock());
    auto job = std::make_unique<tw::gdi::PrinterJob>(device, tw::gdi::SetupFromDevMode(pdm));
    // The job's page is selected into the DC at once.
    job->AttachPage(*tw::gdi::FindDC(hdc));
    tw::gdi::PrinterJobs()[hdc] = std::move(job);
    return hdc;
}

int StartDoc(HDC hdc, const DOCINFO* lpdi)
{
    std::lock_guard lock(tw::gdi::GdiLock());
    auto* job = FindPrinterJob(hdc);
    if (!job || !lpdi) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    return job->StartDoc(*lpdi);
}

int StartPage(HDC hdc)
{
    std::lock_guard lock(tw::gdi::GdiLock());
    auto* job = FindPrinterJob(hdc);
    auto dc = tw::gdi::FindDC(hdc);
    if (!job || !dc || !job->StartPage(*dc))
        return SP_ERROR;
    return 1;
}

int EndPage(HDC hdc)
{
    std::lock_guard lock(tw::gdi::GdiLock());
    auto* job = FindPrinterJob(hdc);
    return job && job->EndPage() ? 1 : SP_ERROR;
}

int EndDoc(HDC hdc)
{
    tw::gdi::PrinterJob::Submission submission;
    {
        std::lock_guard lock(tw::gdi::GdiLock());
        auto* job = FindPrinterJob(hdc);
        // Under the lock the job only builds the submission; the command runs after the lock is
        // released.
        if (!job || !job->EndDoc(submission))
            return SP_ERROR;
    }
    // An empty command means the document went to a file and is already in place.
    if (submission.command.empty())
        return 1;
    const bool sent = tw::gdi::CurrentPrinterSpooler()->Submit(submission.command);
    std::error_code ec;
    // The work file is removed whether or not the spooler accepted the job.
    std::filesystem::remove(submission.workFile, ec);
    return sent ? 1 : SP_ERROR;
}

int AbortDoc(HDC hdc)
{
    std::lock_guard lock(tw::gdi::GdiLock());
    auto* job = FindPrinterJob(hdc);
    // Fails when no document is open.
    if (!job || !job->HasDocument())
        return SP_ERROR;
    job->Abandon();
    return 1;
}

BOOL GetDefaultPrinter(LPSTR pszBuffer, LPDWORD pcchBuffer)
{
    if (!pcchBuffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string name = tw::gdi::CurrentPrinterSpooler()->DefaultPrinter();
    if (name.empty())
        name = tw::gdi::kPdfPrinterName;
    // The count includes the terminating zero, so "Office" needs 7.
    const DWORD needed = DWORD(name.size() + 1);
    // A null or short buffer gets the needed size back along with ERROR_INSUFFICIENT_BUFFER.
    if (!pszBuffer || *pcchBuffer < needed) {
        *pcchBuffer = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(pszBuffer, name.c_str(), needed);
    *pcchBuffer = needed;
    return TRUE;
}
