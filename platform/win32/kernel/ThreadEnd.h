// What ends with a thread started by CreateThread or _beginthread.
#pragma once

#include <functional>

namespace tw {
// Runs on such a thread as it ends, before a wait on it returns: the window
// system ends the thread's queue and windows there, so that they are gone
// when the wait returns, as on the real system, and the thread no longer
// touches them while the process is ending.
using ThreadEndHook = void (*)();
void SetThreadEndHook(ThreadEndHook hook);
// Runs the hook on the calling thread now, whoever started it: for a thread
// about to end the process with exit(), which destroys the thread's
// thread-locals before anything else, while its windows' last messages may
// still need them.
void RunThreadEndHookBeforeExit();

// Runs the work on a thread of its own that nobody joins. The process, as it
// ends, waits for every such thread (a few seconds at most) before it
// destroys its objects: a thread still letting go of what it held would
// otherwise release it into memory the ending process already freed.
void RunDetachedThread(std::function<void()> work);
}  // namespace tw
