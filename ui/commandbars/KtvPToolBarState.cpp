// A toolbar's stored state: its buttons, name and original items in the
// registry, the library-wide toolbar options, and reset to the resource.
#include "ui/commandbars/KtvPToolBar.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CMemFile.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/user/winuser.h"
#include "resources/resource.h"
#include "ui/commandbars/CustomizeButton.h"
#include "ui/commandbars/KtvPCommandManager.h"
#include "ui/commandbars/KtvPMenuBar.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPToolbarButton.h"
#include "ui/docking/KtvPDockBar.h"
#include "ui/docking/KtvPDockBarRow.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPRegistry.h"
#include "ui/frames/KtvPRegistryFactory.h"
#include "ui/frames/KtvPVisualManager.h"
#include "ui/frames/KtvPWorkspace.h"
#include "ui/frames/KtvRegPath.h"

namespace ktvbarstate {

constexpr LPCTSTR kToolBarsSection = _T("KtvToolBars");
// Value names inside one bar's key: Buttons holds the bar's whole Serialize image, Name its window
// text, OriginalItems its m_OrigButtons at save time, and OrigResetItems its m_OrigResetButtons.
constexpr LPCTSTR kButtonsValue = _T("Buttons");
constexpr LPCTSTR kNameValue = _T("Name");
constexpr LPCTSTR kOriginalItemsValue = _T("OriginalItems");
constexpr LPCTSTR kOrigResetItemsValue = _T("OrigResetItems");

// The stored library version is the workspace's; with no state loaded yet
// (-1.-1) the running library writes the current format.
BOOL StateVersionAtLeast(int nMajor, int nMinor)
{
    const CKtvPWorkspace* pWorkspace = KtvGetWorkspace();
    if (pWorkspace == nullptr)
        return FALSE;
    const int nLoadedMajor = pWorkspace->GetDataVersionMajor();
    const int nLoadedMinor = pWorkspace->GetDataVersionMinor();
    if (nLoadedMajor == -1 && nLoadedMinor == -1)
        return TRUE;
    // With no workspace this is FALSE, so nothing version-dependent is read or written. Example
    // for a request of 6.2: a loaded 6.1 gives FALSE, 6.5 gives TRUE and 7.0 gives TRUE.
    return (nLoadedMajor == nMajor && nLoadedMinor >= nMinor) || nLoadedMajor > nMajor;
}

// Original items are saved and merged only when a workspace exists and has resource smart update
// turned on.
BOOL TracksResourceChanges()
{
    const CKtvPWorkspace* pWorkspace = KtvGetWorkspace();
    return pWorkspace != nullptr && pWorkspace->IsResourceSmartUpdate();
}

// Deletes every object the list holds and leaves the list empty. It is used on owned lists of
// stored buttons and on lists that were only partly read.
void DeleteListedButtons(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

// A list of buttons in the bytes of an object list, read so that a record of
// a class that is no button kind is refused before anything is made.
class CButtonListImage : public CObject {
public:
    // Only a reference is kept, so the list must outlive the image. The image itself owns no
    // buttons.
    explicit CButtonListImage(CObList& list) : m_list(list) {}

    // Loading first deletes what the list holds and then reads the list anew. Any exception clears
    // the partial list before it is rethrown, so the caller never keeps half a list. A FALSE from
    // ReadButtons is not acted on here.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            m_list.Serialize(ar);
            return;
        }
        DeleteListedButtons(m_list);
        try {
            ReadButtons(ar, m_list);
        } catch (...) {
            DeleteListedButtons(m_list);
            throw;
        }
    }

    // Reads a count and that many buttons into list. FALSE when an entry is
    // empty; the entries before it stay in the list.
    static BOOL ReadButtons(CArchive& ar, CObList& list)
    {
        DWORD_PTR nCount = ar.ReadCount();
        // The count is checked against the archive before anything is read, with WORD as the size
        // allowed for each entry.
        ar.CheckCount(nCount, sizeof(WORD));
        while (nCount-- > 0) {
            // Passing the base class makes ReadObject throw for a record whose class does not
            // derive from CKtvPToolbarButton.
            CObject* pObject = ar.ReadObject(RUNTIME_CLASS(CKtvPToolbarButton));
            if (pObject == nullptr)
                return FALSE;
            list.AddTail(pObject);
        }
        return TRUE;
    }

private:
    CObList& m_list;
};

