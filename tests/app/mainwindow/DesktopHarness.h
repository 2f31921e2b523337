// The desktop test harness: the real program on an X desktop (Xvfb,
// through SDL) driven by real keystrokes and clicks sent through the X
// server (its XTest extension, as xdotool sends them), as a user drives it.
// The program writes its window texts whenever they change
// (TARNWICK_WINDOW_TEXTS); the driver waits on those texts, each wait
// bounded, never on fixed pauses, and the test reads them, the exit code,
// X screenshots and the paint self-check's report afterwards.
#pragma once

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tw::desktoptest {

namespace fs = std::filesystem;

inline std::string DesktopFileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool DesktopHasLine(const std::string& text, const std::string& line)
{
    std::istringstream lines(text);
    for (std::string each; std::getline(lines, each);)
        if (each == line)
            return true;
    return false;
}

// The driver, run inside the X server. Arguments: the run's folder, the
// program, the window-closing helper, then one step each:
//   see <line>   wait until the texts file holds exactly this line
//   gone <line>  wait until it no longer does
//   none <start> wait until no line of it begins so (a pane slid away)
//   some <start> wait until a line of it begins so (a text holding a number
//                the journey cannot know, read afterwards from a saved copy)
//   key <keys>   keys as xdotool key takes them (for example "alt+F4", "Return")
//   type <text>  text as xdotool type types it
//   typeat <ms> <text> the text as xdotool types it with that many ms a key,
//                binding a spare key to each letter the layout lacks and
//                taking it back at once (so a letter gone from the map before
//                the program looked at its key is lost); not counted
//   click <x> <y> a left click there (the program's screen fills the X screen)
//   rclick <x> <y> a right click there, then wait until the menu it opens is
//                drawn beside the pointer and the screen has settled: the
//                program would take a click sooner as one on what the menu
//                covers
//   wheel <x> <y> <up|down> the mouse wheel turned once with the pointer there
//   clip <text>  another program puts the text on the desktop's clipboard
//   clipfile <path> the same with the text of that file (a long one)
//   paste <path> another program takes the clipboard's text into that file
//   pasteleave <n> another program asks for it and closes after n answers of
//                the clipboard's owner (0: at once), the rest still to come
//   drop <x> <y> <path>... another program drags the files there and drops
//                them, as a file manager does; the step fails when no window
//                there takes them
//   save <name>  a copy of the window texts as they are now, into the folder
//   dblclick <x> <y> a left double click there
//   clickrow <path> (and rclickrow, dblclickrow) that click on the row of a
//                tree that shows the node whose labels from the top, joined
//                with " > ", are the path or end with it ("TarnSample > User
//                Table"), where the window texts place it ("row: ") once the
//                program has taken the input before: a row is found by its
//                text, wherever the tree's order puts it
//   clickmenu <dx> <dy> a left click that far right and down from the last
//                right click: an item of the menu that click opened
//   drag <x> <y> <x> <y>... the left button pressed at the first point, moved
//                through the others resting a moment at each (docking waits for
//                the mouse to rest), released at the last
//   hold <x> <y> <x> <y>... as drag, but the button stays down (a screenshot
//                then shows what the drag shows there)
//   release      the held button let go where the pointer is, after a rest
//   hover <x> <y> the mouse moved there, no button
//   size <w> <h> the desktop sizes the program's window (its screen), then
//                waits until the program has taken up the new size
//   layout <name> the X server's keyboard layout becomes that one (setxkbmap)
//   still <name> a screenshot as shot, once the screen has not changed for a
//                second (what runs on timers, a pane's slide, has ended)
//   shot <name>  an X screenshot of the whole screen (as xwd writes it) into
//                the folder, once the program has taken every key, click and
//                wheel turn sent so far and drawn what they caused: its window
//                texts count them ("input: <n>"). After input that is not
//                counted (a hover, a held button, text typed beyond plain
//                ASCII, another copy or layout) and after a right click,
//                taken again until two in a row are alike (the screen
//                settled), twenty at most
//   unmap        the desktop hides the program's window, as it does one that
//                asked to be minimised (there is no window manager to do it)
//   map          the desktop shows it again (its task bar button)
//   close        the desktop closes the program's window (WM_DELETE_WINDOW)
//   xquit        the X server ends under the program (the desktop session closed)
//   end          wait until the program has ended
//   mem <name>   the program's resident memory and its peak, as the system
//                counts them (VmRSS and VmHWM, in kB), into the folder
//   grown <name> <MB> wait until the program's resident memory is at least
//                this much above what mem wrote into that file
//   within <name> <MB> wait until it is less than this much above it
//   second       another copy of the program starts on the same desktop, with
//                a home and settings of its own (its window texts in
//                texts2.txt); it is ended with the run if it is still there
//   twin         as second, but the other copy shares the first one's home
//                and settings (its window texts still in texts2.txt)
//   see2 <line>  as see, in the other copy's texts
//   end2         wait until the other copy has ended
// Each step done is appended to steps.txt; a wait that runs out says so there,
// the program is killed and the driver stops. exit.txt gets the exit code.
// times.txt gets the seconds since boot at the X server's start, the
// program's start, its window's appearance, each step's end and the exit:
// where a journey's time goes.
constexpr const char kDesktopDriver[] = R"(#!/bin/sh
folder=$1 program=$2 helper=$3
shift 3
cd "$folder" || exit 3
# A builtin read: a process per stamp would cost more than what it measures.
stamp() {
    read -r uptime rest </proc/uptime
    echo "$uptime $1" >>times.txt
}
stamp "X server"
# An X server of its own on a display number the server picks itself, so
# runs started together, here or in another checkout, never share one. It
# must not reset when its last client leaves: a connection made while the
# server resets is refused (the program then finds no display).
# TW_XVFB_DISPLAY names the number instead, where display numbers are handed out;
# TW_XVFB_SCREEN another screen size (a desktop smaller than the last one);
# TW_PROGRAM_FILE a file the program is started with, on its command line.
# No GLX: nothing here uses GL (the program draws in memory), and with it
# the server loaded a GL driver first: about a second, and twice the CPU,
# before every run could start.
Xvfb ${TW_XVFB_DISPLAY:+:$TW_XVFB_DISPLAY} -displayfd 5 -extension GLX -screen 0 ${TW_XVFB_SCREEN:-1280x1024x24} -nolisten tcp -noreset 5>display.txt 2>xvfb.txt &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
waited=0
until [ -s display.txt ]; do
    waited=$((waited + 1))
    [ $waited -lt 300 ] && kill -0 $xvfb 2>/dev/null || { echo "no X server" >>steps.txt; exit 5; }
    sleep 0.1
done
DISPLAY=:$(head -n 1 display.txt)
export DISPLAY
stamp display
# The program with its home, settings, window texts and errors named with the
# suffix given, the paint self-check's report in the file named (if one is),
# and the command line given (if one is). The driver's pipes to its helper
# stay the driver's.
# TW_ADDRESS_SPACE_KB bounds the program's address space (none of the
# harness's own), as a machine with little memory would.
start() {
    mkdir -p "$folder/home$1"
    (
        [ -z "$TW_ADDRESS_SPACE_KB" ] || ulimit -v "$TW_ADDRESS_SPACE_KB" || exit 6
        exec env -u TARNWICK_DISPLAY -u WAYLAND_DISPLAY -u TARNWICK_SCREENSHOT -u TARNWICK_PAINT_CHECK \
            TARNWICK_HOME="$folder/home$1" TARNWICK_REGISTRY="$folder/registry$1.reg" \
            TARNWICK_WINDOW_TEXTS="$folder/texts$1.txt" ${2:+"TARNWICK_PAINT_CHECK=$folder/$2"} \
            "$program" ${3:+"$3"}
    ) 2>"$folder/errors$1.txt" 7>&- 8<&- &
}
# Another copy with the first one's home and settings: only its window texts
# and errors are its own.
start_twin() {
    env -u TARNWICK_DISPLAY -u WAYLAND_DISPLAY -u TARNWICK_SCREENSHOT -u TARNWICK_PAINT_CHECK \
        TARNWICK_HOME="$folder/home" TARNWICK_REGISTRY="$folder/registry.reg" \
        TARNWICK_WINDOW_TEXTS="$folder/texts2.txt" "$program" 2>"$folder/errors2.txt" 7>&- 8<&- &
}
start "" paint.txt "$TW_PROGRAM_FILE"
pid=$!
stamp program
second=
trap 'kill $xvfb 2>/dev/null; [ -z "$second" ] || kill -9 $second 2>/dev/null' EXIT
stop() {
    echo "$1" >>steps.txt
    xwd -root -silent -out stopped.xwd; cp texts.txt texts-stopped.txt
    # Where the program was: each of its threads' stacks, when a debugger is
    # at hand. A hang seen only on a loaded machine is told by these.
    if kill -0 "$pid" 2>/dev/null && command -v gdb >/dev/null; then
        timeout 120 gdb -p "$pid" -batch -ex 'thread apply all bt' >stacks.txt 2>&1
    fi
    # A stopped program may ask to save its windows and wait for an answer
    # nobody gives: after a moment it is ended outright.
    kill "$pid" 2>/dev/null
    waited=0
    while kill -0 "$pid" 2>/dev/null && [ $waited -lt 30 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    kill -9 "$pid" 2>/dev/null
    wait "$pid"
    echo killed >exit.txt
    exit 4
}
# The helper (desktopclose/DesktopDriver.cpp) sends the input, looks for the
# window, waits on the texts and takes the pictures, all in one process for
# the whole run, each step a line to it and an answer back through a pair of
# pipes. Its waits count time: on a loaded machine looks polled every tenth
# took a few times their tenth, so it allows two and a half times as long.
# A later run in the same folder finds the last one's pipes there.
rm -f steps.pipe answers.pipe
mkfifo steps.pipe answers.pipe || stop "no pipes to the driver's helper"
"$helper" $(( ${TW_WAIT_TRIES:-600} * 5 / 2 )) "${TW_SETTLE_ALIKE:-1}" <steps.pipe >answers.pipe &
helper_pid=$!
trap 'kill $xvfb $helper_pid 2>/dev/null; [ -z "$second" ] || kill -9 $second 2>/dev/null' EXIT
exec 7>steps.pipe 8<answers.pipe
# A helper that has ended takes no more steps.
trap 'stop "the driver'"'"'s helper has ended"' PIPE
# A step or request to the helper; its answer in $answer ("ok", then what
# the program has counted of the input so far if all of it is counted).
ask() {
    printf '%s\n' "$1" >&7 && read -r answer <&8 || answer="fail the driver's helper has ended"
    [ "${answer%% *}" = ok ]
}
# Keys and text the helper finds no key for on the layout (or after another
# layout was set, whose keys it does not look up), sent by xdotool instead;
# the program's count of them is not known then. xdotool binds a spare key to
# a letter the layout lacks and takes it back after the key: at 60 ms a key
# the program reads the binding in time on a loaded machine too.
xdotool_input() {
    case $1 in
    key) xdotool key --delay 40 $2 ;;
    type) xdotool type --delay 60 -- "$2" ;;
    esac
    ask uncounted
}
ask "pid $pid"
ask window || stop "${answer#fail }"
stamp window
layout=
for step in "$@"; do
    what=${step%% *}
    arg=${step#* }
    answer=ok
    case $what in
    key|type)
        if [ -n "$layout" ]; then
            xdotool_input "$what" "$arg"
        elif ! ask "$step" && [ "$answer" = unmapped ]; then
            xdotool_input "$what" "$arg"
        fi ;;
    typeat) xdotool type --delay "${arg%% *}" -- "${arg#* }"; ask uncounted ;;
    clip) "$TW_CLIPBOARD" "$arg" || stop "could not put text on the clipboard" ;;
    clipfile) "$TW_CLIPBOARD" --file "$arg" || stop "could not put the file's text on the clipboard" ;;
    paste) "$TW_CLIPBOARD" --paste "$arg" || stop "no text came from the clipboard" ;;
    pasteleave) "$TW_CLIPBOARD" --leave-after "$arg" || stop "could not ask for the clipboard" ;;
    drop) "$TW_DROP" $arg || stop "the drop was not taken" ;;
    save) cp texts.txt "$arg" || stop "could not save the texts" ;;
    layout) setxkbmap $arg || stop "no keyboard layout $arg"; layout=$arg; ask uncounted ;;
    xquit) kill $xvfb; wait $xvfb 2>/dev/null ;;
    second) start 2; second=$!; ask "second $second" ;;
    twin) start_twin; second=$!; ask "second $second" ;;
    *) ask "$step" ;;
    esac
    [ "${answer%% *}" = ok ] || stop "${answer#fail }"
    echo "$step" >>steps.txt
    echo "after: $step" >>paint.txt
    stamp "$step${answer#ok}"
