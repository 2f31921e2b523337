/*
 * Keeps the connection profiles in one ADO recordset persisted as XML. Open checks the file before
 * any read: a missing file is made with a single embedded-server row, and a file that is refused,
 * fails to open as a rowset or lacks a field is put aside, told to the user and made again.
 * Callers then walk rows with Find, which turns the current row into a CProfileRow through Read,
 * Text and Flag, change them with Write or Append, and call Save before Close. Write and Append
 * both take their values from ProfileValues in kProfileFields order, so the nickname is stored
 * trimmed either way.
 */
#include "session/ProfileFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "platform/com/ComError.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/kernel/DamagedFile.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/SpecialFiles.h"

namespace {

// Width of each of the five text fields in a fresh file; the profile dialog limits its text boxes
// to the same 1024 characters.
constexpr long kProfileTextSize = 1024;
// The largest profile file read: a profile's five texts are at most
// kProfileTextSize characters each, and thousands of profiles come to a few
// megabytes; a file past this is none the program wrote.
constexpr uint64_t kProfileFileBound = uint64_t(64) << 20;

// Builds a one-dimensional VT_VARIANT safe array indexed from 0, the form AddNew takes for its
// field and value lists. SafeArrayPutElement copies each item in, and the VARIANT is attached to
// the returned _variant_t rather than copied, so that object owns the array.
_variant_t ProfileVariantArray(const std::vector<_variant_t>& items)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(items.size()));
    LONG index = 0;
    for (const _variant_t& item : items) {
        SafeArrayPutElement(array, &index, const_cast<_variant_t*>(&item));
        ++index;
    }
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ARRAY | VT_VARIANT;
    v.parray = array;
    return _variant_t(v, false);
}

// The ten values in kProfileFields order. Write and Append pair values with names by position, so
// this order must match. The nickname goes in trimmed, and any nonzero BOOL is stored as boolean
// true.
std::vector<_variant_t> ProfileValues(const CProfileRow& row)
{
    return {_variant_t(static_cast<LPCTSTR>(CProfileFile::NickNameKey(row.m_NickName))),
            _variant_t(static_cast<LPCTSTR>(row.m_ServerName)),
            _variant_t(static_cast<LPCTSTR>(row.m_DatabaseName)),
            _variant_t(static_cast<LPCTSTR>(row.m_UserName)),
            _variant_t(static_cast<LPCTSTR>(row.m_PasswordName)),
            _variant_t(row.m_Identified != FALSE),
            _variant_t(row.m_Default != FALSE),
            _variant_t(row.m_AutoConn != FALSE),
            _variant_t(row.m_SavePwd != FALSE),
            _variant_t(row.m_Lock != FALSE)};
}

// A fresh file with the ten fields and the one embedded-server row.
void MakeProfileFile(const std::string& path)
{
    // Failure to make the directory goes into this error code and is not raised here.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    // A client-side recordset with no connection and no source. Its fields can only be appended
    // while it is closed, so they are added before Open.
    ADODB::_RecordsetPtr rs("ADODB.Recordset");
    rs->PutCursorLocation(ADODB::adUseClient);
    ADODB::FieldsPtr fields = rs->GetFields();
    for (int i = 0; i < 5; i++)
        fields->Append(kProfileFields[i], ADODB::adVarWChar, kProfileTextSize, ADODB::adFldIsNullable);
    for (int i = 5; i < 10; i++)
        fields->Append(kProfileFields[i], ADODB::adBoolean, 2, ADODB::adFldUnspecified);
    // Opened with no source, so it is built in memory and can take the new row before it is
    // written out.
    rs->Open(vtMissing, vtMissing, ADODB::adOpenStatic, ADODB::adLockBatchOptimistic, ADODB::adCmdUnspecified);
    CProfileFile::Append(rs, CProfileFile::EmbeddedProfile());
    rs->Save(path.c_str(), ADODB::adPersistXML);
    rs->Close();
}

void OpenProfileRecordset(const ADODB::_RecordsetPtr& rs)
{
    // A dynamic cursor with optimistic locks lets rows be changed, deleted and added in place. A
    // file that is not a rowset makes this raise _com_error, which Open catches.
    rs->Open(kProfileFile, "Provider=MSPersist;", ADODB::adOpenDynamic, ADODB::adLockOptimistic, ADODB::adCmdFile);
}

