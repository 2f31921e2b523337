/*
 * Answers theme queries from fixed tables: a theme handle is the address of an entry in the class
 * table, found by the first name of a semicolon-separated list. Colours are looked up by class,
 * part, state and property; system colours come from the scheme whenever the handle is valid and
 * from GetSysColor otherwise. Only push buttons are drawn. A global switch turns visual styles
 * off, which makes opening and naming fail, and RegisterThemeExports makes these functions visible
 * as the theme library's exports.
 */
#include "platform/win32/gdi/uxtheme.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "platform/win32/gdi/SystemColors.h"
#include "platform/win32/gdi/wingdi.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "platform/win32/kernel/Modules.h"

namespace {

// Set by SetVisualStyles. Atomic, so any thread can change or read it.
std::atomic<bool> visualStylesOn{true};

// A property or part the theme has no value for.
const HRESULT kThemeNotFound = HRESULT_FROM_WIN32(1168);  // ERROR_NOT_FOUND

struct ThemeClass {
    const char16_t* name;
};

// The classes the theme has data for; a handle is the address of its entry.
const ThemeClass kThemeClasses[] = {{u"WINDOW"}, {u"BUTTON"}, {u"EXPLORERBAR"}};

// A handle is valid only if it equals the address of a class entry; anything else, null included,
// gives nullptr.
const ThemeClass* ThemeClassOf(HTHEME hTheme)
{
    for (const ThemeClass& known : kThemeClasses)
        if (hTheme == &known)
            return &known;
    return nullptr;
}

// Only ASCII letters are folded, and names of different lengths never match.
bool SameClassName(std::u16string_view a, std::u16string_view b)
{
    auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char16_t x, char16_t y) { return upper(x) == upper(y); });
}

struct ThemeColor {
    const char16_t* className;
    int part, state, property;
    COLORREF color;
};

// The blue scheme's colours that programs ask for.
const ThemeColor kThemeColors[] = {
    // Accents of a push button and a radio button, and a disabled button's: the warm hot-tracking tones.
    {u"BUTTON", BP_PUSHBUTTON, 0, TMT_ACCENTCOLORHINT, RGB(250, 194, 93)},
    {u"BUTTON", BP_RADIOBUTTON, 0, TMT_ACCENTCOLORHINT, RGB(255, 222, 156)},
    {u"BUTTON", BP_PUSHBUTTON, PBS_DEFAULTED, TMT_ACCENTCOLORHINT, RGB(130, 166, 230)},
    {u"BUTTON", BP_RADIOBUTTON, 0, TMT_BORDERCOLORHINT, RGB(0, 45, 150)},
    {u"BUTTON", BP_PUSHBUTTON, 0, TMT_BORDERCOLORHINT, RGB(0, 60, 116)},
    {u"WINDOW", 18, 0, TMT_FILLCOLORHINT, RGB(255, 247, 214)},
    // The explorer bar: its background, a normal group and a special group's head.
    {u"EXPLORERBAR", 0, 0, TMT_GRADIENTCOLOR1, RGB(123, 162, 231)},
    {u"EXPLORERBAR", 0, 0, TMT_GRADIENTCOLOR2, RGB(99, 117, 214)},
    {u"EXPLORERBAR", 5, 0, TMT_FILLCOLOR, RGB(214, 223, 247)},
    {u"EXPLORERBAR", 5, 0, TMT_BORDERCOLOR, RGB(255, 255, 255)},
    {u"EXPLORERBAR", 12, 0, TMT_FILLCOLOR, RGB(0, 73, 181)},
};

struct ThemeSysColor {
    int index;
    COLORREF color;
};

