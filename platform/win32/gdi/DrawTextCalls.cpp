// DrawText: formatted text in a rectangle, with lines, word breaking, tabs,
// "&" prefixes, ellipses and alignment.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/win32/gdi/TextDraw.h"
#include "platform/win32/gdi/windraw.h"

using tw::gdi::DrawCall;

namespace {

constexpr char kDrawTextEllipsis[] = "...";

// One output line: underlines are [start, end) byte offsets into text, and shortened marks a line
// cut by an ellipsis.
struct TextLine {
    std::string text;
    std::vector<std::pair<size_t, size_t>> underlines;  // byte ranges
    bool shortened = false;
};

// Lays out in the DC's logical units, as the rectangle is given.
struct DrawTextLayout {
    const tw::gdi::LogicalFont& font;
    UINT format;
    // The rectangle's width minus both margins; it can be zero or negative.
    int width;  // available width
    // The distance between tab stops in logical units, passed to LayOutTabs as a one-entry stop
    // list.
    int tabPixels;

    int Width(std::string_view text) const
    {
        // With tabs expanded, the width is the total that LayOutTabs reports when laying the text
        // out from x 0.
        if (!(format & DT_EXPANDTABS) || text.find('\t') == std::string_view::npos)
            return font.Width(text);
        int total = 0;
        tw::gdi::LayOutTabs(font, text, 0, 0, 1, &tabPixels, &total);
        return total;
    }
};

size_t DrawTextNextChar(std::string_view text, size_t i)
{
    ++i;
    // Skips UTF-8 continuation bytes (10xxxxxx). Example: for "é" (C3 A9) starting at 0, this
    // returns 2.
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
        ++i;
    return i;
}

// Takes the "&" prefixes out: "&&" is a literal "&", "&x" underlines x.
TextLine DrawTextStripPrefixes(std::string_view text, bool honour)
{
    TextLine line;
    if (!honour) {
        line.text = std::string(text);
        return line;
    }
    for (size_t i = 0; i < text.size();) {
        // Example: "a&&b&Cd" becomes "a&bCd" with the underline {3,4}.
        if (text[i] == '&' && i + 1 < text.size()) {
            if (text[i + 1] == '&') {
                line.text += '&';
                i += 2;
                continue;
            }
            // The underlined character may be a multi-byte UTF-8 sequence, so the range covers all
            // of its bytes.
            const size_t next = DrawTextNextChar(text, i + 1);
            const size_t start = line.text.size();
            line.text.append(text.substr(i + 1, next - i - 1));
            line.underlines.emplace_back(start, line.text.size());
            i = next;
            continue;
        }
        if (text[i] == '&') {
            ++i;  // a lone trailing "&" shows nothing
            continue;
        }
        line.text += text[i++];
    }
    return line;
}

// A CR LF pair ends one paragraph, not two. Example: "a\r\nb\n" gives "a", "b" and a trailing "",
// so a final newline adds an empty line. A single-line call keeps the whole text, and its CR and
// LF are removed later.
std::vector<std::string_view> DrawTextParagraphs(std::string_view text, bool singleLine)
{
    std::vector<std::string_view> paragraphs;
    if (singleLine) {
        paragraphs.push_back(text);
        return paragraphs;
    }
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        paragraphs.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    paragraphs.push_back(text.substr(start));
    return paragraphs;
}

// A line's byte sub-range with its underlines carried along.
TextLine DrawTextSlice(const TextLine& line, size_t from, size_t to)
{
    TextLine part;
    part.text = line.text.substr(from, to - from);
    for (auto [a, b] : line.underlines) {
        // An underline that crosses a cut is dropped from both pieces.
        if (a >= from && b <= to)
            part.underlines.emplace_back(a - from, b - from);
    }
    return part;
}

// Breaks a line at spaces so each piece fits; a word wider than the whole
// width is broken between characters only for edit-control text.
std::vector<TextLine> DrawTextWrap(const TextLine& line, const DrawTextLayout& layout)
{
    std::vector<TextLine> out;
    const std::string& text = line.text;
    size_t start = 0;
    // The out.empty() test keeps one pass for empty text, so it still yields one line.
    while (start < text.size() || out.empty()) {
        if (layout.Width(std::string_view(text).substr(start)) <= layout.width) {
            out.push_back(DrawTextSlice(line, start, text.size()));
            break;
        }
        size_t lastBreak = std::string::npos;  // end of the last word that fits
        size_t fitEnd = start;                 // end of the last character that fits
        // Measures a prefix that grows one character at a time until it no longer fits. fitEnd is
        // the end of the longest prefix that fits, and lastBreak is the last space or tab inside
        // it.
        for (size_t i = start; i < text.size(); i = DrawTextNextChar(text, i)) {
            const size_t next = DrawTextNextChar(text, i);
            if (layout.Width(std::string_view(text).substr(start, next - start)) > layout.width)
                break;
            fitEnd = next;
            if (text[i] == ' ' || text[i] == '\t')
                lastBreak = i;
        }
        // A space just past the fitting part is also a break point, so a word ending exactly at
        // the edge stays on this line.
        if (fitEnd < text.size() && (text[fitEnd] == ' ' || text[fitEnd] == '\t'))
            lastBreak = fitEnd;
        size_t end;
        // A break at the piece's own start would give an empty piece, so it is not used.
        if (lastBreak != std::string::npos && lastBreak > start) {
            end = lastBreak;
        } else if (layout.format & DT_EDITCONTROL) {
            // At least one character is taken, so the loop advances even when nothing fits.
            // Example: if only two characters fit, "abcdef" becomes "ab", "cd", "ef".
            end = std::max(fitEnd, DrawTextNextChar(text, start));
        } else {
            // The word stays whole and runs past the edge.
            end = text.find_first_of(" \t", start);
            if (end == std::string::npos)
                end = text.size();
        }
        out.push_back(DrawTextSlice(line, start, end));
        start = end;
        // Spaces and tabs at a break are dropped rather than starting the next line; if only they
        // remain, no extra line is made.
        while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
            ++start;
        if (start >= text.size())
            break;
    }
    return out;
}

// The longest start of `text` that, followed by `tail`, fits the width.
std::string DrawTextFitWithTail(std::string_view text, std::string_view tail, const DrawTextLayout& layout,
                                bool wordsOnly)
{
    size_t best = 0;
    // If even the first character plus the tail overflows, best stays 0 and the result is the tail
    // alone.
    for (size_t i = 0; i < text.size(); i = DrawTextNextChar(text, i)) {
        const size_t next = DrawTextNextChar(text, i);
        std::string candidate = std::string(text.substr(0, next)) + std::string(tail);
        if (layout.Width(candidate) > layout.width)
            break;
        // With wordsOnly, a cut is accepted only at the end of the text or before a space.
        // Example: "hello world" with room for "hello wo..." gives "hello...".
        if (!wordsOnly || next == text.size() || text[next] == ' ')
            best = next;
    }
    return std::string(text.substr(0, best)) + std::string(tail);
}

// Whether the line runs past the width. A start far longer than the width can
// hold already tells (a character is at least a unit wide and at most four
// bytes), so a line of megabytes is not laid out whole only to be cut.
bool DrawTextOverflows(std::string_view text, const DrawTextLayout& layout)
{
    // Example: a width of 100 gives a probe of 4096 + 400 = 4496 bytes.
    const size_t probe = 4096 + 4 * size_t(std::max(0, layout.width));
    if (text.size() > probe) {
        size_t cut = probe;
        // Steps back to the start of a UTF-8 character so the measured prefix never ends
        // mid-character; text[cut] is in range because the text is longer than probe.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        if (layout.Width(text.substr(0, cut)) > layout.width)
            return true;
    }
    return layout.Width(text) > layout.width;
}

void DrawTextEllipsize(TextLine& line, const DrawTextLayout& layout)
{
    if (!DrawTextOverflows(line.text, layout))
        return;
    const UINT f = layout.format;
    std::string shortened;
    // Keeps the last path component, with its slash, after the ellipsis and fits as much of the
    // head in front as will go. If that tail alone is too wide, DT_END_ELLIPSIS cuts the tail
    // itself; otherwise the tail stays wider than the rectangle.
    if (f & DT_PATH_ELLIPSIS) {
        const size_t slash = line.text.find_last_of("\\/");
        const std::string last = slash == std::string::npos ? line.text : line.text.substr(slash);
        const std::string head = slash == std::string::npos ? std::string() : line.text.substr(0, slash);
        const std::string tail = std::string(kDrawTextEllipsis) + last;
        if (layout.Width(tail) <= layout.width)
            shortened = DrawTextFitWithTail(head, tail, layout, false);
        else if (f & DT_END_ELLIPSIS)
            shortened = DrawTextFitWithTail(tail, kDrawTextEllipsis, layout, false);
        else
            shortened = tail;
    } else if (f & DT_WORD_ELLIPSIS) {
        shortened = DrawTextFitWithTail(line.text, kDrawTextEllipsis, layout, true);
    } else {
        shortened = DrawTextFitWithTail(line.text, kDrawTextEllipsis, layout, false);
    }
    // Underlines past the cut go with the cut text.
    std::vector<std::pair<size_t, size_t>> kept;
    // An underline is kept only when its bytes fit within the shortened text and match the
    // original at the same offsets. Text moved by a path ellipsis therefore usually loses its
    // underlines.
    for (auto [a, b] : line.underlines)
        if (b <= shortened.size() && line.text.compare(a, b - a, shortened, a, b - a) == 0)
            kept.emplace_back(a, b);
    line.text = shortened;
    line.underlines = kept;
    line.shortened = true;
}

int DrawTextDownward(const tw::gdi::DeviceContext& dc)
{
    // When the window and viewport y extents have opposite signs, logical y points up and lines
    // step by minus the line height.
    const bool flipped = (dc.state.windowExt.cy < 0) != (dc.state.viewportExt.cy < 0);
    return flipped ? -1 : 1;
}

int DrawTextImpl(HDC hdc, std::string_view text, LPRECT rc, UINT format, LPDRAWTEXTPARAMS params,
                 std::string* modified)
{
    // The DrawCall holds the lock and the target for the whole layout and paint.
    DrawCall call(hdc);
    if (!call.Valid() || !rc)
        return 0;
    const tw::gdi::LogicalFont font(call.Dc());
    int tabChars = 8;
    // With DT_TABSTOP, bits 8 to 15 of format hold the tab size in characters. They are cleared so
    // they are not read as flags, and a positive iTabLength in params overrides them. Example: (4
    // << 8) gives tabChars 4.
    if (format & DT_TABSTOP) {
        tabChars = int((format >> 8) & 0xFF);
        format &= ~UINT(0xFF00);
    }
    if (params && params->iTabLength > 0)
        tabChars = params->iTabLength;
    const int leftMargin = params ? params->iLeftMargin : 0;
    const int rightMargin = params ? params->iRightMargin : 0;
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    // Tab pixels are tabChars times the average character width, at least 1. Example: 8 times 7
    // gives 56.
    DrawTextLayout layout{font, format, int(rc->right - rc->left) - leftMargin - rightMargin,
                          std::max(1, tabChars * std::max(1, font.AveCharWidth()))};

    std::vector<TextLine> lines;
    for (std::string_view paragraph : DrawTextParagraphs(text, singleLine)) {
        TextLine line = DrawTextStripPrefixes(paragraph, !(format & DT_NOPREFIX));
        if (singleLine)
            line.text.erase(std::remove_if(line.text.begin(), line.text.end(),
                                           [](char c) { return c == '\r' || c == '\n'; }),
                            line.text.end());
        // Without DT_EXPANDTABS, a tab is measured and drawn as a space.
        if (!(format & DT_EXPANDTABS))
            std::replace(line.text.begin(), line.text.end(), '\t', ' ');
        if ((format & DT_WORDBREAK) && !singleLine) {
            for (TextLine& piece : DrawTextWrap(line, layout))
                lines.push_back(std::move(piece));
        } else {
            lines.push_back(std::move(line));
        }
    }
    // Only the last line is ellipsized. The modified text is handed back only when the result is
    // that single line.
    if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
        // The string's end, or a single line, gets the ellipsis.
        DrawTextEllipsize(lines.back(), layout);
        if (modified && (format & DT_MODIFYSTRING) && lines.back().shortened && lines.size() == 1)
            *modified = lines.back().text;
    }

