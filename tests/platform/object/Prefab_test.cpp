// Prefabs as factories, and assets by path.
#include "platform/object/Prefab.h"
#include "platform/object/Resources.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using lh::test::EventLog;

namespace {

struct Part : MonoBehaviour {
    int configured = 0;
    // Logs configured at the moment of waking, which shows whether the factory and the setups ran
    // before Awake.
    void Awake() override { EventLog::Add(name() + ".Awake configured=" + std::to_string(configured)); }
    void OnEnable() override { EventLog::Add(name() + ".OnEnable"); }
};

struct Config : ScriptableObject {
    using ScriptableObject::ScriptableObject;
    int value = 3;
};

class Prefabs : public lh::test::EngineTest {};

TEST_F(Prefabs, InstantiateBuildsWiresAndWakesBeforeReturning) {
    // The factory gets a root whose components are still asleep, so it can set fields after
    // AddComponent and have Awake see them.
    auto prefab = std::make_shared<Prefab>("Popup", [](GameObject& root) {
        root.AddComponent<Part>()->configured = 1;
        auto* child = GameObject::Create("Label", root.transform());
        child->AddComponent<Part>()->configured = 2;
    });
    auto* parent = GameObject::Create("PopupRoot");
    GameObject* clone = Instantiate(prefab, parent->transform());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name(), "Popup(Clone)");
    EXPECT_EQ(clone->transform()->parent(), parent->transform());
    // The root gets both its messages before the child gets any: waking goes object by object from
    // the top, not message by message.
    EXPECT_EQ(EventLog::Joined(" | "),
              "Popup(Clone).Awake configured=1 | Popup(Clone).OnEnable | Label.Awake configured=2 | Label.OnEnable");
}

TEST_F(Prefabs, InactivePrefabRootWakesOnActivation) {
    auto prefab = std::make_shared<Prefab>("Hidden", [](GameObject& root) {
        // The factory's own choice stands: Instantiate leaves the root inactive, and Awake waits
        // for the first activation.
        root.SetActive(false);
        root.AddComponent<Part>();
    });
    GameObject* clone = Instantiate(prefab);
    EXPECT_EQ(EventLog::Joined(), "");
    clone->SetActive(true);
    EXPECT_EQ(EventLog::Joined(" | "), "Hidden(Clone).Awake configured=0 | Hidden(Clone).OnEnable");
}

TEST_F(Prefabs, SetupsReachOnlyLaterInstancesAndWakeWithThem) {
    auto prefab =
        std::make_shared<Prefab>("Marker", [](GameObject& root) { root.AddComponent<Part>()->configured = 1; });
    GameObject* before = Instantiate(prefab);
    // A setup runs after the factory, since it finds the Part the factory added, and before Awake,
    // which logs 7 in place of the factory's 1. The instance made earlier keeps its 1.
    prefab->AddSetup([](GameObject& root) { root.GetComponent<Part>()->configured = 7; });
    EventLog::Clear();
    GameObject* after = Instantiate(prefab);
    EXPECT_EQ(EventLog::Joined(" | "), "Marker(Clone).Awake configured=7 | Marker(Clone).OnEnable");
    EXPECT_EQ(before->GetComponent<Part>()->configured, 1);
    EXPECT_EQ(after->GetComponent<Part>()->configured, 7);
}

TEST_F(Prefabs, MissingPrefabIsLogged) {
    // An empty pointer of the prefab type, so that the overload for prefabs is the one called. It
    // logs an error and returns null without throwing.
    EXPECT_EQ(Instantiate(std::shared_ptr<Prefab>()), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "null"));
}

TEST_F(Prefabs, ResourcesByPathAndType) {
    // The registry is shared by all tests, so it is emptied first; leftovers could change the
    // count from LoadAll.
    Resources::Clear();
    Resources::Register("Config/Main", std::make_shared<Config>("Main"));
    Resources::Register("Config/Deep/Other", std::make_shared<Config>("Other"));
    Resources::Register("Texts/Readme", std::make_shared<TextAsset>("Readme", "hello"));
    ASSERT_NE(Resources::Load<Config>("Config/Main"), nullptr);
    EXPECT_EQ(Resources::Load<Config>("Texts/Readme"), nullptr); // wrong type reads as missing
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/Readme")->text(), "hello");
    // The path acts as a folder and is searched to any depth, as far as this shows: Config/Main
    // and Config/Deep/Other make two.
    EXPECT_EQ(Resources::LoadAll<Config>("Config").size(), 2u);
    // Holding the shared pointer keeps the asset's memory valid while it is destroyed and checked
    // through the handle.
    auto main = Resources::Load<Config>("Config/Main");
    Ref<Config> ref(main.get());
    Object::DestroyImmediate(main.get());
    EXPECT_FALSE(ref);
    // The path was never unregistered, but a destroyed asset reads as missing.
    EXPECT_EQ(Resources::Load<Config>("Config/Main"), nullptr);
}

} // namespace

