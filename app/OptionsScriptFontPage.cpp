/*
 * Edits the script editors' font and colours for three items shown in a list, using a font combo,
 * a size combo, a bold check, two colour buttons and a sample. Face and size are shared by every
 * item, while bold and the two colours belong to the item selected in the list. Colours are held
 * as six-hex-digit text and are converted by OptionsColorFromText and OptionsColorToText.
 * OnInitDialog fills the item and font lists before LoadStoredItems reads the SRTFontClr section
 * into the items and controls.
 */
#include "app/OptionsScriptFontPage.h"

#include <cctype>
#include <cstdlib>

#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/afxmsg.h"
#include "ui/controls/KtvPColorDialog.h"
#include "ui/frames/KtvPWorkspace.h"

namespace {

constexpr const char* kScriptFontGroup = "SRTFontClr";
// SelectedItem matches the list's text against these names. The names after the first also form
// stored key prefixes once their spaces are removed.
constexpr const char* kScriptFontItemNames[COptionsScriptFontPage::kItemCount] = {"Text", "Selected Text",
                                                                                  "Inactive Selected Text"};
constexpr const char* kBlackText = "000000";
constexpr const char* kWhiteText = "ffffff";

// This reader and the next fall back to an empty string or 0 when the application object is not a
// CKtvPWorkspace, which callers treat as nothing stored.
CString ScriptFontStoredString(LPCTSTR lpszKey)
{
    auto* pWorkspace = dynamic_cast<CKtvPWorkspace*>(AfxGetApp());
    return pWorkspace != nullptr ? pWorkspace->GetSectionString(lpszKey, kScriptFontGroup, "") : CString();
}

int ScriptFontStoredInt(LPCTSTR lpszKey)
{
    auto* pWorkspace = dynamic_cast<CKtvPWorkspace*>(AfxGetApp());
    return pWorkspace != nullptr ? pWorkspace->GetSectionInt(lpszKey, kScriptFontGroup, 0) : 0;
}

// An empty or one-character colour is the item's default.
CString ScriptFontColorOrDefault(const CString& strColor, LPCTSTR lpszDefault)
{
    // For example, the constructor's "0" or an empty stored value becomes the default, while "ab"
    // is kept and later reads as black in OptionsColorFromText.
    return strColor.GetLength() <= 1 ? CString(lpszDefault) : strColor;
}

// The automatic entry of a colour button stands for its automatic colour.
COLORREF ScriptFontButtonColor(const CKtvPColorButton& button)
{
    const COLORREF color = button.GetColor();
    // GetColor returns -1 for the automatic entry. For the foreground button, OnInitDialog makes
    // that entry black.
    return color == static_cast<COLORREF>(-1) ? button.GetAutomaticColor() : color;
}

}  // namespace

