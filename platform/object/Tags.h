// The tag table: built-in tags plus those a project defines. Using an undefined tag is an error.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Tags {
public:
    static bool IsDefined(std::string_view tag);
    static void Define(std::string tag); // defining a tag again is a no-op
    static void Reset();                 // back to the built-in tags (with the runtime reset)
};

} // namespace engine
