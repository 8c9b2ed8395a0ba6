// The hub's flight controls.
#include "lessons/InteractionPrompt.h"

#include "core/AudioManager.h"
#include "core/CoroutineRunner.h"
#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/WorldHelper.h"
#include "lessons/PressRelay.h"
#include "lessons/UserDataStore.h"
#include "platform/object/GameObject.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Time.h"
#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <memory>

namespace lh {

namespace {

// Changes only the vertical part of the velocity, so the avatar keeps its horizontal movement;
// without a player nothing happens.
void SetVerticalSpeed(float speed) {
    if (PlayerController* player = GameManager::CurrentPlayer()) player->Velocity.y = speed;
}

PressRelay* RelayOf(engine::Button* button) { return button ? button->GetComponent<PressRelay>() : nullptr; }

} // namespace

// Climb and sink stay locked until flight is on. They are wired through press and release rather
// than clicks, because the movement lasts as long as the button is held; a button without a
// PressRelay is left unwired.
void InteractionPrompt::Awake() {
    for (engine::Button* button : {UpButton.get(), DownButton.get()})
        if (button) button->setInteractable(false);
    if (ToggleButton) ToggleButton->onClick.AddListener(engine::Action<>(this, &InteractionPrompt::ToggleMode));
    if (PressRelay* up = RelayOf(UpButton.get())) {
        // The lambda reads ClimbSpeed at the moment of the press, so a value changed later still
        // takes effect.
        up->Pressed = engine::Action<>::Bound(this, [this] { Climb(ClimbSpeed); });
        up->Released = engine::Action<>(this, &InteractionPrompt::StopClimb);
    }
    if (PressRelay* down = RelayOf(DownButton.get())) {
        down->Pressed = engine::Action<>::Bound(this, [this] { Climb(-ClimbSpeed); });
        down->Released = engine::Action<>(this, &InteractionPrompt::StopClimb);
    }
    engine::SceneManager::activeSceneChanged().Add(
        engine::Action<engine::Scene, engine::Scene>(this, &InteractionPrompt::OnActiveSceneChanged));
}

void InteractionPrompt::Start() {
    RefreshVisibility();
    // Only a learner without the flag needs to hear the unlock message; OnMessage stops listening
    // once it has arrived.
    if (!IsAvailable())
        GameSignals::Message->AddListener(engine::Action<std::string>(this, &InteractionPrompt::OnMessage));
}

void InteractionPrompt::OnDestroy() {
    // After an in-app restart has destroyed the prompt, no later event may reach it.
    engine::SceneManager::activeSceneChanged().Remove(
        engine::Action<engine::Scene, engine::Scene>(this, &InteractionPrompt::OnActiveSceneChanged));
    GameSignals::Message->RemoveListener(engine::Action<std::string>(this, &InteractionPrompt::OnMessage));
}

void InteractionPrompt::OnActiveSceneChanged(engine::Scene, engine::Scene) {
    // Clearing the fall time and skipping the next 60 updates keeps a drop on arrival in the new
    // scene from switching flight on.
    AirTime = 0.f;
    SettleFrames = 60;
}

bool InteractionPrompt::IsAvailable() const {
    const UserData* data = UserDataStore::Data.get();
    return data && data->IsUnlocked(FlightUnlockFlag);
}

void InteractionPrompt::RefreshVisibility() {
    const bool available = IsAvailable();
    SetButtonsVisible(available);
    // Only its own mode object: the scene's switch may sit on the avatar itself.
    if (FlightMode* flight = Mode.get()) flight->gameObject()->SetActive(available);
}

void InteractionPrompt::OnMessage(std::string message) {
    if (message != FlightUnlockMessage) return;
    if (UserData* data = UserDataStore::Data.get()) {
        // The flag is added only when missing, so the record never gets it twice from here. It has
        // to be in place before RefreshVisibility, which asks the record again.
        std::vector<std::string>& flags = data->Profile.Flags;
        if (std::find(flags.begin(), flags.end(), FlightUnlockFlag) == flags.end())
            flags.emplace_back(FlightUnlockFlag);
    }
    GameSignals::Message->RemoveListener(engine::Action<std::string>(this, &InteractionPrompt::OnMessage));
    RefreshVisibility();
}

void InteractionPrompt::ToggleMode() {
    FlightMode* flight = Flight();
    if (!flight) return;
    // Tested before the flip below, so the sound plays only when flight is being switched on.
    if (!flight->Active)
        if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(SoundId::GroundCheck);
    flight->Active = !flight->Active;
    for (engine::Button* button : {DownButton.get(), UpButton.get()})
        if (button) button->setInteractable(flight->Active);
    // The hover starts level, and the avatar's pose follows the switch.
    if (PlayerController* player = GameManager::CurrentPlayer()) {
        player->Velocity.y = 0.f;
        player->RefreshFlightAnimation();
    }
    StartCoroutine(WatchFirstFlight());
}

void InteractionPrompt::SetButtonsVisible(bool show) {
    const bool visible = show && IsAvailable();
    for (engine::Button* button : {UpButton.get(), DownButton.get(), ToggleButton.get()})
        if (button) button->gameObject()->SetActive(visible);
}

void InteractionPrompt::Update() {
    // The value before the decrement is tested: starting at 60, sixty updates return here and the
    // next one, which finds 0, goes on. From then on the counter rests at -1.
    const int32_t before = SettleFrames--;
    if (before > 0) return;
    SettleFrames = std::max(SettleFrames, -1); // no wrap-around on a long session
    if (!IsAvailable()) return;
    // Runs first because it may switch flight on, and the button states below depend on the
    // result.
    GroundCheck();
    FlightMode* flight = Flight();
    const bool flying = flight && flight->Active;
    // In flight the world decides which hold button is usable at the current altitude; returning
    // here keeps the loop below from enabling both again. Without flight or a world, the buttons
    // simply follow the flight state.
    if (WorldHelper* world = WorldHelper::Instance.get(); world && flying) {
        world->UpdateFlightButtons(UpButton.get(), DownButton.get());
        return;
    }
    for (engine::Button* button : {DownButton.get(), UpButton.get()})
        if (button) button->setInteractable(flying);
}

void InteractionPrompt::GroundCheck() {
    PlayerController* player = GameManager::CurrentPlayer();
    if (!player) return;
    // Starting 0.25 above the avatar's position lets the ray hit ground that is level with it or
    // slightly higher. The lift comes off the reach: a probe length of 0.5 finds ground down to
    // 0.25 below the position.
    const engine::Vector3 origin = player->transform()->position() + engine::Vector3::up() * ProbeLift;
    // Inverting the two layer bits leaves every other layer, and the Collide setting makes trigger
    // volumes count as ground too.
    const int32_t mask = ~(engine::LayerMask::Bit(IgnoredLayerA) | engine::LayerMask::Bit(IgnoredLayerB));
    const bool grounded = engine::Physics::Raycast(origin, engine::Vector3::down(), GroundProbeLength, mask,
                                                   engine::QueryTriggerInteraction::Collide);
    // Touching ground clears the fall time, so separate short hops never add up to the delay.
    if (grounded) {
        if (ToggleButton) ToggleButton->setInteractable(true);
        AirTime = 0.f;
        return;
    }
    FlightMode* flight = Flight();
    const bool flying = flight && flight->Active;
    if (!flying && IsAvailable()) {
        AirTime += engine::Time::deltaTime();
        // Both conditions must hold. Time spent rising counts towards the delay, but at a vertical
        // speed of 3 or -1.5 flight stays off; it switches on once the speed reaches -2 or lower.
        if (AirTime > AutoFlightDelay && player->Velocity.y <= FallingSpeed) {
            // This flips Active, so the toggle button's state below is read from the flight mode
            // again, not from `flying`.
            ToggleMode();
            AirTime = 0.f;
        }
    }
    // Flight cannot be switched off in the air.
    if (ToggleButton) ToggleButton->setInteractable(!(flight && flight->Active));
}

// The speed is set once per press, and StopClimb sets it back to zero on release.
void InteractionPrompt::Climb(float speed) {
    SetVerticalSpeed(speed);
    PlayMoveSound();
}

void InteractionPrompt::StopClimb() { SetVerticalSpeed(0.f); }

void InteractionPrompt::PlayMoveSound() {
    if (!MoveSoundPlaying) StartCoroutine(MoveSound());
}

// The flag stays up for the length of the sound, so presses in that time start no second one.
// Without an audio manager the length stays 0 and the flag drops after an empty wait.
engine::Coroutine InteractionPrompt::MoveSound() {
    MoveSoundPlaying = true;
    float length = 0.f;
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySoundWithLength(SoundId::FlightHold, length);
    co_await engine::WaitForSeconds{length};
    MoveSoundPlaying = false;
}

// Waits until both hold buttons have been clicked, in either order and not necessarily together,
// and gives up when the flight mode is gone or its component is disabled.
engine::Coroutine InteractionPrompt::WatchFirstFlight() {
    // Shared with the listeners, which outlive no frame of this routine.
    auto up = std::make_shared<bool>(false);
    auto down = std::make_shared<bool>(false);
    // Kept in locals so that the removals at the end can pass the same actions that were added.
    const engine::Action<> onUp([up] { *up = true; });
    const engine::Action<> onDown([down] { *down = true; });
    if (UpButton) UpButton->onClick.AddListener(onUp);
    if (DownButton) DownButton->onClick.AddListener(onDown);
    while (Flight() && Flight()->enabled()) {
        if (*up && *down) {
            // The delay runs on the shared runner and its lambda captures nothing, so the message
            // does not depend on this prompt still existing two seconds later.
            CoroutineRunner::RunAfterDelay(
                2.f, engine::Action<>([] { GameSignals::Message->Raise(std::string(FlightPracticedMessage)); }));
            break;
        }
        co_await engine::NextFrame{};
    }
    // Reached from both ways out of the loop, so a finished watch leaves no listeners behind on
    // the buttons.
    if (UpButton) UpButton->onClick.RemoveListener(onUp);
    if (DownButton) DownButton->onClick.RemoveListener(onDown);
}

} // namespace lh
