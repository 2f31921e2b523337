// The completion list of the Batch editor, typed into through the program's
// own loop: what the keys do while the list is open, and what the list
// offers after an owner name.
#include "tests/session/querywindow/QueryWindowFixture.h"

#include <algorithm>

#include "editctrl/KtvPBaseIntelliSenseLB.h"
#include "editctrl/KtvPIntelliSenseData.h"
#include "editctrl/KtvPIntelliSenseWnd.h"
#include "sqleditor/CustomerEditCtrl.h"

namespace querytest {
namespace {

using Lines = std::vector<std::string>;

class QueryWindowCompletionList : public QueryWindowTest {
protected:
    void SetUp() override
    {
        QueryWindowTest::SetUp();
        ASSERT_TRUE(frame->m_SQLServer);
        frame->m_SQLServer->Connect("(embedded)", "sa", "");
        window = OpenQueryWindow();
        ASSERT_NE(window, nullptr);
        // USEs run in the window, away and back: its editors learn the
        // sample's names.
        RunBatchAsIs(window, "use master");
        RunBatchAsIs(window, "use TarnSample");
    }
    void TearDown() override
    {
        if (frame != nullptr && frame->m_SQLServer)
            frame->m_SQLServer->DisConnect();
        QueryWindowTest::TearDown();
    }

    CCustomerEditCtrl* BatchEditor() { return window->m_pQueryView->GetBatchView()->GetSqlEdit(); }
    CKtvPBaseIntelliSenseLB* OpenList()
    {
        CCustomerEditCtrl* pEdit = BatchEditor();
        return pEdit->m_pIntelliSenseWnd != nullptr ? pEdit->m_pIntelliSenseWnd->m_pListBox : nullptr;
    }
    // The open list's entries, in its order; empty when none is open.
    Lines ListTexts()
    {
        Lines texts;
        CKtvPBaseIntelliSenseLB* pList = OpenList();
        for (int i = 0; pList != nullptr && i < pList->GetCount(); ++i) {
            const auto* item = reinterpret_cast<const CKtvPIntelliSenseData*>(pList->GetItemData(i));
            texts.emplace_back(item != nullptr ? static_cast<const char*>(item->m_strText) : "");
        }
        return texts;
    }
    std::string BatchText()
    {
        CString text = BatchEditor()->GetText();
        text.Replace("\r\n", "\n");
        return static_cast<const char*>(text);
    }
};

bool Has(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// With the list open over "dbo.ord", the keys that look through the list
// (Home, End and the pages) leave the entry the typing reached highlighted:
// Tab and Return take that entry, never one the keys passed over. An entry
// goes in over the typed word only when the typing reached it or the user
// moved to it with the arrows.
TEST_F(QueryWindowCompletionList, KeysThatLookThroughTheListChooseNothing)
{
    struct KeyCase {
        const char* name;
        const char* typed;  // after "select * from dbo."
        std::vector<UINT> keys;
        const char* text;   // the Batch editor's text afterwards
    };
    const KeyCase cases[] = {
        {"Tab takes the entry the typing reached", "ord", {VK_TAB}, "select * from dbo.[Order Details]"},
        {"Home, then Tab", "ord", {VK_HOME, VK_TAB}, "select * from dbo.[Order Details]"},
        {"End, then Tab", "ord", {VK_END, VK_TAB}, "select * from dbo.[Order Details]"},
        {"Page Down, then Tab", "ord", {VK_NEXT, VK_TAB}, "select * from dbo.[Order Details]"},
        {"Page Up, then Tab", "ord", {VK_PRIOR, VK_TAB}, "select * from dbo.[Order Details]"},
        {"Home, then Return", "ord", {VK_HOME, VK_RETURN}, "select * from dbo.[Order Details]"},
        {"End, then Space keeps the word", "ord", {VK_END, VK_SPACE}, "select * from dbo.ord "},
        {"Home over a word no entry begins with, then Tab", "zq", {VK_HOME, VK_TAB}, "select * from dbo.zq\t"},
        {"End over a word no entry begins with, then Return", "zq", {VK_END, VK_RETURN},
         "select * from dbo.zq\n"},
        {"Home, then Escape", "ord", {VK_HOME, VK_ESCAPE}, "select * from dbo.ord"},
        {"Down, then Tab takes the entry moved to", "ord", {VK_DOWN, VK_TAB}, "select * from dbo.Orders"},
    };
    for (const KeyCase& each : cases) {
        SCOPED_TRACE(each.name);
        TypeBatch(window, std::string("select * from dbo.") + each.typed);
        ASSERT_NE(OpenList(), nullptr) << "the list is open";
        for (UINT key : each.keys)
            PressKey(key);
        EXPECT_EQ(BatchText(), each.text);
        EXPECT_EQ(OpenList(), nullptr);
        EXPECT_EQ(::GetFocus(), BatchEditor()->GetSafeHwnd()) << "the keyboard is back in the text";
    }
}

// After an owner the list holds what may be written there: tables, views,
// routines and triggers, never a table's keys, checks or defaults, which are
// named only with their table.
TEST_F(QueryWindowCompletionList, AfterAnOwnerTheListHoldsObjectsButNoConstraints)
{
    RunOnServerOnce("create table BdStock (id int constraint PK_BdStock primary key, qty int constraint "
                    "CK_BdStock_qty check (qty >= 0) constraint DF_BdStock_qty default 0)\n"
                    "create function dbo.fn_BdTwice (@a int) returns int as begin return @a * 2 end\n"
                    "create trigger trg_BdStock on BdStock for insert as select 1 as a\n"
                    "create view BdStockView as select id from BdStock");
    for (const char* typed : {"select * from dbo.", "select dbo.", "drop trigger dbo."}) {
        SCOPED_TRACE(typed);
        TypeBatch(window, typed);
        const Lines offered = ListTexts();
        for (const char* object : {"BdStock", "BdStockView", "fn_BdTwice", "trg_BdStock"})
            EXPECT_TRUE(Has(offered, object)) << object;
        for (const char* constraint : {"PK_BdStock", "CK_BdStock_qty", "DF_BdStock_qty"})
            EXPECT_FALSE(Has(offered, constraint)) << constraint;
        PressKey(VK_ESCAPE);
    }
}

}  // namespace
}  // namespace querytest
