/*
 * Implements an MFC edit view for SQL queries that builds a CCustomerEditCtrl, styles it from the
 * settings and routes menu and toolbar commands to it. OnCreate loads the font and turns on
 * outlining. OnInitialUpdate then fills the control's name and tip maps and enables IntelliSense,
 * so it needs the control that CreateEdit made. Several text-changing commands stop through
 * RefuseWhenReadOnly, which beeps when the control is read-only, and their update handlers grey
 * them out under the same flag. OnReadOnly toggles the view's own m_bReadOnly and copies it into
 * the control, and the description commands insert fixed comment headers chosen by command ID.
 */
#include "sqleditor/QueryEditView.h"

#include <algorithm>
#include <cstdio>

#include "platform/mfc/COleDateTime.h"
#include "sqleditor/SqlEditorFont.h"
#include "ui/controls/KtvPCalendarMenuButton.h"

namespace {

// A rule line of the description headers: two hyphens, a blank, 45 equals signs.
#define SQLED_RULE "-- =============================================\r\n"

// Indexed by nID minus ID_SQLED_DESCRIPTION_FIRST, so the entries follow the order of the
// description command IDs, one per ID; each begins with CRLF so the header starts on a fresh line.
const char* const kSqlDescriptionTemplates[] = {
    "\r\n" SQLED_RULE "-- public comment\r\n" SQLED_RULE,
    "\r\n-- PARAMETERS\r\n" SQLED_RULE "-- @PARAMETER1\t\t\tcontent...\r\n-- @PARAMETER2\t\t\tcontent...\r\n" SQLED_RULE,
    "\r\n-- Name\r\n" SQLED_RULE "-- Creator\t\t\tcontent...\r\n-- Version\t\t\t1.0\r\n-- Date created\t\t1900-01-01\r\n" SQLED_RULE,
    "\r\n-- REMARKS\r\n" SQLED_RULE "-- \r\n-- \r\n-- \r\n-- \r\n-- \r\n" SQLED_RULE,
    "\r\n-- RETURN VALUES\r\n" SQLED_RULE "-- 0 = success\r\n-- 1 = \r\n-- 2 = \r\n" SQLED_RULE,
};

#undef SQLED_RULE

} // namespace

CString SqlDescriptionTemplate(UINT nID)
{
    // An ID outside the range yields an empty string, which OnDescription treats as nothing to
    // insert.
    if (nID < ID_SQLED_DESCRIPTION_FIRST || nID > ID_SQLED_DESCRIPTION_LAST)
        return CString();
    // For ID_SQLED_DESCRIPTION_FIRST + 2 this returns the Name header with its Creator, Version
    // and Date created rows.
    return CString(kSqlDescriptionTemplates[nID - ID_SQLED_DESCRIPTION_FIRST]);
}

IMPLEMENT_DYNCREATE(CQueryEditView, CKtvPEditView)

BEGIN_MESSAGE_MAP(CQueryEditView, CKtvPEditView)
    ON_WM_CONTEXTMENU()
    ON_WM_CREATE()
    ON_COMMAND(ID_SQLED_CLEAR_ALL, OnClearAll)
    ON_UPDATE_COMMAND_UI(ID_SQLED_CLEAR_ALL, OnUpdateClearAll)
    ON_COMMAND(ID_SQLED_COMMENT, OnComment)
    ON_UPDATE_COMMAND_UI(ID_SQLED_COMMENT, OnUpdateComment)
    ON_COMMAND(ID_SQLED_UNCOMMENT, OnUncomment)
    ON_UPDATE_COMMAND_UI(ID_SQLED_UNCOMMENT, OnUpdateComment)
    ON_COMMAND(ID_SQLED_LOWERCASE, OnLowercase)
    ON_UPDATE_COMMAND_UI(ID_SQLED_LOWERCASE, OnUpdateChangeCase)
    ON_COMMAND(ID_SQLED_UPPERCASE, OnUppercase)
    ON_UPDATE_COMMAND_UI(ID_SQLED_UPPERCASE, OnUpdateChangeCase)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateSelectAll)
    ON_COMMAND(ID_SQLED_TABIFY, OnTabify)
    ON_UPDATE_COMMAND_UI(ID_SQLED_TABIFY, OnUpdateTabify)
    ON_COMMAND(ID_SQLED_UNTABIFY, OnUntabify)
    ON_UPDATE_COMMAND_UI(ID_SQLED_UNTABIFY, OnUpdateTabify)
    ON_COMMAND(ID_SQLED_READ_ONLY, OnReadOnly)
    ON_UPDATE_COMMAND_UI(ID_SQLED_READ_ONLY, OnUpdateReadOnly)
    ON_COMMAND(ID_SQLED_DATE, OnDate)
    ON_UPDATE_COMMAND_UI(ID_SQLED_DATE, OnUpdateDate)
    ON_COMMAND_RANGE(ID_SQLED_DESCRIPTION_FIRST, ID_SQLED_DESCRIPTION_LAST, OnDescription)
    ON_UPDATE_COMMAND_UI_RANGE(ID_SQLED_DESCRIPTION_FIRST, ID_SQLED_DESCRIPTION_LAST, OnUpdateDescription)
    ON_COMMAND(ID_SQLED_TOGGLE_BOOKMARK, OnToggleBookmark)
    ON_COMMAND(ID_SQLED_NEXT_BOOKMARK, OnNextBookmark)
    ON_COMMAND(ID_SQLED_PREV_BOOKMARK, OnPrevBookmark)
    ON_COMMAND(ID_SQLED_CLEAR_BOOKMARKS, OnClearBookmarks)
    ON_UPDATE_COMMAND_UI(ID_SQLED_CLEAR_BOOKMARKS, OnUpdateClearBookmarks)
