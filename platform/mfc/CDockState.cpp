/*
 * Saves and restores a layout of control bars in the application's profile. Each CControlBarInfo
 * owns one section, "<profile>-Bar<n>", and writes only the values that differ from the defaults
 * its LoadState reads back. CDockState writes a "<profile>-Summary" section holding the bar count
 * and screen size. Bars are numbered by successful saves, so the indexes stay contiguous. Loading
 * walks indexes 0 to Bars-1 and keeps each bar whose BarID is nonzero. LoadState first calls
 * Clear, which empties the bar list and resets the screen size.
 */
#include "platform/mfc/CDockState.h"

#include "platform/mfc/CWinApp.h"
#include "platform/win32/gdi/SystemMetrics.h"

namespace {

CString SummarySection(LPCTSTR lpszProfileName)
{
    CString section;
    section.Format("%s-Summary", lpszProfileName);
    return section;
}

CString BarSection(LPCTSTR lpszProfileName, int nIndex)
{
    CString section;
    section.Format("%s-Bar%d", lpszProfileName, nIndex);
    return section;
}

CSize CurrentScreen() { return CSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)); }

}  // namespace

BOOL CControlBarInfo::SaveState(LPCTSTR lpszProfileName, int nIndex) const
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return FALSE;
    const CString section = BarSection(lpszProfileName, nIndex);
    // What an earlier record held there goes first: only set values are written.
    pApp->WriteProfileString(section, nullptr, nullptr);
    // A bar with ID zero writes nothing past the cleared section and answers FALSE, so CDockState
    // gives the next bar this same index.
    if (m_nBarID == 0)
        return FALSE;
    BOOL bOk = pApp->WriteProfileInt(section, "BarID", (int)m_nBarID);
    // Visible loads as TRUE when missing, so only a hidden bar stores it; Horz is stored only for
    // a floating bar, and a docked bar reloads it as TRUE.
    if (!m_bVisible)
        bOk &= pApp->WriteProfileInt(section, "Visible", m_bVisible);
    if (m_bFloating) {
        bOk &= pApp->WriteProfileInt(section, "Horz", m_bHorz);
        bOk &= pApp->WriteProfileInt(section, "Floating", m_bFloating);
    }
    // -1 and 32767 are the defaults LoadState uses, so a value is stored only when it differs; for
    // example, a position of (-1, 40) writes YPos alone.
    if (m_pointPos.x != -1)
        bOk &= pApp->WriteProfileInt(section, "XPos", m_pointPos.x);
    if (m_pointPos.y != -1)
        bOk &= pApp->WriteProfileInt(section, "YPos", m_pointPos.y);
    if (m_nMRUWidth != 32767)
        bOk &= pApp->WriteProfileInt(section, "MRUWidth", (int)m_nMRUWidth);
    // The most-recent dock and float fields are written only while docking, and LoadState reads
    // them back only under the same condition.
    if (m_bDocking) {
        bOk &= pApp->WriteProfileInt(section, "Docking", m_bDocking);
        bOk &= pApp->WriteProfileInt(section, "MRUDockID", (int)m_uMRUDockID);
        bOk &= pApp->WriteProfileInt(section, "MRUDockLeftPos", m_rectMRUDockPos.left);
        bOk &= pApp->WriteProfileInt(section, "MRUDockTopPos", m_rectMRUDockPos.top);
        bOk &= pApp->WriteProfileInt(section, "MRUDockRightPos", m_rectMRUDockPos.right);
        bOk &= pApp->WriteProfileInt(section, "MRUDockBottomPos", m_rectMRUDockPos.bottom);
        bOk &= pApp->WriteProfileInt(section, "MRUFloatStyle", (int)m_dwMRUFloatStyle);
        bOk &= pApp->WriteProfileInt(section, "MRUFloatXPos", m_ptMRUFloatPos.x);
        bOk &= pApp->WriteProfileInt(section, "MRUFloatYPos", m_ptMRUFloatPos.y);
    }
    // The ID list is stored as its count under "Bars", then each ID under "Bar#0", "Bar#1" and so
    // on.
    if (!m_arrBarID.empty()) {
        bOk &= pApp->WriteProfileInt(section, "Bars", (int)m_arrBarID.size());
        for (size_t i = 0; i < m_arrBarID.size(); ++i) {
            CString entry;
            entry.Format("Bar#%d", (int)i);
            bOk &= pApp->WriteProfileInt(section, entry, (int)m_arrBarID[i]);
        }
    }
    return bOk;
}

