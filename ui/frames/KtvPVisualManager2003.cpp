/*
 * Draws the library's bars, menus, tabs, tasks pane, outlook window and small controls with
 * gradients whose colours come from the current visual style. The constructor and
 * OnUpdateSystemColors run the same chain. DetectTheme reads the theme name and sets m_bLunaTheme
 * and m_eScheme. ModifyGlobalColors rewrites the shared bar colours in globalData. The XP base
 * then updates its own colours, and ComputeGradientColors derives every gradient, pen and brush
 * member from all of these. The drawing overrides only read those members. At 8 bits per pixel or
 * fewer, most of them hand the work to CKtvPVisualManagerXP, and only a few colours are reset.
 */
#include "ui/frames/KtvPVisualManager2003.h"

#include <algorithm>

#include "platform/mfc/CDC.h"
#include "ui/commandbars/CustomizeButton.h"
#include "ui/commandbars/KtvPMenuBar.h"
#include "ui/commandbars/KtvPMenuImages.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPPopupMenuBar.h"
#include "ui/commandbars/KtvPStatusBar.h"
#include "ui/controls/KtvPOutlookBarPane.h"
#include "ui/commandbars/KtvPTabbedToolbar.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/commandbars/KtvPToolbarMenuButton.h"
#include "ui/controls/KtvPBaseTabWnd.h"
#include "ui/controls/KtvPButton.h"
#include "ui/controls/KtvPCalculator.h"
#include "ui/controls/KtvPCalendarBar.h"
#include "ui/controls/KtvPCaptionBar.h"
#include "ui/controls/KtvPColorBar.h"
#include "ui/controls/KtvPTabWnd.h"
#include "ui/controls/KtvPTasksPane.h"
#include "ui/docking/KtvPAutoHideButton.h"
#include "ui/docking/KtvPBaseControlBar.h"
#include "ui/docking/KtvPDockingControlBar.h"
#include "ui/frames/KtvPDrawManager.h"
#include "ui/frames/KtvPGlobalData.h"

// Registers the class for run-time creation, with CKtvPVisualManagerXP as its base in the class
// information.
IMPLEMENT_DYNCREATE(CKtvPVisualManager2003, CKtvPVisualManagerXP)

namespace {

using DM = CKtvPDrawManager;

// Short names for the draw manager's helpers, because the colour formulas below nest them several
// levels deep.
COLORREF Scale(COLORREF clr, int nPercent)
{
    return DM::ScaleColor(clr, nPercent);
}

COLORREF Mix(COLORREF clr1, COLORREF clr2, double dblRatio, int k1, int k2)
{
    return DM::SmartMixColors(clr1, clr2, dblRatio, k1, k2);
}

// A draw manager is built on the DC for each call; bHorz is passed through unchanged and picks the
// gradient's direction.
void Gradient(CDC* pDC, const CRect& rect, COLORREF clrFirst, COLORREF clrSecond, BOOL bHorz)
{
    DM dm(*pDC);
    dm.FillGradient(rect, clrFirst, clrSecond, bHorz);
}

// A null bar counts as not sitting on a dialog.
BOOL IsBarOnDialog(const CKtvPBaseControlBar* pBar)
{
    return pBar != nullptr && pBar->IsDialogControl();
}

// A null bar counts as horizontal, so callers that have no bar lay out as for a horizontal
// toolbar.
BOOL IsHorizontalBar(const CKtvPBaseControlBar* pBar)
{
    return pBar == nullptr || (pBar->GetCurrentAlignment() & CBRS_ORIENT_HORZ) != 0;
}

}  // namespace

// m_clrMenuItemHighlight starts at (COLORREF)-1, the "no colour" mark that the non-Luna path also
// uses; every other colour starts at 0 and is filled in by the calls at the end.
CKtvPVisualManager2003::CKtvPVisualManager2003()
    : CKtvPVisualManagerXP(FALSE),
      m_clrBarGradient1(0),
      m_clrBarGradient2(0),
      m_clrToolBarGradient1(0),
      m_clrToolBarGradient2(0),
      m_clrToolBarGradientVert1(0),
      m_clrToolBarGradientVert2(0),
      m_clrCustomizeButtonGradient1(0),
      m_clrCustomizeButtonGradient2(0),
      m_clrToolBarBottomLine(0),
      m_clrToolBarCorner1(0),
      m_clrToolBarCorner2(0),
      m_clrMenuItemHighlight((COLORREF)-1),
      m_clrHighlightGradient1(0),
      m_clrHighlightGradient2(0),
      m_clrHighlightDnGradient1(0),
      m_clrHighlightDnGradient2(0),
      m_clrHighlightCheckedGradient1(0),
      m_clrHighlightCheckedGradient2(0),
      m_clrToolBarGripper(0),
      m_clrCaptionBarGradient1(0),
      m_clrCaptionBarGradient2(0),
      m_clrTaskPaneGradient1(0),
      m_clrTaskPaneGradient2(0),
      m_clrTaskGroupCaptionGradient1(0),
      m_clrTaskGroupCaptionGradient2(0),
      m_clrTaskGroupSpecialGradient1(0),
      m_clrTaskGroupSpecialGradient2(0),
      m_clrTaskGroupInteriorGradient1(0),
      m_clrTaskGroupInteriorGradient2(0),
      m_clrTaskGroupBorder(0),
      m_bLunaTheme(FALSE)
{
    m_nMenuShadowDepth = 3;
    m_bShadowHotImages = FALSE;
    m_bFadeImages = FALSE;
    m_nTasksMarginY = 8;
    m_nTasksMarginX = 8;
    m_nTasksGroupGapY = 8;
    m_nTasksGroupCaptionHeight = 18;
    m_nTasksGroupCaptionIndentX = 3;
    m_nTasksGroupCaptionIndentY = 3;
    m_nTasksIndentX = 8;
    m_nTasksIconGapX = 5;
    m_nTasksIconGapY = 4;

    // Every colour gets its full-depth value first, so that a manager made at a
    // low colour depth never reads a colour it did not compute.
    DetectTheme();
    // ModifyGlobalColors reads m_bLunaTheme and m_eScheme, so DetectTheme must have run first.
    ModifyGlobalColors();
    // The XP base update runs before ComputeGradientColors, whose non-Luna branch reads base
    // members such as m_clrHighlight and m_clrHighlightDn.
    CKtvPVisualManagerXP::OnUpdateSystemColors();
    // Called here without a colour-depth check, so the full-depth gradients exist even when the
    // display is low colour.
    ComputeGradientColors();
    // Qualified, so this class's version runs; at low colour it resets only a handful of colours
    // and leaves the ones computed just above in place, and at full depth it repeats the whole
    // chain.
    CKtvPVisualManager2003::OnUpdateSystemColors();
}

CKtvPVisualManager2003::~CKtvPVisualManager2003()
{
    m_penSeparatorLight.DeleteObject();
    m_brBarFace.DeleteObject();
    m_penTaskGroupBorder.DeleteObject();
}

// A 256-colour display gives TRUE and a 16-bit one gives FALSE; nearly every drawing override
// below checks this first.
BOOL CKtvPVisualManager2003::IsLowColor() const
{
    return globalData.m_nBitsPerPixel <= 8;
}

// Both the window theme handle and the loaded function are needed; otherwise the classic system
// colour is returned, so without a visual style all derived colours follow the system palette.
COLORREF CKtvPVisualManager2003::ThemedSysColor(int nIndex) const
{
    if (m_winXPTheme.m_hThemeWindow != nullptr && m_winXPTheme.m_pfGetThemeSysColor != nullptr)
        return m_winXPTheme.m_pfGetThemeSysColor(m_winXPTheme.m_hThemeWindow, nIndex);
    return ::GetSysColor(nIndex);
}

// globalData is shared by all of the library's drawing code, so the bar colours and bar-face brush
// set here change every bar's look, not only those drawn by this manager.
void CKtvPVisualManager2003::ModifyGlobalColors()
{
    // The colours are derived from the menu highlight colour only when the Luna style is active
    // and the display has more than 256 colours; every other case takes button colours.
    if (!IsLowColor() && m_bLunaTheme) {
        const COLORREF b = ThemedSysColor(COLOR_MENUHILIGHT);
        COLORREF face;
        // Olive and silver mix the highlight with the window or button-face colour, using the
        // weights given, and blue uses an even mix; ModifyGlobalColors and ComputeGradientColors
        // keep separate copies of these formulas.
        if (m_eScheme == SchemeOlive)
            face = Mix(Scale(b, 120), Mix(b, ThemedSysColor(COLOR_WINDOW), 1, 2, 1), 1, 2, 1);
        else if (m_eScheme == SchemeSilver)
            face = Scale(Mix(Mix(b, ThemedSysColor(COLOR_BTNFACE), 0.75, 2, 1),
                             Mix(b, ThemedSysColor(COLOR_WINDOW), 1.03, 1, 1), 1, 1, 1),
                         95);
        else
            face = Mix(ThemedSysColor(COLOR_MENUHILIGHT), ThemedSysColor(COLOR_WINDOW), 1, 1, 1);
        // The four shades all come from face by the percentages given, so they change together
        // whenever face changes; ComputeGradientColors later overwrites the shadow and dark shadow
        // in the Luna case.
        globalData.clrBarFace = face;
        globalData.clrBarShadow = Scale(face, 70);
        globalData.clrBarHilite = Scale(face, 130);
        globalData.clrBarDkShadow = Scale(face, 50);
        globalData.clrBarLight = Scale(face, 110);
    } else {
        // Without the standard visual style the bars take the button colours of
        // the button theme (the system's when no theme is open).
        auto buttonColor = [this](int nIndex) {
            // Unlike ThemedSysColor, this lambda asks the button theme, not the window theme.
            if (m_winXPTheme.m_hThemeButton != nullptr && m_winXPTheme.m_pfGetThemeSysColor != nullptr)
                return m_winXPTheme.m_pfGetThemeSysColor(m_winXPTheme.m_hThemeButton, nIndex);
            return ::GetSysColor(nIndex);
        };
        globalData.clrBarFace = buttonColor(COLOR_BTNFACE);
        globalData.clrBarShadow = buttonColor(COLOR_BTNSHADOW);
        globalData.clrBarHilite = buttonColor(COLOR_BTNHIGHLIGHT);
        globalData.clrBarDkShadow = buttonColor(COLOR_3DDKSHADOW);
        globalData.clrBarLight = buttonColor(COLOR_3DLIGHT);
    }
    // The MFC brush wrapper cannot create into an object that still holds a handle, so the old
    // brush is released first; this runs on every colour update.
    globalData.brBarFace.DeleteObject();
    globalData.brBarFace.CreateSolidBrush(globalData.clrBarFace);
}

// clr is returned only when the theme call reports S_OK; a null handle, a missing function or a
// failed lookup all fall back to the system colour of the given index.
COLORREF CKtvPVisualManager2003::ThemeColor(HTHEME hTheme, int nPart, int nState, int nProp, int nSysColor) const
{
    // A colour the theme does not give takes the system colour of the same role.
    COLORREF clr = 0;
    if (hTheme != nullptr && m_winXPTheme.m_pfGetThemeColor != nullptr &&
        m_winXPTheme.m_pfGetThemeColor(hTheme, nPart, nState, nProp, &clr) == S_OK)
        return clr;
    return ThemedSysColor(nSysColor);
}

