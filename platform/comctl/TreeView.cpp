/*
 * Implements a tree view control whose items are heap-allocated Item nodes under a hidden root_,
 * with each item's handle being its own pointer, accepted only while the pointer is in live_.
 * Window messages enter through Handle, which dispatches to insertion, deletion, expansion,
 * selection, label editing, mouse and keyboard input, scrolling and painting. The rows on screen
 * come from a flattened list of shown items that Visible rebuilds only after InvalidateLayout
 * marks it stale. Row index times RowHeight gives pixels, and top_ and left_ hold the vertical row
 * offset and horizontal pixel offset. Every parent notification can run parent code that deletes
 * items, so methods check live_ again after each one before touching an item.
 */
#include "platform/comctl/TreeView.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/comctl/ControlClasses.h"
#include "platform/comctl/ControlPaint.h"
#include "platform/win32/kernel/ProcessClock.h"

namespace tw::comctl {

namespace detail_tree {
// Key passed with every message to tw::ObjectWindowProc in TreeViewProc.
constexpr const char* kTreeProp = "tw.comctl.treeview";
constexpr int kTreeLabelPadding = 2;
// Side of the expand button square in pixels; with the centre arithmetic in PaintLinesAndButton
// the box spans centre-4 up to centre+5 exclusive.
constexpr int kTreeButtonSize = 9;
// If more than this many milliseconds pass between typed characters, OnChar starts a new search
// prefix.
constexpr unsigned kTreeSearchResetMs = 1000;
// Size of the buffer lent to the parent for callback text, terminator included.
constexpr int kTreeTextBuffer = 260;
// Timer id for the delayed label edit that a second click on the selected label starts.
constexpr UINT_PTR kTreeEditTimer = 1;

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    // A text shorter than the prefix can never match; "Folder" against "fol" matches, and "Fo"
    // against "fol" does not.
    return text.size() >= prefix.size() && strncasecmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

// Draws only vertical or horizontal lines, setting every second pixel from the smaller coordinate
// up to but not including the larger one; (5,0)-(5,6) sets y = 0, 2, 4. If x1 differs from x2, the
// line is drawn horizontally at y1, and y2 is ignored.
void DottedLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour)
{
    if (x1 == x2) {
        for (int y = std::min(y1, y2); y < std::max(y1, y2); y += 2)
            SetPixelV(dc, x1, y, colour);
    } else {
        for (int x = std::min(x1, x2); x < std::max(x1, x2); x += 2)
            SetPixelV(dc, x, y1, colour);
    }
}
}  // namespace detail_tree

using namespace detail_tree;

TreeView::TreeView(HWND hwnd) : hwnd_(hwnd)
{
    // root_ is never put into live_, so FromHandle can never return it and GetNext never exposes
    // it.
    root_.state = TVIS_EXPANDED;
}

TreeView::~TreeView()
{
    // Any open label edit is closed before the items it could refer to are freed.
    editor_.End(false);
    // Iterates a copy, because each DeleteItem call detaches its item from root_.children. No
    // notifications go out while the control is destroyed.
    for (Item* child : std::vector<Item*>(root_.children))
        DeleteItem(child, false);
}

// ---------------------------------------------------------------------------------------------
// The item tree

TreeView::Item* TreeView::FromHandle(HTREEITEM handle) const
{
    // Handles are Item pointers. A pointer not found in live_, whether deleted or never issued,
    // yields nullptr instead of being dereferenced.
    auto* item = reinterpret_cast<Item*>(handle);
    return live_.count(item) ? item : nullptr;
}

std::vector<TreeView::Item*>& TreeView::Siblings(Item* item)
{
    // Needs item->parent to be set, which Insert does for each item.
    return item->parent->children;
}

size_t TreeView::Position(Item* item)
{
    // positionHint caches the last known index. If siblings[hint] is still the item, no search is
    // needed. After an insert in front of it, siblings[hint] holds another item, so the list is
    // searched and the hint is corrected. An item not found yields siblings.size().
    auto& siblings = Siblings(item);
    if (item->positionHint < siblings.size() && siblings[item->positionHint] == item)
        return item->positionHint;
    const auto it = std::find(siblings.begin(), siblings.end(), item);
    item->positionHint = static_cast<size_t>(it - siblings.begin());
    return item->positionHint;
}

TreeView::Item* TreeView::NextSibling(Item* item)
{
    auto& siblings = Siblings(item);
    const size_t position = Position(item);
    if (position + 1 >= siblings.size())
        return nullptr;
    Item* next = siblings[position + 1];
    // Seeding the neighbour's hint keeps a walk by NextSibling at constant cost per step.
    next->positionHint = position + 1;
    return next;
}

TreeView::Item* TreeView::PrevSibling(Item* item)
{
    auto& siblings = Siblings(item);
    const size_t position = Position(item);
    // position >= size covers an item that Position could not find among its siblings.
    if (position == 0 || position >= siblings.size())
        return nullptr;
    Item* previous = siblings[position - 1];
    previous->positionHint = position - 1;
    return previous;
}

int TreeView::Level(const Item* item) const
{
    // Top-level items are level 0 and their children level 1. The loop stops at root_ or at a
    // missing parent.
    int level = 0;
    for (const Item* p = item->parent; p && p != &root_; p = p->parent)
        ++level;
    return level;
}

TreeView::Item* TreeView::Insert(const TVINSERTSTRUCT& insert)
{
    // A null or TVI_ROOT parent means top level; any other handle must be live, or insertion fails
    // with nullptr.
    Item* parent = insert.hParent == TVI_ROOT || !insert.hParent ? &root_ : FromHandle(insert.hParent);
    if (!parent)
        return nullptr;
    auto item = std::make_unique<Item>();
    item->parent = parent;
    // Store runs before the item is in live_, so it skips the redraw and scroll bar update it does
    // for shown items.
    Store(item.get(), insert.item);
    Item* raw = item.release();
    auto& children = parent->children;
    auto where = children.end();
    if (insert.hInsertAfter == TVI_FIRST) {
        where = children.begin();
    } else if (insert.hInsertAfter == TVI_SORT) {
        // Only stored text is compared, so a callback label sorts as empty. The new item goes
        // before the first sibling whose text sorts after it, ignoring case, so equal texts land
        // after existing ones: "banana" goes between "apple" and "Cherry".
        const std::string text = raw->text;
        where = std::find_if(children.begin(), children.end(),
                             [&](Item* other) { return strcasecmp(TextOf(other).c_str(), text.c_str()) > 0; });
    } else if (insert.hInsertAfter != TVI_LAST) {
        Item* after = FromHandle(insert.hInsertAfter);
        auto it = std::find(children.begin(), children.end(), after);
        if (it != children.end())
            where = it + 1;  // an item that is no sibling puts the new one last
    }
    // Siblings after the insertion point keep stale hints, which Position corrects when next
    // asked.
    raw->positionHint = static_cast<size_t>(where - children.begin());
    children.insert(where, raw);
    // Membership in live_ is what makes the returned handle valid for FromHandle.
    live_.insert(raw);
    InvalidateLayout();
    return raw;
}

void TreeView::DeleteItem(Item* item, bool notify, bool bDetach)
{
    // The children go in order; none is taken out of the list one by one,
    // which would move the rest of a long list for each.
    const std::vector<Item*> children = std::move(item->children);
    item->children.clear();
    // Children pass bDetach false because their list has already been moved out of the item.
    for (Item* child : children)
        DeleteItem(child, notify, false);
    if (notify)
        NotifyTree(TVN_DELETEITEM, 0, item, nullptr);
    if (bDetach) {
        auto& siblings = Siblings(item);
        const size_t position = Position(item);
        if (position < siblings.size())
            siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(position));
    }
    // Every member that may point at the item is cleared, so none is left pointing at freed memory
    // after the delete below.
    live_.erase(item);
    if (dropHighlight_ == item)
        dropHighlight_ = nullptr;
    if (selected_ == item)
        selected_ = nullptr;
    if (pressed_ == item)
        pressed_ = nullptr;
    if (pendingEdit_ == item)
        pendingEdit_ = nullptr;
    if (editing_ == item) {
        editing_ = nullptr;
        editor_.End(false);
    }
    delete item;
}