    const int lineHeight = font.Height();
    // Lines go down the page: toward smaller logical y where the mode's y axis points up.
    const int down = DrawTextDownward(call.Dc());
    int count = int(lines.size());
    const int available = (rc->bottom - rc->top) * down;
    // An edit control keeps only whole lines. Example: a height of 40 with 16-unit lines has 3
    // lines needing 48, so count drops to 2. Multiplying by down keeps available positive in y-up
    // modes.
    if ((format & DT_EDITCONTROL) && !singleLine && !(format & DT_CALCRECT)) {
        // A partly visible last line is left out (the first always shows).
        while (count > 1 && count * lineHeight > available)
            --count;
    }
    int widest = 0;
    std::vector<int> widths;
    for (int i = 0; i < count; ++i) {
        widths.push_back(layout.Width(lines[i].text));
        widest = std::max(widest, widths.back());
    }
    const int textHeight = count * lineHeight;
    int top = rc->top;
    // Example: top 0, bottom 50, line height 16 gives top = 0 + (34 / 2) = 17.
    if (singleLine && (format & DT_VCENTER))
        top = rc->top + down * ((available - lineHeight) / 2);
    else if (singleLine && (format & DT_BOTTOM))
        top = rc->bottom - down * lineHeight;
    // For a centred or bottom single line, the result is the distance from rc->top to the line's
    // bottom (17 + 16 = 33 in the example above). Otherwise it is the height of the text.
    const int result =
        singleLine && (format & (DT_VCENTER | DT_BOTTOM)) ? (top - rc->top) * down + lineHeight : textHeight;

