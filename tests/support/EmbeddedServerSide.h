// The embedded server reached from the side: a connection of the test's own,
// apart from the program's, to set up data or look at what the program did.
#pragma once

#include <string>

#include "platform/ado/AdoInterfaces.h"

namespace tw::test {

// The connection string of a database on the embedded server.
inline std::string EmbeddedConnectionString(const std::string& database)
{
    return "Provider=SQLOLEDB.1;Trusted_Connection=yes;Initial Catalog=" + database + ";Data Source=(embedded)";
}

// An open connection to the database on the embedded server.
inline ADODB::_ConnectionPtr OpenEmbeddedConnection(const std::string& database)
{
    ADODB::_ConnectionPtr connection("ADODB.Connection");
    connection->Open(EmbeddedConnectionString(database).c_str(), "", "", -1);
    return connection;
}

// Runs a batch that returns no rows in the database, on a connection opened
// and closed for it; the server's error comes as its COM error.
inline void RunOnEmbeddedServer(const std::string& batch, const std::string& database)
{
    ADODB::_ConnectionPtr connection = OpenEmbeddedConnection(database);
    connection->Execute(batch.c_str(), nullptr, long(ADODB::adCmdText) | ADODB::adExecuteNoRecords);
    connection->Close();
}

}  // namespace tw::test
