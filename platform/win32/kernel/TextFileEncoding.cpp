/*
 * Detects, decodes and encodes the text-file encodings that the header's enum lists, converting
 * between file bytes and the program's UTF-8 with the Utf8Text helpers. DetectTextFileEncoding
 * decides in a fixed order (marks first, then the UTF-16 NUL pattern, then UTF-8 validity).
 * DecodeTextFile and EncodeTextFile take that result, so a file goes back in the form it came in.
 * UnreadTextFileEncoding and UnkeptTextFileBytes are separate checks on the raw bytes: the first
 * names a UTF-32 file the program would misread, the second lists UTF-16 bytes that decoding turns
 * into U+FFFD.
 */
#include "platform/win32/kernel/TextFileEncoding.h"

#include <cstdio>

#include "platform/win32/kernel/Utf8Text.h"

namespace tw {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";
// These two marks are given an explicit length because their NUL bytes would otherwise end the
// literal early.
constexpr std::string_view kUtf32LittleMark("\xFF\xFE\0\0", 4);
constexpr std::string_view kUtf32BigMark("\0\0\xFE\xFF", 4);

// substr clamps to the size, so bytes shorter than the mark compare unequal instead of throwing.
bool StartsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

// Windows-1252's characters for the bytes 0x80 to 0x9F; the five bytes the
// code page leaves free stand for the control characters of their value,
// so any file reads and writes back byte for byte.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes below 0x80 and from 0xA0 up are the code point of the same value; only 0x80 to 0x9F go
// through the table.
char32_t Windows1252ToCodePoint(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte;
}

// The byte for the character, or -1 when the code page has none.
int CodePointToWindows1252(char32_t codePoint)
{
    // The two direct ranges mirror Windows1252ToCodePoint; any other code point is searched for
    // among the 32 table entries, and the one found at index i gives byte 0x80 + i.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    for (int i = 0; i < 32; ++i) {
        if (kWindows1252High[i] == codePoint)
            return 0x80 + i;
    }
    return -1;
}

// DecodeUtf8 returns 0 for a sequence it rejects, and one rejection makes the whole text invalid;
// empty input counts as valid.
bool IsValidUtf8(std::string_view bytes)
{
    for (size_t at = 0; at < bytes.size();) {
        char32_t codePoint = 0;
        const size_t length = DecodeUtf8(bytes, at, codePoint);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

// Calls the visitor with each character of UTF-8 text; a byte that starts no
// valid sequence is U+FFFD.
template <class Visit>
void ForEachCodePoint(std::string_view text, Visit visit)
{
    for (size_t at = 0; at < text.size();) {
        char32_t codePoint = 0;
        const size_t length = DecodeUtf8(text, at, codePoint);
        visit(length == 0 ? U'\xFFFD' : codePoint);
        // Stepping one byte past a rejected byte keeps the loop moving and yields one U+FFFD per
        // bad byte.
        at += length == 0 ? 1 : length;
    }
}

// UTF-16 without a mark, told by where its NUL bytes stand: the high byte of
// (nearly) every unit is NUL and the low byte (nearly) never is. Text of
// another kind with a stray NUL keeps being read as text.
bool LooksLikeUtf16WithoutMark(std::string_view bytes, bool& little)
{
    // Odd lengths and anything under one unit are never taken for UTF-16.
    if (bytes.size() < 2 || bytes.size() % 2 != 0)
        return false;
    size_t evenNuls = 0;
    size_t oddNuls = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\0')
            ++(i % 2 == 0 ? evenNuls : oddNuls);
    }
    const size_t units = bytes.size() / 2;
    // The high bytes must be NUL in at least three quarters of the units, and the low bytes in at
    // most a quarter. Example: 100 units with 90 NULs at odd offsets and 2 at even ones give 360
    // >= 300 and 8 <= 100, so the text is little-endian.
    auto highBytesNul = [units](size_t high, size_t low) { return high * 4 >= units * 3 && low * 4 <= units; };
    if (highBytesNul(oddNuls, evenNuls)) {
        little = true;
        return true;
    }
    if (highBytesNul(evenNuls, oddNuls)) {
        little = false;
        return true;
    }
    return false;
}

// UTF-32 without a mark: every whole unit is a code point whose top byte is
// NUL, nearly all lie in the first plane (the byte below NUL too), and
// nearly none is NUL itself. UTF-16 and 8-bit text fail the first rule.
bool LooksLikeUtf32WithoutMark(std::string_view bytes, bool little)
{
    // Bytes after the last whole four-byte unit are ignored.
    const size_t units = bytes.size() / 4;
    size_t beyondFirstPlane = 0;
    size_t nuls = 0;
    for (size_t unit = 0; unit < units; ++unit) {
        // byte(0) is the unit's least significant byte and byte(3) its most significant, whichever
        // the byte order.
        auto byte = [&](size_t significance) {
            return static_cast<unsigned char>(bytes[4 * unit + (little ? significance : 3 - significance)]);
        };
        // A nonzero top byte, or a second byte above 0x10, puts the unit past U+10FFFF, and one
        // such unit fails the whole test.
        if (byte(3) != 0 || byte(2) > 0x10)
            return false;
        beyondFirstPlane += byte(2) != 0;
        nuls += byte(2) == 0 && byte(1) == 0 && byte(0) == 0;
    }
    // Example: 1000 units with 10 above U+FFFF and 5 NULs pass (40 <= 1000, 20 <= 1000); empty
    // input fails because units is 0.
    return units > 0 && beyondFirstPlane * 4 <= units && nuls * 4 <= units;
}

bool IsUtf16(TextFileEncoding encoding, bool& little)
{
    // little is set for every encoding, false when it is not UTF-16.
    little = encoding == TextFileEncoding::Utf16LittleEndian || encoding == TextFileEncoding::Utf16LittleEndianNoMark;
    return little || encoding == TextFileEncoding::Utf16BigEndian || encoding == TextFileEncoding::Utf16BigEndianNoMark;
}

bool HasMark(TextFileEncoding encoding)
{
    // Also true for every non-UTF-16 encoding, so callers test IsUtf16 before relying on it.
    return encoding != TextFileEncoding::Utf16LittleEndianNoMark && encoding != TextFileEncoding::Utf16BigEndianNoMark;
}

}  // namespace

