// Filling a folder or sub-folder of the object tree the first time it is opened.
#include "app/MainFrame.h"
#include "explorer/ExplorerErrors.h"
#include "explorer/ObjectBrowseTreeCtrl.h"
#include "platform/mfc/CWinApp.h"
#include "sqleditor/SqlNames.h"

namespace {

// The folder text that is also its fill kind, the image its objects get, and the sub-folders put
// under each object. These labels must match those that OnExpandItem looks for.
struct ExplorerFolderKind {
    const char* kind;
    int image;
    std::initializer_list<const char*> subFolders;
};

const ExplorerFolderKind kExplorerFolderKinds[] = {
    {"User Table", OBJTREE_IMG_TABLE, {"Columns", "Index", "Restriction", "Depend", "Trigger", "Foreign Key"}},
    {"System Table", OBJTREE_IMG_TABLE, {"Columns", "Index", "Restriction", "Depend", "Trigger", "Foreign Key"}},
    {"View", OBJTREE_IMG_VIEW, {"Columns", "Index", "Depend"}},
    {"Procedure", OBJTREE_IMG_PROCEDURE, {"Parameter", "Depend"}},
    {"Extend Procedure", OBJTREE_IMG_XPROCEDURE, {"DLL Name"}},
    {"Function", OBJTREE_IMG_FUNCTION, {"Parameter", "Depend"}},
};

// Returns nullptr for any kind that is not a folder, and ExpandNode uses that to send such kinds
// elsewhere.
const ExplorerFolderKind* ExplorerFolderKindOf(const CString& kind)
{
    for (const ExplorerFolderKind& folder : kExplorerFolderKinds)
        if (kind == folder.kind)
            return &folder;
    return nullptr;
}

// An empty owner counts as dbo, and the match ignores case, so "DBO" also counts.
BOOL ExplorerIsDboOwner(const CString& owner) { return owner.IsEmpty() || owner.CompareNoCase("dbo") == 0; }

// "owner.name" as the server reads it inside a literal: each part bracketed
// when it needs it, then the whole quoted.
CString ExplorerQualifiedLiteral(const CString& strObject)
{
    // For example, "sales.Orders" splits into owner "sales" and name "Orders". Without an owner
    // part, only the bracketed name is quoted.
    const CString owner = ObjectTreeOwner(strObject);
    const CString name = ObjectTreeBareName(strObject);
    if (owner.IsEmpty())
        return SqlQuoteLiteral(SqlQuoteName(name));
    return SqlQuoteLiteral(SqlQuoteName(owner) + "." + SqlQuoteName(name));
}

// The bare name for dbo's objects, the qualified name otherwise: two owners'
// objects of one name never mix.
CString ExplorerOwnedLiteral(const CString& strObject)
{
    if (ExplorerIsDboOwner(ObjectTreeOwner(strObject)))
        return SqlQuoteLiteral(SqlQuoteName(ObjectTreeBareName(strObject)));
    return ExplorerQualifiedLiteral(strObject);
}

// Gives one "name" column per column of the object. For example, a nullable decimal with precision
// 10 and scale 2 named Price reads "Price (decimal(10.2), NULL)". A varchar(50) that is not
// nullable, named Code, reads "Code (varchar(50), Not NULL)".
CString ExplorerColumnsStatement(const CString& strObject)
{
    const CString precScale = "'('+rtrim(ISNULL(cast(syscolumns.prec as nvarchar),''))+'.'+"
                              "rtrim(ISNULL(cast(syscolumns.scale as nvarchar),''))+')' ";
    // A floating type has a precision only: "float(53)", not a number with a fraction.
    const CString precOnly = "'('+rtrim(ISNULL(cast(syscolumns.prec as nvarchar),''))+')' ";
    return CString("Select syscolumns.name+' ('+") + "CASE systypes.name " +
           "WHEN 'decimal' THEN  systypes.name+" + precScale + "WHEN 'numeric' THEN systypes.name+" + precScale +
           "WHEN 'float' THEN systypes.name+" + precOnly + "WHEN 'real' THEN systypes.name+" + precOnly +
           "WHEN 'char' THEN systypes.name+'('+rtrim(cast(syscolumns.length as nvarchar)) +')' " +
           "WHEN 'varchar' THEN systypes.name+'('+rtrim(cast(syscolumns.length as nvarchar))+')' " +
           "WHEN 'nchar' THEN systypes.name+'('+rtrim(cast(syscolumns.length as nvarchar))+')' " +
           "WHEN 'nvarchar' THEN systypes.name+'('+rtrim(cast(syscolumns.length as nvarchar))+')' " +
           "ELSE systypes.name " + "END +','+ " + "CASE syscolumns.isnullable " + "WHEN 1 THEN ' NULL' " +
           "WHEN 0 THEN ' Not NULL' " + "END+')' as name " + "From syscolumns,systypes " +
           "Where syscolumns.xtype=systypes.xtype and syscolumns.xusertype=systypes.xusertype and "
           "syscolumns.id=object_id(" +
           ExplorerQualifiedLiteral(strObject) + ")";
}

// The arguments naming a routine to sp_sproc_columns and sp_helpextendedproc.
CString ExplorerRoutineArguments(const CString& strObject, BOOL bOwnerApart)
{
    const CString owner = ObjectTreeOwner(strObject);
    const CString name = ObjectTreeBareName(strObject);
    // For dbo, the bare name alone is passed.
    if (ExplorerIsDboOwner(owner))
        return SqlProcArgument(name);
    // The owner goes as a separate second argument, as sp_sproc_columns takes it.
    if (bOwnerApart)
        return SqlProcArgument(name) + ", " + SqlProcArgument(owner);
    // sp_helpextendedproc gets a single argument naming the owner and the procedure.
    return SqlQuoteLiteral(SqlQuoteName(owner) + "." + SqlQuoteName(name));
}

CString ExplorerFieldText(ADODB::_Recordset* pRecordset, LPCTSTR lpszField)
{
    const _variant_t value = pRecordset->GetCollect(lpszField);
    // A NULL or missing value reads as empty text.
    if (value.vt == VT_NULL || value.vt == VT_EMPTY)
        return CString();
    return static_cast<LPCTSTR>(_bstr_t(value));
}

CString ExplorerParameterText(ADODB::_Recordset* pRecordset)
{
    CString typeName = ExplorerFieldText(pRecordset, "TYPE_NAME");
    // A row without a type name gives empty text, which FillFromQuery still lists.
    if (typeName.IsEmpty())
        return CString();
    const CString column = ExplorerFieldText(pRecordset, "COLUMN_NAME");
    const CString precision = ExplorerFieldText(pRecordset, "PRECISION");
    const CString scale = ExplorerFieldText(pRecordset, "SCALE");
    const CString nullable = ExplorerFieldText(pRecordset, "NULLABLE");
    const char* direction = "Return Value";
    // COLUMN_TYPE values 0 to 4 are named; any other value, such as 5, reads "Return Value".
    switch (atoi(ExplorerFieldText(pRecordset, "COLUMN_TYPE"))) {
    case 0: direction = "Unknown"; break;
    case 1: direction = "In"; break;
    case 2: direction = "InOut"; break;
    case 3: direction = "Result Column"; break;
    case 4: direction = "Out"; break;
    default: break;
    }
    // Only "0" means not nullable; anything else, even an empty value, reads Null.
    const CString nullWord = nullable == "0" ? "Not Null" : "Null";
    const CString typeWord = typeName == "sysname" ? CString("nvarchar") : typeName;
    CString typePart = typeWord;
    // For example, an int input named @id reads "@id (int, Null, In)". A decimal with precision 10
    // and scale 2 reads "@amt (decimal (10.2), Null, In)". sysname shows as nvarchar with its
    // precision.
    if (typeName == "decimal" || typeName == "numeric" || typeName == "float" || typeName == "real")
        typePart = typeWord + " (" + precision + "." + scale + ")";
    else if (typeName == "char" || typeName == "varchar" || typeName == "nchar" || typeName == "nvarchar" ||
             typeName == "sysname")
        typePart = typeWord + " (" + precision + ")";
    return column + " (" + typePart + ", " + nullWord + ", " + direction + ")";
}

}  // namespace

