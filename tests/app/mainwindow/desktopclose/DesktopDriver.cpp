// The desktop driver's hands and eyes, one process for a whole journey: it
// keeps its X connection and takes the driver's steps one line at a time on
// its standard input, answering each with one line on its standard output:
//   ok [<what>]    the step was done
//   fail <why>     it was not (a wait that ran out, a window not there)
//   unmapped       a key or character the keyboard's layout has no key for
//                  (the driver then types it another way)
// A process per step (a key sender, a screenshot, a compare, a rename) cost
// a loaded machine a good part of a second each.
//
// The steps are the driver's own step lines (DesktopHarness.h), plus:
//   window           until the program's window is there, then focus on it
//   pid <pid>        the program the waits give up on when it ends
//   second <pid>     the other copy's, for see2 and end2
//   uncounted        input went another way: the next shot settles by looks
//   alive            "ok" while the program runs, "fail" once it has ended
//   clickrow <path>  (and rclickrow, dblclickrow) the click on the tree row
//                    whose labels from the top, joined with " > ", are the
//                    path or end with it; once the program has taken the
//                    input before and shows that one row (its "row:" line)
//   clickmenu <dx> <dy> a left click that far right and down from the last
//                    right click: on the item of the menu it opened, which
//                    stands where the menu came up, wherever the row was
// A right click waits until the menu it opens has been drawn.
// Input is sent through the XTest extension as a key sender sends it: each
// key pressed and released with the modifiers its character needs first,
// the same pauses after each, the pointer moved and clicked. The program
// counts the key releases, clicks and wheel turns it has taken ("input: <n>"
// in its window texts); the count of what was sent here tells a shot when
// all of it has been taken and drawn.
//
// Arguments: <tenths>, how long a wait may last; <alike>, how many pictures
// in a row must match for a screen to count as settled.
#include "DesktopCamera.h"
#include "DesktopProtocol.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <utility>

