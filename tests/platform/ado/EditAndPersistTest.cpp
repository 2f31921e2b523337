/*
 * Tests of editing recordsets over an embedded connection and of saving and reopening them as XML
 * files. Edits are made on keyset, batch-optimistic recordsets, held locally until UpdateBatch,
 * and then checked through a second connection or the record's Status. Saved files are opened
 * through the MSPersist provider after the classes are registered. The tests check that data
 * round-trips, that names which are not files and oversized files are refused, and that failed
 * saves leave the old file as it was. Several tests create files in the working directory, and
 * some remove them again at the end.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ado/ValueMapping.h"
#include "tests/platform/ado/AdoTestSupport.h"
#include "tests/support/SocketFile.h"

using namespace ADODB;
using adotest::OpenEmbedded;
using adotest::Text;

namespace {

// Builds a zero-based, one-dimensional SAFEARRAY of VARIANTs, the form AddNew takes for its
// field-name and value lists. The array is sized once from the list, so index runs from 0 to
// size-1.
_variant_t VariantArray(std::initializer_list<_variant_t> items)
{
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(items.size()));
    LONG index = 0;
    for (const _variant_t& item : items) {
        // SafeArrayPutElement takes a non-const pointer and copies the VARIANT into the array, so
        // the const_cast never lets the list item be changed.
        SafeArrayPutElement(array, &index, const_cast<_variant_t*>(&item));
        ++index;
    }
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ARRAY | VT_VARIANT;
    v.parray = array;
    // Passing false attaches v instead of copying it, so the returned variant owns the array and
    // frees it once.
    return _variant_t(v, false);
}

// Reads a whole file as text. The tests use it to copy the fixture before changing it and to
// compare a file before and after a failed save.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A fresh embedded connection on which the batches have run: a test's table made and filled.
_ConnectionPtr ConnectionAfter(std::initializer_list<const char*> batches)
{
    // The batches run in the given order as command text, so a later batch can fill a table an
    // earlier one created.
    _ConnectionPtr connection = OpenEmbedded();
    for (const char* batch : batches)
        connection->Execute(batch, nullptr, adCmdText);
    return connection;
}

// The query's rows over the connection, their changes kept until UpdateBatch.
_RecordsetPtr BatchRecordset(const _ConnectionPtr& connection, const char* query)
{
    _RecordsetPtr rs("ADODB.Recordset");
    // The connection is passed as an IDispatch variant, which is the form Open takes for an active
    // connection.
    rs->Open(query, _variant_t(static_cast<IDispatch*>(connection)), adOpenKeyset, adLockBatchOptimistic, adCmdText);
    return rs;
}

// The checked-in fixture is only read. Tests that change a file first copy it into the working
// directory.
const std::string kFixture = std::string(TW_SOURCE_DIR) + "/tests/platform/ado/data/profiles.xml";

_RecordsetPtr OpenProfiles(const std::string& path)
{
    // The classes are registered before the "ADODB.Recordset" ProgID is created. With adCmdFile
    // the source is a path to a saved recordset rather than a query.
    tw::ado::RegisterClasses();
    _RecordsetPtr rs("ADODB.Recordset");
    rs->Open(path.c_str(), "Provider=MSPersist;", adOpenDynamic, adLockOptimistic, adCmdFile);
    return rs;
}

} // namespace

// Rows with no one table to write them to say so before a change is made,
// not only when UpdateBatch fails.
TEST(AdoEditing, OnlyRowsOfOneTableSupportChanges)
{
    _ConnectionPtr writer = ConnectionAfter({"create table Shelf (id int, qty int)",
                                         "insert into Shelf values (1, 10)"});
    // Only the plain single-table select is writable. A self-join, a union and a grouped count
    // each lack one table to write a change back to.
    const std::pair<const char*, bool> cases[] = {
        {"select * from Shelf order by id", true},
        {"select a.id, b.qty from Shelf a join Shelf b on a.id = b.id", false},
        {"select id from Shelf union select qty from Shelf", false},
        {"select id, count(*) as n from Shelf group by id", false},
    };
    for (auto [query, writable] : cases) {
        SCOPED_TRACE(query);
        _RecordsetPtr rs = BatchRecordset(writer, query);
        // Supports returns a VARIANT_BOOL, whose true is -1, so the test compares against
        // VARIANT_FALSE rather than against true.
        EXPECT_EQ(rs->Supports(adUpdate) != VARIANT_FALSE, writable);
        EXPECT_EQ(rs->Supports(adAddNew) != VARIANT_FALSE, writable);
        EXPECT_EQ(rs->Supports(adDelete) != VARIANT_FALSE, writable);
        rs->Close();
    }
}

TEST(AdoEditing, KeysetChangesSavedWithUpdateBatchAreSeenByASecondConnection)
{
    // Three rows whose qty values add up to 10+20+30 = 60.
    _ConnectionPtr writer = ConnectionAfter({"create table Stock (id int, name varchar(20), qty int)",
                                         "insert into Stock values (1, 'a', 10) insert into Stock values (2, 'b', 20) "
                                         "insert into Stock values (3, 'c', 30)"});
    _RecordsetPtr rs = BatchRecordset(writer, "select * from Stock order by id");
    ASSERT_TRUE(rs->Supports(adUpdateBatch));
    // Row 1's qty goes from 10 to 11 locally. OriginalValue still reports the 10 that was read,
    // because nothing has been sent yet.
    rs->GetFields()->GetItem("qty")->PutValue(11L);
    EXPECT_EQ(10, static_cast<long>(rs->GetFields()->GetItem("qty")->GetOriginalValue()));
    rs->MoveNext();
    // Deletes row 2 (qty 20) locally.
    rs->Delete(adAffectCurrent);
    // Adds row 4 with qty 40 from parallel name and value arrays.
    rs->AddNew(VariantArray({"id", "name", "qty"}), VariantArray({4L, "d", 40L}));

    _ConnectionPtr reader = OpenEmbedded();
    _RecordsetPtr before = reader->Execute("select sum(qty) from Stock", nullptr, adCmdText);
    // Until UpdateBatch runs, another connection still sees the original sum of 60, not 11+30+40.
    EXPECT_EQ(60, static_cast<long>(before->GetCollect(0L)));

    rs->UpdateBatch();
    _RecordsetPtr after = reader->Execute("select id, qty from Stock order by id", nullptr, adCmdText);
    std::vector<std::pair<long, long>> rows;
    for (; !after->GetEOF(); after->MoveNext())
        rows.emplace_back(static_cast<long>(after->GetCollect(0L)), static_cast<long>(after->GetCollect(1L)));
    // After the batch, row 1 holds 11, row 2 is gone and row 4 is present.
    EXPECT_EQ((std::vector<std::pair<long, long>>{{1, 11}, {3, 30}, {4, 40}}), rows);
    // The recordset itself counts 3 rows: the original 3, minus 1 deleted, plus 1 added.
    EXPECT_EQ(3, rs->GetRecordCount());
}

TEST(AdoEditing, UpdateBatchOfARowChangedMeanwhileFailsAndChangesNothingElse)
{
    _ConnectionPtr writer = ConnectionAfter({"create table Race (id int, qty int)", "insert into Race values (1, 10)"});
    _RecordsetPtr rs = BatchRecordset(writer, "select * from Race");
    rs->PutCollect("qty", 11L);
    // A second connection changes the row after it was read. The optimistic check then finds 99
    // where it expects the 10 it read, so the batch is refused.
    OpenEmbedded()->Execute("update Race set qty = 99", nullptr, adCmdText);
    EXPECT_THROW(rs->UpdateBatch(), _com_error);
    // CancelBatch drops the pending change, so the field shows the 10 that was read, not 11 and
    // not the 99 now on the server.
    rs->CancelBatch();
    EXPECT_EQ(10, static_cast<long>(rs->GetCollect("qty")));
}

// Renders each row as comma-joined text, writing VT_NULL as NULL, so whole tables compare as
// vectors of strings.
std::vector<std::string> AdoEditRows(const _ConnectionPtr& reader, const char* query)
{
    _RecordsetPtr rows = reader->Execute(query, nullptr, adCmdText);
    std::vector<std::string> found;
    for (; !rows->GetEOF(); rows->MoveNext()) {
        std::string row;
        for (long i = 0; i < rows->GetFields()->GetCount(); ++i) {
            const _variant_t value = rows->GetCollect(i);
            row += (i ? "," : "") + (value.vt == VT_NULL ? std::string("NULL") : Text(value));
        }
        found.push_back(row);
    }
    return found;
}

// After a batch the server refused part of, each record's Status tells
// whether the server holds it, refused it, or still has it to be sent; the
// next UpdateBatch sends only what it does not hold.
TEST(AdoEditing, StatusTellsWhatARefusedBatchSavedRefusedAndLeftToSend)
{
    // id is a primary key and name holds at most 5 characters, so the 7-character "toolong" for id
    // 3 is the one row the server refuses.
    _ConnectionPtr writer = ConnectionAfter({"create table Keyed (id int primary key, name varchar(5))",
                                         "insert into Keyed values (1, 'a')"});
    _RecordsetPtr rs = BatchRecordset(writer, "select * from Keyed order by id");
    EXPECT_EQ(rs->GetStatus(), adRecUnmodified);
    rs->PutCollect("name", "b");
    EXPECT_EQ(rs->GetStatus(), adRecModified);
    // A bookmark is kept for each record, so each one can be revisited after the batch to read its
    // Status.
    std::vector<_variant_t> marks{rs->GetBookmark()};
    for (const auto& [id, name] : std::vector<std::pair<long, const char*>>{{2, "c"}, {3, "toolong"}, {4, "d"}}) {
        rs->AddNew(VariantArray({"id", "name"}), VariantArray({id, name}));
        EXPECT_EQ(rs->GetStatus(), adRecNew);
        marks.push_back(rs->GetBookmark());
    }
    EXPECT_THROW(rs->UpdateBatch(), _com_error);
    // Row 1's change and the new id 2 were written and are now unmodified. id 3 was refused and is
    // marked as still new plus an integrity violation. id 4 is still new, waiting to be sent.
    const long expected[] = {adRecUnmodified, adRecUnmodified, adRecNew | adRecIntegrityViolation, adRecNew};
    for (size_t i = 0; i < marks.size(); ++i) {
        rs->PutBookmark(marks[i]);
        EXPECT_EQ(rs->GetStatus(), expected[i]) << i;
    }
    // Mends the refused row with "e", which fits the 5-character column.
    rs->PutBookmark(marks[2]);
    rs->PutCollect("name", "e");
    // This batch sends only ids 3 and 4. The final table has no duplicate of 1 or 2, which would
    // otherwise break the primary key.
    rs->UpdateBatch();
    for (const _variant_t& mark : marks) {
        rs->PutBookmark(mark);
        EXPECT_EQ(rs->GetStatus(), adRecUnmodified);
    }
    EXPECT_EQ(AdoEditRows(OpenEmbedded(), "select id, name from Keyed order by id"),
              (std::vector<std::string>{"1,b", "2,c", "3,e", "4,d"}));
}

TEST(AdoEditing, UpdateBatchAfterARefusedRowSendsOnlyTheRowsNotYetWritten)
{
    // The check constraint qty < 100 accepts 15 and 50 but refuses 500.
    _ConnectionPtr writer = ConnectionAfter({"create table Checked (id int, qty int check (qty < 100))",
                                         "insert into Checked values (1, 10) insert into Checked values (2, 20)"});
    _RecordsetPtr rs = BatchRecordset(writer, "select * from Checked order by id");
    rs->PutCollect("qty", 15L);
    rs->MoveNext();
    rs->PutCollect("qty", 500L);
    // Row 1's change (15) reaches the server while row 2's 500 is refused, as the reader's "1,15",
    // "2,20" shows.
    EXPECT_THROW(rs->UpdateBatch(), _com_error);
    _ConnectionPtr reader = OpenEmbedded();
    EXPECT_EQ(AdoEditRows(reader, "select id, qty from Checked order by id"),
              (std::vector<std::string>{"1,15", "2,20"}));
    // The refused value is still there to mend; the written row is not sent again.
    EXPECT_EQ(500, static_cast<long>(rs->GetCollect("qty")));
    // 50 passes the check. The following UpdateBatch then writes only row 2.
    rs->PutCollect("qty", 50L);
    rs->UpdateBatch();
    EXPECT_EQ(AdoEditRows(reader, "select id, qty from Checked order by id"),
              (std::vector<std::string>{"1,15", "2,50"}));
}

// Only a field that reads a column of the rows' one table takes a change,
// under whatever name the query gives it; a change to the others is refused
// at once, and a row's changed columns save whatever else the query shows.
struct BaseColumnCase {
    // A query whose rows come from the Goods table.
    const char* query;
    std::vector<const char*> writable;  // the other fields take no change
    const char* change;                 // a writable field, set to 'x' in the row of id 1
};

TEST(AdoEditing, OnlyFieldsThatReadAColumnOfTheTableTakeChanges)
{
    _ConnectionPtr writer = ConnectionAfter({"create table Goods (id int, name varchar(20), qty int)",
                                             "insert into Goods values (1, 'a', 10) insert into Goods values (2, 'b', 20)"});
    // The cases cover computed, literal, function and case expressions next to a plain column;
    // aliases made with "as", with "=", and with brackets over a schema-qualified column; a star
    // with an extra expression; and top with a subquery. The join has no writable field.
    const BaseColumnCase cases[] = {
        {"select id, name, qty * 2 as tc from Goods order by id", {"id", "name"}, "name"},
        {"select id, 'lit' as label, name from Goods order by id", {"id", "name"}, "name"},
        {"select id, upper(name) as up, name from Goods", {"id", "name"}, "name"},
        {"select id, case when qty > 5 then 'many' else 'few' end as much, name from Goods", {"id", "name"}, "name"},
        {"select id, name as d from Goods", {"id", "d"}, "d"},
        {"select id, d = name from Goods", {"id", "d"}, "d"},
        {"select Goods.id, dbo.Goods.[name] [the name] from Goods", {"id", "the name"}, "the name"},
        {"select *, qty + 1 as more from Goods", {"id", "name", "qty"}, "name"},
        {"select Goods.*, null as nothing, @@spid as spid, current_timestamp as now from Goods",
         {"id", "name", "qty"}, "name"},
        {"select top 5 id, N'x' as n, (select max(qty) from Goods) as most, name from Goods", {"id", "name"}, "name"},
        {"select a.id, b.name from Goods a join Goods b on a.id = b.id", {}, nullptr},
    };
    for (const BaseColumnCase& c : cases) {
        SCOPED_TRACE(c.query);
        // Resets id 1 to 'a' and id 2 to 'b' before each case, since the previous case saved 'x'.
        writer->Execute("update Goods set name = case id when 1 then 'a' else 'b' end", nullptr, adCmdText);
        _RecordsetPtr rs = BatchRecordset(writer, c.query);
        FieldsPtr fields = rs->GetFields();
        for (long i = 0; i < fields->GetCount(); ++i) {
            FieldPtr field = fields->GetItem(i);
            const std::string name = static_cast<const char*>(field->GetName());
            SCOPED_TRACE(name);
            bool writable = false;
            // A field is writable exactly when its name appears in the case's list.
            for (const char* w : c.writable)
                writable = writable || name == w;
            EXPECT_EQ((field->GetAttributes() & adFldUpdatable) != 0, writable);
            if (!writable) {
                // A refused change must throw at once and leave the field's value as it was.
                const _variant_t before = field->GetValue();
                EXPECT_THROW(field->PutValue("x"), _com_error);
                EXPECT_TRUE(field->GetValue() == before);
            }
        }
        // Cases without a change name, such as the join, only check the attributes.
        if (c.change == nullptr)
            continue;
        // Some queries have no order by, so the row with id 1 is searched for rather than assumed
        // to come first.
        for (rs->MoveFirst(); static_cast<long>(rs->GetCollect("id")) != 1;)
            rs->MoveNext();
        rs->GetFields()->GetItem(c.change)->PutValue("x");
        EXPECT_NO_THROW(rs->UpdateBatch());
        // Only name becomes 'x'. qty keeps 10 even when the query showed it as an expression such
        // as qty * 2.
        EXPECT_EQ(AdoEditRows(OpenEmbedded(), "select id, name, qty from Goods order by id"),
                  (std::vector<std::string>{"1,x,10", "2,b,20"}));
    }
}

TEST(AdoEditing, AnAddedRecordInsertsOnlyTheFieldsGivenAValue)
{
    // id is an identity column starting at 1, and qty defaults to 7 when an insert leaves it out.
    _ConnectionPtr writer = ConnectionAfter({
        "create table Filled (id int identity(1,1), name varchar(20), qty int default 7)",
        "insert into Filled (name, qty) values ('a', 10)",
    });
    _RecordsetPtr rs = BatchRecordset(writer, "select * from Filled");
    // Only name is given, so the insert leaves qty out and it takes its default: "2,b,7".
    rs->AddNew();
    rs->PutCollect("name", "b");
    rs->Update();
    _variant_t null;
    null.vt = VT_NULL;
    // qty is set to NULL explicitly, and name is never given: "3,NULL,NULL".
    rs->AddNew();
    rs->PutCollect("qty", null);  // a null given on purpose is sent
    rs->Update();
    // No field is given, so name stays NULL and qty takes its default: "4,NULL,7".
    rs->AddNew();
    rs->Update();
    // Each Update only ends the edit of one record. This single UpdateBatch sends all three
    // inserts.
    rs->UpdateBatch();
    EXPECT_EQ(AdoEditRows(OpenEmbedded(), "select id, name, qty from Filled order by id"),
              (std::vector<std::string>{"1,a,10", "2,b,7", "3,NULL,NULL", "4,NULL,7"}));
}

TEST(AdoEditing, OneOfTwoEqualRowsIsChangedOrDeletedAlone)
{
    // Twins has no key, and each of its rows appears twice, so a row can only be told apart from
    // its twin by position.
    _ConnectionPtr writer = OpenEmbedded();
    writer->Execute("create table Twins (name varchar(10), qty int)", nullptr, adCmdText);
    for (int i = 0; i < 2; ++i) {
        writer->Execute("insert into Twins values ('x', 1)", nullptr, adCmdText);
        writer->Execute("insert into Twins values ('y', 2)", nullptr, adCmdText);
    }
    _RecordsetPtr rs = BatchRecordset(writer, "select * from Twins order by name");
    // Deletes the first row, one of the two ('x', 1) rows. The change then goes to the last row,
    // one of the two ('y', 2) rows.
    rs->Delete(adAffectCurrent);
    rs->MoveLast();
    rs->PutCollect("qty", 3L);
    rs->UpdateBatch();
    // Exactly one of each pair was affected: one x,1 and one y,2 remain, and the other y now holds
    // 3.
    EXPECT_EQ(AdoEditRows(OpenEmbedded(), "select name, qty from Twins order by name, qty"),
              (std::vector<std::string>{"x,1", "y,2", "y,3"}));
}

TEST(AdoEditing, DisconnectedRecordsetWithAppendedFieldsTakesNewRows)
{
    // A recordset with no connection: a client cursor whose fields are appended before Open.
    tw::ado::RegisterClasses();
    _RecordsetPtr rs("ADODB.Recordset");
    rs->PutCursorLocation(adUseClient);
    rs->PutCursorType(adOpenStatic);
    rs->PutLockType(adLockBatchOptimistic);
    rs->GetFields()->Append("name", adVarChar, 22, adFldUnspecified);
    // Open gets no source and no connection, and -1 is adCmdUnspecified, so the recordset holds
    // only the appended fields.
    rs->Open(vtMissing, vtMissing, adOpenStatic, adLockBatchOptimistic, -1);
    rs->AddNew();
    rs->GetFields()->GetItem("name")->PutValue("first");
    rs->Update();
    rs->AddNew();
    rs->GetFields()->GetItem("name")->PutValue("second");
    rs->Update();
    EXPECT_EQ(2, rs->GetRecordCount());
    rs->MoveFirst();
    EXPECT_EQ("first", Text(rs->GetCollect("name")));
    // Once the recordset is open, appending a field is refused.
    EXPECT_THROW(rs->GetFields()->Append("late", adVarChar, 1, adFldUnspecified), _com_error);
}

TEST(AdoPersist, HandWrittenRowsetFileReadsWithItsTypes)
{
    // The fixture holds 2 rows of 11 fields.
    _RecordsetPtr rs = OpenProfiles(kFixture);
    ASSERT_EQ(2, rs->GetRecordCount());
    ASSERT_EQ(11, rs->GetFields()->GetCount());
    rs->MoveFirst();
    EXPECT_EQ("work", Text(rs->GetCollect("m_NickName")));
    // A quote, an ampersand and angle brackets in the stored text all read back as written.
    EXPECT_EQ("p'w & <x>", Text(rs->GetCollect("m_PasswordName")));
    _variant_t identified = rs->GetCollect("m_Identified");
    ASSERT_EQ(VT_BOOL, identified.vt);
    EXPECT_EQ(VARIANT_FALSE, identified.boolVal);
    EXPECT_EQ(VARIANT_TRUE, rs->GetCollect("m_Default").boolVal);
    // A field name containing a space is looked up as written.
    _variant_t lastUsed = rs->GetCollect("Last used");
    ASSERT_EQ(VT_DATE, lastUsed.vt);
    rs->MoveNext();
    EXPECT_EQ(VT_NULL, rs->GetCollect("m_DatabaseName").vt);
    EXPECT_EQ(VT_NULL, rs->GetCollect("Last used").vt);
    EXPECT_EQ(VARIANT_TRUE, rs->GetCollect("m_AutoConn").boolVal);
    EXPECT_EQ(VARIANT_TRUE, rs->GetCollect("m_Identified").boolVal);
    rs->MoveNext();
    EXPECT_TRUE(rs->GetEOF());
}

TEST(AdoPersist, ChangesSavedReplaceTheFileAndReadBackTheSame)
{
    // Works on a copy in the working directory, so the fixture stays unchanged.
    const std::string path = "ProData.dat";
    {
        std::ofstream copy(path);
        copy << ReadFile(kFixture);
    }
    _RecordsetPtr rs = OpenProfiles(path);
    rs->MoveFirst();
    // An embedded newline in the value must survive the save and the reload.
    rs->PutCollect("m_ServerName", "other\nline");
    rs->Update();
    rs->MoveNext();
    rs->Delete(adAffectCurrent);
    // Gives ten of the eleven fields. "Last used" is left out, and an empty string is given for
    // the database name.
    rs->AddNew(VariantArray({"m_NickName", "m_ServerName", "m_DatabaseName", "m_UserName", "m_PasswordName",
                             "m_Identified", "m_Default", "m_AutoConn", "m_SavePwd", "m_Lock"}),
               VariantArray({"new", "(embedded)", "", "u", "pw", true, false, false, true, false}));
    // Saves over the same file the recordset was read from, replacing it.
    rs->Save(path.c_str(), adPersistXML);
    rs->Close();

    _RecordsetPtr again = OpenProfiles(path);
    // 2 rows: the original 2, minus 1 deleted, plus 1 added.
    ASSERT_EQ(2, again->GetRecordCount());
    again->MoveFirst();
    EXPECT_EQ("other\nline", Text(again->GetCollect("m_ServerName")));
    EXPECT_EQ("p'w & <x>", Text(again->GetCollect("m_PasswordName")));
    EXPECT_EQ(VT_DATE, again->GetCollect("Last used").vt);
    again->MoveNext();
    EXPECT_EQ("new", Text(again->GetCollect("m_NickName")));
    EXPECT_EQ(VARIANT_TRUE, again->GetCollect("m_SavePwd").boolVal);
    EXPECT_EQ(VT_BOOL, again->GetCollect("m_Lock").vt);
}

TEST(AdoPersist, DamagedOrMissingFileRaisesAndSaveFailureKeepsTheOldFile)
{
    const std::string text = ReadFile(kFixture);
    {
        std::ofstream cut("cut.dat");
        // Keeps only the first half of the fixture, so the XML is cut off.
        cut << text.substr(0, text.size() / 2);
    }
    EXPECT_THROW(OpenProfiles("cut.dat"), _com_error);
    EXPECT_THROW(OpenProfiles("missing.dat"), _com_error);

    _RecordsetPtr rs = OpenProfiles(kFixture);
    // Saving into a folder that does not exist throws, and so does saving in the ADTG format.
    EXPECT_THROW(rs->Save("no-such-folder/ProData.dat", adPersistXML), _com_error);
    EXPECT_THROW(rs->Save("x.dat", adPersistADTG), _com_error);
}

// A saved recordset's name that is no file is refused at once, as every other
// open refuses it: a pipe nobody writes to would keep the opener waiting, a
// device may never end, a folder has no rows to read.
TEST(AdoPersist, ANameThatIsNoFileIsRefusedAtOnceAndSaysWhatItIs)
{
    // Creates a folder, a socket and a named pipe in the working directory. /dev/zero serves as
    // the device.
    ASSERT_EQ(mkdir("folder.dat", 0700), 0);
    const tw::test::SocketFile socketFile("socket.dat");
    ASSERT_TRUE(socketFile.Bound());
    ASSERT_EQ(mkfifo("pipe.dat", 0600), 0);
    struct Case {
        const char* path;
        const char* kind;
        DWORD error;
    };
    const Case cases[] = {
        {"folder.dat", "a folder", ERROR_ACCESS_DENIED},
        {"socket.dat", "a socket", ERROR_OPEN_FAILED},
        {"/dev/zero", "a device", ERROR_OPEN_FAILED},
        {"pipe.dat", "a named pipe", ERROR_OPEN_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HRESULT hr = S_OK;
        std::string message;
        try {
            OpenProfiles(c.path);
        } catch (const _com_error& e) {
            hr = e.Error();
            message = static_cast<const char*>(e.Description());
        }
        // The folder is reported as access denied; the socket, the device and the pipe all report
        // open failed.
        EXPECT_EQ(hr, HRESULT_FROM_WIN32(c.error));
        EXPECT_EQ(message, "File '" + std::string(c.path) + "' could not be opened: it is " + c.kind + ", not a file.");
    }
    // Removes what the test created, because mkdir and mkfifo fail when the name already exists on
    // a rerun.
    unlink("pipe.dat");
    unlink("socket.dat");
    rmdir("folder.dat");
}

// A saved recordset grown past what the program ever saves (2 GB of zeros
// here) is refused by its size before a byte is read: read whole and parsed
// it would take the memory every window needs, and the window would freeze
// while it was read.
TEST(AdoPersist, AFileLargerThanAnySavedRecordsetIsRefusedUnread)
{
    {
        // Writes one byte, and then extends the file to 2 << 30 = 2147483648 bytes, which the
        // message gives as 2048 MB.
        std::ofstream("huge.dat", std::ios::binary) << "x";
    }
    std::filesystem::resize_file("huge.dat", uintmax_t(2) << 30);
    HRESULT hr = S_OK;
    std::string message;
    try {
        OpenProfiles("huge.dat");
    } catch (const _com_error& e) {
        hr = e.Error();
        message = static_cast<const char*>(e.Description());
    }
    EXPECT_EQ(hr, HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE));
    // The message states the limit of 256 MB.
    EXPECT_EQ(message, "File 'huge.dat' could not be opened: it is 2048 MB, and such a file is at most 256 MB.");
    unlink("huge.dat");
}

TEST(AdoPersist, AFullDiskKeepsTheProfileFileAndSaysWhy)
{
    const std::string path = "Full.dat";
    {
        std::ofstream copy(path);
        copy << ReadFile(kFixture);
    }
    const std::string before = ReadFile(path);
    _RecordsetPtr rs = OpenProfiles(path);
    // Saves the file-size limit, so that it can be restored once the save has been attempted.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit lower = saved;
    lower.rlim_cur = 100;  // a write beyond it fails as on a full disk
    setrlimit(RLIMIT_FSIZE, &lower);
    std::string message;
    try {
        rs->Save(path.c_str(), adPersistXML);
    } catch (const _com_error& e) {
        message = static_cast<const char*>(e.Description());
    }
    // Restores the limit before the checks, so that later writes by this process are not cut
    // short.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(message, "File 'Full.dat' could not be written: File too large.");
    // The failed save leaves the old file exactly as it was.
    EXPECT_EQ(ReadFile(path), before);
}

TEST(AdoPersist, SavedQueryResultKeepsItsTypesAndValues)
{
    _ConnectionPtr connection = OpenEmbedded();
    // Covers an int, an nvarchar, money, datetime, varbinary, bit and float.
    connection->Execute("create table Typed (id int, name nvarchar(10), price money, added datetime, "
                        "data varbinary(4), flag bit, ratio float)",
                        nullptr, adCmdText);
    // Row 1 holds non-ASCII and XML-special text and two bytes, 0x00 and 0xFF. Row 2 is all NULL
    // apart from its id.
    connection->Execute("insert into Typed values (1, N'Grüße <&>', 12.3456, '2003-04-05 10:20:30.250', 0x00FF, 1, 0.1) "
                        "insert into Typed values (2, null, null, null, null, null, null)",
                        nullptr, adCmdText);
    _RecordsetPtr rs = connection->Execute("select * from Typed order by id", nullptr, adCmdText);
    // The result of Execute is saved directly. OpenProfiles then opens the saved file by its path,
    // as it does any saved recordset.
    rs->Save("typed.xml", adPersistXML);

    _RecordsetPtr back = OpenProfiles("typed.xml");
    FieldsPtr original = rs->GetFields();
    FieldsPtr loaded = back->GetFields();
    ASSERT_EQ(original->GetCount(), loaded->GetCount());
    for (; !back->GetEOF(); back->MoveNext(), rs->MoveNext()) {
        for (long i = 0; i < original->GetCount(); ++i) {
            SCOPED_TRACE(static_cast<const char*>(original->GetItem(i)->GetName()));
            EXPECT_EQ(original->GetItem(i)->GetType(), loaded->GetItem(i)->GetType());
            const _variant_t before = original->GetItem(i)->GetValue();
            const _variant_t after = loaded->GetItem(i)->GetValue();
            // Byte-array values are compared by their bytes through BytesOf; all other values are
            // compared with ==.
            if (before.vt == (VT_ARRAY | VT_UI1))
                EXPECT_EQ(tw::ado::BytesOf(before), tw::ado::BytesOf(after));
            else
                EXPECT_TRUE(before == after);
        }
    }
    // Both recordsets must run out together, so the reloaded file has exactly as many rows as the
    // saved result.
    EXPECT_TRUE(rs->GetEOF());
}

TEST(AdoEditing, RequeryShowsWhatAnotherConnectionChanged)
{
    _ConnectionPtr connection = OpenEmbedded();
    connection->Execute("create table Fresh (id int)", nullptr, adCmdText);
    connection->Execute("insert into Fresh values (1)", nullptr, adCmdText);
    _RecordsetPtr rs("ADODB.Recordset");
    // A static, read-only cursor keeps the rows as read. The 1 row stays 1 until the recordset is
    // requeried.
    rs->Open("select id from Fresh", _variant_t(static_cast<IDispatch*>(connection)), adOpenStatic, adLockReadOnly,
             adCmdText);
    EXPECT_EQ(1, rs->GetRecordCount());
    OpenEmbedded()->Execute("insert into Fresh values (2)", nullptr, adCmdText);
    // Requery runs the query again, so the row the other connection inserted is counted: 2.
    rs->Requery();
    EXPECT_EQ(2, rs->GetRecordCount());
}

// A string holding a NUL is read whole, and a row holding one is found again
// to be saved: the edit is kept and so is every character of the string.
TEST(AdoEditing, TextHoldingANulIsReadWholeAndItsRowSaved)
{
    // t holds "ab", NUL, "cd"; v holds "x", NUL; q is 1. The select below leaves out the key id.
    _ConnectionPtr writer = ConnectionAfter({"create table NulText (id int primary key, t nvarchar(20), v varchar(9), "
                                             "q int)",
                                             "insert into NulText values (1, N'ab' + NCHAR(0) + N'cd', "
                                             "'x' + CHAR(0), 1)"});
    struct Edit {
        const char* column;
        _variant_t value;
        const char* stored; // t, v and q as the server keeps them, a NUL shown as |
    };
    // The edits run in order on the same row, so each expected result builds on the one before: q
    // becomes 2, then t, then v.
    const Edit edits[] = {
        {"q", _variant_t(2L), "ab|cd x| 2"},
        {"t", _variant_t(_bstr_t(SysAllocStringLen(u"e\0f'g", 5), false)), "e|f'g x| 2"},
        {"v", _variant_t(_bstr_t(SysAllocStringLen(u"\0\0y", 3), false)), "e|f'g ||y 2"},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.column);
        // The recordset is reopened for each edit, so it reads the row as the previous edit left
        // it.
        _RecordsetPtr rs = BatchRecordset(writer, "select t, v, q from NulText");
        const _variant_t read = rs->GetCollect("t");
        ASSERT_EQ(VT_BSTR, read.vt);
        const _variant_t stored = writer->Execute("select t from NulText", nullptr, adCmdText)->GetCollect(0L);
        // Equal lengths show that the NUL did not cut the string short when it was read.
        EXPECT_EQ(SysStringLen(stored.bstrVal), SysStringLen(read.bstrVal)) << "the string is read whole";
        rs->PutCollect(edit.column, edit.value);
        EXPECT_NO_THROW(rs->UpdateBatch());
        // Replacing each NUL with '|' makes the stored t, v and q comparable as plain text.
        _RecordsetPtr now = writer->Execute("select replace(t, NCHAR(0), N'|') + N' ' + replace(v, CHAR(0), '|') + "
                                            "N' ' + cast(q as nvarchar(9)) from NulText", nullptr, adCmdText);
        EXPECT_EQ(edit.stored, Text(now->GetCollect(0L)));
    }
}
