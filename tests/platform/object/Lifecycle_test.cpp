// Order of the engine messages across frames, activation and destruction.
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/ui/RectTransform.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LifecycleRecorder.h"

using namespace engine;
using lh::test::EventLog;

namespace {

using Recorder = lh::test::LifecycleRecorder;

// Records only start-up and teardown, to keep frame logs short.
struct Quiet : MonoBehaviour {
    // OnEnable and the per-frame messages are not logged, so in the expected strings Awake is
    // followed directly by Start or OnDisable.
    void Awake() override { EventLog::Add(name() + ".Awake"); }
    void Start() override { EventLog::Add(name() + ".Start"); }
    void OnDisable() override { EventLog::Add(name() + ".OnDisable"); }
    void OnDestroy() override { EventLog::Add(name() + ".OnDestroy"); }
};

class Lifecycle : public lh::test::EngineTest {};

TEST_F(Lifecycle, AddComponentWakesAtOnceAndStartsBeforeTheFirstUpdate) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    // No frame has run yet: both messages come from inside AddComponent, because the object is
    // active.
    EXPECT_EQ(EventLog::Joined(), "a.Awake a.OnEnable");
    EventLog::Clear();
    Step();
    EXPECT_EQ(EventLog::Joined(), "a.Start a.Update a.LateUpdate");
    EventLog::Clear();
    Step();
    EXPECT_EQ(EventLog::Joined(), "a.Update a.LateUpdate");
}

TEST_F(Lifecycle, InactiveObjectWakesAtFirstActivation) {
    auto* go = GameObject::Create("a");
    // Deactivated before the component is added, which holds Awake back. A frame passing does not
    // bring it on; only the activation does.
    go->SetActive(false);
    go->AddComponent<Recorder>();
    Step();
    EXPECT_EQ(EventLog::Joined(), "");
    go->SetActive(true);
    EXPECT_EQ(EventLog::Joined(), "a.Awake a.OnEnable");
    go->SetActive(false);
    go->SetActive(true);
    // The log is not cleared in between, so this also shows that Awake runs once: the second
    // activation adds OnEnable only.
    EXPECT_EQ(EventLog::Joined(), "a.Awake a.OnEnable a.OnDisable a.OnEnable");
}

TEST_F(Lifecycle, DisabledBehaviourWakesButStartsOnlyWhenEnabled) {
    auto* go = GameObject::Create("a");
    // The object is inactive while the component is added, so that the component can be disabled
    // before it wakes. On an active object AddComponent would already have logged OnEnable.
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->setEnabled(false);
    go->SetActive(true);
    Step();
    // Awake depends on the object being active, while OnEnable, Start and Update also need the
    // behaviour enabled.
    EXPECT_EQ(EventLog::Joined(), "a.Awake");
    EventLog::Clear();
    r->setEnabled(true);
    Step();
    EXPECT_EQ(EventLog::Joined(), "a.OnEnable a.Start a.Update a.LateUpdate");
}

struct Spawner : MonoBehaviour {
    bool done = false;
    void Update() override {
        // Limits the spawning to the first frame, so the second frame shows only how the existing
        // child behaves.
        if (done) return;
        done = true;
        GameObject::Create("child")->AddComponent<Recorder>();
        EventLog::Add("spawned");
    }
};

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsBeforeThatFramesLateUpdate) {
    GameObject::Create("s")->AddComponent<Spawner>();
    Step();
    // The child wakes inside AddComponent, before "spawned" is logged. It joins too late for this
    // frame's Update, yet gets Start and LateUpdate in the same frame; its first Update comes in
    // the next one.
    EXPECT_EQ(EventLog::Joined(), "child.Awake child.OnEnable spawned child.Start child.LateUpdate");
    EventLog::Clear();
    Step();
    EXPECT_EQ(EventLog::Joined(), "child.Update child.LateUpdate");
}

struct SelfDestroyer : MonoBehaviour {
    void Update() override {
        // Destroy only schedules the end. The object still reads alive on the next line and gets
        // its LateUpdate in this frame.
        Object::Destroy(gameObject());
        EventLog::Add(std::string("still there: ") + (gameObject()->IsAlive() ? "yes" : "no"));
    }
    void LateUpdate() override { EventLog::Add("late"); }
};

