/*
 * Builds the query window's two tabbed panes and the views in their tabs: the Batch, Command and
 * Edit-Mode editors above, and read-only text and grid results below. CVelQryView creates one
 * editor per tab and tags each tab window with a kind text; CVelQryBactchView's WindowProc later
 * reads that text to tell the Batch tab from the Edit-Mode tab, which uses the same class.
 * Statements typed in the Command console go to the child frame through WM_CONSOLE_EXECUTE, and
 * FinishStatement closes each one with its status and a fresh prompt. Result grids forward
 * row-count changes and function keys to the frame, and export or move through the grid's dataset
 * and view objects.
 */
#include "session/VelQryViews.h"

#include "app/MainFrame.h"
#include "platform/controls/grid/GridView.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/COleException.h"
#include "platform/mfc/afxmsg.h"
#include "session/ChildFrame.h"
#include "session/GoToDlg.h"
#include "session/QueryWindowMessages.h"
#include "session/TarnwickDoc.h"
#include "sqleditor/CustomerCommandEditCtrl.h"
#include "sqleditor/SqlEditorFont.h"
#include "ui/commandbars/KtvPPopupMenu.h"

// --- editors ---------------------------------------------------------------------------------

namespace {

// The editors' context menu: the first popup of this menu resource.
constexpr UINT kQueryEditMenu = 146;

// Only greys items, never enables them: the menu is loaded fresh from the resource each time, so
// its items start enabled.
void GreyMenuItem(CMenu& popup, UINT nID, bool bGrey)
{
    if (bGrey)
        popup.EnableMenuItem(nID, MF_BYCOMMAND | MF_GRAYED);
}

bool ClipboardHasText() { return ::IsClipboardFormatAvailable(CF_TEXT) != FALSE; }

// Shows the editors' Edit popup at the cursor, prepared by the view, through
// the library's popup menu so that it follows the chosen look like every
// other menu; the chosen command goes to the view.
template <class View>
void ShowQueryEditMenu(View& view, CPoint point)
{
    CMenu menu;
    // A missing resource or an empty first popup shows no menu and gives no message.
    if (!menu.LoadMenu(kQueryEditMenu))
        return;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return;
    view.PrepareContextMenu(*pPopup);
    // (-1, -1) is the point Windows sends when the menu comes from the keyboard, so the menu opens
    // at the mouse cursor instead.
    if (point.x == -1 && point.y == -1)
        ::GetCursorPos(&point);
    // The popup takes its items from the menu as it is made; the resource
    // menu stays ours to free.
    auto* pMenu = new CKtvPPopupMenu;
    // The popup is told not to own the handle it is given.
    pMenu->m_bOwnsMenu = FALSE;
    pMenu->Create(&view, point.x, point.y, pPopup->GetSafeHmenu(), FALSE, TRUE);
}

}  // namespace

IMPLEMENT_DYNCREATE(CVelQryBactchView, CQueryEditView)

BEGIN_MESSAGE_MAP(CVelQryBactchView, CQueryEditView)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

void CVelQryBactchView::OnInitialUpdate()
{
    CQueryEditView::OnInitialUpdate();
    m_pParentFrame = dynamic_cast<CChildFrame*>(GetParentFrame());
}

LRESULT CVelQryBactchView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The Batch and Edit-Mode tabs are both this class, so the tab window's kind text, set in
    // CVelQryView::OnCreate, selects the Batch tab. A change message from any other tab is
    // swallowed here and never reaches the base view.
    if (message == KtvPEditChangeMessage()) {
        CString kind;
        GetWindowText(kind);
        if (kind.Trim() != "BatchEdit")
            return 0;
        // The script's document asks the editor whether the text is its file's.
        if (auto* pDoc = dynamic_cast<CTarnwickDoc*>(GetDocument())) {
            // Only a CTarnwickDoc is told; with any other document the message falls through to
            // the base view's handling.
            pDoc->OnScriptChanged();
            return 0;
        }
    }
    return CQueryEditView::WindowProc(message, wParam, lParam);
}

