/*
 * Checks the MFC-style runtime class records, creation by class and by name, exception objects and
 * the error box hook of the platform layer. Three model classes declared with the DYNAMIC,
 * DYNCREATE and SERIAL macros form one chain from CObject through CModelBase and CModelCreatable
 * to CModelSerial, so kind, derivation, creation and schema can be checked up and down it.
 * Exceptions are thrown and caught as pointers, released with Delete, and their messages compared
 * word for word. The error box tests install a recording function in SetUp and put the previous
 * one back in TearDown, so other tests see the box they had.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include <functional>
#include <memory>
#include <string>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CObject.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/winerror.h"

class CModelBase : public CObject {
    // Dynamic only: the class has a runtime record that can be found by name, but CreateObject
    // gives null for it.
    DECLARE_DYNAMIC(CModelBase)
};
IMPLEMENT_DYNAMIC(CModelBase, CObject)

class CModelCreatable : public CModelBase {
    // Dynamically creatable but not serializable, as IsSerializable reports below.
    DECLARE_DYNCREATE(CModelCreatable)
};
IMPLEMENT_DYNCREATE(CModelCreatable, CModelBase)

class CModelSerial : public CModelCreatable {
    DECLARE_SERIAL(CModelSerial)
};
// Serializable with the versionable flag and schema 2, which the class record reports back
// unchanged.
IMPLEMENT_SERIAL(CModelSerial, CModelCreatable, VERSIONABLE_SCHEMA | 2)

namespace object_model_test {

TEST(RuntimeClasses, KindOfFollowsTheBaseChain)
{
    CModelSerial serial;
    EXPECT_TRUE(serial.IsKindOf(RUNTIME_CLASS(CModelCreatable)));
    EXPECT_TRUE(serial.IsKindOf(RUNTIME_CLASS(CModelBase)));
    EXPECT_TRUE(serial.IsKindOf(RUNTIME_CLASS(CObject)));
    CModelCreatable creatable;
    // Kind goes up the chain only; a base object is not of its derived class.
    EXPECT_FALSE(creatable.IsKindOf(RUNTIME_CLASS(CModelSerial)));
    EXPECT_EQ(creatable.GetRuntimeClass(), RUNTIME_CLASS(CModelCreatable));
    EXPECT_TRUE(RUNTIME_CLASS(CModelSerial)->IsDerivedFrom(RUNTIME_CLASS(CModelBase)));
    EXPECT_FALSE(RUNTIME_CLASS(CModelBase)->IsDerivedFrom(RUNTIME_CLASS(CModelSerial)));
}

TEST(RuntimeClasses, RecordsCarryNameSizeAndSchema)
{
    const CRuntimeClass* pClass = RUNTIME_CLASS(CModelSerial);
    EXPECT_STREQ(pClass->m_lpszClassName, "CModelSerial");
    // The record's size is that of the class itself.
    EXPECT_EQ(pClass->m_nObjectSize, static_cast<int>(sizeof(CModelSerial)));
    EXPECT_EQ(pClass->m_wSchema, VERSIONABLE_SCHEMA | 2);
    // A class declared without SERIAL reports this schema value.
    EXPECT_EQ(RUNTIME_CLASS(CModelBase)->m_wSchema, 0xFFFFu);
    CModelSerial serial;
    CModelCreatable creatable;
    EXPECT_TRUE(serial.IsSerializable());
    EXPECT_FALSE(creatable.IsSerializable());
}

TEST(RuntimeClasses, CreatesObjectsByClassAndByName)
{
    // The created object is owned by the caller, held here so it is deleted at the end.
    std::unique_ptr<CObject> byClass(RUNTIME_CLASS(CModelCreatable)->CreateObject());
    ASSERT_NE(byClass, nullptr);
    EXPECT_EQ(byClass->GetRuntimeClass(), RUNTIME_CLASS(CModelCreatable));

    EXPECT_EQ(CRuntimeClass::FromName("CModelSerial"), RUNTIME_CLASS(CModelSerial));
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
    // Name lookup is case-sensitive, and an unknown name gives null rather than raising.
    EXPECT_EQ(CRuntimeClass::FromName("cmodelserial"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CNoSuchClass"), nullptr);
    std::unique_ptr<CObject> byName(CRuntimeClass::CreateObject("CModelSerial"));
    ASSERT_NE(byName, nullptr);
    EXPECT_TRUE(byName->IsKindOf(RUNTIME_CLASS(CModelSerial)));

    // Dynamic-only classes are known by name but cannot be made.
    EXPECT_EQ(CRuntimeClass::FromName("CModelBase"), RUNTIME_CLASS(CModelBase));
    // The class is found, yet creating it gives null.
    EXPECT_EQ(RUNTIME_CLASS(CModelBase)->CreateObject(), nullptr);
}

TEST(RuntimeClasses, TheLibrarysOwnClassesAreFoundByName)
{
    // Archives name these classes; lookup must not depend on which library
    // or translation unit registered them first.
    for (const char* name : {"CObList", "CStringList", "CObArray", "CByteArray", "CWordArray", "CDWordArray",
                             "CStringArray", "CMapStringToString", "CMapStringToOb", "CFileException"}) {
        const CRuntimeClass* pClass = CRuntimeClass::FromName(name);
        ASSERT_NE(pClass, nullptr) << name;
        EXPECT_STREQ(pClass->m_lpszClassName, name);
    }
    // A list created from its name is serializable as well.
    std::unique_ptr<CObject> list(CRuntimeClass::CreateObject("CObList"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsSerializable());
}

TEST(RuntimeClasses, DynamicDowncastAnswersNullForOtherClasses)
{
    CModelCreatable creatable;
    CObject* pObject = &creatable;
    EXPECT_EQ(DYNAMIC_DOWNCAST(CModelBase, pObject), &creatable);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CModelSerial, pObject), nullptr);
    // A null pointer passed in gives null.
    EXPECT_EQ(DYNAMIC_DOWNCAST(CModelSerial, static_cast<CObject*>(nullptr)), nullptr);
}

// --- exceptions --------------------------------------------------------------

TEST(Exceptions, AreCaughtAsPointersToTheBaseAndDeleted)
{
    std::string caught;
    try {
        // The cause, error code and file name go into the message read below.
        AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, "out.dat");
    } catch (CException* e) {
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
        char message[128];
        EXPECT_TRUE(e->GetErrorMessage(message, sizeof message));
        caught = message;
        // Delete is how a caught exception pointer is given up; the next test shows it leaves the
        // out-of-memory object alive.
        e->Delete();
    }
    EXPECT_EQ(caught, "Disk full while accessing out.dat.");
}

TEST(Exceptions, TheStaticOutOfMemoryExceptionSurvivesDelete)
{
    // The second throw hands out the same object, so it must still be usable after the first
    // Delete.
    for (int i = 0; i < 2; ++i) {
        try {
            AfxThrowMemoryException();
        } catch (CException* e) {
            // The out-of-memory exception is not marked for deletion by Delete.
            EXPECT_FALSE(e->m_bAutoDelete);
            e->Delete();
        }
    }
}

// make builds a fresh exception on each call, so each test run owns the object it reads.
struct MessageCase {
    std::function<CException*()> make;
    const char* text;
};

class ExceptionMessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(ExceptionMessageTest, GivesTheFrameworksText)
{
    std::unique_ptr<CException> e(GetParam().make());
    char message[256];
    // Preset to 99 so the check below shows the help id was written as 0.
    UINT nHelp = 99;
    EXPECT_TRUE(e->GetErrorMessage(message, sizeof message, &nHelp));
    EXPECT_STREQ(message, GetParam().text);
    EXPECT_EQ(nHelp, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ExceptionMessageTest,
    testing::Values(
        MessageCase{[] { return new CFileException(CFileException::fileNotFound, 2, "a.txt"); }, "a.txt was not found."},
        MessageCase{[] { return new CFileException(CFileException::accessDenied, 5, "a.txt"); },
                    "Access to a.txt was denied."},
        MessageCase{[] { return new CFileException(CFileException::sharingViolation, 32); },
                    "A sharing violation occurred while accessing an unnamed file."},
        MessageCase{[] { return new CFileException(CFileException::genericException, 1, "a"); },
                    "An unknown error occurred while accessing a."},
        MessageCase{[] { return new CArchiveException(CArchiveException::badClass, "PosImg.dat"); },
                    "PosImg.dat contained an unexpected object."},
        MessageCase{[] { return new CArchiveException(CArchiveException::endOfFile); },
                    "An attempt was made to access an unnamed file past its end."},
        MessageCase{[] { return new CMemoryException; }, "Out of memory."},
        MessageCase{[] { return new CNotSupportedException; }, "An unsupported operation was attempted."}));

TEST(Exceptions, MessagesAreCutToTheBufferAndAlwaysTerminated)
{
    CFileException e(CFileException::fileNotFound, 2, "long-name.txt");
    // Six bytes hold five characters and the terminator, so the message is cut to "long-".
    char message[6];
    EXPECT_TRUE(e.GetErrorMessage(message, sizeof message));
    EXPECT_STREQ(message, "long-");
    CException plain;
    // An 'x' placed first shows that the plain exception writes an empty, terminated string
    // although it returns false.
    message[0] = 'x';
    EXPECT_FALSE(plain.GetErrorMessage(message, sizeof message));
    EXPECT_STREQ(message, "");
}

TEST(Exceptions, PlatformErrorsMapToCauses)
{
    // Two errors can share one cause, and an error code not in the table maps to genericException.
    const std::pair<LONG, int> cases[] = {
        {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
        {ERROR_PATH_NOT_FOUND, CFileException::badPath},
        {ERROR_ACCESS_DENIED, CFileException::accessDenied},
        {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
        {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
        {ERROR_DISK_FULL, CFileException::diskFull},
        {ERROR_FILE_TOO_LARGE, CFileException::diskFull},
        {ERROR_WRITE_PROTECT, CFileException::accessDenied},
        {ERROR_HANDLE_EOF, CFileException::endOfFile},
        {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
        {ERROR_SUCCESS, CFileException::none},
        {12345, CFileException::genericException},
    };
    for (const auto& [error, cause] : cases)
        EXPECT_EQ(CFileException::OsErrorToException(error), cause) << error;
    // Error 0 maps to no cause, so nothing is thrown.
    EXPECT_NO_THROW(CFileException::ThrowOsError(0));
}

// What a failed write of a file tells its user, from the system's errno on:
// each message names why.
TEST(Exceptions, EachFileErrorNamesItsReason)
{
    struct Case {
        int err;
        int cause;
        const char* message;
    };
    const Case cases[] = {
        {EFBIG, CFileException::diskFull,
         "data/PosImg.dat could not be written because it would be larger than the system allows."},
        {ENOSPC, CFileException::diskFull, "Disk full while accessing data/PosImg.dat."},
        {EDQUOT, CFileException::diskFull, "Disk full while accessing data/PosImg.dat."},
        {EACCES, CFileException::accessDenied, "Access to data/PosImg.dat was denied."},
        {EPERM, CFileException::accessDenied, "Access to data/PosImg.dat was denied."},
        {EROFS, CFileException::accessDenied,
         "data/PosImg.dat could not be written because its file system is read-only."},
        {ENOENT, CFileException::fileNotFound, "data/PosImg.dat was not found."},
        {ENXIO, CFileException::genericException,
         "data/PosImg.dat could not be opened: it is a pipe, a socket or a device, not a file."},
    };
    for (const Case& c : cases) {
        // Each errno goes to a Win32 error and then to a cause; the text depends on the error too,
        // so EFBIG and ENOSPC share diskFull but read differently.
        const LONG error = static_cast<LONG>(tw::Win32ErrorFromErrno(c.err));
        CFileException e(CFileException::OsErrorToException(error), error, "data/PosImg.dat");
        EXPECT_EQ(e.m_cause, c.cause) << c.err;
        char message[256];
        ASSERT_TRUE(e.GetErrorMessage(message, sizeof message));
        EXPECT_STREQ(message, c.message) << c.err;
    }
}

// The error box goes through the function the window system installs.
class ErrorBoxTest : public testing::Test {
protected:
    // Records its arguments in statics, since the installed function pointer carries no object,
    // and returns 42 so tests can see the box's answer passed through.
    static int Record(LPCTSTR text, UINT nType, UINT nIDPrompt)
    {
        // A null text is recorded as an empty string.
        s_text = text != nullptr ? text : "";
        s_type = nType;
        s_prompt = nIDPrompt;
        return 42;
    }
    // The function installed before is kept so TearDown can put it back for later tests.
    void SetUp() override { m_previous = tw::SetErrorBoxFunction(&Record); }
    void TearDown() override { tw::SetErrorBoxFunction(m_previous); }

    static inline std::string s_text;
    static inline UINT s_type = 0;
    static inline UINT s_prompt = 0;
    tw::ErrorBoxFunction m_previous = nullptr;
};

TEST_F(ErrorBoxTest, ReportErrorShowsTheMessageAndReturnsTheButton)
{
    CFileException e(CFileException::badPath, 3, "x:/y");
    // The box style 0x30 reaches the box unchanged, and the box's answer is ReportError's result.
    EXPECT_EQ(e.ReportError(0x30), 42);
    EXPECT_EQ(s_text, "x:/y contains an invalid path.");
    EXPECT_EQ(s_type, 0x30u);
}

TEST_F(ErrorBoxTest, WithoutATextThePromptOrTheFallbackIsShown)
{
    CException plain;
    // With no message of its own, the prompt id given is passed to the box.
    plain.ReportError(0, 61700);
    EXPECT_EQ(s_prompt, 61700u);
    plain.ReportError();
    // With no text and no prompt, the fallback text is shown.
    EXPECT_EQ(s_text, "No error message is available.");
}

TEST(ErrorBoxDefault, AnswersTheDefaultButtonOfTheStyle)
{
    // With no function installed the box writes to stderr, captured here so its text can be
    // checked.
    testing::internal::CaptureStderr();
    EXPECT_EQ(tw::ShowErrorBox("ok box", 0x00, 0), 1);        // MB_OK: IDOK
    EXPECT_EQ(tw::ShowErrorBox("yes no", 0x04, 0), 6);        // MB_YESNO: IDYES
    EXPECT_EQ(tw::ShowErrorBox("second", 0x04 | 0x100, 0), 7);  // MB_DEFBUTTON2: IDNO
    EXPECT_EQ(tw::ShowErrorBox("retry", 0x05, 0), 4);         // MB_RETRYCANCEL: IDRETRY
    const std::string output = testing::internal::GetCapturedStderr();
    // The message itself appears in what the box wrote.
    EXPECT_NE(output.find("ok box"), std::string::npos);
}

}  // namespace object_model_test