bool TreeView::Delete(HTREEITEM handle)
{
    // A null or TVI_ROOT handle empties the whole tree, sends TVN_DELETEITEM for each item, and
    // scrolls back to the top.
    if (!handle || handle == TVI_ROOT) {
        selected_ = nullptr;
        const std::vector<Item*> children = std::move(root_.children);
        root_.children.clear();
        for (Item* child : children)
            DeleteItem(child, true, false);
        top_ = 0;
        InvalidateLayout();
        return true;
    }
    Item* item = FromHandle(handle);
    if (!item)
        return false;
    // A selection inside the deleted branch moves to a neighbour first.
    bool selectionInside = false;
    // Walks from the selection up through its ancestors; the flag is set if the selection is the
    // deleted item itself or lies below it.
    for (Item* p = selected_; p; p = p->parent)
        selectionInside = selectionInside || p == item;
    // The neighbour is chosen as the next sibling, then the previous sibling, then the parent
    // unless that is root_. Select notifies the parent before the branch goes.
    if (selectionInside) {
        Item* next = NextSibling(item);
        if (!next)
            next = PrevSibling(item);
        if (!next && item->parent != &root_)
            next = item->parent;
        selected_ = nullptr;
        if (next)
            Select(next, TVC_UNKNOWN);
        else
            selected_ = nullptr;
    }
    DeleteItem(item, true);
    InvalidateLayout();
    return true;
}

bool TreeView::HasChildren(Item& item)
{
    // Real children always count. Only a childless item consults cChildren, either stored or asked
    // of the parent.
    if (!item.children.empty())
        return true;
    if (item.childrenFlag == I_CHILDRENCALLBACK) {
        NMTVDISPINFO info{};
        FillNotifyItem(&item, info.item, TVIF_CHILDREN);
        Notify(TVN_GETDISPINFO, &info.hdr);
        // With TVIF_DI_SETITEM the parent's answer is stored as 1 or 0, so it is not asked again
        // for this item.
        if (info.item.mask & TVIF_DI_SETITEM)
            item.childrenFlag = info.item.cChildren ? 1 : 0;
        return info.item.cChildren != 0;
    }
    return item.childrenFlag > 0;
}

void TreeView::SortChildren(Item* parent, PFNTVCOMPARE compare, LPARAM lParamSort, bool recurse)
{
    auto& children = parent->children;
    // stable_sort keeps items that compare equal in their previous order. The callback compares
    // lParam values; without one, labels are compared ignoring case.
    if (compare) {
        std::stable_sort(children.begin(), children.end(),
                         [&](Item* a, Item* b) { return compare(a->lParam, b->lParam, lParamSort) < 0; });
    } else {
        std::stable_sort(children.begin(), children.end(),
                         [&](Item* a, Item* b) { return strcasecmp(TextOf(a).c_str(), TextOf(b).c_str()) < 0; });
    }
    // Recursion sorts every level of the subtree, including collapsed branches.
    if (recurse) {
        for (Item* child : children)
            SortChildren(child, compare, lParamSort, true);
    }
    InvalidateLayout();
}

