/*
 * Builds the ADO connection strings for the SQLOLEDB provider, quoting each value through
 * ConnectionStringValue. Also reports the notes that a freshly opened connection left in its
 * Errors collection.
 */
#include "session/ConnectionString.h"

#include <cstring>

#include "platform/mfc/CWinApp.h"

CString ConnectionStringValue(const CString& value)
{
    const char* text = value;
    const size_t length = std::strlen(text);
    const bool blankAtEnd = length > 0 && (std::strchr(" \t", text[0]) != nullptr ||
                                           std::strchr(" \t", text[length - 1]) != nullptr);
    // Plain values, and the empty value, pass unchanged. Other values are braced: "a;b" becomes
    // "{a;b}", " pw" becomes "{ pw}", and "x}y" becomes "{x}}y}", with each inner closing brace
    // doubled so that only the last one ends the value.
    if (!blankAtEnd && std::strpbrk(text, ";={}'\"") == nullptr)
        return value;
    CString braced("{");
    for (const char* at = text; *at != 0; ++at) {
        braced += *at;
        if (*at == '}')
            braced += '}';
    }
    braced += '}';
    return braced;
}

CString WindowsConnectionString(const CString& database, const CString& server)
{
    return "Provider=SQLOLEDB.1;Trusted_Connection=yes;Initial Catalog=" + ConnectionStringValue(database) +
           ";Data Source=" + ConnectionStringValue(server);
}

CString SqlServerConnectionString(const CString& user, const CString& password, const CString& database,
                                  const CString& server)
{
    return "Provider=SQLOLEDB.1;User ID=" + ConnectionStringValue(user) +
           ";Password=" + ConnectionStringValue(password) +
           ";Initial Catalog=" + ConnectionStringValue(database) + ";Data Source=" + ConnectionStringValue(server);
}

CString BuildConnectionString(BOOL bIdentified, const CString& user, const CString& password,
                              const CString& database, const CString& server)
{
    // When bIdentified is set, the user and password are not used.
    return bIdentified ? WindowsConnectionString(database, server)
                       : SqlServerConnectionString(user, password, database, server);
}

void TellConnectionNotes(const ADODB::_ConnectionPtr& connection)
{
    CString text;
    try {
        ADODB::ErrorsPtr errors = connection->GetErrors();
        for (long i = 0; i < errors->GetCount(); ++i) {
            if (!text.IsEmpty())
                text += "\n\n";
            text += static_cast<const char*>(errors->GetItem(_variant_t(i))->GetDescription());
        }
        // A COM failure while reading skips the clearing and the rest of the list. The
        // descriptions gathered before the failure are still shown.
        errors->Clear();
    } catch (const _com_error&) {
    }
    if (!text.IsEmpty())
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
