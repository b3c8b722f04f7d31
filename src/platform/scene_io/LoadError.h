#pragma once
#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

// One problem found while loading scene data: the file, the JSON pointer of the value at fault
// (empty for the whole file) and what is wrong with it.
struct LoadError {
    std::string file;
    std::string pointer;
    std::string message;

    // "data/scenes/Main.json: /objects/3/components/Loading/loadingBar: no object with id \"bar\""
    std::string text() const;
    friend bool operator==(const LoadError&, const LoadError&) = default;
};

// Every error of one load, in the order found. A prefab used many times reports a fault of
// its own file once, and a hopeless file stops being listed after `kMaxKept` errors.
class LoadErrors {
public:
    static constexpr std::size_t kMaxKept = 1000;

    void add(LoadError error);
    void add(const LoadErrors& other);

    bool empty() const { return errors_.empty(); }
    std::size_t size() const { return errors_.size(); }
    std::size_t dropped() const { return dropped_; }
    const std::vector<LoadError>& all() const { return errors_; }
    // One line per error, and a last one counting those dropped (repeats included).
    std::vector<std::string> texts() const;

    // Writes `texts()` to the error log.
    void log() const;

private:
    std::vector<LoadError> errors_;
    std::unordered_set<std::string> seen_;
    std::size_t dropped_ = 0;
};

}  // namespace engine
