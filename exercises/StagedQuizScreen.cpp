// The staged quiz screen.
#include "exercises/StagedQuizScreen.h"

#include "exercises/AnswerShuffler.h"
#include "exercises/ExerciseNames.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/IdleHintController.h"
#include "exercises/ProgressIndicator.h"
#include "exercises/SceneUIHelper.h"
#include "exercises/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/math/Random.h"

namespace lh {

// Runs a quiz stage by stage, where an answer is right if the prompt text on show contains the key
// prefix followed by the item's name. Awake binds the buttons and prepares the first stage, and
// Start launches StageIntroRoutine, which shows and speaks the prompt. OnAnswer then starts either
// RepeatPromptRoutine or StageSolvedRoutine; the latter drops the solved stage, sets up the next
// and launches the intro again, until one stage is left and the quiz completes. CurrentStage ties
// these steps together, and timed input locks keep clicks out while they run.
bool StagedQuizScreen::IsAnswerKeyIn(std::string_view prompt, std::string_view itemName) {
    std::string key(AnswerKeyPrefix);
    key += itemName;
    // A plain substring search, so no item's name may begin with another's: if the prompt holds
    // the prefix followed by "cats", the items "cat" and "cats" both count as right.
    return prompt.find(key) != std::string_view::npos;
}

void StagedQuizScreen::Awake() {
    CurrentStage = Stages.empty() ? nullptr : Stages.front();
    if (engine::GameObject* speaker = Speaker.get()) PromptText = speaker->GetComponentInChildren<engine::Text>();
    for (auto& entry : AnswerItems) {
        AnswerButton* item = entry.get();
        if (!item || !item->Button) continue;
        // The listener keeps a Ref instead of the raw pointer, so a button that is gone by then
        // arrives in OnAnswer as null and is ignored.
        engine::Ref<AnswerButton> bound(item);
        item->Button->onClick.AddListener(engine::Action<>::Bound(this, [this, bound] { OnAnswer(bound.get()); }));
    }
    SpawnDecorations();
    // Decorations are made now but stay hidden until StageIntroRoutine turns them on.
    for (auto& decoration : Decorations)
        if (decoration) decoration->setEnabled(false);
    // All stages go off before the current one goes on, so just one shows whatever the scene had
    // active.
    for (auto& stage : Stages)
        if (stage) stage->gameObject()->SetActive(false);
    if (QuizStage* stage = CurrentStage.get()) stage->gameObject()->SetActive(true);
    ShuffleCurrentStage();
    if (engine::GameObject* speaker = Speaker.get()) SpeakerButton = speaker->GetComponentInChildren<AnswerButton>();
    if (AnswerButton* button = SpeakerButton.get()) {
        if (QuizStage* stage = CurrentStage.get()) button->VoiceClip = stage->PromptClip;
        if (button->Button)
            button->Button->onClick.AddListener(engine::Action<>(this, &StagedQuizScreen::OnSpeakerClicked));
    }
    if (SceneUIHelper* helper = SceneUIHelper::Instance.get()) helper->BringToFront();
}

void StagedQuizScreen::Start() {
    StartCoroutine(StageIntroRoutine());
    if (IdleHintController* hints = IdleHintController::Instance.get()) hints->RestartAfter(0.5f, false);
}

// Works on the stage that is current at the call, so it has to run after CurrentStage changes.
// Answers and slots that are gone are left out of the shuffle.
void StagedQuizScreen::ShuffleCurrentStage() {
    QuizStage* stage = CurrentStage.get();
    if (!stage) return;
    std::vector<engine::Transform*> items;
    for (auto& answer : stage->Answers)
        if (answer) items.push_back(answer->transform());
    std::vector<engine::Transform*> slots;
    for (auto& slot : Slots)
        if (slot) slots.push_back(slot.get());
    AnswerShuffler::ShufflePositions(items, slots);
}

void StagedQuizScreen::SpawnDecorations() {
    engine::Transform* parent = DecorParent ? DecorParent->transform() : nullptr;
    // DecorCount is a float, so a fraction rounds up: 2.5 gives three decorations, for i = 0, 1
    // and 2. Zero or less gives none.
    for (int i = 0; static_cast<float>(i) < DecorCount; ++i) {
        engine::GameObject* go = engine::Instantiate(DecorPrefab, parent);
        // Drawn in this order whatever else fails, so a seeded run lays out the same decorations.
        const float x = engine::Random::Range(-960.f, 960.f);
        const float y = engine::Random::Range(-480.f, 480.f);
        // One factor for all three axes keeps the decoration's proportions.
        const float s = engine::Random::Range(1.f, 1.2f);
        if (!go) continue;
        go->transform()->setLocalPosition({x, y, 0.f});
        go->transform()->setLocalScale({s, s, s});
        engine::Image* image = go->GetComponent<engine::Image>();
        if (!DecorSprites.empty()) {
            // Drawn before the image is tested, so a decoration without an image uses up a random
            // number too.
            const auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(DecorSprites.size())));
            if (image) image->sprite = DecorSprites[index];
        }
        // May add an empty entry when the object has no image, which is why each loop over
        // Decorations tests its entries.
        Decorations.emplace_back(image);
    }
}

// Zero without a stage or a clip, so the locks built on it shrink to their fixed margins.
float StagedQuizScreen::PromptSeconds() const {
    QuizStage* stage = CurrentStage.get();
    return stage && stage->PromptClip ? stage->PromptClip->length() : 0.f;
}

