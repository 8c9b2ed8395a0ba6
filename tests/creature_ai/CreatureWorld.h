// A baked 60 x 60 floor with a physics floor under it, the resources the creature set-up loads, and a
// factory of creature prefabs: the five components, an agent, an Animator whose controller declares
// every parameter the creatures use and plays clips for the clip slots, a collider, an audio source
// and a renderer. A prefab, so the creature's Awake sees every component.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CreatureBehaviour.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/detection_and_setup/CreatureAiSetup.h"
#include "creature_ai/detection_and_setup/CreatureDetection.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshGeometry.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "platform/object/Resources.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineTest.h"

namespace lh::test {

// Prepares the world that creature tests spawn into. SetUp calls BuildWorld, which bakes the
// navigation floor, adds a matching collider and a camera, creates the clips and controller, and
// registers the UI prefabs as resources; a test that resets the runtime can call it again.
// CreaturePrefab packs the controller and clips into a prefab, and Spawn instantiates one and
// returns the creature's system component. CreaturePrefab copies the shared pointers when it is
// called, so BuildWorld has to come first.
class CreatureWorld : public EngineTest {
protected:
    using System = lh::creatures::CreatureAiSystem;
    using Configure = std::function<void(System&)>;

    void SetUp() override {
        EngineTest::SetUp();
        BuildWorld();
    }

    // Everything a runtime reset forgets: tags, the baked floor, its collider, the resources, clips.
    void BuildWorld() {
        // Tags are defined before any object is created, so nothing can be given a tag that does
        // not exist yet.
        lh::creatures::CreatureTexts::DefineTags();
        engine::NavMeshGeometry geometry;
        geometry.AddFloor(0, 0, 60, 60);
        // A failed ASSERT returns from this function only. During SetUp googletest then skips the
        // test body, but a test that calls BuildWorld itself would carry on with a half-built
        // world.
        ASSERT_TRUE(engine::NavMesh::Build(geometry.vertices(), geometry.triangles()));
        auto* floor = engine::GameObject::Create("Floor");
        auto* box = floor->AddComponent<engine::BoxCollider>();
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, level with the baked
        // floor. Centred at 30 with size 60, it spans 0 to 60 on x and z.
        box->center = {30.f, -0.5f, 30.f};
        box->size = {60.f, 1.f, 60.f};
        // One camera over the whole floor: every enabled renderer on it is seen.
        auto* eye = engine::GameObject::Create("Eye")->AddComponent<engine::Camera>();
        eye->transform()->setPosition({30.f, 80.f, 30.f});
        // A pitch of 90 degrees turns the camera to look straight down from above the middle of
        // the floor.
        eye->transform()->setRotation(engine::Quaternion::Euler(90.f, 0.f, 0.f));

        // The same lengths, and looping for Idle alone, are repeated where the states are added
        // below. Keep the two in step, or a state would end at a different time from its clip.
        idleClip = std::make_shared<engine::AnimationClip>("Idle", 1.f, true);
        attackClip = std::make_shared<engine::AnimationClip>("Attack", 1.f, false);
        hitClip = std::make_shared<engine::AnimationClip>("Hit", 0.5f, false);
        actionClip = std::make_shared<engine::AnimationClip>("Action", 1.f, false);
        controller = std::make_shared<engine::AnimatorController>("Creature");
        using P = engine::AnimatorControllerParameterType;
        using T = lh::creatures::CreatureTexts;
        // A parameter's type has to fit the setter that the creature code uses for it, so a new
        // parameter belongs in the loop of its type: Bool, Int, Float or Trigger.
        for (auto name : {T::WanderParam, T::BlockParam, T::TurnParamA, T::TurnParamB, T::RetreatParam, T::CombatParam,
                          T::ResumeDelayParam, T::HitReactionParam, T::EmoteLoopParam})
            controller->AddParameter(std::string(name), P::Bool);
        for (auto name : {T::IdleIndexParam, T::HitIndexParam, T::AttackTypeParam, T::DeathNumberParam,
                          T::AttackNumberParam, T::SecondaryAttackNumberParam, T::EmoteIndexParam})
            controller->AddParameter(std::string(name), P::Int);
        for (auto name : {T::SpeedParam, T::DirectionParam, T::SwitchSpeedParam})
            controller->AddParameter(std::string(name), P::Float);
        for (auto name : {T::AttackParam, T::HitParam, T::BlockEndParam, T::WarningParam, T::DeathParam,
                          T::SecondaryAttackParam, T::EmoteParam})
            controller->AddParameter(std::string(name), P::Trigger);
        // AddState returns the new state, which lets the clip be attached in the same statement.
        controller->AddState("Idle", 1.f, true).motion = idleClip;
        controller->AddState("Attack", 1.f).motion = attackClip;
        controller->AddState("Hit", 0.5f).motion = hitClip;
        controller->AddState("Action", 1.f).motion = actionClip;
        // The one state without a clip.
        controller->AddState("Empty", 1.f);

        // Registered under the names the creature code loads by, so this must be done before a
        // creature is spawned.
        engine::Resources::Register(std::string(T::HealthBarResource), HealthBarPrefab());
        engine::Resources::Register(std::string(T::CombatTextCanvasResource),
                                    std::make_shared<engine::Prefab>("CombatTextCanvas", [](engine::GameObject& root) {
                                        root.AddComponent<engine::Canvas>();
                                    }));
        engine::Resources::Register(std::string(T::CombatTextRootResource),
                                    std::make_shared<engine::Prefab>("CombatTextRoot", [](engine::GameObject& root) {
                                        root.AddComponent<engine::Canvas>();
                                        engine::GameObject::Create("Texts", root.transform());
                                    }));
    }