HTREEITEM CObjectBrowseTreeCtrl::InsertEntry(LPCTSTR lpszText, int nImage, HTREEITEM hParent)
{
    // The same image is used selected and unselected, and entries are appended in the order they
    // were read.
    return InsertItem(lpszText, nImage, nImage, hParent, TVI_LAST);
}

void CObjectBrowseTreeCtrl::RedrawAfterFill()
{
    // Pairs with the SetRedraw(FALSE) in ExpandNode. Every exit after that call runs this.
    SetRedraw(TRUE);
    Invalidate();
}

int CObjectBrowseTreeCtrl::ExpandNode(LPCTSTR lpszKind, int nFlag, HTREEITEM hItem)
{
    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (pFrame == nullptr || hItem == nullptr)
        return 0;
    HTREEITEM hPlaceholder = nullptr;
    for (HTREEITEM hChild = GetChildItem(hItem); hChild != nullptr; hChild = GetNextSiblingItem(hChild)) {
        if (GetItemText(hChild) == OBJTREE_DUMMY_ITEM) {
            hPlaceholder = hChild;
            break;
        }
    }
    // A node without a placeholder is already filled and is not read again; 0 is returned.
    if (hPlaceholder == nullptr)
        return 0;
    // The check for a gone database comes after the placeholder is found, and before it is
    // deleted.
    if (pFrame->TakeOutGoneDatabase(hItem))
        return -1;
    // The placeholder goes before the fill. If the fill fails, a later opening finds none and
    // returns 0 without reading again.
    DeleteItem(hPlaceholder);

    const CString strKind = lpszKind;
    HTREEITEM hParent = GetParentItem(hItem);
    // For a sub-folder, the parent is the object, for example "dbo.Orders". For a folder, it is
    // the database, whose text FillFolder does not use.
    const CString strObject = hParent != nullptr ? GetItemText(hParent) : CString();
    HTREEITEM hDatabase = ObjectTreeAncestor(*this, hItem, OBJTREE_DEPTH_DATABASE);
    const CString strDatabase = hDatabase != nullptr && hDatabase != hItem ? GetItemText(hDatabase) : CString();

    // Many entries at once: the tree is drawn once, when they are all in.
    SetRedraw(FALSE);
    try {
        if (pFrame->m_SQLServer == nullptr)
            _com_issue_error(E_POINTER);
        // Points the frame's shared m_Database at the node's database, which FillFolder and
        // FillTableMembers read from.
        pFrame->m_Database = pFrame->m_SQLServer->GetDatabases()->Item(static_cast<LPCTSTR>(strDatabase));
        if (ExplorerFolderKindOf(strKind) != nullptr) {
            FillFolder(*pFrame, strKind, hItem, strDatabase);
        } else if (strKind == "Index1" || strKind == "Trigger1" || strKind == "Foreign Key") {
            FillTableMembers(*pFrame, strKind, nFlag, hItem, strObject);
        } else if (strKind == "Columns") {
            FillFromQuery(*pFrame, strKind, hItem, strDatabase, ExplorerColumnsStatement(strObject));
        } else if (strKind == "Restriction") {
            FillFromQuery(*pFrame, strKind, hItem, strDatabase,
                          "Select name from sysobjects where parent_obj=object_id(" +
                              ExplorerOwnedLiteral(strObject) + ") and xtype in ('C','D')");
        } else if (strKind == "Depend") {
            HTREEITEM hFolder = ObjectTreeAncestor(*this, hItem, OBJTREE_DEPTH_FOLDER);
            const CString strFolder = hFolder != nullptr ? GetItemText(hFolder) : CString();
            const CString target = ExplorerQualifiedLiteral(strObject);
            // Table folders list the objects that depend on the table (rows whose depid is the
            // table). Views, procedures and functions list what they themselves depend on.
            if (strFolder == "User Table" || strFolder == "System Table")
                FillFromQuery(*pFrame, strKind, hItem, strDatabase,
                              "Select distinct object_name(id) as name from sysdepends where depid=object_id(" +
                                  target + ")");
            else
                FillFromQuery(*pFrame, strKind, hItem, strDatabase,
                              "Select distinct object_name(depid) as name from sysdepends where id=object_id(" +
                                  target + ")");
        } else if (strKind == "Parameter") {
            // sp_sproc_columns gets the owner as a separate argument.
            FillFromQuery(*pFrame, strKind, hItem, strDatabase,
                          "sp_sproc_columns " + ExplorerRoutineArguments(strObject, TRUE));
        } else if (strKind == "DLL") {
            FillFromQuery(*pFrame, strKind, hItem, strDatabase,
                          "sp_helpextendedproc " + ExplorerRoutineArguments(strObject, FALSE));
        }
    } catch (const _com_error& error) {
        // A COM error is shown and gives 0, not -1, so the node still opens with whatever was
        // inserted.
        RedrawAfterFill();
        ShowExplorerComError(error);
        return 0;
    } catch (...) {
        // What was read stays; the user hears that something unforeseen failed.
        RedrawAfterFill();
        ShowExplorerFailure();
        return 0;
    }
    RedrawAfterFill();
    return 1;
}

