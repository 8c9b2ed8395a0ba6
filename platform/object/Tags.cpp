/*
 * Keeps the known tag names in one static vector that starts with the built-in ones; lookups scan
 * it from the front and compare whole names exactly.
 */
#include "platform/object/Tags.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
std::vector<std::string> BuiltIn() {
    return {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
}
std::vector<std::string>& Table() {
    static std::vector<std::string> tags = BuiltIn(); // reset by Runtime::Reset (Tags::Reset)
    return tags;
}
} // namespace

bool Tags::IsDefined(std::string_view tag) {
    auto& t = Table();
    return std::find(t.begin(), t.end(), tag) != t.end();
}

void Tags::Define(std::string tag) {
    // Checking first keeps the table free of duplicates.
    if (!IsDefined(tag)) Table().push_back(std::move(tag));
}

void Tags::Reset() { Table() = BuiltIn(); }

} // namespace engine
