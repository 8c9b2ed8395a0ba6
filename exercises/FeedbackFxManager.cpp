// The feedback pieces of an exercise scene.
#include "exercises/FeedbackFxManager.h"

#include "exercises/ExerciseNames.h"
#include "exercises/ExerciseSessionController.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/CanvasScaler.h"

namespace lh {

// Gathers the scene's event systems at wake-up, hooks the completion event and fits the layout to
// the camera's aspect. Screens then call PlayFxAt for effects and BlockInputFor for timed input
// blocks, which switch the gathered systems off and on. RaiseExerciseCompleted travels through the
// event to the session controller, which runs the result stage. The count of running blocks lets
// OnDisable restore input if a block is cut off.
void FeedbackFxManager::Awake() {
    Instance = this;
    // The list is rebuilt once, here; an event system created later is not switched by blocks
    // unless it is added.
    InputSystems.clear();
    for (engine::EventSystem* system : engine::FindObjectsOfType<engine::EventSystem>())
        InputSystems.emplace_back(system);
    ExerciseCompleted.AddListener(engine::Action<>(this, &FeedbackFxManager::OnExerciseCompleted));
    LayoutFxObjects();
}

void FeedbackFxManager::OnDisable() {
    // Blocks end with their routines; input must not stay off behind a stopped one.
    if (activeBlocks_ > 0) SetInputEnabled(true);
    activeBlocks_ = 0;
}

void FeedbackFxManager::OnDestroy() {
    // A newer manager may have taken the slot in its Awake, and this one must not clear it.
    if (Instance.get() == this) Instance = nullptr;
}

engine::ParticleSystem* FeedbackFxManager::PlayFxAt(const std::shared_ptr<engine::Prefab>& effectPrefab,
                                                    const engine::Vector3& position) {
    engine::GameObject* clone = engine::Instantiate(effectPrefab, position, engine::Quaternion::identity());
    // Callers get null both when nothing was created and when the clone carries no particle system
    // on its own object.
    if (!clone) return nullptr;
    auto* particles = clone->GetComponent<engine::ParticleSystem>();
    if (!particles) {
        engine::Debug::LogWarning(NoEffectLog);
        return nullptr;
    }
    particles->Play();
    return particles;
}

void FeedbackFxManager::BlockInputFor(float seconds) { StartCoroutine(BlockInputRoutine(seconds)); }

void FeedbackFxManager::SetInputEnabled(bool enabled) {
    for (auto& system : InputSystems)
        if (engine::EventSystem* s = system.get()) s->setEnabled(enabled);
}

engine::Coroutine FeedbackFxManager::BlockInputRoutine(float seconds) {
    // Counted before the first wait, so OnDisable also sees a block that has not yet switched
    // input off.
    ++activeBlocks_;
    // Lets the current frame, with the tap that led here, finish before the event systems go off.
    co_await engine::WaitForEndOfFrame{};
    SetInputEnabled(false);
    co_await engine::WaitForSeconds{seconds};
    // Does not look at other blocks: of a 4-second and a 1-second block started together, the
    // shorter gives input back after 1 second.
    SetInputEnabled(true);
    // OnDisable may have zeroed the count already; the test keeps it from going negative if the
    // routine runs on.
    if (activeBlocks_ > 0) --activeBlocks_;
    co_await engine::WaitForEndOfFrame{};
}

void FeedbackFxManager::OnExerciseCompleted() {
    ExerciseSessionController* controller = ExerciseSessionController::Instance.get();
    if (!controller) {
        engine::Debug::LogError(NoResultControllerLog);
        return;
    }
    // The controller's completion flashes the hint first.
    controller->OnExerciseCompleted();
}

void FeedbackFxManager::LayoutFxObjects() {
    auto* camera = GetComponent<engine::Camera>();
    if (!camera) {
        engine::Debug::LogError(NoCameraLog);
        return;
    }
    float aspect = camera->aspect();
    // Narrower than 16:9, such as 4:3 (1.33 against 1.78). The canvas scales by width alone, and
    // the target is sized to cover its parent at 16:9, so its sides may overflow.
    if (aspect < WideScreenAspect) {
        auto* scaler = GetComponent<engine::CanvasScaler>();
        if (!scaler) {
            engine::Debug::LogError(NoScalerLog);
            return;
        }
        scaler->matchWidthOrHeight = 0.f;
        if (engine::Component* target = LetterboxTarget.get()) {
            auto* fitter = target->gameObject()->AddComponent<engine::AspectRatioFitter>();
            fitter->aspectMode = engine::AspectRatioFitter::AspectMode::EnvelopeParent;
            fitter->aspectRatio = WideScreenAspect;
        }
        IsWideScreen = false;
        return;
    }
    // Wider than 16:9, such as 20:9 (2.22). An aspect equal to the constant takes neither branch
    // and leaves IsWideScreen as it was.
    if (aspect > WideScreenAspect) {
        engine::GameObject* root = engine::GameObject::Find(ExerciseNames::FxRootName);
        if (!root) {
            engine::Debug::LogError(NoFxRootLog);
            return;
        }
        engine::Transform* parent = root->transform();
        for (const auto& prefab : {WideScreenPrefabA, WideScreenPrefabB}) {
            engine::GameObject* placed =
                engine::Instantiate(prefab, parent->position(), engine::Quaternion::identity(), parent);
            // Later siblings draw on top in a canvas, so the decorations end up above what the
            // root already held, B above A.
            if (placed) placed->transform()->SetAsLastSibling();
        }
        IsWideScreen = true;
    }
}

} // namespace lh
