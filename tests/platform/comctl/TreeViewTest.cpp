/*
 * Tests the tree-view control on a tree with three roots, in which Databases holds master and
 * model and Jobs only claims a child through cChildren. TreeTest's OnNotify writes selection,
 * expansion, deletion, label-edit, drag and click notifications as readable transcript lines,
 * naming items through the names map that Add fills, so each test compares the transcript with the
 * lines it expects. Add gives items lParam 1 to 5 in insertion order (Databases 1, master 2, model
 * 3, Logins 4, Jobs 5), which the DELETE lines and the sorting test rely on. Some tests replace
 * onNotify or onMessage with their own hooks. A separate fixture checks controls that an ending
 * worker thread leaves alive.
 */
#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/kernel/ProcessClock.h"
#include "platform/win32/kernel/Sync.h"
#include "platform/win32/kernel/Threads.h"
#include "tests/platform/comctl/CommonControlTest.h"

namespace tw::comctl::test {
namespace {

// A tree of
//   Databases (master, model)
//   Logins
//   Jobs        (children announced by cChildren, none inserted)
// whose notifications are written as readable lines.
class TreeTest : public CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        tree = Make(WC_TREEVIEW, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS,
                    RECT{10, 10, 260, 210});
        databases = Add(TVI_ROOT, "Databases");
        master = Add(databases, "master");
        model = Add(databases, "model");
        logins = Add(TVI_ROOT, "Logins");
        jobs = Add(TVI_ROOT, "Jobs", 1);
        // Installed only after the items exist. Focus and Pump come before the transcript is
        // cleared, so whatever they trigger is not part of any test's expectations.
        onNotify = [this](NMHDR* nm) { return OnNotify(nm); };
        SetFocus(tree);
        Pump();
        transcript.clear();
    }

    // lParam is names.size() + 1, so the order of Add calls fixes each item's number. children
    // sets cChildren, which lets an item show a button with nothing inserted under it.
    HTREEITEM Add(HTREEITEM parent, const char* text, int children = 0)
    {
        TVINSERTSTRUCT insert{};
        insert.hParent = parent;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_PARAM;
        insert.item.pszText = const_cast<LPSTR>(text);
        insert.item.cChildren = children;
        insert.item.lParam = LPARAM(names.size() + 1);
        auto item = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
        names[item] = text;
        return item;
    }
    // null gives "-"; a handle not in the map gives an empty string and is added to the map.
    std::string Name(HTREEITEM item) { return item ? names[item] : "-"; }
    // Selection causes written as key or mouse; any other action is written as its number.
    static std::string How(UINT action)
    {
        switch (action) {
        case TVC_BYKEYBOARD: return "key";
        case TVC_BYMOUSE: return "mouse";
        default: return std::to_string(action);
        }
    }
    // Any action other than TVE_EXPAND is written as collapse.
    static std::string ExpandHow(UINT action) { return action == TVE_EXPAND ? "expand" : "collapse"; }

