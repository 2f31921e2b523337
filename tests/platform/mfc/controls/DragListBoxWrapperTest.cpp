// CDragListBox driven by injected mouse input: the drag reaches its virtuals
// through the host's reflection, and the default drop moves the item with its data.
#include "platform/display/Display.h"
#include "platform/win32/kernel/ProcessClock.h"
#include "tests/platform/mfc/controls/ControlHost.h"

namespace tw::mfc::test {
namespace {

// Records each drag virtual as it arrives, then calls the base, so a test can compare the order of
// calls after the drag.
class RecordingDragList : public CDragListBox {
public:
    std::vector<std::string> calls;
    BOOL BeginDrag(CPoint pt) override
    {
        calls.push_back("begin " + std::to_string(ItemFromPt(pt)));
        return CDragListBox::BeginDrag(pt);
    }
    UINT Dragging(CPoint pt) override
    {
        // Dragging runs on every mouse move, so a run of moves is kept as one entry; the expected
        // sequence then does not depend on how many moves the injected drag makes.
        if (calls.back() != "dragging")
            calls.push_back("dragging");
        return CDragListBox::Dragging(pt);
    }
    void Dropped(int nSrcIndex, CPoint pt) override
    {
        // FALSE keeps ItemFromPt from scrolling the list while it finds the item under the drop
        // point.
        calls.push_back("dropped " + std::to_string(nSrcIndex) + " on " + std::to_string(ItemFromPt(pt, FALSE)));
        CDragListBox::Dropped(nSrcIndex, pt);
    }
    void CancelDrag(CPoint pt) override
    {
        calls.push_back("cancel");
        CDragListBox::CancelDrag(pt);
    }
    // Exposes m_nLast, the item the insert mark is drawn at; the drop test expects -1 once the
    // mark is gone.
    int Inserted() const { return m_nLast; }
};

class DragListBoxWrapper : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, CRect(20, 20, 220, 220), &Parent(),
                                IDC_DRAGLIST));
        for (const char* name : {"one", "two", "three", "four"}) {
            const int index = list.AddString(name);
            // Each item's data is 10 plus its first index ("one" 10, "four" 13), so a test can see
            // whether the data moved with its text.
            list.SetItemData(index, 10u + static_cast<DWORD_PTR>(index));
        }
        Pump();
    }
    // SetUp calls this before creating the list, so a subclass can put the list under another
    // window.
    virtual CWnd& Parent() { return host; }
    POINT ItemPoint(int index)
    {
        CRect item;
        list.GetItemRect(index, &item);
        // Twenty pixels in from the item's left edge, at its middle height, in screen coordinates
        // for the injected input.
        CPoint pt(item.left + 20, item.CenterPoint().y);
        list.ClientToScreen(&pt);
        return pt;
    }
    std::vector<std::string> Items()
    {
        std::vector<std::string> items;
        for (int i = 0; i < list.GetCount(); ++i) {
            CString text;
            list.GetText(i, text);
            items.emplace_back(text);
        }
        return items;
    }
    RecordingDragList list;
};

TEST_F(DragListBoxWrapper, ADragByTheMouseMovesTheItemWithItsData)
{
    // Moves the clock past the double-click time so the press is not paired with an earlier click.
    tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
    input.Drag(tw::display::MouseButton::Left, ItemPoint(0), ItemPoint(3), 3);
    Pump();
    EXPECT_EQ(list.calls, (std::vector<std::string>{"begin 0", "dragging", "dropped 0 on 3"}));
    // The drop on 3 puts "one" before "four": removing it from 0 gives two, three, four, and
    // inserting ahead of "four" gives two, three, one, four.
    EXPECT_EQ(Items(), (std::vector<std::string>{"two", "three", "one", "four"}));
    EXPECT_EQ(list.GetItemData(2), 10u);
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(list.Inserted(), -1) << "the insert mark is gone after the drop";
}

TEST_F(DragListBoxWrapper, DroppingOnItselfOrEscapeLeavesTheOrder)
{
    tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
    // Dropping on the next item inserts just below the item's own place, so the order stays.
    input.Drag(tw::display::MouseButton::Left, ItemPoint(1), ItemPoint(2), 3);
    Pump();
    EXPECT_EQ(Items(), (std::vector<std::string>{"one", "two", "three", "four"})) << "just below itself";

    list.calls.clear();
    list.SetFocus();
    const POINT from = ItemPoint(2);
    tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
    input.MouseMove(from.x, from.y);
    input.ButtonDown(tw::display::MouseButton::Left, from.x, from.y);
    Pump();
    // Escape comes while the button is still down, so the drag is cancelled before the release
    // reaches the list.
    input.KeyStroke(VK_ESCAPE);
    Pump();
    input.ButtonUp(tw::display::MouseButton::Left, from.x, from.y);
    Pump();
    ASSERT_FALSE(list.calls.empty());
    EXPECT_EQ(list.calls.back(), "cancel");
    EXPECT_EQ(Items(), (std::vector<std::string>{"one", "two", "three", "four"}));
}

// A parent with no handler of its own for the drag report: the framework
// hands the report back to the list.
class DragListBoxInPlainParent : public DragListBoxWrapper {
protected:
    CWnd& Parent() override
    {
        // Created on first use, because SetUp asks for the parent before the list exists.
        if (!plain.m_hWnd)
            plain.CreateEx(0, nullptr, "Plain", WS_CHILD | WS_VISIBLE, 0, 0, 300, 300, host.m_hWnd, nullptr);
        return plain;
    }
    CWnd plain;
};

TEST_F(DragListBoxInPlainParent, TheListsOwnVirtualsStillDoTheDrag)
{
    ASSERT_NE(list.GetParent(), &host);
    tw::ProcessClock::Advance(GetDoubleClickTime() + 1);
    input.Drag(tw::display::MouseButton::Left, ItemPoint(0), ItemPoint(3), 3);
    Pump();
    EXPECT_EQ(list.calls, (std::vector<std::string>{"begin 0", "dragging", "dropped 0 on 3"}));
    EXPECT_EQ(Items(), (std::vector<std::string>{"two", "three", "one", "four"}));
}

// The insert mark is drawn inverted, so drawing it again takes it away.
TEST_F(DragListBoxWrapper, TheInsertMarkInvertsTheTopEdgeOfItsItem)
{
    list.UpdateWindow();
    CRect item;
    list.GetItemRect(2, &item);
    CPoint edge(item.left + 30, item.top);
    list.ClientToScreen(&edge);
    auto pixel = [&] { return tw::display::Display::Instance().GetScreen().PixelColor(edge.x, edge.y); };
    const COLORREF before = pixel();
    // Inverted, or each channel moved by half the range, as the drag
    // feedback's pattern falls there.
    auto marked = [&](COLORREF shown) {
        // Accepts either form of the mark: every channel inverted, or every channel flipped by
        // 0x80.
        return shown == RGB(255, 255, 255) - before || shown == (before ^ RGB(0x80, 0x80, 0x80));
    };
    list.DrawInsert(2);
    const COLORREF drawn = pixel();
    EXPECT_TRUE(marked(drawn)) << "marked";
    list.DrawInsert(2);
    // Drawing at the item already marked changes nothing, so the pixel keeps its marked colour.
    EXPECT_EQ(pixel(), drawn) << "the same item again draws nothing";
    // -1 inverts the mark once more, which brings back the original pixel.
    list.DrawInsert(-1);
    EXPECT_EQ(pixel(), before);
}

}  // namespace
}  // namespace tw::mfc::test