namespace tw::desktopdriver {
namespace {

using Clock = std::chrono::steady_clock;

void Pause(long milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// A child of the driver's shell that has ended stays a zombie until the
// shell reaps it, and the shell is waiting on our answer: that counts as
// ended too.
bool Running(pid_t pid)
{
    if (pid <= 0)
        return false;
    if (kill(pid, 0) != 0 && errno == ESRCH)
        return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t paren = line.rfind(')');
    return paren == std::string::npos || paren + 2 >= line.size() ||
           (line[paren + 2] != 'Z' && line[paren + 2] != 'X');
}

bool HasLine(const std::string& path, const std::function<bool(const std::string&)>& wanted)
{
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        if (wanted(line))
            return true;
    return false;
}

bool CountsAtLeast(const std::string& line, const std::string& start, unsigned long long least)
{
    if (line.size() <= start.size() || line.compare(0, start.size(), start) != 0)
        return false;
    const std::string number = line.substr(start.size());
    if (number.find_first_not_of("0123456789") != std::string::npos)
        return false;
    return std::strtoull(number.c_str(), nullptr, 10) >= least;
}

std::vector<long> Numbers(const std::string& text)
{
    std::istringstream in(text);
    std::vector<long> numbers;
    for (long each; in >> each;)
        numbers.push_back(each);
    return numbers;
}

class Driver {
public:
    Driver(Display* display, long tenths, long alike)
        : m_display(display), m_root(DefaultRootWindow(display)), m_tenths(tenths), m_alike(alike)
    {
        // The program answers a ping by sending it to the root window.
        XSelectInput(display, m_root, SubstructureNotifyMask);
        m_watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_watch >= 0)
            inotify_add_watch(m_watch, ".", IN_MOVED_TO | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE);
    }
    ~Driver()
    {
        if (m_watch >= 0)
            close(m_watch);
    }

    // One step line done; the answer line.
    std::string Do(const std::string& step)
    {
        const size_t space = step.find(' ');
        const std::string what = step.substr(0, space);
        const std::string arg = space == std::string::npos ? std::string() : step.substr(space + 1);
        const std::vector<long> at = Numbers(arg);
        const std::string timedOut = "fail timed out: " + step;
        if (what == "pid" || what == "second") {
            (what == "pid" ? m_pid : m_second) = pid_t(std::atol(arg.c_str()));
            m_counted = what == "pid" && m_counted;
            return "ok";
        }
        if (what == "uncounted") {
            m_counted = false;
            m_sent = true;
            return "ok";
        }
        if (what == "alive")
            return Running(m_pid) ? "ok" : "fail";
        if (what == "window")
            return FindWindow(true) && Focus() ? "ok" : "fail no window on the desktop";
        if (what == "see" || what == "gone")
            return WaitForLine("texts.txt", Exactly(arg), what == "see", m_pid) ? "ok" : timedOut;
        if (what == "see2")
            return WaitForLine("texts2.txt", Exactly(arg), true, m_second) ? "ok" : timedOut;
        if (what == "none" || what == "some")
            return WaitForLine("texts.txt", [&](const std::string& line) { return line.rfind(arg, 0) == 0; },
                               what == "some", m_pid)
                       ? "ok"
                       : timedOut;
        if (what == "end" || what == "end2")
            return WaitForEnd(what == "end" ? m_pid : m_second) ? "ok" : timedOut;
        if (what == "clickmenu") {
            if (at.size() != 2)
                return "fail two numbers wanted: " + step;
            return Do("click " + std::to_string(m_rightClick.first + at[0]) + " " +
                      std::to_string(m_rightClick.second + at[1]));
        }
        if (what == "clickrow" || what == "rclickrow" || what == "dblclickrow") {
            long x = 0, y = 0;
            if (!FindRow(arg, x, y))
                return timedOut + " (no one row shown so)";
            return Do(what.substr(0, what.size() - 3) + " " + std::to_string(x) + " " + std::to_string(y));
        }
        // The input before, read by the program before this step's is sent.
        static const char* const kInput[] = {"key",  "type", "click", "rclick", "dblclick",
                                             "wheel", "drag", "hold",  "release", "hover"};
        if (std::find(std::begin(kInput), std::end(kInput), what) != std::end(kInput)) {
            if (m_sent)
                WaitUntilRead();
            m_sent = true;
            m_moved = what == "hold" || what == "hover";
        }
        if (what == "key")
            return Keys(arg);
        if (what == "type")
            return Type(arg);
        if (what == "click" || what == "rclick" || what == "dblclick") {
            if (at.size() != 2)
                return "fail two numbers wanted: " + step;
            const bool menu = what == "rclick";
            if (menu && !TakePicture(m_before))
                return "fail no picture of the screen";
            if (menu)
                m_rightClick = {at[0], at[1]};
            Move(int(at[0]), int(at[1]));
            Click(menu ? 3 : 1);
            if (what == "dblclick") {
                Pause(80);
                Click(1);
            }
            if (menu && !MenuShown(int(at[0]), int(at[1])))
                return timedOut + " (no menu came up at the pointer)";
            m_menuOpen = m_menuOpen || menu;
            return Counted();
        }
        if (what == "wheel") {
            if (at.size() != 2)
                return "fail two numbers and a way wanted: " + step;
            Move(int(at[0]), int(at[1]));
            Click(arg.find("up") != std::string::npos ? 4 : 5);
            return Counted();
        }
        if (what == "drag" || what == "hold") {
            if (at.size() < 2 || at.size() % 2 != 0)
                return "fail points wanted: " + step;
            Drag(at, what == "drag");
            return Counted();
        }
        if (what == "release") {
            Pause(kRest);
            Button(1, false);
            return Counted();
        }
        if (what == "hover") {
            if (at.size() != 2)
                return "fail two numbers wanted: " + step;
            Move(int(at[0]), int(at[1]));
            return "ok";
        }
        if (what == "size") {
            if (at.size() != 2)
                return "fail two numbers wanted: " + step;
            if (FindWindow(false)) {
                XResizeWindow(m_display, m_window, unsigned(at[0]), unsigned(at[1]));
                XFlush(m_display);
            }
            const std::string screen = "screen: " + std::to_string(at[0]) + " x " + std::to_string(at[1]);
            return WaitForLine("texts.txt", Exactly(screen), true, m_pid) ? "ok" : timedOut;
        }
        if (what == "unmap" || what == "map") {
            m_counted = false;
            const bool map = what == "map";
            if (!FindWindow(false) || !MapAndWait(map))
                return map ? "fail could not show the window" : "fail could not hide the window";
            return "ok";
        }
        if (what == "close")
            return FindWindow(false) && AskToClose() ? "ok" : "fail could not close the window";
        if (what == "shot")
            return Shot(arg) ? Counted() : timedOut;
        if (what == "still")
            return Settle(arg, 10, 0) ? "ok" : timedOut;
        if (what == "mem")
            return KeepMemory(arg) ? "ok" : "fail could not read the program's memory";
        if (what == "grown" || what == "within") {
            const size_t gap = arg.find(' ');
            if (gap == std::string::npos || Numbers(arg.substr(gap)).size() != 1)
                return "fail a file and a number of MB wanted: " + step;
            const long kept = ResidentIn(arg.substr(0, gap));
            if (kept < 0)
                return "fail no memory kept in " + arg.substr(0, gap);
            const long limit = kept + Numbers(arg.substr(gap)).front() * 1024;
            const bool grown = what == "grown";
            return WaitFor([&] { return (Resident() >= limit) == grown; }) ? "ok" : timedOut;
        }
        return "fail not a step: " + step;
    }

private:
    // Docking waits for the mouse to rest before it shows where a pane
    // would go: a drag rests this long at each point.
    static constexpr long kRest = 300;

    static std::function<bool(const std::string&)> Exactly(const std::string& wanted)
    {
        return [wanted](const std::string& line) { return line == wanted; };
    }

    // The input sent so far read by the program: a ping sent after it (as a
    // window manager asks whether a window still answers) comes back once
    // the program has read its events up to it, and it does what they
    // caused before it reads the next ones. A user's next key or click waits
    // so for the screen; without it a hover could reach a menu before the
    // click that opens it was read. Not waited for once the program has
    // ended or its window has gone; a program busy meanwhile (a connection
    // that takes its time) would read the next input no sooner.
    void WaitUntilRead()
    {
        if (!FindWindow(false))
            return;
        const long stamp = ++m_pings;
        SendProtocol(m_display, m_window, XInternAtom(m_display, "_NET_WM_PING", False), stamp);
        XFlush(m_display);
        const Window pinged = m_window;
        const auto end = Deadline();
        for (int looks = 1; TimeLeft(end) && Running(m_pid); ++looks) {
            // A window closed or replaced meanwhile never answers.
            if (looks % 10 == 0 && (!FindWindow(false) || m_window != pinged))
                return;
            while (XPending(m_display) > 0) {
                XEvent got;
                XNextEvent(m_display, &got);
                if (IsPingAnswer(m_display, got, stamp))
                    return;
            }
            pollfd ready{ConnectionNumber(m_display), POLLIN, 0};
            poll(&ready, 1, 10);
        }
    }

    // The program's resident memory in kB as the system counts it (VmRSS),
    // -1 once it has ended; and as `mem` kept it in a file.
    static long ResidentIn(const std::string& status)
    {
        std::ifstream in(status);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("VmRSS:", 0) == 0)
                return std::atol(line.c_str() + 6);
        return -1;
    }
    long Resident() const { return ResidentIn("/proc/" + std::to_string(m_pid) + "/status"); }

