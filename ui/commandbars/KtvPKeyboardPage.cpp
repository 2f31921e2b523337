/*
 * Runs the keyboard page of the customize sheet: an edit that captures a shortcut from raw key
 * messages, helpers that load an owner's accelerator table and list document templates, and a page
 * for viewing, adding and removing shortcuts per command. The page holds a private new[] copy of
 * the selected owner's table in m_lpAccel/m_nAccelSize, and the current-keys items store pointers
 * into that copy, so each swap of the copy goes through ReplaceCopy. Choosing an owner reloads the
 * copy, choosing a category refills the commands, and choosing a command refills its keys. Assign
 * and Remove build a new copy, swap it in and hand it to g_pKeyboardManager.
 */
#include "ui/commandbars/KtvPKeyboardPage.h"

#include <cstring>
#include <vector>

#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CDocManager.h"
#include "platform/mfc/CDocTemplate.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "resources/CustomizeIds.h"
#include "resources/resource.h"
#include "ui/commandbars/KtvPToolbarButton.h"
#include "ui/commandbars/KtvPToolbarCustomize.h"
#include "ui/frames/KtvPCodes.h"
#include "ui/frames/KtvPKeyboardManager.h"

// --- the key-assign edit ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CKtvPKeyAssignEdit, CEdit)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CKtvPKeyAssignEdit::CKtvPKeyAssignEdit() : m_Helper(&m_Accel) {}

CKtvPKeyAssignEdit::~CKtvPKeyAssignEdit() = default;

// Zeroes the modifier bits too and marks the capture undefined. The text is cleared only once the
// window exists, so this can run before the control is created.
void CKtvPKeyAssignEdit::ResetKey()
{
    std::memset(&m_Accel, 0, sizeof(m_Accel));
    m_bIsDefined = FALSE;
    if (GetSafeHwnd() != nullptr)
        SetWindowText(_T(""));
}

// With no key and no FVIRTKEY yet, shows only the held modifiers. Otherwise m_Helper, bound to
// m_Accel in the constructor, formats whatever the capture now holds.
void CKtvPKeyAssignEdit::ShowKey()
{
    CString strKey;
    if (m_Accel.key == 0 && !(m_Accel.fVirt & FVIRTKEY)) {
        // Only modifiers so far: "Ctrl+Shift+", waiting for the key.
        if (m_Accel.fVirt & FCONTROL)
            m_Helper.AddVirtKeyStr(strKey, VK_CONTROL);
        if (m_Accel.fVirt & FSHIFT)
            m_Helper.AddVirtKeyStr(strKey, VK_SHIFT);
        if (m_Accel.fVirt & FALT)
            m_Helper.AddVirtKeyStr(strKey, VK_MENU);
    } else {
        m_Helper.Format(strKey);
    }
    SetWindowText(strKey);
}