done
! ask alive || stop "still running after the last step"
wait "$pid"
echo $? >exit.txt
stamp exit
)";

// The address checker's build runs the program several times slower: each
// wait for a state and the run's own bound stretch with it, so a loaded
// machine does not pass for a hang.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowBuildFactor = 3;
#else
constexpr int kSlowBuildFactor = 1;
#endif

// A file's bytes mapped in place: a screenshot copied into a string first
// spent most of its reading faulting in and zeroing fresh memory.
class DesktopMappedFile {
public:
    explicit DesktopMappedFile(const fs::path& path)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd >= 0 && ::fstat(fd, &info) == 0 && info.st_size > 0) {
            void* at = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            if (at != MAP_FAILED) {
                data_ = static_cast<const char*>(at);
                size_ = size_t(info.st_size);
            }
        }
        if (fd >= 0)
            ::close(fd);
    }
    ~DesktopMappedFile()
    {
        if (data_ != nullptr)
            ::munmap(const_cast<char*>(data_), size_);
    }
    DesktopMappedFile(const DesktopMappedFile&) = delete;
    DesktopMappedFile& operator=(const DesktopMappedFile&) = delete;
    std::string_view Bytes() const { return {data_ == nullptr ? "" : data_, size_}; }

private:
    const char* data_ = nullptr;
    size_t size_ = 0;
};

