// The effect showcase's rings, selection, palette, cycler and camera.
#include "scene_components/effects/EffectShowcase.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Image.h"

namespace lh {

namespace {
// Steps past either end go to the opposite end: with 5 entries, 5 gives 0 and -1 gives 4. It is no
// modulo, so it suits steps of one.
int32_t Wrap(int32_t value, int32_t count) {
    if (value > count - 1) return 0;
    if (value < 0) return count - 1;
    return value;
}
} // namespace

void EffectCarousel::Start() {
    engine::Transform* own = transform();
    // The target starts at the present rotation, so the ring rests until the first Turn.
    targetRotation = own->rotation();
    baseHeight = own->position().y;
    items.clear();
    for (int i = 0; i < own->childCount(); ++i) items.push_back(own->GetChild(i));
    itemCount = static_cast<int32_t>(items.size());
    // Leaves before the divisions by the count.
    if (itemCount == 0) return;
    stepAngle = 360.f / static_cast<float>(itemCount);
    for (int32_t i = 0; i < itemCount; ++i) {
        // Spaces the items evenly on a circle, starting at -z: with 4 items and radius 40, item 0
        // is at z -40 and item 1 at x 40.
        const float a = 2.f * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(itemCount);
        items[static_cast<size_t>(i)]->setPosition(
            engine::Vector3(std::sin(a) * radius, baseHeight, -std::cos(a) * radius));
    }
}

void EffectCarousel::Update() {
    engine::Transform* own = transform();
    // Covers a share of the remaining angle, so the turn slows as it nears the target: at rate 10
    // a frame of 0.02 seconds covers a fifth.
    own->setRotation(engine::Quaternion::Slerp(own->rotation(), targetRotation, engine::Time::deltaTime() * turnRate));
}

void EffectCarousel::Turn(int32_t direction) {
    if (itemCount <= 0) return;
    currentItem = Wrap(currentItem + direction, itemCount);
    // Builds on the target, not on the rotation reached so far, so quick key presses add up to
    // whole steps. With 6 items each step is 60 degrees.
    targetRotation = targetRotation *
                     engine::Quaternion::AngleAxis(static_cast<float>(direction) * stepAngle, engine::Vector3(0, 1, 0));
}

void EffectShowcase::Start() {
    index = 0;
    if (carousels.empty()) return;
    RefreshLabel();
    for (size_t i = 0; i < carousels.size(); ++i)
        if (engine::IsAlive(carousels[i]))
            carousels[i]->transform()->setPosition(engine::Vector3(0.f, static_cast<float>(i) * spacing, 0.f));
    auto* image = engine::IsAlive(background) ? background->GetComponent<engine::Image>() : nullptr;
    backgroundMaterial = image ? image->material : nullptr;
    if (!backgroundMaterial) return;
    // The palette keeps the material's starting colours for good; currentColours holds the blend
    // that Update writes back.
    for (size_t k = 0; k < palette.size(); ++k) palette[k] = backgroundMaterial->GetColor(colourProperties[k]);
    currentColours = palette;
}

// Handles one action per frame, the first match winning. It indexes carousels unchecked, so the
// list must not be empty; Update sees to that.
void EffectShowcase::HandleKeys() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::A)) {
        if (engine::IsAlive(carousels[static_cast<size_t>(index)])) carousels[static_cast<size_t>(index)]->Turn(-1);
    } else if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::D)) {
        if (engine::IsAlive(carousels[static_cast<size_t>(index)])) carousels[static_cast<size_t>(index)]->Turn(1);
    } else if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::W)) {
        Select(-1);
    } else if (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetKeyDown(KeyCode::S)) {
        Select(1);
    }
}

void EffectShowcase::Update() {
    if (carousels.empty()) return;
    HandleKeys();
    if (!backgroundMaterial) return;
    // Held to 1 at most, so a long frame lands on the target colour instead of overshooting.
    const float t = engine::Mathf::Clamp(engine::Time::deltaTime() * colourBlendSpeed, 0.f, 1.f);
    // Each slot heads for the palette entry shifted by the selection: at index 1, slot 0 takes
    // entry 1 and slot 3 takes entry 0.
    for (size_t k = 0; k < currentColours.size(); ++k)
        currentColours[k] = engine::Color::Lerp(currentColours[k], palette[(static_cast<size_t>(index) + k) % 4], t);
    for (size_t k = 0; k < currentColours.size(); ++k)
        backgroundMaterial->SetColor(colourProperties[k], currentColours[k]);
}

