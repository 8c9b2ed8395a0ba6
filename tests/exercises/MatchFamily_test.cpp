// The members of the drag family and the question quiz played by the virtual pointer from start to
// end on the frame clock: one table of screens, configurations, answers and the events expected
// with their times.
#include "exercises/CharacterMatchScreen.h"
#include "exercises/DemoMatchScreen.h"
#include "exercises/PictureStageScreen.h"
#include "exercises/QuestionQuizScreen.h"
#include "exercises/ScriptedMatchScreen.h"
#include "exercises/SequencedMatchScreen.h"
#include "exercises/ShuffledMatchScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"
#include "tests/exercises/ExerciseScene.h"
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace lh::test {
namespace {

// A drop of item `item` on piece `piece` (-1: empty space) once the clock reaches `at`; for the
// quiz a tap on button `item` (`RightButton`: the one the current question asks for).
struct Answer {
    // Seconds since the screen was built. The player looks at the next unplayed answer alone, so a
    // row lists its answers in rising order; one that falls due while another is still being
    // dragged is played straight after it.
    float at;
    // Index into `scene.items` for a drag, or into `timeline.buttons` for a tap; -1 has a meaning
    // for taps alone.
    int item;
    // The quiz rows still spell out the -1, because the initialiser has to pass this field to
    // reach `tap`.
    int piece = -1;
    bool tap = false;
};
// Resolved at the moment of the tap, not when the table is built, so a row can answer correctly
// without knowing the order in which the questions come.
constexpr int RightButton = -1;

// An event of the timeline: a clip played (its name), "completed" (the shared event), "own" (a
// screen's own event), "targets-on" (the first moment every target is open).
struct Expected {
    std::string event;
    float at;
};

// Collects what happens while a row plays, in the order it is noticed. The times are absolute
// clock readings until the run is over; the test then shifts them to count from the row's start.
struct Timeline {
    std::vector<std::pair<std::string, float>> events;
    // Tap answers of the quiz.
    std::vector<AnswerButton*> buttons;
    // What a row's watcher remembers between frames.
    std::map<std::string, float> values;

    // The stamp is the clock at the call, not at the cause. A clip that starts in the middle of a
    // drag is found in the play log once the drag returns, and so carries the time of the drag's
    // end.
    void Add(std::string event) { events.emplace_back(std::move(event), engine::Time::time()); }
    // An event that never happened gives an empty list, which is what a row's empty list of times
    // is compared with.
    std::vector<float> TimesOf(const std::string& event) const {
        std::vector<float> times;
        for (const auto& [name, at] : events)
            if (name == event) times.push_back(at);
        return times;
    }
    // Printed with each failed comparison, so that a wrong time can be read against everything
    // else that happened.
    std::string Dump() const {
        std::ostringstream out;
        for (const auto& [name, at] : events) out << name << "@" << at << " ";
        return out.str();
    }
};

// One test case, filled by position in `kRows`: moving or inserting a field shifts the meaning of
// the initialisers there.
struct Row {
    // Also becomes the test's name through the suite's name generator, so it must be unique and
    // hold just letters, digits and underscores.
    const char* name;
    std::vector<std::string> items;
    std::vector<std::string> pieces;
    // Builds the screen in the scene; returns it.
    std::function<ExerciseScreen*(ExerciseScene&, Timeline&)> build;
    std::vector<Answer> answers;
    // Nothing after this moment is observed, so it must lie past the last expected event. An empty
    // list of times therefore means "not before this", not "not at all".
    float runUntil;
    // Every time each named event happened, in order; an empty list: it never happened.
    std::vector<std::pair<std::string, std::vector<float>>> expected;
    // Runs after the loop, when the timeline's times already count from the start. May be null
    // when the expected events say enough.
    std::function<void(ExerciseScene&, ExerciseScreen&, const Timeline&)> check;
    // Run every frame; may add events of its own.
    std::function<void(ExerciseScene&, ExerciseScreen&, Timeline&)> watch = nullptr;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

std::shared_ptr<engine::AnimatorController> CharacterController() {
    // Built on the first call and shared by the later rows of the same run, so no caller should
    // add states to what it gets.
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
        // These four are triggers here, while `TalkerController` has press and release as states
        // that can be looked up by name.
        for (auto name : {AnswerButton::PressTrigger, AnswerButton::ReleaseTrigger, AnswerButton::CorrectTrigger,
                          AnswerButton::WrongTrigger})
            c->AddParameter(std::string(name), engine::AnimatorControllerParameterType::Trigger);
        // The layer is added before the two states that refer to it by index 1. The end check of
        // `SequencedThreePieces` accepts either of them on this layer.
        c->AddLayer("Show");
        c->AddState("Hidden", 1.f, true, 1);
        c->AddState(std::string(SequencedMatchScreen::PieceShowState), 0.5f, false, 1);
        return c;
    }();
    return controller;
}

// Both completion rows share this builder. The listener on the screen's own event is attached
// whatever `own` says, so the shared row can prove that "own" stays silent. The pairs match
// although a piece's name merely begins with its item's name, such as Cat and CatBasket.
ExerciseScreen* BuildShuffled(ExerciseScene& scene, Timeline& timeline, bool own) {
    scene.withHighlights = true;
    scene.withSlots = true;
    return scene.BuildScreen<ShuffledMatchScreen>(
        {"Cat", "Dog"}, {"CatBasket", "DogKennel"}, [&](ShuffledMatchScreen& s) {
            s.UseOwnCompletion = own;
            s.Completed.AddPersistentListener(engine::Action<>([&timeline] { timeline.Add("own"); }));
        });
}

// Three pieces and items of equal names; every prompt and piece voice lasts 1.0 s, every item voice 0.5 s.
ExerciseScreen* BuildSequenced(ExerciseScene& scene, Timeline&) {
    scene.withHighlights = true;
    scene.withSlots = true;
    return scene.BuildScreen<SequencedMatchScreen>(
        {"Cat", "Dog", "Hen"}, {"Cat", "Dog", "Hen"}, [&](SequencedMatchScreen& s) {
            for (int i = 0; i < 3; ++i) {
                // The prompts are numbered so that the timeline can tell the turns apart. The
                // voices share one name per kind, so their times gather in a single list: three
                // right drops give six entries of "itemVoice".
                s.PromptClips.push_back(engine::AudioClip::Create("prompt" + std::to_string(i), 1.f));
                s.Contents.push_back({std::make_shared<engine::Sprite>("picture" + std::to_string(i)),
                                      engine::AudioClip::Create("pieceVoice", 1.f),
                                      engine::AudioClip::Create("itemVoice", 0.5f)});
            }
            // The pieces need the controller with the second layer, since the state that shows
            // their content lives on layer 1.
            for (auto& piece : s.Pieces) piece->Animator->setRuntimeAnimatorController(PieceController());
        });
}

// Four items against four pieces of the same names. The row's 33 s come from the screen's two
// passes, during which the items stay locked.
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
    return scene.BuildScreen<CharacterMatchScreen>(
        {"Cat", "Dog"}, {"CatBasket", "DogKennel"}, [&](CharacterMatchScreen& s) {
            auto* character = engine::GameObject::Create("Character")->AddComponent<engine::Animator>();
            character->setRuntimeAnimatorController(CharacterController());
            s.CharacterAnimator = character;
            auto* start = engine::GameObject::Create("StartObject");
            // Switched off here so that finding it active at the end proves the screen turned it
            // on.
            start->SetActive(false);
            s.StartObject = start;
        });
}

// Characters that play the demonstration's press and release as states.
std::shared_ptr<engine::AnimatorController> TalkerController() {
    static auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Talker");
        c->AddState("Idle", 1.f, true);
        // One controller serves the hosts, the askers, the demo characters and the picture frame,
        // so it holds the states for all of them. `WatchTalkers` and the end checks recognise
        // these states by name.
        for (auto name :
             {ExerciseNames::ItemIntroState, ExerciseNames::AfterAnswerState, CharacterAnimHelper::CelebrateState,
              AnswerButton::PressTrigger, AnswerButton::ReleaseTrigger, PictureStageScreen::PictureIntroState})
            c->AddState(std::string(name), 30.f, true);
        return c;
    }();
    return controller;
}

