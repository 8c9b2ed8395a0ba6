// The shape every exercise screen of the drag family shares: items wired and locked on waking,
// the music lowered and the hint restarted at start, the intro, the judge of each drop by name,
// feedback, marks and input locks where a screen asks for them, and the completion on the drop
// that places the last item. A screen sets its values in Settings and overrides only what differs.
#pragma once

#include "exercises/CharacterAnimHelper.h"
#include "exercises/MatchPiece.h"
#include "exercises/WorldDragItem.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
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
    };

    std::shared_ptr<engine::Prefab> EffectPrefab;
    // Items still to be placed; an item leaves the list when it is placed.
    std::vector<engine::Ref<WorldDragItem>> Targets;
    std::vector<engine::Ref<MatchPiece>> Pieces;
    std::vector<engine::Ref<CharacterAnimHelper>> Characters;
    Settings Config;

    void Awake() override;
    void Start() override;

    virtual engine::Coroutine IntroRoutine();
    // The judge, attached to every target's drop.
    void OnItemAnswered(WorldDragItem* target, MatchPiece* piece);
    // Attached to every target's hover; nothing to do in this family's plain members.
    void OnItemSecondary(WorldDragItem* target, MatchPiece* piece);

    bool CompletionRaised() const { return completionRaised_; }

    // Right when the piece's object name contains the target's object name (ordinal, case-sensitive).
    static bool NameMatches(const engine::Object& piece, const engine::Object& target);
    // The sum of the clips' lengths plus a margin: how long a lock over spoken feedback lasts.
    static float VoiceSeconds(std::initializer_list<const engine::AudioClip*> clips, float margin = 0.f);

protected:
    virtual bool IsCorrect(WorldDragItem& target, MatchPiece& piece) const;
    virtual void OnCorrectAnswer(WorldDragItem& target, MatchPiece& piece);
    virtual void OnWrongAnswer(WorldDragItem& target, MatchPiece& piece);
    // True when nothing is left to answer.
    virtual bool IsDone() const { return Targets.empty(); }
    virtual void CheckCompletion();

    // The intro's per-element step: each element's intro state, one step apart; the list is read
    // again before every step, as answers may shrink it meanwhile.
    engine::Coroutine PlayIntroOf(const std::vector<engine::Ref<WorldDragItem>>* items);
    void SetTargetsInteractable(bool value);
    void BlockInput(float seconds) const;
    void RaiseCompleted();
    engine::Coroutine CompleteAfter(float seconds);
    // Plays a voice clip and waits for its length.
    engine::Coroutine SpeakAndWait(std::shared_ptr<engine::AudioClip> clip);

private:
    bool completionRaised_ = false;
};

} // namespace lh