void CVelQryBactchView::PrepareContextMenu(CMenu& popup)
{
    CKtvPEditCtrl* pEdit = GetEditCtrl();
    int nStart = 0, nEnd = 0;
    if (pEdit != nullptr)
        pEdit->GetSel(nStart, nEnd);
    // With no edit control every text-dependent item is greyed, as though the text were empty with
    // nothing selected.
    const bool bNoSelection = pEdit == nullptr || nStart == nEnd;
    const bool bEmpty = pEdit == nullptr || pEdit->GetTextLength() == 0;
    GreyMenuItem(popup, ID_EDIT_CUT, bNoSelection);
    GreyMenuItem(popup, ID_EDIT_COPY, bNoSelection);
    GreyMenuItem(popup, ID_EDIT_PASTE, !ClipboardHasText());
    GreyMenuItem(popup, ID_EDIT_SELECT_ALL, bEmpty);
    GreyMenuItem(popup, ID_SQLED_CLEAR_ALL, bEmpty);
}

void CVelQryBactchView::OnContextMenu(CWnd*, CPoint point) { ShowQueryEditMenu(*this, point); }

IMPLEMENT_DYNCREATE(CVelQryCommandView, CKtvPEditView)

BEGIN_MESSAGE_MAP(CVelQryCommandView, CKtvPEditView)
    ON_WM_CREATE()
    ON_WM_CONTEXTMENU()
    ON_MESSAGE(WM_CONSOLE_EXECUTE, OnConsoleExecute)
    ON_COMMAND(ID_SQLED_CLEAR_ALL, OnClearAll)
    ON_COMMAND(ID_EDIT_COPY, OnConsoleCopy)
    ON_COMMAND(ID_EDIT_CUT, OnConsoleCut)
    ON_COMMAND(ID_EDIT_PASTE, OnConsolePaste)
    ON_COMMAND(ID_EDIT_UNDO, OnConsoleUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateConsoleCut)
END_MESSAGE_MAP()

CVelQryCommandView::CVelQryCommandView() = default;

// The font was filled by SqlEditorApplyFontAndColors in OnCreate; its GDI object is released here
// with the view.
CVelQryCommandView::~CVelQryCommandView() { m_font.DeleteObject(); }

CKtvPEditCtrl* CVelQryCommandView::CreateEdit()
{
    // The view keeps the console under its own type in m_pConsole and hands the same pointer to
    // the base view through m_pEdit.
    m_pConsole = new CCustomerCommandEditCtrl;
    m_pEdit = m_pConsole;
    return m_pEdit;
}

int CVelQryCommandView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKtvPEditView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The console takes the editor font and colours of the Options, as the Batch editor does.
    if (m_pConsole != nullptr)
        SqlEditorApplyFontAndColors(*m_pConsole, m_font);
    // The history array is sized here and checked again in OnInitialUpdate, since it may have
    // changed in between.
    if (m_pConsole != nullptr)
        m_pConsole->m_arrHistory.SetSize(kHistorySize);
    return 0;
}

void CVelQryCommandView::OnInitialUpdate()
{
    CKtvPEditView::OnInitialUpdate();
    m_pParentFrame = dynamic_cast<CChildFrame*>(GetParentFrame());
    if (m_pConsole == nullptr)
        return;
    // Enter in the console posts WM_CONSOLE_EXECUTE to this view, which hands the statement to the
    // frame (OnConsoleExecute).
    m_pConsole->m_hWndNotify = GetSafeHwnd();
    m_pConsole->m_nNotifyMsg = WM_CONSOLE_EXECUTE;
    m_pConsole->m_strPrompt = kPrompt;
    // A prompt is written only into an empty console, so an update of a console that already holds
    // text does not add a second prompt.
    if (m_pConsole->GetTextLength() == 0)
        PrintPrompt();
    if (m_pConsole->m_arrHistory.GetSize() != kHistorySize)
        m_pConsole->m_arrHistory.SetSize(kHistorySize);
    m_pConsole->RebuildNameMaps();
    m_pConsole->InitTipMap();
    // The phrase is coloured red, the colour the console's waiting text shows in while a statement
    // runs.
    m_pConsole->SetWordColor(" Please waiting...", RGB(255, 0, 0), CLR_DEFAULT, FALSE);
}

void CVelQryCommandView::PrintPrompt()
{
    m_pConsole->AppendText(kPrompt);
    // The caret goes to the end so the user types after the new prompt.
    m_pConsole->SetCaret(m_pConsole->GetTextLength());
}

BOOL CVelQryCommandView::PreTranslateMessage(MSG* pMsg) { return CKtvPEditView::PreTranslateMessage(pMsg); }