    // DT_CALCRECT only resizes the rectangle to the widest line plus margins and to the text
    // height, and draws nothing. uiLengthDrawn is always the whole length in bytes.
    if (format & DT_CALCRECT) {
        rc->right = rc->left + widest + leftMargin + rightMargin;
        rc->bottom = rc->top + down * textHeight;
        if (params)
            params->uiLengthDrawn = UINT(text.size());
        return result;
    }
    if (params)
        params->uiLengthDrawn = UINT(text.size());
    // Without a paintable target, the measured result is still returned.
    if (!call.CanPaint())
        return result;

    tw::gdi::TextRunOptions run;
    run.align = TA_LEFT | TA_TOP;
    const RECT clip = *rc;
    if (!(format & DT_NOCLIP))
        run.clipRect = &clip;
    auto& dc = call.Dc();
    for (int i = 0; i < count; ++i) {
        const TextLine& line = lines[i];
        int x = rc->left + leftMargin;
        // Example: an available width of 100 and a line of 60 put x at left + leftMargin + 20.
        if (format & DT_CENTER)
            x = rc->left + leftMargin + (layout.width - widths[i]) / 2;
        else if (format & DT_RIGHT)
            x = rc->right - rightMargin - widths[i];
        const int y = top + down * i * lineHeight;
        std::vector<tw::gdi::TabbedPiece> pieces;
        // With tabs expanded, the line is drawn as pieces at the tab stops, measured from x.
        if (format & DT_EXPANDTABS)
            pieces = tw::gdi::LayOutTabs(font, line.text, x, x, 1, &layout.tabPixels, nullptr);
        else
            pieces.push_back(tw::gdi::TabbedPiece{line.text, 0});
        // DT_PREFIXONLY draws only the underlines, and DT_HIDEPREFIX draws only the text.
        if (!(format & DT_PREFIXONLY)) {
            for (const auto& piece : pieces)
                tw::gdi::DrawTextRun(call, x + piece.x, y, piece.text, run);
        }
        if (format & DT_HIDEPREFIX)
            continue;
        for (auto [a, b] : line.underlines) {
            // The underline runs between the widths of the line's prefixes up to a and up to b.
            const int from = x + layout.Width(std::string_view(line.text).substr(0, a));
            const int to = x + layout.Width(std::string_view(line.text).substr(0, b));
            // The bar sits a pixel under the baseline and is a pixel thick in every mode.
            RECT bar = dc.RectToSurface(from, y, to, y);
            bar.top += font.Device().ascent + 1;
            bar.bottom = bar.top + 1;
            if (run.clipRect) {
                const RECT limit = dc.RectToSurface(clip.left, clip.top, clip.right, clip.bottom);
                bar = tw::gdi::RectIntersection(bar, limit);
            }
            // The bar is painted in the text colour with PATCOPY, and its area is recorded as
            // changed.
            call.Changed(tw::gdi::PaintRectRop3(call.Target(), bar, dc.PaintOfColor(dc.state.textColor), PATCOPY));
        }
    }
    return result;
}

}  // namespace

