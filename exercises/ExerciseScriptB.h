// The letter hunt screen: one target card at a time and a fixed set of letter items; the learner
// taps every item whose letter occurs in the target's word. Found letters lock; a wrong tap marks nothing.
#pragma once

#include "exercises/AnswerButton.h"
#include "exercises/ExerciseScreenBase.h"
#include "exercises/FeedbackEffects.h"
#include "exercises/FloatItem.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Coroutine.h"

#include <memory>
#include <string_view>
#include <vector>

namespace lh {

class ExerciseScriptB : public ExerciseScreenBase {
public:
    static constexpr std::string_view TokensReturnTrigger = "TokensReturn";
    static constexpr std::string_view ItemSolvedTrigger = "ItemSolved";

    std::vector<engine::Ref<engine::ParticleSystem>> Particles;
    std::vector<engine::Ref<FloatItem>> Items;
    std::vector<engine::Ref<AnswerButton>> Targets;
    std::shared_ptr<engine::Prefab> EffectPrefab;
    engine::Ref<FeedbackEffects> Feedback;
    // The items still to find for the current target.
    std::vector<engine::Ref<FloatItem>> Found;
    engine::Ref<AnswerButton> CurrentTarget;

    void Awake() override;
    void Start() override;
    void OnItemClicked(FloatItem* item);

protected:
    bool IsDone() const override { return Targets.empty(); }
    engine::Coroutine IntroRoutine() override;

private:
    engine::Coroutine NextRoutine();
};

} // namespace lh
