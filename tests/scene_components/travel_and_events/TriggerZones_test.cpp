// Layer-filtered zones and their collector, the respawn teleport with its listeners, and the
// Animator parameter setter at once and after a delay.
#include "tests/platform/physics/PhysicsFixture.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "scene_components/travel_and_events/AnimatorParameterSetter.h"
#include "scene_components/travel_and_events/LayerTriggerZone.h"
#include "scene_components/travel_and_events/RespawnListener.h"
#include "scene_components/travel_and_events/RespawnTeleport.h"
#include "scene_components/travel_and_events/TriggerZoneCollector.h"

namespace lh::test {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int PlayerLayer = 8;
// With 50 fixed steps to a second, the step counts below are times: 25 steps are 0.5 s and 100
// steps are 2 s.
constexpr float Fixed = 0.02f;

// Notes its respawns and whether the respawn's effect was already on when it heard.
class RecordingListener : public RespawnListener {
public:
    void OnRespawn(RespawnTeleport* teleport) override {
        // Reads the effect through the teleport it is given, so a teleport that has such listeners
        // in reach must have its respawnEffect set.
        EventLog::Add(gameObject()->name() + (teleport->respawnEffect->activeSelf() ? ":effect-on" : ":effect-off"));
    }
};

class Zones : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        EventLog::Clear();
        engine::Time::setFixedDeltaTime(Fixed);
    }
    // A kinematic ball on `layer`, far from everything.
    engine::SphereCollider* Walker(const std::string& name, int layer) {
        // Starts at x = 50, clear of the zones, so an entry happens only when a test moves it or
        // calls the handler itself.
        auto* ball = Sphere(name, {50.f, 0.f, 0.f}, 0.5f, layer);
        ball->gameObject()->AddComponent<engine::Rigidbody>()->isKinematic = true;
        return ball;
    }
    LayerTriggerZone* Zone(const std::string& name, Vector3 at) {
        auto* box = Box(name, at, {2.f, 2.f, 2.f});
        auto* zone = box->gameObject()->AddComponent<LayerTriggerZone>();
        // Set after AddComponent, when the zone has already woken; the layers are therefore looked
        // at on entry and can still be changed afterwards.
        zone->layers = engine::LayerMask::Bit(PlayerLayer);
        return zone;
    }
};

TEST_F(Zones, OnlyTheChosenLayersTriggerTheEffects) {
    LayerTriggerZone* zone = Zone("Coin", {0.f, 0.f, 0.f});
    EXPECT_TRUE(zone->triggerCollider && zone->triggerCollider->isTrigger) << "made a trigger when it wakes";
    auto* prize = GameObject::Create("Prize");
    prize->SetActive(false);
    zone->activateOnEnter = prize;
    zone->deactivateOnEnter = true;
    auto* source = zone->gameObject()->AddComponent<engine::AudioSource>();
    zone->enterClip = engine::AudioClip::Create("ding", 0.5f);

    auto* stranger = Walker("Stranger", 3);
    // The stranger carries a collector too, which shows that the layer test comes before the
    // collector is told, not just before the visible effects.
    auto* strangerCollector = stranger->gameObject()->AddComponent<TriggerZoneCollector>();
    stranger->transform()->setPosition({0.f, 0.f, 0.f});
    // The stranger overlaps the zone for two steps, so the untouched prize, sound and collector
    // result from its layer and not from a missed contact.
    Step(2, Fixed);
    EXPECT_FALSE(prize->activeSelf());
    EXPECT_TRUE(zone->gameObject()->activeSelf());
    EXPECT_EQ(source->playCount(), 0);
    EXPECT_FALSE(strangerCollector->HasCollected("Coin"));

    auto* player = Walker("Player", PlayerLayer);
    auto* collector = player->gameObject()->AddComponent<TriggerZoneCollector>();
    player->transform()->setPosition({0.5f, 0.f, 0.f});
    Step(1, Fixed);
    EXPECT_TRUE(prize->activeSelf());
    EXPECT_EQ(source->playCount(), 1);
    EXPECT_TRUE(collector->HasCollected("Coin"));
    EXPECT_FALSE(zone->gameObject()->activeSelf()) << "the zone disappears after an accepted entry";
}

