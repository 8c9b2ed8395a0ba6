// The tappable picture card of the card tracing board: its button, its picture (whose first child
// holds the inner picture) and its animator.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace lh {

class CardView : public engine::MonoBehaviour {
public:
    // The object's own when not set.
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Animator> animator;

    void Awake() override {
        if (!button) button = GetComponent<engine::Button>();
        if (!image) image = GetComponent<engine::Image>();
        if (!animator) animator = GetComponent<engine::Animator>();
    }
    // The first Image under the picture's first child; null when there is none.
    engine::Image* InnerImage() const {
        engine::Image* picture = image.get();
        if (!picture || picture->transform()->childCount() == 0) return nullptr;
        return picture->transform()->GetChild(0)->GetComponentInChildren<engine::Image>();
    }
};

} // namespace lh
