// Stand-alone scene travel: loads, visits and reloads with their spawn points and records, the
// fader's timing and choices, teleports, portals and a missing fader prefab.
#include "tests/scene_components/travel_and_events/SceneServicesFixture.h"

#include <string>
#include <vector>

#include "platform/input/InputDevice.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "scene_components/travel_and_events/ScenePortal.h"
#include "scene_components/travel_and_events/SceneTravelCommands.h"
#include "scene_components/travel_and_events/SceneTravelLoader.h"
#include "scene_components/travel_and_events/SpawnTeleporter.h"
#include "scene_components/travel_and_events/TravelSpawnPoint.h"

namespace lh::test {
namespace {

using engine::GameObject;
using engine::Vector3;

// The player is parked at x = 100 and the two Entrance points stand at x = 1 and x = 2, so the
// tests read from X() alone whether a placement happened and in which scene: 100 means nobody
// moved it.
class SceneTravel : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::setFixedDeltaTime(kFrame);
        player = GameObject::Create("Player");
        // The player has to outlive scene loads: it is made before the first LoadScene below, and
        // the spawn points built by later loads use it as their target.
        engine::Object::DontDestroyOnLoad(player.get());
        player->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        // The collider and body let the portal's trigger notice the player. Being kinematic, it
        // stays where a test puts it instead of falling between steps.
        player->AddComponent<engine::Rigidbody>()->isKinematic = true;
        player->transform()->setPosition({100.f, 0.f, 0.f});
        // Each scene has an Entrance point at x = its number, facing 90 degrees about y.
        Scene("Near", 1.f);
        Scene("Far", 2.f);
        engine::SceneManager::LoadScene("Near");
        Step();
    }
    void Scene(const std::string& name, float x) {
        // The builder runs again on each load of the scene, so a point found before a load must
        // not be used after it. It reads player through the captured fixture at load time, not at
        // registration.
        engine::SceneRegistry::Register(name, [this, name, x](engine::Scene&) {
            auto* go = GameObject::Create(name + "Entrance");
            go->transform()->setPosition({x, 0.f, 0.f});
            go->transform()->setRotation(engine::Quaternion::Euler(0.f, 90.f, 0.f));
            auto* point = go->AddComponent<TravelSpawnPoint>();
            point->spawnId = TravelSpawnId::Entrance;
            point->target = player;
            // The log entry names the scene, which lets a test check both that a point's arrival
            // event ran and in what order the scenes were reached.
            point->onArrived.AddPersistentListener([name] { EventLog::Add("arrived:" + name); });
        });
    }
    SceneTravelLoader* Loader() { return SceneTravelLoader::Instance(); }
    void Load(const std::string& scene, TravelSpawnId id, PortalTravelKind kind) {
        // This starts the routine directly, without a portal, and returns while the load is still
        // under way. A test has to wait with UntilLoaded before it looks at the new scene.
        Loader()->StartCoroutine(Loader()->LoadRoutine(scene, id, static_cast<int32_t>(kind)));
    }
    bool UntilLoaded() {
        // The wait cannot pass too early: isLoading is already true when Load returns, because a
        // coroutine runs up to its first wait inside StartCoroutine.
        return StepUntil([this] { return !Loader()->isLoading; });
    }
    std::string Active() { return engine::SceneManager::GetActiveScene().name(); }
    float X() { return player->transform()->position().x; }

    engine::Ref<GameObject> player;
};

