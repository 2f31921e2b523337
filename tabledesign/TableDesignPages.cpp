/*
 * Builds the table designer's pages other than the columns page: check constraints, foreign keys,
 * permissions, triggers and statistics, each with a list pane and a detail pane, plus a table
 * properties form and a read-only SQL text view. Each list view reads the server's objects through
 * SQL-DMO and the main frame's slots into vectors its page holds (m_Items, m_Keys, m_Grantees),
 * each keeping what was loaded beside what is edited, and the detail view edits the item named by
 * m_strShown in place. A page's BuildScript compares edited with loaded and writes statements only
 * for what changed, with drops kept ahead of creations; Save on the check, trigger, foreign key
 * and permissions pages goes through the columns page's SaveChanges. The list is filled before the
 * detail view is ready, so detail views show the list's current row on their own initial update,
 * and m_bShowing stops their change handlers from writing back values while those are being put
 * in.
 */
#include "tabledesign/TableDesignPages.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

#include "app/EditorSettingsFile.h"
#include "app/MainFrame.h"
#include "platform/com/ComError.h"
#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CWinApp.h"
#include "resources/TableDesignIds.h"
#include "sqleditor/CustomerEditCtrl.h"
#include "sqleditor/SqlNames.h"
#include "tabledesign/TableDesignColumn.h"
#include "tabledesign/TableDesignWindow.h"

namespace {


// The names of a collection's items in order, each item passing through the
// main frame's slot for its kind as it is read; `keep` picks the items listed.
template <class Collection, class Slot, class Keep>
std::vector<CString> TdNamesOf(Collection items, Slot& slot, Keep keep)
{
    std::vector<CString> names;
    // SQL-DMO collections count from 1, so the loop runs 1..GetCount(). Each item is put in `slot`
    // before `keep` runs, so the predicate reads it through the slot; a rejected item has still
    // passed through it and stays there if it was the last one read.
    for (long i = 1; i <= items->GetCount(); ++i) {
        slot = items->Item(i);
        if (keep(slot))
            names.push_back(TdPageText(slot->GetName()));
    }
    return names;
}

template <class Collection, class Slot>
std::vector<CString> TdNamesOf(Collection items, Slot& slot)
{
    // Without a filter every item is listed; the lambda takes Slot& so that it matches the way the
    // three-argument form calls `keep`.
    return TdNamesOf(items, slot, [](Slot&) { return true; });
}

// A column of a grid showing the field of that name under the caption; kind is
// the column's property 1 (0 text, 1 check box).
CdxDBGridColumn TdAddColumn(CdxDBGrid& grid, const char* field, const char* caption, long kind = 0)
{
    // Add(0) appends a new column; the field name and the column name are both set to `field`, so
    // the column and its dataset field carry the same name.
    CdxDBGridColumn column = grid.GetColumns().Add(0);
    column.SetFieldName(field);
    column.SetName(field);
    column.SetCaption(caption);
    column.SetProperty1(kind);
    return column;
}


// The one value a query on the main frame's database answers.
CString TdAsk(const CWnd* pWnd, const CString& query, long column = 1)
{
    // Only row 1 is read, and `column` counts from 1 like the rows. With no rows the answer is an
    // empty string, so a caller testing for "1" takes a missing row as not set.
    SQLDMO::_QueryResultsPtr results = TdDatabaseOf(pWnd)->ExecuteWithResults((LPCTSTR)query);
    if (results->GetRows() < 1)
        return CString();
    return TdPageText(results->GetColumnString(1, column));
}

// "[owner].[name]" of the table under design, bracketed where needed.
CString TdQualifiedTable(const CWnd* pWnd)
{
    SQLDMO::_TablePtr table = TdTableOf(pWnd);
    // Owner and name are quoted separately and joined by one dot, so a name that itself holds a
    // dot stays one part.
    return SqlQuoteName(TdPageText(table->GetOwner())) + "." + SqlQuoteName(TdPageText(table->GetName()));
}

// Whether the table under design was found; the pages load nothing otherwise.
bool TdTableFound(CWnd* pWnd)
{
    CTableView* pView = CTableView::FromChild(pWnd);
    // A window outside any table view counts as found, so callers go on and load; a new table
    // counts as not found, because the server has nothing of it to read yet.
    return pView == nullptr || (pView->m_bTableFound && !pView->m_bNewTable);
}

// The detail view of the page that holds a list view.
template <class Detail>
Detail* TdDetailOf(CTableDesignPaneView* pView)
{
    CTableDesignPage* pPage = pView->GetPage();
    // Before the page has made both panes its detail pointer is not read. The answer is also
    // nullptr when the detail view is of another class, as dynamic_cast then fails.
    if (pPage == nullptr || !pPage->m_bPanesCreated)
        return nullptr;
    return dynamic_cast<Detail*>(pPage->m_pDetailView);
}

// The table's bare name, for the names the pages propose.
CString TdBareTableName(CTableView* pView)
{
    CString table = pView->TableTitle();
    // Only what follows the last dot is kept: a title "dbo.Orders" gives "Orders", a title with no
    // dot stays whole.
    if (table.ReverseFind('.') >= 0)
        table = table.Mid(table.ReverseFind('.') + 1);
    return table;
}

// Asks the name of a new item of a page ("check constraint", "foreign key",
// "trigger"): `proposed`, or it with _1, _2... while the page has an item so
// named, is offered. A name the page has (`has`) or another object of the
// database has is refused, unless an item the page drops had it. Empty when
// the user cancels.
CString TdAskNewName(CTableDesignPage* pPage, const CString& kind, const CString& proposed,
                     const std::function<bool(const CString&)>& has, const std::vector<CString>& dropped)
{
    // The title is "New " plus the kind; the prompt capitalises the kind's first letter, so
    // "foreign key" gives "Foreign key name:".
    CTableDesignNameDlg dlg("New " + kind, kind.Left(1).MakeUpper() + kind.Mid(1) + " name:", pPage);
    dlg.m_strName = proposed;
    // Suffixes are added to the proposal, not to the last try: with FK_T and FK_T_1 both on the
    // page, FK_T_1 is tried and refused, then FK_T_2 is offered.
    for (int n = 1; has(dlg.m_strName); ++n)
        dlg.m_strName.Format("%s_%d", (LPCTSTR)proposed, n);
    // The database is read now; the check below runs later, each time the dialog asks, while
    // DoModal is open.
    SQLDMO::_DatabasePtr database = pPage->GetTableView()->m_Database;
    // Captured by reference: `has`, `kind`, `dropped` and `database` all outlive the dialog, since
    // DoModal returns before this function does.
    dlg.m_checkName = [&](const CString& name) -> CString {
        if (has(name))
            return "The table already has a " + kind + " named '" + name + "'.";
        // A name freed by a drop on this page is let through before the database is asked, because
        // the server still has that constraint until Save drops it.
        for (const CString& gone : dropped)
            if (gone == name)
                return CString();
        // Otherwise TdNameTakenText decides; whatever text it returns is what the dialog shows,
        // and an empty text lets the name through, as the dropped case above does.
        return TdNameTakenText(database, name);
    };
    // Cancel or any other result gives an empty name, which every caller here takes as nothing
    // added.
    return dlg.DoModal() == IDOK ? dlg.m_strName : CString();
}

// The items added in the designer still named as proposed for the table
// `from` (`proposed`, or it with _1, _2...) renamed as proposed for `to`
// (`follows`, with the same ending, or the next free one while an item is so
// named). A name the user typed himself stays.
template <class Item>
TdRenames TdFollowProposal(std::vector<Item>& items, const CString& proposed, const CString& follows)
{
    TdRenames renames;
    // The same proposal for both names renames nothing and returns an empty list.
    if (proposed == follows)
        return renames;
    // `has` reads the names as this loop changes them, so a name just given to one item blocks it
    // for the items after it.
    auto has = [&items](const CString& name) {
        for (const Item& item : items)
            if (item.name == name)
                return true;
        return false;
    };
    for (Item& item : items) {
        // Items the server has keep their names: only items added in the designer follow the
        // table.
        if (!item.server.IsEmpty())
            continue;
        CString ending;
        if (item.name != proposed) {
            // A name other than the proposal must be the proposal, an underscore and at least one
            // more character: with proposal FK_T, FK_T_2 goes on while FK_T_ and FK_Tx are
            // skipped.
            if (item.name.GetLength() < proposed.GetLength() + 2 ||
                item.name.Left(proposed.GetLength() + 1) != proposed + "_")
                continue;
            // The ending keeps its underscore: for FK_T_2 it is "_2", for the proposal itself it
            // stays empty.
            ending = item.name.Mid(proposed.GetLength());
            // SpanIncluding stops at the first non-digit, so "_2a" fails ("2" is not "2a") and the
            // item keeps its name.
            if (ending.Mid(1).SpanIncluding("0123456789") != ending.Mid(1))
                continue;
        }
        // From table T to U the proposals are FK_T and FK_U: FK_T_2 becomes FK_U_2, and if an item
        // already has FK_U_2 the tries go FK_U_1, FK_U_2, FK_U_3 until a free one.
        CString name = follows + ending;
        for (int n = 1; has(name); ++n)
            name.Format("%s_%d", (LPCTSTR)follows, n);
        // Each rename is recorded as (new name, old name), in the order made, for TdUndoRenames.
        renames.emplace_back(name, item.name);
        item.name = name;
    }
    return renames;
}

template <class Item>
void TdUndoRenames(std::vector<Item>& items, const TdRenames& renames)
{
    // Walked last first, so an item that took a name another item gave up is put back before that
    // item is; each pair changes only the first item with the new name.
    for (auto it = renames.rbegin(); it != renames.rend(); ++it)
        for (Item& item : items)
            if (item.name == it->first) {
                item.name = it->second;
                break;
            }
}

// Drops the page's item of that name: one the server has goes to `dropped`,
// for Save to drop. FALSE when the page has no item so named.
template <class Item>
bool TdDropItem(std::vector<Item>& items, std::vector<CString>& dropped, const CString& name)
{
    // Only the first item with the name is dropped.
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->name != name)
            continue;
        // An item added in the designer just vanishes; one the server has is remembered by its
        // server name so Save can drop it.
        if (!it->server.IsEmpty())
            dropped.push_back(it->server);
        // The loop ends right after erase, as `it` is no longer valid once its element is gone.
        items.erase(it);
        return true;
    }
    return false;
}

// The names of a page's items, in order.
template <class Item>
std::vector<CString> TdItemNames(const std::vector<Item>& items)
{
    std::vector<CString> names;
    for (const Item& item : items)
        names.push_back(item.name);
    return names;
}

// A page's Save: the table's changes on every page, in one transaction.
void TdSaveWithTable(CTableDesignPage* pPage)
{
    // With no table view or no columns page nothing is saved and nothing is said.
    if (CTableView* pView = pPage->GetTableView())
        if (CTableDesignColumn* pColumns = pView->GetColumnsPage())
            pColumns->SaveChanges();
}

}  // namespace

// --- name grids -------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTableDesignNameGridView, CTableDesignPaneView)

BEGIN_MESSAGE_MAP(CTableDesignNameGridView, CTableDesignPaneView)
END_MESSAGE_MAP()

CTableDesignNameGridView::CTableDesignNameGridView(UINT nIDTemplate, UINT nIDGrid, CSize gridSize, const char* field,
                                                   const char* caption)
    : CTableDesignPaneView(nIDTemplate, nIDGrid, &m_wndGrid, nIDGrid, CRect(CPoint(0, 0), gridSize)),
      m_nIDGrid(nIDGrid), m_field(field), m_caption(caption)
{
}

// Sets up the one-column grid the first time, then fills it with LoadNames' names; a call on a
// grid that already has rows leaves it as it is.
void CTableDesignNameGridView::OnInitialUpdate()
{
    CTableDesignPaneView::OnInitialUpdate();
    // Taken before LoadNames runs, since the subclasses' LoadNames pass each object through the
    // main frame's slots.
    m_pMainFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    try {
        m_wndGrid.SetDatasetType(1);
        CdxDBGridDataset dataset = m_wndGrid.GetDataset();
        // Rows mean the grid was filled before; returning keeps them and skips the server.
        if (dataset.GetRecordCount() > 0)
            return;
        // Field, column and key field are added only when the grid has no columns, so a second run
        // adds no second column.
        if (m_wndGrid.GetColumns().GetCount() == 0) {
            dataset.GetFieldDefs().Add(m_field, 3, 128);
            TdAddColumn(m_wndGrid, m_field, m_caption);
            m_wndGrid.SetKeyField(m_field);
            // The column is as wide as its caption, and later as its longest name.
            m_wndGrid.GetView().CallMethod214();
        }
        // The grid does not redraw while the in-memory dataset is opened.
        dataset.DisableControls();
        dataset.Open();
        // Without its parent chain the page cannot be reached, and without the main frame
        // LoadNames has no slots, so nothing is loaded.
        if (GetParent() == nullptr || GetParent()->GetParent() == nullptr || m_pMainFrame == nullptr)
            return;
        // The display is resumed here: filling suspends and resumes it itself.
        dataset.EnableControls();
        // A new table, or one not found, opens with an empty list.
        if (!TdTableFound(this))
            return;
        // LoadNames also stores the items on the page; FillNames then lists their names.
        FillNames(LoadNames());
    } catch (const _com_error& error) {
        TdReportComError(error);
    } catch (CException* pError) {
        TdReportException(pError);
    }
}

// Replaces the grid's rows with `names`, in the given order, then starts on the first row in edit
// state and shows its item in the detail pane.
void CTableDesignNameGridView::FillNames(const std::vector<CString>& names)
{
    CdxDBGridDataset dataset = m_wndGrid.GetDataset();
    dataset.DisableControls();
    // Closing and reopening empties the in-memory dataset before the names go in.
    dataset.Close();
    dataset.Open();
    // Each name is one record of the grid's one field.
    for (const CString& name : names)
        TdAppendTexts(dataset, {_variant_t((LPCTSTR)name)});
    dataset.EnableControls();
    m_wndGrid.GetView().CallMethod214();
    // First then Edit put row 1 in edit mode; an empty list skips both and shows nothing in the
    // detail.
    if (dataset.GetRecordCount() > 0) {
        dataset.First();
        dataset.Edit();
    }
    // The row the grid starts on is shown at once: a single entry is
    // never entered from another row.
    if (!names.empty())
        ShowName(names.front());
}

// Reads the names afresh from the server through LoadNames; a failure is reported, not thrown.
void CTableDesignNameGridView::ReloadNames()
{
    try {
        FillNames(LoadNames());
    } catch (const _com_error& error) {
        TdReportComError(error);
    } catch (CException* pError) {
        TdReportException(pError);
    }
}

// Lists names the page already holds, without reading the server; only MFC exceptions are caught
// here.
void CTableDesignNameGridView::ListNames(const std::vector<CString>& names)
{
    try {
        FillNames(names);
    } catch (CException* pError) {
        TdReportException(pError);
    }
}

void CTableDesignNameGridView::OnGridNodeChanged(LPDISPATCH pLeft, LPDISPATCH pEntered)
{
    // Without an entered node there is no row to show.
    if (pEntered == nullptr)
        return;
    try {
        const LONG left = TdNodeIndexOf(pLeft);
        const LONG entered = TdNodeIndexOf(pEntered);
        const CString name = m_wndGrid.GetNode(entered).GetCellText(0);
        CTableDesignPage* pPage = GetPage();
        // The same node left and entered shows nothing again; before the panes exist there is no
        // detail view to show in.
        if (pPage != nullptr && pPage->m_bPanesCreated && left != entered)
            ShowName(name);
    } catch (CException* pError) {
        TdReportException(pError);
    }
}

void CTableDesignNameGridView::GoTo(const CString& name)
{
    try {
        // Rows are matched by their first cell's text; the dataset counts records from 1, so row i
        // is record i + 1. A name not listed leaves the current row and the detail as they were.
        for (LONG i = 0; i < m_wndGrid.GetCount(); ++i) {
            if (m_wndGrid.GetNode(i).GetCellText(0) != name)
                continue;
            m_wndGrid.GetDataset().MoveToRecord(_variant_t(i + 1));
            // The detail is shown by name right after the move, not left to the grid's change
            // event.
            ShowName(name);
            return;
        }
    } catch (CException* pError) {
        TdReportException(pError);
    }
}

CString CTableDesignNameGridView::CurrentName()
{
    try {
        // An empty grid has no selection to read, so empty comes back; a failure to read also
        // gives empty.
        if (m_wndGrid.GetCount() == 0)
            return CString();
        return m_wndGrid.GetSelection().GetProperty135().GetCellText(0);
    } catch (CException* pError) {
        TdReportException(pError);
    }
    return CString();
}

