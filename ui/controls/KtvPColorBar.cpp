/*
 * Implements a colour picker built as a toolbar of CColorButton cells: an optional automatic cell,
 * the palette swatches, an optional labelled group of document colours, and an optional text cell
 * for another colour followed by a swatch holding the current colour. Rebuild creates the cells,
 * CalcMaxButtonSize sizes the bar, and AdjustLocations places the cells in list order. A chosen
 * cell goes through OnSendCommand to the parent menu button, the parent colour button, the
 * property list, or ChooseForCommand. The same bar serves as a popup, a docked or torn-off toolbar
 * and, through CreateControl, a dialog control. Static maps give colour names to tooltips and
 * remember each command's last colour.
 */
#include "ui/controls/KtvPColorBar.h"
#include "ui/controls/KtvPPropList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/controls/KtvPColorButton.h"
#include "ui/controls/KtvPColorDialog.h"
#include "ui/controls/KtvPColorMenuButton.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPVisualManager.h"
#include "ui/commandbars/KtvPPopupOutsideInput.h"

namespace {

constexpr int kColorBarInset = 4;       // the grid's distance from the client edges in the size
constexpr int kMaxPaletteColors = 100;  // entries of a bar's own palette

// Palettes are selected only on 8-bit displays; on any other depth SelectBarPalette returns null
// and frees its own palette.
BOOL IsColorBarPaletteScreen() { return globalData.m_nBitsPerPixel == 8; }

// Text cells are drawn as text and take a whole row in AdjustLocations; every other cell is a
// square swatch in the grid.
BOOL IsTextCell(const CColorButton* pButton)
{
    return pButton->m_IsAutomatic || pButton->m_IsOther || pButton->m_IsLabel;
}

// PALETTERGB makes the fill use the nearest entry of the palette selected into the DC instead of
// dithering.
COLORREF PaletteRelative(COLORREF color) { return PALETTERGB(GetRValue(color), GetGValue(color), GetBValue(color)); }

// Light top-left and dark bottom-right, then the reverse one pixel further:
// the sunken square of a disabled swatch.
void DrawEmbossedSquare(CDC* pDC, CRect rect)
{
    pDC->Draw3dRect(rect, globalData.clrBarHilite, globalData.clrBarShadow);
    rect.OffsetRect(1, 1);
    pDC->Draw3dRect(rect, globalData.clrBarShadow, globalData.clrBarHilite);
}

// Whether a handler enabled the command; a handler that says nothing leaves it enabled.
class CColorBarCmdUI : public CCmdUI {
public:
    // Records what the handler asked for. OnUpdateCmdUI reads m_bEnabled only when an update
    // handler was found.
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    BOOL m_bEnabled = TRUE;
};

}  // namespace

// --- CColorButton ----------------------------------------------------------------------------------

IMPLEMENT_SERIAL(CColorButton, CKtvPToolbarButton, 1)

CColorButton::CColorButton()
    : m_Color((COLORREF)-1),
      m_Selected(FALSE),
      m_IsAutomatic(FALSE),
      m_IsOther(FALSE),
      m_IsLabel(FALSE),
      m_IsDocument(FALSE),
      m_IsOtherColor(FALSE),
      m_ParentBar(nullptr)
{
}

// Colour (COLORREF)-1 means the cell has no colour; a null name becomes empty text.
CColorButton::CColorButton(COLORREF color, BOOL bIsAutomatic, BOOL bIsOther, LPCTSTR lpszColorName,
                           BOOL bHighlight, BOOL bIsDocument, BOOL bIsOtherColor)
    : m_Color(color),
      m_Selected(bHighlight),
      m_IsAutomatic(bIsAutomatic),
      m_IsOther(bIsOther),
      m_IsLabel(FALSE),
      m_IsDocument(bIsDocument),
      m_IsOtherColor(bIsOtherColor),
      m_ParentBar(nullptr)
{
    m_strText = lpszColorName == nullptr ? "" : lpszColorName;
}

CColorButton::~CColorButton() = default;

void CColorButton::OnChangeParentWnd(CWnd* pWndParent)
{
    CKtvPToolbarButton::OnChangeParentWnd(pWndParent);
    // This is null when the parent is not a colour bar, and OnDraw then draws without selecting a
    // palette.
    m_ParentBar = dynamic_cast<CKtvPColorBar*>(pWndParent);
}

