// Toolbar painting, hit-testing and tooltips: the background through the
// visual manager, every button from the image strip that matches its state,
// the customise selection frame and insertion marker, and one tooltip tool
// per button.
#include "platform/comctl/commctrl.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "ui/commandbars/CustomizeButton.h"
#include "ui/commandbars/KtvPDropDownToolBar.h"
#include "ui/commandbars/KtvPMemDC.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/commandbars/KtvPToolbarButton.h"
#include "ui/commandbars/KtvPToolbarComboBoxButton.h"
#include "ui/commandbars/KtvPToolbarEditBoxButton.h"
#include "ui/frames/KtvPFrameHooks.h"
#include "ui/frames/KtvPGlobalData.h"
#include "ui/frames/KtvPKeyboardManager.h"
#include "ui/frames/KtvPVisualManager.h"

namespace {
BOOL HasImages(const CKtvPToolBarImages* pImages) { return pImages != nullptr && pImages->GetCount() > 0; }

// The keys bound to a command, as a tooltip names them: looked up in the frame
// treated as top level (an active in-place frame while one is up), then in its
// active frame. Empty when no key runs the command.
CString TipShortcutKeys(const CWnd* pBar, UINT uiCmd)
{
    // An override frame, when one is set, is used as the top-level frame instead of anything found
    // from the bar's own parent chain.
    CFrameWnd* pFrame = g_pKtvTopLevelFrameOverride;
    if (pFrame == nullptr) {
        auto* pParentFrame = DYNAMIC_DOWNCAST(CFrameWnd, KtvGetParentFrame(const_cast<CWnd*>(pBar)));
        pFrame = pParentFrame != nullptr ? pParentFrame->GetTopLevelFrame() : nullptr;
        // When the parent frame reports no top-level frame, the parent frame itself is searched.
        if (pFrame == nullptr)
            pFrame = pParentFrame;
    }
    CString strKeys;
    // The top-level frame is searched first, and its active frame only when that finds nothing, so
    // a binding in the top-level frame wins.
    if (CKtvPKeyboardManager::FindDefaultAccelerator(uiCmd, strKeys, pFrame, TRUE))
        return strKeys;
    // pActive stays null when no frame was found at all, which skips the second search and leaves
    // the result empty.
    CFrameWnd* pActive = pFrame != nullptr ? pFrame->GetActiveFrame() : nullptr;
    if (pActive != nullptr && CKtvPKeyboardManager::FindDefaultAccelerator(uiCmd, strKeys, pActive, FALSE))
        return strKeys;
    return CString();
}
}  // namespace

// Picks one of four strips from the lock and large-icon flags. Menu mode always forces the small
// strip. A large strip is taken only when it holds images; otherwise the small strip of the same
// lock state is used. For example, large icons on, menu mode off, locked, and an empty
// largeImagesLocked gives &imagesLocked. A locked bar never falls back to an unlocked strip.
CKtvPToolBarImages* CKtvPToolBar::GetImageList(CKtvPToolBarImages& images, CKtvPToolBarImages& imagesLocked,
                                               CKtvPToolBarImages& largeImages,
                                               CKtvPToolBarImages& largeImagesLocked) const
{
    const BOOL bLarge = m_bLargeIcons && !m_bMenuMode;
    if (m_bLocked)
        return bLarge && largeImagesLocked.GetCount() > 0 ? &largeImagesLocked : &imagesLocked;
    return bLarge && largeImages.GetCount() > 0 ? &largeImages : &images;
}