int DrawText(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format)
{
    if (!lpchText)
        return 0;
    // A negative count means the text is NUL-terminated.
    const size_t length = cchText < 0 ? std::strlen(lpchText) : size_t(cchText);
    // The text is the caller's constant: DT_MODIFYSTRING takes effect through DrawTextEx.
    return DrawTextImpl(hdc, std::string_view(lpchText, length), lprc, format, nullptr, nullptr);
}

int DrawTextEx(HDC hdc, LPSTR lpchText, int cchText, LPRECT lprc, UINT format, LPDRAWTEXTPARAMS lpdtp)
{
    if (!lpchText)
        return 0;
    // A params block whose cbSize does not match makes the call fail with 0.
    if (lpdtp && lpdtp->cbSize != sizeof(DRAWTEXTPARAMS))
        return 0;
    const size_t length = cchText < 0 ? std::strlen(lpchText) : size_t(cchText);
    std::string modified;
    const int result = DrawTextImpl(hdc, std::string_view(lpchText, length), lprc, format, lpdtp, &modified);
    if (!modified.empty()) {
        // Written back only where it fits the caller's text, so a buffer
        // without the four spare characters is never overrun.
        if (modified.size() <= length) {
            std::memcpy(lpchText, modified.data(), modified.size());
            // The terminator is written only when the caller's text was NUL-terminated or the new
            // text is shorter. A text that exactly fills an explicit count gets no byte past it.
            if (cchText < 0 || modified.size() < length)
                lpchText[modified.size()] = 0;
        }
    }
    return result;
}
