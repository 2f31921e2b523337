// The encodings a text file the program opens may come in, told by the
// byte-order mark at its start: UTF-16 little- or big-endian, UTF-8 with a
// mark, and UTF-8 without one (any file with no mark). Text inside the
// program is UTF-8; a file is written back in the encoding it was read in.
#pragma once

#include <string>
#include <string_view>

namespace tw {

enum class TextFileEncoding { Utf8, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian };

// The encoding the file's first bytes show.
TextFileEncoding DetectTextFileEncoding(std::string_view bytes);
// The file's text as UTF-8, without its mark. A UTF-16 file's odd last byte
// and unpaired surrogates become U+FFFD.
std::string DecodeTextFile(std::string_view bytes, TextFileEncoding encoding);
// UTF-8 text as the bytes of a file in that encoding, its mark first.
std::string EncodeTextFile(std::string_view text, TextFileEncoding encoding);

}  // namespace tw
