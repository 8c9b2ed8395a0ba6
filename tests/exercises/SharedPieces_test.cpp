// The small shared pieces of the exercise scenes: the seeded shuffle and take-first, the feedback
// overlay's timing, the random idle values' draw order, the toggles, the part caches, and the
// graphic alpha fade.
#include "exercises/CollectionExtensions.h"
#include "exercises/ComponentCache.h"
#include "exercises/FeedbackEffects.h"
#include "exercises/IdleHintController.h"
#include "exercises/IndexedChildCache.h"
#include "exercises/MascotController.h"
#include "exercises/MascotSpotCue.h"
#include "exercises/ObjectToggle.h"
#include "exercises/RandomIdleAnimator.h"
#include "exercises/SoundManager.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Random.h"
#include "platform/ui/GraphicTweens.h"
#include "tests/support/EngineTest.h"

#include <array>
#include <string>
#include <vector>

namespace lh::test {
namespace {

// The fixture adds nothing to EngineTest: every test below builds its own objects, then drives
// them with Step and StepUntil and may read the captured log.
class SharedPieces : public EngineTest {};

// The expected order is tied to seed 42, so a change to the order or number of draws in Shuffle
// shows up here even if the result is still a valid permutation.
TEST_F(SharedPieces, ShuffleLeavesShortListsAndGivesTheSeededPermutation) {
    std::vector<int> one{7};
    CollectionExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    // The empty list is a case of its own: a bound written as size() - 1 wraps to a huge number
    // when an unsigned size is zero.
    std::vector<int> none;
    CollectionExtensions::Shuffle(none);
    EXPECT_TRUE(none.empty());

    // Forward Fisher-Yates with j from [i, n), draws in loop order: a list and an array of the
    // same length on the same seed land in the same order.
    engine::Random::InitState(42);
    std::vector<int> list{0, 1, 2, 3, 4, 5};
    CollectionExtensions::Shuffle(list);
    EXPECT_EQ(list, (std::vector<int>{5, 4, 3, 1, 2, 0}));
    // Seeding again restarts the sequence. Without it the array would draw on from where the list
    // stopped, and the two orders could not be compared.
    engine::Random::InitState(42);
    std::array<int, 6> array{0, 1, 2, 3, 4, 5};
    CollectionExtensions::Shuffle(array);
    EXPECT_EQ(std::vector<int>(array.begin(), array.end()), list);
    // Five draws for six elements: the last position is never drawn as i.
    engine::Random::InitState(42);
    // Advancing the generator by hand gives the state that Shuffle must end in. Comparing states
    // counts the draws without depending on the values drawn.
    for (int i = 0; i < 5; ++i) engine::Random::NextUInt();
    engine::Random::State afterFive = engine::Random::state();
    engine::Random::InitState(42);
    // The list is already shuffled by now, which does not matter: the number of draws depends on
    // its length, not on its contents.
    CollectionExtensions::Shuffle(list);
    EXPECT_EQ(engine::Random::state(), afterFive);
}

// Two elements take one draw, with j either 0 or 1, so about 1000 of the 2000 runs should swap.
// The standard deviation is about 22, so a margin of 150 is wide for a fair draw yet catches a
// shuffle that always or never swaps. The fixed seed makes the count repeatable.
TEST_F(SharedPieces, ShuffleOfTwoSwapsAboutHalfTheTime) {
    engine::Random::InitState(7);
    int swapped = 0;
    for (int run = 0; run < 2000; ++run) {
        std::vector<int> two{1, 2};
        CollectionExtensions::Shuffle(two);
        if (two[0] == 2) ++swapped;
    }
    EXPECT_GT(swapped, 850);
    EXPECT_LT(swapped, 1150);
}

TEST_F(SharedPieces, TakeFirstRemovesTheHeadOrGivesTheDefault) {
    // An empty list yields a default-constructed element and stays empty, so a caller needs no
    // size check before taking.
    std::vector<std::string> empty;
    EXPECT_EQ(CollectionExtensions::TakeFirst(empty), "");
    EXPECT_TRUE(empty.empty());
    std::vector<std::string> three{"a", "b", "c"};
    EXPECT_EQ(CollectionExtensions::TakeFirst(three), "a");
    EXPECT_EQ(three, (std::vector<std::string>{"b", "c"}));
    // For references the default is an empty Ref, which tests as false. A caller can therefore use
    // the result itself to tell that nothing was left.
    std::vector<engine::Ref<engine::GameObject>> refs;
    EXPECT_FALSE(CollectionExtensions::TakeFirst(refs));
}

// The show and hide states are named by the constants of FeedbackEffects, so the controller and
// the component cannot disagree on the names.
std::shared_ptr<engine::AnimatorController> OverlayController() {
    auto c = std::make_shared<engine::AnimatorController>("Overlay");
    c->AddState("Idle", 1.f, true);
    c->AddState(std::string(FeedbackEffects::FeedbackShowState), 10.f, true);
    c->AddState(std::string(FeedbackEffects::FeedbackHideState), 10.f, true);
    return c;
}

// Building this puts a sound manager, a feedback object and its overlay into the scene. The
// members are plain pointers that the struct does not free, so they are valid only while the
// engine objects live.
struct OverlayScene {
    FeedbackEffects* effects = nullptr;
    engine::GameObject* overlay = nullptr;

