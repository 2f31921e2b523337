/*
 * Runs the framework windows of one thread. A thread-local map ties each window handle to its
 * permanent object, and every message for such a window enters through AfxWndProc and
 * AfxCallWndProc. Those record the message as the thread's current one, mark the object as running
 * and turn escaping exceptions into a report. Creation hooks the thread's window creation so that
 * the object is attached before its window sees any message. At WM_NCDESTROY the object is
 * detached, and its PostNcDestroy or delete waits while an outer message still holds it.
 * Message-map lookup and the signature switch unpack wParam and lParam into handler arguments, and
 * commands, notifications and control colours sent to a parent are reflected to the child's
 * object.
 */
#include "platform/mfc/CWnd.h"

#include "platform/mfc/CFrameWnd.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/com/ComError.h"
#include "platform/comctl/commctrl.h"
#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CImageList.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CScrollBar.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWinThread.h"
#include "platform/mfc/HandleMap.h"
#include "platform/mfc/WindowEnd.h"
#include "platform/ole/HostedControl.h"
#include "platform/win32/dialog/windlg.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace tw::mfc {

// Made on first use in each thread and never shared between them. It holds the current message,
// the pending creation object and its hook, the temp-map lock, the notify lockout window and the
// thread object.
ThreadState& CurrentThreadState()
{
    thread_local ThreadState state;
    return state;
}

namespace wnd_detail {

using WindowMap = HandleMap<CWnd, HWND>;

// The thread's handle map. The first callback sets an object's m_hWnd to the handle it is tied to,
// and the second clears it. Because the map is thread_local, an object is found only from the
// thread that attached it.
WindowMap& Map()
{
    thread_local WindowMap map([](CWnd* w, HWND h) { w->m_hWnd = h; }, [](CWnd* w) { w->m_hWnd = nullptr; });
    return map;
}

// The parent of a child, the owner of anything else.
HWND ParentOrOwner(HWND hWnd)
{
    // The style decides, not GetParent alone. A top-level window gives its owner, so
    // GetTopLevelParent climbs through owned popups as well as child windows.
    if (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD)
        return ::GetParent(hWnd);
    return ::GetWindow(hWnd, GW_OWNER);
}

// Records the message being handled for Default and GetCurrentMessage, and puts
// the previous one back afterwards, so nested sends see their own.
class CurrentMessageScope {
public:
    // The whole previous MSG is saved before four of its fields are overwritten. The new message's
    // time and point are left as they were, and only GetCurrentMessage fills them in.
    CurrentMessageScope(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
        : m_state(CurrentThreadState()), m_saved(m_state.lastSentMsg)
    {
        m_state.lastSentMsg.hwnd = hWnd;
        m_state.lastSentMsg.message = nMsg;
        m_state.lastSentMsg.wParam = wParam;
        m_state.lastSentMsg.lParam = lParam;
    }
    // The scope lives outside AfxCallWndProc's try, so this runs after its catch blocks. The
    // exception report therefore still sees the failing message as the current one.
    ~CurrentMessageScope() { m_state.lastSentMsg = m_saved; }
    CurrentMessageScope(const CurrentMessageScope&) = delete;
    CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;

private:
    ThreadState& m_state;
    MSG m_saved;
};

// One message of a window object being handled. A thread's frames form a
// stack, the innermost first: whether an object's messages are running, and
// which of them its end waits for, is read from them. A window's object may
// hold other window objects as members (a menu its bar): their messages go
// on with it, so its end waits for theirs too.
class OwnMessage {
public:
    // Pushes itself as the thread's innermost frame. Frames live on AfxCallWndProc's stack, so
    // they pop in the reverse order of being pushed.
    explicit OwnMessage(CWnd* pWnd) : m_pWnd(pWnd), m_pOuter(Innermost()) { Innermost() = this; }
    ~OwnMessage();
    OwnMessage(const OwnMessage&) = delete;
    OwnMessage& operator=(const OwnMessage&) = delete;

    static OwnMessage* Current() { return Innermost(); }
    // Only a frame's own object counts here. Unlike Holds, an object lying inside another, or an
    // end left in a frame, does not make the object running.
    static bool Running(const CWnd* pWnd)
    {
        for (const OwnMessage* pFrame = Innermost(); pFrame != nullptr; pFrame = pFrame->m_pOuter)
            if (pFrame->m_pWnd == pWnd)
                return true;
        return false;
    }
    // The outermost message the end of an object waits for: one of its own,
    // one of an object inside it, or one its end was already left to. Null
    // when none is running.
    static OwnMessage* EndWaitsFor(const CWnd* pWnd)
    {
        // The last match is kept while walking outward, so the outermost holding frame wins.
        // Example: frame A (outer) handles the frame window and frame B (inner) handles a bar that
        // is a member inside it. For the frame window both A and B hold, and A is returned.
        OwnMessage* pOutermost = nullptr;
        for (OwnMessage* pFrame = Innermost(); pFrame != nullptr; pFrame = pFrame->m_pOuter)
            if (pFrame->Holds(pWnd))
                pOutermost = pFrame;
        return pOutermost;
    }
    // Leaves an end of the object for when this message returns.
    void LeaveEnd(CWnd* pWnd, bool bPostNcDestroy, bool bDelete)
    {
        // A second end left for the same object merges into its entry by OR-ing the flags. So an
        // object gets at most one entry per frame, even when both its window's end and its owner's
        // delete were left.
        auto it = std::find_if(m_ends.begin(), m_ends.end(), [pWnd](const End& end) { return end.pWnd == pWnd; });
        if (it == m_ends.end())
            it = m_ends.insert(m_ends.end(), End{pWnd, false, false});
        it->bPostNcDestroy |= bPostNcDestroy;
        it->bDelete |= bDelete;
    }
    // The object goes now: none of its messages touches it again, and no end
    // left for them reaches it.
    static void Release(const CWnd* pWnd)
    {
        // Walks both the running frames and the returned frames that are still running their ends.
        // After this no frame's m_pWnd and no pending end points at the object.
        for (OwnMessage* pFrame = Innermost(); pFrame != nullptr; pFrame = pFrame->m_pOuter)
            pFrame->Forget(pWnd);
        for (OwnMessage* pFrame = Ending(); pFrame != nullptr; pFrame = pFrame->m_pOuterEnding)
            pFrame->Forget(pWnd);
    }

private:
    // Run in ~OwnMessage in the order left. When both flags are set, PostNcDestroy comes before
    // the delete.
    struct End {
        CWnd* pWnd;
        bool bPostNcDestroy;  // the window's end
        bool bDelete;         // the owner's delete
    };

    // Returns a reference to the thread_local pointer, so the constructor and destructor push and
    // pop through the same variable.
    static OwnMessage*& Innermost()
    {
        thread_local OwnMessage* pInnermost = nullptr;
        return pInnermost;
    }
    // Returned messages running the ends left for them, the innermost first.
    static OwnMessage*& Ending()
    {
        // A frame running its ends has already left the Innermost chain. It is chained here
        // through m_pOuterEnding so that Release can still reach its pending ends.
        thread_local OwnMessage* pEnding = nullptr;
        return pEnding;
    }
    // Whether pInner lies inside the object pOuter, as far as its class tells
    // its size (a class that does not name itself tells its base's: less).
    static bool Inside(const CWnd* pInner, const CWnd* pOuter)
    {
        // An object is never inside itself, and null is never inside anything.
        if (pInner == nullptr || pInner == pOuter)
            return false;
        // dynamic_cast to void* gives the start of the most derived object. The range therefore
        // begins at the real object even when pOuter points at a base subobject.
        const auto* pStart = static_cast<const char*>(dynamic_cast<const void*>(pOuter));
        const auto* pAt = reinterpret_cast<const char*>(pInner);
        // Example: an object starting at 0x1000 whose runtime class gives m_nObjectSize 0x200. A
        // member at 0x1180 is inside it, and an address of 0x1200 or more is not.
        return pAt >= pStart && pAt < pStart + pOuter->GetRuntimeClass()->m_nObjectSize;
    }
    bool Holds(const CWnd* pWnd) const
    {
        // A frame holds the object when its own object is that object or lies inside it. It also
        // holds it when any end already left in the frame concerns that object or something inside
        // it. So a holder's end waits for the frame of a member's message.
        return m_pWnd == pWnd || Inside(m_pWnd, pWnd) || std::any_of(m_ends.begin(), m_ends.end(), [pWnd](const End& end) {
                   return end.pWnd == pWnd || Inside(end.pWnd, pWnd);
               });
    }
    // Entries are nulled rather than erased. The index loop in ~OwnMessage therefore keeps its
    // positions while an end it runs releases another object.
    void Forget(const CWnd* pWnd)
    {
        if (m_pWnd == pWnd)
            m_pWnd = nullptr;
        for (End& end : m_ends)
            if (end.pWnd == pWnd)
                end.pWnd = nullptr;
    }

