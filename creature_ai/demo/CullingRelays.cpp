// The two visibility culling relays: the renderer's visibility switches its creature's AI.
#include <string>

#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/demo/CullingRelay.h"
#include "creature_ai/demo/DelayedCullingRelay.h"
#include "platform/object/GameObject.h"
#include "platform/render/Renderer.h"

namespace lh::creatures {

namespace {

// The relay hears of its renderer only once the renderer is watched.
void WatchOwnRenderer(engine::MonoBehaviour& relay) {
    if (auto* renderer = relay.GetComponent<engine::Renderer>()) engine::RendererVisibility::Watch(*renderer);
}

} // namespace

void CullingRelay::Awake() {
    // BeginCulling later asks Invoke for this name, so it is registered in Awake, which runs
    // before Start.
    RegisterMessage(std::string(ArmCallName), [this] { SetArmed(); });
    WatchOwnRenderer(*this);
}

void CullingRelay::BeginCulling() {
    if (relaySystem) relaySystem->DisableComponents();
    Invoke(ArmCallName, 1.f);
}

void CullingRelay::DisableAi() {
    if (relaySystem) relaySystem->DisableComponents();
}

// Runs from OnWillRenderObject and does not look at armed, so a creature drawn within the first
// second is switched on before the relay is armed. The state test skips the call while
// aiEnabledState is not 0.
void CullingRelay::EnableIfInactive() {
    if (relaySystem && relaySystem->aiEnabledState == 0) relaySystem->EnableComponents();
}

void CullingRelay::EnableIfArmed() {
    if (armed && relaySystem) relaySystem->EnableComponents();
}

void DelayedCullingRelay::Awake() {
    RegisterMessage(std::string(ArmCallName), [this] { SetArmed(); });
    RegisterMessage(std::string(DisableCallName), [this] { DisableIfIdle(); });
    WatchOwnRenderer(*this);
}

void DelayedCullingRelay::BeginCulling() {
    if (relaySystem) {
        // Read once at the start: a later change of cullingDelaySeconds does not reach this relay.
        disableDelay = static_cast<float>(relaySystem->cullingDelaySeconds);
        relaySystem->DisableComponents();
    }
    Invoke(ArmCallName, 1.f);
}

void DelayedCullingRelay::EnableIfInactive() {
    if (relaySystem && relaySystem->aiEnabledState == 0) relaySystem->EnableComponents();
}

void DelayedCullingRelay::ScheduleDisable() { Invoke(DisableCallName, disableDelay); }

// The conditions are tested when the delay runs out, not when it was scheduled. A creature busy at
// that moment stays on until a later ScheduleDisable.
void DelayedCullingRelay::DisableIfIdle() {
    CreatureAiSystem* s = relaySystem.get();
    if (s && !s->currentTarget && !s->returningToStart && s->behaviourKind != BehaviourKind::Companion)
        s->DisableComponents();
}

void DelayedCullingRelay::CancelAndEnable() {
    if (!armed) return;
    // Without a name this drops every pending call of the relay. The arming call is not lost,
    // since armed shows that it has already run.
    CancelInvoke();
    if (relaySystem) relaySystem->EnableComponents();
}

} // namespace lh::creatures
