// The count paint screen.
#include "exercises/CountPaintScreen.h"

#include "exercises/AnswerShuffler.h"
#include "exercises/CharacterAnimHelper.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/IdleHintController.h"
#include "exercises/SoundManager.h"
#include "platform/log/Debug.h"
#include "platform/object/Clone.h"
#include "platform/object/GameObject.h"

#include <algorithm>

namespace lh {

namespace {
// Runs a list of painting tasks that are judged by how many slots are painted, not by which slots
// or colours. Awake binds the buttons and silently puts up the first task, IntroRoutine speaks it
// and opens the check button, and choosing a colour opens the slots. ToggleSlot adjusts
// PaintedCount as slots change, and Check compares that number with the task's target.
// CorrectRoutine removes the task and then moves on or completes the exercise, while WrongRoutine
// wipes the slots for another try and may call ShowCountHint.
void SetColour(AnswerButton& slot, const engine::Color& colour) {
    if (engine::Image* picture = slot.Picture.get()) picture->color = colour;
}
// A button without a picture reads as White, so IsWhite treats such a slot as unpainted and the
// routines below pass over it when marking or wiping.
engine::Color ColourOf(const AnswerButton& button) {
    engine::Image* picture = button.Picture.get();
    return picture ? picture->color : CountPaintScreen::White;
}
} // namespace

bool CountPaintScreen::IsWhite(const AnswerButton& slot) { return ColourOf(slot) == White; }

void CountPaintScreen::Awake() {
    if (engine::Animator* question = QuestionAnimator.get())
        QuestionImage = question->GetComponentInChildren<engine::Image>();
    for (auto& entry : Choices) {
        AnswerButton* choice = entry.get();
        if (!choice || !choice->Button) continue;
        // The listener keeps a Ref and resolves it at the moment of the tap; Select and ToggleSlot
        // both return early on null.
        engine::Ref<AnswerButton> bound(choice);
        choice->Button->onClick.AddListener(engine::Action<>::Bound(this, [this, bound] { Select(bound.get()); }));
    }
    for (auto& entry : Slots) {
        AnswerButton* slot = entry.get();
        if (!slot || !slot->Button) continue;
        engine::Ref<AnswerButton> bound(slot);
        slot->Button->onClick.AddListener(engine::Action<>::Bound(this, [this, bound] { ToggleSlot(bound.get()); }));
        // Slots stay closed until Select opens them, so a colour has to be chosen first.
        slot->SetInteractable(false);
    }
    if (AnswerButton* check = CheckButton.get()) {
        if (check->Button) check->Button->onClick.AddListener(engine::Action<>::Bound(this, [this] { Check(); }));
        check->SetInteractable(false);
    }
    // SpeakOnNext is still false here, so this call sets up the task without its voice;
    // IntroRoutine plays the voice once everything has appeared.
    NextTask();
}

void CountPaintScreen::Start() {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->FadeMusic(0.25f, 1.f);
    StartCoroutine(IntroRoutine());
    BlockInput(3.f);
    if (IdleHintController* hints = IdleHintController::Instance.get()) hints->RestartAfter(3.f, false);
}

engine::Coroutine CountPaintScreen::IntroRoutine() {
    co_await engine::WaitForSeconds{0.5f};
    co_await PlayIntroOf(&Choices, 0.1f);
    co_await engine::WaitForSeconds{1.f};
    co_await PlayIntroOf(&Slots, 0.1f);
    co_await engine::WaitForSeconds{0.1f};
    if (engine::Animator* question = QuestionAnimator.get()) question->Play(ExerciseNames::ItemIntroState);
    if (engine::ParticleSystem* intro = IntroEffect.get()) intro->Play();
    co_await engine::WaitForSeconds{0.1f};
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(CurrentTask.Voice);
    if (AnswerButton* check = CheckButton.get()) check->SetInteractable(true);
    // Set only after the first voice has been played, so that from the second task on NextTask
    // speaks by itself.
    SpeakOnNext = true;
}

void CountPaintScreen::NextTask() {
    if (Tasks.empty()) return;
    // A copy, not a reference: CorrectRoutine erases the front of Tasks and still plays this
    // task's voice afterwards.
    CurrentTask = Tasks.front();
    PaintedCount = 0;
    for (auto& slot : Slots)
        if (AnswerButton* s = slot.get()) SetColour(*s, White);
    AnswerShuffler::SetSprite(QuestionImage.get(), CurrentTask.Picture);
    SetAllInteractable(Choices, true);
    // The first call, from Awake, ends here; no choice has been made by then, so there is no
    // selection to drop.
    if (!SpeakOnNext) return;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(CurrentTask.Voice);
    // Drops the choice made for the previous task. CorrectRoutine has closed the slots, and they
    // open again with the next Select.
    if (AnswerButton* selected = selection_.Selected()) {
        SwatchSelection::SetHighlight(*selected, false);
        selected->SetInteractable(true);
        selection_.Clear();
    }
}

void CountPaintScreen::Select(AnswerButton* choice) {
    if (!choice) return;
    // FirstSelect stays true until the first task is solved, so every choice made during that task
    // moves the hint to target 1 and restarts its wait, not just the first choice.
    if (FirstSelect)
        if (IdleHintController* hints = IdleHintController::Instance.get()) {
            hints->SelectHintTarget(1);
            hints->RestartAfter(1.f, false);
        }
    SetAllInteractable(Slots, true);
    selection_.Select(choice);
}

// Example with a red and a blue choice: red on a white slot raises PaintedCount from 0 to 1, blue
// on the same slot recolours it and leaves 1, and blue again clears it back to 0.
void CountPaintScreen::ToggleSlot(AnswerButton* slot) {
    AnswerButton* selected = selection_.Selected();
    // The slots open only with a choice; a tap without one changes nothing.
    if (!slot || !selected) return;
    const engine::Color colour = ColourOf(*selected);
    if (ColourOf(*slot) == colour) {
        SetColour(*slot, White);
        --PaintedCount;
    } else if (IsWhite(*slot)) {
        SetColour(*slot, colour);
        ++PaintedCount;
    } else {
        SetColour(*slot, colour);
    }
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
        fx->PlayFxAt(EffectPrefab, slot->transform()->position());
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(slot->VoiceClip);
}

void CountPaintScreen::Check() {
    if (PaintedCount == CurrentTask.TargetCount) StartCoroutine(CorrectRoutine());
    else StartCoroutine(WrongRoutine());
}

engine::Coroutine CountPaintScreen::CorrectRoutine() {
    if (FirstSelect) {
        if (IdleHintController* hints = IdleHintController::Instance.get()) hints->FlashHint();
        FirstSelect = false;
    }
    // IsDone reads Tasks, so after the last task it turns true here, about 6.5 seconds before
    // RaiseCompleted is called.
    if (!Tasks.empty()) Tasks.erase(Tasks.begin());
    SetAllInteractable(Choices, false);
    // The check button stays closed through the waits below, so it cannot start a second
    // CorrectRoutine that would erase another task.
    if (AnswerButton* check = CheckButton.get()) check->SetInteractable(false);
    for (auto& entry : Slots) {
        AnswerButton* slot = entry.get();
        if (!slot) continue;
        slot->SetInteractable(false);
        if (!IsWhite(*slot)) slot->MarkCorrect();
    }
    if (HintShown) {
        for (auto& hint : HintEffects)
            if (engine::ParticleSystem* h = hint.get()) h->Stop();
        HintShown = false;
    }
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayCorrect();
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
        if (AnswerButton* check = CheckButton.get()) fx->PlayFxAt(CheckEffectPrefab, check->transform()->position());
    if (engine::Animator* character = CharacterAnimator.get()) character->Play(CharacterAnimHelper::CelebrateState);
    co_await engine::WaitForSeconds{0.5f};
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(CurrentTask.Voice);
    co_await engine::WaitForSeconds{2.f};
    if (FeedbackEffects* effects = Effects.get()) effects->PlayAfter(4.f);
    co_await engine::WaitForSeconds{4.f};
    // Failed checks are counted per task, so the next one starts again with its full number of
    // tries before the hint.
    WrongChecks = 0;
    HintEffects.clear();
    if (Tasks.empty()) {
        RaiseCompleted();
        co_return;
    }
    NextTask();
    // Reopened only after NextTask has reset PaintedCount and CurrentTask, so a press is compared
    // with the new task.
    if (AnswerButton* check = CheckButton.get()) check->SetInteractable(true);
}

engine::Coroutine CountPaintScreen::WrongRoutine() {
    BlockInput(2.5f);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayWrong();
    co_await engine::WaitForSeconds{1.f};
    for (size_t i = 0; i < Slots.size(); ++i) {
        AnswerButton* slot = Slots[i].get();
        if (!slot || IsWhite(*slot)) continue;
        SetColour(*slot, White);
        co_await engine::WaitForSeconds{0.1f};
    }
    ++WrongChecks;
    // The slots are wiped directly and not through ToggleSlot, so the count has to be reset by
    // hand to match them.
    PaintedCount = 0;
    co_await engine::WaitForSeconds{0.5f};
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(CurrentTask.Voice);
    // Reached at the third failed check; on later ones ShowCountHint returns at once while the
    // hint is up.
    if (WrongChecks >= HintAfterChecks) ShowCountHint();
}

void CountPaintScreen::ShowCountHint() {
    if (HintShown) return;
    engine::ParticleSystem* hint = HintTemplate.get();
    if (!hint) {
        engine::Debug::LogWarning("CountPaintScreen: no hint template; no hint shown");
        // HintShown stays false on this path, so the next failed check tries again and logs again.
        return;
    }
    // Capped by the slots there are: a target of 5 with 4 slots marks 4. An empty entry in Slots
    // uses up its turn, so fewer marks appear.
    const int32_t count = std::min<int32_t>(CurrentTask.TargetCount, static_cast<int32_t>(Slots.size()));
    for (int32_t i = 0; i < count; ++i) {
        AnswerButton* slot = Slots[static_cast<size_t>(i)].get();
        if (!slot) continue;
        const engine::Vector3 at = slot->transform()->position();
        engine::GameObject* copy = engine::Instantiate(hint->gameObject(), hint->transform()->parent());
        if (!copy) continue;
        // The mark takes x and y from the slot but a fixed depth, whatever the slot's own z is.
        copy->transform()->setPosition({at.x, at.y, HintZ});
        copy->transform()->setRotation(engine::Quaternion::identity());
        if (auto* system = copy->GetComponent<engine::ParticleSystem>()) {
            system->Play();
            HintEffects.emplace_back(system);
        }
    }
    HintShown = true;
}

} // namespace lh
