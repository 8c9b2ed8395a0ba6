/*
 * Computes world bounds and hands out materials. Two parallel lists carry the material state:
 * materials_ holds the pointers and instanced_ marks the slots that must not be copied again, so
 * every setter changes both together. material() and materials() read through Instance, which
 * copies a shared material the first time and returns that same copy afterwards.
 */
#include "platform/render/Renderer.h"

#include "platform/log/Debug.h"
#include "platform/object/Transform.h"

namespace engine {

Bounds Renderer::bounds() const {
    Bounds local = localBounds();
    Transform* t = transform();
    if (!t) return local;
    const Vector3 lo = local.min(), hi = local.max();
    Bounds world(t->TransformPoint(lo), Vector3::zero());
    // Corner 0 is lo and already seeds the box. Bits 0, 1 and 2 of i pick hi over lo on x, y and
    // z, so i = 5 gives (hi.x, lo.y, hi.z).
    for (int i = 1; i < 8; ++i)
        world.Encapsulate(t->TransformPoint({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
    return world;
}

std::shared_ptr<Material> Renderer::Instance(size_t slot) {
    if (slot >= materials_.size() || !materials_[slot]) return nullptr;
    if (!instanced_[slot]) {
        // The copy takes the slot over, so changes made through it do not reach the shared asset.
        materials_[slot] = std::make_shared<Material>(*materials_[slot]);
        instanced_[slot] = true;
    }
    return materials_[slot];
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty() || !materials_[0]) {
        Debug::LogWarning("Renderer " + name() + " has no material to instance");
        return nullptr;
    }
    return Instance(0);
}

void Renderer::setMaterial(std::shared_ptr<Material> m) {
    // Assigning is not copying: the renderer uses exactly this material.
    if (materials_.empty()) materials_.resize(1), instanced_.resize(1);
    materials_[0] = std::move(m);
    instanced_[0] = true;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) materials_.resize(1), instanced_.resize(1);
    materials_[0] = std::move(m);
    instanced_[0] = false;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) Instance(i);
    return materials_;
}

void Renderer::setMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials_ = std::move(list);
    instanced_.assign(materials_.size(), true);
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials_ = std::move(list);
    instanced_.assign(materials_.size(), false);
}

} // namespace engine
