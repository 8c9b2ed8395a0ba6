// A hub player as the hub scene has it: on a floor box, with its character controller, animator,
// flight switch and a signed-in user record whose current course takes the pose.
#pragma once

#include "core/SceneTransitionHub.h"
#include "hub/player/FlightMode.h"
#include "hub/player/PlayerController.h"
#include "lessons/UserDataStore.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/input/InputDevice.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Application.h"
#include "tests/support/EngineTest.h"

#include <memory>
#include <string>

namespace lh::test {

// Builds a player standing on a floor, together with the static user record it works with, for hub
// player tests to derive from. SetUp clears the static state first, then installs a record with
// one current course and lays the floor; MakePlayer is called by the test itself and fills the
// pointers that the helpers use. TearDown drops the record and the pending action, because both
// are static and would reach the next test.
class HubPlayerTest : public EngineTest {
protected:
    // By plain ballistics a jump at speed 5 under gravity 10 peaks after 0.5 seconds at 25 / 20 =
    // 1.25 units.
    static constexpr float kGravity = 10.f;
    static constexpr float kJumpSpeed = 5.f;

    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::ResetForTests();
        engine::Physics::ResetSettings();
        engine::InputDevice::Reset();
        SceneTransitionHub::Reset();
        PlayerController::PendingAction.Clear();

        auto data = std::make_shared<UserData>();
        data->Courses.emplace_back();
        // Course() dereferences the current course, so the entry must exist and be selected before
        // a test uses it.
        data->SetCurrent(0);
        UserDataStore::Data = data;

        // The position is the middle of the box: -0.5 plus half of the height 1 puts the upper
        // face at 0.
        floor = Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); // top at y = 0
    }
    void TearDown() override {
        UserDataStore::Data.reset();
        PlayerController::PendingAction.Clear();
        EngineTest::TearDown();
    }

    // The extent goes into the collider's size and the transform keeps its scale.
    static engine::BoxCollider* Box(const std::string& name, engine::Vector3 pos, engine::Vector3 size, int layer = 0) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->setPosition(pos);
        go->setLayer(layer);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = size;
        return box;
    }

    static std::shared_ptr<engine::AnimatorController> AvatarAnimations() {
        using PT = engine::AnimatorControllerParameterType;
        auto c = std::make_shared<engine::AnimatorController>("Avatar");
        // The names come from the player's own constants, so a renamed parameter or state is
        // followed here too.
        for (std::string_view name : {PlayerController::TurnParam, PlayerController::ForwardParam,
                                      PlayerController::VerticalSpeedParam, PlayerController::FlyingParam})
            c->AddParameter(std::string(name), PT::Float);
        c->AddParameter(std::string(PlayerController::WalkingParam), PT::Bool);
        c->AddParameter(std::string(PlayerController::GroundedParam), PT::Bool);
        c->AddState("Idle", 1.f, true);
        c->AddState(std::string(PlayerController::JumpState), 0.8f);
        c->AddState(std::string(PlayerController::AirborneState), 1.f, true);
        return c;
    }

    // The player with its feet at `position`, on the character layer; started by one frame.
    PlayerController* MakePlayer(engine::Vector3 position = {0, 0, 0}, bool animated = true) {
        auto* go = engine::GameObject::Create("Player");
        go->setLayer(PlayerController::CharacterLayerB);
        go->transform()->setPosition(position);
        controller = go->AddComponent<engine::CharacterController>();
        // Lifts the capsule's middle one unit above the transform, so the object's position stands
        // for the feet.
        controller->center = {0, 1, 0};
        if (animated) {
            animator = go->AddComponent<engine::Animator>();
            animator->setRuntimeAnimatorController(AvatarAnimations());
        }
        // The flight switch sits on a child object, so the player gets it through its field below.
        flight = engine::GameObject::Create("Flight", go->transform())->AddComponent<FlightMode>();
        player = go->AddComponent<PlayerController>();
        player->MoveSpeed = 4.f;
        player->TurnSpeed = 90.f;
        player->JumpSpeed = kJumpSpeed;
        player->Gravity = kGravity;
        // Null when the player is made without animation, which lets tests run it with no
        // animator.
        player->Animator = animator;
        player->Flight = flight;
        return player;
    }

    // Adds an entry on every call without looking for an earlier one.
    void Unlock() { UserDataStore::Data->Profile.Flags.emplace_back(PlayerController::JumpUnlockKey); }
    CourseProgress& Course() { return *UserDataStore::Data->Current(); }
    // Valid only after MakePlayer, since the player is null until then.
    engine::Vector3 Pos() const { return player->transform()->position(); }

    engine::BoxCollider* floor = nullptr;
    engine::CharacterController* controller = nullptr;
    engine::Animator* animator = nullptr;
    FlightMode* flight = nullptr;
    PlayerController* player = nullptr;
};

} // namespace lh::test
