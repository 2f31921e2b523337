/*
 * Helpers the standard controls share: reading a window's style and id, sending WM_COMMAND
 * notifications and colour queries to the parent, answering the font and text messages, measuring
 * fonts on the screen DC, and stepping through UTF-8 text by whole characters. CharacterAdvances
 * caches per-character widths in two places: an array for ASCII bytes and a map keyed by the
 * character's bytes for everything else. Its entries hold only for the font they were measured in,
 * so Clear must run whenever that font changes. The text helpers look only at UTF-8 lead and
 * continuation bit patterns and do not validate sequences.
 */
#include "platform/win32/controls/ControlSupport.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/win32/kernel/Locale.h"

namespace tw::controls {

DWORD StyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

int ControlId(HWND hwnd)
{
    return GetDlgCtrlID(hwnd);
}

void NotifyParent(HWND hwnd, int code)
{
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    // The control id goes in the low word and the notification code in the high word, which is how
    // the parent tells controls apart. A control with no parent sends nothing.
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(ControlId(hwnd), code), reinterpret_cast<LPARAM>(hwnd));
}

HBRUSH ControlBrush(HWND hwnd, HDC hdc, UINT ctlColorMessage, HWND owner)
{
    // An explicit owner takes precedence over the parent, for controls whose colours are chosen by
    // a window other than their parent.
    HWND parent = owner ? owner : GetParent(hwnd);
    LRESULT brush = 0;
    if (parent)
        brush = SendMessage(parent, ctlColorMessage, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd));
    // A zero answer, from no parent or from a parent that ignores the message, falls back to
    // DefWindowProc. That call sets the DC's default colours and returns the default brush.
    if (!brush)
        brush = DefWindowProc(hwnd, ctlColorMessage, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(hwnd));
    return reinterpret_cast<HBRUSH>(brush);
}

HFONT FontOrSystem(HFONT font)
{
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

bool AnswerFontOrText(HWND hwnd, HFONT& font, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_SETFONT:
        font = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam is WM_SETFONT's redraw flag. The font is stored whether or not a
        // repaint is asked for.
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        result = 0;
        return true;
    case WM_GETFONT:
        result = reinterpret_cast<LRESULT>(font);
        return true;
    case WM_SETTEXT:
        // The default procedure stores the title. The control draws its text itself, so it has to
        // invalidate to show the change.
        result = DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return true;
    default:
        // False tells the caller the message is not one of these three and must be handled
        // elsewhere.
        return false;
    }
}

int FontHeight(HFONT font)
{
    // Measured on the screen DC because the control may have no DC of its own yet. The inner scope
    // restores the DC's previous font before the DC is released.
    HDC hdc = GetDC(nullptr);
    TEXTMETRIC tm{};
    {
        FontScope scope(hdc, font);
        GetTextMetrics(hdc, &tm);
    }
    ReleaseDC(nullptr, hdc);
    // A failed GetTextMetrics leaves tm zeroed, and a zero height would collapse every line; 16
    // pixels keeps layout and divisions by line height usable.
    return tm.tmHeight > 0 ? tm.tmHeight : 16;
}

int FontAverageWidth(HFONT font)
{
    HDC hdc = GetDC(nullptr);
    TEXTMETRIC tm{};
    {
        FontScope scope(hdc, font);
        GetTextMetrics(hdc, &tm);
    }
    ReleaseDC(nullptr, hdc);
    // The same zero guard as FontHeight, giving 6 pixels when no average width could be read.
    return tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 6;
}

std::string WindowTextOf(HWND hwnd)
{
    const int length = GetWindowTextLength(hwnd);
    // An empty or unreadable title returns an empty string without allocating a buffer.
    if (length <= 0)
        return {};
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    // GetWindowText may copy fewer bytes than GetWindowTextLength reported, so only the count it
    // actually returned is kept.
    const int got = GetWindowText(hwnd, buffer.data(), length + 1);
    return std::string(buffer.data(), static_cast<size_t>(got > 0 ? got : 0));
}

