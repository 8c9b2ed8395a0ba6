// The picture quiz.
#include "exercises/ExerciseScriptE.h"

#include "exercises/FeedbackFxManager.h"
#include "exercises/IdleHintController.h"
#include "exercises/ProgressIndicator.h"
#include "exercises/SceneUIHelper.h"
#include "exercises/SoundManager.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"

namespace lh {

// Runs the quiz as a chain of coroutines: BeginQuiz starts QuestionRoutine, which draws a random
// question into Current, and taps reach OnAnswer through the listeners bound in Start. A wrong tap
// has the question spoken again and may spawn the hint; a right one erases the question and passes
// through CorrectRoutine and NextRoutine back to QuestionRoutine, or to RaiseCompleted when none
// is left. Current is a copy, so its texts and voice outlive the erased entry. A tap is right when
// the key names match; an item without a key matches nothing.
bool ExerciseScriptE::KeyMatches(const QuizAnswer& item, std::string_view answerKey) {
    const engine::Object* key = item.Key.get();
    return key && key->name() == answerKey;
}

void ExerciseScriptE::Start() {
    if (engine::Animator* card = CardAnimator.get()) card->Play(CardIntroState);
    for (auto& entry : Answers) {
        QuizAnswer* item = entry.get();
        if (!item) continue;
        if (item->Button) {
            engine::Ref<QuizAnswer> bound(item);
            item->Button->onClick.AddListener(engine::Action<>::Bound(this, [this, bound] { OnAnswer(bound.get()); }));
        }
        // Items stay locked through the card intro until BeginQuiz unlocks them.
        item->SetInteractable(false);
    }
    if (SceneUIHelper* helper = SceneUIHelper::Instance.get()) helper->BringToFront();
}

void ExerciseScriptE::BeginQuiz() {
    SetAllInteractable(Answers, true);
    // Outlasts by a second the 3 seconds QuestionRoutine waits before it speaks and looks up
    // CorrectItem.
    BlockInput(4.f);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->FadeMusic(MusicLevel, 2.f);
    if (IdleHintController* hints = IdleHintController::Instance.get()) hints->RestartAfter(3.f, false);
    if (engine::Animator* character = Character.get()) character->Play(CharacterTalkState);
    StartCoroutine(QuestionRoutine());
}

void ExerciseScriptE::SpeakCurrent() const {
    if (!Current) return;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayVoice(Current->Voice);
}

engine::Coroutine ExerciseScriptE::QuestionRoutine() {
    if (Questions.empty()) co_return;
    // The result indexes Questions directly, so this relies on integer Range excluding its upper
    // bound: three questions give 0, 1 or 2.
    const auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(Questions.size())));
    currentIndex_ = index;
    Current = Questions[index];
    if (QuestionCard* card = Card.get()) {
        if (engine::Image* picture = card->Picture.get()) {
            picture->sprite = Current->Picture;
            picture->SetNativeSize();
        }
        if (engine::Text* label = card->Label.get()) label->setText(Current->PromptText);
    }
    if (engine::Animator* card = CardAnimator.get()) card->Play(CardShowState);
    co_await engine::WaitForSeconds{3.f};
    SpeakCurrent();
    if (!Current) co_return;
    // This lookup serves the hint alone. OnAnswer compares keys itself, so of two items with the
    // same key both count as right, but the first one gets the hint.
    for (auto& item : Answers)
        if (item && KeyMatches(*item, Current->AnswerKey)) {
            CorrectItem = item;
            break;
        }
    WrongCount = 0;
}

void ExerciseScriptE::OnAnswer(QuizAnswer* item) {
    if (!item || !Current) return;
    if (IdleHintController* hints = IdleHintController::Instance.get()) hints->FlashHint();
    SoundManager* sound = SoundManager::Instance.get();
    FeedbackFxManager* fx = FeedbackFxManager::Instance.get();
    if (!KeyMatches(*item, Current->AnswerKey)) {
        if (ProgressIndicator* marks = ProgressIndicator::Instance.get()) marks->Advance();
        BlockInput(2.5f);
        if (sound) sound->PlayWrong();
        item->MarkWrong();
        StartCoroutine(WrongRoutine());
        // Equality allows at most one hint per question: the third wrong tap gives 3 == 3, the
        // fourth gives 4. The count rises before CorrectItem is tested, so it advances without one
        // too.
        if (++WrongCount == WrongAnswersBeforeHint && CorrectItem) {
            if (engine::GameObject* hint = engine::Instantiate(HintPrefab, CorrectItem->transform()->position(),
                                                               engine::Quaternion::identity())) {
                HintEffect = hint->GetComponent<engine::ParticleSystem>();
                if (engine::ParticleSystem* effect = HintEffect.get()) effect->Play();
                HintShown = true;
            }
        }
        return;
    }
    // Spans the waits until the next question is spoken: 2 seconds in CorrectRoutine, 3 + 3 in
    // NextRoutine and 3 in QuestionRoutine make 11.
    BlockInput(11.f);
    if (sound) {
        sound->PlayCorrect();
        sound->PlayFourthClipIfIdle();
    }
    if (fx) {
        fx->PlayFxAt(EffectPrefab, item->transform()->position());
        if (QuestionCard* card = Card.get())
            if (engine::Transform* anchor = card->EffectAnchor.get()) fx->PlayFxAt(EffectPrefab, anchor->position());
    }
    if (HintShown) {
        if (engine::ParticleSystem* effect = HintEffect.get()) effect->Stop();
        HintShown = false;
    }
    item->MarkCorrect();
    item->SetInteractable(true);
    // The index is good for one erase. With A, B, C and index 1, B goes and C moves into its
    // place, so the index is cleared right after.
    if (currentIndex_ && *currentIndex_ < Questions.size())
        Questions.erase(Questions.begin() + static_cast<std::ptrdiff_t>(*currentIndex_));
    currentIndex_.reset();
    StartCoroutine(CorrectRoutine());
}

engine::Coroutine ExerciseScriptE::WrongRoutine() {
    // The question is repeated half a second before OnAnswer's 2.5-second block runs out.
    co_await engine::WaitForSeconds{2.f};
    SpeakCurrent();
}

engine::Coroutine ExerciseScriptE::CorrectRoutine() {
    if (engine::ParticleSystem* particles = CorrectParticles.get()) particles->Play();
    if (QuestionCard* card = Card.get(); card && Current)
        if (engine::Text* label = card->Label.get()) label->setText(Current->RevealText);
    co_await engine::WaitForSeconds{2.f};
    SpeakCurrent();
    StartCoroutine(NextRoutine());
}

engine::Coroutine ExerciseScriptE::NextRoutine() {
    co_await engine::WaitForSeconds{3.f};
    if (engine::Animator* card = CardAnimator.get()) card->Play(CardDoneState);
    // The solved question was erased in OnAnswer, so an empty list means it was the last;
    // completion then follows 5 seconds after the tap.
    if (Questions.empty()) {
        RaiseCompleted();
        co_return;
    }
    if (engine::ParticleSystem* particles = CorrectParticles.get()) particles->Stop();
    co_await engine::WaitForSeconds{3.f};
    StartCoroutine(QuestionRoutine());
}

} // namespace lh