TEST_F(SceneTravel, AnUnknownSpawnIdLoadsTheSceneAndPlacesAndRecordsNothing) {
    RegisterFaderPrefab();
    Loader(); // records Near at start-up
    Load("Far", TravelSpawnId::Hidden, PortalTravelKind::Load);
    EXPECT_TRUE(Loader()->isLoading);
    ASSERT_TRUE(UntilLoaded());
    EXPECT_EQ(Active(), "Far");
    EXPECT_EQ(X(), 100.f);
    EXPECT_EQ(EventLog::Joined(), "") << "no onArrived";
    // Far is active, but the record changes only with a successful arrival, so it still names the
    // scene noted at start-up.
    EXPECT_EQ(Loader()->currentSceneName, "Near");
    // The failed lookup, the skipped placement and the skipped arrival each warn once. The exact
    // count also catches a repeated warning.
    EXPECT_EQ(log.Count(engine::LogType::Warning), 3);
    EXPECT_TRUE(log.Contains(std::string(TravelSpawnPoint::NotFoundPrefix) + "Hidden"));
    EXPECT_TRUE(log.Contains(SceneTravelLoader::NoPlacementWarning));
    EXPECT_TRUE(log.Contains(SceneTravelLoader::NoArrivalWarning));
    ScreenFader* fader = ScreenFader::Instance();
    EXPECT_EQ(fader->loadingGroup->alpha(), 0.f);
    EXPECT_FALSE(fader->loadingGroup->gameObject()->activeSelf()) << "faded in and hidden";
}

TEST_F(SceneTravel, AVisitPlacesWithoutRecordingAndAReloadReturnsToTheLastLoadArrival) {
    RegisterFaderPrefab();
    Load("Far", TravelSpawnId::Entrance, PortalTravelKind::Load);
    ASSERT_TRUE(UntilLoaded());
    EXPECT_EQ(X(), 2.f);
    EXPECT_NEAR(player->transform()->rotation().eulerAngles().y, 90.f, 0.01f);
    EXPECT_EQ(Loader()->currentSceneName, "Far");
    EXPECT_EQ(Loader()->currentSpawnId, TravelSpawnId::Entrance);

    // Near is reached as a visit, so the player moves from x = 2 to x = 1 while the record keeps
    // pointing at Far.
    Load("Near", TravelSpawnId::Entrance, PortalTravelKind::Visit);
    ASSERT_TRUE(UntilLoaded());
    EXPECT_EQ(X(), 1.f);
    EXPECT_EQ(Loader()->currentSceneName, "Far") << "a visit keeps the record";

    // The reload starts in Near but follows the record, which still holds Far and Entrance, so the
    // player goes from x = 1 back to x = 2.
    SceneTravelLoader::Reload(true);
    ASSERT_TRUE(UntilLoaded());
    EXPECT_EQ(Active(), "Far");
    EXPECT_EQ(X(), 2.f);
    // One entry for each of the three loads, in order. Near's load during set-up is absent because
    // no loader had placed the player there.
    EXPECT_EQ(EventLog::Joined(), "arrived:Far arrived:Near arrived:Far");
}

TEST_F(SceneTravel, BothReloadCommandsReloadAfterTheirDelay) {
    RegisterFaderPrefab();
    Load("Far", TravelSpawnId::Entrance, PortalTravelKind::Load);
    ASSERT_TRUE(UntilLoaded());
    auto* commands = GameObject::Create("Lever")->AddComponent<SceneTravelCommands>();
    for (bool alt : {false, true}) {
        SCOPED_TRACE(alt ? "ReloadAfterAlt" : "ReloadAfter");
        // Going to Near first makes the result readable: the record stays on Far, so ending in Far
        // can only come from the reload. It also resets the second pass, which begins in Far.
        Load("Near", TravelSpawnId::Entrance, PortalTravelKind::Visit);
        ASSERT_TRUE(UntilLoaded());
        // A load destroys the objects of the scene it leaves, so the component that runs the delay
        // must be made after the visit has finished.
        commands = GameObject::Create("Lever")->AddComponent<SceneTravelCommands>();
        const float start = engine::Time::time();
        if (alt) commands->ReloadAfterAlt(2.f);
        else commands->ReloadAfter(2.f);
        ASSERT_TRUE(StepUntil([this] { return Loader()->isLoading; }));
        // The delay can end only on a frame, and the condition is looked at between frames, hence
        // a tolerance of two frames instead of an exact 2 s.
        EXPECT_NEAR(engine::Time::time() - start, 2.f, 2 * kFrame);
        ASSERT_TRUE(UntilLoaded());
        EXPECT_EQ(Active(), "Far");
    }
}