// --- text pages -------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CTableDesignTextPage, CTableDesignPage)
IMPLEMENT_DYNAMIC(CTableDesignTextGridView, CTableDesignNameGridView)

BEGIN_MESSAGE_MAP(CTableDesignTextPage, CTableDesignPage)
    ON_COMMAND(ID_TW_TD_ADD, OnAddItem)
    ON_COMMAND(ID_TW_TD_DELETE, OnDeleteItem)
    ON_COMMAND(ID_TW_TD_SAVE, OnSaveItems)
END_MESSAGE_MAP()

TdTextItem* CTableDesignTextPage::FindItem(const CString& name)
{
    // The pointer is into m_Items: it is valid only until m_Items changes (push_back, erase,
    // clear), so each handler looks the item up again by name.
    for (TdTextItem& item : m_Items)
        if (item.name == name)
            return &item;
    return nullptr;
}

// Statements in three passes: drops of removed items, drops of changed server items, then creation
// of new and changed items; every drop comes before any creation, so a name a drop frees can be
// made again in the same script.
CString CTableDesignTextPage::BuildScript(const CString& table)
{
    CString script;
    for (const CString& server : m_Dropped) {
        // A removed item is rebuilt from its server name alone, which is all DropStatement uses.
        TdTextItem gone;
        gone.server = server;
        gone.name = server;
        script += DropStatement(table, gone);
    }
    // A changed item is dropped and made again.
    for (const TdTextItem& item : m_Items)
        if (!item.server.IsEmpty() && item.Changed())
            script += DropStatement(table, item);
    // A loaded item whose Changed() is true gets its drop in the pass above and its creation here;
    // a new item only its creation; an unchanged loaded item nothing.
    for (const TdTextItem& item : m_Items)
        if (item.server.IsEmpty() || item.Changed())
            script += MakeStatement(table, item);
    return script;
}

TdRenames CTableDesignTextPage::FollowTableName(const CString& from, const CString& to)
{
    // Only pages whose names follow the table rename: NewName gives the proposal for the old and
    // for the new title, and items still named as proposed for the old one move to the new one.
    return NameFollowsTable() ? TdFollowProposal(m_Items, NewName(from), NewName(to)) : TdRenames();
}

// Takes back the renames FollowTableName returned, last one first.
void CTableDesignTextPage::UndoRenames(const TdRenames& renames) { TdUndoRenames(m_Items, renames); }

void CTableDesignTextPage::Reload()
{
    // Items and drops are forgotten first; ReloadNames then fills m_Items again through LoadNames.
    m_Items.clear();
    m_Dropped.clear();
    if (auto* pList = dynamic_cast<CTableDesignNameGridView*>(m_pListView))
        pList->ReloadNames();
}

void CTableDesignTextPage::OnAddItem()
{
    auto* pList = dynamic_cast<CTableDesignTextGridView*>(m_pListView);
    CTableView* pView = GetTableView();
    // CanAdd may refuse with a message of its own (triggers refuse on a new table).
    if (pList == nullptr || pView == nullptr || !CanAdd())
        return;
    // Runs before TdBareTableName reads the view's title, which the proposal is made from.
    pView->FollowTypedName();
    TdTextItem item;
    // The proposal is NewName of the table's bare name; `has` looks in m_Items, and the dropped
    // names may be taken again.
    item.name = TdAskNewName(this, Kind(), NewName(TdBareTableName(pView)),
                             [this](const CString& name) { return FindItem(name) != nullptr; }, m_Dropped);
    if (item.name.IsEmpty())
        return;
    // NewText gives the item's starting text (a trigger's CREATE heading).
    item.text = NewText(item.name);
    // The item is in m_Items before the list is redrawn, so ShowItems lists it and GoTo finds its
    // row and shows it in the detail.
    m_Items.push_back(item);
    pList->ShowItems();
    pList->GoTo(item.name);
    // The caret after the proposed text (a trigger's heading), where the
    // user goes on typing.
    if (m_pDetailView != nullptr)
        if (CWnd* pBox = m_pDetailView->GetNextDlgTabItem(nullptr)) {
            // GetNextDlgTabItem(nullptr) gives the detail view's first control in tab order.
            pBox->SetFocus();
            const int length = pBox->GetWindowTextLength();
            // Start and end both at the length put the caret after the last character with nothing
            // selected.
            pBox->SendMessage(EM_SETSEL, (WPARAM)length, (LPARAM)length);
        }
}

void CTableDesignTextPage::OnDeleteItem()
{
    auto* pList = dynamic_cast<CTableDesignTextGridView*>(m_pListView);
    if (pList == nullptr)
        return;
    // The grid's current row names the item; an empty grid gives an empty name, which drops
    // nothing, and the list is then not redrawn.
    if (TdDropItem(m_Items, m_Dropped, pList->CurrentName()))
        pList->ShowItems();
}

void CTableDesignTextPage::OnSaveItems() { TdSaveWithTable(this); }

std::vector<CString> CTableDesignTextGridView::LoadNames()
{
    auto* pPage = dynamic_cast<CTableDesignTextPage*>(GetPage());
    if (pPage == nullptr)
        return {};
    // LoadItems of the subclass reads the server; the page's items are replaced, not merged.
    pPage->m_Items = LoadItems();
    // A fresh read has nothing left to drop, so pending drops are forgotten.
    pPage->m_Dropped.clear();
    return TdItemNames(pPage->m_Items);
}

void CTableDesignTextGridView::ShowItems()
{
    auto* pPage = dynamic_cast<CTableDesignTextPage*>(GetPage());
    if (pPage == nullptr)
        return;
    // Lists the page's items as they are now, without reading the server.
    ListNames(TdItemNames(pPage->m_Items));
}

// --- check constraints ------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTableDesignCheck, CTableDesignTextPage)
IMPLEMENT_DYNCREATE(CTableDesignChkGridView, CTableDesignTextGridView)
IMPLEMENT_DYNCREATE(CTableDesignChkExpressView, CTableDesignPaneView)

// With no idle update of its own, the page's buttons take their state once,
// when the page is made: Add, Delete and Save, which it handles, enabled.
BEGIN_MESSAGE_MAP(CTableDesignCheck, CTableDesignTextPage)
END_MESSAGE_MAP()

CTableDesignCheck::CTableDesignCheck() : CTableDesignTextPage(IDD_TW_TD_CHECKS, IDC_TW_TD_CHECKS_BAND) {}

void CTableDesignCheck::OnInitialUpdate()
{
    // CTableDesignPage's OnInitialUpdate is called by name; UpdateData(FALSE) then puts the
    // members into the controls before the toolbar takes its state.
    CTableDesignPage::OnInitialUpdate();
    UpdateData(FALSE);
    CTableDesignPage::UpdateToolBar();
}

CString CTableDesignCheck::DropStatement(const CString& table, const TdTextItem& item) const
{
    // Dropped by the name the server has: table [dbo].[T] and server name CK_T give "Alter table
    // [dbo].[T] drop constraint CK_T;" with the name quoted by SqlQuoteName.
    return "Alter table " + table + " drop constraint " + SqlQuoteName(item.server) + ";\r\n";
}

CString CTableDesignCheck::MakeStatement(const CString& table, const TdTextItem& item) const
{
    // The expression stays on the statement's one line.
    CString expression = item.text;
    // CRLF goes first, then any lone LF, so "a\r\nb" becomes "a b" with one space, not two.
    expression.Replace("\r\n", " ");
    expression.Replace("\n", " ");
    // With existing rows not checked "with nocheck" follows the table; with replication off "not
    // for replication " comes between check and the parenthesised expression. CK_A, text x > 0,
    // both boxes on: "Alter table T add constraint CK_A check (x > 0);", the name quoted by
    // SqlQuoteName.
    return "Alter table " + table + (item.bCheckExisting ? "" : " with nocheck") + " add constraint " +
           SqlQuoteName(item.name) + " check " + (item.bReplication ? "" : "not for replication ") + "(" +
           expression + ");\r\n";
}

CRuntimeClass* CTableDesignCheck::GetListViewClass() const { return RUNTIME_CLASS(CTableDesignChkGridView); }
CRuntimeClass* CTableDesignCheck::GetDetailViewClass() const { return RUNTIME_CLASS(CTableDesignChkExpressView); }

BEGIN_EVENTSINK_MAP(CTableDesignChkGridView, CTableDesignTextGridView)
    ON_EVENT(CTableDesignChkGridView, IDC_TW_TD_CHECK_GRID, 12, OnGridNodeChanged, VTS_DISPATCH VTS_DISPATCH)
END_EVENTSINK_MAP()


CTableDesignChkGridView::CTableDesignChkGridView()
    : CTableDesignTextGridView(IDD_TW_TD_CHECK_GRID, IDC_TW_TD_CHECK_GRID, CSize(177, 94), "CheckNameList",
                               "Check Constraint List")
{
}

std::vector<TdTextItem> CTableDesignChkGridView::LoadItems()
{
    std::vector<TdTextItem> items;
    SQLDMO::ChecksPtr checks = TdTableOf(this)->GetChecks();
    // 1-based SQL-DMO loop; each check passes through the main frame's m_Check slot.
    for (long i = 1; i <= checks->GetCount(); ++i) {
        m_pMainFrame->m_Check = checks->Item(i);
        TdTextItem item;
        // Server name and shown name start equal: the item is on the server and not renamed.
        item.server = item.name = TdPageText(m_pMainFrame->m_Check->GetName());
        // The text as read is kept beside the text the user edits.
        item.text = item.loadedText = TdPageText(m_pMainFrame->m_Check->GetText());
        // object_id takes the constraint as a literal "owner.name", the owner being the table's.
        const CString object = "object_id(" + SqlQuoteLiteral(SqlQuoteName(TdPageText(TdTableOf(this)->GetOwner())) +
                                                              "." + SqlQuoteName(item.name)) + ")";
        // A missing answer counts as not set: TdAsk gives "" for no row, so replication stays
        // enforced and, below, existing rows checked.
        item.bReplication = item.bLoadedReplication =
            TdAsk(this, "select OBJECTPROPERTY(" + object + ", 'CnstIsNotRepl')") != "1";
        item.bCheckExisting = TdAsk(this, "select OBJECTPROPERTY(" + object + ", 'CnstIsNotTrusted')") != "1";
        items.push_back(item);
    }
    return items;
}

void CTableDesignChkGridView::ShowName(const CString& name)
{
    // Only a detail view of the expression class is reached, and only once the page's panes exist.
    if (auto* pDetail = TdDetailOf<CTableDesignChkExpressView>(this))
        pDetail->ShowCheck(name);
}

BEGIN_MESSAGE_MAP(CTableDesignChkExpressView, CTableDesignPaneView)
    ON_WM_SIZE()
    ON_EN_CHANGE(IDC_TW_TD_EXPRESSION, OnExpressionChanged)
    ON_BN_CLICKED(IDC_TW_TD_CHECK_EXISTING, OnBoxClicked)
    ON_BN_CLICKED(IDC_TW_TD_CHECK_REPLICATION, OnBoxClicked)
END_MESSAGE_MAP()

CTableDesignChkExpressView::CTableDesignChkExpressView() : CTableDesignPaneView(IDD_TW_TD_CHECK_EXPRESSION, 0) {}

void CTableDesignChkExpressView::DoDataExchange(CDataExchange* pDX)
{
    CTableDesignPaneView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TW_TD_CHECK_REPLICATION, m_wndReplication);
    DDX_Control(pDX, IDC_TW_TD_CHECK_EXISTING, m_wndCheckExisting);
    DDX_Control(pDX, IDC_TW_TD_EXPRESSION, m_wndExpression);
    DDX_Text(pDX, IDC_TW_TD_EXPRESSION, m_strExpression);
    // The 32000-character cap applies when the box is read back, through UpdateData(TRUE).
    DDV_MaxChars(pDX, m_strExpression, 32000);
}

void CTableDesignChkExpressView::OnInitialUpdate()
{
    CTableDesignPaneView::OnInitialUpdate();
    // Nothing to edit until a constraint is shown.
    const BOOL shown = !m_strShown.IsEmpty();
    // On a later update after a check was shown, m_strShown is set and the controls stay editable.
    m_wndExpression.SetReadOnly(!shown);
    m_wndCheckExisting.EnableWindow(shown);
    m_wndReplication.EnableWindow(shown);
}

void CTableDesignChkExpressView::ShowCheck(const CString& name)
{
    auto* pPage = dynamic_cast<CTableDesignTextPage*>(GetPage());
    TdTextItem* pItem = pPage != nullptr ? pPage->FindItem(name) : nullptr;
    // An empty or unknown name leaves the pane as it was.
    if (name.IsEmpty() || pItem == nullptr)
        return;
    // m_bShowing stays TRUE while the controls are set, so the change handler below does not write
    // the text being put in back into the item.
    m_bShowing = TRUE;
    m_strShown = name;
    m_strExpression = pItem->text;
    UpdateData(FALSE);
    m_wndCheckExisting.SetCheck(pItem->bCheckExisting ? BST_CHECKED : BST_UNCHECKED);
    m_wndReplication.SetCheck(pItem->bReplication ? BST_CHECKED : BST_UNCHECKED);
    m_wndExpression.SetReadOnly(FALSE);
    m_wndCheckExisting.EnableWindow(TRUE);
    m_wndReplication.EnableWindow(TRUE);
    m_bShowing = FALSE;
}

void CTableDesignChkExpressView::OnExpressionChanged()
{
    auto* pPage = dynamic_cast<CTableDesignTextPage*>(GetPage());
    // The item is looked up by the shown name on every change, and each keystroke's whole text
    // goes into it.
    TdTextItem* pItem = pPage != nullptr && !m_bShowing ? pPage->FindItem(m_strShown) : nullptr;
    if (pItem != nullptr)
        m_wndExpression.GetWindowText(pItem->text);
}

void CTableDesignChkExpressView::OnBoxClicked()
{
    auto* pPage = dynamic_cast<CTableDesignTextPage*>(GetPage());
    TdTextItem* pItem = pPage != nullptr && !m_bShowing ? pPage->FindItem(m_strShown) : nullptr;
    if (pItem == nullptr)
        return;
    // Both boxes are read on a click of either, so the item holds both states as shown.
    pItem->bCheckExisting = m_wndCheckExisting.GetCheck() == BST_CHECKED;
    pItem->bReplication = m_wndReplication.GetCheck() == BST_CHECKED;
}

void CTableDesignChkExpressView::OnSize(UINT nType, int cx, int cy)
{
    CFormView::OnSize(nType, cx, cy);
    // Before the controls exist there is nothing to place.
    if (m_wndExpression.GetSafeHwnd() == nullptr)
        return;
    CRect check, edit;
    m_wndCheckExisting.GetWindowRect(check);
    ScreenToClient(check);
    const CRect view = LayoutRect();
    m_wndExpression.GetWindowRect(edit);
    ScreenToClient(edit);
    // The check box height h sets the layout: the expression ends 3h above the view's bottom, the
    // first box sits 10 below it and the second h lower. Bottom 300, h 16: the edit ends at 252,
    // the boxes at 262 and 278.
    const int h = check.Height();
    edit.right = view.right;
    edit.bottom = view.bottom - 3 * h;
    m_wndExpression.MoveWindow(edit, TRUE);
    m_wndCheckExisting.MoveWindow(check.left, edit.bottom + 10, check.Width(), h, TRUE);
    CRect replication;
    m_wndReplication.GetWindowRect(replication);
    ScreenToClient(replication);
    m_wndReplication.MoveWindow(check.left, edit.bottom + 10 + h, replication.Width(), replication.Height(), TRUE);
}

// --- foreign keys -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTableDesignForeign, CTableDesignPage)
IMPLEMENT_DYNCREATE(CTableDesignForeignGridView, CTableDesignNameGridView)
IMPLEMENT_DYNCREATE(CTableDesignForeignPropertyView, CTableDesignPaneView)

