/*
 * Implements the base toolbar button: its stored record, its drawing and sizing on a bar and in
 * the customize list, its image bookkeeping with the command manager, and its transfer by drag and
 * drop in a private clipboard format. SetImage keeps m_iImage, m_iUserImage and the command
 * manager's image table in step, and the constructor, Serialize and CopyFrom all go through it.
 * OnCalculateSize fills m_sizeText, which OnDraw then uses to place text below the image, so
 * sizing must come before drawing. Many members are empty defaults that return FALSE, TRUE or
 * null.
 */
#include "ui/commandbars/KtvPToolbarButton.h"

#include <algorithm>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/COleDataObject.h"
#include "platform/mfc/COleDataSource.h"
#include "platform/mfc/CSharedFile.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWinThread.h"
#include "platform/mfc/CWnd.h"
#include "ui/commandbars/KtvPCommandManager.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/commandbars/KtvPToolBarImages.h"
#include "ui/commandbars/KtvPToolbarMenuButton.h"
#include "ui/commandbars/KtvPUserTool.h"
#include "ui/frames/KtvPFrameHooks.h"
#include "ui/frames/KtvPVisualManager.h"
#include "ui/frames/KtvPWorkspace.h"

// The schema number is 1, marked versionable.
IMPLEMENT_SERIAL(CKtvPToolbarButton, CObject, VERSIONABLE_SCHEMA | 1)

CString CKtvPToolbarButton::m_strClipboardFormatName;
// GetClipboardFormat registers the format on first use; 0 means it is not registered yet.
UINT CKtvPToolbarButton::m_nClipboardFormat = 0;
// This stands in for "&&" while single ampersands are stripped from labels.
CString CKtvPToolbarButton::m_strAmpersandPlaceholder("\x01\x01");
// IsEditable refuses every command in this list. The 10 is the CList block size.
CList<UINT, UINT> CKtvPToolbarButton::m_lstProtectedCommands(10);
// SetImage checks this switch before it registers a non-user image.
BOOL CKtvPToolbarButton::m_bRegisterImages = TRUE;

namespace ktvbutton {

// The label as it is measured: "&&" stands for one ampersand, other '&' go.
CString LabelWithoutMnemonic(const CString& strLabel, const CString& strPlaceholder, LPCTSTR lpszAmpersand)
{
    CString str = strLabel;
    str.Replace(_T("&&"), strPlaceholder);
    str.Remove(_T('&'));
    // Example: "Save && &Close" with "&" passed in gives "Save & Close".
    str.Replace(strPlaceholder, lpszAmpersand);
    return str;
}

// What the command's string resource gives as its short name: the part
// after the first line break, nothing when there is none.
CString CommandDefaultText(UINT uiCmd)
{
    CString strResource;
    if (!strResource.LoadString(uiCmd))
        return CString();
    const int iBreak = strResource.Find(_T('\n'));
    // Only the first break counts. Example: "Opens a file\nOpen" gives "Open", and "a\nb\nc" gives
    // "b\nc".
    return iBreak < 0 ? CString() : strResource.Mid(iBreak + 1);
}

// The visible flag joined the stored record with library version 6.41; no
// loaded state (-1.-1) counts as the current version.
BOOL StoresVisibleFlag()
{
    const CKtvPWorkspace* pWorkspace = KtvGetWorkspace();
    if (pWorkspace == nullptr)
        return FALSE;
    const int nMajor = pWorkspace->GetDataVersionMajor();
    const int nMinor = pWorkspace->GetDataVersionMinor();
    if (nMajor == -1 && nMinor == -1)
        return TRUE;
    // Example: 6.40 gives FALSE, while 6.41 and 7.0 give TRUE. With no workspace the result is
    // FALSE.
    return (nMajor == 6 && nMinor >= 41) || nMajor >= 7;
}

CKtvPUserTool* FindUserTool(UINT uiCmd)
{
    return g_pUserToolsManager == nullptr ? nullptr : g_pUserToolsManager->FindTool(uiCmd);
}

CSize ExtraBorder(BOOL bExtraSize)
{
    return bExtraSize ? CKtvPVisualManager::GetInstance()->GetButtonExtraBorder() : CSize(0, 0);
}

}  // namespace ktvbutton

