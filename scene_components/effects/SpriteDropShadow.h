// Once, at start, lays a shadow copy drawn with a shadow material under every sprite and UI image
// of its object and its descendants, then removes itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Transform.h"
#include "platform/render/Material.h"

namespace lh {

class SpriteDropShadow : public engine::MonoBehaviour {
public:
    static constexpr const char* shadowNameSuffix = " (Shadow)";

    std::shared_ptr<engine::Material> shadowMaterial;
    engine::Transform* shadowParent = nullptr; // empty: each shadow under its source
    int32_t shadowSortingOrder = -100;
    std::string shadowSortingLayer = "Shadows";
    bool createShadows = false;

    void Start() override;
    void CreateShadow(engine::GameObject* source);
    // Pre-order: each direct child, then its own descendants.
    static void CollectChildren(engine::Transform* root, std::vector<engine::Transform*>& out);
};

} // namespace lh
