// A table built in code: two halves 10 x 6 either side of x = 0, goals beyond them, walls, serve and
// spawn points, paddle and puck prefabs, and a manager wired to all of it.
#pragma once

#include <memory>
#include <string>

#include "minigames/table_game/AiPaddle.h"
#include "minigames/table_game/IdCatalog.h"
#include "minigames/table_game/MatchGoal.h"
#include "minigames/table_game/MatchManager.h"
#include "minigames/table_game/Puck.h"
#include "minigames/table_game/TableGameConstants.h"
#include "minigames/table_game/TouchPaddle.h"
#include "platform/object/Tags.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/PhysicsMaterial2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/EngineTest.h"

namespace lh::table_game::test {

using namespace engine;

// A test calls `BuildTable`, changes the configuration or the catalogue as it likes, and then
// calls `Enable`, which wakes the manager with that set-up.
class TableGameTest : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Without gravity the puck moves only by its own speed and its contacts. The tags are
        // defined before goals and pucks are given them.
        Physics2D::gravity = {0, 0};
        Tags::Define(std::string(PuckTag));
        Tags::Define(std::string(GoalTag));
        bouncy = std::make_shared<PhysicsMaterial2D>();
        // Full bounce and no friction, so a wall does not slow the puck down or drag it sideways.
        bouncy->bounciness = 1.f;
        bouncy->friction = 0.f;
    }

    static std::shared_ptr<Sprite> SpriteOf(float w, float h) {
        // At 100 pixels per unit, a width of 10 makes a rectangle of 1000 pixels that is 10 units
        // wide in the world. The pivot is in the middle, so the sprite is centred on its object.
        return Sprite::Create(nullptr, Rect(0, 0, w * 100.f, h * 100.f), {0.5f, 0.5f}, 100.f);
    }
    static GameObject* Zone(const std::string& name, Vector3 at) {
        auto* go = GameObject::Create(name);
        go->transform()->setPosition(at);
        // The sprite gives the zone its extent. The zone at x = -5 therefore reaches from -10 to
        // 0, and the one at 5 from 0 to 10.
        go->AddComponent<SpriteRenderer>()->sprite = SpriteOf(10, 6);
        return go;
    }
    static Transform* Point(const std::string& name, Vector3 at) {
        auto* go = GameObject::Create(name);
        go->transform()->setPosition(at);
        return go->transform();
    }
    static MatchGoal* Goal(PlayerSide id, Vector3 at) {
        auto* go = GameObject::Create("goal");
        go->setTag(std::string(GoalTag));
        go->transform()->setPosition(at);
        auto* box = go->AddComponent<BoxCollider2D>();
        // A trigger reports the puck without pushing it back, so it can enter the goal.
        box->isTrigger = true;
        box->setSize({1, 2});
        auto* goal = go->AddComponent<MatchGoal>();
        // The id says whose goal this is; a puck in it scores for the other side.
        goal->goalId = id;
        return goal;
    }
    static void Wall(Vector3 at, Vector2 size, const std::shared_ptr<PhysicsMaterial2D>& m) {
        auto* go = GameObject::Create("wall");
        go->transform()->setPosition(at);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->setSize(size);
        box->setSharedMaterial(m);
    }
    // The prefab has no `AiPaddle`, although tests find one on a spawned paddle of an AI side, so
    // it is added after the prefab's own set-up has run.
    std::shared_ptr<Prefab> PaddlePrefab() {
        return std::make_shared<Prefab>("Paddle", [](GameObject& root) {
            auto* rb = root.AddComponent<Rigidbody2D>();
            rb->setGravityScale(0);
            root.AddComponent<CircleCollider2D>()->setRadius(0.5f);
            root.AddComponent<SpriteRenderer>()->sprite = SpriteOf(1, 1);
            root.AddComponent<TouchPaddle>();
        });
    }
    std::shared_ptr<Prefab> PuckPrefab() {
        // The lambda holds its own shared pointer to the material and does not depend on the
        // fixture object when the prefab is instantiated later.
        auto material = bouncy;
        return std::make_shared<Prefab>("Puck", [material](GameObject& root) {
            root.setTag(std::string(PuckTag));
            auto* rb = root.AddComponent<Rigidbody2D>();
            rb->setGravityScale(0);
            rb->setMass(0.2f);
            auto* c = root.AddComponent<CircleCollider2D>();
            c->setRadius(0.3f);
            c->setSharedMaterial(material);
            root.AddComponent<Puck>();
        });
    }
    // Each call returns a new object, so two settings can be told apart by pointer even when their
    // values are equal. Noise is off unless a test asks for it.
    static std::shared_ptr<AiSettings> Settings(AiLevel key, float noise = 0.f) {
        auto s = std::make_shared<AiSettings>();
        s->key = key;
        s->noiseWeight = noise;
        s->strikeAcceleration = 0.5f;
        s->strikeRange = 1.5f;
        s->maximumAimStep = 0.5f;
        s->aimFollowFactor = 0.5f;
        return s;
    }

    // The whole table; the manager wakes last, inactive until `Enable`.
    MatchManager* BuildTable(bool withWalls = true) {
        zone1 = Zone("zone1", {-5, 0, 0});
        zone2 = Zone("zone2", {5, 0, 0});
        goal1 = Goal(PlayerSide::Side1, {-10.5f, 0, 0});
        goal2 = Goal(PlayerSide::Side2, {10.5f, 0, 0});
        if (withWalls) {
            // The long walls are 1 thick at y = 3.5 and -3.5, so their inner faces lie at 3 and
            // -3, the edges of the 6 high zones.
            Wall({0, 3.5f, 0}, {22, 1}, bouncy);
            Wall({0, -3.5f, 0}, {22, 1}, bouncy);
            // The end walls cover y from 1 to 3 and from -3 to -1. The gap of 2 between them is
            // exactly the height of the goal trigger at the same x.
            Wall({-10.5f, 2.f, 0}, {1, 2}, bouncy);
            Wall({-10.5f, -2.f, 0}, {1, 2}, bouncy);
            Wall({10.5f, 2.f, 0}, {1, 2}, bouncy);
            Wall({10.5f, -2.f, 0}, {1, 2}, bouncy);
        }
        auto* catGo = GameObject::Create("catalogue");
        catalog = catGo->AddComponent<IdCatalog>();
        catalog->entries = {Settings(AiLevel::Easy), Settings(AiLevel::Hard, 0.f)};
        // Needed after each change of `entries`; the tests that replace the entries call it again
        // too.
        catalog->Build();
        managerObject = GameObject::Create("manager");
        managerObject->SetActive(false);
        auto* m = managerObject->AddComponent<MatchManager>();
        m->catalogue = Ref<IdCatalog>(catalog);
        m->servePoint1 = Ref<Transform>(Point("serve1", {-3, 0, 0}));
        m->servePoint2 = Ref<Transform>(Point("serve2", {3, 0, 0}));
        m->centreServePoint = Ref<Transform>(Point("centre", {0, 0, 0}));
        m->spawnPoint1 = Ref<Transform>(Point("spawn1", {-8, 0, 0}));
        m->spawnPoint2 = Ref<Transform>(Point("spawn2", {8, 0, 0}));
        m->zone1 = Ref<Component>(zone1->transform());
        m->zone2 = Ref<Component>(zone2->transform());
        m->puckPrefab = PuckPrefab();
        // Shorter waits in the tests are counted from this: 0.5 s is 30 steps at 60 a second, or
        // 25 steps of 0.02 s.
        m->serveDelay = 0.5f;
        m->goals = {Ref<MatchGoal>(goal1), Ref<MatchGoal>(goal2)};
        m->config.side1PaddlePrefab = PaddlePrefab();
        m->config.side2PaddlePrefab = PaddlePrefab();
        m->config.targetScore = 2;
        // With both sides played by the AI a match runs without touch input.
        m->config.side1IsHuman = false;
        m->config.side2IsHuman = false;
        return m;
    }
    void Enable() { managerObject->SetActive(true); }

    // The fixture shares this material with the walls and pucks. The raw pointers below belong to
    // the runtime's objects: they are null until `BuildTable`, each call replaces them, and after
    // `Runtime::Reset` they must not be used until the next call.
    std::shared_ptr<PhysicsMaterial2D> bouncy;
    GameObject* zone1 = nullptr;
    GameObject* zone2 = nullptr;
    MatchGoal* goal1 = nullptr;
    MatchGoal* goal2 = nullptr;
    IdCatalog* catalog = nullptr;
    GameObject* managerObject = nullptr;
};

} // namespace lh::table_game::test
