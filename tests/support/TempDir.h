#pragma once
#include <filesystem>

namespace testing_support {

// A fresh directory under the system temp folder, removed with everything in it at scope end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& child) const { return path_ / child; }

private:
    std::filesystem::path path_;
};

// The repository's data folder (scenes, prefabs, input map), as the test runner passes it.
std::filesystem::path dataDir();

}  // namespace testing_support
