// The letter quizzes: the order of the passes, wrong and right letters, and the animated quiz's
// marks, reports and end.
#include "lessons/AnimatedLetterQuizActivity.h"
#include "lessons/LetterQuizActivity.h"
#include "platform/math/Random.h"
#include "platform/tween/DOTween.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace lh;

// Reduces questions to their words and keeps the order, so that two passes can be compared as
// plain lists.
std::vector<std::string> WordsOf(const std::vector<Question>& questions) {
    std::vector<std::string> out;
    for (const auto& q : questions) out.push_back(q.Word);
    return out;
}

// Works for both option classes, as they use the same field names. Visual is the option's own
// object and the parent of the button. Hiding a parent leaves the child's activeSelf alone, so the
// tests check the letter and the button separately.
template <class Option> void BuildOption(Option* option) {
    engine::Transform* parent = option->transform();
    option->Visual = option->gameObject();
    option->Label = engine::GameObject::Create("Label", parent)->AddComponent<engine::TextLabel>();
    option->Button = engine::GameObject::Create("Button", parent)->AddComponent<engine::Button>();
}

template <class Quiz> void AddIcons(Quiz& quiz) {
    // Adds one picture per question, named after its word. The sprite carries the word too, which
    // lets a test tell from the sprite's name which picture is shown.
    for (const auto& q : LetterQuiz::QuizTexts()) {
        typename Quiz::IconName icon;
        // The two quizzes name the picture field differently, sprite in one and icon in the other.
        // The choice is made at compile time, and the branch that does not fit the type is not
        // compiled for it.
        if constexpr (requires { icon.sprite; }) icon.sprite = std::make_shared<engine::Sprite>(q.Word);
        else icon.icon = std::make_shared<engine::Sprite>(q.Word);
        icon.Name = q.Word;
        quiz.Icons.push_back(icon);
    }
}

class PlainQuiz : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed seed gives the same shuffles on every run. The test of the passes relies on a
        // seed whose first shuffle changes the order.
        engine::Random::InitState(3);
        auto* root = engine::GameObject::Create("Quiz");
        quiz = root->AddComponent<LetterQuizActivity>();
        AddIcons(*quiz);
        for (int i = 0; i < 3; ++i) {
            auto* option = engine::GameObject::Create("Option" + std::to_string(i), root->transform())
                               ->AddComponent<LetterOption>();
            BuildOption(option);
            option->Awake(); // the button is wired now that it is set
            quiz->Options.push_back(option);
        }
        quiz->PictureObject = engine::GameObject::Create("Picture", root->transform());
        quiz->Picture = quiz->PictureObject->AddComponent<engine::Image>();
        quiz->PromptLabel = engine::GameObject::Create("Prompt", root->transform())->AddComponent<engine::TextLabel>();
        quiz->AnswerLabel = engine::GameObject::Create("Answer", root->transform())->AddComponent<engine::TextLabel>();
        quiz->AnswerLabel->gameObject()->SetActive(false);
        // The quiz reads its pictures during a frame, so one has to pass before a test starts a
        // pass.
        Step();
    }
    // Finds the first visible option whose letter is right, or wrong when the argument is false.
    // Options already hidden by a press are passed over. With none left it returns null, and the
    // callers use the result at once, so a question must be showing.
    LetterOption* OptionWith(bool right) const {
        for (const auto& o : quiz->Options)
            if ((o->Key == quiz->Current.Answer) == right && o->Visual->activeSelf()) return o.get();
        return nullptr;
    }
    // The word is read before Next, because StartQuiz has already asked the first question. The
    // third Next finds nothing left, so the pass ends with Remaining empty.
    std::vector<std::string> AskAll() {
        std::vector<std::string> asked;
        for (int i = 0; i < 3; ++i) {
            asked.push_back(quiz->Current.Word);
            quiz->Next();
        }
        return asked;
    }

    LetterQuizActivity* quiz = nullptr;
};

// StartQuiz shuffles Questions, but the pass it starts still runs in the order they had before. So
// the first pass asks in declaration order, and the order left by its shuffle is heard in the
// second.
TEST_F(PlainQuiz, TheFirstPassAsksInDeclarationOrderAndTheSecondInTheFirstShufflesOrder) {
    quiz->StartQuiz();
    const std::vector<std::string> shuffled = WordsOf(quiz->Questions);
    // If the shuffle moved nothing, both passes would have the same order and the checks below
    // would prove nothing.
    ASSERT_NE(shuffled, WordsOf(LetterQuiz::QuizTexts())) << "pick a seed whose shuffle moves something";
    EXPECT_EQ(AskAll(), WordsOf(LetterQuiz::QuizTexts()));
    EXPECT_TRUE(quiz->Remaining.empty());
    quiz->StartQuiz();
    EXPECT_EQ(AskAll(), shuffled);
}

