// Fonts and text on a DC: creation, metrics, extents, enumeration and output.
#include <algorithm>
#include <cstring>
#include <glib.h>
#include <strings.h>

#include "platform/win32/gdi/PrinterDC.h"
#include "platform/win32/gdi/TextDraw.h"

using tw::gdi::DeviceContext;
using tw::gdi::DrawCall;
using tw::gdi::FontInfo;
using tw::gdi::TextEngine;

namespace tw::gdi {

namespace {

// A size too small for the device stays the smallest one: 0 would ask for the default size.
LONG TextDeviceLength(LONG scaled, LONG logical)
{
    // Steps in only when a nonzero logical length scales to 0, and returns 1 with the logical sign
    // instead. For example, a logical height of -2 that scales to 0 becomes -1, so a tiny font
    // stays tiny rather than turning into the default.
    if (scaled == 0 && logical != 0)
        return logical < 0 ? -1 : 1;
    return scaled;
}

}  // namespace

const FontInfo& FontOfDC(const DeviceContext& dc)
{
    // Built once, on first use. It is the font resolved when the DC has no font selected: 16 high,
    // bold, named "System".
    static const LOGFONTA kFallback = [] {
        LOGFONTA lf{};
        lf.lfHeight = 16;
        lf.lfWeight = FW_BOLD;
        std::strcpy(lf.lfFaceName, "System");
        return lf;
    }();
    if (!dc.state.font)
        return TextEngine::Instance().Resolve(kFallback);
    // Stock fonts are the screen's own faces, drawn at their device size in every mode.
    if (dc.state.font->stock)
        return TextEngine::Instance().Resolve(dc.state.font->logFont);
    // Other fonts are stored in logical units, so their height and width go through the DC's
    // mapping before resolving. For instance, a mode that maps 2 logical units to 1 pixel turns
    // lfHeight -24 into -12.
    LOGFONTA lf = dc.state.font->logFont;
    lf.lfHeight = TextDeviceLength(dc.LengthToDeviceY(lf.lfHeight), lf.lfHeight);
    lf.lfWidth = TextDeviceLength(dc.LengthToDeviceX(lf.lfWidth), lf.lfWidth);
    return TextEngine::Instance().Resolve(lf);
}

// Resolves the DC's font once, at construction. Widths measured later use that font.
LogicalFont::LogicalFont(const DeviceContext& dc) : dc_(dc), font_(FontOfDC(dc)) {}

int LogicalFont::Width(std::string_view utf8) const
{
    // The engine measures in device pixels, and the result is mapped back to the DC's logical x
    // units.
    return dc_.LengthToLogicalX(TextEngine::Instance().Width(font_, utf8));
}

std::vector<size_t> Utf8Starts(std::string_view text)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i) {
        // A byte starts a character unless it has the continuation form 10xxxxxx. For example,
        // "aé" (bytes 61 C3 A9) gives starts {0, 1}. Empty text gives no starts, and each stray
        // byte that isn't a continuation counts as its own character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    }
    return starts;
}

namespace {

// Coverage rotated by a quarter turn: counter-clockwise for 900, clockwise for 2700.
TextRaster TextRotate(const TextRaster& in, bool counterClockwise)
{
    // Width and height swap. Counter-clockwise sends (x, y) to (y, width-1-x): in a 3-wide, 2-high
    // raster the top-right pixel (2,0) lands at (0,0). Clockwise sends (x, y) to (height-1-y, x).
    TextRaster out;
    out.width = in.height;
    out.height = in.width;
    out.coverage.assign(size_t(out.width) * out.height, 0);
    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < in.width; ++x) {
            const uint8_t c = in.coverage[size_t(y) * in.width + x];
            const int nx = counterClockwise ? y : in.height - 1 - y;
            const int ny = counterClockwise ? in.width - 1 - x : x;
            out.coverage[size_t(ny) * out.width + nx] = c;
        }
    }
    return out;
}

