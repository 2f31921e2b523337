/*
 * A modal dialog that sets how one toolbar or menu button looks: image, text or both, the default
 * image or one from the user image strip, and its label. New and edited images go into a working
 * copy of the strip. BeginImageChanges makes that copy on the first change, and ShownImages then
 * shows it. The copy is written back to the real strip only in OnOK, together with the button's
 * flags, image and text. Cancelling discards every change. KtvPRunButtonAppearance runs the dialog
 * from a toolbar and afterwards reactivates the customise sheet.
 */
#include "ui/commandbars/KtvPButtonAppearanceDlg.h"

#include <algorithm>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "resources/CustomizeIds.h"
#include "resources/resource.h"
#include "ui/commandbars/KtvPCommandManager.h"
#include "ui/commandbars/KtvPImageEditDlg.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/commandbars/KtvPToolbarButton.h"
#include "ui/commandbars/KtvPToolbarCustomize.h"
#include "ui/commandbars/KtvPUserTool.h"
#include "ui/frames/KtvPGlobalData.h"

BEGIN_MESSAGE_MAP(CKtvPButtonAppearanceDlg, CDialog)
    ON_BN_CLICKED(IDC_KTVP_APP_IMAGE_ONLY, OnImageOnly)
    ON_BN_CLICKED(IDC_KTVP_APP_TEXT_ONLY, OnTextOnly)
    ON_BN_CLICKED(IDC_KTVP_APP_IMAGE_TEXT, OnImageAndText)
    ON_BN_CLICKED(IDC_KTVP_APP_IMAGE_LIST, OnImageList)
    ON_BN_CLICKED(IDC_KTVP_APP_NEW, OnNewImage)
    ON_BN_CLICKED(IDC_KTVP_APP_EDIT, OnEditImage)
    ON_BN_CLICKED(IDC_KTVP_APP_USER_IMAGE, OnUserImage)
    ON_BN_CLICKED(IDC_KTVP_APP_DEFAULT_IMAGE, OnDefaultImage)
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// An image drawn in the current system colours, put back into the standard
// colours the strip keeps, so it follows later colour changes and saves as drawn.
void AppearanceToStandardColors(CBitmap& bitmap, CSize size)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* pOld = dc.SelectObject(&bitmap);
    // Every pixel is read and written back through MapFromSysColor; pixels GetPixel cannot read
    // come back as CLR_INVALID and are left unchanged.
    for (int x = 0; x < size.cx; x++) {
        for (int y = 0; y < size.cy; y++) {
            const COLORREF color = dc.GetPixel(x, y);
            if (color != CLR_INVALID)
                dc.SetPixel(x, y, CKtvPToolBarImages::MapFromSysColor(color, FALSE));
        }
    }
    // Selecting the old bitmap back releases the image from the memory DC before that DC is
    // destroyed.
    dc.SelectObject(pOld);
}

// A screen-compatible bitmap of the strip's image size; says why when it cannot be made.
BOOL AppearanceCreateImage(CBitmap& bitmap, CSize size, UINT uiError)
{
    // The caller chooses the error text: a new image reports that it cannot be created, an edit
    // reports an internal error.
    CClientDC dcScreen(nullptr);
    if (bitmap.CreateCompatibleBitmap(&dcScreen, size.cx, size.cy))
        return TRUE;
    CString strError;
    strError.LoadString(uiError);
    AfxMessageBox(strError);
    return FALSE;
}

}  // namespace

void CKtvPButtonAppearanceDlg::BeginImageChanges()
{
    // Only the first change copies the strip, so later calls keep earlier edits in the working
    // copy.
    if (m_bImagesChanged)
        return;
    m_pImages->CopyTo(m_imagesWork);
    m_bImagesChanged = TRUE;
}

