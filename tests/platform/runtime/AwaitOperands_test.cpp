// Operands of co_await that own something (a shared operation, a predicate holding one) are
// released exactly once, whether they are temporaries or named locals.
#include "tests/support/EngineTest.h"

using namespace engine;
using lh::test::EventLog;

namespace {

struct Awaiter : MonoBehaviour {
    Coroutine Temporary() {
        co_await SceneManager::LoadSceneAsync("extra", LoadSceneMode::Additive);
        EventLog::Add("temporary done");
    }
    Coroutine Named() {
        auto op = SceneManager::LoadSceneAsync("other", LoadSceneMode::Additive);
        co_await op;
        auto done = [op] { return op->isDone(); };
        co_await WaitUntil{done};
        co_await WaitWhile{[&op] { return !op->isDone(); }};
        EventLog::Add("named done " + std::to_string(op.use_count()));
    }
};

class AwaitOperands : public lh::test::EngineTest {};

TEST_F(AwaitOperands, OwnedOperandsAreReleasedOnce) {
    SceneRegistry::Register("boot", [](Scene&) {});
    SceneRegistry::Register("extra", [](Scene&) { GameObject::Create("e"); });
    SceneRegistry::Register("other", [](Scene&) { GameObject::Create("o"); });
    Runtime::Boot("boot");
    auto* a = GameObject::Create("a")->AddComponent<Awaiter>();
    a->StartCoroutine(a->Temporary());
    a->StartCoroutine(a->Named());
    StepUntil([] { return EventLog::Lines().size() == 2; }, 50);
    // The local and the predicate's copy hold it; nothing else.
    EXPECT_EQ(EventLog::Joined(" | "), "temporary done | named done 2");
}

} // namespace
