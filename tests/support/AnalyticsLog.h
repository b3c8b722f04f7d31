#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test_support {

// The event names of an analytics log, in the order they were written (flush it first).
inline std::vector<std::string> eventNamesIn(const std::filesystem::path& file) {
    std::vector<std::string> names;
    std::ifstream in(file);
    const std::string key = "\"event\":\"";
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(key);
        if (at == std::string::npos) continue;
        const size_t from = at + key.size();
        names.push_back(line.substr(from, line.find('"', from) - from));
    }
    return names;
}

}  // namespace test_support
