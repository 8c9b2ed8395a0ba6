// The store's lookups.
#include "scene_components/travel_and_events/VariableStore.h"

#include "platform/object/GameObject.h"
#include "platform/object/UnityException.h"
#include "scene_components/travel_and_events/PersistentSingleton.h"

namespace lh {
namespace {

// Keeps one typed map per value kind behind static calls: every getter and setter fetches the
// single instance first, then goes through one shared read or one shared write helper. Reads throw
// on an absent key, so a caller must have set the value under the same type before.
template <class Map>
const typename Map::mapped_type& Lookup(const Map& map, std::string_view key, std::string_view prefix) {
    auto it = map.find(key);
    // The search uses find rather than operator[], so a failed read does not leave a default entry
    // behind.
    if (it == map.end()) throw engine::UnityException(std::string(prefix) + std::string(key));
    return it->second;
}

// Creates the entry or overwrites the old value; the view is copied into an owned string, so the
// caller's key text need not outlive the call.
template <class Map, class V> void Put(Map& map, std::string_view key, V&& value) {
    map.insert_or_assign(std::string(key), std::forward<V>(value));
}

} // namespace

VariableStore* VariableStore::Instance() {
    // Resolve gets the stored reference together with a factory that builds the holder object and
    // its component and records the new store in instance_.
    return persistent_singleton::Resolve(instance_, [] {
        auto* go = engine::GameObject::Create(std::string(ObjectName));
        auto* store = go->AddComponent<VariableStore>(); // its Awake keeps it across loads
        instance_ = store;
        return store;
    });
}

void VariableStore::Awake() { persistent_singleton::Claim(this); }

std::string VariableStore::GetString(std::string_view key) {
    return Lookup(Instance()->strings, key, MissingStringPrefix);
}
bool VariableStore::GetBool(std::string_view key) { return Lookup(Instance()->bools, key, MissingBoolPrefix); }
int32_t VariableStore::GetInt(std::string_view key) { return Lookup(Instance()->ints, key, MissingIntPrefix); }
float VariableStore::GetFloat(std::string_view key) { return Lookup(Instance()->floats, key, MissingFloatPrefix); }
engine::Vector2 VariableStore::GetVector2(std::string_view key) {
    return Lookup(Instance()->vectors, key, MissingVector2Prefix);
}

void VariableStore::SetString(std::string_view key, std::string value) {
    Put(Instance()->strings, key, std::move(value));
}
void VariableStore::SetBool(std::string_view key, bool value) { Put(Instance()->bools, key, value); }
void VariableStore::SetInt(std::string_view key, int32_t value) { Put(Instance()->ints, key, value); }
void VariableStore::SetFloat(std::string_view key, float value) { Put(Instance()->floats, key, value); }
void VariableStore::SetVector2(std::string_view key, engine::Vector2 value) { Put(Instance()->vectors, key, value); }

} // namespace lh
