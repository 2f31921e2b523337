/*
 * Answers the US layout's questions about keys from three constant tables, each searched front to
 * back so that the first matching row wins: kKeys pairs each virtual key with its scan code and
 * extended flag, kPunct gives the characters of the punctuation keys, and kNames gives the
 * printable names of keys by scan code. KeyboardLayout's static methods read these tables and lean
 * on one another: NameOf falls back on VkOfScanCode and UnshiftedCharOf, and CharOf falls back on
 * UnshiftedCharOf. The Win32 functions at the end wrap those methods and ignore any layout handle
 * they are given. TranslateMessage first asks InputRouter for the text the desktop's own layout
 * typed, and only when there is none does it work out an ASCII character itself through ToAscii.
 * TypeKeys runs the other way, turning text into keystrokes through VkOfChar.
 */
#include "platform/win32/user/KeyboardLayout.h"

#include <cctype>
#include <cstring>
#include <string>

#include "platform/win32/user/InputRouter.h"


namespace tw::user {

namespace keyboard_layout_detail {

// One key of the layout: its virtual key, the scan code the key sends, and whether that scan code
// comes with the extended prefix.
struct KeyRow {
    UINT vk;
    UINT scan;
    // Tells apart keys that share a scan code, as VK_RCONTROL (0x1D, extended) from VK_LCONTROL
    // (0x1D).
    bool extended;
};

// Navigation keys come before their numeric-pad twins so that a scan code
// maps back to the navigation key, as the platform does with Num Lock off.
const KeyRow kKeys[] = {
    {VK_ESCAPE, 0x01, false}, {'1', 0x02, false}, {'2', 0x03, false}, {'3', 0x04, false}, {'4', 0x05, false},
    {'5', 0x06, false}, {'6', 0x07, false}, {'7', 0x08, false}, {'8', 0x09, false}, {'9', 0x0A, false},
    {'0', 0x0B, false}, {VK_OEM_MINUS, 0x0C, false}, {VK_OEM_PLUS, 0x0D, false}, {VK_BACK, 0x0E, false},
    {VK_TAB, 0x0F, false}, {'Q', 0x10, false}, {'W', 0x11, false}, {'E', 0x12, false}, {'R', 0x13, false},
    {'T', 0x14, false}, {'Y', 0x15, false}, {'U', 0x16, false}, {'I', 0x17, false}, {'O', 0x18, false},
    {'P', 0x19, false}, {VK_OEM_4, 0x1A, false}, {VK_OEM_6, 0x1B, false}, {VK_RETURN, 0x1C, false},
    {VK_CONTROL, 0x1D, false}, {VK_LCONTROL, 0x1D, false}, {VK_RCONTROL, 0x1D, true}, {'A', 0x1E, false},
    {'S', 0x1F, false}, {'D', 0x20, false}, {'F', 0x21, false}, {'G', 0x22, false}, {'H', 0x23, false},
    {'J', 0x24, false}, {'K', 0x25, false}, {'L', 0x26, false}, {VK_OEM_1, 0x27, false}, {VK_OEM_7, 0x28, false},
    {VK_OEM_3, 0x29, false}, {VK_SHIFT, 0x2A, false}, {VK_LSHIFT, 0x2A, false}, {VK_OEM_5, 0x2B, false},
    {'Z', 0x2C, false}, {'X', 0x2D, false}, {'C', 0x2E, false}, {'V', 0x2F, false}, {'B', 0x30, false},
    {'N', 0x31, false}, {'M', 0x32, false}, {VK_OEM_COMMA, 0x33, false}, {VK_OEM_PERIOD, 0x34, false},
    {VK_OEM_2, 0x35, false}, {VK_RSHIFT, 0x36, false}, {VK_MULTIPLY, 0x37, false}, {VK_MENU, 0x38, false},
    {VK_LMENU, 0x38, false}, {VK_RMENU, 0x38, true}, {VK_SPACE, 0x39, false}, {VK_CAPITAL, 0x3A, false},
    {VK_F1, 0x3B, false}, {VK_F2, 0x3C, false}, {VK_F3, 0x3D, false}, {VK_F4, 0x3E, false}, {VK_F5, 0x3F, false},
    {VK_F6, 0x40, false}, {VK_F7, 0x41, false}, {VK_F8, 0x42, false}, {VK_F9, 0x43, false}, {VK_F10, 0x44, false},
    {VK_NUMLOCK, 0x45, true}, {VK_PAUSE, 0x45, false}, {VK_SCROLL, 0x46, false}, {VK_HOME, 0x47, true},
    {VK_UP, 0x48, true}, {VK_PRIOR, 0x49, true}, {VK_SUBTRACT, 0x4A, false}, {VK_LEFT, 0x4B, true},
    {VK_CLEAR, 0x4C, false}, {VK_RIGHT, 0x4D, true}, {VK_ADD, 0x4E, false}, {VK_END, 0x4F, true},
    {VK_DOWN, 0x50, true}, {VK_NEXT, 0x51, true}, {VK_INSERT, 0x52, true}, {VK_DELETE, 0x53, true},
    {VK_NUMPAD7, 0x47, false}, {VK_NUMPAD8, 0x48, false}, {VK_NUMPAD9, 0x49, false}, {VK_NUMPAD4, 0x4B, false},
    {VK_NUMPAD5, 0x4C, false}, {VK_NUMPAD6, 0x4D, false}, {VK_NUMPAD1, 0x4F, false}, {VK_NUMPAD2, 0x50, false},
    {VK_NUMPAD3, 0x51, false}, {VK_NUMPAD0, 0x52, false}, {VK_DECIMAL, 0x53, false}, {VK_SNAPSHOT, 0x37, true},
    {VK_DIVIDE, 0x35, true}, {VK_F11, 0x57, false}, {VK_F12, 0x58, false}, {VK_LWIN, 0x5B, true},
    {VK_RWIN, 0x5C, true}, {VK_APPS, 0x5D, true},
};

// Unshifted and shifted characters of the punctuation keys.
struct PunctRow {
    UINT vk;
    char plain;
    char shifted;
};
const PunctRow kPunct[] = {
    {VK_OEM_1, ';', ':'}, {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'}, {VK_OEM_3, '`', '~'}, {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'}, {VK_OEM_6, ']', '}'}, {VK_OEM_7, '\'', '"'},
};
// Indexed by the digit: Shift+'2' reads index 2 and gives '@', Shift+'0' reads index 0 and gives
// ')'.
const char kShiftedDigits[] = ")!@#$%^&*(";

// A key's name under its scan code and extended flag together, so 0x1C gives "Enter" while 0x1C
// extended gives "Num Enter".
struct NameRow {
    UINT scan;
    bool extended;
    const char* name;
};
const NameRow kNames[] = {
    {0x01, false, "Esc"}, {0x0E, false, "Backspace"}, {0x0F, false, "Tab"}, {0x1C, false, "Enter"},
    {0x1D, false, "Ctrl"}, {0x2A, false, "Shift"}, {0x36, false, "Right Shift"}, {0x37, false, "Num *"},
    {0x38, false, "Alt"}, {0x39, false, "Space"}, {0x3A, false, "Caps Lock"}, {0x3B, false, "F1"},
    {0x3C, false, "F2"}, {0x3D, false, "F3"}, {0x3E, false, "F4"}, {0x3F, false, "F5"}, {0x40, false, "F6"},
    {0x41, false, "F7"}, {0x42, false, "F8"}, {0x43, false, "F9"}, {0x44, false, "F10"}, {0x45, false, "Pause"},
    {0x46, false, "Scroll Lock"}, {0x47, false, "Num 7"}, {0x48, false, "Num 8"}, {0x49, false, "Num 9"},
    {0x4A, false, "Num -"}, {0x4B, false, "Num 4"}, {0x4C, false, "Num 5"}, {0x4D, false, "Num 6"},
    {0x4E, false, "Num +"}, {0x4F, false, "Num 1"}, {0x50, false, "Num 2"}, {0x51, false, "Num 3"},
    {0x52, false, "Num 0"}, {0x53, false, "Num Del"}, {0x54, false, "Sys Req"}, {0x57, false, "F11"},
    {0x58, false, "F12"}, {0x1C, true, "Num Enter"}, {0x1D, true, "Right Ctrl"}, {0x35, true, "Num /"},
    {0x37, true, "Prnt Scrn"}, {0x38, true, "Right Alt"}, {0x45, true, "Num Lock"}, {0x46, true, "Break"},
    {0x47, true, "Home"}, {0x48, true, "Up"}, {0x49, true, "Page Up"}, {0x4B, true, "Left"}, {0x4D, true, "Right"},
    {0x4F, true, "End"}, {0x50, true, "Down"}, {0x51, true, "Page Down"}, {0x52, true, "Insert"},
    {0x53, true, "Delete"}, {0x5B, true, "Left Windows"}, {0x5C, true, "Right Windows"}, {0x5D, true, "Application"},
};

// Linear search that returns the first row for the virtual key, or null when none has it. Ctrl,
// Alt and Shift have separate rows for the generic and side-specific keys, so each of those
// virtual keys is found.
const KeyRow* FindVk(UINT vk)
{
    for (const KeyRow& row : kKeys) {
        if (row.vk == vk)
            return &row;
    }
    return nullptr;
}

}  // namespace keyboard_layout_detail

// Returns 0 for a virtual key without a row, e.g. VK_F13. The extended prefix is not part of the
// result; IsExtendedVk reports it.
UINT KeyboardLayout::ScanCodeOf(UINT vk)
{
    const auto* row = keyboard_layout_detail::FindVk(vk);
    return row ? row->scan : 0;
}

bool KeyboardLayout::IsExtendedVk(UINT vk)
{
    const auto* row = keyboard_layout_detail::FindVk(vk);
    return row && row->extended;
}

// Only the low byte is compared and the extended flag is never looked at, so the first row wins:
// 0x47 gives VK_HOME rather than VK_NUMPAD7, 0x45 gives VK_NUMLOCK and 0x37 gives VK_MULTIPLY. The
// generic Shift row comes back as VK_LSHIFT, 0x36 finds VK_RSHIFT, and Ctrl and Alt stay generic.
// A code with no row gives 0.
UINT KeyboardLayout::VkOfScanCode(UINT scanCode)
{
    for (const auto& row : keyboard_layout_detail::kKeys) {
        if (row.scan == (scanCode & 0xFF))
            return row.vk == VK_CONTROL || row.vk == VK_MENU ? row.vk : (row.vk == VK_SHIFT ? VK_LSHIFT : row.vk);
    }
    return 0;
}

// The character a key types with no modifier, as MAPVK_VK_TO_CHAR reports it. Letters come back
// uppercase, number-pad keys as their digits (VK_NUMPAD4 gives '4'), and control keys as ASCII
// codes (VK_RETURN gives 13). Keys with no character give 0.
UINT KeyboardLayout::UnshiftedCharOf(UINT vk)
{
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return '0' + (vk - VK_NUMPAD0);
    for (const auto& row : keyboard_layout_detail::kPunct) {
        if (row.vk == vk)
            return static_cast<UINT>(row.plain);
    }
    switch (vk) {
    case VK_BACK:
        return 8;
    case VK_TAB:
        return 9;
    case VK_RETURN:
        return 13;
    case VK_ESCAPE:
        return 27;
    case VK_SPACE:
        return ' ';
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    default:
        return 0;
    }
}

// keyState is a 256-byte table indexed by virtual key, in which the high bit means "down" and, for
// Caps Lock, the low bit means "on"; Shift, Ctrl and Alt are read only from their generic entries.
// Ctrl alone gives control codes, Ctrl+C giving 3 and Ctrl+[ giving 27, and nothing for digits or
// other keys. A letter is uppercase when exactly one of Shift and Caps Lock holds, so Shift with
// Caps Lock on gives 'a'.
int KeyboardLayout::CharOf(UINT vk, const BYTE* keyState)
{
    const bool shift = keyState[VK_SHIFT] & 0x80;
    const bool ctrl = keyState[VK_CONTROL] & 0x80;
    const bool alt = keyState[VK_MENU] & 0x80;
    const bool caps = keyState[VK_CAPITAL] & 1;
    if (ctrl && alt)
        return 0;  // no AltGr characters on the US layout
    if (ctrl) {
        if (vk >= 'A' && vk <= 'Z')
            return static_cast<int>(vk - 'A' + 1);
        switch (vk) {
        case VK_OEM_4:
            return 27;
        case VK_OEM_5:
            return 28;
        case VK_OEM_6:
            return 29;
        case VK_BACK:
            return 127;
        case VK_RETURN:
            return 10;
        case VK_SPACE:
            return ' ';
        case VK_ESCAPE:
            return 27;
        default:
            return 0;
        }
    }
    if (vk >= 'A' && vk <= 'Z')
        return (shift != caps) ? static_cast<int>(vk) : static_cast<int>(vk - 'A' + 'a');
    if (vk >= '0' && vk <= '9')
        return shift ? keyboard_layout_detail::kShiftedDigits[vk - '0'] : static_cast<int>(vk);
    for (const auto& row : keyboard_layout_detail::kPunct) {
        if (row.vk == vk)
            return shift ? row.shifted : row.plain;
    }
    // Keys with no shifted form type the same with or without Shift, e.g. number-pad '+' or Return
    // (13); keys with no character give 0.
    return static_cast<int>(UnshiftedCharOf(vk));
}

// With ignoreSide, Right Shift is named as Shift, and extended Ctrl and Alt lose their "Right"
// prefix. A key with no row in kNames is named by its unshifted character in uppercase: scan 0x1E
// gives "A" and 0x27 gives ";". The result is empty when neither source names the key.
std::string KeyboardLayout::NameOf(UINT scanCode, bool extended, bool ignoreSide)
{
    scanCode &= 0xFF;
    if (ignoreSide) {
        if (scanCode == 0x36)
            scanCode = 0x2A;
        if ((scanCode == 0x1D || scanCode == 0x38) && extended)
            extended = false;
    }
    for (const auto& row : keyboard_layout_detail::kNames) {
        if (row.scan == scanCode && row.extended == extended)
            return row.name;
    }
    const UINT vk = VkOfScanCode(scanCode);
    const UINT ch = UnshiftedCharOf(vk);
    if (ch > ' ' && ch < 0x7F)
        return std::string(1, static_cast<char>(std::toupper(static_cast<int>(ch))));
    return {};
}

// Puts the virtual key in the low byte and Shift as 0x100, the same packing VkKeyScan uses: 'a'
// gives 'A', 'A' gives 0x100|'A', '@' gives 0x100|'2' and '{' gives 0x100|VK_OEM_4. Digits and
// shifted digits are tried before punctuation. A character the layout cannot type, '\n' among
// them, gives -1.
SHORT KeyboardLayout::VkOfChar(char ch)
{
    if (ch >= 'a' && ch <= 'z')
        return static_cast<SHORT>(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z')
        return static_cast<SHORT>(0x100 | ch);
    if (ch >= '0' && ch <= '9')
        return ch;
    for (int digit = 0; digit < 10; ++digit) {
        if (keyboard_layout_detail::kShiftedDigits[digit] == ch)
            return static_cast<SHORT>(0x100 | ('0' + digit));
    }
    for (const auto& row : keyboard_layout_detail::kPunct) {
        if (row.plain == ch)
            return static_cast<SHORT>(row.vk);
        if (row.shifted == ch)
            return static_cast<SHORT>(0x100 | row.vk);
    }
    switch (ch) {
    case ' ':
        return VK_SPACE;
    case '\t':
        return VK_TAB;
    case '\r':
        return VK_RETURN;
    case '\b':
        return VK_BACK;
    case 27:
        return VK_ESCAPE;
    default:
        return -1;
    }
}

// Shift goes down and up around each shifted character on its own, so "AB" sends Shift down, A,
// Shift up, Shift down, B, Shift up.
void TypeKeys(tw::display::InputInjector& input, std::string_view text)
{
    for (char c : text) {
        const SHORT key = KeyboardLayout::VkOfChar(c == '\n' ? '\r' : c);
        const bool shift = (key >> 8) & 1;
        if (shift)
            input.KeyDown(VK_SHIFT);
        input.KeyStroke(static_cast<UINT>(key & 0xFF));
        if (shift)
            input.KeyUp(VK_SHIFT);
    }
}

}  // namespace tw::user

using tw::user::KeyboardLayout;

// Every map type goes through the US layout.
UINT MapVirtualKey(UINT uCode, UINT uMapType)
{
    return MapVirtualKeyEx(uCode, uMapType, HKL_US);
}

// The layout handle is ignored. MAPVK_VSC_TO_VK reports either Shift key as VK_SHIFT, while
// MAPVK_VSC_TO_VK_EX keeps the side: 0x36 gives VK_RSHIFT and 0x2A gives VK_LSHIFT. Any other map
// type gives 0.
UINT MapVirtualKeyEx(UINT uCode, UINT uMapType, HKL)
{
    switch (uMapType) {
    case MAPVK_VK_TO_VSC:
        return KeyboardLayout::ScanCodeOf(uCode);
    case MAPVK_VSC_TO_VK: {
        const UINT vk = KeyboardLayout::VkOfScanCode(uCode);
        if (vk == VK_LSHIFT || vk == VK_RSHIFT)
            return VK_SHIFT;
        return vk;
    }
    case MAPVK_VSC_TO_VK_EX:
        if ((uCode & 0xFF) == 0x36)
            return VK_RSHIFT;
        return KeyboardLayout::VkOfScanCode(uCode);
    case MAPVK_VK_TO_CHAR:
        return KeyboardLayout::UnshiftedCharOf(uCode);
    default:
        return 0;
    }
}

// Takes the scan code from bits 16 to 23 of lParam, the extended flag from bit 24 and the
// ignore-side flag from bit 25. The name is cut short to leave room for its terminating zero:
// "Backspace" with cchSize 4 writes "Bac" and returns 3. A null buffer or a size of zero or less
// writes nothing and returns 0.
int GetKeyNameText(LONG lParam, LPSTR lpString, int cchSize)
{
    if (!lpString || cchSize <= 0)
        return 0;
    const UINT scan = (static_cast<DWORD>(lParam) >> 16) & 0xFF;
    const bool extended = (lParam >> 24) & 1;
    const bool ignoreSide = (lParam >> 25) & 1;
    const std::string name = KeyboardLayout::NameOf(scan, extended, ignoreSide);
    const size_t n = std::min(name.size(), static_cast<size_t>(cchSize - 1));
    std::memcpy(lpString, name.data(), n);
    lpString[n] = '\0';
    return static_cast<int>(n);
}

int ToAscii(UINT uVirtKey, UINT uScanCode, const BYTE* lpKeyState, LPWORD lpChar, UINT uFlags)
{
    return ToAsciiEx(uVirtKey, uScanCode, lpKeyState, lpChar, uFlags, HKL_US);
}

// No menu is ever active here, so the flag for it changes nothing.
int ToAsciiEx(UINT uVirtKey, UINT uScanCode, const BYTE* lpKeyState, LPWORD lpChar, UINT, HKL)
{
    if (!lpKeyState || !lpChar)
        return 0;
    if (uScanCode & 0x8000)
        return 0;  // a key release gives no character
    // Only the low byte of uVirtKey is the key. When the key types nothing under this state, the
    // function returns 0 and leaves lpChar as it was.
    const int ch = KeyboardLayout::CharOf(uVirtKey & 0xFF, lpKeyState);
    if (ch <= 0)
        return 0;
    *lpChar = static_cast<WORD>(ch);
    return 1;
}

// Each thread gets the same US layout handle.
HKL GetKeyboardLayout(DWORD)
{
    return HKL_US;
}

// Returns -1 when no key types the character; otherwise bit 0 of the high byte asks for Shift.
SHORT VkKeyScan(CHAR ch)
{
    return KeyboardLayout::VkOfChar(ch);
}

// A key release returns TRUE without posting anything, and any message other than a key press or
// release returns FALSE. A key press returns TRUE whether or not it typed a character.
BOOL TranslateMessage(const MSG* lpMsg)
{
    if (!lpMsg)
        return FALSE;
    const UINT message = lpMsg->message;
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN)
        return (message == WM_KEYUP || message == WM_SYSKEYUP) ? TRUE : FALSE;
    // What the key typed under the desktop's layout, when the desktop said:
    // characters beyond ASCII as their UTF-8 bytes, one WM_CHAR each. With
    // Alt as the menu key ASCII goes as system characters, for mnemonics.
    std::string typed;
    if (tw::user::InputRouter::TypedTextOf(*lpMsg, &typed)) {
        for (unsigned char byte : typed) {
            // A character beyond ASCII, such as 'é', arrives as one WM_CHAR per UTF-8 byte even
            // under WM_SYSKEYDOWN. Each posted message carries the key's own lParam.
            const bool systemChar = message == WM_SYSKEYDOWN && byte < 0x80;
            PostMessage(lpMsg->hwnd, systemChar ? WM_SYSCHAR : WM_CHAR, byte, lpMsg->lParam);
        }
        return TRUE;
    }
    // The fallback reads the calling thread's key state through GetKeyboardState. It passes only
    // the low byte of the scan code, so the release bit that ToAsciiEx tests is never set on this
    // path.
    BYTE state[256];
    GetKeyboardState(state);
    WORD ch = 0;
    const UINT scan = (static_cast<DWORD>(lpMsg->lParam) >> 16) & 0xFF;
    if (ToAscii(static_cast<UINT>(lpMsg->wParam), scan, state, &ch, 0) == 1)
        PostMessage(lpMsg->hwnd, message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, ch, lpMsg->lParam);
    return TRUE;
}
