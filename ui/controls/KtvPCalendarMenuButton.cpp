/*
 * Provides a toolbar drop-down button that opens a calendar popup for a command, and keeps one
 * date per command ID in the static map m_CalendarsByCmd. A new or loaded button takes its date
 * from that map or from another button of the same command. SetDate writes the map and, when
 * asked, pushes the date to every other calendar button and every CKtvPCalendarBar of that
 * command. CCalendarPopup hosts a calendar bar built from the button's date and command. Torn off,
 * it becomes a floating CKtvPCalendarBar bound to the parent button's command.
 */
#include "ui/controls/KtvPCalendarMenuButton.h"

#include "ui/commandbars/KtvPCommandManager.h"
#include "ui/commandbars/KtvPMenuBar.h"
#include "ui/commandbars/KtvPToolBar.h"

// --- CKtvPCalendarMenuButton -----------------------------------------------------------------------

// Serialisable: it sits on toolbars whose buttons are stored by class.
IMPLEMENT_SERIAL(CKtvPCalendarMenuButton, CKtvPToolbarMenuButton, VERSIONABLE_SCHEMA | 1)

CMap<UINT, UINT, COleDateTime, const COleDateTime&> CKtvPCalendarMenuButton::m_CalendarsByCmd;

// A button made by serialisation starts at the current time; Serialize may then replace it with
// the date of another button of the same command.
CKtvPCalendarMenuButton::CKtvPCalendarMenuButton()
    : m_Calendar(COleDateTime::GetCurrentTime()), m_nMonths(-1), m_nWeeks(-1), m_nWeekStart(-1), m_nFlags(0)
{
}

// GetCommandDate gives a default-constructed date when no button of this command has stored one
// yet.
CKtvPCalendarMenuButton::CKtvPCalendarMenuButton(UINT uiCmdID, LPCTSTR lpszText)
    : CKtvPToolbarMenuButton(uiCmdID, nullptr, GetCmdImage(uiCmdID, FALSE), lpszText, FALSE),
      m_Calendar(GetCommandDate(uiCmdID)),
      m_nMonths(-1),
      m_nWeeks(-1),
      m_nWeekStart(-1),
      m_nFlags(0)
{
}

CKtvPCalendarMenuButton::~CKtvPCalendarMenuButton() = default;

// The four kept numbers follow the menu button's data. A loaded button joins
// the date its command already shows on another bar.
void CKtvPCalendarMenuButton::Serialize(CArchive& ar)
{
    // The base data comes first, so the four numbers must be read back in the order they were
    // written.
    CKtvPToolbarMenuButton::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nMonths << m_nWeeks << m_nWeekStart << m_nFlags;
        return;
    }
    ar >> m_nMonths >> m_nWeeks >> m_nWeekStart >> m_nFlags;
    // The date itself is not in the archive. With no other calendar button of this command, the
    // button keeps the date its constructor chose.
    CObList lstButtons;
    CKtvPToolBar::GetCommandButtons(m_nID, lstButtons);
    for (POSITION pos = lstButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pOther = dynamic_cast<CKtvPCalendarMenuButton*>((CObject*)lstButtons.GetNext(pos));
        if (pOther != nullptr && pOther != this) {
            m_Calendar = pOther->m_Calendar;
            break;
        }
    }
}

void CKtvPCalendarMenuButton::CopyFrom(const CKtvPToolbarButton& src)
{
    CKtvPToolbarMenuButton::CopyFrom(src);
    const auto* pSrc = dynamic_cast<const CKtvPCalendarMenuButton*>(&src);
    if (pSrc == nullptr)
        return;
    m_Calendar = pSrc->m_Calendar;
    // Recording the source's date under its command ID means buttons constructed later for that ID
    // start with the same date.
    m_CalendarsByCmd.SetAt(pSrc->m_nID, pSrc->m_Calendar);
    m_nMonths = pSrc->m_nMonths;
    m_nWeeks = pSrc->m_nWeeks;
    m_nWeekStart = pSrc->m_nWeekStart;
    m_nFlags = pSrc->m_nFlags;
}

