// Pools of reusable objects: filling, names and order, release and reuse, inactive prefabs,
// ReleaseAfter, spawning forms, and holders that die with their scene.
#include <string>
#include <vector>

#include "exercises/PoolCloneSeparator.h"
#include "lessons/PersistentHolder.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "tests/support/EngineTest.h"

namespace lh::test {
namespace {

using engine::GameObject;
using engine::Vector3;

// Checks how pooled clones are made, handed out, returned and replaced when their scene goes.
// PersistentHolder::For gives the holder of a prefab, whose queue is filled with PoolSize clones
// when it runs empty. Get takes the front clone and leaves it inactive under the holder, while the
// Spawn forms also place it or switch it on. Release puts a clone at the back of the queue.
// PooledPrefab builds the prefabs for the tests, and the fixture loads an empty scene first, so
// that a holder has a scene to die with.
std::shared_ptr<engine::Prefab> PooledPrefab(std::string name, int size, bool active = true, bool persistent = false) {
    // Captures by value, because the builder runs when clones are made, long after this function
    // has returned.
    return std::make_shared<engine::Prefab>(std::move(name), [=](GameObject& root) {
        auto* pooled = root.AddComponent<PooledObject>();
        pooled->PoolSize = size;
        pooled->Persistent = persistent;
        // A scale other than one lets a test notice when changing parents loses the prefab's own
        // scale.
        root.transform()->setLocalScale({2, 2, 2});
        if (!active) root.SetActive(false);
    });
}

class PoolsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The scenes are empty; two are needed so that loading B can unload A.
        for (const char* name : {"A", "B"}) engine::SceneRegistry::Register(name, [](engine::Scene&) {});
        engine::SceneManager::LoadScene("A");
        Step();
    }
    // Fixed to the prefab name Bubble. The number is the clone's place in its batch, counted from
    // 0.
    static std::string CloneName(int i) {
        return "Bubble(Clone)" + std::string(PoolCloneSeparator) + std::to_string(i);
    }
    // Counts holders by name across the hierarchy, adding each comparison as 0 or 1, so a
    // duplicate shows up as 2.
    static int Holders(const std::string& prefabName) {
        int n = 0;
        for (GameObject* go : GameObject::AllInHierarchyOrder(true))
            n += go->name() == std::string(PersistentHolder::PoolHolderPrefix) + prefabName;
        return n;
    }
};

TEST_F(PoolsTest, AnEmptyQueueMakesPoolSizeClonesNamedWithTheSeparatorAndHandsThemOutInCreationOrder) {
    auto prefab = PooledPrefab("Bubble", 3);
    PersistentHolder* holder = PersistentHolder::For(prefab);
    EXPECT_EQ(PersistentHolder::For(prefab), holder);
    EXPECT_EQ(holder->gameObject()->name(), "Pool of Bubble");

    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) names.push_back(holder->Get<PooledObject>()->name());
    EXPECT_EQ(names, (std::vector<std::string>{CloneName(0), CloneName(1), CloneName(2)}));
    // Get hands a clone out but neither moves nor activates it: the three are still inactive
    // children of the holder.
    EXPECT_EQ(holder->transform()->childCount(), 3);
    for (engine::Transform* child : holder->transform()->children()) EXPECT_FALSE(child->gameObject()->activeSelf());

    // Empty again: three more.
    EXPECT_EQ(holder->Get<PooledObject>()->name(), CloneName(0));
    // The numbering starts again with the second batch, so the six children carry three names
    // twice, and a name alone doesn't identify a clone.
    EXPECT_EQ(holder->transform()->childCount(), 6);
    // Three were added and one was taken.
    EXPECT_EQ(holder->QueuedCount(), 2);
}