namespace {

// "[owner].[name]" (brackets doubled inside) or "owner.name" or "name" split.
void TdSplitQualified(const CString& qualified, CString& owner, CString& name)
{
    // One empty part to start with: an empty string gives an empty name and no owner.
    std::vector<CString> parts(1);
    bool bracketed = false;
    for (int i = 0; i < qualified.GetLength(); ++i) {
        const char c = qualified[i];
        // Inside brackets "]]" stands for one ']', so "[a]]b]" gives a]b.
        if (bracketed && c == ']' && i + 1 < qualified.GetLength() && qualified[i + 1] == ']') {
            parts.back() += ']';
            ++i;
        } else if (c == '[' && !bracketed) {
            bracketed = true;
        } else if (c == ']' && bracketed) {
            bracketed = false;
        } else if (c == '.' && !bracketed) {
            // A dot outside brackets starts a new part; inside brackets it is kept in the name.
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    // Only the last two parts count: "db.dbo.T" gives owner dbo and name T, "T" gives name T and
    // no owner.
    name = parts.back();
    owner = parts.size() > 1 ? parts[parts.size() - 2] : CString();
}

// The names of a collection of names, in order.
std::vector<CString> TdNameList(SQLDMO::NamesPtr names)
{
    std::vector<CString> list;
    // A null collection gives an empty list.
    for (long i = 1; names != nullptr && i <= names->GetCount(); ++i)
        list.push_back(TdPageText(names->Item(i)));
    return list;
}

// The primary and unique keys of a table: name and columns.
std::vector<std::pair<CString, std::vector<CString>>> TdCandidateKeys(SQLDMO::_TablePtr table)
{
    std::vector<std::pair<CString, std::vector<CString>>> candidates;
    SQLDMO::KeysPtr keys = table->GetKeys();
    for (long i = 1; i <= keys->GetCount(); ++i) {
        SQLDMO::_KeyPtr key = keys->Item(i);
        const long type = key->GetType();
        // Only primary and unique keys; each key's columns stay in the server's order, and the
        // comparisons with referenced columns are order-sensitive.
        if (type == SQLDMO::SQLDMOKey_Primary || type == SQLDMO::SQLDMOKey_Unique)
            candidates.emplace_back(TdPageText(key->GetName()), TdNameList(key->GetKeyColumns()));
    }
    return candidates;
}

// The table's columns as edited on the columns page, in order.
std::vector<CString> TdEditedColumns(const CWnd* pWnd)
{
    std::vector<CString> columns;
    // FromChild takes a non-const window, hence the cast.
    CTableView* pView = CTableView::FromChild(const_cast<CWnd*>(pWnd));
    CTableDesignColumn* pColumns = pView != nullptr ? pView->GetColumnsPage() : nullptr;
    // The columns page's recordset; closed, empty or missing, it gives no columns.
    ADODB::_RecordsetPtr set = pColumns != nullptr ? pColumns->m_pColumnSet : nullptr;
    if (set == nullptr || set->GetState() == ADODB::adStateClosed || set->GetRecordCount() == 0)
        return columns;
    for (set->MoveFirst(); !set->GetadoEOF(); set->MoveNext()) {
        // Field 17 of each record is taken as the column's name; a null, empty or zero-length
        // value is skipped.
        const _variant_t name = set->GetCollect(17L);
        if (name.vt != VT_NULL && name.vt != VT_EMPTY && _bstr_t(name).length() > 0)
            columns.push_back(CString(static_cast<const char*>(_bstr_t(name))));
    }
    // The recordset is left on its first record, not at EOF after the walk.
    set->MoveFirst();
    return columns;
}

// A foreign key of the table as the server keeps it.
TdForeignKey TdLoadForeignKey(CWnd* pWnd, SQLDMO::_KeyPtr dmo)
{
    TdForeignKey key;
    key.server = key.name = TdPageText(dmo->GetName());
    TdForeignShape& shape = key.shape;
    // The referenced table comes back as one qualified string and is split into owner and name.
    TdSplitQualified(TdPageText(dmo->GetReferencedTable()), shape.parentOwner, shape.parent);
    shape.columns = TdNameList(dmo->GetKeyColumns());
    shape.referenced = TdNameList(dmo->GetReferencedColumns());
    // The parent's key with exactly the referenced columns.
    try {
        // The parent is looked up by name and owner; a COM failure there leaves referenceKey empty
        // while the columns still show.
        SQLDMO::_TablePtr parent =
            TdDatabaseOf(pWnd)->GetTables()->Item((LPCTSTR)shape.parent, (LPCTSTR)shape.parentOwner);
        // If several candidate keys have the same columns in the same order, the last one wins.
        for (const auto& candidate : TdCandidateKeys(parent))
            if (candidate.second == shape.referenced)
                shape.referenceKey = candidate.first;
    } catch (const _com_error&) {
        // A parent that cannot be read shows its columns without its key's name.
    }
    const CString object =
        SqlQuoteLiteral(SqlQuoteName(TdPageText(TdTableOf(pWnd)->GetOwner())) + "." + SqlQuoteName(key.name));
    // One query reads all five constraint properties as columns 1 to 5 of one row.
    SQLDMO::_QueryResultsPtr state = TdDatabaseOf(pWnd)->ExecuteWithResults(
        (LPCTSTR)("select OBJECTPROPERTY(object_id(" + object + "), 'CnstIsNotRepl'), OBJECTPROPERTY(object_id(" +
                  object + "), 'CnstIsNotTrusted'), OBJECTPROPERTY(object_id(" + object +
                  "), 'CnstIsDisabled'), OBJECTPROPERTY(object_id(" + object +
                  "), 'CnstIsDeleteCascade'), OBJECTPROPERTY(object_id(" + object + "), 'CnstIsUpdateCascade')"));
    // No row reads every flag as 0: replication, check-existing and enforce come out TRUE and both
    // cascades FALSE.
    auto flag = [&](long column) { return state->GetRows() > 0 && state->GetColumnLong(1, column) != 0; };
    shape.bReplication = !flag(1);
    shape.bCheckExisting = !flag(2);
    shape.bEnforce = !flag(3);
    shape.bCascadeDelete = flag(4);
    shape.bCascadeUpdate = flag(5);
    // A copy of the shape as read, so later edits to `shape` can be told from it.
    key.loaded = shape;
    return key;
}

// A list of names as a statement writes them: "[a], [b]".
CString TdQuotedList(const std::vector<CString>& names)
{
    // An empty list gives an empty string; each name after the first is preceded by ", ".
    CString list;
    for (const CString& name : names)
        list += (list.IsEmpty() ? "" : ", ") + SqlQuoteName(name);
    return list;
}

}  // namespace

// Every field counts, the parent's owner and the chosen key's name included: picking another
// candidate key with the same columns alone makes the shapes differ.
bool TdForeignShape::operator==(const TdForeignShape& other) const
{
    return parent == other.parent && parentOwner == other.parentOwner && referenceKey == other.referenceKey &&
           columns == other.columns && referenced == other.referenced && bCheckExisting == other.bCheckExisting &&
           bReplication == other.bReplication && bEnforce == other.bEnforce &&
           bCascadeDelete == other.bCascadeDelete && bCascadeUpdate == other.bCascadeUpdate;
}

BEGIN_MESSAGE_MAP(CTableDesignForeign, CTableDesignPage)
    ON_COMMAND(ID_TW_TD_ADD, OnAddKey)
    ON_COMMAND(ID_TW_TD_DELETE, OnDeleteKey)
    ON_COMMAND(ID_TW_TD_SAVE, OnSaveKeys)
END_MESSAGE_MAP()

CTableDesignForeign::CTableDesignForeign() : CTableDesignPage(IDD_TW_TD_FOREIGN, IDC_TW_TD_FOREIGN_BAND) {}

CRuntimeClass* CTableDesignForeign::GetListViewClass() const { return RUNTIME_CLASS(CTableDesignForeignGridView); }
CRuntimeClass* CTableDesignForeign::GetDetailViewClass() const
{
    return RUNTIME_CLASS(CTableDesignForeignPropertyView);
}

TdForeignKey* CTableDesignForeign::FindKey(const CString& name)
{
    // The pointer is into m_Keys and valid only until m_Keys changes, so callers look keys up
    // again by name.
    for (TdForeignKey& key : m_Keys)
        if (key.name == name)
            return &key;
    return nullptr;
}

// Moves the columns typed in the pair grid into the shown key; TRUE posts the grid's pending edit
// first.
void CTableDesignForeign::TakePairs(BOOL bPost)
{
    if (auto* pDetail = dynamic_cast<CTableDesignForeignPropertyView*>(m_pDetailView))
        pDetail->StorePairs(bPost);
}

CString TdForeignKeyScript(const CString& table, const CString& name, const TdForeignShape& shape)
{
    // An empty owner leaves the parent unqualified.
    const CString parent =
        (shape.parentOwner.IsEmpty() ? CString() : SqlQuoteName(shape.parentOwner) + ".") + SqlQuoteName(shape.parent);
    // Key FK_T, column a, parent P owned by dbo referring to id, cascade delete on, replication
    // on, existing rows checked: "Alter table T add constraint FK_T foreign key (a) references
    // dbo.P (id) on delete cascade;", each name quoted by SqlQuoteName.
    CString script = "Alter table " + table + (shape.bCheckExisting ? "" : " with nocheck") + " add constraint " +
                     SqlQuoteName(name) + " foreign key (" + TdQuotedList(shape.columns) + ") references " + parent +
                     " (" + TdQuotedList(shape.referenced) + ")" + (shape.bCascadeDelete ? " on delete cascade" : "") +
                     (shape.bCascadeUpdate ? " on update cascade" : "") +
                     (shape.bReplication ? "" : " not for replication") + ";\r\n";
    // Not enforced: made, then switched off.
    if (!shape.bEnforce)
        script += "Alter table " + table + " nocheck constraint " + SqlQuoteName(name) + ";\r\n";
    return script;
}

std::vector<CString> CTableDesignForeign::DroppedKeys()
{
    // The grid is read without posting, so a cell still being edited is not taken.
    TakePairs(FALSE);
    // A copy: m_Dropped itself does not take the changed keys.
    std::vector<CString> dropped = m_Dropped;
    // A changed key is dropped and made again.
    for (const TdForeignKey& key : m_Keys)
        if (!key.server.IsEmpty() && key.Changed())
            dropped.push_back(key.server);
    return dropped;
}

// Only drop statements, by server name: removed keys, then changed keys the server has.
CString CTableDesignForeign::BuildDropScript(const CString& table)
{
    CString script;
    for (const CString& server : DroppedKeys())
        script += "Alter table " + table + " drop constraint " + SqlQuoteName(server) + ";\r\n";
    return script;
}

// Only new and changed keys get statements; an unchanged server key writes nothing.
CString CTableDesignForeign::BuildScript(const CString& table)
{
    TakePairs(FALSE);
    // Columns as edited on the columns page, so a key may use a column not saved yet.
    const std::vector<CString> columns = TdEditedColumns(this);
    CString script;
    for (const TdForeignKey& key : m_Keys) {
        if (!key.server.IsEmpty() && !key.Changed())
            continue;
        // A key Save would refuse is no statement yet: the script says why.
        const CString reason = KeyRefusal(key, columns, nullptr, nullptr);
        script += reason.IsEmpty() ? TdForeignKeyScript(table, key.name, key.shape) : "-- " + reason + "\r\n";
    }
    return script;
}

// The first reason a key cannot be made, empty when there is none, and where to mend it: the
// parent table box, or the pair grid with its row.
CString CTableDesignForeign::KeyRefusal(const TdForeignKey& key, const std::vector<CString>& columns, int* pRow,
                                        UINT* pControl) const
{
    const TdForeignShape& shape = key.shape;
    CString reason;
    int row = -1;
    UINT control = IDC_TW_TD_PARENT_TABLE;
    // No parent yet: the parent box is the control to mend.
    if (shape.parent.IsEmpty()) {
        reason = "Foreign key '" + key.name +
                 "' has no columns: choose its parent table, then the table's column for each column of its key.";
    } else if (shape.referenced.empty()) {
        reason = "Foreign key '" + key.name + "' has no columns: the table " + shape.parent +
                 " has no primary or unique key to refer to. Choose another parent table.";
    } else {
        // Rows are checked in referenced order and the loop stops at the first reason. A shape
        // with fewer columns than referenced counts the missing ones as empty: referenced [id,
        // code], columns [a] gives "no column for P.code" at row 1.
        for (size_t i = 0; i < shape.referenced.size() && reason.IsEmpty(); ++i) {
            const CString column = i < shape.columns.size() ? shape.columns[i] : CString();
            // A column must be among the edited columns, matched exactly, case included.
            if (column.IsEmpty())
                reason = "Foreign key '" + key.name + "' has no column for " + shape.parent + "." +
                         shape.referenced[i] + ": choose one of the table's columns.";
            else if (std::find(columns.begin(), columns.end(), column) == columns.end())
                reason = "Foreign key '" + key.name + "': the table has no column '" + column + "'.";
            // Row i is kept with the reason, so the grid focuses the row at fault.
            row = (int)i;
        }
        control = IDC_TW_TD_PAIR_GRID;
    }
    if (pRow != nullptr)
        *pRow = row;
    if (pControl != nullptr)
        *pControl = control;
    return reason;
}

BOOL CTableDesignForeign::RefuseKeys()
{
    // The pending cell is posted first, so a column just typed is checked too.
    TakePairs(TRUE);
    const std::vector<CString> columns = TdEditedColumns(this);
    for (const TdForeignKey& key : m_Keys) {
        // Keys the server has unchanged are not checked.
        if (!key.server.IsEmpty() && !key.Changed())
            continue;
        int row = -1;
        UINT control = IDC_TW_TD_PARENT_TABLE;
        const CString reason = KeyRefusal(key, columns, &row, &control);
        if (reason.IsEmpty())
            continue;
        // The key shown on its page, then the reason, then the control to mend.
        if (CTableView* pView = GetTableView()) {
            // The page's own tab is found by its window and made active if it is not.
            CKtvPTabWnd& tabs = pView->GetTabControl();
            for (int i = 0; i < tabs.GetTabsNum(); ++i)
                if (tabs.GetTabWnd(i) == this && tabs.GetActiveTab() != i)
                    tabs.SetActiveTab(i);
        }
        if (auto* pList = dynamic_cast<CTableDesignForeignGridView*>(m_pListView))
            pList->GoTo(key.name);
        AfxMessageBox(reason, MB_OK | MB_ICONEXCLAMATION);
        if (auto* pDetail = dynamic_cast<CTableDesignForeignPropertyView*>(m_pDetailView)) {
            if (control == IDC_TW_TD_PAIR_GRID)
                pDetail->FocusPair(row);
            else
                pDetail->m_wndParentTable.SetFocus();
        }
        // TRUE after the first refused key; the keys after it are not checked.
        return TRUE;
    }
    return FALSE;
}

void CTableDesignForeign::Reload()
{
    // Keys and drops are cleared first; ReloadNames fills m_Keys again through LoadNames.
    m_Keys.clear();
    m_Dropped.clear();
    // A save may have renamed the table or made it: the parents offered
    // follow, before the keys are shown against them.
    if (auto* pDetail = dynamic_cast<CTableDesignForeignPropertyView*>(m_pDetailView)) {
        try {
            pDetail->ListParentTables();
        } catch (const _com_error& error) {
            TdReportComError(error);
        }
    }
    if (auto* pList = dynamic_cast<CTableDesignNameGridView*>(m_pListView))
        pList->ReloadNames();
    // With no keys FillNames shows nothing in the detail, so it is blanked here.
    if (m_Keys.empty())
        if (auto* pDetail = dynamic_cast<CTableDesignForeignPropertyView*>(m_pDetailView))
            pDetail->ShowForeignKey(CString());
}

TdRenames CTableDesignForeign::FollowTableName(const CString& from, const CString& to)
{
    // Foreign keys always follow the table: their proposal is "FK_" plus its name, so renaming T
    // to U moves FK_T_1 to FK_U_1.
    return TdFollowProposal(m_Keys, "FK_" + from, "FK_" + to);
}

void CTableDesignForeign::UndoRenames(const TdRenames& renames) { TdUndoRenames(m_Keys, renames); }

void CTableDesignForeign::OnAddKey()
{
    auto* pList = dynamic_cast<CTableDesignForeignGridView*>(m_pListView);
    CTableView* pView = GetTableView();
    if (pList == nullptr || pView == nullptr)
        return;
    // The shown key's typed columns are stored before the list changes and another key is shown.
    TakePairs(TRUE);
    pView->FollowTypedName();
    TdForeignKey key;
    // The dropped names may be taken again, since Save drops them first.
    key.name = TdAskNewName(this, "foreign key", "FK_" + TdBareTableName(pView),
                            [this](const CString& name) { return FindKey(name) != nullptr; }, m_Dropped);
    if (key.name.IsEmpty())
        return;
    // A new key has no parent and no columns; KeyRefusal keeps it out of the script until they are
    // chosen.
    m_Keys.push_back(key);
    pList->ShowKeys();
    pList->GoTo(key.name);
    // Its parent table is chosen first.
    if (auto* pDetail = dynamic_cast<CTableDesignForeignPropertyView*>(m_pDetailView))
        pDetail->m_wndParentTable.SetFocus();
}

void CTableDesignForeign::OnDeleteKey()
{
    auto* pList = dynamic_cast<CTableDesignForeignGridView*>(m_pListView);
    if (pList == nullptr)
        return;
    // The shown key's typed columns are stored before it may be erased and m_Keys shifts.
    TakePairs(TRUE);
    if (TdDropItem(m_Keys, m_Dropped, pList->CurrentName()))
        pList->ShowKeys();
}

void CTableDesignForeign::OnSaveKeys()
{
    TdSaveWithTable(this);
}

BEGIN_EVENTSINK_MAP(CTableDesignForeignGridView, CTableDesignNameGridView)
    ON_EVENT(CTableDesignForeignGridView, IDC_TW_TD_FOREIGN_GRID, 12, OnGridNodeChanged, VTS_DISPATCH VTS_DISPATCH)
END_EVENTSINK_MAP()

CTableDesignForeignGridView::CTableDesignForeignGridView()
    : CTableDesignNameGridView(IDD_TW_TD_FOREIGN_GRID, IDC_TW_TD_FOREIGN_GRID, CSize(201, 64), "FKNameList",
                               "Foreign Constraint Key List")
{
}

std::vector<CString> CTableDesignForeignGridView::LoadNames()
{
    // Only foreign keys: both low bits of the key's type set.
    auto* pPage = dynamic_cast<CTableDesignForeign*>(GetPage());
    // Filled inside the filter, so the names and the keys line up one to one.
    std::vector<TdForeignKey> keys;
    const std::vector<CString> names =
        TdNamesOf(TdTableOf(this)->GetKeys(), m_pMainFrame->m_Key, [&](SQLDMO::_KeyPtr& key) {
            // A key of another type is passed by, though it went through the frame's m_Key slot.
            if ((key->GetType() & 3) != 3)
                return false;
            keys.push_back(TdLoadForeignKey(this, key));
            return true;
        });
    // Without a page the keys are read but kept nowhere.
    if (pPage != nullptr) {
        pPage->m_Keys = keys;
        pPage->m_Dropped.clear();
    }
    return names;
}

void CTableDesignForeignGridView::ShowKeys()
{
    auto* pPage = dynamic_cast<CTableDesignForeign*>(GetPage());
    if (pPage == nullptr)
        return;
    ListNames(TdItemNames(pPage->m_Keys));
    // An empty list shows nothing in FillNames, so the detail is blanked here.
    if (pPage->m_Keys.empty())
        ShowName(CString());
}

void CTableDesignForeignGridView::ShowName(const CString& name)
{
    if (auto* pDetail = TdDetailOf<CTableDesignForeignPropertyView>(this))
        pDetail->ShowForeignKey(name);
}

BEGIN_MESSAGE_MAP(CTableDesignForeignPropertyView, CTableDesignPaneView)
    ON_WM_SIZE()
    ON_CBN_SELENDOK(IDC_TW_TD_PARENT_TABLE, OnParentTableChosen)
    ON_CBN_SELENDOK(IDC_TW_TD_REFERENCE_KEY, OnReferenceKeyChosen)
    ON_BN_CLICKED(IDC_TW_TD_FK_CHECK_EXISTING, OnBoxClicked)
    ON_BN_CLICKED(IDC_TW_TD_FK_REPLICATION, OnBoxClicked)
    ON_BN_CLICKED(IDC_TW_TD_FK_ENFORCE, OnBoxClicked)
    ON_BN_CLICKED(IDC_TW_TD_CASCADE_DELETE, OnBoxClicked)
    ON_BN_CLICKED(IDC_TW_TD_CASCADE_UPDATE, OnBoxClicked)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CTableDesignForeignPropertyView, CTableDesignPaneView)
    ON_EVENT(CTableDesignForeignPropertyView, IDC_TW_TD_PAIR_GRID, 35, OnPairStored, VTS_DISPATCH)
END_EVENTSINK_MAP()

CTableDesignForeignPropertyView::CTableDesignForeignPropertyView()
    : CTableDesignPaneView(IDD_TW_TD_FOREIGN_PROPS, 0, &m_wndGrid, IDC_TW_TD_PAIR_GRID, CRect(0, 23, 321, 116))
{
}

// Controls are bound first, then the five boxes as BOOLs: m_bEnforceReplication holds the
// replication box, m_bEnforceInsertUpdate the enforce box.
void CTableDesignForeignPropertyView::DoDataExchange(CDataExchange* pDX)
{
    CTableDesignPaneView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TW_TD_FK_ENFORCE, m_wndEnforceInsertUpdate);
    DDX_Control(pDX, IDC_TW_TD_FK_REPLICATION, m_wndEnforceReplication);
    DDX_Control(pDX, IDC_TW_TD_FK_CHECK_EXISTING, m_wndCheckExisting);
    DDX_Control(pDX, IDC_TW_TD_CASCADE_UPDATE, m_wndCascadeUpdate);
    DDX_Control(pDX, IDC_TW_TD_CASCADE_DELETE, m_wndCascadeDelete);
    DDX_Control(pDX, IDC_TW_TD_REFERENCE_KEY, m_wndReferenceKey);
    DDX_Control(pDX, IDC_TW_TD_PARENT_TABLE, m_wndParentTable);
    DDX_Check(pDX, IDC_TW_TD_CASCADE_DELETE, m_bCascadeDelete);
    DDX_Check(pDX, IDC_TW_TD_CASCADE_UPDATE, m_bCascadeUpdate);
    DDX_Check(pDX, IDC_TW_TD_FK_CHECK_EXISTING, m_bCheckExisting);
    DDX_Check(pDX, IDC_TW_TD_FK_ENFORCE, m_bEnforceInsertUpdate);
    DDX_Check(pDX, IDC_TW_TD_FK_REPLICATION, m_bEnforceReplication);
}

