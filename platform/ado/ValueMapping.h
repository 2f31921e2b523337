// How server values become VARIANTs of their field's type, and VARIANTs
// become T-SQL literals when edited rows are written back.
#pragma once

#include <string>
#include <string_view>

#include "platform/ado/Rowset.h"
#include "platform/server/Value.h"

namespace tw::ado {

// The VARIANT type a field of this type holds; VT_EMPTY to keep values as given.
VARTYPE VariantTypeOf(ADODB::DataTypeEnum type);

// The field a result column describes: its type by the server's type name.
FieldInfo FieldFromColumn(const tw::server::ColumnInfo& column);

// Numbers, money as VT_CY, dates as VT_DATE, binary as VT_ARRAY|VT_UI1,
// NULL as VT_NULL.
_variant_t VariantFromValue(const tw::server::Value& value, const FieldInfo& field);
// The same into `out` (cleared first), the common kinds made in place: every
// cell of a result passes here.
void StoreVariantFromValue(const tw::server::Value& value, const FieldInfo& field, VARIANT& out);
// The same from a view of the cell, as the server hands a query's rows over.
void StoreVariantFromCell(const tw::server::CellView& cell, const FieldInfo& field, VARIANT& out);

// A T-SQL literal for the value ("NULL", 12, 12.5, N'text', 0x0A0B, '2003-04-05 10:20:30.000').
std::string SqlLiteral(const VARIANT& value);

// "[name]" with closing brackets doubled.
std::string QuoteName(const std::string& name);

// A VT_BSTR of the whole text, a NUL in it too: a string value is as long
// as the server or the user made it.
_variant_t TextVariant(std::string_view text);

// A VT_ARRAY|VT_UI1 of the bytes.
_variant_t BinaryVariant(std::string_view bytes);
std::string BytesOf(const VARIANT& value);

// DATE <-> "YYYY-MM-DD hh:mm:ss.mmm"; false for text that is no date.
bool DateFromIsoText(std::string_view text, DATE& out);
std::string IsoTextFromDate(DATE value, char separator = ' ', bool withMilliseconds = true);

} // namespace tw::ado
