/*
 * A toolbar menu button whose popup is a colour bar, and which paints its current colour as a
 * stripe under its image. The colour is also kept per command in the colour bar's shared
 * m_CommandColors map. SetColor writes that map and, when asked to notify, passes the colour to
 * the other colour menu buttons and colour bars bound to the same command. The Enable methods
 * choose the popup's optional elements, and CreatePopupMenu hands them with the palette colours to
 * a new CColorPopup. Serialize saves these settings but not the colour itself.
 */
#include "ui/controls/KtvPColorMenuButton.h"

#include <algorithm>
#include <vector>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "ui/commandbars/KtvPCommandManager.h"
#include "ui/commandbars/KtvPMenuBar.h"
#include "ui/commandbars/KtvPMenuImages.h"
#include "ui/commandbars/KtvPPopupMenuBar.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/controls/KtvPColorButton.h"
#include "ui/controls/KtvPColorDialog.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPVisualManager.h"

IMPLEMENT_SERIAL(CKtvPColorMenuButton, CKtvPToolbarMenuButton, VERSIONABLE_SCHEMA | 1)

UINT CKtvPColorMenuButton::KTVTOOLBAR_GETDOCUMENTCOLORS = ::RegisterWindowMessage("KTVTOOLBAR__GETDOCUMENTCOLORS");

namespace {

// Upper bound on palette entries when OnDraw builds the 8-bit palette from m_Colors.
constexpr int kMaxMenuButtonPaletteColors = 100;

// Every colour menu button of the command except one.
template <class F>
void ForEachColorMenuButton(UINT uiCmdID, const CKtvPColorMenuButton* pExcept, F f)
{
    // GetCommandButtons collects the toolbar buttons bound to the command; the cast skips those of
    // other types, and pExcept keeps the caller from visiting itself.
    CObList lstButtons;
    CKtvPToolBar::GetCommandButtons(uiCmdID, lstButtons);
    for (POSITION pos = lstButtons.GetHeadPosition(); pos != nullptr;) {
        auto* pOther = dynamic_cast<CKtvPColorMenuButton*>(lstButtons.GetNext(pos));
        if (pOther != nullptr && pOther != pExcept)
            f(pOther);
    }
}

}  // namespace

CKtvPColorMenuButton::CKtvPColorMenuButton() = default;

// The colour starts as the one already recorded for the command, or -1 when none is; with a null
// palette InitColors fills in the stock default colours.
CKtvPColorMenuButton::CKtvPColorMenuButton(UINT uiCmdID, LPCTSTR lpszText, CPalette* pPalette)
    : CKtvPToolbarMenuButton(uiCmdID, nullptr, GetCmdImage(uiCmdID, FALSE), lpszText, FALSE),
      m_Color(GetColorByCmdID(uiCmdID))
{
    CKtvPColorBar::InitColors(pPalette, m_Colors);
}

CKtvPColorMenuButton::~CKtvPColorMenuButton() = default;

COLORREF CKtvPColorMenuButton::GetColorByCmdID(UINT uiCmdID)
{
    // Lookup leaves color untouched on a miss, so an unrecorded command yields -1.
    COLORREF color = (COLORREF)-1;
    CKtvPColorBar::m_CommandColors.Lookup(uiCmdID, color);
    return color;
}

void CKtvPColorMenuButton::EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable)
{
    // A null label and bEnable FALSE both clear the caption, and an empty label hides the element
    // as well; the automatic colour is kept either way and is what the stripe shows while m_Color
    // is -1.
    m_AutoLabel = bEnable && lpszLabel != nullptr ? lpszLabel : "";
    m_AutomaticColor = colorAutomatic;
    m_ShowAutomatic = bEnable && !m_AutoLabel.IsEmpty();
}

void CKtvPColorMenuButton::EnableOtherButton(LPCTSTR lpszLabel, BOOL bAltColorDlg, BOOL bEnable)
{
    m_OtherLabel = bEnable && lpszLabel != nullptr ? lpszLabel : "";
    // bAltColorDlg TRUE selects the non-standard dialog in OpenColorDialog.
    m_UseStandardDialog = !bAltColorDlg;
    m_ShowOther = bEnable && !m_OtherLabel.IsEmpty();
}

