// The display text of a VARIANT (provider properties, the database box) and a
// search for a piece of text that ignores case.
#pragma once

#include "platform/com/ComSupport.h"
#include "platform/mfc/CString.h"

#include <cstddef>
#include <cstdint>

// Never fails: a type it cannot format is named instead ("VT_DISPATCH",
// "Array of VT_UI1", "<Unknown>").
CString VariantToText(const VARIANT& value);

// The byte index of the first occurrence of `piece` at or after `start`,
// case ignored, or -1.
int FindNoCase(const CString& text, LPCTSTR piece, int start);

// A result cell's text as the standard conversion to a string (flags 0) makes
// it, written into `out`, which the caller keeps from cell to cell so that
// short values cost no allocation. False, with `out` unspecified, when that
// conversion fails (NULL, arrays, objects). Strings are taken as they are; a
// bit reads 1 or 0 and money shows its four decimals, as SQL writes them.
bool CellValueText(const VARIANT& value, std::string& out);
// The same text added at the end of `out`, which a failure leaves as it was.
bool AppendCellValueText(const VARIANT& value, std::string& out);
// The same text written where it is to be kept, for the kinds of value
// whose text is bounded by what they hold (numbers, dates, strings, bits,
// money): FALSE for the others; else `room` is the most bytes it takes.
bool CellTextRoom(const VARIANT& value, size_t& room);
// The kinds CellTextRoom answers for, told by the kind alone: every cell of
// a result passes here, so one test of a bit instead of a call.
inline bool CellTextBounded(VARTYPE vt)
{
    constexpr uint32_t kBounded = (1u << VT_I1) | (1u << VT_UI1) | (1u << VT_I2) | (1u << VT_UI2) | (1u << VT_I4) |
                                  (1u << VT_UI4) | (1u << VT_INT) | (1u << VT_UINT) | (1u << VT_I8) |
                                  (1u << VT_UI8) | (1u << VT_DATE) | (1u << VT_DECIMAL) | (1u << VT_BSTR) |
                                  (1u << VT_BOOL) | (1u << VT_CY);
    return vt < 32 && ((kBounded >> vt) & 1u) != 0;
}
// The room CellTextRoom answers for any of those kinds but a string.
constexpr size_t kCellTextRoom = 64;
// Writes it at `at`, which has that room; answers its end, or null where the
// conversion fails (a date past the last day there is).
char* PutCellValueText(const VARIANT& value, char* at);