// TRUE when the open recordset has every profile field.
BOOL HasProfileFields(const ADODB::_RecordsetPtr& rs)
{
    ADODB::FieldsPtr fields = rs->GetFields();
    for (const char* name : kProfileFields) {
        ADODB::Field* field = nullptr;
        // get_Item is the raw call, so a missing name gives a failed HRESULT here instead of a
        // raised error. Each field found brings a reference, which is released at once.
        if (FAILED(fields->get_Item(_variant_t(name), &field)) || field == nullptr)
            return FALSE;
        field->Release();
    }
    return TRUE;
}

}  // namespace

// Only the names, Windows authentication and the default switch are set; user, password and the
// other three switches stay empty or FALSE.
CProfileRow CProfileFile::EmbeddedProfile()
{
    CProfileRow row;
    row.m_NickName = "Embedded";
    row.m_ServerName = "(embedded)";
    row.m_DatabaseName = "TarnSample";
    row.m_Identified = TRUE;
    row.m_Default = TRUE;
    return row;
}

void CProfileFile::Open(ADODB::_RecordsetPtr& rs)
{
    // A null pointer gets a new instance, so callers may pass an empty _RecordsetPtr. Closing
    // first lets Open be called again on a recordset that is still open.
    if (rs == nullptr)
        rs.CreateInstance("ADODB.Recordset");
    Close(rs);
    const std::string path = tw::MapPath(kProfileFile);
    std::error_code missing;
    // Looked at before it is read: a name that is no plain file, or a file
    // larger than a profile file can be, is set aside unread like a damaged one.
    const std::string refused = tw::FileReadRefusal(path, kProfileFileBound);
    // A missing file is simply made. An existing file the process may not read raises
    // E_ACCESSDENIED with the errno text and is left where it is. A refused file skips both
    // branches and goes to the putting-aside below.
    if (refused.empty() && !std::filesystem::exists(path, missing)) {
        MakeProfileFile(kProfileFile);
    } else if (refused.empty() && ::access(path.c_str(), R_OK) != 0) {
        // Nothing to put aside: it may be the user's, and it is not damaged.
        CString text;
        text.Format("The connection profiles in \"%s\" cannot be read: %s.", tw::FullPath(kProfileFile).c_str(),
                    std::strerror(errno));
        tw::com::RaiseError(E_ACCESSDENIED, static_cast<LPCTSTR>(text));
    }

    // damage carries the reason into both messages below: the refusal text when the file was
    // refused, otherwise whatever the failed check sets.
    CString damage = refused.c_str();
    if (refused.empty()) {
        try {
            OpenProfileRecordset(rs);
            // A rowset missing any of the ten fields counts as damaged, because Read and Write
            // name every field.
            if (HasProfileFields(rs))
                return;
            damage = "it lacks the profile fields";
            // Closed so that the fresh file can be opened into the same recordset below.
            Close(rs);
        } catch (const _com_error& error) {
            damage = ErrorText(error);
            // The reason goes in brackets inside a sentence: without its own stop.
            damage.TrimRight(" .");
        }
    }

    // Not a profile file: kept beside it for whoever wants its text, and
    // replaced by a fresh one so the logon goes on.
    std::string reason;
    // An empty suffix means the copy could not be moved aside, with reason saying why. In that
    // case E_FAIL is raised and no fresh file is made, so the old file is never overwritten.
    const std::string suffix = tw::PutDamagedFileAside(path, reason);
    if (suffix.empty()) {
        CString text;
        text.Format("The connection profiles in \"%s\" are damaged (%s) and cannot be put aside: %s.",
                    tw::FullPath(kProfileFile).c_str(), static_cast<LPCTSTR>(damage), reason.c_str());
        tw::com::RaiseError(E_FAIL, static_cast<LPCTSTR>(text));
    }
    CString notice;
    // For a file missing m_Lock, the notice reads "... were damaged (it lacks the profile
    // fields)." and names the kept copy as the full path plus the suffix.
    notice.Format("The connection profiles in \"%s\" %s (%s).\n\nThe file was kept as \"%s\" and a new "
                  "one was made with the embedded server's profile.",
                  tw::FullPath(kProfileFile).c_str(), refused.empty() ? "were damaged" : "could not be read",
                  static_cast<LPCTSTR>(damage),
                  (tw::FullPath(kProfileFile) + suffix).c_str());
    AfxMessageBox(notice, MB_OK | MB_ICONEXCLAMATION);
    // The fresh file is made and opened the same way as a missing one. Errors here are not caught,
    // so they reach the caller.
    MakeProfileFile(kProfileFile);
    OpenProfileRecordset(rs);
}