HTREEITEM TreeView::GetNext(UINT code, Item* item)
{
    // Visible() is computed up front, so GetNext may rebuild the shown list even for codes that do
    // not use it.
    const std::vector<Item*>& visible = Visible();
    switch (code) {
    case TVGN_ROOT:
        return root_.children.empty() ? nullptr : HandleOf(root_.children.front());
    case TVGN_CARET:
        return HandleOf(selected_);
    case TVGN_DROPHILITE:
        return HandleOf(dropHighlight_);
    case TVGN_FIRSTVISIBLE:
        // The first visible item is the row at the top_ offset, not the first item of the tree.
        return top_ < int(visible.size()) ? HandleOf(visible[size_t(top_)]) : nullptr;
    case TVGN_LASTVISIBLE:
        return visible.empty() ? nullptr : HandleOf(visible.back());
    default:
        break;
    }
    if (!item)
        return nullptr;
    switch (code) {
    case TVGN_NEXT:
        return HandleOf(NextSibling(item));
    case TVGN_PREVIOUS:
        return HandleOf(PrevSibling(item));
    case TVGN_PARENT:
        // Top-level items report no parent, so root_ is never handed out as a handle.
        return item->parent == &root_ ? nullptr : HandleOf(item->parent);
    case TVGN_CHILD:
        return item->children.empty() ? nullptr : HandleOf(item->children.front());
    case TVGN_NEXTVISIBLE: {
        const int index = VisibleIndex(item);
        return index >= 0 && index + 1 < int(visible.size()) ? HandleOf(visible[size_t(index + 1)]) : nullptr;
    }
    case TVGN_PREVIOUSVISIBLE: {
        const int index = VisibleIndex(item);
        return index > 0 ? HandleOf(visible[size_t(index - 1)]) : nullptr;
    }
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Item data

void TreeView::Store(Item* item, const TVITEM& from)
{
    if (from.mask & TVIF_TEXT) {
        // LPSTR_TEXTCALLBACK marks a label the parent supplies on demand; a null pszText is stored
        // as empty text.
        item->textCallback = from.pszText == LPSTR_TEXTCALLBACK;
        item->text = !item->textCallback && from.pszText ? from.pszText : "";
        // -1 forces LabelWidth to measure again.
        item->labelWidth = -1;
        // A shown entry's new text may change how far the entries reach sideways.
        if (live_.count(item)) {
            InvalidateRect(hwnd_, nullptr, TRUE);
            UpdateScrollBar();
        }
    }
    if (from.mask & TVIF_IMAGE)
        item->image = from.iImage;
    if (from.mask & TVIF_SELECTEDIMAGE)
        item->selectedImage = from.iSelectedImage;
    if (from.mask & TVIF_CHILDREN)
        item->childrenFlag = from.cChildren;
    if (from.mask & TVIF_PARAM)
        item->lParam = from.lParam;
    if (from.mask & TVIF_STATE) {
        // Selection and expansion are the control's to change.
        const UINT mask = from.stateMask & ~(TVIS_SELECTED | TVIS_EXPANDED | TVIS_DROPHILITED);
        // Only bits in the filtered mask change: a mask of TVIS_BOLD with state 0 clears bold and
        // keeps every other bit.
        item->state = (item->state & ~mask) | (from.state & mask);
        // The expanded bit is applied directly here, with no TVN_ITEMEXPANDING or TVN_ITEMEXPANDED
        // notification, unlike Expand.
        if (from.stateMask & TVIS_EXPANDED) {
            item->state = (item->state & ~TVIS_EXPANDED) | (from.state & TVIS_EXPANDED);
            InvalidateLayout();
        }
        // The drop highlight goes through SetDropHighlight so at most one item carries it.
        // Clearing the flag on an item that is not the highlighted one leaves the current
        // highlight in place.
        if ((from.stateMask & TVIS_DROPHILITED) && live_.count(item))
            SetDropHighlight((from.state & TVIS_DROPHILITED) ? item : (dropHighlight_ == item ? nullptr
                                                                                              : dropHighlight_));
    }
}

void TreeView::FillNotifyItem(Item* item, TVITEM& out, UINT mask)
{
    out.mask = mask;
    out.hItem = HandleOf(item);
    // A null item gives 0 in every item field; hItem comes from HandleOf.
    out.state = item ? item->state : 0;
    out.stateMask = 0xFFFF;
    out.lParam = item ? item->lParam : 0;
    out.iImage = item ? item->image : 0;
    out.iSelectedImage = item ? item->selectedImage : 0;
    out.cChildren = item ? item->childrenFlag : 0;
}

std::string TreeView::TextOf(Item* item)
{
    // Stored text is returned directly; a callback label is asked of the parent through
    // TVN_GETDISPINFO with a local buffer.
    if (!item->textCallback)
        return item->text;
    char buffer[kTreeTextBuffer] = {};
    NMTVDISPINFO info{};
    FillNotifyItem(item, info.item, TVIF_TEXT);
    info.item.pszText = buffer;
    info.item.cchTextMax = kTreeTextBuffer;
    Notify(TVN_GETDISPINFO, &info.hdr);
    // The parent may write into the buffer or point pszText at text of its own; a null or callback
    // answer becomes empty text.
    std::string text = info.item.pszText && info.item.pszText != LPSTR_TEXTCALLBACK ? info.item.pszText : "";
    // TVIF_DI_SETITEM makes the answer permanent: the label stops being a callback and its cached
    // width is reset.
    if (info.item.mask & TVIF_DI_SETITEM) {
        item->textCallback = false;
        item->text = text;
        item->labelWidth = -1;
    }
    return text;
}

int TreeView::ImageOf(Item* item, bool selected)
{
    // Same pattern as TextOf: a stored index is returned, and I_IMAGECALLBACK asks the parent,
    // caching only under TVIF_DI_SETITEM.
    const int image = selected ? item->selectedImage : item->image;
    if (image != I_IMAGECALLBACK)
        return image;
    NMTVDISPINFO info{};
    FillNotifyItem(item, info.item, selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE);
    Notify(TVN_GETDISPINFO, &info.hdr);
    const int answer = selected ? info.item.iSelectedImage : info.item.iImage;
    if (info.item.mask & TVIF_DI_SETITEM)
        (selected ? item->selectedImage : item->image) = answer;
    return answer;
}

bool TreeView::GetItem(TVITEM* out)
{
    // A null TVITEM or a handle not in live_ fails before any field is written.
    Item* item = out ? FromHandle(out->hItem) : nullptr;
    if (!item)
        return false;
    // Text is copied only when the caller gave a buffer with room for at least the terminator.
    if ((out->mask & TVIF_TEXT) && out->pszText && out->cchTextMax > 0) {
        const std::string text = TextOf(item);
        // Text is cut to cchTextMax-1 characters: cchTextMax 4 and text "hello" yield "hel".
        const size_t count = std::min(text.size(), size_t(out->cchTextMax - 1));
        std::memcpy(out->pszText, text.data(), count);
        out->pszText[count] = '\0';
    }
    if (out->mask & TVIF_IMAGE)
        out->iImage = ImageOf(item, false);
    if (out->mask & TVIF_SELECTEDIMAGE)
        out->iSelectedImage = ImageOf(item, true);
    if (out->mask & TVIF_CHILDREN)
        out->cChildren = item->childrenFlag == I_CHILDRENCALLBACK ? (HasChildren(*item) ? 1 : 0)
                                                                 : (item->children.empty() ? item->childrenFlag : 1);
    if (out->mask & TVIF_PARAM)
        out->lParam = item->lParam;
    if (out->mask & TVIF_STATE)
        out->state = item->state & out->stateMask;
    return true;
}

bool TreeView::SetItem(const TVITEM* in)
{
    Item* item = in ? FromHandle(in->hItem) : nullptr;
    if (!item)
        return false;
    Store(item, *in);
    // The whole window is repainted, since any field may change what is drawn.
    InvalidateRect(hwnd_, nullptr, TRUE);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Expansion and selection

bool TreeView::Expand(Item* item, UINT action, bool byUser)
{
    if (!item)
        return false;
    // The low bits name the action. Flags such as TVE_COLLAPSERESET lie outside TVE_ACTIONMASK and
    // are tested on action itself.
    const UINT kind = action & TVE_ACTIONMASK;
    const bool expanded = (item->state & TVIS_EXPANDED) != 0;
    const bool wantExpanded = kind == TVE_EXPAND || (kind == TVE_TOGGLE && !expanded);
    // An action of 0, or an item without children, changes nothing and sends no notification.
    if (kind == 0 || !HasChildren(*item))
        return false;
    // Already in the wanted state: nothing happens unless a reset was asked for.
    if (wantExpanded == expanded && !(action & TVE_COLLAPSERESET))
        return false;
    // Messages notify only until the item has once been expanded; the user always.
    const bool notify = byUser || !(item->state & TVIS_EXPANDEDONCE) || (action & TVE_COLLAPSERESET);
    const UINT notifyAction = wantExpanded ? TVE_EXPAND : TVE_COLLAPSE;
    // A nonzero answer to TVN_ITEMEXPANDING vetoes the change.
    if (notify && NotifyTree(TVN_ITEMEXPANDING, notifyAction, nullptr, item))
        return false;
    if (!live_.count(item))
        return false;  // the parent deleted it while asked
    if (wantExpanded) {
        item->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    } else {
        item->state &= ~TVIS_EXPANDED;
        // A selection that the collapse hides moves up to the collapsed item.
        bool selectionInside = false;
        // Starts at the selection's parent, so a selected item that collapses keeps its selection;
        // only selections strictly below it move.
        for (Item* p = selected_ ? selected_->parent : nullptr; p; p = p->parent)
            selectionInside = selectionInside || p == item;
        // A reset deletes the children, notifying for each, and clears EXPANDEDONCE so the next
        // expand by message notifies again.
        if (action & TVE_COLLAPSERESET) {
            item->state &= ~TVIS_EXPANDEDONCE;
            // Iterates a copy because DeleteItem erases each child from item->children.
            for (Item* child : std::vector<Item*>(item->children))
                DeleteItem(child, true);
        }
        if (selectionInside)
            Select(item, byUser ? TVC_BYKEYBOARD : TVC_UNKNOWN);
    }
    InvalidateLayout();
    if (notify)
        NotifyTree(TVN_ITEMEXPANDED, notifyAction, nullptr, item);
    return true;
}

bool TreeView::Select(Item* item, UINT cause)
{
    // Selecting the current item succeeds without notifications. A null item is allowed and clears
    // the selection.
    if (item == selected_)
        return true;
    // A nonzero answer to TVN_SELCHANGING keeps the old selection.
    if (NotifyTree(TVN_SELCHANGING, cause, selected_, item))
        return false;
    if (item && !live_.count(item))
        return false;  // the parent deleted it while asked
    Item* old = selected_;
    if (old && live_.count(old))
        old->state &= ~TVIS_SELECTED;
    selected_ = item;
    if (item)
        item->state |= TVIS_SELECTED;
    if (item)
        EnsureVisible(item);
    InvalidateRect(hwnd_, nullptr, TRUE);
    if (item && !live_.count(item))
        return false;  // a parent opened on the way deleted it
    // The old item is reported only if it survived the notifications above.
    NotifyTree(TVN_SELCHANGED, cause, old && live_.count(old) ? old : nullptr, item);
    return true;
}

bool TreeView::SetDropHighlight(Item* item)
{
    // Clears the flag on the previous holder, unless it was deleted. A null item simply removes
    // the highlight, and the call always reports success.
    if (dropHighlight_ && live_.count(dropHighlight_))
        dropHighlight_->state &= ~TVIS_DROPHILITED;
    dropHighlight_ = item;
    if (item)
        item->state |= TVIS_DROPHILITED;
    InvalidateRect(hwnd_, nullptr, TRUE);
    return true;
}

void TreeView::EnsureVisible(Item* item)
{
    // The parent may delete items while asked to open one of the ancestors:
    // the chain is taken first, and each step checks what is still there.
    std::vector<Item*> ancestors;
    // The ancestors are collected from the nearest parent up to the top level, and are expanded in
    // that order.
    for (Item* p = item->parent; p && p != &root_; p = p->parent)
        ancestors.push_back(p);
    for (Item* p : ancestors) {
        if (!live_.count(item) || !live_.count(p))
            return;
        if (!(p->state & TVIS_EXPANDED))
            Expand(p, TVE_EXPAND, false);
    }
    if (!live_.count(item))
        return;
    const int index = VisibleIndex(item);
    if (index < 0)
        return;
    // Scrolls only when needed. Above the page, the item becomes the top row; below it, the item
    // becomes the last full row: top_ 0, 5 page rows, index 7 gives SetTop(3).
    if (index < top_)
        SetTop(index);
    else if (index >= top_ + PageRows())
        SetTop(index - PageRows() + 1);
}

// ---------------------------------------------------------------------------------------------
// Layout

void TreeView::InvalidateLayout()
{
    // UpdateScrollBar calls Visible(), so the list is usually rebuilt right away, unless the
    // scroll bar is skipped by TVS_NOSCROLL or while redraw is off.
    visibleDirty_ = true;
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateScrollBar();
}

// Builds a preorder list of shown items. With top-level A and B, and A expanded over A1 and A2,
// the list is A, A1, A2, B. Children of collapsed items are left out.
const std::vector<TreeView::Item*>& TreeView::Visible()
{
    if (!visibleDirty_)
        return visible_;
    visible_.clear();
    // Children are pushed in reverse so that the first child is popped first.
    std::vector<Item*> stack(root_.children.rbegin(), root_.children.rend());
    while (!stack.empty()) {
        Item* item = stack.back();
        stack.pop_back();
        visible_.push_back(item);
        if (item->state & TVIS_EXPANDED)
            stack.insert(stack.end(), item->children.rbegin(), item->children.rend());
    }
    visibleDirty_ = false;
    return visible_;
}

int TreeView::VisibleIndex(Item* item)
{
    // Linear search; an item under a collapsed ancestor is not in the list and gives -1.
    const auto& visible = Visible();
    auto it = std::find(visible.begin(), visible.end(), item);
    return it == visible.end() ? -1 : int(it - visible.begin());
}

int TreeView::RowHeight() const
{
    // A positive itemHeight_ set by TVM_SETITEMHEIGHT overrides the computed height.
    if (itemHeight_ > 0)
        return itemHeight_;
    const TEXTMETRIC tm = ControlTextDc(hwnd_, font_).Metrics();
    // The font height plus 3, raised to an icon's height plus 1: a 13-pixel font gives 16, and
    // 16-pixel icons raise it to 17.
    int height = tm.tmHeight + 3;
    int cx = 0, cy = 0;
    if (images_ && ImageList_GetIconSize(images_, &cx, &cy))
        height = std::max(height, cy + 1);
    if (stateImages_ && ImageList_GetIconSize(stateImages_, &cx, &cy))
        height = std::max(height, cy + 1);
    return height;
}

int TreeView::PageRows() const
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    // Whole rows only, never fewer than 1: a 100-pixel client with 17-pixel rows gives 5, and the
    // partly shown sixth row is not counted.
    return std::max(1, int(client.bottom / RowHeight()));
}

int TreeView::ItemLeft(Item* item) const
{
    // With lines at root, top-level items get their own column for lines and buttons, so
    // everything shifts right by one indent.
    const bool rootColumn = (Style() & TVS_LINESATROOT) && (Style() & (TVS_HASLINES | TVS_HASBUTTONS));
    // Indent 19, level 2, with a root column: 19 * 3 = 57, minus the horizontal scroll offset.
    return indent_ * (Level(item) + (rootColumn ? 1 : 0)) - left_;
}

int TreeView::LabelWidth(Item* item)
{
    // The cached width stays valid only while the label is stored text and no WM_SETFONT has
    // bumped fontChanges_ since it was measured.
    if (!item->textCallback && item->labelWidth >= 0 && item->labelFont == fontChanges_)
        return item->labelWidth;
    const std::string text = TextOf(item);
    const SIZE size = ControlTextDc(hwnd_, font_).Extent(text);
    const int width = size.cx + 2 * kTreeLabelPadding;
    // A label the parent supplies may change at any time: it is measured each time.
    if (!item->textCallback) {
        item->labelWidth = width;
        item->labelFont = fontChanges_;
    }
    return width;
}

int TreeView::LabelLeft(Item* item) const
{
    int x = ItemLeft(item);
    int cx = 0, cy = 0;
    // The state image takes room only when the item has state image bits. The normal image adds
    // its width plus a 1-pixel gap, as in HitTest and PaintItem.
    if (stateImages_ && (item->state & TVIS_STATEIMAGEMASK) && ImageList_GetIconSize(stateImages_, &cx, &cy))
        x += cx;
    if (images_ && ImageList_GetIconSize(images_, &cx, &cy))
        x += cx + 1;
    return x;
}

bool TreeView::ItemRect(Item* item, bool textOnly, RECT& rect)
{
    const int index = VisibleIndex(item);
    if (index < 0)
        return false;
    RECT client{};
    GetClientRect(hwnd_, &client);
    // Rows above top_ get a negative top; the rectangle is still returned for them.
    const int top = (index - top_) * RowHeight();
    rect = RECT{0, top, client.right, top + RowHeight()};
    if (!textOnly)
        return true;
    rect.left = LabelLeft(item);
    rect.right = rect.left + LabelWidth(item);
    return true;
}

TreeView::Item* TreeView::HitTest(POINT point, UINT& flags)
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    flags = 0;
    // Points outside the client area combine flags, so (-5,-5) gives TVHT_TOLEFT | TVHT_ABOVE and
    // no item.
    if (point.x < 0)
        flags |= TVHT_TOLEFT;
    else if (point.x >= client.right)
        flags |= TVHT_TORIGHT;
    if (point.y < 0)
        flags |= TVHT_ABOVE;
    else if (point.y >= client.bottom)
        flags |= TVHT_BELOW;
    if (flags)
        return nullptr;
    // Integer division maps y to a row below top_: y 40 with 17-pixel rows is row 2 of the page.
    const int index = top_ + point.y / RowHeight();
    const auto& visible = Visible();
    if (index >= int(visible.size())) {
        flags = TVHT_NOWHERE;
        return nullptr;
    }
    Item* item = visible[size_t(index)];
    const int left = ItemLeft(item);
    int x = left;
    int cx = 0, cy = 0;
    if (point.x < left) {
        // The button counts only in the indent column just left of the item, and only where
        // PaintLinesAndButton draws one.
        const bool onButton = (Style() & TVS_HASBUTTONS) && point.x >= left - indent_ && HasChildren(*item) &&
                              (item->parent != &root_ || (Style() & TVS_LINESATROOT));
        flags = onButton ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
        return item;
    }
    if (stateImages_ && (item->state & TVIS_STATEIMAGEMASK) && ImageList_GetIconSize(stateImages_, &cx, &cy)) {
        if (point.x < x + cx) {
            flags = TVHT_ONITEMSTATEICON;
            return item;
        }
        x += cx;
    }
    if (images_ && ImageList_GetIconSize(images_, &cx, &cy)) {
        if (point.x < x + cx + 1) {
            flags = TVHT_ONITEMICON;
            return item;
        }
        x += cx + 1;
    }
    // Points past the label's end report TVHT_ONITEMRIGHT, which OnButtonDown accepts only with
    // full-row selection.
    flags = point.x < x + LabelWidth(item) ? TVHT_ONITEMLABEL : TVHT_ONITEMRIGHT;
    return item;
}

void TreeView::SetTop(int index)
{
    // The top row is clamped so the last page stays full: 20 shown items and 5 page rows allow
    // top_ 0 to 15.
    const int maxTop = std::max(0, int(Visible().size()) - PageRows());
    index = std::clamp(index, 0, maxTop);
    if (index == top_)
        return;
    top_ = index;
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateScrollBar();
}

void TreeView::UpdateScrollBar()
{
    if (Style() & TVS_NOSCROLL)
        return;
    // While redraw is off, the update is skipped and marked stale for WM_SETREDRAW to redo.
    scrollBarStale_ = redrawOff_;
    if (redrawOff_)
        return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // nMax is the last row index and nPage the page rows, so the thumb fills the bar once every
    // row fits.
    info.nMax = int(Visible().size()) - 1;
    info.nPage = UINT(PageRows());
    info.nPos = top_;
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
    if (Style() & TVS_NOHSCROLL)
        return;
    // An entry wider than the pane can be scrolled into view.
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int width = ContentWidth();
    // Shrinking content or widening the window pulls left_ back: content 300 wide in a 200-pixel
    // client allows 0 to 100.
    left_ = std::clamp(left_, 0, std::max(0, width - int(client.right)));
    info.nMax = width - 1;
    info.nPage = UINT(std::max<LONG>(client.right, 0));
    info.nPos = left_;
    SetScrollInfo(hwnd_, SB_HORZ, &info, TRUE);
}

int TreeView::ContentWidth()
{
    // Each shown label's right end, as ItemRect places it, without finding
    // each entry's row again.
    int width = 0;
    for (Item* item : Visible())
        width = std::max(width, LabelLeft(item) + LabelWidth(item) + left_);
    return width;
}

void TreeView::SetLeft(int x)
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    // Same clamp as in UpdateScrollBar, so the offset never passes the content's right end.
    x = std::clamp(x, 0, std::max(0, ContentWidth() - int(client.right)));
    if (x == left_)
        return;
    left_ = x;
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateScrollBar();
}

