// The shared shape of the exercise screens.
#include "exercises/ExerciseScreen.h"

#include "exercises/AnswerShuffler.h"
#include "exercises/ExerciseNames.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/IdleHintController.h"
#include "exercises/ProgressIndicator.h"
#include "exercises/SoundManager.h"
#include "platform/object/GameObject.h"

namespace lh {

void ExerciseScreen::Awake() {
    ShuffleLayout();
    for (auto& target : Targets) {
        WorldDragItem* item = target.get();
        if (!item) continue;
        item->SetInteractable(false);
        item->Hovering += engine::Action<WorldDragItem*, MatchPiece*>(this, &ExerciseScreen::OnItemSecondary);
        item->Dropped += engine::Action<WorldDragItem*, MatchPiece*>(this, &ExerciseScreen::OnItemAnswered);
    }
}

void ExerciseScreen::Start() {
    if (SoundManager* sound = SoundManager::Instance.get())
        sound->FadeMusic(Config.MusicLevel, Config.MusicFadeSeconds);
    StartCoroutine(OpeningRoutine());
    if (Config.HintRestartDelay >= 0.f)
        if (IdleHintController* hints = IdleHintController::Instance.get())
            hints->RestartAfter(Config.HintRestartDelay, false);
}

namespace {

template <class Element>
std::vector<engine::Transform*> TransformsOf(const std::vector<engine::Ref<Element>>& elements) {
    std::vector<engine::Transform*> transforms;
    transforms.reserve(elements.size());
    for (const auto& element : elements) transforms.push_back(element ? element->transform() : nullptr);
    return transforms;
}

} // namespace

void ExerciseScreen::ShuffleLayout() {
    if (Config.ShuffleTargets) AnswerShuffler::ShufflePositions(TransformsOf(Targets), TransformsOf(TargetSlots));
    if (Config.ShufflePieces) AnswerShuffler::ShufflePositions(TransformsOf(Pieces), TransformsOf(PieceSlots));
}

engine::Coroutine ExerciseScreen::IntroRoutine() {
    co_await engine::WaitForSeconds{Config.IntroLeadSeconds};
    co_await IntroPrelude();
    co_await PlayIntroOf(&Targets);
    co_await engine::WaitForSeconds{Config.IntroTailSeconds};
    SetTargetsInteractable(true);
    if (Config.IntroUnlocksPieces) SetPiecesInteractable(true);
}

void ExerciseScreen::SetTargetsInteractable(bool value) {
    for (auto& target : Targets)
        if (WorldDragItem* item = target.get()) item->SetInteractable(value);
}

void ExerciseScreen::SetPiecesInteractable(bool value) {
    for (auto& piece : Pieces)
        if (MatchPiece* p = piece.get()) p->SetInteractable(value);
}

void ExerciseScreen::PlayPieceHighlights() {
    for (auto& piece : Pieces) {
        MatchPiece* p = piece.get();
        engine::GameObject* highlight = p ? p->Highlight.get() : nullptr;
        if (!highlight) continue;
        if (auto* effect = highlight->GetComponentInChildren<engine::ParticleSystem>()) effect->Play(true);
    }
}

bool ExerciseScreen::NameMatches(const engine::Object& piece, const engine::Object& target) {
    return piece.name().find(target.name()) != std::string::npos;
}

float ExerciseScreen::VoiceSeconds(std::initializer_list<const engine::AudioClip*> clips, float margin) {
    float total = margin;
    for (const engine::AudioClip* clip : clips)
        if (clip) total += clip->length();
    return total;
}

bool ExerciseScreen::NameEquals(const engine::Object& piece, const engine::Object& target) {
    return piece.name() == target.name();
}

bool ExerciseScreen::IsCorrect(WorldDragItem& target, MatchPiece& piece) const {
    if (Config.ExactNames) return NameEquals(*piece.gameObject(), *target.gameObject());
    return NameMatches(*piece.gameObject(), *target.gameObject());
}

void ExerciseScreen::OnItemAnswered(WorldDragItem* target, MatchPiece* piece) {
    if (target && piece) {
        if (IsCorrect(*target, *piece)) OnCorrectAnswer(*target, *piece);
        else OnWrongAnswer(*target, *piece);
    }
    CheckCompletion();
}

void ExerciseScreen::OnItemSecondary(WorldDragItem*, MatchPiece*) {}

void ExerciseScreen::BlockInput(float seconds) const {
    if (seconds <= 0.f) return;
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get()) fx->BlockInputFor(seconds);
}

void ExerciseScreen::OnCorrectAnswer(WorldDragItem& target, MatchPiece& piece) {
    SoundManager* sound = SoundManager::Instance.get();
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
        fx->PlayFxAt(EffectPrefab, piece.transform()->position());
    if (sound) sound->PlayCorrect();
    if (sound && piece.IsInteractable()) sound->PlayOneShot(piece.VoiceClip);
    Celebrate();
    target.gameObject()->SetActive(false);
    if (engine::GameObject* done = piece.DoneObject.get()) done->SetActive(true);
    piece.SetInteractable(false);
    if (Config.HideHighlightWhenPlaced)
        if (engine::GameObject* highlight = piece.Highlight.get()) highlight->SetActive(false);
    if (Config.EmptiedList == Settings::Emptying::Pieces)
        std::erase_if(Pieces, [&piece](const engine::Ref<MatchPiece>& p) { return p.get() == &piece; });
    else std::erase_if(Targets, [&target](const engine::Ref<WorldDragItem>& t) { return t.get() == &target; });
    BlockInput(Config.CorrectLockSeconds);
}

void ExerciseScreen::Celebrate() {
    for (auto& character : Characters)
        if (CharacterAnimHelper* c = character.get()) c->Celebrate();
}

void ExerciseScreen::OnWrongAnswer(WorldDragItem&, MatchPiece& piece) {
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlayWrong();
        sound->PlayOneShot(piece.VoiceClip);
    }
    if (Config.MarkWrongAnswers)
        if (ProgressIndicator* indicator = ProgressIndicator::Instance.get()) indicator->Advance();
    BlockInput(Config.WrongLockSeconds);
}

void ExerciseScreen::CheckCompletion() {
    if (!IsDone() || completionRaised_) return;
    if (Config.CompletionDelay < 0.f) {
        if (Config.LockTargetsOnCompletion) SetTargetsInteractable(false);
        RaiseCompleted();
        return;
    }
    // Marked now, so a further answer during the wait cannot complete twice.
    completionRaised_ = true;
    StartCoroutine(CompleteAfter(Config.CompletionDelay));
}

void ExerciseScreen::RaiseCompleted() {
    completionRaised_ = true;
    AnnounceCompletion();
}

void ExerciseScreen::AnnounceCompletion() {
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get()) fx->RaiseExerciseCompleted();
}

engine::Coroutine ExerciseScreen::CompleteAfter(float seconds) {
    SetTargetsInteractable(false);
    co_await engine::WaitForSeconds{seconds};
    RaiseCompleted();
}

engine::Coroutine ExerciseScreen::SpeakAndWait(std::shared_ptr<engine::AudioClip> clip) {
    if (!clip) co_return;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayVoice(clip);
    co_await engine::WaitForSeconds{clip->length()};
}

} // namespace lh