void CTableDesignForeignPropertyView::OnInitialUpdate()
{
    CTableDesignPaneView::OnInitialUpdate();
    m_pMainFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    try {
        // The pair grid is set up only while it has no columns, so a second update does not add
        // them again.
        if (m_wndGrid.GetColumns().GetCount() == 0) {
            m_wndGrid.SetDatasetType(1);
            // The user picks the table's columns: an empty cell looks empty.
            m_wndGrid.SetNullText("");
            CdxDBGridDataset dataset = m_wndGrid.GetDataset();
            // Field name and caption for each of the two columns, the table's column first.
            const char* const fields[2][2] = {{"ForeignKey", "Foreign Key Column"},
                                              {"ReferenceKey", "Reference Column"}};
            for (int i = 0; i < 2; ++i) {
                dataset.GetFieldDefs().Add(fields[i][0], 3, 128);
                TdAddColumn(m_wndGrid, fields[i][0], fields[i][1]);
                // The table's column is the grid's key field.
                if (i == 0)
                    m_wndGrid.SetKeyField("ForeignKey");
            }
            // The table's column is picked from its list; the parent's
            // columns come with the key chosen.
            CdxDBGridColumn column = m_wndGrid.GetColumns().GetItem(0);
            column.SetProperty46(7);
            CdxDBGridColumnEditor editor = column.GetEditor();
            editor.SetProperty153(FALSE);
            editor.SetProperty152(TRUE);
            m_wndGrid.GetColumns().GetItem(1).SetProperty24(FALSE);
            // Each column as wide as its caption, and later as its longest name.
            m_wndGrid.GetView().CallMethod214();
            // The dataset opens once the columns exist; ShowPairs later closes and reopens it to
            // refill.
            dataset.Open();
        }
        // The parent list is filled only when empty and only if ListParentTables could read the
        // server; then the first table is selected and its keys listed.
        if (m_wndParentTable.GetCount() == 0 && ListParentTables()) {
            if (m_wndParentTable.GetCount() > 0) {
                CString first;
                m_wndParentTable.SetCurSel(0);
                m_wndParentTable.GetLBText(0, first);
                ListReferenceKeys(first, CString());
            }
        }
    } catch (const _com_error& error) {
        TdReportComError(error);
    } catch (CException* pError) {
        TdReportException(pError);
    }
    // The key the list starts on: the list is filled before this view is ready.
    CTableDesignPage* pPage = GetPage();
    auto* pList = pPage != nullptr ? dynamic_cast<CTableDesignForeignGridView*>(pPage->m_pListView) : nullptr;
    // Runs even after a caught error, so the pane still shows the list's current key, or is
    // blanked when there is none.
    ShowForeignKey(pList != nullptr ? pList->CurrentName() : CString());
}

BOOL CTableDesignForeignPropertyView::ListParentTables()
{
    CTableView* pView = CTableView::FromChild(this);
    // FALSE without a frame or database, or when the table view found no table; the list then
    // keeps what it had.
    if (m_pMainFrame == nullptr || TdDatabaseOf(this) == nullptr || (pView != nullptr && !pView->m_bTableFound))
        return FALSE;
    // The list is emptied only once the server can be read.
    m_wndParentTable.ResetContent();
    // The tables as the server has them now: one renamed or made since the
    // list was last filled shows under its new name.
    SQLDMO::TablesPtr tables = TdDatabaseOf(this)->GetTables();
    tables->Refresh(VARIANT_FALSE);
    for (long i = 1; i <= tables->GetCount(); ++i) {
        m_pMainFrame->m_Table2 = tables->Item(i);
        // System tables are left out; each table passes through the frame's m_Table2 slot.
        if (m_pMainFrame->m_Table2->GetSystemObject() == VARIANT_FALSE)
            m_wndParentTable.AddString(TdPageText(m_pMainFrame->m_Table2->GetName()));
    }
    return TRUE;
}

void CTableDesignForeignPropertyView::RefreshParentTables()
{
    // Not while the list is dropped down: the open list is not rebuilt under the user.
    if (m_wndParentTable.GetSafeHwnd() == nullptr || m_wndParentTable.GetDroppedState())
        return;
    CString owner, chosen;
    // The shown key's parent is read before the list is emptied, to select it again afterwards.
    if (const TdForeignKey* pKey = ShownKey())
        TdSplitQualified(pKey->shape.parent, owner, chosen);
    try {
        // A failed read leaves the list as it was, with no selection change.
        if (!ListParentTables())
            return;
    } catch (const _com_error& error) {
        TdReportComError(error);
        return;
    }
    // The list's keys start from its first table, as in a designer just
    // opened: an arrow pressed in the opened list with no table chosen goes
    // on from there, not back to the first.
    if (m_wndParentTable.GetCount() > 0)
        m_wndParentTable.SetCurSel(0);
    // The shown key's parent is selected, or none (-1) when no key is shown or its parent is no
    // longer listed, since FindStringExact then gives CB_ERR.
    m_wndParentTable.SetCurSel(chosen.IsEmpty() ? -1 : m_wndParentTable.FindStringExact(-1, chosen));
}

void CTableDesignForeign::RefreshParentTables()
{
    if (auto* pDetail = dynamic_cast<CTableDesignForeignPropertyView*>(m_pDetailView))
        pDetail->RefreshParentTables();
}

TdForeignKey* CTableDesignForeignPropertyView::ShownKey()
{
    auto* pPage = dynamic_cast<CTableDesignForeign*>(GetPage());
    // Looked up by name on each call, as m_Keys may have moved its elements since.
    return pPage != nullptr && !m_strShown.IsEmpty() ? pPage->FindKey(m_strShown) : nullptr;
}

// Controls not yet created are skipped.
void CTableDesignForeignPropertyView::EnableEditing(BOOL bEnable)
{
    for (CWnd* control : {(CWnd*)&m_wndParentTable, (CWnd*)&m_wndReferenceKey, (CWnd*)&m_wndCheckExisting,
                          (CWnd*)&m_wndEnforceReplication, (CWnd*)&m_wndEnforceInsertUpdate,
                          (CWnd*)&m_wndCascadeUpdate, (CWnd*)&m_wndCascadeDelete, (CWnd*)&m_wndGrid})
        if (control->GetSafeHwnd() != nullptr)
            control->EnableWindow(bEnable);
}

// Fills the key list from the parent's primary and unique keys, selects `chosen` or else the first
// key, and returns the selected key's name, empty when none is selected.
CString CTableDesignForeignPropertyView::ListReferenceKeys(const CString& parent, const CString& chosen)
{
    m_wndReferenceKey.ResetContent();
    // No parent, or no database, leaves the list empty.
    if (parent.IsEmpty() || TdDatabaseOf(this) == nullptr)
        return CString();
    // The keys a foreign key may refer to: the parent's primary and unique keys.
    try {
        // The frame's m_Table2 slot is pointed at the parent as well.
        if (m_pMainFrame != nullptr)
            m_pMainFrame->m_Table2 = TdDatabaseOf(this)->GetTables()->Item((LPCTSTR)parent);
        for (const auto& candidate : TdCandidateKeys(TdDatabaseOf(this)->GetTables()->Item((LPCTSTR)parent)))
            m_wndReferenceKey.AddString(candidate.first);
    } catch (const _com_error& error) {
        TdReportComError(error);
    }
    // A chosen key not listed gives CB_ERR (-1), so nothing is selected; with no keys and no
    // choice, index 0 is not below the count 0 and -1 is used.
    const int index = chosen.IsEmpty() ? 0 : m_wndReferenceKey.FindStringExact(-1, chosen);
    m_wndReferenceKey.SetCurSel(index < m_wndReferenceKey.GetCount() ? index : -1);
    CString name;
    if (m_wndReferenceKey.GetCurSel() >= 0)
        m_wndReferenceKey.GetLBText(m_wndReferenceKey.GetCurSel(), name);
    return name;
}

void CTableDesignForeignPropertyView::OnParentTableChosen()
{
    const int index = m_wndParentTable.GetCurSel();
    TdForeignKey* pKey = ShownKey();
    // Selections made while a key is being shown are ignored.
    if (index < 0 || m_bShowing)
        return;
    CString table;
    m_wndParentTable.GetLBText(index, table);
    // The parent the key already has changes nothing, so its columns stay.
    if (table.IsEmpty() || (pKey != nullptr && pKey->shape.parent == table))
        return;
    // The key list is refilled even when no key is shown, so the box shows the chosen table's
    // keys.
    const CString referenceKey = ListReferenceKeys(table, CString());
    if (pKey == nullptr)
        return;
    // A parent without a key leaves the key's list empty; Save tells why.
    TakeReferenceKey(table, referenceKey);
}

void CTableDesignForeignPropertyView::OnReferenceKeyChosen()
{
    TdForeignKey* pKey = ShownKey();
    const int index = m_wndReferenceKey.GetCurSel();
    if (pKey == nullptr || index < 0 || m_bShowing)
        return;
    CString referenceKey;
    m_wndReferenceKey.GetLBText(index, referenceKey);
    // Only a key other than the one the shape has is taken.
    if (referenceKey != pKey->shape.referenceKey)
        TakeReferenceKey(pKey->shape.parent, referenceKey);
}

void CTableDesignForeignPropertyView::TakeReferenceKey(const CString& parent, const CString& referenceKey)
{
    TdForeignKey* pKey = ShownKey();
    if (pKey == nullptr)
        return;
    // The typed columns are stored before the shape changes, so they carry over to the new rows.
    StorePairs(TRUE);
    TdForeignShape& shape = pKey->shape;
    shape.parent = parent;
    shape.referenceKey = referenceKey;
    // Cleared first: if the parent cannot be read, the key has no referenced columns and
    // KeyRefusal says so.
    shape.referenced.clear();
    try {
        SQLDMO::_TablePtr table = TdDatabaseOf(this)->GetTables()->Item((LPCTSTR)parent);
        shape.parentOwner = TdPageText(table->GetOwner());
        for (const auto& candidate : TdCandidateKeys(table))
            if (candidate.first == referenceKey)
                shape.referenced = candidate.second;
    } catch (const _com_error& error) {
        TdReportComError(error);
    }
    // The table's columns chosen so far stay on their rows.
    shape.columns.resize(shape.referenced.size());
    ShowPairs(*pKey);
}