// Returns an unclamped target from the current position; SetTop and SetLeft clamp it.
int TreeView::ScrollTarget(int bar, UINT code, int pos, int line, int page, int end) const
{
    switch (code) {
    case SB_LINEUP:
        return pos - line;
    case SB_LINEDOWN:
        return pos + line;
    case SB_PAGEUP:
        return pos - page;
    case SB_PAGEDOWN:
        return pos + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(hwnd_, bar, &info);
        // Thumb codes read the tracking position straight from the scroll bar.
        return info.nTrackPos;
    }
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return end;
    default:
        return pos;
    }
}

void TreeView::OnHScroll(UINT code)
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    // SB_RIGHT shares its value with SB_BOTTOM, so only that code gets the content width as its
    // end. The line step is one indent, and the page is the client width.
    const int end = code == SB_RIGHT ? ContentWidth() : 0;
    SetLeft(ScrollTarget(SB_HORZ, code, left_, indent_, int(client.right), end));
}

void TreeView::OnVScroll(UINT code)
{
    // One row per line and a page of PageRows; SB_BOTTOM aims at the row count, which SetTop
    // clamps to the last full page.
    SetTop(ScrollTarget(SB_VERT, code, top_, 1, PageRows(), int(Visible().size())));
}

// ---------------------------------------------------------------------------------------------
// Input