void CKtvPToolBar::DoPaint(CDC* pDCPaint)
{
    CRect rectClip;
    pDCPaint->GetClipBox(rectClip);
    CRect rectClient;
    GetClientRect(&rectClient);
    const BOOL bHorz = IsHorizontal();

    // Everything below draws into the memory DC's DC, not into pDCPaint directly.
    CKtvPMemDC memDC(*pDCPaint, this);
    CDC* pDC = &memDC.GetDC();

    CKtvPVisualManager* pLook = CKtvPVisualManager::GetInstance();
    // With this style bit set, the background comes from m_Impl's parent-background drawing
    // instead of the visual manager's bar fill.
    if (GetStyle() & 0x8000)
        m_Impl.DrawParentBackground(pDC);
    else
        pLook->OnFillBarBackground(pDC, this, rectClient, rectClip, FALSE);

    OnAfterFillBackground(pDC);
    pDC->SetTextColor(globalData.clrBtnText);
    pDC->SetBkMode(TRANSPARENT);

    CKtvPToolBarImages* pImages =
        GetImageList(m_Images, m_ImagesLocked, m_LargeImages, m_LargeImagesLocked);
    CKtvPToolBarImages* pColdImages =
        GetImageList(m_ColdImages, m_ColdImagesLocked, m_LargeColdImages, m_LargeColdImagesLocked);
    CKtvPToolBarImages* pDisabledImages =
        GetImageList(m_DisabledImages, m_DisabledImagesLocked, m_LargeDisabledImages, m_LargeDisabledImagesLocked);
    // Menu strips come only in small normal and locked forms: there is no large or cold menu
    // strip.
    CKtvPToolBarImages* pMenuImages = m_bLocked ? &m_MenuImagesLocked : &m_MenuImages;
    CKtvPToolBarImages* pDisabledMenuImages = m_bLocked ? &m_DisabledMenuImagesLocked : &m_DisabledMenuImages;

    CSize sizeImage;
    // Menu mode wins over the lock state. Otherwise, enabled large icons select the current size
    // of that lock state.
    if (m_bMenuMode)
        sizeImage = m_sizeMenuImage;
    else if (m_bLocked)
        sizeImage = m_bLargeIconsAreEnabled ? m_sizeCurImageLocked : m_sizeImageLocked;
    else
        sizeImage = m_bLargeIconsAreEnabled ? m_sizeCurImage : m_sizeImage;

    // Without an image well on the main strip, nothing is ever prepared, and every button reaches
    // DrawButton with a null strip.
    const BOOL bDrawImages = pImages->GetImageWell() != nullptr;
    // The look's fade flag may be switched off below for this paint only, so it is saved here and
    // put back at the end.
    const BOOL bFadeSaved = pLook->m_bFadeImages;
    CKtvPDrawState ds;
    CKtvPToolBarImages* pPrepared = nullptr;

    // Resource strips carry the button face behind their pictures; while the
    // bar paints, that face is keyed out so a look's gradient or a checked
    // button's pattern shows around the picture instead of a grey square.
    BOOL bKeyed = FALSE;
    // Ends drawing on the prepared strip. The transparent colour is reset to -1 only if prepare
    // set it, so a strip that had its own key colour keeps it. Does nothing when no strip is
    // prepared.
    auto release = [&]() {
        if (pPrepared == nullptr)
            return;
        pPrepared->EndDrawImage(ds);
        if (bKeyed)
            pPrepared->SetTransparentColor((COLORREF)-1);
        pPrepared = nullptr;
        bKeyed = FALSE;
    };
    // Rebuilds faded images when the face colour changed since the strip was last prepared. The
    // face colour is keyed only when the strip had no transparent colour (-1). On failure it
    // undoes that key and returns FALSE, leaving pPrepared as it was. Example: a strip at -1 gets
    // clrBtnFace with bKeyed TRUE, and release later sets it back to -1.
    auto prepare = [&](CKtvPToolBarImages* pStrip) -> BOOL {
        if (pStrip->GetLastFaceColor() != globalData.clrBtnFace) {
            pStrip->SetLastFaceColor(globalData.clrBtnFace);
            pStrip->CreateFadedImages();
        }
        const BOOL bKey = pStrip->GetTransparentColor() == (COLORREF)-1;
        if (bKey)
            pStrip->SetTransparentColor(globalData.clrBtnFace);
        if (!pStrip->PrepareDrawImage(ds, sizeImage, pLook->m_bFadeImages)) {
            if (bKey)
                pStrip->SetTransparentColor((COLORREF)-1);
            return FALSE;
        }
        pPrepared = pStrip;
        bKeyed = bKey;
        return TRUE;
    };

    // If the main strip cannot be prepared, painting stops after the background. No font or strip
    // is held yet, so nothing needs undoing.
    if (bDrawImages && !prepare(pImages))
        return;

    // A vertical bar asks for the font variant selected by passing TRUE.
    CFont* pOldFont = pDC->SelectObject(GetBarFont(!bHorz));
    // A cold strip supplies the idle look itself, so fading is turned off while buttons are drawn.
    if (HasImages(pColdImages))
        pLook->m_bFadeImages = FALSE;

    int i = 0;
    // i counts every list entry, separators included, so it matches the indexes used by
    // IsButtonHighlighted, GetButton and HitTest.
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr; i++) {
        auto* pButton = static_cast<CKtvPToolbarButton*>(m_Buttons.GetNext(pos));
        if (IsSeparatorButton(pButton)) {
            CRect rectSeparator;
            GetSeparatorRect(pButton, &rectSeparator, bHorz);
            CRect rectInter;
            // Overflowed separators are not drawn. A row-break separator is drawn with FALSE as
            // its orientation whatever the bar's direction.
            if (!pButton->m_bOverflow && rectInter.IntersectRect(rectSeparator, rectClip))
                DrawSeparator(pDC, rectSeparator, pButton->m_bRowBreak ? FALSE : bHorz);
            continue;
        }
        CRect rectInter;
        if (!rectInter.IntersectRect(pButton->m_rect, rectClip) || !pDC->RectVisible(pButton->m_rect))
            continue;

        const BOOL bHighlight = IsButtonHighlighted(i);
        // In customise mode, disabled buttons are treated as enabled for strip choice and drawing.
        const BOOL bDisabled = (pButton->m_nStyle & TBBS_DISABLED) && !m_bCustomizeMode;
        BOOL bDisabledImage = FALSE;
        CKtvPToolBarImages* pStrip = nullptr;

        if (pButton->m_bUserImage) {
            // A user-image button draws from m_pUserImages only with a non-negative image index;
            // otherwise it gets no strip.
            pStrip = pButton->m_iUserImage < 0 ? nullptr : m_pUserImages;
        } else if (!m_bMenuMode) {
            if (bDisabled && HasImages(pDisabledImages)) {
                pStrip = pDisabledImages;
                bDisabledImage = TRUE;
            } else {
                pStrip = pImages;
            }
            // The cold strip replaces the chosen one only for an idle button: not highlighted,
            // pressed, dropped down or using a disabled image. Example: with cold images, an
            // enabled button draws cold until hovered, then from pImages.
            if (!bHighlight && !(pButton->m_nStyle & TBBS_PRESSED) && !pButton->IsDroppedDown() &&
                !bDisabledImage && HasImages(pColdImages))
                pStrip = pColdImages;
        } else if (bDisabled && HasImages(pDisabledMenuImages)) {
            // In menu mode the order is: the disabled menu strip, then the menu strip, then the
            // disabled toolbar strip, then the main strip.
            pStrip = pDisabledMenuImages;
            bDisabledImage = TRUE;
        } else if (HasImages(pMenuImages)) {
            pStrip = pMenuImages;
        } else if (bDisabled && HasImages(pDisabledImages)) {
            pStrip = pDisabledImages;
            bDisabledImage = TRUE;
        } else {
            pStrip = pImages;
        }

        // Consecutive buttons sharing a strip reuse the prepared one. Switching releases the old
        // strip first, because only one strip is prepared at a time.
        if (bDrawImages && pStrip != nullptr && pStrip != pPrepared) {
            release();
            prepare(pStrip);
        }
        // A button gets its strip only if that strip is the one now prepared. If prepare failed,
        // pPrepared is null and the button draws without an image.
        DrawButton(pDC, pButton, bDrawImages && pStrip == pPrepared ? pStrip : nullptr, bHighlight,
                   bDisabledImage);
    }

    // An index past the last button is reset to -1, meaning no selection, before GetButton uses it
    // below.
    if (m_iSelected >= m_Buttons.GetCount())
        m_iSelected = -1;

    // The selection frame appears only on the bar named as the customise selection. It is two
    // nested one-pixel rectangles in the button text colour, grown one pixel vertically for
    // buttons with their own window.
    if (m_bCustomizeMode && !m_bLocked && m_pSelToolbar == this) {
        CKtvPToolbarButton* pSelected = GetButton(m_iSelected);
        if (pSelected != nullptr && pSelected->CanBeStored()) {
            CRect rect = pSelected->m_rect;
            if (pSelected->GetHwnd() != nullptr)
                rect.InflateRect(0, 1);
            const COLORREF clrFrame = globalData.clrBtnText;
            pDC->Draw3dRect(rect, clrFrame, clrFrame);
            rect.DeflateRect(1, 1);
            pDC->Draw3dRect(rect, clrFrame, clrFrame);
        }
    }
    if (m_bCustomizeMode && m_iDragIndex >= 0 && !m_bLocked)
        DrawDragMarker(pDC);

    // The font is restored and the strip released before the fade flag, matching the order in
    // which they were taken.
    pDC->SelectObject(pOldFont);
    release();
    pLook->m_bFadeImages = bFadeSaved;
}

