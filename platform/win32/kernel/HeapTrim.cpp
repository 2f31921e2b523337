#include "platform/win32/kernel/HeapTrim.h"

#ifdef __GLIBC__
#include <malloc.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Walking a large heap takes tens of milliseconds, which the window's thread
// should not spend. A trim asked for while one runs makes one more
// run after it, so what was freed meanwhile goes back too.
class HeapTrimmer {
public:
    static HeapTrimmer& Instance()
    {
        static HeapTrimmer trimmer;
        return trimmer;
    }

    void Trim()
    {
        std::lock_guard lock(m_mutex);
        m_bAsked = true;
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Work(); });
        m_wake.notify_one();
    }

    ~HeapTrimmer()
    {
        {
            std::lock_guard lock(m_mutex);
            m_bEnding = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    void Work()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_bAsked || m_bEnding; });
            if (m_bEnding)
                return;
            m_bAsked = false;
            lock.unlock();
            malloc_trim(0);
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
    bool m_bAsked = false;
    bool m_bEnding = false;
};

}  // namespace
#endif

namespace tw {

void TrimHeapSoon()
{
#ifdef __GLIBC__
    HeapTrimmer::Instance().Trim();
#endif
}

}  // namespace tw