LRESULT CVelQryCommandView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // What the console shows is not the document's text.
    if (message == KtvPEditChangeMessage())
        return 0;
    return CKtvPEditView::WindowProc(message, wParam, lParam);
}

CString CVelQryCommandView::GetCommandText()
{
    // An empty string when the console was never created.
    return m_pConsole != nullptr ? m_pConsole->GetCommandText() : CString();
}

void CVelQryCommandView::FinishStatement(const CString& strStatus)
{
    if (m_pConsole == nullptr)
        return;
    // From the marker's third character on the text goes: "--" stays and the
    // status reads as a comment line under the statement.
    const CString text = m_pConsole->GetText();
    // Everything from the marker to the end of the text goes, including anything appended after
    // it, before the status is written. Without a marker the status and prompt are simply
    // appended.
    const int nMarker = text.Find(kWaitingMarker);
    CString tail = strStatus + "\n" + kPrompt;
    if (nMarker >= 0) {
        m_pConsole->DeleteText(nMarker, text.GetLength(), FALSE);
        tail = CString(kWaitingMarker).Left(2) + tail;
    }
    m_pConsole->InsertText(tail, m_pConsole->GetTextLength(), TRUE, FALSE, TRUE, FALSE, FALSE);
    // The statement just run stops being the current input, so the next Enter does not send it
    // again.
    m_pConsole->ClearCurrentInput();
    m_pConsole->SetCaret(m_pConsole->GetTextLength());
}

LRESULT CVelQryCommandView::OnConsoleExecute(WPARAM, LPARAM lParam)
{
    if (m_pParentFrame == nullptr)
        m_pParentFrame = dynamic_cast<CChildFrame*>(GetParentFrame());
    if (m_pParentFrame != nullptr)
        m_pParentFrame->OnQueryExecute();
    // The marker goes after the statement was handed over, unless the batch
    // already ended (it would then stand after the new prompt).
    if (m_pConsole != nullptr && lParam != 0 && (m_pParentFrame == nullptr || m_pParentFrame->m_nConsoleMode != 0)) {
        const CString marker(reinterpret_cast<LPCTSTR>(lParam));
        m_pConsole->BeginOutput(TRUE);
        m_pConsole->AppendFormat("%s", static_cast<LPCTSTR>(marker));
    }
    return 0;
}

void CVelQryCommandView::OnClearAll()
{
    if (m_pConsole == nullptr)
        return;
    m_pConsole->DeleteText(0, m_pConsole->GetTextLength(), TRUE);
    // The prompt text is reset before it is printed, so a prompt changed since creation goes back
    // to kPrompt.
    m_pConsole->m_strPrompt = kPrompt;
    PrintPrompt();
}

void CVelQryCommandView::OnConsoleCopy()
{
    if (m_pConsole != nullptr)
        m_pConsole->Copy();
}

void CVelQryCommandView::OnConsoleCut()
{
    // Through the control's own message handling, which refuses a cut before the prompt.
    if (m_pConsole != nullptr)
        m_pConsole->SendMessage(WM_CUT);
}

void CVelQryCommandView::OnConsolePaste()
{
    if (m_pConsole != nullptr)
        m_pConsole->Paste();
}

void CVelQryCommandView::OnConsoleUndo()
{
    if (m_pConsole != nullptr)
        m_pConsole->SendMessage(WM_UNDO);
}

void CVelQryCommandView::OnUpdateConsoleCut(CCmdUI* pCmdUI)
{
    // nEnd starts at -1 so that, with no console or no selection, the test below fails and Cut is
    // disabled.
    int nStart = 0, nEnd = -1;
    if (m_pConsole != nullptr && m_pConsole->HasSelection())
        m_pConsole->GetSel(nStart, nEnd);
    pCmdUI->Enable(m_pConsole != nullptr && nEnd != -1 && nStart != nEnd);
}

void CVelQryCommandView::PrepareContextMenu(CMenu& popup)
{
    const bool bEmpty = m_pConsole == nullptr || m_pConsole->GetTextLength() == 0;
    GreyMenuItem(popup, ID_EDIT_PASTE, !ClipboardHasText());
    GreyMenuItem(popup, ID_SQLED_CLEAR_ALL, bEmpty);
    GreyMenuItem(popup, ID_EDIT_SELECT_ALL, bEmpty);
    // Unlike the Batch editor, Copy is greyed only when the console is empty, not when nothing is
    // selected.
    GreyMenuItem(popup, ID_EDIT_COPY, bEmpty);
    int nStart = 0, nEnd = 0;
    if (m_pConsole != nullptr)
        m_pConsole->GetSel(nStart, nEnd);
    GreyMenuItem(popup, ID_EDIT_CUT, nStart == nEnd);
}

