// Scenes made by a builder that is not in the build list (content scenes use them).
#include "tests/support/EngineTest.h"

namespace lh::test {
namespace {

using engine::GameObject;
using engine::SceneManager;

// Loads scenes from a builder handed over with the call rather than registered under a name. One
// test follows such a load from its pending operation to a built scene sitting beside the active
// one; the other passes arguments that must be refused.
class SceneFromBuilder : public EngineTest {};

TEST_F(SceneFromBuilder, BuildsANamedSceneAdditivelyAndWakesItAfterTheBuild) {
    engine::SceneRegistry::Register("Hub", [](engine::Scene&) { GameObject::Create("HubRoot"); });
    SceneManager::LoadScene("Hub");
    Step();
    engine::Scene built;
    // The lambda writes to built by reference, so that local has to outlive the load; the wait for
    // isDone below sees to it.
    auto op = SceneManager::LoadSceneFromBuilder("Extra", [&](engine::Scene& s) {
        built = s;
        GameObject::Create("A");
        GameObject::Create("B", GameObject::Find("A")->transform());
    });
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    ASSERT_TRUE(StepUntil([&] { return op->isDone(); }, 10));
    EXPECT_EQ(built.name(), "Extra");
    EXPECT_EQ(built.buildIndex(), -1);
    // B is parented to A, so only A counts as a root.
    EXPECT_EQ(built.rootCount(), 1);
    EXPECT_EQ(GameObject::Find("B")->scene(), built);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Hub");
    EXPECT_TRUE(GameObject::Find("HubRoot"));
    EXPECT_EQ(SceneManager::GetSceneByName("Extra"), built);
}

TEST_F(SceneFromBuilder, NeedsANameAndABuilder) {
    EXPECT_FALSE(SceneManager::LoadSceneFromBuilder("", [](engine::Scene&) {}));
    EXPECT_FALSE(SceneManager::LoadSceneFromBuilder("X", nullptr));
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
}

} // namespace
} // namespace lh::test
