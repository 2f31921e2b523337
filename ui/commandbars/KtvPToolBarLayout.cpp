// Toolbar layout: the sizes the docking framework asks for, the wrap flags
// that break the buttons into rows, and the rectangle of every button,
// including the customize button that collects the buttons that do not fit.
#include <algorithm>
#include <vector>

#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "ui/commandbars/CustomizeButton.h"
#include "ui/commandbars/KtvPDropDownToolBar.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/commandbars/KtvPToolbarButton.h"
#include "ui/docking/KtvPDockBar.h"
#include "ui/docking/KtvPDockBarRow.h"
#include "ui/docking/KtvPDockManager.h"
#include "ui/docking/KtvPGlobalUtils.h"
#include "ui/docking/KtvPMiniFrameWnd.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPVisualManager.h"

namespace {

// Vertical space between wrapped rows. The wrap, the size measure, the placement and the separator
// strip all add it, so they agree on where each row lies.
const int kRowGap = 5;
// Stands for a length with no limit. Wrapping at it keeps every button on one row, and
// RecalcLayoutInParent turns any dimension at or above it into the parent's client size.
const int kUnlimited = 32767;


// Selects a font into a DC for the life of the object.
class CFontSelection {
public:
    // The old font is taken as the constructor selects the new one and put back by the destructor,
    // so every measuring routine restores the DC even on early return. Copying is deleted so the
    // restore happens only once.
    CFontSelection(CDC& dc, CFont* pFont) : m_dc(dc), m_pOld(dc.SelectObject(pFont)) {}
    ~CFontSelection() { m_dc.SelectObject(m_pOld); }
    CFontSelection(const CFontSelection&) = delete;
    CFontSelection& operator=(const CFontSelection&) = delete;

private:
    CDC& m_dc;
    CFont* m_pOld;
};

}  // namespace

// Starts from the button size for the locked and large-icon state. When sizes do not come from the
// buttons, the matching image size replaces it. The visual manager's extra border is then added
// when IsButtonExtraSizeAvailable allows it.
CSize CKtvPToolBar::GetCellSize() const
{
    CSize size;
    if (m_bLocked)
        size = m_bLargeIconsAreEnabled ? m_sizeCurButtonLocked : m_sizeButtonLocked;
    else
        size = m_bLargeIconsAreEnabled ? m_sizeCurButton : m_sizeButton;
    if (!m_bSizeFromButtons) {
        if (m_bLocked)
            size = m_bLargeIconsAreEnabled ? m_sizeCurImageLocked : m_sizeImageLocked;
        else
            size = m_bLargeIconsAreEnabled ? m_sizeCurImage : m_sizeImage;
    }
    if (IsButtonExtraSizeAvailable())
        size += CKtvPVisualManager::GetInstance()->GetButtonExtraBorder();
    return size;
}

// The vertical font is tested first, so a vertical bar gets it even when it is a dialog control.
// Only horizontal dialog controls use the stock GUI font.
CFont* CKtvPToolBar::GetBarFont(BOOL bVert) const
{
    if (bVert)
        return &globalData.fontVertDown;
    if (IsDialogControl())
        return CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT));
    return &globalData.fontRegular;
}

// Menu mode uses the menu button height. Otherwise the cell height is used, replaced by the
// tallest text-below button once CalcMaxButtonHeight has set m_bDrawTextLabels. The result is
// never below the text height for the bar's orientation.
int CKtvPToolBar::GetRowHeight() const
{
    int nHeight;
    if (m_bMenuMode) {
        nHeight = GetMenuButtonSize().cy;
    } else {
        nHeight = GetCellSize().cy;
        if (m_bDrawTextLabels)
            nHeight = m_nMaxBtnHeight;
    }
    const int nTextHeight = IsHorizontal() ? globalData.m_nTextHeight : globalData.m_nVertTextHeight;
    return std::max(nHeight, nTextHeight);
}

int CKtvPToolBar::GetColumnWidth() const
{
    if (m_bMenuMode)
        return GetMenuButtonSize().cx;
    return GetCellSize().cx;
}

// A length of -1 tells CalcLayout that no length was given, so the wrap width comes from the mode
// and style flags alone.
CSize CKtvPToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    return CalcLayout((bStretch ? LM_STRETCH : 0) | (bHorz ? LM_HORZ : 0), -1);
}

