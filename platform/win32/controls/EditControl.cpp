/*
 * An edit control built on EditBuffer. EditState holds the buffer, its lines, the view (first line
 * and horizontal offset), font metrics and switches read from the style, and Dispatch routes each
 * window message to a handler. Every text change ends by relaying out the lines, updating the
 * scroll bars, bringing the caret into view and repainting, then sends EN_UPDATE and EN_CHANGE
 * last, because the parent may destroy the window while handling them. Widths come from the
 * control's font on a window DC. Lines over kLongLine bytes are measured by adding up cached
 * character advances, with marks kept along the way.
 */
#include "platform/win32/controls/EditControl.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/controls/EditBuffer.h"
#include "platform/win32/kernel/GlobalMemory.h"
#include "platform/win32/kernel/Threads.h"
#include "platform/win32/user/TypedCharacter.h"

namespace tw::controls {

namespace edit_detail {

// Default limit, in bytes, for a single-line control.
constexpr size_t kDefaultLimit = 30000;
// The limit used by multi-line controls and by EM_LIMITTEXT with 0.
constexpr size_t kUnlimited = 0x7FFFFFFE;
// Lines scrolled for each WHEEL_DELTA of wheel movement.
constexpr int kWheelLines = 3;
// While a drag holds the mouse outside the text, the view follows on this timer.
constexpr UINT_PTR kDragScrollTimer = 1;
constexpr UINT kDragScrollMs = 100;

// A place on a long line already walked to: its offset and its x from the
// line's start.
struct LineMark {
    size_t offset;
    int x;
};

// The places met along one long line, each some way past the one before,
// good while the text before them stays as it was.
struct LineMarks {
    // npos means no line has been marked yet.
    size_t lineStart = std::string::npos;
    // The buffer version the marks were last checked against.
    unsigned long long version = 0;
    std::vector<LineMark> marks;
};

struct EditState {
    HWND hwnd = nullptr;
    EditBuffer buffer;
    // Starts with one empty line, and BreakLines always returns at least one, so lines is never
    // empty; LineOf and the clamps elsewhere rely on this.
    std::vector<EditLine> lines{EditLine{}};
    HFONT font = nullptr;
    // Pixels, used until OnCreate measures the system font.
    int lineHeight = 16;
    int leftMargin = 0;
    int rightMargin = 0;
    // Maximum length of the text, in bytes.
    size_t limit = kDefaultLimit;
    // Zero shows the text plainly even when ES_PASSWORD is set.
    char passwordChar = 0;
    bool modified = false;
    bool focused = false;
    bool mouseSelecting = false;
    size_t firstLine = 0;
    // Pixels of text scrolled off to the left.
    int xOffset = 0;
    int desiredX = -1;  // where Up and Down aim, kept across short lines
    tw::user::TypedCharacter typed;  // bytes of a character typed outside ASCII, as they come
    std::vector<int> tabStops;  // pixels
    // When set, formatRect is used as given instead of the client rect minus the margins.
    bool hasFormatRect = false;
    RECT formatRect{};
    // Each character's advance in the font, for long lines.
    mutable CharacterAdvances advances;
    mutable LineMarks lineMarks;

