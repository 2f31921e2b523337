// Name maps built from the sample database and the typing that offers names:
// the prefix list, the member lists after a qualifier, and the statements the
// server receives for them.
#include "tests/sqleditor/CompletionNamesFixture.h"

#include <algorithm>

using sqled_names_test::CompletionTest;

namespace {

bool Contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

struct NameCodeRow {
    const char* name;
    int code;
};

} // namespace

using CompletionNameMaps = CompletionTest;

TEST_F(CompletionNameMaps, EachKindOfSampleObjectGetsItsCode)
{
    const NameCodeRow rows[] = {
        {"orders", CompletionTable},
        {"order details", CompletionTable},
        {"ordertotals", CompletionView},
        {"usp_customerorders", CompletionProcedure},
        {"fn_linetotal", CompletionFunction},
        {"trg_products_nonegativestock", CompletionTrigger},
        {"pk_orders", CompletionKey},
        {"df_orders_orderdate", CompletionDefault},
        {"identity_insert", CompletionAdditional},
        {"sysobjects", CompletionTable},
        {"master.", CompletionDatabase},
        {"dbo.", CompletionDBUser},
        {"tarnsample..", CompletionDatabaseOther},
        {"tarnsample.dbo.", CompletionDatabaseUser},
    };
    for (const NameCodeRow& row : rows) {
        EXPECT_TRUE(Known(row.name)) << row.name;
        EXPECT_EQ(Code(row.name), row.code) << row.name;
    }
    // Foreign keys (F) are not offered; the name maps know no "." ending object.
    EXPECT_FALSE(Known("fk_orders_customers"));
    EXPECT_FALSE(Known("orders."));
}

TEST_F(CompletionNameMaps, ReservedWordsListedTwiceAreOfferedOnce)
{
    SetText("select prec");
    Type("i");
    EXPECT_EQ(ListTexts(), std::vector<std::string>{"precision"});
    int count = 0;
    for (POSITION pos = frame->m_ObjectList.GetHeadPosition(); pos != nullptr;)
        count += frame->m_ObjectList.GetNext(pos) == "precision." ? 1 : 0;
    EXPECT_EQ(count, 2);
}

TEST_F(CompletionNameMaps, ASwitchOfDatabaseOffersOnlyTheNewDatabasesObjects)
{
    EXPECT_TRUE(Known("orders"));
    EXPECT_FALSE(Known("sysjobs"));
    CreateMsdb();
    SwitchDatabase("msdb");
    EXPECT_FALSE(Known("orders"));
    EXPECT_FALSE(Known("usp_customerorders"));
    EXPECT_EQ(Code("sysjobs"), CompletionTable);
    EXPECT_EQ(Code("sysjobs_view"), CompletionView);
    // Catalogue names stay whatever the database.
    EXPECT_EQ(Code("sp_who"), CompletionProcedure);
    SwitchDatabase("TarnSample");
    EXPECT_TRUE(Known("orders"));
    EXPECT_FALSE(Known("sysjobs"));
}

TEST_F(CompletionNameMaps, TheBuildSendsTheUsersAndObjectsReadsOnly)
{
    TakeBatches();
    ASSERT_TRUE(frame->BuildCompletionLists("TarnSample"));
    const std::vector<std::string> batches = TakeBatches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0], "use master;select name from sysusers where status > 0");
    EXPECT_EQ(batches[1],
              "use [TarnSample];select name,xtype,type from sysobjects where (status > 0 and ("
              "type = 'U' or type = 'S' or type = 'TR' or type = 'K' or type = 'C' or type = 'V' or type = 'P' or "
              "type = 'RF' or type = 'X' or type = 'FN' or type = 'IF' or type = 'TF' or type = 'R' or type = 'D')) "
              "or (status < 0 and type in ('C','D','F','L','K','TR'));");
    // Rebuilding an editor's maps reads nothing from the server.
    edit->RebuildNameMaps();
    EXPECT_TRUE(TakeBatches().empty());
}

