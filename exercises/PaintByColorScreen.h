// The paint-by-colour screen: the learner picks a colour swatch, then taps the regions of a
// picture; every tap paints. The exercise ends when every region has been painted at least once.
#pragma once

#include "exercises/AnswerButton.h"
#include "exercises/ExerciseScreenBase.h"
#include "exercises/FeedbackEffects.h"
#include "exercises/MatchPiece.h"
#include "exercises/SwatchSelection.h"
#include "platform/anim/Animator.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/Button.h"

#include <memory>
#include <string_view>
#include <vector>

namespace lh {

class PaintByColorScreen : public ExerciseScreenBase {
public:
    static constexpr std::string_view PaintIntroState = "PaintIntro";

    engine::Ref<engine::Animator> Character;
    // A swatch's colour is the colour of its picture.
    std::vector<engine::Ref<AnswerButton>> Swatches;
    std::shared_ptr<engine::Prefab> EffectPrefab;
    engine::Ref<FeedbackEffects> IntroEffects;
    // Regions still unpainted: every region of the scene at start.
    std::vector<engine::Ref<MatchPiece>> Regions;

    void Start() override;
    engine::Coroutine IntroRoutine() override;
    void SelectSwatch(AnswerButton* swatch);
    void PaintRegion(engine::Button* button);
    AnswerButton* SelectedSwatch() const { return selection_.Selected(); }

protected:
    bool IsDone() const override { return Regions.empty(); }

private:
    engine::Coroutine CompleteRoutine();
    SwatchSelection selection_;
    bool completing_ = false;
};

} // namespace lh