// One flat raster of a run whose characters sit at the given positions.
TextRaster TextComposeSpaced(const FontInfo& font, std::string_view text, const std::vector<size_t>& starts,
                             const std::vector<int>& positions, int advance)
{
    TextEngine& engine = TextEngine::Instance();
    TextRaster raster;
    // Each side gets em/3+2 pixels of padding, plus one more em of width, so glyphs that reach
    // left of their position or past the advance still fit. With em 12, pad is 6 and the width is
    // advance+24.
    const int pad = font.em / 3 + 2;
    raster.width = advance + 2 * pad + font.em;
    raster.height = font.height;
    raster.originX = pad;
    raster.advance = advance;
    // The max(1, ...) keeps the buffer non-empty even when the font height is 0.
    raster.coverage.assign(size_t(std::max(1, raster.width)) * std::max(1, raster.height), 0);
    for (size_t i = 0; i < starts.size(); ++i) {
        // A character's bytes run up to the next start, or to the end of the text. Each character
        // is rendered on its own and placed at positions[i], so positions needs one entry per
        // start.
        const size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        const TextRaster glyph = engine.Render(font, text.substr(starts[i], end - starts[i]));
        // The glyph's own originX is subtracted so its pen origin lands on the character's
        // position within the run.
        const int offset = raster.originX + positions[i] - glyph.originX;
        // Glyph rows below the run's height and columns outside its width are dropped rather than
        // written.
        for (int gy = 0; gy < glyph.height && gy < raster.height; ++gy) {
            for (int gx = 0; gx < glyph.width; ++gx) {
                const int tx = offset + gx;
                if (tx < 0 || tx >= raster.width)
                    continue;
                uint8_t& c = raster.coverage[size_t(gy) * raster.width + tx];
                // Overlapping glyphs keep the larger coverage instead of adding, so shared edges
                // never exceed full coverage.
                c = std::max(c, glyph.coverage[size_t(gy) * glyph.width + gx]);
            }
        }
    }
    return raster;
}

void TextBlendCoverage(DrawCall& call, const TextRaster& raster, int left, int top, uint32_t color, const RECT* clip)
{
    auto& target = call.Target();
    // The raster's rectangle is cut by the optional clip and by the target's clip bounds. Each row
    // is then walked only over the spans the clip region allows.
    RECT box{left, top, left + raster.width, top + raster.height};
    if (clip)
        box = RectIntersection(box, *clip);
    box = RectIntersection(box, target.clip.Bounds());
    // The colour is read as 0x00RRGGBB.
    const int cr = (color >> 16) & 0xFF, cg = (color >> 8) & 0xFF, cb = color & 0xFF;
    for (int y = box.top; y < box.bottom; ++y) {
        target.clip.ForEachSpan(y, box.left, box.right, [&](int x0, int x1) {
            for (int x = x0; x < x1; ++x) {
                // Valid because box lies inside the raster rectangle that starts at (left, top).
                const int a = raster.coverage[size_t(y - top) * raster.width + (x - left)];
                if (!a)
                    continue;
                uint32_t& d = target.surface.At(x, y);
                // On a monochrome target there is no blending: coverage of at least half paints
                // the text colour, and anything less leaves the pixel untouched.
                if (target.mono) {
                    if (a >= 128)
                        d = color;
                    continue;
                }
                const int dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
                // A rounded linear blend. Coverage 128 of colour 255 over 0 gives (32640+127)/255
                // = 128.
                d = (uint32_t((dr * (255 - a) + cr * a + 127) / 255) << 16) |
                    (uint32_t((dg * (255 - a) + cg * a + 127) / 255) << 8) | uint32_t((db * (255 - a) + cb * a + 127) / 255);
            }
        });
    }
    // Reports the whole clipped box as changed, even where coverage was zero.
    call.Changed(box);
}

void TextFillRect(DrawCall& call, const RECT& surfaceRect, uint32_t color, const RECT* clip)
{
    // The paint is solid (not none) and copied with PATCOPY. The clip, when given, trims the
    // rectangle first.
    RECT area = clip ? RectIntersection(surfaceRect, *clip) : surfaceRect;
    BrushPaint paint;
    paint.none = false;
    paint.color = color;
    call.Changed(PaintRectRop3(call.Target(), area, paint, PATCOPY));
}

// A logical rectangle on the surface, ordered whichever way the mode's axes point.
RECT TextSurfaceRect(const DeviceContext& dc, const RECT& logical)
{
    // In modes whose axes point left or up, the mapped corners come out reversed, and
    // NormalizedRect puts them back in order.
    const RECT r = dc.RectToSurface(logical.left, logical.top, logical.right, logical.bottom);
    return NormalizedRect(r.left, r.top, r.right, r.bottom);
}

}  // namespace