CKtvPToolbarButton::CKtvPToolbarButton() = default;

CKtvPToolbarButton::CKtvPToolbarButton(UINT uiID, int iImage, LPCTSTR lpszText, BOOL bUserImage, BOOL bLocked)
{
    // m_bLocked, m_bUserImage and m_nID are set before SetImage, because SetImage reads all three
    // to choose the slot and to decide whether to register the image.
    m_bLocked = bLocked;
    m_bUserImage = bUserImage;
    m_nID = uiID;
    CKtvPToolbarButton::SetImage(iImage);
    m_strText = lpszText == nullptr ? _T("") : lpszText;
    // Separators (ID 0) and locked buttons skip the command manager.
    if (m_nID == 0 || m_bLocked)
        return;

    const int iCurrent = GetImage();
    // An image of -1 asks the command manager for the command's image in the slot chosen by
    // m_bUserImage. Any other value is registered as that command's image.
    if (iCurrent == -1) {
        const int iFound = GetCmdMgr()->GetCmdImage(m_nID, m_bUserImage);
        if (m_bUserImage)
            m_iUserImage = iFound;
        else
            m_iImage = iFound;
    } else {
        GetCmdMgr()->SetCmdImage(m_nID, iCurrent, m_bUserImage);
    }
}

CKtvPToolbarButton::~CKtvPToolbarButton() = default;

void CKtvPToolbarButton::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    // Storing and loading must agree on this flag, since it decides whether m_bVisible is in the
    // stream.
    const BOOL bVisibleStored = ktvbutton::StoresVisibleFlag();

    if (ar.IsStoring()) {
        ar << m_nID << m_nStyle << GetImage() << m_strText << m_bUserImage << m_bStoredFlag << m_bTextShown
           << m_bImageShown;
        if (bVisibleStored)
            ar << m_bVisible;
        return;
    }

    int iImage = -1;
    ar >> m_nID >> m_nStyle >> iImage >> m_strText >> m_bUserImage >> m_bStoredFlag >> m_bTextShown >>
        m_bImageShown;
    if (bVisibleStored)
        ar >> m_bVisible;
    // The image is read into a local and set last, so it lands in the slot named by the loaded
    // m_bUserImage and is registered. A negative image turns the text on.
    SetImage(iImage);
}

BOOL CKtvPToolbarButton::CanBeDropped(CKtvPToolBar*) { return TRUE; }

void CKtvPToolbarButton::CopyFrom(const CKtvPToolbarButton& src)
{
    m_nID = src.m_nID;
    m_bLocked = src.m_bLocked;
    m_bUserImage = src.m_bUserImage;
    m_nStyle = src.m_nStyle;
    SetImage(src.GetImage());
    m_strText = src.m_strText;
    m_bTextShown = src.m_bTextShown;
    m_bImageShown = src.m_bImageShown;
    m_bRowBreak = src.m_bRowBreak;
    m_strSecondText = src.m_strSecondText;
    m_bVisible = src.m_bVisible;
    // m_nStyle and m_bUserImage are copied before SetImage, so a separator's width and the image
    // slot come out right. A copy never counts as stored.
    m_bStoredFlag = FALSE;
}

