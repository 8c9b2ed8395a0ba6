// The companion follows the selection in the user record: spawned under the hub root, replaced
// only on a change, nothing for an unknown id, and warped along with the player.
#include "tests/core/TravelFixture.h"

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshGeometry.h"

namespace {

using lh::CompanionSpawner;
using lh::UserDataStore;

// Changes the selected companion in the user record, raises DataChanged and checks what the
// spawner has put into the scene. The fixture adds a navigation mesh and two code-built prefabs to
// the travel set-up, because companions move with a navigation agent. Spawning happens inside the
// signal, while removal of the previous companion shows one frame later.
class CompanionSpawnerTest : public lh::test::TravelTest {
protected:
    void SetUp() override {
        TravelTest::SetUp();
        // The mesh has to exist before the first companion is spawned, since an agent needs one to
        // stand on.
        geometry.AddFloor(-20, -20, 20, 20);
        ASSERT_TRUE(engine::NavMesh::Build(geometry.vertices(), geometry.triangles()));
        spawner = CompanionSpawner::Instance.get();
        spawner->Companions = {{"cat", Companion("Cat")}, {"dog", Companion("Dog")}};
    }
    void TearDown() override {
        // The mesh is global, so it is cleared to keep it out of the next test.
        engine::NavMesh::Clear();
        TravelTest::TearDown();
    }
    static std::shared_ptr<engine::Prefab> Companion(const char* name) {
        return std::make_shared<engine::Prefab>(name, [](engine::GameObject& go) {
            go.AddComponent<engine::NavMeshAgent>();
            go.AddComponent<lh::CompanionFollower>();
        });
    }
    // Sets the id directly and raises the signal itself. The spawner reacts within the call, so no
    // frame is needed before Spawned is read.
    void Select(const std::string& id) {
        UserDataStore::Data->Profile.Companions.SelectedId = id;
        lh::GameSignals::DataChanged->Raise();
    }

    engine::NavMeshGeometry geometry;
    CompanionSpawner* spawner = nullptr;
};

TEST_F(CompanionSpawnerTest, SpawnsOnAChangeOnlyAndReplacesThePrevious) {
    Select("cat");
    lh::CompanionFollower* cat = spawner->Spawned.get();
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->transform()->parent(), root->transform());
    EXPECT_TRUE(cat->Agent()->enabled());
    Select("cat");
    // The same pointer means that the companion was kept and not spawned again.
    EXPECT_EQ(spawner->Spawned.get(), cat);
    Select("dog");
    // The old companion is gone only after a frame has passed.
    Step();
    EXPECT_EQ(engine::GameObject::Find("Cat(Clone)"), nullptr);
    EXPECT_NE(engine::GameObject::Find("Dog(Clone)"), nullptr);
}

TEST_F(CompanionSpawnerTest, UnknownIdWarnsAndSpawnsNothing) {
    Select("dragon");
    EXPECT_EQ(spawner->Spawned.get(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "No companion is configured with the id: dragon"));
}

TEST_F(CompanionSpawnerTest, ArrivalPutsTheCompanionTwoUnitsAlongZ) {
    Select("cat");
    lh::SceneTransitionHub::LoadSceneAt(1, {3.f, 0.f, 1.f}, engine::Quaternion::identity());
    ASSERT_TRUE(StepUntil([] { return !lh::SceneTransitionHub::IsLoading; }));
    const engine::Vector3 at = spawner->Spawned->transform()->position();
    EXPECT_NEAR(at.x, 3.f, 0.05f);
    // The player arrives at z = 1 and the companion two units further, at 3; the tolerance allows
    // for placement on the mesh.
    EXPECT_NEAR(at.z, 3.f, 0.05f);
}

TEST_F(CompanionSpawnerTest, WarpWithoutACompanionOrWithItsAgentOffDoesNothing) {
    spawner->WarpCompanion({1.f, 0.f, 1.f}); // none yet
    Select("cat");
    lh::CompanionFollower* cat = spawner->Spawned.get();
    const engine::Vector3 before = cat->transform()->position();
    // With its agent off the companion must stay exactly where it was, hence the comparison
    // without tolerance.
    cat->Agent()->setEnabled(false);
    spawner->WarpCompanion({5.f, 0.f, 5.f});
    EXPECT_EQ(cat->transform()->position(), before);
}

} // namespace
