// The combat-text service: its start, the two create operations and the animations of the texts.
#include "creature_ai/behaviour/CombatTextManager.h"

#include <cmath>
#include <string>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CombatTextSettings.h"
#include "creature_ai/events_and_effects/PrefabPool.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/object/Prefab.h"
#include "platform/object/Resources.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"

namespace lh::creatures {

// Shows numbers over points in the world, each moved by its own coroutine until it goes back to
// the pool. Start has to load the prefab and the settings first; until then a create call just
// logs an error. Both create calls choose a pair of colours and hand over to Create, which takes a
// text from the pool, fills it in and starts the animation for the current style. The styles share
// one loop, Animate, which works out a world point per frame and projects it to the screen. That
// loop reads the shared settings as it runs, so a changed height reaches texts already showing.
void CombatTextManager::Awake() { Instance = this; }

void CombatTextManager::Start() {
    textPrefab = engine::Resources::Load<engine::Prefab>(CreatureTexts::CombatTextPrefabResource);
    // The second load, as a plain Object, tells a resource of the wrong kind from one that is
    // absent. Only the wrong kind logs and stops here; an absent prefab lets the rest of the
    // set-up go on.
    if (!textPrefab && engine::Resources::Load<engine::Object>(CreatureTexts::CombatTextPrefabResource)) {
        engine::Debug::LogError(std::string(CreatureTexts::MissingCombatTextLog) +
                                std::string(CreatureTexts::CombatTextPrefabResource));
        return;
    }
    // Returning here leaves the settings unloaded, so the create calls keep refusing until Start
    // runs again with a canvas.
    if (!textCanvas) {
        engine::Debug::LogError(std::string(CreatureTexts::NoTextCanvasLog));
        return;
    }
    engine::Transform* canvas = textCanvas->transform();
    // A canvas without children gives no container; Create then leaves the text under the parent
    // it was spawned with.
    textContainer = canvas->childCount() > 0 ? canvas->GetChild(0) : nullptr;
    settings = engine::Resources::Load<CombatTextSettings>(CreatureTexts::CombatTextSettingsResource);
    if (!settings && engine::Resources::Load<engine::Object>(CreatureTexts::CombatTextSettingsResource))
        engine::Debug::LogError(std::string(CreatureTexts::MissingCombatTextLog) +
                                std::string(CreatureTexts::CombatTextSettingsResource));
}

} // namespace lh::creatures

