// Int, float and string values by key, kept across runs in one JSON file in the persistent data
// folder. Changes are readable at once and written at the end of their frame, by Save, and at quit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PlayerPrefs {
public:
    static constexpr std::string_view FileName = "prefs.json";

    // Main thread only. The first call reads the file; one that cannot be read is moved aside (error
    // log) and the preferences start empty.
    static void SetInt(std::string_view key, int32_t value);
    // The default also when the key holds a value of another type.
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    // A key or value that is not valid UTF-8 is stored with replacement characters (warning).
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Every stored key, in the file's order (new keys last), so an owner can clear only its own keys.
    static std::vector<std::string> Keys();

    // Writes pending changes durably now; false (and an error logged) when the write failed,
    // in which case the old file is kept and the changes stay pending.
    static bool Save();

    // Forgets the in-memory state without saving; the next access reads the file again. Also run at
    // every runtime reset, so changes not yet written are forgotten.
    static void ReloadForTests();
};

} // namespace engine