void CKtvPColorMenuButton::EnableDocumentColors(LPCTSTR lpszLabel, BOOL bEnable)
{
    m_DocColorsLabel = bEnable && lpszLabel != nullptr ? lpszLabel : "";
    m_ShowDocColors = bEnable && !m_DocColorsLabel.IsEmpty();
}

void CKtvPColorMenuButton::EnableTearOff(UINT uiID, int nColumnsDockVert, int nRowsDockHorz)
{
    m_uiTearOffId = uiID;
    m_ColumnsDockVert = nColumnsDockVert;
    m_RowsDockHorz = nRowsDockHorz;
}

// The colour itself is not stored: a loaded button joins the colour its
// command shows on another button.
void CKtvPColorMenuButton::Serialize(CArchive& ar)
{
    CKtvPToolbarMenuButton::Serialize(ar);
    if (ar.IsStoring()) {
        // The fields below must be written in the exact order the loading branch reads them back.
        ar << (int)m_Colors.GetSize();
        for (INT_PTR i = 0; i < m_Colors.GetSize(); i++)
            ar << (DWORD)m_Colors[i];
        ar << (DWORD)m_Columns << (DWORD)m_ColumnsDockVert << (DWORD)m_RowsDockHorz;
        ar << (DWORD)m_ShowAutomatic << (DWORD)m_ShowOther << (DWORD)m_ShowDocColors;
        ar << m_AutoLabel << m_OtherLabel << m_DocColorsLabel;
        ar << (DWORD)m_AutomaticColor << (DWORD)m_UseStandardDialog;
        return;
    }

    int nCount = 0;
    ar >> nCount;
    // A negative count can only come from a damaged archive, so loading stops with an exception
    // rather than looping.
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_Colors.RemoveAll();
    for (int i = 0; i < nCount; i++) {
        DWORD dwColor = 0;
        ar >> dwColor;
        m_Colors.Add(dwColor);
    }
    DWORD dwColumns = 0, dwColumnsVert = 0, dwRows = 0, dwAuto = 0, dwOther = 0, dwDoc = 0;
    ar >> dwColumns >> dwColumnsVert >> dwRows >> dwAuto >> dwOther >> dwDoc;
    ar >> m_AutoLabel >> m_OtherLabel >> m_DocColorsLabel;
    DWORD dwAutomaticColor = 0, dwStandard = 0;
    ar >> dwAutomaticColor >> dwStandard;
    m_Columns = (int)dwColumns;
    m_ColumnsDockVert = (int)dwColumnsVert;
    m_RowsDockHorz = (int)dwRows;
    m_ShowAutomatic = (BOOL)dwAuto;
    m_ShowOther = (BOOL)dwOther;
    m_ShowDocColors = (BOOL)dwDoc;
    m_AutomaticColor = dwAutomaticColor;
    m_UseStandardDialog = (BOOL)dwStandard;

    // After loading, the button takes the colour of the first other button of its command that has
    // one; if there is none, m_Color keeps its previous value.
    BOOL bFound = FALSE;
    ForEachColorMenuButton(m_nID, this, [&](CKtvPColorMenuButton* pOther) {
        if (!bFound && pOther->m_Color != (COLORREF)-1) {
            m_Color = pOther->m_Color;
            bFound = TRUE;
        }
    });
}

void CKtvPColorMenuButton::CopyFrom(const CKtvPToolbarButton& src)
{
    CKtvPToolbarMenuButton::CopyFrom(src);
    // A source of another button type only contributes its base-class part.
    const auto* pSrc = dynamic_cast<const CKtvPColorMenuButton*>(&src);
    if (pSrc == nullptr)
        return;
    m_Color = pSrc->m_Color;
    // The copied colour is recorded under the source's command ID in the shared map.
    CKtvPColorBar::m_CommandColors.SetAt(pSrc->m_nID, m_Color);
    m_Colors.Copy(pSrc->m_Colors);
    m_ShowAutomatic = pSrc->m_ShowAutomatic;
    m_ShowOther = pSrc->m_ShowOther;
    m_ShowDocColors = pSrc->m_ShowDocColors;
    m_AutomaticColor = pSrc->m_AutomaticColor;
    m_AutoLabel = pSrc->m_AutoLabel;
    m_OtherLabel = pSrc->m_OtherLabel;
    m_DocColorsLabel = pSrc->m_DocColorsLabel;
    m_Columns = pSrc->m_Columns;
    m_ColumnsDockVert = pSrc->m_ColumnsDockVert;
    m_RowsDockHorz = pSrc->m_RowsDockHorz;
    m_UseStandardDialog = pSrc->m_UseStandardDialog;
}

