/*
 * Tests _com_error and the thread's error object: how an HRESULT becomes a message and a wCode,
 * and how rich error text set by tw::com::ReportError or tw::com::RaiseError reaches the caught
 * exception. Error information stays on the calling thread until GetErrorInfo takes it, so the
 * tests that produce some also check what is left for the next call.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/com/ComSupport.h"

namespace {

struct MessageCase {
    HRESULT hr;
    const char* message;
    WORD wCode;
};

class ComErrorMessage : public testing::TestWithParam<MessageCase> {};

// Known HRESULTs read as their system text; codes from 0x80040201 to 0x8004FFFF are IDispatch
// errors numbered by their distance from 0x80040200, so 0x80040E14 is #3092; anything else,
// including 0x80040200 itself and 0x80050001, falls back to "Unknown error" with the hex code and
// a wCode of 0.
TEST_P(ComErrorMessage, UsesTheSystemTextOrTheFallback)
{
    const MessageCase& c = GetParam();
    _com_error error(c.hr);
    EXPECT_STREQ(error.ErrorMessage(), c.message);
    EXPECT_EQ(error.WCode(), c.wCode);
    EXPECT_EQ(error.Error(), c.hr);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ComErrorMessage,
    testing::Values(MessageCase{E_FAIL, "Unspecified error", 0},
                    MessageCase{E_NOINTERFACE, "No such interface supported", 0},
                    MessageCase{E_INVALIDARG, "The parameter is incorrect.", 0},
                    MessageCase{DISP_E_TYPEMISMATCH, "Type mismatch.", 0},
                    MessageCase{REGDB_E_CLASSNOTREG, "Class not registered", 0},
                    MessageCase{static_cast<HRESULT>(0x80040200L), "Unknown error 0x80040200", 0},
                    MessageCase{static_cast<HRESULT>(0x80040201L), "IDispatch error #1", 1},
                    MessageCase{static_cast<HRESULT>(0x80040E14L), "IDispatch error #3092", 3092},
                    MessageCase{static_cast<HRESULT>(0x8004FFFFL), "IDispatch error #65023", 65023},
                    MessageCase{static_cast<HRESULT>(0x80050001L), "Unknown error 0x80050001", 0},
                    MessageCase{static_cast<HRESULT>(0x12345L), "Unknown error 0x12345", 0}));

TEST(ComError, WCodesMapBothWays)
{
    // 1 plus 0x80040200 gives 0x80040201; 0xFE00 is expected to give 0x8004FFFF, the same code
    // whose wCode reads back as 65023 (0xFDFF); and a code outside the range has wCode 0.
    EXPECT_EQ(_com_error::WCodeToHRESULT(1), static_cast<HRESULT>(0x80040201L));
    EXPECT_EQ(_com_error::WCodeToHRESULT(0xFE00), static_cast<HRESULT>(0x8004FFFFL));
    EXPECT_EQ(_com_error::HRESULTToWCode(E_FAIL), 0);
}

TEST(ComError, WithoutErrorInformationTheTextsAreEmpty)
{
    // Built from a code alone, with no IErrorInfo, so every text and the GUID stay empty.
    _com_error error(E_FAIL);
    EXPECT_TRUE(!error.Description());
    EXPECT_TRUE(!error.Source());
    EXPECT_EQ(error.ErrorInfo(), nullptr);
    EXPECT_EQ(error.HelpContext(), 0u);
    EXPECT_TRUE(error.GUID() == GUID_NULL);
}

// An object that leaves rich error information, as ADO's objects do.
class FailingObject : public tw::ComObject<ISupportErrorInfo> {
public:
    // Answering S_OK for every interface tells _com_issue_errorex it may collect the thread's
    // error object after a call on this one.
    HRESULT InterfaceSupportsErrorInfo(REFIID) override { return S_OK; }
    HRESULT Fail()
    {
        return tw::com::ReportError(E_FAIL, "Microsoft OLE DB Provider", "Invalid object name 'x'.");
    }
};

TEST(ComError, IssueErrorExCarriesTheThreadsErrorObject)
{
    auto* object = new FailingObject;
    const HRESULT hr = object->Fail();
    bool caught = false;
    try {
        // Passing the object and the IID lets the exception pick up the description and source
        // that Fail left on the thread.
        _com_issue_errorex(hr, object->GetUnknown(), IID_IUnknown);
    } catch (const _com_error& error) {
        caught = true;
        EXPECT_EQ(error.Error(), E_FAIL);
        EXPECT_TRUE(error.Description() == "Invalid object name 'x'.");
        EXPECT_TRUE(error.Source() == "Microsoft OLE DB Provider");
        _com_error copy = error;
        EXPECT_TRUE(copy.Description() == error.Description()) << "copies share the error object";
    }
    EXPECT_TRUE(caught);
    IErrorInfo* left = nullptr;
    EXPECT_EQ(GetErrorInfo(0, &left), S_FALSE) << "the error object was taken from the thread";
    object->Release();
}

// The program's own failure, told as a provider's is: its text reaches the
// user whole (not ASCII only), and the thread keeps no stale error object
// for the next call to pick up.
TEST(ComError, RaiseErrorCarriesItsTextAndLeavesTheThreadClear)
{
    bool caught = false;
    try {
        // The text holds non-ASCII letters, and equality with the caught description shows none
        // were lost or replaced.
        tw::com::RaiseError(E_ACCESSDENIED, "File '/home/jörg/data/x.dat' could not be read: it is a folder.");
    } catch (const _com_error& error) {
        caught = true;
        EXPECT_EQ(error.Error(), E_ACCESSDENIED);
        EXPECT_EQ(std::string(static_cast<const char*>(error.Description())),
                  "File '/home/jörg/data/x.dat' could not be read: it is a folder.");
        EXPECT_TRUE(error.Source() == "Tarnwick");
    }
    EXPECT_TRUE(caught);
    IErrorInfo* left = nullptr;
    EXPECT_EQ(GetErrorInfo(0, &left), S_FALSE);
}

TEST(ComError, ErrorInfoIsPerThreadAndTakenOnce)
{
    // The return value is not needed; only the error object it leaves on this thread is read.
    tw::com::ReportError(E_FAIL, "src", "desc");
    IErrorInfo* first = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &first), S_OK);
    BSTR description = nullptr;
    first->GetDescription(&description);
    EXPECT_EQ(tw::BstrToUtf8(description), "desc");
    SysFreeString(description);
    first->Release();
    IErrorInfo* second = nullptr;
    // GetErrorInfo handed the object over and cleared the thread's slot, so asking again gives
    // S_FALSE and a null pointer.
    EXPECT_EQ(GetErrorInfo(0, &second), S_FALSE);
    EXPECT_EQ(second, nullptr);
}

} // namespace