// Picks the width at which SizeToolBar wraps the buttons, then reports the bounds of the wrapped
// layout. The first matching case wins: not dynamic (one row horizontally, one button per row
// vertically), the remembered floating width, horizontal docking (kUnlimited), vertical docking
// (0), an explicit length plus the borders, then the floating width or the orientation default.
// Fixed-size bars skip wrapping and keep their current row breaks.
CSize CKtvPToolBar::CalcLayout(DWORD dwMode, int nLength)
{
    // Cleared before measuring so the customize button is sized as a real button; it is set again
    // below only when it has neither a command nor hidden buttons.
    if (m_pCustomizeBtn != nullptr)
        m_pCustomizeBtn->m_bIsEmpty = FALSE;
    // Must run before any wrap or measure, because GetRowHeight and CalcMaxButtonSize read the
    // m_nMaxBtnHeight and m_bDrawTextLabels it sets.
    m_nMaxBtnHeight = CalcMaxButtonHeight();

    const BOOL bHorz = (dwMode & LM_HORZ) != 0;
    const DWORD dwStyle = GetBarStyle();

    if (!(dwStyle & CBRS_SIZE_FIXED)) {
        BOOL bVert = FALSE;
        int nChosen;
        if (!(dwStyle & CBRS_SIZE_DYNAMIC)) {
            nChosen = bHorz ? kUnlimited : 0;
        } else if (dwMode & LM_MRUWIDTH) {
            nChosen = m_nMRUWidth;
        } else if (dwMode & LM_HORZDOCK) {
            nChosen = kUnlimited;
        } else if (dwMode & LM_VERTDOCK) {
            nChosen = 0;
        } else if (nLength != -1) {
            CRect rectBorders;
            CalcInsideRect(rectBorders, bHorz);
            // With LM_LENGTHY, nLength is a height, and SizeToolBar searches for a width whose
            // layout fits it. Example: nLength 120 with a 4-pixel border height wraps for a height
            // of 124.
            if (dwMode & LM_LENGTHY) {
                bVert = TRUE;
                nChosen = nLength + rectBorders.Height();
            } else {
                nChosen = nLength + rectBorders.Width();
            }
        } else {
            nChosen = (dwStyle & CBRS_FLOATING) ? m_nMRUWidth : (bHorz ? kUnlimited : 0);
        }
        SizeToolBar(nChosen, bVert);
    }

    // Measured across when horizontal and down when vertical, using the row breaks SizeToolBar has
    // just set.
    CSize size = CalcMaxButtonSize(!bHorz);
    // A customize button with no command and no hidden buttons is marked empty, and the bar is
    // measured again with that flag in place.
    if (m_pCustomizeBtn != nullptr && m_pCustomizeBtn->m_iCustomizeCmdId <= 0 &&
        m_pCustomizeBtn->m_lstHiddenButtons.IsEmpty()) {
        m_pCustomizeBtn->m_bIsEmpty = TRUE;
        size = CalcMaxButtonSize(!bHorz);
    }

    // An empty bar has no shape the user chose (here and when a length is
    // given): the buttons first dropped on it still line up in one row.
    if ((dwMode & LM_COMMIT) && (dwStyle & CBRS_FLOATING) && (dwStyle & CBRS_SIZE_DYNAMIC) && bHorz &&
        !HasNoCommands())
        m_nMRUWidth = size.cx;

    // Applies the border rectangle from CalcInsideRect for this orientation to the button bounds,
    // the same border measure the explicit-length case above uses.
    CRect rectBorders;
    CalcInsideRect(rectBorders, bHorz);
    size.cx -= rectBorders.Width();
    size.cy -= rectBorders.Height();

    // A stretched bar reports at least kUnlimited along its length; RecalcLayoutInParent later
    // turns such a length into the parent's client size, capped by m_nMaxLen.
    if (dwMode & LM_STRETCH) {
        if (bHorz)
            size.cx = std::max<LONG>(size.cx, kUnlimited);
        else
            size.cy = std::max<LONG>(size.cy, kUnlimited);
    }

    // Runs after every layout pass, so the keys follow the current set of buttons.
    RebuildAccelerationKeys();
    return size;
}

// Wraps for a given length (a height when bVert) and returns the resulting bounds. A bar with no
// parent dock bar stores the result's length as its floating width, unless it has no commands.
CSize CKtvPToolBar::CalcLayoutForLength(int nLength, BOOL bVert)
{
    if (m_pCustomizeBtn != nullptr)
        m_pCustomizeBtn->m_bIsEmpty = FALSE;
    m_nMaxBtnHeight = CalcMaxButtonHeight();
    SizeToolBar(nLength, bVert);
    CSize size = CalcMaxButtonSize(!IsHorizontal());
    if (GetParentDockBar() == nullptr && !HasNoCommands())
        m_nMRUWidth = IsHorizontal() ? size.cx : size.cy;
    return size;
}

// Measures each button ahead of the customize button once, in list order, so sizes[i] matches the
// i-th entry WrapMeasured walks. A horizontal docked bar also measures the customize button, whose
// width WrapMeasured keeps free; a floating bar keeps no such room.
CKtvPToolBar::WrapMeasure CKtvPToolBar::MeasureForWrap()
{
    CClientDC dc(this);
    CFontSelection font(dc, GetBarFont(!IsHorizontal()));

    WrapMeasure measure;
    measure.bFloating = IsFloating();
    const CSize sizeCell(GetColumnWidth(), GetRowHeight());
    if (m_pCustomizeBtn != nullptr && IsHorizontal() && !measure.bFloating)
        measure.nCustomizeWidth = m_pCustomizeBtn->OnCalculateSize(&dc, sizeCell, TRUE).cx;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CKtvPToolbarButton*>(m_Buttons.GetNext(pos));
        // The customize button and anything after it stay out of the wrap; AdjustLocations places
        // the customize button on its own.
        if (pButton == m_pCustomizeBtn)
            break;
        measure.sizes.push_back(pButton->OnCalculateSize(&dc, sizeCell, TRUE));
    }
    return measure;
}

// Greedy wrap: a button that would pass nWidth puts a row break on the button before it, and x
// restarts at 0. Separators never cause a break and take zero width at a row start, and the first
// button never breaks. Example: width 100, customize width 20, three 30-wide buttons give a limit
// of 80. The third would end at 90, so a break goes after the second and 2 is returned.
int CKtvPToolBar::WrapMeasured(const WrapMeasure& measure, int nWidth, int nHeight)
{
    nWidth -= measure.nCustomizeWidth;

    CRect rectClient;
    GetClientRect(&rectClient);
    int y = rectClient.top;
    int x = 0;
    int nRows = 0;
    // A docked bar stops adding rows once the next one would reach nHeight, leaving the remaining
    // buttons on the last row. A floating bar grows down without limit.
    const int nLimit = measure.bFloating ? kUnlimited : nHeight;

    CKtvPToolbarButton* pPrev = nullptr;
    size_t i = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr && i < measure.sizes.size(); ++i) {
        auto* pButton = static_cast<CKtvPToolbarButton*>(m_Buttons.GetNext(pos));
        // Each measured button's break is cleared first, so no break from an earlier try survives;
        // buttons past the measured ones are not touched.
        pButton->m_bRowBreak = FALSE;
        const BOOL bSeparator = IsSeparatorButton(pButton);
        const CSize size = (bSeparator && x == 0) ? CSize(0, 0) : measure.sizes[i];
        if (x + size.cx > nWidth && !bSeparator && pPrev != nullptr && y + size.cy < nLimit) {
            y += size.cy + kRowGap;
            nRows++;
            pPrev->m_bRowBreak = TRUE;
            x = 0;
        }
        x += size.cx;
        pPrev = pButton;
    }
    // Rows are counted by breaks, so an empty bar still reports one row. With nWidth 0, every
    // non-separator after the first breaks, giving the most rows possible.
    return nRows + 1;
}

int CKtvPToolBar::WrapToolBar(int nWidth, int nHeight)
{
    return WrapMeasured(MeasureForWrap(), nWidth, nHeight);
}

