/*
 * Builds and reads the SQL Server style catalogue that each database file keeps in tw_ tables,
 * with sys* views over them. Install runs in one savepoint: it creates the tables, brings older
 * files up to date and replaces a view only when its stored text differs. On a new file it also
 * seeds types, users, system objects and file rows. The other methods read and write catalogue
 * rows under the schema given at construction. Lookups of ids, storage names, types and columns go
 * through a per-thread stack of LookupMemo scopes, so a lookup repeated within a scope costs one
 * query.
 */
#include "platform/server/Catalog.h"

#include <algorithm>
#include <ctime>

#include "platform/server/Logins.h"
#include "platform/server/NullKeys.h"
#include "platform/server/SqliteStatement.h"
#include "platform/server/Translator.h"

namespace tw::server {

namespace catalog_detail {

// The catalogue's own tables. Names compare as SQL Server's default collation
// does (TWCI: no case, no trailing blanks).
const char* const kTables[] = {
    "CREATE TABLE IF NOT EXISTS %s.tw_objects (id int PRIMARY KEY, name nvarchar(128) COLLATE TWCI NOT NULL, "
    "xtype char(2) COLLATE TWCI NOT NULL, uid smallint NOT NULL DEFAULT 1, parent_obj int NOT NULL DEFAULT 0, "
    "crdate datetime NOT NULL, status int NOT NULL DEFAULT 0, category int NOT NULL DEFAULT 0, "
    "type char(2) COLLATE TWCI NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS %s.tw_columns (id int NOT NULL, colid smallint NOT NULL, "
    "name nvarchar(128) COLLATE TWCI NOT NULL, typename nvarchar(128) NOT NULL, xtype tinyint NOT NULL, "
    "xusertype smallint NOT NULL, length smallint NOT NULL, prec smallint, scale int, isnullable int NOT NULL, "
    "colstat smallint NOT NULL DEFAULT 0, isoutparam int NOT NULL DEFAULT 0, cdefault int NOT NULL DEFAULT 0, "
    "PRIMARY KEY (id, colid))",
    "CREATE TABLE IF NOT EXISTS %s.tw_comments (id int NOT NULL, colid smallint NOT NULL, text nvarchar(4000))",
    "CREATE TABLE IF NOT EXISTS %s.tw_depends (id int NOT NULL, depid int NOT NULL)",
    "CREATE TABLE IF NOT EXISTS %s.tw_indexes (id int NOT NULL, indid smallint NOT NULL, "
    "name nvarchar(128) COLLATE TWCI, status int NOT NULL, keycnt smallint NOT NULL, sqlname nvarchar(128))",
    // Statistics made by CREATE STATISTICS: the planner here keeps none, but the
    // names are kept so that a script can drop what it made.
    "CREATE TABLE IF NOT EXISTS %s.tw_statistics (id int NOT NULL, name nvarchar(128) COLLATE TWCI NOT NULL, "
    "colids nvarchar(4000) NOT NULL)",
    "CREATE TABLE IF NOT EXISTS %s.tw_indexkeys (id int NOT NULL, indid smallint NOT NULL, colid smallint NOT NULL, "
    "keyno smallint NOT NULL)",
    "CREATE TABLE IF NOT EXISTS %s.tw_references (constid int NOT NULL, fkeyid int NOT NULL, rkeyid int NOT NULL, "
    "keycnt smallint NOT NULL, fkey1 smallint, fkey2 smallint, fkey3 smallint, fkey4 smallint, "
    "rkey1 smallint, rkey2 smallint, rkey3 smallint, rkey4 smallint, "
    "delete_cascade int NOT NULL DEFAULT 0, update_cascade int NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS %s.tw_extprops (level0type varchar(128) COLLATE TWCI, "
    "level0name nvarchar(128) COLLATE TWCI, level1type varchar(128) COLLATE TWCI, "
    "level1name nvarchar(128) COLLATE TWCI, level2type varchar(128) COLLATE TWCI, "
    "level2name nvarchar(128) COLLATE TWCI, name nvarchar(128) COLLATE TWCI NOT NULL, value sql_variant)",
    "CREATE TABLE IF NOT EXISTS %s.tw_types (name nvarchar(128) COLLATE TWCI, xtype tinyint, status tinyint, "
    "xusertype smallint, length smallint, xprec tinyint, xscale tinyint, variable bit, allownulls bit, "
    "prec smallint, scale tinyint)",
    "CREATE TABLE IF NOT EXISTS %s.tw_users (uid smallint, status smallint, name nvarchar(128) COLLATE TWCI, "
    "issqlrole int, createdate datetime)",
    // The database's files; sysfiles names each under the data folder by its logical name.
    "CREATE TABLE IF NOT EXISTS %s.tw_files (fileid smallint, groupid smallint, size int, maxsize int, growth int, "
    "status int, perf int, name nchar(128))",
    "CREATE TABLE IF NOT EXISTS %s.tw_protects (id int NOT NULL, uid smallint NOT NULL, action tinyint NOT NULL, "
    "protecttype tinyint NOT NULL, grantor smallint NOT NULL, PRIMARY KEY (id, uid, action))",
    // Privileges on single columns of a table or view (SELECT, UPDATE, REFERENCES).
    "CREATE TABLE IF NOT EXISTS %s.tw_column_protects (id int NOT NULL, uid smallint NOT NULL, "
    "action tinyint NOT NULL, colid smallint NOT NULL, protecttype tinyint NOT NULL, grantor smallint NOT NULL, "
    "PRIMARY KEY (id, uid, action, colid))",
    "CREATE TABLE IF NOT EXISTS %s.tw_tableoptions (id int NOT NULL, name varchar(64) COLLATE TWCI NOT NULL, "
    "value int NOT NULL, PRIMARY KEY (id, name))",
    // Foreign keys and checks switched off with NOCHECK: the SQLite text of
    // each, taken out of its table until CHECK puts it back.
    // Rules bound by sp_bindrule: to a column (id, colid), or to a user type (id 0, colid its xusertype).
    "CREATE TABLE IF NOT EXISTS %s.tw_rulebindings (id int NOT NULL, colid int NOT NULL, ruleid int NOT NULL, "
    "PRIMARY KEY (id, colid))",
    "CREATE TABLE IF NOT EXISTS %s.tw_disabled (id int NOT NULL PRIMARY KEY, item text NOT NULL)",
    // Foreign keys and checks not trusted or not for replication (see ConstraintStates).
    "CREATE TABLE IF NOT EXISTS %s.tw_constraint_states (id int NOT NULL PRIMARY KEY, "
    "not_trusted int NOT NULL DEFAULT 0, not_for_replication int NOT NULL DEFAULT 0)",
    // Every statement looks its tables up by name, several times.
    "CREATE INDEX IF NOT EXISTS %s.tw_objects_name ON tw_objects (name, uid)",
    "CREATE INDEX IF NOT EXISTS %s.tw_objects_parent ON tw_objects (parent_obj)",
};

// Each pattern holds one %s for the schema; the sysindexes pattern also holds %n, which Install
// fills with this database's name as a literal passed to tw_rowcount. Pages are rowcnt / 50 + 1,
// so a table of 120 rows shows 3.
const char* const kViews[] = {
    "CREATE VIEW IF NOT EXISTS %s.sysobjects AS SELECT name, id, xtype, uid, 0 AS info, status, "
    "0 AS base_schema_ver, 0 AS replinfo, parent_obj, crdate, 0 AS ftcatid, 0 AS schema_ver, 0 AS stats_schema_ver, "
    "type, 0 AS userstat, "
    "CASE WHEN xtype = 'S ' THEN 1 ELSE 0 END AS sysstat, 0 AS indexdel, crdate AS refdate, 0 AS version, "
    "0 AS deltrig, 0 AS instrig, 0 AS updtrig, 0 AS seltrig, category, 0 AS cache FROM tw_objects",
    "CREATE VIEW IF NOT EXISTS %s.syscolumns AS SELECT c.name, c.id, c.xtype, 0 AS typestat, c.xusertype, "
    "c.length, c.prec AS xprec, c.scale AS xscale, c.colid, 0 AS xoffset, 0 AS bitpos, 0 AS reserved, c.colstat, "
    "c.cdefault, coalesce((SELECT r.ruleid FROM tw_rulebindings AS r WHERE r.id = c.id AND r.colid = c.colid), 0) "
    "AS domain, 0 AS number, c.colid AS colorder, NULL AS autoval, 0 AS offset, "
    "CASE WHEN c.xtype IN (35, 99, 167, 175, 231, 239) THEN 872468488 END AS collationid, 0 AS language, "
    "CASE WHEN c.isnullable THEN 8 ELSE 0 END AS status, c.xtype AS type, c.xusertype AS usertype, "
    "NULL AS printfmt, c.prec, c.scale, 0 AS iscomputed, c.isoutparam, c.isnullable, "
    "CASE WHEN c.xtype IN (35, 99, 167, 175, 231, 239) THEN 'SQL_Latin1_General_CP1_CI_AS' END AS collation "
    "FROM tw_columns AS c",
    "CREATE VIEW IF NOT EXISTS %s.systypes AS SELECT name, xtype, status, xusertype, length, xprec, xscale, "
    "0 AS tdefault, coalesce((SELECT r.ruleid FROM tw_rulebindings AS r WHERE r.id = 0 AND r.colid = xusertype), 0) "
    "AS domain, 1 AS uid, 0 AS reserved, "
    "CASE WHEN xtype IN (35, 99, 167, 175, 231, 239) THEN 872468488 END AS collationid, "
    "CASE WHEN xusertype < 256 THEN xusertype ELSE 0 END AS usertype, variable, allownulls, xtype AS type, "
    "NULL AS printfmt, prec, scale, "
    "CASE WHEN xtype IN (35, 99, 167, 175, 231, 239) THEN 'SQL_Latin1_General_CP1_CI_AS' END AS collation "
    "FROM tw_types",
    "CREATE VIEW IF NOT EXISTS %s.sysusers AS SELECT uid, status, name, CASE WHEN uid = 2 THEN X'00' WHEN login "
    "IS NULL THEN NULL WHEN login = 'sa' THEN X'01' ELSE CAST(login AS BLOB) END AS sid, NULL AS roles, "
    "createdate, createdate AS updatedate, 0 AS altuid, NULL AS password, 0 AS gid, NULL AS environ, "
    "CASE WHEN issqlrole THEN 0 ELSE 1 END AS hasdbaccess, CASE WHEN issqlrole THEN 0 ELSE 1 END AS islogin, "
    "0 AS isntname, 0 AS isntgroup, 0 AS isntuser, CASE WHEN issqlrole THEN 0 ELSE 1 END AS issqluser, "
    "0 AS isaliased, issqlrole, 0 AS isapprole FROM tw_users",
    "CREATE VIEW IF NOT EXISTS %s.syscomments AS SELECT id, CASE WHEN o.xtype = 'P ' THEN 1 ELSE 0 END AS number, "
    "c.colid, 0 AS status, CAST(c.text AS BLOB) AS ctext, 2 AS texttype, 0 AS language, 0 AS encrypted, "
    "0 AS compressed, c.text FROM tw_comments AS c JOIN tw_objects AS o USING (id)",
    "CREATE VIEW IF NOT EXISTS %s.sysdepends AS SELECT id, depid, 0 AS number, 0 AS depnumber, 1 AS status, "
    "1 AS deptype, 0 AS depdbid, 0 AS depsiteid, 0 AS selall, 0 AS resultobj, 1 AS readobj FROM tw_depends",
    // Row counts are the tables' own, read when asked (%n: this database's name); pages are
    // counted as DBCC CHECKTABLE reports them, the data on the heap or clustered index.
    "CREATE VIEW IF NOT EXISTS %s.sysindexes AS SELECT id, status, NULL AS first, indid, NULL AS root, 0 AS minlen, "
    "keycnt, 1 AS groupid, CASE WHEN indid < 2 THEN rowcnt / 50 + 1 ELSE 0 END AS dpages, rowcnt / 50 + 1 AS "
    "reserved, rowcnt / 50 + 1 AS used, rowcnt, 0 AS rowmodctr, 0 AS reserved3, 0 AS reserved4, 0 AS xmaxlen, "
    "0 AS maxirow, 0 AS OrigFillFactor, 0 AS StatVersion, 0 AS reserved2, NULL AS FirstIAM, 0 AS impid, "
    "0 AS lockflags, 0 AS pgmodctr, NULL AS keys, name, NULL AS statblob, 8000 AS maxlen, rowcnt AS rows FROM "
    "(SELECT o.id, 0 AS status, 0 AS indid, 0 AS keycnt, o.name, tw_rowcount(%n, o.id) AS rowcnt "
    "FROM tw_objects AS o WHERE o.xtype = 'U ' AND NOT EXISTS "
    "(SELECT 1 FROM tw_indexes AS i WHERE i.id = o.id AND i.indid = 1) "
    "UNION ALL SELECT id, status, indid, keycnt, name, tw_rowcount(%n, id) FROM tw_indexes)",
    "CREATE VIEW IF NOT EXISTS %s.sysindexkeys AS SELECT id, indid, colid, keyno FROM tw_indexkeys",
    "CREATE VIEW IF NOT EXISTS %s.sysreferences AS SELECT constid, fkeyid, rkeyid, 1 AS rkeyindid, keycnt, "
    "NULL AS forkeys, NULL AS refkeys, 0 AS fkeydbid, 0 AS rkeydbid, fkey1, fkey2, fkey3, fkey4, rkey1, rkey2, "
    "rkey3, rkey4 FROM tw_references",
    // One row for each column pair of a key, numbered from 1 (a file made when
    // this listed the first pair only gets this view when it is next opened).
    "CREATE VIEW IF NOT EXISTS %s.sysforeignkeys AS SELECT constid, fkeyid, rkeyid, fkey1 AS fkey, rkey1 AS rkey, "
    "1 AS keyno FROM tw_references WHERE keycnt >= 1 UNION ALL SELECT constid, fkeyid, rkeyid, fkey2, rkey2, 2 "
    "FROM tw_references WHERE keycnt >= 2 UNION ALL SELECT constid, fkeyid, rkeyid, fkey3, rkey3, 3 "
    "FROM tw_references WHERE keycnt >= 3 UNION ALL SELECT constid, fkeyid, rkeyid, fkey4, rkey4, 4 "
    "FROM tw_references WHERE keycnt >= 4",
    "CREATE VIEW IF NOT EXISTS %s.sysconstraints AS SELECT id AS constid, parent_obj AS id, 0 AS colid, "
    "0 AS spare1, CASE xtype WHEN 'PK' THEN 1 WHEN 'UQ' THEN 2 WHEN 'F ' THEN 3 WHEN 'C ' THEN 4 ELSE 5 END "
    "AS status, 0 AS actions, 0 AS error FROM tw_objects WHERE xtype IN ('PK', 'UQ', 'F ', 'C ', 'D ') "
    "AND parent_obj <> 0",
    // One file group, as every database here keeps its data in one file.
    "CREATE VIEW IF NOT EXISTS %s.sysfilegroups AS SELECT CAST(1 AS smallint) AS groupid, 0 AS allocpolicy, "
    "16 AS status, CAST('PRIMARY' AS nvarchar(128)) AS groupname",
    "CREATE VIEW IF NOT EXISTS %s.sysfiles AS SELECT fileid, groupid, size, maxsize, growth, status, perf, name, "
    "tw_data_folder() || '/' || rtrim(name) || CASE WHEN status & 64 THEN '.ldf' ELSE '.mdf' END AS filename "
    "FROM tw_files",
    // columns: bit 0 for the whole object, else bit n for the column of colid n.
    "CREATE VIEW IF NOT EXISTS %s.sysprotects AS SELECT id, uid, action, protecttype, X'01' AS columns, grantor "
    "FROM tw_protects UNION ALL SELECT id, uid, action, protecttype, tw_column_bits(colid), min(grantor) "
    "FROM tw_column_protects GROUP BY id, uid, action, protecttype",
};

// These tables exist only in master and are created after the per-database ones when Install is
// given isMaster.
const char* const kMasterTables[] = {
    "CREATE TABLE IF NOT EXISTS %s.tw_databases (name nvarchar(128) COLLATE TWCI NOT NULL, dbid smallint NOT NULL, "
    "crdate datetime NOT NULL, cmptlevel tinyint NOT NULL, filename nvarchar(260))",
    "CREATE TABLE IF NOT EXISTS %s.tw_logins (name nvarchar(128) COLLATE TWCI NOT NULL, dbname nvarchar(128), "
    "createdate datetime, sysadmin int)",
    // Salted password digests by login; never the passwords themselves.
    "CREATE TABLE IF NOT EXISTS %s.tw_login_passwords (name nvarchar(128) COLLATE TWCI NOT NULL PRIMARY KEY, "
    "hash varchar(96) NOT NULL)",
    // Database options set by ALTER DATABASE or sp_dboption (DatabaseOptions).
    "CREATE TABLE IF NOT EXISTS %s.tw_database_options (name nvarchar(128) COLLATE TWCI NOT NULL, "
    "optname varchar(64) NOT NULL, value varchar(32) NOT NULL, PRIMARY KEY (name, optname))",
    // The files CREATE DATABASE named, by database; one made without clauses has none here.
    "CREATE TABLE IF NOT EXISTS %s.tw_database_files (dbid smallint NOT NULL, fileid smallint NOT NULL, "
    "groupid smallint NOT NULL, size int NOT NULL, maxsize int NOT NULL, growth int NOT NULL, status int NOT NULL, "
    "name nvarchar(128) NOT NULL, PRIMARY KEY (dbid, fileid))",
    // sysdatabases.status bits beyond the fixed ones (512 offline), by database.
    "CREATE TABLE IF NOT EXISTS %s.tw_database_status (name nvarchar(128) COLLATE TWCI NOT NULL PRIMARY KEY, "
    "status int NOT NULL)",
};

// These are installed with an empty %n value, since none of these patterns holds %n. sysdatabases
// ORs 16 into every status, and with no tw_database_status row it adds 8 for master and tempdb:
// master shows 24, any other database 16.
const char* const kMasterViews[] = {
    "CREATE VIEW IF NOT EXISTS %s.sysdatabases AS SELECT d.name, d.dbid, X'01' AS sid, 0 AS mode, "
    "16 | coalesce((SELECT s.status FROM tw_database_status AS s WHERE s.name = d.name), "
    "CASE WHEN d.name IN ('master', 'tempdb') THEN 8 ELSE 0 END) AS status, "
    "1090519040 AS status2, d.crdate, d.crdate AS reserved, 0 AS category, d.cmptlevel, d.filename, 539 AS version "
    "FROM tw_databases AS d",
    // Every database's files, as each one's sysfiles has them: a database made
    // without file clauses has a data file named as it is and a log beside it.
    "CREATE VIEW IF NOT EXISTS %s.sysaltfiles AS SELECT CAST(fileid AS smallint) AS fileid, "
    "CAST(groupid AS smallint) AS groupid, size, maxsize, growth, status, 0 AS perf, dbid, name, "
    "tw_data_folder() || '/' || name || CASE WHEN status & 64 THEN '.ldf' ELSE '.mdf' END AS filename, "
    "0 AS createlsn, 0 AS droplsn FROM (SELECT dbid, fileid, groupid, size, maxsize, growth, status, name "
    "FROM tw_database_files UNION ALL SELECT dbid, 1, 1, 128, -1, 10, 2, name FROM tw_databases AS d WHERE NOT EXISTS "
    "(SELECT 1 FROM tw_database_files AS f WHERE f.dbid = d.dbid) UNION ALL SELECT dbid, 2, 0, 64, -1, 10, 66, "
    "name || '_log' FROM tw_databases AS d WHERE NOT EXISTS (SELECT 1 FROM tw_database_files AS f WHERE "
    "f.dbid = d.dbid))",
    "CREATE VIEW IF NOT EXISTS %s.syslogins AS SELECT CASE WHEN name = 'sa' THEN X'01' ELSE CAST(name AS BLOB) END "
    "AS sid, 9 AS status, createdate, createdate AS updatedate, "
    "createdate AS accdate, 0 AS totcpu, 0 AS totio, 0 AS spacelimit, 0 AS timelimit, 0 AS resultlimit, name, "
    "dbname, NULL AS password, 'us_english' AS language, 0 AS denylogin, 1 AS hasaccess, 0 AS isntname, "
    "0 AS isntgroup, 0 AS isntuser, sysadmin, 0 AS securityadmin, 0 AS serveradmin, 0 AS setupadmin, "
    "0 AS processadmin, 0 AS diskadmin, 0 AS dbcreator, 0 AS bulkadmin, name AS loginname FROM tw_logins",
};

// The name of the view a "CREATE VIEW IF NOT EXISTS %s.name AS ..." pattern makes.
std::string ViewName(const char* pattern)
{
    // Example: for "CREATE VIEW IF NOT EXISTS %s.sysobjects AS SELECT ..." the name runs from just
    // after "%s." to the next blank, giving sysobjects.
    const std::string text = pattern;
    const size_t start = text.find("%s.") + 3;
    return text.substr(start, text.find(' ', start) - start);
}

// Drops the view of the pattern, so that an older file gets the current definition.
std::string DropViewFor(const char* pattern, const std::string& schema)
{
    return "DROP VIEW IF EXISTS " + schema + "." + ViewName(pattern);
}

// Only the first %s is replaced; every %n is replaced by databaseLiteral, which is empty by
// default.
std::string Format(const char* pattern, const std::string& schema, const std::string& databaseLiteral = {})
{
    std::string out = pattern;
    const size_t at = out.find("%s");
    out.replace(at, 2, schema);
    for (size_t name = out.find("%n"); name != std::string::npos; name = out.find("%n", name))
        out.replace(name, 2, databaseLiteral);
    return out;
}

// The text SQLite keeps for the view the pattern makes: its statement from
// the view's name on, after "CREATE VIEW ".
std::string StoredViewText(const char* pattern, const std::string& databaseLiteral)
{
    // The pattern is cut to what follows "%s.", so the schema and IF NOT EXISTS drop out. The
    // sysobjects pattern gives "CREATE VIEW sysobjects AS SELECT ...", with %n already filled in.
    const std::string text = pattern;
    return "CREATE VIEW " + Format(("%s" + text.substr(text.find("%s.") + 3)).c_str(), "", databaseLiteral);
}

// Gives the database the pattern's view unless it has that very view: each
// start of the server would otherwise write every database's views afresh.
void InstallView(sqlite3* db, const char* pattern, const std::string& schema, const std::string& databaseLiteral)
{
    SqliteStatement current(db, "SELECT sql FROM " + schema + ".sqlite_master WHERE type = 'view' AND name = ?");
    current.Bind(1, ViewName(pattern));
    // A view that is missing, or stored with other text, is dropped and made anew; a view with
    // identical text is left alone.
    if (current.Step() && current.Text(0) == StoredViewText(pattern, databaseLiteral))
        return;
    // The read is reset before the DROP, so it is no longer running against sqlite_master while
    // the schema changes.
    current.Reset();
    SqliteStatement::Exec(db, DropViewFor(pattern, schema));
    SqliteStatement::Exec(db, Format(pattern, schema, databaseLiteral));
}

// One tw_types row for a built-in type; prec and scale are written both as xprec/xscale and as
// prec/scale.
struct SystemType {
    const char* name;
    int xtype;
    int xusertype;
    int length;
    int prec;
    int scale;
    int variable;
};

// These rows are written only when Install finds a new file. Every entry has xtype equal to
// xusertype except sysname, whose xusertype 256 sits on the nvarchar xtype; AddUserType numbers
// user types after it.
const SystemType kTypes[] = {
    {"image", 34, 34, 16, 0, 0, 0}, {"text", 35, 35, 16, 0, 0, 0}, {"uniqueidentifier", 36, 36, 16, 0, 0, 0},
    {"tinyint", 48, 48, 1, 3, 0, 0}, {"smallint", 52, 52, 2, 5, 0, 0}, {"int", 56, 56, 4, 10, 0, 0},
    {"smalldatetime", 58, 58, 4, 16, 0, 0}, {"real", 59, 59, 4, 24, 0, 0}, {"money", 60, 60, 8, 19, 4, 0},
    {"datetime", 61, 61, 8, 23, 3, 0}, {"float", 62, 62, 8, 53, 0, 0}, {"sql_variant", 98, 98, 8016, 0, 0, 0},
    {"ntext", 99, 99, 16, 0, 0, 0}, {"bit", 104, 104, 1, 1, 0, 0}, {"decimal", 106, 106, 17, 38, 38, 0},
    {"numeric", 108, 108, 17, 38, 38, 0}, {"smallmoney", 122, 122, 4, 10, 4, 0}, {"bigint", 127, 127, 8, 19, 0, 0},
    {"varbinary", 165, 165, 8000, 8000, 0, 1}, {"varchar", 167, 167, 8000, 8000, 0, 1},
    {"binary", 173, 173, 8000, 8000, 0, 0}, {"char", 175, 175, 8000, 8000, 0, 0},
    {"timestamp", 189, 189, 8, 8, 0, 0}, {"nvarchar", 231, 231, 8000, 4000, 0, 1},
    {"sysname", 231, 256, 256, 128, 0, 1}, {"nchar", 239, 239, 8000, 4000, 0, 0}};

// On a new file these become system objects with ids 1, 2, 3 and on in this order. master
// continues the count with kMasterSystemTables, so its sysdatabases gets id 16.
const char* const kSystemTables[] = {"sysobjects", "sysindexes", "syscolumns", "systypes", "syscomments",
                                     "sysfiles", "syspermissions", "sysusers", "sysproperties", "sysdepends",
                                     "sysreferences", "sysindexkeys", "sysforeignkeys", "sysconstraints",
                                     "sysprotects"};
const char* const kMasterSystemTables[] = {"sysdatabases", "syslogins", "sysprocesses", "syslockinfo",
                                           "sysservers", "syscharsets", "sysconfigures"};

// master's table of numbers and codes that DBA scripts read (type 'P': the numbers 0 to 2047).
const char* const kServerValues =
    "CREATE TABLE IF NOT EXISTS %s.spt_values (name nvarchar(35) COLLATE TWCI, number int NOT NULL, "
    "type nchar(3) COLLATE TWCI NOT NULL, low int, high int, status int DEFAULT 0)";

// Files of older builds kept sysfiles as a table of file names, "data" and
// "log"; it becomes the list under the view, named as the database is.
void MoveOldFileList(sqlite3* db, const std::string& database)
{
    // This runs before the tw_ tables are created, so the renamed table is the one that CREATE
    // TABLE IF NOT EXISTS then finds. It also runs before the views are made, since the sysfiles
    // view cannot be created while a table holds that name.
    const std::string schema = Translator::Quote(database);
    if (SqliteStatement::QueryInt(db, "SELECT count(*) FROM " + schema + ".sqlite_master WHERE type = 'table' AND "
                                      "name = 'sysfiles'") == 0)
        return;
    SqliteStatement::Exec(db, "ALTER TABLE " + schema + ".sysfiles RENAME TO tw_files");
    // Example: in database sales, the row named data or log with fileid 1 becomes sales, and any
    // other such row becomes sales_log; other names stay as they are.
    SqliteStatement names(db, "UPDATE " + schema + ".tw_files SET name = CASE WHEN fileid = 1 THEN ?1 "
                              "ELSE ?1 || '_log' END WHERE name IN ('data', 'log')");
    names.Bind(1, database).Step();
}

// The names spt_values gives scripts: object types by xtype (O9T), and the
// bits of sysindexes.status (I) and sysdatabases.status (D).
struct NamedValue {
    // One spt_values row: its type code, number and display name.
    const char* type;
    int64_t number;
    const char* name;
};

// InstallServerValues inserts these only when spt_values has no O9T row, so the list goes in once.
const NamedValue kNamedValues[] = {
    {"O9T", 0, "C  check cns"}, {"O9T", 0, "D  default (maybe cns)"}, {"O9T", 0, "F  foreign key cns"},
    {"O9T", 0, "FN scalar function"}, {"O9T", 0, "IF inlined function"}, {"O9T", 0, "K  primary key cns"},
    {"O9T", 0, "P  stored procedure"}, {"O9T", 0, "PK primary key cns"}, {"O9T", 0, "R  rule"},
    {"O9T", 0, "S  system table"}, {"O9T", 0, "TF table function"}, {"O9T", 0, "TR trigger"},
    {"O9T", 0, "U  user table"}, {"O9T", 0, "UQ unique key cns"}, {"O9T", 0, "V  view"},
    {"O9T", 0, "X  extended stored proc"},
    {"I", 1, "ignore duplicate keys"}, {"I", 2, "unique"}, {"I", 4, "ignore duplicate rows"}, {"I", 16, "clustered"},
    {"I", 32, "hypothetical"}, {"I", 64, "statistics"}, {"I", 2048, "primary key"}, {"I", 4096, "unique key"},
    {"I", 8388608, "auto create"}, {"I", 16777216, "stats no recompute"},
    {"D", 1, "autoclose"}, {"D", 4, "select into/bulkcopy"}, {"D", 8, "trunc. log on chkpt."},
    {"D", 16, "torn page detection"}, {"D", 32, "loading"}, {"D", 64, "pre recovery"}, {"D", 128, "recovering"},
    {"D", 256, "not recovered"}, {"D", 512, "offline"}, {"D", 1024, "read only"}, {"D", 2048, "dbo use only"},
    {"D", 4096, "single user"}, {"D", 32768, "emergency mode"}, {"D", 4194304, "autoshrink"},
    {"D", 1073741824, "cleanly shutdown"}};

// System tables' columns for syscolumns, as their views give them: a column
// the view takes from a catalogue table has that column's declared type; one
// it computes has the type of the values it holds (int when it holds none).
void AddSystemTableColumns(sqlite3* db, const std::string& database, Catalog& catalog)
{
    const std::string schema = Translator::Quote(database);
    // System objects with no columns yet are gathered first, so this read is finished before
    // AddColumns writes to tw_columns.
    SqliteStatement missing(db, "SELECT o.id, o.name FROM " + schema + ".tw_objects AS o WHERE o.xtype = 'S ' AND "
                                "NOT EXISTS (SELECT 1 FROM " + schema + ".tw_columns AS c WHERE c.id = o.id)");
    std::vector<std::pair<int64_t, std::string>> tables;
    while (missing.Step())
        tables.emplace_back(missing.Int(0), missing.Text(1));
    SqliteStatement info(db, "SELECT name, type FROM pragma_table_info(?, ?)");
    for (const auto& [id, name] : tables) {
        std::vector<CatalogColumn> columns;
        std::vector<size_t> computed; // columns whose type their values tell
        info.Reset();
        info.Bind(1, name).Bind(2, database);
        while (info.Step()) {
            CatalogColumn c;
            c.name = info.Text(0);
            // A column whose declared type TypeSpec does not support is computed by the view; it
            // is typed from its values below.
            c.type = TypeSpec::FromDeclared(info.Text(1));
            if (!c.type.IsSupported())
                computed.push_back(columns.size());
            columns.push_back(c);
        }
        if (!computed.empty()) {
            // One pass over the view, each computed column taking the kind of
            // its first value that is not NULL (integer when it has none):
            // compiling the view once, not once per column.
            std::string list;
            for (const size_t at : computed)
                list += (list.empty() ? "" : ", ") + Translator::Quote(columns[at].name);
            SqliteStatement values(db, "SELECT " + list + " FROM " + schema + "." + Translator::Quote(name));
            std::vector<int> kinds(computed.size(), SQLITE_NULL);
            size_t left = computed.size();
            // Stepping stops once every computed column has a kind, or when the view runs out of
            // rows.
            while (left > 0 && values.Step())
                for (size_t i = 0; i < computed.size(); ++i)
                    if (kinds[i] == SQLITE_NULL && !values.IsNull(static_cast<int>(i))) {
                        kinds[i] = sqlite3_column_type(values.Handle(), static_cast<int>(i));
                        --left;
                    }
            // Float values give float, text gives nvarchar(128), blobs give varbinary(8000), and
            // integers or nothing but NULLs give int.
            for (size_t i = 0; i < computed.size(); ++i)
                columns[computed[i]].type = TypeSpec::FromDeclared(kinds[i] == SQLITE_FLOAT  ? "float"
                                                                   : kinds[i] == SQLITE_TEXT ? "nvarchar(128)"
                                                                   : kinds[i] == SQLITE_BLOB ? "varbinary(8000)"
                                                                                             : "int");
        }
        // A system object with no view of that name gets no columns here, and it is looked at
        // again at the next Install.
        if (!columns.empty())
            catalog.AddColumns(id, columns);
    }
}

} // namespace catalog_detail


Catalog::Catalog(sqlite3* db, std::string schema) : db_(db), schema_(std::move(schema)) {}

// Only the schema is quoted; name is used as given, so callers pass plain catalogue table names.
std::string Catalog::Table(const std::string& name) const { return Translator::Quote(schema_) + "." + name; }

// Local time to the second, with .000 for milliseconds: the datetime text stored in crdate and
// createdate.
std::string Catalog::Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S.000", &local);
    return buffer;
}

