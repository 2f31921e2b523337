/*
 * Writes a registry key's tree to XML and merges such XML back into the registry. An export splits
 * the path, opens the key and writes one wrapper element per path part. TreeDumper then recurses
 * through the key: its start tag, its sorted values, its sub-keys and its end tag. Every failure
 * or cancel makes the export discard the writer. An import feeds each reader node to a
 * TreeImporter, which keeps a stack of created keys built from the "k" name attributes and gathers
 * a "v" element's attributes until its end tag writes the value.
 */
#include "app/RegistryXml.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "app/RegistryExportCancel.h"
#include "app/RegistryValueText.h"
#include "app/XmlElement.h"
#include "platform/mfc/CException.h"
#include "platform/win32/registry/Registry.h"
#include "platform/win32/user/winuser.h"

namespace regxml_detail {

// Pairs a root's spelled-out name with its predefined handle, for RootFromName to match without
// case.
struct RootName {
    const char* name;
    HKEY hKey;
};

const RootName kRoots[] = {
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT}, {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE}, {"HKEY_USERS", HKEY_USERS},
    {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
};

// Null for any name not among the five; both export and import treat that as failure.
HKEY RootFromName(const CString& strName)
{
    for (const auto& root : kRoots) {
        if (strName.CompareNoCase(root.name) == 0)
            return root.hKey;
    }
    return nullptr;
}

// The unnamed default value is written under this name, and on import this name, in any case, maps
// back to the empty value name.
constexpr const char* kDefaultName = "(Default)";
// Text for a default value with no data; IsUnsetDefault keeps such entries out of the XML.
constexpr const char* kValueNotSet = "(value not set)";
constexpr unsigned kCancelCheckInterval = 50;

// Keys dumped by every export of the run: the cancel check falls on the
// first and every 50th after it.
std::atomic<unsigned> g_nKeysDumped{0};

// Counts every call but looks at the installed cancel object only when the count before it is a
// multiple of 50. From a count of zero, calls 1, 51 and 101 check, so a 120-key tree is checked
// three times. The counter is shared by every export of the run. With no cancel object installed,
// this never cancels.
bool CancelRequested()
{
    if (g_nKeysDumped.fetch_add(1) % kCancelCheckInterval != 0)
        return false;
    CRegistryExportCancel* pCancel = CRegistryExportCancel::Installed();
    return pCancel != nullptr && pCancel->IsCancelRequested();
}

// One value as the XML shows it: the name, the text from DataToText, and the registry type, which
// decides the "type" attribute.
struct ValueEntry {
    CString strName;
    CString strText;
    DWORD dwType;
};

// The key's values sorted by name without case, the default value first.
// FALSE when they cannot be read.
BOOL ReadValueList(HKEY hKey, std::vector<ValueEntry>& values)
{
    // The key's longest value name and longest data size the buffers once; the +1 leaves room for
    // a terminator.
    DWORD nMaxName = 0;
    DWORD nMaxData = 0;
    if (RegQueryInfoKey(hKey, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &nMaxName, &nMaxData,
                        nullptr, nullptr) != ERROR_SUCCESS)
        return FALSE;
    std::vector<char> name(nMaxName + 1);
    std::vector<BYTE> data(nMaxData + 1);
    for (DWORD nIndex = 0;; ++nIndex) {
        // RegEnumValue writes back the lengths it used, so each round starts again from the full
        // buffer sizes.
        DWORD nNameChars = nMaxName + 1;
        DWORD nDataBytes = nMaxData + 1;
        DWORD dwType = 0;
        const LSTATUS status =
            RegEnumValue(hKey, nIndex, name.data(), &nNameChars, nullptr, &dwType, data.data(), &nDataBytes);
        // The end of the values; any other failure abandons the whole list.
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status != ERROR_SUCCESS)
            return FALSE;
        ValueEntry entry{CString(name.data(), static_cast<int>(nNameChars)),
                         CRegistryValueText::DataToText(dwType, data.data(), nDataBytes), dwType};
        // The default value has an empty name. With no data at all it becomes the unset note,
        // typed REG_SZ.
        if (entry.strName.IsEmpty()) {
            entry.strName = kDefaultName;
            if (nDataBytes == 0) {
                entry.strText = kValueNotSet;
                entry.dwType = REG_SZ;
            }
        }
        values.push_back(entry);
    }
    // A stable sort puts the default first, then orders names without case, so "b", "(Default)",
    // "A" come out as "(Default)", "A", "b" on every export.
    std::stable_sort(values.begin(), values.end(), [](const ValueEntry& a, const ValueEntry& b) {
        const bool bDefaultA = a.strName == kDefaultName;
        const bool bDefaultB = b.strName == kDefaultName;
        if (bDefaultA != bDefaultB)
            return bDefaultA;
        return a.strName.CompareNoCase(b.strName) < 0;
    });
    return TRUE;
}