void CColorButton::OnDraw(CDC* pDC, const CRect& rect, CKtvPToolBarImages*, BOOL bHorz, BOOL bCustomizeMode,
                          BOOL bHighlight, BOOL bDrawBorder, BOOL)
{
    CPalette* pOldPalette = m_ParentBar != nullptr ? m_ParentBar->SelectBarPalette(pDC) : nullptr;

    // The selected cell borrows TBBS_CHECKED only while it is drawn; the saved style is restored
    // before returning, so selection never stays in m_nStyle.
    const UINT nStyle = m_nStyle;
    if (m_Selected)
        m_nStyle |= TBBS_CHECKED;

    // Document-colour cells never get the highlighted fill.
    FillInterior(pDC, rect, bHighlight && !m_IsDocument);

    const BOOL bEnabled = (m_nStyle & TBBS_DISABLED) == 0;
    // Labels never get a border, and borders are drawn only for enabled cells outside customise
    // mode.
    if (bEnabled && !m_IsLabel && HaveHotBorder() && bDrawBorder && !bCustomizeMode) {
        CKtvPVisualManager* pManager = CKtvPVisualManager::GetInstance();
        if (m_nStyle & (TBBS_CHECKED | TBBS_PRESSED))
            pManager->OnDrawButtonBorder(pDC, this, rect, ButtonsIsPressed);
        else if (bHighlight && !(m_nStyle & (TBBS_CHECKED | TBBS_INDETERMINATE)))
            pManager->OnDrawButtonBorder(pDC, this, rect, ButtonsIsHighlighted);
    }

    CRect rectFrame = rect;
    rectFrame.DeflateRect(2, 2);

    if (IsTextCell(this)) {
        CRect rectText = rectFrame;
        // An automatic cell with a colour shows a square swatch left of its text. For a 100x20
        // frame, the swatch is deflated to 94x14 and then cut to 14 wide, and the text starts 2
        // pixels after it.
        if (m_IsAutomatic && m_Color != (COLORREF)-1) {
            CRect rectColor = rectFrame;
            rectColor.DeflateRect(3, 3);
            rectColor.right = rectColor.left + rectColor.Height();
            if (bEnabled) {
                pDC->FillSolidRect(rectColor, PaletteRelative(m_Color));
                pDC->Draw3dRect(rectColor, globalData.clrBarShadow, globalData.clrBarShadow);
            } else {
                DrawEmbossedSquare(pDC, rectColor);
            }
            rectText.left = rectColor.right + 2;
        }
        // Only vertical bars switch to the regular font; horizontal ones keep the DC's current
        // font.
        CFont* pOldFont = bHorz ? nullptr : pDC->SelectObject(&globalData.fontRegular);
        const COLORREF clrOldText =
            pDC->SetTextColor(!bEnabled && !m_IsLabel ? globalData.clrGrayedText : globalData.clrBarText);
        const int nOldMode = pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText(m_strText, rectText,
                      (m_IsLabel ? DT_LEFT : DT_CENTER) | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        pDC->SetBkMode(nOldMode);
        pDC->SetTextColor(clrOldText);
        if (pOldFont != nullptr)
            pDC->SelectObject(pOldFont);
    } else {
        // A cell without a colour gets only its outline.
        if (bEnabled && m_Color != (COLORREF)-1)
            pDC->FillSolidRect(rectFrame, PaletteRelative(m_Color));
        if (bEnabled)
            pDC->Draw3dRect(rectFrame, globalData.clrBarShadow, globalData.clrBarShadow);
        else
            DrawEmbossedSquare(pDC, rectFrame);
    }

    m_nStyle = nStyle;
    if (pOldPalette != nullptr)
        pDC->SelectPalette(pOldPalette, FALSE);
}

INT_PTR CColorButton::OnToolHitTest(const CWnd*, TOOLINFO* pTI)
{
    // It returns -1 with no tooltip for disabled cells, when tooltips are off, or without a
    // TOOLINFO; otherwise it returns 1.
    if ((m_nStyle & TBBS_DISABLED) || !CKtvPToolBar::m_bShowTooltips || pTI == nullptr)
        return -1;
    CString strText = m_strText;
    if (!IsTextCell(this)) {
        // A swatch without a registered name shows its RGB value in hex, so RGB(255,128,0) gives
        // "Hex={FF,80,00}".
        if (!CKtvPColorBar::m_ColorNames.Lookup(m_Color, strText))
            strText.Format("Hex={%02X,%02X,%02X}", GetRValue(m_Color), GetGValue(m_Color), GetBValue(m_Color));
    }
    pTI->lpszText = strdup(strText);
    return 1;
}

// --- CKtvPColorBar ---------------------------------------------------------------------------------

IMPLEMENT_SERIAL(CKtvPColorBar, CKtvPPopupMenuBar, 1)

CMap<COLORREF, COLORREF, CString, LPCTSTR> CKtvPColorBar::m_ColorNames;
// ChooseForCommand writes the last colour chosen for each command here.
CMap<UINT, UINT, COLORREF, COLORREF> CKtvPColorBar::m_CommandColors;

BEGIN_MESSAGE_MAP(CKtvPColorBar, CKtvPPopupMenuBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_MESSAGE(WM_QUERYNEWPALETTE, OnQueryNewPalette)
    ON_MESSAGE(WM_PALETTECHANGED, OnPaletteChanged)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

// The bar's cells cannot be customised.
CKtvPColorBar::CKtvPColorBar()
    : m_Columns(0),
      m_RowsDockHorz(0),
      m_ColumnsDockVert(0),
      m_BoxWidth(0),
      m_BoxHeight(0),
      m_TextButtonHeight(0),
      m_SelectedColor((COLORREF)-1),
      m_AutomaticColor((COLORREF)-1),
      m_CommandId(0),
      m_UseStandardDialog(FALSE),
      m_IsEnabled(TRUE),
      m_IsToolbar(TRUE),
      m_ShowDocColorsAlways(FALSE),
      m_ParentButton(nullptr),
      m_pWndPropList(nullptr),
      m_OffsetX(0),
      m_OffsetY(0),
      m_EnabledInCustomizeMode(FALSE),
      m_IsDialogControl(FALSE),
      m_VertMargin(4),
      m_HorzMargin(4)
{
    m_bLocked = TRUE;
}

// This constructor builds a popup. m_IsToolbar FALSE drops the non-client frame, and document
// colours show even when docked. The standard dialog is used only when there is a parent button
// that does not have its own.
CKtvPColorBar::CKtvPColorBar(const CArray<COLORREF, COLORREF>& colors, COLORREF color, LPCTSTR lpszAutoColor,
                             LPCTSTR lpszOtherColor, LPCTSTR lpszDocColors, CList<COLORREF, COLORREF>& lstDocColors,
                             int nColumns, int nRowsDockHorz, int nColDockVert, COLORREF colorAutomatic,
                             UINT nCommandID, CKtvPColorButton* pParentBtn)
    : CKtvPColorBar()
{
    m_Columns = nColumns;
    m_RowsDockHorz = nRowsDockHorz;
    m_ColumnsDockVert = nColDockVert;
    m_Colors.Copy(colors);
    m_SelectedColor = color;
    m_AutomaticColor = colorAutomatic;
    m_AutoLabel = lpszAutoColor == nullptr ? "" : lpszAutoColor;
    m_OtherLabel = lpszOtherColor == nullptr ? "" : lpszOtherColor;
    m_DocColorsLabel = lpszDocColors == nullptr ? "" : lpszDocColors;
    m_DocColors.AddTail(&lstDocColors);
    m_CommandId = nCommandID;
    m_IsToolbar = FALSE;
    m_ShowDocColorsAlways = TRUE;
    m_ParentButton = pParentBtn;
    m_UseStandardDialog = pParentBtn != nullptr && !pParentBtn->m_UseOwnDialog;
}

// Used for a torn-off copy: layout, colours, labels and document colours are copied, but the
// parent button is not. m_IsToolbar keeps the default TRUE, so the copy has a toolbar's frame.
CKtvPColorBar::CKtvPColorBar(CKtvPColorBar& src, UINT uiCommandID) : CKtvPColorBar()
{
    m_Columns = src.m_Columns;
    m_RowsDockHorz = src.m_RowsDockHorz;
    m_ColumnsDockVert = src.m_ColumnsDockVert;
    m_Colors.Copy(src.m_Colors);
    m_SelectedColor = src.m_SelectedColor;
    m_AutomaticColor = src.m_AutomaticColor;
    m_AutoLabel = src.m_AutoLabel;
    m_OtherLabel = src.m_OtherLabel;
    m_DocColorsLabel = src.m_DocColorsLabel;
    m_UseStandardDialog = src.m_UseStandardDialog;
    m_DocColors.AddTail(&src.m_DocColors);
    m_CommandId = uiCommandID;
}

// The cells go with the toolbar's button list; the colours, list and palette with their members.
CKtvPColorBar::~CKtvPColorBar() = default;

BOOL CKtvPColorBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID, CPalette* pPalette, int nColumns,
                           int nRowsDockHorz, int nColDockVert)
{
    // The palette and the column counts apply only to a bar without colours; a bar given colours
    // by a constructor keeps its own layout.
    if (m_Colors.GetSize() == 0) {
        m_Columns = nColumns;
        m_RowsDockHorz = nRowsDockHorz;
        m_ColumnsDockVert = nColDockVert;
        InitColors(pPalette, m_Colors);
    }
    return CKtvPToolBar::Create(pParentWnd, dwStyle, nID);
}

BOOL CKtvPColorBar::CreateControl(CWnd* pParentWnd, const CRect& rect, UINT nID, int nColumns, CPalette* pPalette)
{
    EnableLargeIcons(FALSE);

    // With no column count, the loop walks the column count down from the number of colours and
    // stops at the first count whose rows overflow the height, then uses one column more. Example:
    // 20 colours, 100x50 inside the margins: 6 columns give 16-pixel cells in 3 rows (48), 5 give
    // 20-pixel cells in 4 rows (80 > 50), so 6 columns. If nothing overflows, the value stays -1
    // and CalcMaxButtonSize uses its square-root rule.
    if (nColumns <= 0) {
        const int nCount = pPalette != nullptr ? pPalette->GetEntryCount() : 20;
        nColumns = -1;
        for (int c = nCount; c > 0; c--) {
            const int nCellWidth = (rect.Width() - 2 * m_HorzMargin) / c;
            if (nCellWidth == 0)
                continue;
            const int nRows = nCount / c;
            if (nRows * nCellWidth > rect.Height() - 2 * m_VertMargin) {
                nColumns = c + 1;
                break;
            }
        }
    }

    if (!Create(pParentWnd, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, nID, pPalette, nColumns))
        return FALSE;
    // Borders and gripper are removed so the palette sits flat inside the dialog.
    SetBarStyle(GetBarStyle() & ~(DWORD)(CBRS_BORDER_ANY | CBRS_GRIPPER));
    MoveWindow(rect);
    // The fit runs after MoveWindow because it measures the client rectangle.
    FitCells(TRUE, TRUE);
    SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetOwner(pParentWnd);
    m_CommandId = nID;
    // Commands go straight to the owner set above, not through the frame.
    m_bRouteCommandsViaFrame = FALSE;
    // A palette inside a dialog is that dialog's control, not a bar being
    // customised: the button image editor, which only runs while the toolbars
    // are customised, picks its colours with it.
    m_EnabledInCustomizeMode = TRUE;
    m_IsDialogControl = TRUE;
    return TRUE;
}

// For each dimension, one cell size is stepped one pixel at a time (from 1 to 1000) to the largest
// whose CalcMaxButtonSize extent still fits the client. Height goes first, because the text-cell
// height follows it. Each result then loses a pixel, and bSquare takes the smaller of the two.
// Example: 5 columns in a 100-pixel width give 5w+8 <= 100, so w = 18, trimmed to 17.
void CKtvPColorBar::FitCells(BOOL bSquare, BOOL bCenter)
{
    CRect rectClient;
    GetClientRect(rectClient);
    constexpr int kMaxCell = 1000;

    // The largest value of one cell dimension whose bar still fits the client extent.
    auto fit = [this](int& nValue, int nLimit, bool bWidth) {
        auto extent = [&](int v) {
            nValue = v;
            if (!bWidth)
                m_TextButtonHeight = 3 * m_BoxHeight / 2;
            const CSize size = CalcMaxButtonSize(TRUE);
            return bWidth ? size.cx : size.cy;
        };
        int v = std::max(1, nValue);
        if (extent(v) <= nLimit) {
            while (v < kMaxCell && extent(v + 1) <= nLimit)
                v++;
        } else {
            while (v > 1 && extent(v) > nLimit)
                v--;
        }
        // Calling extent once more leaves the member at the chosen value, since every probe writes
        // it.
        extent(v);
    };
    fit(m_BoxHeight, rectClient.Height(), false);
    fit(m_BoxWidth, rectClient.Width(), true);

    m_BoxHeight = std::max(1, m_BoxHeight - 1);
    m_BoxWidth = std::max(1, m_BoxWidth - 1);
    if (bSquare)
        m_BoxWidth = m_BoxHeight = std::min(m_BoxWidth, m_BoxHeight);
    m_TextButtonHeight = 3 * m_BoxHeight / 2;

    // The offsets centre the grid; AdjustLocations adds them to the margins.
    m_OffsetX = m_OffsetY = 0;
    if (bCenter) {
        const CSize size = CalcMaxButtonSize(TRUE);
        m_OffsetX = std::max(0, (rectClient.Width() - size.cx) / 2);
        m_OffsetY = std::max(0, (rectClient.Height() - size.cy) / 2);
    }
    AdjustLocations();
}

// This is null when the bar is not inside a popup menu, for example as a toolbar or dialog
// control.
CKtvPPopupMenu* CKtvPColorBar::GetPopup() const { return dynamic_cast<CKtvPPopupMenu*>(GetParent()); }

CKtvPColorMenuButton* CKtvPColorBar::GetParentMenuButton() const
{
    CKtvPPopupMenu* pPopup = GetPopup();
    return pPopup != nullptr ? dynamic_cast<CKtvPColorMenuButton*>(pPopup->m_pParentButton) : nullptr;
}

BOOL CKtvPColorBar::OpenColorDialog(const COLORREF colorDefault, COLORREF& colorRes)
{
    // A parent colour menu button's own dialog comes first; only without one is KtvPickColor used
    // with this bar's dialog choice.
    if (CKtvPColorMenuButton* pMenuButton = GetParentMenuButton())
        return pMenuButton->OpenColorDialog(colorDefault, colorRes);

    return KtvPickColor(colorDefault, m_UseStandardDialog, colorRes);
}

void CKtvPColorBar::Rebuild()
{
    RemoveAllButtons();

    // bFound tells whether a cell shown earlier already holds the selection. A document colour is
    // selected only when nothing before it matched, and the trailing other-colour swatch only when
    // no cell matched at all.
    BOOL bFound = FALSE;
    if (!m_AutoLabel.IsEmpty()) {
        // The automatic cell is the selection when the selected colour is (COLORREF)-1.
        const BOOL bSelected = m_SelectedColor == (COLORREF)-1;
        InsertButton(new CColorButton(m_AutomaticColor, TRUE, FALSE, m_AutoLabel, bSelected));
        bFound = bSelected;
    }

    for (INT_PTR i = 0; i < m_Colors.GetSize(); i++) {
        const BOOL bSelected = m_Colors[i] == m_SelectedColor;
        InsertButton(new CColorButton(m_Colors[i], FALSE, FALSE, nullptr, bSelected));
        bFound = bFound || bSelected;
    }

    // The document group needs both a label and at least one colour; the separator keeps it off
    // the palette rows.
    if (!m_DocColorsLabel.IsEmpty() && !m_DocColors.IsEmpty()) {
        InsertSeparator();
        auto* pLabel = new CColorButton((COLORREF)-1, FALSE, FALSE, m_DocColorsLabel, FALSE, TRUE);
        pLabel->m_IsLabel = TRUE;
        InsertButton(pLabel);
        for (POSITION pos = m_DocColors.GetHeadPosition(); pos != nullptr;) {
            const COLORREF color = m_DocColors.GetNext(pos);
            InsertButton(new CColorButton(color, FALSE, FALSE, nullptr, !bFound && color == m_SelectedColor, TRUE));
        }
    }

    if (!m_OtherLabel.IsEmpty()) {
        InsertSeparator();
        InsertButton(new CColorButton((COLORREF)-1, FALSE, TRUE, m_OtherLabel));
        // This swatch always carries the current selection, so a colour outside the palette can
        // still be shown selected.
        InsertButton(new CColorButton(m_SelectedColor, FALSE, FALSE, nullptr, !bFound, FALSE, TRUE));
    }
}

void CKtvPColorBar::Serialize(CArchive& ar)
{
    CKtvPPopupMenuBar::Serialize(ar);
    // Only the layout, labels, flags, command and palette colours are stored; the selected colour
    // and the document colours are not.
    if (ar.IsStoring()) {
        ar << (DWORD)m_Columns << (DWORD)m_RowsDockHorz << (DWORD)m_ColumnsDockVert << (DWORD)m_AutomaticColor;
        ar << m_AutoLabel << m_OtherLabel << m_DocColorsLabel;
        ar << (DWORD)m_IsToolbar << (DWORD)m_CommandId << (DWORD)m_UseStandardDialog;
        ar << (int)m_Colors.GetSize();
        for (INT_PTR i = 0; i < m_Colors.GetSize(); i++)
            ar << (DWORD)m_Colors[i];
        return;
    }

    DWORD dwColumns = 0, dwRows = 0, dwColumnsVert = 0, dwAutomatic = 0, dwToolbar = 0, dwCommand = 0, dwStd = 0;
    ar >> dwColumns >> dwRows >> dwColumnsVert >> dwAutomatic;
    ar >> m_AutoLabel >> m_OtherLabel >> m_DocColorsLabel;
    ar >> dwToolbar >> dwCommand >> dwStd;
    int nCount = 0;
    ar >> nCount;
    // A negative count throws before the numeric fields are assigned; they wait in locals until
    // this check passes.
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_Columns = (int)dwColumns;
    m_RowsDockHorz = (int)dwRows;
    m_ColumnsDockVert = (int)dwColumnsVert;
    m_AutomaticColor = dwAutomatic;
    m_IsToolbar = (BOOL)dwToolbar;
    m_CommandId = dwCommand;
    m_UseStandardDialog = (BOOL)dwStd;
    m_Colors.RemoveAll();
    for (int i = 0; i < nCount; i++) {
        DWORD dwColor = 0;
        ar >> dwColor;
        m_Colors.Add(dwColor);
    }
    // Cells are rebuilt from the loaded data. AdjustLocations does nothing until the bar has a
    // window.
    Rebuild();
    AdjustLocations();
}

// A popup of a colour button closes on Escape, Alt, a context menu and a
// click outside, unless it is running a command (its colour dialog).
BOOL CKtvPColorBar::PreTranslateMessage(MSG* pMsg)
{
    if ((m_ParentButton != nullptr || m_pWndPropList != nullptr) && !m_bInCommand) {
        const BOOL bClose =
            (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) || KtvIsPopupClosingInput(this, pMsg);
        if (bClose) {
            // The bar lives in the parent window, so posting WM_CLOSE there closes the popup after
            // this message is handled.
            GetParent()->PostMessage(WM_CLOSE);
            return TRUE;
        }
    }
    return CKtvPToolBar::PreTranslateMessage(pMsg);
}

void CKtvPColorBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    // Command 0 and (UINT)-1 are not updated.
    if (m_CommandId != 0 && m_CommandId != (UINT)-1 && pTarget != nullptr) {
        CColorBarCmdUI state;
        state.m_nID = m_CommandId;
        state.m_pOther = this;
        BOOL bEnabled = FALSE;
        // When an update handler answers, its Enable call decides, and a handler that never calls
        // Enable leaves the bar enabled. With no update handler and bDisableIfNoHndler, the bar is
        // enabled only if a command handler exists.
        if (pTarget->OnCmdMsg(m_CommandId, (int)CN_UPDATE_COMMAND_UI, &state, nullptr)) {
            bEnabled = state.m_bEnabled;
        } else if (bDisableIfNoHndler) {
            AFX_CMDHANDLERINFO info{};
            bEnabled = pTarget->OnCmdMsg(m_CommandId, CN_COMMAND, nullptr, &info);
        }
        // Cell styles are changed and the bar repainted only when the state flips, not on every
        // idle update.
        if (bEnabled != m_IsEnabled) {
            m_IsEnabled = bEnabled;
            for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
                auto* pButton = (CKtvPToolbarButton*)m_Buttons.GetNext(pos);
                if (bEnabled)
                    pButton->m_nStyle &= ~TBBS_DISABLED;
                else
                    pButton->m_nStyle |= TBBS_DISABLED;
            }
            Invalidate();
        }
    }
    CKtvPToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