void CKtvPVisualManager2003::DetectTheme()
{
    // The defaults are set before any early return, so a failed lookup leaves a consistent
    // non-Luna, blue-scheme state with an empty colour name.
    m_bLunaTheme = FALSE;
    m_eScheme = SchemeBlue;
    m_strThemeColorName.Empty();
    if (m_winXPTheme.m_pfGetCurrentThemeName == nullptr)
        return;
    WCHAR szFile[256] = {};
    WCHAR szColor[256] = {};
    // The zero-initialised buffers are passed as 255 characters long, which leaves their last
    // element as a terminator.
    if (m_winXPTheme.m_pfGetCurrentThemeName(szFile, 255, szColor, 255, nullptr, 0) != S_OK)
        return;
    // Characters at or above 0x80 become '?', so the ASCII comparisons below still work on names
    // that contain other characters.
    auto narrow = [](const WCHAR* text) {
        CString result;
        for (; *text != 0; ++text)
            result += static_cast<char>(*text < 0x80 ? *text : '?');
        return result;
    };
    m_strThemeColorName = narrow(szColor);
    CString strFile = narrow(szFile);
    // ReverseFind returns -1 when the character is absent, so nSlash stays -1 only when the path
    // has neither separator; for example, "dir\\Luna.msstyles" becomes "Luna.msstyles".
    const int nSlash = std::max(strFile.ReverseFind('\\'), strFile.ReverseFind('/'));
    if (nSlash >= 0)
        strFile = strFile.Mid(nSlash + 1);
    // Only the last extension is removed: "Luna.msstyles" becomes "Luna", and "a.b.c" would become
    // "a.b".
    const int nDot = strFile.ReverseFind('.');
    if (nDot >= 0)
        strFile = strFile.Left(nDot);
    m_bLunaTheme = strFile.CompareNoCase("Luna") == 0;
    if (!m_bLunaTheme)
        return;
    // Any other colour name, including an empty one, keeps the blue scheme set at the top.
    if (m_strThemeColorName.CompareNoCase("homestead") == 0)
        m_eScheme = SchemeOlive;
    else if (m_strThemeColorName.CompareNoCase("metallic") == 0)
        m_eScheme = SchemeSilver;
}

void CKtvPVisualManager2003::ComputeGradientColors()
{
    // The base colour is the menu highlight under Luna and otherwise the bar face that
    // ModifyGlobalColors just set, which is why that call must come first.
    const COLORREF c = m_bLunaTheme ? ThemedSysColor(COLOR_MENUHILIGHT) : globalData.clrBarFace;
    // d is shared by the second bar gradient and, in the blue and silver schemes, by the second
    // toolbar gradient.
    const COLORREF d = Mix(c, ThemedSysColor(COLOR_WINDOW), 1.03, 1, 1);
    if (m_bLunaTheme && m_eScheme == SchemeOlive) {
        m_clrToolBarGradient1 = Scale(c, 120);
        m_clrBarGradient1 = Mix(c, ThemedSysColor(COLOR_BTNFACE), 0.87, 1, 3);
        m_clrToolBarGradient2 = Mix(c, ThemedSysColor(COLOR_WINDOW), 1, 2, 1);
    } else if (m_bLunaTheme && m_eScheme == SchemeSilver) {
        m_clrToolBarGradient1 = Mix(c, ThemedSysColor(COLOR_BTNFACE), 0.75, 2, 1);
        m_clrBarGradient1 = Scale(c, 120);
        m_clrToolBarGradient2 = d;
    } else {
        m_clrToolBarGradient1 = Mix(c, ThemedSysColor(COLOR_BTNFACE), 0.93, 2, 1);
        m_clrBarGradient1 = Mix(c, ThemedSysColor(COLOR_3DLIGHT), 0.99, 2, 1);
        m_clrToolBarGradient2 = d;
    }
    m_clrBarGradient2 = d;
    // Vertical toolbars run from the second horizontal colour to 98% of the first, so their
    // gradient is the horizontal one reversed and darkened slightly.
    m_clrToolBarGradientVert1 = m_clrToolBarGradient2;
    m_clrToolBarGradientVert2 = Scale(m_clrToolBarGradient1, 98);

    COLORREF clrSeparator;
    // The Luna branch reads colours from parts of the button and window themes, and each falls
    // back to the system colour named beside it.
    if (m_bLunaTheme) {
        const HTHEME hButton = m_winXPTheme.m_hThemeButton;
        const COLORREF c1 = ThemeColor(hButton, 1, 0, 3823, COLOR_HIGHLIGHT);
        const COLORREF c2 = ThemeColor(hButton, 2, 0, 3823, COLOR_HIGHLIGHT);
        const COLORREF c3 = ThemeColor(m_winXPTheme.m_hThemeWindow, 18, 0, 3821, COLOR_WINDOW);
        m_clrMenuItemHighlight = Mix(c1, c2, 1.3, 1, 1);
        m_clrHighlightGradient1 = Mix(c1, c3, 1.55, 2, 1);
        m_clrHighlightGradient2 = Mix(c1, c2, 1.03, 2, 1);
        m_clrHighlightDnGradient1 = Mix(c1, c3, 1.03, 1, 2);
        const COLORREF c4 = ThemeColor(hButton, 2, 0, 3822, COLOR_BTNSHADOW);
        m_brFloatToolbarBorder.DeleteObject();
        m_brFloatToolbarBorder.CreateSolidBrush(Mix(c4, c, 0.84, 1, 4));
        m_clrCustomizeButtonGradient1 = Mix(c4, c, 0.63, 1, 3);
        // These two overwrite the globalData shades that ModifyGlobalColors set, so code reading
        // globalData after this call sees the values derived here.
        globalData.clrBarDkShadow = m_clrCustomizeButtonGradient1;
        const COLORREF c5 = ThemeColor(hButton, 1, 5, 3823, COLOR_BTNSHADOW);
        m_clrCustomizeButtonGradient2 = Mix(c5, c, 1.2, 1, 3);
        globalData.clrBarShadow = Mix(c5, c, 1.4, 1, 3);
        m_clrToolBarBottomLine = Scale(m_clrToolBarGradient1, 50);
        m_clrToolBarCorner1 = Scale(m_clrToolBarGradient2, 92);
        m_clrToolBarCorner2 = Scale(m_clrToolBarGradient1, 97);
        m_clrToolBarGripper = Scale(m_clrToolBarGradientVert2, 40);
        clrSeparator = Scale(m_clrToolBarGradientVert2, 81);
        // Menu item borders share the gripper colour, and caption bars reuse the customise
        // button's two colours in swapped order.
        m_clrMenuItemBorder = m_clrToolBarGripper;
        m_clrMenuBorder = Scale(c, 80);
        m_clrCaptionBarGradient2 = m_clrCustomizeButtonGradient1;
        m_clrCaptionBarGradient1 = m_clrCustomizeButtonGradient2;
    } else {
        // The -1 mark tells OnFillHighlightedArea, OnFillCommandsListBackground and
        // OnDrawScrollButton to use m_clrHighlight instead of a menu item colour.
        m_clrMenuItemHighlight = (COLORREF)-1;
        m_clrHighlightGradient1 = m_clrHighlight;
        m_clrHighlightGradient2 = m_clrHighlightDn;
        m_clrHighlightDnGradient1 = Scale(m_clrHighlight, 120);
        m_clrCustomizeButtonGradient1 = globalData.clrBarShadow;
        m_clrCustomizeButtonGradient2 = Scale(globalData.clrBarShadow, 125);
        m_clrToolBarBottomLine = m_clrToolBarGradient1;
        m_clrToolBarCorner2 = m_clrToolBarGradient1;
        m_clrToolBarCorner1 = globalData.clrBarLight;
        m_clrToolBarGripper = globalData.clrBarShadow;
        clrSeparator = globalData.clrBarShadow;
        m_clrCaptionBarGradient1 = globalData.clrBarShadow;
        m_clrCaptionBarGradient2 = globalData.clrBarDkShadow;
    }

    // Shared by both branches: the pressed gradient ends where the hot gradient ends, and the
    // checked gradient ends at 120% of the pressed start colour.
    m_clrHighlightDnGradient2 = m_clrHighlightGradient2;
    m_clrHighlightCheckedGradient1 = m_clrHighlightGradient2;
    m_clrHighlightCheckedGradient2 = Scale(m_clrHighlightDnGradient1, 120);
    // Each GDI object is deleted before it is created again, because this runs again on every
    // system colour change.
    m_brTabBack.DeleteObject();
    m_brTabBack.CreateSolidBrush(m_clrToolBarGradient2);
    m_penSeparatorLight.DeleteObject();
    // The light separator pen uses globalData.clrBarHilite, which neither branch above overwrites.
    m_penSeparatorLight.CreatePen(PS_SOLID, 1, globalData.clrBarHilite);
    m_brBarFace.DeleteObject();
    m_brBarFace.CreateSolidBrush(globalData.clrBarFace);
    m_penSeparator.DeleteObject();
    m_penSeparator.CreatePen(PS_SOLID, 1, clrSeparator);
    m_clrMenuShadowBase = globalData.clrBarFace;

    // Task pane colours come from the explorer-bar theme only under Luna with that theme open;
    // otherwise they are built from the bar and customise-button colours, so the pane matches the
    // toolbars.
    const HTHEME hBar = m_winXPTheme.m_hThemeExplorerBar;
    if (m_bLunaTheme && hBar != nullptr) {
        m_clrTaskPaneGradient2 = ThemeColor(hBar, 0, 0, 3810, COLOR_WINDOW);
        m_clrTaskPaneGradient1 = ThemeColor(hBar, 0, 0, 3811, COLOR_WINDOW);
        m_clrTaskGroupCaptionGradient1 = ThemeColor(hBar, 5, 0, 3802, COLOR_BTNFACE);
        m_clrTaskGroupSpecialGradient1 = ThemeColor(hBar, 12, 0, 3802, COLOR_HIGHLIGHT);
        m_clrTaskGroupSpecialGradient2 = m_clrTaskGroupCaptionGradient1;
        m_clrTaskGroupInteriorGradient1 = ThemeColor(hBar, 5, 0, 3802, COLOR_BTNFACE);
        m_clrTaskGroupInteriorGradient2 = m_clrTaskGroupInteriorGradient1;
        m_clrTaskGroupBorder = ThemeColor(hBar, 5, 0, 3801, COLOR_WINDOW);
        m_clrTaskGroupCaptionGradient2 = m_clrTaskGroupBorder;
    } else {
        m_clrTaskPaneGradient1 = m_clrBarGradient1;
        m_clrTaskGroupCaptionGradient1 = m_clrBarGradient1;
        m_clrTaskPaneGradient2 = m_clrToolBarGradient2;
        m_clrTaskGroupCaptionGradient2 = m_clrToolBarGradient2;
        m_clrTaskGroupSpecialGradient1 = Mix(m_clrCustomizeButtonGradient1, m_clrCustomizeButtonGradient2, 1, 1, 1);
        m_clrTaskGroupSpecialGradient2 = m_clrCustomizeButtonGradient2;
        m_clrTaskGroupInteriorGradient1 = m_clrToolBarGradient2;
        m_clrTaskGroupInteriorGradient2 = m_clrToolBarGradient2;
        m_clrTaskGroupBorder = m_clrToolBarGradient2;
    }
    // The pen is made only after m_clrTaskGroupBorder has its final value from either branch.
    m_penTaskGroupBorder.DeleteObject();
    m_penTaskGroupBorder.CreatePen(PS_SOLID, 1, m_clrTaskGroupBorder);
}

