// The letter hunt screen.
#include "exercises/ExerciseScriptB.h"

#include "exercises/FeedbackFxManager.h"
#include "exercises/SoundManager.h"
#include "platform/object/GameObject.h"

#include <algorithm>

namespace lh {

// Runs a hunt for the items that fit a target card, one card at a time. The intro collects the
// fitting items in Found, shows and speaks the card, then opens the items; each right click takes
// one out of Found. When the list empties, NextRoutine plays the feedback and either completes the
// exercise or swaps the card and starts the intro again. Found is thus filled by the intro and
// used up by the clicks.
void ExerciseScriptB::Awake() {
    CurrentTarget = Targets.empty() ? engine::Ref<AnswerButton>() : Targets.front();
    for (auto& target : Targets)
        if (AnswerButton* t = target.get()) t->gameObject()->SetActive(false);
    if (AnswerButton* current = CurrentTarget.get()) current->gameObject()->SetActive(true);
    for (auto& entry : Items) {
        FloatItem* item = entry.get();
        if (!item || !item->Button) continue;
        engine::Ref<FloatItem> bound(item);
        item->Button->onClick.AddListener(engine::Action<>::Bound(this, [this, bound] { OnItemClicked(bound.get()); }));
    }
}

void ExerciseScriptB::Start() {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->FadeMusic(0.5f, 2.f);
    BlockInput(5.f);
    for (auto& system : Particles)
        if (engine::ParticleSystem* p = system.get()) p->Play();
    StartCoroutine(IntroRoutine());
}

engine::Coroutine ExerciseScriptB::IntroRoutine() {
    if (AnswerButton* target = CurrentTarget.get())
        for (auto& entry : Items) {
            FloatItem* item = entry.get();
            engine::Graphic* label = item ? item->Label.get() : nullptr;
            // The label's name must be contained in the target's name. Collected before the items
            // open, since a click is judged only by membership in Found.
            if (label && NameMatches(*target->gameObject(), *label->gameObject())) Found.push_back(entry);
        }
    co_await engine::WaitForSeconds{0.5f};
    if (AnswerButton* target = CurrentTarget.get()) target->PlayState(ExerciseNames::ItemIntroState);
    co_await engine::WaitForSeconds{1.f};
    for (auto& entry : Items)
        if (FloatItem* item = entry.get()) item->SetTrigger(TokensReturnTrigger);
    if (SoundManager* sound = SoundManager::Instance.get())
        if (AnswerButton* target = CurrentTarget.get()) sound->PlayVoice(target->VoiceClip);
    // Opens the whole list again, including items locked as found in an earlier round.
    SetAllInteractable(Items, true);
}

void ExerciseScriptB::OnItemClicked(FloatItem* item) {
    if (!item) return;
    const auto found = std::find_if(Found.begin(), Found.end(), [item](auto& f) { return f.get() == item; });
    if (found == Found.end()) {
        item->MarkWrong();
        if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayWrong();
        return;
    }
    // Locked because the item is about to leave Found, after which another click on it would be
    // judged wrong.
    item->SetInteractable(false);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayCorrect();
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get()) {
        engine::Graphic* label = item->Label.get();
        fx->PlayFxAt(EffectPrefab, (label ? label->transform() : item->transform())->position());
    }
    Found.erase(found);
    if (!Found.empty()) return;
    // Covers the 9.5 seconds of waits in NextRoutine and the 1.5 of the next intro, 11 in all.
    BlockInput(15.f);
    StartCoroutine(NextRoutine());
}

engine::Coroutine ExerciseScriptB::NextRoutine() {
    co_await engine::WaitForSeconds{2.f};
    for (auto& entry : Items)
        if (FloatItem* item = entry.get()) item->SetTrigger(ItemSolvedTrigger);
    if (FeedbackEffects* feedback = Feedback.get()) feedback->PlayAfter(6.f);
    co_await engine::WaitForSeconds{6.f};
    // The last card is not removed; completion is raised directly, without asking IsDone.
    if (Targets.size() <= 1) {
        RaiseCompleted();
        co_return;
    }
    AnswerButton* target = CurrentTarget.get();
    if (target) target->PlayState(ExerciseNames::AfterAnswerState);
    // Compared by pointer, and dead references go too, so the front of the list becomes the next
    // card.
    std::erase_if(Targets, [target](const engine::Ref<AnswerButton>& t) { return !t || t.get() == target; });
    CurrentTarget = Targets.front();
    if (AnswerButton* next = CurrentTarget.get()) next->gameObject()->SetActive(true);
    co_await engine::WaitForSeconds{1.5f};
    StartCoroutine(IntroRoutine());
}

} // namespace lh