CPalette* CKtvPColorBar::SelectBarPalette(CDC* pDC)
{
    if (!IsColorBarPaletteScreen()) {
        if (m_Palette.GetSafeHandle() != nullptr)
            m_Palette.DeleteObject();
        return nullptr;
    }
    // The parent colour button's palette is used when it has one; otherwise the bar's own palette
    // is made from its colours, at most 100 entries, once per display mode.
    CPalette* pPalette = m_ParentButton != nullptr ? m_ParentButton->m_Palette : nullptr;
    if (pPalette == nullptr) {
        if (m_Palette.GetSafeHandle() == nullptr)
            KtvCreateColorPalette(m_Colors, kMaxPaletteColors, m_Palette);
        pPalette = &m_Palette;
    }
    // The previous palette is returned so the caller can select it back after drawing.
    CPalette* pOld = pDC->SelectPalette(pPalette, FALSE);
    pDC->RealizePalette();
    return pOld;
}

void CKtvPColorBar::DoPaint(CDC* pDC)
{
    CPalette* pOldPalette = SelectBarPalette(pDC);
    CKtvPPopupMenuBar::DoPaint(pDC);
    if (pOldPalette != nullptr)
        pDC->SelectPalette(pOldPalette, FALSE);
}

// The size is computed from the cell sizes, without placing cells. Docked horizontally with a row
// count, the rows are fixed and the columns follow. Docked with a vertical column count, that
// count is used. Otherwise it is m_Columns, or the square root plus one: 40 colours give 7 columns
// and 6 rows. Only palette colours fill these rows.
CSize CKtvPColorBar::CalcMaxButtonSize(BOOL bVertical)
{
    const int nColors = (int)m_Colors.GetSize();
    int nColumns = 0;
    int nRows = 0;
    if (m_IsToolbar && IsDocked() && !bVertical && m_RowsDockHorz > 0) {
        nRows = m_RowsDockHorz;
        nColumns = (nColors + nRows - 1) / nRows;
    } else if (m_IsToolbar && IsDocked() && m_ColumnsDockVert > 0) {
        nColumns = m_ColumnsDockVert;
    } else {
        nColumns = m_Columns > 0 ? m_Columns : (int)std::sqrt((double)nColors) + 1;
    }
    nColumns = std::max(1, nColumns);
    if (nRows == 0)
        nRows = (nColors + nColumns - 1) / nColumns;

    // Text cells and the document group add height below the grid. A missing automatic label is
    // replaced by a margin when an other-colour label exists.
    int nExtraHeight = 0;
    if (!m_AutoLabel.IsEmpty())
        nExtraHeight = m_TextButtonHeight;
    else if (!m_OtherLabel.IsEmpty())
        nExtraHeight = m_VertMargin;
    if (!m_OtherLabel.IsEmpty())
        nExtraHeight += m_TextButtonHeight;
    const int nDocColors = (int)m_DocColors.GetCount();
    if (!m_DocColorsLabel.IsEmpty() && nDocColors > 0 && (m_ShowDocColorsAlways || IsFloating())) {
        const int nDocRows = (nDocColors + nColumns - 1) / nColumns;
        // The document group adds a margin, its own rows of swatches, the label row and 4 pixels
        // for the separator.
        nExtraHeight += m_VertMargin + nDocRows * m_BoxHeight + m_TextButtonHeight + 4;
    }
    // The width is the columns of cells plus the 4-pixel inset on both sides.
    return CSize(nColumns * m_BoxWidth + 2 * kColorBarInset, nExtraHeight + nRows * m_BoxHeight + 2 * kColorBarInset);
}

