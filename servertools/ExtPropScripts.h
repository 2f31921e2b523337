// The extended property editor's texts: which object a tree node names (the
// level arguments of the property procedures), the four scripts built from
// the grid rows, and the statements that take the server from the loaded
// properties to the rows.
#pragma once

#include <vector>

#include "explorer/ObjectTreeNodes.h"
#include "platform/mfc/CMapStringToPtr.h"
#include "platform/mfc/CString.h"

// The object whose properties the editor shows, bound when they are loaded.
struct CExtPropTarget {
    // The node's level counted from 1 at the root: 4 an object, 6 a column
    // or parameter; 9 deeper or no node, 0 before the first load.
    int nNodeDepth = 0;
    CString strDatabase;
    CString strOwner;
    // The object as the user knows it: "owner.name", or "owner.name.entry".
    CString strDisplayName;
    // 'user','<owner>','<type>','<name>'[,'<type>','<entry>']
    CString strLevelArguments;
    CString strReadQuery;

    BOOL IsEntry() const { return nNodeDepth == 6; }
    BOOL IsBound() const { return !strDatabase.IsEmpty() && !strReadQuery.IsEmpty(); }
};

// One row of the grid: cell 0 the name, cell 1 the value.
struct CExtPropRow {
    CString strName;
    CString strValue;
};

struct CExtPropScripts {
    CString strAdd;
    CString strUpdate;
    CString strDrop;
    CString strDisplay;
};

// The node's level from 1 at the root (9 for deeper nodes and no node).
int ExtPropNodeLevel(const CObjectTreeNode& node);
// The level-1 and level-2 types of a folder ("User Table" gives "table" and
// "column"); empty for folders that take no properties.
void ExtPropFolderTypes(const CString& strFolder, CString& strLevel1, CString& strLevel2);
// A string literal: quotes doubled, N'...' only when the text is not plain ASCII.
CString ExtPropLiteral(const CString& strText);
// Derives the target of an object node or an entry. An entry other than a
// column or a parameter (an index, a trigger...) takes no properties: the
// target is then unbound. Any other node leaves the target as it was; FALSE
// then.
BOOL ExtPropTargetFromNode(const CObjectTreeNode& node, CExtPropTarget& target);

CString ExtPropAddStatement(const CExtPropTarget& target, const CExtPropRow& row);
CString ExtPropUpdateStatement(const CExtPropTarget& target, const CExtPropRow& row);
CString ExtPropDropStatement(const CExtPropTarget& target, const CString& strName);
// The four scripts of the rows that carry a name, each as it stands.
CExtPropScripts BuildExtPropScripts(const CExtPropTarget& target, const std::vector<CExtPropRow>& rows);

// One statement of a Save and what it does to the loaded properties.
struct CExtPropChange {
    enum Kind { Add, Update, Drop } kind = Add;
    CString strName;
    CString strValue;
    CString strStatement;
};
// The statements a Save sends, in order: rows changed since the load are
// updated, new names added, then loaded names no row carries dropped. Rows
// without a name are skipped; a name repeated later in the grid counts once.
std::vector<CExtPropChange> PlanExtPropSave(const CExtPropTarget& target, const CMapStringToString& loaded,
                                            const std::vector<CExtPropRow>& rows);
// Applies one saved change to the loaded properties.
void ApplyExtPropChange(CMapStringToString& loaded, const CExtPropChange& change);