// An empty file is valid UTF-8 and comes out as Utf8. A UTF-32 little-endian mark begins with the
// UTF-16 little-endian one, so such a file is reported here as UTF-16; UnreadTextFileEncoding is
// the check that tells it apart.
TextFileEncoding DetectTextFileEncoding(std::string_view bytes)
{
    if (StartsWith(bytes, kUtf8Mark))
        return TextFileEncoding::Utf8WithMark;
    if (StartsWith(bytes, kUtf16LittleMark))
        return TextFileEncoding::Utf16LittleEndian;
    if (StartsWith(bytes, kUtf16BigMark))
        return TextFileEncoding::Utf16BigEndian;
    if (bool little = false; LooksLikeUtf16WithoutMark(bytes, little))
        return little ? TextFileEncoding::Utf16LittleEndianNoMark : TextFileEncoding::Utf16BigEndianNoMark;
    return IsValidUtf8(bytes) ? TextFileEncoding::Utf8 : TextFileEncoding::Windows1252;
}

std::string DecodeTextFile(std::string_view bytes, TextFileEncoding encoding)
{
    switch (encoding) {
    case TextFileEncoding::Utf8: return std::string(bytes);
    // The mark is dropped only when it is there, so bytes without one decode whole.
    case TextFileEncoding::Utf8WithMark: return std::string(bytes.substr(StartsWith(bytes, kUtf8Mark) ? 3 : 0));
    case TextFileEncoding::Windows1252: {
        std::string text;
        // Reserves an eighth more room, because bytes of 0x80 and up grow to two or three UTF-8
        // bytes.
        text.reserve(bytes.size() + bytes.size() / 8);
        for (char byte : bytes)
            AppendUtf8(text, Windows1252ToCodePoint(static_cast<unsigned char>(byte)));
        return text;
    }
    default: break;
    }
    bool little = false;
    IsUtf16(encoding, little);
    // Only the marked encodings drop a leading mark; a NoMark file that starts with those bytes
    // keeps them as a character.
    if (HasMark(encoding) && StartsWith(bytes, little ? kUtf16LittleMark : kUtf16BigMark))
        bytes.remove_prefix(2);
    std::u16string wide;
    wide.reserve(bytes.size() / 2 + 1);
    // Builds each unit from a byte pair; Utf16ToUtf8 pairs the surrogates afterwards. Example: the
    // little-endian bytes 41 00 give the unit 0x0041.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        wide.push_back(static_cast<char16_t>(little ? first | second << 8 : first << 8 | second));
    }
    // A trailing odd byte becomes one U+FFFD instead of being dropped.
    if (bytes.size() % 2 != 0)
        wide.push_back(u'\xFFFD');
    return Utf16ToUtf8(wide);
}