namespace lh::creatures {

namespace {

// How each style moves: the spread of its sideways offset, the speed of its clock, its end on that
// clock and how fast it fades.
struct StyleShape {
    float offsetMin, offsetMax;
    // Lifetime in seconds is end / rate: Rise lasts 1.5 / 0.75 = 2 s, Toss and Pop 1 / 0.5 = 2 s,
    // Static and Arc 1.5 s.
    float rate;
    float end;
    // Alpha lost per second of frame time, not per unit of the style's clock.
    float fade;
};

StyleShape ShapeOf(CombatTextStyle style) {
    switch (style) {
    case CombatTextStyle::Rise: return {-0.8f, 0.9f, 0.75f, 1.5f, 1.5f};
    case CombatTextStyle::Toss:
    case CombatTextStyle::Pop: return {-2.f, 2.1f, 0.5f, 1.f, 2.f};
    case CombatTextStyle::Static: return {-1.f, 1.1f, 1.f, 1.5f, 2.f};
    case CombatTextStyle::Arc: break;
    }
    return {-0.8f, 0.6f, 1.f, 1.5f, 2.f};
}

} // namespace

void CombatTextManager::CreateCombatText(int32_t amount, engine::Vector3 position, bool critical, bool healing) {
    if (!settings || !textPrefab) {
        engine::Debug::LogError(NotReadyLog);
        return;
    }
    // The false marks this as no player hit, so neither that prefix nor that colour can apply.
    Create(amount, position, critical, healing, false, settings->creatureCritColor, settings->creatureTextColor);
}

void CombatTextManager::CreateCombatTextAtPosition(int32_t amount, engine::Vector3 position, bool critical,
                                                   bool healing, bool playerHit) {
    if (!settings || !textPrefab) {
        engine::Debug::LogError(NotReadyLog);
        return;
    }
    if (settings->combatTextTargets == 2 && playerHit) return;
    Create(amount, position, critical, healing, playerHit, settings->critColor, settings->textColor);
}

void CombatTextManager::Create(int32_t amount, engine::Vector3 position, bool critical, bool healing, bool playerHit,
                               engine::Color critColor, engine::Color normalColor) {
    const CombatTextSettings& s = *settings;
    if (s.showCombatText != 0) return;
    // Must be set before the switch below, and before AnimateToss, which reads it to tell style 2
    // from style 3.
    currentStyle = s.animationStyle;
    engine::GameObject* spawned =
        PrefabPool::Spawn(textPrefab, position + engine::Vector3::up(), engine::Quaternion::identity());
    if (!spawned) return;
    if (textContainer) spawned->transform()->SetParent(textContainer.get(), true);
    // The spawn point is a world position, while the animation places the text in screen
    // coordinates, so it waits at the origin until its first step.
    spawned->transform()->setPosition(engine::Vector3::zero());
    engine::Text* text = spawned->GetComponent<engine::Text>();
    if (!text) {
        engine::Debug::LogError(NoTextComponentLog);
        PrefabPool::Despawn(spawned);
        return;
    }
    // A pooled text can still carry the string and popped size of its last use, so text, font and
    // size are all written again.
    text->setText(std::to_string(amount));
    text->font = s.font;
    text->fontSize = s.fontSize;
    if (engine::Shadow* shadow = spawned->GetComponent<engine::Shadow>()) {
        // Values other than 0 and 1 leave the shadow as the prefab or the last use had it.
        if (s.useOutline == 0) shadow->setEnabled(true);
        else if (s.useOutline == 1) shadow->setEnabled(false);
    }
    engine::Ref<engine::Text> ref(text);
    switch (currentStyle) {
    case 0: StartCoroutine(AnimateArc(ref, critColor, normalColor, position, critical, healing, playerHit)); return;
    case 1: StartCoroutine(AnimateRise(ref, critColor, normalColor, position, critical, healing, playerHit)); return;
    case 2:
    case 3: StartCoroutine(AnimateToss(ref, critColor, normalColor, position, critical, healing, playerHit)); return;
    case 4: StartCoroutine(AnimateStatic(ref, critColor, normalColor, position, critical, healing, playerHit)); return;
    default:
        // Left alone the text would stay at the origin, out of its pool, for good.
        engine::Debug::LogWarning(std::string(UnknownStyleLog) + std::to_string(currentStyle));
        StartCoroutine(AnimateArc(ref, critColor, normalColor, position, critical, healing, playerHit));
    }
}

engine::Coroutine CombatTextManager::AnimateArc(engine::Ref<engine::Text> text, engine::Color critColor,
                                                engine::Color normalColor, engine::Vector3 position, bool critical,
                                                bool healing, bool playerHit) {
    return Animate(CombatTextStyle::Arc, text, critColor, normalColor, position, critical, healing, playerHit);
}

engine::Coroutine CombatTextManager::AnimateRise(engine::Ref<engine::Text> text, engine::Color critColor,
                                                 engine::Color normalColor, engine::Vector3 position, bool critical,
                                                 bool healing, bool playerHit) {
    return Animate(CombatTextStyle::Rise, text, critColor, normalColor, position, critical, healing, playerHit);
}

engine::Coroutine CombatTextManager::AnimateToss(engine::Ref<engine::Text> text, engine::Color critColor,
                                                 engine::Color normalColor, engine::Vector3 position, bool critical,
                                                 bool healing, bool playerHit) {
    // Read when the animation is started, so a later change of currentStyle does not alter a text
    // already moving.
    const auto style = currentStyle == 3 ? CombatTextStyle::Pop : CombatTextStyle::Toss;
    return Animate(style, text, critColor, normalColor, position, critical, healing, playerHit);
}

engine::Coroutine CombatTextManager::AnimateStatic(engine::Ref<engine::Text> text, engine::Color critColor,
                                                   engine::Color normalColor, engine::Vector3 position, bool critical,
                                                   bool healing, bool playerHit) {
    return Animate(CombatTextStyle::Static, text, critColor, normalColor, position, critical, healing, playerHit);
}

engine::Coroutine CombatTextManager::Animate(CombatTextStyle style, engine::Ref<engine::Text> text,
                                             engine::Color critColor, engine::Color normalColor,
                                             engine::Vector3 position, bool critical, bool healing, bool playerHit) {
    using engine::Mathf;
    // This copy of the pointer keeps the settings alive across the suspensions, even if Start
    // replaces the manager's own pointer meanwhile.
    std::shared_ptr<CombatTextSettings> look = settings;
    if (!text || !look) co_return;
    engine::Color color = critical ? critColor : normalColor;
    // Later rules win: healing overrides the critical colour, a player hit overrides healing, and
    // a critical player hit goes back to critColor. A heal of 25 reads "+25", a player hit of 12
    // reads "-12".
    if (healing) {
        color = look->healColor;
        text->setText(std::string(HealPrefix) + text->text());
    }
    if (playerHit) {
        color = look->playerHitColor;
        text->setText(std::string(PlayerHitPrefix) + text->text());
        if (critical) color = critColor;
    }
    // Writing the whole colour also restores the alpha that an earlier fade took from a pooled
    // text.
    text->color = color;
    const StyleShape shape = ShapeOf(style);
    // Drawn once per text and rounded to tenths, so 0.437 becomes 0.4 and the text keeps one
    // sideways offset for life.
    const float r = Mathf::Round(engine::Random::Range(shape.offsetMin, shape.offsetMax) * 10.f) / 10.f;
    float t = 0.f, k = 1.f, fadeTime = 0.f, grow = 0.f, shrink = 0.f;
    while (engine::Text* label = text.get()) {
        // Tested before the clock moves, so the frame that crosses the end is still drawn and the
        // text is returned on the next one.
        if (t >= shape.end) {
            PrefabPool::Despawn(label->gameObject());
            co_return;
        }
        const float dt = engine::Time::deltaTime();
        t += dt * shape.rate;
        // k falls from 1 and freezes at the first value not above 0.5. With 0.02 s frames t grows
        // by 0.01: at 0.12 k is 0.52, at 0.13 it is 0.48 and stays there.
        if ((style == CombatTextStyle::Toss || style == CombatTextStyle::Pop) && k > 0.5f) k = 1.f - 4.f * t;
        const engine::Vector3 p = position;
        const float h = look->textHeight;
        const float hr = Mathf::Round(h * 10.f) / 10.f;
        engine::Vector3 w;
        switch (style) {
        // Drifts left while the sine lifts it one unit at t = 0.5, brings it back at t = 1 and
        // takes it one unit below at t = 1.5.
        case CombatTextStyle::Arc: w = {p.x - r - t, p.y + std::sin((1.f - t) * Mathf::PI) + h / 2.f, p.z}; break;
        case CombatTextStyle::Rise: w = {p.x + r, p.y + t * h, p.z}; break;
        case CombatTextStyle::Toss:
            // With a height of 1.75, hr is 1.8: the text starts about 0.05 above the point, and
            // the falling k lifts it quickly before the sine carries it over.
            w = {p.x + r * Mathf::Clamp01(t), p.y + std::sin(t * Mathf::PI) - k * h + hr, p.z};
            break;
        case CombatTextStyle::Pop:
            // Both offsets depend on k and not on t, so the text stands still once k freezes, and
            // only fades from then on.
            w = {p.x + r * Mathf::Clamp01(1.f - k), p.y + std::sin(hr * Mathf::PI + k) - k * h + hr, p.z};
            break;
        case CombatTextStyle::Static: w = {p.x + r, p.y + hr - 0.5f, p.z}; break;
        }
        engine::Camera* camera = engine::Camera::main();
        if (!camera) {
            engine::Debug::LogError(NoCameraLog);
            PrefabPool::Despawn(label->gameObject());
            co_return;
        }
        // Projected anew each frame, so the text stays over its world point when the camera moves.
        const engine::Vector3 screen = camera->WorldToScreenPoint(w);
        if (look->fontPop == 0) {
            const float boost = static_cast<float>(look->fontSizeBoost);
            // Growth is full after 0.125 s, giving 20 + 6 = 26 with the default sizes. The cast
            // drops fractions, and past t = 0.3 the size is left alone.
            if (t <= 0.15f) {
                grow += dt * 8.f;
                label->fontSize = static_cast<int>(static_cast<float>(look->fontSize) + boost * Mathf::Clamp01(grow));
            } else if (t <= 0.3f) {
                shrink += dt * 6.f;
                label->fontSize =
                    static_cast<int>(static_cast<float>(look->fontSize) + boost * (1.f - Mathf::Clamp01(shrink)));
            }
        }
        if (t > 0.5f) {
            // Counts seconds from the middle of the clock: Toss loses 2 per second, so it is
            // transparent after 0.5 s, at about t = 0.75.
            fadeTime += dt;
            label->color.a = 1.f - shape.fade * fadeTime;
        }
        label->transform()->setPosition({screen.x, screen.y, 0.f});
        co_await engine::NextFrame{};
    }
}

} // namespace lh::creatures
