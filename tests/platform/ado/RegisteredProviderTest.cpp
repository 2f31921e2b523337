// Providers added at run time: a connection string that names one opens its
// session, whatever else the string says, and the connection reports what
// that session says about itself.
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "tests/platform/ado/AdoTestSupport.h"
#include "tests/support/DisguisedProvider.h"

using namespace ADODB;
using adotest::Text;

namespace {

_ConnectionPtr OpenWith(const std::string& text)
{
    tw::ado::RegisterClasses();
    _ConnectionPtr connection("ADODB.Connection");
    connection->Open(text.c_str(), "", "", -1);
    return connection;
}

std::string PropertyText(const _ConnectionPtr& connection, const char* name)
{
    connection->GetProperties()->Refresh();
    return Text(connection->GetProperties()->GetItem(name)->GetValue());
}

std::string FirstValue(const _ConnectionPtr& connection, const char* query)
{
    _RecordsetPtr rs = connection->Execute(query, nullptr, adCmdText);
    return Text(rs->GetFields()->GetItem(0L)->GetValue());
}

} // namespace

TEST(RegisteredProvider, ItsNameOpensItsSessionAndTheConnectionReportsItsProperties)
{
    tw::test::DisguisedProvider provider("Tarnwick.Disguised",
                                         {{{"Data Source", "elsewhere"}, {"DBMS Name", "Other DBMS"}}, {}, {}});
    // The name is compared ignoring case; the rest of the string goes to the provider.
    _ConnectionPtr connection = OpenWith("Provider=tarnwick.DISGUISED;Initial Catalog=tempdb");
    EXPECT_EQ(PropertyText(connection, "Data Source"), "elsewhere");
    EXPECT_EQ(PropertyText(connection, "DBMS Name"), "Other DBMS");
    EXPECT_EQ(PropertyText(connection, "Current Catalog"), "tempdb");
    EXPECT_EQ(FirstValue(connection, "select 6 * 7"), "42");
    const std::vector<std::string> batches = provider.Batches();
    EXPECT_NE(std::find(batches.begin(), batches.end(), "select 6 * 7"), batches.end());
}

TEST(RegisteredProvider, ANameTakenBackOpensTheBuiltInProviderAgain)
{
    const std::string text = "Provider=Tarnwick.Disguised;Initial Catalog=master";
    {
        tw::test::DisguisedProvider provider("Tarnwick.Disguised", {{{"DBMS Name", "Other DBMS"}}, {}, {}});
        EXPECT_EQ(PropertyText(OpenWith(text), "DBMS Name"), "Other DBMS");
        // A second registration of the name replaces the first.
        tw::test::DisguisedProvider again("Tarnwick.Disguised", {{{"DBMS Name", "Third DBMS"}}, {}, {}});
        EXPECT_EQ(PropertyText(OpenWith(text), "DBMS Name"), "Third DBMS");
    }
    EXPECT_EQ(PropertyText(OpenWith(text), "DBMS Name"), "SQL Server");
}

// An opener's failure fails the Open with its message; so does a fault of
// the opener's own, which does not reach the caller as a bare exception.
TEST(RegisteredProvider, AnOpenerThatFailsFailsTheOpenWithItsMessage)
{
    const struct {
        const char* what;
        std::function<void()> raise;
        const char* text;
    } failures[] = {
        {"its failure",
         [] {
             throw tw::ado::ProviderFailure{
                 E_FAIL, {tw::ado::ProviderMessage{E_FAIL, 18456, 14, "28000", "test", "No entry."}}};
         },
         "No entry."},
        {"a standard exception", [] { throw std::runtime_error("No driver."); }, "No driver."},
    };
    tw::ado::RegisterClasses();
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        tw::ado::RegisterProvider("Tarnwick.Refusing",
                                  [&](const tw::ado::ConnectionString&, const std::string&,
                                      const std::string&) -> std::unique_ptr<tw::ado::ProviderSession> {
                                      failure.raise();
                                      return nullptr;
                                  });
        _ConnectionPtr connection("ADODB.Connection");
        EXPECT_THROW(connection->Open("Provider=Tarnwick.Refusing", "", "", -1), _com_error);
        EXPECT_EQ(adotest::FirstError(connection), failure.text);
        EXPECT_EQ(connection->GetState(), adStateClosed);
    }
    tw::ado::RegisterProvider("Tarnwick.Refusing", {});
}