CKtvPButtonAppearanceDlg::CKtvPButtonAppearanceDlg(CKtvPToolbarButton* pButton, CKtvPToolBarImages* pImages,
                                                   CWnd* pParent, int iStartImage, BOOL bMenuMode)
    : CDialog(IDD_KTVP_BUTTON_APPEARANCE, pParent),
      m_pButton(pButton),
      m_pImages(pImages),
      m_iStartImage(iStartImage),
      m_bMenuMode(bMenuMode)
{
    // The constructor dereferences pButton, so it must not be null.
    if (g_pUserToolsManager != nullptr)
        m_pUserTool = g_pUserToolsManager->FindTool(m_pButton->m_nID);
    // A button with a user image starts on the user side and a user tool starts on the default
    // side. Any other button starts on the user side only when its command has no default image.
    if (m_pButton->m_bUserImage)
        m_bUserButton = TRUE;
    else if (m_pUserTool != nullptr)
        m_bUserButton = FALSE;
    else
        m_bUserButton = DefaultImage() < 0;
    m_iSelImage = m_pButton->m_bUserImage ? m_pButton->m_iUserImage : m_pButton->m_iImage;
    m_bImage = m_pButton->m_bImageShown;
    if (m_bMenuMode && GetCmdMgr() != nullptr && GetCmdMgr()->IsMenuItemWithoutImage(m_pButton->m_nID))
        m_bImage = FALSE;
    // Menu items and text-below buttons always show text.
    m_bText = m_bMenuMode || m_pButton->m_bTextBelow ? TRUE : m_pButton->m_bTextShown;
}

CKtvPButtonAppearanceDlg::~CKtvPButtonAppearanceDlg()
{
    // The dialog owns the preview buttons it made for the image list.
    while (!m_Buttons.IsEmpty())
        delete m_Buttons.RemoveHead();
}

int CKtvPButtonAppearanceDlg::DefaultImage() const
{
    int iImage = -1;
    // A command with no entry in the shared default-image map gives -1.
    if (!CKtvPToolBar::m_DefaultImages.Lookup(m_pButton->m_nID, iImage))
        return -1;
    return iImage;
}

CKtvPToolBarImages* CKtvPButtonAppearanceDlg::ShownImages()
{
    return m_bImagesChanged ? &m_imagesWork : m_pImages;
}

void CKtvPButtonAppearanceDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KTVP_APP_IMAGE_LIST, m_wndButtonList);
    DDX_Control(pDX, IDC_KTVP_APP_TEXT, m_wndButtonText);
    DDX_Text(pDX, IDC_KTVP_APP_TEXT, m_strButtonText);
    DDX_Text(pDX, IDC_KTVP_APP_DESCRIPTION, m_strButtonDescr);
}

BOOL CKtvPButtonAppearanceDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Without an image strip the list and the user choice are greyed; if the button also has no
    // image, the image options are greyed too.
    if (m_pImages != nullptr) {
        RebuildImageList(m_iSelImage);
    } else {
        m_wndButtonList.EnableWindow(FALSE);
        GetDlgItem(IDC_KTVP_APP_USER_IMAGE)->EnableWindow(FALSE);
        if (m_iSelImage < 0) {
            GetDlgItem(IDC_KTVP_APP_IMAGE_ONLY)->EnableWindow(FALSE);
            GetDlgItem(IDC_KTVP_APP_IMAGE_TEXT)->EnableWindow(FALSE);
        }
    }
    // Locked buttons always show the default choice.
    CheckDlgButton(!m_bUserButton || m_pButton->m_bLocked ? IDC_KTVP_APP_DEFAULT_IMAGE : IDC_KTVP_APP_USER_IMAGE,
                   BST_CHECKED);
    if (m_bImage && m_bText)
        CheckDlgButton(IDC_KTVP_APP_IMAGE_TEXT, BST_CHECKED);
    else if (m_bImage)
        CheckDlgButton(IDC_KTVP_APP_IMAGE_ONLY, BST_CHECKED);
    else {
        // When neither image nor text is shown, the dialog falls back to text only.
        CheckDlgButton(IDC_KTVP_APP_TEXT_ONLY, BST_CHECKED);
        m_bText = TRUE;
        m_wndButtonList.EnableWindow(FALSE);
    }

    // A tab splits the label from its accelerator: "&Open\tCtrl+O" edits "&Open" and keeps
    // "Ctrl+O", which OnOK appends again.
    const int iTab = m_pButton->m_strText.Find('\t');
    if (iTab >= 0) {
        m_strButtonText = m_pButton->m_strText.Left(iTab);
        m_strAccel = m_pButton->m_strText.Mid(iTab + 1);
    } else {
        m_strButtonText = m_pButton->m_strText;
    }
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->GetMessageString(m_pButton->m_nID, m_strButtonDescr);

    // Menu items cannot be image only; without an image they also cannot change their display
    // mode.
    if (m_bMenuMode) {
        GetDlgItem(IDC_KTVP_APP_IMAGE_ONLY)->EnableWindow(FALSE);
        if (m_iSelImage < 0) {
            GetDlgItem(IDC_KTVP_APP_TEXT_ONLY)->EnableWindow(FALSE);
            GetDlgItem(IDC_KTVP_APP_IMAGE_TEXT)->EnableWindow(FALSE);
        }
    }
    if (m_pButton->m_bTextBelow)
        GetDlgItem(IDC_KTVP_APP_IMAGE_ONLY)->EnableWindow(FALSE);

    // The preview control only marks the place: the dialog paints the image
    // there itself, and the control, left shown, would paint over it.
    CWnd* pPreview = GetDlgItem(IDC_KTVP_APP_DEFAULT_PREVIEW);
    CRect rectPreview;
    pPreview->GetWindowRect(&rectPreview);
    ScreenToClient(&rectPreview);
    pPreview->ShowWindow(SW_HIDE);
    const CSize sizeImage = CKtvPToolBar::m_Images.GetImageSize();
    // The preview rectangle is capped at 16 by 16: 24-by-24 images give 16 by 16, and 16-by-15
    // images give 16 by 15.
    m_rectDefImage = CRect(rectPreview.TopLeft(), CSize(std::min(16, static_cast<int>(sizeImage.cx)),
                                                        std::min(16, static_cast<int>(sizeImage.cy))));
    EnableControls();
    UpdateData(FALSE);
    return TRUE;
}