// A bar whose stored buttons could not be read fell back to its resource.
// Its record stays stored until the user changes the bar: saving compares
// the bar with what the fallback gave and writes only when they differ.
std::set<const CKtvPToolBar*> g_barsFellBack;
// LoadState fills this after a fallback with the image of the bar as restored. SaveState skips
// rewriting Buttons while a fresh image equals it, and erases the entry once they differ.
// g_barsFellBack is only a marker: FallBackToResource sets it, and LoadState clears it before
// Serialize and reads it afterwards.
std::map<CString, std::vector<BYTE>> g_keptRecords;   // key path -> the fallback's image

// A list of buttons under a value name: nothing is written for an empty list.
BOOL WriteButtonList(CKtvPRegistry& reg, LPCTSTR lpszValueName, CObList& list)
{
    // An empty list returns FALSE without calling Write. Any value already stored under that name
    // stays as it was.
    return !list.IsEmpty() && reg.Write(lpszValueName, list);
}

BOOL ReadButtonList(CKtvPRegistry& reg, LPCTSTR lpszValueName, CObList& list)
{
    // Reading goes through CButtonListImage, so the list is cleared first and only button kinds
    // are accepted.
    CButtonListImage image(list);
    return reg.Read(lpszValueName, image);
}

// Serializes the bar exactly as Buttons is stored, so two images of the same bar compare byte for
// byte. SaveState uses the image both to write and to check against a kept record.
std::vector<BYTE> StateImage(CKtvPToolBar& bar)
{
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store, 4096);
        bar.Serialize(ar);
        // Close flushes the archive's buffer into the file. The inner scope ends the archive
        // before the file's length is taken.
        ar.Close();
    }
    std::vector<BYTE> image(static_cast<size_t>(file.GetLength()));
    // The store left the file position at the end, so it is rewound before reading.
    file.SeekToBegin();
    if (!image.empty())
        file.Read(image.data(), static_cast<UINT>(image.size()));
    return image;
}

// An nIndex of -1 falls back to the control ID, and a uiID of -1 omits the suffix. Example: for
// section S and ID 59392, a uiID of -1 gives "SKtvToolBar-59392". A uiID of 0x10 gives
// "SKtvToolBar-5939210", with the decimal and hex parts joined with no separator.
CString ToolBarKey(const CKtvPToolBar& bar, LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    const CString strSection = KtvGetRegPath(kToolBarsSection, lpszProfileName);
    if (nIndex == -1)
        nIndex = bar.GetDlgCtrlID();
    CString strKey;
    if (uiID == (UINT)-1)
        strKey.Format(_T("%sKtvToolBar-%d"), (LPCTSTR)strSection, nIndex);
    else
        strKey.Format(_T("%sKtvToolBar-%d%x"), (LPCTSTR)strSection, nIndex, uiID);
    return strKey;
}

// One key per profile holds the library-wide settings that every bar shares.
CString ParametersKey(LPCTSTR lpszProfileName)
{
    CString strKey;
    strKey.Format(_T("%sKtvToolbarParameters"), (LPCTSTR)KtvGetRegPath(kToolBarsSection, lpszProfileName));
    return strKey;
}

}  // namespace ktvbarstate

// Puts the bar back to its resource layout after its stored buttons failed
// to load; the customize button survives (it is no stored button).
static void FallBackToResource(CKtvPToolBar& bar)
{
    // The copy is taken first because RemoveAllButtons clears m_Buttons, which holds the original
    // customize button.
    CCustomizeButton* pCustomize = nullptr;
    if (bar.m_pCustomizeBtn != nullptr) {
        pCustomize = new CCustomizeButton;
        pCustomize->CopyFrom(*bar.m_pCustomizeBtn);
    }
    bar.RemoveAllButtons();
    bar.RestoreOriginalState();
    // If RestoreOriginalState already brought a customize button back, the copy is deleted so the
    // bar does not get two. With no resource ID, RestoreOriginalState returns FALSE and the bar is
    // left with only the customize copy.
    if (pCustomize != nullptr && bar.m_pCustomizeBtn == nullptr) {
        bar.m_Buttons.AddTail(pCustomize);
        bar.m_pCustomizeBtn = pCustomize;
        pCustomize->OnChangeParentWnd(&bar);
    } else {
        delete pCustomize;
    }
    bar.AdjustLocations();
    // LoadState looks for this mark after Serialize and removes it.
    ktvbarstate::g_barsFellBack.insert(&bar);
}