// fresh is decided before anything is created: a file without tw_objects gets the seed rows below.
void Catalog::Install(bool isMaster, const std::string& /*fileName*/)
{
    const std::string schema = Translator::Quote(schema_);
    const bool fresh = SqliteStatement::QueryInt(
                           db_, "SELECT count(*) FROM " + schema + ".sqlite_master WHERE name = 'tw_objects'") == 0;
    // Everything runs in the tw_install savepoint. On any failure it is rolled back and released,
    // and the exception goes on, so no part of an install is kept.
    SqliteStatement::Exec(db_, "SAVEPOINT tw_install");
    try {
        catalog_detail::MoveOldFileList(db_, schema_);
        for (const char* sql : catalog_detail::kTables)
            SqliteStatement::Exec(db_, catalog_detail::Format(sql, schema));
        // Both run after the tables exist and before the views; the sysusers view reads the login
        // column that AddUserLogins adds to older files.
        AddUserLogins();
        AddReferenceActions();
        for (const char* sql : catalog_detail::kViews)
            catalog_detail::InstallView(db_, sql, schema, Translator::Literal(schema_));
        if (isMaster) {
            for (const char* sql : catalog_detail::kMasterTables)
                SqliteStatement::Exec(db_, catalog_detail::Format(sql, schema));
            for (const char* sql : catalog_detail::kMasterViews)
                catalog_detail::InstallView(db_, sql, schema, std::string());
        }
        if (fresh) {
            // Each type row is written with status 0 and allownulls 1.
            for (const catalog_detail::SystemType& t : catalog_detail::kTypes) {
                SqliteStatement s(db_, "INSERT INTO " + Table("tw_types") +
                                           " VALUES (?, ?, 0, ?, ?, ?, ?, ?, 1, ?, ?)");
                s.Bind(1, std::string(t.name)).Bind(2, t.xtype).Bind(3, t.xusertype).Bind(4, t.length);
                s.Bind(5, t.prec).Bind(6, t.scale).Bind(7, t.variable).Bind(8, t.prec).Bind(9, t.scale);
                s.Step();
            }
            const std::string now = Now();
            // Seed users: public (0) and db_owner (16384) are roles, uid 1 gets status 2, and only
            // the dbo uid gets the login sa; every other seed login is NULL.
            const std::pair<int, const char*> users[] = {{0, "public"}, {1, "dbo"}, {2, "guest"},
                                                         {3, "INFORMATION_SCHEMA"}, {16384, "db_owner"}};
            for (const auto& [uid, name] : users) {
                SqliteStatement s(db_, "INSERT INTO " + Table("tw_users") +
                                           " (uid, status, name, issqlrole, createdate, login) "
                                           "VALUES (?, ?, ?, ?, ?, ?)");
                const bool role = uid == 0 || uid >= 16384;
                s.Bind(1, uid).Bind(2, uid == 1 ? 2 : 0).Bind(3, std::string(name)).Bind(4, role ? 1 : 0);
                s.Bind(5, now);
                if (uid == kDboUid)
                    s.Bind(6, std::string("sa"));
                else
                    s.BindNull(6);
                s.Step();
            }
            // System object ids start at 1 here; AddSystemTable later continues from the largest
            // of them.
            int64_t id = 1;
            for (const char* name : catalog_detail::kSystemTables) {
                SqliteStatement s(db_, "INSERT INTO " + Table("tw_objects") +
                                            " (id, name, xtype, uid, crdate, status, type) VALUES (?, ?, 'S ', 1, ?, 1, 'S ')");
                s.Bind(1, id++).Bind(2, std::string(name)).Bind(3, now).Step();
            }
            if (isMaster)
                for (const char* name : catalog_detail::kMasterSystemTables) {
                    SqliteStatement s(db_, "INSERT INTO " + Table("tw_objects") +
                                                " (id, name, xtype, uid, crdate, status, type) VALUES (?, ?, 'S ', 1, ?, 1, 'S ')");
                    s.Bind(1, id++).Bind(2, std::string(name)).Bind(3, now).Step();
                }
            // Two file rows named after the database: a data file with status 2 and a log with
            // status 66, whose bit 64 makes sysfiles give it .ldf. For sales this gives sales.mdf
            // and sales_log.ldf under the data folder.
            SqliteStatement files(db_, "INSERT INTO " + Table("tw_files") + " (fileid, groupid, size, maxsize, growth, "
                                       "status, perf, name) VALUES (1, 1, 128, -1, 10, 2, 0, ?1), "
                                       "(2, 0, 64, -1, 10, 66, 0, ?1 || '_log')");
            files.Bind(1, schema_).Step();
            if (isMaster) {
                // The sa login, with master as its default database and sysadmin 1.
                SqliteStatement s(db_, "INSERT INTO " + Table("tw_logins") + " VALUES ('sa', 'master', ?, 1)");
                s.Bind(1, now).Step();
            }
        }
        // This runs on every Install of master, so an older master file gains sysaltfiles and
        // spt_values when it lacks them.
        if (isMaster)
            InstallServerValues();
        // This runs on every Install, for a new file or an old one, and touches only system
        // objects that still have no columns.
        catalog_detail::AddSystemTableColumns(db_, schema_, *this);
        if (!fresh)
            NullKeys::AddMissing(db_, *this);
        SqliteStatement::Exec(db_, "RELEASE tw_install");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK TO tw_install; RELEASE tw_install", nullptr, nullptr, nullptr);
        throw;
    }
}

