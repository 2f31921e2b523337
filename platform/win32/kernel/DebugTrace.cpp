/*
 * Delivers the debugger trace to an installed sink and, when the environment setting allows, to
 * standard error. One process-wide mutex guards both the sink and every delivery, so traces and
 * sink changes from different threads happen one at a time.
 */
#include "platform/win32/kernel/DebugTrace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

std::mutex& TraceMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void(const std::string&)>& TraceSink()
{
    static std::function<void(const std::string&)> sink;
    return sink;
}

// Read on every trace, so setting or clearing the variable during a run takes effect on the next
// trace.
bool TraceToStandardError()
{
    const char* setting = std::getenv("TARNWICK_DEBUG_TRACE");
    return setting != nullptr && *setting != '\0' && std::strcmp(setting, "0") != 0;
}

}  // namespace

void OutputDebugStringA(LPCSTR lpOutputString)
{
    if (lpOutputString == nullptr)
        return;
    const std::string text(lpOutputString);
    // One trace at a time: traces from several threads never interleave.
    std::lock_guard lock(TraceMutex());
    if (TraceSink())
        TraceSink()(text);
    if (TraceToStandardError()) {
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
    }
}

namespace tw {

std::function<void(const std::string&)> SetDebugTraceSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard lock(TraceMutex());
    // The swap puts the new sink in place and leaves the old one in the parameter, which is
    // returned.
    std::swap(TraceSink(), sink);
    return sink;
}

}  // namespace tw