TEST_F(PlainQuiz, AQuestionShowsItsPicturePromptAndLettersAndNextWithNoneLeftDoesNothing) {
    // Hidden beforehand, so that finding it active shows that the question switched it on.
    quiz->PictureObject->SetActive(false);
    quiz->StartQuiz();
    EXPECT_TRUE(quiz->PictureObject->activeSelf());
    EXPECT_EQ(quiz->Picture->sprite->name(), "cat");
    EXPECT_EQ(quiz->PromptLabel->text(), "c_t");
    std::vector<std::string> shown;
    for (const auto& o : quiz->Options) {
        EXPECT_EQ(o->Label->text(), o->Key);
        shown.push_back(o->Key);
    }
    // Which option gets which letter is left open, so the letters are sorted before they are
    // compared.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "o", "u"}));
    // Two calls lead from cat through dog to sun. One more finds no question left and keeps both
    // the question and its prompt.
    quiz->Next();
    quiz->Next();
    EXPECT_EQ(quiz->Current.Word, "sun");
    quiz->Next();
    EXPECT_EQ(quiz->Current.Word, "sun");
    EXPECT_EQ(quiz->PromptLabel->text(), "s_n");
}

TEST_F(PlainQuiz, AWrongLetterDisappearsAndTheOthersStayUsable) {
    quiz->StartQuiz();
    // Kept in a variable, because once it is pressed and hidden OptionWith would return a
    // different option.
    LetterOption* wrong = OptionWith(false);
    wrong->Button->Press();
    EXPECT_FALSE(wrong->Visual->activeSelf());
    EXPECT_FALSE(wrong->Button->gameObject()->activeSelf());
    for (const auto& o : quiz->Options) {
        if (o.get() == wrong) continue;
        EXPECT_TRUE(o->Visual->activeSelf());
        EXPECT_TRUE(o->Button->gameObject()->activeSelf());
    }
    EXPECT_EQ(quiz->PromptLabel->text(), "c_t");
}

// The right letter ends the question for all options at once, and the gap in the prompt is filled:
// c_t becomes cat. The next question has to bring the letters and buttons back, which the last
// check looks at.
TEST_F(PlainQuiz, TheRightLetterHidesAllLettersAndCompletesTheWord) {
    quiz->StartQuiz();
    OptionWith(true)->Button->Press();
    for (const auto& o : quiz->Options) {
        EXPECT_FALSE(o->Visual->activeSelf());
        EXPECT_FALSE(o->Button->gameObject()->activeSelf());
    }
    EXPECT_EQ(quiz->PromptLabel->text(), "cat");
    EXPECT_TRUE(quiz->AnswerLabel->gameObject()->activeSelf());
    EXPECT_EQ(quiz->AnswerLabel->text(), "a");
    quiz->Next();
    EXPECT_EQ(quiz->PromptLabel->text(), "d_g");
    EXPECT_TRUE(quiz->Options[0]->Button->gameObject()->activeSelf());
}

TEST_F(PlainQuiz, TheStartButtonShowsItsObjectHidesItselfAndStartsAPass) {
    auto* go = engine::GameObject::Create("Start");
    auto* start = go->AddComponent<QuizStartButton>();
    start->Button = engine::GameObject::Create("Button", go->transform())->AddComponent<engine::Button>();
    start->ShowObject = engine::GameObject::Create("Board", go->transform());
    start->ShowObject->SetActive(false);
    start->Quiz = quiz;
    // The button was assigned after the component was added, so Awake is called by hand to connect
    // the press.
    start->Awake();
    start->Button->Press();
    EXPECT_TRUE(start->ShowObject->activeSelf());
    EXPECT_FALSE(start->Button->gameObject()->activeSelf());
    EXPECT_EQ(quiz->Current.Word, "cat");
}

TEST_F(PlainQuiz, ADuplicatePictureNameIsRefused) {
    auto* other = engine::GameObject::Create("Other")->AddComponent<LetterQuizActivity>();
    AddIcons(*other);
    // The second picture is dog, so the list now holds dog twice. Appending an element of a vector
    // to that same vector is allowed, even when it has to grow.
    other->Icons.push_back(other->Icons[1]);
    Step();
    // The exception is raised inside the frame and reaches the log, not the test, with the
    // repeated name in its text.
    EXPECT_TRUE(log.Contains(engine::LogType::Exception, "dog"));
}

