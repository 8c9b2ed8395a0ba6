// A match exercise in turns: the pieces take their pictures and voices at random, each turn asks
// for the first piece left with a spoken prompt, only that piece is accepted, and input is locked
// while the voices speak. The exercise completes 2 s after the last piece is placed.
#pragma once

#include "exercises/ExerciseScreen.h"
#include "exercises/MatchContent.h"
#include "platform/audio/AudioClip.h"
#include "platform/runtime/Coroutine.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace lh {

class SequencedMatchScreen : public ExerciseScreen {
public:
    static constexpr std::string_view PieceShowState = "PieceShow";
    static constexpr int PieceShowLayer = 1;
    static constexpr float TurnDelaySeconds = 1.f;
    static constexpr float RepeatDelaySeconds = 0.5f;
    static constexpr float NextTurnWaitSeconds = 2.f;
    static constexpr std::string_view TooFewContentsLog =
        "SequencedMatchScreen: fewer contents than pieces; the pieces left over keep what they show.";
    static constexpr std::string_view NoPromptLog =
        "SequencedMatchScreen: no prompt clip for this turn; the turn speaks only the piece's voice.";

    std::vector<std::shared_ptr<engine::AudioClip>> PromptClips;
    // Dealt out to the pieces on waking, each entry once.
    std::vector<MatchContent> Contents;
    engine::Ref<MatchPiece> CurrentPiece;
    engine::Ref<WorldDragItem> CurrentTarget;
    int32_t PromptIndex = 0;

    SequencedMatchScreen() {
        Config.ShuffleTargets = true;
        Config.ShufflePieces = true;
        Config.HintRestartDelay = -1.f;
    }

    void Awake() override;
    void Start() override;

    // Chooses the turn's pair at once, then speaks the prompt and the piece after the delay.
    void NextTurn(float delay);
    engine::Coroutine VoiceRoutine(float delay);
    engine::Coroutine AfterCorrect();

protected:
    bool IsCorrect(WorldDragItem& target, MatchPiece& piece) const override;
    void OnCorrectAnswer(WorldDragItem& target, MatchPiece& piece) override;
    void OnWrongAnswer(WorldDragItem& target, MatchPiece& piece) override;
    // The turns complete the exercise; a drop never does.
    void CheckCompletion() override {}

private:
    float TurnVoiceSeconds(float margin) const;
    void DealContents();
};

} // namespace lh