void CKtvPToolBar::Serialize(CArchive& ar)
{
    CKtvPBaseToolBar::Serialize(ar);
    // A locked bar stores and reads nothing beyond the base part. The writer and the reader must
    // therefore agree on m_bLocked, or the stream falls out of step.
    if (m_bLocked)
        return;

    // The MRU width is part of the record only from version 6.2. Storing and loading both decide
    // this from the workspace version, so an older record is read without it.
    const BOOL bMRUStored = ktvbarstate::StateVersionAtLeast(6, 2);

    if (ar.IsStoring()) {
        CObList lstStored;
        // Only buttons with CanBeStored go into the list. lstStored borrows the pointers and never
        // deletes them.
        for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
            auto* pButton = static_cast<CKtvPToolbarButton*>(m_Buttons.GetNext(pos));
            if (pButton->CanBeStored())
                lstStored.AddTail(pButton);
        }
        // The stream order is button list, text-label flag, name, then MRU width. Loading reads
        // the fields in the same order.
        lstStored.Serialize(ar);
        ar << m_bTextLabels;
        CString strName;
        if (GetSafeHwnd() != nullptr)
            GetWindowText(strName);
        ar << strName;
        if (bMRUStored)
            ar << GetMRUWidth();
        return;
    }

    // The customize button is kept out of the read and appended again after the stored buttons.
    CCustomizeButton* pCustomize = nullptr;
    if (m_pCustomizeBtn != nullptr) {
        pCustomize = new CCustomizeButton;
        pCustomize->CopyFrom(*m_pCustomizeBtn);
    }
    RemoveAllButtons();

    // Only archive exceptions are caught here; other exceptions reach LoadState.
    BOOL bComplete = FALSE;
    try {
        bComplete = ktvbarstate::CButtonListImage::ReadButtons(ar, m_Buttons);
    } catch (CArchiveException* e) {
        // A damaged list: what was read goes, the resource layout comes back.
        e->Delete();
    }
    // On an incomplete read the partial buttons are deleted and the customize copy is put back, so
    // FallBackToResource can carry it through. The remaining fields are not read, so text labels,
    // name and MRU width keep their current values.
    if (!bComplete) {
        ktvbarstate::DeleteListedButtons(m_Buttons);
        m_pCustomizeBtn = nullptr;
        if (pCustomize != nullptr) {
            m_Buttons.AddTail(pCustomize);
            m_pCustomizeBtn = pCustomize;
        }
        FallBackToResource(*this);
        return;
    }

    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CKtvPToolbarButton*>(m_Buttons.GetNext(pos));
        // Checked and pressed states are cleared so that a loaded button never shows as held down.
        // OnChangeParentWnd sets m_bExtraSize for this bar.
        pButton->m_nStyle &= ~(TBBS_CHECKED | TBBS_PRESSED);
        pButton->OnChangeParentWnd(this);
    }

    BOOL bTextLabels = FALSE;
    // The flag is always read to keep the stream in step, but it is applied only when the bar
    // allows text labels.
    ar >> bTextLabels;
    if (AllowShowTextLabels())
        m_bTextLabels = bTextLabels;

    if (pCustomize != nullptr) {
        m_Buttons.AddTail(pCustomize);
        m_pCustomizeBtn = pCustomize;
        pCustomize->OnChangeParentWnd(this);
    }
    AdjustLocations();

    CString strName;
    ar >> strName;
    if (GetSafeHwnd() != nullptr)
        SetWindowText(strName);

    // Commands that are not permitted are removed after loading, so a stored record cannot bring
    // them back.
    for (POSITION pos = m_NonPermittedCommands.GetHeadPosition(); pos != nullptr;) {
        const int iIndex = CommandToIndex(m_NonPermittedCommands.GetNext(pos));
        if (iIndex >= 0)
            RemoveButton(iIndex);
    }

    if (bMRUStored) {
        int nMRUWidth = 0;
        ar >> nMRUWidth;
        SetMRUWidth(nMRUWidth);
    }
}

