// Two endless UI motions made of an element and one copy of it: a leftward drift with a vertical
// wobble, and a seamless scroll in one of four directions.
#pragma once

#include <cstdint>

#include "platform/math/Vector2.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/ui/RectTransform.h"

namespace lh {

// Drifts left at a random speed, wobbling; a copy rides one width to its right. The copy's own
// drift component goes before it starts, so copies never copy themselves.
class UiDriftWobble : public engine::MonoBehaviour {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    float minSpeed = 0.f; // UI units per second
    float maxSpeed = 0.f;
    float wobbleAmplitude = 0.f;
    float widthOverride = 0.f; // 0: the element's own width
    engine::Vector2 startPosition{0.f, 0.f};
    float width = 0.f;
    float speed = 0.f;
    float phase = 0.f; // advances 0.01 per frame, whatever the frame's length

    void Start() override;
    void Update() override;
    float RandomSpeed() const;

    Component* AddCloneTo(engine::GameObject& copy) const override;
    void CopyFieldsTo(Component& copy, const engine::CloneMap& map) const override;
};

enum class ScrollDirection : int32_t { Left = 0, Right = 1, Up = 2, Down = 3 };

// Scrolls with a copy one width (or height) behind it and jumps both back once the element has
// gone a whole width past its start. The copy draws just before the element.
class UiScrollLoop : public engine::MonoBehaviour {
public:
    float speed = 0.f;
    float width = 0.f;
    float height = 0.f;
    ScrollDirection scrollDirection = ScrollDirection::Left;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::RectTransform> copyRectTransform;
    engine::Vector2 step{0.f, 0.f};
    engine::Vector2 startPosition{0.f, 0.f};
    engine::Vector2 copyPosition{0.f, 0.f};
    engine::Vector2 direction{0.f, 0.f};
    float wrapDistance = 0.f;

    void Start() override;
    void Update() override;
    virtual bool NeedsWrap() const;

    Component* AddCloneTo(engine::GameObject& copy) const override;
    void CopyFieldsTo(Component& copy, const engine::CloneMap& map) const override;
};

} // namespace lh