// The text is read as RRGGBB: "ff8000" gives 0xFF8000, that is red 255, green 128 and blue 0. A
// length other than 6 or any non-hex character gives black rather than a partial value.
COLORREF OptionsColorFromText(const CString& strText)
{
    if (strText.GetLength() != 6)
        return RGB(0, 0, 0);
    for (int i = 0; i < 6; ++i) {
        if (std::isxdigit(static_cast<unsigned char>(strText[i])) == 0)
            return RGB(0, 0, 0);
    }
    const unsigned long value = std::strtoul(strText, nullptr, 16);
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// This is the inverse of OptionsColorFromText in lowercase: RGB(255,128,0) becomes "ff8000", so a
// colour round-trips unchanged.
CString OptionsColorToText(COLORREF color)
{
    CString text;
    text.Format("%02x%02x%02x", GetRValue(color), GetGValue(color), GetBValue(color));
    return text;
}

IMPLEMENT_DYNCREATE(COptionsScriptFontPage, CKtvPPropertyPage)

BEGIN_MESSAGE_MAP(COptionsScriptFontPage, CKtvPPropertyPage)
    ON_LBN_SELCHANGE(IDC_TW_OPT_ITEMS, OnSelChangeItems)
    ON_CBN_SELENDOK(IDC_TW_OPT_FONT, OnSelFont)
    ON_CBN_SELENDOK(IDC_TW_OPT_SIZE, OnSelSize)
    ON_BN_CLICKED(IDC_TW_OPT_BOLD, OnBold)
    ON_BN_CLICKED(IDC_TW_OPT_FORE, OnForeColor)
    ON_BN_CLICKED(IDC_TW_OPT_BACK, OnBackColor)
    ON_BN_CLICKED(IDC_TW_OPT_FORE_CUSTOM, OnForeCustom)
    ON_BN_CLICKED(IDC_TW_OPT_BACK_CUSTOM, OnBackCustom)
END_MESSAGE_MAP()

COptionsScriptFontPage::COptionsScriptFontPage() : CKtvPPropertyPage(IDD_TW_OPTIONS_SCRIPT_FONT), m_bShown(FALSE)
{
    // These defaults hold until LoadStoredItems runs. The one-character foreground "0" is replaced
    // by black once the item is loaded or shown.
    for (int i = 0; i < kItemCount; ++i) {
        m_items[i].m_strName = kScriptFontItemNames[i];
        m_items[i].m_strFace = "Arial";
        m_items[i].m_strSize = "16";
        m_items[i].m_strFore = "0";
        m_items[i].m_strBack = kWhiteText;
    }
}

void COptionsScriptFontPage::DoDataExchange(CDataExchange* pDX)
{
    CKtvPPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TW_OPT_SAMPLE, m_wndSample);
    DDX_Control(pDX, IDC_TW_OPT_ITEMS, m_wndItems);
    DDX_Control(pDX, IDC_TW_OPT_BOLD, m_wndBold);
    DDX_Control(pDX, IDC_TW_OPT_SIZE, m_wndSize);
    DDX_Control(pDX, IDC_TW_OPT_FORE, m_wndFore);
    DDX_Control(pDX, IDC_TW_OPT_BACK, m_wndBack);
    DDX_Control(pDX, IDC_TW_OPT_FONT, m_wndFont);
}

BOOL COptionsScriptFontPage::OnInitDialog()
{
    CKtvPPropertyPage::OnInitDialog();
    m_bShown = TRUE;
    // The font list is filled here because LoadStoredItems searches it. The foreground button
    // offers an automatic black entry, while the background button offers only Other.
    m_wndFont.Setup(DEVICE_FONTTYPE | RASTER_FONTTYPE | TRUETYPE_FONTTYPE, DEFAULT_CHARSET, 0);

    m_wndFore.EnableAutomaticButton("Automatic", RGB(0, 0, 0));
    m_wndFore.EnableOtherButton("Other...");
    m_wndFore.m_Columns = 9;
    m_wndBack.EnableOtherButton("Other...");
    m_wndBack.m_Columns = 9;

    for (const FontClrItem& item : m_items)
        m_wndItems.AddString(item.m_strName);
    // Text is selected first, so the controls that LoadStoredItems sets show the Text item.
    m_wndItems.SetCurSel(0);
    m_wndFont.SetCurSel(0);

    LoadStoredItems();
    return TRUE;
}

// This is a case-insensitive prefix search that begins after entry 0 and wraps round, so "Courier"
// can match "Courier New". OnSelFont uses the exact search instead.
int COptionsScriptFontPage::FindFontEntry(const CString& strFace) const
{
    return m_wndFont.FindString(0, strFace);
}

int COptionsScriptFontPage::FindSizeEntry(const CString& strSize) const
{
    return m_wndSize.FindString(0, strSize);
}

