// Text put on the clipboard by the test, as another program copies it.
#pragma once

#include <cstring>
#include <string>

#include "platform/win32/kernel/GlobalMemory.h"
#include "platform/win32/user/winuser.h"

namespace twtest {

// False when the clipboard could not be opened.
inline bool PutTextOnClipboard(const std::string& text, HWND owner = nullptr)
{
    if (!::OpenClipboard(owner))
        return false;
    ::EmptyClipboard();
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(::GlobalLock(block), text.c_str(), text.size() + 1);
    ::GlobalUnlock(block);
    ::SetClipboardData(CF_TEXT, block);
    ::CloseClipboard();
    return true;
}

}  // namespace twtest
