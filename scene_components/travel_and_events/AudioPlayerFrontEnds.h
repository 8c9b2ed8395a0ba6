// The cooldown audio player's front-ends: collision and trigger messages filtered by layer, two
// engine messages, and the layer-fixing sound trigger.
#pragma once

#include <string_view>

#include "platform/physics/Collision.h"
#include "platform/physics/ICollisionReceiver.h"
#include "platform/physics/ITriggerReceiver.h"
#include "platform/physics/LayerMask.h"
#include "scene_components/travel_and_events/CooldownAudioPlayer.h"

namespace engine {
class Collider;
class GameObject;
} // namespace engine

namespace lh {

// Plays when the other object's layer is in `layers`.
class CollisionAudioPlayer : public CooldownAudioPlayer, public engine::ICollisionReceiver {
public:
    engine::LayerMask layers;

protected:
    void Answer(const engine::Collision& collision);
};

class CollisionEnterAudioPlayer : public CollisionAudioPlayer {
public:
    void OnCollisionEnter(const engine::Collision& c) override { Answer(c); }
};
class CollisionStayAudioPlayer : public CollisionAudioPlayer {
public:
    void OnCollisionStay(const engine::Collision& c) override { Answer(c); }
};
class CollisionExitAudioPlayer : public CollisionAudioPlayer {
public:
    void OnCollisionExit(const engine::Collision& c) override { Answer(c); }
};

class TriggerAudioPlayer : public CooldownAudioPlayer, public engine::ITriggerReceiver {
public:
    engine::LayerMask layers;

protected:
    void Answer(engine::Collider* other);
};

class TriggerEnterAudioPlayer : public TriggerAudioPlayer {
public:
    void OnTriggerEnter(engine::Collider* other) override { Answer(other); }
};
class TriggerStayAudioPlayer : public TriggerAudioPlayer {
public:
    void OnTriggerStay(engine::Collider* other) override { Answer(other); }
};
class TriggerExitAudioPlayer : public TriggerAudioPlayer {
public:
    void OnTriggerExit(engine::Collider* other) override { Answer(other); }
};

// Plays at an engine message, without a test.
class MessageAudioPlayer : public CooldownAudioPlayer {};

class EnableMessageAudioPlayer : public MessageAudioPlayer {
public:
    void OnEnable() override { Play(); }
};
class DisableMessageAudioPlayer : public MessageAudioPlayer {
public:
    void OnDisable() override { Play(); }
};

// A sound trigger that, when it wakes, moves its object from layer A to layer B and makes its
// collider a trigger.
class LayerNameSetter : public CooldownAudioPlayer {
public:
    static constexpr std::string_view FromLayerName = "Default";
    static constexpr std::string_view ToLayerName = "Ignore Raycast";

    void Awake() override;
};

bool LayerInMask(engine::LayerMask mask, const engine::GameObject* go);

} // namespace lh
