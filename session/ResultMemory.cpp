#include "session/ResultMemory.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ado/MessageMemory.h"
#include "platform/mfc/CString.h"
#include "platform/win32/controls/ListBoxControl.h"
#include "platform/win32/kernel/MemoryAllowed.h"

namespace resultmemory {

namespace {

constexpr int64_t kMB = 1024 * 1024;

std::atomic<int64_t> g_held{0};
std::atomic<int64_t> g_testBound{0};

// A test run of the whole program names a small bound, so that a large
// result reaches it in moments.
int64_t BoundOfTestRun()
{
    const char* setting = std::getenv("TARNWICK_TEST_RESULT_BYTES");
    if (setting == nullptr || *setting == '\0')
        return 0;
    char* end = nullptr;
    const long long bytes = std::strtoll(setting, &end, 10);
    return end != setting && *end == '\0' && bytes > 0 ? int64_t(bytes) : 0;
}

// Bytes as a person reads them: in KB under ten MB, else in MB.
std::string MemoryText(int64_t bytes)
{
    constexpr int64_t kKB = 1024;
    CString text;
    if (bytes < 10 * kKB * kKB)
        text.Format("%lld KB", static_cast<long long>((bytes + kKB - 1) / kKB));
    else
        text.Format("%lld MB", static_cast<long long>((bytes + kKB * kKB / 2) / (kKB * kKB)));
    return static_cast<const char*>(text);
}

bool TakeHeld(int64_t bytes);

// Messages the data-access layer holds for a batch's reader are results too:
// a statement that only prints, and never ends, stops at the same bound.
const bool g_messagesBounded = [] {
    tw::ado::SetMessageMemory({[](int64_t bytes) { return TakeHeld(bytes); },
                               [](int64_t bytes) { g_held -= bytes; }});
    return true;
}();

}  // namespace

int64_t BoundFor(int64_t allowedBytes)
{
    // A quarter, as the embedded server takes another: the program, its
    // windows and the other programs keep the rest. At least 256 MB, yet
    // never more than half.
    if (allowedBytes <= 0)
        return 1024 * kMB;
    return std::min(std::max(allowedBytes / 4, 256 * kMB), allowedBytes / 2);
}

int64_t Bound()
{
    if (const int64_t test = g_testBound.load(); test > 0)
        return test;
    static const int64_t bound = [] {
        const int64_t testRun = BoundOfTestRun();
        return testRun > 0 ? testRun : BoundFor(tw::ProcessMemoryAllowed());
    }();
    return bound;
}

int64_t Held() { return g_held.load(); }

std::string CutText(long shown)
{
    CString text;
    text.Format("The result is too large to show whole: the first %ld row(s) are shown, and the query was stopped. "
                "Query results may take %s of memory, in all windows together.",
                shown, MemoryText(Bound()).c_str());
    return static_cast<const char*>(text);
}

std::string TooManyText(const char* what)
{
    return std::string("The ") + what + " are too many to show all: those before are shown, and the query was "
           "stopped. Query results may take " + MemoryText(Bound()) + " of memory, in all windows together.";
}

std::string NoneKeptText()
{
    // Two lines, each read whole in Output.
    return "No rows of this batch could be kept, and the query was stopped. Query results may take " +
           MemoryText(Bound()) + " of memory, in all windows together.\nThe results of other windows hold it now: "
           "closing those windows, or running another batch in them, gives their memory back.";
}

int64_t MessageBytes(const std::string& text)
{
    int64_t bytes = int64_t(sizeof(std::string)) + tw::StringHeapBytes(text.size());
    // The rows as Output shows them: a break that ends the text opens none,
    // and an empty text is a row of its own.
    size_t start = 0;
    do {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        size_t length = end - start;
        if (length > 0 && text[end - 1] == '\r')
            --length;
        bytes += tw::controls::ListBoxControl::BytesForItem(length);
        start = end + 1;
    } while (start < text.size());
    return bytes;
}

bool MessageLog::empty() const
{
    for (const std::string& part : m_parts)
        if (!part.empty())
            return false;
    return true;
}

std::string MessageLog::Text() const
{
    std::string text;
    for (const std::string& part : m_parts) {
        if (!text.empty())
            text += "\n\n";
        text += part;
    }
    return text;
}

int64_t SetBoundForTesting(int64_t bytes) { return g_testBound.exchange(std::max<int64_t>(bytes, 0)); }

int64_t Share::Room() { return std::max<int64_t>(Bound() - g_held.load(), 0); }

namespace {

bool TakeHeld(int64_t bytes)
{
    if (bytes <= 0)
        return true;
    const int64_t bound = Bound();
    int64_t held = g_held.load();
    do {
        if (held + bytes > bound)
            return false;
    } while (!g_held.compare_exchange_weak(held, held + bytes));
    return true;
}

}  // namespace

bool Share::Take(int64_t bytes)
{
    if (!TakeHeld(bytes))
        return false;
    held_ += std::max<int64_t>(bytes, 0);
    return true;
}

void Share::GiveBack()
{
    const int64_t mine = held_.exchange(0);
    g_held -= mine;
}

}  // namespace resultmemory