void CObjectBrowseTreeCtrl::FillFolder(CMainFrame& frame, const CString& strKind, HTREEITEM hItem,
                                       const CString& /*strDatabase*/)
{
    // Non-null here, because ExpandNode calls this only after ExplorerFolderKindOf found the kind.
    const ExplorerFolderKind& folder = *ExplorerFolderKindOf(strKind);
    auto insertObject = [&](const CString& text) {
        if (text.IsEmpty())
            return;
        // Each object gets its folder's image and every sub-folder the kind lists.
        HTREEITEM hObject = InsertEntry(text, folder.image, hItem);
        for (const char* sub : folder.subFolders)
            InsertObjectTreeFolder(*this, hObject, sub, OBJTREE_IMG_FOLDER);
    };
    auto objectText = [](auto& object) {
        // The entry text is "owner.name", which the later commands split into owner and name.
        return CString(static_cast<LPCTSTR>(object->GetOwner())) + "." + static_cast<LPCTSTR>(object->GetName());
    };
    if (strKind == "User Table" || strKind == "System Table") {
        SQLDMO::TablesPtr tables = frame.m_Database->GetTables();
        tables->Refresh();
        const long nCount = tables->GetCount();
        // Both table folders read the same collection, and the system-object flag splits them.
        const bool bSystem = strKind == "System Table";
        // SQL-DMO collections are indexed from 1 up to and including the count.
        for (long i = 1; i <= nCount; ++i) {
            // The shared m_Table is left on the last table read.
            frame.m_Table = tables->Item(_variant_t(i));
            const CString text = objectText(frame.m_Table);
            const bool bIsSystem = frame.m_Table->GetSystemObject() != VARIANT_FALSE;
            if (bIsSystem == bSystem)
                insertObject(text);
        }
    } else if (strKind == "View") {
        SQLDMO::ViewsPtr views = frame.m_Database->GetViews();
        views->Refresh();
        const long nCount = views->GetCount();
        for (long i = 1; i <= nCount; ++i) {
            frame.m_View = views->Item(_variant_t(i));
            insertObject(objectText(frame.m_View));
        }
    } else if (strKind == "Procedure" || strKind == "Extend Procedure") {
        SQLDMO::StoredProceduresPtr procedures = frame.m_Database->GetStoredProcedures();
        procedures->Refresh();
        const long nCount = procedures->GetCount();
        // Bit value 2 of the procedure type decides the folder: Procedure lists those with it
        // clear, and Extend Procedure those with it set.
        const long nWanted = strKind == "Procedure" ? 0 : 2;
        for (long i = 1; i <= nCount; ++i) {
            frame.m_StoredProcedure = procedures->Item(_variant_t(i));
            const CString text = objectText(frame.m_StoredProcedure);
            if (text.IsEmpty())
                continue;
            if ((static_cast<long>(frame.m_StoredProcedure->GetType()) & 2) == nWanted)
                insertObject(text);
        }
    } else if (strKind == "Function") {
        // The smart-pointer assignment queries for _Database2. A database without it gives null,
        // which throws E_NOINTERFACE.
        SQLDMO::_Database2Ptr database2 = frame.m_Database;
        if (database2 == nullptr)
            _com_issue_error(E_NOINTERFACE);
        SQLDMO::UserDefinedFunctionsPtr functions = database2->GetUserDefinedFunctions();
        functions->Refresh();
        const long nCount = functions->GetCount();
        for (long i = 1; i <= nCount; ++i) {
            frame.m_UserDefinedFunction = functions->Item(_variant_t(i));
            insertObject(objectText(frame.m_UserDefinedFunction));
        }
    }
}

