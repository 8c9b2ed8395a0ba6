// The menu of the stand-alone word activities: each of three buttons loads one activity scene
// additively by name, back unloads it and brings the camera back from its focus; beside it the
// focus zone that moves the camera and the relay that turns a click into a plain event.
#pragma once

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/events/Event.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/physics/ITriggerReceiver.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/Button.h"

#include <string>
#include <string_view>

namespace lh {

// Raises Clicked on every click of its button.
class ButtonActionRelay : public engine::MonoBehaviour {
public:
    engine::Event<> Clicked;
    engine::Ref<engine::Button> Button;

    void Awake() override;
};

// Moves the camera to a fixed viewpoint when the player walks in, and back on request.
class CameraFocusZone : public engine::MonoBehaviour, public engine::ITriggerReceiver {
public:
    static constexpr std::string_view PlayerTag = "Player";
    static constexpr std::string_view FocusState = "Focus";
    static constexpr float MoveSeconds = 1.f;

    engine::Ref<engine::Animator> FocusAnimator;
    engine::Ref<engine::AudioSource> FocusSound;
    engine::Ref<engine::Transform> CameraTransform;
    engine::Vector3 FocusPosition{2.23f, 1.79f, 7.001f};
    engine::Vector3 FocusRotation{9.07f, 77.77f, 0.f};
    engine::Vector3 SavedPosition{0, 0, 0};
    engine::Quaternion SavedRotation = engine::Quaternion::identity();

    // Entering again while focused saves the focused pose, as the way back then leads there.
    void OnTriggerEnter(engine::Collider* other) override;
    void ReturnCamera();
};

class ActivityLauncher : public engine::MonoBehaviour {
public:
    static constexpr std::string_view SceneName1 = "MatchLineActivity";
    static constexpr std::string_view SceneName2 = "MatchDragActivity";
    static constexpr std::string_view SceneName3 = "LetterQuizActivity";

    static inline engine::Ref<ActivityLauncher> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    engine::Ref<engine::Button> QuitButton;
    engine::Ref<engine::Button> SceneButton1;
    engine::Ref<engine::Button> SceneButton2;
    engine::Ref<engine::Button> SceneButton3;
    // Hidden at start.
    engine::Ref<engine::Button> BackButton;
    engine::Ref<engine::GameObject> LoadingObject;
    engine::Ref<engine::GameObject> MenuObject;
    engine::Ref<engine::GameObject> MenuObject2;
    engine::Ref<CameraFocusZone> FocusZone;
    std::string LoadedScene;

    void Start() override;
    void OnDestroy() override;
    void LoadScene(std::string name);
    // The scene's unloading is started, not awaited: the menu is back at once.
    void Back();
    void SetControlsVisible(bool visible);

private:
    engine::Coroutine LoadRoutine();
};

} // namespace lh