// Finds the width to wrap at for a wanted length, leaves the buttons wrapped at it and returns the
// row count. Every try reuses one measurement, so only the row-break flags change between tries.
int CKtvPToolBar::SizeToolBar(int nLength, BOOL bVert)
{
    // The buttons' sizes do not change while widths are tried: measured once.
    const WrapMeasure measure = MeasureForWrap();
    int nWidthFound;
    // nLength is a height here. One row is tried first; if it is already at least nLength high,
    // its width is kept.
    if (bVert) {
        WrapMeasured(measure, kUnlimited, kUnlimited);
        CSize size = CalcMaxButtonSize(FALSE);
        nWidthFound = size.cx;
        if (size.cy < nLength) {
            // Never narrower than one cell per step; stops once everything fits the height.
            const int nStep = std::max(1, GetColumnWidth());
            // Widens one column at a time, starting from a single column, so the first width found
            // is the narrowest whose layout is no taller than nLength. kUnlimited ends the search
            // when nothing fits.
            for (int nWidth = 0;;) {
                nWidth += nStep;
                WrapMeasured(measure, nWidth, kUnlimited);
                size = CalcMaxButtonSize(FALSE);
                if (size.cy <= nLength || nWidth >= kUnlimited)
                    break;
            }
            nWidthFound = size.cx;
        }
    } else {
        // The zero-width try gives the most rows. If wrapping at nLength gives the same count,
        // nLength's wrap already stands and no search runs.
        const int nRowsMin = WrapMeasured(measure, 0, kUnlimited);
        const int nRowsAt = WrapMeasured(measure, nLength, kUnlimited);
        if (nRowsMin != nRowsAt) {
            // Binary search for the narrowest width that keeps nLength's row count: lo always
            // gives another count and hi always gives nRowsAt. Once they are adjacent, mid equals
            // lo and hi is rewrapped as the answer. Example: three 30-wide buttons and nLength 100
            // give one row; the search narrows to lo 89 and hi 90, and settles on 90.
            int lo = 0;
            int hi = nLength;
            for (;;) {
                const int mid = (lo + hi) / 2;
                if (WrapMeasured(measure, mid, kUnlimited) == nRowsAt) {
                    hi = mid;
                } else if (lo == mid) {
                    WrapMeasured(measure, hi, kUnlimited);
                    break;
                } else {
                    lo = mid;
                }
            }
        }
        // The width used is the bounding width of that wrap, not the searched value, so it
        // includes the one-pixel start CalcMaxButtonSize adds.
        nWidthFound = CalcMaxButtonSize(FALSE).cx;
    }
    // One more wrap at the found width leaves the flags matching the reported size, whichever
    // branch ran.
    return WrapMeasured(measure, nWidthFound, kUnlimited);
}

// Returns the bounds of the buttons under the current row breaks. Horizontal bars run along x from
// 1 and step down a row height plus kRowGap at each break. Vertical bars stack every button in one
// column and ignore breaks. The result is never smaller than one cell, and an empty list gives the
// cell size.
CSize CKtvPToolBar::CalcMaxButtonSize(BOOL bVertical)
{
    if (m_Buttons.IsEmpty())
        return GetCellSize();

    CClientDC dc(this);
    CFontSelection font(dc, GetBarFont(bVertical));

    CSize result(GetColumnWidth(), GetRowHeight());
    int x = bVertical ? 0 : 1;
    int y = bVertical ? 1 : 0;
    BOOL bRowStart = TRUE;

    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CKtvPToolbarButton*>(m_Buttons.GetNext(pos));
        // A floating bar leaves out the customize button and all that follows it; a docked bar
        // counts it.
        if (pButton == m_pCustomizeBtn && IsFloating())
            break;
        // With text labels, the image cell height is offered and the height is then forced to the
        // tallest text-below button, so every button measures equally tall.
        const int nOffered = m_bDrawTextLabels ? GetCellSize().cy : GetRowHeight();
        CSize size = pButton->OnCalculateSize(&dc, CSize(GetColumnWidth(), nOffered), !bVertical);
        if (m_bDrawTextLabels)
            size.cy = m_nMaxBtnHeight;

        if (bVertical) {
            result.cx = std::max<LONG>(result.cx, x + size.cx);
            y += size.cy;
            result.cy = std::max<LONG>(result.cy, y);
            continue;
        }
        // A separator that starts a row or carries a break takes no room, matching the wrap and
        // the placement, which hide such separators.
        if (IsSeparatorButton(pButton) && (bRowStart || pButton->m_bRowBreak))
            size = CSize(0, 0);
        x += size.cx;
        bRowStart = FALSE;
        result.cx = std::max<LONG>(result.cx, x);
        result.cy = std::max<LONG>(result.cy, y + size.cy);
        if (pButton->m_bRowBreak) {
            y += GetRowHeight() + kRowGap;
            x = 1;
            bRowStart = TRUE;
        }
    }
    return result;
}