void TreeView::OnKeyDown(UINT vk)
{
    NMTVKEYDOWN key{};
    key.wVKey = WORD(vk);
    // A nonzero answer to TVN_KEYDOWN skips all built-in key handling.
    if (Notify(TVN_KEYDOWN, &key.hdr))
        return;
    const auto& visible = Visible();
    if (visible.empty())
        return;
    // Without a selection the index is -1, so VK_DOWN selects row 0, as does VK_UP.
    const int index = selected_ ? VisibleIndex(selected_) : -1;
    auto selectAt = [&](int at) {
        // Reads Visible() afresh, because Select can expand ancestors and rebuild the list. The
        // index is clamped to existing rows.
        at = std::clamp(at, 0, int(Visible().size()) - 1);
        Select(Visible()[size_t(at)], TVC_BYKEYBOARD);
    };
    switch (vk) {
    case VK_UP:
        selectAt(index < 0 ? 0 : index - 1);
        break;
    case VK_DOWN:
        selectAt(index + 1);
        break;
    case VK_HOME:
        selectAt(0);
        break;
    case VK_END:
        selectAt(int(visible.size()) - 1);
        break;
    case VK_PRIOR:
        // Page keys move by one row less than a page: with 5 page rows, 4 rows.
        selectAt(index - (PageRows() - 1));
        break;
    case VK_NEXT:
        selectAt(index + (PageRows() - 1));
        break;
    case VK_LEFT:
        if (!selected_)
            break;
        // Left collapses an expanded item first; otherwise it moves to the parent, except at the
        // top level.
        if ((selected_->state & TVIS_EXPANDED) && HasChildren(*selected_))
            Expand(selected_, TVE_COLLAPSE, true);
        else if (selected_->parent != &root_)
            Select(selected_->parent, TVC_BYKEYBOARD);
        break;
    case VK_RIGHT:
        if (!selected_)
            break;
        // Right expands a collapsed item first; otherwise it moves to the first child, if the item
        // has real children.
        if (!(selected_->state & TVIS_EXPANDED) && HasChildren(*selected_))
            Expand(selected_, TVE_EXPAND, true);
        else if (!selected_->children.empty())
            Select(selected_->children.front(), TVC_BYKEYBOARD);
        break;
    case VK_ADD:
    case VK_OEM_PLUS:
        if (selected_)
            Expand(selected_, TVE_EXPAND, true);
        break;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
        if (selected_)
            Expand(selected_, TVE_COLLAPSE, true);
        break;
    case VK_MULTIPLY:
        if (selected_) {
            // Expands the whole subtree depth first. Children are read only after their parent
            // expanded, and only if the parent survived the notifications.
            std::vector<Item*> stack{selected_};
            while (!stack.empty()) {
                Item* item = stack.back();
                stack.pop_back();
                Expand(item, TVE_EXPAND, true);
                if (live_.count(item))
                    stack.insert(stack.end(), item->children.begin(), item->children.end());
            }
        }
        break;
    case VK_F2:
        if (selected_ && (Style() & TVS_EDITLABELS))
            EditLabel(selected_);
        break;
    case VK_RETURN:
        NotifySimple(NM_RETURN);
        break;
    default:
        break;
    }
}

void TreeView::OnChar(UINT ch)
{
    // "+", "-" and "*" were keys already; control characters search nothing.
    if (ch < ' ' || ch == '+' || ch == '-' || ch == '*')
        return;
    // Characters typed within a second of each other extend the search; a longer pause starts a
    // new prefix.
    const unsigned long long now = tw::ProcessClock::NowMs();
    if (now - lastChar_ > kTreeSearchResetMs)
        search_.clear();
    lastChar_ = now;
    search_ += char(ch);
    const auto& visible = Visible();
    if (visible.empty())
        return;
    const int start = selected_ ? VisibleIndex(selected_) : -1;
    // A new search starts after the selection; a longer prefix may stay on it.
    const int first = search_.size() == 1 ? start + 1 : std::max(start, 0);
    for (size_t n = 0; n < visible.size(); ++n) {
        // Wraps around the list: with 5 rows and a new search from the selection at 3, rows 4, 0,
        // 1, 2, 3 are tried in turn.
        Item* item = Visible()[(size_t(first) + n) % Visible().size()];
        if (StartsWithNoCase(TextOf(item), search_)) {
            Select(item, TVC_BYKEYBOARD);
            return;
        }
    }
}

void TreeView::OnButtonDown(POINT point, bool right)
{
    // Any open label edit ends before the click is handled.
    editor_.End(true);
    if (GetFocus() != hwnd_)
        SetFocus(hwnd_);
    UINT flags = 0;
    Item* item = HitTest(point, flags);
    if (!item)
        return;
    // A left press on the button toggles expansion at once, without capture or selection.
    if (!right && (flags & TVHT_ONITEMBUTTON)) {
        Expand(item, TVE_TOGGLE, true);
        return;
    }
    // TVHT_ONITEM covers the icon, label and state icon. Full-row selection extends this to the
    // area right of the label.
    const bool onItem = (flags & TVHT_ONITEM) || ((Style() & TVS_FULLROWSELECT) && (flags & TVHT_ONITEMRIGHT));
    if (!onItem)
        return;
    pressed_ = item;
    pressPoint_ = point;
    pressRight_ = right;
    // Remembers whether the item was already selected, so that OnButtonUp can start an edit on a
    // second click.
    pressedWasSelected_ = item == selected_;
    SetCapture(hwnd_);
    // A right press captures the mouse for a drag but does not move the selection.
    if (!right)
        Select(item, TVC_BYMOUSE);
}