// An XWD screenshot of a 24- or 32-bit screen, enough to count colours.
struct DesktopShot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB

    static DesktopShot Read(const fs::path& path)
    {
        DesktopShot shot;
        const DesktopMappedFile file(path);
        const std::string_view bytes = file.Bytes();
        if (bytes.size() < 100)
            return shot;
        auto field = [&](size_t index) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + index * 4;
            return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
        };
        const uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7);
        const uint32_t bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
        // Four bytes a pixel, or three where the server packs them so.
        if (bitsPerPixel != 32 && bitsPerPixel != 24)
            return shot;
        const uint32_t bytesPerPixel = bitsPerPixel / 8;
        const size_t start = size_t(headerSize) + size_t(colours) * 12;
        if (bytes.size() < start + size_t(bytesPerLine) * height)
            return shot;
        shot.width = int(width);
        shot.height = int(height);
        // Sized once and filled row by row: pushed a pixel at a time, the
        // vector's growing copied and faulted in most of a shot's reading.
        shot.pixels.resize(size_t(width) * height);
        uint32_t* out = shot.pixels.data();
        for (uint32_t y = 0; y < height; ++y) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + start + size_t(y) * bytesPerLine;
            if (byteOrder == 0) {
                for (uint32_t x = 0; x < width; ++x, p += bytesPerPixel)
                    *out++ = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
            } else {
                for (uint32_t x = 0; x < width; ++x, p += bytesPerPixel) {
                    const unsigned char* last = p + bytesPerPixel - 1;
                    *out++ = uint32_t(last[0]) | uint32_t(last[-1]) << 8 | uint32_t(last[-2]) << 16;
                }
            }
        }
        return shot;
    }
    // The pixels of the area [left, right) x [top, bottom), row by row.
    std::vector<uint32_t> Area(int left, int top, int right, int bottom) const
    {
        std::vector<uint32_t> area;
        for (int y = std::max(0, top); y < std::min(height, bottom); ++y)
            for (int x = std::max(0, left); x < std::min(width, right); ++x)
                area.push_back(pixels[size_t(y) * size_t(width) + size_t(x)]);
        return area;
    }
    // Pixels of the area that are coloured, not one of the greys of a
    // disabled button, a bar or a frame.
    int CountColoured(int left, int top, int right, int bottom) const
    {
        int count = 0;
        for (uint32_t pixel : Area(left, top, right, bottom)) {
            const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF), b = int(pixel & 0xFF);
            count += std::max({r, g, b}) - std::min({r, g, b}) > 60;
        }
        return count;
    }
    int Count(uint32_t rgb) const
    {
        int count = 0;
        for (uint32_t pixel : pixels)
            count += pixel == rgb;
        return count;
    }
    // Pixels of the area [left, right) x [top, bottom) within `tolerance` of
    // the colour in every channel: text is smoothed, so few of its pixels
    // are the exact colour.
    int CountNear(uint32_t rgb, int tolerance, int left, int top, int right, int bottom) const
    {
        auto channel = [](uint32_t value, int shift) { return int(value >> shift & 0xFF); };
        int count = 0;
        for (int y = std::max(0, top); y < std::min(height, bottom); ++y) {
            for (int x = std::max(0, left); x < std::min(width, right); ++x) {
                const uint32_t pixel = pixels[size_t(y) * size_t(width) + size_t(x)];
                bool near = true;
                for (int shift : {0, 8, 16})
                    near = near && std::abs(channel(pixel, shift) - channel(rgb, shift)) <= tolerance;
                count += near;
            }
        }
        return count;
    }
};

