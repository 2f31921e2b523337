// Another program's side of a paste on X: it asks the clipboard's owner for
// its text and takes it whole, in pieces too (the incremental transfer), as
// real programs do. Each answer is waited for a few seconds at most. Include
// it only from sources kept out of unity builds, as XTextOwner.h.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <climits>
#include <string>

namespace twtest {

class XTextReader {
public:
    XTextReader(Display* display, Window window) : display_(display), window_(window)
    {
        property_ = XInternAtom(display_, "TEST_PASTE", False);
        incr_ = XInternAtom(display_, "INCR", False);
        XSelectInput(display_, window_, PropertyChangeMask);
    }

    // False when nobody answered, or the answer was no text.
    bool Read(std::string& text) { return Read(text, -1); }

    // Asks for the text and stops asking after `answers` answers (0: none
    // waited for; 1: the size of a text in pieces, or a whole small one; 2:
    // the first piece...), having asked for the next one, as a program closing
    // mid-paste does. False when it stopped so.
    bool ReadUntil(std::string& text, int answers) { return Read(text, answers); }

private:
    bool Read(std::string& text, int answers)
    {
        text.clear();
        XConvertSelection(display_, XInternAtom(display_, "CLIPBOARD", False),
                          XInternAtom(display_, "UTF8_STRING", False), property_, window_, CurrentTime);
        XFlush(display_);
        if (answers-- == 0)
            return false;
        XEvent event;
        if (!Next(SelectionNotify, event) || event.xselection.property == None)
            return false;
        Atom type = None;
        if (!Take(type, text) || type == None || answers-- == 0)
            return false;
        if (type != incr_)
            return true;
        // Deleting the size asked for the first piece; an empty piece ends it.
        for (;;) {
            if (!Next(PropertyNotify, event))
                return false;
            if (event.xproperty.atom != property_ || event.xproperty.state != PropertyNewValue)
                continue;
            std::string piece;
            if (!Take(type, piece))
                return false;
            if (type == None)
                continue;  // the notice of a value taken already
            if (piece.empty())
                return true;
            text += piece;
            if (answers-- == 0)
                return false;
        }
    }

    bool Next(int type, XEvent& event)
    {
        for (;;) {
            if (XCheckTypedWindowEvent(display_, window_, type, &event))
                return true;
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            if (poll(&fd, 1, 5000) <= 0)
                return false;
        }
    }

    bool Take(Atom& type, std::string& value)
    {
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, window_, property_, 0, INT_MAX / 4, True, AnyPropertyType, &type, &format,
                               &count, &after, &data) != Success)
            return false;
        if (data && type != incr_)
            value.assign(reinterpret_cast<const char*>(data), count * static_cast<unsigned long>(format / 8));
        if (data)
            XFree(data);
        XFlush(display_);
        return true;
    }

    Display* display_;
    Window window_;
    Atom property_ = None;
    Atom incr_ = None;
};

}  // namespace twtest
