/*
 * Reads JSON text into a Value and reports the first problem with its place, under limits on file
 * size, nesting and number of values. readDataFile checks the path, readJsonFile the file and its
 * size, and parseJson feeds the text to ValueBuilder through the parser's events. The builder
 * keeps a stack of open containers and hands each one to its parent when it closes. Syntax errors
 * are placed by line and column, the builder's own by JSON pointer.
 */
#include "platform/scene_io/JsonReader.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "platform/scene_io/JsonPointer.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Builds a Value straight from the parser's events, so key order survives and a repeated key
// is caught where it stands.
class ValueBuilder final : public nlohmann::json_sax<Json> {
public:
    // Filled only when the outermost value is complete, since an open container lives on the stack
    // until then.
    std::optional<Value> result;
    // Why the parse stopped: the parser's own complaint, or one of ours with its pointer.
    bool syntaxError = false;
    std::size_t position = 0;
    std::size_t tokenLength = 0;
    std::string problem;
    std::string pointer;

    bool null() override { return scalar(Value(nullptr)); }
    bool boolean(bool b) override { return scalar(Value(b)); }
    bool number_integer(number_integer_t i) override { return scalar(Value(static_cast<std::int64_t>(i))); }
    // The parser sends non-negative integers here and negative ones to number_integer.
    // 9223372036854775807 still fits and stays an integer; one more becomes a double, which can
    // lose digits for larger values.
    bool number_unsigned(number_unsigned_t u) override {
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return scalar(Value(static_cast<double>(u)));
        return scalar(Value(static_cast<std::int64_t>(u)));
    }
    bool number_float(number_float_t d, const string_t&) override { return scalar(Value(static_cast<double>(d))); }
    bool string(string_t& s) override { return scalar(Value(std::move(s))); }
    bool binary(binary_t&) override { return fail("binary values are not JSON"); }

    bool start_object(std::size_t) override { return open(Value(Value::Object{})); }
    bool key(string_t& k) override {
        Open& top = stack_.back();
        if (repeated(top, k)) {
            // The path is extended only for the message, so the pointer names the repeated key.
            // Parsing stops here, so nothing has to pop it.
            path_.push(k);
            return fail("key \"" + k + "\" is given twice");
        }
        // Adds the member with an empty value, which next() hands out once the value arrives.
        // enterSlot() relies on this too, as it reads the last member's key.
        top.value.asObject().emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(k)),
                                          std::forward_as_tuple());
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Value(Value::Array{})); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& ex) override {
        syntaxError = true;
        position = at;
        tokenLength = token.size();
        problem = ex.what();
        return false;
    }

private:
    struct Open {
        Value value;
        std::unordered_set<std::string> keys;  // only for big objects, where a scan would be slow
    };

    // With fewer than 16 members a scan is enough. The 17th key finds the set empty, copies the 16
    // earlier keys into it and then inserts itself; from there each insert both tests and records,
    // keeping the set in step with the members.
    static bool repeated(Open& object, const std::string& key) {
        auto& members = object.value.asObject();
        if (members.size() < 16) {
            for (const auto& member : members)
                if (member.first == key) return true;
            return false;
        }
        if (object.keys.empty())
            for (const auto& member : members) object.keys.insert(member.first);
        return !object.keys.insert(key).second;
    }

    bool fail(std::string why) {
        problem = std::move(why);
        pointer = path_.text();
        return false;
    }

    // The pointer segment of the value about to be stored in the innermost open container.
    void enterSlot() {
        if (stack_.empty()) return;
        const Value& top = stack_.back().value;
        // The array's size is the index of the element still to come: with two elements stored,
        // the next one is "2".
        if (top.isArray()) path_.push(std::to_string(top.asArray().size()));
        else path_.push(top.asObject().back().first);
    }

    bool open(Value v) {
        if (++values_ > JsonLimits::kMaxValues) return tooMany();
        // Comes before the depth check so that the pointer of a failure names the container that
        // is too deep. The segment stays on the path until close().
        enterSlot();
        if (static_cast<int>(stack_.size()) >= JsonLimits::kMaxDepth)
            return fail("nesting is deeper than " + std::to_string(JsonLimits::kMaxDepth) + " levels");
        stack_.push_back({std::move(v), {}});
        return true;
    }

    bool close() {
        Value done = std::move(stack_.back().value);
        stack_.pop_back();
        // The outermost container added no segment, so there is none to pop when the stack has
        // just become empty.
        if (!stack_.empty()) path_.pop();
        // The parent wasn't touched while this container was open, so the value lands in the very
        // slot its path segment named.
        return store(std::move(done));
    }

    bool store(Value v) {
        next() = std::move(v);
        return true;
    }

    // Leaves the path alone, as a scalar can't contain anything; tooMany() adds the segment only
    // when it is needed.
    bool scalar(Value v) {
        if (++values_ > JsonLimits::kMaxValues) return tooMany();
        return store(std::move(v));
    }

    bool tooMany() {
        enterSlot();
        return fail("the file holds more than " + std::to_string(JsonLimits::kMaxValues) + " values");
    }

    // Where the value just read goes: the next element of the innermost open array, the member
    // whose key was just read, or the result.
    Value& next() {
        if (stack_.empty()) return result.emplace();
        Value& top = stack_.back().value;
        return top.isArray() ? top.asArray().emplace_back() : top.asObject().back().second;
    }

    std::vector<Open> stack_;
    // Segments of the open containers below the outermost one, not of the scalar being read.
    JsonPointer path_;
    std::size_t values_ = 0;
};