// The classic look's active caption: a window of ours drawn on the X screen.
constexpr uint32_t kActiveCaption = 0x0A246A;

struct DesktopRun {
    std::string exit;    // the program's exit code, or "killed"
    std::string steps;   // the steps done, and where it stopped
    std::string texts;   // the window texts as the program last wrote them
    std::string errors;  // the program's stderr
    std::string paint;   // the paint self-check's report, with the steps between
    std::string stacks;  // the program's threads' stacks where a stop found it running
};

// Whether a difference found by the paint self-check fails the run.
constexpr bool kPaintDifferencesFail = true;

// The paint self-check's findings, each with the step it followed.
inline std::vector<std::string> PaintFaults(const DesktopRun& run)
{
    std::vector<std::string> faults;
    std::istringstream lines(run.paint);
    std::string step = "start";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("after: ", 0) == 0)
            step = line.substr(7);
        else if (line.rfind("paint check: ", 0) == 0)
            faults.push_back(line + "  [after: " + step + "]");
    }
    return faults;
}

class DesktopHarnessTest : public ::testing::Test {
protected:
    // Looked up in PATH here: a shell for each cost about half a second of a
    // loaded machine's time before every journey.
    static bool Installed(const std::string& tool)
    {
        const char* path = std::getenv("PATH");
        std::istringstream folders(path != nullptr ? path : "");
        for (std::string each; std::getline(folders, each, ':');) {
            const fs::path file = fs::path(each.empty() ? "." : each) / tool;
            std::error_code error;
            if (fs::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0)
                return true;
        }
        return false;
    }

    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool", "xwd"})
            if (!Installed(tool))
                GTEST_SKIP() << tool << " is not installed";
#ifndef TW_DESKTOP_DRIVER_EXE
        GTEST_SKIP() << "the desktop driver's helper was not built (no X11 or XTest library)";
#endif
        folder = fs::absolute(fs::path("run-desktop-") += ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder / "home");
    }

    static std::string Quoted(const std::string& text)
    {
        std::string quoted = "'";
        for (char ch : text)
            quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
        return quoted + "'";
    }

    DesktopRun Run(const std::vector<std::string>& steps)
    {
        const fs::path driver = folder / "drive.sh";
        std::ofstream(driver) << kDesktopDriver;
        std::string command = "TW_ADDRESS_SPACE_KB=" + (addressSpaceKb > 0 ? std::to_string(addressSpaceKb) : "") +
                              " TW_WAIT_TRIES=" + std::to_string(600 * kSlowBuildFactor) +
                              " TW_SETTLE_ALIKE=" + std::to_string(kSlowBuildFactor == 1 ? 1 : 10) + " timeout " +
                              std::to_string(300 * kSlowBuildFactor) + " sh " + Quoted(driver.string()) + " " +
                              Quoted(folder.string()) + " " + Quoted(TW_TARNWICK_EXE) + " ";
#ifdef TW_DESKTOP_DRIVER_EXE
        command += Quoted(TW_DESKTOP_DRIVER_EXE);
#endif
#ifdef TW_DESKTOP_CLIPBOARD_EXE
        command = "TW_CLIPBOARD=" + Quoted(TW_DESKTOP_CLIPBOARD_EXE) + " " + command;
#endif
#ifdef TW_DESKTOP_DROP_EXE
        command = "TW_DROP=" + Quoted(TW_DESKTOP_DROP_EXE) + " " + command;
#endif
        for (const std::string& step : steps)
            command += " " + Quoted(step);
        command += " >" + Quoted((folder / "driver.txt").string()) + " 2>&1";
        fs::remove(folder / "stacks.txt");  // a stop of an earlier run in this folder
        std::system(command.c_str());
        DesktopRun run;
        run.exit = DesktopFileText(folder / "exit.txt");
        run.steps = DesktopFileText(folder / "steps.txt");
        run.texts = DesktopFileText(folder / "texts.txt");
        run.errors = DesktopFileText(folder / "errors.txt") + DesktopFileText(folder / "driver.txt");
        run.paint = DesktopFileText(folder / "paint.txt");
        run.stacks = DesktopFileText(folder / "stacks.txt");
        std::string faults;
        for (const std::string& fault : PaintFaults(run))
            faults += fault + "\n";
        if (!faults.empty()) {
            if (kPaintDifferencesFail)
                ADD_FAILURE() << "the screen differs from a fresh paint:\n" << faults;
            else
                std::cerr << "the screen differs from a fresh paint:\n" << faults;
        }
        return run;
    }

    // A later run in the same home folder starts with fresh records.
    void ForgetRun()
    {
        for (const char* name : {"steps.txt", "exit.txt", "texts.txt", "display.txt", "paint.txt"})
            fs::remove(folder / name);
    }

    // A fresh home in the look named (none: the classic one): the program run
    // once to make it, then its settings left holding only the look and the
    // options named switched on. Declared here, defined below WriteLookSettings.
    void FreshHomeInLook(const char* look, const std::vector<std::string>& switchedOn = {});

    // The screenshot is the X screen's, with the active window of ours on it.
    void ExpectOnScreen(const char* name) const
    {
        const DesktopShot shot = DesktopShot::Read(folder / name);
        EXPECT_EQ(1280, shot.width) << name;
        EXPECT_GT(shot.Count(kActiveCaption), 20) << name << ": the active window is on the X screen";
    }

    fs::path folder;
    // The program's address space in kilobytes, 0 for no bound. The address
    // checker's build reserves terabytes for its own use, and runs unbound.
    long addressSpaceKb = 0;
};

