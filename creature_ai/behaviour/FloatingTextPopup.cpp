// The popup's cycle: placed on enable, popped and faded while animating, reset on disable.
#include "creature_ai/behaviour/FloatingTextPopup.h"

#include <algorithm>

#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/TextMesh.h"
#include "platform/runtime/Time.h"

namespace lh::creatures {

void FloatingTextPopup::Awake() {
    transform()->setLocalScale(baseScale);
    // The 0.55 forward offset is only stored here; it reaches the transform when a rising popup
    // updates or when OnDisable puts the popup back.
    startLocalPosition = transform()->localPosition() + engine::Vector3{0.f, 0.f, 0.55f};
    textMesh = GetComponent<engine::TextMesh>();
    alpha = 1.f;
    growProgress = shrinkProgress = 0.f;
    // Keeps the authored colour, alpha included, so that OnEnable can undo the previous fade.
    if (textMesh) startColor = textMesh->color;
    elapsed = 0.f;
}

void FloatingTextPopup::OnEnable() {
    if (textMesh) textMesh->color = startColor;
    if (placement == 2) {
        const engine::Vector2 c = engine::Random::insideUnitCircle();
        const float x = startLocalPosition.x + c.x * 0.5f;
        // The circle's lower half is flattened onto the start height: c.y = -0.6 gives the start
        // height, c.y = 0.6 gives 0.3 above it.
        const float y = std::max(startLocalPosition.y + c.y * 0.5f, startLocalPosition.y);
        transform()->setLocalPosition({engine::Random::Range(-x, x), y, 0.f});
    }
    animating = true;
}

void FloatingTextPopup::Update() {
    if (!animating) return;
    const float dt = engine::Time::deltaTime();
    elapsed += dt;
    engine::Transform* self = transform();
    if (placement == 1)
        self->setLocalPosition({startLocalPosition.x, startLocalPosition.y + 0.5f * elapsed, startLocalPosition.z});
    if (elapsed <= 0.4f) {
        // Growth is complete after 0.1 s (0.1 * 10 = 1); the clamp then holds popScale until 0.4 s
        // have passed.
        growProgress += dt * 10.f;
        self->setLocalScale(baseScale + (popScale - baseScale) * engine::Mathf::Clamp01(growProgress));
    } else {
        // Shrinking takes about 0.07 s, while alpha loses 1 per second from 0.4 s on, so the text
        // is fully transparent at about 1.4 s, just before it is hidden at 1.5 s.
        shrinkProgress += dt * 15.f;
        self->setLocalScale(popScale + (baseScale - popScale) * engine::Mathf::Clamp01(shrinkProgress));
        alpha -= dt;
        if (textMesh) textMesh->color.a = alpha;
    }
    if (elapsed > 1.5f) {
        // A popup at the root hides itself.
        engine::Transform* parent = self->parent();
        (parent ? parent->gameObject() : gameObject())->SetActive(false);
    }
}

void FloatingTextPopup::OnDisable() {
    if (!textMesh) return;
    animating = false;
    growProgress = shrinkProgress = 0.f;
    elapsed = 0.f;
    alpha = 1.f;
    transform()->setLocalScale(baseScale);
    transform()->setLocalPosition(startLocalPosition);
}

} // namespace lh::creatures