void CKtvPVisualManager2003::OnUpdateSystemColors()
{
    // The theme handles are refreshed before DetectTheme and the colour calls read them; the rest
    // follows the same order as the constructor.
    m_winXPTheme.UpdateSystemColors();
    DetectTheme();
    ModifyGlobalColors();
    CKtvPVisualManagerXP::OnUpdateSystemColors();
    // At full depth the whole gradient set is rebuilt; at low colour ComputeGradientColors is
    // skipped and the gradient members keep what the last full-depth run left.
    if (!IsLowColor()) {
        ComputeGradientColors();
        return;
    }
    // Few colours: only what the operations still draw the 2003 way; the
    // other colours keep their last full-depth values.
    m_clrTaskPaneGradient1 = m_clrTaskPaneGradient2 = globalData.clrWindow;
    // Both ends of each pair get the same colour, so a gradient drawn with them fills solid; for
    // example, the task pane becomes plain window colour.
    m_clrTaskGroupCaptionGradient1 = m_clrTaskGroupCaptionGradient2 = globalData.clrBarFace;
    m_clrTaskGroupSpecialGradient1 = m_clrTaskGroupSpecialGradient2 = globalData.clrBarFace;
    m_clrTaskGroupInteriorGradient1 = m_clrTaskGroupInteriorGradient2 = globalData.clrWindow;
    m_clrTaskGroupBorder = globalData.clrBtnShadow;
    // These stay in use at low colour, because OnDrawCaptionBarBorder and OnDrawCalculatorButton
    // read them without checking the colour depth.
    m_clrToolBarGradient2 = m_clrBarGradient2 = globalData.clrBarLight;
    m_penTaskGroupBorder.DeleteObject();
    m_penTaskGroupBorder.CreatePen(PS_SOLID, 1, m_clrTaskGroupBorder);
}

// TRUE whenever a window theme is open, whether or not it is Luna.
BOOL CKtvPVisualManager2003::IsWinXPThemeAvailable() const
{
    return m_winXPTheme.m_hThemeWindow != nullptr;
}

BOOL CKtvPVisualManager2003::DrawPushButtonWinXP(CDC* pDC, CRect rect, CKtvPButton* pButton, UINT uiState)
{
    return m_winXPTheme.DrawPushButton(pDC, rect, pButton, uiState);
}

BOOL CKtvPVisualManager2003::DrawComboDropButtonWinXP(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
                                                      BOOL bIsHighlighted)
{
    return m_winXPTheme.DrawComboDropButton(pDC, rect, bDisabled, bIsDropped, bIsHighlighted);
}

BOOL CKtvPVisualManager2003::DrawComboBorderWinXP(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
                                                  BOOL bIsHighlighted)
{
    return m_winXPTheme.DrawComboBorder(pDC, rect, bDisabled, bIsDropped, bIsHighlighted);
}

// The theme helper is tried first; when it returns FALSE, the plain CKtvPVisualManager version
// draws the bar, skipping the XP base.
void CKtvPVisualManager2003::OnDrawStatusBarProgress(CDC* pDC, CKtvPStatusBar* pStatusBar, CRect rectProgress,
                                                     int nProgressTotal, int nProgressCurr, COLORREF clrBar,
                                                     COLORREF clrProgressBarDest, COLORREF clrProgressText,
                                                     BOOL bProgressText)
{
    if (m_winXPTheme.DrawStatusBarProgress(pDC, pStatusBar, rectProgress, nProgressTotal, nProgressCurr, clrBar,
                                           clrProgressBarDest, clrProgressText, bProgressText))
        return;
    CKtvPVisualManager::OnDrawStatusBarProgress(pDC, pStatusBar, rectProgress, nProgressTotal, nProgressCurr,
                                                clrBar, clrProgressBarDest, clrProgressText, bProgressText);
}

// OnDrawCustomizeButton uses this as the gap around each glyph; with a glyph 9 pixels tall, the
// arrow strip is 2 * 1 + 9 = 11 pixels.
int CKtvPVisualManager2003::GetToolBarCustomizeButtonMargin() const
{
    return 1;
}

// Pressed buttons keep their content in place rather than shifting it.
BOOL CKtvPVisualManager2003::IsOffsetPressedButton() const
{
    return FALSE;
}

BOOL CKtvPVisualManager2003::IsHighlightOneNoteTabs() const
{
    return TRUE;
}

// --- bars ----------------------------------------------------------------------------------------

void CKtvPVisualManager2003::OnFillBarBackground(CDC* pDC, CKtvPBaseControlBar* pBar, CRect rectClient,
                                                 CRect rectClip, BOOL bNCArea)
{
    // An empty clip means the whole client area; the cases below are checked in order, and the
    // first that matches draws the bar and returns.
    if (rectClip.IsRectEmpty())
        rectClip = rectClient;
    // Rebars and bars inside a rebar get plain button face, even at low colour, because this check
    // comes before the low-colour one.
    if (dynamic_cast<CKtvPReBar*>(pBar) != nullptr ||
        (pBar != nullptr && dynamic_cast<CKtvPReBar*>(pBar->GetParent()) != nullptr)) {
        pDC->FillRect(rectClip, &globalData.brBtnFace);
        return;
    }
    // An outlook pane with a picture of its own shows it here too, as in the XP look.
    const CKtvPOutlookBarPane* pPane = dynamic_cast<CKtvPOutlookBarPane*>(pBar);
    // Low colour, dialog bars, colour bars, calculators, calendars and outlook panes with their
    // own picture all take the XP look.
    if (IsLowColor() || IsBarOnDialog(pBar) || dynamic_cast<CKtvPColorBar*>(pBar) != nullptr ||
        dynamic_cast<CKtvPCalculator*>(pBar) != nullptr || dynamic_cast<CKtvPCalendarBar*>(pBar) != nullptr ||
        (pPane != nullptr && pPane->IsBackgroundTexture())) {
        CKtvPVisualManagerXP::OnFillBarBackground(pDC, pBar, rectClient, rectClip, bNCArea);
        return;
    }
    // Status bars get a flat button-face fill with no gradient.
    if (dynamic_cast<CKtvPStatusBar*>(pBar) != nullptr) {
        pDC->FillRect(rectClip, &globalData.brBtnFace);
        return;
    }
    // The gradient spans rectClient rather than the clip, so a partial repaint matches the rest of
    // the caption bar.
    if (CKtvPCaptionBar* pCaption = dynamic_cast<CKtvPCaptionBar*>(pBar)) {
        // A bar that chose its own background keeps it.
        if (pCaption->m_clrBarBackground != (COLORREF)-1)
            pDC->FillSolidRect(rectClip, pCaption->m_clrBarBackground);
        else
            Gradient(pDC, rectClient, m_clrCaptionBarGradient2, m_clrCaptionBarGradient1, TRUE);
        return;
    }
    // A light menu background, then a gradient under the image column; the column is one pixel
    // short at the top and bottom.
    if (dynamic_cast<CKtvPPopupMenuBar*>(pBar) != nullptr) {
        pDC->FillRect(rectClip, &m_brMenuLight);
        CRect rectColumn = rectClient;
        rectColumn.right = rectColumn.left + MenuImageColumnWidth(pBar);
        rectColumn.DeflateRect(0, 1);
        Gradient(pDC, rectColumn, m_clrToolBarGradient2, m_clrToolBarGradient1, FALSE);
        return;
    }

    // Menu bars derive from the toolbar class but are excluded here, so they take the shared
    // gradient below with the other bars.
    CKtvPToolBar* pToolBar = dynamic_cast<CKtvPToolBar*>(pBar);
    const BOOL bPlainToolBar = pToolBar != nullptr && dynamic_cast<CKtvPMenuBar*>(pBar) == nullptr;
    const BOOL bHorz = IsHorizontalBar(pBar);
    if (!bPlainToolBar) {
        // Other bars share one gradient across the monitor's work area, so
        // neighbouring bars line up.
        // The bar's own corner and the work area's right edge are taken as
        // they are, without converting between client and screen.
        CRect rectFill = rectClient;
        // MONITOR_DEFAULTTONEAREST gives a monitor even for a point off every screen; if
        // GetMonitorInfo still fails, the primary work area is used.
        const CPoint ptCorner(rectClient.right, rectClient.top);
        MONITORINFO mi{};
        mi.cbSize = sizeof(mi);
        CRect rectWork;
        if (::GetMonitorInfo(::MonitorFromPoint(ptCorner, MONITOR_DEFAULTTONEAREST), &mi))
            rectWork = mi.rcWork;
        else
            ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rectWork, 0);
        // Only the right edge is stretched: a bar whose client right edge is 300, on a work area
        // ending at 1920, computes its gradient across 1920 pixels, and only the part inside the
        // bar shows.
        rectFill.right = rectWork.right;
        Gradient(pDC, rectFill, m_clrBarGradient1, m_clrBarGradient2, FALSE);
        return;
    }

    // Horizontal and vertical toolbars use different gradient pairs; see ComputeGradientColors.
    const COLORREF clr1 = bHorz ? m_clrToolBarGradient1 : m_clrToolBarGradientVert1;
    const COLORREF clr2 = bHorz ? m_clrToolBarGradient2 : m_clrToolBarGradientVert2;
    // Only a docked toolbar's non-client pass draws the rounded band below; a floating bar, or any
    // client pass, gets one plain gradient.
    const BOOL bDockedPass = bNCArea && !pBar->IsFloating();
    if (!bDockedPass) {
        // A docked toolbar's client pass also covers its margins.
        CRect rectFill = rectClient;
        // InflateRect with the border rectangle widens each side by the matching border, so the
        // margins match the client fill.
        if (!pBar->IsFloating())
            rectFill.InflateRect(pToolBar->GetBorders());
        Gradient(pDC, rectFill, clr1, clr2, bHorz);
        return;
    }

    // The dock bar behind the toolbar shows at its rounded corners.
    if (CKtvPBaseControlBar* pParent = dynamic_cast<CKtvPBaseControlBar*>(pBar->GetParent())) {
        // The parent's fill is drawn first so that it shows at the corners; the viewport is
        // shifted by the bar's offset inside the parent, so the parent's gradient lands where it
        // would in the parent's own coordinates.
        CRect rectParent;
        pParent->GetClientRect(rectParent);
        CRect rectBar;
        pBar->GetWindowRect(rectBar);
        pParent->ScreenToClient(rectBar);
        const CPoint ptOld = pDC->OffsetViewportOrg(-rectBar.left, -rectBar.top);
        // bNCArea is FALSE in this call, so the parent cannot take the docked-toolbar path again;
        // the origin is restored right after.
        OnFillBarBackground(pDC, pParent, rectParent, rectParent, FALSE);
        pDC->SetViewportOrg(ptOld);
    }
    // The band is one pixel narrower on each side, and the edge columns are filled separately; the
    // left column starts one pixel lower, so the dock bar shows through at that corner.
    CRect rectBand = rectClient;
    rectBand.DeflateRect(1, 0);
    Gradient(pDC, rectBand, clr1, clr2, bHorz);
    Gradient(pDC, CRect(rectClient.left, rectClient.top + 1, rectClient.left + 1, rectClient.bottom), clr1, clr2,
             bHorz);
    Gradient(pDC, CRect(rectClient.right - 1, rectClient.top, rectClient.right, rectClient.bottom), clr1, clr2,
             bHorz);

    const CRect& r = rectClient;
    // Horizontal bars get a bottom line starting two pixels in, plus a gradient down the right
    // edge; vertical bars get a line down the right edge only.
    CPen penLine(PS_SOLID, 1, m_clrToolBarBottomLine);
    CPen* pOldPen = pDC->SelectObject(&penLine);
    if (bHorz) {
        pDC->MoveTo(r.left + 2, r.bottom - 1);
        pDC->LineTo(r.right - 1, r.bottom - 1);
        Gradient(pDC, CRect(r.right - 1, r.top + 1, r.right, r.bottom - 1), m_clrToolBarBottomLine,
                 m_clrToolBarGradient1, TRUE);
    } else {
        pDC->MoveTo(r.right - 1, r.top + 2);
        pDC->LineTo(r.right - 1, r.bottom - 1);
    }
    pDC->SelectObject(pOldPen);
    // Six single pixels soften the corners; for a rectangle (0,0,100,26) they land at (1,0),
    // (0,1), (98,0), (99,1), (1,24) and (98,24).
    pDC->SetPixel(r.left + 1, r.top, m_clrToolBarCorner1);
    pDC->SetPixel(r.left, r.top + 1, m_clrToolBarCorner1);
    pDC->SetPixel(r.right - 2, r.top, m_clrToolBarCorner1);
    pDC->SetPixel(r.right - 1, r.top + 1, m_clrToolBarCorner1);
    pDC->SetPixel(r.left + 1, r.bottom - 2, m_clrToolBarCorner2);
    pDC->SetPixel(r.right - 2, r.bottom - 2, m_clrToolBarCorner2);

    // The customise button is drawn last, on top of the finished background.
    DrawToolBarCustomizeButton(pDC, pToolBar, rectClient, bHorz);
}