// A settings file holding only the look: the option named selected (0), the
// ones the frame asks about before it not (-1); then the options named on (1).
inline void WriteLookSettings(const fs::path& file, const std::string& look,
                              const std::vector<std::string>& switchedOn = {})
{
    std::ofstream out(file);
    out << "<CURRENT_USER>\n<SOFTWARE>\n<Corvane>\n<Tarnwick>\n<Settings>\n";
    auto option = [&out](const std::string& key, const char* value) {
        out << "<" << key << ">\n<EnvironmentGeneral>\"" << value << "\"</EnvironmentGeneral>\n</" << key << ">\n";
    };
    for (const char* lookOption : {"APPLookVS", "APPLookNet", "APPLookOff2003"}) {
        const bool chosen = look == lookOption;
        option(lookOption, chosen ? "0" : "-1");
        if (chosen)
            break;
    }
    for (const std::string& key : switchedOn)
        option(key, "1");
    out << "</Settings>\n</Tarnwick>\n</Corvane>\n</SOFTWARE>\n</CURRENT_USER>\n";
}

inline std::string Report(const DesktopRun& run)
{
    return "steps done:\n" + run.steps + "texts:\n" + run.texts + "errors:\n" + run.errors +
           (run.stacks.empty() ? std::string() : "the program's stacks:\n" + run.stacks);
}

