// The picture stage exercise.
#include "exercises/PictureStageScreen.h"

#include "exercises/AnswerShuffler.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/ui/GraphicTweens.h"

namespace lh {

void PictureStageScreen::Awake() {
    ExerciseScreen::Awake();
    for (auto& dragPiece : DragPieces) {
        WorldDragItem* piece = dragPiece.get();
        if (!piece) continue;
        piece->Picked += engine::Action<WorldDragItem*>(this, &PictureStageScreen::BringToFront);
        piece->Hovering += engine::Action<WorldDragItem*, MatchPiece*>(this, &ExerciseScreen::OnItemSecondary);
        piece->Dropped += engine::Action<WorldDragItem*, MatchPiece*>(this, &ExerciseScreen::OnItemAnswered);
    }
    SetupStage();
}

void PictureStageScreen::Start() {
    ExerciseScreen::Start();
    BlockInput(StartLockSeconds);
    // The intro animator sits on the background image's parent; a missing link in this chain skips
    // the animation but leaves the lock in force.
    if (engine::Image* background = BackgroundImage.get())
        if (engine::Transform* parent = background->transform()->parent())
            if (auto* animator = parent->gameObject()->GetComponent<engine::Animator>())
                animator->Play(PictureIntroState);
}

engine::Coroutine PictureStageScreen::OpeningRoutine() {
    co_await engine::WaitForSeconds{Config.IntroLeadSeconds};
    co_await PlayIntroOf(&Targets);
}

void PictureStageScreen::BringToFront(WorldDragItem* piece) {
    if (piece) piece->transform()->SetAsLastSibling();
}

// Deals the first stage in Stages onto the scene. StageEndRoutine calls it again for later stages,
// so it also undoes what the previous one left: the revealed picture, hidden pieces, shown done
// objects and locked pictures.
void PictureStageScreen::SetupStage() {
    engine::DOFade(RevealImage.get(), 0.f, 0.f);
    // A fresh copy, because OnCorrectAnswer removes placed pieces from Targets while DragPieces
    // keeps the full set for the next stage.
    Targets = DragPieces;
    if (Stages.empty()) {
        engine::Debug::LogError(NoStageLog);
        return;
    }
    // A copy as well: StageEndRoutine erases the front of Stages and afterwards still reads the
    // clip from CurrentStage.
    CurrentStage = Stages.front();
    std::vector<engine::Transform*> pieces, anchors;
    for (auto& piece : Targets) pieces.push_back(piece ? piece->transform() : nullptr);
    for (auto& anchor : Anchors) anchors.push_back(anchor.get());
    // Shuffling comes before the loop below, which stores a piece's shuffled place as its
    // StartPosition.
    AnswerShuffler::ShufflePositions(pieces, anchors);
    AnswerShuffler::SetSprite(BackgroundImage.get(), CurrentStage.BackgroundSprite);
    AnswerShuffler::SetSprite(RevealImage.get(), CurrentStage.RevealSprite);
    AnswerShuffler::SetSpriteAndSize(ExtraImage.get(), CurrentStage.ExtraSprite,
                                     engine::Vector2(ExtraScale, ExtraScale));
    for (size_t i = 0; i < Pieces.size(); ++i) {
        // Picture i, piece i and sprite i belong together. With 4 pictures but 3 sprites, i = 3
        // logs once and ends the loop after the first three pairs.
        if (i >= CurrentStage.PieceSprites.size() || i >= Targets.size()) {
            engine::Debug::LogError(TooFewPiecesLog);
            break;
        }
        const std::shared_ptr<engine::Sprite>& sprite = CurrentStage.PieceSprites[i];
        WorldDragItem* piece = Targets[i].get();
        MatchPiece* picture = Pieces[i].get();
        if (!piece || !picture || !sprite) continue;
        piece->StartPosition = piece->transform()->position();
        AnswerShuffler::SetSprite(piece->Picture.get(), sprite);
        piece->gameObject()->setName(sprite->name());
        AnswerShuffler::SetSprite(picture->GetComponent<engine::Image>(), sprite);
        engine::GameObject* done = picture->DoneObject.get();
        if (done) AnswerShuffler::SetSprite(done->GetComponent<engine::Image>(), sprite);
        picture->gameObject()->setName(sprite->name());
        piece->gameObject()->SetActive(true);
        if (done) done->SetActive(false);
        picture->SetInteractable(true);
    }
}

void PictureStageScreen::OnCorrectAnswer(WorldDragItem& piece, MatchPiece& picture) {
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlayCorrect();
        sound->PlayOneShot(picture.VoiceClip);
    }
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
        fx->PlayFxAt(EffectPrefab, picture.transform()->position());
    piece.gameObject()->SetActive(false);
    if (engine::GameObject* done = picture.DoneObject.get()) done->SetActive(true);
    picture.SetInteractable(false);
    // The entry is found by object, not by name, and its removal is what lets CheckCompletion see
    // an empty list when the last piece is placed.
    std::erase_if(Targets, [&piece](const engine::Ref<WorldDragItem>& t) { return t.get() == &piece; });
}

void PictureStageScreen::OnWrongAnswer(WorldDragItem&, MatchPiece&) {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayWrong();
}

void PictureStageScreen::CheckCompletion() {
    // Guarded, as a second run would take a second stage off the list.
    if (!Targets.empty() || stageEnding_) return;
    stageEnding_ = true;
    StartCoroutine(StageEndRoutine());
}

// Plays a solved stage out. With a 2 second clip the waits are 1, 2.5, 3 and 1 seconds, so the
// next stage or the completion comes after 7.5 seconds; without a clip, after 5.5.
engine::Coroutine PictureStageScreen::StageEndRoutine() {
    // The solved stage leaves the list first, so the test at the end sees just the stages still to
    // play.
    if (!Stages.empty()) Stages.erase(Stages.begin());
    engine::DOFade(RevealImage.get(), 1.f, 1.f);
    co_await engine::WaitForSeconds{1.f};
    engine::DOFade(ExtraImage.get(), 1.f, 1.f);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(CurrentStage.Clip);
    const float clip = CurrentStage.Clip ? CurrentStage.Clip->length() : 0.f;
    co_await engine::WaitForSeconds{clip + 0.5f};
    if (FeedbackEffects* feedback = Feedback.get()) feedback->PlayAfter(3.f);
    co_await engine::WaitForSeconds{3.f};
    engine::DOFade(ExtraImage.get(), 0.f, 0.5f);
    co_await engine::WaitForSeconds{1.f};
    // Cleared after the last wait; when a stage remains, SetupStage refills Targets in the same
    // step, so CheckCompletion can't start this routine again in between.
    stageEnding_ = false;
    if (Stages.empty()) RaiseCompleted();
    else SetupStage();
}

} // namespace lh
