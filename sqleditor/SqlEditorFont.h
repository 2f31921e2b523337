// The SQL editors' font and colours from the Options settings (group
// "SRTFontClr"): face "SRTTextFont" ("Courier New" when empty), point size
// "SRTTextSize" ("16" when empty), bold "SRTTextBold", and the colours of
// the text and its background. The selection keeps the editor's colours.
#pragma once

#include "platform/mfc/CGdiObject.h"

class CKtvPEditCtrl;

// The character height, in pixels of the screen, of a size in points, as a
// LOGFONT height (negative: the characters without the leading).
int SqlEditorFontHeight(int nPointSize);

// A colour setting "RRGGBB" as a COLORREF; "0" or a text that is not six
// hexadecimal digits is black.
COLORREF SqlEditorParseColor(LPCTSTR lpszText);

// How many bytes of a face name the font keeps: at most 31, cut before a
// character that would not fit whole.
int SqlEditorFaceNameLength(LPCTSTR lpszFace);

// Makes the font into rFont (replacing what it held) and gives it to the
// editor with WM_SETFONT; the text colours stored in the settings are given
// to the editor too, those not stored leave its own. The font starts from the
// default GUI font.
void SqlEditorApplyFontAndColors(CKtvPEditCtrl& edit, CFont& rFont);