// The logon and the first query.
inline const std::vector<std::string> kLogOn = {
    "see   Connect",  // the logon dialog's button: the dialog is up
    "key Return",
    "see query window: (embedded) - Untitled_1 - (New Query)",
    "see active: Tutorial...",  // a fresh home shows the Tutorial over it
    "key Escape",
    "gone window: Tutorial...",
};

// The logon of a later start in the same home: no Tutorial then.
inline const std::vector<std::string> kLogOnAgain = {
    "see   Connect",
    "key Return",
    "see query window: (embedded) - Untitled_1 - (New Query)",
};

// The logon turned to SQL Server Authentication with a wrong password for
// sa: the server's refusal is up.
inline const std::vector<std::string> kWrongSaPassword = {
    "see   Connect",
    "key alt+q",
    "key alt+l",
    "type sa",
    "key alt+p",
    "type wrong",
    "key Return",
    "see   Login failed for user 'sa'.",
};

// Large Icons switched over on the customise sheet's Options page, the
// sheet closed again.
inline const std::vector<std::string> kToggleLargeIcons = {
    "key alt+t",
    "see window: ",  // the Tools menu is up
    "key c",
    "see active: Customize",
    "key ctrl+shift+Tab",  // the last page: Options
    "see   &Large Icons",
    "key alt+l",
    "key Escape",
    "gone window: Customize",
};

// From the object tree: TarnSample, its User Table folder, Design on the table.
inline std::vector<std::string> DesignFromTree(const std::string& table)
{
    return {
        "clickrow TarnSample",  // in the object tree
        "key Right",
        "key Down Right",  // its User Table folder, open
        "key Down",
        "rclickrow TarnSample > User Table > " + table,
        "shot popup.xwd",   // the popup up, the screen settled
        "clickmenu 47 65",  // Design
    };
}
inline const std::vector<std::string> kDesignCustomers = DesignFromTree("dbo.Customers");

// The screen shot and the window texts saved under the name, then the end.
inline std::vector<std::string> ShotAndEnd(const std::string& name)
{
    return {"shot " + name + ".xwd", "save " + name + ".txt", "close", "end"};
}

// The program closed with a typed batch, its question to keep it answered No.
inline const std::vector<std::string> kCloseUnsaved = {"close", "see   &No", "key n", "end"};

// The About box, brought up by the steps before, shot as about.xwd and
// closed by Escape; then the program ended.
inline const std::vector<std::string> kAboutShotThenEnd = {
    "see active: About Tarnwick",
    "shot about.xwd",
    "key Escape",
    "gone active: About Tarnwick",
    "close",
    "end",
};