void CKtvPToolbarButton::OnDraw(CDC* pDC, const CRect& rect, CKtvPToolBarImages* pImages, BOOL bHorz,
                                BOOL bCustomizeMode, BOOL bHighlight, BOOL bDrawBorder, BOOL bGrayDisabledButtons)
{
    CKtvPVisualManager* pManager = CKtvPVisualManager::GetInstance();

    m_bHorz = bHorz;
    FillInterior(pDC, rect, bHighlight);

    // A strip prepared to draw at another size (large icons) is centred at
    // that size, or its pictures would hang out of the button's bottom.
    CSize sizeImage = pImages == nullptr ? CSize(0, 0) : pImages->GetImageSize(TRUE);
    // When the prepared size is empty, the strip's plain image size is used instead.
    if (pImages != nullptr && (sizeImage.cx <= 0 || sizeImage.cy <= 0))
        sizeImage = pImages->GetImageSize();
    // A user tool draws the icon only for buttons that have no user image.
    CKtvPUserTool* pUserTool = m_bUserImage ? nullptr : ktvbutton::FindUserTool(m_nID);

    CRect rectInternal = rect;
    const CSize sizeExtra = ktvbutton::ExtraBorder(m_bExtraSize);
    if (m_bExtraSize)
        rectInternal.DeflateRect(sizeExtra.cx / 2, sizeExtra.cy / 2);

    const BOOL bTextBelowHorz = m_bTextBelow && bHorz;
    const BOOL bTextBeside = m_bTextShown && !m_strText.IsEmpty() && !bTextBelowHorz;
    int iTextWidth = 0;
    if (bTextBeside)
        iTextWidth = pDC->GetTextExtent(ktvbutton::LabelWithoutMnemonic(m_strText, m_strAmpersandPlaceholder, _T("&"))).cx + 6;

    int iWidth = rectInternal.Width();
    int iHeight = rectInternal.Height();
    // The image area is the button minus the text. Example: a 60x22 button with a 16x16 image and
    // a 30-pixel label beside it horizontally gives iWidth 60-36=24, x=(24-16)/2=4 and
    // y=(22-16)/2=3.
    if (bTextBelowHorz)
        iHeight = sizeImage.cy + 6;
    else if (bHorz)
        iWidth -= iTextWidth;
    else
        iHeight -= iTextWidth;

    int x = (iWidth - sizeImage.cx) / 2;
    int y = (iHeight - sizeImage.cy) / 2;

    int tx = 3;
    int ty = 3;
    if (bTextBeside) {
        TEXTMETRIC tm{};
        pDC->GetTextMetrics(&tm);
        // Horizontal text is centred by font height. Vertical text uses the font height across the
        // button to centre tx.
        if (bHorz)
            ty = (iHeight - tm.tmHeight - 1) / 2;
        else
            tx = (iWidth - tm.tmHeight + 1) / 2;
    }

    const BOOL bCheckedOrPressed = (m_nStyle & (TBBS_CHECKED | TBBS_PRESSED)) != 0;
    const BOOL bShadow = bHighlight && !bCustomizeMode && !IsDroppedDown() && pManager->m_bShadowHotImages &&
                         (m_nStyle & (TBBS_CHECKED | TBBS_PRESSED | TBBS_DISABLED)) == 0;

    // A pressed button shifts by one pixel. Vertical text is placed at the right edge minus tx, so
    // tx decreases there.
    if (bCheckedOrPressed && !bCustomizeMode && !pManager->m_bShadowHotImages && pManager->IsOffsetPressedButton()) {
        x++;
        y++;
        ty++;
        tx += bHorz ? 1 : -1;
    }

    const BOOL bFadeImage = !bHighlight && pManager->m_bFadeImages;
    const int iImage = GetImage();
    const BOOL bImageDrawn = m_bImageShown && iImage >= 0;

    if (bImageDrawn && pImages != nullptr) {
        const CPoint ptImage(rectInternal.left + x, rectInternal.top + y);
        if (pUserTool != nullptr) {
            pUserTool->DrawToolIcon(pDC, CRect(ptImage, sizeImage));
        } else {
            const BOOL bDisabled = !bCustomizeMode && bGrayDisabledButtons && (m_nStyle & TBBS_DISABLED) != 0 &&
                                   (m_nStyle & TBBS_PRESSED) == 0;
            // The shadow image is drawn at the image position, and the image itself one pixel up
            // and to the left of it.
            if (bShadow) {
                pImages->Draw(pDC, ptImage.x, ptImage.y, iImage, FALSE, TRUE);
                pImages->Draw(pDC, ptImage.x - 1, ptImage.y - 1, iImage, FALSE, FALSE, bFadeImage);
            } else {
                pImages->Draw(pDC, ptImage.x, ptImage.y, iImage, bDisabled, FALSE, bFadeImage);
            }
        }
    }

    if (bTextBelowHorz || (m_bTextShown && !m_strText.IsEmpty())) {
        const ButtonState state = bHighlight ? ButtonsIsHighlighted
                                  : bCheckedOrPressed ? ButtonsIsPressed
                                                      : ButtonsIsRegular;
        const COLORREF clrOldText = pDC->SetTextColor(pManager->GetToolbarButtonTextColor(this, state));
        const int nOldBkMode = pDC->SetBkMode(TRANSPARENT);

        CRect rectText = rectInternal;
        UINT uiFormat = 0;
        if (bTextBelowHorz) {
            ty += sizeImage.cy + 3;
            uiFormat = DT_CENTER | DT_WORDBREAK;
            // The text is centred on m_sizeText, which was left by OnCalculateSize.
            rectText.left = (rectInternal.left + rectInternal.right - m_sizeText.cx) / 2 + tx;
            rectText.right = (rectInternal.left + rectInternal.right + m_sizeText.cx) / 2;
        } else {
            // Text beside the image starts 3 pixels after the image.
            if (bImageDrawn) {
                if (bHorz)
                    tx += sizeImage.cx + 3;
                else
                    ty += sizeImage.cy + 3;
            }
            rectText.left = rectInternal.left + tx + 3;
            uiFormat = DT_SINGLELINE;
        }

        if (bHorz) {
            rectText.top += ty;
            if (bTextBelowHorz && m_bExtraSize)
                rectText.OffsetRect(0, sizeExtra.cy / 2);
            pDC->DrawText(m_strText, &rectText, uiFormat);
        } else {
            DrawVerticalLabel(pDC, rectInternal, tx, ty, uiFormat | DT_NOCLIP);
        }

        pDC->SetBkMode(nOldBkMode);
        pDC->SetTextColor(clrOldText);
    }

    // No border is drawn in customize mode. A highlighted button that is checked, disabled or
    // indeterminate gets no hot border.
    if (!bCustomizeMode && HaveHotBorder() && bDrawBorder) {
        if (bCheckedOrPressed)
            pManager->OnDrawButtonBorder(pDC, this, rect, ButtonsIsPressed);
        else if (bHighlight && (m_nStyle & (TBBS_CHECKED | TBBS_DISABLED | TBBS_INDETERMINATE)) == 0)
            pManager->OnDrawButtonBorder(pDC, this, rect, ButtonsIsHighlighted);
    }
}

