// The preferences and credential files as they lie in the data folder: whatever loads is kept
// whole across a save and a fresh read.
#include "fuzz/entries/FuzzEntries.h"

#include "platform/prefs/CredentialStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Application.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>

namespace lh::fuzz {

namespace {

// Both entries write this key themselves to force a change to the file, then check it apart from
// the input's own keys.
constexpr std::string_view ProbeKey = "lh-fuzz-probe";

// A fresh data folder holding only `name` with the input as its bytes.
std::string DataFolderWith(std::string_view name, Input input) {
    QuietLog();
    const std::filesystem::path folder = std::filesystem::path(ScratchFolder()) / "data";
    std::error_code ec;
    // Clearing the whole folder keeps files saved during an earlier input from being read with
    // this one.
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    ::chmod(file.c_str(), 0600);
    engine::Application::SetPersistentDataPath(folder.string());
    return file.string();
}

// Holds one key as read through all three getters, so a comparison needs no knowledge of the
// stored type.
struct PrefValue {
    int32_t i;
    uint32_t f; // the bits, so NaN equals NaN
    std::string s;
    bool operator==(const PrefValue&) const = default;
};

// The defaults are odd values so that a fallback differs from a stored 0 or empty text: a 0 that
// came back as -7 after the save would show up. The pairs are compared in the order of Keys(), so
// that order must survive a reload as well.
std::vector<std::pair<std::string, PrefValue>> PrefsSnapshot() {
    std::vector<std::pair<std::string, PrefValue>> out;
    for (const std::string& key : engine::PlayerPrefs::Keys()) {
        if (key == ProbeKey) continue;
        out.emplace_back(key, PrefValue{engine::PlayerPrefs::GetInt(key, -7),
                                        std::bit_cast<uint32_t>(engine::PlayerPrefs::GetFloat(key, -7.5f)),
                                        engine::PlayerPrefs::GetString(key, "-7")});
    }
    return out;
}

} // namespace

// The input is loaded and recorded, a probe is added and saved, and a fresh read must then give
// the same record plus the probe.
void Prefs(Input input) {
    using engine::PlayerPrefs;
    DataFolderWith(PlayerPrefs::FileName, input);
    PlayerPrefs::ReloadForTests();
    const auto loaded = PrefsSnapshot();
    // An int beyond 32 bits is out of range, whatever its 64-bit pattern: the file is refused.
    auto doc = nlohmann::json::parse(AsText(input), nullptr, false);
    // One such entry must empty the whole result, good neighbours included: 2147483648 is one
    // above INT32_MAX, so {"a":{"t":"int","v":2147483648}} has to load nothing. The parser marks
    // only non-negative integers as unsigned, so negative ones are not judged here.
    if (!doc.is_discarded() && doc.is_object())
        for (auto& [key, entry] : doc.items())
            if (entry.is_object() && entry.value("t", nlohmann::json()) == "int" && entry.contains("v") &&
                entry["v"].is_number_unsigned() && entry["v"].get<uint64_t>() > uint64_t{INT32_MAX})
                Check(loaded.empty(), "prefs", "an int beyond 32 bits was read as a preference");
    for (const auto& [key, value] : loaded) Check(PlayerPrefs::HasKey(key), "prefs", "a listed key is not there");

    PlayerPrefs::SetString(ProbeKey, "probe");
    Check(PlayerPrefs::Save(), "prefs", "the preferences cannot be saved");
    PlayerPrefs::ReloadForTests();
    Check(PrefsSnapshot() == loaded, "prefs", "the preferences changed across a save and a fresh read");
    Check(PlayerPrefs::GetString(ProbeKey) == "probe", "prefs", "a saved value was lost");
    PlayerPrefs::ReloadForTests();
}

// The keys come from parsing the text separately, so a key the store does not yield is followed
// too: it is recorded as no value and must still have none after the write.
void Credentials(Input input) {
    using engine::CredentialStore;
    const std::string_view text = AsText(input);
    DataFolderWith(CredentialStore::FileName, input);
    CredentialStore::ReloadForTests();

    // The keys the text names, whatever the store makes of them.
    std::vector<std::string> keys;
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_discarded() && doc.is_object())
        for (auto& [key, value] : doc.items()) keys.push_back(key);
    // Runs parallel to keys: before[i] belongs to keys[i].
    std::vector<std::optional<std::string>> before;
    for (const std::string& key : keys) before.push_back(CredentialStore::Get(key));

    // There is no separate save step as in Prefs; the value must be found after a reload straight
    // from Set.
    Check(CredentialStore::Set(ProbeKey, "probe-value"), "credentials", "a value cannot be stored");
    CredentialStore::ReloadForTests();
    for (size_t i = 0; i < keys.size(); ++i) {
        // The input may name the probe key itself, and Set has replaced that value: "x" before
        // would rightly read "probe-value" now.
        if (keys[i] == ProbeKey) continue;
        Check(CredentialStore::Get(keys[i]) == before[i], "credentials",
              "a credential changed across a write and a fresh read");
    }
    Check(CredentialStore::Get(ProbeKey) == "probe-value", "credentials", "a stored value was lost");
    CredentialStore::ReloadForTests();
}

} // namespace lh::fuzz
