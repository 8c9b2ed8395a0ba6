// The pick-all-answers screen on a small exercise scene: the shuffle over the slots, the intro and
// its input block, right and wrong taps, and the finish that switches every answer off.
#include "minigames/tracing/PickAllAnswersScreen.h"

#include <algorithm>
#include <optional>
#include <set>

#include "exercises/FeedbackFxManager.h"
#include "exercises/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/minigames/tracing/AnimatorHelpers.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::GameObject;
using lh::AnswerButton;
using lh::PickAllAnswersScreen;

// Builds a small pick-all-answers scene and plays it by pressing buttons. SetUp creates the sound
// and feedback managers, and results are read from the audio play log, the input block and a
// completion counter. Make then adds slots, answers and the screen, which wakes inside that call
// and deals the answers out over the slots. The intro starts one frame later, so the tests that
// tap or measure time call Step first.
class PickAll : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The play log is shared by the whole process, so clips from an earlier test would
        // otherwise be counted by Plays.
        engine::AudioSource::ClearPlayLog();
        auto* soundObject = GameObject::Create("Sound");
        // The manager wakes only when its audio sources and both clips are in place.
        soundObject->SetActive(false);
        for (int i = 0; i < 4; ++i) soundObject->AddComponent<engine::AudioSource>()->setPlayOnAwake(false);
        sound = soundObject->AddComponent<lh::SoundManager>();
        sound->CorrectClip = engine::AudioClip::Create("Right", 0.2f);
        sound->WrongClip = engine::AudioClip::Create("Wrong", 0.2f);
        soundObject->SetActive(true);
        auto* fxObject = GameObject::Create("Fx");
        fxObject->SetActive(false);
        fx = fxObject->AddComponent<lh::FeedbackFxManager>();
        input = GameObject::Create("Input")->AddComponent<engine::EventSystem>();
        // This event system is what the input block switches off, so the tests can read the block
        // from input->enabled().
        fx->InputSystems.emplace_back(input);
        fxObject->SetActive(true);
        // A counter, not a flag, so that finishing twice would show.
        fx->ExerciseCompleted.AddListener([this] { ++completed; });
    }

    AnswerButton* Answer(const std::string& name, engine::Transform* parent) {
        auto* go = GameObject::CreateUI(name, parent);
        go->AddComponent<engine::Image>();
        go->AddComponent<engine::Button>();
        lh::test::AnimatorWith(go,
                               {std::string(AnswerButton::CorrectTrigger), std::string(AnswerButton::WrongTrigger)});
        // Added last because the object is already active, and nothing here fills the component's
        // Button and Animator fields, which Tap and Triggered rely on.
        return go->AddComponent<AnswerButton>();
    }

    // Four answers (the first two correct) over four slots; the screen wakes at once and starts on
    // the next frame.
    PickAllAnswersScreen* Make(bool noCorrect = false, bool withClips = true) {
        auto* canvas = GameObject::CreateUI("Canvas");
        for (int i = 0; i < 4; ++i) {
            auto* slot = GameObject::CreateUI("Slot" + std::to_string(i), canvas->transform());
            // Slot i lies at x = 100 * i, so no two slots share a place and an answer's position
            // tells which one it got.
            static_cast<engine::RectTransform*>(slot->transform())->setAnchoredPosition({100.f * i, 50.f});
            slots.push_back(slot->transform());
            answers.push_back(Answer("Answer" + std::to_string(i), canvas->transform()));
        }
        auto* go = GameObject::Create("Screen");
        go->SetActive(false);
        auto* screen = go->AddComponent<PickAllAnswersScreen>();
        for (AnswerButton* a : answers) screen->answers.emplace_back(a);
        // With noCorrect the list stays empty, so every tap counts as wrong.
        if (!noCorrect) screen->correctAnswers = {answers[0], answers[1]};
        for (engine::Transform* slot : slots) screen->answerSlots.emplace_back(slot);
        screen->correctEffect = std::make_shared<engine::Prefab>(
            "Sparkle", [](GameObject& root) { root.AddComponent<engine::ParticleSystem>(); });
        if (withClips) {
            // The timing test is built on these lengths, 1.3 s and 0.9 s; changing them moves its
            // expected times.
            screen->introSound = engine::AudioClip::Create("Intro", 1.3f);
            screen->voicePrompt = engine::AudioClip::Create("Prompt", 0.9f);
        }
        go->SetActive(true);
        return screen;
    }

    // Goes through the button instead of calling the screen, so an answer that is no longer
    // interactable ignores the tap.
    void Tap(AnswerButton* answer) { answer->Button->Press(); }
    int Plays(const std::string& clip) const {
        const auto& played = engine::AudioSource::PlayLog();
        return static_cast<int>(std::count_if(played.begin(), played.end(), [&](auto& r) { return r.clip == clip; }));
    }
    bool Triggered(AnswerButton* answer, std::string_view trigger) const { return answer->Animator->GetBool(trigger); }

    lh::SoundManager* sound = nullptr;
    lh::FeedbackFxManager* fx = nullptr;
    engine::EventSystem* input = nullptr;
    std::vector<engine::Transform*> slots;
    std::vector<AnswerButton*> answers;
    int completed = 0;
};

