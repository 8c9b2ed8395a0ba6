/*
 * Puts a camera rig behind a standing player, steps frames of a tenth of a second and checks where
 * the camera lands. The fixture gives the rig round speeds and distances, so the expected angles
 * and positions can be worked out by hand. The tests write the player's heading or the rig's yaw
 * directly, or feed mouse input, and then step, because following, dragging and pulling in before
 * walls all happen in the frame update. The end of a drag on a scene change is the exception: it
 * is checked without a frame in between.
 */
#include "tests/hub/HubPlayerTest.h"

#include "hub/avatar/ProfilePhotoPanel.h"
#include "hub/player/OrbitCamera.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"

using engine::InputDevice;
using engine::Vector3;

namespace lh::test {
namespace {

// With the follow speed of 90 degrees a second this makes a step of 9 degrees per frame.
constexpr float kDt = 0.1f;

class Rig : public HubPlayerTest {
protected:
    void SetUp() override {
        HubPlayerTest::SetUp();
        MakePlayer();
        auto* go = engine::GameObject::Create("Camera");
        view = go->AddComponent<engine::Camera>();
        // Fields as the scene sets them, before the rig wakes.
        go->SetActive(false);
        rig = go->AddComponent<OrbitCamera>();
        rig->Target = player->transform();
        rig->Distance = 5.f;
        rig->PivotHeight = 1.5f;
        rig->DragYawSpeed = 2.f;
        rig->DragPitchSpeed = 3.f;
        rig->YawFollowSpeed = 90.f;
        rig->MaxYawLag = 30.f;
        go->SetActive(true);
        Step(1, kDt);
    }
    void Heading(float degrees) { player->transform()->setRotation(engine::Quaternion::Euler(0, degrees, 0)); }
    // The 1.5 must stay equal to the PivotHeight given in SetUp, or every distance measured from
    // here is off.
    Vector3 Pivot() const { return Vector3(0, 1.5f, 0) + Vector3(Pos().x, Pos().y, Pos().z); }

    engine::Camera* view = nullptr;
    OrbitCamera* rig = nullptr;
};

TEST_F(Rig, TheYawFollowsAtItsSpeedWithinTheBoundedLagTheShortWay) {
    // The rows fix the order of work: the lag is cut to 30 first, then the step is taken. From 0
    // to heading 100 the yaw jumps to 70 and steps on to 79; stepping first and cutting afterwards
    // would end at 70. The rows across 0 and 180 check the short way round, as 350 to 10 is a turn
    // of +20 and gives 359.
    struct Row {
        float fromYaw, heading, expected;
    };
    // follow step 9 degrees per frame, lag at most 30
    for (Row row : {Row{0, 20, 9}, Row{0, 100, 79}, Row{0, -100, -79}, Row{350, 10, 359}, Row{10, 350, 1}, Row{0, 5, 5},
                    Row{170, -170, 179}}) {
        SCOPED_TRACE(testing::Message() << row.fromYaw << " -> " << row.heading);
        rig->Yaw = row.fromYaw;
        Heading(row.heading);
        Step(1, kDt);
        // Compared as an angle difference, so that -79 and 281 count as the same yaw.
        EXPECT_NEAR(engine::Mathf::DeltaAngle(rig->Yaw, row.expected), 0.f, 1e-3f);
        EXPECT_NEAR(engine::Mathf::DeltaAngle(rig->transform()->eulerAngles().y, row.expected), 0.f, 1e-3f);
    }
}

TEST_F(Rig, WithNothingInTheWayTheCameraSitsAtTheFullDistanceBehindThePivot) {
    rig->Yaw = 0.f;
    Step(1, kDt);
    const Vector3 expected = Pivot() - Vector3(0, 0, 5);
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), expected), 1e-3f);
    EXPECT_EQ(view->nearClipPlane, OrbitCamera::NearClip);
}

TEST_F(Rig, AWallBetweenPlayerAndCameraPullsItInToAGapInFrontOfTheHit) {
    controller->radius = 0.02f; // lets the nearest wall stand right behind the avatar
    struct Row {
        float wallZ;
        int layer;
        // The camera stops 0.1 before the near face: a wall at -2.1 has its face at -2.0, which
        // gives 1.9. The walls on layers 8 and 30 do not block, so the full 5 remains. At -0.13
        // the face is 0.03 away, less than the gap, and the distance stops at 0.
        float expectedDistance;
    };
    // A wall 0.2 thick across the line behind the player; its near face at wallZ + 0.1.
    for (Row row : {Row{-2.1f, 0, 1.9f}, Row{-4.1f, 0, 3.9f}, Row{-2.1f, 8, 5.f}, Row{-2.1f, 30, 5.f},
                    Row{-0.13f, 0, 0.f} /* nearer than the gap: at the pivot, never behind it */}) {
        SCOPED_TRACE(testing::Message() << "wall at " << row.wallZ << " layer " << row.layer);
        auto* wall = Box("Wall", {0, 1.5f, row.wallZ}, {6, 6, 0.2f}, row.layer);
        rig->Yaw = 0.f;
        Step(1, kDt);
        const Vector3 camera = rig->transform()->position();
        EXPECT_NEAR(Vector3::Distance(camera, Pivot()), row.expectedDistance, 1e-3f);
        EXPECT_NEAR(camera.x, 0.f, 1e-4f); // on the line from the pivot
        EXPECT_GE(Pivot().z - camera.z, -1e-4f);
        // Removed at once, since a wall left standing would also block the line in the next row.
        engine::Object::DestroyImmediate(wall->gameObject());
    }
}