// A rotated font draws no mnemonic underline, so the label goes out without
// its marks and the underline is drawn by hand along the text.
void CKtvPToolbarButton::DrawVerticalLabel(CDC* pDC, const CRect& rectInternal, int tx, int ty, UINT uiFormat)
{
    CRect rectText = rectInternal;
    rectText.left = rectInternal.right - tx;
    rectText.top = rectInternal.top + ty + 3;

    CString strLabel = m_strText;
    strLabel.Replace(_T("&&"), m_strAmpersandPlaceholder);
    const int iMnemonic = strLabel.Find(_T('&'));
    strLabel.Remove(_T('&'));
    // The doubled ampersands come back so that DrawText, called without DT_NOPREFIX, shows them as
    // one.
    strLabel.Replace(m_strAmpersandPlaceholder, _T("&&"));

    if (iMnemonic < 0) {
        pDC->DrawText(strLabel, &rectText, uiFormat);
        return;
    }

    // Positions count the doubled ampersands before the mark as one character each.
    CString strPrefix = m_strText.Left(iMnemonic);
    strPrefix.Replace(_T("&&"), _T("&"));
    const int iPrefix = strPrefix.GetLength();
    const CString strPlain = ktvbutton::LabelWithoutMnemonic(m_strText, m_strAmpersandPlaceholder, _T("&"));

    CRect rectBefore = rectText;
    // rectBefore spans the text up to and including the marked character, and rectUpTo spans the
    // text before it. Example: for "&Open", iPrefix is 0, Left(1) is "O" of width w and Left(0) is
    // empty, so the line runs from top+w to top under the O.
    pDC->DrawText(strPlain.Left(iPrefix + 1), &rectBefore, uiFormat | DT_CALCRECT | DT_NOPREFIX);
    CRect rectUpTo = rectText;
    pDC->DrawText(strPlain.Left(iPrefix), &rectUpTo, uiFormat | DT_CALCRECT | DT_NOPREFIX);

    pDC->DrawText(strLabel, &rectText, uiFormat);
    // The text runs downward, so the underline is a vertical line at the left edge plus 3.
    pDC->MoveTo(rectInternal.left + 3, rectText.top + rectBefore.Width());
    pDC->LineTo(rectInternal.left + 3, rectText.top + rectUpTo.Width());
}