TEST_F(Zones, TheCollectorCountsByZoneNameAndMayCarryTheZones) {
    LayerTriggerZone* first = Zone("Star", {0.f, 0.f, 0.f});
    LayerTriggerZone* second = Zone("Star", {10.f, 0.f, 0.f});
    LayerTriggerZone* other = Zone("Key", {20.f, 0.f, 0.f});
    auto* player = Walker("Player", PlayerLayer);
    auto* collector = player->gameObject()->AddComponent<TriggerZoneCollector>();
    collector->attachCollected = true;

    // The handlers are called directly while the player stays at x = 50, so the order of the
    // entries is fixed and no physics step takes part.
    first->OnTriggerEnter(player);
    EXPECT_TRUE(collector->HasCollected("Star", 1));
    EXPECT_FALSE(collector->HasCollected("Star", 2));
    second->OnTriggerEnter(player);
    // Both zones are called Star and share one count. The second argument is a minimum, 1 when
    // left out: after two entries 2 is reached and 3 is not.
    EXPECT_TRUE(collector->HasCollected("Star", 2));
    EXPECT_FALSE(collector->HasCollected("Star", 3));
    EXPECT_FALSE(collector->HasCollected("Key"));
    other->OnEntered(player); // a subclass's call: no layer test on this path
    EXPECT_TRUE(collector->HasCollected("Key"));

    // Parenting keeps the world position, so the zone stays at x = 10 when it is attached.
    EXPECT_EQ(second->transform()->parent(), player->transform());
    EXPECT_EQ(second->transform()->position(), Vector3(10.f, 0.f, 0.f)) << "attached where it stood";
    player->transform()->setPosition({60.f, 0.f, 0.f});
    // The player moved from 50 to 60, and the attached zone follows by the same 10, from 10 to 20.
    EXPECT_EQ(second->transform()->position(), Vector3(20.f, 0.f, 0.f)) << "and moves with the collector";
}

class Respawn : public Zones {
protected:
    void SetUp() override {
        Zones::SetUp();
        // The pit spans y from -11 to -9, and the checkpoint at y = 2 lies above it, so an object
        // put back does not fall under the trigger again.
        auto* box = Box("Pit", {0.f, -10.f, 0.f}, {20.f, 2.f, 20.f});
        teleport = box->gameObject()->AddComponent<RespawnTeleport>();
        teleport->layers = engine::LayerMask::Bit(PlayerLayer);
        // Must be set before the step at the end of the set-up, because Start builds the wait from
        // this value.
        teleport->respawnDelay = 2.f;
        auto* point = GameObject::Create("Checkpoint");
        point->transform()->setPosition({1.f, 2.f, 3.f});
        point->transform()->setRotation(engine::Quaternion::Euler(0.f, 90.f, 0.f));
        teleport->respawnPoint = point->transform();
        for (auto* effect : {&respawnEffect, &arrivalEffect}) {
            *effect = GameObject::Create(effect == &respawnEffect ? "Poof" : "Sparkle");
            (*effect)->SetActive(false);
        }
        teleport->respawnEffect = respawnEffect;
        teleport->arrivalEffect = arrivalEffect;
        Step(1, Fixed); // Start builds the wait
    }
    // Gives the ball three listeners: on itself, on an active child and on an inactive child. The
    // last must stay silent, so a respawn adds two log entries, not three.
    engine::SphereCollider* Faller(const std::string& name) {
        auto* ball = Walker(name, PlayerLayer);
        ball->gameObject()->AddComponent<RecordingListener>();
        auto* child = GameObject::Create(name + " Hat", ball->transform());
        child->AddComponent<RecordingListener>();
        auto* hidden = GameObject::Create(name + " Hidden", ball->transform());
        hidden->AddComponent<RecordingListener>();
        hidden->SetActive(false);
        return ball;
    }

    RespawnTeleport* teleport = nullptr;
    GameObject* respawnEffect = nullptr;
    GameObject* arrivalEffect = nullptr;
};

