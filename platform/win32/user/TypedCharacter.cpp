/*
 * Collects WM_CHAR values into whole characters. A value above 0xFF or below 0x80 completes one at
 * once; UTF-8 bytes build up in a pending buffer until their lead byte's sequence length is
 * reached.
 */
#include "platform/win32/user/TypedCharacter.h"

#include "platform/win32/kernel/Utf8Text.h"

namespace tw::user {

bool TypedCharacter::Add(WPARAM ch)
{
    if (ch > 0xFF) {
        pending_.clear();
        codePoint_ = unsigned(ch);
        whole_.clear();
        AppendUtf8(whole_, char32_t(ch));
        return true;
    }
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x80) {
        pending_.clear();
        codePoint_ = byte;
        whole_.assign(1, char(byte));
        return true;
    }
    // A lead byte starts afresh; a trail byte with no lead before it is dropped.
    if (byte >= 0xC0)
        pending_.clear();
    else if (pending_.empty())
        return false;
    pending_ += char(byte);
    // Example: "ü" arrives as C3 then BC. After C3 the buffer holds 1 of 2 bytes, so false; BC
    // completes it.
    if (pending_.size() < utf8::SequenceLength(static_cast<unsigned char>(pending_[0])))
        return false;
    char32_t code = 0;
    const size_t length = DecodeUtf8(pending_, 0, code);
    // A sequence that does not decode to its full length is dropped, and the last whole character
    // stays.
    const bool whole = length == pending_.size();
    if (whole) {
        whole_.swap(pending_);
        codePoint_ = unsigned(code);
    }
    pending_.clear();
    return whole;
}

}  // namespace tw::user
