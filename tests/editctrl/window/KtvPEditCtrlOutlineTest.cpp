// Outlining in the window: folds hide rows from the view, the scrolling and
// the caret; the margin and a double click fold and unfold; a folded block
// draws its replacement text and tells its hidden text as a tip.
#include "tests/editctrl/window/EditWindowFixture.h"

#include <random>
#include <string>

namespace ktvp_window_test {
namespace {

// Rows: 0 "a", 1 "if (x) {", 2 " b", 3 " c", 4 "}", 5 "d".
const std::string kBlockText = "a\nif (x) {\n b\n c\n}\nd\n";

class EditOutlineTest : public EditWindowTest {
protected:
    void SetUp() override
    {
        EditWindowTest::SetUp();
        edit.m_bAutoOutlining = TRUE;
        edit.m_bOutlineOption = TRUE;
        edit.EnableOutlining(TRUE);
    }

    // Sets the whole text through WM_SETTEXT, the way the window's owner does, so that outlining
    // runs over the new text as it would in use.
    void SetText(const std::string& text) { ::SendMessage(edit.m_hWnd, WM_SETTEXT, 0, LPARAM(text.c_str())); }
    // Returns the top-level node at the given index in the root's list, or nullptr when the list
    // is shorter. FindIndex gives nullptr past the end, so callers can assert on the result.
    CKtvPOutlineNode* TopNode(int index = 0)
    {
        POSITION pos = edit.GetOutlineRoot().m_lstNodes.FindIndex(index);
        return pos == nullptr ? nullptr : static_cast<CKtvPOutlineNode*>(edit.GetOutlineRoot().m_lstNodes.GetAt(pos));
    }
    // Gives the buffer row of the caret, not its visible row. VisibleRowOfLine turns it into a row
    // on the screen.
    int CaretLine() const { return edit.GetBuffer().RowOfOffset(edit.GetCaretOffset()); }
    // Gives the offset of the first occurrence of the text, for example Offset("if") is 2 in
    // kBlockText.
    int Offset(const std::string& what) const { return static_cast<int>(Text().find(what)); }
    void ShowOutlineMargin()
    {
        // After the flag is set, the current client size is sent again as WM_SIZE so the control
        // lays itself out once more with the outline margin shown.
        edit.m_bOutlineMargin = TRUE;
        CRect client;
        edit.GetClientRect(&client);
        ::SendMessage(edit.m_hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
    }
    // A press in the outline margin, beside the visible row.
    void ClickMargin(int visibleRow)
    {
        // The outline margin lies just right of the marker margin, so this x is the middle of the
        // outline margin.
        const int x = edit.m_nMarkerMarginWidth + edit.m_nOutlineMarginWidth / 2;
        // Gives the vertical middle of the visible row. With a row height of 16 and the text
        // area's top at 0, row 1 gives y = 24.
        const int y = edit.GetTextArea().top + visibleRow * edit.m_nRowHeight + edit.m_nRowHeight / 2;
        Click(POINT{x, y});
    }
    void Paint()
    {
        CRect client;
        edit.GetClientRect(&client);
        // Drops the previous canvas and bitmap so that each paint lands on a new 32-bit bitmap the
        // size of the client. They stay as fields so that pixels and fold rectangles can be read
        // after the call.
        canvas.DeleteDC();
        bitmap.DeleteObject();
        ASSERT_TRUE(canvas.Attach(::CreateCompatibleDC(nullptr)));
        ASSERT_TRUE(bitmap.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr));
        canvas.SelectObject(&bitmap);
        // Folded nodes' m_rect values are read only after this call, since the tests take the
        // drawn box of a fold from them.
        edit.PaintClient(&canvas);
    }

