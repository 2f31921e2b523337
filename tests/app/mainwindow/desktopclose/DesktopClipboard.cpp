// Another program that copies text, for the desktop runs: takes the X
// clipboard with the text given (or, after --file, the text of that file:
// one longer than a command's argument may be) and returns once it owns it;
// a child stays behind to hand the text to whoever asks (in pieces when it is
// large), until another owner takes the clipboard or a minute has passed.
// With --paste it is the other side: it asks for the clipboard's text and
// writes what it got into the file named. With --leave-after it asks, and
// closes once the owner has answered that many times (0: at once), the rest
// of the text still to come.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/XTextOwner.h"
#include "tests/support/XTextReader.h"

namespace {

// -1 answers: all of them.
int Paste(const char* path, int answers = -1)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    std::string text;
    twtest::XTextReader reader(display, window);
    const bool got = answers < 0 ? reader.Read(text) : !reader.ReadUntil(text, answers);
    XCloseDisplay(display);
    if (answers >= 0)
        return 0;
    if (!got) {
        std::fprintf(stderr, "no text came from the clipboard\n");
        return 1;
    }
    std::ofstream out(path, std::ios::binary);
    out << text;
    return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool fromFile = argc == 3 && std::strcmp(argv[1], "--file") == 0;
    const bool paste = argc == 3 && std::strcmp(argv[1], "--paste") == 0;
    const bool leave = argc == 3 && std::strcmp(argv[1], "--leave-after") == 0;
    if (argc != 2 && !fromFile && !paste && !leave) {
        std::fprintf(stderr, "usage: %s <text> | --file <path> | --paste <path> | --leave-after <answers>\n",
                     argv[0]);
        return 2;
    }
    if (paste)
        return Paste(argv[2]);
    if (leave)
        return Paste(nullptr, std::atoi(argv[2]));
    std::string text = argv[1];
    if (fromFile) {
        std::ifstream in(argv[2], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            return 2;
        }
        std::stringstream whole;
        whole << in.rdbuf();
        text = whole.str();
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    twtest::XTextOwner owner(display, window, std::move(text));
    if (!owner.Take()) {
        std::fprintf(stderr, "the clipboard could not be taken\n");
        return 1;
    }
    // The caller goes on once the text is there; the child keeps it there.
    if (fork() != 0)
        return 0;
    const std::time_t end = std::time(nullptr) + 60;
    while (std::time(nullptr) < end) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (!owner.Handle(event) && !owner.Sending())
                return 0;
        }
        usleep(10000);
    }
    return 0;
}