void TreeView::OnMouseMove(POINT point, WPARAM keys)
{
    if (!pressed_ || !(keys & (MK_LBUTTON | MK_RBUTTON)))
        return;
    // No drag starts until the pointer has moved the system drag distance on either axis.
    if (std::abs(point.x - pressPoint_.x) < GetSystemMetrics(SM_CXDRAG) &&
        std::abs(point.y - pressPoint_.y) < GetSystemMetrics(SM_CYDRAG))
        return;
    Item* item = pressed_;
    pressed_ = nullptr;
    ReleaseCapture();
    // The press ends once a drag begins, so OnButtonUp no longer sees the item as pressed.
    if (!(Style() & TVS_DISABLEDRAGDROP))
        NotifyTree(pressRight_ ? TVN_BEGINRDRAG : TVN_BEGINDRAG, 0, nullptr, item, pressPoint_);
}

void TreeView::OnButtonUp(POINT point, bool right)
{
    Item* item = pressed_;
    const bool wasSelected = pressedWasSelected_;
    pressed_ = nullptr;
    if (GetCapture() == hwnd_)
        ReleaseCapture();
    if (right) {
        // As the system's tree does: a right click the parent leaves unhandled
        // asks for a context menu at the click, which goes up to the parent
        // unless the tree's own window procedure answers it.
        if (NotifySimple(NM_RCLICK) == 0 && IsWindow(hwnd_)) {
            POINT screen = point;
            ClientToScreen(hwnd_, &screen);
            SendMessage(hwnd_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd_), MAKELPARAM(screen.x, screen.y));
        }
        return;
    }
    // A nonzero answer to NM_CLICK stops any further handling, as does an item deleted meanwhile.
    if (NotifySimple(NM_CLICK) || !item || !live_.count(item))
        return;
    // A second click on the selected label starts editing it.
    UINT flags = 0;
    // Editing waits for the double-click time, so that a double-click can cancel it in
    // OnDoubleClick.
    if (wasSelected && (Style() & TVS_EDITLABELS) && HitTest(point, flags) == item && (flags & TVHT_ONITEMLABEL)) {
        pendingEdit_ = item;
        SetTimer(hwnd_, kTreeEditTimer, GetDoubleClickTime(), nullptr);
    }
}

void TreeView::OnDoubleClick(POINT point)
{
    // Cancels a pending edit, so a double-click toggles expansion instead of opening the editor.
    KillTimer(hwnd_, kTreeEditTimer);
    pendingEdit_ = nullptr;
    editor_.End(true);
    // A nonzero answer to NM_DBLCLK keeps the default toggle from happening.
    if (NotifySimple(NM_DBLCLK))
        return;
    UINT flags = 0;
    Item* item = HitTest(point, flags);
    if (item && (flags & (TVHT_ONITEM | TVHT_ONITEMBUTTON)))
        Expand(item, TVE_TOGGLE, true);
}

HWND TreeView::EditLabel(Item* item)
{
    // Only one edit at a time; a second request returns nullptr.
    if (!item || editor_.Active())
        return nullptr;
    if (item != selected_)
        Select(item, TVC_UNKNOWN);
    EnsureVisible(item);
    NMTVDISPINFO info{};
    FillNotifyItem(item, info.item, TVIF_HANDLE | TVIF_PARAM | TVIF_STATE | TVIF_TEXT);
    std::string text = TextOf(item);
    info.item.pszText = text.data();
    info.item.cchTextMax = int(text.size()) + 1;
    // A nonzero answer to TVN_BEGINLABELEDIT cancels the edit, as does the item's deletion during
    // the notification.
    if (Notify(TVN_BEGINLABELEDIT, &info.hdr) || !live_.count(item))
        return nullptr;
    RECT rect{};
    ItemRect(item, true, rect);
    RECT client{};
    GetClientRect(hwnd_, &client);
    // The editor is at least 20 pixels wider than the label and reaches to left+120 where the
    // client allows: a label from 10 to 50 in a 300-wide client gives max(70, 130) = 130.
    rect.right = std::max(rect.right + 20, std::min(int(client.right), int(rect.left + 120)));
    editing_ = item;
    // The callback carries the item; EndEdit checks live_ before using it.
    return editor_.Begin(hwnd_, rect, text, font_, [this, item](const char* edited) { EndEdit(item, edited); });
}

void TreeView::EndEdit(Item* item, const char* text)
{
    // editing_ is cleared first, so DeleteItem does not end the editor again during the
    // notification.
    editing_ = nullptr;
    if (!live_.count(item))
        return;
    std::string edited = text ? text : "";
    NMTVDISPINFO info{};
    FillNotifyItem(item, info.item, TVIF_HANDLE | TVIF_PARAM | TVIF_TEXT);
    // A null text means the edit was cancelled; the parent then receives a null pszText.
    info.item.pszText = text ? edited.data() : nullptr;
    info.item.cchTextMax = text ? int(edited.size()) + 1 : 0;
    const LRESULT accepted = Notify(TVN_ENDLABELEDIT, &info.hdr);
    // The new text is kept only if the parent answered nonzero and the item still exists; it
    // replaces any callback label.
    if (text && accepted && live_.count(item)) {
        item->textCallback = false;
        item->text = edited;
        item->labelWidth = -1;
        InvalidateRect(hwnd_, nullptr, TRUE);
        UpdateScrollBar();
    }
}

// ---------------------------------------------------------------------------------------------
// Notifications and painting

LRESULT TreeView::Notify(UINT code, NMHDR* header)
{
    // Every parent notification passes through here; callers read the return value as a veto or an
    // acceptance, as each code needs.
    return SendNotify(hwnd_, code, header);
}

LRESULT TreeView::NotifySimple(UINT code)
{
    NMHDR header{};
    return Notify(code, &header);
}

LRESULT TreeView::NotifyTree(UINT code, UINT action, Item* oldItem, Item* newItem, POINT pt)
{
    NMTREEVIEW nm{};
    nm.action = action;
    // Both items carry handle, lParam and state. An item given as null leaves its half of the
    // structure zeroed.
    const UINT mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    if (oldItem)
        FillNotifyItem(oldItem, nm.itemOld, mask);
    if (newItem)
        FillNotifyItem(newItem, nm.itemNew, mask);
    nm.ptDrag = pt;
    return Notify(code, &nm.hdr);
}

DWORD TreeView::CustomDraw(HDC dc, DWORD stage, Item* item, const RECT& rect, NMTVCUSTOMDRAW& info)
{
    info.nmcd.dwDrawStage = stage;
    info.nmcd.hdc = dc;
    info.nmcd.rc = rect;
    // dwItemSpec carries the item's handle; a null item means a whole-control stage.
    info.nmcd.dwItemSpec = reinterpret_cast<DWORD_PTR>(HandleOf(item));
    info.nmcd.lItemlParam = item ? item->lParam : 0;
    info.iLevel = item ? Level(item) : 0;
    return DWORD(Notify(NM_CUSTOMDRAW, &info.nmcd.hdr));
}

