// Another program on the same X display, for the desktop backend's checks:
// its own connection to the X server, kept apart from the X library's words.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace tw::display::test {

class OtherXProgram {
public:
    OtherXProgram();
    ~OtherXProgram();
    OtherXProgram(const OtherXProgram&) = delete;
    OtherXProgram& operator=(const OtherXProgram&) = delete;

    bool Connected() const { return display_ != nullptr; }
    // Takes the clipboard, as a copy in that program does.
    bool TakeClipboard();
    // Takes it with a text that the program hands to whoever asks, in pieces
    // when it is large; when it does not answer, nobody gets an answer.
    bool CopyText(const std::string& text, bool answers = true);
    // Asks the clipboard's owner for its text, as a paste in that program
    // does; false when none came.
    bool PasteText(std::string& text);
    // Asks for it and ends its connection after `answers` answers of the
    // owner (0: at once), while the rest is still to come.
    void PasteAndLeave(int answers);
    // Types each symbol as a typing tool does a letter the layout lacks: binds
    // a key no symbol is bound to to it, presses and releases that key, and
    // takes the binding back `holdMs` after the press. False when the server
    // has no spare key or cannot make key events.
    bool TypeOnSpareKey(const std::vector<unsigned long>& keysyms, int holdMs);
    // Ends its connection: a clipboard it held has no owner after that.
    void Leave();

private:
    void* display_ = nullptr;
    unsigned long window_ = 0;
    std::thread serving_;
    std::atomic<bool> stop_{false};
};

}  // namespace tw::display::test
