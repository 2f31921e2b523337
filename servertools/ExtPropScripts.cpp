#include "servertools/ExtPropScripts.h"

#include <set>
#include <string>

namespace {

// A name or value as the user has it, a NUL in it too.
std::string ExtPropWhole(const CString& strText)
{
    return std::string(strText, static_cast<size_t>(strText.GetLength()));
}

// The statement ends of an object and of an entry: object-level forms name
// the unused third level as NULL, NULL.
CString ExtPropLevelTail(const CExtPropTarget& target)
{
    return target.IsEntry() ? CString() : CString(",NULL,NULL");
}

CString ExtPropListTail(const CExtPropTarget& target)
{
    return target.IsEntry() ? CString() : CString(",DEFAULT,DEFAULT");
}

}  // namespace

int ExtPropNodeLevel(const CObjectTreeNode& node)
{
    if (node.nDepth < 0 || node.nDepth > OBJTREE_DEPTH_ENTRY)
        return 9;
    return node.nDepth + 1;
}

void ExtPropFolderTypes(const CString& strFolder, CString& strLevel1, CString& strLevel2)
{
    struct FolderTypes {
        const char* folder;
        const char* level1;
        const char* level2;
    };
    static const FolderTypes kTypes[] = {
        {"User Table", "table", "column"},
        {"View", "view", "column"},
        {"Procedure", "procedure", "Parameter"},
        {"Function", "function", "Parameter"},
    };
    strLevel1.Empty();
    strLevel2.Empty();
    for (const FolderTypes& types : kTypes) {
        if (strFolder == types.folder) {
            strLevel1 = types.level1;
            strLevel2 = types.level2;
            return;
        }
    }
}

CString ExtPropLiteral(const CString& strText)
{
    // The whole text: a NUL in a value is sent as it stands.
    const std::string text = ExtPropWhole(strText);
    bool ascii = true;
    std::string quoted = "'";
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            ascii = false;
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    quoted += "'";
    quoted = (ascii ? "" : "N") + quoted;
    return CString(quoted.data(), static_cast<int>(quoted.size()));
}

BOOL ExtPropTargetFromNode(const CObjectTreeNode& node, CExtPropTarget& target)
{
    const int nLevel = ExtPropNodeLevel(node);
    if (nLevel != 4 && nLevel != 6)
        return FALSE;
    // Of an object's entries only its columns and parameters are addressed
    // (as 'column' or 'Parameter'): an index, a trigger, a constraint or a
    // dependency would be sent as a column without a name, which the server
    // refuses. Such a node chooses no object.
    if (nLevel == 6 && node.strSubFolder != "Columns" && node.strSubFolder != "Parameter") {
        target = CExtPropTarget();
        return TRUE;
    }
    target.nNodeDepth = nLevel;
    CString strLevel1, strLevel2;
    ExtPropFolderTypes(node.strFolder, strLevel1, strLevel2);
    target.strDatabase = node.strDatabase;
    target.strOwner = node.strOwner;
    target.strDisplayName = node.strObject;
    CString strArguments = "'user'," + ExtPropLiteral(node.strOwner) + "," + ExtPropLiteral(strLevel1) + "," +
                           ExtPropLiteral(node.strName);
    if (target.nNodeDepth == 6) {
        // The entry's name runs up to its type details; the blank before them stays.
        const int nParen = node.strEntry.Find('(');
        const CString strEntry = nParen < 0 ? CString() : node.strEntry.Left(nParen);
        strArguments += "," + ExtPropLiteral(strLevel2) + "," + ExtPropLiteral(strEntry);
        CString strShown = strEntry;
        strShown.TrimRight();
        target.strDisplayName += "." + strShown;
    }
    target.strLevelArguments = strArguments;
    target.strReadQuery = "SELECT name,cast(value as nvarchar(4000)) as value FROM ::fn_listextendedproperty(NULL," +
                          strArguments + ExtPropListTail(target) + ");";
    return TRUE;
}

CString ExtPropAddStatement(const CExtPropTarget& target, const CExtPropRow& row)
{
    return "EXEC sp_addextendedproperty " + ExtPropLiteral(row.strName) + "," + ExtPropLiteral(row.strValue) + "," +
           target.strLevelArguments + ";\r\n";
}

CString ExtPropUpdateStatement(const CExtPropTarget& target, const CExtPropRow& row)
{
    return "EXEC sp_updateextendedproperty " + ExtPropLiteral(row.strName) + "," + ExtPropLiteral(row.strValue) +
           "," + target.strLevelArguments + ExtPropLevelTail(target) + ";\r\n";
}

CString ExtPropDropStatement(const CExtPropTarget& target, const CString& strName)
{
    return "EXEC sp_dropextendedproperty " + ExtPropLiteral(strName) + "," + target.strLevelArguments +
           ExtPropLevelTail(target) + ";\r\n";
}

CExtPropScripts BuildExtPropScripts(const CExtPropTarget& target, const std::vector<CExtPropRow>& rows)
{
    CExtPropScripts scripts;
    for (const CExtPropRow& row : rows) {
        // A row not yet named is no property (Save skips it too).
        if (row.strName.IsEmpty())
            continue;
        scripts.strAdd += ExtPropAddStatement(target, row);
        scripts.strUpdate += ExtPropUpdateStatement(target, row);
        scripts.strDrop += ExtPropDropStatement(target, row.strName);
        scripts.strDisplay += "SELECT objtype,objname,name,value FROM ::fn_listextendedproperty(" +
                              ExtPropLiteral(row.strName) + "," + target.strLevelArguments +
                              ExtPropListTail(target) + ");\r\n";
    }
    scripts.strDisplay += "SELECT * FROM ::fn_listextendedproperty(NULL," + target.strLevelArguments +
                          ExtPropListTail(target) + ");";
    return scripts;
}

std::vector<CExtPropChange> PlanExtPropSave(const CExtPropTarget& target, const CMapStringToString& loaded,
                                            const std::vector<CExtPropRow>& rows)
{
    std::vector<CExtPropChange> changes;
    std::set<std::string> kept;
    for (const CExtPropRow& row : rows) {
        if (row.strName.IsEmpty() || !kept.insert(ExtPropWhole(row.strName)).second)
            continue;
        CString strLoaded;
        if (loaded.Lookup(row.strName, strLoaded)) {
            if (ExtPropWhole(strLoaded) != ExtPropWhole(row.strValue))
                changes.push_back({CExtPropChange::Update, row.strName, row.strValue,
                                   ExtPropUpdateStatement(target, row)});
        } else {
            changes.push_back({CExtPropChange::Add, row.strName, row.strValue, ExtPropAddStatement(target, row)});
        }
    }
    for (POSITION pos = loaded.GetStartPosition(); pos != nullptr;) {
        CString strName, strValue;
        loaded.GetNextAssoc(pos, strName, strValue);
        if (kept.count(ExtPropWhole(strName)) == 0)
            changes.push_back({CExtPropChange::Drop, strName, CString(), ExtPropDropStatement(target, strName)});
    }
    return changes;
}

void ApplyExtPropChange(CMapStringToString& loaded, const CExtPropChange& change)
{
    if (change.kind == CExtPropChange::Drop)
        loaded.RemoveKey(change.strName);
    else
        loaded[change.strName] = change.strValue;  // whole, a NUL in it too
}