void CVelQryCommandView::OnContextMenu(CWnd*, CPoint point) { ShowQueryEditMenu(*this, point); }

IMPLEMENT_DYNCREATE(CVelQryTextResultView, CKtvPEditView)

void CVelQryTextResultView::ShowText(const CString& strText)
{
    CKtvPEditCtrl* pEdit = GetEditCtrl();
    if (pEdit == nullptr)
        return;
    // The result is not the window's text: showing it leaves nothing new to save.
    CDocument* pDocument = GetDocument();
    const BOOL bModified = pDocument != nullptr && pDocument->IsModified();
    // The control refuses text while read-only, so the flag is lifted just for SetText and set
    // again at once.
    pEdit->m_bReadOnly = FALSE;
    pEdit->SetText(strText);
    pEdit->m_bReadOnly = TRUE;
    if (pDocument != nullptr)
        pDocument->SetModifiedFlag(bModified);
}

// --- the editor tabs -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CVelQryView, CKtvPTabView)

BEGIN_MESSAGE_MAP(CVelQryView, CKtvPTabView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

// The tab strips of both panes: slanted tabs at the bottom, no close
// button, the frame drawn, no border.
BOOL CreateQueryTabStrip(CKtvPTabWnd& tabs, CWnd* pParent)
{
    // Control id 1 and a zero rectangle: the tab view sizes the strip afterwards. The last
    // argument leaves the strip without close buttons.
    if (!tabs.Create(CKtvPTabWnd::TABSTYLE_SLANTED, CRect(0, 0, 0, 0), pParent, 1, CKtvPBaseTabWnd::LOCATION_BOTTOM,
                     FALSE))
        return FALSE;
    // The frame flag is set and the strip redrawn only when it was off, so an already framed strip
    // is not repainted.
    if (!tabs.m_bDrawFrame) {
        tabs.m_bDrawFrame = TRUE;
        tabs.RedrawWindow();
    }
    tabs.SetTabBorderSize(0, TRUE);
    tabs.EnableAutoColor(TRUE);
    tabs.m_bEnableTabSwap = FALSE;
    return TRUE;
}

}  // namespace

int CVelQryView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // CView::OnCreate is called directly, and the tab strip is made here by CreateQueryTabStrip.
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!CreateQueryTabStrip(m_wndTabs, this))
        return -1;
    // The editor views belong to the frame, which destroys them.
    m_wndTabs.m_bAutoDestroyWindow = FALSE;
    if (m_TabImages.GetSafeHandle() == nullptr)
        m_TabImages.Create(kTabImagesBitmap, 16, 1, RGB(255, 255, 255));
    if (m_TabImages.GetSafeHandle() != nullptr)
        m_wndTabs.SetImageList(m_TabImages.GetSafeHandle());
    m_nBatchTab = AddView(RUNTIME_CLASS(CVelQryBactchView), "Batch");
    m_nCommandTab = AddView(RUNTIME_CLASS(CVelQryCommandView), "Command");
    // The Edit-Mode tab is made from the Batch view's class; the "EditMode" kind text set below is
    // what keeps it apart from the Batch tab.
    m_nEditModeTab = AddView(RUNTIME_CLASS(CVelQryBactchView), "Edit-Mode");
    // AddView gives a negative index on failure; any failed tab fails the whole view's creation.
    if (m_nBatchTab < 0 || m_nCommandTab < 0 || m_nEditModeTab < 0)
        return -1;
    m_wndTabs.GetTabWnd(m_nBatchTab)->SetWindowText("BatchEdit");
    m_wndTabs.GetTabWnd(m_nCommandTab)->SetWindowText("CMDEdit");
    m_wndTabs.GetTabWnd(m_nEditModeTab)->SetWindowText("EditMode");
    // Image 0 belongs to Command, 1 to Batch and 2 to Edit-Mode, in the order of the bitmap.
    m_wndTabs.SetTabIcon(m_nCommandTab, 0);
    m_wndTabs.SetTabIcon(m_nBatchTab, 1);
    m_wndTabs.SetTabIcon(m_nEditModeTab, 2);
    return 0;
}