namespace {
bool IsContinuationByte(char c)
{
    // UTF-8 continuation bytes have the bit pattern 10xxxxxx, so masking the top two bits and
    // comparing with 0x80 identifies them.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

std::array<int, 128> CharacterAdvances::None()
{
    // Entries are set to -1 to mean "not yet measured", because 0 is a possible advance.
    std::array<int, 128> none{};
    none.fill(-1);
    return none;
}

int CharacterAdvances::Of(HDC hdc, const std::string& text, size_t at, size_t next)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    // An ASCII byte already in the array returns without building a string; a -1 entry falls
    // through to be measured.
    if (byte < 0x80 && ascii_[byte] >= 0)
        return ascii_[byte];
    // A non-ASCII character is looked up by all of its bytes, from at up to next, so every
    // multi-byte character has its own map entry.
    std::string character = text.substr(at, next - at);
    if (byte >= 0x80) {
        if (const auto found = others_.find(character); found != others_.end())
            return found->second;
    }
    SIZE size{};
    // The advance is measured in whatever font is currently selected into hdc. The cache assumes
    // that font stays the same on every call until Clear runs.
    GetTextExtentPoint32(hdc, character.c_str(), static_cast<int>(character.size()), &size);
    const int advance = static_cast<int>(size.cx);
    if (byte < 0x80)
        ascii_[byte] = advance;
    else
        others_.emplace(std::move(character), advance);
    return advance;
}

void CharacterAdvances::Clear()
{
    ascii_ = None();
    others_.clear();
}

int NextTabStop(const std::vector<int>& tabStops, HDC hdc, int x)
{
    int every = 0;
    if (tabStops.empty()) {
        TEXTMETRIC metrics{};
        GetTextMetrics(hdc, &metrics);
        // With no stops, tabs fall every 8 average character widths. For example, with
        // tmAveCharWidth 7 the interval is 56, so a tab at x=30 goes to 56.
        every = 8 * std::max<int>(1, metrics.tmAveCharWidth);
    } else if (tabStops.size() == 1) {
        // With one stop, its absolute value (at least 1) is a repeating interval. With stop 40, a
        // tab at x=85 goes to (85/40+1)*40 = 120, and one at x=40 goes to 80.
        every = std::max(1, std::abs(tabStops[0]));
    }
    if (every > 0)
        return (x / every + 1) * every;
    // With several stops, the tab goes to the first stop beyond x, comparing by absolute value, so
    // negative entries are used by their magnitude.
    for (int stop : tabStops) {
        if (std::abs(stop) > x)
            return std::abs(stop);
    }
    // Past every listed stop, a tab is as wide as one blank in the current font.
    SIZE blank{};
    GetTextExtentPoint32(hdc, " ", 1, &blank);
    return x + static_cast<int>(blank.cx);
}

size_t NextCharOffset(const std::string& text, size_t offset)
{
    if (offset >= text.size())
        return text.size();
    // Steps over the lead byte and then any continuation bytes. For a three-byte character
    // starting at offset 4, the result is 7.
    ++offset;
    while (offset < text.size() && IsContinuationByte(text[offset]))
        ++offset;
    return offset;
}

size_t PrevCharOffset(const std::string& text, size_t offset)
{
    if (offset == 0)
        return 0;
    // An offset past the end is first clamped to the end. The function then steps back one byte
    // and over any continuation bytes to reach the lead byte.
    offset = std::min(offset, text.size()) - 1;
    while (offset > 0 && IsContinuationByte(text[offset]))
        --offset;
    return offset;
}

size_t SnapToCharStart(const std::string& text, size_t offset)
{
    // Offsets at or past the end snap to the end, which always counts as a boundary.
    if (offset >= text.size())
        return text.size();
    while (offset > 0 && IsContinuationByte(text[offset]))
        --offset;
    return offset;
}

std::string EncodeUtf8(unsigned cp)
{
    std::string out;
    // The byte count follows the code point's range. For example, 0x20AC is below 0x10000, so it
    // takes three bytes: E2 82 AC.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x110000) {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    // A code point of 0x110000 or above matches no branch and gives an empty string.
    return out;
}

int CompareNoCase(const std::string& a, const std::string& b)
{
    const int result = CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()),
                                     b.c_str(), static_cast<int>(b.size()));
    // CompareString returns CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN. Subtracting
    // CSTR_EQUAL turns these into -1, 0 and 1, in the manner of strcmp.
    return result - CSTR_EQUAL;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (prefix.size() > text.size())
        return false;
    // Compares only the first prefix.size() bytes of text, counting bytes rather than characters.
    return CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

bool ClientContains(HWND hwnd, POINT pt)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    return PtInRect(&client, pt) != FALSE;
}

POINT PointFromLParam(LPARAM lParam)
{
    // Casting through short makes coordinates left of or above the client area negative, instead
    // of large positive 16-bit values.
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

bool IsKeyDown(int vk)
{
    // GetKeyState sets the high bit while a key is down, which makes the SHORT it returns
    // negative.
    return GetKeyState(vk) < 0;
}

}  // namespace tw::controls
