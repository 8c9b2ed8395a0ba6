// The pick-by-name screen on the frame clock, with try tokens whose animations count themselves
// in and out through PlacementCounterButton.
#include "exercises/PickScreen.h"
#include "tests/exercises/TapScene.h"

#include <algorithm>
#include <set>

namespace lh::test {
namespace {

using engine::AnimatorConditionMode;
using engine::AnimatorControllerParameterType;
using engine::GameObject;

// Appear and return count a token in, leave counts it out, each near the end of its clip.
std::shared_ptr<engine::AnimatorController> TokenController() {
    // Built once and shared by the tokens of all tests. The cycle is Shown, Leave, Gone, Return
    // and back to Shown, moved on by the solved and return triggers.
    static auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Token");
        c->AddParameter(std::string(PickScreen::ItemSolvedTrigger), AnimatorControllerParameterType::Trigger);
        c->AddParameter(std::string(PickScreen::TokensReturnTrigger), AnimatorControllerParameterType::Trigger);
        // No transition reads this bool. It is declared so that the screen can set it and the last
        // test can read it back.
        c->AddParameter(std::string(PickScreen::TokensDoneBool), AnimatorControllerParameterType::Bool);
        c->AddState("Hidden", 1.f, true);
        // No transition leads here from Hidden, so the state has to be played by name from outside
        // the controller. Its event comes at 0.9 of the 0.3 s clip, which is 0.27 s in.
        c->AddState(std::string(PickScreen::ItemAppearState), 0.3f)
            .events.emplace_back(0.9f, std::string(PlacementCounterButton::IncrementMessage));
        c->AddState("Shown", 1.f, true);
        c->AddState("Leave", 0.3f).events.emplace_back(0.9f, std::string(PlacementCounterButton::DecrementMessage));
        c->AddState("Gone", 1.f, true);
        c->AddState("Return", 0.3f).events.emplace_back(0.9f, std::string(PlacementCounterButton::IncrementMessage));
        // Leaves a state when its clip has run through once, with no condition. As the events sit
        // at 0.9, they come before the change of state.
        auto exit = [&](const char* from, const char* to) {
            auto& t = c->AddTransition(from, to);
            t.hasExitTime = true;
            t.exitTime = 1.f;
        };
        auto on = [&](const char* from, const char* to, std::string_view trigger) {
            c->AddTransition(from, to).conditions.push_back({AnimatorConditionMode::If, std::string(trigger), 0.f});
        };
        // The state was added under PickScreen::ItemAppearState, so this literal has to stay equal
        // to that constant.
        exit("ItemAppear", "Shown");
        on("Shown", "Leave", PickScreen::ItemSolvedTrigger);
        exit("Leave", "Gone");
        on("Gone", "Return", PickScreen::TokensReturnTrigger);
        exit("Return", "Shown");
        return c;
    }();
    return controller;
}

// Sets up a pick screen with `itemCount` items and three try tokens. Make returns once the first
// name has been asked, so a test can press at once; the helpers read the outcome from the scene's
// objects and not from counters in the screen.
class Pick : public TapTest {
protected:
    void Make(int itemCount) {
        Batch([&] {
            for (int i = 0; i < itemCount; ++i)
                items.push_back(Button<AnswerButton>("Item" + std::to_string(i), {-400.f + 200.f * i, 0.f}));
            for (int i = 0; i < 3; ++i) {
                GameObject* go = GameObject::Create("Token" + std::to_string(i));
                auto* token = go->AddComponent<TryToken>();
                token->Animator = go->AddComponent<engine::Animator>();
                token->Animator->setRuntimeAnimatorController(TokenController());
                // Sits on the same object as the Animator, where the messages of the clip events
                // above are meant to arrive.
                go->AddComponent<PlacementCounterButton>();
                token->Body = GameObject::Create("Body", go->transform());
                token->Graphic =
                    ExerciseScene::Ui("Graphic", canvas(), {-300.f + 100.f * i, 400.f})->GetComponent<engine::Image>();
                tokens.push_back(token);
            }
            markerParent = GameObject::Create("Markers");
            // This template is itself a child of markerParent, so it takes child index 0 and
            // Markers() subtracts it.
            auto* marker =
                GameObject::Create("Marker", markerParent->transform())->AddComponent<engine::ParticleSystem>();
            // With playOnAwake off, a marker that is playing was started by the screen.
            marker->main.playOnAwake = false;
            rewards = GameObject::Create("Rewards");
            screen = GameObject::Create("Pick")->AddComponent<PickScreen>();
            for (auto* item : items) screen->Items.emplace_back(item);
            for (auto* token : tokens) screen->Tries.emplace_back(token);
            for (int i = 0; i < itemCount; ++i) {
                // Sprite and clip of one index share a name, which is what lets a test check that
                // an item got the matching pair.
                const std::string name = "picture" + std::to_string(i);
                screen->Sprites.push_back(std::make_shared<engine::Sprite>(name));
                screen->Voices.push_back(engine::AudioClip::Create(name, 0.5f));
            }
            screen->EffectPrefab = scene.effect;
            screen->MissEffectPrefab = scene.effect;
            screen->HintMarkerPrefab = marker;
            screen->RewardPrefab = std::make_shared<engine::Prefab>("Reward", [](GameObject&) {});
            screen->RewardParent = rewards;
            screen->HintClip = engine::AudioClip::Create("hint", 0.1f);
        });
        Step();
        screen->Begin();
        ASSERT_TRUE(StepUntil([&] { return !screen->ExpectedName.empty(); }, 300));
    }
    AnswerButton* Expected() const { return screen->ExpectedItem.get(); }
    // Picked items leave screen->Items, so the search skips those that are no longer in play. Null
    // when the expected item is the last one left.
    AnswerButton* AnyWrong() const {
        for (auto* item : items)
            if (item != Expected() && std::count(screen->Items.begin(), screen->Items.end(), item)) return item;
        return nullptr;
    }
    int Markers() const { return markerParent->transform()->childCount() - 1; }
    int TokensLeft() const {
        return static_cast<int>(
            std::count_if(tokens.begin(), tokens.end(), [](auto* t) { return t->Body->activeSelf(); }));
    }

