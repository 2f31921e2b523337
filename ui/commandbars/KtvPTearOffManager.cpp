/*
 * Hands out command ids from a fixed range to popup menus that ask to be torn off, and plays menu
 * sounds on one background thread. Initialize gives each id in the range a usage slot.
 * SetupTearOffMenus walks a menu tree, takes a free id for each flagged, untagged popup and writes
 * it into the label through Build, so the id travels in the label text and Parse reads it back;
 * Reset frees the ids found in a tree. For sounds, PlayMenuSound starts the worker when needed,
 * stores the request in the atomic m_nSound and wakes it; the worker swaps the request for idle
 * and plays it outside the mutex, and Terminate stops and joins it.
 */
#include "ui/commandbars/KtvPTearOffManager.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/win32/menu/winmenu.h"
#include "ui/frames/KtvPGlobalData.h"

CKtvPTearOffManager* g_pTearOffMenuManager = nullptr;

namespace {

constexpr TCHAR kTagMark = 1;
// Size of the label buffer in characters; GetMenuString cuts longer labels to fit.
constexpr int kMaxLabel = 256;

// Reads the label of the item at a position; the zeroed buffer gives an empty string when nothing
// is copied.
CString MenuLabelAt(HMENU hMenu, int iPos)
{
    TCHAR szLabel[kMaxLabel] = {};
    ::GetMenuString(hMenu, static_cast<UINT>(iPos), szLabel, kMaxLabel, MF_BYPOSITION);
    return CString(szLabel);
}

}  // namespace

CKtvPTearOffManager::CKtvPTearOffManager() = default;
CKtvPTearOffManager::~CKtvPTearOffManager() = default;

// The fields are cleared first, so a rejected range leaves the manager off: first stays 0, which
// IsInRange and GetFreeTearOffID read as not set up. Id 0 cannot start the range because Parse
// returns 0 for an untagged label. Example: 100 to 104 gives five slots, all 0 (free) after the
// RemoveAll.
BOOL CKtvPTearOffManager::Initialize(UINT uiTearOffMenuFirst, UINT uiTearOffMenuLast)
{
    m_arTearOffIDsUsage.RemoveAll();
    m_uiTearOffMenuFirst = 0;
    m_uiTearOffMenuLast = 0;
    if (uiTearOffMenuFirst == 0 || uiTearOffMenuFirst > uiTearOffMenuLast)
        return FALSE;
    m_uiTearOffMenuFirst = uiTearOffMenuFirst;
    m_uiTearOffMenuLast = uiTearOffMenuLast;
    m_arTearOffIDsUsage.SetSize(static_cast<INT_PTR>(uiTearOffMenuLast - uiTearOffMenuFirst) + 1);
    return TRUE;
}

BOOL CKtvPTearOffManager::IsInRange(UINT uiId) const
{
    return m_uiTearOffMenuFirst != 0 && uiId >= m_uiTearOffMenuFirst && uiId <= m_uiTearOffMenuLast &&
           static_cast<INT_PTR>(uiId - m_uiTearOffMenuFirst) < m_arTearOffIDsUsage.GetSize();
}

// Tags the text in place with the id between two mark characters. Example: id 42 and "Tools"
// become mark, "42", mark, "Tools".
void CKtvPTearOffManager::Build(UINT uiTearOffBarID, CString& strText)
{
    CString strTagged;
    strTagged.Format(_T("%c%d%c%s"), kTagMark, static_cast<int>(uiTearOffBarID), kTagMark,
                     static_cast<LPCTSTR>(strText));
    strText = strTagged;
}

// Returns 0 and leaves the text alone when it does not start with the mark. Otherwise atol reads
// the digits after the first mark and stops at the second, and only what follows the last mark is
// kept: the tagged "Tools" above gives 42 and "Tools".
UINT CKtvPTearOffManager::Parse(CString& str)
{
    if (str.IsEmpty() || str[0] != kTagMark)
        return 0;
    const UINT uiId = static_cast<UINT>(atol(static_cast<LPCTSTR>(str) + 1));
    str = str.Mid(str.ReverseFind(kTagMark) + 1);
    return uiId;
}