BOOL CKtvPToolBar::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    const CString strKey = ktvbarstate::ToolBarKey(*this, lpszProfileName, nIndex, uiID);

    try {
        // The image is built before the registry is touched. If building it throws, none of this
        // bar's values are written, but the base SaveState still runs.
        const std::vector<BYTE> image = ktvbarstate::StateImage(*this);

        // A record that could not be read stays until the bar differs from its fallback.
        auto kept = ktvbarstate::g_keptRecords.find(strKey);
        // Example: a bar fell back at load and the user changed nothing, so the images are equal.
        // Buttons is not rewritten and the unreadable record stays. After any change the images
        // differ, the entry is erased, and this save and later ones write normally.
        const BOOL bKeepStored = kept != ktvbarstate::g_keptRecords.end() && kept->second == image;
        if (kept != ktvbarstate::g_keptRecords.end() && !bKeepStored)
            ktvbarstate::g_keptRecords.erase(kept);

        CKtvPRegistryFactory factory;
    CKtvPRegistry& reg = factory.Create(FALSE, FALSE);
        if (reg.CreateKey(strKey)) {
            if (GetSafeHwnd() != nullptr) {
                CString strName;
                GetWindowText(strName);
                reg.Write(ktvbarstate::kNameValue, strName);
            }
            // A kept record counts as written, so original items are still saved for it.
            BOOL bButtonsWritten = bKeepStored;
            if (!bKeepStored)
                bButtonsWritten =
                    reg.Write(ktvbarstate::kButtonsValue, const_cast<BYTE*>(image.data()), static_cast<UINT>(image.size()));
            // Original items are written only when Buttons is in place and resource changes are
            // tracked. Reset items are written in every case.
            if (bButtonsWritten && ktvbarstate::TracksResourceChanges())
                SaveOriginalState(reg);
            SaveResetOriginalState(reg);
        }
    } catch (CMemoryException* e) {
        e->Delete();
    } catch (CArchiveException* e) {
        e->Delete();
    }

    // The base SaveState runs whatever happened with the registry.
    return CKtvPBaseToolBar::SaveState(lpszProfileName, nIndex, uiID);
}

BOOL CKtvPToolBar::LoadState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    const CString strKey = ktvbarstate::ToolBarKey(*this, lpszProfileName, nIndex, uiID);

    CKtvPRegistryFactory factory;
    CKtvPRegistry& reg = factory.Create(FALSE, TRUE);
    // The flag is reset before any early return, so a bar with no stored record reports no
    // fallback.
    m_bStateFellBack = FALSE;
    if (!reg.Open(strKey))
        return FALSE;
    BYTE* pData = nullptr;
    UINT nBytes = 0;
    // With no key or no Buttons value, FALSE is returned before the base LoadState, the layout
    // step and the row resize run.
    if (!reg.Read(ktvbarstate::kButtonsValue, &pData, &nBytes) || pData == nullptr)
        return FALSE;

    // Any stale mark is cleared so that only a fallback from this Serialize counts.
    ktvbarstate::g_barsFellBack.erase(this);
    BOOL bLoaded = FALSE;
    try {
        CMemFile file(pData, nBytes);
        CArchive ar(&file, CArchive::load, 4096);
        Serialize(ar);
        ar.Close();
        bLoaded = TRUE;
    } catch (CMemoryException* e) {
        // A memory exception leaves bLoaded FALSE and causes no fallback.
        e->Delete();
    } catch (CArchiveException* e) {
        e->Delete();
        // Archive exceptions that escape Serialize after its button list has been read (for
        // example while reading the name) fall back here.
        FallBackToResource(*this);
    }
    delete[] pData;

    // erase returns the number of entries removed. After a fallback, bLoaded is forced to FALSE,
    // which skips LoadLastOriginalState, and the image of the restored bar is kept for SaveState
    // to compare against.
    m_bStateFellBack = ktvbarstate::g_barsFellBack.erase(this) != 0;
    if (m_bStateFellBack) {
        bLoaded = FALSE;
        ktvbarstate::g_keptRecords[strKey] = ktvbarstate::StateImage(*this);
    }

    if (bLoaded && ktvbarstate::TracksResourceChanges())
        LoadLastOriginalState(reg);
    // Reset items are loaded whether or not the buttons loaded.
    LoadResetOriginalState(reg);

    const BOOL bResult = CKtvPBaseToolBar::LoadState(lpszProfileName, nIndex, uiID);
    AdjustLayout();

    CKtvPDockBar* pDockBar = GetParentDockBar();
    // The dock row takes the bar's new thickness: the height when the bar is horizontal, the width
    // when it is vertical.
    if (pDockBar != nullptr && GetDockBarRow() != nullptr) {
        const CSize size = CalcFixedLayout(FALSE, IsHorizontal());
        pDockBar->ResizeRow(GetDockBarRow(), IsHorizontal() ? size.cy : size.cx);
    }
    return bResult;
}