TEST_F(SceneTravel, AStartUpWithADefaultPointPlacesFadesAndRecordsNothingSoAReloadTakesTheActiveScene) {
    RegisterFaderPrefab();
    auto* point = GameObject::FindObjectOfType<TravelSpawnPoint>();
    auto* go = GameObject::Create("Loader");
    // The object is inactive while the component is added, so the loader wakes only at
    // SetActive(true), when defaultSpawnPoint is already set. On an active object it would wake
    // inside AddComponent and find no point.
    go->SetActive(false);
    go->AddComponent<SceneTravelLoader>()->defaultSpawnPoint = point;
    go->SetActive(true);
    EXPECT_EQ(X(), 1.f);
    EXPECT_EQ(EventLog::Joined(), "arrived:Near");
    ScreenFader* fader = ScreenFader::Instance();
    // Start-up begins from an opaque primary group and fades in from there, so directly after
    // waking the alpha is still close to 1.
    EXPECT_GT(fader->primaryGroup->alpha(), 0.9f);
    ASSERT_TRUE(StepUntil([fader] { return !fader->isFading; }));
    EXPECT_EQ(fader->primaryGroup->alpha(), 0.f);
    EXPECT_EQ(Loader()->currentSceneName, "");

    // A position that no spawn point uses: staying at 50 shows that the reload placed nobody,
    // whereas Near's Entrance would give 1.
    player->transform()->setPosition({50.f, 0.f, 0.f});
    // With an empty record there is no scene to return to, so the reload takes the active one with
    // spawn id Start. Near registers just an Entrance, and the player is left alone.
    SceneTravelLoader::Reload();
    ASSERT_TRUE(UntilLoaded());
    EXPECT_EQ(Active(), "Near");
    EXPECT_EQ(X(), 50.f) << "spawn id Start has no point in Near";
}

TEST_F(SceneTravel, EveryFadeLastsItsDurationAndBlocksRaycastsOnlyMeanwhile) {
    RegisterFaderPrefab();
    ScreenFader* fader = ScreenFader::Instance();
    // The duration is fixed, not the speed: from 0 the alpha climbs by 1 in the second, from 0.4
    // by only 0.6, and both runs must take 1 s.
    for (float from : {0.f, 0.4f}) {
        SCOPED_TRACE(from);
        fader->loadingGroup->setAlpha(from);
        const float start = engine::Time::time();
        fader->StartCoroutine(ScreenFader::FadeOut(1));
        // Checked without a step in between: the fade's first part runs inside StartCoroutine, so
        // input is blocked from the very frame in which it begins.
        EXPECT_TRUE(fader->loadingGroup->blocksRaycasts);
        EXPECT_TRUE(fader->isFading);
        ASSERT_TRUE(StepUntil([fader] { return !ScreenFader::IsFading(); }));
        EXPECT_NEAR(engine::Time::time() - start, 1.f, 2 * kFrame);
        EXPECT_EQ(fader->loadingGroup->alpha(), 1.f);
        EXPECT_FALSE(fader->loadingGroup->blocksRaycasts) << "opaque, yet no longer blocking";
        EXPECT_TRUE(fader->loadingGroup->gameObject()->activeSelf());
    }
}

TEST_F(SceneTravel, FadeInTakesTheFirstGroupAboveATenth) {
    RegisterFaderPrefab();
    struct Case {
        float primary, alternate;
        const char* chosen;
    };
    // Groups are tried in the order primary, alternate, loading, and the alpha must exceed 0.1.
    // With 0.5 and 0.5 the primary wins although loading is at 1; 0.1 is not enough, so 0.1 and
    // 0.2 give the alternate, and 0 and 0.1 fall through to loading.
    for (const Case& c :
         std::vector<Case>{{0.5f, 0.5f, "Primary"}, {0.1f, 0.2f, "Alternate"}, {0.f, 0.1f, "Loading"}}) {
        SCOPED_TRACE(c.chosen);
        ScreenFader* fader = ScreenFader::Instance();
        // A finished fade-in deactivates its group, so the one hidden by the previous case has to
        // be switched on again.
        for (auto* g : {fader->primaryGroup.get(), fader->alternateGroup.get(), fader->loadingGroup.get()})
            g->gameObject()->SetActive(true);
        fader->primaryGroup->setAlpha(c.primary);
        fader->alternateGroup->setAlpha(c.alternate);
        fader->loadingGroup->setAlpha(1.f);
        fader->StartCoroutine(ScreenFader::FadeIn());
        ASSERT_TRUE(StepUntil([fader] { return !fader->isFading; }));
        Step();
        // Exactly one group may end up inactive, the chosen one; the object's name tells which it
        // is.
        for (auto* g : {fader->primaryGroup.get(), fader->alternateGroup.get(), fader->loadingGroup.get()})
            EXPECT_EQ(g->gameObject()->activeSelf(), g->gameObject()->name() != c.chosen) << g->gameObject()->name();
    }
}