BOOL CKtvPToolBar::DrawButton(CDC* pDC, CKtvPToolbarButton* pButton, CKtvPToolBarImages* pImages,
                              BOOL bHighlighted, BOOL bDrawDisabledImages)
{
    // Hidden, overflowed or undrawable buttons are skipped but still report TRUE.
    if (!pButton->m_bVisible || pButton->m_bOverflow || !pDC->RectVisible(pButton->m_rect))
        return TRUE;
    // Customise drawing is off during an Alt-drag or on a locked bar. Greying applies only when no
    // dedicated disabled image was chosen.
    pButton->OnDraw(pDC, pButton->m_rect, pImages, IsHorizontal(), m_bCustomizeMode && !m_bAltCustomizeDrag && !m_bLocked,
                    bHighlighted, m_bShowHotBorder, m_bGrayDisabledButtons && !bDrawDisabledImages);
    return TRUE;
}

void CKtvPToolBar::DrawSeparator(CDC* pDC, const CRect& rect, BOOL bHorz)
{
    CKtvPVisualManager::GetInstance()->OnDrawSeparator(pDC, this, rect, bHorz);
}

// In unlocked customise mode nothing highlights, and in menu mode only the hovered index does.
// Otherwise a captured button alone highlights. Example: capture 2, hover 5 gives FALSE for 5 and
// TRUE for 2.
BOOL CKtvPToolBar::IsButtonHighlighted(int iButton) const
{
    if (m_bCustomizeMode && !m_bLocked)
        return FALSE;
    if (m_bMenuMode)
        return iButton == m_iHighlighted;
    if (iButton != m_iHighlighted && iButton != m_iButtonCapture)
        return FALSE;
    return m_iButtonCapture == -1 || iButton == m_iButtonCapture;
}