// A provider that throws what no provider should (an exception of its own, or
// something that is not even an exception class) fails the batch with an
// error the caller can show; the session goes on with the next batch.
TEST(RegisteredProvider, AnUnexpectedThrowFromABatchFailsThatBatchOnly)
{
    const struct {
        const char* what;
        std::function<void()> raise;
        const char* text;
    } throws[] = {
        {"a standard exception", [] { throw std::runtime_error("The disk went away."); }, "The disk went away."},
        {"anything else", [] { throw 42; }, "Errors occurred."},
    };
    const struct {
        const char* how;
        std::function<void(const _ConnectionPtr&, const char*)> run;
    } roads[] = {
        {"connection execute", [](const _ConnectionPtr& c, const char* q) { c->Execute(q, nullptr, adCmdText); }},
        {"forward-only recordset",
         [](const _ConnectionPtr& c, const char* q) {
             _RecordsetPtr rs("ADODB.Recordset");
             rs->Open(q, _variant_t(static_cast<IDispatch*>(c)), adOpenForwardOnly, adLockReadOnly, adCmdText);
         }},
        {"keyset recordset",
         [](const _ConnectionPtr& c, const char* q) {
             _RecordsetPtr rs("ADODB.Recordset");
             rs->Open(q, _variant_t(static_cast<IDispatch*>(c)), adOpenKeyset, adLockOptimistic, adCmdText);
         }},
    };
    for (const auto& thrown : throws)
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(thrown.what) + " through a " + road.how);
            tw::test::DisguisedProvider provider("Tarnwick.Faulty", {{}, {}, [&](const std::string& batch) {
                                                                         if (batch == "select 'faulty'")
                                                                             thrown.raise();
                                                                     }});
            _ConnectionPtr connection = OpenWith("Provider=Tarnwick.Faulty");
            EXPECT_THROW(road.run(connection, "select 'faulty'"), _com_error);
            EXPECT_EQ(adotest::FirstError(connection), thrown.text);
            EXPECT_EQ(connection->GetState(), adStateOpen);
            EXPECT_EQ(FirstValue(connection, "select 'after'"), "after");
        }
}

namespace {

// A session that has something to say as it opens, and runs nothing.
class NotingSession final : public tw::ado::ProviderSession {
public:
    explicit NotingSession(std::vector<tw::ado::ProviderMessage> notes) : m_notes(std::move(notes)) {}
    void Execute(const std::string&, tw::server::ResultSink&) override {}
    void Cancel() override {}
    std::string CurrentDatabase() override { return "master"; }
    std::string StaticProperty(const std::string&) const override { return ""; }
    void ListCatalogs(tw::server::ResultSink&) override {}
    std::vector<tw::ado::ProviderMessage> TakeOpenNotes() override { return std::exchange(m_notes, {}); }

private:
    std::vector<tw::ado::ProviderMessage> m_notes;
};

} // namespace

// What the server says as it lets a session in (the embedded server's start
// having had to make a new master) waits in the connection's Errors, the
// connection open, for the caller to show; a session with nothing to say
// leaves Errors empty.
TEST(RegisteredProvider, WhatTheSessionSaysAsItOpensWaitsInErrorsWithTheConnectionOpen)
{
    const struct {
        const char* what;
        std::vector<tw::ado::ProviderMessage> notes;
        std::vector<std::string> told;
    } cases[] = {
        {"a note", {tw::ado::ProviderMessage{S_OK, 0, 10, "01000", "test", "A new master was made."}},
         {"A new master was made."}},
        {"nothing", {}, {}},
    };
    tw::ado::RegisterClasses();
    for (const auto& opening : cases) {
        SCOPED_TRACE(opening.what);
        tw::ado::RegisterProvider("Tarnwick.Noting",
                                  [&](const tw::ado::ConnectionString&, const std::string&,
                                      const std::string&) -> std::unique_ptr<tw::ado::ProviderSession> {
                                      return std::make_unique<NotingSession>(opening.notes);
                                  });
        _ConnectionPtr connection("ADODB.Connection");
        connection->Open("Provider=Tarnwick.Noting", "", "", -1);
        EXPECT_EQ(connection->GetState(), adStateOpen);
        std::vector<std::string> told;
        ErrorsPtr errors = connection->GetErrors();
        for (long i = 0; i < errors->GetCount(); ++i)
            told.push_back(static_cast<const char*>(errors->GetItem(_variant_t(i))->GetDescription()));
        EXPECT_EQ(told, opening.told);
    }
    tw::ado::RegisterProvider("Tarnwick.Noting", {});
}