TEST_F(Lifecycle, DestroyIsDeferredPastLateUpdate) {
    auto* go = GameObject::Create("a");
    go->AddComponent<SelfDestroyer>();
    auto* rec = go->AddComponent<Quiet>();
    Ref<GameObject> ref(go);
    Ref<Quiet> recRef(rec);
    // Drops a.Awake, which Quiet logged when it was added.
    EventLog::Clear();
    Step();
    // OnDisable and OnDestroy come after "late", which places the destruction behind the frame's
    // LateUpdate.
    EXPECT_EQ(EventLog::Joined(), "a.Start still there: yes late a.OnDisable a.OnDestroy");
    EXPECT_FALSE(ref);
    EXPECT_FALSE(recRef);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

// As in the engine, handles still read alive inside the callbacks of the object's own destruction.
struct SelfWatcher : MonoBehaviour {
    // Handles to the component itself and to its object, set by the test. Report tests them from
    // inside the callbacks, where both must still read alive.
    Ref<SelfWatcher> self;
    Ref<GameObject> object;
    void Report(const char* when) {
        EventLog::Add(std::string(when) + (self ? " self alive" : " self gone") +
                      (object ? " object alive" : " object gone"));
    }
    void OnDisable() override { Report("OnDisable"); }
    void OnDestroy() override { Report("OnDestroy"); }
};

TEST_F(Lifecycle, HandlesReadAliveInsideTheirOwnOnDisableAndOnDestroy) {
    // Both ways of destroying must log the same. Destroy needs a frame to take effect,
    // DestroyImmediate does not.
    for (bool immediate : {false, true}) {
        EventLog::Clear();
        auto* go = GameObject::Create("a");
        auto* w = go->AddComponent<SelfWatcher>();
        w->self = w;
        w->object = go;
        Ref<SelfWatcher> outside(w);
        if (immediate) {
            Object::DestroyImmediate(go);
        } else {
            Object::Destroy(go);
            Step();
        }
        EXPECT_EQ(EventLog::Joined(), "OnDisable self alive object alive OnDestroy self alive object alive");
        // Once the callbacks are over, a handle held elsewhere reads null.
        EXPECT_FALSE(outside);
    }
}

TEST_F(Lifecycle, DestroyImmediateNullsHandlesAtOnce) {
    auto* go = GameObject::Create("a");
    auto* q = go->AddComponent<Quiet>();
    Ref<Quiet> r(q);
    Object::DestroyImmediate(go);
    EXPECT_FALSE(r);
    EXPECT_EQ(EventLog::Joined(), "a.Awake a.OnDisable a.OnDestroy");
    // Runs a frame after the immediate destruction, so the frame has to cope with an object that
    // went between frames.
    Step();
}

// Handles that have read their objects alive must still see any later destruction, of their own
// object only, and a handle made to an object already destroyed reads null from the start.
TEST_F(Lifecycle, HandlesSeeEachLaterDestructionOfTheirOwnObject) {
    auto* a = GameObject::Create("a")->AddComponent<Quiet>();
    auto* b = GameObject::Create("b")->AddComponent<Quiet>();
    Ref<Quiet> ra(a), rb(b);
    // A handle to a base type made from another handle, not from the raw pointer; it must follow
    // the same object's end.
    Ref<MonoBehaviour> widened(ra);
    // Repeated reads, so that whatever a handle remembers from reading its object alive is in
    // place before the destruction.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ra && rb && widened);
    Ref<Quiet> copied = ra;
    Object::DestroyImmediate(a->gameObject());
    EXPECT_FALSE(ra);
    EXPECT_FALSE(copied);
    EXPECT_FALSE(widened);
    // Destroying a must not disturb a handle to b, although both were read in the same loop.
    EXPECT_EQ(rb.get(), b);
    EXPECT_FALSE(a->IsAlive()); // its memory stays until the frame's end
    EXPECT_TRUE(b->IsAlive());
    // A handle built from the raw pointer after the destruction. This works only before the next
    // Step, while the memory behind a is still held.
    EXPECT_FALSE(Ref<Quiet>(a));
    EXPECT_FALSE(ra); // read again with no destruction in between
    Object::DestroyImmediate(b->gameObject());
    EXPECT_FALSE(rb);
    Step();
}

struct Base : MonoBehaviour {};
struct Derived : Base {};
struct Other : MonoBehaviour {};

// Lookups by type find the first component that is one, in the object's order, through removals
// and a transform replaced in place, however often the same types were asked for before.
TEST_F(Lifecycle, ComponentLookupsFollowTheObjectsComponents) {
    // The components go on in the order Derived, Base, Other. Since a Derived is also a Base, a
    // lookup for Base finds derived first although an exact Base is present.
    auto* go = GameObject::Create("a");
    auto* derived = go->AddComponent<Derived>();
    auto* base = go->AddComponent<Base>();
    auto* other = go->AddComponent<Other>();
    // The second pass asks the same questions again, so that a remembered answer is tested as well
    // as a fresh one.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(go->GetComponent<Base>(), derived);
        EXPECT_EQ(go->GetComponent<Derived>(), derived);
        EXPECT_EQ(go->GetComponent<Other>(), other);
        EXPECT_EQ(go->GetComponents<Base>(), (std::vector<Base*>{derived, base}));
        EXPECT_EQ(go->GetComponent<MonoBehaviour>(), derived);
        // Nothing found yet. The same question is asked again once a RectTransform is there, so
        // this empty answer must not stick.
        EXPECT_EQ(go->GetComponent<RectTransform>(), nullptr);
    }
    // Takes away the first match for Base, so the lookup must move on to base, and the one for
    // Derived must come back empty.
    Object::DestroyImmediate(derived);
    EXPECT_EQ(go->GetComponent<Base>(), base);
    EXPECT_EQ(go->GetComponent<Derived>(), nullptr);
    EXPECT_EQ(go->GetComponent<Other>(), other);
    // Adding a RectTransform puts it in the place of the plain Transform. Lookups for either type
    // must give the new one, and so must transform() on a component that was added before.
    auto* rect = go->AddComponent<RectTransform>();
    EXPECT_EQ(go->GetComponent<RectTransform>(), rect);
    EXPECT_EQ(go->GetComponent<Transform>(), rect);
    EXPECT_EQ(other->transform(), rect);
    // Derived was last looked up with nothing found; a new one must be seen at once.
    auto* again = go->AddComponent<Derived>();
    EXPECT_EQ(go->GetComponent<Derived>(), again);
    Step();
}