CSize CKtvPToolbarButton::OnCalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz)
{
    // An invisible button takes no space.
    if (!m_bVisible)
        return CSize(0, 0);

    CSize size = sizeDefault;
    if (m_nStyle & TBBS_SEPARATOR) {
        // For a separator, SetImage keeps the width in m_iImage. A value that is not positive
        // gives 8.
        if (bHorz)
            size.cx = m_iImage > 0 ? m_iImage : 8;
        else
            size.cy = 8;
        return size;
    }

    // Without an image, the button shrinks along the main axis to its extra border.
    if (!m_bImageShown || GetImage() < 0) {
        const CSize sizeExtra = ktvbutton::ExtraBorder(m_bExtraSize);
        if (bHorz)
            size.cx = sizeExtra.cx;
        else
            size.cy = sizeExtra.cy;
    }

    // m_sizeText is reset on every call, so OnDraw never sees a size from an earlier label.
    m_sizeText = CSize(0, 0);
    if (m_strText.IsEmpty())
        return size;

    if (m_bTextBelow && bHorz) {
        // Wrapped text is laid out three default widths wide. Example: a 23x22 default and text
        // measuring 50x26 give m_sizeText 56x26, cx max(23,56)+12=68 and cy 22+26+1=49.
        CRect rectText(0, 0, sizeDefault.cx * 3, sizeDefault.cy);
        pDC->DrawText(m_strText, &rectText, DT_CALCRECT | DT_CENTER | DT_WORDBREAK);
        m_sizeText = CSize(rectText.Width() + 6, rectText.Height());
        size.cx = std::max<int>(size.cx, m_sizeText.cx) + 12;
        size.cy += m_sizeText.cy + 1;
    } else if (m_bTextShown) {
        const int iTextWidth =
            pDC->GetTextExtent(ktvbutton::LabelWithoutMnemonic(m_strText, m_strAmpersandPlaceholder, _T("&"))).cx;
        // Text beside the image adds its extent plus 9 along the main axis.
        if (bHorz)
            size.cx += iTextWidth + 9;
        else
            size.cy += iTextWidth + 9;
    }
    return size;
}

BOOL CKtvPToolbarButton::OnClick(CWnd*, BOOL) { return FALSE; }
BOOL CKtvPToolbarButton::OnClickUp() { return FALSE; }

void CKtvPToolbarButton::OnChangeParentWnd(CWnd* pWndParent)
{
    auto* pToolBar = DYNAMIC_DOWNCAST(CKtvPToolBar, pWndParent);
    // A parent that is not a CKtvPToolBar turns the extra size off.
    m_bExtraSize = pToolBar != nullptr && pToolBar->IsButtonExtraSizeAvailable();
}

BOOL CKtvPToolbarButton::ExportToMenuButton(CKtvPToolbarMenuButton& menuButton) const
{
    // Text is filled in only when the button has none and a non-zero command. The result is always
    // TRUE.
    if (m_strText.IsEmpty() && m_nID != 0)
        menuButton.m_strText = ktvbutton::CommandDefaultText(m_nID);
    return TRUE;
}

void CKtvPToolbarButton::OnMove() {}
void CKtvPToolbarButton::OnSize(int) {}
HWND CKtvPToolbarButton::GetHwnd() { return nullptr; }
BOOL CKtvPToolbarButton::CanBeStretched() const { return FALSE; }
BOOL CKtvPToolbarButton::NotifyCommand(int) { return FALSE; }
void CKtvPToolbarButton::OnAddToCustomizePage() {}
HBRUSH CKtvPToolbarButton::OnCtlColor(CDC*, UINT) { return nullptr; }
void CKtvPToolbarButton::OnDblClick(CWnd*) {}
BOOL CKtvPToolbarButton::CanBeStored() const { return TRUE; }
BOOL CKtvPToolbarButton::HaveHotBorder() const { return TRUE; }
void CKtvPToolbarButton::OnCancelMode() {}
void CKtvPToolbarButton::OnGlobalFontsChanged() {}

