// The engine's own exception: what engine code and system code raise for a programming error.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class UnityException : public std::runtime_error {
public:
    explicit UnityException(const std::string& message) : std::runtime_error(message) {}
};

} // namespace engine
