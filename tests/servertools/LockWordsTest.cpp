// The lock pane's statement turns syslockinfo's codes into words: every code
// of the resource types, request modes, statuses and owner types, and NULL
// past the known ones, run on the embedded server over rows of chosen codes.
#include <gtest/gtest.h>

#include <string>

#include "platform/ado/AdoInterfaces.h"
#include "servertools/LockInfoView.h"
#include "tests/support/EmbeddedServerSide.h"
#include "tests/servertools/ToolWindowFixture.h"

namespace servertoolstest {
namespace {

// One row of lock codes and the four words the statement should turn them into; a null word stands
// for SQL NULL.
struct LockCodes {
    int type;
    int mode;
    int status;
    int owner;
    const char* typeWord;  // null: NULL
    const char* modeWord;
    const char* statusWord;
    const char* ownerWord;
};

// LockWordsTest adds nothing to ToolWindowTest and exists so TEST_F has a fixture to name.
class LockWordsTest : public ToolWindowTest {};

// The statement's columns of one row with the codes, read as text ("NULL" for NULL).
std::vector<std::string> LockWordsOf(ADODB::_ConnectionPtr& connection, const LockCodes& c)
{
    // Copies the lock pane's statement and swaps its FROM clause for a derived table named
    // syslockinfo holding one row of the case's codes, with fixed values in the other columns, so
    // the statement runs unchanged over chosen codes without any real locks.
    std::string statement = CToolProcessLockInfoView::kLockStatement;
    const std::string from = "From syslockinfo Where req_spid = ";
    const size_t at = statement.find(from);
    EXPECT_NE(at, std::string::npos);
    statement.replace(at, from.size(),
                      "From (select 0 as rsc_objid, 1 as rsc_dbid, 0 as rsc_indid, " + std::to_string(c.type) +
                          " as rsc_type, 0 as rsc_flag, " + std::to_string(c.mode) + " as req_mode, " +
                          std::to_string(c.status) + " as req_status, 1 as req_refcnt, 0 as req_cryrefcnt, "
                          "0 as req_lifetime, 0 as req_ecid, " + std::to_string(c.owner) +
                          " as req_ownertype, '' as rsc_text, 0x00 as rsc_bin, 0x00 as rsc_valblk, 7 as req_spid) "
                          "as syslockinfo Where req_spid = ");
    // 7 is the req_spid the built row carries, so the filter keeps that row.
    statement += "7";
    ADODB::_RecordsetPtr rs;
    try {
        // A failing Execute throws _com_error; its description is reported and the case yields an
        // empty vector, which then fails the comparison against four words.
        rs = connection->Execute(statement.c_str(), nullptr, ADODB::adCmdText);
    } catch (const _com_error& error) {
        ADD_FAILURE() << static_cast<const char*>(error.Description());
        return {};
    }
    std::vector<std::string> words;
    // Columns 3, 5, 6 and 11 of the result are taken as the type, mode, status and owner words, in
    // the order of the expected vector.
    for (long column : {3L, 5L, 6L, 11L}) {
        const _variant_t value = rs->GetCollect(column);
        // NULL becomes the text "NULL"; any other value is converted through _bstr_t to narrow
        // text.
        words.push_back(value.vt == VT_NULL ? "NULL" : std::string(static_cast<const char*>(_bstr_t(value))));
    }
    return words;
}

TEST_F(LockWordsTest, EveryCodeHasItsWordAndUnknownCodesGiveNull)
{
    // Types 1 to 10, modes 0 to 21, statuses 1 to 3 and owners 1 to 4 each appear. Type 11, mode
    // 22, status 4 and owner 5 lie past them and must give NULL, while type 1 and mode 0 give an
    // empty word.
    const LockCodes cases[] = {
        {1, 0, 1, 1, "", "", "Granted", "Transaction"},
        {2, 1, 2, 2, "Database", "Sch-S(Schema stability)", "Converting", "Cursor"},
        {3, 2, 3, 3, "File", "Sch-M(Schema modification)", "Waiting", "Session"},
        {4, 3, 1, 4, "Index", "S(Shared)", "Granted", "ExSession"},
        {5, 4, 4, 5, "Table", "U(Update)", nullptr, nullptr},
        {6, 5, 1, 1, "Page", "X(Exclusive)", "Granted", "Transaction"},
        {7, 6, 1, 1, "Key", "IS(Intent Shared)", "Granted", "Transaction"},
        {8, 7, 1, 1, "Extent", "IU(Intent Update)", "Granted", "Transaction"},
        {9, 8, 1, 1, "RID(Row ID)", "IX(Intent Exclusive)", "Granted", "Transaction"},
        {10, 9, 1, 1, "Application", "SIU(Shared Intent Update)", "Granted", "Transaction"},
        {11, 10, 1, 1, nullptr, "SIX(Shared Intent Exclusive)", "Granted", "Transaction"},
        {5, 11, 1, 1, "Table", "UIX(Update Intent Exclusive)", "Granted", "Transaction"},
        {5, 12, 1, 1, "Table", "BU(bulk Used)", "Granted", "Transaction"},
        {7, 13, 1, 1, "Key", "RangeS-S", "Granted", "Transaction"},
        {7, 14, 1, 1, "Key", "RangeS-U", "Granted", "Transaction"},
        {7, 15, 1, 1, "Key", "RangeIn-Null", "Granted", "Transaction"},
        {7, 16, 1, 1, "Key", "RangeIn-S", "Granted", "Transaction"},
        {7, 17, 1, 1, "Key", "RangeIn-U", "Granted", "Transaction"},
        {7, 18, 1, 1, "Key", "RangeIn-X", "Granted", "Transaction"},
        {7, 19, 1, 1, "Key", "RangeX-S", "Granted", "Transaction"},
        {7, 20, 1, 1, "Key", "RangeX-U", "Granted", "Transaction"},
        {7, 21, 1, 1, "Key", "RangeX-X", "Granted", "Transaction"},
        {7, 22, 1, 1, "Key", nullptr, "Granted", "Transaction"},
    };
    // One connection to master serves every case and is closed after the loop.
    ADODB::_ConnectionPtr connection = tw::test::OpenEmbeddedConnection("master");
    for (const LockCodes& c : cases) {
        // Tags any failure with the case's codes, since many cases run inside one test.
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", mode " << c.mode << ", status " << c.status
                                        << ", owner " << c.owner);
        // Maps a null expected word to "NULL", the same text LockWordsOf gives for NULL.
        const auto word = [](const char* w) { return std::string(w != nullptr ? w : "NULL"); };
        EXPECT_EQ(LockWordsOf(connection, c), (std::vector<std::string>{word(c.typeWord), word(c.modeWord),
                                                                         word(c.statusWord), word(c.ownerWord)}));
    }
    connection->Close();
}

}  // namespace
}  // namespace servertoolstest