    // Null once the object has been released; no end or check reaches it after that.
    CWnd* m_pWnd;
    // The frame that was innermost when this one was pushed, put back as innermost when this one
    // goes.
    OwnMessage* m_pOuter;
    // Set only while this frame's destructor is running its ends.
    OwnMessage* m_pOuterEnding = nullptr;
    std::vector<End> m_ends;  // in the order they were left: a member's before its holder's
};

}  // namespace wnd_detail
}  // namespace tw::mfc

using tw::mfc::CurrentThreadState;
namespace wnd_detail = tw::mfc::wnd_detail;

// --- the window procedure -----------------------------------------------------------------

namespace tw::mfc::wnd_detail {

// The text a box shows for a failed COM call: the error object's description
// when the interface left one, else the system's text for the code.
CString ComErrorText(const _com_error& error)
{
    const _bstr_t description = error.Description();
    // An empty description counts as none, so an error object without text falls back to the
    // system's message for the code.
    if (description.length() > 0)
        return CString(static_cast<const char*>(description));
    return CString(error.ErrorMessage());
}

}  // namespace tw::mfc::wnd_detail

// Every message a framework window handles passes here, so an exception its
// handler lets escape ends here too, in the innermost dispatch, and is reported
// once; the program goes on with its next message.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Both scopes outlive the try. A report shown from a catch block runs with this message still
    // current and the object still marked as running. A window destroyed by the report's own
    // messages therefore still has its end deferred to this frame.
    wnd_detail::CurrentMessageScope scope(hWnd, nMsg, wParam, lParam);
    const wnd_detail::OwnMessage own(pWnd);
    // Time and point are zero. The exception handlers read only the message, the window and
    // lParam.
    const MSG msg{hWnd, nMsg, wParam, lParam, 0, {0, 0}};
    try {
        return pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (CException* e) {
        // A framework exception belongs to whoever catches it, so it is deleted here once the
        // report has returned its result.
        const LRESULT result = AfxProcessWndProcException(e, &msg);
        e->Delete();
        return result;
    } catch (const _com_error& e) {
        // A COM failure becomes a library exception on the stack that carries the error object's
        // text. It lives only for the length of the report.
        CLibraryException escaped(wnd_detail::ComErrorText(e));
        return AfxProcessWndProcException(&escaped, &msg);
    } catch (const std::bad_alloc&) {
        // Said in words, not by the exception's name.
        CMemoryException escaped(FALSE);
        return AfxProcessWndProcException(&escaped, &msg);
    } catch (const std::exception& e) {
        // Reached by any other standard exception. bad_alloc is one of these and is caught first,
        // above; in the opposite order it would be reported here by its what() text.
        CLibraryException escaped(e.what());
        return AfxProcessWndProcException(&escaped, &msg);
    }
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Answered before the object lookup, so a window running this procedure says so even when it
    // has no object.
    if (nMsg == WM_QUERYAFXWNDPROC)
        return 1;
    // A handle with no permanent object in this thread's map goes to the system's default
    // procedure. No object is made for it.
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd)
        return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

// Takes the window the thread's pending object waits for before the window has
// seen any message, whatever its class: a control's own WM_NCCREATE and WM_CREATE
// then reach the object's message map.
LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    tw::mfc::ThreadState& state = CurrentThreadState();
    const HHOOK hook = state.hHookCbtFilter;
    // Only a window's creation is taken here, and only while a non-dialog object is pending. Every
    // other hook code, and any creation with nothing pending, passes straight on.
    if (code != HCBT_CREATEWND || !state.pWndInit || state.initIsDialog)
        return ::CallNextHookEx(hook, code, wParam, lParam);
    CWnd* pWnd = state.pWndInit;
    HWND hWnd = reinterpret_cast<HWND>(wParam);
    // Attach refuses an object that already has a window or a handle already tied to another
    // object. In that case the window is made without the object, and pWndInit is still cleared
    // below.
    if (pWnd->Attach(hWnd)) {
        // Still pending while PreSubclassWindow runs: an override tells a window
        // being created (pWndInit is the object) from one being subclassed (NULL).
        pWnd->PreSubclassWindow();
        // The procedure is swapped before the window has had WM_NCCREATE. The class's own
        // procedure becomes the super procedure that DefWindowProc calls from then on.
        auto oldWndProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
        WNDPROC* lplpfn = pWnd->GetSuperWndProcAddr();
        // A super procedure already stored at that address is kept. AfxWndProc itself is never
        // stored, because DefWindowProc would then call back into AfxWndProc again and again.
        if (!*lplpfn && oldWndProc != &AfxWndProc)
            *lplpfn = oldWndProc;
    }
    // Cleared whether or not Attach worked. The windows that this window's own creation messages
    // make then pass through the hook untouched.
    state.pWndInit = nullptr;
    return ::CallNextHookEx(hook, code, wParam, lParam);
}

void AfxHookWindowCreate(CWnd* pWnd)
{
    tw::mfc::ThreadState& state = CurrentThreadState();
    // One hook per thread, counted by cbtHookUsers, so nested creations share it. Each call must
    // be matched by one AfxUnhookWindowCreate.
    if (!state.hHookCbtFilter)
        state.hHookCbtFilter = ::SetWindowsHookEx(WH_CBT, &AfxCbtFilterHook, nullptr, ::GetCurrentThreadId());
    ++state.cbtHookUsers;
    // Overwrites any outer pending object. CreateEx saves that object before the call and puts it
    // back afterwards.
    state.pWndInit = pWnd;
    state.initIsDialog = false;
}

BOOL AfxUnhookWindowCreate()
{
    tw::mfc::ThreadState& state = CurrentThreadState();
    // The count never drops below zero, and the hook goes only when the last user lets go.
    // Example: an outer CreateEx sets the count to 1, and a child created inside it raises it to
    // 2. The child's unhook leaves 1, so the hook stays until the outer creation returns.
    if (state.cbtHookUsers > 0 && --state.cbtHookUsers == 0 && state.hHookCbtFilter) {
        ::UnhookWindowsHookEx(state.hHookCbtFilter);
        state.hHookCbtFilter = nullptr;
    }
    // A pending object still in place means the hook never reached this creation. FALSE tells
    // CreateEx that the object was not attached, so its cleanup falls to CreateEx.
    if (state.pWndInit && !state.initIsDialog) {
        // No window was made for it.
        state.pWndInit = nullptr;
        return FALSE;
    }
    return TRUE;
}

WNDPROC AfxGetAfxWndProc()
{
    return &AfxWndProc;
}

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // The mutex guards the name set across threads. The set's strings are the stable storage whose
    // pointers are returned as class names.
    static std::mutex namesLock;
    static std::set<std::string> names;

    char name[128];
    // The name is built from the instance and the four class attributes, each as a full-width
    // hexadecimal number. Equal requests share one registered class, and a difference in any bit
    // gives a class of its own.
    std::snprintf(name, sizeof name, "Afx:%llx:%x:%llx:%llx:%llx",
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(AfxGetInstanceHandle())),
                  nClassStyle, static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hCursor)),
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hbrBackground)),
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hIcon)));

    // The name goes in under the lock before RegisterClass, so two threads asking at once register
    // the class once.
    std::lock_guard<std::mutex> guard(namesLock);
    auto [it, inserted] = names.insert(name);
    // A name already in the set was registered by an earlier call, so it is returned without
    // registering again.
    if (!inserted)
        return it->c_str();
    WNDCLASS wc{};
    wc.style = nClassStyle;
    wc.lpfnWndProc = &AfxWndProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = it->c_str();
    // On failure the name is taken out again and null is returned, so a later call can try anew.
    if (!::RegisterClass(&wc)) {
        names.erase(it);
        return nullptr;
    }
    return it->c_str();
}

void AfxDeleteTempMaps()
{
    // Does nothing while any AfxLockTempMaps on this thread is still outstanding. Otherwise it
    // drops the temporary entries of all five handle maps.
    if (CurrentThreadState().tempMapLock > 0)
        return;
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CMenu::DeleteTempMap();
    CImageList::DeleteTempMap();
}

void AfxLockTempMaps()
{
    ++CurrentThreadState().tempMapLock;
}

