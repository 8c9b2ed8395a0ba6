// The swatch paint screen: the learner chooses a colour swatch, then taps the regions of a
// picture; each tapped region takes the swatch's colour and locks. It ends when every region is painted.
#pragma once

#include "exercises/AnswerButton.h"
#include "exercises/ExerciseScreenBase.h"
#include "exercises/SwatchSelection.h"
#include "platform/anim/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/runtime/Coroutine.h"

#include <memory>
#include <vector>

namespace lh {

class SwatchPaintScreen : public ExerciseScreenBase {
public:
    // Regions still unpainted; a painted region leaves the list.
    std::vector<engine::Ref<AnswerButton>> Regions;
    // A swatch's colour is the colour of its picture.
    std::vector<engine::Ref<AnswerButton>> Swatches;
    engine::Ref<engine::GameObject> StartObject;
    engine::Ref<engine::Animator> CharacterAnimator;
    std::shared_ptr<engine::Prefab> EffectPrefab;

    SwatchPaintScreen();
    void Awake() override;
    engine::Coroutine IntroRoutine() override;

    void SelectSwatch(AnswerButton* swatch);
    void PaintRegion(AnswerButton* region);
    AnswerButton* SelectedSwatch() const { return selection_.Selected(); }

protected:
    void BeforeOpening() override;
    bool IsDone() const override { return Regions.empty(); }

private:
    engine::Coroutine CompleteRoutine();
    SwatchSelection selection_;
    bool completing_ = false;
};

} // namespace lh
