// The moving-target screen on the frame clock: the answer sequence, the mover's trip and the
// contents it brings back.
#include "exercises/MovingTargetScreen.h"
#include "platform/render/Screen.h"
#include "tests/exercises/ExerciseScene.h"
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace lh::test {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Drives the screen by pressing its buttons directly and stepping frames, then compares positions,
// open answers and the label text. SetUp builds a scene without items or pieces, for its canvas,
// hints and completion event. Screen then creates the mover, buttons, answers and three contents,
// and fills the fixture's pointers, so it has to run before anything else is read. Call it once
// per test, because it appends to the answers list.
class MovingTarget : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene.Build({}, {});
        scene.fx->ExerciseCompleted.AddListener(engine::Action<>([this] { completedAt = engine::Time::time(); }));
        // The first answer selects Targets[1], so the hints need an entry at that index.
        scene.hints->Targets.emplace_back(GameObject::Create("SecondHint"));
    }

    MovingTargetScreen* Screen(bool randomOrder) {
        // The objects are made inside the prefab's callback, which stores them in the fixture's
        // members. They stay null until Instantiate has run it.
        auto build = std::make_shared<engine::Prefab>("Build", [&](GameObject&) {
            engine::Transform* canvas = scene.canvas->transform();
            mover = ExerciseScene::Ui("Mover", canvas, {0, 100}, {300, 300});
            mover->AddComponent<engine::Animator>()->setRuntimeAnimatorController(ItemController());
            picture = ExerciseScene::Ui("Picture", mover->transform(), {0, 0}, {200, 200});
            label = GameObject::CreateUI("Label", mover->transform())->AddComponent<engine::Text>();
            prompt = ExerciseScene::Element<AnswerButton>("Prompt", canvas, {-300, 400});
            toggle = ExerciseScene::Element<AnswerButton>("Toggle", canvas, {300, 400});
            for (int i = 0; i < 3; ++i)
                answers.push_back(ExerciseScene::Element<SpriteToggleButton>("Answer" + std::to_string(i), canvas,
                                                                             {-300.f + 300.f * i, -300.f}));
            screen = GameObject::Create("Screen")->AddComponent<MovingTargetScreen>();
            screen->RandomOrder = randomOrder;
            screen->PromptButton = prompt;
            screen->ToggleButton = toggle;
            screen->PictureObject = picture;
            screen->Mover = mover;
            for (auto* a : answers) screen->Answers.emplace_back(a);
            // There are as many contents as answers, so the list runs out with the last answer.
            // The clip name is the text plus "-voice", which the prompt check relies on.
            for (const char* text : {"one", "two", "three"})
                screen->Contents.push_back({text, std::make_shared<engine::Sprite>(text),
                                            engine::AudioClip::Create(std::string(text) + "-voice", 0.5f)});
            screen->MoveSpeed = 4000.f;
            screen->FlySpeed = 4000.f;
        });
        engine::Instantiate(build);
        return screen;
    }
    Vector3 MoverAt() const { return mover->transform()->localPosition(); }
    // Gives one flag per answer in index order, so a single comparison also catches an extra
    // answer being open.
    std::vector<bool> Open() const {
        std::vector<bool> open;
        for (auto* a : answers) open.push_back(a->IsInteractable());
        return open;
    }

    ExerciseScene scene;
    MovingTargetScreen* screen = nullptr;
    GameObject* mover = nullptr;
    GameObject* picture = nullptr;
    engine::Text* label = nullptr;
    AnswerButton* prompt = nullptr;
    AnswerButton* toggle = nullptr;
    std::vector<SpriteToggleButton*> answers;
    // Empty until completion is raised, which keeps "not completed" apart from a completion at
    // time 0.
    std::optional<float> completedAt;
};