void CTableDesignForeignPropertyView::ShowPairs(const TdForeignKey& key)
{
    // Nothing before the grid and its columns exist.
    if (m_wndGrid.GetSafeHwnd() == nullptr || m_wndGrid.GetColumns().GetCount() == 0)
        return;
    // Saved and restored rather than cleared, since ShowForeignKey calls this while already
    // showing.
    const BOOL showing = m_bShowing;
    m_bShowing = TRUE;
    try {
        // The first column's pick list is refilled from the columns page each time, so columns
        // added or renamed there are offered.
        CdxDBGridStrings items = m_wndGrid.GetColumns().GetItem(0).GetEditor().GetItems();
        if (items.GetCount() > 0)
            items.Clear();
        for (const CString& column : TdEditedColumns(this))
            items.Add(column);
        CdxDBGridDataset dataset = m_wndGrid.GetDataset();
        dataset.DisableControls();
        dataset.Close();
        dataset.Open();
        const std::vector<CString>& referenced = key.shape.referenced;
        for (size_t j = 0; j < referenced.size(); ++j) {
            const CString column = j < key.shape.columns.size() ? key.shape.columns[j] : CString();
            // An empty column goes in as an empty variant, shown as the grid's empty null text.
            TdAppendTexts(dataset, {column.IsEmpty() ? _variant_t() : _variant_t((LPCTSTR)column),
                                    _variant_t((LPCTSTR)referenced[j])});
        }
        dataset.EnableControls();
        m_wndGrid.GetView().CallMethod214();
        // The grid starts on row 1 in edit state; an empty key skips both.
        if (dataset.GetRecordCount() > 0) {
            dataset.First();
            dataset.Edit();
        }
    } catch (CException* pError) {
        TdReportException(pError);
    }
    m_bShowing = showing;
}

void CTableDesignForeignPropertyView::StorePairs(BOOL bPost)
{
    TdForeignKey* pKey = ShownKey();
    // Nothing while showing: the grid then holds values being put in, not typed ones.
    if (pKey == nullptr || m_bShowing || m_wndGrid.GetSafeHwnd() == nullptr)
        return;
    const BOOL showing = m_bShowing;
    m_bShowing = TRUE;
    try {
        // Posting commits the cell being edited into the dataset before the rows are read.
        if (bPost)
            m_wndGrid.GetDataset().Post();
        std::vector<CString>& columns = pKey->shape.columns;
        const LONG rows = m_wndGrid.GetCount();
        // Only as many rows as the key has columns are read, row i into columns[i]; extra grid
        // rows are ignored.
        for (LONG i = 0; i < rows && (size_t)i < columns.size(); ++i)
            columns[(size_t)i] = m_wndGrid.GetNode(i).GetCellText(0);
    } catch (CException* pError) {
        TdReportException(pError);
    }
    m_bShowing = showing;
}

// The grid's event is taken without posting.
void CTableDesignForeignPropertyView::OnPairStored(LPDISPATCH)
{
    StorePairs(FALSE);
}

void CTableDesignForeignPropertyView::FocusPair(int row)
{
    // Rows outside the grid leave the focus alone.
    if (row < 0 || row >= m_wndGrid.GetCount())
        return;
    try {
        // Rows count from 0, records from 1: row 1 is record 2.
        m_wndGrid.GetDataset().MoveToRecord(_variant_t((long)row + 1));
    } catch (CException* pError) {
        TdReportException(pError);
    }
    m_wndGrid.SetFocus();
}

void CTableDesignForeignPropertyView::OnBoxClicked()
{
    TdForeignKey* pKey = ShownKey();
    if (pKey == nullptr || m_bShowing)
        return;
    // UpdateData(TRUE) reads all five boxes, and all five go into the shape on any click.
    UpdateData(TRUE);
    pKey->shape.bCheckExisting = m_bCheckExisting;
    pKey->shape.bReplication = m_bEnforceReplication;
    pKey->shape.bEnforce = m_bEnforceInsertUpdate;
    pKey->shape.bCascadeDelete = m_bCascadeDelete;
    pKey->shape.bCascadeUpdate = m_bCascadeUpdate;
}

void CTableDesignForeignPropertyView::ShowParentTable(const CString& qualified)
{
    CString owner, name;
    TdSplitQualified(qualified, owner, name);
    // Only the name is matched; the owner is dropped, as the list holds bare names.
    const int index = name.IsEmpty() ? -1 : m_wndParentTable.FindStringExact(-1, name);
    m_wndParentTable.SetCurSel(index);
    const TdForeignKey* pKey = ShownKey();
    // A parent not listed clears the key list.
    ListReferenceKeys(index < 0 ? CString() : name, pKey != nullptr ? pKey->shape.referenceKey : CString());
}

