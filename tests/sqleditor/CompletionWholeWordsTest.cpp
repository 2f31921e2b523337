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


// Return inside a string or a quoted or bracketed name that runs over rows
// puts only the row break into it: the blanks of auto-indent would become
// part of the value. In code and in comments the row's indent is copied.
TEST_F(CompletionWholeWords, ReturnInsideAStringOrNameAddsNoIndent)
{
    const struct {
        const char* before;
        const char* text;  // after Return and "x"
    } rows[] = {
        {"  select len(N'ab", "  select len(N'ab\nx"},
        {"  select 'it''s", "  select 'it''s\nx"},
        {"\tselect [a b", "\tselect [a b\nx"},
        {"    select \"a", "    select \"a\nx"},
        {"  select 'a\n  b", "  select 'a\n  b\nx"},
        {"  select 'a'", "  select 'a'\n  x"},
        {"  select [a]", "  select [a]\n  x"},
        {"  /* a", "  /* a\n  x"},
        {"  select 1 -- 'a", "  select 1 -- 'a\n  x"},
        {"  select 'a\nb' from t", "  select 'a\nb' from t\nx"},
    };
    for (const auto& row : rows) {
        CloseList();
        SetText(row.before);
        Key(VK_RETURN);
        TypeKeys("x");
        Pump();
        EXPECT_EQ(Text(), row.text) << row.before;
    }
    // The literal keeps what the user typed, key by key.
    CloseList();
    SetText("");
    TypeKeys("  select len(N'ab");
    Key(VK_RETURN);
    TypeKeys("cd') as l");
    Pump();
    EXPECT_EQ(Text(), "  select len(N'ab\ncd') as l");
    CloseList();
}

// With the caret moved back into the typed word, Return, Tab and Space do
// not put an entry over the part behind the caret: the list closes and the
// key does what it does in the text.
TEST_F(CompletionWholeWords, AnEntryGoesInOnlyWithTheCaretAtTheWordsEnd)
{
    const struct {
        UINT key;
        const char* text;  // after "Custom", three Lefts, the key and "x"
    } rows[] = {
        {VK_RETURN, "select Cus\nxtom"},
        {VK_SPACE, "select Cus xtom"},
    };
    for (const auto& row : rows) {
        CloseList();
        SetText("select ");
        TypeKeys("Custom");
        Pump();
        ASSERT_TRUE(ListOpen());
        for (int i = 0; i < 3; ++i)
            Key(VK_LEFT);
        Pump();
        Key(row.key);
        Pump();
        EXPECT_FALSE(ListOpen()) << row.text;
        TypeKeys("x");
        Pump();
        EXPECT_EQ(Text(), row.text);
    }
    // Back at the word's end the list takes Return again.
    CloseList();
    SetText("select ");
    TypeKeys("Custom");
    Pump();
    Key(VK_LEFT);
    Key(VK_RIGHT);
    Pump();
    ASSERT_TRUE(ListOpen());
    Key(VK_RETURN);
    TypeKeys("x");
    Pump();
    EXPECT_EQ(Text(), "select Customersx");
    CloseList();
}

// Behind a qualifier only a whole member name of it is a finished word: a
// keyword's spelling there is the start of a member.
TEST_F(CompletionWholeWords, BehindAQualifierOnlyAWholeMemberIsFinished)
{
    const struct {
        const char* before;
        const char* typed;
        const char* text;  // nullptr: an entry went in, no row ended
    } rows[] = {
        {"select * from ", "dbo.order", nullptr},
        {"select * from ", "tarnsample.dbo.order", nullptr},
        {"select * from ", "dbo.orders", "select * from dbo.orders\nx"},
        {"select * from ", "dbo.ORDERS", "select * from dbo.ORDERS\nx"},
    };
    for (const auto& row : rows) {
        CloseList();
        SetText(row.before);
        TypeKeys(row.typed);
        Pump();
        ASSERT_TRUE(ListOpen()) << row.before << row.typed;
        Key(VK_RETURN);
        TypeKeys("x");
        Pump();
        if (row.text != nullptr) {
            EXPECT_EQ(Text(), row.text);
        } else {
            EXPECT_EQ(Text().find('\n'), std::string::npos) << row.before << row.typed;
            EXPECT_NE(Text(), std::string(row.before) + row.typed + "x") << row.before << row.typed;
        }
    }
    // Without a qualifier the keyword stays finished.
    bool listOpen = false;
    EXPECT_EQ(TypeThenReturn("select 1 ", "order", listOpen), "select 1 order\nx");
    CloseList();
}

}  // namespace
}  // namespace sqled_names_test