void CKtvPColorBar::AdjustLocations()
{
    if (GetSafeHwnd() == nullptr)
        return;

    CRect rectClient;
    GetClientRect(rectClient);
    CRect rectWork = rectClient;
    rectWork.DeflateRect(m_HorzMargin + m_OffsetX, m_VertMargin + m_OffsetY);

    int x = rectWork.left;
    int y = rectWork.top;
    // bNotSeen stays TRUE until a swatch matching the selection is placed, or from the start it is
    // FALSE when the automatic cell holds the selection. The other-colour swatch and the narrowed
    // other-colour text cell appear only while it is TRUE.
    BOOL bNotSeen = !(!m_AutoLabel.IsEmpty() && m_SelectedColor == (COLORREF)-1);
    const BOOL bHideDocs = IsDocked() && !m_ShowDocColorsAlways;
    BOOL bPrevSeparator = FALSE;

    // A cell with an empty rectangle is marked hidden, and OnMove runs only when the rectangle
    // really changes.
    auto place = [](CKtvPToolbarButton* pButton, const CRect& rect) {
        pButton->m_bVisible = !rect.IsRectEmpty();
        if (pButton->m_rect != rect) {
            pButton->m_rect = rect;
            pButton->OnMove();
        }
    };

    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = (CKtvPToolbarButton*)m_Buttons.GetNext(pos);
        if (pButton->m_nStyle & TBBS_SEPARATOR) {
            // A separator straight after another is hidden, so an empty group does not leave a
            // double gap.
            if (bPrevSeparator) {
                place(pButton, CRect());
                continue;
            }
            bPrevSeparator = TRUE;
            // After a partly filled row, the separator drops below that row and its margin; it is
            // a 2-pixel line followed by a 4-pixel step.
            if (x != rectWork.left)
                y += m_BoxHeight + m_VertMargin;
            place(pButton, CRect(rectWork.left, y, rectWork.right, y + 2));
            y += 4;
            x = rectWork.left;
            continue;
        }
        bPrevSeparator = FALSE;

        auto* pCell = dynamic_cast<CColorButton*>(pButton);
        if (pCell == nullptr)
            continue;
        // Document colours are hidden on a docked bar unless they are always shown.
        if (pCell->m_IsDocument && bHideDocs) {
            place(pCell, CRect());
            continue;
        }

        if (!IsTextCell(pCell)) {
            // A swatch that would cross the right edge starts a new row.
            if (x + m_BoxWidth > rectWork.right) {
                x = rectWork.left;
                y += m_BoxHeight;
            }
            if (pCell->m_IsOtherColor && !bNotSeen) {
                place(pCell, CRect());
                continue;
            }
            place(pCell, CRect(x, y, x + m_BoxWidth, y + m_BoxHeight));
            x += m_BoxWidth;
            if (!pCell->m_IsOtherColor && pCell->m_Color == m_SelectedColor)
                bNotSeen = FALSE;
            continue;
        }

        if (x != rectWork.left) {
            x = rectWork.left;
            y += m_BoxHeight + m_VertMargin;
        }
        // A text row is the text-cell height less half a margin: a 17-pixel cell gives 25, minus 2
        // = 23.
        const int nHeight = m_TextButtonHeight - m_VertMargin / 2;
        // While the selection has no visible swatch, the other-colour text cell gives up the
        // rightmost cell width to the swatch that follows it.
        if (pCell->m_IsOther && bNotSeen) {
            CRect rect(rectWork.left, y, rectWork.right - m_BoxWidth, y + nHeight);
            rect.DeflateRect(m_HorzMargin / 2, m_VertMargin / 2);
            place(pCell, rect);
            // The swatch that follows takes the free cell on the right.
            x = rectWork.right - m_BoxWidth;
            // The swatch is centred on the text row: (23 - 17) / 2 = 3 pixels down.
            y += (nHeight - m_BoxHeight) / 2;
            continue;
        }
        CRect rect(rectWork.left, y, rectWork.right, y + nHeight);
        if (pCell->m_IsOther)
            rect.DeflateRect(m_HorzMargin / 2, m_VertMargin / 2);
        place(pCell, rect);
        y += nHeight;
    }
    // The cell rectangles may have moved, so the tooltip areas are updated.
    UpdateTooltips();
}