    // Its resident memory and its peak (VmRSS and VmHWM) into the file.
    bool KeepMemory(const std::string& file) const
    {
        std::ifstream in("/proc/" + std::to_string(m_pid) + "/status");
        std::ofstream out(file);
        bool both = false, one = false;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("VmRSS:", 0) == 0 || line.rfind("VmHWM:", 0) == 0) {
                out << line << '\n';
                both = one;
                one = true;
            }
        out.close();
        return both && out;
    }

    // Until the state holds, looked at a tenth apart; not once the program
    // has ended.
    bool WaitFor(const std::function<bool()>& state) const
    {
        const auto end = Deadline();
        for (;;) {
            if (Running(m_pid) && state())
                return true;
            if (!TimeLeft(end) || !Running(m_pid))
                return false;
            Pause(100);
        }
    }

    bool TakePicture(std::vector<char>& rows)
    {
        if (m_camera == nullptr)
            m_camera = std::make_unique<Camera>(m_display);
        return m_camera->Take(rows);
    }

    // Whether the picture differs from m_before anywhere in the box.
    bool Changed(const std::vector<char>& now, int left, int top, int width, int height) const
    {
        const XImage& image = *m_camera->Format();
        const int bytes = image.bits_per_pixel / 8;
        left = std::clamp(left, 0, image.width);
        top = std::clamp(top, 0, image.height);
        const int right = std::clamp(left + width, 0, image.width), bottom = std::clamp(top + height, 0, image.height);
        for (int y = top; y < bottom; ++y) {
            const size_t start = size_t(y) * size_t(image.bytes_per_line) + size_t(left * bytes);
            const size_t length = size_t((right - left) * bytes);
            if (std::memcmp(now.data() + start, m_before.data() + start, length) != 0)
                return true;
        }
        return false;
    }

