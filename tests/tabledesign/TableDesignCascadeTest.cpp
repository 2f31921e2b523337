// The Foreign Keys page's cascade boxes: they show the key's cascades as the
// server keeps them, and ticking or clearing one makes the key again with the
// new cascades once the user agrees; a No or a refusal leaves key and boxes
// as they were.
#include <gtest/gtest.h>

#include <string>

#include "tabledesign/TableDesignPages.h"
#include "tests/tabledesign/TableDesignFixture.h"

namespace tw::test {
namespace {

class TableDesignCascade : public TableDesignTest {
protected:
    void SetUp() override
    {
        TableDesignTest::SetUp();
        Exec("if object_id('dbo.td_casgrand') is not null drop table td_casgrand");
        Exec("if object_id('dbo.[td cas]]child]') is not null drop table [td cas]]child]");
        Exec("if object_id('dbo.td_casparent') is not null drop table td_casparent");
        Exec("create table td_casparent (id int not null primary key, [the code] int not null unique)");
        Exec("create table [td cas]]child] (id int not null primary key, [parent's id] int null "
             "constraint [FK child's parent] references td_casparent (id) on delete cascade)");
        Exec("create table td_casgrand (id int not null, parent int null "
             "constraint FK_td_casgrand_parent references td_casparent (id) on delete cascade, "
             "code int null constraint FK_td_casgrand_code references td_casparent ([the code]))");
        Exec("insert td_casparent values (1, 10) insert td_casparent values (2, 20) "
             "insert [td cas]]child] values (5, 1) insert [td cas]]child] values (6, 2)");
    }
    void Exec(const std::string& batch)
    {
        frame->m_SQLServer->GetDatabases()->Item("TarnSample")->ExecuteImmediate(batch.c_str());
    }
    // CnstIsDeleteCascade and CnstIsUpdateCascade of a key as "d|u".
    std::string ServerCascades(const std::string& key)
    {
        const std::string object = "object_id('dbo.[" + key + "]')";
        return Scalar("select cast(OBJECTPROPERTY(" + object + ", 'CnstIsDeleteCascade') as varchar) + '|' + "
                      "cast(OBJECTPROPERTY(" + object + ", 'CnstIsUpdateCascade') as varchar)");
    }

    // Opens the table, shows its Foreign Keys page and the named key on it.
    CTableDesignForeignPropertyView* ShowKey(const char* table, const char* key)
    {
        view_ = Open(table);
        if (view_ == nullptr)
            return nullptr;
        // Small enough for the whole page to show inside the main window.
        view_->GetParentFrame()->MoveWindow(0, 0, 760, 560);
        view_->GetTabControl().SetActiveTab(2);
        Pump();
        auto* page = dynamic_cast<CTableDesignForeign*>(view_->GetTabControl().GetTabWnd(2));
        auto* detail = page != nullptr ? dynamic_cast<CTableDesignForeignPropertyView*>(page->m_pDetailView) : nullptr;
        if (detail != nullptr)
            detail->ShowForeignKey(key);
        Pump();
        return detail;
    }
    // The boxes as the user sees them, "d|u" with 1 for a tick.
    static std::string Boxes(CTableDesignForeignPropertyView* detail)
    {
        return std::to_string(detail->m_wndCascadeDelete.GetCheck()) + "|" +
               std::to_string(detail->m_wndCascadeUpdate.GetCheck());
    }
    void ClickBox(CButton& box)
    {
        CRect rect;
        box.GetWindowRect(rect);
        ASSERT_EQ(::WindowFromPoint(CPoint(rect.left + 5, rect.CenterPoint().y)), box.GetSafeHwnd())
            << "the box must show to be clicked";
        Click(box.GetSafeHwnd(), 5, rect.Height() / 2);
    }
    std::string SqlText() { return SqlTextOf(view_); }

