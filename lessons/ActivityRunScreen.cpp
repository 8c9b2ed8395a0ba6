// The activity run screen.
#include "lessons/ActivityRunScreen.h"

#include "core/SceneTransitionHub.h"
#include "core/SessionEventLog.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/log/Debug.h"

namespace lh {

namespace {
void SetShown(const engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
void Play(const engine::Ref<engine::AudioSource>& source) {
    if (engine::AudioSource* s = source.get()) s->Play();
}
// Every answer is passed to EndStep, but only a right one begins a new step.
void LogStep(bool correct) {
    SessionEventLog::EndStep(correct);
    if (correct) SessionEventLog::BeginStep();
}
} // namespace

// Subscribes to the same events in two rounds, first the log and then the screen, and relies on
// handlers running in that order. A restart click therefore begins a session before StartActivity
// runs, and Finished ends the session before OnFinished swaps the objects. Keep the rounds apart
// when adding handlers.
void ActivityRunScreen::Start() {
    ButtonActionRelay* start = StartRelay.get();
    ButtonActionRelay* restart = RestartRelay.get();
    ActivityScreen* activity = Activity.get();
    if (start) start->Clicked.Add(engine::Action<>(&SessionEventLog::BeginSession));
    if (activity) {
        activity->Answered.Add(engine::Action<bool>(&LogStep));
        activity->Finished.Add(engine::Action<>(&SessionEventLog::EndSession));
    }
    if (restart) restart->Clicked.Add(engine::Action<>(&SessionEventLog::BeginSession));
    if (start) start->Clicked.Add(engine::Action<>(this, &ActivityRunScreen::StartActivity));
    if (activity) {
        activity->Answered.Add(engine::Action<bool>(this, &ActivityRunScreen::PlayAnswerSound));
        activity->Finished.Add(engine::Action<>(this, &ActivityRunScreen::OnFinished));
    }
    if (restart) restart->Clicked.Add(engine::Action<>(this, &ActivityRunScreen::StartActivity));
    // Brings up the launcher's back button, which the launcher hid in its own Start.
    SetLauncherControlsVisible(true);
}

void ActivityRunScreen::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) SceneTransitionHub::ExitContentScene();
}

void ActivityRunScreen::SetLauncherControlsVisible(bool visible) {
    ActivityLauncher* launcher = ActivityLauncher::Instance.get();
    // Without a launcher the activity still runs; only the buttons are left alone.
    if (!launcher) {
        engine::Debug::LogWarning(NoLauncherLog);
        return;
    }
    launcher->SetControlsVisible(visible);
}

// Serves both start and restart. The start relay is hidden here and not shown again by this class,
// so later runs begin from the restart relay.
void ActivityRunScreen::StartActivity() {
    SetShown(HudObject.get(), true);
    SetShown(StartRelay.get(), false);
    // Activated before Begin, because a pass may start coroutines and an inactive object cannot
    // run them.
    SetShown(Activity.get(), true);
    SetShown(RestartRelay.get(), false);
    if (ActivityScreen* activity = Activity.get()) activity->Begin();
    Play(StartSound);
    SetLauncherControlsVisible(false);
}

void ActivityRunScreen::PlayAnswerSound(bool correct) { Play(correct ? CorrectSound : WrongSound); }

// Swaps the activity for the restart relay and gives the launcher's buttons back, so leaving is
// possible between runs.
void ActivityRunScreen::OnFinished() {
    SetShown(Activity.get(), false);
    SetShown(RestartRelay.get(), true);
    Play(EndSound);
    SetLauncherControlsVisible(true);
}

} // namespace lh