    LRESULT OnNotify(NMHDR* nm)
    {
        // The same header is read as NMTREEVIEW or NMTVDISPINFO; each case uses only the view its
        // code calls for.
        auto* tv = reinterpret_cast<NMTREEVIEW*>(nm);
        auto* disp = reinterpret_cast<NMTVDISPINFO*>(nm);
        switch (nm->code) {
        case TVN_SELCHANGING:
        case TVN_SELCHANGED:
            transcript.push_back(std::string(nm->code == TVN_SELCHANGING ? "SELCHANGING " : "SELCHANGED ") +
                                 How(tv->action) + " " + Name(tv->itemOld.hItem) + ">" + Name(tv->itemNew.hItem));
            break;
        case TVN_ITEMEXPANDING:
        case TVN_ITEMEXPANDED:
            transcript.push_back(std::string(nm->code == TVN_ITEMEXPANDING ? "EXPANDING " : "EXPANDED ") +
                                 ExpandHow(tv->action) + " " + Name(tv->itemNew.hItem) +
                                 ((tv->itemNew.state & TVIS_EXPANDED) ? " open" : " shut"));
            // TRUE to TVN_ITEMEXPANDING while refuseExpand is set vetoes the expansion.
            return nm->code == TVN_ITEMEXPANDING && refuseExpand;
        case TVN_DELETEITEM:
            // Deleted items are written with their lParam, the insertion number from Add.
            transcript.push_back("DELETE " + Name(tv->itemOld.hItem) + " " + std::to_string(tv->itemOld.lParam));
            break;
        case TVN_BEGINLABELEDIT:
            transcript.push_back("BEGINEDIT " + Name(disp->item.hItem) + " " + disp->item.pszText);
            break;
        case TVN_ENDLABELEDIT:
            // A null pszText at the end of an edit means it was cancelled; returning TRUE accepts
            // a new label.
            transcript.push_back("ENDEDIT " + Name(disp->item.hItem) + " " +
                                 (disp->item.pszText ? disp->item.pszText : "(null)"));
            return TRUE;
        case TVN_BEGINDRAG:
            transcript.push_back("BEGINDRAG " + Name(tv->itemNew.hItem));
            break;
        // Key notifications are left out, so key tests list only selection and expansion lines.
        case TVN_KEYDOWN:
            break;
        case NM_CLICK:
            transcript.push_back("CLICK");
            break;
        case NM_DBLCLK:
            transcript.push_back("DBLCLK");
            break;
        default:
            break;
        }
        return 0;
    }

    HTREEITEM Selected()
    {
        // The caret item, or null when nothing is selected.
        return reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    }
    // Mask 0xFFFF asks for every state bit, including TVIS_EXPANDED and TVIS_EXPANDEDONCE.
    UINT State(HTREEITEM item) { return UINT(SendMessage(tree, TVM_GETITEMSTATE, WPARAM(item), 0xFFFF)); }
    std::string Text(HTREEITEM item)
    {
        char buffer[64] = {};
        TVITEM tvi{};
        tvi.mask = TVIF_TEXT;
        tvi.hItem = item;
        tvi.pszText = buffer;
        tvi.cchTextMax = sizeof buffer;
        SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&tvi));
        return buffer;
    }
    RECT LabelRect(HTREEITEM item)
    {
        RECT rect{};
        std::memcpy(&rect, &item, sizeof item);  // the item goes in where the rectangle comes out
        // TRUE asks for the rectangle of the text label alone, in client coordinates.
        SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    void Select(HTREEITEM item) { SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)); }
    using Lines = std::vector<std::string>;

    HWND tree = nullptr;
    HTREEITEM databases, master, model, logins, jobs;
    std::map<HTREEITEM, std::string> names;
    // Lines written by OnNotify, cleared at the end of SetUp and by tests before the step they
    // check.
    Lines transcript;
    // When set, OnNotify vetoes every TVN_ITEMEXPANDING.
    bool refuseExpand = false;
};

TEST_F(TreeTest, PlusAndMinusExpandAndCollapseTheSelectedItem)
{
    Select(databases);
    transcript.clear();
    // VK_ADD expands and VK_SUBTRACT collapses; after the collapse TVIS_EXPANDEDONCE stays set.
    Key(VK_ADD);
    Key(VK_SUBTRACT);
    EXPECT_EQ(transcript, (Lines{"EXPANDING expand Databases shut", "EXPANDED expand Databases open",
                                 "EXPANDING collapse Databases open", "EXPANDED collapse Databases shut"}));
    EXPECT_FALSE(State(databases) & TVIS_EXPANDED);
    EXPECT_TRUE(State(databases) & TVIS_EXPANDEDONCE);
}