void CKtvPColorMenuButton::OnChangeParentWnd(CWnd* pWndParent)
{
    CKtvPToolbarButton::OnChangeParentWnd(pWndParent);
    ShowAsPickerOn(pWndParent);
    // The parent is kept so that CreatePopupMenu can reach the top-level frame and SetColor can
    // repaint the button.
    m_pWndParent = pWndParent;
}

int CKtvPColorMenuButton::OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected)
{
    // The customize list shows this button as text only.
    return DrawOnCustomizeListWithoutImage(pDC, rect, bSelected);
}

CKtvPPopupMenu* CKtvPColorMenuButton::CreatePopupMenu()
{
    CList<COLORREF, COLORREF> lstDocColors;
    // Document colours are only requested when shown and the button has a parent; with no frame or
    // no handler the list stays empty.
    if (m_ShowDocColors && m_pWndParent != nullptr) {
        CFrameWnd* pFrame = m_pWndParent->GetTopLevelFrame();
        if (pFrame != nullptr)
            pFrame->SendMessage(KTVTOOLBAR_GETDOCUMENTCOLORS, m_nID, (LPARAM)&lstDocColors);
    }
    // Disabled elements reach the popup as null captions.
    auto* pPopup = new CColorPopup(m_Colors, m_Color, m_ShowAutomatic ? (LPCTSTR)m_AutoLabel : nullptr,
                                   m_ShowOther ? (LPCTSTR)m_OtherLabel : nullptr,
                                   m_ShowDocColors ? (LPCTSTR)m_DocColorsLabel : nullptr, lstDocColors, m_Columns,
                                   m_RowsDockHorz, m_ColumnsDockVert, m_AutomaticColor, m_nID, nullptr);
    pPopup->m_EnabledInCustomizeMode = FALSE;
    return pPopup;
}

void CKtvPColorMenuButton::SetColor(COLORREF color, BOOL bNotify)
{
    m_Color = color;
    // The map is updated first, so buttons that are later loaded or copied pick up the colour.
    CKtvPColorBar::m_CommandColors.SetAt(m_nID, color);
    if (m_pWndParent != nullptr && m_pWndParent->GetSafeHwnd() != nullptr)
        m_pWndParent->InvalidateRect(m_rect);
    // Propagated calls pass FALSE, so the colour spreads one hop and the buttons do not call each
    // other back and forth.
    if (!bNotify)
        return;

    ForEachColorMenuButton(m_nID, this, [color](CKtvPColorMenuButton* pOther) { pOther->SetColor(color, FALSE); });
    // Colour bars among all toolbars, such as torn-off copies, follow when bound to the same
    // command.
    const CObList& lstBars = CKtvPToolBar::GetAllToolbars();
    for (POSITION pos = lstBars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = dynamic_cast<CKtvPColorBar*>(lstBars.GetNext(pos));
        if (pBar != nullptr && pBar->m_CommandId == m_nID)
            pBar->SetColor(color);
    }
}

BOOL CKtvPColorMenuButton::OpenColorDialog(const COLORREF colorDefault, COLORREF& colorRes)
{
    // m_UseStandardDialog chooses which dialog the helper shows.
    return KtvPickColor(colorDefault, m_UseStandardDialog, colorRes);
}

