// While it lives, no regular file this process writes may grow past a few
// bytes. Unlike folder permissions this holds for root too, so every write of
// the profile file fails (with "File too large") while nothing else changes.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace logontest {

class FileSizeLimit {
public:
    FileSizeLimit()
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = saved_;
        tiny.rlim_cur = 16;
        applied_ = setrlimit(RLIMIT_FSIZE, &tiny) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Applied() const { return applied_; }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
    bool applied_ = false;
};

}  // namespace logontest