// Returning TRUE swallows the message, so keys never reach the edit as typed text and the
// control's text comes only from ShowKey and ResetKey. A click arms the edit and takes focus
// without being passed on.
BOOL CKtvPKeyAssignEdit::PreTranslateMessage(MSG* pMsg)
{
    switch (pMsg->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        m_bIsFocused = TRUE;
        SetFocus();
        return TRUE;
    default:
        break;
    }
    const BOOL bKeyDown = pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN;
    const BOOL bKeyUp = pMsg->message == WM_KEYUP || pMsg->message == WM_SYSKEYUP;
    // Only key messages go further. Bit 30 of lParam, tested next, is the previous-key-state flag,
    // which is set on auto-repeat, so holding the last key of a finished combination does not
    // start a new one.
    if (!bKeyDown && !bKeyUp)
        return CEdit::PreTranslateMessage(pMsg);

    // A new press after a finished combination starts the next one.
    if (bKeyDown && m_bIsDefined && (pMsg->lParam & (1L << 30)) == 0)
        ResetKey();

    const UINT nKey = static_cast<UINT>(pMsg->wParam);
    // Modifiers are tracked only until a key is defined. For example, Ctrl down sets FCONTROL and
    // shows "Ctrl+"; K down then stores 'K', adds FVIRTKEY and ends the capture, so releasing Ctrl
    // afterwards changes nothing.
    if (!m_bIsDefined) {
        BYTE fModifier = 0;
        switch (nKey) {
        case VK_SHIFT:
            fModifier = FSHIFT;
            break;
        case VK_CONTROL:
            fModifier = FCONTROL;
            break;
        case VK_MENU:
            fModifier = FALT;
            break;
        default:
            break;
        }
        if (fModifier != 0) {
            if (bKeyDown)
                m_Accel.fVirt |= fModifier;
            else
                m_Accel.fVirt &= static_cast<BYTE>(~fModifier);
        } else {
            // The first key after the focus came by keyboard (the release of
            // the Tab that moved it here, say) only arms the edit.
            if (!m_bIsFocused) {
                m_bIsFocused = TRUE;
                return TRUE;
            }
            // Only a press makes the key: the release of a key pressed before
            // (or of Esc and Tab, which cleared the edit) adds nothing.
            if (!bKeyDown)
                return TRUE;
            // wParam is the virtual-key code, and FVIRTKEY marks key as such a code rather than a
            // character.
            m_Accel.key = static_cast<WORD>(nKey);
            m_bIsDefined = TRUE;
            m_Accel.fVirt |= FVIRTKEY;
        }
    }

    // A bare Tab or Esc cannot be recorded. Tab clears the capture and goes on to normal handling
    // so dialog navigation still works. Esc clears it and is swallowed, so it never reaches the
    // dialog.
    if ((m_Accel.fVirt & FVIRTKEY) && (m_Accel.fVirt & (FSHIFT | FCONTROL | FALT)) == 0) {
        if (m_Accel.key == VK_TAB) {
            ResetKey();
            return CEdit::PreTranslateMessage(pMsg);
        }
        if (m_Accel.key == VK_ESCAPE) {
            ResetKey();
            return TRUE;
        }
    }
    // SetWindowText raises EN_UPDATE, here and in ResetKey, and the page answers it with
    // OnUpdateNewShortcutKey.
    ShowKey();
    return TRUE;
}

void CKtvPKeyAssignEdit::OnKillFocus(CWnd* pNewWnd)
{
    // When focus later returns by keyboard, the next non-modifier key only re-arms the edit.
    m_bIsFocused = FALSE;
    CEdit::OnKillFocus(pNewWnd);
}

// --- shortcut tables and their owners ----------------------------------------------------------

