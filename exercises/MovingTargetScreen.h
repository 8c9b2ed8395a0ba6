// The moving-target screen: a mover in the middle shows a picture or a label with a spoken prompt;
// the answers slide in from the left and are given from the last to the first, each flying into
// the mover; the next answer sends the mover out to the right with the previous one, and it comes
// back with new content. There is no wrong answer: only the next in the sequence is open.
#pragma once

#include "exercises/AnswerButton.h"
#include "exercises/ButtonPieces.h"
#include "exercises/ExerciseScreenBase.h"
#include "exercises/TargetContent.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <optional>
#include <vector>

namespace lh {

class MovingTargetScreen : public ExerciseScreenBase {
public:
    // Contents are taken at random; otherwise always the first remaining.
    bool RandomOrder = true;
    // Speaks the current content's voice when clicked.
    engine::Ref<AnswerButton> PromptButton;
    // Its button switches the mover between picture and label.
    engine::Ref<AnswerButton> ToggleButton;
    // Shown while the label is hidden.
    engine::Ref<engine::GameObject> PictureObject;
    engine::Ref<engine::GameObject> Mover;
    std::vector<engine::Ref<SpriteToggleButton>> Answers;
    // Contents still to show; each is used once. The scene holds at least one per answer.
    std::vector<TargetContent> Contents;
    // Units per second of the mover and the sliding answers, and of an answer flying in; set in the scene.
    float MoveSpeed = 0.f;
    float FlySpeed = 0.f;
    float CompleteDelay = 7.f;
    float MusicLevel = 0.3f;
    std::optional<TargetContent> CurrentContent;
    engine::Ref<SpriteToggleButton> LastAnswer;
    engine::Ref<engine::Image> ContentImage;
    engine::Ref<engine::Text> ContentLabel;
    engine::Vector3 StartLocalPosition;
    engine::Vector3 StartAnchoredPosition;
    // How far left of their places the answers wait before sliding in.
    float SlideDistance = 1200.f;
    bool FirstAnswer = true;
    bool ShowLabel = false;

    void Awake() override;
    void Start() override;

    void WireAnswers();
    void ToggleView();
    void OnAnswer(SpriteToggleButton* answer);
    void PickContent();

    engine::Coroutine SlideInAnswers();
    engine::Coroutine AnswerFlyIn(engine::Ref<SpriteToggleButton> answer);
    engine::Coroutine SendAway(engine::Ref<SpriteToggleButton> previous);
    engine::Coroutine ShowNextContent();

protected:
    engine::Coroutine OpeningRoutine() override { return SlideInAnswers(); }
    // The sequence ends on the answer at index 0, not on an emptied list.
    bool IsDone() const override { return false; }

private:
    void ShowView();
};

} // namespace lh