// Drawn as any drop-down menu button: a menu item inside menus, else a
// button with its arrow part.
void CKtvPCalendarMenuButton::OnDraw(CDC* pDC, const CRect& rect, CKtvPToolBarImages* pImages, BOOL bHorz,
                                     BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder,
                                     BOOL bGrayDisabledButtons)
{
    // The arrow is forced on only for the base drawing, and the stored flag is restored
    // afterwards. The button always shows its drop-down arrow without changing what it keeps.
    const BOOL bShowArrow = m_bShowArrow;
    m_bShowArrow = TRUE;
    CKtvPToolbarMenuButton::OnDraw(pDC, rect, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder,
                                   bGrayDisabledButtons);
    m_bShowArrow = bShowArrow;
}

// A click opens the calendar, or closes it when it is open.
BOOL CKtvPCalendarMenuButton::OnClick(CWnd* pWnd, BOOL bDelay)
{
    // The flag is cleared before toggling so the base state does not treat this click as one on an
    // open menu.
    m_bClickedOnMenu = FALSE;

    return ToggleMenu(pWnd, bDelay, TRUE, 4);
}

void CKtvPCalendarMenuButton::OnChangeParentWnd(CWnd* pWndParent)
{
    CKtvPToolbarMenuButton::OnChangeParentWnd(pWndParent);
    ShowAsPickerOn(pWndParent);
}

// Listed without the command's own image.
int CKtvPCalendarMenuButton::OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected)
{
    return DrawOnCustomizeListWithoutImage(pDC, rect, bSelected);
}

CKtvPPopupMenu* CKtvPCalendarMenuButton::CreatePopupMenu()
{
    // A popup created while the toolbars are being customised fails in OnCreate, because
    // m_bEnabledInCustomizeMode is FALSE here.
    auto* pPopup = new CCalendarPopup(m_Calendar, m_nID);
    pPopup->m_bEnabledInCustomizeMode = FALSE;
    return pPopup;
}

// The date becomes the command's: with bNotify every other button and every
// calendar of the command shows it too.
void CKtvPCalendarMenuButton::SetDate(const COleDateTime& date, BOOL bNotify)
{
    // The member and the map are written before the redraw, so the repainted button and any later
    // lookup both see the new date.
    m_Calendar = date;
    m_CalendarsByCmd.SetAt(m_nID, date);
    if (m_pWndParent != nullptr && m_pWndParent->GetSafeHwnd() != nullptr)
        m_pWndParent->InvalidateRect(m_rect);
    if (!bNotify)
        return;

    CObList lstButtons;
    CKtvPToolBar::GetCommandButtons(m_nID, lstButtons);
    for (POSITION pos = lstButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pOther = dynamic_cast<CKtvPCalendarMenuButton*>((CObject*)lstButtons.GetNext(pos));
        if (pOther != nullptr && pOther != this)
            pOther->SetDate(date, FALSE);
    }
    // Calendar bars are found among all toolbars by the command they show, so a torn-off calendar
    // of this command follows the change.
    for (POSITION pos = CKtvPToolBar::GetAllToolbars().GetHeadPosition(); pos != nullptr;) {
        auto* pBar = dynamic_cast<CKtvPCalendarBar*>((CObject*)CKtvPToolBar::GetAllToolbars().GetNext(pos));
        if (pBar != nullptr && pBar->GetCommandID() == m_nID)
            pBar->SetDate(date);
    }
}

COleDateTime CKtvPCalendarMenuButton::GetCommandDate(UINT uiCmdID)
{
    COleDateTime date;
    // A command with no entry gives a default-constructed date rather than a failure.
    if (!m_CalendarsByCmd.Lookup(uiCmdID, date))
        return COleDateTime();
    return date;
}

