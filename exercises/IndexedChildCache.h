// Looks up parts of its object by child index once on waking: an image under child 0, child 2
// itself, and an animator among its children.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/ui/Image.h"

#include <string_view>

namespace lh {

class IndexedChildCache : public engine::MonoBehaviour {
public:
    static constexpr std::string_view TooFewChildrenLog =
        "IndexedChildCache: the object has fewer than three children; the missing parts stay empty.";

    engine::Ref<engine::Image> FirstChildPart;
    engine::Ref<engine::Animator> Part;
    engine::Ref<engine::Transform> ThirdChild;

    void Awake() override;
};

} // namespace lh
