/*
 * Wraps the platform's open and save dialogs. The constructor points m_ofn at the object's own
 * name and title buffers, at its own copy of the default extension and at a NUL-separated copy of
 * the filter, so the caller's strings need not outlive it. DoModal runs the dialog against m_ofn
 * and reads or writes the last-used folder in the application's profile through two helpers. The
 * Get* accessors then derive the path, name, extension and title from the buffer the dialog
 * filled.
 */
#include "platform/mfc/CFileDialog.h"

#include <cstring>
#include <filesystem>

#include "platform/mfc/CWinApp.h"

IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog)
{
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = sizeof m_szFileTitle;
    // OFN_ENABLEHOOK and OFN_EXPLORER are always added, whatever the caller passes, so that
    // CCommonDialog::HookProc receives the dialog's messages.
    m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_EXPLORER;
    m_ofn.lpfnHook = &CCommonDialog::HookProc;
    if (lpszDefExt) {
        // lpstrDefExt points into the member copy, not into the caller's string.
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFileName)
        CopyText(m_szFileName, sizeof m_szFileName, lpszFileName);
    if (lpszFilter) {
        m_strFilter = lpszFilter;
        // "Text|*.txt||" becomes "Text\0*.txt\0\0", and two more NULs follow. The platform reads
        // the list as pairs and stops at the first empty string.
        for (char& c : m_strFilter) {
            if (c == '|')
                c = '\0';
        }
        // "A|*.a|" without the closing bar still ends in the two NULs the list needs.
        m_strFilter.push_back('\0');
        m_strFilter.push_back('\0');
        m_ofn.lpstrFilter = m_strFilter.c_str();
    }
}

namespace {

// Where the program keeps the folder a file was last chosen in.
constexpr char kFolderSection[] = "Settings";
constexpr char kFolderEntry[] = "LastFolder";

// The folder kept by this or an earlier run; empty when none is kept or it
// is gone.
std::string RememberedFolder()
{
    CWinApp* pApp = AfxGetApp();
    // Without an application, or without a registry key set on it, no folder is read or kept.
    if (pApp == nullptr || pApp->m_pszRegistryKey == nullptr)
        return {};
    const std::string folder = static_cast<LPCTSTR>(pApp->GetProfileString(kFolderSection, kFolderEntry, ""));
    std::error_code ec;
    // The error_code overload never throws; a folder that cannot be checked counts as gone.
    return !folder.empty() && std::filesystem::is_directory(folder, ec) ? folder : std::string();
}

void RememberFolder(const CString& strPath)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || pApp->m_pszRegistryKey == nullptr)
        return;
    // parent_path of "/x/report.sql" is "/x". A bare name has an empty parent, so nothing is
    // written for it.
    const std::string folder = std::filesystem::path(static_cast<LPCTSTR>(strPath)).parent_path().string();
    if (!folder.empty())
        pApp->WriteProfileString(kFolderSection, kFolderEntry, folder.c_str());
}

}  // namespace

INT_PTR CFileDialog::DoModal()
{
    m_ofn.hwndOwner = PreModal();
    m_ofn.hInstance = nullptr;
    // A dialog told neither a folder nor a path starts where the user last
    // chose a file, in this run or an earlier one.
    const LPCTSTR lpszGivenFolder = m_ofn.lpstrInitialDir;
    // Any '/' in the initial name counts as a path of its own, and the remembered folder is then
    // not used.
    const std::string remembered = lpszGivenFolder == nullptr && std::strchr(m_szFileName, '/') == nullptr
                                       ? RememberedFolder()
                                       : std::string();
    if (!remembered.empty())
        m_ofn.lpstrInitialDir = remembered.c_str();
    const BOOL bResult = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
    m_ofn.lpstrInitialDir = lpszGivenFolder;
    if (bResult)
        RememberFolder(GetPathName());
    PostModal();
    // Cancelling and failing both give IDCANCEL.
    return bResult ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const
{
    const char* path = m_ofn.lpstrFile;
    const size_t length = std::strlen(path);
    // nFileOffset is used only when it falls inside the string; otherwise the name is taken after
    // the last '/'. For example, "/x/report.sql" with offset 3 gives "report.sql".
    if (m_ofn.nFileOffset > 0 && m_ofn.nFileOffset <= length)
        return CString(path + m_ofn.nFileOffset);
    const char* slash = std::strrchr(path, '/');
    return CString(slash ? slash + 1 : path);
}

CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // No dot, or only a leading one as in ".profile", means there is no extension, and
    // GetFileTitle then returns the whole name.
    if (dot <= 0)
        return CString();
    return name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    if (dot <= 0)
        return name;
    return name.Left(dot);
}