TEST_F(MovingTarget, AnswersGoFromTheLastToTheFirstAndTheMoverLeavesByOneAndAHalfScreens) {
    // The distance expected further down is 1.5 × 1920 = 2880, so the test is meaningless at any
    // other width.
    ASSERT_EQ(engine::Screen::width(), 1920);
    Screen(false);
    const Vector3 moverStart = MoverAt();
    EXPECT_EQ(answers[0]->transform()->localPosition().x, -300.f - 1200.f) << "waiting left of its place";
    // The last answer is already open before a single frame has been stepped, while it still waits
    // outside its place.
    EXPECT_EQ(Open(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(picture->activeSelf());
    EXPECT_FALSE(label->gameObject()->activeSelf());

    Step(180); // the answers slide in one after another
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(answers[i]->transform()->localPosition().x, -300.f + 300.f * i, 1e-3f);

    answers[2]->Button->Press();
    EXPECT_EQ(Open(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(scene.hints->CurrentTarget.get(), scene.hints->Targets[1].get()) << "the first answer selects hint 1";
    EXPECT_EQ(label->text(), "one") << "in list order";
    EXPECT_EQ(prompt->VoiceClip->name(), "one-voice");
    Step(150);
    EXPECT_TRUE(scene.hints->gameObject()->activeSelf());

    // The second answer sends the mover away with the first.
    answers[1]->Button->Press();
    EXPECT_EQ(Open(), (std::vector<bool>{true, false, false}));
    // The mover comes back to its start, so the end position says nothing about the trip. The
    // largest x is collected frame by frame instead.
    float farthest = moverStart.x;
    const Vector3 firstAnswerStart = answers[2]->transform()->localPosition();
    float answerFarthest = firstAnswerStart.x;
    for (int i = 0; i < 150; ++i) {
        Step();
        farthest = std::max(farthest, MoverAt().x);
        answerFarthest = std::max(answerFarthest, answers[2]->transform()->localPosition().x);
    }
    // The narrow tolerance means some frame must show the mover at the very end of its way out,
    // not merely near it.
    EXPECT_NEAR(farthest - moverStart.x, 2880.f, 1e-2f);
    EXPECT_GT(answerFarthest, firstAnswerStart.x + 1000.f) << "the previous answer leaves with it";
    EXPECT_EQ(MoverAt(), moverStart) << "and comes back";
    EXPECT_EQ(label->text(), "two");
    EXPECT_FALSE(scene.hints->gameObject()->activeSelf()) << "later answers flash the hint, which then closes";

    answers[0]->Button->Press();
    // Taken at once after the press, as the 7 s to completion are counted from the last answer.
    const float lastAt = engine::Time::time();
    EXPECT_EQ(Open(), (std::vector<bool>{false, false, false}));
    StepUntil([&] { return completedAt.has_value(); }, 1000);
    // StepUntil can also end by reaching its limit of 1000, so the value is checked before it is
    // read.
    ASSERT_TRUE(completedAt);
    EXPECT_NEAR(*completedAt - lastAt, 7.f, 0.05f);
    EXPECT_EQ(label->text(), "three");
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << log.All();
}

TEST_F(MovingTarget, TheToggleSwitchesBetweenPictureAndLabel) {
    Screen(true);
    Step(2);
    // Each press flips which of the two objects is active; exactly one of them is shown after
    // either press.
    toggle->Button->Press();
    EXPECT_TRUE(screen->ShowLabel);
    EXPECT_TRUE(label->gameObject()->activeSelf());
    EXPECT_FALSE(picture->activeSelf());
    toggle->Button->Press();
    EXPECT_FALSE(label->gameObject()->activeSelf());
    EXPECT_TRUE(picture->activeSelf());
}

TEST_F(MovingTarget, RandomContentsAreEachShownOnce) {
    Screen(true);
    Step(180);
    std::vector<std::string> shown;
    // Runs downwards because only the last answer is open at first, and each press opens the one
    // before it.
    for (int i = 2; i >= 0; --i) {
        answers[static_cast<size_t>(i)]->Button->Press();
        Step(200); // past the mover's trip
        shown.push_back(label->text());
    }
    // The order is random, so the texts are sorted before comparing: alphabetically "three" comes
    // before "two". A repeated content would show up as a duplicate here.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"one", "three", "two"}));
    EXPECT_TRUE(screen->Contents.empty());
}

} // namespace
} // namespace lh::test