END_MESSAGE_MAP()

CQueryEditView::CQueryEditView() = default;

CQueryEditView::~CQueryEditView()
{
    // Releases the GDI font that LoadFontAndColors created into m_font for the control.
    m_font.DeleteObject();
}

CKtvPEditCtrl* CQueryEditView::CreateEdit()
{
    // The control is kept in m_pEdit, which every handler below dereferences, so they all rely on
    // this having run first.
    m_pEdit = new CCustomerEditCtrl;
    return m_pEdit;
}

int CQueryEditView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // If the base fails to create the window, -1 aborts creation before the control is touched.
    if (CKtvPEditView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Applied after the base OnCreate, since SqlEditorApplyFontAndColors sends WM_SETFONT to the
    // control's window handle.
    LoadFontAndColors();
    m_pEdit->ActivateToolTips(TRUE);
    m_pEdit->m_bOutlining = TRUE;
    m_pEdit->m_bAutoOutlining = TRUE;
    m_pEdit->m_bOutlineOption = FALSE;
    return 0;
}

void CQueryEditView::OnInitialUpdate()
{
    // The base update runs first; IntelliSense is enabled only after the name and tip maps are
    // built.
    CKtvPEditView::OnInitialUpdate();
    CCustomerEditCtrl* pEdit = GetSqlEdit();
    pEdit->RebuildNameMaps();
    pEdit->InitTipMap();
    pEdit->EnableIntelliSense(TRUE);
}

void CQueryEditView::LoadFontAndColors()
{
    SqlEditorApplyFontAndColors(*m_pEdit, m_font);
}

void CQueryEditView::OnContextMenu(CWnd* /*pWnd*/, CPoint /*point*/) {}

// Returns the selection when there is one, otherwise the whole text of the control.
CString CQueryEditView::GetExecuteText()
{
    int nStart = -1;
    int nEnd = -1;
    m_pEdit->GetSel(nStart, nEnd);
    const CString strSelected =
        nStart >= 0 ? m_pEdit->GetTextRange(std::min(nStart, nEnd), std::max(nStart, nEnd)) : CString();
    return strSelected.IsEmpty() ? m_pEdit->GetText() : strSelected;
}

// Shared by OnDate and OnDescription to put generated text into the control.
void CQueryEditView::InsertText(LPCTSTR lpszText)
{
    m_pEdit->InsertText(lpszText, -1, TRUE, FALSE, TRUE, FALSE, TRUE);
}

// Returns TRUE after a simple speaker beep (MessageBeep with -1) when the control is read-only, so
// a caller can just return; FALSE lets the edit go on.
BOOL CQueryEditView::RefuseWhenReadOnly()
{
    if (!m_pEdit->m_bReadOnly)
        return FALSE;
    ::MessageBeep(static_cast<UINT>(-1));
    return TRUE;
}

// ---------------------------------------------------------------- commands

void CQueryEditView::OnClearAll()
{
    // Deletes from offset 0 to the text length, that is, everything.
    if (!RefuseWhenReadOnly())
        m_pEdit->DeleteText(0, m_pEdit->GetTextLength(), TRUE);
}

void CQueryEditView::OnUpdateClearAll(CCmdUI* pCmdUI)
{
    // Greyed when there is no text or the control is read-only.
    pCmdUI->Enable(m_pEdit->GetTextLength() > 0 && !m_pEdit->m_bReadOnly);
}

void CQueryEditView::OnComment()
{
    GetSqlEdit()->CommentSelection(TRUE);
}