// Makes a new object outside the canvas on each call; just the controller is shared, so the
// talkers change state independently.
engine::Animator* Talker(const std::string& name) {
    auto* animator = engine::GameObject::Create(name)->AddComponent<engine::Animator>();
    animator->setRuntimeAnimatorController(TalkerController());
    return animator;
}

ExerciseScreen* BuildScripted(ExerciseScene& scene, Timeline&) {
    scene.withSlots = true;
    return scene.BuildScreen<ScriptedMatchScreen>(
        {"Cat", "Dog"}, {"CatBasket", "DogKennel"}, [&](ScriptedMatchScreen& s) {
            s.ScreenAnimator = Talker("Host");
            s.HighlightPrefab = scene.effect;
            // The screen takes the object rather than its animator, which is why the end check
            // fetches the animator through `GetComponent`.
            s.Presenter = Talker("Presenter")->gameObject();
            s.IntroClip = engine::AudioClip::Create("scriptIntro", 20.f);
            // The end check expects all six to have been released, so a demonstration that skips
            // one of them fails the row.
            for (int i = 0; i < 6; ++i) s.DemoCharacters.emplace_back(Talker("Demo" + std::to_string(i)));
        });
}

// Three questions; every prompt and reply lasts 1.0 s. Buttons sit on anchors at their own places.
ExerciseScreen* BuildQuiz(ExerciseScene& scene, Timeline& timeline, bool random, bool skipDemo, bool longDemo) {
    // The quiz has neither drag items nor pieces, so `scene.items` stays empty. The observer in
    // the test has to allow for that.
    return scene.BuildScreen<QuestionQuizScreen>({}, {}, [&, random, skipDemo, longDemo](QuestionQuizScreen& s) {
        s.RandomOrder = random;
        s.SkipDemo = skipDemo;
        s.LongDemo = longDemo;
        // Its 3.0 s show up in the rows with a skipped demonstration: the first prompt comes at
        // 1.0 + 3.0 = 4.0 s.
        s.IntroClip = engine::AudioClip::Create("quizIntro", 3.f);
        s.DemoEffectPrefab = scene.effect;
        s.QuestionCharacter = Talker("Asker");
        s.AnswerCharacter = Talker("Replier");
        const char* keys[] = {"Sun", "Moon", "Star"};
        for (int i = 0; i < 3; ++i) {
            std::string key = keys[i];
            // The key is part of the button's name because the test finds the right button by
            // searching the names for the current question's key. A new key must not be contained
            // in another one's name.
            auto* button = ExerciseScene::Element<AnswerButton>(key + "Button", scene.canvas->transform(),
                                                                ExerciseScene::ItemOffset(i));
            button->PlayVoiceOnClick = false;
            // Kept in the order of the keys, whatever order the questions are asked in: tapping
            // button 0 is Sun, 1 is Moon, 2 is Star.
            timeline.buttons.push_back(button);
            s.AnswerButtons.emplace_back(button);
            s.Anchors.emplace_back(scene.Slot("Anchor" + std::to_string(i), ExerciseScene::ItemOffset(i)));
            // The prefixes separate a question's two clips in the play log;
            // `QuizAtRandomWithASeed` picks out the order of the questions by "prompt-".
            s.Questions.push_back(
                {key, engine::AudioClip::Create("prompt-" + key, 1.f), engine::AudioClip::Create("reply-" + key, 1.f)});
        }
        // Six buttons in a row from x = -100 to x = 100 at y = -400, one for each point of the
        // short demonstration; the long one has five points.
        for (int i = 0; i < 6; ++i)
            s.DemoButtons.emplace_back(ExerciseScene::Element<AnswerButton>(
                "Demo" + std::to_string(i), scene.canvas->transform(), {-100.f + 40.f * i, -400.f}));
    });
}

