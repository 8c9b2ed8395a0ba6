// The health bar: camera lookup, fill refresh, the per-frame turn and scale, and the fades.
#include "creature_ai/behaviour/WorldHealthBar.h"

#include "creature_ai/core/CreatureAiSystem.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace lh::creatures {

void WorldHealthBar::Awake() {
    // InvokeRepeating in Start finds the method by this name, so the registration has to come
    // first.
    RegisterMessage(std::string(RefreshFillCall), [this] { RefreshFill(); });
}

void WorldHealthBar::Start() {
    if (!sceneCamera) {
        engine::GameObject* found = engine::GameObject::FindGameObjectWithTag(cameraTag);
        engine::Camera* camera = found ? found->GetComponent<engine::Camera>() : nullptr;
        if (!camera) {
            engine::Debug::LogError(std::string(NoCameraLog) + cameraTag);
            // Leaving here also skips the repeating refresh, so this bar neither looks up its
            // parts nor updates its fill by itself, even if a later bar finds the camera.
            return;
        }
        sceneCamera = camera;
    }
    RefreshFill();
    InvokeRepeating(RefreshFillCall, 0.1f, 0.1f);
}

// Works in two stages: calls look up the parts until fillImage is set, and later calls only write
// the fill. The call from Start therefore normally does the lookup, and the first repeat 0.1 s
// later shows the health. Both values are cast before dividing, so 30 of 120 gives 0.25 and not an
// integer 0.
void WorldHealthBar::RefreshFill() {
    if (fillImage) {
        if (CreatureAiSystem* s = owner.get())
            fillImage->setFillAmount(static_cast<float>(s->health) / static_cast<float>(s->maxHealth));
        return;
    }
    canvasGroup = GetComponent<engine::CanvasGroup>();
    const auto part = [this](std::string_view path) -> engine::GameObject* {
        engine::Transform* child = transform()->Find(path);
        if (!child) engine::Debug::LogError(std::string(MissingPartLog) + std::string(path));
        return child ? child->gameObject() : nullptr;
    };
    // The fill comes first because fillImage decides whether the lookup runs again. A missing fill
    // is searched for and logged on each refresh, whereas a missing label is logged once and stays
    // empty after the fill is found.
    engine::GameObject* fill = part(FillPath);
    if (!fill) return;
    fillImage = fill->GetComponent<engine::Image>();
    engine::GameObject* name = part(LabelPath);
    if (!name) return;
    label = name->GetComponent<engine::Text>();
    engine::GameObject* title = part(SubLabelPath);
    if (!title) return;
    subLabel = title->GetComponent<engine::Text>();
}

void WorldHealthBar::Update() {
    engine::Camera* camera = sceneCamera.get();
    if (!camera || !fillImage || !barCanvas) return;
    engine::Transform* canvas = barCanvas->transform();
    const engine::Quaternion q = camera->transform()->rotation();
    if (engine::Transform* root = canvas->parent())
        root->LookAt(root->position() + q * engine::Vector3::forward(), q * engine::Vector3::up());
    const float d = engine::Vector3::Distance(camera->transform()->position(), transform()->position());
    // Without an owner the limit is 16. At distance 10 the scale is 0.85; at 30 with a limit of 16
    // it stops at 1.36, so a distant bar shrinks on screen.
    const float limit = owner ? static_cast<float>(owner->healthBarScaleLimit) : 16.f;
    const float s = 0.085f * (d < limit ? d : limit);
    canvas->setLocalScale({s, s, s});
}

void WorldHealthBar::FadeOut() {
    if (gameObject()->activeInHierarchy()) StartCoroutine(FadeTo(0.f, 1.5f));
}

void WorldHealthBar::SetAlpha(float alpha) {
    if (canvasGroup) canvasGroup->setAlpha(alpha);
    for (engine::Text* text : {label.get(), subLabel.get()})
        if (text) text->color.a = alpha;
}

engine::Coroutine WorldHealthBar::FadeTo(float targetAlpha, float duration) {
    // The repeating refresh can be up to 0.1 s behind, so the fill is brought up to date before
    // the fade begins.
    if (fillImage && owner)
        fillImage->setFillAmount(static_cast<float>(owner->health) / static_cast<float>(owner->maxHealth));
    if (!canvasGroup) co_return;
    const float start = canvasGroup->alpha();
    float p = 0.f;
    while (p < 1.f) {
        // Checked again on each pass because the group can disappear while the coroutine waits for
        // the next frame.
        if (!canvasGroup) co_return;
        SetAlpha(start + (targetAlpha - start) * engine::Mathf::Clamp01(p));
        // A fade from 1 to 0 over 1.5 s gets here at p = 0.92, after about 1.38 s, and switches
        // the object off before full transparency.
        if (canvasGroup->alpha() <= 0.08f) {
            gameObject()->SetActive(false);
            co_return;
        }
        co_await engine::NextFrame{};
        p += engine::Time::deltaTime() / duration;
    }
}

// Restores alpha only: a bar that the fade has switched off must be activated separately, and a
// fade still running overwrites this value on its next frame.
void WorldHealthBar::ShowOpaque() {
    if (canvasGroup) SetAlpha(1.f);
}

} // namespace lh::creatures