TEST_F(PickAll, AwakeGivesEveryAnswerItsOwnSlot) {
    std::vector<engine::Vector3> slotPlaces;
    Make();
    for (engine::Transform* slot : slots) slotPlaces.push_back(slot->position());
    std::set<size_t> used;
    for (AnswerButton* a : answers) {
        // Exact comparison is enough here, since an answer is put on its slot's very position.
        auto at = std::find(slotPlaces.begin(), slotPlaces.end(), a->transform()->position());
        ASSERT_NE(at, slotPlaces.end()) << a->gameObject()->name();
        used.insert(static_cast<size_t>(at - slotPlaces.begin()));
    }
    // Four different slot indices for four answers mean that no slot was used twice. This holds
    // for any shuffle result, so the test needs no fixed seed.
    EXPECT_EQ(used.size(), 4u);
}

TEST_F(PickAll, TheIntroBlocksInputForBothClipsAndHalfASecond) {
    Make();
    Step();
    std::optional<float> promptAt, unblockedAt;
    // Time is measured from the first frame of the intro, when its clip is already in the play
    // log.
    const float start = engine::Time::time();
    EXPECT_EQ(Plays("Intro"), 1);
    ASSERT_TRUE(StepUntil(
        [&] {
            if (!promptAt && Plays("Prompt") == 1) promptAt = engine::Time::time() - start;
            // The first 0.1 s are passed over so that input still enabled at the very start is not
            // taken for the end of the block.
            if (!unblockedAt && input->enabled() && engine::Time::time() - start > 0.1f)
                unblockedAt = engine::Time::time() - start;
            return unblockedAt.has_value();
        },
        600));
    // The prompt comes 0.2 s after the 1.3 s intro ends, at 1.5 s; the tolerance allows for waits
    // that end on whole frames.
    EXPECT_NEAR(*promptAt, 1.5f, 2.5f * kFrame);
    // The sum is 2.7 s. The prompt runs from 1.5 s to 2.4 s, which leaves 0.3 s of the extra half
    // second after it.
    EXPECT_NEAR(*unblockedAt, 1.3f + 0.9f + 0.5f, 2.5f * kFrame);
}

TEST_F(PickAll, MissingClipsCountAsNoTime) {
    Make(false, false);
    Step();
    // The block is taken even when there is nothing to play, because the pauses remain.
    EXPECT_EQ(fx->ActiveBlocks(), 1);
    Step(40); // half a second and the end-of-frame steps
    EXPECT_EQ(fx->ActiveBlocks(), 0);
    EXPECT_TRUE(input->enabled());
}

TEST_F(PickAll, ARightTapCountsOnceAWrongOneEveryTimeAndTheLastRightOneFinishes) {
    PickAllAnswersScreen* screen = Make();
    Step();
    Tap(answers[0]);
    EXPECT_TRUE(Triggered(answers[0], AnswerButton::CorrectTrigger));
    EXPECT_FALSE(answers[0]->IsInteractable());
    EXPECT_EQ(Plays("Right"), 1);
    // The screen removes an answer from correctAnswers once it is found, so the list holds what is
    // still to be picked.
    EXPECT_EQ(screen->correctAnswers.size(), 1u);
    auto* effect = GameObject::Find("Sparkle(Clone)");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform()->position(), answers[0]->transform()->position());
    Tap(answers[0]); // no longer pressable
    EXPECT_EQ(Plays("Right"), 1);

    // A wrong answer stays pressable, so each tap plays the sound again and the list of remaining
    // answers does not shrink.
    for (int i = 0; i < 2; ++i) Tap(answers[2]);
    EXPECT_EQ(Plays("Wrong"), 2);
    EXPECT_TRUE(Triggered(answers[2], AnswerButton::WrongTrigger));
    EXPECT_TRUE(answers[2]->IsInteractable());
    EXPECT_EQ(screen->correctAnswers.size(), 1u);

    // Another answer button of the scene, not the screen's, goes off with the rest.
    AnswerButton* stray = Answer("Stray", nullptr);
    // This empties the list, and the screen switches off all answer buttons in the scene, not just
    // those in its own list.
    Tap(answers[1]);
    for (AnswerButton* a : {answers[2], answers[3], stray}) EXPECT_FALSE(a->IsInteractable());
    // Pressing a switched-off answer must add no third wrong sound.
    Tap(answers[3]);
    EXPECT_EQ(Plays("Wrong"), 2);
    // Completion is delayed: it has not come after 115 frames, has come by frame 123, and does not
    // come again in the next 200.
    Step(115);
    EXPECT_EQ(completed, 0);
    Step(8);
    EXPECT_EQ(completed, 1);
    Step(200);
    EXPECT_EQ(completed, 1);
}

TEST_F(PickAll, WithNoCorrectAnswerTheFirstTapFinishes) {
    Make(true);
    Step();
    // The tap is wrong, but the list of remaining answers is empty after it, and that alone
    // finishes the screen.
    Tap(answers[3]);
    EXPECT_EQ(Plays("Wrong"), 1);
    for (AnswerButton* a : answers) EXPECT_FALSE(a->IsInteractable());
    Step(125);
    EXPECT_EQ(completed, 1);
}

} // namespace
