#include "servertools/ExtPropNamesFile.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "app/GridRecord.h"
#include "platform/ado/PersistXml.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComError.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/kernel/DamagedFile.h"
#include "platform/win32/kernel/SpecialFiles.h"

namespace {

// The file the user is to look at, by its full path, and why it is not read.
[[noreturn]] void RaiseUnreadNamesFile(HRESULT hr, const std::string& reason)
{
    tw::com::RaiseError(hr, "File '" + tw::FullPath(EXTPROP_NAMES_FILE) + "' could not be read: " + reason);
}

// Opens the file on the recordset; false with the damage (for brackets in a
// sentence) when it cannot be read. `refused` tells one that was not even
// opened (no plain file, or too large) from one whose text is no recordset.
bool OpenNamesRecordset(ADODB::_RecordsetPtr& pRecordset, std::string& damage, bool& refused)
{
    // Looked at before it is read: no plain file, one the program may not
    // read or one larger than a saved recordset is never opened.
    damage = tw::FileReadRefusal(EXTPROP_NAMES_FILE, tw::ado::kRowsetFileBound);
    refused = !damage.empty();
    if (refused)
        return false;
    try {
        pRecordset->Open(EXTPROP_NAMES_FILE, "Provider=MSPersist;", ADODB::adOpenDynamic, ADODB::adLockOptimistic,
                         ADODB::adCmdFile);
        return true;
    } catch (const _com_error& error) {
        const _bstr_t description = error.Description();
        damage = description.length() > 0 ? static_cast<const char*>(description) : error.ErrorMessage();
        if (damage.empty())
            damage = "it is no saved recordset";
        // It goes in brackets inside a sentence: without its own stop.
        while (!damage.empty() && (damage.back() == '.' || damage.back() == ' '))
            damage.pop_back();
        return false;
    }
}

// Moves a file that cannot be read beside itself (see tw::PutDamagedFileAside)
// and tells the user once where it is: the next opening finds no file and
// starts an empty one, so the names saved from now on are kept. One that
// cannot be moved raises the COM error instead.
void PutNamesFileAside(const std::string& damage, bool refused)
{
    const std::string full = tw::FullPath(EXTPROP_NAMES_FILE);
    const char* const what = refused ? "could not be read" : "were damaged";
    std::string reason;
    const std::string suffix = tw::PutDamagedFileAside(EXTPROP_NAMES_FILE, reason);
    if (suffix.empty())
        tw::com::RaiseError(E_FAIL, "The property names in \"" + full + "\" " + what + " (" + damage +
                                        ") and cannot be put aside: " + reason + ".");
    CString strNotice;
    strNotice.Format("The property names in \"%s\" %s (%s).\n\nThe file was kept as \"%s%s\"; the list of property "
                     "names starts empty.",
                     full.c_str(), what, damage.c_str(), full.c_str(), suffix.c_str());
    AfxMessageBox(strNotice, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

_variant_t ExtPropVariantPair(const CString& strFirst, const CString& strSecond)
{
    return GridRecordOf({_variant_t(ExtPropBstr(strFirst)), _variant_t(ExtPropBstr(strSecond))});
}

_bstr_t ExtPropBstr(const CString& strText)
{
    return _bstr_t(tw::SysAllocStringUtf8(std::string_view(strText, static_cast<size_t>(strText.GetLength()))), false);
}

CString ExtPropText(const _bstr_t& text)
{
    return CString(static_cast<const WCHAR*>(text), static_cast<int>(text.length()));
}

void ExtPropEnsureNamesFile()
{
    // Only a name with nothing at it is missing: a link to nowhere, or one
    // that loops, is there to be looked at and put aside.
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(EXTPROP_NAMES_FILE, error)))
        return;
    std::filesystem::create_directories(std::filesystem::path(EXTPROP_NAMES_FILE).parent_path(), error);
    ADODB::_RecordsetPtr pRecordset("ADODB.Recordset");
    pRecordset->GetFields()->Append("Name", ADODB::adVarWChar, kExtPropNameLimit, ADODB::adFldIsNullable);
    pRecordset->GetFields()->Append("Describe", ADODB::adVarWChar, kExtPropDescribeLimit, ADODB::adFldIsNullable);
    pRecordset->Open(vtMissing, vtMissing, ADODB::adOpenStatic, ADODB::adLockBatchOptimistic, -1);
    pRecordset->Save(EXTPROP_NAMES_FILE, ADODB::adPersistXML);
    pRecordset->Close();
}

void ExtPropOpenNamesFile(ADODB::_RecordsetPtr& pRecordset)
{
    if (pRecordset == nullptr)
        pRecordset = ADODB::_RecordsetPtr("ADODB.Recordset");
    ExtPropCloseNamesFile(pRecordset);
    ExtPropEnsureNamesFile();
    std::string damage;
    bool refused = false;
    if (OpenNamesRecordset(pRecordset, damage, refused))
        return;
    PutNamesFileAside(damage, refused);
    ExtPropEnsureNamesFile();
    if (!OpenNamesRecordset(pRecordset, damage, refused))
        RaiseUnreadNamesFile(E_FAIL, damage + ".");
}

void ExtPropSaveNamesFile(ADODB::_RecordsetPtr& pRecordset)
{
    pRecordset->Save(EXTPROP_NAMES_FILE, ADODB::adPersistXML);
    ExtPropCloseNamesFile(pRecordset);
}

void ExtPropCloseNamesFile(ADODB::_RecordsetPtr& pRecordset)
{
    if (pRecordset == nullptr)
        return;
    try {
        if (pRecordset->GetState() != ADODB::adStateClosed)
            pRecordset->Close();
    } catch (const _com_error&) {
    }
}

CString ExtPropNamesField(ADODB::_RecordsetPtr& pRecordset, LPCTSTR lpszField)
{
    const _variant_t value = pRecordset->GetCollect(lpszField);
    if (value.vt == VT_NULL || value.vt == VT_EMPTY)
        return CString();
    return CString(static_cast<const char*>(_bstr_t(value)));
}

void ExtPropReadNames(CMapStringToString& names)
{
    if (names.GetCount() > 0)
        names.RemoveAll();
    ADODB::_RecordsetPtr pRecordset;
    ExtPropOpenNamesFile(pRecordset);
    if (pRecordset->GetRecordCount() >= 1) {
        for (pRecordset->MoveFirst(); !pRecordset->GetadoEOF(); pRecordset->MoveNext())
            names.SetAt(ExtPropNamesField(pRecordset, "Name"), ExtPropNamesField(pRecordset, "Describe"));
    }
    ExtPropCloseNamesFile(pRecordset);
}

void ExtPropWriteName(ADODB::_RecordsetPtr& pRecordset, const CString& strName, const CString& strDescribe)
{
    ExtPropOpenNamesFile(pRecordset);
    bool bFound = false;
    if (pRecordset->GetRecordCount() > 0) {
        for (pRecordset->MoveFirst(); !pRecordset->GetadoEOF(); pRecordset->MoveNext()) {
            if (ExtPropNamesField(pRecordset, "Name") == strName) {
                pRecordset->PutCollect("Name", _variant_t(static_cast<LPCTSTR>(strName)));
                pRecordset->PutCollect("Describe", _variant_t(static_cast<LPCTSTR>(strDescribe)));
                pRecordset->Update();
                bFound = true;
                break;
            }
        }
    }
    if (!bFound)
        pRecordset->AddNew(ExtPropVariantPair("Name", "Describe"), ExtPropVariantPair(strName, strDescribe));
    ExtPropSaveNamesFile(pRecordset);
}

BOOL ExtPropDeleteName(ADODB::_RecordsetPtr& pRecordset, const CString& strName)
{
    ExtPropOpenNamesFile(pRecordset);
    if (pRecordset->GetRecordCount() > 0) {
        for (pRecordset->MoveFirst(); !pRecordset->GetadoEOF(); pRecordset->MoveNext()) {
            if (ExtPropNamesField(pRecordset, "Name") == strName) {
                pRecordset->Delete(ADODB::adAffectCurrent);
                ExtPropSaveNamesFile(pRecordset);
                return TRUE;
            }
        }
    }
    ExtPropCloseNamesFile(pRecordset);
    return FALSE;
}
