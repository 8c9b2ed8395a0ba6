// A sound player with a once flag and a cooldown that raises its event id on its object's bus
// at every accepted play.
#pragma once

#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "scene_components/travel_and_events/EventId.h"

namespace lh {

class EventIdDispatcher;

class CooldownAudioPlayer : public engine::MonoBehaviour {
public:
    static constexpr std::string_view NoDispatcherError = "A cooldown audio player needs an EventIdDispatcher: ";

    EventId eventId = EventId::None;
    engine::Ref<EventIdDispatcher> dispatcher; // taken from this object when it wakes
    bool once = false;
    float cooldown = 1.f; // the first play waits until Time.time reaches it
    engine::Ref<engine::AudioSource> audioSource;
    float playDelay = 0.f;
    float lastPlayTime = 0.f;
    bool hasPlayed = false;

    void Awake() override;
    // Raises the id, then plays the source delayed; refused inside the cooldown or after a once
    // play. Without a dispatcher one error, and the sound still plays.
    void Play();
    // 1 right after a play, falling to 0 one second later.
    float Recency() const;

protected:
    void TakeDispatcher();

private:
    bool reportedMissing_ = false;
};

} // namespace lh