// "[json.exception.parse_error.101] parse error at line 2, column 10: syntax error while
// parsing value - invalid literal; last read: '...'" → "syntax error while parsing value -
// invalid literal". The location is worked out from the offset instead, and the echo of the
// input is dropped: it may hold anything, broken UTF-8 included.
std::string parserProblem(std::string what) {
    if (what.starts_with("[json.exception.")) {
        const auto end = what.find("] ");
        if (end != std::string::npos) what.erase(0, end + 2);
    }
    if (what.starts_with("parse error")) {
        const auto colon = what.find(": ");
        if (colon != std::string::npos) what.erase(0, colon + 2);
    }
    const auto echo = what.find("; last read:");
    if (echo != std::string::npos) what.erase(echo);
    return what;
}

std::string location(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// Uses a larger unit only when it divides evenly, so the limit shown is exact: 2048 is "2 KiB",
// but 1536 stays "1536 bytes".
std::string byteSize(std::uintmax_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

std::optional<Value> parseJson(std::string_view text, const std::string& label, LoadErrors& errors) {
    ValueBuilder builder;
    if (Json::sax_parse(text.begin(), text.end(), &builder) && builder.result) return std::move(builder.result);
    if (builder.syntaxError) {
        // A syntax error stops on the offending character; a number out of range after it.
        const bool inRange = builder.problem.find("out_of_range") == std::string::npos;
        const std::size_t back = inRange ? 1 : builder.tokenLength;
        // For a number out of range this goes back over the whole token to its first character.
        // The comparison keeps the unsigned subtraction from wrapping below zero.
        const std::size_t at = builder.position >= back ? builder.position - back : 0;
        errors.add({label, {}, location(text, at) + ": " + parserProblem(builder.problem)});
    } else {
        errors.add({label, builder.pointer, builder.problem});
    }
    return std::nullopt;
}

std::optional<Value> readJsonFile(const std::filesystem::path& file, const std::string& label, LoadErrors& errors,
                                  std::uintmax_t maxBytes) {
    std::error_code ec;
    // A directory fails this test as well and gets the same message.
    if (!std::filesystem::is_regular_file(file, ec)) {
        errors.add({label, {}, "no such file"});
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, ec);
    // Checked before reading, so an oversized file is never pulled into memory.
    if (ec || size > maxBytes) {
        errors.add({label, {}, ec ? "cannot read the file" : "the file is larger than " + byteSize(maxBytes)});
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Catches a file that couldn't be opened: the stream has then failed without reaching its end,
    // and the text is empty.
    if (!in && !in.eof()) {
        errors.add({label, {}, "cannot read the file"});
        return std::nullopt;
    }
    return parseJson(text, label, errors);
}

}  // namespace engine

namespace engine {

std::optional<Value> readDataFile(const DataFolder& folder, const std::string& path, LoadErrors& errors,
                                  std::uintmax_t maxBytes) {
    // Refused before the disk is touched. The label is put together by hand from the path as
    // given.
    if (!DataFolder::isSafeRelativePath(path)) {
        errors.add({folder.name() + "/" + path, {}, "the path leaves the data folder"});
        return std::nullopt;
    }
    const std::filesystem::path file = folder.root() / path;
    return readJsonFile(file, folder.label(file), errors, maxBytes);
}

std::optional<Value> readDataFile(const std::filesystem::path& dataDir, const std::string& path, LoadErrors& errors,
                                  std::uintmax_t maxBytes) {
    // The temporary folder lives until the call returns, and its name is worked out anew each
    // time; callers with many files do better to keep a DataFolder.
    return readDataFile(DataFolder(dataDir), path, errors, maxBytes);
}

}  // namespace engine