BOOL AfxUnlockTempMaps(BOOL bDeleteTemps)
{
    int& lock = CurrentThreadState().tempMapLock;
    // An unlock with no lock outstanding is ignored. Example: lock, lock, then unlock leaves 1 and
    // returns FALSE. A second unlock leaves 0, returns TRUE and drops the temporaries when
    // bDeleteTemps is set.
    if (lock > 0)
        --lock;
    if (lock > 0)
        return FALSE;
    if (bDeleteTemps)
        AfxDeleteTempMaps();
    return TRUE;
}

// --- handle maps --------------------------------------------------------------------------

CWnd::~CWnd()
{
    if (wnd_detail::OwnMessage::Running(this)) {
        // Its handlers further up go on with a freed object: the owner should
        // have used AfxDestroyAndDelete.
        std::fprintf(stderr, "tarnwick: a window object was deleted while one of its own messages was being "
                             "handled\n");
    }
    // Running or not, the object is taken out of every frame and pending end, so none of them
    // reaches the freed memory.
    wnd_detail::OwnMessage::Release(this);
    // Only a window still tied to this object in the map is destroyed; a handle merely stored in
    // m_hWnd is left alive. Inside a destructor this calls CWnd's own DestroyWindow, not an
    // override.
    if (m_hWnd && wnd_detail::Map().LookupPermanent(m_hWnd) == this)
        DestroyWindow();
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    return wnd_detail::Map().FromHandle(hWnd);
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
    // A null handle gives null without asking the map.
    return hWnd ? wnd_detail::Map().LookupPermanent(hWnd) : nullptr;
}

void PASCAL CWnd::DeleteTempMap()
{
    wnd_detail::Map().DeleteTemp();
}

BOOL CWnd::Attach(HWND hWndNew)
{
    // Refused for a null handle, for an object that already has a window, and for a handle another
    // object holds. So one handle has at most one permanent object, and one object has at most one
    // handle.
    if (!hWndNew || m_hWnd || wnd_detail::Map().LookupPermanent(hWndNew))
        return FALSE;
    m_hWnd = hWndNew;
    wnd_detail::Map().SetPermanent(hWndNew, this);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    // The map entry is removed only when it names this object. m_hWnd is still cleared and
    // returned, so a handle stored without Attach also comes back.
    if (hWnd && wnd_detail::Map().LookupPermanent(hWnd) == this)
        wnd_detail::Map().RemoveHandle(hWnd);
    m_hWnd = nullptr;
    return hWnd;
}

// --- creation and destruction --------------------------------------------------------------

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // A window made with Create is always a child, whatever style it is given, and its id travels
    // in the menu argument.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    CWnd::ExtentOf(rect.left, rect.right), CWnd::ExtentOf(rect.top, rect.bottom),
                    CWnd::GetSafeHwndOf(pParentWnd), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // The same as Create without forcing WS_CHILD. lpParam reaches the window's creation messages
    // as the CREATESTRUCT's lpCreateParams.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    CWnd::ExtentOf(rect.left, rect.right), CWnd::ExtentOf(rect.top, rect.bottom),
                    CWnd::GetSafeHwndOf(pParentWnd), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    // An object that already has a window gets FALSE and ERROR_INVALID_PARAMETER before
    // PreCreateWindow runs, and PostNcDestroy is not called.
    if (m_hWnd) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CREATESTRUCT cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    // PreCreateWindow may change any field of cs. A refusal ends the object through PostNcDestroy,
    // so a self-deleting object is already gone when FALSE comes back.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }

    tw::mfc::ThreadState& state = CurrentThreadState();
    // The outer pending state is saved here and put back afterwards, so a creation nested inside
    // another leaves the thread's pending object as it found it.
    CWnd* outerInit = state.pWndInit;
    const bool outerIsDialog = state.initIsDialog;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                                 cs.y, cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // Must come before the state is put back, because it reads pWndInit to learn whether the hook
    // took this object.
    const BOOL attached = AfxUnhookWindowCreate();
    state.pWndInit = outerInit;
    state.initIsDialog = outerIsDialog;
    if (!hWnd) {
        // A window that was attached went with its object at WM_NCDESTROY; one
        // that was never made leaves the object to clean up.
        if (!attached)
            PostNcDestroy();
        return FALSE;
    }
    // TRUE only when the window made is the one attached to this object. A window made but refused
    // by Attach gives FALSE, while that window stays alive.
    return m_hWnd == hWnd;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // With no class given, one registered class with double clicks, full redraw on resize and the
    // arrow cursor serves every such window. It is registered on first use.
    if (!cs.lpszClass) {
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW));
        if (!cs.lpszClass)
            return FALSE;
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    HWND hWndOrig = m_hWnd;
    // Read before the call, because afterwards this object may no longer exist to ask.
    const bool permanent = wnd_detail::Map().LookupPermanent(hWndOrig) == this;
    const BOOL bResult = ::DestroyWindow(hWndOrig);
    // A self-deleting object is gone by now; only touch this when the map still names it.
    if (!permanent) {
        // A handle not tied to this object is destroyed and forgotten, and the object itself
        // stays.
        m_hWnd = nullptr;
        return bResult;
    }
    // An attached window lets go of its object at WM_NCDESTROY. One still alive here
    // is on its way out (its own WM_DESTROY is running) or stayed: it keeps the object
    // so the rest of its messages reach it. A window that died without passing
    // through our handlers (attached, never subclassed) is let go here.
    if (wnd_detail::Map().LookupPermanent(hWndOrig) == this && !::IsWindow(hWndOrig))
        Detach();
    return bResult;
}

void CWnd::PostNcDestroy()
{
}

tw::mfc::wnd_detail::OwnMessage::~OwnMessage()
{
    // Popped first, so ends run below see the outer frame as the innermost one. An end that has to
    // wait is then left in an outer frame, never in this one.
    Innermost() = m_pOuter;
    if (m_ends.empty())
        return;
    // An end may delete an object whose own end is listed later (a holder
    // its member): Release, through Ending, forgets that one.
    m_pOuterEnding = Ending();
    Ending() = this;
    // An index loop that reads the size on each pass. Release only nulls entries, so an end that
    // frees an object listed later makes that later entry be skipped rather than run on freed
    // memory.
    for (std::size_t i = 0; i < m_ends.size(); ++i) {
        // Copied, because Release below nulls this very entry in the vector, and the pointer is
        // still needed for PostNcDestroy and the delete.
        const End end = m_ends[i];
        if (end.pWnd == nullptr)
            continue;
        // Released before its end runs. ~CWnd during the delete then finds no running frame for
        // the object and stays silent.
        Release(end.pWnd);
        if (end.bPostNcDestroy)
            end.pWnd->PostNcDestroy();
        if (end.bDelete)
            delete end.pWnd;
    }
    Ending() = m_pOuterEnding;
}

// Ends a window object whose messages may still be running. The window is destroyed now, and the
// object is deleted now or when the outermost message holding it returns.
void AfxDestroyAndDelete(CWnd* pWnd)
{
    if (pWnd == nullptr)
        return;
    // Destroying first lets WM_NCDESTROY run or leave the object's own end before the delete is
    // decided on.
    if (pWnd->m_hWnd != nullptr)
        pWnd->DestroyWindow();
    if (wnd_detail::OwnMessage* pWait = wnd_detail::OwnMessage::EndWaitsFor(pWnd))
        pWait->LeaveEnd(pWnd, false, true);
    else
        delete pWnd;
}

// Attaches an existing window and routes it through AfxWndProc, keeping its old procedure as the
// super one. When Attach refuses, nothing is changed and FALSE comes back.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    // Runs after Attach, so an override sees m_hWnd already set. The thread's pending creation
    // object is not this one, which tells a subclassing apart from a creation.
    PreSubclassWindow();
    WNDPROC oldWndProc =
        reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    WNDPROC* lplpfn = GetSuperWndProcAddr();
    if (!*lplpfn && oldWndProc != &AfxWndProc)
        *lplpfn = oldWndProc;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWndControl = ::GetDlgItem(CWnd::GetSafeHwndOf(pParent), static_cast<int>(nID));
    if (!hWndControl)
        return FALSE;
    return SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow()
{
    // Puts the saved procedure back only when there is a window and a procedure was saved. The
    // saved slot is always cleared, and the window is then detached, so it runs on without the
    // framework.
    WNDPROC* lplpfn = GetSuperWndProcAddr();
    if (m_hWnd && *lplpfn)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(*lplpfn));
    *lplpfn = nullptr;
    return Detach();
}

