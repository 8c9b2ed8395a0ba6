// The small hub components: the drag handle's flat moves, the sound-effect volume a source takes,
// and the billboard that faces the orbit camera.
#include "hub/player/OrbitCamera.h"
#include "lessons/DragMoveHandle.h"
#include "lessons/FaceOrbitCamera.h"
#include "lessons/SfxVolumeSource.h"
#include "platform/ui/PointerEventData.h"
#include "tests/lessons/PopupFixture.h"

namespace lh::test {
namespace {

using engine::GameObject;
using engine::Vector3;

// Adds no state of its own; the audio set-up and the frame stepping are inherited.
class HubServicesTest : public PopupTest {};

TEST_F(HubServicesTest, TheDragHandleMovesItsTargetInXAndYAndKeepsZAtZero) {
    // The pointer moves by (2, 1) and then (3, -4), together (5, -3), which takes the target from
    // (1, 2) to (6, -1), one unit a pixel. Each step must count from the previous pointer
    // position: counting both from the start of the drag would add (7, -2). The start heights show
    // that z is set to 0, not kept.
    for (float z : {5.f, -3.f, 0.f}) {
        SCOPED_TRACE(z);
        auto* target = GameObject::Create("Card")->transform();
        target->setPosition(Vector3(1.f, 2.f, z));
        auto* handle = GameObject::Create("Handle")->AddComponent<DragMoveHandle>();
        handle->Target = target;
        engine::PointerEventData pointer;
        pointer.position = {10.f, 10.f};
        handle->OnBeginDrag(pointer);
        pointer.position = {12.f, 11.f};
        handle->OnDrag(pointer);
        pointer.position = {15.f, 7.f};
        handle->OnDrag(pointer);
        EXPECT_EQ(target->position(), Vector3(6.f, -1.f, 0.f));
    }
}

TEST_F(HubServicesTest, AnEffectSourceTakesTheHubsEffectVolumeAtStart) {
    AudioManager* audio = MakeAudio();
    audio->SetSfxVolume(0.25f);
    auto* go = GameObject::Create("Chime");
    auto* source = go->AddComponent<engine::AudioSource>();
    go->AddComponent<SfxVolumeSource>();
    // The source is still at its default volume here, because the hub's value is copied when the
    // component starts, in the first frame.
    EXPECT_FLOAT_EQ(source->volume(), 1.f);
    Step();
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);
}

TEST_F(HubServicesTest, TheBillboardTurnsToTheOrbitCamera) {
    auto* billboard = GameObject::Create("Label")->AddComponent<FaceOrbitCamera>();
    Step(); // no camera: nothing to face
    EXPECT_EQ(billboard->transform()->forward(), Vector3(0.f, 0.f, 1.f));
    // The camera appears after the billboard has already run a frame, so a single look for it at
    // start would not be enough.
    auto* camera = GameObject::Create("Camera")->AddComponent<OrbitCamera>();
    camera->transform()->setPosition(Vector3(10.f, 0.f, 0.f));
    Step();
    const Vector3 forward = billboard->transform()->forward();
    // The billboard sits at the origin and the camera on the x axis, so its forward must be (1, 0,
    // 0), pointing towards the camera and not away from it. The tolerance absorbs rounding in the
    // rotation.
    EXPECT_NEAR(forward.x, 1.f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.f, 1e-4f);
}

} // namespace
} // namespace lh::test