TEST_F(SceneTravel, ATeleportWithoutFadeMovesAtOnceAndOneWithFadeWhenTheScreenIsOpaque) {
    RegisterFaderPrefab();
    // 30 degrees differs from the 90 of the Entrance point, so a teleport that copied the point's
    // rotation would be noticed at the end.
    const engine::Quaternion turned = engine::Quaternion::Euler(0.f, 30.f, 0.f);
    player->transform()->setRotation(turned);
    SpawnTeleporter::TeleportTo(player.get(), Vector3{7.f, 0.f, 0.f});
    EXPECT_EQ(X(), 7.f);
    EXPECT_FALSE(SpawnTeleporter::IsTeleporting());

    auto* portal = GameObject::Create("Portal")->AddComponent<ScenePortal>();
    portal->player = player;
    portal->spawnId = TravelSpawnId::Entrance;
    SpawnTeleporter::TeleportToSpawn(portal);
    EXPECT_TRUE(SpawnTeleporter::IsTeleporting());
    ScreenFader* fader = ScreenFader::Instance();
    float alphaBeforeMove = 0.f;
    // The alpha is taken before each step, so when the loop stops it holds the value from just
    // before the move. The limit of 200 frames keeps a teleport that never moves from hanging the
    // test.
    for (int frames = 0; X() == 7.f && frames < 200; ++frames) {
        alphaBeforeMove = fader->primaryGroup->alpha();
        Step();
    }
    EXPECT_NEAR(alphaBeforeMove, 1.f, 1e-5f) << "moved only once the screen was opaque";
    EXPECT_EQ(X(), 1.f);
    ASSERT_TRUE(StepUntil([] { return !SpawnTeleporter::IsTeleporting(); }));
    EXPECT_EQ(fader->primaryGroup->alpha(), 0.f);
    EXPECT_NEAR(player->transform()->rotation().eulerAngles().y, 30.f, 0.01f) << "the rotation stays";
}

TEST_F(SceneTravel, AnOnEnterPortalEnteredDuringAFadeTravelsOnlyOnALaterEntry) {
    RegisterFaderPrefab();
    auto* go = GameObject::Create("Door");
    go->AddComponent<engine::BoxCollider>()->isTrigger = true;
    auto* portal = go->AddComponent<ScenePortal>();
    portal->player = player;
    portal->activation = PortalActivation::OnEnter;
    portal->sceneName = "Far";
    portal->spawnId = TravelSpawnId::Entrance;
    ScreenFader* fader = ScreenFader::Instance();
    // This fade has nothing to do with the portal; it merely keeps the fader busy while the player
    // walks in.
    fader->StartCoroutine(ScreenFader::FadeOut(2));

    player->transform()->setPosition({0.f, 0.f, 0.f});
    Step(2);
    EXPECT_TRUE(portal->playerInside);
    EXPECT_FALSE(Loader()->isLoading);
    // OnEnter reacts to the entry itself, so the player must leave before the trigger can report a
    // new one. The entry made during the fade is not kept for later.
    player->transform()->setPosition({100.f, 0.f, 0.f});
    Step(2);
    EXPECT_FALSE(portal->playerInside);
    ASSERT_TRUE(StepUntil([fader] { return !fader->isFading; }));

    player->transform()->setPosition({0.f, 0.f, 0.f});
    Step(2);
    EXPECT_TRUE(Loader()->isLoading);
    ASSERT_TRUE(UntilLoaded());
    EXPECT_EQ(Active(), "Far");
}