using ParticleBurst = lh::test::EngineTest;

// The particles are counted straight after the press, with no frame between in which any could
// expire.
TEST_F(ParticleBurst, AClickEmitsFiveParticles) {
    auto* go = engine::GameObject::Create("Burst");
    auto* burst = go->AddComponent<ParticleBurstButton>();
    burst->Particles = go->AddComponent<engine::ParticleSystem>();
    burst->Button = go->AddComponent<engine::Button>();
    burst->Awake();
    burst->Button->Press();
    EXPECT_EQ(burst->Particles->particleCount(), 5);
}

// The animated quiz moves its pieces through anchored positions, so these are UI objects with a
// RectTransform. The listeners added in SetUp record answers and ends, which lets a test check
// when something is reported as well as what.
class AnimatedQuiz : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Random::InitState(3);
        auto* root = engine::GameObject::CreateUI("Quiz");
        quiz = root->AddComponent<AnimatedLetterQuizActivity>();
        AddIcons(*quiz);
        for (int i = 0; i < 3; ++i) {
            auto* go = engine::GameObject::CreateUI("Option" + std::to_string(i), root->transform());
            auto* option = go->AddComponent<AnimatedLetterOption>();
            BuildOption(option);
            // Replaces the Visual set by BuildOption. The marks are children of the option, so if
            // hiding the letter hid the whole option, the mark shown in its place would vanish
            // too.
            option->Visual = engine::GameObject::Create("Letter", go->transform());
            option->WrongMark = engine::GameObject::Create("Wrong", go->transform());
            option->RightMark = engine::GameObject::Create("Right", go->transform());
            option->Rect = dynamic_cast<engine::RectTransform*>(go->transform());
            // The three options stand at x = -200, 0 and 200, so the guide's position tells which
            // letter it went to.
            option->Rect->setAnchoredPosition({-200.f + 200.f * i, -300.f});
            option->Awake();
            quiz->Options.push_back(option);
        }
        quiz->Guide =
            dynamic_cast<engine::RectTransform*>(engine::GameObject::CreateUI("Guide", root->transform())->transform());
        // Set before the first frame, because the quiz remembers this place as GuideStart and
        // returns the guide there later.
        quiz->Guide->setAnchoredPosition({-600.f, 0.f});
        quiz->QuestionObject = engine::GameObject::Create("Question", root->transform());
        quiz->Picture = engine::GameObject::CreateUI("Picture", root->transform())->AddComponent<engine::Image>();
        quiz->ResultObject = engine::GameObject::Create("Result", root->transform());
        quiz->FlyingPicture = dynamic_cast<engine::RectTransform*>(
            engine::GameObject::CreateUI("Flying", root->transform())->transform());
        quiz->PromptLabel =
            engine::GameObject::CreateUI("Prompt", root->transform())->AddComponent<engine::TextLabel>();
        quiz->PromptLabel->transform()->setPosition({0, 200, 0});
        quiz->AnswerLetter =
            engine::GameObject::CreateUI("Letter", root->transform())->AddComponent<engine::TextLabel>();
        quiz->Answered.Add([this](bool right) { answers.push_back(right); });
        quiz->Finished.Add([this] { ++finished; });
        Step();
    }
    // Runs frames of 0.1 s. Adding 0.5 before the cast rounds to the nearest count: a product just
    // under 19 still gives 19 frames, where plain truncation would give 18.
    void Wait(float seconds) { Step(static_cast<int>(seconds * 10.f + 0.5f), 0.1f); }
    AnimatedLetterOption* OptionWith(bool right) const {
        for (const auto& o : quiz->Options)
            if ((o->Key == quiz->Current.Answer) == right && o->Visual->activeSelf()) return o.get();
        return nullptr;
    }

    AnimatedLetterQuizActivity* quiz = nullptr;
    std::vector<bool> answers;
    int finished = 0;
};

// The checks lie 0.1 s on either side of the two seconds, at 1.9 s and 2.1 s, so they do not
// depend on the exact frame at which the question comes.
TEST_F(AnimatedQuiz, BeginAsksTheFirstQuestionTwoSecondsLater) {
    EXPECT_EQ(quiz->GuideStart, engine::Vector2(-600.f, 0.f));
    quiz->Begin();
    Wait(1.9f);
    EXPECT_EQ(quiz->Current.Word, "");
    Wait(0.2f);
    EXPECT_EQ(quiz->Current.Word, "cat");
    EXPECT_TRUE(quiz->QuestionObject->activeSelf());
    EXPECT_FALSE(quiz->ResultObject->activeSelf());
}