ExerciseScreen* BuildPictures(ExerciseScene& scene, Timeline&) {
    return scene.BuildScreen<PictureStageScreen>(
        {"Piece0", "Piece1"}, {"Picture0", "Picture1"}, [&](PictureStageScreen& s) {
            // The scene hands the items over as targets. They are moved to `DragPieces` and the
            // targets start out empty, for the screen to fill by itself: `PicturesNeedExactNames`
            // finds two targets at the end.
            s.DragPieces = s.Targets;
            s.Targets.clear();
            for (int i = 0; i < 2; ++i)
                s.Anchors.emplace_back(scene.Slot("Anchor" + std::to_string(i), ExerciseScene::ItemOffset(i)));
            // The background hangs under a frame with an animator of its own, while the reveal and
            // extra pictures sit directly on the canvas.
            auto* frame = engine::GameObject::CreateUI("Frame", scene.canvas->transform());
            frame->AddComponent<engine::Animator>()->setRuntimeAnimatorController(TalkerController());
            auto image = [&](const char* name, engine::Transform* parent) {
                auto* go = ExerciseScene::Ui(name, parent, {0, 0}, {10, 10});
                auto* img = go->GetComponent<engine::Image>();
                // The pictures must not catch the pointer, or a drag could hit one of them instead
                // of the piece it is meant for.
                img->raycastTarget = false;
                return img;
            };
            s.BackgroundImage = image("Background", frame->transform());
            s.RevealImage = image("Reveal", scene.canvas->transform());
            s.ExtraImage = image("Extra", scene.canvas->transform());
            auto* feedbackGo = engine::GameObject::Create("Feedback");
            auto* feedback = feedbackGo->AddComponent<FeedbackEffects>();
            // The name is the event that marks the feedback in the row. With the last drop of
            // stage 0 ending at 3.1 s, it is due 1.0 + 1.5 s later, at 5.6 s.
            feedback->Clip = engine::AudioClip::Create("ta-da", 1.f);
            feedback->Overlay = engine::GameObject::Create("Overlay");
            s.Feedback = feedback;
            // First index the stage, second the piece. The screen names its pieces after these
            // sprites, so after the second stage piece 0 is called Plum.
            const char* names[2][2] = {{"Apple", "Pear"}, {"Plum", "Fig"}};
            for (int k = 0; k < 2; ++k) {
                PictureStage stage;
                stage.BackgroundSprite = std::make_shared<engine::Sprite>("back" + std::to_string(k));
                stage.RevealSprite = std::make_shared<engine::Sprite>("reveal" + std::to_string(k));
                stage.ExtraSprite = std::make_shared<engine::Sprite>("extra" + std::to_string(k));
                stage.Clip = engine::AudioClip::Create("stage" + std::to_string(k), 1.f);
                for (const char* n : names[k]) {
                    // Sized, as the pictures take their sprite's size.
                    auto sprite = std::make_shared<engine::Sprite>(n);
                    sprite->rect = engine::Rect(0, 0, 120, 120);
                    stage.PieceSprites.push_back(sprite);
                }
                s.Stages.push_back(stage);
            }
        });
}

