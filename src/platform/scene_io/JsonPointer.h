#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A JSON pointer (RFC 6901) built segment by segment: "/objects/3/components/Loading".
class JsonPointer {
public:
    void push(std::string_view segment);
    void pop() { segments_.pop_back(); }
    bool empty() const { return segments_.empty(); }
    std::string text() const;
    std::string textWith(std::string_view lastSegment) const;

private:
    std::vector<std::string> segments_;
};

}  // namespace engine