// Gives each button its rectangle from the row breaks already set. On a docked bar outside
// customize mode, buttons that pass the far end go into the customize button's hidden list. OnShow
// and OnMove are called only when a button's overflow state or rectangle changes. Does nothing
// without a window or buttons.
void CKtvPToolBar::AdjustLocations()
{
    if (m_Buttons.IsEmpty() || GetSafeHwnd() == nullptr)
        return;

    const BOOL bHorz = IsHorizontal();
    CRect rectClient;
    GetClientRect(&rectClient);

    CClientDC dc(this);
    CFontSelection font(dc, GetBarFont(!bHorz));

    const int nStart = bHorz ? rectClient.left + 1 : rectClient.top + 1;
    int nPos = nStart;
    int yRow = rectClient.top;
    int nRowWidth = 0;
    POSITION posRowStart = m_Buttons.GetHeadPosition();

    // Room kept at the far end for the customize button.
    const BOOL bCollect = m_pCustomizeBtn != nullptr && !IsFloating() && !m_bCustomizeMode;
    CSize sizeReserve(0, 0);
    if (bCollect) {
        // The hidden list is rebuilt on every pass, so a button that fits again leaves it.
        m_pCustomizeBtn->m_lstHiddenButtons.RemoveAll();
        const BOOL bWasEmpty = m_pCustomizeBtn->m_bIsEmpty;
        m_pCustomizeBtn->m_bIsEmpty = FALSE;
        const CSize sizeCell = bHorz ? CSize(GetColumnWidth(), rectClient.Height())
                                     : CSize(rectClient.Width(), GetRowHeight());
        sizeReserve = m_pCustomizeBtn->OnCalculateSize(&dc, sizeCell, bHorz);
        m_pCustomizeBtn->m_bIsEmpty = bWasEmpty;
    }

    BOOL bPrevShownSeparator = FALSE;
    BOOL bRowStart = TRUE;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        POSITION posCur = pos;
        auto* pButton = static_cast<CKtvPToolbarButton*>(m_Buttons.GetNext(pos));
        if (pButton == m_pCustomizeBtn)
            break;

        CSize size = pButton->OnCalculateSize(&dc, CSize(GetColumnWidth(), GetRowHeight()), bHorz);
        if (pButton->m_bTextBelow && bHorz)
            size.cy = GetRowHeight();

        BOOL bShown = TRUE;
        // A separator at a row start or right after another shown separator gets no room and is
        // not shown. Because bHidden excludes separators, it never counts as overflow.
        if (IsSeparatorButton(pButton) && (bRowStart || bPrevShownSeparator)) {
            size = CSize(0, 0);
            bShown = FALSE;
        }

        const int nPosBefore = nPos;
        CRect rect;
        if (bHorz) {
            rect.SetRect(nPos, yRow, nPos + size.cx, yRow + size.cy);
            nPos += size.cx;
            nRowWidth += size.cx;
        } else {
            rect.SetRect(rectClient.left, nPos, rectClient.left + size.cx, nPos + size.cy);
            nPos += size.cy;
        }

        if (bCollect && bShown) {
            const BOOL bNextIsCustomize = pos != nullptr && m_Buttons.GetAt(pos) == m_pCustomizeBtn;
            // The last button before the customize button needs no reserve when there is no
            // customize command and nothing is hidden yet, since the customize button is then
            // hidden below. Example: client right 200 and a 14-wide reserve give a limit of 186,
            // but that last button may reach 200.
            const BOOL bNoReserve = m_pCustomizeBtn->m_iCustomizeCmdId <= 0 &&
                                    m_pCustomizeBtn->m_lstHiddenButtons.IsEmpty() && bNextIsCustomize;
            const int nReserve = bNoReserve ? 0 : (bHorz ? sizeReserve.cx : sizeReserve.cy);
            const int nLimit = bHorz ? rectClient.right - nReserve : rectClient.bottom - nReserve;
            if ((bHorz ? rect.right : rect.bottom) > nLimit) {
                bShown = FALSE;
                // An overflowing button gives its space back: nPos and the row width return to
                // where it began, so a later, smaller button can still take that place.
                if (bHorz)
                    nRowWidth -= nPos - nPosBefore;
                nPos = nPosBefore;
                m_pCustomizeBtn->m_lstHiddenButtons.AddTail(pButton);
            }
        }

        const BOOL bHidden = !bShown && !IsSeparatorButton(pButton);
        if (pButton->m_bOverflow != bHidden) {
            pButton->m_bOverflow = bHidden;
            pButton->OnShow(!bHidden);
        }
        if (rect != pButton->m_rect) {
            pButton->m_rect = rect;
            pButton->OnMove();
        }

        if (bShown) {
            bPrevShownSeparator = IsSeparatorButton(pButton);
            bRowStart = FALSE;
        }

        // A row ends at a break, at the end of the list, or before the customize button.
        const BOOL bLastOfRow = pButton->m_bRowBreak || pos == nullptr || m_Buttons.GetAt(pos) == m_pCustomizeBtn;
        if (bHorz && bLastOfRow) {
            // Half of the row's free space. A floating bar with text labels is centred by shifting
            // each button of the row right by this amount. Example: client right 200, start 1 and
            // a 120-wide row give a shift of 39.
            const int nGap = (rectClient.right - nRowWidth - nStart) / 2;
            if (IsFloating() && m_bTextLabels && nGap > 0) {
                for (POSITION posRow = posRowStart; posRow != nullptr;) {
                    auto* pRowButton = static_cast<CKtvPToolbarButton*>(m_Buttons.GetNext(posRow));
                    pRowButton->m_rect.OffsetRect(nGap, 0);
                    pRowButton->OnMove();
                    if (pRowButton == pButton)
                        break;
                }
            }
            nPos = nStart;
            nRowWidth = 0;
            yRow += GetRowHeight() + kRowGap;
            bRowStart = TRUE;
            bPrevShownSeparator = FALSE;
            // Resets for the next row, which begins with the button after this one.
            posRowStart = pos;
        }
        (void)posCur;
    }

    if (m_pCustomizeBtn != nullptr) {
        CKtvPToolbarButton* pCustomize = m_pCustomizeBtn;
        // The customize button gets an empty rectangle and is hidden when it has nothing to offer,
        // the bar floats, or the bar is being customized. Otherwise it is pinned to the right end
        // (horizontal) or the bottom (vertical), at the size it reports for the full client
        // thickness.
        if ((m_pCustomizeBtn->m_iCustomizeCmdId <= 0 && m_pCustomizeBtn->m_lstHiddenButtons.IsEmpty()) ||
            IsFloating() || m_bCustomizeMode) {
            pCustomize->m_rect.SetRectEmpty();
            pCustomize->m_bOverflow = TRUE;
            pCustomize->OnShow(FALSE);
        } else {
            const CSize sizeCell = bHorz ? CSize(GetColumnWidth(), rectClient.Height())
                                         : CSize(rectClient.Width(), GetRowHeight());
            const CSize size = pCustomize->OnCalculateSize(&dc, sizeCell, bHorz);
            CRect rect = bHorz ? CRect(rectClient.right - size.cx, rectClient.top, rectClient.right - 1,
                                       rectClient.bottom)
                               : CRect(rectClient.left, rectClient.bottom - 1 - size.cy, rectClient.right,
                                       rectClient.bottom - 1);
            if (rect != pCustomize->m_rect) {
                pCustomize->m_rect = rect;
                pCustomize->OnMove();
            }
            if (pCustomize->m_bOverflow) {
                pCustomize->m_bOverflow = FALSE;
                pCustomize->OnShow(TRUE);
            }
        }
    }

    // Tooltips are refreshed last, so they use the final rectangles.
    UpdateTooltips();
}

