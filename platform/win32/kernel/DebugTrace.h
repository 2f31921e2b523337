// The debugger trace. There is no debugger to receive it here: a trace goes
// to standard error when TARNWICK_DEBUG_TRACE is set (to anything but "" or
// "0"), and to a sink a test installs; otherwise it is dropped, as the
// platform drops it with no debugger attached.
#pragma once

#include <functional>
#include <string>

#include "platform/win32/kernel/KernelObjects.h"

void OutputDebugStringA(LPCSTR lpOutputString);
#define OutputDebugString OutputDebugStringA

namespace tw {
// Installs a receiver of every trace, from any thread (an empty one removes
// it); returns the one it replaces.
std::function<void(const std::string&)> SetDebugTraceSink(std::function<void(const std::string&)> sink);
}  // namespace tw