void CKtvPButtonAppearanceDlg::EnableControls()
{
    // Enabling is derived fresh from the state each time, so every handler only changes flags and
    // calls this.
    const BOOL bHaveImages = m_pImages != nullptr;
    const BOOL bReadOnly = bHaveImages && m_pImages->IsReadOnly();
    const BOOL bLocked = m_pButton->m_bLocked;
    m_wndButtonText.EnableWindow(m_bText && !(m_bMenuMode && m_pUserTool != nullptr));
    const BOOL bList = m_bImage && bHaveImages && m_bUserButton && !m_bMenuMode && !bLocked;
    m_wndButtonList.EnableWindow(bList);
    GetDlgItem(IDC_KTVP_APP_NEW)->EnableWindow(bList && !bReadOnly);
    // Edit also needs a selected image.
    GetDlgItem(IDC_KTVP_APP_EDIT)->EnableWindow(m_bImage && bHaveImages && m_iSelImage >= 0 && m_bUserButton &&
                                                !bReadOnly && !bLocked);
    GetDlgItem(IDC_KTVP_APP_USER_IMAGE)->EnableWindow(m_bImage && bHaveImages && !m_bMenuMode && !bLocked);
    GetDlgItem(IDC_KTVP_APP_DEFAULT_IMAGE)
        ->EnableWindow(m_pUserTool != nullptr || (m_bImage && !m_bMenuMode && !bLocked && DefaultImage() >= 0));
    // Repaints the preview, whose drawing depends on m_bImage.
    InvalidateRect(m_rectDefImage);
}

// While the list is refilled no image is chosen, and the buttons that need
// one are greyed for a moment: the control that had the keys (Edit, after the
// image editor) gets them back once the image is chosen again.
void CKtvPButtonAppearanceDlg::RebuildImageList(int iSelect)
{
    const HWND hFocus = ::GetFocus();
    m_wndButtonList.SetImages(ShownImages());
    while (!m_Buttons.IsEmpty())
        delete m_Buttons.RemoveHead();
    // One list button per image from m_iStartImage onward; with a start of 0 and five images, five
    // buttons with ID 0 are made.
    for (int i = m_iStartImage; i < ShownImages()->GetCount(); i++) {
        auto* pButton = new CKtvPToolbarButton(0, i, nullptr, TRUE);
        m_Buttons.AddTail(pButton);
        m_wndButtonList.AddButton(pButton);
    }
    m_wndButtonList.Invalidate();
    m_wndButtonList.SelectButton(iSelect);
    if (hFocus != nullptr && ::GetFocus() != hFocus && ::IsChild(GetSafeHwnd(), hFocus) &&
        ::IsWindowEnabled(hFocus))
        ::SetFocus(hFocus);
}

// The three display-mode radios only set the image and text flags; nothing reaches the button
// before OK.
void CKtvPButtonAppearanceDlg::OnImageOnly()
{
    m_bImage = TRUE;
    m_bText = FALSE;
    EnableControls();
}

