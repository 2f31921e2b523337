// Printer device contexts. The DC draws with the ordinary GDI on a page
// bitmap covering the printable area at the printer's resolution; each
// finished page goes onto a page of a PDF document, which is either the
// output file itself or what the system printer is given. Text drawn on a
// page goes into the document as text over the bitmap, so that it can be
// searched and copied.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/gdi/wingdi.h"

namespace tw::gdi {

class DeviceContext;
struct FontInfo;

// The name of the printer that writes PDF files.
inline constexpr const char* kPdfPrinterName = "PDF";

// Paper and layout of a printer DC, from its device mode.
struct PrinterPageSetup {
    int paperSize = DMPAPER_A4;
    int orientation = DMORIENT_PORTRAIT;
    int copies = 1;
};

// The folder a printed document goes to unless a file is named: the user's
// documents folder, else the home folder.
std::string PrintOutputFolder();

// Every printer name CreateDC accepts: "PDF" first, then the system's.
std::vector<std::string> PrinterNames();

// The device mode a printer starts with (A4 portrait, one copy), for the
// print dialog to hand out and take back. False for an unknown printer.
bool DefaultDevMode(const std::string& printer, DEVMODE& mode);

// The device caps of a printer DC; false for other DCs.
bool PrinterDeviceCaps(HDC hdc, int index, int& value);
// A run of text drawn on a printer page, in the page bitmap's pixels.
struct PrinterTextRun {
    const FontInfo* font = nullptr;
    std::string text;
    int left = 0;  // the run's start
    int top = 0;   // the top of its cell
    int advance = 0;
    std::vector<int> positions;  // each character's x from `left`; empty: as the font lays the run out
    uint32_t color = 0;
    std::vector<RECT> clip;  // where it may show
};
// Whether the DC draws on an open printer page. The caller holds the GDI lock.
bool DrawsOnPrinterPage(const DeviceContext& dc);
// Keeps the run for the text of the page the DC draws on; the caller paints
// no pixels of it. The caller holds the GDI lock.
void KeepPrinterText(const DeviceContext& dc, PrinterTextRun run);

// Drops a printer DC's job (an unfinished document is abandoned).
void ForgetPrinterDC(HDC hdc);

}  // namespace tw::gdi