CVelQryBactchView* CVelQryView::GetBatchView() const
{
    // A null result when the tab is missing or holds a view of another class.
    return dynamic_cast<CVelQryBactchView*>(m_wndTabs.GetTabWnd(m_nBatchTab));
}

CVelQryCommandView* CVelQryView::GetCommandView() const
{
    return dynamic_cast<CVelQryCommandView*>(m_wndTabs.GetTabWnd(m_nCommandTab));
}

CVelQryBactchView* CVelQryView::GetEditModeView() const
{
    return dynamic_cast<CVelQryBactchView*>(m_wndTabs.GetTabWnd(m_nEditModeTab));
}

void CVelQryView::OnActivateView(CView*)
{
    // Switching editor tabs makes the frame show the results that belong to the newly active tab.
    if (auto* pWindow = dynamic_cast<CChildFrame*>(GetParentFrame()))
        pWindow->ShowResultsOfEditorTab();
}

// --- the result tabs -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CVelQryResultView, CKtvPTabView)

BEGIN_MESSAGE_MAP(CVelQryResultView, CKtvPTabView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int CVelQryResultView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!CreateQueryTabStrip(m_wndTabs, this))
        return -1;
    // Removing a result tab destroys its grid view.
    m_wndTabs.m_bAutoDestroyWindow = TRUE;
    // A single result tab shows no strip, and an empty pane shows none either.
    m_wndTabs.SetHideSingleTab(TRUE);
    m_wndTabs.HideNoTabs(TRUE);
    return 0;
}

void CVelQryResultView::OnActivateView(CView*)
{
    // While a query runs the frame's grid info is left alone, so activating a result tab then does
    // not overwrite it.
    if (auto* pWindow = dynamic_cast<CChildFrame*>(GetParentFrame()); pWindow && !pWindow->m_bExecuting)
        pWindow->ShowResultGridInfo();
}

// --- a result grid ---------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CVelQryResultGridView, CFormView)

BEGIN_MESSAGE_MAP(CVelQryResultGridView, CFormView)
    ON_WM_SIZE()
    ON_COMMAND_RANGE(ID_RESULT_FIRST, ID_RESULT_LAST, OnResultMove)
    ON_COMMAND(ID_RESULT_GOTO, OnResultGoTo)
    ON_COMMAND_RANGE(ID_RESULT_SAVE_HTML, ID_RESULT_SAVE_XML, OnResultSave)
    ON_UPDATE_COMMAND_UI_RANGE(ID_RESULT_FIRST, ID_RESULT_GOTO, OnUpdateResultMove)
    ON_UPDATE_COMMAND_UI_RANGE(ID_RESULT_SAVE_HTML, ID_RESULT_SAVE_XML, OnUpdateResultSave)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
END_MESSAGE_MAP()

CVelQryResultGridView::CVelQryResultGridView() : CFormView(IDD) {}

BOOL CVelQryResultGridView::PreTranslateMessage(MSG* pMsg)
{
    const HWND hGrid = m_Grid.GetSafeHwnd();
    // Keys for the grid's child windows, such as a cell editor, count as the grid's too.
    const bool bToGrid = hGrid != nullptr && (pMsg->hwnd == hGrid || ::IsChild(hGrid, pMsg->hwnd));
    // Ctrl+C, Ctrl+A and Ctrl+Insert without Alt are sent straight to the grid, so the form's
    // dialog handling and the frame's accelerators never see them.
    if (bToGrid && pMsg->message == WM_KEYDOWN && (::GetKeyState(VK_CONTROL) & 0x8000) != 0 &&
        (::GetKeyState(VK_MENU) & 0x8000) == 0 &&
        (pMsg->wParam == 'C' || pMsg->wParam == 'A' || pMsg->wParam == VK_INSERT)) {
        ::TranslateMessage(pMsg);
        ::DispatchMessage(pMsg);
        return TRUE;
    }
    // A result grid has no use of its own for the function keys: they are the
    // query window's commands (F5 Execute, F6 the next window, F8 and F9 the
    // panes), here as in the editor, before the form keeps them as its own.
    if (bToGrid && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && pMsg->wParam >= VK_F1 &&
        pMsg->wParam <= VK_F12) {
        // Each frame up the chain is offered the key in turn; the first that handles it ends the
        // search.
        for (CFrameWnd* pFrame = GetParentFrame(); pFrame != nullptr; pFrame = pFrame->GetParentFrame())
            if (pFrame->PreTranslateMessage(pMsg))
                return TRUE;
    }
    return CFormView::PreTranslateMessage(pMsg);
}