// Changes only the index and the label; the colours and the camera read the index in their own
// updates and glide after it.
void EffectShowcase::Select(int32_t delta) {
    if (carousels.empty()) return;
    index = Wrap(index + delta, static_cast<int32_t>(carousels.size()));
    RefreshLabel();
}

void EffectShowcase::RefreshLabel() {
    if (!engine::IsAlive(label) || carousels.empty()) return;
    EffectCarousel* ring = carousels[static_cast<size_t>(index)];
    if (engine::IsAlive(ring)) label->setText(ring->gameObject()->name());
}

void EffectCycler::Start() {
    if (engine::IsAlive(placeholder)) placeholder->SetActive(false);
    if (engine::Camera* main = engine::Camera::main()) main->fieldOfView = 60.f;
    items = GetComponentsInChildren<engine::Transform>();
    for (engine::Transform* item : items) {
        // The list holds this object's own transform too; switching that off would switch off the
        // cycler itself.
        if (item->gameObject() == gameObject()) continue;
        item->gameObject()->SetActive(false);
        item->setLocalPosition(engine::Vector3());
    }
    // Comes in as the time of a whole round and becomes the time per entry, the own transform
    // included: 10 seconds for it and four effects gives 2 seconds each.
    cycleInterval /= static_cast<float>(items.size());
    StartCoroutine(CycleRoutine());
}

engine::Coroutine EffectCycler::CycleRoutine() {
    const size_t n = items.size();
    size_t i = 0;
    for (;;) {
        // Only the own transform: nothing to show, so each round is a plain wait.
        size_t skipped = 0;
        // Counting the skips ends this search after one pass when no other entry exists.
        while (skipped < n && items[i]->gameObject() == gameObject()) {
            i = (i + 1) % n;
            ++skipped;
        }
        if (skipped == n) {
            // Without this wait the endless loop would never hand control back.
            co_await engine::WaitForSeconds{cycleInterval};
            continue;
        }
        // Held as a reference because the effect may be destroyed during the wait; it is tested
        // again before being switched off.
        engine::Ref<engine::Transform> item(items[i]);
        if (item.get()) item->gameObject()->SetActive(true);
        co_await engine::WaitForSeconds{cycleInterval};
        if (item.get()) item->gameObject()->SetActive(false);
        i = (i + 1) % n;
    }
}

void ShowcaseCameraFollow::Start() {
    if (!engine::IsAlive(followTarget)) return;
    followOffset = transform()->position() - followTarget->position();
    StartCoroutine(BeginFollowing());
}

engine::Coroutine ShowcaseCameraFollow::BeginFollowing() {
    // The offset was measured at start but the target is read a frame later, so a target moved in
    // between takes the camera along.
    co_await engine::NextFrame{};
    if (!engine::IsAlive(followTarget)) co_return;
    transform()->setPosition(followTarget->position() + followOffset);
    // Fixes x and z of the goal; Update replaces only y.
    followGoal = transform()->position();
    following = true;
}

void ShowcaseCameraFollow::Update() {
    if (!following || !engine::IsAlive(showcase)) return;
    // The same product that places the rings: index 2 with spacing 12 gives height 24.
    followGoal.y = static_cast<float>(showcase->CurrentIndex()) * showcase->spacing;
    const float t = engine::Mathf::Clamp(engine::Time::deltaTime() * followRate, 0.f, 1.f);
    transform()->setPosition(engine::Vector3::Lerp(transform()->position(), followGoal, t));
}

// The point looked at lies one unit along world z from wherever the object is, so repeating this
// each frame undoes any turn taken over from a parent.
void LookAlongWorldZ::Update() { transform()->LookAt(transform()->position() + lookDirection); }

void RandomGradientTint::Start() {
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    if (!renderer) return;
    tintMaterial = renderer->material();
    if (!tintMaterial) return;
    tintMaterial->SetFloat(tintAmountProperty, 1.f);
    tintMaterial->SetColor(tintBaseColourProperty, engine::Color(0.5f, 1.f, 0.f, 1.f));
    tintMaterial->SetTexture(tintTextureProperty, tintTexture);
    // The repeating call finds the method by this name, so it is registered first.
    RegisterMessage("Retint", [this] { Retint(); });
    InvokeRepeating("Retint", 0.f, 0.6f);
}

void RandomGradientTint::Retint() {
    if (!tintMaterial) return;
    // Each property draws its own random value, so the three colours come from independent places
    // on the gradient.
    for (std::string_view property : tintColourProperties)
        tintMaterial->SetColor(property, gradient.Evaluate(engine::Random::value()));
}

} // namespace lh