void TreeView::PaintLinesAndButton(HDC dc, Item* item, const RECT& row)
{
    const DWORD style = Style();
    const bool atRoot = item->parent == &root_;
    if (atRoot && !(style & TVS_LINESATROOT))
        return;
    // The button and elbow sit centred in the indent column left of the item: with indent 19, 9
    // pixels left of ItemLeft.
    const int centreX = ItemLeft(item) - indent_ / 2;
    const int centreY = (row.top + row.bottom) / 2;
    const COLORREF lineColour = GetSysColor(COLOR_GRAYTEXT);
    if (style & TVS_HASLINES) {
        // Only the very first top-level item starts its vertical line at the row centre; all
        // others continue the line from above.
        const bool first = !PrevSibling(item) && atRoot;
        // The line runs on to the row bottom when a later sibling follows, and ends just below the
        // centre otherwise.
        DottedLine(dc, centreX, first ? centreY : row.top, centreX, NextSibling(item) ? row.bottom : centreY + 1,
                   lineColour);
        DottedLine(dc, centreX, centreY, centreX + indent_ / 2, centreY, lineColour);
        // The lines of ancestors that have later siblings pass through this row.
        int x = centreX - indent_;
        for (Item* p = item->parent; p && p != &root_; p = p->parent, x -= indent_) {
            if (NextSibling(p))
                DottedLine(dc, x, row.top, x, row.bottom, lineColour);
        }
    }
    if ((style & TVS_HASBUTTONS) && HasChildren(*item)) {
        // The box is 9x9 around the centre; a horizontal bar draws a minus, and the vertical stem
        // added for collapsed items makes it a plus.
        RECT box{centreX - kTreeButtonSize / 2, centreY - kTreeButtonSize / 2, centreX + kTreeButtonSize / 2 + 1,
                 centreY + kTreeButtonSize / 2 + 1};
        FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
        FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
        RECT bar{centreX - 2, centreY, centreX + 3, centreY + 1};
        FillRect(dc, &bar, GetSysColorBrush(COLOR_WINDOWTEXT));
        if (!(item->state & TVIS_EXPANDED)) {
            RECT stem{centreX, centreY - 2, centreX + 1, centreY + 3};
            FillRect(dc, &stem, GetSysColorBrush(COLOR_WINDOWTEXT));
        }
    }
}

void TreeView::PaintItem(HDC dc, Item* item, int row, DWORD customDraw)
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    const RECT rowRect{0, row * RowHeight(), client.right, (row + 1) * RowHeight()};
    const bool selected = item == selected_;
    // Without focus, the selection is shown only under TVS_SHOWSELALWAYS.
    const bool showSelection = selected && (hasFocus_ || (Style() & TVS_SHOWSELALWAYS));
    // While any item has the drop highlight, the selection highlight is hidden and only the drop
    // target is highlighted.
    const bool highlighted = item == dropHighlight_ || (showSelection && !dropHighlight_);

    NMTVCUSTOMDRAW info{};
    // A focused or drop-highlighted row uses highlight colours. An unfocused selection uses button
    // face colours. Other rows use the set colours, falling back to the system window colours.
    info.clrText = highlighted ? GetSysColor(hasFocus_ || item == dropHighlight_ ? COLOR_HIGHLIGHTTEXT
                                                                                   : COLOR_BTNTEXT)
                               : (textColor_ == CLR_NONE ? GetSysColor(COLOR_WINDOWTEXT) : textColor_);
    info.clrTextBk = highlighted ? GetSysColor(hasFocus_ || item == dropHighlight_ ? COLOR_HIGHLIGHT : COLOR_BTNFACE)
                                 : (background_ == CLR_NONE ? GetSysColor(COLOR_WINDOW) : background_);
    info.nmcd.uItemState = (selected ? CDIS_SELECTED : 0) | (selected && hasFocus_ ? CDIS_FOCUS : 0);
    DWORD answer = CDRF_DODEFAULT;
    if (customDraw & CDRF_NOTIFYITEMDRAW) {
        answer = CustomDraw(dc, CDDS_ITEMPREPAINT, item, rowRect, info);
        // CDRF_SKIPDEFAULT from the item prepaint stage leaves the row undrawn by the control.
        if (answer & CDRF_SKIPDEFAULT)
            return;
    }
    PaintLinesAndButton(dc, item, rowRect);
    int x = ItemLeft(item);
    int cx = 0, cy = 0;
    // The state image index sits in the bits of TVIS_STATEIMAGEMASK; 0 means no state image.
    const UINT stateImage = (item->state & TVIS_STATEIMAGEMASK) >> 12;
    if (stateImages_ && stateImage && ImageList_GetIconSize(stateImages_, &cx, &cy)) {
        ImageList_Draw(stateImages_, int(stateImage), dc, x, rowRect.top + (RowHeight() - cy) / 2, ILD_TRANSPARENT);
        x += cx;
    }
    if (images_ && ImageList_GetIconSize(images_, &cx, &cy)) {
        const UINT overlay = item->state & TVIS_OVERLAYMASK;
        // The overlay bits are passed on as ImageList_Draw flags, and cut items are drawn blended.
        ImageList_Draw(images_, ImageOf(item, selected), dc, x, rowRect.top + (RowHeight() - cy) / 2,
                       ILD_TRANSPARENT | overlay | (item->state & TVIS_CUT ? ILD_BLEND50 : 0));
        x += cx + 1;
    }
    const std::string text = TextOf(item);
    RECT label{x, rowRect.top, x + LabelWidth(item), rowRect.bottom};
    if (Style() & TVS_FULLROWSELECT)
        label.right = client.right;
    FillSolid(dc, label, info.clrTextBk);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, info.clrText);
    HGDIOBJ oldFont = nullptr;
    // Bold rows use a bold copy of the selected font, which is deleted once the old font is
    // restored.
    if (item->state & TVIS_BOLD) {
        LOGFONT lf{};
        GetObject(GetCurrentObject(dc, OBJ_FONT), sizeof lf, &lf);
        lf.lfWeight = FW_BOLD;
        oldFont = SelectObject(dc, CreateFontIndirect(&lf));
    }
    RECT textRect{label.left + kTreeLabelPadding, label.top, label.right - kTreeLabelPadding, label.bottom};
    DrawText(dc, text.c_str(), int(text.size()), &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (oldFont)
        DeleteObject(SelectObject(dc, oldFont));
    if (selected && hasFocus_)
        DrawFocusRect(dc, &label);
    // Postpaint is sent only if the item prepaint stage asked for it.
    if (answer & CDRF_NOTIFYPOSTPAINT)
        CustomDraw(dc, CDDS_ITEMPOSTPAINT, item, rowRect, info);
}

void TreeView::Paint(HDC dc, const RECT& update)
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    // The whole update area is filled with the background first, so rows past the last item stay
    // blank.
    FillSolid(dc, update, BackgroundOrWindow(background_));
    ControlFontScope font(dc, font_);
    NMTVCUSTOMDRAW info{};
    const DWORD customDraw = CustomDraw(dc, CDDS_PREPAINT, nullptr, client, info);
    if (!(customDraw & CDRF_SKIPDEFAULT)) {
        // A copy of the list, so callbacks that rebuild visible_ while rows are drawn do not
        // change the list being walked.
        const auto visible = Visible();
        // Stops at the last item or the first row starting below the client area; a partly shown
        // bottom row is drawn.
        for (int row = 0; top_ + row < int(visible.size()) && row * RowHeight() < client.bottom; ++row)
            PaintItem(dc, visible[size_t(top_ + row)], row, customDraw);
    }
    if (customDraw & CDRF_NOTIFYPOSTPAINT)
        CustomDraw(dc, CDDS_POSTPAINT, nullptr, client, info);
}