void CProfileFile::Save(const ADODB::_RecordsetPtr& rs) { rs->Save(kProfileFile, ADODB::adPersistXML); }

void CProfileFile::Close(const ADODB::_RecordsetPtr& rs)
{
    // raw_Close returns an HRESULT instead of raising, so a failure to close is dropped. The state
    // check lets this run on a closed or never-opened recordset.
    if (rs != nullptr && rs->GetState() != ADODB::adStateClosed)
        rs->raw_Close();
}

BOOL CProfileFile::Find(const ADODB::_RecordsetPtr& rs, const std::function<BOOL(const CProfileRow&)>& visit)
{
    // A null, closed or empty recordset answers FALSE without calling visit, so MoveFirst is never
    // tried on an empty one.
    if (rs == nullptr || rs->GetState() == ADODB::adStateClosed || rs->GetRecordCount() == 0)
        return FALSE;
    rs->MoveFirst();
    for (; !rs->GetadoEOF(); rs->MoveNext()) {
        // Returning here leaves the cursor on the matching row, which Write or Delete then act on;
        // when no row matches, the cursor ends at EOF.
        if (visit(Read(rs)))
            return TRUE;
    }
    return FALSE;
}

CString CProfileFile::Text(const ADODB::_RecordsetPtr& rs, LPCTSTR lpszField)
{
    const _variant_t value = rs->GetCollect(lpszField);
    // Null and empty both give an empty string; any other type is converted through _bstr_t.
    if (value.vt == VT_NULL || value.vt == VT_EMPTY)
        return CString();
    return CString(static_cast<LPCTSTR>(static_cast<_bstr_t>(value)));
}

BOOL CProfileFile::Flag(const ADODB::_RecordsetPtr& rs, LPCTSTR lpszField)
{
    const _variant_t value = rs->GetCollect(lpszField);
    // Only a VT_BOOL holding VARIANT_TRUE counts; a null, or a number such as 1, gives FALSE.
    return value.vt == VT_BOOL && value.boolVal == VARIANT_TRUE;
}

// Fields are read by name, not by position, so the column order in the file does not matter.
CProfileRow CProfileFile::Read(const ADODB::_RecordsetPtr& rs)
{
    CProfileRow row;
    row.m_NickName = Text(rs, "m_NickName");
    row.m_ServerName = Text(rs, "m_ServerName");
    row.m_DatabaseName = Text(rs, "m_DatabaseName");
    row.m_UserName = Text(rs, "m_UserName");
    row.m_PasswordName = Text(rs, "m_PasswordName");
    row.m_Identified = Flag(rs, "m_Identified");
    row.m_Default = Flag(rs, "m_Default");
    row.m_AutoConn = Flag(rs, "m_AutoConn");
    row.m_SavePwd = Flag(rs, "m_SavePwd");
    row.m_Lock = Flag(rs, "m_Lock");
    return row;
}

CString CProfileFile::NickNameKey(const CString& strNickName)
{
    CString key = strNickName;
    // Trim drops leading and trailing whitespace but keeps case, so "Work" and "work" stay two
    // profiles.
    key.Trim();
    return key;
}

BOOL CProfileFile::SameNickName(const CString& strA, const CString& strB)
{
    return NickNameKey(strA) == NickNameKey(strB);
}

void CProfileFile::Write(const ADODB::_RecordsetPtr& rs, const CProfileRow& row)
{
    const std::vector<_variant_t> values = ProfileValues(row);
    // Values are paired with kProfileFields by index, so both lists must keep the same order and
    // length.
    for (size_t i = 0; i < values.size(); i++)
        rs->PutCollect(kProfileFields[i], values[i]);
    // Update stores the change in the recordset only; the file changes on Save.
    rs->Update();
}

void CProfileFile::Append(const ADODB::_RecordsetPtr& rs, const CProfileRow& row)
{
    std::vector<_variant_t> names;
    for (const char* name : kProfileFields)
        names.emplace_back(name);
    // AddNew with field and value arrays adds and stores the row in one call, leaving the new row
    // current.
    rs->AddNew(ProfileVariantArray(names), ProfileVariantArray(ProfileValues(row)));
}

CString CProfileFile::ErrorText(const _com_error& error)
{
    // Uses the error's own description when it has one, else the system message for its HRESULT.
    const _bstr_t description = error.Description();
    if (description.length() > 0)
        return CString(static_cast<LPCTSTR>(description));
    return CString(error.ErrorMessage());
}