    CDC canvas;
    CBitmap bitmap;
};

TEST_F(EditOutlineTest, FoldingHidesTheBlocksRowsFromTheView)
{
    SetText(kBlockText);
    CKtvPOutlineNode* pBlock = TopNode();
    ASSERT_NE(pBlock, nullptr);
    EXPECT_EQ(pBlock->GetHeaderStart(), Offset("if"));
    const int rowsBefore = edit.GetVisibleRowCount();

    // Folding the block at row 1 hides rows 2, 3 and 4 of kBlockText, so the visible rows become
    // a, the fold's row and d.
    ASSERT_TRUE(edit.ToggleOutlineNode(pBlock));
    EXPECT_TRUE(pBlock->m_bCollapsed);
    EXPECT_EQ(edit.GetHiddenRowCount(), 3);
    EXPECT_EQ(edit.GetVisibleRowCount(), rowsBefore - 3);
    EXPECT_EQ(edit.VisibleRowOfLine(5), 2) << "d follows the folded row";
    EXPECT_EQ(edit.LineOfVisibleRow(2), 5);
    EXPECT_EQ(edit.VisibleRowOfLine(3), 1) << "a hidden line belongs to the fold's row";
    POINT pt{};
    edit.OffsetToPoint(Offset("d"), pt);
    // The d row now sits at visible row 2, two row heights below the text area's top.
    EXPECT_EQ(pt.y, edit.GetTextArea().top + 2 * edit.m_nRowHeight);
    // A point 2 pixels in and 1 pixel down from that row's top must hit d's offset, which shows
    // that hit testing uses the same row mapping.
    POINT hit{edit.GetTextArea().left + 2, pt.y + 1};
    EXPECT_EQ(edit.OffsetFromPoint(hit), Offset("d"));

    ASSERT_TRUE(edit.ToggleOutlineNode(pBlock));
    EXPECT_EQ(edit.GetHiddenRowCount(), 0);
    EXPECT_EQ(edit.GetVisibleRowCount(), rowsBefore);
}

TEST_F(EditOutlineTest, UnfoldingTheOuterBlockLeavesTheInnerOneFolded)
{
    // The rows are 0 "{", 1 "{", 2 " x", 3 "}", 4 " y", 5 "}" and 6 "z". The inner block hides
    // rows 2 and 3, and the outer block hides rows 1 to 5.
    SetText("{\n{\n x\n}\n y\n}\nz");
    CKtvPOutlineNode* pOuter = TopNode();
    ASSERT_NE(pOuter, nullptr);
    auto* pInner = static_cast<CKtvPOutlineNode*>(pOuter->m_lstNodes.GetHead());
    edit.ToggleOutlineNode(pInner);
    EXPECT_EQ(edit.GetHiddenRowCount(), 2);
    // Folding the outer block gives 5 hidden rows, not 5 plus 2. The inner fold's rows fall inside
    // the outer one and are not counted twice.
    edit.ToggleOutlineNode(pOuter);
    EXPECT_EQ(edit.GetHiddenRowCount(), 5) << "only the outer block's line breaks are hidden";
    // The outer block unfolds while the inner keeps its own collapsed flag, so the inner block's 2
    // hidden rows come back.
    edit.ToggleOutlineNode(pOuter);
    EXPECT_TRUE(pInner->m_bCollapsed);
    EXPECT_EQ(edit.GetHiddenRowCount(), 2);
}

TEST_F(EditOutlineTest, MarginClickTogglesTheBlockStartingOnTheRow)
{
    SetText(kBlockText);
    ShowOutlineMargin();
    // Visible row 1 holds "if (x) {", the row where the first block starts. A click there toggles
    // that block.
    ClickMargin(1);
    ASSERT_TRUE(TopNode()->m_bCollapsed);
    EXPECT_EQ(edit.GetCaretOffset(), Offset("if")) << "the caret goes to the folded row's start";
    ClickMargin(1);
    EXPECT_FALSE(TopNode()->m_bCollapsed);
}

TEST_F(EditOutlineTest, MarginClickBesideAnUnpairedBraceIsAnOrdinaryClick)
{
    // The brace on row 1 is never closed, so the node is incomplete. A margin click then only
    // places the caret at the start of that row, which is the "{".
    SetText("a\n{ b\nc\n");
    ShowOutlineMargin();
    ASSERT_NE(TopNode(), nullptr);
    ASSERT_FALSE(TopNode()->IsComplete());
    ClickMargin(1);
    EXPECT_FALSE(TopNode()->m_bCollapsed);
    EXPECT_EQ(CaretLine(), 1);
    EXPECT_EQ(edit.GetCaretOffset(), Offset("{"));
}

TEST_F(EditOutlineTest, DoubleClickOnAFoldedBlockUnfoldsIt)
{
    SetText(kBlockText);
    edit.ToggleOutlineNode(TopNode());
    Paint();
    // The centre of the fold's drawn box, as set by the last Paint, is where the double click
    // lands.
    const RECT rc = TopNode()->m_rect;
    ASSERT_GT(rc.right, rc.left);
    const POINT pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ::SendMessage(edit.m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELONG(pt.x, pt.y));
    EXPECT_FALSE(TopNode()->m_bCollapsed);
}

TEST_F(EditOutlineTest, CaretStepsOverAFoldAsOneUnit)
{
    SetText(kBlockText);
    edit.ToggleOutlineNode(TopNode());
    // m_nEnd is the offset of the closing brace, as DeletingAWholeFoldedBlockShowsItsRowsAgain
    // shows, so foldEnd + 1 is just after the "}".
    const int foldStart = TopNode()->m_nStart;
    const int foldEnd = TopNode()->m_nEnd;

    edit.SetCaret(foldStart);
    Key(VK_RIGHT);
    EXPECT_EQ(edit.GetCaretOffset(), foldEnd + 1);
    Key(VK_LEFT);
    EXPECT_EQ(edit.GetCaretOffset(), foldStart);

    // From row 0, Down reaches the fold's row 1. The next Down goes to row 5 ("d"), the row shown
    // directly below the fold.
    edit.SetCaret(0);
    Key(VK_DOWN);
    EXPECT_EQ(CaretLine(), 1);
    Key(VK_DOWN);
    EXPECT_EQ(CaretLine(), 5) << "the hidden rows are skipped";
    Key(VK_UP);
    EXPECT_EQ(CaretLine(), 1);
    // End on the fold's row goes past the whole fold. Home goes back to the header start "if", not
    // to the fold's m_nStart.
    Key(VK_END);
    EXPECT_EQ(edit.GetCaretOffset(), foldEnd + 1) << "the row ends after the fold";
    Key(VK_HOME);
    EXPECT_EQ(edit.GetCaretOffset(), Offset("if")) << "and starts before it";
}

TEST_F(EditOutlineTest, TypingBelowAFoldKeepsItFoldedAndTheCaretOnItsRow)
{
    SetText(kBlockText);
    edit.ToggleOutlineNode(TopNode());
    edit.SetCaret(Offset("d"));
    // Typing "xy" happens on the row below the fold. The fold must keep its 3 hidden rows, and the
    // caret stays on visible row 2.
    Type("xy");
    ASSERT_NE(TopNode(), nullptr);
    EXPECT_TRUE(TopNode()->m_bCollapsed);
    EXPECT_EQ(edit.GetHiddenRowCount(), 3);
    EXPECT_EQ(edit.GetCaretPoint().y, edit.GetTextArea().top + 2 * edit.m_nRowHeight);
    // The first two Backspaces remove "xy". The third removes the line feed between "}" and "d",
    // which joins d onto the fold's row, so the caret moves up to visible row 1.
    Key(VK_BACK);
    Key(VK_BACK);
    Key(VK_BACK);
    EXPECT_EQ(edit.GetCaretOffset(), TopNode()->m_nEnd + 1) << "the line feed after the fold is gone";
    EXPECT_EQ(edit.GetCaretPoint().y, edit.GetTextArea().top + edit.m_nRowHeight);
}

TEST_F(EditOutlineTest, RandomKeysAndFoldsKeepTheCaretOutsideFolds)
{
    std::string text;
    // The text is 30 copies of a block that holds a one-line inner block, so there are nested
    // nodes to toggle.
    for (int i = 0; i < 30; ++i)
        text += "if (a) {\n  b();\n  { c; }\n}\n";
    SetText(text);
    const UINT keys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_BACK, VK_DELETE};
    // A fixed seed makes the 300 steps repeatable, so a step number in a failure message can be
    // reproduced.
    std::mt19937 random(7);
    for (int step = 0; step < 300; ++step) {
        // Roughly a quarter of the steps toggle a random node, a quarter type "{" or "x}", which
        // open or close blocks, and the rest press keys.
        switch (random() % 4) {
        case 0: {
            CObList nodes;
            edit.GetOutlineRoot().GetNodesInRange(0, edit.GetTextLength(), nodes, FALSE, TRUE);
            if (!nodes.IsEmpty())
                edit.ToggleOutlineNode(static_cast<CKtvPOutlineNode*>(
                    nodes.GetAt(nodes.FindIndex(static_cast<INT_PTR>(random() % nodes.GetCount())))));
            break;
        }
        case 1: Type(random() % 2 == 0 ? "{" : "x}"); break;
        default: Key(keys[random() % std::size(keys)]); break;
        }
        // Paints after every step so that drawing runs against every state the random steps reach.
        Paint();
        const int caret = edit.GetCaretOffset();
        ASSERT_GE(caret, 0);
        ASSERT_LE(caret, edit.GetTextLength());
        // These are the invariants checked after each step. The caret is never inside a fold
        // except at its start. The caret's row is on the current page. Visible rows plus hidden
        // rows equal the count the model gives through the CKtvPEditModel cast.
        const CKtvPOutlineNode* pFold = edit.GetCollapsedNodeAt(caret);
        ASSERT_TRUE(pFold == nullptr || pFold->m_nStart == caret) << "step " << step;
        const int caretRow = edit.VisibleRowOfLine(CaretLine());
        ASSERT_GE(caretRow, edit.m_nFirstVisibleRow) << "step " << step;
        ASSERT_LT(caretRow, edit.m_nFirstVisibleRow + edit.GetPageRows()) << "step " << step;
        ASSERT_EQ(edit.GetVisibleRowCount() + edit.GetHiddenRowCount(),
                  static_cast<const CKtvPEditModel&>(edit).GetVisibleRowCount());
    }
}

TEST_F(EditOutlineTest, ScrollingCountsOnlyVisibleRows)
{
    std::string text;
    // Each "{\nx\n}" block hides its two inner line breaks when folded, so 40 folds hide 80 rows.
    for (int i = 0; i < 40; ++i)
        text += "{\nx\n}\n";
    SetText(text);
    for (int i = 0; i < 40; ++i)
        edit.ToggleOutlineNode(TopNode(i));
    EXPECT_EQ(edit.GetHiddenRowCount(), 80);
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    ::GetScrollInfo(edit.m_hWnd, SB_VERT, &info);
    // The scroll range counts only visible rows, so nMax is the visible count minus one.
    EXPECT_EQ(info.nMax, edit.GetVisibleRowCount() - 1);
    EXPECT_EQ(edit.GetVisibleRowCount(), 40);
    ASSERT_TRUE(edit.ScrollText(SB_VERT, SB_THUMBPOSITION, 10));
    EXPECT_EQ(edit.m_nFirstVisibleRow, 10);
    // Each earlier fold takes a single row, so the first visible row after scrolling to row 10
    // begins at the eleventh fold's start.
    EXPECT_EQ(edit.m_nFirstVisibleOffset, TopNode(10)->m_nStart) << "row 10 is the eleventh fold's row";
    Key(VK_END);
    // After End and a move of the caret to the end of the text, the caret's visible row must fall
    // within the page.
    edit.SetCaret(edit.GetTextLength());
    EXPECT_GE(edit.VisibleRowOfLine(CaretLine()), edit.m_nFirstVisibleRow);
    EXPECT_LT(edit.VisibleRowOfLine(CaretLine()), edit.m_nFirstVisibleRow + edit.GetPageRows());
}

TEST_F(EditOutlineTest, DeletingAWholeFoldedBlockShowsItsRowsAgain)
{
    SetText(kBlockText);
    edit.ToggleOutlineNode(TopNode());
    ASSERT_EQ(edit.GetHiddenRowCount(), 3);
    const int start = Offset("if");
    // Deletes from "if" up to, but not including, the line feed after "}". That leaves "a\n"
    // followed by "\nd\n", and the node goes with its text.
    ASSERT_TRUE(edit.DeleteText(start, TopNode()->m_nEnd + 1));
    EXPECT_EQ(edit.GetHiddenRowCount(), 0);
    EXPECT_EQ(edit.GetOutlineRoot().GetCount(TRUE), 0);
    EXPECT_EQ(Text(), "a\n\nd\n");
}

TEST_F(EditOutlineTest, EditsFollowTheTreeAndTypingMakesBlocks)
{
    SetText("x\n");
    edit.SetCaret(0);
    // Typing "{ y }" at offset 0 makes a node from the "{" at 0 to the "}" at 4.
    Type("{ y }");
    ASSERT_NE(TopNode(), nullptr);
    EXPECT_EQ(TopNode()->m_nStart, 0);
    EXPECT_EQ(TopNode()->m_nEnd, 4);
    edit.SetCaret(0);
    // Typing "zz" before the node shifts both of its offsets by 2.
    Type("zz");
    EXPECT_EQ(TopNode()->m_nStart, 2) << "the node moved with its text";
}

TEST_F(EditOutlineTest, ReplacingTheTextDropsTheOldBlocks)
{
    SetText(kBlockText);
    edit.ToggleOutlineNode(TopNode());
    // Loaded as a file is: emptied, then the new text inserted.
    ASSERT_TRUE(edit.SetTextBytes("x {\ny\n}\n", 9));
    ASSERT_EQ(edit.GetOutlineRoot().GetCount(TRUE), 1);
    EXPECT_EQ(TopNode()->m_nStart, 2);
    EXPECT_FALSE(TopNode()->m_bCollapsed);
    EXPECT_EQ(edit.GetHiddenRowCount(), 0);
}

TEST_F(EditOutlineTest, WithTheOutlineOptionOffEditsShiftNodesButMakeNone)
{
    SetText(kBlockText);
    const int start = TopNode()->m_nStart;
    // With the option off, typing "{}" at 0 still moves the existing node by 2 but adds no node.
    edit.m_bOutlineOption = FALSE;
    edit.SetCaret(0);
    Type("{}");
    EXPECT_EQ(edit.GetOutlineRoot().GetCount(TRUE), 1);
    EXPECT_EQ(TopNode()->m_nStart, start + 2);
}

TEST_F(EditOutlineTest, WithOutliningOffNothingFoldsOrHides)
{
    SetText(kBlockText);
    CKtvPOutlineNode* pBlock = TopNode();
    edit.ToggleOutlineNode(pBlock);
    ShowOutlineMargin();
    edit.EnableOutlining(FALSE);
    EXPECT_EQ(edit.GetCollapsedNodeAt(pBlock->m_nStart + 1), nullptr);
    EXPECT_EQ(edit.GetHiddenRowCount(), 0);
    EXPECT_EQ(edit.VisibleRowOfLine(5), 5);
    EXPECT_FALSE(edit.ToggleOutliningAtLine(Offset("if")));
    Type("{");
    EXPECT_EQ(edit.GetOutlineRoot().GetCount(TRUE), 1) << "no edit changes the tree";
}

TEST_F(EditOutlineTest, FoldedBlockTipShowsAtMostTheLimit)
{
    // A 600-character body makes the hidden text longer than the tip limit. The tip is cut to 512
    // characters and begins with the text at the node's m_nStart.
    const std::string body(600, 'q');
    SetText("a {\n" + body + "\n}\n");
    edit.ToggleOutlineNode(TopNode());
    Paint();
    const RECT rc = TopNode()->m_rect;
    CString tip;
    ASSERT_TRUE(edit.GetCollapsedBlockTipText(POINT{rc.left + 2, rc.top + 2}, tip));
    EXPECT_EQ(tip.GetLength(), 512);
    EXPECT_EQ(std::string(tip.GetString(), 4), std::string(Text(), static_cast<size_t>(TopNode()->m_nStart), 4));
    // A point 40 pixels to the right of the fold's box is on no fold, so no tip is given.
    EXPECT_FALSE(edit.GetCollapsedBlockTipText(POINT{rc.right + 40, rc.top + 2}, tip));
}

TEST_F(EditOutlineTest, LineNumbersCountTheLinesAFoldHides)
{
    SetText(kBlockText);
    edit.ToggleOutlineNode(TopNode());
    int line = 1;
    int drawn = 0;
    // Steps from the fold's row to the next visible row, d. The line number goes from 1 past the 3
    // hidden line breaks to 5, which is d's zero-based row, and one row is drawn.
    const int next = edit.GetNextVisibleRowStart(Offset("if"), line, drawn);
    EXPECT_EQ(next, Offset("d"));
    EXPECT_EQ(line, 1 + 3 + 1) << "the row above's number, plus the hidden line breaks, plus one";
    EXPECT_EQ(drawn, 1);
}

TEST_F(EditOutlineTest, FoldIsDrawnAsAFramedReplacementAndTheMarginShowsAPlus)
{
    SetText(kBlockText);
    ShowOutlineMargin();
    edit.ToggleOutlineNode(TopNode());
    Paint();
    const RECT rc = TopNode()->m_rect;
    // The fold's box is drawn on visible row 1, the row of its header.
    EXPECT_EQ(rc.top, edit.GetTextArea().top + edit.m_nRowHeight);
    EXPECT_EQ(canvas.GetPixel(rc.left, rc.top + 2), RGB(128, 128, 128)) << "the frame's left edge";
    // The button's box, with the plus's vertical stroke in the centre.
    const int x = edit.m_nMarkerMarginWidth + edit.m_nOutlineMarginWidth / 2;
    const int y = edit.GetTextArea().top + edit.m_nRowHeight + edit.m_nRowHeight / 2;
    // The pixel 4 to the left of the margin's centre is on the button's gray box. The pixel 2
    // above the centre is gray only while the vertical stroke of the plus is drawn, and it is
    // white for the unfolded minus.
    EXPECT_EQ(canvas.GetPixel(x - 4, y), RGB(128, 128, 128));
    EXPECT_EQ(canvas.GetPixel(x, y - 2), RGB(128, 128, 128)) << "folded: a plus";
    edit.ToggleOutlineNode(TopNode());
    Paint();
    EXPECT_EQ(canvas.GetPixel(x, y - 2), RGB(255, 255, 255)) << "unfolded: a minus";
}

// An edit window that counts how often it brings its scroll bars up to date.
class BarCountingEdit : public CKtvPEditCtrl {
public:
    int m_nBarUpdates = 0;
    void UpdateScrollBars() override
    {
        // Counts the call and then runs the base update, so the control behaves unchanged apart
        // from the count.
        ++m_nBarUpdates;
        CKtvPEditCtrl::UpdateScrollBars();
    }
};

// Replace All over many rows with outlining on: the folds follow every run,
// and the bars and the page are brought up to date once for the whole
// change, not once a run (300,000 runs took minutes on the desktop).
TEST_F(EditOutlineTest, ReplaceAllOverManyRunsKeepsTheFoldsAndUpdatesTheBarsOnce)
{
    // This control is separate from the fixture's own edit, created on the same parent with id
    // 101, so that the override can count calls.
    BarCountingEdit counted;
    ASSERT_TRUE(counted.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 200}, &parent, 101));
    counted.m_bAutoOutlining = TRUE;
    counted.m_bOutlineOption = TRUE;
    counted.EnableOutlining(TRUE);
    // The text is a header row, 1000 " b" rows, "}" and "b". Folding the block hides the 1000 " b"
    // rows and the "}" row, 1001 in all.
    std::string text = "if (x) {\n";
    for (int i = 0; i < 1000; ++i)
        text += " b\n";
    text += "}\nb\n";
    ::SendMessage(counted.m_hWnd, WM_SETTEXT, 0, LPARAM(text.c_str()));
    POSITION pos = counted.GetOutlineRoot().m_lstNodes.GetHeadPosition();
    ASSERT_NE(pos, nullptr);
    auto* pBlock = static_cast<CKtvPOutlineNode*>(counted.GetOutlineRoot().m_lstNodes.GetAt(pos));
    ASSERT_TRUE(counted.ToggleOutlineNode(pBlock));
    ASSERT_EQ(counted.GetHiddenRowCount(), 1001);

    counted.SetCaret(0);
    counted.m_nBarUpdates = 0;
    // There are 1001 occurrences of "b", 1000 inside the fold and one after it.
    EXPECT_EQ(counted.ReplaceAll("b", "bbb", TRUE, FALSE, FALSE), 1001);
    EXPECT_LE(counted.m_nBarUpdates, 4) << "the bars were brought up to date for each run";
    const std::string replaced = std::string(counted.GetText());
    EXPECT_EQ(replaced.substr(replaced.size() - 6), "}\nbbb\n");
    EXPECT_EQ(counted.GetHiddenRowCount(), 1001) << "the fold still holds its rows";
    // A single Undo brings back the exact original text, and the fold still hides its 1001 rows.
    ASSERT_TRUE(counted.Undo());
    EXPECT_EQ(std::string(counted.GetText()), text);
    EXPECT_EQ(counted.GetHiddenRowCount(), 1001);
    // Destroys the window before counted goes out of scope at the end of the test.
    counted.DestroyWindow();
}

}  // namespace
}  // namespace ktvp_window_test
