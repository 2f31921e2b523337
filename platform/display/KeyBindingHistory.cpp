#include "platform/display/KeyBindingHistory.h"

#include "platform/win32/kernel/Utf8Text.h"

namespace tw::display {

namespace {

// Symbols naming a Unicode character: this base plus its code point.
constexpr uint32_t kUnicodeKeySymBase = 0x01000000;
// A binding made this long before the key's press at most is one a tool made
// for that press; one older is the layout's own.
constexpr unsigned long kFreshBindingMs = 1000;

char32_t KeySymbolCharacter(uint32_t keysym)
{
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return char32_t(keysym);  // Latin-1: the symbol is the character
    if (keysym >= kUnicodeKeySymBase + 0x20 && keysym <= kUnicodeKeySymBase + 0x10FFFF) {
        const char32_t c = char32_t(keysym - kUnicodeKeySymBase);
        if ((c >= 0x7F && c < 0xA0) || (c >= 0xD800 && c < 0xE000))
            return 0;
        return c;
    }
    return 0;
}

// The character the key's symbols type with these modifiers, by the core
// keyboard rules (the server binds a lone letter so too): the second symbol
// with Shift; a key with one symbol that is a letter types it small, and
// capital with Shift or Caps Lock.
char32_t BoundCharacter(const std::vector<uint32_t>& keysyms, unsigned state)
{
    if (keysyms.empty())
        return 0;
    const bool shift = (state & kXShiftBit) != 0;
    const bool capsLock = (state & kXLockBit) != 0;
    const uint32_t second = keysyms.size() > 1 ? keysyms[1] : 0;
    if (second == 0) {
        const char32_t c = KeySymbolCharacter(keysyms[0]);
        if (c == 0 || !tw::utf8::IsAlpha(c))
            return c;
        return shift || capsLock ? tw::utf8::ToUpper(c) : tw::utf8::ToLower(c);
    }
    const char32_t c = KeySymbolCharacter(shift ? second : keysyms[0]);
    return capsLock && !shift && c != 0 ? tw::utf8::ToUpper(c) : c;
}

std::string Utf8Of(char32_t c)
{
    std::string text;
    if (c != 0)
        tw::utf8::Append(c, text);
    return text;
}

}  // namespace

std::string KeySymbolText(uint32_t keysym) { return Utf8Of(KeySymbolCharacter(keysym)); }

void KeyBindingHistory::Record(unsigned long time, unsigned keycode, std::vector<uint32_t> keysyms)
{
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<Binding>& key = bindings_[keycode];
    key.push_back(Binding{time, std::move(keysyms)});
    if (key.size() > kKeptPerKey)
        key.erase(key.begin(), key.end() - kKeptPerKey);
}

std::string KeyBindingHistory::TypedAt(unsigned keycode, unsigned long time, unsigned state,
                                       const std::string& lookedUp) const
{
    if (state & (kXControlBit | kXAltBit))
        return lookedUp;
    std::lock_guard<std::mutex> hold(lock_);
    const auto key = bindings_.find(keycode);
    if (key == bindings_.end())
        return lookedUp;
    // The binding at the press: the last one made before it. The server's
    // clock counts milliseconds, so a binding made and taken back within the
    // press's own millisecond is told by what it types.
    const Binding* atPress = nullptr;
    const Binding* typingInPressMs = nullptr;
    const Binding* lastUpToPress = nullptr;
    bool changedAfter = false;
    for (const Binding& binding : key->second) {
        if (binding.time > time) {
            changedAfter = true;
            continue;
        }
        lastUpToPress = &binding;
        if (binding.time == time && BoundCharacter(binding.keysyms, state) != 0)
            typingInPressMs = &binding;
    }
    atPress = typingInPressMs ? typingInPressMs : lastUpToPress;
    if (atPress == nullptr)
        return lookedUp;
    if (atPress != lastUpToPress)
        changedAfter = true;
    const std::string bound = Utf8Of(BoundCharacter(atPress->keysyms, state));
    if (changedAfter)
        return bound;  // looked up under a later binding
    if (lookedUp.empty() && time - atPress->time <= kFreshBindingMs)
        return bound;  // looked up once the binding was taken back
    return lookedUp;
}

}  // namespace tw::display