void CWnd::PreSubclassWindow()
{
}

WNDPROC* CWnd::GetSuperWndProcAddr()
{
    return &m_pfnSuper;
}

// --- messages --------------------------------------------------------------------------------

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Anything the message map leaves unhandled goes to DefWindowProc. A handler's result reaches
    // the caller only through OnWndMsg's pResult.
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The super procedure, present when the window was subclassed or made from another class,
    // keeps that class's own behaviour. Without one the system default runs.
    if (m_pfnSuper)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Replays the message AfxCallWndProc recorded, so a handler need not pass its own parameters. For
// a translated message it replays the original: OnCtlColor's Default sends the real
// WM_CTLCOLORxxx, not WM_CTLCOLOR.
LRESULT CWnd::Default()
{
    const MSG& msg = CurrentThreadState().lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

// Time and position come from the system at the moment of the call, not from the message. The
// returned MSG is the thread's own and changes with the next message.
const MSG* PASCAL CWnd::GetCurrentMessage()
{
    MSG& msg = CurrentThreadState().lastSentMsg;
    msg.time = static_cast<DWORD>(::GetMessageTime());
    const DWORD pos = ::GetMessagePos();
    msg.pt = CPoint(pos);
    return &msg;
}

const AFX_MSGMAP_ENTRY* CWnd::FindWindowMessageEntry(UINT message) const
{
    // Walks from the most derived map to its bases, so a derived class's entry hides a base's one.
    // Messages from 0xC000 up are the range RegisterWindowMessage gives, and they are matched as
    // registered entries.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        const AFX_MSGMAP_ENTRY* entry = message < 0xC000 ? tw::mfc::FindMessageEntry(map->lpEntries, message, 0, 0)
                                                         : tw::mfc::FindRegisteredEntry(map->lpEntries, message);
        if (entry)
            return entry;
    }
    return nullptr;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    // A handled command answers 1. When it is not handled, FALSE lets WindowProc pass it on to
    // DefWindowProc.
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        if (pResult)
            *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        // A notification without a header or a sender is not taken here and falls through to
        // DefWindowProc.
        if (!pNMHDR || !pNMHDR->hwndFrom || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
        if (pResult)
            *pResult = lResult;
        return TRUE;
    }

    // Every WM_CTLCOLORxxx is looked up as WM_CTLCOLOR with its kind.
    AFX_CTLCOLOR ctlColor{};
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        ctlColor.hDC = reinterpret_cast<HDC>(wParam);
        ctlColor.hWnd = reinterpret_cast<HWND>(lParam);
        // The kind is the offset from WM_CTLCOLORMSGBOX; for example WM_CTLCOLORBTN gives 3,
        // CTLCOLOR_BTN. lParam then points at a local struct that lives only for this call.
        ctlColor.nCtlType = message - WM_CTLCOLORMSGBOX;
        message = WM_CTLCOLOR;
        lParam = reinterpret_cast<LPARAM>(&ctlColor);
    }

    const AFX_MSGMAP_ENTRY* entry = FindWindowMessageEntry(message);
    // Without a map entry only the drag-list report has a chance, and it goes back to the list's
    // own object.
    if (!entry)
        return ReflectDragListMessage(message, lParam, pResult);
    if (!DispatchWindowMessage(entry, message, wParam, lParam, &lResult))
        return FALSE;
    if (pResult)
        *pResult = lResult;
    return TRUE;
}