    // A right click's menu up and drawn before the next input: its program
    // reads a click sent sooner than the menu is there as one on what lies
    // under it. The menu is drawn inside the program's own window, not as
    // one of its own on the desktop: what shows it come up is the screen
    // beside the pointer, a row or two away from the clicked line (whose
    // selection may change with the click too), where the menu's first
    // items are whichever way it opened to fit the screen. Then the screen
    // has settled as for a shot, the twentieth picture taken as settled
    // should a caret blink there.
    bool MenuShown(int x, int y)
    {
        const int kNear = 6, kAway = 22, kWide = 40, kHigh = 20;
        const auto end = Deadline();
        for (bool up = false; !up;) {
            if (!TimeLeft(end) || !Running(m_pid) || !m_camera->Take(m_next))
                return false;
            for (int left : {x + kNear, x - kNear - kWide})
                for (int top : {y + kAway, y - kAway - kHigh})
                    up = up || Changed(m_next, left, top, kWide, kHigh);
            if (!up)
                Pause(20);
        }
        long inARow = 0;
        for (long taken = 1; inARow < std::max(m_alike, 1L) && taken < 20; ++taken) {
            if (!TimeLeft(end) || !Running(m_pid))
                return false;
            Pause(100);
            m_last.swap(m_next);
            if (!m_camera->Take(m_next))
                return false;
            inARow = m_last == m_next ? inARow + 1 : 0;
        }
        return true;
    }

    std::string Counted() const { return m_counted ? "ok [input: " + std::to_string(m_ends) + "]" : "ok"; }

    bool TimeLeft(Clock::time_point end) const { return Clock::now() < end; }
    Clock::time_point Deadline() const { return Clock::now() + std::chrono::milliseconds(m_tenths * 100); }

    // Until a line of the file is (or no line is) as wanted. The program
    // renames each new texts file over the old one: the folder's changes
    // wake the wait, a tenth bounds a missed one and the look at the program.
    bool WaitForLine(const std::string& file, const std::function<bool(const std::string&)>& wanted, bool present,
                     pid_t pid)
    {
        const auto end = Deadline();
        for (;;) {
            if (HasLine(file, wanted) == present)
                return true;
            if (!TimeLeft(end) || !Running(pid))
                return false;
            if (m_watch < 0) {
                Pause(100);
                continue;
            }
            pollfd ready{m_watch, POLLIN, 0};
            if (poll(&ready, 1, 100) > 0) {
                char events[4096];
                while (read(m_watch, events, sizeof events) > 0) {
                }
            }
        }
    }

