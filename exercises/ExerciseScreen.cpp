// The shared shape of the drag family.
#include "exercises/ExerciseScreen.h"

#include "exercises/AnswerShuffler.h"
#include "exercises/ExerciseNames.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/SoundManager.h"
#include "platform/object/GameObject.h"

namespace lh {

// Carries a drag exercise from layout to completion. Awake shuffles the layout, closes the targets
// and subscribes to their events, and IntroRoutine opens them after the intro. A drop reaches
// OnItemAnswered, which judges the pair by object names, passes it to the correct or wrong handler
// and then checks for completion. Config selects the shuffles, the name test, the lock times and
// which list shrinks with each correct answer.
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

namespace {

template <class Element>
std::vector<engine::Transform*> TransformsOf(const std::vector<engine::Ref<Element>>& elements) {
    std::vector<engine::Transform*> transforms;
    transforms.reserve(elements.size());
    // A missing element becomes a null entry instead of being left out, so the positions in the
    // result match those in the source list.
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
    // Without this setting the routine leaves the pieces as they were.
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

// The pairing lives in the scene objects' names, so renaming a piece or a target changes which
// answers count as correct.
bool ExerciseScreen::IsCorrect(WorldDragItem& target, MatchPiece& piece) const {
    if (Config.ExactNames) return NameEquals(*piece.gameObject(), *target.gameObject());
    return NameMatches(*piece.gameObject(), *target.gameObject());
}

void ExerciseScreen::OnItemAnswered(WorldDragItem* target, MatchPiece* piece) {
    // A drop with no piece under it is neither right nor wrong: no sound and no lock, just the
    // completion check.
    if (target && piece) {
        if (IsCorrect(*target, *piece)) OnCorrectAnswer(*target, *piece);
        else OnWrongAnswer(*target, *piece);
    }
    // Has to follow the handlers, because OnCorrectAnswer takes the solved entry out of its list.
    CheckCompletion();
}

void ExerciseScreen::OnItemSecondary(WorldDragItem*, MatchPiece*) {}

void ExerciseScreen::OnCorrectAnswer(WorldDragItem& target, MatchPiece& piece) {
    SoundManager* sound = SoundManager::Instance.get();
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
        fx->PlayFxAt(EffectPrefab, piece.transform()->position());
    if (sound) sound->PlayCorrect();
    // Tested before the piece is closed further down; moved below that call, the voice would no
    // longer play.
    if (sound && piece.IsInteractable()) sound->PlayOneShot(piece.VoiceClip);
    Celebrate();
    target.gameObject()->SetActive(false);
    if (engine::GameObject* done = piece.DoneObject.get()) done->SetActive(true);
    piece.SetInteractable(false);
    if (Config.HideHighlightWhenPlaced)
        if (engine::GameObject* highlight = piece.Highlight.get()) highlight->SetActive(false);
    // Only the configured list shrinks: with Pieces chosen, 3 pieces become 2 and Targets keeps
    // its length. The entry is found by object address, so equal names do not matter.
    if (Config.EmptiedList == Settings::Emptying::Pieces)
        std::erase_if(Pieces, [&piece](const engine::Ref<MatchPiece>& p) { return p.get() == &piece; });
    else std::erase_if(Targets, [&target](const engine::Ref<WorldDragItem>& t) { return t.get() == &target; });
    BlockInput(Config.CorrectLockSeconds);
}

// Neither list changes and the target stays active, so the same item can be tried again.
void ExerciseScreen::OnWrongAnswer(WorldDragItem&, MatchPiece& piece) {
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlayWrong();
        sound->PlayOneShot(piece.VoiceClip);
    }
    MarkWrongAnswer();
    BlockInput(Config.WrongLockSeconds);
}

} // namespace lh