inline std::vector<std::string> Steps(std::vector<std::string> first, const std::vector<std::string>& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// The lists one after the other, for a journey put together from several.
inline std::vector<std::string> Steps(std::initializer_list<std::vector<std::string>> lists)
{
    std::vector<std::string> all;
    for (const std::vector<std::string>& list : lists)
        all.insert(all.end(), list.begin(), list.end());
    return all;
}

inline void DesktopHarnessTest::FreshHomeInLook(const char* look, const std::vector<std::string>& switchedOn)
{
    for (const char* name : {"steps.txt", "exit.txt", "texts.txt", "display.txt", "paint.txt", "registry.reg"})
        fs::remove(folder / name);
    fs::remove_all(folder / "home");
    fs::create_directories(folder / "home");
    if (look == nullptr)
        return;
    const DesktopRun made = Run(Steps(kLogOn, {"close", "end"}));
    ASSERT_EQ("0\n", made.exit) << Report(made);
    fs::remove(folder / "home" / "data" / "PosImg.dat");
    WriteLookSettings(folder / "home" / "data" / "PosImg.dat", look, switchedOn);
    ForgetRun();
}

// Disconnect All (Alt+F4), then the desktop closes the program; the second
// list answers No to keeping the typed batch.
inline const std::vector<std::string> kDisconnectAndClose = {
    "key alt+F4",
    "see connections: Total # of connections: 0",
    "close",
    "end",
};
inline const std::vector<std::string> kDisconnectUnsavedAndClose = Steps({"key alt+F4", "see   &No", "key n"},
                                                                  {kDisconnectAndClose.begin() + 1,
                                                                   kDisconnectAndClose.end()});

// Text put into the focused editor as a user who has it at hand does: copied
// in another program and pasted, all at once, until the editor's row is that
// text. Typed a key at a time, a statement that only had to be there cost a
// journey a second or two.
inline std::vector<std::string> PastedText(const std::string& text)
{
    return {"clip " + text, "key ctrl+v", "see text: " + text};
}

// A table of its own made in the query window by the statement, then the
// designer on it from the object tree, drawn.
inline std::vector<std::string> DesignOwnTable(const std::string& create, const std::string& table)
{
    return Steps(Steps(Steps(Steps({"click 640 300"}, PastedText(create)), {"key F5",
                        "see query status: Query batch completed | Results Grid #0 of 0; 0 row(s); 0 col(s)"}),
                       DesignFromTree(table)),
                 // Drawn before the next click: the designer fills its rows
                 // and bars once it is in front.
                 {"see document in front: Table Designer - " + table, "shot designer.xwd"});
}

// A designer's Save question on the table answered Yes, and its word that the
// changes were saved closed.
inline std::vector<std::string> SaveAnsweredYes(const std::string& table)
{
    return {"see   Apply these changes to " + table + "?",  "key y",
            "gone   Apply these changes to " + table + "?", "see   The changes to " + table + " were saved.",
            "key Return",                                   "gone   The changes to " + table + " were saved."};
}

// Back in the query window by its tab at that place (the window named so), the
// catalogue asked with the query typed over its text; its grid shows the rows.
// Then the program closed, the query (its window titled by its start) not saved.
inline std::vector<std::string> AskTheCatalogueAndEnd(const std::string& tab, const std::string& window,
                                                      const std::string& query, const std::vector<std::string>& rows,
                                                      const std::string& titled)
{
    std::vector<std::string> steps = Steps(Steps({
        "click " + tab,
        "see document in front: " + window,
        "click 640 300",
        "key ctrl+a",
    }, PastedText(query)), {"key F5"});
    for (const std::string& row : rows)
        steps.push_back("see grid: " + row);
    for (const std::string& step : {std::string("shot catalogue.xwd"), std::string("close"),
                                     "see   Save changes to (embedded) - Untitled_1 - (" + titled + ")?",
                                     std::string("key n"), std::string("end")})
        steps.push_back(step);
    return steps;
}

// Ctrl+O, the script's path typed into the Open dialog: its query window is up.
inline std::vector<std::string> OpenScript(const fs::path& script)
{
    return {"key ctrl+o", "see active: Open", "type " + script.string(), "key Return",
            "see query window: (embedded) - " + script.filename().string()};
}

// The window in front, never saved, saved by Ctrl+S under the name of a
// script that exists (another window may hold it), its replacement agreed to.
inline std::vector<std::string> SaveOverScript(const fs::path& script)
{
    return {"key Escape",
            "key ctrl+s",
            "see active: Save As",
            "key ctrl+a",
            "type " + script.string(),
            "key Return",
            "see   " + script.filename().string() + " already exists. Do you want to replace it?",
            "key y",
            "gone active: Save As"};
}

// A window's place on the screen as the window texts give it, at the end of
// its line ("L,T W x H"); top -1 where no line gave one.
struct ShownPlace {
    int left = -1, top = -1, width = -1, height = -1;
    int Right() const { return left + width; }   // exclusive
    int Bottom() const { return top + height; }  // exclusive
};

inline ShownPlace PlaceAtLineEnd(const std::string& line)
{
    ShownPlace place;
    const size_t comma = line.rfind(',');
    const size_t start = comma == std::string::npos ? std::string::npos : line.rfind(' ', comma);
    if (start == std::string::npos ||
        std::sscanf(line.c_str() + start + 1, "%d,%d %d x %d", &place.left, &place.top, &place.width, &place.height) != 4)
        return {};
    return place;
}

// The place on the first line of the saved window texts that begins so
// ("menu bar: ", "pane: Object ", "toolbar: Standard ").
inline ShownPlace PlaceIn(const fs::path& texts, const std::string& start)
{
    std::istringstream lines(DesktopFileText(texts));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(start, 0) == 0)
            return PlaceAtLineEnd(line);
    return {};
}

// Where the menu bar and the toolbars end, in a layout that docks them all
// in rows at the top (as a fresh home does): the lowest bottom edge among
// them; the panes' docks begin there. -1 when the texts name none.
inline int BarsBottom(const fs::path& texts)
{
    int bottom = -1;
    std::istringstream lines(DesktopFileText(texts));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("menu bar: ", 0) != 0 && line.rfind("toolbar: ", 0) != 0)
            continue;
        const ShownPlace place = PlaceAtLineEnd(line);
        if (place.top >= 0)
            bottom = std::max(bottom, place.Bottom());
    }
    return bottom;
}