// Draws one run at logical (x, y) with the DC's font and colours, and returns its advance in
// logical units.
int DrawTextRun(DrawCall& call, int x, int y, std::string_view text, const TextRunOptions& options)
{
    DeviceContext& dc = call.Dc();
    const FontInfo& font = FontOfDC(dc);
    TextEngine& engine = TextEngine::Instance();
    const int extra = dc.state.charExtra;
    const std::vector<size_t> starts = Utf8Starts(text);

    // Character positions along the run in device pixels, from its start; a
    // plain run is rendered whole and measured by the same layout. Spacing is
    // logical and summed before scaling, so rounding never drifts along a run.
    std::vector<int> positions;
    int advance = 0;
    int logicalAdvance = 0;
    TextRaster raster;
    if (options.dx) {
        for (size_t i = 0; i < starts.size(); ++i) {
            // Each position is the logical sum so far, converted once. With dx {5,5,5}, positions
            // are the device lengths of 0, 5 and 10, and the advance is the device length of 15.
            // dx must hold one entry per character, not per byte.
            positions.push_back(dc.LengthToDeviceX(logicalAdvance));
            logicalAdvance += options.dx[i];
        }
        advance = dc.LengthToDeviceX(logicalAdvance);
    } else if (extra) {
        // The boundaries must hold one entry per character plus the end. Boundary i is shifted by
        // i*extra converted to device units, so with extra 2 the third boundary gains the device
        // length of 6.
        const auto boundaries = engine.Boundaries(font, text);
        for (size_t i = 0; i <= starts.size(); ++i) {
            const int at = boundaries[i].x + dc.LengthToDeviceX(int(i) * extra);
            if (i < starts.size())
                positions.push_back(at);
            advance = at;
        }
        // The logical advance adds extra per character in logical units, after converting the
        // engine's width.
        logicalAdvance = dc.LengthToLogicalX(boundaries.back().x) + int(starts.size()) * extra;
    } else {
        // No spacing applies, so positions stays empty and the whole-run raster is used as it is.
        raster = engine.Render(font, text);
        advance = raster.advance;
        logicalAdvance = dc.LengthToLogicalX(advance);
    }

    // TA_LEFT, TA_TOP and the combined values compare as masked fields, so left and top leave both
    // offsets at 0. With centring and an advance of 41, along is -20.
    const UINT horizontal = options.align & (TA_LEFT | TA_RIGHT | TA_CENTER);
    const UINT vertical = options.align & (TA_TOP | TA_BOTTOM | TA_BASELINE);
    int along = 0;  // from the reference point to the run's start, along the text
    if (horizontal == TA_RIGHT)
        along = -advance;
    else if (horizontal == TA_CENTER)
        along = -advance / 2;
    int down = 0;  // from the reference point to the run's top, across the text
    if (vertical == TA_BASELINE)
        down = -font.ascent;
    else if (vertical == TA_BOTTOM)
        down = -font.height;

    // Escapement is in tenths of a degree, brought into [0, 3600): -900 becomes 2700. Angles
    // within 45 degrees of 90 draw upward, those within 45 degrees of 270 draw downward, and all
    // others draw level.
    const int angle = ((font.escapement % 3600) + 3600) % 3600;
    const bool upward = angle >= 450 && angle < 1350;
    const bool downward = angle >= 2250 && angle < 3150;
    const POINT reference = dc.ToSurface(x, y);
    RECT clipSurface{};
    const RECT* clip = nullptr;
    if (options.clipRect) {
        clipSurface = TextSurfaceRect(dc, *options.clipRect);
        clip = &clipSurface;
    }
    // The opaque rectangle is filled with the background colour before the text, and ETO_CLIPPED
    // does not trim it.
    if (options.opaqueRect) {
        const RECT r = TextSurfaceRect(dc, *options.opaqueRect);
        TextFillRect(call, r, dc.PaintOfColor(dc.state.bkColor).color, nullptr);
    }

    // Spaced runs are put together a character at a time.
    if (!positions.empty())
        raster = TextComposeSpaced(font, text, starts, positions, advance);

    // Place the raster so the run's start (originX on its top row) lands on
    // the reference point moved by `along` and `down` in the text's own axes.
    const int flatWidth = raster.width;
    const int flatOrigin = raster.originX;
    const int lineHeight = font.height;
    int left = 0, top = 0;
    RECT background{};
    if (upward) {
        // Counter-clockwise turns the origin column into row flatWidth-1-flatOrigin, so this top
        // puts the run's start at reference.y-along. The text's top row becomes the left column,
        // and a baseline alignment (down = -ascent) leaves the baseline on reference.x.
        raster = TextRotate(raster, true);
        left = reference.x + down;
        top = reference.y - along + flatOrigin - flatWidth + 1;
        // The band covers advance rows, ending on the start row inclusive, and one line height
        // across.
        background = RECT{left, reference.y - along - advance + 1, left + lineHeight, reference.y - along + 1};
    } else if (downward) {
        // Clockwise maps column x to row x, so the origin lands at reference.y+along. The text's
        // top row becomes the rightmost column, which is why down is subtracted and the line
        // height taken off.
        raster = TextRotate(raster, false);
        left = reference.x - down - lineHeight;
        top = reference.y + along - flatOrigin;
        background = RECT{left, reference.y + along, reference.x - down, reference.y + along + advance};
    } else {
        // Level text shifts left by originX so the run's start, not the raster's padded edge, sits
        // at the reference point moved by along.
        left = reference.x + along - flatOrigin;
        top = reference.y + down;
        background = RECT{reference.x + along, top, reference.x + along + advance, top + lineHeight};
    }
    // The band is filled only when the caller honours the background mode and no opaque rectangle
    // was already filled, and the clip rectangle trims it.
    if (dc.state.bkMode == OPAQUE && options.useBkMode && !options.opaqueRect)
        TextFillRect(call, background, dc.PaintOfColor(dc.state.bkColor).color, clip);
    // Level text on a printer page goes into the document as text.
    const bool kept = !upward && !downward && !font.marlett && DrawsOnPrinterPage(dc);
    // A kept run goes to KeepPrinterText with the surface position of its start and its device
    // positions. The target's clip rectangles are trimmed by the clip, and empty ones are dropped.
    // A kept run is not also blended onto the surface.
    if (kept) {
        PrinterTextRun run;
        run.font = &font;
        run.text = std::string(text);
        run.left = reference.x + along;
        run.top = top;
        run.advance = advance;
        run.positions = positions;
        run.color = dc.PaintOfColor(dc.state.textColor).color;
        for (const RECT& r : call.Target().clip.Rects()) {
            const RECT shown = clip ? RectIntersection(r, *clip) : r;
            if (shown.left < shown.right && shown.top < shown.bottom)
                run.clip.push_back(shown);
        }
        KeepPrinterText(dc, std::move(run));
    }
    if (!kept)
        TextBlendCoverage(call, raster, left, top, dc.PaintOfColor(dc.state.textColor).color, clip);
    // Only x moves, by the logical advance, whatever the escapement.
    if (options.align & TA_UPDATECP)
        dc.state.position.x += logicalAdvance;
    return logicalAdvance;
}

}  // namespace tw::gdi

