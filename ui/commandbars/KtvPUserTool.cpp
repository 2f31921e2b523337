/*
 * Keeps the user's list of external tools, each bound to a command id in the manager's range, and
 * runs, draws and stores them. A tool holds a label, command, arguments and initial directory;
 * setting its command reloads the small shell icon for it. The manager owns the tools in
 * m_lstUserTools, gives each new tool the lowest free id, and saves or loads the whole list as one
 * registry value through CStoredTools. Invoking a command id finds its tool and starts it with
 * CreateProcess when the path is an executable, or through ShellExecute otherwise. The manager
 * publishes itself in g_pUserToolsManager while it lives.
 */
#include "ui/commandbars/KtvPUserTool.h"

#include <algorithm>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"
#include "platform/shell/shellapi.h"
#include "platform/win32/dialog/windlg.h"
#include "platform/win32/kernel/ErrorText.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/Process.h"
#include "resources/resource.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPRegistryFactory.h"
#include "ui/frames/KtvRegPath.h"

IMPLEMENT_SERIAL(CKtvPUserTool, CObject, VERSIONABLE_SCHEMA | 1)

CKtvPUserToolsManager* g_pUserToolsManager = nullptr;

namespace {

constexpr LPCTSTR kToolsSection = _T("KtvUserToolsManager");
constexpr LPCTSTR kToolsValue = _T("Tools");
// Size of the search buffer in characters; a path that does not fit counts as not found.
constexpr DWORD kSearchBuffer = 260;

// The smallest stored tool: a class reference, four empty strings and the id.
constexpr ULONGLONG kMinStoredToolBytes = 2 + 4 + 4;

HWND MainWindow()
{
    CWnd* pMain = AfxGetMainWnd();
    return pMain != nullptr ? pMain->GetSafeHwnd() : nullptr;
}

// A bare program name is looked for along the search path; anything with a
// folder or a drive is taken as it is written.
CString ResolveCommandPath(const CString& strCommand)
{
    // E.g. notepad.exe is searched for, while tools\x.exe or C:x.exe comes back unchanged.
    if (strCommand.FindOneOf(_T("\\/:")) >= 0)
        return strCommand;
    TCHAR szPath[kSearchBuffer] = {};
    // SearchPath returns the size it needs when the buffer is too small, so a result of
    // kSearchBuffer or more is a truncated miss.
    const DWORD nLength = ::SearchPath(nullptr, strCommand, nullptr, kSearchBuffer, szPath, nullptr);
    if (nLength == 0 || nLength >= kSearchBuffer)
        return CString();
    return CString(szPath);
}

CString SystemReason(DWORD dwError)
{
    TCHAR szText[512] = {};
    if (::FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, dwError, 0, szText,
                        sizeof(szText), nullptr) == 0) {
        CString strCode;
        // A code with no system text still gives a message, such as Error 1234.
        strCode.Format(_T("Error %lu."), static_cast<unsigned long>(dwError));
        return strCode;
    }
    CString strText(szText);
    // System message texts end in a line break, which is trimmed before the text goes into the
    // message box.
    strText.TrimRight();
    return strText;
}

BOOL StartProgram(const CString& strProgram, const CString& strArguments, LPCTSTR lpszDirectory)
{
    CString strCommandLine;
    // The program is quoted so a path with spaces stays one argument, e.g. "C:\My Tools\a.exe" -v.
    strCommandLine.Format(_T("\"%s\" %s"), static_cast<LPCTSTR>(strProgram), static_cast<LPCTSTR>(strArguments));
    STARTUPINFO si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi{};
    // CreateProcess may write into the command line, so it gets the string's own buffer, released
    // on both paths.
    if (!::CreateProcess(strProgram, strCommandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr, lpszDirectory,
                         &si, &pi)) {
        strCommandLine.ReleaseBuffer();
        return FALSE;
    }
    // Nothing waits for the process, so both handles are closed at once.
    strCommandLine.ReleaseBuffer();
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return TRUE;
}