BOOL CKtvPToolbarButton::IsEditable() const
{
    const UINT uiID = m_nID;
    if (uiID >= 0xE110 && uiID <= 0xE11F)   // recent files
        return FALSE;
    if (uiID >= 0xF000 && uiID <= 0xF1EF)   // system commands
        return FALSE;
    if ((int)uiID >= 0xFF00)                // window list; -1 (a sub-menu) stays editable
        return FALSE;
    if (uiID >= 0xE210 && uiID <= 0xE21F)   // OLE verbs
        return FALSE;
    // The user-tools entry command is not editable either.
    if (g_pUserToolsManager != nullptr && uiID == g_pUserToolsManager->GetToolsEntryCmd())
        return FALSE;
    return m_lstProtectedCommands.Find(uiID) == nullptr;
}

BOOL CKtvPToolbarButton::OnContextHelp(CWnd*) { return FALSE; }
BOOL CKtvPToolbarButton::OnCustomizeMenu(CMenu*) { return FALSE; }

int CKtvPToolbarButton::OnDrawOnCustomizeList(CDC* pDC, const CRect& rect, BOOL bSelected)
{
    // The image is drawn through OnDraw, which must leave the label to this list.
    struct TextShownGuard {
        BOOL& flag;
        BOOL saved;
        ~TextShownGuard() { flag = saved; }
    } guard{m_bTextShown, m_bTextShown};
    m_bTextShown = FALSE;

    CKtvPToolBarImages* pImages = nullptr;
    // User images come from the user strip. Menu images are used only when their count equals the
    // toolbar images' count; otherwise the toolbar strip is used.
    if (m_bUserImage)
        pImages = CKtvPToolBar::m_pUserImages;
    else if (CKtvPToolBar::m_MenuImages.GetCount() == CKtvPToolBar::m_Images.GetCount())
        pImages = &CKtvPToolBar::m_MenuImages;
    else
        pImages = &CKtvPToolBar::m_Images;
    CKtvPUserTool* pUserTool = m_bUserImage ? nullptr : ktvbutton::FindUserTool(m_nID);

    const CSize sizeMenuImage = CKtvPToolBar::GetMenuImageSize();
    const int iImageColumn = sizeMenuImage.cx + 6;
    const BOOL bHasImage = GetImage() >= 0 && pImages != nullptr;

    CRect rectBackground = rect;
    // When selected, the highlight starts after the image column.
    if (bSelected && bHasImage)
        rectBackground.left += iImageColumn;
    const COLORREF clrText =
        CKtvPVisualManager::GetInstance()->OnFillCommandsListBackground(pDC, rectBackground, bSelected);

    if (bHasImage) {
        const CRect rectImage(rect.left, rect.top, rect.left + iImageColumn, rect.bottom);
        if (pUserTool != nullptr) {
            pUserTool->DrawToolIcon(pDC, rectImage);
        } else {
            CKtvPDrawState ds;
            pImages->PrepareDrawImage(ds, CSize(0, 0), CKtvPVisualManager::GetInstance()->m_bFadeImages);
            // Drawing as horizontal in customize mode means no shadow, no pressed offset and no
            // hot border.
            OnDraw(pDC, rectImage, pImages, TRUE, TRUE, bSelected, TRUE, TRUE);
            pImages->EndDrawImage(ds);
        }
    }

    if (m_strText.IsEmpty())
        return iImageColumn;

    CRect rectText = rect;
    rectText.left = rect.left + sizeMenuImage.cx + 10;
    const COLORREF clrOld = pDC->SetTextColor(clrText);
    const int nOldBkMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(m_strText, &rectText, DT_SINGLELINE | DT_VCENTER);
    pDC->SetBkMode(nOldBkMode);
    pDC->SetTextColor(clrOld);

    const int iExtent = pDC->GetTextExtent(ktvbutton::LabelWithoutMnemonic(m_strText, m_strAmpersandPlaceholder, _T("&"))).cx;
    // The text extent counts only up to the width of the text rect.
    return iImageColumn + std::min<int>(rectText.Width(), iExtent);
}