// The menu button draws itself, then the stripe of the colour goes under its image.
void CKtvPColorMenuButton::OnDraw(CDC* pDC, const CRect& rect, CKtvPToolBarImages* pImages, BOOL bHorz,
                                  BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder, BOOL bGrayDisabledButtons)
{
    CKtvPToolbarMenuButton::OnDraw(pDC, rect, pImages, bHorz, bCustomizeMode, bHighlight, bDrawBorder,
                                   bGrayDisabledButtons);
    // No stripe is drawn without a visible image, an image index or an image list to size it by.
    if (!m_bImageShown || GetImage() < 0 || pImages == nullptr)
        return;

    CPalette* pOldPalette = nullptr;
    // On an 8-bit display the palette is built once and realised in the foreground so that
    // PALETTERGB below maps to its entries; at a deeper depth a stale palette is dropped, to be
    // rebuilt if the depth returns to 8.
    if (globalData.m_nBitsPerPixel == 8) {
        if (m_Palette.GetSafeHandle() == nullptr)
            KtvCreateColorPalette(m_Colors, kMaxMenuButtonPaletteColors, m_Palette);
        pOldPalette = pDC->SelectPalette(&m_Palette, FALSE);
        pDC->RealizePalette();
    } else if (m_Palette.GetSafeHandle() != nullptr) {
        m_Palette.DeleteObject();
    }

    CKtvPVisualManager* pManager = CKtvPVisualManager::GetInstance();
    CRect rectWork = rect;
    const CSize sizeExtra = pManager->GetButtonExtraBorder();
    // For example an extra border of (4, 4) pulls each side in by 3 pixels.
    if (m_bExtraSize && sizeExtra != CSize(0, 0))
        rectWork.DeflateRect(sizeExtra.cx / 2 + 1, sizeExtra.cy / 2 + 1);

    const CSize sizeImage = pImages->GetImageSize();
    // The stripe is 5 pixels tall, or 10 with large icons.
    const int nStripe = CKtvPToolBar::m_bLargeIcons ? 10 : 5;
    const int nGlyph = CKtvPMenuImages::Size().cx;
    CRect rectStripe;
    // In a menu the stripe spans the image width, ending 2 pixels above the bottom.
    if (m_bMenuMode) {
        rectStripe.left = rectWork.left + pManager->GetMenuImageMargin() + 1;
        rectStripe.right = rectStripe.left + sizeImage.cx;
        rectStripe.bottom = rectWork.bottom - 2;
        rectStripe.top = rectStripe.bottom - nStripe;
    } else {
        // On a horizontal bar the arrow's area is cut off the right; with small icons and a
        // 9-pixel glyph that is 13 pixels. With a 16x15 image the stripe then runs from y = top +
        // 14 to top + 19, starting 4 pixels in.
        int nRight = rectWork.right;
        if (bHorz && m_bShowArrow)
            nRight -= 4 + (CKtvPToolBar::m_bLargeIcons ? 2 * nGlyph : nGlyph);
        rectStripe.SetRect(rectWork.left + 4, rectWork.top + sizeImage.cy - 1, nRight - 4,
                           rectWork.top + sizeImage.cy - 1 + nStripe);
        if (!bHorz)
            rectStripe.OffsetRect(-1, 3);
        // The button counts as down when pressed, checked, or with its popup open while
        // m_bClickedOnMenu is FALSE; the stripe then moves with the content if the visual manager
        // offsets pressed buttons.
        const BOOL bDown = (m_nStyle & (TBBS_PRESSED | TBBS_CHECKED)) || (m_pPopupMenu != nullptr && !m_bClickedOnMenu);
        if (bDown && pManager->IsOffsetPressedButton())
            rectStripe.OffsetRect(1, 1);
    }

    const BOOL bDisabled = (m_nStyle & TBBS_DISABLED) != 0;
    // For a hot image the shadow is filled at the stripe's place and the stripe moves up-left by
    // one pixel over it, forming a drop shadow.
    if (bHighlight && !bCustomizeMode && pManager->m_bShadowHotImages && !bDisabled &&
        !(m_nStyle & (TBBS_PRESSED | TBBS_CHECKED | TBBS_INDETERMINATE))) {
        pDC->FillSolidRect(rectStripe, globalData.clrBarShadow);
        rectStripe.OffsetRect(-1, -1);
    }

    // -1 means automatic, shown with the automatic colour.
    const COLORREF color = m_Color == (COLORREF)-1 ? m_AutomaticColor : m_Color;
    pDC->FillSolidRect(rectStripe, bDisabled ? globalData.clrBarShadow
                                             : PALETTERGB(GetRValue(color), GetGValue(color), GetBValue(color)));
    // The plain look always frames the stripe; the others only when it would vanish into the bar.
    if (pManager->GetRuntimeClass() == RUNTIME_CLASS(CKtvPVisualManager))
        pDC->Draw3dRect(rectStripe, globalData.clrBarShadow, globalData.clrBarLight);
    else if (color == globalData.clrBarFace)
        pDC->Draw3dRect(rectStripe, globalData.clrBarDkShadow, globalData.clrBarDkShadow);

    // The DC gets its previous palette back only if one was selected above.
    if (pOldPalette != nullptr)
        pDC->SelectPalette(pOldPalette, FALSE);
}
