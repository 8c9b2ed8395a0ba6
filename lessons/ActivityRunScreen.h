// Runs one activity inside an activity scene: start and restart, answer and start/end sounds, a
// timing-log record per run and a step per answer, and the launcher's controls hidden meanwhile.
#pragma once

#include "lessons/ActivityLauncher.h"
#include "lessons/ActivityScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/MonoBehaviour.h"

#include <string_view>

namespace lh {

class ActivityRunScreen : public engine::MonoBehaviour {
public:
    static constexpr std::string_view NoLauncherLog =
        "Activity run screen: no activity launcher is running; its controls stay as they are.";

    engine::Ref<ButtonActionRelay> StartRelay;
    // Its object is shown when the activity starts.
    engine::Ref<engine::Component> HudObject;
    engine::Ref<ActivityScreen> Activity;
    // Shown after the end.
    engine::Ref<ButtonActionRelay> RestartRelay;
    engine::Ref<engine::AudioSource> CorrectSound;
    engine::Ref<engine::AudioSource> WrongSound;
    engine::Ref<engine::AudioSource> StartSound;
    engine::Ref<engine::AudioSource> EndSound;

    // The log's subscriptions come before the screen's own, so a click on start opens a record
    // before the activity begins.
    void Start() override;
    // Escape leaves the scene as a content scene of the hub.
    void Update() override;

    void StartActivity();
    void PlayAnswerSound(bool correct);
    void OnFinished();

private:
    void SetLauncherControlsVisible(bool visible);
};

} // namespace lh
