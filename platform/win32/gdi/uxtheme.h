// The visual-style library ("UxTheme.dll"): one fixed theme, the blue colour
// scheme of the standard style, as a desktop shows it by default. Programs
// reach these calls through LoadLibrary and GetProcAddress. Only the classes
// whose colours and drawings the stand-in knows open; every other class has
// no theme data, as on a desktop whose style leaves a class out.
#pragma once

#include "platform/win32/windef.h"
#include "platform/win32/winerror.h"

typedef HANDLE HTHEME;

// The class of push buttons, check boxes and radio buttons, and its parts.
#define BP_PUSHBUTTON 1
#define BP_RADIOBUTTON 2
#define PBS_NORMAL 1
#define PBS_HOT 2
#define PBS_PRESSED 3
#define PBS_DISABLED 4
#define PBS_DEFAULTED 5

// Colour properties.
#define TMT_BORDERCOLOR 3801
#define TMT_FILLCOLOR 3802
#define TMT_GRADIENTCOLOR1 3810
#define TMT_GRADIENTCOLOR2 3811
#define TMT_FILLCOLORHINT 3821
#define TMT_BORDERCOLORHINT 3822
#define TMT_ACCENTCOLORHINT 3823

// NULL, with the last error set, for a class the theme has no data for.
HTHEME OpenThemeData(HWND hwnd, LPCWSTR pszClassList);
HRESULT CloseThemeData(HTHEME hTheme);
// Push buttons of the "BUTTON" class are drawn; other parts are E_NOTIMPL.
HRESULT DrawThemeBackground(HTHEME hTheme, HDC hdc, int iPartId, int iStateId, const RECT* pRect,
                            const RECT* pClipRect);
HRESULT GetThemeColor(HTHEME hTheme, int iPartId, int iStateId, int iPropId, COLORREF* pColor);
// The scheme's system colours; the system's own for a colour the scheme leaves alone.
COLORREF GetThemeSysColor(HTHEME hTheme, int iColorId);
// The style file, the colour scheme's name and the size's name.
HRESULT GetCurrentThemeName(LPWSTR pszThemeFileName, int cchMaxNameChars, LPWSTR pszColorBuff, int cchMaxColorChars,
                            LPWSTR pszSizeBuff, int cchMaxSizeChars);

namespace tw::gdi {
// Puts the calls above into "UxTheme.dll"; the drawing calls' start-up runs it.
bool RegisterThemeExports();
// Visual styles on (the default) or off, as a desktop set to the classic
// look: off, no class opens and there is no current theme.
void SetVisualStyles(bool on);
}  // namespace tw::gdi
