#include "app/XMLSettings.h"

#include "app/XmlSettingsMerge.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <string>

#include "platform/mfc/CException.h"
#include "platform/mfc/CStdioFile.h"
#include "platform/win32/kernel/DamagedFile.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/KernelObjects.h"
#include "platform/win32/kernel/SpecialFiles.h"

IMPLEMENT_DYNCREATE(CXMLSettings, CKtvPRegistry)

namespace xmlsettings_detail {

std::recursive_mutex& TreeMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// The path's parts: a missing final backslash is supplied, so "A\B" and
// "A\B\" name the same node; a doubled backslash is an empty part.
std::vector<CString> SplitPath(LPCTSTR lpszPath)
{
    std::vector<CString> parts;
    CString strPath(lpszPath);
    if (strPath.IsEmpty())
        return parts;
    if (strPath[strPath.GetLength() - 1] != '\\')
        strPath += '\\';
    int nStart = 0;
    for (int nSlash = strPath.Find('\\'); nSlash >= 0; nSlash = strPath.Find('\\', nStart)) {
        parts.push_back(CXmlSettingsNode::RemoveBlanks(strPath.Mid(nStart, nSlash - nStart)));
        nStart = nSlash + 1;
    }
    return parts;
}

void ReportFileError(DWORD dwError, LPCTSTR lpszPath)
{
    CFileException error(CFileException::OsErrorToException(static_cast<LONG>(dwError)),
                         static_cast<LONG>(dwError), lpszPath);
    error.ReportError();
}

}  // namespace xmlsettings_detail

CXMLSettings::CXMLSettings() : m_pCurrentNode(nullptr)
{
    std::lock_guard lock(xmlsettings_detail::TreeMutex());
    if (Tree(FALSE).m_strName.IsEmpty())
        Tree(FALSE).m_strName = "CURRENT_USER";
    if (Tree(TRUE).m_strName.IsEmpty())
        Tree(TRUE).m_strName = "LOCAL_MACHINE";
}

CXMLSettings::~CXMLSettings()
{
    // The base destructor would close a registry key; this store holds none.
    m_hKey = nullptr;
}

CXmlSettingsNode& CXMLSettings::Tree(BOOL bAdmin)
{
    static CXmlSettingsNode currentUser;
    static CXmlSettingsNode localMachine;
    return bAdmin ? localMachine : currentUser;
}

CXmlSettingsNode* CXMLSettings::GetRootNode()
{
    return &Tree(m_bAdmin);
}

CXmlSettingsNode* CXMLSettings::WalkPath(CXmlSettingsNode& root, LPCTSTR lpszPath, BOOL bCreate)
{
    CXmlSettingsNode* pNode = &root;
    for (const CString& strPart : xmlsettings_detail::SplitPath(lpszPath)) {
        CXmlSettingsNode* pChild = pNode->FindChild(strPart);
        if (pChild == nullptr) {
            if (!bCreate)
                return nullptr;
            pChild = pNode->AddChild(strPart);
        }
        pNode = pChild;
    }
    return pNode;
}

// --- keys ------------------------------------------------------------------------

// The library's walks over stored keys and values take this store's answer
// as "nothing to enumerate" and keep to the keys they know by name.
BOOL CXMLSettings::ReadValues(CStringArray&)
{
    return FALSE;
}

BOOL CXMLSettings::ReadSubKeys(CStringArray&)
{
    return FALSE;
}

BOOL CXMLSettings::VerifyKey(LPCTSTR)
{
    return TRUE;
}

BOOL CXMLSettings::VerifyValue(LPCTSTR)
{
    return TRUE;
}

BOOL CXMLSettings::CreateKey(LPCTSTR lpszPath)
{
    if (m_bReadOnly)
        return FALSE;
    std::lock_guard lock(xmlsettings_detail::TreeMutex());
    m_pCurrentNode = WalkPath(*GetRootNode(), lpszPath, TRUE);
    return TRUE;
}

BOOL CXMLSettings::Open(LPCTSTR lpszPath)
{
    m_strPath = lpszPath;
    std::lock_guard lock(xmlsettings_detail::TreeMutex());
    m_pCurrentNode = WalkPath(*GetRootNode(), lpszPath, FALSE);
    return m_pCurrentNode != nullptr;
}