BOOL CControlBarInfo::LoadState(LPCTSTR lpszProfileName, int nIndex)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return FALSE;
    const CString section = BarSection(lpszProfileName, nIndex);
    // Each default here matches a value SaveState leaves out, so an omitted key reloads as what
    // was saved.
    m_nBarID = pApp->GetProfileInt(section, "BarID", 0);
    m_bVisible = (BOOL)pApp->GetProfileInt(section, "Visible", TRUE);
    m_bHorz = (BOOL)pApp->GetProfileInt(section, "Horz", TRUE);
    m_bFloating = (BOOL)pApp->GetProfileInt(section, "Floating", FALSE);
    m_pointPos = CPoint((int)pApp->GetProfileInt(section, "XPos", -1), (int)pApp->GetProfileInt(section, "YPos", -1));
    m_nMRUWidth = pApp->GetProfileInt(section, "MRUWidth", 32767);
    m_bDocking = (BOOL)pApp->GetProfileInt(section, "Docking", FALSE);
    // When Docking is absent or FALSE, these members keep whatever they held before this call.
    if (m_bDocking) {
        m_uMRUDockID = pApp->GetProfileInt(section, "MRUDockID", 0);
        m_rectMRUDockPos = CRect((int)pApp->GetProfileInt(section, "MRUDockLeftPos", 0),
                                 (int)pApp->GetProfileInt(section, "MRUDockTopPos", 0),
                                 (int)pApp->GetProfileInt(section, "MRUDockRightPos", 0),
                                 (int)pApp->GetProfileInt(section, "MRUDockBottomPos", 0));
        m_dwMRUFloatStyle = pApp->GetProfileInt(section, "MRUFloatStyle", 0);
        m_ptMRUFloatPos = CPoint((int)pApp->GetProfileInt(section, "MRUFloatXPos", 0),
                                 (int)pApp->GetProfileInt(section, "MRUFloatYPos", 0));
    }
    m_arrBarID.clear();
    const int nBars = (int)pApp->GetProfileInt(section, "Bars", 0);
    for (int i = 0; i < nBars; ++i) {
        CString entry;
        entry.Format("Bar#%d", i);
        m_arrBarID.push_back(pApp->GetProfileInt(section, entry, 0));
    }
    // A section without a nonzero BarID answers FALSE, and CDockState::LoadState then drops this
    // bar.
    return m_nBarID != 0;
}

CSize CDockState::GetScreenSize() const
{
    // A zero size, left by Clear or by a summary without ScreenCX and ScreenCY, falls back to the
    // current screen.
    return m_sizeScreen.cx > 0 && m_sizeScreen.cy > 0 ? m_sizeScreen : CurrentScreen();
}

void CDockState::SaveState(LPCTSTR lpszProfileName)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return;
    const CString summary = SummarySection(lpszProfileName);
    // The earlier count is read before the summary is cleared, so stale sections can be removed;
    // for example, 5 earlier bars and 3 saved now clears Bar3 and Bar4.
    const int nEarlier = (int)pApp->GetProfileInt(summary, "Bars", 0);
    pApp->WriteProfileString(summary, nullptr, nullptr);
    int nSaved = 0;
    for (const auto& pInfo : m_arrBarInfo) {
        if (pInfo->SaveState(lpszProfileName, nSaved))
            ++nSaved;
    }
    // Bars an earlier record held beyond this one's go with it.
    for (int i = nSaved; i < nEarlier; ++i)
        pApp->WriteProfileString(BarSection(lpszProfileName, i), nullptr, nullptr);
    const CSize size = GetScreenSize();
    pApp->WriteProfileInt(summary, "Bars", nSaved);
    pApp->WriteProfileInt(summary, "ScreenCX", size.cx);
    pApp->WriteProfileInt(summary, "ScreenCY", size.cy);
}

void CDockState::LoadState(LPCTSTR lpszProfileName)
{
    Clear();
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return;
    const CString summary = SummarySection(lpszProfileName);
    const int nBars = (int)pApp->GetProfileInt(summary, "Bars", 0);
    m_sizeScreen = CSize((int)pApp->GetProfileInt(summary, "ScreenCX", 0), (int)pApp->GetProfileInt(summary, "ScreenCY", 0));
    // Skipped bars leave m_arrBarInfo shorter than nBars.
    for (int i = 0; i < nBars; ++i) {
        auto pInfo = std::make_unique<CControlBarInfo>();
        if (pInfo->LoadState(lpszProfileName, i))
            m_arrBarInfo.push_back(std::move(pInfo));
    }
}

void CDockState::Clear()
{
    m_arrBarInfo.clear();
    m_sizeScreen = CSize(0, 0);
}