BOOL CKtvPToolBar::RemoveStateFromRegistry(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    const CString strKey = ktvbarstate::ToolBarKey(*this, lpszProfileName, nIndex, uiID);
    // The kept record is dropped so that a later save writes afresh.
    ktvbarstate::g_keptRecords.erase(strKey);
    CKtvPRegistryFactory factory;
    CKtvPRegistry& reg = factory.Create(FALSE, FALSE);
    return reg.DeleteKey(strKey);
}

BOOL CKtvPToolBar::RestoreOriginalState()
{
    // A bar with no resource ID cannot be reset.
    if (m_uiOriginalResID == 0)
        return FALSE;

    const BOOL bLoaded = LoadToolBar(m_uiOriginalResID);
    AdjustLayout();

    // Without a window, only the buttons are reloaded.
    if (GetSafeHwnd() == nullptr)
        return bLoaded;

    if (IsFloating()) {
        RecalcLayout();
    } else if (GetParentDockBar() != nullptr) {
        // A bar that a longer neighbour pushes along for now keeps its own
        // place along the row: when that neighbour is reset too, the row
        // brings it back there rather than leaving a gap.
        const CRect rectOwnPlace = m_rectVirtual;
        const CSize size = CalcFixedLayout(FALSE, IsHorizontal());
        CRect rectWindow;
        GetWindowRect(rectWindow);
        if (rectWindow.Size() != size)
            SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        UpdateVirtualRect();
        // The virtual rect moves only along the row's axis. Example: with its own place at left
        // 200 and a new virtual left of 260, the offset is -60, which brings it back to 200.
        if (!rectOwnPlace.IsRectEmpty()) {
            if (IsHorizontal())
                m_rectVirtual.OffsetRect(rectOwnPlace.left - m_rectVirtual.left, 0);
            else
                m_rectVirtual.OffsetRect(0, rectOwnPlace.top - m_rectVirtual.top);
        }
        if (CKtvPDockBarRow* pRow = GetDockBarRow())
            pRow->ArrangeAfterChange(this);
        if (CWnd* pFrame = KtvGetParentFrame(this))
            static_cast<CFrameWnd*>(pFrame)->RecalcLayout();
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return bLoaded;
}

BOOL CKtvPToolBar::SaveOriginalState(CKtvPRegistry& reg)
{
    return ktvbarstate::WriteButtonList(reg, ktvbarstate::kOriginalItemsValue, m_OrigButtons);
}

BOOL CKtvPToolBar::LoadLastOriginalState(CKtvPRegistry& reg)
{
    // The list is local and always deleted. The result is TRUE only when the merge found a change.
    CObList lstStored;
    BOOL bResult = FALSE;
    if (ktvbarstate::ReadButtonList(reg, ktvbarstate::kOriginalItemsValue, lstStored))
        bResult = MergeOriginalItems(lstStored);
    ktvbarstate::DeleteListedButtons(lstStored);
    return bResult;
}

static BOOL HasMatchingItem(const CObList& list, const CKtvPToolbarButton& item)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        if (static_cast<const CKtvPToolbarButton*>(list.GetNext(pos))->CompareWith(item))
            return TRUE;
    }
    return FALSE;
}

