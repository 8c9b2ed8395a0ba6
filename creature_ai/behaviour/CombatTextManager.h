// The scene's combat-text service: floating damage, critical and healing numbers.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "creature_ai/core/CreatureEnums.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace engine {
class Prefab;
class Text;
class Transform;
} // namespace engine

namespace lh::creatures {

class CombatTextSettings;

class CombatTextManager : public engine::MonoBehaviour {
public:
    static constexpr std::string_view HealPrefix = "+";
    static constexpr std::string_view PlayerHitPrefix = "-";
    static constexpr std::string_view NotReadyLog = "Combat text: the text prefab or the settings are missing.";
    static constexpr std::string_view NoTextComponentLog = "Combat text: the text prefab has no Text.";
    static constexpr std::string_view NoCameraLog = "Combat text: no main camera to place the text.";
    static constexpr std::string_view UnknownStyleLog = "Combat text: unknown animation style, shown as Arc: ";

    std::shared_ptr<engine::Prefab> textPrefab;
    int32_t currentStyle = 0;
    engine::Ref<engine::GameObject> textCanvas; // given by the creature set-up
    std::shared_ptr<CombatTextSettings> settings;
    engine::Ref<engine::Transform> textContainer;

    void Awake() override;
    // Loads the text prefab and the settings; the creature set-up runs it again once it has given
    // the manager its canvas. A resource of the wrong kind, or no canvas, stops it with an error.
    void Start() override;

    // A number over a creature, in the creature colours; healing shows green with its prefix.
    void CreateCombatText(int32_t amount, engine::Vector3 position, bool critical, bool healing);
    // A number over any other target; a player hit carries its prefix and colour.
    void CreateCombatTextAtPosition(int32_t amount, engine::Vector3 position, bool critical, bool healing,
                                    bool playerHit);

    // The four animations: each moves the text in the world, projects it with the main camera, pops
    // its font, fades it and returns it to the pool. Toss serves styles 2 and 3, by the style at start.
    engine::Coroutine AnimateArc(engine::Ref<engine::Text> text, engine::Color critColor, engine::Color normalColor,
                                 engine::Vector3 position, bool critical, bool healing, bool playerHit);
    engine::Coroutine AnimateRise(engine::Ref<engine::Text> text, engine::Color critColor, engine::Color normalColor,
                                  engine::Vector3 position, bool critical, bool healing, bool playerHit);
    engine::Coroutine AnimateToss(engine::Ref<engine::Text> text, engine::Color critColor, engine::Color normalColor,
                                  engine::Vector3 position, bool critical, bool healing, bool playerHit);
    engine::Coroutine AnimateStatic(engine::Ref<engine::Text> text, engine::Color critColor, engine::Color normalColor,
                                    engine::Vector3 position, bool critical, bool healing, bool playerHit);

    // The last manager that woke up; scene-local.
    static inline engine::Ref<CombatTextManager> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

private:
    void Create(int32_t amount, engine::Vector3 position, bool critical, bool healing, bool playerHit,
                engine::Color critColor, engine::Color normalColor);
    engine::Coroutine Animate(CombatTextStyle style, engine::Ref<engine::Text> text, engine::Color critColor,
                              engine::Color normalColor, engine::Vector3 position, bool critical, bool healing,
                              bool playerHit);
};

} // namespace lh::creatures
