// The scene's combat-text service: floating damage, critical and healing numbers.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace engine {
class Prefab;
class Transform;
} // namespace engine

namespace lh::creatures {

class CombatTextSettings;

class CombatTextManager : public engine::MonoBehaviour {
public:
    std::shared_ptr<engine::Prefab> textPrefab;
    int32_t currentStyle = 0;
    engine::Ref<engine::GameObject> textCanvas; // given by the creature set-up
    std::shared_ptr<CombatTextSettings> settings;
    engine::Ref<engine::Transform> textContainer;

    void Awake() override;
    // Loads the text prefab and the settings; the creature set-up runs it again once it has given
    // the manager its canvas. A resource of the wrong kind, or no canvas, stops it with an error.
    void Start() override;

    // The last manager that woke up; scene-local.
    static inline engine::Ref<CombatTextManager> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};
};

} // namespace lh::creatures