std::string EncodeTextFile(std::string_view text, TextFileEncoding encoding)
{
    switch (encoding) {
    case TextFileEncoding::Utf8: return std::string(text);
    // The mark is added unconditionally, even when the text already begins with U+FEFF.
    case TextFileEncoding::Utf8WithMark: return std::string(kUtf8Mark) + std::string(text);
    case TextFileEncoding::Windows1252: {
        std::string out;
        out.reserve(text.size());
        ForEachCodePoint(text, [&out](char32_t codePoint) {
            const int byte = CodePointToWindows1252(codePoint);
            // Each character the code page lacks, and each invalid UTF-8 byte (read as U+FFFD),
            // becomes one '?'.
            out += byte < 0 ? '?' : static_cast<char>(byte);
        });
        return out;
    }
    default: break;
    }
    bool little = false;
    IsUtf16(encoding, little);
    // A NoMark encoding starts from an empty string, so a file read without a mark is written back
    // without one.
    std::string out(HasMark(encoding) ? (little ? kUtf16LittleMark : kUtf16BigMark) : std::string_view());
    for (char16_t unit : Utf8ToUtf16(text)) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        out += little ? low : high;
        out += little ? high : low;
    }
    return out;
}

bool CanEncodeTextFile(std::string_view text, TextFileEncoding encoding)
{
    // Only Windows-1252 can lack a character; both UTF-8 and UTF-16 have a form for every one.
    if (encoding != TextFileEncoding::Windows1252)
        return true;
    bool all = true;
    ForEachCodePoint(text, [&all](char32_t codePoint) { all = all && CodePointToWindows1252(codePoint) >= 0; });
    return all;
}

std::string UnreadTextFileEncoding(std::string_view bytes)
{
    // Only the first kTextFileSniffBytes are examined, so a large file costs no more to check than
    // a small one.
    bytes = bytes.substr(0, kTextFileSniffBytes);
    if (StartsWith(bytes, kUtf32LittleMark))
        return "UTF-32 (little-endian)";
    if (StartsWith(bytes, kUtf32BigMark))
        return "UTF-32 (big-endian)";
    // The marks of encodings the program reads settle the matter. They are tested after the UTF-32
    // marks because the UTF-32 little-endian mark starts with the UTF-16 one.
    if (StartsWith(bytes, kUtf8Mark) || StartsWith(bytes, kUtf16LittleMark) || StartsWith(bytes, kUtf16BigMark))
        return {};
    // Without a mark, little-endian is tried first.
    if (LooksLikeUtf32WithoutMark(bytes, true))
        return "UTF-32 (little-endian)";
    if (LooksLikeUtf32WithoutMark(bytes, false))
        return "UTF-32 (big-endian)";
    return {};
}

std::string UnkeptTextFileBytes(std::string_view path, std::string_view bytes, TextFileEncoding encoding)
{
    bool little = false;
    if (!IsUtf16(encoding, little))
        return {};
    const size_t start = HasMark(encoding) && StartsWith(bytes, little ? kUtf16LittleMark : kUtf16BigMark) ? 2 : 0;
    auto unitAt = [&](size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char16_t>(little ? first | second << 8 : first << 8 | second);
    };
    auto isHigh = [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    auto isLow = [](char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    size_t places = 0;
    char first[64] = {};
    // Counts every bad place but formats only the first, into a 64-byte buffer that snprintf cuts
    // short if needed; at is shown counting from 1.
    auto note = [&](const char* what, int digits, unsigned value, size_t at) {
        if (places++ == 0)
            std::snprintf(first, sizeof first, "%s 0x%0*X at byte %zu", what, digits, value, at + 1);
    };
    size_t at = start;
    for (; at + 1 < bytes.size(); at += 2) {
        const char16_t unit = unitAt(at);
        // A high surrogate followed by a low one is a valid pair, and both units are skipped
        // together.
        if (isHigh(unit) && at + 3 < bytes.size() && isLow(unitAt(at + 2)))
            at += 2;
        else if (isHigh(unit) || isLow(unit))
            note("a lone surrogate", 4, unit, at);
    }
    // After the loop, at is below the size only when one byte is left over. Example: 5 unmarked
    // bytes end the loop at 4, so the fifth byte is noted.
    if (at < bytes.size())
        note("an odd last byte", 2, static_cast<unsigned char>(bytes[at]), at);
    if (places == 0)
        return {};
    // Example: two lone surrogates give "... are not UTF-16 text, in 2 places: the first is a lone
    // surrogate 0xD800 at byte 3."
    std::string text = "\"" + std::string(path) + "\" holds bytes that are not UTF-16 text";
    if (places > 1)
        text += ", in " + std::to_string(places) + " places: the first is ";
    else
        text += ": ";
    return text + first + ".";
}

}  // namespace tw
