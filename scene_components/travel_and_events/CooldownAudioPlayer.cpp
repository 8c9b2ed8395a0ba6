// The gated play.
#include "scene_components/travel_and_events/CooldownAudioPlayer.h"

#include <string>

#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Time.h"
#include "scene_components/travel_and_events/EventIdDispatcher.h"

namespace lh {

void CooldownAudioPlayer::Awake() { TakeDispatcher(); }

void CooldownAudioPlayer::TakeDispatcher() { dispatcher = GetComponent<EventIdDispatcher>(); }

void CooldownAudioPlayer::Play() {
    if (once && hasPlayed) return;
    const float now = engine::Time::time();
    // With a cooldown of 1 and a last play at 10, a call at 10.5 is refused and one at 11 passes.
    if (cooldown > now - lastPlayTime) return;
    // Recorded before Raise, which calls listeners at once: one that calls Play again is stopped
    // by the once flag or a positive cooldown.
    hasPlayed = true;
    lastPlayTime = now;
    if (EventIdDispatcher* d = dispatcher.get()) {
        d->Raise(eventId);
    } else if (!reportedMissing_) {
        reportedMissing_ = true;
        engine::Debug::LogError(std::string(NoDispatcherError) + gameObject()->name());
    }
    if (engine::AudioSource* source = audioSource.get()) source->PlayDelayed(playDelay);
}

// A quarter second after a play this gives 0.75.
float CooldownAudioPlayer::Recency() const { return 1.f - engine::Mathf::Clamp01(engine::Time::time() - lastPlayTime); }

} // namespace lh