void CTableDesignForeignPropertyView::ShowForeignKey(const CString& name)
{
    auto* pPage = dynamic_cast<CTableDesignForeign*>(GetPage());
    // What was typed for the key shown so far stays with it.
    StorePairs(TRUE);
    // The shown key's columns were stored above, before this lookup and before m_strShown changes.
    TdForeignKey* pKey = pPage != nullptr ? pPage->FindKey(name) : nullptr;
    // An empty name blanks the pane and disables editing.
    if (name.IsEmpty() && m_wndGrid.GetSafeHwnd() != nullptr) {
        // No key: nothing to show or edit.
        m_strShown.Empty();
        TdForeignKey none;
        // An empty key empties the grid and refills its pick list.
        ShowPairs(none);
        m_wndParentTable.SetCurSel(-1);
        m_wndReferenceKey.ResetContent();
        m_bCascadeDelete = m_bCascadeUpdate = m_bCheckExisting = m_bEnforceInsertUpdate = m_bEnforceReplication = FALSE;
        EnableEditing(FALSE);
    } else if (pKey != nullptr) {
        // TRUE across the combo and grid changes, so the choice handlers and StorePairs ignore
        // them.
        m_bShowing = TRUE;
        m_strShown = name;
        ShowParentTable(pKey->shape.parent);
        ShowPairs(*pKey);
        m_bEnforceReplication = pKey->shape.bReplication;
        m_bCheckExisting = pKey->shape.bCheckExisting;
        m_bEnforceInsertUpdate = pKey->shape.bEnforce;
        m_bCascadeDelete = pKey->shape.bCascadeDelete;
        m_bCascadeUpdate = pKey->shape.bCascadeUpdate;
        EnableEditing(TRUE);
        m_bShowing = FALSE;
    }
    // The BOOL members go into the boxes once at the end, in either case.
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

void CTableDesignForeignPropertyView::OnSize(UINT nType, int cx, int cy)
{
    CFormView::OnSize(nType, cx, cy);
    if (m_wndGrid.GetSafeHwnd() == nullptr)
        return;
    auto place = [this](UINT id) {
        CRect rect;
        GetDlgItem((int)id)->GetWindowRect(rect);
        ScreenToClient(rect);
        return rect;
    };
    const CRect view = LayoutRect();
    CRect grid;
    m_wndGrid.GetWindowRect(grid);
    ScreenToClient(grid);
    const CRect check = place(IDC_TW_TD_FK_CHECK_EXISTING);
    const int h = check.Height();
    // b, six box heights above the bottom, is where the grid ends; the line sits 5 below it and
    // the boxes from 10 below, one height apart. Bottom 400, heights 15: grid ends at 310, line at
    // 315, boxes at 320, 335, 350, 365, 380.
    const int b = view.bottom - 6 * h;
    m_wndGrid.MoveWindow(grid.left, grid.top, view.right - grid.left, b - grid.top, TRUE);
    const CRect top = place(IDC_TW_TD_FK_LINE_TOP);
    // The top line stays at y 29, stretched to the view's right.
    GetDlgItem(IDC_TW_TD_FK_LINE_TOP)->MoveWindow(grid.left, 29, view.right, top.Height(), TRUE);
    const CRect line = place(IDC_TW_TD_LINE);
    GetDlgItem(IDC_TW_TD_LINE)->MoveWindow(grid.left, b + 5, view.right, line.Height(), TRUE);
    const CRect replication = place(IDC_TW_TD_FK_REPLICATION);
    const CRect enforce = place(IDC_TW_TD_FK_ENFORCE);
    const CRect update = place(IDC_TW_TD_CASCADE_UPDATE);
    const CRect remove = place(IDC_TW_TD_CASCADE_DELETE);
    m_wndCheckExisting.MoveWindow(check.left, b + 10, check.Width(), h, TRUE);
    m_wndEnforceReplication.MoveWindow(check.left, b + 10 + h, replication.Width(), replication.Height(), TRUE);
    m_wndEnforceInsertUpdate.MoveWindow(enforce.left, b + 10 + 2 * enforce.Height(), enforce.Width(), enforce.Height(),
                                        TRUE);
    m_wndCascadeUpdate.MoveWindow(update.left, b + 10 + 3 * enforce.Height(), update.Width(), update.Height(), TRUE);
    m_wndCascadeDelete.MoveWindow(update.left, b + 10 + 4 * remove.Height(), remove.Width(), remove.Height(), TRUE);
}

// --- permissions ------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTableDesignPermissions, CTableDesignPage)
IMPLEMENT_DYNCREATE(CTableDesignPermissionsTableView, CTableDesignPaneView)
IMPLEMENT_DYNCREATE(CTableDesignPermissionsColumnView, CTableDesignPaneView)

BEGIN_MESSAGE_MAP(CTableDesignPermissions, CTableDesignPage)
    ON_COMMAND(ID_TW_TD_SAVE, OnSaveGrants)
END_MESSAGE_MAP()

const char* const CTableDesignPermissions::kPrivileges[5] = {"SELECT", "INSERT", "UPDATE", "DELETE", "REFERENCES"};
const char* const CTableDesignPermissions::kColumnPrivileges[3] = {"SELECT", "UPDATE", "REFERENCES"};
// Each column privilege's place in kPrivileges: SELECT 0, UPDATE 2, REFERENCES 4; BuildScript uses
// it to see whether that privilege changed on the whole table.
const int CTableDesignPermissions::kColumnPrivilegeAt[3] = {0, 2, 4};

CTableDesignPermissions::CTableDesignPermissions()
    : CTableDesignPage(IDD_TW_TD_PERMISSIONS, IDC_TW_TD_PERMISSIONS_BAND)
{
}

CRuntimeClass* CTableDesignPermissions::GetListViewClass() const
{
    return RUNTIME_CLASS(CTableDesignPermissionsTableView);
}
CRuntimeClass* CTableDesignPermissions::GetDetailViewClass() const
{
    return RUNTIME_CLASS(CTableDesignPermissionsColumnView);
}

CString CTableDesignPermissions::BuildScript(const CString& table)
{
    // Both grids' unsaved edits are taken into m_Grantees before comparing.
    if (auto* pList = dynamic_cast<CTableDesignPermissionsTableView*>(m_pListView))
        pList->TakeEdits();
    if (auto* pColumns = dynamic_cast<CTableDesignPermissionsColumnView*>(m_pDetailView))
        pColumns->TakeEdits();
    // One statement a verb, naming every privilege that goes that way.
    const struct {
        TdGrantee::State state;
        const char* verb;
        const char* to;
    } verbs[] = {{TdGrantee::Granted, "Grant ", " to "},
                 {TdGrantee::Denied, "Deny ", " to "},
                 {TdGrantee::None, "Revoke ", " from "}};
    CString script;
    for (const TdGrantee& grantee : m_Grantees) {
        for (const auto& verb : verbs) {
            CString privileges;
            // Only changed privileges are named, under the verb of their new state. Loaded SELECT
            // granted and INSERT none, edited SELECT none and INSERT denied: a Deny INSERT
            // statement, then a Revoke SELECT one, in the order of `verbs`.
            for (int p = 0; p < 5; ++p)
                if (grantee.edited[p] != grantee.loaded[p] && grantee.edited[p] == verb.state)
                    privileges += (privileges.IsEmpty() ? "" : ", ") + CString(kPrivileges[p]);
            // A verb with nothing changed to its state writes nothing.
            if (!privileges.IsEmpty())
                script += verb.verb + privileges + " on " + table + verb.to + SqlQuoteName(grantee.name) + ";\r\n";
        }
        // Then its columns, one statement a verb and privilege naming the
        // columns that go that way. A privilege given or taken on the whole
        // table above replaces its columns' on the server: they are given again.
        for (const auto& verb : verbs)
            for (int p = 0; p < 3; ++p) {
                const int at = kColumnPrivilegeAt[p];
                const bool tableChanged = grantee.edited[at] != grantee.loaded[at];
                CString columns;
                for (const TdGrantee::Column& column : grantee.columns) {
                    // Table SELECT changed and a column's SELECT edited Granted though unchanged:
                    // the column is named again in a Grant SELECT statement; a column at None is
                    // not repeated.
                    const bool changed = column.edited[p] != column.loaded[p] ||
                                         (tableChanged && column.edited[p] != TdGrantee::None);
                    if (changed && column.edited[p] == verb.state)
                        columns += (columns.IsEmpty() ? "" : ", ") + SqlQuoteName(column.name);
                }
                if (!columns.IsEmpty())
                    script += verb.verb + CString(kColumnPrivileges[p]) + " (" + columns + ") on " + table + verb.to +
                              SqlQuoteName(grantee.name) + ";\r\n";
            }
    }
    return script;
}

void CTableDesignPermissions::Reload()
{
    auto* pList = dynamic_cast<CTableDesignPermissionsTableView*>(m_pListView);
    if (pList == nullptr)
        return;
    try {
        // Emptied before refilling, so a failure leaves no old grantees behind.
        m_Grantees.clear();
        pList->FillGrantees();
    } catch (const _com_error& error) {
        TdReportComError(error);
    } catch (CException* pError) {
        TdReportException(pError);
    }
}

void CTableDesignPermissions::OnSaveGrants() { TdSaveWithTable(this); }

BEGIN_EVENTSINK_MAP(CTableDesignPermissionsTableView, CTableDesignPaneView)
    ON_EVENT(CTableDesignPermissionsTableView, IDC_TW_TD_PERMISSION_GRID, 12, OnGranteeChanged,
             VTS_DISPATCH VTS_DISPATCH)
END_EVENTSINK_MAP()

CTableDesignPermissionsTableView::CTableDesignPermissionsTableView()
    : CTableDesignPaneView(IDD_TW_TD_PERMISSION_TABLE, IDC_TW_TD_PERMISSION_GRID, &m_wndGrid, IDC_TW_TD_PERMISSION_GRID,
                           CRect(0, 0, 248, 103))
{
}

namespace {

// A box's text for each state: ticked, crossed, clear.
const char* const kGrantedText = "True";
const char* const kDeniedText = "Deny";

// The name column (not typed here: the names are the database's), then one
// box a privilege, each named as its field; a click on a box ticks it
// (grants), crosses it (denies) and clears it (revokes).
void TdAddPrivilegeColumns(CdxDBGrid& grid, const char* nameField, const char* nameCaption,
                           std::initializer_list<const char*> boxes)
{
    // The name column, kind 0, a text column.
    TdAddColumn(grid, nameField, nameCaption, 0).SetProperty24(FALSE);
    // Each box column is kind 1, a check box, with the denied text as its grayed value.
    for (const char* box : boxes) {
        CdxDBGridColumn column = TdAddColumn(grid, box, box, 1);
        column.SetProperty46(5);
        column.SetValueGrayed(kDeniedText);
    }
    grid.SetKeyField(nameField);
}

// A box's state from its text, and the value that shows a state.
TdGrantee::State TdStateOfBox(const CString& text)
{
    // Any other text is None, the unticked value included.
    return text == kGrantedText ? TdGrantee::Granted : text == kDeniedText ? TdGrantee::Denied : TdGrantee::None;
}

_variant_t TdBoxOfState(TdGrantee::State state)
{
    // Granted shows as short -1, VARIANT_TRUE's value, None as 0, Denied as its text.
    return state == TdGrantee::Denied ? _variant_t(kDeniedText)
                                      : _variant_t((short)(state == TdGrantee::Granted ? -1 : 0));
}

}  // namespace

void CTableDesignPermissionsTableView::OnInitialUpdate()
{
    CTableDesignPaneView::OnInitialUpdate();
    try {
        m_wndGrid.SetDatasetType(1);
        CdxDBGridDataset dataset = m_wndGrid.GetDataset();
        // Rows mean the grid was filled before; returning keeps them.
        if (dataset.GetRecordCount() > 0)
            return;
        if (m_wndGrid.GetColumns().GetCount() == 0) {
            // FillGrantees writes records of seven values in this field order, the name at 0 and
            // DRI at 6.
            dataset.GetFieldDefs().Add("UserRolePublic", 3, 128);
            for (const char* flag : {"SELECT", "INSERT", "UPDATE", "DELETE", "EXECUTE", "DRI"})
                dataset.GetFieldDefs().Add(flag, 4, 10);
            TdAddPrivilegeColumns(m_wndGrid, "UserRolePublic", "User/Role/Public",
                                  {"SELECT", "INSERT", "UPDATE", "DELETE", "DRI"});
        }
        // Runs on every initial update that finds no rows.
        FillGrantees();
    } catch (const _com_error& error) {
        TdReportComError(error);
    } catch (CException* pError) {
        TdReportException(pError);
    }
}

std::vector<TdGrantee> CTableDesignPermissionsTableView::LoadGrantees()
{
    std::vector<TdGrantee> grantees;
    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    CTableView* pView = CTableView::FromChild(this);
    const bool newTable = pView != nullptr && pView->m_bNewTable;
    // A new table has grantees but no permissions to read; without frame or database, or a table
    // not found, the list is empty.
    if (pFrame == nullptr || TdDatabaseOf(this) == nullptr || (!newTable && !TdTableFound(this)))
        return grantees;
    // The privilege names as SQL-DMO gives them, in kPrivileges order.
    static const char* const kNames[5] = {"Select", "Insert", "Update", "Delete", "References"};
    std::vector<CString> names;
    // Users first, in the server's order; each passes through the frame's m_User slot.
    SQLDMO::UsersPtr users = TdDatabaseOf(this)->GetUsers();
    for (long i = 1; i <= users->GetCount(); ++i) {
        pFrame->m_User = users->Item(i);
        const CString name = TdPageText(pFrame->m_User->GetName());
        // The schema views' owner takes no permissions.
        if (name != "INFORMATION_SCHEMA")
            names.push_back(name);
    }
    // Then public and the roles made in the database (not the fixed ones).
    SQLDMO::_QueryResultsPtr roles = TdDatabaseOf(this)->ExecuteWithResults(
        "select name from sysusers where issqlrole = 1 and (uid = 0 or uid >= 16400) order by name");
    // Role rows count from 1, each name from column 1.
    for (long r = 1; r <= roles->GetRows(); ++r)
        names.push_back(TdPageText(roles->GetColumnString(r, 1)));
    for (const CString& name : names) {
        TdGrantee grantee;
        grantee.name = name;
        // Only a table the server has holds permissions to read.
        if (!newTable) {
            pFrame->m_PermissionList = TdTableOf(this)->ListUserPermissions((LPCTSTR)name);
            for (long p = 1; p <= pFrame->m_PermissionList->GetCount(); ++p) {
                pFrame->m_Permission = pFrame->m_PermissionList->Item(p);
                const CString privilege = TdPageText(pFrame->m_Permission->GetPrivilegeTypeName());
                // The privilege's name picks its index in kPrivileges order; unknown names set
                // nothing, and Granted FALSE means denied.
                for (int f = 0; f < 5; ++f)
                    if (privilege == kNames[f])
                        grantee.loaded[f] = pFrame->m_Permission->GetGranted() == VARIANT_FALSE ? TdGrantee::Denied
                                                                                              : TdGrantee::Granted;
            }
        }
        // edited starts as a copy of loaded, so an untouched grantee writes no statement.
        std::copy(std::begin(grantee.loaded), std::end(grantee.loaded), std::begin(grantee.edited));
        grantees.push_back(grantee);
    }
    if (newTable)
        return grantees;
    // Each grantee's states on each column: the rows of sysprotects on some
    // columns (bit 0 of their bitmap clear), a column's bit at its colid.
    const CString object = SqlQuoteLiteral(SqlQuoteName(TdPageText(TdTableOf(this)->GetOwner())) + "." +
                                           SqlQuoteName(TdPageText(TdTableOf(this)->GetName())));
    SQLDMO::_QueryResultsPtr columns = TdDatabaseOf(this)->ExecuteWithResults(
        (LPCTSTR)("select name from syscolumns where id = object_id(" + object + ") order by colid"));
    // Every grantee gets every column of the table, in colid order, all None, before the column
    // grants are read.
    for (TdGrantee& grantee : grantees)
        for (long r = 1; r <= columns->GetRows(); ++r)
            grantee.columns.push_back({TdPageText(columns->GetColumnString(r, 1))});
    // For colid 10 the byte read is 10 / 8 + 1 = 2 and the bit 2^(10 % 8) = 4.
    SQLDMO::_QueryResultsPtr granted = TdDatabaseOf(this)->ExecuteWithResults(
        (LPCTSTR)("select user_name(p.uid), c.name, p.action, p.protecttype from sysprotects p join syscolumns c "
                  "on c.id = p.id where p.id = object_id(" + object + ") and convert(int, substring(p.columns, 1, 1)) "
                  "& 1 = 0 and convert(int, substring(p.columns, c.colid / 8 + 1, 1)) & power(2, c.colid % 8) <> 0"));
    for (long r = 1; r <= granted->GetRows(); ++r) {
        const CString user = TdPageText(granted->GetColumnString(r, 1));
        const CString column = TdPageText(granted->GetColumnString(r, 2));
        const long action = granted->GetColumnLong(r, 3);
        // The action picks the column privilege index 0, 1 or 2 (kColumnPrivileges order); any
        // other action gives -1 and the row is skipped.
        const int p = action == 193 ? 0 : action == 197 ? 1 : action == 26 ? 2 : -1;
        const TdGrantee::State state = granted->GetColumnLong(r, 4) == 206 ? TdGrantee::Denied : TdGrantee::Granted;
        // Loaded and edited both take the state, so what was read is no change.
        for (TdGrantee& grantee : grantees)
            for (TdGrantee::Column& each : grantee.columns)
                if (p >= 0 && grantee.name == user && each.name == column)
                    each.loaded[p] = each.edited[p] = state;
    }
    return grantees;
}

void CTableDesignPermissionsTableView::OnGranteeChanged(LPDISPATCH, LPDISPATCH pEntered)
{
    auto* pPage = dynamic_cast<CTableDesignPermissions*>(GetPage());
    // The row's index picks the grantee by position, so the grid's rows stay in m_Grantees order.
    const LONG index = TdNodeIndexOf(pEntered);
    // An index outside m_Grantees shows nothing.
    if (pPage == nullptr || index < 0 || index >= (LONG)pPage->m_Grantees.size())
        return;
    if (auto* pColumns = dynamic_cast<CTableDesignPermissionsColumnView*>(pPage->m_pDetailView))
        pColumns->ShowGrantee(pPage->m_Grantees[(size_t)index].name);
}

void CTableDesignPermissionsTableView::FillGrantees()
{
    auto* pPage = dynamic_cast<CTableDesignPermissions*>(GetPage());
    if (pPage == nullptr)
        return;
    // The grantee the user was on stays chosen when the page is read again
    // (after a save): its row and its columns below.
    auto* pColumns = dynamic_cast<CTableDesignPermissionsColumnView*>(pPage->m_pDetailView);
    const CString chosen = pColumns != nullptr ? pColumns->m_strShown : CString();
    // The edits of the one shown before are gone.
    if (pColumns != nullptr)
        pColumns->m_strShown.Empty();
    pPage->m_Grantees = LoadGrantees();
    // The grantee to select again, by name; row 0 when it is gone or was never set.
    size_t at = 0;
    for (size_t i = 0; i < pPage->m_Grantees.size(); ++i)
        if (pPage->m_Grantees[i].name == chosen)
            at = i;
    CdxDBGridDataset dataset = m_wndGrid.GetDataset();
    dataset.DisableControls();
    dataset.Close();
    dataset.Open();
    for (const TdGrantee& grantee : pPage->m_Grantees) {
        // Seven values, matching the seven fields; unset ones stay empty.
        std::vector<_variant_t> record(7);
        record[0] = _variant_t((LPCTSTR)grantee.name);
        // A grantee holding no permission on the table leaves its boxes empty.
        const bool any = std::any_of(std::begin(grantee.loaded), std::end(grantee.loaded),
                                     [](TdGrantee::State state) { return state != TdGrantee::None; });
        for (int f = 0; f < 5 && any; ++f)
            record[(size_t)(f < 4 ? f + 1 : 6)] = TdBoxOfState(grantee.loaded[f]);
        TdAppendTexts(dataset, record);
    }
    dataset.EnableControls();
    if (dataset.GetRecordCount() > 0) {
        // Records count from 1.
        dataset.MoveToRecord(_variant_t((long)at + 1));
        dataset.Edit();
    }
    if (pColumns != nullptr) {
        // Emptied again so ShowGrantee does not skip a name equal to the one shown, and TakeEdits
        // does not read the old rows as edits.
        pColumns->m_strShown.Empty();
        pColumns->ShowGrantee(pPage->m_Grantees.empty() ? CString() : pPage->m_Grantees[at].name);
    }
}

void CTableDesignPermissionsTableView::TakeEdits()
{
    auto* pPage = dynamic_cast<CTableDesignPermissions*>(GetPage());
    if (pPage == nullptr || m_wndGrid.GetSafeHwnd() == nullptr)
        return;
    // A row is taken only if its name matches the grantee at that position.
    for (LONG i = 0; i < m_wndGrid.GetCount() && i < (LONG)pPage->m_Grantees.size(); ++i) {
        CdxDBGridNode node = m_wndGrid.GetNode(i);
        TdGrantee& grantee = pPage->m_Grantees[(size_t)i];
        if (node.GetCellText(0) != grantee.name)
            continue;
        // Box cells 1 to 5 follow the privilege order, the name being cell 0.
        for (int f = 0; f < 5; ++f)
            grantee.edited[f] = TdStateOfBox(node.GetCellText(f + 1));
    }
}

CTableDesignPermissionsColumnView::CTableDesignPermissionsColumnView()
    : CTableDesignPaneView(IDD_TW_TD_PERMISSION_COLUMNS, IDC_TW_TD_COLUMN_PERMISSION_GRID, &m_wndGrid,
                           IDC_TW_TD_COLUMN_PERMISSION_GRID, CRect(0, 0, 257, 136))
{
}

void CTableDesignPermissionsColumnView::OnInitialUpdate()
{
    CTableDesignPaneView::OnInitialUpdate();
    try {
        m_wndGrid.SetDatasetType(1);
        // Columns are made only once; a later update does nothing.
        if (m_wndGrid.GetColumns().GetCount() > 0)
            return;
        CdxDBGridDataset dataset = m_wndGrid.GetDataset();
        dataset.GetFieldDefs().Add("ColumnName", 3, 128);
        for (const char* flag : {"SELECT", "UPDATE", "DRI"})
            dataset.GetFieldDefs().Add(flag, 4, 10);
        TdAddPrivilegeColumns(m_wndGrid, "ColumnName", "Column", {"SELECT", "UPDATE", "DRI"});
        // The list above was filled first: its first grantee shows.
        auto* pPage = dynamic_cast<CTableDesignPermissions*>(GetPage());
        if (pPage != nullptr && !pPage->m_Grantees.empty())
            ShowGrantee(pPage->m_Grantees.front().name);
    } catch (const _com_error& error) {
        TdReportComError(error);
    } catch (CException* pError) {
        TdReportException(pError);
    }
}

void CTableDesignPermissionsColumnView::TakeEdits()
{
    auto* pPage = dynamic_cast<CTableDesignPermissions*>(GetPage());
    // With no grantee shown there are no rows to take.
    if (pPage == nullptr || m_wndGrid.GetSafeHwnd() == nullptr || m_strShown.IsEmpty())
        return;
    for (TdGrantee& grantee : pPage->m_Grantees) {
        if (grantee.name != m_strShown)
            continue;
        // Rows are matched to the shown grantee's columns by position and name; a row whose name
        // differs is skipped.
        for (LONG i = 0; i < m_wndGrid.GetCount() && i < (LONG)grantee.columns.size(); ++i) {
            CdxDBGridNode node = m_wndGrid.GetNode(i);
            TdGrantee::Column& column = grantee.columns[(size_t)i];
            if (node.GetCellText(0) != column.name)
                continue;
            for (int f = 0; f < 3; ++f)
                column.edited[f] = TdStateOfBox(node.GetCellText(f + 1));
        }
    }
}

// Refills the grid with one grantee's columns and their edited states.
void CTableDesignPermissionsColumnView::ShowGrantee(const CString& name)
{
    auto* pPage = dynamic_cast<CTableDesignPermissions*>(GetPage());
    // Until the grid has its columns (the list above is filled first) nothing shows.
    if (pPage == nullptr || m_wndGrid.GetSafeHwnd() == nullptr || m_wndGrid.GetColumns().GetCount() == 0 ||
        (name == m_strShown && !name.IsEmpty()))
        return;
    // The shown grantee's edits are taken before m_strShown moves on.
    TakeEdits();
    m_strShown = name;
    try {
        CdxDBGridDataset dataset = m_wndGrid.GetDataset();
        dataset.DisableControls();
        dataset.Close();
        dataset.Open();
        for (const TdGrantee& grantee : pPage->m_Grantees) {
            if (grantee.name != name)
                continue;
            for (const TdGrantee::Column& column : grantee.columns) {
                std::vector<_variant_t> record(4);
                record[0] = _variant_t((LPCTSTR)column.name);
                for (int f = 0; f < 3; ++f)
                    record[(size_t)f + 1] = TdBoxOfState(column.edited[f]);
                TdAppendTexts(dataset, record);
            }
        }
        dataset.EnableControls();
        if (dataset.GetRecordCount() > 0) {
            dataset.First();
            dataset.Edit();
        }
    } catch (const _com_error& error) {
        TdReportComError(error);
    } catch (CException* pError) {
        TdReportException(pError);
    }
}

// --- triggers ---------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTableDesignTrigger, CTableDesignTextPage)
IMPLEMENT_DYNCREATE(CTableDesignTriggerGridView, CTableDesignTextGridView)
IMPLEMENT_DYNCREATE(CTableDesignTriggerScriptView, CTableDesignPaneView)

BEGIN_MESSAGE_MAP(CTableDesignTrigger, CTableDesignTextPage)
END_MESSAGE_MAP()

CTableDesignTrigger::CTableDesignTrigger() : CTableDesignTextPage(IDD_TW_TD_TRIGGERS, IDC_TW_TD_TRIGGERS_BAND) {}

void CTableDesignTrigger::OnInitialUpdate()
{
    // CTableDesignPage's OnInitialUpdate is called by name, then the members go into the controls.
    CTableDesignPage::OnInitialUpdate();
    UpdateData(FALSE);
}

CRuntimeClass* CTableDesignTrigger::GetListViewClass() const { return RUNTIME_CLASS(CTableDesignTriggerGridView); }
CRuntimeClass* CTableDesignTrigger::GetDetailViewClass() const
{
    return RUNTIME_CLASS(CTableDesignTriggerScriptView);
}

CString CTableDesignTrigger::NewText(const CString& name) const
{
    // Heading only: CREATE TRIGGER with the quoted name ON the qualified table, then FOR INSERT,
    // UPDATE, DELETE and AS each on a line, so OnAddItem's caret lands after AS.
    return "CREATE TRIGGER " + SqlQuoteName(name) + " ON " + TdQualifiedTable(this) +
           "\r\nFOR INSERT, UPDATE, DELETE\r\nAS\r\n";
}

BOOL CTableDesignTrigger::CanAdd() const
{
    // A trigger's text names its table: the table must have its name first.
    CTableView* pView = GetTableView();
    if (pView != nullptr && pView->m_bNewTable) {
        AfxMessageBox("Save the new table before adding its triggers.", MB_OK | MB_ICONINFORMATION);
        return FALSE;
    }
    // No table object also refuses, without a message.
    return TdTableOf(this) != nullptr;
}

CString CTableDesignTrigger::DropStatement(const CString&, const TdTextItem& item) const
{
    // The trigger is the table's owner's.
    return "Drop trigger " + SqlQuoteName(TdPageText(TdTableOf(this)->GetOwner())) + "." + SqlQuoteName(item.server) +
           ";\r\n";
}

CString CTableDesignTrigger::MakeStatement(const CString&, const TdTextItem& item) const
{
    // Its text as the user wrote it, lines and all, run as a batch of its own.
    CString text = item.text;
    // CRLF to LF first, then every LF to CRLF, so a lone LF becomes CRLF and no CRLF is doubled.
    text.Replace("\r\n", "\n");
    text.Replace("\n", "\r\n");
    // Trailing spaces and line ends go, so the closing GO follows on the next line.
    text.TrimRight();
    return "GO\r\n" + text + "\r\nGO\r\n";
}

BEGIN_EVENTSINK_MAP(CTableDesignTriggerGridView, CTableDesignTextGridView)
    ON_EVENT(CTableDesignTriggerGridView, IDC_TW_TD_TRIGGER_GRID, 12, OnGridNodeChanged, VTS_DISPATCH VTS_DISPATCH)
END_EVENTSINK_MAP()


CTableDesignTriggerGridView::CTableDesignTriggerGridView()
    : CTableDesignTextGridView(IDD_TW_TD_TRIGGER_GRID, IDC_TW_TD_TRIGGER_GRID, CSize(197, 80), "TriggerNameList",
                               "Trigger List")
{
}

std::vector<TdTextItem> CTableDesignTriggerGridView::LoadItems()
{
    std::vector<TdTextItem> items;
    SQLDMO::TriggersPtr triggers = TdTableOf(this)->GetTriggers();
    for (long i = 1; i <= triggers->GetCount(); ++i) {
        // Each trigger passes through the main frame's m_Trigger slot; server and shown name start
        // equal, the text as read kept beside the edited one.
        m_pMainFrame->m_Trigger = triggers->Item(i);
        TdTextItem item;
        item.server = item.name = TdPageText(m_pMainFrame->m_Trigger->GetName());
        item.text = item.loadedText = TdPageText(m_pMainFrame->m_Trigger->GetText());
        items.push_back(item);
    }
    return items;
}

void CTableDesignTriggerGridView::ShowName(const CString& name)
{
    if (auto* pDetail = TdDetailOf<CTableDesignTriggerScriptView>(this))
        pDetail->ShowTrigger(name);
}

BEGIN_MESSAGE_MAP(CTableDesignTriggerScriptView, CTableDesignPaneView)
    ON_EN_CHANGE(IDC_TW_TD_SCRIPT, OnScriptChanged)
END_MESSAGE_MAP()

CTableDesignTriggerScriptView::CTableDesignTriggerScriptView()
    : CTableDesignPaneView(IDD_TW_TD_TRIGGER_SCRIPT, IDC_TW_TD_SCRIPT)
{
}

void CTableDesignTriggerScriptView::DoDataExchange(CDataExchange* pDX)
{
    CTableDesignPaneView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TW_TD_SCRIPT, m_wndScript);
    // No length cap: a trigger's whole text shows.
    DDX_Text(pDX, IDC_TW_TD_SCRIPT, m_strScript);
}

