/*
 * Keeps a UI strip moving without a gap by pairing an element with one clone of it and jumping
 * back by one strip length after each full pass. Both components make the clone in Start through
 * MakeCopy, which strips the looping component from it, so only the original drives the motion.
 * The drift parents the clone to the element and moves one transform; the scroll makes it a
 * sibling and moves both by equal amounts. Without a RectTransform, Start gives up and Update does
 * nothing.
 */
#include "scene_components/effects/UiMotionLoops.h"

#include <cmath>

#include "platform/math/Random.h"
#include "platform/object/Clone.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Time.h"

namespace lh {

using engine::Vector2;

namespace {
// The copy keeps what it was cloned with but must not run the loop itself: gone before its Start.
template <class T> engine::RectTransform* MakeCopy(T& original, engine::Transform* parent) {
    engine::GameObject* copy = engine::Instantiate(original.gameObject(), parent);
    if (!copy) return nullptr;
    if (T* own = copy->GetComponent<T>()) engine::Object::DestroyImmediate(own);
    // Null when the clone has no RectTransform, which callers treat like a failed clone.
    return dynamic_cast<engine::RectTransform*>(copy->transform());
}
} // namespace

void UiDriftWobble::Start() {
    rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    if (!rectTransform) return;
    width = widthOverride != 0.f ? widthOverride : rectTransform->sizeDelta().x;
    phase = 0.f;
    startPosition = rectTransform->anchoredPosition();
    speed = RandomSpeed();
    // As a child the copy follows the element's drift, wobble and wrap, so Update never has to
    // move it.
    if (engine::RectTransform* copy = MakeCopy(*this, rectTransform.get()))
        copy->setAnchoredPosition(Vector2(width, 0.f));
}

float UiDriftWobble::RandomSpeed() const { return engine::Random::Range(minSpeed, maxSpeed); }

void UiDriftWobble::Update() {
    if (!rectTransform) return;
    phase += 0.01f;
    float x = rectTransform->anchoredPosition().x - engine::Time::deltaTime() * speed;
    float y = startPosition.y + std::sin(phase) * wobbleAmplitude;
    // Adding the width rather than returning to the start keeps the overshoot: with start 0 and
    // width 100, an x of -102 becomes -2. Each pass then draws a new speed.
    if (startPosition.x - width > x) {
        x += width;
        y = startPosition.y;
        speed = RandomSpeed();
    }
    rectTransform->setAnchoredPosition(Vector2(x, y));
}

engine::Component* UiDriftWobble::AddCloneTo(engine::GameObject& copy) const {
    return copy.AddComponent<UiDriftWobble>();
}

// The reference goes through the clone map, while plain values are copied as they are. A field
// added to the class must be added here as well, or clones keep its default.
void UiDriftWobble::CopyFieldsTo(Component& copy, const engine::CloneMap& map) const {
    auto& to = static_cast<UiDriftWobble&>(copy);
    to.rectTransform = map.Map(rectTransform);
    to.minSpeed = minSpeed;
    to.maxSpeed = maxSpeed;
    to.wobbleAmplitude = wobbleAmplitude;
    to.widthOverride = widthOverride;
    to.startPosition = startPosition;
    to.width = width;
    to.speed = speed;
    to.phase = phase;
}

void UiScrollLoop::Start() {
    rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    if (!rectTransform) return;
    copyPosition = rectTransform->anchoredPosition();
    // The copy is placed on the side the element moves away from, so it fills the space left
    // behind: scrolling left with width 200 puts it 200 to the right.
    switch (scrollDirection) {
    case ScrollDirection::Left:
        direction = Vector2(-1.f, 0.f);
        wrapDistance = width;
        copyPosition.x += width;
        break;
    case ScrollDirection::Right:
        direction = Vector2(1.f, 0.f);
        wrapDistance = width;
        copyPosition.x -= width;
        break;
    case ScrollDirection::Up:
        direction = Vector2(0.f, 1.f);
        wrapDistance = height;
        copyPosition.y -= height;
        break;
    case ScrollDirection::Down:
        direction = Vector2(0.f, -1.f);
        wrapDistance = height;
        copyPosition.y += height;
        break;
    }
    startPosition = rectTransform->anchoredPosition();
    // Read before cloning, because the copy then takes this slot and pushes the element up by one:
    // with index 3 the copy ends at 3 and the element at 4.
    const int siblingIndex = transform()->GetSiblingIndex();
    copyRectTransform = MakeCopy(*this, transform()->parent());
    // Without a copy the element still scrolls and wraps alone.
    if (!copyRectTransform) return;
    copyRectTransform->SetSiblingIndex(siblingIndex);
    copyRectTransform->setAnchoredPosition(copyPosition);
}

void UiScrollLoop::Update() {
    if (!rectTransform) return;
    step = direction * speed * engine::Time::deltaTime();
    auto move = [this](const Vector2& by) {
        rectTransform->setAnchoredPosition(rectTransform->anchoredPosition() + by);
        if (copyRectTransform) copyRectTransform->setAnchoredPosition(copyRectTransform->anchoredPosition() + by);
    };
    move(step);
    // Moves both back against the scroll by the same distance, which keeps their spacing.
    // Scrolling left with distance 200, (-1, 0) times -200 shifts them by +200.
    if (NeedsWrap()) move(direction * -wrapDistance);
}

// Compares only along the scroll axis, and strictly, so an element exactly one distance away waits
// for a later frame.
bool UiScrollLoop::NeedsWrap() const {
    const Vector2 p = rectTransform->anchoredPosition();
    switch (scrollDirection) {
    case ScrollDirection::Left: return startPosition.x > p.x + wrapDistance;
    case ScrollDirection::Right: return p.x - wrapDistance > startPosition.x;
    case ScrollDirection::Up: return p.y - wrapDistance > startPosition.y;
    case ScrollDirection::Down: return startPosition.y > p.y + wrapDistance;
    }
    // Reached only by a value outside the enum, for which Start leaves the direction at zero and
    // nothing moves.
    return false;
}

engine::Component* UiScrollLoop::AddCloneTo(engine::GameObject& copy) const {
    return copy.AddComponent<UiScrollLoop>();
}

void UiScrollLoop::CopyFieldsTo(Component& copy, const engine::CloneMap& map) const {
    auto& to = static_cast<UiScrollLoop&>(copy);
    to.speed = speed;
    to.width = width;
    to.height = height;
    to.scrollDirection = scrollDirection;
    to.rectTransform = map.Map(rectTransform);
    to.copyRectTransform = map.Map(copyRectTransform);
    to.step = step;
    to.startPosition = startPosition;
    to.copyPosition = copyPosition;
    to.direction = direction;
    to.wrapDistance = wrapDistance;
}

} // namespace lh