namespace tw::gdi {

std::vector<TabbedPiece> LayOutTabs(const LogicalFont& font, std::string_view line, int startX, int origin,
                                    int tabCount, const INT* tabs, int* totalWidth)
{
    std::vector<TabbedPiece> pieces;
    int x = startX;
    size_t begin = 0;
    // With no stops, tabs fall every 8 average character widths. A single stop repeats at its
    // absolute value. Two or more stops are read as a list, and every is 0.
    const int every = (tabCount <= 0 || !tabs) ? 8 * std::max(1, font.AveCharWidth())
                      : tabCount == 1           ? std::max(1, std::abs(tabs[0]))
                                                : 0;
    while (true) {
        const size_t tab = line.find('\t', begin);
        const std::string_view piece = line.substr(begin, tab == std::string_view::npos ? std::string_view::npos : tab - begin);
        // Each piece views the line directly, and its x is measured from startX.
        pieces.push_back(TabbedPiece{piece, x - startX});
        x += font.Width(piece);
        if (tab == std::string_view::npos)
            break;
        const int fromOrigin = x - origin;
        int next = -1;
        if (every > 0) {
            // Stops are counted from origin. With every 56 and the text 60 past origin, the next
            // stop is (60/56+1)*56 = 112.
            next = (fromOrigin / every + 1) * every;
        } else {
            // The first listed stop whose absolute value lies past the text wins, in list order.
            // With no such stop, the tab advances by one space width.
            for (int i = 0; i < tabCount; ++i) {
                if (std::abs(tabs[i]) > fromOrigin) {
                    next = std::abs(tabs[i]);
                    break;
                }
            }
        }
        x = next >= 0 ? origin + next : x + font.Width(" ");
        begin = tab + 1;
    }
    // The total width runs from startX to the end of the last piece.
    if (totalWidth)
        *totalWidth = x - startX;
    return pieces;
}

}  // namespace tw::gdi

