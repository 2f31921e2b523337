// The desktop driver's still screenshot in one process: the screen read
// again and again until it has settled, kept in memory, and written once as
// the same XWD file xwd writes. A look through xwd, cmp and mv cost three
// processes, well over a second on a loaded machine, for every picture.
//   still <file> <alike> <pid> <tenths>
//       pictures a tenth apart until <alike> in a row equal the one before
// Each gives up when the process ended before the screen settled or the
// time ran out; the last picture is in the file either way. Exits 0 when
// the screen settled, 1 when it did not, 2 on a usage error.
#include <X11/XWDFile.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool Running(pid_t pid)
{
    return kill(pid, 0) == 0 || errno != ESRCH;
}

struct Picture {
    XImage* image = nullptr;
    ~Picture()
    {
        if (image != nullptr)
            XDestroyImage(image);
    }
    size_t Bytes() const { return size_t(image->bytes_per_line) * size_t(image->height); }
    bool Same(const Picture& other) const
    {
        return image != nullptr && other.image != nullptr && Bytes() == other.Bytes() &&
               std::memcmp(image->data, other.image->data, Bytes()) == 0;
    }
};

void Take(Display* display, Picture& picture)
{
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    if (picture.image != nullptr)
        XDestroyImage(picture.image);
    picture.image =
        XGetImage(display, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
}

void PutBigEndian(std::string& out, CARD32 value)
{
    for (int shift : {24, 16, 8, 0})
        out += char(value >> shift & 0xFF);
}

void PutBigEndian16(std::string& out, CARD16 value)
{
    out += char(value >> 8 & 0xFF);
    out += char(value & 0xFF);
}

// Laid out as xwd lays out the root window: the header, the name, the
// colour map's entries, then the picture's rows as the server sent them.
bool Write(Display* display, const Picture& picture, const std::string& path)
{
    if (picture.image == nullptr)
        return false;
    const XImage& image = *picture.image;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    const Visual* visual = attributes.visual;
    char* fetched = nullptr;
    const std::string name = XFetchName(display, root, &fetched) && fetched != nullptr ? fetched : "xwdump";
    if (fetched != nullptr)
        XFree(fetched);

    // The entries xwd asks the server for: for a true-colour visual, each
    // index spread over the three masks.
    const int entries = visual->map_entries;
    std::vector<XColor> colours(static_cast<size_t>(entries));
    auto lowest = [](unsigned long mask) {
        unsigned long bit = mask & (~mask + 1);
        return bit;
    };
    const bool direct = visual->c_class == TrueColor || visual->c_class == DirectColor;
    for (int i = 0; i < entries; ++i) {
        XColor& colour = colours[size_t(i)];
        if (direct) {
            const unsigned long red = lowest(visual->red_mask), green = lowest(visual->green_mask),
                                blue = lowest(visual->blue_mask);
            colour.pixel = ((i * red) & visual->red_mask) | ((i * green) & visual->green_mask) |
                           ((i * blue) & visual->blue_mask);
        } else {
            colour.pixel = unsigned(i);
        }
        colour.pad = 0;
    }
    if (entries > 0)
        XQueryColors(display, attributes.colormap, colours.data(), entries);

    std::string out;
    const CARD32 headerSize = CARD32(sz_XWDheader + name.size() + 1);
    for (CARD32 field : {headerSize, CARD32(XWD_FILE_VERSION), CARD32(ZPixmap), CARD32(image.depth),
                         CARD32(image.width), CARD32(image.height), CARD32(image.xoffset), CARD32(image.byte_order),
                         CARD32(image.bitmap_unit), CARD32(image.bitmap_bit_order), CARD32(image.bitmap_pad),
                         CARD32(image.bits_per_pixel), CARD32(image.bytes_per_line), CARD32(visual->c_class),
                         CARD32(visual->red_mask), CARD32(visual->green_mask), CARD32(visual->blue_mask),
                         CARD32(visual->bits_per_rgb), CARD32(visual->map_entries), CARD32(entries),
                         CARD32(attributes.width), CARD32(attributes.height), CARD32(attributes.x),
                         CARD32(attributes.y), CARD32(attributes.border_width)})
        PutBigEndian(out, field);
    out.append(name.c_str(), name.size() + 1);
    for (const XColor& colour : colours) {
        PutBigEndian(out, CARD32(colour.pixel));
        PutBigEndian16(out, colour.red);
        PutBigEndian16(out, colour.green);
        PutBigEndian16(out, colour.blue);
        out += char(colour.flags);
        out += char(0);
    }
    // Written beside and renamed over, so a reader never sees half a picture.
    const std::string next = path + ".next";
    FILE* file = std::fopen(next.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size() &&
                         std::fwrite(image.data, 1, picture.Bytes(), file) == picture.Bytes();
    return std::fclose(file) == 0 && written && std::rename(next.c_str(), path.c_str()) == 0;
}

// Pictures a tenth apart until `alike` in a row equal the one before.
int Settle(const std::string& path, long alike, pid_t pid, long tenths)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const auto end = Clock::now() + std::chrono::milliseconds(tenths * 100);
    Picture last, next;
    long inARow = 0;
    int result = 1;
    for (;;) {
        Take(display, next);
        inARow = last.Same(next) ? inARow + 1 : 0;
        std::swap(last.image, next.image);
        if (inARow >= alike) {
            result = 0;
            break;
        }
        if (Clock::now() >= end || !Running(pid))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!Write(display, last, path))
        result = 1;
    XCloseDisplay(display);
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "still" && argc == 6)
        return Settle(argv[2], std::atol(argv[3]), pid_t(std::atol(argv[4])), std::atol(argv[5]));
    std::fprintf(stderr, "usage: %s still <file> <alike> <pid> <tenths>\n", argv[0]);
    return 2;
}
