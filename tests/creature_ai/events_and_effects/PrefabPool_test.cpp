// The prefab pool: instance names and numbers, reuse in last-in-first-out order, pools by prefab
// identity, instances destroyed behind its back, preloading, lifetimes, and double despawns.
#include "tests/support/EngineTest.h"

#include <memory>
#include <string>

#include "creature_ai/events_and_effects/PoolLifetime.h"
#include "creature_ai/events_and_effects/PooledObject.h"
#include "creature_ai/events_and_effects/PrefabPool.h"
#include "creature_ai/events_and_effects/TimedDespawn.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using lh::creatures::PoolLifetime;
using lh::creatures::PrefabPool;

// Exercises the static prefab pool through its spawn, despawn and preload calls and looks into its
// pool map to see what is kept. Spawning takes the instance returned last, or makes a new numbered
// one when none is left; despawning deactivates an instance and keeps it for the next spawn.
// Lifetime components return their own instance through the same pool once their time is up. The
// map is shared static state keyed by prefab address, so the fixture gives each test a prefab of
// its own and the runtime reset empties the map.
class PrefabPoolTest : public lh::test::EngineTest {
protected:
    std::shared_ptr<engine::Prefab> spark = std::make_shared<engine::Prefab>("Spark", nullptr);
    const Vector3 at{1.f, 2.f, 3.f};
    const Quaternion turned = Quaternion::Euler(0.f, 90.f, 0.f);

    GameObject* Spawn() { return PrefabPool::Spawn(spark, at, turned); }
    // Looks the pool up with at, so a spawn or preload of the prefab has to come first; without
    // one there is no entry to find.
    size_t Kept() { return PrefabPool::pools.at(spark.get())->inactiveInstances.size(); }
};

TEST_F(PrefabPoolTest, NewInstancesAreNumberedFromOneAndReusedLastInFirstOut) {
    GameObject* first = Spawn();
    GameObject* second = Spawn();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->name(), "Spark (1)");
    EXPECT_EQ(second->name(), "Spark (2)");
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform()->position(), at);

    // The kept instances are now first, second from bottom to top. The next spawns therefore give
    // second, then first, and the third finds nothing left and makes number 3.
    PrefabPool::Despawn(first);
    PrefabPool::Despawn(second);
    EXPECT_FALSE(first->activeSelf());
    const Vector3 elsewhere{-4.f, 0.f, 8.f};
    GameObject* again = PrefabPool::Spawn(spark, elsewhere, Quaternion::identity());
    EXPECT_EQ(again, second); // the last one returned
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->name(), "Spark (2)");
    EXPECT_EQ(again->transform()->position(), elsewhere);
    EXPECT_EQ(Spawn(), first);
    EXPECT_EQ(Spawn()->name(), "Spark (3)"); // numbers only grow
}

TEST_F(PrefabPoolTest, PrefabsWithTheSameNameHaveTheirOwnPools) {
    // Same name, different object: the pool is found by the prefab's address, so both prefabs
    // start counting at 1 and never exchange instances.
    auto twin = std::make_shared<engine::Prefab>("Spark", nullptr);
    GameObject* a = Spawn();
    GameObject* b = PrefabPool::Spawn(twin, at, turned);
    EXPECT_EQ(a->name(), "Spark (1)");
    EXPECT_EQ(b->name(), "Spark (1)");
    PrefabPool::Despawn(a);
    EXPECT_NE(PrefabPool::Spawn(twin, at, turned), a);
}

TEST_F(PrefabPoolTest, ADestroyedInstanceOnTopIsSkippedByBothSpawns) {
    for (bool withLifetime : {false, true}) {
        SCOPED_TRACE(withLifetime ? "SpawnWithLifetime" : "Spawn");
        GameObject* kept = Spawn();
        GameObject* doomed = Spawn();
        PrefabPool::Despawn(kept);
        PrefabPool::Despawn(doomed);
        // Destroys at once rather than at the end of the frame, so the dead entry is already on
        // top of the kept ones when the next spawn looks.
        engine::Object::DestroyImmediate(doomed);
        GameObject* got = withLifetime ? PrefabPool::SpawnWithLifetime(spark, at, turned, 7.f) : Spawn();
        ASSERT_TRUE(engine::IsAlive(got));
        EXPECT_EQ(got, kept);
        EXPECT_TRUE(got->activeSelf());
        if (withLifetime) { EXPECT_EQ(got->GetComponent<PoolLifetime>()->lifetime, 7.f); }
        // Puts the survivor back for the second round, where it is again the instance named kept
        // and only the doomed one has to be newly made.
        PrefabPool::Despawn(got);
    }
}

