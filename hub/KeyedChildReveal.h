// Announces its key as a lesson message, and shows its children when a message names that key.
#pragma once

#include "platform/object/MonoBehaviour.h"

#include <string>
#include <string_view>

namespace lh {

class KeyedChildReveal : public engine::MonoBehaviour {
public:
    static constexpr std::string_view AnnouncePrefix = "RevealKey:";
    static constexpr std::string_view AnnouncedLog = "Keyed reveal announced its key";
    static constexpr std::string_view RevealCheckedLog = "Keyed reveal checked a key";

    std::string Key;

    // The argument comes from scene wiring and is not used.
    void Announce(int unused = 0);
    // Exact match only; any other key just logs.
    void Reveal(const std::string& message);
};

} // namespace lh
