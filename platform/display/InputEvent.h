// One unit of user input, independent of where it came from: the desktop
// backend translates native events into these, and tests inject the same
// events, so both go through one path into the window layer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/windef.h"

namespace tw::display {

enum class InputKind {
    MouseMove,
    ButtonDown,
    ButtonUp,
    Wheel,
    KeyDown,
    KeyUp,
    Text,
    // The person closed the desktop window.
    Quit,
    // Files dropped on the desktop window at pos.
    DropFiles,
    // Text dragged from another program and dropped on the desktop window at pos.
    DropText,
    // The desktop window, minimised, was brought back (its task bar button).
    Restored,
};

enum class MouseButton { None, Left, Right, Middle, X1, X2 };

// Modifier state at the time of the event.
enum InputModifier : unsigned {
    ModShift = 1u << 0,
    ModControl = 1u << 1,
    ModAlt = 1u << 2,
};

struct InputEvent {
    InputKind kind = InputKind::MouseMove;
    // Screen coordinates of the pointer (every kind carries the latest).
    POINT pos{0, 0};
    MouseButton button = MouseButton::None;
    // Wheel: multiples of 120 (WHEEL_DELTA); positive is away from the user or right.
    int wheelDelta = 0;
    bool wheelHorizontal = false;
    // Keys: the virtual-key code, the set-1 scan code, whether it is an
    // extended key (right Ctrl, arrows on the grey block...), auto-repeat.
    UINT vk = 0;
    UINT scanCode = 0;
    bool extendedKey = false;
    bool repeat = false;
    unsigned modifiers = 0;
    // Text: UTF-8 of what the desktop's input produced with no key of its
    // own (a composed character, an input method's word); all of it is typed.
    // KeyDown with typesText: what the key typed under the desktop's keyboard
    // layout (nothing for a dead key); the window layer makes the key's
    // characters of it. A key without typesText types what it types on the
    // US layout.
    // DropText: the dropped text, UTF-8, line ends as they came.
    std::string text;
    bool typesText = false;
    // KeyDown: Alt was held as the layout's shift to another level of
    // characters (the key typed something other than its own character), not
    // as the menu key.
    bool altGraph = false;
    // DropFiles: the dropped files' paths, in the order they came.
    std::vector<std::string> files;
    // Process-clock milliseconds when the event happened.
    uint64_t timeMs = 0;
};

}  // namespace tw::display
