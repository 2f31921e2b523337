/*
 * Keeps the process-wide list of registered window classes. Register checks a request, copies it
 * into a new shared record with the next atom counting up from 0xC000, and appends it. Find looks
 * a class up by atom when given an integer-resource value, and otherwise by name without regard to
 * case. Register calls Find to refuse a name already taken. Unregister removes a class only when
 * it exists and counts no windows.
 */
#include "platform/win32/user/WindowClass.h"

#include <strings.h>

namespace tw::user {

WindowClassTable& WindowClassTable::Instance()
{
    // A function-local static, so the single table is built on first use.
    static WindowClassTable table;
    return table;
}

ATOM WindowClassTable::Register(const WNDCLASSEX& wc, HICON madeSmallIcon)
{
    // A class needs a real, non-empty string name and a window procedure; an atom passed as the
    // name is refused. Anything else yields atom 0.
    if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName) || !*wc.lpszClassName || !wc.lpfnWndProc)
        return 0;
    if (wc.cbClsExtra < 0 || wc.cbWndExtra < 0)
        return 0;
    if (Find(wc.lpszClassName))
        return 0;
    auto cls = std::make_shared<WindowClass>();
    cls->atom = nextAtom_++;
    cls->name = wc.lpszClassName;
    cls->style = wc.style;
    cls->proc = wc.lpfnWndProc;
    cls->cbClsExtra = wc.cbClsExtra;
    cls->cbWndExtra = wc.cbWndExtra;
    cls->instance = wc.hInstance;
    cls->icon = wc.hIcon;
    cls->iconSmall = wc.hIconSm;
    if (!cls->iconSmall && madeSmallIcon) {
        cls->iconSmall = madeSmallIcon;
        cls->iconSmallMade = true;
    }
    cls->cursor = wc.hCursor;
    cls->background = wc.hbrBackground;
    // A string menu name is copied so the class owns it, and menuName points into that copy. An
    // integer-resource value is kept as it is.
    if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) {
        cls->menuNameText = wc.lpszMenuName;
        cls->menuName = cls->menuNameText.c_str();
    } else {
        cls->menuName = wc.lpszMenuName;
    }
    // Class extra bytes start zeroed and sized by cbClsExtra; for example, 8 gives eight zero
    // bytes.
    cls->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
    classes_.push_back(cls);
    return cls->atom;
}

std::shared_ptr<WindowClass> WindowClassTable::Find(LPCSTR nameOrAtom) const
{
    if (!nameOrAtom)
        return nullptr;
    const bool byAtom = IS_INTRESOURCE(nameOrAtom);
    for (const auto& cls : classes_) {
        // LOWORD takes the atom from the integer-resource form of the argument.
        if (byAtom ? cls->atom == LOWORD(nameOrAtom) : strcasecmp(cls->name.c_str(), nameOrAtom) == 0)
            return cls;
    }
    return nullptr;
}

bool WindowClassTable::Unregister(LPCSTR nameOrAtom, DWORD* error)
{
    auto cls = Find(nameOrAtom);
    if (!cls) {
        *error = ERROR_CLASS_DOES_NOT_EXIST;
        return false;
    }
    // A class still counted by live windows stays registered.
    if (cls->windowCount > 0) {
        *error = ERROR_CLASS_HAS_WINDOWS;
        return false;
    }
    // Erases by shared_ptr identity; records that callers still hold from Find stay alive.
    std::erase(classes_, cls);
    return true;
}

}  // namespace tw::user
