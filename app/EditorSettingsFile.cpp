#include "app/EditorSettingsFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "editctrl/KtvPEditCtrl.h"
#include "editctrl/KtvPEditSettingsText.h"
#include "platform/win32/kernel/DamagedFile.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/kernel/SpecialFiles.h"
#include "platform/win32/kernel/Utf8Text.h"
#include "platform/win32/resource/ResourceLoader.h"
#include "resources/resource.h"

namespace tw::app {
namespace {

// The elements the settings reader looks for at the top.
constexpr const char* kSettingsElements[] = {"OPTIONS", "COLOR_DATA", "OUTLINE_DATA", "HYPERLINKS"};

bool IsUtf8Text(const std::string& bytes)
{
    for (size_t at = 0; at < bytes.size();) {
        char32_t codePoint = 0;
        const size_t length = DecodeUtf8(bytes, at, codePoint);
        if (length == 0 || codePoint == 0)
            return false;
        at += length;
    }
    return true;
}

}  // namespace

CString DefaultEditorSettingsText()
{
    const BYTE* data = nullptr;
    DWORD size = 0;
    if (!tw::FindResourceBytes(nullptr, MAKEINTRESOURCE(IDR_EDITOR_XML_SETTINGS), "EDITOR_XML_SETTINGS", &data,
                               &size))
        return CString();
    return CString(reinterpret_cast<const char*>(data), static_cast<int>(size));
}

BOOL IsUsableEditorSettingsText(const CString& strText)
{
    const std::string bytes(strText.GetString(), static_cast<size_t>(strText.GetLength()));
    if (!IsUtf8Text(bytes))
        return FALSE;
    int nFound = 0;
    for (const char* name : kSettingsElements) {
        if (strText.Find(CString("<") + name + ">") < 0)
            continue;
        // A file cut short opens an element it never closes: the reader
        // would silently take only what comes before.
        CString strCopy = strText;
        CString strValue;
        if (!ExtractXMLTagValue(strCopy, name, strValue, FALSE))
            return FALSE;
        ++nFound;
    }
    return nFound > 0;
}

namespace {

// Why the file cannot serve as settings; empty when it can.
// The largest editor settings file read: the keywords, blocks and colours
// the program writes come to tens of kilobytes; a file past this is none it
// wrote.
constexpr uint64_t kEditorSettingsBound = uint64_t(16) << 20;

// What is wrong with the file, empty when nothing is; *pbRefused tells one
// that was not read at all (no plain file, too large) from one read and
// found damaged.
CString DamageOf(const std::string& path, bool* pbRefused = nullptr)
{
    std::string text;
    std::string why;
    if (const tw::FileReadOutcome read = tw::ReadFileWithin(path, kEditorSettingsBound, text, why);
        read != tw::FileReadOutcome::Read) {
        if (pbRefused != nullptr)
            *pbRefused = read == tw::FileReadOutcome::Refused;
        return why.empty() ? CString("it cannot be read") : CString(why.c_str());
    }
    if (pbRefused != nullptr)
        *pbRefused = false;
    if (!IsUsableEditorSettingsText(CString(text.data(), static_cast<int>(text.size()))))
        return "it holds no complete settings";
    return CString();
}

}  // namespace

EditorSettingsState EnsureEditorSettingsFile(LPCTSTR lpszFile, CString& strReport)
{
    namespace fs = std::filesystem;
    strReport.Empty();
    const std::string path = tw::MapPath(lpszFile);
    const CString strDefault = DefaultEditorSettingsText();
    auto fail = [&](const CString& strWhy) {
        strReport.Format("The editor settings file \"%s\" cannot be made: %s.\n\nSQL text is shown without colours.",
                         lpszFile, static_cast<LPCTSTR>(strWhy));
        return EditorSettingsState::Failed;
    };
    auto make = [&]() {
        std::error_code ignored;
        fs::create_directories(fs::path(path).parent_path(), ignored);
        return tw::WriteFileAtomically(path, std::string_view(strDefault.GetString(),
                                                              static_cast<size_t>(strDefault.GetLength())));
    };
    if (strDefault.IsEmpty())
        return fail("the program carries no default settings");

    // By the name itself: a link that leads nowhere (a loop) is there, and is
    // told and kept aside rather than written over unseen.
    std::error_code missing;
    if (!fs::exists(fs::symlink_status(path, missing))) {
        if (!make())
            return fail(std::strerror(errno));
        return EditorSettingsState::Made;
    }

    bool bRefused = false;
    const CString strDamage = DamageOf(path, &bRefused);
    if (strDamage.IsEmpty())
        return EditorSettingsState::Kept;
    const char* const damaged = bRefused ? "could not be read" : "was damaged";

    const std::string full = tw::FullPath(lpszFile);
    // The user protected it: it is neither moved nor written over. The
    // editors take the defaults, and each start says so until it is mended.
    if (tw::IsReadOnlyFile(path)) {
        strReport.Format("The editor settings file \"%s\" %s (%s).\n\nIt is read-only and was left as it "
                         "is; the editors use the default settings.\n\nThe editor settings cannot be saved: \"%s\" "
                         "is read-only.\n\nWhat is changed now lasts until Tarnwick ends.",
                         full.c_str(), damaged, static_cast<LPCTSTR>(strDamage), full.c_str());
        return EditorSettingsState::LeftReadOnly;
    }

    // Kept beside for whoever wants its text; the default takes its place.
    std::string reason;
    const std::string suffix = tw::PutDamagedFileAside(path, reason);
    if (suffix.empty())
        return fail(strDamage + " and it cannot be put aside (" + CString(reason.c_str()) + ")");
    if (!make())
        return fail(std::strerror(errno));
    strReport.Format("The editor settings file \"%s\" %s (%s).\n\nIt was kept as \"%s%s\" and the "
                     "default settings were written in its place.",
                     full.c_str(), damaged, static_cast<LPCTSTR>(strDamage), full.c_str(), suffix.c_str());
    return EditorSettingsState::Replaced;
}

BOOL LoadEditorSettings(CKtvPEditCtrl& edit, LPCTSTR lpszFile)
{
    const std::string path = tw::MapPath(lpszFile);
    // A damaged file the user protected stays as it is, and one that is no
    // plain file or too large is not read: the editors colour by the
    // defaults, as they would had it been replaced.
    bool bRefused = false;
    if (const CString strDamage = DamageOf(path, &bRefused);
        !strDamage.IsEmpty() && (bRefused || tw::IsReadOnlyFile(path)))
        return edit.LoadXMLSettingsFromBuffer(DefaultEditorSettingsText());
    return edit.LoadXMLSettings(lpszFile);
}

}  // namespace tw::app
