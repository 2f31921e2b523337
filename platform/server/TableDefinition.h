// The column and constraint list of CREATE TABLE (and ALTER TABLE ADD), read
// from tokens and written out as SQLite DDL that enforces what SQL Server
// enforces: lengths, types, keys, checks, defaults and nullability.
#pragma once

#include <string>
#include <vector>

#include "platform/server/Catalog.h"
#include "platform/server/Lexer.h"
#include "platform/server/SqlError.h"

namespace tw::server {

class TranslationContext;

struct ColumnDefinition {
    CatalogColumn column;
    std::string defaultSql;  // translated DEFAULT expression, empty when none
    std::string defaultName; // the DEFAULT constraint's name
    std::string defaultText; // as written, for syscomments
    int64_t identitySeed = 1;
    int64_t identityIncrement = 1;
    bool identityNotForReplication = false; // IDENTITY ... NOT FOR REPLICATION
};

struct ConstraintDefinition {
    std::string kind; // "PK", "UQ", "F ", "C "
    std::string name;
    std::vector<std::string> columns;
    std::string refTable;
    std::vector<std::string> refColumns;
    std::string actions;     // the SQLite text of the referential actions
    bool deleteCascade = false; // ON DELETE CASCADE (else NO ACTION)
    bool updateCascade = false; // ON UPDATE CASCADE (else NO ACTION)
    bool notForReplication = false; // foreign keys and checks: NOT FOR REPLICATION
    std::string checkSql;
    std::string checkText;
    bool clustered = false;
};

class TableDefinition {
public:
    // `open` is the token of "(" (CREATE TABLE) or of the first column (ALTER TABLE ADD).
    static TableDefinition Parse(const std::vector<Token>& tokens, std::string_view text, size_t open,
                                 TranslationContext* context, const std::string& table, bool ansiNullDefaultOn,
                                 bool addMode);

    std::string SqliteBody() const;                    // the text between CREATE TABLE x ( and )
    std::string SqliteColumn(const ColumnDefinition& c) const;
    // " [CONSTRAINT name] DEFAULT (...)" of a column, as SqliteColumn writes it; empty without a default.
    static std::string DefaultClause(const ColumnDefinition& c);
    // 2744: a table takes one identity column.
    static SqlError MultipleIdentities(const std::string& table);

    std::vector<ColumnDefinition> columns;
    std::vector<ConstraintDefinition> constraints;
    size_t end = 0;

    static std::string GeneratedName(const std::string& prefix, const std::string& table, const std::string& column);
};

} // namespace tw::server
