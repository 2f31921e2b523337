/*
 * Runs a rich-edit dialog whose toolbar commands each call the editor's own clipboard, undo,
 * paragraph or selection functions. A dialog has no frame to refresh its toolbar, so OnKickIdle
 * does it in idle time, and the update handlers enable each command by the selection, the
 * clipboard or the undo state. DDX moves the value in and out as plain text, capped at
 * kExtPropDescribeLimit.
 */
#include "servertools/PropValueEditorDlg.h"

#include <cstring>
#include <vector>

#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/kernel/CrtCompat.h"
#include "servertools/DateTimeFormatDlg.h"
#include "servertools/ExtPropNamesFile.h"
#include "servertools/ExtPropToolBar.h"

namespace {

// The indent a list's number or bullet takes, in twips.
constexpr LONG kPropValueListIndent = 360;

}  // namespace

BEGIN_MESSAGE_MAP(CPropertyValueEditorDlg, CKtvPDialog)
    ON_COMMAND(ID_TW_PROPVALUE_CUT, OnCut)
    ON_COMMAND(ID_TW_PROPVALUE_COPY, OnCopy)
    ON_COMMAND(ID_TW_PROPVALUE_PASTE, OnPaste)
    ON_COMMAND(ID_TW_PROPVALUE_CLEAR, OnClear)
    ON_COMMAND(ID_TW_PROPVALUE_UNDO, OnUndo)
    ON_COMMAND(ID_TW_PROPVALUE_REDO, OnRedo)
    ON_COMMAND(ID_TW_PROPVALUE_DATETIME, OnInsertDateTime)
    ON_COMMAND(ID_TW_PROPVALUE_LEFT, OnAlignLeft)
    ON_COMMAND(ID_TW_PROPVALUE_CENTER, OnAlignCenter)
    ON_COMMAND(ID_TW_PROPVALUE_RIGHT, OnAlignRight)
    ON_COMMAND(ID_TW_PROPVALUE_NUMBERING, OnNumbering)
    ON_COMMAND(ID_TW_PROPVALUE_BULLETS, OnBullets)
    ON_COMMAND(ID_TW_PROPVALUE_UPPER, OnUpperCase)
    ON_COMMAND(ID_TW_PROPVALUE_LOWER, OnLowerCase)
    ON_UPDATE_COMMAND_UI(ID_TW_PROPVALUE_CUT, OnUpdateNeedSelection)
    ON_UPDATE_COMMAND_UI(ID_TW_PROPVALUE_COPY, OnUpdateNeedSelection)
    ON_UPDATE_COMMAND_UI(ID_TW_PROPVALUE_CLEAR, OnUpdateNeedSelection)
    ON_UPDATE_COMMAND_UI(ID_TW_PROPVALUE_UPPER, OnUpdateNeedSelection)
    ON_UPDATE_COMMAND_UI(ID_TW_PROPVALUE_LOWER, OnUpdateNeedSelection)
    ON_UPDATE_COMMAND_UI(ID_TW_PROPVALUE_PASTE, OnUpdatePaste)
    ON_UPDATE_COMMAND_UI(ID_TW_PROPVALUE_UNDO, OnUpdateUndo)
    ON_UPDATE_COMMAND_UI(ID_TW_PROPVALUE_REDO, OnUpdateRedo)
    ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CPropertyValueEditorDlg::CPropertyValueEditorDlg(CWnd* pParent) : CKtvPDialog(IDD, pParent) {}

void CPropertyValueEditorDlg::DoDataExchange(CDataExchange* pDX)
{
    CKtvPDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TW_PROPVALUE_BAR_PLACE, m_wndToolBarPlace);
    DDX_Control(pDX, IDC_TW_PROPVALUE_EDITOR, m_wndEditor);
    DDX_Text(pDX, IDC_TW_PROPVALUE_EDITOR, m_Text);
    // This checks the limit only when the dialog is saved; LimitText below stops typing past the
    // same count.
    DDV_MaxChars(pDX, m_Text, kExtPropDescribeLimit);
}

BOOL CPropertyValueEditorDlg::OnInitDialog()
{
    CKtvPDialog::OnInitDialog();
    ExtPropPlaceToolBar(m_wndToolBar, this, IDR_TW_PROPVALUE_BAR, m_wndToolBarPlace);
    CenterWindow();
    CHARFORMAT format{};
    format.cbSize = sizeof format;
    // Bold, italic, underline, strikeout and protection are in the mask with dwEffects 0, so they
    // are switched off, not left as they were.
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED;
    format.dwEffects = 0;
    // Heights are in twips, 20 to a point, so 240 is 12 points.
    format.yHeight = 240;
    std::strcpy(format.szFaceName, "Times New Roman");
    m_wndEditor.SetWordCharFormat(format);
    // The value handed in is shown in the same face throughout, and so is
    // what is typed anywhere in it.
    m_wndEditor.SendMessage(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
    m_wndEditor.SetDefaultCharFormat(format);
    // With this limit and DDV_MaxChars using one value, a value typed in the editor can always be
    // saved.
    m_wndEditor.LimitText(kExtPropDescribeLimit);
    return TRUE;
}

LRESULT CPropertyValueEditorDlg::OnKickIdle(WPARAM, LPARAM)
{
    // Idle messages can come while the toolbar has no window; TRUE disables any button whose
    // command has no handler.
    if (m_wndToolBar.GetSafeHwnd())
        m_wndToolBar.OnUpdateCmdUI(reinterpret_cast<CFrameWnd*>(this), TRUE);
    return 0;
}

void CPropertyValueEditorDlg::OnUpdateNeedSelection(CCmdUI* pCmdUI)
{
    long nStart = 0, nEnd = 0;
    m_wndEditor.GetSel(nStart, nEnd);
    // A bare caret has equal ends, e.g. 5 and 5, which disables Cut, Copy, Clear and both case
    // commands.
    pCmdUI->Enable(nStart != nEnd);
}

void CPropertyValueEditorDlg::OnUpdatePaste(CCmdUI* pCmdUI)
{
    // 0 asks whether the clipboard holds any format the editor can take.
    pCmdUI->Enable(m_wndEditor.CanPaste(0));
}

void CPropertyValueEditorDlg::OnUpdateUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_wndEditor.CanUndo());
}

