// The name reveal screen: every answer button belongs to the name tag of the same object name;
// a tap reveals that tag (its label fades in between two particle bursts). No answer is wrong:
// the exercise ends when every button has been revealed.
#pragma once

#include "exercises/AnswerButton.h"
#include "exercises/ExerciseScreenBase.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string_view>
#include <vector>

namespace lh {

class NameTag : public engine::MonoBehaviour {
public:
    // Shows the tag's own object name; transparent until revealed.
    engine::Ref<engine::Text> Label;
    engine::Ref<engine::ParticleSystem> FirstEffect;
    engine::Ref<engine::ParticleSystem> SecondEffect;
};

class NameRevealScreen : public ExerciseScreenBase {
public:
    static constexpr std::string_view TagHiddenState = "TagHidden";
    static constexpr std::string_view DecorationState = "Decoration";
    static constexpr std::string_view ItemAppearState = "ItemAppear";

    // Buttons still to reveal; a button leaves the list when its reveal ends.
    std::vector<engine::Ref<AnswerButton>> Answers;
    std::vector<engine::Ref<NameTag>> NameTags;
    std::vector<engine::Ref<engine::Animator>> Decorations;
    std::shared_ptr<engine::AudioClip> RevealClip;
    engine::Ref<NameTag> CurrentTag;

    void Awake() override;
    void Start() override;
    engine::Coroutine RevealRoutine(engine::Ref<AnswerButton> button);
    engine::Coroutine AppearRoutine();

protected:
    bool IsDone() const override { return Answers.empty(); }
    void BeforeOpening() override { BlockInput(3.f); }
    engine::Coroutine OpeningRoutine() override { return AppearRoutine(); }
};

} // namespace lh