    // The style is read fresh on every call, so EM_SETREADONLY and EM_SETPASSWORDCHAR take effect
    // immediately.
    DWORD Style() const { return StyleOf(hwnd); }
    bool MultiLine() const { return (Style() & ES_MULTILINE) != 0; }
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    // Wrapping happens only in a multi-line control that has neither horizontal autoscroll nor a
    // horizontal scroll bar.
    bool Wraps() const { return MultiLine() && !(Style() & (ES_AUTOHSCROLL | WS_HSCROLL)); }
};

// --- measuring ----------------------------------------------------------------------

class MeasureDc {
public:
    // hdc_ is declared before font_, so the DC already exists when font_ selects the control's
    // font into it.
    explicit MeasureDc(const EditState& s) : hwnd_(s.hwnd), hdc_(GetDC(s.hwnd)), font_(hdc_, s.font) {}
    ~MeasureDc() { ReleaseDC(hwnd_, hdc_); }
    MeasureDc(const MeasureDc&) = delete;
    MeasureDc& operator=(const MeasureDc&) = delete;
    HDC Dc() const { return hdc_; }

private:
    HWND hwnd_;
    HDC hdc_;
    FontScope font_;
};

// What the screen shows for a piece of text: password characters stand for whole characters.
std::string ShownOf(const EditState& s, const std::string& text, size_t start, size_t end)
{
    if (!(s.Style() & ES_PASSWORD) || !s.passwordChar)
        return text.substr(start, end - start);
    std::string shown;
    // One password character stands for each whole UTF-8 character, so a three-byte character
    // shows as a single mark.
    for (size_t i = start; i < end; i = NextCharOffset(text, i))
        shown += s.passwordChar;
    return shown;
}

std::string Shown(const EditState& s, size_t start, size_t end)
{
    return ShownOf(s, s.buffer.Text(), start, end);
}

// --- long lines ------------------------------------------------------------------------
// A line longer than this is measured by adding up its characters' advances,
// and only the part of it in view is drawn, each character where that sum
// puts it: laying out a line of megabytes whole would hold the window up for
// seconds at every key.
constexpr size_t kLongLine = 4096;

bool IsLong(const EditState& s, const EditLine& line)
{
    // Password lines are never long lines, because WalkLine measures the buffer's own bytes, not
    // the password marks the screen shows.
    return line.end - line.start > kLongLine && !((s.Style() & ES_PASSWORD) && s.passwordChar);
}

// Text as long as a long line is measured as one is, so no caller lays out
// megabytes (a paste weighed against a field's width).
int TextWidth(const EditState& s, HDC hdc, const std::string& shown)
{
    if (shown.empty())
        return 0;
    // Long text is measured by adding up character advances, with tabs placed by NextTabStop,
    // rather than being laid out in one GDI call.
    if (shown.size() > kLongLine) {
        int x = 0;
        for (size_t at = 0; at < shown.size();) {
            const auto byte = static_cast<unsigned char>(shown[at]);
            const size_t next = byte < 0x80 ? at + 1 : NextCharOffset(shown, at);
            x = byte == '\t' ? NextTabStop(s.tabStops, hdc, x) : x + s.advances.Of(hdc, shown, at, next);
            at = next;
        }
        return x;
    }
    const DWORD extent = GetTabbedTextExtent(hdc, shown.c_str(), static_cast<int>(shown.size()),
                                             static_cast<int>(s.tabStops.size()),
                                             s.tabStops.empty() ? nullptr : s.tabStops.data());
    // GetTabbedTextExtent returns the width in the low word of its result.
    return LOWORD(extent);
}

// The marks of a long line that still hold after the text's last change.
std::vector<LineMark>& MarksOf(const EditState& s, const EditLine& line)
{
    LineMarks& kept = s.lineMarks;
    const EditBuffer& buffer = s.buffer;
    if (kept.lineStart != line.start) {
        // A different line starts over with no marks.
        kept = LineMarks{line.start, buffer.Version(), {}};
    } else if (kept.version != buffer.Version()) {
        // One change since: what lies before it was measured right.
        if (kept.version + 1 == buffer.Version()) {
            // After exactly one change, marks past the changed offset are dropped. Marks at or
            // before it still hold, because each mark's x depends only on the text before it.
            while (!kept.marks.empty() && kept.marks.back().offset > buffer.LastChangeFrom())
                kept.marks.pop_back();
        } else {
            // After more than one change, lastChangeFrom_ describes only the latest, so none of
            // the marks can be trusted.
            kept.marks.clear();
        }
        kept.version = buffer.Version();
    }
    return kept.marks;
}

// Walks a long line: visit(at, next, x, advance) for each character with its
// left edge x from the line's start, until it says stop. The walk may start
// at a mark at or before `before` and at or left of `beforeX`, since what it
// looks for lies past both; it leaves marks as it goes.
template <typename Visit>
int WalkLine(const EditState& s, HDC hdc, const EditLine& line, Visit visit, size_t before = std::string::npos,
             int beforeX = INT_MAX)
{
    // Marks are spaced at least 64 KiB of bytes apart.
    constexpr size_t kMarkStep = 64 * 1024;
    std::vector<LineMark>& marks = MarksOf(s, line);
    const std::string& text = s.buffer.Text();
    int x = 0;
    size_t start = line.start;
    // upper_bound finds the first mark past `before`; the mark just before that is the last one at
    // or before it.
    auto mark = std::upper_bound(marks.begin(), marks.end(), before,
                                 [](size_t offset, const LineMark& m) { return offset < m.offset; });
    // Steps back further while that mark lies right of beforeX, so the walk also starts left of
    // the x being looked for.
    while (mark != marks.begin() && std::prev(mark)->x > beforeX)
        --mark;
    if (mark != marks.begin()) {
        start = std::prev(mark)->offset;
        x = std::prev(mark)->x;
    }
    // New marks are added only beyond the last existing one, which keeps the vector sorted by
    // offset for upper_bound.
    size_t lastMarked = marks.empty() ? line.start : marks.back().offset;
    for (size_t at = start; at < line.end;) {
        if (at >= lastMarked + kMarkStep) {
            // The mark is recorded before the character is visited, so it holds that character's
            // left edge.
            marks.push_back(LineMark{at, x});
            lastMarked = at;
        }
        const auto byte = static_cast<unsigned char>(text[at]);
        const size_t next = byte < 0x80 ? at + 1 : NextCharOffset(text, at);
        // A tab's advance runs from the current x to the next tab stop, so it depends on where the
        // tab falls.
        const int advance = byte == '\t' ? NextTabStop(s.tabStops, hdc, x) - x : s.advances.Of(hdc, text, at, next);
        if (!visit(at, next, x, advance))
            return x;
        x += advance;
        at = next;
    }
    return x;
}

RECT FormatRect(const EditState& s)
{
    if (s.hasFormatRect)
        return s.formatRect;
    RECT rect{};
    GetClientRect(s.hwnd, &rect);
    rect.left += s.leftMargin;
    rect.right -= s.rightMargin;
    if (s.MultiLine())
        rect.top += 0;
    // A window narrower than its margins gets an empty width rather than a negative one.
    if (rect.right < rect.left)
        rect.right = rect.left;
    return rect;
}

int VisibleLines(const EditState& s)
{
    const RECT rect = FormatRect(s);
    // At least one line. For example, a format rect 100 pixels tall with 16-pixel lines shows 6
    // lines.
    return std::max(1, static_cast<int>(rect.bottom - rect.top) / std::max(1, s.lineHeight));
}

std::vector<EditLine> LinesOf(const EditState& s, const EditBuffer& buffer)
{
    MeasureDc dc(s);
    const RECT rect = FormatRect(s);
    // A wrap width of 0 tells BreakLines not to wrap; otherwise it is at least 1 pixel.
    const int wrapWidth = s.Wraps() ? std::max(1, static_cast<int>(rect.right - rect.left)) : 0;
    return buffer.BreakLines(s.MultiLine(), wrapWidth, [&](size_t start, size_t end) {
        // Measures the buffer passed in rather than s.buffer, so CutToHeight can lay out a
        // candidate text.
        return TextWidth(s, dc.Dc(), ShownOf(s, buffer.Text(), start, end));
    });
}

void Relayout(EditState& s)
{
    s.lines = LinesOf(s, s.buffer);
    // Keeps firstLine within the new line count.
    if (s.firstLine >= s.lines.size())
        s.firstLine = s.lines.size() - 1;
}

size_t LineOf(const EditState& s, size_t offset)
{
    // A linear search for the first line whose successor starts beyond offset. An offset exactly
    // at a soft break belongs to the following line, and anything past the last start belongs to
    // the last line.
    for (size_t i = 0; i + 1 < s.lines.size(); ++i) {
        if (offset < s.lines[i + 1].start)
            return i;
    }
    return s.lines.size() - 1;
}

// The width of a line's text from its start up to the offset.
int PrefixWidth(const EditState& s, HDC hdc, size_t line, size_t offset)
{
    const EditLine& l = s.lines[line];
    offset = std::clamp(offset, l.start, l.end);
    if (!IsLong(s, l))
        return TextWidth(s, hdc, Shown(s, l.start, offset));
    // For a long line, walks until the walk reaches offset and returns that x. Passing offset as
    // `before` lets the walk start from a mark.
    return WalkLine(s, hdc, l, [&](size_t at, size_t, int, int) { return at < offset; }, offset);
}

int LineWidth(const EditState& s, HDC hdc, size_t line)
{
    return PrefixWidth(s, hdc, line, s.lines[line].end);
}

// Where a line's text starts, for centred and right-aligned lines.
int AlignShift(const EditState& s, HDC hdc, size_t line)
{
    const DWORD align = s.Style() & (ES_CENTER | ES_RIGHT);
    // ES_LEFT is zero, so a line that is neither centred nor right-aligned gets no shift. A
    // single-line control with autoscroll is never shifted either.
    if (align == ES_LEFT || (!s.MultiLine() && (s.Style() & ES_AUTOHSCROLL)))
        return 0;
    const RECT rect = FormatRect(s);
    const int free = std::max(0, static_cast<int>(rect.right - rect.left) - LineWidth(s, hdc, line));
    // For example, a 200-pixel rect and a 120-pixel line give a shift of 40 when centred and 80
    // when right-aligned.
    return align == ES_CENTER ? free / 2 : free;
}

// The client position of an offset's left edge.
POINT PositionOf(const EditState& s, HDC hdc, size_t offset)
{
    const RECT rect = FormatRect(s);
    const size_t line = LineOf(s, offset);
    // Combines the horizontal scroll, the alignment shift and the width of the text before offset
    // on its line.
    const int x = rect.left - s.xOffset + AlignShift(s, hdc, line) + PrefixWidth(s, hdc, line, offset);
    // Lines scrolled out of view get a y above the rect or below its bottom.
    const int y = rect.top + (static_cast<int>(line) - static_cast<int>(s.firstLine)) * s.lineHeight;
    return POINT{x, y};
}

// The extents of a line after each of its characters, from one measurement;
// empty when tabs or a disagreement about characters rule that out.
std::vector<int> CharacterExtents(HDC hdc, const std::string& shown)
{
    // With tabs in the text, per-character extents would need tab stops, so the caller measures
    // prefixes instead.
    if (shown.empty() || shown.find('\t') != std::string::npos)
        return {};
    size_t characters = 0;
    for (size_t i = 0; i < shown.size(); i = NextCharOffset(shown, i))
        ++characters;
    // Filled with -1 so entries that GetTextExtentExPoint did not write can be detected.
    std::vector<int> extents(shown.size(), -1);
    SIZE size{};
    if (!GetTextExtentExPoint(hdc, shown.c_str(), static_cast<int>(shown.size()), 0, nullptr, extents.data(), &size))
        return {};
    // The extents are used only if there is one per character: the last character's extent equals
    // the total width and the entry after it was left at -1.
    if (extents[characters - 1] != size.cx || (characters < extents.size() && extents[characters] != -1))
        return {};
    extents.resize(characters);
    return extents;
}

// The offset nearest a client x on a line.
size_t OffsetInLine(const EditState& s, HDC hdc, size_t line, int x)
{
    const RECT rect = FormatRect(s);
    const EditLine& l = s.lines[line];
    const int target = x - (rect.left - s.xOffset + AlignShift(s, hdc, line));
    if (IsLong(s, l)) {
        size_t found = l.end;
        WalkLine(
            s, hdc, l,
            [&](size_t at, size_t, int left, int advance) {
                // A point lands before a character when it is left of that character's middle. For
                // example, a 10-pixel character at x 40 catches targets below (80+10+1)/2 = 45.
                if (target < (2 * left + advance + 1) / 2) {
                    found = at;
                    return false;
                }
                return true;
            },
            std::string::npos, target);
        return found;
    }
    const std::string& text = s.buffer.Text();
    const std::vector<int> extents = CharacterExtents(hdc, Shown(s, l.start, l.end));
    int previousWidth = 0;
    size_t index = 0;
    for (size_t at = l.start; at < l.end; ++index) {
        const size_t next = NextCharOffset(text, at);
        // Without usable extents, each character's right edge is measured as a prefix width; this
        // path runs only for lines that are not long.
        const int width = index < extents.size() ? extents[index] : TextWidth(s, hdc, Shown(s, l.start, next));
        // The same middle rule, between the previous character's right edge and this one's.
        if (target < (previousWidth + width + 1) / 2)
            return at;
        previousWidth = width;
        at = next;
    }
    return l.end;
}

size_t OffsetFromPoint(const EditState& s, POINT pt)
{
    MeasureDc dc(s);
    const RECT rect = FormatRect(s);
    int line = static_cast<int>(s.firstLine);
    if (s.MultiLine())
        line += static_cast<int>(std::floor(static_cast<double>(pt.y - rect.top) / std::max(1, s.lineHeight)));
    line = std::clamp(line, 0, static_cast<int>(s.lines.size()) - 1);
    return OffsetInLine(s, dc.Dc(), static_cast<size_t>(line), pt.x);
}

// --- scroll bars and the view ---------------------------------------------------------

int LongestLineWidth(const EditState& s, HDC hdc)
{
    int widest = 0;
    for (size_t i = 0; i < s.lines.size(); ++i)
        widest = std::max(widest, LineWidth(s, hdc, i));
    return widest;
}

void UpdateScrollBars(EditState& s)
{
    const DWORD style = s.Style();
    if (style & WS_VSCROLL) {
        // Range 0 to lines-1 with a page of visible lines. SIF_DISABLENOSCROLL shows the bar
        // disabled instead of hiding it when nothing can scroll.
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0,
                      static_cast<int>(s.lines.size()) - 1, static_cast<UINT>(VisibleLines(s)),
                      static_cast<int>(s.firstLine), 0};
        SetScrollInfo(s.hwnd, SB_VERT, &si, TRUE);
    }
    if (style & WS_HSCROLL) {
        MeasureDc dc(s);
        const RECT rect = FormatRect(s);
        // The horizontal range runs in pixels up to the widest line, with a page the width of the
        // format rect.
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, 0,
                      LongestLineWidth(s, dc.Dc()), static_cast<UINT>(rect.right - rect.left), s.xOffset, 0};
        SetScrollInfo(s.hwnd, SB_HORZ, &si, TRUE);
    }
}