void CKtvPColorBar::ChooseForCommand(COLORREF color)
{
    // Each colour menu button of the command gets the colour without notifying, then the colour is
    // recorded for the command before the command is sent.
    SetColor(color);
    CObList lstButtons;
    CKtvPToolBar::GetCommandButtons(m_CommandId, lstButtons);
    for (POSITION pos = lstButtons.GetHeadPosition(); pos != nullptr;) {
        if (auto* pMenuButton = dynamic_cast<CKtvPColorMenuButton*>(lstButtons.GetNext(pos)))
            pMenuButton->SetColor(color, FALSE);
    }
    m_CommandColors.SetAt(m_CommandId, color);

    const HWND hwndThis = GetSafeHwnd();
    CWnd* pOwner = GetOwner() != nullptr ? GetOwner() : GetParent();
    if (pOwner != nullptr)
        pOwner->SendMessage(WM_COMMAND, m_CommandId, 0);
    // The command handler may destroy this bar, so the window is checked before any member is
    // touched again.
    if (!::IsWindow(hwndThis))
        return;
    ReturnFocus();
}

void CKtvPColorBar::ReturnFocus()
{
    // A dialog control keeps its focus; other bars hand the focus back to the top-level frame.
    if (m_IsDialogControl)
        return;
    if (CFrameWnd* pFrame = GetTopLevelFrame())
        pFrame->SetFocus();
}