TEST_F(Respawn, ListenersHearFirstThenTheObjectIsPutBackAfterTheDelay) {
    auto* player = Faller("Player");
    player->transform()->setPosition({0.f, -10.f, 0.f});
    Step(1, Fixed);
    // The entries say effect-off although the effect is on by the end of the same step: the
    // listeners were called first, the object's own before its child's.
    EXPECT_EQ(EventLog::Joined(), "Player:effect-off Player Hat:effect-off") << "active listeners, before the effects";
    EXPECT_TRUE(respawnEffect->activeSelf());
    EXPECT_FALSE(arrivalEffect->activeSelf());

    Step(98, Fixed); // 1.96 s after the entry
    EXPECT_EQ(player->transform()->position(), Vector3(0.f, -10.f, 0.f));
    EXPECT_FALSE(arrivalEffect->activeSelf());
    // Together with the steps before, this passes the 2 s mark by a small margin, so rounding in
    // the summed time cannot decide the result.
    Step(3, Fixed);
    EXPECT_EQ(player->transform()->position(), Vector3(1.f, 2.f, 3.f));
    // The dot product of two unit quaternions is 1 for equal rotations; a bound just below 1
    // allows for rounding.
    EXPECT_GT(engine::Quaternion::Dot(player->transform()->rotation(), engine::Quaternion::Euler(0.f, 90.f, 0.f)),
              0.99999f);
    EXPECT_TRUE(arrivalEffect->activeSelf());
}

TEST_F(Respawn, SeveralRunAtOnceAndOneWhoseTargetDiedEndsQuietly) {
    auto* first = Faller("First");
    auto* second = Faller("Second");
    teleport->OnTriggerEnter(first);
    Step(25, Fixed); // 0.5 s
    teleport->OnTriggerEnter(second);
    // The second object dies while its own wait is running, so that wait must notice the missing
    // target when it ends.
    engine::Object::Destroy(second->gameObject());
    Step(76, Fixed); // 2.02 s after the first entry
    EXPECT_EQ(first->transform()->position(), Vector3(1.f, 2.f, 3.f));
    // The second entry came at 0.5 s and is due at 2.5 s. In all, 25 + 76 + 30 = 131 steps give
    // 2.62 s, so its end has been passed when the log is checked.
    Step(30, Fixed);
    EXPECT_EQ(log.Count(engine::LogType::Error) + log.Count(engine::LogType::Exception), 0);

    // The first object's arrival switched this effect on, so it is reset here; otherwise it could
    // not show whether the third respawn arrives.
    arrivalEffect->SetActive(false);
    auto* third = Faller("Third");
    teleport->OnTriggerEnter(third);
    engine::Object::Destroy(third->gameObject());
    // 120 steps are 2.4 s, beyond the 2 s delay, so the respawn has had its chance to finish.
    Step(120, Fixed);
    EXPECT_FALSE(arrivalEffect->activeSelf()) << "nothing arrives when the target is gone";
}

TEST_F(Respawn, BeforeStartItWaitsOneFrameAndWithoutAPointNothingHappens) {
    auto* box = Box("Fresh Pit", {0.f, -20.f, 0.f}, {2.f, 2.f, 2.f});
    auto* fresh = box->gameObject()->AddComponent<RespawnTeleport>();
    fresh->layers = engine::LayerMask::Bit(PlayerLayer);
    fresh->respawnDelay = 5.f;
    fresh->respawnPoint = teleport->respawnPoint;
    // A plain walker without listeners: this teleport has no respawnEffect, which the recording
    // listener would read.
    auto* player = Walker("Player", PlayerLayer);
    fresh->OnTriggerEnter(player); // before its Start: no wait built yet
    // One step is enough although respawnDelay is 5 s: the wait is built in Start, and an entry
    // before that has only a frame to wait for.
    Step(1, Fixed);
    EXPECT_EQ(player->transform()->position(), Vector3(1.f, 2.f, 3.f));

    auto* stranger = Walker("Stranger", 2);
    teleport->respawnPoint = nullptr;
    // The player's layer is accepted, so here it is the missing point that stops the respawn,
    // before any effect is switched on. The stranger is turned away by its layer.
    teleport->OnTriggerEnter(player);
    teleport->OnTriggerEnter(stranger);
    // 3 s, longer than this teleport's 2 s delay, so a respawn that had wrongly started would show
    // by now.
    Step(150, Fixed);
    EXPECT_FALSE(respawnEffect->activeSelf());
    EXPECT_EQ(stranger->transform()->position(), Vector3(50.f, 0.f, 0.f));
}

