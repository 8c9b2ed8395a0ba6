// Picture pieces dragged onto their pictures, stage after stage: each stage deals its sprites to
// the pieces and pictures (a piece and its picture named after one sprite, judged by exact name),
// and a solved stage reveals its picture, speaks its clip and shows the feedback overlay.
#pragma once

#include "exercises/ExerciseScreen.h"
#include "exercises/FeedbackEffects.h"
#include "exercises/PictureStage.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/Image.h"

#include <string_view>
#include <vector>

namespace lh {

// The base's lists carry the stage: `Pieces` are the pictures, `Targets` the pieces still open in
// this stage (a copy of `DragPieces` made at each stage start).
class PictureStageScreen : public ExerciseScreen {
public:
    static constexpr std::string_view PictureIntroState = "PictureIntro";
    static constexpr float StartLockSeconds = 1.5f;
    static constexpr float ExtraScale = 0.7f;
    static constexpr std::string_view NoStageLog = "PictureStageScreen: no stage is left to set up.";
    static constexpr std::string_view TooFewPiecesLog = "PictureStageScreen: the stage has fewer pieces or piece "
                                                        "sprites than pictures; those pictures stay as they are.";

    engine::Ref<FeedbackEffects> Feedback;
    engine::Ref<engine::Image> BackgroundImage;
    engine::Ref<engine::Image> RevealImage;
    engine::Ref<engine::Image> ExtraImage;
    // All the draggable pieces.
    std::vector<engine::Ref<WorldDragItem>> DragPieces;
    std::vector<engine::Ref<engine::Transform>> Anchors;
    // Stages not yet played, the first one next.
    std::vector<PictureStage> Stages;
    PictureStage CurrentStage;

    PictureStageScreen() { Config.ExactNames = true; }

    void Awake() override;
    void Start() override;

    void SetupStage();
    engine::Coroutine StageEndRoutine();
    // The picked piece is drawn over the others.
    void BringToFront(WorldDragItem* piece);

protected:
    engine::Coroutine OpeningRoutine() override;
    void OnCorrectAnswer(WorldDragItem& piece, MatchPiece& picture) override;
    void OnWrongAnswer(WorldDragItem& piece, MatchPiece& picture) override;
    // A stage ends when its last piece is placed; the last stage's end completes the exercise.
    void CheckCompletion() override;

private:
    bool stageEnding_ = false;
};

} // namespace lh
