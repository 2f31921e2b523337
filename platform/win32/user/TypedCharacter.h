// Typed text arrives as WM_CHAR messages: a character outside ASCII as one
// message per byte of its UTF-8 form (lead byte first, as a double-byte code
// page sends lead and trail bytes), or as one message carrying a code point
// above 0xFF. A window that takes typed text collects the messages here into
// whole characters, so "ü" goes in as one character, never as two.
#pragma once

#include <string>

#include "platform/win32/user/winuser.h"

namespace tw::user {

class TypedCharacter {
public:
    // Takes one WM_CHAR value. True when it ends a whole character, which
    // Utf8() and CodePoint() then give; false while bytes are still due and
    // for a stray byte that starts no character.
    bool Add(WPARAM ch);
    const std::string& Utf8() const { return whole_; }
    unsigned CodePoint() const { return codePoint_; }
    // Forgets bytes still due (the window lost the keyboard).
    void Reset() { pending_.clear(); }

private:
    std::string pending_;
    std::string whole_;
    unsigned codePoint_ = 0;
};

}  // namespace tw::user