BOOL CWnd::DispatchWindowMessage(const AFX_MSGMAP_ENTRY* entry, UINT message, WPARAM wParam, LPARAM lParam,
                                 LRESULT* pResult)
{
    const AFX_PMSG pfn = entry->pfn;
    // Any signature above AfxSig_registered is called as taking wParam and lParam and returning an
    // LRESULT.
    const UINT nSig = entry->nSig > AfxSig_registered ? static_cast<UINT>(AfxSig_l_w_l) : static_cast<UINT>(entry->nSig);
    // Built from lParam once for every case, and used only by the cases that pass a point.
    const CPoint point(static_cast<DWORD>(lParam));
    LRESULT lResult = 0;
    switch (nSig) {
    case AfxSig_l_w_l:
        lResult = (this->*tw::mfc::PmfCast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
        break;
    case AfxSig_v_v:
        (this->*tw::mfc::PmfCast<void (CWnd::*)()>(pfn))();
        break;
    case AfxSig_b_v:
        lResult = (this->*tw::mfc::PmfCast<BOOL (CWnd::*)()>(pfn))();
        break;
    case AfxSig_u_v:
        lResult = (this->*tw::mfc::PmfCast<UINT (CWnd::*)()>(pfn))();
        break;
    case AfxSig_i_CREATE:
        // OnCreate's -1 stops the creation, and any other value is answered as 0, which lets it go
        // on.
        lResult = (this->*tw::mfc::PmfCast<int (CWnd::*)(LPCREATESTRUCT)>(pfn))(
                      reinterpret_cast<LPCREATESTRUCT>(lParam)) == -1
                      ? -1
                      : 0;
        break;
    case AfxSig_b_CREATE:
        lResult = (this->*tw::mfc::PmfCast<BOOL (CWnd::*)(LPCREATESTRUCT)>(pfn))(reinterpret_cast<LPCREATESTRUCT>(lParam));
        break;
    // Coordinates pass through short, so a point left of or above the client area keeps its sign.
    // For example, a low word of 0xFFF6 arrives as -10.
    case AfxSig_v_u_ii:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(UINT, int, int)>(pfn))(
            static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        break;
    case AfxSig_v_ii:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(int, int)>(pfn))(static_cast<short>(LOWORD(lParam)),
                                                                 static_cast<short>(HIWORD(lParam)));
        break;
    case AfxSig_v_u_p:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(UINT, CPoint)>(pfn))(static_cast<UINT>(wParam), point);
        break;
    // The wheel delta is the signed high word of wParam; for example 0xFF88 arrives as -120. The
    // key flags are the low word.
    case AfxSig_b_u_s_p:
        lResult = (this->*tw::mfc::PmfCast<BOOL (CWnd::*)(UINT, short, CPoint)>(pfn))(
            LOWORD(wParam), static_cast<short>(HIWORD(wParam)), point);
        break;
    case AfxSig_v_u_u_u:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(UINT, UINT, UINT)>(pfn))(
            static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_v_TIMER:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(UINT_PTR)>(pfn))(static_cast<UINT_PTR>(wParam));
        break;
    case AfxSig_v_W: {
        // WM_CAPTURECHANGED names the window in lParam, the focus messages in wParam.
        HWND other = message == WM_CAPTURECHANGED ? reinterpret_cast<HWND>(lParam) : reinterpret_cast<HWND>(wParam);
        (this->*tw::mfc::PmfCast<void (CWnd::*)(CWnd*)>(pfn))(FromHandle(other));
        break;
    }
    case AfxSig_b_W_u_u:
        lResult = (this->*tw::mfc::PmfCast<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(
            FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_i_W_u_u:
        lResult = (this->*tw::mfc::PmfCast<int (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(
            FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_v_u_W_b:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(UINT, CWnd*, BOOL)>(pfn))(
            LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam));
        break;
    case AfxSig_v_b_dw:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(BOOL, DWORD)>(pfn))(static_cast<BOOL>(wParam),
                                                                    static_cast<DWORD>(lParam));
        break;
    case AfxSig_b_b:
        lResult = (this->*tw::mfc::PmfCast<BOOL (CWnd::*)(BOOL)>(pfn))(static_cast<BOOL>(wParam));
        break;
    case AfxSig_v_b_NCCALCSIZE:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*)>(pfn))(
            static_cast<BOOL>(wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
        break;
    case AfxSig_l_p:
        lResult = (this->*tw::mfc::PmfCast<LRESULT (CWnd::*)(CPoint)>(pfn))(point);
        break;
    case AfxSig_v_WINDOWPOS:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(WINDOWPOS*)>(pfn))(reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case AfxSig_v_MINMAXINFO:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(MINMAXINFO*)>(pfn))(reinterpret_cast<MINMAXINFO*>(lParam));
        break;
    case AfxSig_v_W_p:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(CWnd*, CPoint)>(pfn))(FromHandle(reinterpret_cast<HWND>(wParam)),
                                                                      point);
        break;
    case AfxSig_v_b_u:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(BOOL, UINT)>(pfn))(static_cast<BOOL>(wParam),
                                                                   static_cast<UINT>(lParam));
        break;
    case AfxSig_v_u_s:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(UINT, LPCTSTR)>(pfn))(static_cast<UINT>(wParam),
                                                                      reinterpret_cast<LPCTSTR>(lParam));
        break;
    case AfxSig_hbr_D_W_u: {
        auto* ctl = reinterpret_cast<AFX_CTLCOLOR*>(lParam);
        lResult = reinterpret_cast<LRESULT>((this->*tw::mfc::PmfCast<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(pfn))(
            CDC::FromHandle(ctl->hDC), FromHandle(ctl->hWnd), ctl->nCtlType));
        break;
    }
    case AfxSig_hbr_D_u: {
        auto* ctl = reinterpret_cast<AFX_CTLCOLOR*>(lParam);
        lResult = reinterpret_cast<LRESULT>((this->*tw::mfc::PmfCast<HBRUSH (CWnd::*)(CDC*, UINT)>(pfn))(
            CDC::FromHandle(ctl->hDC), ctl->nCtlType));
        break;
    }
    // The high word is cast through short before it becomes a UINT, so a negative position keeps
    // its sign bits.
    case AfxSig_v_u_u_SB:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(UINT, UINT, CScrollBar*)>(pfn))(
            LOWORD(wParam), static_cast<short>(HIWORD(wParam)),
            reinterpret_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
        break;
    case AfxSig_v_u_u:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(UINT, UINT)>(pfn))(LOWORD(wParam),
                                                                   static_cast<short>(HIWORD(wParam)));
        break;
    case AfxSig_v_b:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(BOOL)>(pfn))(static_cast<BOOL>(wParam));
        break;
    case AfxSig_v_u_l:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(UINT, LPARAM)>(pfn))(static_cast<UINT>(wParam), lParam);
        break;
    case AfxSig_b_D:
        lResult = (this->*tw::mfc::PmfCast<BOOL (CWnd::*)(CDC*)>(pfn))(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        break;
    // Owner-draw, measure and delete answer TRUE whatever the handler did, which tells the sender
    // the item was handled.
    case AfxSig_v_i_DRAWITEM:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(int, LPDRAWITEMSTRUCT)>(pfn))(
            static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        lResult = TRUE;
        break;
    case AfxSig_v_i_MEASUREITEM:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(int, LPMEASUREITEMSTRUCT)>(pfn))(
            static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        lResult = TRUE;
        break;
    case AfxSig_v_i_STYLESTRUCT:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(int, LPSTYLESTRUCT)>(pfn))(static_cast<int>(wParam),
                                                                           reinterpret_cast<LPSTYLESTRUCT>(lParam));
        break;
    case AfxSig_v_i_DELETEITEM:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(int, LPDELETEITEMSTRUCT)>(pfn))(
            static_cast<int>(wParam), reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        lResult = TRUE;
        break;
    case AfxSig_i_i_COMPAREITEM:
        lResult = (this->*tw::mfc::PmfCast<int (CWnd::*)(int, LPCOMPAREITEMSTRUCT)>(pfn))(
            static_cast<int>(wParam), reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        break;
    case AfxSig_i_u_W_u:
        lResult = (this->*tw::mfc::PmfCast<int (CWnd::*)(UINT, CListBox*, UINT)>(pfn))(
            LOWORD(wParam), reinterpret_cast<CListBox*>(FromHandle(reinterpret_cast<HWND>(lParam))), HIWORD(wParam));
        break;
    case AfxSig_v_DRAWITEM:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(LPDRAWITEMSTRUCT)>(pfn))(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        lResult = TRUE;
        break;
    case AfxSig_v_MEASUREITEM:
        (this->*tw::mfc::PmfCast<void (CWnd::*)(LPMEASUREITEMSTRUCT)>(pfn))(
            reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        lResult = TRUE;
        break;
    // An unknown signature counts as not handled: DefWindowProc runs, and pResult is left
    // untouched.
    default:
        return FALSE;
    }
    *pResult = lResult;
    return TRUE;
}

// A command of a disabled item is not carried out, whatever sent it.
namespace tw::mfc::wnd_detail {
// Keeps only the enabled state from an update pass; check, radio and text calls are ignored. With
// no update handler the probe stays enabled.
class EnabledProbe : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}
    BOOL m_bEnabled = TRUE;
};
}  // namespace tw::mfc::wnd_detail

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    // No control handle means a menu item or an accelerator. Id 0 names no command and is not
    // handled.
    if (!hWndCtrl) {
        if (nID == 0)
            return FALSE;
        wnd_detail::EnabledProbe probe;
        probe.m_nID = nID;
        // The command's update handler is asked first. If it disables the item, the command falls
        // through unhandled, so a stale menu or an accelerator cannot run it.
        OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &probe, nullptr);
        if (!probe.m_bEnabled)
            return FALSE;
        // Menu and accelerator commands both reach the map as CN_COMMAND.
        nCode = CN_COMMAND;
    } else {
        // While this window is locked out of notifications, a control's command to it is swallowed
        // as handled.
        if (CurrentThreadState().hLockoutNotifyWindow == m_hWnd)
            return TRUE;
        // A child with its own object gets the message back first. If that object handles it, the
        // parent's map never sees it.
        if (ReflectLastMsg(hWndCtrl))
            return TRUE;
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    HWND hWndCtrl = pNMHDR->hwndFrom;
    // The id is read from the sending window, not from the header.
    const UINT nID = static_cast<UINT>(::GetDlgCtrlID(hWndCtrl));
    const int nCode = static_cast<int>(pNMHDR->code);
    if (CurrentThreadState().hLockoutNotifyWindow == m_hWnd)
        return TRUE;
    if (ReflectLastMsg(hWndCtrl, pResult))
        return TRUE;
    AFX_NOTIFY notify{pResult, pNMHDR};
    // The notification code and WM_NOTIFY are packed into the low and high words of one code,
    // which the command map matches.
    return OnCmdMsg(nID, static_cast<int>(MAKELONG(nCode, WM_NOTIFY)), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        // Resent to this object's own map as WM_REFLECT_BASE plus the message. The qualified call
        // goes to CWnd's OnWndMsg even when a derived class overrides it.
        return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
        const int nCode = HIWORD(wParam);
        // A reflected command is matched by code alone, with id 0, and answers 1 when handled.
        if (!CWnd::OnCmdMsg(0, static_cast<int>(MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND)), nullptr, nullptr))
            return FALSE;
        if (pResult)
            *pResult = 1;
        return TRUE;
    }
    case WM_NOTIFY: {
        auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify{pResult, pNMHDR};
        return CWnd::OnCmdMsg(0, static_cast<int>(MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY)), &notify,
                              nullptr);
    }
    default:
        break;
    }
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        AFX_CTLCOLOR ctl{m_hWnd, reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX};
        const AFX_MSGMAP_ENTRY* entry = FindWindowMessageEntry(WM_REFLECT_BASE + WM_CTLCOLOR);
        LRESULT lResult = 0;
        if (!entry || !DispatchWindowMessage(entry, WM_REFLECT_BASE + WM_CTLCOLOR, 0,
                                             reinterpret_cast<LPARAM>(&ctl), &lResult))
            return FALSE;
        // A reflected colour handler that answers no brush lets the parent decide.
        if (lResult == 0)
            return FALSE;
        if (pResult)
            *pResult = lResult;
        return TRUE;
    }
    return FALSE;
}

// A drag list reports to its parent; unless the parent handles the report
// itself, the list's own object gets it back.
BOOL CWnd::ReflectDragListMessage(UINT message, LPARAM lParam, LRESULT* pResult)
{
    // Registered once per process, on first use.
    static const UINT dragListMessage = ::RegisterWindowMessage(DRAGLISTMSGSTRING);
    const auto* pInfo = reinterpret_cast<const DRAGLISTINFO*>(lParam);
    if (message != dragListMessage || !pInfo)
        return FALSE;
    return ReflectLastMsg(pInfo->hWnd, pResult);
}

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    // Hands the thread's current message, unchanged, to the child's object. A child with no
    // permanent object is not asked.
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    if (!pWnd)
        return FALSE;
    return pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    // The message sent on is the one recorded for the parent's call, not anything the caller
    // passes.
    const MSG& msg = CurrentThreadState().lastSentMsg;
    return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg)
{
    // Lets the tooltip see each message, and never consumes one.
    FilterToolTipMessage(pMsg);
    return FALSE;
}

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    // Asks the target window, then each parent in turn, and stops after hWndStop; with a null stop
    // it climbs to the top. Windows without objects are passed over, but the climb goes on through
    // them.
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
}