void CKtvPVisualManager2003::DrawToolBarCustomizeButton(CDC* pDC, CKtvPToolBar* pToolBar, const CRect& rectClient,
                                                        BOOL bHorz)
{
    // Only the last button is considered, and only when it is a customise button with a non-empty
    // rectangle and m_bExtraValid set.
    const int nCount = pToolBar->GetCount();
    if (nCount <= 0)
        return;
    CCustomizeButton* pButton = dynamic_cast<CCustomizeButton*>(pToolBar->GetButton(nCount - 1));
    if (pButton == nullptr || pButton->m_rect.IsRectEmpty() || !pButton->m_bExtraValid)
        return;
    // The button reaches the toolbar window's outer edge.
    CRect rectWindow;
    pToolBar->GetWindowRect(rectWindow);
    CRect rectButton = pButton->m_rect;
    pToolBar->ClientToScreen(rectButton);
    CRect rect;
    // The area is the button widened to reach the window's outer edge: a button 12 pixels wide
    // that ends 3 pixels short of the window's right edge gives a rectangle 15 pixels wide, ending
    // at rectClient.right.
    if (bHorz) {
        rect.SetRect(rectClient.right - rectButton.Width() - (rectWindow.right - rectButton.right), rectClient.top,
                     rectClient.right, rectClient.bottom);
        // m_sizeExtra stores the gap to the window edge across the bar; OnFillButtonInterior
        // inflates by it so the client pass draws the same shape.
        pButton->m_sizeExtra = CSize(0, rectWindow.bottom - rectButton.bottom);
    } else {
        rect.SetRect(rectClient.left, rectClient.bottom - rectButton.Height() - (rectWindow.bottom - rectButton.bottom),
                     rectClient.right, rectClient.bottom);
        pButton->m_sizeExtra = CSize(rectWindow.right - rectButton.right, 0);
    }
    // Hot or dropped down takes priority over checked or pressed.
    ButtonState state = ButtonsIsRegular;
    if (pToolBar->GetHighlightedButton() == pButton || pButton->IsDroppedDown())
        state = ButtonsIsHighlighted;
    else if (pButton->m_nStyle & (TBBS_CHECKED | TBBS_PRESSED))
        state = ButtonsIsPressed;
    // The arrow is drawn only when m_iCustomizeCmdId is positive, and the more-buttons glyph only
    // when some buttons are hidden.
    OnDrawCustomizeButton(pDC, rect, bHorz, state, pButton->m_iCustomizeCmdId > 0,
                          !pButton->m_lstHiddenButtons.IsEmpty());
}

void CKtvPVisualManager2003::OnDrawCustomizeButton(CDC* pDC, CRect rect, BOOL bHorz, ButtonState state,
                                                   BOOL bDrawCustomizeArrow, BOOL bDrawMoreButtons)
{
    // Any state other than regular, pressed included, uses the hot gradients; k, 90% of c1,
    // colours the corner pixels.
    const BOOL bNormal = state == ButtonsIsRegular;
    const COLORREF c1 = bNormal ? m_clrCustomizeButtonGradient2 : m_clrHighlightGradient1;
    const COLORREF c2 = bNormal ? m_clrCustomizeButtonGradient1 : m_clrHighlightGradient2;
    const COLORREF k = Scale(c1, 90);
    CPen pen1(PS_SOLID, 1, c1);
    CPen pen2(PS_SOLID, 1, c2);
    CPen* pOldPen = pDC->SelectObject(&pen1);
    // Two passes draw a two-pixel edge, each one pixel further in: horizontally the top edge uses
    // c1 and the bottom edge c2, and vertically the left edge uses c2 and the right edge c1.
    for (int i = 0; i < 2; i++) {
        if (bHorz) {
            pDC->SelectObject(&pen1);
            pDC->MoveTo(rect.left + i, rect.top + i);
            pDC->LineTo(rect.right + i - 2, rect.top + i);
            pDC->SetPixel(rect.left + i, rect.top + i, k);
            pDC->SetPixel(rect.right + i - 2, rect.top + i, k);
            const int y = rect.bottom - i - 1;
            pDC->SelectObject(&pen2);
            pDC->MoveTo(rect.left + i, y);
            pDC->LineTo(rect.right + i - 2, y);
            pDC->SetPixel(rect.left + i, y, c1);
            pDC->SetPixel(rect.right + i - 2, y, c1);
        } else {
            pDC->SelectObject(&pen2);
            pDC->MoveTo(rect.left + i, rect.top + i);
            pDC->LineTo(rect.left + i, rect.bottom + i - 2);
            pDC->SetPixel(rect.left + i, rect.top + i, c1);
            pDC->SetPixel(rect.left + i, rect.bottom + i - 2, c1);
            const int x = rect.right - i - 1;
            pDC->SelectObject(&pen1);
            pDC->MoveTo(x, rect.top + i);
            pDC->LineTo(x, rect.bottom + i - 2);
            pDC->SetPixel(x, rect.top + i, k);
            pDC->SetPixel(x, rect.bottom + i - 2, c1);
        }
    }
    pDC->SelectObject(pOldPen);

    // The interior leaves the two long edges and the leading end uncovered, so the edge lines
    // drawn above stay visible.
    CRect rectInside = rect;
    if (bHorz) {
        rectInside.DeflateRect(0, 2);
        rectInside.left += 2;
    } else {
        rectInside.DeflateRect(2, 0);
        rectInside.top += 2;
    }
    Gradient(pDC, rectInside, c2, c1, bHorz);

    const int m = GetToolBarCustomizeButtonMargin();
    const CSize sizeGlyph = CKtvPMenuImages::Size();
    // The arrow sits in a strip at the bottom or right end, 2 * margin + glyph size deep; it is
    // drawn in white one pixel down and right, then in black on top.
    if (bDrawCustomizeArrow) {
        CRect rectArrow = rectInside;
        if (bHorz)
            rectArrow.top = rectArrow.bottom - (2 * m + sizeGlyph.cy);
        else
            rectArrow.left = rectArrow.right - (2 * m + sizeGlyph.cx);
        const int nGlyph = bHorz ? CKtvPMenuImages::IdCustomizeArowDown : CKtvPMenuImages::IdCustomizeArowLeft;
        const CPoint pt = CenteredGlyph(rectArrow, nGlyph);
        CKtvPMenuImages::Draw(pDC, nGlyph, pt + CPoint(1, 1), CKtvPMenuImages::ImageWhite);
        CKtvPMenuImages::Draw(pDC, nGlyph, pt, CKtvPMenuImages::ImageBlack);
    }
    // The more-buttons glyph goes in a strip of the same depth at the opposite end, with its black
    // copy shifted one pixel right.
    if (bDrawMoreButtons) {
        CRect rectMore = rectInside;
        if (bHorz)
            rectMore.bottom = rectMore.top + 2 * m + sizeGlyph.cy;
        else
            rectMore.right = rectMore.left + 2 * m + sizeGlyph.cx;
        const int nGlyph =
            bHorz ? CKtvPMenuImages::IdCustomizeMoreButtonsHorz : CKtvPMenuImages::IdCustomizeMoreButtonsVert;
        const CPoint pt = CenteredGlyph(rectMore, nGlyph);
        CKtvPMenuImages::Draw(pDC, nGlyph, pt + CPoint(1, 1), CKtvPMenuImages::ImageWhite);
        CKtvPMenuImages::Draw(pDC, nGlyph, pt + CPoint(1, 0), CKtvPMenuImages::ImageBlack);
    }
}

void CKtvPVisualManager2003::OnDrawBarBorder(CDC* pDC, CKtvPBaseControlBar* pBar, CRect& rect)
{
    // Dialog bars get the plain CKtvPVisualManager border; at full colour no border is drawn at
    // all, and only low colour uses the XP border.
    if (IsBarOnDialog(pBar)) {
        CKtvPVisualManager::OnDrawBarBorder(pDC, pBar, rect);
        return;
    }
    if (IsLowColor())
        CKtvPVisualManagerXP::OnDrawBarBorder(pDC, pBar, rect);
}

void CKtvPVisualManager2003::OnDrawMenuBorder(CDC* pDC, CKtvPPopupMenu* pMenu, CRect rect)
{
    // A menu hanging from a toolbar's customise button is not joined to it.
    const BOOL bFromCustomize =
        pMenu != nullptr && dynamic_cast<CCustomizeButton*>(pMenu->m_pParentButton) != nullptr;
    // The flag is cleared only for the XP call and restored afterwards, so its value after this
    // method is always what it was before.
    const BOOL bJoin = m_bJoinMenuBorder;
    if (bFromCustomize)
        m_bJoinMenuBorder = FALSE;
    CKtvPVisualManagerXP::OnDrawMenuBorder(pDC, pMenu, rect);
    m_bJoinMenuBorder = bJoin;
}

int CKtvPVisualManager2003::ToolBarBandInset(CKtvPBaseControlBar* pBar, BOOL bHorz)
{
    // Non-toolbars, a null bar included, get no inset.
    const CKtvPToolBar* pToolBar = dynamic_cast<CKtvPToolBar*>(pBar);
    if (pToolBar == nullptr)
        return 0;
    // Locked toolbars use their own sizes; others use the static sizes shared by all toolbars,
    // plus the extra border when the bar allows it.
    CSize sizeButton = pToolBar->m_bLocked ? pToolBar->m_sizeCurButtonLocked : CKtvPToolBar::m_sizeCurButton;
    const CSize sizeImage = pToolBar->m_bLocked ? pToolBar->m_sizeCurImageLocked : CKtvPToolBar::m_sizeCurImage;
    if (pToolBar->IsButtonExtraSizeAvailable())
        sizeButton += CKtvPVisualManager::GetInstance()->GetButtonExtraBorder();
    // Half the slack across the bar: a button 22 pixels tall with a 16-pixel image gives (22 - 16)
    // / 2 = 3; a negative result is clamped to 0.
    const int nHalf = bHorz ? (sizeButton.cy - sizeImage.cy) / 2 : (sizeButton.cx - sizeImage.cx) / 2;
    return std::max(0, nHalf);
}

