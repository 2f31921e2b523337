// Whether two VARIANTs are the same value of the same type, to the bit for
// doubles and dates, for the tests that compare a short path with the
// general conversion.
#pragma once

#include <cstring>

#include "platform/ado/ValueMapping.h"
#include "platform/com/Bstr.h"

namespace adotest {

inline bool SameVariant(const VARIANT& a, const VARIANT& b)
{
    if (a.vt != b.vt)
        return false;
    switch (a.vt) {
    case VT_BSTR:
        return SysStringLen(a.bstrVal) == SysStringLen(b.bstrVal) &&
               std::memcmp(a.bstrVal, b.bstrVal, SysStringLen(a.bstrVal) * sizeof(OLECHAR)) == 0;
    case VT_DECIMAL:
        return a.decVal.scale == b.decVal.scale && a.decVal.sign == b.decVal.sign && a.decVal.Hi32 == b.decVal.Hi32 &&
               a.decVal.Lo64 == b.decVal.Lo64;
    case VT_ARRAY | VT_UI1: return tw::ado::BytesOf(a) == tw::ado::BytesOf(b);
    case VT_DATE:
    case VT_R8: return std::memcmp(&a.dblVal, &b.dblVal, sizeof(double)) == 0;
    default: return tw::ado::SqlLiteral(a) == tw::ado::SqlLiteral(b);
    }
}

} // namespace adotest
