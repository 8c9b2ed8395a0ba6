// The name reveal, picture choice and picture quiz screens on the frame clock, and their name
// comparisons.
#include "exercises/ChoiceScreen.h"
#include "exercises/ExerciseScriptE.h"
#include "exercises/NameRevealScreen.h"
#include "tests/exercises/TapScene.h"

#include <algorithm>

namespace lh::test {
namespace {

using engine::GameObject;

// Pairs answer buttons with name tags by object name alone. Make takes the two lists separately,
// so a test can leave a button without a matching tag.
class NameReveal : public TapTest {
protected:
    // Buttons named by `buttons`, tags by `tags`.
    void Make(const std::vector<std::string>& buttons, const std::vector<std::string>& tags) {
        Batch([&] {
            for (size_t i = 0; i < buttons.size(); ++i)
                answers.push_back(Button<AnswerButton>(buttons[i], {-400.f + 200.f * i, -200.f}));
            for (size_t i = 0; i < tags.size(); ++i) {
                GameObject* go = GameObject::CreateUI(tags[i], canvas());
                go->AddComponent<engine::Animator>()->setRuntimeAnimatorController(TapController());
                auto* tag = go->AddComponent<NameTag>();
                tag->Label = GameObject::CreateUI("Label", go->transform())->AddComponent<engine::Text>();
                // The label starts transparent, so its alpha tells whether the tag was revealed: 0
                // for hidden, 1 for shown.
                tag->Label->color.a = 0.f;
                tag->Label->raycastTarget = false;
                // Goes over the addresses of the two fields, so one loop body fills both effects,
                // each with a particle system of its own.
                for (auto* effect : {&tag->FirstEffect, &tag->SecondEffect}) {
                    auto* ps = GameObject::Create("Burst", go->transform())->AddComponent<engine::ParticleSystem>();
                    // Otherwise a burst could play by itself and playCount would no longer count
                    // reveals.
                    ps->main.playOnAwake = false;
                    *effect = ps;
                }
                nameTags.push_back(tag);
            }
            screen = GameObject::Create("Reveal")->AddComponent<NameRevealScreen>();
            for (auto* a : answers) screen->Answers.emplace_back(a);
            for (auto* t : nameTags) screen->NameTags.emplace_back(t);
        });
    }
    std::vector<AnswerButton*> answers;
    std::vector<NameTag*> nameTags;
    NameRevealScreen* screen = nullptr;
};

TEST_F(NameReveal, ATapLocksAtOnceRevealsItsTagAndTheLastRevealCompletes) {
    Make({"cat", "dog"}, {"cat", "dog"});
    // Make never sets this text, so it has to come from the name of the tag's object.
    EXPECT_EQ(nameTags[0]->Label->text(), "cat");
    Step(90);
    answers[0]->Button->Press();
    EXPECT_FALSE(answers[0]->IsInteractable()) << "locked at once";
    EXPECT_EQ(screen->Answers.size(), 2u);
    // 144 frames, and the 12 below make 156: the answer has to leave the list between 2.4 s and
    // 2.6 s after the tap. Together the two checks pin down the length of the reveal without
    // reading it from the screen.
    Step(static_cast<int>(2.4f * 60));
    EXPECT_EQ(screen->Answers.size(), 2u) << "still in the list just before the end of its reveal";
    Step(12);
    EXPECT_EQ(screen->Answers.size(), 1u);
    EXPECT_EQ(nameTags[0]->Label->color.a, 1.f);
    EXPECT_EQ(nameTags[0]->SecondEffect->playCount(), 1);
    EXPECT_EQ(nameTags[1]->Label->color.a, 0.f) << "the other tag stays hidden";

    answers[1]->Button->Press();
    ASSERT_TRUE(StepUntil([&] { return screen->Answers.empty(); }));
    // The 3 s to completion count from the moment the list runs empty, not from the last tap.
    const float revealed = Now();
    ASSERT_TRUE(StepUntil([&] { return completedAt.has_value(); }));
    EXPECT_NEAR(*completedAt - revealed, 3.f, 0.04f);
}

TEST_F(NameReveal, ATagIsFoundOnlyByTheExactName) {
    // One tag is longer than the button's name and the other differs in letter case, so both a
    // prefix match and a match that ignores case would be caught.
    Make({"cat"}, {"cats", "Cat"});
    Step(90);
    answers[0]->Button->Press();
    // Longer than the 2.6 s within which a reveal ends, so the list can be checked afterwards.
    Step(3 * 60);
    EXPECT_FALSE(screen->CurrentTag) << "no tag of the exact name";
    EXPECT_EQ(nameTags[0]->Label->color.a, 0.f);
    EXPECT_EQ(nameTags[1]->Label->color.a, 0.f);
    EXPECT_TRUE(screen->Answers.empty()) << "the reveal still ends";
}

TEST(ChoiceNames, TheLetterIsTheFirstCharacterComparedOrdinally) {
    // A label matches when it is exactly the picture's first character. "Ap" fails against "Apple"
    // although the picture starts with it, and an empty picture name matches nothing instead of
    // being read out of range.
    struct Case {
        const char* picture;
        const char* label;
        bool right;
    } cases[] = {{"Apple", "A", true}, {"apple", "A", false}, {"Apple", "a", false}, {"Bear", "A", false},
                 {"", "A", false},     {"A", "A", true},      {"Apple", "Ap", false}};
    for (const auto& c : cases)
        EXPECT_EQ(LetterChoiceScreen::LetterMatches(c.picture, c.label), c.right) << c.picture << " / " << c.label;
}

// A letter screen with two choice buttons and one speaker. Tests look up a button by the picture
// it shows, as the two share an object name and the order in which pictures are dealt is left
// open.
class LetterChoice : public TapTest {
protected:
    void Make(std::vector<ChoiceQuestion> questions) {
        Batch([&] {
            speaker = Button<AnswerButton>("Speaker", {0, 300});
            // Make does not hand this text to the screen and never sets LetterLabel, so the screen
            // has to find the label on its own.
            GameObject::CreateUI("Letter", speaker->transform())->AddComponent<engine::Text>();
            for (int i = 0; i < 2; ++i) buttons.push_back(Button<AnswerButton>("Choice", {-200.f + 400.f * i, 0}));
            GameObject* animated = GameObject::Create("ScreenAnimator");
            animated->AddComponent<engine::Animator>()->setRuntimeAnimatorController(TapController());
            screen = GameObject::Create("Letters")->AddComponent<LetterChoiceScreen>();
            screen->ScreenAnimator = animated->GetComponent<engine::Animator>();
            screen->Speaker = speaker;
            screen->EffectPrefab = scene.effect;
            for (auto* b : buttons) screen->AnswerButtons.emplace_back(b);
            screen->Questions = std::move(questions);
        });
    }
    // Each picture and its voice clip carry the same name, so a test can check that a button
    // speaks for the picture it shows. The clip for the question itself has "say-" in front and
    // can't be mistaken for either.
    static ChoiceQuestion Question(const char* key, const char* first, const char* second) {
        return {key,
                engine::AudioClip::Create(std::string("say-") + key, 0.5f),
                {std::make_shared<engine::Sprite>(first), std::make_shared<engine::Sprite>(second)},
                {engine::AudioClip::Create(first, 0.4f), engine::AudioClip::Create(second, 0.4f)}};
    }
    // Null when no button shows the picture, which the test rules out before it presses.
    AnswerButton* Showing(const std::string& picture) const {
        for (auto* b : buttons)
            if (ChoiceScreen::PictureName(*b) == picture) return b;
        return nullptr;
    }
    AnswerButton* speaker = nullptr;
    std::vector<AnswerButton*> buttons;
    LetterChoiceScreen* screen = nullptr;
};

TEST_F(LetterChoice, AWrongTapMarksOnceAndTheRightOneMovesOn) {
    Make({Question("A", "apple", "Ant")});
    // 228 frames, time for the screen to open and deal the pictures before they are looked up.
    Step(static_cast<int>(3.8f * 60));
    EXPECT_EQ(screen->LetterLabel->text(), "A");
    ASSERT_TRUE(Showing("apple") && Showing("Ant"));
    EXPECT_EQ(Showing("Ant")->VoiceClip->name(), "Ant") << "each picture speaks with its own voice";
    Showing("apple")->Button->Press(); // lower-case picture, upper-case label: wrong
    EXPECT_EQ(Marks(), 1);
    EXPECT_FALSE(completedAt);
    Showing("Ant")->Button->Press();
    EXPECT_EQ(Marks(), 1) << "a right answer adds no mark";
    // The question is gone within the tap itself, before another frame. As it was the only one,
    // the wait for completion starts here.
    EXPECT_TRUE(screen->Questions.empty());
    const float tapped = Now();
    ASSERT_TRUE(StepUntil([&] { return completedAt.has_value(); }));
    EXPECT_NEAR(*completedAt - tapped, 7.5f, 0.04f);
}

// Like the letter screen, but the whole picture name has to equal the word. Two animated
// characters are added, and there is no letter label and no screen animator.
class WordChoice : public TapTest {
protected:
    void Make() {
        Batch([&] {
            speaker = Button<AnswerButton>("Speaker", {0, 300});
            for (int i = 0; i < 2; ++i) buttons.push_back(Button<AnswerButton>("Choice", {-200.f + 400.f * i, 0}));
            for (int i = 0; i < 2; ++i) {
                GameObject* go = GameObject::Create("Character" + std::to_string(i));
                go->AddComponent<engine::Animator>()->setRuntimeAnimatorController(TapController());
                characters.push_back(go->AddComponent<CharacterAnimHelper>());
            }
            screen = GameObject::Create("Words")->AddComponent<WordChoiceScreen>();
            screen->Speaker = speaker;
            screen->EffectPrefab = scene.effect;
            for (auto* b : buttons) screen->AnswerButtons.emplace_back(b);
            for (auto* c : characters) screen->Characters.emplace_back(c);
            // The two pictures differ only in letter case, so the test can tell an exact
            // comparison from one that ignores case.
            screen->Questions = {{"bee",
                                  engine::AudioClip::Create("say-bee", 0.5f),
                                  {std::make_shared<engine::Sprite>("Bee"), std::make_shared<engine::Sprite>("bee")},
                                  {engine::AudioClip::Create("Bee", 0.4f), engine::AudioClip::Create("bee", 0.4f)}}};
        });
    }
    AnswerButton* Showing(const std::string& picture) const {
        for (auto* b : buttons)
            if (ChoiceScreen::PictureName(*b) == picture) return b;
        return nullptr;
    }
    AnswerButton* speaker = nullptr;
    std::vector<AnswerButton*> buttons;
    std::vector<CharacterAnimHelper*> characters;
    WordChoiceScreen* screen = nullptr;
};

TEST_F(WordChoice, ThePictureNameMustEqualTheWordAndTheWordIsSpokenAfterTheButtonsOpen) {
    Make();
    // Taken right after Make, so the 3.7 s below cover the opening of the screen as well as the
    // pause before the word.
    const float start = Now();
    ASSERT_TRUE(StepUntil([&] { return !PlaysOf("say-bee").empty(); }));
    EXPECT_NEAR(Now() - start, 3.7f, 0.05f) << "3.2 s to the buttons, then 0.5 s";
    // By the time the word is heard the buttons have been open for 0.5 s, so the presses need no
    // further wait.
    Showing("Bee")->Button->Press();
    EXPECT_EQ(Marks(), 1) << "letter case counts";
    Showing("bee")->Button->Press();
    const float tapped = Now();
    ASSERT_TRUE(StepUntil([&] { return completedAt.has_value(); }));
    EXPECT_NEAR(*completedAt - tapped, 7.5f, 0.04f);
    EXPECT_EQ(Marks(), 1);
}

// Three fixed answers (cat, dog, Cow) and a question card. Make fills the screen, lets one frame
// pass and starts the quiz; each test brings its own questions, whose keys have to be among the
// three answers.
class PictureQuiz : public TapTest {
protected:
    using QuizAnswer = ExerciseScriptE::QuizAnswer;
    void Make(std::vector<ExerciseScriptE::QuizQuestion> questions) {
        Batch([&] {
            for (const char* key : {"cat", "dog", "Cow"}) {
                // answers.size() is read before the push_back, so the buttons land at x -300, 0
                // and 300.
                auto* answer = Button<QuizAnswer>(std::string("Answer-") + key, {-300.f + 300.f * answers.size(), 0});
                // The answer is judged by the name of this separate object. The button itself is
                // called "Answer-cat" and would not match the key "cat".
                answer->Key = GameObject::Create(key);
                answers.push_back(answer);
            }
            GameObject* cardGo = ExerciseScene::Ui("Card", canvas(), {0, 300});
            cardGo->AddComponent<engine::Animator>()->setRuntimeAnimatorController(TapController());
            auto* card = cardGo->AddComponent<ExerciseScriptE::QuestionCard>();
            card->Picture =
                ExerciseScene::Ui("CardPicture", cardGo->transform(), {0, 0})->GetComponent<engine::Image>();
            card->Label = GameObject::CreateUI("CardLabel", cardGo->transform())->AddComponent<engine::Text>();
            card->EffectAnchor = cardGo->transform();
            screen = GameObject::Create("Quiz")->AddComponent<ExerciseScriptE>();
            for (auto* a : answers) screen->Answers.emplace_back(a);
            screen->Card = card;
            screen->CardAnimator = cardGo->GetComponent<engine::Animator>();
            screen->EffectPrefab = scene.effect;
            // The hint is a bare particle system, which is what Hints() counts. It does not play
            // on awake, so a playing hint was started by the screen.
            screen->HintPrefab = std::make_shared<engine::Prefab>("Hint", [](GameObject& root) {
                root.AddComponent<engine::ParticleSystem>()->main.playOnAwake = false;
            });
            screen->Questions = std::move(questions);
        });
        Step();
        screen->BeginQuiz();
    }
    // The first text is the sentence shown once the answer is right and the second is the question
    // shown before; the key also names the picture and the clip.
    static ExerciseScriptE::QuizQuestion Question(const char* key) {
        return {std::string("It is a ") + key, "What is it?", key, std::make_shared<engine::Sprite>(key),
                engine::AudioClip::Create(std::string("ask-") + key, 0.5f)};
    }
    // Counts particle systems whatever made them, so a test has to compare with a number taken
    // beforehand and not with zero.
    int Hints() const {
        return static_cast<int>(engine::GameObject::FindObjectsOfType<engine::ParticleSystem>().size());
    }

