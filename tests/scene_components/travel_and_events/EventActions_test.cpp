// The cooldown audio player and its front-ends, and the event-bus actions.
#include "tests/platform/physics/PhysicsFixture.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/PlayableDirector.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "scene_components/travel_and_events/AudioPlayerFrontEnds.h"
#include "scene_components/travel_and_events/CounterAction.h"
#include "scene_components/travel_and_events/EventActions.h"
#include "scene_components/travel_and_events/EventIdDispatcher.h"
#include "scene_components/travel_and_events/TimelineTrigger.h"
#include "tests/scene_components/travel_and_events/SceneServicesFixture.h"

namespace lh::test {
namespace {

using engine::GameObject;

// Tests share one rig whose dispatcher is there before any action is added. The usual order is Add
// for each component, then field values, then Wake, then raises or direct calls at times reached
// with AdvanceTo.
class EventActions : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        engine::Time::setFixedDeltaTime(kFrame);
        rig = GameObject::Create("Rig");
        dispatcher = rig->AddComponent<EventIdDispatcher>();
    }
    // Added while the rig is inactive, so the fields are set before Awake.
    template <class T> T* Add(EventId id = EventId::Hit) {
        // Each Add switches the rig off again, so several components can be set up in a row and
        // all wake together at Wake. A test that forgets Wake leaves them asleep and unsubscribed.
        rig->SetActive(false);
        T* c = rig->AddComponent<T>();
        // The two bases are unrelated, so eventId is assigned just where T has one of them;
        // is_base_of also holds for the base itself, as with CooldownAudioPlayer. For another T
        // the id argument is silently ignored.
        if constexpr (std::is_base_of_v<EventIdAction, T> || std::is_base_of_v<CooldownAudioPlayer, T>) c->eventId = id;
        return c;
    }
    void Wake() { rig->SetActive(true); }
    // The margin of a millisecond absorbs rounding in the summed frame times, which could
    // otherwise cost an extra frame. A time already reached returns without stepping.
    void AdvanceTo(float t) {
        while (engine::Time::time() < t - 1e-3f) Step(1, 0.05f);
    }
    int Runs(const std::string& name) {
        int n = 0;
        for (const auto& line : EventLog::Lines()) n += line.rfind(name + "@", 0) == 0;
        return n;
    }

    engine::Ref<GameObject> rig;
    EventIdDispatcher* dispatcher = nullptr;
    std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Create("click", 1.f); // sources hold clips weakly
};

// The player keeps its default cooldown. The play at 2 s is accepted, the one at 2.5 s comes 0.5 s
// later and is refused, and the one at 3.05 s comes 1.05 s later and is accepted.
TEST_F(EventActions, APlayInsideTheCooldownIsRefusedAndRaisesNothing) {
    auto* player = Add<CooldownAudioPlayer>(EventId::Pressed);
    auto* source = rig->AddComponent<engine::AudioSource>();
    // Otherwise waking the rig could start the source by itself and blur the play count checked
    // below.
    source->setPlayOnAwake(false);
    source->setClip(clip);
    player->audioSource = source;
    // It listens to the id the player raises, so its log lines count the accepted plays.
    Add<RecordingAction>(EventId::Pressed);
    Wake();
    player->Play(); // t = 0: below the cooldown
    EXPECT_FALSE(player->hasPlayed);
    AdvanceTo(2.f);
    player->Play();
    AdvanceTo(2.5f);
    player->Play();
    EXPECT_EQ(Runs("Rig"), 1);
    EXPECT_EQ(source->playCount(), 1);
    // A refused play must not move the stamp: it stays at 2, which makes the recency at 2.5 s
    // equal 0.5. If refusals moved it, repeated calls could hold the player silent for good.
    EXPECT_FLOAT_EQ(player->lastPlayTime, 2.f);
    EXPECT_NEAR(player->Recency(), 0.5f, 1e-3f);
    AdvanceTo(3.05f);
    player->Play();
    EXPECT_EQ(Runs("Rig"), 2);
}

