#pragma once

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <utility>

namespace tw::display {

// A thread of its own serving a second X connection: it waits on the
// connection and on a pipe its owner writes to when the thread must end.
class X11ConnectionThread {
public:
    X11ConnectionThread() = default;
    X11ConnectionThread(const X11ConnectionThread&) = delete;
    X11ConnectionThread& operator=(const X11ConnectionThread&) = delete;

    ~X11ConnectionThread()
    {
        Stop();
        for (int fd : wake_)
            if (fd >= 0)
                close(fd);
    }

    // False when no pipe could be made: no thread runs then.
    template <typename Body>
    bool Start(Body&& body)
    {
        if (pipe(wake_) != 0)
            return false;
        thread_ = std::thread(std::forward<Body>(body));
        return true;
    }

    bool Stopping() const { return stop_; }

    // Until the connection has something to read or the owner ends the
    // thread; false when the server hung up.
    bool Wait(int connection) const
    {
        pollfd fds[2] = {{connection, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        poll(fds, 2, -1);
        return !(fds[0].revents & (POLLHUP | POLLERR | POLLNVAL));
    }

    // Ends the thread and waits for it; the owner calls it before it
    // takes down what the thread uses.
    void Stop()
    {
        if (!thread_.joinable())
            return;
        stop_ = true;
        const char wake = 1;
        (void)!write(wake_[1], &wake, 1);
        thread_.join();
    }

private:
    int wake_[2] = {-1, -1};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace tw::display