void CPropertyValueEditorDlg::OnUpdateRedo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_wndEditor.CanRedo());
}

void CPropertyValueEditorDlg::OnCut()
{
    m_wndEditor.Cut();
}

void CPropertyValueEditorDlg::OnCopy()
{
    m_wndEditor.Copy();
}

void CPropertyValueEditorDlg::OnPaste()
{
    // Only plain text comes in, so formatting from the clipboard is dropped.
    m_wndEditor.PasteSpecial(CF_TEXT);
}

void CPropertyValueEditorDlg::OnClear()
{
    m_wndEditor.Clear();
}

void CPropertyValueEditorDlg::OnUndo()
{
    m_wndEditor.Undo();
}

void CPropertyValueEditorDlg::OnRedo()
{
    m_wndEditor.Redo();
}

void CPropertyValueEditorDlg::OnInsertDateTime()
{
    CDateTimeFormatDlg dlg;
    if (dlg.DoModal() != IDOK)
        return;
    // FALSE keeps the insertion out of the undo history.
    m_wndEditor.ReplaceSel(dlg.m_Selected, FALSE);
    m_wndEditor.SetFocus();
    const long nLength = m_wndEditor.GetTextLength();
    // The caret goes to the end of the whole text, e.g. SetSel(120, 120) for 120 characters, not
    // just past the insertion.
    m_wndEditor.SetSel(nLength, nLength);
}

void CPropertyValueEditorDlg::SetAlignment(WORD wAlignment)
{
    PARAFORMAT format{};
    format.cbSize = sizeof format;
    // Only alignment is in the mask, so the paragraphs' other settings stay as they are.
    format.dwMask = PFM_ALIGNMENT;
    format.wAlignment = wAlignment;
    m_wndEditor.SetParaFormat(format);
}

void CPropertyValueEditorDlg::OnAlignLeft()
{
    SetAlignment(PFA_LEFT);
}

void CPropertyValueEditorDlg::OnAlignCenter()
{
    SetAlignment(PFA_CENTER);
}

void CPropertyValueEditorDlg::OnAlignRight()
{
    SetAlignment(PFA_RIGHT);
}

// Makes the selected paragraphs a list of this kind, or makes them plain if they already are one,
// e.g. Bullets on bulleted paragraphs removes the bullets.
void CPropertyValueEditorDlg::ToggleList(WORD wNumbering)
{
    PARAFORMAT2 format{};
    format.cbSize = sizeof format;
    m_wndEditor.GetParaFormat(format);
    // The editor keeps PFM_NUMBERING in the mask only when the whole selection shares one
    // numbering value.
    if ((format.dwMask & PFM_NUMBERING) != 0 && format.wNumbering == wNumbering) {
        format.dwMask = PFM_STARTINDENT | PFM_OFFSET | PFM_NUMBERING;
        format.wNumbering = 0;
        // Zero indent and offset bring the text back to the margin.
        format.dxStartIndent = 0;
        format.dxOffset = 0;
    } else {
        format.wNumbering = wNumbering;
        format.wNumberingStart = 1;
        format.wNumberingStyle = 1;
        format.wNumberingTab = kPropValueListIndent;
        format.dwMask = PFM_NUMBERING | PFM_NUMBERINGSTYLE | PFM_NUMBERINGTAB | PFM_NUMBERINGSTART;
        if (format.dxOffset == 0) {
            // 360 twips is a quarter inch, room for the number or bullet.
            format.dxOffset = kPropValueListIndent;
            format.dwMask = PFM_STARTINDENT | PFM_OFFSET | PFM_NUMBERING;
        }
    }
    m_wndEditor.SetParaFormat(format);
}

void CPropertyValueEditorDlg::OnNumbering()
{
    ToggleList(PFN_ARABIC);
}

void CPropertyValueEditorDlg::OnBullets()
{
    ToggleList(PFN_BULLET);
}

void CPropertyValueEditorDlg::ChangeCase(BOOL bUpper)
{
    const CString strSelected = m_wndEditor.GetSelText();
    if (strSelected.IsEmpty())
        return;
    // One zero byte more than the text, so the copy ends terminated for the in-place _mbs calls.
    std::vector<unsigned char> buffer(strSelected.GetLength() + 1, 0);
    std::memcpy(buffer.data(), static_cast<LPCTSTR>(strSelected), strSelected.GetLength());
    if (bUpper)
        _mbsupr(buffer.data());
    else
        _mbslwr(buffer.data());
    // TRUE lets the change of case be undone.
    m_wndEditor.ReplaceSel(reinterpret_cast<const char*>(buffer.data()), TRUE);
}

void CPropertyValueEditorDlg::OnUpperCase()
{
    ChangeCase(TRUE);
}

void CPropertyValueEditorDlg::OnLowerCase()
{
    ChangeCase(FALSE);
}
