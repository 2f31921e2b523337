// The symbols the X server bound to each key as the bindings changed while
// the program ran, each change with the server's time.
//
// An X key event carries only the key's code: its symbol is looked up in the
// keyboard map as it is when the event is read, not as it was when the key
// went down. A tool typing letters the layout lacks binds a spare key to
// each letter, presses it and takes the binding back a few milliseconds
// later; a program that reads its events in a batch then finds nothing (or
// the next letter) on that key. The changes are noted as they happen, so a
// key pressed in between types what was bound to it at its press.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tw::display {

// The key event's modifier bits (X state) that matter here.
constexpr unsigned kXShiftBit = 1u << 0;
constexpr unsigned kXLockBit = 1u << 1;
constexpr unsigned kXControlBit = 1u << 2;
constexpr unsigned kXAltBit = 1u << 3;

// The character a key symbol stands for, as UTF-8; empty for a symbol that
// types none (a function key, a dead key, a modifier) and for the old
// national symbol sets above Latin-1, which tools binding spare keys do not
// use (they bind the symbols naming Unicode characters).
std::string KeySymbolText(uint32_t keysym);

class KeyBindingHistory {
public:
    // The symbols bound to a key from `time` on (an empty list: none).
    void Record(unsigned long time, unsigned keycode, std::vector<uint32_t> keysyms);

    // What a key pressed at `time` with the modifiers `state` typed, when the
    // text looked up for it afterwards was `lookedUp`. A key whose binding
    // never changed, and a key typed with Ctrl or Alt, keep the text looked
    // up (the desktop's input method composes with it). A key bound anew
    // before its press types what was bound then, when nothing was looked up
    // (the binding was gone) or when the binding changed again after the
    // press (the text looked up is the later binding's).
    std::string TypedAt(unsigned keycode, unsigned long time, unsigned state, const std::string& lookedUp) const;

private:
    struct Binding {
        unsigned long time;
        std::vector<uint32_t> keysyms;
    };
    // A key bound anew this many times keeps only its latest bindings: a
    // key event is read long before so many more have come.
    static constexpr size_t kKeptPerKey = 64;

    mutable std::mutex lock_;
    std::map<unsigned, std::vector<Binding>> bindings_;
};

}  // namespace tw::display
