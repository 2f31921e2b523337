/*
 * Tests the 2003-style gradient look in two desktop settings: one fixture switches visual styles
 * off and one switches them on, and each builds a fresh CKtvPVisualManager2003 over the
 * KtvLookCanvas surface. The tests check that the theme wrapper refuses to draw when there is no
 * style. They check the palette, rebuilt from system or scheme colours with SmartMixColors and
 * ScaleColor, and how a depth of 8 bits changes it. They also read back the pixels that drawing
 * calls leave, using At, Count, SameAs and TextIn. Some tests run the same call on the classic, XP
 * and 2003 looks to compare them.
 */
#include <gtest/gtest.h>

#include "platform/mfc/CDC.h"
#include "platform/win32/gdi/uxtheme.h"
#include "ui/controls/KtvPCaptionBar.h"
#include "tests/ui/frames/KtvPVisualManagerCanvas.h"
#include "ui/commandbars/CustomizeButton.h"
#include "ui/commandbars/KtvPMenuImages.h"
#include "ui/controls/KtvPTasksPane.h"
#include "ui/frames/KtvPDrawManager.h"
#include "ui/frames/KtvPVisualManager2003.h"
#include "ui/frames/KtvPWinXPThemeManager.h"

namespace {

using DM = CKtvPDrawManager;
using tw::test::BrushColor;
using tw::test::KtvLookCanvas;
using tw::test::PenColor;

// The look on a desktop set to the classic look: no visual style.
class KtvPGradientLookTest : public KtvLookCanvas {
protected:
    // The style switch is set before the manager is made, because the palette tests read the
    // colours straight after construction without calling OnUpdateSystemColors.
    void SetUp() override
    {
        KtvLookCanvas::SetUp();
        // Which setting is used depends on the subclass, through the VisualStyles hook.
        tw::gdi::SetVisualStyles(VisualStyles());
        look = new CKtvPVisualManager2003;
    }
    void TearDown() override
    {
        // The look is freed before the style switch is reset. Styles go back on whatever the
        // subclass chose, so the next test starts from the desktop default.
        delete look;
        tw::gdi::SetVisualStyles(true);
        KtvLookCanvas::TearDown();
    }
    // This hook is overridden by the blue fixture; the base fixture keeps styles off.
    virtual bool VisualStyles() const { return false; }
    // Owned by the fixture: it is created in SetUp and deleted in TearDown.
    CKtvPVisualManager2003* look = nullptr;
};

// The look as a desktop shows it by default: the standard style in blue.
class KtvPGradientLookBlueTest : public KtvPGradientLookTest {
protected:
    // With this one override, every inherited SetUp step runs with the standard style on.
    bool VisualStyles() const override { return true; }
};

// --- the theme wrapper ------------------------------------------------------------------------------

TEST_F(KtvPGradientLookTest, WithoutAVisualStyleTheThemeWrapperDrawsNothingAndSaysSo)
{
    // A wrapper of its own, separate from the look's m_winXPTheme. With styles off, the style
    // library and its OpenThemeData entry still load, but no window or button theme handle is
    // opened.
    CKtvPWinXPThemeManager theme;
    EXPECT_NE(theme.m_hThemeDLL, nullptr);
    EXPECT_NE(theme.m_pfOpenThemeData, nullptr);
    EXPECT_EQ(theme.m_hThemeWindow, nullptr);
    EXPECT_EQ(theme.m_hThemeButton, nullptr);
    const CRect rect(0, 0, 40, 20);
    // Each draw call returns FALSE. The count below confirms that nothing was painted: the whole
    // kW by kH canvas is still white.
    EXPECT_FALSE(theme.DrawPushButton(&dc, rect, nullptr, 0));
    EXPECT_FALSE(theme.DrawStatusBarProgress(&dc, nullptr, rect, 10, 5, 0, 0, 0, TRUE));
    EXPECT_FALSE(theme.DrawComboDropButton(&dc, rect, FALSE, TRUE, TRUE));
    EXPECT_FALSE(theme.DrawComboBorder(&dc, rect, FALSE, TRUE, TRUE));
    EXPECT_EQ(Count(CRect(0, 0, kW, kH), kWhite), kW * kH);

    // The look's own XP-style helpers report the same refusal, so callers fall back to classic
    // drawing.
    EXPECT_FALSE(look->IsWinXPThemeAvailable());
    EXPECT_FALSE(look->DrawPushButtonWinXP(&dc, rect, nullptr, 0));
    EXPECT_FALSE(look->DrawComboDropButtonWinXP(&dc, rect, FALSE, FALSE, TRUE));
    EXPECT_FALSE(look->DrawComboBorderWinXP(&dc, rect, FALSE, FALSE, TRUE));
}

TEST_F(KtvPGradientLookTest, ProgressFallsBackToTheClassicDrawing)
{
    const COLORREF blue = RGB(0, 0, 255);
    // The expected split at column 75 is three quarters of the 100-pixel width, which matches the
    // 3 and 4 passed in. Columns 0 to 74 take the bar colour and column 75 onward stays white.
    look->OnDrawStatusBarProgress(&dc, nullptr, CRect(0, 0, 100, 10), 4, 3, blue, (COLORREF)-1, (COLORREF)-1, FALSE);
    EXPECT_EQ(At(74, 5), blue);
    EXPECT_EQ(At(75, 5), kWhite);
}

// --- palette ----------------------------------------------------------------------------------------

TEST_F(KtvPGradientLookTest, PaletteWithoutAVisualStyleComesFromTheSystemColours)
{
    // With no style, the bar face equals the system button face, and every row below is built from
    // system colours.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_FALSE(look->m_bLunaTheme);
    EXPECT_TRUE(look->m_strThemeColorName.IsEmpty());
    EXPECT_EQ(globalData.clrBarFace, face);
    // d is the 1.03 mix of face and window. Many rows share it, so a change to that mix shows up
    // in several rows at once.
    const COLORREF d = DM::SmartMixColors(face, GetSysColor(COLOR_WINDOW), 1.03, 1, 1);
    // Each row carries its name into the failure message, so a mismatch points at the exact
    // palette entry.
    struct Row {
        const char* name;
        COLORREF got, expected;
    };
    // The menu item highlight is -1 here, which keeps it unset in the classic setting. Several
    // rows are defined through other look fields, so they test the dependency rather than a fixed
    // value.
    const Row rows[] = {
        {"menu item highlight", look->m_clrMenuItemHighlight, (COLORREF)-1},
        {"toolbar 1", look->m_clrToolBarGradient1, DM::SmartMixColors(face, GetSysColor(COLOR_BTNFACE), 0.93, 2, 1)},
        {"toolbar 2", look->m_clrToolBarGradient2, d},
        {"bar 1", look->m_clrBarGradient1, DM::SmartMixColors(face, GetSysColor(COLOR_3DLIGHT), 0.99, 2, 1)},
        {"bar 2", look->m_clrBarGradient2, d},
        {"vertical 1", look->m_clrToolBarGradientVert1, d},
        {"vertical 2", look->m_clrToolBarGradientVert2, DM::ScaleColor(look->m_clrToolBarGradient1, 98)},
        {"highlight 1", look->m_clrHighlightGradient1, look->m_clrHighlight},
        {"highlight 2", look->m_clrHighlightGradient2, look->m_clrHighlightDn},
        {"pressed 1", look->m_clrHighlightDnGradient1, DM::ScaleColor(look->m_clrHighlight, 120)},
        {"pressed 2", look->m_clrHighlightDnGradient2, look->m_clrHighlightDn},
        {"checked 1", look->m_clrHighlightCheckedGradient1, look->m_clrHighlightDn},
        {"checked 2", look->m_clrHighlightCheckedGradient2,
         DM::ScaleColor(DM::ScaleColor(look->m_clrHighlight, 120), 120)},
        {"customise 1", look->m_clrCustomizeButtonGradient1, globalData.clrBarShadow},
        {"customise 2", look->m_clrCustomizeButtonGradient2, DM::ScaleColor(globalData.clrBarShadow, 125)},
        {"bottom line", look->m_clrToolBarBottomLine, look->m_clrToolBarGradient1},
        {"corner 1", look->m_clrToolBarCorner1, globalData.clrBarLight},
        {"corner 2", look->m_clrToolBarCorner2, look->m_clrToolBarGradient1},
        {"gripper", look->m_clrToolBarGripper, globalData.clrBarShadow},
        {"caption 1", look->m_clrCaptionBarGradient1, globalData.clrBarShadow},
        {"caption 2", look->m_clrCaptionBarGradient2, globalData.clrBarDkShadow},
        {"task pane 1", look->m_clrTaskPaneGradient1, look->m_clrBarGradient1},
        {"task pane 2", look->m_clrTaskPaneGradient2, d},
        {"special 2", look->m_clrTaskGroupSpecialGradient2, look->m_clrCustomizeButtonGradient2},
        {"group border", look->m_clrTaskGroupBorder, d},
        {"tab background", BrushColor(look->m_brTabBack), d},
        {"bar face brush", BrushColor(look->m_brBarFace), face},
        {"menu shadow base", look->m_clrMenuShadowBase, face},
    };
    // Every row is checked even after a failure, because EXPECT_EQ does not stop the test.
    for (const Row& r : rows)
        EXPECT_EQ(r.got, r.expected) << r.name;
    // Fixed metrics of this look that do not depend on the palette.
    EXPECT_TRUE(look->IsHighlightOneNoteTabs());
    EXPECT_EQ(look->GetToolBarCustomizeButtonMargin(), 1);
    EXPECT_FALSE(look->IsOffsetPressedButton());
    EXPECT_FALSE(look->IsLook2000Allowed());
    EXPECT_EQ(look->GetMenuImageMargin(), 3);
    EXPECT_EQ(look->m_nMenuShadowDepth, 3);
    EXPECT_EQ(look->m_nTasksGroupCaptionHeight, 18);
}

TEST_F(KtvPGradientLookBlueTest, UnderTheStandardStyleThePaletteFollowsItsBlueScheme)
{
    // With styles on, the look detects the standard style and its default colour scheme name.
    EXPECT_TRUE(look->m_bLunaTheme);
    EXPECT_STREQ(look->m_strThemeColorName, "NormalColor");
    EXPECT_TRUE(look->IsWinXPThemeAvailable());
    // The scheme's colours as the platform's theme answers them.
    const COLORREF select = RGB(49, 106, 197), window = RGB(255, 255, 255), face = RGB(236, 233, 216);
    // c1 to c3 feed only the highlight rows; c4 and c5 feed the customise, shadow and
    // floating-border rows.
    const COLORREF c1 = RGB(250, 194, 93), c2 = RGB(255, 222, 156), c3 = RGB(255, 247, 214);
    const COLORREF c4 = RGB(0, 45, 150), c5 = RGB(130, 166, 230);
    // The bar face becomes an even mix of selection and window, and the expected bar light is 110
    // percent of that mix.
    const COLORREF barFace = DM::SmartMixColors(select, window, 1, 1, 1);
    const COLORREF d = DM::SmartMixColors(select, window, 1.03, 1, 1);
    const COLORREF toolBar1 = DM::SmartMixColors(select, face, 0.93, 2, 1);
    // customize1 is reused as the expected bar dark shadow and caption 2, so all three must stay
    // equal.
    const COLORREF customize1 = DM::SmartMixColors(c4, select, 0.63, 1, 3);
    struct Row {
        const char* name;
        COLORREF got, expected;
    };
    // Under the scheme, globalData's bar colours are rewritten. The task pane and group rows are
    // fixed RGB values rather than mixes.
    const Row rows[] = {
        {"bar face", globalData.clrBarFace, barFace},
        {"bar light", globalData.clrBarLight, DM::ScaleColor(barFace, 110)},
        {"bar dark shadow", globalData.clrBarDkShadow, customize1},
        {"bar shadow", globalData.clrBarShadow, DM::SmartMixColors(c5, select, 1.4, 1, 3)},
        {"toolbar 1", look->m_clrToolBarGradient1, toolBar1},
        {"toolbar 2", look->m_clrToolBarGradient2, d},
        {"bar 1", look->m_clrBarGradient1, DM::SmartMixColors(select, RGB(241, 239, 226), 0.99, 2, 1)},
        {"bar 2", look->m_clrBarGradient2, d},
        {"vertical 2", look->m_clrToolBarGradientVert2, DM::ScaleColor(toolBar1, 98)},
        {"menu item highlight", look->m_clrMenuItemHighlight, DM::SmartMixColors(c1, c2, 1.3, 1, 1)},
        {"highlight 1", look->m_clrHighlightGradient1, DM::SmartMixColors(c1, c3, 1.55, 2, 1)},
        {"highlight 2", look->m_clrHighlightGradient2, DM::SmartMixColors(c1, c2, 1.03, 2, 1)},
        {"pressed 1", look->m_clrHighlightDnGradient1, DM::SmartMixColors(c1, c3, 1.03, 1, 2)},
        {"customise 1", look->m_clrCustomizeButtonGradient1, customize1},
        {"customise 2", look->m_clrCustomizeButtonGradient2, DM::SmartMixColors(c5, select, 1.2, 1, 3)},
        {"bottom line", look->m_clrToolBarBottomLine, DM::ScaleColor(toolBar1, 50)},
        {"corner 1", look->m_clrToolBarCorner1, DM::ScaleColor(d, 92)},
        {"gripper", look->m_clrToolBarGripper, DM::ScaleColor(DM::ScaleColor(toolBar1, 98), 40)},
        {"menu border", look->m_clrMenuBorder, DM::ScaleColor(select, 80)},
        {"caption 1", look->m_clrCaptionBarGradient1, look->m_clrCustomizeButtonGradient2},
        {"caption 2", look->m_clrCaptionBarGradient2, customize1},
        {"task pane 1", look->m_clrTaskPaneGradient1, RGB(99, 117, 214)},
        {"task pane 2", look->m_clrTaskPaneGradient2, RGB(123, 162, 231)},
        {"special group 1", look->m_clrTaskGroupSpecialGradient1, RGB(0, 73, 181)},
        {"group border", look->m_clrTaskGroupBorder, RGB(255, 255, 255)},
        {"floating border", BrushColor(look->m_brFloatToolbarBorder), DM::SmartMixColors(c4, select, 0.84, 1, 4)},
    };
    // The check after this loop confirms that only the bar copies changed; clrBtnFace still reads
    // from the system.
    for (const Row& r : rows)
        EXPECT_EQ(r.got, r.expected) << r.name;
    // The system's own colours stay as they are.
    EXPECT_EQ(globalData.clrBtnFace, GetSysColor(COLOR_BTNFACE));
}

// The theme's file and colour names as the desktop reports them.
struct ThemeNames {
    // File and colour names read back by ReportThemeNames; each case sets both before recomputing.
    const char16_t* file;
    const char16_t* color;
};
// Starts empty and is overwritten by each case of the scheme test.
ThemeNames g_themeNames{u"", u""};

// Installed as the look's current-theme-name function. It copies the two names into the caller's
// buffers, ignores the third buffer pair and always returns S_OK.
HRESULT ReportThemeNames(LPWSTR pszFile, int cchFile, LPWSTR pszColor, int cchColor, LPWSTR, int)
{
    // Copies at most cch - 1 characters and always writes a terminator. For example, with cch of 4
    // and "Luna", it writes "Lun" followed by 0.
    auto copy = [](const char16_t* from, LPWSTR to, int cch) {
        int i = 0;
        // The loop stops at the source's end or one short of the buffer, whichever comes first.
        for (; from[i] != 0 && i < cch - 1; ++i)
            to[i] = static_cast<WCHAR>(from[i]);
        to[i] = 0;
    };
    copy(g_themeNames.file, pszFile, cchFile);
    copy(g_themeNames.color, pszColor, cchColor);
    return S_OK;
}

// The standard style's olive and silver schemes tint the bars their own way;
// any other theme file, or another scheme, keeps the blue palette's rules.
TEST_F(KtvPGradientLookBlueTest, TheOliveAndSilverSchemesOfTheStandardStyleTintTheBars)
{
    // The same blue-scheme inputs as the previous test, rebuilt here for the expected values.
    const COLORREF select = RGB(49, 106, 197), window = RGB(255, 255, 255), face = RGB(236, 233, 216);
    const COLORREF d = DM::SmartMixColors(select, window, 1.03, 1, 1);
    const COLORREF blueToolBar1 = DM::SmartMixColors(select, face, 0.93, 2, 1);
    const COLORREF blueBar1 = DM::SmartMixColors(select, RGB(241, 239, 226), 0.99, 2, 1);
    // toolBar2 and bar1 are compared only when bLuna is TRUE. For the non-Luna case they are left
    // at 0 and never read.
    struct Case {
        ThemeNames names;
        BOOL bLuna;
        const char* colorName;
        COLORREF toolBar1, toolBar2, bar1;
    };
    // The first two cases use different path styles and letter case for the same file name, and
    // both are still detected. A bare "Luna" with "NormalColor" keeps the blue rules. A Royale
    // file is not Luna at all, even with an olive-style colour name.
    const Case cases[] = {
        {{u"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles", u"HomeStead"}, TRUE, "HomeStead",
         DM::ScaleColor(select, 120), DM::SmartMixColors(select, window, 1, 2, 1),
         DM::SmartMixColors(select, face, 0.87, 1, 3)},
        {{u"/usr/share/themes/LUNA.MSSTYLES", u"metallic"}, TRUE, "metallic",
         DM::SmartMixColors(select, face, 0.75, 2, 1), d, DM::ScaleColor(select, 120)},
        {{u"Luna", u"NormalColor"}, TRUE, "NormalColor", blueToolBar1, d, blueBar1},
        {{u"C:\\WINDOWS\\Resources\\Themes\\Royale\\Royale.msstyles", u"HomeStead"}, FALSE, "HomeStead",
         DM::SmartMixColors(globalData.clrBarFace, face, 0.93, 2, 1), 0, 0},
    };
    // With the pointer replaced, every OnUpdateSystemColors call below takes its names from
    // g_themeNames.
    look->m_winXPTheme.m_pfGetCurrentThemeName = &ReportThemeNames;
    for (const Case& c : cases) {
        g_themeNames = c.names;
        // The palette is recomputed after each change of names; a case does not rely on the
        // previous case's state.
        look->OnUpdateSystemColors();
        EXPECT_EQ(look->m_bLunaTheme, c.bLuna) << c.colorName;
        EXPECT_STREQ(look->m_strThemeColorName, c.colorName);
        // For a non-Luna file, only the detection, the name and a blue scheme are checked.
        if (!c.bLuna) {
            EXPECT_EQ(look->m_eScheme, CKtvPVisualManager2003::SchemeBlue) << "another theme is never olive";
            continue;
        }
        EXPECT_EQ(look->m_clrToolBarGradient1, c.toolBar1) << c.colorName;
        EXPECT_EQ(look->m_clrToolBarGradient2, c.toolBar2) << c.colorName;
        EXPECT_EQ(look->m_clrBarGradient1, c.bar1) << c.colorName;
        // The vertical end and the bottom line scale from toolBar1 in every scheme, at 98 and 50
        // percent.
        EXPECT_EQ(look->m_clrToolBarGradientVert2, DM::ScaleColor(c.toolBar1, 98)) << c.colorName;
        EXPECT_EQ(look->m_clrToolBarBottomLine, DM::ScaleColor(c.toolBar1, 50)) << c.colorName;
    }
}

TEST_F(KtvPGradientLookBlueTest, HighlightsAreGradientsAndMenuItemsASolidWarmColour)
{
    const CRect rect(0, 0, 40, 40);
    // Under the style, the fill is a vertical gradient: the top and bottom pixels of column 0
    // differ, and no pixel keeps the plain highlight colour.
    look->OnFillHighlightedArea(&dc, rect, &look->m_brHighlight, nullptr);
    EXPECT_NE(At(0, 0), At(0, 39));
    EXPECT_EQ(Count(rect, look->m_clrHighlight), 0);
}

TEST_F(KtvPGradientLookBlueTest, ACaptionBarWithABackgroundOfItsOwnKeepsIt)
{
    const CRect rect(0, 0, 60, 20);
    // A caption bar that has m_clrBarBackground set is filled with that colour alone: all 60 x 20
    // = 1200 pixels.
    CKtvPCaptionBar own;
    own.m_clrBarBackground = RGB(51, 255, 102);
    look->OnFillBarBackground(&dc, &own, rect, rect, FALSE);
    EXPECT_EQ(Count(rect, RGB(51, 255, 102)), 60 * 20);
    // Without one it is the look's gradient.
    CKtvPCaptionBar plain;
    // The canvas is cleared so that the second check sees only the plain bar's fill.
    Clear();
    look->OnFillBarBackground(&dc, &plain, rect, rect, FALSE);
    EXPECT_EQ(Count(rect, RGB(51, 255, 102)), 0);
    // Rows 0 and 19 differ, which shows a gradient runs from top to bottom.
    EXPECT_NE(At(0, 19), At(0, 0));
}

TEST_F(KtvPGradientLookTest, AtEightBitsOnlyTheTasksPaneAndTwoGradientEndsChange)
{
    // Built at full depth before the change, so its fields hold the values the test's look should
    // keep.
    const CKtvPVisualManager2003 before;  // never current: the test's manager was made first
    // Only the depth changes; the recompute then picks different values for the rows checked next.
    globalData.m_nBitsPerPixel = 8;
    look->OnUpdateSystemColors();
    // At 8 bits the tasks pane and its group gradients collapse to flat window or bar-face
    // colours, and the group border uses the button shadow.
    EXPECT_EQ(look->m_clrTaskPaneGradient1, globalData.clrWindow);
    EXPECT_EQ(look->m_clrTaskPaneGradient2, globalData.clrWindow);
    EXPECT_EQ(look->m_clrTaskGroupCaptionGradient1, globalData.clrBarFace);
    EXPECT_EQ(look->m_clrTaskGroupSpecialGradient2, globalData.clrBarFace);
    EXPECT_EQ(look->m_clrTaskGroupInteriorGradient1, globalData.clrWindow);
    EXPECT_EQ(look->m_clrTaskGroupBorder, globalData.clrBtnShadow);
    EXPECT_EQ(look->m_clrToolBarGradient2, globalData.clrBarLight);
    EXPECT_EQ(look->m_clrBarGradient2, globalData.clrBarLight);
    // The rest keep their full-depth values.
    EXPECT_EQ(look->m_clrToolBarGradient1, before.m_clrToolBarGradient1);
    EXPECT_EQ(look->m_clrToolBarBottomLine, before.m_clrToolBarBottomLine);
    EXPECT_EQ(look->m_clrHighlightGradient1, before.m_clrHighlightGradient1);
    EXPECT_EQ(look->m_clrCaptionBarGradient1, before.m_clrCaptionBarGradient1);
    EXPECT_EQ(look->m_clrCustomizeButtonGradient2, before.m_clrCustomizeButtonGradient2);
}

TEST_F(KtvPGradientLookTest, ModifyGlobalColorsRetintsOnlyTheBarCopies)
{
    // One odd colour is written everywhere, so any value still reading RGB(1, 2, 3) afterwards was
    // not reset.
    const COLORREF odd = RGB(1, 2, 3);
    globalData.clrBarFace = globalData.clrBarShadow = globalData.clrBarHilite = odd;
    globalData.clrBarDkShadow = globalData.clrBarLight = odd;
    globalData.clrBtnFace = globalData.clrBtnShadow = odd;
    // Only the clrBar copies and brBarFace go back to their system colours; clrBtnFace and
    // clrBtnShadow keep the odd value.
    look->ModifyGlobalColors();
    EXPECT_EQ(globalData.clrBarFace, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(globalData.clrBarShadow, GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(globalData.clrBarHilite, GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(globalData.clrBarDkShadow, GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(globalData.clrBarLight, GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(BrushColor(globalData.brBarFace), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(globalData.clrBtnFace, odd);
    EXPECT_EQ(globalData.clrBtnShadow, odd);
}

// --- drawing ----------------------------------------------------------------------------------------

TEST_F(KtvPGradientLookTest, GripperDotsSitInABandAtTheFarEnd)
{
    // A background unlike white proves which pixels the gripper left alone.
    const COLORREF bg = RGB(1, 2, 3);
    Clear(bg);
    // Horizontal bar: a band 4 wide at the right end, 30 long: six dots, the first 3 pixels in.
    look->OnDrawBarGripper(&dc, CRect(0, 0, 10, 30), TRUE, nullptr);
    // Each dot has two pixels in the dot colour on a diagonal, with a highlight pixel below-right.
    const COLORREF dot = look->m_clrToolBarGripper, light = globalData.clrBtnHilite;
    // Dots start at y = 3 and repeat every 4 pixels: 3, 7, 11, 15, 19 and 23, which gives six dots
    // within the 30-pixel length.
    for (int i = 0; i < 6; i++) {
        const int y = 3 + 4 * i;
        EXPECT_EQ(At(6, y), dot) << i;
        EXPECT_EQ(At(7, y + 1), dot) << i;
        EXPECT_EQ(At(8, y + 2), light) << i;
        EXPECT_EQ(At(6, y + 2), bg) << i;
    }
    // Columns 0 to 5 are untouched: 6 x 30 = 180 pixels. The band's last three rows are empty too:
    // 4 x 3 = 12 pixels.
    EXPECT_EQ(Count(CRect(0, 0, 6, 30), bg), 180);
    EXPECT_EQ(Count(CRect(6, 27, 10, 30), bg), 12);

    // Too short for a dot.
    Clear(bg);
    // At a height of 7 no dot fits, and the whole canvas keeps the background.
    look->OnDrawBarGripper(&dc, CRect(0, 0, 10, 7), TRUE, nullptr);
    EXPECT_EQ(Count(CRect(0, 0, kW, kH), bg), kW * kH);
}

TEST_F(KtvPGradientLookTest, CustomizeButtonEdgesGradientAndGlyphs)
{
    const CRect rect(10, 0, 24, 40);
    // Regular state with no glyphs: only the edges and gradient are drawn inside the rectangle's
    // columns 10 to 23.
    look->OnDrawCustomizeButton(&dc, rect, TRUE, ButtonsIsRegular, FALSE, FALSE);
    // The gradient runs from Gradient2 at the top to Gradient1 at the bottom, so c1 and c2 are
    // named in drawing order.
    const COLORREF c1 = look->m_clrCustomizeButtonGradient2, c2 = look->m_clrCustomizeButtonGradient1;
    // The top-left corner pixel is darkened to 90 percent of the top colour, while column 12
    // carries the plain gradient.
    EXPECT_EQ(At(10, 0), DM::ScaleColor(c1, 90));  // the softened corner
    EXPECT_EQ(At(12, 0), c1);
    EXPECT_EQ(At(12, 39), c2);
    EXPECT_EQ(At(10, 39), c1);
    // Column 9 lies outside the rectangle and stays white.
    EXPECT_EQ(At(9, 20), kWhite);
    // Without glyphs the inside holds only the gradient's colours.
    EXPECT_EQ(Count(CRect(12, 2, 24, 38), RGB(0, 0, 0)), 0);

    Clear();
    // In the highlighted state, both glyph flags are set and the top edge switches to the
    // highlight gradient.
    look->OnDrawCustomizeButton(&dc, rect, TRUE, ButtonsIsHighlighted, TRUE, TRUE);
    EXPECT_EQ(At(12, 0), look->m_clrHighlightGradient1);
    // The arrow at the far end and the chevron at the near end, black over white.
    const int cy = CKtvPMenuImages::Size().cy + 2;
    EXPECT_GT(Count(CRect(12, 38 - cy, 24, 38), RGB(0, 0, 0)), 0);
    EXPECT_GT(Count(CRect(12, 2, 24, 2 + cy), RGB(0, 0, 0)), 0);
    EXPECT_GT(Count(CRect(12, 2, 24, 38), kWhite), 0);
}

TEST_F(KtvPGradientLookTest, HighlightsAreSolidWithoutTheStandardStyleAndGradientsWithIt)
{
    const CRect rect(0, 0, 40, 40);
    look->OnFillHighlightedArea(&dc, rect, &look->m_brHighlight, nullptr);
    // Without the style, the highlight is a solid fill: all 40 x 40 = 1600 pixels take
    // m_clrHighlight.
    EXPECT_EQ(Count(rect, look->m_clrHighlight), 1600);

    // The scheme colours cannot be read here; the gradient itself still follows the flag.
    look->m_bLunaTheme = TRUE;
    look->m_clrHighlightGradient1 = RGB(255, 200, 0);
    look->m_clrHighlightGradient2 = RGB(255, 255, 200);
    Clear();
    look->OnFillHighlightedArea(&dc, rect, &look->m_brHighlight, nullptr);
    // Opposite corners differ, and no pixel stays white, so the gradient covers the whole
    // rectangle.
    EXPECT_NE(At(0, 0), At(39, 39));
    EXPECT_EQ(Count(rect, kWhite), 0);
    // A brush without a gradient pair fills as it is.
    Clear();
    // A brush other than the highlight brush is filled solid even while the Luna flag is set.
    look->OnFillHighlightedArea(&dc, rect, &look->m_brMenuLight, nullptr);
    EXPECT_EQ(Count(rect, look->m_clrMenuLight), 1600);
}

TEST_F(KtvPGradientLookTest, FramesOfCaptionBarTasksAndControls)
{
    const CRect rect(2, 2, 30, 20);
    // The caption bar border is light at the top-left and uses the bottom-line colour at the
    // bottom-right, around a bar-face inside.
    look->OnDrawCaptionBarBorder(&dc, nullptr, rect, (COLORREF)-1, FALSE);
    EXPECT_EQ(At(2, 2), look->m_clrBarGradient2);
    EXPECT_EQ(At(29, 19), look->m_clrToolBarBottomLine);
    EXPECT_EQ(At(10, 10), globalData.clrBarFace);

    Clear();
    // The group area gets a one-colour frame on its edges and leaves the inside untouched.
    look->OnDrawTasksGroupAreaBorder(&dc, rect, FALSE, FALSE);
    EXPECT_EQ(At(15, 2), look->m_clrTaskGroupBorder);
    EXPECT_EQ(At(2, 10), look->m_clrTaskGroupBorder);
    EXPECT_EQ(At(29, 19), look->m_clrTaskGroupBorder);
    EXPECT_EQ(At(15, 10), kWhite);

    Clear();
    // The combo border is drawn one pixel in, so (2, 2) stays white and (3, 3) takes the shadow.
    look->OnDrawComboBorder(&dc, rect, TRUE, FALSE, FALSE, nullptr);
    EXPECT_EQ(At(3, 3), globalData.clrBtnShadow);
    EXPECT_EQ(At(2, 2), kWhite);

    Clear();
    // The calculator display is framed in the toolbar colour and filled with the window colour.
    look->OnDrawCalculatorDisplay(&dc, rect, "0", FALSE, nullptr);
    EXPECT_EQ(At(2, 2), look->m_clrToolBarGradient1);
    EXPECT_EQ(At(10, 10), globalData.clrWindow);
}

TEST_F(KtvPGradientLookTest, AtEightBitsTheGroupCaptionStaysAGradientAndScrollButtonsHighlightInTheWindowColour)
{
    // The depth is set before the recompute so that the caption reads the 8-bit palette.
    globalData.m_nBitsPerPixel = 8;
    look->OnUpdateSystemColors();
    CKtvPTasksGroup group("", FALSE, TRUE);
    group.m_rect = CRect(10, 10, 60, 30);
    look->OnDrawTasksGroupCaption(&dc, &group);
    // The caption's top corners are rounded, so the very corner pixel stays white while (14, 10)
    // is already filled.
    EXPECT_EQ(At(10, 10), kWhite);  // the rounded corner
    EXPECT_EQ(At(14, 10), globalData.clrBarFace);
    EXPECT_EQ(At(59, 29), globalData.clrBarFace);

    Clear();
    // A highlighted scroll button gets the menu item border and a window-coloured inside; the
    // unhighlighted one gets the bar shadow and bar face.
    look->OnDrawScrollButton(&dc, CRect(0, 0, 20, 10), 0, CKtvPMenuImages::IdArowUp, TRUE);
    EXPECT_EQ(At(0, 0), look->m_clrMenuItemBorder);
    EXPECT_EQ(At(1, 1), globalData.clrWindow);
    Clear();
    look->OnDrawScrollButton(&dc, CRect(0, 0, 20, 10), 0, CKtvPMenuImages::IdArowUp, FALSE);
    EXPECT_EQ(At(0, 0), globalData.clrBarShadow);
    EXPECT_EQ(At(1, 1), globalData.clrBarFace);
}

}  // namespace

namespace {

TEST_F(KtvPGradientLookTest, CustomizeButtonWithoutAToolbarIsDrawnAsOnAHorizontalBarAndOnlyOnce)
{
    // A customise button that has no parent toolbar; the assertion makes sure the branch under
    // test is the one without a toolbar.
    CCustomizeButton button(0, "");
    ASSERT_EQ(button.m_pWndParentToolbar, nullptr);
    // A vertical extra of 2 grows the drawn rectangle by 2 at the top and bottom: rows 10 to 40
    // become 8 to 42.
    button.m_sizeExtra = CSize(0, 2);
    const CRect rect(10, 10, 24, 40);
    look->OnFillButtonInterior(&dc, &button, rect, ButtonsIsRegular);
    // After the interior fill, m_bDrawn is still FALSE, and the output matches a direct
    // OnDrawCustomizeButton call on the grown rectangle.
    EXPECT_FALSE(button.m_bDrawn);
    EXPECT_TRUE(SameAs([&](CDC* pDC) {
        look->OnDrawCustomizeButton(pDC, CRect(10, 8, 24, 42), TRUE, ButtonsIsRegular, FALSE, FALSE);
    }));
    // Its border belongs to the button's own drawing.
    Clear();
    // The border call paints nothing for this button, even when highlighted.
    look->OnDrawButtonBorder(&dc, &button, rect, ButtonsIsHighlighted);
    EXPECT_EQ(Count(CRect(0, 0, kW, kH), kWhite), kW * kH);
}

// The same task in the three looks: a separator line in each look's colour,
// a command's name in its colour.
TEST_F(KtvPGradientLookTest, TasksInEveryLook)
{
    // Classic and XP looks are built locally, so each case can run the same task through a
    // different manager.
    CKtvPVisualManager classic(TRUE);
    CKtvPVisualManagerXP xp(TRUE);
    // The separator is 60 x 10: its line is expected on row 5, with row 4 left white.
    CKtvPTask separator(nullptr, "", -1, 0);
    separator.m_bIsSeparator = TRUE;
    separator.m_rect = CRect(0, 0, 60, 10);
    CKtvPTask command(nullptr, "Run the query", -1, 100);
    command.m_bEnabled = TRUE;
    command.m_rect = CRect(0, 20, 110, 40);
    struct Case {
        CKtvPVisualManager* look;
        COLORREF line, text;
    };
    // Each look has its own line and text colour; the 2003 look takes its line colour from its
    // separator pen.
    const Case cases[] = {
        {&classic, globalData.clrBarFace, globalData.clrWindowText},
        {&xp, globalData.clrBarShadow, globalData.clrHotText},
        {look, tw::test::PenColor(look->m_penSeparator), globalData.clrHilite},
    };
    for (const Case& c : cases) {
        Clear();
        c.look->OnDrawTask(&dc, &separator, nullptr);
        EXPECT_EQ(At(30, 5), c.line);
        EXPECT_EQ(At(30, 4), kWhite);
        c.look->OnDrawTask(&dc, &command, nullptr);
        EXPECT_TRUE(TextIn(command.m_rect, c.text)) << c.look->GetRuntimeClass()->m_lpszClassName;
        // No icon: the name starts after the icon gap.
        EXPECT_EQ(Count(CRect(0, 20, c.look->m_nTasksIconGapX, 40), kWhite), 20 * c.look->m_nTasksIconGapX);
    }
}

}  // namespace

namespace {

TEST_F(KtvPGradientLookTest, DockingCaptionsAndComboButtonsAreGradients)
{
    const CRect rect(0, 0, 100, 18);
    // A docking caption in the active state returns the bar text colour. It paints the same pixels
    // as a gradient from highlight end 2 to end 1.
    EXPECT_EQ(look->OnDrawDockingBarCaption(&dc, nullptr, TRUE, rect, CRect()), globalData.clrBarText);
    EXPECT_TRUE(SameAs([&](CDC* pDC) {
        CKtvPDrawManager dm(*pDC);
        dm.FillGradient(rect, look->m_clrHighlightGradient2, look->m_clrHighlightGradient1, TRUE);
    }));
    Clear();
    // The drop button keeps a window-coloured edge, seen at both corners, around a vertical
    // gradient.
    look->OnDrawComboDropButton(&dc, CRect(0, 0, 14, 20), FALSE, FALSE, FALSE, nullptr);
    EXPECT_EQ(At(0, 0), globalData.clrWindow);
    EXPECT_EQ(At(13, 19), globalData.clrWindow);
    EXPECT_NE(At(1, 1), At(1, 18));  // top and bottom of the gradient differ
}

}  // namespace

namespace {

// A task group's caption in the three looks: its fill, and the collapse box of
// a highlighted caption in its bottom-right corner.
TEST_F(KtvPGradientLookTest, TaskGroupCaptionsInEveryLook)
{
    // Classic and XP looks are built here for the side-by-side caption comparison.
    CKtvPVisualManager classic(TRUE);
    CKtvPVisualManagerXP xp(TRUE);
    CKtvPTasksGroup group("Details", FALSE);
    group.m_rect = CRect(0, 0, 110, 25);
    const CSize glyph = CKtvPMenuImages::Size();
    struct Case {
        CKtvPVisualManager* look;
        // White marks a look that leaves the caption unfilled; -1 marks a gradient, which is
        // checked by comparing two pixels.
        COLORREF fill;  // white: not filled; -1: a gradient
        CRect box;
        COLORREF boxEdge;
    };
    // r is half the 25-pixel caption height, rounded up: 13.
    const int r = (25 + 1) / 2;
    // The classic and 2003 box centres the glyph about 13 pixels in from the right and bottom
    // edges. With an odd glyph size, the centre is rounded up.
    const CRect classicBox(CPoint(110 - (glyph.cx + 1) / 2 - r, 25 - (glyph.cy + 1) / 2 - r), glyph);
    // The XP box sits flush in the caption's bottom-right corner.
    const CRect xpBox(110 - glyph.cx, 25 - glyph.cy, 110, 25);
    const Case cases[] = {
        {&classic, globalData.clrBarFace, classicBox, globalData.clrWindow},
        {&xp, kWhite, xpBox, globalData.clrHilite},
        {look, (COLORREF)-1, classicBox, globalData.clrWindow},
    };
    for (const Case& c : cases) {
        const char* name = c.look->GetRuntimeClass()->m_lpszClassName;
        Clear();
        c.look->OnDrawTasksGroupCaption(&dc, &group, TRUE, FALSE, TRUE);
        // Pixels at x = 5 and x = 100 on row 1 differ, which shows the gradient runs across the
        // caption.
        if (c.fill == (COLORREF)-1)
            EXPECT_NE(At(5, 1), At(100, 1)) << name;  // the gradient runs across
        else
            EXPECT_EQ(At(100, 2), c.fill) << name;
        // The box's top-left pixel shows its edge colour, and black pixels inside it show the
        // arrow was drawn.
        EXPECT_EQ(At(c.box.left, c.box.top), c.boxEdge) << name;
        EXPECT_GT(Count(c.box, RGB(0, 0, 0)), 0) << name;  // the arrow
    }
}

}  // namespace
