// The activity launcher, the camera focus zone and the button relay.
#include "lessons/ActivityLauncher.h"

#include "platform/input/Cursor.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Application.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TweenShortcuts.h"

namespace lh {

namespace {
void SetShown(const engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
} // namespace

void ButtonActionRelay::Awake() {
    if (engine::Button* button = Button.get())
        button->onClick.AddListener(engine::Action<>::Bound(this, [this] { Clicked.Raise(); }));
}

void CameraFocusZone::OnTriggerEnter(engine::Collider* other) {
    // Only a collider tagged as the player sets the zone off. The animation and the sound are
    // optional and play even when no camera is set.
    if (!other || !other->CompareTag(PlayerTag)) return;
    if (engine::Animator* animator = FocusAnimator.get()) animator->Play(FocusState);
    if (engine::AudioSource* sound = FocusSound.get()) sound->Play();
    engine::Transform* camera = CameraTransform.get();
    if (!camera) return;
    // Saved before the tweens start, since ReturnCamera goes back to exactly this pose.
    SavedPosition = camera->position();
    SavedRotation = camera->rotation();
    engine::DOMove(camera, FocusPosition, MoveSeconds);
    // The focus rotation is given as Euler angles in degrees, the saved one as a quaternion, hence
    // the different tween in ReturnCamera.
    engine::DORotate(camera, FocusRotation, MoveSeconds);
}

void CameraFocusZone::ReturnCamera() {
    engine::Transform* camera = CameraTransform.get();
    if (!camera) return;
    engine::DOMove(camera, SavedPosition, MoveSeconds);
    engine::DORotateQuaternion(camera, SavedRotation, MoveSeconds);
}

void ActivityLauncher::Start() {
    auto wire = [this](const engine::Ref<engine::Button>& button, engine::Action<> action) {
        if (engine::Button* b = button.get()) b->onClick.AddListener(std::move(action));
    };
    wire(QuitButton, engine::Action<>::Bound(this, [] { engine::Application::Quit(); }));
    wire(SceneButton1, engine::Action<>::Bound(this, [this] { LoadScene(std::string(SceneName1)); }));
    wire(SceneButton2, engine::Action<>::Bound(this, [this] { LoadScene(std::string(SceneName2)); }));
    wire(SceneButton3, engine::Action<>::Bound(this, [this] { LoadScene(std::string(SceneName3)); }));
    wire(BackButton, engine::Action<>(this, &ActivityLauncher::Back));
    // Stays hidden until SetControlsVisible(true), which ActivityRunScreen calls from its Start.
    SetShown(BackButton.get(), false);
    engine::Cursor::setLockState(engine::CursorLockMode::Confined);
    // Lets ActivityRunScreen, which sits in an activity scene, reach the launcher.
    Instance = this;
}

void ActivityLauncher::OnDestroy() {
    // Cleared only while it still points here, so destroying an old launcher does not drop a newer
    // one that has registered since.
    if (Instance.get() == this) Instance = nullptr;
}

void ActivityLauncher::LoadScene(std::string name) {
    // Kept in a member because LoadRoutine reads it after its first waits and Back needs the same
    // name to unload the scene.
    LoadedScene = std::move(name);
    StartCoroutine(LoadRoutine());
    SetShown(MenuObject.get(), false);
    SetShown(MenuObject2.get(), false);
}

engine::Coroutine ActivityLauncher::LoadRoutine() {
    co_await engine::WaitForEndOfFrame{};
    SetShown(LoadingObject.get(), true);
    // The loading object is switched on at the end of one frame and drawn in the next; this wait
    // lets that happen before the load begins.
    co_await engine::WaitForEndOfFrame{};
    // A name outside the build is logged by the scene manager; the loading object still goes.
    if (auto op = engine::SceneManager::LoadSceneAsync(LoadedScene, engine::LoadSceneMode::Additive)) co_await op;
    co_await engine::WaitForEndOfFrame{};
    SetShown(LoadingObject.get(), false);
    co_await engine::WaitForEndOfFrame{};
}

// Undoes LoadScene using the name stored there, so LoadedScene must still name the scene being
// left. Quit is left as it is.
void ActivityLauncher::Back() {
    engine::SceneManager::UnloadSceneAsync(LoadedScene);
    SetShown(MenuObject.get(), true);
    SetShown(MenuObject2.get(), true);
    if (CameraFocusZone* zone = FocusZone.get()) zone->ReturnCamera();
    SetShown(BackButton.get(), false);
}

// ActivityRunScreen shows both buttons before and after a run and hides them during it, so a
// running activity cannot be left through them.
void ActivityLauncher::SetControlsVisible(bool visible) {
    SetShown(BackButton.get(), visible);
    SetShown(QuitButton.get(), visible);
}

} // namespace lh
