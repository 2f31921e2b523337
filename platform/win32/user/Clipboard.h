// The clipboard: data handles by format, its owner and who has it open.
// Text formats stand in for one another (CF_TEXT, CF_OEMTEXT and
// CF_UNICODETEXT); on the desktop backend text also goes to and comes from
// the person's desktop clipboard.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/user/winuser.h"

namespace tw::user {

class Clipboard {
public:
    static Clipboard& Instance();

    bool Open(HWND hwnd);
    bool Close();
    bool Empty();
    HANDLE Set(UINT format, HANDLE data);
    HANDLE Get(UINT format);
    bool IsAvailable(UINT format);
    UINT Enumerate(UINT previous);
    int Count();
    HWND Owner();
    HWND OpenWindow();
    void ForgetWindow(HWND hwnd);

private:
    Clipboard();
    ~Clipboard();
    struct Entry {
        UINT format;
        HANDLE data;
        bool synthesized;  // made from another text format
    };
    bool IsOpenHere() const;
    std::vector<UINT> Formats() const;  // held ones, then those text conversion can make
    Entry* Find(UINT format);
    HANDLE Synthesize(UINT format);
    void ImportDesktopText();
    // Desktop text counts as soon as anyone asks what the clipboard holds,
    // unless a session of ours has it open with changes of its own. Asked
    // from outside a session, the desktop's last answer stands until the
    // desktop says its clipboard changed.
    void RefreshFromDesktop();
    // False when the desktop did not take it.
    bool ExportDesktopText(std::string text);
    static void FreeData(UINT format, HANDLE data);

    std::vector<Entry> entries_;
    bool open_ = false;
    DWORD openThread_ = 0;
    HWND openWindow_ = nullptr;
    HWND owner_ = nullptr;
    bool changed_ = false;
    bool textExported_ = false;  // since opened
    // The text last taken from or handed to the desktop, known again by its
    // size and hash: a copy kept to compare with would hold a large text
    // twice for as long as it stays on the clipboard.
    struct TextSeen {
        size_t size = 0;
        size_t hash = 0;
        bool any = false;
        static TextSeen Of(std::string_view text);
        bool operator==(const TextSeen&) const = default;
    };
    TextSeen lastDesktopText_;
    // The desktop's change count when it was last asked (when it keeps one).
    bool desktopAsked_ = false;
    uint64_t desktopAskedAt_ = 0;
};

}  // namespace tw::user