LRESULT TreeView::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Coordinates are read as signed shorts, so points left of or above the window under capture
    // stay negative.
    const POINT point{short(LOWORD(lParam)), short(HIWORD(lParam))};
    switch (message) {
    case TVM_INSERTITEM: {
        const auto* insert = reinterpret_cast<const TVINSERTSTRUCT*>(lParam);
        return insert ? reinterpret_cast<LRESULT>(HandleOf(Insert(*insert))) : 0;
    }
    case TVM_DELETEITEM:
        return Delete(reinterpret_cast<HTREEITEM>(lParam));
    case TVM_EXPAND:
        return Expand(FromHandle(reinterpret_cast<HTREEITEM>(lParam)), UINT(wParam), false);
    case TVM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        // The caller passes the item handle in the RECT's first bytes, and the same RECT receives
        // the result.
        Item* item = rect ? FromHandle(*reinterpret_cast<HTREEITEM*>(rect)) : nullptr;
        return item && ItemRect(item, wParam != 0, *rect);
    }
    case TVM_GETCOUNT:
        return LRESULT(live_.size());
    case TVM_GETINDENT:
        return indent_;
    case TVM_SETINDENT:
        // The indent never goes below 4 pixels.
        indent_ = std::max(int(wParam), 4);
        InvalidateLayout();
        return 0;
    case TVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? stateImages_ : images_);
    case TVM_SETIMAGELIST: {
        HIMAGELIST& slot = wParam == TVSIL_STATE ? stateImages_ : images_;
        HIMAGELIST old = slot;
        slot = reinterpret_cast<HIMAGELIST>(lParam);
        InvalidateLayout();
        return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(GetNext(UINT(wParam), FromHandle(reinterpret_cast<HTREEITEM>(lParam))));
    case TVM_SELECTITEM: {
        auto handle = reinterpret_cast<HTREEITEM>(lParam);
        Item* item = FromHandle(handle);
        // A null handle is allowed and clears the caret or drop highlight; an unknown non-null
        // handle fails.
        if (handle && !item)
            return FALSE;
        switch (wParam) {
        case TVGN_CARET:
            return Select(item, TVC_UNKNOWN);
        case TVGN_DROPHILITE:
            return SetDropHighlight(item);
        case TVGN_FIRSTVISIBLE:
            if (item) {
                EnsureVisible(item);
                // Unlike TVM_ENSUREVISIBLE, this puts the item at the top row, within SetTop's
                // clamp.
                SetTop(VisibleIndex(item));
            }
            return item != nullptr;
        default:
            return FALSE;
        }
    }
    case TVM_GETITEM:
        return GetItem(reinterpret_cast<TVITEM*>(lParam));
    case TVM_SETITEM:
        return SetItem(reinterpret_cast<const TVITEM*>(lParam));
    case TVM_GETITEMSTATE: {
        Item* item = FromHandle(reinterpret_cast<HTREEITEM>(wParam));
        return item ? LRESULT(item->state & UINT(lParam)) : 0;
    }
    case TVM_EDITLABEL:
        return reinterpret_cast<LRESULT>(EditLabel(FromHandle(reinterpret_cast<HTREEITEM>(lParam))));
    case TVM_GETEDITCONTROL:
        return reinterpret_cast<LRESULT>(editor_.Edit());
    case TVM_ENDEDITLABELNOW:
        editor_.End(wParam == 0);
        return TRUE;
    case TVM_GETVISIBLECOUNT:
        return PageRows();
    case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (!info)
            return 0;
        info->hItem = HandleOf(HitTest(info->pt, info->flags));
        return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_SORTCHILDREN: {
        auto handle = reinterpret_cast<HTREEITEM>(lParam);
        Item* parent = !handle || handle == TVI_ROOT ? &root_ : FromHandle(handle);
        if (!parent)
            return FALSE;
        SortChildren(parent, nullptr, 0, wParam != 0);
        return TRUE;
    }
    case TVM_SORTCHILDRENCB: {
        const auto* sort = reinterpret_cast<const TVSORTCB*>(lParam);
        if (!sort || !sort->lpfnCompare)
            return FALSE;
        Item* parent = !sort->hParent || sort->hParent == TVI_ROOT ? &root_ : FromHandle(sort->hParent);
        if (!parent)
            return FALSE;
        SortChildren(parent, sort->lpfnCompare, sort->lParam, false);
        return TRUE;
    }
    case TVM_ENSUREVISIBLE: {
        Item* item = FromHandle(reinterpret_cast<HTREEITEM>(lParam));
        if (item)
            EnsureVisible(item);
        return item != nullptr;
    }
    case TVM_SETITEMHEIGHT: {
        const int old = RowHeight();
        // A non-positive height returns to the computed height. The old height is returned,
        // computed if none was set.
        itemHeight_ = short(wParam) > 0 ? int(short(wParam)) : -1;
        InvalidateLayout();
        return old;
    }
    case TVM_GETITEMHEIGHT:
        return RowHeight();
    case TVM_SETBKCOLOR: {
        const COLORREF old = background_;
        // CLR_DEFAULT is stored as CLR_NONE, meaning the system colour, and reported back as -1.
        background_ = COLORREF(lParam) == CLR_DEFAULT ? CLR_NONE : COLORREF(lParam);
        InvalidateRect(hwnd_, nullptr, TRUE);
        return old == CLR_NONE ? LRESULT(-1) : LRESULT(old);
    }
    case TVM_GETBKCOLOR:
        return background_ == CLR_NONE ? LRESULT(-1) : LRESULT(background_);
    case TVM_SETTEXTCOLOR: {
        const COLORREF old = textColor_;
        textColor_ = COLORREF(lParam) == CLR_DEFAULT ? CLR_NONE : COLORREF(lParam);
        InvalidateRect(hwnd_, nullptr, TRUE);
        return old == CLR_NONE ? LRESULT(-1) : LRESULT(old);
    }
    case TVM_GETTEXTCOLOR:
        return textColor_ == CLR_NONE ? LRESULT(-1) : LRESULT(textColor_);
    case TVM_SETSCROLLTIME: {
        const UINT old = scrollTime_;
        // Stored and reported only, with a floor of 100.
        scrollTime_ = std::max<UINT>(UINT(wParam), 100);
        return old;
    }
    case TVM_GETSCROLLTIME:
        return scrollTime_;
    case WM_KEYDOWN:
        OnKeyDown(UINT(wParam));
        return 0;
    case WM_CHAR:
        OnChar(UINT(wParam));
        return 0;
    case WM_GETDLGCODE:
        // Asks the dialog manager to pass arrow keys and characters to the control.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        OnButtonDown(point, message == WM_RBUTTONDOWN);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(point, wParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        OnButtonUp(point, message == WM_RBUTTONUP);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnDoubleClick(point);
        return 0;
    case WM_RBUTTONDBLCLK:
        NotifySimple(NM_RDBLCLK);
        return 0;
    case WM_CAPTURECHANGED:
        // Losing capture ends any pending press, so a later move starts no drag.
        pressed_ = nullptr;
        return 0;
    case WM_TIMER:
        if (wParam == kTreeEditTimer) {
            KillTimer(hwnd_, kTreeEditTimer);
            Item* item = pendingEdit_;
            pendingEdit_ = nullptr;
            // The edit opens only if the item is still live, still selected and focused when the
            // timer fires.
            if (item && live_.count(item) && item == selected_ && GetFocus() == hwnd_)
                EditLabel(item);
        }
        return 0;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        OnHScroll(LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        // Each wheel notch scrolls 3 rows: a delta of 120 moves top_ up 3, and -240 moves it down
        // 6.
        SetTop(top_ - 3 * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        hasFocus_ = message == WM_SETFOCUS;
        InvalidateRect(hwnd_, nullptr, TRUE);
        NotifySimple(hasFocus_ ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    case WM_SIZE:
        UpdateScrollBar();
        // After a resize, the top row is clamped again, since the page size changed.
        SetTop(top_);
        return 0;
    case WM_SETREDRAW: {
        // While drawing is off, items come and go without the scroll bar
        // following each one; it catches up when drawing is back.
        redrawOff_ = wParam == FALSE;
        // DefWindowProc applies the redraw flag; the deferred scroll bar update runs only after
        // drawing is turned back on.
        const LRESULT result = DefWindowProc(hwnd_, message, wParam, lParam);
        if (!redrawOff_ && scrollBarStale_)
            UpdateScrollBar();
        return result;
    }
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        // Bumping fontChanges_ makes every cached label width stale.
        ++fontChanges_;
        InvalidateLayout();
        return 0;
    default:
        // Other messages, painting among them, go to PaintOrDefault with Paint as the drawing
        // routine.
        return PaintOrDefault(hwnd_, message, wParam, lParam, &font_, PrintClient::Ignored,
                              [this](HDC dc, const RECT& update) { Paint(dc, update); });
    }
}

LRESULT CALLBACK TreeViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every message is passed, with kTreeProp, to tw::ObjectWindowProc instantiated for TreeView.
    return tw::ObjectWindowProc<TreeView>(kTreeProp, hwnd, message, wParam, lParam);
}

}  // namespace tw::comctl
