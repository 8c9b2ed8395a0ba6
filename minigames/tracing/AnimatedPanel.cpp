/*
 * Opens and closes animated panels, and lets the back key close them. Each panel keeps an open
 * flag that changes as soon as showing or hiding is asked for, not when the animation ends. The
 * back handler looks for panels with that flag set, hides them all, and invokes its own event only
 * if there were none.
 */
#include "minigames/tracing/AnimatedPanel.h"

#include "minigames/tracing/PathGameAudio.h"
#include "minigames/tracing/PathGameController.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"

namespace lh {

void AnimatedPanel::Awake() {
    if (!animator) animator = GetComponent<engine::Animator>();
}

void AnimatedPanel::Show(bool) {
    // Activated before the animator is addressed, because an inactive object does not animate.
    gameObject()->SetActive(true);
    if (engine::Animator* a = animator.get()) {
        // Clears the opposite trigger, so that a close request still pending does not play after
        // the opening; Hide does the same the other way round.
        a->SetBool(CloseTrigger, false);
        a->SetTrigger(OpenTrigger);
    }
    open = true;
}

void AnimatedPanel::Hide(bool playSound) {
    if (playSound) {
        PathGameAudio* audio = PathGameAudio::Instance.get();
        if (audio && audio->Clip2) {
            if (engine::AudioSource* sfx = audio->get_SfxSource()) sfx->PlayOneShot(audio->Clip2);
        }
    }
    if (engine::Animator* a = animator.get()) {
        a->SetBool(OpenTrigger, false);
        a->SetTrigger(CloseTrigger);
    }
    // The object stays active so the closing animation can play; Deactivate is a separate step.
    open = false;
}

void AnimatedPanel::Activate() { gameObject()->SetActive(true); }

void AnimatedPanel::Deactivate() { gameObject()->SetActive(false); }

void BackKeyHandler::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Back();
}

void BackKeyHandler::Back() {
    if (!CloseOpenPanels()) nothingOpen.Invoke();
}

bool BackKeyHandler::CloseOpenPanels() {
    bool any = false;
    for (AnimatedPanel* panel : engine::GameObject::FindObjectsOfType<AnimatedPanel>()) {
        if (!panel->open) continue;
        any = true;
        const std::string& name = panel->gameObject()->name();
        // These two panels are recognised by object name, and closing either also resumes the
        // game. Renaming the objects without the constants would lose that.
        if (name == AnimatedPanel::MenuPanelName || name == AnimatedPanel::RestartPanelName) {
            if (PathGameController* controller = PathGameController::Instance.get()) controller->Resume();
        }
        panel->Hide(true);
    }
    return any;
}

} // namespace lh