void CKtvPVisualManager2003::OnDrawBarGripper(CDC* pDC, CRect rectGripper, BOOL bHorz, CKtvPBaseControlBar* pBar)
{
    if (IsBarOnDialog(pBar) || IsLowColor()) {
        CKtvPVisualManagerXP::OnDrawBarGripper(pDC, rectGripper, bHorz, pBar);
        return;
    }
    // The dots go in the last four pixels of the gripper, inset by the toolbar's button slack so
    // they line up with the images.
    CRect rectBand = rectGripper;
    const int nInset = ToolBarBandInset(pBar, bHorz);
    if (bHorz) {
        rectBand.left = rectBand.right - 4;
        rectBand.DeflateRect(0, nInset);
    } else {
        rectBand.top = rectBand.bottom - 4;
        rectBand.DeflateRect(nInset, 0);
    }
    const int nLength = bHorz ? rectBand.Height() : rectBand.Width();
    // Dots are every four pixels, centred: a length of 22 gives (22 - 4) / 4 = 4 dots, starting at
    // (2 + 4) / 2 = 3, so at 3, 7, 11 and 15; lengths under 8 draw nothing.
    const int nDots = (nLength - 4) / 4;
    if (nDots <= 0)
        return;
    const int nFirst = ((nLength - 4) % 4 + 4) / 2;
    for (int i = 0; i < nDots; i++) {
        const int nAlong = nFirst + 4 * i;
        const CPoint pt = bHorz ? CPoint(rectBand.left, rectBand.top + nAlong) : CPoint(rectBand.left + nAlong, rectBand.top);
        // Each dot is a 2x2 square with a highlight copy one pixel down and right, drawn first so
        // the gripper colour sits on top.
        pDC->FillSolidRect(pt.x + 1, pt.y + 1, 2, 2, globalData.clrBtnHilite);
        pDC->FillSolidRect(pt.x, pt.y, 2, 2, m_clrToolBarGripper);
    }
}

void CKtvPVisualManager2003::OnDrawSeparator(CDC* pDC, CKtvPBaseControlBar* pBar, CRect rect, BOOL bIsHoriz)
{
    // Only full-colour toolbars that are neither popup menus nor on a dialog get the two-line
    // separator; everything else takes the XP one.
    if (IsBarOnDialog(pBar) || dynamic_cast<CKtvPPopupMenuBar*>(pBar) != nullptr ||
        dynamic_cast<CKtvPToolBar*>(pBar) == nullptr || IsLowColor()) {
        CKtvPVisualManagerXP::OnDrawSeparator(pDC, pBar, rect, bIsHoriz);
        return;
    }
    const int nInset = ToolBarBandInset(pBar, bIsHoriz);
    CPen* pOldPen = pDC->SelectObject(&m_penSeparator);
    if (bIsHoriz) {
        rect.DeflateRect(0, nInset);
        // The dark line sits one pixel left of centre and the light line one pixel after it: left
        // 10 and right 18 put them at x = 13 and x = 14.
        const int x = (rect.left + rect.right) / 2 - 1;
        pDC->MoveTo(x, rect.top);
        pDC->LineTo(x, rect.bottom - 1);
        pDC->SelectObject(&m_penSeparatorLight);
        pDC->MoveTo(x + 1, rect.top + 1);
        pDC->LineTo(x + 1, rect.bottom);
    } else {
        rect.DeflateRect(nInset, 0);
        const int y = (rect.top + rect.bottom) / 2 - 1;
        pDC->MoveTo(rect.left, y);
        pDC->LineTo(rect.right - 1, y);
        pDC->SelectObject(&m_penSeparatorLight);
        pDC->MoveTo(rect.left + 1, y + 1);
        pDC->LineTo(rect.right, y + 1);
    }
    pDC->SelectObject(pOldPen);
}

COLORREF CKtvPVisualManager2003::OnDrawDockingBarCaption(CDC* pDC, CKtvPDockingControlBar* pBar, BOOL bActive,
                                                         CRect rectCaption, CRect rectButtons)
{
    if (IsLowColor())
        return CKtvPVisualManagerXP::OnDrawDockingBarCaption(pDC, pBar, bActive, rectCaption, rectButtons);
    // Active captions take the hot gradient and inactive ones the toolbar gradient; the bar text
    // colour is returned in both cases, for the caller's text.
    if (bActive)
        Gradient(pDC, rectCaption, m_clrHighlightGradient2, m_clrHighlightGradient1, TRUE);
    else
        Gradient(pDC, rectCaption, m_clrToolBarGradient1, m_clrToolBarGradient2, TRUE);
    return globalData.clrBarText;
}

// --- buttons and controls ---------------------------------------------------------------------------

void CKtvPVisualManager2003::OnDrawComboDropButton(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
                                                   BOOL bIsHighlighted, CKtvPToolbarComboBoxButton* pButton)
{
    if (IsLowColor()) {
        CKtvPVisualManagerXP::OnDrawComboDropButton(pDC, rect, bDisabled, bIsDropped, bIsHighlighted, pButton);
        return;
    }
    // When hot or dropped, the highlight fill gets a one-pixel line on its left in the menu item
    // border colour; otherwise the button gets a toolbar gradient framed in window colour.
    if (bIsDropped || bIsHighlighted) {
        OnFillHighlightedArea(pDC, rect, bIsDropped ? &m_brHighlightDn : &m_brHighlight, nullptr);
        pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), m_clrMenuItemBorder);
    } else {
        Gradient(pDC, rect, m_clrToolBarGradient1, m_clrToolBarGradient2, TRUE);
        FrameIn(pDC, rect, globalData.clrWindow);
    }
    // Grey wins over everything else; white is used only when the button is both dropped and hot.
    const int nState = bDisabled                      ? CKtvPMenuImages::ImageGray
                       : bIsDropped && bIsHighlighted ? CKtvPMenuImages::ImageWhite
                                                      : CKtvPMenuImages::ImageBlack;
    CKtvPMenuImages::Draw(pDC, CKtvPMenuImages::IdArowDown,
                          CenteredGlyph(rect, CKtvPMenuImages::IdArowDown) + CPoint(1, 1), nState);
}

void CKtvPVisualManager2003::OnDrawComboBorder(CDC* pDC, CRect rect, BOOL bDisabled, BOOL bIsDropped,
                                               BOOL bIsHighlighted, CKtvPToolbarComboBoxButton* pButton)
{
    if (IsLowColor()) {
        CKtvPVisualManagerXP::OnDrawComboBorder(pDC, rect, bDisabled, bIsDropped, bIsHighlighted, pButton);
        return;
    }
    // A normal, enabled combo box gets no border here; a disabled one is framed in button shadow,
    // one pixel inside the rectangle.
    if (!bIsDropped && !bIsHighlighted && !bDisabled)
        return;
    rect.DeflateRect(1, 1);
    FrameIn(pDC, rect, bDisabled ? globalData.clrBtnShadow : m_clrMenuItemBorder);
}

void CKtvPVisualManager2003::OnDrawTearOffCaption(CDC* pDC, CRect rect, BOOL bIsActive)
{
    if (IsLowColor()) {
        CKtvPVisualManagerXP::OnDrawTearOffCaption(pDC, rect, bIsActive);
        return;
    }
    // A one-pixel ring of light menu colour stays around the caption; the inner part is hot or bar
    // face.
    pDC->FillRect(rect, &m_brMenuLight);
    rect.DeflateRect(1, 1);
    if (bIsActive)
        OnFillHighlightedArea(pDC, rect, &m_brHighlight, nullptr);
    else
        pDC->FillRect(rect, &m_brBarFace);
    // No bar is passed, so the gripper has no inset and its dots run along the bottom four rows of
    // the caption.
    OnDrawBarGripper(pDC, rect, FALSE, nullptr);
    if (bIsActive)
        FrameIn(pDC, rect, m_clrMenuBorder);
}

void CKtvPVisualManager2003::OnFillButtonInterior(CDC* pDC, CKtvPToolbarButton* pButton, CRect rect,
                                                  ButtonState state)
{
    CCustomizeButton* pCustomize = dynamic_cast<CCustomizeButton*>(pButton);
    // Only customise buttons with m_bExtraValid are drawn here, the same ones
    // DrawToolBarCustomizeButton sizes; all others take the XP fill.
    if (IsLowColor() || pCustomize == nullptr || !pCustomize->m_bExtraValid) {
        CKtvPVisualManagerXP::OnFillButtonInterior(pDC, pButton, rect, state);
        return;
    }
    // Without a parent toolbar the button is drawn as on a horizontal bar.
    CKtvPToolBar* pToolBar = pCustomize->m_pWndParentToolbar;
    // The rectangle is stretched to the toolbar's client edge and then inflated by m_sizeExtra, so
    // it matches the shape drawn in the non-client pass.
    const BOOL bHorz = pToolBar == nullptr || IsHorizontalBar(pToolBar);
    if (pToolBar != nullptr && pToolBar->GetSafeHwnd() != nullptr) {
        CRect rectClient;
        pToolBar->GetClientRect(rectClient);
        if (bHorz)
            rect.right = rectClient.right;
        else
            rect.bottom = rectClient.bottom;
    }
    rect.InflateRect(pCustomize->m_sizeExtra.cx, pCustomize->m_sizeExtra.cy);
    OnDrawCustomizeButton(pDC, rect, bHorz, state, pCustomize->m_iCustomizeCmdId > 0,
                          !pCustomize->m_lstHiddenButtons.IsEmpty());
    // m_bDrawn is cleared after each fill drawn here.
    pCustomize->m_bDrawn = FALSE;
}

void CKtvPVisualManager2003::OnDrawButtonBorder(CDC* pDC, CKtvPToolbarButton* pButton, CRect rect,
                                                ButtonState state)
{
    const CCustomizeButton* pCustomize = dynamic_cast<CCustomizeButton*>(pButton);
    // These buttons get no separate border at full colour, because OnDrawCustomizeButton draws its
    // own edge.
    if (!IsLowColor() && pCustomize != nullptr && pCustomize->m_bExtraValid)
        return;
    CKtvPVisualManagerXP::OnDrawButtonBorder(pDC, pButton, rect, state);
}

