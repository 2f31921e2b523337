/*
 * Decodes, validates, encodes and case-maps UTF-8, and converts between UTF-8 and UTF-16. Decode,
 * MapInPlace, PreviousCharacter and DecodeUtf8 all rest on IsValidSequence and SequenceLength, so
 * a byte is read as part of a multibyte character only when its whole sequence is valid; otherwise
 * it stands alone, as U+FFFD or a one-byte step. Case mapping and classification handle ASCII by
 * arithmetic and pass everything else to one UTF-8 locale, made on first use and kept for the
 * process. The UTF-16 routines copy runs of ASCII eight or four units at a time before falling
 * back to a unit-by-unit loop.
 */
#include "platform/win32/kernel/Utf8Text.h"

#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <clocale>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <locale.h>

namespace tw::utf8 {
namespace utf8_detail {

// Case mapping follows the C library's UTF-8 locale, which knows the whole
// of Unicode; when it is missing, ASCII mapping stands in.
locale_t Utf8Locale()
{
    // Made on the first call and kept; a null result, when the locale cannot be made, is kept too,
    // and every caller then gives non-ASCII characters no case and no class.
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return l;
    }();
    return loc;
}

}  // namespace utf8_detail

// UTF-8 ranges: 0xC0 and 0xC1 could only begin overlong two-byte forms and 0xF5 upward would begin
// values past U+10FFFF, so they fall through to 1 with ASCII and continuation bytes. For example
// 0xE2 gives 3 and 0x80 gives 1.
size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

char32_t Decode(const char* p, const char* end, size_t& length)
{
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    // Set before any early return, so a caller always advances by at least one byte, even at end
    // (which answers 0) or on a bad sequence.
    length = 1;
    if (p >= end)
        return 0;
    if (s[0] < 0x80)
        return s[0];
    if (!IsValidSequence(p, end))
        return 0xFFFD;
    const size_t n = SequenceLength(s[0]);
    // The lead keeps 5, 4 or 3 payload bits for 2, 3 or 4-byte forms, and each continuation adds
    // 6. For E2 82 AC: 0x02, then (0x02<<6)|0x02 = 0x82, then (0x82<<6)|0x2C = 0x20AC.
    char32_t c = s[0] & (n == 2 ? 0x1F : (n == 3 ? 0x0F : 0x07));
    for (size_t i = 1; i < n; ++i)
        c = (c << 6) | (s[i] & 0x3F);
    length = n;
    return c;
}

bool IsValidSequence(const char* p, const char* end)
{
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    if (p >= end)
        return false;
    if (s[0] < 0x80)
        return true;
    const size_t n = SequenceLength(s[0]);
    // A length of 1 here means a continuation or invalid lead byte. A sequence running past end is
    // rejected before any continuation byte is read, so the loop below never reads beyond end.
    if (n == 1 || static_cast<size_t>(end - p) < n)
        return false;
    for (size_t i = 1; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80)
            return false;
    }
    // Overlong forms, surrogates and values past U+10FFFF.
    if (s[0] == 0xE0 && s[1] < 0xA0)
        return false;
    if (s[0] == 0xED && s[1] >= 0xA0)
        return false;
    if (s[0] == 0xF0 && s[1] < 0x90)
        return false;
    // For example F4 90 80 80 would be U+110000, one past the last code point.
    if (s[0] == 0xF4 && s[1] >= 0x90)
        return false;
    return true;
}

void Append(char32_t c, std::string& out)
{
    // The branch is chosen by magnitude alone, giving the shortest form: U+00E9 is below 0x800 and
    // becomes 0xC3 0xA9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t ToUpper(char32_t c)
{
    // ASCII is mapped without the locale, so 'a' to 'z' shift by 32 even when the UTF-8 locale is
    // missing.
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') ? c - 32 : c;
    locale_t loc = utf8_detail::Utf8Locale();
    return loc ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), loc)) : c;
}

char32_t ToLower(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    locale_t loc = utf8_detail::Utf8Locale();
    return loc ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), loc)) : c;
}

bool IsUpper(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z';
    locale_t loc = utf8_detail::Utf8Locale();
    return loc && iswupper_l(static_cast<wint_t>(c), loc);
}

bool IsLower(char32_t c)
{
    if (c < 0x80)
        return c >= 'a' && c <= 'z';
    locale_t loc = utf8_detail::Utf8Locale();
    return loc && iswlower_l(static_cast<wint_t>(c), loc);
}

bool IsAlpha(char32_t c)
{
    // OR-ing 0x20 folds 'A'..'Z' onto 'a'..'z', so one range test covers both; '@' (0x40) becomes
    // 0x60 and still fails.
    if (c < 0x80)
        return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    locale_t loc = utf8_detail::Utf8Locale();
    return loc && iswalpha_l(static_cast<wint_t>(c), loc);
}

