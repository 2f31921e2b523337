/*
 * Checks KeyBindingHistory. Bindings of one key code are noted over time with Record, and TypedAt
 * then tells what a press of that key, at a given time and modifier state, typed, given the text
 * looked up when the event was read. Each case records bindings of kSpareKey only and asks about
 * two keys: kSpareKey, which gives the expected text, and the next key code, which must always
 * give back the text that was looked up.
 */
#include <gtest/gtest.h>

#include "platform/display/KeyBindingHistory.h"

using namespace tw::display;

namespace {

// A key code that only these cases bind; kSpareKey + 1 is never recorded.
constexpr unsigned kSpareKey = 200;

struct NotedBinding {
    // The time of the change, in the same millisecond units as pressedAt. An empty keysyms list
    // means the binding was taken back.
    unsigned long time;
    std::vector<uint32_t> keysyms;
};

struct BindingCase {
    const char* name;
    std::vector<NotedBinding> bindings;  // of kSpareKey
    unsigned long pressedAt;
    // X modifier bits held with the press, such as kXShiftBit or kXLockBit.
    unsigned state;
    const char* lookedUp;
    const char* typed;
};

}  // namespace

// What a key typed, from the bindings noted as they changed and the text
// looked up for it when it was read.
TEST(KeyBindingHistoryTest, AKeyTypesWhatWasBoundToItWhenPressed)
{
    // In most cases the key is bound at 100, the binding is taken back at 106, and the press is at
    // 100 with nothing looked up. A press at 99, before any binding, keeps "a"; a press at 60000,
    // long after the last change, types nothing.
    const BindingCase cases[] = {
        {"a key never bound anew keeps what was looked up", {}, 500, 0, "\xC3\xA9", "\xC3\xA9"},
        {"the binding taken back before the key was read", {{100, {0xE9}}, {106, {}}}, 100, 0, "", "\xC3\xA9"},
        {"the key bound to the next letter when read",
         {{100, {0xE9}}, {106, {}}, {112, {0xEF}}},
         100,
         0,
         "\xC3\xAF",
         "\xC3\xA9"},
        {"the next letter's press", {{100, {0xE9}}, {106, {}}, {112, {0xEF}}}, 112, 0, "", "\xC3\xAF"},
        {"bound and taken back in the press's millisecond", {{100, {0xE9}}, {100, {}}}, 100, 0, "", "\xC3\xA9"},
        {"read while still bound", {{100, {0xE9}}}, 101, 0, "\xC3\xA9", "\xC3\xA9"},
        {"a capital bound alone", {{100, {0xC9}}}, 100, 0, "", "\xC3\xA9"},
        {"a capital bound alone, with Shift", {{100, {0xC9}}}, 100, kXShiftBit, "", "\xC3\x89"},
        {"a small letter bound alone, with Shift", {{100, {0xE9}}}, 100, kXShiftBit, "", "\xC3\x89"},
        {"a small letter bound alone, with Caps Lock", {{100, {0xE9}}}, 100, kXLockBit, "", "\xC3\x89"},
        {"a sign bound alone, with Shift", {{100, {0x10020AC}}}, 100, kXShiftBit, "", "\xE2\x82\xAC"},
        {"two symbols, with Shift", {{100, {'1', '!'}}, {106, {}}}, 100, kXShiftBit, "", "!"},
        {"a letter named by its code point", {{100, {0x1000153}}, {106, {}}}, 100, 0, "", "\xC5\x93"},
        {"a key with Ctrl keeps what was looked up", {{100, {0xE9}}, {106, {}}}, 100, kXControlBit, "", ""},
        {"a key with Alt keeps what was looked up", {{100, {0xE9}}, {106, {}}}, 100, kXAltBit, "", ""},
        {"a function key types nothing", {{100, {0xFFBE}}, {106, {}}}, 100, 0, "", ""},
        {"a dead key types nothing", {{100, {0xFE51}}, {106, {}}}, 100, 0, "", ""},
        // The layout set long before: a key that looked nothing up was
        // taken by the desktop's input method.
        {"a layout's binding of long ago", {{100, {'a'}}}, 60000, 0, "", ""},
        {"a press before any new binding", {{100, {0xE9}}}, 99, 0, "a", "a"},
    };
    for (const BindingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new history for each case, so bindings from one case do not carry into the next.
        KeyBindingHistory history;
        for (const NotedBinding& binding : c.bindings)
            history.Record(binding.time, kSpareKey, binding.keysyms);
        EXPECT_EQ(history.TypedAt(kSpareKey, c.pressedAt, c.state, c.lookedUp), c.typed);
        EXPECT_EQ(history.TypedAt(kSpareKey + 1, c.pressedAt, c.state, c.lookedUp), c.lookedUp) << "another key";
    }
}
