// The members of the match family played by the virtual pointer from start to end on the frame
// clock: one table of screens, configurations, answers and the events expected with their times.
#include "exercises/CharacterMatchScreen.h"
#include "exercises/DemoMatchScreen.h"
#include "exercises/SequencedMatchScreen.h"
#include "exercises/ShuffledMatchScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"
#include "tests/exercises/ExerciseScene.h"
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace lh::test {
namespace {

// A drop of item `item` on piece `piece` (-1: empty space) once the clock reaches `at`.
struct Answer {
    float at;
    int item;
    int piece;
};

// An event of the timeline: a clip played (its name), "completed" (the shared event), "own" (a
// screen's own event), "targets-on" (the first moment every target is open).
struct Expected {
    std::string event;
    float at;
};

struct Timeline {
    std::vector<std::pair<std::string, float>> events;

    void Add(std::string event) { events.emplace_back(std::move(event), engine::Time::time()); }
    std::vector<float> TimesOf(const std::string& event) const {
        std::vector<float> times;
        for (const auto& [name, at] : events)
            if (name == event) times.push_back(at);
        return times;
    }
    std::string Dump() const {
        std::ostringstream out;
        for (const auto& [name, at] : events) out << name << "@" << at << " ";
        return out.str();
    }
};

struct Row {
    const char* name;
    std::vector<std::string> items;
    std::vector<std::string> pieces;
    // Builds the screen in the scene; returns it.
    std::function<ExerciseScreen*(ExerciseScene&, Timeline&)> build;
    std::vector<Answer> answers;
    float runUntil;
    // Every time each named event happened, in order; an empty list: it never happened.
    std::vector<std::pair<std::string, std::vector<float>>> expected;
    std::function<void(ExerciseScene&, ExerciseScreen&, const Timeline&)> check;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

std::shared_ptr<engine::AnimatorController> CharacterController() {
    static auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Character");
        c->AddState("Idle", 1.f, true);
        c->AddState(std::string(CharacterAnimHelper::CelebrateState), 1.f);
        return c;
    }();
    return controller;
}

// Pieces show content on layer 1, so the item controller gets that layer too.
std::shared_ptr<engine::AnimatorController> PieceController() {
    static auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Piece");
        c->AddState("Idle", 1.f, true);
        c->AddState(std::string(ExerciseNames::ItemIntroState), 0.5f);
        for (auto name : {AnswerButton::PressTrigger, AnswerButton::ReleaseTrigger, AnswerButton::CorrectTrigger,
                          AnswerButton::WrongTrigger})
            c->AddParameter(std::string(name), engine::AnimatorControllerParameterType::Trigger);
        c->AddLayer("Show");
        c->AddState("Hidden", 1.f, true, 1);
        c->AddState(std::string(SequencedMatchScreen::PieceShowState), 0.5f, false, 1);
        return c;
    }();
    return controller;
}

ExerciseScreen* BuildShuffled(ExerciseScene& scene, Timeline& timeline, bool own) {
    scene.withHighlights = true;
    scene.withSlots = true;
    return scene.BuildScreen<ShuffledMatchScreen>({"Cat", "Dog"}, {"CatBasket", "DogKennel"}, [&](ShuffledMatchScreen& s) {
        s.UseOwnCompletion = own;
        s.Completed.AddPersistentListener(engine::Action<>([&timeline] { timeline.Add("own"); }));
    });
}

// Three pieces and items of equal names; every prompt and piece voice lasts 1.0 s, every item voice 0.5 s.
ExerciseScreen* BuildSequenced(ExerciseScene& scene, Timeline&) {
    scene.withHighlights = true;
    scene.withSlots = true;
    return scene.BuildScreen<SequencedMatchScreen>({"Cat", "Dog", "Hen"}, {"Cat", "Dog", "Hen"}, [&](SequencedMatchScreen& s) {
        for (int i = 0; i < 3; ++i) {
            s.PromptClips.push_back(engine::AudioClip::Create("prompt" + std::to_string(i), 1.f));
            s.Contents.push_back({std::make_shared<engine::Sprite>("picture" + std::to_string(i)),
                                  engine::AudioClip::Create("pieceVoice", 1.f), engine::AudioClip::Create("itemVoice", 0.5f)});
        }
        for (auto& piece : s.Pieces) piece->Animator->setRuntimeAnimatorController(PieceController());
    });
}

ExerciseScreen* BuildDemo(ExerciseScene& scene, Timeline&) {
    scene.withHighlights = true;
    scene.withSlots = true;
    return scene.BuildScreen<DemoMatchScreen>({"A", "B", "C", "D"}, {"A", "B", "C", "D"}, [&](DemoMatchScreen& s) {
        s.DemoClip = engine::AudioClip::Create("demo", 5.f);
        s.DemoFxPrefab = scene.effect;
    });
}

ExerciseScreen* BuildCharacter(ExerciseScene& scene, Timeline&) {
    scene.withSlots = true;
    return scene.BuildScreen<CharacterMatchScreen>({"Cat", "Dog"}, {"CatBasket", "DogKennel"}, [&](CharacterMatchScreen& s) {
        auto* character = engine::GameObject::Create("Character")->AddComponent<engine::Animator>();
        character->setRuntimeAnimatorController(CharacterController());
        s.CharacterAnimator = character;
        auto* start = engine::GameObject::Create("StartObject");
        start->SetActive(false);
        s.StartObject = start;
    });
}

// Each item stands on a slot of its own after the wake-time shuffle.
void ExpectOnDistinctSlots(const ExerciseScene& scene, const ExerciseScreen& screen) {
    std::set<std::pair<float, float>> slots, taken;
    for (const auto& slot : screen.TargetSlots) slots.insert({slot->position().x, slot->position().y});
    for (const WorldDragItem* item : scene.items) taken.insert({item->transform()->position().x, item->transform()->position().y});
    EXPECT_EQ(taken.size(), scene.items.size());
    for (const auto& place : taken) EXPECT_TRUE(slots.count(place)) << place.first << "," << place.second;
}

// A drag takes seven frames; what it causes is stamped at its end.
constexpr float Drop = 0.1f;

const Row kRows[] = {
    {"ShuffledOwnCompletion", {}, {}, [](ExerciseScene& s, Timeline& t) { return BuildShuffled(s, t, true); },
     {{2.f, 0, 0}, {3.f, 1, 1}}, 4.f,
     {{"own", {3.f + Drop}}, {"completed", {}}, {"correct", {2.f + Drop, 3.f + Drop}}},
     [](ExerciseScene& scene, ExerciseScreen& screen, const Timeline&) {
         ExpectOnDistinctSlots(scene, screen);
         for (MatchPiece* piece : scene.pieces) EXPECT_FALSE(piece->Highlight->activeSelf());
     }},
    {"ShuffledSharedCompletion", {}, {}, [](ExerciseScene& s, Timeline& t) { return BuildShuffled(s, t, false); },
     {{2.f, 0, 0}, {3.f, 1, 1}}, 4.f, {{"own", {}}, {"completed", {3.f + Drop}}}, nullptr},
    // Start: the lock is 1.0 + 0.5 + 1.0 s; the turn speaks its prompt at 1.0 and the piece at 2.0.
    // The dog carries the dog's name but the cat is asked for: wrong, the prompt again 0.5 s later.
    {"SequencedRightNameOnAnotherPiece", {}, {}, BuildSequenced, {{3.f, 1, 1}}, 5.f,
     {{"wrong", {3.f + Drop}}, {"correct", {}}, {"prompt0", {1.f, 3.5f + Drop}}, {"pieceVoice", {2.f, 4.5f + Drop}}},
     [](ExerciseScene& scene, ExerciseScreen& screen, const Timeline&) {
         EXPECT_TRUE(scene.items[1]->gameObject()->activeSelf());
         EXPECT_EQ(static_cast<SequencedMatchScreen&>(screen).PromptIndex, 0);
         EXPECT_EQ(screen.Pieces.size(), 3u);
     }},
    // Each right answer locks for 1.0 + 0.5 + 3.0 s; the next turn starts 2.0 s after it and speaks
    // its prompt 1.0 s later; the completion comes 2.0 s after the third.
    {"SequencedThreePieces", {}, {}, BuildSequenced, {{3.f, 0, 0}, {8.f, 1, 1}, {13.f, 2, 2}}, 16.f,
     {{"correct", {3.f + Drop, 8.f + Drop, 13.f + Drop}},
      {"wrong", {}},
      {"prompt0", {1.f}},
      {"prompt1", {6.f + Drop}},
      {"prompt2", {11.f + Drop}},
      // Spoken when picked up, and again when placed.
      {"itemVoice", {3.f + Drop, 3.f + Drop, 8.f + Drop, 8.f + Drop, 13.f + Drop, 13.f + Drop}},
      {"completed", {15.f + Drop}}},
     [](ExerciseScene& scene, ExerciseScreen& screen, const Timeline&) {
         auto& sequenced = static_cast<SequencedMatchScreen&>(screen);
         EXPECT_EQ(sequenced.PromptIndex, 2);
         EXPECT_TRUE(sequenced.Pieces.empty());
         EXPECT_TRUE(sequenced.Contents.empty());
         std::set<std::string> pictures;
         for (MatchPiece* piece : scene.pieces) {
             pictures.insert(piece->GetComponent<engine::Image>()->sprite->name());
             EXPECT_TRUE(piece->Animator->GetCurrentAnimatorStateInfo(1).IsName(SequencedMatchScreen::PieceShowState) ||
                         piece->Animator->GetCurrentAnimatorStateInfo(1).IsName("Hidden"));
         }
         EXPECT_EQ(pictures.size(), 3u) << "each content is dealt once";
     }},
    // Locked for 30 s, then until the second pass ends at 1 + 1 + 2 × (3 + 12 + 0.5) = 33 s.
    {"DemoLockedThenAnswered", {}, {}, BuildDemo,
     {{10.f, 0, 0}, {31.f, 1, 1}, {34.f, 0, 0}, {35.f, 1, 1}, {36.f, 2, 2}, {37.f, 3, 3}}, 38.f,
     {{"demo", {1.f}}, {"targets-on", {33.f}}, {"correct", {34.f + Drop, 35.f + Drop, 36.f + Drop, 37.f + Drop}},
      {"completed", {37.f + Drop}}, {"all-off", {37.f + Drop}}},
     [](ExerciseScene& scene, ExerciseScreen& screen, const Timeline&) {
         EXPECT_TRUE(screen.Pieces.empty());
         EXPECT_EQ(screen.Targets.size(), 4u) << "the pieces empty, not the targets";
         for (MatchPiece* piece : scene.pieces) EXPECT_FALSE(piece->Highlight->activeSelf());
     }},
    {"CharacterCelebrates", {}, {}, BuildCharacter, {{2.f, 0, 0}, {3.f, 1, 1}}, 4.f,
     {{"correct", {2.f + Drop, 3.f + Drop}}, {"completed", {3.f + Drop}}},
     [](ExerciseScene& scene, ExerciseScreen& screen, const Timeline&) {
         auto& character = static_cast<CharacterMatchScreen&>(screen);
         EXPECT_TRUE(character.StartObject->activeSelf());
         EXPECT_TRUE(character.CharacterAnimator->GetCurrentAnimatorStateInfo(0).IsName(CharacterAnimHelper::CelebrateState));
         ExpectOnDistinctSlots(scene, screen);
     }},
};

class MatchFamily : public EngineTest, public ::testing::WithParamInterface<Row> {};

TEST_P(MatchFamily, PlaysItsTimeline) {
    const Row& row = GetParam();
    engine::AudioSource::ClearPlayLog();
    engine::Random::InitState(2024);
    ExerciseScene scene;
    Timeline timeline;
    ExerciseScreen* screen = row.build(scene, timeline);
    ASSERT_TRUE(screen);
    const float start = engine::Time::time();
    scene.fx->ExerciseCompleted.AddListener(engine::Action<>([&] {
        timeline.Add("completed");
        if (std::none_of(scene.items.begin(), scene.items.end(), [](WorldDragItem* i) { return i->IsInteractable(); }))
            timeline.Add("all-off");
    }));

    size_t logged = 0;
    bool targetsOn = false;
    auto observe = [&] {
        const auto& played = engine::AudioSource::PlayLog();
        for (; logged < played.size(); ++logged) timeline.Add(played[logged].clip);
        bool allOn = !scene.items.empty() &&
                     std::all_of(scene.items.begin(), scene.items.end(), [](WorldDragItem* i) { return i->IsInteractable(); });
        if (allOn && !targetsOn) timeline.Add("targets-on");
        targetsOn = allOn;
    };
    size_t next = 0;
    while (engine::Time::time() - start < row.runUntil) {
        if (next < row.answers.size() && engine::Time::time() - start >= row.answers[next].at) {
            const Answer& a = row.answers[next++];
            ExerciseScene::DragItemTo(scene.items[a.item], a.piece < 0 ? nullptr : scene.pieces[a.piece]);
        } else {
            Step();
        }
        observe();
    }

    for (auto& [name, at] : timeline.events) at -= start;
    for (const auto& [event, times] : row.expected) {
        std::vector<float> seen = timeline.TimesOf(event);
        ASSERT_EQ(seen.size(), times.size()) << event << ": " << timeline.Dump();
        for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(seen[i], times[i], 0.1f) << event << " #" << i << ": " << timeline.Dump();
    }
    if (row.check) row.check(scene, *screen, timeline);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << log.All();
}

INSTANTIATE_TEST_SUITE_P(Screens, MatchFamily, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

} // namespace
} // namespace lh::test
