// Detection and targeting on a baked floor: hostility and classification, the nearest and random
// picks, the companion's candidates, the lost-target path, the player-noticed cycle and sight.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "creature_ai/CreatureTexts.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "tests/creature_ai/CreatureWorld.h"

namespace {

using namespace lh::creatures;
using lh::test::CreatureWorld;
using T = CreatureTexts;

// A value no routine writes: shows that a classification left the kind alone.
constexpr auto Untouched = static_cast<TargetType>(9);

// Supplies the two sorts of candidate used below: full creatures with a faction, and plain objects
// known by their tag. Both kinds can be placed anywhere on the floor, so the tests can set
// distances exactly.
class CreatureDetectionTest : public CreatureWorld {
protected:
    // A creature of `faction` that counts the listed factions as enemies, tagged as a creature.
    CreatureAiSystem* Creature(engine::Vector3 at, int32_t faction, std::vector<FactionRelation> relations = {},
                               Configure more = {}) {
        return Spawn(
            [&](CreatureAiSystem& c) {
                c.gameObject()->setTag(std::string(T::CreatureTag));
                c.faction = faction;
                c.factionRelations = relations;
                // Runs last, so a test can override the tag, faction or relations set just above.
                if (more) more(c);
            },
            at);
    }
    // A plain tagged object with a 1 x 2 x 1 box standing on the floor.
    static engine::GameObject* Thing(std::string_view tag, engine::Vector3 at, const std::string& name = "Thing") {
        auto* go = engine::GameObject::Create(name);
        // An empty tag leaves the object untagged, which is how the tests make something that is
        // no candidate.
        if (!tag.empty()) go->setTag(std::string(tag));
        go->transform()->setPosition(at);
        // The collider is what lets an overlap search or a ray find the object at all.
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->center = {0.f, 1.f, 0.f};
        box->size = {1.f, 2.f, 1.f};
        return go;
    }
};

// Calls RecordTarget directly, with no search around it, so each row shows the rule alone: what
// the target is, how it is regarded, and whether the call was forced.
TEST_F(CreatureDetectionTest, HostilityDecidesTheClassification) {
    struct Case {
        const char* what;
        int kind;         // 0 creature, 1 player, 2 other-tag object, 3 untagged
        int32_t relation; // of the creature's faction or of player row 0
        bool listed;      // the other creature's faction is in the lists
        int32_t otherHostile;
        bool force;
        TargetType expected;
        bool withSystem;
    };
    // Relation 0 is an enemy, 1 neutral and 2 friendly, and of these only 0 leads to a
    // classification. A faction that is not in the lists is ignored as well, unless the call is
    // forced.
    const std::vector<Case> cases{
        {"enemy faction", 0, 0, true, 0, false, TargetType::Creature, true},
        {"neutral faction", 0, 1, true, 0, false, Untouched, false},
        {"friendly faction", 0, 2, true, 0, false, Untouched, false},
        {"faction not listed", 0, 0, false, 0, false, Untouched, false},
        {"not listed but forced", 0, 0, false, 0, true, TargetType::Creature, true},
        {"player row 0 enemy", 1, 0, false, 0, false, TargetType::Player, false},
        {"player row 0 neutral", 1, 1, false, 0, false, Untouched, false},
        {"other tag, hostile", 2, 0, false, 1, false, TargetType::TargetObject, false},
        {"other tag, not hostile", 2, 0, false, 0, false, Untouched, false},
        {"untagged", 3, 0, false, 1, false, Untouched, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the whole world for each row, so no object, relation or target of an earlier row
        // can be found; pointers from that row are dead from here on.
        engine::Runtime::Reset();
        BuildWorld();
        CreatureAiSystem* other = Creature({40.f, 0.f, 30.f}, 5);
        // The other creature has faction 5. Listing 6 instead keeps the list filled but makes the
        // lookup for 5 fail.
        std::vector<FactionRelation> relations{{c.listed ? 5 : 6, c.relation}};
        CreatureAiSystem* self = Creature({30.f, 0.f, 30.f}, 1, relations, [&](CreatureAiSystem& s) {
            s.otherTargetsHostile = c.otherHostile;
            // Rows that are not about the player set its relation to neutral.
            s.tagRelations[0].relation = c.kind == 1 ? c.relation : 1;
        });
        engine::Transform* target = nullptr;
        if (c.kind == 0) target = other->transform();
        else if (c.kind == 1) target = Thing(T::PlayerTag, {35.f, 0.f, 30.f})->transform();
        else if (c.kind == 2) target = Thing(T::OtherTargetTag, {35.f, 0.f, 30.f})->transform();
        else target = Thing("", {35.f, 0.f, 30.f})->transform();
        // Written after the spawn, so the value seen below can come only from RecordTarget or from
        // this line.
        self->targetType = Untouched;
        self->targetSystem = nullptr;
        self->detection->RecordTarget(target, c.force);
        EXPECT_EQ(self->targetType, c.expected);
        // A system is recorded for classified creatures; players and tagged objects leave it null,
        // as do the rejected creatures.
        EXPECT_EQ(self->targetSystem.get(), c.withSystem ? other : nullptr);
        // The faction is noted even for neutral, friendly and unlisted creatures, so it is written
        // whether or not a classification follows.
        if (c.kind == 0) EXPECT_EQ(self->detectedFaction, 5);
    }
}

// Both players stand exactly 5 units away, at x 25 and x 35. Swapping the side of the one made
// first shows that the tie is settled by order and not by position.
TEST_F(CreatureDetectionTest, EqualDistancesGoToTheFirstInOverlapOrder) {
    for (bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst ? "left made first" : "right made first");
        engine::Runtime::Reset();
        BuildWorld();
        CreatureAiSystem* self = Creature({30.f, 0.f, 30.f}, 1);
        engine::GameObject* first = Thing(T::PlayerTag, {leftFirst ? 25.f : 35.f, 0.f, 30.f}, "First");
        Thing(T::PlayerTag, {leftFirst ? 35.f : 25.f, 0.f, 30.f}, "Second");
        self->detection->SearchForTarget();
        EXPECT_EQ(self->currentTarget.get(), first->transform());
        EXPECT_EQ(self->combatState, 1);
    }
}

// The near player, 3 units away, is already the current target, so the search finds nothing new.
// Picking it again must raise no event, start no combat and leave the radius alone.
TEST_F(CreatureDetectionTest, TheNearestAlreadyTargetedOnlyMovesTheLookSource) {
    CreatureAiSystem* self = Creature({30.f, 0.f, 30.f}, 1);
    engine::GameObject* near = Thing(T::PlayerTag, {33.f, 0.f, 30.f}, "Near");
    Thing(T::PlayerTag, {38.f, 0.f, 30.f}, "Far");
    engine::GameObject* elsewhere = Thing("", {10.f, 0.f, 10.f}, "Elsewhere");
    self->currentTarget = near->transform();
    // A different look source is stored first, so that its change to the near player can be seen.
    self->detection->previousLookTarget = elsewhere->transform();
    self->detectionRadius = 25; // a change of target would restore the base radius
    int found = 0;
    self->onTargetFoundEvent.AddListener([&] { ++found; });
    self->detection->SearchForTarget();
    EXPECT_EQ(self->currentTarget.get(), near->transform());
    EXPECT_EQ(self->detection->previousLookTarget.get(), near->transform());
    EXPECT_EQ(found, 0);
    EXPECT_EQ(self->detectionRadius, 25);
    EXPECT_EQ(self->combatState, 0);
}

TEST_F(CreatureDetectionTest, ACompanionSkipsItsLeaderAndIdleEnemiesAndMeasuresFromTheLeader) {
    engine::GameObject* leader = Thing(T::PlayerTag, {20.f, 0.f, 30.f}, "Leader");
    // One unit away and hostile by faction, but out of combat, so a companion leaves it alone.
    CreatureAiSystem* idle = Creature({31.f, 0.f, 30.f}, 5);
    CreatureAiSystem* self = Creature({30.f, 0.f, 30.f}, 1, {{5, 0}}, [&](CreatureAiSystem& s) {
        s.behaviourKind = BehaviourKind::Companion;
        s.followTarget = leader->transform();
    });
    self->tagRelations[0].relation = 0; // even a hostile player relation never makes the leader a candidate
    self->detection->SearchForTarget();
    EXPECT_EQ(self->lastTarget.get(), nullptr); // the empty search forgets it again
    // The idle creature was examined and recorded before it was turned down, so its system stays
    // here although there is no target.
    EXPECT_EQ(self->targetSystem.get(), idle);
    EXPECT_EQ(self->currentTarget.get(), nullptr);
    EXPECT_TRUE(self->returningToDefault);

    // From the leader at (20, 30), nearSelf is 16 away and nearLeader about 8.1. From the
    // companion at (30, 30), it is 6 against about 9.2. The two origins therefore give different
    // winners.
    CreatureAiSystem* nearSelf = Creature({36.f, 0.f, 30.f}, 5);
    CreatureAiSystem* nearLeader = Creature({24.f, 0.f, 37.f}, 5);
    nearSelf->combatState = 1;
    nearLeader->combatState = 1;
    self->detection->SearchForTarget();
    // The skipped idle creature can still be the last one recorded; the pick itself is in
    // currentTarget.
    EXPECT_EQ(self->lastTarget.get(), idle->transform());
    EXPECT_EQ(self->currentTarget.get(), nearLeader->transform());

    // Without a leader it measures from itself.
    self->followTarget = nullptr;
    // Cleared so that the next search has to choose afresh.
    self->currentTarget = nullptr;
    self->detection->SearchForTarget();
    EXPECT_EQ(self->currentTarget.get(), nearSelf->transform());
}

TEST_F(CreatureDetectionTest, NoCandidatesStopsTheCreatureAndStartsTheWayBack) {
    struct Case {
        const char* what;
        int32_t radius;
        bool returningToStart;
    };
    for (const Case& c : std::vector<Case>{{"nothing near", 18, false},
                                           {"returning to its start", 18, true},
                                           {"radius 0 finds not even the player beside it", 0, false}}) {
        SCOPED_TRACE(c.what);
        engine::Runtime::Reset();
        BuildWorld();
        CreatureAiSystem* self = Creature({30.f, 0.f, 30.f}, 1, {}, [&](CreatureAiSystem& s) {
            s.detectionRadius = c.radius;
            s.returnToDefaultMin = 1;
            s.returnToDefaultMax = 3;
        });
        if (c.radius == 0) Thing(T::PlayerTag, {30.5f, 0.f, 30.f});
        Step(); // the agent joins the crowd
        self->returningToStart = c.returningToStart;
        // The retreat flag and a far destination are set beforehand, so that the search has
        // something to undo.
        self->retreating = true;
        self->agent->SetDestination({45.f, 0.f, 45.f});
        std::set<int32_t> delays;
        // Repeats the search because the delay is drawn each time. With three equally likely
        // values, 40 draws miss one of them less than once in a million runs.
        for (int i = 0; i < 40; ++i) {
            self->detection->SearchForTarget();
            delays.insert(self->returnToDefaultSeconds);
        }
        // Both ends of the range 1 to 3 can be drawn, and nothing outside it.
        EXPECT_EQ(delays, (std::set<int32_t>{1, 2, 3}));
        EXPECT_FALSE(self->retreating);
        // A creature already on its way to the start does not begin a second way back.
        EXPECT_EQ(self->returningToDefault, !c.returningToStart);
        // Stopping is done by making the creature's own position the destination.
        EXPECT_LT(engine::Vector3::Distance(self->agent->destination(), self->transform()->position()), 0.2f);
        EXPECT_EQ(self->currentTarget.get(), nullptr);
    }
}

// Calls the scan directly instead of stepping frames; each call without the player adds one second
// to the absence.
TEST_F(CreatureDetectionTest, ThePlayerIsNoticedOnceAndAgainOnlyAfterMoreThanFiveSecondsAway) {
    CreatureAiSystem* self = Creature({30.f, 0.f, 30.f}, 1);
    self->tagRelations[0].relation = 1; // noticing needs no hostility
    engine::GameObject* player = Thing(T::PlayerTag, {34.f, 0.f, 30.f}, "Player");
    int noticed = 0;
    self->onPlayerDetectedEvent.AddListener([&] { ++noticed; });
    const auto scans = [&](int n, bool present) {
        // The far place is about 35 units from the creature, the near one 4.
        player->transform()->setPosition(present ? engine::Vector3{34.f, 0.f, 30.f} : engine::Vector3{55.f, 0.f, 55.f});
        for (int i = 0; i < n; ++i) self->detection->PeriodicScan();
    };
    scans(4, true);
    EXPECT_EQ(noticed, 1);
    scans(5, false); // 5.0 s away: not more than 5.0
    scans(2, true);
    EXPECT_EQ(noticed, 1);
    scans(6, false); // absence accumulates from the last notice: 6.0 s
    scans(1, true);
    EXPECT_EQ(noticed, 2);
    scans(3, true);
    EXPECT_EQ(noticed, 2);
}

// The scan works through a list gathered before the events run, so an entry may die halfway
// through. It has to be checked again before it is used.
TEST_F(CreatureDetectionTest, AScanSkipsWhatItsOwnEventsDestroyed) {
    CreatureAiSystem* self = Creature({30.f, 0.f, 30.f}, 1, {}, [](CreatureAiSystem& s) { s.otherTargetsHostile = 1; });
    // A neutral player raises the event but is not classified itself, so a change of targetType
    // could come only from the other object.
    self->tagRelations[0].relation = 1;
    // Made before the other object so that it comes first in the overlap order; its event then
    // runs while the other is still waiting its turn.
    Thing(T::PlayerTag, {34.f, 0.f, 30.f}, "Player");
    engine::GameObject* later = Thing(T::OtherTargetTag, {26.f, 0.f, 30.f}, "Later");
    self->onPlayerDetectedEvent.AddListener([&] { engine::Object::DestroyImmediate(later); });
    self->targetType = Untouched;
    self->detection->PeriodicScan();
    EXPECT_EQ(self->targetType, Untouched);
    EXPECT_EQ(self->threat.get(), nullptr);
}

TEST_F(CreatureDetectionTest, SightEngagesWithinHalfTheFieldOfViewWhateverTheRayMeetsFirst) {
    struct Case {
        const char* what;
        engine::Vector3 parked;
        bool blocker; // a hostile object between the eyes and the parked one
        bool engaged;
    };
    // The creature looks along +z, so (38, 30) lies exactly 90 degrees to the side and is refused:
    // the limit itself is outside. Moving it 0.3 forward gives about 87.9 degrees, which is
    // inside.
    const std::vector<Case> cases{
        {"straight ahead", {30.f, 0.f, 38.f}, false, true},
        {"at exactly half the field of view", {38.f, 0.f, 30.f}, false, false},
        {"just inside half the field of view", {38.f, 0.f, 30.3f}, false, true},
        {"behind another hostile object", {30.f, 0.f, 40.f}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Runtime::Reset();
        BuildWorld();
        CreatureAiSystem* self = Creature({30.f, 0.f, 30.f}, 1, {}, [](CreatureAiSystem& s) {
            s.behaviourKind = BehaviourKind::Aggressive;
            s.detectionMode = 1;
            s.targetSelection = 1;
            s.otherTargetsHostile = 1;
        });
        engine::GameObject* parked = Thing(T::PlayerTag, c.parked, "Parked");
        engine::GameObject* front = c.blocker ? Thing(T::OtherTargetTag, {30.f, 0.f, 35.f}, "Front") : nullptr;
        // In this detection mode the object is only parked in detectedTargets; the engagement
        // waits for CheckLineOfSight, so the two calls have to come in this order.
        self->detection->EvaluateDetectedObject(parked);
        ASSERT_EQ(self->detectedTargets.size(), 1u);
        // A creature with a parked target may not be culled.
        EXPECT_EQ(self->cullingAllowed, 0);
        self->detection->CheckLineOfSight();
        // With a blocker, the target is what the ray met first and not the parked object.
        engine::Transform* expected = !c.engaged ? nullptr : front ? front->transform() : parked->transform();
        EXPECT_EQ(self->currentTarget.get(), expected);
        EXPECT_EQ(self->combatState, c.engaged ? 1 : 0);
        if (front) EXPECT_EQ(self->targetType, TargetType::TargetObject);
    }
}

TEST_F(CreatureDetectionTest, RandomSelectionPicksAtRandomOneSecondLater) {
    std::set<std::string> picks;
    for (int32_t seed = 1; seed <= 12; ++seed) {
        engine::Runtime::Reset();
        BuildWorld();
        // Seeded before the spawns, as the set-up draws random values too; each round is then
        // repeatable from here on.
        engine::Random::InitState(seed);
        // This creature is 4 units from the searcher and the other is 8, so a nearest pick would
        // give A on every seed.
        CreatureAiSystem* a = Creature({34.f, 0.f, 30.f}, 5);
        Creature({30.f, 0.f, 38.f}, 5);
        // Renamed so that the two can be told apart in the set of picks.
        a->gameObject()->setName("A");
        CreatureAiSystem* self = Creature({30.f, 0.f, 30.f}, 1, {{5, 0}}, [](CreatureAiSystem& s) {
            s.behaviourKind = BehaviourKind::Aggressive;
            s.targetSelection = 2;
            s.scanEnabled = false;
        });
        Step();
        // Set again after the first frame, so that periodic scans stay out of the way whatever the
        // start did to the flag.
        self->scanEnabled = false;
        self->detection->EvaluateDetectedObject(a->gameObject());
        // The immediate search takes the nearest; the pick comes with the named calls.
        ASSERT_EQ(self->currentTarget.get(), a->transform());
        // The 56 frames and the 6 after them add up to 62, about 1.03 s at 60 frames a second,
        // which puts the one-second call between the two checks.
        Step(56); // 0.93 s: armed, not yet searched
        EXPECT_TRUE(self->detection->randomTargetPending);
        Step(6);
        EXPECT_FALSE(self->detection->randomTargetPending);
        ASSERT_TRUE(self->currentTarget);
        picks.insert(self->currentTarget->gameObject()->name());
    }
    // Both names have to turn up over the twelve seeds, which a nearest pick could not bring
    // about.
    EXPECT_EQ(picks.size(), 2u);
}

} // namespace