// Snapshot of the window and client rectangles and of each button's identity, text, images,
// rectangle and eight state flags, the flags packed into one bitmask. AdjustLayout compares a
// snapshot taken before layout with one taken after.
CKtvPToolBar::ShownLayout CKtvPToolBar::TakeShownLayout() const
{
    ShownLayout layout;
    GetWindowRect(&layout.rectWindow);
    GetClientRect(&layout.rectClient);
    layout.bTextLabels = m_bTextLabels;
    layout.buttons.reserve(static_cast<size_t>(m_Buttons.GetCount()));
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        const auto* pButton = static_cast<const CKtvPToolbarButton*>(m_Buttons.GetNext(pos));
        const unsigned nFlags = (pButton->m_bTextShown ? 1u : 0u) | (pButton->m_bImageShown ? 2u : 0u) |
                                (pButton->m_bTextBelow ? 4u : 0u) | (pButton->m_bOverflow ? 8u : 0u) |
                                (pButton->m_bVisible ? 16u : 0u) | (pButton->m_bHorz ? 32u : 0u) |
                                (pButton->m_bUserImage ? 64u : 0u) | (pButton->m_bRowBreak ? 128u : 0u);
        layout.buttons.push_back(ShownButton{pButton, pButton->m_nID, pButton->m_nStyle, pButton->m_strText,
                                             pButton->m_iImage, pButton->m_iUserImage, pButton->m_rect, nFlags});
    }
    return layout;
}

// Sets each non-separator's text-below flag from the labels setting, sizes the bar within its
// parent, then places the buttons. The sizing comes first because AdjustLocations reads the new
// client rectangle.
void CKtvPToolBar::AdjustLayout()
{
    if (GetSafeHwnd() == nullptr)
        return;

    // Laid out with the rest of its frame's bars, a bar that stays where it
    // was with every button as it was shows what it showed: it is not painted
    // again (a new query window lays the frame out several times).
    CKtvPDockManager* pManager = globalUtils.GetDockManager(GetDockSiteFrameWnd());
    // A snapshot is taken only while the dock manager is recalculating the frame, the one case
    // where an unchanged result skips the redraw.
    const BOOL bInFrameLayout = pManager != nullptr && pManager->IsInRecalcLayout();
    ShownLayout before;
    if (bInFrameLayout)
        before = TakeShownLayout();

    const BOOL bHorz = IsHorizontal();
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CKtvPToolbarButton*>(m_Buttons.GetNext(pos));
        if (!IsSeparatorButton(pButton))
            pButton->m_bTextBelow = m_bTextLabels && bHorz;
    }

    RecalcLayoutInParent();
    AdjustLocations();
    if (bInFrameLayout && TakeShownLayout() == before)
        return;
    // A bar laid out with the rest of its frame's bars is painted when they are
    // placed, not once for each of the steps a frame's resize takes.
    UINT uiFlags = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME;
    if (!bInFrameLayout)
        uiFlags |= RDW_UPDATENOW;
    RedrawWindow(nullptr, nullptr, uiFlags);
}

// Sizes the bar to its computed layout and makes its container follow: a mini frame fits itself to
// the bar, or a docked bar's row takes its thickness, and the frame is laid out again. A bar
// without a parent frame is left alone.
void CKtvPToolBar::RecalcLayoutInParent()
{
    CWnd* pParentFrame = KtvGetParentFrame(this);
    if (pParentFrame == nullptr || pParentFrame->GetSafeHwnd() == nullptr)
        return;

    const BOOL bHorz = IsHorizontal();
    // Only a bar outside any dock bar asks for a stretched layout; the clamp below turns its
    // kUnlimited length into a real one.
    CSize size = CalcFixedLayout(GetParentDockBar() == nullptr, bHorz);

    CWnd* pParent = GetParent();
    CRect rectParent;
    if (pParent != nullptr)
        pParent->GetClientRect(&rectParent);
    // A dimension at or above kUnlimited becomes the parent's client width or height, capped by
    // m_nMaxLen when that is positive. Example: a stretched horizontal bar in a 640-wide parent
    // with m_nMaxLen 500 gets 500.
    auto clampUnlimited = [this](LONG& nDim, LONG nParent) {
        if (nDim != kUnlimited && nDim < kUnlimited)
            return;
        nDim = nParent;
        if (m_nMaxLen > 0)
            nDim = std::min<LONG>(nDim, m_nMaxLen);
    };
    clampUnlimited(size.cx, rectParent.Width());
    clampUnlimited(size.cy, rectParent.Height());

    CRect rectWnd;
    GetWindowRect(&rectWnd);
    // While the user edits the bar it takes the length of its buttons too (a
    // dropped button widens it, a removed one narrows it); its row then makes
    // room below. Otherwise the row decides how long a docked bar may be.
    const BOOL bEdited = m_bCustomizeMode && GetDockBarRow() != nullptr && !IsFloating();
    const BOOL bLengthDiffers = bEdited && (bHorz ? rectWnd.Width() != size.cx : rectWnd.Height() != size.cy);
    // The window is resized only when its thickness differs, or its length differs while it is
    // edited in a row. Otherwise a docked bar keeps the length its row gave it.
    const BOOL bDiffers = bLengthDiffers || (bHorz ? rectWnd.Height() != size.cy : rectWnd.Width() != size.cx);
    if (bDiffers) {
        // Outside customize mode, the size is never allowed below GetMinSize.
        if (!m_bCustomizeMode) {
            CSize sizeMin;
            GetMinSize(sizeMin);
            size.cx = std::max(size.cx, sizeMin.cx);
            size.cy = std::max(size.cy, sizeMin.cy);
        }
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        UpdateVirtualRect();
    }

    // A floating, hidden or rowless bar has no row to adjust. Its mini frame is fitted and
    // repainted; failing that, the frame is laid out, except for a drop-down toolbar.
    if (IsFloating() || !IsWindowVisible() || GetDockBarRow() == nullptr) {
        CKtvPMiniFrameWnd* pMiniFrame = DYNAMIC_DOWNCAST(CKtvPMiniFrameWnd, pParent);
        if (pMiniFrame != nullptr) {
            pMiniFrame->SizeToContent();
            pMiniFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        } else if (!IsKindOf(RUNTIME_CLASS(CKtvPDropDownToolBar))) {
            if (auto* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pParentFrame))
                pFrame->RecalcLayout();
        }
        return;
    }

    CRect rectNow;
    GetWindowRect(&rectNow);
    const int nThickness = bHorz ? rectNow.Height() : rectNow.Width();
    CKtvPDockBarRow* pRow = GetDockBarRow();
    // The row takes the bar's new thickness through its dock bar.
    if (pRow->GetRowHeight() != nThickness && GetParentDockBar() != nullptr)
        GetParentDockBar()->ResizeRow(pRow, nThickness);
    if (m_bCustomizeMode) {
        // Its length follows its buttons; it still wants its own place, not
        // where a crowded row has put it for now.
        if (m_rectVirtual.IsRectEmpty()) {
            // Without a wanted place, the current one becomes it. With one, its top-left corner
            // stays and only its size follows the window.
            UpdateVirtualRectToSize(rectNow.Width(), rectNow.Height());
        } else {
            m_rectVirtual.right = m_rectVirtual.left + rectNow.Width();
            m_rectVirtual.bottom = m_rectVirtual.top + rectNow.Height();
        }
        pRow->ArrangeAfterChange(this);
    }
    if (auto* pFrame = DYNAMIC_DOWNCAST(CFrameWnd, pParentFrame))
        pFrame->RecalcLayout();
}

