// Async and additive scene loads: progress held at 0.9, activation, unload and coroutine waits.
#include "platform/runtime/ResetWithRuntime.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using lh::test::EventLog;

namespace {

// Drives scene loads through the frame loop. The fixture registers its scene builders and boots a
// scene whose runner object carries this behaviour, and a test then either starts its coroutine or
// calls the scene manager itself, stepping frames until an operation is done. Results are read
// from the shared event log, where the coroutine and the witness objects write in the order things
// happen, and from the manager's scene count and active scene.
struct Loader : MonoBehaviour {
    std::shared_ptr<AsyncOperation> op;
    Coroutine Load(std::string name, LoadSceneMode mode) {
        op = SceneManager::LoadSceneAsync(name, mode);
        // Has to be cleared before the first wait, or the load could activate before the hold is
        // observed. The name must be a registered one: for an unknown name the call above returns
        // null.
        op->allowSceneActivation = false;
        while (op->progress() < 0.9f) co_await NextFrame{};
        EventLog::Add("held at 0.9");
        // Two more frames pass with the load at 0.9, which shows that it is held and not just one
        // frame short of done.
        co_await NextFrame{};
        co_await NextFrame{};
        EventLog::Add(std::string("still held, done=") + (op->isDone() ? "yes" : "no"));
        op->allowSceneActivation = true;
        // Resumes once the operation has finished, so the active scene named in the next line is
        // the new one.
        co_await op;
        EventLog::Add("loaded " + SceneManager::GetActiveScene().name());
    }
};

// Writes its wake-up and its end, numbered by wake-up.
struct Witness : MonoBehaviour {
    static inline int woken = 0;
    // A runtime reset puts woken back to 0, so the next witness is number 1 again.
    static inline ResetWithRuntime wokenReset_{woken};
    int number = 0;
    void Awake() override { EventLog::Add("awake " + std::to_string(number = ++woken)); }
    void OnDestroy() override { EventLog::Add("destroy " + std::to_string(number)); }
};

class SceneLoads : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneRegistry::Register("boot", [](Scene&) {
            auto* root = GameObject::Create("runner");
            root->AddComponent<Loader>();
            // A Single load destroys the old scene's objects. Without this the runner would go
            // too, and its coroutine would never log "loaded".
            Object::DontDestroyOnLoad(root);
        });
        SceneRegistry::Register("hub", [](Scene&) { GameObject::Create("hub object"); });
        SceneRegistry::Register("extra", [](Scene&) { GameObject::Create("extra object"); });
        SceneRegistry::Register("witnessed", [](Scene&) { GameObject::Create("witness")->AddComponent<Witness>(); });
        // Comes after the registrations, because the boot scene is looked up by name.
        Runtime::Boot("boot");
    }
};

TEST_F(SceneLoads, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    auto* loader = FindObjectOfType<Loader>();
    loader->StartCoroutine(loader->Load("hub", LoadSceneMode::Single));
    // The coroutine logs three lines in all; 20 frames is the limit if it stalls.
    StepUntil([&] { return EventLog::Lines().size() >= 3; }, 20);
    EXPECT_EQ(EventLog::Joined(" | "), "held at 0.9 | still held, done=no | loaded hub");
    EXPECT_TRUE(loader->op->isDone());
    EXPECT_FLOAT_EQ(loader->op->progress(), 1.f);
    EXPECT_NE(GameObject::Find("hub object"), nullptr);
    EXPECT_NE(GameObject::Find("runner"), nullptr); // the persistent root survived
}

TEST_F(SceneLoads, AdditiveLoadAndUnload) {
    auto op = SceneManager::LoadSceneAsync("extra", LoadSceneMode::Additive);
    StepUntil([&] { return op->isDone(); }, 10);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "boot");
    Scene extra = SceneManager::GetSceneByName("extra");
    EXPECT_EQ(extra.rootCount(), 1);
    auto un = SceneManager::UnloadSceneAsync("extra");
    StepUntil([&] { return un->isDone(); }, 10);
    EXPECT_EQ(GameObject::Find("extra object"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    // The only loaded scene cannot be unloaded.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("boot"), nullptr);
}

// Registries keyed by object name (level sets) rely on the old object's end coming first.
TEST_F(SceneLoads, ASingleLoadEndsTheOldScenesObjectsBeforeTheNewOnesWake) {
    SceneManager::LoadScene("witnessed");
    Step();
    // Loading the active scene's own name still replaces it: witness 1 is destroyed, then a second
    // one wakes as number 2.
    SceneManager::LoadScene("witnessed");
    Step();
    EXPECT_EQ(EventLog::Joined(" | "), "awake 1 | destroy 1 | awake 2");
}

TEST_F(SceneLoads, UnknownSceneIsReportedAndNothingChanges) {
    EXPECT_EQ(SceneManager::LoadSceneAsync("nowhere"), nullptr);
    SceneManager::LoadScene("nowhere");
    Step();
    EXPECT_TRUE(log.Contains(LogType::Error, "nowhere"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "boot");
}

TEST_F(SceneLoads, OneOperationAtATime) {
    auto a = SceneManager::LoadSceneAsync("hub", LoadSceneMode::Additive);
    // Held before any frame runs, so a stays at the front of the queue and b cannot begin.
    a->allowSceneActivation = false;
    auto b = SceneManager::LoadSceneAsync("extra", LoadSceneMode::Additive);
    Step(5);
    EXPECT_FLOAT_EQ(a->progress(), 0.9f);
    EXPECT_FLOAT_EQ(b->progress(), 0.f); // queued behind the held load
    a->allowSceneActivation = true;
    StepUntil([&] { return b->isDone(); }, 10);
    EXPECT_TRUE(a->isDone());
    // Both loads are additive, so boot, hub and extra are all loaded.
    EXPECT_EQ(SceneManager::sceneCount(), 3);
}

} // namespace