// lstOrigButtons is the resource layout stored at the last save, and m_OrigButtons is the layout
// from the current resource. Items match through CompareWith, which for the base button means
// equal command IDs.
BOOL CKtvPToolBar::MergeOriginalItems(CObList& lstOrigButtons)
{
    m_bOriginalItemsChanged = FALSE;

    // Items the resource lost leave the bar.
    for (POSITION pos = lstOrigButtons.GetHeadPosition(); pos != nullptr;) {
        const auto* pStored = static_cast<const CKtvPToolbarButton*>(lstOrigButtons.GetNext(pos));
        if (HasMatchingItem(m_OrigButtons, *pStored))
            continue;
        // The bar's button with that command is removed if present. The change flag is set even
        // when the user had already removed the button.
        const int iIndex = CommandToIndex(pStored->m_nID);
        if (iIndex >= 0)
            RemoveButton(iIndex);
        m_bOriginalItemsChanged = TRUE;
    }

    // Items the resource gained join at their resource position.
    int iResourceIndex = 0;
    for (POSITION pos = m_OrigButtons.GetHeadPosition(); pos != nullptr; iResourceIndex++) {
        const auto* pCurrent = static_cast<const CKtvPToolbarButton*>(m_OrigButtons.GetNext(pos));
        if (HasMatchingItem(lstOrigButtons, *pCurrent))
            continue;
        // The insert position is clamped to the bar's length. Example: resource index 7 on a bar
        // of 5 buttons inserts at 5, the end.
        const int iInsertAt = std::min(iResourceIndex, GetCount());
        // An ID of 0 marks a separator.
        if (pCurrent->m_nID == 0) {
            InsertSeparator(iInsertAt);
        } else {
            int iImage = -1;
            // The image comes from m_DefaultImages, or -1 when there is none. The constructor then
            // asks the command manager for the image that -1 stands for.
            if (!m_DefaultImages.Lookup(pCurrent->m_nID, iImage))
                iImage = -1;
            InsertButtonCopy(CKtvPToolbarButton(pCurrent->m_nID, iImage, nullptr, FALSE, m_bLocked), iInsertAt);
        }
        m_bOriginalItemsChanged = TRUE;
    }

    // A reorder with the same members changes nothing in the two passes above, but this pairwise
    // comparison still flags it. Example: stored A,B against current B,A. The bar itself is not
    // reordered.
    BOOL bSame = lstOrigButtons.GetCount() == m_OrigButtons.GetCount();
    for (POSITION posStored = lstOrigButtons.GetHeadPosition(), posCurrent = m_OrigButtons.GetHeadPosition();
         bSame && posStored != nullptr && posCurrent != nullptr;) {
        const auto* pStored = static_cast<const CKtvPToolbarButton*>(lstOrigButtons.GetNext(posStored));
        const auto* pCurrent = static_cast<const CKtvPToolbarButton*>(m_OrigButtons.GetNext(posCurrent));
        bSame = pStored->CompareWith(*pCurrent);
    }
    if (!bSame)
        m_bOriginalItemsChanged = TRUE;
    return m_bOriginalItemsChanged;
}

BOOL CKtvPToolBar::SaveResetOriginalState(CKtvPRegistry& reg)
{
    return ktvbarstate::WriteButtonList(reg, ktvbarstate::kOrigResetItemsValue, m_OrigResetButtons);
}

BOOL CKtvPToolBar::LoadResetOriginalState(CKtvPRegistry& reg)
{
    CObList lstStored;
    // Only a list that is read and non-empty replaces m_OrigResetButtons. The add-then-RemoveAll
    // moves ownership of the buttons, so the delete below does not free them. The result is always
    // TRUE.
    if (ktvbarstate::ReadButtonList(reg, ktvbarstate::kOrigResetItemsValue, lstStored) && !lstStored.IsEmpty()) {
        ktvbarstate::DeleteListedButtons(m_OrigResetButtons);
        m_OrigResetButtons.AddTail(&lstStored);
        lstStored.RemoveAll();
    }
    ktvbarstate::DeleteListedButtons(lstStored);
    return TRUE;
}

void CKtvPToolBar::OnResetPrompt()
{
    CString strName;
    if (GetSafeHwnd() != nullptr)
        GetWindowText(strName);
    // The name is trimmed, and an empty name falls back to the untitled string.
    strName.Trim();
    if (strName.IsEmpty())
        strName.LoadString(IDS_KTVP_UNTITLED);

    CString strTemplate;
    strTemplate.LoadString(IDS_KTVP_RESET_TOOLBAR_PROMPT);
    CString strPrompt;
    strPrompt.Format(strTemplate, (LPCTSTR)strName);

    CString strCaption = AfxGetApp() != nullptr ? CString(AfxGetApp()->m_pszAppName) : CString();
    // The message box has no owner window, and the bar is restored only on OK.
    if (::MessageBox(nullptr, strPrompt, strCaption, MB_ICONWARNING | MB_OKCANCEL) == IDOK)
        RestoreOriginalState();
}