TEST_F(PoolsTest, AReleasedCloneGoesToTheBackOfTheQueueAndComesBack) {
    auto prefab = PooledPrefab("Bubble", 2);
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->setPosition({5, 0, 0});
    auto* first = PersistentHolder::Spawn<PooledObject>(prefab, parent->transform());
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_EQ(first->transform()->parent(), parent->transform());
    // The clone sits at its new parent's position and keeps the prefab's scale of 2.
    EXPECT_EQ(first->transform()->position(), Vector3(5, 0, 0));
    EXPECT_EQ(first->transform()->localScale(), Vector3(2, 2, 2));

    PersistentHolder* holder = PersistentHolder::For(prefab);
    // The spawn made two clones and took one.
    EXPECT_EQ(holder->QueuedCount(), 1);
    first->Release();
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(first->transform()->parent(), holder->transform());
    EXPECT_EQ(holder->QueuedCount(), 2);
    // Clone 1 was waiting already, so it comes before the released clone 0. Taking both empties
    // the queue, and the next spawn makes a new batch.
    EXPECT_EQ(holder->Get<PooledObject>()->name(), CloneName(1));
    EXPECT_EQ(holder->Get<PooledObject>(), first);

    // The position form: activated at the pose, left under the holder.
    auto* placed = PersistentHolder::Spawn<PooledObject>(prefab, Vector3{1, 2, 3}, engine::Quaternion::identity());
    EXPECT_TRUE(placed->gameObject()->activeSelf());
    EXPECT_EQ(placed->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(placed->transform()->parent(), holder->transform());
    // The activate form may leave it off.
    EXPECT_FALSE(PersistentHolder::Spawn<PooledObject>(prefab, false)->gameObject()->activeSelf());
}

TEST_F(PoolsTest, AnInactivePrefabsClonesAreQueuedAndHandedOut) {
    auto prefab = PooledPrefab("Bubble", 2, false);
    PersistentHolder* holder = PersistentHolder::For(prefab);
    PooledObject* clone = holder->Get<PooledObject>();
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->name(), CloneName(0));
    EXPECT_EQ(holder->QueuedCount(), 1);
    auto* spawned = PersistentHolder::Spawn<PooledObject>(prefab, true);
    ASSERT_TRUE(spawned);
    // Spawn has to switch the clone on itself, since the prefab is inactive.
    EXPECT_TRUE(spawned->gameObject()->activeInHierarchy());
    spawned->Release();
    // Of the two clones, the one taken by Get is still out, so one waits and not two.
    EXPECT_EQ(holder->QueuedCount(), 1);
}

TEST_F(PoolsTest, ReleaseAfterParksTheCloneUnderItsOwnHolderAndReleasesItLater) {
    auto prefab = PooledPrefab("Bubble", 2);
    GameObject* parent = GameObject::Create("Parent");
    auto* clone = PersistentHolder::Spawn<PooledObject>(prefab, parent->transform());
    PersistentHolder* holder = PersistentHolder::For(prefab);
    clone->ReleaseAfter(0.2f);
    // The move to the holder comes at once and the release later; until then the clone stays
    // active, no longer depending on the parent it was spawned under.
    EXPECT_EQ(clone->transform()->parent(), holder->transform());
    EXPECT_TRUE(clone->gameObject()->activeSelf());
    EXPECT_EQ(Holders("Bubble"), 1);
    // A holder with the clone's name would mean that the clone had been taken for a prefab of its
    // own.
    EXPECT_EQ(Holders("Bubble(Clone)" + std::string(PoolCloneSeparator) + "0"), 0);
    Step(30); // half a second
    EXPECT_FALSE(clone->gameObject()->activeSelf());
    EXPECT_EQ(holder->QueuedCount(), 2);
}

TEST_F(PoolsTest, AfterItsSceneUnloadsAPoolHandsOutLiveClonesFromANewHolderUnlessPersistent) {
    auto prefab = PooledPrefab("Bubble", 2);
    auto kept = PooledPrefab("Spark", 2, true, true);
    // Ref turns false once its object is destroyed, which a raw pointer couldn't show after the
    // scene change.
    engine::Ref<PersistentHolder> first = PersistentHolder::For(prefab);
    engine::Ref<PersistentHolder> keptHolder = PersistentHolder::For(kept);
    // Fills both queues, so the old pool has leftover clones that must not turn up after the
    // change of scene.
    first->Get<PooledObject>();
    keptHolder->Get<PooledObject>();

    engine::SceneManager::LoadScene("B");
    Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(keptHolder);
    EXPECT_EQ(PersistentHolder::For(kept), keptHolder.get());

    PersistentHolder* second = PersistentHolder::For(prefab);
    ASSERT_TRUE(second);
    PooledObject* clone = second->Get<PooledObject>();
    ASSERT_TRUE(clone);
    EXPECT_TRUE(clone->IsAlive());
    // The new clone must point to the new holder, or Release would send it to the destroyed one.
    EXPECT_EQ(clone->Holder.get(), second);

    // Forgotten holders are made again.
    PersistentHolder::ResetCache();
    EXPECT_NE(PersistentHolder::For(kept), keptHolder.get());
}

TEST_F(PoolsTest, ADestroyedCloneInTheQueueIsNeverHandedOut) {
    auto prefab = PooledPrefab("Bubble", 2);
    PersistentHolder* holder = PersistentHolder::For(prefab);
    PooledObject* first = holder->Get<PooledObject>();
    // Get leaves the clone inactive, so it is switched on to go through Release like one in use.
    first->gameObject()->SetActive(true);
    first->Release();
    // Queue: #1, #0. Destroy #1 where it waits.
    for (engine::Transform* child : holder->transform()->children())
        if (child->name() == CloneName(1)) {
            // Destroyed at once and without a frame step, so the queue still holds the dead entry
            // when Get runs. The break is needed because the destruction changes the child list
            // being walked.
            GameObject::DestroyImmediate(child->gameObject());
            break;
        }
    // The dead clone 1 is at the front and is skipped, which brings up clone 0.
    EXPECT_EQ(holder->Get<PooledObject>(), first);
}

} // namespace
} // namespace lh::test
