/*
 * Holds the process clipboard as a list of entries (format, handle, synthesized flag) in one
 * instance guarded by a recursive mutex, and most operations act only while the calling thread has
 * it open. Unless the display is headless, text is mirrored with the desktop clipboard: opening
 * and the availability queries import desktop text that differs from what was last seen, Set
 * exports text at once, and Close exports text rendered late. A format that is not held is made on
 * request from a held one of the same kind, either among the three text encodings or between
 * bitmap and DIB. Such conversions are marked synthesized and dropped when new data of that kind
 * arrives. Delayed rendering sends WM_RENDERFORMAT to the owner for entries whose handle is null,
 * and Empty sends WM_DESTROYCLIPBOARD to the previous owner.
 */
#include "platform/win32/user/Clipboard.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>

#include "platform/display/Display.h"
#include "platform/win32/gdi/wingdi.h"
#include "platform/win32/user/winuser.h"
#include "platform/win32/kernel/GlobalMemory.h"
#include "platform/win32/kernel/Utf8Text.h"
#include "platform/win32/user/AtomTable.h"
#include "platform/win32/user/MessageQueue.h"

namespace tw::user {

namespace clipboard_detail {

// Recursive because Close calls Get while it already holds the lock, and Get locks again.
std::recursive_mutex g_mutex;

bool IsText(UINT format)
{
    return format == CF_TEXT || format == CF_OEMTEXT || format == CF_UNICODETEXT;
}

// A text block's text is the whole block but its closing zeros: the editor
// copies a NUL inside a line as text, and what follows it with it.
std::string ReadText(UINT format, HANDLE data)
{
    std::string text;
    const void* p = GlobalLock(data);
    if (!p)
        return text;
    const SIZE_T size = GlobalSize(data);
    if (format == CF_UNICODETEXT) {
        const auto* units = static_cast<const char16_t*>(p);
        // Trailing zero units are dropped, while zeros inside the text are kept.
        size_t count = size / sizeof(char16_t);
        while (count > 0 && units[count - 1] == 0)
            --count;
        for (size_t i = 0; i < count; ++i) {
            char32_t c = units[i];
            // A high surrogate followed by a low one forms one code point: D83D DE00 gives 0x10000
            // + (0x3D << 10) + 0x200 = 0x1F600. An unpaired surrogate is appended as it stands.
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
                ++i;
            }
            tw::utf8::Append(c, text);
        }
    } else {
        const char* chars = static_cast<const char*>(p);
        size_t count = size;
        while (count > 0 && chars[count - 1] == '\0')
            --count;
        // Narrow text is copied byte for byte with no code-page conversion, so CF_TEXT and
        // CF_OEMTEXT read the same.
        text.assign(chars, count);
    }
    GlobalUnlock(data);
    return text;
}

HANDLE MakeText(UINT format, const std::string& text)
{
    if (format != CF_UNICODETEXT) {
        // Narrow formats get the bytes plus one closing NUL, unchanged.
        HANDLE h = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        if (char* p = static_cast<char*>(GlobalLock(h))) {
            std::memcpy(p, text.c_str(), text.size() + 1);
            GlobalUnlock(h);
        }
        return h;
    }
    std::u16string units;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        size_t length = 1;
        // Each step advances by the byte count that Decode reports for the character.
        const char32_t c = tw::utf8::Decode(p, end, length);
        p += length;
        // Code points above the BMP are split into a surrogate pair, the reverse of ReadText:
        // 0x1F600 gives D83D DE00.
        if (c >= 0x10000) {
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    HANDLE h = GlobalAlloc(GMEM_MOVEABLE, (units.size() + 1) * sizeof(char16_t));
    if (auto* out = static_cast<char16_t*>(GlobalLock(h))) {
        std::memcpy(out, units.c_str(), (units.size() + 1) * sizeof(char16_t));
        GlobalUnlock(h);
    }
    return h;
}

bool IsImage(UINT format)
{
    return format == CF_BITMAP || format == CF_DIB;
}

// A packed 32-bit DIB (header, then bottom-up rows) of a bitmap.
HANDLE DibFromBitmap(HBITMAP bitmap)
{
    BITMAP info{};
    if (!GetObject(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return nullptr;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = info.bmWidth;
    header.biHeight = info.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    // Four bytes per pixel with no row padding, so a 10 by 3 bitmap needs 120 bytes after the
    // header.
    header.biSizeImage = static_cast<DWORD>(info.bmWidth) * static_cast<DWORD>(info.bmHeight) * 4;
    HANDLE h = GlobalAlloc(GMEM_MOVEABLE, sizeof header + header.biSizeImage);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    if (!p)
        return nullptr;
    std::memcpy(p, &header, sizeof header);
    HDC screen = GetDC(nullptr);
    // GetDIBits reads the format from the header at the start of the block and writes the rows
    // right after it; the positive height makes them bottom-up.
    const int lines = GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), p + sizeof header,
                                reinterpret_cast<BITMAPINFO*>(p), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    GlobalUnlock(h);
    // When no line was copied, the block is freed and the conversion fails.
    if (lines <= 0) {
        GlobalFree(h);
        return nullptr;
    }
    return h;
}

HANDLE BitmapFromDib(HANDLE dib)
{
    const auto* p = static_cast<const BYTE*>(GlobalLock(dib));
    if (!p)
        return nullptr;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(p);
    const BITMAPINFOHEADER& header = info->bmiHeader;
    // The colour table has biClrUsed entries when that is set, otherwise 2^bitcount entries for 8
    // bits or fewer, and none above that. An 8-bit DIB with biClrUsed 0 therefore has its bits at
    // biSize + 1024.
    size_t colours = header.biClrUsed ? header.biClrUsed : (header.biBitCount <= 8 ? (1u << header.biBitCount) : 0);
    // BI_BITFIELDS puts three colour masks where the table would be.
    if (header.biCompression == 3 /* BI_BITFIELDS */)
        colours = 3;
    const BYTE* bits = p + header.biSize + colours * sizeof(RGBQUAD);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateDIBitmap(screen, &header, CBM_INIT, bits, info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    GlobalUnlock(dib);
    return bitmap;
}

bool DesktopClipboardWanted()
{
    // A headless display keeps the clipboard inside the process.
    return !tw::display::Display::Instance().IsHeadless();
}

}  // namespace clipboard_detail

Clipboard& Clipboard::Instance()
{
    static Clipboard clipboard;
    return clipboard;
}

Clipboard::Clipboard()
{
    // The memory blocks' table must outlive the clipboard, which frees its
    // blocks at exit: asking it anything makes it first.
    const DWORD error = GetLastError();
    GlobalSize(nullptr);
    // The probing call may change the last error, so the caller's error code is restored.
    SetLastError(error);
}

Clipboard::~Clipboard()
{
    // The data belongs to the clipboard once placed; bitmaps and palettes are
    // left to the drawing layer, whose tables may already be gone.
    for (const Entry& entry : entries_) {
        if (entry.data && entry.format != CF_BITMAP && entry.format != CF_PALETTE)
            GlobalFree(entry.data);
    }
}

bool Clipboard::IsOpenHere() const
{
    // Open on another thread counts as closed for the caller.
    return open_ && openThread_ == MessageQueue::CurrentThreadId();
}

Clipboard::Entry* Clipboard::Find(UINT format)
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.format == format; });
    return it == entries_.end() ? nullptr : &*it;
}

