// Looks up the parts of its object once on waking: an animator among its children, its own image,
// and the child at a fixed path.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/ui/Image.h"

#include <string_view>

namespace lh {

class ComponentCache : public engine::MonoBehaviour {
public:
    static constexpr std::string_view CacheChildPath = "Body";
    static constexpr std::string_view NoNamedChildLog = "ComponentCache: the object has no child at the cache's path.";

    // Set in the scene for its own wiring; the cache does not use it.
    engine::Ref<engine::Object> Reference;
    engine::Ref<engine::Animator> Child;
    engine::Ref<engine::Image> Own;
    engine::Ref<engine::Transform> NamedChild;

    void Awake() override;
};

} // namespace lh
