#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

// Makes a folder take no new files while it lives, for root as well: the immutable attribute
// (chattr +i). Files already in it can still be read and written. `active()` is false where the
// attribute is not available, and the test should then skip.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
        active_ = std::system(command("+i").c_str()) == 0;
    }
    ~ReadOnlyFolder() {
        if (active_) (void)std::system(command("-i").c_str());
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool active() const { return active_; }

private:
    std::string command(const char* flag) const {
        return std::string("chattr ") + flag + " '" + folder_.string() + "' 2>/dev/null";
    }

    std::filesystem::path folder_;
    bool active_ = false;
};

}  // namespace testing_support