TEST_F(TreeTest, ArrowKeysWalkTheVisibleItems)
{
    Select(databases);
    transcript.clear();
    Key(VK_RIGHT);  // expands
    Key(VK_RIGHT);  // first child
    Key(VK_DOWN);
    Key(VK_LEFT);  // to the parent
    Key(VK_LEFT);  // collapses
    Key(VK_DOWN);
    EXPECT_EQ(transcript, (Lines{"EXPANDING expand Databases shut", "EXPANDED expand Databases open",
                                 "SELCHANGING key Databases>master", "SELCHANGED key Databases>master",
                                 "SELCHANGING key master>model", "SELCHANGED key master>model",
                                 "SELCHANGING key model>Databases", "SELCHANGED key model>Databases",
                                 "EXPANDING collapse Databases open", "EXPANDED collapse Databases shut",
                                 "SELCHANGING key Databases>Logins", "SELCHANGED key Databases>Logins"}));
    EXPECT_EQ(Selected(), logins);
}

TEST_F(TreeTest, RefusedExpansionAndOneTimeNotificationsOfMessages)
{
    refuseExpand = true;
    // The vetoed expansion returns FALSE and logs one EXPANDING. The next expansion logs EXPANDING
    // and EXPANDED, and the collapse and re-expand after it add no lines.
    EXPECT_FALSE(SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(databases)));
    EXPECT_FALSE(State(databases) & TVIS_EXPANDED);
    refuseExpand = false;
    EXPECT_TRUE(SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(databases)));
    EXPECT_TRUE(SendMessage(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(databases)));
    EXPECT_TRUE(SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(databases)));
    EXPECT_EQ(transcript, (Lines{"EXPANDING expand Databases shut", "EXPANDING expand Databases shut",
                                 "EXPANDED expand Databases open"}))
        << "once expanded, messages no longer notify";
    // An item with neither children nor cChildren does not expand.
    EXPECT_FALSE(SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(logins)));
}

TEST_F(TreeTest, CollapseResetDeletesTheChildren)
{
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(databases));
    Select(model);
    transcript.clear();
    // COLLAPSERESET deletes the children, master 2 and model 3, and clears EXPANDEDONCE, leaving 3
    // items. Deleting the selected model moves the selection up to Databases. Only the first three
    // lines and the last are checked.
    EXPECT_TRUE(SendMessage(tree, TVM_EXPAND, TVE_COLLAPSE | TVE_COLLAPSERESET, reinterpret_cast<LPARAM>(databases)));
    ASSERT_GE(transcript.size(), 4u);
    EXPECT_EQ(transcript[0], "EXPANDING collapse Databases open");
    EXPECT_EQ(transcript[1], "DELETE master 2");
    EXPECT_EQ(transcript[2], "DELETE model 3");
    EXPECT_EQ(Selected(), databases) << "the selection leaves the deleted children";
    EXPECT_EQ(transcript.back(), "EXPANDED collapse Databases shut");
    EXPECT_FALSE(State(databases) & TVIS_EXPANDEDONCE);
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 3);
}

