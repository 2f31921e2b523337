// The desktop driver's waits, each in one process: on a loaded machine every
// process the driver starts costs a good part of a second, and a wait that
// polls through a shell starts two each time it looks.
//   see <file> <line> <pid> <tenths>  until the file holds exactly that line
//   gone <file> <line> <pid> <tenths> until it no longer does
//   end <pid> <tenths>                until the process has ended
//   shot <file> <alike> <most>        an X screenshot (XWD) once <alike> in a
//                                     row, a tenth of a second apart, are
//                                     alike, or the <most>th
//   still <file> <tenths>             one once ten in a row are alike
// A texts wait wakes when the file is replaced (the program renames a new one
// over it) and gives up when the process ended or the time ran out. Exits 0
// when the state came, 1 when it did not, 2 on a usage or X error.
#include <X11/XWDFile.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A child the driver has not yet reaped still answers kill -0: it counts as ended.
bool Running(pid_t pid)
{
    if (kill(pid, 0) != 0 && errno == ESRCH)
        return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'Z';
}

bool HasLine(const std::string& path, const std::string& wanted)
{
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        if (line == wanted)
            return true;
    return false;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

int WaitForTexts(const std::string& file, const std::string& line, bool present, pid_t pid, long tenths)
{
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch >= 0)
        inotify_add_watch(watch, FolderOf(file).c_str(), IN_MOVED_TO | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE);
    const auto end = Clock::now() + std::chrono::milliseconds(tenths * 100);
    for (;;) {
        if (HasLine(file, line) == present)
            return 0;
        if (Clock::now() >= end || !Running(pid))
            return 1;
        // The file's folder is watched; the tenth bounds a missed change and
        // the check on the program.
        if (watch >= 0) {
            pollfd ready{watch, POLLIN, 0};
            if (poll(&ready, 1, 100) > 0) {
                char events[4096];
                while (read(watch, events, sizeof events) > 0) {
                }
            }
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
}

int WaitForEnd(pid_t pid, long tenths)
{
    const auto end = Clock::now() + std::chrono::milliseconds(tenths * 100);
    while (Running(pid)) {
        if (Clock::now() >= end)
            return 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

bool g_xError = false;

int NoteXError(::Display*, XErrorEvent*)
{
    g_xError = true;
    return 0;
}

struct Screen {
    ::Display* display = nullptr;
    Window root = 0;
    XWindowAttributes attributes{};
    bool shared = false;  // the X server writes the pictures into our memory
};

// A picture of the whole screen, through shared memory where the server
// offers it: a local server then copies it once instead of sending it.
struct Picture {
    XImage* image = nullptr;
    XShmSegmentInfo segment{0, -1, nullptr, False};
    bool attached = false;
    const Screen* screen = nullptr;

    explicit Picture(const Screen& on) : screen(&on)
    {
        if (!on.shared)
            return;
        image = XShmCreateImage(on.display, on.attributes.visual, unsigned(on.attributes.depth), ZPixmap, nullptr,
                                &segment, unsigned(on.attributes.width), unsigned(on.attributes.height));
        if (!image)
            return;
        segment.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(image->height), IPC_CREAT | 0600);
        void* memory = segment.shmid < 0 ? nullptr : shmat(segment.shmid, nullptr, 0);
        segment.shmaddr = image->data = memory == reinterpret_cast<void*>(-1) ? nullptr : static_cast<char*>(memory);
        segment.readOnly = False;
        // A server that cannot reach our memory says so by an error, which
        // would otherwise end us.
        g_xError = false;
        XErrorHandler before = XSetErrorHandler(NoteXError);
        const bool ok = image->data && XShmAttach(on.display, &segment);
        XSync(on.display, False);
        XSetErrorHandler(before);
        if (!ok || g_xError) {
            Release();
            return;
        }
        this->attached = true;
        // Marked for removal now, it goes with the last detach, also when we are killed.
        shmctl(segment.shmid, IPC_RMID, nullptr);
    }
    ~Picture() { Release(); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Take()
    {
        if (screen->shared)
            return image && XShmGetImage(screen->display, screen->root, image, 0, 0, AllPlanes);
        if (image)
            XDestroyImage(image);
        image = XGetImage(screen->display, screen->root, 0, 0, unsigned(screen->attributes.width),
                          unsigned(screen->attributes.height), AllPlanes, ZPixmap);
        return image != nullptr;
    }

    void Release()
    {
        if (!image)
            return;
        if (screen->shared) {
            if (attached)
                XShmDetach(screen->display, &segment);
            if (image->data)
                shmdt(segment.shmaddr);
            if (segment.shmid >= 0)
                shmctl(segment.shmid, IPC_RMID, nullptr);
            segment.shmid = -1;
            attached = false;
            image->data = nullptr;
        }
        XDestroyImage(image);
        image = nullptr;
    }
};

bool Alike(const XImage* a, const XImage* b)
{
    return a && b && a->height == b->height && a->bytes_per_line == b->bytes_per_line &&
           std::memcmp(a->data, b->data, size_t(a->bytes_per_line) * size_t(a->height)) == 0;
}

// As xwd writes it: the header's numbers big-endian, no colour table (the
// screen is true colour), the pixels as the server sent them.
bool WriteXwd(const Screen& screen, const XImage* image, const std::string& path)
{
    static const char kName[] = "xwdump";
    XWDFileHeader header{};
    const Visual* visual = screen.attributes.visual;
    header.header_size = CARD32(sizeof header + sizeof kName);
    header.file_version = XWD_FILE_VERSION;
    header.pixmap_format = ZPixmap;
    header.pixmap_depth = CARD32(image->depth);
    header.pixmap_width = CARD32(image->width);
    header.pixmap_height = CARD32(image->height);
    header.xoffset = CARD32(image->xoffset);
    header.byte_order = CARD32(image->byte_order);
    header.bitmap_unit = CARD32(image->bitmap_unit);
    header.bitmap_bit_order = CARD32(image->bitmap_bit_order);
    header.bitmap_pad = CARD32(image->bitmap_pad);
    header.bits_per_pixel = CARD32(image->bits_per_pixel);
    header.bytes_per_line = CARD32(image->bytes_per_line);
    header.visual_class = CARD32(visual->c_class);
    header.red_mask = CARD32(visual->red_mask);
    header.green_mask = CARD32(visual->green_mask);
    header.blue_mask = CARD32(visual->blue_mask);
    header.bits_per_rgb = CARD32(visual->bits_per_rgb);
    header.colormap_entries = CARD32(visual->map_entries);
    header.ncolors = 0;
    header.window_width = CARD32(image->width);
    header.window_height = CARD32(image->height);
    auto* fields = reinterpret_cast<CARD32*>(&header);
    for (size_t i = 0; i < sizeof header / sizeof(CARD32); ++i)
        fields[i] = htonl(fields[i]);
    const std::string next = path + ".next";
    FILE* out = std::fopen(next.c_str(), "wb");
    if (!out)
        return false;
    const size_t bytes = size_t(image->bytes_per_line) * size_t(image->height);
    const bool written = std::fwrite(&header, sizeof header, 1, out) == 1 &&
                         std::fwrite(kName, sizeof kName, 1, out) == 1 &&
                         std::fwrite(image->data, 1, bytes, out) == bytes;
    return std::fclose(out) == 0 && written && std::rename(next.c_str(), path.c_str()) == 0;
}

// Shots a tenth of a second apart until `alike` in a row match the one
// before, or the `most`th. 0 when they matched, 1 when the last was taken
// without, 2 when none could be taken or written.
int Shoot(const std::string& path, int alike, int most)
{
    Screen screen;
    screen.display = XOpenDisplay(nullptr);
    if (!screen.display)
        return 2;
    screen.root = DefaultRootWindow(screen.display);
    if (!XGetWindowAttributes(screen.display, screen.root, &screen.attributes))
        return 2;
    screen.shared = XShmQueryExtension(screen.display);
    int result = 2;
    {
        Picture pictures[2] = {Picture(screen), Picture(screen)};
        int last = 0;
        if (screen.shared && (!pictures[0].image || !pictures[1].image)) {
            // No shared memory for us: the pictures come over the wire.
            pictures[0].Release();
            pictures[1].Release();
            screen.shared = false;
        }
        if (pictures[last].Take()) {
            int matches = 0;
            for (int shots = 1; matches < alike && shots < most; ++shots) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (!pictures[1 - last].Take())
                    break;
                matches = Alike(pictures[last].image, pictures[1 - last].image) ? matches + 1 : 0;
                last = 1 - last;
            }
            if (WriteXwd(screen, pictures[last].image, path))
                result = matches >= alike ? 0 : 1;
        }
    }
    XCloseDisplay(screen.display);
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string what = argc > 1 ? argv[1] : "";
    if ((what == "see" || what == "gone") && argc == 6)
        return WaitForTexts(argv[2], argv[3], what == "see", pid_t(std::atol(argv[4])), std::atol(argv[5]));
    if (what == "end" && argc == 4)
        return WaitForEnd(pid_t(std::atol(argv[2])), std::atol(argv[3]));
    // A blinking caret may never let shots be alike: the last one then does.
    if (what == "shot" && argc == 5)
        return Shoot(argv[2], std::atoi(argv[3]), std::atoi(argv[4])) == 2 ? 2 : 0;
    if (what == "still" && argc == 4)
        return Shoot(argv[2], 10, std::atoi(argv[3])) == 0 ? 0 : 1;
    std::fprintf(stderr,
                 "usage: %s see|gone <file> <line> <pid> <tenths> | end <pid> <tenths> | "
                 "shot <file> <alike> <most> | still <file> <tenths>\n",
                 argv[0]);
    return 2;
}