// No fader prefab is registered here, so the teleport has no fade to wait for and one step is
// enough to see the move.
TEST_F(SceneTravel, AManualPortalTravelsByItsButtonOrUseOnlyWhileThePlayerIsInside) {
    auto* go = GameObject::Create("Gate");
    go->AddComponent<engine::BoxCollider>()->isTrigger = true;
    auto* portal = go->AddComponent<ScenePortal>();
    portal->player = player;
    portal->travelKind = PortalTravelKind::Teleport;
    auto* spot = GameObject::Create("Spot");
    spot->transform()->setPosition({-5.f, 0.f, 0.f});
    portal->destination = spot->transform();
    // The player is at x = 100, outside the gate, so this call must do nothing.
    portal->Use();
    EXPECT_EQ(X(), 100.f);
    // The flag is set by hand instead of through a trigger entry, so this test covers the button
    // and the flag without relying on physics.
    portal->SetPlayerInside();
    engine::InputDevice::TapKey(engine::KeyCode::Joystick1Button0);
    Step();
    EXPECT_EQ(X(), -5.f);
    EXPECT_TRUE(portal->playerInside) << "travel does not reset it";
}

TEST_F(SceneTravel, WithoutTheFaderPrefabTravelRunsWithoutFades) {
    // Asking for the instance is what logs the error, so this line has to come before the check of
    // the log.
    EXPECT_EQ(ScreenFader::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, ScreenFader::MissingPrefabError));
    Load("Far", TravelSpawnId::Entrance, PortalTravelKind::Load);
    ASSERT_TRUE(UntilLoaded());
    EXPECT_EQ(Active(), "Far");
    EXPECT_EQ(X(), 2.f);
    EXPECT_EQ(Loader()->currentSceneName, "Far");

    // Made after the load so that it belongs to Far; its spawn id is then looked up among Far's
    // points, which gives x = 2.
    auto* portal = GameObject::Create("Portal")->AddComponent<ScenePortal>();
    portal->player = player;
    portal->spawnId = TravelSpawnId::Entrance;
    // The load left the player at x = 2 already, so it is moved away first; otherwise the
    // teleport's result would look the same as no move.
    player->transform()->setPosition({9.f, 0.f, 0.f});
    SpawnTeleporter::TeleportToSpawn(portal);
    // Read without a step: with no fader the whole teleport finishes inside the call and leaves no
    // teleporting state behind.
    EXPECT_EQ(X(), 2.f);
    EXPECT_FALSE(SpawnTeleporter::IsTeleporting());
}

TEST_F(SceneTravel, ATargetGoneDuringItsFadeOrMissingFromItsPointIsAWarningAndNoMove) {
    RegisterFaderPrefab();
    auto* portal = GameObject::Create("Portal")->AddComponent<ScenePortal>();
    portal->player = player;
    portal->spawnId = TravelSpawnId::Entrance;
    SpawnTeleporter::TeleportToSpawn(portal);
    Step(5);
    // Five frames in, the fade is still running, so the target vanishes between the start of the
    // teleport and its move. The teleport must still finish, or IsTeleporting would stay true.
    engine::Object::Destroy(player.get());
    ASSERT_TRUE(StepUntil([] { return !SpawnTeleporter::IsTeleporting(); }));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, SpawnTeleporter::NoTargetWarning));

    auto* point = GameObject::FindObjectOfType<TravelSpawnPoint>();
    Loader()->PlaceAtSpawnPoint(point); // its target is gone
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, SceneTravelLoader::NoTargetWarning));
}

TEST_F(SceneTravel, AFaderWithoutItsGroupEndsTheFadeAtOnce) {
    RegisterFaderPrefab();
    ScreenFader* fader = ScreenFader::Instance();
    // DestroyImmediate removes the group before the next line; a plain Destroy would leave it in
    // place until the end of the frame. FadeOut(2) is the call that uses the alternate group.
    engine::Object::DestroyImmediate(fader->alternateGroup->gameObject());
    engine::CoroutineHandle fade = fader->StartCoroutine(ScreenFader::FadeOut(2));
    EXPECT_FALSE(fade.IsRunning());
    // An early end must also leave isFading false, since an OnEnter portal does not travel while a
    // fade is running.
    EXPECT_FALSE(fader->isFading);
}

} // namespace
} // namespace lh::test
