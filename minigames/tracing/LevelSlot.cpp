/*
 * Parses the text between the first dash and the next one, or the end of the name: "Level-12-b"
 * gives 12, and an index already set is left alone.
 */
#include "minigames/tracing/LevelSlot.h"

#include <charconv>
#include <string>

#include "platform/object/GameObject.h"

namespace lh {

void LevelSlot::Awake() {
    if (index != -1) return;
    const std::string& name = gameObject()->name();
    const size_t dash = name.find(Separator);
    if (dash == std::string::npos) return;
    const size_t end = name.find(Separator, dash + 1);
    const std::string part = name.substr(dash + 1, end == std::string::npos ? std::string::npos : end - dash - 1);
    int value = 0;
    auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be digits, so "Level-1a" is refused although from_chars reads the 1.
    if (ec == std::errc() && ptr == part.data() + part.size()) index = value;
}

} // namespace lh
