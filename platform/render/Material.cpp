/*
 * Holds a material's own property values, keyed by property id, on top of an optional shader.
 * Colours and floats are looked up in the material first, then in the shader's defaults, then fall
 * back to a fixed value, so reading an unset property is not an error.
 */
#include "platform/render/Material.h"

namespace engine {

// The base class is initialized first, so the name is read before the shader pointer is moved
// away.
Material::Material(std::shared_ptr<Shader> shader)
    : Object(shader ? shader->name() : std::string("New Material")), shader_(std::move(shader)) {}

Material::Material(std::string_view shaderName) : Material(Shader::Find(shaderName)) {}

// The suffix is added on each copy, so a copy of a copy carries it twice. Later changes to one
// material's colours or floats do not reach the other.
Material::Material(const Material& source)
    : Object(source.name() + " (Instance)"), renderQueue(source.renderQueue), shader_(source.shader_),
      colors_(source.colors_), floats_(source.floats_), textures_(source.textures_), offsets_(source.offsets_),
      keywords_(source.keywords_) {}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (&other == this) return;
    // Each table is replaced, not merged: values set only here are lost. The name, shader and
    // renderQueue stay.
    colors_ = other.colors_;
    floats_ = other.floats_;
    textures_ = other.textures_;
    offsets_ = other.offsets_;
    keywords_ = other.keywords_;
}

Vector2 Material::GetTextureOffset(int id) const {
    auto it = offsets_.find(id);
    return it == offsets_.end() ? Vector2() : it->second;
}

int Material::ColorId() {
    // Looked up on the first call, then reused.
    static const int id = Shader::PropertyToID("_Color");
    return id;
}
int Material::MainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

Color Material::GetColor(int id) const {
    if (auto it = colors_.find(id); it != colors_.end()) return it->second;
    if (shader_)
        if (const ShaderProperty* p = shader_->FindProperty(id)) return p->defaultColor;
    return Color::white();
}

float Material::GetFloat(int id) const {
    if (auto it = floats_.find(id); it != floats_.end()) return it->second;
    if (shader_)
        if (const ShaderProperty* p = shader_->FindProperty(id)) return p->defaultFloat;
    return 0.f;
}

// Unlike colours and floats, an unset texture gets no default from the shader.
std::shared_ptr<Texture> Material::GetTexture(int id) const {
    if (auto it = textures_.find(id); it != textures_.end()) return it->second;
    return nullptr;
}

bool Material::HasProperty(int id) const {
    if (shader_ && shader_->FindProperty(id)) return true;
    // A texture offset alone does not make the property count as present.
    return colors_.count(id) || floats_.count(id) || textures_.count(id);
}

void Material::DisableKeyword(std::string_view keyword) {
    if (auto it = keywords_.find(keyword); it != keywords_.end()) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.find(keyword) != keywords_.end(); }

} // namespace engine