TEST_F(PrefabPoolTest, PreloadLeavesInactiveInstancesWithTheLastOnTop) {
    PrefabPool::Preload(spark, 5);
    EXPECT_EQ(Kept(), 5u);
    for (const auto& instance : PrefabPool::pools.at(spark.get())->inactiveInstances)
        EXPECT_FALSE(instance->activeSelf());
    // Preloaded instances take numbers 1 to 5 and the last one made lies on top, so the first
    // spawn gives number 5 rather than 1.
    EXPECT_EQ(Spawn()->name(), "Spark (5)");

    auto lone = std::make_shared<engine::Prefab>("Lone", nullptr);
    PrefabPool::Preload(lone, 0); // only the pool
    EXPECT_TRUE(PrefabPool::pools.at(lone.get())->inactiveInstances.empty());
}

TEST_F(PrefabPoolTest, ALifetimeReturnsTheInstanceAndStaysForLaterPlainSpawns) {
    GameObject* flash = PrefabPool::SpawnWithLifetime(spark, at, turned, 0.5f);
    Step(20, 0.02f); // 0.4 s
    EXPECT_TRUE(flash->activeSelf());
    Step(10, 0.02f); // past 0.5 s
    EXPECT_FALSE(flash->activeSelf());
    EXPECT_EQ(Kept(), 1u);

    // Despawning does not remove the lifetime component, so an instance that once had a lifetime
    // ends by itself again even after a plain spawn, here within another 0.6 s.
    EXPECT_EQ(Spawn(), flash); // a plain spawn: the timer kept its last lifetime and counts from zero
    EXPECT_EQ(flash->GetComponent<PoolLifetime>()->lifetime, 0.5f);
    EXPECT_EQ(flash->GetComponent<PoolLifetime>()->elapsed, 0.f);
    Step(30, 0.02f);
    EXPECT_FALSE(flash->activeSelf());
}

TEST_F(PrefabPoolTest, ATimedDespawnReturnsItsInstanceToo) {
    GameObject* puff = Spawn();
    puff->AddComponent<lh::creatures::TimedDespawn>()->lifetime = 0.1f;
    Step(10, 0.02f);
    EXPECT_FALSE(puff->activeSelf());
    // One kept instance shows that the timer handed the object to the pool instead of destroying
    // it.
    EXPECT_EQ(Kept(), 1u);
}

TEST_F(PrefabPoolTest, ADoubleDespawnKeepsTheInstanceOnce) {
    GameObject* shard = Spawn();
    PrefabPool::Despawn(shard);
    // If this second call stored the shard again, the two spawns below would both receive the same
    // object.
    PrefabPool::Despawn(shard);
    EXPECT_EQ(Kept(), 1u);
    GameObject* one = Spawn();
    GameObject* other = Spawn();
    EXPECT_EQ(one, shard);
    EXPECT_NE(other, shard);
}

TEST_F(PrefabPoolTest, AnObjectNoPoolMadeIsDestroyedWithALogLine) {
    GameObject* stray = GameObject::Create("Stray");
    // The handle notices when its object is destroyed, which the raw pointer cannot, so the last
    // check must go through it.
    engine::Ref<GameObject> handle(stray);
    PrefabPool::Despawn(stray);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Stray"));
    // Destruction is deferred, so a frame has to pass before the handle turns empty.
    Step();
    EXPECT_FALSE(handle);
}

TEST_F(PrefabPoolTest, ANullPrefabSpawnsNothingAndMakesNoPool) {
    EXPECT_EQ(PrefabPool::Spawn(nullptr, at, turned), nullptr);
    EXPECT_EQ(PrefabPool::SpawnWithLifetime(nullptr, at, turned, 1.f), nullptr);
    PrefabPool::Preload(nullptr, 3);
    EXPECT_TRUE(PrefabPool::pools.empty());
}

TEST_F(PrefabPoolTest, PoolsAreForgottenWithTheRuntime) {
    GameObject* instance = Spawn();
    // A weak reference, taken before the reset because the instance must not be touched
    // afterwards. Its expiry shows that the pool itself is gone and not merely dropped from the
    // map.
    auto pool = instance->GetComponent<lh::creatures::PooledObject>()->pool;
    engine::Runtime::Reset();
    EXPECT_TRUE(PrefabPool::pools.empty());
    EXPECT_TRUE(pool.expired());
}

} // namespace