engine::Coroutine StagedQuizScreen::StageIntroRoutine() {
    // The clip starts after 0.8 + 0.2 = 1 s, so the lock outlasts it by 0.3 s: a 4 s prompt plays
    // from 1 s to 5 s and input opens at 5.3 s.
    BlockInput(PromptSeconds() + 1.3f);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->FadeMusic(0.35f, 2.f);
    QuizStage* stage = CurrentStage.get();
    if (!stage) co_return;
    // Holding the clip here keeps it alive through the waits and makes the spoken prompt match the
    // text set below, even if the stage changes.
    std::shared_ptr<engine::AudioClip> clip = stage->PromptClip;
    // More than display: OnAnswer judges answers against this text.
    if (engine::Text* text = PromptText.get()) text->setText(stage->Prompt);
    if (AnswerButton* button = SpeakerButton.get()) button->VoiceClip = clip;
    for (auto& decoration : Decorations)
        if (decoration) decoration->setEnabled(true);
    co_await engine::WaitForSeconds{0.8f};
    if (engine::GameObject* speaker = Speaker.get())
        if (auto* animator = speaker->GetComponent<engine::Animator>()) animator->Play(ExerciseNames::ItemIntroState);
    co_await engine::WaitForSeconds{0.2f};
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(clip);
}

void StagedQuizScreen::OnAnswer(AnswerButton* item) {
    if (!item) return;
    // Read back from the text on screen, not from the stage's Prompt, so whatever the text shows
    // decides what is right.
    const std::string shown = PromptText ? PromptText->text() : std::string();
    if (IsAnswerKeyIn(shown, item->gameObject()->name())) {
        if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
            fx->PlayFxAt(EffectPrefab, item->transform()->position());
        if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(sound->CorrectClip);
        StartCoroutine(StageSolvedRoutine());
        return;
    }
    // Only wrong answers move the indicator in this method; the right branch has already returned.
    if (ProgressIndicator* marks = ProgressIndicator::Instance.get()) marks->Advance();
    // The prompt is repeated after 2 s, so the lock ends 0.5 s after it: with a 4 s clip the
    // repeat runs from 2 s to 6 s and input opens at 6.5 s.
    BlockInput(PromptSeconds() + 2.5f);
    item->SetTrigger(AnswerButton::WrongTrigger);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(sound->WrongClip);
    StartCoroutine(RepeatPromptRoutine());
}

engine::Coroutine StagedQuizScreen::RepeatPromptRoutine() {
    // Taken before the wait, so the repeated clip belongs to the stage that was answered wrongly.
    std::shared_ptr<engine::AudioClip> clip = CurrentStage ? CurrentStage->PromptClip : nullptr;
    co_await engine::WaitForSeconds{2.f};
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(clip);
}

engine::Coroutine StagedQuizScreen::StageSolvedRoutine() {
    // Equals the waits below, 2 + 6 + 1 s; the next stage's intro then sets a lock of its own.
    BlockInput(9.f);
    co_await engine::WaitForSeconds{2.f};
    // Given the same 6 s that the routine waits next, so the two lengths should change together.
    if (FeedbackEffects* effects = Effects.get()) effects->PlayAfter(6.f);
    co_await engine::WaitForSeconds{6.f};
    if (engine::GameObject* speaker = Speaker.get())
        if (auto* animator = speaker->GetComponent<engine::Animator>()) animator->Play(ExerciseNames::AfterAnswerState);
    co_await engine::WaitForSeconds{1.f};
    // The last stage is neither hidden nor removed, so it stays on screen when the quiz completes.
    if (Stages.size() == 1) {
        RaiseCompleted();
        co_return;
    }
    if (QuizStage* solved = CurrentStage.get()) solved->gameObject()->SetActive(false);
    // Has to run while CurrentStage still names the solved stage, as the test compares against it.
    // Stages that are gone are dropped as well, so the front of the list is usable.
    std::erase_if(Stages, [this](const engine::Ref<QuizStage>& s) { return !s || s.get() == CurrentStage.get(); });
    CurrentStage = Stages.empty() ? nullptr : Stages.front();
    if (QuizStage* stage = CurrentStage.get()) stage->gameObject()->SetActive(true);
    ShuffleCurrentStage();
    for (auto& decoration : Decorations)
        if (decoration) engine::Object::Destroy(decoration->gameObject());
    // Emptied before spawning, so the next intro turns on only the new stage's decorations.
    Decorations.clear();
    SpawnDecorations();
    StartCoroutine(StageIntroRoutine());
}

void StagedQuizScreen::OnSpeakerClicked() { StartCoroutine(SpeakerHoldRoutine()); }

// Turns the speaker button off for the length of its clip, so it cannot be clicked again
// meanwhile. Without a clip the wait is 0 s. The clip is not played here.
engine::Coroutine StagedQuizScreen::SpeakerHoldRoutine() {
    engine::Ref<AnswerButton> speaker = SpeakerButton;
    if (!speaker) co_return;
    speaker->SetInteractable(false);
    co_await engine::WaitForSeconds{speaker->VoiceClip ? speaker->VoiceClip->length() : 0.f};
    // Tested again because the button may have gone during the wait.
    if (!speaker) co_return;
    // The flag is read before it is cleared below, so the release animation is triggered only for
    // a button still held down.
    if (speaker->IsPressed) speaker->SetTrigger(AnswerButton::ReleaseTrigger);
    speaker->IsPressed = false;
    speaker->SetInteractable(true);
}

} // namespace lh