    // The middle of the label of the one tree row the program shows whose
    // path is `wanted` or ends with it, as the texts give it once the
    // program has taken all input sent so far (where it counts the input;
    // otherwise once it has read it): a row that moved since is not clicked
    // where it was.
    bool FindRow(const std::string& wanted, long& x, long& y)
    {
        if (m_sent)
            WaitUntilRead();
        const bool counted = m_counted && !m_menuOpen && !m_moved;
        const unsigned long long least = m_ends;
        const std::string start = "    row: ";
        return WaitFor([&] {
            std::ifstream in("texts.txt", std::ios::binary);
            bool taken = !counted;
            int found = 0;
            for (std::string line; std::getline(in, line);) {
                taken = taken || CountsAtLeast(line, "input: ", least);
                const size_t comma = line.rfind(',');
                const size_t gap = comma == std::string::npos ? std::string::npos : line.rfind(' ', comma);
                if (line.rfind(start, 0) != 0 || gap == std::string::npos || gap < start.size())
                    continue;
                const std::string path = line.substr(start.size(), gap - start.size());
                const std::string end = " > " + wanted;
                const bool endsSo =
                    path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0;
                if (path != wanted && !endsSo)
                    continue;
                int left = 0, top = 0, width = 0, height = 0;
                if (std::sscanf(line.c_str() + gap + 1, "%d,%d %d x %d", &left, &top, &width, &height) != 4)
                    continue;
                x = left + width / 2;
                y = top + height / 2;
                ++found;
            }
            return taken && found == 1;
        });
    }

    bool WaitForEnd(pid_t pid) const
    {
        const auto end = Deadline();
        while (Running(pid)) {
            if (!TimeLeft(end))
                return false;
            Pause(10);
        }
        return true;
    }

    // The first window named Tarnwick, searched as a window search tool
    // does: each level's windows before those below them. Windows come and
    // go while the program starts (the renderer may replace the first), so
    // each step that names the window looks it up again.
    bool FindWindow(bool wait)
    {
        const auto end = Deadline();
        for (;;) {
            m_window = Search(m_root);
            if (m_window != 0 || !wait)
                return m_window != 0;
            if (!TimeLeft(end) || !Running(m_pid))
                return false;
            Pause(50);
        }
    }