struct SpawnAndDestroy : MonoBehaviour {
    bool done = false;
    void Update() override {
        // exchange returns the old value, so the first call sees false and goes on, and later
        // calls return here.
        if (std::exchange(done, true)) return;
        auto* go = GameObject::Create("a");
        go->AddComponent<Quiet>();
        // Destroyed in the same Update that made it. The object has woken but not started; without
        // the pending destruction its Start would come later in this frame.
        Object::Destroy(go);
    }
};

TEST_F(Lifecycle, DestroyedBeforeStartNeverStarts) {
    GameObject::Create("s")->AddComponent<SpawnAndDestroy>();
    Step();
    // A second frame, to show that no Start turns up late.
    Step();
    EXPECT_EQ(EventLog::Joined(), "a.Awake a.OnDisable a.OnDestroy");
}

struct KillsOwnObjectInAwake : MonoBehaviour {
    void Awake() override {
        EventLog::Add("killer.Awake");
        // The object goes while its components are being woken, so the component after this one
        // must be passed over. Quiet never woke, and therefore logs no OnDisable or OnDestroy
        // either.
        Object::DestroyImmediate(gameObject());
    }
};

struct BuildsDoomedObject : MonoBehaviour {};

TEST_F(Lifecycle, DestroyImmediateInsideAwakeStopsTheOthersWaking) {
    // A scene build is needed here: its components wake only after the builder has returned. On an
    // object made outside a build, the first AddComponent would wake the killer and destroy the
    // object before Quiet could be added.
    SceneRegistry::Register("s", [](Scene&) {
        auto* go = GameObject::Create("doomed");
        go->AddComponent<KillsOwnObjectInAwake>();
        go->AddComponent<Quiet>();
    });
    Runtime::Boot("s");
    Step();
    EXPECT_EQ(EventLog::Joined(), "killer.Awake");
}