BOOL CVelQryResultGridView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const HWND hGrid = m_Grid.GetSafeHwnd();
    if (hGrid != nullptr && reinterpret_cast<HWND>(lParam) == hGrid &&
        HIWORD(wParam) == tw::grid::GridView::kRowsShown) {
        if (auto* pWindow = dynamic_cast<CChildFrame*>(GetParentFrame()))
            pWindow->OnResultRowsShown();
        return TRUE;
    }
    return CFormView::OnCommand(wParam, lParam);
}

void CVelQryResultGridView::OnEditCopy()
{
    if (m_Grid.GetSafeHwnd())
        m_Grid.SendMessage(WM_COPY);
}

// Copy is enabled only when at least one row is shown.
void CVelQryResultGridView::OnUpdateEditCopy(CCmdUI* pCmdUI) { pCmdUI->Enable(RowCount() > 0); }

void CVelQryResultGridView::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    UINT nID = 1;
    // Each grid takes the next id from a counter on the main frame, so grids in different tabs and
    // windows get different control ids; without a main frame the id is 1.
    if (auto* pMainFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        nID = UINT(++pMainFrame->m_nNextGridCtrlId);
    CRect rect;
    GetClientRect(&rect);
    // The grid starts 10 pixels below the top of the view; OnSize keeps that top edge.
    rect.top += 10;
    if (!m_Grid.Create(nullptr, "ResultGrid", WS_CHILD | WS_VISIBLE, rect, this, nID)) {
        AfxMessageBox("Failed to create GridCtrl.\n");
        return;
    }
    m_Grid.SetDatasetType(1);
    static const struct {
        LONG index;
        BOOL value;
    } kOptions[] = {{18, TRUE}, {67, FALSE}, {78, FALSE}, {14, TRUE}, {78, TRUE}, {19, TRUE}, {88, TRUE}, {69, TRUE},
                    {56, TRUE}, {18, TRUE},  {6, TRUE},   {23, TRUE}, {31, TRUE}, {3, TRUE},  {4, TRUE}};
    // Each pair first selects an option by index and then sets its value, in the order of the
    // table.
    for (const auto& option : kOptions) {
        m_Grid.SetOptionIndex(option.index);
        m_Grid.SetOptionValue(option.value);
    }
    m_Grid.SetProperty41(1);
    m_Grid.Invalidate();
    m_Grid.UpdateWindow();
    Invalidate();
    UpdateWindow();
}

BOOL CVelQryResultGridView::DestroyWindow()
{
    if (m_Grid.GetSafeHwnd()) {
        // The columns are destroyed while the grid window still exists; a failure there is dropped
        // so that the view is still destroyed.
        try {
            m_Grid.GetColumns().DestroyColumns();
        } catch (CException* e) {
            e->Delete();
        }
    }
    return CFormView::DestroyWindow();
}

void CVelQryResultGridView::OnSize(UINT nType, int cx, int cy)
{
    CFormView::OnSize(nType, cx, cy);
    if (!m_Grid.GetSafeHwnd())
        return;
    // The grid reaches the view's right and bottom edges, as it was made
    // (OnInitialUpdate): a column short of them, the form's background
    // showed where the grid's edge had been.
    CRect grid;
    // The grid's top and left edges stay where they are; only the right and bottom edges follow
    // the view.
    m_Grid.GetWindowRect(&grid);
    ScreenToClient(&grid);
    CRect view;
    GetClientRect(&view);
    grid.right = view.right;
    grid.bottom = view.bottom;
    m_Grid.MoveWindow(&grid, TRUE);
    m_Grid.Invalidate();
    m_Grid.UpdateWindow();
}

LONG CVelQryResultGridView::RowCount()
{
    // A grid that failed to be created counts as 0 rows and columns, which keeps the move, export
    // and copy commands disabled.
    return m_Grid.GetSafeHwnd() ? m_Grid.GetCount() : 0;
}