// A build that fails on its objects empties the object lists, so the editor
// offers no names of the database they were built for; the users of master
// it read stay.
TEST_F(CompletionNameMaps, AFailedBuildEmptiesTheObjectLists)
{
    ASSERT_GT(frame->m_ObjectList.GetCount(), 74);
    const INT_PTR users = frame->m_DBUserList.GetCount();
    EXPECT_FALSE(frame->BuildCompletionLists("no such database"));
    EXPECT_EQ(frame->m_ObjectList.GetCount(), 0);
    EXPECT_EQ(frame->m_DBList.GetCount(), 0);
    EXPECT_EQ(frame->m_TypeList.GetCount(), 0);
    EXPECT_EQ(frame->m_DBUserList.GetCount(), users);
    edit->RebuildNameMaps();
    EXPECT_FALSE(Known("orders"));
}

TEST_F(CompletionNameMaps, ListsThatDisagreeAreReadWithoutComplaint)
{
    frame->m_TypeList.RemoveTail();
    frame->m_ObjectList.RemoveTail();
    frame->m_ObjectList.RemoveTail();
    edit->RebuildNameMaps();
    EXPECT_TRUE(Known("orders"));
}

using CompletionTyping = CompletionTest;

struct PrefixRow {
    const char* typed;
    std::vector<std::string> offered;
};

TEST_F(CompletionTyping, ThreeLettersOfferTheNamesTheyBegin)
{
    const PrefixRow rows[] = {
        {"select ide", {"identity", "identitycol", "identity_insert"}},
        {"select id", {}},
        {"select * from usp_c", {"usp_CustomerOrders"}},
    };
    for (const PrefixRow& row : rows) {
        CloseList();
        SetText("");
        Type(row.typed);
        std::vector<std::string> offered = ListTexts();
        std::sort(offered.begin(), offered.end());
        std::vector<std::string> expected = row.offered;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(offered, expected) << row.typed;
        Pump();
    }
}

TEST_F(CompletionTyping, ADatabaseNameOffersItsQualifiedForms)
{
    Type("mas");
    const std::vector<std::string> offered = ListTexts();
    EXPECT_TRUE(Contains(offered, "master."));
    EXPECT_TRUE(Contains(offered, "master.."));
    EXPECT_TRUE(Contains(offered, "master.dbo."));
}

// Behind a qualifier a table's constraints are left out: they are never
// written there.
constexpr const char* kObjectsOfTarnSample =
    "use [TarnSample];select name,xtype,type from sysobjects where ((status > 0 and (type = 'U' or type = 'S' or "
    "type = 'TR' or type = 'K' or type = 'C' or type = 'V' or type = 'P' or type = 'RF' or type = 'X' or "
    "type = 'FN' or type = 'IF' or type = 'TF' or type = 'R' or type = 'D')) or (status < 0 and type in "
    "('C','D','F','L','K','TR'))) and not (type in ('K','C','D','F') and parent_obj <> 0);";
constexpr const char* kObjectsOfTarnSampleDbo =
    "use [TarnSample];select name,xtype,type from sysobjects where (((status > 0 and (type = 'U' or type = 'S' or "
    "type = 'TR' or type = 'K' or type = 'C' or type = 'V' or type = 'P' or type = 'RF' or type = 'X' or "
    "type = 'FN' or type = 'IF' or type = 'TF' or type = 'R' or type = 'D')) or (status < 0 and type in "
    "('C','D','F','L','K','TR'))) and not (type in ('K','C','D','F') and parent_obj <> 0)) and "
    "uid = user_id('dbo');";

struct MemberRow {
    const char* typed;
    const char* member;         // one entry the list must show
    const char* batch;          // the last statement the server must receive, or ""
    const char* before = "";    // the one before it (an owner's full stop on the way), or ""
};