    OverlayScene() {
        auto* soundGo = engine::GameObject::Create("Sound");
        // The sources go on before the manager, because it wakes as soon as it is added to an
        // active object and looks for its sources then.
        for (int i = 0; i < SoundManager::SourceCount; ++i)
            soundGo->AddComponent<engine::AudioSource>()->setPlayOnAwake(false);
        soundGo->AddComponent<SoundManager>();
        auto* go = engine::GameObject::Create("Feedback");
        // The Animator is added beside FeedbackEffects and never assigned to it by hand; the tests
        // read it back through effects->Animator.
        go->AddComponent<engine::Animator>()->setRuntimeAnimatorController(OverlayController());
        effects = go->AddComponent<FeedbackEffects>();
        overlay = engine::GameObject::Create("Overlay");
        // Starting inactive means that a later active overlay can only be the work of PlayAfter.
        overlay->SetActive(false);
        effects->Overlay = overlay;
        effects->Clip = engine::AudioClip::Create("ta-da", 1.f);
    }
    // True once the hide animation has begun on layer 0, which is earlier than the overlay's
    // deactivation.
    bool Hiding() const {
        return effects->Animator->GetCurrentAnimatorStateInfo(0).IsName(FeedbackEffects::FeedbackHideState);
    }
};

// The timeline for PlayAfter(3): overlay and clip in the same frame as the call, show state
// checked a frame later, hide state at 3 s, overlay off at 3.3 s once the 0.3 s of hiding are
// over.
TEST_F(SharedPieces, FeedbackOverlayShowsForTheTimeThenHidesAfterItsAnimation) {
    // The play log is static and outlives a test, so entries left by an earlier one could satisfy
    // the check on its last entry.
    engine::AudioSource::ClearPlayLog();
    OverlayScene scene;
    Step();
    float start = engine::Time::time();
    scene.effects->PlayAfter(3.f);
    EXPECT_TRUE(scene.overlay->activeSelf());
    ASSERT_FALSE(engine::AudioSource::PlayLog().empty());
    EXPECT_EQ(engine::AudioSource::PlayLog().back().clip, "ta-da");
    Step();
    EXPECT_TRUE(scene.effects->Animator->GetCurrentAnimatorStateInfo(0).IsName(FeedbackEffects::FeedbackShowState));

    ASSERT_TRUE(StepUntil([&] { return scene.Hiding(); }));
    // Both times are measured from the same start, so the errors of the two waits do not add up.
    // Two frames of slack are needed because a wait can only end on a whole frame.
    EXPECT_NEAR(engine::Time::time() - start, 3.f, 2 * kFrame);
    EXPECT_TRUE(scene.overlay->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return !scene.overlay->activeSelf(); }));
    EXPECT_NEAR(engine::Time::time() - start, 3.3f, 2 * kFrame);
}

// A second call does not cancel or extend the first. The first run ends at 1 + 0.3 = 1.3 s; the
// second, begun 30 frames or 0.5 s in, would by itself end at 0.5 + 3 + 0.3 = 3.8 s.
TEST_F(SharedPieces, OverlappingFeedbackRunsHideTheOverlayAtTheEarliestEnd) {
    OverlayScene scene;
    Step();
    float start = engine::Time::time();
    scene.effects->PlayAfter(1.f);
    Step(30);
    scene.effects->PlayAfter(3.f);
    ASSERT_TRUE(StepUntil([&] { return !scene.overlay->activeSelf(); }));
    EXPECT_NEAR(engine::Time::time() - start, 1.3f, 2 * kFrame);
}