void CXMLSettings::Close() {}

BOOL CXMLSettings::DeleteValue(LPCTSTR lpszValueName)
{
    std::lock_guard lock(xmlsettings_detail::TreeMutex());
    if (m_pCurrentNode == nullptr)
        return FALSE;
    CXmlSettingsNode* pChild = m_pCurrentNode->FindChild(CString(lpszValueName));
    if (pChild == nullptr)
        return FALSE;
    m_pCurrentNode->DeleteChild(pChild);
    return TRUE;
}

BOOL CXMLSettings::DeleteKey(LPCTSTR lpszPath, BOOL bAdmin)
{
    if (m_bReadOnly)
        return FALSE;
    std::lock_guard lock(xmlsettings_detail::TreeMutex());
    CXmlSettingsNode* pNode = WalkPath(Tree(bAdmin), lpszPath, FALSE);
    if (pNode == nullptr || pNode->m_pParent == nullptr)
        return FALSE;
    // An object whose current node goes with the key must not keep it.
    for (const CXmlSettingsNode* p = m_pCurrentNode; p != nullptr; p = p->m_pParent) {
        if (p == pNode) {
            m_pCurrentNode = nullptr;
            break;
        }
    }
    pNode->m_pParent->DeleteChild(pNode);
    return TRUE;
}

// --- values ----------------------------------------------------------------------

BOOL CXMLSettings::SetValue(LPCTSTR lpszValueName, const CString& strValue)
{
    if (m_bReadOnly)
        return FALSE;
    std::lock_guard lock(xmlsettings_detail::TreeMutex());
    if (m_pCurrentNode == nullptr)
        return FALSE;
    const CString strName = CXmlSettingsNode::RemoveBlanks(lpszValueName);
    CXmlSettingsNode* pChild = m_pCurrentNode->FindChild(strName);
    if (pChild == nullptr)
        pChild = m_pCurrentNode->AddChild(strName);
    pChild->m_strValue = strValue;
    return TRUE;
}

const CXmlSettingsNode* CXMLSettings::FindValue(LPCTSTR lpszValueName) const
{
    if (m_pCurrentNode == nullptr)
        return nullptr;
    return m_pCurrentNode->FindChild(CXmlSettingsNode::RemoveBlanks(lpszValueName));
}

BOOL CXMLSettings::Write(LPCTSTR lpszValueName, LPBYTE pData, UINT nBytes)
{
    // Two lower-case hex digits a byte; a saved layout holds tens of
    // thousands of bytes, each once formatted on its own.
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(static_cast<size_t>(nBytes) * 2, '0');
    for (UINT i = 0; i < nBytes; ++i) {
        hex[2 * size_t(i)] = kDigits[pData[i] >> 4];
        hex[2 * size_t(i) + 1] = kDigits[pData[i] & 0xF];
    }
    return SetValue(lpszValueName, CString(hex.c_str()));
}

BOOL CXMLSettings::Write(LPCTSTR lpszValueName, const CPoint& point)
{
    if (m_bReadOnly)
        return FALSE;
    std::vector<BYTE> image;
    if (!BuildPointImage(point, image))
        return FALSE;
    return Write(lpszValueName, image.data(), static_cast<UINT>(image.size()));
}

BOOL CXMLSettings::Write(LPCTSTR lpszValueName, LPCTSTR lpszValue)
{
    return SetValue(lpszValueName, CString(lpszValue));
}

BOOL CXMLSettings::Write(LPCTSTR lpszValueName, DWORD dwValue)
{
    return Write(lpszValueName, static_cast<int>(dwValue));
}

BOOL CXMLSettings::Write(LPCTSTR lpszValueName, int nValue)
{
    char szValue[16];
    snprintf(szValue, sizeof szValue, "%d", nValue);
    return SetValue(lpszValueName, CString(szValue));
}