CKtvPToolbarButton* CKtvPToolBar::InvalidateButton(int nIndex)
{
    CKtvPToolbarButton* pButton = GetButton(nIndex);
    // Without a window, the button is returned but nothing is invalidated.
    if (pButton == nullptr || GetSafeHwnd() == nullptr)
        return pButton;
    CRect rect = pButton->GetInvalidateRect();
    // The customise button's area grows by 10 pixels right and down. When it has extra size, a
    // rectangle inflated by that size is also redrawn with erase and frame.
    if (pButton == m_pCustomizeBtn) {
        rect.right += 10;
        rect.bottom += 10;
        const CSize sizeExtra = m_pCustomizeBtn->m_sizeExtra;
        if (sizeExtra != CSize(0, 0)) {
            CRect rectExtra = rect;
            rectExtra.InflateRect(sizeExtra);
            RedrawWindow(rectExtra, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        }
    }
    InvalidateRect(rect, TRUE);
    return pButton;
}

CKtvPToolbarButton* CKtvPToolBar::GetHighlightedButton() const { return GetButton(m_iHighlighted); }

void CKtvPToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    CKtvPToolbarButton* pButton = GetButton(nIndex);
    // An index with no button gives an empty rectangle rather than leaving lpRect untouched.
    if (pButton == nullptr)
        ::SetRectEmpty(lpRect);
    else
        *lpRect = pButton->m_rect;
}

void CKtvPToolBar::GetInvalidateItemRect(int nIndex, LPRECT lpRect) const
{
    CKtvPToolbarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr)
        ::SetRectEmpty(lpRect);
    else
        *lpRect = pButton->GetInvalidateRect();
}

int CKtvPToolBar::HitTest(CPoint point)
{
    int i = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr; i++) {
        auto* pButton = static_cast<CKtvPToolbarButton*>(m_Buttons.GetNext(pos));
        // The first non-overflowed entry containing the point decides. A separator there returns
        // -1 instead of searching on, and indexes count separators.
        if (pButton->m_rect.PtInRect(point) && !pButton->m_bOverflow)
            return IsSeparatorButton(pButton) ? -1 : i;
    }
    return -1;
}