bool IsUnsetDefault(const ValueEntry& entry)
{
    return entry.strName == kDefaultName && entry.strText == kValueNotSet;
}

// Escapes with CRegistryValueText::Escape and converts to the narrow string that the XML element
// calls take.
std::string Escaped(const CString& strText)
{
    return CRegistryValueText::Escape(strText).GetString();
}

// Writes one key and, through DumpSubKeys, its whole subtree in the form chosen at construction;
// the writer is not owned.
class TreeDumper {
public:
    TreeDumper(CXmlWriter* pWriter, BOOL bKeysAsTags) : m_pWriter(pWriter), m_bKeysAsTags(bKeysAsTags) {}

    BOOL Dump(HKEY hKey, const CString& strName);

private:
    BOOL WriteValueElements(const std::vector<ValueEntry>& values);
    BOOL DumpSubKeys(HKEY hKey);

    CXmlWriter* m_pWriter;
    BOOL m_bKeysAsTags;
};

// An empty name leaves the key's own element to the caller, so only its values and sub-keys are
// written.
BOOL TreeDumper::Dump(HKEY hKey, const CString& strName)
{
    DWORD nSubKeys = 0;
    DWORD nValues = 0;
    if (RegQueryInfoKey(hKey, nullptr, nullptr, nullptr, &nSubKeys, nullptr, nullptr, &nValues, nullptr, nullptr,
                        nullptr, nullptr) != ERROR_SUCCESS)
        return FALSE;
    const BOOL bNamed = !strName.IsEmpty();
    BOOL bOpened = FALSE;
    CXmlElement element(m_bKeysAsTags ? Escaped(strName) : std::string("k"));
    // In key-element form a named key is a "k" element with a name attribute. It is opened now so
    // that values and sub-keys nest inside it; a key with neither becomes a single empty element.
    if (bNamed && !m_bKeysAsTags) {
        element.SetAttribute("name", Escaped(strName));
        bOpened = nSubKeys > 0 || nValues > 0;
        const BOOL bWritten = bOpened ? element.WriteStartTag(m_pWriter, 1, TRUE, TRUE)
                                      : element.WriteEmptyElement(m_pWriter, 1, TRUE, TRUE);
        if (!bWritten)
            return FALSE;
    }
    // Checked once per key, after its start tag; a cancel returns FALSE up the recursion and the
    // top-level caller discards the writer.
    if (CancelRequested())
        return FALSE;

    std::vector<ValueEntry> values;
    if (!ReadValueList(hKey, values))
        return FALSE;
    if (!m_bKeysAsTags) {
        if (!WriteValueElements(values))
            return FALSE;
    } else if (bNamed) {
        // In tag form the values become attributes of the key's own tag, so that tag can only be
        // written once they are read; the unset default is left out.
        for (const ValueEntry& entry : values) {
            if (!IsUnsetDefault(entry))
                element.SetAttribute(Escaped(entry.strName), Escaped(entry.strText));
        }
        // The values are already attributes, so only sub-keys keep the element open.
        bOpened = nSubKeys > 0;
        const BOOL bWritten = bOpened ? element.WriteStartTag(m_pWriter, 1, TRUE, TRUE)
                                      : element.WriteEmptyElement(m_pWriter, 1, TRUE, TRUE);
        if (!bWritten)
            return FALSE;
    }
    if (!DumpSubKeys(hKey))
        return FALSE;
    // Closes only an element opened as a start tag; an empty element is already complete.
    if (bOpened && !element.WriteEndTag(m_pWriter, -1, TRUE, TRUE))
        return FALSE;
    return TRUE;
}

