/*
 * An owner-drawn combo box listing font faces beside a type icon, whose items carry pointers to
 * font descriptions the box owns in m_Fonts. Outside a CKtvPToolBar it fills itself through Setup,
 * either on WM_CREATE or when an existing window is subclassed. Setup copies descriptions from the
 * toolbar font combo's shared list, and RemoveAllFonts clears the item data before those copies
 * are freed. On a toolbar both do nothing, and PreTranslateMessage adds keyboard handling.
 */
#include "ui/controls/KtvPFontComboBox.h"

#include <algorithm>

#include "platform/mfc/AfxThreadState.h"
#include "platform/mfc/CDC.h"
#include "resources/resource.h"
#include "ui/commandbars/KtvPPopupMenu.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/commandbars/KtvPToolbarComboBoxButton.h"
#include "ui/commandbars/KtvPToolbarFontCombo.h"
#include "ui/frames/KtvPGlobalData.h"

namespace {

constexpr int kFontImageSize = 16;
constexpr int kFontTextIndent = 22;

} // namespace

BEGIN_MESSAGE_MAP(CKtvPFontComboBox, CComboBox)
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKtvPFontComboBox::CKtvPFontComboBox() : m_bToolBarMode(FALSE) {}

CKtvPFontComboBox::~CKtvPFontComboBox()
{
    // DrawItem creates the image list lazily, so it may not exist here.
    if (m_Images.GetSafeHandle() != nullptr)
        m_Images.DeleteImageList();
}

// The box fills itself unless a toolbar's font button fills it.
void CKtvPFontComboBox::Init()
{
    CWnd* pParent = GetParent();
    // Toolbar mode is decided once, from the parent's class at creation.
    m_bToolBarMode = pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CKtvPToolBar));
    if (!m_bToolBarMode)
        Setup();
}

int CKtvPFontComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CComboBox::OnCreate(lpCreateStruct) == -1)
        return -1;
    Init();
    return 0;
}

void CKtvPFontComboBox::PreSubclassWindow()
{
    CComboBox::PreSubclassWindow();
    // A window being created gets its initialisation from WM_CREATE.
    if (tw::mfc::CurrentThreadState().pWndInit == nullptr)
        Init();
}

void CKtvPFontComboBox::OnDestroy()
{
    // This runs before the base class, while the window still exists; RemoveAllFonts returns early
    // without a window.
    RemoveAllFonts();
    CComboBox::OnDestroy();
}

// The fonts come from the toolbar font buttons' shared list, which a
// temporary button builds; each face is listed once.
BOOL CKtvPFontComboBox::Setup(int nFontType, BYTE nCharSet, BYTE nPitchAndFamily)
{
    if (m_bToolBarMode)
        return FALSE;
    RemoveAllFonts();

    CKtvPToolbarFontCombo combo(0, -1, nFontType, nCharSet, CBS_DROPDOWN, 0, nPitchAndFamily);
    const CObList& lstFonts = CKtvPToolbarFontCombo::GetFontList();
    for (POSITION pos = lstFonts.GetHeadPosition(); pos != nullptr;) {
        auto* pDesc = (CKtvPFontDesc*)lstFonts.GetNext(pos);
        // Duplicate names are skipped, so a face listed under several scripts keeps only its first
        // description.
        if (FindStringExact(-1, pDesc->m_strName) != CB_ERR)
            continue;
        const int iIndex = AddString(pDesc->m_strName);
        // A negative result from AddString, such as CB_ERR or CB_ERRSPACE, drops the font without
        // storing a description.
        if (iIndex < 0)
            continue;
        // Each copy lives on the heap behind a unique_ptr, so its address stays valid as item data
        // when the vector grows.
        m_Fonts.push_back(std::make_unique<CKtvPFontDesc>(pDesc->m_strName, pDesc->m_strScript, pDesc->m_nType,
                                                          pDesc->m_nCharSet, pDesc->m_nPitchAndFamily));
        SetItemDataPtr(iIndex, m_Fonts.back().get());
    }
    return TRUE;
}

CKtvPFontDesc* CKtvPFontComboBox::GetSelFont() const
{
    const int iIndex = GetCurSel();
    if (iIndex < 0)
        return nullptr;
    void* pData = GetItemDataPtr(iIndex);
    // An item data of -1 is treated as no font.
    return pData == (void*)-1 ? nullptr : (CKtvPFontDesc*)pData;
}

void CKtvPFontComboBox::RemoveAllFonts()
{
    if (m_bToolBarMode || GetSafeHwnd() == nullptr)
        return;
    // Item data is nulled before the copies are freed, so no item points at a freed description.
    for (int i = 0; i < GetCount(); i++)
        SetItemDataPtr(i, nullptr);
    ResetContent();
    m_Fonts.clear();
}

void CKtvPFontComboBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    // The image list is cut into 16-pixel cells, with white as the transparent colour.
    if (m_Images.GetSafeHandle() == nullptr)
        m_Images.Create(IDB_KTVP_FONT_TYPES, kFontImageSize, 0, RGB(255, 255, 255));

    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CFont fontBold;  // outlives the DC's restoring, which deselects it
    const int nSaved = pDC->SaveDC();
    CRect rect = lpDIS->rcItem;
    if (lpDIS->itemState & ODS_SELECTED) {
        pDC->FillSolidRect(rect, globalData.clrHilite);
        pDC->SetTextColor(globalData.clrTextHilite);
    } else {
        pDC->FillSolidRect(rect, pDC->GetBkColor());
    }
    pDC->SetBkMode(TRANSPARENT);

    const int iItem = (int)lpDIS->itemID;
    // An itemID of -1 is drawn as background only.
    if (iItem >= 0) {
        auto* pDesc = (CKtvPFontDesc*)lpDIS->itemData;
        if (pDesc != nullptr && pDesc != (CKtvPFontDesc*)-1 &&
            (pDesc->m_nType & (DEVICE_FONTTYPE | TRUETYPE_FONTTYPE))) {
            // Device fonts get image 0 and TrueType fonts image 1; other fonts get no icon.
            const int iImage = (pDesc->m_nType & DEVICE_FONTTYPE) ? 0 : 1;
            m_Images.Draw(pDC, iImage, CPoint(rect.left, rect.top + (rect.Height() - kFontImageSize) / 2),
                          ILD_NORMAL);
        }
        // A fixed-width face is shown in the bold of the font the box draws with.
        if (pDesc != nullptr && pDesc != (CKtvPFontDesc*)-1 && (pDesc->m_nPitchAndFamily & 0x3) == FIXED_PITCH) {
            LOGFONT lf{};
            // If reading the current font or creating its bold copy fails, the face is drawn in
            // the normal weight.
            if (::GetObject(::GetCurrentObject(pDC->GetSafeHdc(), OBJ_FONT), sizeof lf, &lf) != 0) {
                lf.lfWeight = FW_BOLD;
                if (fontBold.CreateFontIndirect(&lf))
                    pDC->SelectObject(&fontBold);
            }
        }
        CString strText;
        GetLBText(iItem, strText);
        CRect rectText = rect;
        // The text starts 22 pixels in, clear of the 16-pixel icon.
        rectText.left += kFontTextIndent;
        pDC->DrawText(strText, rectText, DT_SINGLELINE | DT_VCENTER);
    }
    // Restoring the DC puts back its original font and colours before fontBold is destroyed.
    pDC->RestoreDC(nSaved);
}

void CKtvPFontComboBox::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    CRect rect;
    if (GetSafeHwnd() != nullptr)
        GetWindowRect(rect);
    // Without a window the rectangle stays empty and the width is 0.
    lpMIS->itemWidth = (UINT)rect.Width();
    // For example a text height of 13 still gives 16-pixel items, enough for the icon.
    lpMIS->itemHeight = (UINT)std::max(kFontImageSize, globalData.m_nTextHeight);
}

int CKtvPFontComboBox::CompareItem(LPCOMPAREITEMSTRUCT lpCIS)
{
    CString str1, str2;
    // An index of -1 compares as an empty string; Collate orders by the locale.
    if (lpCIS->itemID1 != (UINT)-1)
        GetLBText((int)lpCIS->itemID1, str1);
    if (lpCIS->itemID2 != (UINT)-1)
        GetLBText((int)lpCIS->itemID2, str2);
    return str1.Collate(str2);
}

// On a toolbar: Tab goes on to the next control, Esc back to the menu or
// the frame, and Up or Down opens a closed list.
BOOL CKtvPFontComboBox::PreTranslateMessage(MSG* pMsg)
{
    // The special keys only apply on a non-flat toolbar; every other message goes to the base
    // class.
    if (!m_bToolBarMode || pMsg->message != WM_KEYDOWN || CKtvPToolbarComboBoxButton::m_bFlat)
        return CComboBox::PreTranslateMessage(pMsg);

    switch (pMsg->wParam) {
    case VK_TAB:
        if (CWnd* pParent = GetParent()) {
            if (CWnd* pNext = pParent->GetNextDlgTabItem(this))
                pNext->SetFocus();
        }
        // Tab is consumed even when the parent has no next tab item.
        return TRUE;
    case VK_ESCAPE:
        if (CKtvPPopupMenu::m_pActivePopupMenu != nullptr &&
            ::IsWindow(CKtvPPopupMenu::m_pActivePopupMenu->GetSafeHwnd()))
            CKtvPPopupMenu::m_pActivePopupMenu->SetFocus();
        else if (CFrameWnd* pFrame = GetTopLevelFrame())
            pFrame->SetFocus();
        return TRUE;
    case VK_UP:
    case VK_DOWN:
        // GetKeyState is negative while a key is down, so Alt+Down or Ctrl+Up goes to the base
        // class instead of opening the list here.
        if (::GetKeyState(VK_MENU) >= 0 && ::GetKeyState(VK_CONTROL) >= 0 && !GetDroppedState()) {
            ShowDropDown();
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CComboBox::PreTranslateMessage(pMsg);
}