TEST_F(SharedPieces, EffectPairsPlaySecondThenFirst) {
    auto* go = engine::GameObject::Create("Feedback");
    auto* effects = go->AddComponent<FeedbackEffects>();
    auto make = [](const char* name) {
        auto* ps = engine::GameObject::Create(name)->AddComponent<engine::ParticleSystem>();
        // With play on awake off, a system runs only if the component starts it; looping keeps it
        // from running out before the checks.
        ps->main.playOnAwake = false;
        ps->main.loop = true;
        return ps;
    };
    effects->EffectA1 = make("A1");
    effects->EffectA2 = make("A2");
    effects->EffectB1 = make("B1");
    effects->EffectB2 = make("B2");
    effects->PlayPairA();
    EXPECT_TRUE(effects->EffectA1->isPlaying());
    EXPECT_TRUE(effects->EffectA2->isPlaying());
    EXPECT_FALSE(effects->EffectB1->isPlaying());
    effects->PlayPairB();
    EXPECT_TRUE(effects->EffectB1->isPlaying());
    EXPECT_TRUE(effects->EffectB2->isPlaying());
}

// The draws go parameter by parameter, with the animators as the inner loop. For three animators,
// draws 0 to 2 are the Speed values and draws 3 to 5 the Offset values, so C1 gets expected[1] and
// expected[4].
TEST_F(SharedPieces, RandomIdleAnimatorDrawsParameterByParameterThenPlaysTheStateOnItsLayer) {
    auto controller = std::make_shared<engine::AnimatorController>("Crowd");
    controller->AddState("Idle", 1.f, true);
    controller->AddLayer("Upper");
    controller->AddState("Rest", 1.f, true, 1);
    controller->AddState("Sway", 1.f, true, 1);
    controller->AddParameter("Speed", engine::AnimatorControllerParameterType::Float);
    controller->AddParameter("Offset", engine::AnimatorControllerParameterType::Float);

    auto* crowd = engine::GameObject::Create("Crowd");
    // The object stays inactive while it is filled in, so the component cannot wake and draw
    // before its animators, parameters and the seed are in place.
    crowd->SetActive(false);
    auto* idle = crowd->AddComponent<RandomIdleAnimator>();
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < 3; ++i) {
        auto* a = engine::GameObject::Create("C" + std::to_string(i))->AddComponent<engine::Animator>();
        a->setRuntimeAnimatorController(controller);
        animators.push_back(a);
        idle->Animators.emplace_back(a);
    }
    idle->StateName = "Sway";
    idle->Layer = 1;
    idle->Parameters = {{"Speed", 0.5f, 1.5f}, {"Offset", 10.f, 20.f}};

    engine::Random::InitState(99);
    std::vector<float> expected;
    // This repeats the component's own loop nesting. Swapping the two loops would pair the same
    // random numbers with other ranges and fail the comparison.
    for (auto [lo, hi] : {std::pair{0.5f, 1.5f}, std::pair{10.f, 20.f}})
        for (int i = 0; i < 3; ++i) expected.push_back(engine::Random::Range(lo, hi));
    // The expected values have used up the sequence, so it is restarted just before activation;
    // any draw in between would shift all six values.
    engine::Random::InitState(99);
    crowd->SetActive(true);
    Step();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(animators[i]->GetFloat("Speed"), expected[i]) << i;
        EXPECT_FLOAT_EQ(animators[i]->GetFloat("Offset"), expected[3 + i]) << i;
        EXPECT_TRUE(animators[i]->GetCurrentAnimatorStateInfo(1).IsName("Sway")) << i;
    }
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0) << log.All();
}

// Inverted turns Show around but leaves SetShown and SetHidden alone: while it is set, Show hides
// the target, yet SetShown(true) still shows it and SetHidden(true) still hides it.
TEST_F(SharedPieces, ObjectToggleFollowsItsEvents) {
    auto* target = engine::GameObject::Create("Target");
    auto* toggle = engine::GameObject::Create("Toggle")->AddComponent<ObjectToggle>();
    toggle->Target = target;
    toggle->Inverted = true;
    toggle->Show();
    EXPECT_FALSE(target->activeSelf());
    toggle->SetShown(true);
    EXPECT_TRUE(target->activeSelf());
    toggle->SetHidden(true);
    EXPECT_FALSE(target->activeSelf());
    toggle->Inverted = false;
    toggle->Show();
    EXPECT_TRUE(target->activeSelf());
}