BOOL CKtvPColorBar::OnSendCommand(const CKtvPToolbarButton* pButton)
{
    auto* pCell = dynamic_cast<CColorButton*>(const_cast<CKtvPToolbarButton*>(pButton));
    if (pCell == nullptr)
        return FALSE;

    // A popup of a colour button holds the mouse capture from OnCreate, and it is released before
    // any dialog or close.
    if (m_ParentButton != nullptr)
        ::ReleaseCapture();
    CKtvPColorMenuButton* pMenuButton = GetParentMenuButton();
    // A label chooses nothing, and returning FALSE tells the caller no command was sent.
    if (pCell->m_IsLabel)
        return FALSE;

    COLORREF color = pCell->m_Color;
    if (pCell->m_IsAutomatic) {
        color = (COLORREF)-1;
    } else if (pCell->m_IsOther) {
        const HWND hwndThis = GetSafeHwnd();
        // The in-command flag stops PreTranslateMessage from closing the popup while the dialog
        // runs; the popup is hidden and the cell repainted first.
        SetInCommand(TRUE);
        if (CKtvPPopupMenu* pPopup = GetPopup())
            pPopup->ShowWindow(SW_HIDE);
        InvalidateButton(ButtonToIndex(pCell));
        UpdateWindow();

        COLORREF colorChosen = (COLORREF)-1;
        const BOOL bChosen = OpenColorDialog(
            m_SelectedColor == (COLORREF)-1 ? m_AutomaticColor : m_SelectedColor, colorChosen);
        // The dialog may outlive this bar, and then it returns at once without touching members.
        if (!::IsWindow(hwndThis))
            return TRUE;
        SetInCommand(FALSE);
        // On cancel, a popup is closed, a menu's popup gets command 0, and a toolbar gives focus
        // back.
        if (!bChosen) {
            if (m_ParentButton != nullptr || m_pWndPropList != nullptr)
                GetParent()->PostMessage(WM_CLOSE);
            else if (pMenuButton != nullptr)
                InvokeMenuCommand(0, pCell);
            else
                ReturnFocus();
            return TRUE;
        }
        color = colorChosen;
    }

    // The targets are tried in order: the parent menu button with notification and its command,
    // the parent colour button, the property list, and finally this bar's own command.
    if (pMenuButton != nullptr) {
        pMenuButton->SetColor(color, TRUE);
        InvokeMenuCommand(pMenuButton->m_nID, pMenuButton);
        return TRUE;
    }
    if (m_ParentButton != nullptr) {
        m_ParentButton->UpdateColor(color);
        GetParent()->PostMessage(WM_CLOSE);
        return TRUE;
    }
    if (m_pWndPropList != nullptr) {
        m_pWndPropList->UpdateColor(color);
        GetParent()->PostMessage(WM_CLOSE);
        return TRUE;
    }
    ChooseForCommand(color);
    return TRUE;
}

