// Another program's side of a copy on X: it owns the clipboard with a text
// and hands it to whoever asks, in pieces (the incremental transfer) when the
// text is larger than what the program sends in one request, as real programs
// do. Include it only from sources kept out of unity builds: the X headers'
// macros (None, Status...) clash with names elsewhere.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/display/X11SelectionReply.h"

namespace twtest {

class XTextOwner {
public:
    XTextOwner(Display* display, Window window, std::string text)
        : display_(display), window_(window), text_(std::move(text))
    {
        // A sixteenth of the largest request, about a megabyte: what such
        // programs send at once.
        long units = XExtendedMaxRequestSize(display);
        if (units == 0)
            units = XMaxRequestSize(display);
        piece_ = static_cast<size_t>(units) / 4;
    }

    size_t Piece() const { return piece_; }

    // Takes the clipboard; false when the server did not give it.
    bool Take()
    {
        const Atom clipboard = XInternAtom(display_, "CLIPBOARD", False);
        XSetSelectionOwner(display_, clipboard, window_, CurrentTime);
        const bool taken = XGetSelectionOwner(display_, clipboard) == window_;
        XSync(display_, False);
        return taken;
    }

    // One event of the owner's connection; false once another owner took the clipboard.
    bool Handle(const XEvent& event)
    {
        if (event.type == SelectionClear)
            return false;
        if (event.type == SelectionRequest)
            Answer(event.xselectionrequest);
        else if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete)
            Continue(event.xproperty.window, event.xproperty.atom);
        return true;
    }

    // True while a transfer in pieces is under way.
    bool Sending() const { return !transfers_.empty(); }

private:
    struct Transfer {
        Window requestor;
        Atom property;
        Atom type;
        size_t sent;
    };

    void Answer(const XSelectionRequestEvent& request)
    {
        const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
        const Atom targets = XInternAtom(display_, "TARGETS", False);
        const Atom plain = XInternAtom(display_, "TEXT", False);
        const Atom incr = XInternAtom(display_, "INCR", False);
        XSelectionEvent reply = SelectionReplyTo(request);
        if (request.target == targets) {
            const Atom offered[] = {targets, utf8, XA_STRING, plain};
            XChangeProperty(display_, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 4);
        } else if (request.target == utf8 || request.target == XA_STRING || request.target == plain) {
            const Atom type = request.target == utf8 ? utf8 : XA_STRING;
            if (text_.size() > piece_) {
                // The size first; the pieces follow as the requestor deletes each.
                XSelectInput(display_, request.requestor, PropertyChangeMask);
                const long size = static_cast<long>(text_.size());
                XChangeProperty(display_, request.requestor, reply.property, incr, 32, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(&size), 1);
                transfers_.push_back(Transfer{request.requestor, reply.property, type, 0});
            } else {
                XChangeProperty(display_, request.requestor, reply.property, type, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(text_.data()), static_cast<int>(text_.size()));
            }
        } else {
            reply.property = None;
        }
        XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
        XFlush(display_);
    }

    void Continue(Window requestor, Atom property)
    {
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [&](const Transfer& t) { return t.requestor == requestor && t.property == property; });
        if (it == transfers_.end())
            return;
        const size_t count = std::min(piece_, text_.size() - it->sent);
        // The last piece is an empty one.
        XChangeProperty(display_, requestor, property, it->type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text_.data() + it->sent), static_cast<int>(count));
        it->sent += count;
        if (count == 0) {
            XSelectInput(display_, requestor, NoEventMask);
            transfers_.erase(it);
        }
        XFlush(display_);
    }

    Display* display_;
    Window window_;
    std::string text_;
    size_t piece_ = 0;
    std::vector<Transfer> transfers_;
};

}  // namespace twtest