// Marks each moment the reveal picture turns fully transparent or fully shown.
void WatchReveal(ExerciseScene&, ExerciseScreen& screen, Timeline& timeline) {
    // The cast is unchecked, so this watcher fits rows built by `BuildPictures` and no others. The
    // same holds for `WatchTalkers` and the quiz.
    float alpha = static_cast<PictureStageScreen&>(screen).RevealImage->color.a;
    // Starts at -1, which is neither hidden nor shown, so the first look already counts as a
    // change. That is how "reveal-shown" gets its entry at 0 s.
    float& last = timeline.values.try_emplace("reveal", -1.f).first->second;
    // Exact comparison is intended: values in the middle of a fade mark nothing, and a fade is
    // recorded in the frame in which it reaches its end.
    if (alpha == 0.f && last != 0.f) timeline.Add("reveal-hidden");
    if (alpha == 1.f && last != 1.f) timeline.Add("reveal-shown");
    last = alpha;
}

// Marks each change of state of the quiz's talkers and of its first demo button.
void WatchTalkers(ExerciseScene&, ExerciseScreen& screen, Timeline& timeline) {
    auto& quiz = static_cast<QuestionQuizScreen&>(screen);
    // The names serve both as the prefix of the event and as the key under which the last state is
    // remembered, so they must differ from one another.
    const std::pair<const char*, engine::Animator*> watched[] = {{"Asker", quiz.QuestionCharacter.get()},
                                                                 {"Replier", quiz.AnswerCharacter.get()},
                                                                 {"Demo0", quiz.DemoButtons[0]->Animator.get()}};
    const std::string_view states[] = {ExerciseNames::ItemIntroState, ExerciseNames::AfterAnswerState,
                                       AnswerButton::PressTrigger, AnswerButton::ReleaseTrigger};
    for (const auto& [name, animator] : watched) {
        engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        for (size_t k = 0; k < std::size(states); ++k) {
            // States outside the list, such as Idle, leave the remembered one untouched. A talker
            // that goes from a listed state to Idle and back to the same state is therefore not
            // marked again.
            if (!info.IsName(states[k])) continue;
            float& last = timeline.values.try_emplace(name, -1.f).first->second;
            // Gives names such as "Asker:ItemIntro", which the row of the long demonstration looks
            // up.
            if (last != static_cast<float>(k)) timeline.Add(std::string(name) + ":" + std::string(states[k]));
            last = static_cast<float>(k);
        }
    }
}

// A tap stamps what it causes at its end, two frames on.
constexpr float Tap = 2.f / 60.f;

// Each item stands on a slot of its own after the wake-time shuffle.
void ExpectOnDistinctSlots(const ExerciseScene& scene, const ExerciseScreen& screen) {
    // Places are compared by their exact coordinates, so an item must have been given its slot's
    // position and not merely be close to it. The rows call this at their end, after the drops.
    std::set<std::pair<float, float>> slots, taken;
    for (const auto& slot : screen.TargetSlots) slots.insert({slot->position().x, slot->position().y});
    for (const WorldDragItem* item : scene.items)
        taken.insert({item->transform()->position().x, item->transform()->position().y});
    // Two items on one spot collapse into one entry of the set, so a smaller count reveals a
    // shared slot.
    EXPECT_EQ(taken.size(), scene.items.size());
    for (const auto& place : taken) EXPECT_TRUE(slots.count(place)) << place.first << "," << place.second;
}

// A drag takes seven frames; what it causes is stamped at its end.
constexpr float Drop = 0.1f;