BOOL CKtvPColorBar::OnKey(UINT nChar)
{
    // Enter on a highlighted cell chooses it as a click would, after the status bar is reset to
    // the idle prompt.
    if (nChar == VK_RETURN && m_iHighlighted >= 0) {
        CKtvPToolbarButton* pHot = GetButton(m_iHighlighted);
        CWnd* pOwner = GetOwner() != nullptr ? GetOwner() : GetParent();
        if (pOwner != nullptr)
            pOwner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
        if (pHot != nullptr)
            OnSendCommand(pHot);
        return TRUE;
    }
    return CKtvPPopupMenuBar::OnKey(nChar);
}

void CKtvPColorBar::ShowCommandMessageString(UINT)
{
    CWnd* pOwner = GetOwner() != nullptr ? GetOwner() : GetParent();
    if (pOwner != nullptr)
        pOwner->SendMessage(WM_SETMESSAGESTRING, m_CommandId == (UINT)-1 ? AFX_IDS_IDLEMESSAGE : m_CommandId);
}

void CKtvPColorBar::SetColor(COLORREF color)
{
    if (color == m_SelectedColor)
        return;
    m_SelectedColor = color;
    // Without a window only the colour is stored; Rebuild selects the cells when the window is
    // created.
    if (GetSafeHwnd() == nullptr)
        return;

    // bNotFound starts FALSE only when an automatic colour exists and the new colour is
    // (COLORREF)-1; otherwise it stays TRUE until a palette or document swatch matches.
    BOOL bNotFound = !(m_AutomaticColor != (COLORREF)-1 && color == (COLORREF)-1);
    m_iHighlighted = -1;
    CColorButton* pSwatch = nullptr;
    int i = 0;
    // i counts every button, separators included, so it is the index InvalidateButton and
    // m_iHighlighted expect.
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr; i++) {
        auto* pCell = dynamic_cast<CColorButton*>((CKtvPToolbarButton*)m_Buttons.GetNext(pos));
        if (pCell == nullptr || pCell->m_IsOther || pCell->m_IsLabel)
            continue;
        // The other-colour swatch always takes the new colour and stays selected; whether it is
        // shown is settled below.
        if (pCell->m_IsOtherColor) {
            pCell->m_Color = color;
            pCell->m_Selected = TRUE;
            pSwatch = pCell;
            InvalidateButton(i);
            continue;
        }
        if (pCell->m_Selected) {
            pCell->m_Selected = FALSE;
            InvalidateButton(i);
        }
        const BOOL bSelect = pCell->m_IsAutomatic ? color == (COLORREF)-1 : pCell->m_Color == color;
        if (bSelect) {
            pCell->m_Selected = TRUE;
            m_iHighlighted = i;
            InvalidateButton(i);
            if (!pCell->m_IsAutomatic)
                bNotFound = FALSE;
        }
    }
    // The layout is redone only when the swatch's visibility no longer matches whether the colour
    // was found elsewhere.
    if (pSwatch != nullptr && (pSwatch->m_bVisible && !pSwatch->m_rect.IsRectEmpty()) != (bNotFound != FALSE)) {
        AdjustLocations();
        Invalidate();
    }
    UpdateWindow();
}