    Window Search(Window parent)
    {
        Window rootReturn = 0, parentReturn = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(m_display, parent, &rootReturn, &parentReturn, &children, &count))
            return 0;
        std::vector<Window> level(children, children + count);
        if (children != nullptr)
            XFree(children);
        for (Window child : level)
            if (Named(child))
                return child;
        for (Window child : level)
            if (const Window found = Search(child))
                return found;
        return 0;
    }

    bool Named(Window window)
    {
        // A window gone between the tree's listing and this look is no match
        // (the request fails; errors do not end this process).
        XTextProperty name{};
        bool match = false;
        if (XGetWMName(m_display, window, &name) && name.value != nullptr) {
            match = std::string(reinterpret_cast<const char*>(name.value), name.nitems) == "Tarnwick";
            XFree(name.value);
        }
        return match;
    }

    bool Focus()
    {
        XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
        XSync(m_display, False);
        const auto end = Deadline();
        while (TimeLeft(end)) {
            Window focused = 0;
            int revert = 0;
            XGetInputFocus(m_display, &focused, &revert);
            if (focused == m_window)
                return true;
            Pause(10);
        }
        return false;
    }

    bool MapAndWait(bool map)
    {
        if (map)
            XMapWindow(m_display, m_window);
        else
            XUnmapWindow(m_display, m_window);
        XSync(m_display, False);
        const auto end = Deadline();
        while (TimeLeft(end)) {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(m_display, m_window, &attributes))
                return false;
            if ((attributes.map_state == IsViewable) == map)
                return true;
            Pause(10);
        }
        return false;
    }

    // What a window manager sends when its user closes the window.
    bool AskToClose()
    {
        const bool sent =
            SendProtocol(m_display, m_window, XInternAtom(m_display, "WM_DELETE_WINDOW", False), CurrentTime);
        XSync(m_display, False);
        return sent;
    }

    void Move(int x, int y)
    {
        XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
        XFlush(m_display);
    }

    void Button(unsigned button, bool down)
    {
        XTestFakeButtonEvent(m_display, button, down, CurrentTime);
        XFlush(m_display);
        m_ends += !down;
    }

    void Click(unsigned button)
    {
        Button(button, true);
        Pause(12);
        Button(button, false);
    }

    // Pressed at the first point, moved through the others resting at each,
    // released after a rest at the last unless the button is to stay down.
    // Each rest starts once the program has read the move before it: a
    // program slowed by a busy machine still sees the mouse rest as long as
    // its docking waits for.
    void Drag(const std::vector<long>& points, bool release)
    {
        Move(int(points[0]), int(points[1]));
        Button(1, true);
        for (size_t i = 2; i + 1 < points.size(); i += 2) {
            WaitUntilRead();
            Pause(kRest);
            Move(int(points[i]), int(points[i + 1]));
        }
        WaitUntilRead();
        Pause(kRest);
        if (release)
            Button(1, false);
    }

    // A key of the layout for the keysym: the first key code, in the order
    // key codes go, whose plain or shifted level gives it, and whether the
    // shifted one does. 0 when none does.
    std::pair<KeyCode, bool> KeyFor(KeySym keysym)
    {
        int low = 0, high = 0;
        XDisplayKeycodes(m_display, &low, &high);
        for (int code = low; code <= high; ++code)
            for (unsigned level : {0U, 1U})
                if (XkbKeycodeToKeysym(m_display, KeyCode(code), 0, level) == keysym)
                    return {KeyCode(code), level == 1};
        return {0, false};
    }

    // The first key holding the modifier, as the server's modifier map
    // lists it.
    KeyCode ShiftKey()
    {
        XModifierKeymap* map = XGetModifierMapping(m_display);
        const KeyCode code = map != nullptr && map->max_keypermod > 0 ? map->modifiermap[ShiftMapIndex * map->max_keypermod] : 0;
        if (map != nullptr)
            XFreeModifiermap(map);
        return code;
    }

    struct Press {
        KeyCode code;
        bool shifted;
    };

    // One key's event, Shift's first where it needs it, then the pause.
    void Send(const Press& key, bool down, long pause)
    {
        if (key.shifted) {
            XTestFakeKeyEvent(m_display, m_shift, down, CurrentTime);
            m_ends += !down;
        }
        XTestFakeKeyEvent(m_display, key.code, down, CurrentTime);
        XSync(m_display, False);
        m_ends += !down;
        Pause(pause);
    }

    // Key names as a key sender takes them: the short modifier names, then
    // the X keysym names.
    static KeySym KeysymNamed(const std::string& name)
    {
        static const std::pair<const char*, const char*> kAliases[] = {
            {"alt", "Alt_L"}, {"ctrl", "Control_L"}, {"control", "Control_L"},
            {"shift", "Shift_L"}, {"super", "Super_L"}, {"meta", "Meta_L"},
        };
        std::string keysym = name;
        for (const auto& [alias, real] : kAliases)
            if (name == alias)
                keysym = real;
        return XStringToKeysym(keysym.c_str());
    }

    // Combinations such as "alt+F4" one after another: the keys of each
    // pressed in order, then released in the same order, 20 ms after each
    // event (a key sender's "--delay 40").
    std::string Keys(const std::string& arg)
    {
        std::vector<std::vector<Press>> combos;
        std::istringstream words(arg);
        for (std::string combo; words >> combo;) {
            std::vector<Press> keys;
            std::istringstream parts(combo);
            for (std::string part; std::getline(parts, part, '+');) {
                const auto [code, shifted] = KeyFor(KeysymNamed(part));
                if (code == 0)
                    return "unmapped";
                keys.push_back({code, shifted});
            }
            combos.push_back(keys);
        }
        m_shift = ShiftKey();
        for (const auto& keys : combos) {
            for (const Press& key : keys)
                Send(key, true, 20);
            for (const Press& key : keys)
                Send(key, false, 20);
        }
        return Counted();
    }

    // Text typed a character at a time, each pressed and released with a
    // pause of 5 ms after each: 10 ms a character, as a key sender's
    // "--delay 20" types. Only the characters a plain or shifted key of the
    // layout types.
    std::string Type(const std::string& text)
    {
        std::vector<Press> keys;
        for (unsigned char ch : text) {
            if (ch < 0x20 || ch >= 0x7F)
                return "unmapped";
            // Latin-1 keysyms are the characters' own codes.
            const auto [code, shifted] = KeyFor(ch == ' ' ? XK_space : KeySym(ch));
            if (code == 0)
                return "unmapped";
            keys.push_back({code, shifted});
        }
        m_shift = ShiftKey();
        for (const Press& key : keys) {
            Send(key, true, 5);
            Send(key, false, 5);
        }
        return Counted();
    }

    // Once the program has taken all the input sent, its idle time after it
    // has drawn what the input caused: one picture then. Without the count
    // (and after a right click, whose menu may be one whose loop writes no
    // texts while it is open), pictures a tenth apart until the screen has
    // settled, twenty at most.
    bool Shot(const std::string& file)
    {
        if (!m_counted || m_menuOpen || m_moved) {
            m_menuOpen = false;
            return Settle(file, m_alike, 20);
        }
        const std::string start = "input: ";
        const unsigned long long least = m_ends;
        if (!WaitForLine("texts.txt", [&](const std::string& line) { return CountsAtLeast(line, start, least); }, true,
                         m_pid))
            return false;
        return Settle(file, 0, 1);
    }

    // Pictures a tenth apart until `alike` in a row equal the one before (or
    // the `most`th when it is not 0); the last one written either way.
    bool Settle(const std::string& path, long alike, long most)
    {
        if (m_camera == nullptr)
            m_camera = std::make_unique<Camera>(m_display);
        const auto end = Deadline();
        bool settled = false;
        long taken = 0, inARow = 0;
        m_last.clear();
        for (;;) {
            if (!m_camera->Take(m_next))
                break;
            ++taken;
            inARow = !m_last.empty() && m_last == m_next ? inARow + 1 : 0;
            m_last.swap(m_next);
            if (inARow >= alike || (most > 0 && taken >= most)) {
                settled = true;
                break;
            }
            if (!TimeLeft(end) || !Running(m_pid))
                break;
            Pause(100);
        }
        return Write(m_display, *m_camera, m_last, path) && settled;
    }

    Display* m_display;
    Window m_root;
    Window m_window = 0;
    long m_tenths;
    long m_alike;
    int m_watch = -1;
    pid_t m_pid = 0;
    pid_t m_second = 0;
    long m_pings = 0;
    bool m_sent = false;  // input sent since the program last read its events
    KeyCode m_shift = 0;
    unsigned long long m_ends = 0;  // the key releases, clicks and wheel turns sent
    bool m_counted = true;          // every input so far is one the program counts
    // The last input moved the pointer (a held button, a hover), which the
    // program does not count: the next shot settles by looks. A release or
    // click after it is counted again, the pointer's moves read before it.
    bool m_moved = false;
    bool m_menuOpen = false;
    std::unique_ptr<Camera> m_camera;
    std::vector<char> m_last, m_next;
    std::vector<char> m_before;  // the screen before a right click
    std::pair<long, long> m_rightClick{0, 0};  // where the last right click was
};

}  // namespace
}  // namespace tw::desktopdriver

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <tenths> <alike>, then steps on standard input\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (display == nullptr || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, display == nullptr ? "no X display\n" : "the X server has no XTest extension\n");
        return 1;
    }
    // Windows come and go under the steps (a box closes, the program ends):
    // a request on one gone fails, and the step goes on or says so.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    tw::desktopdriver::Driver driver(display, std::atol(argv[1]), std::atol(argv[2]));
    for (std::string step; std::getline(std::cin, step);)
        std::cout << driver.Do(step) << std::endl;
    return 0;
}