TEST_F(Lifecycle, ChildrenOfADestroyedParent) {
    auto* parent = GameObject::Create("p");
    parent->AddComponent<Quiet>();
    auto* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Quiet>();
    auto* grandchild = GameObject::Create("g", child->transform());
    grandchild->AddComponent<Quiet>();
    Step();
    EventLog::Clear();
    // A handle to the deepest object, to see the destruction reach the whole subtree.
    Ref<GameObject> g(grandchild);
    Object::Destroy(parent);
    Step();
    // The two passes run in opposite directions: OnDisable goes from the deepest object up to the
    // parent, OnDestroy from the parent down.
    EXPECT_EQ(EventLog::Joined(), "g.OnDisable c.OnDisable p.OnDisable p.OnDestroy c.OnDestroy g.OnDestroy");
    EXPECT_FALSE(g);
    // The three objects were all that the test made, so none may still be counted after the frame.
    EXPECT_EQ(Runtime::liveObjectCount(), 0);
}

struct Thrower : MonoBehaviour {
    void Update() override { throw std::runtime_error("boom in update"); }
};

TEST_F(Lifecycle, AnExceptionIsLoggedAndTheFrameGoesOn) {
    GameObject::Create("t")->AddComponent<Thrower>();
    // Added after the thrower, so its messages would be missing if the exception ended the frame.
    GameObject::Create("a")->AddComponent<Recorder>();
    EventLog::Clear();
    Step();
    EXPECT_TRUE(log.Contains(LogType::Exception, "boom in update"));
    EXPECT_EQ(EventLog::Joined(), "a.Start a.Update a.LateUpdate");
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndStopsUpdates) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Recorder>();
    // Lets Start run now, so that it does not mix with the messages checked below.
    Step();
    EventLog::Clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched by its parent's deactivation; only the state worked out
    // through the hierarchy changes.
    EXPECT_TRUE(child->activeSelf());
    Step();
    EXPECT_EQ(EventLog::Joined(), "c.OnDisable");
    EventLog::Clear();
    // Reparenting under an active parent activates it again.
    child->transform()->SetParent(nullptr);
    EXPECT_TRUE(child->activeInHierarchy());
    Step();
    // No Start here: the child started in the first frame, and enabling it again does not repeat
    // that.
    EXPECT_EQ(EventLog::Joined(), "c.OnEnable c.Update c.LateUpdate");
}

struct Wired : MonoBehaviour {
    int value = 0;
    // Logs the field as Awake sees it, which tells whether the scene set it in time.
    void Awake() override { EventLog::Add(name() + ".Awake value=" + std::to_string(value)); }
    void Start() override { EventLog::Add(name() + ".Start"); }
};

TEST_F(Lifecycle, SceneObjectsAreWiredBeforeAwakeAndAllAwakeBeforeAnyStart) {
    SceneRegistry::Register("level", [](Scene&) {
        // Inside a scene build AddComponent returns with the component still asleep, which is why
        // value can be set on the next line. Waking at once would log value=0.
        auto* a = GameObject::Create("a")->AddComponent<Wired>();
        a->value = 7; // a serialised field, set by the scene before Awake
        auto* b = GameObject::Create("b")->AddComponent<Wired>();
        b->value = 8;
    });
    Runtime::Boot("level");
    Step();
    // Both Awakes come before either Start, so a Start may rely on any object of its scene having
    // woken.
    EXPECT_EQ(EventLog::Joined(), "a.Awake value=7 b.Awake value=8 a.Start b.Start");
}