// The stored list: the count, then each tool with its class record. Reading
// makes tools of the manager's class only, each with an id of the range that
// no earlier tool has; anything else is damage and throws.
class CStoredTools : public CObject {
public:
    CStoredTools(CObList& lstTools, const CKtvPUserToolsManager& manager) : m_lstTools(lstTools), m_manager(manager) {}

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            m_lstTools.Serialize(ar);
            return;
        }
        // The count comes first, as CObList::Serialize writes it on the storing side.
        const DWORD_PTR nCount = ar.ReadCount();
        // CheckCount is given the count and kMinStoredToolBytes per tool before any tool is read.
        ar.CheckCount(nCount, kMinStoredToolBytes);
        for (DWORD_PTR i = 0; i < nCount; i++) {
            // ReadObject accepts only the manager's tool class or a class derived from it; a null
            // object is treated as a bad class.
            auto* pTool = static_cast<CKtvPUserTool*>(ar.ReadObject(m_manager.GetToolRuntimeClass()));
            if (pTool == nullptr)
                AfxThrowArchiveException(CArchiveException::badClass);
            // The tool joins the list before its id is checked, so a throw leaves it among the
            // tools the caller deletes.
            m_lstTools.AddTail(pTool);
            if (!IsFreeId(pTool))
                AfxThrowArchiveException(CArchiveException::badIndex);
        }
    }

private:
    // E.g. with ids 100 to 109, 110 fails the range and a second tool with 103 fails the search;
    // the tool itself is skipped because it is already in the list.
    BOOL IsFreeId(const CKtvPUserTool* pTool) const
    {
        const UINT uiId = pTool->m_uiCmdId;
        if (uiId < m_manager.GetFirstCmdId() || uiId > m_manager.GetLastCmdId())
            return FALSE;
        for (POSITION pos = m_lstTools.GetHeadPosition(); pos != nullptr;) {
            const auto* pOther = static_cast<const CKtvPUserTool*>(m_lstTools.GetNext(pos));
            if (pOther != pTool && pOther->m_uiCmdId == uiId)
                return FALSE;
        }
        return TRUE;
    }

    // The list is the caller's; this wrapper only fills it or writes it.
    CObList& m_lstTools;
    const CKtvPUserToolsManager& m_manager;
};

void DeleteTools(CObList& lstTools)
{
    // The list owns its tools: each is deleted as it comes off, leaving the list empty.
    while (!lstTools.IsEmpty())
        delete lstTools.RemoveHead();
}

}  // namespace

// --- the tool ----------------------------------------------------------------------

CKtvPUserTool::CKtvPUserTool() = default;

// The icon goes with the tool, except the shared default.
CKtvPUserTool::~CKtvPUserTool() { DestroyIcon(); }

void CKtvPUserTool::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strLabel << m_strCommand << m_strArguments << m_strInitialDirectory << m_uiCmdId;
        return;
    }
    CString strCommand;
    // The command is read into a local and set through SetCommand so its icon is loaded; the field
    // order matches the storing branch.
    ar >> m_strLabel >> strCommand >> m_strArguments >> m_strInitialDirectory >> m_uiCmdId;
    SetCommand(strCommand);
}

BOOL CKtvPUserTool::Invoke()
{
    // A tool left without a command is the user's own setting: nothing to run.
    if (m_strCommand.IsEmpty())
        return FALSE;
    // RunCommand leaves the reason in the thread's last error, which the message turns into text.
    if (RunCommand())
        return TRUE;
    CString strMessage;
    strMessage.Format(_T("Can't run the tool \"%s\":\r\n%s"), static_cast<LPCTSTR>(m_strCommand),
                      static_cast<LPCTSTR>(SystemReason(::GetLastError())));
    AfxMessageBox(strMessage, MB_OK | MB_ICONSTOP);
    return FALSE;
}