BOOL CKtvPToolBar::SaveParameters(LPCTSTR lpszProfileName)
{
    CKtvPRegistryFactory factory;
    CKtvPRegistry& reg = factory.Create(FALSE, FALSE);
    if (!reg.CreateKey(ktvbarstate::ParametersKey(lpszProfileName)))
        return FALSE;

    // The && chain stops at the first failed write, so none of the later values are written.
    return reg.Write(_T("Tooltips"), m_bShowTooltips) && reg.Write(_T("ShortcutKeys"), m_bShowShortcutKeys) &&
           reg.Write(_T("LargeIcons"), m_bLargeIcons) &&
           reg.Write(_T("MenuAnimation"), CKtvPPopupMenu::m_nAnimationType) &&
           reg.Write(_T("RecentlyUsedMenus"), CKtvPMenuBar::m_bRecentlyUsedMenus) &&
           reg.Write(_T("MenuShadows"), CKtvPMenuBar::m_bMenuShadows) &&
           reg.Write(_T("ShowAllMenusAfterDelay"), CKtvPMenuBar::m_bShowAllMenusAfterDelay) &&
           reg.Write(_T("Look2000"), CKtvPVisualManager::GetInstance()->IsLook2000()) &&
           reg.Write(_T("CommandsUsage"), m_UsageCount);
}

BOOL CKtvPToolBar::LoadParameters(LPCTSTR lpszProfileName)
{
    CKtvPRegistryFactory factory;
    CKtvPRegistry& reg = factory.Create(FALSE, TRUE);
    if (!reg.Open(ktvbarstate::ParametersKey(lpszProfileName)))
        return FALSE;

    // Every value keeps its current setting unless the key gives a new one,
    // so a partial key changes only what it holds.
    BOOL bAllRead = TRUE;
    // Each value is written back only when its read succeeds. Any miss makes the overall result
    // FALSE.
    auto readInto = [&reg, &bAllRead](LPCTSTR lpszName, int& nTarget) {
        int nValue = 0;
        if (reg.Read(lpszName, nValue))
            nTarget = nValue;
        else
            bAllRead = FALSE;
    };

    // The animation type and Look2000 are read into locals and applied at the end through their
    // setters, using the current value when a read fails.
    int nAnimation = CKtvPPopupMenu::m_nAnimationType;
    int bLook2000 = CKtvPVisualManager::GetInstance()->IsLook2000();
    readInto(_T("Tooltips"), m_bShowTooltips);
    readInto(_T("ShortcutKeys"), m_bShowShortcutKeys);
    readInto(_T("LargeIcons"), m_bLargeIcons);
    readInto(_T("MenuAnimation"), nAnimation);
    readInto(_T("RecentlyUsedMenus"), CKtvPMenuBar::m_bRecentlyUsedMenus);
    readInto(_T("MenuShadows"), CKtvPMenuBar::m_bMenuShadows);
    readInto(_T("ShowAllMenusAfterDelay"), CKtvPMenuBar::m_bShowAllMenusAfterDelay);
    readInto(_T("Look2000"), bLook2000);

    // The usage counts are read into a copy, so a damaged value leaves them as they were.
    CKtvPCommandUsage usage;
    // The read copy replaces the usage table entry by entry, together with the total.
    if (reg.Read(_T("CommandsUsage"), usage)) {
        m_UsageCount.m_CommandsUsage.RemoveAll();
        for (POSITION pos = usage.m_CommandsUsage.GetStartPosition(); pos != nullptr;) {
            UINT uiCmd = 0;
            UINT nCount = 0;
            usage.m_CommandsUsage.GetNextAssoc(pos, uiCmd, nCount);
            m_UsageCount.m_CommandsUsage.SetAt(uiCmd, nCount);
        }
        m_UsageCount.m_nTotalUsage = usage.m_nTotalUsage;
    } else {
        bAllRead = FALSE;
    }

    CKtvPPopupMenu::m_nAnimationType = nAnimation;
    SetLargeIcons(m_bLargeIcons);
    CKtvPVisualManager::GetInstance()->SetLook2000(bLook2000);
    // FALSE when any value was missing, even though the values that were present have been
    // applied.
    return bAllRead;
}

BOOL CKtvPToolBar::LoadLargeIconsState(LPCTSTR lpszProfileName)
{
    CKtvPRegistryFactory factory;
    CKtvPRegistry& reg = factory.Create(FALSE, TRUE);
    if (!reg.Open(ktvbarstate::ParametersKey(lpszProfileName)))
        return FALSE;
    int bLargeIcons = 0;
    if (!reg.Read(_T("LargeIcons"), bLargeIcons))
        return FALSE;
    // Only the member is set; SetLargeIcons is not called here.
    m_bLargeIcons = bLargeIcons;
    return TRUE;
}