void CObjectBrowseTreeCtrl::FillTableMembers(CMainFrame& frame, const CString& strKind, int nFlag, HTREEITEM hItem,
                                             const CString& strObject)
{
    // An index sub-folder under a view (nFlag 1) is left empty.
    if (strKind == "Index1" && nFlag != 0)
        return;
    const CString owner = ObjectTreeOwner(strObject);
    const CString name = ObjectTreeBareName(strObject);
    SQLDMO::TablesPtr tables = frame.m_Database->GetTables();
    // A dbo object, or one without an owner, is looked up by name alone.
    if (ExplorerIsDboOwner(owner))
        frame.m_Table = tables->Item(static_cast<LPCTSTR>(name));
    else
        frame.m_Table = tables->Item(static_cast<LPCTSTR>(name), static_cast<LPCTSTR>(owner));
    if (strKind == "Index1") {
        frame.m_Table->RecalcSpaceUsage();
        SQLDMO::IndexesPtr indexes = frame.m_Table->GetIndexes();
        const long nCount = indexes->GetCount();
        for (long i = 1; i <= nCount; ++i) {
            frame.m_Index = indexes->Item(_variant_t(i));
            const CString text = static_cast<LPCTSTR>(frame.m_Index->GetName());
            if (!text.IsEmpty())
                InsertEntry(text, OBJTREE_IMG_INDEX, hItem);
        }
    } else if (strKind == "Trigger1") {
        SQLDMO::TriggersPtr triggers = frame.m_Table->GetTriggers();
        triggers->Refresh();
        const long nCount = triggers->GetCount();
        for (long i = 1; i <= nCount; ++i) {
            frame.m_Trigger = triggers->Item(_variant_t(i));
            const CString text = static_cast<LPCTSTR>(frame.m_Trigger->GetName());
            if (!text.IsEmpty())
                InsertEntry(text, OBJTREE_IMG_TRIGGER, hItem);
        }
    } else {
        SQLDMO::KeysPtr keys = frame.m_Table->GetKeys();
        keys->Refresh();
        const long nCount = keys->GetCount();
        for (long i = 1; i <= nCount; ++i) {
            frame.m_Key = keys->Item(_variant_t(i));
            // Only keys whose type has both low bits set, that is type & 3 equal to 3, are listed.
            if ((static_cast<long>(frame.m_Key->GetType()) & 3) != 3)
                continue;
            const CString text = static_cast<LPCTSTR>(frame.m_Key->GetName());
            if (!text.IsEmpty())
                InsertEntry(text, OBJTREE_IMG_FOREIGNKEY, hItem);
        }
    }
}