// First fit: the lowest free slot is marked used and its id returned; 0 when not set up or when
// every slot is taken. Example: a range from 100 with slots 1, 0, 0 returns 101.
UINT CKtvPTearOffManager::GetFreeTearOffID()
{
    if (m_uiTearOffMenuFirst == 0 || m_uiTearOffMenuLast == 0)
        return 0;
    for (INT_PTR i = 0; i < m_arTearOffIDsUsage.GetSize(); i++) {
        if (m_arTearOffIDsUsage[i] == 0) {
            m_arTearOffIDsUsage[i] = 1;
            return m_uiTearOffMenuFirst + static_cast<UINT>(i);
        }
    }
    return 0;
}

// Counts uses per id; a release never takes a count below zero, and ids outside the range are
// ignored.
void CKtvPTearOffManager::SetInUse(UINT uiCmdId, BOOL bUse)
{
    if (!IsInRange(uiCmdId))
        return;
    int& nUses = m_arTearOffIDsUsage[static_cast<INT_PTR>(uiCmdId - m_uiTearOffMenuFirst)];
    if (bUse)
        nUses++;
    else if (nUses > 0)
        nUses--;
}

void CKtvPTearOffManager::Reset(HMENU hMenu)
{
    // A null menu frees every id at once.
    if (hMenu == nullptr) {
        for (INT_PTR i = 0; i < m_arTearOffIDsUsage.GetSize(); i++)
            m_arTearOffIDsUsage[i] = 0;
        return;
    }
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; i++) {
        CString strLabel = MenuLabelAt(hMenu, i);
        const UINT uiId = Parse(strLabel);
        // Only tagged labels give an id in range; untagged ones parse to 0 and are skipped.
        if (IsInRange(uiId))
            m_arTearOffIDsUsage[static_cast<INT_PTR>(uiId - m_uiTearOffMenuFirst)] = 0;
        if (HMENU hSubMenu = ::GetSubMenu(hMenu, i))
            Reset(hSubMenu);
    }
}

void CKtvPTearOffManager::SetupTearOffMenus(HMENU hMenu)
{
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; i++) {
        HMENU hSubMenu = ::GetSubMenu(hMenu, i);
        if (hSubMenu == nullptr)
            continue;
        CString strLabel = MenuLabelAt(hMenu, i);
        // A popup asks for a tear-off by carrying the menu bar break flag.
        const BOOL bWantsTearOff = (::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION) & MF_MENUBARBREAK) != 0;
        // An already tagged label keeps its id, so walking the same menu again takes no new ids.
        if (bWantsTearOff && (strLabel.IsEmpty() || strLabel[0] != kTagMark)) {
            const UINT uiId = GetFreeTearOffID();
            if (uiId == 0)
                return;  // no id left for anything below either
            Build(uiId, strLabel);
            ::ModifyMenu(hMenu, static_cast<UINT>(i), MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(hSubMenu),
                         strLabel);
        }
        // The children of every popup are walked, whether it was tagged or not.
        SetupTearOffMenus(hSubMenu);
    }
}

// --- menu sounds -------------------------------------------------------------------

BOOL CKtvPMenuSound::m_bEnabled = TRUE;
// Not playing is a different value from idle: the worker treats any value but idle as a request,
// takes it and ignores anything that is not a sound.
std::atomic<int> CKtvPMenuSound::m_nSound{CKtvPMenuSound::ktvpSoundNotPlaying};
// Every play and the closing purge call through this pointer, so swapping it redirects both.
std::atomic<CKtvPMenuSound::PlayFunction> CKtvPMenuSound::m_pfnPlaySound{&::PlaySound};

