// The sequenced match exercise.
#include "exercises/SequencedMatchScreen.h"

#include "exercises/FeedbackFxManager.h"
#include "exercises/SoundManager.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Image.h"

namespace lh {

// Deals random contents to the pieces, then runs the exercise as a chain of turns. NextTurn sets
// CurrentPiece and CurrentTarget, which the voice, the lock times and the answer check all read,
// and starts VoiceRoutine. A right drop leads through OnCorrectAnswer to AfterCorrect, which
// removes the piece and either completes the exercise or starts the next turn. A wrong drop leaves
// the turn as it is and speaks it again.
void SequencedMatchScreen::Awake() {
    ExerciseScreen::Awake();
    DealContents();
}

// Draws without putting back, so no entry is dealt twice. An empty slot in Pieces still uses up an
// entry, because the entry is erased before the piece is tested.
void SequencedMatchScreen::DealContents() {
    for (size_t i = 0; i < Pieces.size(); ++i) {
        if (Contents.empty()) {
            engine::Debug::LogError(TooFewContentsLog);
            return;
        }
        // The integer range leaves out its upper end: three contents give 0, 1 or 2, each a valid
        // index.
        const int32_t r = engine::Random::Range(0, static_cast<int32_t>(Contents.size()));
        // Copied, because the erase below removes the entry from the list.
        MatchContent content = Contents[static_cast<size_t>(r)];
        Contents.erase(Contents.begin() + r);
        MatchPiece* piece = Pieces[i].get();
        if (!piece) continue;
        if (auto* image = piece->GetComponent<engine::Image>()) image->sprite = content.Picture;
        piece->VoiceClip = content.PieceVoice;
        // Piece and target are paired by index here, while NextTurn pairs them by name, so both
        // lists need the same order for a pair to share one content.
        if (i < Targets.size())
            if (WorldDragItem* target = Targets[i].get()) target->VoiceClip = content.TargetVoice;
        if (engine::Animator* animator = piece->Animator.get()) animator->Play(PieceShowState, PieceShowLayer);
    }
}

void SequencedMatchScreen::Start() {
    ExerciseScreen::Start();
    NextTurn(TurnDelaySeconds);
    // Must follow NextTurn, which sets the pair whose clips give the length of this lock.
    BlockInput(TurnVoiceSeconds(1.f));
}

void SequencedMatchScreen::NextTurn(float delay) {
    CurrentPiece = Pieces.empty() ? nullptr : Pieces.front().get();
    // The search does not stop at a match, so among several matching targets the last one in the
    // list is taken.
    if (MatchPiece* piece = CurrentPiece.get())
        for (auto& target : Targets)
            if (WorldDragItem* t = target.get(); t && NameMatches(*t->gameObject(), *piece->gameObject()))
                CurrentTarget = t;
    StartCoroutine(VoiceRoutine(delay));
}

engine::Coroutine SequencedMatchScreen::VoiceRoutine(float delay) {
    co_await engine::WaitForSeconds{delay};
    if (PromptIndex >= 0 && static_cast<size_t>(PromptIndex) < PromptClips.size())
        co_await SpeakAndWait(PromptClips[static_cast<size_t>(PromptIndex)]);
    else engine::Debug::LogError(NoPromptLog);
    // Read only after the prompt has been spoken, so the voice is that of the piece current at
    // that moment.
    if (MatchPiece* piece = CurrentPiece.get()) co_await SpeakAndWait(piece->VoiceClip);
}

float SequencedMatchScreen::TurnVoiceSeconds(float margin) const {
    const MatchPiece* piece = CurrentPiece.get();
    const WorldDragItem* target = CurrentTarget.get();
    return VoiceSeconds({piece ? piece->VoiceClip.get() : nullptr, target ? target->VoiceClip.get() : nullptr}, margin);
}

bool SequencedMatchScreen::IsCorrect(WorldDragItem& target, MatchPiece& piece) const {
    // The name alone is not enough: another piece dropped on its own matching target is still
    // wrong while it is not that piece's turn.
    return &piece == CurrentPiece.get() && NameMatches(*piece.gameObject(), *target.gameObject());
}

void SequencedMatchScreen::OnCorrectAnswer(WorldDragItem& target, MatchPiece& piece) {
    // The 3 s margin equals the 2 s wait in AfterCorrect plus the 1 s delay of the next turn.
    BlockInput(TurnVoiceSeconds(3.f));
    engine::GameObject* highlight = piece.Highlight.get();
    // The effect appears at the highlight if there is one, otherwise at the piece itself.
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
        fx->PlayFxAt(EffectPrefab, (highlight ? highlight->transform() : piece.transform())->position());
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlayCorrect();
        if (WorldDragItem* current = CurrentTarget.get()) sound->PlayVoice(current->VoiceClip);
    }
    target.gameObject()->SetActive(false);
    if (engine::GameObject* done = piece.DoneObject.get()) done->SetActive(true);
    piece.SetInteractable(false);
    if (highlight) highlight->SetActive(false);
    StartCoroutine(AfterCorrect());
}

void SequencedMatchScreen::OnWrongAnswer(WorldDragItem&, MatchPiece&) {
    BlockInput(TurnVoiceSeconds(0.5f));
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayWrong();
    // PromptIndex has not moved, so the same prompt and piece are spoken again after half a
    // second.
    StartCoroutine(VoiceRoutine(RepeatDelaySeconds));
}

engine::Coroutine SequencedMatchScreen::AfterCorrect() {
    MatchPiece* placed = CurrentPiece.get();
    // The piece leaves the list before the wait, so an empty list afterwards means that the last
    // one was placed, and otherwise the front is the next turn's piece.
    std::erase_if(Pieces, [placed](const engine::Ref<MatchPiece>& p) { return p.get() == placed; });
    co_await engine::WaitForSeconds{NextTurnWaitSeconds};
    if (Pieces.empty()) {
        // The only place in this class that completes the exercise, since CheckCompletion does
        // nothing here.
        RaiseCompleted();
        co_return;
    }
    ++PromptIndex;
    NextTurn(TurnDelaySeconds);
}

} // namespace lh