TEST_F(Lifecycle, SingleLoadKeepsPersistentRootsAndOrdersTheEvents) {
    SceneRegistry::Register("first", [](Scene&) {
        GameObject::Create("old")->AddComponent<Quiet>();
        auto* keep = GameObject::Create("keep");
        keep->AddComponent<Quiet>();
        // Moves keep out of the scene, into one named DontDestroyOnLoad. The log of the load below
        // therefore holds no OnDisable or OnDestroy from it.
        Object::DontDestroyOnLoad(keep);
    });
    SceneRegistry::Register("second", [](Scene&) { GameObject::Create("new")->AddComponent<Quiet>(); });
    SceneManager::activeSceneChanged().Add(
        [](Scene a, Scene b) { EventLog::Add("active " + a.name() + "->" + b.name()); });
    SceneManager::sceneLoaded().Add([](Scene s, LoadSceneMode) { EventLog::Add("loaded " + s.name()); });
    SceneManager::sceneUnloaded().Add([](Scene s) { EventLog::Add("unloaded " + s.name()); });
    Runtime::Boot("first");
    Step();
    // Drops what loading the first scene and its first frame logged, including anything from the
    // listeners, which were added before the boot.
    EventLog::Clear();
    SceneManager::LoadScene("second");
    EXPECT_EQ(EventLog::Joined(), ""); // completes at the frame's scene step
    Step();
    // The replaced scene is already gone when the active scene changes, so it has no name.
    EXPECT_EQ(EventLog::Joined(), "old.OnDisable old.OnDestroy unloaded first new.Awake active ->second loaded second");
    EventLog::Clear();
    Step();
    // The new objects wake in the frame that loads them but start in the next one.
    EXPECT_EQ(EventLog::Joined(), "new.Start");
    ASSERT_NE(GameObject::Find("keep"), nullptr);
    EXPECT_EQ(GameObject::Find("keep")->scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "second");
}

struct Marker : MonoBehaviour {};

TEST_F(Lifecycle, FindObjectsOfTypeWalksTheHierarchyInOrder) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    auto* a1 = GameObject::Create("a1", a->transform());
    auto* hidden = GameObject::Create("hidden", b->transform());
    // The markers are added in an order other than the hierarchy's. A search that followed the
    // order of adding would give b, a1, a in place of a, a1, b.
    for (auto* g : {b, a1, a, hidden}) g->AddComponent<Marker>();
    hidden->SetActive(false);
    std::vector<std::string> names;
    for (auto* m : FindObjectsOfType<Marker>()) names.push_back(m->name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "a1", "b"}));
    EXPECT_EQ(FindObjectOfType<Marker>()->name(), "a");
    // With true the inactive object counts as well, which makes four.
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 4u);
    EXPECT_EQ(GameObject::Find("a/a1"), a1);
    // The search across scenes passes over inactive objects, while a parent's own Find still
    // reaches an inactive child.
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
    EXPECT_EQ(b->transform()->Find("hidden")->gameObject(), hidden);
}

TEST_F(Lifecycle, DestroyedComponentAloneLeavesItsObject) {
    auto* go = GameObject::Create("a");
    auto* q = go->AddComponent<Quiet>();
    Object::Destroy(q);
    EXPECT_NE(go->GetComponent<Quiet>(), nullptr); // still there this frame
    Step();
    EXPECT_EQ(go->GetComponent<Quiet>(), nullptr);
    EXPECT_TRUE(go->IsAlive());
    // Start still runs although the component was already due to be destroyed; its end comes later
    // in the same frame, and the object stays alive.
    EXPECT_EQ(EventLog::Joined(), "a.Awake a.Start a.OnDisable a.OnDestroy");
}

TEST_F(Lifecycle, DelayedDestroyWaitsScaledTime) {
    auto* go = GameObject::Create("a");
    Ref<GameObject> r(go);
    Object::Destroy(go, 0.5f);
    Step(20, 0.02f); // 0.4 s
    EXPECT_TRUE(r);
    // Six more steps bring the total to 26 × 0.02 = 0.52 s, past the 0.5 s delay. Stopping on
    // either side of the limit, not on it, keeps rounding in the summed time from deciding the
    // result.
    Step(6, 0.02f);
    EXPECT_FALSE(r);
}

TEST_F(Lifecycle, UndefinedTagThrows) {
    auto* go = GameObject::Create("a");
    EXPECT_THROW(go->setTag("NoSuchTag"), std::invalid_argument);
    // "Player" is accepted without being declared here, and the object can then be found by it.
    go->setTag("Player");
    EXPECT_EQ(GameObject::FindGameObjectWithTag("Player"), go);
}

} // namespace