// Puts a trigger's text in the box; an empty or unknown name leaves the pane as it was.
void CTableDesignTriggerScriptView::ShowTrigger(const CString& name)
{
    auto* pPage = dynamic_cast<CTableDesignTextPage*>(GetPage());
    TdTextItem* pItem = pPage != nullptr ? pPage->FindItem(name) : nullptr;
    if (name.IsEmpty() || pItem == nullptr)
        return;
    // TRUE while the text goes in, so OnScriptChanged does not write it back.
    m_bShowing = TRUE;
    m_strShown = name;
    m_strScript = pItem->text;
    UpdateData(FALSE);
    m_bShowing = FALSE;
}

void CTableDesignTriggerScriptView::OnScriptChanged()
{
    auto* pPage = dynamic_cast<CTableDesignTextPage*>(GetPage());
    // The item is looked up by the shown name on every change and takes the box's whole text.
    TdTextItem* pItem = pPage != nullptr && !m_bShowing ? pPage->FindItem(m_strShown) : nullptr;
    if (pItem == nullptr)
        return;
    m_wndScript.GetWindowText(pItem->text);
}

// --- statistics -------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTableDesignStatistics, CTableDesignPage)
IMPLEMENT_DYNCREATE(CTableDesignStatisticsGridView, CTableDesignPaneView)
IMPLEMENT_DYNCREATE(CTableDesignStatisticsPropertyView, CTableDesignPaneView)

BEGIN_MESSAGE_MAP(CTableDesignStatistics, CTableDesignPage)
    ON_COMMAND(ID_TW_TD_SAVE, OnUpdateStatistics)
END_MESSAGE_MAP()

CTableDesignStatistics::CTableDesignStatistics()
    : CTableDesignPage(IDD_TW_TD_STATISTICS, IDC_TW_TD_STATISTICS_BAND)
{
}

CRuntimeClass* CTableDesignStatistics::GetListViewClass() const
{
    return RUNTIME_CLASS(CTableDesignStatisticsGridView);
}
CRuntimeClass* CTableDesignStatistics::GetDetailViewClass() const
{
    return RUNTIME_CLASS(CTableDesignStatisticsPropertyView);
}

void CTableDesignStatistics::OnUpdateStatistics()
{
    auto* pList = dynamic_cast<CTableDesignStatisticsGridView*>(m_pListView);
    auto* pDetail = dynamic_cast<CTableDesignStatisticsPropertyView*>(m_pDetailView);
    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    // Needs the panes, both views and the frame; otherwise nothing happens.
    if (!m_bPanesCreated || pList == nullptr || pDetail == nullptr || pFrame == nullptr)
        return;
    try {
        if (pList->m_wndGrid.GetCount() == 0) {
            AfxMessageBox("The table has no statistics to update.", MB_OK | MB_ICONINFORMATION);
            return;
        }
        // The name is read from the selected row's first cell.
        const CString name = pList->m_wndGrid.GetSelection().GetProperty135().GetCellText(0);
        const CString statement = pDetail->BuildStatement(TdQualifiedTable(this), name);
        // An empty statement means the options were refused, with a message already shown.
        if (statement.IsEmpty())
            return;
        // Runs at once, on its own, not through the designer's Save.
        TdDatabaseOf(this)->ExecuteImmediate((LPCTSTR)statement);
        AfxMessageBox("The statistics " + name + " are updated.", MB_OK | MB_ICONINFORMATION);
    } catch (const _com_error& error) {
        TdReportComError(error);
    } catch (CException* pError) {
        TdReportException(pError);
    }
}

CTableDesignStatisticsGridView::CTableDesignStatisticsGridView()
    : CTableDesignPaneView(IDD_TW_TD_STATISTICS_GRID, IDC_TW_TD_STATISTICS_GRID, &m_wndGrid, IDC_TW_TD_STATISTICS_GRID,
                           CRect(0, 0, 253, 85))
{
}

void CTableDesignStatisticsGridView::OnInitialUpdate()
{
    CTableDesignPaneView::OnInitialUpdate();
    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    try {
        m_wndGrid.SetDatasetType(1);
        CdxDBGridDataset dataset = m_wndGrid.GetDataset();
        // Rows mean the grid was filled before; returning keeps them.
        if (dataset.GetRecordCount() > 0)
            return;
        if (m_wndGrid.GetColumns().GetCount() == 0) {
            const char* const columns[2][2] = {{"StatisticsName", "Statistics"}, {"StatisticsColumns", "Columns"}};
            for (const auto& column : columns) {
                dataset.GetFieldDefs().Add(column[0], 3, 400);
                TdAddColumn(m_wndGrid, column[0], column[1]).SetProperty24(FALSE);
            }
            // The statistic's name is the key field.
            m_wndGrid.SetKeyField("StatisticsName");
        }
        dataset.DisableControls();
        dataset.Open();
        // Only a table the server has lists statistics.
        if (pFrame != nullptr && TdTableOf(this) != nullptr && TdTableFound(this)) {
            CString tableId;
            // The table's id goes into the queries as a number.
            tableId.Format("%ld", TdTableOf(this)->GetID());
            SQLDMO::_QueryResultsPtr statistics = TdDatabaseOf(this)->ExecuteWithResults(
                (LPCTSTR)("select i.name, i.indid from sysindexes i where i.id = " + tableId +
                          " and i.indid between 1 and 254 order by i.indid"));
            for (long r = 1; r <= statistics->GetRows(); ++r) {
                const CString name = TdPageText(statistics->GetColumnString(r, 1));
                // One query per statistic for its columns, in key order, joined with ", ".
                SQLDMO::_QueryResultsPtr keys = TdDatabaseOf(this)->ExecuteWithResults(
                    (LPCTSTR)("select c.name from sysindexkeys k join syscolumns c on c.id = k.id and c.colid = k.colid "
                              "where k.id = " + tableId + " and k.indid = " +
                              TdPageText(statistics->GetColumnString(r, 2)) + " order by k.keyno"));
                CString columns;
                for (long k = 1; k <= keys->GetRows(); ++k)
                    columns += (k > 1 ? ", " : "") + TdPageText(keys->GetColumnString(k, 1));
                TdAppendTexts(dataset, {_variant_t((LPCTSTR)name), _variant_t((LPCTSTR)columns)});
            }
        }
        dataset.EnableControls();
        // The grid starts on its first row; an empty grid skips it.
        if (dataset.GetRecordCount() > 0)
            dataset.First();
    } catch (const _com_error& error) {
        TdReportComError(error);
    } catch (CException* pError) {
        TdReportException(pError);
    }
}

BEGIN_MESSAGE_MAP(CTableDesignStatisticsPropertyView, CTableDesignPaneView)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CTableDesignStatisticsPropertyView::CTableDesignStatisticsPropertyView()
    : CTableDesignPaneView(IDD_TW_TD_STATISTICS_PROPS, 0, &m_wndGrid, IDC_TW_TD_STATISTICS_OPTIONS, CRect(0, 0, 309, 102))
{
}

void CTableDesignStatisticsPropertyView::DoDataExchange(CDataExchange* pDX)
{
    CTableDesignPaneView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TW_TD_SAMPLE_UNIT, m_wndSampleCombo);
    DDX_Control(pDX, IDC_TW_TD_SAMPLE, m_wndSample);
    DDX_Control(pDX, IDC_TW_TD_NORECOMPUTE, m_wndNoRecompute);
    DDX_Control(pDX, IDC_TW_TD_FULLSCAN, m_wndFullScan);
    DDX_Control(pDX, IDC_TW_TD_SAMPLE_VALUE, m_wndSampleValue);
    DDX_Text(pDX, IDC_TW_TD_SAMPLE_VALUE, m_nSample);
    // On reading, a sample outside 0..32567 makes UpdateData(TRUE) fail, and BuildStatement then
    // gives nothing.
    DDV_MinMaxUInt(pDX, m_nSample, 0, 32567);
}

void CTableDesignStatisticsPropertyView::OnInitialUpdate()
{
    CTableDesignPaneView::OnInitialUpdate();
    // Units are added once, PERCENT chosen.
    if (m_wndSampleCombo.GetCount() == 0) {
        m_wndSampleCombo.AddString("PERCENT");
        m_wndSampleCombo.AddString("ROWS");
        m_wndSampleCombo.SetCurSel(m_wndSampleCombo.FindStringExact(-1, "PERCENT"));
    }
}

CString CTableDesignStatisticsPropertyView::BuildStatement(const CString& table, const CString& name)
{
    // A failed read (out of range, not a number) has already told the user.
    if (!UpdateData(TRUE))
        return CString();
    const BOOL fullScan = m_wndFullScan.GetCheck() == BST_CHECKED;
    const BOOL sample = m_wndSample.GetCheck() == BST_CHECKED;
    // Both options at once are refused.
    if (fullScan && sample) {
        AfxMessageBox("Choose either FULLSCAN or SAMPLE.", MB_OK | MB_ICONEXCLAMATION);
        return CString();
    }
    CString unit;
    // The unit is read from the box's text, so a typed unit counts; trimmed and upper-cased, "rows
    // " passes as ROWS.
    m_wndSampleCombo.GetWindowText(unit);
    unit.Trim();
    unit.MakeUpper();
    // A sample needs a size above 0 and a known unit.
    if (sample && (m_nSample == 0 || (unit != "PERCENT" && unit != "ROWS"))) {
        AfxMessageBox("Give the sample size as a number of PERCENT or ROWS above 0.", MB_OK | MB_ICONEXCLAMATION);
        return CString();
    }
    // Sample 10 PERCENT with NORECOMPUTE ticked: "UPDATE STATISTICS T S WITH SAMPLE 10 PERCENT,
    // NORECOMPUTE", S quoted by SqlQuoteName; no option ticked gives no WITH.
    CString options;
    if (fullScan)
        options = "FULLSCAN";
    else if (sample)
        options.Format("SAMPLE %u %s", m_nSample, (LPCTSTR)unit);
    if (m_wndNoRecompute.GetCheck() == BST_CHECKED)
        options += options.IsEmpty() ? "NORECOMPUTE" : ", NORECOMPUTE";
    CString statement = "UPDATE STATISTICS " + table + " " + SqlQuoteName(name);
    if (!options.IsEmpty())
        statement += " WITH " + options;
    return statement;
}

void CTableDesignStatisticsPropertyView::OnSize(UINT nType, int cx, int cy)
{
    CFormView::OnSize(nType, cx, cy);
    if (m_wndGrid.GetSafeHwnd() == nullptr)
        return;
    auto place = [this](UINT id) {
        CRect rect;
        GetDlgItem((int)id)->GetWindowRect(rect);
        ScreenToClient(rect);
        return rect;
    };
    const CRect view = LayoutRect();
    CRect grid;
    m_wndGrid.GetWindowRect(grid);
    ScreenToClient(grid);
    const CRect fullScan = place(IDC_TW_TD_FULLSCAN);
    const int bottom = view.bottom - fullScan.Height() - 10;
    m_wndGrid.MoveWindow(grid.left, grid.top, view.right - grid.left, bottom - grid.top, TRUE);
    const CRect line = place(IDC_TW_TD_LINE);
    GetDlgItem(IDC_TW_TD_LINE)->MoveWindow(grid.left, bottom + 5, view.right, line.Height(), TRUE);
    for (UINT id : {IDC_TW_TD_FULLSCAN, IDC_TW_TD_SAMPLE, IDC_TW_TD_SAMPLE_VALUE, IDC_TW_TD_SAMPLE_UNIT,
                    IDC_TW_TD_NORECOMPUTE}) {
        const CRect rect = place(id);
        GetDlgItem((int)id)->MoveWindow(rect.left, bottom + 10, rect.Width(), rect.Height(), TRUE);
    }
}

// --- properties ----------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTableDesignProperty, CFormView)

CTableDesignProperty::CTableDesignProperty() : CFormView(IDD_TW_TD_PROPERTIES) {}