void CKtvPButtonAppearanceDlg::OnTextOnly()
{
    m_bImage = FALSE;
    m_bText = TRUE;
    EnableControls();
}

void CKtvPButtonAppearanceDlg::OnImageAndText()
{
    m_bImage = TRUE;
    m_bText = TRUE;
    EnableControls();
}

void CKtvPButtonAppearanceDlg::OnUserImage()
{
    // No image is selected after this, so OK with an image shown asks the user to pick one.
    m_iSelImage = -1;
    m_bUserButton = TRUE;
    CheckDlgButton(IDC_KTVP_APP_DEFAULT_IMAGE, BST_UNCHECKED);
    EnableControls();
    m_wndButtonList.SelectButton(static_cast<CKtvPToolbarButton*>(nullptr));
}

void CKtvPButtonAppearanceDlg::OnDefaultImage()
{
    // OnOK ignores this index while the default side is chosen, and uses the default image or 0
    // for a user tool instead.
    m_iSelImage = m_pButton->GetImage();
    m_bUserButton = FALSE;
    CheckDlgButton(IDC_KTVP_APP_USER_IMAGE, BST_UNCHECKED);
    EnableControls();
}

void CKtvPButtonAppearanceDlg::OnImageList()
{
    CKtvPToolbarButton* pSelected = m_wndButtonList.GetSelectedButton();
    // Edit follows the list selection and the strip's read-only state.
    m_iSelImage = pSelected != nullptr ? pSelected->GetImage() : -1;
    GetDlgItem(IDC_KTVP_APP_EDIT)
        ->EnableWindow(m_iSelImage >= 0 && m_pImages != nullptr && !m_pImages->IsReadOnly());
}

BOOL CKtvPButtonAppearanceDlg::RunImageEditor(CBitmap& bitmap)
{
    // A strip that reports no bit depth passes -1. The open customise sheet's editor takes
    // precedence over the dialog's own. Callers check m_pImages first.
    const int nBits = m_pImages->GetBitsPerPixel() > 0 ? m_pImages->GetBitsPerPixel() : -1;
    if (CKtvPToolbarCustomize* pSheet = CKtvPToolbarCustomize::m_pCustomizeSheet)
        return pSheet->OnEditToolbarMenuImage(this, bitmap, nBits);
    CKtvPImageEditDlg dlg(&bitmap, this, nBits);
    return dlg.DoModal() == IDOK;
}

void CKtvPButtonAppearanceDlg::OnNewImage()
{
    if (m_pImages == nullptr)
        return;
    const CSize size = m_pImages->GetImageSize();
    CBitmap bitmap;
    if (!AppearanceCreateImage(bitmap, size, IDS_KTVP_CANNOT_CREATE_IMAGE))
        return;
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* pOld = dc.SelectObject(&bitmap);
        // A new image starts as a solid button-face square.
        dc.FillRect(CRect(CPoint(0, 0), size), &globalData.brBtnFace);
        dc.SelectObject(pOld);
    }
    if (!RunImageEditor(bitmap))
        return;
    AppearanceToStandardColors(bitmap, size);
    BeginImageChanges();
    // The image goes into the working copy, and its index becomes the selection.
    const int iNew = m_imagesWork.AddImage(static_cast<HBITMAP>(bitmap.GetSafeHandle()));
    if (iNew < 0) {
        CString strError;
        strError.LoadString(IDS_KTVP_CANNOT_CREATE_IMAGE);
        AfxMessageBox(strError);
        return;
    }
    RebuildImageList(iNew);
}

void CKtvPButtonAppearanceDlg::OnEditImage()
{
    if (m_pImages == nullptr || m_iSelImage < 0)
        return;
    CKtvPToolBarImages* pShown = ShownImages();
    const CSize size = pShown->GetImageSize();
    CBitmap bitmap;
    if (!AppearanceCreateImage(bitmap, size, IDS_KTVP_INTERNAL_ERROR))
        return;
    {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap* pOld = dc.SelectObject(&bitmap);
        const COLORREF clrTransparent = pShown->GetTransparentColor();
        const COLORREF clrGrey = RGB(192, 192, 192);
        // The transparent colour is set to light grey for the duration of the draw and restored
        // afterwards. Transparent pixels then come out as the grey background and not in some
        // other colour.
        if (clrTransparent != clrGrey)
            pShown->SetTransparentColor(clrGrey);
        dc.FillSolidRect(0, 0, size.cx, size.cy, clrGrey);
        CKtvPDrawState ds;
        if (pShown->PrepareDrawImage(ds)) {
            pShown->Draw(&dc, 0, 0, m_iSelImage);
            pShown->EndDrawImage(ds);
        }
        if (clrTransparent != clrGrey)
            pShown->SetTransparentColor(clrTransparent);
        dc.SelectObject(pOld);
    }
    if (!RunImageEditor(bitmap))
        return;
    AppearanceToStandardColors(bitmap, size);
    BeginImageChanges();
    // The edited image replaces the one at the same index, and the selection stays on it.
    m_imagesWork.UpdateImage(m_iSelImage, static_cast<HBITMAP>(bitmap.GetSafeHandle()));
    RebuildImageList(m_iSelImage);
}

