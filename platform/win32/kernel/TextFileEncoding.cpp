#include "platform/win32/kernel/TextFileEncoding.h"

#include "platform/win32/kernel/Utf8Text.h"

namespace tw {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

bool StartsWith(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

}  // namespace

TextFileEncoding DetectTextFileEncoding(std::string_view bytes)
{
    if (StartsWith(bytes, kUtf8Mark))
        return TextFileEncoding::Utf8WithMark;
    if (StartsWith(bytes, kUtf16LittleMark))
        return TextFileEncoding::Utf16LittleEndian;
    if (StartsWith(bytes, kUtf16BigMark))
        return TextFileEncoding::Utf16BigEndian;
    return TextFileEncoding::Utf8;
}

std::string DecodeTextFile(std::string_view bytes, TextFileEncoding encoding)
{
    switch (encoding) {
    case TextFileEncoding::Utf8: return std::string(bytes);
    case TextFileEncoding::Utf8WithMark: return std::string(bytes.substr(StartsWith(bytes, kUtf8Mark) ? 3 : 0));
    case TextFileEncoding::Utf16LittleEndian:
    case TextFileEncoding::Utf16BigEndian: break;
    }
    const bool little = encoding == TextFileEncoding::Utf16LittleEndian;
    if (StartsWith(bytes, little ? kUtf16LittleMark : kUtf16BigMark))
        bytes.remove_prefix(2);
    std::u16string wide;
    wide.reserve(bytes.size() / 2 + 1);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        wide.push_back(static_cast<char16_t>(little ? first | second << 8 : first << 8 | second));
    }
    if (bytes.size() % 2 != 0)
        wide.push_back(u'\xFFFD');
    return Utf16ToUtf8(wide);
}

std::string EncodeTextFile(std::string_view text, TextFileEncoding encoding)
{
    switch (encoding) {
    case TextFileEncoding::Utf8: return std::string(text);
    case TextFileEncoding::Utf8WithMark: return std::string(kUtf8Mark) + std::string(text);
    case TextFileEncoding::Utf16LittleEndian:
    case TextFileEncoding::Utf16BigEndian: break;
    }
    const bool little = encoding == TextFileEncoding::Utf16LittleEndian;
    std::string out(little ? kUtf16LittleMark : kUtf16BigMark);
    for (char16_t unit : Utf8ToUtf16(text)) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        out += little ? low : high;
        out += little ? high : low;
    }
    return out;
}

}  // namespace tw
