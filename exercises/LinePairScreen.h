// The line-pairing screen: a tapped source starts a line that follows the pointer; a tapped
// target closes it when the source's name contains the target's, and the pair stays joined.
// The exercise ends two seconds after the last target is paired.
#pragma once

#include "exercises/AnswerButton.h"
#include "exercises/ExerciseScreenBase.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UILineRenderer.h"

#include <memory>
#include <string_view>
#include <vector>

namespace lh {

class LinePairScreen : public ExerciseScreenBase {
public:
    // The animators' float parameter of their playback speed.
    static constexpr std::string_view ItemSpeedFloat = "ItemSpeed";

    // Targets still unpaired; a paired target leaves the list.
    std::vector<engine::Ref<AnswerButton>> Targets;
    std::vector<engine::Ref<AnswerButton>> Sources;
    std::vector<engine::Ref<engine::Transform>> TargetSlots;
    std::vector<engine::Ref<engine::Transform>> SourceSlots;
    engine::Ref<engine::Camera> EventCamera;
    // Where the pointer is converted and the lines are drawn.
    engine::Ref<engine::RectTransform> DrawArea;
    engine::Ref<engine::GameObject> Board;
    // Clones go under the template's parent.
    engine::Ref<engine::UILineRenderer> LinePrefab;
    std::shared_ptr<engine::Prefab> EffectPrefab;
    engine::Ref<engine::UILineRenderer> CurrentLine;
    engine::Ref<AnswerButton> PickedSource;

    LinePairScreen();

    void Awake() override;
    void Update() override;
    engine::Coroutine IntroRoutine() override;

    void OnSourceTapped(AnswerButton* source);
    void OnTargetTapped(AnswerButton* target);
    engine::Vector2 PointerLocalPosition() const;

protected:
    void BeforeOpening() override;
    bool IsDone() const override { return Targets.empty(); }
    engine::Coroutine WrongRoutine(engine::Ref<AnswerButton> target, engine::Ref<AnswerButton> source);

private:
    void SetTargetsAnimated(bool value);
};

} // namespace lh
