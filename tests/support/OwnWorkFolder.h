// The working folder's "data" also holds the embedded server's databases,
// which an earlier test of the same process may have open: a test that takes
// the data folder away, or puts something else in its place, does it in a
// working folder of its own, made for it and left again at its end.
#pragma once

#include <filesystem>

namespace tw::test {

class OwnWorkFolder {
public:
    explicit OwnWorkFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path())
    {
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    ~OwnWorkFolder() { std::filesystem::current_path(previous_); }
    OwnWorkFolder(const OwnWorkFolder&) = delete;
    OwnWorkFolder& operator=(const OwnWorkFolder&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace tw::test