void COptionsScriptFontPage::LoadStoredItems()
{
    // The face and size every editor item shares. With nothing stored the
    // page shows what the editors then use.
    CString strFace = ScriptFontStoredString("SRTTextFont");
    if (strFace.IsEmpty())
        strFace = "Courier New";
    CString strSize = ScriptFontStoredString("SRTTextSize");
    if (strSize.IsEmpty())
        strSize = "16";
    for (FontClrItem& item : m_items) {
        item.m_strFace = strFace;
        item.m_strSize = strSize;
    }
    // If the stored face is not found, the combo stays on the entry chosen in OnInitDialog while
    // the items keep the stored name.
    const int iFont = FindFontEntry(strFace);
    if (iFont >= 0)
        m_wndFont.SetCurSel(iFont);
    // This refills the size list for the combo's face, so the size is looked up only afterwards.
    // An unlisted size gives -1, which leaves no entry selected.
    ShowSelectedFont();
    const int iSize = FindSizeEntry(strSize);
    m_wndSize.SetCurSel(iSize);
    m_wndSample.SetFontSize(std::atoi(strSize));

    FontClrItem& text = m_items[0];
    text.m_nBold = ScriptFontStoredInt("SRTTextBold");
    m_wndBold.SetCheck(text.m_nBold != 0 ? BST_CHECKED : BST_UNCHECKED);
    m_wndSample.SetFontBold(text.m_nBold != 0);

    text.m_strFore = ScriptFontStoredString("SRTTextForeClr");
    // A stored foreground of any length other than 6 reads as black.
    if (text.m_strFore.GetLength() != 6)
        text.m_strFore = kBlackText;
    const COLORREF crFore = OptionsColorFromText(text.m_strFore);
    m_wndSample.SetTextColor(crFore);
    m_wndFore.SetColor(crFore);

    text.m_strBack = ScriptFontStoredString("SRTTextBackClr");
    // The background falls back in two ways: empty or one character gives white, and any other
    // wrong length gives black, so "fff" becomes "000000".
    if (text.m_strBack.GetLength() <= 1)
        text.m_strBack = kWhiteText;
    else if (text.m_strBack.GetLength() != 6)
        text.m_strBack = kBlackText;
    const COLORREF crBack = OptionsColorFromText(text.m_strBack);
    m_wndSample.SetBkColor(crBack);
    m_wndBack.SetColor(crBack);

    // Items after Text are loaded only into fields. Their keys drop the spaces, so "Selected Text"
    // reads SRTSelectedTextForeClr, SRTSelectedTextBackClr and SRTSelectedTextBold.
    for (int i = 1; i < kItemCount; ++i) {
        FontClrItem& item = m_items[i];
        CString strPrefix = "SRT" + item.m_strName;
        strPrefix.Remove(' ');
        item.m_strFore = ScriptFontColorOrDefault(ScriptFontStoredString(strPrefix + "ForeClr"), kBlackText);
        item.m_strBack = ScriptFontColorOrDefault(ScriptFontStoredString(strPrefix + "BackClr"), kWhiteText);
        item.m_nBold = ScriptFontStoredInt(strPrefix + "Bold");
    }
}

// The item is found by the list's text rather than its index. It is null when nothing is selected
// or the name is unknown, and callers then change only the sample.
FontClrItem* COptionsScriptFontPage::SelectedItem()
{
    const int iSel = m_wndItems.GetCurSel();
    if (iSel < 0)
        return nullptr;
    CString strName;
    m_wndItems.GetText(iSel, strName);
    for (FontClrItem& item : m_items) {
        if (item.m_strName == strName)
            return &item;
    }
    return nullptr;
}

void COptionsScriptFontPage::ShowSelectedFont()
{
    CKtvPFontDesc* pFont = m_wndFont.GetSelFont();
    if (pFont == nullptr)
        return;
    m_wndSample.SetFontName(pFont->m_strName, pFont->m_nCharSet);
    m_wndSize.FillSizes(pFont->m_strName);
}