void CTableDesignProperty::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    // The name, a description and an owner are typed for a table the server
    // has: until then (a new table, one not found) the boxes take nothing
    // that Save would lose.
    const HWND describeBox = ::GetDlgItem(GetSafeHwnd(), IDC_TW_TD_TABLE_DESCRIPTION);
    const HWND nameBox = ::GetDlgItem(GetSafeHwnd(), IDC_TW_TD_TABLE_NAME);
    // Disabled, not only read-only: the page then opens with the focus (and
    // a caret) in no box that takes nothing.
    for (HWND box : {describeBox, nameBox}) {
        ::SendMessage(box, EM_SETREADONLY, TRUE, 0);
        ::EnableWindow(box, FALSE);
    }
    // The check list only shows the table's checks: its own page edits them.
    const UINT editableBoxes[] = {IDC_TW_TD_TABLE_OWNER, IDC_TW_TD_TABLE_FILEGROUP, IDC_TW_TD_TABLE_TEXTFILEGROUP};
    // All four lists start disabled; the three editable ones come back on for a found table.
    for (UINT id : {IDC_TW_TD_TABLE_OWNER, IDC_TW_TD_TABLE_CHECK, IDC_TW_TD_TABLE_FILEGROUP,
                    IDC_TW_TD_TABLE_TEXTFILEGROUP})
        if (CWnd* box = GetDlgItem((int)id))
            box->EnableWindow(FALSE);
    // Emptied: while m_strLoadedName is empty, Changed, RefuseProperties and BuildRenameScript do
    // nothing.
    m_strLoadedName.Empty();
    m_strLoadedOwner.Empty();
    m_strLoadedGroup.Empty();
    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    CTableView* pView = CTableView::FromChild(this);
    const bool bNewTable = pView != nullptr && pView->m_bNewTable;
    // A new table goes on; a table not found stops here with every box disabled.
    if (pFrame == nullptr || (!bNewTable && (TdTableOf(this) == nullptr || !TdTableFound(this))))
        return;
    // The form's boxes are plain controls: each is used through a combo box
    // object of its own while the form is filled.
    struct FormBox : CComboBox {
        // Attached on making, detached on destruction: the control is borrowed for this function
        // and not destroyed with the object.
        FormBox(CWnd* form, int id) { Attach(::GetDlgItem(form->GetSafeHwnd(), id)); }
        ~FormBox() override { Detach(); }
    };
    FormBox ownerBox(this, IDC_TW_TD_TABLE_OWNER), checkBox(this, IDC_TW_TD_TABLE_CHECK),
        groupBox(this, IDC_TW_TD_TABLE_FILEGROUP), textGroupBox(this, IDC_TW_TD_TABLE_TEXTFILEGROUP);
    CComboBox* owners = &ownerBox;
    CComboBox* checks = &checkBox;
    CComboBox* groups = &groupBox;
    CComboBox* textGroups = &textGroupBox;
    // The database's users, the owner chosen; its file groups, PRIMARY chosen.
    auto fillLists = [&](const CString& owner) {
        owners->ResetContent();
        SQLDMO::UsersPtr users = TdDatabaseOf(this)->GetUsers();
        for (long i = 1; i <= users->GetCount(); ++i) {
            pFrame->m_User = users->Item(i);
            const CString user = TdPageText(pFrame->m_User->GetName());
            // The schema views' owner owns nothing else.
            if (user != "INFORMATION_SCHEMA")
                owners->AddString(user);
        }
        // The owner is selected by exact match and also set as the box's text, so it shows even
        // when not listed.
        owners->SetCurSel(owners->FindStringExact(-1, owner));
        SetDlgItemText(IDC_TW_TD_TABLE_OWNER, owner);
        groups->ResetContent();
        textGroups->ResetContent();
        SQLDMO::_QueryResultsPtr fileGroups =
            TdDatabaseOf(this)->ExecuteWithResults("select groupname from sysfilegroups");
        for (long r = 1; r <= fileGroups->GetRows(); ++r) {
            groups->AddString(TdPageText(fileGroups->GetColumnString(r, 1)));
            textGroups->AddString(TdPageText(fileGroups->GetColumnString(r, 1)));
        }
        // A table is made in the database's default group, PRIMARY.
        groups->SetCurSel(groups->FindStringExact(-1, "PRIMARY"));
        textGroups->SetCurSel(textGroups->FindStringExact(-1, "PRIMARY"));
        SetDlgItemText(IDC_TW_TD_TABLE_FILEGROUP, "PRIMARY");
        SetDlgItemText(IDC_TW_TD_TABLE_TEXTFILEGROUP, "PRIMARY");
    };
    if (bNewTable) {
        // A new table is made under the user logged on, in PRIMARY: the
        // lists show so, and take a choice once the table is made. Its name
        // and description are typed here before the first save.
        SetDlgItemText(IDC_TW_TD_TABLE_NAME, "");
        SetDlgItemText(IDC_TW_TD_TABLE_DESCRIPTION, "");
        m_bHasDescription = FALSE;
        m_strLoadedDescription.Empty();
        // A name the server keeps has at most 128 characters.
        ::SendMessage(nameBox, EM_LIMITTEXT, 128, 0);
        for (HWND box : {describeBox, nameBox}) {
            ::SendMessage(box, EM_SETREADONLY, FALSE, 0);
            ::EnableWindow(box, TRUE);
        }
        try {
            // The owner passed in is TdNewTableOwner's answer for the database.
            fillLists(TdNewTableOwner(TdDatabaseOf(this)));
        } catch (const _com_error& error) {
            TdReportComError(error);
        }
        return;
    }
    try {
        const CString name = TdPageText(TdTableOf(this)->GetName());
        const CString owner = TdPageText(TdTableOf(this)->GetOwner());
        SetDlgItemText(IDC_TW_TD_TABLE_NAME, name);
        // The description is read through fn_listextendedproperty for this owner and table; no row
        // means none yet.
        SQLDMO::_QueryResultsPtr description = TdDatabaseOf(this)->ExecuteWithResults(
            (LPCTSTR)("select cast(value as nvarchar(4000)) from ::fn_listextendedproperty('MS_Description', 'user', " +
                      SqlQuoteLiteral(owner) + ", 'table', " + SqlQuoteLiteral(name) + ", NULL, NULL)"));
        // Decides update versus add in BuildScript.
        m_bHasDescription = description->GetRows() > 0;
        m_strLoadedDescription = m_bHasDescription ? TdPageText(description->GetColumnString(1, 1)) : CString();
        SetDlgItemText(IDC_TW_TD_TABLE_DESCRIPTION, m_strLoadedDescription);
        ::SendMessage(describeBox, EM_SETREADONLY, FALSE, 0);
        ::EnableWindow(describeBox, TRUE);
        fillLists(owner);
        checks->ResetContent();
        SQLDMO::ChecksPtr tableChecks = TdTableOf(this)->GetChecks();
        for (long i = 1; i <= tableChecks->GetCount(); ++i)
            checks->AddString(TdPageText(tableChecks->Item(i)->GetName()));
        // The first check is shown when there is one.
        if (checks->GetCount() > 0)
            checks->SetCurSel(0);
        ::SendMessage(nameBox, EM_SETREADONLY, FALSE, 0);
        ::EnableWindow(nameBox, TRUE);
        for (UINT id : editableBoxes)
            if (CWnd* box = GetDlgItem((int)id))
                box->EnableWindow(TRUE);
        m_strLoadedName = name;
        m_strLoadedOwner = owner;
        // Both group boxes are compared with PRIMARY from here on.
        m_strLoadedGroup = "PRIMARY";
    } catch (const _com_error& error) {
        TdReportComError(error);
    }
}

CString CTableDesignProperty::BoxText(UINT nID)
{
    CString text;
    // Before the window exists the text stays empty.
    if (GetSafeHwnd() != nullptr)
        GetDlgItemText((int)nID, text);
    text.Trim();
    return text;
}

BOOL CTableDesignProperty::GroupListed(UINT nID, const CString& group)
{
    const HWND box = ::GetDlgItem(GetSafeHwnd(), (int)nID);
    // CB_FINDSTRINGEXACT ignores case, so "primary" is found as PRIMARY.
    return box != nullptr &&
           ::SendMessage(box, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCTSTR)group) != CB_ERR;
}

CString CTableDesignProperty::BuildRenameScript()
{
    // Only for a table read from the server.
    if (m_strLoadedName.IsEmpty())
        return CString();
    const CString name = BoxText(IDC_TW_TD_TABLE_NAME);
    const CString owner = BoxText(IDC_TW_TD_TABLE_OWNER);
    CString script;
    // Renamed by the loaded owner and name to the typed bare name; an empty name box renames
    // nothing.
    if (!name.IsEmpty() && name != m_strLoadedName)
        script += "EXEC sp_rename " + SqlQuoteLiteral(SqlQuoteName(m_strLoadedOwner) + "." + SqlQuoteName(m_strLoadedName)) +
                  ", " + SqlQuoteLiteral(name) + ";\r\n";
    // The owner is compared without case and changed after the rename, so the object is named by
    // its new name.
    if (!owner.IsEmpty() && owner.CompareNoCase(m_strLoadedOwner) != 0)
        script += "EXEC sp_changeobjectowner " +
                  SqlQuoteLiteral(SqlQuoteName(m_strLoadedOwner) + "." + SqlQuoteName(name.IsEmpty() ? m_strLoadedName : name)) +
                  ", " + SqlQuoteLiteral(owner) + ";\r\n";
    return script;
}

BOOL CTableDesignProperty::Changed()
{
    if (m_strLoadedName.IsEmpty())
        return FALSE;
    // The name is compared with case, owner and groups without: "t" for "T" is a change, "DBO" for
    // "dbo" is not.
    return BoxText(IDC_TW_TD_TABLE_NAME) != m_strLoadedName ||
           BoxText(IDC_TW_TD_TABLE_OWNER).CompareNoCase(m_strLoadedOwner) != 0 ||
           BoxText(IDC_TW_TD_TABLE_FILEGROUP).CompareNoCase(m_strLoadedGroup) != 0 ||
           BoxText(IDC_TW_TD_TABLE_TEXTFILEGROUP).CompareNoCase(m_strLoadedGroup) != 0;
}

CString CTableDesignProperty::SavedTitle()
{
    const CString name = BoxText(IDC_TW_TD_TABLE_NAME);
    const CString owner = BoxText(IDC_TW_TD_TABLE_OWNER);
    // Empty boxes fall back to the loaded values: owner box empty, name U, loaded owner dbo gives
    // "dbo.U".
    return (owner.IsEmpty() ? m_strLoadedOwner : owner) + "." + (name.IsEmpty() ? m_strLoadedName : name);
}

BOOL CTableDesignProperty::RefuseProperties()
{
    if (m_strLoadedName.IsEmpty())
        return FALSE;
    const CString name = BoxText(IDC_TW_TD_TABLE_NAME);
    const CString owner = BoxText(IDC_TW_TD_TABLE_OWNER);
    CString refusal;
    UINT box = IDC_TW_TD_TABLE_NAME;
    // The first refusal wins; `box` is the control to focus.
    if (name.IsEmpty())
        refusal = "The table needs a name: type it in Table Name.";
    else if (name != m_strLoadedName && name.CompareNoCase(m_strLoadedName) != 0) {
        // Another object of the owner may hold the name already.
        SQLDMO::_QueryResultsPtr found = TdDatabaseOf(this)->ExecuteWithResults(
            (LPCTSTR)("select count(*) from sysobjects where name = " + SqlQuoteLiteral(name) +
                      " and uid = user_id(" + SqlQuoteLiteral(m_strLoadedOwner) + ")"));
        // A name differing from the loaded one only in case is not looked up; any count above zero
        // refuses.
        if (found->GetRows() > 0 && found->GetColumnLong(1, 1) != 0)
            refusal = "There is already an object named '" + name + "' owned by " + m_strLoadedOwner +
                      ": choose another name for the table.";
    }
    if (refusal.IsEmpty() && owner.CompareNoCase(m_strLoadedOwner) != 0) {
        box = IDC_TW_TD_TABLE_OWNER;
        const HWND owners = ::GetDlgItem(GetSafeHwnd(), IDC_TW_TD_TABLE_OWNER);
        // A changed owner must be listed, matched without case.
        if (owner.IsEmpty() ||
            ::SendMessage(owners, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCTSTR)owner) == CB_ERR)
            refusal = "There is no user '" + owner + "' in the database to own the table: choose one from the Owner list.";
    }
    for (UINT id : {IDC_TW_TD_TABLE_FILEGROUP, IDC_TW_TD_TABLE_TEXTFILEGROUP}) {
        const CString group = BoxText(id);
        // Any group other than the loaded one is refused, with its own message for a group the
        // database lacks.
        if (!refusal.IsEmpty() || group.CompareNoCase(m_strLoadedGroup) == 0)
            continue;
        box = id;
        if (!GroupListed(id, group))
            refusal = "The database has no file group '" + group + "': the table stays in " + m_strLoadedGroup + ".";
        else
            refusal = "The designer does not move a table to another file group: the table stays in " +
                      m_strLoadedGroup + ".";
    }
    if (refusal.IsEmpty())
        return FALSE;
    // The page comes to the front with the box to mend.
    if (CTableView* pView = CTableView::FromChild(this)) {
        CKtvPTabWnd& tabs = pView->GetTabControl();
        for (int i = 0; i < tabs.GetTabsNum(); ++i)
            if (tabs.GetTabWnd(i) == this && tabs.GetActiveTab() != i)
                tabs.SetActiveTab(i);
    }
    AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* pBox = GetDlgItem((int)box))
        pBox->SetFocus();
    // TRUE once the refusal is shown and its box focused.
    return TRUE;
}

CString CTableDesignProperty::TypedNewName()
{
    CTableView* pView = CTableView::FromChild(this);
    // Only a new table's typed name counts; otherwise empty.
    if (pView == nullptr || !pView->m_bNewTable)
        return CString();
    return BoxText(IDC_TW_TD_TABLE_NAME);
}

void CTableDesignProperty::FocusNameBox()
{
    if (CTableView* pView = CTableView::FromChild(this)) {
        CKtvPTabWnd& tabs = pView->GetTabControl();
        for (int i = 0; i < tabs.GetTabsNum(); ++i)
            if (tabs.GetTabWnd(i) == this && tabs.GetActiveTab() != i)
                tabs.SetActiveTab(i);
    }
    if (CWnd* pBox = GetDlgItem(IDC_TW_TD_TABLE_NAME)) {
        pBox->SetFocus();
        // Start 0 and end -1 select the whole name, so typing replaces it.
        pBox->SendMessage(EM_SETSEL, 0, -1);
    }
}

CString CTableDesignProperty::BuildScript()
{
    SQLDMO::_TablePtr table = TdTableOf(this);
    CTableView* pView = CTableView::FromChild(this);
    if (pView == nullptr || GetSafeHwnd() == nullptr)
        return CString();
    // An existing table must be found to be described.
    if (!pView->m_bNewTable && (table == nullptr || !pView->m_bTableFound))
        return CString();
    CString typed;
    GetDlgItemText(IDC_TW_TD_TABLE_DESCRIPTION, typed);
    // An unchanged description writes nothing; the comparison is exact, untrimmed.
    if (typed == m_strLoadedDescription)
        return CString();
    // A new table is described under the owner it is made for and the name Save gives it.
    const CString owner = pView->m_bNewTable ? BoxText(IDC_TW_TD_TABLE_OWNER) : TdPageText(table->GetOwner());
    const CString name = pView->m_bNewTable ? pView->TableTitle() : TdPageText(table->GetName());
    // An empty owner falls back to dbo.
    const CString place = "'user', " + SqlQuoteLiteral(owner.IsEmpty() ? CString("dbo") : owner) + ", 'table', " +
                          SqlQuoteLiteral(name);
    // Cleared text drops the property.
    if (typed.IsEmpty())
        return "EXEC sp_dropextendedproperty 'MS_Description', " + place + ";\r\n";
    // Line ends become CRLF, as in a trigger's text.
    CString text = typed;
    text.Replace("\r\n", "\n");
    text.Replace("\n", "\r\n");
    // Update when a description was there when read, add otherwise; the text goes as a Unicode
    // literal.
    const CString statement = CString(m_bHasDescription ? "EXEC sp_updateextendedproperty" : "EXEC sp_addextendedproperty") +
                              " 'MS_Description', " + SqlQuoteUnicodeLiteral(text) + ", " + place + ";";
    // A description of several lines runs as one batch, its lines and all.
    if (text.Find("\r\n") >= 0)
        return "GO\r\n" + statement + "\r\nGO\r\n";
    return statement + "\r\n";
}

// --- SQL text -------------------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTableDesignSQLText, CFormView)

BEGIN_MESSAGE_MAP(CTableDesignSQLText, CFormView)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CTableDesignSQLText::CTableDesignSQLText() : CFormView(IDD_TW_TD_SQLTEXT) {}

void CTableDesignSQLText::OnInitialUpdate()
{
    CFormView::OnInitialUpdate();
    // The editor is made once; a later update only reloads the script.
    if (!m_bEditorReady) {
        CRect frame;
        if (CWnd* pFrame = GetDlgItem(IDC_TW_TD_SQLTEXT_FRAME)) {
            pFrame->GetWindowRect(frame);
            ScreenToClient(frame);
            // The editor takes the frame's place: left shown, the frame's
            // black edge would be drawn or not over the editor's as the two
            // happen to repaint.
            pFrame->ShowWindow(SW_HIDE);
        }
        // The editor's id is one above the frame's.
        if (m_wndEditor.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, frame, this, IDC_TW_TD_SQLTEXT_FRAME + 1)) {
            tw::app::LoadEditorSettings(m_wndEditor, SQLED_SETTINGS_FILE);
            // Read-only once its settings are loaded.
            m_wndEditor.m_bReadOnly = TRUE;
            m_bEditorReady = TRUE;
            CRect client;
            GetClientRect(client);
            // Sized now, since OnSize did nothing while the editor was not ready.
            OnSize(SIZE_RESTORED, client.Width(), client.Height());
        }
    }
    // Runs on every initial update, so the server's script is read again each time.
    ReloadScript();
}

void CTableDesignSQLText::ReloadScript()
{
    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    // Emptied first: a new table, one not found or a failure shows no script.
    m_strTableScript.Empty();
    if (pFrame != nullptr && TdTableOf(this) != nullptr && TdTableFound(this)) {
        try {
            m_strTableScript = TdPageText(TdTableOf(this)->Script());
        } catch (const _com_error& error) {
            TdReportComError(error);
        }
    }
    // Shown with no pending changes.
    ShowChanges(CString());
}

void CTableDesignSQLText::ShowChanges(const CString& changes)
{
    // Nothing before the editor is made.
    if (!m_bEditorReady)
        return;
    CString text = m_strTableScript;
    // Pending changes follow the server's script under a heading line.
    if (!changes.IsEmpty())
        text += "\r\n-- Changes not saved yet\r\n" + changes;
    // Read-only is lifted only for SetText and set again, so the user still cannot type.
    m_wndEditor.m_bReadOnly = FALSE;
    m_wndEditor.SetText(text);
    m_wndEditor.m_bReadOnly = TRUE;
}

void CTableDesignSQLText::OnSize(UINT nType, int cx, int cy)
{
    CFormView::OnSize(nType, cx, cy);
    if (!m_bEditorReady)
        return;
    CRect client;
    GetClientRect(client);
    // Frame and editor both fill the client area.
    if (CWnd* pFrame = GetDlgItem(IDC_TW_TD_SQLTEXT_FRAME))
        pFrame->MoveWindow(client.left, client.top, client.Width(), client.Height(), TRUE);
    m_wndEditor.MoveWindow(client.left, client.top, client.Width(), client.Height(), TRUE);
}