// Returns the height of the tallest text-below button and sets m_bDrawTextLabels only when that
// height exceeds the image cell. For a vertical bar, a bar without labels or a bar without a
// window, it returns 0 with the flag cleared. Buttons with no text get their default text first so
// their label is measured.
int CKtvPToolBar::CalcMaxButtonHeight()
{
    m_bDrawTextLabels = FALSE;
    if (!m_bTextLabels || !IsHorizontal() || GetSafeHwnd() == nullptr)
        return 0;

    CClientDC dc(this);
    CFontSelection font(dc, GetBarFont(FALSE));
    const CSize sizeCell = GetCellSize();
    int nMaxHeight = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;) {
        auto* pButton = static_cast<CKtvPToolbarButton*>(m_Buttons.GetNext(pos));
        if (!pButton->m_bTextBelow)
            continue;
        if (pButton->m_strText.IsEmpty())
            SetDefaultButtonText(pButton);
        nMaxHeight = std::max<int>(nMaxHeight, pButton->OnCalculateSize(&dc, sizeCell, TRUE).cy);
    }
    m_bDrawTextLabels = nMaxHeight > sizeCell.cy;
    return nMaxHeight;
}

// A separator that ends a horizontal row becomes a kRowGap-high strip across the client width,
// just below its own rectangle. Every other button keeps its rectangle.
void CKtvPToolBar::GetSeparatorRect(const CKtvPToolbarButton* pButton, RECT* pRect, BOOL bHorz) const
{
    CRect rect = pButton->m_rect;
    if (pButton->m_bRowBreak && bHorz && IsSeparatorButton(pButton)) {
        CRect rectClient;
        GetClientRect(&rectClient);
        rect.left = rectClient.left;
        rect.right = rectClient.right;
        rect.top = pButton->m_rect.bottom;
        rect.bottom = rect.top + kRowGap;
    }
    *pRect = rect;
}

// Menu-mode bars ignore the setting; otherwise the whole layout is redone so the text-below flags
// and the row height follow it.
void CKtvPToolBar::EnableTextLabels(BOOL bEnable)
{
    if (m_bMenuMode)
        return;
    m_bTextLabels = bEnable;
    AdjustLayout();
}

// The customize button is kept as the last entry of the button list: a new one is taken from the
// tail after insertion, and disabling removes and deletes the tail. Enabling when one exists only
// updates its command and text. If insertion fails, nothing else changes, including the
// quick-customize flag.
void CKtvPToolBar::EnableCustomizeButton(BOOL bEnable, int iCustomizeCmd, const CString& strCustomizeText,
                                         BOOL bQuickCustomize)
{
    if (bEnable) {
        if (m_pCustomizeBtn != nullptr) {
            m_pCustomizeBtn->m_iCustomizeCmdId = iCustomizeCmd;
            m_pCustomizeBtn->m_strCustomizeText = strCustomizeText;
        } else {
            CCustomizeButton button(iCustomizeCmd, strCustomizeText);
            if (InsertButtonCopy(button) < 0)
                return;
            m_pCustomizeBtn = static_cast<CCustomizeButton*>(m_Buttons.GetTail());
        }
        m_bQuickCustomize = bQuickCustomize;
    } else if (m_pCustomizeBtn != nullptr) {
        m_Buttons.RemoveTail();
        delete m_pCustomizeBtn;
        m_pCustomizeBtn = nullptr;
    }
    UpdateVirtualRect();
}

void CKtvPToolBar::EnableCustomizeButtonResId(BOOL bEnable, int iCustomizeCmd, UINT uiCustomizeTextResId,
                                              BOOL bQuickCustomize)
{
    CString strText;
    // The text is loaded from the resource id and passed on unchanged.
    strText.LoadString(uiCustomizeTextResId);
    EnableCustomizeButton(bEnable, iCustomizeCmd, strText, bQuickCustomize);
}

