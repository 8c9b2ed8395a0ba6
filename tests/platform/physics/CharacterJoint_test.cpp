// Ragdoll joints: a limb hangs from its parent while dynamic, falls with it, and keeps hanging
// when the world rebuilds its bodies for a switch between kinematic and dynamic.
#include "tests/platform/physics/PhysicsFixture.h"

#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"

namespace lh::test {
namespace {

using engine::CharacterJoint;
using engine::Rigidbody;
using engine::Vector3;

constexpr float kStep = 0.02f;

class CharacterJoints : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        engine::Time::setFixedDeltaTime(kStep);
    }
    static Rigidbody* Limb(const std::string& name, Vector3 at, bool kinematic) {
        auto* body = Sphere(name, at, 0.2f)->gameObject()->AddComponent<Rigidbody>();
        body->isKinematic = kinematic;
        return body;
    }
};

TEST_F(CharacterJoints, ALimbHangsFromItsParentAndFallsWithIt) {
    Rigidbody* torso = Limb("Torso", {0, 10, 0}, true);
    Rigidbody* arm = Limb("Arm", {0, 9, 0}, false);
    Rigidbody* loose = Limb("Loose", {5, 9, 0}, false);
    auto* joint = arm->gameObject()->AddComponent<CharacterJoint>();
    joint->connectedBody = torso;
    joint->anchor = {0, 1, 0}; // at the torso's centre

    Step(50, kStep);
    EXPECT_NEAR(Vector3::Distance(arm->position(), torso->position()), 1.f, 0.05f);
    EXPECT_LT(loose->position().y, 5.f) << "an unjoined limb falls freely";

    // Dynamic now: the world makes the torso's body again, and the joint with it.
    torso->isKinematic = false;
    Step(25, kStep);
    EXPECT_LT(torso->position().y, 9.f);
    EXPECT_NEAR(Vector3::Distance(arm->position(), torso->position()), 1.f, 0.05f);

    // Without its joint the arm no longer follows a torso held in place.
    torso->isKinematic = true;
    engine::Object::Destroy(joint);
    Step(40, kStep);
    EXPECT_GT(Vector3::Distance(arm->position(), torso->position()), 2.f);
}

TEST_F(CharacterJoints, WithoutAConnectedBodyTheLimbHangsFromTheWorld) {
    Rigidbody* arm = Limb("Arm", {0, 9, 0}, false);
    arm->gameObject()->AddComponent<CharacterJoint>()->anchor = {0, 1, 0};
    Step(50, kStep);
    EXPECT_NEAR(Vector3::Distance(arm->position(), {0, 10, 0}), 1.f, 0.05f);
}

TEST_F(CharacterJoints, ALimbNestedUnderItsParentTakesItsOwnPoseAfterTheParents) {
    Rigidbody* torso = Limb("Torso", {0, 10, 0}, false);
    torso->useGravity = false;
    Rigidbody* arm = Limb("Arm", {0, 9, 0}, false);
    arm->transform()->SetParent(torso->transform(), true);
    auto* joint = arm->gameObject()->AddComponent<CharacterJoint>();
    joint->connectedBody = torso;
    joint->anchor = {0, 1, 0};
    torso->velocity = {3, 0, 0};
    Step(50, kStep);
    // Moved by its parent and by its own body alike, it would have run off twice as far.
    EXPECT_NEAR(Vector3::Distance(arm->position(), torso->position()), 1.f, 0.05f);
    EXPECT_GT(torso->position().x, 1.f);
}

} // namespace
} // namespace lh::test
