// The desktop clipboard's text on an X server, read over a connection of its
// own. A program holding a large text hands it over in pieces (above about a
// megabyte, the size it sends in one request), which SDL does not take: it
// answers an empty text. Each answer of the owner is waited for a bounded time.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/display/DisplayBackend.h"

struct SDL_Window;

namespace tw::display {

// The X window owning the clipboard now; 0 when none, or not on X.
unsigned long X11ClipboardOwner(SDL_Window* window);

// The largest text SDL can put on the clipboard: it goes to the X server in
// one request. 0 when there is no such bound (not on X).
size_t X11LargestClipboardText(SDL_Window* window);

// False when it cannot read for this window: not on X, or the clipboard's
// owner is `ours` (the window SDL copies with answers only as its events are
// read, and keeps that text itself).
bool X11ReadClipboardText(SDL_Window* window, unsigned long ours, std::string& text, ClipboardRead& result);

// A text this program put on the desktop's clipboard, offered from a
// connection and a thread of its own: other programs get it while this one is
// busy, and a text larger than the X server takes in one request goes in
// pieces (the incremental transfer). It is offered until another program
// copies or the offer ends.
class X11ClipboardOffer {
public:
    virtual ~X11ClipboardOffer() = default;
    // The X window the text is offered from.
    virtual unsigned long Window() const = 0;
};

// Null when not on X, or when the X server did not give the clipboard.
std::unique_ptr<X11ClipboardOffer> X11OfferClipboardText(SDL_Window* window, const std::string& text);

}  // namespace tw::display
