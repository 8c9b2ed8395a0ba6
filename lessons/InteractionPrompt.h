// The hub's flight controls: a mode toggle and climb and sink hold buttons, for a learner whose
// record holds the flight unlock flag (a lesson message grants it). While available it watches the
// avatar: falling long enough switches flight on, the toggle is locked in the air, and the hold
// buttons stop at the world's altitude limits. Using both buttons the first time raises a message.
#pragma once

#include "hub/player/FlightMode.h"
#include "hub/player/PlayerController.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lh {

class InteractionPrompt : public engine::MonoBehaviour {
public:
    // One key gates the jump and the flight controls.
    static constexpr std::string_view FlightUnlockFlag = PlayerController::JumpUnlockKey;
    static constexpr std::string_view FlightUnlockMessage = "UnlockFlight";
    static constexpr std::string_view FlightPracticedMessage = "FlightPracticed";
    // Everything but these two counts as ground.
    static constexpr int IgnoredLayerA = 30;
    static constexpr int IgnoredLayerB = 31;
    static constexpr float ProbeLift = 0.25f;
    static constexpr float FallingSpeed = -2.f;

    engine::Ref<FlightMode> Mode;
    engine::Ref<engine::Button> UpButton;
    engine::Ref<engine::Button> DownButton;
    engine::Ref<engine::Button> ToggleButton;
    float ClimbSpeed = 0.f;
    float AutoFlightDelay = 0.f;
    float GroundProbeLength = 0.f;
    float AirTime = 0.f;
    int32_t SettleFrames = 60;
    bool MoveSoundPlaying = false;

    void Awake() override;
    void Start() override;
    void OnEnable() override { RefreshVisibility(); }
    void Update() override;
    void OnDestroy() override;

    // Whether the learner's record holds FlightUnlockFlag.
    bool IsAvailable() const;
    // Flips the avatar's flight mode.
    void ToggleMode();
    // The three buttons show exactly when `show` is true and flight is available.
    void SetButtonsVisible(bool show);
    void RefreshVisibility();
    void OnMessage(std::string message);
    void GroundCheck();
    void PlayMoveSound();

private:
    FlightMode* Flight() const { return Mode ? Mode.get() : FlightMode::Instance.get(); }
    void OnActiveSceneChanged(engine::Scene from, engine::Scene to);
    void Climb(float speed);
    void StopClimb();
    engine::Coroutine MoveSound();
    engine::Coroutine WatchFirstFlight();
};

} // namespace lh
