// UTF-8 checks for text that is about to be written out as JSON.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Utf8 {
public:
    static bool IsValid(std::string_view text);
    // Each byte that does not start a well-formed sequence becomes U+FFFD.
    static std::string Sanitize(std::string_view text);
    // Length of the well-formed sequence at text[i], or 0 when it is not one.
    static size_t SequenceLength(std::string_view text, size_t i);
};

} // namespace engine