TEST_F(TreeTest, MouseOnTheButtonTogglesAndOnTheLabelSelects)
{
    const RECT label = LabelRect(databases);
    const int middleY = (label.top + label.bottom) / 2;
    TVHITTESTINFO hit{};
    // Aims 10 pixels into the 20 pixels left of the label, where the button should be; the hit
    // test confirms this before the click.
    hit.pt = POINT{label.left - 20 + 10, middleY};
    SendMessage(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    ASSERT_EQ(hit.flags, UINT(TVHT_ONITEMBUTTON));
    Click(tree, hit.pt.x, hit.pt.y);
    EXPECT_TRUE(State(databases) & TVIS_EXPANDED);

    transcript.clear();
    const RECT modelLabel = LabelRect(model);
    Click(tree, modelLabel.left + 3, (modelLabel.top + modelLabel.bottom) / 2);
    // The mouse selects model, and NM_CLICK follows the selection change.
    EXPECT_EQ(transcript, (Lines{"SELCHANGING mouse ->model", "SELCHANGED mouse ->model", "CLICK"}));
    EXPECT_EQ(Selected(), model);

    transcript.clear();
    // A double click on the Databases label shuts the item that the button click opened.
    DoubleClick(tree, label.left + 3, middleY);
    EXPECT_FALSE(State(databases) & TVIS_EXPANDED) << "a double click toggles the item";
}

struct TreeHitCase {
    // Horizontal offset of the probe; flags is the hit-test result expected there.
    int dx;  // from the label's left edge
    UINT flags;
};

TEST_F(TreeTest, HitTestFlags)
{
    const RECT label = LabelRect(logins);
    const int y = (label.top + label.bottom) / 2;
    // 2 pixels in is the label, 150 pixels is past its text, and 10 pixels left of the label is
    // indent, since Logins has no children and so no button.
    const TreeHitCase cases[] = {{2, TVHT_ONITEMLABEL}, {150, TVHT_ONITEMRIGHT}, {-10, TVHT_ONITEMINDENT}};
    for (const TreeHitCase& c : cases) {
        TVHITTESTINFO hit{};
        hit.pt = POINT{label.left + c.dx, y};
        EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))),
                  logins);
        EXPECT_EQ(hit.flags, c.flags) << c.dx;
    }
    TVHITTESTINFO below{};
    // (20,190) lies below the last of the three rows shown, giving no item and TVHT_NOWHERE.
    below.pt = POINT{20, 190};
    EXPECT_EQ(SendMessage(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&below)), 0);
    EXPECT_EQ(below.flags, UINT(TVHT_NOWHERE));
}

TEST_F(TreeTest, F2TypingAndEnterRenameAndEscCancels)
{
    Select(logins);
    transcript.clear();
    // F2 opens an edit control that takes focus. BEGINEDIT carries the current text and ENDEDIT
    // the typed one; after Enter the edit is gone and focus is back on the tree.
    Key(VK_F2);
    HWND edit = reinterpret_cast<HWND>(SendMessage(tree, TVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetFocus(), edit);
    Type("Users");
    Key(VK_RETURN);
    EXPECT_EQ(transcript, (Lines{"BEGINEDIT Logins Logins", "ENDEDIT Logins Users"}));
    EXPECT_EQ(Text(logins), "Users");
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(GetFocus(), tree);

    transcript.clear();
    Key(VK_F2);
    Type("Nobody");
    // Esc ends the edit with a null text, and the label keeps "Users".
    Key(VK_ESCAPE);
    EXPECT_EQ(transcript, (Lines{"BEGINEDIT Logins Users", "ENDEDIT Logins (null)"}));
    EXPECT_EQ(Text(logins), "Users");
}

// Higher lParam first: b - a is negative when a is the larger.
int CALLBACK ByParamDescending(LPARAM a, LPARAM b, LPARAM) { return int(b - a); }

TEST_F(TreeTest, CallbackTextAndSorting)
{
    TVINSERTSTRUCT insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_FIRST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    // LPSTR_TEXTCALLBACK makes the tree ask for the text through TVN_GETDISPINFO each time it is
    // needed; the answer here is built from lParam 42.
    insert.item.pszText = LPSTR_TEXTCALLBACK;
    insert.item.lParam = 42;
    auto asked = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
    onNotify = [](NMHDR* nm) -> LRESULT {
        if (nm->code == TVN_GETDISPINFO) {
            auto* disp = reinterpret_cast<NMTVDISPINFO*>(nm);
            if (disp->item.mask & TVIF_TEXT)
                snprintf(disp->item.pszText, size_t(disp->item.cchTextMax), "item %d", int(disp->item.lParam));
        }
        return 0;
    };
    EXPECT_EQ(Text(asked), "item 42");

    TVSORTCB sort{TVI_ROOT, ByParamDescending, 0};
    // Sorting the roots by lParam, highest first, gives 42, Jobs 5, Logins 4, Databases 1.
    ASSERT_TRUE(SendMessage(tree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort)));
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), asked);
    HTREEITEM second =
        reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(asked)));
    EXPECT_EQ(second, jobs) << "jobs has the highest lParam of the rest";
}