// Sets the current button and image sizes to twice the base sizes for large icons, or back to the
// base sizes otherwise. It then lays out every toolbar in m_AllToolbars again and restores each
// docked bar's place in its row relative to the bar before it.
void CKtvPToolBar::SetLargeIcons(BOOL bLargeIcons)
{
    m_bLargeIcons = bLargeIcons;
    const int nFactor = m_bLargeIcons ? 2 : 1;
    m_sizeCurButton = CSize(m_sizeButton.cx * nFactor, m_sizeButton.cy * nFactor);
    m_sizeCurImage = CSize(m_sizeImage.cx * nFactor, m_sizeImage.cy * nFactor);

    // Docked bars keep their order and the gaps between their places along their
    // rows: a bar pushed on (or squeezed) by a grown neighbour comes back to its
    // place when it shrinks again. A bar's place is where it wants to be (its
    // virtual rectangle), not where a crowded row put it.
    struct Docked {
        CKtvPToolBar* pBar;
        CKtvPDockBarRow* pRow;
        int nStart;  // its place along the row, in the dock bar's client area
        int nEnd;
        // Start plus the bar's new length, filled in as bars are placed; the next bar in the same
        // row starts from it.
        int nNewEnd;
        int nShownStart;  // where it is now: the row's order
    };
    std::vector<Docked> docked;
    // Gives a bar's current window rectangle in its parent's client coordinates, plus its start
    // and end along its row's direction.
    auto placeOf = [](CKtvPToolBar* pBar, int& nStart, int& nEnd) {
        CRect rect;
        pBar->GetWindowRect(rect);
        if (CWnd* pParent = pBar->GetParent())
            pParent->ScreenToClient(rect);
        const BOOL bHorz = pBar->GetDockBarRow()->IsHorizontal();
        nStart = bHorz ? rect.left : rect.top;
        nEnd = bHorz ? rect.right : rect.bottom;
        return rect;
    };
    for (POSITION pos = m_AllToolbars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPToolBar*>(m_AllToolbars.GetNext(pos));
        // Only live, docked, visible bars with a row are recorded; the rest are laid out but not
        // repositioned.
        if (CWnd::FromHandlePermanent(pBar->GetSafeHwnd()) == nullptr || pBar->IsFloating() ||
            pBar->GetDockBarRow() == nullptr || !pBar->IsWindowVisible())
            continue;
        Docked entry{pBar, pBar->GetDockBarRow(), 0, 0, 0, 0};
        placeOf(pBar, entry.nStart, entry.nEnd);
        entry.nShownStart = entry.nStart;
        if (!pBar->m_rectVirtual.IsRectEmpty()) {
            const BOOL bHorz = entry.pRow->IsHorizontal();
            entry.nStart = bHorz ? pBar->m_rectVirtual.left : pBar->m_rectVirtual.top;
            entry.nEnd = bHorz ? pBar->m_rectVirtual.right : pBar->m_rectVirtual.bottom;
        }
        docked.push_back(entry);
    }
    // Ordering by row pointer keeps each row's bars together, in their shown order along it. The
    // order of the rows themselves does not matter.
    std::stable_sort(docked.begin(), docked.end(), [](const Docked& a, const Docked& b) {
        return a.pRow != b.pRow ? a.pRow < b.pRow : a.nShownStart < b.nShownStart;
    });

    for (POSITION pos = m_AllToolbars.GetHeadPosition(); pos != nullptr;) {
        auto* pBar = static_cast<CKtvPToolBar*>(m_AllToolbars.GetNext(pos));
        if (CWnd::FromHandlePermanent(pBar->GetSafeHwnd()) == nullptr)
            continue;
        // Locked bars scale their own locked sizes and are skipped when those already match, so
        // repeating a setting does not lay them out again.
        if (pBar->m_bLocked) {
            const CSize sizeButton(pBar->m_sizeButtonLocked.cx * nFactor, pBar->m_sizeButtonLocked.cy * nFactor);
            const CSize sizeImage(pBar->m_sizeImageLocked.cx * nFactor, pBar->m_sizeImageLocked.cy * nFactor);
            if (pBar->m_sizeCurButtonLocked == sizeButton && pBar->m_sizeCurImageLocked == sizeImage)
                continue;
            pBar->m_sizeCurButtonLocked = sizeButton;
            pBar->m_sizeCurImageLocked = sizeImage;
        }
        pBar->AdjustLayout();
    }

    // Every row that holds one of them takes the thickness of its thickest bar
    // (a row that changes thickness takes its bars' present places as their
    // wanted ones, so this comes first) and lays its bars out again, each
    // wanting the old gap after the new end of the bar before it, so none is
    // cut, overlaps or leaves a gap of its own making.
    std::vector<CKtvPDockBarRow*> rows;
    CFrameWnd* pFrame = nullptr;
    for (const Docked& entry : docked) {
        // Bars that came loose or changed rows during the layout are left out.
        if (entry.pBar->IsFloating() || entry.pBar->GetDockBarRow() != entry.pRow)
            continue;
        if (std::find(rows.begin(), rows.end(), entry.pRow) == rows.end())
            rows.push_back(entry.pRow);
        if (pFrame == nullptr)
            pFrame = DYNAMIC_DOWNCAST(CFrameWnd, KtvGetParentFrame(entry.pBar));
    }
    for (CKtvPDockBarRow* pRow : rows) {
        // Rows are resized before the wanted places are set. A row that changes thickness takes
        // its bars' present places, which would otherwise overwrite the places computed below.
        const int nThickness = pRow->CalcRowThickness();
        if (pRow->GetDockBar() != nullptr && nThickness > 0 && pRow->GetRowHeight() != nThickness)
            pRow->GetDockBar()->ResizeRow(pRow, nThickness);
    }
    const Docked* pBefore = nullptr;  // the last bar placed in the same row
    for (Docked& entry : docked) {
        CKtvPToolBar* pBar = entry.pBar;
        if (pBar->IsFloating() || pBar->GetDockBarRow() != entry.pRow)
            continue;
        if (pBefore != nullptr && pBefore->pRow != entry.pRow)
            pBefore = nullptr;
        // A bar pushed on by one dropped before it wants no place behind that one's.
        const int nStart = pBefore == nullptr ? entry.nStart
                                              : pBefore->nNewEnd + std::max(0, entry.nStart - pBefore->nEnd);
        int nNowStart = 0, nNowEnd = 0;
        CRect rect = placeOf(pBar, nNowStart, nNowEnd);
        // The bar's new length is its current window length after its own layout.
        entry.nNewEnd = nStart + (nNowEnd - nNowStart);
        if (entry.pRow->IsHorizontal())
            rect.OffsetRect(nStart - rect.left, 0);
        else
            rect.OffsetRect(0, nStart - rect.top);
        // Only the wanted place is set here; the rows then reposition their bars from it, and the
        // frame is laid out once at the end.
        pBar->m_rectVirtual = rect;
        pBefore = &entry;
    }
    for (CKtvPDockBarRow* pRow : rows) {
        if (CKtvPDockBar* pDockBar = pRow->GetDockBar()) {
            CRect rectDockBar;
            pDockBar->GetClientRect(rectDockBar);
            pRow->RepositionBars(rectDockBar);
        }
    }
    if (pFrame != nullptr)
        pFrame->RecalcLayout();
}

