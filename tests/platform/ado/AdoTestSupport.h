// A connection to the embedded server for the object model's tests.
#pragma once

#include <gtest/gtest.h>

#include "platform/ado/AdoInterfaces.h"

namespace adotest {

inline ADODB::_ConnectionPtr OpenEmbedded(const char* database = "master")
{
    tw::ado::RegisterClasses();
    ADODB::_ConnectionPtr connection("ADODB.Connection");
    const std::string text = std::string("Provider=SQLOLEDB.1;User ID=sa;Password=;Initial Catalog=") + database +
                             ";Data Source=(embedded)";
    connection->Open(text.c_str(), "", "", -1);
    return connection;
}

inline std::string Text(const _variant_t& value) { return static_cast<const char*>(_bstr_t(value)); }

// Moves through a result to its end; answers how many rows were read before a
// move failed (or all of them), and whether one did.
struct ReadToEnd {
    long read = 0;
    bool failed = false;
};
inline ReadToEnd ReadUntilFailure(const ADODB::_RecordsetPtr& rs)
{
    ReadToEnd result;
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
    return static_cast<const char*>(connection->GetErrors()->GetItem(0L)->GetDescription());
}

} // namespace adotest