void CObjectBrowseTreeCtrl::FillFromQuery(CMainFrame& frame, const CString& strKind, HTREEITEM hItem,
                                          const CString& strDatabase, const CString& strStatement)
{
    // The database is looked up again by name before the statement runs.
    frame.m_Database = frame.m_SQLServer->GetDatabases()->Item(static_cast<LPCTSTR>(strDatabase));
    frame.m_QueryResults = frame.m_Database->ExecuteWithResults(static_cast<LPCTSTR>(strStatement));
    // A fresh recordset for every answer: the copy defines its fields anew.
    m_pCatalogRecordset = nullptr;
    if (FAILED(m_pCatalogRecordset.CreateInstance("ADODB.Recordset")))
        _com_issue_error(E_POINTER);
    // The query results are copied into the recordset so that rows can be read by field name; a
    // failed copy throws E_FAIL.
    if (!frame.QueryResultsToRecordset(frame.m_QueryResults, m_pCatalogRecordset))
        _com_issue_error(E_FAIL);
    // Columns, Parameter and DLL entries share the column image.
    int nImage = OBJTREE_IMG_COLUMN;
    if (strKind == "Restriction")
        nImage = OBJTREE_IMG_CONSTRAINT;
    else if (strKind == "Depend")
        nImage = OBJTREE_IMG_DEPEND;
    ADODB::_Recordset* pRecordset = m_pCatalogRecordset;
    const long nCount = pRecordset->GetRecordCount();
    if (nCount >= 1) {
        pRecordset->MoveFirst();
        // The row count is read again on each pass, and MoveNext advances one row per pass.
        for (long nRow = 0; nRow < pRecordset->GetRecordCount(); ++nRow) {
            CString text;
            if (strKind == "Parameter")
                text = ExplorerParameterText(pRecordset);
            else if (strKind == "DLL")
                text = ExplorerFieldText(pRecordset, "dll");
            else
                text = ExplorerFieldText(pRecordset, "name");
            // A parameter row is listed even when it reads empty (no type name).
            if (!text.IsEmpty() || strKind == "Parameter")
                InsertEntry(text, nImage, hItem);
            pRecordset->MoveNext();
        }
    }
    // Closed after the fill; the next query makes a new recordset.
    pRecordset->Close();
}