BOOL CKtvPUserTool::RunCommand()
{
    LPCTSTR lpszDirectory = nullptr;
    if (!m_strInitialDirectory.IsEmpty()) {
        const DWORD dwAttributes = ::GetFileAttributes(m_strInitialDirectory);
        // A missing directory, or a file in its place, fails before anything starts, with
        // ERROR_DIRECTORY as the reason.
        if (dwAttributes == INVALID_FILE_ATTRIBUTES || !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            ::SetLastError(ERROR_DIRECTORY);
            return FALSE;
        }
        lpszDirectory = m_strInitialDirectory;
    }
    CString strPath = ResolveCommandPath(m_strCommand);
    // A bare name not found on the path is still tried as written, for the shell to interpret.
    if (strPath.IsEmpty())
        strPath = m_strCommand;
    DWORD dwBinaryType = 0;
    // GetBinaryType succeeds only for executable files, which are started directly with the
    // arguments and directory.
    if (::GetBinaryType(strPath, &dwBinaryType))
        return StartProgram(strPath, m_strArguments, lpszDirectory);
    // Documents and addresses go to the shell, which refuses what it cannot open.
    const auto hResult = ::ShellExecute(MainWindow(), nullptr, strPath, m_strArguments, lpszDirectory, SW_SHOWNORMAL);
    // ShellExecute reports success with a value above 32.
    return reinterpret_cast<INT_PTR>(hResult) > 32;
}

HICON CKtvPUserTool::LoadIcon()
{
    const CString strPath = ResolveCommandPath(m_strCommand);
    if (strPath.IsEmpty())
        return LoadDefaultIcon();
    SHFILEINFO sfi{};
    // The icon SHGetFileInfo returns is the caller's to destroy, which DestroyIcon does; any
    // failure falls back to the shared default.
    if (::SHGetFileInfo(strPath, 0, &sfi, sizeof(sfi), SHGFI_ICON | SHGFI_SMALLICON | SHGFI_SHELLICONSIZE) == 0 ||
        sfi.hIcon == nullptr)
        return LoadDefaultIcon();
    return sfi.hIcon;
}

HICON CKtvPUserTool::LoadDefaultIcon() { return globalData.GetDefaultToolIcon(); }

void CKtvPUserTool::DestroyIcon()
{
    // The shared default icon is the global data's, never the tool's to destroy.
    if (m_hIcon != nullptr && m_hIcon != globalData.hiconDefaultTool)
        ::DestroyIcon(m_hIcon);
    m_hIcon = nullptr;
}

void CKtvPUserTool::SetCommand(LPCTSTR lpszCmd)
{
    // An unchanged command keeps its icon; a new one destroys the old icon before loading the
    // next.
    if (m_strCommand == lpszCmd)
        return;
    m_strCommand = lpszCmd;
    DestroyIcon();
    m_hIcon = LoadIcon();
}

void CKtvPUserTool::DrawToolIcon(CDC* pDC, const CRect& rectImage)
{
    const CSize sizeIcon = globalData.m_sizeSmallIcon;
    // Centred in the rect: 24 by 22 around a 16 by 16 icon gives offsets 4 and 3; a rect smaller
    // than the icon puts it at the corner.
    const int x = std::max(0, (rectImage.Width() - sizeIcon.cx) / 2);
    const int y = std::max(0, (rectImage.Height() - sizeIcon.cy) / 2);
    ::DrawIconEx(pDC->GetSafeHdc(), rectImage.left + x, rectImage.top + y, m_hIcon, 0, 0, 0, nullptr, DI_NORMAL);
}

BOOL CKtvPUserTool::CopyIconToClipboard()
{
    try {
        CWindowDC dcScreen(nullptr);
        const CSize sizeIcon = globalData.m_sizeSmallIcon;
        CDC dcMem;
        CBitmap bitmap;
        if (!dcMem.CreateCompatibleDC(&dcScreen) ||
            !bitmap.CreateCompatibleBitmap(&dcScreen, sizeIcon.cx, sizeIcon.cy)) {
            AfxMessageBox(IDS_KTVP_CANNOT_COPY_IMAGE);
            return FALSE;
        }
        // The icon is painted on a button-face background, and the bitmap is deselected before it
        // is handed over, so no DC still holds it.
        CBitmap* pOldBitmap = dcMem.SelectObject(&bitmap);
        const CRect rect(0, 0, sizeIcon.cx, sizeIcon.cy);
        dcMem.FillRect(rect, &globalData.brBtnFace);
        DrawToolIcon(&dcMem, rect);
        dcMem.SelectObject(pOldBitmap);

        if (!::OpenClipboard(MainWindow())) {
            AfxMessageBox(IDS_KTVP_CANNOT_COPY_IMAGE);
            return FALSE;
        }
        // Until SetClipboardData succeeds the bitmap is still the CBitmap's and is freed when it
        // goes out of scope.
        if (!::EmptyClipboard() || ::SetClipboardData(CF_BITMAP, bitmap.GetSafeHandle()) == nullptr) {
            ::CloseClipboard();
            AfxMessageBox(IDS_KTVP_CANNOT_COPY_IMAGE);
            return FALSE;
        }
        bitmap.Detach();  // the clipboard's from now on
        ::CloseClipboard();
        return TRUE;
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox(IDS_KTVP_INTERNAL_ERROR);
        return FALSE;
    }
}