namespace {

// Never destroyed: a worker still waiting at process exit must find its
// mutex and condition alive. The library clean-up ends and joins it.
struct MenuSoundWorker {
    // Guards bRunning and thread; m_nSound is also written under it, so the worker's wait cannot
    // miss a wake.
    std::mutex mutex;
    std::condition_variable wake;
    std::thread thread;
    bool bRunning = false;  // started and not told to stop
};

MenuSoundWorker& SoundWorker()
{
    static MenuSoundWorker* pWorker = new MenuSoundWorker;
    return *pWorker;
}

// Plays synchronously; SND_NOWAIT skips the sound when the device is busy, and SND_NODEFAULT keeps
// a missing sound from falling back to the default one.
void PlayAlias(LPCSTR pszAlias)
{
    // Without a sound device or a sound set for the alias nothing plays, and that is all.
    CKtvPMenuSound::m_pfnPlaySound.load()(pszAlias, nullptr, SND_ALIAS | SND_NOWAIT | SND_NODEFAULT);
}

void RunSoundWorker()
{
    MenuSoundWorker& worker = SoundWorker();
    std::unique_lock lock(worker.mutex);
    for (;;) {
        worker.wake.wait(lock, [] { return CKtvPMenuSound::m_nSound.load() != CKtvPMenuSound::ktvpSoundIdle; });
        // Exchange takes the request and leaves idle behind, so requests that arrive during a
        // sound overwrite each other and only the latest pending one plays.
        const int nSound = CKtvPMenuSound::m_nSound.exchange(CKtvPMenuSound::ktvpSoundIdle);
        if (nSound == CKtvPMenuSound::ktvpSoundTerminate) {
            CKtvPMenuSound::m_nSound = CKtvPMenuSound::ktvpSoundNotPlaying;
            break;
        }
        if (nSound != CKtvPMenuSound::ktvpSoundMenuCommand && nSound != CKtvPMenuSound::ktvpSoundMenuPopup)
            continue;
        // The mutex is free while the sound plays, so callers and Terminate never wait on a sound.
        lock.unlock();
        PlayAlias(nSound == CKtvPMenuSound::ktvpSoundMenuCommand ? "MenuCommand" : "MenuPopup");
        lock.lock();
    }
    lock.unlock();
    // Stops any sound still playing once the loop has ended.
    CKtvPMenuSound::m_pfnPlaySound.load()(nullptr, nullptr, SND_PURGE);
}

// Under the worker's mutex.
void StopWorkerLocked(MenuSoundWorker& worker)
{
    // Only a running worker is told to stop, so a second stop does nothing; the thread handle
    // stays for the caller to join.
    if (!worker.bRunning)
        return;
    worker.bRunning = false;
    CKtvPMenuSound::m_nSound = CKtvPMenuSound::ktvpSoundTerminate;
    worker.wake.notify_one();
}

}  // namespace

void CKtvPMenuSound::PlayMenuSound(int nSound)
{
    // With sounds disabled every request is dropped, terminate requests included.
    if (!m_bEnabled)
        return;
    MenuSoundWorker& worker = SoundWorker();
    std::thread ended;
    {
        std::lock_guard lock(worker.mutex);
        if (nSound == ktvpSoundTerminate) {
            StopWorkerLocked(worker);
            return;
        }
        if (nSound != ktvpSoundMenuCommand && nSound != ktvpSoundMenuPopup)
            return;
        // A worker that was told to stop still owns its thread; the thread is taken out here and
        // joined without the mutex held.
        if (!worker.bRunning)
            ended = std::move(worker.thread);
    }
    // A worker told to stop has nothing left to do but end; it needs the mutex for that.
    if (ended.joinable())
        ended.join();
    std::lock_guard lock(worker.mutex);
    // Checked again under the mutex, since another caller may have started a worker between the
    // two locks.
    if (!worker.bRunning) {
        try {
            worker.thread = std::thread(RunSoundWorker);
        } catch (const std::system_error&) {
            return;  // no sound now; the next request tries again
        }
        worker.bRunning = true;
        // Registered with each start, so the library's clean-up also stops this worker.
        KtvAddCleanUpStep(&CKtvPMenuSound::Terminate);
        // A process that ends without the library's clean-up still ends the
        // worker first: playing while the sound system's state is destroyed
        // crashed at exit. The sound player is touched before the exit hook is
        // registered, so it is destroyed after the hook has run; the settings
        // that name the sounds are never torn down.
        static const bool s_bExitHook = [] {
            ::PlaySound(nullptr, nullptr, SND_PURGE);
            return std::atexit([] { CKtvPMenuSound::Terminate(); }) == 0;
        }();
        (void)s_bExitHook;
    }
    // Set only once a worker exists; it replaces any request the worker has not yet taken.
    m_nSound = nSound;
    worker.wake.notify_one();
}

void CKtvPMenuSound::Terminate()
{
    // Stops the worker under the mutex, then joins it outside, because the worker needs the mutex
    // to finish.
    MenuSoundWorker& worker = SoundWorker();
    std::thread ending;
    {
        std::lock_guard lock(worker.mutex);
        StopWorkerLocked(worker);
        ending = std::move(worker.thread);
    }
    if (ending.joinable())
        ending.join();
}
