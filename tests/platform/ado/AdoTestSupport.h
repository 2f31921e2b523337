// A connection to the embedded server for the object model's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ado/AdoInterfaces.h"

namespace adotest {

// Registers the classes before creating the connection by its ProgID, then builds the connection
// string from the database name, so the default gives "Initial Catalog=master". Open gets empty
// user and password arguments, so the logon comes from the string alone. A failed Open reaches the
// caller as a _com_error.
inline ADODB::_ConnectionPtr OpenEmbedded(const char* database = "master")
{
    tw::ado::RegisterClasses();
    ADODB::_ConnectionPtr connection("ADODB.Connection");
    const std::string text = std::string("Provider=SQLOLEDB.1;User ID=sa;Password=;Initial Catalog=") + database +
                             ";Data Source=(embedded)";
    connection->Open(text.c_str(), "", "", -1);
    return connection;
}

// Converts through _bstr_t, so any variant that _bstr_t can turn into text works. The std::string
// copies the characters before the temporary _bstr_t is destroyed at the end of the statement.
inline std::string Text(const _variant_t& value) { return static_cast<const char*>(_bstr_t(value)); }

// Notes each event's name; a WillConnect may cancel the logon.
class RecordingSink : public tw::ComObject<ADODB::ConnectionEvents> {
public:
    // Names in the order the connection raised them; tests compare the whole sequence.
    std::vector<std::string> events;
    // Read on every WillConnect, so it may be switched between two Opens of the same connection.
    bool cancelConnect = false;
    // Rewritten at each ConnectComplete, so it reflects only the latest logon attempt.
    bool connectFailed = false;

    HRESULT InfoMessage(ADODB::Error*, ADODB::EventStatusEnum*, ADODB::_Connection*) override
    {
        return Note("InfoMessage");
    }
    HRESULT BeginTransComplete(long, ADODB::Error*, ADODB::EventStatusEnum*, ADODB::_Connection*) override
    {
        return Note("BeginTrans");
    }
    HRESULT CommitTransComplete(ADODB::Error*, ADODB::EventStatusEnum*, ADODB::_Connection*) override
    {
        return Note("CommitTrans");
    }
    HRESULT RollbackTransComplete(ADODB::Error*, ADODB::EventStatusEnum*, ADODB::_Connection*) override
    {
        return Note("RollbackTrans");
    }
    HRESULT WillExecute(BSTR*, ADODB::CursorTypeEnum*, ADODB::LockTypeEnum*, long*, ADODB::EventStatusEnum*,
                        ADODB::_Command*, ADODB::_Recordset*, ADODB::_Connection*) override
    {
        return Note("WillExecute");
    }
    HRESULT ExecuteComplete(long, ADODB::Error*, ADODB::EventStatusEnum*, ADODB::_Command*, ADODB::_Recordset*,
                            ADODB::_Connection*) override
    {
        return Note("ExecuteComplete");
    }
    HRESULT WillConnect(BSTR*, BSTR*, BSTR*, long*, ADODB::EventStatusEnum* status, ADODB::_Connection*) override
    {
        // Asks the connection to abandon the Open; the event is still recorded, so WillConnect
        // appears even for a cancelled logon.
        if (cancelConnect)
            *status = ADODB::adStatusCancel;
        return Note("WillConnect");
    }
    HRESULT ConnectComplete(ADODB::Error* error, ADODB::EventStatusEnum* status, ADODB::_Connection*) override
    {
        // True only when an error object arrives and the status reports errors; a later successful
        // logon sets it back to false.
        connectFailed = error != nullptr && *status == ADODB::adStatusErrorsOccurred;
        return Note("ConnectComplete");
    }
    HRESULT Disconnect(ADODB::EventStatusEnum*, ADODB::_Connection*) override { return Note("Disconnect"); }

private:
    // Every handler ends here, so every event is accepted with S_OK and none changes the
    // connection's course except a cancelled WillConnect.
    HRESULT Note(const char* name)
    {
        events.push_back(name);
        return S_OK;
    }
};

// Moves through a result to its end; answers how many rows were read before a
// move failed (or all of them), and whether one did.
struct ReadToEnd {
    // Counts each row the cursor stood on before the next move or EOF test threw.
    long read = 0;
    bool failed = false;
};
inline ReadToEnd ReadUntilFailure(const ADODB::_RecordsetPtr& rs)
{
    ReadToEnd result;
    // The count rises before MoveNext, so a failure on the third move after two good rows gives
    // read = 3 with failed set. Only _com_error is caught; any other exception reaches the caller.
    try {
        for (; !rs->GetEOF(); rs->MoveNext())
            ++result.read;
    } catch (const _com_error&) {
        result.failed = true;
    }
    return result;
}

// The description of the connection's first error.
inline std::string FirstError(const ADODB::_ConnectionPtr& connection)
{
    // Reads item 0 of the Errors collection, so the caller must know at least one error was
    // recorded.
    return static_cast<const char*>(connection->GetErrors()->GetItem(0L)->GetDescription());
}

} // namespace adotest