TEST_F(TreeTest, DeletingTheSelectionSelectsTheNextSibling)
{
    Select(logins);
    transcript.clear();
    // Deleting the selected Logins moves the selection to its next sibling Jobs, and
    // TVN_DELETEITEM reports lParam 4. A second delete with the freed handle returns FALSE.
    ASSERT_TRUE(SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(logins)));
    EXPECT_EQ(Selected(), jobs);
    EXPECT_EQ(transcript.back(), "DELETE Logins 4");
    EXPECT_FALSE(SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(logins))) << "a stale handle";
}

TEST_F(TreeTest, DraggingAnItemBeginsADrag)
{
    const RECT label = LabelRect(jobs);
    // Moves the clock past the double-click time so the press is not paired with an earlier click.
    tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
    // A four-step drag 55 pixels down from the Jobs label: the press selects Jobs (transcript[1])
    // before BEGINDRAG (transcript[2]).
    input.Drag(tw::display::MouseButton::Left, ScreenPointOf(tree, label.left + 3, label.top + 5),
               ScreenPointOf(tree, label.left + 3, label.top + 60), 4);
    Pump();
    ASSERT_FALSE(transcript.empty());
    EXPECT_EQ(transcript[1], "SELCHANGED mouse ->Jobs");
    EXPECT_EQ(transcript[2], "BEGINDRAG Jobs");
}

TEST_F(TreeTest, CustomDrawAsksPerItemWithItsHandle)
{
    std::vector<DWORD_PTR> drawn;
    onNotify = [&](NMHDR* nm) -> LRESULT {
        if (nm->code != NM_CUSTOMDRAW)
            return 0;
        auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(nm);
        // CDRF_NOTIFYITEMDRAW at prepaint asks for a call per item. dwItemSpec holds the item
        // handle, and only the three collapsed roots, all at level 0, are drawn.
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW;
        if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
            drawn.push_back(cd->nmcd.dwItemSpec);
            EXPECT_EQ(cd->iLevel, 0);
        }
        return CDRF_DODEFAULT;
    };
    InvalidateRect(tree, nullptr, TRUE);
    UpdateWindow(tree);
    EXPECT_EQ(drawn, (std::vector<DWORD_PTR>{DWORD_PTR(databases), DWORD_PTR(logins), DWORD_PTR(jobs)}));
}

// A right click tells the parent, and only when the parent leaves it
// unanswered asks for a context menu at the click, once.
TEST_F(TreeTest, ARightClickAsksForOneContextMenuUnlessTheParentTookIt)
{
    struct Menu {
        HWND from;
        POINT at;
    };
    // Answer 0 leaves NM_RCLICK unhandled and 1 handles it. The parent must then get one
    // WM_CONTEXTMENU from the tree at the click's screen point, or none.
    for (const LRESULT answer : {LRESULT(0), LRESULT(1)}) {
        std::vector<UINT> clicks;
        std::vector<Menu> menus;
        onNotify = [&](NMHDR* nm) -> LRESULT {
            if (nm->code != NM_RCLICK)
                return 0;
            clicks.push_back(nm->code);
            return answer;
        };
        onMessage = [&](UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
            if (message != WM_CONTEXTMENU)
                return false;
            // GET_X_LPARAM and GET_Y_LPARAM keep the signs of the packed screen coordinates.
            menus.push_back(Menu{reinterpret_cast<HWND>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}});
            *result = 0;
            return true;
        };
        const RECT label = LabelRect(logins);
        const POINT at = ScreenPointOf(tree, label.left + 3, label.top + 5);
        tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
        input.Click(tw::display::MouseButton::Right, at.x, at.y);
        Pump();
        EXPECT_EQ(clicks.size(), 1u) << answer;
        if (answer != 0) {
            EXPECT_TRUE(menus.empty()) << "the parent handled the click";
            continue;
        }
        ASSERT_EQ(menus.size(), 1u);
        EXPECT_EQ(menus[0].from, tree);
        EXPECT_EQ(menus[0].at.x, at.x);
        EXPECT_EQ(menus[0].at.y, at.y);
    }
}

