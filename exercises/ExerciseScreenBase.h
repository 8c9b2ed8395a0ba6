// What every exercise screen shares whatever its answer elements (dragged items or tapped
// buttons): the settings of the variation points, the music and hint at start, the intro over a
// list of elements, input locks, wrong-answer marks, the celebrating characters and the completion.
#pragma once

#include "exercises/CharacterAnimHelper.h"
#include "exercises/ExerciseNames.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace lh {

class ExerciseScreenBase : public engine::MonoBehaviour {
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
        // elements lock, this wait passes, then the event.
        float CompletionDelay = -1.f;
        // With an immediate completion: the elements lock just before the event.
        bool LockTargetsOnCompletion = false;
        // The wake-time layout of the drag family: targets over TargetSlots, then pieces over PieceSlots.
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

    std::vector<engine::Ref<CharacterAnimHelper>> Characters;
    Settings Config;

    void Start() override;

    virtual engine::Coroutine IntroRoutine() { co_return; }

    bool CompletionRaised() const { return completionRaised_; }

    // Right when the piece's object name contains the target's object name (ordinal, case-sensitive).
    static bool NameMatches(const engine::Object& piece, const engine::Object& target);
    static bool NameEquals(const engine::Object& piece, const engine::Object& target);
    // The sum of the clips' lengths plus a margin: how long a lock over spoken feedback lasts.
    static float VoiceSeconds(std::initializer_list<const engine::AudioClip*> clips, float margin = 0.f);

protected:
    // Run at start, after the music fade and before the opening routine.
    virtual void BeforeOpening() {}
    // What runs at start in place of the plain intro: a demonstration, say, that starts the intro itself.
    virtual engine::Coroutine OpeningRoutine() { return IntroRoutine(); }
    // True when nothing is left to answer.
    virtual bool IsDone() const = 0;
    // Locks every answer element still open: before a completion wait, and on an immediate
    // completion when the settings ask for it.
    virtual void LockAnswerElements() {}
    virtual void CheckCompletion();
    // Every right answer: the character list celebrates.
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
    template <class Element>
    static void SetAllInteractable(const std::vector<engine::Ref<Element>>& items, bool value) {
        for (const auto& item : items)
            if (Element* e = item.get()) e->SetInteractable(value);
    }
    void BlockInput(float seconds) const;
    // One mark on the progress indicator, when the settings mark wrong answers.
    void MarkWrongAnswer() const;
    void RaiseCompleted();
    engine::Coroutine CompleteAfter(float seconds);
    // Plays a voice clip and waits for its length.
    engine::Coroutine SpeakAndWait(std::shared_ptr<engine::AudioClip> clip);

private:
    bool completionRaised_ = false;
};

} // namespace lh
