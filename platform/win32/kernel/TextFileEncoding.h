// The encodings a text file the program opens may come in, told by the
// byte-order mark at its start: UTF-16 little- or big-endian, UTF-8 with a
// mark, UTF-8 without one, and, for a file with no mark that is not valid
// UTF-8, the single-byte code page the platform assumes (Windows-1252). A
// UTF-16 file saved without its mark is told by its NUL bytes, which stand
// in every other place of a text of mostly Latin letters.
// Text inside the program is UTF-8; a file is written back in the encoding
// it was read in.
#pragma once

#include <string>
#include <string_view>

namespace tw {

enum class TextFileEncoding {
    Utf8,
    Utf8WithMark,
    Utf16LittleEndian,
    Utf16BigEndian,
    Windows1252,
    Utf16LittleEndianNoMark,
    Utf16BigEndianNoMark,
};

// The encoding the file's first bytes show.
TextFileEncoding DetectTextFileEncoding(std::string_view bytes);
// The file's text as UTF-8, without its mark. A UTF-16 file's odd last byte
// and unpaired surrogates become U+FFFD.
std::string DecodeTextFile(std::string_view bytes, TextFileEncoding encoding);
// UTF-8 text as the bytes of a file in that encoding, its mark first (when it has one). A
// character Windows-1252 cannot hold becomes "?": ask CanEncodeTextFile first.
std::string EncodeTextFile(std::string_view text, TextFileEncoding encoding);
// Whether every character of the UTF-8 text has a form in the encoding.
bool CanEncodeTextFile(std::string_view text, TextFileEncoding encoding);

// The first bytes of a file are looked at for an encoding the program does
// not read: UTF-32, told by its mark or, without one, by the NULs that fill
// the top of nearly every four-byte unit.
constexpr size_t kTextFileSniffBytes = 4096;
// That encoding in words ("UTF-32 (little-endian)"); empty for a file the
// program reads. Looks at the first kTextFileSniffBytes only.
std::string UnreadTextFileEncoding(std::string_view bytes);
// What the file's text cannot keep of its bytes, naming the file: a UTF-16
// file's unpaired surrogates and odd last byte, which read as U+FFFD.
// Empty when every byte is kept.
std::string UnkeptTextFileBytes(std::string_view path, std::string_view bytes, TextFileEncoding encoding);

}  // namespace tw