// --- the manager ---------------------------------------------------------------------

CKtvPUserToolsManager::CKtvPUserToolsManager(UINT uiCmdToolsDummy, UINT uiCmdFirst, UINT uiCmdLast,
                                             CRuntimeClass* pToolRTC, UINT uArgMenuID, UINT uInitDirMenuID)
    : m_lstUserTools(10),
      m_uiCmdToolsDummy(uiCmdToolsDummy),
      m_uiCmdFirst(uiCmdFirst),
      m_uiCmdLast(uiCmdLast),
      m_pToolRTC(pToolRTC),
      m_strDefExt(_T("*.exe")),
      m_uiArgumentsMenu(uArgMenuID),
      m_uiInitialDirMenu(uInitDirMenuID)
{
    m_strFilter.LoadString(IDS_KTVP_TOOLS_FILTER);
    // The most recently built manager is the published one, and its destructor clears the pointer.
    g_pUserToolsManager = this;
}

CKtvPUserToolsManager::~CKtvPUserToolsManager()
{
    DeleteTools(m_lstUserTools);
    g_pUserToolsManager = nullptr;
}

BOOL CKtvPUserToolsManager::LoadState(LPCTSTR lpszProfileName)
{
    // The current tools go first, so a failed load leaves an empty list.
    DeleteTools(m_lstUserTools);
    CKtvPRegistryFactory factory;
    CKtvPRegistry& reg = factory.Create(FALSE, FALSE);
    // A missing key or value returns FALSE with m_bKeepStoredTools unchanged.
    if (!reg.Open(KtvGetRegPath(kToolsSection, lpszProfileName)) || !reg.VerifyValue(kToolsValue))
        return FALSE;
    // Tools are read into a local list so a partial read never reaches m_lstUserTools.
    CObList lstLoaded(10);
    CStoredTools stored(lstLoaded, *this);
    if (!reg.Read(kToolsValue, stored)) {
        DeleteTools(lstLoaded);
        // Marks the stored value as unreadable so SaveState leaves it in place.
        m_bKeepStoredTools = TRUE;
        return FALSE;
    }
    while (!lstLoaded.IsEmpty())
        m_lstUserTools.AddTail(lstLoaded.RemoveHead());
    m_bKeepStoredTools = FALSE;
    return TRUE;
}

BOOL CKtvPUserToolsManager::SaveState(LPCTSTR lpszProfileName)
{
    // The stored tools could not be read: they stay until the user edits the list.
    if (m_bKeepStoredTools)
        return TRUE;
    CKtvPRegistryFactory factory;
    CKtvPRegistry& reg = factory.Create(FALSE, FALSE);
    if (!reg.CreateKey(KtvGetRegPath(kToolsSection, lpszProfileName)))
        return FALSE;
    CStoredTools stored(m_lstUserTools, *this);
    return reg.Write(kToolsValue, stored);
}