void CQueryEditView::OnUncomment()
{
    GetSqlEdit()->CommentSelection(FALSE);
}

// Shared by the Comment and Uncomment commands.
void CQueryEditView::OnUpdateComment(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pEdit->GetTextLength() > 0 && !m_pEdit->m_bReadOnly);
}

void CQueryEditView::OnLowercase()
{
    GetSqlEdit()->ChangeSelectionCase(FALSE);
}

void CQueryEditView::OnUppercase()
{
    GetSqlEdit()->ChangeSelectionCase(TRUE);
}

void CQueryEditView::OnUpdateChangeCase(CCmdUI* pCmdUI)
{
    // An m_nSelEnd of -1 is taken as no selection.
    pCmdUI->Enable(m_pEdit->m_nSelEnd != -1 && !m_pEdit->m_bReadOnly);
}

void CQueryEditView::OnSelectAll()
{
    m_pEdit->SetSel(0, m_pEdit->GetTextLength());
}

void CQueryEditView::OnUpdateSelectAll(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

// Tab and Shift+Tab move whole selected rows; with nothing selected they change nothing.
void CQueryEditView::OnTabify()
{
    if (RefuseWhenReadOnly())
        return;
    m_pEdit->IndentSelection(TRUE);
}

void CQueryEditView::OnUntabify()
{
    if (RefuseWhenReadOnly())
        return;
    m_pEdit->IndentSelection(FALSE);
}

void CQueryEditView::OnUpdateTabify(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_pEdit->m_bReadOnly);
}

void CQueryEditView::OnReadOnly()
{
    // Flips the view's flag between 0 and 1 and copies it to the control, whose flag
    // RefuseWhenReadOnly and most update handlers test.
    m_bReadOnly = m_bReadOnly ? 0 : 1;
    m_pEdit->m_bReadOnly = m_bReadOnly;
}

void CQueryEditView::OnUpdateReadOnly(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    // The check mark follows the view's own flag.
    pCmdUI->SetCheck(m_bReadOnly ? 1 : 0);
}

void CQueryEditView::OnDate()
{
    if (RefuseWhenReadOnly())
        return;
    COleDateTime date = CKtvPCalendarMenuButton::GetCommandDate(ID_SQLED_DATE);
    // No date chosen on the toolbar yet: today.
    if (date.GetStatus() != COleDateTime::valid || static_cast<DATE>(date) == 0.0)
        date = COleDateTime::GetCurrentTime();
    char text[16];
    // Month, day and a four-digit year make ten characters plus the terminator, well within the
    // 16-byte buffer.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.GetMonth(), date.GetDay(), date.GetYear());
    InsertText(text);
}

void CQueryEditView::OnUpdateDate(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_pEdit->m_bReadOnly);
}

void CQueryEditView::OnDescription(UINT nID)
{
    const CString strTemplate = SqlDescriptionTemplate(nID);
    // The short-circuit means only a real template reaches RefuseWhenReadOnly, so an out-of-range
    // ID returns without a beep.
    if (strTemplate.IsEmpty() || RefuseWhenReadOnly())
        return;
    InsertText(strTemplate);
}

void CQueryEditView::OnUpdateDescription(CCmdUI* pCmdUI)
{
    // Requires both the view's flag and the control's flag to be clear.
    pCmdUI->Enable(m_bReadOnly == 0 && !m_pEdit->m_bReadOnly);
}

void CQueryEditView::OnToggleBookmark()
{
    // The caret offset is turned into its row, and the bookmark toggles on that whole row.
    const int nRow = m_pEdit->OffsetToRow(m_pEdit->GetCaretOffset());
    m_pEdit->ToggleMarker(nRow, SQLED_MARKER_BOOKMARK, 0, TRUE, 0);
}

void CQueryEditView::OnNextBookmark()
{
    // TRUE searches forward; OnPrevBookmark passes FALSE for the other direction.
    m_pEdit->GoToNextMarker(SQLED_MARKER_BOOKMARK, TRUE);
}

void CQueryEditView::OnPrevBookmark()
{
    m_pEdit->GoToNextMarker(SQLED_MARKER_BOOKMARK, FALSE);
}

void CQueryEditView::OnClearBookmarks()
{
    m_pEdit->DeleteAllMarkers(SQLED_MARKER_BOOKMARK, TRUE);
}

void CQueryEditView::OnUpdateClearBookmarks(CCmdUI* pCmdUI)
{
    // Enabled only while the control holds at least one bookmark marker.
    pCmdUI->Enable(m_pEdit->HasMarkers(SQLED_MARKER_BOOKMARK));
}