INT_PTR CKtvPToolBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    if (!m_bShowTooltips)
        return -1;
    // The base class gets first say; the button lookup runs only when it returns -1.
    const INT_PTR nBase = CKtvPBaseToolBar::OnToolHitTest(point, pTI);
    if (nBase != -1)
        return nBase;

    auto* pThis = const_cast<CKtvPToolBar*>(this);
    const int iButton = pThis->HitTest(point);
    if (iButton < 0)
        return -1;
    CKtvPToolbarButton* pButton = GetButton(iButton);
    const UINT uiCmd = pButton->m_nID;
    // A button with command -1 gets tool id 0.
    const UINT uiToolId = uiCmd == (UINT)-1 ? 0 : uiCmd;
    // With no TOOLINFO, only the id is reported and no text is built.
    if (pTI == nullptr)
        return uiToolId;

    CString strText;
    if (!OnUserToolTip(pButton, strText)) {
        // The text comes from the frame hooks first. Otherwise a button without a real command, or
        // with a user image, shows its own text with ampersands removed. A user tool shows its
        // text as is, and anything else shows the command's tip text.
        if ((uiCmd == 0 || uiCmd == (UINT)-1 || pButton->m_bUserImage) && !pButton->m_strText.IsEmpty()) {
            strText = pButton->m_strText;
            strText.Remove('&');
        } else if (IsUserToolCmd(uiCmd)) {
            strText = pButton->m_strText;
        } else {
            strText = CommandTipText(uiCmd);
        }
    }
    if (strText.IsEmpty())
        return -1;
    // Bound keys are appended in parentheses, so a tip "Save" with keys "Ctrl+S" becomes "Save
    // (Ctrl+S)".
    if (uiCmd != 0 && uiCmd != (UINT)-1 && m_bShowShortcutKeys) {
        const CString strKeys = TipShortcutKeys(this, uiCmd);
        if (!strKeys.IsEmpty())
            strText += _T(" (") + strKeys + _T(")");
    }

    // The text is heap-allocated with strdup, and the caller owns it and must release it with
    // free, as OnNeedTipText does.
    pTI->lpszText = strdup(strText);
    pTI->rect = pButton->m_rect;
    pTI->uId = uiToolId;
    pTI->hwnd = GetSafeHwnd();
    return uiToolId;
}

BOOL CKtvPToolBar::OnNeedTipText(UINT, NMHDR* pNMH, LRESULT* pResult)
{
    // Only notifications from this bar's own tooltip window are answered; others return FALSE for
    // further handling.
    if (m_ToolTip.GetSafeHwnd() == nullptr || pNMH->hwndFrom != m_ToolTip.GetSafeHwnd())
        return FALSE;

    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);

    TOOLINFO ti{};
    ti.cbSize = 40;
    // The tip is rebuilt from the current cursor position through OnToolHitTest, so it reflects
    // the button under the cursor now.
    const INT_PTR nHit = OnToolHitTest(point, &ti);
    if (nHit < 0 || ti.lpszText == nullptr || ti.lpszText == LPSTR_TEXTCALLBACK)
        return FALSE;

    // The text is copied into a member before freeing, because the pointer handed back to the
    // tooltip must outlive this call.
    m_strToolTipText = ti.lpszText;
    free(ti.lpszText);

    auto* pTTT = reinterpret_cast<NMTTDISPINFO*>(pNMH);
    pTTT->lpszText = const_cast<LPTSTR>((LPCTSTR)m_strToolTipText);
    m_ToolTip.SetFont(&globalData.fontRegular, FALSE);
    *pResult = 0;
    return TRUE;
}

void CKtvPToolBar::UpdateTooltips()
{
    if (m_ToolTip.GetSafeHwnd() == nullptr)
        return;
    // A toolbar is laid out many times while its frame comes up, mostly to
    // the same places: the tools are registered again only when a button, its
    // command or its place changed. Buttons with windows of their own (combo
    // and edit boxes) register tips that follow their windows and texts, so a
    // bar holding one always registers again.
    std::vector<TooltipTool> tools;
    bool bOwnWindows = false;
    int iButton = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr; iButton++) {
        auto* pButton = static_cast<CKtvPToolbarButton*>(m_Buttons.GetNext(pos));
        if (pButton->m_nStyle == TBBS_SEPARATOR)
            continue;
        if (pButton->IsKindOf(RUNTIME_CLASS(CKtvPToolbarComboBoxButton)) ||
            pButton->IsKindOf(RUNTIME_CLASS(CKtvPToolbarEditBoxButton)) || pButton->GetHwnd() != nullptr)
            bOwnWindows = true;
        tools.push_back(TooltipTool{pButton, iButton, pButton->m_nID, pButton->m_rect});
    }
    // The cache matches only for the same tooltip window and an equal list of buttons, indexes,
    // commands and rectangles.
    if (!bOwnWindows && m_hwndLastTooltip == m_ToolTip.GetSafeHwnd() && tools == m_lastTooltipTools)
        return;
    // Bars with their own windows store an empty cache and a null window, so the next call can
    // never match and always registers again.
    m_lastTooltipTools = bOwnWindows ? std::vector<TooltipTool>() : std::move(tools);
    m_hwndLastTooltip = bOwnWindows ? nullptr : m_ToolTip.GetSafeHwnd();
    // Tools are numbered by button index + 1, so separators leave gaps: every
    // id handed out last time goes, not only as many as were counted.
    for (int nId = m_nLastTooltipId; nId >= 1; nId--)
        m_ToolTip.DelTool(this, nId);
    m_nTooltipsCount = 0;
    m_nLastTooltipId = 0;

    int i = 0;
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr; i++) {
        auto* pButton = static_cast<CKtvPToolbarButton*>(m_Buttons.GetNext(pos));
        if (pButton->m_nStyle == TBBS_SEPARATOR)
            continue;
        const CString strTip = CommandTipText(pButton->m_nID);
        // The button may register its own tip. If it declines, a callback tool with id i+1 is
        // added, and the tooltip asks for its text later through the need-text notification.
        // Example: a button, a separator, then a button gives ids 1 and 3, count 2 and last id 3.
        if (!pButton->AddToolTip(this, i, &m_ToolTip, strTip))
            m_ToolTip.AddTool(this, LPSTR_TEXTCALLBACK, pButton->m_rect, i + 1);
        m_nTooltipsCount++;
        m_nLastTooltipId = i + 1;
    }
}

