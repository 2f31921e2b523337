// The Foreign Keys page's five boxes: each shows the chosen key's checking,
// replication and cascades as the server keeps them; a click or a space on it
// turns its tick over in the designer's key only, sending nothing to the
// server until Save.
#include <gtest/gtest.h>

#include <string>

#include "platform/server/BatchRecorder.h"
#include "tabledesign/TableDesignPages.h"
#include "tests/tabledesign/TableDesignFixture.h"

namespace tw::test {
namespace {

class TableDesignForeignBoxes : public TableDesignTest {
protected:
    void SetUp() override
    {
        TableDesignTest::SetUp();
        Exec("if object_id('dbo.[td fk child]') is not null drop table [td fk child]");
        for (const char* parent : {"td_fkone", "td_fktwo", "td_fkthree"})
            Exec(std::string("if object_id('dbo.") + parent + "') is not null drop table " + parent);
        Exec("create table td_fkone (id int not null primary key)");
        Exec("create table td_fktwo (id int not null primary key, code int not null unique)");
        Exec("create table td_fkthree (id int not null primary key)");
        // Four keys: one cascading deletes, one cascading updates, one plain
        // and switched off, one cascading both ways.
        Exec("create table [td fk child] (id int not null primary key, "
             "one int null constraint [FK child's one] references td_fkone (id) on delete cascade, "
             "two int null constraint FK_td_fk_two references td_fktwo (id) on update cascade, "
             "code int null constraint FK_td_fk_code references td_fktwo (code), "
             "three int null constraint FK_td_fk_three references td_fkthree (id) on delete cascade on update cascade, "
             "repl int null constraint FK_td_fk_repl references td_fkthree (id) not for replication, "
             "loose int null)");
        Exec("alter table [td fk child] nocheck constraint FK_td_fk_code");
        // Added without checking the rows: enforced, not trusted.
        Exec("alter table [td fk child] with nocheck add constraint FK_td_fk_loose foreign key (loose) "
             "references td_fkone (id)");
    }
    void Exec(const std::string& batch)
    {
        frame->m_SQLServer->GetDatabases()->Item("TarnSample")->ExecuteImmediate(batch.c_str());
    }

    // The Foreign Keys page's detail view of a designer shown large enough
    // for every box to be clicked.
    CTableDesignForeignPropertyView* KeysPage(CTableView* view)
    {
        view->GetParentFrame()->MoveWindow(0, 0, 760, 560);
        view->GetTabControl().SetActiveTab(2);
        Pump();
        auto* page = dynamic_cast<CTableDesignForeign*>(view->GetTabControl().GetTabWnd(2));
        return page != nullptr ? dynamic_cast<CTableDesignForeignPropertyView*>(page->m_pDetailView) : nullptr;
    }
};

// The boxes in the page's order from the top: check existing data, enforce
// for replication, enforce for INSERT and UPDATE, cascading UPDATE, cascading
// DELETE; "1" for a tick.
std::string TdFkBoxTicks(CTableDesignForeignPropertyView* detail)
{
    std::string ticks;
    for (CButton* box : {&detail->m_wndCheckExisting, &detail->m_wndEnforceReplication,
                         &detail->m_wndEnforceInsertUpdate, &detail->m_wndCascadeUpdate, &detail->m_wndCascadeDelete})
        ticks += box->GetCheck() == BST_CHECKED ? '1' : '0';
    return ticks;
}

TEST_F(TableDesignForeignBoxes, TheBoxesShowEachKeyAndAClickChangesOnlyTheDesignersKey)
{
    CTableView* view = Open("dbo.td fk child");
    ASSERT_NE(view, nullptr);
    CTableDesignForeignPropertyView* detail = KeysPage(view);
    ASSERT_NE(detail, nullptr);
    auto* page = dynamic_cast<CTableDesignForeign*>(detail->GetPage());
    ASSERT_NE(page, nullptr);
    const struct {
        const char* key;
        // Check existing, replication, insert/update, cascading UPDATE, cascading DELETE.
        const char* ticks;
    } cases[] = {
        {"FK child's one", "11101"},
        {"FK_td_fk_two", "11110"},
        // Switched off: neither enforced nor trusted.
        {"FK_td_fk_code", "01000"},
        {"FK_td_fk_three", "11111"},
        {"FK_td_fk_repl", "10100"},
        {"FK_td_fk_loose", "01100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string ticks = c.ticks;
        detail->ShowForeignKey(c.key);
        Pump();
        ASSERT_EQ(TdFkBoxTicks(detail), ticks);
        CButton* boxesInOrder[] = {&detail->m_wndCheckExisting, &detail->m_wndEnforceReplication,
                                   &detail->m_wndEnforceInsertUpdate, &detail->m_wndCascadeUpdate,
                                   &detail->m_wndCascadeDelete};
        for (size_t b = 0; b < 5; ++b) {
            CButton* box = boxesInOrder[b];
            SCOPED_TRACE(box->GetDlgCtrlID());
            EXPECT_TRUE(box->IsWindowEnabled());
            CRect rect;
            box->GetWindowRect(rect);
            ASSERT_EQ(::WindowFromPoint(CPoint(rect.left + 5, rect.CenterPoint().y)), box->GetSafeHwnd())
                << "the box must show to be clicked";
            tw::server::BatchRecorder recorder;
            // A click turns the tick over, and the key differs from the server's.
            Click(box->GetSafeHwnd(), 5, rect.Height() / 2);
            std::string turned = ticks;
            turned[b] = turned[b] == '1' ? '0' : '1';
            EXPECT_EQ(TdFkBoxTicks(detail), turned) << "after a click";
            EXPECT_TRUE(page->FindKey(c.key)->Changed());
            // A space turns it back: the key is the server's again.
            box->SetFocus();
            Key(VK_SPACE);
            Pump();
            EXPECT_EQ(TdFkBoxTicks(detail), ticks) << "after a space";
            EXPECT_FALSE(page->FindKey(c.key)->Changed());
            EXPECT_TRUE(recorder.Texts().empty()) << recorder.Texts().front();
        }
        // The view's own values say what the key holds.
        detail->UpdateData(TRUE);
        EXPECT_EQ(std::string(detail->m_bCheckExisting ? "1" : "0") + (detail->m_bEnforceReplication ? "1" : "0") +
                      (detail->m_bEnforceInsertUpdate ? "1" : "0") + (detail->m_bCascadeUpdate ? "1" : "0") +
                      (detail->m_bCascadeDelete ? "1" : "0"),
                  ticks);
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // Nothing waits to be saved, and the table's script keeps its keys' cascades.
    EXPECT_FALSE(view->GetDocument()->IsModified());
    const std::string text = SqlTextOf(view);
    EXPECT_EQ(text.find("Changes not saved yet"), std::string::npos) << text;
    EXPECT_NE(text.find("ON DELETE CASCADE ON UPDATE CASCADE"), std::string::npos) << text;
    EXPECT_NE(text.find("ON DELETE CASCADE,"), std::string::npos) << text;
}

}  // namespace
}  // namespace tw::test
