// The additive scene slot: load and unload as awaited routines, the settle wait after an unload,
// a failed load, an unload with nothing held, and a second load replacing the first.
#include "hub/AdditiveSceneSlot.h"

#include <string>

#include "platform/runtime/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LocalContent.h"

namespace lh::test {
namespace {

using engine::GameObject;

// Awaits the slot as a screen does, noting when each step returned.
class SlotUser : public engine::MonoBehaviour {
public:
    // A coroutine that only records; the assertions stay in the test bodies, which step frames and
    // read the fields below.
    engine::Coroutine LoadThenUnload(engine::Ref<AdditiveSceneSlot> slot, std::string key) {
        co_await slot->LoadRoutine(key);
        loadedAt = engine::Time::time();
        // Both values must be read before the unload starts, because a finished unload empties the
        // slot. The kept handle lets a test watch for the moment it turns invalid.
        hadScene = slot->HasScene();
        handle = slot->Scene();
        co_await slot->UnloadRoutine();
        unloadedAt = engine::Time::time();
    }
    // Negative means the step has not been reached, so tests wait for a value of at least 0
    // instead of keeping separate flags.
    float loadedAt = -1.f, unloadedAt = -1.f;
    bool hadScene = false;
    std::shared_ptr<engine::SceneLoadOperation> handle;
};

class SlotTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::ContentSystem::ResetForTests();
        engine::SceneRegistry::Register("Hub", [](engine::Scene&) { GameObject::Create("HubRoot"); });
        engine::SceneManager::LoadScene("Hub");
        // One frame lets the hub load take effect before the host object is made.
        Step();
        // Only these two keys can be loaded; a key outside the list serves as the failing load. A
        // loaded scene is recognised by its root object, such as CountingRoot for Counting.
        content = std::make_unique<LocalContent>(std::vector<std::string>{"Counting", "Letters"});
        GameObject* host = GameObject::Create("Host");
        slot = host->AddComponent<AdditiveSceneSlot>();
        user = host->AddComponent<SlotUser>();
    }
    void TearDown() override {
        engine::ContentSystem::ResetForTests();
        EngineTest::TearDown();
    }

    std::unique_ptr<LocalContent> content;
    AdditiveSceneSlot* slot = nullptr;
    SlotUser* user = nullptr;
};

TEST_F(SlotTest, UnloadRightAfterLoadResumesTheCallerHalfASecondAfterTheUnloadCompleted) {
    user->StartCoroutine(user->LoadThenUnload(slot, "Counting"));
    ASSERT_TRUE(StepUntil([&] { return user->loadedAt >= 0.f; }));
    EXPECT_TRUE(user->hadScene);
    ASSERT_TRUE(user->handle);

    // The unload's completion releases the load handle.
    ASSERT_TRUE(StepUntil([&] { return !user->handle->IsValid(); }));
    // Taken on the frame where the handle is first seen invalid, so the settle wait is measured
    // from the end of the unload, not from its request.
    const float goneAt = engine::Time::time();
    EXPECT_FALSE(GameObject::Find("CountingRoot"));
    EXPECT_TRUE(GameObject::Find("HubRoot"));
    // The scene is already gone but the caller has not resumed, which shows that the wait follows
    // the unload.
    EXPECT_LT(user->unloadedAt, 0.f);
    ASSERT_TRUE(StepUntil([&] { return user->unloadedAt >= 0.f; }));
    EXPECT_GE(user->unloadedAt - goneAt, AdditiveSceneSlot::SettleSeconds - 1e-4f);
    // Frames are discrete, so the resume may come up to two and a half frames after the exact
    // settle time; the lower bound only forgives rounding.
    EXPECT_LT(user->unloadedAt - goneAt, AdditiveSceneSlot::SettleSeconds + 2.5f * kFrame);
    EXPECT_FALSE(slot->HasScene()); // a finished unload empties the slot
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(SlotTest, AFailedLoadLeavesTheSlotEmptyAndSaysSoAndAnUnloadThenOnlyWarnsAndSettles) {
    user->StartCoroutine(user->LoadThenUnload(slot, "NoSuchScene"));
    ASSERT_TRUE(StepUntil([&] { return user->loadedAt >= 0.f; }));
    EXPECT_FALSE(user->hadScene);
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, std::string(AdditiveSceneSlot::LoadFailedMessage) + "NoSuchScene"));

    // With no scene to unload there is no handle to watch, so the wait is counted from the return
    // of the load.
    const float from = user->loadedAt;
    ASSERT_TRUE(StepUntil([&] { return user->unloadedAt >= 0.f; }));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, AdditiveSceneSlot::NothingToUnloadMessage));
    EXPECT_GE(user->unloadedAt - from, AdditiveSceneSlot::SettleSeconds - 1e-4f);
    EXPECT_TRUE(GameObject::Find("HubRoot"));
}

TEST_F(SlotTest, ASecondLoadReplacesTheFirstSoOnlyTheSecondSceneCanBeUnloaded) {
    slot->StartCoroutine(slot->LoadRoutine("Counting"));
    ASSERT_TRUE(StepUntil([] { return GameObject::Find("CountingRoot") != nullptr; }));
    // The root shows that the scene is up, not that the routine has resumed; two more frames let
    // it finish before the slot is used again.
    Step(2);
    slot->StartCoroutine(slot->LoadRoutine("Letters"));
    ASSERT_TRUE(StepUntil([] { return GameObject::Find("LettersRoot") != nullptr; }));
    Step(2);
    slot->StartCoroutine(slot->UnloadRoutine());
    ASSERT_TRUE(StepUntil([] { return !GameObject::Find("LettersRoot"); }));
    // The slot holds one scene, so Counting stays loaded once Letters has taken its place.
    EXPECT_TRUE(GameObject::Find("CountingRoot"));
}

} // namespace
} // namespace lh::test
