// A downloaded content bundle whose hash matched the catalog: its bytes, and the same bytes read
// as JSON when they are JSON.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct ContentBundle {
    std::string name;
    std::string fileName;
    std::string hash;
    std::vector<uint8_t> bytes;
    nlohmann::json json; // discarded (is_discarded()) when the bytes are not JSON

    std::string text() const { return std::string(bytes.begin(), bytes.end()); }
    bool isJson() const { return !json.is_discarded(); }
};

} // namespace engine
