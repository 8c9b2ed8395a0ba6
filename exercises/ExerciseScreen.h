// The shape every exercise screen of the drag family shares on top of the common one: items wired
// and locked on waking, the intro of the targets, the judge of each drop by name, feedback, and the
// completion on the drop that places the last item. A screen sets its values in Settings and
// overrides only what differs.
#pragma once

#include "exercises/ExerciseScreenBase.h"
#include "exercises/MatchPiece.h"
#include "exercises/WorldDragItem.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Coroutine.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace lh {

class ExerciseScreen : public ExerciseScreenBase {
public:
    std::shared_ptr<engine::Prefab> EffectPrefab;
    // Items still to be placed; an item leaves the list when it is placed.
    std::vector<engine::Ref<WorldDragItem>> Targets;
    std::vector<engine::Ref<MatchPiece>> Pieces;
    std::vector<engine::Ref<engine::Transform>> TargetSlots;
    std::vector<engine::Ref<engine::Transform>> PieceSlots;

    void Awake() override;

    // Each target takes the place of a different slot drawn at random, then each piece (as configured).
    void ShuffleLayout();
    engine::Coroutine IntroRoutine() override;
    // The judge, attached to every target's drop.
    void OnItemAnswered(WorldDragItem* target, MatchPiece* piece);
    // Attached to every target's hover; nothing to do in this family's plain members.
    void OnItemSecondary(WorldDragItem* target, MatchPiece* piece);

protected:
    virtual bool IsCorrect(WorldDragItem& target, MatchPiece& piece) const;
    virtual void OnCorrectAnswer(WorldDragItem& target, MatchPiece& piece);
    virtual void OnWrongAnswer(WorldDragItem& target, MatchPiece& piece);
    bool IsDone() const override {
        return Config.EmptiedList == Settings::Emptying::Pieces ? Pieces.empty() : Targets.empty();
    }
    // Run by the intro after its lead wait, before the targets' intro states.
    virtual engine::Coroutine IntroPrelude() { co_return; }
    using ExerciseScreenBase::PlayIntroOf;
    engine::Coroutine PlayIntroOf(const std::vector<engine::Ref<WorldDragItem>>* items) {
        return PlayIntroOf(items, Config.IntroStepSeconds);
    }
    void SetTargetsInteractable(bool value);
    void SetPiecesInteractable(bool value);
    void LockAnswerElements() override { SetTargetsInteractable(false); }
    // Plays the first particle system under each piece's highlight.
    void PlayPieceHighlights();
};

} // namespace lh
