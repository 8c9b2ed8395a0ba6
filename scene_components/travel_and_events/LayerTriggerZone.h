// A pickup or checkpoint zone: an object of the chosen layers entering it switches an object on,
// plays a sound, is counted by its collector and may make the zone disappear.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ITriggerReceiver.h"
#include "platform/physics/LayerMask.h"

namespace lh {

class LayerTriggerZone : public engine::MonoBehaviour, public engine::ITriggerReceiver {
public:
    engine::Ref<engine::Collider> triggerCollider; // taken from this object when it wakes
    engine::LayerMask layers;
    engine::Ref<engine::GameObject> activateOnEnter;
    std::shared_ptr<engine::AudioClip> enterClip; // played once through the zone's own AudioSource
    bool deactivateOnEnter = false;

    // Whether the layer of the other collider's object is in `layers`.
    static bool Accepts(engine::LayerMask layers, const engine::Collider* other);

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    virtual void OnEntered(engine::Collider* other);
};

// Takes the collider of `owner`'s object and makes it a trigger; a warning when there is none.
engine::Collider* TakeTriggerCollider(engine::MonoBehaviour& owner);

} // namespace lh
