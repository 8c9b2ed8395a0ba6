// The layer-filtered zone and its effects on entry.
#include "scene_components/travel_and_events/LayerTriggerZone.h"

#include "platform/audio/AudioSource.h"
#include "platform/log/Debug.h"
#include "scene_components/travel_and_events/TriggerZoneCollector.h"

namespace lh {

// Null tells the caller that no collider was found; Awake then stores null.
engine::Collider* TakeTriggerCollider(engine::MonoBehaviour& owner) {
    auto* collider = owner.GetComponent<engine::Collider>();
    if (!collider) {
        engine::Debug::LogWarning("A trigger zone needs a collider on its object: " + owner.gameObject()->name());
        return nullptr;
    }
    collider->isTrigger = true;
    return collider;
}

// Null tests come first because the layer is read through the collider's object.
bool LayerTriggerZone::Accepts(engine::LayerMask layers, const engine::Collider* other) {
    return other && other->gameObject() && layers.Contains(other->gameObject()->layer());
}

void LayerTriggerZone::Awake() { triggerCollider = TakeTriggerCollider(*this); }

void LayerTriggerZone::OnTriggerEnter(engine::Collider* other) {
    if (Accepts(layers, other)) OnEntered(other);
}

// Each effect is optional and independent of the others, so a missing object or clip does not stop
// the later ones.
void LayerTriggerZone::OnEntered(engine::Collider* other) {
    if (activateOnEnter) activateOnEnter->SetActive(true);
    // Without an AudioSource on the zone's object the clip is skipped silently.
    if (enterClip)
        if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(enterClip);
    // The collector is looked up on the collider's own object, not on its parents.
    if (other && other->IsAlive())
        if (auto* collector = other->gameObject()->GetComponent<TriggerZoneCollector>()) collector->Collect(this);
    // Runs last, so the collector is handed the zone before this switches it off.
    if (deactivateOnEnter) gameObject()->SetActive(false);
}

} // namespace lh
