/*
 * Shows and hides the lesson list and keeps its tree up to date. Awake makes the tree, which the
 * other methods use without a check, so it must run before them. While enabled, the menu refreshes
 * the tree on each completion event and copies a selected section's intro into the detail text.
 */
#include "lessons/LessonListMenu.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "lessons/LessonController.h"

namespace lh {

void LessonListMenu::Awake() {
    RootPanel::Awake();
    Tree = std::make_shared<LessonTree>(this);
}

void LessonListMenu::Open() {
    if (Root) Root->SetActive(true);
    if (PlayerController* player = GameManager::CurrentPlayer()) player->InputLocked = true;
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(SoundId::LessonListOpened);
    Tree->Refresh();
}

void LessonListMenu::Close() {
    if (Root) Root->SetActive(false);
    if (PlayerController* player = GameManager::CurrentPlayer()) player->InputLocked = false;
}

void LessonListMenu::OnEnable() {
    if (LessonController* controller = LessonController::Instance.get()) {
        // Remembered so that OnDisable removes the actions from this same controller, even if the
        // static instance has changed by then. Without a controller here, completions are not
        // heard until the next enable.
        listenedTo_ = controller;
        onSection_ = engine::Action<LessonSection*>::Bound(this, [this](LessonSection*) { RefreshTree(); });
        onLesson_ = engine::Action<LessonSection*, LessonGraph*>::Bound(
            this, [this](LessonSection*, LessonGraph*) { RefreshTree(); });
        onNode_ = engine::Action<LessonSection*, LessonGraph*, LessonNode*>::Bound(
            this, [this](LessonSection*, LessonGraph*, LessonNode*) { RefreshTree(); });
        controller->SectionCompleted.Add(onSection_);
        controller->LessonCompleted.Add(onLesson_);
        controller->NodeCompleted.Add(onNode_);
    }
    onSectionSelected_ = engine::Action<LessonSection*>::Bound(this, [this](LessonSection* section) {
        // A null section clears the text.
        if (DetailText) DetailText->setText(section ? section->Intro.Body : std::string());
    });
    Tree->SectionSelected.Add(onSectionSelected_);
}

void LessonListMenu::OnDisable() {
    // The reference is empty if there was no controller or it has since been destroyed; the tree
    // belongs to the menu, so its action is removed either way.
    if (LessonController* controller = listenedTo_.get()) {
        controller->SectionCompleted.Remove(onSection_);
        controller->LessonCompleted.Remove(onLesson_);
        controller->NodeCompleted.Remove(onNode_);
    }
    listenedTo_ = nullptr;
    Tree->SectionSelected.Remove(onSectionSelected_);
}

} // namespace lh
