/*
 * Makes a scratch directory for one test and deletes it with the object, and finds the data
 * folder, where STEADY_DATA overrides the source tree.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace testing_support {

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("steady-aim-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        // create_directory returns false for a name that already exists, so another number is
        // drawn.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("could not create a temporary directory");
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path dataDir() {
    if (const char* env = std::getenv("STEADY_DATA")) return env;
    return std::filesystem::path(STEADY_SOURCE_DIR) / "data";
}

}  // namespace testing_support
