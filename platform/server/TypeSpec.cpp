/*
 * Classifies a T-SQL type name into families (character, Unicode, binary, integer, exact,
 * approximate, datetime) and derives from it the catalogue facts: the systypes code, the storage
 * bytes, and the effective precision and scale. Length, precision and scale stay -1 when not
 * written, and the accessors put in the type's defaults. FromDeclared turns written text into
 * these fields. CheckDeclaredRange then raises the server's error for values out of range.
 */
#include "platform/server/TypeSpec.h"

#include "platform/server/SqlError.h"

#include <cctype>
#include <cstdlib>
#include <set>

namespace tw::server {

namespace typespec_detail {

// The character family is held in one set, built on first use and shared by every call. sysname
// counts as a character type here and as Unicode below.
const std::set<std::string>& CharacterTypes()
{
    static const std::set<std::string> s = {"char", "varchar", "nchar", "nvarchar", "text", "ntext", "sysname"};
    return s;
}

} // namespace typespec_detail

bool TypeSpec::IsCharacter() const { return typespec_detail::CharacterTypes().count(name) > 0; }
bool TypeSpec::IsUnicode() const { return name == "nchar" || name == "nvarchar" || name == "ntext" || name == "sysname"; }
// timestamp is grouped with the binaries, so StorageLength and Precision both give it 8 bytes.
bool TypeSpec::IsBinary() const { return name == "binary" || name == "varbinary" || name == "image" || name == "timestamp"; }
bool TypeSpec::IsInteger() const
{
    return name == "int" || name == "bigint" || name == "smallint" || name == "tinyint" || name == "bit";
}
bool TypeSpec::IsExactNumeric() const
{
    return name == "decimal" || name == "numeric" || name == "money" || name == "smallmoney";
}
bool TypeSpec::IsApproximate() const { return name == "float" || name == "real"; }
bool TypeSpec::IsDateTime() const { return name == "datetime" || name == "smalldatetime"; }

// Any name outside these families and the two named extra types is unsupported, and that includes
// an empty or unknown name.
bool TypeSpec::IsSupported() const
{
    return IsCharacter() || IsBinary() || IsInteger() || IsExactNumeric() || IsApproximate() || IsDateTime() ||
           name == "uniqueidentifier" || name == "sql_variant";
}

int TypeSpec::XType() const
{
    // A linear lookup over name-to-code pairs. sysname shares nvarchar's 231, and XUserType tells
    // the two apart by giving sysname 256.
    static const std::pair<const char*, int> codes[] = {
        {"image", 34}, {"text", 35}, {"uniqueidentifier", 36}, {"tinyint", 48}, {"smallint", 52}, {"int", 56},
        {"smalldatetime", 58}, {"real", 59}, {"money", 60}, {"datetime", 61}, {"float", 62}, {"sql_variant", 98},
        {"ntext", 99}, {"bit", 104}, {"decimal", 106}, {"numeric", 108}, {"smallmoney", 122}, {"bigint", 127},
        {"varbinary", 165}, {"varchar", 167}, {"binary", 173}, {"char", 175}, {"timestamp", 189},
        {"nvarchar", 231}, {"sysname", 231}, {"nchar", 239}};
    for (const auto& [n, code] : codes)
        if (name == n)
            return code;
    // A name missing from the table, or an empty one, has code 0.
    return 0;
}

int TypeSpec::StorageLength() const
{
    if (IsCharacter() || IsBinary()) {
        // text, ntext and image count as 16 bytes whatever length is written.
        if (name == "text" || name == "ntext" || name == "image")
            return 16;
        if (name == "sysname")
            return 256;
        if (name == "timestamp")
            return 8;
        // An unwritten length counts as one character and (max) as -1. Unicode doubles the count,
        // so nvarchar(40) is 80 bytes, char with no length is 1, and varchar(max) is -1.
        const int chars = length == kMax ? -1 : (length < 0 ? 1 : length);
        if (chars < 0)
            return -1;
        return IsUnicode() ? chars * 2 : chars;
    }
    if (name == "tinyint" || name == "bit") return 1;
    if (name == "smallint") return 2;
    if (name == "int" || name == "real" || name == "smallmoney" || name == "smalldatetime") return 4;
    if (name == "bigint" || name == "float" || name == "money" || name == "datetime") return 8;
    if (name == "uniqueidentifier") return 16;
    if (name == "decimal" || name == "numeric") {
        const int p = Precision();
        // Bytes go by precision band. decimal(10,2) has precision 10, in the 10 to 19 band, so it
        // takes 9 bytes. An unwritten precision defaults to 18, which also gives 9.
        return p <= 9 ? 5 : p <= 19 ? 9 : p <= 28 ? 13 : 17;
    }
    if (name == "sql_variant") return 8016;
    return 0;
}

int TypeSpec::Precision() const
{
    if (name == "decimal" || name == "numeric") return precision < 0 ? 18 : precision;
    if (name == "tinyint") return 3;
    if (name == "smallint") return 5;
    if (name == "int") return 10;
    if (name == "bigint") return 19;
    if (name == "bit") return 1;
    if (name == "float") return 53;
    if (name == "real") return 24;
    if (name == "money") return 19;
    if (name == "smallmoney") return 10;
    if (name == "datetime") return 23;
    if (name == "smalldatetime") return 16;
    // Character precision is the length in characters, so StorageLength is halved for Unicode.
    // sysname's 256 bytes give 128, and nvarchar(max) stays -1.
    if (IsCharacter()) { const int l = StorageLength(); return IsUnicode() && l > 0 ? l / 2 : l; }
    if (IsBinary()) return StorageLength();
    return 0;
}

int TypeSpec::Scale() const
{
    // An unwritten scale is 0. The money types fix 4 decimals and datetime 3.
    if (name == "decimal" || name == "numeric") return scale < 0 ? 0 : scale;
    if (name == "money" || name == "smallmoney") return 4;
    if (name == "datetime") return 3;
    return 0;
}

std::string TypeSpec::Spelling() const
{
    std::string s = name;
    // Only the six sized string and binary names show a length: -1 is omitted and kMax becomes
    // (max). A decimal shows its scale only when one is written, so precision 10 alone spells
    // decimal(10).
    if ((name == "char" || name == "varchar" || name == "nchar" || name == "nvarchar" || name == "binary" ||
         name == "varbinary") && length != -1)
        s += length == kMax ? "(max)" : "(" + std::to_string(length) + ")";
    else if ((name == "decimal" || name == "numeric") && precision >= 0)
        s += "(" + std::to_string(precision) + (scale >= 0 ? "," + std::to_string(scale) : "") + ")";
    else if (name == "float" && precision >= 0)
        s += "(" + std::to_string(precision) + ")";
    return s;
}

TypeSpec TypeSpec::FromDeclared(const std::string& declared)
{
    TypeSpec t;
    size_t i = 0;
    // The name is the text up to the first '(' or white space, lowered. "NVarChar (40)" gives
    // "nvarchar", and the parenthesis is still found below.
    while (i < declared.size() && declared[i] != '(' && !std::isspace(static_cast<unsigned char>(declared[i])))
        t.name += static_cast<char>(std::tolower(static_cast<unsigned char>(declared[i++])));
    const size_t open = declared.find('(');
    if (open == std::string::npos)
        return t;
    const std::string inside = declared.substr(open + 1);
    // (max) sets only the length to kMax and leaves precision and scale unwritten.
    if (inside.rfind("max", 0) == 0 || inside.rfind("MAX", 0) == 0) {
        t.length = kMax;
        return t;
    }
    // strtol skips leading spaces and stops at the first non-digit. "10, 2)" reads 10, and the
    // text after the comma reads 2; text without digits reads 0.
    const long first = std::strtol(inside.c_str(), nullptr, 10);
    const size_t comma = inside.find(',');
    // Only decimal, numeric and float take a precision. Any other name puts the first number into
    // length, so varchar(50) gets length 50.
    if (t.name == "decimal" || t.name == "numeric" || t.name == "float") {
        t.precision = static_cast<int>(first);
        if (comma != std::string::npos)
            t.scale = static_cast<int>(std::strtol(inside.c_str() + comma + 1, nullptr, 10));
    } else {
        t.length = static_cast<int>(first);
    }
    return t;
}

void TypeSpec::CheckDeclaredRange(int ordinal, const std::string& column) const
{
    const bool exact = name == "decimal" || name == "numeric";
    // A written zero length on a string or binary type, or a zero precision on decimal or numeric,
    // fails first with error 1001, before any column is named.
    if ((length == 0 && (IsCharacter() || IsBinary())) || (precision == 0 && exact))
        throw SqlError(1001, 15, "Length or precision specification 0 is invalid.");
    const std::string where = "Column or parameter #" + std::to_string(ordinal) + ": ";
    if (exact && precision > 38)
        throw SqlError(2750, 16, where + "Specified column precision " + std::to_string(precision) +
                                     " is greater than the maximum precision of 38.");
    // An unwritten precision is compared as 18. decimal(10,12) fails here because its scale 12
    // exceeds precision 10.
    if (exact && scale > (precision < 0 ? 18 : precision))
        throw SqlError(2751, 16, where + "Specified column scale " + std::to_string(scale) +
                                     " is greater than the specified precision of " +
                                     std::to_string(precision < 0 ? 18 : precision) + ".");
    // The limit is 4000 for Unicode types and 8000 for the others. (max) is exempt, so
    // nvarchar(4001) raises 131 while nvarchar(max) passes.
    const int largest = IsUnicode() ? 4000 : 8000;
    if ((IsCharacter() || IsBinary()) && length > largest && length != kMax)
        throw SqlError(131, 15, "The size (" + std::to_string(length) + ") given to the column '" + column +
                                    "' exceeds the maximum allowed for any data type (" + std::to_string(largest) +
                                    ").");
}

} // namespace tw::server
