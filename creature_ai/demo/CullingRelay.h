// Switches its creature's AI off and on with the visibility of the renderer it sits on.
#pragma once

#include <string_view>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/render/RendererVisibility.h"

namespace lh::creatures {

class CreatureAiSystem;

class CullingRelay : public engine::MonoBehaviour, public engine::VisibilityReceiver {
public:
    engine::Ref<CreatureAiSystem> relaySystem; // set by the creature set-up
    bool armed = false;

    // The operation the start arms the relay with, 1 s after the AI went off.
    static constexpr std::string_view ArmCallName = "SetArmed";

    void Awake() override;
    void Start() override { BeginCulling(); }
    void OnBecameInvisible() override { DisableAi(); }
    void OnBecameVisible() override { EnableIfArmed(); }
    void OnWillRenderObject() override { EnableIfInactive(); }

    // The AI off until the renderer is seen; armed 1 s later.
    void BeginCulling();
    void SetArmed() { armed = true; }
    void DisableAi();
    void EnableIfInactive();
    // Nothing before the relay is armed.
    void EnableIfArmed();
};

} // namespace lh::creatures