namespace {

// A negative count means the text is measured up to its terminating zero.
int TextLength(LPCSTR text, int count) { return count < 0 ? int(std::strlen(text)) : count; }

HFONT TextAddFont(const LOGFONTA& lf)
{
    auto font = std::make_shared<tw::gdi::FontObject>();
    font->logFont = lf;
    // The face name is forced to end within LF_FACESIZE before the font object is stored.
    font->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    return HFONT(tw::gdi::AddObject(font));
}

void TextFillMetrics(const FontInfo& font, TEXTMETRICA& tm)
{
    // Zeroed first, so every field not set below reads 0.
    tm = TEXTMETRICA{};
    tm.tmHeight = font.height;
    tm.tmAscent = font.ascent;
    tm.tmDescent = font.descent;
    tm.tmInternalLeading = font.internalLeading;
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = font.aveCharWidth;
    tm.tmMaxCharWidth = font.maxCharWidth;
    tm.tmWeight = font.weight;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    // The first character is 0x20 for Marlett and 0x1E otherwise.
    tm.tmFirstChar = font.marlett ? 0x20 : 0x1E;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = font.italic;
    tm.tmUnderlined = font.underline;
    tm.tmStruckOut = font.strikeOut;
    // A set TMPF_FIXED_PITCH bit means a variable-pitch face.
    tm.tmPitchAndFamily = BYTE(TMPF_TRUETYPE | TMPF_VECTOR | (font.fixedPitch ? 0 : TMPF_FIXED_PITCH) | font.family_bits);
    tm.tmCharSet = font.charSet;
}

// The metrics in the DC's logical units: heights along y, widths along x.
void TextMetricsToLogical(const DeviceContext& dc, TEXTMETRICA& tm)
{
    // Converts in place, so it must run after TextFillMetrics has filled device values.
    tm.tmHeight = dc.LengthToLogicalY(tm.tmHeight);
    tm.tmAscent = dc.LengthToLogicalY(tm.tmAscent);
    tm.tmDescent = dc.LengthToLogicalY(tm.tmDescent);
    tm.tmInternalLeading = dc.LengthToLogicalY(tm.tmInternalLeading);
    tm.tmExternalLeading = dc.LengthToLogicalY(tm.tmExternalLeading);
    tm.tmAveCharWidth = dc.LengthToLogicalX(tm.tmAveCharWidth);
    tm.tmMaxCharWidth = dc.LengthToLogicalX(tm.tmMaxCharWidth);
}

}  // namespace

HFONT CreateFontIndirect(const LOGFONT* lplf)
{
    if (!lplf)
        return nullptr;
    // The object table is changed only while GdiLock is held.
    std::lock_guard lock(tw::gdi::GdiLock());
    return TextAddFont(*lplf);
}

HFONT CreateFont(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                 DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                 DWORD iQuality, DWORD iPitchAndFamily, LPCSTR pszFaceName)
{
    LOGFONTA lf{};
    lf.lfHeight = cHeight;
    lf.lfWidth = cWidth;
    lf.lfEscapement = cEscapement;
    lf.lfOrientation = cOrientation;
    lf.lfWeight = cWeight;
    lf.lfItalic = BYTE(bItalic != 0);
    lf.lfUnderline = BYTE(bUnderline != 0);
    lf.lfStrikeOut = BYTE(bStrikeOut != 0);
    lf.lfCharSet = BYTE(iCharSet);
    lf.lfOutPrecision = BYTE(iOutPrecision);
    lf.lfClipPrecision = BYTE(iClipPrecision);
    lf.lfQuality = BYTE(iQuality);
    lf.lfPitchAndFamily = BYTE(iPitchAndFamily);
    // snprintf truncates long names to LF_FACESIZE-1 bytes and terminates them. A null name leaves
    // the face name zeroed.
    if (pszFaceName)
        std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", pszFaceName);
    return CreateFontIndirect(&lf);
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC lptm)
{
    std::lock_guard lock(tw::gdi::GdiLock());
    auto dc = tw::gdi::FindDC(hdc);
    if (!dc || !lptm)
        return FALSE;
    TextFillMetrics(tw::gdi::FontOfDC(*dc), *lptm);
    TextMetricsToLogical(*dc, *lptm);
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl)
{
    std::lock_guard lock(tw::gdi::GdiLock());
    auto dc = tw::gdi::FindDC(hdc);
    // A null string is accepted only with count 0, and then measures as empty. The count is in
    // bytes.
    if (!dc || !psizl || c < 0 || (c > 0 && !lpString))
        return FALSE;
    const tw::gdi::LogicalFont font(*dc);
    const std::string_view text(lpString ? lpString : "", size_t(c));
    const int chars = int(tw::gdi::Utf8Starts(text).size());
    // Character spacing is added once per UTF-8 character, not per byte. "aé" (3 bytes) with
    // charExtra 2 gains 4.
    psizl->cx = font.Width(text) + chars * dc->state.charExtra;
    psizl->cy = font.Height();
    return TRUE;
}

BOOL GetTextExtentExPoint(HDC hdc, LPCSTR lpszString, int cchString, int nMaxExtent, LPINT lpnFit, LPINT lpnDx,
                          LPSIZE lpSize)
{
    std::lock_guard lock(tw::gdi::GdiLock());
    auto dc = tw::gdi::FindDC(hdc);
    if (!dc || !lpSize || cchString < 0 || (cchString > 0 && !lpszString))
        return FALSE;
    const tw::gdi::LogicalFont font(*dc);
    const std::string_view text(lpszString ? lpszString : "", size_t(cchString));
    const auto boundaries = TextEngine::Instance().Boundaries(font.Device(), text);
    int fit = 0;
    // Boundary i ends character i, so lpnDx needs one slot per character. fit is the last
    // character count whose extent is within nMaxExtent.
    for (size_t i = 1; i < boundaries.size(); ++i) {
        const int extent = dc->LengthToLogicalX(boundaries[i].x) + int(i) * dc->state.charExtra;
        if (lpnDx)
            lpnDx[i - 1] = extent;
        if (extent <= nMaxExtent)
            fit = int(i);
    }
    if (lpnFit)
        *lpnFit = fit;
    // The full width uses the same sum as the last per-character extent.
    lpSize->cx = dc->LengthToLogicalX(boundaries.back().x) + int(boundaries.size() - 1) * dc->state.charExtra;
    lpSize->cy = font.Height();
    return TRUE;
}

