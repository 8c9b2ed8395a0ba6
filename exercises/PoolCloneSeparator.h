// The text between a pooled clone's engine name and its index in its pool ("Bubble(Clone)#3"):
// screens that look clones up by name split there.
#pragma once

#include <string_view>

namespace lh {

inline constexpr std::string_view PoolCloneSeparator = "#";

} // namespace lh