void CKtvPButtonAppearanceDlg::OnPaint()
{
    CPaintDC dc(this);
    // A user tool shows its own icon. Any other button shows its default image from the shared
    // strip, and only while the image is shown.
    if (m_pUserTool != nullptr) {
        m_pUserTool->DrawToolIcon(&dc, m_rectDefImage);
        return;
    }
    const int iDefault = DefaultImage();
    if (!m_bImage || iDefault < 0)
        return;
    CKtvPDrawState ds;
    if (CKtvPToolBar::m_Images.PrepareDrawImage(ds)) {
        CKtvPToolBar::m_Images.Draw(&dc, m_rectDefImage.left, m_rectDefImage.top, iDefault);
        CKtvPToolBar::m_Images.EndDrawImage(ds);
    }
}

void CKtvPButtonAppearanceDlg::OnOK()
{
    if (!UpdateData())
        return;
    int iImage = m_iSelImage;
    // On the default side, user tools use image 0 and other buttons their default image: a command
    // whose default is 7 gets SetImage(7) with m_bUserImage FALSE.
    if (!m_bUserButton)
        iImage = m_pUserTool != nullptr ? 0 : DefaultImage();
    // Showing an image without having one, or showing text that is empty, is refused and focus
    // goes to the control that is missing a value.
    if (m_bImage && iImage < 0) {
        CString strMessage;
        strMessage.LoadString(IDS_KTVP_SELECT_IMAGE);
        AfxMessageBox(strMessage);
        m_wndButtonList.SetFocus();
        return;
    }
    if (m_bText && m_strButtonText.IsEmpty()) {
        CString strMessage;
        strMessage.LoadString(IDS_KTVP_ENTER_TEXT);
        AfxMessageBox(strMessage);
        m_wndButtonText.SetFocus();
        return;
    }
    // New and edited user images enter the strip only now.
    if (m_bImagesChanged && m_pImages != nullptr)
        m_imagesWork.CopyTo(*m_pImages);

    // Text-below buttons keep their own text flag.
    if (!m_pButton->m_bTextBelow)
        m_pButton->m_bTextShown = m_bText;
    // For menu items, whether the image is shown is kept in the command manager, not on the
    // button.
    if (m_bMenuMode) {
        if (GetCmdMgr() != nullptr)
            GetCmdMgr()->EnableMenuItemImage(m_pButton->m_nID, m_bImage);
    } else {
        m_pButton->m_bImageShown = m_bImage;
    }
    m_pButton->m_bUserImage = m_bUserButton;
    m_pButton->SetImage(iImage);
    m_pButton->m_strText = m_strButtonText;
    if (!m_strAccel.IsEmpty())
        m_pButton->m_strText += _T("\t") + m_strAccel;
    CDialog::OnOK();
}

BOOL KtvPRunButtonAppearance(CKtvPToolBar* pBar, CKtvPToolbarButton* pButton)
{
    // The dialog uses the shared user image strip from its start and works in menu mode for pure
    // menu buttons.
    CKtvPButtonAppearanceDlg dlg(pButton, CKtvPToolBar::m_pUserImages, pBar, 0, pBar->IsPureMenuButton(pButton));
    const BOOL bOK = dlg.DoModal() == IDOK;
    // The dialog belongs to the frame, which its end activates; the user came
    // from the customise sheet and goes on there (Escape closes the sheet).
    CKtvPToolbarCustomize* pSheet = CKtvPToolbarCustomize::m_pCustomizeSheet;
    if (pSheet != nullptr && ::IsWindow(pSheet->GetSafeHwnd()) && pSheet->IsWindowVisible())
        pSheet->SetActiveWindow();
    return bOK;
}
