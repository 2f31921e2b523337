/*
 * Exercises the file-backed registry through the standard registry calls: value types and sizes,
 * name case, enumeration order, access rights, deletion, save and restore, volatile keys,
 * persistence and privilege checks. Fixture tests each work under a key of HKEY_CURRENT_USER named
 * after the test, held open in key. Tests that call tw::ReloadRegistry close that handle first and
 * reopen it by path, and then expect the contents to come back from the file at
 * tw::RegistryFilePath(). The RegistryFile tests write that file directly, reload it, and take the
 * one-shot reports from tw::TakeRegistryDamageReport and tw::TakeRegistrySaveFailure, which must
 * be empty when taken a second time. One table of key calls, each paired with the rights it needs,
 * drives both the dead-handle test and the rights test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/Process.h"
#include "platform/win32/registry/Registry.h"
#include "platform/win32/registry/TokenPrivileges.h"

namespace {

// Returns the whole file as raw bytes, with no newline translation, so CR LF and exact layout can
// be compared. A file that cannot be opened yields an empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test works below its own key of HKEY_CURRENT_USER.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's own name keeps each test's key apart from the others, so tests cannot see
        // each other's values or subkeys.
        base = std::string("Software\\TwTest\\") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, base.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                 nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override
    {
        // Tests that reload set key to nullptr after closing it, so this does not close that
        // handle a second time.
        if (key)
            RegCloseKey(key);
    }

    void SetString(HKEY k, const char* name, const char* text)
    {
        // The size includes the terminating NUL: "0123456789" is stored as 11 bytes.
        ASSERT_EQ(RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                static_cast<DWORD>(strlen(text) + 1)),
                  ERROR_SUCCESS);
    }

    std::string GetString(HKEY k, const char* name)
    {
        // The buffer is zero-filled so that data stored without a NUL still reads back as a
        // terminated string, as long as it is shorter than 512 bytes.
        char buffer[512] = {};
        DWORD size = sizeof buffer;
        DWORD type = 0;
        // Any failure, not only a missing value, maps to the marker "<missing>", so a test
        // comparing against real text fails visibly.
        if (RegQueryValueEx(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
            return "<missing>";
        return buffer;
    }

    HKEY Create(const char* sub)
    {
        HKEY k = nullptr;
        // EXPECT rather than ASSERT, because a fatal assertion cannot return a value. On failure
        // the caller gets nullptr and the test continues.
        EXPECT_EQ(RegCreateKey(key, sub, &k), ERROR_SUCCESS);
        return k;
    }

    std::vector<std::string> SubkeyNames(HKEY k)
    {
        std::vector<std::string> names;
        char name[256];
        // Stops at the first result other than success. That is normally ERROR_NO_MORE_ITEMS, but
        // a name of 256 characters or more would also end the list early with ERROR_MORE_DATA.
        for (DWORD i = 0;; ++i) {
            DWORD size = sizeof name;
            if (RegEnumKeyEx(k, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            names.push_back(name);
        }
        return names;
    }

    std::string base;
    HKEY key = nullptr;
};

struct TypedValue {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
};

TEST_F(RegistryTest, EveryValueTypeSurvivesAReloadFromTheFile)
{
    // Edge cases are included deliberately. String data without a NUL, a DWORD of only 2 bytes and
    // REG_NONE with no data must all come back byte for byte. The empty name is the key's default
    // value.
    const std::vector<TypedValue> values = {
        {"none", REG_NONE, {}},
        {"sz", REG_SZ, {'a', '"', '\\', '\n', 'z', 0}},
        {"sz without nul", REG_SZ, {'a', 'b'}},
        {"expand", REG_EXPAND_SZ, {'%', 'P', '%', 0}},
        {"binary", REG_BINARY, {0x0a, 0xff, 0x00}},
        {"dword", REG_DWORD, {0x2a, 0, 0, 0x80}},
        {"big endian", REG_DWORD_BIG_ENDIAN, {0, 0, 0, 1}},
        {"link", REG_LINK, {'x', 0, 0, 0}},
        {"multi", REG_MULTI_SZ, {'a', 0, 'b', 'c', 0, 0}},
        {"resources", REG_RESOURCE_LIST, {1, 2, 3}},
        {"descriptor", REG_FULL_RESOURCE_DESCRIPTOR, {4}},
        {"requirements", REG_RESOURCE_REQUIREMENTS_LIST, {5, 6}},
        {"qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 0x88}},
        {"odd dword", REG_DWORD, {1, 2}},
        {"", REG_SZ, {'d', 'e', 'f', 0}},
    };
    for (const auto& v : values)
        ASSERT_EQ(RegSetValueEx(key, v.name, 0, v.type, v.data.data(), static_cast<DWORD>(v.data.size())),
                  ERROR_SUCCESS)
            << v.name;
    // The handle is closed and cleared before the reload, so no open key spans it and TearDown
    // skips it.
    RegCloseKey(key);
    key = nullptr;
    tw::ReloadRegistry();

    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, base.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    for (const auto& v : values) {
        BYTE buffer[64];
        DWORD size = sizeof buffer;
        // Starts at 99, which matches no type in the table, so a query that left type unwritten
        // would fail the type check.
        DWORD type = 99;
        ASSERT_EQ(RegQueryValueEx(key, v.name, nullptr, &type, buffer, &size), ERROR_SUCCESS) << v.name;
        EXPECT_EQ(type, v.type) << v.name;
        EXPECT_EQ(std::vector<BYTE>(buffer, buffer + size), v.data) << v.name;
    }
}

TEST_F(RegistryTest, TooSmallBufferGivesMoreDataAndTheSizeNeeded)
{
    SetString(key, "Text", "0123456789");
    char buffer[4];
    DWORD size = sizeof buffer;
    EXPECT_EQ(RegQueryValueEx(key, "Text", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_MORE_DATA);
    // The needed size is 10 characters plus the NUL, even though the 4-byte buffer could take none
    // of it.
    EXPECT_EQ(size, 11u);
    DWORD sizeOnly = 0;
    // A null data pointer asks for the size only, and this succeeds rather than reporting
    // ERROR_MORE_DATA.
    EXPECT_EQ(RegQueryValueEx(key, "Text", nullptr, nullptr, nullptr, &sizeOnly), ERROR_SUCCESS);
    EXPECT_EQ(sizeOnly, 11u);
    EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, nullptr, nullptr, &sizeOnly), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, NamesCompareWithoutCaseAndKeepTheirFirstSpelling)
{
    HKEY sub = Create("MixedCase");
    SetString(sub, "ValueName", "one");
    // Same name in a different case, so this overwrites the data of "ValueName" instead of adding
    // a second value.
    SetString(sub, "VALUENAME", "two");
    EXPECT_EQ(GetString(sub, "valuename"), "two");
    char name[64];
    DWORD nameSize = sizeof name;
    ASSERT_EQ(RegEnumValue(sub, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    // The stored name keeps its first spelling. Only the data took the second write.
    EXPECT_STREQ(name, "ValueName");
    nameSize = sizeof name;
    EXPECT_EQ(RegEnumValue(sub, 1, name, &nameSize, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    RegCloseKey(sub);

    HKEY again = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyEx(key, "MIXEDCASE", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &again, &disposition),
              ERROR_SUCCESS);
    // A different case opens the existing key, and the subkey list still shows the spelling used
    // at creation.
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(again);
    EXPECT_EQ(SubkeyNames(key), std::vector<std::string>{"MixedCase"});
}

TEST_F(RegistryTest, SubkeysEnumerateSortedAndValuesInCreationOrder)
{
    for (const char* name : {"beta", "Alpha", "_under", "gamma", "10"})
        RegCloseKey(Create(name));
    // Upper-case order: digits, letters, then "_" (after "Z").
    EXPECT_EQ(SubkeyNames(key), (std::vector<std::string>{"10", "Alpha", "beta", "gamma", "_under"}));

    SetString(key, "z", "1");
    SetString(key, "a", "2");
    SetString(key, "m", "3");
    std::vector<std::string> names;
    char name[16];
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof name;
        if (RegEnumValue(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.push_back(name);
    }
    // Values are listed in the order they were created, not sorted like subkeys.
    EXPECT_EQ(names, (std::vector<std::string>{"z", "a", "m"}));
}

TEST_F(RegistryTest, EnumerationReportsShortNameBuffersAndTheEnd)
{
    RegCloseKey(Create("LongerName"));
    char name[4];
    DWORD size = sizeof name;
    // A 4-byte buffer cannot hold "LongerName" plus its NUL.
    EXPECT_EQ(RegEnumKeyEx(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    char big[32];
    size = sizeof big;
    EXPECT_EQ(RegEnumKeyEx(key, 0, big, &size, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    // On success the size is the name length without the NUL: 10 for "LongerName".
    EXPECT_EQ(size, 10u);
    // Only one subkey exists, so index 1 is past the end.
    EXPECT_EQ(RegEnumKey(key, 1, big, sizeof big), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryTest, QueryInfoCountsAndLongestNames)
{
    RegCloseKey(Create("abc"));
    RegCloseKey(Create("abcdefg"));
    SetString(key, "n", "12345");
    SetString(key, "longname", "1");
    DWORD subkeys = 0, maxSubkey = 0, values = 0, maxName = 0, maxData = 0;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subkeys, &maxSubkey, nullptr, &values, &maxName,
                              &maxData, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 2u);
    // The longest counts are name lengths without NUL: "abcdefg" is 7 and "longname" is 8.
    EXPECT_EQ(maxSubkey, 7u);
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(maxName, 8u);
    // maxData counts bytes including the NUL: "12345" is stored as 6.
    EXPECT_EQ(maxData, 6u);
}

TEST_F(RegistryTest, DeleteKeyRefusesAKeyWithSubkeys)
{
    // Creating a path with a separator creates both levels in one call. Only the handle to Child
    // is returned.
    HKEY parent = Create("Parent\\Child");
    RegCloseKey(parent);
    // A key that still has subkeys cannot be deleted; Child must go first.
    EXPECT_EQ(RegDeleteKey(key, "Parent"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKey(key, "Parent\\Child"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(key, "Parent"), ERROR_SUCCESS);
    // A second delete of the same key reports it as absent.
    EXPECT_EQ(RegDeleteKey(key, "Parent"), ERROR_FILE_NOT_FOUND);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyEx(key, "Parent", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, HandleToADeletedKeyAnswersKeyDeleted)
{
    HKEY doomed = Create("Doomed");
    EXPECT_EQ(RegDeleteKey(key, "Doomed"), ERROR_SUCCESS);
    // The handle outlives its key. Writes through it fail with ERROR_KEY_DELETED, but the handle
    // still closes normally.
    EXPECT_EQ(RegSetValueEx(doomed, "x", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCloseKey(doomed), ERROR_SUCCESS);
}

TEST_F(RegistryTest, ReadOnlyHandleRefusesWrites)
{
    RegCloseKey(Create("ReadOnly"));
    HKEY readOnly = nullptr;
    // A trailing separator in the path is accepted and names the same key.
    ASSERT_EQ(RegOpenKeyEx(key, "ReadOnly\\", 0, KEY_READ, &readOnly), ERROR_SUCCESS);
    const BYTE one[4] = {1, 0, 0, 0};
    EXPECT_EQ(RegSetValueEx(readOnly, "x", 0, REG_DWORD, one, 4), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValue(readOnly, "x"), ERROR_ACCESS_DENIED);
    HKEY child = nullptr;
    EXPECT_EQ(RegCreateKeyEx(readOnly, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
              ERROR_ACCESS_DENIED);
    RegCloseKey(readOnly);
}

// A key made to refuse changes refuses them through every handle, for itself
// and the keys below it, and still reads; its siblings and parent are not
// affected, and lifting the refusal lets the changes through again.
TEST_F(RegistryTest, AKeyThatRefusesWritesRefusesThemBelowItAndNowhereElse)
{
    HKEY closed = Create("Closed");
    HKEY inner = nullptr;
    ASSERT_EQ(RegCreateKeyEx(closed, "Inner", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &inner, nullptr),
              ERROR_SUCCESS);
    SetString(closed, "kept", "before");
    HKEY open = Create("ClosedNot");  // a sibling whose name starts alike
    // The path is given in lower case and with its full root, so the refusal must match without
    // regard to case. The sibling "ClosedNot" shares the prefix "Closed" but must stay writable,
    // so matching is by whole key names, not by string prefix.
    tw::RefuseRegistryWritesBelow("HKEY_CURRENT_USER\\" + base + "\\closed");

    const BYTE one[4] = {1, 0, 0, 0};
    // Both the handle opened on the refused key and the one on its child, both opened before the
    // refusal, must be refused.
    for (HKEY refusing : {closed, inner}) {
        EXPECT_EQ(RegSetValueEx(refusing, "x", 0, REG_DWORD, one, 4), ERROR_ACCESS_DENIED);
        EXPECT_EQ(RegDeleteValue(refusing, "kept"), ERROR_ACCESS_DENIED);
        HKEY child = nullptr;
        EXPECT_EQ(RegCreateKeyEx(refusing, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
                  ERROR_ACCESS_DENIED);
    }
    HKEY again = nullptr;
    // Even a fresh open that asks for write access is refused, not only handles that already
    // existed.
    EXPECT_EQ(RegCreateKeyEx(key, "Closed", 0, nullptr, 0, KEY_WRITE, nullptr, &again, nullptr), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKey(closed, "Inner"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(GetString(closed, "kept"), "before");
    HKEY reading = nullptr;
    ASSERT_EQ(RegOpenKeyEx(key, "Closed\\Inner", 0, KEY_READ, &reading), ERROR_SUCCESS);
    RegCloseKey(reading);

    SetString(open, "x", "written");
    SetString(key, "x", "written");
    EXPECT_EQ(GetString(open, "x"), "written");

    // An empty path lifts the refusal.
    tw::RefuseRegistryWritesBelow("");
    SetString(closed, "kept", "after");
    EXPECT_EQ(GetString(closed, "kept"), "after");
    EXPECT_EQ(RegDeleteKey(closed, "Inner"), ERROR_SUCCESS);
    for (HKEY each : {inner, closed, open})
        RegCloseKey(each);
}

// Every call that works on an open key, with the rights its handle must hold.
struct KeyCall {
    const char* name;
    REGSAM needs;
    // Runs the call against the given handle and returns its status. Where the call opens a key,
    // the lambda closes it again.
    std::function<LSTATUS(HKEY)> call;
};

// needs is the right each call must check on its handle. Zero means the rights test skips that
// call, as no single right is required.
const KeyCall kKeyCalls[] = {
    {"RegOpenKeyEx", 0,
     [](HKEY k) {
         HKEY sub = nullptr;
         // An empty subkey name opens the key itself.
         const LSTATUS rc = RegOpenKeyEx(k, "", 0, KEY_READ, &sub);
         RegCloseKey(sub);
         return rc;
     }},
    {"RegCreateKeyEx", KEY_CREATE_SUB_KEY,
     [](HKEY k) {
         HKEY sub = nullptr;
         const LSTATUS rc = RegCreateKeyEx(k, "Made", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr);
         RegCloseKey(sub);
         return rc;
     }},
    {"RegFlushKey", 0, [](HKEY k) { return RegFlushKey(k); }},
    {"RegQueryValueEx", KEY_QUERY_VALUE,
     [](HKEY k) {
         DWORD size = 0;
         return RegQueryValueEx(k, "v", nullptr, nullptr, nullptr, &size);
     }},
    {"RegSetValueEx", KEY_SET_VALUE,
     [](HKEY k) { return RegSetValueEx(k, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2); }},
    {"RegDeleteValue", KEY_SET_VALUE, [](HKEY k) { return RegDeleteValue(k, "absent"); }},
    {"RegDeleteKey", 0, [](HKEY k) { return RegDeleteKey(k, "Absent"); }},
    {"RegEnumKeyEx", KEY_ENUMERATE_SUB_KEYS,
     [](HKEY k) {
         char name[64];
         DWORD size = sizeof name;
         return RegEnumKeyEx(k, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
     }},
    {"RegEnumValue", KEY_QUERY_VALUE,
     [](HKEY k) {
         char name[64];
         DWORD size = sizeof name;
         return RegEnumValue(k, 0, name, &size, nullptr, nullptr, nullptr, nullptr);
     }},
    {"RegQueryInfoKey", 0,
     [](HKEY k) {
         DWORD subkeys = 0;
         return RegQueryInfoKey(k, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr);
     }},
    {"RegSaveKey", 0, [](HKEY k) { return RegSaveKey(k, "./refused-save.txt", nullptr); }},
    {"RegRestoreKey", 0, [](HKEY k) { return RegRestoreKey(k, "./no-such-copy.txt", 0); }},
};

TEST_F(RegistryTest, EveryKeyCallRefusesAClosedHandleAndADeletedKey)
{
    for (const KeyCall& c : kKeyCalls) {
        SCOPED_TRACE(c.name);
        // From the second pass on this opens the existing key, because "Closed" is not deleted.
        HKEY closed = Create("Closed");
        ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
        // Uses the handle value after it was closed. Every call must reject it with
        // ERROR_INVALID_HANDLE.
        EXPECT_EQ(c.call(closed), ERROR_INVALID_HANDLE);

        HKEY doomed = Create("Doomed");
        ASSERT_EQ(RegDeleteKey(key, "Doomed"), ERROR_SUCCESS);
        EXPECT_EQ(c.call(doomed), ERROR_KEY_DELETED);
        RegCloseKey(doomed);
    }
    EXPECT_EQ(GetFileAttributes("./refused-save.txt"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(RegistryTest, EveryKeyCallChecksTheRightsItNeeds)
{
    RegCloseKey(Create("Rights"));
    for (const KeyCall& c : kKeyCalls) {
        if (!c.needs)
            continue;
        SCOPED_TRACE(c.name);
        HKEY without = nullptr;
        // Every right except the one needed is granted, so the denial comes from that right alone.
        ASSERT_EQ(RegOpenKeyEx(key, "Rights", 0, KEY_ALL_ACCESS & ~c.needs, &without), ERROR_SUCCESS);
        EXPECT_EQ(c.call(without), ERROR_ACCESS_DENIED);
        RegCloseKey(without);
        HKEY only = nullptr;
        ASSERT_EQ(RegOpenKeyEx(key, "Rights", 0, c.needs, &only), ERROR_SUCCESS);
        // With only the needed right, the call must pass the rights check. Other failures such as
        // a missing value are accepted here.
        EXPECT_NE(c.call(only), ERROR_ACCESS_DENIED);
        RegCloseKey(only);
    }
}

TEST_F(RegistryTest, DefaultValueThroughTheOldCalls)
{
    // The old call writes the default value of subkey "Legacy" and creates the subkey as needed. A
    // length of 0 with REG_SZ takes the length from the string.
    ASSERT_EQ(RegSetValue(key, "Legacy", REG_SZ, "hello", 0), ERROR_SUCCESS);
    char buffer[16];
    LONG size = sizeof buffer;
    ASSERT_EQ(RegQueryValue(key, "Legacy", buffer, &size), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "hello");
    // The returned size is 5 characters plus the NUL.
    EXPECT_EQ(size, 6);
    RegCloseKey(Create("Empty"));
    size = sizeof buffer;
    // A subkey with no default value reads as success with an empty string, not as not found.
    ASSERT_EQ(RegQueryValue(key, "Empty", buffer, &size), ERROR_SUCCESS);
    EXPECT_STREQ(buffer, "");
}

TEST_F(RegistryTest, SaveAndRestoreCopyASubtreeUnderAnotherName)
{
    HKEY source = Create("Old\\Folder");
    SetString(source, "Script", "select 1\r\nselect 'x'");
    RegCloseKey(source);
    HKEY old = nullptr;
    ASSERT_EQ(RegOpenKeyEx(key, "Old", 0, KEY_ALL_ACCESS, &old), ERROR_SUCCESS);
    // The empty name sets Old's own default value, which must be carried along by the save.
    SetString(old, "", "top default");
    ASSERT_EQ(RegSaveKey(old, ".\\saved-key.txt", nullptr), ERROR_SUCCESS);
    // Both separator styles name the same file, and an existing file is never overwritten.
    EXPECT_EQ(RegSaveKey(old, "./saved-key.txt", nullptr), ERROR_ALREADY_EXISTS);

    HKEY fresh = Create("New");
    HKEY leftover = nullptr;
    RegCreateKey(fresh, "Leftover", &leftover);
    RegCloseKey(leftover);
    // Force restore replaces the whole content of "New", so the earlier "Leftover" subkey must be
    // gone afterwards.
    ASSERT_EQ(RegRestoreKey(fresh, "./saved-key.txt", REG_FORCE_RESTORE), ERROR_SUCCESS);
    EXPECT_EQ(GetString(fresh, ""), "top default");
    EXPECT_EQ(SubkeyNames(fresh), std::vector<std::string>{"Folder"});
    HKEY folder = nullptr;
    ASSERT_EQ(RegOpenKeyEx(fresh, "Folder", 0, KEY_READ, &folder), ERROR_SUCCESS);
    // The CR LF and the quote inside the value must survive the round trip through the text file.
    EXPECT_EQ(GetString(folder, "Script"), "select 1\r\nselect 'x'");
    RegCloseKey(folder);
    RegCloseKey(fresh);
    RegCloseKey(old);
}

TEST_F(RegistryTest, RestoreWithoutForceIsRefusedWhileASubkeyIsOpen)
{
    HKEY target = Create("Target");
    SetString(target, "kept", "yes");
    ASSERT_EQ(RegSaveKey(target, "./target.txt", nullptr), ERROR_SUCCESS);
    HKEY child = nullptr;
    RegCreateKey(target, "Open", &child);
    // The open handle on the "Open" child blocks a restore without force.
    EXPECT_EQ(RegRestoreKey(target, "./target.txt", 0), ERROR_ACCESS_DENIED);
    ASSERT_EQ(RegRestoreKey(target, "./target.txt", REG_FORCE_RESTORE), ERROR_SUCCESS);
    // A forced restore removes "Open", since the saved copy does not have it, and the handle still
    // open on it now reports the key as deleted.
    EXPECT_EQ(RegSetValueEx(child, "x", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1), ERROR_KEY_DELETED);
    RegCloseKey(child);
    RegCloseKey(target);
}

TEST_F(RegistryTest, RestoreOfADamagedCopyChangesNothing)
{
    // The header and the empty section are acceptable, but "dword:zz" is not valid hex, so the
    // whole copy is rejected.
    std::ofstream("./damaged.txt") << "Tarnwick Registry 1\n[]\n\"x\"=dword:zz\n";
    HKEY target = Create("Untouched");
    SetString(target, "kept", "yes");
    EXPECT_EQ(RegRestoreKey(target, "./damaged.txt", REG_FORCE_RESTORE), ERROR_NOT_REGISTRY_FILE);
    // The restore is all or nothing: the rejected copy left the existing value in place.
    EXPECT_EQ(GetString(target, "kept"), "yes");
    RegCloseKey(target);
}

TEST_F(RegistryTest, EnumValueReportsAShortDataBufferWithTheSizeNeeded)
{
    SetString(key, "Name", "a longer value");
    char name[16];
    DWORD nameSize = sizeof name;
    BYTE data[4];
    DWORD dataSize = sizeof data;
    DWORD type = 0;
    EXPECT_EQ(RegEnumValue(key, 0, name, &nameSize, nullptr, &type, data, &dataSize), ERROR_MORE_DATA);
    // "a longer value" is 14 characters plus its NUL. The needed size is reported even though the
    // call failed.
    EXPECT_EQ(dataSize, 15u);
    nameSize = sizeof name;
    dataSize = 0;
    // A null data pointer with a data size of 0 asks for the size only and succeeds.
    EXPECT_EQ(RegEnumValue(key, 0, name, &nameSize, nullptr, &type, nullptr, &dataSize), ERROR_SUCCESS);
    EXPECT_STREQ(name, "Name");
    // The name size comes back without the NUL.
    EXPECT_EQ(nameSize, 4u);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(dataSize, 15u);
}

TEST_F(RegistryTest, VolatileKeysAreNotKeptInTheFile)
{
    HKEY session = nullptr;
    ASSERT_EQ(RegCreateKeyEx(key, "Session", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &session,
                             nullptr),
              ERROR_SUCCESS);
    SetString(session, "pid", "1");
    RegCloseKey(session);
    RegCloseKey(Create("Lasting"));
    RegCloseKey(key);
    key = nullptr;
    tw::ReloadRegistry();
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, base.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    // The volatile key "Session" and its value did not survive the reload, only the ordinary key
    // did.
    EXPECT_EQ(SubkeyNames(key), std::vector<std::string>{"Lasting"});
}

TEST_F(RegistryTest, ChangesReachTheFileSoonAfterAndAtOnceOnFlush)
{
    HKEY sub = Create("Persisted");
    SetString(sub, "Name", "value");
    std::string text;
    // Writes to the file happen later, without a flush. The loop polls every 10 ms for up to 300
    // rounds, about 3 seconds, until the value appears.
    for (int i = 0; i < 300 && text.find("\"Name\"=\"value\"") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        text = ReadText(tw::RegistryFilePath());
    }
    // Checks the layout as well: the key's section header line ends the line right before its
    // value line.
    EXPECT_NE(text.find("\\Persisted]\n\"Name\"=\"value\"\n"), std::string::npos) << text;

    SetString(sub, "Second", "now");
    ASSERT_EQ(RegFlushKey(sub), ERROR_SUCCESS);
    // A flush writes at once, so no polling is needed here.
    EXPECT_NE(ReadText(tw::RegistryFilePath()).find("\"Second\"=\"now\""), std::string::npos);
    RegCloseKey(sub);
}

TEST(RegistryFile, DamagedFileIsKeptAsideAndItsReadableKeysSurvive)
{
    // Reloads first so the file written next is the one read, and the earlier state does not take
    // part.
    tw::ReloadRegistry();
    const std::string path = tw::RegistryFilePath();
    const std::string damaged =
        "Tarnwick Registry 1\n"
        "\n[HKEY_CURRENT_USER\\Software\\Good]\n\"a\"=\"kept\"\n"
        "this line is damaged\n"
        "\"b\"=dword:00000001\n";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    tw::ReloadRegistry();

    // Stderr is captured around the first registry call after the reload, where the test expects
    // the load and its damage report to happen.
    testing::internal::CaptureStderr();
    HKEY good = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Good", 0, KEY_READ, &good), ERROR_SUCCESS);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find(".bad"), std::string::npos);
    DWORD b = 0, size = sizeof b;
    // "b" comes after the damaged line, so only that line was skipped and reading went on.
    EXPECT_EQ(RegQueryValueEx(good, "b", nullptr, nullptr, reinterpret_cast<BYTE*>(&b), &size), ERROR_SUCCESS);
    EXPECT_EQ(b, 1u);
    RegCloseKey(good);
    // The set-aside copy holds the original bytes unchanged, while the main file is rewritten with
    // what could be read.
    EXPECT_EQ(ReadText(path + ".bad"), damaged);
    EXPECT_NE(ReadText(path).find("\"a\"=\"kept\""), std::string::npos);
}

// A damaged file is set aside and the user told what was reset and where
// the copy is; a read-only one is never written (nor its mode changed), and
// the user is told once, at once, that settings cannot be saved.
TEST(RegistryFile, DamagedAndReadOnlyFilesAreToldAndReadOnlyOnesLeftAsTheyAre)
{
    const std::string good = "Tarnwick Registry 1\n\n[HKEY_CURRENT_USER\\Software\\Good]\n\"a\"=\"kept\"\n";
    const std::string damagedLine = good + "this line is damaged\n";
    const std::string notSettings = "\x7f" "ELF binary garbage\n";
    const struct {
        const char* name;
        std::string text;
        mode_t mode;
        const char* damage;   // in the damage report; nullptr: none
        const char* outcome;  // in the damage report
        bool setAside;
        bool readOnly;
    } cases[] = {
        {"a damaged line", damagedLine, 0600, "(1 line could not be read)",
         "the settings that could be read were kept and the others are back to their defaults", true, false},
        {"not a settings file", notSettings, 0600, "(it is not a settings file)",
         "all settings are back to their defaults", true, false},
        {"empty", "", 0600, "(it is empty)", "all settings are back to their defaults", true, false},
        {"sound and read-only", good, 0444, nullptr, nullptr, false, true},
        {"damaged and read-only", damagedLine, 0444, "(1 line could not be read)",
         "It is read-only and was left as it is", false, true},
    };
    const std::string path = tw::RegistryFilePath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reload, with no leftover copy and a freshly written file at the
        // case's mode. It reloads again so that file is the one read.
        tw::ReloadRegistry();
        std::remove((path + ".bad").c_str());
        std::remove(path.c_str());
        std::ofstream(path, std::ios::binary) << c.text;
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        tw::ReloadRegistry();

        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Good", &key), ERROR_SUCCESS);
        // Both reports are taken and cleared here; the second take after the save must find them
        // empty.
        const std::string damage = tw::TakeRegistryDamageReport();
        const std::string failure = tw::TakeRegistrySaveFailure();
        if (c.damage) {
            EXPECT_NE(damage.find("\"" + path + "\" was damaged " + c.damage), std::string::npos) << damage;
            EXPECT_NE(damage.find(c.outcome), std::string::npos) << damage;
        } else {
            EXPECT_EQ(damage, "");
        }
        // The report mentions the set-aside copy exactly when one was made.
        EXPECT_EQ(damage.find(".bad") != std::string::npos, c.setAside) << damage;
        EXPECT_EQ(std::filesystem::exists(path + ".bad"), c.setAside);
        if (c.setAside) {
            EXPECT_EQ(ReadText(path + ".bad"), c.text);
        }
        EXPECT_EQ(failure, c.readOnly ? "The settings cannot be saved: \"" + path +
                                            "\" is read-only.\n\nWhat is changed now lasts until Tarnwick ends."
                                      : "")
            << "told at start, before anything is changed";

        const char value[] = "changed";
        // The write succeeds in memory even on a read-only file. Only the flush fails.
        ASSERT_EQ(RegSetValueEx(key, "b", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegFlushKey(key), c.readOnly ? ERROR_REGISTRY_IO_FAILED : ERROR_SUCCESS);
        RegCloseKey(key);
        EXPECT_EQ(tw::TakeRegistrySaveFailure(), "") << "told once";
        EXPECT_EQ(tw::TakeRegistryDamageReport(), "") << "told once";
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        if (c.readOnly) {
            EXPECT_EQ(ReadText(path), c.text) << "not written";
            // Only the permission bits are compared, and they must still be 0444.
            EXPECT_EQ(st.st_mode & 07777, 0444u) << "nor its mode changed";
        } else {
            EXPECT_NE(ReadText(path).find("\"b\"=\"changed\""), std::string::npos);
        }
        tw::ReloadRegistry();
        // Restores write permission so the file can be removed or rewritten by the next case.
        chmod(path.c_str(), 0600);
        std::remove((path + ".bad").c_str());
    }
    tw::ReloadRegistry();
}

// A damaged file that cannot be put aside (here: every name beside it is
// taken by earlier copies) is left as it is and told once, with the failed
// save; each later attempt to save over it finds the same damage and says
// nothing more.
TEST(RegistryFile, ADamagedFileThatCannotBePutAsideIsToldOnce)
{
    const std::string path = tw::RegistryFilePath();
    const std::string damaged = "Tarnwick Registry 1\n\n[HKEY_CURRENT_USER\\Software\\Good]\nthis line is damaged\n";
    tw::ReloadRegistry();
    std::vector<std::string> copies = {path + ".bad"};
    // Fills every name a copy could take: ".bad", then ".bad.2" through ".bad.99", 99 names in
    // all.
    for (int copy = 2; copy <= 99; ++copy)
        copies.push_back(path + ".bad." + std::to_string(copy));
    for (const std::string& copy : copies)
        std::ofstream(copy, std::ios::binary) << "an earlier copy";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    tw::ReloadRegistry();

    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Good", &key), ERROR_SUCCESS);
    const std::string damage = tw::TakeRegistryDamageReport();
    EXPECT_NE(damage.find("It could not be put aside (99 damaged copies of it are already kept beside it)"),
              std::string::npos)
        << damage;
    EXPECT_NE(tw::TakeRegistrySaveFailure(), "");
    for (const char* value : {"one", "two"}) {
        // Data length 4 covers the three letters and the NUL.
        ASSERT_EQ(RegSetValueEx(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), 4), ERROR_SUCCESS);
        // Each flush fails again because the file cannot be replaced, yet no new report is made.
        EXPECT_EQ(RegFlushKey(key), ERROR_REGISTRY_IO_FAILED) << value;
        EXPECT_EQ(tw::TakeRegistryDamageReport(), "") << "told once";
        EXPECT_EQ(tw::TakeRegistrySaveFailure(), "") << "told once";
    }
    RegCloseKey(key);
    EXPECT_EQ(ReadText(path), damaged) << "not written over";
    // No earlier copy is overwritten to make room.
    EXPECT_EQ(ReadText(path + ".bad.99"), "an earlier copy");

    std::remove(path.c_str());
    tw::ReloadRegistry();
    for (const std::string& copy : copies)
        std::remove(copy.c_str());
}

TEST(RegistryFile, ConcurrentWritersLoseNothing)
{
    // Four threads each write 50 values into their own key, so a lost write would show as a count
    // below 50 after the reload. Rerunning writes the same names, so the count stays 50.
    constexpr int kThreads = 4, kValues = 50;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t] {
            HKEY k = nullptr;
            const std::string path = "Software\\TwConcurrent\\T" + std::to_string(t);
            RegCreateKey(HKEY_CURRENT_USER, path.c_str(), &k);
            for (DWORD i = 0; i < kValues; ++i) {
                const std::string name = "v" + std::to_string(i);
                RegSetValueEx(k, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), sizeof i);
            }
            RegCloseKey(k);
        });
    }
    for (auto& w : writers)
        w.join();
    tw::ReloadRegistry();
    for (int t = 0; t < kThreads; ++t) {
        HKEY k = nullptr;
        const std::string path = "Software\\TwConcurrent\\T" + std::to_string(t);
        ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &k), ERROR_SUCCESS);
        DWORD values = 0;
        RegQueryInfoKey(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                        nullptr);
        EXPECT_EQ(values, static_cast<DWORD>(kValues));
        RegCloseKey(k);
    }
}

TEST(Privileges, BackupAndRestoreCanBeEnabledAndDisabledAgain)
{
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    TOKEN_PRIVILEGES tp{};
    tp.PrivilegeCount = 1;
    ASSERT_TRUE(LookupPrivilegeValue(nullptr, SE_BACKUP_NAME, &tp.Privileges[0].Luid));
    tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // AdjustTokenPrivileges returns TRUE even when some privilege was not assigned, so the result
    // is only known from GetLastError.
    ASSERT_TRUE(AdjustTokenPrivileges(token, FALSE, &tp, sizeof tp, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(tw::IsPrivilegeEnabled(SE_BACKUP_NAME));
    // TRUE as the second argument disables every privilege of the token, backup included.
    ASSERT_TRUE(AdjustTokenPrivileges(token, TRUE, nullptr, 0, nullptr, nullptr));
    EXPECT_FALSE(tw::IsPrivilegeEnabled(SE_BACKUP_NAME));

    LUID luid;
    EXPECT_FALSE(LookupPrivilegeValue(nullptr, "SeNoSuchPrivilege", &luid));
    ASSERT_TRUE(LookupPrivilegeValue(nullptr, SE_DEBUG_NAME, &tp.Privileges[0].Luid));
    ASSERT_TRUE(AdjustTokenPrivileges(token, FALSE, &tp, sizeof tp, nullptr, nullptr));
    // The test expects the process not to hold the debug privilege, so the call succeeds but
    // reports that not all privileges were assigned.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ALL_ASSIGNED));
    CloseHandle(token);
}

}  // namespace