TEST_F(CompletionTyping, AFullStopBehindAQualifierOpensItsMembers)
{
    const MemberRow rows[] = {
        {"select orders.", "OrderID", "use TarnSample; Select name From syscolumns Where id = object_id('orders');"},
        {"select * from dbo.orders.", "Freight",
         "use TarnSample; Select name From syscolumns Where id = object_id('dbo.orders');", kObjectsOfTarnSampleDbo},
        {"select * from orders o.", "ShippedDate",
         "use TarnSample; Select name From syscolumns Where id = object_id('orders');"},
        {"select * from orders as o.", "CustomerID",
         "use TarnSample; Select name From syscolumns Where id = object_id('orders');"},
        {"select * from orders o join customers as c on c.", "CustomerID",
         "use TarnSample; Select name From syscolumns Where id = object_id('customers');"},
        {"select * from ordertotals.", "OrderID",
         "use TarnSample; Select name From syscolumns Where id = object_id('ordertotals');"},
        {"select * from tarnsample.", "dbo", ""},
        {"select * from tarnsample..", "Orders", kObjectsOfTarnSample},
        {"select * from tarnsample.dbo.", "usp_CustomerOrders", kObjectsOfTarnSampleDbo},
        {"select * from dbo.", "fn_LineTotal", kObjectsOfTarnSampleDbo},
    };
    for (const MemberRow& row : rows) {
        CloseList();
        SetText("");
        TakeBatches();
        Type(row.typed);
        EXPECT_TRUE(Contains(ListTexts(), row.member)) << row.typed;
        const std::vector<std::string> batches = TakeBatches();
        if (*row.before != '\0')
            EXPECT_EQ(batches, (std::vector<std::string>{row.before, row.batch})) << row.typed;
        else if (*row.batch != '\0')
            EXPECT_EQ(batches, std::vector<std::string>{row.batch}) << row.typed;
        else
            EXPECT_TRUE(batches.empty()) << row.typed;
        Pump();
    }
}

// After an owner the list is what may follow it in a statement: that owner's
// objects of the current database by their bare names, never a reserved word
// or a constraint.
TEST_F(CompletionTyping, AfterAnOwnerOnlyThatOwnersObjectsOfTheCurrentDatabaseAreOffered)
{
    for (const char* typed : {"select * from dbo.", "select * from tarnsample.dbo.", "select * from tarnsample.."}) {
        CloseList();
        SetText("");
        Type(typed);
        const std::vector<std::string> offered = ListTexts();
        EXPECT_TRUE(Contains(offered, "Orders")) << typed;
        for (const std::string& item : offered) {
            EXPECT_NE('.', item.back()) << typed << " offers " << item;
            EXPECT_NE("updatetext", item) << typed;
            EXPECT_NE("execute", item) << typed;
        }
        // A table's key, check and default are named only with their table.
        EXPECT_TRUE(Contains(offered, "fn_LineTotal")) << typed;
        for (const char* constraint : {"PK_Orders", "CK_OrderDetails_Quantity", "DF_Orders_OrderDate"})
            EXPECT_FALSE(Contains(offered, constraint)) << typed << " offers " << constraint;
        Pump();
    }
}

TEST_F(CompletionTyping, AnotherDatabaseWithTwoFullStopsListsItsObjectsAndTheCatalogue)
{
    CreateMsdb();
    SwitchDatabase("TarnSample");
    TakeBatches();
    Type("select * from msdb..");
    const std::vector<std::string> batches = TakeBatches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].rfind("use [msdb];select name,xtype,type from sysobjects where ((status > 0", 0), 0u);
    const std::vector<std::string> entries = MemberEntries();
    EXPECT_TRUE(Contains(entries, "sp_who=3"));
    EXPECT_TRUE(Contains(entries, "msreplication_options=1"));
    EXPECT_TRUE(Contains(entries, "sysjobs_view=2"));
    EXPECT_FALSE(Contains(entries, "orders.=22"));
}

TEST_F(CompletionTyping, NamesThatAreNotQualifiersRunNothingAndOfferNoMembers)
{
    const char* typed[] = {"select nosuchtable.", "exec usp_customerorders.", "select count(", "select 'a'. "};
    for (const char* text : typed) {
        CloseList();
        SetText("");
        TakeBatches();
        Type(text);
        EXPECT_TRUE(MemberEntries().empty()) << text;
        EXPECT_TRUE(TakeBatches().empty()) << text;
        Pump();
    }
}

TEST_F(CompletionTyping, AReadOnlyEditorOrOneWithoutCompletionOffersNothing)
{
    edit->m_bReadOnly = TRUE;
    Type("ide");
    EXPECT_FALSE(ListOpen());
    edit->m_bReadOnly = FALSE;
    edit->EnableIntelliSense(FALSE);
    Type("select orders.");
    EXPECT_FALSE(ListOpen());
    EXPECT_TRUE(TakeBatches().empty());
}

