// The real program on an X desktop (xvfb-run, through SDL) driven by real
// keystrokes from xdotool, as a user drives it. The program writes its
// window texts whenever they change (TARNWICK_WINDOW_TEXTS); the driver waits
// on those texts, each wait bounded, never on fixed pauses, and the test
// reads them, the exit code and X screenshots afterwards.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string DesktopFileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool DesktopHasLine(const std::string& text, const std::string& line)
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
//   key <keys>   xdotool key (for example "alt+F4", "Return")
//   type <text>  xdotool type
//   click <x> <y> a left click there (the program's screen fills the X screen)
//   rclick <x> <y> a right click there
//   shot <name>  an X screenshot of the whole screen (xwd) into the folder,
//                taken again until two in a row are alike (the screen settled),
//                twenty at most
//   close        the desktop closes the program's window (WM_DELETE_WINDOW)
//   end          wait until the program has ended
// Each step done is appended to steps.txt; a wait that runs out says so there,
// the program is killed and the driver stops. exit.txt gets the exit code.
constexpr const char kDesktopDriver[] = R"(#!/bin/sh
folder=$1 program=$2 closer=$3
shift 3
cd "$folder" || exit 3
env -u TARNWICK_DISPLAY -u WAYLAND_DISPLAY -u TARNWICK_SCREENSHOT TARNWICK_HOME="$folder/home" \
    TARNWICK_REGISTRY="$folder/registry.reg" TARNWICK_WINDOW_TEXTS="$folder/texts.txt" \
    "$program" 2>"$folder/errors.txt" &
pid=$!
stop() {
    echo "$1" >>steps.txt
    kill "$pid" 2>/dev/null
    wait "$pid"
    echo killed >exit.txt
    exit 4
}
# Up to 60 s for a state: starting on a loaded machine can be slow.
until_true() {
    tries=0
    while ! "$@"; do
        tries=$((tries + 1))
        [ $tries -lt 600 ] || return 1
        kill -0 "$pid" 2>/dev/null || [ "$1" = ended ] || return 1
        sleep 0.1
    done
}
seen() { grep -qxF -- "$1" texts.txt 2>/dev/null; }
not_seen() { ! seen "$1"; }
ended() { ! kill -0 "$pid" 2>/dev/null; }
# A screenshot once the screen has stopped changing: two in a row alike, or
# the twentieth (a blinking caret may never let two be alike).
shots=0
settled() {
    xwd -root -silent -out "$1.next" || return 1
    shots=$((shots + 1))
    if [ -f "$1" ] && { [ $shots -ge 20 ] || cmp -s "$1" "$1.next"; }; then
        mv -f "$1.next" "$1"
        shots=0
        return 0
    fi
    mv -f "$1.next" "$1"
    return 1
}
# Windows come and go while the program starts; a search may trip over one.
found() {
    window=$(xdotool search --name '^Tarnwick$' 2>/dev/null | head -n 1)
    [ -n "$window" ]
}
until_true found || stop "no window on the desktop"
xdotool windowfocus --sync "$window"
for step in "$@"; do
    what=${step%% *}
    arg=${step#* }
    case $what in
    see) until_true seen "$arg" || stop "timed out: $step" ;;
    gone) until_true not_seen "$arg" || stop "timed out: $step" ;;
    key) xdotool key --delay 40 $arg ;;
    type) xdotool type --delay 20 -- "$arg" ;;
    click) xdotool mousemove --sync $arg click 1 ;;
    rclick) xdotool mousemove --sync $arg click 3 ;;
    shot) until_true settled "$arg" || stop "timed out: $step" ;;
    close) "$closer" "$window" || stop "could not close the window" ;;
    end) until_true ended || stop "timed out: $step" ;;
    esac
    echo "$step" >>steps.txt
done
ended || stop "still running after the last step"
wait "$pid"
echo $? >exit.txt
)";

// An XWD screenshot of a 24- or 32-bit screen, enough to count colours.
struct DesktopShot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB

    static DesktopShot Read(const fs::path& path)
    {
        DesktopShot shot;
        const std::string bytes = DesktopFileText(path);
        if (bytes.size() < 100)
            return shot;
        auto field = [&](size_t index) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + index * 4;
            return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
        };
        const uint32_t headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7);
        const uint32_t bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
        if (bitsPerPixel != 32)
            return shot;
        const size_t start = size_t(headerSize) + size_t(colours) * 12;
        if (bytes.size() < start + size_t(bytesPerLine) * height)
            return shot;
        shot.width = int(width);
        shot.height = int(height);
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + start + y * bytesPerLine + x * 4;
                const uint32_t value = byteOrder == 0 ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16
                                                      : uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16;
                shot.pixels.push_back(value & 0xFFFFFF);
            }
        }
        return shot;
    }
    int Count(uint32_t rgb) const
    {
        int count = 0;
        for (uint32_t pixel : pixels)
            count += pixel == rgb;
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
};

class DesktopRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is not installed";
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xdotool is not installed";
        if (std::system("command -v xwd >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xwd is not installed";
#ifndef TW_DESKTOP_CLOSE_EXE
        GTEST_SKIP() << "the desktop-close helper was not built (no X11 library)";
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
        // One X server at a time: xvfb-run -a can hand two runs started together
        // the same display number. Every test process works in a folder of its
        // own, so the lock is the program's folder.
        std::string command = "flock " + Quoted(fs::path(TW_TARNWICK_EXE).parent_path().string()) +
                              " timeout 300 xvfb-run -a -s '-screen 0 1280x1024x24' sh " + Quoted(driver.string()) +
                              " " + Quoted(folder.string()) + " " + Quoted(TW_TARNWICK_EXE) + " ";
#ifdef TW_DESKTOP_CLOSE_EXE
        command += Quoted(TW_DESKTOP_CLOSE_EXE);
#endif
        for (const std::string& step : steps)
            command += " " + Quoted(step);
        command += " >" + Quoted((folder / "driver.txt").string()) + " 2>&1";
        std::system(command.c_str());
        DesktopRun run;
        run.exit = DesktopFileText(folder / "exit.txt");
        run.steps = DesktopFileText(folder / "steps.txt");
        run.texts = DesktopFileText(folder / "texts.txt");
        run.errors = DesktopFileText(folder / "errors.txt") + DesktopFileText(folder / "driver.txt");
        return run;
    }

    fs::path folder;
};

std::string Report(const DesktopRun& run)
{
    return "steps done:\n" + run.steps + "texts:\n" + run.texts + "errors:\n" + run.errors;
}

// The logon and the first query.
const std::vector<std::string> kLogOn = {
    "see   Connect",  // the logon dialog's button: the dialog is up
    "key Return",
    "see query window: (embedded) - Untitled_1 - (New Query)",
    "see active: Tutorial...",  // a fresh home shows the Tutorial over it
    "key Escape",
    "gone window: Tutorial...",
};

std::vector<std::string> Steps(std::vector<std::string> first, const std::vector<std::string>& then)
{
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// A newcomer's first minutes: Enter connects, a typed batch runs with F5 and
// its rows show; Alt+F4 is the program's Disconnect All (its menu says so),
// so every query window closes, after the question on the typed batch, and
// the main window stays; the desktop's close (the window manager's Alt+F4 or
// close box) then ends the program, which leaves its profile and settings.
TEST_F(DesktopRunTest, EnterConnectsF5RunsAltF4DisconnectsAllAndTheDesktopCloseEnds)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "click 640 300",  // into the Batch editor, the middle of the maximised query window
        "type select CustomerID, City from Customers where CustomerID <= 2 order by CustomerID",
        "key F5",
        "see grid: 2 | Madrid",
        "shot query.xwd",
        "key alt+F4",
        "see   &No",  // the typed batch is not kept
        "key n",
        "see connections: Total # of connections: 0",
        "gone query window: (embedded) - Untitled_1 - (New Query)",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_TRUE(DesktopHasLine(run.texts, "main: Tarnwick")) << Report(run);
    EXPECT_FALSE(DesktopHasLine(run.texts, "query window: (embedded) - Untitled_1 - (New Query)")) << Report(run);
    EXPECT_TRUE(fs::exists(folder / "home" / "data" / "ProData.dat"));
    EXPECT_TRUE(fs::exists(folder / "home" / "data" / "PosImg.dat"));

    const DesktopShot shot = DesktopShot::Read(folder / "query.xwd");
    EXPECT_EQ(1280, shot.width);
    EXPECT_EQ(1024, shot.height);
    EXPECT_GT(shot.Count(kActiveCaption), 500) << "the program's windows are on the X screen";
}

// Ctrl+F4 is Disconnect: only the active query window closes.
TEST_F(DesktopRunTest, CtrlF4ClosesOnlyTheActiveQueryWindow)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "key ctrl+n",
        "see   Connect",
        "key Return",
        "see query window: (embedded) - Untitled_2 - (New Query)",
        "see connections: Total # of connections: 2",
        "key ctrl+F4",
        "gone query window: (embedded) - Untitled_2 - (New Query)",
        "see connections: Total # of connections: 1",
        "see query window: (embedded) - Untitled_1 - (New Query)",
        "close",
        "end",
    }));
    EXPECT_EQ("0\n", run.exit) << Report(run);
}