BOOL CXMLSettings::Read(LPCTSTR lpszValueName, BYTE** ppData, UINT* pBytes)
{
    *ppData = nullptr;
    *pBytes = 0;
    std::lock_guard lock(xmlsettings_detail::TreeMutex());
    const CXmlSettingsNode* pValue = FindValue(lpszValueName);
    if (pValue == nullptr)
        return FALSE;
    const CString& strHex = pValue->m_strValue;
    if (strHex.GetLength() % 2 != 0)
        return FALSE;
    const UINT nBytes = static_cast<UINT>(strHex.GetLength() / 2);
    std::vector<BYTE> bytes(nBytes);
    for (UINT i = 0; i < nBytes; ++i) {
        const int nHigh = xmlsettings_detail::HexDigit(strHex[static_cast<int>(2 * i)]);
        const int nLow = xmlsettings_detail::HexDigit(strHex[static_cast<int>(2 * i + 1)]);
        if (nHigh < 0 || nLow < 0)
            return FALSE;
        bytes[i] = static_cast<BYTE>(nHigh * 16 + nLow);
    }
    // Never a null buffer for an empty value: callers test the pointer.
    *ppData = new BYTE[nBytes + 1];
    std::copy(bytes.begin(), bytes.end(), *ppData);
    *pBytes = nBytes;
    return TRUE;
}

BOOL CXMLSettings::Read(LPCTSTR lpszValueName, CPoint& point)
{
    BYTE* pData = nullptr;
    UINT nBytes = 0;
    if (!Read(lpszValueName, &pData, &nBytes))
        return FALSE;
    const BOOL bLoaded = LoadPointImage(pData, nBytes, point);
    delete[] pData;
    return bLoaded;
}

BOOL CXMLSettings::Read(LPCTSTR lpszValueName, CString& strValue)
{
    std::lock_guard lock(xmlsettings_detail::TreeMutex());
    const CXmlSettingsNode* pValue = FindValue(lpszValueName);
    if (pValue == nullptr) {
        strValue.Empty();
        return FALSE;
    }
    strValue = pValue->m_strValue;
    return TRUE;
}

BOOL CXMLSettings::Read(LPCTSTR lpszValueName, DWORD& dwValue)
{
    std::lock_guard lock(xmlsettings_detail::TreeMutex());
    const CXmlSettingsNode* pValue = FindValue(lpszValueName);
    if (pValue == nullptr)
        return FALSE;
    dwValue = static_cast<DWORD>(atol(pValue->m_strValue));
    return TRUE;
}

BOOL CXMLSettings::Read(LPCTSTR lpszValueName, int& nValue)
{
    std::lock_guard lock(xmlsettings_detail::TreeMutex());
    const CXmlSettingsNode* pValue = FindValue(lpszValueName);
    if (pValue == nullptr)
        return FALSE;
    nValue = atoi(pValue->m_strValue);
    return TRUE;
}

// --- the file ----------------------------------------------------------------------

namespace xmlsettings_detail {

// The file's elements as one text (line ends dropped); FALSE when it cannot be read.
// The largest settings file read: the layout and options the program writes
// come to well under a megabyte; a file past this is none it wrote.
constexpr uint64_t kSettingsFileBound = uint64_t(64) << 20;

// FALSE when there is no such file, or it was not read: a name that is no
// plain file, or one larger than a settings file can be, is refused before
// a byte is read (`refused` then says why).
BOOL ReadSettingsText(LPCTSTR lpszPath, std::string& text, std::string* refused = nullptr)
{
    if (std::string why = tw::FileReadRefusal(lpszPath, kSettingsFileBound); !why.empty()) {
        if (refused != nullptr)
            *refused = why;
        return FALSE;
    }
    CStdioFile file;
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText))
        return FALSE;
    try {
        CString strLine;
        while (file.ReadString(strLine))
            text += strLine.GetString();
        file.Close();
    } catch (CFileException* e) {
        e->ReportError();
        e->Delete();
        file.Abort();
        return FALSE;
    }
    return TRUE;
}

// The tree as this process last read its file or wrote it, by admin flag,
// with that file's path: what another copy of the program changed in the
// file since is told from it.
struct BaseState {
    CXmlSettingsNode tree;
    CString strPath;
};

BaseState& Base(BOOL bAdmin)
{
    static BaseState currentUser;
    static BaseState localMachine;
    return bAdmin ? localMachine : currentUser;
}

void KeepAsBase(BOOL bAdmin, LPCTSTR lpszPath, const CString& strText)
{
    Base(bAdmin).tree.ParseText(strText);
    Base(bAdmin).strPath = lpszPath;
}