TEST_F(Rig, DraggingTurnsThePlayerAndTiltsWithinTheClamp) {
    InputDevice::PressMouseButton(0);
    Step(1, kDt);
    ASSERT_TRUE(rig->Dragging);

    // A drag is per frame and not scaled by time: an axis of -1 at pitch speed 3 tilts by +3
    // degrees in one frame.
    InputDevice::SetAxis(OrbitCamera::MouseYAxis, -1.f);
    Step(1, kDt);
    EXPECT_FLOAT_EQ(rig->Pitch, 3.f);
    EXPECT_EQ(player->transform()->eulerAngles().y, 0.f); // no horizontal movement: no turn
    EXPECT_EQ(player->TurnTarget, 0.f);
    // Ten more frames would add 30 degrees, so the clamp has to be what stops the pitch.
    Step(10, kDt);
    EXPECT_EQ(rig->Pitch, OrbitCamera::MaxPitch);
    InputDevice::SetAxis(OrbitCamera::MouseYAxis, 50.f);
    Step(1, kDt);
    EXPECT_EQ(rig->Pitch, OrbitCamera::MinPitch);
    InputDevice::ClearAxis(OrbitCamera::MouseYAxis);

    // The axis of 5 at yaw speed 2 turns the player by 10 degrees in one frame.
    InputDevice::SetAxis(OrbitCamera::MouseXAxis, 5.f);
    Step(1, kDt);
    EXPECT_NEAR(player->transform()->eulerAngles().y, 10.f, 1e-3f);
    // The player's own update ran before the drag in this frame; the target shows on the next.
    EXPECT_EQ(player->TurnTarget, 125.f);

    InputDevice::ReleaseMouseButton(0);
    Step(1, kDt);
    EXPECT_FALSE(rig->Dragging);
}

TEST_F(Rig, APressWhileInputIsLockedStartsNoDragButLockingDuringADragKeepsIt) {
    player->LockInput();
    InputDevice::PressMouseButton(0);
    Step(1, kDt);
    EXPECT_FALSE(rig->Dragging);
    // The button has to come up for a frame so that the next press counts as a new one.
    InputDevice::ReleaseMouseButton(0);
    Step(1, kDt);

    player->UnlockInput();
    InputDevice::PressMouseButton(0);
    Step(1, kDt);
    ASSERT_TRUE(rig->Dragging);
    // The lock is looked at only when a drag starts, so a drag already running survives it.
    player->LockInput();
    Step(2, kDt);
    EXPECT_TRUE(rig->Dragging);
}

TEST_F(Rig, AChangeOfTheActiveSceneEndsADragAndADestroyedRigLeavesTheEvent) {
    engine::SceneRegistry::Register("Elsewhere", [](engine::Scene&) {});
    InputDevice::PressMouseButton(0);
    Step(1, kDt);
    ASSERT_TRUE(rig->Dragging);
    // An additive load leaves the active scene as it was, so the drag is ended by the explicit
    // change below and not by the load.
    engine::SceneManager::LoadScene("Elsewhere", engine::LoadSceneMode::Additive);
    Step(1, kDt);
    engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName("Elsewhere"));
    EXPECT_FALSE(rig->Dragging);

    engine::Object::DestroyImmediate(rig->gameObject());
    EXPECT_FALSE(engine::SceneManager::activeSceneChanged().HasSubscribers());
}

TEST_F(Rig, WhileThePhotoPanelIsOpenItFramesTheAvatarAndTheNearClipFollows) {
    auto* panelGo = engine::GameObject::Create("Photo");
    // The panel is created after the rig has already run, so the rig must be able to pick it up
    // late.
    auto* panel = panelGo->AddComponent<ProfilePhotoPanel>();
    auto* root = engine::GameObject::Create("PhotoRoot", panelGo->transform());
    panel->Root = root;
    panel->Avatar = player->transform();
    root->SetActive(false);
    Step(1, kDt);
    const Vector3 orbit = rig->transform()->position();

    root->SetActive(true);
    // Turned by 90 degrees on purpose: an orbit still running would change the yaw in this frame.
    Heading(90.f);
    const float yaw = rig->Yaw;
    Step(1, kDt);
    EXPECT_EQ(view->nearClipPlane, ProfilePhotoPanel::FramingNearClip);
    EXPECT_EQ(rig->Yaw, yaw); // the orbit is skipped entirely
    const engine::Transform* avatar = player->transform();
    // With the avatar facing +x, the offset (-0.9, 0.65, -1.1) turns into (-1.1, 0.65, 0.9).
    // Adding 3 along +x puts the camera at (1.9, 0.65, 0.9) from the avatar, looking back along
    // -x.
    const Vector3 expected =
        avatar->position() + avatar->forward() * 3.f + avatar->rotation() * Vector3(-0.9f, 0.65f, -1.1f);
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), expected), 1e-3f);
    EXPECT_LT(Vector3::Distance(rig->transform()->forward(), -avatar->forward()), 1e-3f);

    root->SetActive(false);
    // The heading must return to its old value as well, or the yaw would start to follow and the
    // camera would miss the stored orbit position.
    Heading(0.f);
    Step(1, kDt);
    EXPECT_EQ(view->nearClipPlane, OrbitCamera::NearClip);
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), orbit), 1e-3f);
}

} // namespace
} // namespace lh::test