void PlaceCaret(EditState& s)
{
    // The caret exists only while the control has focus, being created in WM_SETFOCUS, so there is
    // nothing to place otherwise.
    if (!s.focused)
        return;
    MeasureDc dc(s);
    const POINT pt = PositionOf(s, dc.Dc(), s.buffer.Caret());
    SetCaretPos(pt.x, pt.y);
}

void Invalidate(EditState& s)
{
    InvalidateRect(s.hwnd, nullptr, TRUE);
}

// Scrolls so the caret is in view; returns whether the view moved.
bool ScrollCaretIntoView(EditState& s)
{
    const size_t previousFirst = s.firstLine;
    const int previousX = s.xOffset;
    const size_t line = LineOf(s, s.buffer.Caret());
    if (s.MultiLine()) {
        const size_t visible = static_cast<size_t>(VisibleLines(s));
        // Scrolls as little as possible, making the caret's line either the first or the last one
        // visible.
        if (line < s.firstLine)
            s.firstLine = line;
        else if (line >= s.firstLine + visible)
            s.firstLine = line - visible + 1;
    }
    // Wrapped text never scrolls sideways.
    if (!s.Wraps()) {
        MeasureDc dc(s);
        const RECT rect = FormatRect(s);
        const int width = rect.right - rect.left;
        // caretX is measured from the text's start, independent of the current scroll.
        const int caretX = PositionOf(s, dc.Dc(), s.buffer.Caret()).x - rect.left + s.xOffset;
        // Leaves slack when jumping: going left, the caret lands a quarter of the width from the
        // left edge; going right, three quarters across. For example, width 200, caret at 450 and
        // offset 200 gives a new offset of 300.
        if (caretX < s.xOffset)
            s.xOffset = std::max(0, caretX - width / 4);
        else if (caretX > s.xOffset + width)
            s.xOffset = caretX - width * 3 / 4;
    }
    const bool moved = previousFirst != s.firstLine || previousX != s.xOffset;
    if (moved) {
        Invalidate(s);
        UpdateScrollBars(s);
    }
    return moved;
}

void AfterSelectionMove(EditState& s, bool keepDesiredX = false)
{
    // Any move other than Up or Down forgets the column those keys aim for.
    if (!keepDesiredX)
        s.desiredX = -1;
    ScrollCaretIntoView(s);
    PlaceCaret(s);
    Invalidate(s);
}

// --- changing the text ----------------------------------------------------------------

// The parent may destroy the control while it hears of the change: only the
// handle is used from here on.
void NotifyChange(HWND hwnd)
{
    // The parent hears EN_UPDATE before EN_CHANGE.
    NotifyParent(hwnd, EN_UPDATE);
    NotifyParent(hwnd, EN_CHANGE);
}

void AfterTextChange(EditState& s)
{
    // Relayout comes first because every later step reads s.lines.
    Relayout(s);
    UpdateScrollBars(s);
    ScrollCaretIntoView(s);
    PlaceCaret(s);
    Invalidate(s);
}