TEST_F(AnimatedQuiz, AWrongLetterShowsItsMarkForHalfASecondAndIsReported) {
    quiz->Begin();
    Wait(2.1f);
    AnimatedLetterOption* wrong = OptionWith(false);
    wrong->Button->Press();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(wrong->Visual->activeSelf());
    EXPECT_FALSE(wrong->Button->gameObject()->activeSelf());
    EXPECT_TRUE(wrong->WrongMark->activeSelf());
    EXPECT_FALSE(wrong->RightMark->activeSelf());
    Wait(0.4f);
    EXPECT_TRUE(wrong->WrongMark->activeSelf());
    Wait(0.2f);
    EXPECT_FALSE(wrong->WrongMark->activeSelf());
    EXPECT_TRUE(OptionWith(true)->Button->gameObject()->activeSelf());
}

// Times count from the press: by 1.2 s the guide is at the letter, by 1.9 s the letter has filled
// the gap, by 2.9 s the picture has left and the answer is reported, and by 4.5 s the flying
// picture is gone. Unlike a wrong letter, a right one is not reported at once.
TEST_F(AnimatedQuiz, TheRightLetterFliesIntoTheWordAndIsReportedWhenThePictureLeaves) {
    quiz->Begin();
    Wait(2.1f);
    AnimatedLetterOption* right = OptionWith(true);
    right->Button->Press();
    for (const auto& o : quiz->Options) {
        EXPECT_FALSE(o->Visual->activeSelf());
        EXPECT_FALSE(o->Button->gameObject()->activeSelf());
    }
    EXPECT_TRUE(right->RightMark->activeSelf());
    EXPECT_TRUE(quiz->AnswerLetter->gameObject()->activeSelf());
    EXPECT_EQ(quiz->AnswerLetter->text(), "a");
    // The flying letter starts exactly where the chosen option stands, so it seems to leave its
    // place.
    EXPECT_EQ(quiz->AnswerLetter->rectTransform()->anchoredPosition(), right->Rect->anchoredPosition());
    Wait(1.2f); // the guide has reached the letter
    EXPECT_EQ(quiz->Guide->anchoredPosition(), right->Rect->anchoredPosition());
    EXPECT_EQ(quiz->PromptLabel->text(), "c_t");
    Wait(0.7f); // the letter has arrived
    EXPECT_EQ(quiz->PromptLabel->text(), "cat");
    EXPECT_FALSE(quiz->AnswerLetter->gameObject()->activeSelf());
    EXPECT_TRUE(answers.empty());
    Wait(1.f);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(quiz->QuestionObject->activeSelf());
    EXPECT_TRUE(quiz->ResultObject->activeSelf());
    EXPECT_TRUE(quiz->FlyingPicture->gameObject()->activeSelf());
    Wait(1.6f);
    EXPECT_FALSE(quiz->FlyingPicture->gameObject()->activeSelf());
    EXPECT_EQ(quiz->Guide->anchoredPosition(), engine::Vector2(0.f, 0.f));
    EXPECT_EQ(quiz->FlyingPicture->anchoredPosition(), AnimatedLetterQuizActivity::FlyingPictureEnd);
    // Answering a question does not end the quiz; that takes a call to Next with no question left.
    EXPECT_EQ(finished, 0);
}

TEST_F(AnimatedQuiz, FinishedComesOnlyAfterTheSlideThatFollowsTheLastQuestion) {
    quiz->Begin();
    Wait(2.1f);
    for (int i = 0; i < 3; ++i) {
        OptionWith(true)->Button->Press();
        // Five seconds outlast the 4.5 s followed in the test above, so the answer has been
        // reported before Next is called.
        Wait(5.f);
        EXPECT_EQ(finished, 0);
        // The first two calls ask the next question at once, without the two-second wait of Begin,
        // so the loop can press a letter straight away. The third finds none left and starts the
        // closing slide.
        quiz->Next();
    }
    EXPECT_EQ(answers, std::vector<bool>(3, true));
    // The guide is back at its start before the slide, which then takes three seconds and ends at
    // SlideOutPosition.
    EXPECT_EQ(quiz->Guide->anchoredPosition(), quiz->GuideStart);
    Wait(2.9f);
    EXPECT_EQ(finished, 0);
    Wait(0.2f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(quiz->Guide->anchoredPosition(), AnimatedLetterQuizActivity::SlideOutPosition);
}

} // namespace