// Items added while drawing is off reach the scroll bar when drawing comes back.
TEST_F(TreeTest, TheScrollBarCatchesUpWhenDrawingComesBack)
{
    auto range = [this] {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE;
        GetScrollInfo(tree, SB_VERT, &info);
        return info.nMax;
    };
    const int before = range();
    SendMessage(tree, WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < 40; i++)
        Add(TVI_ROOT, ("Item " + std::to_string(i)).c_str());
    SendMessage(tree, WM_SETREDRAW, TRUE, 0);
    // Forty rows added while redraw was off must raise the vertical nMax by exactly 40 once redraw
    // is turned back on.
    EXPECT_EQ(range(), before + 40);
}

TEST_F(TreeTest, AnEntryWiderThanThePaneScrollsSideways)
{
    auto horizontal = [this] {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(tree, SB_HORZ, &info);
        return info;
    };
    auto labelLeft = [this](HTREEITEM item) {
        RECT rect{};
        *reinterpret_cast<HTREEITEM*>(&rect) = item;
        SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
        return rect.left;
    };
    RECT client{};
    GetClientRect(tree, &client);
    // Short entries fit: the range stays within the pane.
    EXPECT_LE(horizontal().nMax + 1, client.right);

    const HTREEITEM wide = Add(TVI_ROOT, "Discount (real(24.0), Not NULL) and a great deal more text than fits");
    const SCROLLINFO info = horizontal();
    // The wide root label pushes the range past the client width, and nPage is the client width in
    // pixels.
    EXPECT_GT(info.nMax + 1, client.right);
    // Read again because adding a scroll bar can change the client area.
    GetClientRect(tree, &client);
    EXPECT_EQ(int(info.nPage), client.right);
    const int before = labelLeft(wide);

    SendMessage(tree, WM_HSCROLL, SB_LINERIGHT, 0);
    // One line to the right is 19 pixels here, and the labels move left by the same amount.
    EXPECT_EQ(horizontal().nPos, 19);
    EXPECT_EQ(labelLeft(wide), before - 19);
    SendMessage(tree, WM_HSCROLL, SB_RIGHT, 0);
    // The furthest position is nMax + 1 - nPage, which puts the range's end at the right edge.
    EXPECT_EQ(horizontal().nPos, info.nMax + 1 - client.right) << "the far end comes to the right edge";
    // A click keeps hitting what is shown under it.
    // The label's right end is what shows at the pane's right edge.
    TVHITTESTINFO hit{};
    // The probe sits 4 pixels inside the right edge, on the wide item's row.
    hit.pt = POINT{client.right - 4, 0};
    RECT row{};
    *reinterpret_cast<HTREEITEM*>(&row) = wide;
    SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&row));
    hit.pt.y = (row.top + row.bottom) / 2;
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))), wide);
    EXPECT_EQ(hit.flags, UINT(TVHT_ONITEMLABEL));
    SendMessage(tree, WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(labelLeft(wide), before);

    // Removing the wide entry brings the view back within range.
    SendMessage(tree, WM_HSCROLL, SB_RIGHT, 0);
    SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(wide));
    // Deleting the wide item while scrolled fully right must bring nPos back to 0.
    EXPECT_EQ(horizontal().nPos, 0);
}