// Added to older master files too, when they lack it.
void Catalog::InstallServerValues()
{
    // sysaltfiles is only registered here as a system object; its view comes from kMasterViews.
    if (ObjectId("sysaltfiles") == 0)
        AddSystemTable("sysaltfiles");
    if (ObjectId("spt_values") == 0) {
        SqliteStatement::Exec(db_, catalog_detail::Format(catalog_detail::kServerValues, Translator::Quote(schema_)));
        // Fills 2048 rows of type P numbered 0 to 2047. Below 1024, low is i / 8 + 1 and high is 1
        // << (i % 8); from 1024 on both are NULL. Example: i = 10 gives low 2 and high 4.
        SqliteStatement::Exec(db_, "INSERT INTO " + Table("spt_values") + " (name, number, type, low, high, status) "
                                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2047) "
                                   "SELECT NULL, i, 'P', CASE WHEN i < 1024 THEN i / 8 + 1 END, "
                                   "CASE WHEN i < 1024 THEN 1 << (i % 8) END, 0 FROM n");
        const int64_t id = AddObject("spt_values", kTable);
        std::vector<CatalogColumn> columns;
        // The columns are registered one by one to match the CREATE TABLE text; the flag after the
        // type is false only for number and type, the two NOT NULL columns.
        for (const char* declared : {"name nvarchar(35)", "number int", "type nchar(3)", "low int", "high int",
                                     "status int"}) {
            const std::string text = declared;
            const size_t space = text.find(' ');
            columns.push_back({text.substr(0, space), TypeSpec::FromDeclared(text.substr(space + 1)),
                               text.rfind("number", 0) != 0 && text.rfind("type", 0) != 0});
        }
        AddColumns(id, columns);
        // The table is first registered as a user table and only then marked as a system object.
        MarkSystem(id);
    }
    // Named values go in once: any O9T row counts as their presence.
    if (SqliteStatement::QueryInt(db_, "SELECT count(*) FROM " + Table("spt_values") + " WHERE type = 'O9T'") == 0)
        for (const auto& [type, number, name] : catalog_detail::kNamedValues) {
            SqliteStatement s(db_, "INSERT INTO " + Table("spt_values") + " (name, number, type) VALUES (?, ?, ?)");
            s.Bind(1, std::string(name)).Bind(2, number).Bind(3, std::string(type)).Step();
        }
}