// The scheme's own system colours: a beige face and a blue selection.
const ThemeSysColor kThemeSysColors[] = {
    {COLOR_WINDOW, RGB(255, 255, 255)},      {COLOR_HIGHLIGHT, RGB(49, 106, 197)},
    {COLOR_BTNFACE, RGB(236, 233, 216)},     {COLOR_BTNSHADOW, RGB(172, 168, 153)},
    {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)}, {COLOR_3DDKSHADOW, RGB(113, 111, 100)},
    {COLOR_3DLIGHT, RGB(241, 239, 226)},     {COLOR_MENUHILIGHT, RGB(49, 106, 197)},
    {COLOR_ACTIVECAPTION, RGB(0, 84, 227)},  {COLOR_GRADIENTACTIVECAPTION, RGB(61, 149, 255)},
};

// A null buffer is not written and still succeeds. The buffer needs room for the terminator:
// "NormalSize" has 10 characters and needs a size of at least 11.
HRESULT CopyName(const char16_t* text, LPWSTR buffer, int size)
{
    if (!buffer)
        return S_OK;
    const std::u16string_view value(text);
    if (size <= 0 || static_cast<size_t>(size) <= value.size())
        return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    std::copy(value.begin(), value.end(), buffer);
    buffer[value.size()] = 0;
    return S_OK;
}