bool IsAlnum(char32_t c)
{
    // Digits are ASCII only; any other character counts only when the locale calls it alphabetic.
    return IsAlpha(c) || (c >= '0' && c <= '9');
}

namespace utf8_detail {

template <class Map>
void MapInPlace(char* p, size_t length, Map map)
{
    // Rewrites a character only when its mapping encodes to the same number of bytes, so the
    // range's length and every later offset stay fixed. For example, a two-byte character whose
    // mapping is ASCII is left as it is.
    char* end = p + length;
    while (p < end) {
        size_t n;
        const char32_t c = Decode(p, end, n);
        // A byte that starts no valid sequence would decode as U+FFFD; it is stepped over
        // unmapped, so it is never overwritten.
        if (n == 1 && static_cast<unsigned char>(*p) >= 0x80) {
            ++p;
            continue;
        }
        const char32_t mapped = map(c);
        if (mapped != c) {
            std::string encoded;
            Append(mapped, encoded);
            if (encoded.size() == n)
                memcpy(p, encoded.data(), n);
        }
        p += n;
    }
}

}  // namespace utf8_detail

void UpperInPlace(char* p, size_t length)
{
    utf8_detail::MapInPlace(p, length, ToUpper);
}

void LowerInPlace(char* p, size_t length)
{
    utf8_detail::MapInPlace(p, length, ToLower);
}

const char* PreviousCharacter(const char* start, const char* p)
{
    if (p <= start)
        return start;
    // Steps back over up to three continuation bytes to a candidate lead, accepted only when its
    // valid sequence ends exactly at p. Otherwise the single byte before p is a character of its
    // own, as Decode treats it going forward. For C3 A9 with p after A9, q lands on C3, which is
    // returned.
    const char* q = p - 1;
    // Back over at most three continuation bytes to a lead byte whose
    // sequence ends exactly at p.
    for (int back = 0; back < 3 && q > start && (static_cast<unsigned char>(*q) & 0xC0) == 0x80; ++back)
        --q;
    if (IsValidSequence(q, p) && q + SequenceLength(static_cast<unsigned char>(*q)) == p)
        return q;
    return p - 1;
}

}  // namespace tw::utf8