HICON KtvPLoadAcceleratorOwner(CFrameWnd* pFrame, CMultiDocTemplate* pTemplate, HACCEL& hAccel, LPACCEL& lpAccel,
                               int& nAccelSize)
{
    // Outputs are cleared first so the caller sees null and 0 when the owner has no table. A
    // template takes precedence over the frame. The array is allocated with new[] and belongs to
    // the caller; the page frees it in ReleaseTable.
    hAccel = nullptr;
    lpAccel = nullptr;
    nAccelSize = 0;
    HICON hIcon = nullptr;
    if (pTemplate != nullptr) {
        // The icon shares the template's resource ID and is loaded LR_SHARED, so it is not
        // destroyed here.
        hIcon = static_cast<HICON>(::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(pTemplate->GetResourceID()),
                                               IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
        hAccel = pTemplate->m_hAccelTable;
    } else if (pFrame != nullptr) {
        hIcon = reinterpret_cast<HICON>(::GetClassLongPtr(pFrame->GetSafeHwnd(), GCL_HICON));
        hAccel = pFrame->m_hAccelTable;
    }
    if (hAccel != nullptr) {
        // The first call, with no buffer, returns the entry count. The second call copies the
        // entries, and nAccelSize takes the number actually copied.
        const int nSize = ::CopyAcceleratorTable(hAccel, nullptr, 0);
        if (nSize > 0) {
            lpAccel = new ACCEL[static_cast<size_t>(nSize)];
            nAccelSize = ::CopyAcceleratorTable(hAccel, lpAccel, nSize);
        }
    }
    // An owner without an icon of its own shows the system's application icon.
    return hIcon != nullptr ? hIcon : ::LoadIcon(nullptr, IDI_APPLICATION);
}

// Adds one combo item per multi-document template that has an accelerator table. The item shows
// the template's fileNewName string, and its data points to the template.
void KtvPAddAcceleratorTemplates(CComboBox& wndCombo, BOOL bOncePerResource)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || pApp->m_pDocManager == nullptr)
        return;
    for (POSITION pos = pApp->GetFirstDocTemplatePosition(); pos != nullptr;) {
        auto* pTemplate = dynamic_cast<CMultiDocTemplate*>(pApp->GetNextDocTemplate(pos));
        if (pTemplate == nullptr || pTemplate->m_hAccelTable == nullptr)
            continue;
        BOOL bListed = FALSE;
        // This loop runs only when bOncePerResource is set and stops at the first item with the
        // same resource ID. Items with null data, such as the Default owner, never match.
        for (int i = 0; i < wndCombo.GetCount() && bOncePerResource && !bListed; i++) {
            auto* pListed = static_cast<CMultiDocTemplate*>(wndCombo.GetItemDataPtr(i));
            bListed = pListed != nullptr && pListed->GetResourceID() == pTemplate->GetResourceID();
        }
        if (bListed)
            continue;
        CString strName;
        pTemplate->GetDocString(strName, CDocTemplate::fileNewName);
        const int iItem = wndCombo.AddString(strName);
        wndCombo.SetItemDataPtr(iItem, pTemplate);
    }
}

// --- the page --------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CKtvPKeyboardPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CKtvPKeyboardPage, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_KTVP_KEY_CATEGORY, OnSelchangeCategory)
    ON_LBN_SELCHANGE(IDC_KTVP_KEY_COMMANDS, OnSelchangeCommandsList)
    ON_LBN_SELCHANGE(IDC_KTVP_KEY_CURRENT, OnSelchangeCurrentKeysList)
    ON_CBN_SELCHANGE(IDC_KTVP_KEY_OWNER, OnSelchangeViewType)
    ON_EN_UPDATE(IDC_KTVP_KEY_NEW, OnUpdateNewShortcutKey)
    ON_BN_CLICKED(IDC_KTVP_KEY_ASSIGN, OnAssign)
    ON_BN_CLICKED(IDC_KTVP_KEY_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_KTVP_KEY_RESET_ALL, OnResetAll)
END_MESSAGE_MAP()

namespace {

// The bits that tell two shortcut keys apart; FNOINVERT is not one of them.
constexpr BYTE kKeyboardPageKeyBits = FVIRTKEY | FSHIFT | FCONTROL | FALT;

// Returns null when the parent is not the customize sheet, and every caller checks for that.
CKtvPToolbarCustomize* KeyboardPageSheet(CWnd* pPage)
{
    return dynamic_cast<CKtvPToolbarCustomize*>(pPage->GetParent());
}

}  // namespace

CKtvPKeyboardPage::CKtvPKeyboardPage(CFrameWnd* pParentFrame, BOOL bAutoSet)
    : CPropertyPage(IDD_KTVP_KEYBOARD_PAGE), m_pParentFrame(pParentFrame), m_bAutoSet(bAutoSet)
{
}

CKtvPKeyboardPage::~CKtvPKeyboardPage()
{
    // Frees the table copy. The list boxes are not touched here.
    ReleaseTable();
}