void CKtvPVisualManager2003::OnFillHighlightedArea(CDC* pDC, CRect rect, CBrush* pBrush,
                                                   CKtvPToolbarButton* pButton)
{
    // Without Luna, or at low colour, every highlight is a flat fill with the given brush.
    if (!m_bLunaTheme || IsLowColor()) {
        pDC->FillRect(rect, pBrush);
        return;
    }
    // A null button counts as horizontal and not as a menu item.
    const BOOL bHorz = pButton != nullptr ? pButton->m_bHorz : TRUE;
    const BOOL bMenuItem = pButton != nullptr && IsPopupMenuItem(pButton);
    // Hot popup menu items get a solid fill in the menu item colour, when one exists; with the -1
    // mark they fall through to the gradient.
    if (bMenuItem && pBrush == &m_brHighlight && m_clrMenuItemHighlight != (COLORREF)-1) {
        pDC->FillSolidRect(rect, m_clrMenuItemHighlight);
        return;
    }
    COLORREF clr1 = (COLORREF)-1;
    COLORREF clr2 = (COLORREF)-1;
    const CKtvPToolbarMenuButton* pMenuButton = dynamic_cast<CKtvPToolbarMenuButton*>(pButton);
    // A dropped-down toolbar menu button starts with the toolbar gradient; a brush match below
    // replaces it.
    if (pMenuButton != nullptr && !bMenuItem && pMenuButton->IsDroppedDown()) {
        clr1 = m_clrToolBarGradient1;
        clr2 = m_clrToolBarGradient2;
    }
    // The brushes are matched by address, so only this manager's own highlight brushes get
    // gradients; any other brush leaves clr1 at -1 and is used as a flat fill.
    if (pBrush == &m_brHighlight) {
        clr1 = m_clrHighlightGradient2;
        clr2 = m_clrHighlightGradient1;
    } else if (pBrush == &m_brHighlightDn) {
        clr1 = bMenuItem ? m_clrHighlightDnGradient1 : m_clrHighlightDnGradient2;
        clr2 = m_clrHighlightDnGradient1;
    } else if (pBrush == &m_brHighlightChecked) {
        clr1 = bMenuItem ? m_clrHighlightCheckedGradient1 : m_clrHighlightCheckedGradient2;
        clr2 = m_clrHighlightCheckedGradient1;
    }
    if (clr1 == (COLORREF)-1) {
        pDC->FillRect(rect, pBrush);
        return;
    }
    // For example, a pressed toolbar button filled with m_brHighlightDn runs from
    // m_clrHighlightDnGradient2, which equals m_clrHighlightGradient2, to
    // m_clrHighlightDnGradient1.
    Gradient(pDC, rect, clr1, clr2, bHorz);
}

void CKtvPVisualManager2003::OnDrawCaptionBarBorder(CDC* pDC, CKtvPCaptionBar*, CRect rect, COLORREF clrBarBorder,
                                                    BOOL bFlatBorder)
{
    // -1 means no border colour was chosen, and bar face is used.
    pDC->FillSolidRect(rect, clrBarBorder == (COLORREF)-1 ? globalData.clrBarFace : clrBarBorder);
    // The raised edge pairs the second bar gradient colour with the toolbar bottom line colour.
    if (!bFlatBorder)
        pDC->Draw3dRect(rect, m_clrBarGradient2, m_clrToolBarBottomLine);
}

// --- the outlook window ------------------------------------------------------------------------------

void CKtvPVisualManager2003::OnFillOutlookPageButton(CDC* pDC, const CRect& rect, BOOL bIsHighlighted,
                                                     BOOL bIsPressed, COLORREF& clrText)
{
    if (IsLowColor()) {
        CKtvPVisualManagerXP::OnFillOutlookPageButton(pDC, rect, bIsHighlighted, bIsPressed, clrText);
        return;
    }
    // Pressed takes priority over hot; the text colour is always the button text colour at full
    // depth.
    if (bIsPressed)
        Gradient(pDC, rect, m_clrHighlightDnGradient2, m_clrHighlightDnGradient1, TRUE);
    else if (bIsHighlighted)
        Gradient(pDC, rect, m_clrHighlightGradient2, m_clrHighlightGradient1, TRUE);
    else
        Gradient(pDC, rect, m_clrBarGradient1, m_clrBarGradient2, TRUE);
    clrText = globalData.clrBtnText;
}

void CKtvPVisualManager2003::OnDrawOutlookPageButtonBorder(CDC* pDC, CRect& rectBtn, BOOL bIsHighlighted,
                                                           BOOL bIsPressed)
{
    if (IsLowColor()) {
        CKtvPVisualManagerXP::OnDrawOutlookPageButtonBorder(pDC, rectBtn, bIsHighlighted, bIsPressed);
        return;
    }
    // The hot and pressed states do not change the border at full colour.
    pDC->Draw3dRect(rectBtn, globalData.clrBtnHilite, m_clrToolBarGripper);
}

void CKtvPVisualManager2003::OnDrawOutlookBarSplitter(CDC* pDC, CRect rectSplitter)
{
    if (IsLowColor()) {
        CKtvPVisualManagerXP::OnDrawOutlookBarSplitter(pDC, rectSplitter);
        return;
    }
    Gradient(pDC, rectSplitter, m_clrCaptionBarGradient2, m_clrCaptionBarGradient1, TRUE);
    // Ten dots centred in the splitter, each s / 2 pixels square and s pixels apart: a height of 9
    // gives s = 6, 3-pixel dots and a 60-pixel row; heights of 4 or less draw no dots.
    const int s = rectSplitter.Height() - 3;
    const int nDot = s / 2;
    if (nDot <= 0)
        return;
    int x = (rectSplitter.left + rectSplitter.right) / 2 - s * 10 / 2;
    for (int i = 0; i < 10; i++, x += s) {
        pDC->FillSolidRect(x + 1, rectSplitter.top + 3, nDot, nDot, globalData.clrBtnHilite);
        pDC->FillSolidRect(x, rectSplitter.top + 2, nDot, nDot, m_clrToolBarGripper);
    }
}

void CKtvPVisualManager2003::OnFillOutlookBarCaption(CDC* pDC, CRect rectCaption, COLORREF& clrText)
{
    if (IsLowColor()) {
        CKtvPVisualManagerXP::OnFillOutlookBarCaption(pDC, rectCaption, clrText);
        return;
    }
    Gradient(pDC, rectCaption, m_clrCaptionBarGradient2, m_clrCaptionBarGradient1, TRUE);
    // The caption text uses the bar highlight colour over the dark caption gradient.
    clrText = globalData.clrBarHilite;
}

// --- tabs ---------------------------------------------------------------------------------------

void CKtvPVisualManager2003::OnEraseTabsArea(CDC* pDC, CRect rect, CKtvPBaseTabWnd* pTabWnd)
{
    // Dialog tabs get plain button face before any other check, so this also holds at low colour.
    if (pTabWnd != nullptr && pTabWnd->m_bIsDlgControl) {
        pDC->FillRect(rect, &globalData.brBtnFace);
        return;
    }
    if (pTabWnd == nullptr || pTabWnd->IsFlatTabs() || IsLowColor()) {
        CKtvPVisualManagerXP::OnEraseTabsArea(pDC, rect, pTabWnd);
        return;
    }
    const BOOL bTop = pTabWnd->GetLocation() == CKtvPBaseTabWnd::LOCATION_TOP;
    // The gradient is reversed for bottom tabs, so the strip mirrors the top-tab look.
    if (bTop)
        Gradient(pDC, rect, m_clrToolBarGradient2, m_clrToolBarGradient1, TRUE);
    else
        Gradient(pDC, rect, m_clrToolBarGradient1, m_clrToolBarGradient2, TRUE);
    // Slanted tabs also get a two-pixel band in the active tab's colour, white when the tab has
    // none, on the side next to the content.
    if (!pTabWnd->IsSlantedTabs())
        return;
    // The active tab's colour runs along the content side of the strip.
    COLORREF clrActive = pTabWnd->GetTabBkColor(pTabWnd->GetActiveTab());
    if (clrActive == (COLORREF)-1)
        clrActive = RGB(255, 255, 255);
    CRect rectBand = rect;
    if (bTop)
        rectBand.top = rectBand.bottom - 2;
    else
        rectBand.bottom = rectBand.top + 2;
    pDC->FillSolidRect(rectBand, clrActive);
}

void CKtvPVisualManager2003::OnEraseTabsButton(CDC* pDC, CRect rect, CKtvPButton* pButton, CKtvPBaseTabWnd* pWndTab)
{
    if (pWndTab != nullptr && pWndTab->m_bIsDlgControl) {
        pDC->FillRect(rect, &globalData.brBtnFace);
        return;
    }
    if (pWndTab == nullptr || pWndTab->IsFlatTabs() || IsLowColor()) {
        CKtvPVisualManagerXP::OnEraseTabsButton(pDC, rect, pButton, pWndTab);
        return;
    }
    // Only slanted tabs on a CKtvPTabWnd get the handling below; others erase as part of the tab
    // strip.
    CKtvPTabWnd* pTabWnd = dynamic_cast<CKtvPTabWnd*>(pWndTab);
    if (pTabWnd == nullptr || !pTabWnd->IsSlantedTabs()) {
        OnEraseTabsArea(pDC, rect, pWndTab);
        return;
    }
    // Hot buttons take the hot gradient, or the pressed gradient while they are also pushed.
    if (pButton != nullptr && pButton->IsHighlighted()) {
        if (pButton->IsPushed())
            Gradient(pDC, rect, m_clrHighlightDnGradient2, m_clrHighlightDnGradient1, TRUE);
        else
            Gradient(pDC, rect, m_clrHighlightGradient2, m_clrHighlightGradient1, TRUE);
        return;
    }
    // Transparent: the strip behind the button, in the button's coordinates.
    if (pButton == nullptr || pButton->GetSafeHwnd() == nullptr) {
        OnEraseTabsArea(pDC, rect, pWndTab);
        return;
    }
    // The strip is rebuilt in the button's coordinates: the tab window's client area, trimmed to
    // the tab row's outer edge, is mapped onto the button and clipped to it, so the button shows
    // exactly the slice of gradient behind it.
    CRect rectTabs;
    pTabWnd->GetClientRect(rectTabs);
    CRect rectTabArea;
    pTabWnd->GetTabsRect(rectTabArea);
    if (pTabWnd->GetLocation() == CKtvPBaseTabWnd::LOCATION_TOP)
        rectTabs.bottom = rectTabArea.bottom;
    else
        rectTabs.top = rectTabArea.top;
    pTabWnd->MapWindowPoints(pButton, rectTabs);
    // SaveDC and RestoreDC undo the clip added for this one fill.
    const int nSaved = pDC->SaveDC();
    pDC->IntersectClipRect(rect);
    OnEraseTabsArea(pDC, rectTabs, pWndTab);
    pDC->RestoreDC(nSaved);
}

void CKtvPVisualManager2003::GetTabFrameColors(CKtvPBaseTabWnd* pTabWnd, COLORREF& clrDark, COLORREF& clrBlack,
                                               COLORREF& clrHighlight, COLORREF& clrFace, COLORREF& clrDarkShadow,
                                               COLORREF& clrLight, CBrush*& pbrFace, CBrush*& pbrBlack)
{
    CKtvPVisualManagerXP::GetTabFrameColors(pTabWnd, clrDark, clrBlack, clrHighlight, clrFace, clrDarkShadow,
                                            clrLight, pbrFace, pbrBlack);
    // The XP colours stay for slanted tabs and at low colour; other tabs take the bar shades, and
    // a face of white when the active tab has no colour of its own.
    if (pTabWnd == nullptr || pTabWnd->IsSlantedTabs() || IsLowColor())
        return;
    if (pTabWnd->GetTabBkColor(pTabWnd->GetActiveTab()) == (COLORREF)-1)
        clrFace = RGB(255, 255, 255);
    clrDark = globalData.clrBarShadow;
    clrBlack = globalData.clrBarDkShadow;
    clrHighlight = globalData.clrBarLight;
    clrDarkShadow = globalData.clrBarShadow;
    clrLight = globalData.clrBarFace;
}