// An entry's label is as wide as its text in the tree's font, whatever
// changed last: its text set, renamed in place, or the font.
TEST_F(TreeTest, ALabelIsAsWideAsItsTextNow)
{
    const char* longText = "master and a great deal more text than fits in the pane";
    auto width = [this](HTREEITEM item) {
        const RECT rect = LabelRect(item);
        return int(rect.right - rect.left);
    };
    auto sideways = [this] {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE;
        GetScrollInfo(tree, SB_HORZ, &info);
        return info.nMax + 1;
    };
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(databases));
    const int shortWidth = width(master);
    const int shortRange = sideways();

    TVITEM tvi{};
    tvi.mask = TVIF_TEXT;
    tvi.hItem = master;
    tvi.pszText = const_cast<LPSTR>(longText);
    SendMessage(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&tvi));
    const int longWidth = width(master);
    // The long text makes the label more than four times wider, and the horizontal range ends at
    // the label's right edge.
    EXPECT_GT(longWidth, 4 * shortWidth);
    EXPECT_EQ(sideways(), LabelRect(master).right) << "the range reaches the long label's end";
    EXPECT_GT(sideways(), shortRange);

    // Renamed by the user back to the short name.
    Select(master);
    Key(VK_F2);
    ASSERT_NE(SendMessage(tree, TVM_GETEDITCONTROL, 0, 0), 0);
    Type("master");
    Key(VK_RETURN);
    ASSERT_EQ(Text(master), "master");
    // Renaming through the edit control back to "master" must give the original width again.
    EXPECT_EQ(width(master), shortWidth);

    // A larger font widens every label.
    LOGFONT lf{};
    // A negative lfHeight asks for a 40-pixel character height.
    lf.lfHeight = -40;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    HFONT big = CreateFontIndirect(&lf);
    SendMessage(tree, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
    EXPECT_GT(width(master), 2 * shortWidth);
    EXPECT_GT(width(logins), 0);
    // Font 0 returns the tree to its default font, and the width goes back to shortWidth; big is
    // deleted only after the tree stops using it.
    SendMessage(tree, WM_SETFONT, 0, TRUE);
    EXPECT_EQ(width(master), shortWidth);
    DeleteObject(big);
}

TEST_F(TreeTest, NoSidewaysScrollingWhenTheStyleForbidsIt)
{
    // A 50-pixel-wide tree with TVS_NOHSCROLL gets no WS_HSCROLL, even for a far wider entry.
    HWND narrow = Make(WC_TREEVIEW, TVS_HASLINES | TVS_NOHSCROLL, RECT{10, 10, 60, 110});
    TVINSERTSTRUCT insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<LPSTR>("An entry far wider than this pane");
    SendMessage(narrow, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert));
    EXPECT_EQ(GetWindowLong(narrow, GWL_STYLE) & WS_HSCROLL, 0) << "no horizontal scroll bar is shown";
}

// A tree and a tooltip made on a worker that ends without destroying them
// end with the thread: each control's own procedure gets WM_NCDESTROY, where
// it frees its items and tools (under the leak checker, anything kept would be
// reported as the tests end).
class ControlsOfAnEndingThreadTest : public CommonControlTest {};

// WM_NCDESTROY calls seen by the two subclass procedures; atomic because the worker thread
// increments it.
std::atomic<int> g_controlEnds{0};
// Window procedures that the subclasses replaced, set on the worker.
WNDPROC g_treeProc = nullptr;
WNDPROC g_tipProc = nullptr;

// Counts the tree's WM_NCDESTROY and passes every message on.
LRESULT CALLBACK CountsTheTreesEnd(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCDESTROY)
        ++g_controlEnds;
    return CallWindowProc(g_treeProc, hwnd, message, wParam, lParam);
}

// Counts the tooltip's WM_NCDESTROY and passes every message on.
LRESULT CALLBACK CountsTheTipsEnd(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCDESTROY)
        ++g_controlEnds;
    return CallWindowProc(g_tipProc, hwnd, message, wParam, lParam);
}