    std::vector<AnswerButton*> items;
    std::vector<TryToken*> tokens;
    GameObject* markerParent = nullptr;
    GameObject* rewards = nullptr;
    PickScreen* screen = nullptr;
};

TEST_F(Pick, ItemsAreNamedAfterTheirPicturesAndVoicedByTheSameName) {
    Make(3);
    std::set<std::string> names;
    for (auto* item : items) {
        names.insert(item->gameObject()->name());
        EXPECT_EQ(item->VoiceClip->name(), item->gameObject()->name());
        EXPECT_EQ(item->Picture->sprite->name(), item->gameObject()->name());
    }
    EXPECT_EQ(names, (std::set<std::string>{"picture0", "picture1", "picture2"})) << "no picture dealt twice";
    // Counts the three tokens, not the items: the test with two items expects 3 as well.
    EXPECT_EQ(PickScreen::PlacedCount, 3);
    EXPECT_EQ(PlaysOf(screen->ExpectedName).size(), 1u) << "the name is spoken";
}

TEST_F(Pick, TwoMissesCostTwoTokensAndTheThirdShowsTheMarkerOnce) {
    Make(3);
    AnswerButton* wrong = AnyWrong();
    const std::string name = screen->ExpectedName;
    for (int miss = 1; miss <= 2; ++miss) {
        wrong->Button->Press();
        Step(2 * 60);
        EXPECT_EQ(TokensLeft(), 3 - miss);
        EXPECT_EQ(Marks(), miss);
    }
    EXPECT_EQ(Markers(), 0) << "no marker yet";
    // Once when the item was asked for and once after each of the two misses.
    EXPECT_EQ(PlaysOf(name).size(), 3u) << "the name again after each miss";

    wrong->Button->Press();
    // Taken before any stepping, so it is the frame of the press.
    const int missFrame = engine::Time::frameCount();
    Step(3 * 60);
    EXPECT_EQ(TokensLeft(), 1) << "the last try costs no token";
    EXPECT_EQ(Marks(), 3);
    ASSERT_EQ(Markers(), 1);
    // Child 0 is the template, so the marker made by the screen is child 1.
    auto* marker = markerParent->transform()->GetChild(1)->GetComponent<engine::ParticleSystem>();
    EXPECT_TRUE(marker->isPlaying());
    const engine::Vector3 at = marker->transform()->position();
    EXPECT_EQ(at.x, Expected()->transform()->position().x);
    EXPECT_EQ(at.z, PickScreen::HintMarkerZ);
    const auto plays = PlaysOf(name);
    ASSERT_EQ(plays.size(), 4u);
    // PlaysOf gives frame numbers, so 2.0 s at 60 frames a second is a difference of 120.
    EXPECT_NEAR(plays.back() - missFrame, 120, 1) << "the name 2.0 s after the miss";

    wrong->Button->Press();
    Step(3 * 60);
    EXPECT_EQ(Markers(), 1) << "the marker is made once";
    EXPECT_EQ(PlaysOf(name).size(), 5u);

    // The hit on the last try stops the marker and places no reward.
    Expected()->Button->Press();
    Step(4 * 60);
    EXPECT_FALSE(marker->isPlaying());
    EXPECT_EQ(rewards->transform()->childCount(), 0);
    EXPECT_EQ(TokensLeft(), 1) << "lost tokens stay lost";
}

TEST_F(Pick, AHitOnTheFirstTryPlacesARewardOnTheItem) {
    Make(2);
    AnswerButton* hit = Expected();
    hit->Button->Press();
    EXPECT_FALSE(hit->IsInteractable());
    // 125 frames: the reward comes 2.0 s after the hit, and five frames are spare.
    Step(2 * 60 + 5);
    ASSERT_EQ(rewards->transform()->childCount(), 1);
    EXPECT_EQ(rewards->transform()->GetChild(0)->position(), hit->transform()->position());
    EXPECT_TRUE(rewards->transform()->GetChild(0)->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return screen->ExpectedItem.get() != hit; }, 600)) << "the tokens go and come back";
    // The leaving tokens counted themselves out and the returning ones in again, so the count is
    // back at 3 before the next item is asked for.
    EXPECT_EQ(PickScreen::PlacedCount, 3);
}

