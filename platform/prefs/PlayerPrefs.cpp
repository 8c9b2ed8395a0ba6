#include "platform/prefs/PlayerPrefs.h"

#include "platform/json/JsonDocument.h"
#include "platform/json/JsonUtility.h"
#include "platform/json/Utf8.h"
#include "platform/log/Debug.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/Files.h"
#include "platform/prefs/OrderedEntries.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/FrameHooks.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <cmath>
#include <variant>

namespace engine {
namespace {

using Value = std::variant<int32_t, float, std::string>;
using Entries = OrderedEntries<Value>; // the file's order, new keys last

struct PrefsState {
    bool loaded = false;
    std::string path;
    Entries values;
    bool dirty = false;               // changes not yet on disk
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

// Non-finite floats are kept as the words "NaN", "Infinity" and "-Infinity".
bool FloatFromJson(const JsonElement& v, float& out) {
    double d;
    if (v.IsNumber()) d = v.Double();
    else if (!v.IsString() || !json_detail::ReadNonFinite(v.String(), d)) return false;
    if (std::isfinite(d) && std::abs(d) >= json_detail::FloatOverflow) return false; // out of range, like an int
    out = static_cast<float>(d);
    return true;
}

bool ParseEntries(const std::string& text, Entries& out) {
    JsonDocument doc;
    std::string error;
    if (!doc.Parse(text, error) || !doc.Root().IsObject()) return false;
    // A repeated key counts once, with its last value, where it first stood.
    OrderedEntries<JsonElement> members;
    for (auto member : doc.Root().Object()) members.Set(std::string(member.key), JsonElement(member.value));
    for (const auto& [key, entry] : members) {
        JsonElement t, v;
        if (!entry.Find("t", t) || !entry.Find("v", v) || !t.IsString()) return false;
        std::string_view type = t.String();
        if (type == "int" && (v.GetType() == JsonElement::Type::INT64 || v.GetType() == JsonElement::Type::UINT64)) {
            // Every unsigned value is beyond int64 here, so beyond int32 too.
            if (v.GetType() == JsonElement::Type::UINT64) return false;
            int64_t n = v.Int64();
            if (n < INT32_MIN || n > INT32_MAX) return false;
            out.Set(key, static_cast<int32_t>(n));
        } else if (type == "float") {
            float f;
            if (!FloatFromJson(v, f)) return false;
            out.Set(key, f);
        } else if (type == "string" && v.IsString()) {
            out.Set(key, std::string(v.String()));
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
    s.values.Clear();
    s.quitHandler = Application::AddQuitHandler([] {
        if (S().dirty) WriteNow();
    });
    if (!File::Exists(s.path) && !Directory::Exists(s.path)) return;
    auto text = File::ReadAllText(s.path);
    if (text && ParseEntries(*text, s.values)) return;
    s.values.Clear();
    auto aside = AtomicFile::MoveAside(s.path);
    Debug::LogError("The preferences file '" + s.path + "' could not be read" +
                    (aside ? "; it was moved to '" + *aside + "'" : std::string()) +
                    " and the preferences start empty");
}

std::string Serialize() {
    JsonWriter w(true, 64 + S().values.Size() * 48, "\t");
    w.BeginObject();
    for (const auto& [key, value] : S().values) {
        // Keys and values were made valid UTF-8 when set; the writer guards against any slip.
        w.KeyString(key);
        w.BeginObject();
        w.Key("t");
        if (auto* i = std::get_if<int32_t>(&value)) {
            w.String("int");
            w.Key("v");
            w.Int(*i);
        } else if (auto* f = std::get_if<float>(&value)) {
            w.String("float");
            w.Key("v");
            w.Float(*f);
        } else {
            w.String("string");
            w.Key("v");
            w.String(std::get<std::string>(value));
        }
        w.EndObject();
    }
    w.EndObject();
    return w.Take() + "\n";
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
    Debug::LogWarning(std::string("PlayerPrefs: a ") + what +
                      " that is not valid UTF-8 was stored with replacement characters");
    return Utf8::Sanitize(text);
}

// Lookups use the same cleaning as stores, so an invalid key finds what it stored.
std::string LookupKey(std::string_view key) { return Utf8::IsValid(key) ? std::string(key) : Utf8::Sanitize(key); }

template <class T> const T* Find(std::string_view key) {
    Load();
    const Value* v = S().values.Find(LookupKey(key));
    return v ? std::get_if<T>(v) : nullptr;
}

void Store(std::string_view key, Value value) {
    Load();
    S().values.Set(CleanText(key, "key"), std::move(value));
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
    return S().values.Contains(LookupKey(key));
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Load();
    if (S().values.Erase(LookupKey(key))) MarkChanged();
}

void PlayerPrefs::DeleteAll() {
    Load();
    if (S().values.Empty()) return;
    S().values.Clear();
    MarkChanged();
}

std::vector<std::string> PlayerPrefs::Keys() {
    Load();
    std::vector<std::string> keys;
    keys.reserve(S().values.Size());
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
