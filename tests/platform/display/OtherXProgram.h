// Another program on the same X display, for the desktop backend's checks:
// its own connection to the X server, kept apart from the X library's words.
#pragma once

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
    // Ends its connection: a clipboard it held has no owner after that.
    void Leave();

private:
    void* display_ = nullptr;
    unsigned long window_ = 0;
};

}  // namespace tw::display::test