BOOL CKtvPVisualManager2003::OnEraseTabsFrame(CDC* pDC, CRect rect, CKtvPBaseTabWnd* pTabWnd)
{
    // pTabWnd must not be null here, unlike the erase methods above.
    if (pTabWnd->IsFlatTabs() || IsLowColor())
        return CKtvPVisualManagerXP::OnEraseTabsFrame(pDC, rect, pTabWnd);
    // Without a tab colour, slanted tabs use white and the others use the first bar gradient
    // colour; the frame runs at 45 degrees towards 130% of that colour, reversed for bottom tabs.
    COLORREF f = pTabWnd->GetTabBkColor(pTabWnd->GetActiveTab());
    if (f == (COLORREF)-1)
        f = pTabWnd->IsSlantedTabs() ? RGB(255, 255, 255) : m_clrBarGradient1;
    const COLORREF g = Scale(f, 130);
    DM dm(*pDC);
    if (pTabWnd->GetLocation() == CKtvPBaseTabWnd::LOCATION_TOP)
        dm.FillGradientAngle(rect, f, g, 45);
    else
        dm.FillGradientAngle(rect, g, f, 45);
    return TRUE;
}

void CKtvPVisualManager2003::OnFillTab(CDC* pDC, CRect rectFill, CBrush* pbrFill, int iTab, BOOL bIsActive,
                                       CKtvPBaseTabWnd* pTabWnd)
{
    if (pTabWnd == nullptr || pTabWnd->IsFlatTabs() || IsLowColor()) {
        CKtvPVisualManagerXP::OnFillTab(pDC, rectFill, pbrFill, iTab, bIsActive, pTabWnd);
        return;
    }
    COLORREF h = pTabWnd->GetTabBkColor(iTab);
    // An inactive tab without a colour is not filled at all; an active one uses the first bar
    // gradient colour.
    if (h == (COLORREF)-1) {
        if (!bIsActive)
            return;
        h = m_clrBarGradient1;
    }
    // The fill runs from the tab colour to 150% of it, reversed for bottom tabs.
    if (pTabWnd->GetLocation() == CKtvPBaseTabWnd::LOCATION_TOP)
        Gradient(pDC, rectFill, h, Scale(h, 150), TRUE);
    else
        Gradient(pDC, rectFill, Scale(h, 150), h, TRUE);
}

void CKtvPVisualManager2003::OnDrawTab(CDC* pDC, CRect rectTab, int iTab, BOOL bIsActive, CKtvPBaseTabWnd* pTabWnd)
{
    // pTabWnd must not be null; only slanted tabs at full colour take the custom shape.
    if (!pTabWnd->IsSlantedTabs() || IsLowColor()) {
        CKtvPVisualManagerXP::OnDrawTab(pDC, rectTab, iTab, bIsActive, pTabWnd);
        return;
    }
    DrawOneNoteTab(pDC, rectTab, iTab, bIsActive, pTabWnd);
}

void CKtvPVisualManager2003::DrawOneNoteTab(CDC* pDC, CRect rectTab, int iTab, BOOL bIsActive,
                                            CKtvPBaseTabWnd* pTabWnd)
{
    CRect rectTabs;
    pTabWnd->GetTabsRect(rectTabs);
    // Tabs scrolled out of view are skipped: one starting within 10 pixels of the strip's right
    // edge, or within 10 plus its height for an inactive tab after the first; with the strip's
    // right edge at 300, an inactive second tab at 295 with height 20 gives 325 > 300, so it is
    // not drawn.
    if (rectTabs.right < rectTab.left + 10 + ((iTab > 0 && !bIsActive) ? rectTab.Height() : 0) ||
        rectTabs.left >= rectTab.right - 10)
        return;
    const BOOL bTop = pTabWnd->GetLocation() == CKtvPBaseTabWnd::LOCATION_TOP;
    // Bottom tabs are moved up one pixel before the outline is built.
    if (!bTop)
        rectTab.OffsetRect(0, -1);
    const CRect& r = rectTab;
    const int h = r.Height();

    // The outline is a slanted left side rising over h pixels, a flat top and a rounded top-right
    // corner: for r = (100,0,180,20) the points are (100,20), (102,19), (104,18), (120,2),
    // (124,0), (178,0), (180,2) and (180,20).
    POINT pts[8] = {{r.left, r.bottom},         {r.left + 2, r.bottom - 1}, {r.left + 4, r.bottom - 2},
                    {r.left + h, r.top + 2},     {r.left + h + 4, r.top},    {r.right - 2, r.top},
                    {r.right, r.top + 2},        {r.right, r.bottom}};
    BOOL bCut = FALSE;
    // Points past the strip's right edge are pulled back to it and bCut is noted; bottom tabs are
    // mirrored with y' = top + bottom - y.
    for (POINT& pt : pts) {
        if (pt.x > rectTabs.right) {
            pt.x = rectTabs.right;
            bCut = TRUE;
        }
        if (!bTop)
            pt.y = r.top + r.bottom - pt.y;
    }

    // A hot tab uses the menu item colour; when that is -1, it gets the plain toolbar gradient and
    // not white.
    const BOOL bHot = pTabWnd->GetHighlightedTab() == iTab;
    COLORREF clrTab = bHot ? m_clrMenuItemHighlight : pTabWnd->GetTabBkColor(iTab);
    // An active tab with no colour is white, and any coloured tab runs from its colour to 150% of
    // it; the order is swapped for bottom tabs.
    if (clrTab == (COLORREF)-1 && !bHot && bIsActive)
        clrTab = RGB(255, 255, 255);
    COLORREF clrFill1 = m_clrToolBarGradient1;
    COLORREF clrFill2 = m_clrToolBarGradient2;
    if (clrTab != (COLORREF)-1) {
        clrFill1 = clrTab;
        clrFill2 = Scale(clrTab, 150);
    }
    if (!bTop)
        std::swap(clrFill1, clrFill2);

    const int nSaved = pDC->SaveDC();
    CRgn rgnTab;
    rgnTab.CreatePolygonRgn(pts, 8, WINDING);
    // The fill is clipped to the tab's polygon, and that clip is removed before the outline is
    // drawn.
    pDC->SelectClipRgn(&rgnTab);
    Gradient(pDC, CRect(r.left, bTop ? r.top : r.top + 1, r.right, r.bottom), clrFill1, clrFill2, TRUE);
    pDC->SelectClipRgn(nullptr);

    CRect rectClient;
    pTabWnd->GetClientRect(rectClient);
    // Nothing is drawn left of the strip; for an inactive tab that is neither the first nor the
    // first scrolled tab, its slanted foot, left of r.left + h - 10 (11 for bottom tabs), is kept
    // out of the outline.
    pDC->ExcludeClipRect(CRect(rectClient.left, rectClient.top, rectTabs.left - 1, rectClient.bottom));
    if (!bIsActive && iTab != 0 && iTab != pTabWnd->GetFirstScrolledTab()) {
        CRect rectFoot(rectTabs.left, rectTabs.top, r.left + h - (bTop ? 10 : 11), rectTabs.bottom);
        if (bTop)
            rectFoot.bottom = r.bottom + 1;
        else
            rectFoot.top = r.top - 2;
        pDC->ExcludeClipRect(rectFoot);
    }
    CPen penOutline(PS_SOLID, 1, globalData.clrBarDkShadow);
    CPen* pOldPen = pDC->SelectObject(&penOutline);
    pDC->Polyline(pts, 8);
    // A clipped tab is closed by a vertical line at the strip's edge.
    if (bCut) {
        pDC->MoveTo(rectTabs.right, r.top);
        pDC->LineTo(rectTabs.right, r.bottom);
    }
    // Only top tabs get the inner lines; a hot tab draws them in dark shadow.
    if (bTop)
        DrawSlantedTabInnerLines(pDC, pts, bIsActive, bCut, TRUE,
                                 bHot ? globalData.clrBarDkShadow : globalData.clrBarHilite);
    pDC->SelectObject(pOldPen);

    // An active tab gets a band that joins it to the content area, three pixels past its base for
    // top tabs, limited to the strip and coloured white when the tab has no colour.
    if (bIsActive) {
        CRect rectBand = bTop ? CRect(r.left + 2, r.bottom, r.right + 1, r.bottom + 3)
                              : CRect(r.left + 1, r.top - 1, r.right, r.top + 1);
        rectBand.right = std::min<int>(rectBand.right, rectTabs.right);
        pDC->FillSolidRect(rectBand, clrTab == (COLORREF)-1 ? RGB(255, 255, 255) : clrTab);
    }

    // Top tabs' text starts after the slant and stops a text margin short of the right edge;
    // bottom tabs start four pixels further in; both stop two pixels short of the strip's edge.
    CRect rectContent = r;
    if (bTop) {
        rectContent.left = r.left + h;
        rectContent.right = r.right - CKtvPBaseTabWnd::TAB_TEXT_MARGIN;
    } else {
        rectContent.left = r.left + h + 4;
    }
    rectContent.right = std::min<int>(rectContent.right, rectTabs.right - 2);
    const COLORREF clrText = pTabWnd->GetTabTextColor(iTab);
    // Only inactive tabs with a text colour of their own change the DC's colour, and it is
    // restored after the content is drawn.
    const BOOL bSetText = !bIsActive && clrText != (COLORREF)-1;
    const COLORREF clrOld = bSetText ? pDC->SetTextColor(clrText) : 0;
    OnDrawTabContent(pDC, rectContent, iTab, bIsActive, pTabWnd, (COLORREF)-1);
    if (bSetText)
        pDC->SetTextColor(clrOld);
    // RestoreDC drops the clip changes made since SaveDC; the exclusion after it is made outside
    // that scope, so it stays in effect.
    pDC->RestoreDC(nSaved);
    // Tabs drawn after this one stay behind it.
    pDC->ExcludeClipRect(CRect(r.right, rectTabs.top, rectTabs.right, rectTabs.bottom));
}

// --- menus and lists ------------------------------------------------------------------------------

COLORREF CKtvPVisualManager2003::OnFillCommandsListBackground(CDC* pDC, CRect rect, BOOL bIsSelected)
{
    if (IsLowColor())
        return CKtvPVisualManagerXP::OnFillCommandsListBackground(pDC, rect, bIsSelected);
    // A selected row is filled from x = 0 and framed; white text is returned if any channel is
    // below 129 (RGB(200,128,255) gives white), and black otherwise.
    if (bIsSelected) {
        rect.left = 0;
        const COLORREF clrFill = m_clrMenuItemHighlight == (COLORREF)-1 ? m_clrHighlight : m_clrMenuItemHighlight;
        pDC->FillSolidRect(rect, clrFill);
        FrameIn(pDC, rect, m_clrMenuItemBorder);
        const BOOL bDark = GetRValue(clrFill) < 129 || GetGValue(clrFill) < 129 || GetBValue(clrFill) < 129;
        return bDark ? RGB(255, 255, 255) : RGB(0, 0, 0);
    }
    pDC->FillRect(rect, &m_brMenuLight);
    // An unselected row is light menu colour with a gradient image column: the image width plus
    // the menu image margin plus 2 pixels.
    CRect rectColumn(rect.left, rect.top, rect.left + CKtvPToolBar::GetMenuImageSize().cx + GetMenuImageMargin() + 2,
                     rect.bottom);
    Gradient(pDC, rectColumn, m_clrToolBarGradient2, m_clrToolBarGradient1, FALSE);
    return globalData.clrBarText;
}