// Holds an advisory lock on the folder of the settings file while in scope,
// so two copies ending together merge one after the other.
class SettingsFileLock {
public:
    explicit SettingsFileLock(const CString& strPath)
        : m_fd(::open(FolderOf(strPath), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        while (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~SettingsFileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    SettingsFileLock(const SettingsFileLock&) = delete;
    SettingsFileLock& operator=(const SettingsFileLock&) = delete;

private:
    static CString FolderOf(const CString& strPath)
    {
        const int nSlash = std::max(strPath.ReverseFind('/'), strPath.ReverseFind('\\'));
        return nSlash < 0 ? CString(".") : nSlash == 0 ? CString("/") : strPath.Left(nSlash);
    }

    int m_fd;
};

}  // namespace xmlsettings_detail

namespace xmlsettings_detail {

// The files whose being read-only the user has heard of: said once.
std::set<std::string>& ToldReadOnly()
{
    static std::set<std::string> told;
    return told;
}

CString ReadOnlyText(LPCTSTR lpszPath)
{
    CString strText;
    strText.Format("The window layout and options cannot be saved: \"%s\" is read-only.\n\nWhat is changed now "
                   "lasts until Tarnwick ends.",
                   tw::FullPath(lpszPath).c_str());
    return strText;
}

}  // namespace xmlsettings_detail

BOOL CXMLSettings::LoadFromFile(BOOL bAdmin, LPCTSTR lpszPath, CString* pstrReport)
{
    CString strReport;
    const BOOL bLoaded = LoadTree(bAdmin, lpszPath, strReport);
    if (tw::IsReadOnlyFile(lpszPath)) {
        if (!strReport.IsEmpty())
            strReport += "\n\n";
        strReport += xmlsettings_detail::ReadOnlyText(lpszPath);
        xmlsettings_detail::ToldReadOnly().insert(tw::FullPath(lpszPath));
    } else {
        xmlsettings_detail::ToldReadOnly().erase(tw::FullPath(lpszPath));
    }
    if (pstrReport != nullptr)
        *pstrReport = strReport;
    return bLoaded;
}

BOOL CXMLSettings::LoadTree(BOOL bAdmin, LPCTSTR lpszPath, CString& strDamage)
{
    std::string text;
    std::string refused;
    BOOL bParsed = FALSE;
    CString strLoaded;
    try {
        if (!xmlsettings_detail::ReadSettingsText(lpszPath, text, &refused) && refused.empty()) {
            // No file yet: the file as this copy knew it was empty, so what
            // another copy writes before this one ends is merged, not overwritten.
            if (::access(lpszPath, F_OK) != 0 && errno == ENOENT) {
                std::lock_guard lock(xmlsettings_detail::TreeMutex());
                CString strEmpty;
                Tree(bAdmin).AppendText(strEmpty);
                xmlsettings_detail::KeepAsBase(bAdmin, lpszPath, strEmpty);
            }
            return FALSE;
        }
        if (refused.empty()) {
            std::lock_guard lock(xmlsettings_detail::TreeMutex());
            std::string_view rest = text;
            bParsed = Tree(bAdmin).Parse(rest);
            Tree(bAdmin).AppendText(strLoaded);
            xmlsettings_detail::KeepAsBase(bAdmin, lpszPath, strLoaded);
            if (bParsed)
                return TRUE;
        }
    } catch (const std::bad_alloc&) {
        refused = "there was not enough memory to read it";
    }
    if (!refused.empty()) {
        // Nothing of it was taken: the defaults, as for a fresh start.
        std::lock_guard lock(xmlsettings_detail::TreeMutex());
        Tree(bAdmin).DeleteChildren();
        strLoaded.Empty();
        Tree(bAdmin).AppendText(strLoaded);
        xmlsettings_detail::KeepAsBase(bAdmin, lpszPath, strLoaded);
    }
    // Moved aside, so that the next start, however this one ends, finds no
    // damage; what could be read is written in its place at once. A
    // read-only file stays as it is.
    const CString strFull = tw::FullPath(lpszPath).c_str();
    CString strTold;
    std::string reason;
    if (tw::IsReadOnlyFile(lpszPath)) {
        strTold = "It is read-only and was left as it is;";
    } else if (const std::string suffix = tw::PutDamagedFileAside(static_cast<LPCTSTR>(strFull), reason);
               suffix.empty()) {
        strTold.Format("It could not be put aside (%s) and was left as it is;", reason.c_str());
    } else {
        strTold.Format("The file was kept as \"%s%s\";", static_cast<LPCTSTR>(strFull), suffix.c_str());
        CString strText = strLoaded;
        strText.Replace("\n", "\r\n");
        tw::WriteFileAtomically(static_cast<LPCTSTR>(strFull), std::string_view(strText.GetString(), strText.GetLength()));
    }
    if (refused.empty())
        strDamage.Format("The window layout and options in \"%s\" were damaged (they could not be read to the "
                         "end).\n\n%s the settings that could be read were kept and the others are back to their "
                         "defaults.",
                         static_cast<LPCTSTR>(strFull), static_cast<LPCTSTR>(strTold));
    else
        strDamage.Format("The window layout and options in \"%s\" could not be read (%s).\n\n%s they are back to "
                         "their defaults.",
                         static_cast<LPCTSTR>(strFull), refused.c_str(), static_cast<LPCTSTR>(strTold));
    return FALSE;
}

LayoutRecordMap CXMLSettings::LayoutRecordsNow(BOOL bAdmin)
{
    std::lock_guard lock(xmlsettings_detail::TreeMutex());
    return LayoutRecords(Tree(bAdmin));
}

void CXMLSettings::KeepLoadedLayout(BOOL bAdmin)
{
    std::lock_guard lock(xmlsettings_detail::TreeMutex());
    PutBackLayoutRecords(xmlsettings_detail::Base(bAdmin).tree, Tree(bAdmin));
}

void CXMLSettings::KeepLoadedLayout(BOOL bAdmin, LayoutPart part)
{
    std::lock_guard lock(xmlsettings_detail::TreeMutex());
    PutBackLayoutRecords(xmlsettings_detail::Base(bAdmin).tree, Tree(bAdmin), part);
}

namespace {
constexpr const char kLayoutMark[] = "LayoutAsStarted";
// The screen the marked layout was laid out for, "<width>x<height>".
constexpr const char kLayoutScreen[] = "LayoutScreen";
// Where the last MarkLayoutAsStarted put its note, looked for in the other copy's file.
CString& LayoutMarkKey(BOOL bAdmin)
{
    static CString keys[2];
    return keys[bAdmin ? 1 : 0];
}

bool MarkedAsStarted(const CXmlSettingsNode* pKey)
{
    const CXmlSettingsNode* pMark = pKey != nullptr ? pKey->FindChild(kLayoutMark) : nullptr;
    return pMark != nullptr && pMark->m_strValue == "1";
}

// The screen noted beside the mark; (0, 0) when there is none to be read.
CSize LayoutScreenOf(const CXmlSettingsNode* pKey)
{
    const CXmlSettingsNode* pScreen = pKey != nullptr ? pKey->FindChild(kLayoutScreen) : nullptr;
    int cx = 0, cy = 0;
    char rest = 0;
    if (pScreen == nullptr ||
        std::sscanf(static_cast<LPCTSTR>(pScreen->m_strValue), "%dx%d%c", &cx, &cy, &rest) != 2 || cx <= 0 || cy <= 0)
        return CSize(0, 0);
    return CSize(cx, cy);
}
}  // namespace

void CXMLSettings::MarkLayoutAsStarted(BOOL bAdmin, LPCTSTR lpszKey, BOOL bUnchanged, CSize screen)
{
    std::lock_guard lock(xmlsettings_detail::TreeMutex());
    LayoutMarkKey(bAdmin) = lpszKey;
    CXmlSettingsNode& base = xmlsettings_detail::Base(bAdmin).tree;
    const bool bNoneRead = LayoutRecords(base).empty();
    const CXmlSettingsNode* pReadKey = WalkPath(base, lpszKey, FALSE);
    // An unchanged layout that was read is still the program's own when it
    // was noted so, and still laid out for the screen noted with it.
    const bool bOwn = bUnchanged && (bNoneRead || MarkedAsStarted(pReadKey));
    const CSize laidOutFor = bNoneRead ? screen : LayoutScreenOf(pReadKey);
    CXmlSettingsNode* pKey = WalkPath(Tree(bAdmin), lpszKey, TRUE);
    CXmlSettingsNode* pMark = pKey->FindChild(kLayoutMark);
    if (pMark == nullptr)
        pMark = pKey->AddChild(kLayoutMark);
    // Written either way: a copy's own answer outweighs the other's in the merge.
    pMark->m_strValue = bOwn ? "1" : "0";
    CXmlSettingsNode* pScreen = pKey->FindChild(kLayoutScreen);
    if (bOwn && laidOutFor.cx > 0) {
        if (pScreen == nullptr)
            pScreen = pKey->AddChild(kLayoutScreen);
        pScreen->m_strValue.Format("%dx%d", (int)laidOutFor.cx, (int)laidOutFor.cy);
    } else if (pScreen != nullptr) {
        pKey->DeleteChild(pScreen);
    }
}

BOOL CXMLSettings::ForgetLayoutOfASmallerScreen(BOOL bAdmin, LPCTSTR lpszKey, CSize screen)
{
    std::lock_guard lock(xmlsettings_detail::TreeMutex());
    const CXmlSettingsNode* pKey = WalkPath(Tree(bAdmin), lpszKey, FALSE);
    const CSize laidOutFor = LayoutScreenOf(pKey);
    if (!MarkedAsStarted(pKey) || laidOutFor.cx <= 0 || (screen.cx <= laidOutFor.cx && screen.cy <= laidOutFor.cy))
        return FALSE;
    // Gone from what was read too: the copy writes its own layout at exit
    // as on a fresh home, and puts back none of the squeezed one.
    RemoveLayoutRecords(Tree(bAdmin));
    RemoveLayoutRecords(xmlsettings_detail::Base(bAdmin).tree);
    return TRUE;
}

BOOL CXMLSettings::SaveToFile(BOOL bAdmin, LPCTSTR lpszPath, BOOL* pbLayoutReplaced)
{
    if (pbLayoutReplaced != nullptr)
        *pbLayoutReplaced = FALSE;
    // Its owner made it read-only: it stays as it is, and the user hears so once.
    if (tw::IsReadOnlyFile(lpszPath)) {
        if (xmlsettings_detail::ToldReadOnly().insert(tw::FullPath(lpszPath)).second)
            tw::ShowErrorBox(xmlsettings_detail::ReadOnlyText(lpszPath), MB_OK | MB_ICONEXCLAMATION, 0);
        return FALSE;
    }
    xmlsettings_detail::SettingsFileLock fileLock(lpszPath);
    // The file as another copy of the program may have left it since.
    CXmlSettingsNode theirs;
    std::string onDisk;
    bool bTheirs = false;
    if (xmlsettings_detail::ReadSettingsText(lpszPath, onDisk)) {
        std::string_view rest = onDisk;
        bTheirs = theirs.Parse(rest) != FALSE;
    }
    CString strText;
    {
        std::lock_guard lock(xmlsettings_detail::TreeMutex());
        CXmlSettingsNode& mine = Tree(bAdmin);
        const xmlsettings_detail::BaseState& state = xmlsettings_detail::Base(bAdmin);
        const CXmlSettingsNode& base = state.tree;
        CString strTheirs, strBase;
        theirs.AppendText(strTheirs);
        base.AppendText(strBase);
        if (bTheirs && state.strPath == lpszPath && strTheirs != strBase) {
            CXmlSettingsNode merged;
            const BOOL bReplaced = MergeSettingsTrees(base, mine, theirs, merged);
            const CString& strMarkKey = LayoutMarkKey(bAdmin);
            const bool bTheirsAsStarted =
                !strMarkKey.IsEmpty() && MarkedAsStarted(WalkPath(theirs, strMarkKey, FALSE));
            if (pbLayoutReplaced != nullptr)
                *pbLayoutReplaced = bReplaced && !bTheirsAsStarted;
            CString strMerged;
            merged.AppendText(strMerged);
            mine.ParseText(strMerged);
        }
        mine.AppendText(strText);
    }
    const CString strSaved = strText;
    strText.Replace("\n", "\r\n");
    if (tw::WriteFileAtomically(lpszPath, std::string_view(strText.GetString(), strText.GetLength()))) {
        std::lock_guard lock(xmlsettings_detail::TreeMutex());
        xmlsettings_detail::KeepAsBase(bAdmin, lpszPath, strSaved);
        return TRUE;
    }
    xmlsettings_detail::ReportFileError(GetLastError(), lpszPath);
    return FALSE;
}