namespace tw::mfc::wnd_detail {
void SendToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    // Children in Z order, each followed by its own children. bOnlyPerm calls objects directly
    // through AfxCallWndProc and skips windows without one, yet still descends into them.
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild; hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT)) {
        if (bOnlyPerm) {
            if (CWnd* pWnd = CWnd::FromHandlePermanent(hWndChild))
                AfxCallWndProc(pWnd, hWndChild, message, wParam, lParam);
        } else {
            ::SendMessage(hWndChild, message, wParam, lParam);
        }
        // Recurses only when the child has children of its own.
        if (bDeep && ::GetTopWindow(hWndChild))
            SendToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}
}  // namespace tw::mfc::wnd_detail

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    wnd_detail::SendToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    CCmdUI state;
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild; hWndChild = ::GetNextWindow(hWndChild, GW_HWNDNEXT)) {
        const UINT nID = static_cast<UINT>(::GetDlgCtrlID(hWndChild));
        // Controls with id 0, or whose low word is 0xFFFF, are left out of the update.
        if (nID == 0 || LOWORD(nID) == 0xFFFF)
            continue;
        CWnd* pControl = FromHandle(hWndChild);
        state.m_pOther = pControl;
        state.m_nID = nID;

        // A control that updates itself through a reflected handler is left to it.
        if (CWnd* pPermanent = FromHandlePermanent(hWndChild)) {
            if (pPermanent->OnCmdMsg(0, static_cast<int>(MAKELONG(0xFFFF, WM_COMMAND + WM_REFLECT_BASE)), &state,
                                     nullptr))
                continue;
        }

        // Only push buttons are disabled for want of a handler: check boxes,
        // radio buttons, group boxes and other controls keep working.
        BOOL bDisableThis = bDisableIfNoHndler;
        if (bDisableThis) {
            if (!(::SendMessage(hWndChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) {
                bDisableThis = FALSE;
            } else {
                // The low four bits of a button's style are its type.
                const UINT style = static_cast<UINT>(::GetWindowLong(hWndChild, GWL_STYLE)) & 0x0F;
                if (style == BS_AUTOCHECKBOX || style == BS_AUTO3STATE || style == BS_GROUPBOX ||
                    style == BS_AUTORADIOBUTTON)
                    bDisableThis = FALSE;
            }
        }
        state.DoUpdate(pTarget, bDisableThis);
    }
}

// --- styles --------------------------------------------------------------------------------------

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const
{
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE));
}

namespace tw::mfc::wnd_detail {
BOOL ModifyStyleAt(HWND hWnd, int nStyleOffset, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLong(hWnd, nStyleOffset));
    const DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    // Nothing is written when the bits are already as asked; for example, adding 0x2 to a style of
    // 0x6 gives FALSE. Otherwise the new style is written. A non-zero nFlags, such as
    // SWP_FRAMECHANGED, is applied with no move, size, reorder or activation.
    if (dwStyle == dwNewStyle)
        return FALSE;
    ::SetWindowLong(hWnd, nStyleOffset, static_cast<LONG>(dwNewStyle));
    if (nFlags != 0)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}
}  // namespace tw::mfc::wnd_detail

BOOL PASCAL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return wnd_detail::ModifyStyleAt(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL PASCAL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return wnd_detail::ModifyStyleAt(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags);
}

// --- relations -----------------------------------------------------------------------------------

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    return FromHandle(::SetParent(m_hWnd, CWnd::GetSafeHwndOf(pWndNewParent)));
}

CWnd* CWnd::GetOwner() const
{
    // An owner recorded by SetOwner wins, and without one the parent stands in. SetOwner only
    // records the owner in this object and leaves the system's owner as it was.
    return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent();
}

void CWnd::SetOwner(CWnd* pOwnerWnd)
{
    m_hWndOwner = CWnd::GetSafeHwndOf(pOwnerWnd);
}

CWnd* CWnd::GetParentOwner() const
{
    return FromHandle(wnd_detail::ParentOrOwner(m_hWnd));
}

CWnd* CWnd::GetTopLevelParent() const
{
    if (!m_hWnd)
        return nullptr;
    HWND hWndTop = m_hWnd;
    // Example: for a button in a dialog that is owned by the main frame, the walk goes button,
    // dialog, then main frame, and returns the main frame.
    for (HWND hWndNext; (hWndNext = wnd_detail::ParentOrOwner(hWndTop)) != nullptr;)
        hWndTop = hWndNext;
    return FromHandle(hWndTop);
}

CWnd* CWnd::GetTopLevelOwner() const
{
    if (!m_hWnd)
        return nullptr;
    HWND hWndOwner = m_hWnd;
    // Follows owners only. A child window, which has no GW_OWNER, gives itself.
    for (HWND hWndNext; (hWndNext = ::GetWindow(hWndOwner, GW_OWNER)) != nullptr;)
        hWndOwner = hWndNext;
    return FromHandle(hWndOwner);
}

CWnd* CWnd::FindParentFrameWnd() const
{
    // Starts at the parent, so a frame never finds itself; the first frame up the chain wins.
    for (CWnd* pParent = GetParent(); pParent; pParent = pParent->GetParent()) {
        if (pParent->IsFrameWnd())
            return pParent;
    }
    return nullptr;
}

CFrameWnd* CWnd::GetParentFrame() const
{
    return dynamic_cast<CFrameWnd*>(FindParentFrameWnd());
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    // Starts from this window when it is a frame, then climbs frame by frame until no frame
    // encloses the last one.
    const CWnd* pFrame = IsFrameWnd() ? this : FindParentFrameWnd();
    if (!pFrame)
        return nullptr;
    while (CWnd* pOuter = pFrame->FindParentFrameWnd())
        pFrame = pOuter;
    return dynamic_cast<CFrameWnd*>(const_cast<CWnd*>(pFrame));
}

BOOL CWnd::IsFrameWnd() const
{
    return FALSE;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int nID)
{
    // Returns the previous id.
    return static_cast<int>(::SetWindowLong(m_hWnd, GWL_ID, nID));
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}

CWnd* CWnd::GetTopWindow() const
{
    return FromHandle(::GetTopWindow(m_hWnd));
}

CWnd* CWnd::GetNextWindow(UINT nFlag) const
{
    return FromHandle(::GetNextWindow(m_hWnd, nFlag));
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, CWnd::GetSafeHwndOf(pWndCtl), bPrevious));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, CWnd::GetSafeHwndOf(pWndCtl), bPrevious));
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    return ::IsChild(m_hWnd, CWnd::GetSafeHwndOf(pWnd));
}

CWnd* PASCAL CWnd::GetDesktopWindow()
{
    return FromHandle(::GetDesktopWindow());
}

CWnd* PASCAL CWnd::FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName)
{
    return FromHandle(::FindWindow(lpszClassName, lpszWindowName));
}

// --- text ------------------------------------------------------------------------------------------

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    ::SetWindowText(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const
{
    // The buffer is sized to the current length, and nLen + 1 leaves room for the terminator.
    const int nLen = ::GetWindowTextLength(m_hWnd);
    ::GetWindowText(m_hWnd, rString.GetBufferSetLength(nLen), nLen + 1);
    rString.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLength(m_hWnd);
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    ::SetDlgItemText(m_hWnd, nID, lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // Returns empty and 0 when the dialog has no such item.
    rString.Empty();
    HWND hWndItem = ::GetDlgItem(m_hWnd, nID);
    if (!hWndItem)
        return 0;
    FromHandle(hWndItem)->GetWindowText(rString);
    return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    ::CheckDlgButton(m_hWnd, nIDButton, nCheck);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    return ::IsDlgButtonChecked(m_hWnd, nIDButton);
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(CGdiObject::GetSafeHandleOf(pFont)), bRedraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)));
}