// A resize cancels customize mode unless the bar is locked, then places the buttons for the new
// size. A floating bar's mini frame loses restore, minimize and maximize from its system menu, and
// close is greyed when the bar cannot be closed.
void CKtvPToolBar::OnSize(UINT nType, int cx, int cy)
{
    CKtvPBaseToolBar::OnSize(nType, cx, cy);
    if (m_bCustomizeMode && !m_bLocked)
        OnCancelMode();
    AdjustLocations();

    if (!IsFloating())
        return;
    CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE);
    if (pMiniFrame == nullptr)
        return;
    HMENU hSysMenu = ::GetSystemMenu(pMiniFrame->GetSafeHwnd(), FALSE);
    if (hSysMenu == nullptr)
        return;
    ::DeleteMenu(hSysMenu, SC_RESTORE, MF_BYCOMMAND);
    ::DeleteMenu(hSysMenu, SC_MINIMIZE, MF_BYCOMMAND);
    ::DeleteMenu(hSysMenu, SC_MAXIMIZE, MF_BYCOMMAND);
    if (!CanBeClosed())
        ::EnableMenuItem(hSysMenu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
}

void CKtvPToolBar::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    CKtvPBaseToolBar::OnWindowPosChanging(lpwndpos);
    // Inside a rebar, the bar lays itself out on every position change.
    if (GetParent() != nullptr && GetParent()->IsKindOf(RUNTIME_CLASS(CKtvPReBar)))
        AdjustLayout();
    // A docked toolbar's frame can show the dock bar behind it (the rounded
    // corners of the gradient look), and that differs from place to place:
    // moved, the bar is drawn afresh rather than carrying its old pixels.
    if (!(lpwndpos->flags & SWP_NOMOVE) && !IsFloating())
        lpwndpos->flags |= SWP_NOCOPYBITS;
}

void CKtvPToolBar::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    // Default processing runs first. A grow in either direction, or any resize inside a rebar,
    // then repaints everything, while a shrink keeps the remaining pixels. m_sizeLast changes only
    // when the message carries a size.
    Default();
    const CSize sizeNew(lpwndpos->cx, lpwndpos->cy);
    const BOOL bRebar = GetParent() != nullptr && GetParent()->IsKindOf(RUNTIME_CLASS(CKtvPReBar));
    if (!(lpwndpos->flags & SWP_NOSIZE)) {
        if (sizeNew.cx > m_sizeLast.cx || sizeNew.cy > m_sizeLast.cy || bRebar)
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        m_sizeLast = sizeNew;
    }
}

void CKtvPToolBar::OnAfterFloat()
{
    // The floating style is set before the layout, so both the layout and the mini frame's
    // SizeToContent see a floating bar. The remembered floating width is used as a horizontal
    // length.
    CKtvPBaseToolBar::OnAfterFloat();
    // The bar is floating from here on: its layouts, and the mini frame's
    // measure of it below, must take its floating width, not a docked row.
    SetBarStyle(GetBarStyle() | CBRS_FLOATING);
    CalcLayoutForLength(m_nMRUWidth, FALSE);
    if (CKtvPMiniFrameWnd* pMiniFrame = GetParentMiniFrame(TRUE))
        pMiniFrame->SizeToContent();
}

// No library operation ties a sibling to a bar, so these report no sibling.
BOOL CKtvPToolBar::CanHaveSibling()
{
    // True only when a sibling is set and both bars share one dock bar.
    return m_pSiblingToolBar != nullptr && GetParentDockBar() != nullptr &&
           m_pSiblingToolBar->GetParentDockBar() == GetParentDockBar();
}

// Handles siblings exactly when CanHaveSibling holds.
BOOL CKtvPToolBar::CanHandleSiblings() { return CanHaveSibling(); }

BOOL CKtvPToolBar::IsOneRowWithSibling()
{
    // Also requires both bars to sit in the same row.
    return CanHaveSibling() && GetDockBarRow() != nullptr && m_pSiblingToolBar->GetDockBarRow() == GetDockBarRow();
}

// Joins the pair in one row: the right-hand bar (the sibling when m_bSiblingOnRight) is docked
// just right of the other, offset by that bar's width. Nothing happens unless they share a dock
// bar, sit in different rows and both have rows.
void CKtvPToolBar::SetOneRowWithSibling()
{
    if (!CanHaveSibling() || IsOneRowWithSibling())
        return;
    CKtvPToolBar* pMoved = m_bSiblingOnRight ? m_pSiblingToolBar : this;
    CKtvPToolBar* pStays = pMoved == this ? m_pSiblingToolBar : this;
    if (pStays->GetDockBarRow() == nullptr || pMoved->GetDockBarRow() == nullptr)
        return;
    CRect rect;
    pStays->GetWindowRect(&rect);
    rect.OffsetRect(rect.Width(), 0);
    pMoved->DockControlBar(pMoved->GetParentDockBar(), &rect, 1);
}

// Splits a shared row: the right-hand bar leaves its row, a new row as tall as its horizontal
// layout is added after the old one, and the dock bar lays out again.
void CKtvPToolBar::SetTwoRowsWithSibling()
{
    if (!IsOneRowWithSibling())
        return;
    CKtvPToolBar* pMoved = m_bSiblingOnRight ? m_pSiblingToolBar : this;
    CKtvPDockBar* pDockBar = pMoved->GetParentDockBar();
    CKtvPDockBarRow* pRowOld = pMoved->GetDockBarRow();
    pRowOld->RemoveControlBar(pMoved);
    const CSize size = pMoved->CalcFixedLayout(FALSE, TRUE);
    // Find followed by GetNext moves the position to the row after the old one, where the new row
    // is added.
    POSITION posNext = pDockBar->GetDockBarRows().Find(pRowOld);
    if (posNext != nullptr)
        pDockBar->GetDockBarRows().GetNext(posNext);
    if (CKtvPDockBarRow* pRowNew = pDockBar->AddRow(posNext, size.cy))
        pRowNew->AddControlBar(pMoved, 1);
    pDockBar->AdjustLayout();
}