BOOL CKtvPToolbarButton::IsDroppedDown() const { return FALSE; }
BOOL CKtvPToolbarButton::OnBeforeDrag() const { return TRUE; }
BOOL CKtvPToolbarButton::OnBeforeDrop(CKtvPToolBar*) { return TRUE; }

INT_PTR CKtvPToolbarButton::OnToolHitTest(const CWnd* pWnd, TOOLINFO* pTI)
{
    CWnd* pFrame = nullptr;
    if (pWnd != nullptr)
        pFrame = g_pKtvTopLevelFrameOverride != nullptr ? g_pKtvTopLevelFrameOverride : pWnd->GetTopLevelFrame();
    else
        pFrame = AfxGetMainWnd();

    CKtvPFrameHooks* pHooks = KtvGetFrameHooks(pFrame);
    // Without frame hooks there is no tool, so the result is 0.
    return pHooks == nullptr ? 0 : pHooks->OnButtonToolHitTest(this, pTI);
}

void CKtvPToolbarButton::OnAfterAltDrop() {}
void CKtvPToolbarButton::OnShow(BOOL) {}
const CRect CKtvPToolbarButton::GetInvalidateRect() const { return m_rect; }
void CKtvPToolbarButton::SetStyle(UINT nStyle) { m_nStyle = nStyle; }

void CKtvPToolbarButton::ResetImageToDefault()
{
    // A user image, an ID that is not positive, or a user tool leaves the button unchanged.
    if (m_bUserImage || (int)m_nID <= 0 || ktvbutton::FindUserTool(m_nID) != nullptr)
        return;

    int iImage = -1;
    if (GetCmdMgr()->m_CommandIndex.Lookup(m_nID, iImage) && iImage >= 0) {
        SetImage(iImage);
        return;
    }
    if (!m_bImageShown)
        return;
    // With no default image the button switches to text, taking the command's short name when its
    // own text is empty.
    m_bImageShown = FALSE;
    m_bTextShown = TRUE;
    if (m_strText.IsEmpty())
        m_strText = ktvbutton::CommandDefaultText(m_nID);
}

// Only command IDs are compared, so buttons with different text or images still match.
// MergeOriginalItems relies on this.
BOOL CKtvPToolbarButton::CompareWith(const CKtvPToolbarButton& other) const { return m_nID == other.m_nID; }

void CKtvPToolbarButton::EnableWindow(BOOL bEnable)
{
    // The base GetHwnd returns null, so this and the window checks below do nothing or return
    // FALSE unless GetHwnd gives a window.
    if (HWND hwnd = GetHwnd())
        ::EnableWindow(hwnd, bEnable);
}

