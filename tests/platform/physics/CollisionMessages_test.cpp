// Collision messages between solid colliders: who hears them, and the enter, stay, exit order.
#include "tests/platform/physics/PhysicsFixture.h"

#include <string>

#include "platform/physics/Collision.h"
#include "platform/physics/ICollisionReceiver.h"
#include "platform/physics/Rigidbody.h"

namespace lh::test {
namespace {

// Writes each message to the shared EventLog as listener:event:other, so one joined string shows
// who heard what and in which order. A collision without an object on the other side is logged as
// "?".
class Ear : public engine::MonoBehaviour, public engine::ICollisionReceiver {
public:
    void Note(const char* what, const engine::Collision& c) {
        EventLog::Add(gameObject()->name() + ":" + what + ":" + (c.gameObject() ? c.gameObject()->name() : "?"));
    }
    void OnCollisionEnter(const engine::Collision& c) override { Note("enter", c); }
    void OnCollisionStay(const engine::Collision& c) override { Note("stay", c); }
    void OnCollisionExit(const engine::Collision& c) override { Note("exit", c); }
};

class CollisionMessages : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The expected log counts on one physics step per Step call: enter, stay and exit come
        // from three successive calls.
        engine::Time::setFixedDeltaTime(kFrame);
    }
};

TEST_F(CollisionMessages, ADynamicBodyTouchingAWallTellsBothSides) {
    auto* wall = Box("Wall", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f});
    wall->gameObject()->AddComponent<Ear>();
    auto* ball = Sphere("Ball", {10.f, 0.f, 0.f}, 0.5f);
    ball->gameObject()->AddComponent<Ear>();
    // Without gravity the ball stays where the test puts it, so contact changes only through
    // setPosition.
    ball->gameObject()->AddComponent<engine::Rigidbody>()->useGravity = false;
    Step();
    EXPECT_EQ(EventLog::Joined(), "");
    // The jump lands the ball inside the wall, and the next step reports enter to both.
    ball->transform()->setPosition({0.f, 0.f, 0.f});
    Step();
    Step();
    ball->transform()->setPosition({10.f, 0.f, 0.f});
    Step();
    EXPECT_EQ(EventLog::Joined(), "Wall:enter:Ball Ball:enter:Wall Wall:stay:Ball Ball:stay:Wall Wall:exit:Ball "
                                  "Ball:exit:Wall");
}

TEST_F(CollisionMessages, KinematicBodiesTriggersAndStaticPairsTouchNothing) {
    auto* wall = Box("Wall", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f});
    wall->gameObject()->AddComponent<Ear>();
    auto* kinematic = Sphere("Kinematic", {0.f, 0.f, 0.f}, 0.5f);
    kinematic->gameObject()->AddComponent<engine::Rigidbody>()->isKinematic = true;
    Box("Post", {0.5f, 0.f, 0.f}, {1.f, 1.f, 1.f});
    auto* ghost = Sphere("Ghost", {0.f, 0.f, 0.f}, 0.5f, 0, true);
    ghost->gameObject()->AddComponent<engine::Rigidbody>()->useGravity = false;
    // All four shapes overlap the listening wall or lie within it. The sphere is kinematic, the
    // post has no body and the ghost is a trigger, so none of the pairs counts as a solid contact,
    // even over several steps.
    Step(3);
    EXPECT_EQ(EventLog::Joined(), "");
}

} // namespace
} // namespace lh::test