void CKtvPKeyboardPage::ReleaseTable()
{
    // m_pSelEntry is dropped as well, because it points into the array being freed. Callers refill
    // the keys list afterwards, since its items point there too.
    delete[] m_lpAccel;
    m_lpAccel = nullptr;
    m_nAccelSize = 0;
    m_pSelEntry = nullptr;
}

void CKtvPKeyboardPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KTVP_KEY_ASSIGNED_TITLE, m_wndAssignedToTitle);
    DDX_Control(pDX, IDC_KTVP_KEY_NEW, m_wndNewKey);
    DDX_Control(pDX, IDC_KTVP_KEY_OWNER, m_wndViewTypeList);
    DDX_Control(pDX, IDC_KTVP_KEY_ICON, m_wndViewIcon);
    DDX_Control(pDX, IDC_KTVP_KEY_REMOVE, m_wndRemoveButton);
    DDX_Control(pDX, IDC_KTVP_KEY_CURRENT, m_wndCurrentKeysList);
    DDX_Control(pDX, IDC_KTVP_KEY_COMMANDS, m_wndCommandsList);
    DDX_Control(pDX, IDC_KTVP_KEY_CATEGORY, m_wndCategoryList);
    DDX_Control(pDX, IDC_KTVP_KEY_ASSIGN, m_wndAssignButton);
    DDX_Text(pDX, IDC_KTVP_KEY_DESCRIPTION, m_strDescription);
    DDX_Text(pDX, IDC_KTVP_KEY_ASSIGNED_TO, m_strAssignedTo);
}

BOOL CKtvPKeyboardPage::OnInitDialog()
{
    // Order matters. The categories come first, so the command list is filled while no table is
    // loaded yet. The Default owner is added after the templates and selected, so the frame's own
    // table is shown when it has one.
    CPropertyPage::OnInitDialog();

    if (CKtvPToolbarCustomize* pSheet = KeyboardPageSheet(this))
        pSheet->FillCategoriesComboBox(m_wndCategoryList, FALSE);
    m_wndCategoryList.SetCurSel(0);
    OnSelchangeCategory();

    if (m_bAutoSet)
        KtvPAddAcceleratorTemplates(m_wndViewTypeList, TRUE);

    if (m_pParentFrame != nullptr && m_pParentFrame->m_hAccelTable != nullptr) {
        CString strDefault;
        strDefault.LoadString(IDS_KTVP_DEFAULT);
        const int iItem = m_wndViewTypeList.AddString(strDefault);
        m_wndViewTypeList.SetItemDataPtr(iItem, nullptr);
        m_wndViewTypeList.SetCurSel(iItem);
        OnSelchangeViewType();
    }
    // With no Default entry, the first template is chosen. On an empty combo SetCurSel fails, and
    // OnSelchangeViewType then only clears the icon.
    if (m_wndViewTypeList.GetCurSel() < 0) {
        m_wndViewTypeList.SetCurSel(0);
        OnSelchangeViewType();
    }
    return TRUE;
}

void CKtvPKeyboardPage::OnSelchangeCategory()
{
    // Saves the control contents into the members before the lists are rebuilt.
    UpdateData();
    const int iCategory = m_wndCategoryList.GetCurSel();
    if (iCategory < 0)
        return;
    m_wndCommandsList.ResetContent();
    m_wndCurrentKeysList.ResetContent();

    CString strCategory;
    m_wndCategoryList.GetLBText(iCategory, strCategory);
    const BOOL bAllCommands = strCategory == m_strAllCategory;
    // The category's item data, filled by the sheet, is a CObList of toolbar buttons.
    auto* pButtons = static_cast<CObList*>(m_wndCategoryList.GetItemDataPtr(iCategory));
    CKtvPToolbarCustomize* pSheet = KeyboardPageSheet(this);
    if (pButtons != nullptr) {
        for (POSITION pos = pButtons->GetHeadPosition(); pos != nullptr;) {
            auto* pButton = static_cast<CKtvPToolbarButton*>(pButtons->GetNext(pos));
            if (pButton == nullptr || pButton->m_nID == 0 || pButton->m_nID == static_cast<UINT>(-1))
                continue;
            CString strText = pButton->m_strText;
            // The second text is used in the all-commands category, or when the sheet counts more
            // than one entry with this text in the category.
            if (!pButton->m_strSecondText.IsEmpty() &&
                (bAllCommands || (pSheet != nullptr && pSheet->GetCountInCategory(strText, *pButtons) > 1)))
                strText = pButton->m_strSecondText;
            const int iItem = m_wndCommandsList.AddString(strText);
            m_wndCommandsList.SetItemDataPtr(iItem, pButton);
        }
    }
    // The edit stays disabled unless OnSelchangeCommandsList finds a selected command. On an empty
    // list, SetCurSel(0) selects nothing.
    m_wndNewKey.EnableWindow(FALSE);
    m_wndCommandsList.SetCurSel(0);
    OnSelchangeCommandsList();
}