// Writes one empty "v" element per value, skipping the unset default; there is no type attribute
// for REG_SZ or REG_NONE.
BOOL TreeDumper::WriteValueElements(const std::vector<ValueEntry>& values)
{
    for (const ValueEntry& entry : values) {
        if (IsUnsetDefault(entry))
            continue;
        CXmlElement value("v");
        value.SetAttribute("name", Escaped(entry.strName));
        value.SetAttribute("value", Escaped(entry.strText));
        if (entry.dwType != REG_SZ && entry.dwType != REG_NONE)
            value.SetAttribute("type", Escaped(CRegistryValueText::TypeName(entry.dwType)));
        if (!value.WriteEmptyElement(m_pWriter, 1, TRUE, TRUE))
            return FALSE;
    }
    return TRUE;
}

// Enumerates sub-keys by index until ERROR_NO_MORE_ITEMS, opening each for reading and recursing.
// Any failed enumeration, open or nested dump stops the walk with FALSE. Each sub-key handle is
// closed before its result is checked, so no handle stays open on failure.
BOOL TreeDumper::DumpSubKeys(HKEY hKey)
{
    for (DWORD nIndex = 0;; ++nIndex) {
        char szName[1024];
        DWORD nChars = sizeof szName;
        const LSTATUS status = RegEnumKeyEx(hKey, nIndex, szName, &nChars, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            return TRUE;
        if (status != ERROR_SUCCESS)
            return FALSE;
        HKEY hSubKey = nullptr;
        if (RegOpenKeyEx(hKey, szName, 0, KEY_READ, &hSubKey) != ERROR_SUCCESS)
            return FALSE;
        const BOOL bDumped = Dump(hSubKey, szName);
        RegCloseKey(hSubKey);
        if (!bDumped)
            return FALSE;
    }
}

// Splits on backslashes and drops empty parts, so "ROOT\A\\B\" gives ROOT, A, B.
std::vector<CString> SplitKeyPath(const CString& strPath)
{
    std::vector<CString> parts;
    int nStart = 0;
    for (;;) {
        const int nSlash = strPath.Find('\\', nStart);
        const CString strPart = nSlash < 0 ? strPath.Mid(nStart) : strPath.Mid(nStart, nSlash - nStart);
        if (!strPart.IsEmpty())
            parts.push_back(strPart);
        if (nSlash < 0)
            return parts;
        nStart = nSlash + 1;
    }
}

// Wraps the opened key in one element per path part, so the XML carries the path from the root. In
// key-element form every part, root included, becomes a "k" wrapper and the key is dumped unnamed
// inside the last one: "ROOT\A\B" gives wrappers ROOT, A and B, then B's contents. In tag form the
// last part is left to Dump, which names the key's own tag. parts is never empty here, because the
// caller needs a root first.
BOOL ExportOpenKey(CXmlWriter* pWriter, BOOL bKeysAsTags, HKEY hKey, const std::vector<CString>& parts)
{
    TreeDumper dumper(pWriter, bKeysAsTags);
    const size_t nWrapping = bKeysAsTags ? parts.size() - 1 : parts.size();
    std::vector<std::unique_ptr<CXmlElement>> wrappers;
    for (size_t i = 0; i < nWrapping; ++i) {
        wrappers.push_back(std::make_unique<CXmlElement>(bKeysAsTags ? Escaped(parts[i]) : std::string("k")));
        if (!bKeysAsTags)
            wrappers.back()->SetAttribute("name", Escaped(parts[i]));
        if (!wrappers.back()->WriteStartTag(pWriter, 1, TRUE, TRUE))
            return FALSE;
    }
    if (!dumper.Dump(hKey, bKeysAsTags ? parts.back() : CString()))
        return FALSE;
    // Writes the end tags innermost first, in reverse of the start tags.
    for (size_t i = wrappers.size(); i-- > 0;) {
        if (!wrappers[i]->WriteEndTag(pWriter, -1, TRUE, TRUE))
            return FALSE;
    }
    return TRUE;
}

}  // namespace regxml_detail