// Lists held formats in insertion order, then appends every format that Synthesize could make.
// Holding only CF_TEXT gives CF_TEXT, CF_UNICODETEXT, CF_OEMTEXT.
std::vector<UINT> Clipboard::Formats() const
{
    std::vector<UINT> formats;
    bool anyText = false;
    bool anyImage = false;
    for (const Entry& e : entries_) {
        formats.push_back(e.format);
        anyText |= clipboard_detail::IsText(e.format);
        anyImage |= clipboard_detail::IsImage(e.format);
    }
    if (anyImage) {
        for (UINT image : {CF_DIB, CF_BITMAP}) {
            if (std::find(formats.begin(), formats.end(), image) == formats.end())
                formats.push_back(image);
        }
    }
    if (anyText) {
        for (UINT text : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}) {
            if (std::find(formats.begin(), formats.end(), text) == formats.end())
                formats.push_back(text);
        }
    }
    return formats;
}

void Clipboard::FreeData(UINT format, HANDLE data)
{
    if (!data)
        return;
    // Bitmaps and palettes are drawing objects, deleted with DeleteObject; every other format is a
    // global memory block.
    if (format == CF_BITMAP || format == CF_PALETTE)
        DeleteObject(data);
    else
        GlobalFree(data);
}

bool Clipboard::Open(HWND hwnd)
{
    std::lock_guard lock(clipboard_detail::g_mutex);
    // Opening again on the same thread succeeds and resets the per-session flags; another thread
    // is refused until Close.
    if (open_ && !IsOpenHere())
        return false;
    open_ = true;
    openThread_ = MessageQueue::CurrentThreadId();
    openWindow_ = hwnd;
    changed_ = false;
    textExported_ = false;
    // Each open takes in desktop text, so a paste sees what other programs copied.
    if (clipboard_detail::DesktopClipboardWanted())
        ImportDesktopText();
    return true;
}

