// The page quiz screen: each page asks two questions, side A then side B, each with its own
// picture, spoken question and answer items; the page slides and its panels' shadows sweep
// from one side to the other.
#pragma once

#include "exercises/AnswerButton.h"
#include "exercises/ExerciseScreenBase.h"
#include "exercises/FeedbackEffects.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

class QuizPage : public engine::MonoBehaviour {
public:
    std::shared_ptr<engine::Sprite> SpriteA;
    std::shared_ptr<engine::Sprite> SpriteB;
    engine::Ref<engine::Image> FadeImageB;
    engine::Ref<engine::Image> FadeImageA;
    engine::Ref<engine::Shadow> PanelA;
    engine::Ref<engine::Shadow> PanelB;
    std::shared_ptr<engine::AudioClip> PromptClipA;
    std::shared_ptr<engine::AudioClip> PromptClipB;
    std::vector<engine::Ref<AnswerButton>> ItemsA;
    std::vector<engine::Ref<AnswerButton>> ItemsB;
    std::string AnswerNameA;
    std::string AnswerNameB;
};

class PageQuizScreen : public ExerciseScreenBase {
public:
    static constexpr std::string_view ItemAppearState = "ItemAppear";
    static constexpr std::string_view ItemSolvedTrigger = "ItemSolved";
    // How far the page moves along x to show a side, and the shadow's full reach.
    static constexpr float PageShift = 1.1f;
    static constexpr float ShadowReach = 20.f;

    engine::Ref<engine::Animator> Character;
    engine::Ref<engine::Image> QuestionImage;
    // Pages still to play; a finished page leaves the list.
    std::vector<engine::Ref<QuizPage>> Pages;
    std::vector<engine::Ref<AnswerButton>> AnswerItems;
    std::shared_ptr<engine::Prefab> EffectPrefab;
    engine::Ref<FeedbackEffects> Effects;
    engine::Ref<QuizPage> CurrentPage;
    std::string ExpectedName;
    std::vector<engine::Ref<AnswerButton>> CurrentItems;
    // False while side A is set up, true while side B is; flips at the end of every side intro.
    bool SecondSide = false;

    void Awake() override;
    void Start() override;
    void ShowNext();
    engine::Coroutine SideIntroRoutine();
    void OnAnswer(AnswerButton* item);

protected:
    bool IsDone() const override { return Pages.empty(); }

private:
    // Raw pointers: a co_await expression must hold no temporaries with destructors (GCC 12).
    engine::Coroutine ShadowSweep(engine::Shadow* growing, engine::Shadow* shrinking);
    engine::Coroutine SideSolvedRoutine();
};

} // namespace lh
