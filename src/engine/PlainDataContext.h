#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/LoadContext.h"

namespace engine {

// Reads a self-contained data file (a mesh, a sound recipe) through the field codecs: it keeps the
// first error with its JSON pointer and refuses scene references and assets, which such files
// cannot hold. `what` names the kind of file in those refusals ("a mesh file").
class PlainDataContext : public LoadContext {
public:
    explicit PlainDataContext(std::string what) : what_(std::move(what)) {}

    bool error(std::string message) override;
    void pushPath(std::string_view segment) override { path_.emplace_back(segment); }
    void popPath() override { path_.pop_back(); }
    void deferReference(std::string id, std::function<std::string(GameObject&)> bind) override;
    std::shared_ptr<const void> asset(std::type_index kind, std::string_view path) override;

    // The current place in the file, "/" at the top.
    std::string pointer() const;
    const std::string& firstError() const { return first_; }

private:
    std::string what_;
    std::vector<std::string> path_;
    std::string first_;
};

}  // namespace engine