BOOL GetCharWidth32(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer)
{
    std::lock_guard lock(tw::gdi::GdiLock());
    auto dc = tw::gdi::FindDC(hdc);
    if (!dc || !lpBuffer || iLast < iFirst)
        return FALSE;
    const tw::gdi::LogicalFont font(*dc);
    // lpBuffer must hold iLast-iFirst+1 entries.
    for (UINT code = iFirst; code <= iLast; ++code) {
        // Codes are characters of the text's own encoding (UTF-8 code points).
        char utf8[8] = {};
        // g_unichar_to_utf8 returns the byte length it wrote, which the 8-byte buffer always
        // holds.
        const int length = g_unichar_to_utf8(gunichar(code), utf8);
        lpBuffer[code - iFirst] = font.Width(std::string_view(utf8, size_t(length)));
    }
    return TRUE;
}

BOOL GetCharWidth(HDC hdc, UINT iFirst, UINT iLast, LPINT lpBuffer) { return GetCharWidth32(hdc, iFirst, iLast, lpBuffer); }

int GetTextFace(HDC hdc, int c, LPSTR lpName)
{
    std::lock_guard lock(tw::gdi::GdiLock());
    auto dc = tw::gdi::FindDC(hdc);
    if (!dc)
        return 0;
    const std::string& face = tw::gdi::FontOfDC(*dc).faceName;
    // A null buffer asks for the size needed, including the terminator.
    if (!lpName)
        return int(face.size()) + 1;
    if (c <= 0)
        return 0;
    std::snprintf(lpName, size_t(c), "%s", face.c_str());
    // Returns the characters copied plus one. Face "Arial" with c 4 copies "Ari" and returns 4.
    return int(std::min<size_t>(face.size(), size_t(c - 1))) + 1;
}

int GetTextCharset(HDC hdc) { return GetTextCharsetInfo(hdc, nullptr, 0); }

int GetTextCharsetInfo(HDC hdc, LPFONTSIGNATURE lpSig, DWORD)
{
    std::lock_guard lock(tw::gdi::GdiLock());
    auto dc = tw::gdi::FindDC(hdc);
    if (!dc)
        return DEFAULT_CHARSET;
    const FontInfo& font = tw::gdi::FontOfDC(*dc);
    if (lpSig) {
        *lpSig = FONTSIGNATURE{};
        lpSig->fsUsb[0] = 0x00000003;           // Latin
        lpSig->fsCsb[0] = font.marlett ? 0x80000000u : 0x00000001u;  // symbol or Latin 1
    }
    return font.charSet;
}

BOOL TranslateCharsetInfo(DWORD* lpSrc, LPCHARSETINFO lpCs, DWORD dwFlags)
{
    // Only the Western character set is known (by charset, code page or signature bit).
    constexpr DWORD kByCharset = 1, kByCodePage = 2, kByFontSignature = 3;
    if (!lpCs)
        return FALSE;
    // For charset and code page the value is carried in the pointer itself. For a font signature
    // it points to the fsCsb bits, where bit 0 means Latin 1.
    const auto value = reinterpret_cast<uintptr_t>(lpSrc);
    bool western = false;
    if (dwFlags == kByCharset)
        western = value == ANSI_CHARSET;
    else if (dwFlags == kByCodePage)
        western = value == 1252;
    else if (dwFlags == kByFontSignature)
        western = lpSrc && (lpSrc[0] & 1);
    if (!western)
        return FALSE;
    *lpCs = CHARSETINFO{};
    lpCs->ciCharset = ANSI_CHARSET;
    lpCs->ciACP = 1252;
    lpCs->fs.fsCsb[0] = 1;
    return TRUE;
}