    CTableView* view_ = nullptr;
};

TEST_F(TableDesignCascade, TheBoxesShowTheKeysCascadesAndCanBeUsed)
{
    auto* detail = ShowKey("dbo.td cas]child", "FK child's parent");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(Boxes(detail), "1|0");
    EXPECT_TRUE(detail->m_wndCascadeDelete.IsWindowEnabled());
    EXPECT_TRUE(detail->m_wndCascadeUpdate.IsWindowEnabled());
    // The other three show the key's checking and stay read-only.
    EXPECT_TRUE(detail->m_bEnforceInsertUpdate);
    EXPECT_FALSE(detail->m_wndEnforceInsertUpdate.IsWindowEnabled());
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(TableDesignCascade, TheScriptMakesTheKeyAgainWithItsNamesBracketed)
{
    auto* detail = ShowKey("dbo.td cas]child", "FK child's parent");
    ASSERT_NE(detail, nullptr);
    const struct {
        BOOL onDelete, onUpdate;
        const char* addTail;
    } cases[] = {
        {FALSE, FALSE, ";"},
        {TRUE, FALSE, " on delete cascade;"},
        {FALSE, TRUE, " on update cascade;"},
        {TRUE, TRUE, " on delete cascade on update cascade;"},
    };
    for (const auto& c : cases) {
        detail->m_bCascadeDelete = c.onDelete;
        detail->m_bCascadeUpdate = c.onUpdate;
        EXPECT_EQ(std::string((LPCTSTR)detail->BuildCascadeScript()),
                  "Alter table dbo.[td cas]]child] drop constraint [FK child's parent];\r\n"
                  "Alter table dbo.[td cas]]child] add constraint [FK child's parent] foreign key ([parent's id]) "
                  "references [dbo].[td_casparent] (id)" +
                      std::string(c.addTail) + "\r\n");
    }
}

TEST_F(TableDesignCascade, YesMakesTheKeyAgainAndTheServerCascades)
{
    auto* detail = ShowKey("dbo.td cas]child", "FK child's parent");
    ASSERT_NE(detail, nullptr);
    answer = IDYES;
    ClickBox(detail->m_wndCascadeUpdate);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Apply these changes to dbo.td cas]child?");
    EXPECT_EQ(ServerCascades("FK child''s parent"), "1|1");
    EXPECT_EQ(Boxes(detail), "1|1");
    // The table's script now makes the key with both cascades, and nothing waits to be saved.
    EXPECT_NE(SqlText().find("ON DELETE CASCADE ON UPDATE CASCADE"), std::string::npos) << SqlText();
    EXPECT_EQ(SqlText().find("Changes not saved yet"), std::string::npos) << SqlText();
    // The key works as shown: a changed parent key reaches the child, a deleted parent takes it.
    Exec("update td_casparent set id = 3 where id = 1");
    EXPECT_EQ(Scalar("select cast([parent's id] as varchar) from [td cas]]child] where id = 5"), "3");

    ClickBox(detail->m_wndCascadeDelete);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(ServerCascades("FK child''s parent"), "0|1");
    EXPECT_EQ(Boxes(detail), "0|1");
    EXPECT_EQ(Scalar("select cast(count(*) as varchar) from [td cas]]child]"), "2");
}

TEST_F(TableDesignCascade, NoOrARefusalLeavesTheKeyAndTheBoxesAsTheyWere)
{
    // No: nothing is sent and the tick goes back.
    auto* detail = ShowKey("dbo.td cas]child", "FK child's parent");
    ASSERT_NE(detail, nullptr);
    answer = IDNO;
    ClickBox(detail->m_wndCascadeUpdate);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(ServerCascades("FK child''s parent"), "1|0");
    EXPECT_EQ(Boxes(detail), "1|0");
    EXPECT_EQ(SqlText().find("Changes not saved yet"), std::string::npos) << SqlText();

    // A second cascading way from the parent to td_casgrand: the server refuses,
    // its words are shown once and the key stays as it was.
    boxes.clear();
    auto* grand = ShowKey("dbo.td_casgrand", "FK_td_casgrand_code");
    ASSERT_NE(grand, nullptr);
    EXPECT_EQ(Boxes(grand), "0|0");
    answer = IDYES;
    ClickBox(grand->m_wndCascadeDelete);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Apply these changes to dbo.td_casgrand?");
    EXPECT_NE(boxes[1].find("may cause cycles or multiple cascade paths"), std::string::npos) << boxes[1];
    EXPECT_EQ(ServerCascades("FK_td_casgrand_code"), "0|0");
    EXPECT_EQ(Scalar("select cast(count(*) as varchar) from sysobjects where name = 'FK_td_casgrand_code'"), "1");
    EXPECT_EQ(Boxes(grand), "0|0");
}

TEST_F(TableDesignCascade, AKeyThatIsSwitchedOffStaysOffWhenMadeAgain)
{
    Exec("alter table td_casgrand nocheck constraint FK_td_casgrand_parent");
    Exec("insert td_casgrand values (1, 2, null)");
    auto* detail = ShowKey("dbo.td_casgrand", "FK_td_casgrand_parent");
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(detail->m_bEnforceInsertUpdate);
    EXPECT_EQ(Boxes(detail), "1|0");
    answer = IDYES;
    ClickBox(detail->m_wndCascadeDelete);
    ASSERT_EQ(boxes.size(), 1u) << boxes.back();
    EXPECT_EQ(ServerCascades("FK_td_casgrand_parent"), "0|0");
    EXPECT_EQ(Scalar("select cast(OBJECTPROPERTY(object_id('dbo.FK_td_casgrand_parent'), 'CnstIsDisabled') as varchar)"),
              "1");
    EXPECT_EQ(Scalar("select cast(count(*) as varchar) from td_casgrand"), "1");
    EXPECT_EQ(Boxes(detail), "0|0");
    EXPECT_FALSE(detail->m_bEnforceInsertUpdate);
}

}  // namespace
}  // namespace tw::test