void CKtvPKeyboardPage::OnSelchangeCommandsList()
{
    m_strDescription.Empty();
    m_wndCurrentKeysList.ResetContent();
    // Clears m_pSelEntry and disables Remove before the keys list is refilled.
    OnSelchangeCurrentKeysList();

    const int iCommand = m_wndCommandsList.GetCurSel();
    if (iCommand < 0) {
        m_pSelButton = nullptr;
        m_wndNewKey.EnableWindow(FALSE);
        UpdateData(FALSE);
        return;
    }
    m_pSelButton = static_cast<CKtvPToolbarButton*>(m_wndCommandsList.GetItemDataPtr(iCommand));
    if (m_pSelButton != nullptr) {
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->GetMessageString(m_pSelButton->m_nID, m_strDescription);
        else if (m_pParentFrame != nullptr)
            m_pParentFrame->GetMessageString(m_pSelButton->m_nID, m_strDescription);
        // Every entry in the copy whose cmd equals the button ID is listed, so one command can
        // show several keys.
        for (int i = 0; i < m_nAccelSize; i++) {
            if (m_lpAccel[i].cmd == m_pSelButton->m_nID)
                AddKeyEntry(&m_lpAccel[i]);
        }
    }
    m_wndNewKey.EnableWindow(TRUE);
    UpdateData(FALSE);
}

void CKtvPKeyboardPage::AddKeyEntry(LPACCEL pEntry)
{
    CString strKey;
    CKtvPKeyHelper helper(pEntry);
    helper.Format(strKey);
    const int iItem = m_wndCurrentKeysList.AddString(strKey);
    // The item data points at the entry inside the copy, and OnRemove turns it back into an index.
    m_wndCurrentKeysList.SetItemDataPtr(iItem, pEntry);
}

void CKtvPKeyboardPage::OnSelchangeCurrentKeysList()
{
    const int iKey = m_wndCurrentKeysList.GetCurSel();
    m_pSelEntry = iKey < 0 ? nullptr : static_cast<LPACCEL>(m_wndCurrentKeysList.GetItemDataPtr(iKey));
    m_wndRemoveButton.EnableWindow(m_pSelEntry != nullptr);
}

void CKtvPKeyboardPage::OnSelchangeViewType()
{
    // The old copy is freed before the new owner loads. Null item data stands for Default, and
    // KtvPLoadAcceleratorOwner then falls back to m_pParentFrame's table.
    ReleaseTable();
    m_hAccelTable = nullptr;
    m_pSelTemplate = nullptr;

    const int iOwner = m_wndViewTypeList.GetCurSel();
    if (iOwner < 0) {
        m_wndViewIcon.SetIcon(nullptr);
        return;
    }
    auto* pTemplate = static_cast<CMultiDocTemplate*>(m_wndViewTypeList.GetItemDataPtr(iOwner));
    m_wndViewIcon.SetIcon(KtvPLoadAcceleratorOwner(m_pParentFrame, pTemplate, m_hAccelTable, m_lpAccel, m_nAccelSize));
    m_pSelTemplate = pTemplate;
    OnSelchangeCommandsList();
}