BOOL CKtvPToolBar::OnUserToolTip(CKtvPToolbarButton* pButton, CString& strTTText) const
{
    // Inside a drop-down frame, the hooks come from that frame's parent frame. With no hooks, the
    // caller falls back to its own text.
    CWnd* pFrame = KtvGetParentFrame(const_cast<CKtvPToolBar*>(this));
    if (auto* pDropDownFrame = DYNAMIC_DOWNCAST(CKtvPDropDownFrame, pFrame))
        pFrame = KtvGetParentFrame(pDropDownFrame);
    CKtvPFrameHooks* pHooks = KtvGetFrameHooks(pFrame);
    if (pHooks == nullptr)
        return FALSE;
    return pHooks->GetToolbarButtonToolTipText(pButton, strTTText);
}

// The non-client area is sized and painted by m_Impl.
void CKtvPToolBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) { m_Impl.CalcNcSize(lpncsp); }

void CKtvPToolBar::OnNcPaint() { m_Impl.DrawNcArea(); }

// Every point reports as client area.
LRESULT CKtvPToolBar::OnNcHitTest(CPoint) { return HTCLIENT; }

// Erasing is suppressed because DoPaint fills the whole background itself.
BOOL CKtvPToolBar::OnEraseBkgnd(CDC*) { return TRUE; }

// Shared colours and the look are updated before the strips, so each strip sees the new colours.
// m_pUserImages may be null and is skipped. The redraw then covers the frame and all child
// windows.
void CKtvPToolBar::OnSysColorChange()
{
    globalData.UpdateSysColors();
    CKtvPVisualManager::GetInstance()->OnUpdateSystemColors();

    CKtvPToolBarImages* strips[] = {
        &m_Images, &m_ColdImages, &m_DisabledImages, &m_LargeImages, &m_LargeColdImages,
        &m_LargeDisabledImages, &m_MenuImages, &m_DisabledMenuImages, &m_ImagesLocked, &m_ColdImagesLocked,
        &m_DisabledImagesLocked, &m_LargeImagesLocked, &m_LargeColdImagesLocked, &m_LargeDisabledImagesLocked,
        &m_MenuImagesLocked, &m_DisabledMenuImagesLocked, m_pUserImages,
    };
    for (CKtvPToolBarImages* pStrip : strips) {
        if (pStrip != nullptr)
            pStrip->OnSysColorChange();
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CKtvPToolBar::OnSettingChange(UINT uFlags, LPCTSTR)
{
    // Default handling always runs. Fonts and layout are refreshed only for a non-client metrics
    // change.
    Default();
    if (uFlags == SPI_SETNONCLIENTMETRICS) {
        globalData.UpdateFonts();
        AdjustLayout();
    }
}

void CKtvPToolBar::OnGlobalFontsChanged()
{
    // Each button, separators included, is told that the shared fonts changed.
    for (POSITION pos = m_Buttons.GetHeadPosition(); pos != nullptr;)
        static_cast<CKtvPToolbarButton*>(m_Buttons.GetNext(pos))->OnGlobalFontsChanged();
}