// Times are seconds from the moment the screen was built. Just the events a row lists are
// compared: others may happen freely, and an event that must not happen needs an empty list. Sums
// in the rows are nominal times, with `Drop` or `Tap` added when the cause is a gesture.
const Row kRows[] = {
    {"ShuffledOwnCompletion",
     {},
     {},
     [](ExerciseScene& s, Timeline& t) { return BuildShuffled(s, t, true); },
     {{2.f, 0, 0}, {3.f, 1, 1}},
     4.f,
     {{"own", {3.f + Drop}}, {"completed", {}}, {"correct", {2.f + Drop, 3.f + Drop}}},
     [](ExerciseScene& scene, ExerciseScreen& screen, const Timeline&) {
         ExpectOnDistinctSlots(scene, screen);
         for (MatchPiece* piece : scene.pieces) EXPECT_FALSE(piece->Highlight->activeSelf());
     }},
    {"ShuffledSharedCompletion",
     {},
     {},
     [](ExerciseScene& s, Timeline& t) { return BuildShuffled(s, t, false); },
     {{2.f, 0, 0}, {3.f, 1, 1}},
     4.f,
     {{"own", {}}, {"completed", {3.f + Drop}}},
     nullptr},
    // Start: the lock is 1.0 + 0.5 + 1.0 s; the turn speaks its prompt at 1.0 and the piece at 2.0.
    // The dog carries the dog's name but the cat is asked for: wrong, the prompt again 0.5 s later.
    {"SequencedRightNameOnAnotherPiece",
     {},
     {},
     BuildSequenced,
     {{3.f, 1, 1}},
     5.f,
     {{"wrong", {3.f + Drop}}, {"correct", {}}, {"prompt0", {1.f, 3.5f + Drop}}, {"pieceVoice", {2.f, 4.5f + Drop}}},
     [](ExerciseScene& scene, ExerciseScreen& screen, const Timeline&) {
         // A wrong drop must leave the turn as it was: the item still in play, the same prompt
         // current and none of the three pieces used up.
         EXPECT_TRUE(scene.items[1]->gameObject()->activeSelf());
         EXPECT_EQ(static_cast<SequencedMatchScreen&>(screen).PromptIndex, 0);
         EXPECT_EQ(screen.Pieces.size(), 3u);
     }},
    // Each right answer locks for 1.0 + 0.5 + 3.0 s; the next turn starts 2.0 s after it and speaks
    // its prompt 1.0 s later; the completion comes 2.0 s after the third.
    {"SequencedThreePieces",
     {},
     {},
     BuildSequenced,
     {{3.f, 0, 0}, {8.f, 1, 1}, {13.f, 2, 2}},
     16.f,
     {{"correct", {3.f + Drop, 8.f + Drop, 13.f + Drop}},
      {"wrong", {}},
      {"prompt0", {1.f}},
      {"prompt1", {6.f + Drop}},
      {"prompt2", {11.f + Drop}},
      // Spoken when picked up, and again when placed.
      {"itemVoice", {3.f + Drop, 3.f + Drop, 8.f + Drop, 8.f + Drop, 13.f + Drop, 13.f + Drop}},
      {"completed", {15.f + Drop}}},
     [](ExerciseScene& scene, ExerciseScreen& screen, const Timeline&) {
         // The answers keep clear of the locks. The first drop ends at 3.1 s and locks until 7.6
         // s, so the next one waits for 8 s; meanwhile the second turn starts at 5.1 s and speaks
         // its prompt at 6.1 s.
         auto& sequenced = static_cast<SequencedMatchScreen&>(screen);
         // The index stays on the last turn after completion; it does not move on to 3.
         EXPECT_EQ(sequenced.PromptIndex, 2);
         EXPECT_TRUE(sequenced.Pieces.empty());
         EXPECT_TRUE(sequenced.Contents.empty());
         std::set<std::string> pictures;
         // Goes through the scene's list, since the screen's own list has just been found empty.
         // Three different sprite names among three pieces mean that no content was dealt twice.
         for (MatchPiece* piece : scene.pieces) {
             pictures.insert(piece->GetComponent<engine::Image>()->sprite->name());
             EXPECT_TRUE(piece->Animator->GetCurrentAnimatorStateInfo(1).IsName(SequencedMatchScreen::PieceShowState) ||
                         piece->Animator->GetCurrentAnimatorStateInfo(1).IsName("Hidden"));
         }
         EXPECT_EQ(pictures.size(), 3u) << "each content is dealt once";
     }},
    // Locked for 30 s, then until the second pass ends at 1 + 1 + 2 × (3 + 12 + 0.5) = 33 s.
    {"DemoLockedThenAnswered",
     {},
     {},
     BuildDemo,
     {{10.f, 0, 0}, {31.f, 1, 1}, {34.f, 0, 0}, {35.f, 1, 1}, {36.f, 2, 2}, {37.f, 3, 3}},
     38.f,
     {{"demo", {1.f}},
      {"targets-on", {33.f}},
      {"correct", {34.f + Drop, 35.f + Drop, 36.f + Drop, 37.f + Drop}},
      {"completed", {37.f + Drop}},
      {"all-off", {37.f + Drop}}},
     [](ExerciseScene& scene, ExerciseScreen& screen, const Timeline&) {
         // The drops at 10 s and 31 s fall within the lock and must leave no "correct" behind: the
         // row lists four, all from the drops after 33 s.
         EXPECT_TRUE(screen.Pieces.empty());
         EXPECT_EQ(screen.Targets.size(), 4u) << "the pieces empty, not the targets";
         for (MatchPiece* piece : scene.pieces) EXPECT_FALSE(piece->Highlight->activeSelf());
     }},
    {"CharacterCelebrates",
     {},
     {},
     BuildCharacter,
     {{2.f, 0, 0}, {3.f, 1, 1}},
     4.f,
     {{"correct", {2.f + Drop, 3.f + Drop}}, {"completed", {3.f + Drop}}},
     [](ExerciseScene& scene, ExerciseScreen& screen, const Timeline&) {
         auto& character = static_cast<CharacterMatchScreen&>(screen);
         EXPECT_TRUE(character.StartObject->activeSelf());
         EXPECT_TRUE(
             character.CharacterAnimator->GetCurrentAnimatorStateInfo(0).IsName(CharacterAnimHelper::CelebrateState));
         ExpectOnDistinctSlots(scene, screen);
     }},
    // The intro unlocks the items at 27.4 + 0.5 + 1.0 + 0.2 × 2 + 0.5 = 29.8 s, but the input stays
    // blocked until 31 s.
    {"ScriptedLockedForItsDemonstration",
     {},
     {},
     BuildScripted,
     {{30.f, 0, 0}, {31.5f, 0, 0}, {32.5f, 1, 1}},
     33.f,
     {{"scriptIntro", {1.f}},
      {"targets-on", {29.8f}},
      {"correct", {31.5f + Drop, 32.5f + Drop}},
      {"completed", {32.5f + Drop}}},
     [](ExerciseScene& scene, ExerciseScreen& screen, const Timeline&) {
         // The drop at 30 s is the point of this row: the items are already open since 29.8 s, yet
         // the input is still blocked, so it must not count. The same drop at 31.5 s does.
         auto& scripted = static_cast<ScriptedMatchScreen&>(screen);
         EXPECT_TRUE(
             scripted.ScreenAnimator->GetCurrentAnimatorStateInfo(0).IsName(CharacterAnimHelper::CelebrateState));
         EXPECT_TRUE(scripted.Presenter->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName(
             ExerciseNames::ItemIntroState));
         // Each demo character was released at the end of its turn.
         for (auto& demo : scripted.DemoCharacters)
             EXPECT_TRUE(demo->GetCurrentAnimatorStateInfo(0).IsName(AnswerButton::ReleaseTrigger));
         // Faded out at start, rising toward 0.7 since the end.
         EXPECT_GT(scene.sound->MusicSource()->volume(), 0.f);
         // The row stops 0.4 s after the completion, while the music is still rising, so the
         // volume is held between two bounds and not compared with one value.
         EXPECT_LT(scene.sound->MusicSource()->volume(), 0.7f);
     }},
    // Skipped demonstration: the buttons open and the first question is asked at 1.0 + 3.0 s; each
    // prompt locks 2.0 s, each reply 1.0 s, and the next question follows the reply.
    {"QuizInListOrder",
     {},
     {},
     [](ExerciseScene& s, Timeline& t) { return BuildQuiz(s, t, false, true, false); },
     {{6.5f, RightButton, -1, true}, {10.f, RightButton, -1, true}, {13.5f, RightButton, -1, true}},
     15.f,
     {{"prompt-Sun", {4.f}},
      {"prompt-Moon", {7.5f + Tap}},
      {"prompt-Star", {11.f + Tap}},
      {"completed", {14.5f + Tap}},
      {"wrong", {}}},
     nullptr},
    {"QuizWrongAnswerAsksAgain",
     {},
     {},
     [](ExerciseScene& s, Timeline& t) { return BuildQuiz(s, t, false, true, false); },
     {{6.5f, 1, -1, true}, {7.f, 0, -1, true}, {8.5f, 0, -1, true}},
     10.f,
     {{"wrong", {6.5f + Tap}},
      {"prompt-Sun", {4.f, 6.5f + Tap}},
      {"correct", {8.5f + Tap}},
      {"prompt-Moon", {9.5f + Tap}}},
     [](ExerciseScene&, ExerciseScreen& screen, const Timeline& timeline) {
         // The tap at 7 s would be right, but it falls within the 2.0 s lock of the repeated
         // prompt, so "correct" has its single entry from the tap at 8.5 s.
         auto& quiz = static_cast<QuestionQuizScreen&>(screen);
         // One of the three questions has left the list by the time the second is being asked.
         EXPECT_EQ(quiz.Questions.size(), 2u);
         EXPECT_EQ(quiz.Current.Key, "Moon");
         EXPECT_TRUE(timeline.buttons[1]->IsInteractable()) << "marked wrong, still open";
         EXPECT_FALSE(timeline.buttons[0]->IsInteractable()) << "marked right, locked";
     }},
    // Short demonstration: 1.0 + 2.0 s, six points of 34.0 s with 2.8 s of pauses, then 3.0 s.
    {"QuizShortDemonstration",
     {},
     {},
     [](ExerciseScene& s, Timeline& t) { return BuildQuiz(s, t, false, false, false); },
     {},
     43.f,
     {{"quizIntro", {3.f}}, {"prompt-Sun", {42.8f}}},
     nullptr},
    // Long demonstration: five points of 71.0 s with 6.5 s of pauses; in the first (14.0 s) the
    // asker talks 3.5 s, waits 4.5 s, the replier talks 3.5 s and 2.5 s pass before the release.
    {"QuizLongDemonstration",
     {},
     {},
     [](ExerciseScene& s, Timeline& t) { return BuildQuiz(s, t, false, false, true); },
     {},
     84.f,
     {{"quizIntro", {3.f}}, {"prompt-Sun", {83.5f}}},
     [](ExerciseScene&, ExerciseScreen&, const Timeline& timeline) {
         // Gives -1 for an event that never happened, so a missing one fails the comparison
         // instead of reading from an empty list.
         auto first = [&](const char* event) {
             std::vector<float> times = timeline.TimesOf(event);
             return times.empty() ? -1.f : times.front();
         };
         // Neighbouring literals join into one name, talker and state. The first point runs: asker
         // starts at 3.0 s and ends at 6.5 s, replier starts at 11.0 s and ends at 14.5 s, button
         // released at 17.0 s, which is 14.0 s in all.
         EXPECT_NEAR(first("Asker:"
                           "AfterAnswer") -
                         first("Asker:"
                               "ItemIntro"),
                     3.5f, 0.05f);
         EXPECT_NEAR(first("Replier:"
                           "ItemIntro") -
                         first("Asker:"
                               "AfterAnswer"),
                     4.5f, 0.05f);
         EXPECT_NEAR(first("Replier:"
                           "AfterAnswer") -
                         first("Replier:"
                               "ItemIntro"),
                     3.5f, 0.05f);
         EXPECT_NEAR(first("Demo0:"
                           "Release") -
                         first("Replier:"
                               "AfterAnswer"),
                     2.5f, 0.05f);
         // The checks above compare differences; this one ties the sequence to the clock. Without
         // it the whole point could shift unnoticed.
         EXPECT_NEAR(first("Asker:"
                           "ItemIntro"),
                     3.f, 0.05f);
     },
     WatchTalkers},
    {"QuizAtRandomWithASeed",
     {},
     {},
     [](ExerciseScene& s, Timeline& t) { return BuildQuiz(s, t, true, true, false); },
     {{6.5f, RightButton, -1, true}, {10.f, RightButton, -1, true}, {13.5f, RightButton, -1, true}},
     15.f,
     {{"completed", {14.5f + Tap}}},
     [](ExerciseScene&, ExerciseScreen&, const Timeline& timeline) {
         std::vector<std::string> asked;
         // `rfind` with position 0 can match at the very beginning alone, which makes it a test
         // for the prefix.
         for (const auto& [event, at] : timeline.events)
             if (event.rfind("prompt-", 0) == 0) asked.push_back(event);
         // The order follows from the seed set in the test. A change in how many random numbers
         // are drawn before the questions are picked can change it without anything being broken.
         EXPECT_EQ(asked, (std::vector<std::string>{"prompt-Moon", "prompt-Sun", "prompt-Star"}));
     }},
    // Two stages of two pieces: each stage ends 1.0 + (1.0 + 0.5) + 3.0 + 1.0 s after its last
    // placement, the reveal hidden again when the next one is set up.
    {"PicturesTwoStages",
     {},
     {},
     BuildPictures,
     {{2.f, 0, 0}, {3.f, 1, 1}, {10.f, 0, 0}, {11.f, 1, 1}},
     18.f,
     {{"correct", {2.f + Drop, 3.f + Drop, 10.f + Drop, 11.f + Drop}},
      {"stage0", {4.1f + Drop}},
      {"ta-da", {5.5f + Drop, 13.5f + Drop}},
      {"stage1", {12.f + Drop}},
      // The fade of length 0 made on waking lands at the first frame's tween update, not in the call.
      {"reveal-shown", {0.f, 4.f + Drop, 12.f + Drop}},
      {"reveal-hidden", {1.f / 60.f, 9.5f + Drop}},
      {"completed", {17.5f + Drop}}},
     [](ExerciseScene& scene, ExerciseScreen& screen, const Timeline&) {
         auto& pictures = static_cast<PictureStageScreen&>(screen);
         EXPECT_TRUE(pictures.Stages.empty());
         // Both stages are played with the same two pieces, which is why the answers use indices 0
         // and 1 twice. The first stage ends at 3.1 + 6.5 = 9.6 s, before the drop at 10 s.
         EXPECT_EQ(scene.pieces[0]->gameObject()->name(), "Plum");
         EXPECT_EQ(pictures.BackgroundImage->sprite->name(), "back1");
     },
     WatchReveal},
    {"PicturesNeedExactNames",
     {},
     {},
     [](ExerciseScene& s, Timeline& t) {
         ExerciseScreen* screen = BuildPictures(s, t);
         // Renamed after the build, once the names are set. The item's name is now the beginning
         // of the piece's name, a pair that the shuffled screen would accept and this one must
         // refuse.
         s.pieces[1]->gameObject()->setName(s.items[1]->gameObject()->name() + "s");
         return screen;
     },
     {{2.f, 1, 1}},
     3.f,
     {{"wrong", {2.f + Drop}}, {"correct", {}}},
     [](ExerciseScene& scene, ExerciseScreen& screen, const Timeline&) {
         EXPECT_TRUE(scene.items[1]->gameObject()->activeSelf());
         // The refused drop has used up neither of the two targets.
         EXPECT_EQ(screen.Targets.size(), 2u);
     }},
};