void CKtvPKeyboardPage::OnUpdateNewShortcutKey()
{
    // Runs on each text change of the capture edit.
    m_strAssignedTo.Empty();
    m_wndAssignedToTitle.ShowWindow(SW_HIDE);
    m_wndAssignButton.EnableWindow(FALSE);

    if (m_wndNewKey.IsKeyDefined()) {
        const ACCEL* pNew = m_wndNewKey.GetAccel();
        BOOL bFound = FALSE;
        // Matching ignores FNOINVERT. For example, the entry {FVIRTKEY|FCONTROL|FNOINVERT, 'K'}
        // matches a captured {FVIRTKEY|FCONTROL, 'K'}. A taken key leaves Assign disabled and
        // shows its command's name.
        for (int i = 0; i < m_nAccelSize && !bFound; i++) {
            const ACCEL& entry = m_lpAccel[i];
            if (entry.key != pNew->key ||
                (entry.fVirt & kKeyboardPageKeyBits) != (pNew->fVirt & kKeyboardPageKeyBits))
                continue;
            bFound = TRUE;
            CKtvPToolbarCustomize* pSheet = KeyboardPageSheet(this);
            LPCTSTR lpszName = pSheet != nullptr ? pSheet->GetCommandName(entry.cmd) : nullptr;
            m_strAssignedTo = lpszName != nullptr ? lpszName : _T("????");
        }
        if (!bFound) {
            m_strAssignedTo.LoadString(IDS_KTVP_UNASSIGNED);
            // Only an unused combination can be assigned, and only while a command is selected.
            m_wndAssignButton.EnableWindow(m_pSelButton != nullptr);
        }
        m_wndAssignedToTitle.ShowWindow(SW_SHOW);
    }
    UpdateData(FALSE);
}

// Takes ownership of lpNew. pOldToNew must hold m_nAccelSize entries, mapping each old index to
// its new one, or to -1 for a dropped entry whose item then gets null data. Items pointing outside
// the old copy are left as they are.
void CKtvPKeyboardPage::ReplaceCopy(LPACCEL lpNew, int nNewSize, const int* pOldToNew)
{
    // The current-keys items point into the copy: move them to the new one.
    for (int i = 0; i < m_wndCurrentKeysList.GetCount(); i++) {
        auto* pEntry = static_cast<LPACCEL>(m_wndCurrentKeysList.GetItemDataPtr(i));
        if (pEntry == nullptr || m_lpAccel == nullptr || pEntry < m_lpAccel || pEntry >= m_lpAccel + m_nAccelSize)
            continue;
        const int iNew = pOldToNew[pEntry - m_lpAccel];
        m_wndCurrentKeysList.SetItemDataPtr(i, iNew < 0 ? nullptr : &lpNew[iNew]);
    }
    delete[] m_lpAccel;
    m_lpAccel = lpNew;
    m_nAccelSize = nNewSize;
    m_pSelEntry = nullptr;
}

