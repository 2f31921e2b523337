/*
 * Decides whether a foreign key can be created, as far as its referenced columns and its column
 * types go. ReferencedColumns supplies the referenced list, falling back to the referenced table's
 * primary key read from the tw_ catalog tables. KeyColumnsOf turns an empty list into error 1773,
 * wrapped as a constraint failure. Check then walks the column pairs and calls SameType on each;
 * that comparison first maps float(1) to float(24) onto real. Column names are matched without
 * regard to case.
 */
#include "platform/server/ForeignKeyTypes.h"

#include <algorithm>
#include <cctype>

#include "platform/server/SqlError.h"
#include "platform/server/SqliteStatement.h"

namespace tw::server {

namespace foreign_key_types_detail {

std::string Lower(std::string text)
{
    // Each byte goes to std::tolower as an unsigned char, which keeps bytes above 0x7F valid
    // arguments.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Returns the first column whose name matches without regard to case, or nullptr when none does.
// The pointer stays valid only while the vector is unchanged.
const CatalogColumn* Find(const std::vector<CatalogColumn>& columns, const std::string& name)
{
    const std::string wanted = Lower(name);
    for (const CatalogColumn& c : columns)
        if (Lower(c.name) == wanted)
            return &c;
    return nullptr;
}

// float(1) to float(24) is real, as SQL Server stores it.
int StoredXType(const TypeSpec& t)
{
    if (t.name == "float" && t.precision >= 1 && t.precision <= 24)
        return TypeSpec::FromDeclared("real").XType();
    return t.XType();
}

} // namespace foreign_key_types_detail

std::vector<std::string> ForeignKeyTypes::ReferencedColumns(sqlite3* db, const Catalog& catalog, int64_t table,
                                                           const std::vector<std::string>& written)
{
    // Written columns are returned as given, without checking them against the table.
    if (!written.empty())
        return written;
    std::vector<std::string> key;
    // The table's primary key is the index named like the PK object whose parent is the table, and
    // ordering by keyno yields the key's column order. A table with no primary key gives an empty
    // list.
    SqliteStatement pk(db, "SELECT c.name FROM " + catalog.Table("tw_indexkeys") + " AS k JOIN " +
                               catalog.Table("tw_objects") + " AS o ON o.parent_obj = k.id JOIN " +
                               catalog.Table("tw_indexes") + " AS i ON i.id = k.id AND i.indid = k.indid AND "
                               "i.name = o.name JOIN " + catalog.Table("tw_columns") + " AS c ON c.id = k.id AND "
                               "c.colid = k.colid WHERE k.id = ? AND o.xtype = 'PK' ORDER BY k.keyno");
    pk.Bind(1, table);
    while (pk.Step())
        key.push_back(pk.Text(0));
    return key;
}

std::vector<std::string> ForeignKeyTypes::KeyColumnsOf(const std::string& keyName, const std::string& table,
                                                       const std::vector<std::string>& referenced)
{
    if (referenced.empty())
        throw SqlError::ConstraintNotCreated(SqlError(1773, 16, "Foreign key '" + keyName +
                                                                    "' has implicit reference to object '" + table +
                                                                    "' which does not have a primary key defined on it."));
    return referenced;
}

bool ForeignKeyTypes::SameType(const TypeSpec& a, const TypeSpec& b)
{
    using namespace foreign_key_types_detail;
    if (StoredXType(a) != StoredXType(b))
        return false;
    // For approximate types the xtype match is enough. float(10) and real both store as real, and
    // float(25) and float(53) are both float, so each pair matches.
    if (a.IsApproximate())
        return true; // a float's written precision only chooses between float and real
    // Otherwise every attribute must agree: decimal(10,2) against decimal(10,3) fails on scale,
    // and varchar(10) against varchar(20) fails on length.
    return a.StorageLength() == b.StorageLength() && a.Precision() == b.Precision() && a.Scale() == b.Scale();
}

void ForeignKeyTypes::Check(const std::string& keyName, const Side& referencing, const Side& referenced)
{
    using namespace foreign_key_types_detail;
    // Only as many pairs as the shorter list holds are compared; extra columns on the longer side
    // are not looked at here.
    const size_t pairs = std::min(referencing.keyColumns.size(), referenced.keyColumns.size());
    for (size_t i = 0; i < pairs; ++i) {
        const CatalogColumn* from = Find(*referencing.columns, referencing.keyColumns[i]);
        const CatalogColumn* to = Find(*referenced.columns, referenced.keyColumns[i]);
        // A column missing on either side is skipped, so only a pair found on both sides can raise
        // 1778.
        if (!from || !to || SameType(from->type, to->type))
            continue;
        throw SqlError::ConstraintNotCreated(
            SqlError(1778, 16, "Column '" + referenced.table + "." + to->name +
                                   "' is not the same data type as referencing column '" + referencing.table + "." +
                                   from->name + "' in foreign key '" + keyName + "'.",
                     SqlError::Scope::Statement, 0));
    }
}

} // namespace tw::server
