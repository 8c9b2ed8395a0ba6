// The colour paint screen: the learner selects a colour among the answers, then taps the picture,
// which takes that colour. Every painting counts; the pictures come in random order, each with its
// spoken name, overlay and background, until all are painted.
#pragma once

#include "exercises/AnswerButton.h"
#include "exercises/ExerciseScreenBase.h"
#include "exercises/FeedbackEffects.h"
#include "exercises/SwatchSelection.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <vector>

namespace lh {

// One picture of the colour paint screen.
struct PaintPicture {
    std::shared_ptr<engine::Sprite> BackSprite;
    std::shared_ptr<engine::Sprite> PictureSprite;
    std::shared_ptr<engine::Sprite> OverlaySprite;
    std::shared_ptr<engine::AudioClip> Voice;
};

class ColorPaintScreen : public ExerciseScreenBase {
public:
    std::vector<engine::Ref<AnswerButton>> Answers;
    engine::Ref<FeedbackEffects> Effects;
    engine::Ref<engine::GameObject> StartObject;
    std::shared_ptr<engine::Prefab> EffectPrefab;
    engine::Ref<engine::Animator> CharacterAnimator;
    // Pictures still to paint.
    std::vector<PaintPicture> Pictures;
    // The picture to paint: its picture takes the colour, its voice clip is the picture's name.
    engine::Ref<AnswerButton> Target;
    engine::Ref<engine::Image> OverlayImage;
    engine::Ref<engine::Image> BackImage;
    PaintPicture CurrentPicture;
    // No painting has been finished yet.
    bool FirstSelect = true;
    // Set when the intro ends: later pictures speak their name as they come up.
    bool SpeakOnNext = false;

    void Awake() override;
    void Start() override;
    engine::Coroutine IntroRoutine() override;

    void SelectAnswer(AnswerButton* answer);
    void PaintTarget(AnswerButton* selected);
    void NextPicture();
    AnswerButton* SelectedAnswer() const { return selection_.Selected(); }
    // How many paintings have started their feedback routine.
    int PaintingsStarted() const { return paintings_; }

protected:
    bool IsDone() const override { return Pictures.empty(); }

private:
    engine::Coroutine AfterPaint();
    SwatchSelection selection_;
    size_t currentIndex_ = 0;
    int paintings_ = 0;
};

} // namespace lh
