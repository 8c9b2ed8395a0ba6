// The shape every exercise screen of the drag family shares: items wired and locked on waking,
// the music lowered and the hint restarted at start, the intro, the judge of each drop by name,
// feedback, marks and input locks where a screen asks for them, and the completion on the drop
// that places the last item. A screen sets its values in Settings and overrides only what differs.
#pragma once

#include "exercises/CharacterAnimHelper.h"
#include "exercises/ExerciseNames.h"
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

class ExerciseScreen : public engine::MonoBehaviour {
public:
    // The variation points with the plain match screen's values.
    struct Settings {
        float MusicLevel = 0.35f;
        float MusicFadeSeconds = 1.f;
        // Negative: the screen does not restart the idle hint at start.
        float HintRestartDelay = 1.f;
        float IntroLeadSeconds = 0.5f;
        float IntroStepSeconds = 0.1f;
        float IntroTailSeconds = 0.5f;
        // Input is blocked this long after each answer; 0: no lock.
        float CorrectLockSeconds = 0.f;
        float WrongLockSeconds = 0.f;
        // A mark on the progress indicator per wrong answer.
        bool MarkWrongAnswers = false;
        // Negative: the completed event comes on the answer that empties the list; otherwise the
        // targets lock, this wait passes, then the event.
        float CompletionDelay = -1.f;
        // With an immediate completion: the targets lock just before the event.
        bool LockTargetsOnCompletion = false;
        // The wake-time layout: targets over TargetSlots, then pieces over PieceSlots.
        bool ShuffleTargets = false;
        bool ShufflePieces = false;
        // The list a right answer takes its element out of; the exercise is done when it is empty.
        enum class Emptying { Targets, Pieces };
        Emptying EmptiedList = Emptying::Targets;
        // Exact name equality instead of containment.
        bool ExactNames = false;
        // A placed piece's highlight goes out with it.
        bool HideHighlightWhenPlaced = false;
        // The intro opens the pieces together with the targets.
        bool IntroUnlocksPieces = false;
    };

    std::shared_ptr<engine::Prefab> EffectPrefab;
    // Items still to be placed; an item leaves the list when it is placed.
    std::vector<engine::Ref<WorldDragItem>> Targets;
    std::vector<engine::Ref<MatchPiece>> Pieces;
    std::vector<engine::Ref<CharacterAnimHelper>> Characters;
    std::vector<engine::Ref<engine::Transform>> TargetSlots;
    std::vector<engine::Ref<engine::Transform>> PieceSlots;
    Settings Config;

    void Awake() override;
    void Start() override;

    // Each target takes the place of a different slot drawn at random, then each piece (as configured).
    void ShuffleLayout();
    virtual engine::Coroutine IntroRoutine();
    // The judge, attached to every target's drop.
    void OnItemAnswered(WorldDragItem* target, MatchPiece* piece);
    // Attached to every target's hover; nothing to do in this family's plain members.
    void OnItemSecondary(WorldDragItem* target, MatchPiece* piece);

    bool CompletionRaised() const { return completionRaised_; }

    // Right when the piece's object name contains the target's object name (ordinal, case-sensitive).
    static bool NameMatches(const engine::Object& piece, const engine::Object& target);
    static bool NameEquals(const engine::Object& piece, const engine::Object& target);
    // The sum of the clips' lengths plus a margin: how long a lock over spoken feedback lasts.
    static float VoiceSeconds(std::initializer_list<const engine::AudioClip*> clips, float margin = 0.f);

protected:
    virtual bool IsCorrect(WorldDragItem& target, MatchPiece& piece) const;
    virtual void OnCorrectAnswer(WorldDragItem& target, MatchPiece& piece);
    virtual void OnWrongAnswer(WorldDragItem& target, MatchPiece& piece);
    // True when nothing is left to answer.
    virtual bool IsDone() const {
        return Config.EmptiedList == Settings::Emptying::Pieces ? Pieces.empty() : Targets.empty();
    }
    virtual void CheckCompletion();
    // What runs at start in place of the plain intro: a demonstration, say, that starts the intro itself.
    virtual engine::Coroutine OpeningRoutine() { return IntroRoutine(); }
    // Run by the intro after its lead wait, before the targets' intro states.
    virtual engine::Coroutine IntroPrelude() { co_return; }
    // Every right answer, after the piece's voice: the character list celebrates.
    virtual void Celebrate();
    // The completed announcement; the shared event unless a screen raises its own.
    virtual void AnnounceCompletion();

    // The intro's per-element step: each element's intro state, one step apart; the list is read
    // again before every step, as answers may shrink it meanwhile.
    template <class Element>
    engine::Coroutine PlayIntroOf(const std::vector<engine::Ref<Element>>* items, float stepSeconds) {
        for (size_t i = 0; i < items->size(); ++i) {
            if (Element* item = (*items)[i].get()) item->PlayState(ExerciseNames::ItemIntroState);
            co_await engine::WaitForSeconds{stepSeconds};
        }
    }
    engine::Coroutine PlayIntroOf(const std::vector<engine::Ref<WorldDragItem>>* items) {
        return PlayIntroOf(items, Config.IntroStepSeconds);
    }
    void SetTargetsInteractable(bool value);
    void SetPiecesInteractable(bool value);
    // Plays the first particle system under each piece's highlight.
    void PlayPieceHighlights();
    void BlockInput(float seconds) const;
    void RaiseCompleted();
    engine::Coroutine CompleteAfter(float seconds);
    // Plays a voice clip and waits for its length.
    engine::Coroutine SpeakAndWait(std::shared_ptr<engine::AudioClip> clip);

private:
    bool completionRaised_ = false;
};

} // namespace lh