TEST_F(Pick, FiveItemsArePickedOnceEachAndTheLastHitCompletes) {
    Make(5);
    std::vector<std::string> asked;
    float lastHit = 0.f;
    for (int pick = 0; pick < 5; ++pick) {
        ASSERT_TRUE(StepUntil([&] { return Expected() && Expected()->IsInteractable(); }, 900));
        asked.push_back(screen->ExpectedName);
        Expected()->Button->Press();
        // Overwritten on each pick, so after the loop it holds the time of the fifth hit.
        lastHit = Now();
        // No new name follows the fifth hit, so waiting for one would time out.
        if (pick < 4) {
            ASSERT_TRUE(StepUntil([&] { return screen->ExpectedName != asked.back(); }, 900));
        }
    }
    std::set<std::string> distinct(asked.begin(), asked.end());
    EXPECT_EQ(distinct.size(), 5u);
    EXPECT_TRUE(screen->Items.empty());
    ASSERT_TRUE(StepUntil([&] { return completedAt.has_value(); }));
    // Counted from the hit, not from the reward placed 2.0 s after it.
    EXPECT_NEAR(*completedAt - lastHit, 1.5f, 0.04f);
    // Completion came 1.5 s after the hit, so another second reaches 2.5 s and passes the reward
    // due at 2.0 s.
    Step(60);
    EXPECT_EQ(rewards->transform()->childCount(), 5) << "the last reward still comes";
    for (auto* token : tokens) EXPECT_TRUE(token->Animator->GetBool(PickScreen::TokensDoneBool));
}

} // namespace
} // namespace lh::test
