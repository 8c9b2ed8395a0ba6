/*
 * Runs an exercise in which the player must find each of the right answers. Awake wires the
 * buttons and shuffles their places, and Start plays the intro followed by the spoken prompt. Each
 * tap goes to OnAnswer, which removes right answers from correctAnswers; that list is the only
 * record of progress, and once it is empty FinishRoutine locks the buttons and reports completion.
 */
#include "minigames/tracing/PickAllAnswersScreen.h"

#include <algorithm>

#include "exercises/AnswerShuffler.h"
#include "exercises/ComponentTransformGetter.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/SoundManager.h"
#include "platform/object/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"

namespace lh {

namespace {
// A missing clip is heard for no time.
float LengthOf(const std::shared_ptr<engine::AudioClip>& clip) { return clip ? clip->length() : 0.f; }
} // namespace

void PickAllAnswersScreen::Awake() {
    std::vector<engine::Transform*> items;
    for (const engine::Ref<AnswerButton>& answer : answers) {
        AnswerButton* button = answer.get();
        if (!button) continue;
        // The answer's own Awake may not have found its button yet.
        engine::Button* control =
            button->Button ? button->Button.get() : button->GetComponentInChildren<engine::Button>(true);
        engine::Ref<AnswerButton> target = button;
        // The listener holds handles and tests both, so a click after the screen or the answer is
        // gone does nothing.
        engine::Ref<PickAllAnswersScreen> self = this;
        if (control)
            control->onClick.AddListener([self, target] {
                PickAllAnswersScreen* screen = self.get();
                if (AnswerButton* tapped = target.get(); screen && tapped) screen->OnAnswer(tapped);
            });
        // An answer without a button control still takes part in the shuffle.
        items.push_back(ComponentTransformGetter(button));
    }
    std::vector<engine::Transform*> slots;
    for (const engine::Ref<engine::Transform>& slot : answerSlots)
        if (engine::Transform* t = slot.get()) slots.push_back(t);
    AnswerShuffler::ShufflePositions(items, slots);
}

void PickAllAnswersScreen::Start() {
    if (engine::Component* holder = introParticles.get())
        if (auto* particles = holder->GetComponentInChildren<engine::ParticleSystem>()) particles->Play();
    if (SoundManager* sound = SoundManager::Instance.get()) sound->FadeMusic(MusicLevel, MusicFadeSeconds);
    StartCoroutine(IntroRoutine());
    if (engine::Animator* animator = mainAnimator.get()) animator->Play(IntroState);
    for (const engine::Ref<engine::Animator>& character : characters)
        if (engine::Animator* animator = character.get()) animator->Play(IntroState);
}

engine::Coroutine PickAllAnswersScreen::IntroRoutine() {
    const float intro = LengthOf(introSound);
    // Input stays blocked for both clips plus the padding: an intro of 2 seconds and a prompt of 3
    // block it for 5 seconds and InputBlockPadding.
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
        fx->BlockInputFor(intro + LengthOf(voicePrompt) + InputBlockPadding);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(introSound);
    co_await engine::WaitForSeconds{intro + PromptGap};
    // The sound manager is fetched again because it may have gone during the wait.
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayVoice(voicePrompt);
}

void PickAllAnswersScreen::OnAnswer(AnswerButton* button) {
    if (!button) return;
    SoundManager* sound = SoundManager::Instance.get();
    auto found = std::find_if(correctAnswers.begin(), correctAnswers.end(),
                              [button](const engine::Ref<AnswerButton>& a) { return a.get() == button; });
    if (found != correctAnswers.end()) {
        if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
            fx->PlayFxAt(correctEffect, button->transform()->position());
        if (sound) sound->PlayCorrect();
        button->MarkCorrect();
        // What stays in the list is still to be found: with three right answers, the third right
        // tap empties it. The iterator is invalid after this line.
        correctAnswers.erase(found);
    } else {
        button->MarkWrong();
        if (sound) sound->PlayWrong();
    }
    // Tested after wrong taps too, so a screen set up without right answers finishes on its first
    // tap.
    if (correctAnswers.empty()) StartCoroutine(FinishRoutine());
}

engine::Coroutine PickAllAnswersScreen::FinishRoutine() {
    // The search covers the scene, not just this screen's answers. Locking comes before the wait,
    // so that clicks during it cannot start a second finish.
    for (AnswerButton* answer : engine::FindObjectsOfType<AnswerButton>())
        if (engine::Button* control = answer->Button.get()) control->setInteractable(false);
    co_await engine::WaitForSeconds{FinishWait};
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get()) fx->RaiseExerciseCompleted();
}

} // namespace lh