// The text before the first backslash picks the root and the rest is opened below it. A bare root
// name opens the root itself through an empty sub-key.
BOOL ExportRegistryToXml(CXmlWriter* pWriter, BOOL bKeysAsTags, const std::string& strKeyPath)
{
    const CString strPath(strKeyPath.c_str());
    const std::vector<CString> parts = regxml_detail::SplitKeyPath(strPath);
    const int nSlash = strPath.Find('\\');
    const HKEY hRoot = parts.empty() ? nullptr
                                     : regxml_detail::RootFromName(nSlash < 0 ? strPath : strPath.Left(nSlash));
    HKEY hKey = nullptr;
    if (hRoot == nullptr ||
        RegOpenKeyEx(hRoot, nSlash < 0 ? "" : strPath.Mid(nSlash + 1).GetString(), 0, KEY_READ, &hKey) !=
            ERROR_SUCCESS) {
        // Discarding the writer on each failure path lets the caller's Close leave the old file in
        // place.
        pWriter->Discard();
        return FALSE;
    }
    const BOOL bExported = regxml_detail::ExportOpenKey(pWriter, bKeysAsTags, hKey, parts);
    RegCloseKey(hKey);
    if (!bExported)
        pWriter->Discard();
    return bExported;
}

// --- import ---------------------------------------------------------------------

namespace regxml_detail {

// Import problems go to an error box with an OK button.
void ShowImportMessage(const CString& strText)
{
    tw::ShowErrorBox(strText, MB_OK, 0);
}

// Turns reader nodes into registry writes. m_keys mirrors the chain of open "k" elements, root
// first, each with its created handle; the three pending strings collect one "v" element's
// attributes. The destructor closes any handle still open, so an import cut short leaves none.
class TreeImporter {
public:
    ~TreeImporter() { CloseAll(); }

    // FALSE when the import must stop.
    BOOL OnNode(CXmlReader& reader);
    BOOL Succeeded() const { return m_bSucceeded; }

private:
    struct OpenKey {
        CString strPart;
        HKEY hKey;
    };

    BOOL PushKey(const CString& strPart);
    void PopKey();
    void CloseAll();
    void WritePendingValue();
    void ClearPendingValue();

    std::vector<OpenKey> m_keys;
    CString m_strValueName;
    CString m_strValueText;
    CString m_strValueType;
    BOOL m_bSucceeded = TRUE;
};

// Element names, attribute names and attribute values are unescaped, then compared without case. A
// key is created when its name attribute is read and popped at its end tag.
BOOL TreeImporter::OnNode(CXmlReader& reader)
{
    const CString strElement = CRegistryValueText::Unescape(reader.GetElementName());
    const bool bKey = strElement.CompareNoCase("k") == 0;
    const bool bValue = strElement.CompareNoCase("v") == 0;
    switch (reader.GetNodeKind()) {
    case CXmlReader::nodeAttribute: {
        const CString strName = CRegistryValueText::Unescape(reader.GetAttributeName());
        const CString strText = CRegistryValueText::Unescape(reader.GetAttributeValue());
        if (bKey && strName.CompareNoCase("name") == 0)
            return PushKey(strText);
        if (!bValue)
            return TRUE;
        // A name attribute starts a new value, clearing whatever an earlier one left. A value
        // attribute clears the type, so a type given before the value is lost.
        if (strName.CompareNoCase("name") == 0) {
            ClearPendingValue();
            m_strValueName = strText;
        } else if (strName.CompareNoCase("value") == 0) {
            m_strValueText = strText;
            m_strValueType.Empty();
        } else if (strName.CompareNoCase("type") == 0) {
            m_strValueType = strText;
        }
        return TRUE;
    }
    // A value's end tag writes the value into the innermost key and clears it. With no key open,
    // the value is ignored.
    case CXmlReader::nodeEndElement:
        if (bValue && !m_keys.empty()) {
            WritePendingValue();
            ClearPendingValue();
        } else if (bKey && !m_keys.empty()) {
            PopKey();
        }
        return TRUE;
    default:
        return TRUE;
    }
}

// Appends the part, rebuilds the path below the root from every part after the first, and creates
// or opens that key with full access. Parts ROOT, A, B give the sub-key "A\B"; the root alone
// gives an empty sub-key, which opens the root itself. A failed entry stays on the stack with a
// null handle, which PopKey and CloseAll skip.
BOOL TreeImporter::PushKey(const CString& strPart)
{
    m_keys.push_back({strPart, nullptr});
    // The root comes from the first part on every push; an unknown root fails the whole import
    // without a message.
    const HKEY hRoot = RootFromName(m_keys.front().strPart);
    if (hRoot == nullptr) {
        m_bSucceeded = FALSE;
        return FALSE;
    }
    CString strSubKey;
    for (size_t i = 1; i < m_keys.size(); ++i) {
        if (i > 1)
            strSubKey += "\\";
        strSubKey += m_keys[i].strPart;
    }
    if (RegCreateKeyEx(hRoot, strSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                       &m_keys.back().hKey, nullptr) != ERROR_SUCCESS) {
        m_keys.back().hKey = nullptr;
        CString strMessage;
        strMessage.Format("couldn't create key %s\\%s", m_keys.front().strPart.GetString(), strSubKey.GetString());
        ShowImportMessage(strMessage);
        m_bSucceeded = FALSE;
        return FALSE;
    }
    return TRUE;
}

void TreeImporter::PopKey()
{
    if (m_keys.back().hKey != nullptr)
        RegCloseKey(m_keys.back().hKey);
    m_keys.pop_back();
}

void TreeImporter::CloseAll()
{
    while (!m_keys.empty())
        PopKey();
}

void TreeImporter::ClearPendingValue()
{
    m_strValueName.Empty();
    m_strValueText.Empty();
    m_strValueType.Empty();
}

// A key whose creation failed has a null handle and gets nothing. The type name picks the registry
// type, the text becomes that type's bytes, and "(Default)" in any case maps to the unnamed value.
// A conversion or write failure is shown and the import goes on, leaving Succeeded unchanged.
void TreeImporter::WritePendingValue()
{
    const HKEY hKey = m_keys.back().hKey;
    if (hKey == nullptr)
        return;
    const bool bDefault = m_strValueName.CompareNoCase(kDefaultName) == 0;
    const DWORD dwType = CRegistryValueText::TypeFromName(m_strValueType);
    std::vector<BYTE> data;
    if (!CRegistryValueText::TextToData(dwType, m_strValueText, data) ||
        RegSetValueEx(hKey, bDefault ? "" : m_strValueName.GetString(), 0, dwType, data.data(),
                      static_cast<DWORD>(data.size())) != ERROR_SUCCESS) {
        CString strMessage;
        strMessage.Format("couldn't set value %s", m_strValueName.GetString());
        ShowImportMessage(strMessage);
    }
}

}  // namespace regxml_detail

