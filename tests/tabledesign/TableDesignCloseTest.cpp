// Closing a designer that holds edits not saved: the question, and what
// each answer does to the window and the table; a designer without edits
// closes without a word.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "resources/TableDesignIds.h"
#include "app/MainFrameCommandIds.h"
#include "tabledesign/TableDesignPages.h"
#include "tests/tabledesign/TableDesignEditFixture.h"

namespace tw::test {
namespace {

using Strings = std::vector<std::string>;

// Parameterized tests that close a table designer opened on dbo.TdClose, which is rebuilt for each
// test. Each case may make an edit, sets the answer the fixture gives to message boxes, and sends
// WM_CLOSE to the designer frame. It then checks the box texts the fixture collected, whether the
// frame window still exists, and the table's columns as the server reports them. When the window
// stays, the test checks that Disconnect All on the main frame asks the same question again and
// that Cancel stops it there.
constexpr const char* kCloseTable =
    "if object_id('dbo.TdClose') is not null drop table dbo.TdClose; "
    "create table dbo.TdClose (id int not null, amount decimal(9,2) null)";
constexpr const char* kCloseQuestion = "Save changes to Table Designer - dbo.TdClose?";

// One row of the case table. A null edit means the designer is closed with no edits at all.
struct CloseCase {
    const char* name;
    std::function<void(TableDesignEditTest&, CTableDesignColPropertyView*)> edit;  // none: no edit
    // Assigned to the fixture's answer just before the close, so it is the reply the close
    // question gets.
    int answer;
    Strings boxes;          // the boxes shown on closing
    bool stays;             // the designer is still open afterwards
    Strings columns;        // the table afterwards
};

// The using-declarations make the fixture's helpers public, so TypePrecision and the case lambdas
// can call them through a cast to this class.
class TableDesignClose : public TableDesignEditTest, public ::testing::WithParamInterface<CloseCase> {
public:
    using TableDesignEditTest::AddRow;
    using TableDesignEditTest::Pump;
    using TableDesignEditTest::TypeKeys;
    using TableDesignEditTest::Key;
    using TableDesignEditTest::Click;
    using TableDesignEditTest::gridWindow;
    using TableDesignEditTest::RowOf;

protected:
    // The table is dropped and recreated before every case, so each case starts from the same two
    // columns.
    void SetUp() override
    {
        TableDesignEditTest::SetUp();
        Run(kCloseTable);
        OpenOn("dbo.TdClose");
    }
};

// The Precision box of "amount" typed into, the focus left there.
void TypePrecision(TableDesignEditTest& test, CTableDesignColPropertyView* props, const char* text)
{
    // The cast holds only because every test run with these cases is a TableDesignClose.
    auto& t = static_cast<TableDesignClose&>(test);
    t.gridWindow->FocusRow(t.RowOf("amount"));
    t.Pump();
    t.Click(props->m_wndPrecision.GetSafeHwnd(), 5, 5);
    t.Pump();
    // End and four Backspaces erase the value already in the box, such as the 9 of decimal(9,2).
    // Extra Backspaces on an empty box change nothing.
    t.Key(VK_END);
    for (int i = 0; i < 4; ++i)
        t.Key(VK_BACK);
    t.TypeKeys(text);
    // No Enter and no leaving the box follow, so the typed number stays in the box. The
    // "ANumberStillInItsBoxCounts" case relies on this to show that such a number still counts as
    // an edit.
    t.Pump();
}

TEST_P(TableDesignClose, ClosingAsksOnlyForEditsAndDoesWhatTheAnswerSays)
{
    const CloseCase& c = GetParam();
    auto* props = dynamic_cast<CTableDesignColPropertyView*>(page->m_pDetailView);
    ASSERT_NE(props, nullptr);
    if (c.edit)
        c.edit(*this, props);
    // Editing alone must raise no box. If one appeared, its text is printed.
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    CFrameWnd* designer = view->GetParentFrame();
    ASSERT_NE(designer, nullptr);
    // The handle is kept because closing may destroy the frame. IsWindow on the saved handle then
    // shows whether the window survived.
    const HWND window = designer->GetSafeHwnd();
    answer = c.answer;
    // The close box, Ctrl+F4 and Window/Close all close the frame so.
    designer->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_EQ(boxes, c.boxes);
    EXPECT_EQ(::IsWindow(window) != FALSE, c.stays);
    // "Yes" adds the extra column on the server. "No" and "Cancel" leave the table as it was
    // created.
    EXPECT_EQ(ServerColumns("dbo.TdClose"), c.columns);
    if (c.stays) {
        EXPECT_TRUE(page->HasEdits()) << "the edits are kept";
        // Disconnect All asks again and stops at the designer kept.
        boxes.clear();
        // Cancel is given to the repeated question, so the designer must survive Disconnect All as
        // well.
        answer = IDCANCEL;
        frame->SendMessage(WM_COMMAND, ID_TW_DISCONNECT_ALL);
        Pump();
        EXPECT_EQ(boxes, Strings{kCloseQuestion});
        EXPECT_TRUE(::IsWindow(window));
    }
}

const Strings kCloseBefore = {"id int", "amount decimal"};
const Strings kCloseAdded = {"id int", "amount decimal", "extra int"};

const CloseCase kCloseCases[] = {
    {"WithoutEditsNothingIsAsked", nullptr, IDYES, {}, false, kCloseBefore},
    {"YesSaves",
     [](TableDesignEditTest& t, CTableDesignColPropertyView*) { static_cast<TableDesignClose&>(t).AddRow("extra", "int", ""); },
     IDYES, {kCloseQuestion}, false, kCloseAdded},
    {"NoDrops",
     [](TableDesignEditTest& t, CTableDesignColPropertyView*) { static_cast<TableDesignClose&>(t).AddRow("extra", "int", ""); },
     IDNO, {kCloseQuestion}, false, kCloseBefore},
    {"CancelKeepsTheWindow",
     [](TableDesignEditTest& t, CTableDesignColPropertyView*) { static_cast<TableDesignClose&>(t).AddRow("extra", "int", ""); },
     IDCANCEL, {kCloseQuestion}, true, kCloseBefore},
    {"ANumberStillInItsBoxCounts",
     [](TableDesignEditTest& t, CTableDesignColPropertyView* p) { TypePrecision(t, p, "12"); }, IDNO, {kCloseQuestion}, false,
     kCloseBefore},
    {"YesOnARefusedEditKeepsTheWindow",
     [](TableDesignEditTest& t, CTableDesignColPropertyView* p) { TypePrecision(t, p, "40"); }, IDYES,
     {kCloseQuestion, "Column 'amount': the Precision of a decimal must be a number from 1 to 38."}, true, kCloseBefore},
};

// PrintTo makes gtest print the case name in failure messages instead of the struct's bytes.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

// Each case name becomes the test's suffix, so the names must be unique valid identifiers.
INSTANTIATE_TEST_SUITE_P(Answers, TableDesignClose, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tw::test