// The desktop closing the program while a modal dialog is up closes the
// dialog as its Close button would, then the program: the logon cancelled,
// the Tutorial after it, the main window.
TEST_F(DesktopRunTest, TheDesktopCloseOverTheLogonEndsTheProgram)
{
    const DesktopRun run = Run({"see   Connect", "close", "end"});
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_TRUE(DesktopHasLine(run.texts, "main: Tarnwick")) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("query window:")) << Report(run);
}

// Tools/Options and Help/Tutorial from the main window's menus by keys:
// each comes up over the main window and closes with Escape.
TEST_F(DesktopRunTest, OptionsAndTutorialOpenFromTheMenusAndClose)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "key alt+t o",
        "see active: Options",
        "shot options.xwd",
        "key Escape",
        "gone window: Options",
        "key alt+h Down Return",
        "see active: Tutorial...",
        "shot tutorial.xwd",
        "key Escape",
        "gone window: Tutorial...",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    for (const char* name : {"options.xwd", "tutorial.xwd"}) {
        const DesktopShot shot = DesktopShot::Read(folder / name);
        EXPECT_EQ(1280, shot.width) << name;
        EXPECT_GT(shot.Count(kActiveCaption), 100) << name;
    }
}

<<<<<<< HEAD
// SQL Server Authentication to the embedded server: a wrong password for sa
// is refused with the server's message and the logon stays up; the empty
// password sa starts with then connects.
TEST_F(DesktopRunTest, AWrongSaPasswordIsRefusedAndTheRightOneConnects)
{
    const DesktopRun run = Run({
        "see   Connect",
        "key alt+q",
        "key alt+l",
        "type sa",
        "key alt+p",
        "type wrong",
        "key Return",
        "see   Login failed for user 'sa'.",
        "shot refused.xwd",
        "key Return",
        "see   Connect",
        "key alt+p",
        "key ctrl+a BackSpace",
        "key Return",
        "see query window: (embedded) - Untitled_1 - (New Query)",
        "close",
        "end",
    });
    ASSERT_EQ("0\n", run.exit) << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "refused.xwd");
    EXPECT_GT(shot.Count(kActiveCaption), 20) << "the message's active caption is on the X screen";
=======
// Two table designers, the object tree between them: the first designer, on
// dbo.Customers, loses its column Phone; the tree then opens dbo.Products'
// folders (which points the main window's table there) and a second designer
// opens on it. Save in the first asks about dbo.Customers and changes it
// alone: saving again finds nothing left to save. The last query window was
// closed first: the designers keep logins of their own.
TEST_F(DesktopRunTest, TwoTableDesignersEachSaveTheirOwnTable)
{
    const DesktopRun run = Run(Steps(kLogOn, {
        "key ctrl+F4",
        "gone query window: (embedded) - Untitled_1 - (New Query)",
        "click 90 175",  // TarnSample in the object tree
        "key Right",
        "key Down Right",  // its User Table folder, open
        "key Down",
        "rclick 140 210",  // dbo.Customers
        "click 187 275",   // Design
        "see main: Tarnwick - Table Designer",
        "click 298 302",  // the row of Phone
        "shot designer.xwd",
        "click 257 177",  // Delete
        "click 131 261",  // dbo.Products, its folders opened
        "key Right Down Right",
        "click 90 379",
        "rclick 131 261",
        "click 178 326",  // Design: the second designer
        "shot second.xwd",  // taken once the screen has settled: the designer is up
        "click 293 105",  // back to the first designer's tab
        "click 280 177",  // Save changes
        "see   Apply these changes to dbo.Customers?",
        "shot question.xwd",
        "key y",
        "gone   Apply these changes to dbo.Customers?",
        "click 280 177",
        "see   No change to save.",
        "key Return",
        "gone   No change to save.",
        "close",
        "end",
    }));
    ASSERT_EQ("0\n", run.exit) << Report(run);
    EXPECT_EQ(std::string::npos, run.texts.find("could not")) << Report(run);
    const DesktopShot shot = DesktopShot::Read(folder / "question.xwd");
    EXPECT_EQ(1280, shot.width);
    EXPECT_GT(shot.Count(kActiveCaption), 500) << "the question is on the X screen";
>>>>>>> design
}

}  // namespace