void FillVertical(HDC hdc, const RECT& rect, COLORREF top, COLORREF bottom)
{
    // Each 8-bit channel is moved to the high byte of the 16-bit channel TRIVERTEX uses.
    TRIVERTEX vertices[2] = {
        {rect.left, rect.top, COLOR16(GetRValue(top) << 8), COLOR16(GetGValue(top) << 8),
         COLOR16(GetBValue(top) << 8), 0},
        {rect.right, rect.bottom, COLOR16(GetRValue(bottom) << 8), COLOR16(GetGValue(bottom) << 8),
         COLOR16(GetBValue(bottom) << 8), 0},
    };
    GRADIENT_RECT mesh{0, 1};
    GradientFill(hdc, vertices, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}

void FrameRounded(HDC hdc, const RECT& rect, COLORREF color)
{
    // A null brush leaves the inside unpainted, so only the outline is drawn. The pen is deleted
    // only after it has been deselected.
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    RoundRect(hdc, rect.left, rect.top, rect.right, rect.bottom, 5, 5);
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(pen);
}

// A push button of the scheme: a light face darkening to its foot, a dark
// blue rounded edge, warm inner lines when the mouse is over it.
void DrawPushButton(HDC hdc, RECT rect, int state)
{
    const bool disabled = state == PBS_DISABLED;
    const bool pressed = state == PBS_PRESSED;
    // The face is filled one pixel inside the rounded frame drawn over its edge.
    const RECT face{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    if (disabled)
        FillVertical(hdc, face, RGB(245, 244, 234), RGB(245, 244, 234));
    else if (pressed)
        FillVertical(hdc, face, RGB(226, 225, 218), RGB(238, 237, 229));
    else
        FillVertical(hdc, face, RGB(255, 255, 255), RGB(236, 235, 230));
    FrameRounded(hdc, rect, disabled ? RGB(201, 199, 186) : RGB(0, 60, 116));
    // The inner line goes one pixel inside the face, in the hot or defaulted colour.
    if (state == PBS_HOT || state == PBS_DEFAULTED) {
        const RECT inner{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
        FrameRounded(hdc, inner, state == PBS_HOT ? RGB(248, 179, 48) : RGB(152, 180, 226));
    }
}

}  // namespace

HTHEME OpenThemeData(HWND, LPCWSTR pszClassList)
{
    if (!pszClassList) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!visualStylesOn) {
        SetLastError(1168);  // ERROR_NOT_FOUND
        return nullptr;
    }
    // The first class of the list that the theme knows.
    const std::u16string_view list(pszClassList);
    size_t start = 0;
    // Using <= checks the empty name after a trailing ';' and the one in an empty list. find gives
    // npos for the last name, and min turns that into the list's end. Example: "Foo;button"
    // returns the BUTTON entry.
    while (start <= list.size()) {
        const size_t end = std::min(list.find(u';', start), list.size());
        const std::u16string_view name = list.substr(start, end - start);
        for (const ThemeClass& known : kThemeClasses)
            if (SameClassName(name, known.name))
                return const_cast<ThemeClass*>(&known);
        start = end + 1;
    }
    SetLastError(1168);  // ERROR_NOT_FOUND
    return nullptr;
}

HRESULT CloseThemeData(HTHEME hTheme)
{
    // Handles point into a static table, so closing frees nothing and only checks the handle.
    return ThemeClassOf(hTheme) ? S_OK : E_HANDLE;
}

HRESULT DrawThemeBackground(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pRect, const RECT* pClipRect)
{
    const ThemeClass* themeClass = ThemeClassOf(hTheme);
    if (!themeClass)
        return E_HANDLE;
    if (!hdc || !pRect)
        return E_INVALIDARG;
    if (!SameClassName(themeClass->name, u"BUTTON") || iPartId != BP_PUSHBUTTON)
        return E_NOTIMPL;
    // The DC is saved and restored so the clip rectangle does not remain on the caller's DC.
    const int saved = SaveDC(hdc);
    if (pClipRect)
        IntersectClipRect(hdc, pClipRect->left, pClipRect->top, pClipRect->right, pClipRect->bottom);
    DrawPushButton(hdc, *pRect, iStateId);
    RestoreDC(hdc, saved);
    return S_OK;
}

HRESULT GetThemeColor(HTHEME hTheme, int iPartId, int iStateId, int iPropId, COLORREF* pColor)
{
    const ThemeClass* themeClass = ThemeClassOf(hTheme);
    if (!themeClass)
        return E_HANDLE;
    if (!pColor)
        return E_POINTER;
    // The state must match exactly: entries with state 0 answer only state 0.
    for (const ThemeColor& entry : kThemeColors) {
        if (SameClassName(entry.className, themeClass->name) && entry.part == iPartId && entry.state == iStateId &&
            entry.property == iPropId) {
            *pColor = entry.color;
            return S_OK;
        }
    }
    return kThemeNotFound;
}

COLORREF GetThemeSysColor(HTHEME hTheme, int iColorId)
{
    // An invalid handle, or an index the scheme does not set, falls back to the system colour.
    if (ThemeClassOf(hTheme)) {
        for (const ThemeSysColor& entry : kThemeSysColors)
            if (entry.index == iColorId)
                return entry.color;
    }
    return GetSysColor(iColorId);
}

HRESULT GetCurrentThemeName(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff, int cchMaxColorChars,
                            LPWSTR pszSizeBuff, int cchMaxSizeChars)
{
    if (!visualStylesOn)
        return kThemeNotFound;
    // Stops at the first failure; later buffers are left untouched.
    HRESULT hr = CopyName(u"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", pszThemeFileName, cchMaxNameChars);
    if (SUCCEEDED(hr))
        hr = CopyName(u"NormalColor", pszColorBuff, cchMaxColorChars);
    if (SUCCEEDED(hr))
        hr = CopyName(u"NormalSize", pszSizeBuff, cchMaxSizeChars);
    return hr;
}

namespace tw::gdi {

void SetVisualStyles(bool on)
{
    visualStylesOn = on;
}

bool RegisterThemeExports()
{
    const char* const library = "uxtheme.dll";
    bool ok = tw::RegisterModuleExport(library, "OpenThemeData", &OpenThemeData);
    // Each call comes before "&& ok", so every export is registered even after one fails, and the
    // result reports whether all of them succeeded.
    ok = tw::RegisterModuleExport(library, "CloseThemeData", &CloseThemeData) && ok;
    ok = tw::RegisterModuleExport(library, "DrawThemeBackground", &DrawThemeBackground) && ok;
    ok = tw::RegisterModuleExport(library, "GetThemeColor", &GetThemeColor) && ok;
    ok = tw::RegisterModuleExport(library, "GetThemeSysColor", &GetThemeSysColor) && ok;
    ok = tw::RegisterModuleExport(library, "GetCurrentThemeName", &GetCurrentThemeName) && ok;
    return ok;
}

}  // namespace tw::gdi
