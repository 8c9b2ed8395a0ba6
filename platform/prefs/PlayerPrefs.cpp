#include "platform/prefs/PlayerPrefs.h"

#include "platform/json/Utf8.h"
#include "platform/log/Debug.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/Files.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/FrameHooks.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

namespace engine {
namespace {

using Value = std::variant<int32_t, float, std::string>;
using Json = nlohmann::ordered_json;

struct PrefsState {
    bool loaded = false;
    std::string path;
    std::map<std::string, Value, std::less<>> values;
    bool dirty = false;              // changes not yet on disk
    bool changedSinceAttempt = false; // changes since the last write attempt
    int frameHook = 0;
    int quitHandler = 0;
};

PrefsState& S() {
    static PrefsState s;
    return s;
}
// Unsaved values are forgotten, as a test's fresh start wants; the player quits (and saves) first.
const ResetWithRuntime stateReset{&PlayerPrefs::ReloadForTests};

bool WriteNow();

// Non-finite floats have no JSON number form; they are kept as these words.
Json FloatToJson(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    return f;
}

bool FloatFromJson(const Json& v, float& out) {
    if (v.is_number()) {
        out = v.get<float>();
        return true;
    }
    if (!v.is_string()) return false;
    const auto& s = v.get_ref<const std::string&>();
    if (s == "NaN") out = NAN;
    else if (s == "Infinity") out = INFINITY;
    else if (s == "-Infinity") out = -INFINITY;
    else return false;
    return true;
}

bool ParseEntries(const std::string& text, std::map<std::string, Value, std::less<>>& out) {
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    for (auto& [key, entry] : doc.items()) {
        if (!entry.is_object() || !entry.contains("t") || !entry.contains("v") || !entry["t"].is_string()) return false;
        const auto& type = entry["t"].get_ref<const std::string&>();
        const Json& v = entry["v"];
        if (type == "int" && v.is_number_integer()) {
            auto n = v.get<int64_t>();
            if (n < INT32_MIN || n > INT32_MAX) return false;
            out[key] = static_cast<int32_t>(n);
        } else if (type == "float") {
            float f;
            if (!FloatFromJson(v, f)) return false;
            out[key] = f;
        } else if (type == "string" && v.is_string()) {
            out[key] = v.get<std::string>();
        } else {
            return false;
        }
    }
    return true;
}

void Load() {
    auto& s = S();
    std::string path = Path::Combine(Application::persistentDataPath(), PlayerPrefs::FileName);
    if (s.loaded && s.path == path) return;
    if (s.loaded) {
        // The data folder moved: what is pending goes to the old file, then the new one is read.
        if (s.dirty) WriteNow();
        PlayerPrefs::ReloadForTests();
    }
    s.loaded = true;
    s.path = std::move(path);
    s.values.clear();
    s.quitHandler = Application::AddQuitHandler([] {
        if (S().dirty) WriteNow();
    });
    if (!File::Exists(s.path) && !Directory::Exists(s.path)) return;
    auto text = File::ReadAllText(s.path);
    if (text && ParseEntries(*text, s.values)) return;
    s.values.clear();
    auto aside = AtomicFile::MoveAside(s.path);
    Debug::LogError("The preferences file '" + s.path + "' could not be read" +
                    (aside ? "; it was moved to '" + *aside + "'" : std::string()) + " and the preferences start empty");
}

std::string Serialize() {
    Json doc = Json::object();
    for (auto& [key, value] : S().values) {
        Json entry = Json::object();
        if (auto* i = std::get_if<int32_t>(&value)) {
            entry["t"] = "int";
            entry["v"] = *i;
        } else if (auto* f = std::get_if<float>(&value)) {
            entry["t"] = "float";
            entry["v"] = FloatToJson(*f);
        } else {
            entry["t"] = "string";
            entry["v"] = std::get<std::string>(value);
        }
        doc[key] = std::move(entry);
    }
    // Keys and values were made valid UTF-8 when set; replace guards against any slip.
    return doc.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";
}

bool WriteNow() {
    auto& s = S();
    s.changedSinceAttempt = false;
    if (!AtomicFile::Write(s.path, Serialize())) {
        Debug::LogError("The preferences were not saved; they stay pending");
        return false;
    }
    s.dirty = false;
    return true;
}

void MarkChanged() {
    auto& s = S();
    s.dirty = true;
    s.changedSinceAttempt = true;
    if (!FrameHooks::Contains(s.frameHook)) {
        // At most one write a frame, and none for a frame that changed nothing.
        s.frameHook = FrameHooks::Add(FramePhase::EndOfFrame, [] {
            if (S().loaded && S().changedSinceAttempt) WriteNow();
        });
    }
}

std::string CleanText(std::string_view text, const char* what) {
    if (Utf8::IsValid(text)) return std::string(text);
    Debug::LogWarning(std::string("PlayerPrefs: a ") + what + " that is not valid UTF-8 was stored with replacement characters");
    return Utf8::Sanitize(text);
}

// Lookups use the same cleaning as stores, so an invalid key finds what it stored.
std::string LookupKey(std::string_view key) { return Utf8::IsValid(key) ? std::string(key) : Utf8::Sanitize(key); }

template <class T>
const T* Find(std::string_view key) {
    Load();
    auto it = S().values.find(LookupKey(key));
    return it == S().values.end() ? nullptr : std::get_if<T>(&it->second);
}

void Store(std::string_view key, Value value) {
    Load();
    S().values[CleanText(key, "key")] = std::move(value);
    MarkChanged();
}

} // namespace

void PlayerPrefs::SetInt(std::string_view key, int32_t value) { Store(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store(key, CleanText(value, "value")); }

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    auto* v = Find<int32_t>(key);
    return v ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    auto* v = Find<float>(key);
    return v ? *v : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto* v = Find<std::string>(key);
    return v ? *v : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Load();
    return S().values.contains(LookupKey(key));
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Load();
    if (S().values.erase(LookupKey(key)) > 0) MarkChanged();
}

void PlayerPrefs::DeleteAll() {
    Load();
    if (S().values.empty()) return;
    S().values.clear();
    MarkChanged();
}

std::vector<std::string> PlayerPrefs::Keys() {
    Load();
    std::vector<std::string> keys;
    keys.reserve(S().values.size());
    for (auto& [key, value] : S().values) keys.push_back(key);
    return keys;
}

bool PlayerPrefs::Save() {
    Load();
    if (!S().dirty) return true;
    return WriteNow();
}

void PlayerPrefs::ReloadForTests() {
    auto& s = S();
    if (s.frameHook) FrameHooks::Remove(s.frameHook);
    if (s.quitHandler) Application::RemoveQuitHandler(s.quitHandler);
    s = PrefsState{};
}

} // namespace engine