    // Builds the health bar's hierarchy: the fill hangs under the frame, while the two texts hang
    // directly under the root. Child names come from CreatureTexts, so a lookup by name uses the
    // same constants. Static, because it needs nothing from the fixture.
    static std::shared_ptr<engine::Prefab> HealthBarPrefab() {
        using T = lh::creatures::CreatureTexts;
        return std::make_shared<engine::Prefab>("HealthBar", [](engine::GameObject& root) {
            root.AddComponent<engine::Canvas>();
            auto* frame = engine::GameObject::Create(std::string(T::HealthBarFrameChild), root.transform());
            frame->AddComponent<engine::Image>();
            engine::GameObject::Create(std::string(T::HealthBarFillChild), frame->transform())
                ->AddComponent<engine::Image>();
            for (auto name : {T::NameTextChild, T::TitleTextChild}) {
                auto* text = engine::GameObject::Create(std::string(name), root.transform());
                text->AddComponent<engine::Text>();
                text->AddComponent<engine::Shadow>();
            }
        });
    }

    // The five components, in the order a creature prefab lists them, after the engine parts.
    std::shared_ptr<engine::Prefab> CreaturePrefab(Configure configure = {}, std::string name = "Wolf") {
        // Copied into locals so the builder captures shared pointers and not the fixture. A prefab
        // made earlier keeps its own controller and clips even if BuildWorld replaces the members.
        auto ctrl = controller;
        // The builder refers to these by position: 1 is the attack clip, 2 the hit clip and 3 the
        // action clip.
        auto clips = std::array<std::shared_ptr<engine::AnimationClip>, 4>{idleClip, attackClip, hitClip, actionClip};
        return std::make_shared<engine::Prefab>(std::move(name), [ctrl, clips, configure](engine::GameObject& root) {
            root.AddComponent<engine::NavMeshAgent>();
            auto* animator = root.AddComponent<engine::Animator>();
            animator->setRuntimeAnimatorController(ctrl);
            root.AddComponent<engine::CapsuleCollider>();
            root.AddComponent<engine::AudioSource>();
            // The renderer sits on a child object, so the system is handed a reference to it
            // further down.
            auto* body = engine::GameObject::Create("Body", root.transform());
            body->AddComponent<engine::MeshRenderer>();
            root.AddComponent<lh::creatures::CreatureDetection>();
            root.AddComponent<lh::creatures::CreatureAiSetup>();
            root.AddComponent<lh::creatures::CreatureAiEvents>();
            root.AddComponent<lh::creatures::CreatureBehaviour>();
            auto* system = root.AddComponent<System>();
            system->skipSetupChecks = 1;
            // Only the first slot of each clip list is filled; a test that needs more variants
            // sets the other slots in configure.
            system->meleeAttackClips[0] = clips[1];
            // One hit clip serves both in and out of combat, so by default the clip does not tell
            // the two cases apart.
            system->hitClips[0] = clips[2];
            system->combatHitClips[0] = clips[2];
            system->idleActionClips[0] = clips[3];
            system->mainRenderer = body->GetComponent<engine::MeshRenderer>();
            system->cullingRenderer1 = system->mainRenderer;
            // Runs last, so a test can override any of the defaults above, and still inside the
            // prefab builder, so before the creature's Awake. It runs again for each instance. The
            // check matters because calling an empty std::function throws.
            if (configure) configure(*system);
        });
    }

    // Use this overload to spawn several creatures from one prefab. The default position is the
    // middle of the floor, and the result is null if nothing was instantiated.
    System* Spawn(const std::shared_ptr<engine::Prefab>& prefab, engine::Vector3 at = {30.f, 0.f, 30.f}) {
        engine::GameObject* go = engine::Instantiate(prefab, at, engine::Quaternion::identity());
        return go ? go->GetComponent<System>() : nullptr;
    }
    // Builds a new prefab on each call, always with the default name. A plain Spawn() resolves to
    // this overload, with nothing to configure.
    System* Spawn(Configure configure = {}, engine::Vector3 at = {30.f, 0.f, 30.f}) {
        return Spawn(CreaturePrefab(std::move(configure)), at);
    }

    // Replaced each time BuildWorld runs. Prefabs share ownership, so the objects live as long as
    // something still uses them.
    std::shared_ptr<engine::AnimatorController> controller;
    std::shared_ptr<engine::AnimationClip> idleClip, attackClip, hitClip, actionClip;
};

} // namespace lh::test
