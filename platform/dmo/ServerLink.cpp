/*
 * Opens one data-access connection per login, runs T-SQL batches on it and turns every answer into
 * plain text rows. Run takes the link's mutex and may switch the database first. Execute then
 * walks each recordset the batch returns, reading open ones through ReadResultSet and gathering
 * the server's messages after every step. ValueText gives every cell its text form, and
 * RaiseDmoError turns the model's own failures into _com_error with an error object.
 */
#include "platform/dmo/ServerLink.h"


#include "platform/com/Bstr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/ado/ValueMapping.h"
#include "platform/dmo/SqlQuoting.h"

namespace tw::dmo {

namespace link_detail {

constexpr const char* kSource = "SQLDMO";

// An empty server name and "(embedded)", in any letter case, both pick the embedded data source.
bool NamesEmbedded(const std::string& server)
{
    return server.empty() || SameName(server, "(embedded)");
}

// Values holding ";" or starting with a brace or blank are braced, so a
// password cannot add keys to the connection string.
std::string ConnectionValue(const std::string& value)
{
    const bool needsBraces = value.find_first_of(";{}") != std::string::npos ||
                             (!value.empty() && (value.front() == ' ' || value.back() == ' '));
    if (!needsBraces)
        return value;
    // For example "a;b" becomes "{a;b}" and "x}y" becomes "{x}}y}": each closing brace inside the
    // value is doubled.
    std::string braced = "{";
    for (char c : value) {
        braced += c;
        if (c == '}')
            braced += c;
    }
    return braced + "}";
}

std::string ConnectionText(const std::string& server, const std::string& login, const std::string& password,
                           bool loginSecure)
{
    std::string text = "Provider=SQLOLEDB.1;Initial Catalog=master;Data Source=";
    text += NamesEmbedded(server) ? std::string("(embedded)") : ConnectionValue(server);
    if (loginSecure)
        return text + ";Integrated Security=SSPI";
    return text + ";User ID=" + ConnectionValue(login) + ";Password=" + ConnectionValue(password);
}

// Maps each data-access field type to the integer code handed out as the column's type; every type
// not listed gets the default code.
int ServerTypeOf(ADODB::DataTypeEnum type)
{
    switch (type) {
    case ADODB::adTinyInt:
    case ADODB::adUnsignedTinyInt: return 48;
    case ADODB::adSmallInt: return 52;
    case ADODB::adInteger: return 56;
    case ADODB::adBigInt: return 127;
    case ADODB::adBoolean: return 50;
    case ADODB::adSingle: return 59;
    case ADODB::adDouble: return 62;
    case ADODB::adCurrency: return 60;
    case ADODB::adNumeric:
    case ADODB::adDecimal: return 108;
    case ADODB::adDate:
    case ADODB::adDBTimeStamp: return 61;
    case ADODB::adGUID: return 36;
    case ADODB::adChar: return 47;
    case ADODB::adWChar: return 239;
    case ADODB::adVarWChar:
    case ADODB::adLongVarWChar: return 231;
    case ADODB::adBinary:
    case ADODB::adVarBinary:
    case ADODB::adLongVarBinary: return 45;
    default: return 39;
    }
}

ResultSetData ReadResultSet(ADODB::_Recordset* recordset)
{
    ResultSetData data;
    ADODB::FieldsPtr fields = recordset->GetFields();
    const long count = fields->GetCount();
    for (long i = 0; i < count; ++i) {
        ADODB::FieldPtr field = fields->GetItem(_variant_t(i));
        data.columns.push_back({static_cast<const char*>(field->GetName()), ServerTypeOf(field->GetType())});
    }
    // Rows are read from the recordset's current position to its end, each cell through ValueText,
    // so NULL cells stay absent.
    while (!recordset->GetEOF()) {
        std::vector<ResultValue> row;
        row.reserve(count);
        for (long i = 0; i < count; ++i)
            row.push_back(ValueText(fields->GetItem(_variant_t(i))->GetValue()));
        data.rows.push_back(std::move(row));
        recordset->MoveNext();
    }
    return data;
}

std::string CollectMessages(ADODB::_Connection* connection, bool notesOnly)
{
    std::string text;
    ADODB::ErrorsPtr errors = connection->GetErrors();
    const long count = errors->GetCount();
    // Entries are joined one per line in the order the connection lists them. With notesOnly, only
    // those whose SQLSTATE starts with "01", the warning class, are kept.
    for (long i = 0; i < count; ++i) {
        ADODB::ErrorPtr item = errors->GetItem(_variant_t(i));
        // The failure's own errors travel in the raised error.
        if (notesOnly && std::string(static_cast<const char*>(item->GetSQLState())).rfind("01", 0) != 0)
            continue;
        if (!text.empty())
            text += "\n";
        text += static_cast<const char*>(item->GetDescription());
    }
    return text;
}

} // namespace link_detail

void RaiseDmoError(HRESULT hr, const std::string& description)
{
    // GetErrorInfo picks up the thread's error object after ReportError, and _com_raise_error
    // throws it with hr, so callers receive the description.
    tw::com::ReportError(hr, link_detail::kSource, description.c_str());
    IErrorInfo* info = nullptr;
    GetErrorInfo(0, &info);
    _com_raise_error(hr, info);
}

ResultValue ValueText(const _variant_t& value)
{
    // Empty and NULL variants both give no value.
    if (value.vt == VT_NULL || value.vt == VT_EMPTY)
        return std::nullopt;
    if (value.vt == VT_DATE) {
        // Milliseconds included: the system-time conversion drops them.
        std::string text = tw::ado::IsoTextFromDate(value.date);
        // When the date cannot be written as text, the general conversion below is used instead.
        if (!text.empty())
            return text;
    }
    if (value.vt == VT_BOOL)
        return std::string(value.boolVal ? "1" : "0");
    // Binary has no text conversion of its own; it reads as the server's own
    // tools show it, "0x" and upper-case hex digits.
    if (value.vt == (VT_ARRAY | VT_UI1))
        return tw::ado::SqlLiteral(value);
    // A text is read whole: a NUL in it is not its end.
    if (value.vt == VT_BSTR)
        return tw::BstrToUtf8(value.bstrVal);
    // Every other type takes the variant's own text conversion; a type that cannot convert raises
    // from _bstr_t.
    _bstr_t text(value);
    return tw::BstrToUtf8(text.GetBSTR());
}

ServerLink::ServerLink(const std::string& serverName, const std::string& login, const std::string& password,
                       bool loginSecure)
    : m_serverName(serverName), m_login(login), m_embedded(link_detail::NamesEmbedded(serverName))
{
    tw::ado::RegisterClasses();
    m_connection.CreateInstance("ADODB.Connection");
    if (!m_connection)
        RaiseDmoError(REGDB_E_CLASSNOTREG, "The data-access classes are not available.");
    m_connection->Open(link_detail::ConnectionText(serverName, login, password, loginSecure).c_str(), "", "", -1);
    // With integrated security or no login given, the login is read back from the server, so Login
    // names the account in use.
    if (loginSecure || m_login.empty())
        m_login = Scalar("SELECT SUSER_SNAME()");
}

ServerLink::~ServerLink() { Close(); }

void ServerLink::Close()
{
    std::lock_guard lock(m_mutex);
    if (m_connection && m_connection->GetState() != ADODB::adStateClosed)
        m_connection->Close();
}

void ServerLink::SetCommandTimeout(long seconds)
{
    std::lock_guard lock(m_mutex);
    if (!m_connection)
        return;
    // The connection's own limit is saved on the first call only, so -1 can restore it later. With
    // an own limit of 30, SetCommandTimeout(5) then SetCommandTimeout(-1) puts back 30.
    if (m_defaultTimeout < 0)
        m_defaultTimeout = m_connection->GetCommandTimeout();
    m_connection->PutCommandTimeout(seconds < 0 ? m_defaultTimeout : seconds);
}

void ServerLink::Execute(const std::string& text, BatchAnswer* answer)
{
    _variant_t affected;
    // The connection's Errors show the messages of the step just taken, so
    // they are gathered after every step, in the order the server sent them.
    const auto gather = [&](bool notesOnly) {
        if (!answer)
            return;
        const std::string step = link_detail::CollectMessages(m_connection, notesOnly);
        if (step.empty())
            return;
        if (!answer->messages.empty())
            answer->messages += "\n";
        answer->messages += step;
    };
    try {
        // The whole text: a NUL in a literal is not the batch's end.
        ADODB::_RecordsetPtr recordset = m_connection->Execute(
            _bstr_t(tw::SysAllocStringUtf8(std::string_view(text)), false), &affected, ADODB::adCmdText);
        gather(false);
        // Each statement of the batch yields one recordset. Statements with no rows give closed
        // ones, which are stepped over but not read.
        while (recordset) {
            if (answer && recordset->GetState() == ADODB::adStateOpen)
                answer->resultSets.push_back(link_detail::ReadResultSet(recordset));
            // Copy-assigned: the smart pointer's move assignment does not compile
            // against its own operator&.
            const ADODB::_RecordsetPtr next = recordset->NextRecordset(&affected);
            recordset = next;
            gather(false);
        }
    } catch (const _com_error&) {
        // On failure only warning-class notes are added to the answer, then the error goes on to
        // the caller.
        gather(true);
        throw;
    }
}

void ServerLink::HoldParseOnly(bool hold)
{
    std::lock_guard lock(m_mutex);
    if (!m_connection || m_connection->GetState() == ADODB::adStateClosed)
        RaiseDmoError(kDmoNotConnected, "The server is not connected.");
    ADODB::PropertyPtr held;
    try {
        // A connection without this property raises on the lookup; that is caught and the call
        // does nothing.
        held = m_connection->GetProperties()->GetItem(_variant_t("Parse Only Held"));
    } catch (const _com_error&) {
        return;
    }
    held->PutValue(_variant_t(hold));
}

BatchAnswer ServerLink::Run(const std::string& batch, const std::string& database)
{
    BatchAnswer answer;
    Run(batch, database, answer);
    return answer;
}

void ServerLink::Run(const std::string& batch, const std::string& database, BatchAnswer& answer)
{
    // The lock is held over the USE and the batch together, so no other thread's batch can change
    // the database between them.
    std::lock_guard lock(m_mutex);
    if (!m_connection || m_connection->GetState() == ADODB::adStateClosed)
        RaiseDmoError(kDmoNotConnected, "The server is not connected.");
    if (!database.empty())
        Execute("USE " + QuoteName(database), nullptr);
    Execute(batch, &answer);
}

std::vector<std::vector<ResultValue>> ServerLink::Rows(const std::string& query, const std::string& database)
{
    BatchAnswer answer = Run(query, database);
    if (answer.resultSets.empty())
        return {};
    // Only the first result set is kept; later ones and all messages are discarded.
    return std::move(answer.resultSets.front().rows);
}

std::string ServerLink::Scalar(const std::string& query, const std::string& database)
{
    const auto rows = Rows(query, database);
    // No row, no column or a NULL first cell all give the empty string.
    if (rows.empty() || rows.front().empty() || !rows.front().front())
        return {};
    return *rows.front().front();
}

} // namespace tw::dmo
