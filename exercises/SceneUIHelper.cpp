// The scene's start button, panel and front objects.
#include "exercises/SceneUIHelper.h"

#include "exercises/ExerciseNames.h"
#include "exercises/FeedbackFxManager.h"
#include "platform/log/Debug.h"

namespace lh {

// Carries out requests on the scene's start button, panel and effects root; the methods do not
// depend on one another, and each skips a button, animator or panel that is gone.
void SceneUIHelper::PlayButtonState() {
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get()) fx->BlockInputFor(1.f);
    if (AnswerButton* start = StartButton.get()) start->PlayState(StartButtonState);
}

void SceneUIHelper::ResetButton() {
    AnswerButton* start = StartButton.get();
    // Cleared before the trigger goes out, so the button no longer counts as pressed when its
    // animation reacts.
    if (start) start->IsPressed = false;
    if (engine::Animator* animator = Animator.get()) animator->Play(ScreenResetState);
    if (start) start->SetTrigger(StartButtonTrigger);
}

void SceneUIHelper::ClosePanel() {
    if (engine::GameObject* panel = Panel.get()) panel->SetActive(false);
    // Raised even when there is no panel, so listeners can go on in either case.
    PanelClosed.Invoke();
}

engine::GameObject* SceneUIHelper::BringToFront() {
    // Looked up by name on each call, so no reference to the root is kept between calls.
    engine::GameObject* root = engine::GameObject::Find(std::string(ExerciseNames::FxRootName));
    if (!root) {
        engine::Debug::LogError(NoFxRootLog);
        return nullptr;
    }
    engine::GameObject* front = engine::Instantiate(FrontPrefab, root->transform());
    if (front) front->transform()->SetAsLastSibling();
    return front;
}

} // namespace lh