namespace tw {

size_t DecodeUtf8(std::string_view text, size_t at, char32_t& codePoint)
{
    // Unlike utf8::Decode, a bad sequence answers 0 rather than U+FFFD of length 1; ASCII is valid
    // with length 1. codePoint is left untouched whenever 0 is answered.
    if (at >= text.size())
        return 0;
    const char* p = text.data() + at;
    const char* end = text.data() + text.size();
    if (!utf8::IsValidSequence(p, end))
        return 0;
    size_t length = 0;
    codePoint = utf8::Decode(p, end, length);
    return length;
}

void AppendUtf8(std::string& out, char32_t codePoint)
{
    utf8::Append(codePoint, out);
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    AppendUtf16AsUtf8(out, text);
    return out;
}

void AppendUtf16AsUtf8(std::string& out, std::u16string_view text)
{
    const size_t at = out.size();
    // Grows to the worst case first and writes straight into the buffer, then shrinks to what was
    // written. data() is read after the first resize, so both pointers in the subtraction refer to
    // the same buffer.
    out.resize(at + Utf8RoomFor(text.size()));
    out.resize(size_t(WriteUtf16AsUtf8(text, out.data() + at) - out.data()));
}

char* WriteUtf16AsUtf8(std::u16string_view text, char* out)
{
    const char16_t* from = text.data();
    const char16_t* const end = from + text.size();
    // Each turn copies as long an ASCII run as the fast paths allow, then encodes one unit or
    // surrogate pair by hand and goes round again; the only way out is reaching end.
    for (;;) {
#if defined(__SSE2__)
        // Eight units at a time while all eight are ASCII: every cell of a
        // result's text passes here.
        while (end - from >= 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            // Masking with 0xFF80 leaves zero only for units below 0x80; a comparison mask with
            // all 16 bits set means all eight units are ASCII.
            const __m128i high = _mm_and_si128(units, _mm_set1_epi16(static_cast<short>(0xFF80)));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF)
                break;
            // Packing with unsigned saturation keeps each unit's low byte, already its ASCII
            // value, and the low eight bytes of the result are stored.
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
            from += 8;
            out += 8;
        }
#endif
        // Most text is ASCII: four units at a time while all four are.
        while (std::endian::native == std::endian::little && end - from >= 4) {
            uint64_t units;
            std::memcpy(&units, from, 8);
            if ((units & 0xFF80FF80FF80FF80ull) != 0)
                break;
            // Gathers bytes 0, 2, 4 and 6 of the word, the low byte of each unit, into four
            // consecutive bytes.
            const uint32_t bytes = uint32_t(units & 0xFF) | uint32_t((units >> 8) & 0xFF00) |
                                   uint32_t((units >> 16) & 0xFF0000) | uint32_t((units >> 24) & 0xFF000000);
            std::memcpy(out, &bytes, 4);
            from += 4;
            out += 4;
        }
        if (from == end)
            return out;
        char32_t cp = *from++;
        if (cp < 0x80) {
            *out++ = char(cp);
            continue;
        }
        // A high surrogate followed by a low one combines: D83D DE00 gives 0x10000 + (0x3D<<10) +
        // 0x200 = 0x1F600. A lone surrogate of either kind becomes U+FFFD, written below as three
        // bytes.
        const bool high = cp >= 0xD800 && cp <= 0xDBFF;
        if (high && from != end && *from >= 0xDC00 && *from <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (*from++ - 0xDC00);
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        // The last continuation byte, written after the branch, is shared by all three lengths.
        if (cp < 0x800) {
            *out++ = char(0xC0 | (cp >> 6));
        } else if (cp < 0x10000) {
            *out++ = char(0xE0 | (cp >> 12));
            *out++ = char(0x80 | ((cp >> 6) & 0x3F));
        } else {
            *out++ = char(0xF0 | (cp >> 18));
            *out++ = char(0x80 | ((cp >> 12) & 0x3F));
            *out++ = char(0x80 | ((cp >> 6) & 0x3F));
        }
        *out++ = char(0x80 | (cp & 0x3F));
    }
}

bool IsPlainAscii(std::string_view text)
{
    // Eight bytes at a time, the last eight overlapping those before; a
    // shorter text as two overlapping halves. A byte of 0x80 or more has its
    // top bit set; a NUL borrows in the subtraction, setting the top bit of
    // its own place and of none before it.
    constexpr uint64_t kOnes = 0x0101010101010101ull, kTops = 0x8080808080808080ull;
    const char* const at = text.data();
    const size_t size = text.size();
    if (size >= 8) {
        uint64_t bad = 0;
        // The loop stops short of the last word, which is read at size - 8 and may overlap bytes
        // already tested. For size 10, words at 0 and at 2; for size 8, only the word at 0.
        for (size_t i = 0; i + 8 < size; i += 8) {
            uint64_t word;
            std::memcpy(&word, at + i, 8);
            bad |= word | ((word - kOnes) & ~word);
        }
        uint64_t last;
        std::memcpy(&last, at + size - 8, 8);
        bad |= last | ((last - kOnes) & ~last);
        return (bad & kTops) == 0;
    }
    // Sizes 4 to 7: two 4-byte reads, at 0 and at size - 4, cover every byte; for size 5, bytes
    // 0..3 and 1..4.
    if (size >= 4) {
        uint32_t first, last;
        std::memcpy(&first, at, 4);
        std::memcpy(&last, at + size - 4, 4);
        const uint32_t bad = first | ((first - uint32_t(kOnes)) & ~first) | last | ((last - uint32_t(kOnes)) & ~last);
        return (bad & uint32_t(kTops)) == 0;
    }
    // Subtracting 1 wraps NUL to a large unsigned value, so one compare rejects both 0 and bytes
    // of 0x80 or more: 0x7F gives 0x7E and passes, 0x80 gives 0x7F and fails.
    for (size_t i = 0; i < size; ++i)
        if (static_cast<unsigned char>(at[i]) - 1u >= 0x7Fu)
            return false;
    return true;
}

void WidenAscii(const char* ascii, size_t length, char16_t* out)
{
    // Expects bytes below 0x80, as IsPlainAscii confirms. Each byte becomes one unit with a zero
    // high byte: 16 at a time, then 8, then one at a time.
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; length - i >= 16; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ascii + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(bytes, zero));
    }
    if (length - i >= 8) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(ascii + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(bytes, zero));
        i += 8;
    }
#endif
    for (; i < length; ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(ascii[i]));
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // ASCII bytes take a direct path. Otherwise a byte DecodeUtf8 rejects becomes U+FFFD and
        // decoding resumes at the next byte, so a cut 3-byte sequence of two bytes, E2 82, gives
        // two U+FFFD.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            out += static_cast<char16_t>(text[i++]);
            continue;
        }
        char32_t cp;
        const size_t length = DecodeUtf8(text, i, cp);
        if (length == 0) {
            out += u'\xFFFD';
            ++i;
            continue;
        }
        i += length;
        // Code points above U+FFFF split into a surrogate pair: U+1F600 less 0x10000 is 0xF600,
        // giving 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

size_t Utf16Length(const char16_t* text)
{
    size_t n = 0;
    if (text) {
        while (text[n])
            ++n;
    }
    return n;
}

}  // namespace tw
