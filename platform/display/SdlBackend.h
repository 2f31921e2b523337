// The desktop backend: the screen shown in one native window of its size.
// Native mouse, wheel, keyboard and text input become InputEvents; resizing
// the window resizes the screen; the desktop clipboard carries text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayBackend.h"

namespace tw::display {

class SdlBackend : public DisplayBackend {
public:
    // Null (with the reason in error) when no display can be opened. A zero
    // width or height sizes the window to the desktop's usable area.
    static std::unique_ptr<SdlBackend> Open(int width, int height, std::string& error);
    ~SdlBackend() override;

    const char* Name() const override { return "sdl"; }
    bool IsHeadless() const override { return false; }
    void Pump(Screen& screen, InputQueue& input) override;
    void Present(Screen& screen) override;
    bool WaitNative(int timeoutMs) override;
    void Wake() override;
    bool NativeSize(int& width, int& height) override;
    bool MinimizeNative() override;
    bool IsRemoteSession() const override;
    bool SetClipboardText(const std::string& text) override;
    bool GetClipboardText(std::string& text) override;
    ClipboardRead ReadClipboardText(std::string& text) override;
    bool ClipboardChangeCount(uint64_t& count) const override;

    // What the window shows (0x00RRGGBB rows), for checks that the desktop
    // shows exactly the screen's pixels.
    bool ReadShownPixels(std::vector<uint32_t>& pixels, int& width, int& height);

    struct Native;

private:
    explicit SdlBackend(std::unique_ptr<Native> native);
    std::unique_ptr<Native> native_;
};

// Translation of a native key (an SDL scan code) to the virtual-key code,
// set-1 scan code and extended flag; false for keys we do not know.
struct NativeKey {
    UINT vk;
    UINT scanCode;
    bool extended;
};
// Whether an X display name ("host:0.0", ":0", "unix:0") is reached over the
// network: any host but the local socket. "localhost:10" is a forwarded one.
bool IsRemoteX11DisplayName(const char* name);

bool TranslateSdlScancode(int sdlScancode, NativeKey& out);
// As TranslateSdlScancode, with the key's code under the current keyboard
// layout (SDL_Keycode): a key that types a character takes the virtual key of
// that character, its scan code stays that of its place.
bool TranslateSdlKey(int sdlScancode, int sdlKeycode, NativeKey& out);

// What a pressed key typed, from the text the desktop sent with it (empty
// when none came). Keys typed with Ctrl, and with Alt as the menu key, make
// their characters as on the US layout (shortcuts and mnemonics); a key
// with Alt that typed something other than its own character (sdlKeycode)
// was typed with Alt as the layout's level shift (AltGr).
struct KeyText {
    bool typesText = false;
    bool altGraph = false;
    std::string text;
};
KeyText KeyTypedText(UINT vk, unsigned modifiers, int sdlKeycode, const std::string& typed);

}  // namespace tw::display
