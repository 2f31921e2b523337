// The names file "./data/eprona.dat": the predefined extended-property names,
// each with a default description, kept as a persisted ADO recordset in the
// XML rowset form with the two text fields "Name" and "Describe". Every
// reader and writer opens it the same way; a failure raises the COM error.
#pragma once

#include "platform/ado/AdoInterfaces.h"
#include "platform/mfc/CMapStringToPtr.h"
#include "platform/mfc/CString.h"

#define EXTPROP_NAMES_FILE "./data/eprona.dat"

// The dialog's limits of the two fields.
constexpr long kExtPropNameLimit = 776;
constexpr long kExtPropDescribeLimit = 7500;

// A one-dimensional array of two string VARIANTs (a field list, a record).
// A property's name and value are kept whole, a NUL in them too.
_variant_t ExtPropVariantPair(const CString& strFirst, const CString& strSecond);
// A text to and from the server and the grid, whole: a NUL in it is not its end.
_bstr_t ExtPropBstr(const CString& strText);
CString ExtPropText(const _bstr_t& text);

// Makes the file with its two fields and no record when it is missing.
void ExtPropEnsureNamesFile();
// Opens the file on the recordset (made first when it is null), creating
// the file first when it is missing. A file that cannot be read is kept
// aside as "eprona.dat.bad" (".bad.2", ... when taken), the user is told
// once where it is, and a new empty file is opened in its place; one that
// cannot be put aside raises the COM error.
void ExtPropOpenNamesFile(ADODB::_RecordsetPtr& pRecordset);
// Saves the whole recordset back to the file and closes it.
void ExtPropSaveNamesFile(ADODB::_RecordsetPtr& pRecordset);
// Closes the recordset when it is open; never raises.
void ExtPropCloseNamesFile(ADODB::_RecordsetPtr& pRecordset);
// A field of the current record as text (NULL reads empty).
CString ExtPropNamesField(ADODB::_RecordsetPtr& pRecordset, LPCTSTR lpszField);

// The whole file as name to description; a later record of one name wins.
void ExtPropReadNames(CMapStringToString& names);
// Changes the description of the first record of that name, or appends one.
void ExtPropWriteName(ADODB::_RecordsetPtr& pRecordset, const CString& strName, const CString& strDescribe);
// Deletes the first record of that name; FALSE when there is none (the file
// is then left alone).
BOOL ExtPropDeleteName(ADODB::_RecordsetPtr& pRecordset, const CString& strName);
