// Member lists: what may follow a qualifier the editor knows. Columns of a
// table or view and the objects of a database (of one owner when the
// qualifier names one) come from the server; owners from the main frame's list.
#include "sqleditor/CustomerEditCtrl.h"

#include "sqleditor/CustomerEditCtrlCatalogue.h"
#include "sqleditor/CustomerEditCtrlServer.h"
#include "sqleditor/SqlNames.h"

namespace {

CString MemberCodeText(int nCode)
{
    CString strCode;
    strCode.Format("%d", nCode);
    return strCode;
}

void AddListMembers(CCustomerEditCtrl& edit, const CStringList& names, const CString& strCode)
{
    for (POSITION pos = names.GetHeadPosition(); pos != nullptr;)
        edit.m_mapMemberList.SetAt(names.GetNext(pos), strCode);
}

void AddCatalogueMembers(CCustomerEditCtrl& edit, std::span<const tw::sqleditor::BuiltinNameGroup> groups)
{
    for (const tw::sqleditor::BuiltinNameGroup& group : groups) {
        const CString strCode = MemberCodeText(group.code);
        for (int i = 0; i < group.count; ++i) {
            CString strName(group.names[i]);
            strName.MakeLower();
            edit.m_mapMemberList.SetAt(strName, strCode);
        }
    }
}

// Runs a catalogue read for the member list, bounded like every read inside
// a keystroke, and keeps its answer as the frame's last result.
SQLDMO::_QueryResultsPtr RunMemberQuery(CMainFrame& frame, const CString& strSQL)
{
    tw::sqleditor::KeystrokeQueryScope scope(&frame);
    frame.m_QueryResults = frame.m_SQLServer->ExecuteWithResults(static_cast<LPCTSTR>(strSQL));
    return frame.m_QueryResults;
}

void AddColumns(CCustomerEditCtrl& edit, CMainFrame& frame, const CString& strName, const CString& strDatabase,
                int nCode)
{
    CString strSQL = "use " + SqlQuoteName(strDatabase) + "; ";
    strSQL += "Select name From syscolumns Where id = object_id(" +
              SqlQuoteLiteral(tw::sqleditor::SqlDottedName(strName)) + ");";
    SQLDMO::_QueryResultsPtr results = RunMemberQuery(frame, strSQL);
    const CString strCode = MemberCodeText(nCode);
    for (long row = 1; row <= results->GetRows(); ++row)
        edit.m_mapMemberList.SetAt(CString(static_cast<const char*>(results->GetColumnString(row, 1))), strCode);
}

// The objects of a database, of one owner when one is named, that may be
// written behind the qualifier: a table's constraints are not. Each goes in
// by its bare name, which is what the statement needs; an empty code text
// files each under its type's code.
void AddObjectsOfDatabase(CCustomerEditCtrl& edit, CMainFrame& frame, const CString& strDatabase,
                          const CString& strOwner = CString(), const CString& strCode = CString())
{
    SQLDMO::_QueryResultsPtr results =
        RunMemberQuery(frame, tw::sqleditor::QualifiedObjectsStatement(strDatabase, strOwner));
    for (long row = 1; row <= results->GetRows(); ++row) {
        const tw::sqleditor::CompletionObjectType* pType = tw::sqleditor::CompletionTypeOf(
            tw::sqleditor::CompletionTypeText(static_cast<const char*>(results->GetColumnString(row, 3))));
        if (pType == nullptr)
            continue;
        // As the catalogue spells it: that is what a chosen entry writes.
        const CString strMember(static_cast<const char*>(results->GetColumnString(row, 1)));
        edit.m_mapMemberList.SetAt(strMember, strCode.IsEmpty() ? MemberCodeText(pType->code) : strCode);
    }
}

} // namespace

int CCustomerEditCtrl::FillMemberList(CString strName)
{
    m_mapMemberList.RemoveAll();
    strName.MakeLower();
    if (!IsKnownObject(strName) || m_pMainFrame == nullptr)
        return 0;
    const int nCode = tw::sqleditor::KnownObjectCode(*this, strName);
    const CString strCurrent = tw::sqleditor::CurrentDatabaseName();
    CMainFrame& frame = *m_pMainFrame;
    try {
        switch (nCode) {
        case CompletionTable:
        case CompletionView:
            if (frame.m_SQLServer)
                AddColumns(*this, frame, strName, strCurrent, nCode);
            break;
        case CompletionDatabase: AddListMembers(*this, frame.m_DBUserList, MemberCodeText(nCode)); break;
        case CompletionDBUser:
            // That owner's objects of the current database: never a reserved word
            // or another database's object.
            if (frame.m_SQLServer)
                AddObjectsOfDatabase(*this, frame, strCurrent, strName.Left(strName.GetLength() - 1),
                                     MemberCodeText(nCode));
            break;
        case CompletionDatabaseOther:
        case CompletionDatabaseUser: {
            const CString strRest = strName.Left(strName.GetLength() - 1);
            const int nDot = strRest.Find('.');
            CString strDatabase = nDot < 0 ? CString() : strRest.Left(nDot);
            strDatabase.MakeLower();
            const CString strOwner = nDot < 0 ? CString() : strRest.Mid(nDot + 1);
            CString strCurrentLower = strCurrent;
            strCurrentLower.MakeLower();
            if (strDatabase == strCurrentLower) {
                if (frame.m_SQLServer)
                    AddObjectsOfDatabase(*this, frame, strCurrent, strOwner, MemberCodeText(nCode));
                break;
            }
            if (frame.m_SQLServer)
                AddObjectsOfDatabase(*this, frame, strDatabase, strOwner);
            // The catalogue's names follow whatever rows the server had.
            AddCatalogueMembers(*this, tw::sqleditor::GeneralCatalogue());
            if (strDatabase == "msdb")
                AddCatalogueMembers(*this, tw::sqleditor::MsdbCatalogue());
            break;
        }
        default: break;
        }
    } catch (const _com_error&) {
        // Shown nowhere: what was gathered before the error stays offered.
    } catch (CException* pError) {
        pError->Delete();
    }
    return 0;
}