// --- enumeration -------------------------------------------------------------------------
namespace {

// The names every stored setting may use, next to the installed families.
constexpr const char* kTextWindowsFaces[] = {"Arial",       "Courier",         "Courier New", "Marlett",
                                             "MS Sans Serif", "MS Shell Dlg",  "Microsoft Sans Serif",
                                             "Tahoma",      "Times New Roman"};

std::vector<std::string> TextEnumerableFaces()
{
    // Installed families and the fixed names are merged, then sorted and de-duplicated by exact,
    // case-sensitive match. The list is rebuilt on every call.
    std::vector<std::string> faces = TextEngine::Instance().Families();
    for (const char* face : kTextWindowsFaces)
        faces.emplace_back(face);
    std::sort(faces.begin(), faces.end());
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    return faces;
}

bool TextFaceKnown(const std::string& face)
{
    // Matching ignores case, so "arial" finds "Arial".
    for (const std::string& known : TextEnumerableFaces())
        if (strcasecmp(known.c_str(), face.c_str()) == 0)
            return true;
    return false;
}

// Calls proc for the face (all its styles when `styles`); returns the last answer, or 1 if none.
int TextEnumFace(const std::string& face, bool styles, FONTENUMPROCA proc, LPARAM lParam, int lastAnswer)
{
    struct Style {
        LONG weight;
        BYTE italic;
        const char* name;
    };
    static constexpr Style kStyles[] = {
        {FW_NORMAL, 0, "Regular"}, {FW_BOLD, 0, "Bold"}, {FW_NORMAL, 1, "Italic"}, {FW_BOLD, 1, "Bold Italic"}};
    // Single-face enumeration passes only the Regular style.
    const int count = styles ? 4 : 1;
    for (int i = 0; i < count; ++i) {
        ENUMLOGFONTEXA elf{};
        elf.elfLogFont.lfHeight = 16;
        elf.elfLogFont.lfWeight = kStyles[i].weight;
        elf.elfLogFont.lfItalic = kStyles[i].italic;
        elf.elfLogFont.lfOutPrecision = OUT_STROKE_PRECIS;
        elf.elfLogFont.lfClipPrecision = CLIP_STROKE_PRECIS;
        elf.elfLogFont.lfQuality = DRAFT_QUALITY;
        std::snprintf(elf.elfLogFont.lfFaceName, LF_FACESIZE, "%s", face.c_str());
        // Each style is resolved at height 16 to fill the charset, pitch and metrics that the
        // callback sees.
        const FontInfo& info = TextEngine::Instance().Resolve(elf.elfLogFont);
        elf.elfLogFont.lfCharSet = info.charSet;
        elf.elfLogFont.lfPitchAndFamily = BYTE((info.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH) | info.family_bits);
        // Regular keeps the bare face as its full name, and other styles append theirs, as in
        // "Tahoma Bold".
        std::snprintf(elf.elfFullName, LF_FULLFACESIZE, "%s%s%s", face.c_str(), i ? " " : "", i ? kStyles[i].name : "");
        std::snprintf(elf.elfStyle, LF_FACESIZE, "%s", kStyles[i].name);
        std::snprintf(elf.elfScript, LF_FACESIZE, "%s", info.marlett ? "Symbol" : "Western");
        NEWTEXTMETRICEXA ntm{};
        TEXTMETRICA tm{};
        TextFillMetrics(info, tm);
        // The TEXTMETRICA fields are copied into the leading fields of ntmTm, whose layout begins
        // the same way.
        std::memcpy(&ntm.ntmTm, &tm, sizeof(tm));
        ntm.ntmTm.ntmSizeEM = 2048;
        ntm.ntmTm.ntmCellHeight = UINT(info.height);
        ntm.ntmTm.ntmAvgWidth = UINT(info.aveCharWidth);
        lastAnswer = proc(&elf.elfLogFont, reinterpret_cast<const TEXTMETRICA*>(&ntm), TRUETYPE_FONTTYPE, lParam);
        // A zero answer from the callback stops enumeration at once.
        if (!lastAnswer)
            return 0;
    }
    return lastAnswer;
}

int TextEnumerate(HDC hdc, const char* face, bool allStylesOfFace, FONTENUMPROCA proc, LPARAM lParam)
{
    std::lock_guard lock(tw::gdi::GdiLock());
    if (!tw::gdi::FindDC(hdc) || !proc)
        return 0;
    if (face && *face) {
        // An unknown face calls nothing and reports 1.
        if (!TextFaceKnown(face))
            return 1;
        return TextEnumFace(face, allStylesOfFace, proc, lParam, 1);
    }
    // Without a face, each face is offered once, Regular only, and a zero answer ends everything.
    int answer = 1;
    for (const std::string& each : TextEnumerableFaces()) {
        answer = TextEnumFace(each, false, proc, lParam, answer);
        if (!answer)
            return 0;
    }
    return answer;
}

}  // namespace

int EnumFontFamilies(HDC hdc, LPCSTR lpLogfont, FONTENUMPROC lpProc, LPARAM lParam)
{
    return TextEnumerate(hdc, lpLogfont, true, lpProc, lParam);
}