namespace {

TEST_F(Prefabs, TheTemplateIsBuiltOnceAsleepAndOutsideEveryScene) {
    // Counts the factory's runs: one for the template, one for the instance, and one more for the
    // template built again after the reset.
    int builds = 0;
    auto prefab = std::make_shared<Prefab>("Level-01", [&builds](GameObject& root) {
        ++builds;
        root.AddComponent<Part>()->configured = 4;
        GameObject::Create("Waypoint", root.transform())->transform()->setLocalPosition({1, 2, 3});
    });
    // Setups shape the template as well: it reads 5, not the factory's 4.
    prefab->AddSetup([](GameObject& root) { root.GetComponent<Part>()->configured = 5; });
    GameObject* asset = prefab->Template();
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(prefab->Template(), asset);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(asset->name(), "Level-01");
    // The factory never deactivates the root, so being inactive is the template's own state and
    // says nothing of its instances.
    EXPECT_FALSE(asset->activeSelf());
    EXPECT_EQ(asset->GetComponent<Part>()->configured, 5);
    EXPECT_EQ(asset->transform()->Find("Waypoint")->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(EventLog::Joined(), ""); // never woken
    EXPECT_FALSE(asset->scene().IsValid());
    // Even a search that includes inactive objects must not come upon the template, or game code
    // would take it for a live object.
    EXPECT_EQ(FindObjectOfType<Part>(true), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);

    SceneRegistry::Register("Next", [](Scene&) {});
    // Replaces the active scene at the next Step, which would destroy the template if it belonged
    // to that scene.
    SceneManager::LoadScene("Next");
    Step();
    EXPECT_EQ(prefab->Template(), asset); // a load does not reach it
    // Instances are built afresh and wake as ever.
    GameObject* clone = Instantiate(prefab);
    EXPECT_EQ(clone->GetComponent<Part>()->configured, 5);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(EventLog::Joined(" | "), "Level-01(Clone).Awake configured=5 | Level-01(Clone).OnEnable");

    // A reset ends the template but not the prefab, which must notice that its template is gone
    // and build another when asked.
    Ref<GameObject> old = asset;
    Runtime::Reset();
    EXPECT_FALSE(old);
    EXPECT_NE(prefab->Template(), nullptr);
    EXPECT_EQ(builds, 3);
}

} // namespace

namespace {

struct Spawner : MonoBehaviour {
    std::shared_ptr<Prefab> prefab;
    void Awake() override {
        EventLog::Add(name() + ".Awake");
        // Instantiates while the scene is still waking its objects. The log entries on either side
        // show that the clone woke inside this call.
        GameObject* clone = Instantiate(prefab);
        EventLog::Add(std::string("instantiated ") + (clone ? clone->name() : "none"));
    }
};

struct Named : MonoBehaviour {
    void Awake() override { EventLog::Add(name() + ".Awake"); }
};

// The scene's own objects wake in their order; a prefab made in an Awake wakes before Instantiate
// returns, without waking the scene's later objects early.
TEST_F(Prefabs, AnInstanceMadeInAnAwakeOfASceneBuildWakesAloneAndAtOnce) {
    auto prefab = std::make_shared<Prefab>("Piece", [](GameObject& root) { root.AddComponent<Named>(); });
    // The prefab is captured by value, so the registered builder shares ownership of it.
    SceneRegistry::Register("Board", [prefab](Scene&) {
        GameObject::Create("First")->AddComponent<Named>();
        // Set after AddComponent but still in time, because the spawner's Awake waits until the
        // builder has returned.
        GameObject::Create("Spawner")->AddComponent<Spawner>()->prefab = prefab;
        GameObject::Create("Last")->AddComponent<Named>();
    });
    Runtime::Boot("Board");
    EXPECT_EQ(EventLog::Joined(" | "),
              "First.Awake | Spawner.Awake | Piece(Clone).Awake | instantiated Piece(Clone) | Last.Awake");
}

} // namespace