// The parameter interface is added separately because `EngineTest` already brings the fixture,
// with the frame step and the captured log.
class MatchFamily : public EngineTest, public ::testing::WithParamInterface<Row> {};

TEST_P(MatchFamily, PlaysItsTimeline) {
    const Row& row = GetParam();
    // The log is shared by the whole process; without clearing it, clips from an earlier row would
    // be counted as this row's.
    engine::AudioSource::ClearPlayLog();
    // Seeded before the scene and the screen exist, as the shuffle happens on waking and has to
    // come out the same in each run.
    engine::Random::InitState(2024);
    ExerciseScene scene;
    Timeline timeline;
    ExerciseScreen* screen = row.build(scene, timeline);
    ASSERT_TRUE(screen);
    // Read after the build, so that time spent on building does not shift the row's times.
    const float start = engine::Time::time();
    scene.fx->ExerciseCompleted.AddListener(engine::Action<>([&] {
        timeline.Add("completed");
        // Looks at the items at the very moment of completion, not a frame later. With no items,
        // as in the quiz, `none_of` is true and "all-off" is added too; the quiz rows do not list
        // it.
        if (std::none_of(scene.items.begin(), scene.items.end(), [](WorldDragItem* i) { return i->IsInteractable(); }))
            timeline.Add("all-off");
    }));

    // Number of log entries already copied to the timeline. A count stays valid while the log
    // grows.
    size_t logged = 0;
    bool targetsOn = false;
    auto observe = [&] {
        const auto& played = engine::AudioSource::PlayLog();
        for (; logged < played.size(); ++logged) timeline.Add(played[logged].clip);
        // The check for an empty list matters for the quiz, where `all_of` would be true and mark
        // targets that do not exist.
        bool allOn = !scene.items.empty() && std::all_of(scene.items.begin(), scene.items.end(),
                                                         [](WorldDragItem* i) { return i->IsInteractable(); });
        // Marks the change from locked to open, so items that stay open add nothing more; if they
        // were locked and opened again, a second entry would appear and break the expected count.
        if (allOn && !targetsOn) timeline.Add("targets-on");
        targetsOn = allOn;
        if (row.watch) row.watch(scene, *screen, timeline);
    };
    // Picks up what waking has already caused, before the first frame; these events get time 0.
    observe();
    size_t next = 0;
    while (engine::Time::time() - start < row.runUntil) {
        // Plays at most one answer per pass. The drag and the click advance the frames themselves,
        // so `Step` is called just when no answer is due.
        if (next < row.answers.size() && engine::Time::time() - start >= row.answers[next].at) {
            const Answer& a = row.answers[next++];
            if (a.tap) {
                AnswerButton* button = a.item == RightButton ? nullptr : timeline.buttons[a.item];
                // For `RightButton`, finds the button whose name contains the key of the question
                // being asked at this moment.
                if (!button)
                    for (AnswerButton* b : timeline.buttons)
                        if (b->gameObject()->name().find(static_cast<QuestionQuizScreen*>(screen)->Current.Key) !=
                            std::string::npos)
                            button = b;
                engine::PointerDriver::Click(ExerciseScene::ScreenOf(button));
            } else {
                ExerciseScene::DragItemTo(scene.items[a.item], a.piece < 0 ? nullptr : scene.pieces[a.piece]);
            }
        } else {
            Step();
        }
        observe();
    }

    // Done once, after the loop, because the events are stamped with absolute times until then.
    // The row's check relies on it too.
    for (auto& [name, at] : timeline.events) at -= start;
    for (const auto& [event, times] : row.expected) {
        std::vector<float> seen = timeline.TimesOf(event);
        // Must stop the test on a mismatch: the loop below reads both lists by the same index.
        ASSERT_EQ(seen.size(), times.size()) << event << ": " << timeline.Dump();
        // The tolerance of 0.1 s is six frames at 60 per second, which absorbs the rounding of
        // times to frames.
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(seen[i], times[i], 0.1f) << event << " #" << i << ": " << timeline.Dump();
    }
    if (row.check) row.check(scene, *screen, timeline);
    // An error logged along the way fails the row even when all its events came on time.
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << log.All();
}

INSTANTIATE_TEST_SUITE_P(Screens, MatchFamily, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

} // namespace
} // namespace lh::test
