/*
 * Produces damaged JSON for parser tests. `tokens` splits the text into rough pieces, and
 * `JsonMutator` applies one to three random edits, most of them to whole tokens so that much of
 * the structure survives. The generator's state carries on from call to call, so a result can be
 * repeated only with the same seed and the same sequence of calls.
 */
#pragma once
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Rough JSON tokens: strings, numbers and words, and single punctuation characters.
inline std::vector<std::pair<size_t, size_t>> tokens(const std::string& s) {
    // Each pair is an offset and a length: `{"a": -1}` gives (0,1), (1,3), (4,1), (6,2) and (8,1),
    // with the space left out.
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        size_t end = i + 1;
        if (c == '"') {
            while (end < s.size() && s[end] != '"') end += s[end] == '\\' ? 2 : 1;
            // Takes in the closing quote. Damaged text may lack one, or end in a backslash whose
            // two-byte step overshoots, so the end is clamped to the text.
            end = std::min(end + 1, s.size());
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') {
            while (end < s.size() && (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '.' ||
                                      s[end] == '-' || s[end] == '+'))
                ++end;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            i = end;
            continue;
        }
        out.emplace_back(i, end - i);
        i = end;
    }
    return out;
}

// Damages JSON text the way a fuzzer would, but reproducibly: flipped bytes, cuts, dropped,
// doubled or swapped tokens, and tokens borrowed from the other files of the pool.
class JsonMutator {
public:
    explicit JsonMutator(std::uint32_t seed) : rng_(seed) {}

    std::string mutate(std::string s, const std::vector<std::string>& pool) {
        const int rounds = 1 + pick(3);
        // Stops once the text is empty, because `once` picks a position in it and `pick` needs a
        // positive count.
        for (int r = 0; r < rounds && !s.empty(); ++r) s = once(std::move(s), pool);
        return s;
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

    std::string once(std::string s, const std::vector<std::string>& pool) {
        static const char* const kValues[] = {"\"x\"", "1", "-7", "2.5", "true", "null", "[]", "{}", "\"#cap\"",
                                              "\"#player\"", "1e38", "4294967297", "[1, 2, 3]", "\"props/bottle\"", "1e999",
                                              "{\"prefab\": \"loop/a\"}", "\"\\u0000\"", "\"Probe\""};
        const auto toks = tokens(s);
        switch (pick(6)) {
            case 0: s[pick(s.size())] = static_cast<char>(pick(256)); break;
            // The new length is at most one less than the old, so this always cuts something and
            // may leave nothing.
            case 1: s.resize(pick(s.size())); break;
            case 2:
                if (!toks.empty()) {
                    const auto [at, len] = toks[pick(toks.size())];
                    s.erase(at, len);
                }
                break;
            case 3:
                if (!toks.empty()) {
                    const auto [at, len] = toks[pick(toks.size())];
                    // The copy goes in with no separator, so a doubled `1` becomes `11`.
                    s.insert(at, s.substr(at, len));
                }
                break;
            case 4:
                if (!toks.empty()) {
                    const auto [at, len] = toks[pick(toks.size())];
                    s.replace(at, len, kValues[pick(std::size(kValues))]);
                }
                break;
            default: {
                // The pool must hold at least one text, since an entry is picked before anything
                // is checked.
                const std::string& other = pool[pick(pool.size())];
                const auto theirs = tokens(other);
                if (!toks.empty() && !theirs.empty()) {
                    const auto [from, len] = theirs[pick(theirs.size())];
                    s.insert(toks[pick(toks.size())].first, other.substr(from, len));
                }
            }
        }
        return s;
    }

    std::mt19937 rng_;
};

}  // namespace testing_support
