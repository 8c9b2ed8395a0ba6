/*
 * Keeps the shaders that can be found by name, the ids of property names and the global property
 * values. PropertyToID turns names into ids, and both the globals and a shader's own property
 * lookup work on those ids. The registry and the globals live in function-local statics that a
 * runtime reset refills or empties, while the id table is left alone so that ids held elsewhere
 * stay valid.
 */
#include "platform/render/Shader.h"

#include <map>

#include "platform/runtime/ResetWithRuntime.h"

namespace engine {
namespace {

using T = ShaderPropertyType;

std::vector<std::shared_ptr<Shader>> BuiltInShaders() {
    std::vector<std::shared_ptr<Shader>> s;
    // A property that names no defaults gets white and 0, so _Metallic starts at 0. Entries such
    // as _Glossiness pass {} for the colour they do not use, only to reach the number after it.
    const ShaderProperty color{"_Color", T::Color}, mainTex{"_MainTex", T::Texture};
    s.push_back(
        std::make_shared<Shader>("Standard", std::vector<ShaderProperty>{color,
                                                                         mainTex,
                                                                         {"_Glossiness", T::Range, {}, 0.5f},
                                                                         {"_Metallic", T::Range},
                                                                         {"_EmissionColor", T::Color, Color::black()},
                                                                         {"_BumpMap", T::Texture}}));
    s.push_back(std::make_shared<Shader>("Unlit/Color", std::vector<ShaderProperty>{color}));
    s.push_back(std::make_shared<Shader>("Unlit/Texture", std::vector<ShaderProperty>{mainTex}));
    s.push_back(std::make_shared<Shader>("Sprites/Default", std::vector<ShaderProperty>{mainTex, color}));
    s.push_back(std::make_shared<Shader>("UI/Default", std::vector<ShaderProperty>{mainTex, color}));
    s.push_back(std::make_shared<Shader>("Universal Render Pipeline/Lit",
                                         std::vector<ShaderProperty>{{"_BaseColor", T::Color},
                                                                     {"_BaseMap", T::Texture},
                                                                     color,
                                                                     mainTex,
                                                                     {"_Smoothness", T::Range, {}, 0.5f},
                                                                     {"_EmissionColor", T::Color, Color::black()}}));
    return s;
}

// Built on first use; constructing the built-in shaders also gives their property names ids.
std::vector<std::shared_ptr<Shader>>& Registry() {
    static std::vector<std::shared_ptr<Shader>> shaders = BuiltInShaders();
    return shaders;
}
// Shaders registered at run time go; the built-in ones come back.
const ResetWithRuntime registryReset{[] { Registry() = BuiltInShaders(); }};

// Each kind of value has its own map, so one id can hold a texture, a float and a vector side by
// side.
struct Globals {
    std::map<int, std::shared_ptr<Texture>> textures;
    std::map<int, float> floats;
    std::map<int, Vector4> vectors;
};
Globals& G() {
    static Globals globals;
    return globals;
}
const ResetWithRuntime globalsReset{&Shader::ResetGlobals};

} // namespace

Shader::Shader(std::string name, std::vector<ShaderProperty> properties)
    : Object(std::move(name)), properties_(std::move(properties)) {
    // ids_ runs parallel to properties_: the id at index i belongs to the property at index i,
    // which FindProperty relies on.
    for (const auto& p : properties_) ids_.push_back(PropertyToID(p.name));
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    for (auto& s : Registry())
        if (s->name() == name) return s;
    return nullptr;
}

void Shader::Register(std::shared_ptr<Shader> shader) {
    if (!shader) return;
    auto& r = Registry();
    // Removing the old entry first keeps names unique. The parameter keeps the new shader alive
    // even when it was itself the entry erased here.
    std::erase_if(r, [&](const std::shared_ptr<Shader>& s) { return s->name() == shader->name(); });
    r.push_back(std::move(shader));
}

int Shader::PropertyToID(std::string_view name) {
    // outlives resets: ids are cached in static const locals (Material's), as the engine keeps them
    static std::map<std::string, int, std::less<>> ids;
    auto it = ids.find(name);
    if (it != ids.end()) return it->second;
    // Ids start at 1 and follow the order of first use: with two names known, a new one gets 2 + 1
    // = 3. Entries are never removed, so the size cannot give the same id twice.
    int id = static_cast<int>(ids.size()) + 1;
    ids.emplace(std::string(name), id);
    return id;
}

void Shader::SetGlobalTexture(int id, std::shared_ptr<Texture> texture) { G().textures[id] = std::move(texture); }
std::shared_ptr<Texture> Shader::GetGlobalTexture(int id) {
    // Looking up with find keeps a mere read from inserting an entry for an id that was never set.
    auto it = G().textures.find(id);
    return it != G().textures.end() ? it->second : nullptr;
}
void Shader::SetGlobalFloat(int id, float value) { G().floats[id] = value; }
float Shader::GetGlobalFloat(int id) {
    auto it = G().floats.find(id);
    return it != G().floats.end() ? it->second : 0.f;
}
void Shader::SetGlobalVector(int id, const Vector4& value) { G().vectors[id] = value; }
Vector4 Shader::GetGlobalVector(int id) {
    auto it = G().vectors.find(id);
    return it != G().vectors.end() ? it->second : Vector4{};
}
void Shader::ResetGlobals() { G() = Globals{}; }

// Returns a pointer into properties_, so it must not outlive the shader. With a duplicated name
// the first entry wins.
const ShaderProperty* Shader::FindProperty(int id) const {
    for (size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] == id) return &properties_[i];
    return nullptr;
}

} // namespace engine
