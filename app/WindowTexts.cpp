#include "app/WindowTexts.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/MainFrame.h"
#include "editctrl/KtvPBaseIntelliSenseLB.h"
#include "editctrl/KtvPEditCtrl.h"
#include "platform/comctl/commctrl.h"
#include "platform/controls/grid/GridAutomation.h"
#include "session/ChildFrame.h"
#include "session/VelQryEditModeView.h"
#include "session/VelQryViews.h"
#include "ui/commandbars/KtvPMenuBar.h"
#include "ui/commandbars/KtvPToolBar.h"
#include "ui/commandbars/KtvPToolbarComboBoxButton.h"
#include "ui/controls/KtvPTabView.h"
#include "ui/controls/KtvPTabWnd.h"
#include "ui/docking/KtvPDockManager.h"
#include "ui/docking/KtvPGlobalUtils.h"

namespace tw::app {
namespace {

// Enough rows to check a result by; a huge result is not copied whole.
constexpr int kWindowTextsGridRows = 200;
// Enough nodes of a tree to see what it has read; a huge folder is not copied whole.
constexpr int kWindowTextsTreeNodes = 200;
// Enough of one text (a cell, a list item, a control's text) to check it by,
// and of all the lines of one window: cells or lines of tens of megabytes are
// told in part, never copied whole, which ran the program out of memory.
constexpr size_t kWindowTextsPieceBytes = size_t(2) << 20;
constexpr size_t kWindowTextsWindowBytes = size_t(16) << 20;

// The start of a text, cut at a character to the bytes given; "..." says it was cut.
std::string_view CutText(std::string_view text, size_t bytes, bool& bCut)
{
    bCut = text.size() > bytes;
    if (!bCut)
        return text;
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

CString PieceOf(std::string_view text)
{
    bool bCut = false;
    const std::string_view kept = CutText(text, kWindowTextsPieceBytes, bCut);
    std::string piece(kept);
    if (bCut)
        piece += "...";
    return CString(piece.c_str());
}

// What one window's lines may still take: once spent, its further lines are
// left out and one line says so.
class WindowTextsRoom {
public:
    // FALSE once the room is spent (the line saying so then added to texts).
    BOOL Take(const CString& line, CString& texts)
    {
        if (m_bSpent)
            return FALSE;
        if (m_nUsed + size_t(line.GetLength()) > kWindowTextsWindowBytes) {
            m_bSpent = TRUE;
            texts += "texts cut: more of this window than the texts file takes\n";
            return FALSE;
        }
        m_nUsed += size_t(line.GetLength());
        texts += line;
        return TRUE;
    }

private:
    size_t m_nUsed = 0;
    BOOL m_bSpent = FALSE;
};

// A NUL character is written as "\0": the texts file would end at it.
CString NulsShown(std::string_view text)
{
    CString shown;
    for (size_t from = 0;;) {
        const size_t nul = text.find('\0', from);
        shown += CString(text.data() + from, int((nul == std::string_view::npos ? text.size() : nul) - from));
        if (nul == std::string_view::npos)
            return shown;
        shown += "\\0";
        from = nul + 1;
    }
}

CString WindowTextOf(HWND hWnd)
{
    // A control may hold megabytes: only the start is read.
    const int nLength = static_cast<int>(
        std::min<size_t>(size_t(std::max(0, ::GetWindowTextLength(hWnd))), kWindowTextsPieceBytes));
    std::string text(static_cast<size_t>(nLength) + 1, '\0');
    const int nGot = ::GetWindowText(hWnd, text.data(), nLength + 1);
    text.resize(size_t(std::clamp(nGot, 0, nLength)));
    // One line a text: line breaks inside a text are shown as blanks.
    for (char& ch : text)
        if (ch == '\r' || ch == '\n')
            ch = ' ';
    return NulsShown(text);
}

CString ClassOf(HWND hWnd)
{
    char name[64] = {};
    ::GetClassName(hWnd, name, sizeof(name));
    return CString(name);
}

void AppendListItems(HWND hWnd, UINT nCount, UINT nLength, UINT nText, WindowTextsRoom& room, CString& texts)
{
    const int nItems = static_cast<int>(::SendMessage(hWnd, nCount, 0, 0));
    for (int i = 0; i < nItems; ++i) {
        const int nItemLength = static_cast<int>(::SendMessage(hWnd, nLength, static_cast<WPARAM>(i), 0));
        if (nItemLength < 0)
            continue;
        std::string item(static_cast<size_t>(nItemLength) + 1, '\0');
        ::SendMessage(hWnd, nText, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
        item.resize(static_cast<size_t>(nItemLength));
        if (!room.Take("    item: " + PieceOf(item) + "\n", texts))
            return;
    }
}

CString TreeItemText(HWND hTree, HTREEITEM hItem)
{
    char text[260] = {};
    TVITEM item{};
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    ::SendMessage(hTree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
    return CString(item.pszText != nullptr ? item.pszText : "");
}

HTREEITEM TreeItemNext(HWND hTree, UINT nWhich, HTREEITEM hItem)
{
    return reinterpret_cast<HTREEITEM>(
        ::SendMessage(hTree, TVM_GETNEXTITEM, nWhich, reinterpret_cast<LPARAM>(hItem)));
}

// Where a node's label shows on the screen, as much of it as the tree's
// client area shows; FALSE when its row is not shown whole (a closed parent,
// scrolled away), so that a click there finds the node.
BOOL TreeLabelOnScreen(HWND hTree, HTREEITEM hItem, CRect& rectShown)
{
    RECT rect{};
    std::memcpy(&rect, &hItem, sizeof hItem);  // the item goes in where the rectangle comes back
    if (!::SendMessage(hTree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)))
        return FALSE;
    CRect client;
    ::GetClientRect(hTree, client);
    const CRect label(rect);
    if (label.top < client.top || label.bottom > client.bottom || !rectShown.IntersectRect(label, client))
        return FALSE;
    ::ClientToScreen(hTree, reinterpret_cast<POINT*>(&rectShown.left));
    ::ClientToScreen(hTree, reinterpret_cast<POINT*>(&rectShown.right));
    return TRUE;
}

// Every node the tree holds, opened or not, as its labels from the top joined
// with " > ": which folders a tree has read shows here.
void AppendTreeNodes(HWND hTree, HTREEITEM hFirst, const CString& parent, int& nLeft, CString& texts)
{
    for (HTREEITEM hItem = hFirst; hItem != nullptr && nLeft > 0; hItem = TreeItemNext(hTree, TVGN_NEXT, hItem)) {
        const CString path = parent.IsEmpty() ? TreeItemText(hTree, hItem) : parent + " > " + TreeItemText(hTree, hItem);
        texts += "    node: " + path + "\n";
        --nLeft;
        AppendTreeNodes(hTree, TreeItemNext(hTree, TVGN_CHILD, hItem), path, nLeft, texts);
    }
}

// A node's labels from the top joined with " > ".
CString TreeItemPath(HWND hTree, HTREEITEM hItem)
{
    CString path = TreeItemText(hTree, hItem);
    for (HTREEITEM hParent = TreeItemNext(hTree, TVGN_PARENT, hItem); hParent != nullptr;
         hParent = TreeItemNext(hTree, TVGN_PARENT, hParent))
        path = TreeItemText(hTree, hParent) + " > " + path;
    return path;
}

// The rows a tree shows, each with its path and its label's place on the
// screen, where a click finds the node whatever the order of the rows.
void AppendTreeRows(HWND hTree, CString& texts)
{
    if (hTree == nullptr || !::IsWindowVisible(hTree))
        return;
    int nLeft = kWindowTextsTreeNodes;
    for (HTREEITEM hItem = TreeItemNext(hTree, TVGN_FIRSTVISIBLE, nullptr); hItem != nullptr && nLeft > 0;
         hItem = TreeItemNext(hTree, TVGN_NEXTVISIBLE, hItem), --nLeft) {
        CRect shown;
        if (!TreeLabelOnScreen(hTree, hItem, shown))
            continue;
        CString row;
        row.Format("    row: %s %d,%d %d x %d\n", static_cast<LPCTSTR>(TreeItemPath(hTree, hItem)),
                   static_cast<int>(shown.left), static_cast<int>(shown.top), shown.Width(), shown.Height());
        texts += row;
    }
}

// A top-level window's texts as they are gathered, within the room it has.
struct ControlTexts {
    CString& texts;
    WindowTextsRoom room;
};

BOOL CALLBACK AppendControlTexts(HWND hWnd, LPARAM lParam)
{
    auto& control = *reinterpret_cast<ControlTexts*>(lParam);
    CString& texts = control.texts;
    if (!::IsWindowVisible(hWnd))
        return TRUE;
    const CString className = ClassOf(hWnd);
    const LONG_PTR style = ::GetWindowLongPtr(hWnd, GWL_STYLE);
    // A password typed into a dialog never goes to a file.
    const bool password = className.CompareNoCase("Edit") == 0 && (style & ES_PASSWORD) != 0;
    const CString text = WindowTextOf(hWnd);
    if (!text.IsEmpty() && !password && !control.room.Take("  " + text + "\n", texts))
        return FALSE;
    if (className.CompareNoCase("ListBox") == 0)
        AppendListItems(hWnd, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT, control.room, texts);
    else if (className.CompareNoCase("ComboBox") == 0)
        AppendListItems(hWnd, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT, control.room, texts);
    else if (className.CompareNoCase(WC_TREEVIEW) == 0) {
        int nLeft = kWindowTextsTreeNodes;
        AppendTreeNodes(hWnd, TreeItemNext(hWnd, TVGN_ROOT, nullptr), CString(), nLeft, texts);
        AppendTreeRows(hWnd, texts);
    }
    return TRUE;
}

void AppendGridRows(CChildFrame* pWindow, CString& texts)
{
    WindowTextsRoom room;
    if (pWindow->m_pResultView == nullptr || !pWindow->m_pResultView->GetSafeHwnd())
        return;
    CKtvPTabWnd& tabs = pWindow->m_pResultView->GetTabControl();
    for (int i = 0; i < tabs.GetTabsNum(); ++i) {
        // The result grids' rows, and the Edit-Mode grid's under a name of their own.
        CWnd* pTab = tabs.GetTabWnd(i);
        auto* pView = dynamic_cast<CVelQryResultGridView*>(pTab);
        auto* pEdit = dynamic_cast<CVelQryEditModeView*>(pTab);
        IUnknown* pUnknown = pView != nullptr   ? pView->m_Grid.GetControlUnknown()
                             : pEdit != nullptr ? pEdit->m_wndGrid.GetControlUnknown()
                                                : nullptr;
        auto* pControl = pUnknown ? dynamic_cast<tw::grid::GridControlObject*>(pUnknown) : nullptr;
        if (pControl == nullptr)
            continue;
        const char* prefix = pEdit != nullptr ? "edit grid: " : "grid: ";
        const tw::grid::GridModel& model = *pControl->Model();
        const tw::grid::GridDataset& dataset = model.Dataset();
        // The Edit-Mode grid is read by its columns, under their captions:
        // a column that shows no field of the rows reads NULL, as it does on
        // the screen. A result grid's columns are its fields.
        std::vector<int> fields;
        if (pEdit != nullptr) {
            std::string captions;
            for (const int c : model.Columns().VisibleIndexes()) {
                captions += captions.empty() ? "" : " | ";
                captions += model.Columns().Item(c)->caption;
                fields.push_back(model.FieldOfColumn(c));
            }
            if (!room.Take(CString(("edit grid columns: " + captions + "\n").c_str()), texts))
                return;
        } else {
            for (int f = 0; f < dataset.FieldCount(); ++f)
                fields.push_back(f);
        }
        const int nRows = std::min(dataset.RowCount(), kWindowTextsGridRows);
        for (int r = 0; r < nRows; ++r) {
            std::string row;
            for (size_t i = 0; i < fields.size(); ++i) {
                const int f = fields[i];
                if (i > 0)
                    row += " | ";
                // As the grid shows it: a null cell reads NULL.
                bool bCut = false;
                row += f < 0 || dataset.IsNull(r, f) ? std::string_view("NULL")
                                                     : CutText(dataset.Text(r, f), kWindowTextsPieceBytes, bCut);
                if (bCut)
                    row += "...";
            }
            if (!room.Take(prefix + NulsShown(row) + "\n", texts))
                return;
        }
    }
}

// The editor typing goes to: the focused one, or the one whose completion
// list has the focus (typing passes through the list into it).
CKtvPEditCtrl* TypingEditor(HWND hFocus)
{
    CWnd* pFocus = CWnd::FromHandlePermanent(hFocus);
    if (auto* pList = dynamic_cast<CKtvPBaseIntelliSenseLB*>(pFocus))
        return pList->GetEditCtrl();
    return dynamic_cast<CKtvPEditCtrl*>(pFocus);
}

// Where the editor's caret is drawn, as the part of its row before it: its
// last 100 characters, so that a row of megabytes is not copied each time.
void AppendEditorCaret(CKtvPEditCtrl* pEdit, CString& texts)
{
    POINT caret{};
    if (!::GetCaretPos(&caret))
        return;
    const int nOffset = pEdit->OffsetFromPoint(caret, FALSE, TRUE);
    if (nOffset < 0)
        return;
    const CString text = pEdit->GetText();
    const int nRowStart = text.Left(nOffset).ReverseFind('\n') + 1;
    const int nStart = std::max(nRowStart, nOffset - 100);
    CString before = text.Mid(nStart, nOffset - nStart);
    before.Remove('\r');
    texts += "caret after: " + before + "\n";
}

// The rows of the text that has the keyboard focus, when it is an editor:
// what typing there gave, exactly.
void AppendFocusedEditorRows(HWND hFocus, CString& texts)
{
    CKtvPEditCtrl* pEdit = TypingEditor(hFocus);
    CString text;
    if (pEdit != nullptr) {
        text = pEdit->GetText();
        AppendEditorCaret(pEdit, texts);
    }
    else if (hFocus != nullptr && ClassOf(hFocus).CompareNoCase("Edit") == 0 &&
             (::GetWindowLong(hFocus, GWL_STYLE) & ES_PASSWORD) == 0)
        text = WindowTextOf(hFocus);  // a box of a form: the number or name typed there
    else
        return;
    text.Remove('\r');
    if (pEdit != nullptr)
        text = NulsShown(std::string_view(static_cast<LPCTSTR>(text), size_t(text.GetLength())));
    WindowTextsRoom room;
    int nFrom = 0;
    for (int nBreak = text.Find('\n'); nBreak >= 0; nBreak = text.Find('\n', nFrom)) {
        if (!room.Take("text: " + text.Mid(nFrom, nBreak - nFrom) + "\n", texts))
            return;
        nFrom = nBreak + 1;
    }
    room.Take("text: " + text.Mid(nFrom) + "\n", texts);
}

// The Output pane's lines in view, the last one last: what a user reads there.
// The lines above the last are told apart from it, as the rows before it.
void AppendOutputInView(CMainFrame* pMainFrame, CString& texts)
{
    CListBox& list = pMainFrame->m_wndOutput.m_wndList;
    if (list.GetSafeHwnd() == nullptr || !::IsWindowVisible(list.GetSafeHwnd()) || list.GetCount() <= 0)
        return;
    CRect client;
    list.GetClientRect(client);
    const int nRowHeight = std::max(1, list.GetItemHeight(0));
    const int nTop = list.GetTopIndex();
    const int nLast = std::min(list.GetCount(), nTop + std::max(1, client.Height() / nRowHeight)) - 1;
    CString line;
    for (int nRow = nTop; nRow < nLast; ++nRow) {
        list.GetText(nRow, line);
        texts += "output above: " + PieceOf(std::string_view(line, size_t(line.GetLength()))) + "\n";
    }
    list.GetText(nLast, line);
    texts += "output in view: " + PieceOf(std::string_view(line, size_t(line.GetLength()))) + "\n";
}

// The part of each shown pane a user sees: its window clipped by the client
// areas of the windows it lies in (a group's, a floating frame's). A pane
// shown but lying outside them is out of view.
std::array<CKtvPDockingControlBar*, 4> PanesOf(CMainFrame* pMainFrame)
{
    return {&pMainFrame->m_wndObjectBar, &pMainFrame->m_wndDepotBar, &pMainFrame->m_wndProjectBar,
            &pMainFrame->m_wndOutput};
}

// A shown pane's place as a user sees it, on a line of its own after the prefix.
void AppendPaneInView(HWND hPane, const char* prefix, CString& texts)
{
    if (hPane == nullptr || !::IsWindowVisible(hPane))
        return;
    CRect rectSeen;
    ::GetWindowRect(hPane, rectSeen);
    for (HWND hParent = ::GetParent(hPane); hParent != nullptr && !rectSeen.IsRectEmpty();
         hParent = (::GetWindowLong(hParent, GWL_STYLE) & WS_CHILD) ? ::GetParent(hParent) : nullptr) {
        CRect rectClient;
        ::GetClientRect(hParent, rectClient);
        ::MapWindowPoints(hParent, nullptr, reinterpret_cast<LPPOINT>(&rectClient), 2);
        rectSeen.IntersectRect(rectSeen, rectClient);
    }
    CString line;
    if (rectSeen.IsRectEmpty())
        line.Format("%s%s out of view\n", prefix, (LPCTSTR)WindowTextOf(hPane));
    else
        line.Format("%s%s %d,%d %d x %d\n", prefix, (LPCTSTR)WindowTextOf(hPane), (int)rectSeen.left,
                    (int)rectSeen.top, (int)rectSeen.Width(), (int)rectSeen.Height());
    texts += line;
}

// The panes of the View menu: the four that pin and float as "pane:", then
// Snippets and the Object Search pane (made on first use) as "side pane:".
void AppendPanesInView(CMainFrame* pMainFrame, CString& texts)
{
    for (CKtvPDockingControlBar* pPane : PanesOf(pMainFrame))
        AppendPaneInView(pPane->GetSafeHwnd(), "pane: ", texts);
    AppendPaneInView(pMainFrame->m_wndSnippets.GetSafeHwnd(), "side pane: ", texts);
    AppendPaneInView(pMainFrame->m_wndObjectSearchBar.GetSafeHwnd(), "side pane: ", texts);
}

// Where each auto-hidden pane is in its slide: in (behind its button on the
// strip), sliding out, out (still, at its place) or sliding in. A step that
// needs the pane out waits for "out", not for the time a slide takes.
void AppendAutoHiddenPanes(CMainFrame* pMainFrame, CString& texts)
{
    for (CKtvPDockingControlBar* pPane : PanesOf(pMainFrame)) {
        const HWND hPane = pPane->GetSafeHwnd();
        if (hPane == nullptr || !pPane->IsAutoHideMode())
            continue;
        const char* state = "in";
        if (pPane->IsSliding())
            state = pPane->IsHiding() ? "sliding in" : "sliding out";
        else if (::IsWindowVisible(hPane))
            state = "out";
        texts += "auto-hidden pane: " + WindowTextOf(hPane) + " " + state + "\n";
    }
}

// Each shown toolbar of the program's frame and its menu bar, where it sits on the screen; a
// toolbar of the user's own also names its buttons and whether each is
// enabled, and a box on it what it shows.
void AppendToolbarsShown(CMainFrame* pMainFrame, CString& texts)
{
    const CObList& toolbars = CKtvPToolBar::GetAllToolbars();
    for (POSITION pos = toolbars.GetHeadPosition(); pos != nullptr;) {
        auto* pToolBar = dynamic_cast<CKtvPToolBar*>(toolbars.GetNext(pos));
        if (pToolBar == nullptr || !::IsWindow(pToolBar->GetSafeHwnd()) || !pToolBar->IsWindowVisible() ||
            pToolBar->GetTopLevelFrame() != pMainFrame)
            continue;
        CRect rect;
        pToolBar->GetWindowRect(rect);
        CString line;
        if (dynamic_cast<CKtvPMenuBar*>(pToolBar) != nullptr) {
            line.Format("menu bar: %d,%d %d x %d\n", (int)rect.left, (int)rect.top, (int)rect.Width(),
                        (int)rect.Height());
            texts += line;
            continue;
        }
        line.Format("toolbar: %s %d,%d %d x %d\n", (LPCTSTR)WindowTextOf(pToolBar->GetSafeHwnd()), (int)rect.left,
                    (int)rect.top, (int)rect.Width(), (int)rect.Height());
        texts += line;
        if (!pToolBar->IsUserDefined())
            continue;
        for (int i = 0; i < pToolBar->GetCount(); ++i) {
            CKtvPToolbarButton* pButton = pToolBar->GetButton(i);
            if (pButton == nullptr || pButton->m_nID == 0 || pButton->m_nID == (UINT)-1 || pButton->m_strText.IsEmpty())
                continue;
            CString button = "toolbar button: " + pButton->m_strText +
                             ((pButton->m_nStyle & TBBS_DISABLED) ? " disabled" : " enabled");
            if (auto* pBox = dynamic_cast<CKtvPToolbarComboBoxButton*>(pButton)) {
                CString count;
                count.Format(", %d in its list", (int)pBox->GetCount());
                button += CString(", showing ") + (pBox->GetItem(-1) ? pBox->GetItem(-1) : "") + count;
            }
            texts += button + "\n";
        }
    }
}

struct TopLevelTexts {
    HWND hWndMain;
    CString texts;
};

BOOL CALLBACK AppendTopLevelTexts(HWND hWnd, LPARAM lParam)
{
    auto& state = *reinterpret_cast<TopLevelTexts*>(lParam);
    if (hWnd == state.hWndMain || !::IsWindowVisible(hWnd))
        return TRUE;
    // Tooltips and menus come and go with the pointer; they are not windows a user closes.
    const CString className = ClassOf(hWnd);
    if (className == TOOLTIPS_CLASS || className == "#32768")
        return TRUE;
    state.texts += "window: " + WindowTextOf(hWnd) + "\n";
    ControlTexts controls{state.texts, WindowTextsRoom()};
    ::EnumChildWindows(hWnd, &AppendControlTexts, reinterpret_cast<LPARAM>(&controls));
    return TRUE;
}

// The MDI child the frame calls active (and whether it is maximised) and the
// one drawn in front of the others: after any activation they are one.
void AppendDocumentTexts(CMainFrame* pMainFrame, CString& texts)
{
    BOOL bMaximized = FALSE;
    CMDIChildWnd* pActive = pMainFrame->MDIGetActive(&bMaximized);
    const bool bMinimized = pActive != nullptr && ::IsIconic(pActive->GetSafeHwnd());
    texts += "document: " + (pActive ? WindowTextOf(pActive->GetSafeHwnd()) : CString()) +
             (pActive && bMaximized ? " (maximised)" : "") + (bMinimized ? " (minimised)" : "") + "\n";
    // Where each minimised document's icon sits in the document area.
    for (HWND hIcon = ::GetWindow(pMainFrame->m_hWndMDIClient, GW_CHILD); hIcon != nullptr;
         hIcon = ::GetWindow(hIcon, GW_HWNDNEXT)) {
        if (!::IsIconic(hIcon) || !::IsWindowVisible(hIcon))
            continue;
        CRect rectIcon;
        ::GetWindowRect(hIcon, &rectIcon);
        ::MapWindowPoints(nullptr, pMainFrame->m_hWndMDIClient, reinterpret_cast<POINT*>(&rectIcon), 2);
        CString place;
        place.Format(" at %d,%d\n", (int)rectIcon.left, (int)rectIcon.top);
        texts += "document icon: " + WindowTextOf(hIcon) + place;
    }
    HWND hFront = ::GetWindow(pMainFrame->m_hWndMDIClient, GW_CHILD);
    while (hFront != nullptr && !::IsWindowVisible(hFront))
        hFront = ::GetWindow(hFront, GW_HWNDNEXT);
    texts += "document in front: " + (hFront ? WindowTextOf(hFront) : CString()) + "\n";
    // A document of pages (the table designer) names the page it shows: a
    // click on a page's tab is taken once this line has changed.
    if (auto* pFront = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(hFront))) {
        // The active view is the tab view itself or one of its pages.
        CWnd* pWnd = pFront->GetActiveView();
        while (pWnd != nullptr && pWnd != pFront && dynamic_cast<CKtvPTabView*>(pWnd) == nullptr)
            pWnd = pWnd->GetParent();
        if (auto* pPages = dynamic_cast<CKtvPTabView*>(pWnd)) {
            CString label;
            pPages->GetTabControl().GetTabLabel(pPages->GetTabControl().GetActiveTab(), label);
            texts += "document page: " + label + "\n";
        }
    }
    // The document area's scroll bars: shown only while a window lies partly out of view.
    const LONG_PTR style = ::GetWindowLongPtr(pMainFrame->m_hWndMDIClient, GWL_STYLE);
    CString bars = CString(style & WS_HSCROLL ? "h" : "") + (style & WS_VSCROLL ? "v" : "");
    texts += "document area scroll bars: " + (bars.IsEmpty() ? CString("none") : bars) + "\n";
    // The room the docked panes leave the documents (their tabs included).
    if (CKtvPDockManager* pDockManager = globalUtils.GetDockManager(pMainFrame)) {
        const CRect rectArea = pDockManager->GetClientAreaBounds();
        CString size;
        size.Format("document area: %d x %d\n", (int)rectArea.Width(), (int)rectArea.Height());
        texts += size;
    }
}

}  // namespace

CString CollectWindowTexts(CMainFrame* pMainFrame)
{
    CString texts;
    if (pMainFrame == nullptr || !pMainFrame->GetSafeHwnd())
        return texts;
    texts += "main: " + WindowTextOf(pMainFrame->GetSafeHwnd()) + "\n";
    // The screen's size, as the program has taken it up: a desktop that
    // resized the program's window sees when the windows have followed.
    CString screen;
    screen.Format("screen: %d x %d\n", ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    texts += screen;
    for (POSITION pos = pMainFrame->m_QueryFrames.GetHeadPosition(); pos != nullptr;) {
        auto* pWindow = static_cast<CChildFrame*>(pMainFrame->m_QueryFrames.GetNext(pos));
        texts += "query window: " + WindowTextOf(pWindow->GetSafeHwnd()) + "\n";
        AppendGridRows(pWindow, texts);
        // Its status bar's state and result panes, as they read now.
        texts += "query status: " + pWindow->m_strStatus + " | " + pWindow->m_strResultInfo + "\n";
        // The batch's clock, which a journey waits on to let a batch run a while.
        texts += "query time: " + pWindow->m_strExecTime + "\n";
    }
    texts += "connections: " + pMainFrame->m_strConnCountText + "\n";
    // The status bar's message: a prompt, or the idle text.
    if (pMainFrame->m_wndStatusBar.GetSafeHwnd() != nullptr)
        texts += "status: " + WindowTextOf(pMainFrame->m_wndStatusBar.GetSafeHwnd()) + "\n";
    AppendDocumentTexts(pMainFrame, texts);
    AppendOutputInView(pMainFrame, texts);
    AppendPanesInView(pMainFrame, texts);
    AppendAutoHiddenPanes(pMainFrame, texts);
    // The current-database box, as the active query window left it.
    if (CKtvPToolbarComboBoxButton* pBox = CMainFrame::GetDatabaseCombo(); pBox && pBox->GetItem(-1)) {
        texts += "database: " + CString(pBox->GetItem(-1)) + "\n";
        // Its entries in their order.
        CString entries;
        for (int i = 0; i < pBox->GetCount(); ++i)
            entries += (i > 0 ? " | " : "") + CString(pBox->GetItem(i) ? pBox->GetItem(i) : "");
        texts += "database entries: " + entries + "\n";
    }
    AppendToolbarsShown(pMainFrame, texts);
    texts += "object tree:\n";
    AppendTreeRows(pMainFrame->GetObjectTree().GetSafeHwnd(), texts);
    TopLevelTexts topLevel{pMainFrame->GetSafeHwnd(), CString()};
    ::EnumThreadWindows(::GetCurrentThreadId(), &AppendTopLevelTexts, reinterpret_cast<LPARAM>(&topLevel));
    texts += topLevel.texts;
    const HWND hActive = ::GetActiveWindow();
    texts += "active: " + (hActive ? WindowTextOf(hActive) : CString()) + "\n";
    // Where typed keys go: the class of the window with the keyboard focus.
    const HWND hFocus = ::GetFocus();
    texts += "focus: " + (hFocus ? ClassOf(hFocus) : CString()) + "\n";
    AppendFocusedEditorRows(hFocus, texts);
    return texts;
}

BOOL WriteWindowTexts(const char* lpszPath, const CString& texts)
{
    const std::string path = lpszPath;
    const std::string temporary = path + ".part";
    std::FILE* pFile = std::fopen(temporary.c_str(), "w");
    if (pFile == nullptr)
        return FALSE;
    const bool written = std::fputs(texts, pFile) >= 0;
    if (std::fclose(pFile) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return FALSE;
    }
    return TRUE;
}

}  // namespace tw::app
