// Where the virtual screen is shown and where native input comes from.
#pragma once

#include <cstdint>
#include <string>

#include "platform/display/InputQueue.h"
#include "platform/display/Screen.h"

namespace tw::display {

// What asking the desktop for its clipboard's text found: Failed when the
// clipboard's owner did not hand the text over (it did not answer in time).
enum class ClipboardRead { NoText, Text, Failed };

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;
    virtual const char* Name() const = 0;
    virtual bool IsHeadless() const = 0;
    // Shows what changed on the screen and turns pending native events into
    // InputEvents. The desktop backend must be pumped on the thread that
    // opened it.
    virtual void Pump(Screen& screen, InputQueue& input) = 0;
    // Shows what changed on the screen, and only that (no input is read).
    virtual void Present(Screen& screen) { (void)screen; }
    // Blocks for native events up to timeoutMs; false when there is no native
    // event source (the caller then waits on the input queue alone).
    virtual bool WaitNative(int timeoutMs) = 0;
    // Interrupts WaitNative from another thread.
    virtual void Wake() = 0;
    // The size the screen should take at start, when the backend has one.
    virtual bool NativeSize(int& width, int& height)
    {
        (void)width;
        (void)height;
        return false;
    }
    // True when the screen is shown on another machine, over the network.
    virtual bool IsRemoteSession() const { return false; }
    // Minimises the desktop window to the desktop's task bar; false when the
    // backend has none to minimise.
    virtual bool MinimizeNative() { return false; }
    virtual bool SetClipboardText(const std::string& text) = 0;
    virtual bool GetClipboardText(std::string& text) = 0;
    virtual ClipboardRead ReadClipboardText(std::string& text)
    {
        return GetClipboardText(text) ? ClipboardRead::Text : ClipboardRead::NoText;
    }
    // A count that moves on whenever the desktop clipboard may have changed
    // (another program copied, its owner went away, this program copied);
    // false when the backend cannot tell, and the clipboard must be asked
    // each time.
    virtual bool ClipboardChangeCount(uint64_t& count) const
    {
        (void)count;
        return false;
    }
};

}  // namespace tw::display