std::string ApplyCase(const EditState& s, std::string text)
{
    // Only ASCII letters change case; all other bytes, including UTF-8 sequences, pass through
    // unchanged.
    if (s.Style() & ES_UPPERCASE) {
        for (char& c : text)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    } else if (s.Style() & ES_LOWERCASE) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Line breaks as the control keeps them: CR LF in a multi-line control; a
// single-line control keeps what comes before the first break.
std::string NormaliseBreaks(const EditState& s, const std::string& text)
{
    if (!s.MultiLine())
        return text.substr(0, text.find_first_of("\r\n"));
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone CR, a lone LF and a CR LF pair each become one CR LF, so "a\nb\r" becomes
        // "a\r\nb\r\n".
        if (text[i] == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

// The longest leading part of a text that is whole characters and at most max bytes.
std::string CutToBytes(const std::string& text, size_t max)
{
    if (text.size() <= max)
        return text;
    size_t cut = SnapToCharStart(text, max);
    // Drops a trailing CR whose LF was cut off.
    if (cut >= 2 && text[cut - 1] == '\r')
        --cut;
    return text.substr(0, cut);
}

// The longest start of an insertion, in whole characters, that still fits;
// more text never fits better, so halving finds it.
std::string LongestFittingStart(const std::string& insert, const std::function<bool(size_t)>& fits)
{
    // Tries the whole insertion first, so the common case needs a single check.
    if (fits(insert.size()))
        return insert;
    size_t low = 0;
    size_t high = insert.size();
    while (low < high) {
        // A binary search over character boundaries: low always fits, and high is the largest
        // length not yet rejected. The midpoint is rounded up and then snapped back to a character
        // start; if that lands at or below low, it moves one character forward so the search keeps
        // moving.
        size_t middle = SnapToCharStart(insert, (low + high + 1) / 2);
        if (middle <= low)
            middle = NextCharOffset(insert, low);
        if (middle > high)
            break;
        if (fits(middle))
            low = middle;
        else
            high = PrevCharOffset(insert, middle);
    }
    // Never half a line break.
    if (low > 0 && insert[low - 1] == '\r')
        --low;
    return insert.substr(0, low);
}

// A single-line control without ES_AUTOHSCROLL takes only what fits its width.
std::string CutToWidth(EditState& s, const std::string& insert)
{
    // Only a single-line control without ES_AUTOHSCROLL is limited to its width.
    if (s.MultiLine() || (s.Style() & ES_AUTOHSCROLL))
        return insert;
    MeasureDc dc(s);
    const RECT rect = FormatRect(s);
    const int width = rect.right - rect.left;
    const std::string& text = s.buffer.Text();
    const std::string before = text.substr(0, s.buffer.SelStart());
    const std::string after = text.substr(s.buffer.SelEnd());
    return LongestFittingStart(insert, [&](size_t length) {
        // Measures the whole resulting line, including the text before and after the selection.
        const std::string whole = before + insert.substr(0, length) + after;
        return TextWidth(s, dc.Dc(), ShownOf(s, whole, 0, whole.size())) <= width;
    });
}

// A multi-line control with neither ES_AUTOVSCROLL nor a vertical scroll bar
// takes only the lines it can show.
std::string CutToHeight(EditState& s, const std::string& insert)
{
    // Only a multi-line control with neither ES_AUTOVSCROLL nor WS_VSCROLL is limited to its
    // visible lines.
    if (!s.MultiLine() || (s.Style() & (ES_AUTOVSCROLL | WS_VSCROLL)))
        return insert;
    const std::string& text = s.buffer.Text();
    const std::string before = text.substr(0, s.buffer.SelStart());
    const std::string after = text.substr(s.buffer.SelEnd());
    const size_t visible = static_cast<size_t>(VisibleLines(s));
    return LongestFittingStart(insert, [&](size_t length) {
        EditBuffer candidate;
        // The candidate buffer is broken into lines with the control's own font and wrap width.
        candidate.SetText(before + insert.substr(0, length) + after);
        return LinesOf(s, candidate).size() <= visible;
    });
}

bool IsAllDigits(const std::string& text)
{
    // An empty string counts as all digits, so clearing a selection still passes ES_NUMBER.
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Input from the person (typing, paste, deletion keys): honours read-only,
// ES_NUMBER, case, the limit and the width; returns whether the text changed.
bool UserReplace(EditState& s, std::string insert, EditBuffer::UndoMode mode)
{
    if (s.ReadOnly()) {
        MessageBeep(MB_OK);
        return false;
    }
    // Line breaks are normalised before the case and digit checks, so the checks see exactly the
    // bytes that would be inserted.
    insert = ApplyCase(s, NormaliseBreaks(s, insert));
    if ((s.Style() & ES_NUMBER) && !IsAllDigits(insert)) {
        MessageBeep(MB_OK);
        return false;
    }
    // kept is the number of bytes left once the selection is removed. room is what the limit
    // allows on top of that, or 0 when the text is already at or over the limit.
    const size_t kept = s.buffer.Length() - (s.buffer.SelEnd() - s.buffer.SelStart());
    const size_t room = s.limit > kept ? s.limit - kept : 0;
    std::string fitting = CutToBytes(insert, room);
    // The cuts run in order: bytes, then width, then height. Each one can only shorten the text
    // further.
    fitting = CutToHeight(s, CutToWidth(s, fitting));
    const bool truncated = fitting.size() < insert.size();
    // When nothing fits and there is no selection to replace, nothing changes. EN_MAXTEXT is sent
    // only if something was actually cut.
    if (fitting.empty() && !s.buffer.HasSelection()) {
        if (truncated)
            NotifyParent(s.hwnd, EN_MAXTEXT);
        return false;
    }
    s.buffer.ReplaceSelection(fitting, mode);
    s.modified = true;
    AfterTextChange(s);
    // The handle is copied before the notifications because the parent may destroy the control,
    // and with it s, while handling them.
    HWND hwnd = s.hwnd;
    NotifyChange(hwnd);
    if (truncated && IsWindow(hwnd))
        NotifyParent(hwnd, EN_MAXTEXT);
    return true;
}

void DeleteRange(EditState& s, size_t from, size_t to)
{
    if (from == to)
        return;
    if (s.ReadOnly()) {
        MessageBeep(MB_OK);
        return;
    }
    // Deletes by selecting the range and replacing it with nothing, which leaves the caret at from
    // and records the deletion as its own undo step.
    s.buffer.SetSelection(from, to);
    s.buffer.ReplaceSelection({}, EditBuffer::UndoMode::Record);
    s.modified = true;
    AfterTextChange(s);
    NotifyChange(s.hwnd);
}

void ReplaceFromProgram(EditState& s, const std::string& text, bool canUndo)
{
    // Text from the program ignores read-only, case, ES_NUMBER and the width and height cuts; only
    // the byte limit applies.
    const size_t kept = s.buffer.Length() - (s.buffer.SelEnd() - s.buffer.SelStart());
    const size_t room = s.limit > kept ? s.limit - kept : 0;
    const std::string fitting = CutToBytes(text, room);
    // A nonzero wParam on EM_REPLACESEL makes the change undoable; otherwise undo is forgotten.
    s.buffer.ReplaceSelection(fitting, canUndo ? EditBuffer::UndoMode::Record : EditBuffer::UndoMode::Forget);
    s.modified = true;
    AfterTextChange(s);
    HWND hwnd = s.hwnd;
    NotifyChange(hwnd);
    if (fitting.size() < text.size() && IsWindow(hwnd))
        NotifyParent(hwnd, EN_MAXTEXT);
}

void SetWholeText(EditState& s, std::string_view text)
{
    // The whole text is taken without the limit. Afterwards the control counts as unmodified and
    // SetText has dropped the undo step.
    s.buffer.SetText(std::string(text));
    s.modified = false;
    s.firstLine = 0;
    s.xOffset = 0;
    AfterTextChange(s);
    NotifyChange(s.hwnd);
}

// --- clipboard ------------------------------------------------------------------------

bool HidesText(const EditState& s)
{
    // Text is hidden only when both the style bit and a nonzero password character are present,
    // the same test ShownOf uses.
    return (s.Style() & ES_PASSWORD) && s.passwordChar;
}

void Copy(EditState& s)
{
    // Hidden password text never reaches the clipboard.
    if (!s.buffer.HasSelection() || HidesText(s))
        return;
    const std::string text = s.buffer.SelectedText();
    if (!OpenClipboard(s.hwnd))
        return;
    EmptyClipboard();
    // One extra byte for the terminating NUL that CF_TEXT expects.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (memory) {
        if (void* bytes = GlobalLock(memory)) {
            std::memcpy(bytes, text.c_str(), text.size() + 1);
            GlobalUnlock(memory);
            // After a successful SetClipboardData the clipboard owns the memory, so it is freed
            // here only when that call fails.
            if (!SetClipboardData(CF_TEXT, memory))
                GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

void Clear(EditState& s)
{
    if (!s.buffer.HasSelection())
        return;
    DeleteRange(s, s.buffer.SelStart(), s.buffer.SelEnd());
}

void Cut(EditState& s)
{
    // Cut does nothing on a read-only control, rather than copying without deleting.
    if (HidesText(s) || s.ReadOnly())
        return;
    Copy(s);
    Clear(s);
}

void Paste(EditState& s)
{
    if (!OpenClipboard(s.hwnd))
        return;
    std::string text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            // strnlen bounded by GlobalSize keeps reading within the block even if the data has no
            // NUL.
            text.assign(bytes, strnlen(bytes, GlobalSize(data)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    if (!text.empty())
        UserReplace(s, text, EditBuffer::UndoMode::Record);
}

bool Undo(EditState& s)
{
    // Undo applies no limit or width cut: the earlier text comes back exactly as it was.
    if (!s.buffer.Undo())
        return false;
    s.modified = true;
    AfterTextChange(s);
    NotifyChange(s.hwnd);
    return true;
}

// --- keyboard --------------------------------------------------------------------------

void MoveCaret(EditState& s, size_t to, bool extend, bool keepDesiredX = false)
{
    // When extending, the anchor stays where it was; otherwise the selection collapses onto the
    // new caret.
    s.buffer.SetSelection(extend ? s.buffer.Anchor() : to, to);
    AfterSelectionMove(s, keepDesiredX);
}

void MoveVertically(EditState& s, int lines, bool extend)
{
    if (!s.MultiLine()) {
        // In a single-line control, Up and Down move one character.
        MoveCaret(s, lines < 0 ? s.buffer.PrevChar(s.buffer.Caret()) : s.buffer.NextChar(s.buffer.Caret()), extend);
        return;
    }
    MeasureDc dc(s);
    const size_t caret = s.buffer.Caret();
    if (s.desiredX < 0)
        s.desiredX = PositionOf(s, dc.Dc(), caret).x;
    const int line = std::clamp(static_cast<int>(LineOf(s, caret)) + lines, 0, static_cast<int>(s.lines.size()) - 1);
    MoveCaret(s, OffsetInLine(s, dc.Dc(), static_cast<size_t>(line), s.desiredX), extend, true);
}

void OnKeyDown(EditState& s, WPARAM vk)
{
    const bool shift = IsKeyDown(VK_SHIFT);
    const bool control = IsKeyDown(VK_CONTROL);
    const EditBuffer& b = s.buffer;
    const size_t caret = b.Caret();
    // The caret's line is looked up before any move, for Home and End.
    const EditLine& line = s.lines[LineOf(s, caret)];
    switch (vk) {
    case VK_LEFT:
        // A plain Left or Right with a selection just collapses to that edge of the selection.
        if (b.HasSelection() && !shift && !control)
            MoveCaret(s, b.SelStart(), false);
        else
            MoveCaret(s, control ? b.PrevWord(caret) : b.PrevChar(caret), shift);
        break;
    case VK_RIGHT:
        if (b.HasSelection() && !shift && !control)
            MoveCaret(s, b.SelEnd(), false);
        else
            MoveCaret(s, control ? b.NextWord(caret) : b.NextChar(caret), shift);
        break;
    case VK_UP: MoveVertically(s, -1, shift); break;
    case VK_DOWN: MoveVertically(s, 1, shift); break;
    case VK_PRIOR: MoveVertically(s, -VisibleLines(s), shift); break;
    case VK_NEXT: MoveVertically(s, VisibleLines(s), shift); break;
    case VK_HOME: MoveCaret(s, control ? 0 : line.start, shift); break;
    case VK_END: MoveCaret(s, control ? b.Length() : line.end, shift); break;
    case VK_DELETE:
        // Shift+Delete cuts. A plain Delete removes the selection, or else the next character,
        // with CR LF counting as one.
        if (shift)
            Cut(s);
        else if (b.HasSelection())
            Clear(s);
        else
            DeleteRange(s, caret, b.NextChar(caret));
        break;
    case VK_INSERT:
        // Ctrl+Insert copies and Shift+Insert pastes.
        if (control)
            Copy(s);
        else if (shift)
            Paste(s);
        break;
    default:
        break;
    }
}

void OnChar(EditState& s, WPARAM ch)
{
    EditBuffer& b = s.buffer;
    switch (ch) {
    // The control characters that WM_CHAR brings for Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z.
    case 0x01:
        b.SetSelection(0, b.Length());
        AfterSelectionMove(s);
        return;
    case 0x03: Copy(s); return;
    case 0x16: Paste(s); return;
    case 0x18: Cut(s); return;
    case 0x1A: Undo(s); return;
    case VK_BACK:
        // Backspace removes the selection, or else the character before the caret.
        if (b.HasSelection())
            Clear(s);
        else
            DeleteRange(s, b.PrevChar(b.Caret()), b.Caret());
        return;
    case '\r':
    case '\n':
        // Enter and Tab insert text only in a multi-line control, joining the typing undo step.
        if (s.MultiLine())
            UserReplace(s, "\r\n", EditBuffer::UndoMode::Typing);
        return;
    case '\t':
        if (s.MultiLine())
            UserReplace(s, "\t", EditBuffer::UndoMode::Typing);
        return;
    default:
        break;
    }
    // Any other control character is ignored.
    if (ch < 0x20)
        return;
    // Nothing is inserted until Add returns true; then the text inserted is what Utf8 gives.
    if (!s.typed.Add(ch))
        return;
    const std::string& character = s.typed.Utf8();
    UserReplace(s, character, EditBuffer::UndoMode::Typing);
}

LRESULT DialogCode(const EditState& s, LPARAM lParam)
{
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // A single-line control leaves Tab, Esc and Enter to the dialog.
    if (!s.MultiLine())
        return code;
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg && msg->message == WM_KEYDOWN) {
        // Tab and Esc stay the dialog's; Enter too unless the control wants it.
        if (msg->wParam == VK_TAB || msg->wParam == VK_ESCAPE)
            return code;
        if (msg->wParam == VK_RETURN && !(s.Style() & ES_WANTRETURN))
            return code;
    }
    // Otherwise the multi-line control asks for every key.
    return code | DLGC_WANTALLKEYS;
}

// --- mouse and scrolling ------------------------------------------------------------------

void OnButtonDown(EditState& s, POINT pt)
{
    // Focus is taken first so the caret exists before it is moved.
    if (GetFocus() != s.hwnd)
        SetFocus(s.hwnd);
    const size_t at = OffsetFromPoint(s, pt);
    // Shift+click extends the existing selection.
    MoveCaret(s, at, IsKeyDown(VK_SHIFT));
    s.mouseSelecting = true;
    // Capture keeps mouse moves arriving while a drag is outside the window.
    SetCapture(s.hwnd);
}

void OnDragMove(EditState& s, POINT pt)
{
    const RECT rect = FormatRect(s);
    // Inside the text, the timer stops. Outside, the repeating timer keeps calling OnDragMove, and
    // MoveCaret scrolls the caret into view, so the view follows the pointer.
    if (PtInRect(&rect, pt))
        KillTimer(s.hwnd, kDragScrollTimer);
    else
        SetTimer(s.hwnd, kDragScrollTimer, kDragScrollMs, nullptr);
    MoveCaret(s, OffsetFromPoint(s, pt), true);
}

void OnDragScrollTimer(EditState& s)
{
    // A timer left running after the drag ended is stopped.
    if (!s.mouseSelecting) {
        KillTimer(s.hwnd, kDragScrollTimer);
        return;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(s.hwnd, &cursor);
    OnDragMove(s, cursor);
}

void OnDoubleClick(EditState& s, POINT pt)
{
    const auto [start, end] = s.buffer.WordAt(OffsetFromPoint(s, pt));
    s.buffer.SetSelection(start, end);
    AfterSelectionMove(s);
}

void ScrollLines(EditState& s, int delta)
{
    // The last line that can be first still fills a page. For example, 50 lines with 10 visible
    // allow firstLine from 0 to 40.
    const int last = std::max(0, static_cast<int>(s.lines.size()) - VisibleLines(s));
    const int first = std::clamp(static_cast<int>(s.firstLine) + delta, 0, std::max(last, 0));
    // No change means no repaint.
    if (static_cast<size_t>(first) == s.firstLine)
        return;
    s.firstLine = static_cast<size_t>(first);
    UpdateScrollBars(s);
    PlaceCaret(s);
    Invalidate(s);
}

void ScrollPixels(EditState& s, int delta)
{
    MeasureDc dc(s);
    const int widest = LongestLineWidth(s, dc.Dc());
    // The horizontal offset stays between 0 and the widest line's width.
    s.xOffset = std::clamp(s.xOffset + delta, 0, std::max(0, widest));
    UpdateScrollBars(s);
    PlaceCaret(s);
    Invalidate(s);
}

void OnVScroll(EditState& s, WPARAM wParam, bool notify)
{
    // The parent is told before the view moves.
    if (notify)
        NotifyParent(s.hwnd, EN_VSCROLL);
    switch (LOWORD(wParam)) {
    case SB_LINEUP: ScrollLines(s, -1); break;
    case SB_LINEDOWN: ScrollLines(s, 1); break;
    case SB_PAGEUP: ScrollLines(s, -VisibleLines(s)); break;
    case SB_PAGEDOWN: ScrollLines(s, VisibleLines(s)); break;
    case SB_TOP: ScrollLines(s, -static_cast<int>(s.firstLine)); break;
    // SB_BOTTOM asks for the full line count; ScrollLines clamps that to the last page.
    case SB_BOTTOM: ScrollLines(s, static_cast<int>(s.lines.size())); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The thumb position comes in the 16-bit high word.
        ScrollLines(s, static_cast<int>(HIWORD(wParam)) - static_cast<int>(s.firstLine));
        break;
    default: break;
    }
}

void OnHScroll(EditState& s, WPARAM wParam, bool notify)
{
    if (notify)
        NotifyParent(s.hwnd, EN_HSCROLL);
    const RECT rect = FormatRect(s);
    const int page = std::max(1, static_cast<int>(rect.right - rect.left));
    // One line step is one average character width.
    const int step = std::max(1, FontAverageWidth(s.font));
    switch (LOWORD(wParam)) {
    case SB_LINELEFT: ScrollPixels(s, -step); break;
    case SB_LINERIGHT: ScrollPixels(s, step); break;
    case SB_PAGELEFT: ScrollPixels(s, -page); break;
    case SB_PAGERIGHT: ScrollPixels(s, page); break;
    case SB_LEFT: ScrollPixels(s, -s.xOffset); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollPixels(s, static_cast<int>(HIWORD(wParam)) - s.xOffset); break;
    default: break;
    }
}

// --- painting ----------------------------------------------------------------------------

// The part of text[from, to) of a long line that falls in the clip box,
// each character at the x the walk gives it.
void DrawLongPiece(const EditState& s, HDC hdc, int lineX, int y, const EditLine& line, size_t from, size_t to)
{
    RECT clip{};
    GetClipBox(hdc, &clip);
    // Two average characters of slack on each side, so characters partly inside the clip box are
    // still drawn.
    const int slack = 2 * std::max(1, FontAverageWidth(s.font));
    const std::string& text = s.buffer.Text();
    std::string run;
    std::vector<INT> dx;
    int runX = 0;
    auto flush = [&] {
        if (!run.empty())
            ExtTextOut(hdc, lineX + runX, y, 0, nullptr, run.data(), static_cast<UINT>(run.size()), dx.data());
        run.clear();
        dx.clear();
    };
    // The clip box's left edge in line coordinates, passed as beforeX so the walk starts at a mark
    // left of the visible part.
    const int left = static_cast<int>(clip.left) - slack - lineX;
    WalkLine(
        s, hdc, line,
        [&](size_t at, size_t next, int x, int advance) {
        // Stops past the clip box's right edge or at the end of the piece.
        if (lineX + x > clip.right + slack || at >= to)
            return false;
        if (at < from || lineX + x + advance < clip.left - slack)
            return true;
        // A tab draws nothing; the current run is flushed so the next character starts a run at
        // its own x.
        if (text[at] == '\t') {
            flush();
            return true;
        }
        if (run.empty())
            runX = x;
        run.append(text, at, next - at);
        dx.push_back(advance);
        return true;
        },
        std::string::npos, left);
    flush();
}

void DrawPiece(const EditState& s, HDC hdc, int lineX, int y, size_t lineIndex, size_t from, size_t to)
{
    if (from >= to)
        return;
    const EditLine& line = s.lines[lineIndex];
    if (IsLong(s, line)) {
        DrawLongPiece(s, hdc, lineX, y, line, from, to);
        return;
    }
    const size_t lineStart = line.start;
    const std::string before = Shown(s, lineStart, from);
    const std::string piece = Shown(s, from, to);
    // The piece's x is the width of the text before it on the line. TabbedTextOut gets lineX as
    // its tab origin, so tabs line up from the line's start.
    const int x = lineX + TextWidth(s, hdc, before);
    TabbedTextOut(hdc, x, y, piece.c_str(), static_cast<int>(piece.size()), static_cast<int>(s.tabStops.size()),
                  s.tabStops.empty() ? nullptr : s.tabStops.data(), lineX);
}

void Paint(EditState& s, HDC hdc)
{
    const bool greyed = s.ReadOnly() || !IsWindowEnabled(s.hwnd);
    // A read-only or disabled control asks its parent with WM_CTLCOLORSTATIC instead of
    // WM_CTLCOLOREDIT.
    HBRUSH background = ControlBrush(s.hwnd, hdc, greyed ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    // The text colour is read after ControlBrush, so it is the one the parent set on the DC; a
    // disabled control uses grey.
    const COLORREF textColour = IsWindowEnabled(s.hwnd) ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    RECT client{};
    GetClientRect(s.hwnd, &client);
    // The whole client area is filled here because WM_ERASEBKGND is left alone.
    FillRect(hdc, &client, background);
    FontScope font(hdc, s.font);
    const RECT rect = FormatRect(s);
    // The caller's DC (WM_PRINTCLIENT) gets its clipping back.
    const int saved = SaveDC(hdc);
    // Clipping to the format rect keeps the margins blank.
    IntersectClipRect(hdc, rect.left, rect.top, rect.right, rect.bottom);
    SetBkMode(hdc, TRANSPARENT);
    // The selection shows only while the control has focus, unless ES_NOHIDESEL is set.
    const bool showSelection = s.buffer.HasSelection() && (s.focused || (s.Style() & ES_NOHIDESEL));
    const size_t selStart = s.buffer.SelStart();
    const size_t selEnd = s.buffer.SelEnd();
    for (size_t i = s.firstLine; i < s.lines.size(); ++i) {
        const int y = rect.top + static_cast<int>(i - s.firstLine) * s.lineHeight;
        // Stops at the first line below the rect.
        if (y >= rect.bottom)
            break;
        const EditLine& line = s.lines[i];
        const int lineX = rect.left - s.xOffset + AlignShift(s, hdc, i);
        SetTextColor(hdc, textColour);
        // The whole line is drawn in the normal colour first; the selected part is then drawn
        // again over a highlight band.
        DrawPiece(s, hdc, lineX, y, i, line.start, line.end);
        if (!showSelection)
            continue;
        const size_t from = std::clamp(selStart, line.start, line.end);
        const size_t to = std::clamp(selEnd, line.start, line.end);
        if (from >= to)
            continue;
        const int left = lineX + PrefixWidth(s, hdc, i, from);
        const int right = lineX + PrefixWidth(s, hdc, i, to);
        RECT band{left, y, right, y + s.lineHeight};
        FillRect(hdc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        DrawPiece(s, hdc, lineX, y, i, from, to);
    }
    RestoreDC(hdc, saved);
}

// --- messages ----------------------------------------------------------------------------

// The margins a font asks for: half its average character width on each side.
int FontMargin(HFONT font) { return FontAverageWidth(font) / 2; }

void SetFont(EditState& s, HFONT font, bool redraw)
{
    s.font = font;
    // Cached advances and line marks were measured in the old font, so both are dropped.
    s.advances.Clear();
    s.lineMarks = LineMarks{};
    s.lineHeight = FontHeight(font);
    // As the platform's edit does, a new font brings its own margins, so the
    // first character never touches the border.
    s.leftMargin = s.rightMargin = FontMargin(font);
    Relayout(s);
    UpdateScrollBars(s);
    if (s.focused) {
        // The caret is recreated at the new line height.
        CreateCaret(s.hwnd, nullptr, 1, s.lineHeight);
        PlaceCaret(s);
        ShowCaret(s.hwnd);
    }
    if (redraw)
        Invalidate(s);
}

void SetMargins(EditState& s, WPARAM flags, LPARAM margins)
{
    const int fontMargin = FontMargin(s.font);
    if (flags & EC_LEFTMARGIN)
        s.leftMargin = LOWORD(margins) == EC_USEFONTINFO ? fontMargin : static_cast<int>(LOWORD(margins));
    if (flags & EC_RIGHTMARGIN)
        s.rightMargin = HIWORD(margins) == EC_USEFONTINFO ? fontMargin : static_cast<int>(HIWORD(margins));
    Relayout(s);
    PlaceCaret(s);
    Invalidate(s);
}

void SetTabStops(EditState& s, WPARAM count, LPARAM stops)
{
    s.tabStops.clear();
    const int average = FontAverageWidth(s.font);
    const int* dialogUnits = reinterpret_cast<const int*>(stops);
    // Tab stops come in dialog template units: a quarter of the average character width.
    if (count == 1 && dialogUnits)
        s.tabStops.push_back(dialogUnits[0] * average / 4);
    for (WPARAM i = 0; count > 1 && dialogUnits && i < count; ++i)
        s.tabStops.push_back(dialogUnits[i] * average / 4);
    Relayout(s);
    Invalidate(s);
}

LRESULT GetLine(const EditState& s, WPARAM lineIndex, LPARAM buffer)
{
    char* out = reinterpret_cast<char*>(buffer);
    if (!out)
        return 0;
    WORD capacity = 0;
    // EM_GETLINE passes the buffer's capacity in its first WORD.
    std::memcpy(&capacity, out, sizeof capacity);
    const size_t line = s.MultiLine() ? lineIndex : 0;
    if (line >= s.lines.size())
        return 0;
    const EditLine& l = s.lines[line];
    // Copies at most capacity bytes of the line, without its break. The NUL is written only when
    // there is room for it.
    const size_t count = std::min<size_t>(capacity, l.end - l.start);
    std::memcpy(out, s.buffer.Text().data() + l.start, count);
    if (count < capacity)
        out[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT LineLength(const EditState& s, WPARAM index)
{
    if (!s.MultiLine())
        return static_cast<LRESULT>(s.buffer.Length());
    // -1 asks about the lines the selection touches.
    if (static_cast<int>(index) == -1) {
        // The unselected characters on the lines the selection touches.
        const EditLine& first = s.lines[LineOf(s, s.buffer.SelStart())];
        const EditLine& last = s.lines[LineOf(s, s.buffer.SelEnd())];
        return static_cast<LRESULT>((s.buffer.SelStart() - first.start) +
                                    (last.end > s.buffer.SelEnd() ? last.end - s.buffer.SelEnd() : 0));
    }
    // An index past the text gives 0.
    if (index > s.buffer.Length())
        return 0;
    const EditLine& line = s.lines[LineOf(s, index)];
    return static_cast<LRESULT>(line.end - line.start);
}

LRESULT LineIndex(const EditState& s, WPARAM line)
{
    // -1 means the caret's line.
    if (static_cast<int>(line) == -1)
        line = LineOf(s, s.buffer.Caret());
    // A line beyond the last one gives -1.
    if (line >= s.lines.size())
        return -1;
    return static_cast<LRESULT>(s.lines[line].start);
}

LRESULT LineFromChar(const EditState& s, WPARAM index)
{
    if (static_cast<int>(index) == -1)
        index = s.buffer.HasSelection() ? s.buffer.SelStart() : s.buffer.Caret();
    return static_cast<LRESULT>(LineOf(s, std::min<size_t>(index, s.buffer.Length())));
}

void SetSel(EditState& s, WPARAM start, LPARAM end)
{
    const int from = static_cast<int>(start);
    // A start of -1 removes the selection and keeps the caret where it is.
    if (from == -1) {
        s.buffer.SetSelection(s.buffer.Caret(), s.buffer.Caret());
    } else {
        const int to = static_cast<int>(end);
        const size_t length = s.buffer.Length();
        // A negative value means the end of the text. Other values are clamped to the length, and
        // SetSelection snaps them onto character boundaries.
        const size_t anchor = from < 0 ? length : std::min<size_t>(static_cast<size_t>(from), length);
        const size_t caret = to < 0 ? length : std::min<size_t>(static_cast<size_t>(to), length);
        s.buffer.SetSelection(anchor, caret);
    }
    // The view is not scrolled to show the new selection.
    PlaceCaret(s);
    Invalidate(s);
}

LRESULT GetSel(const EditState& s, WPARAM startOut, LPARAM endOut)
{
    const DWORD start = static_cast<DWORD>(s.buffer.SelStart());
    const DWORD end = static_cast<DWORD>(s.buffer.SelEnd());
    if (auto* p = reinterpret_cast<DWORD*>(startOut))
        *p = start;
    if (auto* p = reinterpret_cast<DWORD*>(endOut))
        *p = end;
    // Offsets beyond 0xFFFF do not fit in 16-bit halves, so -1 is returned; the out pointers are
    // still filled.
    if (start > 0xFFFF || end > 0xFFFF)
        return -1;
    return MAKELONG(start, end);
}

LRESULT GetText(const EditState& s, WPARAM capacity, LPARAM buffer)
{
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || capacity == 0)
        return 0;
    const std::string& text = s.buffer.Text();
    // capacity - 1 leaves room for the NUL, and snapping back keeps the copy ending on a character
    // boundary. A capacity beyond the text snaps to the full length.
    const size_t count = std::min<size_t>(SnapToCharStart(text, capacity - 1), text.size());
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT PosFromChar(EditState& s, WPARAM index)
{
    if (index > s.buffer.Length())
        return -1;
    MeasureDc dc(s);
    const POINT pt = PositionOf(s, dc.Dc(), index);
    // Both coordinates are packed into 16-bit halves.
    return MAKELONG(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
}

LRESULT CharFromPos(EditState& s, LPARAM lParam)
{
    const size_t offset = OffsetFromPoint(s, PointFromLParam(lParam));
    // The offset goes in the low word and its line in the high word.
    return MAKELONG(static_cast<WORD>(offset), static_cast<WORD>(LineOf(s, offset)));
}

LRESULT FirstVisible(EditState& s)
{
    if (s.MultiLine())
        return static_cast<LRESULT>(s.firstLine);
    // A single-line control reports the offset of the character at the format rect's left edge.
    return static_cast<LRESULT>(OffsetFromPoint(s, POINT{FormatRect(s).left, 0}));
}

void OnCreate(EditState& s, const CREATESTRUCT* cs)
{
    if (s.Style() & ES_PASSWORD)
        s.passwordChar = '*';
    // A multi-line control has no practical limit; a single-line one the classic default.
    s.limit = s.MultiLine() ? kUnlimited : kDefaultLimit;
    // The system font's height is used until WM_SETFONT brings another font.
    s.lineHeight = FontHeight(nullptr);
    // A title given as a resource ordinal is no text.
    s.buffer.SetText(cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : "");
    Relayout(s);
    UpdateScrollBars(s);
}

LRESULT Dispatch(EditState& s, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = s.hwnd;
    switch (message) {
    case WM_CREATE:
        OnCreate(s, reinterpret_cast<const CREATESTRUCT*>(lParam));
        return 0;
    case WM_SIZE:
        // The wrap width depends on the client width, so lines are broken again.
        Relayout(s);
        UpdateScrollBars(s);
        ScrollCaretIntoView(s);
        PlaceCaret(s);
        return 0;
    case WM_SETFONT:
        SetFont(s, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_SETTEXT:
        // DefWindowProc keeps the window title in step with the text.
        DefWindowProc(hwnd, message, wParam, lParam);
        SetWholeText(s, lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
        return TRUE;
    case WM_GETTEXT:
        return GetText(s, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(s.buffer.Length());
    case WM_ENABLE:
        Invalidate(s);
        return 0;
    case WM_GETDLGCODE:
        return DialogCode(s, lParam);
    case WM_SETFOCUS:
        s.focused = true;
        // A one-pixel-wide caret is created on each focus gain and destroyed when focus goes.
        CreateCaret(hwnd, nullptr, 1, s.lineHeight);
        PlaceCaret(s);
        ShowCaret(hwnd);
        Invalidate(s);
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s.focused = false;
        // A partly typed character is dropped when focus leaves.
        s.typed.Reset();
        DestroyCaret();
        Invalidate(s);
        NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(s, wParam);
        return 0;
    case WM_CHAR:
        OnChar(s, wParam);
        return 0;
    case WM_LBUTTONDOWN:
        OnButtonDown(s, PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONDBLCLK:
        OnDoubleClick(s, PointFromLParam(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (s.mouseSelecting)
            OnDragMove(s, PointFromLParam(lParam));
        return 0;
    case WM_TIMER:
        if (wParam == kDragScrollTimer)
            OnDragScrollTimer(s);
        return 0;
    case WM_LBUTTONUP:
        // The drag ends here; WM_CAPTURECHANGED ends it too when capture is lost another way.
        if (s.mouseSelecting) {
            s.mouseSelecting = false;
            KillTimer(hwnd, kDragScrollTimer);
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        s.mouseSelecting = false;
        KillTimer(hwnd, kDragScrollTimer);
        return 0;
    case WM_MOUSEWHEEL:
        if (s.MultiLine())
            ScrollLines(s, -GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * kWheelLines);
        return 0;
    case WM_VSCROLL:
        OnVScroll(s, wParam, true);
        return 0;
    case WM_HSCROLL:
        OnHScroll(s, wParam, true);
        return 0;
    case WM_CUT: Cut(s); return 0;
    case WM_COPY: Copy(s); return 0;
    case WM_PASTE: Paste(s); return 0;
    case WM_CLEAR: Clear(s); return 0;
    case WM_UNDO:
    case EM_UNDO:
        return Undo(s) ? TRUE : FALSE;
    case EM_CANUNDO:
        return s.buffer.CanUndo() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        s.buffer.EmptyUndo();
        return 0;
    case EM_GETSEL:
        return GetSel(s, wParam, lParam);
    case EM_SETSEL:
        SetSel(s, wParam, lParam);
        return 0;
    case EM_REPLACESEL:
        ReplaceFromProgram(s, lParam ? reinterpret_cast<const char*>(lParam) : "", wParam != 0);
        return 0;
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(s.lines.size());
    case EM_LINEINDEX:
        return LineIndex(s, wParam);
    case EM_LINELENGTH:
        return LineLength(s, wParam);
    case EM_GETLINE:
        return GetLine(s, wParam, lParam);
    case EM_LINEFROMCHAR:
        return LineFromChar(s, wParam);
    case EM_SCROLLCARET:
        ScrollCaretIntoView(s);
        PlaceCaret(s);
        return TRUE;
    case EM_LINESCROLL:
        if (!s.MultiLine())
            return FALSE;
        // lParam counts lines to scroll vertically, and wParam counts average character widths
        // horizontally.
        ScrollLines(s, static_cast<int>(lParam));
        if (!s.Wraps())
            ScrollPixels(s, static_cast<int>(wParam) * FontAverageWidth(s.font));
        return TRUE;
    case EM_SCROLL: {
        if (!s.MultiLine())
            return FALSE;
        const size_t before = s.firstLine;
        OnVScroll(s, wParam, false);
        // The low word holds the number of lines scrolled; the high word is TRUE.
        return MAKELONG(static_cast<WORD>(static_cast<int>(s.firstLine) - static_cast<int>(before)), TRUE);
    }
    case EM_GETFIRSTVISIBLELINE:
        return FirstVisible(s);
    case EM_SETREADONLY: {
        // Read-only is just the style bit, since ReadOnly reads the style.
        const DWORD style = wParam ? (s.Style() | ES_READONLY) : (s.Style() & ~static_cast<DWORD>(ES_READONLY));
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style));
        Invalidate(s);
        return TRUE;
    }
    case EM_GETMODIFY:
        return s.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        s.modified = wParam != 0;
        return 0;
    case EM_SETPASSWORDCHAR: {
        // A password character of 0 also clears ES_PASSWORD. Shown widths change, so the lines are
        // laid out again.
        s.passwordChar = static_cast<char>(wParam);
        const DWORD style = wParam ? (s.Style() | ES_PASSWORD) : (s.Style() & ~static_cast<DWORD>(ES_PASSWORD));
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style));
        Relayout(s);
        PlaceCaret(s);
        Invalidate(s);
        return 0;
    }
    case EM_GETPASSWORDCHAR:
        return static_cast<unsigned char>(s.passwordChar);
    case EM_LIMITTEXT:
        // 0 means unlimited. Text already longer than the new limit is kept.
        s.limit = wParam ? static_cast<size_t>(wParam) : kUnlimited;
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(s.limit);
    case EM_SETMARGINS:
        SetMargins(s, wParam, lParam);
        return 0;
    case EM_GETMARGINS:
        return MAKELONG(s.leftMargin, s.rightMargin);
    case EM_GETRECT:
        if (auto* rect = reinterpret_cast<RECT*>(lParam))
            *rect = FormatRect(s);
        return 0;
    case EM_SETRECT:
    case EM_SETRECTNP:
        // A null lParam returns to the rect based on the client area and margins.
        s.hasFormatRect = lParam != 0;
        if (lParam)
            s.formatRect = *reinterpret_cast<const RECT*>(lParam);
        Relayout(s);
        // EM_SETRECTNP changes the rect without repainting.
        if (message == EM_SETRECT)
            Invalidate(s);
        return 0;
    case EM_SETTABSTOPS:
        // A single-line control refuses tab stops.
        if (!s.MultiLine())
            return FALSE;
        SetTabStops(s, wParam, lParam);
        return TRUE;
    case EM_POSFROMCHAR:
        return PosFromChar(s, wParam);
    case EM_CHARFROMPOS:
        return CharFromPos(s, lParam);
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace edit_detail

BOOL SetEditText(HWND hwnd, std::string_view text)
{
    char name[16] = {};
    // The window's class name must match the edit control's, compared without case.
    if (!IsWindow(hwnd) || GetClassName(hwnd, name, sizeof name) == 0 ||
        strcasecmp(name, EditControl::kClassName) != 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The state is the window's own thread's to change.
    auto* s = StateOf<edit_detail::EditState>(hwnd);
    // Only the window's own thread may change the state; other threads get ERROR_ACCESS_DENIED.
    if (s == nullptr || GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // The title is kept as WM_SETTEXT keeps it; the control holds the whole text.
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(std::string(text).c_str()));
    edit_detail::SetWholeText(*s, text);
    return TRUE;
}

LRESULT CALLBACK EditControl::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // All messages go through the shared ControlProc, which creates and destroys the EditState and
    // sends painting to Paint and everything else to Dispatch.
    return ControlProc<WindowStateKind<edit_detail::EditState>>(hwnd, message, wParam, lParam);
}

}  // namespace tw::controls