// --- CCalendarPopup --------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CCalendarPopup, CKtvPPopupMenu)

BEGIN_MESSAGE_MAP(CCalendarPopup, CKtvPPopupMenu)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CCalendarPopup::CCalendarPopup(const COleDateTime& date, UINT uiCommandID)
    : m_wndCalendarBar(date, uiCommandID, nullptr), m_bEnabledInCustomizeMode(FALSE)
{
}

// Command ID 0: this popup's bar belongs to a date-time control, not to a toolbar command.
CCalendarPopup::CCalendarPopup(const COleDateTime& date, CKtvPDateTimeCtrl* pOwnerCtrl)
    : m_wndCalendarBar(date, 0, pOwnerCtrl), m_bEnabledInCustomizeMode(FALSE)
{
}

CCalendarPopup::~CCalendarPopup() = default;

BOOL CCalendarPopup::Create(CWnd* pWndParent, int x, int y, HMENU hMenu, BOOL, BOOL bOwnMessage)
{
    // The fifth argument is ignored and TRUE is always passed on.
    return CKtvPPopupMenu::Create(pWndParent, x, y, hMenu, TRUE, bOwnMessage);
}

// A torn-off calendar floats as a toolbar of the parent button's command.
CKtvPControlBar* CCalendarPopup::CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCTSTR lpszName)
{
    // Only a popup opened from a calendar button can be torn off; otherwise, or without a main
    // frame, nothing is created.
    auto* pButton = dynamic_cast<CKtvPCalendarMenuButton*>(m_pParentButton);
    if (pButton == nullptr || pWndMain == nullptr)
        return nullptr;
    auto* pBar = new CKtvPCalendarBar(m_wndCalendarBar, pButton->m_nID, FALSE);
    // If window creation fails, the bar is deleted here and null is returned, so the caller never
    // gets a bar without a window.
    if (!pBar->CreateEx(pWndMain, 0x50402808, uiID, FALSE)) {
        delete pBar;
        return nullptr;
    }
    pBar->SetWindowText(lpszName);
    pBar->SetBarStyle(pBar->GetBarStyle() | 0x30);
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    return pBar;
}

int CCalendarPopup::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Opening is refused while the toolbars are customised, unless the popup was enabled for that
    // mode.
    const BOOL bCustomize = CKtvPToolBar::m_bCustomizeMode;
    if (bCustomize && !m_bEnabledInCustomizeMode)
        return -1;
    // The mini-frame's creation is called directly instead of the popup menu's; the calendar bar
    // below takes the place of a menu bar.
    if (CMiniFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;

    m_wndCalendarBar.SetStyle(0x18);
    // The two styles differ in one bit, which is left clear when the popup animates outside
    // customise mode.
    const DWORD dwStyle = (m_nAnimationType != NO_ANIMATION && !bCustomize) ? (0x40402808 | 0x30)
                                                                             : (0x50402808 | 0x30);
    if (!m_wndCalendarBar.CreateEx(this, dwStyle, 1, FALSE))
        return -1;

    HWND hwndOwner = ::GetWindow(GetSafeHwnd(), GW_OWNER);
    // Commands from the calendar go to the popup's owner window when there is one, else to its
    // parent.
    m_wndCalendarBar.SetOwner(hwndOwner != nullptr ? CWnd::FromHandle(hwndOwner) : GetParent());
    m_wndCalendarBar.SetBarStyle(m_wndCalendarBar.GetBarStyle() | 0x10);

    CWnd* pParent = GetParent();
    CFrameWnd* pTopFrame = pParent != nullptr ? pParent->GetTopLevelFrame() : nullptr;
    // If activation against the top-level frame fails, creation fails and the popup window is not
    // kept.
    if (!ActivatePopupMenu(pTopFrame, this))
        return -1;
    RecalcLayout(TRUE);
    return 0;
}
