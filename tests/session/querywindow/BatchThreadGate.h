// Holds the threads that reach one of a query window's batch hooks, each until
// the test lets it through, so a test can put the provider's end-of-execution
// event, the cancel worker, the window's close and the next batch in the order
// it wants. The test's own thread (the UI thread) is never held.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "session/BatchHooks.h"

namespace querytest {

class BatchThreadGate {
public:
    using Setter = void (*)(batchhooks::ThreadHook);

    // Installs itself with the setter (SetExecuteCompleteHook, SetCancelHook).
    explicit BatchThreadGate(Setter setter) : m_setter(setter)
    {
        std::shared_ptr<Core> core = m_core;
        m_setter({[core] { core->Arrive(); }, [core] { core->Leave(); }});
    }
    // Uninstalls itself and lets every thread go; a thread still on its way
    // keeps what it uses.
    ~BatchThreadGate()
    {
        m_setter({});
        Open();
    }
    BatchThreadGate(const BatchThreadGate&) = delete;
    BatchThreadGate& operator=(const BatchThreadGate&) = delete;

    // Lets the n-th thread to arrive (counted from 1) through.
    void Let(int n)
    {
        std::lock_guard lock(m_core->mutex);
        m_core->let.insert(n);
        m_core->changed.notify_all();
    }
    // Lets every thread through, now and from now on.
    void Open()
    {
        std::lock_guard lock(m_core->mutex);
        m_core->open = true;
        m_core->changed.notify_all();
    }
    int Arrived() const
    {
        std::lock_guard lock(m_core->mutex);
        return m_core->arrived;
    }
    // Threads that have dealt with what they came for.
    int Left() const
    {
        std::lock_guard lock(m_core->mutex);
        return m_core->left;
    }

private:
    struct Core {
        const std::thread::id testThread = std::this_thread::get_id();
        std::mutex mutex;
        std::condition_variable changed;
        std::set<int> let;
        bool open = false;
        int arrived = 0;
        int left = 0;

        void Arrive()
        {
            if (std::this_thread::get_id() == testThread)
                return;
            std::unique_lock lock(mutex);
            const int me = ++arrived;
            changed.wait(lock, [&] { return open || let.count(me) != 0; });
        }
        void Leave()
        {
            if (std::this_thread::get_id() == testThread)
                return;
            std::lock_guard lock(mutex);
            ++left;
        }
    };

    Setter m_setter;
    std::shared_ptr<Core> m_core = std::make_shared<Core>();
};

}  // namespace querytest
