// Lesson targets authored as assets. The three kinds the scene content spawner resolves differ only
// by type: each names the scene object (anchor, interactable) that stands for it in a scene.
#pragma once

#include "lessons/ILessonTarget.h"
#include "platform/object/Resources.h"

#include <cstdint>
#include <string>

namespace lh {

class TargetAsset : public engine::ScriptableObject, public ILessonTarget {
public:
    explicit TargetAsset(std::string name = "TargetAsset", int32_t scene = -1, int32_t id = 0)
        : engine::ScriptableObject(std::move(name)), Scene(scene), AreaIdValue(id) {}

    int32_t Scene = -1;
    int32_t AreaIdValue = 0;

    int32_t SceneIndex() const override { return Scene; }
    int32_t Id() const override { return AreaIdValue; }
};

// Resolved to the registered scene object that names it (tested first).
class ObjectTarget : public TargetAsset {
public:
    using TargetAsset::TargetAsset;
};

// Resolved to the registered object anchor that names it.
class ObjectLocationTarget : public TargetAsset {
public:
    using TargetAsset::TargetAsset;
    engine::Ref<engine::Object> Object;
};

// Resolved to the registered hub interactable that names it.
class LocationTargetVariant : public TargetAsset {
public:
    using TargetAsset::TargetAsset;
};

} // namespace lh