bool Clipboard::Close()
{
    std::lock_guard lock(clipboard_detail::g_mutex);
    if (!IsOpenHere())
        return false;
    // Text rendered only now (delayed) goes to the desktop as it closes.
    bool exported = true;
    // Only when something changed and Set exported no text. Get(CF_TEXT) may ask the owner to
    // render now or build CF_TEXT from another text format.
    if (changed_ && !textExported_ && clipboard_detail::DesktopClipboardWanted()) {
        if (HANDLE text = Get(CF_TEXT))
            exported = ExportDesktopText(clipboard_detail::ReadText(CF_TEXT, text));
    }
    open_ = false;
    openThread_ = 0;
    openWindow_ = nullptr;
    // The clipboard is closed even when the export fails; the failure shows only in the result and
    // ERROR_NOT_ENOUGH_MEMORY.
    if (!exported)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return exported;
}

bool Clipboard::Empty()
{
    HWND previousOwner;
    {
        std::lock_guard lock(clipboard_detail::g_mutex);
        if (!IsOpenHere())
            return false;
        // The owner is read under the lock, which is released before SendMessage. A handler on
        // another thread that calls clipboard functions would otherwise wait on a lock this thread
        // holds.
        previousOwner = owner_;
    }
    if (previousOwner && IsWindow(previousOwner))
        SendMessage(previousOwner, WM_DESTROYCLIPBOARD, 0, 0);
    std::lock_guard lock(clipboard_detail::g_mutex);
    for (const Entry& e : entries_)
        FreeData(e.format, e.data);
    entries_.clear();
    // The window that opened the clipboard, possibly null, becomes the owner.
    owner_ = openWindow_;
    changed_ = true;
    return true;
}

HANDLE Clipboard::Set(UINT format, HANDLE data)
{
    std::lock_guard lock(clipboard_detail::g_mutex);
    // Format 0 is refused, and so is a caller that does not have the clipboard open on its thread.
    if (!IsOpenHere() || format == 0)
        return nullptr;
    // Text goes to the desktop at once, so that one it does not take is
    // refused here: the caller keeps its data, and the clipboard what it held.
    if (data && clipboard_detail::IsText(format) && clipboard_detail::DesktopClipboardWanted()) {
        if (!ExportDesktopText(clipboard_detail::ReadText(format, data))) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        textExported_ = true;
    }
    if (Entry* existing = Find(format)) {
        // Setting the same handle again does not free it.
        if (existing->data != data)
            FreeData(format, existing->data);
        existing->data = data;
        existing->synthesized = false;
    } else {
        // Null data is recorded too; Get later asks the owner to render it.
        entries_.push_back(Entry{format, data, false});
    }
    // New data replaces the conversions made from the old.
    if (clipboard_detail::IsText(format) || clipboard_detail::IsImage(format)) {
        // Holding CF_TEXT and a synthesized CF_UNICODETEXT, setting CF_TEXT again drops
        // CF_UNICODETEXT, so the next Get rebuilds it from the new text.
        std::erase_if(entries_, [&](const Entry& e) {
            const bool sameKind = clipboard_detail::IsText(format) ? clipboard_detail::IsText(e.format)
                                                                   : clipboard_detail::IsImage(e.format);
            const bool stale = e.synthesized && sameKind && e.format != format;
            if (stale)
                FreeData(e.format, e.data);
            return stale;
        });
    }
    changed_ = true;
    return data;
}