// Makes a hidden frame, a tree child and a tooltip owned by the frame, subclasses both controls,
// adds three nested items and one tool, then returns without destroying anything.
DWORD WINAPI MakesATreeAndATipAndEnds(LPVOID made)
{
    auto* windows = static_cast<HWND*>(made);
    // Hidden: showing it would activate it, which waits on the test's thread.
    windows[0] =
        CreateWindowEx(0, "STATIC", "frame", WS_POPUP, 300, 300, 200, 200, nullptr, nullptr, nullptr, nullptr);
    windows[1] = CreateWindowEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, 0, 0, 200, 150,
                                windows[0], nullptr, nullptr, nullptr);
    windows[2] = CreateWindowEx(0, TOOLTIPS_CLASS, "", WS_POPUP, 0, 0, 0, 0, windows[0], nullptr, nullptr, nullptr);
    g_treeProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(windows[1], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountsTheTreesEnd)));
    g_tipProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(windows[2], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountsTheTipsEnd)));
    HTREEITEM parentItem = TVI_ROOT;
    for (const char* text : {"Databases", "master", "Tables"}) {
        TVINSERTSTRUCT insert{};
        insert.hParent = parentItem;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = const_cast<char*>(text);
        // Each item goes under the one before: Databases, then master, then Tables.
        parentItem = reinterpret_cast<HTREEITEM>(SendMessage(windows[1], TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&insert)));
    }
    TOOLINFO tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = windows[0];
    // TTF_IDISHWND makes uId the tree's window handle; with TTF_SUBCLASS the tool is hooked onto
    // that window.
    tool.uId = reinterpret_cast<UINT_PTR>(windows[1]);
    tool.lpszText = const_cast<char*>("The server's objects");
    SendMessage(windows[2], TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
    return 0;
}

TEST_F(ControlsOfAnEndingThreadTest, ATreeAndATipLeftByTheirThreadEndWithIt)
{
    g_controlEnds = 0;
    // Slots the worker fills with the frame, the tree and the tooltip, read back after it ends.
    static HWND made[3];
    HANDLE thread = CreateThread(nullptr, 0, MakesATreeAndATipAndEnds, made, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // Waits up to 5 seconds for the worker to end.
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    CloseHandle(thread);
    for (HWND window : made) {
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(IsWindow(window));
    }
    EXPECT_EQ(2, g_controlEnds.load()) << "the tree and the tooltip each got WM_NCDESTROY";
}

// The parent deletes every item when asked to open one: selecting an item
// below closed parents stops where its item went, tells no deleted item as
// selected, and the tree goes on working.
TEST_F(TreeTest, ASelectionWhoseParentDeletesTheItemsOnTheWayStopsThere)
{
    // Tables claims a child and holds Orders; both lie hidden under the collapsed Databases and
    // master.
    const HTREEITEM tables = Add(master, "Tables", 1);
    const HTREEITEM orders = Add(tables, "Orders");
    // Every expansion request first deletes the whole tree (TVI_ROOT), then is recorded by
    // OnNotify.
    onNotify = [this](NMHDR* nm) {
        if (nm->code == TVN_ITEMEXPANDING)
            SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
        return OnNotify(nm);
    };
    transcript.clear();
    // Selecting Orders needs its parents opened; the first expansion empties the tree, so the
    // select returns 0, no line starts with SELCHANGED, nothing is selected and the count is 0.
    EXPECT_EQ(0, SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(orders)));
    for (const std::string& line : transcript)
        EXPECT_NE(0u, line.rfind("SELCHANGED", 0)) << line;
    EXPECT_EQ(nullptr, Selected());
    EXPECT_EQ(0, SendMessage(tree, TVM_GETCOUNT, 0, 0));
    // An item added afterwards can still be selected normally.
    const HTREEITEM again = Add(TVI_ROOT, "Again");
    Select(again);
    EXPECT_EQ(again, Selected());
}

}  // namespace
}  // namespace tw::comctl::test