void COptionsScriptFontPage::OnSelChangeItems()
{
    // Only bold and the colours change here, since face and size are shared. Empty or
    // one-character colours are rewritten to the defaults, so the item stores what the buttons
    // show.
    FontClrItem* pItem = SelectedItem();
    if (pItem == nullptr)
        return;
    m_wndBold.SetCheck(pItem->m_nBold != 0 ? BST_CHECKED : BST_UNCHECKED);
    pItem->m_strFore = ScriptFontColorOrDefault(pItem->m_strFore, kBlackText);
    const COLORREF crFore = OptionsColorFromText(pItem->m_strFore);
    m_wndFore.SetColor(crFore);
    m_wndSample.SetTextColor(crFore);
    pItem->m_strBack = ScriptFontColorOrDefault(pItem->m_strBack, kWhiteText);
    const COLORREF crBack = OptionsColorFromText(pItem->m_strBack);
    m_wndBack.SetColor(crBack);
    m_wndSample.SetBkColor(crBack);
    m_wndSample.SetFontBold(pItem->m_nBold != 0);
}

void COptionsScriptFontPage::OnSelFont()
{
    ShowSelectedFont();
    // The size list was filled again for the face: it goes on showing the
    // size the items keep, the one the sample shows and OK stores.
    m_wndSize.SetCurSel(m_wndSize.FindStringExact(-1, m_items[0].m_strSize));
    // Every item takes the chosen face, since the face is shared.
    CKtvPFontDesc* pFont = m_wndFont.GetSelFont();
    if (pFont == nullptr)
        return;
    for (FontClrItem& item : m_items)
        item.m_strFace = pFont->m_strName;
}

void COptionsScriptFontPage::OnSelSize()
{
    // With no size selected nothing changes. Otherwise every item keeps the size text, and the
    // sample takes its numeric value.
    const int iSel = m_wndSize.GetCurSel();
    if (iSel < 0)
        return;
    CString strSize;
    m_wndSize.GetLBText(iSel, strSize);
    m_wndSample.SetFontSize(std::atoi(strSize));
    for (FontClrItem& item : m_items)
        item.m_strSize = strSize;
}

void COptionsScriptFontPage::OnBold()
{
    // Unlike face and size, bold belongs only to the selected item, though the sample shows it
    // either way.
    const int nBold = m_wndBold.GetCheck() == BST_CHECKED ? 1 : 0;
    m_wndSample.SetFontBold(nBold);
    if (FontClrItem* pItem = SelectedItem())
        pItem->m_nBold = nBold;
}

void COptionsScriptFontPage::ApplyForeColor(COLORREF color)
{
    // The item keeps the colour as hex text, and the colour button is left as it is.
    m_wndSample.SetTextColor(color);
    if (FontClrItem* pItem = SelectedItem())
        pItem->m_strFore = OptionsColorToText(color);
}

void COptionsScriptFontPage::ApplyBackColor(COLORREF color)
{
    m_wndSample.SetBkColor(color);
    if (FontClrItem* pItem = SelectedItem())
        pItem->m_strBack = OptionsColorToText(color);
}

void COptionsScriptFontPage::OnForeColor() { ApplyForeColor(ScriptFontButtonColor(m_wndFore)); }

void COptionsScriptFontPage::OnBackColor() { ApplyBackColor(ScriptFontButtonColor(m_wndBack)); }

void COptionsScriptFontPage::OnForeCustom()
{
    // Opens on white, whatever the item has, as the background's opens on black.
    CKtvPColorDialog dlg(RGB(255, 255, 255), this);
    if (dlg.DoModal() != IDOK)
        return;
    // The button is set as well, because the colour came from the dialog rather than from the
    // button.
    m_wndFore.SetColor(dlg.GetColor());
    ApplyForeColor(dlg.GetColor());
}

void COptionsScriptFontPage::OnBackCustom()
{
    CKtvPColorDialog dlg(RGB(0, 0, 0), this);
    if (dlg.DoModal() != IDOK)
        return;
    m_wndBack.SetColor(dlg.GetColor());
    ApplyBackColor(dlg.GetColor());
}