// Runs with the lock held, called by Get.
HANDLE Clipboard::Synthesize(UINT format)
{
    if (clipboard_detail::IsImage(format)) {
        const UINT source = format == CF_DIB ? CF_BITMAP : CF_DIB;
        Entry* e = Find(source);
        if (!e || !e->data)
            return nullptr;
        HANDLE made = format == CF_DIB ? clipboard_detail::DibFromBitmap(static_cast<HBITMAP>(e->data))
                                       : clipboard_detail::BitmapFromDib(e->data);
        if (made)
            entries_.push_back(Entry{format, made, true});
        return made;
    }
    if (!clipboard_detail::IsText(format))
        return nullptr;
    // Sources are tried as Unicode, then CF_TEXT, then CF_OEMTEXT; the first one held with data,
    // other than the format asked for, is converted.
    for (UINT source : {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT}) {
        Entry* e = Find(source);
        if (!e || !e->data || source == format)
            continue;
        const std::string text = clipboard_detail::ReadText(source, e->data);
        HANDLE made = clipboard_detail::MakeText(format, text);
        entries_.push_back(Entry{format, made, true});
        return made;
    }
    return nullptr;
}

HANDLE Clipboard::Get(UINT format)
{
    HWND renderer = nullptr;
    {
        std::lock_guard lock(clipboard_detail::g_mutex);
        if (!IsOpenHere())
            return nullptr;
        Entry* e = Find(format);
        // Data already held, whether given or synthesized, is returned directly.
        if (e && e->data)
            return e->data;
        if (!e)
            return Synthesize(format);
        // A format held with a null handle was promised by the owner. The lock is released while
        // the owner renders it, because the owner sets it through SetClipboardData.
        renderer = owner_;  // delayed rendering: the owner supplies it now
    }
    if (renderer && IsWindow(renderer))
        SendMessage(renderer, WM_RENDERFORMAT, format, 0);
    std::lock_guard lock(clipboard_detail::g_mutex);
    Entry* e = Find(format);
    // Whatever the owner set during WM_RENDERFORMAT, or null when it set nothing.
    return e ? e->data : nullptr;
}

