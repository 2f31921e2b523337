// A reader of many cells reads a field's value in place, where the recordset
// keeps it, instead of taking a copy. What it reads must be exactly what a
// copy would hold (NULLs, long and non-ASCII texts, numbers, dates), it must
// follow the recordset from row to row over many pages and into the next
// result, and it must fail, as reading a copy does, where there is no row.
#include <string>
#include <vector>

#include "platform/ado/AdoFields.h"
#include "tests/platform/ado/AdoTestSupport.h"

using namespace ADODB;
using adotest::OpenEmbedded;

namespace adofieldinplace {

constexpr const char* kDatabase = "TarnSample";

// The value read in place, failing the test when it cannot be read.
const VARIANT& InPlace(const FieldPtr& field)
{
    auto* object = dynamic_cast<tw::ado::FieldObject*>(field.GetInterfacePtr());
    EXPECT_NE(object, nullptr);
    const VARIANT* value = nullptr;
    const HRESULT hr = object ? object->PeekValue(&value) : E_NOINTERFACE;
    EXPECT_EQ(hr, S_OK);
    static const _variant_t none;
    return value ? *value : none;
}

HRESULT InPlaceFailure(const FieldPtr& field)
{
    const VARIANT* value = nullptr;
    return dynamic_cast<tw::ado::FieldObject*>(field.GetInterfacePtr())->PeekValue(&value);
}

// Type and text alike: what a caller of Value would see.
void ExpectSameValue(const VARIANT& inPlace, const _variant_t& copy)
{
    ASSERT_EQ(inPlace.vt, copy.vt);
    if (copy.vt != VT_NULL && copy.vt != VT_EMPTY) {
        EXPECT_EQ(adotest::Text(_variant_t(inPlace)), adotest::Text(copy));
    }
}

class FieldInPlace : public testing::Test {
protected:
    void SetUp() override
    {
        connection = OpenEmbedded(kDatabase);
        connection->PutCommandTimeout(0);
    }

    void Run(const char* text) { connection->Execute(text, nullptr, adCmdText); }

    _RecordsetPtr OpenForwardOnly(const std::string& text)
    {
        _RecordsetPtr rs("ADODB.Recordset");
        rs->Open(text.c_str(), _variant_t(static_cast<IDispatch*>(connection)), adOpenForwardOnly, adLockReadOnly,
                 adCmdText);
        return rs;
    }

    _ConnectionPtr connection;
};

TEST_F(FieldInPlace, ReadsWhatACopyHoldsForEveryKindOfValue)
{
    struct Case {
        const char* name;
        std::string expression;
        VARTYPE type;
    };
    const std::vector<Case> cases = {
        {"a NULL", "cast(NULL as int)", VT_NULL},
        {"an int", "-42", VT_I4},
        {"a decimal", "cast(-1234.5 as decimal(9,2))", VT_DECIMAL},
        {"a date", "cast('2024-01-05 10:01:00' as datetime)", VT_DATE},
        {"a non-ASCII text", "N'h\xC3\xA9llo \xE6\x97\xA5\xE6\x9C\xAC'", VT_BSTR},
        {"a long text", "replicate(N'\xC3\xA9x', 2600)", VT_BSTR},
        {"an empty text", "N''", VT_BSTR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _RecordsetPtr rs = OpenForwardOnly("select " + c.expression + " as v");
        FieldPtr field = rs->GetFields()->GetItem(0L);
        const VARIANT& value = InPlace(field);
        EXPECT_EQ(value.vt, c.type);
        ExpectSameValue(value, field->GetValue());
        rs->MoveNext();
        ASSERT_TRUE(rs->GetEOF());
        // No row, no value: the same failure as reading a copy.
        EXPECT_EQ(InPlaceFailure(field), tw::ado::AdoHresult(adErrNoCurrentRecord));
        rs->Close();
    }
}

TEST_F(FieldInPlace, FollowsTheRecordsetOverManyPagesAndIntoTheNextResult)
{
    Run("if object_id('InPlaceRows') is not null drop table InPlaceRows");
    Run("if object_id('InPlaceDigits') is not null drop table InPlaceDigits");
    Run("create table InPlaceDigits (t int)");
    for (int t = 0; t < 10; ++t)
        Run(("insert into InPlaceDigits values (" + std::to_string(t) + ")").c_str());
    Run("create table InPlaceRows (n int primary key, label nvarchar(60) null)");
    // Every third label is NULL and the others change length from row to row.
    Run("insert into InPlaceRows select n, case when n % 3 = 0 then null "
        "else N'\xC3\xA9' + cast(n as nvarchar(10)) + substring('abcdefghij', 1, n % 11) end "
        "from (select a.t * 1000 + b.t * 100 + c.t * 10 + d.t as n "
        "from InPlaceDigits a, InPlaceDigits b, InPlaceDigits c, InPlaceDigits d) s where n < 5000");
    _RecordsetPtr rs = OpenForwardOnly("select n, label from InPlaceRows order by n; select N'next' as word, 7 as n");
    FieldsPtr fields = rs->GetFields();
    FieldPtr number = fields->GetItem(0L);
    FieldPtr label = fields->GetItem(1L);
    auto* record = dynamic_cast<tw::ado::FieldsObject*>(fields.GetInterfacePtr());
    ASSERT_NE(record, nullptr);
    long n = 0;
    bool nextHeld = false;
    for (; !rs->GetEOF(); rs->MoveNext(), ++n) {
        const VARIANT& value = InPlace(number);
        ASSERT_EQ(value.vt, VT_I4);
        ASSERT_EQ(value.lVal, n);
        const VARIANT& text = InPlace(label);
        // The record read whole holds the very values each field reads.
        const VARIANT* values = nullptr;
        long count = 0;
        ASSERT_EQ(record->PeekRecord(&values, &count, &nextHeld), S_OK);
        ASSERT_EQ(count, 2);
        ASSERT_EQ(&values[0], &value);
        ASSERT_EQ(&values[1], &text);
        if (n % 3 == 0) {
            ASSERT_EQ(text.vt, VT_NULL) << n;
            continue;
        }
        const std::string expected =
            "\xC3\xA9" + std::to_string(n) + std::string("abcdefghij").substr(0, size_t(n % 11));
        ASSERT_EQ(adotest::Text(_variant_t(text)), expected);
    }
    EXPECT_EQ(n, 5000);
    // Nothing follows the last row, and past it there is no record to read.
    EXPECT_FALSE(nextHeld);
    const VARIANT* values = nullptr;
    long count = 0;
    EXPECT_EQ(record->PeekRecord(&values, &count, &nextHeld), tw::ado::AdoHresult(adErrNoCurrentRecord));
    // The same Field objects read the next result's row by position.
    _RecordsetPtr next = rs->NextRecordset(nullptr);
    ASSERT_NE(next, nullptr);
    ExpectSameValue(InPlace(number), _variant_t("next"));
    ExpectSameValue(InPlace(label), _variant_t(7L));
    ASSERT_EQ(record->PeekRecord(&values, &count, &nextHeld), S_OK);
    ASSERT_EQ(count, 2);
    ExpectSameValue(values[0], _variant_t("next"));
    next->Close();
    EXPECT_NE(InPlaceFailure(number), S_OK);
    EXPECT_NE(record->PeekRecord(&values, &count, &nextHeld), S_OK);
}

}  // namespace adofieldinplace