BOOL CKtvPKeyboardPage::ApplyTable()
{
    if (g_pKeyboardManager != nullptr &&
        g_pKeyboardManager->UpdateAcceleratorTable(m_pSelTemplate, m_lpAccel, m_nAccelSize, nullptr)) {
        // After a successful update, the handle is read again from the owner.
        m_hAccelTable = m_pSelTemplate != nullptr ? m_pSelTemplate->m_hAccelTable
                        : m_pParentFrame != nullptr ? m_pParentFrame->m_hAccelTable
                                                    : nullptr;
        return TRUE;
    }
    // The keys in force did not change: show them, not the refused copy.
    const int iOwner = m_wndViewTypeList.GetCurSel();
    const int iCommand = m_wndCommandsList.GetCurSel();
    // Reloads the owner's table, which discards the refused copy.
    OnSelchangeViewType();
    m_wndViewTypeList.SetCurSel(iOwner);
    m_wndCommandsList.SetCurSel(iCommand);
    OnSelchangeCommandsList();
    ::MessageBeep(static_cast<UINT>(-1));
    CString strWhy;
    strWhy.LoadString(IDS_KTVP_KEY_TABLE_REFUSED);
    AfxMessageBox(strWhy, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

void CKtvPKeyboardPage::OnAssign()
{
    if (m_pSelButton == nullptr || !m_wndNewKey.IsKeyDefined())
        return;
    ACCEL* pNew = m_wndNewKey.GetAccel();
    // The command ID is written into the edit's own ACCEL before it is copied.
    pNew->cmd = static_cast<WORD>(m_pSelButton->m_nID);

    // The new key goes at the end, so old entries keep their indices and the map is the identity.
    // For example, 12 entries become 13, with the new one at index 12.
    auto* lpCopy = new ACCEL[static_cast<size_t>(m_nAccelSize) + 1];
    std::vector<int> oldToNew(static_cast<size_t>(m_nAccelSize));
    for (int i = 0; i < m_nAccelSize; i++) {
        lpCopy[i] = m_lpAccel[i];
        oldToNew[static_cast<size_t>(i)] = i;
    }
    lpCopy[m_nAccelSize] = *pNew;
    ReplaceCopy(lpCopy, m_nAccelSize + 1, oldToNew.data());

    // On failure ApplyTable has already reloaded the table, so the last index is used only on
    // success.
    if (ApplyTable())
        AddKeyEntry(&m_lpAccel[m_nAccelSize - 1]);
    // Empties the edit. Its EN_UPDATE and the explicit call below hide the assigned-to text.
    m_wndNewKey.ResetKey();
    OnUpdateNewShortcutKey();
    m_wndCommandsList.SetFocus();
}

void CKtvPKeyboardPage::OnRemove()
{
    if (m_pSelEntry == nullptr || m_lpAccel == nullptr)
        return;
    // The index comes from the pointer's distance into the copy.
    const int iRemoved = static_cast<int>(m_pSelEntry - m_lpAccel);
    if (iRemoved < 0 || iRemoved >= m_nAccelSize)
        return;

    // For example, removing index 2 of 5 gives the map {0,1,-1,2,3} and 4 entries. Removing the
    // only entry leaves a null table of size 0.
    LPACCEL lpCopy = m_nAccelSize > 1 ? new ACCEL[static_cast<size_t>(m_nAccelSize) - 1] : nullptr;
    std::vector<int> oldToNew(static_cast<size_t>(m_nAccelSize));
    int j = 0;
    for (int i = 0; i < m_nAccelSize; i++) {
        if (i == iRemoved) {
            oldToNew[static_cast<size_t>(i)] = -1;
            continue;
        }
        lpCopy[j] = m_lpAccel[i];
        oldToNew[static_cast<size_t>(i)] = j++;
    }
    ReplaceCopy(lpCopy, j, oldToNew.data());

    // On success the keys list is rebuilt from the new copy. On failure ApplyTable has already
    // redrawn it.
    if (ApplyTable())
        OnSelchangeCommandsList();
    m_wndCommandsList.SetFocus();
}

void CKtvPKeyboardPage::OnResetAll()
{
    CString strPrompt;
    strPrompt.LoadString(IDS_KTVP_RESET_KEYBOARD_PROMPT);
    if (AfxMessageBox(strPrompt, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The manager is reset first, then the frame is told, then the owner is reloaded so the page
    // shows the restored table.
    if (g_pKeyboardManager != nullptr)
        g_pKeyboardManager->ResetAll();
    if (m_pParentFrame != nullptr)
        m_pParentFrame->SendMessage(KTVM_RESETKEYBOARD, 0, 0);
    OnSelchangeViewType();
    OnSelchangeCommandsList();
}