// Wraps the key-element export in a "registry" element and closes the writer. The export's error
// is read right after the export, before the end tag and Close run. pdwError is written on every
// call: the writer's error first, then the export's, else ERROR_FILE_NOT_FOUND.
BOOL WriteRegistryTreeFile(LPCTSTR lpszFile, const std::string& strKeyPath, DWORD* pdwError)
{
    CXmlWriter writer;
    writer.SetFilePath(lpszFile);
    CXmlElement registry("registry");
    registry.WriteStartTag(&writer, 1, TRUE, TRUE);
    const BOOL bExported = ExportRegistryToXml(&writer, FALSE, strKeyPath);
    const DWORD dwExportError = bExported ? ERROR_SUCCESS : ::GetLastError();
    registry.WriteEndTag(&writer, -1, TRUE, TRUE);
    // A failed export discards the writer: the old file stays.
    const BOOL bClosed = writer.Close();
    if (pdwError != nullptr)
        *pdwError = writer.GetError() != ERROR_SUCCESS ? writer.GetError()
                    : dwExportError != ERROR_SUCCESS   ? dwExportError
                                                       : ERROR_FILE_NOT_FOUND;
    return bClosed && bExported;
}

// The reader shows its own parse errors only when no string is given to take them. The importer is
// scoped so that its destructor closes every open key before the reader closes. The result comes
// from the importer alone; the reader's error text is handed back separately.
BOOL ImportRegistryFromXml(CXmlReader& reader, const std::string& strFilePath, CString* pstrParseError)
{
    reader.SetShowErrors(pstrParseError == nullptr);
    reader.SetFilePath(strFilePath.c_str());
    BOOL bSucceeded = TRUE;
    {
        regxml_detail::TreeImporter importer;
        while (reader.Read()) {
            if (!importer.OnNode(reader))
                break;
        }
        bSucceeded = importer.Succeeded();
    }
    if (pstrParseError != nullptr)
        *pstrParseError = reader.GetErrorText();
    reader.Close();
    return bSucceeded;
}