TEST_F(SharedPieces, CachesFindTheirPartsOnceOrLogWhatIsMissing) {
    auto* root = engine::GameObject::Create("Root");
    // The caches search when they wake, so the root is kept inactive until its children exist. The
    // two other objects below follow the same pattern.
    root->SetActive(false);
    root->AddComponent<engine::Image>();
    auto* body = engine::GameObject::Create(std::string(ComponentCache::CacheChildPath), root->transform());
    // The Animator sits one level below the named child, so the cache has to search deeper than
    // the root's direct children to find it.
    auto* animator = engine::GameObject::Create("Rig", body->transform())->AddComponent<engine::Animator>();
    auto* cache = root->AddComponent<ComponentCache>();
    root->SetActive(true);
    EXPECT_EQ(cache->Child.get(), animator);
    EXPECT_EQ(cache->Own.get(), root->GetComponent<engine::Image>());
    EXPECT_EQ(cache->NamedChild.get(), body->transform());

    auto* indexed = engine::GameObject::Create("Indexed");
    indexed->SetActive(false);
    // The order of creation under the parent fixes the child indices: First is 0, Second is 1 and
    // Third is 2. Creating them in another order would change what the cache finds.
    auto* first = engine::GameObject::Create("First", indexed->transform());
    // The image is on a child of First, not on First itself, so the first-child lookup has to go
    // down the hierarchy.
    auto* inner = engine::GameObject::Create("Inner", first->transform())->AddComponent<engine::Image>();
    engine::GameObject::Create("Second", indexed->transform())->AddComponent<engine::Animator>();
    auto* third = engine::GameObject::Create("Third", indexed->transform());
    auto* parts = indexed->AddComponent<IndexedChildCache>();
    indexed->SetActive(true);
    EXPECT_EQ(parts->FirstChildPart.get(), inner);
    EXPECT_EQ(parts->ThirdChild.get(), third->transform());
    EXPECT_EQ(parts->Part.get(), indexed->transform()->GetChild(1)->GetComponent<engine::Animator>());

    auto* bare = engine::GameObject::Create("Bare");
    bare->SetActive(false);
    auto* empty = bare->AddComponent<IndexedChildCache>();
    auto* emptyCache = bare->AddComponent<ComponentCache>();
    bare->SetActive(true);
    EXPECT_FALSE(empty->FirstChildPart);
    EXPECT_FALSE(empty->ThirdChild);
    EXPECT_FALSE(emptyCache->NamedChild);
    // The count covers the whole test: the two complete objects add no warnings, and the two
    // caches on the childless object account for both.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2) << log.All();
}

// PlayHere moves the mascot to the spot at once and triggers the line later; PlayLine triggers the
// line again and leaves the position alone. The cue is given only its line, not the mascot.
TEST_F(SharedPieces, MascotSpotCueMovesTheMascotAndHandsItsLineUnchanged) {
    auto* hints = engine::GameObject::Create("Hints")->AddComponent<IdleHintController>();
    Step();
    hints->IsHinting = true;
    hints->State = IdleHintController::StateHinting;
    auto* mascotGo = engine::GameObject::Create("Mascot");
    auto* mascot = mascotGo->AddComponent<MascotController>();
    auto* spot = engine::GameObject::Create("Spot");
    spot->transform()->setLocalPosition({3, 4, 0});
    auto* cue = spot->AddComponent<MascotSpotCue>();
    auto* line = engine::GameObject::Create("Line")->AddComponent<HintCue>();
    cue->Line = line;
    cue->PlayHere();
    EXPECT_EQ(mascot->transform()->localPosition(), engine::Vector3(3, 4, 0));
    // The result of the wait is not needed: after a timeout the count is still 0, and after a
    // double trigger it is 2, so the equality below catches both.
    StepUntil([&] { return line->TriggerCount > 0; }, 300);
    EXPECT_EQ(line->TriggerCount, 1);
    cue->PlayLine();
    StepUntil([&] { return line->TriggerCount > 1; }, 300);
    EXPECT_EQ(line->TriggerCount, 2);
    EXPECT_EQ(mascot->transform()->localPosition(), engine::Vector3(3, 4, 0));
}

TEST_F(SharedPieces, GraphicFadeOfLengthZeroLandsAtTheNextTweenUpdate) {
    auto* image = engine::GameObject::Create("Picture")->AddComponent<engine::Image>();
    engine::DOFade(image, 0.f, 0.f);
    // The alpha is still 1 straight after the call, because even a fade of no length is applied by
    // the tween update and not by DOFade itself.
    EXPECT_FLOAT_EQ(image->color.a, 1.f);
    Step();
    EXPECT_FLOAT_EQ(image->color.a, 0.f);
    engine::DOFade(image, 1.f, 1.f);
    // Thirty frames are about half of the one-second fade. The wide bounds show that it is under
    // way without fixing its easing curve, and the 40 frames after them carry it past its end.
    Step(30);
    EXPECT_GT(image->color.a, 0.1f);
    EXPECT_LT(image->color.a, 0.9f);
    Step(40);
    EXPECT_FLOAT_EQ(image->color.a, 1.f);
    engine::GameObject::Destroy(image->gameObject());
    Step(2);
    // A null graphic gives back a tween that is not active, so a caller can still query it. The
    // cast gives the bare nullptr a graphic type.
    EXPECT_FALSE(engine::DOFade(static_cast<engine::Graphic*>(nullptr), 1.f, 1.f).IsActive());
}

} // namespace
} // namespace lh::test