TEST_F(EventActions, APlayerWithoutADispatcherLogsOnceAndStillPlays) {
    auto* lone = GameObject::Create("Lone");
    auto* player = lone->AddComponent<CooldownAudioPlayer>();
    // With no cooldown even the play at time 0 is accepted, unlike in the test above.
    player->cooldown = 0.f;
    auto* source = lone->AddComponent<engine::AudioSource>();
    source->setClip(clip);
    player->audioSource = source;
    player->Play();
    Step();
    player->Play();
    // Read after both plays, so an error repeated at each play would show up as a higher count.
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_EQ(source->playCount(), 2);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(EventActions, FrontEndsPlayOnlyForTheirLayers) {
    // The wall is solid and the pad, 10 units away, is a trigger, so one body moved from one to
    // the other exercises the collision and the trigger front-end in turn.
    auto* wall = Box("Wall", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f});
    auto* bumper = wall->gameObject()->AddComponent<EventIdDispatcher>();
    (void)bumper;
    auto* onHit = wall->gameObject()->AddComponent<CollisionEnterAudioPlayer>();
    onHit->cooldown = 0.f;
    onHit->layers = engine::LayerMask::Bit(9);
    auto* pad = Box("Pad", {10.f, 0.f, 0.f}, {2.f, 2.f, 2.f}, 0, true);
    pad->gameObject()->AddComponent<EventIdDispatcher>();
    auto* onEnter = pad->gameObject()->AddComponent<TriggerEnterAudioPlayer>();
    onEnter->cooldown = 0.f;
    onEnter->layers = engine::LayerMask::Bit(9);

    auto* stranger = Sphere("Stranger", {0.f, 0.f, 0.f}, 0.5f, 3);
    // Contact messages need a rigidbody on one of the two sides, and neither wall nor pad has one.
    // Without gravity the sphere stays near where it was placed.
    stranger->gameObject()->AddComponent<engine::Rigidbody>()->useGravity = false;
    Step(2);
    EXPECT_FALSE(onHit->hasPlayed) << "an unmasked layer";
    stranger->transform()->setPosition({10.f, 0.f, 0.f});
    Step(2);
    EXPECT_FALSE(onEnter->hasPlayed);

    // The stranger still sits in the pad, but it was already ignored there, so the plays below
    // have to come from this body on layer 9.
    auto* ball = Sphere("Ball", {0.f, 0.f, 0.f}, 0.5f, 9);
    ball->gameObject()->AddComponent<engine::Rigidbody>()->useGravity = false;
    Step(2);
    EXPECT_TRUE(onHit->hasPlayed);
    ball->transform()->setPosition({10.f, 0.f, 0.f});
    Step(2);
    EXPECT_TRUE(onEnter->hasPlayed);
}

TEST_F(EventActions, TheLayerNameSetterMovesItsObjectAndMakesItsColliderATrigger) {
    auto* box = Box("Chime", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f});
    // Added before the setter, because the box is active and the checks below follow with no frame
    // in between: the setter must find its dispatcher while it is being added.
    box->gameObject()->AddComponent<EventIdDispatcher>();
    auto* setter = box->gameObject()->AddComponent<LayerNameSetter>();
    EXPECT_EQ(box->gameObject()->layer(), engine::LayerMask::NameToLayer(LayerNameSetter::ToLayerName));
    EXPECT_TRUE(box->isTrigger);
    EXPECT_TRUE(setter->dispatcher);
}

TEST_F(EventActions, TheCounterRunsItsStepsThenItsCompletionAtEveryLaterExecution) {
    auto* counter = Add<CounterAction>();
    // Under None it does not answer the Hit raises itself, so its runs come from the counter
    // alone.
    auto* step = Add<RecordingAction>(EventId::None);
    counter->stepAction = step;
    // Replaced by Done's action before the first raise, so the runs logged for Rig are steps and
    // never the completion.
    counter->completeAction = step;
    counter->once = true;
    Wake();
    auto* done = GameObject::Create("Done");
    done->AddComponent<EventIdDispatcher>();
    auto* complete = done->AddComponent<RecordingAction>();
    counter->completeAction = complete;
    std::vector<bool> fired;
    // Raises 1 and 2 run the step, raise 3 runs the completion and sets hasFired, and raises 4 and
    // 5 are stopped by once. The flag therefore marks completion here, not the first answer.
    for (int i = 0; i < 5; ++i) {
        dispatcher->Raise(EventId::Hit);
        fired.push_back(counter->hasFired);
    }
    EXPECT_EQ(counter->count, 3) << "a once counter stops answering once complete";
    EXPECT_EQ(Runs("Rig"), 2);
    EXPECT_EQ(Runs("Done"), 1);
    EXPECT_EQ(fired, (std::vector<bool>{false, false, true, true, true}));
    // A direct call goes past the once gate that stops raises, and a counter already complete runs
    // its completion again.
    counter->Execute();
    EXPECT_EQ(Runs("Done"), 2) << "the completion repeats";
}

