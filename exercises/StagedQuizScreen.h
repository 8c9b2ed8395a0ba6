// The staged quiz screen: per stage a speaker shows and says a prompt over fresh decorations, and
// the learner taps the answer whose key stands in the prompt; wrong answers are marked.
#pragma once

#include "exercises/AnswerButton.h"
#include "exercises/ExerciseScreenBase.h"
#include "exercises/FeedbackEffects.h"
#include "exercises/PoolCloneSeparator.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

// One stage of the quiz, a scene object of its own.
class QuizStage : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<AnswerButton>> Answers;
    std::string Prompt;
    std::shared_ptr<engine::AudioClip> PromptClip;
};

class StagedQuizScreen : public ExerciseScreenBase {
public:
    // Stands in a prompt right before the name of the item that answers it.
    static constexpr std::string_view AnswerKeyPrefix = PoolCloneSeparator;

    engine::Ref<engine::GameObject> DecorParent;
    // A decoration is the Image at the root of an instance.
    std::shared_ptr<engine::Prefab> DecorPrefab;
    // Carries the animator, the prompt text and the speaker button in its children.
    engine::Ref<engine::GameObject> Speaker;
    engine::Ref<FeedbackEffects> Effects;
    std::shared_ptr<engine::Prefab> EffectPrefab;
    float DecorCount = 0.f;
    std::vector<std::shared_ptr<engine::Sprite>> DecorSprites;
    // Stages still to play; the solved stage leaves the list.
    std::vector<engine::Ref<QuizStage>> Stages;
    std::vector<engine::Ref<engine::Transform>> Slots;
    std::vector<engine::Ref<AnswerButton>> AnswerItems;
    engine::Ref<engine::Text> PromptText;
    engine::Ref<AnswerButton> SpeakerButton;
    engine::Ref<QuizStage> CurrentStage;
    std::vector<engine::Ref<engine::Image>> Decorations;

    void Awake() override;
    void Start() override;
    void SpawnDecorations();
    engine::Coroutine StageIntroRoutine();
    void OnAnswer(AnswerButton* item);
    void OnSpeakerClicked();
    // Right when the prompt holds the prefix followed by the item's name (ordinal, case-sensitive).
    static bool IsAnswerKeyIn(std::string_view prompt, std::string_view itemName);

protected:
    bool IsDone() const override { return Stages.empty(); }

private:
    void ShuffleCurrentStage();
    float PromptSeconds() const;
    engine::Coroutine StageSolvedRoutine();
    engine::Coroutine RepeatPromptRoutine();
    engine::Coroutine SpeakerHoldRoutine();
};

} // namespace lh