// --- position and size ------------------------------------------------------------------------------

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    ::GetClientRect(m_hWnd, lpRect);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    ::ClientToScreen(m_hWnd, lpPoint);
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    ::ScreenToClient(m_hWnd, lpPoint);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const
{
    ::MapWindowPoints(m_hWnd, CWnd::GetSafeHwndOf(pwndTo), lpPoint, nCount);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, CWnd::GetSafeHwndOf(pwndTo), reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    // A null object gives a null handle, the same value as HWND_TOP.
    HWND hWndInsertAfter = pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr;
    return ::SetWindowPos(m_hWnd, hWndInsertAfter, x, y, cx, cy, nFlags);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    const DWORD dwStyle = GetStyle();
    HWND hWndCenter = CWnd::GetSafeHwndOf(pAlternateOwner);
    // Without an alternate, a child centres on its parent and any other window on its owner.
    if (!pAlternateOwner) {
        hWndCenter = (dwStyle & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
        if (hWndCenter) {
            // The owner may name another window to center on.
            if (HWND hWndTemp = reinterpret_cast<HWND>(::SendMessage(hWndCenter, WM_QUERYCENTERWND, 0, 0)))
                hWndCenter = hWndTemp;
        }
    }

    CRect rcDlg;
    GetWindowRect(&rcDlg);
    CRect rcArea;
    CRect rcCenter;
    // A top-level window is kept inside a monitor's work area. A hidden or minimized centre window
    // is dropped here.
    if (!(dwStyle & WS_CHILD)) {
        // Never center on a hidden or minimized window: use the work area.
        if (hWndCenter) {
            const DWORD centerStyle = static_cast<DWORD>(::GetWindowLong(hWndCenter, GWL_STYLE));
            if (!(centerStyle & WS_VISIBLE) || (centerStyle & WS_MINIMIZE))
                hWndCenter = nullptr;
        }
        MONITORINFO mi{};
        mi.cbSize = sizeof mi;
        // With no usable centre window, the work area of the main window's monitor, or of the
        // primary monitor, gives both the centre and the limits.
        if (!hWndCenter) {
            HWND hWndDefault = CWnd::GetSafeHwndOf(AfxGetMainWnd());
            ::GetMonitorInfo(::MonitorFromWindow(hWndDefault, MONITOR_DEFAULTTOPRIMARY), &mi);
            rcCenter = mi.rcWork;
        } else {
            ::GetWindowRect(hWndCenter, &rcCenter);
            ::GetMonitorInfo(::MonitorFromWindow(hWndCenter, MONITOR_DEFAULTTONEAREST), &mi);
        }
        rcArea = mi.rcWork;
    } else {
        // A child is kept inside its parent's client area, and the centre window's client
        // rectangle is mapped into the parent's coordinates.
        HWND hWndParent = ::GetParent(m_hWnd);
        if (!hWndCenter)
            hWndCenter = hWndParent;
        ::GetClientRect(hWndParent, &rcArea);
        ::GetClientRect(hWndCenter, &rcCenter);
        ::MapWindowPoints(hWndCenter, hWndParent, reinterpret_cast<LPPOINT>(&rcCenter), 2);
    }

    // Example: a centre rectangle 0 to 800 wide and a window 300 wide give a left of 400 - 150 =
    // 250. With an area whose right edge is 500, 250 + 300 passes it, so the left becomes 200.
    int xLeft = (rcCenter.left + rcCenter.right) / 2 - rcDlg.Width() / 2;
    int yTop = (rcCenter.top + rcCenter.bottom) / 2 - rcDlg.Height() / 2;
    if (xLeft + rcDlg.Width() > rcArea.right)
        xLeft = rcArea.right - rcDlg.Width();
    // The left and top limits are applied last, so a window larger than the area is pinned to its
    // left and top edges.
    if (xLeft < rcArea.left)
        xLeft = rcArea.left;
    if (yTop + rcDlg.Height() > rcArea.bottom)
        yTop = rcArea.bottom - rcDlg.Height();
    if (yTop < rcArea.top)
        yTop = rcArea.top;
    // The window is only moved; the -1 sizes are ignored under SWP_NOSIZE.
    SetWindowPos(nullptr, xLeft, yTop, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const
{
    return ::GetWindowPlacement(m_hWnd, lpwndpl);
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl)
{
    return ::SetWindowPlacement(m_hWnd, lpwndpl);
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

BOOL CWnd::IsZoomed() const
{
    return ::IsZoomed(m_hWnd);
}

void CWnd::BringWindowToTop()
{
    ::BringWindowToTop(m_hWnd);
}

// --- painting --------------------------------------------------------------------------------------

void CWnd::Invalidate(BOOL bErase)
{
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::ValidateRect(LPCRECT lpRect)
{
    ::ValidateRect(m_hWnd, lpRect);
}

void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
    return ::RedrawWindow(m_hWnd, lpRectUpdate, static_cast<HRGN>(CGdiObject::GetSafeHandleOf(prgnUpdate)), flags);
}

void CWnd::SetRedraw(BOOL bRedraw)
{
    ::SendMessage(m_hWnd, WM_SETREDRAW, bRedraw, 0);
}

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase)
{
    return ::GetUpdateRect(m_hWnd, lpRect, bErase);
}

CDC* CWnd::GetDC()
{
    return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC()
{
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* pDC)
{
    return ::ReleaseDC(m_hWnd, CDC::GetSafeHdcOf(pDC));
}

CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint)
{
    return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint));
}

void CWnd::EndPaint(LPPAINTSTRUCT lpPaint)
{
    ::EndPaint(m_hWnd, lpPaint);
}

BOOL CWnd::LockWindowUpdate()
{
    return ::LockWindowUpdate(m_hWnd);
}

void CWnd::UnlockWindowUpdate()
{
    ::LockWindowUpdate(nullptr);
}

// --- focus, capture, timers ------------------------------------------------------------------------

CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* PASCAL CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}

CWnd* PASCAL CWnd::GetCapture()
{
    return FromHandle(::GetCapture());
}

CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(::SetActiveWindow(m_hWnd));
}

CWnd* PASCAL CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}

BOOL CWnd::SetForegroundWindow()
{
    return ::SetForegroundWindow(m_hWnd);
}

CWnd* PASCAL CWnd::GetForegroundWindow()
{
    return FromHandle(::GetForegroundWindow());
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return ::KillTimer(m_hWnd, nIDEvent);
}

// --- scroll bars --------------------------------------------------------------------------------------

// A window whose bar is a scroll-bar control of its own (GetScrollBarCtrl)
// has these calls act on that control, as its SB_CTL bar.
namespace tw::mfc::scrollbar_detail {

struct BarTarget {
    HWND hWnd;
    int nBar;
};

BarTarget TargetOf(const CWnd* pWnd, int nBar)
{
    // Only the horizontal and vertical bars can be redirected; SB_CTL and SB_BOTH pass through as
    // asked.
    CScrollBar* pBar = (nBar == SB_HORZ || nBar == SB_VERT) ? pWnd->GetScrollBarCtrl(nBar) : nullptr;
    return pBar ? BarTarget{pBar->m_hWnd, SB_CTL} : BarTarget{pWnd->m_hWnd, nBar};
}

}  // namespace tw::mfc::scrollbar_detail

namespace scrollbar_detail = tw::mfc::scrollbar_detail;

CScrollBar* CWnd::GetScrollBarCtrl(int) const
{
    // No control by default, so the window's own bars are used.
    return nullptr;
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    const auto target = scrollbar_detail::TargetOf(this, nBar);
    return ::SetScrollPos(target.hWnd, target.nBar, nPos, bRedraw);
}

int CWnd::GetScrollPos(int nBar) const
{
    const auto target = scrollbar_detail::TargetOf(this, nBar);
    return ::GetScrollPos(target.hWnd, target.nBar);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    const auto target = scrollbar_detail::TargetOf(this, nBar);
    ::SetScrollRange(target.hWnd, target.nBar, nMinPos, nMaxPos, bRedraw);
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    // cbSize is filled in for the caller.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    const auto target = scrollbar_detail::TargetOf(this, nBar);
    ::SetScrollInfo(target.hWnd, target.nBar, lpScrollInfo, bRedraw);
    // TRUE comes back whatever the system call did.
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    // fMask is overwritten with nMask, so whatever the caller set there is not used.
    lpScrollInfo->fMask = nMask;
    const auto target = scrollbar_detail::TargetOf(this, nBar);
    return ::GetScrollInfo(target.hWnd, target.nBar, lpScrollInfo);
}

void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable)
{
    if (nBar == SB_BOTH) {
        EnableScrollBarCtrl(SB_HORZ, bEnable);
        EnableScrollBarCtrl(SB_VERT, bEnable);
        return;
    }
    // A scroll-bar control is enabled or disabled; without one, the window's own bar is shown or
    // hidden instead.
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar)) {
        pBar->EnableWindow(bEnable);
        return;
    }
    ShowScrollBar(static_cast<UINT>(nBar), bEnable);
}

