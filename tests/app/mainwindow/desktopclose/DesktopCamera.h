// The desktop driver's camera: the root window read into memory, and written
// as the same XWD file xwd writes.
#pragma once
#include <X11/XWDFile.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tw::desktopdriver {

// The root window read through memory shared with the server where it
// offers that: a picture through the socket took the busy machine's server
// half a second or more, through shared memory a few milliseconds.
class Camera {
public:
    explicit Camera(Display* display) : m_display(display)
    {
        XGetWindowAttributes(display, DefaultRootWindow(display), &m_attributes);
        if (!XShmQueryExtension(display))
            return;
        m_shared = XShmCreateImage(display, m_attributes.visual, unsigned(m_attributes.depth), ZPixmap, nullptr,
                                   &m_segment, unsigned(m_attributes.width), unsigned(m_attributes.height));
        if (m_shared == nullptr)
            return;
        m_segment.shmid = shmget(IPC_PRIVATE, size_t(m_shared->bytes_per_line) * size_t(m_shared->height), IPC_CREAT | 0600);
        void* address = m_segment.shmid < 0 ? reinterpret_cast<void*>(-1) : shmat(m_segment.shmid, nullptr, 0);
        if (address == reinterpret_cast<void*>(-1)) {
            Forget();
            return;
        }
        m_segment.shmaddr = m_shared->data = static_cast<char*>(address);
        m_segment.readOnly = False;
        // A refused attach (a server on another machine) arrives as an error,
        // after any error of the requests before it.
        XSync(display, False);
        s_refused = false;
        XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) {
            s_refused = true;
            return 0;
        });
        m_attached = XShmAttach(display, &m_segment) != 0;
        XSync(display, False);
        XSetErrorHandler(previous);
        m_attached = m_attached && !s_refused;
        shmctl(m_segment.shmid, IPC_RMID, nullptr);
        if (!m_attached)
            Forget();
    }
    ~Camera()
    {
        if (m_attached)
            XShmDetach(m_display, &m_segment);
        Forget();
        if (m_format != nullptr)
            XDestroyImage(m_format);
    }
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // The picture's rows into `rows`; false when the server gave none.
    bool Take(std::vector<char>& rows)
    {
        const XImage* image = m_shared;
        if (m_shared != nullptr) {
            if (!XShmGetImage(m_display, DefaultRootWindow(m_display), m_shared, 0, 0, AllPlanes))
                return false;
        } else {
            XImage* read = XGetImage(m_display, DefaultRootWindow(m_display), 0, 0, unsigned(m_attributes.width),
                                     unsigned(m_attributes.height), AllPlanes, ZPixmap);
            if (read == nullptr)
                return false;
            if (m_format != nullptr)
                XDestroyImage(m_format);
            m_format = read;
            image = read;
        }
        rows.assign(image->data, image->data + size_t(image->bytes_per_line) * size_t(image->height));
        return true;
    }
    // How the rows are laid out, for the file's header.
    const XImage* Format() const { return m_shared != nullptr ? m_shared : m_format; }
    const XWindowAttributes& Attributes() const { return m_attributes; }

private:
    void Forget()
    {
        if (m_segment.shmaddr != nullptr)
            shmdt(m_segment.shmaddr);
        m_segment.shmaddr = nullptr;
        if (m_shared != nullptr) {
            m_shared->data = nullptr;
            XDestroyImage(m_shared);
        }
        m_shared = nullptr;
        m_attached = false;
    }

    static inline bool s_refused = false;
    Display* m_display;
    XWindowAttributes m_attributes{};
    XShmSegmentInfo m_segment{};
    XImage* m_shared = nullptr;
    XImage* m_format = nullptr;  // the last picture read through the socket
    bool m_attached = false;
};

inline void PutBigEndian(std::string& out, CARD32 value)
{
    for (int shift : {24, 16, 8, 0})
        out += char(value >> shift & 0xFF);
}

inline void PutBigEndian16(std::string& out, CARD16 value)
{
    out += char(value >> 8 & 0xFF);
    out += char(value & 0xFF);
}

// Laid out as xwd lays out the root window: the header, the name, the
// colour map's entries, then the picture's rows as the server sent them.
inline bool Write(Display* display, const Camera& camera, const std::vector<char>& rows, const std::string& path)
{
    if (camera.Format() == nullptr || rows.empty())
        return false;
    const XImage& image = *camera.Format();
    const Window root = DefaultRootWindow(display);
    const XWindowAttributes& attributes = camera.Attributes();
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
                         std::fwrite(rows.data(), 1, rows.size(), file) == rows.size();
    return std::fclose(file) == 0 && written && std::rename(next.c_str(), path.c_str()) == 0;
}

}  // namespace tw::desktopdriver