TEST_F(CompletionTyping, ALostServerOffersNothingAndTypingGoesOn)
{
    const INT_PTR objects = frame->m_ObjectList.GetCount();
    frame->m_SQLServer->DisConnect();
    Type("select orders.");
    EXPECT_TRUE(MemberEntries().empty());
    Type("x; exec usp_customerorders ");
    EXPECT_EQ(edit->m_pFuncTipWnd, nullptr);
    EXPECT_EQ(edit->m_bProcedureTip, 0);
    EXPECT_EQ(Text(), "select orders.x; exec usp_customerorders ");
    EXPECT_FALSE(frame->BuildCompletionLists("TarnSample"));
    EXPECT_EQ(frame->m_ObjectList.GetCount(), objects);
    frame->m_SQLServer->Connect("(embedded)", "sa", "");
}

TEST_F(CompletionTyping, ServerReadsInsideAKeystrokeLeaveTheServersTimeOutAsItWas)
{
    frame->m_SQLServer->PutQueryTimeout(30);
    Type("select orders.");
    EXPECT_EQ(frame->m_SQLServer->GetQueryTimeout(), 30);
}

TEST_F(CompletionNameMaps, CatalogueAnswersCopyIntoARecordsetOfText)
{
    SQLDMO::_QueryResultsPtr results = frame->m_SQLServer->ExecuteWithResults(
        "use TarnSample; select OrderID, Freight, ShippedDate from Orders order by OrderID");
    ASSERT_GT(results->GetRows(), 0);
    ADODB::_RecordsetPtr recordset;
    ASSERT_TRUE(SUCCEEDED(recordset.CreateInstance("ADODB.Recordset")));
    ASSERT_TRUE(frame->QueryResultsToRecordset(results, recordset));
    ASSERT_EQ(recordset->GetRecordCount(), results->GetRows());
    ADODB::FieldsPtr fields = recordset->GetFields();
    ASSERT_EQ(fields->GetCount(), 3);
    for (long column = 1; column <= 3; ++column) {
        ADODB::FieldPtr field = fields->GetItem(_variant_t(column - 1));
        EXPECT_EQ(std::string(static_cast<const char*>(field->GetName())),
                  static_cast<const char*>(results->GetColumnName(column)));
        EXPECT_EQ(field->GetType(), ADODB::adVarChar);
        EXPECT_EQ(field->GetDefinedSize(), results->GetColumnMaxLength(column) + 2);
    }
    recordset->MoveFirst();
    for (long row = 1; row <= results->GetRows(); ++row, recordset->MoveNext()) {
        for (long column = 1; column <= 3; ++column) {
            const _variant_t value = fields->GetItem(_variant_t(column - 1))->GetValue();
            EXPECT_EQ(value.vt, VT_BSTR);
            EXPECT_EQ(std::string(static_cast<const char*>(_bstr_t(value))),
                      static_cast<const char*>(results->GetColumnString(row, column)))
                << row << "," << column;
        }
    }
    // A recordset already open cannot take the copy: the answer says so.
    EXPECT_FALSE(frame->QueryResultsToRecordset(results, recordset));
    recordset->Close();
}

#include "editctrl/KtvPIntelliSenseData.h"
#include "editctrl/KtvPIntelliSenseWnd.h"
#include "editctrl/KtvPBaseIntelliSenseLB.h"
#include "platform/mfc/CCreateContext.h"
#include "platform/mfc/CMDIChildWnd.h"
#include "sqleditor/FuncTipWnd.h"
#include "sqleditor/QueryEditView.h"

namespace {

// The editor of a query edit view in an MDI child, its maps built when the
// view was first shown.
class CompletionInAQueryEditView : public CompletionTest {
protected:
    void SetUp() override
    {
        CompletionTest::SetUp();
        doc.m_bAutoDelete = FALSE;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CQueryEditView);
        context.m_pCurrentDoc = &doc;
        child = new CMDIChildWnd;
        ASSERT_TRUE(child->Create(nullptr, "BatchEdit", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                  CFrameWnd::rectDefault, frame, nullptr, 0, &context));
        child->InitialUpdateFrame(&doc, TRUE);
        Pump();
        auto* view = dynamic_cast<CQueryEditView*>(child->GetActiveView());
        ASSERT_NE(view, nullptr);
        viewEdit = view->GetSqlEdit();
    }

