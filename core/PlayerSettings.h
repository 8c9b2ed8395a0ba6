// The player's deployment settings: which environment is active, the web service root of each
// environment and the content server's address. Read from the environment at start-up, with
// defaults that point at the local web service on loopback. A refused address is not replaced.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lh {

class PlayerSettings {
public:
    static constexpr std::string_view EnvironmentVariable = "LESSONHUB_ENVIRONMENT";
    static constexpr std::string_view WebBaseUrlVariable = "LESSONHUB_WEB_BASE_URL";
    static constexpr std::string_view ContentUrlVariable = "LESSONHUB_CONTENT_URL";
    static constexpr std::string_view LocalEnvironmentKey = "local";
    static constexpr std::string_view LocalWebBaseUrl = "http://127.0.0.1:8080/";
    static constexpr std::string_view LocalContentUrl = "http://127.0.0.1:8080/content/";
    static constexpr std::string_view InsecureAddressLog = "Refused a web address that is neither https nor loopback: ";
    // Stands for a refused address: it names no host, so the web layer refuses every request made
    // with it (a connection error) and nothing is sent anywhere.
    static constexpr std::string_view RefusedAddress = "";

    // Registers the environment table (unless the build already holds one) and sets the active
    // environment and the content server address.
    static void Apply();

    // https anywhere, plain http on loopback only; the address must end with '/'.
    static bool IsAcceptedAddress(std::string_view url);

private:
    static std::optional<std::string> ReadAddress(std::string_view variable);
};

} // namespace lh
