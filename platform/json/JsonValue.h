// Loose fields of a graph or graph node: an object read from a file, or one gathered for writing.
//
// Gathered members keep the order they were set in.
#pragma once

#include "platform/json/JsonDocument.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class JsonValue {
public:
    JsonValue() = default; // an empty object, read as having no members
    explicit JsonValue(JsonElement object) : read_(object), readable_(object.IsObject()) {}

    // The last member of that key in the object read from a file.
    bool Find(std::string_view key, JsonElement& out) const { return readable_ && read_.Find(key, out); }

    // Sets a member to compact JSON text; a key set again keeps its place and takes the new text.
    void Set(std::string_view key, std::string json) {
        for (auto& [name, text] : written_)
            if (name == key) {
                text = std::move(json);
                return;
            }
        written_.emplace_back(std::string(key), std::move(json));
    }
    bool Empty() const { return written_.empty(); }
    const std::vector<std::pair<std::string, std::string>>& Written() const { return written_; }

private:
    JsonElement read_;
    bool readable_ = false;
    std::vector<std::pair<std::string, std::string>> written_;
};

} // namespace engine