int CKtvPVisualManager2003::GetShowAllMenuItemsHeight(CDC* pDC, const CSize& sizeDefault)
{
    // The item is four pixels taller than the plain manager makes it.
    return CKtvPVisualManager::GetShowAllMenuItemsHeight(pDC, sizeDefault) + 4;
}

void CKtvPVisualManager2003::OnDrawShowAllMenuItems(CDC* pDC, CRect rect, ButtonState state)
{
    if (!IsLowColor()) {
        const CPoint ptCenter = rect.CenterPoint();
        DM dm(*pDC);
        // A gradient ring 16 pixels square, offset one pixel right and down from the centre, is
        // drawn first, so the XP drawing lands on top of it; at low colour only the XP drawing is
        // done.
        dm.DrawGradientRing(CRect(ptCenter.x - 7, ptCenter.y - 7, ptCenter.x + 9, ptCenter.y + 9),
                            m_clrToolBarGradient1, m_clrMenuLight, (COLORREF)-1, 45, 8, (COLORREF)-1);
    }
    CKtvPVisualManagerXP::OnDrawShowAllMenuItems(pDC, rect, state);
}

// --- tasks pane ----------------------------------------------------------------------------------

void CKtvPVisualManager2003::OnFillTasksPaneBackground(CDC* pDC, CRect rectWorkArea)
{
    if (IsLowColor()) {
        CKtvPVisualManagerXP::OnFillTasksPaneBackground(pDC, rectWorkArea);
        return;
    }
    // Only this fill uses the task pane gradient pair; at low colour OnUpdateSystemColors sets
    // both ends to window colour.
    Gradient(pDC, rectWorkArea, m_clrTaskPaneGradient1, m_clrTaskPaneGradient2, TRUE);
}

void CKtvPVisualManager2003::OnDrawTasksGroupCaption(CDC* pDC, CKtvPTasksGroup* pGroup, BOOL bIsHighlighted,
                                                     BOOL bIsSelected, BOOL bCanCollapse)
{
    // A null group draws nothing, not even text.
    if (pGroup == nullptr)
        return;
    const CRect& r = pGroup->m_rect;
    // A rounded top-left corner.
    POINT pts[7] = {{r.left, r.bottom},      {r.left, r.top + 4}, {r.left + 1, r.top + 2}, {r.left + 2, r.top + 1},
                          {r.left + 4, r.top},     {r.right, r.top},    {r.right, r.bottom}};
    // The clip to the rounded polygon lasts only for the gradient; RestoreDC removes it before the
    // text.
    const int nSaved = pDC->SaveDC();
    CRgn rgn;
    rgn.CreatePolygonRgn(pts, 7, WINDING);
    pDC->SelectClipRgn(&rgn);
    // Special groups use their own pair; normal captions run from the second caption colour to the
    // first.
    if (pGroup->m_bIsSpecial)
        Gradient(pDC, r, m_clrTaskGroupSpecialGradient1, m_clrTaskGroupSpecialGradient2, FALSE);
    else
        Gradient(pDC, r, m_clrTaskGroupCaptionGradient2, m_clrTaskGroupCaptionGradient1, FALSE);
    pDC->RestoreDC(nSaved);

    // Special groups write their caption in the task group border colour, and others in the
    // highlight colour.
    DrawTasksGroupCaptionText(pDC, pGroup, pGroup->m_bIsSpecial ? m_clrTaskGroupBorder : globalData.clrHilite);
    (void)bIsSelected;
    // The collapse glyph is drawn only for collapsible groups that have a name.
    if (!bCanCollapse || pGroup->m_strName.IsEmpty())
        return;
    const CSize sizeGlyph = CKtvPMenuImages::Size();
    // The glyph's centre is set in from the bottom-right corner by half the caption height: a
    // caption (0,0,200,25) with a 9x9 glyph gives rr = 13 and a box (182,7,191,16); a box that
    // would stick out is not drawn.
    const int rr = (r.Height() + 1) / 2;
    const CRect rectBox(CPoint(std::max<int>(r.left, r.right - (sizeGlyph.cx + 1) / 2 - rr),
                               std::max<int>(r.top, r.bottom - (sizeGlyph.cy + 1) / 2 - rr)),
                        sizeGlyph);
    if (rectBox.right > r.right || rectBox.bottom > r.bottom)
        return;
    if (bIsHighlighted)
        pDC->Draw3dRect(rectBox, globalData.clrWindow, globalData.clrBarShadow);
    CKtvPMenuImages::Draw(pDC, pGroup->m_bIsCollapsed ? CKtvPMenuImages::IdArowDown : CKtvPMenuImages::IdArowUp,
                          rectBox.TopLeft(), CKtvPMenuImages::ImageBlack);
}

void CKtvPVisualManager2003::OnFillTasksGroupInterior(CDC* pDC, CRect rect, BOOL bSpecial)
{
    if (IsLowColor()) {
        CKtvPVisualManagerXP::OnFillTasksGroupInterior(pDC, rect, bSpecial);
        return;
    }
    if (bSpecial)
        Gradient(pDC, rect, m_clrTaskGroupSpecialGradient1, m_clrTaskGroupSpecialGradient2, TRUE);
    else
        Gradient(pDC, rect, m_clrTaskGroupInteriorGradient2, m_clrTaskGroupInteriorGradient1, TRUE);
}

void CKtvPVisualManager2003::OnDrawTasksGroupAreaBorder(CDC* pDC, CRect rect, BOOL, BOOL)
{
    // The four lines close back at the starting corner, which the first segment already drew,
    // since LineTo leaves out only its end pixel.
    CPen* pOldPen = pDC->SelectObject(&m_penTaskGroupBorder);
    pDC->MoveTo(rect.left, rect.top);
    pDC->LineTo(rect.right - 1, rect.top);
    pDC->LineTo(rect.right - 1, rect.bottom - 1);
    pDC->LineTo(rect.left, rect.bottom - 1);
    pDC->LineTo(rect.left, rect.top);
    pDC->SelectObject(pOldPen);
}

void CKtvPVisualManager2003::OnDrawTask(CDC* pDC, CKtvPTask* pTask, CImageList* pIcons, BOOL bIsHighlighted, BOOL)
{
    // Tasks use the separator pen and the highlight colour for their drawing.
    DrawTaskWith(pDC, pTask, pIcons, bIsHighlighted, &m_penSeparator, globalData.clrHilite);
}

void CKtvPVisualManager2003::OnDrawScrollButton(CDC* pDC, CRect rect, int nExtraTop, int nImageID,
                                                BOOL bIsHighlighted)
{
    // The background runs nExtraTop pixels above the button, to cover the gap above it.
    pDC->FillRect(CRect(rect.left, rect.top - nExtraTop, rect.right, rect.bottom), &globalData.brBarFace);
    if (bIsHighlighted) {
        COLORREF clrFill = m_clrMenuItemHighlight == (COLORREF)-1 ? m_clrHighlight : m_clrMenuItemHighlight;
        // A hot button uses the menu item colour, or the base highlight without one, or window
        // colour at low colour; it is framed in the menu item border colour.
        if (IsLowColor())
            clrFill = globalData.clrWindow;
        pDC->FillSolidRect(rect, clrFill);
        FrameIn(pDC, rect, m_clrMenuItemBorder);
    } else {
        FrameIn(pDC, rect, globalData.clrBarShadow);
    }
    CKtvPMenuImages::Draw(pDC, nImageID, CenteredGlyph(rect, nImageID), CKtvPMenuImages::ImageBlack);
}

// --- docking, pop-ups and small controls ---------------------------------------------------------------

void CKtvPVisualManager2003::OnFillAutoHideButtonBackground(CDC* pDC, CRect rect, CKtvPAutoHideButton* pButton)
{
    if (IsLowColor() || pButton == nullptr) {
        CKtvPVisualManagerXP::OnFillAutoHideButtonBackground(pDC, rect, pButton);
        return;
    }
    // The gradient's direction follows the button's orientation; the bar that is active in its
    // group takes the hot gradient, and the others the bar gradient reversed.
    const BOOL bHorz = pButton->IsHorizontal();
    const CKtvPDockingControlBar* pBar = pButton->GetAutoHideWindow();
    if (pBar != nullptr && pBar->IsActiveInGroup())
        Gradient(pDC, rect, m_clrHighlightGradient1, m_clrHighlightGradient2, bHorz);
    else
        Gradient(pDC, rect, m_clrBarGradient2, m_clrBarGradient1, bHorz);
}

void CKtvPVisualManager2003::OnDrawAutoHideButtonBorder(CDC* pDC, CRect rectBounds, CRect rectBorderSize,
                                                        CKtvPAutoHideButton* pButton)
{
    // The XP border is skipped here; the plain manager draws it.
    CKtvPVisualManager::OnDrawAutoHideButtonBorder(pDC, rectBounds, rectBorderSize, pButton);
}

BOOL CKtvPVisualManager2003::OnDrawCalculatorButton(CDC* pDC, CRect rect, CKtvPToolbarButton*, ButtonState state,
                                                    int, CKtvPCalculator* pCalculator)
{
    // Pressed and hot calculator buttons use the same highlight fills as toolbar buttons.
    if (state == ButtonsIsPressed) {
        OnFillHighlightedArea(pDC, rect, &m_brHighlightDn, nullptr);
    } else if (state == ButtonsIsHighlighted) {
        OnFillHighlightedArea(pDC, rect, &m_brHighlight, nullptr);
    } else if (IsBarOnDialog(pCalculator)) {
        // A regular button on a dialog calculator gets a button-face gradient with a shadow frame
        // and returns early, so it never gets the toolbar frame below.
        Gradient(pDC, rect, globalData.clrBtnFace, globalData.clrBtnHilite, TRUE);
        FrameIn(pDC, rect, globalData.clrBtnShadow);
        return TRUE;
    } else {
        Gradient(pDC, rect, m_clrToolBarGradient1, m_clrToolBarGradient2, TRUE);
    }
    // Every other case, highlighted ones included, is framed in the first toolbar gradient colour.
    FrameIn(pDC, rect, m_clrToolBarGradient1);
    return TRUE;
}

BOOL CKtvPVisualManager2003::OnDrawCalculatorDisplay(CDC* pDC, CRect rect, const CString&, BOOL, CKtvPCalculator*)
{
    // The display is always window colour with a toolbar-coloured frame, whatever the text or
    // state.
    pDC->FillRect(rect, &globalData.brWindow);
    FrameIn(pDC, rect, m_clrToolBarGradient1);
    return TRUE;
}

BOOL CKtvPVisualManager2003::OnDrawBrowseButton(CDC* pDC, CRect rect, CKtvPBrowseEdit*, ButtonState state,
                                                COLORREF&)
{
    // A regular button gets a button-face gradient framed in bar highlight.
    if (state == ButtonsIsRegular) {
        Gradient(pDC, rect, globalData.clrBtnFace, globalData.clrBtnHilite, TRUE);
        FrameIn(pDC, rect, globalData.clrBarHilite);
        return TRUE;
    }
    OnFillHighlightedArea(pDC, rect, state == ButtonsIsPressed ? &m_brHighlightDn : &m_brHighlight, nullptr);
    // The frame for hot and pressed buttons reaches one pixel further up, right and down than the
    // fill, but not to the left.
    FrameIn(pDC, CRect(rect.left, rect.top - 1, rect.right + 1, rect.bottom + 1), m_clrToolBarGradient1);
    return TRUE;
}