    std::vector<QuizAnswer*> answers;
    ExerciseScriptE* screen = nullptr;
};

// KeyMatches needs nothing but an answer component, so these checks run on the plain engine
// fixture, with no quiz screen.
class PictureQuizKeys : public EngineTest {};

TEST_F(PictureQuizKeys, TheKeyObjectsNameIsComparedExactly) {
    auto* go = GameObject::Create("Answer");
    auto* answer = go->AddComponent<ExerciseScriptE::QuizAnswer>();
    // An answer without a key object matches nothing, and asking is no error.
    EXPECT_FALSE(ExerciseScriptE::KeyMatches(*answer, "cat")) << "no key object";
    answer->Key = GameObject::Create("cat");
    EXPECT_TRUE(ExerciseScriptE::KeyMatches(*answer, "cat"));
    EXPECT_FALSE(ExerciseScriptE::KeyMatches(*answer, "Cat"));
    EXPECT_FALSE(ExerciseScriptE::KeyMatches(*answer, "ca"));
}

TEST_F(PictureQuiz, OneQuestionAnsweredRightCompletesFiveSecondsLater) {
    Make({Question("dog")});
    Step(4 * 60);
    EXPECT_EQ(screen->Card->Label->text(), "What is it?");
    EXPECT_EQ(screen->CorrectItem.get(), answers[1]);
    answers[1]->Button->Press();
    // Checked in the same frame as the tap: unlike on the name reveal screen, a right answer does
    // not lock its button, as a later question may need it again.
    EXPECT_TRUE(answers[1]->IsInteractable()) << "open again for later questions";
    EXPECT_EQ(screen->Card->Label->text(), "It is a dog");
    const float tapped = Now();
    ASSERT_TRUE(StepUntil([&] { return completedAt.has_value(); }));
    EXPECT_NEAR(*completedAt - tapped, 5.f, 0.04f);
    EXPECT_EQ(Marks(), 0);
}

TEST_F(PictureQuiz, ThreeWrongAnswersShowTheHintOnceOnTheRightItemAndTheRightAnswerStopsIt) {
    Make({Question("cat"), Question("Cow")});
    Step(4 * 60);
    // The order of the questions is left open, so the key and the right item are read from the
    // screen. The key is copied because the question leaves the list below.
    const std::string key = screen->Current->AnswerKey;
    QuizAnswer* right = screen->CorrectItem.get();
    ASSERT_TRUE(right);
    // "dog" answers neither question, so answers[1] is wrong whichever comes first. The other
    // branch keeps the choice valid if the questions change.
    QuizAnswer* wrong = right == answers[1] ? answers[0] : answers[1];
    const int before = Hints();
    for (int i = 0; i < 2; ++i) {
        wrong->Button->Press();
        // Three seconds between presses let the reaction to one wrong answer pass before the next.
        Step(3 * 60);
    }
    EXPECT_EQ(Hints(), before) << "no hint after two";
    wrong->Button->Press();
    // The hint is made within the third press, with no frame in between.
    EXPECT_EQ(Hints(), before + 1);
    ASSERT_TRUE(screen->HintShown);
    EXPECT_EQ(screen->HintEffect->transform()->position(), right->transform()->position());
    EXPECT_TRUE(screen->HintEffect->isPlaying());
    Step(3 * 60);
    wrong->Button->Press();
    EXPECT_EQ(Hints(), before + 1) << "a fourth wrong answer adds none";
    // Each of the four wrong answers leaves a mark, including the one after the hint.
    EXPECT_EQ(Marks(), 4);
    Step(3 * 60);
    right->Button->Press();
    EXPECT_FALSE(screen->HintShown);
    // The effect object outlives the hint: it is stopped, not destroyed, so it can still be asked
    // here.
    EXPECT_FALSE(screen->HintEffect->isPlaying());
    EXPECT_EQ(screen->Questions.size(), 1u);
    EXPECT_NE(screen->Questions[0].AnswerKey, key) << "the answered question leaves the list";
}

} // namespace
} // namespace lh::test