void Catalog::AddSystemTable(const std::string& name)
{
    // The next id after the largest system object's id; with no system object yet, the default 0
    // makes it 1.
    const int64_t id = SqliteStatement::QueryInt(db_, "SELECT max(id) FROM " + Table("tw_objects") +
                                                          " WHERE xtype = 'S '", 0) + 1;
    SqliteStatement s(db_, "INSERT INTO " + Table("tw_objects") +
                               " (id, name, xtype, uid, crdate, status, type) VALUES (?, ?, 'S ', 1, ?, 1, 'S ')");
    s.Bind(1, id).Bind(2, name).Bind(3, Now()).Step();
}

int64_t Catalog::AddObject(const std::string& name, const std::string& xtype, int64_t parent, int uid)
{
    // Ids look like SQL Server's: large, stable and never reused.
    const int64_t last = SqliteStatement::QueryInt(db_, "SELECT max(id) FROM " + Table("tw_objects"), 0);
    // 16000057 % 1000 is evaluated before the additions. So below 1977058079 the first id is
    // 1977058079, and each later object gets the largest id so far plus 58: 1977058079,
    // 1977058137, 1977058195.
    const int64_t id = last < 1977058079 ? 1977058079 : last + 16000057 % 1000 + 1;
    SqliteStatement s(db_, "INSERT INTO " + Table("tw_objects") +
                               " (id, name, xtype, uid, parent_obj, crdate, status, type) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // Primary key and unique constraints share type 'K '; every other kind keeps its xtype as its
    // type.
    const std::string type = xtype == kPrimaryKey || xtype == kUnique ? "K " : xtype;
    s.Bind(1, id).Bind(2, name).Bind(3, xtype).Bind(4, uid).Bind(5, parent).Bind(6, Now());
    // Every new object starts with status 1610612736; MarkSystem may set more bits later.
    s.Bind(7, int64_t{1610612736}).Bind(8, type);
    s.Step();
    return id;
}

void Catalog::AddColumns(int64_t id, const std::vector<CatalogColumn>& columns)
{
    // colids follow the vector order from 1; one statement is reset and bound again for each
    // column.
    int colid = 1;
    SqliteStatement s(db_, "INSERT INTO " + Table("tw_columns") +
                               " (id, colid, name, typename, xtype, xusertype, length, prec, scale, isnullable,"
                               " colstat, isoutparam, cdefault) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const CatalogColumn& c : columns) {
        s.Reset();
        s.Bind(1, id).Bind(2, colid++).Bind(3, c.name).Bind(4, c.type.Spelling()).Bind(5, c.type.XType());
        s.Bind(6, c.type.XUserType()).Bind(7, c.type.StorageLength()).Bind(8, c.type.Precision()).Bind(9, c.type.Scale());
        // The identity flag is stored as colstat 1, the bit 0 that IdentityTable reads back.
        s.Bind(10, c.nullable ? 1 : 0).Bind(11, c.identity ? 1 : 0).Bind(12, c.output ? 1 : 0).Bind(13, c.defaultId);
        s.Step();
    }
}

void Catalog::SetText(int64_t id, const std::string& text)
{
    SqliteStatement del(db_, "DELETE FROM " + Table("tw_comments") + " WHERE id = ?");
    del.Bind(1, id).Step();
    // syscomments keeps long texts in rows of 4000 characters.
    int colid = 1;
    // The colid test lets an empty text write one empty row, so there is still a row for it.
    // Chunks are 4000 bytes of the string: 9000 bytes give rows 1, 2 and 3 holding 4000, 4000 and
    // 1000.
    for (size_t at = 0; at < text.size() || colid == 1; at += 4000) {
        SqliteStatement s(db_, "INSERT INTO " + Table("tw_comments") + " VALUES (?, ?, ?)");
        s.Bind(1, id).Bind(2, colid++).Bind(3, text.substr(at, 4000)).Step();
        if (text.empty())
            break;
    }
}

void Catalog::AddDependency(int64_t id, int64_t dependsOn)
{
    SqliteStatement s(db_, "INSERT INTO " + Table("tw_depends") + " VALUES (?, ?)");
    s.Bind(1, id).Bind(2, dependsOn).Step();
}

void Catalog::AddIndex(int64_t tableId, int indid, const std::string& name, bool unique, bool clustered,
                       const std::vector<int>& columnIds, const std::string& sqliteName)
{
    // Status bits: 2 for unique and 16 for clustered, the same bits spt_values names for
    // sysindexes.
    const int status = (unique ? 2 : 0) | (clustered ? 16 : 0);
    SqliteStatement s(db_, "INSERT INTO " + Table("tw_indexes") + " VALUES (?, ?, ?, ?, ?, ?)");
    s.Bind(1, tableId).Bind(2, indid).Bind(3, name).Bind(4, status);
    s.Bind(5, static_cast<int64_t>(columnIds.size())).Bind(6, sqliteName).Step();
    // Key columns are numbered from 1 in the given order.
    int keyno = 1;
    for (int colid : columnIds) {
        SqliteStatement k(db_, "INSERT INTO " + Table("tw_indexkeys") + " VALUES (?, ?, ?, ?)");
        k.Bind(1, tableId).Bind(2, indid).Bind(3, colid).Bind(4, keyno++).Step();
    }
}

void Catalog::AddReference(int64_t constraintId, int64_t fromTable, int64_t toTable,
                           const std::vector<int>& fromColumns, const std::vector<int>& toColumns, bool deleteCascade,
                           bool updateCascade)
{
    SqliteStatement s(db_, "INSERT INTO " + Table("tw_references") +
                               " (constid, fkeyid, rkeyid, keycnt, fkey1, fkey2, fkey3, fkey4, rkey1, rkey2, rkey3, "
                               "rkey4, delete_cascade, update_cascade) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    s.Bind(1, constraintId).Bind(2, fromTable).Bind(3, toTable).Bind(4, static_cast<int64_t>(fromColumns.size()));
    s.Bind(13, int64_t{deleteCascade ? 1 : 0}).Bind(14, int64_t{updateCascade ? 1 : 0});
    // There are four column slots on each side; slots past the key's columns are NULL, and
    // sysforeignkeys reads only the first keycnt of them.
    for (int i = 0; i < 4; ++i) {
        if (i < static_cast<int>(fromColumns.size()))
            s.Bind(5 + i, fromColumns[i]);
        else
            s.BindNull(5 + i);
        if (i < static_cast<int>(toColumns.size()))
            s.Bind(9 + i, toColumns[i]);
        else
            s.BindNull(9 + i);
    }
    s.Step();
}

void Catalog::DropObject(int64_t id)
{
    // Child objects (those whose parent_obj is this id) are all read before any is dropped, then
    // dropped first, each together with its own children.
    std::vector<int64_t> children;
    {
        SqliteStatement s(db_, "SELECT id FROM " + Table("tw_objects") + " WHERE parent_obj = ?");
        s.Bind(1, id);
        while (s.Step())
            children.push_back(s.Int(0));
    }
    for (int64_t child : children)
        DropObject(child);
    {
        // Its descriptions are kept by owner and name: they go with it, so
        // that a new object of that name starts without them.
        SqliteStatement o(db_, "SELECT o.name, u.name FROM " + Table("tw_objects") + " o JOIN " + Table("tw_users") +
                                   " u ON u.uid = o.uid WHERE o.id = ? AND o.parent_obj = 0");
        // This is read before the tw_objects row is deleted below; only a top-level object
        // (parent_obj 0) is matched.
        o.Bind(1, id);
        if (o.Step()) {
            SqliteStatement e(db_, "DELETE FROM " + Table("tw_extprops") +
                                       " WHERE level0type = 'USER' AND level0name = ? AND level1name = ?");
            e.Bind(1, o.Text(1)).Bind(2, o.Text(0)).Step();
        }
    }
    // Each of these tables keys its rows by the object's id.
    const char* const tables[] = {"tw_objects", "tw_columns", "tw_comments", "tw_indexes", "tw_indexkeys",
                                  "tw_statistics", "tw_tableoptions", "tw_protects", "tw_column_protects", "tw_disabled",
                                  "tw_constraint_states", "tw_rulebindings"};
    for (const char* table : tables) {
        SqliteStatement s(db_, "DELETE FROM " + Table(table) + " WHERE id = ?");
        s.Bind(1, id).Step();
    }
    // Dependencies go in both directions: what the object depends on and what depends on it.
    SqliteStatement d(db_, "DELETE FROM " + Table("tw_depends") + " WHERE id = ? OR depid = ?");
    d.Bind(1, id).Bind(2, id).Step();
    // A key goes when the object is the key itself, the referring table or the referenced table.
    SqliteStatement r(db_, "DELETE FROM " + Table("tw_references") + " WHERE constid = ? OR fkeyid = ? OR rkeyid = ?");
    r.Bind(1, id).Bind(2, id).Bind(3, id).Step();
}

int64_t Catalog::ObjectId(const std::string& name, const std::string& xtypes) const
{
    // No owner and the dbo uid as caller, so only dbo's objects are found.
    return Resolve("", name, xtypes, kDboUid);
}

namespace catalog_detail {
// The innermost LookupMemo of this thread. Each memo links to the one it hides, so memos must end
// in the reverse order of their start.
thread_local Catalog::LookupMemo* currentMemo = nullptr;
} // namespace catalog_detail

Catalog::LookupMemo::LookupMemo() : outer_(catalog_detail::currentMemo) { catalog_detail::currentMemo = this; }
Catalog::LookupMemo::~LookupMemo() { catalog_detail::currentMemo = outer_; }
bool Catalog::LookupMemo::Active() { return catalog_detail::currentMemo != nullptr; }

// The pointer points into the current memo's map; it holds while that memo lives and the key is
// not remembered again.
const std::vector<int64_t>* Catalog::LookupMemo::Recall(const std::string& key)
{
    LookupMemo* memo = catalog_detail::currentMemo;
    if (!memo)
        return nullptr;
    const auto it = memo->facts_.find(key);
    return it == memo->facts_.end() ? nullptr : &it->second;
}

// Without an active memo nothing is kept.
void Catalog::LookupMemo::Remember(const std::string& key, std::vector<int64_t> facts)
{
    if (LookupMemo* memo = catalog_detail::currentMemo)
        memo->facts_[key] = std::move(facts);
}
// Hides the whole memo chain while it lives, so lookups read the tables; the destructor puts the
// chain back.
Catalog::LookupMemo::Suspension::Suspension() : suspended_(catalog_detail::currentMemo)
{
    catalog_detail::currentMemo = nullptr;
}
Catalog::LookupMemo::Suspension::~Suspension() { catalog_detail::currentMemo = suspended_; }

int64_t Catalog::Resolve(const std::string& owner, const std::string& name, const std::string& xtypes,
                         int callerUid) const
{
    LookupMemo* memo = catalog_detail::currentMemo;
    std::string key;
    if (memo) {
        // The key holds every input of the lookup, joined with unit separators.
        key = schema_ + '\x1f' + owner + '\x1f' + name + '\x1f' + xtypes + '\x1f' + std::to_string(callerUid);
        const auto it = memo->found_.find(key);
        if (it != memo->found_.end())
            return it->second;
    }
    const int64_t id = ResolveStored(owner, name, xtypes, callerUid);
    // Only ids that were found are remembered. A name that is not found is looked up again, so an
    // object created later in the scope is still seen.
    if (memo && id)
        memo->found_[key] = id;
    return id;
}

int64_t Catalog::ResolveStored(const std::string& owner, const std::string& name, const std::string& xtypes,
                               int callerUid) const
{
    std::vector<int> owners;
    // With an owner named, only that owner is searched, and an unknown owner finds nothing. With
    // none, the caller's own object comes first, then dbo's: a caller with uid 5 asking for orders
    // tries uid 5, then dbo.
    if (!owner.empty()) {
        const int uid = UserId(owner);
        if (uid < 0)
            return 0;
        owners.push_back(uid);
    } else {
        owners.push_back(callerUid);
        if (callerUid != kDboUid)
            owners.push_back(kDboUid);
    }
    std::string sql = "SELECT id FROM " + Table("tw_objects") + " WHERE name = ? AND uid = ?";
    // xtypes holds the wanted codes in one string; a row matches when its xtype occurs in that
    // string, and an empty xtypes accepts any kind.
    if (!xtypes.empty())
        sql += " AND instr(?, xtype) > 0";
    SqliteStatement s(db_, sql);
    for (const int uid : owners) {
        s.Reset();
        s.Bind(1, name).Bind(2, int64_t{uid});
        if (!xtypes.empty())
            s.Bind(3, xtypes);
        if (s.Step())
            return s.Int(0);
    }
    return 0;
}

int Catalog::ObjectUid(int64_t id) const
{
    SqliteStatement s(db_, "SELECT uid FROM " + Table("tw_objects") + " WHERE id = ?");
    s.Bind(1, id);
    // -1 for an id that is not in the catalogue.
    return s.Step() ? static_cast<int>(s.Int(0)) : -1;
}

// facts is a member pointer choosing which of the memo's maps to use; the key is the schema plus
// the id. Empty results, such as unknown ids or objects without columns, are never remembered.
template <class Fact, class Load>
Fact Catalog::Remembered(std::map<std::string, Fact> LookupMemo::*facts, int64_t id, Load load) const
{
    LookupMemo* memo = catalog_detail::currentMemo;
    const std::string key = memo ? schema_ + '\x1f' + std::to_string(id) : std::string();
    if (memo) {
        const auto it = (memo->*facts).find(key);
        if (it != (memo->*facts).end())
            return it->second;
    }
    Fact fact = load();
    if (memo && !fact.empty())
        (memo->*facts)[key] = fact;
    return fact;
}

std::string Catalog::StorageName(int64_t id) const
{
    return Remembered(&LookupMemo::storage_, id, [&] { return StoredName(id); });
}

std::string Catalog::StoredName(int64_t id) const
{
    SqliteStatement s(db_, "SELECT uid, name FROM " + Table("tw_objects") + " WHERE id = ?");
    s.Bind(1, id);
    if (!s.Step())
        return std::string();
    const int uid = static_cast<int>(s.Int(0));
    const std::string name = s.Text(1);
    // Reset ends this read before StorageName runs its own query for the owner's name.
    s.Reset();
    return StorageName(uid, name);
}

std::string Catalog::StorageName(int uid, const std::string& name) const
{
    // dbo's objects are stored under their bare name, and others as owner.name: user joe's table t
    // is stored as joe.t.
    return uid == kDboUid ? name : UserName(uid) + "." + name;
}

int64_t Catalog::StoredTableId(const std::string& storage) const
{
    // The whole string is tried first as a dbo table, since a bare name may itself hold full
    // stops.
    if (const int64_t id = Resolve("dbo", storage, kTable))
        return id;
    // "owner.name": the owner is the part before one of the full stops.
    for (size_t dot = storage.find('.'); dot != std::string::npos; dot = storage.find('.', dot + 1)) {
        const std::string owner = storage.substr(0, dot);
        if (UserId(owner) > kDboUid)
            if (const int64_t id = Resolve(owner, storage.substr(dot + 1), kTable))
                return id;
    }
    return 0;
}

bool Catalog::HasClusteredIndex(int64_t tableId) const
{
    // A clustered index is the one with indid 1.
    SqliteStatement s(db_, "SELECT count(*) FROM " + Table("tw_indexes") + " WHERE id = ? AND indid = 1");
    s.Bind(1, tableId).Step();
    return s.Int(0) > 0;
}

int Catalog::UserId(const std::string& name) const
{
    SqliteStatement s(db_, "SELECT uid FROM " + Table("tw_users") + " WHERE name = ?");
    s.Bind(1, name);
    return s.Step() ? static_cast<int>(s.Int(0)) : -1;
}

std::string Catalog::UserName(int uid) const
{
    SqliteStatement s(db_, "SELECT name FROM " + Table("tw_users") + " WHERE uid = ?");
    s.Bind(1, int64_t{uid});
    return s.Step() ? s.Text(0) : std::string();
}

int Catalog::AddUser(const std::string& name, const std::string& login)
{
    // New users number from 5 upwards, below the roles' 16384, as the server numbers them.
    const int uid = static_cast<int>(std::max<int64_t>(
        5, SqliteStatement::QueryInt(db_, "SELECT max(uid) + 1 FROM " + Table("tw_users") + " WHERE uid < 16384", 5)));
    SqliteStatement s(db_, "INSERT INTO " + Table("tw_users") +
                               " (uid, status, name, issqlrole, createdate, login) VALUES (?, 2, ?, 0, ?, ?)");
    // A new user has status 2, is not a role, and records the login it stands for.
    s.Bind(1, int64_t{uid}).Bind(2, name).Bind(3, Now()).Bind(4, login).Step();
    return uid;
}

int Catalog::LoginUid(const std::string& login) const
{
    // sa always maps to dbo. A login mapped to a user with a uid from 1 to 16383 gets that uid;
    // logins with no user, and logins mapped only to roles, fall to guest.
    if (Logins::IsSa(login))
        return kDboUid;
    const int uid = UserOfLogin(login);
    return uid > 0 && uid < 16384 ? uid : kGuestUid;
}

int Catalog::UserOfLogin(const std::string& login) const
{
    // COLLATE TWCI matches the login without case.
    SqliteStatement s(db_, "SELECT uid FROM " + Table("tw_users") + " WHERE login = ? COLLATE TWCI");
    s.Bind(1, login);
    return s.Step() ? static_cast<int>(s.Int(0)) : -1;
}

// Users record the login they stand for; files made before that was kept
// take each user as the login of its name, as they were matched then.
void Catalog::AddUserLogins()
{
    // Once the login column exists, nothing more is done, so repeated Installs change nothing
    // here.
    if (SqliteStatement::QueryInt(db_, "SELECT count(*) FROM pragma_table_info('tw_users', " +
                                           Translator::Literal(schema_) + ") WHERE name = 'login'") > 0)
        return;
    SqliteStatement::Exec(db_, "ALTER TABLE " + Table("tw_users") + " ADD COLUMN login nvarchar(128) COLLATE TWCI");
    // dbo gets sa, and users numbered 5 to 16383 take their own names; public, guest,
    // INFORMATION_SCHEMA and roles stay NULL.
    SqliteStatement::Exec(db_, "UPDATE " + Table("tw_users") +
                                   " SET login = CASE WHEN uid = 1 THEN 'sa' ELSE name END WHERE uid = 1 OR "
                                   "(uid >= 5 AND uid < 16384)");
}

// Foreign keys record their cascading actions; files made before that was kept
// get the columns with NO ACTION for every key they hold.
void Catalog::AddReferenceActions()
{
    // As in AddUserLogins, the work is done only once: when the column exists, the function
    // returns at once.
    if (SqliteStatement::QueryInt(db_, "SELECT count(*) FROM pragma_table_info('tw_references', " +
                                           Translator::Literal(schema_) + ") WHERE name = 'delete_cascade'") > 0)
        return;
    SqliteStatement::Exec(db_, "ALTER TABLE " + Table("tw_references") +
                                   " ADD COLUMN delete_cascade int NOT NULL DEFAULT 0");
    SqliteStatement::Exec(db_, "ALTER TABLE " + Table("tw_references") +
                                   " ADD COLUMN update_cascade int NOT NULL DEFAULT 0");
    // Their tables were made with the actions all along: read them back from
    // there (or from the text of a key switched off).
    struct Key {
        int64_t constid, fkeyid, rkeyid, fkey1;
    };
    std::vector<Key> keys;
    {
        // All keys are read before any of them is updated, so this read over tw_references is
        // finished first.
        SqliteStatement r(db_, "SELECT constid, fkeyid, rkeyid, fkey1 FROM " + Table("tw_references"));
        while (r.Step())
            keys.push_back({r.Int(0), r.Int(1), r.Int(2), r.Int(3)});
    }
    for (const Key& k : keys) {
        std::string column;
        {
            // Only the first column of each key is looked up; it picks the key's row out of
            // SQLite's list below.
            SqliteStatement c(db_, "SELECT name FROM " + Table("tw_columns") + " WHERE id = ? AND colid = ?");
            c.Bind(1, k.fkeyid).Bind(2, k.fkey1);
            if (c.Step())
                column = c.Text(0);
        }
        bool onDelete = false, onUpdate = false;
        // SQLite's own list for the referring table's storage name, matched on the first column
        // pair. The referenced table may be recorded under either its object name or its storage
        // name.
        SqliteStatement f(db_, "SELECT on_delete, on_update FROM pragma_foreign_key_list(?, ?) WHERE seq = 0 AND "
                               "\"from\" = ? COLLATE NOCASE AND (\"table\" = ? COLLATE NOCASE OR \"table\" = ? "
                               "COLLATE NOCASE)");
        f.Bind(1, StorageName(k.fkeyid)).Bind(2, schema_).Bind(3, column).Bind(4, ObjectName(k.rkeyid));
        f.Bind(5, StorageName(k.rkeyid));
        if (f.Step()) {
            // Any action other than CASCADE leaves NO ACTION (0), and so does a key found nowhere.
            onDelete = f.Text(0) == "CASCADE";
            onUpdate = f.Text(1) == "CASCADE";
        } else {
            // A key switched off with NOCHECK is not in its table; its kept SQLite text is
            // searched for the cascade clauses instead.
            SqliteStatement d(db_, "SELECT item FROM " + Table("tw_disabled") + " WHERE id = ?");
            d.Bind(1, k.constid);
            if (d.Step()) {
                onDelete = d.Text(0).find(" ON DELETE CASCADE") != std::string::npos;
                onUpdate = d.Text(0).find(" ON UPDATE CASCADE") != std::string::npos;
            }
        }
        SqliteStatement u(db_, "UPDATE " + Table("tw_references") +
                                   " SET delete_cascade = ?, update_cascade = ? WHERE constid = ?");
        u.Bind(1, int64_t{onDelete ? 1 : 0}).Bind(2, int64_t{onUpdate ? 1 : 0}).Bind(3, k.constid).Step();
    }
}

void Catalog::DropUser(int uid)
{
    // The user goes together with its object privileges and its column privileges.
    SqliteStatement s(db_, "DELETE FROM " + Table("tw_users") + " WHERE uid = ?");
    s.Bind(1, int64_t{uid}).Step();
    SqliteStatement p(db_, "DELETE FROM " + Table("tw_protects") + " WHERE uid = ?");
    p.Bind(1, int64_t{uid}).Step();
    SqliteStatement c(db_, "DELETE FROM " + Table("tw_column_protects") + " WHERE uid = ?");
    c.Bind(1, int64_t{uid}).Step();
}

std::string Catalog::ObjectName(int64_t id) const
{
    SqliteStatement s(db_, "SELECT name FROM " + Table("tw_objects") + " WHERE id = ?");
    s.Bind(1, id);
    return s.Step() ? s.Text(0) : std::string();
}

std::string Catalog::ObjectType(int64_t id) const
{
    // The result is remembered in the memo; an unknown id gives an empty string, which is never
    // remembered.
    return Remembered(&LookupMemo::types_, id, [&] {
        SqliteStatement s(db_, "SELECT xtype FROM " + Table("tw_objects") + " WHERE id = ?");
        s.Bind(1, id);
        return s.Step() ? s.Text(0) : std::string();
    });
}

std::string Catalog::Text(int64_t id) const
{
    // Joins the rows that SetText split, in colid order; an object without rows gives an empty
    // string.
    SqliteStatement s(db_, "SELECT text FROM " + Table("tw_comments") + " WHERE id = ? ORDER BY colid");
    s.Bind(1, id);
    std::string text;
    while (s.Step())
        text += s.Text(0);
    return text;
}

std::vector<CatalogColumn> Catalog::Columns(int64_t id) const
{
    // Remembered per schema and id while a memo is active; a table with no columns is read again
    // each time.
    return Remembered(&LookupMemo::columns_, id, [&] { return StoredColumns(id); });
}

std::vector<CatalogColumn> Catalog::StoredColumns(int64_t id) const
{
    SqliteStatement s(db_, "SELECT name, typename, isnullable, colstat, isoutparam, cdefault, xusertype FROM " +
                               Table("tw_columns") + " WHERE id = ? ORDER BY colid");
    s.Bind(1, id);
    std::vector<CatalogColumn> columns;
    while (s.Step()) {
        CatalogColumn c;
        c.name = s.Text(0);
        c.type = TypeSpec::FromDeclared(s.Text(1));
        c.nullable = s.Int(2) != 0;
        // Any nonzero colstat counts as identity.
        c.identity = s.Int(3) != 0;
        c.output = s.Int(4) != 0;
        c.defaultId = s.Int(5);
        // An xusertype above 256 marks a user type and is kept on the type; built-in types and
        // sysname (256) keep none.
        if (s.Int(6) > 256)
            c.type.userType = static_cast<int>(s.Int(6));
        columns.push_back(c);
    }
    return columns;
}

int Catalog::ColumnId(int64_t tableId, const std::string& column) const
{
    SqliteStatement s(db_, "SELECT colid FROM " + Table("tw_columns") + " WHERE id = ? AND name = ?");
    s.Bind(1, tableId).Bind(2, column);
    // 0 when the column is missing; real colids start at 1.
    return s.Step() ? static_cast<int>(s.Int(0)) : 0;
}

bool Catalog::ColumnType(const std::string& table, const std::string& column, TypeSpec* type, bool* nullable) const
{
    // The table is matched by name alone, user or system, whatever its owner; the first row SQLite
    // returns is used.
    SqliteStatement s(db_, "SELECT c.typename, c.isnullable FROM " + Table("tw_columns") + " AS c JOIN " +
                               Table("tw_objects") + " AS o ON o.id = c.id WHERE o.name = ? AND c.name = ? "
                               "AND o.xtype IN ('U ', 'S ')");
    s.Bind(1, table).Bind(2, column);
    if (!s.Step())
        return false;
    *type = TypeSpec::FromDeclared(s.Text(0));
    *nullable = s.Int(1) != 0;
    return true;
}

int64_t Catalog::IdentityTable(const std::string& table, const std::string& column, bool* identity) const
{
    // The identity flag is bit 0 of colstat, as AddColumns writes it; a missing user table or
    // column gives 0 with the flag false.
    SqliteStatement s(db_, "SELECT o.id, c.colstat FROM " + Table("tw_columns") + " AS c JOIN " +
                               Table("tw_objects") + " AS o ON o.id = c.id WHERE o.name = ? AND c.name = ? "
                               "AND o.xtype = 'U '");
    s.Bind(1, table).Bind(2, column);
    *identity = false;
    if (!s.Step())
        return 0;
    *identity = (s.Int(1) & 1) != 0;
    return s.Int(0);
}

// User types are numbered from 257, after sysname's 256, as SQL Server numbers them.
bool Catalog::ResolveUserType(TypeSpec& type) const
{
    // Only a bare name that is not a built-in type is looked up; a name given with a length or
    // precision is left alone.
    if (type.IsSupported() || type.length != -1 || type.precision != -1)
        return false;
    // The user type's row is joined to the row of its base type, whose xusertype equals the user
    // type's xtype.
    SqliteStatement s(db_, "SELECT u.xusertype, b.name, u.length, u.prec, u.scale, u.allownulls FROM " +
                               Table("tw_types") + " AS u JOIN " + Table("tw_types") +
                               " AS b ON b.xusertype = u.xtype WHERE u.name = ? AND u.xusertype > 256");
    s.Bind(1, type.name);
    if (!s.Step())
        return false;
    TypeSpec base;
    base.name = s.Text(1);
    if (base.IsCharacter() || base.IsBinary())
        base.length = static_cast<int>(base.IsUnicode() ? s.Int(2) / 2 : s.Int(2));
    if (base.name == "decimal" || base.name == "numeric") {
        base.precision = static_cast<int>(s.Int(3));
        base.scale = static_cast<int>(s.Int(4));
    }
    base.userType = static_cast<int>(s.Int(0));
    base.userTypeAllowsNulls = s.Int(5) != 0;
    type = base;
    return true;
}

int Catalog::AddUserType(const std::string& name, const TypeSpec& base, bool allowNulls)
{
    // One above the largest xusertype, never below 257: on a new file, where sysname holds 256,
    // the first user type is 257.
    const int userType = static_cast<int>(
        std::max<int64_t>(256, SqliteStatement::QueryInt(db_, "SELECT max(xusertype) FROM " + Table("tw_types"), 0)) + 1);
    SqliteStatement s(db_, "INSERT INTO " + Table("tw_types") + " VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)");
    const bool variable = base.name == "varchar" || base.name == "nvarchar" || base.name == "varbinary";
    s.Bind(1, name).Bind(2, base.XType()).Bind(3, userType).Bind(4, base.StorageLength());
    // variable is set only for varchar, nvarchar and varbinary bases.
    s.Bind(5, base.Precision()).Bind(6, base.Scale()).Bind(7, variable ? 1 : 0).Bind(8, allowNulls ? 1 : 0);
    s.Bind(9, base.Precision()).Bind(10, base.Scale());
    s.Step();
    return userType;
}

bool Catalog::TypeInUse(int userType) const
{
    SqliteStatement s(db_, "SELECT 1 FROM " + Table("tw_columns") + " WHERE xusertype = ?");
    s.Bind(1, userType);
    return s.Step();
}

void Catalog::DropUserType(int userType)
{
    SqliteStatement s(db_, "DELETE FROM " + Table("tw_types") + " WHERE xusertype = ?");
    s.Bind(1, userType).Step();
    // The type's rule binding goes too; it is kept under kTypeRule with the type number as its
    // colid.
    SetRule(kTypeRule, userType, 0);
}

bool Catalog::IdentityRule(int64_t tableId, int64_t* seed, int64_t* increment) const
{
    bool identity = false;
    // Only a table with an identity column has a rule; missing options mean seed 1 and increment
    // 1.
    for (const CatalogColumn& c : Columns(tableId))
        identity = identity || c.identity;
    if (!identity)
        return false;
    *seed = 1;
    *increment = 1;
    SqliteStatement options(db_, "SELECT name, value FROM " + Table("tw_tableoptions") +
                                     " WHERE id = ? AND name LIKE 'identity %'");
    options.Bind(1, tableId);
    while (options.Step()) {
        if (options.Text(0) == "identity seed")
            *seed = options.Int(1);
        else if (options.Text(0) == "identity increment")
            *increment = options.Int(1);
    }
    return true;
}

bool Catalog::IdentityNotForReplication(int64_t tableId) const
{
    SqliteStatement options(db_, "SELECT value FROM " + Table("tw_tableoptions") +
                                     " WHERE id = ? AND name = 'identity not for replication'");
    options.Bind(1, tableId);
    return options.Step() && options.Int(0) != 0;
}

void Catalog::SetIdentityRule(int64_t tableId, int64_t seed, int64_t increment, bool notForReplication)
{
    // A table has one identity column: what an earlier one kept goes.
    SqliteStatement drop(db_, "DELETE FROM " + Table("tw_tableoptions") + " WHERE id = ? AND name LIKE 'identity %'");
    drop.Bind(1, tableId).Step();
    SqliteStatement put(db_, "INSERT INTO " + Table("tw_tableoptions") + " VALUES (?, ?, ?)");
    // Other numbering than 1, 2, 3 ... is applied after each insert (see RunChange).
    if (seed != 1 || increment != 1) {
        put.Bind(1, tableId).Bind(2, std::string("identity seed")).Bind(3, seed).Step();
        put.Reset();
        put.Bind(1, tableId).Bind(2, std::string("identity increment")).Bind(3, increment).Step();
        put.Reset();
    }
    if (notForReplication)
        put.Bind(1, tableId).Bind(2, std::string("identity not for replication")).Bind(3, int64_t{1}).Step();
}

int64_t Catalog::RuleOf(int64_t id, int colid) const
{
    SqliteStatement s(db_, "SELECT ruleid FROM " + Table("tw_rulebindings") + " WHERE id = ? AND colid = ?");
    s.Bind(1, id).Bind(2, int64_t{colid});
    return s.Step() ? s.Int(0) : 0;
}

void Catalog::SetRule(int64_t id, int colid, int64_t ruleId)
{
    // Any earlier binding goes first, so a ruleId of 0 leaves the column or type unbound.
    SqliteStatement del(db_, "DELETE FROM " + Table("tw_rulebindings") + " WHERE id = ? AND colid = ?");
    del.Bind(1, id).Bind(2, int64_t{colid}).Step();
    if (!ruleId)
        return;
    SqliteStatement put(db_, "INSERT INTO " + Table("tw_rulebindings") + " VALUES (?, ?, ?)");
    put.Bind(1, id).Bind(2, int64_t{colid}).Bind(3, ruleId).Step();
}

bool Catalog::RuleInUse(int64_t ruleId) const
{
    SqliteStatement s(db_, "SELECT 1 FROM " + Table("tw_rulebindings") + " WHERE ruleid = ?");
    s.Bind(1, ruleId);
    return s.Step();
}

std::vector<std::pair<int64_t, int>> Catalog::ColumnsOfType(int userType) const
{
    // User tables only, ordered by table and then by column.
    SqliteStatement s(db_, "SELECT c.id, c.colid FROM " + Table("tw_columns") + " AS c JOIN " + Table("tw_objects") +
                               " AS o ON o.id = c.id WHERE o.xtype = 'U ' AND c.xusertype = ? ORDER BY c.id, c.colid");
    s.Bind(1, int64_t{userType});
    std::vector<std::pair<int64_t, int>> out;
    while (s.Step())
        out.emplace_back(s.Int(0), static_cast<int>(s.Int(1)));
    return out;
}

// sysobjects.status as a signed 32-bit int; the top bit marks a system object.
void Catalog::MarkSystem(int64_t id)
{
    // Sets the top bit among others, keeps the low 32 bits and subtracts 2^32, which leaves the
    // negative signed value. Example: the starting status 1610612736 becomes -536870911, and
    // marking it again gives the same value.
    SqliteStatement s(db_, "UPDATE " + Table("tw_objects") +
                               " SET status = ((status | 3221225473) & 4294967295) - 4294967296 WHERE id = ?");
    s.Bind(1, id).Step();
}

bool Catalog::IsMarkedSystem(int64_t id) const
{
    // A marked status is negative, so bit 31 of its 64-bit form is set and the test gives nonzero.
    SqliteStatement s(db_, "SELECT status & 2147483648 FROM " + Table("tw_objects") + " WHERE id = ?");
    s.Bind(1, id);
    return s.Step() && s.Int(0) != 0;
}

} // namespace tw::server