class Setter : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto controller = std::make_shared<engine::AnimatorController>("Gate");
        controller->AddState("Idle", 1.f, true);
        controller->AddState("Open", 1.f, true);
        for (const char* name : {"A", "B"})
            controller->AddParameter(name, engine::AnimatorControllerParameterType::Int);
        controller->AddParameter("Lit", engine::AnimatorControllerParameterType::Bool);
        animator = GameObject::Create("Gate")->AddComponent<engine::Animator>();
        animator->setRuntimeAnimatorController(controller);
        auto* go = GameObject::Create("Setter");
        // Inactive until the parameters are filled in, because the setter caches their hashes when
        // it wakes and would otherwise find an empty list.
        go->SetActive(false);
        setter = go->AddComponent<AnimatorParameterSetter>();
        setter->animator = animator;
        setter->applyParameters = true;
        setter->stateName = "Open";
        AnimatorParameter a{"A", AnimatorParameterKind::Int};
        a.intValue = 5;
        AnimatorParameter lit{"Lit", AnimatorParameterKind::Bool};
        lit.boolValue = true;
        setter->parameters = {a, lit};
        go->SetActive(true);
    }
    engine::Animator* animator = nullptr;
    AnimatorParameterSetter* setter = nullptr;
};

TEST_F(Setter, ApplyWritesEveryParameterAndPlaysTheState) {
    EXPECT_EQ(setter->parameters[0].hash, engine::Animator::StringToHash("A")) << "hashes cached when it wakes";
    setter->playState = true;
    setter->Apply();
    EXPECT_EQ(animator->GetInteger("A"), 5);
    EXPECT_TRUE(animator->GetBool("Lit"));
    // The parameters can be read at once, but the state change shows only after the animator has
    // updated, hence this step.
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Open"));
}

TEST_F(Setter, ASecondDelayReplacesTheFirst) {
    setter->ApplyAfter(1.f);
    Step(30, 1.f / 60); // 0.5 s
    setter->ApplyAfter(1.f);
    // The second call, made at 0.5 s, is due at 1.5 s. At 75 frames, 1.25 s, the first delay would
    // already have fired, so a value of 0 shows that it was replaced.
    Step(45, 1.f / 60); // 1.25 s from the first call
    EXPECT_EQ(animator->GetInteger("A"), 0) << "the first delay was cancelled";
    // 91 frames are about 1.52 s, just past the 1.5 s at which the second delay is due.
    Step(16, 1.f / 60); // 1.52 s
    EXPECT_EQ(animator->GetInteger("A"), 5);
    EXPECT_FALSE(setter->pending);
    // Writing 0 makes a further application visible, since it would bring back the 5 within the
    // next two seconds.
    animator->SetInteger("A", 0);
    Step(120, 1.f / 60);
    EXPECT_EQ(animator->GetInteger("A"), 0) << "applied once";

    setter->ApplyAfter(0.5f);
    // Apply cancels the pending delay before doing its own work. The value is then reset, and one
    // second of frames goes past the 0.5 s at which the delay would have fired.
    setter->Apply(); // at once, and the delayed one is gone
    animator->SetInteger("A", 0);
    Step(60, 1.f / 60);
    EXPECT_EQ(animator->GetInteger("A"), 0);
}

TEST_F(Setter, AnUnknownKindStopsTheWalkWithAnError) {
    AnimatorParameter bad{"B", static_cast<AnimatorParameterKind>(9)};
    AnimatorParameter after{"B", AnimatorParameterKind::Int};
    after.intValue = 2;
    // The list becomes A, the bad entry, Lit, then B with 2. The walk goes in order, so A is
    // written before the exception, while Lit and B keep their defaults.
    setter->parameters.insert(setter->parameters.begin() + 1, bad);
    setter->parameters.push_back(after);
    // These entries were added after the setter woke, so their hashes have to be cached by hand.
    for (auto& p : setter->parameters) p.CacheHash();
    EXPECT_THROW(setter->Apply(), std::out_of_range);
    // The exception undoes nothing: parameters written before the bad entry keep their new values.
    EXPECT_EQ(animator->GetInteger("A"), 5);
    EXPECT_FALSE(animator->GetBool("Lit")) << "nothing after the bad entry";
    EXPECT_EQ(animator->GetInteger("B"), 0);
}

TEST_F(Setter, WithoutAnAnimatorOneErrorAndNothingElse) {
    setter->animator = nullptr;
    // Turned on so that both the parameters and the state would need the animator; even then a
    // single error is logged.
    setter->playState = true;
    setter->Apply();
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, AnimatorParameterSetter::NoAnimatorError));
    // The fixture's own pointer still refers to the live animator, which shows that it was left
    // untouched.
    EXPECT_EQ(animator->GetInteger("A"), 0);
}

} // namespace
} // namespace lh::test
