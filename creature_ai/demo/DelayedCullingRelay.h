// As the culling relay, switching the AI off only after a delay of invisibility and only while the
// creature is idle.
#pragma once

#include <string_view>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/render/RendererVisibility.h"

namespace lh::creatures {

class CreatureAiSystem;

class DelayedCullingRelay : public engine::MonoBehaviour, public engine::VisibilityReceiver {
public:
    engine::Ref<CreatureAiSystem> relaySystem;
    float disableDelay = 0.f;
    bool armed = false;

    static constexpr std::string_view ArmCallName = "SetArmed";
    static constexpr std::string_view DisableCallName = "DisableIfIdle";

    void Awake() override;
    void Start() override { BeginCulling(); }
    void OnBecameInvisible() override { ScheduleDisable(); }
    void OnBecameVisible() override { CancelAndEnable(); }
    void OnWillRenderObject() override { EnableIfInactive(); }

    // disableDelay from the creature's cullingDelaySeconds; the AI off until seen; armed 1 s later.
    void BeginCulling();
    void SetArmed() { armed = true; }
    void EnableIfInactive();
    // DisableIfIdle after disableDelay.
    void ScheduleDisable();
    // Off only without a target, a walk home or a leader to follow.
    void DisableIfIdle();
    // Once armed: the pending disable dropped, the AI on.
    void CancelAndEnable();
};

} // namespace lh::creatures