    void TypeInView(const std::string& text)
    {
        for (unsigned char ch : text)
            ::SendMessage(viewEdit->m_hWnd, WM_CHAR, ch, 1);
    }

    void Restart()
    {
        if (viewEdit->m_pIntelliSenseWnd != nullptr)
            viewEdit->m_pIntelliSenseWnd->SendMessage(WM_CLOSE);
        viewEdit->CloseFuncTip();
        Pump();
        viewEdit->SetText("");
    }

    bool Offered(const std::string& text) const
    {
        if (viewEdit->m_pIntelliSenseWnd == nullptr || viewEdit->m_pIntelliSenseWnd->m_pListBox == nullptr)
            return false;
        CKtvPBaseIntelliSenseLB& list = *viewEdit->m_pIntelliSenseWnd->m_pListBox;
        for (int i = 0; i < list.GetCount(); ++i) {
            const auto* item = reinterpret_cast<const CKtvPIntelliSenseData*>(list.GetItemData(i));
            if (item != nullptr && text == static_cast<const char*>(item->m_strText))
                return true;
        }
        return false;
    }

    CDocument doc;
    CMDIChildWnd* child = nullptr;
    CCustomerEditCtrl* viewEdit = nullptr;
};

TEST_F(CompletionInAQueryEditView, PrefixListColumnListsAndAProcedureTip)
{
    TypeInView("select * from usp");
    EXPECT_TRUE(Offered("usp_CustomerOrders"));
    Restart();
    TypeInView("select * from dbo.orders.");
    EXPECT_TRUE(Offered("Freight"));
    Restart();
    TypeInView("select * from orders o where o.");
    EXPECT_TRUE(Offered("OrderDate"));
    Restart();
    TypeInView("exec usp_customerorders 1, ");
    ASSERT_NE(viewEdit->m_pFuncTipWnd, nullptr);
    EXPECT_EQ(viewEdit->m_pFuncTipWnd->m_dlgTip.m_wndText.m_nCurrentParam, 2);
    EXPECT_EQ(std::string(static_cast<const char*>(viewEdit->m_pFuncTipWnd->m_dlgTip.m_wndText.m_arrParams[1])),
              "@OrderCount int");
}

} // namespace

// Tab (or Enter) puts a name that T-SQL cannot take bare in brackets (a
// blank, a leading digit, a reserved word used as a table or column name); a
// plain name, each part of a plain qualifier and the reserved words the list
// offers as words go in as they are; a bracket the user opened is closed, not
// opened twice.
TEST_F(CompletionTyping, AChosenNameThatNeedsBracketsGoesInBracketed)
{
    const struct {
        const char* typed;
        UINT key;
        const char* text;
    } rows[] = {
        {"select * from ord", VK_TAB, "select * from [Order Details]"},
        {"select * from ord", VK_RETURN, "select * from [Order Details]"},
        {"select * from [ord", VK_TAB, "select * from [Order Details]"},
        {"select * from [custo", VK_TAB, "select * from [Customers]"},
        {"select * from custo", VK_TAB, "select * from Customers"},
        {"select ide", VK_TAB, "select identity"},
        {"select * from use", VK_TAB, "select * from [user]"},
        {"select * from [user] u where u.", VK_TAB, "select * from [user] u where u.[key]"},
        {"select * from tarnsa", VK_TAB, "select * from TarnSample."},
    };
    // Tables and columns may carry reserved words as names.
    Run("create table [user] ([key] int, name varchar(5))");
    SwitchDatabase("TarnSample");
    for (const auto& row : rows) {
        CloseList();
        SetText("");
        Type(row.typed);
        ASSERT_TRUE(ListOpen()) << row.typed;
        ::SendMessage(edit->m_pIntelliSenseWnd->m_pListBox->m_hWnd, WM_KEYDOWN, row.key, 0);
        Pump();
        EXPECT_EQ(Text(), row.text) << row.typed;
    }
}

