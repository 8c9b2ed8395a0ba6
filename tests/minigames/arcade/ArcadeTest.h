// An arcade shooter scene built in code: a field 10 wide, a formation of 3 x 4 (or as asked), the
// ship, two bunkers, the wanderer, the screens, a trigger across the top and the spawner.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/SfxPlayer.h"
#include "minigames/arcade/ArcadeBunker.h"
#include "minigames/arcade/ArcadeFormation.h"
#include "minigames/arcade/ArcadeGameEvents.h"
#include "minigames/arcade/ArcadeInvader.h"
#include "minigames/arcade/ArcadePlayerShooter.h"
#include "minigames/arcade/ArcadeProjectile.h"
#include "minigames/arcade/ArcadeScreens.h"
#include "minigames/arcade/ArcadeSpawner.h"
#include "minigames/arcade/ArcadeWanderer.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputDevice.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineTest.h"

namespace lh::arcade::test {

using namespace engine;

// Builds an arcade scene in code for tests to play in, and keeps pointers to its pieces in the
// fields. BuildScene creates the objects and wires their references while no frame has run.
// StartPlaying then steps once, restarts the spawner and steps on until the global IsPlaying flag
// is set, so it needs BuildScene first. Shots and invaders are described by prefabs, and the small
// lookups at the end read the formation's list and the audio log. Defaults keep invader fire and
// the wanderer out of the way, so a test turns on just what it is about.
class ArcadeTest : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Gravity is a static shared by the whole 2D world, so it is set after the base set-up,
        // which could otherwise overwrite it.
        Physics2D::gravity = {0, 0};
    }

    // The rect is in pixels at 100 pixels per unit, so a 0.5 x 0.5 sprite gets a 50 x 50 rect and
    // measures half a unit each way. The pivot is its centre.
    static std::shared_ptr<Sprite> SpriteOf(float w, float h) {
        return Sprite::Create(nullptr, Rect(0, 0, w * 100.f, h * 100.f), {0.5f, 0.5f}, 100.f);
    }
    // A trigger box with a kinematic body (moving pieces) or none (still pieces).
    static BoxCollider2D* TriggerBox(GameObject& go, Vector2 size, bool kinematic) {
        // Ship, wanderer, invaders and shots ask for a body; the bunkers and the top trigger do
        // not.
        if (kinematic) go.AddComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Kinematic);
        auto* box = go.AddComponent<BoxCollider2D>();
        box->isTrigger = true;
        box->setSize(size);
        return box;
    }
    static std::shared_ptr<Prefab> ShotPrefab(int owner, float speed = 3.f) {
        // Owner and speed are captured by value, so the builder stays valid after this call
        // returns, however late a shot is made from it. Owner 0 is the ship's; another value gives
        // an invader's shot.
        return std::make_shared<Prefab>(owner == 0 ? "ShipShot" : "InvaderShot", [owner, speed](GameObject& root) {
            TriggerBox(root, {0.2f, 0.4f}, true);
            auto* p = root.AddComponent<ArcadeProjectile>();
            p->owner = owner;
            p->speed = speed;
        });
    }
    std::shared_ptr<Prefab> InvaderPrefab() {
        // The local copy lets the builder hold the shot prefab itself instead of the fixture. It
        // takes whatever invaderShot holds now, so that field must be set before this method is
        // called.
        auto shot = invaderShot;
        return std::make_shared<Prefab>("Invader", [shot](GameObject& root) {
            auto* body = root.AddComponent<SpriteRenderer>();
            auto* box = TriggerBox(root, {0.5f, 0.5f}, true);
            // The explosion is a child with its renderer off. The references below are set inside
            // the builder, so they point at parts of the invader being built.
            auto* boom = GameObject::Create("Explosion", root.transform());
            auto* boomRenderer = boom->AddComponent<SpriteRenderer>();
            boomRenderer->setEnabled(false);
            auto* invader = root.AddComponent<ArcadeInvader>();
            invader->body = Ref<SpriteRenderer>(body);
            invader->collider = Ref<Collider2D>(box);
            invader->explosion = Ref<Renderer>(boomRenderer);
            invader->shotPrefab = shot;
            invader->shotSpeed = 4.f;
        });
    }

    // The whole scene; nothing has started until the first step.
    void BuildScene(float rows = 3, float columns = 4) {
        // The order below matters: the field comes before the ship and formation that refer to it,
        // and the ship, formation, bunkers and screens come before the spawner. Call this once per
        // test, because bunkers and their references are appended, not replaced.
        auto* sfxGo = GameObject::Create("GameAudio");
        sfxGo->AddComponent<AudioSource>();
        sfxGo->AddComponent<AudioSource>();
        sfx = sfxGo->AddComponent<SfxPlayer>();
        // Slot i holds the clip named i + 1, so Clips[0] is "clip1" and Clips[5] is "clip6". Tests
        // look sounds up by these names.
        for (int i = 0; i < 6; ++i)
            sfx->Clips[static_cast<size_t>(i)] =
                std::make_shared<AudioClip>("clip" + std::to_string(i + 1), 0.1f, 1, 44100);

        field = GameObject::Create("Field")->transform();
        // The x scale carries the field's width of 10; the ship and the formation both receive
        // this transform.
        field->setLocalScale({10, 1, 1});
        auto* top = GameObject::Create("Top");
        // One unit high around y 7, the trigger covers 6.5 to 7.5, clear of the wanderer's path at
        // 5.5.
        top->transform()->setPosition({0, 7, 0});
        TriggerBox(*top, {30, 1}, false);

        auto* shipGo = GameObject::Create("Ship");
        shipGo->transform()->setPosition({0, -4, 0});
        TriggerBox(*shipGo, {1, 0.5f}, true);
        auto* model = GameObject::Create("Model", shipGo->transform());
        ship = shipGo->AddComponent<ArcadePlayerShooter>();
        ship->model = Ref<GameObject>(model);
        ship->shotPrefab = ShotPrefab(0, 1.f);
        ship->shootSound = std::make_shared<AudioClip>("shoot", 0.1f, 1, 44100);
        ship->playingField = Ref<Transform>(field);

        // Has to precede InvaderPrefab below, which copies this pointer.
        invaderShot = ShotPrefab(1);
        auto* formationGo = GameObject::Create("Formation");
        formationGo->transform()->setPosition({0, 2, 0});
        formation = formationGo->AddComponent<ArcadeFormation>();
        formation->rows = rows;
        formation->columns = columns;
        formation->minimumFireInterval = 100.f; // quiet unless a test asks
        formation->maximumFireInterval = 100.f;
        formation->speedCurve = AnimationCurve({{0.f, 1.f}, {1.f, 3.f}});
        formation->invaderPrefab = InvaderPrefab();
        formation->playingField = Ref<Transform>(field);
        // One sprite per row, with a fractional count cut down: 3 gives three sprites, 2.5 would
        // give two.
        for (int r = 0; r < static_cast<int>(rows); ++r) formation->rowSprites.push_back(SpriteOf(0.5f, 0.5f));

        // The bunkers stand between the ship at y -4 and the formation at y 2, on either side of
        // the ship's column.
        for (float x : {-2.5f, 2.5f}) {
            auto* b = GameObject::Create("Bunker");
            b->transform()->setPosition({x, -2.5f, 0});
            TriggerBox(*b, {1, 0.5f}, false);
            bunkers.push_back(b->AddComponent<ArcadeBunker>());
        }

        auto* wandererGo = GameObject::Create("Wanderer");
        TriggerBox(*wandererGo, {1, 0.5f}, true);
        wanderer = wandererGo->AddComponent<ArcadeWanderer>();
        wanderer->pointA = Ref<Transform>(Point("A", {-6, 5.5f, 0}));
        wanderer->pointB = Ref<Transform>(Point("B", {6, 5.5f, 0}));
        wanderer->minimumWait = wanderer->maximumWait = 1000.f; // stays out of the way unless asked
        wanderer->speed = 3.f;

        auto* screensGo = GameObject::Create("Screens");
        screens = screensGo->AddComponent<ArcadeScreens>();
        losePanel = GameObject::Create("LosePanel");
        winPanel = GameObject::Create("WinPanel");
        losePanel->SetActive(false);
        winPanel->SetActive(false);
        screens->losePanel = Ref<GameObject>(losePanel);
        screens->winPanel = Ref<GameObject>(winPanel);
        scoreText = GameObject::Create("Score")->AddComponent<Text>();
        screens->scoreText = Ref<Text>(scoreText);
        button = GameObject::Create("Pause")->AddComponent<Button>();
        screens->buttons = {Ref<Button>(button)};

        auto* spawnerGo = GameObject::Create("Spawner");
        spawner = spawnerGo->AddComponent<ArcadeSpawner>();
        spawner->ship = Ref<ArcadePlayerShooter>(ship);
        spawner->formation = Ref<ArcadeFormation>(formation);
        spawner->screens = Ref<ArcadeScreens>(screens);
        for (auto* b : bunkers) spawner->bunkers.emplace_back(b);
    }
    static Transform* Point(const std::string& name, Vector3 at) {
        auto* go = GameObject::Create(name);
        go->transform()->setPosition(at);
        return go->transform();
    }
    // Starts play: the first frame wakes everything, Restart lays out the wave, 0.2 s later it plays.
    void StartPlaying() {
        Step();
        spawner->Restart();
        // The step limit keeps a wave that never starts from hanging the run. A failed ASSERT
        // leaves only this helper, so the calling test carries on after it.
        ASSERT_TRUE(StepUntil([] { return ArcadeGameEvents::IsPlaying; }, 60));
    }
    // A ship shot placed on a target, at rest: it touches in the next fixed step.
    GameObject* ShipShotAt(Vector3 at) {
        // Speed 0 keeps the shot on its target, so the hit depends on placement alone and not on
        // flight time.
        GameObject* shot = Instantiate(ShotPrefab(0, 0.f), at, Quaternion::identity());
        return shot;
    }
    // The index is not checked, and BuildScene does not fill the list itself, so call this once
    // the wave has been laid out.
    ArcadeInvader* InvaderAt(size_t i) const { return formation->invaders[i].get(); }
    // Counts the log entries with this clip name, such as "clip1" or "shoot". The log is shared by
    // all sources, so it does not tell which one played.
    int Played(const std::string& clip) const {
        int n = 0;
        for (const auto& r : AudioSource::PlayLog())
            if (r.clip == clip) ++n;
        return n;
    }

    // These raw pointers do not own their objects and stay null until BuildScene has run.
    SfxPlayer* sfx = nullptr;
    Transform* field = nullptr;
    ArcadePlayerShooter* ship = nullptr;
    // Shared with the invader prefab, which keeps its own copy; assigning a new one here later
    // does not change invaders built from that prefab.
    std::shared_ptr<Prefab> invaderShot;
    ArcadeFormation* formation = nullptr;
    std::vector<ArcadeBunker*> bunkers;
    ArcadeWanderer* wanderer = nullptr;
    ArcadeScreens* screens = nullptr;
    GameObject* losePanel = nullptr;
    GameObject* winPanel = nullptr;
    Text* scoreText = nullptr;
    Button* button = nullptr;
    ArcadeSpawner* spawner = nullptr;
};

} // namespace lh::arcade::test