bool Clipboard::IsAvailable(UINT format)
{
    std::lock_guard lock(clipboard_detail::g_mutex);
    // The clipboard need not be open; the refresh may still replace its contents with desktop
    // text.
    RefreshFromDesktop();
    const auto formats = Formats();
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

UINT Clipboard::Enumerate(UINT previous)
{
    std::lock_guard lock(clipboard_detail::g_mutex);
    if (!IsOpenHere())
        return 0;
    // Desktop text is only taken in on the first call, so the list being stepped through stays the
    // same.
    if (previous == 0)
        RefreshFromDesktop();
    const auto formats = Formats();
    if (previous == 0)
        return formats.empty() ? 0 : formats.front();
    auto it = std::find(formats.begin(), formats.end(), previous);
    // A format not in the list, or the last one, ends the enumeration with 0.
    if (it == formats.end() || ++it == formats.end())
        return 0;
    return *it;
}

int Clipboard::Count()
{
    std::lock_guard lock(clipboard_detail::g_mutex);
    RefreshFromDesktop();
    return static_cast<int>(Formats().size());
}

HWND Clipboard::Owner()
{
    std::lock_guard lock(clipboard_detail::g_mutex);
    return owner_;
}

HWND Clipboard::OpenWindow()
{
    std::lock_guard lock(clipboard_detail::g_mutex);
    return open_ ? openWindow_ : nullptr;
}

void Clipboard::ForgetWindow(HWND hwnd)
{
    std::lock_guard lock(clipboard_detail::g_mutex);
    // Entries stay; only the handles are cleared, so no message is sent to a window that is gone.
    if (owner_ == hwnd)
        owner_ = nullptr;
    if (openWindow_ == hwnd)
        openWindow_ = nullptr;
}

// Text someone else put on the desktop clipboard replaces what we hold.
void Clipboard::ImportDesktopText()
{
    auto& display = tw::display::Display::Instance();
    // Taken before asking: a change while the answer comes is asked about again.
    desktopAsked_ = display.ClipboardChangeCount(desktopAskedAt_);
    std::string text;
    const tw::display::ClipboardRead read = display.ReadClipboardText(text);
    // With no text on the desktop, or text of the same length and hash as the last seen, the
    // entries held, including non-text formats, are kept.
    if (read == tw::display::ClipboardRead::NoText || (read == tw::display::ClipboardRead::Text && TextSeen::Of(text) == lastDesktopText_))
        return;
    // New desktop text replaces every format held, and no window owns it.
    for (const Entry& e : entries_)
        FreeData(e.format, e.data);
    entries_.clear();
    owner_ = nullptr;
    // What another program holds and did not hand over is no text of ours either.
    if (read == tw::display::ClipboardRead::Failed) {
        lastDesktopText_ = TextSeen{};
        return;
    }
    // Desktop text is stored as CF_TEXT only; the other text formats are made from it on request.
    entries_.push_back(Entry{CF_TEXT, clipboard_detail::MakeText(CF_TEXT, text), false});
    lastDesktopText_ = TextSeen::Of(text);
}

void Clipboard::RefreshFromDesktop()
{
    if (!clipboard_detail::DesktopClipboardWanted())
        return;
    // Open here and untouched: the clipboard is brought up to date with the desktop.
    if (IsOpenHere() && !changed_) {
        ImportDesktopText();
        return;
    }
    // Open on another thread, or changed here: the local contents are kept.
    if (open_)
        return;
    // The idle pass asks after every message whether Paste can be offered;
    // the desktop answers through the program that owns its clipboard.
    uint64_t changes = 0;
    // While closed, the desktop is read again only when its change count moved since the last
    // import; if the count cannot be had, it is read anyway.
    if (desktopAsked_ && tw::display::Display::Instance().ClipboardChangeCount(changes) &&
        changes == desktopAskedAt_)
        return;
    ImportDesktopText();
}

bool Clipboard::ExportDesktopText(std::string text)
{
    // No text on the desktop carries a NUL, and a receiver would end the text
    // there: it gets every other character instead.
    std::erase(text, '\0');
    if (!tw::display::Display::Instance().SetClipboardText(text))
        return false;
    // Remembering the exported text stops the next import from treating it as another program's
    // text and dropping the other formats.
    lastDesktopText_ = TextSeen::Of(text);
    return true;
}

Clipboard::TextSeen Clipboard::TextSeen::Of(std::string_view text)
{
    // Text is recognised later by its length and hash only, never by its content.
    return TextSeen{text.size(), std::hash<std::string_view>{}(text), true};
}

}  // namespace tw::user

using tw::user::Clipboard;

BOOL OpenClipboard(HWND hWndNewOwner)
{
    return Clipboard::Instance().Open(hWndNewOwner) ? TRUE : FALSE;
}

BOOL CloseClipboard()
{
    return Clipboard::Instance().Close() ? TRUE : FALSE;
}

BOOL EmptyClipboard()
{
    return Clipboard::Instance().Empty() ? TRUE : FALSE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    return Clipboard::Instance().Set(uFormat, hMem);
}

HANDLE GetClipboardData(UINT uFormat)
{
    return Clipboard::Instance().Get(uFormat);
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    return Clipboard::Instance().IsAvailable(format) ? TRUE : FALSE;
}

UINT RegisterClipboardFormat(LPCSTR lpszFormat)
{
    // Registered formats share the atom table that GetClipboardFormatName reads names from.
    return tw::user::AtomTable::Instance().Register(lpszFormat);
}

UINT EnumClipboardFormats(UINT format)
{
    return Clipboard::Instance().Enumerate(format);
}

int CountClipboardFormats()
{
    return Clipboard::Instance().Count();
}

HWND GetClipboardOwner()
{
    return Clipboard::Instance().Owner();
}

HWND GetOpenClipboardWindow()
{
    return Clipboard::Instance().OpenWindow();
}

int GetClipboardFormatName(UINT format, LPSTR lpszFormatName, int cchMaxCount)
{
    if (!lpszFormatName || cchMaxCount <= 0)
        return 0;
    const std::string name = tw::user::AtomTable::Instance().NameOf(format);
    if (name.empty())
        return 0;
    // The name is cut to leave room for the NUL: "abcdefgh" with cchMaxCount 5 gives "abcd" and
    // returns 4.
    const size_t n = std::min(name.size(), static_cast<size_t>(cchMaxCount - 1));
    std::memcpy(lpszFormatName, name.data(), n);
    lpszFormatName[n] = '\0';
    return static_cast<int>(n);
}