// Where a window drawn over the others sits on the screen: the area where a
// screenshot with it differs from one without it (taken before it opened or
// after it closed). The longest band of rows that differ, and in it the
// columns that differ in at least half its rows, so a blinking caret or a
// changed status text elsewhere does not count. Empty when they are alike.
struct DesktopArea {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    bool Empty() const { return right <= left || bottom <= top; }
    int CentreX() const { return (left + right) / 2; }
    int CentreY() const { return (top + bottom) / 2; }
};

inline DesktopArea ShownArea(const DesktopShot& with, const DesktopShot& without)
{
    DesktopArea area;
    if (with.width != without.width || with.height != without.height || with.pixels.empty())
        return area;
    auto differs = [&](int x, int y) {
        const size_t at = size_t(y) * size_t(with.width) + size_t(x);
        return with.pixels[at] != without.pixels[at];
    };
    int bandTop = 0, bandRows = 0, runTop = 0, runRows = 0;
    for (int y = 0; y <= with.height; ++y) {
        int count = 0;
        for (int x = 0; y < with.height && x < with.width && count < 3; ++x)
            count += differs(x, y);
        if (count >= 3) {
            runTop = runRows == 0 ? y : runTop;
            ++runRows;
            continue;
        }
        if (runRows > bandRows)
            bandTop = runTop, bandRows = runRows;
        runRows = 0;
    }
    if (bandRows == 0)
        return area;
    std::vector<int> columns(size_t(with.width), 0);
    for (int y = bandTop; y < bandTop + bandRows; ++y)
        for (int x = 0; x < with.width; ++x)
            columns[size_t(x)] += differs(x, y);
    for (int x = 0; x < with.width; ++x) {
        if (columns[size_t(x)] * 2 < bandRows)
            continue;
        if (area.right == 0)
            area.left = x;
        area.right = x + 1;
    }
    if (area.right > 0) {
        area.top = bandTop;
        area.bottom = bandTop + bandRows;
    }
    return area;
}

// The paint self-check found nothing on the whole run.
inline void ExpectPaintClean(const DesktopRun& run)
{
    const std::vector<std::string> faults = PaintFaults(run);
    EXPECT_TRUE(faults.empty()) << faults.size() << " areas differ from a fresh paint, first: "
                                << (faults.empty() ? std::string() : faults.front());
}

// Fixtures that reach the same home again and again (the one the first run
// makes, once for each look they go through; one a user arranged, once for
// each later run that starts from it): the first time a run makes it, and
// each later time the home gets a copy of what that run left, files and
// settings alike, instead of starting the program once more to make the same.
class DesktopMadeHomeTest : public DesktopHarnessTest {
protected:
    // The home and its settings as they are now, kept under that name.
    void KeepHome(const std::string& name)
    {
        const fs::path kept = folder / ("kept-" + name);
        fs::remove_all(kept);
        fs::create_directories(kept);
        fs::copy(folder / "home", kept / "home", fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        if (fs::exists(folder / "registry.reg"))
            fs::copy_file(folder / "registry.reg", kept / "registry.reg");
    }

    // The home kept under that name laid anew, the last run's records gone;
    // false when none is kept so.
    bool HomeKeptAs(const std::string& name)
    {
        const fs::path kept = folder / ("kept-" + name);
        if (!fs::exists(kept / "home"))
            return false;
        for (const char* record : {"steps.txt", "exit.txt", "texts.txt", "display.txt", "paint.txt", "registry.reg"})
            fs::remove(folder / record);
        fs::remove_all(folder / "home");
        fs::copy(kept / "home", folder / "home", fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        if (fs::exists(kept / "registry.reg"))
            fs::copy_file(kept / "registry.reg", folder / "registry.reg");
        return true;
    }

    // A home as the first run leaves it, its layout and options forgotten
    // (their settings file gone), the look written in their place when one
    // is named.
    void MadeHome(const char* look)
    {
        if (!HomeKeptAs("made")) {
            FreshHomeInLook(nullptr);
            const DesktopRun made = Run(Steps(kLogOn, {"close", "end"}));
            ASSERT_EQ("0\n", made.exit) << Report(made);
            KeepHome("made");
            ForgetRun();
        }
        ASSERT_TRUE(fs::remove(folder / "home" / "data" / "PosImg.dat"));
        if (look != nullptr)
            WriteLookSettings(folder / "home" / "data" / "PosImg.dat", look);
    }

    // As FreshHomeInLook: an empty home for the classic look, a made one
    // holding only the look's setting for another.
    void HomeInLook(const char* look)
    {
        if (look == nullptr)
            FreshHomeInLook(nullptr);
        else
            MadeHome(look);
    }
};

}  // namespace tw::desktoptest