// Enter on a list that follows a name typed whole (in any case) ends the row
// and keeps the name as typed; Enter on a part of a name takes the entry,
// spelt as the catalogue spells it. The keys go through the open list.
TEST_F(CompletionTyping, EnterAfterAWholeNameEndsTheRowAndAPartTakesTheEntry)
{
    const struct {
        const char* before;  // set as text first
        const char* typed;   // typed through the list, then Enter, then "x"
        const char* text;    // the text afterwards, "|" for the row's end
    } rows[] = {
        {"select * from ", "Customers", "select * from Customers|x"},
        {"select * from ", "customers", "select * from customers|x"},
        {"select * from ", "CUSTOMERS", "select * from CUSTOMERS|x"},
        {"select * from ", "custo", "select * from Customersx"},
        {"select * from Customers c where c", ".City", "select * from Customers c where c.City|x"},
        {"select * from Customers c where c", ".city", "select * from Customers c where c.city|x"},
        {"select * from Customers c where c", ".Ci", "select * from Customers c where c.Cityx"},
        {"select * from dbo", ".Custo", "select * from dbo.Customersx"},
    };
    SwitchDatabase("TarnSample");
    for (const auto& row : rows) {
        CloseList();
        SetText(row.before);
        TypeKeys(row.typed);
        Pump();
        ASSERT_TRUE(ListOpen()) << row.typed;
        Key(VK_RETURN);
        TypeKeys("x");
        Pump();
        std::string expected = row.text;
        const size_t bar = expected.find('|');
        if (bar != std::string::npos)
            expected.replace(bar, 1, "\n");
        EXPECT_EQ(Text(), expected) << row.before << row.typed;
        EXPECT_FALSE(ListOpen()) << row.typed;
    }
}

// Inside a comment or a string literal nothing is offered: a name typed
// there is text, and Enter after it ends the row.
TEST_F(CompletionTyping, NothingIsOfferedInsideACommentOrAString)
{
    const struct {
        const char* before;
        const char* typed;
    } rows[] = {
        {"-- from ", "Cust"},
        {"select N'from ", "Cust"},
        {"select 'it''s ", "Cust"},
        {"/* a block\nfrom ", "Cust"},
        {"select 1 /* x */, '", "Cust"},
    };
    SwitchDatabase("TarnSample");
    for (const auto& row : rows) {
        CloseList();
        SetText(row.before);
        TypeKeys(row.typed);
        Pump();
        EXPECT_FALSE(ListOpen()) << row.before << row.typed;
        Key(VK_RETURN);
        TypeKeys("x");
        Pump();
        EXPECT_EQ(Text(), std::string(row.before) + row.typed + "\nx") << row.before;
    }
    // After the comment's row, or a string closed, names are offered again.
    for (const char* before : {"-- a note\nselect * from ", "select 'a''b' as s from ", "/* a\n*/ select * from ",
                               "select [my ]]'x] from "}) {
        CloseList();
        SetText(before);
        TypeKeys("Cust");
        Pump();
        EXPECT_TRUE(ListOpen()) << before;
    }
    CloseList();
}

// A character that ends the word being typed ends its list: the keys go
// through the open list, as a person's do, and afterwards no list is open,
// the keyboard is back in the text and the text is what was typed. A list
// that stayed (or a new one for the word just ended) would take the Enter
// meant for the statement.
TEST_F(CompletionTyping, ACharacterThatEndsTheWordLeavesNoListOpen)
{
    const char* const endings[] = {";", ",", ")", "=", "+", "'", " ", "("};
    for (const char* ending : endings) {
        CloseList();
        SetText("select * from ");
        TypeKeys("view");
        Pump();
        ASSERT_TRUE(ListOpen()) << "no list for the word";
        TypeKeys(ending);
        Pump();
        EXPECT_FALSE(ListOpen()) << "after " << ending << ": " << testing::PrintToString(ListTexts());
        EXPECT_EQ(::GetFocus(), edit->m_hWnd) << ending;
        EXPECT_EQ(Text(), std::string("select * from view") + ending);
    }
}