CKtvPUserTool* CKtvPUserToolsManager::CreateNewTool()
{
    // Refuses when the range is reversed or full: ids 100 to 109 give 10 ids, so with ten tools
    // already present the count 10 exceeds 9 and no tool is made.
    if (m_uiCmdFirst > m_uiCmdLast || static_cast<UINT>(m_lstUserTools.GetCount()) > m_uiCmdLast - m_uiCmdFirst)
        return nullptr;
    UINT uiId = m_uiCmdFirst;
    // The lowest id no tool holds is taken, so ids of removed tools are reused.
    while (FindTool(uiId) != nullptr) {
        if (uiId == m_uiCmdLast)
            return nullptr;
        uiId++;
    }
    CObject* pObject = m_pToolRTC != nullptr ? m_pToolRTC->CreateObject() : nullptr;
    if (pObject == nullptr)
        return nullptr;
    // A runtime class whose object is not a CKtvPUserTool is rejected and the object deleted.
    if (!pObject->IsKindOf(RUNTIME_CLASS(CKtvPUserTool))) {
        delete pObject;
        return nullptr;
    }
    auto* pTool = static_cast<CKtvPUserTool*>(pObject);
    pTool->m_uiCmdId = uiId;
    m_lstUserTools.AddTail(pTool);
    // Any edit makes the list the user's, so the next SaveState writes it.
    m_bKeepStoredTools = FALSE;
    return pTool;
}

BOOL CKtvPUserToolsManager::RemoveTool(CKtvPUserTool* pTool)
{
    POSITION pos = m_lstUserTools.Find(pTool);
    if (pos == nullptr)
        return FALSE;
    m_lstUserTools.RemoveAt(pos);
    // The id is kept before the tool is deleted, for the sweep over the toolbars.
    const UINT uiCmd = pTool->m_uiCmdId;
    delete pTool;
    m_bKeepStoredTools = FALSE;

    // A removed tool leaves no button behind on any bar.
    const CObList& bars = CKtvPToolBar::GetAllToolbars();
    for (POSITION posBar = bars.GetHeadPosition(); posBar != nullptr;) {
        auto* pBar = static_cast<CKtvPToolBar*>(bars.GetNext(posBar));
        BOOL bRemoved = FALSE;
        // Indices shift after each removal, so the index is looked up afresh; a failed removal
        // ends the loop so it can't spin on the same button.
        for (int i = pBar->CommandToIndex(uiCmd); i >= 0; i = pBar->CommandToIndex(uiCmd)) {
            if (!pBar->RemoveButton(i))
                break;
            bRemoved = TRUE;
        }
        // Layout is redone only on bars that lost a button.
        if (bRemoved)
            pBar->AdjustLayout();
    }
    return TRUE;
}

BOOL CKtvPUserToolsManager::MoveTool(CKtvPUserTool* pTool, BOOL bUp)
{
    POSITION pos = m_lstUserTools.Find(pTool);
    if (pos == nullptr)
        return FALSE;
    // posOther steps to the neighbour; at either end it becomes null and nothing moves.
    POSITION posOther = pos;
    if (bUp)
        m_lstUserTools.GetPrev(posOther);
    else
        m_lstUserTools.GetNext(posOther);
    if (posOther == nullptr)
        return FALSE;
    // The two list slots swap their pointers; each tool keeps its id.
    m_lstUserTools.SetAt(pos, m_lstUserTools.GetAt(posOther));
    m_lstUserTools.SetAt(posOther, pTool);
    m_bKeepStoredTools = FALSE;
    return TRUE;
}

BOOL CKtvPUserToolsManager::MoveToolUp(CKtvPUserTool* pTool) { return MoveTool(pTool, TRUE); }

BOOL CKtvPUserToolsManager::MoveToolDown(CKtvPUserTool* pTool) { return MoveTool(pTool, FALSE); }

CKtvPUserTool* CKtvPUserToolsManager::FindTool(UINT uiCmdId) const
{
    // Ids outside the range never match, without walking the list.
    if (uiCmdId < m_uiCmdFirst || uiCmdId > m_uiCmdLast)
        return nullptr;
    for (POSITION pos = m_lstUserTools.GetHeadPosition(); pos != nullptr;) {
        auto* pTool = static_cast<CKtvPUserTool*>(m_lstUserTools.GetNext(pos));
        if (pTool->m_uiCmdId == uiCmdId)
            return pTool;
    }
    return nullptr;
}

BOOL CKtvPUserToolsManager::InvokeTool(UINT uiCmdId)
{
    CKtvPUserTool* pTool = FindTool(uiCmdId);
    if (pTool == nullptr)
        return FALSE;
    // FALSE when the tool did not start (it has told the user why).
    return pTool->Invoke();
}