// The window rectangle that gives this client rectangle, from the window's own
// styles; adjustBorder leaves a client edge out, adjustOutside adds the room
// of the scroll bars the window shows.
void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    DWORD dwExStyle = GetExStyle();
    if (nAdjustType == adjustBorder)
        dwExStyle &= ~WS_EX_CLIENTEDGE;
    const DWORD dwStyle = GetStyle();
    ::AdjustWindowRectEx(lpClientRect, dwStyle, FALSE, dwExStyle);
    // The adjustment assumes no menu. Scroll-bar room is added only for adjustOutside, and only
    // for the bars the style shows.
    if (nAdjustType != adjustOutside)
        return;
    if (dwStyle & WS_VSCROLL)
        lpClientRect->right += ::GetSystemMetrics(SM_CXVSCROLL);
    if (dwStyle & WS_HSCROLL)
        lpClientRect->bottom += ::GetSystemMetrics(SM_CYHSCROLL);
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
    ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    // A null caption becomes the application's name.
    if (!lpszCaption)
        lpszCaption = AfxGetAppName();
    return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

void CWnd::PrepareForHelp()
{
    // Help mode ends, and every tracking loop of this window's tree lets go,
    // as before a help window would take the foreground.
    CFrameWnd* pFrame = IsFrameWnd() ? static_cast<CFrameWnd*>(this) : GetParentFrame();
    if (pFrame)
        pFrame->ExitHelpMode();
    SendMessage(WM_CANCELMODE);
    SendMessageToDescendants(WM_CANCELMODE, 0, 0, TRUE, TRUE);
    CWnd* pTop = GetTopLevelParent();
    // The top-level window and its tree get the same message when it is another window, so
    // tracking there ends too.
    if (pTop && pTop != this) {
        pTop->SendMessage(WM_CANCELMODE);
        pTop->SendMessageToDescendants(WM_CANCELMODE, 0, 0, TRUE, TRUE);
    }
    // The capture may belong to a window outside both trees, so it is told last.
    if (HWND hCapture = ::GetCapture())
        ::SendMessage(hCapture, WM_CANCELMODE, 0, 0);
}

void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    CWinApp* pApp = AfxGetApp();
    CWaitCursor wait;
    PrepareForHelp();
    HWND hTop = CWnd::GetSafeHwndOf(GetTopLevelParent());
    // Help opens over the top-level window, or over this one when it has none. Without an
    // application object no help file is named, and a failed call is reported.
    if (!::WinHelp(hTop ? hTop : m_hWnd, pApp ? pApp->m_pszHelpFilePath : nullptr, nCmd, dwData))
        tw::mfc::ReportHelpUnavailable();
}

void CWnd::HtmlHelp(DWORD_PTR dwData, UINT nCmd)
{
    CWinApp* pApp = AfxGetApp();
    CWaitCursor wait;
    PrepareForHelp();
    HWND hTop = CWnd::GetSafeHwndOf(GetTopLevelParent());
    // A failed HH_CLOSE_ALL is not reported.
    if (!::HtmlHelp(hTop ? hTop : m_hWnd, pApp ? pApp->m_pszHelpFilePath : nullptr, nCmd, dwData) &&
        nCmd != HH_CLOSE_ALL)
        tw::mfc::ReportHelpUnavailable();
}

// --- default handlers -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_PARENTNOTIFY()
    ON_WM_DELETEITEM()
    ON_WM_COMPAREITEM()
    ON_WM_VKEYTOITEM()
    ON_WM_CHARTOITEM()
END_MESSAGE_MAP()

void CWnd::OnNcDestroy()
{
    // Tooltips are turned off while the window still exists.
    if (m_nFlags & WF_TOOLTIPS)
        EnableToolTips(FALSE);
    if (CWinThread* pThread = AfxGetThread()) {
        if (pThread->m_pMainWnd == this) {
            // The main window's end is the thread's end.
            ::PostQuitMessage(0);
            // Cleared so that AfxGetMainWnd no longer returns this object.
            pThread->m_pMainWnd = nullptr;
        }
        if (pThread->m_pActiveWnd == this)
            pThread->m_pActiveWnd = nullptr;
    }
    // The default handler runs while the window is still attached and its super procedure is still
    // in place.
    Default();
    // The original procedure is put back only while AfxWndProc is still installed; a later
    // subclasser's procedure is left alone.
    if (m_pfnSuper && reinterpret_cast<WNDPROC>(::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC)) == &AfxWndProc)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    // Detached after Default, so from here on AfxWndProc sends this handle's messages to the
    // system default.
    HWND hWnd = Detach();
    // Example: a handler of this window's WM_COMMAND calls DestroyWindow. The WM_COMMAND frame is
    // the outermost holder and is not this WM_NCDESTROY frame, so PostNcDestroy waits for it to
    // return. When the outermost holder is this message, the object ends now.
    wnd_detail::OwnMessage* pWait = wnd_detail::OwnMessage::EndWaitsFor(this);
    if (pWait != nullptr && pWait != wnd_detail::OwnMessage::Current()) {
        // Destroyed while another of its messages, or one of an object inside
        // it, is being handled (in a modal loop or a send it started): that
        // handler goes on with this object, so its end waits until the
        // outermost of those messages has returned.
        pWait->LeaveEnd(this, true, false);
    } else {
        // This message is its last: a window that deletes itself goes now.
        wnd_detail::OwnMessage::Release(this);
        PostNcDestroy();
    }
    // A hosted control's object goes with its window, and with it what the
    // control holds, rather than at some later control's creation.
    tw::ole::HostedControls::Instance().Forget(hWnd);
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT lResult = 0;
    // The child's object may answer through its reflected colour handler. Otherwise Default
    // replays the original WM_CTLCOLORxxx.
    if (pWnd && pWnd->SendChildNotifyLastMsg(&lResult))
        return reinterpret_cast<HBRUSH>(lResult);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // A scroll-bar control's object gets the scroll message first. The window's own bars come with
    // no control and go straight to Default.
    if (pScrollBar && reinterpret_cast<CWnd*>(pScrollBar)->SendChildNotifyLastMsg())
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (pScrollBar && reinterpret_cast<CWnd*>(pScrollBar)->SendChildNotifyLastMsg())
        return;
    Default();
}

// Menu items have no control to hand the message to; a control with id 0
// (a list view's header) has.
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct->CtlType != ODT_MENU && ReflectLastMsg(lpDrawItemStruct->hwndItem))
        return;
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // WM_MEASUREITEM carries no window handle, so the control is found by its id.
    if (lpMeasureItemStruct->CtlType != ODT_MENU && ReflectLastMsg(::GetDlgItem(m_hWnd, nIDCtl)))
        return;
    Default();
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam)
{
    // Only a child's creation and destruction carry its handle in lParam; other parent notices are
    // not reflected.
    if ((LOWORD(message) == WM_CREATE || LOWORD(message) == WM_DESTROY) &&
        ReflectLastMsg(reinterpret_cast<HWND>(lParam)))
        return;
    Default();
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDeleteItemStruct)
{
    if (ReflectLastMsg(lpDeleteItemStruct->hwndItem))
        return;
    Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    LRESULT lResult = 0;
    // The child's answer becomes the comparison result.
    if (ReflectLastMsg(lpCompareItemStruct->hwndItem, &lResult))
        return static_cast<int>(lResult);
    return static_cast<int>(Default());
}

int CWnd::OnVKeyToItem(UINT, CListBox* pListBox, UINT)
{
    LRESULT lResult = 0;
    if (pListBox && reinterpret_cast<CWnd*>(pListBox)->SendChildNotifyLastMsg(&lResult))
        return static_cast<int>(lResult);
    return static_cast<int>(Default());
}

int CWnd::OnCharToItem(UINT, CListBox* pListBox, UINT)
{
    LRESULT lResult = 0;
    if (pListBox && reinterpret_cast<CWnd*>(pListBox)->SendChildNotifyLastMsg(&lResult))
        return static_cast<int>(lResult);
    return static_cast<int>(Default());
}

int CWnd::OnCreate(LPCREATESTRUCT)
{
    // Passes the system's answer through, so creation goes on unless the default procedure refuses
    // it.
    return static_cast<int>(Default());
}

BOOL CWnd::OnNcCreate(LPCREATESTRUCT)
{
    return static_cast<BOOL>(Default());
}

// Each default handler here replays the recorded message through Default. An override that calls
// its base therefore sends the original parameters, not the ones it was given.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
void CWnd::OnClose() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnSettingChange(UINT, LPCTSTR) { Default(); }
void CWnd::OnCancelMode() { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnStyleChanging(int, LPSTYLESTRUCT) { Default(); }
void CWnd::OnStyleChanged(int, LPSTYLESTRUCT) { Default(); }