TEST_F(EventActions, TheCyclerShowsIndexOneFirstAndASingleMaterialAlways) {
    auto* renderer = rig->AddComponent<engine::MeshRenderer>();
    auto a = std::make_shared<engine::Material>("Standard"), b = std::make_shared<engine::Material>("Standard");
    a->setName("A");
    b->setName("B");
    auto* cycler = Add<MaterialCycler>();
    cycler->targetRenderer = renderer;
    cycler->materials = {a, b};
    Wake();
    // The index moves on before it is used: 1 picks B of two, 2 wraps round to A, and 3 with a
    // single material gives A again. The stored index itself is not wrapped, which is why it ends
    // at 3.
    cycler->Execute();
    EXPECT_EQ(renderer->sharedMaterial()->name(), "B");
    cycler->Execute();
    EXPECT_EQ(renderer->sharedMaterial()->name(), "A");
    cycler->materials = {a};
    cycler->Execute();
    EXPECT_EQ(renderer->sharedMaterial()->name(), "A");
    cycler->materials.clear();
    cycler->Execute();
    EXPECT_EQ(cycler->materialIndex, 3) << "nothing without materials";
}

TEST_F(EventActions, TheTogglerRestoresEveryTargetAfterTwoRuns) {
    auto* on = GameObject::Create("On");
    auto* off = GameObject::Create("Off");
    off->SetActive(false);
    auto* toggler = Add<ActiveToggler>();
    // The null entry in the middle shows that a missing target is skipped and the ones after it
    // are still reached. Each target flips its own state, so On and Off stay opposite.
    toggler->targets = {on, nullptr, off};
    Wake();
    dispatcher->Raise(EventId::Hit);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());
    dispatcher->Raise(EventId::Hit);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
}

TEST_F(EventActions, TheArrayActionsReachEveryElement) {
    auto* burst = Add<ParticleBurstAction>();
    auto* ps = rig->AddComponent<engine::ParticleSystem>();
    burst->particleSystems = {ps, nullptr};
    burst->emitCount = 4;
    auto* animate = Add<AnimationPlayAction>();
    auto* animation = rig->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    animation->clip = std::make_shared<engine::AnimationClip>("Swing", 1.f);
    animate->animations = {animation};
    auto* sound = Add<AudioPlayAction>();
    auto* source = rig->AddComponent<engine::AudioSource>();
    source->setClip(clip);
    sound->audioSources = {source};
    auto* activator = Add<ObjectActivator>();
    auto* lamp = GameObject::Create("Lamp");
    lamp->SetActive(false);
    activator->targets = {lamp};
    auto* relay = Add<UnityEventAction>();
    relay->onExecute.AddPersistentListener([] { EventLog::Add("relayed"); });
    // No animator is given to it, so the raise has to pass through this action without harm to the
    // others.
    auto* trigger = Add<AnimatorTriggerActivator>();
    trigger->triggerName = "Open";
    Wake();
    EXPECT_FALSE(animation->isPlaying());
    dispatcher->Raise(EventId::Hit);
    // The null entry adds nothing, and no frame is stepped after the raise, so the total is
    // exactly one burst of 4.
    EXPECT_EQ(ps->totalEmitted(), 4);
    EXPECT_TRUE(animation->IsPlaying("Swing"));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(lamp->activeSelf());
    EXPECT_EQ(EventLog::Joined(), "relayed");
}

TEST_F(EventActions, ATimelineFinishesItsDurationAfterItStarted) {
    auto* director = rig->AddComponent<engine::PlayableDirector>();
    director->duration = 2.5;
    auto* timeline = Add<TimelineTrigger>();
    // Called by hand, since the platform runs Reset in the editor and not for components added in
    // play. Nothing here assigns the director, so it has to be on the rig already.
    timeline->Reset();
    timeline->onStart.AddPersistentListener([] { EventLog::Add("start@" + std::to_string(engine::Time::time())); });
    timeline->onFinished.AddPersistentListener([] { EventLog::Add("end@" + std::to_string(engine::Time::time())); });
    Wake();
    AdvanceTo(1.f);
    dispatcher->Raise(EventId::Hit);
    EXPECT_EQ(director->state(), engine::PlayState::Playing);
    AdvanceTo(4.f);
    ASSERT_EQ(EventLog::Lines().size(), 2u);
    // Dropping the four characters of "end@" leaves the time: 1 + 2.5 = 3.5. The tolerance is
    // slightly more than one frame of 0.05 s.
    EXPECT_NEAR(std::stof(EventLog::Lines()[1].substr(4)), 3.5f, 0.06f);
    EXPECT_EQ(director->finishCount(), 1);

    // The start is still announced, and the end follows a frame later, hence the single Step
    // before the count. The log is cleared so that the two lines belong to this run alone.
    timeline->director = nullptr;
    EventLog::Clear();
    dispatcher->Raise(EventId::Hit);
    Step();
    EXPECT_EQ(EventLog::Lines().size(), 2u) << "without a director it finishes in the next frame";
}

} // namespace
} // namespace lh::test