BOOL CKtvPToolbarButton::IsWindowVisible()
{
    HWND hwnd = GetHwnd();
    return hwnd != nullptr && (::GetWindowLong(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

BOOL CKtvPToolbarButton::IsOwnerOf(HWND hwnd)
{
    HWND hwndOwn = GetHwnd();
    return hwndOwn != nullptr && (hwnd == hwndOwn || ::IsChild(hwndOwn, hwnd));
}

BOOL CKtvPToolbarButton::HasFocus() const
{
    // GetHwnd is not const, hence the cast.
    HWND hwndOwn = const_cast<CKtvPToolbarButton*>(this)->GetHwnd();
    HWND hwndFocus = ::GetFocus();
    return hwndOwn != nullptr && (hwndFocus == hwndOwn || ::IsChild(hwndOwn, hwndFocus));
}

BOOL CKtvPToolbarButton::GetToolTipText(CString&) { return FALSE; }
BOOL CKtvPToolbarButton::AddToolTip(CKtvPToolBar*, int, CToolTipCtrl*, LPCTSTR) { return FALSE; }

void CKtvPToolbarButton::SetImage(int iImage)
{
    // A separator keeps its width here and registers nothing.
    if (m_nStyle & TBBS_SEPARATOR) {
        m_iImage = iImage;   // a separator's width
        return;
    }

    if (m_bUserImage)
        m_iUserImage = iImage;
    else
        m_iImage = iImage;

    // Locked buttons and ID 0 only store the value in the slot.
    if (!m_bLocked && m_nID != 0) {
        if (iImage != -1) {
            // The workspace may pause registration through either switch while it loads.
            if ((m_bRegisterImages && g_bKtvRegisterCmdImages) || m_bUserImage)
                GetCmdMgr()->SetCmdImage(m_nID, iImage, m_bUserImage);
        } else {
            // An image of -1 fetches both images, and m_bUserImage is toggled when the regular
            // image is missing.
            m_iImage = GetCmdMgr()->GetCmdImage(m_nID, FALSE);
            m_iUserImage = GetCmdMgr()->GetCmdImage(m_nID, TRUE);
            if (m_iImage == -1)
                m_bUserImage = !m_bUserImage;
        }
    }

    // Example: a command with no image in either slot ends with the image hidden and the text
    // shown.
    if (GetImage() < 0) {
        m_bImageShown = FALSE;
        m_bTextShown = TRUE;
    }
}

void CKtvPToolbarButton::SetRadio() {}
BOOL CKtvPToolbarButton::IsExtraSize() const { return m_bExtraSize; }

void CKtvPToolbarButton::FillInterior(CDC* pDC, const CRect& rect, BOOL bHighlight)
{
    if (m_bNoFill)
        return;
    ButtonState state = ButtonsIsRegular;
    // In customize mode every button is filled as regular.
    if (!CKtvPToolBar::m_bCustomizeMode) {
        if (bHighlight)
            state = ButtonsIsHighlighted;
        else if (m_nStyle & (TBBS_CHECKED | TBBS_PRESSED))
            state = ButtonsIsPressed;
    }
    CKtvPVisualManager::GetInstance()->OnFillButtonInterior(pDC, this, rect, state);
}

UINT CKtvPToolbarButton::GetClipboardFormat()
{
    if (m_nClipboardFormat == 0) {
        if (m_strClipboardFormatName.IsEmpty())
            m_strClipboardFormatName.Format(_T("KtvToolbarButton%lx"), (unsigned long)(ULONG_PTR)AfxGetInstanceHandle());
        m_nClipboardFormat = ::RegisterClipboardFormat(m_strClipboardFormatName);
    }
    return m_nClipboardFormat;
}

BOOL CKtvPToolbarButton::PrepareDrag(COleDataSource& srcItem)
{
    // A button that cannot be stored caches nothing but still returns TRUE.
    if (!CanBeStored())
        return TRUE;

    try {
        CSharedFile file(GMEM_MOVEABLE | GMEM_DDESHARE, 4096);
        {
            CArchive ar(&file, CArchive::store, 4096);
            // The class goes first, so CreateFromOleData can build the right kind of button.
            ar.WriteClass(GetRuntimeClass());
            Serialize(ar);
            ar.Close();
        }
        // Detach hands the global memory over to the data source.
        srcItem.CacheGlobalData((CLIPFORMAT)GetClipboardFormat(), file.Detach());
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

CKtvPToolbarButton* CKtvPToolbarButton::CreateFromOleData(COleDataObject* pDataObject)
{
    CFile* pFile = pDataObject->GetFileData((CLIPFORMAT)GetClipboardFormat());
    // A data object without this format gives null.
    if (pFile == nullptr)
        return nullptr;

    CKtvPToolbarButton* pButton = nullptr;
    try {
        CArchive ar(pFile, CArchive::load);
        // Only a button kind is made: a record of any other class is refused before anything is built.
        CRuntimeClass* pClass = ar.ReadClass(RUNTIME_CLASS(CKtvPToolbarButton));
        pButton = pClass == nullptr ? nullptr : static_cast<CKtvPToolbarButton*>(pClass->CreateObject());
        if (pButton != nullptr)
            pButton->Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        // A partly read button is deleted and null is returned.
        delete pButton;
        pButton = nullptr;
    }
    // The file is deleted on every path once the archive is finished.
    delete pFile;
    return pButton;
}
