// Query windows on providers of other kinds than the embedded server's: what
// a provider says about itself names the window and decides whether batches
// run asynchronously; either way they run whole and show their results.
#include "tests/session/querywindow/QueryWindowFixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "tests/support/DisguisedProvider.h"

namespace querytest {
namespace {

using Lines = std::vector<std::string>;
using tw::test::DisguisedProvider;
using tw::test::ProviderLook;

constexpr const char* kProvider = "Tarnwick.OtherKind";

class QueryWindowProviderKinds : public QueryWindowTest {
protected:
    // A window opened as the program opens one for a connection string: the
    // document and its title, the connect, the frame shown and made active.
    CChildFrame* OpenThroughProvider(const char* database = "TarnSample")
    {
        const std::string text = std::string("Provider=") + kProvider + ";Initial Catalog=" + database;
        CDocument* pDoc = frame->NewQueryWindow(text.c_str(), nullptr, nullptr);
        PumpApp();
        if (pDoc == nullptr)
            return nullptr;
        return dynamic_cast<CChildFrame*>(frame->MDIGetActive());
    }
    void CloseWindow(CChildFrame* pWindow)
    {
        WindowAnswers answers;
        pWindow->SendMessage(WM_CLOSE);
        PumpApp();
    }
    static std::string Title(CChildFrame* pWindow)
    {
        CDocument* pDoc = pWindow->GetActiveDocument();
        return pDoc != nullptr ? static_cast<const char*>(pDoc->GetTitle()) : "";
    }
};

// The window is named after the provider's data source; without one after
// its current catalog; without either it says the source is unknown.
TEST_F(QueryWindowProviderKinds, TheWindowIsNamedAfterWhatTheProviderCallsItsSource)
{
    const struct {
        const char* what;
        ProviderLook look;
        const char* named;
    } kinds[] = {
        {"a data source", {{{"Data Source", "elsewhere"}}, {}, {}}, "elsewhere"},
        {"a catalog only", {{{"Data Source", ""}}, {}, {}}, "TarnSample"},
        {"neither", {{{"Data Source", ""}}, std::string(), {}}, "<Unknown>"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        DisguisedProvider provider(kProvider, kind.look);
        CChildFrame* pWindow = OpenThroughProvider();
        ASSERT_NE(pWindow, nullptr);
        ASSERT_NE(pWindow, window);
        EXPECT_EQ(std::string(pWindow->m_strDataSource), kind.named);
        const std::string title = Title(pWindow);
        EXPECT_EQ(title.rfind(std::string(kind.named) + " - Untitled_", 0), 0u) << title;
        RunBatchAsIs(pWindow, "select 6 * 7 as answer");
        const std::vector<CVelQryResultGridView*> grids = ResultGrids(pWindow);
        ASSERT_EQ(grids.size(), 1u);
        EXPECT_EQ(Cells(grids[0]), std::vector<Lines>{{"42"}});
        CloseWindow(pWindow);
    }
}

// A provider that cannot execute asynchronously (a Jet database, directly or
// through ODBC, or Internet Publishing) has each batch run before Execute
// returns; the others run it in the background. Either way a script's
// batches all run, their results in grids and their messages in Output.
TEST_F(QueryWindowProviderKinds, ABatchRunsSynchronouslyWhereTheProviderCannotRunItInTheBackground)
{
    const struct {
        const char* what;
        std::map<std::string, std::string> properties;
        bool async;
        bool transactSql;
    } kinds[] = {
        {"a Jet database", {{"DBMS Name", "MS Jet"}}, false, false},
        {"Jet through ODBC", {{"Provider Name", "MSDASQL.DLL"}, {"Driver Name", "ODBCJT32.DLL"}}, false, true},
        {"another ODBC driver", {{"Provider Name", "msdasql.dll"}, {"Driver Name", "SQLSRV32.DLL"}}, true, true},
        {"Internet Publishing", {{"Provider Name", "MSDAIPP.DLL"}}, false, true},
        {"Internet Publishing by its long name",
         {{"Provider Name", "Microsoft OLE DB Provider for Internet Publishing"}},
         false,
         true},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        // The first batch of the script takes a while at the provider, and
        // says when it has been run.
        auto firstRan = std::make_shared<std::atomic<bool>>(false);
        DisguisedProvider provider(kProvider, {kind.properties, {}, [firstRan](const std::string& batch) {
                                                   if (batch.find("select 1 as first_col") == std::string::npos)
                                                       return;
                                                   std::this_thread::sleep_for(std::chrono::milliseconds(300));
                                                   *firstRan = true;
                                               }});
        CChildFrame* pWindow = OpenThroughProvider();
        ASSERT_NE(pWindow, nullptr);
        EXPECT_EQ(pWindow->m_bAsyncExecute != FALSE, kind.async);
        EXPECT_EQ(pWindow->m_bTransactSql != FALSE, kind.transactSql);
        ClearOutput();
        pWindow->m_pQueryView->SetActiveView(pWindow->m_pQueryView->m_nBatchTab);
        CKtvPEditCtrl* pEdit = pWindow->m_pQueryView->GetBatchView()->GetEditCtrl();
        pEdit->SetText("select 1 as first_col\ngo\nprint 'between'\nselect 2 as second_col");
        pEdit->SetFocus();
        Pump();
        pWindow->SendMessage(WM_COMMAND, ID_QUERY_EXECUTE);
        if (!kind.async) {
            EXPECT_TRUE(firstRan->load()) << "Execute returned before the provider had run the batch";
        }
        ASSERT_TRUE(WaitForCompletion(pWindow));
        PumpApp();
        const std::vector<CVelQryResultGridView*> grids = ResultGrids(pWindow);
        ASSERT_EQ(grids.size(), 2u);
        EXPECT_EQ(Captions(grids[0]), Lines{"first_col"});
        EXPECT_EQ(Cells(grids[0]), std::vector<Lines>{{"1"}});
        EXPECT_EQ(Cells(grids[1]), std::vector<Lines>{{"2"}});
        const Lines output = OutputLines();
        EXPECT_NE(std::find(output.begin(), output.end(), "between"), output.end());
        CloseWindow(pWindow);
    }
}

// A provider whose login fails with a fault of its own, whatever it throws,
// has its connect fail as any failed login does: the box says why and offers
// Retry; Cancel opens no window.
TEST_F(QueryWindowProviderKinds, ALoginTheProviderFailsIsReportedAndOpensNoWindow)
{
    const struct {
        const char* what;
        std::function<void()> raise;
        const char* shown;
    } faults[] = {
        {"a standard exception", [] { throw std::runtime_error("The library is missing."); },
         "The library is missing."},
        {"anything else", [] { throw 42; }, "Errors occurred."},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.what);
        tw::ado::RegisterProvider(kProvider, [&](const tw::ado::ConnectionString&, const std::string&,
                                                 const std::string&) -> std::unique_ptr<tw::ado::ProviderSession> {
            fault.raise();
            return nullptr;
        });
        const INT_PTR windowsBefore = frame->m_QueryFrames.GetCount();
        {
            WindowAnswers answers;
            EXPECT_EQ(OpenThroughProvider(), nullptr);
            EXPECT_EQ(answers.texts, Lines{fault.shown});
        }
        EXPECT_EQ(frame->m_QueryFrames.GetCount(), windowsBefore);
        EXPECT_EQ(frame->MDIGetActive(), window);
        tw::ado::RegisterProvider(kProvider, {});
    }
}

}  // namespace
}  // namespace querytest
