// Notice of the desktop clipboard changing hands, on an X desktop: the X
// server tells every client that asks when the clipboard's owner changes
// (another program copied, or its owner went away). Asking the owner what
// the clipboard holds is a round trip through that program, so the answer
// is worth keeping until such a notice comes.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace tw::display {

// Before the first window: events that tell of a clipboard change are
// counted, and taken out of SDL's queue (they are no input).
void SdlStartCountingClipboardChanges();
// Once the window exists: asks the X server for its notices about the
// clipboard. False when the desktop cannot tell (not X, or no XFIXES).
bool SdlWatchClipboardOwner(SDL_Window* window);
// Ends the counting when the window goes.
void SdlStopCountingClipboardChanges();
// How many changes were seen so far.
uint64_t SdlClipboardChanges();
// The X server's key presses, as it sent them, go on through SDL's queue (as
// SDL_SYSWMEVENT, each before what SDL made of it): the key's code and time.
// The other native events stay out of it.
void SdlKeepKeyPresses();
// Such an X key press: its key code, modifiers and the server's time.
bool SdlXKeyPress(const SDL_Event& event, unsigned& keycode, unsigned& state, unsigned long& time);

}  // namespace tw::display