int EnumFonts(HDC hdc, LPCSTR lpLogfont, FONTENUMPROC lpProc, LPARAM lParam)
{
    // Both entry points enumerate every style of a named face.
    return TextEnumerate(hdc, lpLogfont, true, lpProc, lParam);
}

int EnumFontFamiliesEx(HDC hdc, LPLOGFONT lpLogfont, FONTENUMPROC lpProc, LPARAM lParam, DWORD)
{
    if (!lpLogfont)
        return 0;
    // Every face here is Western (or the symbol face).
    const BYTE charSet = lpLogfont->lfCharSet;
    // Other character sets call nothing and report 1.
    if (charSet != DEFAULT_CHARSET && charSet != ANSI_CHARSET && charSet != SYMBOL_CHARSET)
        return 1;
    char face[LF_FACESIZE];
    // Copied and terminated, because the caller's face name need not end within the array.
    std::memcpy(face, lpLogfont->lfFaceName, LF_FACESIZE);
    face[LF_FACESIZE - 1] = 0;
    return TextEnumerate(hdc, face, true, lpProc, lParam);
}

// --- output ----------------------------------------------------------------------------------
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c, const INT* lpDx)
{
    DrawCall call(hdc);
    if (!call.Valid() || (c > 0 && !lpString))
        return FALSE;
    // Nothing is drawn and TRUE is returned, so with TA_UPDATECP the current position stays
    // unmoved.
    if (!call.CanPaint())
        return TRUE;
    tw::gdi::TextRunOptions run;
    run.align = call.Dc().state.textAlign;
    run.dx = lpDx;
    if (lprect && (options & ETO_OPAQUE))
        run.opaqueRect = lprect;
    if (lprect && (options & ETO_CLIPPED))
        run.clipRect = lprect;
    // With TA_UPDATECP the given x and y are ignored in favour of the current position.
    if (run.align & TA_UPDATECP) {
        x = call.Dc().state.position.x;
        y = call.Dc().state.position.y;
    }
    tw::gdi::DrawTextRun(call, x, y, std::string_view(lpString ? lpString : "", c), run);
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR lpString, int c)
{
    // A negative count is refused here, whereas the tabbed calls read a negative count as
    // measure-to-terminator.
    if (c < 0)
        return FALSE;
    return ExtTextOut(hdc, x, y, 0, nullptr, lpString, UINT(c), nullptr);
}

LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR lpString, int chCount, int nTabPositions,
                   const INT* lpnTabStopPositions, int nTabOrigin)
{
    DrawCall call(hdc);
    if (!call.Valid() || !lpString)
        return 0;
    const tw::gdi::LogicalFont font(call.Dc());
    const std::string_view text(lpString, size_t(TextLength(lpString, chCount)));
    int total = 0;
    const auto pieces = tw::gdi::LayOutTabs(font, text, x, nTabOrigin, nTabPositions, lpnTabStopPositions, &total);
    // The layout is done even when nothing can be painted, so the returned size is always filled
    // in.
    if (call.CanPaint()) {
        if (call.Dc().state.bkMode == OPAQUE) {
            // The gaps the tabs leave are background too.
            RECT band = call.Dc().RectToSurface(x, y, x + total, y);
            band = tw::gdi::NormalizedRect(band.left, band.top, band.right, band.top + font.Device().height);
            tw::gdi::BrushPaint bk = call.Dc().PaintOfColor(call.Dc().state.bkColor);
            call.Changed(tw::gdi::PaintRectRop3(call.Target(), band, bk, PATCOPY));
        }
        tw::gdi::TextRunOptions run;
        // The pieces ignore the DC's alignment and background mode, so the band isn't painted
        // twice and the current position isn't moved.
        run.align = TA_LEFT | TA_TOP;
        run.useBkMode = false;
        for (const auto& piece : pieces)
            tw::gdi::DrawTextRun(call, x + piece.x, y, piece.text, run);
    }
    // MAKELONG packs the width into the low word and the height into the high word.
    return MAKELONG(total, font.Height());
}

DWORD GetTabbedTextExtent(HDC hdc, LPCSTR lpString, int chCount, int nTabPositions, const INT* lpnTabStopPositions)
{
    std::lock_guard lock(tw::gdi::GdiLock());
    auto dc = tw::gdi::FindDC(hdc);
    if (!dc || !lpString)
        return 0;
    const tw::gdi::LogicalFont font(*dc);
    int total = 0;
    // Measured from 0 with tab origin 0.
    tw::gdi::LayOutTabs(font, std::string_view(lpString, size_t(TextLength(lpString, chCount))), 0, 0, nTabPositions,
                        lpnTabStopPositions, &total);
    return DWORD(MAKELONG(total, font.Height()));
}
