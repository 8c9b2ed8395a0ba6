// An exercise screen where the learner taps every correct answer among shuffled answer buttons; a
// wrong tap is marked and stays tappable. When none is left the answers go off and, two seconds
// later, the exercise is reported complete.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "exercises/AnswerButton.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/Component.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Coroutine.h"

namespace lh {

class PickAllAnswersScreen : public engine::MonoBehaviour {
public:
    static constexpr std::string_view IntroState = "Intro";
    static constexpr float MusicLevel = 0.2f;
    static constexpr float MusicFadeSeconds = 2.f;
    static constexpr float InputBlockPadding = 0.5f;
    static constexpr float PromptGap = 0.2f;
    static constexpr float FinishWait = 2.f;

    std::vector<engine::Ref<AnswerButton>> answers;
    // Still to be found; emptied as they are found. Empty from the start, the first tap finishes.
    std::vector<engine::Ref<AnswerButton>> correctAnswers;
    std::vector<engine::Ref<engine::Transform>> answerSlots;
    std::vector<engine::Ref<engine::Animator>> characters;
    engine::Ref<engine::Animator> mainAnimator;
    std::shared_ptr<engine::Prefab> correctEffect;
    engine::Ref<engine::Component> introParticles;
    std::shared_ptr<engine::AudioClip> introSound;
    std::shared_ptr<engine::AudioClip> voicePrompt;

    void Awake() override;
    void Start() override;
    void OnAnswer(AnswerButton* button);
    engine::Coroutine IntroRoutine();
    engine::Coroutine FinishRoutine();
};

} // namespace lh