int CKtvPColorBar::InitColors(CPalette* pPalette, CArray<COLORREF, COLORREF>& arColors)
{
    CPalette* pSource = pPalette;
    // Without a palette, the stock default palette supplies the colours.
    if (pSource == nullptr)
        pSource = CPalette::FromHandle((HPALETTE)::GetStockObject(DEFAULT_PALETTE));
    const int nCount = pSource != nullptr ? pSource->GetEntryCount() : 0;
    arColors.RemoveAll();
    // An empty palette leaves the array empty and returns 0.
    if (nCount <= 0)
        return 0;
    std::vector<PALETTEENTRY> entries((size_t)nCount);
    pSource->GetPaletteEntries(0, (UINT)nCount, entries.data());
    arColors.SetSize(nCount);
    for (int i = 0; i < nCount; i++)
        arColors[i] = RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue);
    return nCount;
}

int CKtvPColorBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKtvPPopupMenuBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    const CSize sizeImage = GetMenuImageSize();
    // Cells are one pixel larger than a menu image, and text cells one and a half cells high:
    // 16x16 images give 17-pixel cells and 25-pixel text rows.
    m_BoxWidth = sizeImage.cx + 1;
    m_BoxHeight = sizeImage.cy + 1;
    m_TextButtonHeight = 3 * m_BoxHeight / 2;
    Rebuild();
    // A colour button's popup takes the mouse capture and tells the button to drop its own.
    if (m_ParentButton != nullptr) {
        SetCapture();
        m_ParentButton->ForgetCapture();
    }
    return 0;
}

void CKtvPColorBar::OnDestroy()
{
    if (m_ParentButton != nullptr) {
        // The parent colour button stops pointing at this bar before it is destroyed, and the
        // focus goes back to the button.
        m_ParentButton->m_Popup = nullptr;
        if (m_ParentButton->GetSafeHwnd() != nullptr)
            m_ParentButton->SetFocus();
    }
    if (CKtvPPropList* pList = m_pWndPropList) {
        // The pointer is cleared before CloseColorPopup is called, so the bar holds no pointer to
        // the list afterwards.
        m_pWndPropList = nullptr;
        if (pList->GetSafeHwnd() != nullptr)
            pList->CloseColorPopup();
    }
    CKtvPPopupMenuBar::OnDestroy();
}

// A popup's bar has no frame; a torn-off or standalone one has the bar's borders and gripper.
void CKtvPColorBar::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    if (m_IsToolbar)
        CKtvPToolBar::OnNcCalcSize(bCalcValidRects, lpncsp);
}

void CKtvPColorBar::OnNcPaint()
{
    if (m_IsToolbar)
        CKtvPToolBar::OnNcPaint();
}

LRESULT CKtvPColorBar::OnQueryNewPalette(WPARAM, LPARAM)
{
    // When the bar gains the palette focus, it repaints so the swatches are drawn with the palette
    // realised again.
    Invalidate();
    return TRUE;
}

LRESULT CKtvPColorBar::OnPaletteChanged(WPARAM wParam, LPARAM)
{
    // Only palette changes made by other windows cause a repaint.
    if ((HWND)wParam != GetSafeHwnd())
        Invalidate();
    return 0;
}

// Mouse input is ignored while customising, except for bars enabled for that mode, such as dialog
// controls.
BOOL CKtvPColorBar::IsCustomizeBlocked() const { return CKtvPToolBar::m_bCustomizeMode && !m_EnabledInCustomizeMode; }

void CKtvPColorBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (IsCustomizeBlocked())
        return;
    CKtvPToolBar::OnMouseMove(nFlags, point);
}

// A press over a cell waits for the release, which chooses.
void CKtvPColorBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A press outside any cell reaches the base handler.
    if (IsCustomizeBlocked() || HitTest(point) >= 0)
        return;
    CKtvPToolBar::OnLButtonDown(nFlags, point);
}

void CKtvPColorBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (IsCustomizeBlocked())
        return;
    const int iHit = HitTest(point);
    CKtvPToolbarButton* pHit = GetButton(iHit);
    // The released enabled cell becomes the captured button, so the base button-up handler acts on
    // it.
    if (pHit != nullptr && !(pHit->m_nStyle & TBBS_DISABLED))
        m_iButtonCapture = iHit;
    CKtvPToolBar::OnLButtonUp(nFlags, point);
}

void CKtvPColorBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (IsCustomizeBlocked())
        return;
    // A double click counts as a second press.
    OnLButtonDown(nFlags, point);
}

void CKtvPColorBar::OnMouseLeave()
{
    // Bars that are not a colour button's popup, and any bar while the help hook is active, use
    // the toolbar's handling. A colour button's popup only clears tracking and the highlight and
    // shows the idle prompt.
    if (m_ParentButton == nullptr || CKtvPToolBar::m_hookMouseHelp != nullptr) {
        CKtvPToolBar::OnMouseLeave();
        return;
    }
    m_bTracking = FALSE;
    m_ptLastMouse = CPoint(-1, -1);
    if (m_iHighlighted >= 0) {
        const int iOld = m_iHighlighted;
        m_iHighlighted = -1;
        InvalidateButton(iOld);
        UpdateWindow();
    }
    SendIdlePrompt();
}
