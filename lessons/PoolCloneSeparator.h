// The text between a pooled clone's engine name and its index in the pool; answer keys written
// into prompts use the same text in front of an item's name.
#pragma once

#include <string_view>

namespace lh {

inline constexpr std::string_view PoolCloneSeparator = "#";

} // namespace lh
