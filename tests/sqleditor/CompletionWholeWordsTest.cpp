// Return after a word typed whole keeps the word and ends the row, whatever
// longer entry the completion list follows it with; a longer entry goes in
// only when the user moved to it or the word is not whole. Strings, names
// and comments that run over row ends are read from the rows above.
#include <string>

#include "editctrl/KtvPIntelliSenseWnd.h"
#include "editctrl/KtvPBaseIntelliSenseLB.h"
#include "editctrl/KtvPIntelliSenseData.h"
#include "tests/sqleditor/CompletionNamesFixture.h"

namespace sqled_names_test {
namespace {

class CompletionWholeWords : public CompletionTest {
protected:
    void SetUp() override
    {
        CompletionTest::SetUp();
        Run("if db_id('Shop') is null create database Shop");
        if (frame->m_DatabaseList.Find("Shop") == nullptr)
            frame->m_DatabaseList.AddTail("Shop");
        SwitchDatabase("TarnSample");
    }

    // The text after typing the word key by key behind the text before, then
    // Return and "x"; whether a list was open when Return came.
    std::string TypeThenReturn(const std::string& before, const std::string& word, bool& listOpen)
    {
        CloseList();
        SetText(before);
        TypeKeys(word);
        Pump();
        listOpen = ListOpen();
        Key(VK_RETURN);
        TypeKeys("x");
        Pump();
        return Text();
    }
};

struct WholeWordRow {
    const char* before;
    const char* word;
    bool listOpens;  // a longer entry is offered for it
};

const WholeWordRow kWholeWords[] = {
    // Each once became a longer entry of the list.
    {"declare @n ", "int", true},
    {"begin ", "tran", true},
    {"select 1 union ", "all", true},
    {"", "set", true},
    {"", "exec", true},
    {"create ", "table", true},
    {"create ", "view", true},
    {"create ", "proc", true},
    {"alter table t add ", "check", true},
    {"primary ", "key", true},
    {"declare @t ", "text", true},
    // Databases: their entries carry full stops.
    {"use ", "TarnSample", true},
    {"use ", "master", true},
    {"use ", "Shop", true},
    {"use ", "tarnsample", true},
    // More words of the language, types among them.
    {"", "select", false},
    {"select * ", "from", false},
    {"", "insert", false},
    {"insert ", "into", false},
    {"", "update", false},
    {"", "delete", false},
    {"", "create", false},
    {"", "alter", false},
    {"", "drop", false},
    {"create ", "procedure", false},
    {"create ", "function", false},
    {"create ", "trigger", false},
    {"", "begin", false},
    {"", "end", false},
    {"", "commit", false},
    {"", "rollback", false},
    {"", "declare", false},
    {"select 1 ", "union", false},
    {"if ", "exists", false},
    {"select ", "distinct", false},
    {"", "return", false},
    {"", "print", false},
    {"", "while", false},
    {"set ", "nocount", false},
    {"set nocount ", "on", false},
    {"set ", "rowcount", false},
    {"set ", "identity_insert", false},
    {"", "raiserror", false},
    {"", "execute", false},
    {"declare @a ", "bigint", false},
    {"declare @a ", "smallint", false},
    {"declare @a ", "tinyint", false},
    {"declare @a ", "varchar", false},
    {"declare @a ", "nvarchar", false},
    {"declare @a ", "char", false},
    {"declare @a ", "nchar", false},
    {"declare @a ", "ntext", false},
    {"declare @a ", "datetime", false},
    {"declare @a ", "decimal", false},
    {"declare @a ", "numeric", false},
    {"declare @a ", "money", false},
    {"declare @a ", "float", false},
    {"declare @a ", "uniqueidentifier", false},
    {"declare @a ", "sysname", false},
    {"declare @a ", "bit", false},
    // Names of the catalogue and of the database's objects.
    {"select * from ", "sysobjects", false},
    {"select * from ", "syscolumns", false},
    {"select * from ", "sysusers", false},
    {"exec ", "sp_help", true},
    {"select * from ", "tables", true},
    {"select * from ", "columns", true},
    {"select * from ", "Customers", true},
    {"select * from ", "Orders", false},
    // Variables.
    {"select ", "@n", false},
    {"declare ", "@name", false},
    {"set ", "@int", false},
    {"select ", "@table", false},
};

TEST_F(CompletionWholeWords, ReturnAfterAWholeWordKeepsItAndEndsTheRow)
{
    for (const WholeWordRow& row : kWholeWords) {
        bool listOpen = false;
        const std::string text = TypeThenReturn(row.before, row.word, listOpen);
        EXPECT_EQ(text, std::string(row.before) + row.word + "\nx") << row.before << row.word;
        if (row.listOpens) {
            EXPECT_TRUE(listOpen) << row.word << ": a longer entry was offered";
        }
        EXPECT_FALSE(ListOpen()) << row.word;
    }
}

// A word that is no whole word still takes the entry the list follows it
// with; a whole word takes the entry the user moved to.
TEST_F(CompletionWholeWords, ReturnTakesAnEntryForAPartOrOneTheUserMovedTo)
{
    const struct {
        const char* before;
        const char* typed;
        UINT move;  // a key through the list before Return, 0 for none
        const char* text;
    } rows[] = {
        {"select * from ", "custo", 0, "select * from Customersx"},
        {"select ", "identit", 0, "select identityx"},
        {"use ", "tarnsa", 0, "use TarnSample.x"},
        {"select * from ", "table_con", 0, "select * from table_constraintsx"},
        {"declare @n ", "int", VK_DOWN, nullptr},
        {"", "set", VK_DOWN, nullptr},
    };
    for (const auto& row : rows) {
        CloseList();
        SetText(row.before);
        TypeKeys(row.typed);
        Pump();
        ASSERT_TRUE(ListOpen()) << row.typed;
        std::string chosen;
        if (row.move != 0) {
            Key(row.move);
            Pump();
            ASSERT_TRUE(ListOpen()) << row.typed;
            CKtvPBaseIntelliSenseLB& list = *edit->m_pIntelliSenseWnd->m_pListBox;
            ASSERT_GE(list.GetCurSel(), 0) << row.typed;
            chosen = static_cast<const char*>(list.GetItem(list.GetCurSel())->m_strText);
        }
        Key(VK_RETURN);
        TypeKeys("x");
        Pump();
        if (row.text != nullptr) {
            EXPECT_EQ(Text(), row.text) << row.typed;
        } else {
            // The entry moved to, as the editor writes a name, then the x.
            EXPECT_EQ(Text().find('\n'), std::string::npos) << row.typed << ": no row ended";
            EXPECT_NE(Text(), std::string(row.before) + row.typed + "x") << row.typed << ": the entry went in";
            EXPECT_EQ(Text().back(), 'x');
            EXPECT_NE(chosen, row.typed);
        }
    }
}

// A string, a block comment or a quoted name begun on a row above goes on
// at the start of the rows below: nothing is offered inside it, Return ends
// the row, and what follows its end is code again.
TEST_F(CompletionWholeWords, AStringOrCommentOverRowEndsOffersNothingInside)
{
    const char* const inside[] = {
        "select N'note: ask\nthe ",
        "select 'it''s\nmore ''\nthe ",
        "/* a\nstill\n",
        "/* a /* nested */ still\n",
        "select 'a -- not a comment\n",
    };
    for (const char* before : inside) {
        bool listOpen = false;
        const std::string text = TypeThenReturn(before, "Cust", listOpen);
        EXPECT_FALSE(listOpen) << before;
        EXPECT_EQ(text, std::string(before) + "Cust\nx") << before;
    }
    // The script: the literal stays as typed.
    CloseList();
    SetText("select N'note: ask\n");
    TypeKeys("the Cust");
    Pump();
    EXPECT_FALSE(ListOpen());
    Key(VK_RETURN);
    TypeKeys("done' as x");
    Pump();
    EXPECT_EQ(Text(), "select N'note: ask\nthe Cust\ndone' as x");

    for (const char* before : {"select 'a\nb' from ", "/* a\n*/ select * from ", "select '/*'\nselect * from ",
                               "select 'a' -- b\nselect * from ", "/* a /* b */ c */ select * from "}) {
        CloseList();
        SetText(before);
        TypeKeys("Cust");
        Pump();
        EXPECT_TRUE(ListOpen()) << before;
    }
    CloseList();
}

}  // namespace
}  // namespace sqled_names_test