LONG CVelQryResultGridView::ColumnCount()
{
    return m_Grid.GetSafeHwnd() ? m_Grid.GetColumns().GetCount() : 0;
}

void CVelQryResultGridView::MoveDataset(CdxDBGridDataset dataset, UINT nID)
{
    switch (nID) {
    case ID_RESULT_FIRST:
        dataset.First();
        break;
    case ID_RESULT_NEXT:
        dataset.Next();
        break;
    case ID_RESULT_PREVIOUS:
        dataset.Prior();
        break;
    // ID_RESULT_LAST and any other id in the command range move to the last row.
    default:
        dataset.Last();
        break;
    }
}

BOOL CVelQryResultGridView::AskGoToRow(LONG nRows, LONG& nRow)
{
    CGoToDlg dlg;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    // Rows count from 1; the grid takes 0 as its first row.
    nRow = nRows >= 0 ? std::min<LONG>(dlg.m_nLine, nRows) : dlg.m_nLine;
    return TRUE;
}

void CVelQryResultGridView::OnResultMove(UINT nID) { MoveDataset(m_Grid.GetDataset(), nID); }

void CVelQryResultGridView::OnResultGoTo()
{
    LONG nRow = 0;
    // Nothing moves when the dialog is cancelled.
    if (AskGoToRow(RowCount(), nRow))
        m_Grid.GetDataset().MoveToRecord(_variant_t(nRow));
}

const char* CVelQryResultGridView::ExportFilter(UINT nID)
{
    switch (nID) {
    case ID_RESULT_SAVE_HTML:
        return "Html Files (*.html)|*.html|All Files (*.*)|*.*||";
    case ID_RESULT_SAVE_TEXT:
        return "text Files (*.txt)|*.txt|All Files (*.*)|*.*||";
    case ID_RESULT_SAVE_EXCEL:
        // Both Excel extensions are offered, but xls is the one added to a name typed without one
        // (ExportExtension).
        return "Chart Files (*.xlc)|*.xlc|Worksheet Files (*.xls)|*.xls|Data Files (*.xlc;*.xls)|*.xlc; *.xls|All "
               "Files (*.*)|*.*||";
    default:
        // Any id other than the first three gets the XML filter, matching ExportExtension and
        // SaveView.
        return "text Files (*.xml)|*.xml|All Files (*.*)|*.*||";
    }
}

const char* CVelQryResultGridView::ExportExtension(UINT nID)
{
    switch (nID) {
    case ID_RESULT_SAVE_HTML:
        return "html";
    case ID_RESULT_SAVE_TEXT:
        return "txt";
    case ID_RESULT_SAVE_EXCEL:
        return "xls";
    default:
        return "xml";
    }
}

BOOL CVelQryResultGridView::AskExportPath(UINT nID, CString& path)
{
    // The dialog opens as a save dialog: it needs an existing folder and asks before replacing a
    // file.
    CFileDialog dlg(FALSE, ExportExtension(nID), nullptr, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT,
                    ExportFilter(nID));
    if (dlg.DoModal() != IDOK)
        return FALSE;
    // The file written is the one the dialog named, and asked about replacing.
    path = dlg.GetPathName();
    return TRUE;
}

void CVelQryResultGridView::SaveView(CdxDBGridView view, UINT nID, const CString& path)
{
    // The format follows the command id, with the same default to XML as the filter and the
    // extension.
    switch (nID) {
    case ID_RESULT_SAVE_HTML:
        view.SaveToHtml(path);
        break;
    case ID_RESULT_SAVE_TEXT:
        view.SaveToText(path);
        break;
    case ID_RESULT_SAVE_EXCEL:
        view.SaveToExcel(path);
        break;
    default:
        view.SaveToXml(path);
        break;
    }
}

void CVelQryResultGridView::OnResultSave(UINT nID)
{
    CString path;
    if (AskExportPath(nID, path))
        SaveView(m_Grid.GetView(), nID, path);
}

// The range reaches ID_RESULT_GOTO, so First, Next, Previous, Last and Go To are all enabled only
// with more than one row.
void CVelQryResultGridView::OnUpdateResultMove(CCmdUI* pCmdUI) { pCmdUI->Enable(RowCount() > 1); }

// An export needs at least one row.
void CVelQryResultGridView::OnUpdateResultSave(CCmdUI* pCmdUI) { pCmdUI->Enable(RowCount() > 0); }
